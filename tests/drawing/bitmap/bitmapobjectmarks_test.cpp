// The marks of a selected shape and the inverted outlines that follow a drag, checked by
// pixels.
#include "drawing/bitmap/bitmapobject.h"

#include "edithost.h"
#include "guiapp.h"

#include "common/program/options.h"

#include <gtest/gtest.h>

using namespace jorvane;

namespace {

struct Marks : ::testing::Test {
    Marks() { guiTestApplication(); }
    TEditHost host;
    std::unique_ptr<TBitMapObject> filled(TBitMapObjectType kind, double l, double t, double r,
                                          double b)
    {
        auto o = host.Make(kind, l, t, r, b);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksColor);
        o->SetBkgBrushStyle(mbsSolid);
        o->SetBkgBrushStyleColor(clBlue);
        o->SetBBorder(false);
        o->Draw(1);
        return o;
    }
    static QRgb rgb(const QImage &i, TPoint p) { return i.pixel(p.X, p.Y) & 0xFFFFFF; }
};

TEST_F(Marks, CornerMarksInvertedTwiceLeaveThePicture)
{
    auto o = filled(botRectangle, 20, 40, 60, 70);
    const QImage before = host.Bitmap.copy();
    o->DrawCornerMarksXor();
    EXPECT_NE(host.Bitmap, before);
    EXPECT_EQ(rgb(host.Bitmap, {20, 40}), ~rgb(before, {20, 40}) & 0xFFFFFFu);
    o->DrawCornerMarksXor();
    EXPECT_EQ(host.Bitmap, before);
}

TEST_F(Marks, SelectionMarksOnlyOnTheGraphPictureOfASelectedObject)
{
    struct Case {
        TBitMapObjectType Kind;
        bool Select, DontDraw, OtherPicture;
        bool Marks, RotationHandle;
    };
    const Case cases[] = {
        {botRoundRect, true, false, false, true, true},
        {botRoundRect, false, false, false, false, false},
        {botRoundRect, true, true, false, false, false},
        {botRoundRect, true, false, true, false, false},
        {botSelect, true, false, false, true, false},
    };
    for (const Case &c : cases) {
        host.Bitmap.fill(Qt::white);
        auto o = filled(c.Kind, 20, 40, 60, 70);
        o->Param = 0.3; // the parameter handle away from the corner marks
        o->IsSelect = c.Select;
        o->DontDrawSelect = c.DontDraw;
        QImage other = host.Bitmap.copy();
        const QImage before = host.Bitmap.copy();
        o->FRotHandlePoint = {0, 0};
        o->DrawSelection(c.OtherPicture ? &other : &host.Bitmap);
        // A handle: a white disc in a black ring at the top-left corner.
        EXPECT_EQ(rgb(host.Bitmap, {20, 40}) == 0xFFFFFFu && rgb(host.Bitmap, {17, 40}) == 0,
                  c.Marks)
            << int(c.Kind) << c.Select << c.DontDraw << c.OtherPicture;
        // The rotation handle, lime, 24 pixels above the frame.
        EXPECT_EQ(rgb(host.Bitmap, {40, 16}) == 0x00FF00u, c.RotationHandle) << int(c.Kind);
        if (c.RotationHandle) {
            EXPECT_EQ(o->FRotHandlePoint.X, 40);
            EXPECT_EQ(o->FRotHandlePoint.Y, 16);
            EXPECT_EQ(rgb(host.Bitmap, o->FParamHandle), 0xFFFF00u); // a yellow diamond
        }
        if (!c.Marks) {
            EXPECT_EQ(host.Bitmap, before);
        }
        EXPECT_EQ(other, before);
    }
    // Mirrored top to bottom: the rotation handle goes below the frame.
    auto m = filled(botRectangle, 20, 70, 60, 40);
    m->IsSelect = true;
    m->DrawSelection(&host.Bitmap);
    EXPECT_EQ(m->FRotHandlePoint.Y, 94);
}

TEST_F(Marks, ExactlyOneDragOutlineIsOnTheScreen)
{
    options().DRAGGINGMODE = 1; // the light dragging mode
    // What one outline at a frame looks like on white, from a fresh drag.
    auto single = [&](double l, double t, double r, double b) {
        QImage screen(host.Bitmap.size(), QImage::Format_RGB32);
        screen.fill(Qt::white);
        auto o = host.Make(botRectangle, l, t, r, b);
        o->SetBBorder(true);
        o->SetStartDragging(true);
        o->DrawDragOutline(&screen);
        return screen;
    };
    const QImage atStart = single(20, 40, 60, 70), moved = single(25, 35, 65, 65);
    ASSERT_NE(atStart, moved);

    QImage screen(host.Bitmap.size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    auto o = host.Make(botRectangle, 20, 40, 60, 70);
    o->SetBBorder(true);
    o->SetStartDragging(true);
    o->DrawDragOutline(&screen);
    EXPECT_EQ(screen, atStart);
    o->SetPixelOffsets(5, 5, 5, 5); // 5 right and 5 up
    o->DrawDragOutline(&screen);
    EXPECT_EQ(screen, moved);
    o->SetPixelOffsets(0, 0, 0, 0); // back where the drag started
    o->DrawDragOutline(&screen);
    EXPECT_EQ(screen, atStart);

    // A new drag on a fresh screen erases nothing of the last one.
    o->SetStartDragging(false);
    screen.fill(Qt::white);
    o->SetStartDragging(true);
    o->DrawDragOutline(&screen);
    EXPECT_EQ(screen, atStart);
}

} // namespace

namespace {

TEST_F(Marks, SmoothedFreeShapesShowTheirControlsFromThreePointsOn)
{
    for (const size_t count : {size_t(2), size_t(4)}) {
        host.Bitmap.fill(Qt::white);
        auto o = host.Make(botFreeSPolygon, 20, 40, 80, 90);
        o->SetBBorder(true);
        o->SetBBkgColor(false);
        const TDynArrayTDPoint corners = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        o->SetStartCreatingFreePolygon(true);
        o->ParamArray.assign(corners.begin(), corners.begin() + long(count));
        o->FOldParamArray = o->ParamArray;
        o->FParamArrayDelta.assign(count, TDPoint{});
        o->SetStartCreatingFreePolygon(false);
        o->SetWorldRect(20, 100 - 40, 80, 100 - 90); // the frame 20..80 by 40..90
        o->Draw(1);
        o->IsSelect = true;
        o->DrawSelection(&host.Bitmap);
        ASSERT_EQ(o->FParamArrayPixels.size(), count);
        for (const TPoint &p : o->FParamArrayPixels)
            EXPECT_EQ(rgb(host.Bitmap, p), 0xFFFF00u) << count; // a yellow diamond
        int red = 0;
        for (int y = 0; y < host.Bitmap.height(); ++y)
            for (int x = 0; x < host.Bitmap.width(); ++x)
                red += rgb(host.Bitmap, {x, y}) == 0xFF0000u;
        EXPECT_EQ(red > 0, count > 2) << count; // the red discs of the controls
    }
}

} // namespace
