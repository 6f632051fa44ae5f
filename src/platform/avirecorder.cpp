/*
 * Builds an AVI file in memory pieces and appends them through a TLongSave. CreateAviFile picks
 * the name and codec, then writes a header block whose counts are still zero. AddBitmapFrame
 * merges each picture into one reused buffer, encodes it and passes it to writeFrame, which
 * appends a chunk and remembers an index entry. finishFile appends the index, rewrites the header
 * block in place with the final counts and commits. Both header writes come from headers(), so
 * they have the same length and the frames never move.
 */
#include "platform/avirecorder.h"

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/files/picturecodecs.h"
#include "platform/avireader.h"
#include "platform/messagedialog.h"
#include "platform/richprint.h"
#include "platform/windowplacement.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace jorvane {

namespace {

// Goes into the flags of each index entry; HasIndexFlag has the same value but belongs to the
// flags of the main header.
constexpr uint32_t KeyFrameFlag = 0x10; // every frame a key frame
constexpr uint32_t HasIndexFlag = 0x10;
constexpr int MainHeaderBytes = 56;
constexpr int StreamHeaderBytes = 56;
constexpr int BitmapHeaderBytes = 40;
// The headers up to the first frame: the RIFF form, the header list, the frames list's head.
constexpr int HeaderListBytes = 4 + 8 + MainHeaderBytes + 8 + 4 + 8 + StreamHeaderBytes + 8 + BitmapHeaderBytes;
// With the sizes above the header list holds 192 bytes, so this is 12 + 8 + 192 = 212, the "movi"
// tag stands at 220 and the first frame at 224. A field added in headers() must be counted in
// these constants too.
constexpr qint64 FramesListPosition = 12 + 8 + HeaderListBytes;
constexpr qint64 MoviTypePosition = FramesListPosition + 8;
constexpr qint64 FirstFramePosition = MoviTypePosition + 4;

// Least significant byte first whatever the machine's own order: 0x01020304 is written as 04 03 02
// 01.
void putAviU32(QByteArray &b, uint32_t v)
{
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    b.append(bytes, 4);
}

void putAviU16(QByteArray &b, uint16_t v)
{
    const char bytes[2] = {char(v), char(v >> 8)};
    b.append(bytes, 2);
}

// The array parameter accepts four-letter literals only; the closing zero is the fifth char and is
// not written.
void putAviTag(QByteArray &b, const char (&tag)[5])
{
    b.append(tag, 4);
}

// Out-of-range sizes stick at the ends of the 32-bit range instead of wrapping: -1 gives 0, and
// 5000000000 gives 4294967295.
uint32_t sizeField(qint64 v)
{
    return uint32_t(std::clamp<qint64>(v, 0, UINT32_MAX));
}

// Rounds down to a multiple of the block: with 8x8, 325 gives 320, while 5 would give 0 and is
// raised to 8.
int roundedBySize(int value, TAVISizeRestriction restriction)
{
    const int block = restriction == srForceBlock2x2   ? 2
                      : restriction == srForceBlock4x4 ? 4
                      : restriction == srForceBlock8x8 ? 8
                                                       : 1;
    // Never rounded down to nothing: a frame keeps one block at least.
    return std::max(block, value / block * block);
}

// The fields of the options record in their order in its 44 bytes.
constexpr uint32_t TAviCompressOptions::*OptionFields[] = {
    &TAviCompressOptions::fccType,          &TAviCompressOptions::fccHandler,
    &TAviCompressOptions::dwKeyFrameEvery,  &TAviCompressOptions::dwQuality,
    &TAviCompressOptions::dwBytesPerSecond, &TAviCompressOptions::dwFlags,
    &TAviCompressOptions::lpFormat,         &TAviCompressOptions::cbFormat,
    &TAviCompressOptions::lpParms,          &TAviCompressOptions::cbParms,
    &TAviCompressOptions::dwInterleaveEvery};
// Eleven fields of 4 bytes make 44. This catches a field left out or added, but not two that
// changed places, which would alter the byte layout unnoticed.
static_assert(std::size(OptionFields) * 4 == TAviCompressOptions::ByteSize);

// The save dialog of a recorder given no name, over the window the user works in.
QString askAviFileName()
{
    QFileDialog dialog(DialogParent(nullptr));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "clip" becomes "clip.avi".
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    dialog.setNameFilter(QStringLiteral("AVI Files (*.avi)"));
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString name = dialog.selectedFiles().front();
    return QFileInfo(name).isDir() ? QString() : name;
}

} // namespace

QByteArray TAviCompressOptions::ToBytes() const
{
    QByteArray bytes;
    // The same table drives FromBytes, so the two directions cannot disagree on the order. The
    // pointer fields are written as 0 even if a caller has set them.
    for (const auto field : OptionFields)
        putAviU32(bytes, field == &TAviCompressOptions::lpFormat || field == &TAviCompressOptions::lpParms
                             ? 0
                             : this->*field);
    return bytes;
}

TAviCompressOptions TAviCompressOptions::FromBytes(const QByteArray &bytes)
{
    TAviCompressOptions options;
    if (bytes.size() != ByteSize)
        return options;
    // Read as unsigned bytes: a plain char may be signed, and 0xFF would then spread ones over the
    // higher bytes of the field.
    const auto *u = reinterpret_cast<const uchar *>(bytes.constData());
    for (const auto field : OptionFields) {
        options.*field = uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
        u += 4;
    }
    options.lpFormat = 0;
    options.lpParms = 0;
    return options;
}

// The constructor and destructor are defined here because the header only declares TLongSave, and
// destroying the unique_ptr needs the complete type.
TAVIRecorder::TAVIRecorder() = default;

TAVIRecorder::~TAVIRecorder()
{
    if (Recording())
        endAbandoned();
}

// The size is frozen while recording because the frame buffer, the row loop and the headers
// rewritten at the end must all agree on it.
void TAVIRecorder::SetWidth(int value)
{
    if (Recording() || value == width_ || value <= 0)
        return;
    width_ = roundedBySize(value, sizeRestriction_);
}

void TAVIRecorder::SetHeight(int value)
{
    if (Recording() || value == height_ || value <= 0)
        return;
    height_ = roundedBySize(value, sizeRestriction_);
}

void TAVIRecorder::SetSizeRestriction(TAVISizeRestriction value)
{
    // Stored even while recording, so it governs the sizes set after the recording ends.
    sizeRestriction_ = value;
    if (Recording())
        return; // the frame size of an open file stays
    // Rounding loses the former size: going to 8x8 and back to no restriction leaves 325 at 320.
    width_ = roundedBySize(width_, value);
    height_ = roundedBySize(height_, value);
}

// Fills options_ and derives from it the two values the writing code uses, uncompressed_ and
// jpegQuality_. options_ keeps the codec that was asked for, so it can say "divx" while the stream
// header and the frames say "MJPG".
void TAVIRecorder::chooseCodec()
{
    if (UseOwnCompressOptions) {
        options_ = OwnCompressOptions;
    } else {
        // Starts from zeros so that nothing from the previous recording's options remains.
        options_ = TAviCompressOptions();
        switch (Compressor) {
        case TAVICompressor::acNone:
            options_.fccHandler = MakeFourCC("DIB ");
            break;
        case TAVICompressor::acShowDialog: // there is no compressor to choose here but Motion-JPEG
            options_.fccHandler = MakeFourCC("MJPG");
            options_.dwQuality = uint32_t(AviCompressionQuality) * 100;
            break;
        case TAVICompressor::acDivX:
            options_.fccHandler = MakeFourCC("divx");
            break;
        case TAVICompressor::acDefault:
            options_.fccHandler = MakeFourCC("MSVC");
            options_.dwQuality = uint32_t(AviCompressionQuality) * 100;
            options_.dwFlags = 0;
            break;
        }
    }
    options_.fccType = MakeFourCC("vids");
    // Uncompressed frames for "DIB "; every other codec is written as Motion-JPEG, the one
    // compressed kind that every player reads, at the quality the options give.
    uncompressed_ = options_.fccHandler == MakeFourCC("DIB ");
    // The options hold the quality in hundredths: 7500 gives 75. The clamp keeps odd input in
    // range: 0 gives 1, and 25500 gives 100.
    jpegQuality_ = int(std::clamp<uint32_t>(options_.dwQuality / 100, 1, 100));
}

bool TAVIRecorder::CreateAviFile(int dpi)
{
    // Set before any check, so OpenedFilename() changes even when the call then returns false.
    openedFilename_ = Filename;
    if (openedFilename_.isEmpty())
        openedFilename_ = askAviFileName();
    if (openedFilename_.isEmpty()) {
        ShowMessageReset(QStringLiteral("Nom de fichier vide!!!"));
        return false;
    }
    // The old file stays until the new one takes its place, when the recording is closed.
    if (QFileInfo::exists(openedFilename_) && OverWritePrompt
        && ShowQuestionMessage(QStringLiteral("Overwrite file %1?").arg(openedFilename_),
                               QStringLiteral("Confirmation"), mbYes | mbNo, mbYes, mbNo)
               != mrYes)
        return false;
    // Multiplied in 64 bits, since 65536 x 65536 overflows an int. The throw comes before any
    // recording state or file is touched.
    if (qint64(width_) * height_ > MaxPicturePixels)
        throw TAviError(QStringLiteral("Cannot create AVI stream."));

    // The black buffer is what shows around a first picture smaller than the frame.
    aviBitmap_ = QImage(width_, height_, QImage::Format_RGB32);
    aviBitmap_.fill(Qt::black);
    frameIndex_ = 0;
    writeFailed_ = false;
    largestFrame_ = 0;
    index_.clear();
    // This block must be complete before headers() runs below: it reads framesEnd_, bitmapSize_,
    // the frame count and the codec.
    framesEnd_ = FirstFramePosition;
    bitmapSize_ = AviDibStride(width_) * height_;
    chooseCodec();
    // Needs chooseCodec first, which decides uncompressed_. The buffer is allocated once at full
    // size and reused by every frame; zeroing it also settles the padding bytes, which the row
    // loop never writes.
    frameBytes_ = uncompressed_ ? QByteArray(qsizetype(bitmapSize_), '\0') : QByteArray();
    recorderState_ = 1;
    file_ = std::make_unique<TLongSave>(openedFilename_);
    // Appending the provisional headers reserves the first 224 bytes, so the frames start at
    // FirstFramePosition. On failure endAbandoned puts the recorder back to idle before the throw.
    if (!file_->Open() || !file_->Append(headers())) {
        endAbandoned();
        throw TAviError(QStringLiteral("Cannot create AVI file. Disk full or file in use?"));
    }
    aviDpi_ = dpi;
    return true;
}

// Builds the whole block up to and including the "movi" tag, always 224 bytes. It is called once
// with no frames and again from finishFile, where it overwrites the first version, so its length
// must not depend on the state.
QByteArray TAVIRecorder::headers() const
{
    const uint32_t frames = uint32_t(frameIndex_);
    // A frame rate of 0 counts as 1, which keeps the division below defined.
    const uint32_t rate = std::max<uint32_t>(FPS, 1);
    // The larger of a raw frame and the biggest chunk written, as a JPEG frame can exceed the raw
    // size.
    const uint32_t buffer = sizeField(std::max<qint64>(bitmapSize_, largestFrame_));
    // At creation the file is still shorter than the headers being built, so their own length
    // stands in as the minimum.
    const qint64 fileSize = file_ ? std::max(file_->Size(), FirstFramePosition) : FirstFramePosition;
    QByteArray b;
    b.reserve(int(FirstFramePosition));
    putAviTag(b, "RIFF");
    // Once finished, the index stands after the frames and the size counts it.
    putAviU32(b, sizeField(fileSize - 8));
    putAviTag(b, "AVI ");
    putAviTag(b, "LIST");
    putAviU32(b, HeaderListBytes);
    putAviTag(b, "hdrl");

    putAviTag(b, "avih");
    putAviU32(b, MainHeaderBytes);
    // Microseconds per frame: 40000 at 25 frames a second.
    putAviU32(b, 1000000 / rate);
    putAviU32(b, sizeField(qint64(buffer) * rate));
    putAviU32(b, 0); // padding granularity
    putAviU32(b, HasIndexFlag);
    putAviU32(b, frames);
    putAviU32(b, 0); // initial frames
    putAviU32(b, 1); // streams
    putAviU32(b, buffer);
    putAviU32(b, uint32_t(width_));
    putAviU32(b, uint32_t(height_));
    for (int i = 0; i < 4; ++i)
        putAviU32(b, 0);

    putAviTag(b, "LIST");
    putAviU32(b, 4 + 8 + StreamHeaderBytes + 8 + BitmapHeaderBytes);
    putAviTag(b, "strl");
    putAviTag(b, "strh");
    putAviU32(b, StreamHeaderBytes);
    putAviTag(b, "vids");
    putAviU32(b, uncompressed_ ? MakeFourCC("DIB ") : MakeFourCC("MJPG"));
    putAviU32(b, 0); // flags
    putAviU16(b, 0); // priority
    putAviU16(b, 0); // language
    putAviU32(b, 0); // initial frames
    // Frames per second are rate divided by scale, so with a scale of 1 the rate is FPS itself.
    putAviU32(b, 1); // scale
    putAviU32(b, rate);
    putAviU32(b, 0); // start
    putAviU32(b, frames);
    putAviU32(b, buffer);
    putAviU32(b, uncompressed_ ? 10000 : uint32_t(jpegQuality_) * 100);
    putAviU32(b, 0); // sample size: frames of their own sizes
    putAviU16(b, 0);
    putAviU16(b, 0);
    // The stream rectangle has 16-bit fields, so large sizes are capped here; the full size stands
    // in the 32-bit fields of "avih" and "strf".
    putAviU16(b, uint16_t(std::min(width_, 65535)));
    putAviU16(b, uint16_t(std::min(height_, 65535)));

    putAviTag(b, "strf");
    putAviU32(b, BitmapHeaderBytes);
    putAviU32(b, BitmapHeaderBytes);
    putAviU32(b, uint32_t(width_));
    // A positive height means rows stored from the bottom up, which is the order AddBitmapFrame
    // writes them in.
    putAviU32(b, uint32_t(height_));
    putAviU16(b, 1);  // planes
    putAviU16(b, 24); // bits per pixel
    putAviU32(b, uncompressed_ ? 0 : MakeFourCC("MJPG"));
    putAviU32(b, sizeField(bitmapSize_));
    for (int i = 0; i < 4; ++i)
        putAviU32(b, 0);

    putAviTag(b, "LIST");
    // Measured to the end of the frames, not of the file, because the index lies outside this
    // list. With no frames it is 224 - 212 - 8 = 4, just the "movi" tag.
    putAviU32(b, sizeField(framesEnd_ - FramesListPosition - 8));
    putAviTag(b, "movi");
    return b;
}

// A null picture writes the buffer as it stands, which repeats the last frame, or gives black
// before the first. The handler runs even then.
bool TAVIRecorder::AddBitmapFrame(const QImage &picture)
{
    if (!Recording())
        throw TAviError(QStringLiteral("Cannot add frame to AVI. AVI file not created."));
    if (!picture.isNull()) {
        const QImage source =
            picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
        if (source.size() == aviBitmap_.size()) {
            // Shares the pixels with the caller's image; Qt copies them once someone paints on the
            // buffer, so the handler does not alter the caller's picture.
            aviBitmap_ = source;
        } else {
            // This painter is gone before the handler is called, so the handler can open its own
            // on the same buffer.
            QPainter painter(&aviBitmap_);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, source);
        }
    }
    if (OnPostProcessEvent)
        OnPostProcessEvent(*this, aviBitmap_);
    if (aviBitmap_.size() != QSize(width_, height_) || aviBitmap_.format() != QImage::Format_RGB32) {
        // The handler put another picture in place of the buffer: only its top-left part counts.
        QImage frame(width_, height_, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, aviBitmap_);
        // Ended before the assignment, since Qt copies an image in full while a painter is still
        // active on it.
        painter.end();
        aviBitmap_ = frame;
    }
    bool encoded = true;
    QByteArray jpeg;
    if (uncompressed_) {
        // Rows of blue, green and red from the bottom up, each padded to whole 32-bit words.
        const qint64 stride = AviDibStride(width_);
        char *bits = frameBytes_.data();
        for (int y = 0; y < height_; ++y) {
            const auto *src = reinterpret_cast<const QRgb *>(aviBitmap_.constScanLine(y));
            auto *dst = reinterpret_cast<uchar *>(bits + stride * (height_ - 1 - y));
            for (int x = 0; x < width_; ++x, dst += 3) {
                dst[0] = uchar(qBlue(src[x]));
                dst[1] = uchar(qGreen(src[x]));
                dst[2] = uchar(qRed(src[x]));
            }
        }
    } else {
        encoded = EncodeJpeg(aviBitmap_, jpegQuality_, false, jpeg);
    }
    if (encoded && writeFrame(uncompressed_ ? frameBytes_ : jpeg)) {
        // Counted only after the whole chunk and its index entry exist, so the frame count in the
        // headers matches the index.
        ++frameIndex_;
        return true;
    }
    // The sequence ends here, with the frames already written, rather than fail again at
    // every redraw that follows.
    writeFailed_ = true;
    // Idle from here on: after a false result the caller must not call CloseAviFile, which would
    // throw.
    recorderState_ = 0;
    aviBitmap_ = QImage();
    frameBytes_.clear();
    finishFile();
    return false;
}

// Appends one chunk and its index entry, or leaves the file at its former length and returns
// false. The state members change only after every append has succeeded.
bool TAVIRecorder::writeFrame(const QByteArray &data)
{
    const qint64 before = file_->Size();
    // Chunks start on even positions, so odd data takes one more byte: 1001 bytes occupy 8 + 1001
    // + 1 = 1010. In the check below, 8 is the head of the index and 16 the new entry.
    const qint64 chunk = 8 + qint64(data.size()) + (data.size() & 1);
    // What the file would hold once closed: this frame, then the index with its entry.
    if (before + chunk + 8 + index_.size() + 16 > std::min(FileSizeLimit, MaxAviFileBytes))
        return false;
    const uint32_t id = AviStreamChunkId(0, !uncompressed_);
    QByteArray head;
    putAviU32(head, id);
    // The size leaves out the padding byte, as does the one in the index.
    putAviU32(head, uint32_t(data.size()));
    const bool written = file_->Append(head) && file_->Append(data)
                         && (data.size() % 2 == 0 || file_->Append("\0", 1));
    if (!written) {
        file_->Truncate(before); // the part of the frame that reached the disk goes
        return false;
    }
    putAviU32(index_, id);
    putAviU32(index_, KeyFrameFlag);
    // Offsets count from the "movi" tag to the chunk's head: the first frame gives 224 - 220 = 4.
    putAviU32(index_, uint32_t(before - MoviTypePosition));
    putAviU32(index_, uint32_t(data.size()));
    largestFrame_ = std::max(largestFrame_, uint32_t(data.size()));
    framesEnd_ = file_->Size();
    return true;
}

// Closes the file with the frames written so far; used by CloseAviFile and after a failed frame.
// On failure the save is cancelled and writeFailed_ set, and in either case file_ is released.
bool TAVIRecorder::finishFile()
{
    if (!file_)
        return false;
    QByteArray index("idx1", 4);
    putAviU32(index, uint32_t(index_.size()));
    index += index_;
    // The order matters: headers() reads the file size, so the index must be appended first, and
    // the commit comes last so that only a complete file replaces the target.
    const bool ok = file_->Append(index) && file_->WriteAt(0, headers()) && file_->Commit();
    if (!ok) {
        file_->Cancel();
        writeFailed_ = true;
    }
    file_.reset();
    index_.clear();
    return ok;
}

bool TAVIRecorder::CloseAviFile(bool userAbort)
{
    if (!Recording()) {
        recorderState_ = 0;
        throw TAviError(QStringLiteral("Cannot close AVI file. AVI file not created."));
    }
    // Idle before the file is finished, so a failure there cannot leave the recorder marked as
    // recording.
    recorderState_ = 0;
    aviBitmap_ = QImage();
    frameBytes_.clear();
    if (userAbort) {
        endAbandoned();
        return true;
    }
    return finishFile();
}

// Drops the unfinished file and the buffers; it also works with no file open. The frame count,
// file name and WriteFailed() keep their values for the caller to read.
void TAVIRecorder::endAbandoned()
{
    recorderState_ = 0;
    if (file_)
        file_->Cancel();
    file_.reset();
    index_.clear();
    aviBitmap_ = QImage();
    frameBytes_.clear();
}

} // namespace jorvane
