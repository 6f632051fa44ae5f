#include "language/hosts/calculatorwindows.h"

namespace jorvane {

void TRichEditorEntry::AppendText(const QString &text, int colour)
{
    TRichCharFormat f = look_.Format(colour);
    if (style_ >= 0)
        f.Style = style_;
    // The end is taken before the insertion: a copy of the text held across it would make the
    // editor copy its whole text for every piece appended.
    const int end = int(edit_.Text().size());
    edit_.InsertText(end, text, f);
}

void TRichEditorEntry::ColourRange(int start, int length, int colour)
{
    edit_.SetTextColor(start, length, colour);
}

void TRichEditorEntry::SetTypingAttributes(const QString &fontName, int size, int fontStyle)
{
    TRichCharFormat f = edit_.TypingFormat();
    f.Name = fontName;
    f.Size = size;
    f.Style = fontStyle;
    edit_.SetTypingFormat(f);
}

void TRichEditorEntry::SetPlainText(const QString &text)
{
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
    if (context == acCalculator)
        host_.SetStatusState(state);
}

void TCalculatorAnalysisWindows::LabelErreurHasNewText(int context, const QString &text)
{
    if (context == acCalculator)
        host_.LabelErreurHasNewText(text);
}

} // namespace jorvane
