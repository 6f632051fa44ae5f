// The picture-file question of the graph windows and the program's recent pictures.
#include "graphwidgets/documents/pictureopen.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <new>

#include "common/program/dialogs.h"
#include "controls/widgets/recentfilelist.h"
#include "graphwidgets/menus/filemenus.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

// Empty until SetPictureDialogRunner installs a function; being empty is what selects the system
// dialog.
TPictureDialogRunner &pictureDialogRunner()
{
    static TPictureDialogRunner runner;
    return runner;
}

// The first seven filters follow the order of the list in filterIndexOf, which relies on their
// positions. The eighth, for all the formats, is not reachable through an extension.
const char PictureFilter[] =
    "Fichiers bitmap (*.bmp)|*.bmp|Fichiers image JPEG (*.jpg)|*.jpg|Fichiers image JPEG (*.jpeg)|"
    "*.jpeg|Fichiers GIF (*.gif)|*.gif|Icônes (*.ico)|*.ico|Métafichiers (*.wmf)|*.wmf|"
    "Métafichiers améliorés (*.emf)|*.emf|Tous les fichiers image supportés (*.bmp, *.jpg, "
    "*.jpeg, *.gif, *.ico, *.wmf, *.emf)|*.bmp; *.jpg; *.jpeg; *.gif; *.ico; *.wmf; *.emf";

// The filter of an extension (1-based); 0 for one that has none.
int filterIndexOf(const QString &extension)
{
    // The comparison is case-sensitive, so the extension must come in lower case and without its
    // dot: "gif" is found at 3 and gives 4, "GIF" gives 0.
    static const char *const order[] = {"bmp", "jpg", "jpeg", "gif", "ico", "wmf", "emf"};
    for (int i = 0; i < 7; ++i)
        if (extension == QLatin1String(order[i]))
            return i + 1;
    return 0;
}

bool runPictureDialog(TPictureOpenRequest &request, QWidget *owner)
{
    // An installed runner replaces the system dialog entirely: it gets the request, and owner is
    // not used.
    if (pictureDialogRunner())
        return pictureDialogRunner()(request);
    QFileDialog dialog(owner, request.Title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.DefaultExt);
    dialog.setSizeGripEnabled(request.Resizable);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = DialogNameFilters(request.Filter);
    dialog.setNameFilters(filters);
    // The index counts from 1, so 4 selects filters[3]. One out of range leaves the dialog on its
    // own choice.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.FilterIndex - 1]);
    dialog.setDirectory(DialogStartFolder(request.InitialDir));
    // The request receives a file name only on acceptance with at least one file selected.
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.FileName = dialog.selectedFiles().front();
    return true;
}

} // namespace

TRecentFileList *RecentPictureList()
{
    // The calculator's list comes first; the search through the top-level windows, limited to
    // their direct children, is the fallback. Callers must expect null when neither has one.
    if (TRecentFileList *list = CalculatorRecentFiles(rkPictures))
        return list;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *list = w->findChild<TRecentFileList *>(QStringLiteral("TBMRUListImages"),
                                                         Qt::FindDirectChildrenOnly))
            return list;
    return nullptr;
}

// Handed out by reference, so an assignment changes the extension for the rest of the run.
QString &DefaultPictureExt()
{
    static QString extension = QStringLiteral("jpg");
    return extension;
}

void SetPictureDialogRunner(TPictureDialogRunner runner)
{
    // Passing an empty function brings the system dialog back.
    pictureDialogRunner() = std::move(runner);
}

// Asks for a file, has load read it into picture, then remembers its extension for the next
// question. The caller must set failed beforehand, since it is tested even when load was not
// called.
void AskObjectPictureFile(QWidget *owner, QImage &picture, bool &failed,
                          const std::function<void(const QString &, QImage &, bool &)> &load)
{
    // One question at a time, whichever window asks.
    static bool PictureDialogOpen = false;
    if (PictureDialogOpen)
        return;
    PictureDialogOpen = true;
    // Open again on any way out.
    struct Reopen {
        ~Reopen() { PictureDialogOpen = false; }
    } reopen;
    try {
        TPictureOpenRequest request;
        request.Title = QStringLiteral("Ouverture d'une image...");
        request.DefaultExt = DefaultPictureExt();
        request.Filter = QString::fromUtf8(PictureFilter);
        // An extension without a filter of its own, such as "png", leaves the request's default
        // index.
        if (const int index = filterIndexOf(request.DefaultExt); index > 0)
            request.FilterIndex = index;
        const QString folder = directories().folder(FileKind::Pictures);
        if (directories().NoFileUsedYet() && !folder.isEmpty() && QDir(folder).exists())
            request.InitialDir = folder;
        const bool accepted = runPictureDialog(request, owner);
        if (!accepted)
            request.FileName.clear();
        if (accepted && !request.FileName.isEmpty())
            load(request.FileName, picture, failed);
        if (!failed) {
            directories().lastUsedFile(FileKind::Pictures) = request.FileName;
            // Only what follows the last dot counts: "photo.old.JPG" is remembered as "jpg", in
            // the lower case that filterIndexOf needs.
            const QString extension = QFileInfo(request.FileName).suffix();
            if (!extension.isEmpty())
                DefaultPictureExt() = extension.toLower();
        }
    } catch (const std::bad_alloc &) {
        // Only a lack of memory is handled here. Any other exception from load reaches the caller,
        // with the flag already released by reopen.
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

} // namespace jorvane
