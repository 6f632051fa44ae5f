/*
 * Carries the analysis's requests to write and colour an entry over to the rich editors of the
 * calculator and the examples window. A writer opens one edit at the first change and keeps it
 * open across the pieces that follow, until a request such as placing the caret closes it. The
 * window adapter picks the editor for a context and returns a writer that it keeps owning itself.
 */
#include "language/hosts/calculatorwindows.h"

namespace jorvane {

void TRichEditorEntry::beginEdit()
{
    // The flag lets through one BeginEdit per open edit, however many pieces arrive, so that a
    // single EndEdit balances it.
    if (editing_)
        return;
    editing_ = true;
    edit_.BeginEdit();
}

void TRichEditorEntry::endEdit()
{
    if (!editing_)
        return;
    editing_ = false;
    edit_.EndEdit();
}

void TRichEditorEntry::Clear()
{
    // The emptying and the text written next make one edit.
    beginEdit();
    edit_.Clear();
}

void TRichEditorEntry::SetBackgroundColor(int colour)
{
    edit_.SetBackColor(colour);
}

void TRichEditorEntry::AppendText(const QString &text, int colour)
{
    TRichCharFormat f = look_.Format(colour);
    // -1 means no style was set and the look's own style stays; 0 is a real choice, plain text.
    if (style_ >= 0)
        f.Style = style_;
    beginEdit();
    // Past the end rather than at the text's length: reading the text for each piece would
    // copy the whole entry per token.
    edit_.InsertText(RichTextEnd, text, f);
}

void TRichEditorEntry::ColourRange(int start, int length, int colour)
{
    beginEdit();
    edit_.SetTextColor(start, length, colour);
}

void TRichEditorEntry::MoveCaretToEnd()
{
    endEdit();
    edit_.SetCaretPosition(RichTextEnd);
}

void TRichEditorEntry::SetTypingAttributes(const QString &fontName, int size, int fontStyle)
{
    endEdit();
    // Starting from the current typing format keeps its colour and charset, which the caller does
    // not pass.
    TRichCharFormat f = edit_.TypingFormat();
    f.Name = fontName;
    f.Size = size;
    f.Style = fontStyle;
    edit_.SetTypingFormat(f);
}

void TRichEditorEntry::SetPlainText(const QString &text)
{
    endEdit();
    edit_.Clear();
    edit_.InsertText(0, text, edit_.TypingFormat());
}

TExamplesEditors &examplesEditors()
{
    static TExamplesEditors editors;
    return editors;
}

IEntryEditor *TCalculatorAnalysisWindows::EntryControl(int context)
{
    IRichEditor *edit = nullptr;
    switch (context) {
    case acCalculator: edit = &host_.RichEditExpression(); break;
    case acCalculatorX: edit = &host_.Edit1(); break;
    case acCalculatorY: edit = &host_.Edit2(); break;
    case acExamples: edit = examplesEditors().Expression; break;
    default: return nullptr;
    }
    if (!edit)
        return nullptr;
    // Replacing the writer destroys the previous one, whose destructor ends an edit still open. A
    // pointer from an earlier call is invalid from here on.
    entry_ = std::make_unique<TRichEditorEntry>(*edit, host_.EntryLook());
    return entry_.get();
}

IEntryEditor *TCalculatorAnalysisWindows::ResultBox(int context)
{
    IRichEditor *box = nullptr;
    switch (context) {
    case acCalculator:
    case acCalculatorX:
    case acCalculatorY: box = &host_.Edit3(); break;
    case acExamples: box = examplesEditors().Result; break;
    default: return nullptr;
    }
    if (!box)
        return nullptr;
    result_ = std::make_unique<TRichEditorEntry>(*box, host_.EntryLook());
    return result_.get();
}

void TCalculatorAnalysisWindows::SetAnalysisState(int context, int state)
{
    // The status belongs to the expression box alone: states from the x and y edits or the
    // examples are dropped.
    if (context == acCalculator)
        host_.SetStatusState(state);
}

void TCalculatorAnalysisWindows::LabelErreurHasNewText(int context, const QString &text)
{
    if (context == acCalculator)
        host_.LabelErreurHasNewText(text);
}

} // namespace jorvane
