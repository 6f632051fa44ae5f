#pragma once
// Finding x with f(x) = y: widening a bracket outward (ZBRAC), scanning an interval for a sign
// change (ScanBracket), Brent's method inside a bracket (SolveBracketed) and Newton's method in
// the complex plane (SolveNewton). The first three work on the real axis.
#include "numerics/exprargcallback.h"

namespace jorvane {

void ZBRAC(const TExprArgCallback &F, const TComplexData &Y, TComplexData &X1, TComplexData &X2,
           TComplexData &Root, bool &Found);

void ScanBracket(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &A,
                 const TComplexData &B, int N, TComplexData &XA, TComplexData &XB,
                 TComplexData &XBest, bool &Found);

// Brent's method on the bracket [X1, X2]. Half the caller's Tol stays in the tolerance as an
// absolute part, so a root at 0 converges; Tol is left at the last tolerance used.
void SolveBracketed(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &X1,
                    const TComplexData &X2, double &Tol, TComplexData &Root);

// The derivative the Newton solver uses: the deriv operator's routine, given by the caller
// (it reports a failure in ErrorText).
using TDerivRoutine = std::function<TComplexData(const TExprArgCallback &f, const TComplexData &x)>;

void SolveNewton(const TExprArgCallback &F, const TComplexData &Y, const TComplexData &X0,
                 double Tol, TComplexData &Root, const TDerivRoutine &deriv);

} // namespace jorvane
