#include "common/files/picturecodecs.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>

namespace jorvane {

namespace {

bool sizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= MaxPicturePixels;
}

// ---------------------------------------------------------------------------------------
// JPEG. libjpeg reports errors through a callback that must not return; its default ends the
// program. Ours jumps back to the function that started the work. Between setjmp and the
// jump only libjpeg's C frames lie, and the C++ objects of a job live in the caller's frame,
// so nothing that needs a destructor is skipped.

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings about damaged data would go to stderr; the picture is still returned.
void jpegSilentMessage(j_common_ptr) {}

// Pixels libjpeg would make up: the rest of a file cut short, as a plain grey; the rest of a
// segment whose coded data breaks off or cannot be decoded (bytes lost or changed). Such a file
// is refused as any other damaged one, not shown with those pixels. Other warnings (stray bytes
// between segments, which some cameras write, an unreadable colour profile, which is not used)
// leave every pixel as coded.
bool jpegMadeUpPixels(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE
           || code == JWRN_MUST_RESYNC;
}

void jpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && jpegMadeUpPixels(cinfo->err->msg_code))
        jpegErrorExit(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

// A damaged progressive file can hold thousands of tiny scans that each cost a full pass
// over the picture; past this many the file is refused.
constexpr int MaxJpegScans = 500;

void jpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > MaxJpegScans)
            jpegErrorExit(cinfo);
    }
}

void installJpegErrors(JpegErrorManager &err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.output_message = jpegSilentMessage;
    err.pub.emit_message = jpegMessage;
}

// The byte order of a Format_RGB32 pixel in memory, as libjpeg names it.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct JpegDecodeJob {
    const QByteArray *data = nullptr;
    QSize expected;
    JpegErrorManager err{};
    jpeg_decompress_struct cinfo{};
    jpeg_progress_mgr progress{};
    QImage image;
    std::vector<unsigned char> cmykRow;
};

bool runJpegDecode(JpegDecodeJob *job)
{
    jpeg_decompress_struct *cinfo = &job->cinfo;
    installJpegErrors(job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    job->progress.progress_monitor = jpegProgress;
    cinfo->progress = &job->progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(job->data->constData()),
                 static_cast<unsigned long>(job->data->size()));
    jpeg_read_header(cinfo, TRUE);
    if (!sizeAllowed(cinfo->image_width, cinfo->image_height)
        || (job->expected.isValid()
            && QSize(int(cinfo->image_width), int(cinfo->image_height)) != job->expected)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : Rgb32Space;
    jpeg_start_decompress(cinfo);
    job->image = QImage(int(cinfo->output_width), int(cinfo->output_height), QImage::Format_RGB32);
    if (job->image.isNull()) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    if (cmyk)
        job->cmykRow.resize(size_t(cinfo->output_width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        auto *line = reinterpret_cast<QRgb *>(job->image.scanLine(y));
        JSAMPROW row = cmyk ? job->cmykRow.data() : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            // Files written by Adobe store the inks inverted.
            const bool inverted = cinfo->saw_Adobe_marker;
            for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
                const unsigned char *p = row + 4 * x;
                auto ink = [&](int i) { return inverted ? int(p[i]) : 255 - int(p[i]); };
                const int k = ink(3);
                line[x] = qRgb(ink(0) * k / 255, ink(1) * k / 255, ink(2) * k / 255);
            }
        }
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

struct JpegEncodeJob {
    QImage image; // Format_RGB32
    int quality = 100;
    bool progressive = false;
    bool grayScale = false;
    JpegErrorManager err{};
    jpeg_compress_struct cinfo{};
    unsigned char *buffer = nullptr; // allocated by libjpeg
    unsigned long size = 0;
};

bool runJpegEncode(JpegEncodeJob *job)
{
    jpeg_compress_struct *cinfo = &job->cinfo;
    installJpegErrors(job->err);
    cinfo->err = &job->err.pub;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->buffer, &job->size);
    cinfo->image_width = JDIMENSION(job->image.width());
    cinfo->image_height = JDIMENSION(job->image.height());
    cinfo->input_components = 4;
    cinfo->in_color_space = Rgb32Space;
    jpeg_set_defaults(cinfo); // YCbCr, that is colour and not greyscale
    if (job->grayScale)
        jpeg_set_colorspace(cinfo, JCS_GRAYSCALE); // libjpeg turns the pixels into grey levels
    jpeg_set_quality(cinfo, job->quality, TRUE);
    if (job->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->image.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

// ---------------------------------------------------------------------------------------
// GIF.

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

struct GifSource {
    const QByteArray *data;
    qsizetype pos = 0;
};

int gifRead(GifFileType *gif, GifByteType *to, int count)
{
    auto *src = static_cast<GifSource *>(gif->UserData);
    const qsizetype n = std::clamp<qsizetype>(src->data->size() - src->pos, 0, count);
    if (n > 0)
        std::memcpy(to, src->data->constData() + src->pos, size_t(n));
    src->pos += n;
    return int(n);
}

int gifWrite(GifFileType *gif, const GifByteType *from, int count)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(from), count);
    return count;
}

// The 20 colours the classic system palette reserves: ten at its start, ten at its end.
constexpr int StaticColours = 20;
constexpr unsigned char StaticPalette[StaticColours][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
constexpr int PictureColours = 256 - StaticColours;
constexpr int FirstPictureEntry = StaticColours / 2;

// The palette entry of static colour i.
int staticEntry(int i)
{
    return i < FirstPictureEntry ? i : i + PictureColours;
}

// Picture colours as palette entries, exact when there are few enough, else through giflib's
// quantiser. Fills the 236 picture entries of palette and one entry per pixel.
// With a transparent colour, that colour takes the first picture entry of its own: exactly
// its pixels use it, whatever the quantiser does with the others.
bool choosePictureColours(const QImage &image, GifColorType *palette, std::vector<GifByteType> &pixels,
                          const QRgb *transparent)
{
    const int w = image.width(), h = image.height();
    pixels.resize(size_t(w) * size_t(h));
    QHash<QRgb, int> entries;
    for (int i = 0; i < StaticColours; ++i)
        entries.insert(qRgb(StaticPalette[i][0], StaticPalette[i][1], StaticPalette[i][2]), staticEntry(i));
    int next = FirstPictureEntry;
    const QRgb clear = transparent ? (*transparent | 0xFF000000u) : 0;
    if (transparent) {
        palette[next] = GifColorType{GifByteType(qRed(clear)), GifByteType(qGreen(clear)), GifByteType(qBlue(clear))};
        entries.insert(clear, next++);
    }
    bool exact = true;
    for (int y = 0; y < h && exact; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto it = entries.constFind(c);
            if (it == entries.constEnd()) {
                if (next == FirstPictureEntry + PictureColours) {
                    exact = false;
                    break;
                }
                palette[next] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
                it = entries.insert(c, next++);
            }
            pixels[size_t(y) * size_t(w) + size_t(x)] = GifByteType(*it);
        }
    }
    if (exact)
        return true;

    std::vector<GifByteType> r(pixels.size()), g(pixels.size()), b(pixels.size());
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            r[i] = GifByteType(qRed(line[x]));
            g[i] = GifByteType(qGreen(line[x]));
            b[i] = GifByteType(qBlue(line[x]));
        }
    }
    const int reserved = transparent ? 1 : 0;
    int count = PictureColours - reserved;
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &count, r.data(), g.data(), b.data(), pixels.data(),
                          palette + FirstPictureEntry + reserved) == GIF_ERROR)
        return false;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            GifByteType &p = pixels[size_t(y) * size_t(w) + size_t(x)];
            p = transparent && (line[x] | 0xFF000000u) == clear
                    ? GifByteType(FirstPictureEntry)
                    : GifByteType(p + FirstPictureEntry + reserved);
        }
    }
    return true;
}

// Reads the first image of the file; the graphic control extension before it may name a
// transparent colour.
bool decodeFirstGifFrame(GifFileType *gif, QImage &picture)
{
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1))
                transparent = ext[4];
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return false; // the file ends without a picture
        break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    const GifImageDesc &desc = gif->Image;
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0)
        return false;
    const qint64 width = std::max<qint64>(gif->SWidth, qint64(desc.Left) + desc.Width);
    const qint64 height = std::max<qint64>(gif->SHeight, qint64(desc.Top) + desc.Height);
    if (!sizeAllowed(width, height))
        return false;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::white);

    std::vector<GifByteType> line(size_t(desc.Width));
    // Interlaced pictures send every 8th row from 0, every 8th from 4, every 4th from 2,
    // then every 2nd from 1.
    static const int passStart[4] = {0, 4, 2, 1};
    static const int passStep[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? passStart[pass] : 0;
        const int step = desc.Interlace ? passStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                return false;
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(desc.Top + row)) + desc.Left;
            for (int x = 0; x < desc.Width; ++x) {
                const int index = line[size_t(x)];
                if (index == transparent)
                    continue;
                if (index < map->ColorCount) {
                    const GifColorType &c = map->Colors[index];
                    out[x] = qRgb(c.Red, c.Green, c.Blue);
                } else {
                    out[x] = qRgb(0, 0, 0);
                }
            }
        }
    }
    picture = image;
    return true;
}

bool decodeWithQt(const QByteArray &data, const char *format, QImage &picture)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && !sizeAllowed(size.width(), size.height()))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull() || !sizeAllowed(image.width(), image.height()))
        return false;
    picture = ToOpaqueBitmap(image);
    return !picture.isNull();
}

} // namespace

QImage ToOpaqueBitmap(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    return bitmap;
}

bool EncodeJpeg(const QImage &picture, int quality, bool progressive, QByteArray &out,
                bool grayScale)
{
    if (picture.isNull())
        return false;
    JpegEncodeJob job;
    job.image = ToOpaqueBitmap(picture);
    job.quality = std::clamp(quality, 1, 100);
    job.progressive = progressive;
    job.grayScale = grayScale;
    if (job.image.isNull())
        return false;
    const bool ok = runJpegEncode(&job);
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(job.buffer), qsizetype(job.size));
    std::free(job.buffer);
    return ok;
}

bool DecodeJpeg(const QByteArray &data, QImage &picture, QSize expected)
{
    if (data.isEmpty())
        return false;
    JpegDecodeJob job;
    job.data = &data;
    job.expected = expected;
    if (!runJpegDecode(&job))
        return false;
    picture = job.image;
    return true;
}

bool EncodeGif(const QImage &picture, QByteArray &out, const QRgb *transparent)
{
    if (picture.isNull() || picture.width() > 65535 || picture.height() > 65535)
        return false;
    const QImage image = ToOpaqueBitmap(picture);
    if (image.isNull())
        return false;
    GifColorType colours[256] = {};
    for (int i = 0; i < StaticColours; ++i)
        colours[staticEntry(i)] = GifColorType{StaticPalette[i][0], StaticPalette[i][1], StaticPalette[i][2]};
    std::vector<GifByteType> pixels;
    if (!choosePictureColours(image, colours, pixels, transparent))
        return false;

    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(GifMakeMapObject(256, colours),
                                                                     GifFreeMapObject);
    if (!map)
        return false;
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, gifWrite, &error);
    if (!gif)
        return false;
    const int w = image.width(), h = image.height();
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) != GIF_ERROR;
    if (ok && transparent) {
        // Graphic control extension: the transparent flag and the entry of that colour.
        const GifByteType control[4] = {0x01, 0, 0, GifByteType(FirstPictureEntry)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, pixels.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    // Closing writes the trailer and frees the handle, whatever happened before.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    if (ok)
        out = bytes;
    return ok;
}

bool DecodeGif(const QByteArray &data, QImage &picture)
{
    GifSource source{&data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, gifRead, &error));
    if (!gif)
        return false;
    return decodeFirstGifFrame(gif.get(), picture);
}

bool EncodeBmp(const QImage &picture, QByteArray &out)
{
    const QImage image = ToOpaqueBitmap(picture);
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return false;
    out = bytes;
    return true;
}

namespace {

quint32 littleEndian(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint32(quint8(data[at + i])) << (8 * i);
    return v;
}

// Whether the pixels the headers of a BMP file image announce fit in the bytes that follow
// them. Qt's reader makes the whole picture before it reads a pixel, so a few damaged bytes
// (a pasted block of 6 kB) could otherwise ask for 64 M pixels. An uncompressed picture
// stores every row padded to 4 bytes, and the reader takes rows whole (a row it cannot read
// whole is left as whatever the memory held); a run-length picture spends at least 2 bytes on
// every 255 pixels.
bool bmpPixelsFit(const QByteArray &data)
{
    constexpr qsizetype FileHeader = 14;
    if (data.size() < FileHeader + 12)
        return false;
    const qint64 infoSize = littleEndian(data, FileHeader, 4);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, never compressed
        width = littleEndian(data, FileHeader + 4, 2);
        height = littleEndian(data, FileHeader + 6, 2);
        bits = littleEndian(data, FileHeader + 10, 2);
    } else if (infoSize >= 40 && infoSize <= data.size() - FileHeader) {
        width = qint32(littleEndian(data, FileHeader + 4, 4));
        height = qint32(littleEndian(data, FileHeader + 8, 4));
        bits = littleEndian(data, FileHeader + 14, 2);
        compression = littleEndian(data, FileHeader + 16, 4);
    } else {
        return false;
    }
    height = height < 0 ? -height : height; // rows stored from the top
    if (width <= 0 || height <= 0 || !sizeAllowed(width, height))
        return false;
    // The pixels start where the file header says, after the palette or the masks; a start
    // inside the headers is taken as their end.
    const qint64 start = std::max<qint64>(littleEndian(data, 10, 4), FileHeader + infoSize);
    const qint64 left = data.size() - start;
    switch (compression) {
    case 0: // plain rows
    case 3: // plain rows with bit masks
    case 6: {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        const qint64 stride = (width * bits + 31) / 32 * 4;
        return height * stride <= left;
    }
    case 1: // run lengths of 8-bit indices
    case 2: // run lengths of 4-bit indices
        return width * height <= left / 2 * 255;
    default: // JPEG or PNG inside a BMP, which the reader does not take
        return false;
    }
}

} // namespace

bool DecodeBmp(const QByteArray &data, QImage &picture)
{
    if (!bmpPixelsFit(data))
        return false;
    return decodeWithQt(data, "BMP", picture);
}

bool DecodeIco(const QByteArray &data, QImage &picture)
{
    return decodeWithQt(data, "ICO", picture);
}

} // namespace jorvane
