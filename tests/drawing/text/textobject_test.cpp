/*
 * Checks a text label from its model up to the pixels it leaves: style and turning, splitting and
 * measuring of lines, hit testing, then border, fill and blending. Labels draw into the bitmap of
 * a fake host and take their first style from that host's record, so a style must be set before
 * the label is built. With one pixel per world unit, expected pixels follow from world positions
 * by plain arithmetic, Y being flipped. Tests that change the drawing options, the dialogs or the
 * fill limits put them back, since these are shared by the whole program.
 */
#include "drawing/text/textobject.h"

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "drawing/fills/fillgeometry.h"
#include "common/text/textutils.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

using namespace jorvane;

namespace {

// A label on a 101 x 101 graph whose world window (0..100 both ways) gives one pixel per unit,
// its anchor at pixel (ax, ay).
struct LabelFixture {
    // Declared before the label because the label is given pointers to the host and its bitmap:
    // members are destroyed in reverse order, so the label goes first.
    TFakeDrawingHost host;
    std::unique_ptr<TTextObject> label;
    explicit LabelFixture(const QString &text = QStringLiteral("ab"), int ax = 10, int ay = 10,
                          int w = 101, int h = 101)
        : host(w, h)
    {
        // Qt needs its application object before fonts are measured, and the label's constructor
        // reads the font from the host's record. The application, then the font name and size,
        // must therefore come before make_unique.
        guiTestApplication();
        StrToChar100(QStringLiteral("DejaVu Sans"), host.Record.TextStyle.FontName);
        host.Record.TextStyle.FontSize = 12;
        label = std::make_unique<TTextObject>(&host, &host.Bitmap, text);
        label->SetWorldWindow(0, w - 1, 0, h - 1);
        // World Y grows upward and pixel rows grow downward. With h = 101 and ay = 10 the anchor
        // goes to world Y 90, which is pixel row 10.
        label->SetPosition(ax, h - 1 - ay);
    }
};

} // namespace

TEST(TextObjectModel, StartsFromTheWindowStyle)
{
    // The braces matter: with parentheses this line would declare a function taking a function,
    // not a fixture. An empty text makes the label take the text held in the window's style, while
    // the "pq" given below replaces it.
    LabelFixture fx{QString()};
    EXPECT_EQ(fx.label->GraphObjectType, gotTextObject);
    EXPECT_EQ(fx.label->Text, Char100ToStr(fx.host.Record.TextStyle.Text));
    EXPECT_EQ(fx.label->Font.Name, QStringLiteral("DejaVu Sans"));
    LabelFixture given(QStringLiteral("pq"));
    EXPECT_EQ(given.label->Text, QStringLiteral("pq"));
    // A style without its picture cannot keep a picture background.
    TFakeDrawingHost host;
    host.Record.TextStyle.BkgStyle = bksBitMap;
    host.Record.TextStyle.BBkgColor = true;
    TTextObject bare(&host, &host.Bitmap, QStringLiteral("w"));
    EXPECT_EQ(bare.BkgStyle, bksColor);
    EXPECT_FALSE(bare.BBkgColor);
}

TEST(TextObjectModel, TranslucencyStrengthIsHeldWithinUnit)
{
    LabelFixture fx;
    // NaN compares false with both limits, so a clamp made of two plain comparisons would let it
    // through. The last case demands 0 for it.
    const struct { double in, out; } cases[] = {
        {-0.5, 0}, {1.5, 1}, {0.25, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &c : cases) {
        fx.label->SetTranslucideStrength(c.in);
        EXPECT_FLOAT_EQ(fx.label->TranslucideStrength, float(c.out)) << c.in;
    }
}

TEST(TextObjectModel, TranslucentSwitchesCopyModePairs)
{
    LabelFixture fx;
    // Each opaque mode has one clear partner, and switching off must lead back to the very mode it
    // came from, so no two rows may share a partner.
    const struct { TMyCopyMode opaque, clear; } pairs[] = {
        {cmmSrcCopy, cmmSrcAnd},
        {cmmGrayScale, cmmGrayScaleTransparent},
        {cmmNotSrcCopy, cmmSrcInvert},
        {cmmGrayScaleInvert, cmmGrayScaleInvertTransparent}};
    for (const auto &p : pairs) {
        fx.label->SetCopyMode(p.opaque);
        fx.label->SetTranslucide(true);
        EXPECT_EQ(fx.label->CopyMode, p.clear);
        EXPECT_TRUE(fx.label->GetTranslucide());
        fx.label->SetTranslucide(false);
        EXPECT_EQ(fx.label->CopyMode, p.opaque);
    }
    // A mode without a clear partner stays as it is. The request is still remembered in
    // FTranslucide, but GetTranslucide answers false, so the two must not be used in place of each
    // other.
    fx.label->SetCopyMode(cmmMergeCopy);
    fx.label->SetTranslucide(true);
    EXPECT_EQ(fx.label->CopyMode, cmmMergeCopy);
    EXPECT_TRUE(fx.label->FTranslucide);
    EXPECT_FALSE(fx.label->GetTranslucide());
}

TEST(TextObjectModel, PicturesFallBackToAPlainBackground)
{
    LabelFixture fx;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TTextObject &o = *fx.label;
    o.SetBBkgColor(true);
    o.SetBkgBrushBitMap(picture);
    o.SetBkgStyle(bksBitMap);
    // Taking the picture away while it is the active background must also change the style,
    // otherwise the label would be left asking for a picture fill with nothing to draw.
    o.SetBkgBrushBitMap(QImage());
    EXPECT_EQ(o.BkgStyle, bksColor);
    EXPECT_FALSE(o.BBkgColor);
    EXPECT_TRUE(o.BkgBrushBitMap.isNull());

    o.SetTextureBitMap(picture);
    o.SetBkgStyle(bksTexture);
    o.SetTextureIndice(3);
    // Leaving the texture style drops the texture picture and sets its index to -1. Code that
    // wants to return to the texture has to supply both again.
    o.SetBkgStyle(bksColor);
    EXPECT_TRUE(o.TextureBitMap.isNull());
    EXPECT_EQ(o.TextureIndice, -1);
}

// SetDTeta adds the step to FTetaStart and brings the sum into one turn. A start of 6 and a step
// of 1 give 7, less 2 Pi about 0.717. A step of -7 needs two turns added: after one it is still
// about -0.717, after two about 5.566.
TEST(TextObjectModel, TurnStepsAreBroughtIntoOneTurn)
{
    LabelFixture fx;
    TTextObject &o = *fx.label;
    const struct { double start, step, teta; } cases[] = {
        {6, 1, 7 - 2 * Pi}, {0, -7, -7 + 4 * Pi}, {0, 0.5, 0.5}, {1, -0.5, 0.5}};
    for (const auto &c : cases) {
        o.FTetaStart = c.start;
        o.SetDTeta(c.step);
        EXPECT_NEAR(o.Teta, c.teta, 1e-12) << c.start << " " << c.step;
    }
    o.FTetaStart = 2;
    o.SetDTeta(0.5);
    // A step of zero is ignored and does not undo the earlier one: Teta stays 2 + 0.5 and does not
    // fall back to 2.
    o.SetDTeta(0);
    EXPECT_DOUBLE_EQ(o.Teta, 2.5);
    EXPECT_DOUBLE_EQ(o.DTeta, 0.5);
}

TEST(TextObjectModel, FontFollowsTheZoomFromWhereItWasPlaced)
{
    LabelFixture fx;
    TTextObject &o = *fx.label;
    const int placed = o.DrawingFont(o.FontZoomRatio()).pixelSize();
    EXPECT_EQ(placed, 16); // 12 points at 96 dpi
    // The ratio weighs both axes. Halving the X range alone doubles the X zoom and leaves Y at 1,
    // giving (2 + 1) / 2 = 1.5 and a font of 24 pixels; halving both gives 2 and 32 pixels. The
    // last case returns to the first window and must give 1 again, which shows that the ratio is
    // taken against the placement and not against the previous window.
    const struct { double xMax, yMax, ratio; } cases[] = {{50, 50, 2}, {50, 100, 1.5}, {100, 100, 1}};
    for (const auto &c : cases) {
        o.SetWorldWindow(0, c.xMax, 0, c.yMax);
        EXPECT_DOUBLE_EQ(o.FontZoomRatio(), c.ratio);
        EXPECT_EQ(o.DrawingFont(o.FontZoomRatio()).pixelSize(), std::lround(16 * c.ratio));
    }
}

TEST(TextObjectModel, PendingPixelMovesGoUpAndRight)
{
    LabelFixture fx;
    TTextObject &o = *fx.label;
    EXPECT_EQ(o.Left, 10);
    EXPECT_EQ(o.Top, 10);
    // A positive DYI moves up, so Top falls from 10 to 0, while a negative DXI moves left. Left
    // and Top already include the pending moves before they are applied.
    o.SetDYI(10);
    EXPECT_EQ(o.Top, 0);
    o.SetDXI(-4);
    EXPECT_EQ(o.Left, 6);
    // Applying turns the pending pixels into world units: X 10 - 4 = 6 and Y 90 + 10 = 100. The
    // offsets must go back to zero in the same step, or the move would count twice; Top staying at
    // 0 shows that it does not.
    o.ApplyPendingOffsets();
    EXPECT_DOUBLE_EQ(o.FWorldX, 6);
    EXPECT_DOUBLE_EQ(o.FWorldY, 100);
    EXPECT_EQ(o.DXI, 0);
    EXPECT_EQ(o.Top, 0);
}

TEST(TextObjectModel, BlankTextsShowNoText)
{
    LabelFixture fx;
    // The no-break space U+00A0 counts as blank along with spaces and line ends, while a single
    // visible character, even on a second line, is enough to count as text.
    const struct { const char16_t *text; bool has; } cases[] = {
        {u"", false}, {u" \r\n \u00A0", false}, {u" x ", true}, {u"\r\n.", true}};
    for (const auto &c : cases) {
        fx.label->SetText(QString::fromUtf16(c.text));
        EXPECT_EQ(fx.label->GetBHasText(), c.has);
    }
}

TEST(TextObjectModel, AssignCopiesStyleAndPictures)
{
    LabelFixture a(QStringLiteral("one")), b(QStringLiteral("two"));
    QImage picture(5, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    a.label->SetBkgBrushBitMap(picture);
    a.label->SetBkgStyle(bksBitMap);
    a.label->SetBorderWidth(4);
    a.label->SetTeta(1.25);
    b.label->Assign(*a.label);
    EXPECT_EQ(b.label->Text, QStringLiteral("one"));
    EXPECT_EQ(b.label->BkgStyle, bksBitMap);
    EXPECT_EQ(b.label->BkgBrushBitMap.size(), QSize(5, 5));
    EXPECT_EQ(b.label->BorderWidth, 4);
    EXPECT_DOUBLE_EQ(b.label->Teta, 1.25);
    // The window's style takes the label's.
    a.label->StoreAsDefaultStyle();
    // Each fixture owns its host, so the stored style is looked for in the record of the label
    // that stored it.
    EXPECT_EQ(Char100ToStr(a.host.Record.TextStyle.Text), QStringLiteral("one"));
    EXPECT_EQ(a.host.Record.TextStyle.BorderWidth, 4);
    EXPECT_EQ(a.host.Record.TextStyle.BkgBrushBitMap.size(), QSize(5, 5));
}

// ---------------------------------------------------------------- lines, measures, hits

TEST(TextObjectMeasure, TextSplitsAtCarriageReturns)
{
    // The carriage return ends a line and a line feed is merely dropped, so "a\nb" joins into
    // "ab". An empty first line is kept as the pair "\r\n" while an empty line further down is an
    // empty string, so code that looks for empty lines must know both forms. A lone "\r\n" gives
    // one line, not two, and an empty text gives none.
    const struct { const char16_t *text; QStringList lines; } cases[] = {
        {u"", {}},
        {u"ab\r\ncd", {"ab", "cd"}},
        {u"\r\nx", {"\r\n", "x"}},
        {u"\r\n", {"\r\n"}},
        {u"a\nb", {"ab"}},
        {u"a\r\n\r\nb", {"a", "", "b"}},
        {u"\n", {"\n"}},
    };
    for (const auto &c : cases) {
        QStringList lines;
        TTextObject::SplitLines(QString::fromUtf16(c.text), lines);
        EXPECT_EQ(lines, c.lines) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TextObjectMeasure, BoxComesFromTheInkOfEachLine)
{
    LabelFixture fx(QStringLiteral("ab"));
    // The ink of a written cell is its advance by its line height (opaque ground).
    const QFontMetrics metrics(fx.label->DrawingFont(1));
    const int adv = metrics.horizontalAdvance(QStringLiteral("ab"));
    const int oo = metrics.horizontalAdvance(QStringLiteral("oo"));
    const int lineHeight = metrics.height();
    // One 'o' of margin stands on each side of the text. TWidth is the distance from the first to
    // the last pixel column, hence the 1 taken off; the clipboard picture is TWidth + 1 wide for
    // the same reason.
    EXPECT_EQ(fx.label->TWidth, adv + oo - 1);
    // The eighth is rounded down before it is doubled. A line height of 15 would give 2 * 1 + 15 =
    // 17, where 2 * 15 / 8 would have added 3 instead of 2.
    EXPECT_EQ(fx.label->THeight, 2 * (lineHeight / 8) + lineHeight);
    EXPECT_EQ(fx.label->FMarginX, metrics.horizontalAdvance(QChar(u'o')));

    // An empty middle line takes the measures of the line above it.
    fx.label->SetText(QStringLiteral("abcd\r\n\r\nx"));
    fx.label->SetWorldWindow(0, 100, 0, 100);
    ASSERT_EQ(fx.label->FLineInkWidths.size(), 3u);
    EXPECT_EQ(fx.label->FLineInkWidths[1], fx.label->FLineInkWidths[0]);
    EXPECT_EQ(fx.label->THeight, 2 * (lineHeight / 8) + 3 * lineHeight);
}

// The anchor is the corner of the unturned box, and half a turn puts the start of the text at that
// box's right edge. If the width went from 40 to 90 with the anchor at 50, the start would stand
// at 90, so the anchor must go to 0 to keep it there. The height does not change, so Y stays.
TEST(TextObjectMeasure, GrowingTurnedTextKeepsItsStartCorner)
{
    LabelFixture fx(QStringLiteral("ab"), 50, 50);
    TTextObject &o = *fx.label;
    o.SetTeta(Pi);
    o.IsBeingModified = true;
    const int oldWidth = o.TWidth;
    const double x0 = o.FWorldX, y0 = o.FWorldY;
    o.SetText(QStringLiteral("abcdef"));
    o.SetWorldWindow(0, 100, 0, 100);
    const int grown = o.TWidth - oldWidth;
    ASSERT_GT(grown, 0);
    // Turned by pi, the text starts at the right: the anchor moves left by the whole growth.
    EXPECT_NEAR(o.FWorldX, x0 - grown, 1e-9);
    EXPECT_NEAR(o.FWorldY, y0, 1e-9);
}

namespace {

// The label selected, its marks drawn: the rotation handle stands 18 pixels above the middle
// of the unturned box.
TPoint selectLabel(TTextObject &o)
{
    TDRect frame;
    o.GetFrameRect(frame);
    o.GetFrameBoxNorm(frame);
    o.SetIsSelect(true);
    // Read after selecting, since the handle belongs to the marks of a selected label.
    return o.FRotHandle;
}

} // namespace

TEST(TextObjectHit, RotationHandleAnswersWithinItsDot)
{
    LabelFixture fx(QStringLiteral("ab"), 30, 40);
    TTextObject &o = *fx.label;
    const TPoint handle = selectLabel(o);
    TDRect frame;
    o.GetFrameBox(frame);
    EXPECT_EQ(handle.X, RoundToInt32((frame.Left + frame.Right) / 2));
    EXPECT_EQ(handle.Y, 40 - 18);
    // The dot reaches 3 pixels from its centre and no longer 4. Both part values start at 7, so a
    // 9 or a -1 afterwards must have been written by HitTest.
    const struct { int dx, dy, part; } cases[] = {{0, 0, 9}, {3, 0, 9}, {0, -3, 9}, {4, 0, -1}, {0, 4, -1}};
    for (const auto &c : cases) {
        int part = 7, part2 = 7;
        const bool hit = o.HitTest(handle.X + c.dx, handle.Y + c.dy, part, part2);
        EXPECT_EQ(hit, c.part >= 0) << c.dx << "," << c.dy;
        EXPECT_EQ(part, c.part);
        EXPECT_EQ(part2, c.part);
    }
    // Unselected: never the handle.
    o.SetIsSelect(false);
    int part = 7, part2 = 7;
    EXPECT_FALSE(o.HitTest(handle.X, handle.Y, part, part2));
    EXPECT_EQ(part, -1);
    // Outside the picture the parts are left alone.
    part = 7;
    // A point outside the picture is refused before the parts are written. A caller must therefore
    // look at the returned answer first, as a part value may be left over from an earlier call.
    EXPECT_FALSE(o.HitTest(-1, 5, part, part2));
    EXPECT_EQ(part, 7);
}

TEST(TextObjectHit, BodyHitsFollowBackgroundAndBorder)
{
    // Two lines, the second short: the margin right of it is text only with a background.
    LabelFixture fx(QStringLiteral("abcdefgh\r\nab"), 10, 10, 201, 201);
    TTextObject &o = *fx.label;
    TDRect box;
    o.GetFrameBoxNorm(box);
    const int lineTwo = RoundToInt32(box.Top + o.FMarginY / 2 + o.FLineHeights[0] + o.FLineHeights[1] / 2);
    // This point lies 10 pixels past the ink of the short line but still within the long line
    // above. Without a background each line answers for itself, so the same X hits on the first
    // line and misses on the second; a background makes the whole box answer.
    const int right = RoundToInt32(box.Left + o.FMarginX + o.FLineInkWidths[1] + 10);
    const int firstLine = RoundToInt32(box.Top + o.FMarginY / 2 + o.FLineHeights[0] / 2);
    int part = 0, part2 = 0;
    EXPECT_TRUE(o.HitTest(right, firstLine, part, part2));
    EXPECT_FALSE(o.HitTest(right, lineTwo, part, part2));
    o.SetBBkgColor(true);
    EXPECT_TRUE(o.HitTest(right, lineTwo, part, part2));
    EXPECT_EQ(part, 0);

    // Only a border of width 5: hit near the line (tolerance 4), not in the middle.
    LabelFixture bordered(QStringLiteral("   "), 40, 40, 201, 201);
    // Three spaces give the box a width but count as no text, so a hit here can come from the
    // border alone.
    TTextObject &b = *bordered.label;
    b.SetBBorder(true);
    b.SetBorderWidth(5);
    TDRect frame;
    b.GetFrameRect(frame);
    const int midY = RoundToInt32((frame.Top + frame.Bottom) / 2);
    const int midX = RoundToInt32((frame.Left + frame.Right) / 2);
    EXPECT_TRUE(b.HitTest(RoundToInt32(frame.Left) - 3, midY, part, part2));
    EXPECT_TRUE(b.HitTest(RoundToInt32(frame.Left) + 3, midY, part, part2));
    EXPECT_FALSE(b.HitTest(RoundToInt32(frame.Left) - 6, midY, part, part2));
    EXPECT_FALSE(b.HitTest(midX, midY, part, part2));
}

TEST(TextObjectHit, EndedTurnsSnapToRightAngles)
{
    // The snap happens when the drag ends, and not while the label is being edited. 1.5707 is
    // about 0.0001 short of Pi / 2 and snaps; 0.3 is too far from a right angle. A turn just short
    // of 2 Pi must end as 0, not as 2 Pi, to stay within one turn.
    const struct { double step; bool editing; double teta; } cases[] = {
        {1.5707, false, Pi / 2},
        {1.5707, true, 1.5707},
        {2 * Pi - 1e-5, false, 0},
        {0.3, false, 0.3},
    };
    for (const auto &c : cases) {
        LabelFixture fx(QStringLiteral("a wide label text"), 40, 40, 301, 301);
        TTextObject &o = *fx.label;
        o.IsBeingModified = c.editing;
        o.SetRotateStartDragging(true);
        o.SetDTeta(c.step);
        // The step is applied while the drag is still on, and the end of the drag then rounds the
        // result. Afterwards FTetaStart equals Teta and the step is 0, so a following turn adds to
        // the snapped angle.
        o.ApplyPendingOffsets();
        o.SetRotateStartDragging(false);
        EXPECT_NEAR(o.Teta, c.teta, 1e-12) << c.step;
        EXPECT_DOUBLE_EQ(o.FTetaStart, o.Teta);
        EXPECT_EQ(o.DTeta, 0);
    }
}

// ---------------------------------------------------------------- drawing

namespace {

bool sameColour(QRgb p, TColor c)
{
    // TColor holds red in its low byte and QRgb holds it in bits 16 to 23, so the outer bytes
    // change places: 0x0000FF becomes 0xFF0000. The alpha byte of the pixel is masked off.
    return (p & 0xFFFFFFu) == ((c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu));
}

bool nearColour(QRgb p, TColor c, int tol)
{
    return std::abs(qRed(p) - int(c & 0xFF)) <= tol && std::abs(qGreen(p) - int(c >> 8 & 0xFF)) <= tol &&
           std::abs(qBlue(p) - int(c >> 16 & 0xFF)) <= tol;
}

} // namespace

TEST(TextObjectDraw, FontTurnsWithTheLabelInTenthsOfDegrees)
{
    LabelFixture fx;
    // One radian is 57.2958 degrees, rounded to 573 tenths; Pi / 2 gives exactly 900.
    const struct { double teta; int escapement; } cases[] = {{1, 573}, {Pi / 2, 900}, {0, 0}, {Pi, 1800}};
    for (const auto &c : cases) {
        fx.label->SetTeta(c.teta);
        EXPECT_EQ(fx.label->Escapement(), c.escapement) << c.teta;
    }
}

TEST(TextObjectDraw, BorderRunsAlongTheWidenedBox)
{
    // Width 3: K = 2, the box grows by 2 at top and left and by 3 at right and bottom (the
    // outline's right and bottom are exclusive: the line runs on R + 2 and B + 2).
    LabelFixture fx(QStringLiteral("ab"), 30, 30, 201, 201);
    TTextObject &o = *fx.label;
    o.SetBBorder(true);
    o.SetBorderWidth(3);
    o.SetBorderColor(clRed);
    // Smoothing would blend the edges and spoil exact colour probes. The option is global, so it
    // is put back straight after drawing, before the pixels are examined.
    const bool keptAntiAlias = options().AntiAliasingOn;
    options().AntiAliasingOn = false;
    o.Draw(1);
    options().AntiAliasingOn = keptAntiAlias;
    const QImage &pic = fx.host.Bitmap;
    const int L = o.FPixelX, T = o.FPixelY, R = L + o.TWidth, B = T + o.THeight;
    const int midX = (L + R) / 2, midY = (T + B) / 2;
    const struct { int x, y; bool red; } probes[] = {
        {L - 2, midY, true},  {L - 5, midY, false}, {R + 2, midY, true}, {R + 5, midY, false},
        {midX, T - 2, true},  {midX, T - 5, false}, {midX, B + 2, true}, {midX, B + 5, false},
        {L + 2, midY, false},
    };
    for (const auto &p : probes)
        EXPECT_EQ(sameColour(pic.pixel(p.x, p.y), clRed), p.red) << p.x << "," << p.y;
}

TEST(TextObjectDraw, LabelWhollyOutsideLeavesThePictureAlone)
{
    LabelFixture fx(QStringLiteral("ab"), 10, 10);
    TTextObject &o = *fx.label;
    o.SetBBkgColor(true);
    o.SetBBorder(true);
    o.SetPosition(500, 90); // far right of the window
    const QImage before = fx.host.Bitmap.copy();
    o.Draw(1);
    EXPECT_EQ(fx.host.Bitmap, before);
}

TEST(TextObjectDraw, ClipboardPictureCoversTheLabel)
{
    LabelFixture fx(QStringLiteral("ab\r\ncd"), 20, 20, 201, 201);
    TTextObject &o = *fx.label;
    o.Draw(1);
    QImage picture;
    o.RenderClipboardPicture(&picture);
    EXPECT_EQ(picture.size(), QSize(o.TWidth + 1, o.THeight + 1));
    // Black text on white.
    bool dark = false;
    // Smoothed glyph edges may be grey, so one pixel darker than 100 is taken as proof of black
    // text and the search stops there.
    for (int y = 0; y < picture.height() && !dark; ++y)
        for (int x = 0; x < picture.width() && !dark; ++x)
            dark = qGray(picture.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
    EXPECT_TRUE(sameColour(picture.pixel(0, 0), clWhite));
    // The world window is back.
    EXPECT_DOUBLE_EQ(o.FXMax, 200);
    // Rendering for the clipboard uses its own world window and an exporting state; both must be
    // undone, or the next drawing on the graph would be misplaced.
    EXPECT_FALSE(o.FExporting);
}

TEST(TextObjectFill, HorizontalGradientsStartOnTheirSide)
{
    TFakeDrawingHost host(101, 41);
    guiTestApplication();
    TTextObject o(&host, &host.Bitmap, QStringLiteral("w"));
    o.SetBkgGradStartColor(clRed);
    o.SetBkgGradEndColor(clBlue);
    o.SetBkgGradColorType(gctBiColor);
    o.SetBkgStyle(bksGradient);
    o.SetBBkgColor(true);
    const bool keptAntiAlias = options().AntiAliasingOn;
    options().AntiAliasingOn = false;
    const struct { TGradientStyle style; TColor left, right; } cases[] = {
        {gsHorizontalLeft, clRed, clBlue}, {gsHorizontalRight, clBlue, clRed}};
    for (const auto &c : cases) {
        host.Bitmap.fill(Qt::white);
        o.SetBkgGradStyle(c.style);
        TImageCanvas canvas(&host.Bitmap);
        // A box 40 pixels wide: 41 columns, one band per column.
        o.RenderFill(&host.Bitmap, &canvas, MakeDRect(10, 10, 50, 30), 0, 1, {29.5, 19.5}, clWhite);
        // There is one colour more than there are bands: 41 columns, 42 colours.
        EXPECT_EQ(o.FGradientColors.size(), 42u);
        // The end bands are a column wide: the edges are within two steps of the ramp's ends
        // (255 / 41 per step), and the red falls (or rises) column by column in between.
        EXPECT_TRUE(nearColour(host.Bitmap.pixel(10, 20), c.left, 13));
        // The tolerance is two steps of 255 / 41, about 12.4, rounded up to 13. The box's right
        // edge at 50 is exclusive, which is why column 50 must still be white below.
        EXPECT_TRUE(nearColour(host.Bitmap.pixel(48, 20), c.right, 13));
        for (int x = 11; x <= 48; ++x) {
            const int step = qRed(host.Bitmap.pixel(x, 20)) - qRed(host.Bitmap.pixel(x - 1, 20));
            EXPECT_TRUE(c.left == clRed ? step <= 0 : step >= 0) << x;
        }
        EXPECT_TRUE(sameColour(host.Bitmap.pixel(8, 20), clWhite));
        EXPECT_TRUE(sameColour(host.Bitmap.pixel(50, 20), clWhite));
    }
    options().AntiAliasingOn = keptAntiAlias;
}

TEST(TextObjectFill, FailedFillKeepsItsStyleAndRendersAgain)
{
    LabelFixture fx(QStringLiteral("ab"), 20, 20);
    TTextObject &o = *fx.label;
    o.SetBkgStyleColor(clYellow);
    o.SetBkgColor(clYellow);
    o.SetBBkgColor(true);
    // The dialogs object lives on the stack while setDialogs keeps its address, so it has to be
    // unset before the test returns. The checks in between are EXPECT and not ASSERT, as a fatal
    // one would leave early and skip that.
    SilentDialogs silent;
    setDialogs(&silent);
    // A limit of 4 pixels is far below the size of the label's box, so the fill fails. The failure
    // must leave the changed flag set and the cache empty: that is what makes the next Draw try
    // again.
    fillResources().MaxPixels = 4;
    o.Draw(1);
    fillResources().reset();
    EXPECT_EQ(o.BkgStyle, bksColor);
    EXPECT_TRUE(o.FBkgHasChanged);
    EXPECT_TRUE(o.FBkgCache.isNull());
    EXPECT_EQ(silent.MessageCount, 1);
    // The next drawing fills.
    o.Draw(1);
    EXPECT_FALSE(o.FBkgCache.isNull());
    EXPECT_TRUE(sameColour(fx.host.Bitmap.pixel(o.FPixelX + 1, o.FPixelY + 1), clYellow));
    // Drawn on another picture (a print), the same failure says nothing.
    const int said = silent.MessageCount;
    QImage print(101, 101, QImage::Format_RGB32);
    print.fill(Qt::white);
    fillResources().MaxPixels = 4;
    o.DrawToBitmap(&print, 2);
    fillResources().reset();
    EXPECT_EQ(silent.MessageCount, said);
    EXPECT_EQ(o.BkgStyle, bksColor);
    setDialogs(nullptr);
}

// A label far below the picture lies past the end of the pixel range: its lines are held at the
// end, never wrapped round to the top (where it would be hit and selected).
TEST(TextObjectHit, LabelFarOutsideKeepsItsLinesPastThePicture)
{
    LabelFixture fx(QStringLiteral("ab\r\ncd"));
    fx.host.Record.TextStyle.FontSize = 30; // margins of several pixels
    // A second label is built because the first took its font size when it was made. Margins
    // matter here: adding them to a coordinate already held at the end of the integer range is
    // where a sum could wrap.
    TTextObject big(&fx.host, &fx.host.Bitmap, QStringLiteral("ab\r\ncd"));
    big.SetWorldWindow(0, 100, 0, 100);
    ASSERT_GE(big.FMarginY, 2);
    // World Y grows upward, so -1e12 lies below the picture and must give a large positive pixel
    // Y. Such a value does not fit in 32 bits; the limit of one million leaves ample room for line
    // heights around the held end.
    for (const double y : {-1e12, 1e12}) {
        big.SetPosition(10, y);
        TDRect box;
        big.GetFrameBoxNorm(box);
        TDynArrayArrayTPoint polys;
        big.GetLinePolygons(box, polys, 0);
        ASSERT_EQ(polys.size(), 2u);
        for (const TDynArrayTPoint &poly : polys)
            for (const TPoint &p : poly)
                EXPECT_TRUE(y < 0 ? p.Y > 1000000 : p.Y < -1000000) << y << " " << p.Y;
        EXPECT_FALSE(big.IsInRect(TRect{0, 0, 100, 100})) << y;
    }
}

TEST(TextObjectHit, RubberBandHoldsTheWholeLabel)
{
    LabelFixture fx(QStringLiteral("ab\r\ncdef"), 20, 20, 201, 201);
    TTextObject &o = *fx.label;
    TDRect box;
    o.GetFrameBox(box);
    // Two pixels are added on each side so that rounding cannot cut into the box. The half
    // rectangle differs on its right side alone, which shows that overlapping the label is not
    // enough to select it.
    const TRect around{RoundToInt32(box.Left) - 2, RoundToInt32(box.Top) - 2,
                       RoundToInt32(box.Right) + 2, RoundToInt32(box.Bottom) + 2};
    const TRect leftHalf{around.Left, around.Top, (around.Left + around.Right) / 2, around.Bottom};
    const struct { bool background, border; TRect r; bool inside; } cases[] = {
        {false, false, around, true}, {false, false, leftHalf, false},
        {true, false, around, true},  {true, false, leftHalf, false},
        {false, true, around, true}, // without a background the lines decide, not the border
    };
    for (const auto &c : cases) {
        o.SetBBkgColor(c.background);
        o.SetBBorder(c.border);
        o.SetBorderWidth(4);
        EXPECT_EQ(o.IsInRect(c.r), c.inside) << c.background << c.border;
    }
}

TEST(TextObjectDraw, TranslucentLabelDarkensTheGraphThroughItsColours)
{
    // Without smooth drawing the work picture is and-ed onto the graph: yellow over cyan
    // leaves green, white (outside the box) leaves the cyan.
    LabelFixture fx(QStringLiteral("ab"), 30, 30);
    TTextObject &o = *fx.label;
    fx.host.Bitmap.fill(qRgb(0, 255, 255));
    o.SetBkgStyleColor(clYellow);
    o.SetBkgColor(clYellow);
    o.SetBBkgColor(true);
    o.SetCopyMode(cmmSrcCopy);
    o.SetTranslucide(true);
    ASSERT_EQ(o.CopyMode, cmmSrcAnd);
    const bool keptAntiAlias = options().AntiAliasingOn;
    options().AntiAliasingOn = false;
    o.Draw(1);
    options().AntiAliasingOn = keptAntiAlias;
    const int midY = o.FPixelY + o.THeight / 2;
    // One pixel inside the left edge lies in the margin, clear of the glyphs, so the fill alone is
    // seen: 0xFFFF00 and 0x00FFFF leave 0x00FF00.
    EXPECT_EQ(fx.host.Bitmap.pixel(o.FPixelX + 1, midY) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(fx.host.Bitmap.pixel(o.FPixelX - 5, midY) & 0xFFFFFFu, 0x00FFFFu);
}

TEST(TextObjectModel, TextureFillMarksItsLibraryEntry)
{
    LabelFixture fx;
    QImage wood(8, 8, QImage::Format_RGB32);
    wood.fill(Qt::darkYellow);
    fx.label->SetTextureBitMap(wood);
    fx.label->SetBkgStyle(bksTexture);
    fx.label->TextureName = QStringLiteral("bois");
    // The index points at "Bois", yet the first entry is the one expected to be marked: the match
    // goes by name, with case, and by picture size. The third entry has the right name but is 9
    // pixels wide instead of 8.
    fx.label->TextureIndice = 1;
    // A fresh table is built for each call because marking writes into it. The pictures are left
    // unfilled, so their sizes can be compared but their pixels say nothing.
    const auto table = [&] {
        TArrayTTexture t(4);
        const char *names[] = {"bois", "Bois", "bois", "marbre"};
        const int sides[] = {8, 8, 9, 8};
        for (size_t i = 0; i < t.size(); ++i) {
            t[i].Name = QString::fromLatin1(names[i]);
            t[i].Bitmap = QImage(sides[i], sides[i], QImage::Format_RGB32);
        }
        return t;
    };
    TArrayTTexture marked = table();
    fx.label->MarkUsedTextures(marked);
    const bool expected[] = {true, false, false, false};
    for (size_t i = 0; i < marked.size(); ++i)
        EXPECT_EQ(marked[i].Used, expected[i]) << i;
    // A colour fill marks nothing.
    fx.label->SetBkgStyle(bksColor);
    TArrayTTexture other = table();
    fx.label->MarkUsedTextures(other);
    EXPECT_FALSE(other[0].Used);
}
