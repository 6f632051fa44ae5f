/*
 * Evaluates exponential, sine, cosine and Fresnel integrals and Dawson's function. Apart from
 * DawsonF, which samples exponentials, the routines sum a power series for small arguments and
 * switch to a continued fraction or an asymptotic series for large ones, where the power series
 * would need too many terms or lose digits. The caller's eps is the relative accuracy at which
 * these loops stop, and running out of terms is reported through fail. CISI and FRESNEL work on
 * |x|, restore the sign at the end and return through references.
 */
#include "numerics/expintegrals.h"

#include <cmath>

#include "common/maths/rounding.h"
#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {
constexpr int kMaxTerms = 100;
// Stands for an infinite starting value in the continued fractions, so that a / c hardly counts in
// the first step.
constexpr double kBig = 1e30;
constexpr double kHalfPi = 1.5707963267948966;

// Two interleaved alternating series summed together (odd terms to one, even terms to the
// other), as Ci/Si and the Fresnel integrals share their powers.
struct JointSeries {
    // `sum` is the series whose turn it is, and the other one waits in sums or sumc. The sign
    // flips after every odd term, giving t1 − t3 + t5 … in sums and −t2 + t4 … in sumc. A starting
    // value put in sumc before the first call is picked up at the first switch.
    double sum = 0.0, sums = 0.0, sumc = 0.0, sign = 1.0;
    bool odd = true;

    // Adds sign·value to the current sum; true once size is below |sum|·eps.
    bool add(double value, double size, double eps)
    {
        sum += sign * value;
        const bool done = size < std::fabs(sum) * eps;
        if (odd) {
            sign = -sign;
            sums = sum;
            sum = sumc;
        } else {
            sumc = sum;
            sum = sums;
        }
        odd = !odd;
        return done;
    }
};
} // namespace

// Needs n ≥ 0 and x ≥ 0, and x > 0 for n below 2, where the integral diverges at 0. If the
// fraction does not converge the result is 0, whereas the series returns its partial sum.
double EN(int64_t n, double eps, double x)
{
    if (n < 0 || x < 0.0 || (x == 0.0 && (n == 0 || n == 1))) {
        fail(QStringLiteral("argument(s) non valide(s) dans EN"));
        return 0.0;
    }
    const double nd = static_cast<double>(n);
    if (n == 0)
        return std::exp(-x) / x;
    if (std::isinf(x)) // the continued fraction would only meet NaN there
        return 0.0;
    // n is at least 2 here, since the first check refused 0 and 1; E3(0) is 1/2.
    if (x == 0.0)
        return 1.0 / (nd - 1.0);
    // Modified Lentz evaluation: h is multiplied by the ratio c · d until that ratio is 1 within
    // eps.
    if (x > 1.0) {
        double b = x + nd;
        double c = kBig;
        double d = 1.0 / b;
        double h = d;
        for (int i = 1; i <= kMaxTerms; ++i) {
            const double a = -i * (nd - 1.0 + i);
            b += 2.0;
            d = 1.0 / (a * d + b);
            c = b + a / c;
            const double del = c * d;
            h *= del;
            if (std::fabs(del - 1.0) < eps)
                return h * std::exp(-x);
        }
        fail(QStringLiteral("problème de fraction continue dans EN"));
        return 0.0;
    }
    // For n = 1 the logarithmic term comes first, as the loop, starting at i = 1, never meets i =
    // n − 1 = 0.
    double ans = n != 1 ? 1.0 / (nd - 1.0) : -std::log(x) - kEuler;
    double fact = 1.0;
    for (int i = 1; i <= kMaxTerms; ++i) {
        fact = -fact * x / i;
        double del;
        // At i = n − 1 the usual denominator is 0, and the logarithmic term takes its place. For n
        // = 3 that is i = 2, with psi = −kEuler + 1 + 1/2.
        if (i != n - 1) {
            del = -fact / (i - nd + 1.0);
        } else {
            double psi = -kEuler;
            for (int64_t k = 1; k <= n - 1; ++k)
                psi += 1.0 / static_cast<double>(k);
            del = fact * (-std::log(x) + psi);
        }
        ans += del;
        if (std::fabs(del) < std::fabs(ans) * eps)
            return ans;
    }
    fail(QStringLiteral("nombre d'itérations maximum dépassé dans EN"));
    return ans;
}

double EI(double eps, double x)
{
    if (x <= 0.0) {
        fail(QStringLiteral("x<=0: argument non valide dans EI"));
        return 0.0;
    }
    // The first series term would be x itself, too small to change the logarithm.
    if (x < 1e-30)
        return std::log(x) + kEuler;
    if (std::isinf(x))
        return x;
    // All terms are positive, so nothing cancels. With eps = 1e-15 the series is used up to x ≈
    // 34.5; beyond that the asymptotic terms can fall below eps.
    if (x <= -std::log(eps)) {
        double sum = 0.0, fact = 1.0;
        for (int k = 1; k <= kMaxTerms; ++k) {
            fact *= x / k;
            const double term = fact / k;
            sum += term;
            if (term < eps * sum)
                return sum + std::log(x) + kEuler;
        }
        fail(QStringLiteral("nombre d'itérations maximum dépassé dans EI"));
        return 0.0;
    }
    double sum = 0.0, term = 1.0;
    for (int k = 1; k <= kMaxTerms; ++k) {
        const double prev = term;
        term *= k / x;
        if (term < eps)
            break;
        // The terms k!/xᵏ shrink only while k < x. Once they stop shrinking, the last one added is
        // taken out again and the sum ends, because the series diverges from there.
        if (term < prev) {
            sum += term;
        } else {
            sum -= prev;
            break;
        }
    }
    return std::exp(x) * (1.0 + sum) / x;
}

// Negative x gives −Si(|x|) and Ci(|x|). At x = 0 only si is written, as the logarithm in Ci has
// no finite value there; ci keeps what the caller put in it. A failed continued fraction leaves
// both untouched, a failed series still writes its partial sums.
void CISI(double eps, double x, double &ci, double &si)
{
    const double t = std::fabs(x);
    double c = 0.0, s = 0.0;
    if (t == 0.0) {
        si = 0.0;
        return;
    }
    if (std::isinf(t)) { // the limits; the continued fraction would only meet NaN there
        ci = 0.0;
        si = x > 0.0 ? kHalfPi : -kHalfPi;
        return;
    }
    // Complex continued fraction for the exponential integral E1(i·t). After the factor e⁻ⁱᵗ, its
    // negated real part is Ci and its imaginary part is Si − π/2.
    if (t > 2.0) {
        Cx b(1.0, t);
        Cx cc(kBig, 0.0);
        Cx d = 1.0 / b;
        Cx h = d;
        bool converged = false;
        for (int k = 2; k <= kMaxTerms; ++k) {
            const double a = -double(k - 1) * double(k - 1);
            b += 2.0;
            d = 1.0 / (a * d + b);
            cc = b + a / cc;
            const Cx del = cc * d;
            h *= del;
            if (std::fabs(del.real() - 1.0) + std::fabs(del.imag()) < eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("problème de fraction continue dans CISI"));
            return;
        }
        h *= Cx(std::cos(t), -std::sin(t));
        c = -h.real();
        s = kHalfPi + h.imag();
    } else {
        double sumc, sums;
        // Here t² is far below one ulp of 1, so the sine series is just t and the cosine series
        // adds nothing.
        if (t < 1e-15) {
            sumc = 0.0;
            sums = t;
        } else {
            JointSeries js;
            double fact = 1.0;
            bool converged = false;
            for (int k = 1; k <= kMaxTerms && !converged; ++k) {
                // fact is tᵏ/k!, and the further division by k comes from integrating the power.
                fact *= t / k;
                const double term = fact / k;
                converged = js.add(term, term, eps);
            }
            sums = js.sums;
            sumc = js.sumc;
            if (!converged)
                fail(QStringLiteral("nombre d'itérations maximum dépassé dans CISI"));
        }
        s = sums;
        c = sumc + std::log(t) + kEuler;
    }
    if (x < 0.0)
        s = -s;
    ci = c;
    si = s;
}

// Uses the convention with π/2 · t² under the sine and cosine. Note the order of the outputs: s
// comes before c. If a series or fraction does not converge, neither is written.
void FRESNEL(double eps, double x, double &s, double &c)
{
    const double ax = std::fabs(x);
    double cr, sr;
    if (ax < 1e-15) {
        // C = x and S = (π/6)·x³ to every digit there (their next terms are x⁴ smaller); S is
        // a double down to 2e-108 (it was taken as 0).
        cr = ax;
        sr = kPi / 6.0 * ax * ax * ax;
    } else if (ax > 1e17) {
        // Both are 1/2 to every digit there (their distance to it is at most 1/(π·x), below half
        // an ulp); from 1.3e154 on π·x² overflowed and the continued fraction found nothing.
        cr = sr = 0.5;
    } else if (ax <= 1.5) {
        JointSeries js;
        // The C series begins with x itself, a term the loop does not produce.
        js.sumc = ax;
        const double fact = kHalfPi * ax * ax;
        double term = ax;
        double n = 3.0;
        bool converged = false;
        for (int k = 1; k <= kMaxTerms && !converged; ++k) {
            term *= fact / k;
            // term is x · factᵏ / k! and n is 2k + 1, so the first call adds π/6 · x³ to S.
            // Passing the undivided term as the size makes the stopping test stricter.
            converged = js.add(term / n, term, eps);
            n += 2.0;
        }
        if (!converged) {
            fail(QStringLiteral("nombre d'itérations maximum dépassé dans FRESNEL"));
            return;
        }
        cr = js.sumc;
        sr = js.sums;
    } else {
        // The fraction gives a scaled complementary error function of complex argument; C + iS
        // then comes from (1 + i)/2 · (1 − e^(ip/2) · h) in one complex product.
        const double p = kPi * ax * ax;
        Cx b(1.0, -p);
        Cx cc(kBig, 0.0);
        Cx d = 1.0 / b;
        Cx h = d;
        double n = -1.0;
        bool converged = false;
        for (int k = 2; k <= kMaxTerms; ++k) {
            n += 2.0;
            const double a = -n * (n + 1.0);
            b += 4.0;
            d = 1.0 / (a * d + b);
            cc = b + a / cc;
            const Cx del = cc * d;
            h *= del;
            if (std::fabs(del.real() - 1.0) < eps) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            fail(QStringLiteral("problème de fraction continue dans FRESNEL"));
            return;
        }
        h *= Cx(ax, -ax);
        const Cx cs = Cx(0.5, 0.5) * (1.0 - Cx(std::cos(p / 2.0), std::sin(p / 2.0)) * h);
        cr = cs.real();
        sr = cs.imag();
    }
    if (x < 0.0) {
        cr = -cr;
        sr = -sr;
    }
    c = cr;
    s = sr;
}

// Sums exponentials sampled at odd multiples of H around the point. Below 0.2 a short series in x²
// is used instead; it works on x with its sign, while the sum uses |x| and sets the sign at the
// end.
double DawsonF(double x)
{
    constexpr double H = 0.4, A1 = 2.0 / 3.0, A2 = 0.4, A3 = 2.0 / 7.0;
    if (std::isnan(x))
        return x;
    const double xx = std::fabs(x);
    if (xx < 0.2) {
        const double x2 = x * x;
        return x * (1.0 - A1 * x2 * (1.0 - A2 * x2 * (1.0 - A3 * x2)));
    }
    // Far out the sampling index would not fit an integer; the asymptotic form is exact there.
    if (xx > 1e6)
        return 1.0 / (2.0 * x) * (1.0 + 1.0 / (2.0 * x * x));
    double c[6];
    for (int i = 1; i <= 6; ++i) {
        const double v = (2.0 * i - 1.0) * H;
        c[i - 1] = std::exp(-v * v);
    }
    // n0 is the even integer nearest to |x| / H, so |xp| is at most H. For |x| = 1: 1.25 + 0.5 is
    // cut to 1, n0 = 2 and xp = 0.2.
    const double n0 = 2.0 * static_cast<double>(TruncToInt64(0.5 * xx / H + 0.5));
    const double xp = xx - n0 * H;
    double e1 = std::exp(2.0 * xp * H);
    const double e2 = e1 * e1;
    // As n0 is even, d1 and d2 stay odd and never become 0 as divisors, even when d2 turns
    // negative.
    double d1 = n0 + 1.0;
    double d2 = d1 - 2.0;
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) {
        // Adds the samples on both sides of n0 together; multiplying e1 by e2 moves on to the next
        // odd power without another call of exp.
        sum += c[i] * (e1 / d1 + 1.0 / (d2 * e1));
        d1 += 2.0;
        d2 -= 2.0;
        e1 *= e2;
    }
    const double r = 0.5641895835477563 * std::exp(-xp * xp) * sum;
    return x < 0.0 ? -r : r;
}

} // namespace jorvane
