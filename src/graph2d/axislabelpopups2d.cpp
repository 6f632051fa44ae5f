/*
 * Gives back a null pointer whatever the window, kind or number passed.
 */
#include "graph2d/optiontools2d.h"

namespace jorvane {

std::unique_ptr<IGraphAxisPopup> MakeAxisLabelPopup(TFGraphiques &, TGraphAxisPopupKind, int) { return nullptr; }

} // namespace jorvane
