#include "numerics/ratinterp.h"

#include <algorithm>
#include <cfloat>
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

// Whether a value is real; the real form's abscissae are.
bool isReal(const Cx &x) { return x.imag() == 0; }
bool isReal(double) { return true; }

// The tableau shared by both forms. X is the abscissa type; distance gives the closeness used
// to pick the starting sample, hit tells an exact hit and pole a vanishing denominator in any
// column; a pole of the whole interpolant is also told by the size of the last correction.
template<typename X, typename Dist, typename Hit, typename Pole>
void ratint(std::span<const X> xa, std::span<const TComplexData> ya, const X &x, int n,
            bool hitOk, bool &ok, TComplexData &dyOut, TComplexData &yOut, Dist distance, Hit hit,
            Pole pole)
{
    yOut = ComplexZero;
    dyOut = ComplexZero;
    ok = true;
    n = std::min<int>(n, int(std::min(xa.size(), ya.size())));
    if (n < 1)
        return;
    std::vector<Cx> c(n), d(n);
    int ns = 0;
    double best = distance(x, xa[0]);
    double scale = 0.0;
    // Real samples at a real abscissa have a real interpolant: the imaginary part left is
    // Tiny's alone.
    bool real = isReal(x);
    const auto finish = [&](const Cx &value, const Cx &correction) {
        yOut = fromCx(real ? Cx(value.real()) : value);
        dyOut = fromCx(real ? Cx(correction.real()) : correction);
    };
    for (int i = 0; i < n; ++i) {
        const double dist = distance(x, xa[i]);
        if (hit(x, xa[i], dist)) {
            yOut = ya[i];
            ok = hitOk;
            return;
        }
        if (dist < best) {
            ns = i;
            best = dist;
        }
        c[i] = toCx(ya[i]);
        d[i] = toCx(ya[i]) + Tiny;
        scale = std::max(scale, std::abs(c[i]));
        real = real && isReal(xa[i]) && isReal(c[i]);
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
            if (pole(dd) || (m == n - 1 && poleOfInterpolant(w, addsC ? t : c[i + 1], dd))) {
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

} // namespace

void PolIntVar(std::span<const TComplexData> XA, std::span<const TComplexData> YA,
               const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y)
{
    std::vector<Cx> xs(XA.size());
    std::transform(XA.begin(), XA.end(), xs.begin(), toCx);
    ratint<Cx>(
        std::span<const Cx>(xs), YA, toCx(X), n, true, Ok, DY, Y,
        [](const Cx &x, const Cx &xi) {
            const double dr = std::abs(x.real() - xi.real()), di = std::abs(x.imag() - xi.imag());
            return dr * dr + di * di;
        },
        [](const Cx &x, const Cx &xi, double) { return x == xi; },
        [](const Cx &dd) { return dd == Cx(0.0); });
}

void XPolIntVar(std::span<const double> XA, std::span<const TComplexData> YA,
                const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y)
{
    ratint<double>(
        XA, YA, X.Real, n, false, Ok, DY, Y,
        [](double x, double xi) { return std::abs(x - xi); },
        [](double, double, double dist) { return dist < 1e-200; },
        [](const Cx &dd) { return std::norm(dd) < 1e-200; });
}

} // namespace jorvane
