#pragma once
// Saving a picture the user names: the save dialog with its picture types, the extension that
// the chosen type forces on the name, the JPEG options, and the message when the file cannot
// be written. The graph windows' picture export and the screen capture share it.
#include <QImage>
#include <QString>

#include <functional>

#include "common/canvas/colors.h"

class QWidget;

namespace jorvane {

// The extension of the last graph picture written (lower case, no dot): "bmp" at start.
QString &LastPictureExt();

// The picture types of the save dialogs, by their place in the filter (from 1).
enum TPictureType : int {
    ptBmp = 1,
    ptJpg = 2,
    ptJpeg = 3,
    ptGif = 4,
    ptTransparentGif = 5, // a GIF whose transparent colour is kept transparent
};

// "bmp", "jpg", "jpeg", "gif" (types 4 and 5); empty for any other type.
QString PictureTypeExtension(int type);
// The type of an extension compared exactly ("bmp" 1, "jpg" 2, "jpeg" 3, "gif" 4); 0 for none.
int PictureTypeOfExtension(const QString &ext);
// The extension of a file name (after the last dot of its file part), as typed; empty for none.
QString FileNameExtension(const QString &name);
// The name with ".ext" forced: appended when it has no extension, put in place of any other.
QString ForcePictureExtension(const QString &name, const QString &ext);
// The save dialog asked about the name typed (chosen); when forcing an extension made it
// another file that exists (forced), "Le fichier %s existe déjà. Voulez-vous le remplacer ?".
// True when the forced name may be written.
bool ConfirmForcedName(const QString &chosen, const QString &forced);
// The name when the user picks the type of extension ext: a name without extension gets it,
// one whose extension differs from it (case ignored) takes it, any other stays.
QString TypeChangedPictureName(const QString &name, const QString &ext);

// A save dialog for pictures. Filter: "Caption (*.bmp)|*.bmp|…"; FilterIndex from 1 (0: the
// dialog's own first type). OnTypeChange runs when the user picks another type, with
// FilterIndex and FileName (the name as it stands) up to date; the name it leaves is shown.
struct TSavePictureDialog {
    QString Title;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    QString Filter;
    int FilterIndex = 0;
    std::function<void(TSavePictureDialog &)> OnTypeChange;
    // True when the user confirmed a name (FileName, FilterIndex then hold the choice).
    bool execute(QWidget *owner);
};
// Answers for the user (tests): it gets the dialog as prepared and says whether it confirmed.
using SavePictureDialogRunner = std::function<bool(TSavePictureDialog &)>;
void setSavePictureDialogRunner(SavePictureDialogRunner runner);

// The colour of what belongs to no window in a screen capture.
inline constexpr TColor CaptureTransparentColor = RGBColor(162, 161, 161);

enum class TPictureWrite { Written, Cancelled, Failed };

// Writes picture under fileName in type `type`, the type's extension forced on the name
// (fileName becomes that name). JPEG types ask the JPEG options first (Cancel writes nothing).
// A forced name that names an existing file is written only when the user agrees. The old
// file stays whole when the write fails; the failure is shown with windowColor behind the
// picture of the message. Type 5 keeps transparentColor transparent.
TPictureWrite WritePictureOfType(QWidget *owner, const QImage &picture, QString &fileName, int type,
                                 TColor windowColor,
                                 TColor transparentColor = CaptureTransparentColor);

// "Enregistrement impossible!": the file could not be written.
void ShowCannotWritePicture(const QString &fileName, TColor windowColor);
// The picture of that message, its background in the given colour.
QImage CannotWriteFilePicture(TColor background);
// The picture of the message for a picture file that cannot be read: a sheet with a question
// mark, its background in the given colour.
QImage CannotReadFilePicture(TColor background);

} // namespace jorvane
