/*
 * Both makers ignore their arguments and return null, so callers own no object.
 */
#include "graph2d/optiontools2d.h"

namespace jorvane {

std::unique_ptr<IOptionToolWindow2D> MakeAxesGraph(TFGraphiques &) { return nullptr; }
std::unique_ptr<IGraphAxisPopup> MakeAxesBoundPopup(TFGraphiques &, int) { return nullptr; }

} // namespace jorvane
