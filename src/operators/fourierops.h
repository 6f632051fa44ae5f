#pragma once
// The Fourier operators. ffourierfft and ffourierinvfft sample an expression and return its
// sampled transform, tfourierfft and tfourierinvfft do the same from a table of samples; each
// gives n + 1 rows [frequency; value] (for the inverse ones [time; value]). ffourier and
// ffourierinv give the Fourier integral at one frequency (or time), from the cached transform
// of numerics/dftint.h. The bounds are used as given, never rounded.
#include "operators/operatorcall.h"

#include <span>

namespace jorvane {

// The value at `at` of the rational interpolant through the points (x[k], y[k]), or of the
// interpolating polynomial where the rational one cannot be used (an exact hit of a node, a
// pole): how the Fourier integral reads its spectrum between two bins.
TComplexData InterpolateSpectrum(std::span<const double> x, std::span<const TComplexData> y, double at);

void OpFFourierFFT(TOperatorCall &call);
void OpFFourierInvFFT(TOperatorCall &call);
void OpTFourierFFT(TOperatorCall &call);
void OpTFourierInvFFT(TOperatorCall &call);
void OpFFourier(TOperatorCall &call);
void OpFFourierInv(TOperatorCall &call);

// Registers the six handlers above under their operator identities.
void RegisterFourierHandlers();

} // namespace jorvane
