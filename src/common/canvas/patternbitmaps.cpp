/*
 * Turns a brush style, two colours and a scale into a small picture meant to be repeated as a
 * tile. MakePatternBitmap rounds the scale to a whole unit U and picks a route: simple shapes are
 * drawn in a cell of about 9U pixels, the diamond tile is a rotated square, and the remaining
 * styles start from black and white 20-pixel pictures. Some of those are redrawn with canvas lines
 * and discs once U exceeds 1, while the others are recoloured and stretched. The black and white
 * pictures are built once from per-pixel tests and then shared, so a route must copy one before
 * changing it. A null QImage means that the style or size was refused.
 */
#include "common/canvas/patternbitmaps.h"

#include "common/canvas/drawhelpers.h"
#include "common/canvas/floodfill.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace jorvane {

namespace {

// Side of a stored picture in pixels; pictureRoute multiplies it by U, so a picture at U = 3
// becomes 60 x 60.
constexpr int PictureSide = 20;
// Must equal the number of tests listed in makePictures: with fewer entries the array would end in
// empty std::function objects, which throw when called.
constexpr int PictureCount = 31;

using BlackTest = std::function<bool(int x, int y)>;

// A 4 x 4 (or 2 x 2) tile given as rows of '1' for black.
BlackTest tile(std::initializer_list<const char *> rows)
{
    // The rows are copied into strings that the returned test owns, because the initializer list
    // is gone by the time the test runs. Coordinates wrap by the row count and the row length, so
    // neither may be zero.
    std::vector<std::string> r(rows.begin(), rows.end());
    return [r](int x, int y) {
        const std::string &row = r[size_t(y) % r.size()];
        return row[size_t(x) % row.size()] == '1';
    };
}

BlackTest negative(BlackTest t)
{
    return [t](int x, int y) { return !t(x, y); };
}

// Swaps the coordinates, a mirroring in the main diagonal: a black row at y = 4 becomes a black
// column at x = 4. This is how the vertical variants are derived from the horizontal ones.
BlackTest turned(BlackTest t)
{
    return [t](int x, int y) { return t(y, x); };
}

// Tests squares that are open at the right and bottom. Coordinates are not wrapped here, so the
// corners given must keep each square inside the 20-pixel picture: a corner at 16 with side 4
// covers 16 to 19 and just fits.
bool inSquares(int x, int y, std::initializer_list<std::array<int, 2>> corners, int side)
{
    for (auto c : corners)
        if (x >= c[0] && x < c[0] + side && y >= c[1] && y < c[1] + side)
            return true;
    return false;
}

std::vector<QImage> makePictures()
{
    // Four black pixels in a 10 x 10 tile, which is 4 percent; the second pair is shifted by 2
    // pixels against the first so that the dots do not line up in columns.
    const BlackTest p4 = [](int x, int y) {
        const int a = x % 10, b = y % 10;
        return (b == 2 && (a == 2 || a == 7)) || (b == 7 && (a == 0 || a == 5));
    };
    // Two black pixels in a tile 4 wide and 8 high: 2 of 32, or 6.25 percent.
    const BlackTest p6 = [](int x, int y) {
        return (y % 8 == 1 && x % 4 == 1) || (y % 8 == 5 && x % 4 == 3);
    };
    const BlackTest p12 = tile({"0000", "0100", "0000", "0001"});
    const BlackTest horizontalH = [](int, int y) { return y % 10 == 4; };
    // Brick courses: a joint row every 5 pixels, the upright joints staggered.
    const BlackTest horzWall = [](int x, int y) {
        const int a = x % 10, b = y % 10;
        return b == 0 || b == 5 || (b < 5 && a == 0) || (b > 5 && a == 5);
    };
    // A wave two pixels thick, one period every 10 pixels.
    const BlackTest horzOndul = [](int x, int y) {
        // Top row of the wave for each column. Neighbouring entries, including the last and the
        // first, differ by at most 1, so a band two pixels thick stays connected, and it occupies
        // rows 0 to 5.
        static const int crest[10] = {2, 3, 4, 4, 3, 2, 1, 0, 0, 1};
        const int c = crest[x % 10], b = y % 10;
        return b == c || b == c + 1;
    };
    // Two strands crossing each other, each passing over at one crossing and under at the
    // other (a one-pixel gap along the strand on top).
    const BlackTest tresse = [](int x, int y) {
        // da is constant along one diagonal direction and db along the other, so each small range
        // of them is a slanted strand. The added 40 keeps the left operand of % positive, as x - y
        // can be as low as -19. Strand a lies on top for x from 5 to 14.
        const int da = (x - y + 40) % 20, db = (x + y + 30) % 20;
        const bool a = da < 3, b = db < 4, aOnTop = (x + 15) % 20 < 10;
        if (a && b)
            return true;
        // Where a passes under, it is erased for db = 19 and db = 4, the pixels just beside strand
        // b (db 0 to 3); the crossing itself was already answered above. Strand b does the same
        // with da = 19 and da = 3.
        if (a)
            return aOnTop || !(db < 5 || db >= 19);
        if (b)
            return !aOnTop || !(da < 4 || da >= 19);
        return false;
    };
    const BlackTest horzDash = tile({"1111", "0110", "1111", "1001"});
    // Entry k belongs to style mbs4Pourcent + k, since pictureRoute indexes the pictures that way.
    // The order here must therefore follow the style enumeration.
    const std::array<BlackTest, PictureCount> tests = {
        p4,
        p6,
        p12,
        tile({"1010", "0000", "0101", "0000"}),
        tile({"1010", "0001", "1010", "0100"}),
        tile({"10", "01"}),
        tile({"01", "11"}),
        negative(p12),
        negative(p6),
        negative(p4),
        horizontalH,
        turned(horizontalH),
        // Small crosses, upright and slanted, in a corner of each 10-pixel tile.
        [](int x, int y) {
            const int a = x % 10, b = y % 10;
            return (b == 2 && a < 5) || (a == 2 && b < 5);
        },
        [](int x, int y) { return y % 10 < 5 && y % 10 == x % 5; },
        [](int x, int y) { return y % 10 < 5 && y % 10 == 4 - x % 5; },
        [](int x, int y) {
            const int a = x % 10, b = y % 10;
            return a < 5 && b < 5 && (a == b || a == 4 - b);
        },
        horzWall,
        turned(horzWall),
        horzOndul,
        turned(horzOndul),
        [](int x, int y) {
            return inSquares(x, y, {{1, 1}, {9, 3}, {15, 0}, {4, 7}, {12, 9}, {18, 12}, {2, 14},
                                    {8, 16}, {14, 17}, {6, 11}},
                             2);
        },
        [](int x, int y) {
            return inSquares(x, y, {{1, 1}, {11, 2}, {6, 7}, {15, 9}, {1, 12}, {9, 14}, {16, 16}},
                             4);
        },
        tresse,
        tile({"1001", "0110", "0110", "1001"}),
        [](int x, int y) { return (x / 5 + y / 5) % 2 == 0; },
        [](int x, int y) { return (x / 10 + y / 10) % 2 == 0; },
        // Two balls of 5 pixels per tile, each with a light pixel.
        [](int x, int y) {
            const int a = x % 5, b = y % 5;
            // The tile splits into four 5 x 5 quarters; balls sit where both halves agree, at top
            // left and bottom right. Each loses its four corner pixels and the light pixel at (1,
            // 1).
            const bool ball = (x % 10 < 5) == (y % 10 < 5);
            const bool corner = (a == 0 || a == 4) && (b == 0 || b == 4);
            return ball && !corner && !(a == 1 && b == 1);
        },
        // One ball of 8 pixels per tile with a light square of 2.
        [](int x, int y) {
            const int a = x % 10 - 1, b = y % 10 - 1;
            if (a < 0 || b < 0 || a > 7 || b > 7)
                return false;
            const bool light = (a == 1 || a == 2) && (b == 1 || b == 2);
            // The sum of the distances to the nearest sides cuts three pixels from each corner of
            // the 8 x 8 square: (0, 0), (1, 0) and (0, 1) at the top left.
            return std::min(a, 7 - a) + std::min(b, 7 - b) >= 2 && !light;
        },
        // Tiles: four diamonds.
        [](int x, int y) {
            const double a = x % 10 - 2, b = y % 10 - 2;
            // The centre lies between pixels, at 2.5, so the rows of a diamond are 2, 4, 6, 6, 4
            // and 2 pixels wide.
            return a >= 0 && b >= 0 && std::abs(a - 2.5) + std::abs(b - 2.5) <= 3;
        },
        horzDash,
        turned(horzDash),
    };
    std::vector<QImage> pictures;
    for (const BlackTest &black : tests) {
        QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
        // Pixels are exactly black or white, with no shades between, which lets pictureRoute
        // recolour by replacing those two values.
        for (int y = 0; y < PictureSide; ++y)
            for (int x = 0; x < PictureSide; ++x)
                image.setPixel(x, y, black(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        pictures.push_back(image);
    }
    return pictures;
}

// A bitmap of w x h filled with the colour, with a canvas in copy mode.
QImage filledBitmap(int w, int h, TColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ColorToPixel(color));
    return image;
}

void drawSegment(TImageCanvas &canvas, int x0, int y0, int x1, int y1)
{
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

// Takes 64-bit sizes so that callers can test a product such as 20 * U before narrowing it to int.
// Zero and negative sides are refused as well.
bool tooLarge(int64_t w, int64_t h)
{
    return w <= 0 || h <= 0 || w > MaxPatternBitmapSide || h > MaxPatternBitmapSide;
}

// Styles 1 to 15: lines, squares, circles and triangles in a cell of 9 units.
QImage drawnCell(int style, TColor pattern, TColor back, int64_t U)
{
    const bool plain = style == mbsSolid || U == 1;
    // A solid cell of even U gets one more pixel, so U = 2 gives 19, while the drawn styles give
    // 18. At U = 0 both branches yield 1, so the picture is never empty.
    const int64_t F64 = plain ? 9 * U + (U % 2 == 0 ? 1 : 0) : (U == 0 ? 1 : 9 * U);
    if (tooLarge(F64, F64))
        return {};
    const int F = int(F64), u = int(U);
    QImage image = filledBitmap(F, F, back);
    if (style == mbsSolid) {
        image.fill(ColorToPixel(pattern));
        return image;
    }
    TImageCanvas canvas(&image);
    canvas.Pen.Color = pattern;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = std::max(1, u);
    canvas.Brush.Style = bsClear;
    // The one-pixel lines that make a line U pixels wide.
    int kLo = 0, kHi = 0;
    if (u > 0) {
        // Offsets around the centre, exactly u of them: u = 3 gives -1 to 1, u = 4 gives -2 to 1.
        // With an even u the cell side is even too and half is the pixel right of the middle, so
        // the extra line goes to the lower side.
        kLo = -(u / 2);
        kHi = u % 2 ? u / 2 : u / 2 - 1;
    }
    // S corrects the end points of the forward diagonals for even cells, where F - half equals
    // half instead of half + 1. Without it those lines would not run at exactly 45 degrees.
    const int half = F / 2, S = u % 2 ? 0 : -1;
    auto horizontal = [&] {
        if (U == 1)
            return drawSegment(canvas, 0, half, F, half);
        canvas.Pen.Width = 1;
        for (int k = kLo; k <= kHi; ++k)
            drawSegment(canvas, 0, half + k, F, half + k);
    };
    auto vertical = [&] {
        if (U == 1)
            return drawSegment(canvas, half, 0, half, F);
        canvas.Pen.Width = 1;
        for (int k = kLo; k <= kHi; ++k)
            drawSegment(canvas, half + k, 0, half + k, F);
    };
    auto forward = [&] {
        if (U == 1)
            return drawSegment(canvas, 0, 0, F, F);
        canvas.Pen.Width = 1;
        // Two bands cut opposite corners of the cell and are the same band one tile apart, so they
        // join when the picture repeats. For U = 3 (F = 27, half = 13) and k = 0 the pixels run
        // from (0, 13) to (13, 26) and from (14, 0) to (26, 12): x - y is -13 and 14, a difference
        // of 27.
        for (int k = kLo; k <= kHi; ++k) {
            drawSegment(canvas, 0, half + k, half + S - k + 1, F);
            drawSegment(canvas, half + k + 1, 0, F, half + S - k);
        }
    };
    auto backward = [&] {
        if (U == 1)
            return drawSegment(canvas, F - 1, 0, -1, F);
        // Same idea with x + y constant: for U = 3 and k = 0 the sums are 13 and 40, again one
        // cell apart. The end y of -1 is needed because LineTo leaves out its end pixel, and row 0
        // must be painted.
        canvas.Pen.Width = 1;
        for (int k = kLo; k <= kHi; ++k) {
            drawSegment(canvas, 0, half + k, half + k + 1, -1);
            drawSegment(canvas, half + k + 1, F - 1, F, half + k);
        }
    };
    // Margin of the shapes. Rectangle and Ellipse exclude the far edge, so the shape is centred:
    // for F = 9 the margin is 2 and pixels 2 to 6 are covered.
    const int q = F / 4;
    auto triangle = [&](bool up, bool full) {
        const TPoint upward[3] = {{q, F - q}, {F - q, F - q}, {half, q}};
        const TPoint downward[3] = {{q, q}, {F - q, q}, {half, F - q}};
        const TPoint *pts = up ? upward : downward;
        canvas.Polygon(pts, 3);
        if (!full)
            return;
        // The brush is clear, so the polygon gives just an outline. A full triangle is then filled
        // from the centre pixel, using that pixel's current colour as the one to flood; the spans
        // found are painted here, with Right inclusive, and the outline list is not used.
        TPFloodLineDynArray spans, outline;
        ScanLineFloodFill(image, {half, half}, PixelToColor(image.pixel(half, half)), spans,
                          outline);
        const uint32_t fill = ColorToPixel(pattern);
        for (const TFloodLineList &row : spans)
            for (const TFloodLine &s : row) {
                uint32_t *bits = reinterpret_cast<uint32_t *>(image.scanLine(s.Y));
                std::fill(bits + s.Left, bits + s.Right + 1, fill);
            }
    };
    switch (style) {
    case mbsHorizontal: horizontal(); break;
    case mbsVertical: vertical(); break;
    case mbsCross: horizontal(); vertical(); break;
    case mbsFDiagonal: forward(); break;
    case mbsBDiagonal: backward(); break;
    case mbsDiagCross: forward(); backward(); break;
    case mbsFullSquares:
    case mbsFullCircles:
        // The full shapes differ from the open ones by this brush alone, then share the drawing
        // below.
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = pattern;
        [[fallthrough]];
    case mbsOpenSquares:
    case mbsOpenCircles:
        if (style == mbsOpenSquares || style == mbsFullSquares)
            canvas.Rectangle(q, q, F - q, F - q);
        else
            canvas.Ellipse(q, q, F - q, F - q);
        break;
    case mbsUpTriangles: triangle(true, false); break;
    case mbsFullUpTriangles: triangle(true, true); break;
    case mbsDownTriangles: triangle(false, false); break;
    case mbsFullDownTriangles: triangle(false, true); break;
    default: break;
    }
    return image;
}

// The picture of the style recoloured, then stretched to 20U.
QImage pictureRoute(int style, TColor pattern, TColor back, int64_t U)
{
    const std::vector<QImage> &pictures = TBImageListMotifsSup();
    const int index = style - mbs4Pourcent;
    if (index < 0 || index >= int(pictures.size()))
        return {};
    // Below 2 the picture keeps its stored 20 pixels, so the size needs checking only when it will
    // be stretched.
    if (U >= 2 && tooLarge(PictureSide * U, PictureSide * U))
        return {};
    // A deep copy, because the stored pictures are shared by later calls and the replacements
    // below write into the image.
    QImage image = pictures[size_t(index)].copy();
    const TColor p = ColorToRGBValue(pattern), b = ColorToRGBValue(back);
    // With a white pattern, turning black into white directly would merge pattern and background.
    // Fuchsia serves as a temporary colour: black to fuchsia, white to b, fuchsia to white. If b
    // is itself fuchsia that last step would wipe out the background, so the background is
    // replaced first instead.
    if (p == clWhite) {
        if (b == clFuchsia) {
            ReplaceBitmapColor(image, clWhite, clFuchsia);
            ReplaceBitmapColor(image, clBlack, clWhite);
        } else {
            ReplaceBitmapColor(image, clBlack, clFuchsia);
            ReplaceBitmapColor(image, clWhite, b);
            ReplaceBitmapColor(image, clFuchsia, clWhite);
        }
    } else {
        // The order matters: the pattern is known not to be white here, so the later replacement
        // of white touches background pixels alone, even when b is black.
        ReplaceBitmapColor(image, clBlack, p);
        if (b != clWhite)
            ReplaceBitmapColor(image, clWhite, b);
    }
    if (U < 2)
        return image;
    // The fast transformation takes nearest pixels without blending, so each pixel becomes a U x U
    // block and no third colour appears.
    return image.scaled(int(PictureSide * U), int(PictureSide * U), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

// A disc of pen and brush in the colour.
void disc(TImageCanvas &canvas, TColor color, int l, int t, int r, int b)
{
    canvas.Pen.Color = color;
    canvas.Brush.Color = color;
    canvas.Brush.Style = bsSolid;
    canvas.Ellipse(l, t, r, b);
}

// Diamonds: a square of 3(U + 1) turned by a quarter of a half turn.
QImage carrelage(TColor pattern, TColor back, int64_t U)
{
    // Checked before the narrowing below, so that side cannot overflow. U = 1 gives a side of 6
    // and a diamond about 8.5 pixels across.
    if (U + 1 > MaxPatternBitmapSide)
        return {};
    const int side = 3 * int(U + 1);
    TPoint c[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    // The extents may start at 0 because the first corner is the pivot of the rotation and stays
    // at the origin.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (TPoint &p : c) {
        p = RotatePointAround(p, {0, 0}, std::numbers::pi / 4);
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    if (tooLarge(int64_t(maxX) - minX + 1, int64_t(maxY) - minY + 1))
        return {};
    QImage image = filledBitmap(maxX - minX + 1, maxY - minY + 1, back);
    // Moves the box's top left to (0, 0). Polygon paints its corner pixels, hence the + 1 in the
    // picture size.
    for (TPoint &p : c)
        p = {p.X - minX, p.Y - minY};
    TImageCanvas canvas(&image);
    canvas.Pen.Color = pattern;
    canvas.Brush.Color = pattern;
    canvas.Polygon(c, 4);
    return image;
}

// Styles 16 to 46 that are drawn at U > 1 rather than stretched.
QImage drawnLargePattern(int style, TColor pattern, TColor back, int64_t U)
{
    const int u = int(U);
    // The canvas keeps a pointer to the image, so the image must be declared before the canvas and
    // outlive it. The pen starts U wide; cases that need thin outlines reset it.
    auto canvasOn = [&](QImage &image) {
        TImageCanvas canvas(&image);
        canvas.Pen.Color = pattern;
        canvas.Pen.Width = u;
        canvas.Brush.Style = bsClear;
        return canvas;
    };
    switch (style) {
    case mbsSmallBalls:
    case mbsMediumBalls: {
        if (tooLarge(10 * U, 10 * U))
            return {};
        QImage image = filledBitmap(10 * u, 10 * u, back);
        TImageCanvas canvas = canvasOn(image);
        canvas.Pen.Width = 1;
        if (style == mbsSmallBalls) {
            // Boxes exclude their far edge, so for U = 2 the discs cover pixels 0 to 8 and 10 to
            // 18 of a 20-pixel tile, with light spots at 2 to 4 and 12 to 14. The spots are white
            // whatever the background colour, and must be drawn after the discs they lie on.
            disc(canvas, pattern, 0, 0, 4 * u + 1, 4 * u + 1);
            disc(canvas, pattern, 5 * u, 5 * u, 9 * u + 1, 9 * u + 1);
            disc(canvas, clWhite, u, u, 2 * u + 1, 2 * u + 1);
            disc(canvas, clWhite, 6 * u, 6 * u, 7 * u + 1, 7 * u + 1);
        } else {
            disc(canvas, pattern, 1, 1, 8 * u + 1, 8 * u + 1);
            disc(canvas, clWhite, 2 * u, 2 * u, 4 * u, 4 * u);
        }
        return image;
    }
    case mbsFDiagonalH:
    case mbsBDiagonalH:
    case mbsDiagCrossH: {
        if (tooLarge(10 * U, 10 * U))
            return {};
        // The lines are drawn in a separate square so that their thick, overshooting ends are
        // clipped at 5U. The square is then copied to the top left of the tile, leaving the rest
        // as background.
        QImage square = filledBitmap(5 * u, 5 * u, back);
        TImageCanvas canvas = canvasOn(square);
        if (style != mbsBDiagonalH)
            ScaledGridLine(canvas, 0, 0, 0, 0, 0, 0, u, 5, 5);
        if (style != mbsFDiagonalH)
            ScaledGridLine(canvas, 0, 5, 0, 0, 0, 0, u, 0, 5);
        QImage image = filledBitmap(style == mbsDiagCrossH ? 10 * u : 5 * u, 10 * u, back);
        for (int y = 0; y < square.height(); ++y)
            std::copy_n(reinterpret_cast<const uint32_t *>(square.constScanLine(y)), square.width(),
                        reinterpret_cast<uint32_t *>(image.scanLine(y)));
        return image;
    }
    case mbsHorzOndul:
    case mbsVertOndul: {
        const bool horizontal = style == mbsHorzOndul;
        if (tooLarge(10 * U, 6 * U + 2))
            return {};
        const int W = horizontal ? 10 * u : 6 * u + 2, H = horizontal ? 6 * u + 2 : 10 * u;
        QImage image = filledBitmap(W, H, back);
        TImageCanvas canvas = canvasOn(image);
        std::vector<TPoint> points;
        // The curve starts and stops beyond both edges by about half the pen width, so that the
        // pen's ends stay out of sight. One sine period spans the tile, which makes the wave
        // continue into the next one. For U = 3 the centre is 10 and the amplitude 7 in a height
        // of 20.
        for (int t = -(u / 2) - 1; t <= 10 * u + u / 2; ++t) {
            if (horizontal) {
                const double y = H / 2 - ((H - u - 2) / 2) * std::sin(2 * std::numbers::pi * t / W);
                points.push_back({t, RoundToInt32(y)});
            } else {
                const double x = W / 2 + ((W - u - 2) / 2) * std::sin(2 * std::numbers::pi * t / H);
                points.push_back({RoundToInt32(x), t});
            }
        }
        canvas.Polyline(points.data(), int(points.size()));
        return image;
    }
    case mbsTresse: {
        if (tooLarge(8 * U, 8 * U))
            return {};
        QImage image = filledBitmap(8 * u, 8 * u, back);
        TImageCanvas canvas = canvasOn(image);
        const int w = u % 2;
        // from (x, y), to (x, y), start shifted by (-dx, -dy)
        const int segments[9][6] = {{14, 14, 8, 8, w, w},    {12, 12, 18, 6, 0, 0},
                                    {14, 10, 20, 16, 0, 0},  {12, 16, 16, 12, 0, 0},
                                    {12, 16, 6, 10, 0, 0},   {10, 14, 4, 20, w, -w},
                                    {12, 8, 16, 4, 0, 0},    {12, 8, 6, 2, 0, 0},
                                    {18, 14, 12, 20, w, -w}};
        for (const auto &s : segments)
            ScaledGridLine(canvas, s[0], s[1], s[5], s[4], 8, 8, u, s[3], s[2]);
        return image;
    }
    default: return {};
    }
}

} // namespace

const std::vector<QImage> &TBImageListMotifsSup()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<QImage> pictures = makePictures();
    return pictures;
}

QImage MakePatternBitmap(int style, TColor patternColor, TColor backColor, double zoom,
                         int patternSize)
{
    if (style <= mbsClear || style >= MyBrushStyleCount)
        return {};
    // The solid and percentage styles follow the zoom alone; for the others patternSize multiplies
    // it, so zoom 1.5 and size 2 give U = 3 and a 27-pixel cell.
    const bool zoomOnly = style == mbsSolid || (style >= mbs4Pourcent && style <= mbs96Pourcent);
    const double scale = zoomOnly ? zoom : zoom * patternSize;
    // Sizes read from files: a scale that is not a sensible number gives no bitmap.
    if (!(scale > -0.5 && scale < MaxPatternBitmapSide))
        return {};
    const int64_t U = RoundToInt64(scale);
    // Relies on the styles from mbsSolid to mbsFullDownTriangles being consecutive and coming
    // first after mbsClear.
    if (style <= mbsFullDownTriangles)
        return drawnCell(style, patternColor, backColor, U);
    if (style == mbsCarrelage)
        return carrelage(patternColor, backColor, U);
    switch (style) {
    case mbsSmallBalls:
    case mbsMediumBalls:
    case mbsFDiagonalH:
    case mbsBDiagonalH:
    case mbsDiagCrossH:
    case mbsHorzOndul:
    case mbsVertOndul:
    case mbsTresse:
        // At U of 0 or 1 these styles use their stored picture like the rest.
        if (U > 1)
            return drawnLargePattern(style, patternColor, backColor, U);
        break;
    default: break;
    }
    return pictureRoute(style, patternColor, backColor, U);
}

int BrushStyleToIndex(int style)
{
    return style >= 0 && style < MyBrushStyleCount ? style : -1;
}

// Indices outside 1 to 15 give mbsClear, so this does not reverse BrushStyleToIndex for the
// picture styles from 16 up.
TMyBrushStyle ItemIndexToBrushStyle(int index)
{
    return index >= 1 && index <= 15 ? TMyBrushStyle(index) : mbsClear;
}

// Mind the argument order: the start is given as X, Y, but the shifts, offsets and end point as Y,
// X. DX and DY are in pixels and move the start alone, while the offsets are in grid units and
// move both ends.
void ScaledGridLine(TImageCanvas &canvas, int X0, int Y0, int DY, int DX, int offY, int offX,
                    int unit, int Y1, int X1)
{
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    canvas.MoveTo(unit * (X0 - offX) - DX, unit * (Y0 - offY) - DY);
    // LineTo leaves out its end pixel, so the end is pushed one pixel further in the direction of
    // travel: with unit 3, a line from (0, 0) to (5, 5) aims at (16, 16) and paints through (15,
    // 15).
    canvas.LineTo(unit * (X1 - offX) + sign(X1 - X0), unit * (Y1 - offY) + sign(Y1 - Y0));
}

} // namespace jorvane
