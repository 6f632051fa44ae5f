/*
 * Checks the Carlson forms, the Legendre integrals and the Jacobi functions against references
 * computed in other ways: published values, algebraic identities, Simpson quadrature of the
 * defining integrals and the arithmetic-geometric mean. Refused arguments are expected to return 0
 * and leave a message in the shared evaluation state. Tests of valid arguments therefore also
 * check that this message is still empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/elliptic.h"
#include "quadrature.h"
#include "values/evalstate.h"

using namespace jorvane;
using jorvane::testing::simpson;

namespace {

// Clears the shared evaluation state on both sides of each test, so a message provoked on purpose
// can't make a later emptiness check fail.
class Elliptic : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

double refF(double phi, double k)
{
    return simpson([&](double t) { return 1.0 / std::sqrt(1.0 - k * k * std::sin(t) * std::sin(t)); }, 0.0, phi);
}
double refE(double phi, double k)
{
    return simpson([&](double t) { return std::sqrt(1.0 - k * k * std::sin(t) * std::sin(t)); }, 0.0, phi);
}
// The sign convention is 1 + n·sin²t in the denominator, so n must stay above −1 for the integrand
// to remain finite up to π/2.
double refPi(double phi, double n, double k)
{
    return simpson(
        [&](double t) {
            const double s2 = std::sin(t) * std::sin(t);
            return 1.0 / ((1.0 + n * s2) * std::sqrt(1.0 - k * k * s2));
        },
        0.0, phi);
}

// Complete integral by the arithmetic-geometric mean.
double agmK(double k)
{
    double a = 1.0, b = std::sqrt(1.0 - k * k);
    for (int i = 0; i < 30; ++i) {
        // Kept in m because the geometric mean on the next line still needs the old a. For k = 0
        // both means stay 1 and the result is π/2.
        const double m = (a + b) / 2;
        b = std::sqrt(a * b);
        a = m;
    }
    return M_PI / (2.0 * a);
}

} // namespace

TEST_F(Elliptic, CarlsonPublishedValuesAndIdentities)
{
    EXPECT_NEAR(RF(0, 1, 2), 1.3110287771, 1e-10);
    EXPECT_NEAR(RF(2, 3, 4), 0.58408284167715170, 1e-14);
    EXPECT_NEAR(RD(0, 2, 1), 1.7972103521033883, 1e-14);
    EXPECT_NEAR(RD(2, 3, 4), 0.16510527294261053, 1e-14);
    EXPECT_NEAR(CarlsonRJ(0, 1, 2, 3), 0.77688623778582332, 1e-14);
    EXPECT_NEAR(CarlsonRJ(2, 3, 4, 5), 0.14297579667156753, 1e-14);
    EXPECT_NEAR(RC(0, 0.25), M_PI, 1e-14);
    EXPECT_NEAR(RC(2.25, 2), std::log(2.0), 1e-14);
    for (double x : {1e-3, 0.5, 7.0, 1e6}) {
        // With equal arguments the integrals reduce to powers of x, and the tolerances scale with
        // them: at x = 1e6 the value is 1e-3 and the allowed error 1e-17.
        EXPECT_NEAR(RF(x, x, x), 1 / std::sqrt(x), 1e-14 / std::sqrt(x));
        EXPECT_NEAR(RD(x, x, x), std::pow(x, -1.5), 1e-14 * std::pow(x, -1.5));
        EXPECT_NEAR(RC(x, x), 1 / std::sqrt(x), 1e-14 / std::sqrt(x));
        // R_J(x, y, z, z) = R_D(x, y, z).
        EXPECT_NEAR(CarlsonRJ(x, 2 * x, 3 * x, 3 * x), RD(x, 2 * x, 3 * x), 1e-13 * RD(x, 2 * x, 3 * x));
    }
    // R_C with y < 0 is the principal value: R_C(x, y) = √(x/(x-y)) R_C(x - y, -y).
    EXPECT_NEAR(RC(0.25, -2), std::sqrt(0.25 / 2.25) * RC(2.25, 2), 1e-14);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Elliptic, NegativePAgreesWithThePrincipalValueIdentity)
{
    // Carlson's relation between R_J at -q and at p = (z(x + y + q) - xy)/(z + q) > 0:
    // (q + z)·R_J(x,y,z,-q) = (p - z)·R_J(x,y,z,p) - 3 R_F(x,y,z) + 3 √(xyz/(xy + pq)) R_C(xy + pq, pq).
    const double x = 2, y = 3, z = 4, q = 0.5;
    // With these numbers p = (4 · 5.5 − 6)/4.5 ≈ 3.56, so the right-hand side calls CarlsonRJ only
    // with a positive last argument.
    const double p = (z * (x + y + q) - x * y) / (z + q);
    const double lhs = (q + z) * CarlsonRJ(x, y, z, -q);
    const double viaP = (p - z) * CarlsonRJ(x, y, z, p) - 3.0 * RF(x, y, z)
                        + 3.0 * std::sqrt(x * y * z / (x * y + p * q)) * RC(x * y + p * q, p * q);
    EXPECT_NEAR(lhs, viaP, 1e-12);
    EXPECT_EQ(CarlsonRJ(-1, 1, 1, 1), 0.0);
    // The expected message names RF although the call was to CarlsonRJ.
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans RF");
}

TEST_F(Elliptic, LegendreFormsAgainstQuadrature)
{
    for (double k : {0.0, 0.3, 0.5, 0.9, 0.99}) {
        for (double phi : {0.2, 0.8, 1.3, M_PI / 2}) {
            EXPECT_NEAR(EllipticF(phi, k), refF(phi, k), 1e-12) << phi << " " << k;
            EXPECT_NEAR(EllipticE(phi, k), refE(phi, k), 1e-12) << phi << " " << k;
            for (double n : {-0.5, 0.4, 2.0})
                EXPECT_NEAR(EllipticPi(phi, n, k), refPi(phi, n, k), 1e-12) << phi << " " << n << " " << k;
        }
        EXPECT_NEAR(EllipticF(M_PI / 2, k), agmK(k), 1e-14);
    }
    EXPECT_NEAR(EllipticF(1.5707963267948966, 0.5), 1.6857503548, 1e-10);
    // At k = 0 the integrand is 1 and the integral equals φ, for F to the last bit.
    EXPECT_EQ(EllipticF(0.7, 0.0), 0.7);
    EXPECT_NEAR(EllipticE(0.7, 0.0), 0.7, 1e-15);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(RD(-1, 1, 1), 0.0);
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans RD");
    // NaN compares false with everything, so a plain test for negative arguments wouldn't catch
    // it. Its message must replace the one from RD, as nothing is reset in between.
    EXPECT_EQ(RF(NAN, 1, 1), 0.0);
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s) dans RF");
}

TEST_F(Elliptic, JacobiFunctionsInvertTheFirstIntegral)
{
    // sn u = sin φ where F(φ, k) = u; φ found by bisection on the quadrature.
    for (double k : {0.1, 0.5, 0.8, 0.999}) {
        for (double u : {0.3, 1.0, 1.4}) {
            const double kk = refF(M_PI / 2, k);
            // Bisection on [0, π/2] can only reach u below the complete integral kk.
            if (u >= kk)
                continue;
            double lo = 0, hi = M_PI / 2;
            // Sixty halvings shrink the interval to about 1.4e-18, so the quadrature limits the
            // accuracy, not the search.
            for (int i = 0; i < 60; ++i) {
                const double mid = (lo + hi) / 2;
                (refF(mid, k) < u ? lo : hi) = mid;
            }
            // The second argument is the complementary parameter 1 − k², not k: 0.75 below stands
            // for k = 0.5, 1 for k = 0 and 0 for k = 1.
            const JacobiValues v = JacobiSnCnDn(u, 1 - k * k);
            EXPECT_NEAR(v.sn, std::sin(lo), 1e-9) << u << " " << k;
            EXPECT_NEAR(v.cn, std::cos(lo), 1e-9) << u << " " << k;
            EXPECT_NEAR(v.dn, std::sqrt(1 - k * k * std::sin(lo) * std::sin(lo)), 1e-9) << u << " " << k;
        }
    }
    EXPECT_NEAR(JacobiSnCnDn(1.0, 0.75).sn, 0.8226355781, 1e-9);
    const JacobiValues k0 = JacobiSnCnDn(0.9, 1.0);
    EXPECT_NEAR(k0.sn, std::sin(0.9), 1e-14);
    EXPECT_NEAR(k0.cn, std::cos(0.9), 1e-14);
    EXPECT_NEAR(k0.dn, 1.0, 1e-14);
    EXPECT_EQ(JacobiSnCnDn(0.9, 0.0).sn, std::tanh(0.9));
    // k > 1: sn(u, k) = sn(k u, 1/k) / k, and the roles of cn and dn swap.
    const double k = 1.6, u = 0.4;
    // For k = 1.6 the complementary parameter is negative, −1.56. The reference call uses 1/k and
    // gets 0.609375, back in the ordinary range.
    const JacobiValues big = JacobiSnCnDn(u, 1 - k * k);
    const JacobiValues small = JacobiSnCnDn(k * u, 1 - 1 / (k * k));
    EXPECT_NEAR(big.sn, small.sn / k, 1e-9);
    EXPECT_NEAR(big.cn, small.dn, 1e-9);
    EXPECT_NEAR(big.dn, small.cn, 1e-9);
}
