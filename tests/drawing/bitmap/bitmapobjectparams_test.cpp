// Parameter handles of the shapes and the points of free shapes: the rule of each kind, the
// arc angles, creation point by point and the refit of the frame to the points.
#include "drawing/bitmap/bitmapobject.h"

#include "edithost.h"
#include "recordbytes.h"

#include "drawing/shapes/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace jorvane;

namespace {

struct ParamDrag : ::testing::Test {
    TEditHost host{201, 201};
};

TEST_F(ParamDrag, EachKindMeasuresItsParametersAlongTheFrame)
{
    // The frame 20..60 by 20..50: w = 39, h = 29 (one pixel less than the sides).
    struct Case {
        TBitMapObjectType Kind;
        bool Second; // the ParamSup handle
        double Param, ParamSup;
        double DX, DY;
        double Expected;
    };
    const double w = 39, h = 29;
    const Case cases[] = {
        {botAnneau, false, 0, 0, w / 2, 0, 1},       // half the width is the whole range
        {botAnneau, false, 0, 0, w / 4, 0, 0.5},
        {botAnneau, false, 0.5, 0, 100, 0, 1},       // and it stops there
        {botRectTriangle, false, 0.5, 0, -w / 4, 0, 0.25},
        {botIsoTriangleH, false, 0.5, 0, 0, h / 2, 1},
        {botLosange, false, 0.2, 0, 0, -100, 0},
        {botHexagone, false, 0.5, 0, 0, -h / 4, 0},
        {botMoon, false, 0.5, 0, -w / 4, 0, 0.75},   // grows against the pointer
        {botEllipso, false, 0, 0, 0, 1000, -1},      // grows upwards, stops at -1 and 1
        {botEllipso, false, 0, 0, 0, -1000, 1},
        {botEllipso, false, 0, 0, 0, -h / 4, 0.5},
        {botCone, false, 0.5, 0, 0, -h / 4, 0.75},
        {botCone, true, 0.5, 0.5, -w, 0, 0.5},       // below 0: the last value stays
        {botCone, true, 0.5, 0.5, w, 0, 1},          // above 1: 1
        {botCone, true, 0.5, 0.5, w / 8, 0, 0.75},
        // A box: receding edges of V = |1 - Param| h, K = V / tan ParamSup.
        {botParallelepipede, false, 0.5, Pi / 4, 0, -h / 4, 0.75},
        {botParallelepipede, true, 0.5, Pi / 4, h / 2, 0, Pi / 2}, // K' = 0
        {botParallelepipede, true, 0.5, Pi / 4, h / 4, 0, std::atan(2.0)},
        {botParallelepipede, true, 0.5, Pi / 4, -100, 0, Pi / 4}, // beyond the width: refused
        {botRoundCadre, true, 0.1, 0.1, w / 10, 0, 0.2},
    };
    for (const Case &c : cases) {
        auto o = host.Make(c.Kind, 20, 20, 60, 50);
        o->Param = c.Param;
        o->ParamSup = c.ParamSup;
        if (c.Second) {
            o->SetParamSupStartDragging(true);
            o->DragParamSupTo(true, c.DX, c.DY);
        } else {
            o->SetParamStartDragging(true);
            o->DragParamTo(true, c.DX, c.DY);
        }
        const double got = c.Second ? o->ParamSup : o->Param;
        EXPECT_NEAR(got, c.Expected, 1e-12) << ShapeKindName(c.Kind) << ' ' << c.DX;
        // The commit keeps the value and leaves nothing pending.
        o->ApplyRotation();
        EXPECT_NEAR(c.Second ? o->ParamSup : o->Param, c.Expected, 1e-12);
        EXPECT_EQ(o->FParamDelta, 0);
        EXPECT_EQ(o->FParamSupDelta, 0);
    }
}

TEST_F(ParamDrag, RoundedCornersStayWithinHalfTheShorterSide)
{
    // Unrounded frame 100 x 40: w = 99, h = 39, so Param * 99 <= 39 / 2.
    auto o = host.Make(botRoundRect, 20, 20, 120, 60);
    o->Param = 0.1;
    o->SetParamStartDragging(true);
    o->DragParamTo(true, 1000, 0);
    EXPECT_DOUBLE_EQ(o->Param, 19.5 / 99);
    o->DragParamTo(true, -1000, 0);
    EXPECT_DOUBLE_EQ(o->Param, 0);
    o->DragParamTo(false, 4.95, 0); // the screen is the object's frame here
    EXPECT_NEAR(o->Param, 0.15, 1e-12);
}

TEST_F(ParamDrag, ArcSweepStaysAboveItsMinimumAndWithinATurn)
{
    struct Step {
        double Start, Sweep; // at the drag start
        bool EndHandle;
        double Turn;     // pointer turn about the centre, counter-clockwise
        double Expected; // sweep afterwards
    };
    const Step steps[] = {
        {0, Pi / 2, true, -Pi / 4, Pi / 4},
        {0, Pi / 2, true, -Pi / 2 + 0.1, Pi / 2}, // would leave 0.1 rad < 10 degrees
        {0, 1.9 * Pi, true, 0.2 * Pi, 1.9 * Pi},  // would pass a whole turn
        {0, 1.9 * Pi, true, 0.05 * Pi, 1.95 * Pi},
        {0, Pi / 2, false, Pi / 4, Pi / 4},       // the start moves towards the end
        {0, Pi / 2, false, Pi / 2 - 0.1, Pi / 2},
    };
    for (const Step &s : steps) {
        auto o = host.Make(botArc, 40, 40, 160, 160);
        o->SetBBorder(true);
        o->Param = o->FOldParam = s.Start;
        o->ParamSup = o->FOldParamSup = s.Sweep;
        o->Draw(1);
        if (s.EndHandle)
            o->SetParamSupStartDragging(true);
        else
            o->SetParamStartDragging(true);
        // The handle turned by Turn on the ellipse made a unit circle (y upwards).
        const TPoint handle = s.EndHandle ? o->FOldParamSupHandle : o->FOldParamHandle;
        const double cx = o->FShapeCenter.X, cy = o->FShapeCenter.Y;
        const double rx = o->FShapeRadii.X, ry = o->FShapeRadii.Y;
        ASSERT_GT(rx, 10);
        ASSERT_GT(ry, 10);
        const double a = std::atan2((cy - handle.Y) / ry, (handle.X - cx) / rx) + s.Turn;
        const double len = std::hypot((handle.X - cx) / rx, (cy - handle.Y) / ry);
        const double dx = cx + len * rx * std::cos(a) - handle.X;
        const double dy = cy - len * ry * std::sin(a) - handle.Y;
        if (s.EndHandle)
            o->DragParamSupTo(true, dx, dy);
        else
            o->DragParamTo(true, dx, dy);
        EXPECT_NEAR(o->ParamSup, s.Expected, 1e-9) << s.Sweep << ' ' << s.Turn;
        if (!s.EndHandle) { // the end of the arc stays where it was
            EXPECT_NEAR(o->Param + o->ParamSup, s.Start + s.Sweep, 1e-12);
        }
    }
}

TEST_F(ParamDrag, AFullFreeShapeEndsItsCreation)
{
    auto o = host.Make(botFreePolyLine, 20, 20, 60, 50);
    o->SetStartCreatingFreePolygon(true);
    ASSERT_EQ(o->ParamArray.size(), 1u);
    EXPECT_EQ(o->FPixelRect.Right - o->FPixelRect.Left, 2); // a frame of 3 pixels
    // The second point dragged 10 right and 5 down: the frame grows to hold the two points,
    // and none of the points the shape had before its creation comes back.
    o->AddFreePolygonPoint();
    o->FDragPointIndex = 1;
    o->SetParamArrayStartDragging(true);
    o->DragParamArrayPointTo(false, 10, 5);
    ASSERT_EQ(o->ParamArray.size(), 2u);
    EXPECT_NEAR(o->FRealPixelRect.Right - o->FRealPixelRect.Left, 11, 1e-9);
    EXPECT_NEAR(o->FRealPixelRect.Bottom - o->FRealPixelRect.Top, 6, 1e-9);
    EXPECT_NEAR(o->ParamArray[1].X, 1, 1e-12);
    EXPECT_NEAR(o->ParamArray[1].Y, 1, 1e-12);
    for (int i = 0; i < 97; ++i)
        o->AddFreePolygonPoint();
    o->ParamArray.back() = {0.5, 0.5};
    o->AddFreePolygonPoint(); // the 100th point
    EXPECT_EQ(o->ParamArray.size(), 100u);
    EXPECT_TRUE(o->StartCreatingFreePolygon);
    EXPECT_EQ(o->ParamArray[99].X, 0.5); // a copy of the last one
    o->AddFreePolygonPoint(); // full: the creation ends, the shape is selected
    EXPECT_EQ(o->ParamArray.size(), 100u);
    EXPECT_FALSE(o->StartCreatingFreePolygon);
    EXPECT_TRUE(o->IsSelect);
    EXPECT_EQ(host.Unselects, 1);
    EXPECT_EQ(host.Unchecks, 1);
    // Not a free shape: nothing.
    auto r = host.Make(botRectangle, 20, 20, 60, 50);
    r->AddFreePolygonPoint();
    EXPECT_TRUE(r->ParamArray.empty());
}

TEST_F(ParamDrag, DraggedPointsRefitTheFrameAndTwoPointsOnOnePixelAreRefused)
{
    auto o = host.Make(botFreePolyLine, 20, 20, 60, 50); // w = 39, h = 29
    o->ParamArray = {{0, 0}, {1, 1}};
    o->FDragPointIndex = 1;
    o->SetParamArrayStartDragging(true);
    // The second point from (59, 49) to (49, 39): the frame shrinks to hold it.
    o->DragParamArrayPointTo(true, -10, -10);
    EXPECT_NEAR(o->FRealPixelRect.Left, 20, 1e-9);
    EXPECT_NEAR(o->FRealPixelRect.Right, 50, 1e-9);
    EXPECT_NEAR(o->FRealPixelRect.Bottom, 40, 1e-9);
    EXPECT_NEAR(o->ParamArray[1].X, 1, 1e-12);
    EXPECT_NEAR(o->ParamArray[1].Y, 1, 1e-12);
    // Onto the first point: refused, everything as the last move left it.
    o->DragParamArrayPointTo(true, -39, -29);
    EXPECT_NEAR(o->FRealPixelRect.Right, 50, 1e-9);
    EXPECT_NEAR(o->ParamArray[1].X, 1, 1e-12);
    EXPECT_NEAR(o->ParamArray[0].X, 0, 1e-12);
    o->ApplyRotation();
    o->SetParamArrayStartDragging(false);
    EXPECT_EQ(o->FPixelRect.Right, 50);
    EXPECT_EQ(o->FPixelRect.Bottom, 40);
    EXPECT_NEAR(o->ParamArray[1].Y, 1, 1e-12);
}

TEST_F(ParamDrag, TheFrameIsRefittedToItsPoints)
{
    auto o = host.Make(botFreePolygon, 20, 20, 60, 50); // w = 39, h = 29
    // Points at (29.75, 27.25), (49.25, 41.75) and (29.75, 41.75) in pixels.
    o->ParamArray = o->FOldParamArray = {{0.25, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
    o->FParamArrayDelta.assign(3, TDPoint{});
    o->RefreshFreeShapeFrame();
    const TDRect &r = o->FRealPixelRect;
    EXPECT_NEAR(r.Left, 29.75, 1e-9);
    EXPECT_NEAR(r.Top, 27.25, 1e-9);
    EXPECT_NEAR(r.Right, 50.25, 1e-9);
    EXPECT_NEAR(r.Bottom, 42.75, 1e-9);
    const TDPoint expected[] = {{0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(o->ParamArray[i].X, expected[i].X, 1e-12) << i;
        EXPECT_NEAR(o->ParamArray[i].Y, expected[i].Y, 1e-12) << i;
    }
}

} // namespace

namespace {

TEST_F(ParamDrag, AControlPointDragRefitsTheFrameToTheCurve)
{
    auto o = host.Make(botFreeSPolygon, 40, 40, 120, 100);
    o->SetStartCreatingFreePolygon(true);
    o->ParamArray = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    o->SetStartCreatingFreePolygon(false); // the controls of the curve are made
    o->SetWorldRect(40, 200 - 40, 120, 200 - 100); // the frame 40..120 by 40..100
    ASSERT_GE(o->ParamSupArray.size(), 8u);
    // The curve's extent on the frame it is drawn on: right and bottom edges one pixel in.
    auto curveFitsFrame = [&](const char *when) {
        TDynArrayTDPoint outline;
        o->GetOutline(outline);
        ASSERT_FALSE(outline.empty());
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const TDPoint &p : outline) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        const TDRect &r = o->FRealPixelRect;
        EXPECT_NEAR(minX, r.Left, 1e-6) << when;
        EXPECT_NEAR(maxX, r.Right - 1, 1e-6) << when;
        EXPECT_NEAR(minY, r.Top, 1e-6) << when;
        EXPECT_NEAR(maxY, r.Bottom - 1, 1e-6) << when;
    };
    const TDRect before = o->FRealPixelRect;
    o->FDragSupPointIndex = 0;
    o->SetParamSupArrayStartDragging(true);
    o->DragParamSupArrayPointTo(false, -30, -30); // pulled out of the frame, up and left
    EXPECT_LT(o->FRealPixelRect.Left, before.Left - 1);
    EXPECT_LT(o->FRealPixelRect.Top, before.Top - 1);
    curveFitsFrame("during the drag");
    o->ApplyRotation();
    o->SetParamSupArrayStartDragging(false);
    curveFitsFrame("after the commit");
}

} // namespace
