#pragma once
// Small helpers shared by the special-function routines: the bridge between the value payload
// and std::complex, and the way a routine leaves its message for the operator that called it.
#include <cmath>
#include <complex>
#include <cstdint>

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

// n! in double precision; from 171 on it is infinity, as the product would overflow to.
inline double factorialDouble(int64_t n)
{
    if (n > 170)
        return HUGE_VAL;
    double f = 1.0;
    for (int64_t i = 2; i <= n; ++i)
        f *= static_cast<double>(i);
    return f;
}

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEuler = 0.5772156649015328606;

} // namespace jorvane::special
