// Drawing of the line and arrow object: the smooth path (anti-aliased on request) and the
// plain pixel path, the selection marks, the drag outline, the end handles and the picture
// put on the clipboard.
#include "drawing/arrows/arrowobject.h"

#include "drawing/objects/objecthelpers.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/gpdrawing.h"
#include "common/canvas/imagecanvas.h"
#include "common/program/options.h"
#include "common/canvas/patternline.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "platform/systemhelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// The size is a step from 1 to 9 and picks a multiplier from the table; a step outside that range
// takes the nearest end, so 0 reads as 1 and 12 as 9.
double triScale(int32_t size)
{
    return ArrowTriangleScale[size_t(std::clamp(size, 1, 9) - 1)];
}

// The table value counts twice to give the radius in pixels before the drawing factor: an entry of
// 2.5 gives 5.
double circleRadius(int32_t size)
{
    return 2.0 * ArrowCircleScale[size_t(std::clamp(size, 1, 9) - 1)];
}

bool isTriangleHead(uint8_t mode)
{
    return mode == ahmOpenTriangle || mode == ahmFilledTriangle;
}

bool isCircleHead(uint8_t mode)
{
    return mode == ahmOpenCircle || mode == ahmFilledCircle;
}

bool isOpen(uint8_t mode)
{
    return mode == ahmOpenTriangle || mode == ahmOpenCircle;
}

// The template points, each coordinate times s and rounded.
TDynArrayTPoint scaledPoints(std::initializer_list<TPoint> points, double s)
{
    // Rounding happens here, before a head is turned, so the template stays on whole pixels: with
    // s = 1.4 the point (3, 7) becomes (4, 10).
    TDynArrayTPoint out;
    out.reserve(points.size());
    for (TPoint p : points)
        out.push_back({RoundToInt32(p.X * s), RoundToInt32(p.Y * s)});
    return out;
}

int scaledWidth(int32_t width, double factor)
{
    return RoundToInt32(width * factor);
}

} // namespace

void TArrowObject::Draw(bool smooth, double factor)
{
    DrawToBitmap(FBitmap, smooth, factor);
}

// The global option picks the path, not the caller; smooth matters only to the anti-aliased one.
// The target is either the object's own bitmap or the clipboard picture.
void TArrowObject::DrawToBitmap(QImage *bitmap, bool smooth, double factor)
{
    if (options().AntiAliasingOn)
        DrawAntialiased(bitmap, smooth, factor);
    else
        DrawGdi(bitmap, factor);
}

// Common start of both paths: it turns the world ends into pixel ends and returns false when there
// is nothing to draw. When hidden comes back true the ends are up to date but the line must not be
// painted.
bool TArrowObject::prelude(QImage *bitmap, bool gpAnchors, bool &hidden)
{
    hidden = false;
    if (!bitmap || bitmap->isNull())
        return false;
    if (!FFixedPixels && (FXMax == FXMin || FYMax == FYMin))
        return false; // no world window yet: nothing can be placed
    if (FFixedPixels) {
        // The clipboard picture: the ends are already placed on it.
        if (gpAnchors) {
            // Only the smooth path takes its anchors here; the plain path sets them as it draws
            // each head, and only on the object's own bitmap.
            FStartAnchor = {LeftStart, TopStart};
            FEndAnchor = {LeftEnd, TopEnd};
        }
        BDrawnSomething = true;
        return true;
    }
    // Using width - 1 puts FXMax on the last pixel column: a window from 0 to 10 on 801 pixels
    // gives 80 per unit, so 10 lands on 800. With FKeepScale the scales already set are used.
    if (!FKeepScale) {
        FScaleX = (bitmap->width() - 1) / (FXMax - FXMin);
        FScaleY = (bitmap->height() - 1) / (FYMax - FYMin);
    }
    LeftStart = RoundToInt32((FXStart + FDWorldXStart - FXMin) * FScaleX);
    // Pixel rows grow downwards and world values upwards, hence the distance is taken from FYMax.
    TopStart = RoundToInt32((FYMax - FYStart - FDWorldYStart) * FScaleY);
    LeftEnd = RoundToInt32((FXEnd + FDWorldXEnd - FXMin) * FScaleX);
    TopEnd = RoundToInt32((FYMax - FYEnd - FDWorldYEnd) * FScaleY);
    if (gpAnchors) {
        FStartAnchor = {LeftStart, TopStart};
        FEndAnchor = {LeftEnd, TopEnd};
    }
    if (!RectsOverlap({LeftStart, TopStart, LeftEnd, TopEnd},
                      {0, 0, bitmap->width(), bitmap->height()})) {
        BDrawnSomething = false;
        return false;
    }
    BDrawnSomething = true;
    // Set after the ends are placed, so they still follow the line during a repaint in a dragging
    // mode.
    hidden = FRepainting && options().DRAGGINGMODE != 0;
    return true;
}

// ---------------------------------------------------------------- smooth path

void TArrowObject::DrawAntialiased(QImage *bitmap, bool smooth, double factor)
{
    bool hidden = false;
    if (!prelude(bitmap, true, hidden))
        return;
    TImageCanvas canvas(bitmap);
    const TDPoint p1{double(LeftStart), double(TopStart)}, p2{double(LeftEnd), double(TopEnd)};
    if (!hidden) {
        // Angles are in pixel space, with y downwards: a line running right has 0. While hidden,
        // the three angles are left as they were.
        FAngle = SafeArcTan2(p2.Y - p1.Y, p2.X - p1.X);
        FStartHeadAngle = FAngle + HalfPi;
        FEndHeadAngle = FAngle - HalfPi;
        canvas.Pen.Color = LineColor;
        canvas.Pen.Width = scaledWidth(FLineWidth, factor);
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Style = GPenStyleToPenStyle(FLinePenStyle);
        canvas.Brush.Style = bsClear;
    }
    // Length of line that a head covers, so that the stroke stops at the head's base or rim: a
    // triangle is 7 template units long, so scale 1 with factor 2 cuts 14 pixels.
    auto cutOf = [&](uint8_t mode, int32_t size) {
        if (isTriangleHead(mode))
            return 7 * triScale(size) * factor;
        if (isCircleHead(mode))
            return circleRadius(size) * factor;
        return 0.0;
    };
    const double startCut = cutOf(FStartArrowMode, FStartArrowSize);
    const double endCut = cutOf(FEndArrowMode, FEndArrowSize);
    const double len = std::hypot(p2.X - p1.X, p2.Y - p1.Y);
    TDPoint u{0, 0};
    TDPoint a = p1, b = p2;
    // When both ends fall on one pixel there is no direction; u stays zero and a and b stay on the
    // ends, which avoids a division by zero.
    if (len != 0) {
        u = {(p2.X - p1.X) / len, (p2.Y - p1.Y) / len};
        a = {p1.X + startCut * u.X, p1.Y + startCut * u.Y};
        b = {p2.X - endCut * u.X, p2.Y - endCut * u.Y};
    }
    if (!hidden) {
        // These dash and cap settings are not arguments of the GPDraw calls, so they have to be
        // set before each call that relies on them.
        SetGPDashCap(FLineCap);
        SetGPDashStyle(FLinePenStyle);
        SetGPStartCap(3);
        SetGPEndCap(3);
        TDPoint la = a, lb = b;
        const int w = scaledWidth(FLineWidth, factor);
        // With an open triangle the line does not stop at the head's base but one line width short
        // of the end: a start at x = 100, running right with w = 4, begins at 104. Only la
        // changes, as a still places the head.
        if (FStartArrowMode == ahmOpenTriangle) {
            la = {p1.X + w * u.X, p1.Y + w * u.Y};
            SetGPStartCap(5);
        }
        if (FEndArrowMode == ahmOpenTriangle) {
            lb = {p2.X - w * u.X, p2.Y - w * u.Y};
            SetGPEndCap(5);
        }
        GPDrawLine(canvas, la, lb, smooth);
        auto head = [&](uint8_t mode, int32_t size, TColor colour, int32_t width,
                        TGPenStyle penStyle, TDPoint centre, TDPoint base, double angle) {
            // Any mode value past the last known head draws nothing.
            if (mode == ahmNone || mode > ahmFilledCircle)
                return;
            // Filled heads keep gpsClear and width 1; only open heads take the pen style and width
            // of their own outline.
            SetGPDashCap(gdCapSquare);
            SetGPDashStyle(gpsClear);
            canvas.Pen.Color = colour;
            canvas.Pen.Width = 1;
            if (isOpen(mode)) {
                SetGPDashStyle(penStyle);
                canvas.Pen.Width = scaledWidth(width, factor);
            }
            // A circle is centred on the line's end itself, and the shortened line meets its rim.
            if (isCircleHead(mode)) {
                GPDrawCircle(canvas, centre, circleRadius(size) * factor,
                             mode == ahmFilledCircle, smooth);
                return;
            }
            // The triangle turns about its base, which sits at the cut point. For a line running
            // right the start angle is HalfPi, so the tip (0, 7) turns to (-7, 0) and lands back
            // on the line's start at scale 1.
            const double ca = std::cos(angle), sa = std::sin(angle);
            TDynArrayTDPoint pts;
            for (TPoint q : scaledPoints({{-3, 0}, {0, 7}, {3, 0}}, triScale(size) * factor))
                pts.push_back({base.X + ca * q.X - sa * q.Y, base.Y + sa * q.X + ca * q.Y});
            pts.push_back(pts.front()); // an open head is a closed outline
            GPDrawPolygon(canvas, pts, mode == ahmFilledTriangle, smooth);
        };
        head(FStartArrowMode, FStartArrowSize, StartArrowColor, FStartWidth, FStartPenStyle, p1, a,
             FStartHeadAngle);
        head(FEndArrowMode, FEndArrowSize, EndArrowColor, FEndWidth, FEndPenStyle, p2, b,
             FEndHeadAngle);
    }
    // This runs while hidden too, unlike in the plain path, which returns earlier.
    if (FLinePenStyle != gpsClear)
        rebuildBody(false);
    // The settings outlast this call, so the caps are put back; otherwise the cap chosen for an
    // open triangle would carry over.
    SetGPStartCap(3);
    SetGPEndCap(3);
    SetGPDashCap(gdCapSquare);
    SetGPDashStyle(FLinePenStyle);
}

// ---------------------------------------------------------------- plain path

void TArrowObject::DrawGdi(QImage *bitmap, double factor)
{
    bool hidden = false;
    if (!prelude(bitmap, false, hidden))
        return;
    if (hidden)
        return;
    TImageCanvas canvas(bitmap);
    FAngle = SafeArcTan2(double(TopEnd) - TopStart, double(LeftEnd) - LeftStart);
    canvas.Pen.Color = LineColor;
    canvas.Pen.Width = scaledWidth(FLineWidth, factor);
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = GPenStyleToPenStyle(FLinePenStyle);
    canvas.Brush.Style = bsClear;
    const bool flatEnds = FLineCap != gdCapRound;
    const double len = std::hypot(double(LeftEnd) - LeftStart, double(TopEnd) - TopStart);
    const int n = RoundToInt32(len);
    const TPoint p1{LeftStart, TopStart}, p2{LeftEnd, TopEnd};

    // The shapes are shared between lines, so those of an earlier one are cleared first. They are
    // given in the line's own frame: x runs along the line from 0 at its start, y across it.
    TLineEndShapes &shapes = lineEndShapes();
    shapes.reset();
    TLineInsideTest startTest = InsideStartHead, endTest = InsideEndHead;
    if (FLineWidth >= 1 && (FStartArrowMode != 0 || FEndArrowMode != 0)) {
        if (isTriangleHead(FStartArrowMode)) {
            shapes.LineStartHead =
                scaledPoints({{0, 0}, {7, -3}, {7, 3}}, triScale(FStartArrowSize) * factor);
        } else if (isCircleHead(FStartArrowMode)) {
            shapes.LineStartDisc = {circleRadius(FStartArrowSize) * factor, 0.0};
            startTest = InsideStartDisc;
        }
        if (isTriangleHead(FEndArrowMode)) {
            shapes.LineEndHead =
                scaledPoints({{0, 0}, {-7, 3}, {-7, -3}}, triScale(FEndArrowSize) * factor);
            // Moves the tip from 0 to the last pixel of the line, counted from 0: with n = 50 the
            // tip is at 49 and, at scale 1, the base at 42.
            for (TPoint &q : shapes.LineEndHead)
                q.X += n - 1;
        } else if (isCircleHead(FEndArrowMode)) {
            shapes.LineEndDisc = {circleRadius(FEndArrowSize) * factor, double(n - 1)};
            endTest = InsideEndDisc;
        }
    }
    if (FLinePenStyle != gpsClear)
        DrawPatternLine(canvas, p1, 0, n, FAngle, flatEnds, startTest, endTest);
    shapes.reset();
    if (FLinePenStyle != gpsClear) {
        // The cap is changed only for the rebuild and then put back, since FLineCap is also what
        // the line's record saves; a triangle cap would otherwise be stored as square.
        const TGDashCap cap = FLineCap;
        if (flatEnds)
            FLineCap = gdCapSquare; // the body is not extended for a square stroke end
        rebuildBody(false);
        FLineCap = cap;
    }
    // Head points, circles and anchors describe the line on its own bitmap, so drawing into
    // another picture must not replace them.
    const bool own = bitmap == FBitmap;
    auto head = [&](uint8_t mode, int32_t size, TColor colour, int32_t width, TGPenStyle penStyle,
                    TPoint at, double &angle, double angleValue, TDynArrayTPoint &points,
                    std::vector<double> &circle, TPoint &anchor) {
        int r = 0, b = 0, l = 0, t = 0;
        // A head wholly off the picture draws nothing; far ends are not placed at all.
        constexpr int far = 1 << 20;
        // The coordinates are widened first because the absolute value of the lowest 32-bit
        // integer does not fit in 32 bits.
        if (std::abs(int64_t(at.X)) > far || std::abs(int64_t(at.Y)) > far)
            return;
        if (isTriangleHead(mode)) {
            angle = angleValue;
            // Here the template has its tip at the origin, so it is placed by the line's end; the
            // smooth path places its triangle by the base.
            const TDynArrayTPoint q =
                scaledPoints({{-3, -7}, {0, 0}, {3, -7}}, triScale(size) * factor);
            DrawRotatedTriangle(canvas, at.X, at.Y, q[0], q[1], q[2], angle, colour,
                                scaledWidth(width, factor), GPenStyleToPenStyle(penStyle),
                                mode == ahmFilledTriangle, r, b, l, t);
            if (own) {
                points = {q[1], q[2], q[0]};
                anchor = at;
            }
        } else if (isCircleHead(mode)) {
            DrawRotatedCircle(canvas, at.X, at.Y, circleRadius(size) * factor, angle, colour,
                              scaledWidth(width, factor), GPenStyleToPenStyle(penStyle),
                              mode == ahmFilledCircle, r, b, l, t);
            if (own) {
                circle = {circleRadius(size) * factor, 0.0};
                anchor = at;
            }
        }
    };
    // The heads come after the line and so lie on top of it.
    head(FStartArrowMode, FStartArrowSize, StartArrowColor, FStartWidth, FStartPenStyle, p1,
         FStartHeadAngle, FAngle + HalfPi, FStartHeadPoints, FStartHeadCircle, FStartAnchor);
    head(FEndArrowMode, FEndArrowSize, EndArrowColor, FEndWidth, FEndPenStyle, p2, FEndHeadAngle,
         FAngle - HalfPi, FEndHeadPoints, FEndHeadCircle, FEndAnchor);
}

// ---------------------------------------------------------------- marks

void TArrowObject::DrawSelection(QImage *bitmap)
{
    // The marks belong to the object's own bitmap; any other target, such as an exported picture,
    // gets none.
    if (!bitmap || bitmap != FBitmap || DontDrawSelect)
        return;
    TImageCanvas canvas(bitmap);
    const TPoint p1{LeftStart, TopStart}, p2{LeftEnd, TopEnd};
    auto handlePen = [&] {
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Color = clBlack;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWhite;
    };
    // Both ends are marked when the whole line is dragged or selected. While a single end is
    // dragged without focus, only the other end, which stays put, gets a dot.
    if (StartDragging || (IsSelect && (!(StartStartDragging || StartEndDragging) || GetFUseFocus()))) {
        if (StartDragging) {
            canvas.Pen = {clBlack, 1, psSolid, pmCopy};
            canvas.MoveTo(p1.X, p1.Y);
            canvas.LineTo(p2.X, p2.Y);
        }
        handlePen();
        canvas.Pen.Width = 1;
        DrawDot(canvas, p1, FHandleRadius);
        DrawDot(canvas, p2, FHandleRadius);
    } else if (StartEndDragging) {
        handlePen();
        DrawDot(canvas, p1, FHandleRadius);
    } else if (StartStartDragging) {
        handlePen();
        DrawDot(canvas, p2, FHandleRadius);
    }
}

// The outline is taken away by drawing it a second time over itself, so each call first repeats
// the segment shown last and then draws the new one. This works only if successive calls get the
// same picture content.
void TArrowObject::DrawDragOutline(QImage *image)
{
    if (!image || !(GetFUseFocus() || IsBeingModified))
        return;
    TImageCanvas canvas(image);
    const TRect &shown = FShownDragSegment;
    // Left and Right both 0 stand for no outline shown yet.
    if (shown.Left != 0 || shown.Right != 0)
        DrawDashedInvertLine(canvas, shown.Left, shown.Top, shown.Right, shown.Bottom);
    FDragSegment = {LeftStart, TopStart, LeftEnd, TopEnd};
    DrawDashedInvertLine(canvas, FDragSegment.Left, FDragSegment.Top, FDragSegment.Right,
                         FDragSegment.Bottom);
    FShownDragSegment = FDragSegment;
}

void TArrowObject::DrawEndHandles()
{
    if (!FBitmap)
        return;
    TImageCanvas canvas(FBitmap);
    InvertDot(canvas, {LeftStart, TopStart}, FHandleRadius);
    InvertDot(canvas, {LeftEnd, TopEnd}, FHandleRadius);
}

// ---------------------------------------------------------------- clipboard picture

void TArrowObject::RenderToBitmap(QImage &picture)
{
    // The world window is changed while the line is drawn small enough for the screen; it goes
    // back whatever way this ends.
    struct Restore {
        TArrowObject &o;
        double xMin, xMax, yMin, yMax;
        // The destructor also covers the early return for an empty picture.
        ~Restore() { o.SetWorldWindow(xMin, xMax, yMin, yMax); }
    } restore{*this, FXMin, FXMax, FYMin, FYMax};

    // Without a screen the picture is held to a size a screen would have.
    const int screenHeight = ScreenHeight();
    const int bound = screenHeight > 0 ? screenHeight : 4096;
    // The longer side of the line's box. The subtraction is done in 64 bits, since two far ends of
    // opposite sign can differ by more than an int holds.
    auto spanOf = [this] {
        return std::max(std::abs(int64_t(LeftEnd) - LeftStart), std::abs(int64_t(TopEnd) - TopStart));
    };
    if (spanOf() > bound) {
        // Both axes grow by the same factor, which keeps the line's slope: a span of 3000 against
        // a bound of 1000 gives o = 3, and a window from 0 to 10 becomes 0 to 30.
        const double o = double(spanOf()) / bound;
        SetWorldWindow(FXMin, FXMin + o * (FXMax - FXMin), FYMin, FYMin + o * (FYMax - FYMin));
    }
    constexpr int64_t far = int64_t(1) << 28;
    // The limit of 2^28 leaves room for the int sums and differences made with the ends below.
    const auto beyondRange = [&](int32_t v) { return v > far || v < -far; };
    if (spanOf() > 2 * int64_t(bound) || beyondRange(LeftStart) || beyondRange(TopStart) ||
        beyondRange(LeftEnd) || beyondRange(TopEnd)) {
        // Ends beyond any pixel range (a damaged or absurd line): an empty picture.
        picture = QImage(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
        return;
    }
    // Copies are needed because the members are overwritten with picture positions further down.
    // Both end pixels count, so columns 10 to 14 give a width of 5.
    const int x1 = LeftStart, y1 = TopStart, x2 = LeftEnd, y2 = TopEnd;
    int width = std::abs(x1 - x2) + 1, height = std::abs(y1 - y2) + 1;

    // The box of the triangle heads as they sit at the line's ends (the head shapes at scale 1,
    // whatever the last drawing left in the head arrays).
    TDynArrayTPoint placed;
    // Turns the tip-at-origin template about the line's end. For a line running right, the start
    // corner (-3, -7) at scale 1 turns to (7, -3): 7 pixels into the line and 3 above it.
    auto place = [&](uint8_t mode, int32_t size, TPoint end, double angle) {
        if (!isTriangleHead(mode))
            return;
        const double ca = std::cos(angle), sa = std::sin(angle);
        for (TPoint p : scaledPoints({{-3, -7}, {0, 0}, {3, -7}}, triScale(size)))
            placed.push_back({RoundToInt32(end.X + RoundHalfEven(ca * p.X - sa * p.Y)),
                              RoundToInt32(end.Y + RoundHalfEven(sa * p.X + ca * p.Y))});
    };
    const double angle = SafeArcTan2(double(y2) - y1, double(x2) - x1);
    place(FStartArrowMode, FStartArrowSize, {x1, y1}, angle + HalfPi);
    place(FEndArrowMode, FEndArrowSize, {x2, y2}, angle - HalfPi);
    // The true bounds: the ends may lie beyond any fixed start value.
    TRect heads{x1, y1, x1, y1};
    for (TPoint p : placed) {
        heads.Left = std::min(heads.Left, p.X);
        heads.Top = std::min(heads.Top, p.Y);
        heads.Right = std::max(heads.Right, p.X);
        heads.Bottom = std::max(heads.Bottom, p.Y);
    }

    // Margins. An end is the left (top) one unless the other lies further left (up): on a tie
    // both ends take the margin, so that a horizontal or vertical line keeps its thickness and
    // heads inside the picture.
    int ml = 0, mt = 0, ew = 0, eh = 0;
    bool triangleMet = false;
    const int xs[2] = {x1, x2}, ys[2] = {y1, y2};
    const uint8_t modes[2] = {FStartArrowMode, FEndArrowMode};
    const int32_t sizes[2] = {FStartArrowSize, FEndArrowSize};
    const int32_t widths[2] = {FStartWidth, FEndWidth};
    for (int i = 0; i < 2; ++i) {
        const int other = 1 - i;
        const bool left = xs[i] <= xs[other];
        const bool top = ys[i] <= ys[other];
        // Half of an outline lies outside its shape, and only open heads have one: width 3 gives
        // 1.
        const int h = isOpen(modes[i]) ? widths[i] / 2 : 0;
        if (isCircleHead(modes[i])) {
            const int r = RoundToInt32(circleRadius(sizes[i])) + h;
            ew += r;
            eh += r;
            if (left)
                ml = std::max(ml, r);
            if (top)
                mt = std::max(mt, r);
        } else if (isTriangleHead(modes[i]) && !triangleMet) {
            // The heads box already covers both triangles, so the first one met accounts for the
            // overhang of both; the second adds only its outline. A horizontal line with two
            // triangles at scale 1 overhangs by 3 above and 3 below, giving a height of 1 + 6 + 1
            // = 8.
            triangleMet = true;
            // A head that stays within the span of the ends gives 0, never a negative margin.
            auto beyond = [](int64_t a, int64_t b) { return int(std::clamp<int64_t>(a - b, 0, 1 << 20)); };
            const int kl = beyond(std::min(x1, x2), heads.Left);
            const int kr = beyond(heads.Right, std::max(x1, x2));
            const int kt = beyond(std::min(y1, y2), heads.Top);
            const int kb = beyond(heads.Bottom, std::max(y1, y2));
            ew += kl + kr + h;
            eh += kt + kb + h;
            ml = std::max(ml, kl + h);
            mt = std::max(mt, kt + h);
        } else if (isTriangleHead(modes[i])) {
            ew += h;
            eh += h;
            ml = std::max(ml, h);
            mt = std::max(mt, h);
        } else {
            // An end without a head still needs room for half the line's thickness.
            const int w = FLineWidth / 2;
            ew += w;
            eh += w;
            if (left)
                ml = std::max(ml, w);
            if (top)
                mt = std::max(mt, w);
        }
    }
    // The spare pixel is added only where there is a margin; a bare line of width 1 keeps its
    // exact size.
    if (ew > 0)
        width += ew + 1;
    if (eh > 0)
        height += eh + 1;
    // Moves the box to the picture's corner plus margin: ends at x = 300 and 100 with ml = 5
    // become 205 and 5.
    const int minX = std::min(x1, x2), minY = std::min(y1, y2);
    LeftStart = x1 - minX + ml;
    LeftEnd = x2 - minX + ml;
    TopStart = y1 - minY + mt;
    TopEnd = y2 - minY + mt;

    picture = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    picture.fill(Qt::white);
    // Drawn at these points as they are, not from the world points.
    FFixedPixels = true;
    // The flag makes prelude keep the ends set above. It has to be cleared right after, or later
    // drawing would no longer follow the world window.
    DrawToBitmap(&picture, true, 1);
    FFixedPixels = false;
}

} // namespace jorvane
