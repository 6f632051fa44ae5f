// Mirrors of a shape, its style kept as the window's default (read back from the record's
// bytes at their documented offsets) and the marking of its texture in the texture table.
#include "drawing/bitmap/bitmapobject.h"

#include "fakedrawinghost.h"
#include "recordbytes.h"

#include "common/program/options.h"
#include "documents/graphparam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace jorvane;

namespace {

// Reads the bytes from offset up to the first zero byte, so a field must hold its text
// zero-terminated and Latin-1. The offset must lie within the array, which nothing here checks.
QString textAt(const QByteArray &bytes, int offset)
{
    return QString::fromLatin1(bytes.constData() + offset);
}

// The box of the pixels that are not white (inclusive).
TRect paintedBox(const QImage &im)
{
    // The box starts inside out, so the first painted pixel replaces all four sides. A wholly
    // white picture returns it unchanged, with Left beyond Right.
    TRect box{im.width(), im.height(), -1, -1};
    for (int j = 0; j < im.height(); ++j)
        for (int i = 0; i < im.width(); ++i)
            if (im.pixel(i, j) != qRgb(255, 255, 255))
                box = {std::min(box.Left, i), std::min(box.Top, j), std::max(box.Right, i),
                       std::max(box.Bottom, j)};
    return box;
}

// The fill is needed because a QImage built from a size holds uninitialised pixels.
QImage plainPicture(int w, int h)
{
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(Qt::gray);
    return p;
}

// The options are shared by the whole program: the constructor changes one and the destructor
// resets them, so that no test leaves its settings to the next.
struct ShapeStyleTest : ::testing::Test {
    TFakeDrawingHost host{201, 201}; // one pixel per world unit on the window 0..200
    ShapeStyleTest() { options().AntiAliasingOn = false; }
    ~ShapeStyleTest() override { options().reset(); }
    // The object draws on the host's own bitmap, which makes it an object of the window. The tests
    // of stored defaults depend on this, since an object on another picture stores nothing.
    std::unique_ptr<TBitMapObject> make(TBitMapObjectType kind)
    {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kind);
        o->SetWorldWindow(0, 200, 0, 200);
        // World y runs upwards and pixel y downwards: top 150 falls on row 200 - 150 = 50 and
        // bottom 90 on row 110. Both edges count, hence 120 - 40 + 1 = 81 columns and 110 - 50 + 1
        // = 61 rows.
        o->SetWorldRect(40, 150, 120, 90); // pixels 40..120 by 50..110: 81 x 61
        return o;
    }
};

} // namespace

// One mirror must swap the opposite sides of the world frame, the pixel frame and the offsets
// along its axis and leave the other axis alone. The same mirror again must restore every value
// exactly.
TEST_F(ShapeStyleTest, MirroringTwiceGivesTheShapeBack)
{
    struct Case {
        const char *name;
        void (TBitMapObject::*mirror)();
        bool swapsX, swapsY;
    };
    const Case cases[] = {{"horizontal", &TBitMapObject::MirrorHorizontal, true, false},
                          {"vertical", &TBitMapObject::MirrorVertical, false, true},
                          {"both", &TBitMapObject::MirrorBoth, true, true}};
    for (const Case &c : cases) {
        auto o = make(botRectangle);
        // Four different offsets, so that a mirror which forgot to swap a pair, or swapped the
        // wrong one, would show in the comparisons.
        o->SetPixelOffsets(3, -2, 5, 7);
        // These are copies taken before the mirror, which changes the object in place.
        const TDRect world = o->FWorldRect;
        const TRect pixels = o->FPixelRect;
        const double dxl = o->FDXLeft, dxr = o->FDXRight, dyt = o->FDYTop, dyb = o->FDYBottom;
        const int32_t ixl = o->DXILeft, ixr = o->DXIRight, iyt = o->DYITop, iyb = o->DYIBottom;
        // Cleared first, so that a true flag afterwards can come from the mirror alone.
        o->FBkgHasChanged = false;
        (o.get()->*c.mirror)();
        EXPECT_TRUE(o->FBkgHasChanged) << c.name;
        // With a horizontal mirror Left goes from 40 to 120. With a vertical one it stays at 40
        // and Top goes from 150 to 90.
        EXPECT_EQ(o->FWorldRect.Left, c.swapsX ? world.Right : world.Left) << c.name;
        EXPECT_EQ(o->FWorldRect.Top, c.swapsY ? world.Bottom : world.Top) << c.name;
        EXPECT_EQ(o->FPixelRect.Left, c.swapsX ? pixels.Right : pixels.Left) << c.name;
        EXPECT_EQ(o->FPixelRect.Bottom, c.swapsY ? pixels.Top : pixels.Bottom) << c.name;
        EXPECT_EQ(o->FDXLeft, c.swapsX ? dxr : dxl) << c.name;
        EXPECT_EQ(o->DYITop, c.swapsY ? iyb : iyt) << c.name;
        (o.get()->*c.mirror)();
        // The second mirror has run by now, so both sides of each pair are compared with the
        // copies, whatever the axis.
        EXPECT_EQ(o->FWorldRect.Left, world.Left) << c.name;
        EXPECT_EQ(o->FWorldRect.Right, world.Right) << c.name;
        EXPECT_EQ(o->FWorldRect.Top, world.Top) << c.name;
        EXPECT_EQ(o->FWorldRect.Bottom, world.Bottom) << c.name;
        EXPECT_EQ(o->FPixelRect.Left, pixels.Left) << c.name;
        EXPECT_EQ(o->FPixelRect.Right, pixels.Right) << c.name;
        EXPECT_EQ(o->FPixelRect.Top, pixels.Top) << c.name;
        EXPECT_EQ(o->FPixelRect.Bottom, pixels.Bottom) << c.name;
        EXPECT_EQ(o->FDXLeft, dxl);
        EXPECT_EQ(o->FDXRight, dxr);
        EXPECT_EQ(o->FDYTop, dyt);
        EXPECT_EQ(o->FDYBottom, dyb);
        EXPECT_EQ(o->DXILeft, ixl);
        EXPECT_EQ(o->DXIRight, ixr);
        EXPECT_EQ(o->DYITop, iyt);
        EXPECT_EQ(o->DYIBottom, iyb);
    }
}

TEST_F(ShapeStyleTest, AMirroredGradientIsReversedOnTheSamePixels)
{
    // A left-right gradient red to blue; mirrored, the frame covers the same pixels and the
    // colours run the other way. Both mirrors turn the vertical one over too.
    const struct {
        void (TBitMapObject::*mirror)();
        TGradientStyle style;
        // The points lie one pixel inside the frame of 40..120 by 50..110, at the middle (80) of
        // the other axis. For gsHorizontalRight the start colour is thus at column 119 before the
        // mirror and at column 41 after it.
        int x1, y1, x2, y2; // where the start colour is before, then after the mirror
    } cases[] = {{&TBitMapObject::MirrorHorizontal, gsHorizontalRight, 119, 80, 41, 80},
                 {&TBitMapObject::MirrorVertical, gsVerticalBottom, 80, 109, 80, 51},
                 {&TBitMapObject::MirrorBoth, gsVerticalBottom, 80, 109, 80, 51},
                 {&TBitMapObject::MirrorBoth, gsHorizontalRight, 119, 80, 41, 80}};
    for (const auto &c : cases) {
        auto o = make(botRectangle);
        // Without a border the sampled pixels and the painted box come from the fill.
        o->SetBBorder(false);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksGradient);
        o->SetBkgGradStartColor(clRed);
        o->SetBkgGradEndColor(clBlue);
        o->SetBkgGradStyle(c.style);
        // White is what paintedBox takes for unpainted, so the bitmap must be white before each
        // drawing.
        host.Bitmap.fill(Qt::white);
        o->Draw(1);
        // The second drawing goes to the same bitmap, so the first one has to be copied to be
        // compared later.
        const QImage before = host.Bitmap.copy();
        // One pixel in from the edge the gradient may already have left its pure colour, hence a
        // tolerance and not equality.
        EXPECT_LT(distance(before.pixel(c.x1, c.y1), clRed), 30);
        EXPECT_LT(distance(before.pixel(c.x2, c.y2), clBlue), 30);
        (o.get()->*c.mirror)();
        // Without this the first drawing would stay underneath and could hide a frame that moved
        // or shrank.
        host.Bitmap.fill(Qt::white);
        o->Draw(1);
        EXPECT_LT(distance(host.Bitmap.pixel(c.x1, c.y1), clBlue), 30);
        EXPECT_LT(distance(host.Bitmap.pixel(c.x2, c.y2), clRed), 30);
        // The frame keeps its place (the fill's pixel edges may move by one).
        const TRect a = paintedBox(before), b = paintedBox(host.Bitmap);
        EXPECT_LE(std::abs(a.Left - b.Left), 1);
        EXPECT_LE(std::abs(a.Right - b.Right), 1);
        EXPECT_LE(std::abs(a.Top - b.Top), 1);
        EXPECT_LE(std::abs(a.Bottom - b.Bottom), 1);
    }
}

// The object's style is stored in the host's record, the record is turned into bytes, and each
// field is read at a fixed offset. A field that moves or changes size in the layout therefore
// fails here.
TEST_F(ShapeStyleTest, TheStyleGoesToTheWindowsRecordAtItsOffsets)
{
    auto o = make(botRoundRect);
    o->SetBBkgColor(true);
    o->SetBkgStyle(bksColor);
    o->SetBkgBrushColor(RGBColor(1, 2, 3));
    o->SetBkgBrushStyle(mbsCross);
    o->SetBorderWidth(4);
    o->SetBorderColor(RGBColor(9, 8, 7));
    o->SetTranslucideStrength(0.5);
    o->TextureName = QStringLiteral("bois");
    o->TextureIndice = 12;
    o->TextFont = {QStringLiteral("DejaVu Sans"), 14, RGBColor(5, 6, 7), fsBold | fsItalic, 1};
    o->TextAlignement = taRightJustify;
    o->Param = 0.25;
    o->SetCopyMode(cmmNotSrcCopy);
    // With false the general style, the size and the shape's own parameters are all stored. With
    // true, used further down, just the shape's own parameters are.
    o->StoreAsDefaultStyle(false);

    const QByteArray b = GraphParam2DToBytes(host.Record);
    // An assertion that stops the test, because the reads below use fixed offsets and need the
    // full length.
    ASSERT_EQ(b.size(), 15736);
    EXPECT_EQ(at<uint8_t>(b, 1364), 1);                  // BBkgColor
    EXPECT_EQ(at<uint8_t>(b, 1365), uint8_t(bksColor));  // BkgStyle
    // Red is the lowest byte of a colour: RGBColor(1, 2, 3) reads back as 0x030201.
    EXPECT_EQ(at<int32_t>(b, 1368), 0x030201);           // BkgBrushColor
    EXPECT_EQ(at<uint8_t>(b, 1372), uint8_t(mbsCross));  // BkgBrushStyle
    EXPECT_EQ(at<float>(b, 1420), 0.5f);                 // TranslucideStrength
    EXPECT_EQ(at<int32_t>(b, 1428), 12);                 // TextureIndice
    EXPECT_EQ(textAt(b, 1432), QStringLiteral("bois"));  // TextureName
    EXPECT_EQ(at<int32_t>(b, 1532), 0x070809);           // BorderColor
    EXPECT_EQ(at<int32_t>(b, 1540), 4);                  // BorderWidth
    EXPECT_EQ(textAt(b, 1545), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(at<int32_t>(b, 1648), 14);                 // font size
    EXPECT_EQ(at<int32_t>(b, 1652), 0x070605);           // font colour
    EXPECT_EQ(at<uint8_t>(b, 1656), 3);                  // bold and italic
    EXPECT_EQ(at<uint8_t>(b, 1657), 1);                  // right justified
    // The rounded rectangle's own entry: copy mode, size, Param.
    EXPECT_EQ(at<uint8_t>(b, 1680), uint8_t(cmmNotSrcCopy));
    // The size in pixels of the frame set by make, 81 by 61.
    EXPECT_EQ(at<int32_t>(b, 1684), 81);
    EXPECT_EQ(at<int32_t>(b, 1688), 61);
    EXPECT_EQ(at<double>(b, 1696), 0.25);
    // A new rounded rectangle of the window takes them.
    auto fresh = make(botRoundRect);
    // The values come from the host's record, since nothing but the frame and window was set on
    // this object.
    EXPECT_EQ(fresh->BkgBrushColor, RGBColor(1, 2, 3));
    EXPECT_EQ(fresh->TextFont.Name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fresh->Param, 0.25);

    // Only the shape parameters: the general style and the size stay as they were.
    o->SetBkgBrushColor(RGBColor(200, 0, 0));
    o->Param = 0.4;
    // A smaller frame, 21 by 11 pixels, so that a size stored by mistake would replace the 81
    // checked below.
    o->SetWorldRect(40, 150, 60, 140);
    o->StoreAsDefaultStyle(true);
    const QByteArray c = GraphParam2DToBytes(host.Record);
    // Compares the whole general style block, bytes 1364 to 1679. The new brush colour would have
    // changed the bytes at 1368.
    EXPECT_EQ(c.mid(1364, 1680 - 1364), b.mid(1364, 1680 - 1364));
    EXPECT_EQ(at<int32_t>(c, 1684), 81);
    EXPECT_EQ(at<double>(c, 1696), 0.4);
}

TEST_F(ShapeStyleTest, EachKindStoresItsOwnParametersAndPoints)
{
    // Arc: Param and ParamSup. Free polygon: its points and their count. Smoothed free
    // polyline: its points, then its control points with their own count. A triangle: its
    // size only.
    auto arc = make(botArc);
    arc->Param = 0.5;
    arc->ParamSup = 2.5;
    arc->StoreAsDefaultStyle(false);
    auto polygon = make(botFreePolygon);
    polygon->ParamArray = {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}};
    polygon->StoreAsDefaultStyle(true);
    auto smooth = make(botFreeSPolyLine);
    smooth->ParamArray = {{0.9, 0.8}, {0.7, 0.6}};
    // More points than the record can hold, to reach the limit of 202.
    smooth->ParamSupArray.assign(250, TDPoint{0.125, 0.375});
    smooth->StoreAsDefaultStyle(true);
    auto triangle = make(botEquiTriangle);
    // A value that must not be stored: this kind has no parameter of its own to keep.
    triangle->Param = 0.9;
    triangle->StoreAsDefaultStyle(false);

    const QByteArray b = GraphParam2DToBytes(host.Record);
    EXPECT_EQ(at<double>(b, 2128), 0.5);
    EXPECT_EQ(at<double>(b, 2136), 2.5);
    EXPECT_EQ(at<int32_t>(b, 2116), 81);
    // A point takes 16 bytes, X then Y. Point 2 starts at 8784 + 32 and its Y is 8 bytes further,
    // which is the 0.6 of the third point.
    EXPECT_EQ(at<double>(b, 8784 + 16 * 2 + 8), 0.6);
    // The slot after the last of the three points is zero.
    EXPECT_EQ(at<double>(b, 8784 + 16 * 3), 0.0);
    // The count follows room for 100 points: 8784 + 16 * 100 = 10384.
    EXPECT_EQ(at<int32_t>(b, 10384), 3);
    EXPECT_EQ(at<double>(b, 3928 + 16), 0.7);
    EXPECT_EQ(at<int32_t>(b, 5528), 2);
    // Index 201 is the last control point kept. The next slot would start at 5536 + 16 * 202 =
    // 8768, where the count is.
    EXPECT_EQ(at<double>(b, 5536 + 16 * 201 + 8), 0.375);
    EXPECT_EQ(at<int32_t>(b, 8768), 202); // at most 202 control points
    EXPECT_EQ(at<int32_t>(b, 2204), 81);
    EXPECT_EQ(at<double>(b, 2216), 0.5); // the triangle keeps its design default

    // A picture object keeps its copy mode in the style block.
    auto picture = TBitMapObject::CreateFromBitmap(&host, &host.Bitmap, plainPicture(20, 10));
    picture->SetWorldWindow(0, 200, 0, 200);
    picture->SetCopyMode(cmmGrayScale);
    picture->StoreAsDefaultStyle(false);
    EXPECT_EQ(at<uint8_t>(GraphParam2DToBytes(host.Record), 1544), uint8_t(cmmGrayScale));
}

TEST_F(ShapeStyleTest, NothingIsStoredFromAnotherPictureTheSelectionOrAGroup)
{
    // The whole record is compared as bytes, so a change to any stored field would be noticed.
    const QByteArray before = GraphParam2DToBytes(host.Record);
    QImage print(50, 50, QImage::Format_RGB32);
    // Same host as the window's objects, but drawing on a picture other than the host's bitmap,
    // which is enough for the store to be ignored.
    auto printed = std::make_unique<TBitMapObject>(&host, &print, botRoundRect);
    printed->SetWorldWindow(0, 200, 0, 200);
    printed->SetWorldRect(40, 150, 120, 90);
    printed->SetBkgBrushColor(RGBColor(1, 2, 3));
    printed->Param = 0.3;
    printed->StoreAsDefaultStyle(false);
    for (const TBitMapObjectType kind : {botSelect, botGroup}) {
        auto o = make(kind);
        o->SetBkgBrushColor(RGBColor(1, 2, 3));
        o->StoreAsDefaultStyle(false);
    }
    EXPECT_EQ(GraphParam2DToBytes(host.Record), before);
}

// The graph background stores into the host's background record and not into the shape defaults.
// The flag is raised by a gradient, a texture or a hatched colour, and a store never lowers it in
// these cases.
TEST_F(ShapeStyleTest, TheGraphBackgroundKeepsItsFillAndTheBackgroundFlagRule)
{
    const struct {
        TBkgStyle style;
        TMyBrushStyle brush;
        bool flag; // BKG_BKG after the store, starting from False
    } cases[] = {{bksClear, mbsSolid, false},   {bksBitMap, mbsSolid, false},
                 {bksColor, mbsSolid, false},   {bksColor, mbsCross, true},
                 {bksGradient, mbsSolid, true}, {bksTexture, mbsSolid, true}};
    for (const auto &c : cases) {
        // Lowered for each case, because a flag raised by an earlier one would stay raised.
        host.Background.BKG_BKG = false;
        auto o = make(botGraphBackground);
        o->BkgStyle = c.style;
        o->BkgBrushStyle = c.brush;
        o->BkgBrushColor = RGBColor(10, 20, 30);
        o->TextureName = QStringLiteral("marbre");
        o->StoreAsDefaultStyle(false);
        const QByteArray b = GraphBackgroundParamToBytes(host.Background);
        ASSERT_EQ(b.size(), 152);
        EXPECT_EQ(at<uint8_t>(b, 0), c.flag ? 1 : 0) << int(c.style) << " " << int(c.brush);
        EXPECT_EQ(at<uint8_t>(b, 1), uint8_t(c.style));
        // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, with red in the lowest byte.
        EXPECT_EQ(at<int32_t>(b, 4), 0x1E140A);
        EXPECT_EQ(at<uint8_t>(b, 8), uint8_t(c.brush));
        EXPECT_EQ(textAt(b, 52), QStringLiteral("marbre"));
    }
    // A flag already set stays set under a plain colour.
    host.Background.BKG_BKG = true;
    auto o = make(botGraphBackground);
    o->BkgStyle = bksColor;
    o->BkgBrushStyle = mbsSolid;
    o->StoreAsDefaultStyle(false);
    EXPECT_TRUE(host.Background.BKG_BKG);
    // Its pictures are copies: the record owns its own.
    o->BkgBrushBitMap = plainPicture(4, 4);
    o->StoreAsDefaultStyle(false);
    ASSERT_FALSE(host.Background.BrushBitMap.isNull());
    // QImage shares its pixels between plain copies, so different addresses show a deep copy.
    // constBits is used because bits would detach the image and make the addresses differ anyway.
    EXPECT_NE(host.Background.BrushBitMap.constBits(), o->BkgBrushBitMap.constBits());
    // An object without a picture must also empty the record's, or the old brush picture would
    // live on.
    o->BkgBrushBitMap = QImage();
    o->StoreAsDefaultStyle(false);
    EXPECT_TRUE(host.Background.BrushBitMap.isNull());
}

TEST_F(ShapeStyleTest, TheTextureIsMarkedInEveryEntryOfTheSameNameAndSize)
{
    auto o = make(botRectangle);
    o->SetTextureBitMap(plainPicture(8, 8));
    o->SetBkgStyle(bksTexture);
    o->TextureName = QStringLiteral("bois");
    o->TextureIndice = 2;
    // Builds a new table at each call, since marks stay in a table once they are set.
    const auto table = [] {
        TArrayTTexture t(6);
        const struct {
            const char *name;
            int size;
        } entries[] = {{"bois", 8}, {"pierre", 8}, {"bois", 8}, {"bois", 4}, {"Bois", 8}, {"bois", 0}};
        for (size_t i = 0; i < t.size(); ++i) {
            t[i].Name = QString::fromLatin1(entries[i].name);
            if (entries[i].size > 0)
                t[i].Bitmap = plainPicture(entries[i].size, entries[i].size);
        }
        return t;
    };
    TArrayTTexture marked = table();
    o->MarkUsedTextures(marked);
    // Entries 0 and 2 match in name and size, though the object's index is just 2. The others fail
    // on another name, a 4 by 4 picture, a capital letter and a missing picture.
    const bool expected[] = {true, false, true, false, false, false};
    for (size_t i = 0; i < marked.size(); ++i)
        EXPECT_EQ(marked[i].Used, expected[i]) << i;
    // Nothing is ever cleared here.
    marked[1].Used = true;
    // Entry 1 does not match the object, so its mark survives only if the call leaves such entries
    // alone.
    o->MarkUsedTextures(marked);
    EXPECT_TRUE(marked[1].Used);

    // No texture index, another style or no picture: nothing marked.
    const std::function<void(TBitMapObject &)> unmark[] = {
        [](TBitMapObject &p) { p.TextureIndice = -1; },
        [](TBitMapObject &p) { p.BkgStyle = bksColor; },
        [](TBitMapObject &p) { p.TextureBitMap = QImage(); }};
    // Each change breaks one condition of an object that would otherwise mark entries 0 and 2.
    for (const auto &change : unmark) {
        auto p = make(botRectangle);
        p->SetTextureBitMap(plainPicture(8, 8));
        p->SetBkgStyle(bksTexture);
        p->TextureName = QStringLiteral("bois");
        p->TextureIndice = 2;
        // Applied after the setters, so that none of them can undo the change.
        change(*p);
        TArrayTTexture t = table();
        p->MarkUsedTextures(t);
        for (const TTexture &entry : t)
            EXPECT_FALSE(entry.Used);
    }
}
