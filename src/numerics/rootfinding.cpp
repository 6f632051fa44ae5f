#include "numerics/rootfinding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/derivatives.h"

namespace jorvane {

namespace {

double reShifted(const TExprArgCallback &F, const TComplexData &Y, double x)
{
    return callAt(F, Cx(x, 0.0)).real() - Y.Real;
}

void setRootError(const char *text)
{
    evalState().ErrorText = QString::fromUtf8(text);
}

} // namespace

void ZBRAC(const TExprArgCallback &F, const TComplexData &Y, TComplexData &X1, TComplexData &X2,
           TComplexData &Root, bool &Found)
{
    if (X1 == X2) {
        setRootError("Z1=Z2: argument(s) non valide(s) dans ZBRAC");
        return;
    }
    TComplexData a = X1, b = X2;
    Found = true;
    const Cx y = toCx(Y);
    double f1 = (callAt(F, toCx(a)) - y).real();
    double f2 = (callAt(F, toCx(b)) - y).real();
    Root = a;
    for (int k = 0; k < 50; ++k) {
        if (f1 == 0.0) {
            Root = a;
            X1 = a;
            return;
        }
        if (std::abs(f2) < 1e-12) {
            Root = b;
            X2 = b;
            return;
        }
        if (f1 * f2 < 0) {
            X1 = a;
            X2 = b;
            return;
        }
        if (std::abs(f1) < std::abs(f2)) {
            a.Real += 0.1 * (a.Real - b.Real);
            f1 = (callAt(F, toCx(a)) - y).real();
            Root = a;
        } else {
            b.Real += 0.1 * (b.Real - a.Real);
            f2 = (callAt(F, toCx(b)) - y).real();
            Root = b;
        }
    }
    Found = false;
}

void ScanBracket(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &A,
                 const TComplexData &B, int N, TComplexData &XA, TComplexData &XB,
                 TComplexData &XBest, bool &Found)
{
    Found = false;
    const double a = A.Real, b = B.Real;
    const double dx = N != 0 ? (b - a) / N : 0.0;
    const double fa = reShifted(F, Y, a);
    const double fb = reShifted(F, Y, b);
    double best = std::max(std::abs(fa), std::abs(fb));
    XA = A;
    XB = B;
    double x = a;
    for (int k = 0; k < N; ++k) {
        x += dx;
        const double fx = reShifted(F, Y, x);
        if (std::abs(fx) < best) {
            best = std::abs(fx);
            XBest = TComplexData(x, 0.0);
        }
        if (fx * fa <= 0) {
            XA = TComplexData(x - dx, 0.0);
            XB = TComplexData(x, 0.0);
            Found = true;
            return;
        }
    }
}

void SolveBracketed(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &X1,
                    const TComplexData &X2, double &Tol, TComplexData &Root)
{
    EvalState &st = evalState();
    Root = ComplexZero;
    // Every outcome writes ErrorText (emptied on success), so a text left by an earlier search
    // goes now; a failure of F below is then told from what F itself reports.
    st.ErrorText.clear();
    const bool mathClean = st.MathErrorText.isEmpty();
    // A root where the function cannot be evaluated is no root: keep the function's message.
    auto fFailed = [&] { return !st.ErrorText.isEmpty() || (mathClean && !st.MathErrorText.isEmpty()); };
    double a = X1.Real, b = X2.Real;
    double fa = callAt(F, toCx(X1)).real() - Y.Real;
    double fb = callAt(F, toCx(X2)).real() - Y.Real;
    if (fFailed())
        return;
    if ((fa > 0 && fb > 0) || (fa < 0 && fb < 0)) {
        setRootError("racine non encadrée, racine non trouvée");
        return;
    }
    // The tolerance is relative, 1.2e-14·|b|, over a tiny absolute floor that a root at 0 can
    // reach (the caller's own tolerance as floor made x - 1e-20 vanish at 0). Should the
    // passes run out before that, a bracket within the caller's tolerance still counts.
    const double absoluteTol = std::numeric_limits<double>::min();
    const double callerTol = 0.5 * Tol;
    double c = b, fc = fb, d = 0.0, e = 0.0;
    // Width of the bracket at the last pass; 0 while unknown or after a bisection.
    double previousWidth = 0.0;
    for (int iter = 1; iter <= 100; ++iter) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = b - a;
            e = d;
        }
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        Tol = 1.2e-14 * std::abs(b) + absoluteTol;
        const double xm = 0.5 * (c - b);
        if (std::abs(xm) <= Tol || fb == 0) {
            Root = TComplexData(b, 0.0);
            st.ErrorText.clear();
            return;
        }
        // Near a multiple root the interpolation creeps along one side for many passes; when
        // the last pass has not halved the bracket, bisect, so 100 passes reach the tolerance.
        const double width = std::abs(c - b);
        const bool slow = previousWidth > 0 && width > 0.5 * previousWidth;
        previousWidth = slow ? 0.0 : width;
        if (!slow && std::abs(e) >= Tol && std::abs(fa) > std::abs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0)
                q = -q;
            p = std::abs(p);
            if (2.0 * p < std::min(3.0 * xm * q - std::abs(Tol * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        if (std::abs(d) > Tol)
            b += d;
        else
            b += xm >= 0 ? std::abs(Tol) : -std::abs(Tol);
        fb = callAt(F, Cx(b, 0.0)).real() - Y.Real;
        if (fFailed())
            return;
    }
    Root = TComplexData(b, 0.0);
    if (std::abs(c - b) <= 2.0 * (6e-15 * std::abs(b) + callerTol)) {
        st.ErrorText.clear();
        return;
    }
    setRootError("non convergence");
}

void SolveNewton(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &X0,
                 double Tol, TComplexData &Root, const TDerivRoutine &deriv)
{
    EvalState &st = evalState();
    Cx x = toCx(X0);
    const Cx y = toCx(Y);
    Root = ComplexZero;
    // The shifted function carries F and Y itself, so a nested solve cannot overwrite them.
    const TExprArgCallback shifted = ShiftedFunction(F, Y);
    double r0 = 0.0;
    int k = 1;
    for (;; ++k) {
        const Cx fx = callAt(F, x);
        if (k == 1)
            r0 = std::abs(fx - y);
        if (fx == y)
            break;
        if (std::abs(fx - y) < Tol * r0)
            break;
        const Cx r = fx - y;
        const Cx d = toCx(deriv(shifted, fromCx(x)));
        if (!st.ErrorText.isEmpty()) {
            k = 100;
            break;
        }
        const double m = d.real() * d.real() + d.imag() * d.imag();
        if (m <= 0) {
            k = 100;
            break;
        }
        const Cx xn(x.real() - (r.real() * d.real() + r.imag() * d.imag()) / m,
                    x.imag() - (r.imag() * d.real() - r.real() * d.imag()) / m);
        const double s = std::abs(x) > 0 ? std::abs((xn - x) / x) : std::abs(xn);
        if (s > Tol && k < 100)
            x = xn;
        else
            break;
    }
    Root = fromCx(x);
    if (k == 100)
        setRootError("non convergence");
}

} // namespace jorvane
