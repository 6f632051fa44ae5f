// Pseudo-3D solids: box, ellipsoid, cone and cylinder, disk. Each is a filled silhouette,
// inner edges or curves (dotted behind the body, solid in front) and the stroked silhouette.
#include "drawing/shapes/shapes.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapesampling.h"

#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

namespace jorvane {

// Draws dots in the pen's colour, each 2r + 1 pixels across with r half the pen width. A list of
// more than two points is taken as dense samples, and only its points can become dots. A two-point
// list is walked along its length, so a sparse polyline has to be passed one segment at a time.
void DrawDottedPolyline(TImageCanvas *canvas, const TDynArrayTPoint &points)
{
    if (!canvas || points.size() < 2)
        return;
    TCanvasStateSaver saved(*canvas);
    const TColor color = canvas->Pen.Color;
    const int r = canvas->Pen.Width / 2;
    canvas->Brush.Style = bsSolid;
    canvas->Brush.Bitmap = QImage();
    canvas->Brush.Color = color;
    canvas->Pen.Style = psSolid;
    canvas->Pen.Width = 1;
    // The least distance between dots is twice their diameter: width 1 gives e = 2, width 5 gives
    // r = 2 and e = 10.
    const double e = (2.0 * r + 1) * 2;
    // This starting position is far from ordinary canvas coordinates, so the first candidate
    // passes the distance test and gets a dot.
    int64_t lastX = 32000, lastY = 32000;
    auto candidate = [&](int x, int y) {
        const double dx = double(x - lastX), dy = double(y - lastY);
        if (!(dx * dx + dy * dy > e * e))
            return;
        if (r > 0)
            canvas->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        else
            canvas->SetPixel(x, y, color);
        lastX = x;
        lastY = y;
    };
    if (points.size() > 2) {
        for (const TPoint &p : points)
            candidate(p.X, p.Y);
        return;
    }
    const TPoint p0 = points[0], p1 = points[1];
    const double dx = double(p1.X) - p0.X, dy = double(p1.Y) - p0.Y;
    const double a = std::atan2(dy, dx);
    // The walk stops about one pixel short of the end. Two equal points give n = -1, which leaves
    // an empty range and draws nothing.
    const double n = RoundHalfEven(std::sqrt(dx * dx + dy * dy) - 1);
    const double ca = std::cos(a), sa = std::sin(a);
    // Only the candidates near the picture are walked, so that a segment running far beyond it
    // costs what its visible part does; the walk starts on a whole number of dot steps, which
    // keeps the dots where a walk from the start would put them.
    double lo = 0, hi = n;
    // Dots centred slightly outside the picture can still reach into it, hence the radius plus a
    // little slack.
    const double margin = r + 2;
    // Narrows lo and hi to the steps m for which start + m * step lies within the picture and its
    // margin. Width 1, start -1000, step 1 and size 200 give 998 to 1202. A zero step means the
    // segment runs parallel to the border, so it is either kept whole or dropped by making hi
    // negative.
    auto keepWithin = [&](double start, double step, double size) {
        if (step == 0) {
            if (start < -margin || start > size + margin)
                hi = -1;
            return;
        }
        double a0 = (-margin - start) / step, a1 = (size + margin - start) / step;
        if (a0 > a1)
            std::swap(a0, a1);
        lo = std::max(lo, std::floor(a0));
        hi = std::min(hi, std::ceil(a1));
    };
    keepWithin(p0.X, ca, canvas->Width());
    keepWithin(p0.Y, sa, canvas->Height());
    if (!(lo <= hi))
        return;
    // The smallest whole spacing that passes the strict distance test. For width 1 it is 3, so a
    // range beginning at 998 is walked from 996, a multiple of 3.
    const double step = std::floor(e) + 1;
    for (int64_t m = int64_t(std::floor(lo / step) * step); m <= int64_t(hi); ++m)
        candidate(RoundToInt32(p0.X + m * ca), RoundToInt32(p0.Y + m * sa));
}

namespace {

// The cosine of 30 degrees: ShapeEllipso uses it as the relative size of its two parallels and as
// the limit beyond which one is seen whole and the other is fully hidden.
constexpr double Sqrt3By2 = 0.866025403784439;

// The negated comparison also catches NaN, which ends up at lo instead of reaching the geometry.
double clampRange(double p, double lo, double hi)
{
    if (p > hi)
        p = hi;
    if (!(p >= lo))
        p = lo;
    return p;
}

// The canvas state a solid draws from, and its drawing steps.
class SolidPainter {
public:
    // Copies the pen and brush before a drawing step changes them. A null canvas is accepted here,
    // which ShapeEllipso relies on to query the mode before it branches, but the drawing steps
    // below use the canvas without a test.
    SolidPainter(QImage *bitmap, TImageCanvas *canvas)
        : m_bitmap(bitmap), m_canvas(canvas), m_dash(gpSettings().GPDashStyle), m_cap(GetGPDashCap())
    {
        if (canvas) {
            m_pen = canvas->Pen;
            m_brush = canvas->Brush;
        }
        m_smooth = ShapeSmoothPath(bitmap, canvas);
        m_xor = canvas && canvas->Pen.Mode == pmNot;
    }
    // Puts back the pen and brush however drawing ended, so the steps are free to leave the pen's
    // style and colour changed.
    ~SolidPainter()
    {
        if (m_canvas) {
            m_canvas->Pen = m_pen;
            m_canvas->Brush = m_brush;
        }
    }
    bool Xor() const { return m_xor; }
    bool Smooth() const { return m_smooth; }
    const TCanvasPen &SavedPen() const { return m_pen; }
    // A brush with a bitmap counts as filling even when its style is bsClear.
    bool SavedBrushFills() const { return m_brush.Style != bsClear || !m_brush.Bitmap.isNull(); }

    // Fills without a border by clearing the pen style; the border comes last, from Outline, so
    // that it lies over the inner lines. The pen style stays psClear afterwards, so the steps that
    // follow set their own.
    void Fill(const TDynArrayTDPoint &silhouette, bool roundJoins)
    {
        m_canvas->Pen.Color = m_pen.Color;
        m_canvas->Pen.Style = psClear;
        if (m_smooth) {
            SetGPDashStyle(gpsClear);
            GPFillPolygonTextured(*m_canvas, silhouette, roundJoins);
            SetGPDashStyle(m_dash);
        } else {
            const TDynArrayTPoint pts = RoundedPoints(silhouette);
            m_canvas->Polygon(pts.data(), int(pts.size()));
        }
    }
    void RestoreBrush() { m_canvas->Brush = m_brush; }
    // Lines drawn next are not filled.
    void ClearBrush()
    {
        m_canvas->Brush.Bitmap = QImage();
        m_canvas->Brush.Style = bsClear;
    }
    // Sets the pen's style but not its colour, so callers set the colour first. Inverting mode
    // uses the pen's own dots, the smooth path a temporary dash style and cap, and the plain path
    // separate dots from DrawDottedPolyline.
    void Hidden(const TDynArrayTDPoint &line, TGPenStyle dash, TGDashCap cap, bool roundJoins)
    {
        m_canvas->Pen.Style = psDot;
        if (m_xor) {
            plainPolyline(line);
        } else if (m_smooth) {
            SetGPDashStyle(dash);
            SetGPDashCap(cap);
            GPDrawPolyline(*m_canvas, line, roundJoins);
            SetGPDashStyle(m_dash);
            SetGPDashCap(m_cap);
        } else {
            DrawDottedPolyline(m_canvas, RoundedPoints(line));
        }
    }
    // In inverting mode the pen is left alone, so the line takes whatever style the caller or a
    // preceding Hidden call has set.
    void Visible(const TDynArrayTDPoint &line, bool roundJoins)
    {
        if (!m_xor) {
            m_canvas->Pen.Style = psSolid;
            m_canvas->Pen.Color = m_pen.Color;
        }
        if (m_smooth && line.size() == 2)
            GPDrawLine(*m_canvas, line[0], line[1], true);
        else if (m_smooth)
            GPDrawPolyline(*m_canvas, line, roundJoins);
        else
            plainPolyline(line);
    }
    // The silhouette stroked with the saved pen, not filled.
    void Outline(const TDynArrayTDPoint &silhouette, bool roundJoins, bool polylineOnSmooth)
    {
        // The brush is cleared first because two of the three routes below go through polygon
        // calls that could also fill, which would cover the inner lines.
        ClearBrush();
        m_canvas->Pen.Color = m_pen.Color;
        m_canvas->Pen.Style = m_pen.Style;
        if (m_smooth && polylineOnSmooth)
            GPDrawPolyline(*m_canvas, silhouette, roundJoins);
        else if (m_smooth)
            GPFillPolygonTextured(*m_canvas, silhouette, roundJoins);
        else {
            const TDynArrayTPoint pts = RoundedPoints(silhouette);
            m_canvas->Polygon(pts.data(), int(pts.size()));
        }
        m_canvas->Brush = m_brush;
    }

private:
    void plainPolyline(const TDynArrayTDPoint &line)
    {
        const TDynArrayTPoint pts = RoundedPoints(line);
        m_canvas->Polyline(pts.data(), int(pts.size()));
    }

    QImage *m_bitmap;
    TImageCanvas *m_canvas;
    TCanvasPen m_pen;
    TCanvasBrush m_brush;
    // The dash style and cap live outside the canvas, so restoring pen and brush doesn't bring
    // them back; each step that changes them resets them from these copies.
    TGPenStyle m_dash;
    TGDashCap m_cap;
    bool m_smooth = false, m_xor = false;
};

void append(TDynArrayTDPoint &to, const TDynArrayTDPoint &from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// param is the share of the shorter side left after the depth is taken off, and paramSup is the
// angle of the receding edges. For W = 200, H = 100, param 0.6 and 45 degrees, L is about 56.6, Dx
// = 40 and Dy = 60, so frontWidth is 160 and depthExtent 40. noInnerLines matters only when
// drawing, withInnerLines only when building the outline.
void ShapeParallelepipede(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                          TDynArrayTDPoint &outline, TDPoint centre, double &param,
                          TPoint &paramPoint, double &paramSup, TPoint &paramSupPoint,
                          bool noInnerLines, bool withInnerLines, int &frontWidth, int &depthExtent)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double sx = f.sx, sy = f.sy;
    const double ten = f.x1 > f.x2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double d = clampRange(param, 0, 1);
    param = d;
    // The reduced angle keeps its sign, so a negative one gets a full turn added: -pi/2 becomes
    // 3pi/2. The result is written back to the caller.
    double phi = ReduceStartAngle(paramSup);
    if (phi < 0)
        phi += 2 * Pi;
    paramSup = phi;
    // phi is the angle as stored, psi the same direction seen in the mirrored frame. Only psi
    // enters the geometry, so mirroring the box does not alter the caller's value.
    double psi = phi;
    if (f.x1 > f.x2)
        psi = Pi - phi;
    if (f.y1 > f.y2)
        psi = -psi;
    const double W = f.W, H = f.H, sinPsi = std::sin(psi), cosPsi = std::cos(psi);
    const double shrink = std::fabs(1 - d);
    // A receding angle of 0 or pi has no depth: nothing divides by its zero sine.
    const bool flat = phi == 0 || phi == Pi || sinPsi == 0;
    double L, Dy;
    if (std::fabs(W) < std::fabs(H)) {
        L = d < 1 && !flat ? shrink * W / sinPsi : 0;
        Dy = H - SignOf(sinPsi) * std::fabs(shrink * W);
    } else {
        L = d < 1 && !flat ? shrink * H / sinPsi : 0;
        Dy = H - shrink * H;
    }
    double Dx = std::fabs(L) * cosPsi;
    // A shallow angle makes the receding edge very long: at 10 degrees the example above would
    // give Dx of about 227. Limiting it to W and H keeps the solid inside its box, here with a
    // front width of 0.
    Dx = SignOf(Dx) * std::min(std::fabs(W), std::fabs(Dx));
    Dy = SignOf(Dy) * std::min(std::fabs(H), std::fabs(Dy));
    depthExtent = RoundToInt32(std::fabs(H) - std::fabs(Dy));
    frontWidth = RoundToInt32(std::fabs(W) - std::fabs(Dx));

    const double x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2;
    TDynArrayTDPoint silhouette, hidden, visible;
    if (flat) {
        // Seen edge-on the box is its frame; the handles stay where they were.
        silhouette = {turn(x1, y1), turn(x2, y1), turn(x2, y2), turn(x1, y2), turn(x1, y1)};
    } else {
        // The corner order matters because edges below refer to it by index: 1 is the far end of a
        // receding edge, 3 and 5 are corners of the front face.
        silhouette = {turn(x1 + Dx, y1), turn(x2, y1),      turn(x2, y1 + Dy),         turn(x2 - Dx, y2),
                      turn(x1, y2),      turn(x1, y1 + H - Dy), turn(x1 + Dx, y1)};
        paramPoint = turn.Pixel(x1 - ten, y1 + H - Dy);
        paramSupPoint = turn.Pixel(x2 - Dx, y1 + H - Dy);
        const TDPoint B = turn(x1 + Dx, y1 + Dy), F = turn(x2 - Dx, y1 + H - Dy);
        // Three edges leave the hidden corner B, stored as pairs of points. Returning to B each
        // time, and ending with silhouette[3], lets the appended outline run on along the solid's
        // edges to F; the drawing loop reads only the first six points.
        hidden = {B, turn(x1 + Dx, y1 - sy), B, turn(x2 + sx, y1 + Dy), B,
                  turn(x1 - sx * cosPsi, y2 + sy * sinPsi), silhouette[3]};
        visible = {F, silhouette[3], F, silhouette[5], F, silhouette[1]};
    }
    if (!canvas) {
        outline = silhouette;
        if (withInnerLines) {
            append(outline, hidden);
            append(outline, visible);
        }
        return;
    }
    SolidPainter painter(bitmap, canvas);
    painter.Fill(silhouette, false);
    if (!noInnerLines && !hidden.empty()) {
        painter.ClearBrush();
        canvas->Pen.Color = painter.SavedPen().Color;
        // Each edge goes out as its own two-point line. The plain path would otherwise treat the
        // list as dense samples and put dots only at the corners.
        for (int i = 0; i < 3; ++i)
            painter.Hidden({hidden[2 * i], hidden[2 * i + 1]}, gpsSmallDot, gdCapSquare, false);
        for (int i = 0; i < 3; ++i)
            painter.Visible({visible[2 * i], visible[2 * i + 1]}, false);
    }
    painter.Outline(silhouette, false, false);
}

namespace {

// A curve of a solid split into its part behind the body and its part in front.
struct SplitCurve {
    // Each part is one point list drawn in a single stroke, so the start angle must be chosen to
    // make each part one unbroken run; a part met twice would be joined by a stray line.
    TDynArrayTDPoint hidden, visible;
};

// count samples of the ellipse from t0 in steps of 2pi / count(a, b), each kept sample going
// to the hidden list when isHidden(t).
template <class Hidden>
SplitCurve sampleSplit(const TEllipseSpec &e, double t0, int count, int samples, const TShapeTurn &turn,
                       Hidden &&isHidden)
{
    SplitCurve c;
    TSampleFilter filter(count);
    const double dt = 2 * Pi / count;
    for (int k = 0; k < samples; ++k) {
        const double t = t0 + k * dt;
        // The filter sees the point before it is turned, so the choice of samples does not depend
        // on the rotation.
        const TDPoint p = e.At(t);
        if (filter.Keep(p.X, p.Y))
            (isHidden(t) ? c.hidden : c.visible).push_back(turn(p));
    }
    return c;
}

} // namespace

// param is the sine of the tilt, from -1 to 1. It flattens the equator to k times the vertical
// semi-axis and two parallels at 30 degrees either side of it likewise. For k = 0.6, root is 0.8,
// the parallels sit 0.4 B from the centre, and phi0 is 18 degrees. At k = 0 all three curves
// collapse to horizontal lines.
void ShapeEllipso(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                  bool noInnerLines, bool withInnerLines)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    SolidPainter painter(bitmap, canvas);
    const double factor = painter.Xor() ? 0.25 : 1;
    const TEllipseSpec e = FrameEllipse(f);
    const double k = clampRange(param, -1, 1);
    param = k;
    const double sigma = f.sy * k, ak = std::fabs(k);

    TDynArrayTDPoint silhouette;
    SampleEllipse(silhouette, e, 0, EllipseSampleCount(e.A, e.B, factor), false, turn);
    if (!silhouette.empty())
        silhouette.push_back(silhouette[0]);
    const double be = sigma * e.B;
    paramPoint = turn.Pixel((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2 - be - 1);

    if (canvas && painter.SavedBrushFills())
        painter.Fill(silhouette, true);
    const bool penDraws = canvas && painter.SavedPen().Style != psClear;
    // Inner curves are computed either for drawing with a visible pen or for an outline that asked
    // for them, and each case has its own flag.
    const bool inner = (!noInnerLines && penDraws) || (!canvas && withInnerLines);
    SplitCurve upper, equator, lower;
    if (inner) {
        const TEllipseSpec eq{e.Cx, e.Cy, e.A, be};
        const int ne = EllipseSampleCount(eq.A, eq.B, factor);
        equator = sampleSplit(eq, 0, ne, ne, turn, [](double t) { return t <= Pi; });
        const double root = std::sqrt(1 - ak * ak);
        const double h = root * e.B / 2, phi0 = (1 - root) * Pi / 2;
        const double a2 = Sqrt3By2 * e.A, b2 = Sqrt3By2 * sigma * e.B;
        const int n = EllipseSampleCount(a2, b2, factor);
        // Beyond 60 degrees of tilt the near parallel no longer passes behind the body and the far
        // one never comes in front, so each goes whole into one list.
        const bool steep = ak > Sqrt3By2;
        auto nearHidden = [&](double t) { return !steep && t <= Pi - phi0; };
        auto farHidden = [&](double t) { return steep || t <= Pi + phi0; };
        const TEllipseSpec up{e.Cx, e.Cy - h, a2, b2}, low{e.Cx, e.Cy + h, a2, b2};
        // The sign of sigma says which parallel faces the viewer. The start angle goes with it, so
        // that the hidden run comes first and the visible run follows without a break.
        if (sigma <= 0) {
            upper = sampleSplit(up, phi0, n, n, turn, nearHidden);
            lower = sampleSplit(low, -phi0, n, n - 1, turn, farHidden);
        } else {
            upper = sampleSplit(up, -phi0, n, n, turn, farHidden);
            lower = sampleSplit(low, phi0, n, n - 1, turn, nearHidden);
        }
    }
    if (!canvas) {
        outline = silhouette;
        if (withInnerLines)
            for (const SplitCurve *c : {&upper, &equator, &lower}) {
                append(outline, c->visible);
                append(outline, c->hidden);
            }
        return;
    }
    if (inner) {
        // The far parallel is drawn first and the near one last; a positive sigma makes the lower
        // parallel the near one, hence the swap.
        const SplitCurve *order[3] = {&lower, &equator, &upper};
        if (sigma > 0)
            std::swap(order[0], order[2]);
        for (const SplitCurve *c : order) {
            painter.Hidden(c->hidden, gpsVerySmallDot, gdCapRound, true);
            painter.Visible(c->visible, true);
        }
    }
    if (penDraws)
        painter.Outline(silhouette, true, true);
}

namespace {

// The common tangents of two similar ellipses with horizontal axes: X is the vertical offset of
// the top tangent points from the top ellipse's centre.
struct Tangent {
    bool found = false;
    double X = 0;
};

// Takes the top ellipse's semi-axes, then the bottom's, and the distance D between their centres.
// Both must have the same proportions, since one ratio rho stands for both axes. With 50 and 10,
// 100 and 20, and D = 150, rho = 2 and X = -100 / 150, about 0.67 above the top centre. When
// nothing is found, the caller gets no arcs and falls back on its corner points.
Tangent similarTangent(double a2, double b2, double a1, double b1, double D)
{
    Tangent r;
    if (!(a2 > 0 && b1 > 0 && a2 * a2 + b2 * b2 != 0))
        return r;
    r.found = true;
    const double rho = std::sqrt(a1 * a1 + b1 * b1) / std::sqrt(a2 * a2 + b2 * b2);
    r.X = D != 0 ? -b2 * b2 * (rho - 1) / D : 0;
    // Where the ellipses just touch, X should equal b2, and rounding may push it slightly past.
    // Snapping it back keeps the caller's range test from rejecting the tangent.
    if (std::fabs(r.X) > b2 && (std::fabs(r.X) - b2) / b2 < 1e-14)
        r.X = SignOf(r.X) * b2;
    return r;
}

// A body of revolution: a top and a bottom ellipse (semi-axes signed as the frame), joined by
// their tangents.
struct Revolution {
    double xc, topCy, botCy;
    double m, v, u, t; // top semi-axes, bottom semi-axes
};

// usable says that real tangent points were found; otherwise thMin and thMax stay 0 and the arcs
// are split at 0 and pi. frontRim is the part of the top ellipse inside the silhouette, backRim
// the part of the bottom ellipse hidden by the body.
struct RevolutionParts {
    TDynArrayTDPoint silhouette, frontRim, backRim;
    bool usable = false;
    double thMin = 0, thMax = 0;
};

// Estimates the perimeter in pixels, adds 15 percent and keeps the count between 40 and 2000.
// Semi-axes 100 and 20 give 522 samples, or 131 with the factor of 0.25 used in inverting mode.
int revolutionCount(double a, double b, double factor)
{
    const double L = std::sqrt(2 * (a * a + b * b)) * Pi * 1.15 * factor;
    // Huge and NaN lengths are settled here, before the conversion to int, which could not
    // represent them.
    if (!(L < 2000))
        return std::isnan(L) ? 40 : 2000;
    return std::clamp(int(RoundHalfEven(L)) + 1, 40, 2000);
}

// The angles of the tangent points of both ellipses (step of the common walk), ordered along x
// as the frame runs, negated for an unmirrored frame and brought into [0, 2pi).
struct TangentPoints {
    // Index i names the same side of the body in all three arrays, so any reordering has to swap
    // them together.
    TDPoint top[2], bottom[2];
    double theta[2];
};

TangentPoints tangentPoints(const Revolution &r, double X, bool mirroredX, bool mirroredY)
{
    TangentPoints tp;
    // Solves the ellipse equation for the x offset at height X. The max guards the root against a
    // slightly negative value from rounding, and a flat top ellipse takes its two end points.
    const double Z = r.v != 0 ? std::sqrt(std::max(0.0, 1 - X * X / (r.v * r.v))) : 1;
    const double xs[2] = {r.xc + Z * r.m, r.xc - Z * r.m};
    for (int i = 0; i < 2; ++i) {
        // Similar ellipses share the same parametric angle at a common tangent, so the angle found
        // on the top ellipse also gives the bottom point.
        const double th = std::atan2(r.v != 0 ? X / std::fabs(r.v) : 0, (xs[i] - r.xc) / std::fabs(r.m));
        tp.top[i] = {xs[i], r.topCy + X};
        tp.bottom[i] = {r.xc + std::fabs(r.u) * std::cos(th), r.botCy + std::fabs(r.t) * std::sin(th)};
        tp.theta[i] = th;
    }
    const bool swapTop = mirroredX ? tp.top[0].X < tp.top[1].X : tp.top[0].X > tp.top[1].X;
    if (swapTop) {
        std::swap(tp.top[0], tp.top[1]);
        std::swap(tp.bottom[0], tp.bottom[1]);
        std::swap(tp.theta[0], tp.theta[1]);
    }
    // These angles were measured with y downwards, but the ellipses are walked with a vertical
    // semi-axis of -v. For an unmirrored frame that reverses the direction, hence the negation; a
    // mirrored frame has a negative v and needs none.
    for (double &th : tp.theta) {
        if (!mirroredY)
            th = -th;
        while (th < 0)
            th += 2 * Pi;
    }
    return tp;
}

// Walks the ellipse from the start angle downwards: a kept point goes to `first` when its angle
// lies in the split part, else to `second`.
void walkSplit(const TEllipseSpec &e, int count, double start, const TShapeTurn &turn,
               const std::function<bool(double)> &inFirst, TDynArrayTDPoint *first,
               TDynArrayTDPoint *second)
{
    TSampleFilter filter(count);
    const double dt = 2 * Pi / count;
    for (int k = 0; k < count; ++k) {
        const double th = start - k * dt;
        const TDPoint p = e.At(th);
        if (!filter.Keep(p.X, p.Y))
            continue;
        // A null list means the caller doesn't want that part; its points still pass through the
        // filter, so the kept part is unaffected.
        TDynArrayTDPoint *to = inFirst(th) ? first : second;
        if (to)
            to->push_back(turn(p));
    }
}

// Builds the silhouette from two tangent lines and the outer arc of each ellipse, and collects the
// leftover arcs as rims when keepRims is set. The given corners are top first, then bottom, each
// in frame order, and serve as the joints when no usable tangent exists.
RevolutionParts buildRevolution(const Revolution &r, const TShapeFrame &f, const TShapeTurn &turn,
                                TDPoint corners[4], double factor, bool keepRims)
{
    RevolutionParts parts;
    const Tangent tg = similarTangent(std::fabs(r.m), std::fabs(r.v), std::fabs(r.u), std::fabs(r.t),
                                      f.H - r.t - r.v);
    TDPoint c[4] = {corners[0], corners[1], corners[2], corners[3]};
    // An offset beyond the top ellipse's own height means one ellipse lies inside the other and
    // they have no common tangent.
    parts.usable = tg.found && std::fabs(tg.X) <= std::fabs(r.v);
    if (parts.usable) {
        const TangentPoints tp = tangentPoints(r, tg.X, f.x1 > f.x2, f.y1 > f.y2);
        c[0] = tp.top[0];
        c[1] = tp.top[1];
        c[2] = tp.bottom[0];
        c[3] = tp.bottom[1];
        parts.thMin = std::min(tp.theta[0], tp.theta[1]);
        parts.thMax = std::max(tp.theta[0], tp.theta[1]);
    }
    TDynArrayTDPoint topArc, bottomArc;
    if (tg.found) {
        // Starting a full turn above thMin and walking down meets first the angles outside the
        // split range, then those from thMax to thMin. Each part is thus one unbroken run.
        const double start = parts.usable ? parts.thMin + 2 * Pi : 2 * Pi;
        const double lo = parts.thMin, hi = parts.thMax;
        const bool usable = parts.usable;
        TDynArrayTDPoint *front = keepRims ? &parts.frontRim : nullptr;
        TDynArrayTDPoint *back = keepRims ? &parts.backRim : nullptr;
        const TEllipseSpec top{r.xc, r.topCy, r.m, -r.v}, bottom{r.xc, r.botCy, r.u, -r.t};
        walkSplit(top, revolutionCount(r.m, r.v, factor), start, turn,
                  [&](double th) { return usable ? lo < th && th <= hi : th <= Pi; }, &topArc, front);
        walkSplit(bottom, revolutionCount(r.u, r.t, factor), start, turn,
                  [&](double th) { return usable ? lo < th && th <= hi : !(th > Pi); }, back, &bottomArc);
    }
    // The corners are points of the unturned frame until here.
    TDPoint tc[4];
    for (int i = 0; i < 4; ++i)
        tc[i] = turn(c[i]);
    // The contour runs along the top arc, down one side, back along the bottom arc and up the
    // other side. The bottom corners go in as 3 then 2 because the bottom arc is walked the
    // opposite way across.
    TDynArrayTDPoint &s = parts.silhouette;
    s.push_back(tc[0]);
    append(s, topArc);
    s.push_back(tc[1]);
    s.push_back(tc[3]);
    append(s, bottomArc);
    s.push_back(tc[2]);
    s.push_back(tc[0]);
    return parts;
}

// The hole of a disk: its two rims and the two lines of its wall (all empty for a cone).
struct HoleLines {
    TDynArrayTDPoint topRim, bottomRim, wall1, wall2;
};

// Without a canvas the outline: the silhouette, then on request the inner lines. With one: the
// fill, the rims (front and top hole rim solid, the others dotted; all in the pen in inverting
// mode) and the stroked silhouette.
void finishRevolution(QImage *bitmap, TImageCanvas *canvas, TDynArrayTDPoint &outline,
                      const RevolutionParts &parts, const HoleLines &hole, bool noInnerLines,
                      bool withInnerLines)
{
    if (!canvas) {
        outline = parts.silhouette;
        if (withInnerLines)
            for (const TDynArrayTDPoint *l : {&parts.backRim, &parts.frontRim, &hole.topRim,
                                              &hole.wall1, &hole.bottomRim, &hole.wall2})
                append(outline, *l);
        return;
    }
    SolidPainter painter(bitmap, canvas);
    if (painter.SavedBrushFills())
        painter.Fill(parts.silhouette, true);
    const bool penDraws = painter.SavedPen().Style != psClear;
    if (!noInnerLines && penDraws) {
        painter.ClearBrush();
        // Visible leaves the pen alone in inverting mode, and Fill may have cleared its style, so
        // colour and style are set again here.
        canvas->Pen.Color = painter.SavedPen().Color;
        canvas->Pen.Style = painter.SavedPen().Style;
        const std::pair<const TDynArrayTDPoint *, bool> lines[] = {
            {&parts.frontRim, true}, {&parts.backRim, false}, {&hole.topRim, true},
            {&hole.bottomRim, false}, {&hole.wall1, false},   {&hole.wall2, false}};
        for (const auto &[line, visible] : lines) {
            if (line->empty())
                continue;
            if (visible || painter.Xor())
                painter.Visible(*line, true);
            else
                painter.Hidden(*line, gpsVerySmallDot, gdCapRound, true);
        }
        painter.RestoreBrush();
    }
    if (penDraws)
        painter.Outline(parts.silhouette, true, false);
}

} // namespace

// param sets the flattening of the base and paramSup the top's width relative to it, so 1 gives a
// cylinder. For W = 200, H = 300, param 0.2 and paramSup 0.5, the base semi-axes are 100 and 30
// and the top's 50 and 15.
void ShapeCone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
               double &paramSup, TPoint &paramSupPoint, bool noInnerLines, bool withInnerLines)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double ten = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double q = clampRange(param, 0, 1), p = clampRange(paramSup, 0, 1);
    param = q;
    paramSup = p;
    outline.clear();
    Revolution r;
    r.xc = (f.x1 + f.x2) / 2;
    r.u = f.W / 2;
    r.t = q * f.H / 2;
    r.botCy = f.y2 - r.t;
    r.m = p * f.W / 2;
    // A box without width would divide by zero below. The caller gets an empty outline and clamped
    // parameters, while both handle points stay as they were.
    if (r.u == 0)
        return;
    // Keeps the top ellipse in the base's proportions, which the tangent calculation requires.
    r.v = r.m * r.t / r.u;
    r.topCy = f.y1 + r.v;
    TDPoint corners[4] = {{r.xc - r.m, f.y1}, {r.xc + r.m, f.y1}, {f.x1, f.y2 - r.t}, {f.x2, f.y2 - r.t}};
    paramPoint = turn.Pixel(r.xc, f.y2 - 2 * r.t);
    paramSupPoint = turn.Pixel(r.xc + r.m, f.y1 - ten);
    const RevolutionParts parts =
        buildRevolution(r, f, turn, corners, 1, !noInnerLines || withInnerLines);
    finishRevolution(bitmap, canvas, outline, parts, HoleLines(), noInnerLines, withInnerLines);
}

// param is the thickness of the wall as a share of the height and paramSup the hole's size
// relative to the disk. For H = 100 and param 0.2 both faces have a vertical semi-axis of 40 and
// their centres lie 20 apart.
void ShapeDisk(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
               double &paramSup, TPoint &paramSupPoint, bool noInnerLines, bool withInnerLines)
{
    const TShapeFrame f = NormaliseShapeBox(box);
    const TShapeTurn turn(centre, angle);
    const double ten = f.y1 > f.y2 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double tenx = f.x2 < f.x1 ? -ShapeHandleOffset : ShapeHandleOffset;
    const double q = clampRange(param, 0, 1), p = clampRange(paramSup, 0, 1);
    param = q;
    paramSup = p;
    outline.clear();
    const bool xorMode = canvas && canvas->Pen.Mode == pmNot;
    const double factor = xorMode ? 0.25 : 1;
    Revolution r;
    r.xc = (f.x1 + f.x2) / 2;
    r.u = f.W / 2;
    r.t = (f.H - f.H * q) / 2;
    r.botCy = f.y2 - r.t;
    r.m = r.u;
    r.v = r.t;
    r.topCy = f.y1 + r.v;
    if (r.u == 0)
        return;
    const double bk = r.u * p, bl = r.t * bk / r.u;
    TDPoint corners[4] = {{f.x1, f.y1}, {f.x2, f.y1}, {f.x1, f.y2 - r.t}, {f.x2, f.y2 - r.t}};
    paramPoint = turn.Pixel(f.x1 - tenx, f.y1 + f.H / 2 - f.H * q / 2);
    paramSupPoint = turn.Pixel(r.xc + bk, f.y1 - ten);
    const bool keepInner = !noInnerLines || withInnerLines;
    const RevolutionParts parts = buildRevolution(r, f, turn, corners, factor, keepInner);

    // The hole: two equal ellipses on the faces' centres, their rims and the two wall lines.
    HoleLines hole;
    TDynArrayTDPoint &topRim = hole.topRim, &bottomRim = hole.bottomRim;
    TDynArrayTDPoint &wall1 = hole.wall1, &wall2 = hole.wall2;
    if (keepInner && p > 0) {
        Revolution h{r.xc, f.y1 + r.t, f.y2 - r.t, bk, bl, bk, bl};
        // The two hole ellipses are equal, so rho is 1 and X comes out as 0 whatever non-zero
        // distance is passed; the rims are split at their widest points.
        const Tangent tg = similarTangent(std::fabs(bk), std::fabs(bl), std::fabs(bk), std::fabs(bl),
                                          f.H - 2 * bl);
        if (tg.found) {
            const bool usable = std::fabs(tg.X) <= std::fabs(bl);
            double lo = 0, hi = 0;
            if (usable) {
                const TangentPoints tp = tangentPoints(h, tg.X, f.x1 > f.x2, f.y1 > f.y2);
                lo = std::min(tp.theta[0], tp.theta[1]);
                hi = std::max(tp.theta[0], tp.theta[1]);
            }
            const double start = usable ? lo + 2 * Pi : 2 * Pi;
            auto far = [&](double th) { return usable ? lo < th && th <= hi : th <= Pi; };
            TDynArrayTDPoint topNear, topFar, botNear, botFar;
            const int count = revolutionCount(bk, bl, factor);
            walkSplit({h.xc, h.topCy, bk, -bl}, count, start, turn, far, &topFar, &topNear);
            walkSplit({h.xc, h.botCy, bk, -bl}, count, start, turn, far, &botFar, &botNear);
            // The far arcs of both rims begin and end at those widest points, so joining their
            // first and last samples gives the two wall lines. The second needs two samples in
            // each arc, or it would repeat the first.
            if (!topFar.empty() && !botFar.empty())
                wall1 = {topFar.front(), botFar.front()};
            if (topFar.size() > 1 && botFar.size() > 1)
                wall2 = {topFar.back(), botFar.back()};
            // The near run comes first because the walk meets it first and the far run carries on
            // from its end. Repeating the first point then closes the rim.
            for (auto [rim, nearPart, farPart] :
                 {std::tuple{&topRim, &topNear, &topFar}, std::tuple{&bottomRim, &botNear, &botFar}}) {
                *rim = *nearPart;
                append(*rim, *farPart);
                if (!rim->empty())
                    rim->push_back(rim->front());
            }
        }
    }
    finishRevolution(bitmap, canvas, outline, parts, hole, noInnerLines, withInnerLines);
}

} // namespace jorvane
