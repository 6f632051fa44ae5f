/*
 * Solves systems of complex first-order equations with adaptive steps, and linear equations of
 * order one and two on top of that. The outer loop computes the slopes, an error scale per
 * component and a step trimmed at the end point; the controller repeats the Cash-Karp step with
 * shorter lengths until the worst component passes. The tolerance factor in OdeScale lasts from
 * step to step, so a loosening made at a hard spot is won back gradually. The linear solvers map
 * their segment onto a parameter running from 0 to 1.
 */
#include "numerics/odeint.h"

#include <algorithm>
#include <cmath>

#include "numerics/specialcommon.h"

namespace jorvane {

using namespace special;

namespace {

constexpr int kMaxSteps = 10000;
constexpr double kTiny = 1e-30;

QString odeNonConvergence() { return QStringLiteral("RUNGE_Odeint: |non convergence"); }

// |v| with the sign of direction; a direction of 0 gives 0.
double withDirectionOf(double v, double direction)
{
    if (direction > 0.0)
        return std::fabs(v);
    if (direction < 0.0)
        return -std::fabs(v);
    return 0.0;
}

// Takes only sizes from re and im; the signs come from direction, and an axis along which the path
// does not move gets 0.
Cx towards(double re, double im, const Cx &direction)
{
    return {withDirectionOf(re, direction.real()), withDirectionOf(im, direction.imag())};
}

} // namespace

// Each stage rebuilds yt from the untouched y and the slopes found so far, so the order of the
// stages matters. The scratch arrays are fixed, hence n must not exceed MaxOdeComponents. Stage 0
// is the slope dydx already known to the caller, which leaves five calls of derivs.
void RungeKuttaCashKarpStep(const TComplexData *y, const TComplexData *dydx, int n, const TComplexData &sd,
                            const TComplexData &hd, TComplexData *yout, TComplexData *yerr,
                            const OdeDerivative &derivs)
{
    constexpr double a2 = 0.2, a3 = 0.3, a4 = 0.6, a5 = 1.0, a6 = 0.875;
    constexpr double b21 = 0.2, b31 = 3.0 / 40.0, b32 = 9.0 / 40.0, b41 = 0.3, b42 = -0.9, b43 = 1.2;
    constexpr double b51 = -11.0 / 54.0, b52 = 2.5, b53 = -70.0 / 27.0, b54 = 35.0 / 27.0;
    constexpr double b61 = 1631.0 / 55296.0, b62 = 175.0 / 512.0, b63 = 575.0 / 13824.0,
                     b64 = 44275.0 / 110592.0, b65 = 253.0 / 4096.0;
    constexpr double c1 = 37.0 / 378.0, c3 = 250.0 / 621.0, c4 = 125.0 / 594.0, c6 = 512.0 / 1771.0;
    constexpr double dc1 = c1 - 2825.0 / 27648.0, dc3 = c3 - 18575.0 / 48384.0,
                     dc4 = c4 - 13525.0 / 55296.0, dc5 = -277.0 / 14336.0, dc6 = c6 - 0.25;
    const Cx s = toCx(sd), h = toCx(hd);
    TComplexData ak[6][MaxOdeComponents];
    TComplexData yt[MaxOdeComponents];
    auto y_ = [&](int i) { return toCx(y[i]); };
    auto k = [&](int stage, int i) { return toCx(ak[stage][i]); };
    auto d0 = [&](int i) { return toCx(dydx[i]); };

    for (int i = 0; i < n; ++i)
        yt[i] = fromCx(y_(i) + b21 * h * d0(i));
    derivs(fromCx(s + a2 * h), yt, ak[1]);
    for (int i = 0; i < n; ++i)
        yt[i] = fromCx(y_(i) + h * (b31 * d0(i) + b32 * k(1, i)));
    derivs(fromCx(s + a3 * h), yt, ak[2]);
    for (int i = 0; i < n; ++i)
        yt[i] = fromCx(y_(i) + h * (b41 * d0(i) + b42 * k(1, i) + b43 * k(2, i)));
    derivs(fromCx(s + a4 * h), yt, ak[3]);
    for (int i = 0; i < n; ++i)
        yt[i] = fromCx(y_(i) + h * (b51 * d0(i) + b52 * k(1, i) + b53 * k(2, i) + b54 * k(3, i)));
    derivs(fromCx(s + a5 * h), yt, ak[4]);
    for (int i = 0; i < n; ++i)
        yt[i] = fromCx(y_(i)
                       + h * (b61 * d0(i) + b62 * k(1, i) + b63 * k(2, i) + b64 * k(3, i) + b65 * k(4, i)));
    derivs(fromCx(s + a6 * h), yt, ak[5]);
    for (int i = 0; i < n; ++i) {
        // Stages 1 and 4 have weight 0 in the fifth-order result; they serve to build later
        // stages, and stage 4 also enters the error.
        yout[i] = fromCx(y_(i) + h * (c1 * d0(i) + c3 * k(2, i) + c4 * k(3, i) + c6 * k(5, i)));
        // The dc weights are the fifth-order weights minus those of the embedded fourth-order
        // formula, so this is the difference of the two results.
        yerr[i] = fromCx(h * (dc1 * d0(i) + dc3 * k(2, i) + dc4 * k(3, i) + dc5 * k(4, i) + dc6 * k(5, i)));
    }
}

// y and sd change only when a step is accepted. On failure they stay as they were and the error
// text is the only sign.
void RungeKuttaOdeint(TComplexData *y, const TComplexData *dydx, int n, TComplexData &sd,
                      const TComplexData &htryd, const double *yscal, const TComplexData &s1d,
                      const TComplexData &s2d, OdeScale &scale, TComplexData &hnext,
                      const OdeDerivative &derivs)
{
    const Cx htry = toCx(htryd);
    const Cx direction = toCx(s2d) - toCx(s1d);
    Cx s = toCx(sd);
    Cx h = htry;
    bool force = false;
    int attempts = 0;
    TComplexData ytemp[MaxOdeComponents], yerr[MaxOdeComponents];
    for (;;) {
        ++attempts;
        RungeKuttaCashKarpStep(y, dydx, n, fromCx(s), fromCx(h), ytemp, yerr, derivs);
        double errmax = 0.0;
        for (int i = 0; i < n; ++i) {
            const double e = std::abs(toCx(yerr[i]) / yscal[i]);
            // std::max(errmax, NaN) would return errmax and hide the bad component, so a NaN is
            // stored directly and ends the scan.
            errmax = std::isnan(e) ? e : std::max(errmax, e);
            if (std::isnan(errmax))
                break;
        }
        errmax *= scale.Scale;
        // A NaN error (the user's function gave no number) would never settle.
        if (std::isnan(errmax)) {
            fail(odeNonConvergence());
            return;
        }
        // scale.Scale starts at 1 / eps, so with no loosening the test means that every
        // component's error is at most eps times its yscal.
        if (errmax <= 1.0 || force) {
            // Both rules agree at the threshold, where 0.9 * errmax^-0.2 is about 5. An error of
            // exactly 1 gives a next step of 0.9 h.
            hnext = fromCx(errmax <= 1.89e-4 ? 5.0 * h : 0.9 * h * std::pow(errmax, -0.2));
            // Only a step that passed at its first attempt tightens the tolerance again, by one
            // factor of ten.
            if (attempts == 1 && scale.Scale < scale.ScaleMax && 10.0 * scale.Scale <= scale.ScaleMax)
                scale.Scale *= 10.0;
            sd = fromCx(s + h);
            std::copy(ytemp, ytemp + n, y);
            return;
        }
        // A part of the step has underflowed to 0, so the next attempt is taken whatever its
        // error.
        if ((htry.real() != 0.0 && h.real() == 0.0) || (htry.imag() != 0.0 && h.imag() == 0.0))
            force = true;
        const Cx htemp = 0.9 * h * std::pow(errmax, -0.25);
        // The cut is limited to a tenth per attempt, so one very large error estimate cannot
        // collapse the step at once.
        h = std::abs(htemp) < 0.1 * std::abs(h) ? 0.1 * h : htemp;
        if (s + h != s)
            continue;
        // The step underflowed: take a last forced step and loosen the tolerance.
        force = true;
        if (htry != 0.0)
            h = htry;
        else if (s != 0.0)
            h = towards(std::fabs(s.real()) * 1e-15, std::fabs(s.imag()) * 1e-15, direction);
        else
            h = towards(1e-15, 1e-15, direction);
        scale.Scale *= 0.1;
        // For eps = 1e-7 the limit is about 3162: Scale may go from 1e7 down to 1e4, and the next
        // reduction, to 1e3, fails.
        if (std::sqrt(scale.ScaleMax) > scale.Scale) {
            fail(odeNonConvergence());
            return;
        }
    }
}

// Works on a copy of ystart and writes it back only on arrival. evalState().ErrorText must be
// empty on entry, since any text found after a step, including one left by derivs, counts as a
// failure.
bool RUNGE_Odeint(TComplexData *ystart, int n, const TComplexData &s1d, const TComplexData &s2d, double eps,
                  const TComplexData &h1d, const OdeDerivative &derivs)
{
    // Checked before anything is copied, because the local arrays hold MaxOdeComponents entries.
    if (n < 1 || n > MaxOdeComponents) {
        fail(odeNonConvergence());
        return false;
    }
    const Cx s1 = toCx(s1d), s2 = toCx(s2d), h1 = toCx(h1d);
    const bool realMoves = s2.real() != s1.real();
    const bool imagMoves = s2.imag() != s1.imag();
    const Cx direction = s2 - s1;
    TComplexData s = s1d;
    TComplexData h = fromCx(towards(h1.real(), h1.imag(), direction));
    OdeScale scale{1.0 / eps, 1.0 / eps};
    TComplexData y[MaxOdeComponents], dydx[MaxOdeComponents];
    double yscal[MaxOdeComponents];
    std::copy(ystart, ystart + n, y);
    for (int step = 1; step <= kMaxSteps; ++step) {
        derivs(s, y, dydx);
        // The scale adds the expected change h * dydx to the size of y, so a component passing
        // through 0 does not demand an impossible precision; kTiny covers the case where both are
        // 0.
        for (int i = 0; i < n; ++i)
            yscal[i] = std::abs(toCx(y[i])) + std::abs(toCx(h) * toCx(dydx[i])) + kTiny;
        const Cx sc = toCx(s), hc = toCx(h);
        const Cx next = sc + hc;
        // A positive product means that the step would leave the interval. Parts that do not move
        // are left out, as rounding drift alone would make theirs positive.
        if ((realMoves && (next.real() - s2.real()) * (next.real() - s1.real()) > 0.0)
            || (imagMoves && (next.imag() - s2.imag()) * (next.imag() - s1.imag()) > 0.0))
            h = fromCx(s2 - sc);
        TComplexData hnext;
        RungeKuttaOdeint(y, dydx, n, s, h, yscal, s1d, s2d, scale, hnext, derivs);
        if (!evalState().ErrorText.isEmpty()) {
            fail(odeNonConvergence());
            return false;
        }
        const Cx sn = toCx(s);
        // Needs both parts at or past s2; a part that does not move gives 0 and passes.
        if ((sn.real() - s2.real()) * (s2.real() - s1.real()) >= 0.0
            && (sn.imag() - s2.imag()) * (s2.imag() - s1.imag()) >= 0.0) {
            std::copy(y, y + n, ystart);
            return true;
        }
        h = hnext;
    }
    fail(odeNonConvergence());
    return false;
}

// With x = x0 + s * delta the equation becomes dy/ds = delta * (b - a * y), integrated for s from
// 0 to 1. The first step 0.0001 is thus a fraction of the segment, not a length in x. If the
// solver fails, y0 comes back and only ErrorText tells it apart from a solution.
TComplexData EquaDiff1Solve(const ComplexCallback &a, const ComplexCallback &b, const TComplexData &x0d,
                            const TComplexData &xd, const TComplexData &y0)
{
    const Cx x0 = toCx(x0d), delta = toCx(xd) - x0;
    TComplexData y[1] = {y0};
    const OdeDerivative derivs = [&](const TComplexData &s, const TComplexData *yy, TComplexData *dydx) {
        const TComplexData X = fromCx(x0 + toCx(s) * delta);
        dydx[0] = fromCx(delta * (toCx(b(X)) - toCx(a(X)) * toCx(yy[0])));
    };
    RUNGE_Odeint(y, 1, ComplexZero, ComplexOne, 1e-7, TComplexData(0.0001), derivs);
    return y[0];
}

// Turned into a first-order system whose components are y and y'. The second is the derivative in
// x, not in s, so yp0 enters unscaled and delta appears once in each equation. On failure the
// result is y0.
TComplexData EquaDiff2Solve(const ComplexCallback &a, const ComplexCallback &b, const ComplexCallback &c,
                            const TComplexData &x0d, const TComplexData &xd, const TComplexData &y0,
                            const TComplexData &yp0)
{
    const Cx x0 = toCx(x0d), delta = toCx(xd) - x0;
    TComplexData y[2] = {y0, yp0};
    const OdeDerivative derivs = [&](const TComplexData &s, const TComplexData *yy, TComplexData *dydx) {
        const TComplexData X = fromCx(x0 + toCx(s) * delta);
        const Cx v0 = toCx(yy[0]), v1 = toCx(yy[1]);
        dydx[0] = fromCx(delta * v1);
        dydx[1] = fromCx(delta * (toCx(c(X)) - toCx(a(X)) * v1 - toCx(b(X)) * v0));
    };
    RUNGE_Odeint(y, 2, ComplexZero, ComplexOne, 1e-7, TComplexData(0.0001), derivs);
    return y[0];
}

} // namespace jorvane
