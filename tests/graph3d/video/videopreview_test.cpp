// "Visualisation vidéo" on recorded files: the refresh rate, the status texts, the wraps of
// the step commands, the sizes of the picture, the slider, and damaged files announced.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "graph3d/video/videopreview.h"
#include "platform/avirecorder.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "settings/registrystore.h"
#include "videoapp.h"

using namespace jorvane;

namespace {

// Records small AVI files with the program's own recorder, then runs the preview window on them
// and checks what it shows. A test hands play() a file and a callback; play() installs a modal
// runner that shows the form, lets the callback drive it and closes it, so no one has to click.
// Message boxes and the system file dialog are likewise answered by runners held outside the
// fixture, which it installs and clears. The colour made here depends on the frame number, so a
// grabbed pixel tells which frame is displayed.
QImage numberedFrame(int w, int h, int i)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(i * 2 % 256, 255 - i % 256, 40));
    return image;
}

struct PreviewTest : ::testing::Test {
    VideoTestApp app;
    QTemporaryDir dir;
    QStringList messages; // caption, then text, of each box shown
    PreviewTest()
    {
        // The directories are shared by the whole program: they are reset here and again in the
        // destructor, so that folders set by one test do not steer the next one.
        directories().reset();
        // Stands in for showing the box: it notes caption and text and answers OK. Each box
        // therefore adds two entries to messages, which is why expected lists come in pairs.
        setMessageBoxRunner([this](QMessageBox &box) {
            messages << box.windowTitle() << box.text();
            return int(QMessageBox::Ok);
        });
    }
    // The message runner captures this, and the others may capture locals of a test. All are
    // cleared here, while the members still exist, so that none outlives what it refers to.
    ~PreviewTest() override
    {
        setModalFormRunner(nullptr);
        setMessageBoxRunner(nullptr);
        setSystemDialogRunner(nullptr);
        directories().reset();
    }

    // A recorded video of frames pictures of w x h at fps frames per second.
    QString record(const char *name, int frames, int fps, int w = 8, int h = 6)
    {
        const QString file = dir.filePath(QString::fromUtf8(name));
        TAVIRecorder r;
        r.OverWritePrompt = false;
        r.SetSizeRestriction(srNoRestriction);
        // Uncompressed frames keep their exact colours, which the pixel comparisons with
        // numberedFrame need.
        r.Compressor = TAVICompressor::acNone;
        // The rate is narrowed to eight bits, so fps must stay within 0 to 255.
        r.FPS = uint8_t(fps);
        r.Filename = file;
        r.SetWidth(w);
        r.SetHeight(h);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString does not allow.
        EXPECT_TRUE(r.CreateAviFile());
        for (int i = 0; i < frames; ++i)
            r.AddBitmapFrame(numberedFrame(w, h, i));
        EXPECT_TRUE(r.CloseAviFile());
        return file;
    }

    // Plays file in the window; user acts in it while it is shown.
    bool play(const QString &file, const std::function<void(TFVideoPreviewBox &)> &user)
    {
        // Runs in place of the modal loop. The return value of play() is that of execute(), not
        // the code given here.
        setModalFormRunner([&](TModalForm &f) {
            // The cast is unchecked: the preview must be the only modal form run while this runner
            // is installed.
            auto &form = static_cast<TFVideoPreviewBox &>(f);
            form.show();
            user(form);
            form.TBItemExit->trigger();
            return int(mrNone);
        });
        TVideoPreviewDialog dialog;
        dialog.FileName = file;
        return dialog.execute();
    }

    // Panel 0 holds the frame rate, 1 the size of the video, 2 the position and the number of
    // frames.
    static QString status(TFVideoPreviewBox &form, int panel) { return form.StatusPanels[panel]->text(); }
    // The size items as the menu shows them when it opens.
    static void openSizes(TFVideoPreviewBox &form) { form.TBSubmenuItemAffichagePopup(); }
};

TEST_F(PreviewTest, ShowsAndPlaysARecordedFile)
{
    const QString file = record("film.avi", 100, 25);
    EXPECT_TRUE(play(file, [&](TFVideoPreviewBox &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualisation vidéo: film.avi"));
        // 1000 ms / 25 frames = 40 ms a tick.
        EXPECT_EQ(form.Timer1->interval(), 40);
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_EQ(status(form, 0), QStringLiteral("25 images par seconde"));
        EXPECT_EQ(status(form, 1), QStringLiteral("8 x 6 pixels²"));
        EXPECT_EQ(status(form, 2), QStringLiteral("Image 0 / 100"));
        EXPECT_EQ(form.VideoPanel->size(), QSize(8, 6)); // the video's own size
        EXPECT_EQ(form.VideoPanel->toolTip(), file);
        // A failed ASSERT leaves only this callback; play() still triggers the exit item
        // afterwards.
        ASSERT_EQ(form.MediaPlayer->Mode(), TAviMediaPlayer::mpPlaying);
        EXPECT_FALSE(form.TBItemPlayNow->isEnabled());
        EXPECT_TRUE(form.TBItemPause->isEnabled());
        // Each tick moves on one frame; the panel shows it.
        for (int i = 0; i < 3; ++i)
            form.Timer1Timer();
        // The ticks are direct calls, so the position follows their number and not the clock.
        EXPECT_EQ(form.MediaPlayer->Position(), 3);
        EXPECT_EQ(status(form, 2), QStringLiteral("Image 3 / 100"));
        // The slider runs to 1000 whatever the length: 3 * 1000 / 100 = 30.
        EXPECT_EQ(form.JvxSlider->value(), 30);
        // Frames are of one colour, so the panel's middle pixel can be compared with any pixel of
        // the expected frame. Position 3 shows frame 3, counted from 0.
        EXPECT_EQ(form.VideoPanel->grab().toImage().pixel(4, 3), numberedFrame(8, 6, 3).pixel(0, 0));
        form.TBItemPause->trigger();
        EXPECT_TRUE(form.TBItemPlayNow->isEnabled());
        // A tick while paused must leave the position alone.
        form.Timer1Timer();
        EXPECT_EQ(form.MediaPlayer->Position(), 3);
        // Played to the end it stops on the last frame.
        form.TBItemPlayNow->trigger();
        // 97 ticks would reach the end from position 3; the rest check that the player neither
        // runs past it nor starts again.
        for (int i = 0; i < 120; ++i)
            form.Timer1Timer();
        EXPECT_EQ(form.MediaPlayer->Position(), 100);
        EXPECT_EQ(form.MediaPlayer->Mode(), TAviMediaPlayer::mpStopped);
        EXPECT_FALSE(form.TBItemGotoEnd->isEnabled());
        EXPECT_TRUE(form.TBItemGotoStart->isEnabled());
        // Position 100 is one past the last frame index, so the picture is still that of frame 99.
        EXPECT_EQ(form.VideoPanel->grab().toImage().pixel(4, 3), numberedFrame(8, 6, 99).pixel(0, 0));
    }));
}

TEST_F(PreviewTest, FrameRatesAndTheirTexts)
{
    EXPECT_EQ(TFVideoPreviewBox::TimerInterval(25), 40);
    // A rate of zero or less cannot be divided into 1000 and gets a fixed half second.
    EXPECT_EQ(TFVideoPreviewBox::TimerInterval(0), 500);
    EXPECT_EQ(TFVideoPreviewBox::TimerInterval(-3), 500);
    // 1000 / 15 = 66.67 is rounded, not cut to 66.
    EXPECT_EQ(TFVideoPreviewBox::TimerInterval(15), 67);
    play(record("slow.avi", 2, 1), [&](TFVideoPreviewBox &form) {
        // A rate of 1 takes the singular, "image" without s.
        EXPECT_EQ(status(form, 0), QStringLiteral("1 image par seconde"));
        EXPECT_EQ(form.Timer1->interval(), 1000);
    });
}

TEST_F(PreviewTest, StepsWrapAroundTheEnds)
{
    play(record("film.avi", 100, 25), [&](TFVideoPreviewBox &form) {
        // Paused first, so that only the commands below move the position.
        form.TBItemPause->trigger();
        TAviMediaPlayer &player = *form.MediaPlayer;
        // Frames() is the stride of the fast commands here, not the length of the film, which is
        // 100.
        EXPECT_EQ(player.Frames(), 10);
        player.SetPosition(0);
        form.TBItemStepRewind->trigger();
        // Single steps go through positions 0 to 100, both ends included: back from 0 gives 100,
        // forward from 100 gives 0.
        EXPECT_EQ(player.Position(), 100);
        EXPECT_EQ(status(form, 2), QStringLiteral("Image 100 / 100"));
        form.TBItemStepForward->trigger();
        EXPECT_EQ(player.Position(), 0);
        form.TBItemStepForward->trigger();
        EXPECT_EQ(player.Position(), 1);
        player.SetPosition(95);
        form.TBItemFastForward->trigger();
        // Fast steps wrap by the 100 frames and not by the 101 positions: 95 + 10 - 100 = 5.
        // Backwards, 5 - 10 + 100 = 95.
        EXPECT_EQ(player.Position(), 5);
        form.TBItemFastForward->trigger();
        EXPECT_EQ(player.Position(), 15);
        form.TBItemFastRewind->trigger();
        EXPECT_EQ(player.Position(), 5);
        form.TBItemFastRewind->trigger();
        EXPECT_EQ(player.Position(), 95);
        form.TBItemGotoStart->trigger();
        EXPECT_EQ(player.Position(), 0);
        EXPECT_FALSE(form.TBItemGotoStart->isEnabled());
        form.TBItemGotoEnd->trigger();
        EXPECT_EQ(player.Position(), 100);
        EXPECT_EQ(form.JvxSlider->value(), 1000);
    });
}

TEST_F(PreviewTest, TheSliderMovesTheVideoAndTheTimerLeavesItWhileHeld)
{
    play(record("film.avi", 100, 25), [&](TFVideoPreviewBox &form) {
        TAviMediaPlayer &player = *form.MediaPlayer;
        // Marks the handle as held by the mouse, the state in which ticks must not move it.
        form.JvxSlider->setSliderDown(true);
        form.JvxSlider->setValue(500);
        // 500 of 1000 on 100 frames is position 50.
        EXPECT_EQ(player.Position(), 50);
        EXPECT_EQ(status(form, 2), QStringLiteral("Image 50 / 100"));
        for (int i = 0; i < 5; ++i)
            form.Timer1Timer();
        EXPECT_EQ(form.JvxSlider->value(), 500); // the video plays on, the slider stays
        EXPECT_EQ(player.Position(), 55);
        form.JvxSlider->setSliderDown(false);
        form.Timer1Timer();
        // The tick after the release takes the video from 55 to 56, and the slider catches up at
        // 56 * 10 = 560.
        EXPECT_EQ(form.JvxSlider->value(), 560);
    });
}

TEST_F(PreviewTest, SizesOfThePicture)
{
    const QString file = record("big.avi", 3, 25, 320, 240);
    play(file, [&](TFVideoPreviewBox &form) {
        EXPECT_EQ(form.VideoPanel->size(), QSize(320, 240));
        openSizes(form);
        EXPECT_TRUE(form.TBItemOriginalSize->isChecked());
        // Trigger does nothing on a disabled action, so this item has to stay enabled while
        // checked for the second trigger below to restore the size.
        form.TBItem1s2x1s2->trigger();
        EXPECT_EQ(form.VideoPanel->size(), QSize(160, 120));
        openSizes(form);
        EXPECT_TRUE(form.TBItem1s2x1s2->isChecked());
        EXPECT_FALSE(form.TBItemOriginalSize->isChecked());
        form.TBItem1s2x1s2->trigger(); // a second time: the video's own size
        EXPECT_EQ(form.VideoPanel->size(), QSize(320, 240));
        form.TBItem1s4x1s4->trigger();
        EXPECT_EQ(form.VideoPanel->size(), QSize(80, 60));

        const QSize screen = form.screen()->geometry().size();
        // Borders are measured as frame minus client area, so the result does not depend on the
        // current picture size.
        const int extraW = form.frameGeometry().width() - form.width() + 4;
        const int extraH = form.frameGeometry().height() - form.height() + 4
                           + form.TBToolbarMenu->sizeHint().height() + form.Panel2Height();
        // The expected states are computed from the real screen, since the test may run on any.
        // The comparison is strict: a 640 pixel wide screen cannot take the doubled picture, as
        // the borders and margin come on top.
        const bool twoFits = 640 + extraW < screen.width() && 480 + extraH < screen.height();
        const bool fourFits = 1280 + extraW < screen.width() && 960 + extraH < screen.height();
        openSizes(form);
        EXPECT_EQ(form.TBItem2x2->isEnabled(), twoFits);
        EXPECT_EQ(form.TBItem4x4->isEnabled(), fourFits);
        // On a small screen the item is disabled and triggering it would change nothing, so the
        // check is skipped.
        if (twoFits) {
            form.TBItem2x2->trigger();
            EXPECT_EQ(form.VideoPanel->size(), QSize(640, 480));
            openSizes(form);
            EXPECT_TRUE(form.TBItem2x2->isChecked());
            EXPECT_FALSE(form.TBItem2x2->isEnabled()); // already the size
        }
        // Full screen and back.
        EXPECT_EQ(form.TBItemPleinEcran->text(), QStringLiteral("Plei&n écran"));
        // One item switches both ways, and its text names what the next trigger will do.
        form.TBItemPleinEcran->trigger();
        EXPECT_EQ(form.TBItemPleinEcran->text(), QStringLiteral("Taille &normale"));
        form.TBItemPleinEcran->trigger();
        EXPECT_EQ(form.TBItemPleinEcran->text(), QStringLiteral("Plei&n écran"));
    });
}

TEST_F(PreviewTest, DamagedFilesAreAnnounced)
{
    const QString bad = dir.filePath(QStringLiteral("bad.avi"));
    // The length is given because the zero bytes would otherwise end the text early. The RIFF and
    // AVI marks are right, but no valid video structure follows.
    ASSERT_TRUE(SaveBytesToFile(bad, QByteArray("RIFF\x10\0\0\0AVI junkjunk", 20)));
    // execute() returns true even though the file could not be read: the window still opens,
    // without a video.
    EXPECT_TRUE(play(bad, [&](TFVideoPreviewBox &form) {
        // The box has already been shown by the time the callback runs.
        EXPECT_EQ(messages, (QStringList{QStringLiteral("Erreur"), QStringLiteral("Erreur de lecture du fichier")}));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualisation vidéo"));
        EXPECT_EQ(form.VideoPanel->toolTip(), QStringLiteral("aucun fichier chargé"));
        EXPECT_FALSE(form.TBItemPlayNow->isEnabled());
        EXPECT_FALSE(form.Timer1->isActive());
        openSizes(form);
        EXPECT_FALSE(form.TBItem2x2->isEnabled());

        // "&Ouvrir..." on a damaged file, then on a good one.
        const QString good = record("good.avi", 4, 10);
        // The damaged file comes first, so that the good one also proves the window recovers after
        // a refusal.
        for (const QString &name : {bad, good}) {
            // The list keeps growing through the test; without this the earlier boxes would be
            // compared too.
            messages.clear();
            QString title, filter;
            // Installed anew in each round because it fills that round's title and filter. The
            // dialog itself is not run: the file is selected in it and the answer is Accepted.
            setSystemDialogRunner([&](QDialog &d) {
                auto &dialog = static_cast<QFileDialog &>(d);
                title = dialog.windowTitle();
                filter = dialog.nameFilters().join(u';');
                dialog.selectFile(name);
                return int(QDialog::Accepted);
            });
            form.TBItemOpenFile->trigger();
            EXPECT_EQ(title, QStringLiteral("Ouverture d'un fichier vidéo"));
            EXPECT_EQ(filter, QStringLiteral("Fichiers avi (*.avi)"));
            if (name == bad) {
                // A file refused from the menu gets another caption and text than one refused when
                // the window opens, and the text names its path.
                EXPECT_EQ(messages, (QStringList{QStringLiteral("Impossible d'ouvrir le fichier avi spécifié!"),
                                                 QStringLiteral("Le fichier ") + bad
                                                     + QStringLiteral("\rest endommagé ou n'est pas un fichier au format avi")}));
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualisation vidéo"));
            } else {
                EXPECT_TRUE(messages.isEmpty());
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualisation vidéo: good.avi"));
                // 10 frames per second give 1000 / 10 = 100 ms, and the film starts playing
                // without a further command.
                EXPECT_EQ(form.Timer1->interval(), 100);
                EXPECT_EQ(status(form, 2), QStringLiteral("Image 0 / 4"));
                EXPECT_EQ(form.MediaPlayer->Mode(), TAviMediaPlayer::mpPlaying);
                EXPECT_EQ(form.VideoPanel->size(), QSize(8, 6));
            }
        }
    }));
}

TEST_F(PreviewTest, TheOpenDialogStartsInTheVideosFolderOnlyBeforeAnyFileWasUsed)
{
    QDir(dir.path()).mkdir(QStringLiteral("videos"));
    directories().folder(FileKind::Videos) = dir.filePath(QStringLiteral("videos"));
    // (A file dialog starts where the last one ended: the folder never seen first.)
    for (const bool used : {true, false}) {
        // A last used document is enough to set the videos folder aside, even though no video was
        // opened; w.jdf is only a name and is not created.
        directories().lastUsedFile(FileKind::Documents) = used ? dir.filePath(QStringLiteral("w.jdf")) : QString();
        QString folder;
        setSystemDialogRunner([&](QDialog &d) {
            folder = static_cast<QFileDialog &>(d).directory().absolutePath();
            // Rejected, so no file is loaded; only the starting folder matters.
            return int(QDialog::Rejected);
        });
        play(QString(), [&](TFVideoPreviewBox &form) { form.TBItemOpenFile->trigger(); });
        // Checks both rounds at once: equal when nothing was used, different otherwise. Which
        // other folder is taken is left open.
        EXPECT_EQ(folder == dir.filePath(QStringLiteral("videos")), !used);
    }
}

TEST_F(PreviewTest, AVideoOfNoFrameOpensQuietly)
{
    EXPECT_TRUE(play(record("empty.avi", 0, 25), [&](TFVideoPreviewBox &form) {
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_FALSE(form.TBItemPlayNow->isEnabled());
        // With no frame there is no length to scale a position by, so the slider stays out of use.
        EXPECT_FALSE(form.SliderLive);
    }));
}

TEST_F(PreviewTest, PlayVideoFileRunsThePreviewForAWindow)
{
    QWidget owner;
    TFVideoPreviewBox *seen = nullptr;
    QString file;
    setModalFormRunner([&](TModalForm &f) {
        seen = static_cast<TFVideoPreviewBox *>(&f);
        // Copied while the form exists. After the call the pointer is only compared with null and
        // never followed, as the form may be gone.
        file = seen->FileName;
        EXPECT_EQ(f.parentWidget(), &owner);
        return int(mrCancel);
    });
    // True although the runner answered mrCancel: the result does not reflect how the window was
    // closed.
    EXPECT_TRUE(PlayVideoFile(&owner, dir.filePath(QStringLiteral("x.avi"))));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(file, dir.filePath(QStringLiteral("x.avi")));
}

} // namespace
