// The graph of a 2D window saved as a picture file: a 24-bit BMP, a JPEG or a GIF.
#include <QDir>
#include <QMenu>

#include "controls/picturesave.h"
#include "graph2d/window/tfgraphiques.h"
#include "settings/registrystore.h"

namespace jorvane {

// Keeps the file name in step with the chosen type: the filter index gives an extension, and the
// name is rewritten with it. An index without an extension leaves the name as it was.
void TFGraphiques::SavePictureDialogOnTypeChange(TSavePictureDialog &dialog)
{
    const QString ext = PictureTypeExtension(dialog.FilterIndex);
    if (!ext.isEmpty())
        dialog.FileName = TypeChangedPictureName(dialog.FileName, ext);
}

void TFGraphiques::ActionSaveGraphiqueExecute()
{
    // The dialog runs its own event loop, so the command can be triggered again while it is open;
    // the flag turns that second call away.
    if (SavePictureDialogOpen)
        return;
    SavePictureDialogOpen = true;
    try {
        DirectoriesState &dirs = directories();
        TSavePictureDialog dialog;
        dialog.Title = QStringLiteral("Enregistrement du graphique comme image...");
        // The graphs folder is proposed while no kind of file has a last used name; one remembered
        // name of any kind is enough to skip it.
        const bool noLastFile = std::all_of(dirs.LastUsedFile.begin(), dirs.LastUsedFile.end(),
                                            [](const QString &f) { return f.isEmpty(); });
        const QString &graphs = dirs.folder(FileKind::Graphs);
        if (noLastFile && !graphs.isEmpty() && QDir(graphs).exists())
            dialog.InitialDir = graphs;
        const QString &last = dirs.lastUsedFile(FileKind::Graphs);
        dialog.FileName = last.isEmpty() ? QStringLiteral("Graphique2D.bmp") : last;
        dialog.DefaultExt = LastPictureExt();
        dialog.Filter = QStringLiteral("Bitmap 24 bits (*.bmp)|*.bmp|Fichier image JPEG (*.jpg)|*.jpg|"
                                       "Fichier image JPEG (*.jpeg)|*.jpeg|Graphics Interchange Format "
                                       "(*.gif)|*.gif");
        // The last extension sets both the default extension and the selected filter entry, so the
        // two agree when the dialog opens.
        dialog.FilterIndex = PictureTypeOfExtension(LastPictureExt());
        dialog.OnTypeChange = &TFGraphiques::SavePictureDialogOnTypeChange;
        if (dialog.execute(this))
            Enregistrerlimage(dialog.FileName, dialog.FilterIndex > 0 ? dialog.FilterIndex : ptBmp);
    } catch (const std::exception &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    // Reached after a normal end and after the handled exception, so the command can be used
    // again.
    SavePictureDialogOpen = false;
}

void TFGraphiques::Enregistrerlimage(const QString &fileName, int type)
{
    QImage picture;
    ClearAndAssignBmp(picture);
    QString name = fileName;
    const QColor window = palette().color(QPalette::Window);
    const TPictureWrite written = WritePictureOfType(this, picture, name, type,
                                                     RGBColor(window.red(), window.green(), window.blue()));
    // A cancelled JPEG is remembered too; a failed write keeps the last name.
    if (written == TPictureWrite::Failed)
        return;
    // Remembers the name as it stands after the write, not the parameter.
    directories().lastUsedFile(FileKind::Graphs) = name;
    const QString ext = FileNameExtension(name);
    // Stored in lower case: a name ending in JPG is remembered as jpg.
    if (!name.isEmpty() && !ext.isEmpty())
        LastPictureExt() = ext.toLower();
}

} // namespace jorvane
