#pragma once
// How the Fourier routines read their integrand: a failed or throwing evaluation gives 0.
#include "numerics/fft.h"

namespace jorvane {

// Sampling of the sampled transforms: an ErrorText left by an earlier sample is kept and makes
// this sample 0 as well; MathErrorText or DeferredErrorText make only this sample 0.
TComplexData SampleKeepingErrorText(const FourierIntegrand &f, double t);

// Sampling of the Fourier integral: every error text is emptied first, so one failed point
// costs only its own value.
TComplexData SampleClearingTexts(const FourierIntegrand &f, double t);

} // namespace jorvane
