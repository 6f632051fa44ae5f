#include "language/engine/languagesetup.h"

#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/entry/graphcommands.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatortable.h"
#include "operators/builtinhandlers.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// A predefined constant is a function of one constant token.
CFcompositePtr makeConstantFunction(const TComplexData &value)
{
    CFcompositePtr f(new CFcomposite());
    f->InsertTokenFull(0, f->AddConstant(value), ot_Constante, operatorTable().OperandPriority, 0,
                       QString(), 0, 0, 0, false, 0, or_Cons, -1);
    return f;
}

// A domain argument of param or param3d: its brackets go, it is made ready for the evaluator
// and evaluated; a table value counts as 0. Each argument is computed on its own: the error
// of one (a bound 1/0) neither keeps the next from being computed nor stays behind.
TComplexData evaluateDomainArgument(CFcomposite &argument)
{
    RemoveParentheses(argument);
    if (!ExtractExpressionArguments(argument))
        return ComplexZero;
    EvalState &s = evalState();
    const EvalState before = s;
    s.clearErrors();
    TTableResult table;
    TComplexData value = ComplexZero;
    Evaluate(argument, ComplexZero, ComplexZero, ComplexZero, table, value);
    s = before;
    return table ? ComplexZero : value;
}

} // namespace

void SetUpLanguage()
{
    operatorTableHooks().MakeConstantFunction = &makeConstantFunction;
    cfcompositeHooks().EvaluateDomainArgument = &evaluateDomainArgument;
    InitOperatorTables();
    RegisterBuiltInHandlers();
    RegisterOperatorMemoryHandlers();
    RegisterGraphCommandHandlers();
}

} // namespace jorvane
