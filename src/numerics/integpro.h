#pragma once
// Integration along the straight path from a to b by solving y' = f(x), y(a) = y0, with the
// adaptive Cash-Karp Runge-Kutta method. A step that underflows loosens the tolerance tenfold
// (down to the square root of the asked one) instead of failing at once.
#include "numerics/exprargcallback.h"

namespace jorvane {

// y: in y0, out the integral. h1: first step; eps: relative tolerance. Messages start with
// "integpro: |"; what was reported before the call is kept.
void IntegProDriver(TComplexData &y, const TComplexData &a, const TComplexData &b,
                    const TExprArgCallback &f, const TComplexData &h1, double eps);

// One step with error control from x (dydx = f(x)); advances x and y and gives the next step.
void INTEG_Odeint(TComplexData &y, const TComplexData &dydx, TComplexData &x,
                  const TExprArgCallback &f, double yscal, const TComplexData &b,
                  const TComplexData &a, double &Scale, double ScaleMax,
                  const TComplexData &htry, TComplexData &hnext);

// Fifth-order value y(x + h) and its error estimate.
void CashKarpQuadStep(const TComplexData &y, const TComplexData &dydx, const TComplexData &x,
                      const TExprArgCallback &f, const TComplexData &h, TComplexData &yout,
                      TComplexData &yerr);

void IntegProFailureAdvice();
QString IntegProAdviceText();

} // namespace jorvane
