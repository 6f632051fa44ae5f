#pragma once
// The calculator's part of a document workspace: the calculator state as the core keeps it and
// the text and hint options of the settings. The windows' shares are the subclass's.
#include "documents/documentworkspace.h"

namespace jorvane {

// The options a document restored reach every window: the recent-file lists' lengths and
// visibility, the imaginary-unit button and the hint items.
void ApplyRestoredOptionsToWindows();

class TCalculatorDocumentWorkspace : public IDocumentWorkspace {
public:
    void WriteCalculatorState(BinaryWriter &f) override;
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override;
    TFixedDomainItem FixedDomainItem(TDocumentWindow) const override { return {}; }
    void PrepareWindows(const TWindowPresences &, bool) override {}
    void FinishWindows(const TWindowPresences &, const std::array<TFixedDomainItem, DocumentWindowCount> &,
                       bool) override
    {
    }
    TDocumentTextOptions TextOptions() const override;
    TDocumentHintOptions HintOptions() const override;
    void RestoreTextOptions(const TDocumentTextOptions &text) override;
    void RestoreHintOptions(const TDocumentHintOptions &hint) override;
    void OptionsRestored() override;
    void DocumentApplied() override;
};

} // namespace jorvane
