/*
 * Builds the failure texts, stores them in the shared evaluation state, and runs handlers on plain
 * values; the overloads taking a call pass its name on to those taking a name.
 */
#include "operators/operatorcall.h"

namespace jorvane {

QString OperatorMessage(const char *name, const QString &message)
{
    return QString::fromUtf8(name) + QStringLiteral(": |") + message;
}

QString DetailedMessage(const QString &detail, const QString &general)
{
    return detail + QStringLiteral(", ") + general;
}

void OperatorError(const char *name, const QString &message)
{
    // A second report replaces the first; the other two texts are untouched.
    evalState().ErrorText = OperatorMessage(name, message);
}

void OperatorError(const TOperatorCall &call, const QString &message)
{
    OperatorError(call.Name(), message);
}

void MathError(const char *name, const QString &message)
{
    evalState().MathErrorText = OperatorMessage(name, message);
}

void MathError(const TOperatorCall &call, const QString &message)
{
    MathError(call.Name(), message);
}

void DeferredError(const char *name, const QString &message)
{
    evalState().DeferredErrorText = OperatorMessage(name, message);
}

void DeferredError(const TOperatorCall &call, const QString &message)
{
    DeferredError(call.Name(), message);
}

TComplexData CallValueHandler(TOperatorHandlerId id, std::span<const TComplexData> args)
{
    // The frame carries no tables or expressions, so only value handlers fit; failures are left in
    // evalState(), not returned.
    TOperatorCall call(id, args);
    InvokeOperatorHandler(id, call);
    return call.Result;
}

} // namespace jorvane
