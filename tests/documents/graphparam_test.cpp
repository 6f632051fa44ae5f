/*
 * Checks the fixed binary layout of the graph parameter records, 15736 bytes in 2D and 17448 in
 * 3D, and of the background record. A visitor first measures the field lists; the other tests
 * mostly take the default records from the shared state behind graphParams(), change a copy, write
 * it to bytes and read it back. Reading either repairs a value, as with damaged counts, or throws
 * BinaryFieldError and leaves the record as it was. The defaults exist only after Initialize, and
 * the state is shared by the whole process, so a test that fills it also resets it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "common/files/binaryfields.h"
#include "documents/graphparam.h"

using namespace jorvane;

namespace {

// Adjacent literals in the tables below join before they arrive here, so "46285829" "00" is five
// bytes: four characters and their terminator.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h));
}

// mid returns fewer bytes when the range passes the end, so a record that is too short shows up as
// a difference.
QByteArray bytesAt(const QByteArray &b, int at, int n)
{
    return b.mid(at, n);
}

// Fills the shared records with the defaults for a system that has Microsoft Sans Serif, and
// resets them afterwards so that no test sees the changes of another.
struct Initialised : ::testing::Test {
    void SetUp() override { graphParams().Initialize(GraphFontDefault(true)); }
    void TearDown() override { graphParams().reset(); }
};

// Collects every field's bytes, to check that the field lists stay inside their records and
// never overlap.
class ExtentCollector : public TRecordFieldVisitor {
public:
    // Sorted by offset, so that a new field needs comparing only with its two neighbours, whatever
    // order the fields are visited in.
    std::map<int, int> extents; // offset -> width
    int overlaps = 0;
    void add(int at, int width)
    {
        // lower_bound finds the first field at or after this offset. It overlaps when it starts
        // before the new one ends; a second field at the same offset is caught here too.
        auto next = extents.lower_bound(at);
        if (next != extents.end() && next->first < at + width)
            ++overlaps;
        // The field before overlaps when it reaches past the new offset: 4 bytes at 8 end at 12,
        // so a field at 11 is counted.
        if (next != extents.begin() && std::prev(next)->first + std::prev(next)->second > at)
            ++overlaps;
        extents[at] = width;
    }
    // The end of the field with the highest offset. It is the end of the whole list as long as no
    // fields overlap, which is why the tests check overlaps first.
    int end() const { return extents.empty() ? 0 : extents.rbegin()->first + extents.rbegin()->second; }
    void Bool(int at, bool &) override { add(at, 1); }
    void Byte(int at, uint8_t &) override { add(at, 1); }
    void Int(int at, int32_t &) override { add(at, 4); }
    void Single(int at, float &) override { add(at, 4); }
    void Double(int at, double &) override { add(at, 8); }
    // Both kinds of text take 100 bytes in the record, also the one kept as a QString in memory.
    void Text(int at, TChar100 &) override { add(at, 100); }
    void Text(int at, QString &) override { add(at, 100); }
    // A picture has only a 4-byte slot in the record; its pixels are not part of it.
    void Picture(int at, QImage &) override { add(at, 4); }
    // The value comes by copy, not by reference: a reading visitor has no field to store into.
    void Fixed(int at, int32_t) override { add(at, 4); }
};

QImage somePicture()
{
    // The contents do not matter; the tests only ask whether a picture is null after reading or
    // finalising.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

TEST(GraphParamFields, FieldListsStayInsideTheirRecordsWithoutOverlap)
{
    // The 3D record derives from the 2D one, so one object serves both field lists.
    TGraphParam3D r3;
    ExtentCollector c2;
    VisitGraphParam2D(r3, c2);
    EXPECT_EQ(c2.overlaps, 0);
    // The list must start at offset 0 and end at the record size. Gaps between fields are not
    // counted, since the record has padding.
    EXPECT_EQ(c2.extents.begin()->first, 0);
    EXPECT_EQ(c2.end(), GraphParam2DSize);

    ExtentCollector c3;
    VisitGraphParam3D(r3, c3);
    EXPECT_EQ(c3.overlaps, 0);
    EXPECT_EQ(c3.end(), 17445); // the last field is the byte at 17444; 3 bytes of padding

    TGraphBackgroundParam bkg;
    ExtentCollector cb;
    VisitGraphBackgroundParam(bkg, cb);
    EXPECT_EQ(cb.overlaps, 0);
    EXPECT_EQ(cb.end(), GraphBackgroundParamSize);
}

TEST_F(Initialised, DefaultRecordBytesAtTheListedOffsets)
{
    const QByteArray b = GraphParam2DToBytes(graphParams().GraphParamDefault);
    ASSERT_EQ(b.size(), 15736);
    // Each case compares as many bytes as its hex text holds. Numbers are stored lowest byte
    // first: 06000000 is the integer 6.
    struct Case {
        int at;
        const char *bytes;
    } cases[] = {
        {0, "01"},
        {408, "ffffff00"},
        {416, "0000ff00"},
        {448, "06000000"},
        {504, "5800"},           // "X"
        {664, "46285829" "00"},  // "F(X)"
        {767, "02"},
        {784, "00000000000024c0"}, // -10.0
        {1077, "7465787465" "00"}, // "texte"
        {1216, "1f856b3e"},        // 0.23f
        {3912, "06000000"},
        {15700, "01"},
        {15704, "02000000"},
        {15464, "cd3b7f669ea0f6bf"}, // -sqrt(2)
        {15632, "05000000"},
        {436, "0000000000000000"},
    };
    for (const Case &c : cases) {
        // Both sides are compared as hex text, which makes a failure readable.
        const QByteArray want = hex(c.bytes);
        EXPECT_EQ(bytesAt(b, c.at, want.size()).toHex(), want.toHex()) << "offset " << c.at;
    }
    // The current domain repeats the reference one.
    EXPECT_EQ(b.mid(848, 48), b.mid(784, 48));
    // Shape kinds: the computed defaults.
    const TGraphParam2D &d = graphParams().GraphParamDefault;
    // 100 * sqrt(3) / 2 is 86.6, rounded to 87. The next width starts from that rounded 87, not
    // from 86.6: 87 * sqrt(3) / 2 is 75.3, so 75.
    EXPECT_EQ(d.ShapeKinds[botEquiTriangle].Height, int(std::lround(100 * std::sqrt(3.0) / 2)));
    EXPECT_EQ(d.ShapeKinds[botEquiTriangleH].Width, int(std::lround(87 * std::sqrt(3.0) / 2)));
    const double H = 100, W = 87;
    // With H = 100 and W = 87 the root is about 144.58, divided by sqrt(3) about 83.47, so the
    // parameter is (100 - 83.47 + 33.33) / 100, about 0.4986.
    EXPECT_DOUBLE_EQ(d.ShapeKinds[botHexagone].Param,
                     (H - std::sqrt(4 * H * H / 3 + W * W) / std::sqrt(3.0) + H / 3) / H);
    EXPECT_DOUBLE_EQ(d.ShapeKinds[botOctogone].Param, 2 - std::sqrt(2.0));
    double y = 0;
    std::memcpy(&y, b.constData() + 2312 + 16 + 8, 8); // second point of list A: (0.5, 0.3)
    // The list starts at 2312; 16 bytes skip its first point and 8 more the x of the second. Exact
    // equality holds because the double is stored bit for bit.
    EXPECT_EQ(y, 0.3);
}

TEST_F(Initialised, ThreeDimensionalDefaults)
{
    // The 3D record begins with the 2D fields at the same offsets, but with defaults of its own:
    // the bound at 784 is -1 here and -10 in the 2D record.
    const QByteArray b = GraphParam3DToBytes(graphParams().GraphParam3DDefault);
    ASSERT_EQ(b.size(), 17448);
    struct Case {
        int at;
        const char *bytes;
    } cases[] = {
        {15688, "0000ff00"},
        {15800, "9121cb54"},
        {17200, "28000000"},
        {17240, "28000000"},
        {784, "000000000000f0bf"}, // -1
        {848, "000000000000f0bf"},
        {816, "0000000000000040"}, // the step stays 2
        {16368, "5800"},           // "X"
        {16596, "5900"},           // "Y"
        {17304, "050004"},         // tmfGrad, mtmmUser, tgsfGradXY
    };
    for (const Case &c : cases) {
        const QByteArray want = hex(c.bytes);
        EXPECT_EQ(bytesAt(b, c.at, want.size()).toHex(), want.toHex()) << "offset " << c.at;
    }
    float teta = 0;
    std::memcpy(&teta, b.constData() + 15772, 4);
    // Teta is measured from the z axis: arccos of z over the length of (8, 8, 6).
    EXPECT_NEAR(teta, std::acos(6 / std::sqrt(164.0)), 1e-7);
    // The check above tolerates rounding; this one fixes the exact single-precision value that
    // goes into the record.
    EXPECT_EQ(teta, 1.0831801f);
    // The surface brush: style colour blue at 17292, width 1, brush colour lime at 17300.
    EXPECT_EQ(bytesAt(b, 17288, 16).toHex(), hex("000000000000ff000100000000ff0000").toHex());
    // In memory a colour has red in its lowest byte, so blue is 0x00FF0000 and lime 0x0000FF00,
    // the same values as in the bytes above.
    EXPECT_EQ(graphParams().GraphParam3DDefault.FunctionStyle3D.BkgBrushStyleColor, 0x00FF0000);
    EXPECT_EQ(graphParams().GraphParam3DDefault.FunctionStyle3D.BkgBrushColor, 0x0000FF00);
    // The extension record is 2000 bytes, all zero by default.
    EXPECT_EQ(GraphParam3DExtToBytes(graphParams().GraphParam3DExtDefault), QByteArray(2000, '\0'));
    const QByteArray bkg = GraphBackgroundParamToBytes(graphParams().GraphBackgroundDefault);
    EXPECT_EQ(bkg.mid(0, 16).toHex(), hex("00010000ffffff0001000000c0c0c000").toHex());
    EXPECT_EQ(bkg.mid(48, 4).toHex(), QByteArray("ffffffff"));
}

TEST_F(Initialised, WindowRecordsStartAsTheDefaults)
{
    const GraphParamState &s = graphParams();
    // The records are compared through their bytes, which covers every written field at once.
    const QByteArray d = GraphParam2DToBytes(s.GraphParamDefault);
    EXPECT_EQ(GraphParam2DToBytes(s.GraphParam), d);
    EXPECT_EQ(GraphParam2DToBytes(s.GraphParamClone), d);
    EXPECT_EQ(GraphParam3DToBytes(s.GraphParam3D), GraphParam3DToBytes(s.GraphParam3DDefault));
    // The names differ only in case but are separate fields: XMin and DY belong to the domain
    // shown, xmin and yincrement to the reference domain. At the start they agree.
    EXPECT_EQ(s.GraphParam.XMin, s.GraphParam.xmin);
    EXPECT_EQ(s.GraphParam.DY, s.GraphParam.yincrement);
    EXPECT_EQ(Char100ToStr(s.GraphParam.TextStyle.FontName), "Microsoft Sans Serif");
}

TEST(GraphParamDefaults, WithoutMicrosoftSansSerifEveryFontIsMsSansSerif)
{
    // Does without the fixture, because the font is chosen when Initialize runs. Hence the reset
    // at the end; the EXPECT checks do not leave the test early, so it is reached.
    graphParams().Initialize(GraphFontDefault(false));
    const TGraphParam3D &r = graphParams().GraphParam3DDefault;
    for (const TChar100 *f : {&r.POLNAME_GRAPH_AXEX, &r.POLNAME_GRAPH_AXEY, &r.POLNAME_GRAPH_AXEXLABEL,
                              &r.POLNAME_GRAPH_AXEYLABEL, &r.TextStyle.FontName, &r.ShapeStyle.FontName,
                              &r.LabelsAxes[0].PolName, &r.LabelsAxes[2].PolName,
                              &r.TextAxes[1].PolName})
        EXPECT_EQ(Char100ToStr(*f), "MS Sans Serif");
    graphParams().reset();
}

TEST_F(Initialised, WriteReadWriteIsByteIdenticalAndPicturesReadAsNone)
{
    TGraphParam3D r = graphParams().GraphParam3DDefault;
    // Pictures are set in several styles so that the zero bytes found in their slots below come
    // from the writer and not from empty fields.
    r.TextStyle.BkgBrushBitMap = somePicture();
    r.FillZoneStyle.TextureBitMap = somePicture();
    r.FunctionStyle3D.BitMap = somePicture();
    // Cleared first, so that no byte of the default label can remain in the array behind the new
    // text.
    r.LabelAxeXValue = {};
    StrToChar100(QString(150, QLatin1Char('w')), r.LabelAxeXValue); // cut to 99
    r.ArrowStyle.LastDirX = 0.125;
    r.FunctionStyle3D.TextureName = QStringLiteral("bois clair");

    QByteArray first;
    BinaryWriter w(&first);
    WriteGraphParam3D(w, r);
    EXPECT_EQ(first.size(), 17448);
    // These are picture slots, and they must be zero whether or not a picture was set.
    for (int at : {1228, 1232, 1388, 1392, 15656, 15660, 17416})
        EXPECT_EQ(first.mid(at, 4), QByteArray(4, '\0')) << at;
    // The text field starts at 504: its last kept letter is at 504 + 98, the 99th, and the
    // terminator takes the hundredth byte.
    EXPECT_EQ(first.at(504 + 98), 'w');
    EXPECT_EQ(first.at(504 + 99), '\0');

    TGraphParam3D back;
    // The target already holds a picture, to show that reading clears it and does not merely leave
    // an empty field empty.
    back.FillZoneStyle.TextureBitMap = somePicture();
    BinaryReader rd(first);
    ReadGraphParam3D(rd, back);
    EXPECT_TRUE(back.TextStyle.BkgBrushBitMap.isNull());
    EXPECT_TRUE(back.FillZoneStyle.TextureBitMap.isNull());
    EXPECT_TRUE(back.FunctionStyle3D.BitMap.isNull());
    EXPECT_EQ(back.ArrowStyle.LastDirX, 0.125);
    EXPECT_EQ(back.FunctionStyle3D.TextureName, "bois clair");
    // The pictures are lost on the way, but their slots were zero in the first writing too, so the
    // two writings agree byte for byte.
    EXPECT_EQ(GraphParam3DToBytes(back), first);

    TGraphBackgroundParam bkg = graphParams().GraphBackgroundDefault;
    bkg.BrushBitMap = somePicture();
    // A value set by the test, carried through the bytes along with the defaults.
    bkg.BKGGRADENDCOLOR_BKG = 0x123456;
    TGraphBackgroundParam bkgBack;
    GraphBackgroundParamFromBytes(GraphBackgroundParamToBytes(bkg), bkgBack);
    EXPECT_TRUE(bkgBack.BrushBitMap.isNull());
    EXPECT_EQ(GraphBackgroundParamToBytes(bkgBack), GraphBackgroundParamToBytes(bkg));
}

TEST_F(Initialised, ForeignBytesInPaddingReservedAndPictureSlotsAreWrittenAsZero)
{
    QByteArray file = GraphParam2DToBytes(graphParams().GraphParamDefault);
    // Foreign bytes go into padding and picture slots. Reading must not keep them, so that writing
    // the record again gives zeros there.
    for (int at : {436, 443, 405, 406, 1228, 15660, 15638, 2308, 15699})
        file[at] = char(0x5A);
    file[15628] = char(0x33); // reserved, never read
    TGraphParam2D r;
    GraphParam2DFromBytes(file, r);
    const QByteArray again = GraphParam2DToBytes(r);
    for (int at : {436, 443, 405, 1228, 15660, 15638, 2308, 15699})
        EXPECT_EQ(again.at(at), '\0') << at;
    // The reserved four bytes come back as zero, and the integer 5 that follows at 15632 is
    // unharmed.
    EXPECT_EQ(again.mid(15628, 8).toHex(), QByteArray("0000000005000000"));
}

TEST_F(Initialised, DamagedCountsAndShortDataAreRefused)
{
    QByteArray file = GraphParam2DToBytes(graphParams().GraphParamDefault);
    // The low byte 0xE8 and the next byte 0x03 make 232 + 3 * 256 = 1000; the two higher bytes are
    // already zero from the default count of 6.
    file[3912] = char(0xE8); // 1000 points in a list of 100
    file[3913] = char(0x03);
    // Four bytes of 0xFF are -1 as a signed integer.
    file[15240] = char(0xFF); // a negative count
    file[15241] = char(0xFF);
    file[15242] = char(0xFF);
    file[15243] = char(0xFF);
    TGraphParam2D r;
    GraphParam2DFromBytes(file, r);
    // A damaged count does not refuse the record: it is brought into the list's range, 1000 down
    // to 100 and -1 up to 0.
    EXPECT_EQ(r.FreePolyLinePoints.Count, 100);
    EXPECT_EQ(r.FreeSPolygonControls.Count, 0);

    // A short block throws and leaves the record as it was.
    TGraphParam2D kept = graphParams().GraphParamDefault;
    // A mark to recognise the old record by after the failed read; the 15000 bytes given below are
    // short of the 15736 needed.
    kept.GridWidth = 7;
    BinaryReader shortRead(file.left(15000));
    EXPECT_THROW(ReadGraphParam2D(shortRead, kept), BinaryFieldError);
    EXPECT_EQ(kept.GridWidth, 7);
}

TEST_F(Initialised, DomainsAndViewsNoWindowCanShowAreRefused)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    using Change2D = void (*)(TGraphParam2D &);
    // Each change breaks one rule in an otherwise good record. The bounds of the span case are
    // finite one by one, but their difference of 3.4e308 overflows a double to infinity.
    const struct {
        const char *what;
        Change2D change;
    } cases2D[] = {
        {"shown x bounds equal", [](TGraphParam2D &r) { r.XMin = r.XMax = 0; }},
        {"shown y bounds the wrong way", [](TGraphParam2D &r) { r.YMin = 1.829e-307, r.YMax = -8.371e298; }},
        {"reference x bound not a number", [](TGraphParam2D &r) { r.xmin = nan; }},
        {"reference y bound infinite", [](TGraphParam2D &r) { r.ymax = inf; }},
        {"a span beyond the numbers", [](TGraphParam2D &r) { r.XMin = -1.7e308, r.XMax = 1.7e308; }},
        {"a step of zero", [](TGraphParam2D &r) { r.DX = 0; }},
        {"a negative step", [](TGraphParam2D &r) { r.yincrement = -0.2; }},
        {"a step not a number", [](TGraphParam2D &r) { r.DY = nan; }},
    };
    using Change3D = void (*)(TGraphParam3D &);
    // Fields that only the 3D record has: the camera and the step counts of a new surface.
    const struct {
        const char *what;
        Change3D change;
    } cases3D[] = {
        {"the camera's scale not a number", [](TGraphParam3D &r) { r.CameraScale = std::nanf(""); }},
        {"the camera's position infinite", [](TGraphParam3D &r) { r.CameraPosition[1] = HUGE_VALF; }},
        {"a new surface's x step count of 16,711,935", [](TGraphParam3D &r) { r.FunctionStyle3D.NXStep = 16711935; }},
        {"a negative y step count", [](TGraphParam3D &r) { r.FunctionStyle3D.NYStep = -1; }},
    };
    // True only when the reader throws BinaryFieldError and the record's bytes are the same as
    // before. A read that succeeds gives false; an exception of another type is not caught and
    // fails the test.
    const auto refused = [](const QByteArray &bytes, auto read, auto kept) {
        auto record = kept;
        BinaryReader f(bytes);
        try {
            read(f, record);
        } catch (const BinaryFieldError &) {
            return GraphParam3DToBytes(record) == GraphParam3DToBytes(kept);
        }
        return false;
    };
    const TGraphParam3D defaults = graphParams().GraphParam3DDefault;
    for (const auto &c : cases2D) {
        // The same change is made to a 2D and a 3D record, as the domain fields are common to both
        // and both readers must refuse them.
        TGraphParam2D r = graphParams().GraphParamDefault;
        c.change(r);
        TGraphParam3D r3 = defaults;
        c.change(r3);
        EXPECT_TRUE(refused(GraphParam2DToBytes(r), [](BinaryReader &f, TGraphParam3D &k) {
            // The reader takes a 2D record, so the 2D part is copied out and, after a successful
            // read, assigned back through the base class without touching the 3D fields.
            TGraphParam2D two = k;
            ReadGraphParam2D(f, two);
            static_cast<TGraphParam2D &>(k) = two;
        }, defaults)) << c.what;
        EXPECT_TRUE(refused(GraphParam3DToBytes(r3), ReadGraphParam3D, defaults)) << c.what;
    }
    for (const auto &c : cases3D) {
        TGraphParam3D r = defaults;
        c.change(r);
        EXPECT_TRUE(refused(GraphParam3DToBytes(r), ReadGraphParam3D, defaults)) << c.what;
    }
    // What the program gives: bounds either way round after a zoom are still ordered, a surface
    // without extent along x may keep any count there, one of 100,000 points along y.
    TGraphParam3D sound = defaults;
    // The span is only 2e-300, but it is ordered and finite, and that is enough.
    sound.XMin = -1e-300, sound.XMax = 1e-300;
    // With both x limits at 2 the surface has no extent along x, so the count of 16711935 that was
    // refused above is accepted.
    sound.FunctionStyle3D.XMinRe = sound.FunctionStyle3D.XMaxRe = 2;
    sound.FunctionStyle3D.NXStep = 16711935;
    sound.FunctionStyle3D.NYStep = 100000;
    TGraphParam3D back;
    BinaryReader f(GraphParam3DToBytes(sound));
    // Stops the test here if the record is refused, since the values checked next would not have
    // been read.
    ASSERT_NO_THROW(ReadGraphParam3D(f, back));
    EXPECT_EQ(back.FunctionStyle3D.NXStep, 16711935);
    EXPECT_EQ(back.XMax, 1e-300);
}

TEST_F(Initialised, FinalisationFreesThePicturesOfTheWindowRecords)
{
    GraphParamState &s = graphParams();
    // One picture goes into a 2D window record and one into a 3D clone, to show that Finalize
    // reaches both kinds. The fixture's reset still runs afterwards, on the finalised state.
    s.GraphParam.ShapeStyle.TextureBitMap = somePicture();
    s.GraphParam3DClone.FillZoneStyle.BkgBrushBitMap = somePicture();
    s.Finalize();
    EXPECT_TRUE(s.GraphParam.ShapeStyle.TextureBitMap.isNull());
    EXPECT_TRUE(s.GraphParam3DClone.FillZoneStyle.BkgBrushBitMap.isNull());
}
