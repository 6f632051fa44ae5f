/*
 * Draws lines, circles, textured polygons and rotated pictures into small in-memory images, then
 * reads pixels back. The drawing calls take dash style, line caps, smoothing and texture options
 * from one shared settings object, so a test first sets these, then draws through a TImageCanvas
 * that holds the address of its image, and checks that image last. After a reset the dash style is
 * gpsClear, so a test that wants an outline must choose a style first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "canvastesthelpers.h"
#include "common/canvas/gpdrawing.h"

#include <QPainter>

using namespace jorvane;

namespace {

// The settings outlive a single test, so they are reset on both sides of each one. A style or
// opacity left behind would otherwise change the pixels of whichever test runs next.
class GPDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { gpSettings().reset(); }
    void TearDown() override { gpSettings().reset(); }
};

} // namespace

TEST_F(GPDrawingTest, SettingsStartAsDocumentedAndConvert)
{
    // Held by reference on purpose: the checks below must see what the setters write into the
    // shared object.
    const TGPSettings &s = gpSettings();
    EXPECT_EQ(s.GPDashStyle, gpsClear);
    EXPECT_EQ(s.GPDashCap, gpDashCapFlat);
    EXPECT_TRUE(s.GPTextureUseOpacity);
    EXPECT_FLOAT_EQ(s.GPTextureOpacity, 0.23f);
    EXPECT_TRUE(s.GPSmoothing);

    // Transparency is stored as its complement, limited to 0..1: 1.5 would give -0.5 and becomes
    // 0, -1 would give 2 and becomes 1, and 0.25 gives 0.75.
    SetGPTextureTransparency(1.5f);
    EXPECT_EQ(s.GPTextureOpacity, 0.0f);
    SetGPTextureTransparency(-1.0f);
    EXPECT_EQ(s.GPTextureOpacity, 1.0f);
    SetGPTextureTransparency(0.25f);
    EXPECT_FLOAT_EQ(s.GPTextureOpacity, 0.75f);

    for (uint8_t cap : {gdCapRound, gdCapSquare, gdCapTriangle}) {
        SetGPDashCap(cap);
        EXPECT_EQ(GetGPDashCap(), cap);
    }
    // An unknown cap is ignored rather than reset to a default, so the triangle set by the last
    // turn of the loop stays.
    SetGPDashCap(7);
    EXPECT_EQ(GetGPDashCap(), gdCapTriangle);
    SetGPDashCap(gdCapRound);
    EXPECT_EQ(s.GPDashCap, gpDashCapRound);

    const TGPLineCap caps[6] = {gpLineCapRoundAnchor, gpLineCapSquareAnchor, gpLineCapArrowAnchor,
                                gpLineCapFlat, gpLineCapDiamondAnchor, gpLineCapTriangle};
    // Start and end run through the table in opposite directions, so the two indices differ at
    // each step and a setter writing the wrong end would show.
    for (int i = 0; i < 6; ++i) {
        SetGPStartCap(i);
        SetGPEndCap(5 - i);
        EXPECT_EQ(s.GPStartCap, caps[i]);
        EXPECT_EQ(s.GPEndCap, caps[5 - i]);
    }
    // Index 6 is one past the table; the start cap keeps the value from index 5.
    SetGPStartCap(6);
    EXPECT_EQ(s.GPStartCap, caps[5]);

    EXPECT_EQ(PenStyleToGPenStyle(psDashDot), gpsDashDot);
    EXPECT_EQ(PenStyleToGPenStyle(psClear), gpsClear);
    // The way back loses detail: both small dot styles come out as psDot.
    EXPECT_EQ(GPenStyleToPenStyle(gpsVerySmallDot), psDot);
    EXPECT_EQ(GPenStyleToPenStyle(gpsSmallDot), psDot);
    EXPECT_EQ(GPenStyleToPenStyle(gpsDash), psDash);
    // Lengths alternate between drawn and gap: a dash of 9, then two dots of 3, each followed by a
    // gap of 3. A solid line has no such list.
    EXPECT_EQ(GPDashArray(gpsDashDotDot), (QList<qreal>{9, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(GPDashArray(gpsSolid).isEmpty());
}

TEST_F(GPDrawingTest, ClearStyleDrawsNoOutlineButStillFills)
{
    QImage image = whitePicture(40, 40);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 3;
    // The style is still gpsClear from SetUp, so even a red pen 3 wide must leave the picture
    // blank.
    GPDrawLine(canvas, {2, 2}, {30, 30}, true);
    GPDrawPolyline(canvas, {{2, 2}, {30, 5}, {10, 30}}, true);
    EXPECT_TRUE(changedPixels(before, image).empty());
    GPDrawCircle(canvas, {20, 20}, 8, false, true);
    EXPECT_TRUE(changedPixels(before, image).empty());
    // The fill takes the pen's red. It ends about 8 pixels from the centre, so the pixel 11 below
    // stays white.
    GPDrawCircle(canvas, {20, 20}, 8, true, true);
    EXPECT_EQ(colorAt(image, 20, 20), clRed);
    EXPECT_EQ(colorAt(image, 20, 31), clWhite);

    // With an outline the same circle gets its rim; a disc takes its own fill colour.
    SetGPDashStyle(gpsSolid);
    // The canvas keeps pointing at this object, so assigning the blank copy to it wipes the pixels
    // without needing a new canvas.
    image = before;
    GPDrawDisc(canvas, {20, 20}, 8, clBlue, false);
    EXPECT_EQ(colorAt(image, 20, 20), clBlue);
    // Eight below the centre lies on the rim itself, where the red pen covers the blue fill; 13
    // below is beyond both.
    EXPECT_EQ(colorAt(image, 20, 28), clRed);
    EXPECT_EQ(colorAt(image, 20, 33), clWhite);

    // A figure whose last point misses the first by a hair is open: outlined, not filled.
    image = before;
    canvas.Brush.Bitmap = whitePicture(2, 2, 0xFF000000u);
    // At the default opacity of 0.23 a black texture would only grey the white ground, and the
    // exact test for black further down would fail.
    SetGPTextureUseOpacity(false);
    GPFillPolygonTextured(canvas, {{5, 5}, {35, 5}, {20, 35}, {5, 5.000001}}, true);
    EXPECT_EQ(colorAt(image, 20, 15), clWhite);
    EXPECT_EQ(colorAt(image, 20, 5), clRed);
    GPFillPolygonTextured(canvas, {{5, 5}, {35, 5}, {20, 35}, {5, 5}}, true);
    EXPECT_EQ(colorAt(image, 20, 15), clBlack);
}

TEST_F(GPDrawingTest, LineCapsGoOnLinesAndDashedPolylinesOnly)
{
    QImage image = whitePicture(60, 40);
    const QImage before = image;
    TImageCanvas canvas(&image);
    canvas.Pen.Width = 3;
    SetGPDashStyle(gpsSolid);
    SetGPStartCap(0); // round anchor
    SetGPEndCap(2);   // arrow anchor
    // Without smoothing there are no blended edge pixels, so exact colours can be expected right
    // beside a shape.
    gpSettings().GPSmoothing = false;
    // A solid polyline ignores both caps: the pixel two to the left of its start stays white,
    // whereas the line through the same points below paints it.
    GPDrawPolyline(canvas, {{20, 20}, {40, 20}}, true);
    EXPECT_EQ(colorAt(image, 18, 20), clWhite);
    EXPECT_EQ(colorAt(image, 25, 20), clBlack);
    image = before;
    GPDrawLine(canvas, {20, 20}, {40, 20}, false);
    EXPECT_EQ(colorAt(image, 18, 20), clBlack); // the anchor reaches behind the start
    EXPECT_EQ(colorAt(image, 37, 22), clBlack); // the arrow is wider than the line
    EXPECT_EQ(colorAt(image, 37, 25), clWhite);
    image = before;
    SetGPDashStyle(gpsDash);
    GPDrawPolyline(canvas, {{20, 20}, {50, 20}}, true);
    EXPECT_EQ(colorAt(image, 18, 20), clBlack);
    // A dash of 18 widths covers the whole segment; a dotted one leaves gaps.
    image = before;
    // Index 3 is the flat cap, which keeps anchors out of the ink counted below.
    SetGPStartCap(3);
    SetGPEndCap(3);
    SetGPDashStyle(gpsDot);
    GPDrawPolyline(canvas, {{1, 10}, {58, 10}}, true);
    int inked = 0;
    for (int x = 1; x < 58; ++x)
        inked += colorAt(image, x, 10) == clBlack;
    // Of the 57 columns looked at, a solid line would ink all; the two bounds ask for dots and
    // gaps in rough balance.
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, 40);
}

TEST_F(GPDrawingTest, TexturedFigureGoesRoundTheCornerOutsideThePicture)
{
    // Out through the right edge, back through the bottom edge: the segment between runs
    // outside the corner, so the figure is filled up to a corner 14 pixels outside.
    QImage image = whitePicture(100, 100);
    TImageCanvas canvas(&image);
    canvas.Brush.Bitmap = whitePicture(3, 3, 0xFF000000u);
    SetGPTextureUseOpacity(false);
    GPFillPolygonTextured(canvas, {{50, 50}, {200, 50}, {50, 200}, {50, 50}}, true);
    // Joining the points where the figure leaves, near (114, 50) and (50, 114), by a straight edge
    // would cut along x + y = 164 and miss this pixel, whose sum is 198.
    EXPECT_EQ(colorAt(image, 99, 99), clBlack);
    EXPECT_EQ(colorAt(image, 60, 60), clBlack);
    EXPECT_EQ(colorAt(image, 40, 60), clWhite);

    // The texture is laid from the origin, at the opacity asked.
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, 0xFFFF0000u);
    tile.setPixel(1, 0, 0xFF0000FFu);
    QImage moved = whitePicture(20, 20);
    TImageCanvas cm(&moved);
    cm.Brush.Bitmap = tile;
    gpSettings().GPSmoothing = false;
    SetGPTextureOrigin(1, 0);
    GPFillPolygonTextured(cm, {{0, 0}, {19, 0}, {19, 19}, {0, 19}, {0, 0}}, true);
    const QRgb a = moved.pixel(5, 5), b = moved.pixel(6, 5);
    // The tile is two pixels wide, so neighbours in a row must differ. They are compared with each
    // other, not with fixed colours.
    EXPECT_NE(a, b);
    SetGPTextureUseOpacity(true);
    SetGPTextureTransparency(0.5f);
    QImage half = whitePicture(20, 20);
    TImageCanvas ch(&half);
    ch.Brush.Bitmap = whitePicture(1, 1, 0xFF000000u);
    GPFillPolygonTextured(ch, {{0, 0}, {19, 0}, {19, 19}, {0, 19}, {0, 0}}, true);
    // Half black over white gives 255 x 0.5 = 127.5; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(qRed(half.pixel(8, 8)), 128, 2);
}

TEST_F(GPDrawingTest, QuarterTurnsKeepThePicturesOwnPixels)
{
    QImage source(3, 2, QImage::Format_RGB32);
    const QRgb colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                             0xFF123456u, 0xFF654321u, 0xFFABCDEFu};
    for (int i = 0; i < 6; ++i)
        source.setPixel(i % 3, i / 3, colours[i]);
    SetGPTextureUseOpacity(false);
    QImage dest = whitePicture(20, 20);
    // Source pixel (x, y) lands on (10 + y, 10 - x), so (2, 0) goes to (10, 8).
    GPDrawRotatedBitmap(dest, source, {10, 10}, {0, 0}, std::numbers::pi / 2);
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb p = dest.pixel(x, y);
            // None of the six source colours is white, so white means untouched.
            if (p == 0xFFFFFFFFu)
                continue;
            ++changed;
            // A colour not found in the source would mean that pixels were blended during the
            // turn.
            EXPECT_NE(std::find(colours, colours + 6, p), colours + 6) << x << "," << y;
        }
    EXPECT_EQ(changed, 6);
    // Counter-clockwise on the screen: what lay to the right of Q now lies above P,
    // what lay below now lies to its right.
    EXPECT_EQ(dest.pixel(10, 10), colours[0]);
    EXPECT_EQ(dest.pixel(10, 9), colours[1]);
    EXPECT_EQ(dest.pixel(10, 8), colours[2]);
    EXPECT_EQ(dest.pixel(11, 10), colours[3]);

    // No turn, Q landing on P.
    QImage straight = whitePicture(20, 20);
    // Source pixel (1, 1) has index 1 + 1 x 3 = 4 and is the one that must land on (5, 5).
    GPDrawRotatedBitmap(straight, source, {5, 5}, {1, 1}, 0);
    EXPECT_EQ(straight.pixel(5, 5), colours[4]);
    EXPECT_EQ(straight.pixel(4, 4), colours[0]);
    QImage none;
    // A null destination must be left null.
    GPDrawRotatedBitmap(none, source, {5, 5}, {1, 1}, 0);
    EXPECT_TRUE(none.isNull());
}

TEST_F(GPDrawingTest, TallTexturedFillMatchesOneQtFill)
{
    // A turned, smoothed, textured box over many rows is filled in bands: the pixels must be
    // those of one fill of the same polygon by Qt.
    QImage tile(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            tile.setPixel(x, y, (x + y) % 2 ? 0xFF2060C0u : 0xFFE0A020u);
    const TDynArrayTDPoint box{{60.3, 20.7}, {230.1, 70.2}, {180.6, 260.9}, {10.8, 211.4}, {60.3, 20.7}};
    SetGPTextureUseOpacity(false);
    SetGPTextureOrigin(3, 2);
    gpSettings().GPDashStyle = gpsClear;
    QImage banded = whitePicture(240, 280);
    TImageCanvas canvas(&banded);
    canvas.Brush.Bitmap = tile;
    GPFillPolygonTextured(canvas, box, true);

    QImage reference = whitePicture(240, 280);
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // pixels are read.
        QPainter p(&reference);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Half a pixel of shift puts whole coordinates at pixel centres; the reference needs it to
        // match the canvas pixel for pixel.
        p.translate(0.5, 0.5);
        QBrush texture(tile);
        texture.setTransform(QTransform::fromTranslate(3, 2));
        p.setPen(Qt::NoPen);
        p.setBrush(texture);
        QPolygonF polygon;
        for (const TDPoint &q : box)
            polygon << QPointF(q.X, q.Y);
        p.drawPolygon(polygon, Qt::OddEvenFill);
    }
    int differing = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            differing += reference.pixel(x, y) != banded.pixel(x, y);
    // No tolerance here: a single differing pixel along a seam between bands fails the test.
    EXPECT_EQ(differing, 0);
    // Two blank pictures would also be equal, so one pixel inside the box must be painted.
    EXPECT_NE(banded.pixel(120, 140), 0xFFFFFFFFu);
}
