// The calculus operators through the handler frame: derivatives, integrals on finite and
// infinite ranges, sums and products, inverse functions, zeros and tangents. Reference values
// are known integrals and derivatives (∫ e^(-x²) = √π, ∫ 1/(1+x²) = π, Gaussian convolutions),
// exact sums and products, and the roots of polynomials.
#include "operators/calculusops.h"

#include "common/program/progresshost.h"
#include "numerics/derivatives.h"
#include "numerics/integexpert.h"
#include "numerics/precision.h"
#include "numerics/romberg.h"
#include "operators/plottingstate.h"

#include "operatorsfixture.h"

#include <algorithm>
#include <chrono>
#include <complex>
#include <tuple>
#include <limits>
#include <thread>
#include <functional>
#include <vector>

namespace jorvane::testing {
namespace {

using Fn = std::function<Cx(Cx)>;

class CalculusTest : public OperatorsTest {
protected:
    void registerMore() override
    {
        RegisterCalculusHandlers();
        resetAll();
    }
    void TearDown() override
    {
        resetAll();
        OperatorsTest::TearDown();
    }
    static void resetAll()
    {
        precisionParams().reset();
        stopFlags().reset();
        plottingState().reset();
        integrationState().reset();
        expertState().reset();
        ClearTangentMemory();
        setProgressHost(nullptr);
    }

    // A callback that counts its evaluations in `count`.
    TExprArgCallback fn(Fn f)
    {
        return [this, f](const TComplexData &x, TComplexData &r) {
            ++count;
            r = fromCx(f(toCx(x)));
        };
    }
    // 1/x, refusing 0 as the arithmetic does.
    TExprArgCallback reciprocal()
    {
        return [this](const TComplexData &x, TComplexData &r) {
            ++count;
            if (x == ComplexZero) {
                evalState().MathErrorText = MachineErrorText();
                r = ComplexZero;
                return;
            }
            r = fromCx(1.0 / toCx(x));
        };
    }

    static TComplexData run(TOperatorHandlerId id, std::vector<TExprArgCallback> fs,
                            std::vector<TComplexData> args)
    {
        return runCall(id, std::move(fs), std::move(args)).Result;
    }
    // The whole frame after the call; Inside: the operator runs in another one's expression.
    static TOperatorCall runCall(TOperatorHandlerId id, std::vector<TExprArgCallback> fs,
                                 std::vector<TComplexData> args, bool inside = false)
    {
        TOperatorCall call(id, args);
        call.ExprArgs = fs;
        call.InsideExpressionArgument = inside;
        InvokeOperatorHandler(id, call);
        // The frame's spans point at the locals of this function.
        call.Args = {};
        call.ExprArgs = {};
        return call;
    }

    int count = 0;
};

const Fn Square = [](Cx x) { return x * x; };
const Fn Cube = [](Cx x) { return x * x * x; };
const Fn Gauss = [](Cx x) { return std::exp(-x * x); };
const double SqrtPi = 1.7724538509055160273;

QString text(const char *s) { return QString::fromUtf8(s); }

// ---- deriv -------------------------------------------------------------------------------

TEST_F(CalculusTest, DerivativesWithBothMethods)
{
    struct Case {
        const char *what;
        Fn f;
        Cx at, expected;
        // A fit of a lower degree cannot follow the function closely enough near the point:
        // the derivative is refused with a message rather than given wrong.
        int lowestDegree = 2;
    };
    const std::vector<Case> cases = {
        {"x^2 at 3", Square, 3.0, 6.0},
        {"sin at 1", [](Cx x) { return std::sin(x); }, 1.0, std::cos(1.0)},
        {"sin at its zero", [](Cx x) { return std::sin(x); }, 0.0, 1.0},
        {"x^3 at its zero", Cube, 0.0, 0.0, 3}, // x^3 is no closer to a parabola as h shrinks
        {"exp at 1", [](Cx x) { return std::exp(x); }, 1.0, std::exp(1.0)},
        {"z^3 at i", Cube, Cx(0, 1), -3.0},
        {"1/x at -2", [](Cx x) { return 1.0 / x; }, -2.0, -0.25},
        // Even functions around their centre: equal values at both ends of every fit.
        {"cos at 0", [](Cx x) { return std::cos(x); }, 0.0, 0.0},
        {"exp(-x^2) at 0", [](Cx x) { return std::exp(-x * x); }, 0.0, 0.0},
        {"x^4 + 1 at 0", [](Cx x) { return x * x * x * x + 1.0; }, 0.0, 0.0},
    };
    // Ridder's method, then Chebyshev fits of the design degree and of the degrees the settings
    // and documents may give (from 2 to 30).
    for (const auto &[method, degree] :
         {std::pair{1, 9}, {0, 9}, {0, 2}, {0, 3}, {0, 4}, {0, 30}}) {
        precisionParams().METHOD_DERIV = method;
        precisionParams().NCHEB_DERIV = degree;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " method " + std::to_string(method) + " degree " +
                         std::to_string(degree));
            clearTexts();
            const TComplexData r = run(ohDeriv, {fn(c.f)}, {fromCx(c.at)});
            if (method == 0 && degree < c.lowestDegree) {
                EXPECT_EQ(deferredText(), text("deriv: |dérivée impossible à évaluer"));
                continue;
            }
            EXPECT_NEAR(std::abs(toCx(r) - c.expected), 0.0, 1e-8);
            EXPECT_TRUE(noText()) << errorText().toStdString() << deferredText().toStdString();
        }
    }
}

TEST_F(CalculusTest, RealModeKeepsTheRealPartOfTheDerivative)
{
    setRealMode(true);
    // d/dx (x² + i x³) at 2 = 4 + 12i; real mode keeps 4.
    const TComplexData r = run(ohDeriv, {fn([](Cx x) { return x * x + Cx(0, 1) * x * x * x; })}, {2.0});
    EXPECT_NEAR(r.Real, 4.0, 1e-8);
    EXPECT_EQ(r.Imaginary, 0.0);
}

TEST_F(CalculusTest, AFunctionRealOnTheRealLineHasARealDerivativeInComplexMode)
{
    // (x²)' = 2x exactly. The confirmation along the imaginary axis once gave x² at 1E8 an
    // imaginary part of 71, and at 1E4 one of 1.2E-7. Both methods, several degrees: the
    // fixed first step leaves the others less accurate than the design degree this far out,
    // never complex.
    for (const auto &[method, degree, accuracy] :
         {std::tuple{0, 9, 1e-9}, {0, 4, 1e-8}, {0, 30, 1e-4}, {1, 9, 1e-6}})
        for (double at : {1e4, 1e8, -3e6, 0.5}) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(degree) + " at " +
                         std::to_string(at));
            precisionParams().METHOD_DERIV = method;
            precisionParams().NCHEB_DERIV = degree;
            clearTexts();
            const TComplexData r = run(ohDeriv, {fn(Square)}, {at});
            EXPECT_EQ(r.Imaginary, 0.0);
            EXPECT_NEAR(r.Real / (2 * at), 1.0, accuracy);
            EXPECT_TRUE(noText()) << deferredText().toStdString();
        }
    precisionParams().reset();
    // A function with complex values on the real line, or a point off it, keeps its imaginary
    // part: (x² + i x³)' at 2 is 4 + 12i, (x²)' at 1 + i is 2 + 2i.
    const TComplexData mixed = run(ohDeriv, {fn([](Cx x) { return x * x + Cx(0, 1) * x * x * x; })}, {2.0});
    EXPECT_NEAR(std::abs(toCx(mixed) - Cx(4, 12)), 0.0, 1e-8);
    const TComplexData off = run(ohDeriv, {fn(Square)}, {fromCx(Cx(1, 1))});
    EXPECT_NEAR(std::abs(toCx(off) - Cx(2, 2)), 0.0, 1e-8);
}

TEST_F(CalculusTest, DerivFailuresGoToTheDeferredText)
{
    // Ridders' quotients with a zero step all fail.
    TComplexData v;
    double err;
    ZDERIV(fn(Square), {1, 0}, ComplexZero, DerivCentral, v, err);
    EXPECT_EQ(errorText(), text("H=0: argument non valide dans ZDERIV"));
    clearTexts();
    precisionParams().METHOD_DERIV = 1;
    precisionParams().STEP_DERIV = 0;
    EXPECT_EQ(run(ohDeriv, {fn(Square)}, {1.0}), ComplexZero);
    EXPECT_EQ(deferredText(), text("deriv: |dérivée impossible à évaluer"));
    EXPECT_TRUE(errorText().isEmpty());

    // A function undefined at the point keeps its own message and adds deriv's.
    precisionParams().reset();
    clearTexts();
    const TExprArgCallback ln = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x == ComplexZero)
            evalState().ErrorText = text("ln: |-infini");
        else
            r = fromCx(std::log(toCx(x)));
    };
    EXPECT_EQ(run(ohDeriv, {ln}, {0.0}), ComplexZero);
    EXPECT_EQ(errorText(), text("ln: |-infini"));
    EXPECT_EQ(deferredText(), text("deriv: |dérivée impossible à évaluer"));
}

TEST_F(CalculusTest, AnEarlierDeferredTextSurvivesDerivAndIntegrals)
{
    setRealMode(true);
    const QString asec = text("asec: |argument non valide");
    for (int method : {0, 1}) {
        precisionParams().METHOD_DERIV = method;
        clearTexts();
        evalState().DeferredErrorText = asec;
        EXPECT_NEAR(run(ohDeriv, {fn(Square)}, {3.0}).Real, 6.0, 1e-8);
        EXPECT_EQ(deferredText(), asec);
        EXPECT_TRUE(errorText().isEmpty());
    }
    for (TOperatorHandlerId id : {ohInteg, ohIntegpro, ohIntegexpert, ohIntegpinf}) {
        SCOPED_TRACE(OperatorHandlerName(id));
        clearTexts();
        evalState().DeferredErrorText = asec;
        run(id, {fn(Gauss)}, {0.0, 1.0});
        EXPECT_EQ(deferredText(), asec);
        EXPECT_TRUE(errorText().isEmpty());
    }
}

// ---- finite integrals --------------------------------------------------------------------

TEST_F(CalculusTest, FiniteIntegrals)
{
    EXPECT_EQ(run(ohInteg, {fn(Square)}, {2.0, 2.0}), ComplexZero);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(noText());

    struct Case {
        TOperatorHandlerId id;
        Fn f;
        Cx a, b, expected;
    };
    const double pi = Pi;
    const std::vector<Case> cases = {
        {ohInteg, [](Cx x) { return std::sin(x); }, 0.0, 2 * pi, 0.0},
        {ohInteg, Square, 0.0, 1.0, 1.0 / 3},
        {ohInteg, Square, 0.0, Cx(1, 1), Cx(1, 1) * Cx(1, 1) * Cx(1, 1) / 3.0},
        {ohIntegpro, [](Cx x) { return std::cos(x); }, 0.0, pi / 2, 1.0},
        {ohIntegpro, Square, 1.0, 0.0, -1.0 / 3},
        {ohIntegexpert, Square, 0.0, 1.0, 1.0 / 3},
        {ohIntegexpert, [](Cx) { return Cx(1.0); }, 0.0, Cx(1, 1), Cx(1, 1)},
        {ohIntegexpert, [](Cx x) { return std::exp(x); }, 0.0, 1.0, std::exp(1.0) - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(OperatorHandlerName(c.id)) + " " + std::to_string(c.b.real()));
        clearTexts();
        const TComplexData r = run(c.id, {fn(c.f)}, {fromCx(c.a), fromCx(c.b)});
        EXPECT_NEAR(std::abs(toCx(r) - c.expected), 0.0, 1e-8);
        EXPECT_TRUE(noText()) << errorText().toStdString();
    }
}

TEST_F(CalculusTest, IntegOfASingularBoundSaysSo)
{
    run(ohInteg, {reciprocal()}, {0.0, 1.0});
    EXPECT_EQ(errorText(), text("integ: |l'une des deux bornes d'intégration est probablement une "
                                "singularité de la fonction à intégrer"));
    EXPECT_TRUE(mathText().isEmpty());
}

TEST_F(CalculusTest, IntegExpertLeavesTheLogarithmIdleAndItsDepthBalanced)
{
    plottingState().Slots[0].ExpertDepth = 0;
    const TComplexData r = run(ohIntegexpert, {fn(Square)}, {0.0, 1.0});
    EXPECT_NEAR(r.Real, 1.0 / 3, 1e-9);
    EXPECT_EQ(lnState().LnLevel, -1);
    EXPECT_FALSE(lnState().LnRecordMode);
    EXPECT_FALSE(lnState().LnTrackMode);
    EXPECT_EQ(plottingState().Slots[0].ExpertDepth, 0);
    EXPECT_EQ(expertState().Depth, -1);

    // A failure: the driver's message and 0.
    clearTexts();
    const TComplexData f = run(ohIntegexpert, {reciprocal()}, {0.0, 1.0});
    EXPECT_EQ(f, ComplexZero);
    EXPECT_TRUE(errorText().startsWith(text("integexpert: |")));
    EXPECT_EQ(lnState().LnLevel, -1);
    EXPECT_EQ(plottingState().Slots[0].ExpertDepth, 0);
}

TEST_F(CalculusTest, WhilePlottingAFailedCurveIsNotIntegratedAgainInThePass)
{
    PlottingState &plots = plottingState();
    plots.Slots[0].Exists = true;
    plots.StartDrawingPass(0, 2);
    plots.Slots[0].LaterSample = true;
    plots.Slots[0].Curve = 1;
    for (TOperatorHandlerId id : {ohInteg, ohIntegpro}) {
        SCOPED_TRACE(OperatorHandlerName(id));
        plots.StartDrawingPass(0, 2);
        clearTexts();
        count = 0;
        EXPECT_EQ(run(id, {reciprocal()}, {0.0, 1.0}), ComplexZero);
        EXPECT_EQ(errorText(), text("integ: |non convergence"));
        EXPECT_GT(count, 0);
        // The next sample of the same curve fails at once.
        clearTexts();
        count = 0;
        EXPECT_EQ(run(id, {fn(Square)}, {0.0, 1.0}), ComplexZero);
        EXPECT_EQ(errorText(), text("integ: |non convergence"));
        EXPECT_EQ(count, 0);
        // Another curve still integrates.
        plots.Slots[0].Curve = 0;
        clearTexts();
        EXPECT_NEAR(run(id, {fn(Square)}, {0.0, 1.0}).Real, 1.0 / 3, 1e-6);
        EXPECT_TRUE(noText());
        // A new drawing pass tries the failed curve again.
        plots.Slots[0].Curve = 1;
        plots.StartDrawingPass(0, 2);
        clearTexts();
        EXPECT_NEAR(run(id, {fn(Square)}, {0.0, 1.0}).Real, 1.0 / 3, 1e-6);
        EXPECT_TRUE(noText());
    }
    // A window that is not drawing is not the current slot.
    plots.Slots[0].LaterSample = false;
    EXPECT_EQ(plots.CurrentSlot(), -1);
    plots.Slots[3].Exists = true;
    plots.Slots[3].FirstSample = true;
    plots.Slots[0].FirstSample = true;
    EXPECT_EQ(plots.CurrentSlot(), 3);
}

// ---- infinite ranges ---------------------------------------------------------------------

TEST_F(CalculusTest, InfiniteRangeIntegrals)
{
    struct Case {
        TOperatorHandlerId id;
        Fn f;
        double a, b, expected, tol;
    };
    const Fn lorentz = [](Cx x) { return 1.0 / (1.0 + x * x); };
    const std::vector<Case> cases = {
        {ohIntegpinf, [](Cx x) { return std::exp(-x); }, 0, 0, 1.0, 1e-8},
        {ohIntegpinf, [](Cx x) { return std::exp(-x); }, 2, 7, std::exp(-2.0), 1e-8},
        {ohIntegminf, [](Cx x) { return std::exp(x); }, 0, 0, 1.0, 1e-8},
        {ohIntegminf, [](Cx x) { return std::exp(x); }, 3, -1, std::exp(-1.0), 1e-8},
        {ohInteginfinf, Gauss, 0, 0, SqrtPi, 1e-9},
        {ohInteginfinf, lorentz, -3, 4, Pi, 1e-7},
        {ohInteginfinf, lorentz, 5, 5, Pi, 1e-7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(OperatorHandlerName(c.id)) + " " + std::to_string(c.a) + " "
                     + std::to_string(c.b));
        clearTexts();
        const TComplexData r = run(c.id, {fn(c.f)}, {c.a, c.b});
        EXPECT_NEAR(r.Real, c.expected, c.tol);
        EXPECT_NEAR(r.Imaginary, 0.0, c.tol);
        EXPECT_TRUE(noText()) << errorText().toStdString();
    }
}

TEST_F(CalculusTest, IntegMInfSplitsWhereThePartSays)
{
    // b >= 0: the finite piece runs from -max(|c|, 10) to b; the tail lies beyond it.
    std::vector<double> points;
    const TExprArgCallback f = [&points](const TComplexData &x, TComplexData &r) {
        points.push_back(x.Real);
        r = fromCx(std::exp(toCx(x)));
    };
    const TComplexData r = run(ohIntegminf, {f}, {3.0, 5.0});
    EXPECT_NEAR(r.Real, std::exp(5.0), 1e-8 * std::exp(5.0));
    EXPECT_NE(std::find(points.begin(), points.end(), -10.0), points.end());
    EXPECT_NE(std::find(points.begin(), points.end(), 5.0), points.end());
    EXPECT_EQ(std::count_if(points.begin(), points.end(), [](double x) { return x > 5.0; }), 0);
}

TEST_F(CalculusTest, ConvolutionOfGaussians)
{
    // ∫ e^(-t²) e^(-(x-t)²) dt = √(π/2) e^(-x²/2).
    for (double x : {0.0, 1.0, -2.0}) {
        clearTexts();
        const TComplexData r = run(ohConvol, {fn(Gauss), fn(Gauss)}, {0.0, 0.0, x});
        EXPECT_NEAR(r.Real, std::sqrt(Pi / 2) * std::exp(-x * x / 2), 1e-6);
        EXPECT_TRUE(noText());
    }
}

TEST_F(CalculusTest, NestedCallsKeepTheirOwnArguments)
{
    // deriv(integ(t²; 0; x); 2) = 4: an integral inside the derivative's function.
    const TExprArgCallback inner = [this](const TComplexData &x, TComplexData &r) {
        r = run(ohInteg, {fn(Square)}, {0.0, x});
    };
    EXPECT_NEAR(run(ohDeriv, {inner}, {2.0}).Real, 4.0, 1e-6);
    EXPECT_TRUE(noText());

    // A convolution inside a convolution: (g * g) * g with g = e^(-t²) is π/√3 e^(-x²/3).
    const TExprArgCallback gg = [this](const TComplexData &t, TComplexData &r) {
        r = run(ohConvol, {fn(Gauss), fn(Gauss)}, {0.0, 0.0, t});
    };
    clearTexts();
    const TComplexData r = run(ohConvol, {gg, fn(Gauss)}, {4.0, 4.0, 1.0});
    EXPECT_NEAR(r.Real, Pi / std::sqrt(3.0) * std::exp(-1.0 / 3), 1e-5);
    EXPECT_TRUE(noText()) << errorText().toStdString();
}

TEST_F(CalculusTest, InfiniteRangeFailuresAndStop)
{
    // An integrand that cannot be evaluated on part of the tail does not converge.
    const TExprArgCallback partly = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real > 100)
            evalState().ErrorText = text("f: |argument non valide");
        else
            r = fromCx(std::exp(-toCx(x)));
    };
    EXPECT_EQ(run(ohIntegpinf, {partly}, {0.0, 0.0}), ComplexZero);
    EXPECT_EQ(errorText(), text("integpinf: |l'intégrale n'a pas convergé"));

    // Stop pressed during the computation.
    int calls = 0;
    const auto stopping = [&calls](int n) {
        calls = 0;
        return TExprArgCallback([&calls, n](const TComplexData &x, TComplexData &r) {
            if (++calls == n)
                stopFlags().ProgressStopFlag = true;
            r = fromCx(std::exp(-toCx(x) * toCx(x)));
        });
    };
    struct Case {
        TOperatorHandlerId id;
        const char *message;
    };
    for (const Case &c : {Case{ohIntegpinf, "integpinf: |calcul arrêté"},
                          Case{ohIntegminf, "integminf: |calcul arrêté"},
                          Case{ohInteginfinf, "integinfinf: |calcul arrêté"},
                          Case{ohInteg, "|calcul arrêté"},
                          Case{ohIntegpro, "integpro: |calcul arrêté"}}) {
        SCOPED_TRACE(c.message);
        clearTexts();
        stopFlags().reset();
        const TComplexData r = run(c.id, {stopping(3)}, {0.0, 1.0});
        EXPECT_EQ(errorText(), text(c.message));
        if (c.id != ohInteg && c.id != ohIntegpro) {
            EXPECT_EQ(r, ComplexZero);
        }
    }
}

// ---- sums and products -------------------------------------------------------------------

TEST_F(CalculusTest, SumsAndProducts)
{
    const Fn identity = [](Cx n) { return n; };
    struct Case {
        TOperatorHandlerId id;
        Fn f;
        double a, b;
        Cx expected;
    };
    const std::vector<Case> cases = {
        {ohSomme, identity, 1, 100, 5050.0},
        {ohSomme, identity, 100, 1, 5050.0},
        {ohSomme, identity, 1.9, 3.7, 6.0},
        {ohSomme, identity, -3.7, -1.9, -6.0},
        {ohSomme, [](Cx n) { return Cx(0, 1) * n; }, 1, 4, Cx(0, 10)},
        {ohProduit, identity, 1, 5, 120.0},
        {ohProduit, identity, -2, 3, 0.0},
        {ohProduit, [](Cx n) { return 1.0 + 1.0 / n; }, 1, 99, 100.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(OperatorHandlerName(c.id)) + " " + std::to_string(c.a));
        clearTexts();
        const TComplexData r = run(c.id, {fn(c.f)}, {c.a, c.b});
        EXPECT_NEAR(std::abs(toCx(r) - c.expected), 0.0, 1e-10 * std::max(1.0, std::abs(c.expected)));
        EXPECT_TRUE(noText());
    }
    // Real mode drops the imaginary part.
    setRealMode(true);
    EXPECT_EQ(run(ohSomme, {fn([](Cx n) { return Cx(n.real(), 1.0); })}, {1.0, 3.0}),
              TComplexData(6.0, 0.0));
}

TEST_F(CalculusTest, ProductOverflowAndEarlyStops)
{
    const TComplexData r = run(ohProduit, {fn([](Cx) { return Cx(2.0); })}, {1.0, 2000.0});
    EXPECT_EQ(errorText(), text("produit: |erreur machine"));
    // The last factor allowed keeps the product below 1e150: 2^498 ≈ 8.2e149.
    EXPECT_EQ(r.Real, std::ldexp(1.0, 498));

    clearTexts();
    precisionParams().PREC_SOMME = 1e-20;
    count = 0;
    const TComplexData s = run(ohSomme, {fn([](Cx n) { return 1.0 / std::pow(n, 10); })}, {1.0, 1e6});
    EXPECT_LT(count, 200);
    // Stopped after eleven terms: the tail beyond them is below 2e-11.
    EXPECT_NEAR(s.Real, 1.0009945751278180853, 1e-10); // ζ(10)
    precisionParams().PREC_SOMME = 0;
    count = 0;
    run(ohSomme, {fn([](Cx n) { return 1.0 / (n * n); })}, {1.0, 20000.0});
    EXPECT_EQ(count, 20000);

    // At the threshold itself the sum goes on: six terms 1, then 6 makes S = 12 and 6² is not
    // below 0.25·12²; the term after it, 0, is. Just below the threshold it stops: 6 − 2^-50
    // leaves S at 12 (the exact sum is halfway between two doubles: to the even one), and
    // (6 − 2^-50)² < 36.
    precisionParams().PREC_SOMME = 0.25;
    for (const double seventh : {6.0, 6.0 - 0x1p-50}) {
        count = 0;
        const TComplexData t = run(
            ohSomme, {fn([seventh](Cx n) { return n.real() <= 6 ? 1.0 : n.real() == 7 ? seventh : 0.0; })},
            {1.0, 100.0});
        EXPECT_EQ(t.Real, 12.0);
        EXPECT_EQ(count, seventh == 6.0 ? 8 : 7);
    }
    precisionParams().PREC_SOMME = 0;

    // The product's early stop waits for the index itself to pass 10.
    precisionParams().PREC_PRODUIT = 1e-6;
    std::vector<double> seen;
    const TExprArgCallback f = [&seen](const TComplexData &n, TComplexData &r) {
        seen.push_back(n.Real);
        r = fromCx(1.0 + 1.0 / std::pow(toCx(n), 3));
    };
    run(ohProduit, {f}, {1.0, 1000.0});
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back(), 10.0);
    EXPECT_LT(seen.back(), 1000.0);
}

TEST_F(CalculusTest, SumBoundsThatCannotBeIteratedAreRefused)
{
    for (double bad : {3e9, -3e9, Nan, std::numeric_limits<double>::infinity()}) {
        clearTexts();
        count = 0;
        run(ohSomme, {fn([](Cx n) { return n; })}, {1.0, bad});
        EXPECT_EQ(errorText(), text("somme: |bornes non valides"));
        EXPECT_EQ(count, 0);
    }
}

// Presses Stop as soon as the gauge first moves.
struct StoppingHost : IProgressHost {
    int opened = 0, closed = 0, updates = 0;
    int OpenProgressWindow(const QString &, bool) override { return ++opened; }
    void UpdateProgressWindow(const QString &, bool, int) override
    {
        ++updates;
        stopFlags().ProgressStopFlag = true;
    }
    void CloseProgressWindow(bool, int) override { ++closed; }
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override {}
};

// Stopped, a sum or a product gives what it had computed, with no message; inside another
// operator's expression argument it reports the stop instead, for that operator to end on it.
TEST_F(CalculusTest, StopEndsASumOrAProduct)
{
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside an expression argument" : "at the top");
        StoppingHost host;
        setProgressHost(&host);
        // The whole 32-bit range: 2^32 terms, counted without overflow, ended by Stop. Each
        // term is 1: the partial sum is the number of terms evaluated.
        clearTexts();
        stopFlags().reset();
        count = 0;
        TOperatorCall sum = runCall(ohSomme, {fn([](Cx) { return Cx(1.0); })},
                                    {-2147483648.0, 2147483647.0}, inside);
        EXPECT_EQ(host.opened, 1);
        EXPECT_EQ(host.closed, 1);
        EXPECT_GT(count, 0);
        EXPECT_LT(count, 1000);
        EXPECT_EQ(sum.StopAnswered, !inside);
        if (inside) {
            EXPECT_EQ(errorText(), text("somme: |calcul arrêté"));
        } else {
            EXPECT_TRUE(noText()) << errorText().toStdString();
            EXPECT_EQ(sum.Result, TComplexData(double(count), 0.0));
        }

        // With the progress window suppressed, a raised flag still ends the product, before
        // its first term: the empty product.
        clearTexts();
        plottingState().SuppressProgress = true;
        stopFlags().WaitStopFlag = true;
        host.opened = 0;
        count = 0;
        TOperatorCall product =
            runCall(ohProduit, {fn([](Cx) { return Cx(2.0); })}, {1.0, 1e9}, inside);
        EXPECT_EQ(host.opened, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(product.StopAnswered, !inside);
        if (inside) {
            EXPECT_EQ(errorText(), text("produit: |calcul arrêté"));
        } else {
            EXPECT_TRUE(noText()) << errorText().toStdString();
            EXPECT_EQ(product.Result, ComplexOne);
        }
        plottingState().SuppressProgress = false;
    }
}

// A term whose evaluation an operator of F ended on the stop (with its own text) is no term:
// the sum or product ends as stopped without it.
TEST_F(CalculusTest, ATermEndedByTheStopIsLeftOut)
{
    for (const bool inside : {false, true})
        for (const TOperatorHandlerId id : {ohSomme, ohProduit}) {
            SCOPED_TRACE(std::string(OperatorHandlerName(id)) + (inside ? " inside" : " at the top"));
            clearTexts();
            stopFlags().reset();
            count = 0;
            // The terms 2, 3, 4, 5: the fourth one meets the stop.
            const TExprArgCallback f = [this](const TComplexData &n, TComplexData &r) {
                if (++count == 4) {
                    stopFlags().WaitStopFlag = true;
                    evalState().ErrorText = QStringLiteral("cos: |calcul arrêté");
                    r = ComplexZero;
                    return;
                }
                r = TComplexData(n.Real + 1.0, 0.0);
            };
            const TOperatorCall call = runCall(id, {f}, {1.0, 10.0}, inside);
            EXPECT_EQ(count, 4);
            EXPECT_EQ(call.StopAnswered, !inside);
            if (inside) {
                EXPECT_EQ(errorText(), QString::fromUtf8(OperatorHandlerName(id)) + text(": |calcul arrêté"));
            } else {
                EXPECT_TRUE(noText()) << errorText().toStdString();
                // 2 + 3 + 4, 2 · 3 · 4.
                EXPECT_EQ(call.Result, TComplexData(id == ohSomme ? 9.0 : 24.0, 0.0));
            }
        }
}

// Presses Stop only while the window pumps its events between two gauge steps, as a user
// does during a step that takes seconds; a later gauge step stops the run regardless.
struct PumpStoppingHost : IProgressHost {
    int pumps = 0;
    int OpenProgressWindow(const QString &, bool) override { return 1; }
    void UpdateProgressWindow(const QString &, bool pumpOnly, int value) override
    {
        if (pumpOnly)
            ++pumps;
        if (pumpOnly || value >= 2)
            stopFlags().ProgressStopFlag = true;
    }
    void CloseProgressWindow(bool, int) override {}
    void UpdateWaitWindow(const QString &, bool, int, bool, double, bool) override {}
};

TEST_F(CalculusTest, StopIsSeenBetweenTwoGaugeSteps)
{
    // One gauge step of this sum is 4.3 million terms: Stop must not wait for it. One term of
    // the first step takes longer than the pause between two pumps, as a slow step does on any
    // machine: the window pumps, Stop is pressed, and the sum stops before the next step.
    PumpStoppingHost host;
    setProgressHost(&host);
    count = 0;
    const TExprArgCallback slowTerm = [this](const TComplexData &, TComplexData &r) {
        if (++count == 100000)
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
        r = TComplexData(1.0, 0.0);
    };
    runCall(ohSomme, {slowTerm}, {-2147483648.0, 2147483647.0}, true);
    EXPECT_EQ(errorText(), text("somme: |calcul arrêté"));
    EXPECT_EQ(host.pumps, 1);
    EXPECT_LT(count, 4294967);
}

// ---- finverse, solzero, tangentef --------------------------------------------------------

TEST_F(CalculusTest, InverseFunctionsAndZeros)
{
    struct Case {
        TOperatorHandlerId id;
        Fn f;
        std::vector<TComplexData> args;
        double expected;
    };
    const std::vector<Case> cases = {
        {ohFinverse, Cube, {0.0, 2.0, 8.0}, 2.0},
        {ohFinverse, Cube, {-1.0, 2.0, 0.0}, 0.0},
        {ohFinverse, Cube, {2.0, 3.0, -27.0}, -3.0}, // the bracket has to widen
        {ohFinverse, [](Cx x) { return std::exp(x); }, {0.0, 5.0, 10.0}, std::log(10.0)},
        {ohSolzero, [](Cx x) { return x * x - 2.0; }, {0.0, 2.0}, 1.4142135623730950},
        {ohSolzero, [](Cx x) { return std::cos(x); }, {1.0, 2.0}, Pi / 2},
    };
    for (bool real : {false, true}) {
        setRealMode(real);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(OperatorHandlerName(c.id)) + " " + std::to_string(c.expected));
            clearTexts();
            const TComplexData r = run(c.id, {fn(c.f)}, c.args);
            EXPECT_NEAR(r.Real, c.expected, 1e-9);
            EXPECT_EQ(r.Imaginary, 0.0);
            EXPECT_TRUE(noText()) << errorText().toStdString();
        }
    }
}

TEST_F(CalculusTest, RootsThatCannotBeFoundAreDeferred)
{
    // No real root: Newton's method from the best sample cannot reach one.
    setRealMode(true);
    EXPECT_EQ(run(ohFinverse, {fn([](Cx x) { return x * x + 1.0; })}, {-1.0, 1.0, 0.0}), ComplexZero);
    EXPECT_EQ(deferredText(), text("finverse: |racine non encadrée, racine non trouvée"));
    EXPECT_TRUE(errorText().isEmpty());

    // The bracketing solver's failure is reported under solzero.
    clearTexts();
    const TExprArgCallback partly = [](const TComplexData &x, TComplexData &r) {
        r = TComplexData(x.Real - 0.75, 0.0);
        if (x.Real > 0.7) {
            evalState().ErrorText = text("f: |argument non valide");
            r = ComplexZero;
        }
    };
    run(ohSolzero, {partly}, {0.0, 1.0});
    EXPECT_TRUE(errorText().isEmpty());
    EXPECT_EQ(deferredText(), text("solzero: |racine non encadrée, racine non trouvée"));
}

TEST_F(CalculusTest, TangentIsRememberedPerExpressionAndNeverAfterAFailure)
{
    auto keyed = [this](Fn f, const char *expression, std::uint64_t store = 1) {
        return TExprArgCallback(TKeyedExprArg{fn(std::move(f)), text(expression), store});
    };
    const TExprArgCallback square = keyed(Square, "x^2");
    EXPECT_NEAR(run(ohTangentef, {square}, {1.0, 3.0}).Real, 5.0, 1e-9);
    EXPECT_GT(count, 0);
    count = 0;
    EXPECT_NEAR(run(ohTangentef, {square}, {1.0, 4.0}).Real, 7.0, 1e-9);
    EXPECT_EQ(count, 0);

    // Another expression, another operator store, another mode, another method: computed anew.
    const std::vector<std::function<TComplexData()>> changes = {
        [&] { return run(ohTangentef, {keyed(Cube, "x^3")}, {1.0, 3.0}); },
        [&] { return run(ohTangentef, {keyed(Cube, "x^2", 2)}, {1.0, 3.0}); },
    };
    for (const auto &call : changes) {
        count = 0;
        EXPECT_NEAR(call().Real, 7.0, 1e-8); // 1 + 3·(3 − 1)
        EXPECT_GT(count, 0);
    }
    count = 0;
    precisionParams().METHOD_DERIV = 1;
    EXPECT_NEAR(run(ohTangentef, {keyed(Cube, "x^2", 2)}, {1.0, 3.0}).Real, 7.0, 1e-8);
    EXPECT_GT(count, 0);

    // A plain callback is never taken for a remembered one.
    count = 0;
    run(ohTangentef, {fn(Square)}, {1.0, 3.0});
    run(ohTangentef, {fn(Square)}, {1.0, 3.0});
    EXPECT_GT(count, 0);

    // A failed slope gives the tangent with slope 0 and its message, every time.
    const TExprArgCallback broken = TKeyedExprArg{
        [this](const TComplexData &, TComplexData &r) {
            ++count;
            r = ComplexZero;
            evalState().ErrorText = text("f: |argument non valide");
        },
        text("broken"), 1};
    for (int k = 0; k < 2; ++k) {
        clearTexts();
        count = 0;
        run(ohTangentef, {broken}, {1.0, 3.0});
        EXPECT_GT(count, 0);
        EXPECT_EQ(deferredText(), text("deriv: |dérivée impossible à évaluer"));
    }
}

TEST_F(CalculusTest, MissingExpressionIsRefused)
{
    run(ohDeriv, {}, {1.0});
    EXPECT_EQ(errorText(), text("deriv: |argument non valide"));
}

} // namespace
} // namespace jorvane::testing
