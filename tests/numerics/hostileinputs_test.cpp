/*
 * Calls the special functions with every pairing of awkward arguments, where the outcome that
 * matters is that each call returns. One pass pairs reals with reals, the other pairs the same
 * reals with integer orders. Results go into a sum that is never compared, so a wrong value does
 * not fail here; a hang or a crash does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/bessel.h"
#include "numerics/elliptic.h"
#include "numerics/expintegrals.h"
#include "numerics/gammafunctions.h"
#include "numerics/hypergeometric.h"
#include "numerics/orthopoly.h"
#include "values/evalstate.h"

using namespace jorvane;

// Every routine must come back (no endless loop, no undefined behaviour) whatever it is given;
// the operators pass user input through after their own domain checks, which let NaN and
// infinities by.
TEST(HostileInputs, EveryRoutineReturns)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Near 1e15 doubles are 0.125 apart, so -1e15 + 0.5 keeps its half: a huge negative number
    // that is not whole.
    const double reals[] = {NAN, inf, -inf, 0.0, -1.0, 0.5, 3.0, 1e300, -1e300, 1e-300, -1e15 + 0.5};
    // A loop counting up to 1e12 would seem endless, and negating the int64_t minimum overflows.
    const int64_t ints[] = {-1, 0, 3, 1000000000000LL, std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
    const double eps = 1e-10;
    double sink = 0.0;
    for (double x : reals) {
        for (double y : reals) {
            // The state is shared, so an error left by one pair must not reach the next.
            evalState().reset();
            const TComplexData z(x, y);
            sink += ComplexGamma(z).Real + ComplexLnGamma(z).Real + ComplexBeta(z, z).Real;
            sink += ComplexDigamma(z).Real;
            sink += IncompleteGammaP(eps, x, y) + IBETA(eps, x, y, y) + ErrorFunction(eps, x);
            sink += RF(x, y, 1.0) + RD(x, y, 1.0) + CarlsonRJ(x, y, 1.0, y) + RC(x, y);
            sink += EllipticF(x, y) + EllipticE(x, y) + EllipticPi(x, y, 0.5);
            sink += JacobiSnCnDn(x, y).sn;
            sink += BesselJnu(x, y, eps) + BesselYnu(x, y, eps) + BesselInu(x, y, eps) + BesselKnu(x, y, eps);
            sink += AiryAi(x, eps) + DawsonF(x) + EI(eps, x) + RiemannZeta(x) + GammaPositive(x);
            double a = 0, b = 0;
            CISI(eps, x, a, b);
            FRESNEL(eps, x, a, b);
            sink += a + b;
            // y is also the lower parameter: at 0 or -1 the series meets a zero denominator.
            sink += Hypergeometric1F1(ComplexOne, TComplexData(y), z, 1e-6).Real;
        }
        for (int64_t n : ints) {
            evalState().reset();
            const TComplexData z(x, 0.0);
            sink += PLGNDR(n, 1, 0.5) + PLGNDR(n, n, x) + LaguerreL(n, z).Real + LaguerreScaled(n, n, z).Real;
            sink += HermiteH(n, z).Real + ChebyshevT(n, z).Real + ZHARMSPHER(n, n, x, x).Real;
            sink += Polygamma(n, x) + EN(n, eps, x) + LNFACT(n) + BinomialCoef(n, n / 2);
            sink += ChiSquareQ(n, eps, x) + StudentProbability(n, eps, x) + FDistributionQ(n, n, eps, x);
            sink += BinomialTail(n, 1, eps, 0.3) + PoissonCumulative(n, eps, x) + SphericalJn(n, x, eps);
        }
    }
    evalState().reset();
    (void)sink;
    // Reached only once every call has returned.
    SUCCEED();
}
