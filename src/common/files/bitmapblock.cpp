/*
 * Stores encoded pictures as blocks of offset, byte count and bytes, and turns such blocks back
 * into images. On the way out an image is encoded first, then the offset is worked out from the
 * writer's position, and the header and bytes follow. On the way in the header is read,
 * readPicture checks it against the reader's position and the bytes left, and decodeBlock replaces
 * the image only on success. The bare block functions throw, and the functions returning bool turn
 * that into a result, except ReadCodecBitmapFromFile, which lets errors of the block itself
 * through.
 */
#include "common/files/bitmapblock.h"

#include <limits>

#include "common/program/dialogs.h"
#include "common/files/picturecodecs.h"

namespace jorvane {

namespace {

// These sizes are added to the position to form the stored offset, so they must equal what the
// header fields really take. Any mismatch makes readPicture refuse the block.
constexpr qint64 FileHeaderBytes = 8;    // two Int32
constexpr qint64 StreamHeaderBytes = 16; // two Int64

// An Int64 field is the low and then the high half, each as an Int32 field.
void writeInt64(BinaryWriter &f, qint64 value)
{
    // Split as unsigned so that the shift and mask act on plain bits: 0x100000002 is written as 2,
    // then 1.
    const auto bits = quint64(value);
    WriteInt32(f, int32_t(uint32_t(bits & 0xFFFFFFFFu)));
    WriteInt32(f, int32_t(uint32_t(bits >> 32)));
}

qint64 readInt64(BinaryReader &f)
{
    int32_t low = 0, high = 0;
    ReadInt32(f, low);
    ReadInt32(f, high);
    // Each half goes through uint32_t first. A low half of 0x80000000 arrives as a negative
    // int32_t, and widening it directly would fill the upper 32 bits with ones.
    return qint64((quint64(uint32_t(high)) << 32) | quint64(uint32_t(low)));
}

void badSize()
{
    throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
}

// The count bytes of a block whose header has just been read. A device that cannot tell its
// size gets no buffer sized from the count: the bytes are taken as they come.
QByteArray readPicture(BinaryReader &f, qint64 offset, qint64 count)
{
    // The header has been consumed by now, so f.pos() is where the picture starts: a file block
    // begun at 100 must hold offset 108. A negative count is refused here, before it can reach
    // resize.
    if (offset != f.pos() || count < 0)
        badSize();
    const qint64 left = f.bytesLeft();
    if (left >= 0 && count > left)
        badSize();
    QByteArray picture;
    if (left >= 0) {
        picture.resize(qsizetype(count));
        f.readBytes(picture.data(), count);
        return picture;
    }
    // Memory grows by at most 1 MiB ahead of the bytes received, so a false count fails at the end
    // of the data rather than in one huge allocation. A picture of 2.5 MiB is read as 1, 1 and 0.5
    // MiB.
    constexpr qint64 Chunk = 1 << 20;
    while (picture.size() < count) {
        const qint64 part = qMin<qint64>(Chunk, count - picture.size());
        const qsizetype at = picture.size();
        picture.resize(at + qsizetype(part));
        f.readBytes(picture.data() + at, part);
    }
    return picture;
}

bool decodeBlock(const QByteArray &picture, TBitmapCodec codec, QImage &bitmap)
{
    if (picture.isEmpty())
        return true; // an empty stored picture keeps the old one
    // Decoding goes to a separate image so that a failure leaves bitmap as it was.
    QImage decoded;
    if (!(codec == TBitmapCodec::Jpeg ? DecodeJpeg(picture, decoded) : DecodeBmp(picture, decoded)))
        return false;
    // A decoder may succeed with an image of no width and no height; the old bitmap is then kept,
    // as for an empty picture.
    if (decoded.width() > 0 || decoded.height() > 0)
        bitmap = decoded;
    return true;
}

QString fileSaveText(const QString &fileName)
{
    return QStringLiteral("Impossible de sauvegarder le bitmap dans le fichier ") + fileName + QStringLiteral(".");
}

QString fileLoadText(const QString &fileName)
{
    return QStringLiteral("Impossible de charger le bitmap à partir du fichier ") + fileName + QStringLiteral(".");
}

const QString streamSaveText = QStringLiteral("Impossible de sauvegarder le bitmap dans le flux de mémoire !");
const QString streamLoadText = QStringLiteral("Impossible de charger le bitmap à partir du flux de mémoire !");

// A bad block and an undecodable picture give the same message. Only in the second case has the
// whole block been consumed.
bool readFileBlock(BinaryReader &f, const QString &fileName, TBitmapCodec codec, QImage &bitmap)
{
    QByteArray picture;
    try {
        ReadBitmapBlock(f, picture);
    } catch (const BinaryFieldError &) {
        ShowMessageReset(fileLoadText(fileName));
        return false;
    }
    if (!decodeBlock(picture, codec, bitmap)) {
        ShowMessageReset(fileLoadText(fileName));
        return false;
    }
    return true;
}

} // namespace

bool EncodeBlockPicture(const QImage &bitmap, TBitmapCodec codec, QByteArray &picture)
{
    if (codec == TBitmapCodec::Jpeg)
        return EncodeJpeg(bitmap, 100, false, picture);
    return EncodeBmp(bitmap, picture);
}

void WriteBitmapBlock(BinaryWriter &f, const QByteArray &picture)
{
    // Offsets are Int32: a block that would end past 2 GiB cannot be described.
    const qint64 offset = f.pos() + FileHeaderBytes;
    // The sum is made in 64 bits and cannot wrap. Passing this test also proves that both the
    // offset and the size fit the casts below, and a refused block has written nothing yet.
    if (offset + picture.size() > std::numeric_limits<int32_t>::max())
        badSize();
    WriteInt32(f, int32_t(offset));
    WriteInt32(f, int32_t(picture.size()));
    f.writeBytes(picture.constData(), picture.size());
}

void ReadBitmapBlock(BinaryReader &f, QByteArray &picture)
{
    int32_t offset = 0, count = 0;
    ReadInt32(f, offset);
    ReadInt32(f, count);
    // readPicture returns a fresh array, so picture keeps its old bytes when any of these reads
    // throws.
    picture = readPicture(f, offset, count);
}

void WriteStreamBitmapBlock(BinaryWriter &stream, const QByteArray &picture)
{
    // The position is taken before the first header byte goes out, which is why the full header
    // size is added: a block begun at 40 stores offset 56.
    writeInt64(stream, stream.pos() + StreamHeaderBytes);
    writeInt64(stream, picture.size());
    stream.writeBytes(picture.constData(), picture.size());
}

void ReadStreamBitmapBlock(BinaryReader &stream, QByteArray &picture)
{
    // Two separate statements fix the order of the reads. As arguments of one call they could be
    // evaluated in either order and swap offset and count.
    const qint64 offset = readInt64(stream);
    const qint64 count = readInt64(stream);
    picture = readPicture(stream, offset, count);
}

bool AppendEncodedBitmapToFile(BinaryWriter &f, const QString &fileName, TBitmapCodec codec,
                               const QByteArray &picture)
{
    try {
        WriteBitmapBlock(f, picture);
    } catch (const BinaryFieldError &) {
        if (codec == TBitmapCodec::Bmp)
            ShowMessageReset(fileSaveText(fileName));
        return false;
    }
    return true;
}

bool AppendBitmapToFile(BinaryWriter &f, const QString &fileName, const QImage &bitmap)
{
    // Success with no bytes written, not even a header: whoever reads the data must know from
    // elsewhere that no block is there.
    if (bitmap.isNull())
        return true;
    QByteArray picture;
    if (!EncodeBlockPicture(bitmap, TBitmapCodec::Bmp, picture)) {
        ShowMessageReset(fileSaveText(fileName));
        return false;
    }
    return AppendEncodedBitmapToFile(f, fileName, TBitmapCodec::Bmp, picture);
}

bool AppendJpegBitmapToFile(BinaryWriter &f, const QString &fileName, const QImage &bitmap)
{
    if (bitmap.isNull())
        return true;
    QByteArray picture;
    if (!EncodeBlockPicture(bitmap, TBitmapCodec::Jpeg, picture))
        return false;
    return AppendEncodedBitmapToFile(f, fileName, TBitmapCodec::Jpeg, picture);
}

bool ReadBitmapFromFile(BinaryReader &f, const QString &fileName, QImage &bitmap)
{
    return readFileBlock(f, fileName, TBitmapCodec::Bmp, bitmap);
}

bool ReadJpegBitmapFromFile(BinaryReader &f, const QString &fileName, QImage &bitmap)
{
    return readFileBlock(f, fileName, TBitmapCodec::Jpeg, bitmap);
}

bool ReadCodecBitmapFromFile(BinaryReader &f, const QString &fileName, TBitmapCodec codec,
                             QImage &bitmap)
{
    QByteArray picture;
    // Left outside any try block on purpose of the contract: a bad header means the place of the
    // next field is unknown, while a failed decoding below leaves the reader at the block's end.
    ReadBitmapBlock(f, picture);
    if (!decodeBlock(picture, codec, bitmap)) {
        ShowMessageReset(fileLoadText(fileName));
        return false;
    }
    return true;
}

// An empty picture still gets its 16-byte header with count 0, which reads back as no change to
// the image. WriteBitmapToStream, given a null bitmap, writes no header at all.
bool WriteEncodedBitmapToStream(BinaryWriter &stream, const QByteArray &picture)
{
    try {
        WriteStreamBitmapBlock(stream, picture);
    } catch (const BinaryFieldError &) {
        ShowMessageReset(streamSaveText);
        return false;
    }
    return true;
}

bool WriteBitmapToStream(BinaryWriter &stream, const QImage &bitmap)
{
    if (bitmap.isNull())
        return true;
    QByteArray picture;
    if (!EncodeBlockPicture(bitmap, TBitmapCodec::Bmp, picture)) {
        ShowMessageReset(streamSaveText);
        return false;
    }
    return WriteEncodedBitmapToStream(stream, picture);
}

bool ReadBitmapFromStream(BinaryReader &stream, QImage &bitmap)
{
    QByteArray picture;
    try {
        ReadStreamBitmapBlock(stream, picture);
    } catch (const BinaryFieldError &) {
        ShowMessageReset(streamLoadText);
        return false;
    }
    // The stream block carries no codec, so the bytes are decoded as BMP, matching what
    // WriteBitmapToStream encodes.
    if (!decodeBlock(picture, TBitmapCodec::Bmp, bitmap)) {
        ShowMessageReset(streamLoadText);
        return false;
    }
    return true;
}

} // namespace jorvane
