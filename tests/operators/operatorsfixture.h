#pragma once
// Shared set-up of the operator tests: fresh error texts and logarithm state, the handlers
// registered, and small helpers to call a handler through the frame in either number mode.
#include "operators/arithmetic.h"
#include "operators/operatorcall.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include "../values/tablebuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace jorvane::testing {

class OperatorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        evalState().reset();
        lnState().reset();
        ClearOperatorHandlers();
        RegisterArithmeticHandlers();
        registerMore();
    }
    void TearDown() override
    {
        evalState().reset();
        lnState().reset();
        ClearOperatorHandlers();
    }
    virtual void registerMore() {}

    static void setRealMode(bool real) { evalState().BNumberModeReal = real; }
    static void clearTexts() { evalState().clearErrors(); }

    static TComplexData Call(TOperatorHandlerId id, TComplexData a)
    {
        return CallValueHandler(id, a);
    }
    static TComplexData Call(TOperatorHandlerId id, TComplexData a, TComplexData b)
    {
        return CallValueHandler(id, a, b);
    }
    static const QString &errorText() { return evalState().ErrorText; }
    static const QString &mathText() { return evalState().MathErrorText; }
    static const QString &deferredText() { return evalState().DeferredErrorText; }
    static bool noText()
    {
        return errorText().isEmpty() && mathText().isEmpty() && deferredText().isEmpty();
    }
};

inline constexpr double Pi = std::numbers::pi;
inline const double Nan = std::nan("");

} // namespace jorvane::testing
