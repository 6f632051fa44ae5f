#pragma once
// Encoding and decoding of the picture formats the program reads and writes, all from and to
// memory. JPEG goes through libjpeg, GIF through giflib, BMP, ICO and PNG through Qt's own
// readers and writers.
//
// Decoded pictures are opaque Format_RGB32 bitmaps: transparent parts (icons, the transparent
// colour of a GIF, alpha in a BMP) are laid on white. A picture larger than MaxPicturePixels
// is refused before anything is allocated, so a small damaged file cannot ask for gigabytes.
// Every decoder returns false, leaving its target untouched, on data it cannot read (a file
// cut before its picture ends among them); none ever ends the program on bad data.
#include <QByteArray>
#include <QImage>

namespace jorvane {

constexpr qint64 MaxPicturePixels = qint64(64) * 1024 * 1024;

// The picture as an opaque RGB32 bitmap; alpha, if any, laid on white.
QImage ToOpaqueBitmap(const QImage &picture);

// JPEG of the given quality (1..100, clamped), baseline or progressive, in colour or, with
// grayScale, in grey levels only.
bool EncodeJpeg(const QImage &picture, int quality, bool progressive, QByteArray &out,
                bool grayScale = false);
// With a valid expected size, a picture of another size is refused before it is decoded (the
// frames of a video, whose size the video gives).
bool DecodeJpeg(const QByteArray &data, QImage &picture, QSize expected = QSize());

// A one-frame GIF with a 256-entry palette: the 20 static colours of the classic system
// palette at both ends and 236 colours of the picture in between (exact when the picture has
// no more, otherwise chosen by giflib's quantiser). With a transparent colour, that colour
// keeps a palette entry of its own, which the file names as transparent: exactly the pixels
// of that colour become transparent.
bool EncodeGif(const QImage &picture, QByteArray &out, const QRgb *transparent = nullptr);
// The first frame, placed on the logical screen (white where the frame does not reach).
bool DecodeGif(const QByteArray &data, QImage &picture);

// BMP file image (file header, info header, pixels) as Qt writes it: 24 bits per pixel.
bool EncodeBmp(const QImage &picture, QByteArray &out);
// Refuses a picture whose headers announce more pixels than the bytes after them can hold.
bool DecodeBmp(const QByteArray &data, QImage &picture);

// The first icon of an .ico file.
bool DecodeIco(const QByteArray &data, QImage &picture);

} // namespace jorvane
