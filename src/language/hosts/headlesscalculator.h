#pragma once
// A calculator without a window: rich editors kept in memory and the calculator's host
// services recorded, for the headless analysis driver and the tests of the analysis.
#include "language/hosts/analysishost.h"

#include <vector>

namespace jorvane {

// A rich editor in memory: the text and the format of every character, kept as an index into
// the few distinct formats used (a long line has a million characters but a handful of them).
class TMemoryRichEditor final : public IRichEditor {
public:
    QString Text() const override { return text_; }
    int CaretPosition() const override { return caret_; }
    void SetCaretPosition(int position) override;
    TColor BackColor() const override { return back_; }
    void SetBackColor(TColor color) override { back_ = color; }
    void Clear() override;
    void InsertText(int position, const QString &text, const TRichCharFormat &format) override;
    TRichCharFormat CharFormatAt(int position) const override;
    void SetTextColor(int position, int count, TColor color) override;
    TRichCharFormat TypingFormat() const override { return typing_; }
    void SetTypingFormat(const TRichCharFormat &format) override { typing_ = format; }
    void SetText(const QString &text);

private:
    // The index of Format in formats_, added when new.
    int formatIndex(const TRichCharFormat &format);

    QString text_;
    std::vector<int> chars_;
    std::vector<TRichCharFormat> formats_;
    TRichCharFormat typing_;
    TColor back_ = clWhite;
    int caret_ = 0;
};

class THeadlessCalculator final : public ICalculatorHost {
public:
    THeadlessCalculator();
    ~THeadlessCalculator() override;
    IRichEditor &RichEditExpression() override { return expression_; }
    IRichEditor &Edit1() override { return x_; }
    IRichEditor &Edit2() override { return y_; }
    IRichEditor &Edit3() override { return result_; }
    TEntryLook EntryLook() const override { return TEntryLook(); }
    void SetStatusState(int state) override { StatusState = state; }
    void LabelErreurHasNewText(const QString &text) override;
    TComplexData PanelX() const override;
    TComplexData PanelY() const override;
    void SetPanelX(TComplexData x) override;
    void SetPanelY(TComplexData y) override;
    void UpdateCursorAndBlockPos(bool) override {}
    void TBItemEffacerEntreeCoursClick() override;
    void EntryAppended() override {}
    void EntryCommandsAfterStore() override {}
    void SetMemoriseOffer(const QString &caption) override;
    QString TakeHistoryNote() override;
    void SetHistoryNote(const QString &note) override { HistoryNote = note; }
    void AddHistoryLine(const QString &line) override { HistoryLines.append(line); }

    // Types `text` into the expression box and analyses it as Enter would.
    void Enter(const QString &text);
    // True while the analysis offers a named definition (f(x)=..., a=...) for memorising.
    bool NamedDefinitionOffered() const;
    // Presses the memorise button: stores the offered definition; returns the head it is
    // stored under, empty when nothing was stored.
    QString PressMemorise();

    int StatusState = 1;
    QString StatusText;
    QString MemoriseCaption;
    QString HistoryNote;
    QStringList HistoryLines;

private:
    TMemoryRichEditor expression_, x_, y_, result_;
};

} // namespace jorvane
