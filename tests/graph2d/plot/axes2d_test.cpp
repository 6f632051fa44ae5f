#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "graph2d/plot/axes2d.h"
#include "graph2d/plot/graphstate.h"

#include "../../platform/qtapp.h"

using namespace jorvane;

namespace {

TAxesView viewOf(const TGraphState2D &g, int W, int H)
{
    TAxesView v;
    v.W = W;
    v.H = H;
    v.Kx = (W - 1) / (g.XMax - g.XMin);
    v.Ky = (H - 1) / (g.YMax - g.YMin);
    v.Ox = std::llround(-g.XMin * v.Kx);
    v.Oy = std::llround(g.YMax * v.Ky);
    v.Gx = g.RefDX;
    v.Gy = g.RefDY;
    return v;
}

TColor at(const QImage &img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// Whether the text, drawn in the font with its left edge at x and its top on one of the rows
// from topFrom to topTo, has every pixel of its ink inked in the picture (white is no ink).
bool showsWhole(const QImage &img, const QFont &font, const QString &text, int x, int topFrom, int topTo)
{
    const QFontMetrics fm(font);
    QImage ref(fm.horizontalAdvance(text) + 2, fm.height() + 2, QImage::Format_RGB32);
    ref.fill(Qt::white);
    {
        QPainter p(&ref);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(0, fm.ascent()), text);
    }
    std::vector<QPoint> ink;
    for (int y = 0; y < ref.height(); ++y)
        for (int rx = 0; rx < ref.width(); ++rx)
            if (qGray(ref.pixel(rx, y)) < 128)
                ink.emplace_back(rx, y);
    if (ink.empty())
        return false;
    for (int top = topFrom; top <= topTo; ++top) {
        bool all = true;
        for (const QPoint &q : ink) {
            const QPoint at(x + q.x(), top + q.y());
            if (!img.rect().contains(at) || img.pixel(at) == qRgb(255, 255, 255)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

} // namespace

TEST(Axes2D, MarksFromMinusTenToTenWithAnExactZero)
{
    const std::vector<double> v = GraduationValues(-10, 2, -10, 10);
    ASSERT_EQ(v.size(), 11u);
    for (size_t k = 0; k < v.size(); ++k)
        EXPECT_DOUBLE_EQ(v[k], -10 + 2.0 * double(k));
    EXPECT_EQ(v[5], 0.0);
    // -0.3 + 3 * 0.1 carries a rounding residue; the mark at the origin is 0 all the same.
    const std::vector<double> w = GraduationValues(-0.3, 0.1, -0.3, 0.3);
    ASSERT_EQ(w.size(), 7u);
    EXPECT_NE(-0.3 + 3 * 0.1, 0.0);
    EXPECT_EQ(w[3], 0.0);
}

TEST(Axes2D, MarksStayOnTheReferenceGrid)
{
    // Zoomed into [-3, 3] of a reference domain starting at -9.5 with step 2.
    const std::vector<double> v = GraduationValues(-9.5, 2, -3, 3);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_DOUBLE_EQ(v[0], -1.5);
    EXPECT_DOUBLE_EQ(v[1], 0.5);
    EXPECT_DOUBLE_EQ(v[2], 2.5);
    // A domain far to the right of the reference gives its marks without stepping there.
    int64_t first = 0, last = 0;
    ASSERT_TRUE(GraduationRange(0, 1, 1e9, 1e9 + 3, first, last));
    EXPECT_EQ(first, int64_t(1e9));
    EXPECT_EQ(last, int64_t(1e9) + 3);
}

TEST(Axes2D, NoMarksForTinyBadOrTooManySteps)
{
    int64_t first = 0, last = 0;
    // A step of 1e-300 over [-10, 10] would be 2e301 marks: none, at once.
    EXPECT_FALSE(GraduationRange(-10, 1e-300, -10, 10, first, last));
    EXPECT_TRUE(GraduationValues(-10, 1e-300, -10, 10).empty());
    // Exactly a million marks are drawn, one more are not.
    EXPECT_EQ(GraduationValues(0, 1, 0, 999999).size(), 1000000u);
    EXPECT_TRUE(GraduationValues(0, 1, 0, 1000000).empty());
    for (double step : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_TRUE(GraduationValues(0, step, -10, 10).empty()) << step;
    EXPECT_TRUE(GraduationValues(0, 1, NAN, 10).empty());
    EXPECT_TRUE(GraduationValues(0, 1, -INFINITY, 10).empty());
}

TEST(Axes2D, AxesOutsideThePictureAreClamped)
{
    TGraphState2D g;
    const int W = 641, H = 481;
    g.XMin = 5;
    g.XMax = 15;
    TAxisPositions a = AxisPositions(viewOf(g, W, H));
    EXPECT_EQ(a.Cx, 25);
    EXPECT_TRUE(a.YDisplaced);
    EXPECT_FALSE(a.XDisplaced);
    g.XMin = -15;
    g.XMax = -5;
    a = AxisPositions(viewOf(g, W, H));
    EXPECT_EQ(a.Cx, W - 5);
    // y above the picture: the x axis 5 pixels from the top; below: 25 from the bottom.
    g.YMin = -3;
    g.YMax = -2;
    EXPECT_EQ(AxisPositions(viewOf(g, W, H)).Cy, 5);
    g.YMin = 2;
    g.YMax = 3;
    EXPECT_EQ(AxisPositions(viewOf(g, W, H)).Cy, H - 25);
}

TEST(Axes2D, AxesMarksAndGridInTheirColours)
{
    TGraphState2D g; // [-10, 10] x [-1, 1], DX 2, DY 0.2
    g.GraphAxeXColor = clRed;
    g.GraphAxeYColor = clGreen;
    g.LabelXColor = clNavy;
    g.LabelYColor = clMaroon;
    g.BGrid = true;
    g.GridStyle = psSolid;
    g.GridColor = clSilver;
    const int W = 401, H = 201;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    TImageCanvas canvas(&img);
    TAxesLayout layout;
    const TAxesView v = viewOf(g, W, H);
    DrawGridMarksAndAxes(canvas, g, v, &layout);
    ASSERT_EQ(layout.AxisColumn, 200);
    ASSERT_EQ(layout.AxisRow, 100);
    ASSERT_EQ(layout.GradXValues.size(), 11u);
    EXPECT_EQ(layout.GradXValues[5], 0.0);
    EXPECT_EQ(layout.GradXPixels.front(), 0);
    EXPECT_EQ(layout.GradXPixels.back(), 400);
    // The axes lie over everything else.
    for (int x = 0; x < W; x += 7)
        EXPECT_EQ(at(img, x, 100), clRed) << x;
    for (int y = 0; y < H; y += 7)
        EXPECT_EQ(at(img, 200, y), clGreen) << y;
    // x mark at -8 (column 40) goes 6 + 1 pixels down from the axis; a grid line runs there.
    for (int y = 101; y <= 106; ++y)
        EXPECT_EQ(at(img, 40, y), clNavy) << y;
    EXPECT_EQ(at(img, 40, 20), clSilver);
    EXPECT_EQ(at(img, 40, 0), TColor(clWhite)); // never on the border rows
    // y mark at 0.4 (row 60) goes left of the axis.
    EXPECT_EQ(at(img, 195, 60), clMaroon);
    EXPECT_EQ(at(img, 300, 60), clSilver);

    // Marks above the axis with a negative height; none with height 0.
    g.BGrid = false;
    g.LabelXHeight = -6;
    img.fill(Qt::white);
    DrawGridMarksAndAxes(canvas, g, v, nullptr);
    EXPECT_EQ(at(img, 40, 96), clNavy);
    EXPECT_EQ(at(img, 40, 103), TColor(clWhite));
    g.LabelXHeight = 0;
    img.fill(Qt::white);
    DrawGridMarksAndAxes(canvas, g, v, nullptr);
    EXPECT_EQ(at(img, 40, 96), TColor(clWhite));
    EXPECT_EQ(at(img, 40, 103), TColor(clWhite));
}

TEST(Axes2D, MinorGraduationsBetweenTheMarks)
{
    TGraphState2D g;
    g.LabelXColor = clNavy;
    g.GraduationsXType = 1; // halves: a tick of half the length between two marks
    const int W = 401, H = 201;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    TImageCanvas canvas(&img);
    DrawGridMarksAndAxes(canvas, g, viewOf(g, W, H), nullptr);
    // -9 is column 20: a tick of round(3) + 1 rows below the axis.
    EXPECT_EQ(at(img, 20, 103), clNavy);
    EXPECT_EQ(at(img, 20, 105), TColor(clWhite));
    EXPECT_EQ(at(img, 30, 103), TColor(clWhite));
}

TEST(Axes2D, GraduationValuesAtTheEdgesStayWhole)
{
    testApplication();
    // The origin lies left of the picture: the y axis is drawn 25 pixels from the left edge and
    // its values, right-aligned on a column left of it, would begin left of the picture.
    TGraphState2D g;
    g.XMin = g.RefXMin = 1;
    g.XMax = g.RefXMax = 2.6;
    g.RefDX = 0.2;
    g.LabelAxeXValue.clear();
    g.LabelAxeYValue.clear();
    g.LabelValYSize = 12;
    const int W = 321, H = 201;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    const TAxesView v = viewOf(g, W, H);
    ASSERT_EQ(AxisPositions(v).Cx, 25);
    DrawAxisTitlesAndValues(img, g, v);
    const QFont yFont = GraphFont(g.PolNameGraphAxeY, g.LabelValYSize, g.LabelValYPolStyle);
    ASSERT_GT(QFontMetrics(yFont).horizontalAdvance(QStringLiteral("-0.8")), 25 - 6 - 5);
    // -0.8 lies 0.9 of the height down: its text starts just inside the left edge, minus sign
    // included, clear of the columns where a selected graph's dotted frame is drawn.
    const int row08 = int(std::lround(1.8 * (H - 1) / 2.0));
    const int m = GraduationEdgeMargin;
    EXPECT_TRUE(showsWhole(img, yFont, QStringLiteral("-0.8"), m, row08 - 3, row08 + 3));
    EXPECT_TRUE(showsWhole(img, yFont, QStringLiteral("0.6"), m, int(std::lround(0.4 * (H - 1) / 2.0)) - 3,
                           int(std::lround(0.4 * (H - 1) / 2.0)) + 3));
    // The last x value sits on the right edge: it ends just inside it instead of beyond it.
    const QFont xFont = GraphFont(g.PolNameGraphAxeX, g.LabelValXSize, g.LabelValXPolStyle);
    const int w26 = QFontMetrics(xFont).horizontalAdvance(QStringLiteral("2.6"));
    const int row = AxisPositions(v).Cy + g.LabelXHeight + g.DYLabelX;
    EXPECT_TRUE(showsWhole(img, xFont, QStringLiteral("2.6"), W - m - w26, row - 1, row + 1));
    // Nothing of the values in the edge columns, where the frame would cover it.
    for (int y = 0; y < H; ++y)
        for (int x : {0, 1, m - 1, W - m, W - 1}) {
            if (x == AxisPositions(v).Cx)
                continue;
            const QRgb c = img.pixel(x, y);
            EXPECT_TRUE(c == qRgb(255, 255, 255) || y == AxisPositions(v).Cy) << x << "," << y;
        }
    // Values away from the edges keep their place: 2 at its mark, one pixel right of it.
    const int px2 = int(std::lround((2 - g.XMin) * v.Kx));
    EXPECT_TRUE(showsWhole(img, xFont, QStringLiteral("2"), px2 + g.DXLabelX, row - 1, row + 1));
}

TEST(Axes2D, AStoredFamilyThisSystemLacksDrawsTheFrameInTheMatchedFamily)
{
    testApplication();
    const QString stored = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::hasFamily(stored))
        GTEST_SKIP() << "installed here";
    const QFont f = GraphFont(stored, 8, 1);
    EXPECT_TRUE(QFontDatabase::hasFamily(f.family())) << f.family().toStdString();
    EXPECT_EQ(f.family(), QFontInfo(QFont(stored)).family());
    EXPECT_TRUE(f.bold());
}
