// The Edit menu of the 2D window and its twins on the standard tool bar: cut, copy, paste,
// delete and select all on the drawing objects, pictures from files, the clipboard and other
// graphs.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildEditMenus() {}

void TFGraphiques::TBSubMenuItemEditionPopup() {}

} // namespace jorvane
