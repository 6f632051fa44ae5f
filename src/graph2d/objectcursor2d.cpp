// The cursor the drawing objects give the 2D window's graph image.
#include "graph2d/tfgraphiques.h"

#include "platform/busycursor.h"

namespace jorvane {

void TFGraphiques::SetImageCursor(int cursor)
{
    if (ImageGraphique)
        SetCursorNumber(*ImageGraphique, cursor);
}

} // namespace jorvane
