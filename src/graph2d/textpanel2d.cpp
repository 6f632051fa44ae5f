/*
 * Defines the 2D window's text pop-up call, which does nothing.
 */
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::ShowTextPopup(TTextObject &) {}

} // namespace jorvane
