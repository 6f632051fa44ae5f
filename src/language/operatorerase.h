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
};

// Erases the stored definitions whose indexes (definition order) Selected lists.
TEraseResult EraseStoredDefinitions(const std::vector<int> &selected);

} // namespace jorvane
