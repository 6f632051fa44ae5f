/*
 * Decides what a key does to an entry box: whether it returns a recalled entry to typing, recalls
 * a neighbouring entry, or is dropped because the caret would leave the text. KeyDown runs these
 * in that order and keeps the line of the last unconsumed Up for the next key. Small helpers
 * format the status texts, restore the typing look and step the entry index.
 */
#include "controls/entries/entrykeys.h"

#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "values/numbertext.h"

namespace jorvane {

bool ModifiesEntry(int key, bool caretAtStart)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_unknown:
        return false;
    case Qt::Key_Backspace:
        return !caretAtStart;
    default:
        // A key not listed above, Delete or a letter for example, counts as a change unless it is
        // a function key.
        return !(key >= Qt::Key_F1 && key <= Qt::Key_F35);
    }
}

QString EntryNumberText(int number)
{
    return QStringLiteral("Entrée") + FormatInteger(number).rightJustified(4, u' ');
}

QString CaretText(int line, int column)
{
    return QStringLiteral("Li ") + FormatInteger(line).rightJustified(3, u' ') +
           QStringLiteral("  Col ") + FormatInteger(column).rightJustified(3, u' ');
}

void ApplyTypingLook(TEntryRichEdit &box, const TEntryLook &look, TColor addedBack)
{
    const TRichCharFormat typing = look.Format(look.COLTXT_FRAPPE);
    // Tested before SetBackColor below replaces the colour. Rewriting the text loses the caret, so
    // it is put back.
    if (box.BackColor() == addedBack) {
        const QString text = box.Text();
        const int caret = box.CaretPosition();
        box.SetAllText(text, typing);
        box.SetCaretPosition(caret);
    }
    box.SetTypingFormat(typing);
    box.SetBackColor(look.COLBKG_FRAPPE);
}

int PreviousEntryIndex(int index)
{
    return index - 1 > 0 ? index - 1 : 0;
}

int NextEntryIndex(int index, int count)
{
    // With count 3, index 1 gives 2, 2 gives 3 and 3 stays: count, one past the last entry, is a
    // valid stop.
    return index + 1 < count ? index + 1 : count;
}

bool TEntryRecallKeys::KeyDown(TEntryRichEdit &box, int key, bool previousEnabled,
                               bool nextEnabled, const Actions &actions)
{
    const int line = box.CaretLine();
    if (ModifiesEntry(key, box.CaretPosition() == 0) && actions.BackToTyping)
        actions.BackToTyping();
    UpRepeatedOnSameLine = key == Qt::Key_Up && LastKeyWasUp && line == LastUpLine;
    bool consumed = false;
    if (key == Qt::Key_Up && previousEnabled) {
        if (line == 0 || (line == 1 && UpRepeatedOnSameLine)) {
            if (actions.Previous)
                actions.Previous();
            consumed = true;
        }
    } else if (key == Qt::Key_Down && nextEnabled) {
        const int lines = box.LineCount();
        if (lines == 0 || line == lines - 1) {
            if (actions.Next)
                actions.Next();
            consumed = true;
        }
    }
    if (!consumed && key != Qt::Key_Return && key != Qt::Key_Enter) {
        const QString plain = box.toPlainText();
        TEditKeyState state;
        state.IsRichEdit = true;
        state.CaretLine = line;
        state.CaretColumn = box.CaretColumn();
        state.Lines = plain.split(u'\n');
        state.CaretPosition = box.CaretPosition();
        state.TextLength = int(plain.size());
        consumed = FilterEditKey(state, key) == 0;
    }
    // A recall or a dropped key breaks the run of Ups.
    LastKeyWasUp = key == Qt::Key_Up && !consumed;
    if (LastKeyWasUp)
        LastUpLine = line;
    UpRepeatedOnSameLine = false;
    return consumed;
}

bool TextEditDropsKey(const QTextEdit &edit, int key)
{
    const QTextCursor c = edit.textCursor();
    const QString plain = edit.document()->toPlainText();
    TEditKeyState state;
    state.IsRichEdit = true;
    state.CaretLine = c.blockNumber();
    state.CaretColumn = c.positionInBlock();
    state.Lines = plain.split(u'\n');
    state.CaretPosition = c.position();
    state.TextLength = int(plain.size());
    return FilterEditKey(state, key) == 0;
}

} // namespace jorvane
