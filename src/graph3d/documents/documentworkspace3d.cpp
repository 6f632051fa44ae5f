#include "graph3d/documents/documentworkspace3d.h"

#include "documents/documentcommands.h"
#include "documents/graphparam.h"
#include "drawing/records/objectshare.h"
#include "drawing/objects/plaindrawinghost.h"
#include "graph3d/window/tfgraphiques3d.h"

namespace jorvane {

namespace {

bool workspace3dIs3D(TDocumentWindow window)
{
    return window == TDocumentWindow::Graph3D || window == TDocumentWindow::Graph3DClone;
}

TFGraphiques3D *workspace3dWindow(TDocumentWindow window)
{
    switch (window) {
    case TDocumentWindow::Graph3D: return FGraphiques3D();
    case TDocumentWindow::Graph3DClone: return FGraphiques3DClone();
    default: return nullptr;
    }
}

// A 3D share checked whole, read again into its window when the document is applied.
class PendingWindowShare3D final : public IPendingSection {
public:
    PendingWindowShare3D(TDocumentWindow window, TDocumentSection section, QString fileName, QString version)
        : window_(window), section_(std::move(section)), fileName_(std::move(fileName)), version_(std::move(version))
    {
    }
    void Apply() override
    {
        TFGraphiques3D *w = workspace3dWindow(window_);
        if (!w)
            throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
        BinaryReader f = section_.Reader();
        w->LoadShare(f, fileName_, version_);
    }

private:
    TDocumentWindow window_;
    TDocumentSection section_;
    QString fileName_, version_;
};

} // namespace

void CheckWindowShare3D(BinaryReader &f, const QString &fileName, const QString &version)
{
    TGraphParam3D record;
    TGraphParam3DExt companion;
    bool hasCompanion = false;
    ReadParamShare3D(f, version, record, companion, hasCompanion);
    {
        TPlainDrawingHost host(64, 64);
        ReadObjectShare(f, fileName, host, TObjectWorldWindow{record.XMin, record.XMax, record.YMin, record.YMax});
    }
    TFunctionShare3D share;
    ReadFunctionShare3D(f, fileName, version, nullptr, share, false);
}

TWindowPresence TGraph3DDocumentWorkspace::WindowPresence(TDocumentWindow window) const
{
    if (!workspace3dIs3D(window))
        return inner_.WindowPresence(window);
    TFGraphiques3D *w = workspace3dWindow(window);
    return w ? TWindowPresence{true, w->isVisible()} : TWindowPresence{};
}

void TGraph3DDocumentWorkspace::WriteWindowShare(TDocumentWindow window, BinaryWriter &f, const QString &fileName)
{
    TFGraphiques3D *w = workspace3dWindow(window);
    if (!w) {
        inner_.WriteWindowShare(window, f, fileName);
        return;
    }
    w->WriteGraphParamToFile(f);
    w->WriteObjectsToFile(f, fileName);
    w->WriteFunctionsToFile(f, fileName);
}

PendingSectionPtr TGraph3DDocumentWorkspace::ReadWindowShare(TDocumentWindow window, BinaryReader &f,
                                                             const QString &fileName, const QString &version)
{
    if (!workspace3dIs3D(window))
        return inner_.ReadWindowShare(window, f, fileName, version);
    // Read once into no window to check it and find its end; its bytes are read again into
    // the window (made by then) when the document is applied.
    const qint64 start = f.pos();
    CheckWindowShare3D(f, fileName, version);
    if (!makeAbsentWindows_ && !workspace3dWindow(window))
        return std::make_unique<TCheckedOnlySection>();
    std::optional<TDocumentSection> section = TDocumentSection::Taken(start, f);
    if (!section)
        return nullptr;
    return std::make_unique<PendingWindowShare3D>(window, std::move(*section), fileName, version);
}

TFixedDomainItem TGraph3DDocumentWorkspace::FixedDomainItem(TDocumentWindow window) const
{
    if (!workspace3dIs3D(window))
        return inner_.FixedDomainItem(window);
    return {};
}

void TGraph3DDocumentWorkspace::PrepareWindows(const TWindowPresences &presence, bool numberModeReal)
{
    inner_.PrepareWindows(presence, numberModeReal);
    // A 3D window the document holds is made (hidden) before its share is read into it.
    if (makeAbsentWindows_ && presence[size_t(TDocumentWindow::Graph3D)].Exists && !FGraphiques3D())
        CreateFGraphiques3D();
    if (makeAbsentWindows_ && presence[size_t(TDocumentWindow::Graph3DClone)].Exists && !FGraphiques3DClone())
        CreateFGraphiques3DClone();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            w->NumberModeAtRedraw = numberModeReal;
}

void TGraph3DDocumentWorkspace::FinishWindows(const TWindowPresences &presence,
                                              const std::array<TFixedDomainItem, DocumentWindowCount> &items,
                                              bool numberModeReal)
{
    inner_.FinishWindows(presence, items, numberModeReal);
    for (TDocumentWindow window : {TDocumentWindow::Graph3D, TDocumentWindow::Graph3DClone}) {
        TFGraphiques3D *w = workspace3dWindow(window);
        if (!w)
            continue;
        // Opened where its command opens it: the main window as the calculator's command, the
        // clone as the clone command.
        const TWindowPresence &held = presence[size_t(window)];
        if (held.Exists && held.Visible && !w->isVisible())
            w->ShowAtTopRight(window == TDocumentWindow::Graph3D ? 10 : 0);
        // A window the document does not hold was emptied by the reset as well, its picture and
        // its entry and caret panels left alone while the document was read: they now show
        // its empty work too.
        w->RedrawAfterDocumentRead();
    }
}

void ResetGraph3DWindowsForDocument(bool newDocument)
{
    GraphParamState &params = graphParams();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()}) {
        if (!w)
            continue;
        if (newDocument) {
            TGraphParam3D &record = w->Params.Record();
            record = params.GraphParam3DDefault;
            w->Params.InitGraphParamSelfProperties(record, false);
            // No companion: the projection stays as it is.
            w->Params.ApplyGraphParam3D(record, QStringLiteral("documentJorvane2.1.1"), nullptr);
        }
        w->cmd_Raz(TRedraw3DSender::CmdRaz);
    }
}

} // namespace jorvane
