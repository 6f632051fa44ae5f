// The headless driver's report on AVI files: what a recording holds, as the preview reads it.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "common/files/fileaccess.h"
#include "controls/widgets/modalform.h"
#include "graph3d/video/videosequence.h"
#include "platform/avirecorder.h"
#include "videoapp.h"

using namespace jorvane;

namespace {

// The driver's output and exit code for --avi-info file.
QPair<QByteArray, int> aviInfo(const QString &file)
{
    QProcess driver;
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--avi-info"), file});
    // The wait has to come before the output and exit code are read. EXPECT is used because a
    // fatal ASSERT returns no value and cannot stand in a function that must return one.
    EXPECT_TRUE(driver.waitForFinished(30000));
    return {driver.readAllStandardOutput().trimmed(), driver.exitCode()};
}

TEST(AviInfo, TheDriverReportsWhatARecordingHolds)
{
    VideoTestApp app;
    QTemporaryDir dir;
    struct Kind {
        TAVICompressor compressor;
        const char *codec;
    };
    for (const Kind &k : {Kind{TAVICompressor::acNone, "DIB "}, Kind{TAVICompressor::acDefault, "MJPG"}}) {
        const QString file = dir.filePath(QStringLiteral("film.avi"));
        TAVIRecorder r;
        r.OverWritePrompt = false;
        r.SetSizeRestriction(srNoRestriction);
        r.Compressor = k.compressor;
        r.FPS = 25;
        // At three bytes a pixel a row of 101 takes 303 bytes, not a multiple of four as the rows
        // of a DIB are, so a padded width reported in its place would show.
        r.SetWidth(101);
        r.SetHeight(75);
        r.Filename = file;
        ASSERT_TRUE(r.CreateAviFile());
        QImage picture(101, 75, QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i) {
            picture.fill(qRgb(10 * i, 100, 200));
            ASSERT_TRUE(r.AddBitmapFrame(picture));
        }
        // The driver reads the file from another process, so the recording is closed first.
        ASSERT_TRUE(r.CloseAviFile());
        const auto [out, code] = aviInfo(file);
        EXPECT_EQ(code, 0);
        // Output that is no JSON gives an empty object, whose numbers read as 0; the checks then
        // fail and the raw output is printed.
        const QJsonObject info = QJsonDocument::fromJson(out).object();
        EXPECT_EQ(info.value(QStringLiteral("fps")).toInt(), 25) << out.constData();
        EXPECT_EQ(info.value(QStringLiteral("width")).toInt(), 101);
        EXPECT_EQ(info.value(QStringLiteral("height")).toInt(), 75);
        EXPECT_EQ(info.value(QStringLiteral("scale")).toInt(), 1);
        EXPECT_EQ(info.value(QStringLiteral("frames")).toInt(), 3);
        EXPECT_EQ(info.value(QStringLiteral("codec")).toString(), QString::fromLatin1(k.codec));
    }
    const QString bad = dir.filePath(QStringLiteral("bad.avi"));
    // Four bytes carry the RIFF tag but no header after it; this file and an absent one both give
    // exit code 1.
    ASSERT_TRUE(SaveBytesToFile(bad, "RIFF"));
    EXPECT_EQ(aviInfo(bad).second, 1);
    EXPECT_EQ(aviInfo(dir.filePath(QStringLiteral("absent.avi"))).second, 1);
}

// Five quick redraws of a 320 x 240 picture recorded as a 3D window records them: the driver
// finds five frames of that size.
TEST(AviInfo, FiveQuickRedrawsGiveFiveFrames)
{
    VideoTestApp app;
    QTemporaryDir dir;
    setModalFormRunner([](TModalForm &) { return int(mrCancel); }); // the options as they are
    TVideoSequence video;
    const QString file = dir.filePath(QStringLiteral("redraws.avi"));
    ASSERT_TRUE(video.Start(nullptr, file, QSize(320, 240)));
    QImage picture(320, 240, QImage::Format_RGB32);
    // The loop does not wait between pictures, so five frames in the file mean that none was
    // dropped for coming sooner than 1/25 s.
    for (int i = 0; i < 5; ++i) {
        picture.fill(qRgb(40 * i, 90, 160));
        EXPECT_TRUE(video.FrameRendered(picture, true));
    }
    video.End();
    // The runner is global: left set, it would go on cancelling the dialogs of later tests.
    setModalFormRunner(nullptr);
    const auto [out, code] = aviInfo(file);
    EXPECT_EQ(code, 0);
    const QJsonObject info = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(info.value(QStringLiteral("frames")).toInt(), 5) << out.constData();
    EXPECT_EQ(info.value(QStringLiteral("width")).toInt(), 320);
    EXPECT_EQ(info.value(QStringLiteral("height")).toInt(), 240);
    // Nothing here sets a rate or a codec, so 25 and MJPG are the sequence's own values, left by
    // the cancelled options.
    EXPECT_EQ(info.value(QStringLiteral("fps")).toInt(), 25);
    EXPECT_EQ(info.value(QStringLiteral("codec")).toString(), QStringLiteral("MJPG"));
}

} // namespace
