// The graph's context menus: the element pick under a pixel of the graph image, its hint and
// hand cursor, and the menu or editor it opens.
#include "graph2d/tfgraphiques.h"

namespace jorvane {

void TFGraphiques::buildContextMenus() {}

bool TFGraphiques::ImageGraphiquePopups(int, int, bool)
{
    return false;
}

} // namespace jorvane
