// A shape or picture object drawn alone on white, as the picture beside its clipboard block.
#include "drawing/bitmap/bitmapobject.h"

#include "drawing/shapes/shapeframe.h"

#include "common/canvas/imagecanvas.h"
#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "platform/systemhelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// Within 1e-13 of 0, pi/2, pi or 3pi/2: a turned border then needs no diagonal allowance.
bool quarterTurn(double teta)
{
    const double half = std::numbers::pi / 2;
    for (int k = 0; k < 4; ++k)
        if (std::fabs(teta - k * half) < 1e-13)
            return true;
    return false;
}

// The largest side of the picture made when there is no screen to measure.
constexpr int NoScreenSide = 2048;

} // namespace

void TBitMapObject::RenderToBitmap(QImage &bitmap)
{
    bitmap = QImage();
    FTranslucide = GetTranslucide();
    if (!BDrawnSomething)
        return;
    SetFBkgHasChanged(true);

    // Whatever happens below, the object goes back to its window, its frame and its handles.
    struct Keeper {
        TBitMapObject &o;
        double xMin, xMax, yMin, yMax;
        TPoint paramHandle, paramSupHandle;
        TDPoint shapeCenter, shapeRadii;
        TDynArrayTPoint arrayPixels, supArrayPixels;
        int32_t shadeA, shadeB;
        bool widened = false;
        ~Keeper()
        {
            o.SetFBkgHasChanged(true);
            if (widened)
                o.SetWorldWindow(xMin, xMax, yMin, yMax);
            o.updateScales();
            o.updatePixelFrame();
            o.updateCenter();
            o.UpdateWorldPixelRect();
            o.FParamHandle = paramHandle;
            o.FParamSupHandle = paramSupHandle;
            o.FShapeCenter = shapeCenter;
            o.FShapeRadii = shapeRadii;
            o.FParamArrayPixels = std::move(arrayPixels);
            o.FParamSupArrayPixels = std::move(supArrayPixels);
            o.FShadeValueA = shadeA;
            o.FShadeValueB = shadeB;
            // The text block centred on the frame again, at its measured size.
            if (o.GetBHasText())
                o.TextFrameRect(o.FTextRect);
        }
    } keeper{*this, FXMin, FXMax, FYMin, FYMax, FParamHandle, FParamSupHandle,
             FShapeCenter, FShapeRadii, FParamArrayPixels, FParamSupArrayPixels,
             FShadeValueA, FShadeValueB};

    // The outline's box on the graph.
    updateScales();
    updatePixelFrame();
    updateCenter();
    TDynArrayTDPoint outline;
    BuildOutline(FRealPixelRect, FCenter, outline, ParamSupArray, ParamArray, ParamSup, Param,
                 Teta);
    if (outline.empty())
        return;
    TRect box = PointsBoundsRect(DPointsToPoints(outline));
    // Larger than the screen: drawn smaller, on a world window that many times wider.
    const int screen = ScreenHeight();
    const int limit = screen > 0 ? screen : NoScreenSide;
    const double side = std::max<double>(double(box.Right) - box.Left,
                                         double(box.Bottom) - box.Top);
    if (side > limit && FXMax != FXMin && FYMax != FYMin) {
        const double f = side / limit;
        keeper.widened = true;
        SetWorldWindow(FXMin, FXMin + (FXMax - FXMin) * f, FYMin, FYMin + (FYMax - FYMin) * f);
    }
    // The frame one pixel wider on its right and bottom (left and top when mirrored).
    TDRect base;
    ComputePixelRect(FGraphBitmap, base);
    TDRect frame = base;
    updatePixelFrame();
    updateCenter();
    const TDPoint centre = FCenter;
    // Room for the border, and for its corners when it is turned.
    int margin = 0;
    if (BBorder) {
        const int b = RoundToInt32(BorderWidth);
        const int grow = b / 2 + 1;
        const int lessLeftTop = b % 2 == 0 ? 1 : 0;
        frame.Left -= grow - lessLeftTop;
        frame.Top -= grow - lessLeftTop;
        frame.Right += grow;
        frame.Bottom += grow;
        margin = quarterTurn(Teta) ? b : RoundToInt32(BorderWidth * std::numbers::sqrt2);
    }
    BuildOutline(frame, centre, outline, ParamSupArray, ParamArray, ParamSup, Param, Teta);
    if (outline.empty())
        return;
    box = PointsBoundsRect(DPointsToPoints(outline));
    const int half = std::max(0, margin / 2);
    qint64 left = qint64(box.Left) - half, top = qint64(box.Top) - half;
    qint64 right = qint64(box.Right) + half, bottom = qint64(box.Bottom) + half;
    // The text's turned block may reach beyond the frame: those sides follow it (never
    // cutting the border's margin).
    const bool hasText = GetBHasText();
    TDRect textRect{};
    if (hasText) {
        TextFrameRect(textRect);
        TDynArrayTDPoint turned;
        // The text turns about the frame's middle, which is its own.
        const TDPoint middle{(textRect.Left + textRect.Right) / 2, (textRect.Top + textRect.Bottom) / 2};
        ShapeRectangle(nullptr, nullptr, textRect, Teta, turned, middle);
        if (!turned.empty()) {
            const TRect t = PointsBoundsRect(DPointsToPoints(turned));
            left = std::min<qint64>(left, t.Left);
            top = std::min<qint64>(top, t.Top);
            right = std::max<qint64>(right, t.Right);
            bottom = std::max<qint64>(bottom, t.Bottom);
        }
    }
    const qint64 w = right - left;
    const qint64 h = bottom - top;
    // A frame still out of all proportion (no window to shrink it by) gives no picture.
    if (w <= 0 || h <= 0 || w > 4 * qint64(limit) || h > 4 * qint64(limit))
        return;
    bitmap = QImage(int(w), int(h), QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    bitmap.fill(0xFFFFFFFFu);
    const double dx = double(left), dy = double(top);
    // The shape itself is drawn on its own frame, the border growth only made room.
    const TDRect drawn =
        MakeDRect(base.Left - dx, base.Top - dy, base.Right - dx, base.Bottom - dy);
    const TDPoint drawnCentre{centre.X - dx, centre.Y - dy};

    if (StartDragging && GetFUseFocus() && !FSelfRepaint)
        return;
    if (CopyMode > cmmSrcPaint && !BitMapSource.isNull() && FGrayBitMapSource.isNull())
        FGrayBitMapSource = BitMapSource.convertToFormat(QImage::Format_Grayscale8);
    TImageCanvas canvas(&bitmap);
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Color = BorderColor;
    canvas.Pen.Width = std::max(0, RoundToInt32(BorderWidth));
    canvas.Pen.Style = BBorder ? psSolid : psClear;
    canvas.Brush.Style = bsClear;
    if (BBorder && options().AntiAliasingOn) {
        SetGPDashStyle(BorderStyle);
        SetGPDashCap(BorderDashCap);
    }
    const TBkgStyle kept = BkgStyle;
    if (BitMapObjectType == botFromClipBoard || BitMapObjectType == botBitMap)
        BkgStyle = bksBitMapSource;
    struct StyleBack {
        TBkgStyle &style;
        TBkgStyle kept;
        ~StyleBack() { style = kept; }
    } styleBack{BkgStyle, kept};
    const bool filled = BBkgColor && BkgStyle != bksClear;
    if (BBorder || filled || BkgStyle == bksBitMapSource)
        DrawShape(&bitmap, &canvas, drawn, Teta, drawnCentre, Param, ParamSup, ParamArray,
                  ParamSupArray, 1, false, clWhite);
    if (hasText)
        DrawShapeText(drawn, &bitmap, 1);
}

} // namespace jorvane
