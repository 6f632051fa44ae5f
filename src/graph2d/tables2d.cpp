// Stored constants, a drawn function's parameters and stored tables, from the 2D window.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildTableMenus() {}
void TFGraphiques::ModifyFCompositeParam(int, QPoint) {}

} // namespace jorvane
