#pragma once
// Adaptive Cash–Karp Runge–Kutta integration of up to 50 complex first-order equations along
// a path in the complex plane, and the two linear differential-equation solvers built on it.
// A failure leaves "RUNGE_Odeint: |non convergence" in evalState().ErrorText.
#include <functional>

#include "values/complexdata.h"

namespace jorvane {

inline constexpr int MaxOdeComponents = 50;

// Writes dydx (n components) from the path parameter s and y.
using OdeDerivative = std::function<void(const TComplexData &s, const TComplexData *y, TComplexData *dydx)>;
// A user's expression evaluated at a complex point.
using ComplexCallback = std::function<TComplexData(const TComplexData &x)>;

struct OdeScale {
    double Scale = 0.0;
    double ScaleMax = 0.0;
};

// Fifth-order step with its error estimate.
void RungeKuttaCashKarpStep(const TComplexData *y, const TComplexData *dydx, int n, const TComplexData &s,
                            const TComplexData &h, TComplexData *yout, TComplexData *yerr,
                            const OdeDerivative &derivs);

// One accepted step: advances y and s, returns the next trial step in hnext.
void RungeKuttaOdeint(TComplexData *y, const TComplexData *dydx, int n, TComplexData &s,
                      const TComplexData &htry, const double *yscal, const TComplexData &s1,
                      const TComplexData &s2, OdeScale &scale, TComplexData &hnext,
                      const OdeDerivative &derivs);

// ystart becomes y(s2) on success (true); on failure it is left unchanged.
bool RUNGE_Odeint(TComplexData *ystart, int n, const TComplexData &s1, const TComplexData &s2, double eps,
                  const TComplexData &h1, const OdeDerivative &derivs);

// y' + a(x)·y = b(x), y(x0) = y0, along the segment from x0 to x.
TComplexData EquaDiff1Solve(const ComplexCallback &a, const ComplexCallback &b, const TComplexData &x0,
                            const TComplexData &x, const TComplexData &y0);
// y'' + a(x)·y' + b(x)·y = c(x), y(x0) = y0, y'(x0) = yp0.
TComplexData EquaDiff2Solve(const ComplexCallback &a, const ComplexCallback &b, const ComplexCallback &c,
                            const TComplexData &x0, const TComplexData &x, const TComplexData &y0,
                            const TComplexData &yp0);

} // namespace jorvane
