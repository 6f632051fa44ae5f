// The File menu of the 2D window: saving and opening the work, and the one opening of any file
// by its extension or header.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildFileMenus() {}

} // namespace jorvane
