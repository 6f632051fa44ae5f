/*
 * Tests the functions that store a picture inside a larger file or stream as a block: an offset
 * field, a size field, then a BMP or JPEG image. File blocks have 4-byte fields and stream blocks
 * 8-byte ones, and the offset is the absolute position just after both fields. Blocks are written
 * through a BinaryWriter, checked byte by byte with le, then read back through a BinaryReader.
 * Wrong blocks are put together with putLE and must be refused with the caller's image left as it
 * was. The fixture catches the messages, so their text and number can be compared.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include "common/files/bitmapblock.h"
#include "common/program/dialogs.h"
#include "common/files/picturecodecs.h"

using namespace jorvane;

namespace {

// The same arguments give the same picture, so a test can build a second copy to compare with
// instead of keeping the first. The seed shifts red and blue but not green: pixel (2, 1) is (74,
// 62, 14) with seed 0 and (75, 62, 15) with seed 1.
QImage seededPattern(int w, int h, int seed = 0)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed) % 256, (y * 53 + 9) % 256, (x * y * 7 + seed) % 256));
    return image;
}

// The sizes are compared first, so that pixel() is not asked for a place outside b. The mask drops
// the alpha byte, which is not part of the comparison.
bool sameRgb(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

// Only widths 4 and 8 are used. A 4-byte value is sign-extended from 32 bits, so FF FF FF FF gives
// -1, as in a signed field. The caller must make sure that at + bytes lies within the array.
int64_t le(const QByteArray &b, int at, int bytes)
{
    uint64_t v = 0;
    // Without the cast to uint8_t a byte such as 0xFF could be a negative char and set every
    // higher bit of v.
    for (int i = 0; i < bytes; ++i)
        v |= uint64_t(uint8_t(b[at + i])) << (8 * i);
    return bytes == 4 ? int64_t(int32_t(uint32_t(v))) : int64_t(v);
}

// Shifting the unsigned value gives negative numbers their two's complement bytes: -8 in 4 bytes
// is F8 FF FF FF. Bytes of v above the given width are dropped.
void putLE(QByteArray &b, int64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((uint64_t(v) >> (8 * i)) & 0xFF));
}

// Keeps the messages the functions show.
class BitmapBlockTest : public ::testing::Test
{
protected:
    void SetUp() override { setDialogs(&messages); }
    // The pointer is taken back while messages still exists, as the fixture is destroyed after
    // this call. A new fixture is made for each test, so counts do not carry over.
    void TearDown() override { setDialogs(nullptr); }
    SilentDialogs messages;
};

const QString Name = QStringLiteral("dessin.jdf");

} // namespace

TEST_F(BitmapBlockTest, FileBlockHoldsItsAbsoluteOffsetSizeAndABmpImage)
{
    const QImage bitmap = seededPattern(11, 5);
    QByteArray file;
    BinaryWriter w(&file);
    w.writeBytes("HEAD!", 5); // what the file holds before the block
    ASSERT_TRUE(AppendBitmapToFile(w, Name, bitmap));
    ASSERT_GT(file.size(), 13);
    // 5 header bytes + 4 + 4 = 13. Without the header an offset counted from the block would be 8
    // as well, and the two ways of counting could not be told apart.
    EXPECT_EQ(le(file, 5, 4), 13);                // the position right after the two fields
    EXPECT_EQ(le(file, 9, 4), file.size() - 13);  // the picture runs to the end
    EXPECT_EQ(file.mid(13, 2), QByteArray("BM"));
    EXPECT_EQ(le(file, 15, 4), file.size() - 13); // the BMP's own size field agrees

    BinaryReader r(file);
    // The reader has to stand on the offset field, and its position has to count the header, since
    // the stored 13 is absolute.
    r.skip(5);
    QImage back;
    ASSERT_TRUE(ReadBitmapFromFile(r, Name, back));
    EXPECT_TRUE(sameRgb(back, bitmap));
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(messages.MessageCount, 0);
}

TEST_F(BitmapBlockTest, JpegBlockRoundTripsWithinTolerance)
{
    QImage bitmap(24, 16, QImage::Format_RGB32);
    bitmap.fill(qRgb(30, 140, 220));
    QByteArray file;
    BinaryWriter w(&file);
    ASSERT_TRUE(AppendJpegBitmapToFile(w, Name, bitmap));
    // No header this time, so the picture starts at 4 + 4 = 8. FF D8 is the marker that opens a
    // JPEG.
    EXPECT_TRUE(file.mid(8).startsWith("\xFF\xD8"));
    BinaryReader r(file);
    QImage back;
    ASSERT_TRUE(ReadJpegBitmapFromFile(r, Name, back));
    ASSERT_EQ(back.size(), bitmap.size());
    // One pixel speaks for the whole picture because it has a single colour. JPEG is lossy, hence
    // the margin of 3.
    const QRgb p = back.pixel(5, 5);
    EXPECT_NEAR(qRed(p), 30, 3);
    EXPECT_NEAR(qGreen(p), 140, 3);
    EXPECT_NEAR(qBlue(p), 220, 3);
}

TEST_F(BitmapBlockTest, TwoBlocksInARowReadOneAfterTheOther)
{
    const QImage first = seededPattern(6, 3, 1), second = seededPattern(4, 9, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("two.bin");
    qint64 firstEnd = 0;
    {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        BinaryWriter w(&out);
        WriteInt32(w, 77);
        ASSERT_TRUE(AppendBitmapToFile(w, path, first));
        // Kept to check that reading the first block stops exactly where writing it did, with no
        // byte left over or taken from the next block.
        firstEnd = w.pos();
        ASSERT_TRUE(AppendJpegBitmapToFile(w, path, second));
        WriteInt32(w, 99);
        // QSaveFile writes to a temporary file until the commit, so path can be opened only after
        // it.
        ASSERT_TRUE(out.commit());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    BinaryReader r(&in);
    int32_t v = 0;
    ReadInt32(r, v);
    QImage a, b;
    ASSERT_TRUE(ReadBitmapFromFile(r, path, a));
    EXPECT_TRUE(sameRgb(a, first));
    EXPECT_EQ(r.pos(), firstEnd); // at the second block's offset field
    ASSERT_TRUE(ReadJpegBitmapFromFile(r, path, b));
    EXPECT_EQ(b.size(), second.size());
    // The 99 comes out right only if the JPEG reader consumed exactly its block.
    ReadInt32(r, v);
    EXPECT_EQ(v, 99);
    EXPECT_TRUE(r.atEnd());
}

TEST_F(BitmapBlockTest, EmptyStoredPictureKeepsTheBitmap)
{
    QByteArray file;
    // A correct offset, 8, with size 0, then four bytes that belong to whatever follows. The read
    // succeeds, leaves the image alone and stops at 8, so those four bytes are not consumed.
    putLE(file, 8, 4);
    putLE(file, 0, 4);
    putLE(file, 5, 4);
    BinaryReader r(file);
    QImage bitmap = seededPattern(3, 3);
    ASSERT_TRUE(ReadBitmapFromFile(r, Name, bitmap));
    EXPECT_TRUE(sameRgb(bitmap, seededPattern(3, 3)));
    EXPECT_EQ(r.pos(), 8);
}

TEST_F(BitmapBlockTest, OffsetOrSizeThatDoesNotMatchFailsTheRead)
{
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(seededPattern(5, 5), bmp));
    const int n = int(bmp.size());
    // The fields start at position 0, so 8 is the one right offset and n the one right size. Each
    // case breaks one of these, the number of bytes present, or the picture itself.
    const struct {
        const char *what;
        int64_t offset, size;
        int keep; // picture bytes present
    } cases[] = {
        {"offset one short", 7, n, n},
        {"offset one past", 9, n, n},
        {"offset far away", 1 << 30, n, n},
        {"negative offset", -8, n, n},
        {"negative size", 8, -1, n},
        {"size past the end", 8, n + 1, n},
        {"huge size", 8, 0x7FFFFFFF, n},
        {"picture cut short", 8, n, n - 10},
        {"not a picture", 8, 6, 6},
    };
    for (const auto &c : cases) {
        QByteArray file;
        putLE(file, c.offset, 4);
        putLE(file, c.size, 4);
        // A keep of 6 also selects the bytes that are no picture. It cannot clash with the other
        // cases, as a BMP's headers alone are far longer.
        file.append(c.keep == 6 ? QByteArray("garbag") : bmp.left(c.keep));
        BinaryReader r(file);
        QImage bitmap = seededPattern(2, 2);
        // The count runs on through the loop, so it is reset to show that each case gives exactly
        // one message.
        messages.MessageCount = 0;
        EXPECT_FALSE(ReadBitmapFromFile(r, Name, bitmap)) << c.what;
        EXPECT_TRUE(sameRgb(bitmap, seededPattern(2, 2))) << c.what;
        EXPECT_EQ(messages.MessageCount, 1) << c.what;
        EXPECT_EQ(messages.LastText,
                  QStringLiteral("Impossible de charger le bitmap à partir du fichier dessin.jdf."));
    }
    // A header cut short fails too.
    BinaryReader r(QByteArray("\x08\x00\x00", 3));
    // Three bytes do not even fill the offset field, let alone the size.
    QImage bitmap;
    EXPECT_FALSE(ReadJpegBitmapFromFile(r, Name, bitmap));
}

TEST_F(BitmapBlockTest, APictureThatCannotBeEncodedWritesNothing)
{
    // JPEG sides stop at 65500 pixels.
    QImage wide(65501, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QByteArray picture;
    EXPECT_FALSE(EncodeBlockPicture(wide, TBitmapCodec::Jpeg, picture));
    // A refused picture must not leave its offset and size fields behind, or a reader would take
    // the bytes that follow for the picture.
    QByteArray file;
    BinaryWriter w(&file);
    EXPECT_FALSE(AppendJpegBitmapToFile(w, Name, wide));
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(messages.MessageCount, 0); // the JPEG writer is silent
    // No bitmap: nothing written, nothing wrong.
    EXPECT_TRUE(AppendBitmapToFile(w, Name, QImage()));
    // An empty image writes no fields at all, not even a size of 0, so there is no block to read
    // back later.
    EXPECT_TRUE(WriteBitmapToStream(w, QImage()));
    EXPECT_TRUE(file.isEmpty());
}

TEST_F(BitmapBlockTest, AFailedWriteIsReported)
{
    // The picture itself can be encoded. It is the read-only device that turns the bytes down,
    // which sets this failure apart from a refused encoding.
    QByteArray storage;
    QBuffer readOnly(&storage);
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    BinaryWriter w(&readOnly);
    EXPECT_FALSE(AppendBitmapToFile(w, Name, seededPattern(3, 3)));
    EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de sauvegarder le bitmap dans le fichier dessin.jdf."));
    EXPECT_FALSE(WriteBitmapToStream(w, seededPattern(3, 3)));
    EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de sauvegarder le bitmap dans le flux de mémoire !"));
}

TEST_F(BitmapBlockTest, StreamBlocksUse64BitFields)
{
    const QImage first = seededPattern(7, 4, 3), second = seededPattern(2, 5, 4);
    QByteArray stream;
    BinaryWriter w(&stream);
    w.writeBytes("record", 6);
    ASSERT_TRUE(WriteBitmapToStream(w, first));
    const qint64 secondStart = w.pos();
    ASSERT_TRUE(WriteBitmapToStream(w, second));

    // 6 bytes of text + 8 + 8 = 22, with the size field at 6 + 8 = 14.
    EXPECT_EQ(le(stream, 6, 8), 22);
    const int64_t size1 = le(stream, 14, 8);
    EXPECT_EQ(secondStart, 22 + size1);
    EXPECT_EQ(stream.mid(22, 2), QByteArray("BM"));
    // The second offset also counts from the start of the stream, not from the end of the first
    // block.
    EXPECT_EQ(le(stream, int(secondStart), 8), secondStart + 16);

    BinaryReader r(stream);
    r.skip(6);
    QImage a, b;
    ASSERT_TRUE(ReadBitmapFromStream(r, a));
    EXPECT_EQ(r.pos(), secondStart);
    ASSERT_TRUE(ReadBitmapFromStream(r, b));
    EXPECT_TRUE(sameRgb(a, first));
    EXPECT_TRUE(sameRgb(b, second));
    EXPECT_TRUE(r.atEnd());
}

TEST_F(BitmapBlockTest, StreamBlockWithWrongFieldsFails)
{
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(seededPattern(3, 3), bmp));
    const struct {
        int64_t offset, size;
    } cases[] = {
        {15, bmp.size()},
        {16 + (int64_t(1) << 32), bmp.size()}, // right in its low half only
        {16, bmp.size() + 1},
        {16, int64_t(1) << 40},
        {16, -int64_t(bmp.size())},
    };
    // The right offset is 16. Cut to 32 bits, 16 + 2^32 would become 16 and pass, and a size of
    // 2^40 would become 0, so these cases need the full 64-bit fields to be compared.
    for (const auto &c : cases) {
        QByteArray stream;
        putLE(stream, c.offset, 8);
        putLE(stream, c.size, 8);
        stream.append(bmp);
        BinaryReader r(stream);
        QImage bitmap = seededPattern(2, 2);
        EXPECT_FALSE(ReadBitmapFromStream(r, bitmap)) << c.offset << " " << c.size;
        EXPECT_TRUE(sameRgb(bitmap, seededPattern(2, 2)));
        EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de charger le bitmap à partir du flux de mémoire !"));
    }
}

// A pasted block of 6 kB whose picture announces 8192 x 8192 pixels (24 bits, 192 MB of rows
// it does not hold) is refused before any picture is made, from a stream and from a file.
TEST_F(BitmapBlockTest, APictureLargerThanItsBlockIsRefused)
{
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(seededPattern(4, 4), bmp));
    // The width and height of a BMP stand at bytes 18 and 22. 00 20 00 00, low byte first, is
    // 0x2000 = 8192.
    bmp.replace(18, 8, QByteArray("\x00\x20\x00\x00\x00\x20\x00\x00", 8)); // width, height
    // The block's own size field, written below from bmp.size(), counts these bytes and is right.
    // Only the picture's announced dimensions are false.
    bmp.append(QByteArray(6000, '\x40'));
    QByteArray stream, file;
    putLE(stream, 16, 8);
    putLE(stream, bmp.size(), 8);
    stream.append(bmp);
    putLE(file, 8, 4);
    putLE(file, bmp.size(), 4);
    file.append(bmp);

    QImage bitmap = seededPattern(2, 2);
    BinaryReader fromStream(stream);
    EXPECT_FALSE(ReadBitmapFromStream(fromStream, bitmap));
    EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de charger le bitmap à partir du flux de mémoire !"));
    BinaryReader fromFile(file);
    EXPECT_FALSE(ReadBitmapFromFile(fromFile, Name, bitmap));
    EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de charger le bitmap à partir du fichier dessin.jdf."));
    EXPECT_TRUE(sameRgb(bitmap, seededPattern(2, 2)));
}

TEST_F(BitmapBlockTest, OffsetsCountFromTheStartWhoeverWroteWhatComesBefore)
{
    const QImage picture = seededPattern(5, 4, 3);
    // Writers made on byte arrays that already hold 13 bytes.
    QByteArray file(13, 'h');
    // The position counts from the start of the array, not from where the writer was made: the
    // offset is 13 + 8 = 21, where a writer starting at zero would store 8.
    BinaryWriter fileWriter(&file);
    ASSERT_TRUE(AppendBitmapToFile(fileWriter, Name, picture));
    EXPECT_EQ(le(file, 13, 4), 13 + 8);
    QByteArray stream(13, 's');
    BinaryWriter streamWriter(&stream);
    ASSERT_TRUE(WriteBitmapToStream(streamWriter, picture));
    EXPECT_EQ(le(stream, 13, 8), 13 + 16);

    // One device: a first writer writes a 13-byte header, a second one the two blocks.
    QByteArray bytes;
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    {
        BinaryWriter head(&device);
        // 12 characters and a closing zero byte make the 13 bytes.
        WriteZString(head, u"documentJor1");
    }
    {
        BinaryWriter body(&device);
        ASSERT_TRUE(AppendBitmapToFile(body, Name, picture));
        ASSERT_TRUE(WriteBitmapToStream(body, picture));
    }
    EXPECT_EQ(le(bytes, 13, 4), 21);
    // The first picture starts at 21 and its size is at 13 + 4 = 17, so the second block begins at
    // 21 plus that size.
    const int second = int(21 + le(bytes, 17, 4));
    EXPECT_EQ(le(bytes, second, 8), second + 16);

    // A first reader takes the header; a second one, made in the middle of the file, reads
    // the blocks.
    ASSERT_TRUE(device.seek(0));
    // The device stood at its end after the writes, hence the seek. The header reader must leave
    // it at 13 with nothing read ahead, because the next reader starts from the device's position.
    BinaryReader head(&device);
    QString header;
    ReadZString(head, header);
    EXPECT_EQ(header, QStringLiteral("documentJor1"));
    EXPECT_EQ(head.pos(), 13);
    BinaryReader body(&device);
    EXPECT_EQ(body.pos(), 13);
    QImage fromFile, fromStream;
    ASSERT_TRUE(ReadBitmapFromFile(body, Name, fromFile));
    ASSERT_TRUE(ReadBitmapFromStream(body, fromStream));
    EXPECT_TRUE(sameRgb(fromFile, picture));
    EXPECT_TRUE(sameRgb(fromStream, picture));
    EXPECT_TRUE(body.atEnd());
    EXPECT_EQ(messages.MessageCount, 0);
}
