#include "documents/documentcommands.h"

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/program/options.h"
#include "documents/calculatorstate.h"
#include "documents/documentfile.h"
#include "values/tablefile.h"
#include "documents/documentmessages.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/graphhost.h"
#include "language/optable/operatorstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>
#include <new>

namespace jorvane {

namespace {

DefaultDocumentWindows g_defaultWindows;
IDocumentWindows *g_windows = nullptr;
IDocumentWorkspace *g_workspace = nullptr;
// The whole document an open is reading (offsets of its reader are offsets in it); nullptr at
// any other time.
const QByteArray *g_bytesBeingRead = nullptr;

// The most a document may weigh: pictures and sample caches of several windows.
constexpr qint64 MaxDocumentBytes = qint64(1) << 30;

// Raises a flag for its lifetime and puts back what it was.
class FlagScope {
public:
    FlagScope(bool &flag, bool value) : flag_(flag), previous_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool previous_;
};

QString fileNamePart(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

TDocumentState &documentState()
{
    static TDocumentState state;
    return state;
}

IDocumentWindows &documentWindows() { return g_windows ? *g_windows : g_defaultWindows; }
void setDocumentWindows(IDocumentWindows *windows) { g_windows = windows; }
IDocumentWorkspace *documentWorkspace() { return g_workspace; }
void setDocumentWorkspace(IDocumentWorkspace *workspace) { g_workspace = workspace; }

std::optional<TDocumentSection> TDocumentSection::Taken(qint64 start, const BinaryReader &f)
{
    const QByteArray *document = g_bytesBeingRead;
    if (!document || start < 0 || start > f.pos() || f.pos() > document->size())
        return std::nullopt;
    return TDocumentSection(*document, start);
}

BinaryReader TDocumentSection::Reader() const
{
    BinaryReader f(document_);
    f.skip(start_);
    return f;
}

QString BackupDocumentPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(folder).filePath(QStringLiteral("tempod.jdf"));
}

QString DocumentsFolder()
{
    const QString folder = documentWindows().DocumentsFolder();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : folder;
}

QString FileNameWithoutExtension(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetDocumentCaptionPrefix()
{
    const QString &path = documentState().DocumentFileName;
    QString prefix =
        FileNameWithoutExtension(path.isEmpty() ? QStringLiteral("Document.jdf") : fileNamePart(path));
    if (documentWindows().Modified())
        prefix += QStringLiteral(" (modifié)");
    return prefix + QStringLiteral(" - ");
}

void ShowSaveFailedMessage(const QString &fileName)
{
    dialogs().ShowMessage(
        QStringLiteral("Impossible de sauvegarder le document courant dans le fichier %1!").arg(fileName)
            + QStringLiteral("\r\rLe fichier est peut-être protégé en écriture, le disque est "
                             "plein ou une erreur interne s'est produite."),
        QStringLiteral("Enregistrement impossible!"));
}

void ShowOpenFailedMessage(const QString &fileName)
{
    dialogs().ShowMessage(
        QStringLiteral("Impossible d'ouvrir le fichier %1!").arg(fileName)
            + QStringLiteral("\r\rLe fichier n'est pas un fichier Jorvane valide ou une erreur "
                             "interne s'est produite."),
        QStringLiteral("Ouverture impossible!"));
}

bool DocumentHasPictures() { return documentWindows().DocumentHasPictures(); }

bool AskCompressPictures()
{
    TDocumentState &d = documentState();
    if (!d.AskPictureCompression || !DocumentHasPictures())
        return false;
    ConfOptions &o = options();
    const int answer = dialogs().MessageDlgDSA(
        o.BCOMPRESSBITMAPS ? CompressPicturesYesDialogId : CompressPicturesNoDialogId,
        QStringLiteral("Souhaitez-vous comprimer les images contenues dans le ou les graphiques?")
            + QStringLiteral("\r\rLa compression engendre une perte des données des images mais "
                             "permet de réduire la taille du fichier de sauvegarde..."),
        QString(), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrYes || answer == mrNo) {
        d.AskPictureCompression = false;
        o.BCOMPRESSBITMAPS = answer == mrYes;
        return false;
    }
    return true;
}

bool SaveDocument(const QString &fileName, qint64 &size, bool sizeOnly, bool backup)
{
    TDocumentState &d = documentState();
    IDocumentWindows &w = documentWindows();
    const bool loading = busyState().DocumentLoading;
    if (!sizeOnly && !loading && AskCompressPictures())
        return false;
    BusyGuard busy;
    QByteArray bytes;
    bool ok = false, tooDeep = false;
    try {
        if (IDocumentWorkspace *workspace = documentWorkspace()) {
            BinaryWriter f(&bytes);
            WriteDocument(f, fileName, *workspace);
            ok = sizeOnly || SaveBytesToFile(fileName, bytes);
        }
    } catch (const TableTooDeepToWrite &) {
        tooDeep = true;
    } catch (const BinaryFieldError &) {
        ok = false;
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    if (!ok) {
        busy.release();
        if (sizeOnly) {
            dialogs().ShowMessage(
                QStringLiteral("Impossible d'évaluer la taille du fichier sur le disque!"), QString());
            size = -1;
        } else if (tooDeep) {
            dialogs().ShowMessage(StoredTableTooDeepText(fileName), QStringLiteral("Enregistrement impossible!"));
        } else {
            ShowSaveFailedMessage(fileName);
        }
        w.UpdateAllWindowCaptions();
        return false;
    }
    if (sizeOnly) {
        size = bytes.size();
    } else {
        if (!loading)
            w.StartSaveAnimation();
        if (!backup) {
            d.DocumentVersion = CurrentDocumentHeader();
            d.DocumentFileName = fileName;
            w.AddRecentDocument(fileName);
            // A backup copy is not the document: the work stays marked as it was.
            w.SetModified(false);
        }
    }
    w.UpdateAllWindowCaptions();
    return true;
}

bool SaveDocumentAs()
{
    const QString &current = documentState().DocumentFileName;
    const QString name =
        documentWindows().AskSaveName(current.isEmpty() ? QStringLiteral("Document.jdf") : current);
    if (name.isEmpty() || name == QLatin1String(".jdf"))
        return false;
    qint64 size = 0;
    return SaveDocument(name, size, false, false);
}

bool SaveDocumentCommand()
{
    const QString name = documentState().DocumentFileName;
    if (name.isEmpty())
        return SaveDocumentAs();
    qint64 size = 0;
    return SaveDocument(name, size, false, false);
}

TAskSaveResult AskSaveChanges()
{
    TAskSaveResult r;
    IDocumentWindows &w = documentWindows();
    if (!w.Modified())
        return r;
    const TDocumentState &d = documentState();
    const bool untitled = d.DocumentFileName.isEmpty();
    const QString target =
        untitled ? QDir(DocumentsFolder()).filePath(QStringLiteral("Document.jdf")) : d.DocumentFileName;
    w.UpdateAllWindowCaptions();
    QString text;
    if (untitled) {
        text = QStringLiteral("Enregistrer les modifications dans %1 ?").arg(fileNamePart(target));
    } else {
        text = QStringLiteral("Enregistrer les modifications apportées à %1 ?").arg(fileNamePart(target));
        if (d.DocumentVersion != CurrentDocumentHeader())
            text += QStringLiteral("\r\n(recommandé: le document ouvert correspond à une ancienne "
                                   "version de Jorvane et doit être converti)");
    }
    const int answer = dialogs().MessageDlgDSA(-1, text, QString(), TMsgDlgType::mtConfirmation,
                                               mbYes | mbNo | mbCancel);
    if (answer == mrNo)
        return r;
    if (answer != mrYes) {
        r.Cancelled = true;
        return r;
    }
    // Yes: a save that does not happen cancels what the user was about to do.
    if (untitled) {
        if (!SaveDocumentAs()) {
            r.Cancelled = true;
            return r;
        }
        r.NoSaveAs = false;
        return r;
    }
    qint64 size = 0;
    if (!SaveDocument(target, size, false, false)) {
        r.Cancelled = true;
        return r;
    }
    return r;
}

void ResetWorkspace()
{
    TDocumentState &d = documentState();
    try {
        FlagScope resetting(d.WorkspaceResetting, true);
        ViderToutesLesFonctions(true);
        for (int number : {gwMain2D, gwClone2D, gwMain3D, gwClone3D})
            if (IGraphWindow *window = graphWindow(number))
                window->FunctionList().EntryFunctionPairs.clear();
        entryLists().reset();
        if (ICalculatorStateHost *host = calculatorStateHost()) {
            host->SetHistoryLines({});
            host->ShowLastResult({}, {}, {});
        }
        documentWindows().ResetWindows();
    } catch (...) {
        ShowMessageReset(QStringLiteral("Impossible de réinitialiser correctement l'application.")
                         + QStringLiteral("\rUne erreur interne s'est produite!"));
    }
}

namespace {

enum class TReadOutcome { Replaced, Damaged, NotADocument, Cancelled, ApplyFailed };

// Reads the document held in bytes (read from path) whole and checks it; only then beforeApply
// runs (false: nothing is replaced) and the document replaces the work. Header receives the
// document's tag.
TReadOutcome readDocumentBytes(const QByteArray &bytes, const QString &path, QString &header,
                               const std::function<bool()> &beforeApply)
{
    IDocumentWorkspace *workspace = documentWorkspace();
    if (!workspace)
        return TReadOutcome::Damaged;
    BinaryReader f(bytes);
    if (!ReadDocumentHeader(f, header))
        return TReadOutcome::NotADocument;
    struct BytesScope {
        explicit BytesScope(const QByteArray *b) : previous(g_bytesBeingRead) { g_bytesBeingRead = b; }
        ~BytesScope() { g_bytesBeingRead = previous; }
        const QByteArray *previous;
    } bytesScope(&bytes);
    bool reached = false, go = false;
    const bool read = ReadDocument(f, path, header, *workspace, [&] {
        reached = true;
        go = beforeApply();
        return go;
    });
    if (read)
        return TReadOutcome::Replaced;
    if (!reached)
        return TReadOutcome::Damaged;
    return go ? TReadOutcome::ApplyFailed : TReadOutcome::Cancelled;
}

TReadOutcome readDocumentFile(const QString &path, QString &header,
                              const std::function<bool()> &beforeApply)
{
    QByteArray bytes;
    if (!ReadRegularFile(path, MaxDocumentBytes, bytes))
        return TReadOutcome::Damaged;
    return readDocumentBytes(bytes, path, header, beforeApply);
}

// The work as it stood just before a document replaced it, kept in memory: a document that was
// read whole may still fail to be put in place, and the work then comes back from here, whether
// it was ever saved or not.
struct TWorkCopy {
    QByteArray Bytes;
    QString FileName, Version;
    bool Modified = false;
    bool CompressPictures = false;
};

// TooDeep: the copy was not made because a stored table is nested deeper than its reader takes.
bool copyWork(TWorkCopy &copy, bool &tooDeep)
{
    IDocumentWorkspace *workspace = documentWorkspace();
    if (!workspace)
        return false;
    const TDocumentState &d = documentState();
    ConfOptions &o = options();
    copy = TWorkCopy();
    copy.FileName = d.DocumentFileName;
    copy.Version = d.DocumentVersion;
    copy.Modified = documentWindows().Modified();
    copy.CompressPictures = o.BCOMPRESSBITMAPS;
    // The pictures are kept exactly: none is compressed into the copy.
    FlagScope exactPictures(o.BCOMPRESSBITMAPS, false);
    try {
        BinaryWriter f(&copy.Bytes);
        WriteDocument(f, copy.FileName, *workspace);
    } catch (const TableTooDeepToWrite &) {
        tooDeep = true;
        return false;
    } catch (const BinaryFieldError &) {
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Puts the copied work back in place of whatever a failed open left; false when it could not.
bool restoreWork(const TWorkCopy &copy)
{
    QString header;
    const bool restored = readDocumentBytes(copy.Bytes, copy.FileName, header, [] {
                              ResetWorkspace();
                              return true;
                          }) == TReadOutcome::Replaced;
    // The copy's options block holds the pictures uncompressed; the user's choice comes back.
    options().BCOMPRESSBITMAPS = copy.CompressPictures;
    TDocumentState &d = documentState();
    d.DocumentFileName = copy.FileName;
    d.DocumentVersion = copy.Version;
    documentWindows().SetModified(copy.Modified);
    return restored;
}

} // namespace

bool OpenDocument(const QString &fileName)
{
    TDocumentState &d = documentState();
    if (d.Opening)
        return false;
    FlagScope opening(d.Opening, true);
    IDocumentWindows &w = documentWindows();
    BusyGuard busy;

    // The whole file is read and checked before anything is asked or changed; the question
    // about unsaved changes, the backup, the copy of the work and the reset come between the
    // reading and the replacing.
    TAskSaveResult asked;
    bool backedUp = false;
    TWorkCopy copy;
    bool workTooDeep = false;
    const QString backupPath = BackupDocumentPath();
    QString header;
    const TReadOutcome outcome = readDocumentFile(fileName, header, [&] {
        busy.release();
        asked = AskSaveChanges();
        if (asked.Cancelled)
            return false;
        // Without a copy the work could not come back should the document fail to go in:
        // the open is refused instead.
        if (!copyWork(copy, workTooDeep))
            return false;
        if (asked.NoSaveAs && w.Modified() && options().BUSETEMPDOCFILEOPENING) {
            QDir().mkpath(QFileInfo(backupPath).absolutePath());
            qint64 size = 0;
            backedUp = SaveDocument(backupPath, size, false, true);
        }
        ResetWorkspace();
        return true;
    });
    busy.release();
    switch (outcome) {
    case TReadOutcome::Replaced:
        w.StartOpenAnimation();
        d.DocumentVersion = header;
        d.DocumentFileName = fileName;
        w.AddRecentDocument(fileName);
        // An older document counts as changed: closing it asks to save it in the newest form.
        w.SetModified(header != CurrentDocumentHeader());
        w.UpdateAllWindowCaptions();
        if (backedUp)
            QFile::remove(backupPath);
        return true;
    case TReadOutcome::Cancelled:
        if (workTooDeep)
            dialogs().ShowMessage(
                QStringLiteral("Impossible d'ouvrir le fichier %1 : un tableau mémorisé du travail en cours est un ")
                        .arg(fileName)
                    + TableTooDeepText()
                    + QStringLiteral(", que le travail ne pourrait pas retrouver si l'ouverture échouait.")
                    + QStringLiteral("\r\rLe travail en cours est conservé."),
                QStringLiteral("Ouverture impossible!"));
        else if (!asked.Cancelled)
            ShowOpenFailedMessage(fileName);
        return false;
    case TReadOutcome::NotADocument:
        ShowNotADocumentMessage(fileName);
        return false;
    case TReadOutcome::Damaged:
        ShowOpenFailedMessage(fileName);
        return false;
    case TReadOutcome::ApplyFailed:
        break;
    }

    // The document was sound but could not be put in place: the work comes back as it was
    // just before, its windows, lists, name and mark, from the copy taken then.
    ResetWorkspace();
    w.ClearGraphs();
    ShowOpenFailedMessage(fileName);
    // The backup holds the same work: it goes once the work is back, and stays if it is not.
    if (restoreWork(copy) && backedUp)
        QFile::remove(backupPath);
    w.UpdateAllWindowCaptions();
    return false;
}

} // namespace jorvane
