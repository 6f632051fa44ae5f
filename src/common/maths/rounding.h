#pragma once
// The one place where reals become integers: rounding halves to even, and truncation
// that never invokes undefined behaviour on NaN or out-of-range values.
#include <cmath>
#include <cstdint>
#include <limits>

namespace jorvane {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), as a double. NaN and infinities pass through.
// Inline: plotting rounds every sample to a pixel.
inline double RoundHalfEven(double x)
{
    // From 2^52 up every double is whole. Below it, adding 2^52 to the magnitude leaves no
    // fraction bits, and the addition rounds to nearest, halves to even (the default mode,
    // which nothing in the program changes).
    constexpr double whole = 4503599627370496.0;
    const double a = std::fabs(x);
    if (!(a < whole))
        return x;
    return std::copysign((a + whole) - whole, x);
}

// Integer part towards zero as a 64-bit integer. NaN and values outside the 64-bit range give
// INT64_MIN (-9223372036854775808), the value the integer conversions of the language fix for them.
inline int64_t TruncToInt64(double x)
{
    // 2^63 is exactly representable; everything in [-2^63, 2^63) converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (!(x < limit && x >= -limit)) // NaN too
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

// RoundHalfEven then the same range rule as TruncToInt64.
inline int64_t RoundToInt64(double x)
{
    return TruncToInt64(RoundHalfEven(x));
}

// RoundHalfEven as a pixel coordinate: values beyond the 32-bit range are held at its ends,
// NaN gives INT32_MIN.
int32_t RoundToInt32(double x);

// A pixel coordinate computed in 64 bits (sums of coordinates, which may lie at the ends of the
// 32-bit range), held at the ends of the 32-bit range as RoundToInt32 does.
inline int32_t ClampToInt32(int64_t x)
{
    if (x < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (x > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(x);
}

} // namespace jorvane
