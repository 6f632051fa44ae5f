#pragma once
// The document workspace of the program with its 3D windows, over the workspace of the rest of
// the work (the calculator, and the 2D windows where the program has them), which it is given
// and which keeps everything but the 3D windows: each 3D window that exists writes its share; a
// share read is first checked whole without any window, and only when the whole document is
// known to be sound is it read again into its window (made then when the document holds it).
// The first picture after a read comes from the grids the document held.
#include "documents/documentworkspace.h"

namespace jorvane {

class TGraph3DDocumentWorkspace : public IDocumentWorkspace {
public:
    // makeAbsentWindows: a 3D window the document holds and the run has not made yet is made
    // (the program). Otherwise (the analysis driver, whose runs drive their own windows alone)
    // the share of such a window is checked whole and dropped.
    explicit TGraph3DDocumentWorkspace(IDocumentWorkspace &inner, bool makeAbsentWindows = true)
        : inner_(inner), makeAbsentWindows_(makeAbsentWindows)
    {
    }
    // The workspace of the rest of the work.
    IDocumentWorkspace &Inner() const { return inner_; }

    void WriteCalculatorState(BinaryWriter &f) override { inner_.WriteCalculatorState(f); }
    PendingSectionPtr ReadCalculatorState(BinaryReader &f, const QString &version) override
    {
        return inner_.ReadCalculatorState(f, version);
    }
    TWindowPresence WindowPresence(TDocumentWindow window) const override;
    void WriteWindowShare(TDocumentWindow window, BinaryWriter &f, const QString &fileName) override;
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f, const QString &fileName,
                                      const QString &version) override;
    TFixedDomainItem FixedDomainItem(TDocumentWindow window) const override;
    void PrepareWindows(const TWindowPresences &presence, bool numberModeReal) override;
    void FinishWindows(const TWindowPresences &presence,
                       const std::array<TFixedDomainItem, DocumentWindowCount> &items,
                       bool numberModeReal) override;
    TDocumentTextOptions TextOptions() const override { return inner_.TextOptions(); }
    TDocumentHintOptions HintOptions() const override { return inner_.HintOptions(); }
    void RestoreTextOptions(const TDocumentTextOptions &text) override { inner_.RestoreTextOptions(text); }
    void RestoreHintOptions(const TDocumentHintOptions &hint) override { inner_.RestoreHintOptions(hint); }
    void OptionsRestored() override { inner_.OptionsRestored(); }
    void DocumentApplied() override { inner_.DocumentApplied(); }

private:
    IDocumentWorkspace &inner_;
    bool makeAbsentWindows_;
};

// Reads a 3D share at f and checks it whole, into no window (the reader stands after it).
// Throws BinaryFieldError when it is damaged.
void CheckWindowShare3D(BinaryReader &f, const QString &fileName, const QString &version);

// The 3D windows' part of "&Nouveau" (newDocument: back to the default parameters) and of
// "Fe&rmer" (the graphs erased, the parameters kept).
void ResetGraph3DWindowsForDocument(bool newDocument);

} // namespace jorvane
