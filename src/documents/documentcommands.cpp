#include "documents/documentcommands.h"

#include "common/dialogs.h"
#include "common/fileaccess.h"
#include "common/options.h"
#include "documents/calculatorstate.h"
#include "documents/documentfile.h"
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
const QByteArray *DocumentBytesBeingRead() { return g_bytesBeingRead; }
void setDocumentWorkspace(IDocumentWorkspace *workspace) { g_workspace = workspace; }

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
    bool ok = false;
    try {
        if (IDocumentWorkspace *workspace = documentWorkspace()) {
            BinaryWriter f(&bytes);
            WriteDocument(f, fileName, *workspace);
            ok = sizeOnly || SaveBytesToFile(fileName, bytes);
        }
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
        r.SavedName = documentState().DocumentFileName;
        return r;
    }
    qint64 size = 0;
    if (!SaveDocument(target, size, false, false)) {
        r.Cancelled = true;
        return r;
    }
    r.SavedName = target;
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

// Reads the document at path whole and checks it; only then beforeApply runs (false: nothing
// is replaced) and the document replaces the work. Header receives the document's tag.
TReadOutcome readDocumentFile(const QString &path, QString &header,
                              const std::function<bool()> &beforeApply)
{
    IDocumentWorkspace *workspace = documentWorkspace();
    QByteArray bytes;
    if (!workspace || !ReadRegularFile(path, MaxDocumentBytes, bytes))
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

} // namespace

bool OpenDocument(const QString &fileName)
{
    TDocumentState &d = documentState();
    if (d.Opening)
        return false;
    FlagScope opening(d.Opening, true);
    IDocumentWindows &w = documentWindows();
    const QString previous = d.DocumentFileName;
    BusyGuard busy;

    // The whole file is read and checked before anything is asked or changed; the question
    // about unsaved changes, the backup and the reset come between the reading and the
    // replacing.
    TAskSaveResult asked;
    bool backedUp = false;
    const QString backupPath = BackupDocumentPath();
    QString header;
    const TReadOutcome outcome = readDocumentFile(fileName, header, [&] {
        busy.release();
        asked = AskSaveChanges();
        asked.Modified = w.Modified();
        if (asked.Cancelled)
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

    // The document was sound but could not be put in place: an empty work, then the work as it
    // was, read again without a question (never through this command) from where it is whole:
    // the file it was just saved to, the backup made a moment ago, or its own file when it
    // was not modified.
    ResetWorkspace();
    w.ClearGraphs();
    ShowOpenFailedMessage(fileName);
    const bool saved = !asked.SavedName.isEmpty() && QFileInfo::exists(asked.SavedName);
    const bool unchanged = !asked.Modified && !previous.isEmpty() && QFileInfo::exists(previous);
    const QString restore = saved                                       ? asked.SavedName
                            : backedUp && QFileInfo::exists(backupPath) ? backupPath
                            : unchanged                                 ? previous
                                                                        : QString();
    QString restoredName = previous;
    if (!restore.isEmpty()) {
        QString restoredHeader;
        if (readDocumentFile(restore, restoredHeader, [] {
                ResetWorkspace();
                return true;
            }) == TReadOutcome::Replaced) {
            d.DocumentVersion = restoredHeader;
            if (restore != backupPath)
                restoredName = restore;
            // The backup holds changes never saved to the document's own file.
            w.SetModified(restore == backupPath || restoredHeader != CurrentDocumentHeader());
        }
        if (restore == backupPath)
            QFile::remove(backupPath);
    }
    d.DocumentFileName = restoredName;
    w.UpdateAllWindowCaptions();
    return false;
}

} // namespace jorvane
