/*
 * Overwrites three shared precision parameters, then checks that reset() restores their defaults,
 * and that two left alone hold theirs.
 */
#include <gtest/gtest.h>

#include "numerics/precision.h"

using namespace jorvane;

TEST(PrecisionParams, ResetRestoresDesignValues)
{
    PrecisionParams &p = precisionParams();
    p.PREC_INTEG = 0.5;
    p.NCHEB_DERIV = 3;
    p.PREC_HYPERGEOM = 1.0;
    p.reset();
    EXPECT_EQ(p.PREC_INTEG, 1e-9);
    EXPECT_EQ(p.NCHEB_DERIV, 9);
    EXPECT_EQ(p.PREC_HYPERGEOM, 1e-6);
    EXPECT_EQ(p.PREC_BESSEL, 1e-10);
    EXPECT_EQ(p.PREC_SOMME, 0.0);
}
