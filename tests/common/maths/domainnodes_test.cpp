// The nodes of a domain cut into equal steps: those the domain puts on 0 are 0, and every node
// of a domain of decimal bounds is the double nearest its decimal value.
#include "common/maths/domainnodes.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace jorvane;

namespace {

// The double nearest to the decimal digits·10^exponent, as a correctly rounded reading gives it.
double decimal(long long digits, int exponent)
{
    const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
    double v = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

// Node j of these domains lies on 0, though their steps are not exact in binary: it is 0 (in
// double arithmetic, min + j·((max − min)/n) puts six of them beside 0, min + j·(max − min)/n
// five, by up to 4.4E-16).
TEST(DomainNode, ANodeOnZeroIsZero)
{
    const struct {
        double min, max;
        int steps, zero;
    } cases[] = {
        {-1, 1.3, 23, 10},   {-0.3, 0.7, 10, 3},  {-0.7, 0.3, 10, 7},     {-0.9, 2.1, 10, 3},  {-4, 4, 40, 20},
        {-2.5, 1.5, 8, 5},   {-1.2, 0.6, 3, 2},   {-5, 2.5, 3, 2},        {-1.5, 3.5, 20, 6},  {-0.35, 0.35, 14, 7},
        {-3, 7, 100, 30},    {-0.45, 0.9, 27, 9}, {-1.1, 1.1, 22, 11},    {1.3, -1, 23, 13},   {-0.1, 0.2, 3, 1},
        {-0.6, 1, 8, 3},     {-0.2, 1, 12, 2},    {-3.3, 1.1, 4, 3},      {-2.1, 0.7, 4, 3},   {-M_PI, M_PI, 10, 5},
    };
    for (const auto &c : cases) {
        const double node = DomainNode(c.min, c.max, c.steps, c.zero);
        EXPECT_EQ(node, 0.0) << c.min << " .. " << c.max << " in " << c.steps;
        EXPECT_FALSE(std::signbit(node)) << c.min << " .. " << c.max << " in " << c.steps;
    }
}

// Node k of a domain of decimal bounds is (first + step·k)·10^-places: the double nearest it,
// for every k (1.6 of -4 .. 4 in 40 steps was 1.5999999999999996 in double arithmetic).
TEST(DomainNode, EveryNodeIsTheDoubleNearestItsDecimal)
{
    const struct {
        double min, max;
        int steps;
        long long first, step;
        int places;
    } cases[] = {
        {-4, 4, 40, -40, 2, 1},      {-1, 1.3, 23, -10, 1, 1},   {0.1, 0.7, 6, 1, 1, 1},
        {-2.5, 1.5, 8, -25, 5, 1},   {-0.45, 0.9, 27, -45, 5, 2}, {1e-3, 2e-3, 10, 10, 1, 4},
        {-1234.5, 1234.5, 50, -123450, 4938, 2},
    };
    for (const auto &c : cases)
        for (int k = 0; k <= c.steps; ++k)
            EXPECT_EQ(DomainNode(c.min, c.max, c.steps, k), decimal(c.first + c.step * k, -c.places))
                << c.min << " .. " << c.max << " node " << k;
}

// Nodes that no decimal ends: the double nearest the quotient, which an IEEE division of exact
// operands gives; the bounds themselves whatever they are; what the decimals cannot hold, the
// formula in double.
TEST(DomainNode, OtherNodesBoundsAndFallbacks)
{
    for (int k = 1; k < 7; ++k)
        EXPECT_EQ(DomainNode(0, 2, 7, k), 2.0 * k / 7.0) << k;
    EXPECT_EQ(DomainNode(0, 1, 3, 1), 1.0 / 3.0);
    EXPECT_EQ(DomainNode(-4, 4, 3, 1), -4.0 / 3.0);
    EXPECT_EQ(DomainNode(M_PI, 10, 7, 0), M_PI);
    EXPECT_EQ(DomainNode(M_PI, 10, 7, 7), 10.0);
    EXPECT_EQ(DomainNode(-1, 1.3, 23, 23), 1.3); // not 1.2999999999999998
    EXPECT_EQ(DomainNode(5, 5, 4, 2), 5.0);
    const double far = DomainNode(1e-300, 1e300, 4, 1);
    EXPECT_EQ(far, 1e-300 + 1 * (1e300 - 1e-300) / 4);
    EXPECT_EQ(DomainNode(0, 1, 2.5, 1), 1 * 1.0 / 2.5); // not a whole count of steps
    EXPECT_TRUE(std::isnan(DomainNode(std::nan(""), 1, 4, 1)));
}
