/*
 * Adapts a Qt text edit to the rich editor interface used by the analysis. Positions run from 0 to
 * length(), and a paragraph break counts as one character in every direction. Formats cross
 * between the two sides through toQt and fromQt, while typed and pasted text takes the edit's
 * current format. Most text and colour changes go through a separate cursor on the document, so
 * they need no selection in the edit itself. The line functions count wrapped lines, so their
 * results depend on the current layout.
 */
#include "controls/entryrichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace jorvane {

namespace {

// Qt's character format has no charset field, so the number travels as a user property that Qt
// stores without acting on it.
constexpr int CharsetProperty = QTextFormat::UserProperty + 1;

QTextCharFormat toQt(const TRichCharFormat &f)
{
    QTextCharFormat q;
    q.setFontFamilies({f.Name});
    q.setForeground(QColorOf(f.Color));
    // A font's point size must be positive, so 0 and negative sizes become 1.
    q.setFontPointSize(f.Size > 0 ? f.Size : 1);
    // Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out. A value of 5 gives bold
    // underlined text, and fromQt packs the same bits again.
    q.setFontWeight((f.Style & 1) ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.Style & 2);
    q.setFontUnderline(f.Style & 4);
    q.setFontStrikeOut(f.Style & 8);
    q.setProperty(CharsetProperty, f.Charset);
    return q;
}

TRichCharFormat fromQt(const QTextCharFormat &q)
{
    TRichCharFormat f;
    const QStringList fam = q.fontFamilies().toStringList();
    f.Name = fam.isEmpty() ? QString() : fam.front();
    const QColor c = q.foreground().color();
    f.Color = RGBColor(c.red(), c.green(), c.blue());
    // Rounds to the nearest whole point: 10.5 gives 11.
    f.Size = int(q.fontPointSize() + 0.5);
    f.Style = (q.fontWeight() >= QFont::Bold ? 1 : 0) | (q.fontItalic() ? 2 : 0) |
              (q.fontUnderline() ? 4 : 0) | (q.fontStrikeOut() ? 8 : 0);
    f.Charset = q.hasProperty(CharsetProperty) ? q.intProperty(CharsetProperty) : 1;
    return f;
}

// One break per "\r\n", "\r" or "\n", as the document keeps one paragraph separator each.
QString normalisedBreaks(const QString &text)
{
    QString t = text;
    // The pair must go first: replacing "\r" first would turn one "\r\n" into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

TEntryRichEdit::TEntryRichEdit(const QString &name, QWidget *parent) : QTextEdit(parent)
{
    setObjectName(name);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    SetBackColor(clWhite);
}

void TEntryRichEdit::insertFromMimeData(const QMimeData *source)
{
    // Edits made through a cursor ignore the read-only flag, so it is tested here.
    if (!source || !source->hasText() || isReadOnly())
        return;
    QTextCursor c = textCursor();
    c.insertText(source->text(), currentCharFormat());
    setTextCursor(c);
    ensureCursorVisible();
}

int TEntryRichEdit::length() const
{
    // characterCount() includes the final paragraph separator, so an empty document reports 1 and
    // has length 0.
    return qMax(0, document()->characterCount() - 1);
}

QString TEntryRichEdit::Text() const
{
    QString t = toPlainText();
    // A one-for-one replacement, so indexes into the result still match caret positions.
    t.replace(u'\n', u'\r');
    return t;
}

int TEntryRichEdit::CaretPosition() const
{
    return textCursor().position();
}

void TEntryRichEdit::SetCaretPosition(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, length()));
    setTextCursor(c);
}

TColor TEntryRichEdit::BackColor() const
{
    return back_;
}

void TEntryRichEdit::SetBackColor(TColor color)
{
    back_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, QColorOf(color));
    setPalette(p);
}

void TEntryRichEdit::Clear()
{
    // QTextEdit::clear() can reset the current format, so it is saved first and put back.
    const QTextCharFormat typing = currentCharFormat();
    clear();
    setCurrentCharFormat(typing);
}

void TEntryRichEdit::InsertText(int position, const QString &text, const TRichCharFormat &format)
{
    QTextCursor c(document());
    c.setPosition(qBound(0, position, length()));
    c.insertText(normalisedBreaks(text), toQt(format));
}

TRichCharFormat TEntryRichEdit::CharFormatAt(int position) const
{
    if (position < 0 || position >= length())
        return TypingFormat();
    QTextCursor c(document());
    c.setPosition(position);
    // A cursor reports the format of the character before it, hence the move to position + 1.
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return fromQt(c.charFormat());
}

void TEntryRichEdit::SetTextColor(int position, int count, TColor color)
{
    const int from = qBound(0, position, length());
    // The end is computed from the unclamped position: position -2 with count 5 colours characters
    // 0 to 2, not five characters.
    const int to = qBound(from, position + count, length());
    if (to <= from)
        return;
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // Only the foreground is set, so merging leaves font, style and charset alone.
    QTextCharFormat f;
    f.setForeground(QColorOf(color));
    c.mergeCharFormat(f);
}

TRichCharFormat TEntryRichEdit::TypingFormat() const
{
    return fromQt(currentCharFormat());
}

void TEntryRichEdit::SetTypingFormat(const TRichCharFormat &format)
{
    setCurrentCharFormat(toQt(format));
}

void TEntryRichEdit::SetAllText(const QString &text, const TRichCharFormat &format)
{
    clear();
    SetTypingFormat(format);
    InsertText(0, text, format);
    // Set again after the insertion has moved the caret, so that typing continues in format.
    SetTypingFormat(format);
}

void TEntryRichEdit::SetAllFont(const QString &name, int charset, int style, int size)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    f.setFontPointSize(size > 0 ? size : 1);
    f.setFontWeight((style & 1) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & 2);
    f.setFontUnderline(style & 4);
    f.setFontStrikeOut(style & 8);
    f.setProperty(CharsetProperty, charset);
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    c.mergeCharFormat(f);
    QTextCharFormat typing = currentCharFormat();
    // Merged rather than replaced, so the typing colour survives as the text colours do.
    typing.merge(f);
    setCurrentCharFormat(typing);
    SetCaretPosition(0);
}

int TEntryRichEdit::CaretLine() const
{
    const QTextCursor c = textCursor();
    int line = 0;
    // Adds up the wrapped lines of the blocks before the caret's, then its line within its own
    // block. With blocks of 3 and 2 lines, a caret on the last line gives 3 + 1 = 4. A block
    // without a layout yet counts as one line.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        const int lines = layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
        if (b == c.block()) {
            if (layout && layout->lineCount() > 0) {
                const QTextLine l = layout->lineForTextPosition(c.positionInBlock());
                if (l.isValid())
                    line += l.lineNumber();
            }
            return line;
        }
        line += lines;
    }
    return line;
}

int TEntryRichEdit::CaretColumn() const
{
    const QTextCursor c = textCursor();
    const QTextLayout *layout = c.block().layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(c.positionInBlock());
        // Counts from the start of the wrapped line: position 25 in the block on a line starting
        // at 20 gives column 5.
        if (l.isValid())
            return c.positionInBlock() - l.textStart();
    }
    return c.positionInBlock();
}

int TEntryRichEdit::LineCount() const
{
    // An empty document still has one block, so it needs its own case to give 0.
    if (length() == 0)
        return 0;
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

} // namespace jorvane
