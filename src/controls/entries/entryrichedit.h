#pragma once
// The rich edits of the calculator (expression box, x and y edits, result boxes): a QTextEdit in
// which every character keeps its own font and colour, seen by the analysis as an IRichEditor.
// Line breaks count as one character ("\r" in Text()), so positions match the caret.
// Also the status bar under an entry box (entry number, caret, state).
#include <QList>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "language/hosts/analysishost.h"
#include "platform/qtcolor.h"

class QPainter;

namespace jorvane {

class TEntryRichEdit : public QTextEdit, public IRichEditor {
    Q_OBJECT
public:
    explicit TEntryRichEdit(const QString &name, QWidget *parent = nullptr);

    QString Text() const override;
    int CaretPosition() const override;
    void SetCaretPosition(int position) override;
    TColor BackColor() const override;
    void SetBackColor(TColor color) override;
    void Clear() override;
    void InsertText(int position, const QString &text, const TRichCharFormat &format) override;
    TRichCharFormat CharFormatAt(int position) const override;
    void SetTextColor(int position, int count, TColor color) override;
    TRichCharFormat TypingFormat() const override;
    void SetTypingFormat(const TRichCharFormat &format) override;
    // One edit block of the document: laid out and signalled once, at the end. Emptying the
    // box (Clear) is part of it; the edit is not kept for undoing.
    void BeginEdit() override;
    void EndEdit() override;

    // Replaces the whole text, every character in format.
    void SetAllText(const QString &text, const TRichCharFormat &format);
    // Gives every character (and the typing format) this font, keeping the colours; the caret
    // goes to the start, unless a TEntryCaretsKept lives.
    void SetAllFont(const QString &name, int charset, int style, int size);
    // Caret line (visual lines, 0-based) and the number of lines.
    int CaretLine() const;
    int CaretColumn() const;
    int LineCount() const;
    bool AtStart() const { return CaretPosition() == 0; }

    // Wraps long text only between words and at the sign before an imaginary part, never inside
    // a number. Invisible joiners and break points kept in the document do this; they are not
    // part of Text(), of positions or of copied text.
    void SetKeepNumbersWhole(bool keep);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    // Pasted text is plain text in the entry's own look, as if typed: only text is offered.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int length() const;
    int toDocument(int position) const;
    int fromDocument(int position) const;
    void placeNumberBreaks();
    void fitWrapMode();
    TColor back_ = clWhite;
    bool keepNumbers_ = false;
    bool hasMarks_ = false; // the document holds joiners or break points
    QTextCursor edit_;      // holds the open edit block
    int editDepth_ = 0;
    bool undoWasEnabled_ = true;
};

// The bar of the entry status (entry number, caret position, state of the entry).
// While one lives, a new entry font leaves every caret where it is: the font a document holds
// is applied once the document is in place, and the caret positions it holds stay.
class TEntryCaretsKept {
public:
    TEntryCaretsKept();
    ~TEntryCaretsKept();
    TEntryCaretsKept(const TEntryCaretsKept &) = delete;
    TEntryCaretsKept &operator=(const TEntryCaretsKept &) = delete;
    static bool Active();
};

class TEntryStatusBar : public QWidget {
    Q_OBJECT
public:
    TEntryStatusBar(const QString &name, const QString &hint, QWidget *parent);
    QString PanelText; // panel 0
    void SetPanelText(const QString &text);
    // Bar 2 draws a picture and its text in a colour; bars 0 and 1 the text only.
    QPixmap Picture;
    QColor TextColor = Qt::black;
    bool Underline = false;
    // Width the bar needs for its text, reported with each new text and font, so that the row
    // refits whatever is painted when; a need of 0 is not reported.
    std::function<void(int needed)> OnNeededWidth;
    // The width a text needs in this bar, for a bar that draws its panel its own way
    // (OnDrawPanel); unset, the picture, the text and the margin as the bar draws them.
    std::function<int(const QString &text)> MeasureText;
    int NeededWidth() const;
    // Measures the text again and reports its need (once MeasureText is set, say).
    void Refit();
    QSize sizeHint() const override;
    // The same as a label: the text of panel 0.
    QString text() const { return PanelText; }
    void setText(const QString &text) { SetPanelText(text); }
    // When set, draws the panel inside its frame (painter and the panel's rectangle) instead
    // of the picture and text above.
    std::function<void(QPainter &painter, const QRect &panel)> OnDrawPanel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};

// Inserts an operator's text at the start of the edit's selection (the selection is kept as
// text) the way the pads and menus do: InsertTextInRichEdit with the caret after head, nothing
// selected, the owner window restored when minimised, the caret scrolled into view, the edit
// focused and a key-up posted to it (which refreshes the entry's status and hints).
void InsertIntoEntryEdit(TEntryRichEdit *edit, const TEntryLook &look, const QString &text,
                         const QString &head);

// Whether a paste has text to insert: data holds text that is not empty. The one rule of every
// window's "Coller" (the calculator, the history, the entries' pop-up menus, the graph windows).
bool MimeHoldsEntryText(const QMimeData *data);
// The same for the clipboard's contents.
bool ClipboardHoldsEntryText();

// The pictures of the entry states (typing, analysed, error, text added, memorised), 19 x 13.
inline constexpr int EntryStateFigureWidth = 19, EntryStateFigureHeight = 13;
QList<QPixmap> EntryStateFigures();

} // namespace jorvane
