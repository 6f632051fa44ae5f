#pragma once
// What the clipboard, stream and document forms of every drawing object are made of: a fixed
// little-endian record of known size with its fields at fixed offsets, the size-prefixed
// object block (the record and the pictures that follow it), the picture blocks of both
// forms, and the steps every reader ends with.
//
// Records are filled and read field by field, never as memory images. Bytes that no field
// covers (reserved bytes, point slotCount beyond a count, characters beyond a length) are 0.
// Reading trusts nothing: a field out of its range throws BinaryFieldError (BadValue), which
// makes the whole record damaged.
#include "common/files/binaryfields.h"
#include "common/files/bitmapblock.h"
#include "common/canvas/colors.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <initializer_list>

namespace jorvane {

class IDrawingHost;

// A record in memory, all zero when made for writing.
class TObjectRecord {
public:
    // size zero bytes, to be filled.
    explicit TObjectRecord(int size);
    // The record read from its bytes; fewer bytes than size make it damaged (EndOfData).
    TObjectRecord(const QByteArray &bytes, int size);
    // Reads size bytes from f.
    static TObjectRecord Read(BinaryReader &f, int size);

    const QByteArray &Bytes() const { return m_bytes; }
    int Size() const { return int(m_bytes.size()); }

    void PutByte(int at, uint8_t value);
    void PutBool(int at, bool value);
    void PutInt32(int at, int32_t value);
    void PutSingle(int at, float value);
    void PutDouble(int at, double value);
    // The first `capacity` characters of text (one byte each, Windows-1252) at `at`, the
    // number copied as Int32 at `lengthAt`; returns that number.
    int PutText(int at, int capacity, int lengthAt, const QString &text);
    // At most `slotCount` points (X then Y, Doubles) at `at`; the Int32 at countAt gets `count`.
    void PutPoints(int at, int slotCount, int countAt, const TDynArrayTDPoint &points, int32_t count);

    uint8_t GetByte(int at) const;
    // Only the byte 1 reads as true.
    bool GetBool(int at) const;
    int32_t GetInt32(int at) const;
    // Non-finite values are damage.
    float GetSingle(int at) const;
    double GetDouble(int at) const;
    // An enumeration stored in one byte: values from `count` on are damage.
    uint8_t GetEnum(int at, int count) const;
    // A set of `bits` members in one byte: other bits are damage.
    uint8_t GetSet(int at, int bits) const;
    // The text whose length sits at lengthAt: a length below 0 or above capacity is damage.
    QString GetText(int at, int capacity, int lengthAt) const;
    // The points whose count sits at countAt: a negative count is damage, a count above
    // `slotCount` reads as `slotCount`.
    TDynArrayTDPoint GetPoints(int at, int slotCount, int countAt) const;

private:
    const char *field(int at, int width) const;
    char *field(int at, int width);
    QByteArray m_bytes;
};

// The object block behind its size: Int64 S, then the S bytes. The block may not claim more
// than the bytes left (BadSize); the reader stands right after it.
void WriteSizedBlock(BinaryWriter &f, const QByteArray &block);
QByteArray ReadSizedBlock(BinaryReader &f);

// The picture bytes of a block, made before its flag is written: a null picture gives false
// (no block), a picture that cannot be encoded throws (WriteFailed), so the save fails.
bool EncodeFlaggedPicture(const QImage &picture, TBitmapCodec codec, QByteArray &bytes);

// A picture block of an object block, read into a new picture that goes to the object only
// when it has a size. False (the message shown by the block reader) when the block cannot be
// read: the object goes without it, and nothing after it can be read.
bool ReadObjectBlockPicture(BinaryReader &f, QImage &picture);

// In a document: the Int32 codec, then the file block. A codec other than 1 reads as BMP.
void WriteDocumentPicture(BinaryWriter &f, const QString &fileName, TBitmapCodec codec,
                          const QByteArray &bytes);
// A picture that cannot be decoded is reported (the file picture message) and left out: the
// reader goes on after its block. A block whose offset or count does not fit throws.
bool ReadDocumentPicture(BinaryReader &f, const QString &fileName, QImage &picture);
// The codec documents are written with: JPEG when pictures are to be compressed.
TBitmapCodec DocumentPictureCodec();

// Before a reader: the fill style the object had; after it, a style left without its picture
// gets it back.
struct TFillStyleMemo {
    TBkgStyle Style = bksClear;
    bool Filled = false;
};
// One test of that fallback: when missing, style and filled get the remembered values. The
// tests run one after another on the current values.
void RestoreFillIfMissing(const TFillStyleMemo &memo, bool missing, TBkgStyle &style,
                          bool &filled);

// The colours join the shared palette in that order, then the colour tool bars show them.
void AddObjectColors(IDrawingHost *host, std::initializer_list<TColor> colors);

// The message of every failed paste and of every failed copy.
QString PasteFailedText();
QString CopyFailedText();

} // namespace jorvane
