/*
 * Walks the nested chunks of an AVI file to gather a video's headers and frame positions, then
 * decodes single frames on request. The top-level walk in readAvi hands the header list to
 * parseAviHeaderList, notes where the movie data and the index lie, and afterwards has
 * readAviIndex turn the index into checked positions. ReadAviFrame returns to the device with
 * them, so it needs the same device and a video filled by ReadAviVideo. TAviReader keeps the two
 * together. The header-only calls stop after the header list, leaving the codec None and the frame
 * list empty.
 */
#include "platform/avireader.h"

#include "common/files/fileaccess.h"
#include "common/files/picturecodecs.h"
#include "common/maths/rounding.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <climits>

namespace jorvane {

namespace {

// Real files have a handful of chunks at the top (headers, padding, the frames, the index):
// a file made of thousands of them is not read to its end.
constexpr int MaxTopLevelChunks = 4096;
// The header list of a real file takes a few kilobytes.
constexpr uint32_t MaxHeaderListBytes = 1 << 20;
// Eleven hours at 50 frames per second: an index beyond that is not read.
constexpr uint32_t MaxIndexEntries = 1 << 21;
// In each entry the chunk id stands at byte 0, the offset at 8 and the data size at 12.
constexpr int IndexEntryBytes = 16;

uint32_t aviU32(const char *p)
{
    // Read as unsigned bytes: a plain char of 0x80 or more could be sign-extended and spoil the
    // higher bytes.
    const auto *u = reinterpret_cast<const uchar *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

uint32_t aviU32At(const QByteArray &b, qsizetype pos)
{
    return aviU32(b.constData() + pos);
}

uint16_t aviU16At(const QByteArray &b, qsizetype pos)
{
    const auto *u = reinterpret_cast<const uchar *>(b.constData() + pos);
    return uint16_t(u[0] | u[1] << 8);
}

bool aviTagAt(const QByteArray &b, qsizetype pos, const char (&tag)[5])
{
    return std::equal(tag, tag + 4, b.constData() + pos);
}

int aviToInt(uint32_t v)
{
    return v > uint32_t(INT_MAX) ? INT_MAX : int(v);
}

// Calls f(id position, body position, size) for each chunk of [begin, end) of bytes held in
// memory; false when a chunk claims more bytes than are left.
template <class F>
bool forEachAviChunk(const QByteArray &b, qsizetype begin, qsizetype end, F &&f)
{
    qsizetype pos = begin;
    while (end - pos >= 8) {
        const qsizetype body = pos + 8;
        const uint32_t size = aviU32At(b, pos + 4);
        // Compared with the room left rather than added to body first, so a huge size cannot push
        // the sum past the range.
        if (size > uint64_t(end - body))
            return false;
        // A callback that returns false only ends the walk early; the result is still true, so a
        // caller that stops because of damage must remember that itself.
        if (!f(pos, body, qsizetype(size)))
            return true;
        // Chunks start on even offsets: a body of 5 bytes is followed by one pad byte. When the
        // pad is absent at the very end, pos passes end by one and the loop simply stops.
        pos = body + qsizetype(size) + (size & 1);
    }
    return true;
}

// Reads exactly count bytes at position, never beyond end.
bool readAviBytes(QIODevice &device, qint64 end, qint64 position, qint64 count, QByteArray &out)
{
    // Subtracting position from end avoids the overflow that position + count could give; a
    // position beyond end makes the difference negative and is refused too.
    if (position < 0 || count < 0 || count > end - position || !device.seek(position))
        return false;
    out = device.read(count);
    return out.size() == count;
}

// What the header list tells: the main header, the first video stream's header and format.
bool parseAviHeaderList(const QByteArray &bytes, TAviVideo &video, int &videoStream)
{
    // damaged carries a failure of the inner walk out of the callback, since stopping the outer
    // walk still reports true.
    bool haveMain = false, haveVideo = false, damaged = false;
    uint32_t microSecPerFrame = 0, width = 0, height = 0, rate = 0, scale = 0;
    int streams = 0;
    const bool sound = forEachAviChunk(bytes, 0, bytes.size(), [&](qsizetype id, qsizetype body,
                                                                  qsizetype size) {
        if (aviTagAt(bytes, id, "avih") && size >= 40 && !haveMain) {
            haveMain = true;
            microSecPerFrame = aviU32At(bytes, body);
            width = aviU32At(bytes, body + 32);
            height = aviU32At(bytes, body + 36);
        } else if (aviTagAt(bytes, id, "LIST") && size >= 4 && aviTagAt(bytes, body, "strl")
                   && !haveVideo) {
            // Streams are numbered in the order of their lists, sound streams included: a video
            // list after one sound list gets 1, the number its frame chunk ids carry.
            const int stream = streams++;
            if (!forEachAviChunk(bytes, body + 4, body + size,
                                 [&](qsizetype sid, qsizetype sbody, qsizetype ssize) {
                                     if (aviTagAt(bytes, sid, "strh") && ssize >= 28
                                         && aviTagAt(bytes, sbody, "vids") && !haveVideo) {
                                         haveVideo = true;
                                         videoStream = stream;
                                         video.Handler = aviU32At(bytes, sbody + 4);
                                         scale = aviU32At(bytes, sbody + 20);
                                         // Taken only after a video header. As no further stream
                                         // list is entered once haveVideo is set, this format
                                         // belongs to the same stream as that header.
                                         rate = aviU32At(bytes, sbody + 24);
                                     } else if (aviTagAt(bytes, sid, "strf") && ssize >= 40
                                                && haveVideo) {
                                         // The format of a video stream: a bitmap header.
                                         const int32_t w = int32_t(aviU32At(bytes, sbody + 4));
                                         const int32_t h = int32_t(aviU32At(bytes, sbody + 8));
                                         // INT32_MIN is refused because its negation does not fit
                                         // in an int. A refused size leaves the frame size 0, for
                                         // which codecOf gives None.
                                         if (w > 0 && h != 0 && h != INT32_MIN) {
                                             video.FrameWidth = w;
                                             video.FrameHeight = h < 0 ? -h : h;
                                             video.TopDown = h < 0;
                                         }
                                         video.BitCount = aviU16At(bytes, sbody + 14);
                                         video.Compression = aviU32At(bytes, sbody + 16);
                                         return false;
                                     }
                                     return true;
                                 }))
                damaged = true;
            return !damaged;
        }
        return true;
    });
    if (!sound || damaged || !haveMain)
        return false;
    if (!haveVideo) { // no video stream header: the main header's frame period
        rate = 1000000;
        scale = microSecPerFrame;
    }
    TAviFileInfo &info = video.Info;
    // Rate over scale is the frame rate: 30000 / 1001 = 29.97 gives 30. With the main header's
    // period of 40000 microseconds, 1000000 / 40000 gives 25.
    info.FramesPerSecond = scale == 0 ? 0 : aviToInt(uint32_t(RoundHalfEven(double(rate) / scale)));
    info.Width = aviToInt(width);
    info.Height = aviToInt(height);
    info.Scale = aviToInt(scale);
    return true;
}

TAviCodec codecOf(const TAviVideo &video)
{
    // The product is formed in 64 bits, as two large int sizes would overflow before the
    // comparison with the limit.
    if (video.FrameWidth <= 0 || video.FrameHeight <= 0
        || qint64(video.FrameWidth) * video.FrameHeight > MaxPicturePixels)
        return TAviCodec::None;
    if (video.Compression == 0 && video.BitCount == 24)
        return TAviCodec::Dib;
    if ((video.Compression == MakeFourCC("MJPG") || video.Compression == MakeFourCC("mjpg"))
        && !video.TopDown)
        return TAviCodec::Mjpg;
    return TAviCodec::None;
}

// The most bytes a frame of the video may take: a compressed frame hardly ever exceeds its
// uncompressed size; twice that and a megabyte of markers leave room enough.
qint64 maxFrameBytes(const TAviVideo &video)
{
    // For 640 x 480 the stride is 1920 bytes, so the limit is 1920 * 480 * 2 + 1048576 = 2891776
    // bytes.
    return AviDibStride(video.FrameWidth) * video.FrameHeight * 2 + (qint64(1) << 20);
}

// The frames of the index, checked against the "movi" list [moviType, moviEnd) (moviType:
// where its "movi" type stands, the base of the offsets of the index).
bool readAviIndex(QIODevice &device, qint64 end, qint64 indexBody, uint32_t indexSize,
                  qint64 moviType, qint64 moviEnd, int videoStream, TAviVideo &video)
{
    // A partial entry at the end is dropped: 40 bytes give 2 entries. The limit on count keeps the
    // read below at 32 MiB or less.
    const uint32_t count = indexSize / IndexEntryBytes;
    if (count > MaxIndexEntries)
        return false;
    QByteArray index;
    if (!readAviBytes(device, end, indexBody, qint64(count) * IndexEntryBytes, index))
        return false;
    const uint32_t uncompressedId = AviStreamChunkId(videoStream, false);
    const uint32_t compressedId = AviStreamChunkId(videoStream, true);
    // Offsets count from the "movi" type as a rule, from the start of the file in some
    // writers: the first frame's chunk tells which.
    qint64 base = -1;
    std::vector<TAviFrameRef> frames;
    for (uint32_t i = 0; i < count; ++i) {
        const char *entry = index.constData() + qsizetype(i) * IndexEntryBytes;
        const uint32_t id = aviU32(entry);
        if (id != uncompressedId && id != compressedId)
            continue; // other streams, palette changes, lists
        const uint32_t offset = aviU32(entry + 8);
        const uint32_t size = aviU32(entry + 12);
        // Settled once, on the first entry of this stream, and kept for the rest. If the movi type
        // stands at 2000, a first chunk at 2004 is listed as 4 or as 2004; the candidate whose
        // chunk header repeats the entry's id and size wins.
        if (base < 0) {
            for (const qint64 candidate : {moviType, qint64(0)}) {
                QByteArray head;
                const qint64 at = candidate + offset;
                if (at >= moviType + 4 && readAviBytes(device, moviEnd, at, 8, head)
                    && aviU32At(head, 0) == id && aviU32At(head, 4) == size) {
                    base = candidate;
                    break;
                }
            }
            if (base < 0)
                return false;
            // An upper bound, since the entries left may also belong to other streams.
            frames.reserve(count - i);
        }
        const qint64 at = base + offset;
        // Only the bounds are checked here; the chunk header of later frames is compared when the
        // frame is read. If fewer than 8 bytes remain, the right side is negative and even size 0
        // is refused.
        if (at < moviType + 4 || qint64(size) > moviEnd - at - 8)
            return false;
        frames.push_back(TAviFrameRef{at, size, id});
    }
    // An index without entries for this stream is accepted and gives a video of no frames.
    video.Frames = std::move(frames);
    return true;
}

bool readAvi(QIODevice &device, bool withIndex, TAviVideo &video)
{
    // The result is cleared first and filled from found only at the end, so a failure at any step
    // leaves it empty.
    video = TAviVideo();
    if (!device.isOpen() || device.isSequential())
        return false;
    const qint64 fileEnd = device.size();
    QByteArray head;
    if (!readAviBytes(device, fileEnd, 0, 12, head) || !aviTagAt(head, 0, "RIFF")
        || !aviTagAt(head, 8, "AVI "))
        return false;
    // A file cut short keeps what it holds.
    const qint64 riffEnd = std::min<qint64>(fileEnd, 8 + qint64(aviU32At(head, 4)));
    TAviVideo found;
    int videoStream = -1;
    bool haveHeaders = false;
    qint64 moviType = -1, moviEnd = -1, indexBody = -1;
    uint32_t indexSize = 0;
    qint64 pos = 12;
    for (int chunks = 0; riffEnd - pos >= 8 && chunks < MaxTopLevelChunks; ++chunks) {
        QByteArray chunk;
        // A last chunk with a body under 4 bytes may leave fewer than 12 bytes; it is still read,
        // but cannot count as a list, whose type needs all 12.
        if (!readAviBytes(device, riffEnd, pos, std::min<qint64>(12, riffEnd - pos), chunk))
            return false;
        const qint64 body = pos + 8;
        const uint32_t size = aviU32At(chunk, 4);
        // Not a failure in itself: headers already read still serve. With the index wanted, a movi
        // list cut short is not recorded and the checks after the loop refuse the file.
        if (qint64(size) > riffEnd - body)
            break; // runs past the end: nothing after it can be reached
        const bool isList = aviTagAt(chunk, 0, "LIST") && size >= 4 && chunk.size() == 12;
        if (isList && aviTagAt(chunk, 8, "hdrl") && !haveHeaders) {
            QByteArray list;
            if (size > MaxHeaderListBytes || !readAviBytes(device, riffEnd, body + 4, size - 4, list)
                || !parseAviHeaderList(list, found, videoStream))
                return false;
            haveHeaders = true;
            if (!withIndex)
                break;
        } else if (isList && aviTagAt(chunk, 8, "movi") && moviType < 0) {
            // Points at the type, not at the first chunk 4 bytes further, because index offsets
            // may count from here.
            moviType = body;
            moviEnd = body + size;
        } else if (aviTagAt(chunk, 0, "idx1") && indexBody < 0) {
            indexBody = body;
            indexSize = size;
        }
        pos = body + qint64(size) + (size & 1);
    }
    if (!haveHeaders)
        return false;
    if (withIndex) {
        // Waits until the walk is over, as it needs the frame format. Stream numbers above 99 are
        // refused because the chunk id has room for two digits.
        found.Codec = codecOf(found);
        if (videoStream < 0 || videoStream > 99 || found.Codec == TAviCodec::None || moviType < 0
            || indexBody < 0
            || !readAviIndex(device, riffEnd, indexBody, indexSize, moviType, moviEnd, videoStream,
                             found))
            return false;
    }
    video = std::move(found);
    return true;
}

bool decodeDibFrame(const QByteArray &data, const TAviVideo &video, QImage &picture)
{
    const int w = video.FrameWidth, h = video.FrameHeight;
    const qint64 stride = AviDibStride(w);
    // Longer data is accepted and the surplus ignored; shorter data would make the row copy read
    // past the end.
    if (data.size() < stride * h)
        return false;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first unless TopDown: with a height of 3, picture row 0 comes
        // from stored row 2. The pixels lie as blue, green, red.
        const auto *src =
            reinterpret_cast<const uchar *>(data.constData()) + stride * (video.TopDown ? y : h - 1 - y);
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    picture = std::move(image);
    return true;
}

} // namespace

qint64 AviDibStride(int width)
{
    // Rounds the bits up to whole 32-bit words: 5 pixels take 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes, one of them padding.
    return (qint64(width) * 24 + 31) / 32 * 4;
}

uint32_t AviStreamChunkId(int stream, bool compressed)
{
    // The first character goes in the low byte, matching the way aviU32 reads ids from the file:
    // stream 12 compressed gives "12dc".
    return uint32_t('0' + stream / 10 % 10) | uint32_t('0' + stream % 10) << 8
           | uint32_t('d') << 16 | uint32_t(compressed ? 'c' : 'b') << 24;
}

QString AviCodecName(const TAviVideo &video)
{
    switch (video.Codec) {
    case TAviCodec::Dib:
        return QStringLiteral("DIB ");
    case TAviCodec::Mjpg:
        return QStringLiteral("MJPG");
    case TAviCodec::None:
        break;
    }
    // Also reached after ReadAviHeaders, which does not set Codec, so the name then comes from the
    // format even for a playable video.
    return FourCCToStr(video.Compression);
}

bool ReadAviVideo(QIODevice &device, TAviVideo &video)
{
    return readAvi(device, true, video);
}

bool ReadAviHeaders(QIODevice &device, TAviVideo &video)
{
    return readAvi(device, false, video);
}

bool ReadAviFrame(QIODevice &device, const TAviVideo &video, int index, QImage &picture)
{
    if (index < 0 || index >= int(video.Frames.size()) || video.Codec == TAviCodec::None)
        return false;
    const TAviFrameRef &frame = video.Frames[size_t(index)];
    QByteArray chunk;
    // The size limit is tested first, so an oversized entry is refused before its data is read.
    // The chunk header must still agree with the index, which catches a wrong entry or a file
    // changed since.
    if (qint64(frame.Size) > maxFrameBytes(video) || !readAviBytes(device, device.size(), frame.Position, 8 + qint64(frame.Size), chunk)
        || aviU32At(chunk, 0) != frame.ChunkId || aviU32At(chunk, 4) != frame.Size)
        return false;
    const QByteArray data = chunk.sliced(8);
    if (video.Codec == TAviCodec::Dib)
        return decodeDibFrame(data, video, picture);
    QImage decoded;
    // The decoded size is compared again because callers are promised a picture of the frame size;
    // picture is assigned only after that.
    if (!DecodeJpeg(data, decoded, QSize(video.FrameWidth, video.FrameHeight)) || decoded.width() != video.FrameWidth
        || decoded.height() != video.FrameHeight)
        return false;
    picture = decoded.format() == QImage::Format_RGB32 ? decoded
                                                       : decoded.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool TAviReader::Open(const QString &fileName)
{
    // Drops the previous video first, so a failed Open leaves the reader closed and empty, not on
    // the old file.
    Close();
    if (!OpenRegularFile(file_, fileName))
        return false;
    if (!ReadAviVideo(file_, video_)) {
        Close();
        return false;
    }
    return true;
}

void TAviReader::Close()
{
    file_.close();
    video_ = TAviVideo();
}

bool TAviReader::ReadFrame(int index, QImage &picture)
{
    return file_.isOpen() && ReadAviFrame(file_, video_, index, picture);
}

bool ParseAviHeader(const QByteArray &bytes, TAviFileInfo &info)
{
    QByteArray copy = bytes; // shared, not copied
    // QBuffer takes a pointer to a non-const array, hence the copy. The bytes may be just the
    // start of a file, provided they hold the complete header list.
    QBuffer buffer(&copy);
    TAviVideo video;
    info = {};
    if (!buffer.open(QIODevice::ReadOnly) || !ReadAviHeaders(buffer, video))
        return false;
    info = video.Info;
    return true;
}

void ReadAviFileInfo(const QString &fileName, int &framesPerSecond, int &width, int &height,
                     int &scale)
{
    TAviVideo video;
    QFile file;
    // Both results are ignored: after a failure video still has its default Info, and that is what
    // the caller gets.
    if (OpenRegularFile(file, fileName))
        ReadAviHeaders(file, video);
    framesPerSecond = video.Info.FramesPerSecond;
    width = video.Info.Width;
    height = video.Info.Height;
    scale = video.Info.Scale;
}

} // namespace jorvane
