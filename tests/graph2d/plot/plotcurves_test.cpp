#include <gtest/gtest.h>

#include <QImage>

#include <optional>

#include "graph2d/plot/plotcurves.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/graphhost.h"

using namespace jorvane;

namespace {

QImage white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool inked(const QImage &img, int x, int y)
{
    return (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// One function of x drawn from hand-made samples: position k at column k, row oy - value,
// drawable when the row lies in the picture; std::nullopt for a position without value.
struct HandMade {
    TGraphFunctionList list;
    TSampleSet set;
    TCurveView view;

    HandMade(const std::vector<std::optional<double>> &values, int w, int h, int penMode = 0,
             int width = 1)
    {
        CFcomposite *f = new CFcomposite;
        f->PenMode = uint8_t(penMode);
        f->Width = width;
        f->Color = clBlack;
        list.Functions.emplace_back(f);
        list.FunctionOrder.push_back(0);
        view.W = w;
        view.H = h;
        view.Oy = h / 2;
        const int n = int(values.size());
        set.ValueIndex.assign(size_t(n), 0);
        set.PixelIndex.assign(size_t(n), 0);
        for (int k = 0; k < n; ++k) {
            if (!values[size_t(k)])
                continue;
            const double v = *values[size_t(k)];
            set.Values.push_back(TComplexData(v, 0));
            set.X.push_back(k);
            set.ValueIndex[size_t(k)] = int32_t(set.Values.size());
            const double row = view.Oy - v;
            if (row >= 0 && row <= h - 1) {
                set.PixelX.push_back(k);
                set.PixelY.push_back(int32_t(row));
                set.PixelIndex[size_t(k)] = int32_t(set.PixelX.size());
            }
        }
    }

    QImage draw(bool expert = false)
    {
        QImage img = white(view.W, view.H);
        TImageCanvas canvas(&img);
        view.ExpertMode = expert;
        DrawSampleSets(canvas, view, list, {set}, true);
        return img;
    }

    // The same samples as a window's caches.
    QImage drawFromCaches(bool printing)
    {
        QImage img = white(view.W, view.H);
        TImageCanvas canvas(&img);
        TPlotState2D plot;
        plot.Mem = {set};
        view.Printing = printing;
        DrawFunctionCurves(canvas, view, plot, list, true);
        return img;
    }
};

} // namespace

TEST(PlotCurves, DotRadiusFollowsTheWidth)
{
    // Width 1 is one pixel; 4 gives radius 1 (even widths lose one); 5 gives radius 2.
    struct Case {
        int width, radius;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    for (const Case &c : cases) {
        QImage img = white(21, 21);
        TImageCanvas canvas(&img);
        DrawDot(canvas, 10, 10, 1.0, c.width, clBlack, false);
        EXPECT_TRUE(inked(img, 10, 10)) << c.width;
        EXPECT_EQ(inked(img, 10 + c.radius, 10), true) << c.width;
        EXPECT_FALSE(inked(img, 10 + c.radius + 1, 10)) << c.width;
        EXPECT_FALSE(inked(img, 10, 10 - c.radius - 1)) << c.width;
        EXPECT_FALSE(inked(img, 10 - c.radius - 1, 10)) << c.width;
        // The canvas's pen and brush are left as they were.
        EXPECT_EQ(canvas.Pen.Color, clBlack);
        EXPECT_EQ(canvas.Brush.Color, clWhite);
    }
}

TEST(PlotCurves, ADefinedSampleBetweenUndefinedOnesIsADot)
{
    using std::nullopt;
    HandMade h({nullopt, nullopt, nullopt, nullopt, nullopt, 0.0, nullopt, nullopt, nullopt}, 11,
               11, 0, 5);
    const QImage img = h.draw();
    // Position 5, row 5: a disc of radius 2.
    for (int d = -2; d <= 2; ++d) {
        EXPECT_TRUE(inked(img, 5 + d, 5)) << d;
        EXPECT_TRUE(inked(img, 5, 5 + d)) << d;
    }
    EXPECT_FALSE(inked(img, 8, 5));
    EXPECT_FALSE(inked(img, 2, 5));
    EXPECT_FALSE(inked(img, 5, 8));
}

TEST(PlotCurves, OneMissingSampleKeepsTheRunTwoEndIt)
{
    using std::nullopt;
    // A level line at row 10 with a hole at position 5 (one sample) or 5 and 6 (two).
    HandMade one({0.0, 0.0, 0.0, 0.0, 0.0, nullopt, 0.0, 0.0, 0.0, 0.0, 0.0}, 11, 21);
    const QImage a = one.draw();
    for (int x = 0; x < 10; ++x)
        EXPECT_TRUE(inked(a, x, 10)) << x;

    HandMade two({0.0, 0.0, 0.0, 0.0, 0.0, nullopt, nullopt, 0.0, 0.0, 0.0, 0.0}, 11, 21);
    const QImage b = two.draw();
    EXPECT_TRUE(inked(b, 3, 10));
    EXPECT_FALSE(inked(b, 5, 10));
    EXPECT_FALSE(inked(b, 6, 10));
    EXPECT_TRUE(inked(b, 7, 10));
}

TEST(PlotCurves, BranchesAreNotJoinedAcrossAnAsymptoteExceptInExpertMode)
{
    // Rising to +1e6 then coming back from -1e6: the slope turns at samples that cannot be
    // drawn. Row 50 of this picture is y = 0, crossed only by the jump.
    HandMade h({40.0, 45.0, 1e6, -1e6, -45.0, -40.0}, 6, 101);
    const QImage plain = h.draw(false);
    const QImage expert = h.draw(true);
    EXPECT_FALSE(inked(plain, 2, 50) || inked(plain, 3, 50));
    EXPECT_TRUE(inked(expert, 2, 50) || inked(expert, 3, 50));
    // Both keep the branches themselves.
    EXPECT_TRUE(inked(plain, 0, 10));
    EXPECT_TRUE(inked(plain, 4, 95));
}

TEST(PlotCurves, SegmentsFarBeyondThePictureAreDropped)
{
    // Far above the picture for positions 2..4: what remains are the two ends, unjoined.
    HandMade h({0.0, 0.0, 1e4, 1e4, 1e4, 0.0, 0.0}, 7, 21);
    const QImage img = h.draw(true);
    EXPECT_TRUE(inked(img, 0, 10));
    EXPECT_TRUE(inked(img, 5, 10));
    EXPECT_FALSE(inked(img, 3, 0));
}

TEST(PlotCurves, CachedArraysShorterThanThePictureRepeatTheirLastPositionOnScreen)
{
    // Ten positions of a level line on a picture of 12 columns (13 positions expected); a
    // line leaves out its end pixel. On the screen the tenth position is read twice, so the
    // line covers column 9; printing draws the arrays as stored.
    HandMade h(std::vector<std::optional<double>>(10, 0.0), 12, 21);
    const QImage screen = h.drawFromCaches(false);
    EXPECT_TRUE(inked(screen, 8, 10));
    EXPECT_TRUE(inked(screen, 9, 10));
    EXPECT_FALSE(inked(screen, 10, 10));
    const QImage printed = h.drawFromCaches(true);
    EXPECT_TRUE(inked(printed, 8, 10));
    EXPECT_FALSE(inked(printed, 9, 10));
    // Full arrays are drawn as they are.
    HandMade full(std::vector<std::optional<double>>(13, 0.0), 12, 21);
    EXPECT_TRUE(inked(full.drawFromCaches(false), 11, 10));
}
