// The 3D window recording its picture with OpenGL (under xvfb-run): every redraw a frame in
// automatic mode, F1 once per picture in manual mode, the "Vidéo" items through a sequence,
// and the file left when the window closes, read back with the AVI reader.
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "controls/widgets/modalform.h"
#include "controls/pictures/picturesave.h"
#include "graph3d/video/video3d.h"
#include "platform/avireader.h"
#include "platform/avirecorder.h"
#include "platform/messagedialog.h"
#include "settings/registrystore.h"

#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

namespace jorvane {
namespace {

class GLVideo3DTest : public GL3DTest {
protected:
    QTemporaryDir dir;
    QString film;
    int formsShown = 0;
    TSavePictureDialog saveShown; // the save dialog as the window prepared it

    void SetUp() override
    {
        GL3DTest::SetUp();
        if (IsSkipped())
            return;
        entryLists().reset();
        directories().reset();
        film = dir.filePath(QStringLiteral("film.avi"));
        // The save dialog confirms the film; the options dialog (and any other) is cancelled.
        setSavePictureDialogRunner([this](TSavePictureDialog &d) {
            saveShown = d;
            d.FileName = film;
            return true;
        });
        setModalFormRunner([this](TModalForm &) {
            ++formsShown;
            return int(mrCancel);
        });
    }
    void TearDown() override
    {
        setSavePictureDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        directories().reset();
        GL3DTest::TearDown();
    }
    // A window drawing a surface at 320 × 240, recording uncompressed frames in the mode given.
    static void prepare(Window3D &w, bool manual)
    {
        w.size(320, 240);
        w.type(QStringLiteral("sin(x)*cos(y)"));
        ASSERT_TRUE(w->SceneRendered);
        w->AviQuality = 100;
        w->AviCompressOptions.fccHandler = MakeFourCC("DIB ");
        w->Video.VideoMode = manual ? 1 : 0;
    }
    // The enabled states of the five items as the menu opens: start, end and view, end, add, view.
    static std::vector<bool> menuStates(Window3D &w)
    {
        emit w->TBSubmenuItemVideo->aboutToShow();
        return {w->TBItemStartVideoRec->isEnabled(), w->TBItemEndVideoRecAndPreview->isEnabled(),
                w->TBItemEndVideoRec->isEnabled(), w->TBItemAddVideoFrame->isEnabled(),
                w->TBItemVideoPreview->isEnabled()};
    }
    static QList<QImage> framesOf(const QString &file)
    {
        TAviReader reader;
        QList<QImage> frames;
        if (!reader.Open(file))
            return frames;
        for (int i = 0; i < reader.FrameCount(); ++i) {
            QImage frame;
            if (reader.ReadFrame(i, frame))
                frames << frame.convertToFormat(QImage::Format_RGB32);
        }
        return frames;
    }
};

TEST_F(GLVideo3DTest, EveryRedrawIsAFrameInAutomaticModeAndTheItemsFollowTheSequence)
{
    Window3D w;
    prepare(w, false);
    const std::vector<bool> idle{true, false, false, false, true};
    EXPECT_EQ(menuStates(w), idle);
    EXPECT_EQ(w->TBSubmenuItemVideo->title(), QStringLiteral("Vidéo"));

    w->TBItemStartVideoRec->trigger();
    ASSERT_TRUE(w->AviRecording);
    EXPECT_EQ(saveShown.Title, QStringLiteral("Enregistrement d'une séquence vidéo dans un fichier"));
    EXPECT_EQ(saveShown.FileName, QStringLiteral("JVidéo.avi"));
    EXPECT_EQ(saveShown.Filter, QStringLiteral("Fichier avi (*.avi)|*.avi"));
    EXPECT_EQ(formsShown, 1); // the options, cancelled: recorded as they were
    EXPECT_EQ(menuStates(w), (std::vector<bool>{false, false, true, false, false}));
    QMenu *show = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"));
    ASSERT_NE(show, nullptr);
    emit show->aboutToShow();
    EXPECT_FALSE(w->TBItemPleinEcran->isEnabled());

    for (int k = 0; k < 5; ++k) {
        w->Params.CameraPositionX += 0.3f; // each picture another one
        w->QuickBmpDrawing();
    }
    EXPECT_EQ(w->AviFrameCount, 5);
    // 5 frames at 25 a second.
    EXPECT_EQ(w->StatusBarGraphique[1]->PanelText, QStringLiteral("5 images  0.20 s"));
    EXPECT_EQ(menuStates(w), (std::vector<bool>{false, true, true, false, false}));
    const QImage last = w->GraphBitmapImage.convertToFormat(QImage::Format_RGB32);
    // No frame while a surface is highlighted in the scene.
    w->HighlightedInScene.assign(1, true);
    w->QuickBmpDrawing();
    EXPECT_EQ(w->AviFrameCount, 5);
    w->HighlightedInScene.clear();

    w->TBItemEndVideoRec->trigger();
    EXPECT_FALSE(w->AviRecording);
    emit show->aboutToShow();
    EXPECT_TRUE(w->TBItemPleinEcran->isEnabled());
    EXPECT_EQ(w->AviFrameCount, 5); // kept until the menu opens while idle
    EXPECT_EQ(menuStates(w), idle);
    EXPECT_EQ(w->AviFrameCount, 0);

    const QList<QImage> frames = framesOf(film);
    ASSERT_EQ(frames.size(), 5);
    for (const QImage &frame : frames)
        EXPECT_EQ(frame.size(), QSize(320, 240));
    EXPECT_EQ(frames.back(), last);
    EXPECT_NE(frames.front(), frames.back());
    EXPECT_EQ(directories().lastUsedFile(FileKind::Videos), film);
    // The next sequence is offered the last one's name.
    w->TBItemStartVideoRec->trigger();
    EXPECT_EQ(saveShown.FileName, film);
    w->TBItemEndVideoRec->trigger();
}

TEST_F(GLVideo3DTest, ASequenceEndedAtOnceHasNoFrameAndCannotBeViewed)
{
    Window3D w;
    prepare(w, false);
    w->TBItemStartVideoRec->trigger();
    ASSERT_TRUE(w->AviRecording);
    EXPECT_FALSE(menuStates(w)[1]);
    // "&Terminer la séquence et la visualiser" does nothing while it is disabled.
    w->TBItemEndVideoRecAndPreview->trigger();
    EXPECT_TRUE(w->AviRecording);
    w->TBItemEndVideoRec->trigger();
    EXPECT_FALSE(w->AviRecording);
    TAviReader reader;
    ASSERT_TRUE(reader.Open(film));
    EXPECT_EQ(reader.FrameCount(), 0);
}

TEST_F(GLVideo3DTest, F1AddsThePictureShownOnceInManualMode)
{
    Window3D w;
    prepare(w, true);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
    w->TBItemStartVideoRec->trigger();
    ASSERT_TRUE(w->AviRecording);
    // The picture now shown may be the first frame: the items say so.
    EXPECT_TRUE(w->CanAddVideoFrame());
    EXPECT_TRUE(w->TBItemAddVideoFrameStatusBar->isVisible());
    EXPECT_TRUE(w->TBItemAddVideoFrameStatusBar->isEnabled());
    EXPECT_TRUE(menuStates(w)[3]);

    QTest::keyClick(w->RichEditFonction, Qt::Key_F1);
    EXPECT_EQ(w->AviFrameCount, 1);
    EXPECT_FALSE(w->TBItemAddVideoFrameStatusBar->isEnabled());
    // Nothing changed: neither the key nor the program's F1 adds it again.
    QTest::keyClick(w->RichEditFonction, Qt::Key_F1);
    EXPECT_FALSE(Video3DF1KeyDown());
    EXPECT_EQ(w->AviFrameCount, 1);
    EXPECT_FALSE(menuStates(w)[3]);

    // A redraw takes no frame of itself but lets the new picture be added.
    w->Params.CameraPositionX += 0.5f;
    w->QuickBmpDrawing();
    EXPECT_EQ(w->AviFrameCount, 1);
    EXPECT_TRUE(Video3DF1KeyDown());
    EXPECT_EQ(w->AviFrameCount, 2);
    const QImage second = w->GraphBitmapImage.convertToFormat(QImage::Format_RGB32);

    w->TBItemEndVideoRec->trigger();
    EXPECT_FALSE(w->TBItemAddVideoFrameStatusBar->isVisible());
    const QList<QImage> frames = framesOf(film);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[1], second);
    EXPECT_NE(frames[0], frames[1]);
}

TEST_F(GLVideo3DTest, ClosingTheWindowEndsTheRecordingAndKeepsAPlayableFile)
{
    {
        Window3D w;
        prepare(w, false);
        w->TBItemStartVideoRec->trigger();
        ASSERT_TRUE(w->AviRecording);
        w->QuickBmpDrawing();
        w->bmpDrawing(); // a full redraw is a frame too
        EXPECT_EQ(w->AviFrameCount, 2);
        w->close();
        EXPECT_FALSE(w->AviRecording);
    }
    TAviReader reader;
    ASSERT_TRUE(reader.Open(film));
    EXPECT_EQ(reader.FrameCount(), 2);
    EXPECT_EQ(framesOf(film).size(), 2);
}

// The disk refuses a frame inside a redraw: the sequence ends with the frames before it, the
// window may change size again, and the user is told once the redraw is over.
TEST_F(GLVideo3DTest, AFrameTheFileCannotTakeEndsTheSequenceAndIsToldAfterTheRedraw)
{
    int messages = 0;
    QString caption;
    setMessageBoxRunner([&](QMessageBox &box) {
        ++messages;
        caption = box.windowTitle();
        return int(QMessageBox::Ok);
    });
    {
        Window3D w;
        prepare(w, false);
        w->TBItemStartVideoRec->trigger();
        ASSERT_TRUE(w->AviRecording);
        EXPECT_EQ(w->maximumSize(), w->size());
        w->Video.AVIRecorder1.FileSizeLimit = 224 + 2 * (8 + 3 * 320 * 240) + 200; // two frames fit
        for (int k = 0; k < 3; ++k)
            w->QuickBmpDrawing();
        EXPECT_FALSE(w->AviRecording);
        EXPECT_EQ(messages, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(caption, QStringLiteral("Enregistrement impossible!"));
        EXPECT_EQ(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        EXPECT_EQ(menuStates(w)[0], true);
    }
    setMessageBoxRunner(nullptr);
    EXPECT_EQ(framesOf(film).size(), 2);
}

} // namespace
} // namespace jorvane
