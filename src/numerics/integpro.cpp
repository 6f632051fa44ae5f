/*
 * Integrates a complex function by advancing x from a to b and adding each step's contribution to
 * y. The driver probes both bounds, then loops: it sets the error scale from the current y, trims
 * a step that would pass b and hands it to the step controller, which retries shorter steps until
 * the Cash-Karp error estimate is small enough. Failures travel through evalState().ErrorText,
 * read after each step. The stop flags are tested before it, because a stop gives 0 whereas a
 * failure gives back the starting value.
 */
#include "numerics/integpro.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

#include "common/program/progresshost.h"
#include "numerics/numericshost.h"
#include "numerics/romberg.h"

namespace jorvane {

namespace {

QString integproText(const char *message)
{
    return QStringLiteral("integpro: |") + QString::fromUtf8(message);
}

// |v| with the sign of s; a sign of 0 gives 0.
double withSignOf(double v, double s)
{
    return s > 0 ? std::abs(v) : (s < 0 ? -std::abs(v) : 0.0);
}

} // namespace

// The integrand depends on x alone, so the second Cash-Karp stage, whose weight is 0 in both sums,
// is not evaluated. A step costs four calls of f besides the slope at x, which comes in as dydx.
void CashKarpQuadStep(const TComplexData &y, const TComplexData &dydx, const TComplexData &x0,
                      const TExprArgCallback &f, const TComplexData &h0, TComplexData &yout,
                      TComplexData &yerr)
{
    const Cx x = toCx(x0), h = toCx(h0), k1 = toCx(dydx);
    const Cx k3 = callAt(f, x + 0.3 * h);
    const Cx k4 = callAt(f, x + 0.6 * h);
    const Cx k5 = callAt(f, x + h);
    const Cx k6 = callAt(f, x + 0.875 * h);
    constexpr double c1 = 37.0 / 378.0, c3 = 250.0 / 621.0, c4 = 125.0 / 594.0,
                     c6 = 512.0 / 1771.0;
    constexpr double dc1 = c1 - 2825.0 / 27648.0, dc3 = c3 - 18575.0 / 48384.0,
                     dc4 = c4 - 13525.0 / 55296.0, dc5 = -277.0 / 14336.0, dc6 = c6 - 0.25;
    yout = fromCx(toCx(y) + h * (c1 * k1 + c3 * k3 + c4 * k4 + c6 * k6));
    // The error is the fifth-order sum minus the embedded fourth-order one. k5 has weight 0 in the
    // former, so it counts only here.
    yerr = fromCx(h * (dc1 * k1 + dc3 * k3 + dc4 * k4 + dc5 * k5 + dc6 * k6));
}

// Writes x0, y and hnext only when a step is accepted. After a stop or a failure they are as they
// were, and the caller has to look at the stop flags and ErrorText to find out.
void INTEG_Odeint(TComplexData &y, const TComplexData &dydx, TComplexData &x0,
                  const TExprArgCallback &f, double yscal, const TComplexData &b0,
                  const TComplexData &a0, double &Scale, double ScaleMax,
                  const TComplexData &htry0, TComplexData &hnext)
{
    const Cx x = toCx(x0), htry = toCx(htry0), dir = toCx(b0) - toCx(a0);
    Cx h = htry;
    bool force = false;
    int attempts = 0;
    for (;;) {
        ++attempts;
        TComplexData ytemp, yerr;
        CashKarpQuadStep(y, dydx, fromCx(x), f, fromCx(h), ytemp, yerr);
        // Stopped meanwhile: no more attempts; the caller ends on the stop.
        if (stopFlags().any())
            return;
        const double errmax = std::abs(toCx(yerr)) / yscal * Scale;
        // A NaN error never shrinks the step: stop instead of looping for ever.
        if (std::isnan(errmax)) {
            evalState().ErrorText = QStringLiteral("INTEG_Odeint: |non convergence");
            return;
        }
        if (errmax <= 1.0 || force) {
            // The two growth rules meet at the threshold: 0.9 * (1.89e-4)^-0.2 is about 5, so a
            // step never grows more than about fivefold.
            hnext = fromCx(errmax > 1.89e-4 ? 0.9 * h * std::pow(errmax, -0.2) : 5.0 * h);
            // A step accepted at the first attempt wins back one tenfold loosening of the
            // tolerance, never beyond ScaleMax.
            if (attempts == 1 && Scale < ScaleMax && 10.0 * Scale <= ScaleMax)
                Scale *= 10.0;
            x0 = fromCx(x + h);
            y = ytemp;
            return;
        }
        // One part of the step has shrunk to exactly 0 although the trial step had it, so the next
        // attempt is accepted whatever its error.
        if ((htry.real() != 0 && h.real() == 0) || (htry.imag() != 0 && h.imag() == 0))
            force = true;
        const Cx htemp = 0.9 * h * std::pow(errmax, -0.25);
        // An error of 16 gives 0.9 * 16^-0.25 = 0.45 of the step; an error of 1e8 would give 0.009
        // and is held at a tenth.
        h = std::abs(htemp) < 0.1 * std::abs(h) ? 0.1 * h : htemp;
        // Once x + h rounds to x the step can no longer advance, and shrinking it further would
        // loop without end.
        if (x + h != x)
            continue;
        force = true;
        // The forced step goes back to the trial length, or, if that was 0, to a length just large
        // enough to count next to x.
        if (htry != Cx(0.0))
            h = htry;
        else if (x != Cx(0.0))
            h = Cx(withSignOf(x.real() * 1e-15, dir.real()), withSignOf(x.imag() * 1e-15, dir.imag()));
        else
            h = Cx(withSignOf(1e-15, dir.real()), withSignOf(1e-15, dir.imag()));
        Scale *= 0.1;
        // With eps = 1e-6, ScaleMax is 1e6 and the call gives up once Scale falls below 1e3.
        if (std::sqrt(ScaleMax) > Scale) {
            evalState().ErrorText = QStringLiteral("INTEG_Odeint: |non convergence");
            return;
        }
    }
}

void IntegProDriver(TComplexData &yInOut, const TComplexData &a0, const TComplexData &b0,
                    const TExprArgCallback &f, const TComplexData &h1, double eps)
{
    // Kept outside the block so that the advice is shown only after the text guard has ended and
    // the nesting count is back.
    bool advice = false;
    {
        ErrorTextGuard keepEarlierTexts;
        int &nesting = integrationState().IntegProNesting;
        ++nesting;
        const bool outermost = nesting == 1;
        EvalState &st = evalState();
        const Cx a = toCx(a0), b = toCx(b0);
        Cx dydx = callAt(f, a);
        // The value at b is dropped; the call only brings out an error at the far bound before any
        // step is taken. The value at a serves as the first slope.
        callAt(f, b);
        // A stop asked while the integrand was evaluated (an operator inside it may have ended
        // on it with its own text) ends the integral as a stop: result 0, no advice.
        const auto stopAsked = [&] {
            if (!stopFlags().any())
                return false;
            st.ErrorText = integproText(StopMessage);
            st.MathErrorText.clear();
            return true;
        };
        if (stopAsked()) {
            yInOut = ComplexZero;
            --nesting;
            return;
        }
        // This exit leaves yInOut at its starting value and shows no advice. Like the other early
        // return, it has to undo the nesting count itself.
        if (st.stopped()) {
            st.ErrorText = integproText("l'une des deux bornes d'intégration est probablement une "
                                        "singularité de la fonction à intégrer");
            --nesting;
            return;
        }
        // A part that is equal in a and b must skip the overshoot test: its product would be a
        // square, positive at the slightest rounding drift.
        const bool realMoves = b.real() != a.real(), imagMoves = b.imag() != a.imag();
        const TComplexData y0 = yInOut;
        TComplexData x = a0, y = y0;
        const Cx dir = b - a;
        // Only the sizes of the parts of h1 matter: their signs come from b - a, and a part that
        // does not move gets 0.
        Cx h(withSignOf(h1.Real, dir.real()), withSignOf(h1.Imaginary, dir.imag()));
        double ScaleMax = 1.0 / eps, Scale = ScaleMax;
        const double L = std::abs(dir);
        QElapsedTimer clock, pump;
        clock.start();
        pump.start();
        ProgressLevel progress;
        bool arrived = false;
        for (int i = 1; i <= 30001; ++i) {
            if (i >= 2)
                dydx = callAt(f, toCx(x));
            // The 1e-30 keeps the divisor of the error above zero when both y and the slope
            // vanish.
            const double yscal = std::abs(toCx(y)) + std::abs(h * dydx) + 1e-30;
            const Cx xc = toCx(x);
            // The product is positive outside the interval between the bounds. From 0 to 2 with x
            // = 1.9 and h = 0.3 it is 0.2 * 2.2 = 0.44, so h is cut to reach b.
            if ((realMoves && (xc.real() + h.real() - b.real()) * (xc.real() + h.real() - a.real()) > 0)
                || (imagMoves && (xc.imag() + h.imag() - b.imag()) * (xc.imag() + h.imag() - a.imag()) > 0))
                h = b - xc;
            TComplexData hnext;
            INTEG_Odeint(y, fromCx(dydx), x, f, yscal, b0, a0, Scale, ScaleMax, fromCx(h), hnext);
            if (stopAsked()) {
                y = ComplexZero;
                break;
            }
            if (!st.ErrorText.isEmpty()) {
                st.ErrorText = integproText("non convergence");
                y = y0;
                break;
            }
            const Cx xn = toCx(x);
            // Both parts must have reached b; one that does not move gives 0 and passes. With a
            // equal to b the first step therefore ends the loop.
            if ((xn.real() - b.real()) * (b.real() - a.real()) >= 0
                && (xn.imag() - b.imag()) * (b.imag() - a.imag()) >= 0) {
                arrived = true;
                break;
            }
            if (numericsHost().WaitWindowShown() && pump.elapsed() >= 1000) {
                progressHost().UpdateWaitWindow(QString(), true, -1, false, 0.0, false);
                pump.restart();
            }
            if (stopAsked()) {
                y = ComplexZero;
                break;
            }
            h = toCx(hnext);
            const double p = xn == a ? 0.0 : std::abs(xn - a) / L;
            if (outermost) {
                if (progress.opened()) {
                    progressHost().UpdateProgressWindow(QString(), false,
                                                        int(std::clamp(1000.0 * p, 0.0, 1000.0)));
                } else {
                    const double elapsed = double(clock.elapsed());
                    // The window opens only for a long wait: 1500 ms spent at p = 0.25 leaves an
                    // estimated 4500 ms, above the 3000 required.
                    if (p > 0 && elapsed > 1000 && elapsed * (1 - p) / p > 3000)
                        progress.open(QStringLiteral("Veuillez patienter..."), true);
                }
            }
        }
        // Reached when the step limit runs out before b without any error text.
        if (!arrived && st.ErrorText.isEmpty()) {
            y = y0;
            st.ErrorText = integproText("non convergence");
        }
        yInOut = y;
        progress.close();
        // An integral ended by a stop is not a convergence failure, so it brings no advice.
        advice = !st.ErrorText.isEmpty() && !st.ErrorText.endsWith(QString::fromUtf8(StopMessage));
        --nesting;
    }
    if (advice)
        IntegProFailureAdvice();
}

QString IntegProAdviceText()
{
    return QStringLiteral("integpro: l'intégrale n'a pas convergé.\r\rL'intégrant peut présenter "
                          "une singularité ou une discontinuité sur le chemin d'intégration.\r"
                          "L'intégrant peut également implicitement contenir la fonction "
                          "multiforme logarithme.\r\rVous pouvez essayer l'opérateur integexpert "
                          "en lieu et place de integpro.\r\r")
           + IntegExpertWarningText();
}

void IntegProFailureAdvice()
{
    // 14 is the key under which the user's choice to silence this box is kept.
    numericsHost().ShowAdvice(14, TAdvicePicture::ImageIntegAdvancedToIntegExpert,
                              IntegProAdviceText());
}

} // namespace jorvane
