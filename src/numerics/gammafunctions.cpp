#include "numerics/gammafunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/maths/rounding.h"
#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {

constexpr int kItMax = 100;

double realLnGamma(double a) { return ComplexLnGamma(TComplexData(a)).Real; }

// Below this x, I_x(a, b) is x^a/(a·B(a, b)) to every digit (its next term is of the order of x
// against it), while x itself, a quotient such as ν/(ν + t²), loses its digits to the subnormal
// range or to an overflow of its denominator.
constexpr double kTinyBetaArgument = 1e-280;

// I_x(a, b) for an x below kTinyBetaArgument given by its logarithm LX.
double tinyIncompleteBeta(double lx, double a, double b)
{
    return std::exp(a * lx + realLnGamma(a + b) - realLnGamma(a) - realLnGamma(b)) / a;
}

// a·b where a zero a is exact: an infinite b leaves it 0 instead of making it NaN.
double timesExact(double a, double b) { return a == 0.0 ? 0.0 : a * b; }

// sin(π(z + low)) for a small real LOW that z + low has lost in rounding (0 when z is exact):
// sin(π·t) of the exact distance t to the nearest whole number, signed by that number's
// parity, times cosh and sinh of π·Im z. Beside a pole of Γ, π·z would round away the digits
// of t that the whole value rests on.
Cx sinPiOf(const Cx &z, double low)
{
    const NearestWhole r = nearestWhole(z.real());
    const double t = r.t + low;
    const double y = kPi * z.imag();
    return r.sign * Cx(timesExact(sinPiNear(t), std::cosh(y)), timesExact(cosPiNear(t), std::sinh(y)));
}

// ln sin(π(z + low)), LOW as in sinPiOf, up to a multiple of 2πi: π·|Im z| plus the logarithm
// of the sine scaled by exp(−π·|Im z|), whose cosh and sinh are (1 ± exp(−2π·|Im z|))/2. The
// sine itself overflows from |Im z| = 226 on, where Γ of a z on the left is still far above
// the least double.
Cx lnSinPiOf(const Cx &z, double low)
{
    const NearestWhole r = nearestWhole(z.real());
    const double t = r.t + low;
    const double a = kPi * std::fabs(z.imag());
    const double e = std::exp(-2.0 * a);
    const double ch = 0.5 * (1.0 + e), sh = std::copysign(-0.5 * std::expm1(-2.0 * a), z.imag());
    return a + std::log(r.sign * Cx(timesExact(sinPiNear(t), ch), timesExact(cosPiNear(t), sh)));
}

// ln Γ(z + low) with LOW as in sinPiOf, up to a multiple of 2πi (which exp removes): Lanczos on
// the right of the imaginary axis, else the logarithm of the reflection Γ(z) = π/(Γ(1 − z)·
// sin(πz)), in which LOW changes sin(πz) alone (Γ(1 − z) is not small there, and 1 − z is exact
// to an ulp of a number at least 1).
Cx lnGammaOf(const Cx &z, double low)
{
    if (z.real() > 0.0)
        return toCx(ComplexLnGamma(fromCx(z)));
    return std::log(kPi) - toCx(ComplexLnGamma(fromCx(1.0 - z))) - lnSinPiOf(z, low);
}

// A value of Γ whose quotient may be taken as it is: finite and not below the normal range,
// where an underflow would have taken its digits (or the whole of it).
bool normalGamma(const Cx &g)
{
    const double m = std::max(std::fabs(g.real()), std::fabs(g.imag()));
    return std::isfinite(m) && m >= std::numeric_limits<double>::min();
}

// Γ(z + low) by the same two ways. Far from the real axis on the left the factors of the
// reflection leave the range of doubles, Γ(1 − z) below it and the sine above it (Γ(250i) was
// 0, from |Im z| = 480 on NaN), while Γ itself is still a number: it is then the exponential of
// the logarithm, which is 0 only where Γ truly is below the doubles.
Cx gammaOf(const Cx &z, double low)
{
    if (z.real() > 0.0)
        return std::exp(toCx(ComplexLnGamma(fromCx(z))));
    const Cx g1 = std::exp(toCx(ComplexLnGamma(fromCx(1.0 - z))));
    const Cx s = sinPiOf(z, low);
    const Cx g = kPi / (g1 * s);
    if (s == 0.0 || normalGamma(g))
        return g;
    return std::exp(lnGammaOf(z, low));
}

// What the beta's logarithms may lose: the level of Lanczos' approximation far to the left.
constexpr double kBetaLogLevel = 1e-10;
// Below this logarithm a value is 0 in doubles (exp(-746) is below the least subnormal).
constexpr double kBetaUnderflow = -746.0;

// Where the far argument y of a beta starts: from there on Γ(y)/Γ(y + b) is taken from its
// asymptotic expansion, for a b small against it (|b| + 1 at most |y|/100: the terms, of the
// order of b·(b/y)^k, then fall a hundredfold each).
constexpr double kFarBeta = 1e4;

// B_m(x) − B_m(v) for m = 2 ... 13, the Bernoulli polynomials B_m(x) = Σⱼ C(m, j)·Bⱼ·x^(m−j).
void bernoulliDifferences(const Cx &x, const Cx &v, Cx (&d)[14])
{
    static constexpr double bern[14] = {1.0,         -0.5, 1.0 / 6.0, 0.0, -1.0 / 30.0, 0.0, 1.0 / 42.0, 0.0,
                                        -1.0 / 30.0, 0.0,  5.0 / 66.0, 0.0, -691.0 / 2730.0, 0.0};
    for (int m = 2; m <= 13; ++m) {
        Cx px = 0.0, pv = 0.0;
        double binom = 1.0; // C(m, j)
        for (int j = 0; j <= m; ++j) {
            px = px * x + binom * bern[j];
            pv = pv * v + binom * bern[j];
            binom = binom * (m - j) / (j + 1);
        }
        d[m] = px - pv;
    }
}

// Γ(y + α)/Γ(y + β) for a large y on the right of the imaginary axis, α and β small against
// it: y^(α − β)·exp(Σₖ (−1)^(k+1)·(B_{k+1}(α) − B_{k+1}(β))/(k(k + 1)·yᵏ)), k = 1 ... 12. The
// difference of ln Γ(y + α) and ln Γ(y + β), numbers as large as y·ln y, would lose their
// rounding error in the quotient (all of it beyond 1e15); the power keeps the digits, and the
// sum is small.
Cx gammaRatioFar(const Cx &y, const Cx &alpha, const Cx &beta)
{
    Cx d[14];
    bernoulliDifferences(alpha, beta, d);
    const Cx u = 1.0 / y;
    Cx s = 0.0;
    for (int k = 12; k >= 1; --k)
        s = u * (((k % 2 == 1) ? 1.0 : -1.0) * d[k + 1] / double(k * (k + 1)) + s);
    const Cx e = alpha - beta;
    // A real y to a real power: pow of doubles, within an ulp, where exp(e·ln y) would lose
    // |e·ln y| ulps.
    const Cx power = y.imag() == 0.0 && e.imag() == 0.0 ? Cx(std::pow(y.real(), e.real())) : std::pow(y, e);
    return power * std::exp(s);
}

// B(z, w) for |z| far beyond |w| (see kFarBeta): Γ(w)·Γ(z)/Γ(z + w), the ratio of the gammas by
// gammaRatioFar, at 1 − z by the reflection on the left: Γ(z)/Γ(z + w) = Γ(1 − z − w)/Γ(1 − z)·
// sin(π(z + w))/sin(πz), the sines of the exact distances to the nearest whole numbers (LOW is
// what the rounding of Re(z + w) lost). False where it does not apply or gives no number.
bool farBeta(const Cx &z, const Cx &w, double low, Cx &b)
{
    const double far = std::abs(z), near = std::abs(w) + 1.0;
    if (!(far >= kFarBeta && near <= far / 100.0))
        return false;
    // Γ of a real w from the C library, within a few ulps: Lanczos' approximation is within
    // 2e-10 only, and w is small here, so no reflection is needed to keep the digits.
    const Cx gw = w.imag() == 0.0 ? Cx(std::tgamma(w.real())) : gammaOf(w, 0.0);
    Cx ratio;
    if (z.real() > 0.0) {
        ratio = gammaRatioFar(z, 0.0, w);
    } else {
        const Cx s = sinPiOf(z, 0.0);
        if (s == 0.0)
            return false;
        Cx sines = sinPiOf(z + w, low) / s;
        // Far from the real axis both sines overflow (from |Im z| = 226 on): their quotient is
        // then that of the logarithms.
        if (!std::isfinite(sines.real()) || !std::isfinite(sines.imag()))
            sines = std::exp(lnSinPiOf(z + w, low) - lnSinPiOf(z, 0.0));
        ratio = gammaRatioFar(1.0 - z, -w, 0.0) * sines;
    }
    b = gw * ratio;
    return std::isfinite(b.real()) && std::isfinite(b.imag());
}

// B(z, w) for z and w far out on either side with a sum s = z + w small against them (LOW as in
// farBeta): with z the one on the right, Γ(w) = π/(sin(πw)·Γ(1 − w)) and 1 − w = z + 1 − s, so
// B = π/(sin(πw)·Γ(s))·Γ(z)/Γ(z + 1 − s), the ratio by gammaRatioFar. Both gammas of the
// quotient leave the range of doubles there, and their logarithms lose ulps of z·ln z.
bool farBetaSmallSum(Cx z, Cx w, const Cx &s, double low, Cx &b)
{
    if (z.real() < w.real())
        std::swap(z, w);
    const Cx shift = (1.0 - s) - low; // 1 − s with what the rounding of the sum lost
    if (!(z.real() > 0.0 && std::abs(z) >= kFarBeta && std::abs(shift) + 1.0 <= std::abs(z) / 100.0))
        return false;
    const Cx sw = sinPiOf(w, 0.0);
    // Γ of a real small sum from the C library, as in farBeta, unless the sum lost digits beside
    // a pole, which gammaOf keeps.
    const Cx gs = s.imag() == 0.0 && low == 0.0 ? Cx(std::tgamma(s.real())) : gammaOf(s, low);
    if (sw == 0.0 || gs == 0.0)
        return false;
    b = kPi / (sw * gs) * gammaRatioFar(z, 0.0, shift);
    return std::isfinite(b.real()) && std::isfinite(b.imag());
}

} // namespace

namespace {

// Lanczos' ln Γ(z) as its three terms, (z + 0.5)·ln(z + 5.5), z + 5.5 and ln(2.5066282746310007·s/z):
// ln Γ(z) = product − shift + tail.
struct LanczosTerms {
    Cx product, shift, tail;
    Cx sum() const { return product - shift + tail; }
};

LanczosTerms lanczosTerms(const Cx &z)
{
    static constexpr double coef[6] = {76.18009172947146,     -86.50532032941678,
                                       24.01409824083091,     -1.231739572450155,
                                       0.001208650973866179, -5.395239384953e-6};
    LanczosTerms terms;
    terms.shift = z + 5.5;
    terms.product = (z + 0.5) * std::log(terms.shift);
    Cx s = 1.000000000190015;
    Cx y = z;
    for (double c : coef) {
        y += 1.0;
        s += c / y;
    }
    terms.tail = std::log(2.5066282746310007 * s / z);
    return terms;
}

// Whether the signs of the parts of Γ(z) = exp(ln Γ(z)) are known, for a z right of the imaginary
// axis and off the real axis whose Γ leaves the doubles: each part is then an infinity with the
// sign of the cosine or the sine of the phase Im ln Γ(z), a sum of terms as large as |z|·ln|z|
// (3.6e16 for 1E15·(1 + i), whose ulp is 8), each known to a few of its own ulps. The signs are
// known where that error stays below the distance of the phase to the nearest axis.
bool overflowSignsKnown(const Cx &z, const LanczosTerms &terms)
{
    const Cx a = z + 0.5;
    const Cx lt = std::log(terms.shift);
    const double size = std::fabs(a.real() * lt.imag()) + std::fabs(a.imag() * lt.real())
                        + std::fabs(terms.shift.imag()) + std::fabs(terms.tail.imag());
    // The roundings of the products, of ln(z + 5.5) and of the sums stay within 3 ulps of the
    // sizes of the terms (2.9 at most over 400 arguments from 1e3 to 1e15 against mpmath).
    const double error = 4.0 * std::numeric_limits<double>::epsilon() * size;
    const double phase = terms.sum().imag();
    return std::fabs(std::cos(phase)) > error && std::fabs(std::sin(phase)) > error;
}

// Γ at an argument with an infinite part, where it has a limit: ∞ towards +∞ along the real axis,
// 0 towards −∞ off the real axis and towards ±i∞ (|Γ(x + iy)| falls as e^(−π|y|/2)); none (NaN)
// towards +∞ off the real axis, where the modulus grows and the phase turns without end, nor
// towards −∞ along the real axis, among the poles. False for a finite argument or one that is
// not a number.
bool gammaAtInfinity(const Cx &z, Cx &g)
{
    const double x = z.real(), y = z.imag();
    if (!(std::isinf(x) || std::isinf(y)) || std::isnan(x) || std::isnan(y))
        return false;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (x == HUGE_VAL)
        g = y == 0.0 ? Cx(x, 0.0) : Cx(nan, nan);
    else
        g = y == 0.0 ? Cx(nan, 0.0) : Cx(0.0, 0.0);
    return true;
}

} // namespace

TComplexData ComplexLnGamma(const TComplexData &zd)
{
    return fromCx(lanczosTerms(toCx(zd)).sum());
}

TComplexData ComplexGamma(const TComplexData &zd)
{
    const Cx z = toCx(zd);
    Cx g;
    if (gammaAtInfinity(z, g))
        return fromCx(g);
    if (!(z.real() > 0.0) || z.imag() == 0.0 || std::isnan(z.imag()))
        return fromCx(gammaOf(z, 0.0));
    const LanczosTerms terms = lanczosTerms(z);
    g = std::exp(terms.sum());
    if (std::isfinite(g.real()) && std::isfinite(g.imag()))
        return fromCx(g);
    if (!overflowSignsKnown(z, terms)) {
        fail(QStringLiteral("argument trop grand"));
        return ComplexZero;
    }
    return fromCx(g);
}

TComplexData ComplexBeta(const TComplexData &z, const TComplexData &w)
{
    const Cx gz = gammaOf(toCx(z), 0.0);
    const Cx gw = gammaOf(toCx(w), 0.0);
    const TComplexData zw(z.Real + w.Real, z.Imaginary + w.Imaginary);
    // What the rounding of Re(z + w) lost (Knuth's two-sum): beside a pole of Γ(z + w) the
    // distance to it may be smaller than an ulp of the sum.
    const double bv = zw.Real - z.Real;
    const double rest = (z.Real - (zw.Real - bv)) + (w.Real - bv);
    const double low = std::isfinite(rest) ? rest : 0.0;
    const Cx gzw = gammaOf(toCx(zw), low);
    const Cx b = gz * gw / gzw;
    if (normalGamma(gz) && normalGamma(gw) && normalGamma(gzw) && normalGamma(b))
        return fromCx(b);
    // Past 171 the gammas overflow and their quotient is NaN although B itself is small; to the
    // left of -171 they underflow (B(-999.5, 3) was 0/0), and their product may do so too.
    const bool real = z.Imaginary == 0.0 && w.Imaginary == 0.0;
    Cx far;
    if ((std::abs(toCx(z)) >= std::abs(toCx(w)) ? farBeta(toCx(z), toCx(w), low, far)
                                                 : farBeta(toCx(w), toCx(z), low, far)) ||
        farBetaSmallSum(toCx(z), toCx(w), toCx(zw), low, far))
        return real ? TComplexData(far.real(), 0.0) : fromCx(far);
    // Else by the logarithms of the gammas, whose rounding errors the exponent keeps: each is
    // within an ulp of ln Γ, so the quotient loses their sum of magnitudes in ulps. Beyond the
    // level of Lanczos' approximation the arguments are out of reach, unless B is sure to be
    // below the range of doubles.
    const Cx lz = lnGammaOf(toCx(z), 0.0), lw = lnGammaOf(toCx(w), 0.0), lzw = lnGammaOf(toCx(zw), low);
    const Cx ln = lz + lw - lzw;
    const double lost = std::numeric_limits<double>::epsilon() * (std::abs(lz) + std::abs(lw) + std::abs(lzw));
    if (!(lost <= kBetaLogLevel)) {
        if (ln.real() + lost < kBetaUnderflow)
            return ComplexZero;
        fail(QStringLiteral("argument trop grand"));
        return ComplexZero;
    }
    TComplexData v = fromCx(std::exp(ln));
    // The signs of real gammas come back from the logarithms of negative numbers as exp(kπi),
    // whose imaginary part is a rounding error; B of real arguments is real.
    if (real)
        v.Imaginary = 0.0;
    return v;
}

double LNFACT(int64_t n)
{
    if (n < 0) {
        fail(QStringLiteral("n<0: argument non valide dans LNFACT"));
        return 0.0;
    }
    return realLnGamma(static_cast<double>(n) + 1.0);
}

double BinomialCoef(int64_t n, int64_t k)
{
    if (n > 0 && k > 0 && k < n) {
        const double v = std::exp(LNFACT(n) - LNFACT(k) - LNFACT(n - k)) + 0.5;
        // Past 2^63 the value has no integer part worth truncating; it is kept as it is.
        return v < 9.2e18 ? static_cast<double>(TruncToInt64(v)) : v;
    }
    return n >= k ? 1.0 : 0.0;
}

double IncompleteGammaP(double eps, double x, double a)
{
    if (x < 0.0 || a <= 0.0) {
        fail(QStringLiteral("argument(s) non valide(s)"));
        return 0.0;
    }
    if (x < a + 1.0)
        return GSER(eps, x, a);
    return 1.0 - GCF(eps, x, a);
}

double GSER(double eps, double x, double a, double *gln)
{
    const double lg = realLnGamma(a);
    if (gln)
        *gln = lg;
    if (x <= 0.0)
        return 0.0;
    double ap = a;
    double del = 1.0 / a;
    double sum = del;
    bool converged = false;
    for (int n = 1; n <= kItMax; ++n) {
        ap += 1.0;
        del *= x / ap;
        sum += del;
        if (std::fabs(del) < std::fabs(sum) * eps) {
            converged = true;
            break;
        }
    }
    if (!converged)
        fail(QStringLiteral("a trop grand et ITMAX trop petit dans GSER"));
    return sum * std::exp(-x + a * std::log(x) - lg);
}

double GCF(double eps, double x, double a, double *gln)
{
    const double lg = realLnGamma(a);
    if (gln)
        *gln = lg;
    double b = x + 1.0 - a;
    double c = 1.0 / kFpMin;
    double d = 1.0 / b;
    double h = d;
    bool converged = false;
    for (int i = 1; i <= kItMax; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kFpMin)
            d = kFpMin;
        c = b + an / c;
        if (std::fabs(c) < kFpMin)
            c = kFpMin;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < eps) {
            converged = true;
            break;
        }
    }
    if (!converged)
        fail(QStringLiteral("a trop grand et ITMAX trop petit dans GCF"));
    return std::exp(-x + a * std::log(x) - lg) * h;
}

double IBETA(double eps, double x, double a, double b)
{
    if (x < 0.0 || x > 1.0) {
        fail(QStringLiteral("x<0 ou x>1: argument(s) non valide(s) dans IBETA"));
        return 0.0;
    }
    double bt = 0.0;
    if (x != 0.0 && x != 1.0)
        bt = std::exp(realLnGamma(a + b) - realLnGamma(a) - realLnGamma(b) + a * std::log(x)
                      + b * std::log(1.0 - x));
    if (x < (a + 1.0) / (a + b + 2.0))
        return bt * BETACF(eps, x, a, b) / a;
    return 1.0 - bt * BETACF(eps, 1.0 - x, b, a) / b;
}

double BETACF(double eps, double x, double a, double b)
{
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    auto floor = [](double v) { return std::fabs(v) < kFpMin ? kFpMin : v; };
    double c = 1.0;
    double d = 1.0 / floor(1.0 - qab * x / qap);
    double h = d;
    for (int m = 1; m <= kItMax; ++m) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 / floor(1.0 + aa * d);
        c = floor(1.0 + aa / c);
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 / floor(1.0 + aa * d);
        c = floor(1.0 + aa / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < eps)
            return h;
    }
    fail(QStringLiteral("a ou b trop grand ou MAXIT trop petit dans BETACF"));
    return h;
}

double ErrorFunction(double eps, double x)
{
    const double ax = std::fabs(x);
    // Near 0 erf x = 2x/√π·(1 − x²/3 + …), whose further terms stay below half an ulp under 1e-8;
    // P(0.5, x²) takes x², which loses its digits from 1.5e-154 on and underflows from 1e-162
    // (erf(1E-162) was 0).
    if (ax < 1e-8 && x != 0.0)
        return x * 1.1283791670955126;
    // From 6 on erfc x is below half an ulp of 1; x² overflows from 1.3e154 on, where the
    // continued fraction found nothing.
    if (ax >= 6.0)
        return std::copysign(1.0, x);
    if (x > 0.0)
        return IncompleteGammaP(eps, x * x, 0.5);
    if (x < 0.0)
        return -IncompleteGammaP(eps, x * x, 0.5);
    return 0.0;
}

double ChiSquareQ(int64_t n, double eps, double x)
{
    if (x > 0.0 && n > 0)
        return 1.0 - IncompleteGammaP(eps, x / 2.0, static_cast<double>(n) / 2.0);
    if (x == 0.0)
        return 1.0;
    return 0.0;
}

double StudentProbability(int64_t nu, double eps, double t)
{
    if (nu < 0)
        return 0.0;
    const double v = static_cast<double>(nu);
    // Far out x = ν/(ν + t²) is taken from its logarithm: t² overflows from 1.3e154 on, where
    // pstudent(1; t) is still 2/(π·t) (pstudent(1;1E200) was 0 for 6.4e-201).
    const double at = std::fabs(t);
    if (nu > 0 && std::isfinite(at) && at * at > v / kTinyBetaArgument)
        return tinyIncompleteBeta(std::log(v) - 2.0 * std::log(at) - std::log1p(v / at / at), v / 2.0, 0.5);
    return IBETA(eps, v / (v + t * t), v / 2.0, 0.5);
}

double FDistributionQ(int64_t nu1, int64_t nu2, double eps, double f)
{
    if (nu1 < 0 || nu2 < 0)
        return 0.0;
    const double v1 = static_cast<double>(nu1), v2 = static_cast<double>(nu2);
    // Far out x = ν₂/(ν₂ + ν₁F) likewise: it is subnormal from ν₁F = 4.5e307·ν₂ on, and ν₁F
    // overflows from 1.8e308 on (pfdistrib(10;1;1E308) was 0 for 7.8e-155).
    if (nu1 > 0 && nu2 > 0 && f > 0.0 && std::isfinite(f) && v1 * f > v2 / kTinyBetaArgument)
        return tinyIncompleteBeta(std::log(v2) - std::log(v1) - std::log(f) - std::log1p(v2 / v1 / f), v2 / 2.0,
                                  v1 / 2.0);
    const double x = v2 / (v2 + v1 * f);
    if (x >= 0.0 && x <= 1.0)
        return IBETA(eps, x, v2 / 2.0, v1 / 2.0);
    return 0.0;
}

double BinomialTail(int64_t n, int64_t k, double eps, double p)
{
    if (p >= 0.0 && p <= 1.0 && k <= n && k > 0)
        return IBETA(eps, p, static_cast<double>(k), static_cast<double>(n - k + 1));
    if (k == 0 && n == 0)
        return 1.0;
    if (k == 0 && n > 0)
        return std::pow(1.0 - p, static_cast<double>(n)) + IBETA(eps, p, 1.0, static_cast<double>(n));
    return 0.0;
}

double PoissonCumulative(int64_t k, double eps, double x)
{
    if (k < 1 || x < 0.0)
        return 0.0;
    if (k == 1)
        return std::exp(-x);
    return 1.0 - IncompleteGammaP(eps, x, static_cast<double>(k));
}

} // namespace jorvane
