#include "numerics/ratinterp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

#include "numerics/exprargcallback.h"

namespace jorvane {

namespace {

// Added to every D entry so that a zero over zero cannot occur in the first column.
const Cx Tiny(1e-100, 1e-100);

// Tiny keeps the last denominator of the tableau from ever being exactly zero: at a pole of the
// interpolant it leaves a last correction this many times the largest sample, which no
// rounding of a finite value reaches.
const double PoleCorrection = 1.0 / (64 * DBL_EPSILON);

// The continued-fraction tableau on real abscissae. A hit (distance below 1e-200) gives that
// sample with Ok false; a pole (|dd|² below 1e-200 in any column, or the last correction beyond
// any rounding of the samples) stops with Ok false.
void ratint(std::span<const double> xa, std::span<const TComplexData> ya, double x, int n,
            bool &ok, TComplexData &dyOut, TComplexData &yOut)
{
    yOut = ComplexZero;
    dyOut = ComplexZero;
    ok = true;
    n = std::min<int>(n, int(std::min(xa.size(), ya.size())));
    if (n < 1)
        return;
    std::vector<Cx> c(n), d(n);
    int ns = 0;
    double best = std::abs(x - xa[0]);
    double scale = 0.0;
    // Real samples have a real interpolant: the imaginary part left is Tiny's alone.
    bool real = true;
    const auto finish = [&](const Cx &value, const Cx &correction) {
        yOut = fromCx(real ? Cx(value.real()) : value);
        dyOut = fromCx(real ? Cx(correction.real()) : correction);
    };
    for (int i = 0; i < n; ++i) {
        const double dist = std::abs(x - xa[i]);
        if (dist < 1e-200) {
            yOut = ya[i];
            ok = false;
            return;
        }
        if (dist < best) {
            ns = i;
            best = dist;
        }
        c[i] = toCx(ya[i]);
        d[i] = toCx(ya[i]) + Tiny;
        scale = std::max(scale, std::abs(c[i]));
        real = real && c[i].imag() == 0;
    }
    // The last correction taken, factor * w / dd (factor t for a C, the next C for a D), against
    // the samples, scaled so that nothing overflows; with every sample zero the polynomial gives
    // their zero exactly.
    const auto poleOfInterpolant = [scale](const Cx &w, const Cx &factor, const Cx &dd) {
        if (scale == 0)
            return true;
        return std::abs(w) / scale * (std::abs(factor) / scale)
               >= std::abs(dd) / scale * PoleCorrection;
    };
    Cx y = toCx(ya[ns]);
    Cx dy = 0.0;
    --ns;
    for (int m = 1; m < n; ++m) {
        // Whether the column's correction taken is a C (else a D).
        const bool addsC = 2 * (ns + 1) < n - m;
        for (int i = 0; i < n - m; ++i) {
            const Cx w = c[i + 1] - d[i];
            const Cx h = Cx(xa[i + m]) - Cx(x);
            const Cx t = (Cx(xa[i]) - Cx(x)) * d[i] / h;
            Cx dd = t - c[i + 1];
            // A pole of the rational function at x: going on would divide by zero and
            // report a machine error the caller does not expect, as it has a fallback.
            if (std::norm(dd) < 1e-200
                || (m == n - 1 && poleOfInterpolant(w, addsC ? t : c[i + 1], dd))) {
                ok = false;
                finish(y, dy);
                return;
            }
            dd = w / dd;
            d[i] = c[i + 1] * dd;
            c[i] = t * dd;
        }
        if (addsC)
            dy = c[ns + 1];
        else
            dy = d[ns--];
        y += dy;
    }
    finish(y, dy);
}

using Ld = long double;
using Lc = std::complex<long double>;

// The size that chooses a pivot (within √2 of the modulus, and cheaper), and the modulus.
Ld size(Ld v) { return std::fabs(v); }
Ld size(const Lc &v) { return std::fabs(v.real()) + std::fabs(v.imag()); }
Ld modulus(Ld v) { return std::fabs(v); }
Ld modulus(const Lc &v) { return std::abs(v); }

// The centre of the abscissae: the middle of their interval, or of the rectangle they span.
Ld centreOf(std::span<const Ld> xs)
{
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    return (*lo + *hi) / 2;
}
Lc centreOf(std::span<const Lc> xs)
{
    Ld reLo = xs[0].real(), reHi = reLo, imLo = xs[0].imag(), imHi = imLo;
    for (const Lc &x : xs) {
        reLo = std::min(reLo, x.real());
        reHi = std::max(reHi, x.real());
        imLo = std::min(imLo, x.imag());
        imHi = std::max(imHi, x.imag());
    }
    return {(reLo + reHi) / 2, (imLo + imHi) / 2};
}

// A denominator at a node below this fraction of its largest value there is zero: the reduced
// function is then to reach that node's sample without it, or the node is unattainable.
const Ld NodeFloor = 0x1p-43L;
// How near the reduced function is to come to the sample of such a node, against the samples.
const Ld AttainedFloor = 0x1p-20L;
// A value that the rounding of the samples, the abscissae and the point to doubles can change
// by this fraction of itself, or of the largest sample when it is smaller, is taken for a pole.
const Ld PoleShare = 1.0L / 8;

// The rational interpolant of the samples fs at the distinct abscissae xs whose numerator has
// degree mu and denominator nu (mu + nu = n - 1, nu = mu or mu + 1), at x (not an abscissa).
// It is taken in barycentric form, r(x) = sum w_j f_j / (x - x_j) / sum w_j / (x - x_j), which
// interpolates at every node of nonzero weight: the weights make the numerator of degree mu and
// the denominator of degree nu when they are orthogonal, at the nodes, to the first mu
// polynomials and, times the samples, to the first nu, n - 1 conditions on n weights. Every
// solution gives the same reduced function. When there are several (the numerator and the
// denominator then have a common factor s), the one taken has a weight of zero at every node
// left free but one, where the denominator, l(x) times the sum, vanishes: those are the zeros of
// s, never the point. False at a pole, when a sample is unattainable, or with equal abscissae;
// error is how much the rounding of the data to doubles can change the value.
template<typename T>
bool diagonalInterpolant(std::span<const T> xs, std::span<const T> fs, const T &x, T &value,
                         Ld &error)
{
    const int n = int(xs.size()), m = n - 1, nu = (m + 1) / 2, mu = m - nu;
    Ld samples = 0;
    for (const T &f : fs)
        samples = std::max(samples, modulus(f));
    if (samples == 0 || !std::isfinite(samples))
        return false;
    // Abscissae shifted and scaled to the unit disc (real ones to [-1, 1]), where the Chebyshev
    // polynomials that state the conditions stay of moderate size.
    const T centre = centreOf(xs);
    Ld radius = 0;
    for (const T &xi : xs)
        radius = std::max(radius, modulus(xi - centre));
    if (!(radius > 0) || !std::isfinite(radius))
        return false;
    // One block: the conditions (m rows of n), the scaled abscissae, the weights (and in the
    // order of the pivots' columns), 1/(x - x_j) and l'(x_j) = prod (x_j - x_k) over k != j.
    std::vector<T> block(std::size_t(m + 5) * n);
    T *a = block.data(), *z = a + std::size_t(m) * n, *w = z + n, *v = w + n, *c = v + n,
      *lp = c + n;
    std::vector<int> column(n);
    const T zx = (x - centre) / radius;
    for (int j = 0; j < n; ++j) {
        z[j] = (xs[j] - centre) / radius;
        c[j] = T(1) / (zx - z[j]);
        column[j] = j;
    }
    T lx = 1;
    for (int j = 0; j < n; ++j) {
        lx *= zx - z[j];
        lp[j] = 1;
        for (int k = 0; k < n; ++k)
            if (k != j)
                lp[j] *= z[j] - z[k];
        if (lp[j] == T(0))
            return false;
    }
    for (int j = 0; j < n; ++j) {
        const T g = fs[j] / samples;
        T tk = 1, next = z[j];
        for (int k = 0; k < nu; ++k) {
            if (k < mu)
                a[std::size_t(k) * n + j] = tk;
            a[std::size_t(mu + k) * n + j] = tk * g;
            const T after = Ld(2) * z[j] * next - tk;
            tk = next;
            next = after;
        }
    }
    // Gaussian elimination with full pivoting, up to the rank.
    int rank = 0;
    for (; rank < m; ++rank) {
        const int k = rank;
        int pr = k, pc = k;
        Ld best = 0;
        for (int i = k; i < m; ++i)
            for (int j = k; j < n; ++j)
                if (size(a[std::size_t(i) * n + j]) > best) {
                    best = size(a[std::size_t(i) * n + j]);
                    pr = i;
                    pc = j;
                }
        if (best == 0)
            break;
        if (pr != k)
            std::swap_ranges(a + std::size_t(pr) * n, a + std::size_t(pr + 1) * n,
                             a + std::size_t(k) * n);
        if (pc != k) {
            for (int i = 0; i < m; ++i)
                std::swap(a[std::size_t(i) * n + pc], a[std::size_t(i) * n + k]);
            std::swap(column[pc], column[k]);
        }
        const T *pivotRow = a + std::size_t(k) * n;
        for (int i = k + 1; i < m; ++i) {
            T *row = a + std::size_t(i) * n;
            const T l = row[k] / pivotRow[k];
            row[k] = 0;
            if (l != T(0))
                for (int j = k + 1; j < n; ++j)
                    row[j] -= l * pivotRow[j];
        }
    }
    // The solution with a weight of 1 at the first column without a pivot and 0 at the others.
    std::fill(v + rank, v + n, T(0));
    v[rank] = 1;
    for (int k = rank - 1; k >= 0; --k) {
        const T *row = a + std::size_t(k) * n;
        T sum = row[rank];
        for (int j = k + 1; j < rank; ++j)
            sum += row[j] * v[j];
        v[k] = -sum / row[k];
    }
    for (int j = 0; j < n; ++j)
        w[column[j]] = v[j];
    // The denominator at the nodes, up to a common factor: l'(x_j) w_j. Where it vanishes the
    // reduced function is to give the node's sample from the other nodes.
    Ld top = 0;
    for (int j = 0; j < n; ++j)
        top = std::max(top, modulus(w[j] * lp[j]));
    for (int j = 0; j < n; ++j) {
        if (modulus(w[j] * lp[j]) > NodeFloor * top)
            continue;
        T num = 0, den = 0;
        for (int k = 0; k < n; ++k)
            if (modulus(w[k] * lp[k]) > NodeFloor * top) {
                const T d = w[k] / (z[j] - z[k]);
                num += d * fs[k];
                den += d;
            }
        if (den == T(0) || !(modulus(num / den - fs[j]) <= AttainedFloor * samples))
            return false;
    }
    // The value, and how much the rounding of the data to doubles can change it. For a sample:
    // q r - p vanishes at every node whatever the samples, which makes dr/df_j = l'(x_j) w_j^2 /
    // (l(x) (x - x_j) D^2), D the denominator sum. Moving a node moves the sample the function
    // takes there: dr/dx_j = -r'(x_j) dr/df_j, where w_j r'(x_j) = sum over k != j of
    // w_k (f_k - f_j) / (x_j - x_k). Moving the point: r'(x) = (N'D - ND') / D^2. All of them
    // are taken times D^2, a factor of the value's share below.
    T num = 0, den = 0, numSlope = 0, denSlope = 0;
    Ld spread = 0;
    for (int j = 0; j < n; ++j) {
        const T d = w[j] * c[j];
        num += d * fs[j];
        den += d;
        numSlope -= d * c[j] * fs[j];
        denSlope -= d * c[j];
        if (w[j] == T(0))
            continue;
        T slope = 0;
        for (int k = 0; k < n; ++k)
            if (k != j)
                slope += w[k] * (fs[k] - fs[j]) / (z[j] - z[k]);
        const Ld share = modulus(w[j]) * modulus(lp[j] / lx) * modulus(c[j]);
        spread += (modulus(fs[j]) * modulus(w[j]) + modulus(xs[j]) / radius * modulus(slope))
                  * share;
    }
    spread += modulus(x) / radius * modulus(numSlope * den - num * denSlope);
    const Ld dn = modulus(num), dd = modulus(den);
    const Ld change = DBL_EPSILON * spread;
    if (dd == 0 || !std::isfinite(change)
        || change >= PoleShare * std::max(dn * dd, samples * dd * dd))
        return false;
    value = num / den;
    error = change / (dd * dd);
    return std::isfinite(size(value));
}

} // namespace

void PolIntVar(std::span<const TComplexData> XA, std::span<const TComplexData> YA,
               const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y)
{
    Y = ComplexZero;
    DY = ComplexZero;
    Ok = true;
    n = std::min<int>(n, int(std::min(XA.size(), YA.size())));
    if (n < 1)
        return;
    bool real = X.Imaginary == 0;
    for (int i = 0; i < n; ++i) {
        if (XA[i] == X) {
            Y = YA[i];
            return;
        }
        real = real && XA[i].Imaginary == 0 && YA[i].Imaginary == 0;
    }
    if (n == 1) {
        Y = YA[0];
        return;
    }
    Ld error = 0;
    // Real samples at real abscissae have a real interpolant, computed in real arithmetic.
    if (real) {
        std::vector<Ld> xf(2 * std::size_t(n));
        for (int i = 0; i < n; ++i) {
            xf[i] = XA[i].Real;
            xf[n + i] = YA[i].Real;
        }
        Ld value = 0;
        Ok = diagonalInterpolant<Ld>(std::span<const Ld>(xf.data(), n),
                                     std::span<const Ld>(xf.data() + n, n), X.Real, value, error);
        if (Ok)
            Y = TComplexData(double(value));
    } else {
        std::vector<Lc> xf(2 * std::size_t(n));
        for (int i = 0; i < n; ++i) {
            xf[i] = Lc(XA[i].Real, XA[i].Imaginary);
            xf[n + i] = Lc(YA[i].Real, YA[i].Imaginary);
        }
        Lc value = 0;
        Ok = diagonalInterpolant<Lc>(std::span<const Lc>(xf.data(), n),
                                     std::span<const Lc>(xf.data() + n, n),
                                     Lc(X.Real, X.Imaginary), value, error);
        if (Ok)
            Y = TComplexData(double(value.real()), double(value.imag()));
    }
    if (Ok)
        DY = TComplexData(double(error));
}

void XPolIntVar(std::span<const double> XA, std::span<const TComplexData> YA,
                const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y)
{
    ratint(XA, YA, X.Real, n, Ok, DY, Y);
}

} // namespace jorvane
