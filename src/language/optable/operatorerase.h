#pragma once
// Erasing chosen stored operators. An operator that other stored operators use is refused; the
// operators erased before it in the same walk stay erased. The erased ones leave the operator
// table, the help and completion lists, the windows (through the hooks) and the store, which is
// compacted keeping its order.
#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

// Every stored operator that uses Name, directly or through others, depth first, each once
// (a cycle of dependants ends).
QStringList CollectDependants(const QString &name);
// "\"g\"", "\"g\" et \"h\"", "\"a\", \"b\" et \"c\"".
QString JoinedDependantNames(const QStringList &names);
// The three-part refusal text for Name used by Dependants.
QString EraseRefusalText(const QString &name, const QStringList &dependants);

struct TEraseResult {
    int Erased = 0;
    // The operator whose erasure was refused (empty when none) and who uses it.
    QString RefusedName;
    QStringList Dependants;
    // Definitions skipped because their head names no operator-table row (their indexes).
    std::vector<int> UnknownHeads;
    // Nothing was done: a computation is running and the store must not change under it.
    bool Busy = false;
};

// Erases the stored definitions whose indexes (definition order) Selected lists.
TEraseResult EraseStoredDefinitions(const std::vector<int> &selected);

// The index of the Item-th stored definition (definition order) whose operator-table row is of
// class StoredClass (7 function, 8 constant, 9 table), or -1.
int StoredDefinitionOfClass(int storedClass, int item);
// Erases that one definition without a window: a refusal is told by a plain message. True
// when it was erased.
bool EraseStoredDefinitionQuietly(int index);

// Removes the definitions flagged in Erased (one flag per definition, definition order) without
// asking whether others use them: the operator list's entries, the completion and help entries,
// the operator-table rows, the names in the other operators' lists of dependants; then the store
// is compacted keeping its order, every reference to a stored slot (the table's rows and the
// stored operators' own calls) follows its operator, the orders are renumbered, the name
// indexes rebuilt and the windows told. Returns how many were removed.
int RemoveStoredDefinitions(const std::vector<bool> &erased);

} // namespace jorvane
