// A group of a shape and a label drawn by the 2D window's redraw, checked on the window's
// graph picture.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

#include <memory>

using namespace jorvane;

namespace {

using GroupDrawing2DTest = Graph2DWindowFixture;

// Both objects are selected, moved into a group and drawn again through it. The pixels are read
// only after the second redraw, so they show what the group painted and not the earlier separate
// drawing.
TEST_F(GroupDrawing2DTest, AGroupOfAShapeAndALabelShowsBoth)
{
    IDrawingHost &host = *window;
    TGraphObjectTables &tables = host.ObjectTables();
    const auto &dom = window->Core.Graph;
    const double cx = (dom.XMin + dom.XMax) / 2, cy = (dom.YMin + dom.YMax) / 2;
    const double dx = (dom.XMax - dom.XMin) / 8, dy = (dom.YMax - dom.YMin) / 8;
    auto shape = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
    shape->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
    // The rectangle runs from three eighths to one eighth of the domain left of the centre. Its
    // middle is two eighths away, which is why the red pixel is looked for at w / 2 - w / 4.
    shape->SetWorldRect(cx - 3 * dx, cy + dy, cx - dx, cy - dy);
    shape->SetBBkgColor(true);
    shape->SetBkgStyle(bksColor);
    shape->SetBkgBrushStyle(mbsSolid);
    shape->SetBkgBrushStyleColor(clRed);
    shape->SetCopyMode(cmmSrcCopy);
    shape->IsSelect = true;
    tables.BitMapObjects.push_back(std::move(shape));

    auto label = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("WWW"));
    TObjectFont font = label->Font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 20;
    font.Color = clBlack;
    label->SetFont(&font);
    label->SetBkgStyle(bksColor);
    label->SetMBkgStyle(mbsSolid);
    label->SetBkgColor(clYellow);
    label->SetBkgStyleColor(clYellow);
    label->SetBBkgColor(true);
    label->SetCopyMode(cmmSrcCopy);
    label->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
    label->SetPosition(cx + dx, cy + dy);
    label->IsSelect = true;
    // Ownership goes to the table and then to the group, while this pointer is still read after
    // the grouping. It relies on the object itself being moved around and not replaced.
    TTextObject *shown = label.get();
    tables.TextObjects.push_back(std::move(label));
    tables.RebuildTabBaseGraphObject();
    window->bmpDrawing(); // the label measured

    auto group = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
    group->SetWorldWindow(dom.XMin, dom.XMax, dom.YMin, dom.YMax);
    TGroupObject *g = group.get();
    tables.GroupObjects.push_back(std::move(group));
    tables.RebuildTabBaseGraphObject();
    // Takes the objects marked IsSelect out of their own lists, so the depth table ends with the
    // group as its single entry.
    g->GroupSelection();
    ASSERT_EQ(g->FMemberTable.size(), 2u);
    ASSERT_TRUE(tables.BitMapObjects.empty());
    ASSERT_TRUE(tables.TextObjects.empty());
    ASSERT_EQ(tables.TabBaseGraphObject.size(), 1u);

    window->bmpDrawing();
    const QImage &picture = *host.GraphBitmap();
    const int w = picture.width(), h = picture.height();
    // The shape's middle, left of the graph's centre.
    EXPECT_EQ(picture.pixel(w / 2 - w / 4, h / 2), qRgb(255, 0, 0));
    // The label: its yellow background and dark letters right of the centre.
    const int L = shown->FPixelX, T = shown->FPixelY;
    ASSERT_GT(shown->TWidth, 20);
    int yellow = 0, dark = 0;
    for (int y = T; y < T + shown->THeight; ++y)
        for (int x = L; x < L + shown->TWidth; ++x) {
            const QRgb p = picture.pixel(x, y);
            yellow += p == qRgb(255, 255, 0);
            // Letter edges may be blended, so a grey limit is used instead of exact black. Neither
            // fill colour passes it: pure yellow has grey 215 and pure red 87.
            dark += qGray(p) < 80;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(dark, 20);
    EXPECT_GT(L, w / 2);
    // Destroys the objects, so shown and g must not be used after this.
    window->Core.Objects().ClearObjects();
}

} // namespace
