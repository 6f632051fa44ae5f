// The label's background: a work picture covering only the visible part of the turned box,
// painted already turned (colour or hatch, gradient bands, stretched picture, tiled texture),
// laid on the target as the brush of the turned box, and kept at scale 1 so that a label that
// only moves repaints nothing.
#include "drawing/text/textobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/fills/fillgeometry.h"
#include "drawing/fills/fillpictures.h"
#include "drawing/fills/gradientfill.h"
#include "drawing/fills/gradientramp.h"
#include "drawing/shapes/shapeframe.h"

#include "common/canvas/gpdrawing.h"
#include "common/program/options.h"
#include "common/canvas/patternbitmaps.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace jorvane {

namespace {

TGradientFill textGradient(const TTextObject &o, double scale) { return ObjectGradient(o, scale); }

// The box of the work picture of a fill kind, the same for a fresh pass and a cached redraw.
TFillBox fillBoxOf(const TTextObject &o, TBkgStyle style, const TFillFrame &frame, double angle,
                   TDPoint centre, int width, int height)
{
    if (style == bksGradient)
        return GradientFillBox(textGradient(o, 1), frame, angle, centre, width, height, nullptr);
    if (style == bksBitMap && o.BBkgBrushBitMapLocked && !o.BkgBrushBitMap.isNull()) {
        const TDRect B = RotatedFrameBox(LockedFillFrame(frame, o.BkgBrushBitMap).Rect, angle, centre);
        return FrameFillBox(frame, angle, centre, width, height, 0, &B);
    }
    return FrameFillBox(frame, angle, centre, width, height, 0);
}

// BkgStyle and the canvas pen and brush put back on every way out of a fill.
class LabelFillRun {
public:
    LabelFillRun(TTextObject &o, TImageCanvas &canvas)
        : m_o(o), m_canvas(canvas), m_style(o.BkgStyle), m_brush(canvas.Brush)
    {
    }
    ~LabelFillRun()
    {
        m_o.BkgStyle = m_style;
        m_canvas.Brush.Bitmap = QImage();
    }
    TBkgStyle style() const { return m_style; }
    void restoreBrush() { m_canvas.Brush = m_brush; }

private:
    TTextObject &m_o;
    TImageCanvas &m_canvas;
    TBkgStyle m_style;
    TCanvasBrush m_brush;
};

QImage scaledPicture(const QImage &picture, double scale)
{
    if (scale == 1)
        return picture;
    return picture.scaled(std::max(1, RoundedFillSide(picture.width() * scale)),
                          std::max(1, RoundedFillSide(picture.height() * scale)),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void TTextObject::PrepareGradientSteps(int n)
{
    FGradientColors = GradientStepColors(n, BkgGradColorType, BkgGradStartColor, BkgGradSup1Color,
                                         BkgGradSup2Color, BkgGradEndColor);
}

TColor TTextObject::GradientColorAt(int i) const
{
    return GradientStepColorAt(FGradientColors, i, BkgGradStartColor);
}

void TTextObject::RenderFill(QImage *bitmap, TImageCanvas *canvas, const TDRect &rect,
                             double angle, double scale, const TDPoint &centre, TColor backColor)
{
    if (!canvas || !canvas->Image())
        return;
    QImage *target = bitmap ? bitmap : canvas->Image();
    const bool onGraph = canvas->Image() == FBitmap;
    LabelFillRun run(*this, *canvas);
    try {
        // 1. Set-up.
        SetGPDashStyle(gpsClear);
        if (FOwner && !FOwner->Is3D() && FOwner->BitMapObjectGraphBackGround())
            backColor = clWhite;
        const TBkgStyle style = run.style();
        const int W = target->width(), H = target->height();
        const TFillFrame frame(rect);
        const bool smooth = FNiceImageRotation && options().AntiAliasingOn;

        // 2. A box reaching beyond the target is painted afresh, and once more back inside.
        const bool paintable = (style == bksBitMap && !BkgBrushBitMap.isNull()) ||
                               (style == bksTexture && !TextureBitMap.isNull() && TextureIndice >= 0) ||
                               style == bksColor || style == bksGradient;
        if (paintable) {
            const TDRect B = RotatedFrameBox(rect, angle, centre);
            const TDRect C = ClipToTarget(B, W, H);
            if (C.Left != B.Left || C.Top != B.Top || C.Right != B.Right || C.Bottom != B.Bottom) {
                FBkgHasChanged = true;
                FBkgClipped = true;
            } else if (FBkgClipped) {
                FBkgHasChanged = true;
                FBkgClipped = false;
            }
        }
        // 3.
        canvas->Pen.Style = psClear;

        // 10. The work picture laid on the target as the brush of the turned box.
        auto layOn = [&](const QImage &T, const TFillBox &box) {
            if (T.isNull() || box.Empty())
                return; // nothing to repeat: an empty work picture paints nothing
            canvas->Brush.Style = bsSolid;
            canvas->Brush.Bitmap = T;
            canvas->Brush.Origin = {box.Origin.X % T.width(), box.Origin.Y % T.height()};
            SetGPTextureOrigin(-box.Shift.X, -box.Shift.Y);
            if (FExporting) {
                SetGPTextureUseOpacity(GetTranslucide());
                SetGPTextureTransparency(TranslucideStrength);
            } else {
                SetGPTextureUseOpacity(false);
            }
            BkgStyle = bksClear;
            TDynArrayTDPoint outline;
            ShapeRectangle(target, canvas, rect, angle, outline, centre);
        };

        // 4, 11. The cached redraw.
        if (!FBkgHasChanged && scale == 1) {
            if (!FBkgCache.isNull())
                layOn(FBkgCache, fillBoxOf(*this, style, frame, angle, centre, W, H));
            return;
        }
        if (scale == 1)
            FBkgCache = QImage();
        const TFillBox box = fillBoxOf(*this, style, frame, angle, centre, W, H);
        QImage T;
        if (!box.Empty()) {
            switch (style) {
            case bksGradient: {
                // 11.208: the bands of the ramp, each a box turned with the label.
                const TGradientFill g = textGradient(*this, scale);
                BkgStyle = bksClear;
                T = NewFillPicture(box.Width, box.Height);
                if (T.isNull())
                    break;
                T.fill(ColorToPixel(backColor));
                const int n = PaintGradientBands(
                    T, g, frame, angle, centre, box,
                    // Centre and corner bands that follow the form are not cut to the visible part.
                    [angle](TImageCanvas &c, const TDRect &band, TDPoint bandCentre) {
                        TDynArrayTDPoint unused;
                        RotatedRectOutline(nullptr, &c, band, angle, unused, bandCentre);
                    });
                PrepareGradientSteps(n);
                break;
            }
            case bksBitMap: {
                if (BkgBrushBitMap.isNull())
                    break;
                const QImage P = scaledPicture(BkgBrushBitMap, scale);
                BkgStyle = bksClear;
                const TFillFrame sized = BBkgBrushBitMapLocked ? LockedFillFrame(frame, P) : frame;
                const QImage S =
                    VisibleFillPart(P, box, frame, P.width() / sized.Wr, P.height() / sized.Hr);
                T = TurnedFill(S, box, angle, backColor, smooth);
                break;
            }
            case bksTexture:
            case bksColor: {
                QImage P;
                if (style == bksTexture) {
                    if (TextureBitMap.isNull() || TextureIndice < 0)
                        break;
                    P = scaledPicture(TextureBitMap, scale);
                } else {
                    P = MakePatternBitmap(BrushStyleToIndex(MBkgStyle), BkgStyleColor, BkgColor,
                                          scale, BkgStyleWidth);
                }
                BkgStyle = bksClear;
                if (P.isNull())
                    break;
                QImage S = NewFillPicture(RoundedFillSide(box.E.Right - box.E.Left),
                                          RoundedFillSide(box.E.Bottom - box.E.Top));
                if (S.isNull())
                    break;
                // The tiles start at the box's own corner and turn with the label.
                const TRect src = FillSourceRect(box, frame, 1, 1);
                TileInto(S, P, {-src.Left, -src.Top});
                T = TurnedFill(S, box, angle, backColor, smooth);
                break;
            }
            default:
                break;
            }
        }
        layOn(T, box);
        if (scale == 1) {
            FBkgCache = T;
            FBkgHasChanged = false;
        }
    } catch (const TFillResourceError &) {
        fillFailed(onGraph);
    } catch (const std::bad_alloc &) {
        fillFailed(onGraph);
    }
    run.restoreBrush();
    canvas->Pen.Style = psClear;
}

void TTextObject::fillFailed(bool onGraph)
{
    // The fill is dropped for this drawing only: the style stays, and the next drawing tries
    // afresh (said on the window's own picture; printing and export stay silent).
    FBkgHasChanged = true;
    FBkgCache = QImage();
    if (onGraph)
        ReportFillTooLarge(FOwner);
}

} // namespace jorvane
