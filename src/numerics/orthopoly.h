#pragma once
// Associated Legendre functions, Laguerre, Hermite and Chebyshev polynomials and spherical
// harmonics. Failures leave "… dans PLGNDR" (and the like) in evalState().ErrorText.
#include <cstdint>

#include "values/complexdata.h"

namespace jorvane {

// Highest degree the recurrences accept; far beyond it double precision gives nothing useful
// and the loops would run for ever.
inline constexpr int64_t MaxPolynomialDegree = 1000000;

double PLGNDR(int64_t l, int64_t m, double x);
TComplexData LaguerreScaled(int64_t n, int64_t m, const TComplexData &z);
TComplexData LaguerreL(int64_t n, const TComplexData &z);
TComplexData HermiteH(int64_t n, const TComplexData &z);
TComplexData ChebyshevT(int64_t n, const TComplexData &z);
TComplexData ZHARMSPHER(int64_t l, int64_t m, double theta, double phi);

} // namespace jorvane
