/*
 * Checks that complex values compare equal only when both parts agree closely.
 */
#include <gtest/gtest.h>

#include "values/complexcompare.h"

using namespace jorvane;

TEST(ComplexCompare, BothPartsWithinTheRelativeTolerance)
{
    EXPECT_TRUE(SameComplexValue({1, 2}, {1.000001, 2}));
    EXPECT_FALSE(SameComplexValue({1, 2}, {1, 2.001}));
    EXPECT_FALSE(SameComplexValue({1, 2}, {1.001, 2}));
    // Against zero a purely relative tolerance would reject 1e-6.
    EXPECT_TRUE(SameComplexValue({0, 1e-6}, ComplexZero));
    EXPECT_FALSE(SameComplexValue(ComplexI, ComplexOne));
}
