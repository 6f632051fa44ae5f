/*
 * Smooth interpolation of a sample table at one abscissa, by two separate handlers. OpSplineHist
 * collects the usable rows, has SplineNatural solve for the second derivatives at the knots and
 * passes them with the same points to SplineValue, which evaluates one interval. OpBezierHist
 * brackets the abscissa, builds a single cubic segment from the bracketing rows and their
 * neighbours, then samples it and interpolates between samples, once for the real parts and once
 * for the imaginary parts. Failures travel through the shared ErrorText, not through return
 * values.
 */
#include "operators/splineops.h"

#include "common/maths/rounding.h"
#include "operators/histops.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// Passed as both end slopes; being above NaturalSplineSlope, it skips the slope branches in
// SplineNatural and leaves both end second derivatives at 0.
constexpr double NaturalEnds = 2e30;
constexpr double TangentFactor = 0.2;
constexpr int FewestBezierSamples = 30;
constexpr int MostBezierSamples = 2000;

QString DistinctText()
{
    return QStringLiteral("spline_hist: les valeurs de x doivent être distincts!");
}

} // namespace

std::vector<double> SplineNatural(std::span<const double> xa, std::span<const double> ya,
                                  double yp1, double ypn)
{
    const size_t n = std::min(xa.size(), ya.size());
    std::vector<double> y2(n, 0.0), u(n, 0.0);
    if (n < 2)
        return y2;
    // With a given slope the first equation is seeded here; otherwise the zeros already in y2[0]
    // and u[0] stand for a natural start.
    if (yp1 <= NaturalSplineSlope) {
        y2[0] = -0.5;
        u[0] = (3.0 / (xa[1] - xa[0])) * ((ya[1] - ya[0]) / (xa[1] - xa[0]) - yp1);
    }
    // Forward sweep of the tridiagonal system. Until the back substitution, y2 holds the
    // elimination factors and u the reduced right-hand sides, not second derivatives. For (0,0),
    // (1,1), (2,0) with natural ends, i = 1 gives sig 0.5, p 2, y2 -0.25 and u -3.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double sig = (xa[i] - xa[i - 1]) / (xa[i + 1] - xa[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (ya[i + 1] - ya[i]) / (xa[i + 1] - xa[i]) - (ya[i] - ya[i - 1]) / (xa[i] - xa[i - 1]);
        u[i] = (6.0 * u[i] / (xa[i + 1] - xa[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (ypn <= NaturalSplineSlope) {
        qn = 0.5;
        un = (3.0 / (xa[n - 1] - xa[n - 2]))
             * (ypn - (ya[n - 1] - ya[n - 2]) / (xa[n - 1] - xa[n - 2]));
    }
    // A natural end has qn = un = 0, so this gives 0.
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    // Back substitution from n - 2 down to 0; the test decrements after comparing, so the unsigned
    // index never wraps inside the body. The three points above end with second derivatives 0, -3,
    // 0.
    for (size_t k = n - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
    return y2;
}

double SplineValue(std::span<const double> xa, std::span<const double> ya,
                   std::span<const double> y2, double x)
{
    const size_t n = std::min({xa.size(), ya.size(), y2.size()});
    if (n < 2)
        return 0.0;
    size_t klo = 0, khi = n - 1;
    // Bisection to two neighbouring knots. An x equal to an inner knot takes the interval on its
    // right, and an x outside the range ends in the first or last interval.
    while (khi - klo > 1) {
        const size_t k = (khi + klo) / 2;
        if (xa[k] > x)
            khi = k;
        else
            klo = k;
    }
    const double h = xa[khi] - xa[klo];
    if (h == 0.0) {
        evalState().ErrorText = DistinctText();
        return 0.0;
    }
    // a and b are the weights of the two ends and add up to 1. With the points above and x = 0.5
    // both are 0.5, and the result is 0.5 + 0.1875 = 0.6875.
    const double a = (xa[khi] - x) / h, b = (x - xa[klo]) / h;
    return a * ya[klo] + b * ya[khi]
           + ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / 6.0;
}

void OpSplineHist(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    const TDynVarArray *t = StartSampleHandler(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    std::vector<double> xa, ya;
    for (int i = 0; i < s.Rows(); ++i) {
        // Rows too short to hold an ordinate are skipped, so indices in xa need not match table
        // rows.
        if (s.Has(i, 2)) {
            xa.push_back(s.X(i));
            ya.push_back(s.F(i).Real);
        }
    }
    if (xa.size() < 2) {
        RefusePoint(call);
        return;
    }
    // Equal neighbours anywhere would turn the whole sweep into NaN, not only the interval
    // around the point: refuse them all.
    for (size_t i = 1; i < xa.size(); ++i) {
        if (xa[i] == xa[i - 1]) {
            evalState().ErrorText = DistinctText();
            return;
        }
    }
    const std::vector<double> y2 = SplineNatural(xa, ya, NaturalEnds, NaturalEnds);
    call.Result.Real = SplineValue(xa, ya, y2, x);
}

void BezierControlPoints(std::span<const TBezierPoint> points, int b, int h, TBezierPoint &c1,
                         TBezierPoint &c2)
{
    const int n = int(points.size());
    // At an end of the list the difference spans one interval instead of two. For abscissae 0, 1,
    // 2, 3 the tangent's X is 0.4 at point 1 but 0.2 at point 0.
    auto tangent = [&](int j) {
        const TBezierPoint &prev = points[size_t(j > 0 ? j - 1 : j)];
        const TBezierPoint &next = points[size_t(j + 1 < n ? j + 1 : j)];
        return TBezierPoint{TangentFactor * (next.X - prev.X), TangentFactor * (next.Y - prev.Y)};
    };
    const TBezierPoint tb = tangent(b), th = tangent(h);
    c1 = {points[size_t(b)].X + tb.X, points[size_t(b)].Y + tb.Y};
    c2 = {points[size_t(h)].X - th.X, points[size_t(h)].Y - th.Y};
}

std::vector<TBezierPoint> BezierSample(const TBezierPoint &p0, const TBezierPoint &c1,
                                       const TBezierPoint &c2, const TBezierPoint &p3, int n,
                                       double stopX)
{
    // At least two samples, otherwise the step would divide by zero.
    n = std::max(n, 2);
    const double step = 1.0 / double(n - 1);
    // Power-basis coefficients of the curve, evaluated below by Horner's scheme; t = 0 gives P0
    // and t = 1 gives P3.
    const double cx = 3.0 * (c1.X - p0.X), cy = 3.0 * (c1.Y - p0.Y);
    const double bx = 3.0 * (c2.X - c1.X) - cx, by = 3.0 * (c2.Y - c1.Y) - cy;
    const double ax = p3.X - p0.X - cx - bx, ay = p3.Y - p0.Y - cy - by;
    std::vector<TBezierPoint> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) * step;
        const TBezierPoint p{((ax * t + bx) * t + cx) * t + p0.X, ((ay * t + by) * t + cy) * t + p0.Y};
        out.push_back(p);
        if (p.X > stopX + step)
            break;
    }
    return out;
}

double BezierValueAt(std::span<const TBezierPoint> points, int b, const TBezierPoint &c1,
                     const TBezierPoint &c2, double endX, double x)
{
    const int n = int(points.size());
    const TBezierPoint &p0 = points[size_t(b)];
    const TBezierPoint &p3 = points[size_t(b + 1 < n ? b + 1 : b)];
    // About two samples a unit of chord length.
    double chord = 1.0;
    if (n > 1) {
        const TBezierPoint &other = points[size_t(b + 1 < n ? b + 1 : b - 1)];
        chord = std::hypot(other.X - p0.X, other.Y - p0.Y);
    }
    double samples = 2.0 * RoundHalfEven(chord);
    // Written as a negated comparison so that a NaN chord also falls back to the minimum. A chord
    // of 5 asks for 10 samples and gets 30; a chord of 100 gets 200.
    if (!(samples >= FewestBezierSamples))
        samples = FewestBezierSamples;
    if (samples > MostBezierSamples)
        samples = MostBezierSamples;
    const std::vector<TBezierPoint> s = BezierSample(p0, c1, c2, p3, int(samples), endX);
    double value = 0.0;
    // No early exit: a later matching pair overwrites the value. Pairs with equal abscissae take
    // the first ordinate, which avoids a division by zero.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const TBezierPoint &u = s[i], &v = s[i + 1];
        if (std::min(u.X, v.X) <= x && x <= std::max(u.X, v.X))
            value = u.X == v.X ? u.Y : u.Y + (v.Y - u.Y) * (x - u.X) / (v.X - u.X);
    }
    return value;
}

void OpBezierHist(TOperatorCall &call)
{
    const double x = call.Arg(0).Real;
    const TDynVarArray *t = StartSampleHandler(call);
    if (!t)
        return;
    const TSampleTable s(*t);
    const int n = s.Rows();
    int l = 0, u = 0;
    const TBracket where = BracketPoint(call, s, x, l, u);
    // Exactly on a sample the stored complex value is returned, without any curve.
    if (where == TBracket::AtSample)
        call.Result = s.F(l);
    if (where != TBracket::Between)
        return;
    // The segment's ends and the neighbours that shape its tangents; a short neighbour row is
    // left out like a missing one.
    std::vector<int> rows;
    if (l >= 1 && s.Has(l - 1, 2))
        rows.push_back(l - 1);
    // Position of row l inside rows: 1 when a left neighbour was added, else 0. With l = 2 and u =
    // 3 in five full rows, rows is 1, 2, 3, 4 and b is 1.
    const int b = int(rows.size());
    rows.push_back(l);
    rows.push_back(u);
    if (u <= n - 2 && s.Has(u + 1, 2))
        rows.push_back(u + 1);
    std::vector<TBezierPoint> re, im;
    for (int r : rows) {
        re.push_back({s.X(r), s.F(r).Real});
        im.push_back({s.X(r), s.F(r).Imaginary});
    }
    TBezierPoint c1, c2;
    BezierControlPoints(re, b, b + 1, c1, c2);
    call.Result.Real = BezierValueAt(re, b, c1, c2, s.X(u), x);
    // The control points are overwritten for the imaginary curve, so the real value must be
    // computed before this call.
    BezierControlPoints(im, b, b + 1, c1, c2);
    call.Result.Imaginary = BezierValueAt(im, b, c1, c2, s.X(u), x);
}

} // namespace jorvane
