/*
 * Compares the orthogonal polynomials and spherical harmonics with closed forms, recurrences and
 * identities, at real and complex points. A refused argument gives zero and a text in the global
 * evalState, so the value alone does not tell a refusal from a true zero. For that reason the
 * tests check that the text is empty after the valid calls, and only then provoke an error.
 * Tolerances grow with the size of the terms, since rounding does too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "numerics/exprargcallback.h"
#include "numerics/orthopoly.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

class OrthoPoly : public ::testing::Test {
protected:
    // A text left behind by one test would fail the isEmpty checks of the next.
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

// Real points inside and outside [-1, 1], one purely imaginary, and two general ones with
// imaginary parts of either sign.
const Cx kPoints[] = {Cx(0.5, 0.0), Cx(-1.3, 0.0), Cx(0.0, 1.0), Cx(0.7, -0.4), Cx(2.5, 1.5)};

} // namespace

TEST_F(OrthoPoly, AssociatedLegendreClosedForms)
{
    for (double x : {-1.0, -0.6, 0.0, 0.5, 0.93, 1.0}) {
        const double s = std::sqrt(1.0 - x * x);
        EXPECT_EQ(PLGNDR(0, 0, x), 1.0);
        // Odd orders carry the sign (-1)^m, here and in P_3^3 below.
        EXPECT_NEAR(PLGNDR(1, 1, x), -s, 1e-15);
        EXPECT_NEAR(PLGNDR(2, 0, x), (3 * x * x - 1) / 2, 1e-15);
        EXPECT_NEAR(PLGNDR(2, 1, x), -3 * x * s, 1e-15);
        EXPECT_NEAR(PLGNDR(2, 2, x), 3 * (1 - x * x), 1e-14);
        EXPECT_NEAR(PLGNDR(3, 0, x), (5 * x * x * x - 3 * x) / 2, 1e-15);
        EXPECT_NEAR(PLGNDR(3, 3, x), -15 * s * s * s, 1e-13);
        EXPECT_NEAR(PLGNDR(4, 2, x), 7.5 * (7 * x * x - 1) * (1 - x * x), 1e-13);
    }
    EXPECT_NEAR(PLGNDR(2, 1, 0.5), -1.2990381057, 1e-10);
    // P_1000(0) = (-1)^500 C(1000, 500) / 2^1000; P_l(1) = 1.
    const double p1000 = std::exp(std::lgamma(1001.0) - 2 * std::lgamma(501.0) - 1000 * std::log(2.0));
    // Logarithms are used because 1000! overflows a double; the value is about 0.0252, positive
    // since 500 is even.
    EXPECT_NEAR(PLGNDR(1000, 0, 0.0), p1000, 1e-12);
    EXPECT_NEAR(PLGNDR(5000, 0, 1.0), 1.0, 1e-12);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    // An order above the degree is refused with zero and a text, so this has to follow the isEmpty
    // check.
    EXPECT_EQ(PLGNDR(2, 3, 0.5), 0.0);
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans PLGNDR");
}

TEST_F(OrthoPoly, LaguerreHermiteChebyshevClosedForms)
{
    for (Cx z : kPoints) {
        // Scaled to cover the rounding of powers up to z^4: at 2.5+1.5i, |z|^5 is about 211, which
        // gives a tolerance of about 2e-10.
        const double tol = 1e-12 * (1.0 + std::pow(std::abs(z), 5));
        EXPECT_LT(std::abs(toCx(LaguerreL(0, fromCx(z))) - 1.0), tol);
        EXPECT_LT(std::abs(toCx(LaguerreL(1, fromCx(z))) - (1.0 - z)), tol);
        EXPECT_LT(std::abs(toCx(LaguerreL(3, fromCx(z))) - (-z * z * z + 9.0 * z * z - 18.0 * z + 6.0) / 6.0), tol) << z;
        // (n+m)!·L_n^(m): L_2^(1)(z) = (z² - 6z + 6)/2, times 3!.
        EXPECT_LT(std::abs(toCx(LaguerreScaled(2, 1, fromCx(z))) - 3.0 * (z * z - 6.0 * z + 6.0)), tol) << z;
        EXPECT_LT(std::abs(toCx(HermiteH(1, fromCx(z))) - 2.0 * z), tol);
        EXPECT_LT(std::abs(toCx(HermiteH(2, fromCx(z))) - (4.0 * z * z - 2.0)), tol);
        EXPECT_LT(std::abs(toCx(HermiteH(3, fromCx(z))) - (8.0 * z * z * z - 12.0 * z)), tol) << z;
        EXPECT_LT(std::abs(toCx(HermiteH(4, fromCx(z))) - (16.0 * std::pow(z, 4) - 48.0 * z * z + 12.0)), tol) << z;
        // The recurrence H_{n+1} = 2z H_n - 2n H_{n-1}, far from the explicit coefficients' start.
        const Cx h19 = toCx(HermiteH(19, fromCx(z))), h20 = toCx(HermiteH(20, fromCx(z))), h21 = toCx(HermiteH(21, fromCx(z)));
        // With n = 20 the factor 2n is 40. The absolute 1e-3 keeps the bound from shrinking to
        // nothing where the two terms nearly cancel.
        EXPECT_LT(std::abs(h21 - (2.0 * z * h20 - 40.0 * h19)), 1e-12 * std::abs(h21) + 1e-3) << z;
    }
    // L_2^(1)(0) is 6/2 = 3, and the factor 3! makes it 18.
    EXPECT_EQ(LaguerreScaled(2, 1, ComplexZero).Real, 18.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(OrthoPoly, ChebyshevAnswersForEveryRealArgument)
{
    for (int n : {0, 1, 2, 7, 40}) {
        for (double t : {0.0, 0.4, 1.3, 3.0}) {
            // T_n(cos t) = cos(n t), so t serves as an angle here and as a hyperbolic argument
            // below.
            EXPECT_NEAR(ChebyshevT(n, TComplexData(std::cos(t))).Real, std::cos(n * t), 1e-12) << n << " " << t;
            // Outside [-1, 1] the same polynomial: T_n(cosh t) = cosh(n t).
            const double ch = std::cosh(n * t);
            // The tolerance is relative because the values get huge: cosh(40 * 3) is about 6.5e51.
            EXPECT_NEAR(ChebyshevT(n, TComplexData(std::cosh(t))).Real, ch, 1e-12 * ch) << n << " " << t;
            // T_n has the parity of n, so a negative argument flips the sign for odd n only.
            EXPECT_NEAR(ChebyshevT(n, TComplexData(-std::cosh(t))).Real, (n % 2 ? -ch : ch), 1e-12 * ch);
        }
    }
    // T_2(x) = 2x^2 - 1 gives -0.5 at 0.5, 7 at 2 and -3 at i.
    EXPECT_NEAR(ChebyshevT(2, TComplexData(0.5)).Real, -0.5, 1e-15);
    EXPECT_EQ(ChebyshevT(2, TComplexData(2.0)).Real, 7.0);
    EXPECT_LT(std::abs(toCx(ChebyshevT(2, ComplexI)) - Cx(-3.0, 0.0)), 1e-15);
    EXPECT_LT(std::abs(toCx(HermiteH(2, ComplexI)) - Cx(-6.0, 0.0)), 1e-15);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(OrthoPoly, SphericalHarmonicsClosedForms)
{
    const double th = 0.7, ph = 1.1;
    const Cx e1 = std::polar(1.0, ph);
    EXPECT_NEAR(ZHARMSPHER(0, 0, th, ph).Real, 1.0 / std::sqrt(4 * M_PI), 1e-10);
    EXPECT_LT(std::abs(toCx(ZHARMSPHER(1, 0, th, ph)) - std::sqrt(3 / (4 * M_PI)) * std::cos(th)), 1e-9);
    // The closed form for m = 1 is negative, so adding its magnitude should cancel to zero. For m
    // = -1 the sign is positive and dividing by e1 gives the conjugate phase.
    EXPECT_LT(std::abs(toCx(ZHARMSPHER(1, 1, th, ph)) + std::sqrt(3 / (8 * M_PI)) * std::sin(th) * e1), 1e-9);
    EXPECT_LT(std::abs(toCx(ZHARMSPHER(1, -1, th, ph)) - std::sqrt(3 / (8 * M_PI)) * std::sin(th) / e1), 1e-9);
    EXPECT_LT(std::abs(toCx(ZHARMSPHER(2, 2, th, ph))
                       - 0.25 * std::sqrt(15 / (2 * M_PI)) * std::pow(std::sin(th), 2) * e1 * e1),
              1e-9);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(toCx(ZHARMSPHER(1, 2, th, ph)), Cx(0.0, 0.0));
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans ZHARMSPHER");
}

TEST_F(OrthoPoly, HugeDegreesAreRefusedInsteadOfLooping)
{
    struct Case {
        // Lambdas without captures convert to this plain pointer; PLGNDR's double is wrapped so
        // that all cases share one return type.
        TComplexData (*call)();
        const char *text;
    };
    // LaguerreL reports under the name of the scaled form. That form carries (n+m)!, so degree 100
    // with order 100 is refused although neither is large alone: 200! is beyond a double.
    const Case cases[] = {
        {[] { return TComplexData(PLGNDR(1000000000000LL, 0, 0.5)); }, "degré trop grand dans PLGNDR"},
        {[] { return LaguerreL(1000000000000LL, TComplexData(0.5)); }, "degré trop grand dans LAGUERRESCALED"},
        {[] { return LaguerreScaled(100, 100, TComplexData(0.5)); }, "degré trop grand dans LAGUERRESCALED"},
        {[] { return HermiteH(1000000000000LL, TComplexData(0.5)); }, "degré trop grand dans HERMITEH"},
        {[] { return ChebyshevT(1000000000000LL, TComplexData(0.5)); }, "degré trop grand dans CHEBYSHEVT"},
        {[] { return ZHARMSPHER(1000000000000LL, 3, 0.5, 0.5); }, "degré trop grand dans ZHARMSPHER"},
    };
    for (const Case &c : cases) {
        evalState().reset();
        EXPECT_EQ(c.call(), ComplexZero) << c.text;
        EXPECT_EQ(evalState().ErrorText, c.text);
    }
    // The largest accepted Laguerre degree still gives a finite number.
    evalState().reset();
    // 170! is the largest factorial a double holds, about 7.3e306.
    EXPECT_TRUE(std::isfinite(LaguerreL(170, TComplexData(0.1)).Real));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}
