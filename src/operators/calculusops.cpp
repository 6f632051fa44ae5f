#include "operators/calculusops.h"

#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "common/maths/rounding.h"
#include "numerics/derivatives.h"
#include "numerics/integexpert.h"
#include "numerics/integpro.h"
#include "numerics/precision.h"
#include "numerics/romberg.h"
#include "numerics/rootfinding.h"
#include "operators/plottingstate.h"
#include "values/complexarith.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <initializer_list>
#include <vector>

namespace jorvane {

namespace {

const QString &derivFailedText()
{
    static const QString text = QStringLiteral("deriv: |dérivée impossible à évaluer");
    return text;
}

const QString &notFoundText()
{
    static const QString text = QStringLiteral("racine non encadrée, racine non trouvée");
    return text;
}

// The expression argument i, or nullptr when the caller passed none (then the handler says so
// instead of calling an empty function).
const TExprArgCallback *exprArg(const TOperatorCall &call, size_t i)
{
    return i < call.ExprArgs.size() && call.ExprArgs[i] ? &call.ExprArgs[i] : nullptr;
}

bool missingExpression(TOperatorCall &call, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!exprArg(call, i)) {
            StartValueHandler(call);
            OperatorError(call, QStringLiteral("argument non valide"));
            return true;
        }
    return false;
}

double modulus(const TComplexData &z)
{
    return std::hypot(z.Real, z.Imaginary);
}

TComplexData realPart(const TComplexData &z)
{
    return {z.Real, 0.0};
}

// ---- deriv ------------------------------------------------------------------------------

// How far apart the values at the two ends of a fitting interval are, relative to them.
double spreadOf(const TComplexData &fa, const TComplexData &fb)
{
    const Cx a = toCx(fa), b = toCx(fb);
    if (b != Cx(0.0))
        return std::abs((b - a) / b);
    if (a != Cx(0.0))
        return std::abs((b - a) / a);
    return std::abs(b - a);
}

// Equal values at both ends (an even function fitted around its centre, cos at 0) leave no
// spread to measure against: the fit is then taken as exact rather than refused for ever.
double relativeOf(double err, double spread)
{
    return spread > 0 ? err / spread : 0.0;
}

// The run of Chebyshev fits can restart itself; this many cycles end it whatever happens.
constexpr int MaxChebyshevCycles = 1000;

} // namespace

TComplexData DerivRidders(const TExprArgCallback &F, const TComplexData &u)
{
    EvalState &st = evalState();
    const PrecisionParams &pp = precisionParams();
    TComplexData h(pp.STEP_DERIV, 0.0);
    const double tol = 1e-5 * pp.PREC_DERIV;
    double prev = 1e300;
    int successes = 0;
    std::vector<TComplexData> E;
    std::vector<double> Q;
    for (;;) {
        double m = 1e300;
        for (int mode : {DerivCentral, DerivBackward, DerivForward}) {
            st.clearErrors();
            TComplexData v = ComplexZero;
            double err = 0.0;
            ZDERIV(F, u, h, mode, v, err);
            double r = 1e300;
            if (!anyErrorText()) {
                ++successes;
                const double size = modulus(v);
                r = size > 0 ? err / size : err;
                E.push_back(v);
                Q.push_back(r);
            }
            m = std::min(m, r);
        }
        if (m > tol && m < prev && successes <= 100) {
            h = TComplexData(h.Real * 0.1, h.Imaginary * 0.1);
            prev = m;
        } else {
            break;
        }
    }
    int index = -1;
    double candidate = 1e300;
    for (size_t i = 0; i < Q.size(); ++i)
        if (Q[i] < candidate) {
            candidate = Q[i];
            index = int(i);
        }
    st.clearErrors();
    if (index < 0) {
        st.DeferredErrorText = derivFailedText();
        return ComplexZero;
    }
    return E[size_t(index)];
}

TComplexData DerivChebyshev(const TExprArgCallback &function, const TComplexData &u)
{
    // Whether every value sampled on the real line was real. The derivative along the real
    // line of such a function is real at a real point; the confirmation below turns the step
    // along the imaginary axis, where the values are complex and their rounding leaves an
    // imaginary part of pure noise (x^2 at 1E8 gained 71i).
    bool realOnRealLine = true;
    const TExprArgCallback F = [&function, &realOnRealLine](const TComplexData &X, TComplexData &R) {
        function(X, R);
        if (X.Imaginary == 0.0 && !(R.Imaginary == 0.0))
            realOnRealLine = false;
    };
    EvalState &st = evalState();
    const PrecisionParams &pp = precisionParams();
    st.clearErrors();
    const Cx fu = callAt(F, toCx(u));
    if (anyErrorText()) {
        st.DeferredErrorText = derivFailedText();
        return ComplexZero;
    }
    // A node count without a table makes every fit fail (ZCHEBFT says so); clamped first so
    // that no setting can overflow it.
    const int n = int(std::clamp<long long>(static_cast<long long>(pp.NCHEB_DERIV) + 1, 0,
                                            MaxChebNodes + 1));
    const double nodesForStep = double(pp.NCHEB_DERIV) + 1.0;
    constexpr double fitTol = 1e-12;
    constexpr double acceptTol = 1e-6;
    const Cx x = toCx(u);
    const Cx h0(pp.STEP_DERIV, 0.0);
    Cx h = h0;
    double factor = 0.1;
    int limit = 50, count = 0, restarts = 0;
    Cx S[3] = {0.0, 0.0, 0.0};
    Cx current = 0.0;
    int lastMode = DerivCentral;
    std::vector<Cx> E, H;
    std::vector<double> P, Q;
    std::vector<double> Qm[3];
    double best = 1e300;
    bool ok = false;
    bool signChange = false;

    auto fit = [&](int mode, bool signTest) {
        TComplexData v = ComplexZero, fa = ComplexZero, fb = ComplexZero;
        double err = 1e300;
        bool sc = false;
        ZCHEBFCT(F, u, fromCx(h), n, mode, fitTol, signTest, v, sc, fa, fb, err);
        if (signTest)
            signChange = sc;
        if (err < best) {
            S[mode] += toCx(v);
            lastMode = mode;
            current = toCx(v);
            best = err;
            if (err < acceptTol) {
                const double r = relativeOf(err, spreadOf(fa, fb));
                E.push_back(toCx(v));
                P.push_back(err);
                H.push_back(h);
                Qm[mode].push_back(r);
                Q.push_back(r);
                ok = true;
            }
        }
    };
    auto oneSidedWanted = [&] {
        return (signChange && (st.stopped() || !ok)) || !st.DeferredErrorText.isEmpty();
    };
    // The estimates shrink to nothing next to what came before: start again with growing steps.
    auto restartTest = [&] {
        if (count > 2 && std::norm(current) < 1e-24 * std::norm(S[lastMode])) {
            factor = 2.0;
            S[0] = S[1] = S[2] = 0.0;
            limit = 33;
            count = 0;
            h = 2.0 * h0;
            ++restarts;
            return true;
        }
        return false;
    };
    auto worsening = [&] {
        for (const std::vector<double> &q : Qm)
            if (q.size() >= 2 && q[q.size() - 1] > q[q.size() - 2])
                return true;
        return false;
    };

    for (int cycle = 0; cycle < MaxChebyshevCycles; ++cycle) {
        best = 1e300;
        ok = false;
        st.clearErrors();
        fit(DerivCentral, true);
        bool restarted = false;
        if (!oneSidedWanted()) {
            restarted = restartTest();
        } else {
            st.clearErrors();
            ok = false;
            if (!VanishesOnSegment(F, u, fromCx(x - 2.0 * h), 5))
                fit(DerivBackward, false);
            if (!oneSidedWanted()) {
                restarted = restartTest();
            } else {
                st.clearErrors();
                ok = false;
                if (!VanishesOnSegment(F, u, fromCx(x + 2.0 * h), 5))
                    fit(DerivForward, false);
            }
        }
        if (restarted && restarts <= 1)
            continue;
        if ((!anyErrorText() && ok) || count >= limit) {
            if (count > 2 && restartTest() && restarts <= 1)
                continue;
            break;
        }
        ++count;
        h *= factor;
        st.clearErrors();
        if (worsening())
            break;
        if (x + 2.0 * h / nodesForStep == x)
            break;
        if (VanishesOnSegment(F, fromCx(x - h), fromCx(x + h), 5))
            break;
    }

    // The estimate with the smallest relative error; the first of equal ones.
    int index = -1;
    double candidate = 1e300;
    for (size_t i = 0; i < Q.size(); ++i)
        if (P[i] < acceptTol && Q[i] < candidate) {
            candidate = Q[i];
            index = int(i);
        }
    if (index < 0) {
        st.ErrorText.clear();
        st.MathErrorText.clear();
        st.DeferredErrorText = derivFailedText();
        return ComplexZero;
    }
    Cx result = E[size_t(index)];
    double bestErr = P[size_t(index)];
    double bestRel = Q[size_t(index)];
    // Confirmation with the same step turned along the imaginary axis.
    const Cx hi = Cx(0.0, 1.0) * H[size_t(index)];
    if (!EqualsOnSegment(F, fromCx(fu), fromCx(x - hi), fromCx(x + hi), 5)) {
        auto confirm = [&](const Cx &step, double &err, double &rel) {
            TComplexData v = ComplexZero, fa = ComplexZero, fb = ComplexZero;
            bool sc = false;
            err = 1e300;
            ZCHEBFCT(F, u, fromCx(step), n, DerivCentral, fitTol, false, v, sc, fa, fb, err);
            // Unguarded on purpose: a zero spread gives +inf (or NaN), which no test passes.
            rel = err / spreadOf(fa, fb);
            const Cx w = toCx(v);
            const double d = result != Cx(0.0) ? std::abs((w - result) / result) : std::abs(w - result);
            return std::pair<Cx, double>(w, d);
        };
        st.clearErrors();
        double err = 0.0, rel = 0.0;
        auto [v1, d1] = confirm(hi, err, rel);
        if (d1 < 0.001 && err < bestErr && !anyErrorText()) {
            result = v1;
            bestErr = err;
            bestRel = rel;
        }
        if (std::abs(result) < 1e-4) {
            st.clearErrors();
            auto [v2, d2] = confirm(2.0 * hi, err, rel);
            if (d2 < 0.001 && rel < bestRel && err < bestErr && !anyErrorText())
                result = v2;
        }
    }
    // Below what the values of F resolve over the fitting step the estimate is rounding noise
    // (cos at 0 came out as -7.5E-15): the derivative is 0 there.
    const double resolution =
        64 * std::numeric_limits<double>::epsilon() * std::abs(fu) / std::abs(H[size_t(index)]);
    if (std::abs(result) <= resolution)
        result = 0.0;
    if (u.Imaginary == 0.0 && realOnRealLine)
        result.imag(0.0);
    st.clearErrors();
    return fromCx(result);
}

TComplexData DerivativeAt(const TExprArgCallback &F, const TComplexData &u)
{
    ErrorTextGuard keepEarlierTexts;
    TComplexData d = precisionParams().METHOD_DERIV == 0 ? DerivChebyshev(F, u) : DerivRidders(F, u);
    if (evalState().BNumberModeReal)
        d.Imaginary = 0.0;
    return d;
}

void OpDeriv(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const TComplexData u = call.Arg(0);
    StartValueHandler(call);
    call.Result = DerivativeAt(call.ExprArgs[0], u);
}

// ---- integrals on finite ranges ----------------------------------------------------------

namespace {

void finiteIntegral(TOperatorCall &call, bool throughOde)
{
    if (missingExpression(call, 1))
        return;
    const TExprArgCallback &F = call.ExprArgs[0];
    const TComplexData u = call.Arg(0), w = call.Arg(1);
    const bool real = StartValueHandler(call);
    if (u == w)
        return;
    PlottingState &plots = plottingState();
    const int slot = plots.CurrentSlot();
    const bool plotting = slot >= 0;
    ErrorTextGuard keepEarlierTexts;
    // While a curve is drawn, one failure is enough for the whole drawing pass of that curve.
    if (plotting && !plots.IntegAllowedFor(slot)) {
        OperatorError("integ", QStringLiteral("non convergence"));
        return;
    }
    const PrecisionParams &pp = precisionParams();
    const double eps = plotting ? pp.PREC_INTEG_GRAPH : pp.PREC_INTEG;
    TComplexData r = ComplexZero;
    if (throughOde)
        IntegProDriver(r, u, w, F, ComplexMultiply({1e-4, 0.0}, ComplexSubtract(w, u)), eps);
    else
        r = IntegRomberg(F, u, w, eps, QStringLiteral("integ"));
    if (plotting && evalState().stopped()) {
        plots.ForbidInteg(slot);
        OperatorError("integ", QStringLiteral("non convergence"));
        return;
    }
    call.Result = real ? realPart(r) : r;
}

} // namespace

void OpInteg(TOperatorCall &call) { finiteIntegral(call, false); }
void OpIntegPro(TOperatorCall &call) { finiteIntegral(call, true); }

void OpIntegExpert(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const TExprArgCallback &F = call.ExprArgs[0];
    const TComplexData u = call.Arg(0), w = call.Arg(1);
    const bool real = StartValueHandler(call);
    PlottingState &plots = plottingState();
    const int current = plots.CurrentSlot();
    const bool plotting = current >= 0;
    // The depth of this slot goes back down on every way out.
    struct DepthRaise {
        int &depth;
        explicit DepthRaise(int &d) : depth(d) { ++depth; }
        ~DepthRaise() { --depth; }
        DepthRaise(const DepthRaise &) = delete;
        DepthRaise &operator=(const DepthRaise &) = delete;
    } raise(plots.Slots[size_t(plotting ? current : 0)].ExpertDepth);
    const PrecisionParams &pp = precisionParams();
    const double prec = plotting ? pp.PREC_INTEG_GRAPH : pp.PREC_INTEG;
    const double firstStep = 0.1 * modulus(ComplexSubtract(w, u));
    // IntegExpert puts earlier texts aside and back itself, and drops its integrand's deferred
    // texts; the logarithm's tracking takes its next level inside it.
    const TComplexData r = IntegExpert(F, u, w, prec, firstStep, true);
    const EvalState &st = evalState();
    if (st.ErrorText.isEmpty() && st.MathErrorText.isEmpty())
        call.Result = real ? realPart(r) : r;
}

// ---- integrals on infinite ranges --------------------------------------------------------

namespace {

struct Piece {
    double a, b;
    bool infinite; // the midpoint rule in 1/x, else Romberg on a finite range
    double eps;
};

void infiniteIntegral(TOperatorCall &call, const char *name, const TExprArgCallback &f,
                      std::initializer_list<Piece> pieces, bool real)
{
    ErrorTextGuard keepEarlierTexts;
    EvalState &st = evalState();
    Cx sum = 0.0;
    for (const Piece &p : pieces) {
        const TComplexData v = p.infinite
                                   ? ZINFROMBERG(f, {p.a, 0.0}, {p.b, 0.0}, MidInfStep, p.eps)
                                   : IntegRomberg(f, {p.a, 0.0}, {p.b, 0.0}, p.eps,
                                                  QString::fromUtf8(name));
        // The remaining pieces cannot mend a failed one.
        if (!st.ErrorText.isEmpty())
            break;
        sum += real ? Cx(v.Real, 0.0) : toCx(v);
    }
    if (!st.ErrorText.isEmpty()) {
        const bool stopped = stopFlags().any() || st.ErrorText.endsWith(QString::fromUtf8(StopMessage));
        st.ErrorText = stopped ? StoppedErrorText(QString::fromUtf8(name))
                               : OperatorMessage(name, QStringLiteral("l'intégrale n'a pas convergé"));
        return;
    }
    call.Result = fromCx(sum);
}

constexpr double Infinite = 1e100;

} // namespace

void OpIntegMInf(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const double cr = call.Arg(0).Real, br = call.Arg(1).Real;
    const bool real = StartValueHandler(call);
    double s;
    if (br < 0)
        s = cr < br ? cr : br - 10.0;
    else
        s = -std::max(std::fabs(cr), 10.0);
    const PrecisionParams &pp = precisionParams();
    infiniteIntegral(call, "integminf", call.ExprArgs[0],
                     {{-Infinite, s, true, pp.PREC_INTEGMINF_MINF},
                      {s, br, false, pp.PREC_INTEGMINF_NOINF}},
                     real);
}

void OpIntegPInf(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const double ar = call.Arg(0).Real, cr = call.Arg(1).Real;
    const bool real = StartValueHandler(call);
    double s;
    if (ar > 0)
        s = cr > ar ? cr : ar + 10.0;
    else
        s = std::max(std::fabs(cr), 10.0);
    const PrecisionParams &pp = precisionParams();
    infiniteIntegral(call, "integpinf", call.ExprArgs[0],
                     {{ar, s, false, pp.PREC_INTEGPINF_NOINF},
                      {s, Infinite, true, pp.PREC_INTEGPINF_PINF}},
                     real);
}

void OpIntegInfInf(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    double ar = call.Arg(0).Real, br = call.Arg(1).Real;
    const bool real = StartValueHandler(call);
    if (ar == 0)
        ar = -10.0;
    if (br == 0)
        br = 10.0;
    const double lo = ar == br ? 10.0 : std::fabs(ar);
    const double hi = ar == br ? 10.0 : std::fabs(br);
    const PrecisionParams &pp = precisionParams();
    infiniteIntegral(call, "integinfinf", call.ExprArgs[0],
                     {{-Infinite, -lo, true, pp.PREC_INTEGINFINF_MINF},
                      {hi, Infinite, true, pp.PREC_INTEGINFINF_PINF},
                      {-lo, hi, false, pp.PREC_INTEGINFINF_NOINF}},
                     real);
}

void OpConvol(TOperatorCall &call)
{
    if (missingExpression(call, 2))
        return;
    const TExprArgCallback &F = call.ExprArgs[0];
    const TExprArgCallback &G = call.ExprArgs[1];
    const double ar = call.Arg(0).Real, br = call.Arg(1).Real;
    const TComplexData x = call.Arg(2);
    const bool real = StartValueHandler(call);
    // F(t)·G(x − t), with F, G and x held by this call: a convol inside F or G has its own.
    const TExprArgCallback integrand = [&F, &G, x](const TComplexData &t, TComplexData &r) {
        TComplexData ft = ComplexZero, gt = ComplexZero;
        F(t, ft);
        G(ComplexSubtract(x, t), gt);
        r = ComplexMultiply(ft, gt);
    };
    constexpr double End = 1e10;
    const double lo = ar == 0 && br == 0 ? 10.0 : std::fabs(ar);
    const double hi = ar == 0 && br == 0 ? 10.0 : std::fabs(br);
    const PrecisionParams &pp = precisionParams();
    infiniteIntegral(call, "convol", integrand,
                     {{-End, -lo, true, pp.PREC_CONVOL_MINF},
                      {hi, End, true, pp.PREC_CONVOL_PINF},
                      {-lo, hi, false, pp.PREC_CONVOL_NOINF}},
                     real);
}

// ---- sums and products -------------------------------------------------------------------

namespace {

// The bounds truncated toward zero, in either order. They must be 32-bit integers once
// truncated: anything else (NaN, infinities, huge values) cannot be run through term by term.
bool termRange(TOperatorCall &call, const char *name, qint64 &lo, qint64 &hi)
{
    const double a = call.Arg(0).Real, b = call.Arg(1).Real;
    auto fits = [](double v) { return v > -2147483649.0 && v < 2147483648.0; };
    if (!fits(a) || !fits(b)) {
        OperatorError(name, QStringLiteral("bornes non valides"));
        return false;
    }
    const qint64 ta = TruncToInt64(a), tb = TruncToInt64(b);
    lo = std::min(ta, tb);
    hi = std::max(ta, tb);
    return true;
}

// The progress window of a long run of terms: shown once the estimated total time passes
// the threshold, its gauge moved only when its value changes, closed on every way out.
class TermProgress {
public:
    TermProgress(qint64 count, double thresholdMs) : count_(count), threshold_(thresholdMs) {}
    TermProgress(const TermProgress &) = delete;
    TermProgress &operator=(const TermProgress &) = delete;

    // Before term k (0 for the first).
    void before(qint64 k)
    {
        if (k == 0) {
            clock_.start();
            return;
        }
        if (!level_.opened() && !plottingState().SuppressProgress) {
            const double elapsed = double(clock_.nsecsElapsed()) / 1e6;
            if (elapsed * double(count_) / double(k) > threshold_)
                level_.open(QStringLiteral("Veuillez patienter..."), true);
        }
        if (level_.opened()) {
            const int g = int(k * 1000 / count_);
            if (g > last_) {
                progressHost().UpdateProgressWindow(QString(), false, g);
                last_ = g;
                lastPumpNs_ = clock_.nsecsElapsed();
            } else if ((k & 255) == 0 && clock_.nsecsElapsed() - lastPumpNs_ > PumpIntervalNs) {
                // A gauge step of a long run can take seconds: pump in between, so that
                // a press on Stop is seen at once.
                progressHost().UpdateProgressWindow(QString(), true, -1);
                lastPumpNs_ = clock_.nsecsElapsed();
            }
        }
    }

private:
    qint64 count_;
    double threshold_;
    QElapsedTimer clock_;
    ProgressLevel level_;
    int last_ = -1;
    qint64 lastPumpNs_ = 0;
    static constexpr qint64 PumpIntervalNs = 50'000'000;
};

long double squared(const TComplexData &z)
{
    return static_cast<long double>(z.Real) * z.Real + static_cast<long double>(z.Imaginary) * z.Imaginary;
}

// The precision of a sum in double precision, or NaN when it is too large or too small for the
// test below to stand on it.
double sumPrecisionDouble(long double p)
{
    return p >= 0x1p-900L && p <= 0x1p900L ? double(p) : std::nan("");
}

// squared(T) < P · squared(S). Told in double precision (PD is P rounded) when the two sides
// are further apart than the roundings of either could bridge, which is nearly always; in
// extended precision only near the threshold, so that the sum stops at the same term.
bool termBelowPrecision(const TComplexData &t, const TComplexData &S, long double p, double pd)
{
    constexpr double Low = 0x1p-900, High = 0x1p900, Margin = 1e-9;
    const double dt = t.Real * t.Real + t.Imaginary * t.Imaginary;
    const double q = pd * (S.Real * S.Real + S.Imaginary * S.Imaginary);
    // Well inside the normal range (also false for NaN): relative errors below 1e-15.
    if (dt >= Low && dt <= High && q >= Low && q <= High) {
        if (dt > q * (1.0 + Margin))
            return false;
        if (dt < q * (1.0 - Margin))
            return true;
    }
    return squared(t) < p * squared(S);
}

} // namespace

namespace {

// The loop somme and produit share: the terms F(lo) .. F(hi) in order, with the progress
// window, Stop and the end of the evaluation on a failed term. add takes n and the term and
// returns false to leave the loop; the value comes back with the real-mode rule applied.
// Stopped, the run gives what it had computed, without a message, unless it runs inside another
// operator's expression argument: that operator ends on the stop too and says so, so the run
// reports its stop to it.
template <typename Add>
void runTerms(TOperatorCall &call, const char *name, double windowAfterMs, TComplexData start,
              Add add)
{
    if (missingExpression(call, 1))
        return;
    const TExprArgCallback &F = call.ExprArgs[0];
    const bool real = StartValueHandler(call);
    ErrorTextGuard keepEarlierTexts;
    qint64 lo = 0, hi = 0;
    if (!termRange(call, name, lo, hi))
        return;
    TComplexData value = start;
    bool stopped = false;
    {
        TermProgress progress(hi - lo + 1, windowAfterMs);
        for (qint64 n = lo; n <= hi; ++n) {
            progress.before(n - lo);
            if (stopFlags().any()) {
                stopped = true;
                break;
            }
            TComplexData t = ComplexZero;
            F(TComplexData(double(n), 0.0), t);
            // A term whose evaluation gave up on the stop (an operator of F said so) is no
            // term: the run ends as stopped without it.
            if (evalState().stopped() && stopFlags().any()) {
                stopped = true;
                break;
            }
            if (!add(n, lo, t, value))
                break;
            // A term that stops the evaluation ends the run with its own message.
            if (evalState().stopped())
                break;
        }
    }
    call.Result = value;
    if (real)
        call.Result.Imaginary = 0.0;
    if (!stopped)
        return;
    EvalState &st = evalState();
    if (call.InsideExpressionArgument) {
        st.ErrorText = StoppedErrorText(QString::fromUtf8(name));
        return;
    }
    st.ErrorText.clear();
    st.MathErrorText.clear();
    call.StopAnswered = true;
}

} // namespace

void OpSomme(TOperatorCall &call)
{
    const long double p = precisionParams().PREC_SOMME;
    const double pd = sumPrecisionDouble(p);
    runTerms(call, "somme", 0.0, ComplexZero,
             [p, pd](qint64 n, qint64 lo, const TComplexData &t, TComplexData &S) {
                 S = ComplexAdd(S, t);
                 // A precision of 0 (the default) or less never stops the sum.
                 return !(n > lo + 5 && p > 0 && termBelowPrecision(t, S, p, pd));
             });
}

void OpProduit(TOperatorCall &call)
{
    const double p = precisionParams().PREC_PRODUIT;
    const bool real = evalState().BNumberModeReal;
    runTerms(call, "produit", 2000.0, ComplexOne,
             [p, real](qint64 n, qint64 lo, TComplexData t, TComplexData &P) {
                 if (real)
                     t.Imaginary = 0.0;
                 const double size = modulus(P);
                 if (size > 0) {
                     if (!(modulus(t) < 1e150 / size)) {
                         OperatorError("produit", MachineErrorText());
                         return false;
                     }
                     P = ComplexMultiply(P, t);
                 }
                 return !(n > lo + 5 && modulus(ComplexSubtract(t, ComplexOne)) < p && n > 10);
             });
}

// ---- inverse functions and zeros ---------------------------------------------------------

namespace {

// x with F(x) = y, searched from the bounds x1 and x2; texts as finverse reports them.
TComplexData inverseOf(const TExprArgCallback &F, const TComplexData &x1, const TComplexData &x2,
                       const TComplexData &y, bool real)
{
    EvalState &st = evalState();
    const double q = precisionParams().PREC_FINVERSE;
    const double d1 = callAt(F, Cx(x1.Real, 0.0)).real() - y.Real;
    const double d2 = callAt(F, Cx(x2.Real, 0.0)).real() - y.Real;
    bool found = true;
    TComplexData a = x1, b = x2;
    // Unset until a scan finds a sample closer to the target than the ends.
    TComplexData best(std::nan(""), 0.0);
    if (d1 * d2 > 0) {
        TComplexData root = ComplexZero;
        ZBRAC(F, y, a, b, root, found);
        for (int N = 2; N <= 25 && !found; ++N)
            ScanBracket(F, y, x1, x2, N, a, b, best, found);
    }
    auto dropImaginary = [&] {
        if (real) {
            a.Imaginary = 0.0;
            b.Imaginary = 0.0;
            best.Imaginary = 0.0;
        }
    };
    dropImaginary();
    if (d1 * d2 <= 0) {
        for (int k = 0; k < 25 && std::fabs(b.Real - a.Real) > 0.01; ++k) {
            TComplexData a2 = a, b2 = b;
            ScanBracket(F, y, a, b, 4, a2, b2, best, found);
            if (found) {
                a = a2;
                b = b2;
            }
        }
        found = true;
        dropImaginary();
    }
    TComplexData R = ComplexZero;
    if (found) {
        double tol = 1e-12;
        SolveBracketed(F, y, a, b, tol, R);
    } else {
        // No scan came closer than the ends: Newton's method starts from the nearer end.
        if (std::isnan(best.Real))
            best = std::fabs(d1) <= std::fabs(d2) || std::isnan(d2) ? x1 : x2;
        SolveNewton(F, y, best, 1e-12, R,
                    [](const TExprArgCallback &f, const TComplexData &x) { return DerivativeAt(f, x); });
        bool failed = !st.ErrorText.isEmpty();
        if (failed) {
            st.ErrorText.clear();
        } else {
            const Cx fr = callAt(F, toCx(R));
            failed = y != ComplexZero ? std::norm(fr - toCx(y)) > q * std::norm(toCx(y))
                                      : std::abs(fr) > q;
        }
        if (failed) {
            DeferredError("finverse", notFoundText());
            R = ComplexZero;
        }
    }
    if (real)
        R.Imaginary = 0.0;
    return R;
}

} // namespace

void OpFInverse(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const TComplexData x1 = call.Arg(0), x2 = call.Arg(1), y = call.Arg(2);
    const bool real = StartValueHandler(call);
    ErrorTextGuard keepEarlierTexts;
    call.Result = inverseOf(call.ExprArgs[0], x1, x2, y, real);
}

void OpSolZero(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const TComplexData x1 = call.Arg(0), x2 = call.Arg(1);
    const bool real = StartValueHandler(call);
    ErrorTextGuard keepEarlierTexts;
    call.Result = inverseOf(call.ExprArgs[0], x1, x2, ComplexZero, real);
    EvalState &st = evalState();
    if (!st.ErrorText.isEmpty()) {
        st.ErrorText.clear();
        DeferredError("solzero", notFoundText());
    }
}

// ---- tangents ----------------------------------------------------------------------------

namespace {

// The last tangent computed, with everything its slope depends on. Only a slope that was
// computed without any message is kept.
struct TangentMemory {
    bool Valid = false;
    QString Expression;
    std::uint64_t OperatorStoreVersion = 0;
    bool RealMode = false;
    std::int32_t Method = 0, ChebNodes = 0;
    double Step = 0.0, Precision = 0.0;
    TComplexData TangentU, TangentSlope, TangentValue;

    bool matches(const TKeyedExprArg &key, const TComplexData &u) const
    {
        const PrecisionParams &pp = precisionParams();
        return Valid && Expression == key.Expression
               && OperatorStoreVersion == key.OperatorStoreVersion
               && RealMode == evalState().BNumberModeReal && Method == pp.METHOD_DERIV
               && ChebNodes == pp.NCHEB_DERIV && Step == pp.STEP_DERIV
               && Precision == pp.PREC_DERIV && TangentU == u;
    }
    void remember(const TKeyedExprArg &key, const TComplexData &u, const TComplexData &slope,
                  const TComplexData &value)
    {
        const PrecisionParams &pp = precisionParams();
        Valid = true;
        Expression = key.Expression;
        OperatorStoreVersion = key.OperatorStoreVersion;
        RealMode = evalState().BNumberModeReal;
        Method = pp.METHOD_DERIV;
        ChebNodes = pp.NCHEB_DERIV;
        Step = pp.STEP_DERIV;
        Precision = pp.PREC_DERIV;
        TangentU = u;
        TangentSlope = slope;
        TangentValue = value;
    }
};

TangentMemory &tangentMemory()
{
    static TangentMemory memory;
    return memory;
}

} // namespace

void ClearTangentMemory()
{
    tangentMemory() = TangentMemory();
}

void OpTangenteF(TOperatorCall &call)
{
    if (missingExpression(call, 1))
        return;
    const TExprArgCallback &F = call.ExprArgs[0];
    const TComplexData u = call.Arg(0), z = call.Arg(1);
    const TKeyedExprArg *key = F.target<TKeyedExprArg>();
    TangentMemory &memory = tangentMemory();
    TComplexData slope, value;
    if (key && memory.matches(*key, u)) {
        slope = memory.TangentSlope;
        value = memory.TangentValue;
    } else {
        bool failed;
        {
            ErrorTextGuard keepEarlierTexts;
            slope = DerivativeAt(F, u);
            value = fromCx(callAt(F, toCx(u)));
            failed = anyErrorText();
        }
        if (key && !failed)
            memory.remember(*key, u, slope, value);
    }
    call.Result = ComplexAdd(ComplexMultiply(ComplexSubtract(z, u), slope), value);
}

void RegisterCalculusHandlers()
{
    RegisterOperatorHandler(ohDeriv, OpDeriv);
    RegisterOperatorHandler(ohInteg, OpInteg);
    RegisterOperatorHandler(ohIntegpro, OpIntegPro);
    RegisterOperatorHandler(ohIntegexpert, OpIntegExpert);
    RegisterOperatorHandler(ohIntegminf, OpIntegMInf);
    RegisterOperatorHandler(ohIntegpinf, OpIntegPInf);
    RegisterOperatorHandler(ohInteginfinf, OpIntegInfInf);
    RegisterOperatorHandler(ohConvol, OpConvol);
    RegisterOperatorHandler(ohSomme, OpSomme);
    RegisterOperatorHandler(ohProduit, OpProduit);
    RegisterOperatorHandler(ohFinverse, OpFInverse);
    RegisterOperatorHandler(ohSolzero, OpSolZero);
    RegisterOperatorHandler(ohTangentef, OpTangenteF);
}

} // namespace jorvane
