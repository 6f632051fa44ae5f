#pragma once
// The rich edits of the calculator (expression box, x and y edits, result boxes): a QTextEdit in
// which every character keeps its own font and colour, seen by the analysis as an IRichEditor.
// Line breaks count as one character ("\r" in Text()), so positions match the caret.
#include <QTextEdit>

#include "language/analysishost.h"
#include "platform/qtcolor.h"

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

    // Replaces the whole text, every character in format.
    void SetAllText(const QString &text, const TRichCharFormat &format);
    // Gives every character (and the typing format) this font, keeping the colours; the caret
    // goes to the start.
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
    // Pasted text is plain text in the entry's own look, as if typed.
    void insertFromMimeData(const QMimeData *source) override;

private:
    int length() const;
    int toDocument(int position) const;
    int fromDocument(int position) const;
    void placeNumberBreaks();
    TColor back_ = clWhite;
    bool keepNumbers_ = false;
    bool hasMarks_ = false; // the document holds joiners or break points
};

} // namespace jorvane
