// links: jv_common
// Reads arbitrary bytes as a bitmap block (file form with a BMP or a JPEG picture, stream
// form, or a file block read through a device by a reader made after a header) or straight
// as a JPEG, GIF, BMP or ICO picture; the first byte chooses. A reader
// must succeed or refuse, never end the program, never read past the end, and what it
// accepts must be a sane bitmap that writes back as the same block.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "common/files/bitmapblock.h"
#include "common/files/picturecodecs.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkPicture(const QImage &picture)
{
    check(!picture.isNull());
    check(picture.format() == QImage::Format_RGB32);
    check(qint64(picture.width()) * picture.height() <= MaxPicturePixels);
}

// A BMP holds at most 255 pixels in 2 bytes (a run of its run-length forms; 1 bit a pixel
// holds 8 in a byte): an accepted picture with more pixels than that was made bigger than its
// bytes, which a small damaged block must not make happen.
void checkBmpPixels(const QImage &picture, qint64 bytes)
{
    check(qint64(picture.width()) * picture.height() <= bytes / 2 * 255);
}

// A block that was accepted leaves the reader right after its picture, and a BMP picture
// written back as a block reads back pixel for pixel.
void checkBlock(const QByteArray &bytes, const BinaryReader &r, const QImage &bitmap, qint64 header, bool bmp)
{
    check(r.pos() >= header && r.pos() <= bytes.size());
    if (bitmap.isNull())
        return;
    checkPicture(bitmap);
    if (bmp)
        checkBmpPixels(bitmap, bytes.size());
    if (!bmp || qint64(bitmap.width()) * bitmap.height() > 4096)
        return;
    QByteArray again;
    BinaryWriter w(&again);
    check(AppendBitmapToFile(w, QString(), bitmap));
    BinaryReader r2(again);
    QImage back;
    check(ReadBitmapFromFile(r2, QString(), back));
    check(back == bitmap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 8;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QImage picture;
    switch (mode) {
    case 0:
    case 1: {
        BinaryReader r(bytes);
        const bool ok = mode == 0 ? ReadBitmapFromFile(r, QString(), picture)
                                  : ReadJpegBitmapFromFile(r, QString(), picture);
        if (ok)
            checkBlock(bytes, r, picture, 8, mode == 0);
        break;
    }
    case 2: {
        BinaryReader r(bytes);
        if (ReadBitmapFromStream(r, picture)) {
            checkBlock(bytes, r, picture, 16, false);
            if (!picture.isNull())
                checkBmpPixels(picture, bytes.size());
        }
        break;
    }
    case 7: {
        // The first data byte tells how much of the data is a header read by another reader.
        QByteArray file = bytes;
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        const qint64 header = bytes.isEmpty() ? 0 : qMin<qint64>(uint8_t(bytes[0]) % 32, bytes.size());
        device.seek(header);
        BinaryReader r(&device);
        check(r.pos() == header);
        if (ReadBitmapFromFile(r, QString(), picture)) {
            check(r.pos() >= header + 8 && r.pos() <= bytes.size());
            if (!picture.isNull()) {
                checkPicture(picture);
                checkBmpPixels(picture, bytes.size());
            }
        }
        break;
    }
    default: {
        bool ok = false;
        switch (mode) {
        case 3: ok = DecodeJpeg(bytes, picture); break;
        case 4: ok = DecodeGif(bytes, picture); break;
        case 5: ok = DecodeBmp(bytes, picture); break;
        default: ok = DecodeIco(bytes, picture); break;
        }
        if (ok) {
            checkPicture(picture);
            if (mode == 5)
                checkBmpPixels(picture, bytes.size());
        } else {
            check(picture.isNull());
        }
        break;
    }
    }
    return 0;
}
