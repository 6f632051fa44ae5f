// The cursor the drawing objects give the 2D window's graph image.
#include "graph2d/window/tfgraphiques.h"

#include "common/program/dialogs.h"
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/cursors2d.h"
#include "platform/busycursor.h"

namespace jorvane {

void TFGraphiques::SetImageCursor(int cursor)
{
    if (!ImageGraphique)
        return;
    // With a drawing tool armed, the cross is the tool's own: the red-cross variant while an
    // object is being drawn.
    if (cursor == crMyCross && InsertToolCode != 0 && InsertToolItem) {
        const int n = ItemImageIndex(InsertToolItem);
        const bool drawing = InsertionDone || CreatingFreePolygon;
        const std::vector<int> &numbers = drawing ? InsertCursorIndexAlt() : InsertCursorIndex();
        if (n >= 0 && n < int(numbers.size()) && numbers[size_t(n)] > 0)
            cursor = numbers[size_t(n)];
    }
    SetCursorNumber(*ImageGraphique, cursor);
}

} // namespace jorvane
