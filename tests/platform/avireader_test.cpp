// The reader of AVI files on files made byte by byte: the kinds it plays, the index as other
// writers make it, and every size or count of a damaged file refused rather than trusted.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "common/files/fileaccess.h"
#include "common/files/picturecodecs.h"
#include "platform/avireader.h"
#include "avibytes.h"
#include "qtapp.h"

using namespace jorvane;
using namespace jorvane::avibytes;

namespace {

// Builds a picture whose red grows with x and green with y, so mirrored or flipped rows change it,
// while k shifts red and blue to tell one frame from the next. At 7 x 5 no channel overflows; at a
// width of 16 red wraps, as 15 * 20 = 300 is stored as 44.
QImage shades(int w, int h, int k)
{
    // QImage's comparison also takes the format into account, so a frame compared with this
    // picture has to be RGB32 as well.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 20 + k, y * 30, 200 - k));
    return image;
}

// Reads the video of bytes; its frames into frames when it is read.
bool readVideo(const QByteArray &bytes, TAviVideo &video, QList<QImage> *frames = nullptr)
{
    // QBuffer needs a non-const array and works on it without taking it over, so the copy is
    // declared first and outlives the buffer.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    if (!ReadAviVideo(buffer, video))
        return false;
    // Without frames the loop does not run, and the result then tells only whether the headers and
    // the index were accepted.
    for (int i = 0; frames && i < int(video.Frames.size()); ++i) {
        QImage frame;
        if (!ReadAviFrame(buffer, video, i, frame))
            return false;
        *frames << frame;
    }
    return true;
}

// Frame i is made from shades with k = i, so a test can rebuild the picture it expects from the
// frame's number alone.
QList<QByteArray> dibFrames(int w, int h, int count, bool topDown = false)
{
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i)
        frames << dibFrame(shades(w, h, i), topDown);
    return frames;
}

// Position of the first occurrence of tag in bytes.
qsizetype tagPos(const QByteArray &bytes, const char *tag)
{
    return bytes.indexOf(QByteArray(tag, 4));
}

// Overwrites four bytes in place, low byte first as RIFF stores numbers; the length stays the
// same, so positions found earlier remain valid.
void putU32At(QByteArray &b, qsizetype pos, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char(v >> (8 * i));
}

TEST(AviReader, ReadsTheKindsItPlaysAsOtherWritersMakeThem)
{
    TestApp app;
    // Offsets from the "movi" type or from the start of the file; rows from the bottom or
    // from the top; Motion-JPEG frames.
    for (const bool absolute : {false, true})
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(::testing::Message() << absolute << topDown);
            TAviVideo video;
            QList<QImage> frames;
            // Seven pixels take 21 bytes and are padded to 24, so a reader that ignored the
            // padding would shift the rows. The negative height marks the top-down rows.
            ASSERT_TRUE(readVideo(aviFile(7, topDown ? -5 : 5, 0, dibFrames(7, 5, 3, topDown), absolute), video, &frames));
            EXPECT_EQ(video.Codec, TAviCodec::Dib);
            EXPECT_EQ(AviCodecName(video), QStringLiteral("DIB "));
            EXPECT_EQ(video.Info.FramesPerSecond, 25);
            ASSERT_EQ(frames.size(), 3);
            // The expected pictures are the same in all four combinations: neither the row order
            // nor the base of the offsets may show in the result.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(frames[i], shades(7, 5, i)) << i;
        }
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(shades(16, 8, 0), 90, false, jpeg));
    TAviVideo video;
    QList<QImage> frames;
    ASSERT_TRUE(readVideo(aviFile(16, 8, MakeFourCC("MJPG"), {jpeg, jpeg}), video, &frames));
    EXPECT_EQ(AviCodecName(video), QStringLiteral("MJPG"));
    ASSERT_EQ(frames.size(), 2);
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(frames[1].size(), QSize(16, 8));

    // Another codec: the headers are read, the video is not played.
    const QByteArray xvid = aviFile(16, 8, MakeFourCC("XVID"), {jpeg});
    EXPECT_FALSE(readVideo(xvid, video));
    QByteArray copy = xvid;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadAviHeaders(buffer, video));
    EXPECT_EQ(FourCCToStr(video.Compression), QStringLiteral("XVID"));
    EXPECT_EQ(video.Info.Width, 16);
}

TEST(AviReader, DamagedFilesAreRefusedAndDamagedFramesSkipped)
{
    TestApp app;
    const QByteArray good = aviFile(7, 5, 0, dibFrames(7, 5, 3));
    TAviVideo video;
    // The undamaged file has to be read first, so that a refusal below comes from the damage. It
    // also leaves video filled for the first case, which must come back empty.
    ASSERT_TRUE(readVideo(good, video));
    // Start of the index entries, past the chunk's tag and size. An entry takes 16 bytes: tag,
    // flags, offset at 8 and size at 12, so idx1 + 16 + 8 is the offset of the second frame.
    const qsizetype idx1 = tagPos(good, "idx1") + 8;
    // Position of the list's type; the size of the list is in the four bytes before it.
    const qsizetype movi = tagPos(good, "movi");
    struct Damage {
        const char *what;
        std::function<void(QByteArray &)> apply;
    };
    const Damage damages[] = {
        {"an index entry beyond the frames",
         [&](QByteArray &b) { putU32At(b, idx1 + 16 + 8, uint32_t(b.size())); }},
        {"an index entry that claims more bytes than the frames hold",
         [&](QByteArray &b) { putU32At(b, idx1 + 32 + 12, 0x7FFFFFF0u); }},
        {"an index entry before the frames", [&](QByteArray &b) { putU32At(b, idx1 + 16 + 8, 0); }},
        {"the first entry pointing at no frame", [&](QByteArray &b) { putU32At(b, idx1 + 8, 2); }},
        {"no index", [&](QByteArray &b) { b.replace(idx1 - 8, 4, "JUNK"); }},
        {"no frames list", [&](QByteArray &b) { b.replace(movi, 4, "mivo"); }},
        {"the index cut by the end of the file", [&](QByteArray &b) { b.chop(20); }},
        {"a frames list larger than the file", [&](QByteArray &b) { putU32At(b, movi - 4, 0x7FFFFFF0u); }},
        {"a frame size beyond the picture limit",
         [&](QByteArray &b) {
             // Start of the bitmap header: the width is at 4, the height at 8 and the bits per
             // pixel at 14.
             const qsizetype strf = tagPos(b, "strf") + 8;
             putU32At(b, strf + 4, 100000);
             putU32At(b, strf + 8, 100000);
         }},
        {"16 bits per pixel", [&](QByteArray &b) { b[tagPos(b, "strf") + 8 + 14] = 16; }},
        {"no video stream", [&](QByteArray &b) { b.replace(tagPos(b, "vids"), 4, "auds"); }},
    };
    for (const Damage &d : damages) {
        // A fresh copy for each case keeps the damages apart and the positions measured in good
        // valid.
        QByteArray bad = good;
        d.apply(bad);
        EXPECT_FALSE(readVideo(bad, video)) << d.what;
        EXPECT_TRUE(video.Frames.empty()) << d.what;
        EXPECT_EQ(video.Codec, TAviCodec::None) << d.what;
    }

    // A frame whose chunk no longer says what the index says, or whose data is short, is not
    // read; the others are.
    QByteArray bad = good;
    // The first frame's chunk is 8 bytes of header and 120 of data, an even size without padding,
    // so the second begins 128 bytes after the first.
    const qsizetype second = tagPos(bad, "00db") + 8 + 24 * 5; // five rows of 24 bytes
    ASSERT_EQ(bad.mid(second, 4), QByteArray("00db"));
    // The index still says "00db" for this frame. Opening the video succeeds all the same; the
    // mismatch comes out when the frame itself is read.
    bad.replace(second, 4, "01db");
    QByteArray data = bad;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadAviVideo(buffer, video));
    QImage frame;
    EXPECT_TRUE(ReadAviFrame(buffer, video, 0, frame));
    // Drops the picture of frame 0, which would otherwise make the null check after the failed
    // read meaningless.
    frame = QImage();
    EXPECT_FALSE(ReadAviFrame(buffer, video, 1, frame));
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(ReadAviFrame(buffer, video, 2, frame));
    // Three frames have the numbers 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(ReadAviFrame(buffer, video, 3, frame));
    EXPECT_FALSE(ReadAviFrame(buffer, video, -1, frame));
    // Short uncompressed data, and a JPEG frame of another size than the video's.
    TAviVideo shortVideo;
    // The frame holds 20 bytes where five rows of 24 need 120, yet the headers and the index agree
    // with each other, so the video opens and the frame fails.
    EXPECT_TRUE(readVideo(aviFile(7, 5, 0, {QByteArray(20, 'x')}), shortVideo));
    QByteArray shortBytes = aviFile(7, 5, 0, {QByteArray(20, 'x')});
    QBuffer shortBuffer(&shortBytes);
    shortBuffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(ReadAviFrame(shortBuffer, shortVideo, 0, frame));
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(shades(32, 16, 0), 90, false, jpeg));
    QList<QImage> frames;
    // Frames are asked for here so that the read goes on to the JPEG data, 32 x 16 against the 16
    // x 8 of the headers.
    EXPECT_FALSE(readVideo(aviFile(16, 8, MakeFourCC("MJPG"), {jpeg}), video, &frames));
}

TEST(AviReader, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    TAviReader reader;
    // The directory exists, so this refusal differs from the one for the missing path below.
    EXPECT_FALSE(reader.Open(dir.path()));
    EXPECT_FALSE(reader.Open(dir.filePath(QStringLiteral("absent.avi"))));
    const QString file = dir.filePath(QStringLiteral("film.avi"));
    ASSERT_TRUE(SaveBytesToFile(file, aviFile(7, 5, 0, dibFrames(7, 5, 2))));
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.FrameCount(), 2);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.FrameCount(), 0);
}

} // namespace
