// The drawing of shape and picture objects checked by their pixels: copy modes, gradients and
// mirrors, pictures, the fill cache, the kind that follows the proportions, and the failure of
// a fill too large for the memory.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/fills/fillgeometry.h"

#include "fakedrawinghost.h"
#include "recordbytes.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <cmath>
#include <memory>

using namespace jorvane;

namespace {

// A window whose messages are counted.
class TMessageHost : public TFakeDrawingHost {
public:
    using TFakeDrawingHost::TFakeDrawingHost;
    // Records the message instead of showing it, so a test can tell both that something was said
    // and that nothing was.
    void ShowCheckedMessage(int id, const QString &text) override
    {
        ++Messages;
        LastId = id;
        LastText = text;
    }
    int Messages = 0;
    int LastId = -1;
    QString LastText;
};

// Shared ground for the drawing tests: a white-backed host bitmap and a ready-made shape. The
// options, fill limits and drawing settings are global, so the destructor puts them back and no
// test depends on the one before.
struct DrawTest : ::testing::Test {
    TMessageHost host{201, 201}; // one pixel per world unit on the window 0..200
    // Without smoothing, edge pixels take the full colour or none, so they can be compared
    // exactly.
    DrawTest() { options().AntiAliasingOn = false; }
    ~DrawTest() override
    {
        options().reset();
        fillResources().reset();
        gpSettings().reset();
    }
    // A shape on pixels left..right-1 by top..bottom-1 (y downwards), filled plainly.
    std::unique_ptr<TBitMapObject> make(TBitMapObjectType kind, int left, int top, int right,
                                        int bottom)
    {
        // A plain yellow shape without border, copied opaquely and unturned; tests change only
        // what they examine. It keeps pointers to the fixture's host and bitmap, so it must not
        // outlive the fixture.
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, kind);
        o->SetWorldWindow(0, 200, 0, 200);
        place(*o, left, top, right, bottom);
        o->SetBBorder(false);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksColor);
        o->SetBkgBrushStyle(mbsSolid);
        o->SetBkgBrushStyleColor(clYellow);
        o->SetCopyMode(cmmSrcCopy);
        o->SetTeta(0);
        return o;
    }
    // The world frame set straight (a mirrored frame stays mirrored).
    static void place(TBitMapObject &o, double left, double top, double right, double bottom)
    {
        // Pixels become world units by y = 200 - pixel, and the exclusive right and bottom edges
        // lose one. For 40, 40, 100, 100 the frame is Left 40, Top 160, Right 99, Bottom 101.
        o.FWorldRect = MakeDRect(left, 200 - top, right - 1, 200 - (bottom - 1));
        o.FDXLeft = o.FDXRight = o.FDYTop = o.FDYBottom = 0;
        // The centre is in pixels with y downwards, unlike the frame above: 40..100 gives (40 +
        // 100 - 2) / 2 = 69.
        o.FCenter = {(left + right - 2) / 2, (top + bottom - 2) / 2};
    }
    QRgb at(int x, int y) const { return host.Bitmap.pixel(x, y); }
};

} // namespace

TEST_F(DrawTest, SrcAndKeepsTheGraphLineUnderTheShape)
{
    // The line goes in before the shape, since the copy mode combines the shape with what is
    // already on the bitmap.
    for (int x = 0; x < 201; ++x)
        host.Bitmap.setPixel(x, 100, qRgb(0, 0, 0));
    auto o = make(botRectangle, 50, 80, 150, 120);
    // SrcAnd joins source and picture bit by bit: yellow and white give yellow, yellow and black
    // give black.
    o->SetCopyMode(cmmSrcAnd);
    o->Draw(1);
    EXPECT_EQ(at(100, 100), qRgb(0, 0, 0));     // the black line stays black
    EXPECT_EQ(at(100, 90), qRgb(255, 255, 0));  // yellow over white
    EXPECT_EQ(at(100, 70), qRgb(255, 255, 255)); // outside: untouched
    EXPECT_EQ(at(30, 100), qRgb(0, 0, 0));

    // An opaque copy covers the line.
    TMessageHost other(201, 201);
    for (int x = 0; x < 201; ++x)
        other.Bitmap.setPixel(x, 100, qRgb(0, 0, 0));
    o->SetCopyMode(cmmSrcCopy);
    // The same object now draws on a bitmap passed in, not on its host's; the second host serves
    // only to supply one.
    o->DrawToBitmap(&other.Bitmap, 1);
    EXPECT_EQ(other.Bitmap.pixel(100, 100), qRgb(255, 255, 0));
}

TEST_F(DrawTest, GradientsStartOnTheirSideAndFollowTheMirror)
{
    auto o = make(botRectangle, 40, 40, 160, 120);
    o->SetBkgStyle(bksGradient);
    o->SetBkgGradStartColor(clRed);
    o->SetBkgGradEndColor(clBlue);
    // This style puts the start colour on the right: red near x = 158 and blue near x = 41, in a
    // shape that covers pixels 40..159.
    o->SetBkgGradStyle(gsHorizontalRight);
    o->Draw(1);
    // A tolerance, because the sample lies just inside the edge and the ramp may already have
    // moved a little from its end colour.
    EXPECT_LT(distance(at(158, 80), clRed), 30);
    EXPECT_LT(distance(at(41, 80), clBlue), 30);

    // A vertical gradient: the start colour along the bottom; a top-bottom mirror swaps it.
    o->SetBkgGradStyle(gsVerticalBottom);
    host.Bitmap.fill(Qt::white);
    o->Draw(1);
    EXPECT_LT(distance(at(100, 118), clRed), 30);
    EXPECT_LT(distance(at(100, 41), clBlue), 30);
    // Swapping the two ends mirrors the frame without moving it. The fields are written straight,
    // so the next line marks the cached fill as out of date by hand.
    std::swap(o->FWorldRect.Top, o->FWorldRect.Bottom);
    o->SetFBkgHasChanged(true);
    host.Bitmap.fill(Qt::white);
    o->Draw(1);
    EXPECT_LT(distance(at(100, 42), clRed), 30);
    EXPECT_LT(distance(at(100, 118), clBlue), 30);
}

TEST_F(DrawTest, TheObjectRampEndsOnItsColours)
{
    auto o = make(botRectangle, 40, 40, 160, 120);
    o->SetBkgGradStartColor(RGBColor(0, 0, 0));
    o->SetBkgGradSup1Color(RGBColor(200, 100, 0));
    o->SetBkgGradSup2Color(RGBColor(0, 250, 40));
    o->SetBkgGradEndColor(RGBColor(10, 20, 30));
    o->SetBkgGradColorType(gctTriColor);
    // The ramp is prepared for 100 steps and then asked by position. With three colours the middle
    // one falls on 50; the second support colour is set but must not appear there.
    o->PrepareGradientSteps(100);
    EXPECT_EQ(o->GradientColorAt(100), RGBColor(10, 20, 30));
    EXPECT_EQ(o->GradientColorAt(50), RGBColor(200, 100, 0));
    o->SetBkgGradColorType(gctQuadriColor);
    // Prepared again for the new colour type. Four colours cut the ramp in thirds, 33.3 and 66.7,
    // so the support colours are met exactly at steps 33 and 67.
    o->PrepareGradientSteps(100);
    EXPECT_EQ(o->GradientColorAt(33), RGBColor(200, 100, 0));
    EXPECT_EQ(o->GradientColorAt(67), RGBColor(0, 250, 40));
    EXPECT_EQ(o->GradientColorAt(100), RGBColor(10, 20, 30));
}

TEST_F(DrawTest, AnObjectHalfOutsideIsBuiltAtEachDrawing)
{
    auto o = make(botRectangle, 40, 40, 100, 100);
    // The cache key of an image changes when the image is replaced or written to, and is 0 for a
    // null one, so equal keys mean that the fill was reused. The lambda reads the key anew at each
    // call.
    auto key = [&] { return o->FFillBitmap.cacheKey(); };
    o->Draw(1);
    const qint64 first = key();
    // If no fill had been kept, two zero keys would compare equal below and look like a working
    // cache.
    ASSERT_NE(first, 0);
    o->Draw(1);
    EXPECT_EQ(key(), first); // unchanged: from the cache

    place(*o, -30, 40, 30, 100); // half outside on the left
    o->Draw(1);
    const qint64 out1 = key();
    // Nothing marked the fill as changed here; the new place alone must cause the rebuild.
    EXPECT_NE(out1, first);
    o->Draw(1);
    EXPECT_NE(key(), out1); // built again while it sticks out

    place(*o, 40, 40, 100, 100); // back inside: once more, then from the cache
    o->Draw(1);
    const qint64 in1 = key();
    o->Draw(1);
    EXPECT_EQ(key(), in1);
}

TEST_F(DrawTest, ScaleTwoDoublesTheBorderAndLeavesTheCaches)
{
    auto o = make(botRectangle, 40, 40, 120, 120);
    o->SetBBorder(true);
    o->SetBorderColor(clRed);
    o->SetBorderWidth(4);
    // The drawing on the window fills the caches; their key and the centre are noted before the
    // print, to be compared after it.
    o->Draw(1);
    const qint64 cached = o->FFillBitmap.cacheKey();
    const TDPoint centre = o->FCenter;
    // Twice the window of 200 units plus one pixel, to match the scale of 2 passed below.
    QImage print(401, 401, QImage::Format_RGB32);
    print.fill(Qt::white);
    o->DrawToBitmap(&print, 2);
    // Length of the first unbroken run of pure red on row y, searched from x = from; 0 when there
    // is none, and never more than 100. Started left of the shape, it measures the left border.
    auto redRun = [](const QImage &image, int y, int from) {
        int n = 0;
        for (int x = from; x < image.width() && n < 100; ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                ++n;
            else if (n > 0)
                break;
        return n;
    };
    const int screen = redRun(host.Bitmap, 80, 20);
    // Row and starting point are doubled like the drawing, so the same stretch of border is
    // measured.
    const int printed = redRun(print, 160, 40);
    EXPECT_GE(screen, 3);
    // Two pixels of play for rounding: a border of 4 on the screen may print as 6 to 10.
    EXPECT_NEAR(printed, 2 * screen, 2);
    // Printing must not leave its double-size fill in the window's cache, or the next drawing on
    // the window would start from it.
    EXPECT_EQ(o->FFillBitmap.cacheKey(), cached);
    EXPECT_FALSE(o->FBkgHasChanged);
    EXPECT_DOUBLE_EQ(o->FCenter.X, centre.X); // the window's centre is kept
}

TEST_F(DrawTest, TheKindFollowsTheProportions)
{
    // A frame of 60 by 60 pixels, so the rectangle becomes a square at its first drawing.
    auto sq = make(botRectangle, 40, 40, 100, 100);
    sq->Draw(1);
    EXPECT_EQ(sq->BitMapObjectType, botSquare);
    // An equilateral triangle 100 wide is 100 x 0.866 = 86.6 high, and 87 is the nearest whole
    // pixel.
    auto tri = make(botIsoTriangle, 40, 40, 140, 127); // 100 wide, 87 high
    tri->Draw(1);
    EXPECT_EQ(tri->Width, 100);
    EXPECT_EQ(tri->Height, 87);
    EXPECT_EQ(tri->BitMapObjectType, botEquiTriangle);
    // 60 by 50 is no longer round, so the circle turns into an ellipse.
    auto ell = make(botCircle, 40, 40, 100, 90);
    ell->Draw(1);
    EXPECT_EQ(ell->BitMapObjectType, botEllipse);

    // Wholly off the picture: nothing drawn, the kind stays.
    auto off = make(botRectangle, 300, 300, 360, 360);
    // The frame starts at 300 on a bitmap of 201 pixels. It is square, yet the kind must not
    // change, because that happens only when something is drawn.
    off->Draw(1);
    EXPECT_FALSE(off->BDrawnSomething);
    EXPECT_EQ(off->BitMapObjectType, botRectangle);
    // Nothing to draw at all.
    auto bare = make(botRectangle, 40, 40, 100, 100);
    // The border is already off, so this takes away the last thing to paint. The frame is 60 by 60
    // like the first one, but stays a rectangle.
    bare->SetBBkgColor(false);
    bare->Draw(1);
    EXPECT_FALSE(bare->BDrawnSomething);
    EXPECT_EQ(bare->BitMapObjectType, botRectangle);
}

TEST_F(DrawTest, AFillTooLargeIsSaidOnTheWindowOnly)
{
    auto o = make(botRectangle, 40, 40, 100, 100);
    // The shape needs 60 x 60 = 3600 pixels, far above this limit, so the failure comes without
    // using up real memory.
    fillResources().MaxPixels = 100;
    o->Draw(1);
    EXPECT_EQ(host.Messages, 1);
    EXPECT_EQ(host.LastId, 11);
    EXPECT_TRUE(host.LastText.startsWith(QString::fromUtf8("Le remplissage de l'objet nécessite")));
    // The failure must not change the object: its style is kept, and the flag stays raised so that
    // a later Draw tries the fill again.
    EXPECT_EQ(o->BkgStyle, bksColor);
    EXPECT_TRUE(o->FBkgHasChanged);
    EXPECT_TRUE(o->FFillBitmap.isNull());
    EXPECT_EQ(at(70, 70), qRgb(255, 255, 255));

    QImage print(201, 201, QImage::Format_RGB32);
    print.fill(Qt::white);
    // The same limit holds here, but drawing to another bitmap stays silent: the count remains at
    // 1.
    o->DrawToBitmap(&print, 1);
    EXPECT_EQ(host.Messages, 1); // nothing said in print
    EXPECT_EQ(o->BkgStyle, bksColor);

    fillResources().reset();
    // No call marks the fill as changed; the flag left raised by the failure is enough to have it
    // built now.
    o->Draw(1);
    EXPECT_EQ(at(70, 70), qRgb(255, 255, 0));
}

TEST_F(DrawTest, AnInvertedPenNeverFills)
{
    auto o = make(botRectangle, 40, 40, 100, 100);
    TImageCanvas canvas(&host.Bitmap);
    // pmNot inverts what lies under the pen, so white turns black and the pen's own colour plays
    // no part.
    canvas.Pen.Mode = pmNot;
    canvas.Pen.Style = psSolid;
    canvas.Brush.Style = bsClear;
    TDRect D;
    // Fills D with the frame in pixels, which DrawShape needs as its input. Calling DrawShape
    // directly passes by Draw, and with it the object's own pen and brush.
    o->ComputePixelRect(&host.Bitmap, D);
    o->DrawShape(&host.Bitmap, &canvas, D, 0, o->FCenter, 0, 0, {}, {}, 1, false, clWhite);
    EXPECT_EQ(at(40, 70), qRgb(0, 0, 0)); // the outline inverted
    // A fill would have put its brush under the inverting pen: the inside stays as it was.
    EXPECT_EQ(at(70, 70), qRgb(255, 255, 255));
}

TEST_F(DrawTest, PicturesFillTheFrameAndFollowTheMirror)
{
    // Two pixels, red then blue, stretched over a frame 80 wide: the seam falls near x = 80, and
    // the samples at 45 and 115 keep well away from it.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    auto o = make(botRectangle, 40, 40, 120, 100);
    o->SetBkgStyle(bksBitMap);
    o->SetBkgBrushBitMap(picture);
    o->Draw(1);
    EXPECT_LT(distance(at(45, 70), clRed), 40);
    EXPECT_LT(distance(at(115, 70), clBlue), 40);
    std::swap(o->FWorldRect.Left, o->FWorldRect.Right); // mirrored left-right
    o->SetFBkgHasChanged(true);
    o->Draw(1);
    EXPECT_LT(distance(at(45, 70), clBlue), 40);
    EXPECT_LT(distance(at(115, 70), clRed), 40);
}

// A shape mirrored left-right or top-bottom fills the same pixels as the shape itself: the fill
// of a mirrored frame landed one pixel right and down, out of its frame on one side and short
// of it on the other.
TEST_F(DrawTest, AMirroredShapeFillsTheSamePixels)
{
    // Blue is 200 in all of these pixels, so none can be taken for the pure green background used
    // below.
    QImage picture(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, qRgb(3 * x, 4 * y, 200));
    // Right and bottom are exclusive, as in make(): the shape covers x 40..119 and y 40..99.
    const int L = 40, T = 40, R = 120, B = 100;
    enum Fill { Solid, Picture, Pattern, Texture };
    for (TBitMapObjectType kind : {botRectangle, botLosange, botEllipse}) {
        for (Fill fill : {Solid, Picture, Pattern, Texture}) {
            for (bool vertical : {false, true}) {
                SCOPED_TRACE(std::to_string(int(kind)) + " " + std::to_string(int(fill)) +
                             (vertical ? " top-bottom" : " left-right"));
                // A new object for each combination, because the mirroring further down changes
                // the frame for good.
                auto o = make(kind, L, T, R, B);
                if (fill == Picture) {
                    o->SetBkgStyle(bksBitMap);
                    o->SetBkgBrushBitMap(picture);
                } else if (fill == Pattern) {
                    // The pattern paints in red and white, both distinct from green, so the gaps
                    // between its lines count as filled as well.
                    o->SetBkgBrushStyle(mbsFDiagonal);
                    o->SetBkgBrushStyleColor(clRed);
                    o->SetBkgBrushColor(clWhite);
                } else if (fill == Texture) {
                    o->SetBkgStyle(bksTexture);
                    // The texture needs an index that is not negative; with -1 it paints nothing.
                    o->TextureIndice = 0;
                    // A tile of 13 by 11 does not divide 80 by 60, so cut tiles occur at the
                    // edges, where an error of one pixel would show.
                    o->SetTextureBitMap(picture.copy(0, 0, 13, 11));
                }
                // Draws the shape on pure green and collects the pixels that are no longer green.
                // The scan goes two pixels beyond the frame on each side, so that a fill which has
                // slipped out is caught too.
                auto filled = [&] {
                    host.Bitmap.fill(qRgb(0, 255, 0));
                    o->SetFBkgHasChanged(true);
                    o->Draw(1);
                    std::set<std::pair<int, int>> pixels;
                    for (int y = T - 2; y < B + 2; ++y)
                        for (int x = L - 2; x < R + 2; ++x)
                            if (host.Bitmap.pixel(x, y) != qRgb(0, 255, 0))
                                pixels.insert({x, y});
                    return pixels;
                };
                const auto straight = filled();
                // Two empty sets would be equal, so the straight shape must first be seen to fill
                // something. The full rectangle has 80 x 60 = 4800 pixels and the lozenge about
                // half of that.
                ASSERT_GT(straight.size(), 1000u);
                if (vertical)
                    std::swap(o->FWorldRect.Top, o->FWorldRect.Bottom);
                else
                    std::swap(o->FWorldRect.Left, o->FWorldRect.Right);
                // The lambda holds o by reference and therefore draws the frame as it is after the
                // swap.
                EXPECT_TRUE(filled() == straight);
            }
        }
    }
}

TEST_F(DrawTest, APictureObjectShowsItsPictureInItsCopyMode)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    // Not made by make(), so the window, frame, angle and copy mode are all set here. The frame of
    // 60 by 40 has the size of the picture.
    auto o = TBitMapObject::CreateFromBitmap(&host, &host.Bitmap, picture);
    o->SetWorldWindow(0, 200, 0, 200);
    place(*o, 40, 40, 100, 80);
    o->SetTeta(0);
    o->SetCopyMode(cmmSrcCopy);
    o->Draw(1);
    EXPECT_EQ(at(70, 60), qRgb(200, 40, 40));

    o->SetCopyMode(cmmNotSrcCopy);
    o->Draw(1);
    // Each channel is taken from 255: 200 gives 55 and 40 gives 215.
    EXPECT_EQ(at(70, 60), qRgb(55, 215, 215));

    o->SetCopyMode(cmmGrayScale);
    o->Draw(1);
    // The grey mode keeps a converted copy of the picture. It must be gone again once a drawing in
    // another mode has taken place, as the last check shows.
    EXPECT_FALSE(o->FGrayBitMapSource.isNull());
    const TColor grey = PixelToColor(at(70, 60));
    // Equal channels are all that is asked; how bright the grey is remains open.
    EXPECT_EQ(RedOf(grey), GreenOf(grey));
    EXPECT_EQ(GreenOf(grey), BlueOf(grey));
    o->SetCopyMode(cmmSrcCopy);
    o->Draw(1);
    EXPECT_TRUE(o->FGrayBitMapSource.isNull());
}

TEST_F(DrawTest, PatternTilesMoveWithTheObject)
{
    auto o = make(botRectangle, 40, 40, 120, 100);
    o->SetBkgBrushStyle(mbsVertical);
    o->SetBkgBrushStyleWidth(1);
    o->SetBkgBrushStyleColor(clBlack);
    o->SetBkgBrushColor(clWhite);
    o->Draw(1);
    // Tells for 30 pixels of row 70, from the given x, which are pure black, so that two stretches
    // of stripes can be compared in one go.
    auto row = [&](int from) {
        QList<bool> dark;
        for (int x = from; x < from + 30; ++x)
            dark << (at(x, 70) == qRgb(0, 0, 0));
        return dark;
    };
    const QList<bool> before = row(50);
    // A row without any stripe would match itself after the move and prove nothing.
    EXPECT_TRUE(before.contains(true));
    host.Bitmap.fill(Qt::white);
    // Seven pixels to the right. The row is then read from 57 instead of 50, which is again 10
    // pixels from the left edge; stripes tied to the frame must look the same there.
    place(*o, 47, 40, 127, 100);
    o->SetFBkgHasChanged(true);
    o->Draw(1);
    EXPECT_EQ(row(57), before);
}

TEST_F(DrawTest, TexturesTileFromTheFrameCorner)
{
    // The left four columns are red and the right four blue, so a sample tells which part of the
    // tile it hit.
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    auto o = make(botRectangle, 40, 40, 100, 100);
    o->SetBkgStyle(bksTexture);
    o->SetTextureBitMap(tile);
    o->TextureIndice = 0;
    o->Draw(1);
    // Counted from the frame's corner at 40: x = 41 is column 1, red; 46 is column 6, blue; 49 is
    // column 9, which is column 1 of the second tile.
    EXPECT_LT(distance(at(41, 50), clRed), 40);
    EXPECT_LT(distance(at(46, 50), clBlue), 40);
    EXPECT_LT(distance(at(49, 50), clRed), 40); // the next tile
    // Without its index the texture paints nothing.
    host.Bitmap.fill(Qt::white);
    // The texture picture itself stays set; the index alone decides whether it is painted.
    o->TextureIndice = -1;
    o->SetFBkgHasChanged(true);
    o->Draw(1);
    EXPECT_EQ(at(60, 60), qRgb(255, 255, 255));
}

TEST_F(DrawTest, ShapeFollowingGradientsStayInTheOutline)
{
    auto o = make(botEllipse, 40, 40, 160, 120);
    o->SetBkgStyle(bksGradient);
    o->SetBkgGradStartColor(clRed);
    o->SetBkgGradEndColor(clBlue);
    o->SetBkgGradStyle(gsCenterToBorder);
    // Makes the gradient follow the ellipse instead of the frame, so its colours run from the
    // centre out to the curve.
    o->SetBBkgGradPropagateForm(true);
    o->Draw(1);
    // The tolerance is wider than for straight gradients. The rim sample at x = 42 sits two pixels
    // inside the ellipse, whose leftmost pixel is 40.
    EXPECT_LT(distance(at(99, 79), clRed), 60);    // the centre
    EXPECT_LT(distance(at(42, 80), clBlue), 60);   // the rim
    EXPECT_EQ(at(42, 42), qRgb(255, 255, 255));    // the frame's corner, outside the ellipse
}
