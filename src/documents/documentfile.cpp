#include "documents/documentfile.h"

#include <exception>

#include "common/program/dialogs.h"
#include "documents/documentobject.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// The longest header, with its 0 byte: a longer text is no header, whatever follows.
constexpr int HeaderLimit = 24;


constexpr TDocumentWindow AllWindows[DocumentWindowCount] = {
    TDocumentWindow::Graph2D, TDocumentWindow::Graph2DClone, TDocumentWindow::Graph3D,
    TDocumentWindow::Graph3DClone};

// One block read whole.
QByteArray readBlock(BinaryReader &f, int size)
{
    QByteArray b(size, '\0');
    f.readBytes(b.data(), size);
    return b;
}

// The presence flag of a window; the visible byte follows only a present one.
TWindowPresence readPresence(BinaryReader &f)
{
    TWindowPresence p;
    ReadBool8(f, p.Exists);
    if (p.Exists)
        ReadBool8(f, p.Visible);
    return p;
}

// Puts DocumentLoading up for its lifetime and down at its end (also when reading fails).
struct LoadingFlag {
    LoadingFlag() { busyState().DocumentLoading = true; }
    ~LoadingFlag() { busyState().DocumentLoading = false; }
    LoadingFlag(const LoadingFlag &) = delete;
    LoadingFlag &operator=(const LoadingFlag &) = delete;
};

} // namespace

QString CurrentDocumentHeader()
{
    return QStringLiteral("documentJorvane2.1.1");
}

const QStringList &DocumentHeaders()
{
    static const QStringList list = [] {
        QStringList l;
        for (const char *v : {"2.1.1", "2.1", "2.0.2", "2.0.1", "2.0", "1.1.1", "1.1", "1.0"})
            l << QLatin1String("documentJorvane") + QLatin1String(v);
        return l;
    }();
    return list;
}

bool IsDocumentHeader(const QString &text)
{
    return DocumentHeaders().contains(text, Qt::CaseSensitive);
}

bool IsDocumentV1(const QString &version)
{
    return version.startsWith(QLatin1String("documentJorvane1."));
}

void WriteDocument(BinaryWriter &f, const QString &fileName, IDocumentWorkspace &workspace)
{
    WriteZString(f, CurrentDocumentHeader());
    documentObject().SaveToFile(f);
    for (const QByteArray &b : {ConfigBlock(), ComputingParametersBlock(),
                                TextOptionsBlock(workspace.TextOptions()),
                                HintOptionsBlock(workspace.HintOptions())})
        f.writeBytes(b.constData(), b.size());

    TWindowPresences presence;
    for (TDocumentWindow w : AllWindows)
        presence[int(w)] = workspace.WindowPresence(w);
    // The main window always exists; the clone of the 3D window is made from the 3D window.
    presence[0].Exists = true;
    if (!presence[int(TDocumentWindow::Graph3D)].Exists)
        presence[int(TDocumentWindow::Graph3DClone)] = TWindowPresence();
    WriteBool8(f, presence[0].Visible);
    for (int w = 1; w < DocumentWindowCount; ++w) {
        WriteBool8(f, presence[w].Exists);
        if (presence[w].Exists)
            WriteBool8(f, presence[w].Visible);
    }

    workspace.WriteCalculatorState(f);
    for (TDocumentWindow w : AllWindows) {
        if (!presence[int(w)].Exists)
            continue;
        workspace.WriteWindowShare(w, f, fileName);
        const TFixedDomainItem item = workspace.FixedDomainItem(w);
        WriteBool8(f, item.Enabled);
        WriteInt32(f, item.ImageIndex);
    }
}

bool ReadDocumentHeader(BinaryReader &f, QString &header)
{
    try {
        ReadZStringMax(f, HeaderLimit, header);
    } catch (const std::exception &) {
        header.clear();
        return false;
    }
    return IsDocumentHeader(header);
}

bool ReadDocument(BinaryReader &f, const QString &fileName, const QString &version,
                  IDocumentWorkspace &workspace, const std::function<bool()> &beforeApply)
{
    LoadingFlag loading;
    const bool v1 = IsDocumentV1(version);

    // Everything is read and checked first; the work changes only once the whole of it was.
    TDocumentObject summary;
    QByteArray config, parameters, text, hint;
    TWindowPresences presence;
    PendingSectionPtr calculator;
    std::array<PendingSectionPtr, DocumentWindowCount> shares;
    std::array<TFixedDomainItem, DocumentWindowCount> items;
    try {
        TDocumentObject::ReadSection(f, summary);
        config = readBlock(f, ConfigBlockSize);
        parameters = readBlock(f, ComputingParametersBlockSize);
        text = readBlock(f, TextOptionsBlockSize);
        hint = readBlock(f, HintOptionsBlockSize);

        presence[0].Exists = true;
        ReadBool8(f, presence[0].Visible);
        const int windows = v1 ? 2 : DocumentWindowCount;
        for (int w = 1; w < windows; ++w)
            presence[w] = readPresence(f);
        // A 3D clone is made from the 3D window: without it the document is not one of ours.
        if (presence[int(TDocumentWindow::Graph3DClone)].Exists &&
            !presence[int(TDocumentWindow::Graph3D)].Exists)
            return false;

        calculator = workspace.ReadCalculatorState(f, version);
        if (!calculator)
            return false;
        // The windows' functions call the stored operators of this document, not the work's.
        const TDocumentCallFormsScope calls(calculator->StoredCallForms());
        for (TDocumentWindow w : AllWindows) {
            if (!presence[int(w)].Exists)
                continue;
            shares[int(w)] = workspace.ReadWindowShare(w, f, fileName, version);
            if (!shares[int(w)])
                return false;
            ReadBool8(f, items[int(w)].Enabled);
            ReadInt32(f, items[int(w)].ImageIndex);
        }
        // Nothing follows the last share: bytes left over mean a section was read from the
        // wrong place (a damaged file), whatever the sections made of them.
        if (!f.atEnd())
            return false;
    } catch (const std::exception &) {
        return false;
    }
    if (beforeApply && !beforeApply())
        return false;

    try {
        documentObject().LoadFrom(summary);
        RestoreConfigBlock(config, version);
        RestoreComputingParametersBlock(parameters);
        workspace.RestoreTextOptions(TextOptionsOfBlock(text));
        workspace.RestoreHintOptions(HintOptionsOfBlock(hint));
        workspace.OptionsRestored();
        const bool real = evalState().BNumberModeReal;
        workspace.PrepareWindows(presence, real);
        calculator->Apply();
        for (PendingSectionPtr &share : shares)
            if (share)
                share->Apply();
        // The windows are shown and redrawn with the loading flag down, as after any read.
        busyState().DocumentLoading = false;
        workspace.FinishWindows(presence, items, real);
        workspace.DocumentApplied();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace jorvane
