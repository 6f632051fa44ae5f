// Rectangles with round corners or notches, frames, plates, quadrilaterals and regular polygons.
#include "drawing/shapes/shapes.h"

#include "drawing/objects/objecthelpers.h"

#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// The ratio P of abs(W) held to half the smaller side m; with checkM, a frame without a
// positive smaller side gives 0.
double halfSideClamp(double p, double m, double W, bool checkM)
{
    // The test is written as !(m > 0), so a NaN side ends here with 0 as well as an empty or
    // negative one. Callers that pass checkM = false keep their ratio on an empty frame.
    if (checkM && !(m > 0))
        return 0;
    // The product abs(W)·p is a length along both axes, so half the smaller side bounds it. With W
    // = 200, m = 100 and p = 0.3 the length 60 exceeds 50, and p becomes 50 / 200 = 0.25. Because
    // the comparison is strict and m is not negative, the division is reached only with a W other
    // than zero.
    if (m / 2 < std::fabs(W) * p)
        p = (m / 2) / std::fabs(W);
    if (p < 0)
        p = 0;
    return p;
}

// The quarter circles of the four corners, as start and end angles, by the signs of W and H.
struct CornerAngles {
    double from, to;
};
// Entry i belongs to corner i in the order of roundedContour: (x2, y1), (x2, y2), (x1, y2), (x1,
// y1). Angles grow clockwise on the screen, as y points down. Each entry starts on the side the
// contour arrives from and ends on the side it leaves by, so the four arcs join into one loop
// without crossing. A W or H of zero uses the table of the unflipped frame.
void cornerAngles(double W, double H, CornerAngles out[4])
{
    static const CornerAngles other[4] = {{-Pi / 2, 0}, {0, Pi / 2}, {Pi / 2, Pi}, {-Pi, -Pi / 2}};
    static const CornerAngles wNeg[4] = {{-Pi / 2, -Pi}, {Pi, Pi / 2}, {Pi / 2, 0}, {0, -Pi / 2}};
    // With both signs negative, (x2, y1) is the lower left corner on the screen, so its arc runs
    // from the bottom (Pi / 2) to the left (Pi). The loop stays clockwise here, while a single
    // negative sign reverses it, which is why wNeg and hNeg have falling angles.
    static const CornerAngles both[4] = {{Pi / 2, Pi}, {-Pi, -Pi / 2}, {-Pi / 2, 0}, {0, Pi / 2}};
    static const CornerAngles hNeg[4] = {{Pi / 2, 0}, {0, -Pi / 2}, {-Pi / 2, -Pi}, {Pi, Pi / 2}};
    const CornerAngles *t = other;
    if (W < 0 && H > 0)
        t = wNeg;
    else if (W < 0 && H < 0)
        t = both;
    else if (W > 0 && H < 0)
        t = hNeg;
    std::copy(t, t + 4, out);
}

// A quarter circle of radius R about (cx, cy): samples k = 0 … N - 1 (withEnd: … N, the last
// always kept), compared from (+32000, +32000).
void appendCornerArc(TDynArrayTDPoint &out, double cx, double cy, double R, CornerAngles a,
                     bool withEnd, const TShapeTurn &turn)
{
    const double dTheta = a.to - a.from;
    const int n = ArcSampleCount(dTheta, R);
    // The filter is created anew for each arc, so the first sample of a corner is not compared
    // with the last one of the corner before. It sees the coordinates before the turn, which keeps
    // the choice of samples independent of the angle.
    TSampleFilter filter(n, 32000);
    const int last = withEnd ? n : n - 1;
    for (int k = 0; k <= last; ++k) {
        const double t = a.from + k * dTheta / n;
        const double x = cx + R * std::cos(t), y = cy + R * std::sin(t);
        // Keep is called first on purpose: the filter also sees the last sample, and withEnd then
        // forces that sample in even if the filter rejects it.
        if (filter.Keep(x, y) || (withEnd && k == last))
            out.push_back(turn(x, y));
    }
}

// The four rounded corners, inset by `inset` in both directions, closed.
TDynArrayTDPoint roundedContour(const TShapeFrame &f, double R, double inset, bool withEnd,
                                const TShapeTurn &turn)
{
    // The centres move inwards by R + inset while the radius stays R, so an inset contour has the
    // same corner radius as the outer one. With x2 = 100, W > 0, R = 10 and inset = 5 the right
    // centres lie at x = 85 and their arcs reach x = 95. The straight sides are not computed: they
    // arise from joining the last point of one arc to the first of the next.
    const double sx = SignOf(f.W) * (R + inset), sy = SignOf(f.H) * (R + inset);
    CornerAngles a[4];
    cornerAngles(f.W, f.H, a);
    const TDPoint centres[4] = {{f.x2 - sx, f.y1 + sy}, {f.x2 - sx, f.y2 - sy},
                                {f.x1 + sx, f.y2 - sy}, {f.x1 + sx, f.y1 + sy}};
    TDynArrayTDPoint pts;
    for (int i = 0; i < 4; ++i)
        appendCornerArc(pts, centres[i].X, centres[i].Y, R, a[i], withEnd, turn);
    if (!pts.empty())
        pts.push_back(pts[0]);
    return pts;
}

TDynArrayTDPoint turnedPoints(const std::vector<TDPoint> &pts, const TShapeTurn &turn, bool close)
{
    TDynArrayTDPoint out;
    out.reserve(pts.size() + 1);
    for (const TDPoint &p : pts)
        out.push_back(turn(p));
    // Closing repeats the turned first point instead of turning it again, so both ends are
    // identical. Four corners therefore give five points, which ShapePlaque relies on when it
    // indexes up to 4.
    if (close && !out.empty())
        out.push_back(out[0]);
    return out;
}

// Outline without a canvas, drawn with mitred joins with one.
void finishPolygon(QImage *bitmap, TImageCanvas *canvas, TDynArrayTDPoint &outline,
                   const TDynArrayTDPoint &pts)
{
    // With a canvas the caller's outline is left as it was; it is filled only in the call without
    // one.
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, pts, false);
    else
        outline = pts;
}

// Both contours are closed and already turned. The flag hole says whether the inner contour is
// large enough to count as an opening, and is handed on to CombinedContours and DrawTwoContours.
struct FrameBand {
    TDynArrayTDPoint outer, inner;
    bool hole = false;
};

// The frame's and the plate's contours and handle.
FrameBand frameBand(const TShapeFrame &f, const TShapeTurn &turn, double &param, TPoint &paramPoint)
{
    // The handle sits at y1 - D, outside the frame: above it when y1 is the upper side, and below
    // it when H is negative and y1 is the lower side.
    const double D = f.H < 0 ? -ShapeHandleOffset : ShapeHandleOffset;
    // The clamped ratio is written back through param. ShapeCadre and ShapePlaque pass a local
    // copy, so their own param stays as the caller set it.
    param = halfSideClamp(param, std::min(std::fabs(f.W), std::fabs(f.H)), f.W, false);
    // Both thicknesses derive from abs(W), so the band is equally wide on all four sides; only the
    // signs differ. With W = 200, H = -100 and a ratio clamped to 0.25, tx is 50 and ty is -50.
    const double tx = SignOf(f.W) * std::fabs(f.W) * param, ty = SignOf(f.H) * std::fabs(f.W) * param;
    const double il = f.x1 + tx, it = f.y1 + ty, ir = f.x2 - tx, ib = f.y2 - ty;
    FrameBand b;
    b.outer = turnedPoints({{f.x1, f.y1}, {f.x2, f.y1}, {f.x2, f.y2}, {f.x1, f.y2}}, turn, true);
    b.inner = turnedPoints({{il, it}, {ir, it}, {ir, ib}, {il, ib}}, turn, true);
    paramPoint = turn.Pixel(f.x1 + tx, f.y1 - D);
    // At a ratio of 0.5 the opening of a frame no wider than high has shrunk to nothing, and on a
    // wide frame the clamp makes its height vanish first. The second condition therefore asks for
    // at least 2 units of height before the inner contour counts as a hole.
    b.hole = param < 0.5 && std::fabs(it - ib) >= 2;
    return b;
}

} // namespace

// The clamped ratio stays in p, so param is read but not changed. Unlike the routines built on
// finishPolygon, this one fills outline whether or not there is a canvas. A frame of 100 by 40
// with param 0.5 is held to p = 0.2 and R = 20, which turns each short side into a half circle.
void ShapeRoundRect(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double D = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double p = halfSideClamp(param, std::min(std::fabs(f.W), std::fabs(f.H)), f.W, true);
    const double R = std::fabs(f.W) * p;
    outline = roundedContour(f, R, 0, false, turn);
    paramPoint = turn.Pixel(f.x1 + SignOf(f.W) * R, f.y1 - D);
    if (canvas)
        DrawShapeOutline(bitmap, *canvas, outline, false);
}

void ShapeCross(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double D = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double p = halfSideClamp(param, std::min(std::fabs(f.W), std::fabs(f.H)), f.W, true);
    const double R = std::fabs(f.W) * p;
    // The notches are squares of side R, measured from abs(W) in both directions. For W = 90, H =
    // 60 and p = 0.2 the side is 18, leaving arms 54 wide and 24 high. At the upper limit of p the
    // notches meet along the smaller side and that arm has no thickness left.
    const double sx = SignOf(f.W) * R, sy = SignOf(f.H) * R;
    const double x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2;
    const TDynArrayTDPoint pts = turnedPoints(
        {{x1, y1 + sy}, {x1 + sx, y1 + sy}, {x1 + sx, y1}, {x2 - sx, y1}, {x2 - sx, y1 + sy},
         {x2, y1 + sy}, {x2, y2 - sy}, {x2 - sx, y2 - sy}, {x2 - sx, y2}, {x1 + sx, y2},
         {x1 + sx, y2 - sy}, {x1, y2 - sy}},
        turn, true);
    paramPoint = turn.Pixel(x1 + sx, y1 - D);
    finishPolygon(bitmap, canvas, outline, pts);
}

void ShapeRoundCadre(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                     TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                     double &paramSup, TPoint &paramSupPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double D = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double aw = std::fabs(f.W), ah = std::fabs(f.H);
    const double m = std::min(aw, ah);
    // The band thickness t is settled first, because the corner radius may use only what remains
    // inside the band. With sides 200 and 100 and paramSup 0.1, t is 20 and mi is 60; a param of
    // 0.3 would give a radius of 60, so p drops to 30 / 200 = 0.15. The inner arcs, whose centres
    // lie R + t from the sides, then just meet at mid-height instead of crossing.
    const double ps = halfSideClamp(paramSup, m, f.W, true);
    const double t = aw * ps;
    double p = param;
    if (m > 0) {
        const double mi = std::min(ah - 2 * t, aw - 2 * t);
        if (mi / 2 < aw * p)
            p = (mi / 2) / aw;
        if (p < 0)
            p = 0;
    } else {
        p = 0;
    }
    const double R = aw * p;
    const TDynArrayTDPoint outer = roundedContour(f, R, 0, true, turn);
    const TDynArrayTDPoint inner = roundedContour(f, R, t, true, turn);
    const bool hole = p < 0.5 && ah - 2 * t >= 2;
    const TDynArrayTDPoint all = CombinedContours(outer, inner, hole);
    paramPoint = turn.Pixel(f.x1 + SignOf(f.W) * R, f.y1 - D);
    // The second handle marks the inner edge of the band at mid-height of the x1 side, so its
    // distance from x1 is the thickness t. The first handle shows the corner radius along the y1
    // side.
    paramSupPoint = turn.Pixel(f.x1 + SignOf(f.W) * t, f.y1 + f.H / 2);
    if (canvas)
        DrawTwoContours(bitmap, canvas, outer, inner, hole, all, true);
    else
        outline = all;
}

void ShapeCadre(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    // frameBand clamps its argument in place; the copy keeps that from reaching the caller's
    // param.
    double p = param;
    const FrameBand b = frameBand(f, turn, p, paramPoint);
    const TDynArrayTDPoint all = CombinedContours(b.outer, b.inner, b.hole);
    if (canvas)
        DrawTwoContours(bitmap, canvas, b.outer, b.inner, b.hole, all, false);
    else
        outline = all;
}

void ShapePlaque(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                 bool wireframe)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    double p = param;
    const FrameBand b = frameBand(f, turn, p, paramPoint);
    const TDynArrayTDPoint &O = b.outer, &I = b.inner;
    if (!canvas) {
        if (!wireframe)
            outline = O;
        else
            outline = {O[0], I[0], O[0], O[1], I[1], O[1], O[2], I[2], O[2],
                       O[3], I[3], O[3], O[4], I[4], I[1], I[2], I[3], I[4]};
        return;
    }
    // The dash style belongs to the shared drawing settings, not to the canvas handed to
    // TCanvasStateSaver. It is therefore remembered separately here and put back after the block,
    // once the saver has gone out of scope.
    const TGPenStyle dash = gpSettings().GPDashStyle;
    {
        TCanvasStateSaver saved(*canvas);
        const bool smooth = ShapeSmoothPath(bitmap, canvas);
        StrokeShapePolyline(bitmap, *canvas, O, false);
        StrokeShapePolyline(bitmap, *canvas, I, false);
        // Counting from 4 down to 1 visits each corner once, since point 0 is the same as point 4.
        for (int k = 4; k >= 1; --k) {
            if (smooth) {
                GPDrawLine(*canvas, I[k], O[k], true);
            } else {
                const TPoint a = DPointToPoint(I[k]), z = DPointToPoint(O[k]);
                canvas->MoveTo(a.X, a.Y);
                canvas->LineTo(z.X, z.Y);
            }
        }
        // The pen is cleared only after the contours and corner lines are drawn, as those need the
        // caller's pen. The last pass over the outer contour then adds no border of its own.
        canvas->Pen.Style = psClear;
        canvas->Pen.Mode = pmCopy;
        canvas->Pen.Width = 1;
        SetGPDashStyle(gpsClear);
        DrawShapeOutline(bitmap, *canvas, O, false);
    }
    SetGPDashStyle(dash);
}

namespace {

enum class Polygon { Parall, Trapeze, Losange, Hexagone, HexagoneH, Octogone };

// The quadrilaterals, hexagons and octagon of one clamped fraction P.
void paramPolygon(Polygon kind, QImage *bitmap, TImageCanvas *canvas, const TDRect &box,
                  double angle, TDynArrayTDPoint &outline, TDPoint centre, double &param,
                  TPoint &paramPoint)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double P = ClampUnit(param);
    // For these three kinds the caller gets the clamped value back. The other kinds draw with P
    // but leave param as it was, possibly outside the range.
    if (kind == Polygon::Parall || kind == Polygon::Trapeze || kind == Polygon::Octogone)
        param = P; // written back
    const bool flipsOnX = kind == Polygon::Losange || kind == Polygon::Hexagone || kind == Polygon::HexagoneH;
    const double D = (flipsOnX ? f.x1 > f.x2 : f.y1 > f.y2) ? -ShapeHandleOffset : ShapeHandleOffset;
    const double x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2;
    const double xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    std::vector<TDPoint> pts;
    TDPoint handle;
    switch (kind) {
    case Polygon::Parall: {
        // The same signed shift is applied to opposite corners in opposite directions, which keeps
        // the slanted sides parallel. With x1 = 0, x2 = W = 100 and P = 0.2, the top runs from 20
        // to 100 and the bottom from 80 back to 0.
        const double e = P * f.W;
        pts = {{x1 + e, y1}, {x2, y1}, {x2 - e, y2}, {x1, y2}};
        handle = {x1 + e, y1 - D};
        break;
    }
    case Polygon::Trapeze: {
        // The shift is halved because both top corners move. W = 100 and P = 0.4 move each by 20
        // and leave a top edge of 60; at P = 1 they meet and the shape is a triangle.
        const double e = P * f.W / 2;
        pts = {{x1 + e, y1}, {x2 - e, y1}, {x2, y2}, {x1, y2}};
        handle = {x1 + e, y1 - D};
        break;
    }
    case Polygon::Losange: {
        // P moves the two side corners along the height while the top and bottom ones stay
        // centred. P = 0.5 gives a symmetric rhombus, and P = 0 puts the side corners level with
        // y1.
        const double e = P * f.H;
        pts = {{xm, y1}, {x2, y1 + e}, {xm, y2}, {x1, y1 + e}};
        handle = {x1 - D, y1 + e};
        break;
    }
    case Polygon::Hexagone: {
        // Half the height is the most either end may take. P = 0 leaves the side corners on the
        // corners of the box, and P = 1 brings the two on each side together at mid-height.
        const double e = std::fabs(f.H) * 0.5 * P * (y1 > y2 ? -1 : 1);
        pts = {{xm, y1}, {x2, y1 + e}, {x2, y2 - e}, {xm, y2}, {x1, y2 - e}, {x1, y1 + e}};
        handle = {x1 - D, y1 + e};
        break;
    }
    case Polygon::HexagoneH: {
        const double d = std::fabs(f.W) * 0.5 * P * (x1 > x2 ? -1 : 1);
        pts = {{x1, ym}, {x1 + d, y1}, {x2 - d, y1}, {x2, ym}, {x2 - d, y2}, {x1 + d, y2}};
        handle = {x1 + d, y1 - D};
        break;
    }
    case Polygon::Octogone: {
        // Each cut scales with its own side, so the corners are not cut at 45 degrees unless the
        // box is square. W = 100, H = 60 and P = 0.5 give cuts of 25 by 15; at P = 1 neighbouring
        // cuts meet in the middle of the sides.
        const double a = f.W * 0.5 * P, b = f.H * 0.5 * P;
        pts = {{x1 + a, y1}, {x2 - a, y1}, {x2, y1 + b}, {x2, y2 - b},
               {x2 - a, y2}, {x1 + a, y2}, {x1, y2 - b}, {x1, y1 + b}};
        handle = {x1 + a, y1 - D};
        break;
    }
    }
    paramPoint = turn.Pixel(handle.X, handle.Y);
    finishPolygon(bitmap, canvas, outline, turnedPoints(pts, turn, true));
}

} // namespace

void ShapeParall(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::Parall, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeTrapeze(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::Trapeze, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeLosange(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::Losange, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeHexagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::Hexagone, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeHexagoneH(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::HexagoneH, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeOctogone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint)
{
    paramPolygon(Polygon::Octogone, bitmap, canvas, box, angle, outline, centre, param, paramPoint);
}

void ShapeDecagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    // The vertices nearest the left and right sides lie at 18 degrees from the horizontal, so
    // dividing by cos(Pi / 10) makes them touch x1 and x2. Vertically no correction is needed,
    // because the vertex k = 2 stands at exactly 90 degrees.
    const double rx = f.W * 0.5 / std::cos(Pi / 10), ry = f.H * 0.5;
    const double cx = (f.x1 + f.x2) / 2, cy = (f.y1 + f.y2) / 2;
    TDynArrayTDPoint pts;
    for (int k = 0; k < 10; ++k) {
        const double t = Pi / 10 + k * Pi / 5;
        // The sine is subtracted since y points down; k = 2 thus lands on the y1 side.
        pts.push_back(turn(cx + rx * std::cos(t), cy - ry * std::sin(t)));
    }
    pts.push_back(pts[0]);
    finishPolygon(bitmap, canvas, outline, pts);
}

void ShapePentagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    // The products come to about 0.382·H for c and 0.191·W for d. In a box of 100 by 100 the side
    // corners lie 38.2 from y1, and the bottom edge runs from 19.1 to 80.9. As W and H are signed,
    // a flipped box flips the pentagon too.
    const double c = 0.690983005625052 * (0.5527864045000422 * f.H);
    const double d = 0.363271264002681 * (0.5257311121191334 * f.W);
    finishPolygon(bitmap, canvas, outline,
                  turnedPoints({{f.x1, f.y1 + c}, {(f.x1 + f.x2) * 0.5, f.y1}, {f.x2, f.y1 + c},
                                {f.x2 - d, f.y2}, {f.x1 + d, f.y2}},
                               turn, true));
}

} // namespace jorvane
