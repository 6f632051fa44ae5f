#pragma once
// The command that saves the graph of a graph window as a picture file (a 24-bit BMP, a JPEG or
// a GIF), shared by the graph windows.
#include <QString>

#include <functional>

class QImage;
class QWidget;

namespace jorvane {

struct TSavePictureDialog;

// The name of the dialog follows the type chosen (1 bmp, 2 jpg, 3 jpeg, 4 gif).
void SavePictureDialogOnTypeChange(TSavePictureDialog &dialog);
// "Enregistrement du graphique comme image...": the save dialog opened in the graphs' folder
// while no file was used yet, on the last graph picture saved or defaultName, in the type of
// the last extension; confirmed, write gets the name and the type. dialogOpen: the window's
// guard against a second dialog while one is open.
void SaveGraphPictureCommand(QWidget *owner, bool &dialogOpen, const QString &defaultName,
                             const std::function<void(const QString &, int)> &write);
// Writes picture under fileName in type; the name and its extension are remembered (a cancelled
// JPEG too, a failed write not).
void SaveGraphPicture(QWidget *owner, const QImage &picture, const QString &fileName, int type);

} // namespace jorvane
