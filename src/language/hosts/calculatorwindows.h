#pragma once
// The calculator as the analysis's reports reach it: the entry and result controls of the
// lexer and the colouring (IEntryEditor, IAnalysisWindows) served by the calculator's rich
// editors (IRichEditor, ICalculatorHost), so that one window implementation serves both.
#include "language/hosts/analysishost.h"
#include "language/hosts/entryeditor.h"

namespace jorvane {

// An IEntryEditor over a rich editor: appended text takes the entry font with the colour given.
// The emptying, the pieces appended and the ranges recoloured one after the other make one edit
// of the editor (BeginEdit), which ends at Refresh or at a request that reads or places
// something (the caret, the typing font, a plain text): an entry written token by token is laid
// out once.
class TRichEditorEntry final : public IEntryEditor {
public:
    TRichEditorEntry(IRichEditor &edit, const TEntryLook &look) : edit_(edit), look_(look) {}
    ~TRichEditorEntry() override { endEdit(); }
    bool IsRichText() const override { return true; }
    void Clear() override;
    void SetBackgroundColor(int colour) override;
    void SetWriteStyle(int fontStyle) override { style_ = fontStyle; }
    void AppendText(const QString &text, int colour) override;
    void ColourRange(int start, int length, int colour) override;
    void MoveCaretToEnd() override;
    void SetTypingAttributes(const QString &fontName, int size, int fontStyle) override;
    void SetPlainText(const QString &text) override;
    void Refresh() override { endEdit(); }

private:
    void beginEdit();
    void endEdit();
    IRichEditor &edit_;
    TEntryLook look_;
    int style_ = -1;
    bool editing_ = false;
};

// The examples window's expression and result editors while that window exists (both nullptr
// otherwise): the analysis of its line colours the one and writes into the other.
struct TExamplesEditors {
    IRichEditor *Expression = nullptr;
    IRichEditor *Result = nullptr;
};
TExamplesEditors &examplesEditors();

// IAnalysisWindows for the calculator's contexts (expression box, x and y edits) and the
// examples window's; the graph contexts are the graph windows'. Used when no other window
// layer is attached, and by the graph windows' layer for these contexts.
class TCalculatorAnalysisWindows final : public IAnalysisWindows {
public:
    explicit TCalculatorAnalysisWindows(ICalculatorHost &host) : host_(host) {}
    IEntryEditor *EntryControl(int context) override;
    IEntryEditor *ResultBox(int context) override;
    void SetAnalysisState(int context, int state) override;
    void LabelErreurHasNewText(int context, const QString &text) override;

private:
    ICalculatorHost &host_;
    std::unique_ptr<TRichEditorEntry> entry_, result_;
};

} // namespace jorvane
