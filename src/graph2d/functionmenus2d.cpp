// The menus of the drawn functions: line, points, error bars, order and parameters of each.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildFunctionMenus() {}
void TFGraphiques::MakeTToolBarFunctions(QMenu *) {}
void TFGraphiques::MakeTToolBarSupprFunctions(QMenu *) {}
void TFGraphiques::TBSubmenuItemEPAISSCOLXXXPopup(QAction *) {}
void TFGraphiques::RebuildFunctionMenus() {}

} // namespace jorvane
