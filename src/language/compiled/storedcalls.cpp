/*
 * Finds calls whose recorded argument form no longer matches the operator table, and supplies the
 * call forms that shared functions are to be matched with. The check compares one token with its
 * current table row; the search applies it to a function and to the definitions reached from it,
 * stopping at the first mismatch. The forms come from the operator table unless a scope object has
 * placed a document's own forms in definitionStore(). That pointer is borrowed, so the forms must
 * outlive the scope.
 */
#include "language/compiled/storedcalls.h"

#include "language/compiled/cfcomposite.h"
#include "language/optable/operatortable.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace jorvane {

// An empty string means there is nothing to report, which includes a position out of range, a
// token that is not a user slot and a slot without a row.
QString StaleStoredCallError(const CFcomposite &function, int i)
{
    if (i < 0 || i >= function.TokenCount)
        return QString();
    const auto u = std::size_t(i);
    const TTokenPointer p = function.TokenPointers[u];
    if (p.Kind != TTokenPointer::tpUserSlot)
        return QString();
    const int row = RowOfUserSlot(p.Index);
    if (row < 0)
        return QString();
    const TOperatorTable &t = operatorTable();
    const auto r = std::size_t(row);
    // Each column is checked by itself, since the row is used to index all five.
    if (r >= t.OpMaxArgs.size() || r >= t.OpMinArgs.size() || r >= t.OpExprArgs.size()
        || r >= t.OpTabArgs.size() || r >= t.OpReserved.size())
        return QString();
    const TStoredCallForm now = StoredCallForm(t.OpMaxArgs[r], t.OpMinArgs[r], t.OpExprArgs[r],
                                               t.OpTabArgs[r], t.OpReserved[r]);
    const TObjetType kind = function.TokenKinds[u];
    const int maxArgs = function.TokenMaxArgs[u];
    const int minArgs = function.TokenMinArgs[u];
    const int rowClass = OperatorClassOfRow(row);
    // A stored table is called as a table, never with arguments.
    const bool tableCalled = rowClass == 9 && kind == ot_OpUnaireComposite && minArgs >= 1;
    if (kind == now.Kind && maxArgs == now.MaxArgs && minArgs == now.MinArgs && !tableCalled)
        return QString();
    const QString name = t.OpStringNames.at(row);
    // A negative count is shown as 0, and for constants and tables the clause about passed
    // arguments is then dropped. A call passing 1 to an f that now takes 2 reads "f: |opérateur
    // redéfini: il prend désormais 2 argument(s), cet appel lui en passe 1".
    const int given = std::max(0, minArgs);
    const QString passed =
        given > 0 ? QStringLiteral(": cet appel lui passe %1 argument(s)").arg(given) : QString();
    QString message;
    if (rowClass == 8)
        message = QStringLiteral("opérateur redéfini en constante") + passed;
    else if (rowClass == 9)
        message = QStringLiteral("opérateur redéfini en tableau") + passed;
    else
        message = QStringLiteral("opérateur redéfini: il prend désormais %1 argument(s), cet appel "
                                 "lui en passe %2")
                      .arg(std::max(0, now.MinArgs))
                      .arg(given);
    return name + QStringLiteral(": |") + message;
}

namespace {

// Token I of G as the evaluator meets it: the error of a stale call of a stored operator, else
// empty, and the definition the evaluation runs there (a stored operator's or a nested function)
// goes into Pending unless it was seen. A call with table arguments runs no definition.
QString staleCallOrDefinition(const CFcomposite &g, int i,
                              std::unordered_set<const CFcomposite *> &seen,
                              std::vector<const CFcomposite *> &pending)
{
    const auto u = std::size_t(i);
    const TObjetType kind = g.TokenKinds[u];
    if (kind == ot_ConstanteComposite || kind == ot_OpUnaireComposite) {
        if (u < g.TokenTabArgs.size() && g.TokenTabArgs[u] != 0)
            return QString();
        // The call is checked before its definition is queued, so the search does not enter the
        // definition behind a stale call.
        if (QString stale = StaleStoredCallError(g, i); !stale.isEmpty())
            return stale;
    } else if (kind != ot_CFcomposite) {
        return QString();
    }
    if (const CFcomposite *d = g.TokenDefinition(i); d && seen.insert(d).second)
        pending.push_back(d);
    return QString();
}

} // namespace

// The returned position is a token of function itself, even when the stale call lies deeper. For
// that reason everything reachable from one token is searched before the next token is looked at.
TStaleStoredCall FindStaleStoredCall(const CFcomposite &function)
{
    // Seeding the set with function keeps a reference back to it from being queued. The set is
    // shared by all tokens, so a definition is scanned once and cycles end.
    std::unordered_set<const CFcomposite *> seen{&function};
    std::vector<const CFcomposite *> pending;
    for (int i = 0; i < function.TokenCount; ++i) {
        QString stale = staleCallOrDefinition(function, i, seen, pending);
        while (stale.isEmpty() && !pending.empty()) {
            const CFcomposite *d = pending.back();
            pending.pop_back();
            for (int j = 0; j < d->TokenCount && stale.isEmpty(); ++j)
                stale = staleCallOrDefinition(*d, j, seen, pending);
        }
        if (!stale.isEmpty())
            return {std::move(stale), i};
    }
    return {};
}

// Rows below BuiltInRowCount are left out; the rest are keyed by operator name.
TStoredCallForms StoredCallFormsOfTable()
{
    const TOperatorTable &t = operatorTable();
    TStoredCallForms forms;
    for (int r = t.BuiltInRowCount; r < t.rowCount(); ++r)
        forms.insert(t.OpStringNames[r], StoredCallForm(t.OpMaxArgs[r], t.OpMinArgs[r], t.OpExprArgs[r],
                                                        t.OpTabArgs[r], t.OpReserved[r]));
    return forms;
}

// The former pointer is saved before the body overwrites it, so scopes can nest as long as they
// end in reverse order.
TDocumentCallFormsScope::TDocumentCallFormsScope(const TStoredCallForms *forms)
    : previous_(definitionStore().DocumentCallForms)
{
    definitionStore().DocumentCallForms = forms;
}

TDocumentCallFormsScope::~TDocumentCallFormsScope()
{
    definitionStore().DocumentCallForms = previous_;
}

// A document table that is present but empty is returned as it is; the operator table serves only
// when the pointer is null. The result is a copy, so it stays valid after the scope ends.
TStoredCallForms SharedFunctionCallForms()
{
    const TStoredCallForms *document = definitionStore().DocumentCallForms;
    return document ? *document : StoredCallFormsOfTable();
}

} // namespace jorvane
