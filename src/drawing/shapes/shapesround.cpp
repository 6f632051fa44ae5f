// Triangles, ellipses, rings, arcs and pies.
#include "drawing/shapes/shapes.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapesampling.h"

#include "common/maths/planegeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// Rect and Base describe the same three corners in opposite order, so they differ only in where
// the outline starts and which way it runs. Horizontal puts the fixed side at x1 and lets the apex
// slide along the x2 side.
enum class TriangleForm { Rect, Base, Horizontal };

// Clamps param to the unit range and writes it back to the caller, so a dragged handle can't push
// the free corner off its side. The outline is stored whether or not a canvas is given, and the
// canvas only decides whether the shape is also drawn. In ShapeEllipse and ShapeAnneau the outline
// is left untouched when drawing.
void shapeTriangle(TriangleForm form, QImage *bitmap, TImageCanvas *canvas, const TDRect &box,
                   double angle, TDynArrayTDPoint &outline, TDPoint centre, double &param,
                   TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    param = ClampUnit(param);
    const double p = param;
    // The offset takes the sign of the frame's direction, so a mirrored box keeps its handle on
    // the same relative side of the apex.
    double D = ShapeHandleOffset;
    TDynArrayTDPoint pts;
    switch (form) {
    case TriangleForm::Rect:
        if (f.H < 0)
            D = -D;
        pts = {turn(f.x1 + p * f.W, f.y1), turn(f.x2, f.y2), turn(f.x1, f.y2)};
        paramPoint = turn.Pixel(f.x1 + p * f.W, f.y1 - D);
        break;
    case TriangleForm::Base:
        if (f.H < 0)
            D = -D;
        pts = {turn(f.x1, f.y2), turn(f.x2, f.y2), turn(f.x1 + p * f.W, f.y1)};
        paramPoint = turn.Pixel(f.x1 + p * f.W, f.y1 - D);
        break;
    case TriangleForm::Horizontal:
        if (f.W < 0)
            D = -D;
        pts = {turn(f.x1, f.y1), turn(f.x1, f.y2), turn(f.x2, f.y1 + p * f.H)};
        paramPoint = turn.Pixel(f.x2 - D, f.y1 + p * f.H);
        break;
    }
    // Repeating the first corner closes the contour for users that treat it as a polyline.
    pts.push_back(pts[0]);
    outline = pts;
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
}

} // namespace

void ShapeRectTriangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                       TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    shapeTriangle(TriangleForm::Rect, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeTriangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    shapeTriangle(TriangleForm::Base, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeTriangleH(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    shapeTriangle(TriangleForm::Horizontal, bitmap, canvas, box, angle, outline, centre, param,
                  paramPoint);
}

void ShapeEllipse(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const TEllipseSpec e = FrameEllipse(f);
    TDynArrayTDPoint pts;
    SampleEllipse(pts, e, 0, EllipseSampleCount(e.A, e.B), false, turn);
    if (!pts.empty())
        pts.push_back(pts[0]);
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, true);
    else
        outline = pts;
}

void ShapeAnneau(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double D = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double k = ClampUnit(1 - param);
    const TEllipseSpec e = FrameEllipse(f);
    TEllipseSpec hole = e;
    hole.A = k * e.A;
    hole.B = k * e.B;
    TDynArrayTDPoint outer, inner;
    SampleEllipse(outer, e, 0, EllipseSampleCount(e.A, e.B), true, turn);
    // At full thickness the hole shrinks to nothing, so inner stays empty and the code below must
    // cope with that.
    if (hole.A > 0 && hole.B > 0)
        SampleEllipse(inner, hole, 0, EllipseSampleCount(hole.A, hole.B), true, turn);
    // The handle's x follows the hole's extent at Cx - hole.A, while its y stays just beyond the
    // y1 side of the box.
    paramPoint = turn.Pixel(e.Cx - hole.A, f.y1 - D);
    const bool cut = k < 1;
    const TDynArrayTDPoint all = CombinedContours(outer, inner, cut);
    if (!canvas) {
        outline = all;
        return;
    }
    TDynArrayTDPoint seam;
    const size_t n = outer.size(), m = inner.size();
    // The seam is a closed four-sided path through the samples next to the first and last ones of
    // both contours. At least four samples are needed, since with three the indices 1 and n - 2
    // would name the same point.
    if (n >= 4 && m >= 4)
        seam = {outer[1], outer[n - 2], inner[m - 2], inner[1], outer[1]};
    DrawTwoContours(bitmap, canvas, outer, inner, cut, all, true, seam.empty() ? nullptr : &seam);
}

// Brings an angle within one turn but keeps its sign: 5pi becomes pi and -5pi becomes -pi. Whole
// turns beyond the first end on 2pi or -2pi rather than 0, and values already within one turn are
// returned as they are. Callers that need a non-negative angle must add a turn themselves.
double ReduceStartAngle(double s)
{
    constexpr double TwoPi = 2 * Pi;
    if (s > TwoPi) {
        s = std::fmod(s, TwoPi);
        if (s <= 0)
            s += TwoPi;
    } else if (s < -TwoPi) {
        s = std::fmod(s, TwoPi);
        if (s >= 0)
            s -= TwoPi;
    }
    return s;
}

namespace {

struct ArcExtents {
    double cmax, cmin, smax, smin;
};

// The extreme cosines and sines met by the angles from s to e (e >= s).
ArcExtents unitArcExtents(double s, double e)
{
    // The two end angles give the starting extremes. Each axis direction crossed in between then
    // replaces one of them with 1 or -1. From pi/4 to 3pi/4 both end sines are about 0.707, but
    // passing pi/2 raises smax to 1.
    ArcExtents x{std::max(std::cos(s), std::cos(e)), std::min(std::cos(s), std::cos(e)),
                 std::max(std::sin(s), std::sin(e)), std::min(std::sin(s), std::sin(e))};
    auto passes = [&](double X) { return s <= X && e >= X; };
    // Serves the directions beyond 2pi. The start has been through ReduceStartAngle, so it is at
    // most 2pi and already lies below each of these X values; only the end needs comparing with X.
    auto passesOnce = [&](double X) { return s <= 2 * Pi && e >= X; };
    if (passes(Pi / 2))
        x.smax = 1;
    if (passes(Pi))
        x.cmin = -1;
    if (passes(3 * Pi / 2))
        x.smin = -1;
    if (passes(2 * Pi))
        x.cmax = 1;
    if (passesOnce(5 * Pi / 2))
        x.smax = 1;
    if (passesOnce(3 * Pi))
        x.cmin = -1;
    if (passesOnce(7 * Pi / 2))
        x.smin = -1;
    if (passes(0))
        x.cmax = 1;
    if (passes(-Pi / 2))
        x.smin = -1;
    if (passes(-Pi))
        x.cmin = -1;
    if (passes(-3 * Pi / 2))
        x.smax = 1;
    return x;
}

// One axis of the pie's fit: the extent must hold the centre.
void fitPieAxis(double lo, double hi, double from, double to, double &c, double &r, bool vertical)
{
    // Extents of one sign mean the arc lies wholly on one side of the centre, so the centre goes
    // on the box edge and the farther extent fills the box. With lo = 0.5, hi = 1 and a horizontal
    // box from 0 to 100, c = 0 and r = 100. Vertically the edges swap, because sines grow upwards
    // and y grows downwards.
    if (SignOf(lo) == SignOf(hi)) {
        if (lo >= 0) {
            c = vertical ? to : from;
            r = (to - from) / hi;
        } else {
            c = vertical ? from : to;
            r = (to - from) / -lo;
        }
        return;
    }
    // The arc spans both sides of the centre, so the whole extent fills the box. With lo = -0.5,
    // hi = 1 and a box from 0 to 150, r = 100 and c is 50 horizontally or 100 vertically.
    r = (to - from) / (hi - lo);
    c = vertical ? to + lo * r : from - lo * r;
}

// param is the start angle and paramSup the signed sweep. With fitToBox the centre and radii are
// computed from the box and handed back; without it arcCenter and arcRadii are inputs and must
// already hold the arc's geometry.
void shapeArcOrPie(bool pie, QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint &arcCenter,
                   TDPoint &arcRadii, TDPoint centre, double &param, TPoint &paramPoint,
                   double &paramSup, TPoint &paramSupPoint, bool fitToBox)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double s = ReduceStartAngle(param);
    const double sweep = paramSup;
    double rx, ry, cx, cy;
    if (fitToBox) {
        const ArcExtents x = unitArcExtents(s, s + sweep);
        if (pie) {
            fitPieAxis(x.cmin, x.cmax, f.x1, f.x2, cx, rx, false);
            fitPieAxis(x.smin, x.smax, f.y1, f.y2, cy, ry, true);
        } else {
            // A bare arc needn't contain its centre, so its own extents fill the box and the
            // centre may fall outside. A zero extent makes these divisions non-finite, which the
            // check further down turns into an empty arc.
            rx = (f.x2 - f.x1) / (x.cmax - x.cmin);
            ry = (f.y2 - f.y1) / (x.smax - x.smin);
            cx = f.x1 - x.cmin * rx;
            cy = f.y2 + x.smin * ry;
        }
    } else {
        rx = arcRadii.X;
        ry = arcRadii.Y;
        // arcCenter is stored already turned, so it is turned back here; the samples and the
        // centre are all turned again later.
        const TDPoint c = RotateRealPoint(arcCenter, centre, -angle);
        cx = c.X;
        cy = c.Y;
    }
    // A zero sweep (or a fit that divides by zero) has no arc.
    if (sweep == 0 || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(cx) ||
        !std::isfinite(cy)) {
        if (!canvas) {
            outline.clear();
            intOutline.clear();
        }
        return;
    }
    // The fitted values are stored only after the finite check, so a failed fit leaves the
    // caller's centre and radii as they were.
    if (fitToBox) {
        arcRadii = {rx, ry};
        arcCenter = turn(cx, cy);
    }
    // The negative vertical semi-axis makes positive angles run upwards on a canvas whose y grows
    // downwards, matching the sines used in the fit.
    const TEllipseSpec e{cx, cy, rx, -ry};
    // The radii are scaled by the share of a full turn, so a quarter sweep is sampled as an
    // ellipse of a quarter the size would be.
    const double scale = std::fabs(sweep) / (2 * Pi);
    const int n = EllipseSampleCount(rx * scale, ry * scale);
    TDynArrayTDPoint samples;
    SampleEllipseArc(samples, e, s, sweep / n, n, true, turn);
    paramPoint = DPointToPoint(samples.front());
    paramSupPoint = DPointToPoint(samples.back());
    const TDPoint c = turn(cx, cy);
    if (!pie) {
        if (!canvas) {
            outline = samples;
            intOutline = RoundedPoints(samples);
            return;
        }
        // In inverting mode the path also starts and ends at the centre, which shows both radii
        // along with the arc.
        if (canvas->Pen.Mode == pmNot) {
            samples.insert(samples.begin(), c);
            samples.push_back(c);
        }
        StrokeShapePolyline(bitmap, *canvas, samples, true);
        return;
    }
    // This closed polygon starts on the arc, while the real-valued outline below starts and ends
    // at the centre. The two describe the same contour, but their indices do not correspond.
    TDynArrayTDPoint polygon = samples;
    polygon.push_back(c);
    polygon.push_back(samples.front());
    if (!canvas) {
        outline.clear();
        outline.push_back(c);
        outline.insert(outline.end(), samples.begin(), samples.end());
        outline.push_back(c);
        intOutline = RoundedPoints(polygon);
        return;
    }
    DrawShapeOutline(bitmap, *canvas, polygon, false);
}

} // namespace

void ShapeArc(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
              TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint &arcCenter,
              TDPoint &arcRadii, TDPoint centre, double &param, TPoint &paramPoint,
              double &paramSup, TPoint &paramSupPoint, bool fitToBox)
{
    shapeArcOrPie(false, bitmap, canvas, box, angle, intOutline, outline, arcCenter, arcRadii,
                  centre, param, paramPoint, paramSup, paramSupPoint, fitToBox);
}

void ShapeCamembert(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint &arcCenter,
                    TDPoint &arcRadii, TDPoint centre, double &param, TPoint &paramPoint,
                    double &paramSup, TPoint &paramSupPoint, bool fitToBox)
{
    shapeArcOrPie(true, bitmap, canvas, box, angle, intOutline, outline, arcCenter, arcRadii,
                  centre, param, paramPoint, paramSup, paramSupPoint, fitToBox);
}

} // namespace jorvane
