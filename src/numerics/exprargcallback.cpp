/*
 * Saves the three error texts for the life of a scope; each is restored separately, so one that
 * was empty on entry keeps the routine's text.
 */
#include "numerics/exprargcallback.h"

namespace jorvane {

ErrorTextGuard::ErrorTextGuard()
{
    EvalState &s = evalState();
    error_ = s.ErrorText;
    math_ = s.MathErrorText;
    deferred_ = s.DeferredErrorText;
    s.clearErrors();
}

ErrorTextGuard::~ErrorTextGuard()
{
    EvalState &s = evalState();
    if (!error_.isEmpty())
        s.ErrorText = error_;
    if (!math_.isEmpty())
        s.MathErrorText = math_;
    if (!deferred_.isEmpty())
        s.DeferredErrorText = deferred_;
}

} // namespace jorvane
