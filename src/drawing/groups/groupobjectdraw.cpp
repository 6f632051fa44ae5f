// What a group draws: its members by depth, its handles and rotation handle on the frame with
// borders, the inverted outlines and corner marks of a drag, the members together in one
// picture for the clipboard, and the textures its members use.
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecthelpers.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/shapes/shapeframe.h"
#include "drawing/text/textobject.h"

#include "common/canvas/canvasprimitives.h"
#include "common/maths/planegeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// One member drawn on the picture at the scale, after it took the window.
void drawMember(TBaseGraphObject &o, QImage *bitmap, double scale, const TGroupObject &g)
{
    // Labels and arrows need casts of their own; a nested group takes the default branch, where
    // the virtual calls reach TGroupObject::DrawToBitmap and so come back here for its members.
    switch (o.GraphObjectType) {
    case gotTextObject: {
        auto &t = static_cast<TTextObject &>(o);
        t.SetWorldWindow(g.FXMin, g.FXMax, g.FYMin, g.FYMax);
        t.DrawToBitmap(bitmap, scale);
        break;
    }
    case gotArrowObject: {
        auto &a = static_cast<TArrowObject &>(o);
        a.SetWorldWindow(g.FXMin, g.FXMax, g.FYMin, g.FYMax);
        a.DrawToBitmap(bitmap, true, scale);
        break;
    }
    default: {
        auto &s = static_cast<TBitMapObject &>(o);
        s.SetWorldWindow(g.FXMin, g.FXMax, g.FYMin, g.FYMax);
        s.DrawToBitmap(bitmap, scale);
        break;
    }
    }
}

// The pending world moves of a member shifted by (-sx, -sy) (sign 1) or back (sign -1), with
// its scale held for a separate picture while shifted; a group shifts its members.
void shiftMember(TBaseGraphObject &o, double sx, double sy, int sign)
{
    // With sign 1 the shift is subtracted: for sx = 3 a member at world x 10 is drawn at 7. The
    // call with sign -1 adds the same amount back, so the two calls must come as a pair with equal
    // sx and sy.
    const double dx = -sign * sx, dy = -sign * sy;
    const bool lock = sign > 0;
    switch (o.GraphObjectType) {
    case gotGroupObject: {
        auto &g = static_cast<TGroupObject &>(o);
        // The nested group's own pending offsets stay as they are: its picture is made by its
        // members, so the shift has to reach those, at whatever depth they are.
        g.FLockScale = lock;
        for (TBaseGraphObject *m : g.FMemberTable)
            shiftMember(*m, sx, sy, sign);
        break;
    }
    case gotTextObject: {
        auto &t = static_cast<TTextObject &>(o);
        t.FKeepScale = lock;
        t.FDWorldX += dx;
        t.FDWorldY += dy;
        // Raised on the way back only, once the label has its own position again.
        if (!lock)
            t.FBkgHasChanged = true;
        break;
    }
    case gotArrowObject: {
        auto &a = static_cast<TArrowObject &>(o);
        a.FKeepScale = lock;
        // Both ends move by the same amount, so length and direction are kept.
        a.FDWorldXStart += dx;
        a.FDWorldXEnd += dx;
        a.FDWorldYStart += dy;
        a.FDWorldYEnd += dy;
        break;
    }
    default: {
        auto &s = static_cast<TBitMapObject &>(o);
        s.FLockScale = lock;
        // All four edges get the same shift; moving only some of them would resize the shape.
        s.FDXLeft += dx;
        s.FDXRight += dx;
        s.FDYTop += dy;
        s.FDYBottom += dy;
        if (!lock)
            s.SetFBkgHasChanged(true);
        break;
    }
    }
}

// A member drawn into a separate picture at scale 1, the graph's scale held.
void drawMemberAlone(TBaseGraphObject &o, QImage *bitmap)
{
    switch (o.GraphObjectType) {
    case gotTextObject: static_cast<TTextObject &>(o).DrawToBitmap(bitmap, 1); break;
    case gotArrowObject: static_cast<TArrowObject &>(o).DrawToBitmap(bitmap, true, 1); break;
    // Nested groups come here too: their DrawToBitmap hands their own window on to their members
    // before drawing them.
    default: static_cast<TBitMapObject &>(o).DrawToBitmap(bitmap, 1); break;
    }
}

} // namespace

void TGroupObject::Draw(double scale) { DrawToBitmap(FGraphBitmap, scale); }

void TGroupObject::DrawToBitmap(QImage *bitmap, double scale)
{
    // Sorted once: a walk over every value between the lowest and the highest depth would
    // never end on depths as far apart as 1 and 2000000000.
    for (TBaseGraphObject *o : MembersByDepth(FMemberTable))
        drawMember(*o, bitmap, scale, *this);
    // Set for an empty group as well. DrawCornerMarksXor inverts nothing until this is set.
    BDrawnSomething = true;
}

void TGroupObject::DrawSelection(QImage *bitmap)
{
    // Handles belong to the graph picture alone, so drawing the group into another picture leaves
    // them out.
    if (FMemberTable.empty() || !bitmap || bitmap != FGraphBitmap || DontDrawSelect)
        return;
    // A running move or resize shows the handles even on a group that is not selected. A turn is
    // not in this list, so during a turn they depend on IsSelect.
    const bool dragging = StartDragging || TopLeftStartDragging || TopRightStartDragging ||
                          BottomLeftStartDragging || BottomRightStartDragging ||
                          LeftStartDragging || RightStartDragging || TopStartDragging ||
                          BottomStartDragging;
    if (!dragging && !IsSelect)
        return;
    {
        // The block closes this canvas before DrawRotationHandle opens another one on the same
        // picture.
        TImageCanvas canvas(bitmap);
        canvas.Pen.Width = 1;
        canvas.Pen.Style = psSolid;
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Color = clBlack;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Bitmap = QImage();
        canvas.Brush.Color = clWhite;
        const double L = FHandleRect.Left, T = FHandleRect.Top;
        const double R = FHandleRect.Right, B = FHandleRect.Bottom;
        const TDPoint C = frameCentre(FOuterPixelDRect);
        // The marks are placed on the unturned frame and turned by Teta one by one below. Right
        // and bottom edges count as one past the last pixel: with L = 10 and R = 111 the right
        // marks sit at x = 110 and the middle ones at 60.5.
        const TDPoint marks[8] = {{L, T},           {R - 1, T},           {L, B - 1},
                                  {R - 1, B - 1},   {(L + R) / 2, T},     {R - 1, (T + B) / 2},
                                  {(L + R) / 2, B - 1}, {L, (T + B) / 2}};
        for (const TDPoint &p : marks)
            DrawDot(canvas, RotatePointToPixel(p, C, Teta), FHandleRadius);
    }
    DrawRotationHandle(bitmap, FHandleRect);
}

void TGroupObject::DrawRotationHandle(QImage *bitmap, const TDRect &frame)
{
    const TDPoint C = frameCentre(FOuterPixelDRect);
    const double r = FHandleRadius;
    const double x = (frame.Left + frame.Right) / 2;
    // The handle stands eight handle radii beyond the top edge. In a frame turned upside down the
    // top edge is the lower one on the screen, so the distance is added: with r = 3 and Top = 100
    // the handle is at 76 normally and at 124 when mirrored. A frame of zero height counts as
    // mirrored.
    const double y = FGroupPixelDRect.Top >= FGroupPixelDRect.Bottom ? FOuterPixelDRect.Top + 8 * r
                                                                     : FOuterPixelDRect.Top - 8 * r;
    // Stored before the bitmap test, so a call with a null bitmap still brings the handle's
    // position up to date without drawing.
    FRotHandlePoint = RotatePointToPixel({x, y}, C, Teta);
    if (!bitmap)
        return;
    TImageCanvas canvas(bitmap);
    canvas.Pen.Color = clBlack;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
    canvas.Brush.Color = clLime;
    DrawDot(canvas, FRotHandlePoint, r);
}

void TGroupObject::DrawDragOutline(QImage *image)
{
    // Top member first: the depth order turned round, member-table order among equals.
    std::vector<TBaseGraphObject *> order = MembersByDepth(FMemberTable);
    // A stable sort and not a plain reversal: depths 1, 2a, 2b become 2a, 2b, 1, while reversing
    // the list would swap the two equal ones.
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf > b->IZProf;
                     });
    for (TBaseGraphObject *o : order) {
        switch (o->GraphObjectType) {
        case gotGroupObject: static_cast<TGroupObject *>(o)->DrawDragOutline(image); break;
        case gotTextObject: static_cast<TTextObject *>(o)->DrawDragOutline(image); break;
        case gotArrowObject: static_cast<TArrowObject *>(o)->DrawDragOutline(image); break;
        default: {
            auto *s = static_cast<TBitMapObject *>(o);
            s->DrawDragOutline(image);
            s->DrawTextDragOutline(image);
            break;
        }
        }
    }
    if (FCreating) {
        // The band is drawn around the shape's own frame, so the handle frame is set to it first.
        // The call is qualified because an unqualified one would enter this method again without
        // end.
        FHandleRect = FRealPixelRect;
        TBitMapObject::DrawDragOutline(image);
    }
}

void TGroupObject::DrawCornerMarksXor()
{
    // Inverting works on what is already in the picture, so it waits until the group has been
    // drawn.
    if (!BDrawnSomething || !FGraphBitmap)
        return;
    TImageCanvas canvas(FGraphBitmap);
    // Inverting the same pixels a second time restores them. Frame, centre and angle must
    // therefore be the same in the call that shows the marks and in the one that removes them.
    canvas.Pen.Mode = pmNot;
    const double L = FHandleRect.Left, T = FHandleRect.Top;
    const double R = FHandleRect.Right, B = FHandleRect.Bottom;
    const TDPoint C = frameCentre(FOuterPixelDRect);
    for (const TDPoint &p : {TDPoint{L, T}, TDPoint{R - 1, T}, TDPoint{L, B - 1},
                             TDPoint{R - 1, B - 1}})
        InvertDot(canvas, RotatePointToPixel(p, C, Teta), FHandleRadius);
}

void TGroupObject::ShowPopup(int X, int Y)
{
    // Cleared before the popup and read after ApplyRotation, so the redraw is asked for only if
    // the flag was set in between.
    FPopupChanged = false;
    IsBeingModified = true;
    for (TBaseGraphObject *o : FMemberTable)
        MemberBeingModified(*o) = true;
    if (FOwner)
        FOwner->ShowGroupPopup(*this, X, Y);
    // Pending moves are committed while the group and its members still count as being modified.
    ApplyRotation();
    IsBeingModified = false;
    for (TBaseGraphObject *o : FMemberTable)
        MemberBeingModified(*o) = false;
    if (FPopupChanged && FOwner)
        FOwner->Redraw();
    FPopupChanged = false;
    if (FOwner) {
        FOwner->UnCheckTBToolBarInsererItems();
        FOwner->SetModified();
    }
}

void TGroupObject::RenderMembersToBitmap(QImage &bitmap)
{
    // The window may be widened below to shrink the picture; these values put it back on both ways
    // out.
    const double keptXMin = FXMin, keptXMax = FXMax, keptYMin = FYMin, keptYMax = FYMax;
    // With FLockScale set, neither the window nor the bitmap is touched here: the members go into
    // the picture the caller passed, which must already have its size.
    if (!FLockScale) {
        // A group taller or wider than the screen is drawn smaller, its larger side the
        // screen's height.
        const TRect F = DRectToRect(ComputeFrame(true, 0));
        const double s = std::max(std::fabs(double(F.Right) - F.Left),
                                  std::fabs(double(F.Bottom) - F.Top));
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int screenHeight = screen ? screen->size().height() : 0;
        if (screenHeight > 0 && s > screenHeight) {
            // A wider world window means fewer pixels per unit: for s = 2160 on a screen 1080
            // high, d is 2, a window of 0 to 10 becomes 0 to 20 and the group is drawn at half
            // size.
            const double d = s / screenHeight;
            SetWorldWindow(FXMin, FXMin + d * (FXMax - FXMin), FYMin, FYMin + d * (FYMax - FYMin));
        }
    }
    // Measured again because the window, and with it the pixel size, may just have changed.
    const TRect F = DRectToRect(ComputeFrame(true, 0));
    if (!FLockScale) {
        // Both edge pixels count, hence the 1: Left 10 and Right 109 give a width of 100. The
        // 64-bit difference cannot overflow. A refused size and a failed allocation both end as a
        // null picture with the window restored.
        const int64_t w = int64_t(F.Right) - F.Left + 1, h = int64_t(F.Bottom) - F.Top + 1;
        if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
            bitmap = QImage();
        else
            bitmap = QImage(int(w), int(h), QImage::Format_RGB32);
        if (bitmap.isNull()) {
            SetWorldWindow(keptXMin, keptXMax, keptYMin, keptYMax);
            return;
        }
        bitmap.fill(Qt::white);
    }
    // The frame's top left corner in world units, taken to pixel 0,0 by shiftMember. World y runs
    // upwards, hence the minus: with 25 pixels per unit, Left 50 gives sx = 2 and Top 75 gives sy
    // = -3, which lifts the members by 3 units.
    const double sx = FPixPerUnitX != 0 ? F.Left / FPixPerUnitX : 0;
    const double sy = FPixPerUnitY != 0 ? -F.Top / FPixPerUnitY : 0;
    for (TBaseGraphObject *o : MembersByDepth(FMemberTable)) {
        switch (o->GraphObjectType) {
        case gotTextObject: {
            auto &t = static_cast<TTextObject &>(*o);
            t.SetWorldWindow(t.FXMin, t.FXMax, t.FYMin, t.FYMax);
            break;
        }
        case gotArrowObject: {
            auto &a = static_cast<TArrowObject &>(*o);
            a.SetWorldWindow(a.FXMin, a.FXMax, a.FYMin, a.FYMax);
            break;
        }
        default: {
            auto &s = static_cast<TBitMapObject &>(*o);
            s.SetWorldWindow(s.FXMin, s.FXMax, s.FYMin, s.FYMax);
            break;
        }
        }
        // Each member is shifted, drawn and shifted back before the next one, and its window is
        // renewed above before its scale is held.
        shiftMember(*o, sx, sy, 1);
        drawMemberAlone(*o, &bitmap);
        shiftMember(*o, sx, sy, -1);
    }
    if (!FLockScale)
        SetWorldWindow(keptXMin, keptXMax, keptYMin, keptYMax);
}

void TGroupObject::MarkMembersUsedTextures(TArrayTTexture &textures) const
{
    // Nested groups pass the request on to their own members; FArrows takes no part.
    for (const auto &s : FShapes)
        s->MarkUsedTextures(textures);
    for (const auto &t : FTexts)
        t->MarkUsedTextures(textures);
    for (const auto &g : FGroups)
        g->MarkMembersUsedTextures(textures);
}

} // namespace jorvane
