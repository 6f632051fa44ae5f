#pragma once
// The 3D window as the 2D windows and the calculator open and close it.
#include "graph2d/window/tfgraphiques.h"

namespace jorvane {

// The link to the main 3D window (one for the process).
IGraph3DLink &Graph3DWindowLink();

} // namespace jorvane
