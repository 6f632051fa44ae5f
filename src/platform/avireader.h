#pragma once
// Reading AVI 1.0 video files: the headers, the index of the frames and the frames themselves,
// for the two kinds the program writes (uncompressed 24-bit frames and Motion-JPEG). Nothing
// read is trusted: every chunk must fit in what holds it, the lists go three levels deep and
// no further, the frames are those of the index and each must lie inside the "movi" list, and
// a frame larger than the picture limit is refused before anything is allocated.
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/systemhelpers.h"

class QIODevice;

namespace jorvane {

// Four characters as a four-character code, the first in the low byte.
constexpr uint32_t MakeFourCC(const char (&c)[5])
{
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16
           | uint32_t(uint8_t(c[3])) << 24;
}

// Bytes of a row of 24-bit pixels (whole 32-bit words).
qint64 AviDibStride(int width);
// The id of the frame chunks of stream (from 0): "00db" uncompressed, "00dc" compressed.
uint32_t AviStreamChunkId(int stream, bool compressed);

enum class TAviCodec { None, Dib, Mjpg };

// Where a frame lies: the position of its chunk (its four-character id, then its size, then
// the data) and the size of the data.
struct TAviFrameRef {
    qint64 Position = 0;
    uint32_t Size = 0;
    uint32_t ChunkId = 0;
};

struct TAviVideo {
    TAviFileInfo Info;        // as ReadAviFileInfo gives it
    uint32_t Handler = 0;     // the stream header's codec
    uint32_t Compression = 0; // the frame format's codec (0: uncompressed)
    int BitCount = 0;
    int FrameWidth = 0;       // the frame format's size
    int FrameHeight = 0;
    bool TopDown = false;     // uncompressed rows from the top (a negative height)
    TAviCodec Codec = TAviCodec::None;
    std::vector<TAviFrameRef> Frames;
};

// The name of the codec for reports: "DIB ", "MJPG", or the frame format's four characters.
QString AviCodecName(const TAviVideo &video);

// The headers and the index of the video on device (random access). False, with video
// empty, when the file is not an AVI file with a video stream of a kind this program plays
// and a sound index.
bool ReadAviVideo(QIODevice &device, TAviVideo &video);
// The headers only (the index is not looked for): what ReadAviFileInfo gives.
bool ReadAviHeaders(QIODevice &device, TAviVideo &video);
// Frame index (from 0) of a video read by ReadAviVideo, as an RGB32 picture of the frame
// size. False, with picture untouched, for a frame whose chunk or data is damaged.
bool ReadAviFrame(QIODevice &device, const TAviVideo &video, int index, QImage &picture);

// An AVI file opened for playing.
class TAviReader {
public:
    // False for anything but a regular file holding a video ReadAviVideo takes.
    bool Open(const QString &fileName);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    const TAviVideo &Video() const { return video_; }
    int FrameCount() const { return int(video_.Frames.size()); }
    bool ReadFrame(int index, QImage &picture);

private:
    QFile file_;
    TAviVideo video_;
};

} // namespace jorvane
