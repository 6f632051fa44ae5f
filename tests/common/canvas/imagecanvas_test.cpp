#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "canvastesthelpers.h"
#include "common/canvas/imagecanvas.h"

using namespace jorvane;

namespace {

// The pixels of a one-pixel line walked step by step, without any clipping: the longer axis
// steps each time, the error starts at -(longer div 2), adds the shorter extent and, when it
// becomes positive, steps the other axis and drops the longer extent. The end is left out.
PixelSet referenceWalk(int x0, int y0, int x1, int y1, int w, int h)
{
    PixelSet s;
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const int L = xMajor ? dx : dy, S = xMajor ? dy : dx;
    int err = -(L / 2), x = x0, y = y0;
    for (int i = 0; i < L; ++i) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            s.insert({x, y});
        err += S;
        if (xMajor)
            x += sx;
        else
            y += sy;
        if (err > 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            err -= L;
        }
    }
    return s;
}

} // namespace

TEST(ImageCanvas, OnePixelLinesLightTheWalkWithoutTheEndPixel)
{
    QImage image = whitePicture(8, 6);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 2);
    EXPECT_EQ(changedPixels(before, image), (PixelSet{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(canvas.PenPos.X, 4);
    EXPECT_EQ(canvas.PenPos.Y, 2);
    EXPECT_EQ(colorAt(image, 2, 1), clBlack);

    QImage still = before;
    TImageCanvas c2(&still);
    c2.MoveTo(3, 3);
    c2.LineTo(3, 3); // a line of no length paints nothing
    EXPECT_TRUE(changedPixels(before, still).empty());
}

TEST(ImageCanvas, ClippedLinesMatchTheWalkAcrossAndFarOutside)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> near(-40, 80), far(-2000000000, 2000000000);
    for (int n = 0; n < 350; ++n) {
        int x0, y0, x1, y1;
        if (n < 300) {
            x0 = near(rng), y0 = near(rng), x1 = near(rng), y1 = near(rng);
        } else { // one end far away: only the visible pixels may be walked
            x0 = near(rng), y0 = near(rng);
            x1 = far(rng) / 4000, y1 = far(rng) / 4000;
        }
        QImage image = whitePicture(41, 37);
        const QImage before = image;
        TImageCanvas canvas(&image);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
        ASSERT_EQ(changedPixels(before, image), referenceWalk(x0, y0, x1, y1, 41, 37))
            << x0 << "," << y0 << " -> " << x1 << "," << y1;
    }
    // Ends at the far corners of the 32-bit range cost nothing and paint nothing here.
    QImage image = whitePicture(10, 10);
    TImageCanvas canvas(&image);
    canvas.MoveTo(INT32_MIN, INT32_MIN);
    canvas.LineTo(INT32_MAX, INT32_MIN + 5);
    EXPECT_TRUE(changedPixels(whitePicture(10, 10), image).empty());
}

TEST(ImageCanvas, PenModesAreRasterOperations)
{
    struct Case {
        TPenMode mode;
        uint32_t p, d, result;
    };
    const Case cases[] = {
        {pmBlack, 0x123456, 0xABCDEF, 0x000000},  {pmWhite, 0x123456, 0xABCDEF, 0xFFFFFF},
        {pmNop, 0x123456, 0xABCDEF, 0xABCDEF},    {pmNot, 0x123456, 0xF0F0F0, 0x0F0F0F},
        {pmCopy, 0x123456, 0xABCDEF, 0x123456},   {pmNotCopy, 0xF0F0F0, 0, 0x0F0F0F},
        {pmMergePenNot, 0x0F0000, 0xFF00FF, 0x0FFF00}, {pmMaskPenNot, 0xFFFF00, 0x0F00FF, 0xF0FF00},
        {pmMergeNotPen, 0xFF00FF, 0x0F0000, 0x0FFF00}, {pmMaskNotPen, 0x0F00FF, 0xFFFF00, 0xF0FF00},
        {pmMerge, 0x0F0F0F, 0xF0F000, 0xFFFF0F},  {pmNotMerge, 0x0F0F0F, 0xF0F000, 0x0000F0},
        {pmMask, 0x0FFF0F, 0xF0F0FF, 0x00F00F},   {pmNotMask, 0x0FFF0F, 0xF0F0FF, 0xFF0FF0},
        {pmXor, 0x0FFF0F, 0xF0F0FF, 0xFF0FF0},    {pmNotXor, 0x0FFF0F, 0xF0F0FF, 0x00F00F},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyPenMode(c.mode, c.p, c.d), c.result) << int(c.mode);

    // Through the canvas: xor and not lines, thin or thick, drawn twice restore the picture.
    QImage image = whitePicture(30, 30);
    for (int x = 0; x < 30; ++x)
        image.setPixel(x, x, 0xFF336699u);
    const QImage before = image;
    TImageCanvas canvas(&image);
    for (TPenMode mode : {pmXor, pmNot})
        for (int width : {1, 3, 4}) {
            canvas.Pen.Mode = mode;
            canvas.Pen.Width = width;
            canvas.Pen.Color = RGBColor(200, 10, 90);
            for (int pass = 0; pass < 2; ++pass) {
                canvas.MoveTo(2, 25);
                canvas.LineTo(27, 3);
                canvas.MoveTo(5, 1);
                canvas.LineTo(8, 28);
                if (pass == 0) {
                    EXPECT_FALSE(changedPixels(before, image).empty());
                }
            }
            EXPECT_TRUE(changedPixels(before, image).empty()) << int(mode) << " " << width;
        }
}

TEST(ImageCanvas, ShapesKeepToTheirBoxAndFillOddEven)
{
    QImage image = whitePicture(12, 10);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    canvas.Rectangle(2, 2, 6, 5);
    PixelSet outline, inside;
    for (int x = 2; x < 6; ++x)
        for (int y = 2; y < 5; ++y)
            (x == 2 || x == 5 || y == 2 || y == 4 ? outline : inside).insert({x, y});
    PixelSet all = outline;
    all.insert(inside.begin(), inside.end());
    EXPECT_EQ(changedPixels(before, image), all);
    for (auto [x, y] : outline)
        EXPECT_EQ(colorAt(image, x, y), clBlack);
    for (auto [x, y] : inside)
        EXPECT_EQ(colorAt(image, x, y), clRed);

    // An ellipse stays in its box, right and bottom edges excluded, and fills its middle.
    QImage e = whitePicture(20, 20);
    TImageCanvas ce(&e);
    ce.Brush.Color = clLime;
    ce.Ellipse(3, 4, 14, 13);
    for (auto [x, y] : changedPixels(whitePicture(20, 20), e)) {
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 14);
        EXPECT_GE(y, 4);
        EXPECT_LT(y, 13);
    }
    EXPECT_EQ(colorAt(e, 8, 8), clLime);
    EXPECT_NE(colorAt(e, 3, 8), clWhite);
    EXPECT_NE(colorAt(e, 13, 8), clWhite);
    EXPECT_NE(colorAt(e, 8, 12), clWhite);

    // A frame as one polygon keeps its hole (alternate rule).
    QImage ring = whitePicture(25, 25);
    TImageCanvas cr(&ring);
    cr.Brush.Color = clBlue;
    cr.Pen.Style = psClear;
    const TPoint frame[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0},
                            {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
    cr.Polygon(frame, 10);
    EXPECT_EQ(colorAt(ring, 10, 10), clWhite);
    EXPECT_EQ(colorAt(ring, 2, 10), clBlue);
    EXPECT_EQ(colorAt(ring, 17, 12), clBlue);
    EXPECT_EQ(colorAt(ring, 22, 10), clWhite);

    // A polyline neither closes nor fills, and leaves its last point.
    QImage pl = whitePicture(12, 12);
    TImageCanvas cp(&pl);
    const TPoint corner[] = {{1, 1}, {8, 1}, {8, 8}};
    cp.Polyline(corner, 3);
    EXPECT_EQ(colorAt(pl, 1, 1), clBlack);
    EXPECT_EQ(colorAt(pl, 8, 1), clBlack);
    EXPECT_EQ(colorAt(pl, 8, 7), clBlack);
    EXPECT_EQ(colorAt(pl, 8, 8), clWhite);
    EXPECT_EQ(colorAt(pl, 4, 4), clWhite);
    EXPECT_EQ(colorAt(pl, 3, 3), clWhite);
}

TEST(ImageCanvas, StyledPensBrushPicturesAndPixels)
{
    QImage image = whitePicture(20, 3);
    TImageCanvas canvas(&image);
    canvas.Pen.Style = psDot;
    canvas.MoveTo(0, 1);
    canvas.LineTo(13, 1);
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(colorAt(image, x, 1), (x % 6) < 3 && x < 13 ? clBlack : clWhite) << x;
    canvas.Pen.Style = psClear;
    canvas.MoveTo(0, 0);
    canvas.LineTo(19, 0);
    EXPECT_EQ(colorAt(image, 5, 0), clWhite);

    // The brush picture is laid from the brush origin, whatever the pen mode.
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, 0xFFFF0000u);
    tile.setPixel(1, 0, 0xFF0000FFu);
    QImage filled = whitePicture(6, 2);
    TImageCanvas cf(&filled);
    cf.Brush.Bitmap = tile;
    cf.Brush.Origin = {1, 0};
    cf.Pen.Mode = pmXor;
    cf.FillRect({0, 0, 5, 2});
    EXPECT_EQ(filled.pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(filled.pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(filled.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(filled.pixel(5, 0), 0xFFFFFFFFu);

    EXPECT_EQ(cf.Pixel(-1, 0), -1);
    EXPECT_EQ(cf.Pixel(1, 0), clRed);
    cf.SetPixel(99, 99, clRed); // outside: nothing
    cf.SetPixel(4, 1, clRed);
    EXPECT_EQ(cf.Pixel(4, 1), clRed);

    TImageCanvas none;
    none.MoveTo(0, 0);
    none.LineTo(5, 5);
    none.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(none.Pixel(0, 0), -1);
}

// Many polygons painted in one layer against the same polygons drawn one after the other:
// nested rotated bands with holes well inside the next band (as gradients give them), then
// random quadrilaterals overlapping anywhere, some thin, some partly off the picture.
TEST(ImageCanvas, PolygonsInOrderPaintWhatPolygonPaintsOneByOne)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(-40, 340);
    const auto colourOf = [](size_t k) { return RGBColor(int(k * 37 % 256), int(k * 91 % 256), 200); };
    for (int trial = 0; trial < 12; ++trial) {
        std::vector<TDynArrayTPoint> polygons;
        std::vector<TDynArrayTDPoint> holes;
        std::vector<TColor> colours;
        const bool nested = trial % 2 == 0;
        const int count = nested ? 60 + trial * 20 : 40;
        const double angle = 0.3 + trial * 0.41, c = std::cos(angle), s = std::sin(angle);
        const auto turned = [&](double u, double v) {
            return TDPoint{150 + c * u - s * v, 110 + s * u + c * v};
        };
        for (int k = 0; k < count; ++k) {
            TDynArrayTPoint pts;
            if (nested) {
                const double half = 160.0 * (count - k) / count, length = 260;
                for (const TDPoint &q : {turned(-length, -half), turned(length, -half),
                                         turned(length, half), turned(-length, half),
                                         turned(-length, -half)})
                    pts.push_back({int(std::lround(q.X)), int(std::lround(q.Y))});
                // Three pixels inside the next band.
                const double next = 160.0 * (count - k - 1) / count - 3;
                TDynArrayTDPoint hole;
                if (k + 1 < count && next > 0)
                    hole = {turned(-length + 3, -next), turned(length - 3, -next),
                            turned(length - 3, next), turned(-length + 3, next)};
                holes.push_back(hole);
            } else {
                for (int i = 0; i < 4; ++i)
                    pts.push_back({coordinate(random), coordinate(random)});
                pts.push_back(pts.front());
            }
            polygons.push_back(pts);
            colours.push_back(colourOf(size_t(k)));
        }
        QImage one = whitePicture(300, 220), layered = whitePicture(300, 220);
        TImageCanvas canvas(&one);
        canvas.Pen.Width = 1;
        canvas.Pen.Style = psSolid;
        canvas.Brush.Style = bsSolid;
        for (size_t k = 0; k < polygons.size(); ++k) {
            canvas.Pen.Color = canvas.Brush.Color = colours[k];
            canvas.Polygon(polygons[k].data(), int(polygons[k].size()));
        }
        PaintPolygonsInOrder(layered, polygons, colours, holes);
        EXPECT_TRUE(one == layered) << "trial " << trial;
    }
    // More polygons than a byte can number.
    std::vector<TDynArrayTPoint> many;
    std::vector<TColor> colours;
    for (int k = 0; k < 300; ++k) {
        many.push_back({{k, 0}, {k + 20, 100}, {k - 5, 200}, {k, 0}});
        colours.push_back(colourOf(size_t(k)));
    }
    QImage one = whitePicture(340, 220), layered = whitePicture(340, 220);
    TImageCanvas canvas(&one);
    for (size_t k = 0; k < many.size(); ++k) {
        canvas.Pen.Color = canvas.Brush.Color = colours[k];
        canvas.Polygon(many[k].data(), int(many[k].size()));
    }
    PaintPolygonsInOrder(layered, many, colours);
    EXPECT_TRUE(one == layered);
}

// An ellipse's outline and fill are one set of pixels: the outline is its rim, the fill what the
// rim encloses, and the whole is the same read from left or right, top or bottom.
TEST(ImageCanvas, EllipseOutlineAndFillShareOneSymmetricShape)
{
    struct Box {
        int L, T, R, B;
    };
    for (const Box b : {Box{2, 3, 7, 8}, Box{2, 2, 8, 8}, Box{1, 4, 16, 11}, Box{3, 1, 9, 14}, Box{0, 0, 3, 3},
                        Box{4, 4, 5, 9}}) {
        SCOPED_TRACE(std::to_string(b.L) + "," + std::to_string(b.T) + "," + std::to_string(b.R) + "," +
                     std::to_string(b.B));
        QImage image = whitePicture(20, 20);
        TImageCanvas canvas(&image);
        canvas.Brush.Color = clRed;
        canvas.Ellipse(b.L, b.T, b.R, b.B);
        PixelSet pen, fill;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const TColor c = colorAt(image, x, y);
                if (c == clBlack)
                    pen.insert({x, y});
                else if (c == clRed)
                    fill.insert({x, y});
                else
                    EXPECT_EQ(c, TColor(clWhite)) << x << "," << y;
            }
        ASSERT_FALSE(pen.empty());
        for (const auto &[x, y] : pen) {
            EXPECT_TRUE(x >= b.L && x < b.R && y >= b.T && y < b.B) << x << "," << y;
            // Mirrored about the box's centre both ways, the pixel stays an outline pixel.
            EXPECT_TRUE(pen.count({b.L + b.R - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(pen.count({x, b.T + b.B - 1 - y})) << x << "," << y;
        }
        for (const auto &[x, y] : fill) {
            EXPECT_TRUE(fill.count({b.L + b.R - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(fill.count({x, b.T + b.B - 1 - y})) << x << "," << y;
            // Every fill pixel lies inside the rim: on its row, outline pixels on both sides.
            bool left = false, right = false;
            for (const auto &[px, py] : pen)
                if (py == y) {
                    left = left || px < x;
                    right = right || px > x;
                }
            EXPECT_TRUE(left && right) << x << "," << y;
        }
        // Each row of the shape is one run; the box's middle row spans the whole width.
        const int mid = (b.T + b.B - 1) / 2;
        EXPECT_TRUE(pen.count({b.L, mid}) && pen.count({b.R - 1, mid}));
    }
    // A circle of 5 x 5: runs of 3, 5, 5, 5, 3 pixels, its rim of 12 around 9 inside.
    QImage image = whitePicture(7, 7);
    TImageCanvas canvas(&image);
    canvas.Brush.Color = clRed;
    canvas.Ellipse(1, 1, 6, 6);
    PixelSet pen, fill;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            if (colorAt(image, x, y) == clBlack)
                pen.insert({x, y});
            else if (colorAt(image, x, y) == clRed)
                fill.insert({x, y});
        }
    PixelSet expectedFill;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            expectedFill.insert({x, y});
    EXPECT_EQ(fill, expectedFill);
    const PixelSet expectedPen = {{2, 1}, {3, 1}, {4, 1}, {2, 5}, {3, 5}, {4, 5},
                                  {1, 2}, {1, 3}, {1, 4}, {5, 2}, {5, 3}, {5, 4}};
    EXPECT_EQ(pen, expectedPen);
}
