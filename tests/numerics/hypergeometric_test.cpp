#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "numerics/exprargcallback.h"
#include "numerics/hypergeometric.h"
#include "numerics/odeint.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

constexpr double kHyp = 1e-6; // design value of the hypergeometric precision

class Hypergeometric : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

ComplexCallback constant(double v)
{
    return [v](const TComplexData &) { return TComplexData(v); };
}

// ζ(y) for y > 1 by direct summation with an Euler–Maclaurin tail.
double directZeta(double y)
{
    const int n = 1000;
    double sum = 0.0;
    for (int k = n - 1; k >= 1; --k)
        sum += std::pow(k, -y);
    return sum + std::pow(n, 1 - y) / (y - 1) + 0.5 * std::pow(n, -y) + y / 12.0 * std::pow(n, -y - 1);
}

} // namespace

TEST_F(Hypergeometric, DifferentialEquations)
{
    EXPECT_NEAR(EquaDiff1Solve(constant(1), constant(0), ComplexZero, ComplexOne, ComplexOne).Real, std::exp(-1.0), 1e-7);
    EXPECT_NEAR(EquaDiff1Solve(constant(0), constant(1), ComplexZero, TComplexData(2.0), ComplexZero).Real, 2.0, 1e-7);
    // x = x0 gives y0 back.
    EXPECT_NEAR(EquaDiff1Solve(constant(3), constant(1), TComplexData(1.5), TComplexData(1.5), TComplexData(0.25)).Real,
                0.25, 1e-12);
    // y' + 2x y = 0 along a complex segment: y = exp(-(x² - x0²)).
    const ComplexCallback twoX = [](const TComplexData &x) { return TComplexData(2 * x.Real, 2 * x.Imaginary); };
    const Cx target(1.0, 0.8);
    const Cx y = toCx(EquaDiff1Solve(twoX, constant(0), ComplexZero, fromCx(target), ComplexOne));
    EXPECT_LT(std::abs(y - std::exp(-target * target)), 1e-6);
    // y'' + y = 0 with y(0) = 0, y'(0) = 1: sin x.
    EXPECT_NEAR(EquaDiff2Solve(constant(0), constant(1), constant(0), ComplexZero, TComplexData(M_PI), ComplexZero,
                               ComplexOne).Real,
                0.0, 1e-6);
    EXPECT_NEAR(EquaDiff2Solve(constant(0), constant(1), constant(0), ComplexZero, TComplexData(M_PI / 2), ComplexZero,
                               ComplexOne).Real,
                1.0, 1e-6);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Hypergeometric, FailingUserFunctionStopsTheIntegration)
{
    const ComplexCallback failing = [](const TComplexData &) {
        evalState().ErrorText = "ln: |argument non valide";
        return ComplexZero;
    };
    const TComplexData y = EquaDiff1Solve(failing, constant(0), ComplexZero, ComplexOne, TComplexData(4.0));
    EXPECT_EQ(y.Real, 4.0);
    EXPECT_EQ(evalState().ErrorText, "RUNGE_Odeint: |non convergence");
    // A function that gives NaN never settles: reported, not looped on.
    evalState().reset();
    const ComplexCallback nan = [](const TComplexData &) { return TComplexData(NAN); };
    EquaDiff1Solve(nan, constant(0), ComplexZero, ComplexOne, ComplexOne);
    EXPECT_EQ(evalState().ErrorText, "RUNGE_Odeint: |non convergence");
}

TEST_F(Hypergeometric, GaussAndKummerFunctions)
{
    // 2F1(1, 1; 2; z) = -ln(1 - z)/z, by the series and by integration from each start point.
    for (Cx z : {Cx(0.5, 0.0), Cx(-1.0, 0.0), Cx(0.9, 0.0), Cx(2.0, 1.0), Cx(2.0, -1.0), Cx(-3.0, 2.0), Cx(0.2, 0.1)}) {
        const Cx expected = -std::log(1.0 - z) / z;
        const Cx got = toCx(Hypergeometric2F1(ComplexOne, ComplexOne, TComplexData(2.0), fromCx(z), kHyp));
        EXPECT_LT(std::abs(got - expected), 1e-5 * std::abs(expected)) << z;
    }
    EXPECT_NEAR(Hypergeometric2F1(ComplexOne, ComplexOne, TComplexData(2.0), TComplexData(0.5), kHyp).Real,
                1.3862943611, 1e-10);
    // 1F1(1; 1; z) = e^z; 1F1(1/2; 3/2; -x²) = √π erf(x)/(2x).
    for (Cx z : {Cx(3.0, 0.0), Cx(-2.0, 0.5), Cx(0.8, 0.0), Cx(0.1, 0.3), Cx(1.5, -2.0)}) {
        const Cx got = toCx(Hypergeometric1F1(ComplexOne, ComplexOne, fromCx(z), kHyp));
        EXPECT_LT(std::abs(got - std::exp(z)), 1e-5 * std::abs(std::exp(z))) << z;
    }
    // The global error of the integration is a few times its local tolerance.
    EXPECT_NEAR(Hypergeometric1F1(ComplexOne, ComplexOne, TComplexData(3.0), kHyp).Real, 20.0855369232,
                20.0855369232 * 5e-6);
    EXPECT_NEAR(Hypergeometric1F1(ComplexOne, ComplexOne, TComplexData(3.0), 1e-12).Real, std::exp(3.0),
                std::exp(3.0) * 1e-10);
    for (double x : {0.4, 1.0, 2.0}) {
        const double expected = std::sqrt(M_PI) * std::erf(x) / (2 * x);
        EXPECT_NEAR(Hypergeometric1F1(ComplexHalf, TComplexData(1.5), TComplexData(-x * x), kHyp).Real, expected,
                    1e-5 * expected)
            << x;
    }
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    // A series that cannot settle (c a negative integer) reports itself.
    HypSer2F1(TComplexData(0.5), TComplexData(0.5), TComplexData(-3.0), TComplexData(0.3));
    EXPECT_EQ(evalState().ErrorText, "problème de convergence dans hypser");
    evalState().reset();
    HypSer1F1(TComplexData(0.5), TComplexData(-3.0), TComplexData(0.3));
    EXPECT_EQ(evalState().ErrorText, "convergence failure in hypser");
}

// Real arguments give a real value, within 1e-12 of mpmath.hyp1f1 at 40 digits; a series that
// ends (a whole a <= 0, or b - a after Kummer's transformation for z < 0) is the polynomial it
// is. Closed forms: 1F1(1; 2; z) = (e^z - 1)/z, 1F1(-2; 1; 5) = 1 - 10 + 12.5 = 3.5.
TEST_F(Hypergeometric, KummerOfRealArguments)
{
    struct Case {
        double a, b, z, expected;
    };
    const Case cases[] = {
        {1, 2, 40, 5884631670925499.6},          {-2, 1, 5, 3.5},
        {0.5, 1.5, -4, 0.44104069538121084},     {1, 1, -30, 9.3576229688401746e-14},
        {-5, 3, 10, 0.20634920634920635},        {2.5, 0.5, 3, 502.13842307969169},
        {-3.5, 2, 4, 0.46234425079553491},       {3, 7, -20, 0.0094875000067245137},
        {-10, 1, 30, 15129.571428571429},        {1, 2, 0.3, 1.1661960252533437},
        {1, 2, -0.7, 0.71916385172655784},       {3, 1, -5, 0.023582814496799135},
        {2, 3, 100, 5.3224719407959482e+41},     {0.5, -1.5, 6, 16540.58053320214},
        {-0.5, 2.5, -12, 2.4903614816424138},    {1, 2, -40, 0.025},
        {-10.5, 1, 30, 485855.11666508879},      {-1, 1, 1, 0.0},
    };
    for (const Case &c : cases) {
        const TComplexData r = Hypergeometric1F1(TComplexData(c.a), TComplexData(c.b), TComplexData(c.z), kHyp);
        EXPECT_NEAR(r.Real, c.expected, 1e-12 * std::fabs(c.expected)) << c.a << " " << c.b << " " << c.z;
        EXPECT_EQ(r.Imaginary, 0.0) << c.a << " " << c.b << " " << c.z;
    }
    // Terms that cancel beyond what the sum keeps: the integration, along the real axis.
    const TComplexData r = Hypergeometric1F1(TComplexData(-25.5), ComplexOne, TComplexData(40.0), kHyp);
    EXPECT_NEAR(r.Real, -50330956.40818318, 1e-4 * 50330956.40818318);
    EXPECT_EQ(r.Imaginary, 0.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Hypergeometric, GammaPositiveAgainstLibrary)
{
    for (double x = 0.05; x < 170.0; x *= 1.37) {
        const double ref = std::tgamma(x);
        EXPECT_NEAR(GammaPositive(x), ref, 1e-13 * ref) << x;
    }
    EXPECT_NEAR(GammaPositive(0.5), std::sqrt(M_PI), 1e-15);
    EXPECT_NEAR(GammaPositive(10.0), 362880.0, 1e-9);
    EXPECT_EQ(GammaPositive(-1.0), 0.0);
    // Past the overflow it answers infinity at once instead of counting down from x.
    EXPECT_EQ(GammaPositive(1e300), HUGE_VAL);
    EXPECT_EQ(GammaPositive(180.0), HUGE_VAL);
}

TEST_F(Hypergeometric, RiemannZeta)
{
    struct Case {
        double x, expected, tol = 4e-15;
    };
    const double pi2 = M_PI * M_PI;
    const Case cases[] = {{2.0, 1.6449340668482264}, {0.0, -0.5},
                          {-1.0, -1.0 / 12},         {-2.0, 0.0},
                          {0.5, -1.4603545088095866}, {3.0, 1.2020569031595942},
                          {4.0, pi2 * pi2 / 90},     {-3.0, 1.0 / 120},
                          {-5.0, -1.0 / 252},        {-0.5, -0.2078862249773545, 1e-11},
                          {-13.0, -1.0 / 12},        {6.0, pi2 * pi2 * pi2 / 945}};
    for (const Case &c : cases)
        EXPECT_NEAR(RiemannZeta(c.x), c.expected, 1e-14 + c.tol * std::fabs(c.expected)) << c.x;
    for (double y : {1.5, 4.5, 5.5, 7.0, 10.0, 11.5, 18.0, 25.5, 40.0, 60.0, 95.0})
        EXPECT_NEAR(RiemannZeta(y), directZeta(y), 1e-13 * directZeta(y)) << y;
    // Far to the left the value overflows; it must come back as an infinity, not hang or NaN.
    EXPECT_TRUE(std::isinf(RiemannZeta(-1e12 - 1.5)));
    EXPECT_EQ(RiemannZeta(-1e300), 0.0);
    // Between -260 and -171 Γ(1 - x) alone overflows but ζ does not: ζ(-201) = -B_202/202.
    EXPECT_TRUE(std::isfinite(RiemannZeta(-201.0)));
    EXPECT_NEAR(RiemannZeta(-201.0) / RiemannZeta(-199.0), -(200.0 * 201.0) / (4 * pi2) * RiemannZeta(202.0) / RiemannZeta(200.0),
                1e-9 * std::fabs((200.0 * 201.0) / (4 * pi2)));
}
