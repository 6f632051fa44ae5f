// The "Vidéo" menu of the 3D window: recording its picture as a video sequence (every redraw
// or, in manual mode, the picture shown on request), ending it, and playing sequences. The
// recording itself is the window's TVideoSequence; this file gives it the window's dialogs,
// pictures and items.
#include "graph3d/video/video3d.h"
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include <exception>

#include "controls/pictures/picturesave.h"
#include "graph3d/video/videopreview.h"
#include "graph3d/video/videorecording.h"
#include "operators/tablehost.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

// The remembered video folder, only while no file of any kind was used yet in this run.
QString video3DStartFolder()
{
    if (!directories().NoFileUsedYet())
        return QString();
    const QString folder = directories().folder(FileKind::Videos);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

// The name of the last sequence recorded or played, shared by both windows.
QString &lastVideo3DFileName()
{
    return directories().lastUsedFile(FileKind::Videos);
}

// Resets a flag on every way out.
struct Video3DDialogFlag {
    bool &flag;
    explicit Video3DDialogFlag(bool &f) : flag(f) { flag = true; }
    ~Video3DDialogFlag() { flag = false; }
};

} // namespace

void TFGraphiques3D::buildVideoMenu(QToolBar *tools)
{
    // No Alt letter: Alt+V shows a sequence.
    TBSubmenuItemVideo = menuBar()->addMenu(QStringLiteral("Vidéo"));
    TBSubmenuItemVideo->setObjectName(QStringLiteral("TBSubmenuItemVideo"));
    auto item = [this](const char *name, const char *caption, const QKeySequence &keys) {
        auto *a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromUtf8(name));
        a->setShortcut(keys);
        TBSubmenuItemVideo->addAction(a);
        return a;
    };
    TBItemStartVideoRec = item("TBItemStartVideoRec", "&Démarrer l'enregistrement d'une séquence...",
                               QKeySequence(Qt::ALT | Qt::Key_S));
    TBItemEndVideoRecAndPreview = item("TBItemEndVideoRecAndPreview", "&Terminer la séquence et la visualiser",
                                       QKeySequence(Qt::ALT | Qt::Key_T));
    TBItemEndVideoRec = item("TBItemEndVideoRec", "Terminer la &séquence", QKeySequence());
    TBItemVideoPreview = item("TBItemVideoPreview", "&Voir une séquence...", QKeySequence(Qt::ALT | Qt::Key_V));
    TBItemAddVideoFrame = item("TBItemAddVideoFrame", "&Ajouter l'image actuelle du graphique à la séquence",
                               QKeySequence(Qt::Key_F1));
    connect(TBItemStartVideoRec, &QAction::triggered, this, [this] { TBItemStartVideoRecClick(); });
    connect(TBItemEndVideoRecAndPreview, &QAction::triggered, this, [this] { TBItemEndVideoRecAndPreviewClick(); });
    connect(TBItemEndVideoRec, &QAction::triggered, this, [this] { TBItemEndVideoRecClick(); });
    connect(TBItemVideoPreview, &QAction::triggered, this, [this] { TBItemVideoPreviewClick(); });
    connect(TBItemAddVideoFrame, &QAction::triggered, this, [this] { TBItemAddVideoFrameClick(); });
    connect(TBSubmenuItemVideo, &QMenu::aboutToShow, this, [this] { TBSubmenuItemVideoPopup(); });
    // The tool bar shows the same menu.
    if (tools)
        tools->addAction(TBSubmenuItemVideo->menuAction());
    TBSubmenuItemVideo->menuAction()->setToolTip(QStringLiteral("Vidéo"));

    // The status bar's button adds the picture in manual mode; F1 is the menu item's.
    TBItemAddVideoFrameStatusBar = new QAction(QStringLiteral("Ajouter l'image actuelle du graphique à la séquence"), this);
    TBItemAddVideoFrameStatusBar->setObjectName(QStringLiteral("TBItemAddVideoFrameStatusBar"));
    TBItemAddVideoFrameStatusBar->setToolTip(QStringLiteral("Ajouter l'image actuelle du graphique à la séquence"));
    connect(TBItemAddVideoFrameStatusBar, &QAction::triggered, this, [this] { TBItemAddVideoFrameClick(); });
    if (TBToolbarSBG1)
        TBToolbarSBG1->addAction(TBItemAddVideoFrameStatusBar);
    TBItemAddVideoFrameStatusBar->setVisible(false);
    TBItemAddVideoFrameStatusBar->setEnabled(false);
    TBItemAddVideoFrame->setEnabled(false);
    Video.OnCanAddVideoFrame = [this](bool canAdd) {
        ShowAddVideoFrameItem(canAdd && AviRecording, AviRecording && AviManualFrames());
    };
    ApplyVideoItemStates();
}

void TFGraphiques3D::ShowAddVideoFrameItem(bool enabled, bool visible)
{
    if (!TBItemAddVideoFrameStatusBar)
        return;
    TBItemAddVideoFrameStatusBar->setEnabled(enabled);
    TBItemAddVideoFrameStatusBar->setVisible(visible);
    // F1 reaches the menu item while the picture may be added.
    TBItemAddVideoFrame->setEnabled(enabled && visible);
}

void TFGraphiques3D::ShowAviOptionsDialog()
{
    Video.ShowAviOptionsDialog(this);
}

void TFGraphiques3D::TBItemStartVideoRecClick()
{
    if (videoSaveDialogOpen_ || AviRecording)
        return;
    QString name;
    {
        Video3DDialogFlag open(videoSaveDialogOpen_);
        TSavePictureDialog dialog;
        dialog.Title = QStringLiteral("Enregistrement d'une séquence vidéo dans un fichier");
        dialog.DefaultExt = QStringLiteral("avi");
        dialog.Filter = QStringLiteral("Fichier avi (*.avi)|*.avi");
        dialog.InitialDir = video3DStartFolder();
        dialog.FileName = lastVideo3DFileName().isEmpty() ? QStringLiteral("JVidéo.avi") : lastVideo3DFileName();
        if (!dialog.execute(this))
            return;
        name = VideoRecordingFileName(dialog.FileName);
    }
    if (name.isEmpty())
        return;
    // A file that cannot be made leaves the window idle, unasked.
    if (Video.Start(this, name, GraphBitmapImage.size())) {
        SetAviRecording(true);
        lastVideo3DFileName() = Video.AVIRecorder1.OpenedFilename();
    }
    UpdateStatusBarGraphiques();
}

void TFGraphiques3D::TBItemEndVideoRecClick()
{
    Video.End();
    SetAviRecording(false);
    UpdateStatusBarGraphiques();
    // A file that could not be put in place is said.
    Video.ShowWriteFailure(Params.GraphBackColor);
}

void TFGraphiques3D::TBItemEndVideoRecAndPreviewClick()
{
    if (!AviRecording)
        return;
    const QString name = Video.AVIRecorder1.OpenedFilename();
    TBItemEndVideoRecClick();
    if (VideoPreview(name))
        lastVideo3DFileName() = name;
}

bool TFGraphiques3D::VideoPreview(const QString &fileName)
{
    return PlayVideoFile(this, fileName);
}

bool TFGraphiques3D::PlayOpenedVideo(const QString &fileName)
{
    // The player may be given the very file being recorded: it must be whole before it is read,
    // and the window free to change size again.
    TBItemEndVideoRecClick();
    return VideoPreview(fileName);
}

void TFGraphiques3D::TBItemVideoPreviewClick()
{
    if (videoOpenDialogOpen_ || AviRecording)
        return;
    QStringList chosen;
    try {
        Video3DDialogFlag open(videoOpenDialogOpen_);
        QFileDialog dialog(this, QStringLiteral("Ouverture d'un fichier vidéo"));
        dialog.setObjectName(QStringLiteral("OpenDialogVideo3D"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setDefaultSuffix(QStringLiteral("avi"));
        dialog.setNameFilter(QStringLiteral("Fichiers avi (*.avi)"));
        if (const QString folder = video3DStartFolder(); !folder.isEmpty())
            dialog.setDirectory(folder);
        if (ExecSystemDialog(dialog) != QDialog::Accepted) {
            tableHost().ClearOpenAnimationWindow();
            return;
        }
        chosen = dialog.selectedFiles();
    } catch (const std::exception &) {
        tableHost().ClearOpenAnimationWindow();
        return;
    }
    // The last selected is played first.
    for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
        const QString &name = chosen[i];
        if (name.isEmpty() || QFileInfo(name).fileName() == QStringLiteral(".avi"))
            continue;
        if (VideoPreview(name))
            lastVideo3DFileName() = name;
        else
            ShowCannotWritePicture(name, Params.GraphBackColor);
    }
}

void TFGraphiques3D::TBItemAddVideoFrameClick()
{
    Video.AddCurrentFrame([this] { QuickBmpDrawing(); });
    if (AviRecording)
        OnPaint();
    UpdateStatusBarGraphiques();
}

void TFGraphiques3D::TBSubmenuItemVideoPopup()
{
    Video.MenuPopup();
    ApplyVideoItemStates();
}

void TFGraphiques3D::ApplyVideoItemStates()
{
    if (!TBItemStartVideoRec)
        return;
    const TVideoMenuStates states = Video.ItemStates();
    TBItemStartVideoRec->setEnabled(states.StartVideoRec);
    TBItemEndVideoRecAndPreview->setEnabled(states.EndVideoRecAndPreview);
    TBItemEndVideoRec->setEnabled(states.EndVideoRec);
    TBItemAddVideoFrame->setEnabled(states.AddVideoFrame);
    TBItemVideoPreview->setEnabled(states.VideoPreview);
}

void TFGraphiques3D::VideoFrameRendered(bool quickRedraw)
{
    if (!AviRecording)
        return;
    const bool highlighted =
        std::find(HighlightedInScene.begin(), HighlightedInScene.end(), true) != HighlightedInScene.end();
    const bool added = Video.FrameRendered(GraphBitmapImage, quickRedraw, SkipVideoFrame, highlighted);
    if (added) {
        ApplyVideoItemStates();
        UpdateStatusBarGraphiques();
    }
    if (!AviRecording) {
        // The disk refused the frame: the sequence ended with the frames before. The window
        // may change size again, and the message waits for the redraw to end.
        SetAviRecording(false);
        UpdateStatusBarGraphiques();
        QTimer::singleShot(0, this, [this] { Video.ShowWriteFailure(Params.GraphBackColor); });
    }
}

bool Video3DF1KeyDown()
{
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w && w->AviRecording && w->CanAddVideoFrame()) {
            w->TBItemAddVideoFrameClick();
            return true;
        }
    return false;
}

} // namespace jorvane
