// The cursor a shape asks for reaches the 2D window's graph image.
#include "drawing/bitmap/bitmapobject.h"
#include "graph2dfixture.h"
#include "platform/busycursor.h"

#include <memory>

using namespace jorvane;

namespace {

using ObjectCursor2DTest = Graph2DWindowFixture;

// One shape runs through the cases in turn, and the result is read from the window's image rather
// than from the shape.
TEST_F(ObjectCursor2DTest, AShapeSetsTheCursorOfTheGraphImage)
{
    IDrawingHost &host = *window;
    TBitMapObject shape(&host, host.GraphBitmap(), botRectangle);
    const struct {
        int Kind;
        bool Dragging;
        int Cursor;
    } cases[] = {{9, false, crRot1}, {10, true, crParam1MDown}, {6, false, crSizeWE}};
    for (const auto &c : cases) {
        shape.RotateStartDragging = c.Dragging;
        shape.UpdateCursor(c.Kind);
        EXPECT_EQ(CursorNumberOf(*window->ImageGraphique), c.Cursor) << c.Kind;
    }
    // Rests on the table's order: kind 6 comes last and leaves crSizeWE, Qt's horizontal resize
    // cursor, so a case appended after it would change this.
    EXPECT_EQ(window->ImageGraphique->cursor().shape(), Qt::SizeHorCursor);
}

} // namespace
