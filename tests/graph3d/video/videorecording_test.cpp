// The name a recording is written under, from what the user typed in the save dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include "common/files/fileaccess.h"
#include "graph3d/video/videorecording.h"
#include "platform/avireader.h"
#include "platform/avirecorder.h"
#include "platform/messagedialog.h"
#include "videoapp.h"

using namespace jorvane;

namespace {

TEST(VideoRecordingName, AviIsForcedAndAReplacedFileIsAskedFor)
{
    VideoTestApp app;
    QTemporaryDir dir;
    const auto at = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    int asked = 0;
    QMessageBox::StandardButton answer = QMessageBox::No;
    setMessageBoxRunner([&](QMessageBox &) {
        ++asked;
        return int(answer);
    });
    struct Case {
        const char *typed, *recorded;
    };
    for (const Case &c : {Case{"film.mpg", "film.avi"}, Case{"film", "film.avi"}, Case{"film.avi", "film.avi"},
                          Case{"FILM.AVI", "FILM.avi"}, Case{"a.b.c", "a.b.avi"}, Case{".avi", ""}})
        EXPECT_EQ(VideoRecordingFileName(at(c.typed)), *c.recorded ? at(c.recorded) : QString()) << c.typed;
    EXPECT_EQ(VideoRecordingFileName(QString()), QString());
    EXPECT_EQ(asked, 0);

    // "film.mpg" records film.avi, and nothing else is written.
    const QString film = VideoRecordingFileName(at("film.mpg"));
    TAVIRecorder r;
    r.OverWritePrompt = false; // the window's recorder: the dialog has asked
    r.Filename = film;
    ASSERT_TRUE(r.CreateAviFile());
    ASSERT_TRUE(r.AddBitmapFrame(QImage(320, 200, QImage::Format_RGB32)));
    ASSERT_TRUE(r.CloseAviFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("film.avi")});
    EXPECT_TRUE(TAviReader().Open(film));

    // Now film.avi exists: typing film.mpg again asks before it is replaced.
    EXPECT_EQ(VideoRecordingFileName(at("film.mpg")), QString());
    EXPECT_EQ(asked, 1);
    answer = QMessageBox::Yes;
    EXPECT_EQ(VideoRecordingFileName(at("film.mpg")), film);
    EXPECT_EQ(asked, 2);
    // The name typed itself was asked about by the save dialog.
    EXPECT_EQ(VideoRecordingFileName(film), film);
    EXPECT_EQ(asked, 2);
    setMessageBoxRunner(nullptr);
}

} // namespace
