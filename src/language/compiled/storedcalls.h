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
// whose brackets hold the arguments it counts). A call of another name must name a predefined
// constant, or none.
void CheckStoredCalls(const CFcomposite &function, const QMultiHash<QString, TStoredCallForm> &forms);

// For the definition of a stored constant or table just read (a body of an operator file or a
// document) and its record's text, what follows "name=": throws BinaryFieldError when the value
// it keeps is not one the analysis could have stored for that text (computed again under each
// number mode and unit).
void CheckStoredValue(const CFcomposite &definition, const QString &text);

// For a function just read, before its references are resolved: the name of the stored
// operator whose call decides its nature (its first call of one, through its first nested
// functions, when no built-in it uses decides it: the function is what that operator is);
// empty when none does.
QString NatureDecidingCall(const CFcomposite &function);

// For the call of a stored operator at token I of Function (its pointer designates a slot of
// the store): an error text "name: |message" when the call no longer fits the operator as it is
// stored now (redefined since with another number of arguments, or as a constant or a table),
// else an empty text. The evaluator would otherwise hand the definition the call's arguments
// and leave the others to what an earlier call left.
QString StaleStoredCallError(const CFcomposite &function, int i);

// The first call that StaleStoredCallError refuses among those an evaluation of Function can
// reach: its own, those of its nested functions, and those of the definitions of the stored
// operators it calls, theirs in turn (a function drawn from "kb(x)" fails at the call of "ha"
// that the definition of kb holds). Error is that call's error text (empty: none); Token is the
// token of Function through which it is reached. Each definition is looked at once.
struct TStaleStoredCall {
    QString Error;
    int Token = -1;
};
TStaleStoredCall FindStaleStoredCall(const CFcomposite &function);

using TStoredCallForms = QMultiHash<QString, TStoredCallForm>;

// The forms of the calls of the operators stored now: one per user row of the operator table.
TStoredCallForms StoredCallFormsOfTable();

// While a document is read: the forms of the stored operators it brings. They replace the
// program's when the document is put in place, and the functions of its windows' shares then
// call them, so those functions are checked against them (null: none given, the operators
// stored now stand). Scopes nest; each puts back the forms it found.
class TDocumentCallFormsScope
{
public:
    explicit TDocumentCallFormsScope(const TStoredCallForms *forms);
    ~TDocumentCallFormsScope();
    TDocumentCallFormsScope(const TDocumentCallFormsScope &) = delete;
    TDocumentCallFormsScope &operator=(const TDocumentCallFormsScope &) = delete;

private:
    const TStoredCallForms *previous_;
};

// What the calls in the functions of a window's share just read are checked against: the forms
// of the document being read, else those of the operators stored now.
TStoredCallForms SharedFunctionCallForms();

} // namespace jorvane
