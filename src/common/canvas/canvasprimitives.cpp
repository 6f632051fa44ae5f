/*
 * Turns marker sizes, angles and pen patterns into integer pixel strokes on a TImageCanvas. Filled
 * shapes go to the canvas's own ellipse, rectangle and polygon calls, while thick or dashed
 * straight lines are built from parallel strokes one pixel wide, spread by firstOffset. Functions
 * that change the brush or pen put it back on return, mainly through TCanvasStateSaver; the pen
 * position is another matter, and DrawThickAxisLine starts from wherever the last MoveTo left it.
 * Inverted frames and dots skip the canvas and write the QImage's pixels, so they do their own
 * clipping.
 */
#include "common/canvas/canvasprimitives.h"

#include "common/canvas/linewalk.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace jorvane {

namespace {

int roundInt(double x)
{
    return RoundToInt32(x);
}

// Saturates at the int limits, so a 64-bit result too large for a coordinate does not wrap to the
// opposite sign.
int truncInt(double x)
{
    const int64_t v = TruncToInt64(x);
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Callers give an end one step past the last pixel they want, hence the + 1 in their arguments.
// The pen position moves with each call.
void line(TImageCanvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// Offsets of the parallel strokes of a pen of width w: -((w - 1) div 2) .. w div 2.
int firstOffset(int w)
{
    // Width 3 gives offsets -1 to 1 and width 4 gives -1 to 2: an even width puts its extra stroke
    // on the right or below.
    return -((w - 1) / 2);
}

// The caller must have checked x and y against the image, whose pixels must be 32 bits wide. Only
// the colour bits flip and alpha is forced opaque: 0xFF102030 becomes 0xFFEFDFCF.
void invertPixel(QImage &image, int x, int y)
{
    QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    row[x] = 0xFF000000u | (~row[x] & 0xFFFFFF);
}

} // namespace

// ---- Point symbols --------------------------------------------------------------------------

void DrawSolidCircle(TImageCanvas &canvas, int X, int Y, int R)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Style = bsSolid;
    // The box is 2R + 1 wide, which keeps the centre on a pixel: R = 3 at X = 10 runs from 7 to
    // 14, the far edge lying one past the last column.
    canvas.Ellipse(X - R, Y - R, X + R + 1, Y + R + 1);
}

// Sets only the brush colour, so the outline keeps the caller's pen. The nested call saves and
// restores its own change of style.
void DrawColorCircle(TImageCanvas &canvas, int X, int Y, int R, TColor color)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Color = color;
    DrawSolidCircle(canvas, X, Y, R);
}

void DrawSolidSquare(TImageCanvas &canvas, int X, int Y, int R)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Style = bsSolid;
    canvas.Rectangle(X - R, Y - R, X + R + 1, Y + R + 1);
}

void DrawColorSquare(TImageCanvas &canvas, int X, int Y, int R, TColor color)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Color = color;
    DrawSolidSquare(canvas, X, Y, R);
}

// Each offset is scaled and rounded before the centre is added, so a symbol has the same shape
// wherever it stands. With scale 1.5, the corner (2, -4) of a symbol at (100, 100) lands on (103,
// 94).
void DrawScaledTriangle(TImageCanvas &canvas, int X, int Y, double scale, const TPoint pts[3])
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Style = bsSolid;
    TPoint p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {roundInt(scale * pts[i].X) + X, roundInt(scale * pts[i].Y) + Y};
    canvas.Polygon(p, 3);
}

void DrawScaledColorTriangle(TImageCanvas &canvas, int X, int Y, double scale,
                             const TPoint pts[3], TColor color)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Color = color;
    DrawScaledTriangle(canvas, X, Y, scale, pts);
}

void DrawPlusMark(TImageCanvas &canvas, int X, int Y, int R)
{
    line(canvas, X, Y - R, X, Y + R + 1);
    line(canvas, X - R, Y, X + R + 1, Y);
}

void DrawCrossMark(TImageCanvas &canvas, int X, int Y, int R)
{
    line(canvas, X - R, Y - R, X + R + 1, Y + R + 1);
    // This stroke climbs, so its extra step past the last pixel is - 1 in Y. For R = 2 at (10, 10)
    // it goes from (8, 12) towards (13, 7).
    line(canvas, X - R, Y + R, X + R + 1, Y - R - 1);
}

// ---- Other shapes ---------------------------------------------------------------------------

void DrawOffsetTriangle(TImageCanvas &canvas, int X, int Y, TPoint p1, TPoint p2, TPoint p3)
{
    const TPoint p[3] = {{X + p1.X, Y + p1.Y}, {X + p2.X, Y + p2.Y}, {X + p3.X, Y + p3.Y}};
    canvas.Polygon(p, 3);
}

namespace {

// Restores nothing itself: the caller must already hold a TCanvasStateSaver. A filled shape
// ignores the width asked for and gets a one-pixel outline, and the brush bitmap is dropped so
// that the plain colour fills it.
void setUpRotatedShape(TImageCanvas &canvas, TColor color, int width, TPenStyle penStyle,
                       bool filled)
{
    canvas.Pen.Width = width;
    canvas.Pen.Color = color;
    canvas.Pen.Style = penStyle;
    canvas.Brush.Color = color;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
    if (filled)
        canvas.Pen.Width = 1;
    else
        canvas.Brush.Style = bsClear;
}

} // namespace

// The angle is in radians about (X, Y). As Y grows downwards, a positive angle turns clockwise on
// the screen: at a quarter turn the point (10, 0) goes to (0, 10), below the centre.
void DrawRotatedTriangle(TImageCanvas &canvas, int X, int Y, TPoint p1, TPoint p2, TPoint p3,
                         double angle, TColor color, int width, TPenStyle penStyle, bool filled,
                         int &Right, int &Bottom, int &Left, int &Top)
{
    TCanvasStateSaver saver(canvas);
    setUpRotatedShape(canvas, color, width, penStyle, filled);
    const double c = std::cos(angle), s = std::sin(angle);
    TDynArrayTPoint v;
    for (TPoint p : {p1, p2, p3})
        v.push_back({X + roundInt(c * p.X - s * p.Y), Y + roundInt(s * p.X + c * p.Y)});
    // The box returned comes from the rounded corners alone; the pen width is not added.
    const TRect box = PointsBounds(v);
    Left = box.Left;
    Top = box.Top;
    Right = box.Right;
    Bottom = box.Bottom;
    // Polygon joins the last corner to the first; Polyline draws two sides and leaves the one from
    // p3 to p1 open.
    if (filled)
        canvas.Polygon(v.data(), 3);
    else
        canvas.Polyline(v.data(), 3);
}

// The angle is ignored because turning a circle about its centre changes nothing. The bounds
// returned are the centre plus or minus the rounded radius, without the pen width.
void DrawRotatedCircle(TImageCanvas &canvas, int X, int Y, double radius, double /*angle*/,
                       TColor color, int width, TPenStyle penStyle, bool filled, int &Right,
                       int &Bottom, int &Left, int &Top)
{
    TCanvasStateSaver saver(canvas);
    setUpRotatedShape(canvas, color, width, penStyle, filled);
    const int r = roundInt(radius);
    Left = X - r;
    Top = Y - r;
    Right = X + r;
    Bottom = Y + r;
    canvas.Brush.Style = filled ? bsSolid : bsClear;
    canvas.Ellipse(X - r, Y - r, X + r + 1, Y + r + 1);
}

void DrawDot(TImageCanvas &canvas, TPoint p, double R)
{
    // A radius below 1 counts as 0 and gives a single pixel in the pen colour, even at 0.9, which
    // could otherwise round up to 1. A NaN fails the test and ends there too.
    const double r = R >= 1 ? R : 0;
    const int e = roundInt(r);
    if (r > 0)
        canvas.Ellipse(p.X - e, p.Y - e, p.X + e + 1, p.Y + e + 1);
    else
        canvas.SetPixel(p.X, p.Y, canvas.Pen.Color);
}

void DrawDiamond(TImageCanvas &canvas, TPoint p, double halfWidth, double halfHeight)
{
    // A half size below 1 becomes 0, which flattens the diamond to a line, or to a point when both
    // are that small.
    const int w = roundInt(halfWidth < 1 ? 0 : halfWidth);
    const int h = roundInt(halfHeight < 1 ? 0 : halfHeight);
    const TPoint v[5] = {{p.X, p.Y - h}, {p.X + w, p.Y}, {p.X, p.Y + h}, {p.X - w, p.Y}, {p.X, p.Y - h}};
    canvas.Polygon(v, 5);
}

void InvertDot(TImageCanvas &canvas, TPoint p, double R)
{
    TCanvasStateSaver saver(canvas);
    const int d = roundInt(R >= 1 ? R : 0);
    // Under pmNot the result depends on the pixels already there, not on the brush colour. The
    // clear pen leaves only the inside to paint, and the box is one pixel larger on each side than
    // DrawDot's.
    canvas.Pen.Mode = pmNot;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsSolid;
    canvas.Ellipse(p.X - d - 1, p.Y - d - 1, p.X + d + 2, p.Y + d + 2);
}

// Paints with the current pen, not the brush: 2 * halfHeight + 1 rows, and none when halfHeight is
// negative.
void FillRectByLines(TImageCanvas &canvas, int X, int Y, int halfWidth, int halfHeight)
{
    for (int e = -halfHeight; e <= halfHeight; ++e)
        line(canvas, X - halfWidth, Y + e, X + halfWidth + 1, Y + e);
}

void FillBitmapColor(TImageCanvas &canvas, TColor color)
{
    TCanvasStateSaver saver(canvas);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = color;
    canvas.Brush.Bitmap = QImage();
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = color;
    canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
}

// Needs a MoveTo first, and uses only X when horizontal, only Y when vertical. Width 4 on row 20
// paints rows 19 to 22. A width of 0 or less draws nothing.
void DrawThickAxisLine(TImageCanvas &canvas, int X, int Y, bool horizontal)
{
    const int w = canvas.Pen.Width;
    if (w <= 0)
        return;
    // Copied because each line() below moves the pen; every stroke must start from the same point.
    const TPoint p0 = canvas.PenPos;
    canvas.Pen.Width = 1;
    for (int k = firstOffset(w); k <= w / 2; ++k) {
        if (horizontal)
            line(canvas, p0.X, p0.Y + k, X, p0.Y + k);
        else
            line(canvas, p0.X + k, p0.Y, p0.X + k, Y);
    }
    canvas.Pen.Width = w;
}

// Parts: 0 draws the stem, 1 the caps, 2 both. Direction: 0 goes both ways, 1 up only, 2 down
// only. Larger values draw nothing.
void DrawErrorBar(TImageCanvas &canvas, int X, int Y, double penWidth, double capFactor,
                  int length, TColor color, uint8_t parts, uint8_t direction)
{
    if (direction > 2 || parts > 2)
        return;
    const TCanvasPen saved = canvas.Pen;
    canvas.Pen.Color = color;
    canvas.Pen.Width = roundInt(penWidth);
    // Half the length of a cap: a pen width of 2 and a factor of 3 give 6, so the cap covers X - 6
    // to X + 6.
    const int c = roundInt(penWidth * capFactor);
    const bool up = direction != 2, down = direction != 1;
    if (parts != 1) {
        if (up) {
            canvas.MoveTo(X, Y);
            // One step further than length, so that the stem reaches the cap's middle row: from Y
            // = 50 with length 10 it heads for 39 and its last pixel is on 40.
            DrawThickAxisLine(canvas, X, Y - length - 1, false);
        }
        if (down) {
            canvas.MoveTo(X, Y);
            DrawThickAxisLine(canvas, X, Y + length + 1, false);
        }
    }
    if (parts != 0) {
        if (up) {
            canvas.MoveTo(X - c, Y - length);
            DrawThickAxisLine(canvas, X + c + 1, Y - length, true);
        }
        if (down) {
            canvas.MoveTo(X - c, Y + length);
            DrawThickAxisLine(canvas, X + c + 1, Y + length, true);
        }
    }
    canvas.Pen = saved;
}

void DrawDashedInvertFrame(TImageCanvas &bitmap, TRect r)
{
    QImage *image = bitmap.Image();
    if (!image)
        return;
    // Accepts corners in either order. Clipping comes before the dashes are laid, so a rectangle
    // that sticks out gets its frame along the picture's edge: a left of -5 becomes 0.
    const int left = std::max(0, std::min(r.Left, r.Right));
    const int top = std::max(0, std::min(r.Top, r.Bottom));
    const int right = std::min(image->width(), std::max(r.Left, r.Right));
    const int bottom = std::min(image->height(), std::max(r.Top, r.Bottom));
    if (left >= right || top >= bottom)
        return;
    // Two pixels on, two off, counted from the top-left corner along each side. A pixel on two
    // sides (a corner, or every pixel of a frame one pixel wide) is on when either side says
    // so, and is inverted once: inverted twice it would keep its colour and not show.
    auto on = [&](int x, int y) {
        const bool column = x == left || x == right - 1;
        const bool row = y == top || y == bottom - 1;
        return (column && (y - top) % 4 < 2) || (row && (x - left) % 4 < 2);
    };
    for (int y = top; y < bottom; ++y)
        for (int x : {left, right - 1}) {
            if (on(x, y))
                invertPixel(*image, x, y);
            if (right - 1 == left)
                break;
        }
    for (int y : {top, bottom - 1}) {
        // The columns above have already handled the corners, so the rows leave them out;
        // otherwise a corner would be inverted twice.
        for (int x = left + 1; x < right - 1; ++x)
            if (on(x, y))
                invertPixel(*image, x, y);
        if (bottom - 1 == top)
            break;
    }
}

void DrawSpacedDotLine(TImageCanvas &bitmap, TPoint p1, TPoint p2, double spacing, bool invert)
{
    QImage *image = bitmap.Image();
    if (!image || (p1.X == p2.X && p1.Y == p2.Y))
        return;
    const uint32_t pen = ColorToPixel(bitmap.Pen.Color);
    const double limit = spacing * spacing;
    bool first = true;
    int64_t lastX = 0, lastY = 0;
    // The spacing counts from the last pixel chosen, inside the picture or not, so the walk
    // starts at P1 whatever lies outside.
    constexpr int64_t Far = int64_t(1) << 40;
    // Adding 2^40 makes any int coordinate positive for the walk, and the callback takes it off
    // again.
    WalkLine(int64_t(p1.X) + Far, int64_t(p1.Y) + Far, int64_t(p2.X) + Far, int64_t(p2.Y) + Far,
             true, 2 * Far, 2 * Far, [&](int64_t wx, int64_t wy, int64_t) {
                 const int64_t x = wx - Far, y = wy - Far;
                 if (!first) {
                     const double ddx = double(x - lastX), ddy = double(y - lastY);
                     // Squares are compared, which saves a root, and the distance must be strictly
                     // greater: spacing 3 along a row picks x = 0, 4, 8. A NaN spacing leaves only
                     // the first dot.
                     if (!(ddx * ddx + ddy * ddy > limit))
                         return;
                 }
                 first = false;
                 lastX = x;
                 lastY = y;
                 if (x < 0 || y < 0 || x >= image->width() || y >= image->height())
                     return;
                 if (invert)
                     invertPixel(*image, int(x), int(y));
                 else
                     image->setPixel(int(x), int(y), pen);
             });
}

void DrawDashedInvertLine(TImageCanvas &canvas, int X1, int Y1, int X2, int Y2)
{
    TCanvasStateSaver saver(canvas);
    canvas.Pen.Mode = pmNot;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    const double dx = double(X2) - X1, dy = double(Y2) - Y1;
    const double f = std::sqrt(dx * dx + dy * dy);
    if (f == 0) { // a line of no length: its one pixel
        if (QImage *image = canvas.Image(); image && X1 >= 0 && Y1 >= 0 &&
                                             X1 < image->width() && Y1 < image->height())
            invertPixel(*image, X1, Y1);
        return;
    }
    const int64_t last = RoundToInt64(f - 2);
    int endX = 0, endY = 0;
    for (int64_t i = 0; i <= last; ++i) {
        const int sx = X1 + truncInt(dx / f * double(i)), sy = Y1 + truncInt(dy / f * double(i));
        // A new dash starts once the point is more than 2 pixels from the last dash's end on
        // either axis. On a row from 0 to 12 the dashes run 0 to 3 and 6 to 9. Step 0 is exempt
        // because no end has been set yet.
        if (i != 0 && std::abs(sx - endX) <= 2 && std::abs(sy - endY) <= 2)
            continue;
        endX = X1 + truncInt(dx / f * double(i + 3));
        endY = Y1 + truncInt(dy / f * double(i + 3));
        line(canvas, sx, sy, endX, endY);
    }
}

namespace {

// The cells (1 drawn, 0 not) of the frame patterns; empty for a style without one.
std::vector<uint8_t> framePattern(TPenStyle style)
{
    std::vector<uint8_t> p;
    // Lengths alternate drawn and blank, starting with drawn: {3, 3} gives 1 1 1 0 0 0. Each
    // pattern has an even number of runs, so it ends blank and the drawing state flips when it
    // wraps.
    auto runs = [&p](std::initializer_list<int> lengths) {
        uint8_t v = 1;
        for (int n : lengths) {
            p.insert(p.end(), size_t(n), v);
            v = uint8_t(1 - v);
        }
    };
    switch (style) {
    case psDash: runs({18, 6}); break;
    case psDot: runs({3, 3}); break;
    case psDashDot: runs({9, 6, 3, 6}); break;
    case psDashDotDot: runs({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return p;
}

} // namespace

void DrawStyledFrame(TImageCanvas &canvas, TRect r, int phase)
{
    if (!canvas.Image())
        return;
    const TPenStyle style = canvas.Pen.Style;
    const int w = canvas.Pen.Width;
    const std::vector<uint8_t> pattern = framePattern(style);
    // A pen without a pattern other than the solid one has nothing to lay along the frame.
    if (style != psSolid && pattern.empty())
        return;
    int x1 = r.Left, x2 = r.Right - 1, y1 = r.Top, y2 = r.Bottom - 1;
    // Reversed edges cover the same pixels as ordered ones: Left 10 and Right 4 give columns 9 and
    // 4, just as Left 4 and Right 10 give 4 and 9.
    if (r.Right < r.Left) {
        x1 = r.Left - 1;
        x2 = r.Right;
    }
    if (r.Bottom < r.Top) {
        y1 = r.Top - 1;
        y2 = r.Bottom;
    }
    TCanvasStateSaver saver(canvas);
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    const int64_t L = int64_t(pattern.size());
    // Both ph and on outlive each stroke, so the pattern runs on round the corners instead of
    // starting afresh on each side.
    int64_t ph = phase;
    bool on = true;
    auto stroke = [&](int sx, int sy, int ex, int ey) {
        // A solid pen has an empty pattern, so it must leave here, before the remainder by L would
        // divide by zero.
        if (pattern.empty()) {
            line(canvas, sx, sy, ex, ey);
            return;
        }
        const int stepX = ex > sx ? 1 : (ex < sx ? -1 : 0);
        const int stepY = ey > sy ? 1 : (ey < sy ? -1 : 0);
        const int64_t len = std::max(std::abs(int64_t(ex) - sx), std::abs(int64_t(ey) - sy));
        int64_t cur = 0;
        while (cur < len) {
            int64_t b = ph % L;
            // The remainder of a negative phase is negative in C++: -5 with 24 cells gives -5,
            // moved here to 19.
            if (b < 0)
                b += L;
            const int64_t D = len - cur;
            const uint8_t s = on ? 1 : 0;
            int64_t run = 0;
            bool toggle = false;
            // Looks for the end of the current run: the pattern's end, the stroke's end or the
            // first cell of the other kind. A dotted stroke of 10 pixels splits into 3 drawn, 3
            // blank, 3 drawn and 1 blank; the last does not toggle, so the next stroke continues
            // the blank.
            for (int64_t j = b + 1;; ++j) {
                if (j == L) {
                    run = L - b;
                    toggle = true;
                    break;
                }
                if (j - b > D) {
                    run = D;
                    break;
                }
                if (pattern[size_t(j)] != s) {
                    run = j - b;
                    toggle = true;
                    break;
                }
            }
            const int64_t moved = std::min(run, D);
            if (on)
                line(canvas, int(sx + stepX * cur), int(sy + stepY * cur),
                     int(sx + stepX * (cur + moved)), int(sy + stepY * (cur + moved)));
            cur += moved;
            ph += moved;
            if (toggle)
                on = !on;
        }
    };
    const int k0 = firstOffset(w), k1 = w / 2;
    // Right side down, bottom leftwards, left side up, top rightwards: each side starts at the
    // corner where the previous one stopped, which the running phase relies on.
    for (int k = k0; k <= k1; ++k)
        stroke(x2 + k, y1, x2 + k, y2);
    for (int k = k0; k <= k1; ++k)
        stroke(x2, y2 + k, x1, y2 + k);
    for (int k = k0; k <= k1; ++k)
        stroke(x1 + k, y2, x1 + k, y1);
    for (int k = k0; k <= k1; ++k)
        stroke(x1, y1 + k, x2, y1 + k);
}

void DrawStyledAxisLine(TImageCanvas &canvas, int X, int Y, double scale, int targetX,
                        int targetY, bool horizontal)
{
    if (!canvas.Image())
        return;
    const TPenStyle style = canvas.Pen.Style;
    const int w = canvas.Pen.Width;
    std::vector<int64_t> runs;
    switch (style) {
    case psDash: runs = {18, 6}; break;
    case psDot: runs = {3, 3}; break;
    case psDashDot: runs = {9, 6, 3, 6}; break;
    case psDashDotDot: runs = {9, 3, 3, 3, 3, 3}; break;
    default: break;
    }
    int64_t period = 0;
    for (int64_t &run : runs) {
        // Runs are rounded one by one and the period is their sum, so periods follow each other
        // without drift. A negative scale gives empty runs.
        run = std::max<int64_t>(0, RoundToInt64(double(run) * scale));
        period += run;
    }
    // Without a pattern, or with one whose runs all round to nothing, the periods would never
    // move towards the target: nothing to draw.
    if (style != psSolid && period <= 0)
        return;
    TCanvasStateSaver saver(canvas);
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    const int extent = horizontal ? canvas.Width() : canvas.Height();
    for (int k = firstOffset(w); k <= w / 2; ++k) {
        const int64_t start = horizontal ? X : Y;
        const int64_t target = horizontal ? targetX : targetY;
        // a and b are positions along the axis; k shifts the stroke sideways. Each parallel stroke
        // restarts the pattern at the same point, so the dashes of a thick line stay level with
        // one another.
        auto draw = [&](int64_t a, int64_t b) {
            if (horizontal)
                line(canvas, int(a), Y + k, int(b), Y + k);
            else
                line(canvas, X + k, int(a), X + k, int(b));
        };
        if (style == psSolid) {
            draw(start, target);
            continue;
        }
        const int64_t dir = target >= start ? 1 : -1;
        const int64_t distance = (target - start) * dir;
        // Periods wholly before the picture paint nothing: start at the first that may reach it.
        const int64_t visibleFrom = dir > 0 ? -start : start - (extent - 1);
        int64_t p0 = 0;
        // Skips whole periods only, which leaves the dashes where they would have been. From start
        // -100 with period 6, visibleFrom is 100 and p0 becomes 90, still a little outside the
        // picture.
        if (visibleFrom > period)
            p0 = (visibleFrom - period) / period * period;
        // Stops the loop once it has left the picture, however distant the target is.
        const int64_t visibleTo = dir > 0 ? int64_t(extent) - start : start + 1;
        for (; p0 <= distance && p0 <= visibleTo; p0 += period) {
            int64_t pos = p0;
            for (size_t i = 0; i < runs.size(); ++i) {
                const int64_t end = pos + runs[i];
                // Even runs are the drawn ones, and the last is cut at the target: dots from 10 to
                // 18 give 10 to 13, then 16 to 18 instead of 19.
                if (i % 2 == 0 && pos < distance)
                    draw(start + dir * pos, start + dir * std::min(end, distance));
                pos = end;
            }
        }
    }
}

// Tests only the outline of the square, at exactly R from the centre, not its inside. Points
// beyond width and height count as no match, so these must not exceed the canvas's real size. A
// negative R finds nothing.
bool PixelColorOnSquareRing(const TImageCanvas &canvas, TColor color, int width, int height,
                            int X, int Y, int R)
{
    if (R < 0)
        return false;
    const TColor want = ColorToRGBValue(color);
    auto at = [&](int64_t x, int64_t y) {
        return x >= 0 && y >= 0 && x <= width - 1 && y <= height - 1 &&
               canvas.Pixel(int(x), int(y)) == want;
    };
    if (R == 0)
        return at(X, Y);
    // 64-bit coordinates keep X - R and X + R from overflowing near the int limits. Corners belong
    // to two sides and may be read twice, which does not change the answer.
    for (int64_t x = int64_t(X) - R; x <= int64_t(X) + R; ++x)
        if (at(x, int64_t(Y) - R))
            return true;
    for (int64_t x = int64_t(X) - R; x <= int64_t(X) + R; ++x)
        if (at(x, int64_t(Y) + R))
            return true;
    for (int64_t y = int64_t(Y) - R; y <= int64_t(Y) + R; ++y)
        if (at(int64_t(X) - R, y))
            return true;
    for (int64_t y = int64_t(Y) - R; y <= int64_t(Y) + R; ++y)
        if (at(int64_t(X) + R, y))
            return true;
    return false;
}

} // namespace jorvane
