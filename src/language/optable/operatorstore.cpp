/*
 * Keeps the user rows of the operator table matched to the store of definitions, working on the
 * shared objects that operatorTable() and definitionStore() hand out. Adding and replacing turn
 * column values given as text into a TOperatorRowText and pass it to the table's row functions;
 * removing and renaming first find the row by name. Definition i is called through slot i + 1, so
 * once the store has been compacted the rows are linked again by name, and compiled functions are
 * bound again from the names their old slots held. The windows are told of changes through one
 * host pointer that is never null.
 */
#include "language/optable/operatorstore.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/optable/helptables.h"
#include "language/optable/operatorerase.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorrename.h"
#include "operators/operatorcall.h"
#include "values/evalstate.h"

#include <QHash>

#include <algorithm>

namespace jorvane {

namespace {

DefaultStoredOperatorWindows defaultWindows;
IStoredOperatorWindows *currentWindows = &defaultWindows;

// A column value as the callers of ReplaceOperateur give it: its leading "|" left out.
QString withoutBar(const QString &value)
{
    // Only one bar goes: "|+1" becomes "+1" and "|-1" becomes "-1", while a value without a bar
    // passes through as it is.
    return value.startsWith(QLatin1Char('|')) ? value.mid(1) : value;
}

// A decimal integer with an optional sign; false when the text is none.
bool numberOf(const QString &text, int &value)
{
    // Blanks go before the sign is looked for, so " +3 " reads as 3.
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    bool ok = false;
    // A failed conversion writes 0 here as well, so callers must look at the result and not at the
    // value they put in beforehand.
    value = t.toInt(&ok, 10);
    return ok;
}

int numberOr0(const QString &text)
{
    int value = 0;
    return numberOf(text, value) ? value : 0;
}

TOperatorRowText rowText(const QString &name, const QString &priority, const QString &resultClass,
                         const QString &count4, const QString &count3, const QString &count2,
                         const QString &minCount, const QString &maxCount,
                         const QString &operandKind)
{
    // Code is not filled in here: AddOperateur and ReplaceOperateur treat it differently and each
    // sets it afterwards.
    TOperatorRowText row;
    row.Name = name;
    row.Priority = numberOr0(priority);
    // Only the first letter counts, so "tab" is stored as "t". An empty class becomes "0", which
    // the table reads as or_None.
    row.Result = resultClass.isEmpty() ? QStringLiteral("0") : resultClass.left(1);
    // The numbered parameters map downwards: count4 is the reserved column, count3 the table
    // arguments and count2 the expression arguments. Swapping two of them would still compile,
    // since all are strings.
    row.Reserved = numberOr0(count4);
    row.TabArgs = numberOr0(count3);
    row.ExprArgs = numberOr0(count2);
    row.MinArgs = numberOr0(minCount);
    row.MaxArgs = numberOr0(maxCount);
    row.Kind = numberOr0(operandKind);
    return row;
}

QString headName(const QString &head) { return StrBeforeChar(head, QLatin1Char('(')); }

} // namespace

// Looks in the hash first, but only when it was made for the present number of built-in rows and
// covers every row; otherwise it scans the user rows upwards. Both ways give the lowest row of
// that name, so duplicates further down stay hidden until the first one is removed.
int FirstUserRow(const QString &name)
{
    const TOperatorTable &t = operatorTable();
    // The index of first user rows, when it covers the table as it is.
    if (t.UserRowsFrom == t.BuiltInRowCount && t.UserRowsIndexed == t.rowCount()) {
        const auto found = t.FirstUserRowByName.constFind(name);
        return found == t.FirstUserRowByName.constEnd() ? -1 : found.value();
    }
    for (int row = t.BuiltInRowCount; row < t.rowCount(); ++row)
        if (t.OpStringNames[std::size_t(row)] == name)
            return row;
    return -1;
}

OperatorFileLoadingScope::OperatorFileLoadingScope() : previous_(busyState().OperatorFileLoading)
{
    // The earlier state is kept in previous_, so when scopes are nested the inner one ends without
    // clearing the mark of the outer one.
    busyState().OperatorFileLoading = true;
}

OperatorFileLoadingScope::~OperatorFileLoadingScope()
{
    busyState().OperatorFileLoading = previous_;
}

IStoredOperatorWindows &storedOperatorWindows() { return *currentWindows; }

void setStoredOperatorWindows(IStoredOperatorWindows *windows)
{
    currentWindows = windows ? windows : &defaultWindows;
}

// Appends without looking for an existing row of the same name; with a duplicate, FirstUserRow
// goes on finding the earlier row. A code that is not a number is stored as 0.
void AddOperateur(const QString &name, const QString &priority, int slot, const QString &code,
                  const QString &resultClass, const QString &count4, const QString &count3,
                  const QString &count2, const QString &minCount, const QString &maxCount,
                  const QString &operandKind)
{
    TOperatorRowText row = rowText(name, priority, resultClass, count4, count3, count2, minCount,
                                   maxCount, operandKind);
    row.Code = numberOr0(code);
    AppendOperatorRow(row, TOpFunction::user(slot));
}

bool ReplaceOperateur(const QString &name, const QString &priority, int slot, const QString &code,
                      const QString &resultClass, const QString &count4, const QString &count3,
                      const QString &count2, const QString &minCount, const QString &maxCount,
                      const QString &operandKind)
{
    const int row = FirstUserRow(name);
    if (row < 0)
        return false;
    TOperatorRowText text =
        rowText(name, withoutBar(priority), withoutBar(resultClass), withoutBar(count4),
                withoutBar(count3), withoutBar(count2), withoutBar(minCount),
                withoutBar(maxCount), withoutBar(operandKind));
    int newCode = -1;
    // "|7" gives 7 and sets the code; "|-1" or an unreadable text leaves setsCode false. The
    // conversion result is tested first because a failed one leaves 0 in newCode, which would pass
    // for a code.
    const bool setsCode = numberOf(withoutBar(code), newCode) && newCode >= 0;
    text.Code = setsCode ? newCode : -1;
    ReplaceOperatorRow(row, text, !setsCode, TOpFunction::user(slot));
    // Told only after the row holds its new values, so a host that looks at the table from this
    // call sees the replacement.
    storedOperatorWindows().OperatorChanged(name);
    return true;
}

bool RemoveOperateur(const QString &name)
{
    const int row = FirstUserRow(name);
    if (row < 0)
        return false;
    // The list is optional. Its item goes by name while the row still exists, before the row
    // numbers shift.
    if (IOperatorListHooks *list = operatorListHooks())
        list->RemoveItems({name});
    RemoveOperatorRows({row});
    // The rows after the removed one have moved down by one, and the orders by length hold row
    // numbers, so they must be made again.
    BuildOperatorNamesByLength();
    return true;
}

// Reads the row's parsed columns back into a TOperatorRowText and replaces the row by itself under
// the new name, so everything except the name survives. Whether newName is already borne by
// another row is not checked here.
bool RenameOperateur(const QString &oldName, const QString &newName)
{
    const int row = FirstUserRow(oldName);
    if (row < 0)
        return false;
    TOperatorTable &t = operatorTable();
    TOperatorRowText text;
    text.Name = newName;
    // ReplaceOperatorRow takes -1 as "keep the code the row has".
    text.Code = -1;
    text.Priority = t.OpPriority[std::size_t(row)];
    text.Kind = t.OpKind[std::size_t(row)];
    text.MinArgs = t.OpMinArgs[std::size_t(row)];
    text.MaxArgs = t.OpMaxArgs[std::size_t(row)];
    text.ExprArgs = t.OpExprArgs[std::size_t(row)];
    text.TabArgs = t.OpTabArgs[std::size_t(row)];
    text.Reserved = t.OpReserved[std::size_t(row)];
    // The reverse of the letter reading done when the table is parsed; a result kind missing here
    // would come back as or_None after a rename.
    switch (t.OpResult[std::size_t(row)]) {
    case or_Cons: text.Result = QStringLiteral("c"); break;
    case or_Tab: text.Result = QStringLiteral("t"); break;
    case or_Op: text.Result = QStringLiteral("o"); break;
    case or_Graph: text.Result = QStringLiteral("g"); break;
    default: text.Result = QStringLiteral("0"); break;
    }
    // The overload without keepCode is needed: the other one puts the row's old name back into the
    // text.
    ReplaceOperatorRow(row, text, t.OpFunctions[std::size_t(row)]);
    BuildOperatorNamesByLength();
    return true;
}

void ReassocierOperateurs_TabCFComposite()
{
    const TDefinitionStore &store = definitionStore();
    TOperatorTable &t = operatorTable();
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    if (count <= 0)
        return;
    // One look-up per user row rather than one pass over the rows per definition.
    QHash<QString, int> slotOfName;
    slotOfName.reserve(count);
    // The third definition (i = 2) gives slot 3. When two heads share a name, insert replaces the
    // earlier entry, so the later definition wins. Rows whose name has no definition keep the slot
    // they had.
    for (int i = 0; i < count; ++i)
        slotOfName.insert(headName(store.DefinitionHeads[i]), i + 1);
    for (int row = t.BuiltInRowCount; row < t.rowCount(); ++row) {
        const auto found = slotOfName.constFind(t.OpStringNames[std::size_t(row)]);
        if (found != slotOfName.constEnd())
            t.OpFunctions[std::size_t(row)] = TOpFunction::user(found.value());
    }
}

namespace {

// Collects the new pointer of every stored-operator call of Function (and its nested
// functions) or finds one whose operator is gone.
bool rebindPlan(const CFcomposite &function, const std::vector<QString> &slotNames,
                const QHash<QString, int> &slotOfName, int depth,
                std::vector<std::pair<TTokenPointer *, int>> &plan)
{
    // Functions nested deeper than the limit are left as they are and do not count as a failure;
    // this also bounds the recursion.
    if (depth > MaxNestedFunctions)
        return true;
    // The plan needs writable pointers to the tokens, while nested functions are handed out as
    // const. Nothing is written during the collection itself.
    auto &g = const_cast<CFcomposite &>(function);
    const int n = std::min(g.TokenCount, int(g.TokenPointers.size()));
    for (int i = 0; i < n; ++i) {
        TTokenPointer &p = g.TokenPointers[std::size_t(i)];
        if (p.Kind == TTokenPointer::tpNested) {
            if (const CFcomposite *nested = g.NestedFunction(p.Index))
                if (!rebindPlan(*nested, slotNames, slotOfName, depth + 1, plan))
                    return false;
            continue;
        }
        if (p.Kind != TTokenPointer::tpUserSlot)
            continue;
        // An index outside slotNames gives an empty name, which the test below treats like a free
        // slot: the whole binding fails.
        const QString name = p.Index >= 0 && std::size_t(p.Index) < slotNames.size()
                                 ? slotNames[std::size_t(p.Index)]
                                 : QString();
        const auto found = slotOfName.constFind(name);
        if (name.isEmpty() || found == slotOfName.constEnd())
            return false;
        // The plan holds addresses of elements of TokenPointers, so that container must not be
        // resized before the plan is carried out.
        plan.emplace_back(&p, found.value());
    }
    return true;
}

} // namespace

bool RebindStoredOperators(CFcomposite &function, const std::vector<QString> &slotNames)
{
    const TDefinitionStore &store = definitionStore();
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    QHash<QString, int> slotOfName;
    for (int i = 0; i < count; ++i)
        slotOfName.insert(headName(store.DefinitionHeads[i]), i + 1);
    std::vector<std::pair<TTokenPointer *, int>> plan;
    if (!rebindPlan(function, slotNames, slotOfName, 0, plan))
        return false;
    // Written only once every call has been resolved. If slot 1 was erased and "f" moved from slot
    // 2 to slot 1, a call with index 2 becomes 1. A pointer collected twice gets the same slot
    // twice, because names were looked up from the old indexes.
    for (auto &[pointer, slot] : plan)
        pointer->Index = slot;
    return true;
}

bool AnyStoredOperator() { return definitionStore().DefinitionCount > 0; }

bool ViderToutesLesFonctions(bool resettingWorkspace)
{
    // The question is skipped during a reset. Otherwise it comes before the count is read, so it
    // is asked even when nothing is stored, and any answer but yes stops here.
    if (!resettingWorkspace
        && dialogs().MessageDlgDSA(
               EraseAllOperatorsDialogId,
               QStringLiteral(
                   "Etes-vous sûr de vouloir effacer tous les opérateurs actuellement mémorisés ?"),
               QStringLiteral("Effacement de tous les opérateurs mémorisés..."),
               TMsgDlgType::mtConfirmation, mbYes | mbNo)
               != mrYes)
        return false;
    const int count = std::min(definitionStore().DefinitionCount,
                               int(definitionStore().DefinitionHeads.size()));
    if (count <= 0)
        return true;
    // The same removal as erasing chosen operators, with every one chosen.
    RemoveStoredDefinitions(std::vector<bool>(std::size_t(count), true));
    return true;
}

void AuMoinsUneFonctionMemorisee() { storedOperatorWindows().EnableStoredOperatorCommands(true); }

void AOLButtonMemoriserClick(const std::function<void()> &calculatorMemorise)
{
    AuMoinsUneFonctionMemorisee();
    // Calling an empty std::function throws, so a window without a memorise command passes an
    // empty one and only the save commands are enabled.
    if (calculatorMemorise)
        calculatorMemorise();
}

bool EffacerOperateur(const QString &name)
{
    const QString before = evalState().ErrorText;
    // The command reports failure only through ErrorText, so an error left from before must be out
    // of the way or it would read as a refusal.
    evalState().ErrorText.clear();
    const QString args[] = {name};
    TOperatorCall call(ohEffacerOp);
    call.TextArgs = args;
    OpEffacerOp(call);
    const bool erased = evalState().ErrorText.isEmpty();
    // The result is taken before this line puts the caller's text back; the command's own message
    // is therefore not left in ErrorText.
    evalState().ErrorText = before;
    return erased;
}

} // namespace jorvane
