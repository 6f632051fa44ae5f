#include "numericsfixture.h"

#include "numerics/integarc.h"
#include "numerics/integexpert.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"
#include "values/numbertext.h"

#include <chrono>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace jorvane {

namespace {

constexpr double Pi = std::numbers::pi;
const Cx I1(0.0, 1.0);

// The progress window as the driver sees it; can press Stop on the first gauge update.
struct RecordingProgressHost : IProgressHost {
    int opened = 0;
    QList<int> closed; // the levels closed (-1: every level)
    QString caption;
    std::vector<int> gauge;
    bool stopOnUpdate = false;
    int OpenProgressWindow(const QString &c, bool showGauge) override
    {
        ++opened;
        caption = c;
        EXPECT_TRUE(showGauge);
        return 0;
    }
    void UpdateProgressWindow(const QString &c, bool pumpOnly, int value) override
    {
        EXPECT_TRUE(c.isEmpty());
        EXPECT_FALSE(pumpOnly);
        gauge.push_back(value);
        if (stopOnUpdate)
            stopFlags().ProgressStopFlag = true;
    }
    void CloseProgressWindow(bool clearAll, int level) override { closed << (clearAll ? -1 : level); }
    int waitPumps = 0;
    void UpdateWaitWindow(const QString &, bool pumpOnly, int, bool, double, bool) override
    {
        EXPECT_TRUE(pumpOnly);
        ++waitPumps;
    }
};

// The calculator's wait window is up while the integral runs.
struct WaitingNumericsHost : RecordingNumericsHost {
    bool WaitWindowShown() const override { return true; }
};

TExprArgCallback lnCallback()
{
    return [](const TComplexData &x, TComplexData &r) { r = ComplexLn(x); };
}

} // namespace

class IntegExpertTest : public NumericsTest {
protected:
    void SetUp() override
    {
        NumericsTest::SetUp();
        lnState().reset();
        expertState().reset();
    }
    void TearDown() override
    {
        setProgressHost(nullptr);
        NumericsTest::TearDown();
    }

    static TComplexData expert(const TExprArgCallback &f, Cx a, Cx b, double prec = 1e-9)
    {
        return IntegExpert(f, fromCx(a), fromCx(b), prec, 0.1 * std::abs(b - a), true);
    }

    // No logarithm left tracking, no expert integral left open.
    static void expectIdle()
    {
        const LnBranchState &ln = lnState();
        EXPECT_EQ(ln.LnLevel, -1);
        EXPECT_FALSE(ln.LnTrackMode);
        EXPECT_FALSE(ln.LnRecordMode);
        EXPECT_FALSE(ln.LnCalledSignal);
        EXPECT_EQ(expertState().Depth, -1);
    }
};

TEST_F(IntegExpertTest, IntegratesAlongStraightPaths)
{
    checkIntegrals(
        {
            {"z^2 from 0 to 1", [](Cx z) { return z * z; }, 0.0, 1.0, 1.0 / 3, 1e-9},
            {"z from 0 to 1+i", [](Cx z) { return z; }, 0.0, Cx(1, 1), I1, 1e-9},
            {"1 from 0 to 1+i", [](Cx) { return Cx(1.0); }, 0.0, Cx(1, 1), Cx(1, 1), 1e-9},
            {"exp from 0 to 1", [](Cx z) { return std::exp(z); }, 0.0, 1.0, std::exp(1.0) - 1, 1e-8},
            {"exp from 0 to pi i", [](Cx z) { return std::exp(z); }, 0.0, Cx(0, Pi), -2.0, 1e-8},
            {"cos from 1+2i to 0", [](Cx z) { return std::cos(z); }, Cx(1, 2), 0.0,
             -std::sin(Cx(1, 2)), 1e-8},
            // 159 periods whose integral, 1 - cos 1000, is small next to the integrand's size.
            {"sin from 0 to 1000", [](Cx z) { return std::sin(z); }, 0.0, 1000.0,
             0.4376209237092970089, 1e-7},
        },
        [](const TExprArgCallback &f, const Cx &a, const Cx &b) { return expert(f, a, b); });
    expectIdle();
}

TEST_F(IntegExpertTest, EqualBoundsAndSingularBounds)
{
    int calls = 0;
    TExprArgCallback counted = [&](const TComplexData &x, TComplexData &r) {
        ++calls;
        r = x;
    };
    EXPECT_EQ(expert(counted, Cx(2, 3), Cx(2, 3)), ComplexZero);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());

    // 1/z is undefined at the lower bound: reported before any step.
    TExprArgCallback inverse = [&](const TComplexData &x, TComplexData &r) {
        ++calls;
        r = ComplexDivide(ComplexOne, x);
    };
    EXPECT_EQ(expert(inverse, 0.0, 1.0), ComplexZero);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("integexpert: |l'une des deux bornes d'intégration est probablement "
                             "une singularité de la fonction à intégrer"));
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());

    // A bound that is not a finite number gives no path to walk.
    calls = 0;
    evalState().reset();
    EXPECT_EQ(expert(counted, 0.0, Cx(std::numeric_limits<double>::infinity(), 0)), ComplexZero);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("integexpert: |non convergence"));
    EXPECT_EQ(calls, 0);
    expectIdle();
}

// Poles just off the segment, on either side: the steps shrink past them and the value is the
// difference of the logarithm at the ends (the segment does not cross its cut).
TEST_F(IntegExpertTest, PassesClosePoles)
{
    for (const Cx pole : {Cx(0.5, 1e-3), Cx(0.5, -1e-3), Cx(0.3, 0.01)}) {
        SCOPED_TRACE(pole);
        evalState().reset();
        const TComplexData r = expert(fn([pole](Cx z) { return 1.0 / (z - pole); }), 0.0, 1.0);
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
        EXPECT_NEAR(std::abs(toCx(r) - (std::log(1.0 - pole) - std::log(-pole))), 0.0, 1e-7);
    }
    expectIdle();
}

// Through a pole the integral diverges: the driver locates the point it cannot pass, on a real
// path as a real number (the estimate extrapolates real points).
TEST_F(IntegExpertTest, ReportsAnUnintegrablePointOnThePath)
{
    const auto pole = [](Cx at, int order) -> TExprArgCallback {
        return [at, order](const TComplexData &x, TComplexData &r) {
            r = fromCx(1.0 / std::pow(toCx(x) - at, order));
        };
    };
    struct Case {
        const char *name;
        TExprArgCallback f;
        Cx a, b, where;
    };
    const Case cases[] = {
        {"1/z", pole(0.0, 1), -1.0, 1.0, 0.0},
        {"1/(z-0.5)", pole(0.5, 1), 0.0, 1.0, 0.5},
        {"1/(z-0.3)^2", pole(0.3, 2), 0.0, 1.0, 0.3},
        {"1/(z-1-i), a complex path", pole(Cx(1, 1), 1), 0.0, Cx(2, 2), Cx(1, 1)},
    };
    const QString prefix =
        QStringLiteral("integexpert: |non convergence, singularité inintégrable proche de ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        evalState().ErrorText.clear();
        EXPECT_EQ(expert(c.f, c.a, c.b), ComplexZero);
        ASSERT_TRUE(evalState().ErrorText.startsWith(prefix)) << evalState().ErrorText.toStdString();
        const QString shown = evalState().ErrorText.mid(prefix.size());
        bool ok = false;
        const TComplexData where = StrToNumberVariant(shown, QStringLiteral("i"), ok);
        EXPECT_TRUE(ok);
        EXPECT_LT(std::abs(toCx(where) - c.where), 1e-6);
        if (c.a.imag() == 0 && c.b.imag() == 0) {
            EXPECT_FALSE(shown.contains(u'i')) << shown.toStdString();
        }
        expectIdle();
    }
}

TEST_F(IntegExpertTest, HalfCircleFollowsResidueTheory)
{
    EXPECT_EQ(ArcSweep(-1.0, 1.0), -Pi);
    EXPECT_EQ(ArcSweep(1.0, -1.0), Pi);
    EXPECT_EQ(ArcSweep(ComplexI, TComplexData(0, -1)), Pi);
    EXPECT_EQ(ArcSweep(TComplexData(-1, -1), TComplexData(-1, 1)), -Pi);
    EXPECT_EQ(ArcSweep(TComplexData(0, -1), TComplexData(2, -1)), Pi);

    struct Case {
        const char *what;
        Cx (*f)(Cx);
        Cx a, b;
        int kind;
        Cx expected;
    };
    const Case cases[] = {
        // Counter-clockwise below the real axis round the pole: +pi i; clockwise above: -pi i.
        {"1/z below", [](Cx z) { return 1.0 / z; }, -1.0, 1.0, 1, Cx(0, Pi)},
        {"1/z above", [](Cx z) { return 1.0 / z; }, -1.0, 1.0, 0, Cx(0, -Pi)},
        {"1/(z-1) round 1, from 2 to 0 above", [](Cx z) { return 1.0 / (z - 1.0); }, 2.0, 0.0, 0,
         Cx(0, Pi)},
        // Without a pole inside, the half circle gives the straight-path value.
        {"z from -1 to 1", [](Cx z) { return z; }, -1.0, 1.0, 1, 0.0},
        {"exp from 0 to 1+i", [](Cx z) { return std::exp(z); }, 0.0, Cx(1, 1), 0,
         std::exp(Cx(1, 1)) - 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        evalState().reset();
        const TComplexData r = RombergOnArc(fn(c.f), fromCx(c.a), fromCx(c.b), c.kind, 1e-9);
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
        EXPECT_NEAR(std::abs(toCx(r) - c.expected), 0.0, 1e-8);
    }
    // A real integrand between real bounds: the first level cancels, the value is exactly real.
    const TComplexData one = RombergOnArc(fn([](Cx) { return Cx(1.0); }), 0.0, 2.0, 1, 1e-9);
    EXPECT_NEAR(one.Real, 2.0, 1e-9);
    EXPECT_EQ(one.Imaginary, 0.0);
    int calls = 0;
    TExprArgCallback counted = [&](const TComplexData &, TComplexData &r) {
        ++calls;
        r = ComplexOne;
    };
    EXPECT_EQ(RombergOnArc(counted, 1.0, 1.0, 1, 1e-9), ComplexZero);
    EXPECT_EQ(calls, 0);
}

// ln z from -1-i to -1+i: the segment crosses the cut at -1, and the branch must continue
// there. Reference: z ln z - z at the ends, with ln(-1+i) taken on the continued branch
// (argument -5pi/4), which is also the integral of (ln|z| + i arg z) i dt, z = -1 + i t.
TEST_F(IntegExpertTest, FollowsTheLogarithmAcrossItsCut)
{
    const Cx a(-1, -1), b(-1, 1);
    const Cx lnA(0.5 * std::log(2.0), -0.75 * Pi), lnB(0.5 * std::log(2.0), -1.25 * Pi);
    const Cx expected = (b * lnB - b) - (a * lnA - a);
    ASSERT_NEAR(std::abs(expected - Cx(2 * Pi, std::log(2.0) - 2 + Pi / 2)), 0.0, 1e-14);

    TComplexData r = expert(lnCallback(), a, b);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_NEAR(std::abs(toCx(r) - expected), 0.0, 1e-7);
    expectIdle();

    // 1/z along the same path: the continued logarithm's change, -pi/2 i.
    r = expert(fn([](Cx z) { return 1.0 / z; }), a, b);
    EXPECT_NEAR(std::abs(toCx(r) - (lnB - lnA)), 0.0, 1e-8);

    // The half circle on the same segment bulges left through -2: the branch must continue
    // along it too, although its samples come in no path order.
    {
        LnTrackingDriver driver;
        ASSERT_TRUE(driver.Probe([&] { ComplexLn(fromCx(a)); }));
        driver.StartTracking();
        r = RombergOnArcLog(lnCallback(), fromCx(a), fromCx(b), 0, 1e-9);
    }
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_NEAR(std::abs(toCx(r) - expected), 0.0, 1e-6);
    expectIdle();
}

TEST_F(IntegExpertTest, NestedIntegralsKeepTheirOwnLevels)
{
    // The inner integral runs at depth 1 and tracks its logarithm one level up.
    int innerDepth = -5, innerLevel = -5, outerDepth = -5;
    TExprArgCallback outer = [&](const TComplexData &z, TComplexData &r) {
        outerDepth = expertState().Depth;
        TExprArgCallback inner = [&](const TComplexData &t, TComplexData &v) {
            innerDepth = expertState().Depth;
            v = ComplexLn(ComplexAdd(t, ComplexOne));
            innerLevel = lnState().LnLevel;
        };
        r = IntegExpert(inner, ComplexZero, z, 1e-10, 0.1 * std::abs(toCx(z)), true);
    };
    const TComplexData r = expert(outer, 0.0, 1.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    // The integral over [0,1] of (z+1) ln(z+1) - z.
    EXPECT_NEAR(r.Real, 2 * std::log(2.0) - 1.25, 1e-7);
    EXPECT_EQ(outerDepth, 0);
    EXPECT_EQ(innerDepth, 1);
    EXPECT_EQ(innerLevel, 1);
    expectIdle();
}

TEST_F(IntegExpertTest, StopEndsTheIntegralAtAnyDepth)
{
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "stop inside a nested integral" : "stop at the top level");
        evalState().reset();
        stopFlags().reset();
        int calls = 0;
        // Nested, the first evaluations all belong to the upper bound's inner integral.
        const int stopAt = nested ? 400 : 60;
        TExprArgCallback leaf = [&](const TComplexData &x, TComplexData &r) {
            if (++calls == stopAt)
                stopFlags().ProgressStopFlag = true; // the Stop button, pumped meanwhile
            r = ComplexLn(ComplexAdd(x, TComplexData(3, 0)));
        };
        TExprArgCallback outer = [&](const TComplexData &z, TComplexData &r) {
            r = IntegExpert(leaf, ComplexZero, z, 1e-9, 0.1, true);
        };
        const TComplexData r = expert(nested ? outer : leaf, 0.0, Cx(4, 1));
        EXPECT_EQ(r, ComplexZero);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("integexpert: |calcul arrêté"));
        expectIdle();
    }
}

// A slow start makes the remaining time look long: the outermost call opens the progress
// window, moves its gauge and closes it at the end; Stop pressed there ends the integral.
// Meanwhile the wait window, when shown, is left to pump its messages.
TEST_F(IntegExpertTest, ShowsProgressAndHonoursItsStopButton)
{
    for (const bool pressStop : {false, true}) {
        SCOPED_TRACE(pressStop ? "Stop pressed" : "runs to the end");
        evalState().reset();
        stopFlags().reset();
        RecordingProgressHost host;
        host.stopOnUpdate = pressStop;
        setProgressHost(&host);
        WaitingNumericsHost waiting;
        setNumericsHost(&waiting);
        TExprArgCallback slow = [&host](const TComplexData &x, TComplexData &r) {
            if (x.Real < 0.3 && host.opened == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            r = fromCx(std::exp(Cx(0, 40) * toCx(x)));
        };
        const TComplexData r = expert(slow, 0.0, 1.0);
        EXPECT_EQ(host.opened, 1);
        EXPECT_EQ(host.caption, QStringLiteral("Veuillez patienter..."));
        EXPECT_EQ(host.closed, QList<int>{0}) << "the level it opened closes, once";
        ASSERT_FALSE(host.gauge.empty());
        EXPECT_TRUE(std::is_sorted(host.gauge.begin(), host.gauge.end()));
        EXPECT_GE(host.gauge.front(), 0);
        EXPECT_LE(host.gauge.back(), 1000);
        if (pressStop) {
            EXPECT_EQ(r, ComplexZero);
            EXPECT_EQ(evalState().ErrorText, QStringLiteral("integexpert: |calcul arrêté"));
            EXPECT_EQ(host.gauge.size(), 1u);
        } else {
            EXPECT_TRUE(evalState().ErrorText.isEmpty());
            EXPECT_NEAR(std::abs(toCx(r) - (std::exp(Cx(0, 40)) - 1.0) / Cx(0, 40)), 0.0, 1e-8);
            // Over a second of work: the wait window pumped its messages at least once.
            EXPECT_GE(host.waitPumps, 1);
        }
        setProgressHost(nullptr);
        setNumericsHost(&this->host);
    }
}

TEST_F(IntegExpertTest, EarlierDeferredTextSurvives)
{
    TExprArgCallback noisy = [](const TComplexData &x, TComplexData &r) {
        evalState().DeferredErrorText = QStringLiteral("fct: |texte de l'intégrant");
        r = x;
    };
    evalState().DeferredErrorText = QStringLiteral("somme: |texte antérieur");
    TComplexData r = expert(noisy, 0.0, 2.0);
    EXPECT_NEAR(r.Real, 2.0, 1e-9);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("somme: |texte antérieur"));
    // With nothing earlier, what the integrand left does not outlive the call.
    evalState().reset();
    r = expert(noisy, 0.0, 2.0);
    EXPECT_TRUE(evalState().DeferredErrorText.isEmpty());
    // The same when the integral fails at a bound.
    evalState().DeferredErrorText = QStringLiteral("somme: |texte antérieur");
    TExprArgCallback undefinedAtZero = [](const TComplexData &x, TComplexData &r) {
        r = ComplexDivide(ComplexOne, x);
    };
    expert(undefinedAtZero, 0.0, 1.0);
    EXPECT_FALSE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("somme: |texte antérieur"));
}

// An exception from the integrand, whether the steps absorb it or it leaves the driver,
// never leaves the logarithm tracking or the depth behind.
TEST_F(IntegExpertTest, ExceptionsLeaveTheStateIdle)
{
    TExprArgCallback throwsAtA = [](const TComplexData &x, TComplexData &r) {
        r = ComplexLn(x);
        if (x.Real == 1)
            throw std::runtime_error("integrand failed");
    };
    EXPECT_THROW(expert(throwsAtA, 1.0, 3.0), std::runtime_error);
    expectIdle();

    TExprArgCallback throwsInside = [](const TComplexData &x, TComplexData &r) {
        r = ComplexLn(x);
        if (x.Real > 1.9 && x.Real < 2.1)
            throw std::runtime_error("integrand failed");
    };
    try {
        expert(throwsInside, 1.0, 3.0);
    } catch (const std::runtime_error &) {
    }
    expectIdle();
}

TEST_F(IntegExpertTest, SortByProjectionOrdersAlongThePath)
{
    std::vector<Cx> points{Cx(3, 0), Cx(1, 5), Cx(2, -1), Cx(1, -2), Cx(0, 0)};
    std::vector<double> mags{3, 1, 2, 11, 0};
    SortByProjection(points, mags, 3, Cx(1, 0), Cx(0, 0));
    // The first four by real part, equal ones in their former order; the fifth untouched.
    const std::vector<Cx> want{Cx(1, 5), Cx(1, -2), Cx(2, -1), Cx(3, 0), Cx(0, 0)};
    EXPECT_EQ(points, want);
    EXPECT_EQ(mags, (std::vector<double>{1, 11, 2, 3, 0}));
    // Points already in path order stay as they are.
    std::vector<Cx> ordered{Cx(0, 1), Cx(0.5, -3), Cx(0.5, 2), Cx(4, 0)};
    std::vector<double> m4{1, 2, 3, 4};
    const std::vector<Cx> before = ordered;
    SortByProjection(ordered, m4, 3, Cx(2, 0), Cx(1, 0));
    EXPECT_EQ(ordered, before);
    EXPECT_EQ(m4, (std::vector<double>{1, 2, 3, 4}));
}

} // namespace jorvane
