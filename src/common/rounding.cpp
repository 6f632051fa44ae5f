/*
 * Rounds by comparing the distance from the floor with one half, then converts to integers behind
 * range checks. The integer versions round first, so the checks see the rounded value.
 */
#include "common/rounding.h"

#include <cmath>
#include <limits>

namespace jorvane {

double RoundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1.0;
    // The floor of -2.5 is -3, which is odd, so the result is -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int64_t TruncToInt64(double x)
{
    constexpr int64_t invalid = std::numeric_limits<int64_t>::min();
    // 2^63 is exactly representable; everything in [-2^63, 2^63) converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(x) || x >= limit || x < -limit)
        return invalid;
    return static_cast<int64_t>(x);
}

int64_t RoundToInt64(double x)
{
    return TruncToInt64(RoundHalfEven(x));
}

int32_t RoundToInt32(double x)
{
    // NaN fails both range comparisons below and would reach the cast.
    if (std::isnan(x))
        return std::numeric_limits<int32_t>::min();
    const double r = RoundHalfEven(x);
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

} // namespace jorvane
