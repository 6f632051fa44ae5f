/*
 * Gives fixed-size records typed access by byte offset, and moves sized blocks and pictures
 * between documents and memory. Numbers are put together byte by byte, lowest first, so the layout
 * does not depend on the machine. The Put and Get methods reach the bytes through field(), which
 * checks the bounds; the getters also refuse values that their field cannot hold. A wrong offset
 * throws std::out_of_range, while bad data goes through damaged().
 */
#include "drawing/records/objectrecord.h"

#include "common/text/cp1252.h"
#include "common/program/options.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace jorvane {

namespace {

uint32_t get32(const char *b)
{
    uint32_t v = 0;
    // The cast to uint8_t keeps a byte above 127 from spreading its sign over the higher bits.
    // Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[i])) << (8 * i);
    return v;
}

uint64_t get64(const char *b)
{
    return uint64_t(get32(b)) | (uint64_t(get32(b + 4)) << 32);
}

void put32(char *b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
}

void put64(char *b, uint64_t v)
{
    put32(b, uint32_t(v));
    put32(b + 4, uint32_t(v >> 32));
}

} // namespace

TObjectRecord::TObjectRecord(int size) : m_bytes(size, '\0') {}

TObjectRecord::TObjectRecord(const QByteArray &bytes, int size)
{
    // Too few bytes are damage; bytes beyond size are dropped.
    if (bytes.size() < size)
        damaged(BinaryFieldError::Kind::EndOfData);
    m_bytes = bytes.left(size);
}

TObjectRecord TObjectRecord::Read(BinaryReader &f, int size)
{
    QByteArray bytes(size, '\0');
    f.readBytes(bytes.data(), size);
    return TObjectRecord(bytes, size);
}

// A field outside the record is a slip in a layout table, not damage in the data.
const char *TObjectRecord::field(int at, int width) const
{
    // The sum is made in qsizetype, so a large offset does not wrap where that type is wider than
    // int. A field may end exactly at the record's end.
    if (at < 0 || width < 0 || qsizetype(at) + width > m_bytes.size())
        throw std::out_of_range("object record field outside its record");
    return m_bytes.constData() + at;
}

char *TObjectRecord::field(int at, int width)
{
    if (at < 0 || width < 0 || qsizetype(at) + width > m_bytes.size())
        throw std::out_of_range("object record field outside its record");
    return m_bytes.data() + at;
}

void TObjectRecord::PutByte(int at, uint8_t value) { *field(at, 1) = char(value); }
void TObjectRecord::PutBool(int at, bool value) { PutByte(at, value ? 1 : 0); }
void TObjectRecord::PutInt32(int at, int32_t value) { put32(field(at, 4), uint32_t(value)); }
void TObjectRecord::PutSingle(int at, float value)
{
    put32(field(at, 4), std::bit_cast<uint32_t>(value));
}
void TObjectRecord::PutDouble(int at, double value)
{
    put64(field(at, 8), std::bit_cast<uint64_t>(value));
}

int TObjectRecord::PutText(int at, int capacity, int lengthAt, const QString &text)
{
    // Cp1252 has one byte per character, so the cut at capacity cannot split one. The field has no
    // terminator; the length stored at lengthAt tells GetText where to stop.
    const QByteArray bytes = StringToCp1252(text).left(capacity);
    char *to = field(at, capacity);
    // Clears the whole field first, so no tail of a longer former text stays behind the new one.
    std::fill(to, to + capacity, '\0');
    std::copy(bytes.begin(), bytes.end(), to);
    PutInt32(lengthAt, int32_t(bytes.size()));
    return int(bytes.size());
}

// Each slot takes 16 bytes, X then Y. Points beyond the slots are left out and unused slots are
// zero, yet the count is stored as the caller gives it: 5 points in 3 slots fill 48 bytes, and the
// stored count may still say 5.
void TObjectRecord::PutPoints(int at, int slotCount, int countAt, const TDynArrayTDPoint &points,
                              int32_t count)
{
    char *to = field(at, slotCount * 16);
    std::fill(to, to + slotCount * 16, '\0');
    const int n = int(std::min<size_t>(points.size(), size_t(slotCount)));
    for (int i = 0; i < n; ++i) {
        PutDouble(at + 16 * i, points[size_t(i)].X);
        PutDouble(at + 16 * i + 8, points[size_t(i)].Y);
    }
    PutInt32(countAt, count);
}

uint8_t TObjectRecord::GetByte(int at) const { return uint8_t(*field(at, 1)); }
// Only the value 1 reads as true; other byte values read as false and are not treated as damage.
bool TObjectRecord::GetBool(int at) const { return GetByte(at) == 1; }
int32_t TObjectRecord::GetInt32(int at) const { return int32_t(get32(field(at, 4))); }

float TObjectRecord::GetSingle(int at) const
{
    const float v = std::bit_cast<float>(get32(field(at, 4)));
    // NaN and the infinities are refused here, so they do not get into later geometry.
    if (!std::isfinite(v))
        damaged();
    return v;
}

double TObjectRecord::GetDouble(int at) const
{
    const double v = std::bit_cast<double>(get64(field(at, 8)));
    if (!std::isfinite(v))
        damaged();
    return v;
}

uint8_t TObjectRecord::GetEnum(int at, int count) const
{
    const uint8_t v = GetByte(at);
    // A count of 4 accepts 0 to 3, which lets the caller cast the result to its enum.
    if (v >= count)
        damaged();
    return v;
}

uint8_t TObjectRecord::GetSet(int at, int bits) const
{
    const uint8_t v = GetByte(at);
    // Bits above those the set defines must be clear: with bits = 3, the value 7 passes and 8 is
    // damage. With 8 bits or more each byte value is valid.
    if (bits < 8 && (v >> bits) != 0)
        damaged();
    return v;
}

QString TObjectRecord::GetText(int at, int capacity, int lengthAt) const
{
    const int32_t n = GetInt32(lengthAt);
    // Checked before the length is used, so the text cannot run past its field.
    if (n < 0 || n > capacity)
        damaged(BinaryFieldError::Kind::BadSize);
    return Cp1252ToString(field(at, capacity), n);
}

TDynArrayTDPoint TObjectRecord::GetPoints(int at, int slotCount, int countAt) const
{
    const int32_t count = GetInt32(countAt);
    if (count < 0)
        damaged(BinaryFieldError::Kind::BadSize);
    // A count above the slots is not damage, as PutPoints may store one: a count of 5 with 3 slots
    // returns 3 points.
    const int n = std::min(count, int32_t(slotCount));
    TDynArrayTDPoint points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points[size_t(i)] = {GetDouble(at + 16 * i), GetDouble(at + 16 * i + 8)};
    return points;
}

void WriteSizedBlock(BinaryWriter &f, const QByteArray &block)
{
    char size[8];
    put64(size, uint64_t(block.size()));
    f.writeBytes(size, 8);
    f.writeBytes(block.constData(), block.size());
}

QByteArray ReadSizedBlock(BinaryReader &f)
{
    char size[8];
    f.readBytes(size, 8);
    // A stored size with its top bit set turns negative here and is refused below, before memory
    // is taken for it.
    const auto count = qint64(get64(size));
    const qint64 left = f.bytesLeft();
    if (count < 0 || (left >= 0 && count > left) || count > qint64(INT32_MAX))
        damaged(BinaryFieldError::Kind::BadSize);
    QByteArray block;
    if (left >= 0) {
        block.resize(qsizetype(count));
        f.readBytes(block.data(), count);
        return block;
    }
    // A device that cannot tell its size: the bytes as they come, no buffer sized by the count.
    constexpr qint64 Chunk = 1 << 20;
    // Growing by at most 1 MiB keeps memory close to what was really read when the count is wrong.
    // A count of 2500000 is read as 1048576, 1048576 and 402848 bytes.
    while (block.size() < count) {
        const qint64 part = std::min<qint64>(Chunk, count - block.size());
        const qsizetype from = block.size();
        block.resize(from + qsizetype(part));
        f.readBytes(block.data() + from, part);
    }
    return block;
}

// False means that there is no picture, with bytes left empty; a failed encoding throws instead,
// so the two cannot be confused.
bool EncodeFlaggedPicture(const QImage &picture, TBitmapCodec codec, QByteArray &bytes)
{
    bytes.clear();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return false;
    if (!EncodeBlockPicture(picture, codec, bytes))
        damaged(BinaryFieldError::Kind::WriteFailed);
    return true;
}

bool ReadObjectBlockPicture(BinaryReader &f, QImage &picture)
{
    QImage read;
    if (!ReadBitmapFromStream(f, read))
        return false;
    // An empty picture counts as read but leaves the caller's picture as it was.
    if (read.width() > 0 || read.height() > 0)
        picture = read;
    return true;
}

void WriteDocumentPicture(BinaryWriter &f, const QString &fileName, TBitmapCodec codec,
                          const QByteArray &bytes)
{
    WriteInt32(f, int32_t(codec));
    if (!AppendEncodedBitmapToFile(f, fileName, codec, bytes))
        damaged(BinaryFieldError::Kind::WriteFailed);
}

bool ReadDocumentPicture(BinaryReader &f, const QString &fileName, QImage &picture)
{
    int32_t codec = 0;
    ReadInt32(f, codec);
    // Only codec number 1 selects JPEG; any other number is read as BMP.
    return ReadCodecBitmapFromFile(f, fileName,
                                   codec == 1 ? TBitmapCodec::Jpeg : TBitmapCodec::Bmp, picture);
}

TBitmapCodec DocumentPictureCodec()
{
    return options().BCOMPRESSBITMAPS ? TBitmapCodec::Jpeg : TBitmapCodec::Bmp;
}

void RestoreFillIfMissing(const TFillStyleMemo &memo, bool missing, TBkgStyle &style,
                          bool &filled)
{
    // Style and filled flag go back together, so the pair stays consistent; when nothing is
    // missing, the values just read stand.
    if (!missing)
        return;
    style = memo.Style;
    filled = memo.Filled;
}

void AddObjectColors(IDrawingHost *host, std::initializer_list<TColor> colors)
{
    if (!host)
        return;
    for (const TColor c : colors)
        host->AddColor(c);
    // Called once after the loop, so the toolbars are updated a single time however many colours
    // were added.
    host->UpdateAllToolBarColors();
}

QString PasteFailedText()
{
    return QStringLiteral("Impossible de charger l'objet depuis le presse-papiers!");
}

QString CopyFailedText()
{
    return QStringLiteral("Impossible de copier l'objet dans le presse-papiers!");
}

} // namespace jorvane
