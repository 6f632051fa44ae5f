#pragma once
// The picture-file question of the graph windows ("Ouverture d'une image...") and the
// program's recent pictures.
#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace jorvane {

class TRecentFileList;

// The program's recent pictures (kept by the calculator window), when the list exists.
TRecentFileList *RecentPictureList();
// The extension of the last picture chosen (lower case, no dot): "jpg" at start.
QString &DefaultPictureExt();

// The picture dialog as the question fills it; a runner shows it (tests replace it).
struct TPictureOpenRequest {
    QString Title, DefaultExt, Filter, InitialDir, FileName;
    int FilterIndex = 1; // 1-based
    bool FileMustExist = true, Resizable = true;
};
using TPictureDialogRunner = std::function<bool(TPictureOpenRequest &request)>;
void SetPictureDialogRunner(TPictureDialogRunner runner);

// The picture-file question, remembering the folder and the extension; load reads the chosen
// file (failed: it could not be read).
void AskObjectPictureFile(QWidget *owner, QImage &picture, bool &failed,
                          const std::function<void(const QString &, QImage &, bool &)> &load);

} // namespace jorvane
