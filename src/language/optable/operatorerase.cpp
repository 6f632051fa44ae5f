/*
 * Removes stored operators and brings what refers to them, by slot or by name, back into step.
 * EraseStoredDefinitions decides which selected definitions may go and passes one flag per
 * definition to RemoveStoredDefinitions, which removes them without asking. Both work on the
 * shared definition store, where definition i has its compiled function in slot i + 1 of
 * FCompositeTable. Removal depends on its order: names and rows are gathered while the old arrays
 * still stand, then the store is compacted, calls are moved to the new slots, lists are rebuilt,
 * and the windows are told last.
 */
#include "language/optable/operatorerase.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/combolist.h"
#include "language/optable/helptables.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "language/optable/oplookup.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace jorvane {

namespace {

QString definitionName(const QString &head) { return StrBeforeChar(head, QLatin1Char('(')); }

// Takes the smaller of the counter and the list size, never below 0, so an index under the result
// lies within DefinitionHeads even when the two disagree.
int storedCount()
{
    const TDefinitionStore &store = definitionStore();
    return std::max(0, std::min(store.DefinitionCount, int(store.DefinitionHeads.size())));
}

// The compiled function of the stored operator named Name, or nullptr.
CFcomposite *storedFunctionOf(const QString &name)
{
    TDefinitionStore &store = definitionStore();
    const int i = store.DefinitionHeads.firstIndexOfKey(name);
    // The last test is on the slot, not the index: definition i sits in slot i + 1, so the highest
    // index with a slot is FCompositeTableSize - 1.
    if (i < 0 || i >= storedCount() || i + 1 > FCompositeTableSize)
        return nullptr;
    return store.FCompositeTable[std::size_t(i) + 1].get();
}

// Depth first through the lists of dependants; Seen holds every name met (and those to leave
// out), so that each is named once and a cycle ends.
void collectInto(const CFcomposite &function, QSet<QString> &seen, QStringList &result)
{
    // An explicit stack: a long chain of dependants must not exhaust the call stack.
    struct Frame {
        const CFcomposite *Function;
        // Position in UsedBy of the next dependant to visit when this frame is on top again.
        qsizetype Next;
    };
    std::vector<Frame> stack{{&function, 0}};
    while (!stack.empty()) {
        Frame &top = stack.back();
        const TStringArray &users = top.Function->UsedBy;
        const qsizetype n = std::min<qsizetype>(top.Function->UsedByCount, users.size());
        if (top.Next >= n) {
            stack.pop_back();
            continue;
        }
        // Next moves on before the push below, which may reallocate the stack and leave `top`
        // dangling.
        const QString name = users[top.Next++];
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        result << name;
        const CFcomposite *user = storedFunctionOf(name);
        // A dependant without a compiled function or without users of its own is still listed, but
        // needs no frame.
        if (user && user->DependanceCount() > 0)
            stack.push_back({user, 0});
    }
}

// If f is used by g and h, and g by h, the walk lists g, goes into g and lists h, then returns to
// f and skips h as already seen: the result is g, h. Names in `leftOut` are neither listed nor
// followed.
QStringList collectDependants(const QString &name, const QSet<QString> &leftOut)
{
    QStringList result;
    const CFcomposite *function = storedFunctionOf(name);
    if (!function || function->DependanceCount() <= 0)
        return result;
    QSet<QString> seen = leftOut;
    // The operator itself counts as seen, so a cycle leading back to it does not list it among its
    // own dependants.
    seen.insert(name);
    collectInto(*function, seen, result);
    return result;
}

// Strikes the names of Gone from the list of dependants of every stored operator, in one pass.
void strikeDependants(const QSet<QString> &gone)
{
    if (gone.isEmpty())
        return;
    TDefinitionStore &store = definitionStore();
    const int count = storedCount();
    for (int i = 0; i < count && i + 1 <= FCompositeTableSize; ++i) {
        CFcomposite *d = store.FCompositeTable[std::size_t(i) + 1].get();
        if (!d || d->UsedBy.isEmpty())
            continue;
        d->UsedBy.removeIf([&](const QString &n) { return gone.contains(n); });
        // The counter follows the list, because collectInto reads no further than the smaller of
        // the two.
        d->UsedByCount = std::int32_t(d->UsedBy.size());
    }
}

// Points every call of a stored operator in Function (and its nested functions) at the slot
// its operator moved to; NewSlot[s] is the new slot of old slot s (0: erased).
void moveSlotReferences(CFcomposite &function, const std::vector<int> &newSlot, int depth)
{
    // Depth 0 is the stored function itself; the limit bounds the recursion through nested
    // functions.
    if (depth > MaxNestedFunctions)
        return;
    const int n = std::min(function.TokenCount, int(function.TokenPointers.size()));
    for (int i = 0; i < n; ++i) {
        TTokenPointer &p = function.TokenPointers[std::size_t(i)];
        if (p.Kind == TTokenPointer::tpNested) {
            if (CFcomposite *nested = function.NestedFunction(p.Index))
                moveSlotReferences(*nested, newSlot, depth + 1);
        } else if (p.Kind == TTokenPointer::tpUserSlot && p.Index >= 1
                   && std::size_t(p.Index) < newSlot.size()) {
            // An index outside the map is left alone. A call to an erased operator gets 0, which
            // is no stored slot since slots start at 1.
            p.Index = newSlot[std::size_t(p.Index)];
        }
    }
}

// `kept` comes in as an empty container and is filled in the old order. Items at or beyond `count`
// are dropped, and an array shorter than `count` simply gives a shorter result.
template <typename T>
T compacted(const T &items, const std::vector<bool> &erased, int count, T kept)
{
    for (int i = 0; i < count && i < int(items.size()); ++i)
        if (!erased[std::size_t(i)])
            kept.push_back(items[std::size_t(i)]);
    return kept;
}

// Same rule as compacted. Here the starting list matters: the heads need one built with '(', which
// a default-built list would not carry.
TDefinitionList compactedList(const TDefinitionList &items, const std::vector<bool> &erased,
                              int count, TDefinitionList kept)
{
    for (int i = 0; i < count && i < items.size(); ++i)
        if (!erased[std::size_t(i)])
            kept << items[i];
    return kept;
}

} // namespace

QStringList CollectDependants(const QString &name) { return collectDependants(name, {}); }

QString JoinedDependantNames(const QStringList &names)
{
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i == names.size() - 1 ? QStringLiteral(" et ") : QStringLiteral(", ");
        text += QLatin1Char('"') + names[i] + QLatin1Char('"');
    }
    return text;
}

// Exactly one dependant selects the singular wording. The parts are separated by "\r", not "\n".
QString EraseRefusalText(const QString &name, const QStringList &dependants)
{
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    return QStringLiteral("Impossible d'effacer l'opérateur ") + quoted + QStringLiteral(" !\r")
           + (dependants.size() == 1 ? QStringLiteral("Cet opérateur est utilisé par l'opérateur ")
                                     : QStringLiteral("Cet opérateur est utilisé par les opérateurs "))
           + JoinedDependantNames(dependants) + QStringLiteral(".\r\r")
           + QStringLiteral("Vous devez effacer tous les opérateurs utilisant ") + quoted
           + QStringLiteral(" avant de pouvoir effacer ce dernier.");
}

// Does not test whether a computation is running; EraseStoredDefinitions does that before calling.
// Flags missing at the end of `erased` mean "keep", and when nothing is flagged it returns 0
// before touching any list or window.
int RemoveStoredDefinitions(const std::vector<bool> &erased)
{
    TDefinitionStore &store = definitionStore();
    TOperatorTable &t = operatorTable();
    const int count = std::min(storedCount(), FCompositeTableSize);
    std::vector<bool> gone(std::size_t(count), false);
    QStringList names;
    QSet<QString> goneNames;
    for (int i = 0; i < count && std::size_t(i) < erased.size(); ++i)
        if (erased[std::size_t(i)]) {
            gone[std::size_t(i)] = true;
            names << definitionName(store.DefinitionHeads[i]);
            goneNames.insert(names.back());
        }
    if (names.isEmpty())
        return 0;
    // The list drops the entries while their rows still tell their class.
    if (IOperatorListHooks *list = operatorListHooks())
        list->RemoveItems(names);
    QHash<QString, int> rowOfName;
    // Going from the last row down, a later insert replaces an earlier one, so the first row of a
    // repeated name wins. Built-in rows stay out of the map and so can't be picked for removal.
    for (int row = t.rowCount() - 1; row >= t.BuiltInRowCount; --row)
        rowOfName.insert(t.OpStringNames[std::size_t(row)], row);
    std::vector<int> rows;
    std::vector<QString> slotNames(std::size_t(FCompositeTableSize) + 1);
    for (int i = 0; i < count; ++i) {
        const QString &head = store.DefinitionHeads[i];
        const QString name = definitionName(head);
        // Recorded for kept operators too, and before the heads are compacted: the windows receive
        // the name that each old slot had.
        slotNames[std::size_t(i) + 1] = name;
        if (!gone[std::size_t(i)])
            continue;
        RemoveShortHelpEntry(head, false);
        RemoveArgHelpEntry(head, false);
        const auto found = rowOfName.constFind(name);
        if (found != rowOfName.constEnd())
            rows.push_back(found.value());
    }
    if (TMyComboList *words = t.OperatorCompletionList.get())
        words->RemoveWords(names);
    strikeDependants(goneNames);
    // All the rows go in one pass over the column texts.
    RemoveOperatorRows(rows);

    // Compaction: the kept definitions move down in their order with their compiled functions;
    // those of the erased ones are freed.
    std::vector<int> newSlot(std::size_t(FCompositeTableSize) + 1, 0);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        CFcompositePtr &slot = store.FCompositeTable[std::size_t(i) + 1];
        if (gone[std::size_t(i)]) {
            slot.reset();
            continue;
        }
        // With the second of three definitions erased, i = 2 finds kept = 1: newSlot[3] becomes 2
        // and the function moves from slot 3 to slot 2, while newSlot[2] stays 0.
        newSlot[std::size_t(i) + 1] = kept + 1;
        if (kept != i)
            store.FCompositeTable[std::size_t(kept) + 1] = std::move(slot);
        ++kept;
    }
    // Leaves no function in the slots above the last kept definition.
    for (int s = kept + 1; s <= count; ++s)
        store.FCompositeTable[std::size_t(s)].reset();
    store.DefinitionHeads =
        compactedList(store.DefinitionHeads, gone, count, TDefinitionList(QLatin1Char('(')));
    store.DefinitionTexts = compactedList(store.DefinitionTexts, gone, count, TDefinitionList());
    // The order values are copied as they are, gaps included; the renumbering comes with
    // CompactListOrder and CompactCreationOrder below.
    store.DefinitionCreationOrder =
        compacted(store.DefinitionCreationOrder, gone, count, TintegerArray());
    store.DefinitionListOrder = compacted(store.DefinitionListOrder, gone, count, TintegerArray());
    store.DefinitionFlags = compacted(store.DefinitionFlags, gone, count, TBoolArray());
    store.DefinitionCount = kept;
    // Has to wait until newSlot is complete, since an operator may call one stored after it.
    for (int s = 1; s <= kept; ++s)
        if (CFcomposite *f = store.FCompositeTable[std::size_t(s)].get())
            moveSlotReferences(*f, newSlot, 0);

    ReassocierOperateurs_TabCFComposite();
    CompactListOrder();
    CompactCreationOrder();
    SortArgHelpNamesByLength();
    SortHelpNamesByLength();
    BuildOperatorNamesByLength();
    // Measured again because the longest word may have been among those removed.
    if (TMyComboList *words = t.OperatorCompletionList.get())
        t.CompletionMaxNameLength = words->MaxLength();
    IStoredOperatorWindows &windows = storedOperatorWindows();
    windows.StoredOperatorsErased(slotNames);
    windows.StoredOperatorListsChanged();
    windows.EnableStoredOperatorCommands(kept > 0);
    windows.DocumentModified();
    return int(names.size());
}

// Walks in definition order, whatever the order of `selected`. Suppose g uses f and both are
// selected: if g is stored first, both go; if f is stored first, g still counts as its user, f is
// refused and the walk stops before g.
TEraseResult EraseStoredDefinitions(const std::vector<int> &selected)
{
    TEraseResult result;
    if (!busyState().CanChangeWorkspace()) {
        result.Busy = true;
        return result;
    }
    TDefinitionStore &store = definitionStore();
    const TOperatorTable &t = operatorTable();
    const int count = std::min(storedCount(), FCompositeTableSize);
    std::vector<bool> chosen(std::size_t(count), false);
    // Flags absorb repeated indexes, and indexes out of range are ignored.
    for (int i : selected)
        if (i >= 0 && i < count)
            chosen[std::size_t(i)] = true;
    QSet<QString> userNames;
    for (int row = t.BuiltInRowCount; row < t.rowCount(); ++row)
        userNames.insert(t.OpStringNames[std::size_t(row)]);

    std::vector<bool> erased(std::size_t(count), false);
    QSet<QString> erasedNames;
    for (int i = 0; i < count; ++i) {
        if (!chosen[std::size_t(i)])
            continue;
        const QString name = definitionName(store.DefinitionHeads[i]);
        if (!userNames.contains(name)) {
            // A head without a user row is reported and skipped, and the walk goes on, whereas a
            // refusal ends it.
            result.UnknownHeads.push_back(i);
            continue;
        }
        // The operators erased earlier in this walk no longer count as users.
        const CFcomposite *function = store.FCompositeTable[std::size_t(i) + 1].get();
        bool used = false;
        if (function)
            for (const QString &user : function->UsedBy)
                if (!erasedNames.contains(user) && user != name) {
                    used = true;
                    break;
                }
        if (used) {
            result.RefusedName = name;
            // Operators already accepted in this walk are left out, so the refusal names only
            // those that still stand in the way.
            result.Dependants = collectDependants(name, erasedNames);
            break;
        }
        erased[std::size_t(i)] = true;
        erasedNames.insert(name);
    }
    // Also reached after a refusal, so the definitions accepted before it are still removed.
    result.Erased = RemoveStoredDefinitions(erased);
    return result;
}

// `item` counts from 0 within the class, and `seen` advances only on a definition of that class.
// With classes 7, 8, 7, item 1 of class 7 passes index 0, skips index 1 and returns index 2.
int StoredDefinitionOfClass(int storedClass, int item)
{
    const TDefinitionStore &store = definitionStore();
    const int count = storedCount();
    for (int i = 0, seen = 0; i < count; ++i)
        if (OperatorClassOfRow(SearchOperatorIndex(store.DefinitionHeads[i])) == storedClass
            && seen++ == item)
            return i;
    return -1;
}

// A negative index, such as the -1 of StoredDefinitionOfClass, gives false. So do a running
// computation and a head without a row; only a refusal shows a message.
bool EraseStoredDefinitionQuietly(int index)
{
    if (index < 0)
        return false;
    const TEraseResult result = EraseStoredDefinitions({index});
    if (!result.RefusedName.isEmpty())
        dialogs().ShowMessage(EraseRefusalText(result.RefusedName, result.Dependants),
                              QStringLiteral("Effacement impossible..."));
    return result.Erased > 0;
}

} // namespace jorvane
