/*
 * Fills the shared evaluation state with leftovers, then checks that one reset() clears them.
 */
#include <gtest/gtest.h>

#include "values/evalstate.h"

using namespace jorvane;

TEST(EvalState, ResetClearsTextsAndRestoresSettings)
{
    EvalState &s = evalState();
    // Each value differs from the one expected below, so a reset that skips a field fails.
    s.ErrorText = "sin: |x";
    s.DeferredErrorText = "asec: |x";
    s.BNumberModeReal = true;
    s.ComplexNumberString = "j";
    EXPECT_TRUE(s.stopped());
    s.reset();
    EXPECT_FALSE(s.stopped());
    EXPECT_TRUE(s.DeferredErrorText.isEmpty());
    EXPECT_FALSE(s.BNumberModeReal);
    EXPECT_EQ(s.ComplexNumberString, "i");
}
