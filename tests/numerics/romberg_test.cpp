#include "numerics/romberg.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>

#include "../support/datalines.h"
#include "numericsfixture.h"
#include "values/numbertext.h"

namespace jorvane {
namespace {

using RombergTest = NumericsTest;

using std::numbers::pi;
constexpr double Infinity = 1e100; // what the integral operators pass for an infinite bound

const QString boundMessage = QStringLiteral(
    "integ: |l'une des deux bornes d'intégration est probablement une singularité de la "
    "fonction à intégrer");

TEST_F(RombergTest, EqualBoundsGiveZeroWithoutEvaluating)
{
    int calls = 0;
    TExprArgCallback f = [&](const TComplexData &, TComplexData &r) { ++calls; r = ComplexOne; };
    EXPECT_EQ(IntegRomberg(f, {2, 0}, {2, 0}, 1e-9), ComplexZero);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(integrationState().IntegNesting, 0);
}

TEST_F(RombergTest, KnownIntegrals)
{
    checkIntegrals({
        {"sin on [0, 2pi]", [](Cx x) { return std::sin(x); }, 0.0, 2 * pi, 0.0, 1e-12},
        {"x^2 on [0, 1]", [](Cx x) { return x * x; }, 0.0, 1.0, 1.0 / 3, 1e-12},
        {"constant 2 on [1, 4]", [](Cx) { return Cx(2.0); }, 1.0, 4.0, 6.0, 1e-13},
        {"exp on the path 0 to i pi", [](Cx z) { return std::exp(z); }, 0.0, Cx(0, pi), -2.0, 1e-10},
        {"1/(1+x^2) on [0, 1]", [](Cx x) { return 1.0 / (1.0 + x * x); }, 0.0, 1.0, pi / 4, 1e-9},
        // Oscillations that the first stages sample at equal values or by chance agree on:
        // sin(100)/100, and 0 for cos(64 pi x) (every sample of the first stages is 1).
        {"cos(100x) on [0, 1]", [](Cx x) { return std::cos(100.0 * x); }, 0.0, 1.0,
         -0.005063656411097587937, 1e-11},
        {"cos(64 pi x) on [0, 1]", [](Cx x) { return std::cos(64 * pi * x); }, 0.0, 1.0, 0.0, 1e-11},
    }, [](const TExprArgCallback &f, Cx a, Cx b) { return IntegRomberg(f, fromCx(a), fromCx(b), 1e-9); });
    EXPECT_TRUE(host.dialogs.empty());
}

// data/integ_oscillating_cases.txt (written by integ_oscillating_cases.py beside it with
// mpmath): an integrand family, its frequency k, the bounds, the exact integral and the kind.
// Samples that fall in step with the oscillation (cos(400*x) on [0;1]: each of 64 steps just
// short of a period) agree on the integral of a slower function: such an estimate must never
// come back as a result. A "value" must come back right; an "either" right or as non
// convergence.
TEST_F(RombergTest, OscillatingIntegralsAreRightOrRefused)
{
    const std::map<QString, std::function<double(double, double)>> families = {
        {"sin2", [](double k, double x) { return std::sin(k * x) * std::sin(k * x); }},
        {"cos", [](double k, double x) { return std::cos(k * x); }},
        {"sin", [](double k, double x) { return std::sin(k * x); }},
        {"abssin", [](double k, double x) { return std::abs(std::sin(k * x)); }},
        {"xcos", [](double k, double x) { return x * std::cos(k * x); }},
        {"expsin", [](double k, double x) { return std::exp(-x) * std::sin(k * x); }},
    };
    const auto bound = [](const QString &text, bool &ok) {
        ok = true;
        return text == QLatin1String("pi") ? pi : text.toDouble(&ok);
    };
    const QString refusal = QStringLiteral("integ: |non convergence (précision souhaitée non atteinte");
    int values = 0, refused = 0;
    const std::vector<DataLine> lines =
        ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/integ_oscillating_cases.txt"));
    ASSERT_EQ(lines.size(), 408u);
    for (const auto &[number, fields] : lines) {
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(number).arg(fields.join(u' ')).toStdString());
        bool ok = fields.size() == 6 && families.count(fields[0]) == 1;
        const double k = ok ? fields[1].toDouble(&ok) : 0;
        const double a = ok ? bound(fields[2], ok) : 0;
        const double b = ok ? bound(fields[3], ok) : 0;
        const double exact = ok ? fields[4].toDouble(&ok) : 0;
        const bool either = ok && fields[5] == QLatin1String("either");
        ASSERT_TRUE(ok && (either || fields[5] == QLatin1String("value")));
        evalState().reset();
        const auto &g = families.at(fields[0]);
        const TComplexData r = IntegRomberg(fn([&g, k](Cx x) { return Cx(g(k, x.real())); }), {a, 0},
                                            {b, 0}, 1e-9);
        const QString &text = evalState().ErrorText;
        if (text.isEmpty()) {
            EXPECT_LE(std::abs(r.Real - exact), std::max(1e-9 * std::abs(exact), 1e-13 * (b - a)))
                << QString::number(r.Real, 'g', 17).toStdString();
            ++values;
        } else {
            EXPECT_TRUE(either) << text.toStdString();
            EXPECT_TRUE(text.startsWith(refusal)) << text.toStdString();
            ++refused;
        }
    }
    // Most of the table comes back as values; the refusals are among the "either" lines.
    EXPECT_GE(values, 330);
    EXPECT_LE(refused, 98);
}

// The n-fold integral from 0 of g, at b: integ(integ(...;0;x);0;x);0;b), each level an
// integration of its own whose integrand is the inner one.
TComplexData repeatedIntegral(const std::function<double(double)> &g, int n, double b)
{
    TExprArgCallback f = [&g](const TComplexData &x, TComplexData &r) { r = {g(x.Real), 0}; };
    if (n > 1)
        f = [&g, n](const TComplexData &x, TComplexData &r) { r = repeatedIntegral(g, n - 1, x.Real); };
    return IntegRomberg(f, {0, 0}, {b, 0}, 1e-9);
}

// data/integ_nearzero_step_cases.txt (written by integ_nearzero_step_cases.py beside it with
// mpmath): a family, k, c, the bounds, the exact integral and the kind. An integral near zero
// beside a large integral of |f| (cos(150.7*x) on [0;0.3127000537570007]: -5.5e-8 where
// |cos| sums to 0.2) is as right as the precision allows, relative to what is summed; nested
// integrals meet such inner values wherever an inner integral passes through zero, and must
// come back whole. Steps int(k*x+c) come back right or as non convergence, never as another
// value: equally spaced jumps can fool every rule whose samples share their pattern. Near zero
// the rounding of the sums counts: 1e-12 per unit of range.
TEST_F(RombergTest, NearZeroNestedAndStepIntegralsAreRightOrRefused)
{
    const QString refusal = QStringLiteral("integ: |non convergence (précision souhaitée non atteinte");
    int nearZeroValues = 0, steps = 0, stepValues = 0;
    const std::vector<DataLine> lines =
        ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/integ_nearzero_step_cases.txt"));
    ASSERT_EQ(lines.size(), 264u);
    for (const auto &[number, fields] : lines) {
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(number).arg(fields.join(u' ')).toStdString());
        bool ok = fields.size() == 7;
        std::array<double, 5> v{};
        for (int i = 0; i < 5 && ok; ++i)
            v[i] = fields[i + 1].toDouble(&ok);
        const auto [k, c, a, b, exact] = v;
        const QString family = ok ? fields[0] : QString();
        const bool either = ok && fields[6] == QLatin1String("either");
        ASSERT_TRUE(ok && (either || fields[6] == QLatin1String("value")));
        evalState().reset();
        TComplexData r;
        if (family == QLatin1String("cos")) {
            r = IntegRomberg(fn([k](Cx x) { return std::cos(k * x); }), {a, 0}, {b, 0}, 1e-9);
        } else if (family == QLatin1String("step")) {
            ++steps;
            r = IntegRomberg(fn([k, c](Cx x) { return std::trunc(k * x.real() + c); }), {a, 0},
                             {b, 0}, 1e-9);
        } else {
            ASSERT_TRUE(family.startsWith(QLatin1String("nest")));
            const int n = family[4].digitValue();
            const bool damped = family.endsWith(QLatin1String("expcos"));
            r = repeatedIntegral([k, damped](double x) { return (damped ? std::exp(-x) : 1.0) * std::cos(k * x); },
                                 n, b);
        }
        const QString &text = evalState().ErrorText;
        if (text.isEmpty()) {
            EXPECT_LE(std::abs(r.Real - exact), std::max(1e-9 * std::abs(exact), 1e-12 * (b - a)))
                << QString::number(r.Real, 'g', 17).toStdString();
            nearZeroValues += family == QLatin1String("cos");
            stepValues += family == QLatin1String("step");
        } else {
            EXPECT_TRUE(either) << text.toStdString();
            EXPECT_TRUE(text.startsWith(refusal)) << text.toStdString();
        }
    }
    // 26 of the 40 near zero come back as values, as before the confirmation off the grid.
    EXPECT_GE(nearZeroValues, 26);
    std::cout << stepValues << " of " << steps << " step integrals answered, the rest refused\n";
}

// An integral inside an integrand is confirmed by the enclosing integration: at the trapezoid
// samples (multiples of 2^-16) it skips its own check, at the samples of the enclosing check
// (off the grid) it confirms its own estimate. Were it unchecked there too, cos(400*t) on
// [0;1], whose trapezoid samples in step with the oscillation agree on 0.4006 where the
// integral is sin(400)/400, would make the integral of x*(that integral) come back as 0.2003.
TEST_F(RombergTest, AnInnerIntegralIsConfirmedAtTheOffGridSamplesOfTheOuterOne)
{
    int onGrid = 0, offGrid = 0, wrong = 0;
    TExprArgCallback outer = [&](const TComplexData &x, TComplexData &r) {
        const bool grid = std::ldexp(x.Real, 16) == std::floor(std::ldexp(x.Real, 16));
        ++(grid ? onGrid : offGrid);
        wrong += integrationState().ConfirmedOutside != grid;
        const double s = x.Real;
        r = IntegRomberg(fn([s](Cx t) { return s * std::exp(-t); }), {0, 0}, {1, 0}, 1e-9);
        wrong += integrationState().ConfirmedOutside != grid;
    };
    EXPECT_NEAR(IntegRomberg(outer, {0, 0}, {1, 0}, 1e-9).Real, 0.5 * (1 - std::exp(-1.0)), 1e-13);
    EXPECT_EQ(onGrid, 65);
    EXPECT_EQ(offGrid, 8);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(integrationState().ConfirmedOutside);
}

// An inner integral that does not converge is no machine error of the outer one: its
// integrand is defined there. The outer integral ends with the inner refusal and the
// integpro advice, not "erreur machine" and the integexpert advice.
TEST_F(RombergTest, AnInnerRefusalIsNoMachineError)
{
    // cos(2^18*pi*t) is 1 on every trapezoid grid of [0;1] and sums to nothing elsewhere:
    // refused whatever the outer variable.
    TExprArgCallback outer = [](const TComplexData &x, TComplexData &r) {
        const double s = x.Real;
        r = IntegRomberg(fn([s](Cx t) { return s * std::cos(std::ldexp(pi, 18) * t); }), {0, 0},
                         {1, 0}, 1e-9);
    };
    IntegRomberg(outer, {0, 0}, {1, 0}, 1e-9);
    EXPECT_TRUE(evalState().ErrorText.startsWith(
        QStringLiteral("integ: |non convergence (précision souhaitée non atteinte")))
        << evalState().ErrorText.toStdString();
    ASSERT_FALSE(host.dialogs.empty());
    EXPECT_EQ(host.dialogs.back(), 7);
    EXPECT_EQ(std::count(host.dialogs.begin(), host.dialogs.end(), 13), 0);
}

// Checking an estimate away from the trapezoid grid adds 8 samples to a smooth integrand's 65,
// and samples there are samples of the integrand like any other: one that cannot be evaluated
// is an interior failure, a Stop pressed there stops the integration with its last estimate.
TEST_F(RombergTest, SamplesOffTheGrid)
{
    int calls = 0;
    EXPECT_NEAR(IntegRomberg(fn([&](Cx x) { ++calls; return std::exp(x); }), {0, 0}, {1, 0}, 1e-9).Real,
                std::numbers::e - 1, 1e-14);
    EXPECT_EQ(calls, 65 + 8);

    // Defined only on the points of the trapezoid grids (multiples of 2^-16).
    const auto onGrid = [](double x) { return std::ldexp(x, 16) == std::floor(std::ldexp(x, 16)); };
    evalState().reset();
    TExprArgCallback gridOnly = [&](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (onGrid(x.Real))
            r = fromCx(std::exp(toCx(x)));
        else
            evalState().ErrorText = QStringLiteral("ln: |x=0");
    };
    EXPECT_EQ(IntegRomberg(gridOnly, {0, 0}, {1, 0}, 1e-9), ComplexZero);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("integ: |erreur machine"));
    EXPECT_EQ(host.dialogs, std::vector<int>{13});

    host.dialogs.clear();
    evalState().reset();
    TExprArgCallback stopOffGrid = [&](const TComplexData &x, TComplexData &r) {
        if (!onGrid(x.Real))
            stopFlags().WaitStopFlag = true;
        r = fromCx(std::exp(-toCx(x)));
    };
    const TComplexData r = IntegRomberg(stopOffGrid, {0, 0}, {1, 0}, 1e-9);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
    EXPECT_NEAR(r.Real, 1 - std::exp(-1.0), 1e-12);
    EXPECT_TRUE(host.dialogs.empty());
}

// cos(2^18*pi*x) is 1 at every point of the trapezoid grids (multiples of 2^-16): every stage
// gives 1 where the integral is 0. No Gauss sum confirms it, and the refusal costs the 65537
// trapezoid samples and Gauss sums of at most as many nodes as the last grid: 8 + 16 + ... +
// 65536.
TEST_F(RombergTest, AnIntegrandInStepWithEveryGridIsRefusedAtABoundedCost)
{
    int calls = 0;
    const TComplexData r = IntegRomberg(
        fn([&](Cx x) { ++calls; return std::cos(std::ldexp(pi, 18) * x); }), {0, 0}, {1, 0}, 1e-9);
    EXPECT_EQ(r, ComplexOne);
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("integ: |non convergence (précision souhaitée non atteinte, dernier résultat=1)"));
    EXPECT_EQ(calls, 65537 + 8 * ((1 << 14) - 1));
}

TEST_F(RombergTest, SingularBoundIsReportedWithoutAdvice)
{
    // 1/x on [0, 1]: the value type reports the division at 0 as "erreur machine".
    TExprArgCallback inv = [](const TComplexData &x, TComplexData &r) {
        if (x == ComplexZero) {
            evalState().MathErrorText = MachineErrorText();
            r = ComplexZero;
            return;
        }
        r = fromCx(1.0 / toCx(x));
    };
    EXPECT_EQ(IntegRomberg(inv, {0, 0}, {1, 0}, 1e-9), ComplexZero);
    EXPECT_EQ(evalState().ErrorText, boundMessage);
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(RombergTest, InteriorFailureAdvisesIntegexpert)
{
    // Undefined at the midpoint, which stage 2 samples.
    TExprArgCallback f = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real == 0.5)
            evalState().ErrorText = QStringLiteral("ln: |x=0");
        else
            r = ComplexOne;
    };
    EXPECT_EQ(IntegRomberg(f, {0, 0}, {1, 0}, 1e-9), ComplexZero);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("integ: |erreur machine"));
    ASSERT_EQ(host.dialogs, std::vector<int>{13});
    EXPECT_TRUE(host.texts[0].startsWith(QStringLiteral("integ: l'intégrale n'a pas abouti.\r\r")));
    EXPECT_TRUE(host.texts[0].contains(QStringLiteral("algorithme \"expérimental\" et doit")));
}

TEST_F(RombergTest, NonConvergenceKeepsTheLastEstimateAndAdvisesIntegpro)
{
    // 1/sqrt(x) with the bound value set to 0: the trapezoid sums creep towards 2 far too slowly.
    auto f = fn([](Cx x) { return x == Cx(0.0) ? Cx(0.0) : 1.0 / std::sqrt(x); });
    const TComplexData r = IntegRomberg(f, {0, 0}, {1, 0}, 1e-12);
    const QString prefix = QStringLiteral(
        "integ: |non convergence (précision souhaitée non atteinte, dernier résultat=");
    EXPECT_EQ(evalState().ErrorText, prefix + VariantToDisplayText(r, QStringLiteral("i")) + ")");
    EXPECT_NEAR(r.Real, 2.0, 0.05);
    ASSERT_EQ(host.dialogs, std::vector<int>{7});
    EXPECT_TRUE(host.texts[0].startsWith(QStringLiteral("integ: l'intégrale n'a pas convergé.")));
}

TEST_F(RombergTest, EarlierDeferredTextSurvives)
{
    // As "asec(0.5) + integ(...)" in real mode: the integral must not wipe the first message.
    const QString earlier = QStringLiteral("asec: |x hors domaine");
    evalState().DeferredErrorText = earlier;
    const TComplexData r = IntegRomberg(fn([](Cx x) { return x * x; }), {0, 0}, {3, 0}, 1e-9);
    EXPECT_NEAR(r.Real, 9.0, 1e-10);
    EXPECT_EQ(evalState().DeferredErrorText, earlier);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(RombergTest, NestedIntegralsEachKeepTheirOwnContext)
{
    // The double integral of x·y over [0,1]x[0,2] is 1.
    TExprArgCallback outer = [](const TComplexData &x, TComplexData &r) {
        const double xs = x.Real;
        EXPECT_EQ(integrationState().IntegNesting, 1);
        r = IntegRomberg(fn([xs](Cx y) { return xs * y; }), {0, 0}, {2, 0}, 1e-10);
    };
    EXPECT_NEAR(IntegRomberg(outer, {0, 0}, {1, 0}, 1e-9).Real, 1.0, 1e-10);
    EXPECT_EQ(integrationState().IntegNesting, 0);
}

TEST_F(RombergTest, InfiniteRanges)
{
    // integpinf(exp(-x); 0): a finite stretch and a tail.
    auto decay = fn([](Cx x) { return std::exp(-x); });
    const TComplexData head = IntegRomberg(decay, {0, 0}, {1, 0}, 1e-9, QStringLiteral("integpinf"));
    const TComplexData tail = ZINFROMBERG(decay, {1, 0}, {Infinity, 0}, MidInfStep, 1e-9);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_NEAR(head.Real + tail.Real, 1.0, 1e-8);

    // integinfinf(exp(-x^2)): two tails and the middle.
    auto gauss = fn([](Cx x) { return std::exp(-x * x); });
    const double total = ZINFROMBERG(gauss, {-Infinity, 0}, {-1, 0}, MidInfStep, 1e-9).Real
                         + IntegRomberg(gauss, {-1, 0}, {1, 0}, 1e-9).Real
                         + ZINFROMBERG(gauss, {1, 0}, {Infinity, 0}, MidInfStep, 1e-9).Real;
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_NEAR(total, 1.7724538509055160, 1e-8);

    // 1/x^2 on [1, inf) is 1.
    EXPECT_NEAR(ZINFROMBERG(fn([](Cx x) { return 1.0 / (x * x); }), {1, 0}, {Infinity, 0},
                            MidInfStep, 1e-9).Real,
                1.0, 1e-8);
}

TEST_F(RombergTest, TailWithUndefinedPointsIsNotAResult)
{
    // Undefined beyond x = 5: dropping those points would give about exp(-1) - exp(-5).
    TExprArgCallback f = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real > 5)
            evalState().ErrorText = QStringLiteral("f: |non défini");
        else
            r = fromCx(std::exp(-toCx(x)));
    };
    const TComplexData r = ZINFROMBERG(f, {1, 0}, {Infinity, 0}, MidInfStep, 1e-9);
    EXPECT_EQ(r, ComplexZero);
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("points non évaluables: non convergence dans ZINFROMBERG"));

    int dropped = 0;
    TComplexData s = ComplexZero;
    MidInfStep(f, {1, 0}, {Infinity, 0}, s, 3, false, 0, 1, dropped);
    EXPECT_GT(dropped, 0);
}

TEST_F(RombergTest, StopEndsEachIntegrationWithItsStopText)
{
    int calls = 0;
    const auto stopAfter = [&](int n, bool wait) {
        calls = 0;
        return TExprArgCallback([&calls, n, wait](const TComplexData &x, TComplexData &r) {
            if (++calls == n)
                (wait ? stopFlags().WaitStopFlag : stopFlags().ProgressStopFlag) = true;
            r = fromCx(std::exp(-toCx(x)));
        });
    };
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait);
        evalState().reset();
        stopFlags().reset();
        const TComplexData r = IntegRomberg(stopAfter(3, wait), {0, 0}, {1, 0}, 1e-15);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
        // Every stage after the stop keeps its estimate, so the last extrapolation is the
        // first trapezoid (1 + 1/e)/2.
        EXPECT_NEAR(r.Real, (1 + std::exp(-1.0)) / 2, 1e-15);
        EXPECT_LT(calls, 40);

        evalState().reset();
        stopFlags().reset();
        const TComplexData t = ZINFROMBERG(stopAfter(3, wait), {1, 0}, {Infinity, 0}, MidInfStep, 1e-15);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
        EXPECT_EQ(t, ComplexZero);
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// An operator of the integrand (a sum) that ends on the stop leaves its own text: integ and the
// infinite tails end as stopped, not with a failure of their own, and give no advice.
TEST_F(RombergTest, AStopEndedInsideTheIntegrandIsAStop)
{
    for (const int stopAt : {1, 3, 40}) {
        SCOPED_TRACE(stopAt);
        int calls = 0;
        const TExprArgCallback f = [&](const TComplexData &x, TComplexData &r) {
            r = fromCx(std::exp(-toCx(x)));
            if (++calls >= stopAt) {
                stopFlags().WaitStopFlag = true;
                evalState().ErrorText = QStringLiteral("somme: |calcul arrêté");
                r = ComplexZero;
            }
        };
        evalState().reset();
        stopFlags().reset();
        IntegRomberg(f, {0, 0}, {1, 0}, 1e-15);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
        evalState().reset();
        stopFlags().reset();
        calls = 0;
        EXPECT_EQ(ZINFROMBERG(f, {1, 0}, {Infinity, 0}, MidInfStep, 1e-15), ComplexZero);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// Records the progress window's life (the levels closed); can press Stop when the gauge first
// moves, as a user would while the window pumps events.
struct RombergProgressHost : IProgressHost {
    QStringList opened;
    QList<int> closed;
    int updates = 0;
    bool stopOnUpdate = false;
    int OpenProgressWindow(const QString &caption, bool) override
    {
        opened << caption;
        return opened.size() - 1;
    }
    void UpdateProgressWindow(const QString &, bool, int) override
    {
        ++updates;
        if (stopOnUpdate)
            stopFlags().ProgressStopFlag = true;
    }
    void CloseProgressWindow(bool clearAll, int level) override { closed << (clearAll ? -1 : level); }
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override {}
};

TEST_F(RombergTest, DivergingTailOpensTheWarningWindowAndStopEndsIt)
{
    RombergProgressHost progress;
    setProgressHost(&progress);
    // 1/x on [1, inf) diverges: the error stops shrinking and the window invites to stop.
    auto inv = fn([](Cx x) { return 1.0 / x; });
    ZINFROMBERG(inv, {1, 0}, {Infinity, 0}, MidInfStep, 1e-9);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("trop d'itérations dans ZINFROMBERG"));
    ASSERT_FALSE(progress.opened.isEmpty());
    EXPECT_EQ(progress.opened[0],
              QStringLiteral("L'intégrale semble ne pas converger... Vous pouvez arrêter."));
    EXPECT_EQ(progress.closed, QList<int>{0}) << "the level it opened closes, once";

    // Stop pressed in that window.
    evalState().reset();
    progress = RombergProgressHost();
    progress.stopOnUpdate = true;
    EXPECT_EQ(ZINFROMBERG(inv, {1, 0}, {Infinity, 0}, MidInfStep, 1e-9), ComplexZero);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("|calcul arrêté"));
    EXPECT_EQ(progress.closed, QList<int>{0}) << "the level it opened closes, once";
    setProgressHost(nullptr);
}

TEST_F(RombergTest, BoundsThatAreNotATailAreRefused)
{
    for (auto [a, b] : {std::pair{0.0, 1e100}, std::pair{-1.0, 1e100}}) {
        evalState().reset();
        EXPECT_EQ(ZINFROMBERG(fn([](Cx x) { return x; }), {a, 0}, {b, 0}, MidInfStep, 1e-9), ComplexZero);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("bornes non valides dans ZINFROMBERG"));
    }
}

TEST_F(RombergTest, NevilleExtrapolation)
{
    // A quartic through five points is reproduced exactly at any x.
    const auto p = [](double x) { return Cx(1 + 2 * x - x * x * x + 0.5 * x * x * x * x, 3 * x); };
    const double xa[] = {1.0, 0.25, 0.0625, 0.015625, 0.00390625};
    std::vector<TComplexData> ya;
    for (double x : xa)
        ya.push_back(fromCx(p(x)));
    TComplexData y, dy;
    XPOLINT(xa, ya, 5, 0.0, y, dy);
    EXPECT_NEAR(std::abs(toCx(y) - p(0.0)), 0.0, 1e-12);
    XPOLINT(xa, ya, 5, 0.5, y, dy);
    EXPECT_NEAR(std::abs(toCx(y) - p(0.5)), 0.0, 1e-12);

    const std::vector<TComplexData> same(5, TComplexData(2, -1));
    XPOLINT(xa, same, 5, 0.0, y, dy);
    EXPECT_EQ(y, TComplexData(2, -1));
    EXPECT_EQ(dy, ComplexZero);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());

    const double twice[] = {1.0, 1.0};
    const TComplexData two[] = {{1, 0}, {2, 0}};
    XPOLINT(twice, two, 2, 0.0, y, dy);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("DENX=0.0: erreur dans XPOLINT"));

    // Complex abscissae: z^2 through three points.
    evalState().reset();
    const TComplexData za[] = {{0, 0}, {1, 1}, {2, -1}};
    std::vector<TComplexData> za2;
    for (const TComplexData &z : za)
        za2.push_back(fromCx(toCx(z) * toCx(z)));
    POLINT(za, za2, 3, {0.5, 2}, y, dy);
    EXPECT_NEAR(std::abs(toCx(y) - Cx(0.5, 2) * Cx(0.5, 2)), 0.0, 1e-12);
    const TComplexData zsame[] = {{1, 1}, {1, 1}};
    POLINT(zsame, two, 2, {0, 0}, y, dy);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("DEN=0: erreur dans POLINT"));
}

} // namespace
} // namespace jorvane
