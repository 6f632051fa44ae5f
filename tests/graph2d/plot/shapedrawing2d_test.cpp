// A shape object drawn by the 2D window's redraw, checked on the window's graph picture.
#include "drawing/bitmap/bitmapobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

#include <memory>

using namespace jorvane;

namespace {

using ShapeDrawing2DTest = Graph2DWindowFixture;

TEST_F(ShapeDrawing2DTest, ARedRectangleIsRedAtItsCentreAfterARedraw)
{
    IDrawingHost &host = *window;
    const auto &dom = window->Core.Graph;
    const double cx = (dom.XMin + dom.XMax) / 2, cy = (dom.YMin + dom.YMax) / 2;
    // An eighth to each side of the centre makes the rectangle a quarter of the domain wide and
    // high, so it covers the middle pixel and stays far from row 5.
    const double dx = (dom.XMax - dom.XMin) / 8, dy = (dom.YMax - dom.YMin) / 8;
    auto shape = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
    shape->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
    // Left, top, right and bottom in world units: y grows upwards, so the top is cy + dy.
    shape->SetWorldRect(cx - dx, cy + dy, cx + dx, cy - dy);
    shape->SetBBkgColor(true);
    shape->SetBkgStyle(bksColor);
    shape->SetBkgBrushStyle(mbsSolid);
    shape->SetBkgBrushStyleColor(clRed);
    shape->SetCopyMode(cmmSrcCopy);
    // The table takes over the shape. Its base list is rebuilt after the insertion, before the
    // redraw that has to find the new object.
    host.ObjectTables().BitMapObjects.push_back(std::move(shape));
    host.ObjectTables().RebuildTabBaseGraphObject();

    window->bmpDrawing();
    const QImage &picture = *host.GraphBitmap();
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(255, 0, 0));
    // Well outside the rectangle the graph shows through.
    EXPECT_NE(picture.pixel(picture.width() / 2, 5), qRgb(255, 0, 0));
    window->Core.Objects().ClearObjects();
}

} // namespace
