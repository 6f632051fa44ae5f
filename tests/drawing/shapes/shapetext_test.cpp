// The text inside a shape: its lines, its layout against the font's own metrics, the outlines
// of its lines, and its drawing checked by pixels (turned, zoomed, and-ed, hidden).
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/text/textink.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/program/options.h"
#include "common/maths/planegeometry.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace jorvane;

namespace {

TObjectFont redSans(int size)
{
    return {QStringLiteral("DejaVu Sans"), size, clRed, 0, 1};
}

bool isRed(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}

// The red pixels of a picture: how many, and their mean position.
struct TInk {
    int Count = 0;
    double X = 0, Y = 0;
    TRect Box{1 << 20, 1 << 20, -1, -1};
};
TInk redInk(const QImage &im)
{
    TInk ink;
    for (int j = 0; j < im.height(); ++j)
        for (int i = 0; i < im.width(); ++i)
            if (isRed(im.pixel(i, j))) {
                ++ink.Count;
                ink.X += i;
                ink.Y += j;
                ink.Box = {std::min(ink.Box.Left, i), std::min(ink.Box.Top, j),
                           std::max(ink.Box.Right, i), std::max(ink.Box.Bottom, j)};
            }
    if (ink.Count > 0) {
        ink.X /= ink.Count;
        ink.Y /= ink.Count;
    }
    return ink;
}

struct ShapeTextTest : ::testing::Test {
    TFakeDrawingHost host{201, 201}; // one pixel per world unit on the window 0..200
    ShapeTextTest() { guiTestApplication(); }
    ~ShapeTextTest() override { options().reset(); }
    // A shape on the pixel frame left..right by top..bottom, with a red text.
    std::unique_ptr<TBitMapObject> make(double left, double top, double right, double bottom,
                                        const QString &text, int size = 20)
    {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRectangle);
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetWorldRect(left, 200 - top, right, 200 - bottom);
        const TObjectFont font = redSans(size);
        o->SetTextFont(&font);
        o->TextAlignement = taLeftJustify;
        o->SetText(text);
        o->SetCopyMode(cmmSrcCopy);
        return o;
    }
    static TDPoint centreOf(const TBitMapObject &o)
    {
        return {(o.FRealPixelRect.Left + o.FRealPixelRect.Right - 1) / 2,
                (o.FRealPixelRect.Top + o.FRealPixelRect.Bottom - 1) / 2};
    }
};

} // namespace

TEST(ShapeTextLines, CarriageReturnsOpenLinesAndALeadingPairStays)
{
    const struct {
        const char16_t *text;
        QStringList lines;
    } cases[] = {
        {u"", {}},
        {u"\rx", {QStringLiteral("\rx")}},
        {u"\r\nx", {QStringLiteral("\r\n"), QStringLiteral("x")}},
        {u"\r\n", {QStringLiteral("\r\n")}},
        {u"a\r\n\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {u"ab\r", {QStringLiteral("ab"), QString()}},
        {u"a\nb", {QStringLiteral("ab")}},
        {u"\n\rq", {QStringLiteral("\n"), QStringLiteral("q")}},
    };
    for (const auto &c : cases) {
        QStringList lines{QStringLiteral("stale")};
        TBitMapObject::SplitTextLines(QString::fromUtf16(c.text), lines);
        EXPECT_EQ(lines, c.lines) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(ShapeTextLines, EscapementInTenthsOfADegree)
{
    const struct {
        double teta;
        int32_t tenths;
    } cases[] = {{0, 0},          {Pi / 2, 900},  {Pi, 1800},  {3 * Pi / 2, 2700},
                 {Pi / 4, 450},   {0.1, 57},      {1, 573},    {-Pi / 6, -300}};
    for (const auto &c : cases)
        EXPECT_EQ(TBitMapObject::TextEscapement(c.teta), c.tenths) << c.teta;
}

TEST_F(ShapeTextTest, TheLayoutFollowsTheFontMetrics)
{
    auto o = make(40, 60, 160, 140, QStringLiteral("ab\rabcd"));
    TDRect frame;
    o->TextFrameRect(frame);
    const QFontMetrics m(ObjectQFont(redSans(20)));
    const int spare = m.horizontalAdvance(QStringLiteral("oo")) - 1;
    const int wide = m.horizontalAdvance(QStringLiteral("abcd")) + spare;
    EXPECT_FALSE(o->FTextChanged);
    EXPECT_EQ(o->FCharWidth, m.horizontalAdvance(QStringLiteral("o")));
    EXPECT_EQ(o->FLineGap, m.height() / 8);
    EXPECT_EQ(o->FLineWidths,
              (std::vector<int32_t>{m.horizontalAdvance(QStringLiteral("ab")) + spare, wide}));
    EXPECT_EQ(o->FLineHeights, (std::vector<int32_t>{m.height(), m.height()}));
    EXPECT_EQ(o->FTextWidth, wide);
    EXPECT_EQ(o->FTextHeight, 2 * (m.height() / 8) + 2 * m.height());
    EXPECT_EQ(o->FTextInkWidth, m.horizontalAdvance(QStringLiteral("abcd")));
    EXPECT_EQ(o->FTextInkHeight, 2 * m.height());
    // The frame is centred on the shape's frame (pixels 40..159 by 60..139).
    EXPECT_DOUBLE_EQ((frame.Left + frame.Right) / 2, 99.5);
    EXPECT_DOUBLE_EQ((frame.Top + frame.Bottom) / 2, 99.5);
    EXPECT_DOUBLE_EQ(frame.Right - frame.Left, wide);

    // An empty world window measures nothing: the old layout stays, still stale.
    auto empty = make(40, 60, 160, 140, QStringLiteral("abc"));
    empty->FXMax = empty->FXMin;
    empty->MeasureTextLayout(ObjectQFont(redSans(20)));
    EXPECT_TRUE(empty->FTextChanged);
    EXPECT_TRUE(empty->FLineWidths.empty());
    // An empty line keeps the measure of the line before it.
    auto blank = make(40, 60, 160, 140, QStringLiteral("abcd\r"));
    blank->TextFrameRect(frame);
    ASSERT_EQ(blank->FLineInkWidths.size(), 2u);
    EXPECT_EQ(blank->FLineInkWidths[1], blank->FLineInkWidths[0]);
}

TEST_F(ShapeTextTest, AlignmentMovesTheNarrowLineAndOutlinesTurnWithTheShape)
{
    const QFontMetrics m(ObjectQFont(redSans(20)));
    const int narrow = m.horizontalAdvance(QStringLiteral("ab"));
    const int wide = m.horizontalAdvance(QStringLiteral("abcd"));
    const struct {
        TAlignment align;
        int shift; // how much further right the narrow line starts than the wide one
    } cases[] = {{taLeftJustify, 0}, {taRightJustify, wide - narrow},
                 {taCenter, (wide - narrow) / 2}};
    for (const auto &c : cases) {
        auto o = make(40, 60, 160, 140, QStringLiteral("ab\rabcd"));
        o->TextAlignement = c.align;
        TDRect frame;
        o->TextFrameRect(frame);
        TDynArrayArrayTPoint outlines;
        o->TextLineOutlines(o->FRealPixelRect, outlines, centreOf(*o), 0);
        ASSERT_EQ(outlines.size(), 2u);
        ASSERT_EQ(outlines[0].size(), 5u);
        EXPECT_EQ(outlines[0][0].X - outlines[1][0].X, c.shift) << int(c.align);
        // The second line starts one line height lower; each outline spans its ink plus a
        // pixel on the left and above, and one below.
        EXPECT_EQ(outlines[1][0].Y - outlines[0][0].Y, m.height());
        EXPECT_EQ(outlines[0][2].X - outlines[0][0].X, narrow); // right edge inclusive
        EXPECT_EQ(outlines[0][2].Y - outlines[0][0].Y, m.height() + 1);
        EXPECT_EQ(outlines[0][4].X, outlines[0][0].X);
    }
    // A quarter turn: the outline of a line stands upright, as wide as the line is high.
    auto o = make(40, 60, 160, 140, QStringLiteral("abcd"));
    TDRect frame;
    o->TextFrameRect(frame);
    TDynArrayArrayTPoint outlines;
    o->TextLineOutlines(o->FRealPixelRect, outlines, centreOf(*o), Pi / 2);
    ASSERT_EQ(outlines.size(), 1u);
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (const TPoint &p : outlines[0]) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    EXPECT_EQ(maxX - minX, m.height() + 1);
    EXPECT_EQ(maxY - minY, wide); // the ink of the line, from its first column to its last
}

TEST_F(ShapeTextTest, TheTextTurnsWithTheShapeAboutItsCentre)
{
    // "W" then blanks: the ink lies at the start of the line, which a turn carries round.
    const struct {
        double teta;
        int32_t escapement;
        int dx, dy; // sign of the ink's offset from the centre along x and y
    } cases[] = {{0, 0, -1, 0}, {Pi / 2, 900, 0, 1}, {Pi, 1800, 1, 0}, {3 * Pi / 2, 2700, 0, -1}};
    for (const auto &c : cases) {
        host.Bitmap.fill(Qt::white);
        auto o = make(20, 20, 181, 181, QStringLiteral("W      "), 24);
        o->SetTeta(c.teta);
        o->DrawShapeText(o->FRealPixelRect, &host.Bitmap, 1);
        EXPECT_EQ(o->FTextEscapement, c.escapement);
        const TInk ink = redInk(host.Bitmap);
        ASSERT_GT(ink.Count, 30) << c.teta;
        const TDPoint centre = centreOf(*o);
        const double offX = ink.X - centre.X, offY = ink.Y - centre.Y;
        const double along = std::max(std::fabs(offX), std::fabs(offY));
        EXPECT_GT(along, 10) << c.teta;
        // The ink lies off the centre along the expected axis, on the expected side.
        EXPECT_GT(offX * c.dx + offY * c.dy, 0.8 * along) << c.teta;
        // Every ink pixel lies in the text frame, turned.
        const double hw = o->FTextWidth / 2.0 + 2, hh = o->FTextHeight / 2.0 + 2;
        const bool upright = c.escapement % 1800 != 0;
        const double ax = upright ? hh : hw, ay = upright ? hw : hh;
        EXPECT_GE(ink.Box.Left, centre.X - ax) << c.teta;
        EXPECT_LE(ink.Box.Right, centre.X + ax) << c.teta;
        EXPECT_GE(ink.Box.Top, centre.Y - ay) << c.teta;
        EXPECT_LE(ink.Box.Bottom, centre.Y + ay) << c.teta;
    }
}

TEST_F(ShapeTextTest, TheFontGrowsWithTheZoomOnTheGraphOnlyAndWithTheScale)
{
    auto o = make(40, 60, 160, 140, QStringLiteral("abc"));
    o->DrawShapeText(o->FRealPixelRect, &host.Bitmap, 1);
    EXPECT_EQ(o->FTextLayoutPixels, 27); // 20 points at 96 pixels per inch
    // Zoomed in twice: the text and its layout twice as large.
    o->SetWorldWindow(50, 150, 50, 150);
    o->DrawShapeText(o->FRealPixelRect, &host.Bitmap, 1);
    EXPECT_EQ(o->FTextLayoutPixels, 54);
    QFont big = ObjectQFont(redSans(20));
    big.setPixelSize(54);
    EXPECT_EQ(o->FTextHeight, 2 * (QFontMetrics(big).height() / 8) + QFontMetrics(big).height());
    // On another picture only the drawing scale counts.
    QImage print(401, 401, QImage::Format_RGB32);
    print.fill(Qt::white);
    o->DrawShapeText(MakeDRect(0, 0, 400, 400), &print, 1);
    EXPECT_EQ(o->FTextLayoutPixels, 27);
    o->DrawShapeText(MakeDRect(0, 0, 400, 400), &print, 3);
    EXPECT_EQ(o->FTextLayoutPixels, 81);
    EXPECT_GT(redInk(print).Count, 0);
}

TEST_F(ShapeTextTest, CopyModesHiddenTextAndTextOutsideThePicture)
{
    // And-ed: the grey graph darkens under the letters and stays as it was elsewhere.
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    host.Bitmap.fill(grey);
    auto o = make(40, 60, 160, 140, QStringLiteral("WW"), 24);
    o->SetCopyMode(cmmSrcAnd);
    o->DrawShapeText(o->FRealPixelRect, &host.Bitmap, 1);
    int darker = 0, brighter = 0;
    for (int j = 0; j < host.Bitmap.height(); ++j)
        for (int i = 0; i < host.Bitmap.width(); ++i) {
            const QRgb p = host.Bitmap.pixel(i, j);
            if (p == grey)
                continue;
            ++darker;
            brighter += qRed(p) > 0xC0 || qGreen(p) > 0xC0 || qBlue(p) > 0xC0;
            EXPECT_TRUE(i >= o->FTextRect.Left - 2 && i <= o->FTextRect.Right + 2 &&
                        j >= o->FTextRect.Top - 2 && j <= o->FTextRect.Bottom + 2);
        }
    EXPECT_GT(darker, 30);
    EXPECT_EQ(brighter, 0);
    EXPECT_EQ(host.Bitmap.pixel(int(o->FTextRect.Left) + 1, int(o->FTextRect.Top) + 1), grey);

    // A block wholly outside the picture and a repaint of an object starting a light drag
    // draw nothing.
    host.Bitmap.fill(Qt::white);
    const QImage blank = host.Bitmap.copy();
    auto outside = make(400, 400, 500, 500, QStringLiteral("WW"), 24);
    outside->DrawShapeText(outside->FRealPixelRect, &host.Bitmap, 1);
    EXPECT_EQ(host.Bitmap, blank);
    auto dragged = make(40, 60, 160, 140, QStringLiteral("WW"), 24);
    options().DRAGGINGMODE = 1;
    dragged->FSelfRepaint = true;
    dragged->Draw(1);
    EXPECT_EQ(redInk(host.Bitmap).Count, 0);
    options().DRAGGINGMODE = 0;
    dragged->Draw(1);
    EXPECT_GT(redInk(host.Bitmap).Count, 30);
    // Nor does a blank text.
    host.Bitmap.fill(Qt::white);
    dragged->FSelfRepaint = false;
    dragged->SetText(QStringLiteral(" \r\n "));
    dragged->SetBBorder(false);
    dragged->SetBBkgColor(true);
    dragged->Draw(1);
    EXPECT_EQ(redInk(host.Bitmap).Count, 0);
}

TEST_F(ShapeTextTest, TheCopiedPictureHoldsTextWiderThanTheShape)
{
    auto o = make(90, 90, 111, 111, QStringLiteral("WWWWWWWW"), 20);
    o->BBorder = true;
    o->DrawToBitmap(&host.Bitmap, 1);
    ASSERT_TRUE(o->BDrawnSomething);
    const TDRect before = o->FTextRect;
    QImage picture;
    o->RenderToBitmap(picture);
    ASSERT_FALSE(picture.isNull());
    // The picture reaches as far as the text, which is far wider than the 22-pixel frame.
    EXPECT_GE(picture.width(), o->FTextWidth);
    const TInk ink = redInk(picture);
    EXPECT_GT(ink.Count, 100);
    EXPECT_GT(ink.Box.Right - ink.Box.Left, 60);
    // The text block is centred on the frame again afterwards.
    EXPECT_NEAR(o->FTextRect.Left, before.Left, 1e-9);
    EXPECT_NEAR(o->FTextRect.Top, before.Top, 1e-9);
}
