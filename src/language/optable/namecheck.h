#pragma once
// The check of a name the user gives to a definition, to one of its formal arguments or to a
// renamed operator.
#include "language/engine/commondecl.h"

#include <QString>

namespace jorvane {

// Checks `text` (a head such as "f(x;y)", a formal argument or a bare name). `valid` stays true
// when the text is acceptable; otherwise it becomes false, `message` receives the French text of
// the last failed check and the flags of the rejected characters are cleared (`flags` is sized
// to the text; flags already cleared stay cleared). `head` is true for the head of a definition,
// `redefinition` refuses the names of built-in rows and the formal variables.
void CheckOperatorName(const QString &text, TBoolArray &flags, bool &valid, QString &message,
                       bool head, bool redefinition);

// The text without its blanks " ".
QString RemoveSpaces(const QString &text);

} // namespace jorvane
