#pragma once
// The call frame every built-in operator handler works on, and what all handlers share: the
// empty result, the number mode, the three error texts and the message form "name: |message".
//
// One frame type serves the four handler shapes; a handler reads the parts its operator row
// declares:
//   value handler           Args                      -> Result
//   expression handler      ExprArgs (or ExprArgs2), then Args -> Result
//   table-to-value handler  TableArgs[0] (and Args)   -> Result
//   table handler           TableArgs (and Args)      -> ResultTable (a new table the caller owns)
//   command                 TextArgs                  -> Result
// The frame only points at arguments the caller holds (the evaluator's stack), so a scalar call
// allocates nothing. Handlers never keep, change or free their arguments, and read them before
// they write Result, so an argument may live in the slot that receives the result.
#include "numerics/exprargcallback.h"
#include "operators/operatorhandler.h"
#include "values/complexdata.h"
#include "values/dynvararray.h"
#include "values/evalstate.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

namespace jorvane {

// An expression of two variables (the parametric surfaces): evaluates it at (X, Y) into Result.
using TExprArg2Callback =
    std::function<void(const TComplexData &X, const TComplexData &Y, TComplexData &Result)>;

struct TOperatorCall {
    // Which operator is being carried out; its name is the one messages carry.
    TOperatorHandlerId Id = ohNone;

    std::span<const TComplexData> Args;            // value arguments, in order
    std::span<const TExprArgCallback> ExprArgs;    // leading expression arguments
    std::span<const TExprArg2Callback> ExprArgs2;  // expressions of two variables
    // What each expression argument is (its compiled expression), in the order of ExprArgs, so
    // that work kept per expression from one evaluation to the next (the Fourier integrals of a
    // plotted curve) is found again and never served to another expression. May be empty.
    std::span<const void *const> ExprIds;
    std::span<const TDynVarArray *const> TableArgs; // table arguments, in order
    std::span<const QString> TextArgs;             // command arguments, as typed

    // Set by the evaluator when the operator runs inside an expression argument of another one
    // (a sum in an integrand): a stop it meets is then the enclosing operator's to report.
    bool InsideExpressionArgument = false;
    // Set by a handler that ended on a stop and gives what it had computed as its value, with no
    // message (somme and produit outside any expression argument): the evaluation goes on with
    // it instead of ending on that stop.
    bool StopAnswered = false;

    TComplexData Result = ComplexZero;
    // The table a table handler makes; it returns one even when it fails. A caller that finds
    // none counts it as an empty table.
    std::unique_ptr<TDynVarArray> ResultTable;

    TOperatorCall() = default;
    explicit TOperatorCall(TOperatorHandlerId id, std::span<const TComplexData> args = {})
        : Id(id), Args(args)
    {
    }

    // The name messages carry ("sin", "/", "^").
    const char *Name() const { return OperatorHandlerName(Id); }
    // Value argument I, or ComplexZero when the caller passed fewer.
    const TComplexData &Arg(int i) const
    {
        return i >= 0 && size_t(i) < Args.size() ? Args[size_t(i)] : ComplexZero;
    }
    // What expression argument I is, or nullptr when the caller did not say.
    const void *ExprId(int i) const
    {
        return i >= 0 && size_t(i) < ExprIds.size() ? ExprIds[size_t(i)] : nullptr;
    }
    const TDynVarArray *TableArg(int i) const
    {
        return i >= 0 && size_t(i) < TableArgs.size() ? TableArgs[size_t(i)] : nullptr;
    }
};

// The common start of every value handler: Result := ComplexZero, then the number mode is read
// (true: real mode, work on the real parts only).
inline bool StartValueHandler(TOperatorCall &call)
{
    call.Result = ComplexZero;
    return evalState().BNumberModeReal;
}

// "name: |message". A message with a detail is built by DetailedMessage first.
QString OperatorMessage(const char *name, const QString &message);
// "detail, general" ("x<0, argument non valide").
QString DetailedMessage(const QString &detail, const QString &general);

// The three ways a handler reports a failure; each writes "name: |message".
// OperatorError: the operator cannot give a value; the evaluation stops after it.
void OperatorError(const TOperatorCall &call, const QString &message);
void OperatorError(const char *name, const QString &message);
// MathError: numeric trouble of the arithmetic itself; stops the evaluation as well.
void MathError(const TOperatorCall &call, const QString &message);
void MathError(const char *name, const QString &message);
// DeferredError: the point is invalid but the evaluation goes on with ComplexZero in place of
// this operator's result; the text is shown at the end when the other two are empty.
void DeferredError(const TOperatorCall &call, const QString &message);
void DeferredError(const char *name, const QString &message);

// True once a handler has reported an OperatorError (the lifting routines stop on it; the
// evaluator's own test, evalState().stopped(), also counts MathErrorText).
inline bool OperatorErrorSet() { return !evalState().ErrorText.isEmpty(); }

// Calls a registered handler on value arguments and returns its result (quick operations of
// the calculator, numerical routines, tests).
TComplexData CallValueHandler(TOperatorHandlerId id, std::span<const TComplexData> args);
inline TComplexData CallValueHandler(TOperatorHandlerId id, const TComplexData &x)
{
    return CallValueHandler(id, std::span<const TComplexData>(&x, 1));
}
inline TComplexData CallValueHandler(TOperatorHandlerId id, const TComplexData &x,
                                     const TComplexData &y)
{
    const TComplexData args[2] = {x, y};
    return CallValueHandler(id, args);
}

} // namespace jorvane
