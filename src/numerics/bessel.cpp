#include "numerics/bessel.h"

#include <algorithm>
#include <cmath>

#include "common/maths/rounding.h"
#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {
constexpr int kMaxIt = 10000;
constexpr double kXMin = 2.0;
} // namespace

double CHEBEV(double a, double b, const double *c, int m, double x)
{
    if ((x - a) * (x - b) > 0.0) {
        fail(QStringLiteral("(x-a)(x-b)>0.0: argument(s) non valide(s) dans CHEBEV"));
        return 0.0;
    }
    const double y = (2.0 * x - a - b) / (b - a);
    const double y2 = 2.0 * y;
    double d = 0.0, dd = 0.0;
    for (int j = m - 1; j >= 1; --j) {
        const double sv = d;
        d = y2 * d - dd + c[j];
        dd = sv;
    }
    return y * d - dd + 0.5 * c[0];
}

TemmeGammas TemmeGammaSeries(double mu)
{
    // Chebyshev series in t = 8mu^2 - 1 of (1/G(1-mu) - 1/G(1+mu))/(2mu) and
    // (1/G(1-mu) + 1/G(1+mu))/2 over |mu| <= 1/2, to the precision of a double: five terms
    // leave an error of 2.4e-10 (the sixth coefficient of the second), which no precision asked
    // of the Bessel functions would then reach.
    static constexpr double c1[8] = {-1.1420226803711678,   0.0065165112670736881,   0.00030870901730853682,
                                     -3.4706269649043178e-6, 6.9437664486674496e-9,  3.6779539885744102e-11,
                                     -1.3563951023664249e-13, -3.680298480635798e-17};
    static constexpr double c2[8] = {1.8437405873009053,    -0.076852840844786674,  0.0012719271366545623,
                                     -4.9717367041957399e-6, -3.3126119768180853e-8, 2.4230957900482704e-10,
                                     -1.7023776642512729e-13, -1.4943667065169002e-15};
    TemmeGammas g;
    const double t = 8.0 * mu * mu - 1.0;
    g.gam1 = CHEBEV(-1.0, 1.0, c1, 8, t);
    g.gam2 = CHEBEV(-1.0, 1.0, c2, 8, t);
    g.gampl = g.gam2 - mu * g.gam1;
    g.gammi = g.gam2 + mu * g.gam1;
    return g;
}

namespace {

// The common start of Temme's series for Y (or K) of order mu near 0: the factors of the first
// term, each taken as 1 when its argument is below eps in magnitude.
struct TemmeStart {
    double x2 = 0.0;    // x/2
    double d = 0.0;     // -ln(x/2)
    double e = 0.0;     // mu·d
    double fct = 0.0;   // πmu / sin(πmu)
    double fact2 = 0.0; // sinh(e)/e
    double pimu = 0.0;
    TemmeGammas g;
};

constexpr double kLn2 = 0.69314718055994530942;

TemmeStart temmeStart(double xmu, double x, double eps)
{
    TemmeStart t;
    t.x2 = 0.5 * x;
    t.pimu = kPi * xmu;
    t.fct = std::fabs(t.pimu) < eps ? 1.0 : t.pimu / std::sin(t.pimu);
    // ln 2 − ln x rather than −ln(x/2): half of the smallest doubles rounds to 0.
    t.d = kLn2 - std::log(x);
    t.e = xmu * t.d;
    t.fact2 = std::fabs(t.e) < eps ? 1.0 : std::sinh(t.e) / t.e;
    t.g = TemmeGammaSeries(xmu);
    return t;
}

// Where J_ν and I_ν come from their power series: below x = 2 (where the drivers take Temme's
// series for Y and K) while x² ≤ ν + 1, so that each term is at most a quarter of the one
// before and a dozen reach the precision of a double. There the drivers' way loses the value:
// J_μ and I_μ come from the Wronskian with a Y_μ or K_μ whose terms of size x^−|μ| cancel
// (Y of an order near −1/2), and the downward recurrence from 1e-30 grows by 2ν/x a step and
// overflows (jnu(0.5;1e-50) was INF, jnu(2.5;1e-150) NaN).
bool besselBySeries(double x, double nu) { return x < kXMin && x * x <= nu + 1.0; }

// J_ν (sign −1) or I_ν (sign +1) of an order ν ≥ 0: (x/2)^ν/Γ(ν + 1)·Σ (∓x²/4)^k/(k!(ν + 1)_k),
// times x^power. The leading factor by pow and tgamma while it stays well within the doubles,
// otherwise by its logarithm, so that it is 0 or infinite only where the value itself is (the
// spherical j_n = √(π/(2x))·J_n+½ of a tiny x stays a double where J_n+½ does not).
double besselSeries(double nu, double x, double sign, double power = 0.0)
{
    const double lnx = std::log(x);
    const double lnLead = nu * (lnx - kLn2) - std::lgamma(nu + 1.0);
    const double lnScaled = lnLead + power * lnx;
    // x/2 of the smallest doubles rounds to 0, or loses digits: they take the logarithm.
    const bool direct = std::fabs(lnLead) < 700.0 && std::fabs(lnScaled) < 700.0 && nu < 170.0 && x > 1e-300;
    const double scale = power == 0.0 ? 1.0 : std::pow(x, power);
    const double lead = direct ? std::pow(0.5 * x, nu) / std::tgamma(nu + 1.0) * scale : std::exp(lnScaled);
    const double q = sign * 0.25 * x * x;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k <= 60 && std::fabs(term) > 1e-17 * std::fabs(sum); ++k) {
        term *= q / (k * (k + nu));
        sum += term;
    }
    return lead * sum;
}

// The downward recurrence grows by up to 2ν/x a step and overflowed at a high order
// (jnu(300;3) was NaN): the unnormalised value, its derivative and the start they are compared
// with scaled down together, the start reaching 0 where the value underflows.
void keepInRange(double &value, double &derivative, double &start)
{
    if (std::fabs(value) > 1e250) {
        value *= 1e-250;
        derivative *= 1e-250;
        start *= 1e-250;
    }
}

// sin(πμ) and cos(πμ) of the reflection formulas for negative orders, from μ's exact distance
// to the nearest whole number: cos(π/2) is 6e-17 in doubles, and Y_½ at a small x large enough
// for that to swamp Y₋½ = J_½ (ynu(-0.5;1e-20) answered -4.9E-7 for 7.98E-11).
struct SinCosPi {
    double sin, cos;
};

SinCosPi sinCosPi(double mu)
{
    const NearestWhole r = nearestWhole(mu);
    return {r.sign * sinPiNear(r.t), r.sign * cosPiNear(r.t)};
}

// c·v where a factor of exactly 0 leaves out a term, infinite too (cos(πμ) at a half order
// beside a Y_μ that has overflowed).
double timesFactor(double c, double v) { return c == 0.0 ? 0.0 : c * v; }

} // namespace

BesselPair BESSELJY(double x, double nu, double eps)
{
    BesselPair r;
    if (!(x > 0.0) || !(nu >= 0.0)) {
        failDeferred(QStringLiteral("argument(s) non valide(s) dans BESSELJY"));
        return r;
    }
    const double nlReal = x < kXMin ? nu + 0.5 : std::max(0.0, nu - x + 1.5);
    if (nlReal > static_cast<double>(MaxBesselRecurrence)) {
        fail(QStringLiteral("nu trop grand dans BESSELJY"));
        return r;
    }
    const int64_t nl = TruncToInt64(nlReal);
    const double xmu = nu - static_cast<double>(nl);
    const double xmu2 = xmu * xmu;
    const double xi = 1.0 / x, xi2 = 2.0 * xi, w = xi2 / kPi;
    // J by its series needs neither the first continued fraction nor the recurrence below.
    const bool series = besselBySeries(x, nu);

    // First continued fraction: J'_nu / J_nu, counting the sign changes of the denominators.
    int isign = 1;
    double h = std::max(nu * xi, kFpMin);
    double b = xi2 * nu, d = 0.0, c = h;
    bool converged = series;
    for (int i = 1; i <= kMaxIt && !series; ++i) {
        b += xi2;
        d = b - d;
        if (std::fabs(d) < kFpMin)
            d = kFpMin;
        c = b - 1.0 / c;
        if (std::fabs(c) < kFpMin)
            c = kFpMin;
        d = 1.0 / d;
        const double del = c * d;
        h *= del;
        if (d < 0.0)
            isign = -isign;
        if (std::fabs(del - 1.0) < eps) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        fail(QStringLiteral("x trop grand dans BESSELJY"));
        return r;
    }
    // Downward recurrence from nu to mu on unnormalised values.
    double rjl = isign * kFpMin;
    double rjpl = h * rjl;
    double rjl1 = rjl;
    double fact = nu * xi;
    for (int64_t l = series ? 0 : nl; l >= 1; --l) {
        const double rjtemp = fact * rjl + rjpl;
        fact -= xi;
        rjpl = fact * rjtemp - rjl;
        rjl = rjtemp;
        keepInRange(rjl, rjpl, rjl1);
    }
    if (rjl == 0.0)
        rjl = eps;
    const double f = rjpl / rjl;

    double rjmu, rymu, ry1;
    if (x < kXMin) {
        // Temme's series for Y_mu and Y_mu+1.
        const TemmeStart ts = temmeStart(xmu, x, eps);
        const TemmeGammas &g = ts.g;
        const double x2 = ts.x2, pimu = ts.pimu;
        double ff = 2.0 / kPi * ts.fct * (g.gam1 * std::cosh(ts.e) + g.gam2 * ts.fact2 * ts.d);
        const double e = std::exp(ts.e);
        double p = e / (g.gampl * kPi);
        double q = 1.0 / (e * kPi * g.gammi);
        const double pimu2 = 0.5 * pimu;
        const double fact3 = std::fabs(pimu2) < eps ? 1.0 : std::sin(pimu2) / pimu2;
        const double rr = kPi * pimu2 * fact3 * fact3;
        double cc = 1.0;
        const double dd = -x2 * x2;
        double sum = ff + rr * q, sum1 = p;
        converged = false;
        for (int i = 1; i <= kMaxIt; ++i) {
            ff = (i * ff + p + q) / (i * static_cast<double>(i) - xmu2);
            cc *= dd / i;
            p /= i - xmu;
            q /= i + xmu;
            const double del = cc * (ff + rr * q);
            sum += del;
            sum1 += cc * p - i * del;
            if (std::fabs(del) < (1.0 + std::fabs(sum)) * eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("nombre d'itérations maximum dépassé dans BESSELJY (Bessy)"));
            return r;
        }
        rymu = -sum;
        // Divided by x rather than multiplied by 1/x, which overflows below 5.6e-309 where
        // Y_μ+1 need not.
        ry1 = -2.0 * sum1 / x;
        const double rymup = xmu * rymu / x - ry1;
        rjmu = w / (rymup - f * rymu); // Wronskian
    } else {
        // Second continued fraction p + iq, in complex arithmetic.
        double a = 0.25 - xmu2;
        double p = -0.5 * xi, q = 1.0;
        const double br = 2.0 * x;
        double bi = 2.0;
        double fct = a * xi / (p * p + q * q);
        double cr = br + q * fct, ci = bi + p * fct;
        double den = br * br + bi * bi;
        double dr = br / den, di = -bi / den;
        double dlr = cr * dr - ci * di, dli = cr * di + ci * dr;
        double temp = p * dlr - q * dli;
        q = p * dli + q * dlr;
        p = temp;
        converged = false;
        for (int i = 2; i <= kMaxIt; ++i) {
            a += 2 * (i - 1);
            bi += 2.0;
            dr = a * dr + br;
            di = a * di + bi;
            if (std::fabs(dr) + std::fabs(di) < kFpMin)
                dr = kFpMin;
            fct = a / (cr * cr + ci * ci);
            cr = br + cr * fct;
            ci = bi - ci * fct;
            if (std::fabs(cr) + std::fabs(ci) < kFpMin)
                cr = kFpMin;
            den = dr * dr + di * di;
            dr /= den;
            di /= -den;
            dlr = cr * dr - ci * di;
            dli = cr * di + ci * dr;
            temp = p * dlr - q * dli;
            q = p * dli + q * dlr;
            p = temp;
            if (std::fabs(dlr - 1.0) + std::fabs(dli) < eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("nombre d'itérations maximum dépassé dans BESSELJY (CF2)"));
            return r;
        }
        const double gam = (p - f) / q;
        rjmu = std::copysign(std::sqrt(w / ((p - f) * gam + q)), rjl);
        rymu = rjmu * gam;
        const double rymup = rymu * (p + q / gam);
        ry1 = xmu * xi * rymu - rymup;
    }
    r.first = series ? besselSeries(nu, x, -1.0) : rjl1 * (rjmu / rjl);
    // Y grows with the order: once it has overflowed it stays so up to ν (the next step took
    // INF − INF).
    int64_t i = 1;
    for (; i <= nl && std::isfinite(ry1); ++i) {
        const double rytemp = (xmu + static_cast<double>(i)) * 2.0 * (ry1 / x) - rymu;
        rymu = ry1;
        ry1 = rytemp;
    }
    r.second = i <= nl ? ry1 : rymu;
    return r;
}

BesselPair BESSELIK(double x, double nu, double eps)
{
    BesselPair r;
    if (!(x > 0.0) || !(nu >= 0.0)) {
        failDeferred(QStringLiteral("x<=0 ou nu<=0: argument(s) non valide(s) dans BESSELIK"));
        return r;
    }
    if (nu + 0.5 > static_cast<double>(MaxBesselRecurrence)) {
        fail(QStringLiteral("nu trop grand dans BESSELIK"));
        return r;
    }
    const int64_t nl = TruncToInt64(nu + 0.5);
    const double xmu = nu - static_cast<double>(nl);
    const double xmu2 = xmu * xmu;
    const double xi = 1.0 / x, xi2 = 2.0 * xi;
    // I by its series needs neither the first continued fraction nor the recurrence below.
    const bool series = besselBySeries(x, nu);

    double h = std::max(nu * xi, kFpMin);
    double b = xi2 * nu, d = 0.0, c = h;
    bool converged = series;
    for (int i = 1; i <= kMaxIt && !series; ++i) {
        b += xi2;
        d = 1.0 / (b + d);
        c = b + 1.0 / c;
        const double del = c * d;
        h *= del;
        if (std::fabs(del - 1.0) < eps) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        fail(QStringLiteral("x trop grand dans BESSELIK"));
        return r;
    }
    double ril = kFpMin;
    double ripl = h * ril;
    double ril1 = ril;
    double fact = nu * xi;
    for (int64_t l = series ? 0 : nl; l >= 1; --l) {
        const double ritemp = fact * ril + ripl;
        fact -= xi;
        ripl = fact * ritemp + ril;
        ril = ritemp;
        keepInRange(ril, ripl, ril1);
    }
    const double f = ripl / ril;

    double rkmu, rk1;
    if (x < kXMin) {
        const TemmeStart ts = temmeStart(xmu, x, eps);
        const TemmeGammas &g = ts.g;
        const double x2 = ts.x2;
        double ff = ts.fct * (g.gam1 * std::cosh(ts.e) + g.gam2 * ts.fact2 * ts.d);
        double sum = ff;
        const double e = std::exp(ts.e);
        double p = 0.5 * e / g.gampl;
        double q = 0.5 / (e * g.gammi);
        double cc = 1.0;
        const double dd = x2 * x2;
        double sum1 = p;
        converged = false;
        for (int i = 1; i <= kMaxIt; ++i) {
            ff = (i * ff + p + q) / (i * static_cast<double>(i) - xmu2);
            cc *= dd / i;
            p /= i - xmu;
            q /= i + xmu;
            const double del = cc * ff;
            sum += del;
            sum1 += cc * (p - i * ff);
            if (std::fabs(del) < std::fabs(sum) * eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("nombre d'itérations maximum dépassé dans BESSELIK (Bessy)"));
            return r;
        }
        rkmu = sum;
        rk1 = 2.0 * sum1 / x; // see BESSELJY
    } else {
        // Steed's second continued fraction in the real form of Thompson and Barnett.
        double bb = 2.0 * (1.0 + x);
        double dd = 1.0 / bb;
        double hh = dd, delh = dd;
        double q1 = 0.0, q2 = 1.0;
        const double a1 = 0.25 - xmu2;
        double q = a1, cc = a1;
        double a = -a1;
        double s = 1.0 + q * delh;
        converged = false;
        for (int i = 2; i <= kMaxIt; ++i) {
            a -= 2 * (i - 1);
            cc = -a * cc / i;
            const double qnew = (q1 - bb * q2) / a;
            q1 = q2;
            q2 = qnew;
            q += cc * qnew;
            bb += 2.0;
            dd = 1.0 / (bb + a * dd);
            delh = (bb * dd - 1.0) * delh;
            hh += delh;
            const double dels = q * delh;
            s += dels;
            if (std::fabs(dels / s) < eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("nombre d'itérations maximum dépassé dans BESSELIK (CF2)"));
            return r;
        }
        hh = a1 * hh;
        rkmu = std::sqrt(kPi / (2.0 * x)) * std::exp(-x) / s;
        rk1 = rkmu * (xmu + x + 0.5 - hh) * xi;
    }
    const double rkmup = xmu * xi * rkmu - rk1;
    const double rimu = xi / (f * rkmu - rkmup); // Wronskian
    r.first = series ? besselSeries(nu, x, 1.0) : (rimu * ril1) / ril;
    for (int64_t i = 1; i <= nl; ++i) {
        const double rktemp = (xmu + static_cast<double>(i)) * 2.0 * (rk1 / x) + rkmu;
        rkmu = rk1;
        rk1 = rktemp;
    }
    r.second = rkmu;
    return r;
}

double BesselJnu(double nu, double x, double eps)
{
    if (nu >= 0.0)
        return BESSELJY(x, nu, eps).first;
    const double mu = -nu;
    const BesselPair p = BESSELJY(x, mu, eps);
    // At a whole order sin(μπ) is 0, but in doubles it is about 1e-16·μ, and Y_μ at a small x
    // is large enough to swamp J_μ: J₋ₙ = (−1)ⁿ·Jₙ exactly.
    if (mu == std::floor(mu))
        return std::fmod(mu, 2.0) == 0.0 ? p.first : -p.first;
    const SinCosPi sc = sinCosPi(mu);
    return timesFactor(sc.cos, p.first) - timesFactor(sc.sin, p.second);
}

double BesselYnu(double nu, double x, double eps)
{
    if (nu >= 0.0)
        return BESSELJY(x, nu, eps).second;
    const double mu = -nu;
    const BesselPair p = BESSELJY(x, mu, eps);
    const SinCosPi sc = sinCosPi(mu);
    return timesFactor(sc.sin, p.first) + timesFactor(sc.cos, p.second);
}

double BesselInu(double nu, double x, double eps)
{
    if (x <= 0.0)
        return 0.0;
    if (nu >= 0.0)
        return BESSELIK(x, nu, eps).first;
    const double mu = -nu;
    const BesselPair p = BESSELIK(x, mu, eps);
    // I₋ₙ = Iₙ at a whole order: the K term vanishes there (see BesselJnu).
    if (mu == std::floor(mu))
        return p.first;
    return p.first + (2.0 / kPi) * sinCosPi(mu).sin * p.second;
}

double BesselKnu(double nu, double x, double eps)
{
    if (x <= 0.0)
        return 0.0;
    return BESSELIK(x, std::fabs(nu), eps).second;
}

BesselPair SBESSELJY(int64_t n, double x, double eps)
{
    if (n < 0 || !(x > 0.0)) {
        failDeferred(QStringLiteral("x<=0 ou n<0: argument(s) non valide(s) dans SBESSELJY"));
        return {};
    }
    const double nu = static_cast<double>(n) + 0.5;
    const BesselPair p = BESSELJY(x, nu, eps);
    // √(π/2) to every digit a double holds: cut to ten digits it made every j_n and y_n wrong
    // from the tenth digit on (sjn(1;0.5) was 0.162537030595224 for 0.162537030636066).
    constexpr double kSqrtHalfPi = 1.2533141373155002512;
    const double factor = kSqrtHalfPi / std::sqrt(x);
    // Where J comes from its series, j_n from the same series times x^−½: J_n+½ underflows
    // first (sjn(1;1e-250) was 0 for 3.3E-251). Y is never 0 where the driver succeeded.
    if (p.second != 0.0 && besselBySeries(x, nu))
        return {kSqrtHalfPi * besselSeries(nu, x, -1.0, -0.5), factor * p.second};
    return {factor * p.first, factor * p.second};
}

double SphericalJn(int64_t n, double x, double eps) { return SBESSELJY(n, x, eps).first; }
double SphericalYn(int64_t n, double x, double eps) { return SBESSELJY(n, x, eps).second; }

AiryPair AiryAiBi(double x, double eps)
{
    constexpr double ONOVRT = 0.577350269189626, TWOVRT = 1.154700538379252;
    AiryPair r;
    // Below 1e-200 the argument 2/3·|x|^3/2 of the Bessel functions leaves the normal doubles
    // (ai(1e-215) was 2 % off, ai(1e-250) refused as x <= 0), while Ai and Bi there are their
    // values at ±1e-200 to every digit a double holds.
    if (x != 0.0 && std::fabs(x) < 1e-200)
        x = std::copysign(1e-200, x);
    const double absx = std::fabs(x);
    const double rootx = std::sqrt(absx);
    const double z = 2.0 / 3.0 * absx * rootx;
    if (x > 0.0) {
        const BesselPair p = BESSELIK(z, 1.0 / 3.0, eps);
        r.ai = rootx * ONOVRT * p.second / kPi;
        r.bi = rootx * (p.second / kPi + TWOVRT * p.first);
    } else if (x < 0.0) {
        const BesselPair p = BESSELJY(z, 1.0 / 3.0, eps);
        r.ai = 0.5 * rootx * (p.first - ONOVRT * p.second);
        r.bi = -0.5 * rootx * (p.second + ONOVRT * p.first);
    } else {
        // 1/(3^2/3·Γ(2/3)) and √3 times it, to every digit a double holds (0.3550280539524 was
        // wrong from the tenth digit on, and Bi(0) with it).
        r.ai = 0.35502805388781723926;
        r.bi = 0.61492662744600073515;
    }
    return r;
}

double AiryAi(double x, double eps) { return AiryAiBi(x, eps).ai; }
double AiryBi(double x, double eps) { return AiryAiBi(x, eps).bi; }

namespace {

// 1/(x + iy) through |x + iy| taken once: x² + y² overflows from |z| = 1.3e154 on (and
// underflows below 1e-154), where the reciprocal itself is a plain double.
TComplexData reciprocalOf(double x, double y)
{
    const double r = std::hypot(x, y);
    if (std::isinf(r))
        return {std::copysign(0.0, x), -std::copysign(0.0, y)}; // of a finite part beside an infinite one
    return {x / r / r, -(y / r) / r};
}

// π·cot(π(a + ib)) from t = tan(πa) and h = tanh(πb): (t(1 − h²) − ih(1 + t²))/(t² + h²), both
// of t and h divided by the larger first, so that t² + h² neither underflows beside a pole nor
// overflows.
TComplexData piCot(double t, double h)
{
    const double m = std::max(std::fabs(t), std::fabs(h));
    const double ts = t / m, hs = h / m;
    const double c = ts * ts + hs * hs;
    return {kPi * (ts / m) * (1.0 - h * h) / c, -kPi * (hs / m) * (1.0 + t * t) / c};
}

} // namespace

TComplexData ComplexDigamma(const TComplexData &zd)
{
    static constexpr double a[8] = {-1.0 / 12.0, 1.0 / 120.0, -1.0 / 252.0, 1.0 / 240.0,
                                    -1.0 / 132.0, 691.0 / 32760.0, -1.0 / 12.0, 0.4432598039215686};
    double x = zd.Real, y = zd.Imaginary;
    if (std::isnan(x) || std::isnan(y))
        return {std::nan(""), std::nan("")};
    if (y == 0.0 && x <= 0.0 && x == std::floor(x))
        return {1e308, 0.0};
    const double x1 = x;
    if (x < 0.0) {
        x = -x;
        y = -y;
    }
    double x0 = x;
    int64_t n = 0;
    if (x < 8.0) {
        n = 8 - TruncToInt64(x);
        x0 = x + static_cast<double>(n);
    }
    const double th = std::atan(y / x0);
    // ln|z| and the powers of 1/|z| from |z| itself: its square overflowed from 1.3e154 on,
    // and digamma(1e300) was INF for 690.78.
    const double r = std::hypot(x0, y);
    double psr = std::log(r), psi = th;
    if (std::isfinite(r)) {
        psr -= x0 / r / (2.0 * r);
        psi += y / r / (2.0 * r);
        const double u = 1.0 / (r * r);
        double uk = 1.0;
        for (int k = 1; k <= 8 && uk > 0.0; ++k) {
            uk *= u;
            psr += a[k - 1] * uk * std::cos(2.0 * k * th);
            psi -= a[k - 1] * uk * std::sin(2.0 * k * th);
        }
    }
    if (x < 8.0) {
        double rr = 0.0, ri = 0.0;
        for (int64_t k = 1; k <= n; ++k) {
            // x + (n − k), not x₀ − k: the shifted x₀ has lost the low digits of a small x,
            // and 1/x is the largest term of all.
            const double xk = x + static_cast<double>(n - k);
            if (y == 0.0) {
                rr += 1.0 / xk;
            } else if (xk == 0.0) {
                ri += 1.0 / y;
            } else {
                const TComplexData q = reciprocalOf(xk, y);
                rr += q.Real;
                ri -= q.Imaginary;
            }
        }
        psr -= rr;
        psi += ri;
    }
    if (x1 < 0.0) {
        // ψ(−z) = ψ(z) + 1/z + π·cot(πz). tan has the period π: the distance to the nearest
        // whole number is exact, whereas π·x rounds away the digits of x + n that the large
        // π·cot term rests on beside a pole.
        const TComplexData q = reciprocalOf(x, y);
        const TComplexData c = piCot(std::tan(kPi * nearestWhole(x).t), std::tanh(kPi * y));
        psr += q.Real + c.Real;
        psi += q.Imaginary + c.Imaginary;
    }
    return {psr, psi};
}

namespace {

// Terms the recurrence may add before giving up: further out the loop would freeze the program.
constexpr double kMaxPolygammaShift = 1e6;
constexpr double kPolygammaSingular = 1.7014117331926443e38;
// Beyond this order the asymptotic branch is refused: it was written for x^n below 1.7e38,
// which no x above its threshold (at least 13.06) keeps from order 35 on; the derivatives of
// cot below would overflow as well.
constexpr int64_t kMaxReflectedOrder = 34;

// dⁿ/duⁿ cot u as a polynomial in c = cot u: P₀ = c, Pₖ₊₁ = −(1 + c²)·Pₖ′. Its coefficients
// all have the sign (−1)ⁿ and the parity of n + 1, so the sum never cancels.
double cotDerivative(int64_t n, double c)
{
    double a[kMaxReflectedOrder + 3] = {0.0, 1.0};
    for (int64_t k = 0; k < n; ++k) {
        double b[kMaxReflectedOrder + 3] = {};
        for (int64_t j = 0; j <= k; ++j) {
            const double d = static_cast<double>(j + 1) * a[j + 1]; // of c^j in Pₖ′
            b[j] -= d;
            b[j + 2] -= d;
        }
        std::copy(std::begin(b), std::end(b), std::begin(a));
    }
    double p = 0.0;
    for (int64_t j = n + 1; j >= 0; --j)
        p = p * c + a[j];
    return p;
}

// ψ⁽ⁿ⁾(x) by its asymptotic expansion, for x at least the threshold of Polygamma and n at
// most kMaxReflectedOrder: (−1)ⁿ⁺¹·(n − 1)!/xⁿ·[1 + n/(2x) + Σₖ B₂ₖ·C(2k + n − 1, n − 1)/x²ᵏ],
// the sum by Horner's scheme in 1/x² from k = 10 down. (n − 1)!/xⁿ is a product of the factors
// j/x, which leaves the range of doubles only where the value itself does: a power xⁿ formed
// first overflowed from x = 1.7e38^(1/n) on (5.5e12 for n = 3), where the value is finite.
double polygammaAsymptotic(int64_t n, double x)
{
    static constexpr double bern[10] = {1.0 / 6.0,          -1.0 / 30.0,      1.0 / 42.0,
                                        -1.0 / 30.0,        5.0 / 66.0,       -691.0 / 2730.0,
                                        7.0 / 6.0,          -3617.0 / 510.0,  43867.0 / 798.0,
                                        -174611.0 / 330.0};
    const double u = 1.0 / (x * x);
    if (n == 0) {
        double s = 0.0;
        for (int k = 10; k >= 1; --k)
            s = u * (bern[k - 1] / (2.0 * k) + s);
        return std::log(x) - 1.0 / (2.0 * x) - s;
    }
    double lead = 1.0 / x;
    for (int64_t j = 1; j < n; ++j)
        lead *= static_cast<double>(j) / x;
    const double previous = factorialDouble(n - 1);
    double s = 0.0;
    for (int k = 10; k >= 1; --k) {
        double ratio = 1.0; // (2k+n-1)!/(2k)!
        for (int64_t j = 2 * k + 1; j <= 2 * k + n - 1; ++j)
            ratio *= static_cast<double>(j);
        s = u * (bern[k - 1] * (ratio / previous) + s);
    }
    const double sign = n % 2 == 1 ? 1.0 : -1.0; // (-1)^(n+1)
    return sign * lead * (1.0 + static_cast<double>(n) / (2.0 * x) + s);
}

} // namespace

double Polygamma(int64_t n, double x)
{
    if (n < 0 || x == 0.0) {
        fail(QStringLiteral("argument(s) non valide(s)"));
        return 1e-306;
    }
    if (std::isnan(x))
        return x;
    if (!std::isfinite(x)) {
        fail(QStringLiteral("argument trop grand"));
        return 1e-306;
    }
    const double sign = n % 2 == 1 ? 1.0 : -1.0; // (-1)^(n+1)
    double e = 13.06;
    if (n > 3) {
        // ((n+19)!/20!)/((n+1)!/2): eighteen factors whatever n is.
        double f = 1.0;
        for (int j = 2; j <= 19; ++j)
            f *= (static_cast<double>(n) + j) / static_cast<double>(j + 1);
        e = std::max(13.06, 6.812921 * std::pow(f * 174611.0 / 55.0, 1.0 / 18.0));
    }
    if (x >= e) {
        if (n > kMaxReflectedOrder) {
            // Refused as it always was: no x above the threshold kept x^n below 1.7e38, and the
            // reflection's derivatives of cot stop at this order.
            fail(QStringLiteral("singularité"));
            return 1e-306;
        }
        return polygammaAsymptotic(n, x);
    }
    if (x < 0.0) {
        // The poles are the whole numbers themselves, not the whole values of x + N + 1 after
        // its rounding (x one ulp beside -8 was refused so).
        if (x == std::floor(x)) {
            fail(QStringLiteral("singularité"));
            return kPolygammaSingular;
        }
        // Reflection: ψ⁽ⁿ⁾(x) = (−1)ⁿ·ψ⁽ⁿ⁾(1 − x) − π·dⁿ/dxⁿ cot(πx), cot of the exact distance
        // to the nearest whole number. The upward recurrence from x added some |x| terms of
        // alternating signs (1e-3 lost at -999.5) and took the digits of x + n that π·x or
        // x + N + 1 round away beside a pole.
        // 1 - x is large where x is: the asymptotic branch answers it whatever its size.
        const double right = Polygamma(n, 1.0 - x);
        if (n > kMaxReflectedOrder)
            return right; // refused by the asymptotic branch
        const NearestWhole r = nearestWhole(x);
        const double cot = cosPiNear(r.t) / sinPiNear(r.t);
        const double term = std::pow(kPi, static_cast<double>(n) + 1.0) * cotDerivative(n, cot);
        if (!std::isfinite(term)) {
            fail(QStringLiteral("singularité"));
            return term > 0.0 ? -kPolygammaSingular : kPolygammaSingular;
        }
        return (n % 2 == 0 ? right : -right) - term;
    }
    if (!(e - x < kMaxPolygammaShift)) {
        fail(QStringLiteral("argument trop grand"));
        return 1e-306;
    }
    const int64_t count = TruncToInt64(e - x);
    double s = Polygamma(n, x + static_cast<double>(count) + 1.0);
    const double nfact = factorialDouble(n);
    const double power = static_cast<double>(n) + 1.0;
    for (int64_t k = count; k >= 0; --k) {
        // x + k of the x given, not one shifted by N + 1 and back: that one has lost the low
        // digits of a small x, and 1/x^(n+1) is the largest term of all.
        const double hp = std::pow(x + static_cast<double>(k), power);
        if (hp == 0.0) {
            fail(QStringLiteral("singularité"));
            return sign * kPolygammaSingular;
        }
        s += sign * nfact / hp;
    }
    return s;
}

} // namespace jorvane
