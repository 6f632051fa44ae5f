#include "numerics/derivatives.h"

#include "numericsfixture.h"

namespace jorvane {
namespace {

using DerivativesTest = NumericsTest;

const auto square = [](Cx x) { return x * x; };

TEST_F(DerivativesTest, BothMethodsDifferentiateXSquaredAtThreeInEveryMode)
{
    for (int mode : {DerivCentral, DerivBackward, DerivForward}) {
        SCOPED_TRACE(mode);
        TComplexData v;
        double err = -1;
        ZDERIV(fn(square), {3, 0}, {0.1, 0}, mode, v, err);
        EXPECT_NEAR(v.Real, 6.0, 1e-10);
        EXPECT_NEAR(v.Imaginary, 0.0, 1e-12);
        EXPECT_LT(err, 1e-9);

        bool sign = true;
        TComplexData fa, fb;
        ZCHEBFCT(fn(square), {3, 0}, {0.1, 0}, 10, mode, 1e-12, true, v, sign, fa, fb, err);
        EXPECT_NEAR(v.Real, 6.0, 1e-10);
        EXPECT_FALSE(sign);
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
        // fa and fb are f at the ends of the fitting interval of the mode.
        const double lo = mode == DerivForward ? 3.0 : (mode == DerivBackward ? 2.8 : 2.9);
        const double hi = mode == DerivBackward ? 3.0 : (mode == DerivForward ? 3.2 : 3.1);
        EXPECT_NEAR(fa.Real, lo * lo, 1e-12);
        EXPECT_NEAR(fb.Real, hi * hi, 1e-12);
    }
}

TEST_F(DerivativesTest, TranscendentalAndComplexPoints)
{
    // d/dz sin z = cos z, also off the real axis.
    const auto sine = [](Cx z) { return std::sin(z); };
    for (Cx z : {Cx(1.0, 0.0), Cx(0.5, 0.7)}) {
        TComplexData v;
        double err;
        ZDERIV(fn(sine), fromCx(z), {0.1, 0}, DerivCentral, v, err);
        EXPECT_NEAR(std::abs(toCx(v) - std::cos(z)), 0.0, 1e-10);
        bool sign;
        TComplexData fa, fb;
        ZCHEBFCT(fn(sine), fromCx(z), {0.1, 0}, 12, DerivCentral, 1e-12, false, v, sign, fa, fb, err);
        EXPECT_NEAR(std::abs(toCx(v) - std::cos(z)), 0.0, 1e-10);
    }
}

TEST_F(DerivativesTest, ZeroStepIsRefusedWithoutEvaluating)
{
    int calls = 0;
    TExprArgCallback f = [&](const TComplexData &, TComplexData &r) { ++calls; r = ComplexOne; };
    TComplexData v{7, 7};
    double err = 5;
    ZDERIV(f, {3, 0}, ComplexZero, DerivCentral, v, err);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("H=0: argument non valide dans ZDERIV"));
    EXPECT_EQ(v, ComplexZero);
    EXPECT_EQ(err, 0.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(DerivativesTest, OneSidedModesStayOnTheirSide)
{
    // sqrt is undefined left of 0: a forward derivative at 0.01 must never look there.
    double lowest = 1e300, highest = -1e300;
    TExprArgCallback f = [&](const TComplexData &x, TComplexData &r) {
        lowest = std::min(lowest, x.Real);
        highest = std::max(highest, x.Real);
        r = {x.Real * x.Real * x.Real, 0};
    };
    TComplexData v;
    double err;
    ZDERIV(f, {1, 0}, {0.1, 0}, DerivForward, v, err);
    EXPECT_GE(lowest, 1.0);
    EXPECT_NEAR(v.Real, 3.0, 1e-9);
    highest = -1e300;
    ZDERIV(f, {1, 0}, {0.1, 0}, DerivBackward, v, err);
    EXPECT_LE(highest, 1.0);
    EXPECT_NEAR(v.Real, 3.0, 1e-9);
}

TEST_F(DerivativesTest, KinkGivesInterpolationErrorAndSignChange)
{
    // The kink sits in the middle of the fit, so the slopes at the two ends are opposite.
    const auto absolute = [](Cx x) { return Cx(10.0 + std::abs(x.real()), 0.0); };
    TComplexData v, fa, fb;
    bool sign = false;
    double err;
    ZCHEBFCT(fn(absolute), {0, 0}, {0.1, 0}, 10, DerivCentral, 1e-12, true, v, sign, fa, fb, err);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("ZCHEBFCT: erreur d'interpolation trop grande"));
    EXPECT_GT(err, 1e-12);
    EXPECT_LT(err, 1.0);
    EXPECT_TRUE(sign);
}

TEST_F(DerivativesTest, ChebyshevFitSeriesAndDerivativeSeries)
{
    // Independent reference: exp and its derivative exp.
    std::vector<TComplexData> c;
    const TComplexData a{0, 0}, b{1, 0};
    ZCHEBFT(fn([](Cx x) { return std::exp(x); }), a, b, 14, c);
    ASSERT_EQ(c.size(), 14u);
    const TComplexData t{1, 0};
    const TComplexData v = ZCHEBEV(a, b, t, c, 14, {0.3, 0});
    EXPECT_NEAR(v.Real, std::exp(0.3), 1e-13);
    const std::vector<TComplexData> d = ZCHDER(a, b, c, 14);
    EXPECT_NEAR(ZCHEBEV(a, b, t, d, 14, {0.3, 0}).Real, std::exp(0.3), 1e-11);

    // A node count without a table is refused, c untouched.
    std::vector<TComplexData> untouched{{1, 1}};
    ZCHEBFT(fn([](Cx x) { return x; }), a, b, MaxChebNodes + 1, untouched);
    EXPECT_FALSE(evalState().ErrorText.isEmpty());
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched[0], TComplexData(1, 1));
}

TEST_F(DerivativesTest, FailedFitLeavesCoefficientsAlone)
{
    std::vector<TComplexData> c{{4, 0}};
    TExprArgCallback failing = [](const TComplexData &, TComplexData &r) {
        r = ComplexZero;
        evalState().MathErrorText = MachineErrorText();
    };
    ZCHEBFT(failing, {0, 0}, {1, 0}, 5, c);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0], TComplexData(4, 0));
}

TEST_F(DerivativesTest, BoxAndSegmentHelpers)
{
    // Corners on the real axis bound only the real part.
    EXPECT_TRUE(LiesInBox({0.5, 100}, {0, 0}, {1, 0}));
    EXPECT_FALSE(LiesInBox({1.5, 0}, {0, 0}, {1, 0}));
    EXPECT_TRUE(LiesInBox({0.5, 0.5}, {1, 1}, {0, 0}));
    EXPECT_FALSE(LiesInBox({0.5, 1.5}, {1, 1}, {0, 0}));

    int calls = 0;
    TExprArgCallback zero = [&](const TComplexData &, TComplexData &r) { ++calls; r = ComplexZero; };
    EXPECT_TRUE(VanishesOnSegment(zero, {2, 0}, {2, 0}, 5));
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_TRUE(VanishesOnSegment(zero, {0, 0}, {1, 0}, 0));
    EXPECT_EQ(calls, 1);
    // Zero only left of 0: samples of (0, 1] are not.
    auto halfZero = fn([](Cx x) { return x.real() <= 0 ? Cx(0.0) : x; });
    EXPECT_FALSE(VanishesOnSegment(halfZero, {0.5, 0}, {1, 0}, 5));
    EXPECT_TRUE(VanishesOnSegment(halfZero, {-1, 0}, {-0.5, 0}, 5));
    EXPECT_TRUE(EqualsOnSegment(fn([](Cx) { return Cx(3, 1); }), {3, 1}, {0, 0}, {1, 0}, 5));
    EXPECT_FALSE(EqualsOnSegment(fn([](Cx x) { return x; }), {3, 1}, {0, 0}, {1, 0}, 5));
}

TEST_F(DerivativesTest, SegmentSamplesAreRepeatableAndAFailedValueIsNoValue)
{
    // ln in real mode, as the compiled expressions evaluate it: refused left of 0 (ComplexZero
    // and a message), and nothing at all while a message is pending.
    std::vector<double> points;
    TExprArgCallback realLn = [&](const TComplexData &x, TComplexData &r) {
        points.push_back(x.Real);
        r = ComplexZero;
        if (evalState().stopped())
            return;
        if (x.Real <= 0)
            evalState().ErrorText = QStringLiteral("ln: |argument non valide");
        else
            r = {std::log(x.Real), 0};
    };
    // Mostly left of 0, where ln has no value: that is no zero of ln.
    EXPECT_FALSE(VanishesOnSegment(realLn, {-1, 0}, {0.01, 0}, 5));
    EXPECT_FALSE(VanishesOnSegment(realLn, {-2, 0}, {-1, 0}, 5));
    EXPECT_FALSE(EqualsOnSegment(realLn, ComplexZero, {-2, 0}, {-1, 0}, 5));
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();

    // The same question asks at the same points, whatever was asked before.
    points.clear();
    EXPECT_FALSE(VanishesOnSegment(realLn, {1, 0}, {2, 0}, 5));
    const std::vector<double> first = points;
    ASSERT_EQ(first.size(), 1u);
    points.clear();
    EXPECT_TRUE(EqualsOnSegment(fn([](Cx) { return Cx(3, 0); }), {3, 0}, {0, 0}, {1, 0}, 5));
    EXPECT_FALSE(VanishesOnSegment(realLn, {1, 0}, {2, 0}, 5));
    EXPECT_EQ(points, first);
    points.clear();
    TExprArgCallback zero = [&](const TComplexData &x, TComplexData &r) {
        points.push_back(x.Real);
        r = ComplexZero;
    };
    EXPECT_TRUE(VanishesOnSegment(zero, {0, 0}, {1, 0}, 5));
    const std::vector<double> five = points;
    ASSERT_EQ(five.size(), 5u);
    points.clear();
    EXPECT_TRUE(VanishesOnSegment(zero, {0, 0}, {1, 0}, 5));
    EXPECT_EQ(points, five);

    // A message pending before the call neither decides the samples nor is lost.
    const QString earlier = QStringLiteral("sqrt: |argument non valide");
    evalState().ErrorText = earlier;
    evalState().DeferredErrorText = QStringLiteral("asec: |x hors domaine");
    EXPECT_FALSE(VanishesOnSegment(realLn, {1, 0}, {2, 0}, 5));
    EXPECT_TRUE(EqualsOnSegment(realLn, {0, 0}, {1, 0}, {1, 0}, 5));
    EXPECT_EQ(evalState().ErrorText, earlier);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("asec: |x hors domaine"));
}

TEST_F(DerivativesTest, WrappedCallbacks)
{
    auto g = fn([](Cx x) { return x * Cx(2, 3); });
    TComplexData r;
    RealPartFunction(g)({1, 0}, r);
    EXPECT_EQ(r, TComplexData(2, 0));
    ImagPartFunction(g)({1, 0}, r);
    EXPECT_EQ(r, TComplexData(0, 3));
    ShiftedFunction(g, {1, 1})({1, 0}, r);
    EXPECT_EQ(r, TComplexData(1, 2));
}

TEST_F(DerivativesTest, DirectionalDerivAlongBothAxesKeepsEarlierDeferredText)
{
    // A deferred message from before the call (as "asec(0.5) + ..." leaves) must survive.
    const QString earlier = QStringLiteral("asec: |x hors domaine");
    evalState().DeferredErrorText = earlier;
    const TComplexData v = DirectionalDeriv(fn(square), {3, 0}, 0, {0, 0}, {10, 0}, 1e-9);
    EXPECT_NEAR(v.Real, 6.0, 1e-8);
    EXPECT_EQ(evalState().DeferredErrorText, earlier);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());

    // Along the imaginary direction the derivative of an analytic function is still f'(z).
    const TComplexData w = DirectionalDeriv(fn(square), {1, 1}, 1, {0, 0}, {3, 3}, 1e-9);
    EXPECT_NEAR(std::abs(toCx(w) - Cx(2, 2)), 0.0, 1e-8);
}

TEST_F(DerivativesTest, DirectionalDerivOfAnUndefinedPointIsDeferred)
{
    TExprArgCallback failing = [](const TComplexData &, TComplexData &r) {
        r = ComplexZero;
        evalState().ErrorText = QStringLiteral("ln: |x=0");
    };
    const TComplexData v = DirectionalDeriv(failing, {0, 0}, 0, {-1, 0}, {1, 0}, 1e-9);
    EXPECT_EQ(v, ComplexZero);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("deriv: |dérivée impossible à évaluer"));
}

TEST_F(DerivativesTest, NestedDerivativesEachKeepTheirOwnContext)
{
    // g(x) = d/dt (x·t²) at t = 1 = 2x, computed inside the outer function; g'(3) = 2.
    TExprArgCallback g = [](const TComplexData &x, TComplexData &r) {
        const double xs = x.Real;
        TComplexData inner;
        double err;
        ZDERIV(fn([xs](Cx t) { return xs * t * t; }), {1, 0}, {0.1, 0}, DerivCentral, inner, err);
        r = inner;
    };
    TComplexData v;
    double err;
    ZDERIV(g, {3, 0}, {0.1, 0}, DerivCentral, v, err);
    EXPECT_NEAR(v.Real, 2.0, 1e-8);
}

} // namespace
} // namespace jorvane
