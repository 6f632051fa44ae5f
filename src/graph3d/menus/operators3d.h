#pragma once
// What the operators of the 3D windows offer beside the window's own members
// (operators3d.cpp).
#include <QString>

#include <vector>

namespace jorvane {

class TFGraphiques3D;

// The drawn functions of w that call operator name are computed again at the next redraw.
void MarkDependentSurfaces(TFGraphiques3D &w, const QString &name);
// Stored operators were erased (slotNames: the names the slots held): each drawn function of w
// is bound again by name; one that calls an erased operator goes with its surface.
void RebindSurfaces(TFGraphiques3D &w, const std::vector<QString> &slotNames);
// The 3D windows follow the stored operators (installed with the first 3D window).
void InstallGraph3DStoredOperatorWindows();

} // namespace jorvane
