/*
 * Pins the exact text produced for doubles and integers, and what the parsers accept. General,
 * fixed, exponent and pattern formats are compared character by character, including carries,
 * halves and exponent padding. Parsing is tested on whole texts and on prefixes, and a last test
 * sends values through both directions. The default decimal separator is shared state, so the
 * fixture sets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/text/numberformat.h"

using namespace jorvane;

namespace {

struct Case {
    double x;
    const char *text;
};

// SetDecimalSeparator changes the default used by later calls, and one test leaves it at a comma.
// Setting the point again on both sides keeps tests independent of their order.
class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(u'.'); }
    void TearDown() override { SetDecimalSeparator(u'.'); }
};

} // namespace

TEST_F(NumberFormatTest, GeneralFormatFifteenDigits)
{
    const double inf = std::numeric_limits<double>::infinity();
    // In the remarks below, e is the exponent when the value is written 0.ddd x 10^e, so 0.0001 =
    // 0.1 x 10^-3 has e = -3 and 1e15 has e = 16. Fixed form holds from e = -3 up to e = the
    // precision, here 15; outside that the text turns scientific.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {123.5, "123.5"},
        {100000.0, "100000"},
        {0.0001, "0.0001"},            // e = -3: still fixed
        {0.00012, "0.00012"},
        {5e-5, "5E-5"},                // e = -4: scientific
        {1.5e-7, "1.5E-7"},
        {1e15, "1E15"},                // e = 16
        {999999999999999.0, "999999999999999"}, // e = 15: fixed
        {123456789012345.0, "123456789012345"},
        {123456789012345678.0, "1.23456789012346E17"},
        {-2.5e-10, "-2.5E-10"},
        {1e100, "1E100"},
        {1e-300, "1E-300"},
        {0.1, "0.1"},                  // binary 0.1000000000000000055...: 15 digits drop the noise
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {9999999999999999.0, "1E16"},  // rounds up to a new power of ten
        {99999999999999.99, "100000000000000"}, // the 15 nines carry into a new power
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatGeneral(c.x), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(NumberFormatTest, GeneralRoundsExactHalvesToEvenOnTheDigits)
{
    // 1234567890123455 and ...445 are exact doubles sitting on a half at the 15th digit.
    EXPECT_EQ(FormatGeneral(1234567890123445.0), "1.23456789012344E15");
    // The 15 digits kept would end in 5, which is odd, so the half goes up to 6; in the line above
    // they end in 4 and stay.
    EXPECT_EQ(FormatGeneral(1234567890123455.0), "1.23456789012346E15");
    EXPECT_EQ(FormatGeneral(-1234567890123445.0), "-1.23456789012344E15");
    EXPECT_EQ(FormatGeneral(1234567890123445.5), "1.23456789012345E15"); // above the half
    EXPECT_EQ(FormatGeneral(2.5, 1), "2");
    EXPECT_EQ(FormatGeneral(3.5, 1), "4");
    EXPECT_EQ(FormatGeneral(-2.5, 1), "-2");
    EXPECT_EQ(FormatGeneral(0.125, 2), "0.12");
    EXPECT_EQ(FormatGeneral(0.375, 2), "0.38");
    // The half after the odd 9 goes up and carries to 100. With e = 3 above the precision of 1,
    // the result is scientific.
    EXPECT_EQ(FormatGeneral(95.0, 1), "1E2");
}

TEST_F(NumberFormatTest, ExponentDigitsAndSeparator)
{
    // This variant pads the exponent to three digits, and writes no plus sign.
    EXPECT_EQ(FormatGeneral3(1e20), "1E020");
    EXPECT_EQ(FormatGeneral3(1.5e-7), "1.5E-007");
    EXPECT_EQ(FormatGeneral3(2.5e300), "2.5E300");
    EXPECT_EQ(FormatGeneral3(3.0), "3");
    // A separator passed as an argument applies although the default is still the point; further
    // down the default itself is changed.
    EXPECT_EQ(FormatGeneral(1.5, 15, 0, u','), "1,5");
    EXPECT_EQ(FormatGeneral(1.5e-7, 15, 0, u','), "1,5E-7");
    SetDecimalSeparator(u',');
    EXPECT_EQ(FormatGeneral(-0.25), "-0,25");
    EXPECT_EQ(FormatFixed(2.5, 1), "2,5");
}

TEST_F(NumberFormatTest, FixedAndExponentFormats)
{
    EXPECT_EQ(FormatFixed(3.14159, 2), "3.14");
    EXPECT_EQ(FormatFixed(2.675, 2), "2.67");   // the double is 2.67499999999999982236...
    EXPECT_EQ(FormatFixed(0.5, 0), "0");
    EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");  // no "-" on a value that rounds to zero
    EXPECT_EQ(FormatFixed(0.0, 3), "0.000");
    EXPECT_EQ(FormatFixed(1234.5, 0), "1234");
    EXPECT_EQ(FormatFixed(0.000123, 5), "0.00012");
    EXPECT_EQ(FormatFixed(999.996, 2), "1000.00");
    // Doubles are 16 apart at this size, so the literal is stored as 123456789012345680 and the
    // text shows the stored value.
    EXPECT_EQ(FormatFixed(123456789012345678.0, 1), "123456789012345680.0");
    EXPECT_EQ(FormatFixed(1e18, 2), "1E018");   // too many digits: general form
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");

    // The second argument counts all significant digits, not decimals: 4 digits of 12346 give
    // 1.235.
    EXPECT_EQ(FormatExponent(12346.0, 4), "1.235E+004");
    EXPECT_EQ(FormatExponent(-0.00012345, 3), "-1.23E-004");
    EXPECT_EQ(FormatExponent(0.0, 4), "0.000E+000");
    // Rounding to 4 digits carries 9.9996 to 10.00, so the exponent must go up by one and the
    // mantissa go back to 1.000.
    EXPECT_EQ(FormatExponent(9.9996, 4), "1.000E+001");
    EXPECT_EQ(FormatExponent(7.0, 1), "7E+000");
    EXPECT_EQ(FormatExponent(1e-300, 2, 0), "1.0E-300");
}

TEST_F(NumberFormatTest, PatternsFillToWidth)
{
    // The stars take the width, then the precision. The minus sign puts the fill on the right:
    // 1.5E-007 has 8 characters and gets 2 spaces.
    EXPECT_EQ(FormatPattern(1.5e-7, u"%-*.*g", 10, 15), "1.5E-007  ");
    EXPECT_EQ(FormatPattern(12.5, u"%-*.*g", 6, 15), "12.5  ");
    EXPECT_EQ(FormatPattern(123456.0, u"%-*.*g", 0, 4), "1.235E005");  // e = 6 > precision
    EXPECT_EQ(FormatPattern(1234.0, u"%-*.*g", 0, 4), "1234");         // e = 4 = precision
    EXPECT_EQ(FormatPattern(3.14159, u"%-*.*f", 8, 3), "3.142   ");
    EXPECT_EQ(FormatPattern(12346.0, u"%-*.*e", 12, 4), "1.235E+004  ");
    EXPECT_EQ(FormatPattern(2.0, u"%*.*f", 6, 1), "   2.0");
    EXPECT_EQ(FormatPattern(2.0, u"%-*.*f", 2, 3), "2.000");          // never cut
}

TEST_F(NumberFormatTest, Integers)
{
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(-42), "-42");
    // The lowest value has no positive counterpart in int64_t, so its digits cannot be had by
    // simply negating it.
    EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

TEST_F(NumberFormatTest, ParseWholeText)
{
    struct P {
        const char *text;
        bool ok;
        double value;
    };
    // Spaces around the number are accepted, spaces inside it are not. A value too small becomes 0
    // and succeeds, while one too large is refused. Texts such as inf, nan and 0x10, which strtod
    // would take, are refused too.
    const P cases[] = {
        {"1.5", true, 1.5},        {" -2.5e-3 ", true, -0.0025}, {"+5", true, 5.0},
        {"5.", true, 5.0},         {".5", true, 0.5},            {"1E5", true, 1e5},
        {"1e-400", true, 0.0},     {"0.1", true, 0.1},           {"1e400", false, 0},
        {"", false, 0},            {".", false, 0},              {"1e", false, 0},
        {"1,5", false, 0},         {"1.2.3", false, 0},          {"inf", false, 0},
        {"nan", false, 0},         {"--1", false, 0},            {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const P &c : cases) {
        double v = -99.0;
        EXPECT_EQ(ParseReal(QString::fromLatin1(c.text), v), c.ok) << c.text;
        // The output is compared for accepted texts alone; what a refusal leaves in v is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    double v = 0;
    // The same text is refused in the table above, where the separator is the point.
    EXPECT_TRUE(ParseReal(u"1,5", v, u','));
    EXPECT_EQ(v, 1.5);
}

TEST_F(NumberFormatTest, ParsePrefix)
{
    double v = 0;
    EXPECT_EQ(ParseRealPrefix(u"1.5 - 2i", v), 3);
    EXPECT_EQ(v, 1.5);
    // The result is the number of characters used, leading spaces included: two spaces and 7e2
    // make 5.
    EXPECT_EQ(ParseRealPrefix(u"  7e2x", v), 5);
    EXPECT_EQ(v, 700.0);
    EXPECT_EQ(ParseRealPrefix(u"1e+i", v), 1); // the mark needs digits
    EXPECT_EQ(v, 1.0);
    // Zero means that no number was read: here a space parts the sign from its digit, and below
    // the value overflows.
    EXPECT_EQ(ParseRealPrefix(u"- 3", v), 0);
    EXPECT_EQ(ParseRealPrefix(u"1e999", v), 0);
}

TEST_F(NumberFormatTest, RoundTripOfFifteenDigits)
{
    // Any value written with 15 digits reads back within half a unit of the 15th digit.
    const double values[] = {M_PI, -M_E, 6.02214076e23, 1.602176634e-19, 299792458.0, 1e-5};
    for (double x : values) {
        double back = 0;
        ASSERT_TRUE(ParseReal(FormatGeneral(x), back));
        // Half a unit of the 15th digit is 5e-15 of the leading power of ten. As x is at least
        // that power, 5e-15 times x is never too strict.
        EXPECT_NEAR(back, x, std::fabs(x) * 5e-15);
    }
}
