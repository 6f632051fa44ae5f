/*
 * Builds no tool window: the caller's unique_ptr comes back empty.
 */
#include "graph2d/optiontools2d.h"

namespace jorvane {

std::unique_ptr<IOptionToolWindow2D> MakeColorsGraph(TFGraphiques &) { return nullptr; }

} // namespace jorvane
