#pragma once
// The numerical routines compute with std::complex and hand TComplexData back.
#include "values/complexdata.h"

#include <complex>

namespace jorvane {

inline std::complex<double> toStd(const TComplexData &z) { return {z.Real, z.Imaginary}; }
inline TComplexData fromStd(const std::complex<double> &z) { return {z.real(), z.imag()}; }

} // namespace jorvane
