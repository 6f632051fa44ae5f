/*
 * Computes numerical derivatives of a complex function given as a callback, either by
 * extrapolating difference quotients or by differentiating a Chebyshev fit. A fit samples the
 * function at the tabulated nodes of an interval set by the mode, turns the values into
 * coefficients, derives the coefficients of the derivative from them and evaluates those at the
 * point. The checked fits compare the polynomial with the function and report a large misfit as a
 * text in the shared evalState(). DirectionalDeriv repeats such fits with changing steps and
 * sides, and must clear that state between attempts because a pending text makes later evaluations
 * fail.
 */
#include "numerics/derivatives.h"

#include "common/maths/randseed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace jorvane {

namespace {

// Node tables for 1 .. MaxChebNodes nodes, built once: fits never call the trigonometric
// functions.
struct ChebTables {
    // All three tables are indexed by the node count itself, so slot 0 stays empty.
    std::array<std::vector<double>, MaxChebNodes + 1> ChebRoots;
    std::array<std::vector<double>, MaxChebNodes + 1> ChebRootCosines; // n x n, row j
    std::array<std::vector<double>, MaxChebNodes + 1> ChebExtrema;

    ChebTables()
    {
        const double pi = std::numbers::pi;
        for (int n = 1; n <= MaxChebNodes; ++n) {
            ChebRoots[n].resize(n);
            ChebRootCosines[n].resize(size_t(n) * n);
            ChebExtrema[n].resize(n + 1);
            for (int k = 0; k < n; ++k)
                ChebRoots[n][k] = std::cos(pi * (k + 0.5) / n);
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    ChebRootCosines[n][size_t(j) * n + k] = std::cos(j * pi * (k + 0.5) / n);
            // n + 1 points for n intervals, running from 1 at l = 0 down to -1 at l = n.
            for (int l = 0; l <= n; ++l)
                ChebExtrema[n][l] = std::cos(l * pi / n);
        }
    }
};

const ChebTables &chebTables()
{
    // Built on the first call; C++ guarantees a single initialisation of a local static.
    static const ChebTables tables;
    return tables;
}

bool stoppingText()
{
    return evalState().stopped();
}

void setError(const char *text)
{
    evalState().ErrorText = QString::fromUtf8(text);
}

// The fitting interval of a mode.
void modeInterval(const Cx &x, const Cx &h, int mode, Cx &a, Cx &b)
{
    // Each mode spans 2h from a to b; what differs is whether x is the end b, the end a or the
    // midpoint.
    switch (mode) {
    case DerivBackward:
        a = x - 2.0 * h;
        b = x;
        break;
    case DerivForward:
        a = x;
        b = x + 2.0 * h;
        break;
    default:
        a = x - h;
        b = x + h;
        break;
    }
}

// Gives exactly n values, padding a short v with zeros, so the recurrences below can index up to n
// - 1 without checks.
std::vector<Cx> toCxVector(const std::vector<TComplexData> &v, int n)
{
    std::vector<Cx> out(size_t(std::max(n, 0)));
    for (int i = 0; i < n && size_t(i) < v.size(); ++i)
        out[i] = toCx(v[i]);
    return out;
}

// Clenshaw's recurrence. t has to be 1 / (b - a), which makes y run from -1 at a to 1 at b, and
// c[0] counts half, as chebft produces it. With a = 0, b = 2, t = 0.5 and c = (2, 3), x = 2 gives
// y = 1 and 1 * 3 + 0.5 * 2 = 4.
Cx chebev(const Cx &a, const Cx &b, const Cx &t, const std::vector<Cx> &c, int n, const Cx &x)
{
    if (n <= 0)
        return 0.0;
    const Cx y = (2.0 * x - a - b) * t;
    const Cx y2 = 2.0 * y;
    Cx d = 0.0, dd = 0.0;
    for (int j = n - 1; j >= 1; --j) {
        const Cx sv = d;
        d = y2 * d - dd + c[j];
        dd = sv;
    }
    return y * d - dd + 0.5 * c[0];
}

// Coefficients of the derivative, built from the highest down because d[j] needs d[j + 2]. The
// result keeps length n with a zero last entry, so chebev takes it with the same n. For c = (0, 0,
// 1) on [-1, 1] it gives (0, 4, 0), that is 4y, the derivative of 2y² - 1.
std::vector<Cx> chder(const Cx &a, const Cx &b, const std::vector<Cx> &c, int n)
{
    std::vector<Cx> d(size_t(std::max(n, 0)), Cx(0.0));
    if (n <= 0)
        return d;
    d[n - 1] = 0.0;
    if (n >= 2)
        d[n - 2] = 2.0 * double(n - 1) * c[n - 1];
    for (int j = n - 3; j >= 0; --j)
        d[j] = d[j + 2] + 2.0 * double(j + 1) * c[j + 1];
    // Chain rule for the map from [a, b] to [-1, 1].
    const Cx con = 2.0 / (b - a);
    for (Cx &v : d)
        v *= con;
    return d;
}

// Fit of f on [a, b]; false (c untouched) when an evaluation fails or n has no table.
bool chebft(const TExprArgCallback &f, const Cx &a, const Cx &b, int n, std::vector<Cx> &c)
{
    if (n < 1 || n > MaxChebNodes) {
        setError("nombre de coefficients non valide dans ZCHEBFT");
        return false;
    }
    const ChebTables &t = chebTables();
    const Cx bma = (b - a) * 0.5, bpa = (b + a) * 0.5;
    std::vector<Cx> fk(n);
    for (int k = 0; k < n; ++k)
        fk[k] = callAt(f, t.ChebRoots[n][k] * bma + bpa);
    // Checked once after all nodes, and before c is assigned, which is what leaves c untouched on
    // failure.
    if (anyErrorText())
        return false;
    c.assign(n, Cx(0.0));
    const double fac = 2.0 / n;
    for (int j = 0; j < n; ++j) {
        double re = 0.0, im = 0.0;
        for (int k = 0; k < n; ++k) {
            const double m = t.ChebRootCosines[n][size_t(j) * n + k];
            re += fk[k].real() * m;
            im += fk[k].imag() * m;
        }
        c[j] = Cx(fac * re, fac * im);
    }
    return true;
}

double sign(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

// A zero on either side gives a product of 0 and so does not count as opposite.
bool oppositeSigns(double u, double v)
{
    return sign(u) * sign(v) < 0;
}

} // namespace

void ZDERIV(const TExprArgCallback &f, const TComplexData &x0, const TComplexData &h0, int mode,
            TComplexData &result, double &err)
{
    if (h0 == ComplexZero) {
        setError("H=0: argument non valide dans ZDERIV");
        result = ComplexZero;
        err = 0.0;
        return;
    }
    const Cx x = toCx(x0);
    // The two offsets always differ by 2, so one factor 0.5 / s serves all modes; backward uses
    // f(x) and f(x - 2s), forward f(x + 2s) and f(x).
    double c1 = 1.0, c2 = -1.0;
    if (mode == DerivBackward) {
        c1 = 0.0;
        c2 = -2.0;
    } else if (mode == DerivForward) {
        c1 = 2.0;
        c2 = 0.0;
    }
    auto quotient = [&](const Cx &s) {
        const Cx f1 = callAt(f, x + c1 * s);
        const Cx f2 = callAt(f, x + c2 * s);
        return (f1 - f2) * (0.5 / s);
    };
    constexpr int ntab = 10;
    constexpr double con = 1.4;
    constexpr double shrink = 0.7142857142857143; // 1/1.4
    // Extrapolation table: A[1][i] is the quotient at the i-th step, and column j cancels the
    // error term in s to the power j - 1. For x² at 1, forward with h = 0.1, the quotients are 2.2
    // and about 2.142857, and (2.142857 * 1.4 - 2.2) / 0.4 gives 2, the exact derivative.
    Cx A[ntab + 1][ntab + 1];
    Cx s = toCx(h0);
    A[1][1] = quotient(s);
    Cx answer = A[1][1];
    err = 1e300;
    for (int i = 2; i <= ntab; ++i) {
        s *= shrink;
        A[1][i] = quotient(s);
        double fac = con;
        for (int j = 2; j <= i; ++j) {
            A[j][i] = (A[j - 1][i] * fac - A[j - 1][i - 1]) / (fac - 1.0);
            fac *= con;
            // The error estimate is the larger distance to the two entries this one was made from;
            // the entry with the smallest estimate becomes the answer.
            const double e = std::max(std::abs(A[j][i] - A[j - 1][i]),
                                      std::abs(A[j][i] - A[j - 1][i - 1]));
            if (e <= err) {
                err = e;
                answer = A[j][i];
            }
        }
        // Once the diagonal moves by twice the best error or more, smaller steps are only adding
        // rounding noise.
        if (std::abs(A[i][i] - A[i - 1][i - 1]) >= 2.0 * err)
            break;
    }
    result = fromCx(answer);
}

void ZCHEBFT(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b, int n,
             std::vector<TComplexData> &c)
{
    std::vector<Cx> cc;
    if (!chebft(f, toCx(a), toCx(b), n, cc))
        return;
    c.assign(n, ComplexZero);
    for (int j = 0; j < n; ++j)
        c[j] = fromCx(cc[j]);
}

std::vector<TComplexData> ZCHDER(const TComplexData &a, const TComplexData &b,
                                 const std::vector<TComplexData> &c, int n)
{
    const std::vector<Cx> d = chder(toCx(a), toCx(b), toCxVector(c, n), n);
    std::vector<TComplexData> out(d.size());
    for (size_t j = 0; j < d.size(); ++j)
        out[j] = fromCx(d[j]);
    return out;
}

// The caller supplies t and has to pass 1 / (b - a) for the same a and b.
TComplexData ZCHEBEV(const TComplexData &a, const TComplexData &b, const TComplexData &t,
                     const std::vector<TComplexData> &c, int n, const TComplexData &x)
{
    return fromCx(chebev(toCx(a), toCx(b), toCx(t), toCxVector(c, n), n, toCx(x)));
}

void ZCHEBFCT(const TExprArgCallback &f, const TComplexData &x0, const TComplexData &h, int n,
              int mode, double tol, bool signTest, TComplexData &result, bool &signChange,
              TComplexData &fa, TComplexData &fb, double &err)
{
    signChange = false;
    const Cx x = toCx(x0);
    Cx a, b;
    modeInterval(x, toCx(h), mode, a, b);
    const Cx t = 1.0 / (b - a);
    // Filled with zeros beforehand, so the evaluations below stay within bounds even if chebft
    // leaves c untouched.
    std::vector<Cx> c(size_t(std::max(n, 0)), Cx(0.0));
    chebft(f, a, b, n, c);
    if (stoppingText() || n < 1) {
        err = 1e300;
        result = ComplexZero;
        return;
    }
    const ChebTables &tables = chebTables();
    std::vector<double> visited;
    // The fit error is summed relative to each value, but a value that is tiny next to the
    // function's size on the interval (a zero of sin, say) would turn rounding noise into a
    // huge relative error and refuse every fit: such values are measured against that size.
    std::vector<std::pair<Cx, Cx>> samples;
    auto addTerm = [&](const Cx &D) {
        const Cx fD = callAt(f, D);
        samples.emplace_back(fD, chebev(a, b, t, c, n, D));
        return fD;
    };
    for (int i = 1; i <= n; ++i) {
        for (int l = 0; l <= i; ++l) {
            if (!((0 < l && l < i) || i == 1))
                continue;
            // Points are identified by the fraction l / i, so 2/4 at i = 4 is recognised as the
            // 1/2 of i = 2 and f is not called there again.
            const double q = l * (1.0 / i);
            if (std::find(visited.begin(), visited.end(), q) != visited.end())
                continue;
            visited.push_back(q);
            const Cx D = tables.ChebExtrema[i][l] * (b - a) / 2.0 + (a + b) / 2.0;
            const Cx fD = addTerm(D);
            // The extrema for i = 1 are the interval ends: l = 0 has cosine 1 and lands on b, l =
            // 1 has cosine -1 and lands on a.
            if (i == 1) {
                if (l == 0)
                    fb = fromCx(fD);
                else
                    fa = fromCx(fD);
            }
        }
    }
    if (mode == DerivCentral)
        addTerm(x);
    if (stoppingText()) {
        err = 1e300;
        result = ComplexZero;
        return;
    }
    double scale = 0.0;
    for (const auto &[fD, pD] : samples)
        scale = std::max(scale, std::abs(fD));
    const double floor = 1e-9 * scale;
    // S is a sum over all samples, not a mean, so tol bounds the total. With a scale of 1, a value
    // of 1e-17 missed by 1e-16 adds 1e-7 through the floor rather than 10. If every sample of f is
    // 0, the floor is 0 and the size of the polynomial itself is added.
    double S = 0.0;
    for (const auto &[fD, pD] : samples) {
        const double size = std::abs(fD);
        S += size > floor ? std::abs(fD - pD) / size
                          : (floor > 0.0 ? std::abs(fD - pD) / floor : std::abs(pD));
    }
    err = S;
    const std::vector<Cx> d = chder(a, b, c, n);
    result = fromCx(chebev(a, b, t, d, n, x));
    // The derivative is already stored in result here, so a caller sees the estimate as well as
    // the text.
    if (S > tol)
        setError("ZCHEBFCT: erreur d'interpolation trop grande");
    if (signTest) {
        // The derivative at both ends, with real and imaginary parts judged separately. A change
        // counts only if the part at a exceeds the fit error S, so that noise around zero does not
        // pass for one.
        const Cx pa = chebev(a, b, t, d, n, a);
        const Cx pb = chebev(a, b, t, d, n, b);
        signChange = (oppositeSigns(pa.real(), pb.real()) && std::abs(pa.real()) > S)
                     || (oppositeSigns(pa.imag(), pb.imag()) && std::abs(pa.imag()) > S);
    }
}

void ZCHEBFCT2(const TExprArgCallback &f, const TComplexData &x0, const TComplexData &h, int n,
               int mode, double tol, TComplexData &result, double &err)
{
    const Cx x = toCx(x0);
    Cx a, b;
    modeInterval(x, toCx(h), mode, a, b);
    std::vector<Cx> c(size_t(std::max(n, 0)), Cx(0.0));
    chebft(f, a, b, n, c);
    if (stoppingText()) {
        result = ComplexZero;
        return;
    }
    const Cx bma = (b - a) / 2.0, bpa = (a + b) / 2.0, t = 1.0 / (b - a);
    // The signs orient the comparisons from a to b whichever way h points. For a real h, W is 0
    // and the imaginary tests become 0 <= 0, so only the real part decides.
    const double U = sign(b.real() - a.real()), W = sign(b.imag() - a.imag());
    auto derivativeAtX = [&] { return fromCx(chebev(a, b, t, chder(a, b, c, n), n, x)); };
    const double pi = std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        Cx C = std::cos(i * pi / n) * bma + bpa;
        Cx E = std::cos((i + 1) * pi / n) * bma + bpa;
        if (i == 0)
            C = a;
        if (i + 1 == n)
            E = b;
        const bool inside = U * C.real() <= U * x.real() && U * x.real() <= U * E.real()
                            && W * C.imag() <= W * x.imag() && W * x.imag() <= W * E.imag();
        if (!inside)
            continue;
        const Cx fC = callAt(f, C), fE = callAt(f, E);
        const Cx pC = chebev(a, b, t, c, n, C), pE = chebev(a, b, t, c, n, E);
        const double spread = std::abs(fE - fC);
        const double miss = std::abs(fC - pC) + std::abs(fE - pE);
        // The miss at both ends relative to the change of f between them, or the plain miss when f
        // does not change. Values 1 and 3, each missed by 0.01, give 0.02 / 2 = 0.01.
        double p = spread > 0 ? miss / spread : miss;
        // Each further test replaces p only if the one before it passed, so p ends above tol as
        // soon as one of them fails. Ends where f is 0 are left out, having no relative error.
        if (p <= tol && fC != Cx(0.0))
            p = std::abs((fC - pC) / fC);
        if (p <= tol && fE != Cx(0.0))
            p = std::abs((fE - pE) / fE);
        err = p;
        if (p > tol) {
            result = derivativeAtX();
            setError("ZCHEBFCT: erreur d'interpolation trop grande");
            return;
        }
    }
    result = anyErrorText() ? ComplexZero : derivativeAtX();
}

// P and Q are opposite corners in either order. Where they share a real or imaginary part, the
// sign is 0 and that part of z is not limited.
bool LiesInBox(const TComplexData &z, const TComplexData &P, const TComplexData &Q)
{
    const double e = sign(P.Real - Q.Real), g = sign(P.Imaginary - Q.Imaginary);
    return e * Q.Real <= e * z.Real && e * z.Real <= e * P.Real
           && g * Q.Imaginary <= g * z.Imaginary && g * z.Imaginary <= g * P.Imaginary;
}

namespace {

// Samples f at count random points of a segment, stopping at the first that fails the test.
// The points come from a generator started afresh from the same seed at every call (the
// program's linear congruential step), so one question always gets the same points: the
// answer of a derivative never depends on the run or on what was computed before. Each point
// is evaluated with no text pending (a pending text makes every later evaluation fail), and a
// point where f fails is no value of f and passes no test. The texts the caller had are given
// back unchanged, whatever the samples reported.
template<typename Test>
bool allSamples(const TExprArgCallback &f, const Cx &from, const Cx &towards, int count, Test test)
{
    EvalState &st = evalState();
    const QString error = st.ErrorText, math = st.MathErrorText, deferred = st.DeferredErrorText;
    auto passes = [&](const Cx &z) {
        st.clearErrors();
        const Cx v = callAt(f, z);
        return !anyErrorText() && test(v);
    };
    bool all = true;
    // A segment of no length is a single point, so one evaluation settles it.
    if (from == towards) {
        all = passes(from);
    } else {
        std::uint32_t seed = 2654435769u;
        // At least one point is tested, so a count of 0 cannot yield true without evidence.
        for (int k = 0; k < std::max(count, 1) && all; ++k) {
            all = passes(from + (towards - from) * RandomUniform(seed));
        }
    }
    st.ErrorText = error;
    st.MathErrorText = math;
    st.DeferredErrorText = deferred;
    return all;
}

} // namespace

// Only an exact 0 counts, so a value of 1e-300 makes it false, as does a point where f fails. True
// rests on the sampled points alone.
bool VanishesOnSegment(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                       int count)
{
    return allSamples(f, toCx(b), toCx(a), count, [](const Cx &v) { return v == Cx(0.0); });
}

bool EqualsOnSegment(const TExprArgCallback &f, const TComplexData &v, const TComplexData &a,
                     const TComplexData &b, int count)
{
    const Cx target = toCx(v);
    return allSamples(f, toCx(a), toCx(b), count, [&](const Cx &w) { return w == target; });
}

// The wrapper owns its copy of g and can outlive the caller's. v starts at zero, so R is 0 if g
// stores nothing.
TExprArgCallback RealPartFunction(TExprArgCallback g)
{
    return [g = std::move(g)](const TComplexData &X, TComplexData &R) {
        TComplexData v = ComplexZero;
        g(X, v);
        R = TComplexData(v.Real, 0.0);
    };
}

// The part stays on the imaginary axis: 3 + 4i becomes 4i, not 4.
TExprArgCallback ImagPartFunction(TExprArgCallback g)
{
    return [g = std::move(g)](const TComplexData &X, TComplexData &R) {
        TComplexData v = ComplexZero;
        g(X, v);
        R = TComplexData(0.0, v.Imaginary);
    };
}

// The result is zero exactly where g equals y, which turns a search for the value y into a search
// for zeros.
TExprArgCallback ShiftedFunction(TExprArgCallback g, const TComplexData &y)
{
    return [g = std::move(g), y](const TComplexData &X, TComplexData &R) {
        TComplexData v = ComplexZero;
        g(X, v);
        R = TComplexData(v.Real - y.Real, v.Imaginary - y.Imaginary);
    };
}

// Tries a central fit, then a backward and a forward one, each only where a point at its step lies
// in the box of P and Q. If none succeeds the step shrinks tenfold, starting from 0.1 along the
// real axis for direction 0 and along the imaginary axis otherwise. A result that is negligible
// beside the earlier estimates starts the search again with larger steps.
TComplexData DirectionalDeriv(const TExprArgCallback &f, const TComplexData &x0, int direction,
                              const TComplexData &P, const TComplexData &Q, double tol)
{
    ErrorTextGuard keepEarlierTexts;
    EvalState &st = evalState();
    const Cx x = toCx(x0);
    // If f cannot be evaluated at x itself, no step size can help, so this is settled first.
    callAt(f, x);
    if (anyErrorText()) {
        st.DeferredErrorText = QStringLiteral("deriv: |dérivée impossible à évaluer");
        return ComplexZero;
    }
    constexpr int n = 10;
    const Cx h0 = direction == 0 ? Cx(0.1, 0.0) : Cx(0.0, 0.1);
    Cx h = h0;
    double factor = 0.1;
    int tries = 50;
    int i = 0;
    Cx S[3] = {0.0, 0.0, 0.0};
    TComplexData result = ComplexZero;
    double err = 0.0;
    int last = 0;
    // The run of estimates can repeat itself; a few restarts are plenty.
    constexpr int maxRestarts = 5;
    int restarts = 0;
    auto inBox = [&](const Cx &z) { return LiesInBox(fromCx(z), P, Q); };
    // Compares the latest estimate with the sum of all estimates of the same mode since the last
    // restart, refused fits included. With a sum of 5, a result of 1e-13 is below 5e-12 and counts
    // as negligible; a first estimate never does.
    auto negligible = [&] { return std::abs(toCx(result)) < 1e-12 * std::abs(S[last]); };
    auto fit = [&](int mode) {
        ZCHEBFCT2(f, fromCx(x), fromCx(h), n, mode, tol, result, err);
        // The mode serves as the index, so the three mode constants have to stay within 0 to 2.
        S[mode] += toCx(result);
        last = mode;
    };
    for (;;) {
        bool restart = false;
        bool ok = false;
        if (inBox(x - h) || inBox(x + h)) {
            st.clearErrors();
            fit(DerivCentral);
            ok = true;
        }
        if (anyErrorText() || !ok) {
            st.clearErrors();
            ok = false;
            // A side on which f samples as exactly 0 is passed over: a fit to zeros would match
            // perfectly and report a slope of 0.
            if (inBox(x - 2.0 * h) && !VanishesOnSegment(f, fromCx(x), fromCx(x - 2.0 * h), 5)) {
                fit(DerivBackward);
                ok = true;
            } else if (i > 0 && negligible()) {
                restart = true;
            }
        }
        if (!restart && (anyErrorText() || !ok)) {
            st.clearErrors();
            ok = false;
            if (inBox(x + 2.0 * h) && !VanishesOnSegment(f, fromCx(x), fromCx(x + 2.0 * h), 5)) {
                fit(DerivForward);
                ok = true;
            } else if (negligible()) {
                restart = true;
            }
        }
        if (!restart) {
            if ((anyErrorText() || !ok) && i < tries) {
                ++i;
                h *= factor;
                st.clearErrors();
                if (VanishesOnSegment(f, fromCx(x - h), fromCx(x + h), 5))
                    break;
                continue;
            }
            if (!negligible())
                break;
        }
        // Bounds the outer loop: the sixth request for a restart ends it with the result at hand.
        if (++restarts > maxRestarts)
            break;
        // After a restart the search goes the other way: h begins at ten times h0, so at size 1,
        // and each failure multiplies it by 10, for at most 10 failures.
        factor = 10.0;
        S[0] = S[1] = S[2] = 0.0;
        tries = 10;
        i = 0;
        h = h0 * 10.0;
    }
    // All attempts are used up and a text is still pending: the texts of the last fit give way to
    // one deferred message, with the value 0.
    if (anyErrorText() && i == tries) {
        result = ComplexZero;
        st.ErrorText.clear();
        st.MathErrorText.clear();
        st.DeferredErrorText = QStringLiteral("deriv: |dérivée impossible à évaluer");
    }
    return result;
}

} // namespace jorvane
