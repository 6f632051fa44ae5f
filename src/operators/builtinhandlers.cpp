/*
 * Chains the per-module registration functions into one call, so that the caller depends on none
 * of the operator modules' headers.
 */
#include "operators/builtinhandlers.h"

#include "operators/arithmetic.h"
#include "operators/calculusops.h"
#include "operators/elementary.h"
#include "operators/fourierops.h"
#include "operators/matrixops.h"
#include "operators/specialops.h"
#include "operators/tableops.h"

namespace jorvane {

void RegisterBuiltInHandlers()
{
    RegisterArithmeticHandlers();
    RegisterElementaryHandlers();
    RegisterSpecialHandlers();
    // Binds identities such as ohDeriv and ohSomme to their handlers in calculusops.cpp.
    RegisterCalculusHandlers();
    RegisterTableHandlers();
    RegisterMatrixHandlers();
    RegisterFourierHandlers();
}

} // namespace jorvane
