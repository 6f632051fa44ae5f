// The memorise offer and the history line of an entry.
#include "language/entry/entryanalysis.h"

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/entry/memorise.h"
#include "values/evalstate.h"

#include <algorithm>
#include <memory>
#include <utility>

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

// Graph windows: the candidate is evaluated once to learn whether its value is a table, and
// whether it has a value there (FAILED set when the evaluation reports an error).
bool evaluatesToTable(CFcomposite &f, bool in3D, bool &failed)
{
    TTableResult table;
    TComplexData value = ComplexZero;
    EvalState &s = evalState();
    const QString errorText = s.ErrorText, mathErrorText = s.MathErrorText,
                  deferredErrorText = s.DeferredErrorText;
    try {
        if (in3D)
            Evaluate2(f, ComplexZero, ComplexZero, ComplexZero, ComplexZero, table, value);
        else
            Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, value);
        if (!s.ErrorText.isEmpty() || !s.MathErrorText.isEmpty() || !s.DeferredErrorText.isEmpty())
            failed = true;
    } catch (...) {
        table.reset();
        failed = true;
    }
    // The trial must not change the outcome the analysis reports.
    s.ErrorText = errorText;
    s.MathErrorText = mathErrorText;
    s.DeferredErrorText = deferredErrorText;
    return tableHasElement(table.get());
}

// Moves the token list of Source into Target (emptied first): the columns; the constant store
// whole when the constant tokens refer to all its cells in the order they were made (the lexer
// and the passes fill it in token order), else each constant token gets a cell of its own, as
// a copy of the function gives it; and each table node a token refers to when it comes next in
// Source's table store, a node met otherwise being copied. What is left behind stays in
// Source's stores until Source is freed, as it would after a copy (a formal argument's cell is
// shared, not copied). Source has no nested function and keeps no token.
void moveTokenList(CFcomposite &target, CFcomposite &source)
{
    target.ClearTokens();
    const auto n = std::size_t(std::max(source.TokenCount, 0));
    target.TokenPointers = std::move(source.TokenPointers);
    target.TokenKinds = std::move(source.TokenKinds);
    target.TokenLevels = std::move(source.TokenLevels);
    target.TokenMaxArgs = std::move(source.TokenMaxArgs);
    target.TokenTexts = std::move(source.TokenTexts);
    target.TokenMinArgs = std::move(source.TokenMinArgs);
    target.TokenExprArgs = std::move(source.TokenExprArgs);
    target.TokenTabArgs = std::move(source.TokenTabArgs);
    target.TokenFlags = std::move(source.TokenFlags);
    target.TokenReserved = std::move(source.TokenReserved);
    target.TokenResults = std::move(source.TokenResults);
    target.TokenFormalIndices = std::move(source.TokenFormalIndices);
    target.TokenCount = std::int32_t(n);
    // A node is looked for a few places ahead, so that one no token refers to (a folded
    // argument's) does not keep the following ones from moving. False: not found.
    constexpr std::size_t LookAhead = 8;
    const auto moveNode = [](TDynVarArray::ChildList &from, std::size_t &next, TDynVarArray &to,
                             const auto &isIt) {
        for (std::size_t k = next; k < from.size() && k < next + LookAhead; ++k)
            if (from[k] && isIt(*from[k])) {
                next = k + 1;
                to.Children().push_back(std::move(from[k]));
                return true;
            }
        return false;
    };
    TDynVarArray::ChildList &tables = source.TableStore.Children();
    std::size_t nextTable = 0;
    target.TableStore.Children().reserve(tables.size());
    const TTokenColumn<TObjetType> &kinds = target.TokenKinds;
    const auto isConstant = [&kinds](std::size_t i, const TTokenPointer &p) {
        return kinds[i] == ot_Constante && p.Kind == TTokenPointer::tpValue && p.ValuePtr;
    };
    // The constant tokens' cells, one after the other.
    std::size_t next = 0;
    int constants = 0;
    const auto nextCell = [&]() -> const TComplexData * {
        for (; next < n; ++next)
            if (const TTokenPointer &p = std::as_const(target.TokenPointers)[next];
                isConstant(next, p)) {
                ++next;
                ++constants;
                return p.ValuePtr;
            }
        return nullptr;
    };
    const bool storeTaken = source.ConstantStore.IsExactly(nextCell);
    if (storeTaken) {
        swap(target.ConstantStore, source.ConstantStore);
    } else {
        while (nextCell())
            ;
        target.ConstantStore.Reserve(constants);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const TTokenPointer p = std::as_const(target.TokenPointers)[i];
        if (isConstant(i, p)) {
            if (!storeTaken)
                target.TokenPointers[i] = target.AddConstant(*p.ValuePtr);
        } else if (kinds[i] == ot_Tableau && p.Kind == TTokenPointer::tpTable && p.TablePtr) {
            if (!moveNode(tables, nextTable, target.TableStore,
                          [&p](const TDynVarArray &c) { return &c == p.TablePtr; }))
                target.TokenPointers[i] = target.AddTable(*p.TablePtr);
        }
    }
    target.ConstantCount = target.ConstantStore.Count();
    target.TableCount = target.TableStore.Count();
    source.TokenCount = 0;
}

// Target->Assign(&Source) for a Source about to be freed: the same definition without copying
// its token list and its stores (a line of a megabyte has a million tokens).
void assignTaking(CFcomposite &target, CFcomposite &source)
{
    if (source.NestedCount > 0) {
        target.Assign(&source);
        return;
    }
    CFcomposite tokens;
    moveTokenList(tokens, source);
    target.Assign(&source); // the fields and the style, over an empty list
    moveTokenList(target, tokens);
    target.MaxConstants = target.ConstantStore.Count();
    target.Nature = target.ComputeNature();
}

void showOffer(int window, const QString &caption)
{
    ShowMemoriseOffer(window, caption);
}

} // namespace

void MemoriseOffer(EntryAnalysis &a)
{
    const BusyState &busy = busyState();
    if (!a.Head.isEmpty())
        a.Busy.release();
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
    // The analysis's own function is freed once the offer is made: a function no window owns
    // hands its tokens over instead of being copied (a line of a megabyte has a million).
    if (!a.Compiled->Owner)
        assignTaking(*offer.PendingDefinition, *a.Compiled);
    else
        offer.PendingDefinition->Assign(a.Compiled.get());
    offer.PendingDefinitionText = a.ExpressionText;
    offer.PendingDefinitionName = a.Head;
    CFcomposite &candidate = *offer.PendingDefinition;
    // 5., 6., 7.
    a.IsFunction = usesVariable(candidate);
    const TFCompositeNature nature = candidate.GetNature();
    a.IsTable = false;
    // The calculator evaluated the line (its error is in ErrorText); a graph window tries it.
    bool failed = !evalState().ErrorText.isEmpty();
    if (a.Source == TEntrySource::Calculator) {
        if (nature != fnDiscret && nature != fnParam2D && nature != fnParam3D)
            a.IsTable = tableHasElement(a.TableResult.get());
    } else if (a.Source == TEntrySource::Graph3D) {
        if (nature != fnParam3D)
            a.IsTable = evaluatesToTable(candidate, true, failed);
    } else if (nature != fnDiscret && nature != fnParam2D) {
        a.IsTable = evaluatesToTable(candidate, false, failed);
    }
    a.IsFunction = (a.IsFunction && !a.IsTable) || a.ArgumentsAllUsed;
    offer.PendingDefinitionIsFunction = a.IsFunction;
    // 8. The button shows what pressing it would do; a named definition may be stored at once.
    // A function may fail at the point it was tried and be sound elsewhere; a constant or a
    // table whose evaluation failed has no value to keep (it would be the 0 the evaluation
    // went on with): nothing is offered, and the window forgets it.
    if (failed && !a.IsFunction) {
        offer.clear();
        return;
    }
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
            MemoriseCandidate(window, TMemoriseFrom::Analysis);
    } else if (a.Head.isEmpty()) {
        showOffer(window, a.IsFunction ? QStringLiteral("mémoriser cette fonction ?")
                          : a.IsTable  ? QStringLiteral("mémoriser ce tableau ?")
                                       : QStringLiteral("mémoriser cette constante ?"));
    } else {
        showOffer(window, MemoriseCaption(QStringLiteral("mémoriser ") + a.HeadName));
        if (automatic)
            MemoriseCandidate(window, TMemoriseFrom::Analysis);
    }
}

void WriteHistoryLine(EntryAnalysis &a)
{
    ICalculatorHost *host = calculatorHost();
    // A stored operator read again from its file is no entry of the user's.
    if (!host || busyState().OperatorFileLoading)
        return;
    // While an entry box holds text the history commands of every window are enabled.
    if (AnyEntryHoldsText(*host))
        host->EnableHistoryCommands();
    if (a.Source == TEntrySource::Calculator)
        AddCalculatorHistoryLine(*host);
    else
        AddGraphHistoryLine(*host, a.WindowNumber);
}

} // namespace jorvane
