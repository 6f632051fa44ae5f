// The drawing of a shape or picture object on a picture: its pixel frame, whether anything of
// it shows, the transparent pass multiplied onto the graph, the main pass (fill and border),
// the handle positions, and the kind that follows the proportions (square, circle, ...).
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/fills/fillpictures.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapes.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

bool isPictureKind(TBitMapObjectType kind)
{
    return kind == botFromClipBoard || kind == botBitMap;
}

bool isArcKind(TBitMapObjectType kind)
{
    return kind == botArc || kind == botCamembert;
}

// A fill that could not get its working pictures: said on the window's own picture only,
// then everything is made to render afresh next time.
void fillFailed(TBitMapObject &o, const QImage *drawnOn)
{
    if (drawnOn && drawnOn == o.FGraphBitmap)
        ReportFillTooLarge(o.FOwner);
    o.SetFBkgHasChanged(true);
    o.FFillBitmap = QImage();
    o.FHasChanged = true;
    o.FRenderBitmap = QImage();
}

// The frame of the world rectangle and margins on the current pixel scale, unrounded.
TDRect realFrame(const TBitMapObject &o)
{
    return MakeDRect((o.FWorldRect.Left + o.FDXLeft - o.FXMin) * o.FPixPerUnitX,
                     (o.FYMax - (o.FWorldRect.Top + o.FDYTop)) * o.FPixPerUnitY,
                     (o.FWorldRect.Right + o.FDXRight - o.FXMin) * o.FPixPerUnitX,
                     (o.FYMax - (o.FWorldRect.Bottom + o.FDYBottom)) * o.FPixPerUnitY);
}

void updateScale(TBitMapObject &o, const QImage &bitmap)
{
    if (o.FLockScale)
        return;
    // An empty world window keeps the scale it had.
    if (o.FXMax != o.FXMin)
        o.FPixPerUnitX = (bitmap.width() - 1) / (o.FXMax - o.FXMin);
    if (o.FYMax != o.FYMin)
        o.FPixPerUnitY = (bitmap.height() - 1) / (o.FYMax - o.FYMin);
}

// What every call of the kind's routine takes: the frame, the turn and the parameters (the
// plate is asked for its wire outline, free shapes are finished unless being created).
TShapeRequest shapeRequest(const TBitMapObject &o, const TDRect &pixelRect, double teta,
                           TDPoint centre, double param, double paramSup,
                           const TDynArrayTDPoint &paramArray,
                           const TDynArrayTDPoint &paramSupArray)
{
    TShapeRequest rq;
    rq.Box = pixelRect;
    rq.Angle = teta;
    rq.Centre = centre;
    rq.Param = param;
    rq.ParamSup = paramSup;
    rq.ParamArray = paramArray;
    rq.ParamSupArray = paramSupArray;
    rq.Wireframe = true;
    rq.WithInnerLines = false;
    rq.Finished = !o.StartCreatingFreePolygon;
    return rq;
}

int32_t sizeOf(double a, double b)
{
    const double v = std::fabs(RoundHalfEven(b) - RoundHalfEven(a)) + 1;
    return v < 2147483647.0 ? int32_t(v) : 2147483647;
}

} // namespace

void TBitMapObject::Draw(double scale)
{
    DrawToBitmap(FGraphBitmap, scale);
}

void TBitMapObject::ComputePixelRect(const QImage *bitmap, TDRect &rect)
{
    if (bitmap)
        updateScale(*this, *bitmap);
    const TDRect r = realFrame(*this);
    Width = sizeOf(r.Left, r.Right);
    Height = sizeOf(r.Top, r.Bottom);
    rect = r;
    if (BitMapObjectType == botSelect || BitMapObjectType == botGroup ||
        BitMapObjectType == botGraphBackground)
        return;
    // The larger side of each axis one pixel out: the frame covers Width x Height pixels.
    if (RoundHalfEven(r.Right) >= RoundHalfEven(r.Left))
        rect.Right += 1;
    else
        rect.Left += 1;
    if (RoundHalfEven(r.Bottom) >= RoundHalfEven(r.Top))
        rect.Bottom += 1;
    else
        rect.Top += 1;
}

void TBitMapObject::RotatedFrameBounds(const TDRect &rect, TDPoint centre, TRect &bounds,
                                       double teta) const
{
    TDynArrayTDPoint pts;
    ShapeRectangle(nullptr, nullptr, rect, teta, pts, centre);
    bounds = PointsBoundsRect(DPointsToPoints(pts));
}

void TBitMapObject::BuildOutline(const TDRect &pixelRect, TDPoint centre, TDynArrayTDPoint &points,
                                 const TDynArrayTDPoint &paramSupArray,
                                 const TDynArrayTDPoint &paramArray, double paramSup, double param,
                                 double teta) const
{
    points.clear();
    TShapeRequest rq = shapeRequest(*this, pixelRect, teta, centre, param, paramSup, paramArray,
                                    paramSupArray);
    rq.FitToBox = true;
    rq.Smooth = (BitMapObjectType == botFreeSPolyLine || BitMapObjectType == botFreeSPolygon) &&
                paramArray.size() > 2;
    RunShapeRoutine(BitMapObjectType, rq);
    points = std::move(rq.Outline);
}

void TBitMapObject::DrawShape(QImage *bitmap, TImageCanvas *canvas, const TDRect &pixelRect,
                              double teta, TDPoint centre, double param, double paramSup,
                              const TDynArrayTDPoint &paramArray,
                              const TDynArrayTDPoint &paramSupArray, double scale, bool fillPass,
                              TColor backColor)
{
    if (canvas && canvas->Pen.Mode != pmNot && BkgStyle != bksClear &&
        (BBkgColor || BkgStyle == bksBitMapSource)) {
        try {
            RenderFill(bitmap, canvas, pixelRect, teta, centre, param, paramSup, paramArray,
                       paramSupArray, scale, fillPass, backColor);
        } catch (const TFillResourceError &) {
            fillFailed(*this, canvas->Image());
        } catch (const std::bad_alloc &) {
            fillFailed(*this, canvas->Image());
        }
        return;
    }
    TShapeRequest rq = shapeRequest(*this, pixelRect, teta, centre, param, paramSup, paramArray,
                                    paramSupArray);
    rq.Bitmap = bitmap;
    rq.Canvas = canvas;
    // While an angle handle moves, the ellipse keeps the fit it had at the drag start.
    rq.FitToBox = !(GetIsOneParamStartDragging() && !FFillRendering);
    rq.ArcCenter = FShapeCenter;
    rq.ArcRadii = FShapeRadii;
    rq.NoInnerLines = fillPass;
    rq.Smooth = GetBSpline();
    rq.ParamPoint = FParamHandle;
    rq.ParamSupPoint = FParamSupHandle;
    rq.FrontWidth = FShadeValueA;
    rq.DepthExtent = FShadeValueB;
    RunShapeRoutine(BitMapObjectType, rq);
    FParamHandle = rq.ParamPoint;
    FParamSupHandle = rq.ParamSupPoint;
    if (isArcKind(BitMapObjectType)) {
        FShapeCenter = rq.ArcCenter;
        FShapeRadii = rq.ArcRadii;
    }
    if (KindHasParamArray(BitMapObjectType)) {
        FParamArrayPixels = std::move(rq.ParamArrayPoints);
        FParamSupArrayPixels = std::move(rq.ParamSupArrayPoints);
    }
    if (BitMapObjectType == botParallelepipede || BitMapObjectType == botCube) {
        FShadeValueA = rq.FrontWidth;
        FShadeValueB = rq.DepthExtent;
    }
}

void TBitMapObject::DrawToBitmap(QImage *bitmap, double scale)
{
    if (!bitmap || bitmap->isNull())
        return;
    TImageCanvas canvas(bitmap);
    const bool antiAlias = options().AntiAliasingOn;
    // 1, 2. Smooth resampling follows the option unless the angle is a quarter turn; a change
    // of either rebuilds the fill.
    const double quarters = Teta * 0.6366197723675814;
    if (std::fabs(RoundHalfEven(quarters) - quarters) >= 1e-10)
        NiceImageRotation = antiAlias;
    if (antiAlias != FAntiAliasUsed || NiceImageRotation != FNiceRotationUsed) {
        SetFBkgHasChanged(true);
        FHasChanged = true;
    }
    FAntiAliasUsed = antiAlias;
    FNiceRotationUsed = NiceImageRotation;
    FTranslucide = GetTranslucide();
    // 3.
    const TColor backColor = FOwner ? FOwner->GraphBackColor() : clWhite;
    // 4 - 6. The pixel frame.
    updateScale(*this, *bitmap);
    FRealPixelRect = realFrame(*this);
    FPixelRect = DRectToRect(FRealPixelRect);
    Width = sizeOf(FRealPixelRect.Left, FRealPixelRect.Right);
    Height = sizeOf(FRealPixelRect.Top, FRealPixelRect.Bottom);
    // On another picture (printing, export) the centre is that picture's for this drawing;
    // the window's own centre comes back afterwards, for the next screen drawing and the
    // mouse.
    struct CentreKeeper {
        TDPoint &centre;
        TDPoint kept;
        bool restore;
        ~CentreKeeper()
        {
            if (restore)
                centre = kept;
        }
    } keeper{FCenter, FCenter, bitmap != FGraphBitmap};
    if (bitmap != FGraphBitmap)
        FCenter = {(FRealPixelRect.Left + FRealPixelRect.Right - 1) / 2,
                   (FRealPixelRect.Top + FRealPixelRect.Bottom - 1) / 2};
    // 7 - 9. Whether anything of it shows.
    const int K = BBorder ? penWidth(BorderWidth * scale) : 0;
    BDrawnSomething = true;
    TDRect D;
    ComputePixelRect(bitmap, D);
    FHandleRect = D;
    TRect bounds;
    RotatedFrameBounds(InflatedDRect(D, K / 2 + 1, K / 2 + 1), FCenter, bounds, Teta);
    if (!RectsOverlap(bounds, {0, 0, bitmap->width(), bitmap->height()}))
        BDrawnSomething = false;
    if (BitMapSource.isNull() && !BBorder && !BBkgColor)
        BDrawnSomething = false;
    if (!BDrawnSomething)
        return;
    // 10. The grey copy exists only while a grey mode is chosen.
    const bool grey = CopyMode >= cmmGrayScale;
    if (grey && !BitMapSource.isNull() && FGrayBitMapSource.isNull()) {
        FHasChanged = true;
        FGrayBitMapSource = BitMapSource.convertToFormat(QImage::Format_Grayscale8);
    } else if (!grey) {
        FGrayBitMapSource = QImage();
    }
    // 11.
    canvas.Brush.Style = bsClear;
    const bool smooth = antiAlias && NiceImageRotation;
    const bool transparent = GetTranslucide();
    const bool picture = isPictureKind(BitMapObjectType);
    const bool bodyShown = !(FSelfRepaint && options().DRAGGINGMODE == 1);
    // 12. A transparent object without smooth drawing: drawn on white apart, then multiplied
    // onto the picture, so that white lets the graph through and colours darken it.
    if (bodyShown && transparent && !smooth && (BBkgColor || picture)) {
        TDynArrayTDPoint outline;
        BuildOutline(D, FCenter, outline, ParamSupArray, ParamArray, ParamSup, Param, Teta);
        const TDRect V = ClipToTarget(DPointsBoundsRect(outline), bitmap->width(), bitmap->height());
        const TFillFrame frame(D);
        const TDRect E0 =
            RotatedFrameBox(MakeDRect(V.Left, V.Top, V.Right + 1, V.Bottom + 1), -Teta, FCenter);
        const TDRect E = MakeDRect(std::max(frame.minX, E0.Left), std::max(frame.minY, E0.Top),
                                   std::min(frame.maxX + 1, E0.Right),
                                   std::min(frame.maxY + 1, E0.Bottom));
        if (V.Right > V.Left && V.Bottom > V.Top && E.Right > E.Left && E.Bottom > E.Top) {
            const TRect X = DRectToRect(RotatedFrameBox(E, Teta, FCenter));
            try {
                QImage T = NewFillPicture(X.Right - X.Left, X.Bottom - X.Top);
                if (!T.isNull()) {
                    T.fill(0xFFFFFFFFu);
                    TImageCanvas tc(&T);
                    tc.Pen.Style = psClear;
                    const TBkgStyle kept = BkgStyle;
                    if (picture) {
                        FSavedBkgStyle = BkgStyle;
                        BkgStyle = bksBitMapSource;
                    }
                    // Moved by whole pixels, so that the pixels land where a direct drawing
                    // would put them.
                    const double dx = X.Left, dy = X.Top;
                    DrawShape(&T, &tc,
                              MakeDRect(D.Left - dx, D.Top - dy, D.Right - dx, D.Bottom - dy), Teta,
                              {FCenter.X - dx, FCenter.Y - dy}, Param, ParamSup, ParamArray,
                              ParamSupArray, scale, true, clWhite);
                    BkgStyle = kept;
                    AndPictureInto(*canvas.Image(), T, X.Left, X.Top);
                }
            } catch (const TFillResourceError &) {
                fillFailed(*this, bitmap);
            }
        }
    }
    // 13. The main pass: the fill (unless step 12 drew it) and the border.
    if (bodyShown &&
        (BBorder || CopyMode == cmmSrcCopy || smooth || (picture && !transparent))) {
        const TBkgStyle kept = BkgStyle;
        canvas.Pen.Mode = pmCopy;
        canvas.Pen.Color = BorderColor;
        canvas.Pen.Width = penWidth(BorderWidth * scale);
        canvas.Brush.Style = bsClear;
        canvas.Pen.Style = psClear;
        if (BBorder) {
            if (antiAlias) {
                SetGPDashStyle(BorderStyle);
                SetGPDashCap(BorderDashCap);
            }
            canvas.Pen.Style = psSolid;
        }
        if (CopyMode != cmmSrcCopy && !smooth) {
            BkgStyle = bksClear;
            canvas.Brush.Bitmap = QImage();
            canvas.Brush.Style = bsClear;
        }
        if (picture && (smooth || !transparent)) {
            FSavedBkgStyle = BkgStyle;
            BkgStyle = bksBitMapSource;
        }
        DrawShape(bitmap, &canvas, D, Teta, FCenter, Param, ParamSup, ParamArray, ParamSupArray,
                  scale, false, backColor);
        BkgStyle = kept;
    }
    // 14. The text inside the shape.
    if (GetBHasText())
        DrawShapeText(FRealPixelRect, bitmap, scale);
    // 15. The handles and the ellipse fit follow the drawn frame.
    FLastDrawRect = D;
    FHandleRect = D;
    {
        const TBkgStyle kept = BkgStyle;
        BkgStyle = bksClear;
        DrawShape(nullptr, nullptr, FHandleRect, Teta, FCenter, Param, ParamSup, ParamArray,
                  ParamSupArray, 1, true, clWhite);
        BkgStyle = kept;
    }
    // 16. The kind follows the proportions.
    const bool equalSides = Width == Height;
    switch (BitMapObjectType) {
    case botRectangle:
    case botSquare: BitMapObjectType = equalSides ? botSquare : botRectangle; break;
    case botEllipse:
    case botCircle: BitMapObjectType = equalSides ? botCircle : botEllipse; break;
    case botEllipso:
    case botSphere: BitMapObjectType = equalSides ? botSphere : botEllipso; break;
    case botParallelepipede:
    case botCube:
        BitMapObjectType = FShadeValueA == FShadeValueB ? botCube : botParallelepipede;
        break;
    case botEquiTriangle:
    case botIsoTriangle:
        BitMapObjectType = Height == RoundHalfEven(std::sqrt(3.0) * Width / 2) ? botEquiTriangle
                                                                              : botIsoTriangle;
        break;
    case botEquiTriangleH:
    case botIsoTriangleH:
        BitMapObjectType = Width == RoundHalfEven(std::sqrt(3.0) * Height / 2) ? botEquiTriangleH
                                                                              : botIsoTriangleH;
        break;
    case botCone:
    case botCylindre: BitMapObjectType = ParamSup == 1 ? botCylindre : botCone; break;
    default: break;
    }
    // 17.
    FLastPixPerUnitX = FPixPerUnitX;
    FLastPixPerUnitY = FPixPerUnitY;
}

} // namespace jorvane
