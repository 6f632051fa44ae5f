/*
 * Turns a mouse point into an operator name in two steps. The point is first resolved to a
 * character of one paragraph and rejected when it is too far from that character; then the names
 * of the operator table are tried, longest first, at each placement that would cover the
 * character.
 */
#include "controls/entries/operatorwordfinder.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>

#include "controls/entries/entryrichedit.h"
#include "language/optable/operatortable.h"

namespace jorvane {

TCharacterAtPoint CharacterAtPoint(const TEntryRichEdit *edit, QPoint at)
{
    TCharacterAtPoint found;
    if (!edit)
        return found;
    const QTextDocument *doc = edit->document();
    // The count includes the final paragraph separator, so an empty document gives 0 here.
    const int length = doc->characterCount() - 1;
    if (length <= 0)
        return found;
    // The character under the point: the caret position nearest to it, or the one before
    // when the point lies left of that position.
    QTextCursor c = edit->cursorForPosition(at);
    int pos = c.position();
    // The caret position is a boundary between characters. A point left of it belongs to the
    // character before, and at the document's end there is no character after it.
    if (pos > 0 && (pos >= length || at.x() < edit->cursorRect(c).left())) {
        pos = pos - 1;
        c.setPosition(pos);
    }
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid())
        return found;
    const int column = pos - block.position();
    const QString line = block.text();
    // The caret may stand on the paragraph's end, where there is no character to report.
    if (column < 0 || column >= line.size())
        return found;
    // The point must lie on the character (a little beyond its top-left corner).
    const QFontMetrics fm(edit->currentFont());
    const int h = fm.boundingRect(QStringLiteral("Lç")).height();
    const int w = fm.horizontalAdvance(QLatin1Char('Z'));
    const QRect r = edit->cursorRect(c);
    const int top = r.top(), left = r.left();
    // With h = 16 the point may lie from 8 pixels above the character's top to 24 below it; the
    // horizontal limits follow w in the same way.
    if (at.y() < top - h / 2 || at.y() > top + 3 * h / 2 || at.x() < left - w / 2 ||
        at.x() > left + 3 * w / 2)
        return found;
    found.Found = true;
    found.Line = line;
    found.Column = column;
    found.LineStart = block.position();
    found.TextHeight = h;
    return found;
}

int OperatorRowCovering(const QString &line, int column, int &offset)
{
    offset = 0;
    if (column < 0 || column >= line.size())
        return -1;
    // Must come before the loop, which walks the length-ordered list.
    BuildOperatorNamesByLength();
    const TOperatorTable &t = operatorTable();
    const QChar c = line.at(column);
    // Longest names first: the "s" of "sinh" belongs to sinh, not to sin.
    for (int row : t.OpNamesByLength) {
        if (!t.validRow(row))
            continue;
        const QString &name = t.OpStringNames[row];
        const int len = int(name.size());
        // A name without the character under the point cannot cover it, which spares the substring
        // comparisons.
        if (len == 0 || !name.contains(c))
            continue;
        // Tries each start that makes the name cover column. For "sinh" at column 2 of "sinh(x)",
        // j = -3 would start before the line and is skipped, and j = -2 matches at 0.
        for (int j = 1 - len; j <= 0; ++j) {
            const int start = column + j;
            if (start < 0 || start + len > line.size())
                continue;
            if (QStringView(line).mid(start, len) == name) {
                offset = j;
                return row;
            }
        }
    }
    return -1;
}

QString OperatorNameAtPoint(const TEntryRichEdit *edit, QPoint at)
{
    const TCharacterAtPoint ch = CharacterAtPoint(edit, at);
    if (!ch.Found)
        return QString();
    int offset = 0;
    const int row = OperatorRowCovering(ch.Line, ch.Column, offset);
    const TOperatorTable &t = operatorTable();
    // A row of -1 relies on validRow to refuse it, which gives the empty name.
    return t.validRow(row) ? t.OpStringNames[row] : QString();
}

} // namespace jorvane
