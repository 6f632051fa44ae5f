#pragma once
// The calls of stored operators in a compiled function: the token a call gets from the row of
// the operator it calls, and the check a reader of stored definitions makes of them.
#include "language/engine/commondecl.h"

#include <QMultiHash>
#include <QString>

namespace jorvane {

class CFcomposite;

// The token of a call of a stored operator, from the columns of the operator's row: a
// constant's when the row takes neither arguments nor indices, and the row's counts, its
// expression and table counts crossed (the rows keep them so).
struct TStoredCallForm {
    TObjetType Kind = ot_OpUnaireComposite;
    int MaxArgs = 0, MinArgs = 0, ExprArgs = 0, TabArgs = 0, Reserved = 0;
};
TStoredCallForm StoredCallForm(int maxArgs, int minArgs, int exprArgs, int tabArgs, int reserved);

// For a function just read, before its references are resolved: throws BinaryFieldError when
// a call of a stored operator that Forms names (the token a call of it gets now, by the
// operator's name) holds other counts, through the nested functions, unless it is the call of an
// operator redefined since with another number of arguments (a call of a stored operator's form
// whose brackets hold the arguments it counts). Calls of other names are not looked at.
void CheckStoredCalls(const CFcomposite &function, const QMultiHash<QString, TStoredCallForm> &forms);

// For the call of a stored operator at token I of Function (its pointer designates a slot of
// the store): an error text "name: |message" when the call no longer fits the operator as it is
// stored now (redefined since with another number of arguments, or as a constant or a table),
// else an empty text. The evaluator would otherwise hand the definition the call's arguments
// and leave the others to what an earlier call left.
QString StaleStoredCallError(const CFcomposite &function, int i);

} // namespace jorvane
