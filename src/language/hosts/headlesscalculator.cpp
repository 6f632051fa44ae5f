/*
 * Keeps rich text in memory and serves the analysis's calculator calls from it, so an entry can be
 * analysed with no window on screen. The editor holds one format index per character beside its
 * text, and its edits keep the two equally long. The calculator installs itself as the global host
 * when constructed; an entry is put in the expression box and passed to the analysis, and what is
 * reported back lands in plain fields. Panel values, entry lists and the pending definition are
 * shared globals, not part of the object.
 */
#include "language/hosts/headlesscalculator.h"

#include "language/hosts/entryeditor.h"
#include "language/entry/memorise.h"

#include <algorithm>

namespace jorvane {

void TMemoryRichEditor::SetCaretPosition(int position)
{
    caret_ = std::clamp(position, 0, int(text_.size()));
}

void TMemoryRichEditor::Clear()
{
    text_.clear();
    chars_.clear();
    formats_.clear();
    caret_ = 0;
}

// An index stays valid until Clear, because formats are appended and never removed or reordered
// before that.
int TMemoryRichEditor::formatIndex(const TRichCharFormat &format)
{
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end())
        return int(found - formats_.begin());
    formats_.push_back(format);
    return int(formats_.size()) - 1;
}

void TMemoryRichEditor::InsertText(int position, const QString &text,
                                   const TRichCharFormat &format)
{
    // The clamp makes inserting "de" at 9 into "abc" land at 3, leaving the caret at 5.
    position = std::clamp(position, 0, int(text_.size()));
    text_.insert(position, text);
    const int index = text.isEmpty() ? 0 : formatIndex(format);
    chars_.insert(chars_.begin() + position, std::size_t(text.size()), index);
    caret_ = position + int(text.size());
}

TRichCharFormat TMemoryRichEditor::CharFormatAt(int position) const
{
    if (position < 0 || position >= int(chars_.size()))
        return typing_;
    return formats_[std::size_t(chars_[std::size_t(position)])];
}

void TMemoryRichEditor::SetTextColor(int position, int count, TColor color)
{
    const int end = std::min(int(chars_.size()), position + count);
    // Each format met gets its recoloured twin once.
    std::vector<int> recoloured;
    // For characters with format indices 0, 0, 1 the twin is looked up twice; the second character
    // reuses the first one's.
    for (int i = std::max(position, 0); i < end; ++i) {
        const auto old = std::size_t(chars_[std::size_t(i)]);
        if (recoloured.size() <= old)
            recoloured.resize(old + 1, -1);
        if (recoloured[old] < 0) {
            // Works on a copy, since formatIndex may grow formats_ and invalidate references into
            // it.
            TRichCharFormat f = formats_[old];
            f.Color = color;
            recoloured[old] = formatIndex(f);
        }
        chars_[std::size_t(i)] = recoloured[old];
    }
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
    // A host installed later by someone else must stay in place.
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
    // The results list may be shorter than the texts, so it has its own check. Both boxes are
    // emptied even when the index names no entry.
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

void THeadlessCalculator::SetMemoriseOffer(const QString &caption)
{
    MemoriseCaption = caption;
    // A withdrawn offer is forgotten, as the window frees it when its button hides.
    if (caption.isEmpty())
        pendingDefinition(3).clear();
}

bool THeadlessCalculator::NamedDefinitionOffered() const
{
    const TPendingDefinition &offer = pendingDefinition(3);
    return offer.PendingDefinition && !offer.PendingDefinitionName.isEmpty();
}

QString THeadlessCalculator::PressMemorise()
{
    const TMemoriseResult r = MemoriseCandidate(3);
    const bool stored =
        r.Outcome == TMemoriseOutcome::Memorised || r.Outcome == TMemoriseOutcome::Redefined;
    return stored ? r.Head : QString();
}

} // namespace jorvane
