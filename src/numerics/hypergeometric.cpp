#include "numerics/hypergeometric.h"

#include <cmath>
#include <limits>

#include "common/maths/rounding.h"
#include "numerics/odeint.h"
#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {

constexpr int kMaxSeriesTerms = 1000;

// Start point of the integration: one where the series converges well.
Cx startPoint(const Cx &z)
{
    if (z.real() < 0.0)
        return -0.5;
    if (z.real() <= 1.0)
        return 0.5;
    return z.imag() >= 0.0 ? Cx(0.0, 0.5) : Cx(0.0, -0.5);
}

bool nearOrigin(const Cx &z) { return std::norm(z) <= 0.25; }

// Sum of c_k T_k(t), k = 0 .. count-1, by Clenshaw's recurrence.
double chebyshevSum(const double *c, int count, double t)
{
    double b1 = 0.0, b2 = 0.0;
    for (int k = count - 1; k >= 1; --k) {
        const double b = 2.0 * t * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }
    const double b0 = 2.0 * t * b1 - b2 + c[0];
    return b0 - t * b1;
}

double horner(const double *c, int count, double x)
{
    double v = 0.0;
    for (int k = count - 1; k >= 0; --k)
        v = v * x + c[k];
    return v;
}

} // namespace

namespace {

// Sums Σ fac_n z^n and its derivative, fac_n rising by ratio(k) = the parameter factor of the
// k-th term; stops when a term no longer changes the sum.
template <typename Ratio>
SeriesValue hypSeries(const Cx &z, Ratio ratio, const QString &failure)
{
    Cx deriv = 0.0, fac = 1.0, temp = 1.0;
    for (int n = 1; n <= kMaxSeriesTerms; ++n) {
        fac = ratio(fac, n - 1);
        deriv += fac;
        fac = fac * z / static_cast<double>(n);
        const Cx series = temp + fac;
        if (series == temp)
            return {fromCx(series), fromCx(deriv)};
        temp = series;
    }
    fail(failure);
    return {fromCx(temp), fromCx(deriv)};
}

} // namespace

SeriesValue HypSer2F1(const TComplexData &a, const TComplexData &b, const TComplexData &c, const TComplexData &z)
{
    const Cx aa = toCx(a), bb = toCx(b), cc = toCx(c);
    return hypSeries(
        toCx(z), [&](const Cx &fac, int k) { return fac * (aa + double(k)) * (bb + double(k)) / (cc + double(k)); },
        QStringLiteral("problème de convergence dans hypser"));
}

SeriesValue HypSer1F1(const TComplexData &a, const TComplexData &b, const TComplexData &z)
{
    const Cx aa = toCx(a), bb = toCx(b);
    return hypSeries(
        toCx(z), [&](const Cx &fac, int k) { return fac * (aa + double(k)) / (bb + double(k)); },
        QStringLiteral("convergence failure in hypser"));
}

TComplexData Hypergeometric2F1(const TComplexData &ad, const TComplexData &bd, const TComplexData &cd,
                               const TComplexData &zd, double eps)
{
    const Cx z = toCx(zd);
    if (nearOrigin(z))
        return HypSer2F1(ad, bd, cd, zd).series;
    const Cx z0 = startPoint(z), dz = z - z0;
    const Cx a = toCx(ad), b = toCx(bd), c = toCx(cd);
    const SeriesValue start = HypSer2F1(ad, bd, cd, fromCx(z0));
    TComplexData y[2] = {start.series, start.deriv};
    const OdeDerivative derivs = [&](const TComplexData &s, const TComplexData *yy, TComplexData *dydx) {
        const Cx Z = z0 + toCx(s) * dz;
        const Cx y0 = toCx(yy[0]), y1 = toCx(yy[1]);
        dydx[0] = fromCx(y1 * dz);
        dydx[1] = fromCx((a * b * y0 - (c - (a + b + 1.0) * Z) * y1) * dz / (Z * (1.0 - Z)));
    };
    RUNGE_Odeint(y, 2, ComplexZero, ComplexOne, eps, TComplexData(0.0001), derivs);
    return y[0];
}

namespace {

// A whole number ≤ 0: where a numerator parameter ends the series and a denominator one breaks it.
bool nonPositiveWhole(double v) { return v <= 0.0 && v == std::floor(v); }

// Terms of the real series at most; an argument that needs more gives a value that overflows.
constexpr int kMaxKummerTerms = 100000;

// 1F1(a; b; z) of real arguments as the sum of its series, in long double. For z < 0 Kummer's
// transformation 1F1(a; b; z) = e^z·1F1(b − a; b; −z) gives terms of one sign from the point
// where the parameters have turned positive; a series that ends (a whole a ≤ 0) is summed to
// its last term, as the polynomial it is. An infinite series is not trusted when its terms of
// both signs cancel so far that the rounding of the sum, at worst one unit of the long double
// per term on the magnitudes, could exceed the relative precision eps asked of the integration.
// False also on a zero denominator, an overflow or no end in sight.
bool realKummerSeries(double a, double b, double z, double eps, double &value)
{
    long double factor = 1.0L;
    if (z < 0.0 && !nonPositiveWhole(a)) {
        factor = std::exp(static_cast<long double>(z));
        a = b - a;
        z = -z;
    }
    const bool ends = nonPositiveWhole(a);
    if (ends && -a > kMaxKummerTerms)
        return false;
    const long double la = a, lb = b, lz = z;
    long double term = 1.0L, sum = 1.0L, magnitude = 1.0L;
    int k = 0;
    for (;; ++k) {
        if (ends && la + k == 0.0L)
            break;
        if (k >= kMaxKummerTerms)
            return false;
        const long double den = (lb + k) * (k + 1.0L);
        if (den == 0.0L)
            return false;
        term *= (la + k) * lz / den;
        sum += term;
        magnitude += std::fabs(term);
        if (!std::isfinite(magnitude))
            return false;
        if (ends)
            continue;
        // Past the last sign change, once the terms shrink at least twofold, the rest is below
        // the last term.
        const long double next = (la + k + 1.0L) * lz / ((lb + k + 1.0L) * (k + 2.0L));
        if (la + k + 1.0L > 0.0L && lb + k + 1.0L > 0.0L && next < 0.5L
            && std::fabs(term) <= std::fabs(sum) * 1e-21L)
            break;
    }
    const long double unit = std::numeric_limits<long double>::epsilon();
    if (!ends && magnitude * unit * (k + 2.0L) > eps * std::fabs(sum))
        return false;
    value = static_cast<double>(factor * sum);
    return std::isfinite(value);
}

} // namespace

TComplexData Hypergeometric1F1(const TComplexData &ad, const TComplexData &bd, const TComplexData &zd, double eps)
{
    const Cx z = toCx(zd);
    if (nearOrigin(z))
        return HypSer1F1(ad, bd, zd).series;
    // Real arguments have a real value: the series where it can be trusted, otherwise the
    // integration along the real axis (the equation is singular at 0 only).
    const bool real = ad.Imaginary == 0.0 && bd.Imaginary == 0.0 && zd.Imaginary == 0.0;
    double value = 0.0;
    if (real && realKummerSeries(ad.Real, bd.Real, zd.Real, eps, value))
        return TComplexData(value);
    const Cx z0 = real ? Cx(z.real() < 0.0 ? -0.5 : 0.5) : startPoint(z), dz = z - z0;
    const Cx a = toCx(ad), b = toCx(bd);
    const SeriesValue start = HypSer1F1(ad, bd, fromCx(z0));
    TComplexData y[2] = {start.series, start.deriv};
    const OdeDerivative derivs = [&](const TComplexData &s, const TComplexData *yy, TComplexData *dydx) {
        const Cx Z = z0 + toCx(s) * dz;
        const Cx y0 = toCx(yy[0]), y1 = toCx(yy[1]);
        dydx[0] = fromCx(y1 * dz);
        dydx[1] = fromCx(dz * (a * y0 + (Z - b) * y1) / Z);
    };
    RUNGE_Odeint(y, 2, ComplexZero, ComplexOne, eps, TComplexData(0.0001), derivs);
    return y[0];
}

double GammaPositive(double x)
{
    static constexpr double g[16] = {3.6573877250833826, 1.9575434566612682, 0.3382971138261604,
                                     0.04208951276557549, 0.00428765048212909, 0.00036521216929462,
                                     2.740064222642e-05, 1.81240233365e-06, 1.0965775866e-07,
                                     5.98718405e-09, 3.0769081e-10, 1.431793e-11, 6.5109e-13,
                                     2.596e-14, 1.11e-15, 4e-17};
    if (std::isnan(x))
        return x;
    if (x <= 0.0)
        return 0.0;
    // Gamma overflows from 171.7 on: stop there rather than count down from a huge x.
    if (x > 200.0)
        return HUGE_VAL;
    double f = 1.0;
    if (x >= 3.0) {
        for (int64_t i = TruncToInt64(x - 3.0); i > 0; --i) {
            x -= 1.0;
            f *= x;
        }
    } else {
        for (int64_t i = TruncToInt64(4.0 - x); i > 0; --i) {
            f /= x;
            x += 1.0;
        }
    }
    return f * chebyshevSum(g, 16, 2.0 * x - 7.0);
}

namespace {

double zetaFromHalf(double y)
{
    static constexpr double P5[9] = {12871681214.824465, 13753969320.37025, 5106655918.364406,
                                     856147100.2433314,  74836181.24380232, 4860106.585461883,
                                     273957.49902214063, 4631.710843183427, 57.875810040966606};
    static constexpr double Q5[9] = {25743362429.648464, 5938165648.67959,  900633037.3261234,
                                     80425366.3428329,   5609711.75954192,  224743.12028991376,
                                     7574.578909341538,  -23.738357813737725, 1.0};
    static constexpr double p11[9] = {-6881972.93216349,   7482189.16305316,   -2075845.0481021102,
                                      355302.55709621427,  -40670.64495518549, 3198.048640271469,
                                      -169.82093703372286, 5.6148584239428905, -0.0893888705926155};
    static constexpr double q11[9] = {-1297256249.3489156, -948715407.5799078, -105496193.4740052,
                                      4677744.88211993,    3129360.4057381353, 459581.80383930507,
                                      38817.61096103968,   1925.6154483449143, 51.2578125};
    static constexpr double P25[8] = {1.661564805157747e-11, -4.680688276606545e-09, 5.835197273191471e-07,
                                      -4.176440126431456e-05, 0.0018546842284359797, -0.051128880022049024,
                                      0.8104502317511003,    -5.699519487684789};
    static constexpr double Q25[10] = {-6.995626335191917e-10, -1.7775796189514924e-08, -9.82231825734078e-07,
                                       -2.849272827590965e-05, -0.0005817279093880481, -0.011584874916976658,
                                       -0.1281491240519782,    -1.119130573490977,     -0.7679287616046289,
                                       1.0};
    static constexpr double P55[9] = {1.0314487718885972e-15, -5.125846139646882e-13, 1.1294879419487355e-10,
                                      -1.4423466537313096e-08, 1.168246769844581e-06, -6.149751679903148e-05,
                                      0.002055946779888303,   -0.039933942939466886, 0.3452349767361785};
    static constexpr double Q55[9] = {5.93959417288419e-11,  -6.047553590799918e-09, 3.646802086683886e-07,
                                      -1.2945690556801182e-05, 0.00032018949847022925, -0.005078015570999941,
                                      0.054962890788158726,  -0.32451761115597244,   1.0};
    if (y == 0.0)
        return -0.5;
    if (y == 1.0)
        return 0.0;
    if (y <= 5.0)
        return horner(P5, 9, y) / ((y - 1.0) * horner(Q5, 9, y));
    double z;
    if (y <= 11.0) {
        const double h = (y - 8.0) / 3.0;
        z = chebyshevSum(p11, 9, h) / chebyshevSum(q11, 9, h);
    } else if (y <= 25.0) {
        const double r = 1.0 / y;
        z = std::pow(0.5, y - r * horner(P25, 8, r) / horner(Q25, 10, r));
    } else if (y <= 55.0) {
        const double r = 1.0 / y;
        z = std::pow(0.5, y - r * horner(P55, 9, r) / horner(Q55, 9, r));
    } else if (y <= 90.0) {
        z = std::pow(0.5, y) + std::pow(1.0 / 3.0, y);
    } else {
        z = std::pow(0.5, y);
    }
    return z + 1.0;
}

} // namespace

double RiemannZeta(double x)
{
    if (std::isnan(x))
        return x;
    if (x >= -0.5)
        return zetaFromHalf(x);
    // Reflection: zeta(x) = 2 sin(pi x/2) Gamma(1-x) zeta(1-x) / (2 pi)^(1-x).
    bool integer, even;
    if (x > -1e15) {
        const int64_t k = TruncToInt64(x - 1e-13);
        integer = std::fabs(static_cast<double>(k) - x) <= 1e-13;
        even = k % 2 == 0;
    } else {
        // Every double this far out is an integer; only its parity matters.
        integer = true;
        even = std::fmod(x, 2.0) == 0.0;
    }
    if (integer && even)
        return 0.0;
    const double y = 1.0 - x;
    // sin(pi x/2) has period 4 in x: reduce exactly first.
    const double s = integer ? (std::fmod(y, 4.0) == 0.0 ? 1.0 : -1.0) : std::sin(kPi * std::fmod(x, 4.0) / 2.0);
    const double gamma = GammaPositive(y);
    double e;
    if (std::isfinite(gamma)) {
        e = 2.0 * s * gamma / std::pow(2.0 * kPi, y);
    } else {
        // Gamma alone overflows long before the quotient does: take logarithms.
        const double lnE = std::log(2.0) + std::lgamma(y) - y * std::log(2.0 * kPi);
        e = std::copysign(std::exp(lnE), s);
    }
    return e * zetaFromHalf(y);
}

} // namespace jorvane
