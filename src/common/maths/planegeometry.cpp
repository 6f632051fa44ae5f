/*
 * Supplies plane geometry on integer and double coordinates, segment clipping, hit tests, and
 * conversions between camera directions, up vectors and angles. Angles go through one arctangent
 * that copes with the axes and very large values. Rotated hit tests turn the point instead of the
 * shape and then use the plain test. The clipping entry points share one routine that works in a
 * margin around the rectangle. The edge test also depends on a shared screen size, which must be
 * set before it is called. Several camera conversions leave their outputs unchanged when a vector
 * has no usable length.
 */
#include "common/maths/planegeometry.h"

#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace jorvane {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

int32_t roundCoord(double x)
{
    return RoundToInt32(x);
}

} // namespace

double SafeArcTan2(double y, double x)
{
    if (x != 0 && y != 0) {
        // Scale both alike so that the ratio keeps its value and nothing overflows (an infinite
        // or NaN part cannot be scaled down: atan2 takes it as it is).
        while ((std::fabs(x) > 1e19 || std::fabs(y) > 1e19) && std::isfinite(x)
               && std::isfinite(y)) {
            // (1e30, 1e25) becomes about (1e11, 1e6) after one pass; the angle depends on the
            // ratio and the signs, which stay.
            x *= 1e-19;
            y *= 1e-19;
        }
        return std::atan2(y, x);
    }
    // On an axis; a point with a coordinate that is not a number has no angle.
    if (x == 0) {
        if (y > 0)
            return std::numbers::pi / 2;
        if (y < 0)
            return -std::numbers::pi / 2;
        return y == 0 ? 0.0 : y;
    }
    // Here y is zero of either sign. On the negative half axis the result is +π even for y = -0.0,
    // where atan2 would give -π. A NaN x is returned as it is.
    if (x > 0)
        return 0.0;
    return x < 0 ? std::numbers::pi : x;
}

// ---- Points and rectangles ---------------------------------------------------------------

TDPoint MakeDPoint(double x, double y)
{
    return {x, y};
}

TDRect MakeDRect(double left, double top, double right, double bottom)
{
    TDRect r;
    r.Left = left;
    r.Top = top;
    r.Right = right;
    r.Bottom = bottom;
    return r;
}

TDPoint PointToDPoint(TPoint p)
{
    return {double(p.X), double(p.Y)};
}

TPoint DPointToPoint(TDPoint p)
{
    return {roundCoord(p.X), roundCoord(p.Y)};
}

TDynArrayTPoint DPointsToPoints(const TDynArrayTDPoint &points)
{
    TDynArrayTPoint out(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        out[i] = DPointToPoint(points[i]);
    return out;
}

TDRect RectToDRect(TRect r)
{
    return MakeDRect(r.Left, r.Top, r.Right, r.Bottom);
}

TRect DRectToRect(const TDRect &r)
{
    return {roundCoord(r.Left), roundCoord(r.Top), roundCoord(r.Right), roundCoord(r.Bottom)};
}

void IncDouble(double &x, double d)
{
    x += d;
}

void DecDouble(double &x, double d)
{
    x -= d;
}

void InflateDRect(TDRect &r, double dx, double dy)
{
    // The sides move outwards whichever way round the rectangle is given: 0..10 inflated by 2
    // gives -2..12, and 10..0 gives 12..-2, still reversed.
    if (r.Left > r.Right) {
        r.Right -= dx;
        r.Left += dx;
    } else {
        r.Right += dx;
        r.Left -= dx;
    }
    if (r.Top > r.Bottom) {
        r.Bottom -= dy;
        r.Top += dy;
    } else {
        r.Bottom += dy;
        r.Top -= dy;
    }
}

TDRect InflatedDRect(const TDRect &r, double dx, double dy)
{
    TDRect c = r;
    InflateDRect(c, dx, dy);
    return c;
}

// Only the side with the larger coordinate moves, so the rectangle grows by dx and dy in total:
// 0..10 by 2 gives 0..12, and a reversed 10..0 gives 12..0.
TDRect GrowDRect(const TDRect &r, double dx, double dy)
{
    TDRect c = r;
    if (c.Left > c.Right)
        c.Left += dx;
    else
        c.Right += dx;
    if (c.Top > c.Bottom)
        c.Top += dy;
    else
        c.Bottom += dy;
    return c;
}

TRect PointsBounds(const TDynArrayTPoint &points)
{
    // The box starts reversed so that the points can pull its sides in. An empty list returns it
    // unchanged, with Left greater than Right.
    TRect r{1000000, 1000000, -1000000, -1000000};
    for (const TPoint &p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

TRect PointsBoundsRect(const TDynArrayTPoint &points)
{
    // Right and Bottom are moved one past the last point, as for a rectangle that excludes those
    // edges: a single point at (5,5) gets the box 5..6 by 5..6 instead of an empty one.
    TRect r = PointsBounds(points);
    // A point at the end of the 32-bit range (a coordinate held there) keeps its box there.
    r.Right = ClampToInt32(int64_t(r.Right) + 1);
    r.Bottom = ClampToInt32(int64_t(r.Bottom) + 1);
    return r;
}

TDRect DPointsBounds(const TDynArrayTDPoint &points)
{
    TDRect r = MakeDRect(1e308, 1e308, -1e308, -1e308);
    for (const TDPoint &p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

TDRect DPointsBoundsRect(const TDynArrayTDPoint &points)
{
    TDRect r = DPointsBounds(points);
    r.Right += 1.0;
    r.Bottom += 1.0;
    return r;
}

bool RectsOverlap(TRect a, TRect b)
{
    // The corners are put in order and the far edge is excluded, so 0..10 covers 0 to 9 and does
    // not overlap 10..20. In 64 bits the -1 cannot wrap at the low end of the range.
    const int64_t aL = std::min(a.Left, a.Right), aR = int64_t(std::max(a.Left, a.Right)) - 1;
    const int64_t aT = std::min(a.Top, a.Bottom), aB = int64_t(std::max(a.Top, a.Bottom)) - 1;
    const int64_t bL = std::min(b.Left, b.Right), bR = int64_t(std::max(b.Left, b.Right)) - 1;
    const int64_t bT = std::min(b.Top, b.Bottom), bB = int64_t(std::max(b.Top, b.Bottom)) - 1;
    // Both ends of a are compared because an empty span has its last pixel before its first: 5..5
    // becomes 5 and 4, and so overlaps both 0..5 and 5..10.
    if (bL > aL && bL > aR)
        return false;
    if (bR < aL && bR < aR)
        return false;
    if (bT > aT && bT > aB)
        return false;
    if (bB < aT && bB < aB)
        return false;
    return true;
}

// Unlike RectsOverlap, this includes the edges: 0..10 touches 10..20. Rectangle a may be given
// reversed, since both its sides are compared, but b needs Left <= Right and Top <= Bottom.
bool RectTouchesRect(TRect a, TRect b)
{
    if (a.Left < b.Left && a.Right < b.Left)
        return false;
    if (a.Left > b.Right && a.Right > b.Right)
        return false;
    if (a.Top < b.Top && a.Bottom < b.Top)
        return false;
    if (a.Top > b.Bottom && a.Bottom > b.Bottom)
        return false;
    return true;
}

// ---- Vectors -------------------------------------------------------------------------------

double DSquaredLength(TDPoint a)
{
    return a.X * a.X + a.Y * a.Y;
}

double DDotProduct(TDPoint a, TDPoint b)
{
    return a.X * b.X + a.Y * b.Y;
}

double DCrossProduct(TDPoint a, TDPoint b)
{
    return a.X * b.Y - a.Y * b.X;
}

double VectorAngle(TDPoint a, TDPoint b)
{
    const double l = DSquaredLength(a) * DSquaredLength(b);
    // A vector without length has no direction: no angle rather than NaN.
    if (!(l > 0) || !std::isfinite(l))
        return 0.0;
    // Dividing the cross and dot products by both lengths gives the sine and cosine of the signed
    // angle from a to b: (1,0) to (0,1) gives 1 and 0, hence π/2.
    const double k = 1.0 / std::sqrt(l);
    return SafeArcTan2(DCrossProduct(a, b) * k, DDotProduct(a, b) * k);
}

// ---- Clipping ------------------------------------------------------------------------------

namespace {

// A rectangle with a margin of 16 on each side; a point within the margin still counts as inside.
// Both methods must use the same margin, since one chooses the ends to cut and the other accepts
// the cuts.
struct ClipRect {
    double left, right, top, bottom;
    bool beyond(double x, double y) const
    {
        return x < left - 16 || x > right + 16 || y < top - 16 || y > bottom + 16;
    }
    // One bit per side passed: 1 left, 2 right, 4 top, 8 bottom. A point past a corner sets two,
    // for example 5 at the top left.
    unsigned sides(double x, double y) const
    {
        return (x < left - 16 ? 1u : 0u) | (x > right + 16 ? 2u : 0u) | (y < top - 16 ? 4u : 0u) |
               (y > bottom + 16 ? 8u : 0u);
    }
};

// The common rule of both clipping routines; the moved flags tell which end was moved.
void clipSegment(double &x1, double &y1, double &x2, double &y2, const ClipRect &r,
                 bool &visible, bool &startMoved, bool &endMoved)
{
    visible = false;
    startMoved = false;
    endMoved = false;
    // A bit common to both ends means the whole segment lies past that side, so it is rejected
    // without computing a crossing.
    const unsigned s1 = r.sides(x1, y1), s2 = r.sides(x2, y2);
    if (s1 & s2)
        return;
    if ((s1 | s2) == 0) { // both ends within the margin: nothing to cut
        visible = true;
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    // A segment parallel to a pair of sides has no crossing with them. The zero inverse makes
    // their t equal to 0, the start point itself, which the test below keeps only if the start
    // lies within the margin.
    const double ix = dx != 0 ? 1.0 / dx : 0.0;
    const double iy = dy != 0 ? 1.0 / dy : 0.0;
    // The cut lines lie 14 outside the rectangle, 2 inside the limit that beyond tests, which
    // leaves room for rounding. With left = 0, a horizontal segment from x = -114 to 86 gives t =
    // 100/200 = 0.5 and is cut at x = -14.
    const double ts[4] = {(r.top - 14 - y1) * iy, (r.bottom + 14 - y1) * iy,
                          (r.left - 14 - x1) * ix, (r.right + 14 - x1) * ix};
    double cand[4];
    int n = 0;
    for (double t : ts)
        if (t >= 0 && t <= 1 && !r.beyond(x1 + t * dx, y1 + t * dy))
            cand[n++] = t;
    // Both cuts are measured along the uncut segment, so the new ends wait in copies; changing x1
    // first would shift the cut of the other end.
    double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    bool startOk = true, endOk = true;
    if (s1) {
        double best = 1e308, bestT = 0;
        for (int i = 0; i < n; ++i)
            if (std::fabs(cand[i]) < best) {
                best = std::fabs(cand[i]);
                bestT = cand[i];
            }
        // Candidates lie in 0..1, so a distance of 2 or more means that none was found.
        if (best >= 2) {
            startOk = false;
        } else {
            nx1 = x1 + bestT * dx;
            ny1 = y1 + bestT * dy;
            startMoved = true;
        }
    }
    if (s2) {
        // The end takes the crossing nearest t = 1, as the start takes the one nearest t = 0;
        // together they keep the longest part between accepted crossings.
        double best = 1e308, bestT = 0;
        for (int i = 0; i < n; ++i)
            if (std::fabs(1 - cand[i]) < best) {
                best = std::fabs(1 - cand[i]);
                bestT = cand[i];
            }
        if (best >= 2) {
            endOk = false;
        } else {
            nx2 = x1 + bestT * dx;
            ny2 = y1 + bestT * dy;
            endMoved = true;
        }
    }
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    // An end fails only when there is no candidate at all, and then neither end was moved: a
    // segment reported as not visible keeps its coordinates.
    visible = startOk && endOk;
}

} // namespace

// The arguments do not follow the usual order: X2 comes before Y1, and Y2 after Bottom. All are
// doubles, so the compiler will not catch a swapped pair.
void ClipSegmentToRect(double &X1, double &X2, double &Y1, double Left, double Right, double Top,
                       double Bottom, double &Y2, bool &Visible)
{
    bool s, e;
    clipSegment(X1, Y1, X2, Y2, {Left, Right, Top, Bottom}, Visible, s, e);
}

void ClipDSegmentToRect(TDPoint &P1, TDPoint &P2, bool &Visible, double Left, double Right,
                        double Top, double Bottom, bool &StartClipped, bool &EndClipped)
{
    clipSegment(P1.X, P1.Y, P2.X, P2.Y, {Left, Right, Top, Bottom}, Visible, StartClipped,
                EndClipped);
}

// ---- Hit tests -----------------------------------------------------------------------------

THitTestScreen &hitTestScreen()
{
    // One object for the whole program, created at the first call. A change to its size affects
    // every later PointNearPolygonEdge call.
    static THitTestScreen screen;
    return screen;
}

bool PointInRectTol(TPoint p, TRect r, int tol)
{
    const int64_t left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int64_t top = std::min(r.Top, r.Bottom), bottom = std::max(r.Top, r.Bottom);
    // The low edges are included and the high edges excluded, each moved out by tol: 10..20 with a
    // tolerance of 1 accepts 9 to 20. The 64-bit bounds keep the widening from overflowing.
    return left - tol <= p.X && p.X < right + tol && top - tol <= p.Y && p.Y < bottom + tol;
}

bool PointInRotatedRect(TPoint p, TRect r, TPoint c, double angle)
{
    if (r.Left == 0 && r.Right == 0)
        return false;
    // The point is taken relative to c and turned back by angle, so r must be given relative to c
    // and unrotated. The result is rounded to pixels, and the tolerance of 1 below makes up for
    // that.
    const double ox = double(p.X) - c.X, oy = double(p.Y) - c.Y;
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    const TPoint q{RoundToInt32(ca * ox - sa * oy), RoundToInt32(sa * ox + ca * oy)};
    return PointInRectTol(q, r, 1);
}

bool PointInRotatedRectAround(TPoint p, TRect r, TPoint c, double angle)
{
    if (r.Left == 0 && r.Right == 0)
        return false;
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The reverse arrangement of PointInRotatedRect: p is an offset from c, turned forward by
    // angle and then moved by c, while r is in the same coordinates as c.
    const TPoint q{RoundToInt32(ca * p.X - sa * p.Y + c.X), RoundToInt32(sa * p.X + ca * p.Y + c.Y)};
    return PointInRectTol(q, r, 1);
}

namespace {

// One turn of the outline around Q, summed in single precision.
bool windsOnce(float qx, float qy, const TPoint *poly, int n)
{
    if (n <= 0)
        return false;
    float sum = 0;
    // No edge is added from the last point back to the first, so the outline must repeat its first
    // point at the end to be closed. A single point is paired with itself and adds no angle.
    const int last = std::max(0, n - 2);
    for (int i = 0; i <= last; ++i) {
        const TPoint &pa = poly[i];
        const TPoint &pb = n == 1 ? poly[0] : poly[i + 1];
        const float ax = float(pa.X) - qx, ay = float(pa.Y) - qy;
        const float bx = float(pb.X) - qx, by = float(pb.Y) - qy;
        const float la = ax * ax + ay * ay, lb = bx * bx + by * by;
        const float l = la * lb;
        // The tested point coincides with a vertex, where no angle exists; this counts as inside.
        if (l == 0)
            return true;
        const float k = 1.0f / std::sqrt(l);
        const float cross = (ax * by - ay * bx) * k;
        const float dot = (ax * bx + ay * by) * k;
        sum += float(SafeArcTan2(cross, dot));
    }
    // Seen from the middle of a square, the four edges add π/2 each, 2π in all; from outside the
    // angles cancel to about 0. The sign only tells the direction of the outline. An outline that
    // winds twice sums to 4π and is not accepted. The 0.1 absorbs single-precision error.
    return std::fabs(std::fabs(sum) - float(TwoPi)) < 0.1f;
}

} // namespace

bool PointInPolygon(TPoint p, const TPoint *poly, int n)
{
    return windsOnce(float(p.X), float(p.Y), poly, n);
}

bool PointInRotatedPolygon(TPoint p, const TPoint *poly, int n, TPoint c, double angle)
{
    if (n <= 0)
        return false;
    const double ox = double(p.X) - c.X, oy = double(p.Y) - c.Y;
    // As for the rectangle, the point is turned back about c and poly is relative to c, but here
    // the result is not rounded to pixels.
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    return windsOnce(float(ca * ox - sa * oy), float(sa * ox + ca * oy), poly, n);
}

bool PointNearPolygonEdge(TPoint p, const TPoint *poly, int n, double tol)
{
    const THitTestScreen &screen = hitTestScreen();
    // A point off the shared screen is never near an edge, wherever the polygon lies.
    if (p.X < 0 || p.Y < 0 || p.X > screen.Width || p.Y > screen.Height || n <= 0)
        return false;
    const float px = float(p.X), py = float(p.Y);
    const double tol2 = tol * tol;
    const int last = std::max(0, n - 2);
    for (int i = 0; i <= last; ++i) {
        const TPoint &pa = poly[i];
        const TPoint &pb = n == 1 ? poly[0] : poly[i + 1];
        const float x1 = float(pa.X), y1 = float(pa.Y), x2 = float(pb.X), y2 = float(pb.Y);
        // An edge without length would divide by zero in the projection below, so it is tested as
        // a point.
        if (x1 == x2 && y1 == y2) {
            if ((x1 - px) * (x1 - px) + (y1 - py) * (y1 - py) < tol2)
                return true;
            continue;
        }
        if (px < std::min(x1, x2) - tol || px > std::max(x1, x2) + tol ||
            py < std::min(y1, y2) - tol || py > std::max(y1, y2) + tol)
            continue;
        const double ex = double(x2) - x1, ey = double(y2) - y1;
        // t is where the perpendicular from p meets the edge, 0 at its first point and 1 at its
        // second. Beyond the ends this edge is skipped, even if p is within tol of an end point.
        const double t = ((px - x1) * ex + (py - y1) * ey) / (ex * ex + ey * ey);
        if (t < 0 || t > 1)
            continue;
        // The edge as the line a·x + b·y + c = 0. For (0,0) to (10,0) and p = (4,2), d is -20 and
        // ab is 100, so the squared distance is 4: near for a tolerance of 3, not for 2, as the
        // comparison is strict.
        const double a = ey, b = double(x1) - x2, c = double(y1) * ex - double(x1) * ey;
        const double ab = a * a + b * b;
        if (ab == 0)
            continue;
        const double d = a * px + b * py + c;
        if (d * d / ab < tol2)
            return true;
    }
    return false;
}

bool PointInDisc(TPoint p, TPoint c, double r)
{
    // Coordinates read from a file may lie at both ends of the 32-bit range: each difference
    // then reaches 2^32, its square 2^64 and the sum 2^65, past 64 bits. In 128 bits the sum
    // is exact, and so is the rounded square of any radius below 2^33 (beyond, every point
    // is within).
    using Wide = unsigned __int128;
    // A radius of 2.5 gives 6.25, rounded to 6: an offset of (2,1), squared length 5, is inside
    // and (2,2), with 8, is not. Squaring makes a negative radius act like its absolute value.
    const double limit = RoundHalfEven(r * r);
    if (!(limit >= 0)) // NaN
        return false;
    if (limit >= 0x1p66)
        return true;
    const int64_t dx = int64_t(p.X) - c.X, dy = int64_t(p.Y) - c.Y;
    const Wide ax = Wide(std::llabs(dx)), ay = Wide(std::llabs(dy));
    return ax * ax + ay * ay <= Wide(limit);
}

// ---- Camera --------------------------------------------------------------------------------

float NormalizeCameraAngle(float a)
{
    if (!std::isfinite(a))
        return 0.0f;
    while (a > TwoPi)
        a = float(a - TwoPi);
    // Whole turns are removed but the sign stays: -7 becomes about -0.717, not its positive
    // equivalent.
    while (a < -TwoPi)
        a = float(a + TwoPi);
    if (a > -1e-6f && a < 1e-6f)
        return 0.0f;
    // An angle just short of a full turn is taken as 0, so rounding error around zero does not
    // show up as nearly 2π.
    if (a > 6.283179023994279)
        return 0.0f;
    return a;
}

bool ComputeTetaPhiFromPosition(float &Teta, float &Phi, float X, float Y, float Z)
{
    const double r = std::sqrt(double(X) * X + double(Y) * Y + double(Z) * Z);
    if (!(r > 0) || !std::isfinite(r))
        return false;
    // Teta is measured from the Z axis, 0 to π, and Phi around it from the X axis: (1,0,0) gives
    // π/2 and 0. The clamp keeps a quotient rounded just past 1 from turning acos into NaN.
    Teta = float(std::acos(std::clamp(double(Z) / r, -1.0, 1.0)));
    Phi = float(SafeArcTan2(Y, X));
    return true;
}

void CameraDirectionToAngles(float &Teta, float &Turn, float X, float Y, float Z)
{
    float phi = 0;
    if (ComputeTetaPhiFromPosition(Teta, phi, X, Y, Z))
        Turn = NormalizeCameraAngle(phi);
}

namespace {

struct V3 {
    float x, y, z;
};

V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// False for a vector without length.
bool normaliseVector(V3 &v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(l > 0) || !std::isfinite(l))
        return false;
    const float k = 1.0f / l;
    v = {v.x * k, v.y * k, v.z * k};
    return true;
}

} // namespace

void OrthogonalizeUpVector(float &UpX, float &UpY, float &UpZ, float DirX, float DirY, float DirZ)
{
    V3 d{-DirX, -DirY, -DirZ};
    if (!normaliseVector(d))
        return;
    V3 e = cross(d, {UpX, UpY, UpZ});
    // An up vector along the direction (or without length) has no perpendicular part: keep it.
    if (!normaliseVector(e))
        return;
    // For a unit d, (d × up) × d is up less its part along d, so the result keeps to the side of
    // the old up vector. As d enters twice, its sign has no effect. Direction (0,0,-1) with up
    // (0,1,1) gives (0,1,0).
    V3 up = cross(e, d);
    if (!normaliseVector(up))
        return;
    UpX = up.x;
    UpY = up.y;
    UpZ = up.z;
}

// Solves the equations of CameraAnglesToUpVector for the roll: a and b become the cosine and sine
// of roll + π, so a change to either function must be matched in the other. Roll keeps its value
// when a vector has no usable length.
void UpVectorToRollAngle(float &Roll, float UpX, float UpY, float UpZ, float DirX, float DirY,
                         float DirZ)
{
    const float ld = DirX * DirX + DirY * DirY + DirZ * DirZ;
    const float lu = UpX * UpX + UpY * UpY + UpZ * UpZ;
    if (!(ld > 0) || !(lu > 0) || !std::isfinite(ld) || !std::isfinite(lu))
        return;
    const float k = 1.0f / std::sqrt(ld);
    float z = DirZ * k;
    float turn = 0;
    if (DirX * DirX + DirY * DirY != 0)
        turn = std::atan2(DirY * k, DirX * k);
    const float S = std::sin(turn), C = std::cos(turn);
    // q is the sine of the angle between the direction and the Z axis, and z its cosine. It is
    // recovered through whichever of C and S can be divided by.
    float q = C != 0 ? DirX * k / C : DirY * k / S;
    z = std::clamp(z, -1.0f, 1.0f);
    // Looking straight along Z, a division by q would be meaningless. The else branch then takes a
    // and b from the horizontal part of the up vector, where z is 1 or -1.
    if (std::fabs(z) == 1)
        q = 0;
    const float m = 1.0f / std::sqrt(lu);
    float a, b;
    if (q != 0) {
        a = -UpZ * m / q;
        b = C != 0 ? (UpY * m - a * S * z) / C : -(UpX * m - a * C * z) / S;
    } else {
        b = (C * UpY - S * UpX) * m;
        a = (S * UpY + C * UpX) * m / z;
    }
    // Direction (1,0,0) with up (0,0,1) gives a = -1 and b = 0, hence π - π, a roll of 0.
    const double roll = SafeArcTan2(b, a) - std::numbers::pi;
    if (!std::isfinite(roll))
        return;
    Roll = NormalizeCameraAngle(float(roll));
}

void CameraAnglesToUpVector(float &UpX, float &UpY, float &UpZ, float Teta, float Phi, float Roll)
{
    // The half turn makes roll 0 an upright view: with Teta = π/2 and Phi = 0 the cosine is -1 and
    // the up vector comes out as about (0,0,1).
    const double r = double(Roll) + std::numbers::pi;
    const double cr = std::cos(r), sr = std::sin(r);
    UpX = float(cr * std::cos(Phi) * std::cos(Teta) - sr * std::sin(Phi));
    UpY = float(cr * std::sin(Phi) * std::cos(Teta) + sr * std::cos(Phi));
    UpZ = float(-cr * std::sin(Teta));
}

} // namespace jorvane
