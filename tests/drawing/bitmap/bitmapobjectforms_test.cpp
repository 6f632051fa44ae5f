// The shape object's clipboard, stream and document forms: the records read back by a byte
// parser of their own, round trips, damaged records, the older forms, the placement of a
// pasted copy, the clipboard itself and the objects block of the documents.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectrecord.h"
#include "drawing/records/objectblock.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "platform/objectclipboard.h"
#include "platform/systemhelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

using namespace jorvane;

namespace {

// ---- A little-endian byte parser and writer of the test's own.
uint32_t le32(const QByteArray &b, int at)
{
    // The cast through uint8_t keeps a byte of 0x80 or more from spreading its sign over the upper
    // bits. The shifts fix the byte order whatever the machine: bytes 30 19 00 00 give 0x1930,
    // which is 6448.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}
int32_t i32(const QByteArray &b, int at) { return int32_t(le32(b, at)); }
double f64(const QByteArray &b, int at)
{
    // The low half comes first. The 64 bits are then taken as a Double unchanged, so NaN and
    // infinities pass through intact.
    const uint64_t v = uint64_t(le32(b, at)) | (uint64_t(le32(b, at + 4)) << 32);
    return std::bit_cast<double>(v);
}
float f32(const QByteArray &b, int at) { return std::bit_cast<float>(le32(b, at)); }
int u8(const QByteArray &b, int at) { return uint8_t(b[at]); }
int64_t i64(const QByteArray &b, int at)
{
    // Both halves are joined unsigned and only the result is made signed, so the low half cannot
    // carry a sign into the high one.
    return int64_t(uint64_t(le32(b, at)) | (uint64_t(le32(b, at + 4)) << 32));
}
// Overwrites four bytes in place and never grows the array, so b must already reach at + 4.
void put32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void putF64(QByteArray &b, int at, double v)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    put32(b, at, uint32_t(bits));
    put32(b, at + 4, uint32_t(bits >> 32));
}

// Each test gets its own host and dialogs. The objects hold pointers into the host, so they must
// not outlive the fixture. The dialogs count the messages and keep the last text, which lets the
// damaged pastes be checked without a window.
struct FormsTest : ::testing::Test {
    TFakeDrawingHost host; // 101 x 101 on the window 0..100: one pixel per world unit
    SilentDialogs messages;
    void SetUp() override
    {
        setDialogs(&messages);
        // Compression is off by default here because a lossy codec would spoil the comparisons
        // made byte for byte. The one test about the codec turns it on again for itself.
        options().BCOMPRESSBITMAPS = false;
    }
    void TearDown() override
    {
        // The dialogs are a member of the fixture, so the global pointer must be dropped before
        // the fixture is destroyed.
        setDialogs(nullptr);
        // Sets the option to true outright, whatever the test did with it, so nothing leaks into
        // the tests that run next.
        options().BCOMPRESSBITMAPS = true;
    }
    std::unique_ptr<TBitMapObject> make(TBitMapObjectType kind = botRectangle)
    {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kind);
        // The window matches the host's 101 pixels, so a distance of 10 world units is also 10
        // pixels. The expected frames below rely on it.
        o->SetWorldWindow(0, 100, 0, 100);
        return o;
    }
    // Every field set to a value of its own.
    std::unique_ptr<TBitMapObject> sample()
    {
        auto o = make(botRoundRect);
        // The order is left, top, right, bottom, with the world's y going up. Both edges count in
        // the pixel size: 50 - 10 + 1 gives the Width of 41 and 80 - 60 + 1 the Height of 21
        // expected in the table of fields.
        o->SetWorldRect(10, 80, 50, 60);
        o->IZProf = 7;
        o->Teta = o->FOldTeta = 0.5;
        o->Param = 0.25;
        o->ParamSup = 0.75;
        // The number of points matters to the lists of zero bytes below: two points of 16 bytes
        // fill 64 to 95 and one control point fills 1672 to 1687. Adding a point here means moving
        // those ranges.
        o->ParamArray = {{0.1, 0.2}, {0.3, 0.4}};
        o->ParamSupArray = {{1.5, -2.5}};
        o->WidthSource = 33;
        o->HeightSource = 44;
        o->BHandled = true;
        o->BDrawnSomething = true;
        o->BBorder = true;
        o->BorderColor = 0x123456;
        o->BorderWidth = 3;
        o->BBkgColor = true;
        o->BkgStyle = bksGradient;
        o->BkgBrushColor = 0x00FF00;
        o->BkgBrushStyle = mbsCross;
        o->BkgBrushStyleColor = 0x0000FF;
        o->BkgBrushStyleWidth = 2;
        o->BBkgBrushBitMapLocked = true;
        o->BkgGradStartColor = 0x111111;
        o->BkgGradEndColor = 0x222222;
        o->BkgGradSup1Color = 0x333333;
        o->BkgGradSup2Color = 0x444444;
        o->BkgGradStyle = gsCornerFromRB;
        o->BkgGradColorType = gctTriColor;
        o->BBkgGradPropagateForm = true;
        o->CopyMode = cmmSrcAnd;
        o->FTranslucide = true;
        // 0.375 is exact in a Single, so it can be compared with a Double without a tolerance.
        o->TranslucideStrength = 0.375f;
        o->NiceImageRotation = false;
        o->BorderStyle = gpsDashDot;
        o->BorderDashCap = gdCapTriangle;
        o->TextureIndice = 7;
        o->TextureName = QStringLiteral("brique");
        o->TextFont.Name = QStringLiteral("Serif");
        o->TextFont.Color = 0x654321;
        o->TextFont.Size = 14;
        // The two flags together are stored as 3.
        o->TextFont.Style = fsBold | fsItalic;
        o->TextAlignement = taRightJustify;
        // The accented letter is there to test the encoding: it takes one byte, 0xE9, so the text
        // counts 9 bytes in the records.
        o->Text = QStringLiteral("Bonjour é");
        o->FInitPixPerUnitX = 1.5;
        o->FInitPixPerUnitY = 2.5;
        return o;
    }
    static QByteArray document(TBitMapObject &o)
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        o.SaveToFile(w, QStringLiteral("essai.jgr"));
        return bytes;
    }
    static QByteArray stream(TBitMapObject &o)
    {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        o.SaveToStream(w);
        return bytes;
    }
    // The clipboard carries the same bytes as the stream form, an 8-byte size and then the block,
    // so the paste tests can use a stream directly.
    static QByteArray clipData(TBitMapObject &o) { return stream(o); }
};

constexpr int DocHeader = 23; // "BitMapObjectJorvane2.0" and its 0 byte

// Where the writer must put each field: the clipboard record, then the document record.
struct FieldCase {
    const char *Name;
    // Offsets count from the start of each record, after the 8-byte size or the document header. A
    // value of -1 means that the record has no such field.
    int ClipAt, DocAt;
    char Type; // b byte, i Int32, d Double, f Single
    // One Double serves all the types: the bytes, Int32 and Single values listed below convert to
    // it exactly.
    double Expected;
};

// Between 8 and 5196 the two records agree. The document one opens with the depth, which moves the
// kind to byte 4, and its font name has 100 characters instead of 200, so the font fields after it
// sit 100 bytes lower. It has no text, which follows the record. The source and brush flags also
// stand in opposite order: 6440 and 6441 on the clipboard, 5337 and 5336 in the document.
const FieldCase Fields[] = {
    {"IZProf", -1, 0, 'i', 7},
    {"kind", 0, 4, 'b', botRoundRect},
    {"WorldTop", 8, 8, 'd', 80},
    {"WorldLeft", 16, 16, 'd', 10},
    {"WorldBottom", 24, 24, 'd', 60},
    {"WorldRight", 32, 32, 'd', 50},
    {"Teta", 40, 40, 'd', 0.5},
    {"Param", 48, 48, 'd', 0.25},
    {"ParamSup", 56, 56, 'd', 0.75},
    {"ParamArray[1].Y", 64 + 16 + 8, 64 + 16 + 8, 'd', 0.4},
    {"ParamArrayCount", 1664, 1664, 'i', 2},
    {"ParamSupArray[0].Y", 1672 + 8, 1672 + 8, 'd', -2.5},
    {"ParamSupArrayCount", 4904, 4904, 'i', 1},
    {"Width", 4908, 4908, 'i', 41},
    {"Height", 4912, 4912, 'i', 21},
    {"WidthSource", 4916, 4916, 'i', 33},
    {"HeightSource", 4920, 4920, 'i', 44},
    {"BHandled", 4924, 4924, 'b', 1},
    {"BDrawnSomething", 4925, 4925, 'b', 1},
    {"BBorder", 4926, 4926, 'b', 1},
    {"BorderColor", 4928, 4928, 'i', 0x123456},
    {"BorderWidth", 4932, 4932, 'i', 3},
    {"BBkgColor", 4936, 4936, 'b', 1},
    {"BkgStyle", 4937, 4937, 'b', bksGradient},
    {"BkgBrushColor", 4940, 4940, 'i', 0x00FF00},
    {"BkgBrushStyle", 4944, 4944, 'b', mbsCross},
    {"BkgBrushStyleColor", 4948, 4948, 'i', 0x0000FF},
    {"BkgBrushStyleWidth", 4952, 4952, 'i', 2},
    {"BBkgBrushBitMapLocked", 4956, 4956, 'b', 1},
    {"BkgGradStartColor", 4960, 4960, 'i', 0x111111},
    {"BkgGradEndColor", 4964, 4964, 'i', 0x222222},
    {"BkgGradSup1Color", 4968, 4968, 'i', 0x333333},
    {"BkgGradSup2Color", 4972, 4972, 'i', 0x444444},
    {"BkgGradStyle", 4976, 4976, 'b', gsCornerFromRB},
    {"BkgGradColorType", 4977, 4977, 'b', gctTriColor},
    {"BBkgGradPropagateForm", 4978, 4978, 'b', 1},
    {"Translucide", 4979, 4979, 'b', 1},
    {"TranslucideStrength", 4980, 4980, 'f', 0.375},
    {"NiceImageRotation", 4984, 4984, 'b', 0},
    {"BorderStyle", 4985, 4985, 'b', gpsDashDot},
    {"BorderDashCap", 4986, 4986, 'b', gdCapTriangle},
    {"TextureIndice", 4988, 4988, 'i', 7},
    {"TextureName[0] 'b'", 4992, 4992, 'b', 'b'},
    {"TextureNameLen", 5192, 5192, 'i', 6},
    {"CopyMode", 5196, 5196, 'b', cmmSrcAnd},
    {"FontName[0] 'S'", 5197, 5197, 'b', 'S'},
    {"FontNameLen", 5400, 5300, 'i', 5},
    {"FontColor", 5408, 5308, 'i', 0x654321},
    {"FontSize", 5412, 5312, 'i', 14},
    {"FontStyle", 5416, 5316, 'b', 3},
    {"TextAlignement", 5417, 5317, 'b', taRightJustify},
    {"Text[8] e-acute", 5418 + 8, -1, 'b', 0xE9},
    {"TextLen", 6420, -1, 'i', 9},
    {"RefScaleX", 6424, 5320, 'd', 1.5},
    {"RefScaleY", 6432, 5328, 'd', 2.5},
    {"HasBitMapSource", 6440, 5337, 'b', 0},
    {"HasBkgBrushBitMap", 6441, 5336, 'b', 0},
    {"HasTextureBitMap", 6442, 5338, 'b', 0},
};

// Widens each stored type to Double so that one loop can compare the whole table. Bytes are read
// unsigned, so 0xE9 gives 233 and not a negative number.
double fieldValue(const QByteArray &b, int at, char type)
{
    switch (type) {
    case 'b': return u8(b, at);
    case 'i': return i32(b, at);
    case 'f': return f32(b, at);
    default: return f64(b, at);
    }
}

// Bytes that carry nothing: reserved ones, unused point slots, characters past the lengths.
struct Range {
    int From, To; // inclusive
};
// The sums are the start of a field plus what sample() fills: 6 characters of "brique", 5 of
// "Serif", 9 of the text. Changing those values moves the ranges. Byte 5404, the font's character
// set, is left out because its value comes from the host.
const Range ClipZeros[] = {{1, 7},       {64 + 32, 1663}, {1668, 1671}, {1672 + 16, 4903},
                           {4927, 4927}, {4938, 4939},    {4945, 4947}, {4957, 4959},
                           {4987, 4987}, {4992 + 6, 5191}, {5197 + 5, 5399}, {5405, 5407},
                           {5418 + 9, 6419}, {6443, 6447}};
// The same idea for the document record, where the font name field ends 100 bytes sooner and the
// last bytes pad the record to 5344.
const Range DocZeros[] = {{5, 7},       {64 + 32, 1663}, {1668, 1671}, {1672 + 16, 4903},
                          {4927, 4927}, {4987, 4987},    {5197 + 5, 5299}, {5305, 5307},
                          {5318, 5319}, {5339, 5343}};

// Two directions are checked: the listed fields hold their values, and the bytes in the zero lists
// stay 0. Shifting a field by a few bytes would therefore be caught even if its value could still
// be read.
TEST_F(FormsTest, RecordsHoldEveryFieldAtItsOffset)
{
    auto o = sample();
    const QByteArray clip = stream(*o);
    ASSERT_EQ(i64(clip, 0), 6448); // no picture: the block is the record alone
    ASSERT_EQ(clip.size(), 8 + 6448);
    // Dropping the size prefix makes the offsets of the table usable as they are.
    const QByteArray record = clip.mid(8);
    const QByteArray doc = document(*o);
    // The explicit length of 23 takes in the literal's own terminating 0, which is part of the
    // header.
    ASSERT_EQ(doc.left(DocHeader), QByteArray("BitMapObjectJorvane2.0", DocHeader));
    const QByteArray docRecord = doc.mid(DocHeader, 5344);
    // Then the text whole, zero-terminated, and nothing after it (no picture).
    EXPECT_EQ(doc.mid(DocHeader + 5344), QByteArray("Bonjour \xE9", 10));
    for (const FieldCase &c : Fields) {
        if (c.ClipAt >= 0) {
            EXPECT_EQ(fieldValue(record, c.ClipAt, c.Type), c.Expected) << "clipboard " << c.Name;
        }
        if (c.DocAt >= 0) {
            EXPECT_EQ(fieldValue(docRecord, c.DocAt, c.Type), c.Expected) << "document " << c.Name;
        }
    }
    for (const Range &r : ClipZeros)
        for (int at = r.From; at <= r.To; ++at)
            ASSERT_EQ(u8(record, at), 0) << "clipboard byte " << at;
    for (const Range &r : DocZeros)
        for (int at = r.From; at <= r.To; ++at)
            ASSERT_EQ(u8(docRecord, at), 0) << "document byte " << at;
}

TEST_F(FormsTest, LongTextsAreCutInRecordsAndWholeInDocuments)
{
    auto o = sample();
    // Each length exceeds a limit: 1500 is past the record's 1000 characters, 250 past the 200 of
    // the texture name, and 150 fits the clipboard's font name field but not the document's 100.
    o->Text = QString(1500, u'a');
    o->TextureName = QString(250, u't');
    o->TextFont.Name = QString(150, u'f');
    const QByteArray record = stream(*o).mid(8);
    EXPECT_EQ(i32(record, 6420), 1000);
    EXPECT_EQ(i32(record, 5192), 200);
    EXPECT_EQ(i32(record, 5400), 150);
    const QByteArray doc = document(*o);
    EXPECT_EQ(i32(doc, DocHeader + 5300), 100); // the document's font name field is shorter
    EXPECT_EQ(i32(doc, DocHeader + 5192), 200);
    // The text adds 1500 characters and its closing 0, hence 1501. It is not limited by a field of
    // the record.
    EXPECT_EQ(doc.size(), DocHeader + 5344 + 1501);
    // Read back: the document keeps the whole text, the record its first 1000 characters.
    auto fromDoc = make();
    BinaryReader r(doc);
    bool unknown = false;
    fromDoc->LoadFromFile(r, QString(), unknown);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(fromDoc->Text.size(), 1500);
    EXPECT_EQ(fromDoc->TextFont.Name.size(), 100);
    auto fromStream = make();
    BinaryReader s(stream(*o));
    // The arguments after the reader are the version and the placement. Placement 1 keeps the
    // stored frame, as for a member of a group.
    fromStream->LoadFromStream(s, 2, 1);
    EXPECT_EQ(fromStream->Text, QString(1000, u'a'));
}

// ---------------------------------------------------------------- round trips

TEST_F(FormsTest, EveryFormRoundTripsByteForByte)
{
    // The three pictures differ in size and in colours, so a reader that swapped two of them would
    // give other bytes.
    QImage source(7, 5, QImage::Format_RGB32), brush(4, 4, QImage::Format_RGB32),
        texture(3, 6, QImage::Format_RGB32);
    // The loops cover the largest width and height, 7 by 6, and the tests inside keep each picture
    // within its own size.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            if (y < 5)
                source.setPixel(x, y, qRgb(30 * x, 40 * y, 100));
            if (x < 4 && y < 4)
                brush.setPixel(x, y, qRgb(60 * x, 10, 50 * y));
            if (x < 3)
                texture.setPixel(x, y, qRgb(5, 80 * x, 40 * y));
        }
    struct Case {
        const char *Name;
        TBkgStyle Style;
        bool Picture;
    };
    const Case cases[] = {{"plain", bksGradient, false},
                          {"picture and brush", bksBitMap, true},
                          {"texture", bksTexture, false}};
    for (const Case &c : cases) {
        auto o = sample();
        if (c.Picture)
            o->SetBitMapSource(source);
        o->BkgStyle = c.Style;
        o->BkgBrushBitMap = brush;
        o->TextureBitMap = texture;

        const QByteArray s1 = stream(*o);
        auto p = make();
        BinaryReader rs(s1);
        // Placement 1 is needed here: a copy moved by 10 pixels would store another frame and the
        // bytes could not match.
        p->LoadFromStream(rs, 2, 1);
        EXPECT_TRUE(rs.atEnd()) << c.Name;
        EXPECT_EQ(stream(*p), s1) << c.Name;

        const QByteArray d1 = document(*o);
        auto q = make();
        BinaryReader rd(d1);
        bool unknown = false;
        q->LoadFromFile(rd, QString(), unknown);
        EXPECT_FALSE(unknown) << c.Name;
        EXPECT_TRUE(rd.atEnd()) << c.Name;
        EXPECT_EQ(document(*q), d1) << c.Name;

        // The record alone carries no picture: its flags say what the object had.
        if (c.Picture || c.Style != bksGradient)
            continue;
        // Only the plain case gets this far. The record goes through bytes, back to a record, into
        // a new object and out again, and must end as the same bytes.
        TClipBitMapObjectVS1p1 rec;
        o->GetClipRecord(rec);
        const QByteArray b1 = ShapeRecordToBytes(rec, ClipShapeLayoutVS1p1);
        TClipBitMapObjectVS1p1 back;
        ShapeRecordFromBytes(TObjectRecord(b1, 6448), ClipShapeLayoutVS1p1, back);
        auto m = make();
        m->SetClipRecordVS1p1(back);
        TClipBitMapObjectVS1p1 again;
        m->GetClipRecord(again);
        EXPECT_EQ(ShapeRecordToBytes(again, ClipShapeLayoutVS1p1), b1) << c.Name;
    }
}

TEST_F(FormsTest, PicturesAreWrittenWhereTheirFlagsSayAndTexturesWithoutIndexStayOnTheClipboard)
{
    QImage brush(4, 4, QImage::Format_RGB32);
    brush.fill(Qt::blue);
    auto o = sample();
    o->BkgStyle = bksTexture;
    o->TextureBitMap = brush;
    // Without an index the texture is flagged on the clipboard but not in the document, so the two
    // forms of the same object differ on purpose.
    o->TextureIndice = -1;
    const QByteArray clip = stream(*o);
    EXPECT_EQ(u8(clip, 8 + 6442), 1);
    // The stream block follows the record: its picture offset counts from the record.
    EXPECT_EQ(i64(clip, 8 + 6448), 6448 + 16);
    // The size prefix counts the record and the pictures after it, but not its own 8 bytes.
    EXPECT_EQ(i64(clip, 0), clip.size() - 8);
    const QByteArray doc = document(*o);
    EXPECT_EQ(u8(doc, DocHeader + 5338), 0);
    // A picture object without its picture does not flag one; a reader puts the fill back.
    auto p = sample();
    // The kind says picture while no source was set, so the flag in the document must stay 0.
    p->BitMapObjectType = botBitMap;
    p->BkgStyle = bksGradient;
    const QByteArray doc2 = document(*p);
    EXPECT_EQ(u8(doc2, DocHeader + 5337), 0);
    auto q = make();
    // These values differ from the stored ones, a gradient and a true BBkgColor. Finding them
    // again after the load shows that the fill in the file was not kept.
    q->BkgStyle = bksColor;
    q->BBkgColor = false;
    BinaryReader r(doc2);
    bool unknown = false;
    q->LoadFromFile(r, QString(), unknown);
    EXPECT_EQ(q->BitMapObjectType, botBitMap);
    EXPECT_EQ(q->BkgStyle, bksColor);
    EXPECT_FALSE(q->BBkgColor);
}

TEST_F(FormsTest, DocumentPicturesAreFileBlocksAfterTheirCodec)
{
    options().BCOMPRESSBITMAPS = true;
    QImage source(6, 6, QImage::Format_RGB32);
    source.fill(qRgb(200, 40, 40));
    auto o = sample();
    o->SetBitMapSource(source);
    const QByteArray doc = document(*o);
    // The text takes 9 bytes and its 0, so the codec number stands at 23 + 5344 + 10 = 5377.
    const int at = DocHeader + 5344 + 10; // after the record and "Bonjour é"
    EXPECT_EQ(i32(doc, at), 1);                  // JPEG
    // Three Int32 come before the picture: codec, offset and size. The offset counts from the
    // start of the file, here 5377 + 12 = 5389.
    EXPECT_EQ(i32(doc, at + 4), at + 12);        // offset of the picture in the file
    EXPECT_EQ(i32(doc, at + 8), doc.size() - at - 12);
    // FF D8 is the marker that opens a JPEG stream, so this checks the data itself and not only
    // the codec number.
    EXPECT_EQ(doc.mid(at + 12, 2), QByteArray("\xFF\xD8", 2));
    auto q = make();
    BinaryReader r(doc);
    bool unknown = false;
    q->LoadFromFile(r, QString(), unknown);
    ASSERT_EQ(q->BitMapSource.size(), QSize(6, 6));
    // JPEG is lossy, so the red may drift a little even in a picture of one colour.
    EXPECT_NEAR(qRed(q->BitMapSource.pixel(3, 3)), 200, 8);
}

// ---------------------------------------------------------------- older forms

// The older record, written by the test at its own offsets.
QByteArray olderClipRecord(TMyCopyMode mode, double teta)
{
    // The record is 8 bytes shorter than the newer one. It lacks the strength, the image rotation,
    // the border style and the dash cap, so everything from TextureIndice on stands 8 bytes lower:
    // 4980 instead of 4988, the text at 5410 instead of 5418. Bytes not set here stay 0.
    QByteArray b(6440, '\0');
    b[0] = char(botRectangle);
    putF64(b, 8, 70);  // top
    putF64(b, 16, 20); // left
    putF64(b, 24, 40); // bottom
    putF64(b, 32, 60); // right
    putF64(b, 40, teta);
    put32(b, 4932, 4);
    b[4937] = char(bksColor);
    put32(b, 4940, 0x0000FF);
    put32(b, 4980, 3); // TextureIndice
    std::memcpy(b.data() + 4984, "bois", 4);
    // The strings are stored without a closing 0. This length, like those at 5392 and 6412, has to
    // match the characters copied.
    put32(b, 5184, 4);
    b[5188] = char(mode);
    std::memcpy(b.data() + 5189, "Serif", 5);
    put32(b, 5392, 5);
    b[5396] = char(77); // the character set stored: never used, the catalogue's is
    put32(b, 5404, 12); // font size
    b[5409] = char(taLeftJustify);
    std::memcpy(b.data() + 5410, "vieux", 5);
    put32(b, 6412, 5);
    putF64(b, 6416, 1);
    putF64(b, 6424, 1);
    return b;
}

TEST_F(FormsTest, OlderRecordsReadAtTheirOwnOffsetsAndKeepTheFieldsTheyLack)
{
    const QByteArray record = olderClipRecord(cmmSrcCopy, 0.25);
    QByteArray data(8, '\0');
    // Only the low half of the 8-byte size is written; the upper four bytes are already 0.
    put32(data, 0, uint32_t(record.size()));
    data += record;
    auto o = make();
    // The older record has no place for the border style or the strength. They are given unusual
    // values first, so the test can see that the paste leaves them alone.
    o->BorderStyle = gpsDot;
    o->TranslucideStrength = 0.5f;
    // Starts at true so that the paste itself has to clear it; a call that did nothing would not
    // pass.
    bool failed = true;
    // The true argument selects the older layout; the pastes of the newer record pass false.
    o->PasteFromClipboardData(data, true, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(o->TextureIndice, 3);
    EXPECT_EQ(o->TextureName, QStringLiteral("bois"));
    EXPECT_EQ(o->TextFont.Name, QStringLiteral("Serif"));
    EXPECT_EQ(o->TextFont.Size, 12);
    // The character set is asked of the host by font name, so the 77 put in the record must not
    // come through.
    EXPECT_EQ(o->TextFont.Charset, host.FontCharset(QStringLiteral("Serif")));
    EXPECT_EQ(o->Text, QStringLiteral("vieux"));
    EXPECT_EQ(o->BorderWidth, 4);
    EXPECT_EQ(o->BkgBrushColor, 0x0000FF);
    EXPECT_DOUBLE_EQ(o->Teta, 0.25);
    EXPECT_EQ(o->BorderStyle, gpsDot);
    EXPECT_EQ(o->TranslucideStrength, 0.5f);
}

TEST_F(FormsTest, FirstDocumentsTurnSmoothingOffForTranslucentQuarterTurns)
{
    // Both conditions are needed to turn smoothing off: a translucent copy mode and a multiple of
    // a quarter turn. The last two cases miss one each: 0.3 is not a quarter turn, and cmmSrcCopy
    // is not translucent.
    struct Case {
        TMyCopyMode Mode;
        double Teta;
        bool Nice;
    };
    const Case cases[] = {{cmmSrcAnd, Pi / 2, false},
                          {cmmGrayScaleTransparent, Pi, false},
                          {cmmSrcInvert, 3 * Pi / 2, false},
                          {cmmSrcAnd, 0.3, true},
                          {cmmSrcCopy, Pi / 2, true}};
    for (const Case &c : cases) {
        // The 1.0 document record: the older record's layout behind the depth.
        const QByteArray clip = olderClipRecord(c.Mode, c.Teta);
        // This record is 8 bytes shorter than the 2.0 one of 5344. Its first four bytes, the
        // depth, stay 0.
        QByteArray rec(5336, '\0');
        // From 8 to 4979 the two layouts agree, so the bytes go over unchanged; only the kind has
        // to move, from 0 to 4.
        std::memcpy(rec.data() + 8, clip.constData() + 8, 4980 - 8);
        rec[4] = clip[0];
        // Copies the texture fields, the copy mode and the first 100 characters of the font name,
        // up to byte 5288. The document's name field ends there, so the fields after it are
        // written again 100 bytes lower, the name's length at 5292 instead of 5392.
        std::memcpy(rec.data() + 4980, clip.constData() + 4980, 5189 + 100 - 4980);
        put32(rec, 5292, 5);
        put32(rec, 5304, 12);
        putF64(rec, 5312, 1);
        putF64(rec, 5320, 1);
        QByteArray doc = QByteArray("BitMapObjectJorvane1.0", 23) + rec + QByteArray("vieux", 6);
        auto o = make();
        // Smoothing is on before the load, so a false afterwards can only come from reading the
        // document.
        o->NiceImageRotation = true;
        BinaryReader r(doc);
        bool unknown = false;
        o->LoadFromFile(r, QString(), unknown);
        ASSERT_FALSE(unknown);
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(o->GetNiceImageRotation(), c.Nice) << int(c.Mode) << " " << c.Teta;
        EXPECT_EQ(o->CopyMode, c.Mode);
        EXPECT_EQ(o->Text, QStringLiteral("vieux"));
        EXPECT_EQ(o->TextureName, QStringLiteral("bois"));
    }
}

// ---------------------------------------------------------------- damaged records

TEST_F(FormsTest, DamagedRecordsFailThePasteAndAreUnknownToDocuments)
{
    struct Case {
        const char *Name;
        int ClipAt;  // in the record; -1: none
        int DocAt;   // in the document record; -1: none
        // Two cases have no place here: the text length, which the document record does not store,
        // and the size prefix.
        int Bytes;   // 1, 4 or 8 (a Double), 0 for the size prefix
        double Value;
    };
    // Every Double and Single that is tried must be refused when it is not finite, because such a
    // value would spoil the geometry computed from it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"kind 48", 0, 4, 1, 48},
        {"fill style", 4937, 4937, 1, 6},
        {"brush style", 4944, 4944, 1, 47},
        {"gradient", 4976, 4976, 1, 22},
        {"gradient colours", 4977, 4977, 1, 3},
        {"pen style", 4985, 4985, 1, 8},
        {"dash cap", 4986, 4986, 1, 3},
        {"copy mode", 5196, 5196, 1, 16},
        {"font style", 5416, 5316, 1, 16},
        {"alignment", 5417, 5317, 1, 3},
        {"negative count", 1664, 1664, 4, -1},
        {"negative control count", 4904, 4904, 4, -5},
        {"text length", 6420, -1, 4, 1001},
        {"font name length", 5400, 5300, 4, 201},
        {"texture name length", 5192, 5192, 4, -1},
        {"world edge NaN", 8, 8, 8, nan},
        {"angle infinite", 40, 40, 8, inf},
        {"point NaN", 64, 64, 8, nan},
        {"scale infinite", 6424, 5320, 8, -inf},
        {"strength NaN", 4980, 4980, 5, nan},
        {"size past the block", -1, -1, 0, 1},
    };
    // One sound object gives both forms, and each case patches a copy of them, so there is exactly
    // one damage at a time.
    auto o = sample();
    const QByteArray clip = stream(*o);
    const QByteArray doc = document(*o);
    for (const Case &c : cases) {
        const auto patch = [&](QByteArray &b, int at) {
            if (c.Bytes == 1)
                b[at] = char(int(c.Value));
            else if (c.Bytes == 4)
                put32(b, at, uint32_t(int32_t(c.Value)));
            else if (c.Bytes == 5)
                put32(b, at, std::bit_cast<uint32_t>(float(c.Value)));
            else if (c.Bytes == 8)
                putF64(b, at, c.Value);
        };
        QByteArray data = clip;
        if (c.Bytes == 0)
            put32(data, 0, uint32_t(data.size() - 8 + int(c.Value)));
        else
            patch(data, 8 + c.ClipAt);
        auto p = make();
        const int before = messages.MessageCount;
        bool failed = false;
        p->PasteFromClipboardData(data, false, failed);
        EXPECT_TRUE(failed) << c.Name;
        // Exactly one message is wanted for each failed paste; two for the same damage would fail
        // here too.
        EXPECT_EQ(messages.MessageCount, before + 1) << c.Name;
        EXPECT_EQ(messages.LastText, QStringLiteral("Impossible de charger l'objet depuis le presse-papiers!"));
        if (c.DocAt < 0)
            continue;
        QByteArray d = doc;
        // The same damage is applied at the document's own offset. There it shows as an unknown
        // object and not as a failed paste.
        patch(d, DocHeader + c.DocAt);
        auto q = make();
        BinaryReader r(d);
        bool unknown = false;
        q->LoadFromFile(r, QString(), unknown);
        EXPECT_TRUE(unknown) << c.Name;
    }
    // Too short for the record, or for its own size prefix.
    for (const QByteArray &data : {clip.left(8 + 6000), clip.left(5)}) {
        QByteArray cut = data;
        // The prefix is made to agree with the shortened data, so the refusal comes from the
        // record being incomplete and not from a wrong size. The 5-byte case has no whole prefix
        // to correct.
        if (cut.size() > 8)
            put32(cut, 0, uint32_t(cut.size() - 8));
        auto p = make();
        bool failed = false;
        p->PasteFromClipboardData(cut, false, failed);
        EXPECT_TRUE(failed);
    }
    // Counts beyond the slots read as the slots.
    QByteArray many = clip;
    // A count that is too high is cut to the slots, unlike a negative one, which is refused: 150
    // becomes 100 and 300 becomes 202. The slots fill 64 to 1663 and 1672 to 4903 at 16 bytes a
    // point.
    put32(many, 8 + 1664, 150);
    put32(many, 8 + 4904, 300);
    auto p = make();
    bool failed = true;
    p->PasteFromClipboardData(many, false, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(p->ParamArray.size(), 100u);
    EXPECT_EQ(p->ParamSupArray.size(), 202u);
    // The arrays that accompany the points must get the same sizes, or code going through them
    // together would read past an end.
    EXPECT_EQ(p->FOldParamArray.size(), 100u);
    EXPECT_EQ(p->FParamSupArrayDelta.size(), 202u);
}

// ---------------------------------------------------------------- placement

TEST_F(FormsTest, APastedCopyLandsTenPixelsFurtherAndStaysOnTheGraph)
{
    // A copy goes 10 pixels right and down: 10..50 becomes 20..60, and top 80, row 20, becomes row
    // 30. If that leaves the graph it goes the other way: 50..95 would reach 105, so it lands on
    // 40..85. A frame too wide for both, 0..120, is set against the right edge at -20..100, and
    // one reaching left, -30..20, starts at column 0.
    struct Case {
        const char *Name;
        double L, T, R, B;       // world frame of the copied object
        int PL, PT, PR, PB;      // pixel frame of the pasted one
    };
    // One pixel per unit: pixel column x, pixel row 100 - y.
    const Case cases[] = {
        {"inside", 10, 80, 50, 60, 20, 30, 60, 50},
        {"near the right edge: 10 px left", 50, 80, 95, 60, 40, 30, 85, 50},
        {"wider than the graph: on its right edge", 0, 80, 120, 60, -20, 30, 100, 50},
        {"reaching left: from column 0", -30, 80, 20, 60, 0, 30, 50, 50},
        {"near the bottom: 10 px up", 10, 20, 50, 2, 20, 70, 60, 88},
        {"mirrored", 50, 80, 10, 60, 60, 30, 20, 50},
        {"mirrored near the right edge", 95, 80, 50, 60, 85, 30, 40, 50},
        {"upside down near the bottom", 10, 2, 50, 20, 20, 88, 60, 70},
    };
    for (const Case &c : cases) {
        auto o = sample();
        o->SetWorldRect(c.L, c.T, c.R, c.B);
        auto p = make();
        bool failed = true;
        p->PasteFromClipboardData(clipData(*o), false, failed);
        // Stops the test here, because the frames checked next mean nothing after a failed paste.
        ASSERT_FALSE(failed) << c.Name;
        EXPECT_EQ(p->FPixelRect.Left, c.PL) << c.Name;
        EXPECT_EQ(p->FPixelRect.Top, c.PT) << c.Name;
        EXPECT_EQ(p->FPixelRect.Right, c.PR) << c.Name;
        EXPECT_EQ(p->FPixelRect.Bottom, c.PB) << c.Name;
        // The orientation is kept, and the pending moves are gone.
        EXPECT_EQ(p->FWorldRect.Right < p->FWorldRect.Left, c.R < c.L) << c.Name;
        // World y goes up, so an upright frame has its top above its bottom; only the last case
        // has them reversed.
        EXPECT_EQ(p->FWorldRect.Top < p->FWorldRect.Bottom, c.T < c.B) << c.Name;
        EXPECT_EQ(p->DXILeft, 0);
        // The centre must be that of the moved frame. Left at the old place, it would turn the
        // object around the wrong point.
        EXPECT_DOUBLE_EQ(p->FCenter.X, (p->FRealPixelRect.Left + p->FRealPixelRect.Right - 1) / 2);
    }
}

TEST_F(FormsTest, StreamsPlaceByVersionAndPlacement)
{
    auto o = sample();
    // Fractions of a pixel show whether a frame was kept as stored or went through whole pixels.
    o->SetWorldRect(10.25, 80.5, 50.75, 60.125);
    const QByteArray s = stream(*o) + QByteArray("tail");
    // A group member keeps its stored frame exactly; the reader stops after the block.
    auto member = make();
    BinaryReader r(s);
    member->LoadFromStream(r, 2, 1);
    EXPECT_EQ(member->FWorldRect.Left, 10.25);
    EXPECT_EQ(member->FWorldRect.Top, 80.5);
    EXPECT_EQ(member->FWorldRect.Right, 50.75);
    EXPECT_EQ(member->FWorldRect.Bottom, 60.125);
    // The four bytes of "tail" must remain unread, since in a stream other data may follow the
    // object.
    EXPECT_EQ(r.pos(), s.size() - 4);
    // Placement 0: 10 pixels further with the frame's pixel size.
    auto copy = make();
    BinaryReader r0(s);
    copy->LoadFromStream(r0, 0, 0);
    EXPECT_DOUBLE_EQ(copy->FWorldRect.Left, 20.25);
    EXPECT_DOUBLE_EQ(copy->FWorldRect.Top, 70.5);
    // The right edge is rebuilt from the pixel width and not moved by 10, which would give 60.75.
    // A width counts both edge pixels, so it spans Width - 1 units.
    EXPECT_DOUBLE_EQ(copy->FWorldRect.Right, 20.25 + (copy->Width - 1));
    // An unknown version reads nothing.
    auto none = make();
    BinaryReader r3(s);
    none->LoadFromStream(r3, 3, 0);
    // The position stays at 0, so the caller can still read the data some other way.
    EXPECT_EQ(r3.pos(), 0);
    EXPECT_NE(none->Text, o->Text);
}

// ---------------------------------------------------------------- clipboard and picture

TEST_F(FormsTest, CopyPutsTheBlockAndAPictureOfTheFillOnTheClipboard)
{
    // Qt's clipboard needs a running GUI application, so this comes before any drawing or copying.
    guiTestApplication();
    auto o = make(botRectangle);
    o->SetWorldRect(20, 80, 60, 50);
    o->BBorder = false;
    o->BBkgColor = true;
    o->BkgStyle = bksColor;
    o->BkgBrushStyle = mbsSolid;
    o->BkgBrushStyleColor = 0x0000FF; // red
    o->CopyMode = cmmSrcCopy;
    o->FTranslucide = false;
    // An object that has drawn nothing renders no picture, as the next test shows, so it is drawn
    // before the copy.
    o->Draw(1);
    ASSERT_TRUE(o->CopyToClipboard());
    const std::optional<QByteArray> block = ObjectBlockOnClipboard(QStringLiteral("CF_MYBITMAPOBJECTVS1P1"));
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->size(), 8 + 6448);
    EXPECT_EQ(i64(*block, 0), 6448);
    const QImage picture = ClipboardPicture();
    ASSERT_FALSE(picture.isNull());
    // The frame goes from 20 to 60, which is 41 pixels with both edges; the picture may be larger
    // but never narrower.
    EXPECT_GE(picture.width(), 41);
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(Qt::red));
    auto p = make();
    bool failed = true;
    p->PasteFromClipboard(failed);
    ASSERT_FALSE(failed);
    // The pasted copy is 10 pixels further: column 20 becomes 30, and world top 80, row 20,
    // becomes row 30.
    EXPECT_EQ(p->FPixelRect.Left, 30);
    EXPECT_EQ(p->FPixelRect.Top, 30);
    EXPECT_EQ(p->BkgBrushStyleColor, 0x0000FF);
}

TEST_F(FormsTest, RenderingAloneGivesTheWorldWindowBack)
{
    guiTestApplication();
    auto o = make(botEllipse);
    o->BBorder = true;
    o->BorderWidth = 4;
    o->BorderColor = 0x000000;
    o->BBkgColor = false;
    o->BkgStyle = bksClear;
    // Far larger than the screen: drawn smaller.
    o->SetWorldRect(0, 5000, 5000, 0);
    o->Teta = o->FOldTeta = 0.4;
    QImage picture;
    o->RenderToBitmap(picture);
    ASSERT_FALSE(picture.isNull());
    const int screen = ScreenHeight();
    ASSERT_GT(screen, 0);
    // The border and its turned corners add a few pixels to the screen's height.
    EXPECT_LE(std::max(picture.width(), picture.height()), screen + 20);
    EXPECT_GE(std::max(picture.width(), picture.height()), screen - 20);
    // Rendering at another size must leave no trace: the window's limits and the object's
    // full-size pixel frame have to be those from before the call.
    EXPECT_EQ(o->FXMax, 100);
    EXPECT_EQ(o->FYMax, 100);
    EXPECT_EQ(o->FPixelRect.Right, 5000);
    // An object that drew nothing gives no picture.
    o->BDrawnSomething = false;
    // The same QImage still holds the first picture, so a null result also shows that the call
    // clears what it was given.
    o->RenderToBitmap(picture);
    EXPECT_TRUE(picture.isNull());
}

// ---------------------------------------------------------------- objects block

TEST_F(FormsTest, TheObjectsBlockWritesByDepthAndRefusesWhatItCannotRead)
{
    // A depth below the background's is written too: the count must match what follows.
    const int depths[] = {2, -1, 1, -5};
    // The depths are added out of order, with two negative ones, so the sorted result cannot come
    // from the order of insertion.
    for (const int d : depths) {
        auto o = sample();
        o->IZProf = d;
        host.Tables.BitMapObjects.push_back(std::move(o));
    }
    // The objects were pushed straight into their own table, so the common table has to be rebuilt
    // before the block is written.
    host.Tables.RebuildTabBaseGraphObject();
    QByteArray block;
    BinaryWriter w(&block);
    WriteObjectBlock(w, QString(), host.Tables);
    // 16 + 23 + 5344 + 10 gives 5393 bytes an object. With the count in front and the closing
    // number behind, four objects make 21580 bytes.
    const int entry = 16 + DocHeader + 5344 + 10; // tag, header, record, text
    ASSERT_EQ(block.size(), 4 + 4 * entry + 4);
    EXPECT_EQ(i32(block, 0), 4);
    EXPECT_EQ(block.mid(4, 16), QByteArray("gotBitMapObject", 16));
    const int written[] = {-5, -1, 1, 2};
    // The depth is the first field of the document record, so it can be read right after the tag
    // and the header of each entry.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i32(block, 4 + i * entry + 16 + DocHeader), written[i]);
    EXPECT_EQ(i32(block, block.size() - 4), 0);

    // A second, empty host receives the objects, so nothing found there can be left from the
    // writing side.
    TFakeDrawingHost other;
    BinaryReader r(block);
    ReadObjectBlock(r, QString(), other, {0, 100, 0, 100});
    EXPECT_TRUE(r.atEnd());
    ASSERT_EQ(other.Tables.BitMapObjects.size(), 4u);
    EXPECT_EQ(other.Tables.TabBaseGraphObject.size(), 4u);
    EXPECT_EQ(other.Tables.BitMapObjects[1]->IZProf, -1);
    EXPECT_EQ(other.Tables.BitMapObjects[3]->Text, QStringLiteral("Bonjour é"));

    struct Case {
        const char *Name;
        QByteArray Bytes;
    };
    QByteArray unknownTag = block;
    unknownTag[4 + 3] = 'X';
    QByteArray zones = block;
    // The last four bytes were 0; a 1 there announces zones, which the reader refuses.
    put32(zones, zones.size() - 4, 1);
    QByteArray negative = block;
    put32(negative, 0, uint32_t(-1));
    QByteArray tooMany = block;
    // A count this high cannot fit in the data, and must end in the same error as the other
    // damage.
    put32(tooMany, 0, 1000000);
    QByteArray badHeader = block;
    badHeader[4 + 16 + 5] = 'X';
    const Case cases[] = {{"unknown tag", unknownTag},   {"zones", zones},
                          {"negative count", negative}, {"count past the data", tooMany},
                          {"unknown header", badHeader}, {"cut", block.left(block.size() - 2)}};
    for (const Case &c : cases) {
        // A new host for each case keeps objects read before the error from reaching the next one.
        TFakeDrawingHost h;
        BinaryReader rc(c.Bytes);
        EXPECT_THROW(ReadObjectBlock(rc, QString(), h, {0, 100, 0, 100}), BinaryFieldError)
            << c.Name;
    }
}

} // namespace
