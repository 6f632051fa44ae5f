/*
 * Draws canvas primitives onto small white pictures and compares the pixels that changed with sets
 * worked out by hand. A TImageCanvas paints straight into the QImage whose address it was given,
 * so assigning the untouched copy back to the image wipes the picture while the canvas keeps its
 * pen and brush. The range helpers build the expected sets, and changedPixels supplies the real
 * ones from the picture before and after. Where a primitive has to change the pen or brush for its
 * own work, the tests also check that the caller's settings are back afterwards.
 */
#include <gtest/gtest.h>

#include "canvastesthelpers.h"
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include "common/canvas/canvasprimitives.h"

using namespace jorvane;

namespace {

// Both ends are included, so 7 to 13 gives seven pixels; x0 greater than x1 gives an empty set.
PixelSet rangeX(int y, int x0, int x1)
{
    PixelSet s;
    for (int x = x0; x <= x1; ++x)
        s.insert({x, y});
    return s;
}

PixelSet rangeY(int x, int y0, int y1)
{
    PixelSet s;
    for (int y = y0; y <= y1; ++y)
        s.insert({x, y});
    return s;
}

// The first set is taken by value, so the caller's copy stays as it was. A pixel found in both
// sets counts once, such as (10, 15) where an error bar meets its cap.
PixelSet unite(PixelSet a, const PixelSet &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The pen and brush as a comparable text.
std::string state(const TImageCanvas &c)
{
    // The slashes keep neighbouring numbers apart: without them 1 then 12 would read the same as
    // 11 then 2.
    return std::to_string(c.Pen.Color) + "/" + std::to_string(c.Pen.Width) + "/" +
           std::to_string(c.Pen.Style) + "/" + std::to_string(c.Pen.Mode) + "/" +
           std::to_string(c.Brush.Color) + "/" + std::to_string(c.Brush.Style);
}

} // namespace

TEST(CanvasPrimitives, ErrorBarPaintsItsBarAndCapOnly)
{
    QImage image = whitePicture(30, 40);
    const QImage before = image;
    TImageCanvas canvas(&image);
    // The bar is 5 long, so it rises from y = 20 to 15, and the cap reaches 3 to each side of x =
    // 10, from 7 to 13. The last argument 1 gives the upward half only.
    DrawErrorBar(canvas, 10, 20, 1, 3, 5, clRed, 2, 1);
    EXPECT_EQ(changedPixels(before, image), unite(rangeY(10, 15, 20), rangeX(15, 7, 13)));
    EXPECT_EQ(colorAt(image, 10, 18), clRed);
    EXPECT_EQ(canvas.Pen.Color, clBlack); // the pen comes back

    // A parts value of 3 or a direction of 3 is outside the accepted choices and must paint
    // nothing at all, not fall back to some default.
    for (auto [parts, direction] : {std::pair{2, 3}, std::pair{3, 0}}) {
        QImage other = whitePicture(30, 40);
        TImageCanvas c(&other);
        DrawErrorBar(c, 10, 20, 1, 3, 5, clRed, uint8_t(parts), uint8_t(direction));
        EXPECT_TRUE(changedPixels(before, other).empty());
    }
    // Both ways, bars only: y = 15..25.
    QImage both = whitePicture(30, 40);
    TImageCanvas cb(&both);
    DrawErrorBar(cb, 10, 20, 1, 3, 5, clRed, 0, 0);
    EXPECT_EQ(changedPixels(before, both), rangeY(10, 15, 25));

    // Thick axis lines: width 2 at offsets 0 and 1, width 3 at -1, 0 and 1.
    for (auto [width, first, last] : {std::tuple{2, 0, 1}, std::tuple{3, -1, 1}}) {
        QImage t = whitePicture(30, 40);
        TImageCanvas ct(&t);
        ct.Pen.Width = width;
        ct.MoveTo(5, 10);
        // The line starts at the pen position, x = 5, and stops short of x = 9, so columns 5 to 8
        // are painted. For width 2 these are rows 10 and 11, for width 3 rows 9 to 11.
        DrawThickAxisLine(ct, 9, 0, true);
        PixelSet expected;
        for (int k = first; k <= last; ++k)
            expected = unite(expected, rangeX(10 + k, 5, 8));
        EXPECT_EQ(changedPixels(before, t), expected);
        EXPECT_EQ(ct.Pen.Width, width);
    }
}

TEST(CanvasPrimitives, InvertedMarksUndoThemselves)
{
    QImage image = whitePicture(12, 12);
    // Three different channel values show that each channel is inverted in its own place: 10 20 30
    // becomes EF DF CF, and the upper byte stays FF.
    image.setPixel(0, 0, 0xFF102030u);
    const QImage before = image;
    TImageCanvas canvas(&image);
    DrawDashedInvertFrame(canvas, {0, 0, 10, 10});
    // Every corner shows, inverted once even though two sides meet there.
    EXPECT_EQ(image.pixel(0, 0), 0xFFEFDFCFu);
    for (auto [x, y] : {std::pair{9, 0}, std::pair{0, 9}, std::pair{9, 9}})
        EXPECT_EQ(image.pixel(x, y), 0xFF000000u) << x << "," << y;
    EXPECT_EQ(image.pixel(0, 1), 0xFF000000u);
    EXPECT_EQ(image.pixel(9, 1), 0xFF000000u);
    EXPECT_EQ(image.pixel(0, 2), 0xFFFFFFFFu); // 2 on, 2 off
    // The right and bottom edges of the rectangle are exclusive, so 10 wide ends at pixel 9.
    for (auto [x, y] : changedPixels(before, image)) {
        EXPECT_LT(x, 10);
        EXPECT_LT(y, 10);
    }
    DrawDashedInvertFrame(canvas, {0, 0, 10, 10});
    EXPECT_TRUE(changedPixels(before, image).empty());
    // A frame one pixel high: each of its pixels once, two on, two off.
    DrawDashedInvertFrame(canvas, {0, 11, 10, 12});
    EXPECT_EQ(changedPixels(before, image), (PixelSet{{0, 11}, {1, 11}, {4, 11}, {5, 11}, {8, 11}, {9, 11}}));
    DrawDashedInvertFrame(canvas, {0, 11, 10, 12});
    EXPECT_TRUE(changedPixels(before, image).empty());

    // Inverted dots, one pixel wider than drawn dots.
    InvertDot(canvas, {5, 5}, 2);
    EXPECT_EQ(image.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(5, 2), 0xFF000000u);
    EXPECT_EQ(image.pixel(5, 9), 0xFFFFFFFFu);
    InvertDot(canvas, {5, 5}, 2);
    EXPECT_TRUE(changedPixels(before, image).empty());

    // The drag outline of a line: 3 inverted, 3 left alone.
    QImage line = whitePicture(30, 3);
    const QImage lineBefore = line;
    TImageCanvas cl(&line);
    DrawDashedInvertLine(cl, 0, 1, 20, 1);
    PixelSet expected;
    for (int x : {0, 1, 2, 6, 7, 8, 12, 13, 14, 18, 19, 20})
        expected.insert({x, 1});
    // Whether x = 20 is painted is left open, so it is taken out of both sets before they are
    // compared.
    PixelSet got = changedPixels(lineBefore, line);
    got.erase({20, 1}); // the last piece may stop at the end point
    expected.erase({20, 1});
    EXPECT_EQ(got, expected);
    // The second call has to treat the end point just as the first did, or x = 20 would remain as
    // a difference here.
    DrawDashedInvertLine(cl, 0, 1, 20, 1);
    EXPECT_TRUE(changedPixels(lineBefore, line).empty());
    EXPECT_EQ(cl.Pen.Mode, pmCopy);
    DrawDashedInvertLine(cl, 4, 1, 4, 1); // no length: its one pixel
    EXPECT_EQ(changedPixels(lineBefore, line), (PixelSet{{4, 1}}));
}

TEST(CanvasPrimitives, SpacedDotsAndStyledLines)
{
    QImage image = whitePicture(20, 20);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    // Spacing 0 leaves no gaps, and both end points are painted: six pixels from 0 to 5.
    DrawSpacedDotLine(canvas, {0, 0}, {5, 0}, 0, false);
    EXPECT_EQ(changedPixels(before, image), rangeX(0, 0, 5));
    image = before;
    // Spacing 2 means two blank pixels between dots, so the step is 3. The next dot after 9 would
    // be at 12, past the end.
    DrawSpacedDotLine(canvas, {0, 3}, {10, 3}, 2, false);
    EXPECT_EQ(changedPixels(before, image), (PixelSet{{0, 3}, {3, 3}, {6, 3}, {9, 3}}));
    image = before;
    // Starting at -3 with a step of 3 lands on 0, 3, 6 and 9. Clipping the start to 0 before
    // counting would go unnoticed here only because -3 is a multiple of the step. With the last
    // argument true, a dot on white comes out black although the pen is red.
    DrawSpacedDotLine(canvas, {-3, 3}, {10, 3}, 2, true); // spaced from -3 outside
    EXPECT_EQ(changedPixels(before, image), (PixelSet{{0, 3}, {3, 3}, {6, 3}, {9, 3}}));
    EXPECT_EQ(image.pixel(3, 3), 0xFF000000u);

    // Axis lines in dash-dot at scale 1: runs 9, 6, 3, 6 from the start.
    for (auto [target, expected] :
         {std::pair{12, rangeX(5, 0, 8)}, std::pair{17, unite(rangeX(5, 0, 8), rangeX(5, 15, 16))}}) {
        QImage a = whitePicture(40, 10);
        TImageCanvas ca(&a);
        ca.Pen.Style = psDashDot;
        // The first run covers 0 to 8, the gap 9 to 14, and the next run would cover 15 to 17.
        // Target 12 therefore ends inside the gap, and target 17 is itself left out, so only 15
        // and 16 are added.
        DrawStyledAxisLine(ca, 0, 5, 1, target, 0, true);
        EXPECT_EQ(changedPixels(whitePicture(40, 10), a), expected) << target;
        EXPECT_EQ(ca.Pen.Style, psDashDot);
    }
    // Leftwards, scaled by 2: runs 18, 12, 6, 12 from x = 39.
    QImage left = whitePicture(40, 10);
    TImageCanvas cleft(&left);
    cleft.Pen.Style = psDashDot;
    // Counting down from 39, the first run takes 39 to 22, the gap 21 to 10, and the short run 9
    // to 4. The following gap lasts beyond the target at 0.
    DrawStyledAxisLine(cleft, 39, 5, 2, 0, 0, true);
    EXPECT_EQ(changedPixels(whitePicture(40, 10), left), unite(rangeX(5, 22, 39), rangeX(5, 4, 9)));
    // No pattern, or runs that all round to nothing: nothing, and no endless loop.
    for (auto [style, scale] : {std::pair{psClear, 1.0}, std::pair{psInsideFrame, 1.0},
                                std::pair{psDash, 0.01}}) {
        QImage n = whitePicture(40, 10);
        TImageCanvas cn(&n);
        cn.Pen.Style = style;
        DrawStyledAxisLine(cn, 0, 5, scale, 30, 0, true);
        EXPECT_TRUE(changedPixels(whitePicture(40, 10), n).empty());
    }
    // A far target with a fine pattern costs only the picture's width.
    QImage farImage = whitePicture(40, 10);
    TImageCanvas cfar(&farImage);
    cfar.Pen.Style = psDot;
    // The distance of 4,000,000,000 does not fit a signed 32-bit int, and walking all of it run by
    // run would take far too long. Runs of 3 scaled by 0.4 come to 1.2 and round to 1 on, 1 off,
    // which paints 20 of the 40 columns.
    DrawStyledAxisLine(cfar, -2000000000, 5, 0.4, 2000000000, 0, true);
    EXPECT_EQ(changedPixels(whitePicture(40, 10), farImage).size(), 20u);
}

TEST(CanvasPrimitives, StyledFrameRunsItsPatternFromTheTopRightCorner)
{
    // Dotted pen of width 1: down the right side from the top-right corner.
    for (auto [phase, drawn] : {std::pair{0, "111000111"}, std::pair{3, "100111000"},
                                std::pair{1, "110001110"}}) {
        QImage image = whitePicture(12, 12);
        TImageCanvas canvas(&image);
        canvas.Pen.Style = psDot;
        // Phase 1 starts one pixel into the first run, so two of its three pixels are left. At
        // phase 3 the corner pixel is still painted; two blanks follow it, and then full runs of
        // three.
        DrawStyledFrame(canvas, {0, 0, 10, 10}, phase);
        std::string got;
        // Stops at y = 8, because the corner at y = 9 belongs to the turn into the bottom side.
        for (int y = 0; y < 9; ++y)
            got += colorAt(image, 9, y) == clBlack ? '1' : '0';
        EXPECT_EQ(got, drawn) << phase;
        EXPECT_EQ(canvas.Pen.Style, psDot);
        EXPECT_EQ(colorAt(image, 10, 5), clWhite);
    }
    // The pattern goes on round the corners: 36 frame pixels, 18 drawn.
    QImage image = whitePicture(12, 12);
    TImageCanvas canvas(&image);
    canvas.Pen.Style = psDot;
    // A 10 by 10 ring has 4 x 10 - 4 = 36 pixels, which is six full cycles of 3 on, 3 off.
    // Restarting the pattern on each side of 9 pixels would give a different count.
    DrawStyledFrame(canvas, {0, 0, 10, 10}, 0);
    EXPECT_EQ(changedPixels(whitePicture(12, 12), image).size(), 18u);
    for (TPenStyle style : {psClear, psInsideFrame}) {
        QImage n = whitePicture(12, 12);
        TImageCanvas cn(&n);
        cn.Pen.Style = style;
        DrawStyledFrame(cn, {0, 0, 10, 10}, 0);
        EXPECT_TRUE(changedPixels(whitePicture(12, 12), n).empty());
    }
    // The pen of a new canvas, with no style set, paints the whole ring.
    QImage solid = whitePicture(12, 12);
    TImageCanvas cs(&solid);
    DrawStyledFrame(cs, {0, 0, 10, 10}, 0);
    EXPECT_EQ(changedPixels(whitePicture(12, 12), solid).size(), 36u);
}

TEST(CanvasPrimitives, SymbolsDotsAndShapesKeepPenAndBrush)
{
    QImage image = whitePicture(30, 30);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clLime;
    canvas.Brush.Style = bsClear;
    // Taken once and compared only after the last drawing below, so a primitive that fails to
    // restore the pen or brush is caught there, though not named. The red pen and the clear lime
    // brush differ from the colours passed to the calls.
    const std::string start = state(canvas);

    DrawDot(canvas, {3, 3}, 0.7);
    EXPECT_EQ(changedPixels(before, image), (PixelSet{{3, 3}}));
    EXPECT_EQ(colorAt(image, 3, 3), clRed);

    image = before;
    // Half size 2 gives columns and rows 8 to 12, 25 pixels. The border is in the pen's red and
    // the inside in the colour passed, even though the brush style is clear.
    DrawColorSquare(canvas, 10, 10, 2, clBlue);
    EXPECT_EQ(changedPixels(before, image).size(), 25u);
    EXPECT_EQ(colorAt(image, 10, 10), clBlue);
    EXPECT_EQ(colorAt(image, 8, 8), clRed);
    EXPECT_EQ(colorAt(image, 13, 10), clWhite);

    image = before;
    DrawPlusMark(canvas, 10, 10, 3);
    EXPECT_EQ(changedPixels(before, image), unite(rangeX(10, 7, 13), rangeY(10, 7, 13)));

    image = before;
    int right, bottom, left, top;
    // The corners are offsets from (15, 15), so with angle 0 they land on (7, 15), (15, 7) and
    // (23, 15). The four bounds are handed back through the uninitialised variables, which the
    // call must set.
    DrawRotatedTriangle(canvas, 15, 15, {-8, 0}, {0, -8}, {8, 0}, 0, clBlue, 1, psSolid, false,
                        right, bottom, left, top);
    EXPECT_EQ(left, 7);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(right, 23);
    EXPECT_EQ(bottom, 15);
    EXPECT_EQ(colorAt(image, 11, 11), clBlue); // on P1-P2
    EXPECT_EQ(colorAt(image, 15, 15), clWhite); // P3-P1 is not drawn

    image = before;
    // Scaled by 2 the corners become (11, 19), (15, 11) and (19, 19): the tip shows the pen's red,
    // the inside the fill colour. The temporary array lives until the end of this statement, which
    // is long enough for the call.
    DrawScaledColorTriangle(canvas, 15, 15, 2, std::array<TPoint, 3>{{{-2, 2}, {0, -2}, {2, 2}}}.data(),
                            clBlue);
    EXPECT_EQ(colorAt(image, 15, 15), clBlue);
    EXPECT_EQ(colorAt(image, 15, 11), clRed);

    image = before;
    // Half a pixel of height adds no rows above or below the centre, so only 15 - 4 to 15 + 4 on
    // row 15 remains.
    DrawDiamond(canvas, {15, 15}, 4, 0.5);
    EXPECT_EQ(changedPixels(before, image), rangeX(15, 11, 19));

    FillBitmapColor(canvas, clYellow);
    EXPECT_EQ(colorAt(image, 0, 0), clYellow);
    EXPECT_EQ(colorAt(image, 29, 29), clYellow);
    EXPECT_EQ(state(canvas), start);

    // Ring search, R = 0 the pixel itself.
    image = before;
    // The only red pixel lies two to the right of (10, 10), so rings 0 and 1 miss it and ring 2
    // finds it.
    image.setPixel(12, 10, 0xFFFF0000u);
    EXPECT_FALSE(PixelColorOnSquareRing(canvas, clRed, 30, 30, 10, 10, 0));
    EXPECT_FALSE(PixelColorOnSquareRing(canvas, clRed, 30, 30, 10, 10, 1));
    EXPECT_TRUE(PixelColorOnSquareRing(canvas, clRed, 30, 30, 10, 10, 2));
    EXPECT_TRUE(PixelColorOnSquareRing(canvas, clRed, 30, 30, 12, 10, 0));
    // A negative radius matches nothing, even with the centre on a red pixel.
    EXPECT_FALSE(PixelColorOnSquareRing(canvas, clRed, 30, 30, 12, 10, -1));
    // A width of 12 ends at column 11, which leaves out the red pixel in column 12.
    EXPECT_FALSE(PixelColorOnSquareRing(canvas, clRed, 12, 30, 10, 10, 2)); // beyond the width
}

// A solid circle's fill never leaves its ring: each row's fill lies between two ring pixels.
TEST(CanvasPrimitives, SolidCirclesKeepTheirFillInsideTheirRing)
{
    for (int R : {1, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE(R);
        QImage image = whitePicture(30, 30);
        TImageCanvas canvas(&image);
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clYellow;
        DrawSolidCircle(canvas, 15, 15, R);
        // Each row is judged by itself. The mirror check pairs x with 30 - x about the centre
        // column 15, and starts at 1 because 0 would pair with column 30, outside the picture.
        for (int y = 0; y < 30; ++y) {
            // These starting values make the test below fail for a yellow pixel in a row that has
            // no ring pixel at all, since x is never above 100.
            int firstRing = 100, lastRing = -1;
            for (int x = 0; x < 30; ++x)
                if (colorAt(image, x, y) == clBlue) {
                    firstRing = std::min(firstRing, x);
                    lastRing = std::max(lastRing, x);
                }
            for (int x = 0; x < 30; ++x)
                if (colorAt(image, x, y) == clYellow) {
                    EXPECT_TRUE(firstRing < x && x < lastRing) << x << "," << y;
                }
            // Symmetric about the centre.
            for (int x = 1; x < 30; ++x)
                EXPECT_EQ(colorAt(image, x, y), colorAt(image, 30 - x, y)) << x << "," << y;
        }
        EXPECT_EQ(colorAt(image, 15 - R, 15), clBlue);
        EXPECT_EQ(colorAt(image, 15 + R, 15), clBlue);
        EXPECT_EQ(colorAt(image, 15, 15 - R), clBlue);
        EXPECT_EQ(colorAt(image, 15, 15 + R), clBlue);
    }
}
