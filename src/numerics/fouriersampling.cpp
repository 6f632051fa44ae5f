/*
 * Evaluates an integrand at one point and turns an exception or a reported error into 0; the two
 * entry points differ in which earlier texts count.
 */
#include "numerics/fouriersampling.h"

#include "values/evalstate.h"

namespace jorvane {

namespace {

TComplexData evaluate(const FourierIntegrand &f, double t)
{
    EvalState &state = evalState();
    TComplexData v = ComplexZero;
    try {
        v = f(t);
    } catch (...) {
        // The exception ends here as a text, which makes later SampleKeepingErrorText calls return
        // 0 too.
        state.ErrorText = MachineErrorText();
        return ComplexZero;
    }
    if (!state.ErrorText.isEmpty() || !state.MathErrorText.isEmpty() || !state.DeferredErrorText.isEmpty())
        return ComplexZero;
    return v;
}

} // namespace

TComplexData SampleKeepingErrorText(const FourierIntegrand &f, double t)
{
    if (!evalState().ErrorText.isEmpty())
        return ComplexZero;
    return evaluate(f, t);
}

TComplexData SampleClearingTexts(const FourierIntegrand &f, double t)
{
    evalState().clearErrors();
    return evaluate(f, t);
}

} // namespace jorvane
