/*
 * Accepts a request for the arrow popup and shows nothing.
 */
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::ShowArrowPopup(TArrowObject &, int, int) {}

} // namespace jorvane
