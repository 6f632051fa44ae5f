/*
 * Changes where stored operators appear in the operator list by rewriting DefinitionListOrder,
 * which holds at index i the list position of definition i. StoredHeadsOfClass gathers one class
 * in list order, and both the alphabetical test and the sort work on what it returns. Sorting and
 * moving first call listOrder() so that each definition has a position, then edit the positions
 * and finish with CompactListOrder.
 */
#include "language/optable/operatorlistorder.h"

#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatortable.h"

#include <algorithm>
#include <numeric>

namespace jorvane {

namespace {

// Case-insensitive, in the order of the user's language.
int compareHeads(const QString &a, const QString &b) { return QString::localeAwareCompare(a, b); }

// Lower-cased copies are made once per list, so the comparisons ignore case without converting the
// same head again for each pair.
QStringList lowered(const QStringList &heads)
{
    QStringList l;
    l.reserve(heads.size());
    for (const QString &h : heads)
        l << h.toLower();
    return l;
}

// Every definition of the store has a position: one the order does not hold yet is placed
// where the list shows it, at its own index.
TintegerArray &listOrder()
{
    // Code that writes positions gets the array here because it indexes it by definition number:
    // with 3 positions held and 5 definitions, the values 3 and 4 are appended.
    TDefinitionStore &store = definitionStore();
    const std::size_t count = std::size_t(std::max(store.DefinitionCount, 0));
    TintegerArray &order = store.DefinitionListOrder;
    for (std::size_t i = order.size(); i < count; ++i)
        order.push_back(std::int32_t(i));
    return order;
}

} // namespace

int HeadsAlphaOrder(const QStringList &heads)
{
    if (heads.isEmpty())
        return 0;
    const QStringList l = lowered(heads);
    bool ascending = true, descending = true;
    for (qsizetype k = 1; k < l.size() && (ascending || descending); ++k) {
        // Equal neighbours give 0 and clear both flags, so a list with duplicates is in neither
        // order. A single head never enters the loop and counts as ascending.
        const int c = compareHeads(l[k - 1], l[k]);
        ascending = ascending && c < 0;
        descending = descending && c > 0;
    }
    return ascending ? 1 : descending ? -1 : 0;
}

std::vector<int> AlphaSortedPositions(const QStringList &heads, const std::vector<int> &positions,
                                      bool ascending)
{
    const std::size_t n = std::min(std::size_t(heads.size()), positions.size());
    const QStringList l = lowered(heads);
    std::vector<int> rank(n);
    std::iota(rank.begin(), rank.end(), 0);
    std::stable_sort(rank.begin(), rank.end(), [&](int a, int b) {
        const int c = compareHeads(l[a], l[b]);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<int> result(positions.begin(), positions.begin() + std::ptrdiff_t(n));
    // Heads b, a, c at positions 0, 2, 5 give the ranks 1, 0, 2 and the result 2, 0, 5. The class
    // only redistributes the positions it already holds, which is why Positions must be ascending.
    for (std::size_t r = 0; r < n; ++r)
        result[std::size_t(rank[r])] = positions[r];
    return result;
}

TListedHeads StoredHeadsOfClass(int storedClass)
{
    TListedHeads listed;
    const TDefinitionStore &store = definitionStore();
    const std::vector<TListedDefinition> defs = OperatorListStoredDefinitions(storedClass);
    listed.Indexes.reserve(defs.size());
    listed.Positions.reserve(defs.size());
    listed.Heads.reserve(qsizetype(defs.size()));
    for (const TListedDefinition &d : defs) {
        listed.Indexes.push_back(d.Index);
        // The same value listOrder() would append, but read without changing the store.
        listed.Positions.push_back(std::size_t(d.Index) < store.DefinitionListOrder.size()
                                       ? store.DefinitionListOrder[std::size_t(d.Index)]
                                       : d.Index);
        listed.Heads << store.DefinitionHeads[d.Index];
    }
    return listed;
}

int StoredDefinitionsAlphaOrder(int storedClass)
{
    return HeadsAlphaOrder(StoredHeadsOfClass(storedClass).Heads);
}

void SortStoredDefinitions(int storedClass, bool ascending)
{
    const TListedHeads listed = StoredHeadsOfClass(storedClass);
    if (listed.Indexes.empty())
        return;
    const std::vector<int> sorted = AlphaSortedPositions(listed.Heads, listed.Positions, ascending);
    TintegerArray &order = listOrder();
    for (std::size_t k = 0; k < sorted.size(); ++k)
        order[std::size_t(listed.Indexes[k])] = sorted[k];
    CompactListOrder();
}

int StoredDefinitionNamed(const QString &name)
{
    const TDefinitionStore &store = definitionStore();
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    for (int i = 0; i < count; ++i)
        if (OperatorListEntryName(store.DefinitionHeads[i]) == name)
            return i;
    return -1;
}

bool MoveStoredDefinition(const QString &draggedName, const QString &targetName)
{
    const int source = StoredDefinitionNamed(draggedName);
    const int target = StoredDefinitionNamed(targetName);
    if (source < 0 || target < 0)
        return false;
    TintegerArray &order = listOrder();
    const int s = order[std::size_t(source)];
    const int t = order[std::size_t(target)];
    // Moving from position 1 to 3 turns 2 and 3 into 1 and 2; moving from 3 to 1 turns 1 and 2
    // into 2 and 3. When both names give the same definition, nothing shifts.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (int(k) == source)
            continue;
        std::int32_t &p = order[k];
        if (s < t && p > s && p <= t)
            --p;
        else if (t < s && p >= t && p < s)
            ++p;
    }
    order[std::size_t(source)] = t;
    CompactListOrder();
    return true;
}

} // namespace jorvane
