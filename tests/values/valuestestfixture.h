#pragma once
// Tests of the value layer start and end with the evaluation state and the decimal
// separator in their start values.
#include <gtest/gtest.h>

#include "common/text/numberformat.h"
#include "values/evalstate.h"

namespace jorvane {

class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        evalState().reset();
        SetDecimalSeparator(u'.');
    }
};

} // namespace jorvane
