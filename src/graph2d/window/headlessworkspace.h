#pragma once
// The document workspace of a work without windows (the analysis driver, tests, benchmarks):
// the calculator state as the core keeps it, and the main 2D window's share written empty
// (the default graph parameters, no object, no function) and read into no window. The text
// and hint options are those of the settings.
#include "documents/documentworkspace.h"

namespace jorvane {

class THeadlessDocumentWorkspace : public IDocumentWorkspace {
public:
    void WriteCalculatorState(BinaryWriter &f) override;
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override;
    // Only the main 2D window, hidden.
    TWindowPresence WindowPresence(TDocumentWindow window) const override;
    void WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                          const QString &fileName) override;
    // The main 2D window's share read whole and checked, then dropped; any other window fails.
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f,
                                      const QString &fileName, const QString &version) override;
    TFixedDomainItem FixedDomainItem(TDocumentWindow) const override { return {}; }
    void PrepareWindows(const TWindowPresences &, bool) override {}
    void FinishWindows(const TWindowPresences &,
                       const std::array<TFixedDomainItem, DocumentWindowCount> &, bool) override
    {
    }
    TDocumentTextOptions TextOptions() const override;
    TDocumentHintOptions HintOptions() const override;
    void RestoreTextOptions(const TDocumentTextOptions &text) override;
    void RestoreHintOptions(const TDocumentHintOptions &hint) override;
    void OptionsRestored() override {}
};

} // namespace jorvane
