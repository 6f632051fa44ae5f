/*
 * Evaluates Legendre, Laguerre, Hermite and Chebyshev polynomials and spherical harmonics by
 * recurrences on values or on coefficients. Degree limits are checked before the loops, both
 * against overflow and to bound the work; a refused argument reports through fail() and gives 0.
 * The spherical harmonics build on the Legendre function, which already carries the alternating
 * sign in m.
 */
#include "numerics/orthopoly.h"

#include <cmath>

#include "numerics/gammafunctions.h"
#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {

// Beyond 170 the factorials of the explicit coefficients overflow and every sum is NaN.
constexpr int64_t kMaxFactorialDegree = 170;
// 2^n and the largest coefficient of H_n stay inside the extended range up to here.
constexpr int64_t kMaxHermiteDegree = 2000;

} // namespace

// Starts from the value at l = m, then climbs in l at fixed m with a three-term recurrence.
double PLGNDR(int64_t l, int64_t m, double x)
{
    if (m < 0 || m > l || std::fabs(x) > 1.0) {
        fail(QStringLiteral("argument(s) non valide(s) dans PLGNDR"));
        return 0.0;
    }
    if (l > MaxPolynomialDegree) {
        fail(QStringLiteral("degré trop grand dans PLGNDR"));
        return 0.0;
    }
    double pmm = 1.0;
    if (m > 0) {
        // The factored form keeps its precision near x = 1 and x = -1, where 1 - x * x would
        // cancel.
        const double s = std::sqrt((1.0 - x) * (1.0 + x));
        double f = 1.0;
        for (int64_t i = 1; i <= m; ++i) {
            // Builds (-1)^m * 1 * 3 * 5 ... * s^m. For m = 2 and x = 0 the values are -1, then 3.
            pmm = -pmm * f * s;
            f += 2.0;
        }
    }
    if (l == m)
        return pmm;
    const double md = static_cast<double>(m);
    double pmmp1 = x * (2.0 * md + 1.0) * pmm;
    if (l == m + 1)
        return pmmp1;
    double pll = 0.0;
    for (int64_t ll = m + 2; ll <= l; ++ll) {
        const double lld = static_cast<double>(ll);
        // For m = 0, l = 2 and x = 0.5 this gives (0.5 * 3 * 0.5 - 1) / 2 = -0.125.
        pll = (x * (2.0 * lld - 1.0) * pmmp1 - (lld + md - 1.0) * pmm) / (lld - md);
        pmm = pmmp1;
        pmmp1 = pll;
    }
    return pll;
}

// Returns (n + m)! times the associated Laguerre polynomial. A negative n gives 0 without an
// error, whereas a negative m is refused.
TComplexData LaguerreScaled(int64_t n, int64_t m, const TComplexData &zd)
{
    if (n < 0)
        return ComplexZero;
    if (m < 0) {
        fail(QStringLiteral("argument(s) non valide(s) dans LAGUERRESCALED"));
        return ComplexZero;
    }
    // n and m are tested singly first, so that their sum cannot overflow.
    if (n > kMaxFactorialDegree || m > kMaxFactorialDegree || n + m > kMaxFactorialDegree) {
        fail(QStringLiteral("degré trop grand dans LAGUERRESCALED"));
        return ComplexZero;
    }
    double binom = 1.0;
    for (int64_t j = 1; j <= m; ++j)
        binom *= static_cast<double>(n + j) / static_cast<double>(j);
    long double ck = static_cast<long double>(binom) * factorialDouble(n + m);
    const std::complex<long double> z(zd.Real, zd.Imaginary);
    std::complex<long double> power = 1.0L;
    std::complex<long double> sum = ck;
    for (int64_t k = 0; k < n; ++k) {
        // Each coefficient follows from the previous one. For n = 1 and m = 1, ck starts at 2 * 2!
        // = 4 and becomes -2, which gives 4 - 2z.
        ck = ck * (-static_cast<long double>(n - k) / (k + 1)) / static_cast<long double>(m + k + 1);
        power *= z;
        sum += ck * power;
    }
    return {static_cast<double>(sum.real()), static_cast<double>(sum.imag())};
}

TComplexData LaguerreL(int64_t n, const TComplexData &z)
{
    if (n == 0)
        return ComplexOne;
    // With m = 0 the scale factor is n!, divided out below: for n = 2, (2 - 4z + z^2) / 2.
    const TComplexData scaled = LaguerreScaled(n, 0, z);
    const double f = factorialDouble(n);
    return {scaled.Real / f, scaled.Imaginary / f};
}

TComplexData HermiteH(int64_t n, const TComplexData &zd)
{
    if (n < 0)
        return ComplexZero;
    if (n == 0)
        return ComplexOne;
    if (n > kMaxHermiteDegree) {
        fail(QStringLiteral("degré trop grand dans HERMITEH"));
        return ComplexZero;
    }
    // Coefficients a_j of z^(n-2j), summed by Horner's rule in z^2 (same polynomial, fewer
    // roundings than separate powers).
    const int64_t k = n / 2;
    const bool even = n % 2 == 0;
    std::vector<long double> a(static_cast<size_t>(k) + 1);
    a[0] = std::ldexp(1.0L, static_cast<int>(n));
    for (int64_t j = 0; j < k; ++j) {
        // For n = 3, a[0] = 8 and num = 3, so a[1] = -12; the final factor z then gives 8z^3 -
        // 12z.
        const long double num = even ? static_cast<long double>(n - 2 * j - 1) : static_cast<long double>(n - 2 * j);
        a[j + 1] = a[j] * (-0.5L * num * static_cast<long double>(k - j) / static_cast<long double>(j + 1));
    }
    const std::complex<long double> z(zd.Real, zd.Imaginary);
    const std::complex<long double> z2 = z * z;
    std::complex<long double> sum = a[0];
    for (int64_t j = 1; j <= k; ++j)
        sum = sum * z2 + a[j];
    if (!even)
        sum *= z;
    return {static_cast<double>(sum.real()), static_cast<double>(sum.imag())};
}

TComplexData ChebyshevT(int64_t n, const TComplexData &zd)
{
    // T_n(-z) = (-1)^n T_n(z) and T_-n = T_n: negative degrees follow cos(n·acos z).
    if (n < 0)
        n = n == INT64_MIN ? INT64_MAX : -n;
    if (n > MaxPolynomialDegree) {
        fail(QStringLiteral("degré trop grand dans CHEBYSHEVT"));
        return ComplexZero;
    }
    // The three-term recurrence answers for every z, inside and outside [-1, 1].
    const Cx z = toCx(zd);
    if (n == 0)
        return ComplexOne;
    // The loop makes n - 1 steps. For n = 3 and z = 0.5, tk runs through 0.5, -0.5 and -1.
    Cx tkm1 = 1.0, tk = z;
    for (int64_t k = 1; k < n; ++k) {
        const Cx next = 2.0 * z * tk - tkm1;
        tkm1 = tk;
        tk = next;
    }
    return fromCx(tk);
}

TComplexData ZHARMSPHER(int64_t l, int64_t m, double theta, double phi)
{
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    const int64_t am = m < 0 ? (m == INT64_MIN ? INT64_MAX : -m) : m;
    if (l < 0 || am > l) {
        fail(QStringLiteral("argument(s) non valide(s) dans ZHARMSPHER"));
        return ComplexZero;
    }
    if (l > MaxPolynomialDegree) {
        fail(QStringLiteral("degré trop grand dans ZHARMSPHER"));
        return ComplexZero;
    }
    // The factorial ratio is formed from logarithms, because (l + am)! itself leaves the range of
    // a double beyond 170.
    double norm = std::exp(LNFACT(l - am) - LNFACT(l + am));
    norm = std::sqrt((2.0 * static_cast<double>(l) + 1.0) * norm / 12.566370614359172954);
    const double p = PLGNDR(l, am, std::cos(theta));
    double y = norm * p;
    // PLGNDR is called with |m|, so an odd negative m needs this change of sign; the signed m in
    // the angle supplies the conjugate.
    if (m < 0 && am % 2 != 0)
        y = -y;
    const double angle = static_cast<double>(m) * phi;
    return {y * std::cos(angle), y * std::sin(angle)};
}

} // namespace jorvane
