/*
 * Independent helpers that keep no state between calls: some rewrite or mark a picture, others
 * compute a colour, a point or a number. Pixel replacement goes through ColorToPixel, so system
 * colours are resolved before comparing. The marker borrows the canvas's pen and brush and hands
 * them back.
 */
#include "common/canvas/drawhelpers.h"

#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

void ReplaceBitmapColor(QImage &bitmap, TColor oldColor, TColor newColor)
{
    if (bitmap.isNull())
        return;
    // Rows are read below as 32-bit words, so another format is converted first, and the caller's
    // picture keeps the new format.
    if (bitmap.format() != QImage::Format_RGB32 && bitmap.format() != QImage::Format_ARGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const uint32_t from = ColorToPixel(oldColor) & 0xFFFFFF;
    const uint32_t to = ColorToPixel(newColor);
    for (int y = 0; y < bitmap.height(); ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if ((row[x] & 0xFFFFFF) == from)
                row[x] = to;
    }
}

void DrawCenterMarker(TImageCanvas &canvas, int X, int Y, int size, TColor color, TPenMode mode)
{
    TCanvasStateSaver saver(canvas);
    // The arms below move the pen position, so it is noted here and put back at the end.
    const TPoint pos = canvas.PenPos;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = color;
    canvas.Pen.Mode = mode;
    canvas.Brush.Style = bsClear;
    canvas.Ellipse(X - 2, Y - 2, X + 3, Y + 3);
    const int d = size / 2;
    auto line = [&](int x0, int y0, int x1, int y1) {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    line(X, Y - d, X, Y - 2);
    line(X, Y + 3, X, Y + d + 1);
    line(X - d, Y, X - 2, Y);
    line(X + 3, Y, X + d + 1, Y);
    canvas.PenPos = pos;
}

uint32_t PackARGB(int r, int g, int b, int a)
{
    return (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8)
           | uint32_t(b & 0xFF);
}

uint32_t FindColorNotInList(uint32_t exclude, const std::vector<uint32_t> &colors)
{
    // A sorted copy allows a binary search per candidate. The first candidate is 0xFF00FF00; if
    // that is taken, 0xFF00FF01 follows.
    std::vector<uint32_t> taken(colors);
    taken.push_back(exclude);
    std::sort(taken.begin(), taken.end());
    for (int r = 0; r <= 255; ++r)
        for (int g = 255; g >= 0; --g)
            for (int b = 0; b <= 255; ++b) {
                const uint32_t c = PackARGB(r, g, b, 255);
                if (!std::binary_search(taken.begin(), taken.end(), c))
                    return c;
            }
    return PackARGB(0, 255, 0, 255); // unreachable: the list cannot hold every colour
}

TPoint RotatePointAround(TPoint p, TDPoint centre, double angle)
{
    // Screen y grows downwards, hence the negation: (10, 0) turned by pi/2 about (0, 0) becomes
    // (0, -10), which is up.
    const double a = -angle;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = p.X - centre.X, dy = p.Y - centre.Y;
    return {RoundToInt32(centre.X + c * dx - s * dy), RoundToInt32(centre.Y + s * dx + c * dy)};
}

int ComputeFloatRadix()
{
    // Malcolm's method; volatile keeps every sum rounded to double.
    volatile double a = 1, b = 1, t;
    // Doubles a until adding 1 is lost to rounding, at 2^53 for IEEE doubles.
    do {
        a = a + a;
        t = a + 1;
        t = t - a;
    } while (t - 1 == 0);
    double radix;
    // The smallest tried b that changes a shows the spacing of numbers there, which is the radix:
    // b = 2 gives 2.
    do {
        b = b + b;
        t = a + b;
        radix = std::trunc(t - a);
    } while (radix == 0);
    return int(radix);
}

} // namespace jorvane
