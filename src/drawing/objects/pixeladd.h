#pragma once
// Pixel coordinates are held at the ends of the 32-bit range (RoundToInt32); a margin added to
// one of them must not wrap.
#include <cstdint>

namespace jorvane {

// a + b held at the ends of the 32-bit range.
inline int32_t AddPixels(int64_t a, int64_t b)
{
    const int64_t sum = a + b;
    return int32_t(sum < INT32_MIN ? INT32_MIN : (sum > INT32_MAX ? INT32_MAX : sum));
}

} // namespace jorvane
