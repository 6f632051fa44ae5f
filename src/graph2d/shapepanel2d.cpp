/*
 * The two shape popup methods have empty bodies, so calling them does nothing.
 */
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::ShowShapePopup(TBitMapObject &) {}
void TFGraphiques::ShowShapeTextPopup(TBitMapObject &) {}

} // namespace jorvane
