/*
 * Pins the results of small numeric helpers: decimal exponents, rounding to a power of ten or to a
 * count of digits, signs, relative comparison and byte-size text. The tests share no state, and
 * the looped tables print the failing input. EXPECT_EQ asks for the exact value, while
 * EXPECT_DOUBLE_EQ and EXPECT_FLOAT_EQ allow 4 units in the last place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/maths/numberutils.h"

using namespace jorvane;

TEST(NumberUtils, DecimalExponentIsThePowerOfTheLeadingDigit)
{
    // Zero, infinities and NaN have no leading digit and must give 0. The smallest subnormal,
    // 4.9e-324, must still give -324.
    const struct { double x; int e; } cases[] = {
        {5, 0}, {10, 1}, {0.5, -1}, {0.05, -2}, {0, 0}, {-123, 2}, {9.99, 0}, {1000, 3},
        {1.5e300, 300}, {2.5e-300, -300}, {1.7e308, 308}, {4.9e-324, -324},
        {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecimalExponent(c.x), c.e) << c.x;
}

TEST(NumberUtils, RoundToIsHalvesToEvenAtAPowerOfTen)
{
    // d is the power of ten of the last place kept: 1234.5678 gives 1234.57 with d = -2 and 1200
    // with d = 2.
    const struct { double x; int d; double r; } cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {25, 1, 20}, {35, 1, 40}, {1234.5678, -2, 1234.57},
        {1234.5678, 2, 1200}, {0, -5, 0},
        // out of the signed-byte range, or not representable once scaled: unrounded
        {1.23456, 200, 1.23456}, {1.23456, -129, 1.23456}, {1e300, -100, 1e300},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundTo(c.x, c.d), c.r) << c.x << " " << c.d;
}

TEST(NumberUtils, SignificantDigits)
{
    EXPECT_EQ(RoundToSignificant(0.1 + 0.2), 0.3);
    EXPECT_EQ(RoundToSignificant(0), 0);
    EXPECT_DOUBLE_EQ(RoundToSignificant(1.0 / 3), 0.33333333333333);
    EXPECT_DOUBLE_EQ(RoundToSignificant(-2.0 / 3), -0.66666666666667);
    EXPECT_DOUBLE_EQ(RoundToSignificant(123456789012345678.0), 1.2345678901235e17);
    EXPECT_EQ(RoundToSignificant(1e-200), 1e-200); // beyond the rounding range: left as is
    EXPECT_EQ(RoundToSignificant(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(RoundToSignificant(NAN)));
    EXPECT_DOUBLE_EQ(RoundToDigits(2, M_PI), 3.14);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, 2.5), 2);
    // The count is of digits after the leading one: -0.000123456 is -1.23456e-4, and three more
    // digits give -1.235e-4.
    EXPECT_DOUBLE_EQ(RoundToDigits(3, -0.000123456), -0.0001235);
    EXPECT_FLOAT_EQ(RoundSingleToSignificant(1.0f / 3), 0.33333333f);
    EXPECT_FLOAT_EQ(RoundSingleToSignificant(123456.789f), 123456.79f);
    EXPECT_FLOAT_EQ(RoundSingleToDigits(2, 2.71828f), 2.72f);
}

TEST(NumberUtils, SignsAndRelativeComparison)
{
    EXPECT_EQ(SignedMagnitude(-3, 2), 3);
    EXPECT_EQ(SignedMagnitude(3, -0.1), -3);
    EXPECT_EQ(SignedMagnitude(3, 0), 0);

    // The tolerance scales with the values: 0.5 apart at 100000 (5e-6) is the same, 2 apart (2e-5)
    // is not. Against zero, 0.00001 passes and 0.0001 fails.
    const struct { float a, b; bool same; } cases[] = {
        {0, 0.00001f, true}, {0, 0.0001f, false}, {100000, 100000.5f, true}, {100000, 100002, false},
        {0.000001f, 0, true}, {1, 0, false}, {0, 0, true}, {-1, -1.000005f, true}, {-1, 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SameValueRel(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(NumberUtils, ByteSizes)
{
    // Sizes are cut down, not rounded: 1048575 / 1024 is just under 1024 and reads 1023 ko.
    const struct { int32_t n; const char *text; } cases[] = {
        {0, "0 octets"}, {1023, "1023 octets"}, {1024, "1 ko"}, {1048575, "1023 ko"},
        {1048576, "1 Mo"}, {1073741823, "1023 Mo"}, {1073741824, "1 Go"}, {2147483647, "1 Go"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ByteSizeText(c.n), QString::fromUtf8(c.text)) << c.n;
    EXPECT_FALSE(ByteToBool(0));
    EXPECT_TRUE(ByteToBool(1));
    EXPECT_TRUE(ByteToBool(255));
}
