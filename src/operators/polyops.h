#pragma once
// The polynomial operators over the vector of coefficients in ascending powers (element 0 the
// constant term): polyval evaluates the polynomial at a point, polyrac gives all its complex
// roots by Laguerre's method with deflation, polished on the given coefficients and sorted by
// real part. Complex arithmetic in both number modes.
//
// Where the arguments sit in the frame:
//   polyval(tabCoeff; x): TableArgs[0]; Args x -> Result
//   polyrac(tabCoeff):    TableArgs[0]         -> ResultTable (the roots)
#include "operators/operatorcall.h"

#include <span>

namespace jorvane {

// Laguerre iterations allowed per root (eight groups of ten).
inline constexpr int LaguerreMaxIterations = 80;

// A root of the polynomial a[0] + a[1]·x + ... + a[m]·x^m (m >= 1) from the starting point X,
// changed in place. False after 80 iterations without convergence, with the bare message
// "trop d'itérations dans polyrac" in ErrorText; X is then the last iterate.
bool LaguerreRoot(std::span<const TComplexData> a, TComplexData &x);
// The m roots of a[0..m] into Roots (m entries): one by one on the deflated polynomial, then,
// with Polish, refined on A itself; sorted by increasing real part (equal real parts keep
// their order).
void PolyRoots(std::span<const TComplexData> a, std::span<TComplexData> roots, bool polish);

void OpPolyVal(TOperatorCall &call);
void OpPolyRac(TOperatorCall &call);

} // namespace jorvane
