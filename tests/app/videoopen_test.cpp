// A video opened through the Open of a 2D window (its File menu or the command line, the main
// window or its clone) while the 3D window records a sequence: the 3D window is shown or
// restored, its sequence ends with its file whole, and the video plays in the 3D window's
// player. Under xvfb-run (the 3D window draws the frames with OpenGL).
#include "../graph3d/window3dfixture.h"

#include "controls/pictures/picturesave.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/video/videopreview.h"
#include "graph3d/window/graph3dlink.h"
#include "platform/avireader.h"
#include "platform/avirecorder.h"
#include "settings/registrystore.h"

#include <QTemporaryDir>

namespace jorvane {
namespace {

// What the player was given and what it found when it opened.
struct VideoPlayed {
    QWidget *Owner = nullptr;
    QString File;
    int FramesInFile = -1; // -1: the file could not be read
    bool StillRecording = false;
};

class GLVideoOpenedIn2DTest : public GLWindow3DFixture {
protected:
    void SetUp() override
    {
        GLWindow3DFixture::SetUp();
        if (IsSkipped())
            return;
        directories().reset();
        film = dir.filePath(QStringLiteral("film.avi"));
        setSavePictureDialogRunner([this](TSavePictureDialog &d) {
            d.FileName = film;
            return true;
        });
        // The options of a sequence are cancelled (recorded as they are); the player is closed
        // at once, once it has said what it plays.
        setModalFormRunner([this](TModalForm &form) {
            if (auto *player = dynamic_cast<TFVideoPreviewBox *>(&form)) {
                TAviReader reader;
                const TFGraphiques3D *w = FGraphiques3D();
                played.push_back({player->parentWidget(), player->FileName,
                                  reader.Open(player->FileName) ? reader.FrameCount() : -1,
                                  w && w->AviRecording});
            }
            return int(mrCancel);
        });
    }
    void TearDown() override
    {
        setSavePictureDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        directories().reset();
        GLWindow3DFixture::TearDown();
    }
    QTemporaryDir dir;
    QString film;
    std::vector<VideoPlayed> played;
};

TEST_F(GLVideoOpenedIn2DTest, TheRecordingEndsWholeAndTheVideoPlaysInThe3DWindow)
{
    ASSERT_EQ(graph3DLink(), &Graph3DWindowLink());
    TFGraphiques *main2D = CreateFGraphiques();
    ASSERT_NE(main2D, nullptr);
    main2D->show();
    main2D->cmdClone_Click();
    TFGraphiques *clone2D = FGraphiquesClone();
    ASSERT_NE(clone2D, nullptr);
    {
        Window3D w;
        ASSERT_EQ(FGraphiques3D(), w.window);
        w.size(320, 240);
        w.type(QStringLiteral("sin(x)*cos(y)"));
        ASSERT_TRUE(w->SceneRendered);
        w->AviQuality = 100;
        w->AviCompressOptions.fccHandler = MakeFourCC("DIB ");
        w->Video.VideoMode = 0; // every redraw a frame
        w->show();

        enum Place { Shown, Hidden, Minimised };
        const struct {
            const char *Name;
            TFGraphiques *From;
            bool FromMenu; // Fichier › "Ouvrir..." (else the command line, the start-up file)
            Place Before;
            int Frames;
        } ways[] = {
            {"2D window, File menu, 3D shown", main2D, true, Shown, 3},
            {"2D clone, command line, 3D hidden", clone2D, false, Hidden, 2},
            {"2D window, command line, 3D minimised", main2D, false, Minimised, 4},
            {"2D clone, File menu, 3D shown", clone2D, true, Shown, 1},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.Name);
            w->TBItemStartVideoRec->trigger();
            ASSERT_TRUE(w->AviRecording);
            EXPECT_FALSE(w->TBItemStartVideoRec->isEnabled());
            EXPECT_EQ(w->StatusGraphIcon(1), 11); // the recording mark
            for (int k = 0; k < way.Frames; ++k) {
                w->Params.CameraPositionX += 0.3f;
                w->QuickBmpDrawing();
            }
            ASSERT_EQ(w->AviFrameCount, way.Frames);
            if (way.Before == Hidden)
                w->hide();
            else if (way.Before == Minimised)
                w->showMinimized();

            played.clear();
            way.From->Open(film, way.FromMenu ? way.From->TBItemOpen : nullptr);

            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w->isMinimized());
            EXPECT_FALSE(w->AviRecording);
            EXPECT_TRUE(w->TBItemStartVideoRec->isEnabled());
            EXPECT_NE(w->StatusGraphIcon(1), 11);
            EXPECT_FALSE(w->StatusBarGraphique[1]->PanelText.contains(QStringLiteral("images")));
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].Owner, w.window);
            EXPECT_EQ(played[0].File, film);
            // The player found the sequence whole: every frame, the recording over.
            EXPECT_EQ(played[0].FramesInFile, way.Frames);
            EXPECT_FALSE(played[0].StillRecording);
            TAviReader reader;
            ASSERT_TRUE(reader.Open(film));
            EXPECT_EQ(reader.FrameCount(), way.Frames);
        }
    }
    delete clone2D;
    delete main2D;
}

} // namespace
} // namespace jorvane
