// A text label drawn by the 2D window's redraw, checked on the window's graph picture.
#include "drawing/text/textobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

#include <memory>

using namespace jorvane;

namespace {

using LabelDrawing2DTest = Graph2DWindowFixture;

TEST_F(LabelDrawing2DTest, ALabelShowsItsBackgroundAndItsTextAfterARedraw)
{
    IDrawingHost &host = *window;
    const auto &dom = window->Core.Graph;
    auto label = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("WWWW"));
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
    // Anchored at the middle of the graph.
    label->SetPosition((dom.XMin + dom.XMax) / 2, (dom.YMin + dom.YMax) / 2);
    TTextObject *shown = label.get();
    host.ObjectTables().TextObjects.push_back(std::move(label));
    host.ObjectTables().RebuildTabBaseGraphObject();
    ASSERT_EQ(host.ObjectTables().TabBaseGraphObject.back(), shown);

    window->bmpDrawing();
    const QImage &picture = *host.GraphBitmap();
    const int L = shown->FPixelX, T = shown->FPixelY;
    const int R = L + shown->TWidth, B = T + shown->THeight;
    ASSERT_GT(shown->TWidth, 20);
    // The background in the margin left of the text.
    EXPECT_EQ(picture.pixel(L + 1, (T + B) / 2), qRgb(255, 255, 0));
    int yellow = 0, dark = 0;
    for (int y = T; y < B; ++y)
        for (int x = L; x < R; ++x) {
            const QRgb p = picture.pixel(x, y);
            yellow += p == qRgb(255, 255, 0);
            dark += qGray(p) < 80;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(dark, 20); // the letters
    // Outside the label the graph shows through.
    EXPECT_NE(picture.pixel(R + 10, B + 10), qRgb(255, 255, 0));
    window->Core.Objects().ClearObjects();
}

} // namespace
