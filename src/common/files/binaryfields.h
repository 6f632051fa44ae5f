#pragma once
// The fields every binary file of the program is made of, written one after another with no
// tag and no padding between them, little-endian. Records are written field by field through
// these helpers, never as memory images.
//
// Any failure (the data ends too early, a write does not go through, a count that cannot fit
// in what is left) throws BinaryFieldError, which stops the reading or writing of the whole
// file; the reader or writer of the file catches it and reports it.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

#include "common/maths/surfacegrid.h"
#include "common/text/textutils.h"

class QIODevice;

namespace jorvane {

class BinaryFieldError : public std::runtime_error
{
public:
    enum class Kind {
        EndOfData,   // the data ends before the field does
        ReadFailed,  // the device reported an error while reading
        WriteFailed, // the device refused the bytes or took fewer than asked
        BadSize,     // a count that is negative or larger than the bytes left
        BadValue,    // a value outside the range its field allows (an enumeration, a flag)
    };
    explicit BinaryFieldError(Kind kind);
    Kind kind() const { return m_kind; }
    // French text for the user.
    QString message() const;

private:
    Kind m_kind;
};

// Reads fields from a byte array or from an open device; never reads past the end.
class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &data);
    explicit BinaryReader(QIODevice *device);

    bool atEnd() const;
    // The position from the start of the data or of the device, whoever read the bytes
    // before it, so that every reader and writer over one file agrees on offsets. A sequential
    // device, which cannot tell, counts from where this reader started.
    qint64 pos() const;
    // Bytes that remain, or -1 when the device cannot tell (a sequential device).
    qint64 bytesLeft() const;

    // Reads exactly count bytes or throws.
    void readBytes(char *to, qint64 count);
    void skip(qint64 count);
    // One byte, or false at the end of the data (no error).
    bool readByteIfAny(uint8_t &byte);
    // Every byte read or skipped from now on is also appended to *to (null: none), so that a
    // reader can compare what it read with what writing its result again gives. Returns the
    // buffer that was recording before, for the caller to put back.
    QByteArray *recordInto(QByteArray *to);

private:
    void recordBytes(const char *from, qint64 count);

    QByteArray m_data;
    QIODevice *m_device = nullptr;
    QByteArray *m_record = nullptr;
    qint64 m_offset = 0;   // in m_data
    qint64 m_consumed = 0; // from a sequential device
    qint64 m_fileSize = -1; // of a file open for reading alone, -1 for any other device
};

// Writes fields to a device (such as the memory buffer of a save, common/files/fileaccess.h) or
// appends them to a byte array.
class BinaryWriter
{
public:
    explicit BinaryWriter(QIODevice *device);
    explicit BinaryWriter(QByteArray *buffer);

    // Writes all count bytes or throws.
    void writeBytes(const char *from, qint64 count);
    void writeZeros(qint64 count);
    // The position from the start of the device or of the byte array (its size: bytes are
    // appended), whoever wrote the bytes before. A sequential device counts from where this
    // writer started.
    qint64 pos() const;

private:
    QIODevice *m_device = nullptr;
    QByteArray *m_buffer = nullptr;
    qint64 m_written = 0; // to a sequential device
};

// 4 bytes, signed.
void WriteInt32(BinaryWriter &f, int32_t value);
void ReadInt32(BinaryReader &f, int32_t &value);

// 1 byte: 1 for true, 0 for false. Any other byte is refused (BadValue): the program writes
// no other.
void WriteBool8(BinaryWriter &f, bool value);
void ReadBool8(BinaryReader &f, bool &value);

// 8 bytes, IEEE 754 binary64.
void WriteDouble(BinaryWriter &f, double value);
void ReadDouble(BinaryReader &f, double &value);

// 16 bytes: the real part, then the imaginary part, as doubles. The complex value itself is
// written by WriteComplexValue (values/complexfields.h).
void WriteComplex(BinaryWriter &f, double real, double imaginary);
// Both parts are set only when both were read.
void ReadComplex(BinaryReader &f, double &real, double &imaginary);

// The text in Windows-1252, one byte per character, then a 0 byte. A text holding a 0
// character is cut there: what follows would be read as the next field.
void WriteZString(BinaryWriter &f, QStringView text);
// Reads up to and including the next 0 byte. Every text is written with its 0 byte, so a
// text that runs to the end of the data without it (or none at the end) throws EndOfData:
// the record was cut, and is refused like any other short read; text is then unchanged.
void ReadZString(BinaryReader &f, QString &text);
// As ReadZString, consuming at most limit bytes (the 0 byte included): without a 0 byte
// within the limit the text holds limit characters and the reader stands just after them.
void ReadZStringMax(BinaryReader &f, int limit, QString &text);

// The fixed 100-byte text field of the records, byte for byte.
void WriteChar100(BinaryWriter &f, const TChar100 &field);
void ReadChar100(BinaryReader &f, TChar100 &field);

// Grid nodes: x, y, z (and e1, e2 for data nodes) as 32-bit floats, then the flag byte, then
// three zero bytes: 16, 16 and 24 bytes.
void WriteFuncData3D(BinaryWriter &f, const TFuncData3D &node);
void ReadFuncData3D(BinaryReader &f, TFuncData3D &node);
void WriteParamFuncData3D(BinaryWriter &f, const TParamFuncData3D &node);
void ReadParamFuncData3D(BinaryReader &f, TParamFuncData3D &node);
void WriteDataFuncData3D(BinaryWriter &f, const TDataFuncData3D &node);
void ReadDataFuncData3D(BinaryReader &f, TDataFuncData3D &node);

// A whole grid: Int32 row count, then for each row its Int32 length and its nodes. A grid
// whose counts are negative or cannot fit in the bytes left is refused before anything is
// allocated. The target changes only when the whole grid was read.
void WriteGrid(BinaryWriter &f, const TFuncData3DArrayArray &grid);
void ReadGrid(BinaryReader &f, TFuncData3DArrayArray &grid);
void WriteGrid(BinaryWriter &f, const TParamFuncData3DArrayArray &grid);
void ReadGrid(BinaryReader &f, TParamFuncData3DArrayArray &grid);
void WriteGrid(BinaryWriter &f, const TDataFuncData3DArrayArray &grid);
void ReadGrid(BinaryReader &f, TDataFuncData3DArrayArray &grid);

} // namespace jorvane
