// A shape with a text, drawn by the 2D window's redraw: the text's colour shows inside the
// shape's frame on the window's graph picture.
#include "drawing/bitmap/bitmapobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

#include <memory>

using namespace jorvane;

namespace {

using ShapeText2DTest = Graph2DWindowFixture;

TEST_F(ShapeText2DTest, TheTextOfAShapeIsWrittenInsideItsFrame)
{
    IDrawingHost &host = *window;
    const auto &dom = window->Core.Graph;
    const double cx = (dom.XMin + dom.XMax) / 2, cy = (dom.YMin + dom.YMax) / 2;
    // Half the domain wide and high, which leaves room for the text and a margin all round where
    // stray red pixels would show.
    const double dx = (dom.XMax - dom.XMin) / 4, dy = (dom.YMax - dom.YMin) / 4;
    auto shape = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
    shape->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
    shape->SetWorldRect(cx - dx, cy + dy, cx + dx, cy - dy);
    shape->SetBBkgColor(true);
    shape->SetBkgStyle(bksColor);
    shape->SetBkgBrushStyle(mbsSolid);
    // The fill is white, so clear red inside the frame comes from the text.
    shape->SetBkgBrushColor(clWhite);
    shape->SetBBorder(true);
    shape->SetCopyMode(cmmSrcCopy);
    const TObjectFont font{QStringLiteral("DejaVu Sans"), 28, clRed, fsBold, 1};
    shape->SetTextFont(&font);
    shape->SetText(QStringLiteral("MW\rWM"));
    // Kept from before the move, since shape is empty afterwards. The table owns the object until
    // ClearObjects().
    TBitMapObject *object = shape.get();
    host.ObjectTables().BitMapObjects.push_back(std::move(shape));
    host.ObjectTables().RebuildTabBaseGraphObject();

    window->bmpDrawing();
    const QImage &picture = *host.GraphBitmap();
    const TRect frame = object->FPixelRect;
    int inside = 0, outside = 0;
    for (int j = 0; j < picture.height(); ++j)
        for (int i = 0; i < picture.width(); ++i) {
            const QRgb p = picture.pixel(i, j);
            // Only clear red counts. Letter edges blended half with the white fill, about 255,
            // 128, 128, are passed over.
            if (!(qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60))
                continue;
            // The frame's own lines count as outside, so the text may not even touch them.
            const bool in = i > frame.Left && i < frame.Right && j > frame.Top && j < frame.Bottom;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    window->Core.Objects().ClearObjects();
}

} // namespace
