/*
 * Turns numbers, texts and grid nodes into little-endian bytes and back, through a reader or a
 * writer that works over either a QIODevice or a QByteArray. A fixed-size field is packed in a
 * small stack buffer and moved by one readBytes or writeBytes call, while a grid is a chain of
 * counts and nodes that go through the same calls. Each byte the reader takes advances its
 * position and passes through recordBytes, so a recording buffer sees skipped bytes too. Nothing
 * in the data marks a field's type, so fields must be read in the order they were written.
 * Failures are thrown as BinaryFieldError and nothing is rewound: the position stays where the
 * bytes stopped.
 */
#include "common/files/binaryfields.h"
#include "common/files/binarycounts.h"

#include <QFileDevice>
#include <QIODevice>
#include <bit>
#include <cstring>
#include <limits>

#include "common/text/cp1252.h"

namespace jorvane {

namespace {

// Returns string literals, which need no storage or lifetime care when the constructor passes them
// to std::runtime_error. The final return serves a value cast from outside the enumeration.
const char *kindText(BinaryFieldError::Kind kind)
{
    switch (kind) {
    case BinaryFieldError::Kind::EndOfData: return "binary field: unexpected end of data";
    case BinaryFieldError::Kind::ReadFailed: return "binary field: read failed";
    case BinaryFieldError::Kind::WriteFailed: return "binary field: write failed";
    case BinaryFieldError::Kind::BadSize: return "binary field: invalid count";
    case BinaryFieldError::Kind::BadValue: return "binary field: invalid value";
    }
    return "binary field: error";
}

// Unsigned integers, least significant byte first.
template <typename U>
void putLE(char *to, U v)
{
    // Shifts make the result independent of the host's byte order: 0x01020304 is stored as 04 03
    // 02 01 everywhere.
    for (size_t i = 0; i < sizeof(U); ++i)
        to[i] = char((v >> (8 * i)) & 0xFF);
}

template <typename U>
U getLE(const char *from)
{
    U v = 0;
    // The uint8_t cast must come before the widening: where char is signed, a byte 0xFF would
    // otherwise become all ones and spoil the higher bytes through the OR.
    for (size_t i = 0; i < sizeof(U); ++i)
        v |= U(uint8_t(from[i])) << (8 * i);
    return v;
}

void put32(char *to, uint32_t v) { putLE(to, v); }
uint32_t get32(const char *from) { return getLE<uint32_t>(from); }
void put64(char *to, uint64_t v) { putLE(to, v); }
uint64_t get64(const char *from) { return getLE<uint64_t>(from); }

void putFloat(char *to, float v)
{
    // The bits are kept, not the numeric value converted: 1.0f is 0x3F800000 and is stored as 00
    // 00 80 3F. Negative zero therefore survives a round trip.
    put32(to, std::bit_cast<uint32_t>(v));
}

float getFloat(const char *from)
{
    return std::bit_cast<float>(get32(from));
}

// Byte form of the grid nodes: the floats, the flag byte, three zero bytes.
constexpr qint64 NodeSize16 = 16;
// Five floats take 20 bytes, the flag sits at offset 20 and the zeros fill up to 24. In the
// 16-byte form three floats take 12 bytes and the flag sits at offset 12.
constexpr qint64 NodeSize24 = 24;

template <typename Node>
void encodeXYZ(char *to, const Node &node, uint8_t flag)
{
    // Clears bytes 13 to 15, which nothing below sets. Without it leftover stack content would
    // reach the file and equal nodes could give different bytes.
    std::memset(to, 0, NodeSize16);
    putFloat(to, node.X);
    putFloat(to + 4, node.Y);
    putFloat(to + 8, node.Z);
    to[12] = char(flag);
}

// Expects NodeSize16 bytes at from and mirrors encodeXYZ offset for offset. Bytes 13 to 15 are not
// examined.
template <typename Node>
void decodeXYZ(const char *from, Node &node)
{
    node.X = getFloat(from);
    node.Y = getFloat(from + 4);
    node.Z = getFloat(from + 8);
    node.Invalid = uint8_t(from[12]);
}

// The three grid kinds differ only in their node.
void writeNode(BinaryWriter &f, const TFuncData3D &n) { WriteFuncData3D(f, n); }
void writeNode(BinaryWriter &f, const TParamFuncData3D &n) { WriteParamFuncData3D(f, n); }
void writeNode(BinaryWriter &f, const TDataFuncData3D &n) { WriteDataFuncData3D(f, n); }
void readNode(BinaryReader &f, TFuncData3D &n) { ReadFuncData3D(f, n); }
void readNode(BinaryReader &f, TParamFuncData3D &n) { ReadParamFuncData3D(f, n); }
void readNode(BinaryReader &f, TDataFuncData3D &n) { ReadDataFuncData3D(f, n); }
// The pointer only selects the overload by its type and is never dereferenced, so readGrid can
// pass null and have the size at compile time.
constexpr qint64 nodeSize(const TFuncData3D *) { return NodeSize16; }
constexpr qint64 nodeSize(const TParamFuncData3D *) { return NodeSize16; }
constexpr qint64 nodeSize(const TDataFuncData3D *) { return NodeSize24; }

void writeCount(BinaryWriter &f, size_t count)
{
    // Must precede the cast: a size of 2147483648 would turn into a negative count, and the file
    // could not be read back.
    if (count > size_t(std::numeric_limits<int32_t>::max()))
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    WriteInt32(f, int32_t(count));
}

// Rows may differ in length, since each carries its own count. Two rows of three 16-byte nodes
// take 4 + 2 * (4 + 48) = 108 bytes, and an empty grid takes 4.
template <typename Grid>
void writeGrid(BinaryWriter &f, const Grid &grid)
{
    writeCount(f, grid.size());
    for (const auto &row : grid) {
        writeCount(f, row.size());
        for (const auto &node : row)
            writeNode(f, node);
    }
}

// Reads what writeGrid wrote, row by row, into a local grid. The node type alone decides which
// readNode overload and which node size apply.
template <typename Grid>
void readGrid(BinaryReader &f, Grid &target)
{
    using Row = typename Grid::value_type;
    using Node = typename Row::value_type;
    constexpr qint64 size = nodeSize(static_cast<const Node *>(nullptr));
    // When the device cannot tell how much is left, nothing is sized ahead: the grid grows
    // as its nodes actually arrive.
    const bool sizeKnown = f.bytesLeft() >= 0;
    Grid grid;
    const int32_t rows = ReadCheckedCount(f, 4); // every row holds at least its length
    if (sizeKnown)
        grid.reserve(size_t(rows));
    for (int32_t r = 0; r < rows; ++r) {
        Row row;
        // The size given here is that of one node, as the count is now in nodes: 10 data nodes
        // need 240 bytes after the count.
        const int32_t count = ReadCheckedCount(f, size);
        if (sizeKnown)
            row.reserve(size_t(count));
        for (int32_t c = 0; c < count; ++c) {
            Node node;
            readNode(f, node);
            row.push_back(node);
        }
        grid.push_back(std::move(row));
    }
    // Must stay the last step: an exception from any count or node above discards the local grid
    // and leaves target with its former content.
    target = std::move(grid);
}

} // namespace

BinaryFieldError::BinaryFieldError(Kind kind)
    : std::runtime_error(kindText(kind)), m_kind(kind)
{
}

// The user's counterpart of what(), which carries the English text of kindText. A new Kind needs a
// line in both switches, or it falls to the general text.
QString BinaryFieldError::message() const
{
    switch (m_kind) {
    case Kind::EndOfData: return QStringLiteral("Fin de fichier inattendue : le fichier est incomplet ou endommagé.");
    case Kind::ReadFailed: return QStringLiteral("Erreur de lecture du fichier.");
    case Kind::WriteFailed: return QStringLiteral("Erreur d'écriture du fichier : le disque est peut-être plein.");
    case Kind::BadSize: return QStringLiteral("Le fichier est endommagé : une taille lue est invalide.");
    case Kind::BadValue: return QStringLiteral("Le fichier est endommagé : une valeur lue est invalide.");
    }
    return QStringLiteral("Erreur de fichier.");
}

// --- reader ---

BinaryReader::BinaryReader(const QByteArray &data) : m_data(data) {}

// The device is borrowed: it must outlive the reader, which never closes or deletes it. For a
// device that fails the test below, m_fileSize stays -1 and the size is asked for whenever it is
// needed.
BinaryReader::BinaryReader(QIODevice *device) : m_device(device)
{
    // A file open for reading alone keeps its size while it is read: asked once here rather
    // than for every field (each time a system call, which made a table file of millions of
    // nodes take seconds).
    if (const auto *file = qobject_cast<const QFileDevice *>(device);
        file && file->isReadable() && !file->isWritable() && !file->isSequential())
        m_fileSize = file->size();
}

bool BinaryReader::atEnd() const
{
    if (m_device)
        return m_fileSize >= 0 ? m_device->pos() >= m_fileSize : m_device->atEnd();
    return m_offset >= m_data.size();
}

qint64 BinaryReader::pos() const
{
    // Qt reports position 0 for a sequential device at all times, so the reader's own count stands
    // in for it.
    if (m_device)
        return m_device->isSequential() ? m_consumed : m_device->pos();
    return m_offset;
}

qint64 BinaryReader::bytesLeft() const
{
    if (m_device) {
        if (m_device->isSequential())
            return -1;
        // The clamp keeps a position beyond the end from giving a negative result, which callers
        // would take for the -1 of an unknown size.
        return qMax<qint64>(0, (m_fileSize >= 0 ? m_fileSize : m_device->size()) - m_device->pos());
    }
    return m_data.size() - m_offset;
}

void BinaryReader::readBytes(char *to, qint64 count)
{
    if (count < 0)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    if (m_device) {
        qint64 done = 0;
        // A device may deliver fewer bytes than asked, so the rest is requested until count is
        // reached. A read of zero bytes ends the loop with an error instead of letting it spin.
        while (done < count) {
            const qint64 got = m_device->read(to + done, count - done);
            if (got < 0)
                throw BinaryFieldError(BinaryFieldError::Kind::ReadFailed);
            if (got == 0)
                throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
            // Recorded piece by piece: if a later piece fails, the bytes already received are in
            // the record and counted.
            recordBytes(to + done, got);
            done += got;
            m_consumed += got;
        }
        return;
    }
    // The subtraction cannot overflow, whereas m_offset + count could for a huge count. The test
    // comes before the copy, so a failed read from memory moves nothing, unlike one from a device.
    if (count > m_data.size() - m_offset)
        throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
    if (count > 0)
        std::memcpy(to, m_data.constData() + m_offset, size_t(count));
    recordBytes(m_data.constData() + m_offset, count);
    m_offset += count;
    m_consumed += count;
}

void BinaryReader::skip(qint64 count)
{
    if (count < 0)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    if (!m_device) {
        // Bytes in memory are passed over, not copied.
        if (count > m_data.size() - m_offset)
            throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
        recordBytes(m_data.constData() + m_offset, count);
        m_offset += count;
        m_consumed += count;
        return;
    }
    // On a device the bytes are really read, not sought over, so that a sequential device works
    // and the recording stays complete. Skipping 600 bytes reads 256, 256 and 88.
    char scratch[256];
    while (count > 0) {
        const qint64 part = qMin<qint64>(count, qint64(sizeof scratch));
        readBytes(scratch, part);
        count -= part;
    }
}

// On false, byte, the count and the record are left alone. ReadZString turns that false into an
// error, while ReadZStringMax accepts it as the end of the text.
bool BinaryReader::readByteIfAny(uint8_t &byte)
{
    if (m_device) {
        char c = 0;
        if (!m_device->getChar(&c))
            return false;
        byte = uint8_t(c);
        recordBytes(&c, 1);
        ++m_consumed;
        return true;
    }
    if (m_offset >= m_data.size())
        return false;
    byte = uint8_t(m_data.at(m_offset));
    recordBytes(m_data.constData() + m_offset, 1);
    ++m_offset;
    ++m_consumed;
    return true;
}

// A single buffer records at a time: bytes read while an inner buffer is set do not reach the
// outer one. The buffer is not owned, so it must be replaced or set to null before it is
// destroyed.
QByteArray *BinaryReader::recordInto(QByteArray *to)
{
    QByteArray *previous = m_record;
    m_record = to;
    return previous;
}

void BinaryReader::recordBytes(const char *from, qint64 count)
{
    if (m_record && count > 0)
        m_record->append(from, count);
}

// --- writer ---

BinaryWriter::BinaryWriter(QIODevice *device) : m_device(device) {}

// The array is borrowed and appended to in place, so it must outlive the writer. Content it
// already holds stays and counts in pos().
BinaryWriter::BinaryWriter(QByteArray *buffer) : m_buffer(buffer) {}

qint64 BinaryWriter::pos() const
{
    if (m_buffer)
        return m_buffer->size();
    if (m_device && !m_device->isSequential())
        return m_device->pos();
    return m_written;
}

void BinaryWriter::writeBytes(const char *from, qint64 count)
{
    if (count < 0)
        throw BinaryFieldError(BinaryFieldError::Kind::BadSize);
    // Returns before the device is touched, so an empty field succeeds even where a write would
    // fail.
    if (count == 0)
        return;
    if (m_buffer) {
        m_buffer->append(from, count);
    } else {
        // A short write counts as a failure: passing it on silently would let a save
        // replace a good file with a truncated one.
        if (!m_device || m_device->write(from, count) != count)
            throw BinaryFieldError(BinaryFieldError::Kind::WriteFailed);
    }
    m_written += count;
}

void BinaryWriter::writeZeros(qint64 count)
{
    // One shared block of zeros is written as often as needed. A count of zero or less writes
    // nothing.
    static const char zeros[256] = {};
    while (count > 0) {
        const qint64 part = qMin<qint64>(count, qint64(sizeof zeros));
        writeBytes(zeros, part);
        count -= part;
    }
}

// --- fields ---

void WriteInt32(BinaryWriter &f, int32_t value)
{
    char b[4];
    // The conversion to unsigned keeps the two's complement bits: -2 becomes 0xFFFFFFFE, stored as
    // FE FF FF FF, and ReadInt32 converts it back to -2.
    put32(b, uint32_t(value));
    f.writeBytes(b, 4);
}

void ReadInt32(BinaryReader &f, int32_t &value)
{
    char b[4];
    f.readBytes(b, 4);
    value = int32_t(get32(b));
}

void WriteBool8(BinaryWriter &f, bool value)
{
    const char b = value ? 1 : 0;
    f.writeBytes(&b, 1);
}

void ReadBool8(BinaryReader &f, bool &value)
{
    char b = 0;
    f.readBytes(&b, 1);
    // Flags are written as 0 or 1 only: any other byte comes from a damaged file, and taking
    // it as either value would open a file that saves back differently.
    if (b != 0 && b != 1)
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
    value = (b == 1);
}

void WriteDouble(BinaryWriter &f, double value)
{
    char b[8];
    put64(b, std::bit_cast<uint64_t>(value));
    f.writeBytes(b, 8);
}

void ReadDouble(BinaryReader &f, double &value)
{
    char b[8];
    f.readBytes(b, 8);
    // Each bit pattern is accepted, infinities and NaN included, so this field never gives
    // BadValue.
    value = std::bit_cast<double>(get64(b));
}

void WriteComplex(BinaryWriter &f, double real, double imaginary)
{
    char b[16];
    put64(b, std::bit_cast<uint64_t>(real));
    put64(b + 8, std::bit_cast<uint64_t>(imaginary));
    f.writeBytes(b, 16);
}

void ReadComplex(BinaryReader &f, double &real, double &imaginary)
{
    char b[16];
    f.readBytes(b, 16);
    real = std::bit_cast<double>(get64(b));
    imaginary = std::bit_cast<double>(get64(b + 8));
}

void WriteZString(BinaryWriter &f, QStringView text)
{
    // indexOf gives -1 when there is no 0 character, and the whole text is then used. "AB", a 0
    // character and "C" are written as 41 42 00, and an empty text as the single byte 00.
    const qsizetype nul = text.indexOf(QChar(0));
    QByteArray bytes = StringToCp1252(nul < 0 ? text : text.left(nul));
    bytes.append('\0');
    f.writeBytes(bytes.constData(), bytes.size());
}

void ReadZString(BinaryReader &f, QString &text)
{
    QByteArray bytes;
    uint8_t b = 0;
    for (;;) {
        if (!f.readByteIfAny(b))
            throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
        if (b == 0)
            break;
        bytes.append(char(b));
    }
    // The 0 byte has been consumed but is not part of bytes. Converting only here is what leaves
    // text unchanged when the loop throws.
    text = Cp1252ToString(bytes);
}

void ReadZStringMax(BinaryReader &f, int limit, QString &text)
{
    QByteArray bytes;
    int count = 0;
    uint8_t b = 0;
    // The count is tested first, so no byte past the limit is consumed. With limit 3, "ABCD" gives
    // "ABC" and leaves the reader at D, while "AB" and its 0 byte give "AB" with all three bytes
    // consumed. A limit of 0 or less reads nothing.
    while (count < limit && f.readByteIfAny(b)) {
        ++count;
        if (b == 0)
            break;
        bytes.append(char(b));
    }
    text = Cp1252ToString(bytes);
}

void WriteChar100(BinaryWriter &f, const TChar100 &field)
{
    f.writeBytes(reinterpret_cast<const char *>(field.data()), qint64(field.size()));
}

void ReadChar100(BinaryReader &f, TChar100 &field)
{
    // Read into a temporary because a device can fail after delivering some bytes, which would
    // leave field half old and half new.
    TChar100 bytes;
    f.readBytes(reinterpret_cast<char *>(bytes.data()), qint64(bytes.size()));
    field = bytes;
}

void WriteFuncData3D(BinaryWriter &f, const TFuncData3D &node)
{
    char b[NodeSize16];
    encodeXYZ(b, node, node.Invalid);
    f.writeBytes(b, NodeSize16);
}

void ReadFuncData3D(BinaryReader &f, TFuncData3D &node)
{
    char b[NodeSize16];
    f.readBytes(b, NodeSize16);
    decodeXYZ(b, node);
}

void WriteParamFuncData3D(BinaryWriter &f, const TParamFuncData3D &node)
{
    char b[NodeSize16];
    encodeXYZ(b, node, node.Invalid);
    f.writeBytes(b, NodeSize16);
}

void ReadParamFuncData3D(BinaryReader &f, TParamFuncData3D &node)
{
    char b[NodeSize16];
    f.readBytes(b, NodeSize16);
    decodeXYZ(b, node);
}

// Cannot share encodeXYZ: E1 occupies offset 12, where the 16-byte nodes keep their flag. The
// initialiser of the buffer supplies the zeros in bytes 21 to 23.
void WriteDataFuncData3D(BinaryWriter &f, const TDataFuncData3D &node)
{
    char b[NodeSize24] = {};
    putFloat(b, node.X);
    putFloat(b + 4, node.Y);
    putFloat(b + 8, node.Z);
    putFloat(b + 12, node.E1);
    putFloat(b + 16, node.E2);
    b[20] = char(node.Flag);
    f.writeBytes(b, NodeSize24);
}

// The offsets must match WriteDataFuncData3D. The node is assigned only after all 24 bytes have
// arrived, so a short read leaves it unchanged.
void ReadDataFuncData3D(BinaryReader &f, TDataFuncData3D &node)
{
    char b[NodeSize24];
    f.readBytes(b, NodeSize24);
    node.X = getFloat(b);
    node.Y = getFloat(b + 4);
    node.Z = getFloat(b + 8);
    node.E1 = getFloat(b + 12);
    node.E2 = getFloat(b + 16);
    node.Flag = uint8_t(b[20]);
}

// These overloads are the way in from other files, as the templates are local to this one. The
// grid type fixes the node type, and that selects the matching writeNode or readNode.
void WriteGrid(BinaryWriter &f, const TFuncData3DArrayArray &grid) { writeGrid(f, grid); }
void ReadGrid(BinaryReader &f, TFuncData3DArrayArray &grid) { readGrid(f, grid); }
void WriteGrid(BinaryWriter &f, const TParamFuncData3DArrayArray &grid) { writeGrid(f, grid); }
void ReadGrid(BinaryReader &f, TParamFuncData3DArrayArray &grid) { readGrid(f, grid); }
void WriteGrid(BinaryWriter &f, const TDataFuncData3DArrayArray &grid) { writeGrid(f, grid); }
void ReadGrid(BinaryReader &f, TDataFuncData3DArrayArray &grid) { readGrid(f, grid); }

} // namespace jorvane
