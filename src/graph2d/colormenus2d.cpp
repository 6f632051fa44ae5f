// The shared colour palette of the 2D window's menus and the elements its colours go to.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildColorMenus() {}
void TFGraphiques::MakeTToolBarColors() {}
void TFGraphiques::TBToolBarColorsBeforePopup(QAction *, TColor) {}
void TFGraphiques::TBSubmenuItemCOLXXXPopup(QAction *) {}
void TFGraphiques::TToolBarSubColorItemClick(QAction *) {}
void TFGraphiques::TBItemAutresCouleursClick() {}
void TFGraphiques::TBItemDegradesTexturesClick() {}
void TFGraphiques::MakeTBImageListAutresCouleurs() {}

} // namespace jorvane
