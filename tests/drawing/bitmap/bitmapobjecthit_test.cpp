// The mouse side of a shape: hit test with its handles and cursors, selection, drag starts,
// frame drags by the handles, the commit of a drag and the editor panels.
#include "drawing/bitmap/bitmapobject.h"

#include "edithost.h"
#include "recordbytes.h"

#include "common/program/dialogs.h"
#include "common/maths/planegeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace jorvane;

namespace {

struct HitTest : ::testing::Test {
    TEditHost host; // 101 x 101 pixels, one per unit
    // The frame of pixels 20..60 by 20..50 (its centre at (39.5, 34.5)).
    std::unique_ptr<TBitMapObject> frame(TBitMapObjectType kind)
    {
        return host.Make(kind, 20, 20, 60, 50);
    }
    struct Hit {
        bool Result;
        int Cursor, Part;
    };
    static Hit at(TBitMapObject &o, int X, int Y)
    {
        Hit r{};
        r.Result = o.HitTest(X, Y, r.Cursor, r.Part);
        return r;
    }
};

TEST_F(HitTest, HandlesAreHitWithinTheirRadius)
{
    auto o = frame(botRoundRect);
    o->SetBBkgColor(true);
    o->IsSelect = true;
    o->FParamHandle = {40, 35}; // inside the body, far from the other handles
    o->FRotHandlePoint = {40, -4};
    struct Case {
        int X, Y;
        bool Result;
        int Part;
    };
    const Case cases[] = {
        {17, 20, true, 1},   // 3 pixels left of the top-left corner
        {16, 20, false, -1}, // 4 pixels: 16 is not below 16
        {20, 53, true, 4},   // 3 pixels below the bottom-left corner
        {44, 35, true, 10},  // 4 pixels from the parameter handle: 16 < 25
        {45, 35, true, 0},   // 5 pixels: only the body
        {40, 23, true, 5},   // the middle of the top edge
        {63, 35, true, 6},   // the middle of the right edge
        {40, -1, false, -1}, // outside the picture
        {101, 30, false, -1},
    };
    for (const Case &c : cases) {
        const Hit r = at(*o, c.X, c.Y);
        EXPECT_EQ(r.Result, c.Result) << c.X << ',' << c.Y;
        EXPECT_EQ(r.Part, c.Part) << c.X << ',' << c.Y;
    }
    // Not selected: no handle at all.
    o->IsSelect = false;
    EXPECT_EQ(at(*o, 44, 35).Part, 0);
    EXPECT_FALSE(at(*o, 17, 20).Result);
}

TEST_F(HitTest, AnUnfilledShapeIsHitOnItsBorderOnly)
{
    auto o = frame(botRectangle);
    o->SetBBkgColor(false);
    o->SetBBorder(true);
    o->SetBorderWidth(5); // a band of (5 - 1) div 2 + 2 = 4 pixels each way
    const struct {
        int X, Y;
        bool Result;
    } cases[] = {{20, 35, true}, {17, 35, true}, {23, 35, true}, {15, 35, false},
                 {25, 35, false}, {40, 35, false}, {40, 22, true}, {60, 47, true}};
    for (const auto &c : cases) {
        const Hit r = at(*o, c.X, c.Y);
        EXPECT_EQ(r.Result, c.Result) << c.X << ',' << c.Y;
        EXPECT_EQ(r.Part, c.Result ? 0 : -1) << c.X << ',' << c.Y;
    }
    // Neither fill nor border: nothing to hit.
    o->SetBBorder(false);
    EXPECT_FALSE(at(*o, 20, 35).Result);
}

TEST_F(HitTest, ArcHandlesWinOverCornersButCornersWinOtherwise)
{
    auto arc = frame(botArc);
    arc->IsSelect = true;
    arc->FParamHandle = {20, 20}; // on the top-left corner
    const Hit onArc = at(*arc, 20, 20);
    EXPECT_TRUE(onArc.Result);
    EXPECT_EQ(onArc.Part, 10);
    EXPECT_EQ(onArc.Cursor, 10);

    // A narrow ellipse: the middle of its top edge lies within reach of the top-left corner.
    auto ellipse = host.Make(botEllipse, 20, 20, 25, 50);
    ellipse->SetBBkgColor(true);
    ellipse->IsSelect = true;
    const Hit onEllipse = at(*ellipse, 20, 20);
    EXPECT_EQ(onEllipse.Part, 1);
    EXPECT_EQ(onEllipse.Cursor, 1);
}

TEST_F(HitTest, CornerCursorsFollowTheTurnAndTheMirror)
{
    // Turned by pi/4 about (39.5, 34.5): the top-left corner (20, 20) goes to
    // (39.5 + (-19.5 - 14.5) cos, 34.5 + (19.5 - 14.5) sin) = (15.46, 38.04).
    auto o = frame(botRectangle);
    o->SetBBkgColor(true);
    o->SetTeta(Pi / 4);
    o->IsSelect = true;
    const Hit turned = at(*o, 15, 38);
    EXPECT_EQ(turned.Part, 1);
    EXPECT_EQ(turned.Cursor, 8); // horizontal arrows

    // Mirrored left to right: the handle seen at the top left is the object's top-right one,
    // with the cursor of a top-left corner.
    auto m = host.Make(botRectangle, 60, 20, 20, 50);
    m->SetBBkgColor(true);
    m->IsSelect = true;
    const Hit mirrored = at(*m, 20, 20);
    EXPECT_EQ(mirrored.Part, 2);
    EXPECT_EQ(mirrored.Cursor, 1);
}

TEST_F(HitTest, CursorsByKindWhileIdleAndWhileDragging)
{
    auto o = frame(botRectangle);
    const struct {
        int Kind;
        bool Dragging;
        int Cursor;
    } cases[] = {
        {0, false, crSize1},      {0, true, crSize1MDown},   {1, false, crSizeNWSE},
        {3, false, crSizeNWSE},   {2, false, crSizeNESW},    {4, true, crMyCross},
        {5, false, crSizeNS},     {8, false, crSizeWE},      {6, true, crMyCross},
        {9, false, crRot1},       {9, true, crRot1MDown},    {10, false, crParam1},
        {10, true, crParam1MDown}, {-1, false, crHandText},  {-1, true, crSize1MDown},
    };
    for (const auto &c : cases) {
        o->ParamArrayStartDragging = c.Dragging;
        host.Cursor = 12345;
        o->UpdateCursor(c.Kind);
        EXPECT_EQ(host.Cursor, c.Cursor) << c.Kind << ' ' << c.Dragging;
    }
    host.Cursor = 12345;
    o->UpdateCursor(42);
    EXPECT_EQ(host.Cursor, 12345);
}

TEST_F(HitTest, DragStartsRepaintOnceAndTheBackgroundIgnoresThem)
{
    auto o = frame(botRectangle);
    o->FLastOutlineRect = MakeDRect(1, 1, 5, 5);
    o->SetStartDragging(true);
    o->SetStartDragging(true);
    EXPECT_EQ(host.Paints, 1);
    EXPECT_TRUE(o->StartDragging);
    EXPECT_EQ(o->FLastOutlineRect.Left, 0);
    EXPECT_EQ(o->FLastOutlineRect.Right, 0);
    o->SetStartDragging(false);
    EXPECT_FALSE(o->StartDragging);
    EXPECT_EQ(host.Paints, 1);

    o->SetIsSelect(true);
    EXPECT_TRUE(o->IsSelect);
    EXPECT_EQ(host.Paints, 2);
    o->SetIsSelect(false);
    EXPECT_EQ(host.Redraws, 1);

    auto b = frame(botGraphBackground);
    b->SetTopLeftStartDragging(true);
    b->SetRotateStartDragging(true);
    b->SetIsSelect(true);
    EXPECT_FALSE(b->TopLeftStartDragging || b->RotateStartDragging || b->IsSelect);
    int cursor = 0, part = 0;
    EXPECT_FALSE(b->HitTest(40, 40, cursor, part));
}

TEST_F(HitTest, HandleDragsResizeAlongTheFramesOwnAxes)
{
    struct Case {
        double Teta;
        int Handle;
        bool InAxes;
        double DX, DY;
        double Left, Top, Right, Bottom; // unturned pixel frame after the drag
        double CX, CY;                   // centre shift on the screen
    };
    const Case cases[] = {
        {0, 6, false, 10, 0, 20, 20, 70, 50, 5, 0},
        {Pi / 2, 6, false, 10, 0, 20, 20, 60, 50, 0, 0},  // across the frame's x axis
        // Along it, upwards on the screen: the unturned frame grows about its new centre.
        {Pi / 2, 6, false, 0, -10, 15, 15, 65, 45, 0, -5},
        {Pi / 2, 6, true, 10, 0, 15, 15, 65, 45, 0, -5},
        {0, 1, false, -10, -5, 10, 15, 60, 50, -5, -2.5},
        {0, 3, false, 4, 6, 20, 20, 64, 56, 2, 3},
        {0, 7, false, 3, 8, 20, 20, 60, 58, 0, 4},
        {0, 8, false, 5, 9, 25, 20, 60, 50, 2.5, 0},
        {0, 9, false, 5, 9, 20, 20, 60, 50, 0, 0}, // no such handle
    };
    for (const Case &c : cases) {
        auto o = frame(botRectangle);
        o->SetTeta(c.Teta);
        o->SetRightStartDragging(true);
        const TDPoint centre = o->FCenter;
        o->DragHandleTo(c.Handle, c.InAxes, c.DX, c.DY);
        const TDRect &r = o->FRealPixelRect;
        EXPECT_NEAR(r.Left, c.Left, 1e-9) << c.Handle << ' ' << c.Teta;
        EXPECT_NEAR(r.Top, c.Top, 1e-9) << c.Handle << ' ' << c.Teta;
        EXPECT_NEAR(r.Right, c.Right, 1e-9) << c.Handle << ' ' << c.Teta;
        EXPECT_NEAR(r.Bottom, c.Bottom, 1e-9) << c.Handle << ' ' << c.Teta;
        EXPECT_NEAR(o->FCenter.X - centre.X, c.CX, 1e-9) << c.Handle << ' ' << c.Teta;
        EXPECT_NEAR(o->FCenter.Y - centre.Y, c.CY, 1e-9) << c.Handle << ' ' << c.Teta;
    }
    // Each call takes the whole move since the drag started; the commit keeps the last one.
    auto o = frame(botRectangle);
    o->SetRightStartDragging(true);
    o->DragHandleTo(6, false, 10, 0);
    o->DragHandleTo(6, false, 4, 0);
    EXPECT_EQ(o->Width, 45);
    o->ApplyRotation();
    EXPECT_EQ(o->FPixelRect.Right, 64);
    EXPECT_EQ(o->DXIRight, 0);
    EXPECT_DOUBLE_EQ(o->FWorldRect.Right, 64);

    // Two corners at once: grown by 5 on every side, the centre in place.
    auto q = frame(botRectangle);
    q->SetTeta(0.7);
    q->StoreOldGeometry();
    const TDPoint centre = q->FCenter;
    q->MoveFrameEdges(true, -5, 5, -5, 5);
    EXPECT_NEAR(q->FRealPixelRect.Right - q->FRealPixelRect.Left, 50, 1e-9);
    EXPECT_NEAR(q->FRealPixelRect.Bottom - q->FRealPixelRect.Top, 40, 1e-9);
    EXPECT_NEAR(q->FCenter.X, centre.X, 1e-9);
    EXPECT_NEAR(q->FCenter.Y, centre.Y, 1e-9);
}

TEST_F(HitTest, CommitSnapsNearlySquareAnglesAndReducesTheOthers)
{
    const double degree = Pi / 180;
    struct Case {
        double Teta;
        bool Editing;
        double Expected;
    };
    const Case cases[] = {
        {0.3 * degree, false, 0},
        {0.3 * degree, true, 0.3 * degree}, // the editor is open: the typed angle stays
        {90.2 * degree, false, Pi / 2},
        {359.8 * degree, false, 0}, // four right angles are no turn
        {20 * degree, false, 20 * degree},
        {7, false, 7 - 2 * Pi},
        {-1, false, 2 * Pi - 1},
    };
    for (const Case &c : cases) {
        auto o = frame(botRectangle);
        o->IsBeingModified = c.Editing;
        o->Teta = c.Teta;
        o->ApplyRotation();
        EXPECT_NEAR(o->Teta, c.Expected, 1e-12) << c.Teta;
        EXPECT_EQ(o->FOldTeta, o->Teta);
        EXPECT_EQ(o->DTeta, 0);
    }
}

TEST_F(HitTest, OnlyAChangeMarksTheDocumentModified)
{
    auto o = frame(botRectangle);
    host.Modified = 0;
    o->SetStartDragging(true);
    o->ApplyRotation();
    o->SetStartDragging(false);
    EXPECT_EQ(host.Modified, 0);
    o->SetRotateStartDragging(true);
    o->SetDTeta(0.5);
    o->ApplyRotation();
    EXPECT_EQ(host.Modified, 1);
}

TEST_F(HitTest, EditorPanelsCommitAndRedrawWhenNeeded)
{
    auto o = frame(botRectangle);
    host.Modified = 0;
    o->ShowPopup(5, 5);
    EXPECT_EQ(host.Popups, 1);
    EXPECT_TRUE(host.ModifiedDuringPopup);
    EXPECT_FALSE(o->IsBeingModified);
    EXPECT_EQ(host.Redraws, 1);
    EXPECT_EQ(host.Unchecks, 1);
    EXPECT_EQ(host.Modified, 1);

    // The text panel redraws only when it changed something, but always commits.
    o->ShowTextPopup(5, 5);
    EXPECT_EQ(host.TextPopups, 1);
    EXPECT_EQ(host.Redraws, 1);
    EXPECT_EQ(host.Modified, 2);
    host.ChangeInTextPopup = true;
    o->ShowTextPopup(5, 5);
    EXPECT_EQ(host.Redraws, 2);
    EXPECT_FALSE(o->FPopupChanged);

    auto b = frame(botGraphBackground);
    b->ShowPopup(5, 5);
    EXPECT_EQ(host.Popups, 1);
    auto s = frame(botSelect);
    s->ShowPopup(5, 5);
    EXPECT_EQ(host.Modified, 3); // the rubber band leaves the mark alone
}

} // namespace
