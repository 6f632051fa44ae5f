#include "graph2d/window/windowworkspace2d.h"

#include "common/files/binaryfields.h"
#include "documents/documentcommands.h"
#include "graph2d/plot/plotstate.h"
#include "graph2d/window/tfgraphiques.h"

#include <QAction>

#include <new>

namespace jorvane {

namespace {

TFGraphiques *windowOf(TDocumentWindow window)
{
    switch (window) {
    case TDocumentWindow::Graph2D: return FGraphiques();
    case TDocumentWindow::Graph2DClone: return FGraphiquesClone();
    // The 3D windows' shares are those of the 3D workspace that wraps this one.
    default: return nullptr;
    }
}

// A share checked whole, read again into its window when the document is applied.
class PendingWindowShare final : public IPendingSection {
public:
    PendingWindowShare(TDocumentWindow window, TDocumentSection section, QString fileName,
                       QString version)
        : window_(window), section_(std::move(section)), fileName_(std::move(fileName)),
          version_(std::move(version))
    {
    }
    void Apply() override
    {
        TFGraphiques *w = windowOf(window_);
        if (!w)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        BinaryReader f = section_.Reader();
        const bool record = version_ == QLatin1String("documentJorvane1.0")
                                ? w->LoadGraphParamV10FromFile(f, fileName_)
                                : w->LoadGraphParamFromFile(f, fileName_);
        if (!record || !w->LoadObjectsFromFile(f, fileName_)
            || !w->LoadFunctionsFromFile(f, fileName_, version_))
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    }

private:
    TDocumentWindow window_;
    TDocumentSection section_;
    QString fileName_, version_;
};

} // namespace

TWindowPresence TGraph2DDocumentWorkspace::WindowPresence(TDocumentWindow window) const
{
    TFGraphiques *w = windowOf(window);
    return w ? TWindowPresence{true, w->isVisible()} : TWindowPresence{};
}

void TGraph2DDocumentWorkspace::WriteWindowShare(TDocumentWindow window, BinaryWriter &f,
                                                 const QString &fileName)
{
    TFGraphiques *w = windowOf(window);
    if (!w) {
        THeadlessDocumentWorkspace::WriteWindowShare(window, f, fileName);
        return;
    }
    w->WriteGraphParamToFile(f, fileName);
    w->WriteObjectsToFile(f, fileName);
    w->WriteFunctionsToFile(f, fileName);
}

PendingSectionPtr TGraph2DDocumentWorkspace::ReadWindowShare(TDocumentWindow window,
                                                             BinaryReader &f,
                                                             const QString &fileName,
                                                             const QString &version)
{
    // A clone still to be made (PrepareWindows) takes its share as one that exists.
    const bool cloneToMake = window == TDocumentWindow::Graph2DClone && makeAbsentClone_ && FGraphiques();
    if (!windowOf(window) && !cloneToMake) {
        const bool is2D = window == TDocumentWindow::Graph2D || window == TDocumentWindow::Graph2DClone;
        if (!is2D || !dropSharesOfAbsentWindows_)
            return nullptr;
        return THeadlessDocumentWorkspace::ReadWindowShare(TDocumentWindow::Graph2D, f, fileName, version);
    }
    // The share is read once into no window to check it and find its end; its bytes are read
    // again into the window when the document is applied.
    const qint64 start = f.pos();
    THeadlessDocumentWorkspace::ReadWindowShare(TDocumentWindow::Graph2D, f, fileName, version);
    std::optional<TDocumentSection> section = TDocumentSection::Taken(start, f);
    if (!section)
        return nullptr;
    return std::make_unique<PendingWindowShare>(window, std::move(*section), fileName, version);
}

TFixedDomainItem TGraph2DDocumentWorkspace::FixedDomainItem(TDocumentWindow window) const
{
    TFGraphiques *w = windowOf(window);
    if (!w || !w->TBItemFixerDomaine)
        return {};
    return TFixedDomainItem{w->TBItemFixerDomaine->isEnabled(), 0};
}

void TGraph2DDocumentWorkspace::PrepareWindows(const TWindowPresences &presence, bool numberModeReal)
{
    THeadlessDocumentWorkspace::PrepareWindows(presence, numberModeReal);
    // The clone the document holds is made (hidden) before its share is read into it: its share
    // was otherwise dropped, and the clone's work lost at the next save.
    if (makeAbsentClone_ && presence[std::size_t(TDocumentWindow::Graph2DClone)].Exists && FGraphiques()
        && !FGraphiquesClone()) {
        try {
            new TFGraphiques(true);
        } catch (const std::bad_alloc &) {
            // Its share then fails the read, which gives the work back as it was.
        }
    }
}

void TGraph2DDocumentWorkspace::FinishWindows(
    const TWindowPresences &presence, const std::array<TFixedDomainItem, DocumentWindowCount> &items,
    bool)
{
    for (TDocumentWindow window : {TDocumentWindow::Graph2D, TDocumentWindow::Graph2DClone}) {
        TFGraphiques *w = windowOf(window);
        if (!w)
            continue;
        // A window the document shows opens where its command opens it: the main window as
        // the calculator's command, the clone as the clone command.
        if (presence[std::size_t(window)].Visible && !w->isVisible())
            w->ShowAtTopRight(window == TDocumentWindow::Graph2D ? 10 : 0);
        // The first picture comes from the samples the document held: nothing is evaluated.
        RedrawAfterDocumentLoad() = true;
        w->Core.Plot.UseCachedSamples = true;
        w->Redraw();
        RedrawAfterDocumentLoad() = false;
        w->Core.Plot.UseCachedSamples = false;
        if (w->TBItemFixerDomaine)
            w->TBItemFixerDomaine->setEnabled(items[std::size_t(window)].Enabled);
        // The entry and caret panels, left alone while the document was read, follow its entries.
        w->UpdateCursorAndBlockPos(true);
    }
}

} // namespace jorvane
