/*
 * Turns pixel boxes into rotated outlines, draws them, and samples ellipses into point lists. A
 * box becomes an inclusive frame, whose corners are then turned in real coordinates; rounding
 * waits for the plain drawing path, except in routines that return integer corners. One shared
 * test picks the smooth or the plain path. Sampling steps an ellipse by angle, thins the points,
 * then turns and appends them.
 */
#include "drawing/shapes/shapeframe.h"
#include "drawing/shapes/shapesampling.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

// The exclusive edge loses one pixel, whichever side it is on: Left 10, Right 20 give x1 = 10, x2
// = 19, W = 9; Left 20, Right 10 give x1 = 19, x2 = 10, W = -9, sx = -1. Both cover the same
// pixels.
TShapeFrame NormaliseShapeBox(const TDRect &box)
{
    TShapeFrame f;
    if (box.Left > box.Right) {
        f.x1 = box.Left - 1;
        f.x2 = box.Right;
        f.sx = -1;
    } else {
        f.x1 = box.Left;
        f.x2 = box.Right - 1;
    }
    if (box.Top > box.Bottom) {
        f.y1 = box.Top - 1;
        f.y2 = box.Bottom;
        f.sy = -1;
    } else {
        f.y1 = box.Top;
        f.y2 = box.Bottom - 1;
    }
    f.W = f.x2 - f.x1;
    f.H = f.y2 - f.y1;
    return f;
}

TShapeTurn::TShapeTurn(TDPoint centre, double angle)
    : C(centre), Cos(std::cos(angle)), Sin(std::sin(angle))
{
}

TPoint TShapeTurn::Pixel(double x, double y) const
{
    return DPointToPoint((*this)(x, y));
}

TPoint RotatePointToPixel(TDPoint p, TDPoint c, double angle)
{
    return DPointToPoint(RotateRealPoint(p, c, angle));
}

TPoint RotatePointToPixelCS(TDPoint p, TDPoint c, double sinA, double cosA)
{
    return DPointToPoint(RotateRealPointCS(p, c, sinA, cosA));
}

TDPoint RotateRealPoint(TDPoint p, TDPoint c, double angle)
{
    // The turn by -angle in the usual convention, which is the screen turn by angle.
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    const double dx = p.X - c.X, dy = p.Y - c.Y;
    return {c.X + ca * dx - sa * dy, c.Y + sa * dx + ca * dy};
}

// The same turn as RotateRealPoint, since sin(-a) = -sin(a). The sine comes first in the
// parameters, and both must belong to one angle, or distances from c change.
TDPoint RotateRealPointCS(TDPoint p, TDPoint c, double sinA, double cosA)
{
    const double dx = p.X - c.X, dy = p.Y - c.Y;
    return {c.X + cosA * dx + sinA * dy, c.Y - sinA * dx + cosA * dy};
}

// With sinA = 1 and cosA = 0, v = (1, 0) gives o + (0, 1), where RotateRealPointCS takes that
// offset to c + (0, -1).
TDPoint RotateOffsetCS(TDPoint v, TDPoint o, double sinA, double cosA)
{
    return {o.X + cosA * v.X - sinA * v.Y, o.Y + sinA * v.X + cosA * v.Y};
}

namespace {

TShapeFrame normaliseRect(TRect r)
{
    return NormaliseShapeBox(RectToDRect(r));
}

void drawIntPolygon(TImageCanvas *canvas, const TDynArrayTPoint &pts)
{
    if (canvas)
        canvas->Polygon(pts.data(), int(pts.size()));
}

// (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1), turned.
TDynArrayTDPoint turnedFrame(const TShapeFrame &f, const TShapeTurn &turn)
{
    return {turn(f.x1, f.y1), turn(f.x2, f.y1), turn(f.x2, f.y2), turn(f.x1, f.y2), turn(f.x1, f.y1)};
}

} // namespace

void RotatedRectPolygon(TImageCanvas *canvas, TRect r, TDynArrayTPoint &pts, double angle, TDPoint c)
{
    const TShapeFrame f = normaliseRect(r);
    const TShapeTurn turn(c, angle);
    pts = {turn.Pixel(f.x1, f.y1), turn.Pixel(f.x2, f.y1), turn.Pixel(f.x2, f.y2),
           turn.Pixel(f.x1, f.y2)};
    pts.push_back(pts[0]);
    drawIntPolygon(canvas, pts);
}

void RotatedRectCorners(TImageCanvas *canvas, TRect r, TDynArrayTPoint &pts, double angle, TDPoint c)
{
    const TShapeFrame f = normaliseRect(r);
    const TShapeTurn turn(c, angle);
    // Rounding the fourth corner on its own could put it a pixel off. From p0 = (0, 0), p1 = (7,
    // -7) and p3 = (3, 3) it becomes (10, -4), so opposite sides match.
    const TPoint p0 = turn.Pixel(f.x1, f.y1), p1 = turn.Pixel(f.x2, f.y1), p3 = turn.Pixel(f.x1, f.y2);
    // The fourth corner completes the parallelogram; the corners may lie at the ends of the
    // pixel range.
    const TPoint p2{ClampToInt32(int64_t(p1.X) + p3.X - p0.X), ClampToInt32(int64_t(p1.Y) + p3.Y - p0.Y)};
    pts = {p0, p1, p2, p3, p0};
    drawIntPolygon(canvas, pts);
}

// The count follows an estimate of the perimeter, raised by 15 percent: a = b = 10 gives about
// 72.3, so 72 samples, while a = b = 5 gives about 36.1 and is lifted to 40.
int EllipseSampleCount(double a, double b, double factor)
{
    const double L = std::sqrt(2 * (a * a + b * b)) * std::numbers::pi * 1.15 * factor;
    // The negated test also catches NaN, which gets 40, while infinity gets 2000. Only values
    // below 2000 reach the int conversion.
    if (!(L < 2000))
        return std::isnan(L) ? 40 : 2000;
    return std::max(40, int(RoundHalfEven(L)));
}

// About one sample per pixel of arc length, whatever the sign of dTheta: a quarter turn at R = 100
// gives 157.
int ArcSampleCount(double dTheta, double R)
{
    const double L = std::fabs(dTheta) * R;
    if (!(L < 2000))
        return std::isnan(L) ? 40 : 2000;
    return std::max(40, int(RoundHalfEven(L)));
}

TSampleFilter::TSampleFilter(int count, double start)
    : m_threshold(count < 80 ? 1 : 2), m_lastX(start), m_lastY(start)
{
}

// Small steps add up because the comparison is with the last kept sample: at threshold 1 and
// constant y, x = 0 is kept, 0.6 dropped, 1.2 kept. A step of exactly the threshold is dropped.
bool TSampleFilter::Keep(double x, double y)
{
    if (std::fabs(x - m_lastX) > m_threshold || std::fabs(y - m_lastY) > m_threshold) {
        m_lastX = x;
        m_lastY = y;
        return true;
    }
    return false;
}

bool ShapeSmoothPath(const QImage *bitmap, const TImageCanvas *canvas)
{
    return bitmap && canvas && options().AntiAliasingOn;
}

TDynArrayTPoint RoundedPoints(const TDynArrayTDPoint &points)
{
    return DPointsToPoints(points);
}

void DrawShapeOutline(QImage *bitmap, TImageCanvas &canvas, const TDynArrayTDPoint &points,
                      bool roundJoins)
{
    if (ShapeSmoothPath(bitmap, &canvas)) {
        GPFillPolygonTextured(canvas, points, roundJoins);
        return;
    }
    const TDynArrayTPoint pts = RoundedPoints(points);
    canvas.Polygon(pts.data(), int(pts.size()));
}

void StrokeShapePolyline(QImage *bitmap, TImageCanvas &canvas, const TDynArrayTDPoint &points,
                         bool roundJoins)
{
    if (ShapeSmoothPath(bitmap, &canvas)) {
        GPDrawPolyline(canvas, points, roundJoins);
        return;
    }
    const TDynArrayTPoint pts = RoundedPoints(points);
    canvas.Polyline(pts.data(), int(pts.size()));
}

// The repeated first outer point leads back from the inner contour. When both contours are closed,
// the seam runs out and back along one line and encloses no area; two five-point frames give 11
// points. The empty test guards front().
TDynArrayTDPoint CombinedContours(const TDynArrayTDPoint &outer, const TDynArrayTDPoint &inner,
                                  bool hole)
{
    TDynArrayTDPoint all = outer;
    if (hole && !outer.empty()) {
        all.insert(all.end(), inner.begin(), inner.end());
        all.push_back(outer.front());
    }
    return all;
}

void DrawTwoContours(QImage *bitmap, TImageCanvas *canvas, const TDynArrayTDPoint &outer,
                     const TDynArrayTDPoint &inner, bool strokeInner,
                     const TDynArrayTDPoint &combined, bool roundJoins,
                     const TDynArrayTDPoint *seamPatch)
{
    const TGPenStyle dash = gpSettings().GPDashStyle;
    if (canvas) {
        TCanvasStateSaver saved(*canvas);
        // The strokes need the caller's pen, so they come before the pen is cleared for the fill.
        StrokeShapePolyline(bitmap, *canvas, outer, roundJoins);
        if (strokeInner)
            StrokeShapePolyline(bitmap, *canvas, inner, roundJoins);
        canvas->Pen.Style = psClear;
        canvas->Pen.Mode = pmCopy;
        canvas->Pen.Width = 1;
        if (ShapeSmoothPath(bitmap, canvas)) {
            SetGPDashStyle(gpsClear);
            GPFillPolygonTextured(*canvas, combined, roundJoins);
        } else {
            TDynArrayTPoint pts = RoundedPoints(combined);
            canvas->Polygon(pts.data(), int(pts.size()));
            if (seamPatch) {
                pts = RoundedPoints(*seamPatch);
                canvas->Polygon(pts.data(), int(pts.size()));
            }
        }
    }
    // The dash style is read from gpSettings(), not from the canvas, so it is put back separately
    // from the saved canvas state.
    SetGPDashStyle(dash);
}

// With a canvas the caller's outline is left untouched; it is filled only when there is nothing to
// draw on.
void ShapeRectangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre)
{
    const TDynArrayTDPoint pts = turnedFrame(NormaliseShapeBox(box), TShapeTurn(centre, angle));
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
    else
        outline = pts;
}

void RotatedRectOutline(QImage *, TImageCanvas *canvas, const TDRect &box, double angle,
                        TDynArrayTDPoint &outline, TDPoint centre)
{
    const TDynArrayTDPoint pts = turnedFrame(NormaliseShapeBox(box), TShapeTurn(centre, angle));
    if (canvas)
        DrawShapeOutline(nullptr, *canvas, pts, false);
    else
        outline = pts;
}

void ShapeBitMap(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre)
{
    TDynArrayTDPoint pts = turnedFrame(NormaliseShapeBox(box), TShapeTurn(centre, angle));
    // Index 2 lies opposite index 0, so it is the sum of its two neighbours minus that corner. The
    // closing point at index 4 still equals the first.
    pts[2] = {pts[1].X + pts[3].X - pts[0].X, pts[1].Y + pts[3].Y - pts[0].Y};
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
    else
        outline = pts;
}

void DrawRotatedRectOutline(QImage *bitmap, const TDRect &box, TDynArrayTDPoint &outline,
                            double angle, TDPoint centre, double spacing)
{
    const TDynArrayTDPoint pts = turnedFrame(NormaliseShapeBox(box), TShapeTurn(centre, angle));
    if (!bitmap) {
        outline = pts;
        return;
    }
    TImageCanvas canvas(bitmap);
    for (int i = 0; i < 4; ++i)
        DrawSpacedDotLine(canvas, DPointToPoint(pts[i]), DPointToPoint(pts[i + 1]), spacing, true);
}

void DrawHatchedRotatedFrame(TImageCanvas *canvas, const TDRect &box, TDynArrayTDPoint &outline,
                             double angle, TDPoint centre, int width)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TDRect norm = MakeDRect(f.x1, f.y1, f.x2, f.y2);
    const TShapeTurn turn(centre, angle);
    outline.clear();
    // Integer division truncates towards zero, so width 5 gives 2 outwards and 2 inwards. Both
    // rings run the same way round, so the hole between them depends on odd-even filling.
    for (const TDRect &r : {InflatedDRect(norm, width / 2, width / 2),
                            InflatedDRect(norm, (-width) / 2, (-width) / 2)}) {
        outline.push_back(turn(r.Left, r.Top));
        outline.push_back(turn(r.Right, r.Top));
        outline.push_back(turn(r.Right, r.Bottom));
        outline.push_back(turn(r.Left, r.Bottom));
        outline.push_back(turn(r.Left, r.Top));
    }
    if (canvas) {
        const TDynArrayTPoint pts = RoundedPoints(outline);
        canvas->Polygon(pts.data(), int(pts.size()));
    }
}

} // namespace jorvane

// ---- Sampling (drawing/shapes/shapesampling.h).
namespace jorvane {

TDPoint TEllipseSpec::At(double t) const
{
    return {Cx + A * std::cos(t), Cy + B * std::sin(t)};
}

// Adding 1 restores the full width of the inclusive frame: x1 = 10, x2 = 19 give centre 14.5 and
// semi-axis 5. The absolute value gives a mirrored frame the same ellipse.
TEllipseSpec FrameEllipse(const TShapeFrame &f)
{
    return {(f.x1 + f.x2) / 2, (f.y1 + f.y2) / 2, (std::fabs(f.x2 - f.x1) + 1) / 2,
            (std::fabs(f.y2 - f.y1) + 1) / 2};
}

void SampleEllipseArc(TDynArrayTDPoint &out, const TEllipseSpec &e, double t0, double dt, int count,
                      bool toEnd, const TShapeTurn &turn, double filterStart)
{
    TSampleFilter filter(count, filterStart);
    const int last = toEnd ? count : count - 1;
    for (int k = 0; k <= last; ++k) {
        const TDPoint p = e.At(t0 + k * dt);
        // Filtering happens before the turn, so the angle does not change which samples are kept.
        // With toEnd the last sample is added even if the filter drops it, so the arc reaches its
        // exact end.
        if (filter.Keep(p.X, p.Y) || (toEnd && k == last))
            out.push_back(turn(p));
    }
}

void SampleEllipse(TDynArrayTDPoint &out, const TEllipseSpec &e, double t0, int count, bool toEnd,
                   const TShapeTurn &turn)
{
    // The step divides by count, which must not be 0. With toEnd the sample at t0 + 2 pi closes
    // the curve; without it the outline stops one step short.
    SampleEllipseArc(out, e, t0, 2 * std::numbers::pi / count, count, toEnd, turn);
}

} // namespace jorvane
