/*
 * Tests the JPEG, GIF, BMP and ICO codecs, the loading and saving of picture files by extension,
 * and the mirrored, stretched and rotated copies of bitmaps. Computed images go through an encoder
 * and back through its decoder, and are compared exactly or within a channel tolerance where the
 * format loses detail. Other inputs are written byte by byte or made directly with libjpeg and
 * giflib, so that a decoder is not judged by its own encoder alone. The codecs work on byte
 * arrays; the file functions add the choice by extension, the error text and an emptied bitmap
 * after a failed load.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>

#include "../../support/picturedifference.h"
#include "common/files/picturecodecs.h"
#include "common/files/pictures.h"

using namespace jorvane;

namespace {

// Every pixel a different colour, so that a misplaced pixel shows.
QImage pattern(int w, int h)
{
    // 37 and 53 are odd, so red takes 256 values before repeating along x and green does the same
    // along y: up to 256 x 256 no two pixels are alike. Pixel (1, 2) is (42, 115, 25).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + 5) % 256, (y * 53 + 9) % 256, (x * y * 7 + 11) % 256));
    return image;
}

// Smooth colours, which JPEG keeps well.
QImage gradient(int w, int h)
{
    // Both sides must be at least 2, as the formulas divide by w - 1 and h - 1. The channels run
    // from 0 in the top left corner to 255 in the bottom right one.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    return image;
}

::testing::AssertionResult samePixels(const QImage &a, const QImage &b)
{
    // Checked first so that the loops stay inside both images. The returned result carries the
    // first differing pixel into the failure message.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties an existing file, which the tests that cut a file again and again
// rely on. The file is closed when f goes out of scope, so it can be read as soon as the function
// returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// JPEG start-of-frame markers: baseline FFC0, progressive FFC2.
bool hasMarker(const QByteArray &jpeg, unsigned char second)
{
    // The search runs over the whole file. In coded data JPEG puts a 00 after a data byte FF, so
    // the pair cannot turn up there by chance.
    return jpeg.contains(QByteArray("\xFF", 1) + char(second));
}

} // namespace

// ---- JPEG -----------------------------------------------------------------------------

TEST(Jpeg, RoundTripKeepsPixelsWithinTolerance)
{
    const QImage source = gradient(64, 48);
    for (bool progressive : {false, true}) {
        QByteArray jpeg;
        ASSERT_TRUE(EncodeJpeg(source, 100, progressive, jpeg));
        // The pixels alone would not tell which kind of JPEG was made; the frame marker shows that
        // the flag reached the encoder.
        EXPECT_EQ(hasMarker(jpeg, 0xC2), progressive);
        EXPECT_EQ(hasMarker(jpeg, 0xC0), !progressive);
        QImage back;
        ASSERT_TRUE(DecodeJpeg(jpeg, back));
        ASSERT_EQ(back.size(), source.size());
        EXPECT_LE(LargestChannelDifference(source, back), 6) << "progressive " << progressive;
    }
}

TEST(Jpeg, LowerQualityGivesSmallerFileAndLargerError)
{
    // The abrupt colour changes are hard to compress, which leaves a wide gap between the two
    // qualities in size and in error.
    const QImage source = pattern(64, 64);
    QByteArray high, low;
    ASSERT_TRUE(EncodeJpeg(source, 100, false, high));
    ASSERT_TRUE(EncodeJpeg(source, 20, false, low));
    EXPECT_LT(low.size() * 2, high.size());
    QImage h, l;
    ASSERT_TRUE(DecodeJpeg(high, h));
    ASSERT_TRUE(DecodeJpeg(low, l));
    EXPECT_LT(LargestChannelDifference(source, h), LargestChannelDifference(source, l));
}

TEST(Jpeg, ColourIsKept)
{
    // Three unequal channels: with red and blue swapped the difference would be 190, and with
    // green and blue swapped 10, both above the 3 allowed.
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 30));
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(red, 100, false, jpeg));
    QImage back;
    ASSERT_TRUE(DecodeJpeg(jpeg, back));
    EXPECT_LE(LargestChannelDifference(red, back), 3);
}

TEST(Jpeg, GreyScaleKeepsOnlyTheLuminance)
{
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 30));
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(red, 100, false, jpeg, true));
    QImage back;
    ASSERT_TRUE(DecodeJpeg(jpeg, back));
    // The BT.601 luma of (220, 20, 30): 0.299 * 220 + 0.587 * 20 + 0.114 * 30 = 80.9.
    const QRgb p = back.pixel(8, 8);
    // Equal channels are what makes the pixel grey; the last check then fixes which grey.
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
    EXPECT_NEAR(qRed(p), 81, 2);
}

TEST(Jpeg, InkPicturesAreTurnedIntoColours)
{
    // A CMYK JPEG as Adobe programs write it (the Adobe marker, inks stored inverted: 255 is
    // no ink). Red is full magenta and yellow; blue is full cyan and magenta.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself, and the caller has to free it. The
    // pointer and the size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so the input fields come before this call. They also
    // reset the quality, so jpeg_set_quality comes after it.
    jpeg_set_defaults(&cinfo);
    // Stores the four inks as they are and has libjpeg write the Adobe marker. Nothing inverts the
    // values on the way, so the rows must hold them inverted already.
    jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // In the order C, M, Y, K: the left half has no cyan, full magenta, full yellow and no
            // black. The colours change at x = 8, the edge of an 8 x 8 block, so neither half
            // bleeds into the other.
            const unsigned char red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
            std::copy_n(x < 8 ? red : blue, 4, row.begin() + 4 * x);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The array takes a copy, which allows the buffer to be freed right after.
    const QByteArray jpeg(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);

    QImage picture;
    ASSERT_TRUE(DecodeJpeg(jpeg, picture));
    const QRgb left = picture.pixel(2, 8), right = picture.pixel(13, 8);
    EXPECT_GE(qRed(left), 250);
    EXPECT_LE(std::max(qGreen(left), qBlue(left)), 5);
    EXPECT_GE(qBlue(right), 250);
    EXPECT_LE(std::max(qRed(right), qGreen(right)), 5);
}

TEST(Jpeg, DamagedDataIsRefusedWithoutEndingTheProgram)
{
    QByteArray good;
    ASSERT_TRUE(EncodeJpeg(gradient(32, 32), 90, true, good));
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a jpeg at all"),
        good.left(20),                                 // the header is cut
        QByteArray("\xFF\xD8\xFF\xC0\x00\x11", 6) + QByteArray(40, '\x7F'), // nonsense frame
    };
    // The 2 x 2 picture tells an untouched image from an emptied one. libjpeg's standard error
    // handler ends the process, so a decoder that kept it would stop the whole test run here.
    for (const QByteArray &data : cases) {
        QImage picture = pattern(2, 2);
        EXPECT_FALSE(DecodeJpeg(data, picture));
        EXPECT_EQ(picture.size(), QSize(2, 2)); // untouched
    }
}

TEST(Jpeg, CodedDataCutOrBrokenOffIsRefused)
{
    // The program's own JPEG: its coded data starts after the scan's header.
    QByteArray good;
    ASSERT_TRUE(EncodeJpeg(pattern(64, 48), 90, false, good));
    // FF DA opens the scan header. The two bytes after it give its length, high byte first and
    // counting themselves, so the coded data starts at scan + 2 + length. With three components
    // the length is 12 and the data starts at scan + 14.
    const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const qsizetype data = scan + 2 + (quint8(good[scan + 2]) << 8 | quint8(good[scan + 3]));
    // The 2 is the end marker. Enough coded data must be left for a cut at its middle to fall well
    // inside it.
    ASSERT_GT(good.size() - 2 - data, 1000);
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"cut before its coded data", good.left(data)},
        {"cut halfway", good.left((data + good.size()) / 2)},
        {"cut before its end marker", good.left(good.size() - 2)},
        // The end marker halfway through the coded data: the rest of the rows breaks off.
        {"coded data broken off", QByteArray(good).replace((data + good.size()) / 2, 2, QByteArray("\xFF\xD9", 2))},
    };
    // libjpeg itself only warns about data that ends early and fills in the missing rows. Taking
    // such a result would hand out a partly invented picture as a good one.
    for (const auto &c : cases) {
        QImage picture = pattern(2, 2);
        EXPECT_FALSE(DecodeJpeg(c.bytes, picture)) << c.what;
        EXPECT_EQ(picture.size(), QSize(2, 2)) << c.what;
    }
    // The uncut bytes are read, so the refusals above come from the cuts and not from the picture.
    QImage picture;
    ASSERT_TRUE(DecodeJpeg(good, picture));
    EXPECT_EQ(picture.size(), QSize(64, 48));
}

TEST(Jpeg, TooLargeToEncodeFails)
{
    // libjpeg refuses sides above 65500: the error comes back as false.
    QImage wide(65501, 1, QImage::Format_RGB32);
    wide.fill(Qt::black);
    QByteArray out;
    EXPECT_FALSE(EncodeJpeg(wide, 100, false, out));
    EXPECT_TRUE(out.isEmpty());
}

// ---- GIF ------------------------------------------------------------------------------

namespace {

// The callback giflib writes through. UserData is the array given to EGifOpen, and a return value
// other than count would be taken as a failed write.
int gifAppend(GifFileType *gif, const GifByteType *bytes, int count)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), count);
    return count;
}

// indices holds width * height values from 0 to 3, as the palette has four colours. A transparent
// value of -1 means that no graphic control extension is written.
struct Frame {
    int left, top, width, height;
    std::vector<int> indices; // row by row, in display order
    bool interlace = false;
    int transparent = -1;
};

// A GIF made directly with giflib: a 4-colour global palette and the given frames.
QByteArray buildGif(int width, int height, const std::vector<Frame> &frames)
{
    // giflib wants a power of two as the number of colours, and four is one.
    GifColorType colours[4] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {10, 20, 30}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, gifAppend, &error);
    // The version is written with the screen descriptor, so it must be set before that. The 89a
    // form is the one that has the extension used for transparency.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    for (const Frame &f : frames) {
        if (f.transparent >= 0) {
            // Flags, two bytes of delay, then the index. Bit 0 of the flags says that the index
            // counts. The extension applies to the image after it, so it goes before the image
            // descriptor.
            const GifByteType gce[4] = {1, 0, 0, GifByteType(f.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        }
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<int> order;
        // giflib writes the rows in the order it gets them, so interlacing has to be done here, in
        // four passes. For a height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
        // 9.
        if (f.interlace) {
            for (int start : {0, 4, 2, 1}) {
                const int step = start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2;
                for (int r = start; r < f.height; r += step)
                    order.push_back(r);
            }
        } else {
            for (int r = 0; r < f.height; ++r)
                order.push_back(r);
        }
        for (int r : order) {
            std::vector<GifByteType> line(size_t(f.width));
            for (int x = 0; x < f.width; ++x)
                line[size_t(x)] = GifByteType(f.indices[size_t(r * f.width + x)]);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    // Closing writes the final byte of the file into out and frees gif. The colour map made above
    // stays the caller's and is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// The same colours in the same order as the palette in buildGif. Change both together, or the
// expected pixels no longer match the indices.
const QRgb GifColour[4] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(10, 20, 30)};

} // namespace

TEST(Gif, FirstFrameOfTwoIsRead)
{
    Frame first{0, 0, 5, 3, {}};
    for (int i = 0; i < 15; ++i)
        first.indices.push_back((i * 3 + i / 5) % 4);
    // Solid green, index 2. A reader that went on to this frame would give 15 green pixels.
    Frame second{0, 0, 5, 3, std::vector<int>(15, 2)};
    QImage picture;
    ASSERT_TRUE(DecodeGif(buildGif(5, 3, {first, second}), picture));
    ASSERT_EQ(picture.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.pixel(x, y), GifColour[first.indices[size_t(y * 5 + x)]]) << x << "," << y;
}

TEST(Gif, InterlacedOffsetFrameWithTransparencyLiesOnWhite)
{
    // A 3x10 frame at (1, 2) on a 6x13 screen, interlaced, index 3 transparent.
    Frame frame{1, 2, 3, 10, {}, true, 3};
    for (int i = 0; i < 30; ++i)
        frame.indices.push_back((i / 3 + i) % 4);
    QImage picture;
    ASSERT_TRUE(DecodeGif(buildGif(6, 13, {frame}), picture));
    ASSERT_EQ(picture.size(), QSize(6, 13));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 6; ++x) {
            QRgb expected = qRgb(255, 255, 255);
            // The frame covers columns 1 to 3 and rows 2 to 11. The rest of the screen must come
            // out white, a colour the palette does not hold.
            if (x >= 1 && x < 4 && y >= 2 && y < 12) {
                const int index = frame.indices[size_t((y - 2) * 3 + (x - 1))];
                if (index != 3)
                    expected = GifColour[index];
            }
            EXPECT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(Gif, EncodedFileKeepsFewColoursExactlyAndTheStaticPalette)
{
    // 35 pixels with 35 different colours, few enough to fit between the system colours at the two
    // ends of the palette, so none has to be approximated.
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.setPixel(x, y, qRgb(x * 30 + 1, y * 40 + 3, (x + y) % 3 * 100));
    QByteArray gif;
    ASSERT_TRUE(EncodeGif(source, gif));
    QImage back;
    ASSERT_TRUE(DecodeGif(gif, back));
    EXPECT_TRUE(samePixels(source, back));

    // One frame, a 256-entry global palette with the system colours at both ends.
    struct Reader {
        // giflib asks for its input here and takes fewer than n bytes as the end of the data.
        static int read(GifFileType *g, GifByteType *to, int n)
        {
            auto *src = static_cast<QBuffer *>(g->UserData);
            return int(src->read(reinterpret_cast<char *>(to), n));
        }
    };
    QBuffer buffer(&gif);
    buffer.open(QIODevice::ReadOnly);
    int error = 0;
    GifFileType *file = DGifOpen(&buffer, Reader::read, &error);
    ASSERT_NE(file, nullptr);
    // ImageCount grows as the records are read, so the whole file is read before it is checked.
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    EXPECT_EQ(file->ImageCount, 1);
    ASSERT_NE(file->SColorMap, nullptr);
    EXPECT_EQ(file->SColorMap->ColorCount, 256);
    // The palette is looked up through giflib because DecodeGif gives only pixels. The pointer
    // belongs to file and is no longer valid once that is closed.
    const GifColorType *c = file->SColorMap->Colors;
    EXPECT_EQ(qRgb(c[0].Red, c[0].Green, c[0].Blue), qRgb(0, 0, 0));
    EXPECT_EQ(qRgb(c[8].Red, c[8].Green, c[8].Blue), qRgb(192, 220, 192));
    EXPECT_EQ(qRgb(c[9].Red, c[9].Green, c[9].Blue), qRgb(166, 202, 240));
    EXPECT_EQ(qRgb(c[246].Red, c[246].Green, c[246].Blue), qRgb(255, 251, 240));
    EXPECT_EQ(qRgb(c[255].Red, c[255].Green, c[255].Blue), qRgb(255, 255, 255));
    DGifCloseFile(file, &error);
}

TEST(Gif, ManyColoursAreQuantisedClosely)
{
    const QImage source = gradient(64, 64); // thousands of colours
    QByteArray gif;
    ASSERT_TRUE(EncodeGif(source, gif));
    QImage back;
    ASSERT_TRUE(DecodeGif(gif, back));
    ASSERT_EQ(back.size(), source.size());
    // 4096 pixels share at most 256 entries, so an exact match cannot be asked for. The limit
    // holds for the worst channel of the worst pixel.
    EXPECT_LE(LargestChannelDifference(source, back), 48);
}

TEST(Gif, TransparentColourKeepsAnEntryOfItsOwn)
{
    const QRgb clear = qRgb(162, 161, 161);
    // With few colours each can have its exact entry; with many the palette must be reduced. The
    // transparent colour has to keep its own entry either way.
    for (bool manyColours : {false, true}) {
        QImage source = manyColours ? gradient(40, 40) : QImage(40, 40, QImage::Format_RGB32);
        if (!manyColours)
            source.fill(qRgb(10, 200, 30));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                source.setPixel(x, y, clear);
        // One step of blue away from the transparent colour. If the two were merged into one
        // entry, this pixel would turn transparent and be read back as white.
        source.setPixel(20, 20, qRgb(162, 161, 160)); // close, but not the colour
        QByteArray gif;
        ASSERT_TRUE(EncodeGif(source, gif, &clear));
        QImage back;
        ASSERT_TRUE(DecodeGif(gif, back));
        // The reader lays transparent parts on white.
        EXPECT_EQ(back.pixel(3, 3), qRgb(255, 255, 255)) << manyColours;
        EXPECT_NE(back.pixel(20, 20), qRgb(255, 255, 255)) << manyColours;
        EXPECT_NE(back.pixel(30, 30), qRgb(255, 255, 255)) << manyColours;

        // The graphic control extension names an entry holding exactly that colour.
        const int at = int(gif.indexOf(QByteArray("\x21\xF9\x04", 3)));
        ASSERT_GE(at, 0);
        // 21 F9 04 is followed by the flags, whose bit 0 says that a transparent index is given.
        EXPECT_EQ(quint8(gif[at + 3]) & 1, 1);
        // The index is the last of the four data bytes: flags at + 3, delay at + 4 and at + 5,
        // index at + 6.
        const int index = quint8(gif[at + 6]);
        // 6 bytes of signature and 7 of screen descriptor make 13, then each palette entry takes 3
        // bytes: entry 2 starts at 19.
        const int entry = 13 + 3 * index; // after the header and the screen descriptor
        EXPECT_EQ(qRgb(quint8(gif[entry]), quint8(gif[entry + 1]), quint8(gif[entry + 2])), clear);
    }
}

TEST(Gif, DamagedDataIsRefused)
{
    const QByteArray good = buildGif(4, 4, {Frame{0, 0, 4, 4, std::vector<int>(16, 1)}});
    // Nothing, a signature alone, a file cut in half, and a file that is complete but has no
    // frame: a 5 x 5 screen followed directly by the end byte.
    for (const QByteArray &data : {QByteArray(), QByteArray("GIF89a"), good.left(good.size() / 2),
                                   QByteArray("GIF89a\x05\x00\x05\x00\x00\x00\x00;", 14)}) {
        QImage picture;
        EXPECT_FALSE(DecodeGif(data, picture));
        EXPECT_TRUE(picture.isNull());
    }
}

// ---- BMP and ICO ----------------------------------------------------------------------

TEST(Bmp, RoundTripIsExactAndTheHeaderIsAFileImage)
{
    // At 24 bits a row of 13 pixels takes 39 bytes and is padded to 40.
    const QImage source = pattern(13, 7); // rows need padding
    QByteArray bmp;
    ASSERT_TRUE(EncodeBmp(source, bmp));
    // 14 bytes of file header and 40 of info header. Stopping here if they are missing keeps le32
    // inside the array.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    const auto le32 = [&](int at) {
        return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8
               | uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
    };
    // Byte 2 holds the size of the whole file, 18 the width and 22 the height. The height is
    // positive, which means rows stored from the bottom up.
    EXPECT_EQ(le32(2), uint32_t(bmp.size()));
    EXPECT_EQ(le32(18), 13u);
    EXPECT_EQ(le32(22), 7u);
    QImage back;
    ASSERT_TRUE(DecodeBmp(bmp, back));
    EXPECT_TRUE(samePixels(source, back));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
}

namespace {

// Low byte first, as BMP and ICO store their numbers: 32 becomes 20 00.
void put16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// Taking the value as unsigned lets a negative height through as its two's complement: -2 becomes
// FE FF FF FF.
void put32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A 2x2 icon of 32 bits per pixel, written by hand: blue, transparent / red, green (top row
// first as seen; the file stores rows bottom-up).
QByteArray handMadeIcon()
{
    QByteArray dib;
    put32(dib, 40);
    put32(dib, 2);
    // Two rows of colours and two rows of mask.
    put32(dib, 4); // the height counts the mask too
    put16(dib, 1);
    put16(dib, 32);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    // bottom row: red, green; top row: blue, transparent (B, G, R, A)
    dib.append(QByteArray("\x00\x00\xFF\xFF" "\x00\xFF\x00\xFF", 8));
    dib.append(QByteArray("\xFF\x00\x00\xFF" "\x00\x00\x00\x00", 8));
    // AND mask, rows of 32 bits: only the top right pixel is masked out.
    put32(dib, 0);
    // The mask is stored bottom row first as well, so this second row is the top one. The highest
    // bit is the leftmost pixel: 0x40 is 01000000, which marks x = 1.
    dib.append(QByteArray("\x40\x00\x00\x00", 4));
    QByteArray ico;
    // The directory header: a zero, type 1 for icons, and one picture. The 16-byte entry that
    // follows describes that picture.
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, 1);
    ico.append(char(2)).append(char(2)).append(char(0)).append(char(0));
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, uint32_t(dib.size()));
    // The picture starts after 6 bytes of directory header and 16 of entry.
    put32(ico, 22);
    return ico + dib;
}

} // namespace

namespace {

// A BMP file image written by hand: file header, 40-byte info header, palette, pixel bytes.
QByteArray handMadeBmp(int32_t width, int32_t height, int bits, uint32_t compression,
                       const QByteArray &palette, const QByteArray &pixels)
{
    QByteArray b("BM");
    // The size and position fields are computed from the bytes really given. A test can thus make
    // the width and height announce too much while the rest of the header stays right.
    put32(b, uint32_t(14 + 40 + palette.size() + pixels.size()));
    put32(b, 0);
    put32(b, uint32_t(14 + 40 + palette.size())); // where the pixels start
    put32(b, 40);
    put32(b, uint32_t(width));
    put32(b, uint32_t(height));
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    put32(b, uint32_t(pixels.size()));
    put32(b, 2835);
    put32(b, 2835);
    // A palette entry takes 4 bytes, so the 8 bytes of the black and white palette make 2.
    put32(b, uint32_t(palette.size() / 4));
    put32(b, 0);
    return b + palette + pixels;
}

} // namespace

// The pixels a BMP announces must fit in the bytes after its headers: a pasted block of 6 kB
// once asked for 64 M pixels (256 MB of copies). Accepted pictures give the pixels written by
// hand: rows are stored from the bottom up, unless the height is negative.
TEST(Bmp, PixelsBeyondTheBytesAreRefusedAndPicturesThatFitAreRead)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), red = qRgb(255, 0, 0),
               green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QByteArray blackWhite("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8); // entries 0 and 1
    // 2 x 2 at 24 bits, rows of 6 bytes padded to 8: red, green, then blue, white (B, G, R).
    const QByteArray rows24("\x00\x00\xFF\x00\xFF\x00\x00\x00"
                            "\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 16);
    // 8-bit run lengths, 4 x 2: a run of 4 of entry 1, end of row; 2 of entry 0, 2 of entry
    // 1, end of row; end of picture.
    const QByteArray runs("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x00\x00\x01", 12);
    // 1 bit: each byte 0x55 is black, white, black, ... (the highest bit first).
    std::vector<QRgb> stripes;
    for (int x = 0; x < 16; ++x)
        stripes.push_back(x % 2 ? white : black);
    struct Case {
        const char *what;
        QByteArray bmp;
        std::vector<std::vector<QRgb>> rows; // from the top; none: refused
    };
    // At 1 bit, 16 pixels take 2 bytes, padded to 4: two rows fill the 8 bytes and three need 12.
    // Counting the palette's 8 bytes as pixels would give 16 and hide the shortage. In run lengths
    // a pair of bytes covers at most 255 pixels, so 12 bytes reach at most 1530 of the 16 million
    // pixels announced.
    const std::vector<Case> cases = {
        {"24 bits, every row", handMadeBmp(2, 2, 24, 0, {}, rows24), {{blue, white}, {red, green}}},
        // The decoder reads rows whole: a row it cannot would be left as the memory was.
        {"24 bits, the last padding left out", handMadeBmp(2, 2, 24, 0, {}, rows24.left(14)), {}},
        {"24 bits, top row first", handMadeBmp(2, -2, 24, 0, {}, rows24), {{red, green}, {blue, white}}},
        {"24 bits, a byte of the last row missing", handMadeBmp(2, 2, 24, 0, {}, rows24.left(13)), {}},
        {"64 M pixels announced in 6 kB", handMadeBmp(8192, 8192, 24, 0, {}, QByteArray(6000, '\x7F')), {}},
        {"1 bit, 16 x 2 in 8 bytes", handMadeBmp(16, 2, 1, 0, blackWhite, QByteArray(8, '\x55')),
         {stripes, stripes}},
        {"1 bit, 16 x 3 in 8 bytes and a palette", handMadeBmp(16, 3, 1, 0, blackWhite, QByteArray(8, '\x55')), {}},
        {"run lengths, 4 x 2", handMadeBmp(4, 2, 8, 1, blackWhite, runs),
         {{black, black, white, white}, {white, white, white, white}}},
        {"run lengths, 4000 x 4000 in 12 bytes", handMadeBmp(4000, 4000, 8, 1, blackWhite, runs), {}},
        {"a PNG inside", handMadeBmp(2, 2, 0, 5, {}, rows24), {}},
    };
    for (const Case &c : cases) {
        QImage picture;
        const bool read = DecodeBmp(c.bmp, picture);
        // A case without rows is one that must be refused, so a single comparison covers both
        // outcomes.
        EXPECT_EQ(read, !c.rows.empty()) << c.what;
        if (!read) {
            EXPECT_TRUE(picture.isNull()) << c.what;
            continue;
        }
        // The sizes are asserted before the loops, which index the rows by the picture's height.
        ASSERT_EQ(picture.height(), int(c.rows.size())) << c.what;
        ASSERT_EQ(picture.width(), int(c.rows.front().size())) << c.what;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < int(c.rows[y].size()); ++x)
                EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, c.rows[y][x] & 0xFFFFFF)
                    << c.what << " " << x << "," << y;
    }
}

TEST(Ico, FirstIconIsLaidOnWhite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mark.ico");
    ASSERT_TRUE(writeFile(path, handMadeIcon()));
    QImage picture;
    QString error;
    ASSERT_TRUE(LoadPictureFile(path, picture, &error)) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 255));
    // This pixel is masked out and its stored bytes are all zero, so white can only come from the
    // background it is laid on.
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 255, 0));
}

// ---- files by extension ---------------------------------------------------------------

TEST(PictureFiles, EachFormatRoundTripsThroughItsExtension)
{
    QTemporaryDir dir;
    // 54 pixels, so at most 54 colours: a GIF can keep them exactly, hence its tolerance of 0. The
    // JPEG cases use the smooth picture and a tolerance of 6.
    const QImage source = pattern(9, 6);
    const QImage smooth = gradient(40, 30);
    struct Case {
        const char *name;
        const QImage *image;
        int tolerance;
    } cases[] = {
        {"a.bmp", &source, 0}, {"b.BMP", &source, 0}, {"c.gif", &source, 0},
        {"d.jpg", &smooth, 6}, {"e.JPEG", &smooth, 6}, {"f.ico", &source, 0},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(SavePictureFile(*c.image, path)) << c.name;
        // Starts at 1 x 1, so a load that returned true without setting the image would fail the
        // size check.
        QImage back = pattern(1, 1);
        ASSERT_TRUE(LoadPictureFile(path, back)) << c.name;
        ASSERT_EQ(back.size(), c.image->size()) << c.name;
        EXPECT_LE(LargestChannelDifference(*c.image, back), c.tolerance) << c.name;
    }
    // The file holds the format its name says.
    EXPECT_TRUE(fileBytes(dir.filePath("a.bmp")).startsWith("BM"));
    // A round trip alone would also pass if one format were written and read under every name, so
    // the first bytes are checked too.
    EXPECT_TRUE(fileBytes(dir.filePath("c.gif")).startsWith("GIF8"));
    EXPECT_TRUE(fileBytes(dir.filePath("d.jpg")).startsWith("\xFF\xD8"));
}

TEST(PictureFiles, PngIsWrittenAsPngUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    const QImage source = pattern(8, 8);
    ASSERT_TRUE(SavePictureFile(source, path));
    EXPECT_TRUE(fileBytes(path).startsWith("\x89PNG"));
    EXPECT_FALSE(QFile::exists(dir.filePath("p.bmp")));
    // Read with Qt's own PNG reader, because LoadPictureFile gives no bitmap for this extension.
    EXPECT_TRUE(samePixels(QImage(path, "PNG"), source));
}

TEST(PictureFiles, WhatCannotBeWrittenFailsAndWritesNothing)
{
    QTemporaryDir dir;
    // Four causes in turn: an extension with no writer, no extension, an empty image, and a folder
    // that does not exist.
    EXPECT_FALSE(SavePictureFile(pattern(4, 4), dir.filePath("x.tiff")));
    EXPECT_FALSE(SavePictureFile(pattern(4, 4), dir.filePath("noextension")));
    EXPECT_FALSE(SavePictureFile(QImage(), dir.filePath("y.bmp")));
    EXPECT_FALSE(SavePictureFile(pattern(4, 4), dir.filePath("missing/folder/z.bmp")));
    // The folder is listed as a whole, so an empty or half-written file left by any of the four
    // calls would show.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST(PictureFiles, UnknownExtensionGivesNoBitmapAndNoError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(SavePictureFile(pattern(3, 3), path));
    QImage bitmap = pattern(2, 2);
    QString error;
    // The file is a valid PNG, so it is the extension that decides. The call returns true with a
    // null bitmap: callers have to test the bitmap as well as the result.
    EXPECT_TRUE(LoadPictureFile(path, bitmap, &error));
    EXPECT_TRUE(bitmap.isNull());
    EXPECT_TRUE(error.isEmpty());
}

TEST(PictureFiles, UnreadableFilesFailAndLeaveNoBitmap)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(gradient(8, 8), 90, false, jpeg));
    // Windows metafiles have no reader here and fail like any unreadable file.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"m.emf", QByteArray(64, '\x01')},
        {"m.wmf", QByteArray(64, '\x01')},
        {"j.bmp", jpeg}, // a JPEG under a BMP name is not read by content
        {"g.gif", QByteArray("GIF89a garbage")},
        {"k.jpg", QByteArray("garbage")},
        {"i.ico", QByteArray(10, '\0')},
    };
    // The bitmap holds a picture before each load, and a failure must empty it. DecodeJpeg, by
    // contrast, leaves its output untouched when it fails.
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        QImage bitmap = pattern(2, 2);
        QString error;
        EXPECT_FALSE(LoadPictureFile(path, bitmap, &error)) << c.name;
        EXPECT_TRUE(bitmap.isNull()) << c.name;
        EXPECT_TRUE(error.contains(path)) << c.name;
    }
    QImage bitmap;
    EXPECT_FALSE(LoadPictureFile(dir.filePath("absent.bmp"), bitmap));
}

TEST(PictureFiles, APictureFileCutShortIsRefusedInEveryFormat)
{
    QTemporaryDir dir;
    const QImage smooth = gradient(64, 48);
    for (const char *name : {"c.jpg", "c.gif", "c.bmp"}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(SavePictureFile(smooth, path)) << name;
        const QByteArray whole = fileBytes(path);
        // One cut in the middle and one that takes only the last two bytes, which in a JPEG are
        // the end marker.
        std::vector<qsizetype> cuts = {whole.size() / 2, whole.size() - 2};
        // A JPEG cut right after the header of its scan: no pixel at all, which libjpeg would
        // make up as a plain grey.
        const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
        // The scan position means something only for the JPEG; in the other formats the search may
        // give -1 or a chance match, so it is not used there.
        if (QByteArray(name).endsWith(".jpg"))
            cuts.push_back(scan + 2 + (quint8(whole[scan + 2]) << 8 | quint8(whole[scan + 3])));
        for (const qsizetype cut : cuts) {
            ASSERT_TRUE(writeFile(path, whole.left(cut))) << name;
            QImage bitmap = pattern(2, 2);
            QString error;
            EXPECT_FALSE(LoadPictureFile(path, bitmap, &error)) << name << " cut at " << cut;
            EXPECT_TRUE(bitmap.isNull()) << name << " cut at " << cut;
            EXPECT_TRUE(error.contains(QStringLiteral("n'est pas une image lisible"))) << name;
        }
        // The same bytes written back in full load again, so the refusals come from the cuts
        // alone.
        ASSERT_TRUE(writeFile(path, whole));
        QImage bitmap;
        EXPECT_TRUE(LoadPictureFile(path, bitmap)) << name;
        EXPECT_EQ(bitmap.size(), smooth.size()) << name;
    }
}

// ---- mirrored and rotated copies --------------------------------------------------------

TEST(BitmapCopies, FlippedCopyMirrorsEveryPixel)
{
    const QImage source = pattern(7, 5);
    for (int mode = 0; mode < 4; ++mode) {
        // Bit 0 of the mode mirrors left to right and bit 1 top to bottom, so 0 to 3 cover every
        // combination.
        const bool mh = mode & 1, mv = mode & 2;
        QImage dest;
        // With no bitmap in dest, the copy makes one of the source's size.
        CopyBitmapFlipped(dest, source, mh, mv);
        ASSERT_EQ(dest.size(), source.size());
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(dest.pixel(x, y), source.pixel(mh ? 6 - x : x, mv ? 4 - y : y))
                    << "mode " << mode << " at " << x << "," << y;
    }
    // Both mirrors are the half turn.
    QImage both;
    CopyBitmapFlipped(both, source, true, true);
    // Qt's own rotation serves as a second opinion, independent of the index arithmetic in the
    // loop above.
    QTransform halfTurn;
    halfTurn.rotate(180);
    EXPECT_TRUE(samePixels(both, source.transformed(halfTurn)));
}

TEST(BitmapCopies, FlippedCopyStretchesOntoAnExistingBitmap)
{
    // Four solid quadrants, stretched to 40x20: the centre of each quadrant keeps its colour.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 0));
    QImage dest(40, 20, QImage::Format_RGB32);
    dest.fill(Qt::black);
    // The existing bitmap keeps its 40 x 20 size and the source is stretched to it. The left to
    // right mirror brings the green of (1, 0) to the top left.
    CopyBitmapFlipped(dest, source, true, false);
    EXPECT_EQ(dest.size(), QSize(40, 20));
    // The four samples lie well away from the seams at x = 20 and y = 10, where smoothing could
    // mix two colours.
    EXPECT_EQ(dest.pixel(5, 2), qRgb(0, 255, 0));
    EXPECT_EQ(dest.pixel(35, 2), qRgb(255, 0, 0));
    EXPECT_EQ(dest.pixel(5, 17), qRgb(255, 255, 0));
    EXPECT_EQ(dest.pixel(35, 17), qRgb(0, 0, 255));
}

TEST(BitmapCopies, RectCopyTakesTheRectangleOfTheMirroredPicture)
{
    const QImage source = pattern(9, 6);
    // Right and Bottom are not included: 6 - 2 = 4 columns and 4 - 1 = 3 rows. The target has the
    // same size, so nothing is stretched.
    const TRect from{2, 1, 6, 4}; // 4x3
    const TRect to{3, 2, 7, 5};
    for (int mode = 0; mode < 4; ++mode) {
        const bool mh = mode & 1, mv = mode & 2;
        QImage dest(10, 8, QImage::Format_RGB32);
        // A colour of its own for everything outside the target rectangle, which must stay as it
        // was.
        dest.fill(qRgb(1, 2, 3));
        CopyBitmapRectFlipped(dest, source, to, from, mh, mv, false);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                QRgb expected = qRgb(1, 2, 3);
                if (x >= to.Left && x < to.Right && y >= to.Top && y < to.Bottom) {
                    // the pixel of the mirrored picture at the same place in the rectangle
                    const int mx = from.Left + (x - to.Left), my = from.Top + (y - to.Top);
                    // The picture is mirrored first and the rectangle cut from the result.
                    // Mirrored left to right, target columns 3 to 6 show source columns 6, 5, 4,
                    // 3; cutting first would give 5, 4, 3, 2.
                    expected = source.pixel(mh ? 8 - mx : mx, mv ? 5 - my : my);
                }
                ASSERT_EQ(dest.pixel(x, y), expected) << "mode " << mode << " at " << x << "," << y;
            }
    }
}

TEST(BitmapCopies, RectCopyIntoNoBitmapFillsAllOfANewOne)
{
    const QImage source = pattern(6, 4);
    QImage dest;
    // The target rectangle would hold a single pixel, yet the result is 6 x 4: with no bitmap to
    // draw on, that rectangle is not applied.
    CopyBitmapRectFlipped(dest, source, TRect{1, 1, 2, 2}, TRect{0, 0, 6, 4}, false, false, false);
    EXPECT_TRUE(samePixels(dest, source));
}

TEST(BitmapCopies, EmptySourceRectangleIsWidenedInsideTheSource)
{
    const QImage source = pattern(5, 4);
    struct Case {
        TRect from;
        int column; // the source column every destination column shows
    } cases[] = {
        {TRect{5, 0, 5, 4}, 4}, // at the right edge: widened to the left
        {TRect{2, 0, 2, 4}, 2}, // inside: widened to the right
    };
    for (const Case &c : cases) {
        // The last argument asks for the widening. From 5 to 5 becomes 4 to 5, since the source
        // has no column 5, and from 2 to 2 becomes 2 to 3. The height is the same on both sides,
        // so only columns are stretched.
        QImage dest(3, 4, QImage::Format_RGB32);
        dest.fill(Qt::black);
        CopyBitmapRectFlipped(dest, source, TRect{0, 0, 3, 4}, c.from, false, false, true);
        // Every destination column is that source column, give or take the smoothing's rounding.
        QImage column(3, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                column.setPixel(x, y, source.pixel(c.column, y));
        EXPECT_LE(LargestChannelDifference(dest, column), 1) << c.column;
    }
    // Without widening nothing is copied.
    QImage dest(3, 4, QImage::Format_RGB32);
    dest.fill(Qt::black);
    // The same empty rectangle with the last argument false: the black stays.
    CopyBitmapRectFlipped(dest, source, TRect{0, 0, 3, 4}, TRect{2, 0, 2, 4}, false, false, false);
    EXPECT_EQ(dest.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(BitmapCopies, RotatedDrawingPutsEachPixelWhereTheRotationSends)
{
    const QImage source = pattern(6, 4);
    const QRgb background = qRgb(7, 7, 7);
    // Source pixel (x, y) has its centre at (x + 0.5, y + 0.5); with d its offset from q, the
    // rotation sends it to p + (cos·dx + sin·dy, −sin·dx + cos·dy).
    struct Case {
        double angle;
        TDPoint p, q;
    } cases[] = {
        {0.0, {5, 6}, {0, 0}},
        {0.0, {10, 10}, {3, 2}},
        {M_PI / 2, {4, 12}, {0, 0}},
        {M_PI, {12, 10}, {0, 0}},
        {-M_PI / 2, {10, 3}, {3, 2}},
        {M_PI / 2, {10, 10}, {3, 2}},
    };
    for (const Case &c : cases) {
        QImage dest(20, 20, QImage::Format_RGB32);
        dest.fill(background);
        PlgDrawRotatedBitmap(dest, source, c.p, float(c.angle), c.q);
        // The angles are whole quarter turns, so rounding gives exactly -1, 0 or 1 and removes the
        // tiny error of the cosine and sine.
        const double cs = std::round(std::cos(c.angle)), sn = std::round(std::sin(c.angle));
        QImage expected(20, 20, QImage::Format_RGB32);
        expected.fill(background);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const double dx = x + 0.5 - c.q.X, dy = y + 0.5 - c.q.Y;
                const double tx = c.p.X + cs * dx + sn * dy, ty = c.p.Y - sn * dx + cs * dy;
                // For a quarter turn with p = (4, 12) and q = (0, 0), source pixel (0, 0) has its
                // centre sent to (4.5, 11.5), so it lands in pixel (4, 11). Centres fall on halves
                // here, so floor never has to decide on an edge.
                expected.setPixel(int(std::floor(tx)), int(std::floor(ty)), source.pixel(x, y));
            }
        // The whole 20 x 20 area is compared, so a stray pixel outside the rotated picture fails
        // as well.
        EXPECT_TRUE(samePixels(dest, expected)) << "angle " << c.angle;
    }
}

TEST(BitmapCopies, NothingHappensWithoutASource)
{
    QImage dest;
    CopyBitmapFlipped(dest, QImage(), true, false);
    CopyBitmapRectFlipped(dest, QImage(), TRect{}, TRect{}, false, false, true);
    EXPECT_TRUE(dest.isNull());
    // Here the source exists but the destination does not. Unlike the two copies, this drawing
    // makes no bitmap of its own.
    PlgDrawRotatedBitmap(dest, pattern(2, 2), TDPoint{}, 0.5f, TDPoint{});
    EXPECT_TRUE(dest.isNull());
}
