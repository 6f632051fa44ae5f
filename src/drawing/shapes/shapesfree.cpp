// Free polylines and polygons (optionally smoothed by cubic Bezier segments), heart and moon.
#include "drawing/shapes/shapes.h"
#include "drawing/shapes/shapesampling.h"

#include "common/program/dialogs.h"
#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

TDPoint add(TDPoint a, TDPoint b)
{
    return {a.X + b.X, a.Y + b.Y};
}
TDPoint sub(TDPoint a, TDPoint b)
{
    return {a.X - b.X, a.Y - b.Y};
}
TDPoint mul(double k, TDPoint a)
{
    return {k * a.X, k * a.Y};
}

} // namespace

// The points are taken as a closed loop, and segment b gets the controls 2b and 2b + 1. At each
// vertex the two adjoining controls lie opposite each other along the line between its neighbours,
// k times that distance away, so the curve passes without a kink. For the square (0,0), (10,0),
// (10,10), (0,10) and k = 0.2, segment 0 gets (2,-2) and (8,-2). Two points or fewer leave
// controls empty. The two lists must be different objects, as controls is cleared before points is
// read.
void BezierControlPoints(const TDynArrayTDPoint &points, TDynArrayTDPoint &controls, double k)
{
    controls.clear();
    const size_t n = points.size();
    if (n <= 2)
        return;
    controls.reserve(2 * n);
    // Indices wrap round the loop. The vertex before b is asked for as b + n - 1, so the unsigned
    // index does not drop below zero at b = 0.
    auto P = [&](size_t i) { return points[(i + n) % n]; };
    for (size_t b = 0; b < n; ++b) {
        controls.push_back(add(P(b), mul(k, sub(P(b + 1), P(b + n - 1)))));
        controls.push_back(sub(P(b + 1), mul(k, sub(P(b + 2), P(b)))));
    }
}

void BezierSegmentPoints(TDPoint p0, TDPoint p1, TDPoint p2, TDPoint p3, int count,
                         TDynArrayTDPoint &result)
{
    // The segment is rewritten as the polynomial p0 + c1·t + c2·t² + c3·t³ and evaluated by nested
    // multiplication. At t = 1 the coefficients add up to p3.
    const TDPoint c1 = mul(3, sub(p1, p0));
    const TDPoint c2 = sub(mul(3, sub(p2, p1)), c1);
    const TDPoint c3 = sub(sub(sub(p3, p0), c1), c2);
    // Both ends count as samples, so 5 points need steps of 0.25. The alternative value avoids
    // dividing by zero when count is 1, which yields p0 alone; a count of zero or less yields an
    // empty result.
    const double dt = count > 1 ? 1.0 / (count - 1) : 1;
    result.clear();
    result.reserve(std::max(count, 0));
    double t = 0;
    for (int i = 0; i < count; ++i) {
        result.push_back({((c3.X * t + c2.X) * t + c1.X) * t + p0.X,
                          ((c3.Y * t + c2.Y) * t + c1.Y) * t + p0.Y});
        t += dt;
    }
}

// Draws the segments first to last, both included. Two vertices or fewer are copied unchanged and
// their controls ignored. An index fault shows a message and leaves result as it was, whereas last
// < first with valid bounds gives an empty result. Every segment brings both its ends, so an inner
// vertex appears twice in a row. The result must not be the same object as vertices or controls,
// since it is cleared before they are read.
void BezierD3(const TDynArrayTDPoint &vertices, const TDynArrayTDPoint &controls, int first,
              TDynArrayTDPoint &result, int last)
{
    const int n = int(vertices.size());
    if (n <= 2) {
        result = vertices;
        return;
    }
    // A segment b needs controls 2b and 2b + 1: a list too short is an index fault as well.
    if (first < 0 || last > n - 1 || (last >= first && 2 * last + 1 >= int(controls.size()))) {
        ShowMessageReset(QStringLiteral("BezierD3: les indices dépassent les dimensions du tableau!"));
        return;
    }
    result.clear();
    TDynArrayTDPoint segment;
    for (int b = first; b <= last; ++b) {
        const TDPoint v = vertices[b], before = vertices[b == 0 ? n - 1 : b - 1];
        const double e = std::hypot(v.X - before.X, v.Y - before.Y);
        // Up to a distance of 20 there is about one sample per unit, beyond that one per two
        // units: 15 gives 15 samples, 100 gives 50.
        const double want = RoundHalfEven(e > 20 ? e / 2 : e);
        // The limits hold the count between 2 and 2000, which also catches an infinite distance.
        // NaN would pass through the clamp and has no defined conversion to int, so it is replaced
        // by 2 first.
        const int count = int(std::clamp(std::isnan(want) ? 2.0 : want, 2.0, 2000.0));
        BezierSegmentPoints(v, controls[2 * b], controls[2 * b + 1], vertices[b + 1 < n ? b + 1 : 0],
                            count, segment);
        result.insert(result.end(), segment.begin(), segment.end());
    }
}

namespace {

// The frame's signed extents as the free shapes and the heart scale by them.
struct FreeFrame {
    TShapeFrame f;
    double Wf, Hf;
};

FreeFrame freeFrame(const TDRect &box)
{
    FreeFrame r{NormaliseShapeBox(box), 0, 0};
    // The size comes from the corners and the direction from sx, so that x1 + u·Wf places a
    // fraction u of the width in a flipped box as well.
    r.Wf = std::fabs(r.f.x2 - r.f.x1) * r.f.sx;
    r.Hf = std::fabs(r.f.y2 - r.f.y1) * r.f.sy;
    return r;
}

TDynArrayTDPoint turned(const TDynArrayTDPoint &pts, const TShapeTurn &turn)
{
    TDynArrayTDPoint out;
    out.reserve(pts.size());
    for (const TDPoint &p : pts)
        out.push_back(turn(p));
    return out;
}

// The vertices in paramArray are fractions of the box; they are scaled into the frame, turned, and
// returned as pixel handles in paramArrayPoints. When smoothing applies, the controls are rebuilt
// from paramSupArray, completed where missing, used for the curve and stored back with their own
// handles. The handles are updated with and without a canvas, but the outlines are written only
// without one. An empty paramArray leaves every output untouched.
void shapeFree(bool polygon, QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint centre,
               TDynArrayTDPoint &paramArray, TDynArrayTPoint &paramArrayPoints,
               TDynArrayTDPoint &paramSupArray, TDynArrayTPoint &paramSupArrayPoints,
               bool finished, bool smooth)
{
    if (paramArray.empty())
        return;
    const FreeFrame ff = freeFrame(box);
    const TShapeTurn turn(centre, angle);
    const int n = int(paramArray.size());
    TDynArrayTDPoint inUse;
    inUse.reserve(n + 1);
    for (const TDPoint &uv : paramArray)
        inUse.push_back({ff.f.x1 + uv.X * ff.Wf, ff.f.y1 + uv.Y * ff.Hf});
    // A finished polyline also gets the closing vertex, although it is drawn open; the last
    // drawing branch removes it again. The handles below cover just the first n entries, so the
    // copy gets none.
    if (finished && (!polygon || n > 2))
        inUse.push_back(inUse[0]);
    paramArrayPoints.resize(n);
    for (int i = 0; i < n; ++i)
        paramArrayPoints[i] = DPointToPoint(turn(inUse[i]));

    const bool smoothed = smooth && finished && (!polygon || n > 2);
    TDynArrayTDPoint curve;
    if (smoothed) {
        const int used = int(inUse.size());
        // Control i belongs to vertex (i + 1) / 2: 0 to the first, 1 and 2 to the second, 3 and 4
        // to the third. The last control of the closing segment belongs to the first vertex again,
        // hence the wrap to inUse[0].
        auto owner = [&](size_t i) {
            const int m = int((i + 1) / 2);
            return m >= used ? inUse[0] : inUse[m];
        };
        TDynArrayTDPoint controls;
        for (size_t i = 0; i < paramSupArray.size(); ++i)
            controls.push_back(add(owner(i), {2 * paramSupArray[i].X * ff.Wf, 2 * paramSupArray[i].Y * ff.Hf}));
        if (int(controls.size()) < 2 * n) {
            // Controls already stored are kept, and defaults are made from the first vertex
            // without a full pair onwards. With n = 4 and nothing stored, the five entries of the
            // closed list give ten controls, of which the curve uses eight. A remainder of two
            // vertices or fewer gives none, which the next step makes up for.
            const int from = int(paramSupArray.size() / 2);
            TDynArrayTDPoint extra;
            if (from < used)
                BezierControlPoints(TDynArrayTDPoint(inUse.begin() + from, inUse.end()), extra, 0.2);
            controls.insert(controls.end(), extra.begin(), extra.end());
            // Still short: the defaults of the whole closed vertex list fill the rest.
            if (int(controls.size()) < 2 * n) {
                BezierControlPoints(inUse, extra, 0.2);
                for (size_t i = controls.size(); i < extra.size(); ++i)
                    controls.push_back(extra[i]);
            }
        }
        // The closing copy is left out because BezierD3 wraps from the last vertex to the first by
        // itself. A polygon asks for n - 1 as its last segment and so includes the closing one; a
        // polyline stops at n - 2 and stays open.
        const TDynArrayTDPoint vertices(inUse.begin(), inUse.begin() + n);
        if (polygon || n > 2)
            BezierD3(vertices, controls, 0, curve, polygon ? n - 1 : n - 2);
        else
            curve = vertices;
        curve = turned(curve, turn);
        // The sampled end agrees with the start only up to rounding, so the first point is
        // appended to close the contour exactly.
        if (polygon && !curve.empty())
            curve.push_back(curve[0]);
        // A box without width or height would make the stored fractions infinite or NaN; a divisor
        // of 1 prevents that.
        const double wf = ff.Wf == 0 ? 1 : ff.Wf, hf = ff.Hf == 0 ? 1 : ff.Hf;
        paramSupArray.resize(controls.size());
        paramSupArrayPoints.resize(controls.size());
        for (size_t i = 0; i < controls.size(); ++i) {
            const TDPoint v = owner(i), off = sub(controls[i], v);
            paramSupArray[i] = {off.X / wf * 0.5, off.Y / hf * 0.5};
            paramSupArrayPoints[i] =
                DPointToPoint(turn(v.X + paramSupArray[i].X * ff.Wf, v.Y + paramSupArray[i].Y * ff.Hf));
        }
    }
    const TDynArrayTDPoint turnedInUse = turned(inUse, turn);
    if (!canvas) {
        outline = smoothed ? curve : turnedInUse;
        intOutline = RoundedPoints(outline);
        return;
    }
    if (polygon) {
        if (smoothed)
            DrawShapeOutline(bitmap, *canvas, curve, true);
        else if (finished && n > 2)
            DrawShapeOutline(bitmap, *canvas, turnedInUse, false);
        else
            StrokeShapePolyline(bitmap, *canvas, turnedInUse, false);
        return;
    }
    if (smoothed) {
        StrokeShapePolyline(bitmap, *canvas, curve, true);
    } else if (!finished) {
        StrokeShapePolyline(bitmap, *canvas, turnedInUse, false);
    } else {
        // This branch is reached only by a finished polyline, whose list ends with the copy of its
        // first vertex. Dropping that entry leaves the open line.
        const TDynArrayTDPoint open(turnedInUse.begin(), turnedInUse.end() - 1);
        if (ShapeSmoothPath(bitmap, canvas))
            GPFillPolygonTextured(*canvas, open, false);
        else
            StrokeShapePolyline(nullptr, *canvas, open, false);
    }
}

} // namespace

void ShapeFreePolyLine(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                       TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint centre,
                       TDynArrayTDPoint &paramArray, TDynArrayTPoint &paramArrayPoints,
                       TDynArrayTDPoint &paramSupArray, TDynArrayTPoint &paramSupArrayPoints,
                       bool finished, bool smooth)
{
    shapeFree(false, bitmap, canvas, box, angle, intOutline, outline, centre, paramArray,
              paramArrayPoints, paramSupArray, paramSupArrayPoints, finished, smooth);
}

void ShapeFreePolygon(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                      TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint centre,
                      TDynArrayTDPoint &paramArray, TDynArrayTPoint &paramArrayPoints,
                      TDynArrayTDPoint &paramSupArray, TDynArrayTPoint &paramSupArrayPoints,
                      bool finished, bool smooth)
{
    shapeFree(true, bitmap, canvas, box, angle, intOutline, outline, centre, paramArray,
              paramArrayPoints, paramSupArray, paramSupArrayPoints, finished, smooth);
}

void ShapeHeart(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre)
{
    const FreeFrame ff = freeFrame(box);
    const TShapeFrame &f = ff.f;
    const double sx = f.sx, sy = f.sy, xc = (f.x1 + f.x2) / 2;
    TDPoint H[8];
    H[1] = {f.x1, f.y1 + 0.3 * ff.Hf};
    H[7] = {xc, f.y2};
    // H[0] and H[6] lie 70 percent of the way from the side points to the tip H[7], so those
    // points have to be set before them.
    H[0] = add(H[1], mul(0.7, sub(H[7], H[1])));
    H[2] = {f.x1 + 0.25 * ff.Wf, f.y1};
    H[3] = {xc, f.y1 + 0.17 * ff.Hf};
    H[4] = {f.x1 + 0.75 * ff.Wf, f.y1};
    H[5] = {f.x2, f.y1 + 0.3 * ff.Hf};
    H[6] = add(H[5], mul(0.7, sub(H[7], H[5])));
    const TDynArrayTDPoint vertices(H, H + 8);
    TDynArrayTDPoint C;
    BezierControlPoints(vertices, C, 0.2);
    const double xmin = std::min(f.x1, f.x2), xmax = std::max(f.x1, f.x2);
    const double ymin = std::min(f.y1, f.y2), ymax = std::max(f.y1, f.y2);
    // Default controls can overshoot the box and are pulled back into it. The four excluded ones
    // are recomputed below from their unclamped distances. The limits are sorted first because
    // std::clamp needs its lower bound not to exceed the upper one, also in a flipped box.
    for (int i = 0; i < 16; ++i)
        if (i != 3 && i != 4 && i != 7 && i != 8)
            C[i] = {std::clamp(C[i].X, xmin, xmax), std::clamp(C[i].Y, ymin, ymax)};
    auto dist = [&](int i, int v) { return std::hypot(C[i].X - H[v].X, C[i].Y - H[v].Y); };
    // The lengths are measured before any of these controls is overwritten, since dist reads the
    // current C.
    const double d3 = dist(3, 2), d4 = dist(4, 2), d5 = dist(5, 3), d6 = dist(6, 3), d7 = dist(7, 4),
                 d8 = dist(8, 4);
    const double c13 = std::cos(1.3), s13 = std::sin(1.3);
    // Controls 3 and 4 share the height of H[2], and 7 and 8 that of H[4], which makes the curve
    // level at the top of both lobes. At the dip H[3] both controls point towards the y1 side, 1.3
    // radians from the horizontal, so the lobes meet there in a notch instead of a smooth bend.
    C[3] = {H[2].X - 1.5 * d3 * sx, H[2].Y};
    C[4] = {H[2].X + 1.25 * d4 * sx, H[2].Y};
    C[5] = {H[3].X - c13 * 0.5 * d5 * sx, H[3].Y - s13 * 0.5 * d5 * sy};
    C[6] = {H[3].X + c13 * 0.5 * d6 * sx, H[3].Y - s13 * 0.5 * d6 * sy};
    C[7] = {H[4].X - 1.25 * d7 * sx, f.y1};
    C[8] = {H[4].X + 1.5 * d8 * sx, H[4].Y};
    TDynArrayTDPoint pts;
    // Only the six segments from H[0] over the lobes to H[6] are curves. The tip and the repeated
    // first point are then appended, so the two lower sides are straight lines.
    BezierD3(TDynArrayTDPoint(H, H + 7), C, 0, pts, 5);
    pts.push_back(H[7]);
    pts.push_back(pts[0]);
    pts = turned(pts, TShapeTurn(centre, angle));
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, true);
    else
        outline = pts;
}

void ShapeMoon(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    const FreeFrame ff = freeFrame(box);
    const TShapeFrame &f = ff.f;
    const TShapeTurn turn(centre, angle);
    const double k = ClampUnit(param); // the object keeps its own Param
    constexpr double Pi = std::numbers::pi;
    const double beta = 0.3141592653589793;
    // The arcs run between -108 and -252 degrees by way of -180, the side facing x1. Both angles
    // have the same cosine, so the two tips of the moon lie on the same vertical.
    const double a1 = -Pi / 2 - beta, a2 = -3 * Pi / 2 + beta;
    const double c1 = std::cos(a1), s1 = std::sin(a1), s2 = std::sin(a2);
    // These values make the outer arc touch x1 and put its tips at (x2, y2) and (x2, y1). As s1 -
    // s2 is negative, b has the opposite sign to the height.
    const double a = (f.x2 - f.x1) / (c1 + 1), b = (f.y2 - f.y1) / (s1 - s2);
    // The inner ellipse shares the tips but reaches only k·Wf from x2, where the handle sits. For
    // a width of 100 and k = 0.4, a is about 144.7 and ai about 57.9, and the inner arc reaches 40
    // from x2. With k = 0 it is a straight line between the tips; with k = 1 it falls on the outer
    // arc.
    const double ai = k * ff.Wf / (c1 + 1);
    const TEllipseSpec outer{f.x2 - c1 * a, f.y2 - s1 * b, a, b};
    const TEllipseSpec inner{f.x2 - c1 * ai, f.y2 - s1 * b, ai, b};
    paramPoint = turn.Pixel(f.x2 - k * ff.Wf, (f.y1 + f.y2) / 2);
    TDynArrayTDPoint pts;
    // Both arcs sampled like an ellipse of their semi-axes, at most 2000 times each.
    const int no = EllipseSampleCount(a, b), ni = EllipseSampleCount(ai, b);
    // The inner arc runs back from a2 to a1, so the two form one loop. Each omits its end angle,
    // because the tip there is the first sample of the other arc or the closing point.
    SampleEllipseArc(pts, outer, a1, (a2 - a1) / no, no, false, turn);
    SampleEllipseArc(pts, inner, a2, (a1 - a2) / ni, ni, false, turn);
    if (!pts.empty())
        pts.push_back(pts[0]);
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
    else
        outline = pts;
}

} // namespace jorvane
