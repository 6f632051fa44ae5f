/*
 * Builds the single evaluation state on first use and shares it.
 */
#include "values/evalstate.h"

namespace jorvane {

EvalState &evalState()
{
    static EvalState state;
    return state;
}

} // namespace jorvane
