#include "evaluationfixture.h"

#include "operators/operatorcall.h"

namespace jorvane {
namespace {

// The evaluator works out + - * / ^ of two numbers without calling their handlers; the values,
// messages and replaced handlers must be what the handlers give.
class InlineArithmeticTest : public EvaluationTest {};

TEST_F(InlineArithmeticTest, ValuesInBothModes)
{
    // Complex mode: (1+2i)(3-i) = 5+5i; (1+2i)/(3-i) = (1+7i)/10; i^2 = -1.
    TComplexData z = value("(1+2i)*(3-i)");
    EXPECT_EQ(z.Real, 5.0);
    EXPECT_EQ(z.Imaginary, 5.0);
    z = value("(1+2i)/(3-i)");
    EXPECT_NEAR(z.Real, 0.1, 2e-16);
    EXPECT_NEAR(z.Imaginary, 0.7, 2e-16);
    z = value("(1+2i)-(3-i)+x", {0.5, 0.0});
    EXPECT_EQ(z.Real, -1.5);
    EXPECT_EQ(z.Imaginary, 3.0);
    z = value("(2+i)^2");
    EXPECT_NEAR(z.Real, 3.0, 1e-14);
    EXPECT_NEAR(z.Imaginary, 4.0, 1e-14);

    // Real mode keeps the real parts only.
    evalState().BNumberModeReal = true;
    z = value("x*3-1/4", {2.0, 0.0});
    EXPECT_EQ(z.Real, 5.75);
    EXPECT_EQ(z.Imaginary, 0.0);
    z = value("x^3", {-2.0, 0.0});
    EXPECT_EQ(z.Real, -8.0);
}

TEST_F(InlineArithmeticTest, RefusalsGiveTheHandlersMessages)
{
    for (bool realMode : {false, true}) {
        evalState().BNumberModeReal = realMode;
        const TComplexData z = value("1/(x-1)+5", {1.0, 0.0});
        EXPECT_EQ(z.Real, 0.0) << realMode;
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("/: |±infini")) << realMode;
    }
    // A negative base to a fractional power in real mode: deferred, the evaluation goes on.
    evalState().BNumberModeReal = true;
    const TComplexData z = value("x^0.5+1", {-4.0, 0.0});
    EXPECT_EQ(z.Real, 1.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("^: | arguments non valides"));
}

TEST_F(InlineArithmeticTest, AReplacedHandlerIsCalled)
{
    RegisterOperatorHandler(ohPlus, [](TOperatorCall &call) { call.Result = {42.0, 0.0}; });
    RegisterOperatorHandler(ohPower, [](TOperatorCall &call) { call.Result = {7.0, 0.0}; });
    EXPECT_EQ(value("1+2").Real, 42.0);
    EXPECT_EQ(value("2^2").Real, 7.0);
    EXPECT_EQ(value("2*3").Real, 6.0);
    ClearOperatorHandlers();
    value("1-2");
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("-: |opérateur non disponible"));
}

} // namespace
} // namespace jorvane
