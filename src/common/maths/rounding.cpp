/*
 * Rounds a real, then limits it to the 32-bit range.
 */
#include "common/maths/rounding.h"

#include <cmath>
#include <limits>

namespace jorvane {

int32_t RoundToInt32(double x)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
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
