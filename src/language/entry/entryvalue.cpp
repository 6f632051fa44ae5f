// Evaluation and display of the value of an entry: the calculator's expression box, the
// examples window and the calculator's x and y edits.
#include "language/entry/entryanalysis.h"

#include "language/compiled/cfcomposite.h"
#include "language/entry/entrycolouring.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"
#include "values/numbertext.h"
#include "values/tablelisting.h"

namespace jorvane {

namespace {

// The x or y edit shows the new value and the calculator takes it; an error leaves the value
// as it was.
void showInPanelEdit(ICalculatorHost &host, bool isX, bool failed, const QString &shown,
                     TComplexData value)
{
    const TEntryLook look = host.EntryLook();
    IRichEditor &edit = isX ? host.Edit1() : host.Edit2();
    if (failed) {
        WriteTextInRichEdit(edit, look, shown, look.COLTXT_ANAERR, look.COLBKG_ANA);
        return;
    }
    ShowValueInRichEdit(edit, look, value, look.COLTXT_ANAREVAL, look.COLTXT_ANAOPVAL,
                        look.COLTXT_ANAIMVAL, look.COLBKG_ANA);
    if (isX)
        host.SetPanelX(value);
    else
        host.SetPanelY(value);
}

// The examples window keeps no lists: its result box shows the outcome only.
void showInExamples(bool failed, const QString &shown, TComplexData value,
                    const TDynVarArray *table)
{
    IAnalysisWindows *w = analysisWindows();
    IEntryEditor *box = w ? w->ResultBox(acExamples) : nullptr;
    if (!box)
        return;
    if (failed || !table) {
        ShowInResultBox(box, failed, shown, value);
        return;
    }
    const EntryColours &c = entryColours();
    box->Clear();
    box->SetBackgroundColor(c.COLBKG_ANA);
    box->AppendText(TableToIndexedText(table), c.COLTXT_ANAREVAL);
    box->Refresh();
}

} // namespace

void EvaluateAndShow(EntryAnalysis &a)
{
    if (!a.Compiled)
        return;
    EvalState &s = evalState();
    s.clearErrors();
    lnState().reset();
    TComplexData value = ComplexZero;
    try {
        // A long line is evaluated once outside the cache, which would only keep copies of it;
        // a short one goes through the cache, where the same line entered again is found.
        constexpr int OnceFromTokens = 64;
        if (a.Compiled->TokenCount >= OnceFromTokens)
            EvaluateOnce(*a.Compiled, ComplexZero, ComplexZero, ComplexZero, a.TableResult, value);
        else
            Evaluate(*a.Compiled, ComplexZero, ComplexZero, ComplexZero, a.TableResult, value);
    } catch (...) {
        // Whatever an operator throws ends here: the user sees a message, never a crash.
        s.ErrorText = QStringLiteral("erreur machine");
        value = ComplexZero;
        a.TableResult.reset();
    }
    a.CommandValue = TVariant(value);
    if (s.ErrorText.isEmpty())
        s.ErrorText = !s.MathErrorText.isEmpty() ? s.MathErrorText : s.DeferredErrorText;
    const bool failed = !s.ErrorText.isEmpty();
    const QString shown = ErrorDisplayText(s.ErrorText);
    if (failed)
        a.TableResult.reset();

    switch (a.Source) {
    case TEntrySource::Calculator:
        if (ICalculatorHost *host = calculatorHost()) {
            if (failed)
                ReportCalculatorError(*host, s.ErrorText);
            else if (a.TableResult)
                ReportCalculatorTable(*host, TableToIndexedText(a.TableResult.get()));
            else
                ReportCalculatorValue(*host, value);
        }
        break;
    case TEntrySource::Examples:
        showInExamples(failed, shown, value, a.TableResult.get());
        break;
    case TEntrySource::EditX:
    case TEntrySource::EditY:
        if (ICalculatorHost *host = calculatorHost())
            showInPanelEdit(*host, a.Source == TEntrySource::EditX, failed, shown, value);
        break;
    default: break;
    }
}

} // namespace jorvane
