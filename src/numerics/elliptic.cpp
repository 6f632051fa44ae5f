/*
 * Evaluates Carlson's integrals by duplication: the arguments are repeatedly replaced by values
 * closer to each other, and a short series in their remaining deviations finishes the job. The
 * Legendre forms turn the angle into sine and cosine and call these routines; CarlsonRJ in turn
 * needs RC and, for negative p, RF. Refused arguments are reported and count as 0, so a calling
 * formula carries on with that 0. The Jacobi functions stand apart, using arithmetic-geometric
 * means and reporting nothing.
 */
#include "numerics/elliptic.h"

#include <algorithm>
#include <cmath>

#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {

// Each duplication divides the deviations by about four; a NaN argument would never settle,
// so the loops stop after this many steps whatever happens.
constexpr int kMaxDuplications = 200;

// NaN needs its own test because comparisons with it are false, so the range checks could let it
// through. The defaults serve callers with fewer arguments.
bool anyNan(double a, double b, double c = 0.0, double d = 0.0)
{
    return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

// For 5, 1, 3 the inner values are 1 and min(5, 3) = 3, and the larger one, 3, is the median.
double middle(double x, double y, double z)
{
    return std::max(std::min(x, y), std::min(std::max(x, y), z));
}

double refuse(const char *routine)
{
    fail(QStringLiteral("argument(s) non valide(s) dans ") + QLatin1String(routine));
    return 0.0;
}

} // namespace

// Arguments must be non-negative with at most one zero, which is what the pairwise sums check. One
// step leaves the integral unchanged, so no correction sum is needed. RF(4, 4, 4) has lambda = 12,
// keeps 4 and returns 1 / √4 = 0.5.
double RF(double x, double y, double z)
{
    if (anyNan(x, y, z) || std::min({x, y, z}) < 0.0 || std::min({x + y, x + z, y + z}) < 1.5e-38
        || std::max({x, y, z}) > 3e37)
        return refuse("RF");
    double mu = 0.0, dx = 0.0, dy = 0.0, dz = 0.0;
    for (int it = 0; it < kMaxDuplications; ++it) {
        const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
        mu = (x + y + z) / 3.0;
        dx = (mu - x) / mu;
        dy = (mu - y) / mu;
        dz = (mu - z) / mu;
        if (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) <= 0.0025)
            break;
    }
    // The series leaves out terms of sixth order in the deviations; at 0.0025 that is about 2e-16.
    const double e2 = dx * dy - dz * dz;
    const double e3 = dx * dy * dz;
    return (1.0 + (e2 / 24.0 - 0.1 - 3.0 * e3 / 44.0) * e2 + e3 / 14.0) / std::sqrt(mu);
}

// Here z has a special role and must be positive, while one of x and y may be 0. Unlike in RF,
// each step splits off a term, collected in `sum` with weight 4⁻ⁿ. RD(1, 1, 1) gives 3 · 0.25 +
// 0.25 = 1.
double RD(double x, double y, double z)
{
    if (anyNan(x, y, z) || std::min(x, y) < 0.0 || std::min(x + y, z) < 1e-25
        || std::max({x, y, z}) > 4.5e21)
        return refuse("RD");
    double sum = 0.0, fac = 1.0;
    double mu = 0.0, dx = 0.0, dy = 0.0, dz = 0.0;
    for (int it = 0; it < kMaxDuplications; ++it) {
        const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        const double lambda = sx * (sy + sz) + sy * sz;
        // Must use z as it was before this step's update.
        sum += fac / (sz * (z + lambda));
        fac *= 0.25;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
        // z counts three times in the mean, matching its higher power in the integrand.
        mu = (x + y + 3.0 * z) / 5.0;
        dx = (mu - x) / mu;
        dy = (mu - y) / mu;
        dz = (mu - z) / mu;
        if (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) <= 0.0015)
            break;
    }
    const double ea = dx * dy, eb = dz * dz;
    const double ec = ea - eb, ed = ea - 6.0 * eb, ee = ed + ec + ec;
    return 3.0 * sum
           + fac
                 * (1.0 + ed * (-3.0 / 14.0 + (9.0 / 88.0) * ed - (9.0 / 52.0) * dz * ee)
                    + dz * (ee / 6.0 + dz * (-(9.0 / 22.0) * ec + dz * (3.0 / 26.0) * ea)))
                 / (mu * std::sqrt(mu));
}

// Symmetric in x, y and z; p may be negative but not 0. A negative p gives the Cauchy principal
// value.
double CarlsonRJ(double x, double y, double z, double p)
{
    if (anyNan(x, y, z, p) || std::min({x, y, z}) < 0.0
        || std::min({x + y, x + z, y + z, std::fabs(p)}) < 2.5e-13
        || std::max({x, y, z, std::fabs(p)}) > 9e11)
        return refuse("RF");
    constexpr double C1 = 3.0 / 14.0, C2 = 1.0 / 3.0, C3 = 3.0 / 22.0, C4 = 3.0 / 26.0;
    constexpr double C5 = 0.75 * C3, C6 = 1.5 * C4, C7 = 0.5 * C2, C8 = C3 + C3;
    double a = 0.0, b = 0.0, rcx = 0.0;
    double xt, yt, zt, pt;
    if (p > 0.0) {
        xt = x;
        yt = y;
        zt = z;
        pt = p;
    } else {
        // A negative p is replaced by a positive pt, which needs the other three in ascending
        // order. For 1, 2, 3 and p = −1: a = 1/3, b = 1/3, pt = 7/3, rho = 1.5 and tau = −7/6, so
        // RC takes its own branch for negative y.
        xt = std::min({x, y, z});
        zt = std::max({x, y, z});
        yt = middle(x, y, z);
        a = 1.0 / (yt - p);
        b = a * (zt - yt) * (yt - xt);
        pt = yt + b;
        const double rho = xt * zt / yt;
        const double tau = p * pt / yt;
        rcx = RC(rho, tau);
    }
    double sum = 0.0, fac = 1.0;
    double mu = 0.0, dx = 0.0, dy = 0.0, dz = 0.0, dp = 0.0;
    for (int it = 0; it < kMaxDuplications; ++it) {
        const double sx = std::sqrt(xt), sy = std::sqrt(yt), sz = std::sqrt(zt);
        const double lambda = sx * (sy + sz) + sy * sz;
        // alpha and beta are formed from the values before the update; RC of them is the term this
        // step splits off.
        const double alpha = std::pow(pt * (sx + sy + sz) + sx * sy * sz, 2);
        const double beta = pt * std::pow(pt + lambda, 2);
        sum += fac * RC(alpha, beta);
        fac *= 0.25;
        xt = 0.25 * (xt + lambda);
        yt = 0.25 * (yt + lambda);
        zt = 0.25 * (zt + lambda);
        pt = 0.25 * (pt + lambda);
        mu = 0.2 * (xt + yt + zt + pt + pt);
        dx = (mu - xt) / mu;
        dy = (mu - yt) / mu;
        dz = (mu - zt) / mu;
        dp = (mu - pt) / mu;
        if (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz), std::fabs(dp)}) <= 0.0015)
            break;
    }
    const double ea = dx * (dy + dz) + dy * dz;
    const double eb = dx * dy * dz;
    const double ec = dp * dp;
    const double ed = ea - 3.0 * ec;
    const double ee = eb + 2.0 * dp * (ea - ec);
    double ans = 3.0 * sum
                 + fac
                       * (1.0 + ed * (-C1 + C5 * ed - C6 * ee) + eb * (C7 + dp * (-C8 + dp * C4))
                          + dp * ea * (C2 - dp * C3) - C2 * dp * ec)
                       / (mu * std::sqrt(mu));
    // p and x, y, z were never changed, so the test and the sorting still match those made at the
    // start. This converts the integral for pt back to the one for p.
    if (p <= 0.0) {
        const double sx = std::min({x, y, z}), sz = std::max({x, y, z});
        ans = a * (b * ans + 3.0 * (rcx - RF(sx, middle(x, y, z), sz)));
    }
    return ans;
}

// Equals RF(x, y, y), with x ≥ 0 and y ≠ 0. For negative y it returns the principal value, moving
// to positive arguments with a factor w: x = 3, y = −1 becomes 4 and 1 with w = √3 / 2.
double RC(double x, double y)
{
    if (anyNan(x, y) || x < 0.0 || y == 0.0 || x + std::fabs(y) < 1.69e-38 || x + std::fabs(y) > 3e37
        || (y < -1.72e19 && x > 0.0 && x < 0.01028196))
        return refuse("RC");
    double xt, yt, w;
    if (y > 0.0) {
        xt = x;
        yt = y;
        w = 1.0;
    } else {
        xt = x - y;
        yt = -y;
        w = std::sqrt(x) / std::sqrt(xt);
    }
    double mu = 0.0, s = 0.0;
    for (int it = 0; it < kMaxDuplications; ++it) {
        const double lambda = 2.0 * std::sqrt(xt) * std::sqrt(yt) + yt;
        xt = 0.25 * (xt + lambda);
        yt = 0.25 * (yt + lambda);
        mu = (xt + yt + yt) / 3.0;
        s = (yt - mu) / mu;
        if (std::fabs(s) <= 0.0012)
            break;
    }
    return w * (1.0 + s * s * (0.3 + s * (1.0 / 7.0 + s * (0.375 + s * 9.0 / 22.0)))) / std::sqrt(mu);
}

// k is the modulus, not its square. The formula holds for phi from −π/2 to π/2 and phi is not
// reduced to that range here. Writing 1 − k²s² as a product keeps more digits when s·k is near 1;
// if |s·k| exceeds 1 it turns negative and RF refuses it.
double EllipticF(double phi, double k)
{
    const double s = std::sin(phi), c = std::cos(phi);
    return s * RF(c * c, (1.0 - s * k) * (1.0 + s * k), 1.0);
}

double EllipticE(double phi, double k)
{
    const double s = std::sin(phi), c = std::cos(phi);
    const double cc = c * c, q = (1.0 - s * k) * (1.0 + s * k);
    return s * (RF(cc, q, 1.0) - (s * k) * (s * k) * RD(cc, q, 1.0) / 3.0);
}

// The sign convention for n is the one with 1 + n·sin² in the denominator. If n·sin² is below −1,
// the last argument is negative and CarlsonRJ returns the principal value.
double EllipticPi(double phi, double n, double k)
{
    const double s = std::sin(phi), c = std::cos(phi);
    const double enss = n * s * s, cc = c * c, q = (1.0 - s * k) * (1.0 + s * k);
    return s * (RF(cc, q, 1.0) - enss * CarlsonRJ(cc, q, 1.0, 1.0 + enss) / 3.0);
}

JacobiValues JacobiSnCnDn(double u, double mc)
{
    constexpr double CA = 0.0003;
    JacobiValues r;
    // In this limit the functions become hyperbolic, and the means below would not converge to a
    // usable value.
    if (mc == 0.0) {
        r.sn = std::tanh(u);
        r.cn = r.dn = 1.0 / std::cosh(u);
        return r;
    }
    const bool negative = mc < 0.0;
    double d = 0.0;
    double emc = mc;
    // Maps a negative mc to one between 0 and 1: mc = −3 gives d = 4, emc = 0.75 and a doubled u.
    // The end of the method undoes this by swapping cn and dn and halving sn.
    if (negative) {
        d = 1.0 - emc;
        emc = -emc / d;
        u *= std::sqrt(d);
    }
    // Both sequences are kept because the backward pass needs them in reverse order, starting at
    // l, the last one filled.
    double em[13], en[13];
    double a = 1.0, c = 0.0;
    r.dn = 1.0;
    int l = 0;
    for (int i = 0; i < 13; ++i) {
        l = i;
        em[i] = a;
        emc = std::sqrt(emc);
        en[i] = emc;
        c = 0.5 * (a + emc);
        if (std::fabs(a - emc) <= CA * c)
            break;
        // With the square root of the next round this forms the geometric mean of a and emc.
        emc *= a;
        a = c;
    }
    u *= c;
    r.sn = std::sin(u);
    r.cn = std::cos(u);
    // A zero sine would make the cotangent infinite; sn = 0, cn = cos(u) and dn = 1 are then
    // already right.
    if (r.sn != 0.0) {
        a = r.cn / r.sn;
        c *= a;
        for (int ii = l; ii >= 0; --ii) {
            const double b = em[ii];
            a *= c;
            c *= r.dn;
            r.dn = (en[ii] + a) / (b + a);
            a = c / b;
        }
        a = 1.0 / std::sqrt(c * c + 1.0);
        // r.sn still holds the sine, whose sign the result takes over.
        r.sn = r.sn >= 0.0 ? a : -a;
        r.cn = c * r.sn;
    }
    if (negative) {
        std::swap(r.cn, r.dn);
        r.sn /= std::sqrt(d);
    }
    return r;
}

} // namespace jorvane
