// Evaluation and display of the value of an entry.
#include "language/entryanalysis.h"

#include "language/cfcomposite.h"
#include "language/evaluator.h"
#include "values/evalstate.h"

namespace jorvane {

// Provisional: the calculator shows the value or the error, until the full display is in.
void EvaluateAndShow(EntryAnalysis &a)
{
    ICalculatorHost *host = calculatorHost();
    if (!host || a.Source != TEntrySource::Calculator || !a.Compiled)
        return;
    evalState().clearErrors();
    TComplexData value = ComplexZero;
    Evaluate(*a.Compiled, ComplexZero, ComplexZero, ComplexZero, a.TableResult, value);
    const EvalState &s = evalState();
    if (!s.ErrorText.isEmpty())
        ReportCalculatorError(*host, s.ErrorText);
    else if (!s.MathErrorText.isEmpty())
        ReportCalculatorError(*host, s.MathErrorText);
    else
        ReportCalculatorValue(*host, value);
}

} // namespace jorvane
