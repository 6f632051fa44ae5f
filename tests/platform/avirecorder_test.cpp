// The AVI recorder and the reader of its files: the headers and index that players rely on,
// the frames read back, the codec chosen from the options, and files that are never lost or
// left half-written (an abandoned recording, a refused name, a full disk, the size bound).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <unistd.h>

#include "../support/childprocess.h"
#include "../support/picturedifference.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "platform/avireader.h"
#include "platform/avirecorder.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "avibytes.h"
#include "qtapp.h"

using namespace jorvane;
using namespace jorvane::avibytes;
using namespace jorvane::testing;

namespace {

// A file that cannot be opened and an empty one both come back as an empty array, so a comparison
// with known bytes also fails when the file is missing.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture with smooth shades and a few sharp edges, different for each frame number.
QImage scenePicture(int w, int h, int frame)
{
    // The picture depends on nothing but the size and the frame number, so a test can draw it
    // again to get the frame it expects. For 101 x 75 and frames 0 to 2 the red shade reaches at
    // most 100 * 200 / 101 + 40 = 238 and the blue one 193. In longer sequences red can pass 255
    // and wrap, since qRgb keeps the low eight bits.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 200 / w + frame * 20, y * 255 / h, 100 + (x + y + frame * 9) * 100 / (w + h + 30)));
    QPainter p(&image);
    p.fillRect(QRect(w / 4 + frame * 3, h / 3, w / 3, h / 4), QColor(250, 240, 30));
    return image;
}

// Hidden and system entries are listed too, so a temporary file left beside the recording shows up
// even under a dotted name. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Gives a test its Qt application, a temporary folder of its own and dialogs that record their
// text and count. Members go in reverse order after the destructor body, so the folder is removed
// while the application still exists.
struct RecorderTest : ::testing::Test {
    TestApp app;
    QTemporaryDir dir;
    SilentDialogs silent;
    RecorderTest() { setDialogs(&silent); }
    ~RecorderTest() override
    {
        // These hooks are global and would outlive the test. The dialogs object is a member about
        // to be destroyed, and the runners a test installs capture its locals by reference, so
        // they are detached before anything else goes.
        setDialogs(nullptr);
        setMessageBoxRunner(nullptr);
        setSystemDialogRunner(nullptr);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A recorder as the 3D window sets it up: its own options, no restriction, no question.
    static void windowSetUp(TAVIRecorder &r, const QString &file, uint32_t handler, uint32_t quality, int w, int h)
    {
        // The restriction has to be lifted before the sizes are set: under the default 8x8 blocks
        // 101 x 75 would be stored as 96 x 72.
        r.OverWritePrompt = false;
        r.SetSizeRestriction(srNoRestriction);
        r.UseOwnCompressOptions = true;
        r.OwnCompressOptions.fccHandler = handler;
        r.OwnCompressOptions.dwQuality = quality;
        r.FPS = 25;
        r.Filename = file;
        r.SetWidth(w);
        r.SetHeight(h);
    }
};

TEST_F(RecorderTest, ThreeFramesOfEachKindAsPlayersReadThem)
{
    struct Kind {
        uint32_t handler, quality;
        const char *codec, *chunkId;
        uint32_t compression;
    };
    // The first kind stores raw pixels. The second asks for MSVC, yet the file must name MJPG both
    // as handler and as compression, and its chunks are "00dc" instead of "00db".
    for (const Kind &k : {Kind{MakeFourCC("DIB "), 10000, "DIB ", "00db", 0},
                          Kind{MakeFourCC("MSVC"), 7500, "MJPG", "00dc", MakeFourCC("MJPG")}}) {
        SCOPED_TRACE(k.codec);
        const QString file = path("film.avi");
        // Both kinds record under the same name. Without the removal, the check further down that
        // no film is in place before closing would find the one from the first pass.
        QFile::remove(file);
        TAVIRecorder r;
        windowSetUp(r, file, k.handler, k.quality, 101, 75);
        ASSERT_TRUE(r.CreateAviFile());
        QList<QImage> frames;
        for (int i = 0; i < 3; ++i) {
            frames << scenePicture(101, 75, i);
            ASSERT_TRUE(r.AddBitmapFrame(frames.back()));
        }
        EXPECT_FALSE(QFile::exists(file)); // in place only once closed
        ASSERT_TRUE(r.CloseAviFile(false));
        EXPECT_FALSE(r.WriteFailed());
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("film.avi")});

        // The bytes, walked independently of the program's reader.
        const QByteArray bytes = fileBytes(file);
        // A RIFF size does not count its own head, the four-letter tag and the size field, hence
        // the 8.
        EXPECT_EQ(u32In(bytes, 4), uint32_t(bytes.size() - 8));
        const QByteArray avih = chunkAt(bytes, {"LIST:hdrl", "avih"});
        const QByteArray strh = chunkAt(bytes, {"LIST:hdrl", "LIST:strl", "strh"});
        const QByteArray strf = chunkAt(bytes, {"LIST:hdrl", "LIST:strl", "strf"});
        const QByteArray idx1 = chunkAt(bytes, {"idx1"});
        const QByteArray movi = chunkAt(bytes, {"LIST:movi"});
        ASSERT_EQ(avih.size(), 56);
        ASSERT_EQ(strh.size(), 56);
        ASSERT_EQ(strf.size(), 40);
        EXPECT_EQ(u32In(avih, 16), 3u);                   // dwTotalFrames
        EXPECT_EQ(u32In(avih, 24), 1u);                   // one stream
        EXPECT_EQ(strh.left(4), QByteArray("vids"));
        EXPECT_EQ(strh.mid(4, 4), QByteArray(k.codec));    // fccHandler
        EXPECT_EQ(u32In(strh, 20), 1u);                   // dwScale
        EXPECT_EQ(u32In(strh, 24), 25u);                  // dwRate
        EXPECT_EQ(u32In(strh, 32), 3u);                   // dwLength
        EXPECT_EQ(u32In(strf, 0), 40u);                   // biSize
        EXPECT_EQ(u32In(strf, 4), 101u);
        EXPECT_EQ(u32In(strf, 8), 75u);
        EXPECT_EQ(u32In(strf, 12), 1u | 24u << 16);       // one plane, 24 bits
        EXPECT_EQ(u32In(strf, 16), k.compression);
        // Rows are padded to a multiple of four bytes: 101 * 3 = 303 becomes 304, and 75 * 304 =
        // 22800. The MJPG kind must state this unpacked size as well.
        EXPECT_EQ(u32In(strf, 20), 22800u);               // biSizeImage: 75 rows of 304 bytes
        // An index entry takes 16 bytes: chunk id, flags, offset and data size, four bytes each.
        ASSERT_EQ(idx1.size(), 3 * 16);
        qsizetype expected = 4; // offsets from the "movi" type
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(idx1.mid(16 * i, 4), QByteArray(k.chunkId));
            // The key frame flag. Raw and JPEG frames do not depend on earlier ones, so a player
            // may start at any of the three.
            EXPECT_EQ(u32In(idx1, 16 * i + 4), 0x10u);
            EXPECT_EQ(u32In(idx1, 16 * i + 8), uint32_t(expected));
            const uint32_t size = u32In(idx1, 16 * i + 12);
            if (k.compression == 0) {
                EXPECT_EQ(size, 22800u);
            }
            // The list content held in movi begins after the "movi" type, while the offsets count
            // from that type. So the chunk id is at expected - 4, its size at expected and its
            // data at expected + 4.
            EXPECT_EQ(movi.mid(expected - 4, 4), QByteArray(k.chunkId));
            EXPECT_EQ(u32In(movi, expected), size);
            if (k.compression == 0) {
                EXPECT_EQ(movi.mid(expected + 4, size), dibFrame(frames[i]));
            }
            // Steps over the eight-byte head, the data and the pad byte that follows an odd size.
            // For the raw kind the offsets are 4, 22812 and 45620, and the sum ends at 68428: less
            // 4, that is the 68424 bytes of three chunks with nothing after them.
            expected += 8 + size + (size & 1);
        }
        EXPECT_EQ(expected - 4, movi.size());

        int fps = 0, w = 0, h = 0, scale = 0;
        ReadAviFileInfo(file, fps, w, h, scale);
        EXPECT_EQ(fps, 25);
        EXPECT_EQ(w, 101);
        EXPECT_EQ(h, 75);
        EXPECT_EQ(scale, 1);

        TAviReader reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(AviCodecName(reader.Video()), QString::fromLatin1(k.codec));
        ASSERT_EQ(reader.FrameCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QImage back;
            ASSERT_TRUE(reader.ReadFrame(i, back));
            ASSERT_EQ(back.size(), QSize(101, 75));
            // Raw frames must come back pixel for pixel. JPEG loses detail, so a small mean
            // difference is accepted there.
            if (k.compression == 0)
                EXPECT_EQ(back, frames[i]) << i;
            else
                EXPECT_LT(MeanChannelDifference(back, frames[i]), 3.0) << i;
        }
    }
}

TEST_F(RecorderTest, DefaultsSizesAndTheirRounding)
{
    TAVIRecorder r;
    EXPECT_EQ(r.AviCompressionQuality, 75);
    EXPECT_TRUE(r.OverWritePrompt);
    EXPECT_EQ(r.FPS, 25);
    EXPECT_EQ(r.Width(), 320);
    EXPECT_EQ(r.Height(), 200);
    EXPECT_TRUE(r.Filename.isEmpty());
    EXPECT_EQ(r.Compressor, TAVICompressor::acDefault);
    EXPECT_EQ(r.SizeRestriction(), srForceBlock8x8);
    EXPECT_FALSE(r.UseOwnCompressOptions);
    EXPECT_EQ(r.OwnCompressOptions, TAviCompressOptions());
    EXPECT_FALSE(r.Recording());

    struct Case {
        TAVISizeRestriction restriction;
        int w, h;
    };
    // Sizes go down to a whole number of blocks, not to the nearest one: with 4x4 blocks 75
    // becomes 72 although 76 is closer, and with 2x2 blocks it becomes 74.
    for (const Case &c : {Case{srForceBlock8x8, 96, 72}, Case{srForceBlock4x4, 100, 72},
                          Case{srForceBlock2x2, 100, 74}, Case{srNoRestriction, 100, 75}}) {
        TAVIRecorder s;
        // A new recorder starts with 8x8 blocks, which would cut 100 to 96 at once. The 4x4 case
        // would then keep 96 instead of the 100 it expects.
        s.SetSizeRestriction(srNoRestriction);
        s.SetWidth(100);
        s.SetHeight(75);
        s.SetSizeRestriction(c.restriction); // rounds the size in force
        EXPECT_EQ(s.Width(), c.w) << c.restriction;
        EXPECT_EQ(s.Height(), c.h) << c.restriction;
        TAVIRecorder t;
        // The opposite order, where the setters do the rounding. Both orders must end at the same
        // size.
        t.SetSizeRestriction(c.restriction);
        t.SetWidth(100);
        t.SetHeight(75);
        EXPECT_EQ(QSize(t.Width(), t.Height()), QSize(c.w, c.h)) << c.restriction;
    }
    // No size of nothing: zero and negative sizes are ignored, a tiny one keeps one block.
    r.SetWidth(0);
    r.SetHeight(-4);
    EXPECT_EQ(QSize(r.Width(), r.Height()), QSize(320, 200));
    r.SetWidth(5);
    EXPECT_EQ(r.Width(), 8);

    // While recording the frame size stays.
    windowSetUp(r, path("a.avi"), MakeFourCC("DIB "), 10000, 40, 30);
    ASSERT_TRUE(r.CreateAviFile());
    // All three calls are ignored without an error while a recording is open. The restriction
    // alone would otherwise cut the 30 rows to 24.
    r.SetWidth(64);
    r.SetHeight(48);
    r.SetSizeRestriction(srForceBlock8x8);
    EXPECT_EQ(QSize(r.Width(), r.Height()), QSize(40, 30));
    r.CloseAviFile(true);
}

TEST_F(RecorderTest, TheCodecFollowsTheOptions)
{
    struct Case {
        bool own;
        TAVICompressor compressor;
        uint8_t quality;
        uint32_t handler, dwQuality; // own options
        uint32_t wantHandler, wantQuality;
        bool uncompressed;
        int jpegQuality;
    };
    const uint32_t dib = MakeFourCC("DIB "), msvc = MakeFourCC("MSVC"), divx = MakeFourCC("divx");
    // The recorder's quality becomes dwQuality times 100, so 75 gives 7500, but acNone and acDivX
    // leave it at 0. The JPEG quality is dwQuality divided by 100 and held between 1 and 100: 0
    // gives 1, and 123456 gives 100. The 1 in the acNone row is not checked, as raw frames have no
    // JPEG quality.
    const Case cases[] = {
        {false, TAVICompressor::acDefault, 75, 0, 0, msvc, 7500, false, 75},
        {false, TAVICompressor::acDefault, 100, 0, 0, msvc, 10000, false, 100},
        {false, TAVICompressor::acNone, 75, 0, 0, dib, 0, true, 1},
        {false, TAVICompressor::acDivX, 75, 0, 0, divx, 0, false, 1},
        {false, TAVICompressor::acShowDialog, 60, 0, 0, MakeFourCC("MJPG"), 6000, false, 60},
        // The caller's options: the compressor and the quality of the recorder do not count.
        {true, TAVICompressor::acNone, 10, msvc, 7500, msvc, 7500, false, 75},
        {true, TAVICompressor::acDefault, 75, dib, 10000, dib, 10000, true, 100},
        {true, TAVICompressor::acDefault, 75, MakeFourCC("XVID"), 123456, MakeFourCC("XVID"), 123456, false, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own << " " << int(c.compressor) << " " << int(c.quality));
        TAVIRecorder r;
        r.OverWritePrompt = false;
        r.Filename = path("codec.avi");
        r.Compressor = c.compressor;
        r.AviCompressionQuality = c.quality;
        r.UseOwnCompressOptions = c.own;
        r.OwnCompressOptions.fccHandler = c.handler;
        r.OwnCompressOptions.dwQuality = c.dwQuality;
        r.OwnCompressOptions.dwKeyFrameEvery = 7;
        ASSERT_TRUE(r.CreateAviFile());
        const TAviCompressOptions &o = r.CompressOptionsInUse();
        // The stream type is filled in by the recorder, since no case sets it. The key frame
        // interval of 7 must come through when the caller's options count, and be 0 otherwise.
        EXPECT_EQ(o.fccType, MakeFourCC("vids"));
        EXPECT_EQ(FourCCToStr(o.fccHandler), FourCCToStr(c.wantHandler));
        EXPECT_EQ(o.dwQuality, c.wantQuality);
        EXPECT_EQ(o.dwKeyFrameEvery, c.own ? 7u : 0u);
        EXPECT_EQ(r.Uncompressed(), c.uncompressed);
        if (!c.uncompressed) {
            EXPECT_EQ(r.JpegQuality(), c.jpegQuality);
        }
        // No size was set, so the picture is drawn at the default 320 x 200 to fill the frame.
        ASSERT_TRUE(r.AddBitmapFrame(scenePicture(320, 200, 1)));
        ASSERT_TRUE(r.CloseAviFile());
        TAviReader reader;
        ASSERT_TRUE(reader.Open(path("codec.avi")));
        // The options in use keep the handler that was asked for, but the file names what was
        // really written: XVID or divx in the options still gives an MJPG stream.
        EXPECT_EQ(AviCodecName(reader.Video()), c.uncompressed ? QStringLiteral("DIB ") : QStringLiteral("MJPG"));
    }
    // The caller's record is not changed by the recorder.
    TAVIRecorder r;
    r.UseOwnCompressOptions = true;
    r.Filename = path("own.avi");
    r.OwnCompressOptions.fccHandler = msvc;
    r.CreateAviFile();
    // The type must be filled in on the recorder's own copy, which CompressOptionsInUse returns,
    // so the caller's field is still 0 after the file was created.
    EXPECT_EQ(r.OwnCompressOptions.fccType, 0u);
    r.CloseAviFile(true);
}

TEST(AviCompressOptions, FortyFourBytesInTheirOrderWithoutPointers)
{
    // Gives the eleven fields distinct values, the field's number repeated in its four bytes, so
    // the third holds 0x03030303 and two fields written in the wrong order would show.
    TAviCompressOptions o;
    uint32_t v = 1;
    for (uint32_t *f : {&o.fccType, &o.fccHandler, &o.dwKeyFrameEvery, &o.dwQuality, &o.dwBytesPerSecond,
                        &o.dwFlags, &o.lpFormat, &o.cbFormat, &o.lpParms, &o.cbParms, &o.dwInterleaveEvery})
        *f = 0x01010101u * v++;
    const QByteArray bytes = o.ToBytes();
    ASSERT_EQ(bytes.size(), 44);
    for (int i = 0; i < 11; ++i) {
        // Entries 6 and 8 are lpFormat and lpParms. An address means nothing outside the process
        // that wrote it, so both are written as 0.
        const bool pointer = i == 6 || i == 8;
        EXPECT_EQ(u32In(bytes, 4 * i), pointer ? 0u : 0x01010101u * uint32_t(i + 1)) << i;
    }
    TAviCompressOptions back = TAviCompressOptions::FromBytes(bytes);
    // The pointers were dropped on the way out, so they are cleared in the source before the two
    // records can compare equal.
    o.lpFormat = o.lpParms = 0;
    EXPECT_EQ(back, o);
    QByteArray withPointers = bytes;
    // Byte 24 is the first byte of entry 6, lpFormat. Reading must drop pointers too, even from
    // bytes that hold one.
    withPointers[24] = 'x';
    EXPECT_EQ(TAviCompressOptions::FromBytes(withPointers).lpFormat, 0u);
    // One byte short of the 44 gives a default record, not a partly filled one.
    EXPECT_EQ(TAviCompressOptions::FromBytes(bytes.left(43)), TAviCompressOptions());
}

TEST_F(RecorderTest, AnAbandonedRecordingLeavesNoFileAndTheOldOneWhole)
{
    const QString file = path("film.avi");
    // The first pass has no earlier file and must leave the folder empty; the second must leave
    // the earlier file as it was.
    for (bool old : {false, true}) {
        if (old) {
            ASSERT_TRUE(SaveBytesToFile(file, "old film"));
        }
        TAVIRecorder r;
        windowSetUp(r, file, MakeFourCC("MSVC"), 7500, 64, 48);
        ASSERT_TRUE(r.CreateAviFile());
        ASSERT_TRUE(r.AddBitmapFrame(scenePicture(64, 48, 0)));
        EXPECT_TRUE(r.CloseAviFile(true));
        EXPECT_FALSE(r.Recording());
        EXPECT_EQ(filesIn(dir.path()), old ? QStringList{QStringLiteral("film.avi")} : QStringList());
        if (old) {
            EXPECT_EQ(fileBytes(file), QByteArray("old film"));
        }
    }
    // So does a recorder that goes away while it records.
    {
        TAVIRecorder r;
        windowSetUp(r, path("gone.avi"), MakeFourCC("DIB "), 10000, 64, 48);
        ASSERT_TRUE(r.CreateAviFile());
        r.AddBitmapFrame(scenePicture(64, 48, 0));
    }
    EXPECT_FALSE(QFile::exists(path("gone.avi")));
    // Closing without abort replaces the old file.
    TAVIRecorder r;
    // The name still holds the "old film" bytes of the second pass, so opening it as an AVI below
    // proves the replacement.
    windowSetUp(r, file, MakeFourCC("DIB "), 10000, 64, 48);
    ASSERT_TRUE(r.CreateAviFile());
    ASSERT_TRUE(r.CloseAviFile());
    TAviReader reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.FrameCount(), 0); // ended at once: a sound file of no frame
}

TEST_F(RecorderTest, NamesQuestionsAndFoldersThatRefuse)
{
    // No name, and none given in the save dialog: the message, nothing made.
    TAVIRecorder r;
    int dialogs = 0;
    // The runner takes the place of showing the dialog, and its return value is the user's answer.
    // Here the user cancels, which must give false and a message, not an exception.
    setSystemDialogRunner([&](QDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(r.CreateAviFile());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(silent.LastText, QStringLiteral("Nom de fichier vide!!!"));
    EXPECT_FALSE(r.Recording());
    // A name given there is used.
    setSystemDialogRunner([&](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(path("asked.avi"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(r.CreateAviFile());
    EXPECT_EQ(r.OpenedFilename(), path("asked.avi"));
    // The name chosen in the dialog holds for this recording alone: OpenedFilename reports it,
    // while the Filename property stays empty.
    EXPECT_TRUE(r.Filename.isEmpty());
    ASSERT_TRUE(r.CloseAviFile());
    EXPECT_TRUE(QFile::exists(path("asked.avi")));

    // An existing file: "Overwrite file %s?"; No keeps it, Yes records over it.
    const QString file = path("film.avi");
    ASSERT_TRUE(SaveBytesToFile(file, "old film"));
    // No comes first because it must leave the old film in place for the pass that answers Yes.
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        setMessageBoxRunner([&](QMessageBox &box) {
            asked = box.text();
            return int(answer);
        });
        TAVIRecorder s;
        s.Filename = file;
        EXPECT_EQ(s.CreateAviFile(), answer == QMessageBox::Yes);
        EXPECT_EQ(asked, QStringLiteral("Overwrite file ") + file + QStringLiteral("?"));
        EXPECT_EQ(fileBytes(file), QByteArray("old film")); // until the new one is closed
        if (s.Recording()) {
            s.CloseAviFile();
            EXPECT_TRUE(TAviReader().Open(file));
        }
    }

    // A folder that cannot be written: an error, the recorder idle, nothing left there.
    for (const QString &folder : {path("missing"), path("locked")}) {
        // The folder is made in both passes; the second mkdir finds it there and its result is not
        // needed. "missing" is never created.
        QDir(dir.path()).mkdir(QStringLiteral("locked"));
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QString target = QDir(folder).filePath(QStringLiteral("film.avi"));
        // True when creation throws the expected TAviError, the recorder is idle again and no
        // message box was counted. A result of any other kind, including a successful start, gives
        // false.
        const auto attempt = [&] {
            const int messages = silent.MessageCount;
            TAVIRecorder t;
            t.OverWritePrompt = false;
            t.Filename = target;
            try {
                t.CreateAviFile();
            } catch (const TAviError &e) {
                return QString::fromStdString(e.what())
                           == QStringLiteral("Cannot create AVI file. Disk full or file in use?")
                       && !t.Recording() && silent.MessageCount == messages; // the caller says nothing
            }
            return false;
        };
        if (geteuid() == 0) {
            // The superuser writes anywhere: the attempt is made as nobody.
            QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther
                                                  | QFileDevice::ReadOther);
            // The group is changed before the user, because after setuid the process no longer has
            // the right to change its group. It runs in a child so that the test process keeps its
            // own rights.
            EXPECT_EQ(RunInChild([&] { return setgid(65534) == 0 && setuid(65534) == 0 && attempt(); }), 1);
        } else {
            EXPECT_TRUE(attempt());
        }
        EXPECT_TRUE(filesIn(folder).isEmpty());
    }
}

TEST_F(RecorderTest, FramesAreDrawnAtTheTopLeftOfTheFrameBuffer)
{
    TAVIRecorder r;
    windowSetUp(r, path("sizes.avi"), MakeFourCC("DIB "), 10000, 40, 30);
    int calls = 0;
    // The event must come once per added frame and receive the frame buffer, already 40 x 30, not
    // the picture that was passed in.
    r.OnPostProcessEvent = [&](TAVIRecorder &sender, QImage &frame) {
        ++calls;
        EXPECT_EQ(&sender, &r);
        EXPECT_EQ(frame.size(), QSize(40, 30));
    };
    ASSERT_TRUE(r.CreateAviFile());
    QImage big(60, 50, QImage::Format_RGB32);
    big.fill(qRgb(200, 10, 10));
    QImage small(10, 8, QImage::Format_ARGB32);
    small.fill(qRgba(10, 200, 10, 255));
    ASSERT_TRUE(r.AddBitmapFrame(big));   // cut
    // The buffer is not cleared between frames: the 10 x 8 picture covers the top left corner and
    // the remaining pixels are those of the frame before.
    ASSERT_TRUE(r.AddBitmapFrame(small)); // the rest stays red
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.FrameIndex(), 2);
    ASSERT_TRUE(r.CloseAviFile());
    TAviReader reader;
    ASSERT_TRUE(reader.Open(path("sizes.avi")));
    QImage a, b;
    ASSERT_TRUE(reader.ReadFrame(0, a));
    ASSERT_TRUE(reader.ReadFrame(1, b));
    QImage wantA(40, 30, QImage::Format_RGB32);
    wantA.fill(qRgb(200, 10, 10));
    QImage wantB = wantA;
    QPainter(&wantB).fillRect(0, 0, 10, 8, QColor(10, 200, 10));
    EXPECT_EQ(a, wantA);
    EXPECT_EQ(b, wantB);
}

TEST_F(RecorderTest, AnIdleRecorderRefusesFramesAndClosing)
{
    TAVIRecorder r;
    // Returns the text of the TAviError thrown by the call, or an empty string when it throws
    // nothing, so a call that is wrongly accepted fails the comparison.
    const auto message = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const TAviError &e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    EXPECT_EQ(message([&] { r.AddBitmapFrame(QImage(4, 4, QImage::Format_RGB32)); }),
              QStringLiteral("Cannot add frame to AVI. AVI file not created."));
    EXPECT_EQ(message([&] { r.CloseAviFile(); }), QStringLiteral("Cannot close AVI file. AVI file not created."));
    EXPECT_FALSE(r.Recording());
}

// A frame the file cannot take ends the sequence with the frames before it, a file that
// plays, and tells it; so does a frame that would take the file past its bound. When not even
// the index can be written the recording is lost, the old file kept, and that is told too.
TEST_F(RecorderTest, AFrameThatCannotBeWrittenEndsTheSequenceWithAPlayableFile)
{
    const QString file = path("full.avi");
    // 64 * 3 = 192 is already a multiple of four, so rows need no padding and a frame takes 8 +
    // 9216 = 9224 bytes.
    const qint64 frameBytes = 8 + 3 * 64 * 48; // an uncompressed 64 x 48 frame and its head
    // The 224 bytes are the heads of the RIFF and of its three lists, 12 each, then avih and strh
    // with 8 + 56 each and strf with 8 + 40. With five frames that makes 46344.
    const qint64 fiveFrames = 224 + 5 * frameBytes; // the headers and five frames
    enum Limit { DiskFull, DiskFullWithoutRoomForTheIndex, SizeBound };
    for (const Limit limit : {DiskFull, DiskFullWithoutRoomForTheIndex, SizeBound}) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(SaveBytesToFile(file, "old film"));
        // The index of five frames needs 8 + 5 * 16 = 88 bytes. The extra 100 hold it but not a
        // sixth frame; without them the frames fit exactly and the index does not.
        const qint64 bytes = limit == DiskFullWithoutRoomForTheIndex ? fiveFrames : fiveFrames + 100;
        const auto record = [&] {
            TAVIRecorder r;
            windowSetUp(r, file, MakeFourCC("DIB "), 10000, 64, 48);
            if (limit == SizeBound)
                r.FileSizeLimit = bytes;
            if (!r.CreateAviFile())
                return false;
            int written = 0;
            // The loop ends when the recorder stops by itself, so CloseAviFile is not called here.
            // Twenty is just an upper bound; the sixth frame is the one that must be refused.
            for (int i = 0; i < 20 && r.Recording(); ++i)
                if (r.AddBitmapFrame(scenePicture(64, 48, i)))
                    ++written;
            return written == 5 && r.FrameIndex() == 5 && r.WriteFailed() && !r.Recording();
        };
        // The disk cases hand the byte bound to a child process, while the size case sets it on
        // the recorder and runs here. Both give 1 when record returned true.
        EXPECT_EQ(limit == SizeBound ? int(record()) : RunInChild(record, bytes), 1);
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("full.avi")});
        if (limit == DiskFullWithoutRoomForTheIndex) {
            EXPECT_EQ(fileBytes(file), QByteArray("old film"));
            continue;
        }
        TAviReader reader;
        ASSERT_TRUE(reader.Open(file));
        ASSERT_EQ(reader.FrameCount(), 5);
        for (int i = 0; i < 5; ++i) {
            QImage back;
            ASSERT_TRUE(reader.ReadFrame(i, back));
            EXPECT_EQ(back, scenePicture(64, 48, i));
        }
        // With its index the file takes 46344 + 88 = 46432 bytes, under the bound of 46444.
        EXPECT_LE(QFileInfo(file).size(), bytes);
    }
}

} // namespace
