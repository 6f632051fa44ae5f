/*
 * Checks the functions of common/rounding.h on fixed values: halves go to the even neighbour, and
 * conversion to int64_t has a set result even for NaN, infinities and doubles out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/rounding.h"

using namespace jorvane;

TEST(Rounding, HalvesGoToEven)
{
    const struct { double in, out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {2.4999999999999996, 2}, {2.6, 3}, {-0.4, -0.0}, {1e300, 1e300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, TruncationIsDefinedForEveryDouble)
{
    // A plain cast of such inputs is undefined in C++, so a fixed result is required; 9.3e18 is
    // just above 2^63, about 9.22e18.
    const int64_t bad = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(TruncToInt64(7.9), 7);
    EXPECT_EQ(TruncToInt64(-7.9), -7);
    EXPECT_EQ(TruncToInt64(std::nan("")), bad);
    EXPECT_EQ(TruncToInt64(INFINITY), bad);
    EXPECT_EQ(TruncToInt64(-INFINITY), bad);
    EXPECT_EQ(TruncToInt64(9.3e18), bad);
    EXPECT_EQ(TruncToInt64(-9223372036854775808.0), bad);
    EXPECT_EQ(TruncToInt64(9007199254740992.0), 9007199254740992LL);
    EXPECT_EQ(RoundToInt64(2.5), 2);
    EXPECT_EQ(RoundToInt64(3.5), 4);
}
