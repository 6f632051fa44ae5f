// What a selected or dragged shape shows over the graph: the resize and rotation handles, the
// parameter handles, the hatched frame of its text, the inverted corner marks and the dotted
// outlines that follow the mouse; and the editor panels of the object and of its text.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectedit.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/shapes/shapes.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/patternbitmaps.h"
#include "common/maths/planegeometry.h"

namespace jorvane {

namespace {

void outlinePen(TImageCanvas &canvas)
{
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmCopy;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
}

// The text block of FTextWidth x FTextHeight centred on a point.
TDRect textBlockAt(const TBitMapObject &o, double cx, double cy)
{
    const double left = cx - o.FTextWidth / 2.0, top = cy - o.FTextHeight / 2.0;
    return MakeDRect(left, top, left + o.FTextWidth, top + o.FTextHeight);
}

} // namespace

void TBitMapObject::DrawSelection(QImage *bitmap)
{
    if (!bitmap || bitmap != FGraphBitmap || DontDrawSelect)
        return;
    if (!IsSelect && !StartDragging && !TopLeftStartDragging && !TopRightStartDragging &&
        !BottomLeftStartDragging && !BottomRightStartDragging && !LeftStartDragging &&
        !RightStartDragging && !TopStartDragging && !BottomStartDragging)
        return;
    if (GetBHasText())
        DrawHatchedFrame(bitmap);
    {
        TImageCanvas canvas(bitmap);
        outlinePen(canvas);
        canvas.Brush.Color = clWhite;
        TPoint handles[8];
        FrameHandlePoints(*this, FHandleRect, handles);
        for (const TPoint &p : handles)
            DrawDot(canvas, p, FHandleRadius);
    }
    if (BitMapObjectType != botSelect && BitMapObjectType != botGraphBackground)
        DrawRotationHandle(bitmap, FHandleRect);
    // The handle positions follow the frame just marked.
    const TBkgStyle kept = BkgStyle;
    BkgStyle = bksClear;
    DrawShape(nullptr, nullptr, FHandleRect, Teta, FCenter, Param, ParamSup, ParamArray,
              ParamSupArray, 1, true, clWhite);
    BkgStyle = kept;
    DrawParamHandles(bitmap);
    DrawParamSupHandle(bitmap);
}

void TBitMapObject::DrawRotationHandle(QImage *bitmap, const TDRect &rect)
{
    // Beyond the object's own top edge, also when it is mirrored top to bottom.
    const double lift = 8 * FHandleRadius;
    const double y = FPixelRect.Top < FPixelRect.Bottom ? FPixelRect.Top - lift
                                                        : FPixelRect.Top + lift;
    FRotHandlePoint = RotatePointToPixel({(rect.Left + rect.Right) / 2, y}, FCenter, Teta);
    if (!bitmap)
        return;
    TImageCanvas canvas(bitmap);
    outlinePen(canvas);
    canvas.Brush.Color = clLime;
    DrawDot(canvas, FRotHandlePoint, FHandleRadius);
}

void TBitMapObject::DrawHatchedFrame(QImage *bitmap)
{
    if (!bitmap || bitmap != FGraphBitmap)
        return;
    const TColor back = FOwner ? FOwner->GraphBackColor() : clWhite;
    const TColor ink = back == clGray || back == clBlack ? clWhite : clGray;
    const QImage hatch = MakePatternBitmap(mbs25Pourcent, ink, back, 1, 1);
    TImageCanvas canvas(bitmap);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = ink;
    canvas.Brush.Bitmap = hatch;
    canvas.Brush.Origin = {0, 0};
    canvas.Pen.Width = 3;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psClear;
    const TDRect frame = GrowDRect(InflatedDRect(FTextRect, 3, 3), 1, 1);
    TDynArrayTDPoint band;
    DrawHatchedRotatedFrame(&canvas, frame, band, Teta, FCenter, 6);
}

void TBitMapObject::DrawParamHandles(QImage *bitmap)
{
    if (!bitmap || (!GetBParam() && !GetBParamArray()))
        return;
    TImageCanvas canvas(bitmap);
    outlinePen(canvas);
    const bool free = GetBParamArray();
    const bool closed = BitMapObjectType == botFreePolygon || BitMapObjectType == botFreeSPolygon;
    const TDynArrayTPoint &P = FParamArrayPixels;
    const TDynArrayTPoint &C = FParamSupArrayPixels;
    if (free && GetBSpline() && !StartCreatingFreePolygon && P.size() >= 3) {
        // 1. Dotted lines from the points to their controls.
        const size_t n = P.size(), segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            if (2 * i < C.size())
                DrawSpacedDotLine(canvas, P[i], C[2 * i], 3, false);
            if (2 * i + 1 < C.size())
                DrawSpacedDotLine(canvas, i + 1 < n ? P[i + 1] : P[0], C[2 * i + 1], 3, false);
        }
        // 2. The controls.
        canvas.Brush.Color = clRed;
        const size_t shown = closed ? C.size() : (C.size() >= 2 ? C.size() - 2 : 0);
        for (size_t i = 0; i < shown; ++i)
            DrawDot(canvas, C[i], 0.7 * FHandleRadius);
    }
    // 3. The points, or the one parameter handle.
    canvas.Brush.Color = clYellow;
    if (free) {
        for (const TPoint &p : P)
            DrawDiamond(canvas, p, FParamMarkRadiusX, FParamMarkRadiusY);
    } else {
        DrawDiamond(canvas, FParamHandle, FParamMarkRadiusX, FParamMarkRadiusY);
    }
}

void TBitMapObject::DrawParamSupHandle(QImage *bitmap)
{
    if (!bitmap || !GetBParamSup())
        return;
    TImageCanvas canvas(bitmap);
    outlinePen(canvas);
    canvas.Brush.Color = clRed;
    DrawDiamond(canvas, FParamSupHandle, FParamMarkRadiusX, FParamMarkRadiusY);
}

void TBitMapObject::DrawCornerMarksXor()
{
    if (!BDrawnSomething || !FGraphBitmap)
        return;
    TImageCanvas canvas(FGraphBitmap);
    canvas.Pen.Mode = pmNot;
    TPoint handles[8];
    FrameHandlePoints(*this, FHandleRect, handles);
    for (int i = 0; i < 4; ++i)
        InvertDot(canvas, handles[i], FHandleRadius);
}

void TBitMapObject::DrawDragOutline(QImage *image)
{
    if (!image || image->isNull() || (!GetFUseFocus() && !IsBeingModified))
        return;
    ComputePixelRect(FGraphBitmap, FDragOutlineRect);
    TImageCanvas canvas(image);
    canvas.Brush.Style = bsClear;
    canvas.Brush.Bitmap = QImage();
    canvas.Pen.Style = psDot;
    canvas.Pen.Mode = pmNot;
    canvas.Pen.Width = 1;
    // An outline of this drag on the screen is erased first.
    if (FLastOutlineRect.Left != 0 || FLastOutlineRect.Right != 0)
        DrawShape(nullptr, &canvas, FLastOutlineRect, FLastOutlineTeta, FLastOutlineCenter,
                  FLastOutlineParam, FLastOutlineParamSup, FLastOutlineParamArray,
                  FLastOutlineParamSupArray, 1, false, clWhite);
    DrawShape(nullptr, &canvas, FDragOutlineRect, Teta, FCenter, Param, ParamSup, ParamArray,
              ParamSupArray, 1, false, clWhite);
    FLastOutlineParam = Param;
    FLastOutlineParamSup = ParamSup;
    FLastOutlineParamArray = ParamArray;
    FLastOutlineParamSupArray = ParamSupArray;
    FLastOutlineRect = FDragOutlineRect;
    FLastOutlineTeta = Teta;
    FLastOutlineCenter = FCenter;
    const TDRect &d = FDragOutlineRect;
    FTextRect = textBlockAt(*this, (d.Left + d.Right - 1) / 2, (d.Top + d.Bottom - 1) / 2);
}

void TBitMapObject::DrawTextDragOutline(QImage *image)
{
    if (!image || image->isNull() || (!GetFUseFocus() && !IsBeingModified) || !GetBHasText())
        return;
    TextFrameRect(FTextOutlineRect);
    TDynArrayTDPoint outline;
    if (FLastTextOutlineRect.Left != 0 || FLastTextOutlineRect.Right != 0)
        DrawRotatedRectOutline(image, FLastTextOutlineRect, outline, FLastTextOutlineTeta,
                               FLastTextOutlineCenter, 3);
    DrawRotatedRectOutline(image, FTextOutlineRect, outline, Teta, FCenter, 3);
    FLastTextOutlineRect = FTextOutlineRect;
    FLastTextOutlineTeta = Teta;
    FLastTextOutlineCenter = FCenter;
    const TDRect &r = FTextOutlineRect;
    FTextRect = textBlockAt(*this, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// ---------------------------------------------------------------- editor panels

namespace {

// An editor panel of the object, open while it is being modified; then the window redrawn
// (for the text panel only when it changed something), the insertion tools released and the
// edit committed.
void showPanel(TBitMapObject &o, bool textPanel)
{
    IDrawingHost *owner = o.FOwner;
    if (o.BitMapObjectType == botGraphBackground || !owner)
        return;
    o.FPopupChanged = false;
    o.IsBeingModified = true;
    if (textPanel)
        owner->ShowShapeTextPopup(o);
    else
        owner->ShowShapePopup(o);
    o.IsBeingModified = false;
    if (!textPanel || o.FPopupChanged)
        owner->Redraw();
    o.FPopupChanged = false;
    owner->UnCheckTBToolBarInsererItems();
    o.ApplyRotation();
    o.StoreAsDefaultStyle(false);
    if (o.BitMapObjectType != botSelect)
        owner->SetModified();
}

} // namespace

// The panels open where the window's host puts them: the point is not used here.
void TBitMapObject::ShowPopup(int, int) { showPanel(*this, false); }
void TBitMapObject::ShowTextPopup(int, int) { showPanel(*this, true); }

} // namespace jorvane
