// Fill zones painted by the 2D window's redraw: bounded by the plotted curve, checked on the
// window's graph picture.
#include "drawing/zones/fillzoneobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace jorvane;

namespace {

class FillZone2DTest : public Graph2DWindowFixture {
protected:
    void fillBelowParabola(bool antiAlias);
};

void FillZone2DTest::fillBelowParabola(bool antiAlias)
{
    {
        options().AntiAliasingOn = antiAlias;
        window->Core.Graph.BLabelYValues = false;
        type(window, QStringLiteral("x^2"));
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        const QImage before = *host.GraphBitmap();
        ASSERT_EQ(before.size(), QSize(641, 481));
        ASSERT_GT(g.XMax, 0);
        ASSERT_GT(g.YMax, 0);
        // The quarter right of the y axis and above the x axis, as far as the curve shows.
        const double xEnd = std::min(g.XMax, std::sqrt(g.YMax));

        const TColor green = RGBColor(1, 200, 3);
        auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
        zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
        zone->SetStartPoint(0.8 * xEnd, 0.3 * 0.64 * xEnd * xEnd); // under the curve
        zone->SetBkgStyle(bksColor);
        zone->SetBrushStyle(mbsSolid);
        zone->SetStyleColor(green);
        host.ObjectTables().FillZoneObjects.push_back(std::move(zone));
        window->bmpDrawing();
        const QImage &img = *host.GraphBitmap();

        // Points of the quarter right of the y axis and above the x axis, away from the curve
        // by 4 pixels both ways and from the axes: green exactly below the curve.
        const double kx = 640 / (g.XMax - g.XMin), ky = 480 / (g.YMax - g.YMin);
        int below = 0, above = 0;
        for (double x = 0.05 * xEnd; x <= xEnd; x += xEnd / 60)
            for (double y = 0.05 * g.YMax; y <= 0.95 * g.YMax; y += g.YMax / 90) {
                const int col = int(std::lround((x - g.XMin) * kx));
                const int row = int(std::lround((g.YMax - y) * ky));
                if (col < 0 || col > 640 || row < 0 || row > 480)
                    continue;
                if (std::fabs(y - x * x) * ky < 4 || std::fabs(x - std::sqrt(y)) * kx < 4)
                    continue;
                if (before.pixel(col, row) != qRgb(255, 255, 255))
                    continue; // a mark or a label of the graph
                const bool filled = PixelColour(img, col, row) == green;
                if (y < x * x) {
                    ++below;
                    EXPECT_TRUE(filled) << x << " " << y;
                } else {
                    ++above;
                    EXPECT_FALSE(filled) << x << " " << y;
                }
            }
        EXPECT_GT(below, 200);
        EXPECT_GT(above, 200);
        // Nothing left of the y axis nor under the x axis.
        EXPECT_NE(PixelColour(img, 320 - 40, 240 - 40), green);
        EXPECT_NE(PixelColour(img, 320 + 40, 240 + 40), green);
        // The curve is still drawn over the fill's edge.
        const TColor curve = TColor(window->FunctionList().Functions[0]->Color);
        const double x3 = 0.9 * xEnd;
        EXPECT_TRUE(ColourNear(img, int(std::lround((x3 - g.XMin) * kx)),
                               int(std::lround((g.YMax - x3 * x3) * ky)), curve, 2) ||
                    antiAlias);
        window->Core.Objects().ClearObjects();
        EXPECT_EQ(window->Core.Objects().FillZoneCount(), 0);
    }
}

TEST_F(FillZone2DTest, AZoneSeededBelowAParabolaFillsUpToIt) { fillBelowParabola(false); }

TEST_F(FillZone2DTest, AZoneSeededBelowAnAntiAliasedParabolaFillsUpToIt)
{
    fillBelowParabola(true);
}

// The zones are filled again only when something under them or in them changed; otherwise
// the redraw puts back the picture of the last fill, the very pixels a fill gives.
TEST_F(FillZone2DTest, ZonesAreFilledAgainOnlyWhenSomethingChanged)
{
    options().AntiAliasingOn = true;
    window->Core.Graph.BLabelYValues = false;
    type(window, QStringLiteral("x^2"));
    IDrawingHost &host = *window;
    const TGraphState2D &g = window->Core.Graph;
    auto &objects = dynamic_cast<TObjectTables2D &>(window->Core.Objects());
    const TFillZonePass &pass = objects.ZonePass;
    auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
    zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
    zone->SetStartPoint(0.5 * g.XMax, 0.1 * g.YMax);
    zone->SetBkgStyle(bksGradient);
    zone->SetBkgGradStyle(gsDiagLTRBFromC);
    TFillZoneObject *z = zone.get();
    host.ObjectTables().FillZoneObjects.push_back(std::move(zone));
    const QImage &img = *host.GraphBitmap();

    window->bmpDrawing();
    const QImage first = img.copy();
    const int64_t filled = pass.Filled;
    EXPECT_GE(filled, 1);
    window->RedrawObjects();
    window->RedrawObjects(true);
    EXPECT_EQ(pass.Filled, filled);
    EXPECT_EQ(pass.Reused, 2);
    EXPECT_TRUE(img == first);
    // Filled afresh, the same pixels.
    objects.ZonePass.Forget();
    window->RedrawObjects();
    EXPECT_EQ(pass.Filled, filled + 1);
    EXPECT_TRUE(img == first);

    // The zone's colours, the curves that bound it, the domain, the picture size.
    const TPoint inside = z->GetSeedPixel();
    z->SetBkgGradStartColor(RGBColor(0, 0, 0));
    z->SetBkgGradEndColor(RGBColor(0, 0, 0));
    window->RedrawObjects();
    EXPECT_EQ(pass.Filled, filled + 2);
    EXPECT_EQ(PixelColour(img, inside.X, inside.Y), clBlack);
    // A wider curve is no new border (the zones are bounded by the one-pixel curves)...
    window->FunctionList().Functions[0]->Width = 3;
    window->RedrawObjects();
    EXPECT_EQ(pass.Filled, filled + 2);
    // ... another curve is.
    type(window, QStringLiteral("x^2/3"));
    EXPECT_EQ(pass.Filled, filled + 3);
    window->Core.Graph.SetYMax(g.YMax * 2);
    window->bmpDrawing();
    EXPECT_EQ(pass.Filled, filled + 4);
    window->SetImageSize(600, 400);
    window->bmpDrawing();
    EXPECT_EQ(pass.Filled, filled + 5);
    window->RedrawObjects();
    EXPECT_EQ(pass.Filled, filled + 5);
}

} // namespace
