/*
 * Defines ShowFillZonePopup with an empty body, so calls do nothing.
 */
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::ShowFillZonePopup(TFillZoneObject &, int, int) {}

} // namespace jorvane
