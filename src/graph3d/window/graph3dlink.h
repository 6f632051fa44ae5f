#pragma once
// The 3D window as the 2D windows and the calculator open and close it.
#include "graphwidgets/links/graphlinks.h"

#include <functional>

namespace jorvane {

// The link to the main 3D window (one for the process).
IGraph3DLink &Graph3DWindowLink();

// Run when the main 3D window closes: the calculator's "Graphique 3D" item is unchecked there.
void SetGraph3DClosedNotifier(std::function<void()> notifier);
const std::function<void()> &graph3DClosedNotifier();

} // namespace jorvane
