#pragma once
// The bitmap block by which pictures are embedded in the program's binary files and memory
// streams.
//
// In a file: Int32 offset of the picture bytes, Int32 byte count n, then the n bytes (a BMP
// file image or a JPEG image; the record that embeds the block says which). In a memory
// stream: the same with 64-bit fields and always a BMP image. The offset is the position
// right after the two fields, counted from the start of the file or stream (see
// BinaryWriter::pos), whichever writer wrote what comes before the block.
//
// A block is read only when its offset is exactly where its picture must start and its count
// fits in the bytes left; anything else fails the read. A picture is encoded before anything
// of its block is written, so that a failed encoding writes nothing: a record that flags a
// following picture should encode it first (EncodeBlockPicture) and set the flag only on
// success.
//
// The functions below catch every error, show the messages the program has always shown
// for them (except the JPEG writer, which is silent) and return false. After a false the
// file or stream is not positioned anywhere useful: the caller stops reading, or abandons
// the save.
#include <QByteArray>
#include <QImage>
#include <QString>

#include "common/files/binaryfields.h"

namespace jorvane {

// The values are those of the codec field records write before a file block.
enum class TBitmapCodec : int32_t { Bmp = 0, Jpeg = 1 };

// The picture bytes of a block: a BMP file image, or a colour JPEG of quality 100.
bool EncodeBlockPicture(const QImage &bitmap, TBitmapCodec codec, QByteArray &picture);

// The bare blocks, without messages; they throw BinaryFieldError (BadSize for an offset or a
// count that does not match, EndOfData, WriteFailed). A count of 0 reads as no bytes.
void WriteBitmapBlock(BinaryWriter &f, const QByteArray &picture);
void ReadBitmapBlock(BinaryReader &f, QByteArray &picture);
void WriteStreamBitmapBlock(BinaryWriter &stream, const QByteArray &picture);
void ReadStreamBitmapBlock(BinaryReader &stream, QByteArray &picture);

// Appends a block holding bitmap as BMP; nothing for a null bitmap. On failure shows
// "Impossible de sauvegarder le bitmap dans le fichier <fileName>.".
bool AppendBitmapToFile(BinaryWriter &f, const QString &fileName, const QImage &bitmap);
// The same with a colour JPEG of quality 100, and no message.
bool AppendJpegBitmapToFile(BinaryWriter &f, const QString &fileName, const QImage &bitmap);
// Appends a block holding picture bytes already made by EncodeBlockPicture; the message on
// failure is the one of the codec's writer above.
bool AppendEncodedBitmapToFile(BinaryWriter &f, const QString &fileName, TBitmapCodec codec,
                               const QByteArray &picture);

// Reads a block holding a BMP (a JPEG) into bitmap. A stored empty picture (count 0) leaves
// bitmap as it was. On failure bitmap is unchanged and the message "Impossible de charger
// le bitmap à partir du fichier <fileName>." is shown.
bool ReadBitmapFromFile(BinaryReader &f, const QString &fileName, QImage &bitmap);
bool ReadJpegBitmapFromFile(BinaryReader &f, const QString &fileName, QImage &bitmap);
// Either of the two above by codec, except that a block whose offset or count does not fit
// throws (BinaryFieldError) instead of being reported: only a picture that cannot be decoded
// gives false (with the message), the reader standing right after its block, so that the
// reading of what follows can go on.
bool ReadCodecBitmapFromFile(BinaryReader &f, const QString &fileName, TBitmapCodec codec,
                             QImage &bitmap);

// The memory-stream block (BMP). Writing a null bitmap writes nothing. Messages: "Impossible
// de sauvegarder le bitmap dans le flux de mémoire !" and "Impossible de charger le bitmap à
// partir du flux de mémoire !".
bool WriteBitmapToStream(BinaryWriter &stream, const QImage &bitmap);
bool WriteEncodedBitmapToStream(BinaryWriter &stream, const QByteArray &picture);
bool ReadBitmapFromStream(BinaryReader &stream, QImage &bitmap);

} // namespace jorvane
