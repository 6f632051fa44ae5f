#include "controls/entries/entryrichedit.h"

#include "controls/widgets/storedtext.h"
#include "platform/fontlist.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainterPath>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

namespace jorvane {

namespace {

constexpr int CharsetProperty = QTextFormat::UserProperty + 1;
// The font name as stored, when the format draws in another family.
constexpr int StoredFamilyProperty = QTextFormat::UserProperty + 2;
// Room after the text of a status bar.
constexpr int StatusTextMargin = 6;

QTextCharFormat toQt(const TRichCharFormat &f)
{
    QTextCharFormat q;
    // Drawn in the family matched for a name this system lacks; the stored name is kept beside
    // it and read back as it was.
    q.setFontFamilies({DrawnFontFamily(f.Name)});
    q.setProperty(StoredFamilyProperty, f.Name);
    q.setForeground(QColorOf(f.Color));
    // A size of 0 is a format that never had one (a fresh box's): the box's font serves.
    if (f.Size > 0)
        q.setFontPointSize(f.Size);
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
    f.Name = q.hasProperty(StoredFamilyProperty) ? q.stringProperty(StoredFamilyProperty)
                                                 : fam.isEmpty() ? QString() : fam.front();
    const QColor c = q.foreground().color();
    f.Color = RGBColor(c.red(), c.green(), c.blue());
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
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// Kept after a decimal point so that no line breaks inside a number, and before the sign of an
// imaginary part so that a line may break there.
constexpr char16_t WordJoiner = 0x2060;
constexpr char16_t BreakPoint = 0x200B;
// Over this many characters the marks are dropped: placing them costs a pass over the text.
constexpr int MarkedLengthLimit = 20000;

bool isMark(QChar c)
{
    return c.unicode() == WordJoiner || c.unicode() == BreakPoint;
}

QString withoutMarks(QString t)
{
    t.removeIf(isMark);
    return t;
}

// A small figure of our own per entry state: a head and a body in the state's colour, with a
// mark that tells the states apart without colour.
QPixmap figure(const QColor &color, int mark)
{
    QPixmap p(EntryStateFigureWidth, EntryStateFigureHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(color.darker(140), 1));
    g.setBrush(color);
    g.drawEllipse(QRectF(2.5, 0.5, 5, 5));
    g.drawRoundedRect(QRectF(1.5, 6.5, 7, 6), 2, 2);
    g.setPen(QPen(color.darker(160), 1.6));
    switch (mark) {
    case 0: // typing: a question mark
        g.drawText(QRectF(10, 0, 9, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case 1: // analysed: a tick
        g.drawPolyline(QPolygonF({QPointF(11, 7), QPointF(13, 10), QPointF(17, 3)}));
        break;
    case 2: // error: a cross
        g.drawLine(QPointF(11, 3), QPointF(17, 10));
        g.drawLine(QPointF(17, 3), QPointF(11, 10));
        break;
    case 3: // text added: a plus
        g.drawLine(QPointF(14, 2), QPointF(14, 11));
        g.drawLine(QPointF(10, 6.5), QPointF(18, 6.5));
        break;
    default: // memorised: a small box
        g.drawRect(QRectF(11, 3, 6, 7));
        break;
    }
    return p;
}

} // namespace

TEntryRichEdit::TEntryRichEdit(const QString &name, QWidget *parent) : QTextEdit(parent)
{
    setObjectName(name);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    SetBackColor(clWhite);
    // Before the change is laid out.
    connect(document(), &QTextDocument::contentsChange, this, [this] { fitWrapMode(); });
    // Entries go into documents: a character they cannot hold is kept out when typed (and when
    // pasted or dropped, by insertFromMimeData).
    KeepTypedStoredText(this);
}

// Lines break between words, a word longer than the line anywhere. A text with no place to
// break between words ("1+1+...+1") is broken anywhere from the start: the same lines, but Qt
// then lays it out in one pass instead of looking, for every line, over the whole rest of the
// text for the end of a word (its lay-out grew with the square of the text: a second for
// 16,000 characters in colours).
void TEntryRichEdit::fitWrapMode()
{
    if (keepNumbers_ || lineWrapMode() == QTextEdit::NoWrap)
        return;
    const QString text = toPlainText();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype first = breaks.toNextBoundary();
    const QTextOption::WrapMode wanted = first > 0 && first < text.size()
                                             ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                             : QTextOption::WrapAnywhere;
    if (wordWrapMode() != wanted)
        setWordWrapMode(wanted);
}

bool MimeHoldsEntryText(const QMimeData *data)
{
    return data && data->hasText() && !data->text().isEmpty();
}

bool ClipboardHoldsEntryText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && MimeHoldsEntryText(clipboard->mimeData());
}

bool TEntryRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return MimeHoldsEntryText(source);
}

void TEntryRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (!MimeHoldsEntryText(source) || isReadOnly())
        return;
    QTextCursor c = textCursor();
    c.insertText(KeepStoredTextFor(this, source->text()), currentCharFormat());
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData *TEntryRichEdit::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    if (hasMarks_ && data)
        data->setText(withoutMarks(data->text()));
    return data;
}

void TEntryRichEdit::SetKeepNumbersWhole(bool keep)
{
    keepNumbers_ = keep;
    if (keep)
        setWordWrapMode(QTextOption::WordWrap);
    else
        fitWrapMode();
    placeNumberBreaks();
}

// Positions seen from outside count only the text's own characters.
int TEntryRichEdit::length() const
{
    const int n = qMax(0, document()->characterCount() - 1);
    if (!hasMarks_)
        return n;
    const QString t = toPlainText();
    return n - int(std::count_if(t.cbegin(), t.cend(), isMark));
}

int TEntryRichEdit::toDocument(int position) const
{
    if (!hasMarks_)
        return position;
    const QString t = toPlainText();
    int seen = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (isMark(t.at(i)))
            continue;
        if (seen == position)
            return i;
        ++seen;
    }
    return int(t.size());
}

int TEntryRichEdit::fromDocument(int position) const
{
    if (!hasMarks_)
        return position;
    const QString t = toPlainText();
    int seen = 0;
    for (int i = 0; i < position && i < t.size(); ++i)
        seen += isMark(t.at(i)) ? 0 : 1;
    return seen;
}

// Puts a joiner after every decimal point that follows a digit and a break point before every
// sign that follows a digit or a point (the sign between the real and imaginary parts; an
// exponent's sign follows a letter), and removes the marks that no longer belong.
void TEntryRichEdit::placeNumberBreaks()
{
    const QString text = toPlainText();
    const bool wanted = keepNumbers_ && text.size() <= MarkedLengthLimit;
    if (!wanted && !hasMarks_)
        return;
    QString marked;
    int marks = 0; // placed in `marked`
    if (wanted) {
        marked.reserve(text.size() + 8);
        QChar previous;
        for (QChar c : text) {
            if (isMark(c))
                continue;
            if ((c == u'+' || c == u'-') && (previous.isDigit() || previous == u'.')) {
                marked.append(QChar(BreakPoint));
                ++marks;
            }
            marked.append(c);
            if (c == u'.' && previous.isDigit()) {
                marked.append(QChar(WordJoiner));
                ++marks;
            }
            previous = c;
        }
    } else {
        marked = withoutMarks(text);
    }
    hasMarks_ = marks > 0;
    if (marked == text)
        return;
    // Walk both texts together: remove the marks that go, insert those that come, each in the
    // look of the character before it.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor c(document());
    int i = 0, j = 0, docPos = 0;
    while (i < text.size() || j < marked.size()) {
        if (i < text.size() && j < marked.size() && text.at(i) == marked.at(j)) {
            ++i, ++j, ++docPos;
        } else if (i < text.size() && isMark(text.at(i))) {
            c.setPosition(docPos);
            c.setPosition(docPos + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            ++i;
        } else {
            c.setPosition(docPos);
            c.insertText(QString(marked.at(j)));
            ++j, ++docPos;
        }
    }
    document()->setUndoRedoEnabled(undo);
}

QString TEntryRichEdit::Text() const
{
    QString t = toPlainText();
    if (hasMarks_)
        t.removeIf(isMark);
    t.replace(u'\n', u'\r');
    return t;
}

int TEntryRichEdit::CaretPosition() const
{
    return fromDocument(textCursor().position());
}

void TEntryRichEdit::SetCaretPosition(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(toDocument(qBound(0, position, length())));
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
    const QTextCharFormat typing = currentCharFormat();
    if (editDepth_ > 0) {
        // Within the edit that writes the new text: the box is laid out once, for the new text
        // alone (emptied on its own, it would lay out the new text twice: once wide, once
        // narrowed by the scroll bar the text brings back).
        edit_.select(QTextCursor::Document);
        edit_.removeSelectedText();
        // The lines of the old text go too: every piece written next would walk them again.
        edit_.block().clearLayout();
    } else {
        clear();
    }
    hasMarks_ = false;
    setCurrentCharFormat(typing);
}

void TEntryRichEdit::InsertText(int position, const QString &text, const TRichCharFormat &format)
{
    QTextCursor c(document());
    c.setPosition(toDocument(qBound(0, position, length())));
    c.insertText(normalisedBreaks(text), toQt(format));
    if (keepNumbers_ || hasMarks_)
        placeNumberBreaks();
}

TRichCharFormat TEntryRichEdit::CharFormatAt(int position) const
{
    if (position < 0 || position >= length())
        return TypingFormat();
    const int at = toDocument(position);
    QTextCursor c(document());
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    return fromQt(c.charFormat());
}

void TEntryRichEdit::SetTextColor(int position, int count, TColor color)
{
    const int from = qBound(0, position, length());
    const int to = qBound(from, position + count, length());
    if (to <= from)
        return;
    QTextCursor c(document());
    c.setPosition(toDocument(from));
    c.setPosition(toDocument(to), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(QColorOf(color));
    c.mergeCharFormat(f);
}

TRichCharFormat TEntryRichEdit::TypingFormat() const
{
    // A fresh box's typing format names no family and no size: they are the box's font's.
    // Read as nothing, they came back as a 1-point font once set again.
    QTextCharFormat q = currentCharFormat();
    if (q.fontPointSize() <= 0 && font().pointSizeF() > 0)
        q.setFontPointSize(font().pointSizeF());
    if (!q.hasProperty(StoredFamilyProperty) && q.fontFamilies().toStringList().isEmpty())
        q.setFontFamilies(QStringList{font().family()});
    return fromQt(q);
}

void TEntryRichEdit::SetTypingFormat(const TRichCharFormat &format)
{
    setCurrentCharFormat(toQt(format));
}

void TEntryRichEdit::BeginEdit()
{
    if (editDepth_++ > 0)
        return;
    // A text written back by the program is no step the user can undo, as after an emptying.
    undoWasEnabled_ = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    edit_ = QTextCursor(document());
    edit_.beginEditBlock();
}

void TEntryRichEdit::EndEdit()
{
    if (editDepth_ == 0 || --editDepth_ > 0)
        return;
    edit_.endEditBlock();
    edit_ = QTextCursor();
    document()->setUndoRedoEnabled(undoWasEnabled_);
}

void TEntryRichEdit::SetAllText(const QString &text, const TRichCharFormat &format)
{
    clear();
    hasMarks_ = false;
    SetTypingFormat(format);
    InsertText(0, text, format);
    SetTypingFormat(format);
}

void TEntryRichEdit::SetAllFont(const QString &name, int charset, int style, int size)
{
    QTextCharFormat f;
    f.setFontFamilies({DrawnFontFamily(name)});
    f.setProperty(StoredFamilyProperty, name);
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
    typing.merge(f);
    setCurrentCharFormat(typing);
    if (!TEntryCaretsKept::Active())
        SetCaretPosition(0);
}

namespace {
int &entryCaretsKeptCount()
{
    static int count = 0;
    return count;
}
} // namespace

TEntryCaretsKept::TEntryCaretsKept() { ++entryCaretsKeptCount(); }

TEntryCaretsKept::~TEntryCaretsKept() { --entryCaretsKeptCount(); }

bool TEntryCaretsKept::Active() { return entryCaretsKeptCount() > 0; }

int TEntryRichEdit::CaretLine() const
{
    const QTextCursor c = textCursor();
    int line = 0;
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
        if (l.isValid())
            return c.positionInBlock() - l.textStart();
    }
    return c.positionInBlock();
}

int TEntryRichEdit::LineCount() const
{
    if (length() == 0)
        return 0;
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

// ---- entry status bar

TEntryStatusBar::TEntryStatusBar(const QString &name, const QString &hint, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setToolTip(hint);
    setFixedHeight(18);
}

void TEntryStatusBar::SetPanelText(const QString &text)
{
    PanelText = text;
    update();
    Refit();
}

int TEntryStatusBar::NeededWidth() const
{
    if (MeasureText)
        return MeasureText(PanelText);
    // As paintEvent draws it: one pixel of frame, the picture and its gap, the text, the margin.
    if (Picture.isNull() ? PanelText.isEmpty() : PanelText.size() <= 1)
        return 0;
    const int x = 1 + (Picture.isNull() ? 0 : Picture.width() + 2);
    return QFontMetrics(font()).horizontalAdvance(PanelText) + x + StatusTextMargin + 1;
}

void TEntryStatusBar::Refit()
{
    const int needed = NeededWidth();
    if (needed > 0 && OnNeededWidth)
        OnNeededWidth(needed);
}

void TEntryStatusBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Refit();
}

QSize TEntryStatusBar::sizeHint() const
{
    return QSize(80, 18);
}

void TEntryStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (OnDrawPanel) {
        OnDrawPanel(p, r.adjusted(1, 1, -1, -1));
        return;
    }
    QFont f = font();
    f.setUnderline(Underline);
    p.setFont(f);
    p.setPen(TextColor);
    int x = r.left() + 1;
    if (!Picture.isNull()) {
        p.drawPixmap(x, r.bottom() - Picture.height() + 1 - 2, Picture);
        x += Picture.width() + 2;
    }
    p.drawText(QRect(x, r.top(), r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               PanelText);
}

QList<QPixmap> EntryStateFigures()
{
    return {figure(QColor(90, 90, 90), 0), figure(QColor(40, 90, 220), 1),
            figure(QColor(220, 40, 40), 2), figure(QColor(150, 150, 150), 3),
            figure(QColor(38, 221, 29), 4)};
}

void InsertIntoEntryEdit(TEntryRichEdit *edit, const TEntryLook &look, const QString &text,
                         const QString &head)
{
    if (!edit)
        return;
    QTextCursor c = edit->textCursor();
    if (c.hasSelection()) {
        c.setPosition(c.selectionStart());
        edit->setTextCursor(c);
    }
    QWidget *owner = edit->window();
    if (owner && owner->isMinimized())
        owner->showNormal();
    InsertTextInRichEdit(*edit, look, text, head);
    edit->ensureCursorVisible();
    // The keys typed next go to the edit: its window takes the activation from the pad or list
    // that was clicked (a window manager leaves the keyboard with the clicked window otherwise).
    if (owner && !owner->isActiveWindow()) {
        owner->raise();
        owner->activateWindow();
    }
    edit->setFocus();
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier));
}

} // namespace jorvane
