#pragma once
// Numerical derivatives of a callback at a complex point: Ridders' extrapolation (ZDERIV) and
// Chebyshev fits differentiated term by term (ZCHEBFCT, ZCHEBFCT2), with the helpers the deriv
// operator and the expert integral use. Failures are reported in the error texts.
#include <vector>

#include "numerics/exprargcallback.h"

namespace jorvane {

// Modes of the difference quotients and fitting intervals.
enum : int { DerivCentral = 0, DerivBackward = 1, DerivForward = 2 };

// Largest number of Chebyshev nodes with a table (the deriv operator asks for up to 31).
inline constexpr int MaxChebNodes = 31;

// Ridders' extrapolation of difference quotients with step h (not zero).
void ZDERIV(const TExprArgCallback &f, const TComplexData &x, const TComplexData &h, int mode,
            TComplexData &result, double &err);

// Chebyshev fit of f on [a, b] with n nodes into c[0 .. n-1]; c is left untouched when an
// evaluation fails or n has no node table.
void ZCHEBFT(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b, int n,
             std::vector<TComplexData> &c);
// Coefficients of the derivative of the series c on [a, b].
std::vector<TComplexData> ZCHDER(const TComplexData &a, const TComplexData &b,
                                 const std::vector<TComplexData> &c, int n);
// Value at x of the series c on [a, b]; t is 1/(b - a).
TComplexData ZCHEBEV(const TComplexData &a, const TComplexData &b, const TComplexData &t,
                     const std::vector<TComplexData> &c, int n, const TComplexData &x);

// Derivative at x from a fit over the interval of the mode with half-width h.
void ZCHEBFCT(const TExprArgCallback &f, const TComplexData &x, const TComplexData &h, int n,
              int mode, double tol, bool signTest, TComplexData &result, bool &signChange,
              TComplexData &fa, TComplexData &fb, double &err);
// The variant DirectionalDeriv uses: the fit is checked next to x only.
void ZCHEBFCT2(const TExprArgCallback &f, const TComplexData &x, const TComplexData &h, int n,
               int mode, double tol, TComplexData &result, double &err);

// Derivative along the real (direction 0) or imaginary (1) axis, with the fitting intervals
// kept inside the box of corners P and Q. Texts reported before the call are kept.
TComplexData DirectionalDeriv(const TExprArgCallback &f, const TComplexData &x, int direction,
                              const TComplexData &P, const TComplexData &Q, double tol);

bool LiesInBox(const TComplexData &z, const TComplexData &P, const TComplexData &Q);
// Whether f is ComplexZero at count random points of [a, b]: the same points at every call, a
// point where f fails counting as not zero; the error texts are left as they were.
bool VanishesOnSegment(const TExprArgCallback &f, const TComplexData &a, const TComplexData &b,
                       int count);
// Whether f equals v at count random points of [a, b], likewise.
bool EqualsOnSegment(const TExprArgCallback &f, const TComplexData &v, const TComplexData &a,
                     const TComplexData &b, int count);

// Wrapped callbacks; each carries its own g (and y), so nesting is safe.
TExprArgCallback RealPartFunction(TExprArgCallback g); // Re g(X) + 0i
TExprArgCallback ImagPartFunction(TExprArgCallback g); // 0 + i Im g(X)
TExprArgCallback ShiftedFunction(TExprArgCallback g, const TComplexData &y); // g(X) - y

} // namespace jorvane
