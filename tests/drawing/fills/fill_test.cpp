// The colour ramp of the gradients, the boxes a fill covers, and the gradient bands checked
// by their pixels.
#include "drawing/fills/fillgeometry.h"

#include "recordbytes.h"
#include "drawing/fills/gradientfill.h"
#include "drawing/fills/gradientramp.h"

#include "common/maths/planegeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace jorvane;

namespace {

void expectRect(const TDRect &rc, double l, double t, double rr, double bd, double tol = 1e-9)
{
    EXPECT_NEAR(rc.Left, l, tol);
    EXPECT_NEAR(rc.Top, t, tol);
    EXPECT_NEAR(rc.Right, rr, tol);
    EXPECT_NEAR(rc.Bottom, bd, tol);
}

int channelDistance(TColor a, TColor bd)
{
    return std::abs(RedOf(a) - RedOf(bd)) + std::abs(GreenOf(a) - GreenOf(bd)) +
           std::abs(BlueOf(a) - BlueOf(bd));
}

} // namespace

TEST(GradientRamp, TwoColoursRoundEachChannel)
{
    TGradientRamp ramp;
    ramp.PrepareGradientSteps(4, gctBiColor, clBlack, clRed, clRed, clWhite);
    // 255 / 4 = 63.75 per step; 127.5 rounds to the even 128.
    const int expected[5] = {0, 64, 128, 191, 255};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(ramp.GradientColorAt(i), RGBColor(expected[i], expected[i], expected[i])) << i;
}

TEST(GradientRamp, ThreeAndFourColoursBreakWhereTheStepsSay)
{
    const TColor start = RGBColor(0, 0, 0), sup1 = RGBColor(200, 100, 0),
                 sup2 = RGBColor(0, 250, 40), end = RGBColor(10, 20, 30);
    TGradientRamp tri;
    tri.PrepareGradientSteps(100, gctTriColor, start, sup1, sup1, end);
    EXPECT_EQ(tri.FirstBreak(), 50);
    EXPECT_EQ(tri.GradientColorAt(0), start);
    EXPECT_EQ(tri.GradientColorAt(25), RGBColor(100, 50, 0));
    EXPECT_EQ(tri.GradientColorAt(50), sup1);
    EXPECT_EQ(tri.GradientColorAt(100), end);
    // Half-way down the second segment: (200 + 10) / 2, (100 + 20) / 2, 30 / 2.
    EXPECT_EQ(tri.GradientColorAt(75), RGBColor(105, 60, 15));

    TGradientRamp quad;
    quad.PrepareGradientSteps(100, gctQuadriColor, start, sup1, sup2, end);
    EXPECT_EQ(quad.FirstBreak(), 33);
    EXPECT_EQ(quad.SecondBreak(), 67);
    EXPECT_EQ(quad.GradientColorAt(33), sup1);
    EXPECT_EQ(quad.GradientColorAt(67), sup2);
    EXPECT_EQ(quad.GradientColorAt(100), end);
    EXPECT_EQ(quad.GradientColorAt(250), end); // held within the ramp
}

TEST(GradientRamp, DegenerateCountsStaySound)
{
    TGradientRamp ramp;
    ramp.PrepareGradientSteps(0, gctTriColor, clBlack, clRed, clRed, clWhite);
    EXPECT_EQ(ramp.Steps(), 1);
    // One step: the first segment is empty and keeps the start; the last step ends the ramp.
    EXPECT_EQ(ramp.GradientColorAt(0), clBlack);
    EXPECT_EQ(ramp.GradientColorAt(1), clWhite);
    ramp.PrepareGradientSteps(1, gctQuadriColor, clBlack, clRed, clBlue, clWhite);
    EXPECT_EQ(ramp.GradientColorAt(0), clBlack);
}

TEST(FillGeometry, FrameSizesAndOrientation)
{
    const TFillFrame frame(MakeDRect(50, 10, 10, 30)); // mirrored left-right
    EXPECT_TRUE(frame.IsMirroredX());
    EXPECT_FALSE(frame.IsMirroredY());
    EXPECT_EQ(frame.sx, -1);
    EXPECT_EQ(frame.sy, 1);
    EXPECT_EQ(frame.minX, 10);
    EXPECT_EQ(frame.maxX, 50);
    EXPECT_EQ(frame.Wpx, 41);
    EXPECT_EQ(frame.Hpx, 21);
    expectRect(OrientDRect(MakeDRect(1, 2, 3, 4), true, false), 3, 2, 1, 4);
    expectRect(OrientDRect(MakeDRect(1, 2, 3, 4), false, true), 1, 4, 3, 2);
}

TEST(FillGeometry, BoxesOfAnUnturnedFrame)
{
    const TFillFrame frame(MakeDRect(10, 20, 50, 40));
    const TFillBox box = FrameFillBox(frame, 0, {29.5, 29.5}, 100, 100, 0);
    expectRect(box.B, 10, 20, 50, 40);
    expectRect(box.V, 10, 20, 50, 40);
    expectRect(box.E, 10, 20, 50, 40);
    expectRect(box.X, 10, 20, 50, 40);
    EXPECT_EQ(box.Width, 40);
    EXPECT_EQ(box.Height, 20);
    EXPECT_EQ(box.Origin.X, 10);
    EXPECT_EQ(box.Origin.Y, 20);

    // Half outside on the left: only what the target shows is covered.
    const TFillBox cut = FrameFillBox(TFillFrame(MakeDRect(-20, 10, 30, 30)), 0, {4.5, 19.5},
                                      100, 100, 0);
    expectRect(cut.V, 0, 10, 30, 30);
    EXPECT_EQ(cut.Width, 30);
    EXPECT_EQ(cut.Origin.X, 0);

    // Wholly outside: nothing to paint.
    EXPECT_TRUE(FrameFillBox(TFillFrame(MakeDRect(-50, 10, -10, 30)), 0, {-30, 20}, 100, 100, 0)
                    .Empty());
}

TEST(FillGeometry, QuarterTurnSwapsTheSides)
{
    // A 40 x 20 frame turned a quarter about its centre covers 20 x 40 about the same centre.
    const TFillFrame frame(MakeDRect(30, 40, 70, 60));
    const TDPoint centre{49.5, 49.5};
    const TFillBox box = FrameFillBox(frame, Pi / 2, centre, 200, 200, 0);
    EXPECT_NEAR(box.B.Right - box.B.Left, 20, 1e-9);
    EXPECT_NEAR(box.B.Bottom - box.B.Top, 40, 1e-9);
    EXPECT_NEAR((box.B.Left + box.B.Right - 1) / 2, centre.X, 1e-9);
    EXPECT_NEAR(box.Width, 20, 1);
    EXPECT_NEAR(box.Height, 40, 1);
}

TEST(FillGeometry, DiagonalBoxCoversTheTurnedBands)
{
    const TFillFrame frame(MakeDRect(20, 20, 60, 60));
    TDRect F;
    const TFillBox box = DiagonalGradientBox(frame, 0, Pi / 4, {39.5, 39.5}, 200, 200, F);
    // A 40-pixel square turned by 45 degrees spans 40 sqrt 2 (plus the outline's pixel).
    const double diag = 39 * std::sqrt(2.0) + 1;
    EXPECT_NEAR(F.Bottom - F.Top, diag, 1.01);
    EXPECT_FALSE(box.Empty());
    // The bands' frame turned back covers the diagonal box turned again: about 40 x 2 wide.
    EXPECT_NEAR(box.Width, 80, 4);
    EXPECT_NEAR(box.Height, 80, 4);
    EXPECT_DOUBLE_EQ(box.Shift.X, -double(box.Origin.X));
}

namespace {

// A gradient painted straight over an unturned frame at the top-left of the target.
struct Bands {
    QImage fill;
    TFillBox box;
    // The colour at a pixel of the target.
    TColor at(int x, int y) const
    {
        return PixelToColor(fill.pixel(int(x + box.Shift.X), int(y + box.Shift.Y)));
    }
    Bands(TGradientStyle style, const TDRect &rect, TColor start = clRed, TColor end = clBlue)
    {
        TGradientFill grad;
        grad.Style = style;
        grad.Start = start;
        grad.End = end;
        const TFillFrame frame(rect);
        const TDPoint centre{(rect.Left + rect.Right - 1) / 2, (rect.Top + rect.Bottom - 1) / 2};
        box = GradientFillBox(grad, frame, 0, centre, 200, 200, nullptr);
        fill = QImage(box.Width, box.Height, QImage::Format_RGB32);
        fill.fill(Qt::white);
        PaintGradientBands(fill, grad, frame, 0, centre, box, nullptr);
    }
};

} // namespace

TEST(GradientBands, EachStyleStartsOnItsSide)
{
    // Start is red, End blue; the frame is 60 x 40 at (0, 0).
    const TDRect rc = MakeDRect(0, 0, 60, 40);
    struct Case {
        TGradientStyle style;
        int sx, sy; // a pixel near the start side
        int ex, ey; // a pixel near the end side
    };
    const Case cases[] = {
        {gsHorizontalRight, 58, 20, 1, 20},
        {gsHorizontalLeft, 1, 20, 58, 20},
        {gsVerticalBottom, 30, 38, 30, 1},
        {gsVerticalTop, 30, 1, 30, 38},
        {gsHorizontalLRToC, 1, 20, 30, 20},
        {gsHorizontalCToLR, 30, 20, 58, 20},
        {gsVerticalTBToC, 30, 1, 30, 20},
        {gsCenterToBorder, 30, 20, 0, 0},
        {gsBorderToCenter, 0, 20, 30, 20},
        {gsCornerFromLT, 0, 0, 58, 38},
        {gsCornerFromRB, 59, 39, 1, 1},
        {gsDiagLTRBFromLT, 1, 1, 58, 38},
        {gsDiagLTRBFromRB, 58, 38, 1, 1},
        {gsDiagLBRTFromLB, 1, 38, 58, 1},
        {gsDiagLBRTFromRT, 58, 1, 1, 38},
    };
    for (const Case &cs : cases) {
        const Bands bd(cs.style, rc);
        EXPECT_LT(channelDistance(bd.at(cs.sx, cs.sy), clRed), 60) << int(cs.style);
        EXPECT_LT(channelDistance(bd.at(cs.ex, cs.ey), clBlue), 60) << int(cs.style);
    }
}

TEST(GradientBands, MirroringFollowsTheAxis)
{
    // Top-bottom mirror: the vertical gradient swaps its ends; a left-right mirror does not.
    const Bands plain(gsVerticalBottom, MakeDRect(0, 0, 60, 40));
    const Bands flippedY(gsVerticalBottom, MakeDRect(0, 40, 60, 0));
    const Bands flippedX(gsVerticalBottom, MakeDRect(60, 0, 0, 40));
    EXPECT_LT(channelDistance(plain.at(30, 38), clRed), 60);
    EXPECT_LT(channelDistance(flippedY.at(30, 1), clRed), 60);
    EXPECT_LT(channelDistance(flippedY.at(30, 38), clBlue), 60);
    EXPECT_LT(channelDistance(flippedX.at(30, 38), clRed), 60);
}

TEST(GradientBands, StepsAreCappedByThePixels)
{
    TGradientFill grad;
    grad.Style = gsHorizontalRight;
    grad.Steps = 100;
    const TFillFrame thin(MakeDRect(0, 0, 2, 20)); // 3 pixels wide by the frame rule
    const TDPoint cs{0.5, 9.5};
    TFillBox box = GradientFillBox(grad, thin, 0, cs, 50, 50, nullptr);
    QImage fill(std::max(1, box.Width), std::max(1, box.Height), QImage::Format_RGB32);
    EXPECT_EQ(PaintGradientBands(fill, grad, thin, 0, cs, box, nullptr), 3);
    grad.Style = gsCenterToBorder;
    box = GradientFillBox(grad, thin, 0, cs, 50, 50, nullptr);
    EXPECT_EQ(PaintGradientBands(fill, grad, thin, 0, cs, box, nullptr), 1);
    // Scale 2 doubles the steps while the pixels allow them.
    grad.Style = gsHorizontalRight;
    grad.Steps = 10;
    grad.Scale = 2;
    const TFillFrame wide(MakeDRect(0, 0, 100, 20));
    box = GradientFillBox(grad, wide, 0, {49.5, 9.5}, 200, 50, nullptr);
    QImage big(box.Width, box.Height, QImage::Format_RGB32);
    EXPECT_EQ(PaintGradientBands(big, grad, wide, 0, {49.5, 9.5}, box, nullptr), 20);
}
