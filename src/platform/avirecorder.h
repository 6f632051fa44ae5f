#pragma once
// The recorder that writes a sequence of pictures as an AVI 1.0 video file: one video stream,
// every frame a key frame, uncompressed 24-bit frames ("DIB ") or Motion-JPEG ("MJPG") for
// every other codec asked for. The file is written through the program's save helper: it
// takes the place of the target only when the recording is closed, and an abandoned one
// leaves the target as it was. The recorder captures nothing itself: the caller hands it each
// frame (the 3D window its rendered picture, after each redraw or on request).
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace jorvane {

class TLongSave;

// An AVI file that cannot be created, or a recorder used while it is idle.
class TAviError : public std::runtime_error {
public:
    explicit TAviError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Scoped: the names of the analysis contexts are taken.
enum class TAVICompressor : int { acNone, acDefault, acShowDialog, acDivX };
enum TAVISizeRestriction : int {
    srNoRestriction,
    srForceBlock2x2,
    srForceBlock4x4,
    srForceBlock8x8
};

// The 44 bytes of the compression options of a video stream, eleven 32-bit fields in this
// order. The two fields that were pointers in the system's own record (the format and the
// parameters) are kept at 0: nothing here points anywhere.
struct TAviCompressOptions {
    uint32_t fccType = 0;
    uint32_t fccHandler = 0;
    uint32_t dwKeyFrameEvery = 0;
    uint32_t dwQuality = 0;
    uint32_t dwBytesPerSecond = 0;
    uint32_t dwFlags = 0;
    uint32_t lpFormat = 0;
    uint32_t cbFormat = 0;
    uint32_t lpParms = 0;
    uint32_t cbParms = 0;
    uint32_t dwInterleaveEvery = 0;

    static constexpr int ByteSize = 44;
    QByteArray ToBytes() const;
    // From ByteSize bytes (all zero for any other size); the pointer fields stay 0.
    static TAviCompressOptions FromBytes(const QByteArray &bytes);
    bool operator==(const TAviCompressOptions &) const = default;
};

// Files of AVI 1.0 are read safely up to a gibibyte: a recording stops before it.
inline constexpr qint64 MaxAviFileBytes = qint64(1) << 30;

class TAVIRecorder {
public:
    TAVIRecorder();
    // An open recording is abandoned: the target keeps its old bytes.
    ~TAVIRecorder();
    TAVIRecorder(const TAVIRecorder &) = delete;
    TAVIRecorder &operator=(const TAVIRecorder &) = delete;

    uint8_t AviCompressionQuality = 75; // 1 .. 100, the quality of the default codec
    bool OverWritePrompt = true;        // ask before replacing an existing file
    uint8_t FPS = 25;
    QString Filename;
    TAVICompressor Compressor = TAVICompressor::acDefault;
    // Called with the frame buffer just before each frame is written.
    std::function<void(TAVIRecorder &sender, QImage &frame)> OnPostProcessEvent;
    // The caller's own options, used in place of Compressor and AviCompressionQuality.
    bool UseOwnCompressOptions = false;
    TAviCompressOptions OwnCompressOptions;
    // The largest file a recording may make (tests lower it).
    qint64 FileSizeLimit = MaxAviFileBytes;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Ignored while recording and for values of 0 or less; rounded by the size restriction.
    void SetWidth(int value);
    void SetHeight(int value);
    TAVISizeRestriction SizeRestriction() const { return sizeRestriction_; }
    // Also rounds the current width and height.
    void SetSizeRestriction(TAVISizeRestriction value);

    // Opens the file and its stream. True when recording started; false when no name was
    // given or the user refused to replace the file. TAviError when the file cannot be made
    // ("Cannot create AVI file. Disk full or file in use?"): nothing is left behind.
    bool CreateAviFile(int dpi = 0);
    // Draws picture at (0, 0) on the frame buffer (cut when larger, the rest kept as it was
    // when smaller) and writes it as the next frame. False when the frame could not be
    // written or would take the file past MaxAviFileBytes: the recording is then ended with
    // the frames before it, a playable file, and WriteFailed() tells it. TAviError when no
    // file is open.
    bool AddBitmapFrame(const QImage &picture);
    // Ends the recording. With userAbort nothing is written and the target keeps its old
    // bytes; otherwise the file takes its place (false when it could not: WriteFailed()).
    // TAviError when no file is open; the recorder is idle afterwards in any case.
    bool CloseAviFile(bool userAbort = false);

    bool Recording() const { return recorderState_ == 1; }
    // Frames written to the current (or last) recording.
    int FrameIndex() const { return frameIndex_; }
    // The last recording lost a frame or its file: the caller tells the user.
    bool WriteFailed() const { return writeFailed_; }
    QString OpenedFilename() const { return openedFilename_; }
    int AviDPI() const { return aviDpi_; }
    // The options the stream is written with, and whether its frames are uncompressed.
    const TAviCompressOptions &CompressOptionsInUse() const { return options_; }
    bool Uncompressed() const { return uncompressed_; }
    // The quality (1 .. 100) Motion-JPEG frames are written at.
    int JpegQuality() const { return jpegQuality_; }

private:
    void chooseCodec();
    bool writeFrame(const QByteArray &data);
    bool finishFile();
    QByteArray headers() const;
    void endAbandoned();

    int width_ = 320;
    int height_ = 200;
    TAVISizeRestriction sizeRestriction_ = srForceBlock8x8;
    int recorderState_ = 0; // 0 idle, 1 recording
    int frameIndex_ = 0;
    int aviDpi_ = 0;
    bool writeFailed_ = false;
    QString openedFilename_;
    QImage aviBitmap_;
    TAviCompressOptions options_;
    bool uncompressed_ = true;
    int jpegQuality_ = 75;
    qint64 bitmapSize_ = 0;
    uint32_t largestFrame_ = 0;
    qint64 framesEnd_ = 0; // where the frames written so far end
    std::unique_ptr<TLongSave> file_;
    QByteArray index_; // the "idx1" entries of the frames written
    QByteArray frameBytes_; // the buffer of one uncompressed frame
};

} // namespace jorvane
