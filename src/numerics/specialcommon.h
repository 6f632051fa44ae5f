#pragma once
// Small helpers shared by the special-function routines: the bridge between the value payload
// and std::complex, and the way a routine leaves its message for the operator that called it.
#include <complex>

#include <QString>

#include "values/complexdata.h"
#include "values/evalstate.h"

namespace jorvane::special {

using Cx = std::complex<double>;

inline Cx toCx(const TComplexData &z) { return {z.Real, z.Imaginary}; }
inline TComplexData fromCx(const Cx &z) { return {z.real(), z.imag()}; }

// The routines report through the stopping error text, which the operator reads after the call.
inline void fail(const QString &text) { evalState().ErrorText = text; }
inline void failDeferred(const QString &text) { evalState().DeferredErrorText = text; }

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEuler = 0.5772156649015328606;

} // namespace jorvane::special
