#include "numerics/romberg.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "common/program/progresshost.h"
#include "numerics/numericshost.h"
#include "values/numbertext.h"

namespace jorvane {

IntegrationState &integrationState()
{
    static IntegrationState state;
    return state;
}

namespace {

const QString &waitCaption()
{
    static const QString text = QStringLiteral("Veuillez patienter...");
    return text;
}

QString boundText(const QString &name)
{
    return name
           + QStringLiteral(": |l'une des deux bornes d'intégration est probablement une "
                            "singularité de la fonction à intégrer");
}

QString machineText(const QString &name)
{
    return name + QStringLiteral(": |") + MachineErrorText();
}

QString stopText()
{
    return QStringLiteral("|") + QString::fromUtf8(StopMessage);
}

// Raises a nesting counter for the lifetime of one call, on every path.
class Nesting {
public:
    explicit Nesting(int &counter) : counter_(counter) { ++counter_; }
    ~Nesting() { --counter_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;
    bool outermost() const { return counter_ == 1; }

private:
    int &counter_;
};

qint64 gauge(qint64 done, qint64 total)
{
    return total > 0 ? done * 1000 / total : 0;
}

void setGauge(qint64 value)
{
    progressHost().UpdateProgressWindow(QString(), false, int(std::clamp<qint64>(value, 0, 1000)));
}

// Neville's tableau on any abscissa type; distance gives |xa - x|.
template<typename X, typename Dist>
bool neville(std::span<const X> xa, std::span<const TComplexData> ya, int n, const X &x, Cx &y,
             Cx &dy, Dist distance)
{
    std::vector<Cx> C(n), D(n);
    int ns = 1; // 1-based, as the tableau's bookkeeping reads best that way
    double dif = distance(xa[0], x);
    for (int i = 0; i < n; ++i) {
        const double dift = distance(xa[i], x);
        if (dift < dif) {
            ns = i + 1;
            dif = dift;
        }
        C[i] = D[i] = toCx(ya[i]);
    }
    y = C[ns - 1];
    --ns;
    for (int m = 1; m < n; ++m) {
        for (int i = 0; i < n - m; ++i) {
            const auto ho = xa[i] - x;
            const auto hp = xa[i + m] - x;
            const Cx w = C[i + 1] - D[i];
            const auto den = ho - hp;
            if (den == decltype(den)(0))
                return false;
            const Cx q = w / Cx(den);
            D[i] = Cx(hp) * q;
            C[i] = Cx(ho) * q;
        }
        if (2 * ns < n - m) {
            dy = C[ns];
        } else {
            dy = D[ns - 1];
            --ns;
        }
        y += dy;
    }
    return true;
}

enum class Sample { Taken, Stopped, Failed };

// Whether text is the refusal of an integration that did not converge ("integ: |non
// convergence (...)", "integpro: |non convergence", ...).
bool isNonConvergence(const QString &text)
{
    return text.contains(QStringLiteral(": |non convergence"));
}

// f at a point inside the range. Stopped when a Stop button was pressed (tested before the
// point's own failure: an operator of the integrand that ended on the stop has left a text, and
// the caller reports the stop); Failed, with the machine-error text, when f cannot be evaluated
// there. An integral inside f that did not converge is no singularity of f: its refusal is
// kept, and the integration ends as not converging rather than as a machine error.
Sample interiorSample(const TExprArgCallback &f, const Cx &x, const QString &name, Cx &v)
{
    v = callAt(f, x);
    if (stopFlags().any())
        return Sample::Stopped;
    if (anyErrorText()) {
        EvalState &st = evalState();
        if (isNonConvergence(st.ErrorText))
            st.MathErrorText.clear();
        else
            st.ErrorText = machineText(name);
        return Sample::Failed;
    }
    return Sample::Taken;
}

// Sets a flag for the lifetime of one scope and gives back its earlier value on every path.
class FlagScope {
public:
    FlagScope(bool &flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool saved_;
};

// An 8-point rule on a panel [0, 1] that integrates every polynomial of degree 14 exactly:
// the nodes are the roots of P8(2u-1) - P7(2u-1)/2 (P the Legendre polynomials), the weights
// those of the interpolating polynomial. The roots are irrational: no node falls on a point of
// the trapezoid grids, whatever the refinement. Unlike the Gauss–Legendre rule the nodes are
// not symmetric about the panel's middle: a step of the integrand between the two middle nodes
// of a symmetric rule counts as if it were at the middle, a point of the trapezoid grids, and
// the equally spaced steps of int(k*x+c) could then come out of both with the same error.
constexpr std::array<double, 8> PanelNodes = {
    0.0215627305634029580056, 0.110019997526342325477, 0.255076362448575063471,
    0.434865205178529015168,  0.622418271207877734731, 0.79013736844884866047,
    0.91498499217348945551,   0.9842684057862681205};
constexpr std::array<double, 8> PanelWeights = {
    0.0549216331206099330638, 0.119778322340215247696, 0.166628588061240546148,
    0.188379408269117907156,  0.182040989367809982631, 0.149457437021647525892,
    0.098041589718849927495,  0.0407520321005089299183};

// A second opinion on a Romberg estimate. The trapezoid samples of an integrand that oscillates
// in step with the grid (cos(400·x) on [0;1], whose 64 steps are each just short of a period)
// look like a slow function, and the extrapolations agree on its integral: only samples away
// from that grid can tell. Level l sums the 8-point rule above over 2^l equal panels of the
// range; the panels end on points of the coarse trapezoid grids, so that a kink there (|x| on
// [-1;3]) is exact for both rules. An estimate is confirmed when a level agrees with it, or
// when the extrapolation of the levels to zero panel width does (a periodic integrand with
// kinks inside the panels, |sin(3·x)| on [0;pi], whose sums lose a factor of 4 at each
// level). The levels are kept from stage to stage. An integrand evaluated here may itself
// integrate: those integrals confirm their own estimates.
class OffGridCheck {
public:
    // progress runs every 1000 samples, so that a long check can show the progress window and
    // its Stop button.
    OffGridCheck(const TExprArgCallback &f, const Cx &a, const Cx &b, const QString &name,
               const std::function<void()> &progress)
        : f_(f), a_(a), b_(b), name_(name), progress_(progress)
    {}

    // Whether ss is confirmed, computing further levels of up to 4 samples per trapezoid
    // interval of the stage (the last level has as many as the last stage's trapezoid grid).
    // False, with the text set, as soon as a sample fails or a Stop button is pressed.
    bool confirms(const Cx &ss, double eps, qint64 intervals)
    {
        for (size_t l = 0; l < sums_.size(); ++l)
            if (agrees(ss, eps, l))
                return true;
        while (levels() < MaxLevels && 8 * (qint64(1) << levels()) <= 4 * intervals) {
            if (!addLevel())
                return false;
            if (agrees(ss, eps, sums_.size() - 1))
                return true;
        }
        return false;
    }

    // The integral of |f| by the finest level, computing the first when there is none; a
    // negative value, with the text set, when a sample fails or a Stop button is pressed.
    double size()
    {
        if (sums_.empty() && !addLevel())
            return -1.0;
        return scales_.back();
    }

private:
    static constexpr int MaxLevels = 14;
    int levels() const { return int(sums_.size()); }

    // The precision is relative, and absolute near zero: relative to what is summed, the
    // integral of |f|. An integral near zero beside a large one of |f| (cos(150.7*x) on
    // [0;0.3127000537570007]: -5.5e-8 where |f| sums to 0.2) carries the rounding of that
    // size, far above its own.
    static bool close(const Cx &ss, const Cx &estimate, double eps, double scale)
    {
        return std::abs(ss - estimate) <= eps * std::max(std::abs(ss), scale);
    }

    bool agrees(const Cx &ss, double eps, size_t l) const
    {
        if (close(ss, toCx(sums_[l]), eps, scales_[l]))
            return true;
        if (l < 2)
            return false;
        const size_t n = std::min<size_t>(l + 1, 5);
        std::array<double, 5> widths{};
        for (size_t i = 0; i < n; ++i)
            widths[i] = std::ldexp(1.0, -2 * int(l + 1 - n + i));
        TComplexData y, dy;
        XPOLINT(std::span<const double>(widths.data(), n),
                std::span<const TComplexData>(&sums_[l + 1 - n], n), int(n), 0.0, y, dy);
        return close(ss, toCx(y), eps, scales_[l]) && close(ss, ss + toCx(dy), eps, scales_[l]);
    }

    bool addLevel()
    {
        const qint64 panels = qint64(1) << levels();
        const Cx span = b_ - a_;
        Cx sum = 0.0;
        double scale = 0.0;
        FlagScope ownChecks(integrationState().ConfirmedOutside, false);
        for (qint64 p = 0; p < panels; ++p) {
            for (size_t k = 0; k < PanelNodes.size(); ++k) {
                const double u = (double(p) + PanelNodes[k]) / double(panels);
                Cx v;
                if (interiorSample(f_, a_ + span * u, name_, v) != Sample::Taken)
                    return false;
                sum += PanelWeights[k] * v;
                scale += PanelWeights[k] * std::abs(v);
                if (++samples_ % 1000 == 0)
                    progress_();
            }
        }
        const double width = 1.0 / double(panels);
        sums_.push_back(fromCx(sum * span * width));
        scales_.push_back(scale * std::abs(span) * width);
        return true;
    }

    const TExprArgCallback &f_;
    Cx a_, b_;
    const QString &name_;
    const std::function<void()> &progress_;
    qint64 samples_ = 0;
    std::vector<TComplexData> sums_;
    std::vector<double> scales_;
};

} // namespace

void XPOLINT(std::span<const double> xa, std::span<const TComplexData> ya, int n, double x,
             TComplexData &y, TComplexData &dy)
{
    n = std::min<int>(n, int(std::min(xa.size(), ya.size())));
    if (n < 1) {
        y = dy = ComplexZero;
        return;
    }
    if (std::all_of(ya.begin(), ya.begin() + n, [&](const TComplexData &v) { return v == ya[0]; })) {
        y = ya[0];
        dy = ComplexZero;
        return;
    }
    Cx yy = 0.0, dd = 0.0;
    const bool ok = neville<double>(xa, ya, n, x, yy, dd,
                                    [](double u, double v) { return std::abs(u - v); });
    y = fromCx(yy);
    dy = fromCx(dd);
    if (!ok)
        evalState().ErrorText = QStringLiteral("DENX=0.0: erreur dans XPOLINT");
}

void POLINT(std::span<const TComplexData> xa, std::span<const TComplexData> ya, int n,
            const TComplexData &x, TComplexData &y, TComplexData &dy)
{
    n = std::min<int>(n, int(std::min(xa.size(), ya.size())));
    if (n < 1) {
        y = dy = ComplexZero;
        return;
    }
    std::vector<Cx> xs(n);
    for (int i = 0; i < n; ++i)
        xs[i] = toCx(xa[i]);
    Cx yy = 0.0, dd = 0.0;
    const bool ok = neville<Cx>(std::span<const Cx>(xs), ya, n, toCx(x), yy, dd,
                                [](const Cx &u, const Cx &v) { return std::abs(u - v); });
    y = fromCx(yy);
    dy = fromCx(dd);
    if (!ok)
        evalState().ErrorText = QStringLiteral("DEN=0: erreur dans POLINT");
}

void TrapezoidStep(const TExprArgCallback &f, const TComplexData &a0, const TComplexData &b0,
                   TComplexData &s, int n, bool progressShown, qint64 done, qint64 total,
                   const QString &name)
{
    EvalState &st = evalState();
    if (a0 == b0) {
        s = ComplexZero;
        return;
    }
    const Cx a = toCx(a0), b = toCx(b0);
    if (n <= 1) {
        // f at a bound; false when it cannot be evaluated there.
        auto atBound = [&](const Cx &x, Cx &v) {
            v = callAt(f, x);
            if (!st.stopped())
                return true;
            st.ErrorText = boundText(name);
            st.MathErrorText.clear();
            s = ComplexZero;
            return false;
        };
        Cx fa, fb;
        if (atBound(a, fa) && atBound(b, fb))
            s = fromCx(0.5 * (b - a) * (fa + fb));
        return;
    }
    // Stages whose point count a 64-bit counter cannot hold are left undone.
    if (n > 62)
        return;
    const qint64 it = qint64(1) << (n - 2);
    const Cx del = (b - a) / double(it);
    Cx x = a + 0.5 * del;
    Cx sum = 0.0;
    for (qint64 j = 1; j <= it; ++j) {
        Cx v;
        switch (interiorSample(f, x, name, v)) {
        case Sample::Stopped:
            return;
        case Sample::Failed:
            s = ComplexZero;
            return;
        case Sample::Taken:
            break;
        }
        sum += v;
        x += del;
        if (progressShown && j % 1000 == 0)
            setGauge(gauge(done + j, total));
    }
    s = fromCx(0.5 * (toCx(s) + (b - a) * sum / double(it)));
}

TComplexData IntegRomberg(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                          double eps, const QString &name)
{
    Cx ss = 0.0;
    {
        ProgressLevel progress;
        ErrorTextGuard keepEarlierTexts;
        Nesting nesting(integrationState().IntegNesting);
        EvalState &st = evalState();
        if (!(a == b)) {
            constexpr int jmax = 17;
            std::array<double, jmax + 2> h{};
            std::array<TComplexData, jmax + 2> s{};
            std::array<Cx, jmax + 2> extrapolated{};
            qint64 total = 0;
            for (int k = 1; k <= jmax; ++k)
                total += k >= 2 ? qint64(1) << (k - 2) : 0;
            h[1] = 1.0;
            s[1] = ComplexZero;
            QElapsedTimer clock;
            clock.start();
            qint64 done = 0;
            bool accepted = false;
            double lastError = 0.0;
            // The outermost integration opens the progress window once it has run 2 s.
            const std::function<void()> showProgress = [&] {
                if (!nesting.outermost())
                    return;
                if (!progress.opened() && clock.elapsed() > 2000)
                    progress.open(waitCaption(), true);
                if (progress.opened())
                    setGauge(gauge(done, total));
            };
            OffGridCheck check(f, toCx(a), toCx(b), name, showProgress);
            // An integral taken at a trapezoid sample of an enclosing integ is confirmed by the
            // enclosing one: its check samples off the grid, where every integral inside confirms
            // its own estimate, and inner estimates wrong at the trapezoid samples make the
            // enclosing estimate disagree with it. A triple integral then confirms only the
            // integrals at the samples of the checks, not every one of its inner integrals.
            const bool confirmedOutside = integrationState().ConfirmedOutside;
            // After a sample that failed or ended on a stop. An operator of the integrand that
            // ended on a stop has left its own text: the integral ends as stopped, with its last
            // extrapolation, not as failed.
            const auto endOnFailure = [&] {
                if (stopFlags().any()) {
                    st.ErrorText = stopText();
                    st.MathErrorText.clear();
                } else {
                    ss = 0.0;
                }
            };
            for (int j = 1; j <= jmax && !accepted; ++j) {
                const qint64 stagePoints = j >= 2 ? qint64(1) << (j - 2) : 0;
                {
                    FlagScope inGrid(integrationState().ConfirmedOutside, true);
                    TrapezoidStep(f, a, b, s[j], j, progress.opened(), done, total, name);
                }
                done += stagePoints;
                if (!st.ErrorText.isEmpty()) {
                    endOnFailure();
                    break;
                }
                if (j >= 5) {
                    TComplexData y, dy;
                    XPOLINT(std::span<const double>(&h[j - 4], 5),
                            std::span<const TComplexData>(&s[j - 4], 5), 5, 0.0, y, dy);
                    ss = toCx(y);
                    const Cx dss = toCx(dy);
                    lastError = std::abs(dss);
                    extrapolated[j] = ss;
                    showProgress();
                    if (stopFlags().any()) {
                        st.ErrorText = stopText();
                        break;
                    }
                    const double rel = std::abs(ss) > 0 ? std::abs(dss) / std::abs(ss) : std::abs(dss);
                    if (j >= 10) {
                        const double spread = std::max({std::abs(extrapolated[j] - extrapolated[j - 1]),
                                                        std::abs(extrapolated[j - 1] - extrapolated[j - 2]),
                                                        std::abs(extrapolated[j - 2] - extrapolated[j - 3])});
                        // An integral that is zero to rounding: the relative test can never pass.
                        if (spread < 1e-14 && std::abs(ss) < rel)
                            accepted = true;
                    }
                    // A small error estimate may come from samples that miss the integrand's
                    // oscillation (cos(100·x) agreeing by chance, cos(64·pi·x) sampled only where
                    // it is 1, |sin(100·x)| whose 32 first steps nearly match its period and
                    // whose first extrapolations agree exactly): accept only once the samples
                    // are 64 to the range, and only when the extrapolations of two successive
                    // stages agree as well.
                    if (rel <= eps && j >= 7) {
                        const double step = std::abs(extrapolated[j] - extrapolated[j - 1]);
                        if (step <= eps * (std::abs(ss) > 0 ? std::abs(ss) : 1.0))
                            accepted = true;
                    }
                    // An estimate the sums off the grid do not confirm goes on to the next stage.
                    if (accepted && !confirmedOutside) {
                        accepted = check.confirms(ss, eps, qint64(1) << (j - 1));
                        if (stopFlags().any() || !st.ErrorText.isEmpty()) {
                            endOnFailure();
                            break;
                        }
                    }
                    if (accepted)
                        break;
                }
                s[j + 1] = s[j];
                h[j + 1] = 0.25 * h[j];
            }
            // Near zero the relative test can fail for good: an integral of 1e-8 beside an
            // integral of |f| of 1 has an error estimate of rounding, 1e-16, too large for the
            // relative test and too small for the test of zero. An inner integral of a nested
            // one meets such values wherever it passes through zero, and its refusal would end
            // the whole integration: once the stages are spent, its estimate is taken when the
            // last extrapolations agree to the precision times the integral of |f|, absolute
            // near 0 as the precision is, and the estimate is confirmed as any other.
            if (!accepted && !nesting.outermost() && st.ErrorText.isEmpty() && !stopFlags().any()) {
                const double spread = std::max({std::abs(extrapolated[jmax] - extrapolated[jmax - 1]),
                                                std::abs(extrapolated[jmax - 1] - extrapolated[jmax - 2]),
                                                std::abs(extrapolated[jmax - 2] - extrapolated[jmax - 3])});
                const double size = check.size();
                if (size > 0 && std::max(spread, lastError) <= eps * size)
                    accepted = confirmedOutside || check.confirms(ss, eps, qint64(1) << (jmax - 1));
                if (stopFlags().any() || !st.ErrorText.isEmpty())
                    endOnFailure();
            }
            if (!accepted && st.ErrorText.isEmpty())
                st.ErrorText = name + QStringLiteral(": |")
                               + QStringLiteral("non convergence (précision souhaitée non atteinte, "
                                                "dernier résultat=%1)")
                                     .arg(VariantToDisplayText(fromCx(ss), st.ComplexNumberString));
        }
        // Deferred texts of the integrand's own evaluations are dropped; the caller's come back.
        st.DeferredErrorText.clear();
    }
    const QString &text = evalState().ErrorText;
    if (!text.isEmpty() && !text.endsWith(QString::fromUtf8(StopMessage))) {
        if (text == machineText(name))
            IntegFailureAdvice(1);
        else if (text != boundText(name))
            IntegFailureAdvice(0);
    }
    return fromCx(ss);
}

void MidInfStep(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                TComplexData &s, int n, bool progressShown, qint64 done, qint64 total,
                int &dropped)
{
    EvalState &st = evalState();
    const Cx t0 = 1.0 / toCx(b), t1 = 1.0 / toCx(a);
    const Cx w = t1 - t0;
    // One sample of f(1/t)/t²; a point that cannot be evaluated is counted, not added.
    auto g = [&](const Cx &t) -> Cx {
        const Cx x = 1.0 / t;
        const Cx v = callAt(f, x);
        if (anyErrorText()) {
            st.clearErrors();
            ++dropped;
            return 0.0;
        }
        return v * x * x;
    };
    if (n <= 1) {
        const Cx x = 2.0 / (t0 + t1);
        const Cx v = callAt(f, x);
        if (anyErrorText()) {
            st.clearErrors();
            ++dropped;
            s = ComplexZero;
        } else {
            s = fromCx(w * v * x * x);
        }
        return;
    }
    // Stages whose point count a 64-bit counter cannot hold are left undone.
    if (n > 40)
        return;
    qint64 it = 1;
    for (int k = 2; k < n; ++k)
        it *= 3;
    const Cx del = w * (1.0 / double(it)) / 3.0;
    const Cx ddel = del + del;
    Cx t = t0 + 0.5 * del;
    Cx sum = 0.0;
    for (qint64 j = 1; j <= it; ++j) {
        sum += g(t);
        t += ddel;
        sum += g(t);
        t += del;
        if (progressShown && j % 1000 == 0)
            setGauge(gauge(done + j, total));
        // Both Stop buttons end the run, as in every other integration.
        if (stopFlags().any())
            return;
    }
    s = fromCx((toCx(s) + w * sum / double(it)) / 3.0);
}

TComplexData ZINFROMBERG(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                         TInfStepRoutine step, double eps)
{
    ErrorTextGuard keepEarlierTexts;
    EvalState &st = evalState();
    if (a == b)
        return ComplexZero;
    // The rule works in 1/x: both ends away from 0 and on the same side of it.
    if (!(a.Real * b.Real > 0 || a.Imaginary * b.Imaginary > 0)) {
        st.ErrorText = QStringLiteral("bornes non valides dans ZINFROMBERG");
        return ComplexZero;
    }
    constexpr int imax = 14;
    std::array<double, imax + 2> h{};
    std::array<TComplexData, imax + 2> s{};
    h[1] = 1.0;
    s[1] = ComplexZero;
    double previousError = 1e308, lastError = 1e308;
    QElapsedTimer clock;
    clock.start();
    ProgressLevel progress;
    qint64 total = 0;
    for (int k = 2; k <= imax; ++k) {
        qint64 p = 1;
        for (int q = 2; q < k; ++q)
            p *= 3;
        total += p;
    }
    qint64 done = 0;
    qint64 stagePoints = 0;
    int dropped = 0;
    Cx ss = 0.0;
    bool finished = false;
    for (int i = 1; i <= imax && !finished; ++i) {
        stagePoints = i <= 1 ? 0 : (i == 2 ? 1 : stagePoints * 3);
        step(f, a, b, s[i], i, progress.opened(), done, total, dropped);
        done += stagePoints;
        // Points of the integrand that ended on a stop are not points it cannot evaluate.
        if (stopFlags().any()) {
            ss = 0.0;
            st.ErrorText = stopText();
            break;
        }
        if (dropped > 0) {
            // A sum that misses points would look like a result: report it instead.
            ss = 0.0;
            st.ErrorText = QStringLiteral("points non évaluables: non convergence dans ZINFROMBERG");
            break;
        }
        if (i >= 5) {
            if (i % 2 == 0)
                previousError = lastError;
            TComplexData y, dy;
            XPOLINT(std::span<const double>(&h[i - 4], 5),
                    std::span<const TComplexData>(&s[i - 4], 5), 5, 0.0, y, dy);
            ss = toCx(y);
            const Cx dss = toCx(dy);
            if (!progress.opened() && clock.elapsed() > 1000)
                progress.open(waitCaption(), true);
            if (progress.opened())
                setGauge(gauge(done, total));
            if (stopFlags().any()) {
                ss = 0.0;
                st.ErrorText = stopText();
                break;
            }
            double err = std::abs(ss) > 0 ? std::abs(dss) / std::abs(ss) : std::abs(dss);
            if (i >= 8 && std::abs(ss) <= 1e-14)
                err = std::abs(dss);
            lastError = err;
            if (err <= eps)
                break;
            if (i % 2 == 0 && i > 5 && err > previousError / 2 && !progress.opened())
                progress.open(QStringLiteral("L'intégrale semble ne pas converger... Vous pouvez arrêter."), true);
        }
        s[i + 1] = s[i];
        h[i + 1] = h[i] * 0.11111111111111111111;
        if (i == imax) {
            st.ErrorText = QStringLiteral("trop d'itérations dans ZINFROMBERG");
            finished = true;
        }
    }
    return fromCx(ss);
}

QString IntegExpertWarningText()
{
    return QStringLiteral("Attention: integexpert est basé sur un algorithme \"expérimental\" et "
                          "doit être utilisé avec précaution, \ren particulier dans le cas de "
                          "fonctions présentant des singularités périodiques.\rLes résultats "
                          "fournis par integexpert ne sont absolument pas garantis!");
}

QString IntegAdviceText(int which)
{
    if (which == 0)
        return QStringLiteral("integ: l'intégrale n'a pas convergé.\r\rLa dérivée de l'intégrant "
                              "peut présenter une singularité sur le chemin d'intégration.\rVous "
                              "pouvez essayer l'opérateur integpro en lieu et place de integ.");
    return QStringLiteral("integ: l'intégrale n'a pas abouti.\r\rL'intégrant semble présenter une "
                          "singularité sur le chemin d'intégration.\rVous pouvez essayer "
                          "l'opérateur integexpert en lieu et place de integ.\r\r")
           + IntegExpertWarningText();
}

void IntegFailureAdvice(int which)
{
    if (which == 0)
        numericsHost().ShowAdvice(7, TAdvicePicture::ImageIntegToIntegAdvanced, IntegAdviceText(0));
    else
        numericsHost().ShowAdvice(13, TAdvicePicture::ImageIntegToIntegExpert, IntegAdviceText(1));
}

} // namespace jorvane
