// Fill zones: the region found from the seed, its outline and box, the fill on the picture,
// the gradient and picture brushes, the document form read back by a parser of our own, and
// the zones of the objects block.
#include "drawing/arrows/arrowobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/records/objectblock.h"
#include "drawing/records/objectrecord.h"

#include "fakedrawinghost.h"
#include "objectstoolrun.h"
#include "guiapp.h"

#include "common/files/binaryfields.h"
#include "common/program/dialogs.h"
#include "common/canvas/floodfill.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "drawing/fills/fillgeometry.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

using namespace jorvane;

namespace {

// A window whose world units are its pixels (x to the right, y upwards).
struct ZoneFixture {
    explicit ZoneFixture(int w = 101, int h = 101) : host(w, h) {}
    TFakeDrawingHost host;
    std::unique_ptr<TFillZoneObject> zone(int px, int py)
    {
        auto z = std::make_unique<TFillZoneObject>(&host, &host.Bitmap);
        const int W = host.Bitmap.width(), H = host.Bitmap.height();
        z->SetDomain(0, W - 1, 0, H - 1);
        z->SetStartPoint(px, H - 1 - py);
        return z;
    }
    void black(int x, int y) { host.Bitmap.setPixel(x, y, qRgb(0, 0, 0)); }
    // A black frame around columns l..r and rows t..b (the frame one pixel outside).
    void frame(int l, int t, int r, int b)
    {
        for (int x = l - 1; x <= r + 1; ++x) {
            black(x, t - 1);
            black(x, b + 1);
        }
        for (int y = t - 1; y <= b + 1; ++y) {
            black(l - 1, y);
            black(r + 1, y);
        }
    }
    QRgb at(int x, int y) const { return host.Bitmap.pixel(x, y); }
};

void solid(TFillZoneObject &z, TColor c)
{
    z.SetBkgStyle(bksColor);
    z.SetBrushStyle(mbsSolid);
    z.SetStyleColor(c);
}

int outlineCount(const TFillZoneObject &z)
{
    int n = 0;
    for (const auto &row : z.FOutline)
        n += int(row.size());
    return n;
}

// ---- a byte parser of our own for the document form
struct Parsed {
    QByteArray bytes;
    int base = 0; // where the record starts
    double d(int at) const
    {
        double v;
        std::memcpy(&v, bytes.constData() + base + at, 8);
        return v;
    }
    int32_t i(int at) const
    {
        const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData() + base + at);
        return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                       uint32_t(p[3]) << 24);
    }
    uint8_t b(int at) const { return uint8_t(bytes[base + at]); }
};

Parsed parse(const QByteArray &bytes)
{
    Parsed p;
    p.bytes = bytes;
    p.base = bytes.indexOf('\0') + 1;
    return p;
}

QByteArray saved(const TFillZoneObject &z)
{
    QByteArray bytes;
    BinaryWriter w(&bytes);
    z.SaveToFile(w, QStringLiteral("zone.jdf"));
    return bytes;
}

} // namespace

TEST(FillZoneRegion, OnePixelRegionHasFourOutlinePixelsAndItsBox)
{
    ZoneFixture fx(30, 30);
    const int x = 7, y = 9;
    for (const TPoint p : {TPoint{x - 1, y}, TPoint{x + 1, y}, TPoint{x, y - 1}, TPoint{x, y + 1}})
        fx.black(p.X, p.Y);
    auto z = fx.zone(x, y);
    solid(*z, clRed);
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_EQ(z->Left, x);
    EXPECT_EQ(z->Top, y);
    EXPECT_EQ(outlineCount(*z), 4);
    std::set<std::pair<int, int>> outline;
    for (const auto &row : z->FOutline)
        for (const TFloodLine &p : row)
            outline.insert({p.Left, p.Y});
    EXPECT_EQ(outline, (std::set<std::pair<int, int>>{{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}));
    EXPECT_EQ(z->FZoneBox.Left, x - 2);
    EXPECT_EQ(z->FZoneBox.Top, y - 2);
    EXPECT_EQ(z->FZoneBox.Right, x + 2);
    EXPECT_EQ(z->FZoneBox.Bottom, y + 2);
    EXPECT_EQ(fx.at(x, y), qRgb(255, 0, 0));
    EXPECT_EQ(fx.at(x + 1, y + 1), qRgb(255, 255, 255)); // diagonal: not connected
    // Hit test: the pixel itself only.
    int code = 5;
    EXPECT_TRUE(z->PointInZone(x, y, code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(z->PointInZone(x + 1, y + 1, code));
    EXPECT_EQ(code, -1);
    code = 5;
    EXPECT_FALSE(z->PointInZone(-1, y, code));
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(z->SeedInSpans(x, y));
}

TEST(FillZoneRegion, ARegionOnTheBorderHasOutlinePixelsOutsideThePicture)
{
    ZoneFixture fx(20, 10);
    auto z = fx.zone(3, 3); // the whole white picture
    solid(*z, clBlue);
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_EQ(z->FZoneBox.Left, -2);
    EXPECT_EQ(z->FZoneBox.Top, -2);
    EXPECT_EQ(z->FZoneBox.Right, 21);
    EXPECT_EQ(z->FZoneBox.Bottom, 11);
    // Two rows above and below, two columns left and right.
    EXPECT_EQ(outlineCount(*z), 2 * 20 + 2 * 10);
    // The ends of a run do not hold the seed: a seed there is looked for again.
    EXPECT_FALSE(z->SeedInSpans(0, 3));
    EXPECT_TRUE(z->SeedInSpans(1, 3));
    EXPECT_FALSE(z->SeedInSpans(1, 10));
}

TEST(FillZoneDraw, SolidRedFillsOnlyTheInsideOfACircle)
{
    ZoneFixture fx(121, 121);
    {
        QPainter p(&fx.host.Bitmap);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QPointF(60, 60), 40, 40);
    }
    auto z = fx.zone(60, 60);
    solid(*z, clRed);
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_TRUE(z->BDrawnSomething);
    int insideNotRed = 0, outsideRed = 0;
    for (int y = 0; y < 121; ++y)
        for (int x = 0; x < 121; ++x) {
            const double r = std::hypot(x - 60, y - 60);
            const bool red = fx.at(x, y) == qRgb(255, 0, 0);
            insideNotRed += r < 38 && !red;
            outsideRed += r > 42 && red;
        }
    EXPECT_EQ(insideNotRed, 0);
    EXPECT_EQ(outsideRed, 0);
    EXPECT_EQ(fx.at(2, 2), qRgb(255, 255, 255));
    // Drawn again on its own red, the solid fill finds nothing to do.
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_FALSE(z->BDrawnSomething);
    EXPECT_TRUE(z->FRefillNeeded);
}

TEST(FillZoneDraw, APatternTilesFromThePictureOrigin)
{
    ZoneFixture fx(40, 40);
    auto z = fx.zone(5, 5);
    z->SetBkgStyle(bksColor);
    z->SetBrushStyle(mbsVertical);
    z->SetStyleColor(clBlack);
    z->SetBrushColor(clYellow);
    z->StyleWidth = 1;
    const QImage tile = MakePatternBitmap(mbsVertical, clBlack, clYellow, 1, 1);
    ASSERT_FALSE(tile.isNull());
    z->Draw(&fx.host.Bitmap, 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(fx.at(x, y) | 0xFF000000u,
                      tile.pixel(x % tile.width(), y % tile.height()) | 0xFF000000u)
                << x << "," << y;
}

TEST(FillZoneDraw, SeedOffThePictureOrOnThePatternColourFillsNothing)
{
    ZoneFixture fx(30, 30);
    const QImage before = fx.host.Bitmap.copy();
    for (const TPoint seed : {TPoint{-1, 5}, TPoint{5, 30}, TPoint{40000, -40000}}) {
        auto z = fx.zone(seed.X, seed.Y);
        solid(*z, clRed);
        z->Draw(&fx.host.Bitmap, 1);
        EXPECT_FALSE(z->BDrawnSomething);
        int code = 7;
        EXPECT_FALSE(z->PointInZone(seed.X, seed.Y, code));
    }
    // A zone whose solid colour is the seed's: nothing to draw.
    auto white = fx.zone(5, 5);
    solid(*white, clWhite);
    EXPECT_FALSE(white->GetBDrawnSomething()); // compared with white before any drawing
    white->Draw(&fx.host.Bitmap, 1);
    EXPECT_FALSE(white->BDrawnSomething);
    EXPECT_EQ(fx.host.Bitmap, before);
    // A clear brush draws nothing either.
    auto clear = fx.zone(5, 5);
    clear->SetBkgStyle(bksColor);
    clear->SetBrushStyle(mbsClear);
    clear->Draw(&fx.host.Bitmap, 1);
    EXPECT_EQ(fx.host.Bitmap, before);
}

TEST(FillZoneDraw, DrawnOnALargerPictureAtAScale)
{
    ZoneFixture fx(51, 51);
    fx.frame(10, 10, 40, 40);
    auto z = fx.zone(25, 25);
    solid(*z, clRed);
    z->Draw(&fx.host.Bitmap, 1);
    const auto spans = z->FSpans;
    // The same frame on a picture twice as large (a print).
    QImage print(101, 101, QImage::Format_RGB32);
    print.fill(Qt::white);
    for (int a = 19; a <= 81; ++a)
        for (const int b : {19, 81}) {
            print.setPixel(a, b, qRgb(0, 0, 0));
            print.setPixel(b, a, qRgb(0, 0, 0));
        }
    z->Draw(&print, 2);
    EXPECT_EQ(print.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(print.pixel(79, 21), qRgb(255, 0, 0));
    EXPECT_EQ(print.pixel(90, 90), qRgb(255, 255, 255));
    // The region kept for the window is not the print's.
    EXPECT_EQ(z->FSpans, spans);
}

TEST(FillZoneRender, VerticalGradientOnALowBoxTakesOneStepPerRow)
{
    ZoneFixture fx(120, 80);
    const int t = 11, b = 60;
    fx.frame(10, t, 100, b);
    // The box reaches one row past the outline rows t - 1 and b + 1.
    const int h = (b + 2) - (t - 2) + 1;
    ASSERT_LT(h, 100);
    auto z = fx.zone(50, 30);
    z->SetBkgStyle(bksGradient);
    z->SetBkgGradStyle(gsVerticalBottom);
    z->SetBkgGradColorType(gctBiColor);
    z->SetBkgGradStartColor(clBlack);
    // The end colour's red is 4 h: with h + 1 colours each row steps by exactly 4 (with 101
    // colours the steps would be uneven).
    z->SetBkgGradEndColor(RGBColor(4 * h, 0, 0));
    z->Draw(&fx.host.Bitmap, 1);
    ASSERT_EQ(z->FZoneBox.Bottom - z->FZoneBox.Top + 1, h);
    EXPECT_EQ(z->FLastGradientSteps, h);
    for (int y = t + 2; y < b - 1; ++y)
        EXPECT_EQ(qRed(fx.at(50, y)) - qRed(fx.at(50, y + 1)), 4) << y;
    // Forward order: the start colour along the bottom edge.
    EXPECT_LT(qRed(fx.at(50, b)), 8);
    EXPECT_EQ(fx.at(50, b + 1), qRgb(0, 0, 0)); // the frame stays
}

TEST(FillZoneRender, ALockedPictureKeepsItsProportionsFromTheTopLeft)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    {
        QPainter p(&picture);
        p.fillRect(100, 0, 100, 100, QColor(0, 0, 255));
    }
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        ZoneFixture fx(200, 200);
        fx.frame(21, 21, 68, 68); // outline 20..69: box (19, 19, 70, 70)
        auto z = fx.zone(40, 40);
        z->SetBkgStyle(bksBitMap);
        z->SetBkgBrushBitMap(picture);
        z->SetBBkgBrushBitMapLocked(locked);
        z->Draw(&fx.host.Bitmap, 1);
        const int wb = z->FZoneBox.Right - z->FZoneBox.Left + 1;
        TPoint origin{-1, -1};
        const QImage rendering = z->RenderFill(origin, 1); // the cached one
        if (locked) {
            // A square box on a picture twice as wide: twice the box's width.
            EXPECT_EQ(rendering.width(), 2 * wb);
            EXPECT_EQ(rendering.height(), wb);
            // The zone shows the left (red) half of the picture.
            for (int x = 21; x <= 68; x += 3)
                EXPECT_EQ(fx.at(x, 40), qRgb(255, 0, 0)) << x;
        } else {
            EXPECT_EQ(rendering.width(), wb);
            // The whole picture stretched over the box: blue on the right.
            EXPECT_EQ(fx.at(66, 40), qRgb(0, 0, 255));
            EXPECT_EQ(fx.at(23, 40), qRgb(255, 0, 0));
        }
    }
}

TEST(FillZoneRender, ALockedPictureOnAFiftyPixelBoxRendersAHundredWide)
{
    ZoneFixture fx(200, 200);
    fx.frame(22, 22, 67, 67); // outline 21..68: box 20..69, 50 pixels
    auto z = fx.zone(40, 40);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 90, 0));
    z->SetBkgStyle(bksBitMap);
    z->SetBkgBrushBitMap(picture);
    z->SetBBkgBrushBitMapLocked(true);
    z->Draw(&fx.host.Bitmap, 1);
    ASSERT_EQ(z->FZoneBox.Right - z->FZoneBox.Left + 1, 50);
    ASSERT_EQ(z->FZoneBox.Bottom - z->FZoneBox.Top + 1, 50);
    TPoint origin;
    EXPECT_EQ(z->RenderFill(origin, 1).width(), 100);
}

TEST(FillZoneRender, AFailedRenderingKeepsTheStyleAndIsSaidOnTheWindowOnly)
{
    ZoneFixture fx(60, 60);
    SilentDialogs silent;
    setDialogs(&silent);
    auto z = fx.zone(30, 30);
    z->SetBkgStyle(bksGradient);
    fillResources().MaxPixels = 4;
    QImage print(60, 60, QImage::Format_RGB32);
    print.fill(Qt::white);
    z->Draw(&fx.host.Bitmap, 1); // builds the region
    EXPECT_EQ(silent.MessageCount, 1);
    z->Draw(&print, 2);
    EXPECT_EQ(silent.MessageCount, 1); // nothing said in print
    EXPECT_EQ(z->BkgStyle, bksGradient);
    EXPECT_TRUE(z->FRenderDirty);
    EXPECT_TRUE(z->FRenderCache.isNull());
    EXPECT_EQ(fx.at(30, 30), qRgb(255, 255, 255));
    fillResources().reset();
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_NE(fx.at(30, 30), qRgb(255, 255, 255));
    EXPECT_FALSE(z->FRenderCache.isNull());
    setDialogs(nullptr);
}

TEST(FillZoneRender, TextureAtScale)
{
    ZoneFixture fx;
    auto z = fx.zone(5, 5);
    QImage texture(4, 6, QImage::Format_RGB32);
    texture.fill(qRgb(0, 128, 0));
    z->SetBkgStyle(bksTexture);
    z->SetTextureBitMap(texture);
    z->TextureIndice = -1;
    EXPECT_TRUE(z->TextureAtScale(1).isNull());
    z->TextureIndice = 2;
    EXPECT_EQ(z->TextureAtScale(1).size(), QSize(4, 6));
    EXPECT_EQ(z->TextureAtScale(2.5).size(), QSize(10, 15));
    // Leaving the texture style forgets it.
    z->SetBkgStyle(bksColor);
    EXPECT_TRUE(z->TextureBitMap.isNull());
    EXPECT_EQ(z->TextureIndice, -1);
}

TEST(FillZoneForm, RecordFieldsSitAtTheirOffsets)
{
    guiTestApplication();
    options().BCOMPRESSBITMAPS = false;
    ZoneFixture fx;
    auto z = fx.zone(5, 5);
    z->FStartX = 1.25;
    z->FStartY = -3.5;
    z->BHandled = false;
    z->SetBrushStyle(mbsDiagCross);
    z->SetBrushColor(0x123456);
    z->SetStyleColor(0x00ABCDEF);
    z->SetStyleWidth(7);
    z->SetBkgStyle(bksTexture);
    z->SetBBkgBrushBitMapLocked(true);
    z->SetBkgGradStartColor(0x010203);
    z->SetBkgGradEndColor(0x040506);
    z->SetBkgGradSup1Color(0x070809);
    z->SetBkgGradSup2Color(0x0A0B0C);
    z->SetBkgGradStyle(gsCornerFromRT);
    z->SetBkgGradColorType(gctQuadriColor);
    z->SetBBkgGradPropagateForm(false);
    z->TextureIndice = -1;
    z->TextureName = QStringLiteral("Bois clair");
    QImage texture(3, 2, QImage::Format_RGB32);
    texture.fill(qRgb(9, 8, 7));
    z->SetTextureBitMap(texture);

    // Texture index -1: no texture block.
    Parsed p = parse(saved(*z));
    EXPECT_EQ(p.bytes.left(p.base), QByteArray("FillZoneObjectJorvane2.0", 25));
    ASSERT_EQ(p.bytes.size(), p.base + 272);
    EXPECT_EQ(p.d(0), 1.25);
    EXPECT_EQ(p.d(8), -3.5);
    EXPECT_EQ(p.b(16), 0);
    EXPECT_EQ(p.b(17), mbsDiagCross);
    EXPECT_EQ(p.i(20), 0x123456);
    EXPECT_EQ(p.i(24), 0x00ABCDEF);
    EXPECT_EQ(p.i(28), 7);
    EXPECT_EQ(p.b(32), bksTexture);
    EXPECT_EQ(p.b(33), 1);
    EXPECT_EQ(p.i(36), 0x010203);
    EXPECT_EQ(p.i(40), 0x040506);
    EXPECT_EQ(p.i(44), 0x070809);
    EXPECT_EQ(p.i(48), 0x0A0B0C);
    EXPECT_EQ(p.b(52), gsCornerFromRT);
    EXPECT_EQ(p.b(53), gctQuadriColor);
    EXPECT_EQ(p.b(54), 0);
    EXPECT_EQ(p.i(56), -1);
    EXPECT_EQ(p.bytes.mid(p.base + 60, 10), QByteArray("Bois clair"));
    EXPECT_EQ(p.i(260), 10);
    EXPECT_EQ(p.b(264), 0);
    EXPECT_EQ(p.b(265), 0);
    // Reserved bytes and the name's tail are 0.
    for (int at : {18, 19, 34, 35, 55, 266, 267, 268, 269, 270, 271})
        EXPECT_EQ(p.b(at), 0) << at;
    for (int at = 70; at < 260; ++at)
        ASSERT_EQ(p.b(at), 0) << at;

    // Read back under every header of the form, the record writes the same bytes.
    for (const char *header : {"FillZoneObjectJorvane2.0", "FillZoneObjectJorvane1.1.1",
                               "FillZoneObjectJorvane1.1", "FillZoneObjectJorvane1.0"}) {
        SCOPED_TRACE(header);
        QByteArray in = QByteArray(header) + '\0' + p.bytes.mid(p.base);
        BinaryReader r(in);
        auto back = std::make_unique<TFillZoneObject>(&fx.host, &fx.host.Bitmap);
        back->SetDomain(0, 100, 0, 100);
        bool unknown = false;
        back->LoadFromFile(r, QString(), unknown);
        EXPECT_FALSE(unknown);
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(saved(*back), p.bytes);
    }

    // With an index the texture follows: its codec (0, BMP), then its block; all of it reads
    // back and writes the same bytes.
    z->TextureIndice = 4;
    p = parse(saved(*z));
    EXPECT_EQ(p.b(265), 1);
    ASSERT_GT(p.bytes.size(), p.base + 276);
    EXPECT_EQ(p.i(272), 0);
    BinaryReader r(p.bytes);
    auto back = std::make_unique<TFillZoneObject>(&fx.host, &fx.host.Bitmap);
    bool unknown = false;
    back->LoadFromFile(r, QString(), unknown);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(back->TextureBitMap.size(), QSize(3, 2));
    EXPECT_EQ(saved(*back), p.bytes);
    options().reset();
}

TEST(FillZoneForm, DamagedRecordsAndUnknownHeadersAreRefused)
{
    ZoneFixture fx;
    auto z = fx.zone(5, 5);
    const Parsed good = parse(saved(*z));
    struct Case {
        int At;
        QByteArray Value;
    } cases[] = {
        {17, QByteArray(1, char(MyBrushStyleCount))},
        {32, QByteArray(1, char(bksBitMapSource))},
        {52, QByteArray(1, char(GradientStyleCount))},
        {53, QByteArray(1, char(3))},
        {0, QByteArray("\0\0\0\0\0\0\xF8\x7F", 8)}, // NaN
        {8, QByteArray("\0\0\0\0\0\0\xF0\x7F", 8)}, // infinity
        {260, QByteArray("\xC9\0\0\0", 4)},         // 201 characters
        {260, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {28, QByteArray("\xFF\xFF\xFF\xFF", 4)}, // pattern size -1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.At);
        QByteArray bytes = good.bytes;
        bytes.replace(good.base + c.At, c.Value.size(), c.Value);
        BinaryReader r(bytes);
        auto back = std::make_unique<TFillZoneObject>(&fx.host, &fx.host.Bitmap);
        bool unknown = false;
        EXPECT_THROW(back->LoadFromFile(r, QString(), unknown), BinaryFieldError);
        EXPECT_FALSE(unknown);
    }
    // Short data.
    {
        BinaryReader r(good.bytes.left(good.bytes.size() - 1));
        auto back = std::make_unique<TFillZoneObject>(&fx.host, &fx.host.Bitmap);
        bool unknown = false;
        EXPECT_THROW(back->LoadFromFile(r, QString(), unknown), BinaryFieldError);
    }
    // Another header: flagged, read no further than the header.
    QByteArray other = QByteArray("FillZoneObjectJorvane3.0") + '\0' + good.bytes.mid(good.base);
    BinaryReader r(other);
    bool unknown = false;
    z->LoadFromFile(r, QString(), unknown);
    EXPECT_TRUE(unknown);
    EXPECT_EQ(r.pos(), 25);
}

TEST(FillZoneForm, ZonesRoundTripThroughTheObjectsBlock)
{
    ZoneFixture fx;
    auto a = fx.zone(10, 20);
    solid(*a, clRed);
    auto b = fx.zone(70, 80);
    b->SetBkgStyle(bksGradient);
    b->SetBkgGradStyle(gsDiagLBRTFromC);
    fx.host.Tables.FillZoneObjects.push_back(std::move(a));
    fx.host.Tables.FillZoneObjects.push_back(std::move(b));
    QByteArray bytes;
    BinaryWriter w(&bytes);
    WriteObjectBlock(w, QString(), fx.host.Tables);
    // No object, then two zones.
    EXPECT_EQ(bytes.left(8), QByteArray("\0\0\0\0\2\0\0\0", 8));

    TFakeDrawingHost other;
    BinaryReader r(bytes);
    ReadObjectBlock(r, QString(), other, {0, 100, 0, 100});
    EXPECT_TRUE(r.atEnd());
    ASSERT_EQ(other.Tables.FillZoneObjects.size(), 2u);
    EXPECT_EQ(other.Tables.FillZoneObjects[0]->GetSeedPixel().X, 10);
    EXPECT_EQ(other.Tables.FillZoneObjects[0]->GetSeedPixel().Y, 20);
    QByteArray again;
    BinaryWriter w2(&again);
    WriteObjectBlock(w2, QString(), other.Tables);
    EXPECT_EQ(again, bytes);

    // A count beyond the bytes left is refused before any zone is made.
    QByteArray many = bytes;
    many.replace(4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    TFakeDrawingHost third;
    BinaryReader r3(many);
    EXPECT_THROW(ReadObjectBlock(r3, QString(), third, {0, 100, 0, 100}), BinaryFieldError);
    EXPECT_TRUE(third.Tables.FillZoneObjects.empty());
    // A zone with an unknown header damages the block.
    QByteArray bad = bytes;
    bad[8] = 'X';
    TFakeDrawingHost fourth;
    BinaryReader r4(bad);
    EXPECT_THROW(ReadObjectBlock(r4, QString(), fourth, {0, 100, 0, 100}), BinaryFieldError);
}

TEST(FillZoneModel, AssignCopiesTheStyleAndAValidRendering)
{
    ZoneFixture fx(60, 60);
    auto z = fx.zone(30, 30);
    z->SetBkgStyle(bksGradient);
    z->SetBkgGradStyle(gsHorizontalLeft);
    z->DXI = 3;
    z->Draw(&fx.host.Bitmap, 1);
    ASSERT_FALSE(z->FRenderDirty);
    TFillZoneObject copy(&fx.host, &fx.host.Bitmap);
    copy.Assign(*z);
    EXPECT_EQ(copy.FStartX, z->FStartX);
    EXPECT_EQ(copy.DXI, 3);
    EXPECT_EQ(copy.BkgStyle, bksGradient);
    EXPECT_EQ(copy.BkgGradStyle, gsHorizontalLeft);
    EXPECT_FALSE(copy.FRenderDirty);
    EXPECT_EQ(copy.FRenderCache, z->FRenderCache);
    EXPECT_TRUE(copy.FSpans.empty()); // the region is found again
    // A style change makes the rendering stale.
    copy.SetBkgGradEndColor(clRed);
    EXPECT_TRUE(copy.FRenderDirty);
    // The style becomes the window's default, and the next zone starts from it.
    copy.StoreAsDefaultStyle();
    TFillZoneObject next(&fx.host, &fx.host.Bitmap);
    EXPECT_EQ(next.BkgStyle, bksGradient);
    EXPECT_EQ(next.BkgGradEndColor, clRed);
}

TEST(FillZoneModel, SeedOffsetsAndTheOutlineHighlight)
{
    ZoneFixture fx(101, 101);
    auto z = fx.zone(50, 50);
    z->SetDXI(4);
    z->SetDYI(2); // upwards
    EXPECT_EQ(z->GetSeedPixel().X, 54);
    EXPECT_EQ(z->GetSeedPixel().Y, 48);
    EXPECT_DOUBLE_EQ(z->FOffsetX, 4);
    // An empty world window keeps the seed pixel.
    z->SetDomain(3, 3, 0, 100);
    EXPECT_EQ(z->GetSeedPixel().X, 54);
    z->SetDomain(0, 100, 0, 100);
    // The outline highlight inverted twice leaves the picture as it was.
    fx.frame(20, 20, 80, 80);
    solid(*z, clRed);
    z->Draw(&fx.host.Bitmap, 1);
    const QImage filled = fx.host.Bitmap.copy();
    TCanvasPen invert;
    invert.Mode = pmNot;
    z->DrawZoneOutline(2, 2, 2 * std::sqrt(2.0) * 4, invert);
    // Blocks along the frame, about 11 pixels apart: the middle of a side is not all changed.
    int changed = 0;
    for (int x = 20; x <= 80; ++x)
        changed += fx.host.Bitmap.pixel(x, 19) != filled.pixel(x, 19);
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, 61);
    z->DrawZoneOutline(2, 2, 2 * std::sqrt(2.0) * 4, invert);
    EXPECT_EQ(fx.host.Bitmap, filled);
}

TEST(FillZoneTool, ResaveKeepsZonesAndRenderFillsThemInsideTheLines)
{
    guiTestApplication();
    options().BCOMPRESSBITMAPS = false;
    TFakeDrawingHost host;
    // A square of four lines (world = pixels, y upwards) and a blue zone inside it.
    const double corners[][2] = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    for (int i = 0; i < 4; ++i) {
        auto line = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        line->SetWorldWindow(0, 100, 0, 100);
        line->SetPoints(corners[i][0], corners[i][1], corners[(i + 1) % 4][0],
                        corners[(i + 1) % 4][1]);
        line->IZProf = i + 1;
        host.Tables.ArrowObjects.push_back(std::move(line));
    }
    host.Tables.RebuildTabBaseGraphObject();
    auto zone = std::make_unique<TFillZoneObject>(&host, &host.Bitmap);
    zone->SetDomain(0, 100, 0, 100);
    zone->SetStartPoint(50, 50);
    solid(*zone, clBlue);
    host.Tables.FillZoneObjects.push_back(std::move(zone));
    QByteArray block;
    BinaryWriter w(&block);
    WriteObjectBlock(w, QString(), host.Tables);

    TObjectsToolRun run;
    RunObjectsTool(block, 101, 100, run);
    EXPECT_EQ(run.Resaved, block);
    const QImage &png = run.Picture;
    ASSERT_EQ(png.size(), QSize(101, 101));
    EXPECT_EQ(QColor(png.pixel(50, 50)), QColor(Qt::blue));
    EXPECT_EQ(QColor(png.pixel(22, 78)), QColor(Qt::blue));
    EXPECT_EQ(QColor(png.pixel(10, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(png.pixel(90, 50)), QColor(Qt::white));
    options().reset();
}

TEST(FillZoneRender, TheRenderingIsKeptWhileTheRegionKeepsItsBox)
{
    ZoneFixture fx(80, 60);
    fx.frame(10, 10, 60, 40);
    const QImage blank = fx.host.Bitmap.copy();
    auto z = fx.zone(30, 30);
    z->SetBkgStyle(bksGradient);
    z->SetBkgGradStyle(gsHorizontalRight);
    fx.host.Tables.FillZoneRefill = true; // as in the window's zone pass
    z->Draw(&fx.host.Bitmap, 1);
    const QImage cache = z->FRenderCache;
    ASSERT_FALSE(cache.isNull());
    // Redrawn on a fresh picture: the region is found again, the rendering reused.
    fx.host.Bitmap = blank.copy();
    z->FRenderCache.setPixel(0, 0, qRgb(1, 2, 3)); // a mark that only a reuse keeps
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_EQ(z->FRenderCache.pixel(0, 0), qRgb(1, 2, 3));
    // A smaller region renders again, over its own box.
    fx.host.Bitmap = blank.copy();
    for (int y = 10; y <= 40; ++y)
        fx.black(45, y);
    z->Draw(&fx.host.Bitmap, 1);
    EXPECT_NE(z->FRenderCache.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_LT(z->FRenderCache.width(), cache.width());
    // A style change renders again too.
    z->SetBkgGradStartColor(clBlue);
    EXPECT_TRUE(z->FRenderDirty);
    fx.host.Tables.FillZoneRefill = false;
}
