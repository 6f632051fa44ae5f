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

// x as n + t, n the whole number nearest x (halves away from zero) and |t| <= 1/2, with
// sign = (-1)^n. t = x - n is exact, whereas pi*x rounds away the digits of x - n on which the
// functions of period 1 or 2 rest beside a whole number, where they vanish or have their
// poles: sin(pi*x) = sign*sin(pi*t), cos(pi*x) = sign*cos(pi*t), tan(pi*x) = tan(pi*t).
// An infinite or NaN x gives a NaN t.
struct NearestWhole {
    double t;
    double sign;
};

inline NearestWhole nearestWhole(double x)
{
    const double n = std::round(x);
    return {x - n, std::fmod(n, 2.0) == 0.0 ? 1.0 : -1.0};
}

// sin(pi*t) and cos(pi*t) for |t| <= 1/2: exact zeros at t = 0 and t = 1/2 (cos(pi/2) is not 0
// in doubles), and from 1/4 on the other function of 1/2 - |t|, which is exact.
inline double sinPiNear(double t)
{
    const double a = std::fabs(t);
    return a <= 0.25 ? std::sin(kPi * t) : std::copysign(std::cos(kPi * (0.5 - a)), t);
}

inline double cosPiNear(double t)
{
    const double a = std::fabs(t);
    return a <= 0.25 ? std::cos(kPi * t) : std::sin(kPi * (0.5 - a));
}

} // namespace jorvane::special
