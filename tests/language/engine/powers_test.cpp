#include "evaluationfixture.h"

#include <cmath>

namespace jorvane {
namespace {

class PowerTest : public EvaluationTest {
protected:
    TComplexData at(const char *entry, double x, bool realMode)
    {
        evalState().BNumberModeReal = realMode;
        return value(entry, {x, 0.0});
    }
};

// A real base to a small whole power is the double nearest to the exact power. The references
// are exact integers, IEEE products and correctly rounded quotients of the exact rational
// powers of the stored bases (worked out with exact rational arithmetic).
TEST_F(PowerTest, WholePowersOfRealBasesAreCorrectlyRounded)
{
    const struct {
        double x;
        const char *entry;
        double expected;
    } cases[] = {
        {-2.0, "x^3", -8.0},
        {2.0, "x^3", 8.0},
        {3.0, "x^2", 9.0},
        {5.0, "x^4", 625.0},
        {10.0, "x^2", 100.0},
        {10.0, "x^22", 1e22},
        {10.0, "x^23", 1e23},              // 10^23 itself is not a double: the nearest one
        {3.0, "x^33", 5559060566555523.0}, // below 2^53, exact
        {3.0, "x^34", 0x1.d9fe779881944p+53},
        {1.1, "x^2", 1.1 * 1.1},           // 1.2100000000000002, one IEEE product
        {1.1, "x^3", 0x1.54bc6a7ef9db4p+0},
        {0.1, "x^5", 0x1.4f8b588e368f2p-17},
        {-1.7, "x^7", -0x1.48455c380f3afp+5},
        {1.0000001, "x^64", 0x1.00006b5fe0969p+0},
        {0.7, "x^64", 0x1.0c3a693554095p-33},
        {2.5e-5, "x^9", 0x1.54484932d2e75p-138},
        {7.0, "x^1", 7.0},
    };
    for (bool realMode : {false, true})
        for (const auto &c : cases) {
            const TComplexData r = at(c.entry, c.x, realMode);
            EXPECT_EQ(r.Real, c.expected) << c.x << ' ' << c.entry << " real mode " << realMode;
            EXPECT_EQ(r.Imaginary, 0.0) << c.x << ' ' << c.entry;
            EXPECT_TRUE(evalState().ErrorText.isEmpty());
            EXPECT_TRUE(evalState().MathErrorText.isEmpty());
        }
}

TEST_F(PowerTest, PowersBeyondTheMultipliedRangeStillGiveTheirValues)
{
    // Overflow, underflow, large and fractional exponents go the general way.
    EXPECT_TRUE(std::isinf(at("x^2", 1e200, false).Real));
    EXPECT_EQ(at("x^2", 1e-200, false).Real, 0.0);
    EXPECT_NEAR(at("x^100", 1.01, false).Real, 2.7048138294215285, 1e-13);
    EXPECT_NEAR(at("x^2.5", 4.0, false).Real, 32.0, 1e-13);
    const TComplexData z = at("x^(-2)", 4.0, false);
    EXPECT_NEAR(z.Real, 0.0625, 1e-16);
    EXPECT_EQ(z.Imaginary, 0.0);
    EXPECT_EQ(at("x^0", 3.0, false).Real, 1.0);
    at("x^2", std::nan(""), false);
    EXPECT_EQ(evalState().MathErrorText, MachineErrorText());
}

TEST_F(PowerTest, SquareRootsOfRealBasesAreCorrectlyRounded)
{
    // sqrt and the power 1/2 of a real number in complex mode, against the IEEE square root.
    for (const char *entry : {"sqrt(x)", "x^0.5"})
        for (double x : {9.0, 2.0, 3.0, 1e10, 0.25, 5e-300}) {
            const TComplexData r = at(entry, x, false);
            EXPECT_EQ(r.Real, std::sqrt(x)) << entry << ' ' << x;
            EXPECT_EQ(r.Imaginary, 0.0);
            const TComplexData n = at(entry, -x, false);
            EXPECT_EQ(n.Real, 0.0) << entry << ' ' << -x;
            EXPECT_EQ(n.Imaginary, std::sqrt(x)) << entry << ' ' << -x;
        }
    EXPECT_EQ(at("sqrt(x)", 0.0, false).Real, 0.0);
    EXPECT_EQ(at("sqrt(x)", 16.0, true).Real, 4.0);
}

TEST_F(PowerTest, BranchTrackingStillCountsTheLogarithmOfAPower)
{
    // While a driver records the logarithms of an expression, a power is one of them: the
    // numbering of the tracked calls must not depend on how the value was found.
    auto f = compile("x^2+sqrt(x)");
    const auto probe = [&](CFcomposite &g) {
        LnTrackingDriver driver;
        return driver.Probe([&] {
            TTableResult table;
            TComplexData r;
            Evaluate(g, {3.0, 0.0}, ComplexZero, ComplexZero, table, r);
        });
    };
    EXPECT_TRUE(probe(*f));
    EXPECT_EQ(lnState().ILnCall.at(0), -1); // reset after the probe
    auto g = compile("x*x+abs(x)");
    EXPECT_FALSE(probe(*g));

    LnTrackingDriver driver;
    driver.Probe([&] {
        TTableResult table;
        TComplexData r;
        Evaluate(*f, {3.0, 0.0}, ComplexZero, ComplexZero, table, r);
        // Two logarithms recorded: calls 0 and 1.
        EXPECT_EQ(lnState().ILnCall.at(std::size_t(driver.level())), 1);
    });

    // The same through a plot's point evaluator, its program found before the recording began.
    TPointEvaluator point(f.get());
    TTableResult table;
    TComplexData r;
    point.Evaluate({3.0, 0.0}, ComplexZero, ComplexZero, table, r);
    LnTrackingDriver pointDriver;
    EXPECT_TRUE(pointDriver.Probe([&] {
        point.Evaluate({3.0, 0.0}, ComplexZero, ComplexZero, table, r);
        EXPECT_EQ(lnState().ILnCall.at(std::size_t(pointDriver.level())), 1);
    }));
    EXPECT_NEAR(r.Real, 9.0 + std::sqrt(3.0), 1e-14);
}

} // namespace
} // namespace jorvane
