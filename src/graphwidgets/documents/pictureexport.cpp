// The graph of a graph window saved as a picture file: a 24-bit BMP, a JPEG or a GIF.
#include "graphwidgets/documents/pictureexport.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include "common/program/dialogs.h"
#include "controls/pictures/picturesave.h"
#include "settings/registrystore.h"

namespace jorvane {

void SavePictureDialogOnTypeChange(TSavePictureDialog &dialog)
{
    // A type without an extension leaves the name as it was.
    const QString ext = PictureTypeExtension(dialog.FilterIndex);
    if (!ext.isEmpty())
        dialog.FileName = TypeChangedPictureName(dialog.FileName, ext);
}

void SaveGraphPictureCommand(QWidget *owner, bool &dialogOpen, const QString &defaultName,
                             const std::function<void(const QString &, int)> &write)
{
    if (dialogOpen)
        return;
    dialogOpen = true;
    try {
        DirectoriesState &dirs = directories();
        TSavePictureDialog dialog;
        dialog.Title = QStringLiteral("Enregistrement du graphique comme image...");
        const QString &graphs = dirs.folder(FileKind::Graphs);
        // When a file was already used, or the folder is unset or gone from the disk, InitialDir
        // keeps its default.
        if (dirs.NoFileUsedYet() && !graphs.isEmpty() && QDir(graphs).exists())
            dialog.InitialDir = graphs;
        const QString &last = dirs.lastUsedFile(FileKind::Graphs);
        dialog.FileName = last.isEmpty() ? defaultName : last;
        dialog.DefaultExt = LastPictureExt();
        dialog.Filter = QStringLiteral("Bitmap 24 bits (*.bmp)|*.bmp|Fichier image JPEG (*.jpg)|*.jpg|"
                                       "Fichier image JPEG (*.jpeg)|*.jpeg|Graphics Interchange Format "
                                       "(*.gif)|*.gif");
        dialog.FilterIndex = PictureTypeOfExtension(LastPictureExt());
        dialog.OnTypeChange = &SavePictureDialogOnTypeChange;
        // A filter index of 0 or below falls back to the bitmap type, so write is not handed a
        // type below the first.
        if (dialog.execute(owner))
            write(dialog.FileName, dialog.FilterIndex > 0 ? dialog.FilterIndex : ptBmp);
    } catch (const std::exception &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    // Reached after a caught failure too. If the flag stayed true, the command would return at its
    // first test from then on.
    dialogOpen = false;
}

void SaveGraphPicture(QWidget *owner, const QImage &picture, const QString &fileName, int type)
{
    // A working copy: the name as it stands after the write is the one remembered below.
    QString name = fileName;
    const QColor window = owner->palette().color(QPalette::Window);
    // The window's background colour goes to the writer along with the picture, so owner must not
    // be null.
    const TPictureWrite written = WritePictureOfType(owner, picture, name, type,
                                                     RGBColor(window.red(), window.green(), window.blue()));
    // A cancelled JPEG is remembered too; a failed write keeps the last name.
    if (written == TPictureWrite::Failed)
        return;
    directories().lastUsedFile(FileKind::Graphs) = name;
    // The extension changes only when there is one, and is kept in lower case for the next dialog,
    // which derives its default type from it.
    const QString ext = FileNameExtension(name);
    if (!name.isEmpty() && !ext.isEmpty())
        LastPictureExt() = ext.toLower();
}

} // namespace jorvane
