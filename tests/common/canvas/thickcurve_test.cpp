// Thick smooth curves against the painter's own stroke of the same polyline (round joins, flat
// caps, anti-aliased): the same pixels, whether outlined afresh or blended from the coverage
// kept of an earlier drawing.
#include <gtest/gtest.h>

#include "common/canvas/thickcurve.h"

#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

using namespace jorvane;

namespace {

// The shapes depend on this size: one point per column from 0 to 239, and values held within or
// just beyond the rows.
constexpr int Side = 240;
const QColor Background(230, 240, 250);

QImage blank()
{
    QImage img(Side, Side, QImage::Format_RGB32);
    img.fill(Background);
    return img;
}

QImage painterStroke(const std::vector<QPointF> &pts, int width, QColor colour)
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Puts whole coordinates at pixel centres: the point (10, 10) is stroked around (10.5, 10.5),
    // the middle of pixel (10, 10). Without this shift the reference would lie half a pixel up and
    // to the left.
    p.translate(0.5, 0.5);
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawPolyline(pts.data(), int(pts.size()));
    return img;
}

// Polylines as plots give them, and some they do not: one point per column with gentle,
// oscillating and jumping values, whole rows, and a loop that goes back to the left.
std::vector<std::vector<QPointF>> shapes()
{
    std::vector<std::vector<QPointF>> all;
    // The fixed seed gives the same shapes on each run. Kinds 2 and 3 draw from this one generator
    // in turn, so a change to the draws of kind 2 also changes the curve of kind 3.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int kind = 0; kind < 5; ++kind) {
        std::vector<QPointF> pts;
        if (kind == 4) {
            for (int k = 0; k < 300; ++k) {
                // t runs from 0.4 to about 6.08, so x falls from about 197 to the left side and
                // comes back: unlike in the other kinds, a column can be crossed more than once.
                const double t = 0.4 + k * 0.019;
                pts.emplace_back(120 + 80 * std::cos(t) + 9 * std::sin(7 * t), 120 + 70 * std::sin(1.3 * t));
            }
        } else {
            double y = 120, slope = 0;
            for (int x = 0; x < Side; ++x) {
                if (kind == 0)
                    y = 120 + 60 * std::sin(x / 17.0);
                else if (kind == 1)
                    y = 120 + 100 * std::sin(x / 3.1);
                else if (kind == 2)
                    y = std::round(std::clamp(y + (unit(random) < 0.1 ? (unit(random) - 0.5) * 200 : 0), 0.0, Side - 1.0));
                else {
                    // The slope changes by at most 0.15 per column, which keeps the curve gentle.
                    // Its values may go 14 rows beyond either edge, so the stroke can be cut by
                    // the picture's border.
                    slope += (unit(random) - 0.5) * 0.3;
                    y = std::clamp(y + slope, -14.0, Side + 13.0);
                }
                const QPointF p(x, y);
                if (pts.empty() || pts.back() != p)
                    pts.push_back(p);
            }
        }
        all.push_back(pts);
    }
    return all;
}

} // namespace

TEST(ThickCurve, SamePixelsAsThePaintersStroke)
{
    int n = 0;
    for (const std::vector<QPointF> &pts : shapes())
        for (int width : {2, 3, 4, 5, 8, 13}) {
            // 47 and 360 have no common factor, so the 30 drawings all get different hues: 0, 47,
            // 94 and so on, the ninth being 376 % 360 = 16.
            const QColor colour = QColor::fromHsv(n++ * 47 % 360, 200, 170);
            QImage mine = blank();
            ASSERT_TRUE(DrawThickCurve(mine, pts, width, colour.rgb()));
            EXPECT_TRUE(mine == painterStroke(pts, width, colour))
                << "shape of " << pts.size() << " points, width " << width;
        }
}

TEST(ThickCurve, TheKeptCoverageServesTheSamePointsOnly)
{
    const std::vector<std::vector<QPointF>> all = shapes();
    TThickCurveCache cache;
    QImage first = blank(), again = blank(), other = blank();
    ASSERT_TRUE(DrawThickCurve(first, all[0], 3, qRgb(200, 0, 0), &cache));
    // Only the colour differs from the first drawing, and the coverage does not depend on it.
    ASSERT_TRUE(DrawThickCurve(again, all[0], 3, qRgb(0, 0, 200), &cache));
    EXPECT_EQ(cache.Built, 1);
    EXPECT_EQ(cache.Reused, 1);
    EXPECT_TRUE(again == painterStroke(all[0], 3, QColor(0, 0, 200)));
    // Another width, other points or another picture size: outlined afresh.
    ASSERT_TRUE(DrawThickCurve(other, all[0], 4, qRgb(0, 0, 200), &cache));
    ASSERT_TRUE(DrawThickCurve(other, all[1], 3, qRgb(0, 0, 200), &cache));
    QImage larger(Side + 1, Side, QImage::Format_RGB32);
    larger.fill(Background);
    ASSERT_TRUE(DrawThickCurve(larger, all[0], 3, qRgb(0, 0, 200), &cache));
    // One outline for the first drawing and one for each of the three changes: width 4, the points
    // of all[1], a picture 241 wide.
    EXPECT_EQ(cache.Built, 4);
    EXPECT_EQ(cache.Reused, 1);
}

TEST(ThickCurve, LeavesToThePainterWhatItDoesNotDraw)
{
    const std::vector<QPointF> line{{10, 10}, {100, 50}, {200, 20}};
    QImage img = blank();
    QImage argb(Side, Side, QImage::Format_ARGB32);
    EXPECT_FALSE(DrawThickCurve(argb, line, 3, qRgb(0, 0, 0)));
    EXPECT_FALSE(DrawThickCurve(img, line, 1, qRgb(0, 0, 0)));
    EXPECT_FALSE(DrawThickCurve(img, {{10, 10}}, 3, qRgb(0, 0, 0)));
    EXPECT_FALSE(DrawThickCurve(img, {{10, 10}, {10, 10}, {20, 30}}, 3, qRgb(0, 0, 0)));
    EXPECT_FALSE(DrawThickCurve(img, {{10, 10}, {std::nan(""), 30}}, 3, qRgb(0, 0, 0)));
    // The value is finite, so a test for NaN alone would let it through.
    EXPECT_FALSE(DrawThickCurve(img, {{10, 10}, {1e300, 30}}, 3, qRgb(0, 0, 0)));
    // A refusal must come before the first pixel is touched, so that the caller can still stroke
    // the line on unchanged ground.
    EXPECT_TRUE(img == blank());
}
