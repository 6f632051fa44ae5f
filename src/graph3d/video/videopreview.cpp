/*
 * Plays an AVI file frame by frame in a modal window. The player keeps a position between 0 and
 * the file's length and decodes the frame that belongs to it; the panel asks for that picture each
 * time it paints. Menu items, slider and timer change the position, then bring slider, status
 * texts and enabled items back in line with it. The player and panel are made on the first show,
 * and playing starts once the file is open and its frame size is known. PlayVideoFile is the way
 * in for the other windows and turns an exception into false.
 */
#include "graph3d/video/videopreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "common/canvas/colors.h"
#include "controls/pictures/picturesave.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

// Doubles as a marker: ShowFileName compares the name it gets with this text to decide whether the
// title carries a file name.
const QString &noFileLoaded()
{
    static const QString text = QStringLiteral("aucun fichier chargé");
    return text;
}

const QString &previewCaption()
{
    static const QString text = QStringLiteral("Visualisation vidéo");
    return text;
}

// Doubles as the record of the window's state: while the menu item bears this caption the window
// counts as normal, with any other caption as full screen.
const QString &fullScreenCaption()
{
    static const QString text = QStringLiteral("Plei&n écran");
    return text;
}

} // namespace

// ---------------------------------------------------------------- the media player

bool TAviMediaPlayer::Open()
{
    // Reopening starts from a clean state, so no position or cached picture of the previous file
    // survives, even when the new file fails to open.
    Close();
    if (!reader_.Open(FileName)) {
        error_ = 1;
        return false;
    }
    error_ = 0;
    // The stride of the fast moves is a tenth of the file, at least one frame: 250 frames give 25,
    // 7 frames give 1. An empty file gets 0.
    frames_ = Length() > 0 ? std::max(1, Length() / 10) : 0;
    mode_ = mpStopped;
    return true;
}

// Forgets position, stride and cached picture but keeps FileName and the error code, so the same
// file can be opened again.
void TAviMediaPlayer::Close()
{
    reader_.Close();
    position_ = 0;
    frames_ = 0;
    mode_ = mpNotReady;
    // An index of -1 matches no frame, so the next file's first picture is decoded and not taken
    // from the cache.
    cachedIndex_ = -1;
    cachedFrame_ = QImage();
}

// Positions run from 0 to Length() inclusive. The last value means "past the last frame": with 10
// frames, 9 is the last frame and 10 is the end. Every move goes through this clamp, so callers
// may pass values out of range.
void TAviMediaPlayer::SetPosition(int position)
{
    position_ = std::clamp(position, 0, Length());
}

QSize TAviMediaPlayer::SourceSize() const
{
    return DeviceOpen() ? QSize(reader_.Video().FrameWidth, reader_.Video().FrameHeight) : QSize(0, 0);
}

// Does nothing without an open file or with an empty one, so the mode never becomes playing when
// there is no frame to show.
void TAviMediaPlayer::Play()
{
    if (!DeviceOpen() || Length() == 0)
        return;
    if (position_ >= Length())
        position_ = 0; // played again from the start
    mode_ = mpPlaying;
}

// Pausing counts only while playing; a stopped or closed player keeps its mode.
void TAviMediaPlayer::PauseOnly()
{
    if (mode_ == mpPlaying)
        mode_ = mpPaused;
}

// Changes the mode only: the position stays where it is, so a later Play goes on from there unless
// the end was reached.
void TAviMediaPlayer::Stop()
{
    if (DeviceOpen())
        mode_ = mpStopped;
}

void TAviMediaPlayer::Previous()
{
    SetPosition(0);
}

// Goes to the end position, one past the last frame, for which CurrentFrame still gives the last
// frame.
void TAviMediaPlayer::Next()
{
    SetPosition(Length());
}

// Moves by the stride and stops at the end. The window's FastForward does the wrapping and calls
// this only when the move fits.
void TAviMediaPlayer::Step()
{
    SetPosition(position_ + frames_);
}

void TAviMediaPlayer::Back()
{
    SetPosition(position_ - frames_);
}

// One tick of playing: a single frame forward. With 3 frames the positions go 0, 1, 2, 3, and
// reaching 3 stops the player, so the last frame stays on the screen for a tick before the mode
// changes.
void TAviMediaPlayer::Advance()
{
    if (mode_ != mpPlaying)
        return;
    SetPosition(position_ + 1);
    if (position_ >= Length())
        mode_ = mpStopped;
}

// Decodes on demand and keeps one picture, so repainting the same position costs no second read.
// Gives a null image when there are no frames, which the panel paints black.
QImage TAviMediaPlayer::CurrentFrame()
{
    // The end position has no frame of its own and shows the last one: with 10 frames, position 10
    // reads index 9.
    const int index = std::min(position_, Length() - 1);
    if (index < 0)
        return QImage();
    if (index != cachedIndex_) {
        // A damaged frame leaves the last good one on the screen.
        QImage frame;
        if (reader_.ReadFrame(index, frame))
            cachedFrame_ = frame;
        // Set even when the read failed, so that a damaged frame is not tried again at each
        // repaint.
        cachedIndex_ = index;
    }
    return cachedFrame_;
}

// ---------------------------------------------------------------- the panel

TVideoPreviewPanel::TVideoPreviewPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Qt then does not clear the background before painting, which avoids flicker; in return
    // paintEvent must cover the whole rectangle, as both its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVideoPreviewPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage picture = Picture ? Picture() : QImage();
    if (picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        // Smoothing is asked for only when the picture is scaled; at its own size it would cost
        // time for nothing.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != size());
        painter.drawImage(rect(), picture);
    }
    // Ended before the callback, since a widget accepts only one active painter and OnPainted may
    // want to draw on the panel itself.
    painter.end();
    if (OnPainted)
        OnPainted(*this);
}

void TVideoPreviewPanel::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event);
    QWidget::mousePressEvent(event);
}

// A refused tooltip event is reported as handled, so that QWidget does not show the hint after
// all, and one still on the screen is hidden.
bool TVideoPreviewPanel::event(QEvent *event)
{
    // The hint only while the video does not play.
    if (event->type() == QEvent::ToolTip && HintAllowed && !HintAllowed()) {
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------- the window

TFVideoPreviewBox::TFVideoPreviewBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FVideoPreviewBox"));
    setWindowTitle(previewCaption());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(false);

    // Takes the focus away from the slider, behind the menu bar.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(0, 0, 1, 1);

    TBToolbarMenu = new QMenuBar(this);
    TBToolbarMenu->setObjectName(QStringLiteral("TBToolbarMenu"));
    TBToolbarMenu->setNativeMenuBar(false);
    QStyle *s = style();
    // Makes a menu item and adds it to the window too, so its shortcut works in the whole window
    // and not just through the menu. The tooltip is the caption without its mnemonic sign.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption,
                             const QKeySequence &shortcut, const QIcon &icon = QIcon()) {
        QAction *a = menu->addAction(icon, caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        a->setToolTip(QString(caption).remove(u'&'));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    TBSubmenuItemFile = TBToolbarMenu->addMenu(QStringLiteral("&Fichier"));
    TBSubmenuItemFile->setObjectName(QStringLiteral("TBSubmenuItemFile"));
    TBItemOpenFile = item(TBSubmenuItemFile, "TBItemOpenFile", QStringLiteral("&Ouvrir..."),
                          QKeySequence(Qt::CTRL | Qt::Key_O), s->standardIcon(QStyle::SP_DialogOpenButton));
    TBItemCloseFile = item(TBSubmenuItemFile, "TBItemCloseFile", QStringLiteral("&Fermer"),
                           QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemSaveFile = item(TBSubmenuItemFile, "TBItemSaveFile", QStringLiteral("&Enregistrer"), QKeySequence());
    TBItemExit = item(TBSubmenuItemFile, "TBItemExit", QStringLiteral("&Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                      s->standardIcon(QStyle::SP_DialogCloseButton));
    TBItemCloseFile->setVisible(false);
    TBItemSaveFile->setVisible(false);

    TBSubMenuItemPlaying = TBToolbarMenu->addMenu(QStringLiteral("&Lecture"));
    TBSubMenuItemPlaying->setObjectName(QStringLiteral("TBSubMenuItemPlaying"));
    TBItemPlayNow = item(TBSubMenuItemPlaying, "TBItemPlayNow", QStringLiteral("&Lire"),
                         QKeySequence(Qt::CTRL | Qt::Key_L), s->standardIcon(QStyle::SP_MediaPlay));
    TBItemPause = item(TBSubMenuItemPlaying, "TBItemPause", QStringLiteral("&Pause"), QKeySequence(Qt::CTRL | Qt::Key_P),
                       s->standardIcon(QStyle::SP_MediaPause));
    TBItemStop = item(TBSubMenuItemPlaying, "TBItemStop", QStringLiteral("&Arrêter"), QKeySequence(Qt::CTRL | Qt::Key_A),
                      s->standardIcon(QStyle::SP_MediaStop));
    TBItemStop->setVisible(false);
    TBItemStepForward = item(TBSubMenuItemPlaying, "TBItemStepForward", QStringLiteral("&Avance image par image"),
                             QKeySequence(Qt::Key_F1), s->standardIcon(QStyle::SP_ArrowRight));
    TBItemStepRewind = item(TBSubMenuItemPlaying, "TBItemStepRewind", QStringLiteral("&Retour image par image"),
                            QKeySequence(Qt::Key_F2), s->standardIcon(QStyle::SP_ArrowLeft));
    TBItemFastForward = item(TBSubMenuItemPlaying, "TBItemFastForward", QStringLiteral("&Avance rapide"),
                             QKeySequence(Qt::Key_F3), s->standardIcon(QStyle::SP_MediaSeekForward));
    TBItemFastRewind = item(TBSubMenuItemPlaying, "TBItemFastRewind", QStringLiteral("&Retour rapide"),
                            QKeySequence(Qt::Key_F4), s->standardIcon(QStyle::SP_MediaSeekBackward));
    TBItemGotoEnd = item(TBSubMenuItemPlaying, "TBItemGotoEnd", QStringLiteral("Aller à la &fin"),
                         QKeySequence(Qt::Key_F5), s->standardIcon(QStyle::SP_MediaSkipForward));
    TBItemGotoStart = item(TBSubMenuItemPlaying, "TBItemGotoStart", QStringLiteral("Aller au &début"),
                           QKeySequence(Qt::Key_F6), s->standardIcon(QStyle::SP_MediaSkipBackward));

    TBSubmenuItemAffichage = TBToolbarMenu->addMenu(QStringLiteral("&Affichage"));
    TBSubmenuItemAffichage->setObjectName(QStringLiteral("TBSubmenuItemAffichage"));
    TBItemOriginalSize = item(TBSubmenuItemAffichage, "TBItemOriginalSize", QStringLiteral("&Taille originale"), {});
    TBItem1s4x1s4 = item(TBSubmenuItemAffichage, "TBItem1s4x1s4", QStringLiteral("&1/4x1/4"), {});
    TBItem1s2x1s2 = item(TBSubmenuItemAffichage, "TBItem1s2x1s2", QStringLiteral("&1/2x1/2"), {});
    TBItem2x2 = item(TBSubmenuItemAffichage, "TBItem2x2", QStringLiteral("&2x2"), {});
    TBItem4x4 = item(TBSubmenuItemAffichage, "TBItem4x4", QStringLiteral("&4x4"), {});
    for (QAction *a : {TBItemOriginalSize, TBItem1s4x1s4, TBItem1s2x1s2, TBItem2x2, TBItem4x4})
        a->setCheckable(true);
    // The factor travels with the item: the size menu and SizeItemClick both read it back from the
    // data, so a new size needs its item, its factor and a place in the loops over these items.
    TBItemOriginalSize->setData(1.0);
    TBItem1s4x1s4->setData(0.25);
    TBItem1s2x1s2->setData(0.5);
    TBItem2x2->setData(2.0);
    TBItem4x4->setData(4.0);
    TBItemPleinEcran = item(TBSubmenuItemAffichage, "TBItemPleinEcran", fullScreenCaption(), {});

    PanelBorder = new QFrame(this);
    PanelBorder->setObjectName(QStringLiteral("PanelBorder"));
    PanelBorder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // This width is taken on each side, so the frame costs 4 * BevelWidth in each direction;
    // ScaleWindow and the size menu add the same amount and must change with it.
    PanelBorder->setLineWidth(2 * BevelWidth); // the inner and the outer bevel

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Placed by layOut: a window narrower than the tools cuts them at its edge.
    JvxSlider = new QSlider(Qt::Horizontal, Panel2);
    JvxSlider->setObjectName(QStringLiteral("JvxSlider"));
    // The slider counts thousandths of the video, whatever its length: frame 125 of 250 stands at
    // 500. Its step of 20 is therefore 2 % of the video.
    JvxSlider->setRange(0, 1000);
    JvxSlider->setSingleStep(20);
    JvxSlider->setPageStep(20);
    TBToolbarPlaying = new QToolBar(Panel2);
    TBToolbarPlaying->setObjectName(QStringLiteral("TBToolbarPlaying"));
    TBToolbarPlaying->setIconSize(QSize(16, 16));
    for (QAction *a : {TBItemPlayNow, TBItemPause, TBItemStepForward, TBItemStepRewind, TBItemFastForward,
                       TBItemFastRewind, TBItemGotoEnd, TBItemGotoStart})
        TBToolbarPlaying->addAction(a);
    StatusBar1 = new QFrame(Panel2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Each panel as wide as the widest text it shows, and at least its width of design.
    const QFontMetrics metrics = fontMetrics();
    const QString widest[3] = {QStringLiteral("00 images par seconde"), QStringLiteral("0000 x 0000 pixels²"),
                               QStringLiteral("Image 00000 / 00000")};
    const int designWidths[3] = {130, 120, 100};
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const int w = std::max(designWidths[i], metrics.horizontalAdvance(widest[i]) + 10);
        StatusPanels[i]->setGeometry(left, 1, w, metrics.height() + 6);
        left += w + 2;
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Provisional: startPlaying sets the interval from the file's frame rate before it starts the
    // timer.
    Timer1->setInterval(100);

    // FormCreate
    SliderLive = false;
    TBItemPleinEcran->setText(fullScreenCaption());
    setAnimationPictures();

    connect(TBItemOpenFile, &QAction::triggered, this, [this] { TBItemOpenFileClick(); });
    connect(TBItemCloseFile, &QAction::triggered, this, [this] {
        if (MediaPlayer && !MediaPlayer->FileName.isEmpty())
            MediaPlayer->Close();
        UpdateItems();
    });
    connect(TBItemExit, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
    connect(TBItemPlayNow, &QAction::triggered, this, [this] {
        if (MediaPlayer)
            MediaPlayer->Play();
        UpdateItems();
    });
    connect(TBItemPause, &QAction::triggered, this, [this] {
        if (MediaPlayer)
            MediaPlayer->PauseOnly();
        UpdateItems();
    });
    connect(TBItemStop, &QAction::triggered, this, [this] {
        if (MediaPlayer)
            MediaPlayer->Stop();
        UpdatePositionDisplay();
    });
    connect(TBItemGotoStart, &QAction::triggered, this, [this] {
        if (MediaPlayer)
            MediaPlayer->Previous();
        UpdateItems();
        UpdatePositionDisplay();
    });
    connect(TBItemGotoEnd, &QAction::triggered, this, [this] {
        if (MediaPlayer)
            MediaPlayer->Next();
        UpdateItems();
        UpdatePositionDisplay();
    });
    connect(TBItemStepForward, &QAction::triggered, this, [this] { StepBy(+1); });
    connect(TBItemStepRewind, &QAction::triggered, this, [this] { StepBy(-1); });
    connect(TBItemFastForward, &QAction::triggered, this, [this] { FastForward(); });
    connect(TBItemFastRewind, &QAction::triggered, this, [this] { FastRewind(); });
    for (QAction *a : {TBItemOriginalSize, TBItem1s4x1s4, TBItem1s2x1s2, TBItem2x2, TBItem4x4})
        connect(a, &QAction::triggered, this, [this, a] { SizeItemClick(a); });
    connect(TBItemPleinEcran, &QAction::triggered, this, [this] { TBItemPleinEcranClick(); });
    connect(TBSubMenuItemPlaying, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
    connect(TBSubmenuItemAffichage, &QMenu::aboutToShow, this, [this] { TBSubmenuItemAffichagePopup(); });
    connect(JvxSlider, &QSlider::valueChanged, this, [this](int value) { SliderChanged(value); });
    connect(JvxSlider, &QSlider::sliderReleased, this, [this] {
        UpdatePositionStatus();
        UpdateItems();
        Edit1->setFocus(); // the timer moves the slider again
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    resize(640, 435);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.x() + (desk.width() - width()) / 2, desk.y() + (desk.height() - height()) / 2);
    }
    UpdateItems();
}

// The player is no Qt child of the window and has to be deleted here. The timer is stopped first
// because its tick uses the player.
TFVideoPreviewBox::~TFVideoPreviewBox()
{
    Timer1->stop();
    delete MediaPlayer;
}

// Picks the icon from the item's caption, so the caption must be changed before this is called.
void TFVideoPreviewBox::setAnimationPictures()
{
    const bool full = TBItemPleinEcran->text() != fullScreenCaption();
    TBItemPleinEcran->setIcon(style()->standardIcon(full ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
}

// Stacks the menu bar at the top and the tool panel at the bottom and gives the border what is
// left between them, never less than 0. The video panel fills the inside of the border and is
// skipped while it does not exist yet.
void TFVideoPreviewBox::layOut()
{
    const int dock = TBToolbarMenu->sizeHint().height();
    const int bottom = Panel2Height();
    TBToolbarMenu->setGeometry(0, 0, width(), dock);
    Panel2->setGeometry(0, height() - bottom, width(), bottom);
    const int slider = JvxSlider->sizeHint().height(), tools = TBToolbarPlaying->sizeHint().height();
    JvxSlider->setGeometry(0, 0, width(), slider);
    TBToolbarPlaying->setGeometry(0, slider, TBToolbarPlaying->sizeHint().width(), tools);
    // At least as wide as the right edge of the last status text; the + 1 is there because right()
    // of a QRect is the last pixel inside it.
    StatusBar1->setGeometry(0, slider + tools, std::max(width(), StatusPanels[2]->geometry().right() + 1),
                            bottom - slider - tools);
    PanelBorder->setGeometry(0, dock, width(), std::max(0, height() - dock - bottom));
    if (VideoPanel)
        VideoPanel->setGeometry(PanelBorder->contentsRect());
}

void TFVideoPreviewBox::resizeEvent(QResizeEvent *event)
{
    TModalForm::resizeEvent(event);
    layOut();
}

void TFVideoPreviewBox::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    // Qt sends show events again later, for instance when a minimized window returns. Without this
    // test each of them would reload the file and restart it.
    if (!Shown)
        FormShow();
}

// Closes the file so that it is no longer held once the window is gone, and stops the ticks. The
// player object itself stays until the destructor.
void TFVideoPreviewBox::closeEvent(QCloseEvent *event)
{
    if (MediaPlayer && MediaPlayer->DeviceOpen())
        MediaPlayer->Close();
    Timer1->stop();
    TModalForm::closeEvent(event);
}

// Makes the panel and the player together but opens nothing. To be called only while MediaPlayer
// is null, as both callers see to: a second call would replace the pointers and leave the old
// player without an owner.
void TFVideoPreviewBox::createPlayer()
{
    VideoPanel = new TVideoPreviewPanel(PanelBorder);
    VideoPanel->setObjectName(QStringLiteral("VideoPanel"));
    // The panel holds no picture of its own; it pulls the current one at each paint, so moving the
    // player and calling update() is enough to change the display.
    VideoPanel->Picture = [this] { return MediaPlayer ? MediaPlayer->CurrentFrame() : QImage(); };
    VideoPanel->OnMouseDown = [this](QMouseEvent *e) {
        if (e->button() == Qt::RightButton)
            TBSubMenuItemPlaying->popup(e->globalPosition().toPoint());
    };
    VideoPanel->HintAllowed = [this] { return !MediaPlayer || MediaPlayer->Mode() != TAviMediaPlayer::mpPlaying; };
    // The last layOut ran without this panel, so it has to be placed here.
    VideoPanel->setGeometry(PanelBorder->contentsRect());
    VideoPanel->show();
    MediaPlayer = new TAviMediaPlayer;
    MediaPlayer->FileName = FileName;
}

// Height of slider, tools and status texts. The last 2 pixels leave one above and one below the
// labels, which start at y = 1.
int TFVideoPreviewBox::Panel2Height() const
{
    return JvxSlider->sizeHint().height() + TBToolbarPlaying->sizeHint().height() + StatusPanels[0]->height() + 2;
}

// Milliseconds per frame, rounded: 25 frames per second give 40, 30 give 33. A rate of 0 or less,
// as for a file that states none, gives 500 and also avoids the division by zero.
int TFVideoPreviewBox::TimerInterval(int framesPerSecond)
{
    return framesPerSecond > 0 ? int(std::lround(1000.0 / framesPerSecond)) : 500;
}

// Shows the loaded file from its first frame at its own size. Needs an existing player with its
// file open. A file without frames is harmless here: Play refuses it and each tick's Advance
// returns at once.
void TFVideoPreviewBox::startPlaying()
{
    // The player's frame size replaces the one read from the file information; it must be in place
    // before the status texts and ScaleWindow use it.
    const QSize source = MediaPlayer->SourceSize();
    VideoInfo.Width = source.width();
    VideoInfo.Height = source.height();
    MediaPlayer->SetPosition(0);
    UpdatePositionDisplay();
    UpdateStatusTexts();
    ScaleWindow(1);
    Timer1->setInterval(TimerInterval(VideoInfo.FramesPerSecond));
    Timer1->start();
    MediaPlayer->Play();
    UpdateItems();
}

// Runs once, at the first show: reads the file information, makes the player, then opens and plays
// the file. The information comes first because startPlaying needs the frame rate.
void TFVideoPreviewBox::FormShow()
{
    setWindowTitle(previewCaption());
    ReadAviFileInfo(FileName, VideoInfo.FramesPerSecond, VideoInfo.Width, VideoInfo.Height, VideoInfo.Scale);
    createPlayer();
    // A file this player cannot read is told at once (an empty name plays nothing).
    if (!FileName.isEmpty() && !MediaPlayer->Open()) {
        ShowPictureMessage(QStringLiteral("Erreur de lecture du fichier"), QStringLiteral("Erreur"),
                           TMsgDlgType::mtError, mbOK, QPixmap());
        ShowFileName(noFileLoaded());
    } else if (MediaPlayer->Length() > 0) {
        ShowFileName(FileName);
        startPlaying();
    }
    UpdateItems();
    // startPlaying has already made the slider live; this line matters for the other ways here,
    // where without frames it stays dead.
    SliderLive = MediaPlayer->Length() > 0;
    Shown = true;
}

void TFVideoPreviewBox::ShowFileName(const QString &name)
{
    if (name != noFileLoaded())
        setWindowTitle(previewCaption() + QStringLiteral(":") + QStringLiteral(" ") + QFileInfo(name).fileName());
    else
        setWindowTitle(previewCaption());
    if (VideoPanel)
        VideoPanel->setToolTip(name);
}

void TFVideoPreviewBox::UpdatePositionStatus()
{
    StatusPanels[2]->setText(QStringLiteral("Image %1 / %2")
                                 .arg(MediaPlayer ? MediaPlayer->Position() : 0)
                                 .arg(MediaPlayer ? MediaPlayer->Length() : 0));
}

void TFVideoPreviewBox::UpdateStatusTexts()
{
    const int fps = VideoInfo.FramesPerSecond;
    StatusPanels[0]->setText((fps > 1 ? QStringLiteral("%1 images par seconde") : QStringLiteral("%1 image par seconde"))
                                 .arg(fps));
    StatusPanels[1]->setText(QStringLiteral("%1 x %2 pixels²").arg(VideoInfo.Width).arg(VideoInfo.Height));
    UpdatePositionStatus();
}

// Brings everything into line with the player's position: slider, items, status text and picture.
// It takes the focus away from the slider, so it must not be called while the user drags it.
void TFVideoPreviewBox::UpdatePositionDisplay()
{
    if (!MediaPlayer)
        return;
    Edit1->setFocus();
    // Without this, setValue would come back through SliderChanged and round the position to a
    // thousandth. With 5000 frames, position 1003 puts the slider at 201, and 201 would send the
    // player to 1005.
    SliderLive = false;
    const int length = MediaPlayer->Length();
    // An empty video leaves the slider where it is; there would be a division by zero otherwise.
    if (length > 0)
        JvxSlider->setValue(int(std::lround(double(MediaPlayer->Position()) * (JvxSlider->maximum() - JvxSlider->minimum())
                                                / length
                                            + JvxSlider->minimum())));
    UpdateItems();
    UpdatePositionStatus();
    if (VideoPanel)
        VideoPanel->update();
    SliderLive = true;
}

// Derives the enabled items from the player's state alone, so it can be called after any change
// and with no player at all. Play stays enabled at the end of the video because it starts again
// from there.
void TFVideoPreviewBox::UpdateItems()
{
    const bool loaded = MediaPlayer && MediaPlayer->Length() > 0 && MediaPlayer->DeviceOpen();
    const bool playing = loaded && MediaPlayer->Mode() == TAviMediaPlayer::mpPlaying;
    TBItemPlayNow->setEnabled(loaded && !playing);
    TBItemPause->setEnabled(loaded && playing);
    for (QAction *a : {TBItemStepForward, TBItemStepRewind, TBItemFastForward, TBItemFastRewind})
        a->setEnabled(loaded);
    TBItemGotoEnd->setEnabled(loaded && MediaPlayer->Position() < MediaPlayer->Length());
    TBItemGotoStart->setEnabled(loaded && MediaPlayer->Position() > 0);
    TBItemCloseFile->setEnabled(MediaPlayer && MediaPlayer->DeviceOpen());
}

// Moves one position and wraps around, the end position included. With 10 frames, a step back from
// 0 goes to 10 and a step forward from 10 goes to 0; 9 and 10 show the same picture.
void TFVideoPreviewBox::StepBy(int direction)
{
    if (!MediaPlayer)
        return;
    const int next = MediaPlayer->Position() + direction;
    if (next < 0)
        MediaPlayer->SetPosition(MediaPlayer->Length());
    else if (next > MediaPlayer->Length())
        MediaPlayer->SetPosition(0);
    else
        MediaPlayer->SetPosition(next);
    UpdatePositionDisplay();
}

// With 100 frames and a stride of 10, position 95 wraps to 5, while 90 goes to 100 exactly and
// wraps only at the next call.
void TFVideoPreviewBox::FastForward()
{
    if (!MediaPlayer)
        return;
    const int position = MediaPlayer->Position(), frames = MediaPlayer->Frames(), length = MediaPlayer->Length();
    if (position + frames > length)
        MediaPlayer->SetPosition(position + frames - length); // round to the start
    else
        MediaPlayer->Step();
    UpdatePositionDisplay();
}

// The mirror of FastForward: with 100 frames and a stride of 10, position 5 wraps to 95, while 10
// goes to 0 exactly.
void TFVideoPreviewBox::FastRewind()
{
    if (!MediaPlayer)
        return;
    const int position = MediaPlayer->Position(), frames = MediaPlayer->Frames(), length = MediaPlayer->Length();
    if (position - frames < 0)
        MediaPlayer->SetPosition(length + position - frames); // round to the end
    else
        MediaPlayer->Back();
    UpdatePositionDisplay();
}

// Turns a slider value set by the user into a position: with 250 frames, 500 gives 125. It updates
// only the status text and picture, since UpdatePositionDisplay would take the focus and move the
// slider under the user's hand.
void TFVideoPreviewBox::SliderChanged(int value)
{
    if (!SliderLive || !MediaPlayer)
        return;
    MediaPlayer->SetPosition(
        int(std::lround(double(MediaPlayer->Length()) * value / (JvxSlider->maximum() - JvxSlider->minimum()))));
    UpdatePositionStatus();
    if (VideoPanel)
        VideoPanel->update();
}

void TFVideoPreviewBox::Timer1Timer()
{
    if (!MediaPlayer)
        return;
    // One frame per tick at most, so the timer's interval sets the playing speed. When paused or
    // stopped this does nothing, although the timer keeps running.
    MediaPlayer->Advance();
    if (VideoPanel)
        VideoPanel->update();
    // Not while the user holds the slider.
    if (!JvxSlider->hasFocus() && !JvxSlider->isSliderDown())
        UpdatePositionDisplay();
}

// Sizes the window so that the video panel gets exactly the scaled frame: 320 x 240 at factor 2
// gives a panel of 640 x 480, with the bevels, menu bar and tool panel added around it. An unknown
// frame size leaves the window alone.
void TFVideoPreviewBox::ScaleWindow(double factor)
{
    if (VideoInfo.Width <= 0 || VideoInfo.Height <= 0)
        return;
    const int w = int(std::lround(VideoInfo.Width * factor));
    const int h = int(std::lround(VideoInfo.Height * factor));
    resize(w + 4 * BevelWidth,
           h + TBToolbarMenu->sizeHint().height() + Panel2Height() + 4 * BevelWidth);
    // Called directly because resize sends no event when the size stays the same, and the parts
    // must be placed in any case.
    layOut();
}

// Decides which sizes can be chosen and ticks the one in force, found by comparing the panel's
// size with the scaled frame. It is also called after a click, not only when the menu opens.
void TFVideoPreviewBox::TBSubmenuItemAffichagePopup()
{
    const bool loaded = MediaPlayer && MediaPlayer->Length() > 0;
    for (QAction *a : TBSubmenuItemAffichage->actions())
        a->setEnabled(loaded);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize desk = screen ? screen->geometry().size() : QSize(1024, 768);
    // What the window needs beyond the picture: its system frame plus the bevels, and in height
    // the menu bar and tool panel as well.
    const int extraW = frameGeometry().width() - width() + 4 * BevelWidth;
    const int extraH = frameGeometry().height() - height() + 4 * BevelWidth + TBToolbarMenu->sizeHint().height()
                       + Panel2Height();
    for (QAction *a : {TBItemOriginalSize, TBItem1s4x1s4, TBItem1s2x1s2, TBItem2x2, TBItem4x4}) {
        const double factor = a->data().toDouble();
        const QSize at(int(std::lround(VideoInfo.Width * factor)), int(std::lround(VideoInfo.Height * factor)));
        const bool current = VideoPanel && VideoPanel->size() == at;
        a->setChecked(current);
        // Only enlargements are held back, when already in force or when the window would not fit
        // on the screen. The original and smaller sizes stay enabled even when ticked.
        if (factor > 1)
            a->setEnabled(loaded && !current && at.width() + extraW < desk.width()
                          && at.height() + extraH < desk.height());
    }
}

void TFVideoPreviewBox::SizeItemClick(QAction *item)
{
    const double factor = item->data().toDouble();
    const QSize at(int(std::lround(VideoInfo.Width * factor)), int(std::lround(VideoInfo.Height * factor)));
    // A second click on the size in force goes back to the video's own size.
    ScaleWindow(VideoPanel && VideoPanel->size() == at ? 1 : factor);
    // Qt toggles a checkable item by itself when it is clicked, so the ticks are set again from
    // the size really reached.
    TBSubmenuItemAffichagePopup();
}

// The caption tells which way to switch. It is changed before setAnimationPictures, which chooses
// the icon from it.
void TFVideoPreviewBox::TBItemPleinEcranClick()
{
    if (TBItemPleinEcran->text() == fullScreenCaption()) {
        showMaximized();
        TBItemPleinEcran->setText(QStringLiteral("Taille &normale"));
    } else {
        showNormal();
        TBItemPleinEcran->setText(fullScreenCaption());
    }
    setAnimationPictures();
    layOut();
}

void TFVideoPreviewBox::TBItemOpenFileClick()
{
    QString name;
    {
        QFileDialog dialog(this, QStringLiteral("Ouverture d'un fichier vidéo"));
        dialog.setObjectName(QStringLiteral("OpenDialogVideo"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("avi"));
        dialog.setNameFilter(QStringLiteral("Fichiers avi (*.avi)"));
        // The videos folder only while no file of any kind was used yet in this run.
        const QString folder = directories().folder(FileKind::Videos);
        if (directories().NoFileUsedYet() && !folder.isEmpty() && QDir(folder).exists())
            dialog.setDirectory(folder);
        if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        name = dialog.selectedFiles().front();
    }
    // A bare ".avi" is the default suffix without a name and counts as no choice.
    if (name.isEmpty() || QFileInfo(name).fileName() == QStringLiteral(".avi"))
        return;
    if (!MediaPlayer)
        createPlayer();
    // The old file is closed and the timer stopped before anything of the new file is set. The
    // timer thus stays off if opening fails, and no tick comes while the message is shown.
    MediaPlayer->Close();
    Timer1->stop();
    ReadAviFileInfo(name, VideoInfo.FramesPerSecond, VideoInfo.Width, VideoInfo.Height, VideoInfo.Scale);
    MediaPlayer->FileName = name;
    bool opened = false;
    try {
        opened = MediaPlayer->Open();
    } catch (const std::exception &) {
        opened = false;
    }
    if (!opened) {
        ShowFileName(noFileLoaded());
        UpdateItems();
        // The old video is closed by now, so the position text and the panel are refreshed before
        // the message opens above them.
        UpdatePositionStatus();
        if (VideoPanel)
            VideoPanel->update();
        const QColor window = palette().color(QPalette::Window);
        ShowPictureMessage(QStringLiteral("%1 %2").arg(QStringLiteral("Le fichier"), name) + QStringLiteral("\r")
                               + QStringLiteral("est endommagé ou n'est pas un fichier au format avi"),
                           QStringLiteral("Impossible d'ouvrir le fichier avi spécifié!"), TMsgDlgType::mtCustom, mbOK,
                           QPixmap::fromImage(CannotReadFilePicture(RGBColor(window.red(), window.green(), window.blue()))));
        return;
    }
    ShowFileName(name);
    startPlaying();
}

// ---------------------------------------------------------------- the component

bool TVideoPreviewDialog::execute()
{
    TExecuteSteps<TFVideoPreviewBox> steps;
    steps.MakeForm = [this] {
        auto form = std::make_unique<TFVideoPreviewBox>(owner_);
        form_ = form.get();
        return form;
    };
    // FormShow reads the name at the first show, so the form has to have it before then.
    steps.CopyIn = [this](TFVideoPreviewBox &form) { form.FileName = FileName; };
    // Clears form_ on every way out, exceptions included, so that it never points to a form that
    // has been destroyed.
    struct Clear {
        TFVideoPreviewBox *&form;
        ~Clear() { form = nullptr; }
    } clear{form_};
    ExecuteModalForm(steps);
    return true;
}

// False means that an exception ended the run, not that the file was unreadable; for that the
// window shows its own message and the result is still true.
bool PlayVideoFile(QWidget *owner, const QString &fileName)
{
    try {
        TVideoPreviewDialog dialog(owner);
        dialog.FileName = fileName;
        dialog.execute();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace jorvane
