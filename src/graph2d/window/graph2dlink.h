#pragma once
// The 2D windows as the 3D windows reach them, installed at start-up.
#include "graphwidgets/links/graphlinks.h"

namespace jorvane {

IGraph2DLink *Graph2DWindowLink();

} // namespace jorvane
