#pragma once
// Rational interpolation and extrapolation of complex samples (Bulirsch-Stoer: the diagonal
// rational function through the samples, evaluated by the c-d tableau). Ok false tells the
// caller to fall back to the polynomial scheme (POLINT, XPOLINT). A pole is a zero denominator
// in the tableau or, at the last column, a correction beyond any rounding of the samples (the
// shift Tiny keeps that denominator from being exactly zero). Real samples at a real abscissa
// give a real value and correction.
#include <span>

#include "values/complexdata.h"

namespace jorvane {

// Complex abscissae. An exact hit gives that sample with Ok true; a pole of the tableau stops
// at once with Ok false (the value is then not to be used). Y is the value at X, DY the last
// correction added.
void PolIntVar(std::span<const TComplexData> XA, std::span<const TComplexData> YA,
               const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y);

// Real abscissae, evaluated at Re X. A hit (distance below 1e-200) gives that sample with Ok
// false; a pole (|dd|² below 1e-200, or the last correction above) stops with Ok false.
void XPolIntVar(std::span<const double> XA, std::span<const TComplexData> YA,
                const TComplexData &X, int n, bool &Ok, TComplexData &DY, TComplexData &Y);

} // namespace jorvane
