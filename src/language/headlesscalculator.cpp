/*
 * Provides a rich text editor held in memory and a calculator host that needs no window, so an
 * entry can be analysed and its outcome read back as plain state. The editor keeps one format
 * beside each character, and its text and formats have to change together. The host registers
 * itself as the calculator host on construction. Enter fills the expression box before it starts
 * the analysis, because storing an entry reads the text back from that box.
 */
#include "language/headlesscalculator.h"

#include "language/entryeditor.h"

#include <algorithm>

namespace jorvane {

void TMemoryRichEditor::SetCaretPosition(int position)
{
    caret_ = std::clamp(position, 0, int(text_.size()));
}

void TMemoryRichEditor::Clear()
{
    text_.clear();
    formats_.clear();
    caret_ = 0;
}

void TMemoryRichEditor::InsertText(int position, const QString &text,
                                   const TRichCharFormat &format)
{
    position = std::clamp(position, 0, int(text_.size()));
    text_.insert(position, text);
    // As many formats as inserted characters go in at the same place, or later positions would
    // show a neighbour's format. Inserting "XY" at 2 leaves the caret at 4.
    formats_.insert(formats_.begin() + position, std::size_t(text.size()), format);
    caret_ = position + int(text.size());
}

TRichCharFormat TMemoryRichEditor::CharFormatAt(int position) const
{
    // The end of the text holds no character, so typing_ answers there.
    if (position < 0 || position >= int(formats_.size()))
        return typing_;
    return formats_[std::size_t(position)];
}

void TMemoryRichEditor::SetTextColor(int position, int count, TColor color)
{
    // A range may overhang either end: position -2 with count 5 colours 0 to 2.
    const int end = std::min(int(formats_.size()), position + count);
    for (int i = std::max(position, 0); i < end; ++i)
        formats_[std::size_t(i)].Color = color;
}

void TMemoryRichEditor::SetText(const QString &text)
{
    Clear();
    InsertText(0, text, typing_);
}

THeadlessCalculator::THeadlessCalculator()
{
    setCalculatorHost(this);
}

THeadlessCalculator::~THeadlessCalculator()
{
    // Another host may have been installed since, and its registration must survive this one's
    // end.
    if (calculatorHost() == this)
        setCalculatorHost(nullptr);
}

void THeadlessCalculator::LabelErreurHasNewText(const QString &text)
{
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    StatusText = shown;
}

TComplexData THeadlessCalculator::PanelX() const
{
    return calculatorPanels().PanelX;
}

TComplexData THeadlessCalculator::PanelY() const
{
    return calculatorPanels().PanelY;
}

void THeadlessCalculator::SetPanelX(TComplexData x)
{
    calculatorPanels().PanelX = x;
}

void THeadlessCalculator::SetPanelY(TComplexData y)
{
    calculatorPanels().PanelY = y;
}

void THeadlessCalculator::TBItemEffacerEntreeCoursClick()
{
    TEntryLists &lists = entryLists();
    const int i = lists.CurrentEntryIndex;
    // An index equal to the list's size stands for a new entry that is not stored yet; then the
    // boxes are emptied and the lists stay as they are.
    if (i >= 0 && i < lists.EntryTexts.size()) {
        lists.EntryTexts.removeAt(i);
        if (i < lists.EntryResults.size())
            lists.EntryResults.removeAt(i);
    }
    expression_.Clear();
    result_.Clear();
}

QString THeadlessCalculator::TakeHistoryNote()
{
    QString note;
    // The swap leaves HistoryNote empty, so a note is handed out once.
    note.swap(HistoryNote);
    return note;
}

void THeadlessCalculator::Enter(const QString &text)
{
    expression_.SetText(text);
    entryAnalysis().AnalyseEntry(TEntrySource::Calculator, text);
}

} // namespace jorvane
