#pragma once
// The option tool windows of the 2D graph windows ("Domaine du graphique", "Graduations et
// étiquettes", "Couleurs et épaisseurs") and the editors that open on the graph's frame (axis
// ends, axis titles, graduation values), installed once at start-up and by tests.
#include <memory>

#include "graph2d/window/companions2d.h"
#include "graph2d/menus/contextmenus2d.h"

namespace jorvane {

// Installs the option tool factory and the axis pop-up factory.
void InstallOptionTools2D();

// The makers behind the two factories, one per window or pop-up.
std::unique_ptr<IOptionToolWindow2D> MakeAxesGraph(TFGraphiques &owner);
std::unique_ptr<IOptionToolWindow2D> MakeLabelsGraph(TFGraphiques &owner);
std::unique_ptr<IOptionToolWindow2D> MakeColorsGraph(TFGraphiques &owner);
// A bound of the domain at an axis end (style: a TPopupAxesGraphStyle).
std::unique_ptr<IGraphAxisPopup> MakeAxesBoundPopup(TFGraphiques &owner, int style);
// An axis title (kind AxisTitle) or the graduation values of an axis (kind AxisValues); style
// pwsLabelAxeX or pwsLabelAxeY.
std::unique_ptr<IGraphAxisPopup> MakeAxisLabelPopup(TFGraphiques &owner, TGraphAxisPopupKind kind,
                                                    int style);
// The length of the graduation marks of an axis (pwsLabelAxeX or pwsLabelAxeY), behind the
// mark-length items of the window's menus.
std::unique_ptr<class IMarkLengthEditor> MakeMarkLengthPopup(TFGraphiques &owner, TPopupWindowStyle style);

} // namespace jorvane
