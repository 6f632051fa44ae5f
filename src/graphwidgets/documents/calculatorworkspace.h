#pragma once
// The document workspace of the calculator alone: the calculator state as the core keeps it and
// the text and hint options of the settings, with no graph window. A window's share can be
// neither written nor read here; the graph windows' workspaces add their shares over it.
#include "documents/documentworkspace.h"

namespace jorvane {

class TCalculatorDocumentWorkspace : public IDocumentWorkspace {
public:
    void WriteCalculatorState(BinaryWriter &f) override;
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override;
    // No window.
    TWindowPresence WindowPresence(TDocumentWindow) const override { return {}; }
    // Never asked (no window is present): fails.
    void WriteWindowShare(TDocumentWindow window, BinaryWriter &f, const QString &fileName) override;
    // No window can take a share: null.
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f, const QString &fileName,
                                      const QString &version) override;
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
    void OptionsRestored() override {}
};

} // namespace jorvane
