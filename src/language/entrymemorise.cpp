// The memorise offer and the history line of an entry.
#include "language/entryanalysis.h"

#include "common/dialogs.h"
#include "common/options.h"
#include "common/texthelpers.h"
#include "language/cfcomposite.h"
#include "language/entryeditor.h"
#include "language/evaluator.h"
#include "language/memorise.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

bool tableHasElement(const TDynVarArray *table)
{
    return table && table->Count() > 0;
}

// The candidate uses a variable: the calculator's x or a variable of the definition.
bool usesVariable(const CFcomposite &f)
{
    for (int i = 0; i < f.TokenCount; ++i) {
        const TObjetType k = f.TokenKinds[std::size_t(i)];
        if (k == ot_Variable || k == ot_FormalVariable ||
            f.TokenPointers[std::size_t(i)].Kind == TTokenPointer::tpCalculatorX)
            return true;
    }
    return false;
}

// Graph windows: the candidate is evaluated once to learn whether its value is a table.
bool evaluatesToTable(CFcomposite &f, bool in3D)
{
    TTableResult table;
    TComplexData value = ComplexZero;
    const EvalState &now = evalState();
    const QString errorText = now.ErrorText, mathErrorText = now.MathErrorText,
                  deferredErrorText = now.DeferredErrorText;
    try {
        if (in3D)
            Evaluate2(f, ComplexZero, ComplexZero, ComplexZero, ComplexZero, table, value);
        else
            Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, value);
    } catch (...) {
        table.reset();
    }
    // The trial must not change the outcome the analysis reports.
    EvalState &s = evalState();
    s.ErrorText = errorText;
    s.MathErrorText = mathErrorText;
    s.DeferredErrorText = deferredErrorText;
    return tableHasElement(table.get());
}

void showOffer(int window, const QString &caption)
{
    if (window != 3)
        return; // the graph windows keep their offer until their own buttons exist
    if (ICalculatorHost *host = calculatorHost())
        host->SetMemoriseOffer(caption);
}

} // namespace

void MemoriseOffer(EntryAnalysis &a)
{
    const BusyState &busy = busyState();
    if (!a.Head.isEmpty() && !busy.OperatorFileLoading && !busy.DocumentSectionLoading)
        SetBusyCursor(crDefault, crHourGlass);
    noWaitWindow() = false;
    RemoveTemporaryRows(a);
    const TDefinitionStore &store = definitionStore();
    // 1. A plain line that repeats a stored definition, or a table assignment, is not offered.
    a.Memorisable = true;
    if (a.Head.isEmpty() && store.DefinitionCount > 0 &&
        store.DefinitionTexts.contains(a.ExpressionText))
        a.Memorisable = false;
    if (a.TableAssigned)
        a.Memorisable = false;
    // 2.
    a.HeadName = StrBeforeChar(a.Head, QLatin1Char('('));
    a.Redefinition = false;
    if (!a.HeadName.isEmpty())
        a.Redefinition = store.DefinitionHeads.firstIndexOfKey(a.HeadName) >= 0;
    // 3.
    if (!a.Memorisable || int(a.Source) >= int(TEntrySource::Examples) || a.TextAdded ||
        a.EntryHasCommand || !a.Compiled)
        return;
    // A definition whose trial evaluation went deeper than the evaluator follows would fail at
    // every point: nothing is offered or stored.
    if (evaluatorState().DepthLimitReached)
        return;
    // 4. The window keeps a copy of the definition.
    const int window = analysisWindow();
    TPendingDefinition &offer = pendingDefinition(window);
    if (!offer.PendingDefinition)
        offer.PendingDefinition.reset(new CFcomposite());
    offer.PendingDefinition->Assign(a.Compiled.get());
    offer.PendingDefinitionText = a.ExpressionText;
    offer.PendingDefinitionName = a.Head;
    CFcomposite &candidate = *offer.PendingDefinition;
    // 5., 6., 7.
    a.IsFunction = usesVariable(candidate);
    const TFCompositeNature nature = candidate.GetNature();
    a.IsTable = false;
    if (a.Source == TEntrySource::Calculator) {
        if (nature != fnDiscret && nature != fnParam2D && nature != fnParam3D)
            a.IsTable = tableHasElement(a.TableResult.get());
    } else if (a.Source == TEntrySource::Graph3D) {
        if (nature != fnParam3D)
            a.IsTable = evaluatesToTable(candidate, true);
    } else if (nature != fnDiscret && nature != fnParam2D) {
        a.IsTable = evaluatesToTable(candidate, false);
    }
    a.IsFunction = (a.IsFunction && !a.IsTable) || a.ArgumentsAllUsed;
    offer.PendingDefinitionIsFunction = a.IsFunction;
    // 8. The button shows what pressing it would do; a named definition may be stored at once.
    if (!evalState().ErrorText.isEmpty() && !a.IsFunction)
        return;
    const bool automatic = options().BAUTOMSAVE && !busy.OperatorFileLoading;
    if (a.Redefinition) {
        showOffer(window, MemoriseCaption(QStringLiteral("redéfinir ") + a.HeadName));
        if (!automatic)
            return;
        if (busy.DocumentLoading) {
            a.RedefineAnswer = mrYes;
        } else {
            // The dialog remembers the answer the user gave when it is silenced.
            a.RedefineAnswer = dialogs().MessageDlgDSA(
                0,
                QStringLiteral("Etes-vous sûr de vouloir redéfinir") + QLatin1Char(' ') +
                    a.HeadName + QLatin1Char(' ') + QLatin1Char('?'),
                QString(), TMsgDlgType::mtWarning, mbYes | mbCancel);
        }
        if (a.RedefineAnswer == mrYes)
            MemoriseCandidate(window);
    } else if (a.Head.isEmpty()) {
        showOffer(window, a.IsFunction ? QStringLiteral("mémoriser cette fonction ?")
                          : a.IsTable  ? QStringLiteral("mémoriser ce tableau ?")
                                       : QStringLiteral("mémoriser cette constante ?"));
    } else {
        showOffer(window, MemoriseCaption(QStringLiteral("mémoriser ") + a.HeadName));
        if (automatic)
            MemoriseCandidate(window);
    }
}

void WriteHistoryLine(EntryAnalysis &a)
{
    ICalculatorHost *host = calculatorHost();
    if (!host)
        return;
    if (a.Source == TEntrySource::Calculator) {
        AddCalculatorHistoryLine(*host);
    } else {
        // The graph windows write their own lines once they exist; the note is not kept for a
        // later calculator line.
        host->TakeHistoryNote();
    }
}

} // namespace jorvane
