// links: jv_platform jv_common
// Reads arbitrary bytes as an AVI video: as the header alone (raw, wrapped in a RIFF "AVI "
// form and a "hdrl" list whose sizes come from the data, true or lying, or a sound header with
// bytes overwritten where the data says), and as a whole file with its index and frames
// (uncompressed or Motion-JPEG, with bytes overwritten, cut, or its index offsets counted from
// the start of the file). The reader must answer or refuse, never read past the end, never
// allocate what the bytes cannot back, and a refusal leaves every result at 0.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "common/files/picturecodecs.h"
#include "platform/avireader.h"
#include "platform/systemhelpers.h"

#include "../tests/platform/avibytes.h"

using namespace jorvane;
using namespace jorvane::avibytes;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QImage smallPicture(int frame)
{
    QImage image(9, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, qRgb(x * 28, y * 36, frame * 60));
    return image;
}

// A sound file of three frames of 9 x 7, uncompressed or Motion-JPEG.
QByteArray soundFile(bool jpeg, bool absoluteOffsets)
{
    QList<QByteArray> frames;
    for (int i = 0; i < 3; ++i) {
        QByteArray data;
        if (jpeg)
            EncodeJpeg(smallPicture(i), 75, false, data);
        else
            data = dibFrame(smallPicture(i));
        frames << data;
    }
    return aviFile(9, 7, jpeg ? MakeFourCC("MJPG") : 0, frames, absoluteOffsets);
}

void readWholeFile(const QByteArray &bytes, bool untouched)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TAviVideo video;
    const bool ok = ReadAviVideo(buffer, video);
    if (untouched)
        check(ok && video.Frames.size() == 3);
    if (!ok) {
        check(video.Frames.empty() && video.Codec == TAviCodec::None && video.Info.Width == 0);
        return;
    }
    check(video.Codec != TAviCodec::None);
    check(qint64(video.FrameWidth) * video.FrameHeight <= MaxPicturePixels);
    check(video.Frames.size() <= size_t(bytes.size() / 16));
    for (const TAviFrameRef &f : video.Frames)
        check(f.Position >= 0 && f.Position + 8 + qint64(f.Size) <= bytes.size());
    for (int i = 0; i < int(video.Frames.size()) && i < 8; ++i) {
        QImage picture;
        const bool read = ReadAviFrame(buffer, video, i, picture);
        if (untouched)
            check(read);
        if (read)
            check(picture.width() == video.FrameWidth && picture.height() == video.FrameHeight
                  && picture.format() == QImage::Format_RGB32);
        else
            check(picture.isNull());
    }
    QImage none;
    check(!ReadAviFrame(buffer, video, -1, none) && !ReadAviFrame(buffer, video, int(video.Frames.size()), none));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int mode = data[0] % 6;
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    if (mode >= 4) {
        // A whole file: bytes overwritten where the data says, then cut by the second byte.
        static const QByteArray files[4] = {soundFile(false, false), soundFile(false, true),
                                            soundFile(true, false), soundFile(true, true)};
        QByteArray bytes = files[(mode - 4) * 2 + data[2] % 2];
        for (qsizetype i = 0; i + 2 < rest.size(); i += 3) {
            const qsizetype at = (uint8_t(rest[i]) | uint8_t(rest[i + 1]) << 8) % bytes.size();
            bytes[at] = rest[i + 2];
        }
        bytes.truncate(bytes.size() - (data[1] % 4 == 0 ? data[1] : 0));
        readWholeFile(bytes, rest.size() < 3 && data[1] % 4 != 0);
        return 0;
    }
    QByteArray bytes;
    if (mode == 0) {
        bytes = rest;
        readWholeFile(bytes, false);
    } else if (mode == 3) {
        bytes = aviHeader(1, 25);
        for (qsizetype i = 0; i + 1 < rest.size(); i += 2)
            bytes[uint8_t(rest[i]) % bytes.size()] = rest[i + 1];
        bytes.truncate(bytes.size() - data[1] % 8);
    } else {
        // Sizes: exact, or off by the second and third bytes.
        const int lie = mode == 2 ? int(int8_t(data[1])) * 256 + data[2] : 0;
        bytes = "RIFF";
        putU32(bytes, uint32_t(16 + rest.size() + lie));
        bytes += "AVI LIST";
        putU32(bytes, uint32_t(4 + rest.size() + lie));
        bytes += "hdrl";
        bytes += rest;
    }
    TAviFileInfo info;
    const bool ok = ParseAviHeader(bytes, info);
    check(info.FramesPerSecond >= 0 && info.Width >= 0 && info.Height >= 0 && info.Scale >= 0);
    if (!ok)
        check(info.FramesPerSecond == 0 && info.Width == 0 && info.Height == 0 && info.Scale == 0);
    if (info.Scale == 0)
        check(info.FramesPerSecond == 0);
    if (mode == 3 && rest.size() < 2 && data[1] % 8 == 0) // the sound header as it is
        check(ok && info.FramesPerSecond == 25 && info.Width == 320 && info.Height == 240);
    return 0;
}
