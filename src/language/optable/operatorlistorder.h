#pragma once
// The display order of the stored operators as the operator list changes it: moving one stored
// definition to another's place, telling whether a kind is in alphabetical order, and sorting a
// kind alphabetically. Only the positions of DefinitionListOrder change; the definitions stay
// where they are in the store.
#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

// 1 when the heads are in strictly ascending alphabetical order (case-insensitive, locale
// order), -1 when strictly descending, 0 otherwise and for an empty list. One pass.
int HeadsAlphaOrder(const QStringList &heads);

// The positions the gathered definitions take when sorted: Heads in list order and Positions
// their current positions (ascending). Result[k] is the new position of definition k. Heads
// that compare equal keep their current order. One sort of n log n comparisons.
std::vector<int> AlphaSortedPositions(const QStringList &heads, const std::vector<int> &positions,
                                      bool ascending);

// The stored definitions of a class (7 functions, 8 constants, 9 tables) in list order, and
// their current positions.
struct TListedHeads {
    std::vector<int> Indexes;   // in the store of definitions
    std::vector<int> Positions; // in DefinitionListOrder, ascending
    QStringList Heads;
};
TListedHeads StoredHeadsOfClass(int storedClass);

// HeadsAlphaOrder of the stored definitions of that class.
int StoredDefinitionsAlphaOrder(int storedClass);
// Sorts the stored definitions of that class alphabetically among the positions they hold;
// the others keep theirs. The positions are then renumbered 0..n-1.
void SortStoredDefinitions(int storedClass, bool ascending);

// The first stored definition (in definition order) whose name (head before "(" or "[") is
// Name; -1 when none.
int StoredDefinitionNamed(const QString &name);
// The definition named DraggedName takes the list position of the one named TargetName; those
// between move by one to make room. False, with nothing changed, when either is not stored.
bool MoveStoredDefinition(const QString &draggedName, const QString &targetName);

} // namespace jorvane
