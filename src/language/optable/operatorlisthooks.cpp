/*
 * Answers what an operator list shows under each category, and offers a few lookups by operator
 * name. Built-in operators come from the operator table, sorted by OpPos; stored ones come from
 * the definition store, sorted by DefinitionListOrder and matched to table rows by name. The list
 * itself is reached through one shared hooks pointer, which is null until something is assigned to
 * it.
 */
#include "language/optable/operatorlisthooks.h"

#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatortable.h"

#include <QHash>

#include <algorithm>

namespace jorvane {

// Returns a reference to the pointer, so assigning to the result installs the hooks. Callers must
// test for null, as RemoveStoredDefinitions does.
IOperatorListHooks *&operatorListHooks()
{
    static IOperatorListHooks *hooks = nullptr;
    return hooks;
}

QString OperatorListCategoryText(int category)
{
    // Indexed by category, so the texts must stay in the order of the category values.
    static const char *const texts[OperatorListCategoryCount] = {
        "variables formelles",       "opérateurs standard",  "opérateurs étendus",
        "intégrales elliptiques...", "opérateurs de tableaux", "commandes",
        "constantes",                "fonctions mémorisées", "constantes mémorisées",
        "tableaux mémorisés"};
    if (category < 0 || category >= OperatorListCategoryCount)
        return {};
    return QString::fromUtf8(texts[category]);
}

QString OperatorListEntryName(const QString &text)
{
    return StrBeforeEitherChar(text, QLatin1Char('('), QLatin1Char('['));
}

QString GetOperatorSymbol(const QString &name)
{
    return OperatorTemplateToSymbol(name).InsertText;
}

// The category is compared directly with the class of a row, so the values from lcStandard to
// lcConstantes must match what OperatorClassOfRow returns. Other categories give an empty list.
std::vector<int> OperatorListBuiltInRows(int category)
{
    std::vector<int> rows;
    if (category < lcStandard || category > lcConstantes)
        return rows;
    const TOperatorTable &t = operatorTable();
    const int end = std::min({t.BuiltInRowCount, t.rowCount(), int(t.OpPos.size())});
    for (int row = 0; row < end; ++row)
        if (OperatorClassOfRow(row) == category)
            rows.push_back(row);
    // The stable sort keeps rows with equal positions in table order.
    std::stable_sort(rows.begin(), rows.end(), [&t](int a, int b) {
        return t.OpPos[std::size_t(a)] < t.OpPos[std::size_t(b)];
    });
    return rows;
}

// Definitions whose head has no table row go to `unknown`, whatever class was asked for; pass
// nullptr to ignore them.
std::vector<TListedDefinition> OperatorListStoredDefinitions(int storedClass,
                                                             std::vector<int> *unknown)
{
    const TDefinitionStore &store = definitionStore();
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    std::vector<std::pair<int, int>> order; // list position, index
    order.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // A definition without a list position falls back on its own index.
        const int position = std::size_t(i) < store.DefinitionListOrder.size()
                                 ? store.DefinitionListOrder[std::size_t(i)]
                                 : i;
        order.emplace_back(position, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // The first row of each name, made once for the walk: a search of the table for each
    // definition would cost the table's length each time.
    const TOperatorTable &t = operatorTable();
    QHash<QString, int> firstRows;
    firstRows.reserve(t.rowCount());
    // Filled from the last row down so that the first one stays: if rows 4 and 9 share a name, the
    // map ends with 4.
    for (int row = t.rowCount() - 1; row >= 0; --row)
        firstRows.insert(t.OpStringNames[row], row);
    const auto rowOf = [&firstRows](const QString &head) {
        // As SearchOperatorIndex reads a name.
        const qsizetype paren = head.size() >= 2 ? head.indexOf(QLatin1Char('(')) : -1;
        return firstRows.value(paren >= 0 ? head.left(paren) : head, -1);
    };
    std::vector<TListedDefinition> listed;
    for (const auto &[position, i] : order) {
        const int row = rowOf(store.DefinitionHeads[i]);
        const int c = OperatorClassOfRow(row);
        if (row < 0) {
            if (unknown)
                unknown->push_back(i);
            continue;
        }
        if (c == storedClass)
            listed.push_back({i, row, c});
    }
    return listed;
}

// A built-in category and its stored counterpart share a class: lcStandard and
// lcFonctionsMemorisees both give 7. Categories without stored operators give 0.
int OperatorListStoredClass(int category)
{
    switch (category) {
    case lcStandard:
    case lcFonctionsMemorisees: return 7;
    case lcConstantes:
    case lcConstantesMemorisees: return 8;
    case lcTableauxMemorises: return 9;
    default: return 0;
    }
}

// `text` is left unchanged when the result is false. The texts have their own bound because that
// list may be shorter than the heads.
bool FindExpressionFromOperator(const QString &name, QString &text)
{
    const TDefinitionStore &store = definitionStore();
    const int i = store.DefinitionHeads.firstIndexOfKey(name);
    if (i < 0 || i >= store.DefinitionCount || i >= store.DefinitionTexts.size())
        return false;
    text = store.DefinitionTexts[i];
    return true;
}

// Takes one name out of the dependants of the stored functions, reaching them through the user
// rows of the table; the operator called `name` is not itself erased. For a whole set of names,
// strikeDependants goes over the slots once instead.
void RemoveDependances(const QString &name)
{
    const TOperatorTable &t = operatorTable();
    const TDefinitionStore &store = definitionStore();
    const int end = std::min(t.rowCount(), int(t.OpFunctions.size()));
    for (int row = t.BuiltInRowCount; row < end; ++row) {
        const TOpFunction f = t.OpFunctions[std::size_t(row)];
        // Slots are 1-based, so an index of 0 refers to no stored function.
        if (f.Kind != TOpFunction::ofUser || f.Index < 1 || f.Index > FCompositeTableSize)
            continue;
        CFcomposite *d = store.FCompositeTable[std::size_t(f.Index)].get();
        if (d && d->DependanceCount() > 0 && d->HasDependance(name))
            d->RemoveDependance(name);
    }
}

} // namespace jorvane
