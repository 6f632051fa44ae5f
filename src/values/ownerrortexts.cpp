/*
 * Moves three evalState() error texts into members and back, so nested holders must end in reverse
 * order.
 */
#include "values/ownerrortexts.h"

#include "values/evalstate.h"

#include <utility>

namespace jorvane {

OwnErrorTexts::OwnErrorTexts()
{
    EvalState &s = evalState();
    // The exchange guarantees an empty text; a bare move would not.
    error_ = std::exchange(s.ErrorText, QString());
    math_ = std::exchange(s.MathErrorText, QString());
    deferred_ = std::exchange(s.DeferredErrorText, QString());
}

OwnErrorTexts::~OwnErrorTexts()
{
    EvalState &s = evalState();
    // Overwrites the inner computation's texts: read them before this object ends.
    s.ErrorText = std::move(error_);
    s.MathErrorText = std::move(math_);
    s.DeferredErrorText = std::move(deferred_);
}

} // namespace jorvane
