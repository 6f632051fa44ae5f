/*
 * Checks rounding of halves to even and conversion to int64_t. Fixed values come first, then a
 * comparison with std::nearbyint over a reproducible set of doubles, then the conversions,
 * including inputs that int64_t cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/maths/rounding.h"

using namespace jorvane;

TEST(Rounding, HalvesGoToEven)
{
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero result is left to the signbit
    // check in the next test.
    const struct { double in, out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {2.4999999999999996, 2}, {2.6, 3}, {-0.4, -0.0}, {1e300, 1e300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Against the C library's rounding in its default mode (nearest, halves to even), around the
// halves, near 2^52 where doubles become whole, and on random magnitudes.
TEST(Rounding, AgreesWithTheLibraryEverywhere)
{
    // 0.49999999999999994 catches rounding done as floor(x + 0.5): that sum rounds up to 1.0, yet
    // the answer is 0.
    std::vector<double> xs = {0.49999999999999994, 4503599627370495.5, 4503599627370496.0,
                              2251799813685247.5, 9007199254740993.0, -0.0, 1e-320,
                              std::numeric_limits<double>::max()};
    uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double m = double(seed >> 11) / 9007199254740992.0; // [0, 1)
        // The low six bits give exponents from -8 to 55, so magnitudes run on both sides of 2^52.
        const double x = std::ldexp(m, int(seed % 64) - 8) * ((seed >> 7) & 1 ? -1 : 1);
        xs.push_back(x);
        // Below 2^52 this is an exact half, which random values would seldom hit.
        xs.push_back(std::floor(x) + 0.5);
    }
    for (double x : xs) {
        const double r = RoundHalfEven(x);
        EXPECT_EQ(r, std::nearbyint(x)) << x;
        EXPECT_EQ(std::signbit(r), std::signbit(x)) << x;
    }
}

TEST(Rounding, TruncationIsDefinedForEveryDouble)
{
    // The lowest int64_t marks a failed conversion. -2^63 converts to that same number, so the
    // result alone cannot tell the two apart.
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
