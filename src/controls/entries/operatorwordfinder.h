#pragma once
// What lies under a mouse point in an entry edit: the character (when the point is close enough
// to it) and the operator name that covers it. The pop-up menus of the entry edits name the
// operator under the click with it, and the hover descriptions find their operator with it.
#include <QPoint>
#include <QString>

namespace jorvane {

class TEntryRichEdit;

// The character under a point of the edit's viewport.
struct TCharacterAtPoint {
    bool Found = false;
    QString Line;         // the text of the line (paragraph) that holds it
    int Column = 0;       // 0-based in Line
    int LineStart = 0;    // document position of the line's first character
    int TextHeight = 0;   // height of "Lç" in the edit's font
};

// The character whose top-left corner lies within half a character before and one and a half
// characters after the point (measured with the height of "Lç" and the width of "Z" in the
// edit's font); Found is false off the text.
TCharacterAtPoint CharacterAtPoint(const TEntryRichEdit *edit, QPoint at);

// The row of the longest operator name that covers column of line, with the name's start
// relative to column (<= 0) in offset; -1 when none.
int OperatorRowCovering(const QString &line, int column, int &offset);

// The operator name (as the operator table spells it) that covers the character under the
// point; empty when there is none.
QString OperatorNameAtPoint(const TEntryRichEdit *edit, QPoint at);

} // namespace jorvane
