#pragma once
// Rational interpolation and extrapolation of complex samples: the diagonal rational function
// through the samples (numerator degree mu, denominator degree nu, mu + nu = n - 1, nu = mu or
// mu + 1). Ok false tells the caller to fall back to the polynomial scheme (POLINT, XPOLINT).
// Real samples at a real abscissa give a real value and correction.
#include <span>

#include "values/complexdata.h"

namespace jorvane {

// Complex abscissae: the interpolant found from its interpolation conditions, so that equal
// neighbouring samples and the like, where a continued-fraction tableau meets zero over zero,
// give its value too. An exact hit gives that sample with Ok true. Ok false where the
// interpolant has a pole at X, to within what the rounding of the samples, the abscissae and X
// to doubles can change, where it misses a sample (an unattainable point: it does not exist),
// and with equal abscissae; Y is then not to be used. DY is how much that rounding can change Y.
void PolIntVar(std::span<const TComplexData> XA, std::span<const TComplexData> YA,
               const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y);

// Real abscissae, evaluated at Re X by the Bulirsch-Stoer continued-fraction (c-d) tableau, with
// a shift Tiny added to its D entries. A hit (distance below 1e-200) gives that sample with Ok
// false; a pole (|dd|² below 1e-200 in a column, or a last correction beyond any rounding of the
// samples, which Tiny keeps from being exactly zero) stops with Ok false. DY is the last
// correction added.
void XPolIntVar(std::span<const double> XA, std::span<const TComplexData> YA,
                const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y);

} // namespace jorvane
