// Thickness, line-style, dash-cap, grid and graduation items of the 2D window, and their icons.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

// The menu builders and the before-popup handlers have empty bodies: calling them adds no item and
// changes no state.
void TFGraphiques::buildThicknessMenus() {}
void TFGraphiques::MakeTBToolBarEpaisseurs() {}
void TFGraphiques::MakeTBToolBarLineStyle() {}
void TFGraphiques::MakeTBToolBarDashCap() {}
void TFGraphiques::MakeTToolBarAxesColThick() {}
void TFGraphiques::TBToolBarEpaisseursBeforePopup(QAction *, int) {}
void TFGraphiques::TBToolBarLineStyleBeforePopup(QAction *, int) {}
void TFGraphiques::TBToolBarDashCapBeforePopup(QAction *, int) {}
void TFGraphiques::TBToolBarGraduationsBeforePopup(QAction *, int) {}
void TFGraphiques::TBSubmenuItemEPAISSXXXPopup(QAction *) {}
// The drawing helpers leave the painter and the image they are given untouched.
void TFGraphiques::RectLineTo(QPainter &, QPoint, int, int, int, bool) {}
void TFGraphiques::DrawThicknessIcon(QImage &, int, TColor, bool) {}
// Returns white whatever colours are passed in the list, and does not draw into the image.
TColor TFGraphiques::DrawThicknessIconFreeMask(QImage &, int, TColor, const std::vector<TColor> &)
{
    return clWhite;
}

} // namespace jorvane
