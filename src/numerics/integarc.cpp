#include "numerics/integarc.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "common/program/progresshost.h"
#include "numerics/romberg.h"
#include "values/complexfunctions.h"

namespace jorvane {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int MaxArcLevels = 15;
// Each time the state at B turns out to be on another branch, the levels start again; a
// function whose branch never settles must not keep them restarting.
constexpr int MaxBranchRestarts = 10;

// z(theta) = c + r e^(i theta), theta from theta0 (z = A) over sweep (z = B).
struct Arc {
    Cx c, g;
    double r = 0.0, theta0 = 0.0, sweep = 0.0;
};

Arc makeArc(const Cx &A, const Cx &B, double sweep)
{
    Arc arc;
    arc.c = 0.5 * (A + B);
    arc.g = 0.5 * (B - A);
    arc.r = std::abs(arc.g);
    arc.theta0 = SafeArcTan2(arc.g.imag(), arc.g.real()) + Pi;
    arc.sweep = sweep;
    return arc;
}

int signOf(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// One trapezoid level; eval(z, u) gives F at the point z lying at fraction u of the sweep.
template<typename Eval>
void trapezoidLevel(const Arc &arc, const Cx &A, const Cx &B, int n, TComplexData &S,
                    TComplexData &Acc, double &AbsSum, Eval eval)
{
    EvalState &st = evalState();
    const auto account = [&Acc](const Cx &f) {
        Acc.Real += std::abs(f.real());
        Acc.Imaginary += std::abs(f.imag());
    };
    const Cx ir(0.0, arc.r);
    if (n <= 1) {
        const Cx fa = eval(A, 0.0);
        account(fa);
        const bool failedAtA = st.stopped();
        const Cx fb = eval(B, 1.0);
        account(fb);
        if (failedAtA || st.stopped()) {
            S = ComplexZero;
            AbsSum = 0.0;
            return;
        }
        const Cx ea = std::polar(1.0, arc.theta0), eb = std::polar(1.0, arc.theta0 + arc.sweep);
        S = fromCx(0.5 * arc.sweep * (fa * ir * ea + fb * ir * eb));
        AbsSum = 0.5 * arc.r * std::abs(arc.sweep) * (std::abs(fa) + std::abs(fb));
        return;
    }
    const long long m = 1LL << (n - 2);
    const double delta = arc.sweep / double(m);
    Cx sum = 0.0;
    double absSum = 0.0;
    for (long long k = 0; k < m; ++k) {
        const double theta = arc.theta0 + 0.5 * delta + double(k) * delta;
        const Cx e = std::polar(1.0, theta);
        const Cx f = eval(arc.c + arc.r * e, (double(k) + 0.5) / double(m));
        account(f);
        if (st.stopped() || stopFlags().any())
            return; // the level keeps its previous value
        sum += f * e;
        absSum += std::abs(f);
    }
    S = fromCx(0.5 * (toCx(S) + ir * delta * sum));
    AbsSum = 0.5 * (AbsSum + arc.r * std::abs(delta) * absSum);
}

// F evaluated with the tracked logarithm starting from a given state; gives the state after.
Cx trackedAt(const TExprArgCallback &F, const Cx &z, const LnSnapshot &from, LnSnapshot &after)
{
    from.put();
    lnState().BeginEvaluation();
    const Cx f = callAt(F, z);
    after = LnSnapshot::take();
    return f;
}

// The sample at fraction u continues the branch from the closest point sampled before it
// (at level n that point is half a spacing behind); B continues from its known state.
const LnSnapshot &stateBefore(const ArcBranchCache &cache, double u)
{
    if (u >= 1.0 && cache.atB)
        return *cache.atB;
    if (u <= 0.0)
        return cache.atA;
    auto it = cache.points.lower_bound(u);
    if (it == cache.points.begin())
        return cache.atA;
    return std::prev(it)->second;
}

TComplexData rombergArc(const TExprArgCallback &F, const TComplexData &A0, const TComplexData &B0,
                        int Kind, double Prec, bool logForm)
{
    if (A0 == B0)
        return ComplexZero;
    EvalState &st = evalState();
    const Cx A = toCx(A0), B = toCx(B0);
    const Arc arc = makeArc(A, B, Kind != 0 ? Kind * Pi : ArcSweep(A0, B0));
    ArcBranchCache cache;
    if (logForm)
        cache.atA = LnSnapshot::take();
    TComplexData result = ComplexZero;
    TComplexData acc = ComplexZero;
    for (int restart = 0;; ++restart) {
        std::array<double, MaxArcLevels + 2> h{};
        std::array<TComplexData, MaxArcLevels + 2> s{};
        std::array<Cx, MaxArcLevels + 2> y{};
        TComplexData S = ComplexZero;
        double absSum = 0.0;
        double bestRel = std::numeric_limits<double>::infinity();
        bool done = false, again = false;
        cache.points.clear();
        h[1] = 1.0;
        for (int j = 1; j <= MaxArcLevels; ++j) {
            if (logForm)
                TrapezoidOnArcLog(F, A0, B0, j, arc.sweep, S, acc, absSum, cache);
            else
                TrapezoidOnArc(F, A0, B0, j, arc.sweep, S, acc, absSum);
            // The caller discards the value once any error text is set: no need to go on.
            if (st.stopped()) {
                result = ComplexZero;
                done = true;
                break;
            }
            s[j] = S;
            if (logForm && j >= 2 && restart < MaxBranchRestarts && !stopFlags().any()) {
                // B reached from the last sample of this level, close to it along the arc:
                // another branch there means every level so far summed a wrong end value.
                const double last = 1.0 - 0.5 / double(1LL << (j - 2));
                LnSnapshot after;
                trackedAt(F, B, stateBefore(cache, last), after);
                if (!st.stopped() && cache.atB && !after.sameShifts(*cache.atB)) {
                    cache.atB = after;
                    again = true;
                    break;
                }
            }
            if (j >= 5) {
                TComplexData Y, dY;
                XPOLINT(std::span<const double>(&h[j - 4], 5),
                        std::span<const TComplexData>(&s[j - 4], 5), 5, 0.0, Y, dY);
                if (stopFlags().any()) {
                    result = ComplexZero;
                    st.ErrorText = QStringLiteral("|") + QString::fromUtf8(StopMessage);
                    done = true;
                    break;
                }
                y[j] = toCx(Y);
                result = Y;
                const double size = std::abs(y[j]);
                const double delta = std::abs(toCx(dY));
                const double rel = size > 0 ? delta / size : delta;
                if (j >= 10 && std::abs(y[j] - y[j - 1]) < 1e-14
                    && std::abs(y[j - 1] - y[j - 2]) < 1e-14
                    && std::abs(y[j - 2] - y[j - 3]) < 1e-14 && size < rel) {
                    done = true;
                    break;
                }
                if (!logForm) {
                    if (rel < 0.1 * Prec) {
                        done = true;
                        break;
                    }
                } else {
                    if (rel < Prec) {
                        done = true;
                        break;
                    }
                    // An integral that nearly cancels is measured against the integral of |F|.
                    if (rel > bestRel && (absSum > 0 ? delta / absSum : delta) < Prec) {
                        done = true;
                        break;
                    }
                    bestRel = std::min(bestRel, rel);
                }
            }
            h[j + 1] = 0.25 * h[j];
            s[j + 1] = S;
        }
        if (again)
            continue;
        if (!done)
            st.ErrorText = QStringLiteral("integexpert: |non convergence");
        break;
    }
    // A real integrand between real bounds gives a real integral, without rounding noise.
    if (A0.Imaginary == 0 && B0.Imaginary == 0 && acc.Imaginary == 0)
        result.Imaginary = 0.0;
    return result;
}

} // namespace

LnSnapshot LnSnapshot::take()
{
    LnSnapshot snap;
    const LnBranchState &st = lnState();
    const int level = st.LnLevel;
    if (level < 0 || level >= int(st.xlnold.size()) || level >= int(st.ylnold.size())
        || level >= int(st.lnshift.size()))
        return snap;
    snap.x = st.xlnold[level];
    snap.y = st.ylnold[level];
    snap.shift = st.lnshift[level];
    return snap;
}

void LnSnapshot::put() const
{
    LnBranchState &st = lnState();
    const int level = st.LnLevel;
    if (level < 0)
        return;
    st.EnsureLevel(level);
    st.xlnold[level] = x;
    st.ylnold[level] = y;
    st.lnshift[level] = shift;
}

double ArcSweep(const TComplexData &A, const TComplexData &B)
{
    const int sa = signOf(A.Imaginary), sb = signOf(B.Imaginary);
    if (sa == sb) {
        if (A.Imaginary >= 0)
            return B.Real > A.Real ? -Pi : Pi;
        return B.Real > A.Real ? Pi : -Pi;
    }
    return B.Imaginary < A.Imaginary ? Pi : -Pi;
}

void TrapezoidOnArc(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B, int n,
                    double Sweep, TComplexData &S, TComplexData &Acc, double &AbsSum)
{
    const Cx a = toCx(A), b = toCx(B);
    trapezoidLevel(makeArc(a, b, Sweep), a, b, n, S, Acc, AbsSum,
                   [&F](const Cx &z, double) { return callAt(F, z); });
}

void TrapezoidOnArcLog(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B,
                       int n, double Sweep, TComplexData &S, TComplexData &Acc, double &AbsSum,
                       ArcBranchCache &cache)
{
    const Cx a = toCx(A), b = toCx(B);
    trapezoidLevel(makeArc(a, b, Sweep), a, b, n, S, Acc, AbsSum,
                   [&F, &cache](const Cx &z, double u) {
                       LnSnapshot after;
                       const Cx f = trackedAt(F, z, stateBefore(cache, u), after);
                       if (u < 1.0)
                           cache.points[u] = std::move(after);
                       else if (!cache.atB)
                           cache.atB = std::move(after);
                       return f;
                   });
}

TComplexData RombergOnArc(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B,
                          int Kind, double Prec)
{
    return rombergArc(F, A, B, Kind, Prec, false);
}

TComplexData RombergOnArcLog(const TExprArgCallback &F, const TComplexData &A,
                             const TComplexData &B, int Kind, double Prec)
{
    return rombergArc(F, A, B, Kind, Prec, true);
}

} // namespace jorvane
