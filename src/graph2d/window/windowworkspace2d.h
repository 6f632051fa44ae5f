#pragma once
// The document workspace of the program with its 2D windows: the calculator state as the core
// keeps it, and each 2D window that exists writes and reads its own share. A share is first
// read and checked on its own (into no window); only when the whole document is known to be
// sound are its bytes read again into the window.
#include "graph2d/window/headlessworkspace.h"

namespace jorvane {

class TGraph2DDocumentWorkspace : public THeadlessDocumentWorkspace {
public:
    // dropSharesOfAbsentWindows: the share of a 2D window this run does not have is checked and
    // dropped (a run that drives the main window alone); otherwise it fails the read.
    // makeAbsentClone: the clone a document holds is made (hidden) when it does not exist yet,
    // and its share read into it (the program).
    explicit TGraph2DDocumentWorkspace(bool dropSharesOfAbsentWindows = false, bool makeAbsentClone = false)
        : dropSharesOfAbsentWindows_(dropSharesOfAbsentWindows), makeAbsentClone_(makeAbsentClone)
    {
    }
    TWindowPresence WindowPresence(TDocumentWindow window) const override;
    void WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                          const QString &fileName) override;
    PendingSectionPtr ReadWindowShare(TDocumentWindow window, BinaryReader &f,
                                      const QString &fileName, const QString &version) override;
    TFixedDomainItem FixedDomainItem(TDocumentWindow window) const override;
    void PrepareWindows(const TWindowPresences &presence, bool numberModeReal) override;
    void FinishWindows(const TWindowPresences &presence,
                       const std::array<TFixedDomainItem, DocumentWindowCount> &items,
                       bool numberModeReal) override;

private:
    bool dropSharesOfAbsentWindows_;
    bool makeAbsentClone_;
};

} // namespace jorvane
