/*
 * Compiles and evaluates short entries to check how operators group and in which order arguments
 * are taken.
 */
#include "evaluationfixture.h"

#include <cmath>

namespace jorvane {
namespace {

TEST_F(EvaluationTest, Smoke)
{
    auto f = compile("2^3^2");
    EXPECT_EQ(tokens(*f), QStringLiteral("2 ^ 3 ^ 2"));
    // Powers group from the left: (2^3)^2 = 64, not 2^9 = 512.
    EXPECT_EQ(value("2^3^2").Real, 64.0);
    EXPECT_EQ(value("8-3-2").Real, 3.0);
    EXPECT_NEAR(value("atan2(1;2)").Real, std::atan2(2.0, 1.0), 1e-15);
    printf("%.17g %.17g\n", value("2^3^2").Real, value("2^3").Real);
    EXPECT_EQ(value("3!!").Real, 720.0);
}

} // namespace
} // namespace jorvane
