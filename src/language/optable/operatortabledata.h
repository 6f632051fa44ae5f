#pragma once
// The built-in data the operator table is built from (operatortabledata.cpp).
#include "operators/operatorhandler.h"

namespace jorvane {

inline constexpr int BuiltInOperatorRows = 241;
inline constexpr int BuiltInConstantRows = 23;

// The master column texts of the built-in rows: each begins and ends with "|".
struct TOperatorColumnTexts {
    const char *Names;
    const char *Codes;
    const char *Priorities;
    const char *Kinds;
    const char *MinArgs;
    const char *MaxArgs;
    const char *ExprArgs;
    const char *TabArgs;
    const char *Reserved;
    const char *Results;
};

extern const TOperatorColumnTexts BuiltInColumnTexts;
extern const TOperatorHandlerId BuiltInHandlers[BuiltInOperatorRows];
extern const double BuiltInConstantValues[BuiltInConstantRows];

} // namespace jorvane
