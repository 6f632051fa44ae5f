/*
 * Accepts a request for the group popup and shows nothing.
 */
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::ShowGroupPopup(TGroupObject &, int, int) {}

} // namespace jorvane
