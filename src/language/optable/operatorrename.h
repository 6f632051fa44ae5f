#pragma once
// The help entries of the user's stored definitions, and renaming a stored operator everywhere
// its name is kept: the operator table, the definition head, the compiled functions that call
// it, the two help lists and the completion list.
#include <QString>

namespace jorvane {

// Who asked for a rename: the windows that show the stored operators refresh differently.
enum class TRenameCaller { Command, RenameDialog, OperatorList };

// Builds the short help, the argument help and the completion entry of stored definition I
// (an index of DefinitionHeads, from 0). Run when a definition is stored or loaded.
void UpdateOperatorHelp(int i);

// Every stored user operator whose compiled function uses OldName calls NewName instead;
// Changed becomes true when one did.
void RenameInCompiledFunctions(const QString &oldName, const QString &newName, bool &changed);

// The rename of the rename dialog and of the operator-list window. A new name that is not a
// valid operator name, or that an operator already bears, is refused with a message; Success
// is false then, and when no stored definition bears OldName. Changed as above.
void RenameUserOperateur(const QString &oldName, const QString &newName, bool &success,
                         bool &changed, TRenameCaller caller);

// ---- The steps the rename dialog and the renommer_op command share.

// Name without double quotes, apostrophes, guillemets, round and square brackets, in lower case.
QString CleanedOperatorName(const QString &name);

// The last stored definition whose head before "(" equals Key before "(" (exact comparison),
// or -1. ArgsText (when given) receives its head from the first "(" on, empty without one.
int FindStoredDefinition(const QString &key, QString *argsText = nullptr);
// Why NewKey cannot name a stored operator: the French message, empty when it can.
QString RenamedNameRefusal(const QString &newKey);
// Renames stored definition I, whose operator is called OldKey, to NewKey (already checked).
// False, with nothing changed, when the operator table has no user row for OldKey.
bool RenameStoredOperator(int i, const QString &oldKey, const QString &newKey,
                          TRenameCaller caller, bool &changed);
// The user row called OldName takes NewName; the table's derived columns are rebuilt. The 2D
// graph window runs it when it renames an operator. False when there is no such user row.
bool RenameOperatorRow(const QString &oldName, const QString &newName);

} // namespace jorvane
