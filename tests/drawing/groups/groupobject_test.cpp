// Groups: making a group of the selected objects and dissolving it, depths, the rubber band's
// void rule, deep copies, resizing, turning and mirroring with the members following, drawing
// by depth and the hit test of members and handles.
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/text/textobject.h"

#include "fakedrawinghost.h"
#include "guiapp.h"
#include "recordbytes.h"

#include "common/program/options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace jorvane;

namespace {

// Each helper builds an object on the host's bitmap, hands ownership to the host's table and
// returns a raw pointer. The tests keep using these pointers after grouping, which works because
// the group takes over the object itself: moving the group is seen through them.
struct GroupTest : ::testing::Test {
    TFakeDrawingHost host{201, 201}; // one pixel per world unit on 0..200; row = 200 - y
    TGraphObjectTables &tables = host.Tables;
    GroupTest()
    {
        // Done before a test builds its objects, because label() draws text to measure it and Qt
        // needs a GUI application for fonts.
        guiTestApplication();
        // Smoothed edges would blend colours, and the tests compare single pixels with exact
        // values.
        options().AntiAliasingOn = false;
    }
    // The options outlive the fixture, so the switch made in the constructor is undone for the
    // tests that follow.
    ~GroupTest() override { options().reset(); }

    // A filled rectangle on pixels left..right by top..bottom (y downwards) at a depth.
    TBitMapObject *shape(int left, int top, int right, int bottom, int depth, bool selected,
                         TColor colour = clYellow)
    {
        auto o = std::make_unique<TBitMapObject>(&host, &host.Bitmap, botRectangle);
        o->SetWorldWindow(0, 200, 0, 200);
        // World y grows upwards, so pixel rows are flipped: a top of 40 and a bottom of 80 become
        // world 160 and 120.
        o->SetWorldRect(left, 200 - top, right, 200 - bottom);
        o->SetBBorder(false);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksColor);
        o->SetBkgBrushStyle(mbsSolid);
        o->SetBkgBrushColor(colour);
        o->SetBkgBrushStyleColor(colour);
        o->SetCopyMode(cmmSrcCopy);
        o->IZProf = depth;
        o->IsSelect = selected;
        // Taken before the move, after which the unique pointer is empty.
        TBitMapObject *p = o.get();
        tables.BitMapObjects.push_back(std::move(o));
        // The common table of the window's objects is derived from the typed tables, so it is
        // rebuilt after each insertion.
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    // Unlike shape(), the position is in world units with y upwards.
    TTextObject *label(double x, double y, int depth, bool selected)
    {
        auto o = std::make_unique<TTextObject>(&host, &host.Bitmap, QStringLiteral("Wq"));
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetPosition(x, y);
        o->DrawToBitmap(&host.Bitmap, 1); // measured
        // Wipes the label drawn for measuring, and with it whatever else was on the bitmap.
        host.Bitmap.fill(Qt::white);
        o->IZProf = depth;
        o->IsSelect = selected;
        TTextObject *p = o.get();
        tables.TextObjects.push_back(std::move(o));
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    // Ends are given in world units, y upwards, as for label().
    TArrowObject *line(double x1, double y1, double x2, double y2, int depth, bool selected)
    {
        auto o = std::make_unique<TArrowObject>(&host, &host.Bitmap);
        o->SetWorldWindow(0, 200, 0, 200);
        o->SetPoints(x1, y1, x2, y2);
        o->IZProf = depth;
        o->IsSelect = selected;
        TArrowObject *p = o.get();
        tables.ArrowObjects.push_back(std::move(o));
        tables.RebuildTabBaseGraphObject();
        return p;
    }
    // A new group of the window made of its selected objects.
    TGroupObject *groupSelected()
    {
        auto g = std::make_unique<TGroupObject>(&host, &host.Bitmap);
        g->SetWorldWindow(0, 200, 0, 200);
        TGroupObject *p = g.get();
        // The group joins the window before it gathers the selection, so GroupSelection can
        // renumber the depths with the new group among them. The table owns it, and the returned
        // pointer is a plain reference.
        tables.GroupObjects.push_back(std::move(g));
        tables.RebuildTabBaseGraphObject();
        p->GroupSelection();
        return p;
    }
    // Right and Bottom lie one past the last pixel, hence the 1 taken off: edges 30 and 70 cover
    // pixels 30 to 69 and give 49.5. Swapping the edges of a mirrored rectangle gives the same
    // centre.
    static TDPoint centre(const TDRect &r) { return {(r.Left + r.Right - 1) / 2, (r.Top + r.Bottom - 1) / 2}; }
};

// ---------------------------------------------------------------- membership

TEST_F(GroupTest, GroupingTakesTheSelectionInDepthOrderAndEndsLast)
{
    shape(10, 10, 30, 30, 1, false);
    TBitMapObject *upper = shape(40, 40, 80, 70, 3, true);
    label(100, 150, 2, true);
    TArrowObject *above = line(150, 20, 190, 60, 4, false);
    TGroupObject *g = groupSelected();

    // The later tests with several groups also rely on the newest one standing at the end of the
    // table.
    ASSERT_EQ(tables.GroupObjects.back().get(), g);
    ASSERT_EQ(g->FMemberTable.size(), 2u);
    ASSERT_EQ(g->FShapes.size(), 1u);
    ASSERT_EQ(g->FTexts.size(), 1u);
    // The members keep their window order as depths 1 and 2.
    EXPECT_EQ(g->FTexts[0]->IZProf, 1);
    EXPECT_EQ(g->FShapes[0]->IZProf, 2);
    EXPECT_EQ(g->FShapes[0]->FGroup, g);
    EXPECT_EQ(g->FTexts[0]->FGroup, g);
    EXPECT_TRUE(g->IsSelect);
    // The window keeps the other two; the group takes its upper member's rank.
    EXPECT_EQ(tables.BitMapObjects.size(), 1u);
    EXPECT_TRUE(tables.TextObjects.empty());
    // Window depths were 1, 2, 3, 4 with 2 and 3 selected. Those two collapse into one object, so
    // the shape stays at 1, the group gets 2 and the arrow drops from 4 to 3.
    EXPECT_EQ(tables.BitMapObjects[0]->IZProf, 1);
    EXPECT_EQ(g->IZProf, 2);
    EXPECT_EQ(above->IZProf, 3);
    EXPECT_EQ(tables.TabBaseGraphObject.size(), 3u);
    (void)upper;
    // The frame holds the members.
    EXPECT_LE(g->FGroupPixelDRect.Left, 40.5);
    EXPECT_GE(g->FGroupPixelDRect.Right, 80);
    EXPECT_FALSE(g->IsVoidGroup());

    // A group of two selected groups nests them; the originals leave the window.
    shape(20, 100, 40, 120, 9, true);
    // The first group was left selected by its own grouping. It and the remaining shape are
    // unmarked so that the second group takes just the new shape.
    tables.GroupObjects[0]->IsSelect = false;
    tables.BitMapObjects[0]->IsSelect = false;
    TGroupObject *second = groupSelected();
    ASSERT_EQ(second->FShapes.size(), 1u);
    tables.GroupObjects[0]->IsSelect = true;
    second->IsSelect = true;
    for (auto &o : tables.GroupObjects)
        for (TBaseGraphObject *m : o->FMemberTable)
            MemberSelectFlag(*m) = false; // the members are shapes and labels
    TGroupObject *outer = groupSelected();
    ASSERT_EQ(tables.GroupObjects.size(), 1u);
    EXPECT_EQ(tables.GroupObjects[0].get(), outer);
    ASSERT_EQ(outer->FGroups.size(), 2u);
    EXPECT_EQ(outer->FGroups[0]->FGroup, outer);
    // Two members from the first group and one from the second. The sum is checked because the
    // order of the nested groups does not matter here.
    EXPECT_EQ(outer->FGroups[0]->FMemberTable.size() + outer->FGroups[1]->FMemberTable.size(),
              3u);
}

TEST_F(GroupTest, GroupingNeverNestsDeeperThanAReaderTakes)
{
    // Each round groups the window's selected group with a new shape: one level more, until
    // the group would hold more levels than a document or a pasted copy can be read with.
    int deepest = 0;
    // The number of rounds has to exceed the nesting limit, or the check after the loop could not
    // find the limit reached.
    for (int i = 1; i <= 70; ++i) {
        // The flag is assigned for each group, not just set, so smaller groups left selected by
        // earlier rounds drop out and the deepest one is offered again.
        for (auto &g : tables.GroupObjects)
            g->IsSelect = g->NestingLevels() == deepest;
        shape(10, 10, 30, 30, i, true);
        groupSelected();
        deepest = 0;
        for (const auto &g : tables.GroupObjects)
            deepest = std::max(deepest, g->NestingLevels());
        ASSERT_LE(deepest, TGroupObject::MaxGroupNesting - 1) << i;
    }
    // Without this the loop would also pass if grouping stopped nesting far too early.
    EXPECT_EQ(deepest, TGroupObject::MaxGroupNesting - 1);
    // The group left out is still the window's, its members with it.
    int full = 0;
    for (const auto &g : tables.GroupObjects)
        full += g->NestingLevels() == TGroupObject::MaxGroupNesting - 1;
    // Once the limit is reached, each further round offers the same full group and leaves it out.
    // Exactly one must remain: none would mean it was lost, two that another was built up beside
    // it.
    EXPECT_EQ(full, 1);
}

// Ungrouping is the reverse of the depth collapse: n members need n places where the group had
// one, so objects above it rise by n - 1.
TEST_F(GroupTest, UngroupingGivesTheMembersTheGroupsDepthRange)
{
    for (int i = 0; i < 4; ++i)
        shape(10 * i, 0, 10 * i + 8, 8, i + 1, false);
    for (int i = 0; i < 3; ++i)
        shape(50 + 20 * i, 50, 60 + 20 * i, 60, i + 5, true);
    TTextObject *top = label(120, 120, 8, false);
    TGroupObject *g = groupSelected();
    // Seven shapes at 1 to 7 and a label at 8, with 5 to 7 grouped: the group sits at 5 and the
    // label comes down to 6.
    ASSERT_EQ(g->IZProf, 5);
    ASSERT_EQ(g->MinMemberDepth(), 1);
    ASSERT_EQ(g->MaxMemberDepth(), 3);
    ASSERT_EQ(top->IZProf, 6);

    g->Ungroup();
    // The emptied group still exists after Ungroup, so its state can be read here.
    EXPECT_FALSE(g->HasMembers());
    EXPECT_TRUE(g->FMemberTable.empty());
    ASSERT_EQ(tables.BitMapObjects.size(), 7u);
    // The released members are appended behind the four shapes that never left, so indices 4 to 6
    // hold depths 5 to 7. They come back selected and without a parent group.
    for (int i = 4; i < 7; ++i) {
        const TBitMapObject &m = *tables.BitMapObjects[size_t(i)];
        EXPECT_EQ(m.IZProf, i + 1);
        EXPECT_TRUE(m.IsSelect);
        EXPECT_EQ(m.FGroup, nullptr);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tables.BitMapObjects[size_t(i)]->IZProf, i + 1);
    EXPECT_EQ(top->IZProf, 8); // lifted by two
}

TEST_F(GroupTest, RubberBandCatchingFewerThanTwoSelectedObjectsIsVoid)
{
    shape(20, 20, 40, 40, 1, false);
    shape(60, 20, 80, 40, 2, false);
    shape(150, 150, 170, 170, 3, false);
    struct Case {
        double left, top, right, bottom;
        bool isVoid;
        size_t caught;
    };
    const Case cases[] = {{100, 100, 120, 120, true, 0},
                          {10, 10, 50, 50, true, 1},
                          {10, 10, 100, 60, false, 2}};
    for (const Case &c : cases) {
        // Each case starts from an unselected window, so a catch of the previous case cannot count
        // in the next.
        for (auto &o : tables.BitMapObjects)
            o->IsSelect = false;
        // The band is a local object outside the window's tables, with the creating flag set by
        // hand as if the user had just begun to draw it.
        TGroupObject band(&host, &host.Bitmap);
        band.SetWorldWindow(0, 200, 0, 200);
        band.FCreating = true;
        band.SetWorldRect(c.left, 200 - c.top, c.right, 200 - c.bottom);
        // Press and release of the bottom-right corner end the creation. The rectangle was set
        // beforehand, so no movement is needed between the two.
        band.SetBottomRightStartDragging(true);
        band.SetBottomRightStartDragging(false);
        EXPECT_FALSE(band.FCreating);
        EXPECT_EQ(band.FCandidates.size(), c.caught) << c.left;
        EXPECT_EQ(band.IsVoidGroup(), c.isVoid) << c.left;
        // Caught objects are candidates, not yet members, so even a rectangle over the whole
        // window finds nothing of the group.
        EXPECT_FALSE(band.IsInRect(TRect{0, 0, 200, 200})); // no member
    }
    TGroupObject empty(&host, &host.Bitmap);
    // A group without members answers 0 for both depths, below the first member depth of 1.
    EXPECT_EQ(empty.MinMemberDepth(), 0);
    EXPECT_EQ(empty.MaxMemberDepth(), 0);
}

// The copy is changed and then destroyed at the end of the inner block. Reading the original
// afterwards shows that neither its geometry nor its members' lifetime depended on the copy.
TEST_F(GroupTest, CopiesOwnTheirMembers)
{
    shape(20, 20, 40, 40, 1, true);
    label(100, 100, 2, true);
    line(10, 10, 50, 30, 3, true);
    TGroupObject *g = groupSelected();
    {
        TGroupObject copy(&host, &host.Bitmap);
        copy.AssignGroup(*g);
        ASSERT_EQ(copy.FMemberTable.size(), 3u);
        EXPECT_EQ(copy.FMemberTable[0]->GraphObjectType, gotBitMapObject);
        EXPECT_EQ(copy.FMemberTable[2]->GraphObjectType, gotArrowObject);
        EXPECT_NE(copy.FShapes[0].get(), g->FShapes[0].get());
        // The parent pointer must name the copy. One still naming the source would tie the new
        // member to the wrong group.
        EXPECT_EQ(copy.FShapes[0]->FGroup, &copy);
        EXPECT_EQ(copy.FShapes[0]->IZProf, g->FShapes[0]->IZProf);
        copy.FShapes[0]->SetWorldRect(0, 10, 5, 0);
        copy.FArrows[0]->SetPoints(0, 0, 1, 1);
    }
    EXPECT_DOUBLE_EQ(g->FShapes[0]->FWorldRect.Left, 20);
    EXPECT_DOUBLE_EQ(g->FArrows[0]->FXEnd, 50);
    EXPECT_EQ(g->FShapes[0]->FGroup, g);
}

// ---------------------------------------------------------------- transforms

TEST_F(GroupTest, MovingTheGroupMovesEveryMemberAlike)
{
    TBitMapObject *s = shape(40, 60, 70, 90, 1, true);
    TTextObject *t = label(120, 150, 2, true);
    TArrowObject *a = line(30, 20, 90, 50, 3, true);
    TGroupObject *g = groupSelected();
    // Kept by value, because the members are moved in place.
    const TDRect sw = s->FWorldRect, gw = g->FGroupWorldRect;
    const double tx = t->FWorldX, ty = t->FWorldY, ax = a->FXStart, ay = a->FYEnd;
    // A move runs as a drag: start, offsets, end, then ApplyRotation to bring the result into the
    // world coordinates checked below. One pixel is one unit here, so 12 pixels are 12 units.
    g->SetStartDragging(true);
    g->SetPixelOffsets(12, -5, 12, -5); // 12 pixels right, 5 down
    g->SetStartDragging(false);
    g->ApplyRotation();
    EXPECT_NEAR(s->FWorldRect.Left, sw.Left + 12, 1e-9);
    EXPECT_NEAR(s->FWorldRect.Bottom, sw.Bottom - 5, 1e-9);
    EXPECT_NEAR(t->FWorldX, tx + 12, 1e-9);
    EXPECT_NEAR(t->FWorldY, ty - 5, 1e-9);
    EXPECT_NEAR(a->FXStart, ax + 12, 1e-9);
    EXPECT_NEAR(a->FYEnd, ay - 5, 1e-9);
    // The frame is fitted again around the members (a label's outline lies on whole pixels).
    EXPECT_NEAR(g->FGroupWorldRect.Left, gw.Left + 12, 1);
    EXPECT_NEAR(g->FGroupWorldRect.Top, gw.Top - 5, 1);
    EXPECT_EQ(host.Modified > 0, true);
}

// Members react differently to a resize: shapes scale, labels keep their size and only change
// place, lines stretch. Centres keep their relative position to the frame's centre.
TEST_F(GroupTest, DoublingTheWidthScalesShapesMovesLabelsStretchesLines)
{
    TBitMapObject *s = shape(40, 60, 60, 90, 1, true);
    TTextObject *t = label(100, 150, 2, true);
    TArrowObject *a = line(60, 100, 80, 120, 3, true);
    TGroupObject *g = groupSelected();
    // Records the geometry the drag starts from. The old centre and the arrow's old ends read
    // below come from this record.
    g->StoreOldGeometry();
    const TDPoint O = g->FOldGroupCenter;
    // Measured from first to last pixel, hence the 1 taken off. The absolute value also allows for
    // a mirrored frame, whose Left exceeds its Right.
    const double w0 = std::fabs(g->FGroupPixelDRect.Right - g->FGroupPixelDRect.Left) - 1;
    const TDRect shape0 = s->FRealPixelRect;
    const TDPoint shapeCentre0 = centre(shape0);
    TDRect box0;
    t->GetFrameBox(box0);
    const double ax1 = a->FOldLeftStart, ax2 = a->FOldLeftEnd;
    const double ay1 = a->FOldTopStart, ay2 = a->FOldTopEnd;

    g->DragHandleTo(6, true, w0, 0); // the right edge moved out by the width
    // The frame's centre moves with the dragged edge, so positions after the drag are compared
    // with N and those before it with O.
    const TDPoint N = g->FGroupCenter;
    EXPECT_NEAR(std::fabs(g->FGroupPixelDRect.Right - g->FGroupPixelDRect.Left) - 1, 2 * w0, 1e-9);
    // The shape twice as wide, its centre twice as far from the frame's centre.
    const TDRect &r = s->FRealPixelRect;
    EXPECT_NEAR(r.Right - r.Left - 1, 2 * (shape0.Right - shape0.Left - 1), 1e-9);
    EXPECT_NEAR(r.Bottom - r.Top, shape0.Bottom - shape0.Top, 1e-9);
    EXPECT_NEAR(centre(r).X - N.X, 2 * (shapeCentre0.X - O.X), 1e-9);
    EXPECT_NEAR(centre(r).Y - N.Y, shapeCentre0.Y - O.Y, 1e-9);
    // The label moved, not resized.
    TDRect box1;
    t->GetFrameBox(box1);
    EXPECT_NEAR(box1.Right - box1.Left, box0.Right - box0.Left, 1e-9);
    EXPECT_NEAR(centre(box1).X - N.X, 2 * (centre(box0).X - O.X), 1e-6);
    EXPECT_NEAR(box1.Top, box0.Top, 1e-6);
    // The line stretched horizontally only (its pixel ends are whole).
    EXPECT_NEAR(a->LeftEnd - a->LeftStart, 2 * (ax2 - ax1), 1);
    EXPECT_NEAR(a->TopEnd - a->TopStart, ay2 - ay1, 1);

    // The drag changed pixel positions; the commit carries them into world coordinates, where the
    // line's ends are no longer rounded and the tight tolerance holds.
    g->ApplyRotation();
    // The span between first and last pixel doubles, not the width itself: a width of 20 becomes 2
    // * 19 + 1 = 39.
    EXPECT_NEAR(s->FWorldRect.Right - s->FWorldRect.Left, 2 * (shape0.Right - shape0.Left - 1) + 1,
                1e-9);
    EXPECT_NEAR(a->FXEnd - a->FXStart, 2 * (ax2 - ax1), 1e-9);
    // The sign turns because pixel rows grow downwards and world y upwards.
    EXPECT_NEAR(a->FYEnd - a->FYStart, -(ay2 - ay1), 1e-9);
}

TEST_F(GroupTest, TurningByMinusAQuarterCommitsAsThreeQuarters)
{
    TBitMapObject *s = shape(40, 60, 100, 90, 1, true);
    shape(120, 60, 150, 80, 2, true);
    TGroupObject *g = groupSelected();
    const TDPoint pivot = centre(g->FGroupPixelDRect);
    const TDPoint c0 = s->FCenter;
    g->SetRotateStartDragging(true);
    g->SetDTeta(-Pi / 2);
    g->SetRotateStartDragging(false);
    g->ApplyRotation();
    // The committed angle is brought into the positive turn: -90 degrees is stored as 270. The
    // group's value is compared exactly, the member's within rounding.
    EXPECT_EQ(g->Teta, 3 * Pi / 2);
    EXPECT_NEAR(s->Teta, 3 * Pi / 2, 1e-12);
    // The member's centre turned a quarter clockwise on screen about the pivot.
    const double dx = c0.X - pivot.X, dy = c0.Y - pivot.Y;
    // With y downwards a clockwise quarter takes an offset (dx, dy) to (-dy, dx): a point 10 to
    // the right of the pivot ends 10 below it.
    EXPECT_NEAR(s->FCenter.X, pivot.X - dy, 1e-6);
    EXPECT_NEAR(s->FCenter.Y, pivot.Y + dx, 1e-6);
    // SetTeta to the angle it has does nothing.
    const TDRect kept = g->FGroupPixelDRect;
    g->SetTeta(g->Teta);
    EXPECT_EQ(g->FGroupPixelDRect.Left, kept.Left);
}

// A mirrored state is held as swapped edges, Left beyond Right, rather than as a separate flag, so
// two mirrorings must restore the order of the edges as well as their values.
TEST_F(GroupTest, MirroringTwiceGivesEveryMemberBack)
{
    TBitMapObject *s = shape(40, 60, 70, 90, 1, true);
    TTextObject *t = label(120, 150, 2, true);
    TArrowObject *a = line(30, 20, 90, 50, 3, true);
    TGroupObject *g = groupSelected();
    const TDRect sw = s->FWorldRect;
    const double tx = t->FWorldX, ty = t->FWorldY;
    const double ax1 = a->FXStart, ay1 = a->FYStart, ax2 = a->FXEnd, ay2 = a->FYEnd;

    g->StoreOldGeometry();
    g->MirrorHorizontal();
    EXPECT_GT(s->FWorldRect.Left, s->FWorldRect.Right); // mirrored
    EXPECT_GT(g->FGroupPixelDRect.Left, g->FGroupPixelDRect.Right);
    EXPECT_NE(t->FWorldX, tx);
    // The arrow's ends change sides: start minus end is now the 60 units that end minus start was.
    EXPECT_NEAR(a->FXStart - a->FXEnd, ax2 - ax1, 1e-9);
    // Stored again, so that the second mirroring starts from the mirrored geometry and not from
    // the one before it.
    g->StoreOldGeometry();
    g->MirrorHorizontal();
    EXPECT_NEAR(s->FWorldRect.Left, sw.Left, 1e-9);
    EXPECT_NEAR(s->FWorldRect.Right, sw.Right, 1e-9);
    EXPECT_NEAR(s->FWorldRect.Top, sw.Top, 1e-9);
    EXPECT_NEAR(s->FWorldRect.Bottom, sw.Bottom, 1e-9);
    EXPECT_NEAR(t->FWorldX, tx, 1e-9);
    EXPECT_NEAR(t->FWorldY, ty, 1e-9);
    EXPECT_NEAR(a->FXStart, ax1, 1e-9);
    EXPECT_NEAR(a->FYStart, ay1, 1e-9);
    EXPECT_NEAR(a->FXEnd, ax2, 1e-9);
    EXPECT_NEAR(a->FYEnd, ay2, 1e-9);
    EXPECT_LT(g->FGroupPixelDRect.Left, g->FGroupPixelDRect.Right);

    // Vertically too.
    g->StoreOldGeometry();
    g->MirrorVertical();
    // World y grows upwards, so Top is normally the larger value and a vertical mirror makes it
    // the smaller.
    EXPECT_LT(s->FWorldRect.Top, s->FWorldRect.Bottom);
    g->StoreOldGeometry();
    g->MirrorVertical();
    EXPECT_NEAR(s->FWorldRect.Top, sw.Top, 1e-9);
    EXPECT_NEAR(a->FYEnd, ay2, 1e-9);
}

TEST_F(GroupTest, AZoomRefitsTheFrameAroundTheMembers)
{
    shape(40, 60, 70, 90, 1, true);
    shape(100, 100, 120, 130, 2, true);
    TGroupObject *g = groupSelected();
    const double w = g->FGroupPixelDRect.Right - g->FGroupPixelDRect.Left;
    // Setting the window it already has must not let the frame creep.
    g->SetWorldWindow(0, 200, 0, 200);
    EXPECT_NEAR(g->FGroupPixelDRect.Right - g->FGroupPixelDRect.Left, w, 1e-9);
    // Zoomed in twice: the frame follows the members, twice as wide.
    g->SetWorldWindow(0, 100, 0, 100);
    // 100 units now fill the 201 pixels, two pixels to a unit. The tolerance leaves room for the
    // frame being fitted on whole pixels.
    EXPECT_NEAR(g->FGroupPixelDRect.Right - g->FGroupPixelDRect.Left - 1, 2 * (w - 1), 2.5);
    // An empty window changes nothing.
    g->SetWorldWindow(5, 5, 0, 100);
    // The horizontal range 5 to 5 has no width to scale by, so the whole call is ignored and the
    // previous limit of 100 stays.
    EXPECT_EQ(g->FXMax, 100);
}

TEST_F(GroupTest, UpdatePixelRectGivesBackTheSizeOfTheNewGroup)
{
    shape(40, 60, 70, 90, 1, true);
    shape(100, 100, 120, 130, 2, true);
    TGroupObject *g = groupSelected();
    const int w = g->WidthSource, h = g->HeightSource;
    // This integer rectangle includes both edges, so the size adds 1, where the floating
    // rectangles leave out their last edge.
    EXPECT_EQ(w, std::abs(g->FGroupPixelRect.Right - g->FGroupPixelRect.Left) + 1);
    g->StoreOldGeometry();
    g->DragHandleTo(3, true, 30, -20);
    g->ApplyRotation();
    // Makes sure the drag really enlarged the group; otherwise the comparison with the first size
    // would prove nothing.
    ASSERT_GT(g->GetWidth(), w + 20);
    g->UpdatePixelRect();
    EXPECT_NEAR(g->GetWidth(), w, 1);
    EXPECT_NEAR(g->GetHeight(), h, 1);
}

TEST_F(GroupTest, ThePanelMarksTheMembersWhileOpenAndTheDocumentAfter)
{
    // The marks exist only while the panel is open, so this host looks at them from inside the
    // call that shows it.
    struct PanelHost : TFakeDrawingHost {
        PanelHost() : TFakeDrawingHost(201, 201) {}
        int Shown = 0;
        bool MembersMarked = false;
        void ShowGroupPopup(TGroupObject &g, int, int) override
        {
            ++Shown;
            MembersMarked = g.IsBeingModified && g.FShapes.size() == 1 &&
                            g.FShapes[0]->IsBeingModified;
        }
    } panelHost;
    // Built by hand, because the fixture's helpers attach objects to the fixture's own host.
    auto s = std::make_unique<TBitMapObject>(&panelHost, &panelHost.Bitmap, botRectangle);
    s->SetWorldWindow(0, 200, 0, 200);
    s->SetWorldRect(10, 100, 50, 60);
    s->IsSelect = true;
    panelHost.Tables.BitMapObjects.push_back(std::move(s));
    auto g = std::make_unique<TGroupObject>(&panelHost, &panelHost.Bitmap);
    g->SetWorldWindow(0, 200, 0, 200);
    TGroupObject *p = g.get();
    panelHost.Tables.GroupObjects.push_back(std::move(g));
    panelHost.Tables.RebuildTabBaseGraphObject();
    p->GroupSelection();
    // Read after the grouping, so that only changes made by ShowPopup are counted.
    const int modified = panelHost.Modified;
    p->ShowPopup(5, 5);
    EXPECT_EQ(panelHost.Shown, 1);
    EXPECT_TRUE(panelHost.MembersMarked);
    EXPECT_FALSE(p->IsBeingModified);
    EXPECT_FALSE(p->FShapes[0]->IsBeingModified);
    EXPECT_EQ(panelHost.Modified, modified + 1); // even without a change
}

// ---------------------------------------------------------------- drawing and hit test

TEST_F(GroupTest, MembersDrawByDepthWhateverTheirTableOrder)
{
    // Table order red, green, blue at window depths 3, 1, 2: blue is over green, red over all.
    shape(40, 40, 120, 120, 3, true, clRed);
    shape(20, 20, 100, 100, 1, true, clLime);
    shape(30, 30, 110, 110, 2, true, clBlue);
    TGroupObject *g = groupSelected();
    ASSERT_EQ(g->FMemberTable.size(), 3u);
    EXPECT_EQ(g->FMemberTable[0]->IZProf, 3);
    EXPECT_EQ(g->FMemberTable[1]->IZProf, 1);
    EXPECT_EQ(g->FMemberTable[2]->IZProf, 2);
    host.Bitmap.fill(Qt::white);
    g->Draw(1);
    // Pixel (70, 70) lies in the three squares, (35, 35) in green and blue, (25, 25) in green
    // alone, so each shows the topmost of those covering it.
    EXPECT_EQ(host.Bitmap.pixel(70, 70), qRgb(255, 0, 0));
    EXPECT_EQ(host.Bitmap.pixel(35, 35), qRgb(0, 0, 255));
    EXPECT_EQ(host.Bitmap.pixel(25, 25), qRgb(0, 255, 0));
    EXPECT_TRUE(g->BDrawnSomething);

    // Depths as far apart as 1 and 2000000000 draw at once, and renumber to 1 and 2.
    g->FMemberTable[0]->IZProf = 2000000000;
    g->FMemberTable[1]->IZProf = 1;
    g->FMemberTable[2]->IZProf = 1;
    host.Bitmap.fill(Qt::white);
    g->Draw(1);
    EXPECT_EQ(host.Bitmap.pixel(70, 70), qRgb(255, 0, 0));
    EXPECT_EQ(host.Bitmap.pixel(35, 35), qRgb(0, 0, 255)); // equal depths: table order
    // Renumbering sorts by depth and settles ties by table order: 2000000000, 1, 1 become 3, 1, 2,
    // which keeps the picture just drawn.
    g->RenumberMemberDepths();
    EXPECT_EQ(g->FMemberTable[0]->IZProf, 3);
    EXPECT_EQ(g->FMemberTable[1]->IZProf, 1);
    EXPECT_EQ(g->FMemberTable[2]->IZProf, 2);
}

TEST_F(GroupTest, HitTestFindsMembersThenHandles)
{
    shape(40, 40, 80, 80, 1, true);
    shape(120, 100, 160, 140, 2, true);
    TGroupObject *g = groupSelected();
    // Neither value is an expected answer, so a call that left them untouched would be noticed.
    int cursor = 7, part = 7;
    // Unselected: a member gives 0, elsewhere nothing.
    g->SetIsSelect(false);
    EXPECT_TRUE(g->HitTest(60, 60, cursor, part));
    EXPECT_EQ(part, 0);
    EXPECT_EQ(cursor, 0);
    // Inside the frame but between the two shapes: the frame's area alone is no hit.
    EXPECT_FALSE(g->HitTest(100, 60, cursor, part));
    EXPECT_EQ(part, -1);
    const TDRect &f = g->FOuterPixelDRect;
    // A corner of the frame is no handle while the group is not selected.
    EXPECT_FALSE(g->HitTest(int(std::lround(f.Left)), int(std::lround(f.Bottom)), cursor, part));
    EXPECT_EQ(part, -1);
    // Selected: the exact top-left corner of the frame with borders is handle 1, cursor 1.
    g->SetIsSelect(true);
    // The corner is passed as integers below; whole values make sure the cast does not shift the
    // point off the corner.
    ASSERT_EQ(f.Left, std::round(f.Left));
    ASSERT_EQ(f.Top, std::round(f.Top));
    EXPECT_TRUE(g->HitTest(int(f.Left), int(f.Top), cursor, part));
    EXPECT_EQ(part, 1);
    EXPECT_EQ(cursor, 1);
    // The middle of the right edge.
    EXPECT_TRUE(g->HitTest(int(f.Right), int(std::lround((f.Top + f.Bottom) / 2)), cursor, part));
    EXPECT_EQ(part, 6);
    EXPECT_EQ(cursor, 6);
    // The rotation handle, once the selection was drawn.
    g->DrawSelection(&host.Bitmap);
    EXPECT_TRUE(g->HitTest(g->FRotHandlePoint.X, g->FRotHandlePoint.Y, cursor, part));
    EXPECT_EQ(part, 9);
    EXPECT_EQ(cursor, 9);
    // Turned a quarter: the same handle shows the bottom-left cursor.
    g->SetTeta(Pi / 2);
    const TDRect &h = g->FOuterPixelDRect;
    const TDPoint C{(h.Left + h.Right - 1) / 2, (h.Top + h.Bottom - 1) / 2};
    // (L, T) turned a quarter counter-clockwise on screen about C.
    const double px = C.X + (h.Top - C.Y), py = C.Y - (h.Left - C.X);
    EXPECT_TRUE(g->HitTest(int(std::lround(px)), int(std::lround(py)), cursor, part));
    EXPECT_EQ(part, 1);
    EXPECT_EQ(cursor, 4);
}

TEST_F(GroupTest, RenderingTheMembersFitsThemInTheirOwnPicture)
{
    shape(40, 40, 80, 80, 1, true, clRed);
    shape(120, 100, 160, 140, 2, true, clBlue);
    TGroupObject *g = groupSelected();
    QImage picture;
    g->RenderMembersToBitmap(picture);
    ASSERT_FALSE(picture.isNull());
    // The shapes together span 120 by 100 pixels, from 40 to 160 and from 40 to 140; the picture
    // adds only a narrow margin.
    EXPECT_NEAR(picture.width(), 122, 3);
    EXPECT_NEAR(picture.height(), 102, 3);
    EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(picture.width() - 10, picture.height() - 10), qRgb(0, 0, 255));
    // The top-right corner belongs to neither shape and shows the white background.
    EXPECT_EQ(picture.pixel(picture.width() - 10, 10), qRgb(255, 255, 255));
    // The members are where they were.
    host.Bitmap.fill(Qt::white);
    g->Draw(1);
    EXPECT_EQ(host.Bitmap.pixel(60, 60), qRgb(255, 0, 0));
    // Rendering into a picture of another size must leave the group's world window as it was, or
    // later drawing in the window would be displaced.
    EXPECT_EQ(g->FXMax, 200);
}

} // namespace
