// The label under the mouse: the hit test (body and rotation handle), the rubber-band test,
// the move and turn drags with their folding into the world anchor and the right-angle snap,
// the cursors, the selection marks and the drag outline.
#include "drawing/text/textobject.h"
#include "drawing/bitmap/bitmapobject.h" // ReduceObjectAngle
#include "drawing/objects/drawinghost.h"
#include "drawing/shapes/shapeframe.h"

#include "common/canvas/canvasprimitives.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// All four edges count as inside, so Right and Bottom are the last pixels in the rectangle.
bool pointInRect(TPoint p, const TRect &r)
{
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

} // namespace

// The label counts as caught only when each outline point lies in the rectangle. Text without a
// background is judged by its turned lines, even if it has a border; otherwise the turned box is
// used, and a label with no text, background or border cannot be caught.
bool TTextObject::IsInRect(const TRect &r)
{
    // One pixel of slack on each side absorbs the rounding of turned corners.
    const TRect wide{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    TDRect box;
    GetFrameBoxNorm(box);
    if (GetBHasText() && !BBkgColor) {
        TDynArrayArrayTPoint polys;
        GetLinePolygons(box, polys, Teta);
        for (const TDynArrayTPoint &poly : polys)
            for (const TPoint &p : poly)
                if (!pointInRect(p, wide))
                    return false;
        return true;
    }
    if (BBkgColor || BBorder) {
        // Half the border plus a pixel, because the line is centred on the box edge: a border 4
        // wide moves the outline out by 3.
        const double w = (BBorder ? BorderWidth : 0) / 2 + 1;
        TDynArrayTDPoint outline;
        ShapeRectangle(nullptr, nullptr, InflatedDRect(box, w, w), Teta, outline, FCenter);
        for (const TDPoint &p : outline)
            if (!pointInRect(DPointToPoint(p), wide))
                return false;
        return true;
    }
    return false;
}

// On a hit both parts become 9 for the rotation handle or 0 for the body, and -1 for a miss. A
// point off the picture returns before they are set, so they keep the caller's values.
bool TTextObject::HitTest(int x, int y, int &part, int &part2)
{
    if (!FBitmap || x < 0 || y < 0 || x > FBitmap->width() - 1 || y > FBitmap->height() - 1)
        return false;
    part = part2 = -1;
    const double dx = double(x) - FRotHandle.X, dy = double(y) - FRotHandle.Y;
    // The handle comes before the body and exists only while the label is selected. Squares are
    // compared to spare a root: with a radius of 5 the limit is 36, so a point 4 and 4 away hits
    // (32) and one 5 and 4 away misses (41).
    if (IsSelect && dx * dx + dy * dy < (FHandleRadius + 1) * (FHandleRadius + 1)) {
        part = part2 = 9;
        return true;
    }
    const TPoint p{x, y};
    TDRect box;
    GetFrameBoxNorm(box);
    // Without a background only the lines of text respond, not the gaps around them; a miss goes
    // on to the border test.
    if (GetBHasText() && !BBkgColor) {
        TDynArrayArrayTPoint polys;
        GetLinePolygons(box, polys, Teta);
        for (const TDynArrayTPoint &poly : polys)
            if (PointInPolygon(p, poly.data(), int(poly.size()))) {
                part = part2 = 0;
                return true;
            }
    }
    bool hit = false;
    TDynArrayTDPoint outline;
    if (BBkgColor) {
        ShapeRectangle(nullptr, nullptr, box, Teta, outline, FCenter);
        const TDynArrayTPoint pts = DPointsToPoints(outline);
        hit = PointInPolygon(p, pts.data(), int(pts.size()));
    } else if (BBorder) {
        TDRect frame;
        GetFrameRect(frame);
        ShapeRectangle(nullptr, nullptr, frame, Teta, outline, FCenter);
        const TDynArrayTPoint pts = DPointsToPoints(outline);
        // A border alone is hit near its line and not inside the box. The reach grows with the
        // line: 3 for a width of 3, 4 for a width of 5.
        hit = PointNearPolygonEdge(p, pts.data(), int(pts.size()), (BorderWidth - 1) / 2 + 2);
    }
    if (hit)
        part = part2 = 0;
    return hit;
}

// Other parts, such as the -1 of a miss, leave the cursor to the caller.
void TTextObject::UpdateCursor(int part)
{
    if (!FOwner)
        return;
    const bool down = StartDragging || RotateStartDragging;
    if (part == 0)
        FOwner->SetImageCursor(down ? crSize1MDown : crSize1);
    else if (part == 9)
        FOwner->SetImageCursor(down ? crRot1MDown : crRot1);
}

// ---------------------------------------------------------------- drags

void TTextObject::StoreOldGeometry()
{
    FOldFrameBox = FFrameBox;
    // Brought up to date before FPixelBox is copied; the frame box above is copied before this
    // call.
    updatePixelBox();
    FOldWorldX = FWorldX;
    FOldWorldY = FWorldY;
    FOldCenter = FCenter;
    FOldPixelBox = FPixelBox;
}

// Folds the pending move and turn into the stored anchor and angle. The offsets are cleared on the
// way, so a second call adds nothing. The order matters: the turn is measured against FTetaStart
// before that is replaced, and the pixel rectangle is recomputed from the new anchor before the
// snap reads its size.
void TTextObject::ApplyPendingOffsets()
{
    DTeta = Teta - FTetaStart;
    if (FOwner) {
        if (FDWorldX != 0)
            FOwner->SetModified();
        if (FDWorldY != 0)
            FOwner->SetModified();
        if (DTeta != 0)
            FOwner->SetModified();
    }
    updateScales(FBitmap, true);
    FWorldX += FDWorldX;
    FWorldY += FDWorldY;
    FTetaStart = ReduceObjectAngle(Teta);
    Teta = FTetaStart;
    DTeta = 0;
    DXI = DYI = 0;
    FDWorldX = FDWorldY = 0;
    FPixelRect = UpdatePixelRect(FBitmap);
    // While the popup is open the angle is kept exactly as entered; ShowPopup clears this flag
    // before its own call, so the snap happens then.
    if (IsBeingModified)
        return;
    // An angle within a pixel of a right angle becomes that right angle: the top edge of the
    // turned box moves less than half a pixel across its direction. (Comparing its rounded
    // corners instead would snap or not by the parity of the box's sides.)
    const TShapeFrame f = NormaliseShapeBox(RectToDRect(FPixelRect));
    const double edge = f.x2 - f.x1;
    // With an edge of 100 and an angle of 1.568, the cosine term is about 0.28, below half a
    // pixel, so the label is taken as upright.
    const bool vertical = std::fabs(edge * std::cos(Teta)) < 0.5 &&
                          std::abs(FPixelRect.Bottom - FPixelRect.Top) >= 2;
    // The width test matters because an edge of no length would pass the sine test at any angle.
    const bool horizontal = std::fabs(edge * std::sin(Teta)) < 0.5 &&
                            std::abs(FPixelRect.Right - FPixelRect.Left) >= 2;
    if (vertical || horizontal) {
        // Counts quarter turns: 1.568 gives 0.998, so 1 and a right angle; 6.28 gives 3.998, so 4,
        // a full turn, which is stored as 0.
        const double k = RoundHalfEven(FTetaStart / std::numbers::pi * 2);
        FTetaStart = k == 4 ? 0.0 : k * std::numbers::pi / 2;
        Teta = FTetaStart;
    }
}

void TTextObject::repaintOwner()
{
    FRepainting = true;
    if (FOwner)
        FOwner->OnPaint();
    FRepainting = false;
}

void TTextObject::SetStartDragging(bool value)
{
    // Zero on both sides tells DrawDragOutline that no outline is on show, so it does not try to
    // remove one.
    FShownDragFrame.Left = FShownDragFrame.Right = 0;
    FOldFrameBox = FFrameBox;
    // Only the start of a drag folds in earlier offsets and repaints; ending one merely drops the
    // flag, and the offsets wait for the next ApplyPendingOffsets.
    if (!StartDragging && value) {
        ApplyPendingOffsets();
        // Set before the repaint, so that the painting already sees the drag under way.
        StartDragging = true;
        repaintOwner();
    }
    StartDragging = value;
}

void TTextObject::SetRotateStartDragging(bool value)
{
    FShownDragFrame.Left = FShownDragFrame.Right = 0;
    // An angle no label can have, meaning that none has been shown yet.
    FShownDragAngle = 1e100;
    FOldFrameBox = FFrameBox;
    if (!RotateStartDragging && value) {
        ApplyPendingOffsets();
        UpdatePixelRect(FBitmap);
        updatePixelBox();
        RotateStartDragging = true;
        repaintOwner();
    }
    // Copied on both start and end, and after the fold above, so a turn starts from the settled
    // geometry.
    FOldWorldX = FWorldX;
    FOldWorldY = FWorldY;
    FOldCenter = FCenter;
    FOldPixelBox = FPixelBox;
    RotateStartDragging = value;
}

void TTextObject::SetIsSelect(bool value)
{
    if (IsSelect && !value) {
        IsSelect = false;
        if (FOwner)
            FOwner->Redraw();
    } else if (!IsSelect && value) {
        // Must precede DrawHatchedFrame, which draws nothing unless the label is selected or
        // dragged. Selecting only adds marks to the picture, while deselecting needs a full redraw
        // to take them off.
        IsSelect = true;
        FRepainting = true;
        DrawHatchedFrame(FBitmap);
        if (FOwner)
            FOwner->OnPaint();
        FRepainting = false;
    }
    IsSelect = value;
}

// ---------------------------------------------------------------- marks

void TTextObject::DrawHatchedFrame(QImage *picture)
{
    // The marks belong to the window's own picture; a drawing made on another one, such as an
    // export, gets none.
    if (!picture || picture != FBitmap || DontDrawSelect || !(StartDragging || IsSelect))
        return;
    TImageCanvas canvas(picture);
    {
        TCanvasStateSaver keep(canvas);
        TDRect r = InflatedDRect(FFrameBox, 3, 3);
        r.Right += 1;
        r.Bottom += 1;
        canvas.Pen.Width = 3;
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Style = psClear;
        const TColor back = FOwner ? FOwner->GraphBackColor() : clWhite;
        // Grey dots would vanish on a grey graph and be faint on a black one, so both get white.
        const TColor dots = back == clGray || back == clBlack ? clWhite : clGray;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Bitmap = MakePatternBitmap(BrushStyleToIndex(mbs25Pourcent), dots, back, 1, 1);
        canvas.Brush.Origin = {0, 0};
        TDynArrayTDPoint outline;
        DrawHatchedRotatedFrame(&canvas, r, outline, Teta, FCenter, 6);
    }
    DrawRotationHandle(picture, InflatedDRect(FFrameBox, 3, 3));
}

// Besides drawing, this sets FRotHandle, the point HitTest compares the mouse with, so the handle
// responds where it was last placed. The position is worked out even when there is no picture.
void TTextObject::DrawRotationHandle(QImage *picture, const TDRect &r)
{
    TImageCanvas canvas(picture);
    TCanvasStateSaver keep(canvas);
    canvas.Pen = TCanvasPen{clBlack, 1, psSolid, pmCopy};
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
    canvas.Brush.Color = clLime;
    const double offset = 6 * FHandleRadius;
    // Placed outside the upper edge whichever way up the rectangle is stored: with a radius of 4
    // and a top of 100 the handle is at 76, before it is turned about the centre.
    const double y = FPixelRect.Top < FPixelRect.Bottom ? FPixelRect.Top - offset
                                                         : FPixelRect.Top + offset;
    FRotHandle = RotatePointToPixel({(r.Left + r.Right) / 2, y}, FCenter, Teta);
    if (picture)
        DrawDot(canvas, FRotHandle, FHandleRadius);
}

void TTextObject::DrawCornerMarksXor()
{
    if (!FBitmap)
        return;
    TImageCanvas canvas(FBitmap);
    const TDRect &b = FFrameBox;
    // Right and Bottom lie one past the last pixel: a box from 10 to 50 gets its marks at 10 and
    // 49.
    const TDPoint corners[4] = {{b.Left, b.Top}, {b.Right - 1, b.Top}, {b.Left, b.Bottom - 1},
                                {b.Right - 1, b.Bottom - 1}};
    for (const TDPoint &c : corners)
        InvertDot(canvas, RotatePointToPixel(c, FCenter, Teta), FHandleRadius);
}

void TTextObject::DrawDragOutline(QImage *image)
{
    if (!image || !(options().DRAGGINGMODE == 1 || IsBeingModified))
        return;
    GetFrameRect(FDragFrame);
    TDynArrayTDPoint outline;
    // The outline shown last is drawn a second time with its own frame, angle and centre to take
    // it away. That is why all three are remembered below; any difference would leave traces
    // behind.
    if (FShownDragFrame.Left != 0 || FShownDragFrame.Right != 0)
        DrawRotatedRectOutline(image, FShownDragFrame, outline, FShownDragAngle, FShownDragCenter, 3);
    DrawRotatedRectOutline(image, FDragFrame, outline, Teta, FCenter, 3);
    FShownDragFrame = FDragFrame;
    FShownDragAngle = Teta;
    FShownDragCenter = FCenter;
}

void TTextObject::ShowPopup(int x, int y)
{
    (void)x;
    (void)y;
    FChanged = false;
    IsBeingModified = true;
    if (FOwner)
        FOwner->ShowTextPopup(*this);
    // Dropped before ApplyPendingOffsets, which would otherwise return before its right-angle
    // snap.
    IsBeingModified = false;
    if (FChanged && FOwner)
        FOwner->Redraw();
    FChanged = false;
    ApplyPendingOffsets();
    // The snap may have changed the angle after the rectangle was last computed.
    FPixelRect = UpdatePixelRect(FBitmap);
    if (FOwner) {
        FOwner->UnCheckTBToolBarInsererItems();
        StoreAsDefaultStyle();
        FOwner->SetModified();
    }
}

} // namespace jorvane
