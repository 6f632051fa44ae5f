#pragma once
// The one place where reals become integers: rounding halves to even, and truncation
// that never invokes undefined behaviour on NaN or out-of-range values.
#include <cstdint>

namespace jorvane {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4), as a double. NaN and infinities pass through.
double RoundHalfEven(double x);

// Integer part towards zero as a 64-bit integer. NaN and values outside the 64-bit range give
// INT64_MIN (-9223372036854775808), the value the integer conversions of the language fix for them.
int64_t TruncToInt64(double x);

// RoundHalfEven then the same range rule as TruncToInt64.
int64_t RoundToInt64(double x);

// RoundHalfEven as a pixel coordinate: values beyond the 32-bit range are held at its ends,
// NaN gives INT32_MIN.
int32_t RoundToInt32(double x);

} // namespace jorvane
