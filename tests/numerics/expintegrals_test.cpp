/*
 * Compares exponential, sine, cosine, Fresnel and Dawson integrals with ten-digit constants, and
 * with Simpson quadrature of integral forms whose singular endpoint is replaced by its limit.
 * Bounds follow the eps passed in: 6e-8 is mostly paired with about 1e-7, and 1e-13 with about
 * 1e-10. Invalid arguments show up as text in the shared evalState(), not as a status, so the
 * fixture clears it around the tests, and they check for empty text before provoking an error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/expintegrals.h"
#include "quadrature.h"
#include "values/evalstate.h"

using namespace jorvane;
using jorvane::testing::kEulerGamma;
using jorvane::testing::simpson;

namespace {

constexpr double kExpIntEps = 1e-13;

class ExpIntegrals : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

// E_n(x) = ∫0^1 e^(-x/u) u^(n-2) du (t = 1/u in the defining integral).
double refEn(int n, double x)
{
    // For x > 0 the exponential outruns the power of u as u falls to 0, so 0 is the limit there,
    // and the guard avoids dividing by zero.
    return simpson([&](double u) { return u <= 0.0 ? 0.0 : std::exp(-x / u) * std::pow(u, n - 2); }, 0.0, 1.0);
}

} // namespace

TEST_F(ExpIntegrals, PublishedValues)
{
    double ci = 0, si = 0, s = 0, c = 0;
    EXPECT_NEAR(EN(1, 6e-8, 1.0), 0.2193839344, 1e-8);
    EXPECT_NEAR(EI(6e-8, 1.0), 1.8951178164, 2e-7);
    CISI(6e-8, 1.0, ci, si);
    EXPECT_NEAR(ci, 0.3374039229, 1e-7);
    EXPECT_NEAR(si, 0.9460830704, 1e-7);
    // FRESNEL fills the sine before the cosine, the reverse of CISI.
    FRESNEL(6e-8, 1.0, s, c);
    EXPECT_NEAR(c, 0.7798934004, 1e-7);
    EXPECT_NEAR(s, 0.4382591474, 1e-7);
    EXPECT_NEAR(DawsonF(1.0), 0.5380795069, 1e-7);
    // Past -ln ε the asymptotic series is as good as its smallest term, about 3e-7 here.
    EXPECT_NEAR(EI(6e-8, 20.0), 25615652.66405658, 25615652.0 * 3e-7);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(ExpIntegrals, ExponentialIntegralsAgainstQuadrature)
{
    for (int n : {1, 2, 3, 5}) {
        for (double x : {0.2, 0.9, 1.0, 1.5, 4.0, 12.0}) {
            const double ref = n == 1 ? simpson([&](double u) { return u <= 0.0 ? 0.0 : std::exp(-x / u) / u; }, 0.0, 1.0)
                                      : refEn(n, x);
            // The absolute floor takes over for small values: E_1(12) is about 4.8e-7, so the
            // relative part would allow just 5e-17.
            EXPECT_NEAR(EN(n, kExpIntEps, x), ref, 1e-10 * ref + 1e-14) << n << " " << x;
        }
    }
    // Ei(x) = γ + ln x + ∫0^x (e^t - 1)/t dt, on both sides of the switch at -ln ε.
    for (double x : {0.3, 1.0, 5.0, 16.0, 17.0, 30.0}) {
        // -ln 6e-8 is about 16.63, so 16 lies below the switch and 17 above it. expm1 keeps the
        // digits that e^t - 1 would cancel near t = 0.
        const double ref = kEulerGamma + std::log(x)
                           + simpson([](double t) { return t == 0.0 ? 1.0 : std::expm1(t) / t; }, 0.0, x, 200000);
        const double eps = 6e-8;
        EXPECT_NEAR(EI(eps, x), ref, (x < 16.0 ? 1e-7 : 5e-7) * std::fabs(ref)) << x;
    }
    // Closed forms: E_0(x) = e^-x / x, and E_n(0) = 1/(n - 1), which is 0.5 for n = 3 but diverges
    // for n = 1.
    EXPECT_NEAR(EN(0, kExpIntEps, 2.0), std::exp(-2.0) / 2.0, 1e-15);
    EXPECT_EQ(EN(3, kExpIntEps, 0.0), 0.5);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(EN(1, kExpIntEps, 0.0), 0.0);
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans EN");
    // With no reset since the EN error, this message has to replace the earlier one.
    EXPECT_EQ(EI(kExpIntEps, -1.0), 0.0);
    EXPECT_EQ(evalState().ErrorText, "x<=0: argument non valide dans EI");
}

TEST_F(ExpIntegrals, SineCosineFresnelDawsonAgainstQuadrature)
{
    // The close pair 2.0 and 2.0000001 would expose a jump between methods at 2; 1.5 and 1.5000001
    // do the same for FRESNEL below.
    for (double x : {0.05, 0.7, 1.9, 2.0, 2.0000001, 3.3, 8.0, 25.0}) {
        const double si = simpson([](double t) { return t == 0.0 ? 1.0 : std::sin(t) / t; }, 0.0, x, 100000);
        const double ci = kEulerGamma + std::log(x)
                          + simpson([](double t) { return t == 0.0 ? 0.0 : (std::cos(t) - 1.0) / t; }, 0.0, x, 100000);
        double c = 0, s = 0;
        CISI(kExpIntEps, x, c, s);
        EXPECT_NEAR(s, si, 1e-10) << x;
        EXPECT_NEAR(c, ci, 1e-10) << x;
        double cm = 0, sm = 0;
        // Si is odd, while the cosine integral of a negative x is expected to be that of |x|. Both
        // are compared exactly, without tolerance.
        CISI(kExpIntEps, -x, cm, sm);
        EXPECT_EQ(sm, -s);
        EXPECT_EQ(cm, c);
    }
    for (double x : {0.3, 1.0, 1.5, 1.5000001, 2.0, 4.5}) {
        const double cref = simpson([](double t) { return std::cos(M_PI * t * t / 2.0); }, 0.0, x, 100000);
        const double sref = simpson([](double t) { return std::sin(M_PI * t * t / 2.0); }, 0.0, x, 100000);
        double s = 0, c = 0;
        FRESNEL(kExpIntEps, x, s, c);
        EXPECT_NEAR(c, cref, 1e-10) << x;
        EXPECT_NEAR(s, sref, 1e-10) << x;
        double sm = 0, cmn = 0;
        FRESNEL(kExpIntEps, -x, sm, cmn);
        EXPECT_EQ(cmn, -c);
        EXPECT_EQ(sm, -s);
    }
    // Rybicki's six-term formula is good to about 2e-7 (absolute).
    for (double x : {0.1, 0.2, 0.5, 0.92, 2.0, 5.0, 11.0}) {
        const double ref = std::exp(-x * x) * simpson([](double t) { return std::exp(t * t); }, 0.0, x, 100000);
        EXPECT_NEAR(DawsonF(x), ref, 2e-7) << x;
        EXPECT_EQ(DawsonF(-x), -DawsonF(x));
    }
    EXPECT_EQ(DawsonF(0.0), 0.0);
    // Far out (and at infinity) the asymptotic 1/(2x) answers instead of overflowing an index.
    EXPECT_NEAR(DawsonF(1e7), 5e-8, 1e-20);
    EXPECT_EQ(DawsonF(INFINITY), 0.0);
    // Infinite arguments give the limits.
    double cinf = 1, sinf = 0;
    // Outputs start away from their expected limits, so a call that leaves them unwritten fails.
    CISI(kExpIntEps, -INFINITY, cinf, sinf);
    EXPECT_EQ(cinf, 0.0);
    EXPECT_EQ(sinf, -M_PI / 2);
    FRESNEL(kExpIntEps, INFINITY, sinf, cinf);
    EXPECT_EQ(cinf, 0.5);
    EXPECT_EQ(sinf, 0.5);
    EXPECT_EQ(EN(2, kExpIntEps, INFINITY), 0.0);
    EXPECT_EQ(EI(kExpIntEps, INFINITY), INFINITY);
    double s0 = 1, c0 = 1;
    FRESNEL(kExpIntEps, 0.0, s0, c0);
    EXPECT_EQ(s0, 0.0);
    EXPECT_EQ(c0, 0.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}
