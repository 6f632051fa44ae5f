#pragma once
// Small helpers shared by the special-function routines: the bridge between the value payload
// and std::complex, and the way a routine leaves its message for the operator that called it.
#include <cmath>
#include <complex>
#include <cstdint>

#include <QString>

#include "numerics/exprargcallback.h"
#include "values/complexdata.h"
#include "values/evalstate.h"

namespace jorvane::special {

// The numerics library's own bridge: the same functions, not a second copy, so that the
// routines that use this namespace see one toCx and one fromCx.
using jorvane::Cx;
using jorvane::fromCx;
using jorvane::toCx;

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

// Where the continued fractions (modified Lentz) start from and what they put in place of 0.
inline constexpr double kFpMin = 1e-30;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEuler = 0.5772156649015328606;

} // namespace jorvane::special
