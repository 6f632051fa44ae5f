#include "common/canvas/patternline.h"

#include "canvastesthelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace jorvane {
namespace {

bool acceptAll(int, int, int, int, int, TPoint, double, bool, bool, bool)
{
    return true;
}

PixelSet offsetsOf(const TPenFootprint &f)
{
    PixelSet s;
    for (TPoint p : f.Offsets)
        s.insert({p.X, p.Y});
    return s;
}

TEST(PenFootprint, SmallWidths)
{
    EXPECT_EQ(offsetsOf(MakePenFootprint(1)), (PixelSet{{0, 0}}));
    EXPECT_EQ(offsetsOf(MakePenFootprint(2)), (PixelSet{{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}));
    EXPECT_EQ(offsetsOf(MakePenFootprint(3)), (PixelSet{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
    PixelSet square4;
    for (int j = -2; j <= 1; ++j)
        for (int i = -2; i <= 1; ++i)
            if ((i != -2 && i != 1) || (j != -2 && j != 1))
                square4.insert({i, j});
    const TPenFootprint f4 = MakePenFootprint(4);
    EXPECT_EQ(offsetsOf(f4), square4);
    EXPECT_EQ(f4.MinI, -2);
    EXPECT_EQ(f4.MaxI, 1);
    EXPECT_EQ(f4.MaxJ, 1);
}

struct LineCase {
    TPoint origin;
    int length;
    double angle;
    int width;
};

// The pixels of the walk from a to b (both ends), from the canvas's one-pixel line.
PixelSet walkOf(TPoint a, TPoint b, int w, int h)
{
    QImage image = whitePicture(w, h);
    TImageCanvas canvas(&image);
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
    image.setPixel(b.X, b.Y, 0xFF000000u);
    return changedPixels(whitePicture(w, h), image);
}

TEST(DrawPatternLine, XorPaintsEachPixelOfTheFootprintsOnceAndUndoesItself)
{
    const double pi = std::numbers::pi;
    const LineCase cases[] = {{{10, 30}, 40, 0.3, 5}, {{30, 5}, 45, 1.4, 5}, {{50, 30}, 30, 2.5, 4},
                              {{20, 40}, 35, -0.9, 1}, {{5, 40}, 30, pi / 4, 9}};
    for (const LineCase &lc : cases) {
        QImage ground = whitePicture(64, 64, 0xFF336699u);
        for (int x = 0; x < 64; ++x)
            ground.setPixel(x, x % 64, 0xFF00FF00u); // something to xor with
        QImage image = ground;
        TImageCanvas canvas(&image);
        canvas.Pen.Width = lc.width;
        canvas.Pen.Mode = pmXor;
        canvas.Pen.Color = RGBColor(0x12, 0x34, 0x56);
        DrawPatternLine(canvas, lc.origin, 0, lc.length, lc.angle, false, acceptAll, acceptAll);
        // Every footprint pixel of the walk changed once (twice would have undone it).
        const TPoint b{int(std::lround(lc.origin.X + std::cos(lc.angle) * (lc.length - 1))),
                       int(std::lround(lc.origin.Y + std::sin(lc.angle) * (lc.length - 1)))};
        PixelSet expected;
        for (auto [x, y] : walkOf(lc.origin, b, 64, 64))
            for (TPoint o : MakePenFootprint(lc.width).Offsets)
                if (x + o.X >= 0 && y + o.Y >= 0 && x + o.X < 64 && y + o.Y < 64)
                    expected.insert({x + o.X, y + o.Y});
        EXPECT_EQ(changedPixels(ground, image), expected) << lc.angle;
        for (auto [x, y] : expected)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, (ground.pixel(x, y) ^ 0x123456) & 0xFFFFFF);
        DrawPatternLine(canvas, lc.origin, 0, lc.length, lc.angle, false, acceptAll, acceptAll);
        EXPECT_EQ(image, ground) << lc.angle;
        EXPECT_EQ(canvas.Pen.Mode, pmXor);
    }
}

// The painted columns of row y.
std::vector<int> paintedColumns(const QImage &image, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != 0xFFFFFFFFu)
            xs.push_back(x);
    return xs;
}

TEST(DrawPatternLine, DashLengths)
{
    struct Case {
        TPenStyle style;
        int width;
        bool flat;
        std::vector<std::pair<int, int>> runs; // painted x ranges of the centre row
    };
    const Case cases[] = {
        // Dots of a one-pixel pen: on 0, off 4 (with flat ends on 1: the piece's two pixels).
        {psDot, 1, false, {{0, 0}, {4, 4}, {8, 8}, {12, 12}, {16, 16}}},
        {psDot, 1, true, {{0, 1}, {5, 6}, {10, 11}, {15, 16}}},
        // Dashes of width 3: on 9, off 9; the footprint reaches one pixel beyond the walk.
        {psDash, 3, false, {{0, 10}, {17, 20}}},
        {psDash, 3, true, {{0, 9}, {18, 19}}},
        // Dash, dot, dot of width 1: dash 3 on 4 off, dots 0 on 4 off.
        {psDashDotDot, 1, false, {{0, 3}, {7, 7}, {11, 11}, {15, 18}}},
    };
    lineEndShapes().reset();
    for (const Case &c : cases) {
        QImage image = whitePicture(30, 9);
        TImageCanvas canvas(&image);
        canvas.Pen.Style = c.style;
        canvas.Pen.Width = c.width;
        // With no heads or discs set, the end tests only make the flat ends.
        DrawPatternLine(canvas, {0, 4}, 0, 20, 0, c.flat, InsideStartHead, InsideEndDisc);
        std::vector<int> expected;
        for (auto [l, r] : c.runs)
            for (int x = l; x <= r; ++x)
                expected.push_back(x);
        EXPECT_EQ(paintedColumns(image, 4), expected) << int(c.style) << " " << c.flat;
        EXPECT_EQ(canvas.Pen.Style, c.style);
    }
}

TEST(DrawPatternLine, LongDashedLineKeepsItsPhaseThroughThePicture)
{
    // Dashes of a one-pixel pen: 3 on, 5 off, from an origin a multiple of 8 away; the line
    // runs for a billion pixels, nearly all of them off the picture.
    for (TPoint origin : {TPoint{-800000000, 5}, TPoint{0, 5}}) {
        QImage image = whitePicture(30, 9);
        TImageCanvas canvas(&image);
        canvas.Pen.Style = psDash;
        DrawPatternLine(canvas, origin, 0, 1000000000, 0, false, acceptAll, acceptAll);
        std::vector<int> expected;
        for (int x = 0; x < 30; ++x)
            if (x % 8 < 4)
                expected.push_back(x);
        EXPECT_EQ(paintedColumns(image, 5), expected) << origin.X;
    }
    // Seen from the far end too, and a dash-dot line across from above.
    QImage image = whitePicture(30, 30);
    TImageCanvas canvas(&image);
    canvas.Pen.Style = psDashDot;
    canvas.Pen.Width = 3;
    DrawPatternLine(canvas, {15, -700000000}, 0, 1400000000, std::numbers::pi / 2, false,
                    acceptAll, acceptAll);
    EXPECT_FALSE(changedPixels(whitePicture(30, 30), image).empty());
}

TEST(DrawPatternLine, SinglePixelLists)
{
    for (auto [style, pixels] : {std::pair{psDashDot, 0}, std::pair{psDot, 1}, {psSolid, 1}}) {
        QImage image = whitePicture(5, 5);
        TImageCanvas canvas(&image);
        canvas.Pen.Style = style;
        DrawPatternLine(canvas, {2, 2}, 0, 1, 0.7, false, acceptAll, acceptAll);
        EXPECT_EQ(int(changedPixels(whitePicture(5, 5), image).size()), pixels) << int(style);
    }
}

TEST(DrawPatternLine, NothingOutsideThePictureOrInNopMode)
{
    QImage image = whitePicture(20, 20);
    TImageCanvas canvas(&image);
    canvas.Pen.Width = 7;
    DrawPatternLine(canvas, {100, 100}, 0, 50, 0.3, false, acceptAll, acceptAll);
    DrawPatternLine(canvas, {-100, 10}, 0, 80, 0, false, acceptAll, acceptAll);
    canvas.Pen.Mode = pmNop;
    DrawPatternLine(canvas, {0, 10}, 0, 20, 0, false, acceptAll, acceptAll);
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psClear;
    DrawPatternLine(canvas, {0, 10}, 0, 20, 0, false, acceptAll, acceptAll);
    EXPECT_EQ(image, whitePicture(20, 20));
}

TEST(DrawPatternLine, PenModes)
{
    // Pen 0x00F0F0 (as 0xRRGGBB) over 0x0F33F0.
    const uint32_t P = 0x00F0F0, D = 0x0F33F0;
    const std::pair<TPenMode, uint32_t> cases[] = {
        {pmBlack, 0}, {pmWhite, 0xFFFFFF}, {pmCopy, P}, {pmNotCopy, 0xFF0F0F},
        {pmNot, 0xF0CC0F}, {pmMerge, 0x0FF3F0}, {pmMask, 0x0030F0}, {pmXor, 0x0FC300},
        {pmNotXor, 0xF03CFF}, {pmMaskPenNot, 0x00C000}, {pmMergeNotPen, 0xFF3FFF}};
    for (auto [mode, want] : cases) {
        QImage image = whitePicture(10, 3, 0xFF000000u | D);
        TImageCanvas canvas(&image);
        canvas.Pen.Mode = mode;
        canvas.Pen.Color = PixelToColor(P);
        DrawPatternLine(canvas, {1, 1}, 0, 5, 0, false, acceptAll, acceptAll);
        EXPECT_EQ(image.pixel(3, 1) & 0xFFFFFF, want) << int(mode);
        EXPECT_EQ(image.pixel(3, 0) & 0xFFFFFF, D);
    }
}

TEST(DrawPatternLine, EndDiscsCutTheLine)
{
    lineEndShapes().reset();
    lineEndShapes().LineStartDisc = {5, 0};
    lineEndShapes().LineEndDisc = {4, 27.5}; // centred on the last point, u = 29
    for (double angle : {0.0, 0.8, 2.0}) {
        QImage image = whitePicture(80, 80);
        TImageCanvas canvas(&image);
        canvas.Pen.Width = 5;
        const TPoint o{40, 40};
        DrawPatternLine(canvas, o, 0, 30, angle, false, InsideStartDisc, InsideEndDisc);
        const PixelSet painted = changedPixels(whitePicture(80, 80), image);
        EXPECT_GT(painted.size(), 60u);
        for (auto [x, y] : painted) {
            const double dx = x - o.X, dy = y - o.Y;
            EXPECT_GE(dx * dx + dy * dy, 25.0);
            const double u = std::cos(angle) * dx + std::sin(angle) * dy;
            const double v = -std::sin(angle) * dx + std::cos(angle) * dy;
            EXPECT_GE(u, -0.5);
            EXPECT_LE(u, 29.5);
            EXPECT_GE((u - 29) * (u - 29) + v * v, 16.0);
        }
    }
    lineEndShapes().reset();
}

TEST(DrawPatternLine, HeadsKeepTheBodyInsideTheirCone)
{
    lineEndShapes().reset();
    // The start head's tip at the origin, its back 10 pixels along, 5 to each side; the end
    // head mirrored at u = 40.
    lineEndShapes().LineStartHead = {{0, 0}, {10, -5}, {10, 5}};
    lineEndShapes().LineEndHead = {{40, 0}, {30, 5}, {30, -5}};
    QImage image = whitePicture(60, 30);
    TImageCanvas canvas(&image);
    canvas.Pen.Width = 9;
    DrawPatternLine(canvas, {5, 15}, 0, 41, 0, true, InsideStartHead, InsideEndHead);
    for (auto [x, y] : changedPixels(whitePicture(60, 30), image)) {
        const double u = x - 5, v = std::abs(y - 15.0);
        EXPECT_LE(v, std::min(0.5 * u, 0.5 * (40 - u)) + 0.5) << x << "," << y;
    }
    EXPECT_EQ(paintedColumns(image, 15).front(), 5);
    EXPECT_EQ(paintedColumns(image, 15).back(), 45);
    EXPECT_EQ(paintedColumns(image, 11).size(), 41u - 2 * 7); // |v| = 4 from u = 7 to 33
    lineEndShapes().reset();
}

} // namespace
} // namespace jorvane
