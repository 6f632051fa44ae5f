// The recording of a 3D window's picture as its menu, its redraws and F1 drive it: the frames
// each mode takes, the options the file is written with, the menu's states, and a file that
// cannot be made or grown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include "common/files/fileaccess.h"
#include "common/text/numberformat.h"
#include "graph3d/video/avisaveoptions.h"
#include "graph3d/video/videorecording.h"
#include "graph3d/video/videosequence.h"
#include "platform/avireader.h"
#include "platform/messagedialog.h"
#include "videoapp.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace jorvane;

namespace {

// A rendered picture that differs from one redraw to the next.
QImage sequencePicture(int w, int h, int k)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + k * 40) % 256, (y * 5) % 256, (k * 90) % 256));
    return image;
}

struct VideoSequenceTest : ::testing::Test {
    VideoTestApp app;
    QTemporaryDir dir;
    int messages = 0;
    QString lastCaption;
    // How the options dialog answers: Cancel unless a test says otherwise.
    std::function<int(TFAviSaveOptionsBox &)> options = [](TFAviSaveOptionsBox &) { return int(mrCancel); };
    TAviCompressOptions optionsShown;

    VideoSequenceTest()
    {
        setModalFormRunner([this](TModalForm &f) {
            auto &form = static_cast<TFAviSaveOptionsBox &>(f);
            optionsShown = form.CompressOptions;
            return options(form);
        });
        setMessageBoxRunner([this](QMessageBox &box) {
            ++messages;
            lastCaption = box.windowTitle();
            return int(QMessageBox::Ok);
        });
    }
    ~VideoSequenceTest() override
    {
        setModalFormRunner(nullptr);
        setMessageBoxRunner(nullptr);
    }
    QString at(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    static QList<QImage> framesOf(const QString &file)
    {
        TAviReader reader;
        QList<QImage> frames;
        if (!reader.Open(file))
            return frames;
        for (int i = 0; i < reader.FrameCount(); ++i) {
            QImage frame;
            if (reader.ReadFrame(i, frame))
                frames << frame;
        }
        return frames;
    }
};

TEST_F(VideoSequenceTest, AutomaticModeTakesEveryRedrawThatShowsNoHighlight)
{
    TVideoSequence video;
    video.VideoQuality = 100;
    video.VideoCompressOptions.fccHandler = MakeFourCC("DIB ");
    const QSize bitmap(101, 75);
    TVideoMenuStates menu = video.MenuPopup();
    EXPECT_TRUE(menu.StartVideoRec && menu.VideoPreview);
    EXPECT_FALSE(menu.EndVideoRec || menu.EndVideoRecAndPreview || menu.AddVideoFrame);

    ASSERT_TRUE(video.Start(nullptr, VideoRecordingFileName(at("film.mpg")), bitmap));
    EXPECT_TRUE(video.VideoRecording);
    EXPECT_EQ(video.AVIRecorder1.OpenedFilename(), at("film.avi"));
    menu = video.MenuPopup();
    EXPECT_FALSE(menu.StartVideoRec || menu.VideoPreview || menu.AddVideoFrame);
    EXPECT_TRUE(menu.EndVideoRec);
    EXPECT_FALSE(menu.EndVideoRecAndPreview); // nothing to see yet

    QList<QImage> shown;
    for (int i = 0; i < 4; ++i) {
        shown << sequencePicture(101, 75, i);
        EXPECT_TRUE(video.FrameRendered(shown.back(), i % 2 == 0));
    }
    // A highlighted function, or a quick redraw that skips its frame, adds nothing.
    EXPECT_FALSE(video.FrameRendered(sequencePicture(101, 75, 9), false, false, true));
    EXPECT_FALSE(video.FrameRendered(sequencePicture(101, 75, 9), true, true));
    EXPECT_EQ(video.VideoFrameCount, 4);
    EXPECT_EQ(video.StatusText(), QStringLiteral("4 images  0") + DecimalSeparator() + QStringLiteral("16 s"));
    EXPECT_TRUE(video.MenuPopup().EndVideoRecAndPreview);

    EXPECT_EQ(video.End(), at("film.avi"));
    EXPECT_FALSE(video.VideoRecording);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("film.avi")});
    EXPECT_EQ(framesOf(at("film.avi")), shown);
    // The count stays until the menu opens while idle.
    EXPECT_EQ(video.VideoFrameCount, 4);
    EXPECT_TRUE(video.MenuPopup().StartVideoRec);
    EXPECT_EQ(video.VideoFrameCount, 0);
    EXPECT_EQ(messages, 0);
}

TEST_F(VideoSequenceTest, EndedAtOnceTheFileHoldsNoFrame)
{
    TVideoSequence video;
    ASSERT_TRUE(video.Start(nullptr, at("empty.avi"), QSize(64, 48)));
    EXPECT_FALSE(video.MenuPopup().EndVideoRecAndPreview);
    video.End();
    TAviReader reader;
    ASSERT_TRUE(reader.Open(at("empty.avi")));
    EXPECT_EQ(reader.FrameCount(), 0);
    EXPECT_EQ(reader.Video().Info.Width, 64);
    reader.Close();

    // A sequence still open when its window goes keeps its frames.
    {
        TVideoSequence closing;
        ASSERT_TRUE(closing.Start(nullptr, at("closing.avi"), QSize(64, 48)));
        ASSERT_TRUE(closing.FrameRendered(sequencePicture(64, 48, 0), false));
    }
    ASSERT_TRUE(reader.Open(at("closing.avi")));
    EXPECT_EQ(reader.FrameCount(), 1);
}

TEST_F(VideoSequenceTest, ManualModeTakesThePictureShownOncePerChange)
{
    TVideoSequence video;
    video.VideoMode = 1;
    int buttonChanges = 0;
    bool button = false;
    video.OnCanAddVideoFrame = [&](bool canAdd) {
        ++buttonChanges;
        button = canAdd;
    };
    ASSERT_TRUE(video.Start(nullptr, at("manual.avi"), QSize(40, 30)));
    // The picture shown when the sequence starts may be its first frame.
    EXPECT_TRUE(video.CanAddVideoFrame() && button);
    EXPECT_TRUE(video.MenuPopup().AddVideoFrame);

    int picture = 0;
    const auto quickRedraw = [&] { video.FrameRendered(sequencePicture(40, 30, picture), true); };
    // F1 twice with no change between: one frame.
    video.AddCurrentFrame(quickRedraw);
    EXPECT_FALSE(video.AddVideoFrameRequest);
    EXPECT_FALSE(video.CanAddVideoFrame() || button);
    EXPECT_FALSE(video.MenuPopup().AddVideoFrame);
    video.AddCurrentFrame(quickRedraw);
    EXPECT_EQ(video.VideoFrameCount, 1);
    // A redraw on its own adds nothing and lets the new picture be added.
    picture = 1;
    EXPECT_FALSE(video.FrameRendered(sequencePicture(40, 30, picture), false));
    EXPECT_FALSE(video.FrameRendered(sequencePicture(40, 30, picture), true));
    EXPECT_EQ(video.VideoFrameCount, 1);
    EXPECT_TRUE(video.CanAddVideoFrame());
    video.AddCurrentFrame(quickRedraw);
    EXPECT_EQ(video.VideoFrameCount, 2);
    EXPECT_GT(buttonChanges, 3);

    video.End();
    EXPECT_FALSE(video.CanAddVideoFrame());
    const QList<QImage> frames = framesOf(at("manual.avi"));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].size(), QSize(40, 30));
}

// The options dialog sees "MSVC" at 7500 when no codec was chosen yet; quality 100 records
// uncompressed frames, any other quality Motion-JPEG; a cancelled dialog records with the
// options as they were.
TEST_F(VideoSequenceTest, TheOptionsChooseTheFramesKindAndRate)
{
    struct Case {
        bool confirm;
        int quality;
        int fps;
        TAviCodec codec;
        int rate;
    };
    for (const Case &c : {Case{false, 75, 12, TAviCodec::Mjpg, 25}, Case{true, 100, 12, TAviCodec::Dib, 12},
                          Case{true, 40, 5, TAviCodec::Mjpg, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.confirm << ' ' << c.quality);
        TVideoSequence video;
        options = [&](TFAviSaveOptionsBox &form) {
            form.FPS = c.fps;
            form.SetQuality(c.quality);
            return int(c.confirm ? mrOk : mrCancel);
        };
        const QString file = at("options.avi");
        ASSERT_TRUE(video.Start(nullptr, file, QSize(32, 24)));
        EXPECT_EQ(optionsShown.fccHandler, MakeFourCC("MSVC"));
        EXPECT_EQ(optionsShown.dwQuality, 7500u);
        EXPECT_EQ(optionsShown.fccType, MakeFourCC("vids"));
        EXPECT_EQ(video.VideoCompressOptions.fccHandler, MakeFourCC(c.codec == TAviCodec::Dib ? "DIB " : "MSVC"));
        ASSERT_TRUE(video.FrameRendered(sequencePicture(32, 24, 0), false));
        video.End();
        TAviReader reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(reader.Video().Codec, c.codec);
        EXPECT_EQ(reader.Video().Info.FramesPerSecond, c.rate);
    }
}

TEST_F(VideoSequenceTest, AFileThatCannotBeMadeLeavesTheWindowIdleAndSilent)
{
    // A folder that is a file, and a read-only folder (which does not stop the superuser).
    ASSERT_TRUE(SaveBytesToFile(at("notafolder"), "x"));
    QStringList targets{at("notafolder") + QStringLiteral("/film.avi")};
    const QString locked = at("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
        targets << locked + QStringLiteral("/film.avi");
    }
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        TVideoSequence video;
        EXPECT_FALSE(video.Start(nullptr, target, QSize(32, 24)));
        EXPECT_FALSE(video.VideoRecording);
        EXPECT_TRUE(video.MenuPopup().StartVideoRec);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_EQ(messages, 0);
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    // ".avi" alone records nothing either.
    TVideoSequence video;
    EXPECT_FALSE(video.Start(nullptr, VideoRecordingFileName(at(".avi")), QSize(32, 24)));
    EXPECT_FALSE(video.VideoRecording);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notafolder")});
}

// A frame the file cannot take ends the sequence inside the redraw; the file keeps the frames
// before it, and the window tells the user once, after the redraw.
TEST_F(VideoSequenceTest, AFrameThatCannotBeWrittenEndsTheSequenceAndIsToldOnce)
{
    TVideoSequence video;
    video.VideoQuality = 100;
    video.VideoCompressOptions.fccHandler = MakeFourCC("DIB ");
    video.AVIRecorder1.FileSizeLimit = 224 + 3 * (8 + 3 * 64 * 48) + 200; // three frames fit
    const QString file = at("bound.avi");
    ASSERT_TRUE(video.Start(nullptr, file, QSize(64, 48)));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(video.FrameRendered(sequencePicture(64, 48, i), false));
    EXPECT_FALSE(video.FrameRendered(sequencePicture(64, 48, 3), false));
    EXPECT_FALSE(video.VideoRecording);
    EXPECT_EQ(video.VideoFrameCount, 3);
    EXPECT_FALSE(video.FrameRendered(sequencePicture(64, 48, 4), false));
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(video.WriteFailurePending());
    video.ShowWriteFailure(RGBColor(200, 200, 200));
    video.ShowWriteFailure(RGBColor(200, 200, 200));
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(lastCaption, QStringLiteral("Enregistrement impossible!"));
    EXPECT_EQ(framesOf(file).size(), 3);
    EXPECT_TRUE(video.MenuPopup().StartVideoRec);
}

} // namespace
