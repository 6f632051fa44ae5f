#pragma once
// The operator-name helpers of the entry lines: what an operator button inserts and where the
// caret goes, which operator name lies under a position, and which name ends at a position.
// Positions here are 0-based.
#include <QString>

namespace jorvane {

bool IsFormalVariableName(const QString &text);

struct TInsertTexts {
    QString InsertText; // what goes into the entry line
    QString HeadText;   // the leading part of InsertText after which the caret is placed
};
// From an operator's template as its button shows it ("atan2(x; y)" -> "atan2(;)", "atan2(").
TInsertTexts OperatorTemplateToSymbol(const QString &templateText);
// The same for the main window's classic-function keys.
TInsertTexts ClassicTemplateToInsert(const QString &templateText);

// Index in the short-help list of the longest help key that covers position pos of text, with
// the key's start relative to pos (<= 0) in offset; -1 when none.
int SearchOperatorName(const QString &text, int pos, int &offset);
// The same over the operator names in table order; returns the row.
int SearchOperatorNameDirect(const QString &text, int pos, int &offset);
// Row of the longest operator name whose last character is at pos; -1 when none.
int OperatorNameEndingAt(const QString &text, int pos);

} // namespace jorvane
