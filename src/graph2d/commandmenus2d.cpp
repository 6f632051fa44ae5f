// The commands of the 2D window's menus: documents, operators, zoom steps, help, domain edits.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildCommandMenus() {}

} // namespace jorvane
