#pragma once
// "Visualisation vidéo": the player of AVI files, typically the sequence just recorded from a
// 3D graph. A modal window with a menu bar, a play tool bar, a position slider and a status
// bar: play, pause, frame by frame, fast forward and rewind, first and last frame, the video's
// own size or ¼, ½, 2 or 4 times, full screen, and other files opened from its menu.
//
// The player reads the file itself (platform/avireader.h) and a timer at the video's frame
// rate moves it on and refreshes the display. Positions run from 0 to the length in frames:
// the length itself is the end of the video, showing its last frame.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "controls/widgets/modalform.h"
#include "platform/avireader.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSlider;
class QToolBar;

namespace jorvane {

// What the window reads of the file: frames per second, size and time scale.
struct TVideoInfo {
    int FramesPerSecond = 0;
    int Width = 0;
    int Height = 0;
    int Scale = 0;
};

// The media player of the window: the frames of the open file and where it stands.
class TAviMediaPlayer {
public:
    enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused };

    QString FileName;
    // Opens FileName; false (Error() set) when it cannot be played.
    bool Open();
    void Close();
    bool DeviceOpen() const { return reader_.IsOpen(); }
    // 0 after a good open, 1 after a failed one.
    int Error() const { return error_; }
    int Length() const { return reader_.FrameCount(); }
    int Position() const { return position_; }
    void SetPosition(int position);
    // The step of Step and Back: a tenth of the length (one frame at least).
    int Frames() const { return frames_; }
    TMPModes Mode() const { return mode_; }
    // The size of a frame (0 x 0 without a file).
    QSize SourceSize() const;

    void Play();
    void PauseOnly();
    void Stop();
    void Previous(); // to the start
    void Next();     // to the end
    void Step();
    void Back();
    // One frame on while playing; stopped at the end.
    void Advance();
    // The frame shown at the current position (null when it cannot be read).
    QImage CurrentFrame();

private:
    TAviReader reader_;
    int error_ = 0;
    int position_ = 0;
    int frames_ = 0;
    TMPModes mode_ = mpNotReady;
    int cachedIndex_ = -1;
    QImage cachedFrame_;
};

// The panel the video is shown in; OnPainted runs after each of its paints.
class TVideoPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit TVideoPreviewPanel(QWidget *parent = nullptr);
    std::function<void(TVideoPreviewPanel &sender)> OnPainted;
    std::function<QImage()> Picture; // what to draw, scaled to the whole panel
    std::function<void(QMouseEvent *event)> OnMouseDown;
    std::function<bool()> HintAllowed;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
};

class TFVideoPreviewBox : public TModalForm {
    Q_OBJECT
public:
    explicit TFVideoPreviewBox(QWidget *owner = nullptr);
    ~TFVideoPreviewBox() override;

    QString FileName;
    TVideoInfo VideoInfo;
    TAviMediaPlayer *MediaPlayer = nullptr;   // made when the window is shown
    TVideoPreviewPanel *VideoPanel = nullptr; // made when the window is shown
    bool SliderLive = false;
    bool Shown = false;

    QLineEdit *Edit1 = nullptr;
    QFrame *PanelBorder = nullptr;
    QMenuBar *TBToolbarMenu = nullptr;
    QWidget *Panel2 = nullptr;
    QSlider *JvxSlider = nullptr;
    QToolBar *TBToolbarPlaying = nullptr;
    QFrame *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {};
    QTimer *Timer1 = nullptr;

    QMenu *TBSubmenuItemFile = nullptr;
    QMenu *TBSubMenuItemPlaying = nullptr;
    QMenu *TBSubmenuItemAffichage = nullptr;
    QAction *TBItemOpenFile = nullptr, *TBItemCloseFile = nullptr, *TBItemSaveFile = nullptr,
            *TBItemExit = nullptr;
    QAction *TBItemPlayNow = nullptr, *TBItemPause = nullptr, *TBItemStop = nullptr,
            *TBItemStepForward = nullptr, *TBItemStepRewind = nullptr, *TBItemFastForward = nullptr,
            *TBItemFastRewind = nullptr, *TBItemGotoEnd = nullptr, *TBItemGotoStart = nullptr;
    QAction *TBItemOriginalSize = nullptr, *TBItem1s4x1s4 = nullptr, *TBItem1s2x1s2 = nullptr,
            *TBItem2x2 = nullptr, *TBItem4x4 = nullptr, *TBItemPleinEcran = nullptr;

    void FormShow();
    // The name in the caption and the panel's hint ("aucun fichier chargé": none).
    void ShowFileName(const QString &name);
    void UpdatePositionDisplay();
    void UpdateItems();
    void UpdateStatusTexts();
    void UpdatePositionStatus();
    void ScaleWindow(double factor);
    void TBSubmenuItemAffichagePopup();
    void SizeItemClick(QAction *item);
    void TBItemPleinEcranClick();
    void TBItemOpenFileClick();
    void StepBy(int direction);
    void FastForward();
    void FastRewind();
    void SliderChanged(int value);
    void Timer1Timer();
    // The interval of the refresh timer for the video's frame rate.
    static int TimerInterval(int framesPerSecond);
    // The height of the bottom panel: slider, play tool bar and status bar.
    int Panel2Height() const;
    // The bevel width of PanelBorder: its frame is twice that on each side.
    static constexpr int BevelWidth = 1;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    void startPlaying();
    void createPlayer();
    void setAnimationPictures();
};

// Plays FileName in the window, modal; true however it was closed. Exceptions of the player
// go to the caller.
class TVideoPreviewDialog {
public:
    explicit TVideoPreviewDialog(QWidget *owner = nullptr) : owner_(owner) {}
    QString FileName;
    bool execute();
    TFVideoPreviewBox *Form() const { return form_; }

private:
    QWidget *owner_;
    TFVideoPreviewBox *form_ = nullptr;
};

// Plays a file in "Visualisation vidéo" from a window (the 2D window's Open). False when the
// preview failed.
bool PlayVideoFile(QWidget *owner, const QString &fileName);

} // namespace jorvane
