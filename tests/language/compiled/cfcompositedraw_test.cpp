// A compiled function drawing its curve, data points and error bars.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "common/canvas/gpdrawing.h"
#include "evaluationfixture.h"

namespace jorvane {

namespace {

QImage picture(int w, int h, QRgb ground = 0xFFFFFFFFu)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

int changedCount(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TColor at(const QImage &image, int x, int y)
{
    return PixelToColor(image.pixel(x, y));
}

class CurveDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These settings are shared by the whole program, so they are reset on both sides of a
        // test; one test below switches GPSmoothing off.
        gpSettings().reset();
        f.Color = clBlue;
        f.Width = 1;
        f.PointColor = clRed;
        f.PointSize = 1;
        f.PenMode = 1;
        f.HistPointCount = 1; // no error columns
    }
    void TearDown() override { gpSettings().reset(); }
    CFcomposite f;
};

} // namespace

TEST_F(CurveDrawingTest, SymbolSizesExtentsAndTheDot)
{
    EXPECT_EQ(PointSymbolSize(1), 1.0);
    EXPECT_EQ(PointSymbolSize(13), 7.0);
    EXPECT_EQ(PointSymbolSize(0), 1.0); // held within the table
    EXPECT_EQ(PointSymbolSize(99), 7.0);
    // y grows downwards on the canvas, so this corner of the upward triangle has a negative offset
    // and that of the downward one a positive offset.
    EXPECT_EQ(UpTriangle[1].Y, -2);
    EXPECT_EQ(DownTriangle[1].Y, 2);

    QImage image = picture(80, 80);
    TImageCanvas canvas(&image);
    f.PointShape = 1;
    f.PointSize = 13;
    f.DrawPointSymbol(canvas, 40, 40, 0, 0, 0, 1, clWhite);
    // 56 is eight times the 7 that PointSymbolSize gives for size 13. Pen mode 0 then turns the
    // answer to 0 without another drawing, so the extent depends on the mode at the time of the
    // call.
    EXPECT_EQ(f.GetPointSymbolExtent(), 56.0);
    f.PenMode = 0;
    EXPECT_EQ(f.GetPointSymbolExtent(), 0.0);
    f.PenMode = 2;
    f.PointSize = 500; // a file's odd value draws the largest symbol
    f.DrawPointSymbol(canvas, 40, 40, 0, 0, 0, 1, clWhite);
    EXPECT_EQ(f.GetPointSymbolExtent(), 56.0);

    // The dot at Scale 1 is its one pixel; at Scale 2 a disc of radius round(4 x size).
    const QImage white = picture(80, 80);
    // The canvas holds the address of image, so assigning a blank picture restarts the drawing on
    // the same canvas. QImage copies on write, which leaves white itself unpainted.
    image = white;
    f.PointShape = 0;
    f.PointSize = 3;
    f.DrawPointSymbol(canvas, 10, 12, 0, 0, 0, 1, clWhite);
    EXPECT_EQ(changedCount(white, image), 1);
    EXPECT_EQ(at(image, 10, 12), clRed);
    EXPECT_EQ(f.PointSymbolExtent, 0.0);
    image = white;
    f.DrawPointSymbol(canvas, 40, 40, 0, 0, 0, 2, clWhite);
    EXPECT_EQ(at(image, 40, 40 + 7), clRed);
    EXPECT_EQ(at(image, 40, 40 + 10), clWhite);
}

TEST_F(CurveDrawingTest, OpenSymbolsShowTheFillColourAndEveryRoutineKeepsPenAndBrush)
{
    for (int shape : {2, 4, 6, 8}) {
        // The ground has the red of PointColor, so a symbol filled with its own colour would leave
        // the centre red; white there comes from the fill colour argument.
        QImage image = picture(40, 40, 0xFFFF0000u);
        TImageCanvas canvas(&image);
        f.PointShape = uint8_t(shape);
        f.PointSize = 5;
        f.DrawPointSymbol(canvas, 20, 20, 0, 0, 0, 1, clWhite);
        EXPECT_EQ(at(image, 20, 20), clWhite) << shape;
    }
    QImage image = picture(60, 60);
    TImageCanvas canvas(&image);
    canvas.Pen.Color = clLime;
    canvas.Pen.Width = 4;
    canvas.Pen.Style = psDashDot;
    canvas.Pen.Mode = pmXor;
    canvas.Brush.Color = clYellow;
    canvas.Brush.Style = bsClear;
    auto same = [&canvas] {
        return canvas.Pen.Color == clLime && canvas.Pen.Width == 4 && canvas.Pen.Style == psDashDot &&
               canvas.Pen.Mode == pmXor && canvas.Brush.Color == clYellow &&
               canvas.Brush.Style == bsClear;
    };
    f.HistPointCount = 4;
    // 11 is a shape the attribute reader refuses; drawing with it must still leave pen and brush
    // as they were.
    for (int shape = 0; shape <= 11; ++shape) {
        f.PointShape = uint8_t(shape);
        f.DrawPointSymbol(canvas, 30, 30, 5, 6, 7, 1.5, clWhite);
        EXPECT_TRUE(same()) << shape;
    }
    f.DrawErrorBars(canvas, 30, 30, 1, 5, 5, 5);
    f.DrawCurve(canvas, {{1, 1}, {50, 20}, {10, 40}}, 1, true);
    f.DrawCurve(canvas, {{1, 1}, {50, 20}, {10, 40}}, 2, false);
    f.DrawSegment(canvas, 1, 50, 1, 50, 1, true);
    f.DrawSegment(canvas, 1, 50, 1, 50, 1, false);
    EXPECT_TRUE(same());
}

TEST_F(CurveDrawingTest, ErrorBarsFollowTheDataColumns)
{
    f.PointShape = 0;
    f.ErrorSystUpColor = clGreen;
    f.ErrorSystUpStyle = 2;
    f.ErrorStatColor = clNavy;
    const QImage white = picture(40, 40);
    // Three columns: the systematic bars only; the dot's bars have a cap factor of 3.
    f.HistPointCount = 3;
    // Set although three columns give no statistical bar: the drawing itself clears the flag, as
    // the last check of this block shows.
    f.ShowErrorStat = true;
    f.ShowErrorSystUp = true;
    f.ShowErrorSystDown = false;
    QImage image = white;
    TImageCanvas canvas(&image);
    f.DrawPointSymbol(canvas, 10, 20, 4, 5, 6, 1, clWhite);
    // The second of the three lengths, 5, is the upward one: the bar ends at 20 - 5 = 15. Its cap
    // reaches three pixels to each side, from x = 7 to 13, and leaves 14 white.
    EXPECT_EQ(at(image, 10, 15), clGreen);
    EXPECT_EQ(at(image, 7, 15), clGreen);
    EXPECT_EQ(at(image, 13, 15), clGreen);
    EXPECT_EQ(at(image, 14, 15), clWhite);
    EXPECT_EQ(at(image, 10, 21), clWhite); // no bar downwards
    EXPECT_EQ(at(image, 10, 20), clRed);   // the dot over the bar
    EXPECT_FALSE(f.ShowErrorStat);
    // One column: no bars at all.
    f.HistPointCount = 1;
    f.ShowErrorSystUp = true;
    image = white;
    f.DrawPointSymbol(canvas, 10, 20, 4, 5, 6, 1, clWhite);
    EXPECT_EQ(changedCount(white, image), 1);
}

TEST_F(CurveDrawingTest, CurvesFastAndSmooth)
{
    const QImage white = picture(50, 30);
    QImage image = white;
    TImageCanvas canvas(&image);
    // A single point makes no segment, so neither way of drawing may leave a mark.
    f.DrawCurve(canvas, {{5, 5}}, 1, true);
    f.DrawCurve(canvas, {{5, 5}}, 1, false);
    EXPECT_EQ(changedCount(white, image), 0);
    f.DrawCurve(canvas, {{5, 5}, {15, 5}}, 1, true);
    EXPECT_EQ(changedCount(white, image), 10); // one segment, its end pixel left
    EXPECT_EQ(at(image, 14, 5), clBlue);

    // Width 2 at Scale 1.5: a pen of 3 pixels (aliased, so the rows are whole).
    image = white;
    f.Width = 2;
    f.LineStyle = gpsSolid;
    gpSettings().GPSmoothing = false;
    f.DrawCurve(canvas, {{5, 15}, {45, 15}}, 1.5, false);
    int rows = 0;
    for (int y = 0; y < 30; ++y)
        rows += at(image, 25, y) == clBlue;
    EXPECT_EQ(rows, 3);

    // A dashed smooth curve leaves gaps; a fast one does not.
    image = white;
    f.Width = 1;
    f.LineStyle = gpsDash;
    f.DrawCurve(canvas, {{0, 20}, {49, 20}}, 1, false);
    // Smoothing is still off from the block above, so a pixel of a dash is plain blue and can be
    // counted by an exact comparison.
    int inked = 0;
    for (int x = 0; x < 50; ++x)
        inked += at(image, x, 20) == clBlue;
    EXPECT_GT(inked, 25);
    EXPECT_LT(inked, 50);

    image = white;
    // The arguments are both x values, then both y values: from (3, 2) to (9, 2), which inks x = 3
    // to 8. The dash style is still set, and the fast way ignores it.
    f.DrawSegment(canvas, 3, 9, 2, 2, 1, true);
    EXPECT_EQ(changedCount(white, image), 6);
}

class CurveEvaluationTest : public EvaluationTest {};

TEST_F(CurveEvaluationTest, SineSampledAtEveryColumnIsInkedThroughItsLastButOnePoint)
{
    auto fq = compile("sin(x)");
    fq->Color = clRed;
    fq->Width = 1;
    TDynArrayTDPoint points;
    std::vector<TPoint> pixels;
    for (int i = 0; i < 200; ++i) {
        const double x = -std::numbers::pi + 2 * std::numbers::pi * i / 199;
        evalState().clearErrors();
        TTableResult table;
        TComplexData r;
        Evaluate(*fq, TComplexData{x}, TComplexData{x}, TComplexData{x}, table, r);
        ASSERT_NEAR(r.Real, std::sin(x), 1e-12);
        // Puts the zero line at row 50 and turns the sign because y grows downwards; the amplitude
        // of 45 keeps the curve between rows 5 and 95.
        const double y = 50 - 45 * r.Real;
        points.push_back({double(i), y});
        pixels.push_back({i, int(std::lround(y))});
    }
    QImage image = picture(200, 100);
    TImageCanvas canvas(&image);
    fq->DrawCurve(canvas, points, 1, true);
    // Each sample but the last starts a segment, and a segment inks its start and leaves out its
    // end. Sample 199 is an end alone, so its pixel stays white.
    for (int i = 0; i < 199; ++i)
        EXPECT_EQ(at(image, pixels[size_t(i)].X, pixels[size_t(i)].Y), clRed) << i;
    EXPECT_EQ(at(image, 199, pixels[199].Y), clWhite);
}

} // namespace jorvane
