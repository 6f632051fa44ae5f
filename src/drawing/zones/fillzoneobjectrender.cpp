// The brushes of a fill zone's gradient, picture and texture fills: the gradient bands or the
// stretched picture painted over the region's box (only what the target shows of it) and
// poured by the flood fill from the box's corner; the rendering at scale 1 is kept until the
// region or the style changes.
#include "drawing/zones/fillzoneobject.h"

#include "drawing/fills/fillgeometry.h"
#include "drawing/fills/fillpictures.h"
#include "drawing/fills/gradientfill.h"

#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace jorvane {

namespace {

TGradientFill zoneGradient(const TFillZoneObject &o, double scale) { return ObjectGradient(o, scale); }

// The zone's box at scale, as doubles (Left, Top, Right, Bottom); false before any region.
bool scaledZoneBox(const TFillZoneObject &o, double scale, TDRect &box)
{
    const TRect &z = o.FZoneBox;
    if (z.Left > z.Right || z.Top > z.Bottom || !(scale > 0) || !std::isfinite(scale))
        return false;
    box = MakeDRect(RoundHalfEven(z.Left * scale), RoundHalfEven(z.Top * scale),
                    RoundHalfEven(z.Right * scale), RoundHalfEven(z.Bottom * scale));
    return true;
}

TDPoint centreOf(const TDRect &b) { return {(b.Left + b.Right - 1) / 2, (b.Top + b.Bottom - 1) / 2}; }

// The picture's frame: the box, or for a locked picture the box widened to the picture's
// proportions from its top-left corner (Left, Top, width, height).
TDRect pictureFrame(const TFillZoneObject &o, const TDRect &box)
{
    double wb = std::fabs(box.Right - box.Left) + 1, hb = std::fabs(box.Bottom - box.Top) + 1;
    if (!o.BBkgBrushBitMapLocked)
        return MakeDRect(box.Left, box.Top, box.Left + wb, box.Top + hb);
    const double ratio = double(o.BkgBrushBitMap.width()) / o.BkgBrushBitMap.height();
    if (wb / hb > ratio)
        hb = wb / ratio;
    else if (wb / hb < ratio)
        wb = hb * ratio;
    return MakeDRect(box.Left, box.Top, box.Left + RoundHalfEven(wb), box.Top + RoundHalfEven(hb));
}

// The part of a frame that a target of width x height shows (integers; empty when none).
TRect visiblePart(const TDRect &f, int width, int height)
{
    const double l = std::max(f.Left, 0.0), t = std::max(f.Top, 0.0);
    const double r = std::min(f.Right, double(width)), b = std::min(f.Bottom, double(height));
    if (!(r > l && b > t))
        return {0, 0, 0, 0};
    return {int(l), int(t), int(r), int(b)};
}

TPoint originOf(TPoint corner, const QImage &fill)
{
    if (fill.isNull())
        return corner;
    // The remainder takes the sign of the dividend: every such origin tiles the same.
    return {corner.X % fill.width(), corner.Y % fill.height()};
}

} // namespace

TRect TFillZoneObject::RenderBox(double scale) const
{
    TDRect box;
    if (!scaledZoneBox(*this, scale, box) || !FTargetBitmap)
        return {0, 0, 0, 0};
    const int W = FTargetBitmap->width(), H = FTargetBitmap->height();
    if (BkgStyle == bksGradient) {
        const TFillFrame frame(box);
        const TFillBox b = GradientFillBox(zoneGradient(*this, scale), frame, 0, centreOf(box), W, H,
                                           nullptr);
        if (b.Empty())
            return {0, 0, 0, 0};
        return {b.Origin.X, b.Origin.Y, b.Origin.X + b.Width, b.Origin.Y + b.Height};
    }
    if (BkgStyle == bksBitMap && !BkgBrushBitMap.isNull())
        return visiblePart(pictureFrame(*this, box), W, H);
    return {0, 0, 0, 0};
}

QImage TFillZoneObject::RenderFill(TPoint &origin, double scale)
{
    SetGPDashStyle(gpsClear);
    const TRect frameBox = RenderBox(scale);
    const TPoint corner{frameBox.Left, frameBox.Top};
    // The cached rendering, made for a picture of this size.
    const QSize targetSize = FTargetBitmap ? FTargetBitmap->size() : QSize();
    if (scale == 1 && targetSize != FRenderTargetSize)
        FRenderDirty = true;
    if (!FRenderDirty && scale == 1) {
        if (!FRenderCache.isNull())
            origin = originOf(corner, FRenderCache);
        return FRenderCache;
    }
    if (scale == 1)
        FRenderCache = QImage();
    const TBkgStyle saved = BkgStyle;
    QImage fill;
    try {
        TDRect box;
        const bool hasBox = scaledZoneBox(*this, scale, box) && FTargetBitmap &&
                            frameBox.Right > frameBox.Left && frameBox.Bottom > frameBox.Top;
        if (hasBox && saved == bksGradient && BkgGradStyle < GradientStyleCount) {
            const TGradientFill g = zoneGradient(*this, scale);
            const TFillFrame frame(box);
            const TFillBox b = GradientFillBox(g, frame, 0, centreOf(box), FTargetBitmap->width(),
                                               FTargetBitmap->height(), nullptr);
            BkgStyle = bksClear;
            fill = NewFillPicture(b.Width, b.Height);
            if (!fill.isNull()) {
                fill.fill(0xFFFFFFFFu);
                FLastGradientSteps = PaintGradientBands(fill, g, frame, 0, centreOf(box), b, {});
            }
        } else if (hasBox && saved == bksBitMap && !BkgBrushBitMap.isNull()) {
            // The picture stretched over its frame; only the part on the target is painted.
            const TDRect f = pictureFrame(*this, box);
            BkgStyle = bksClear;
            fill = NewFillPicture(frameBox.Right - frameBox.Left, frameBox.Bottom - frameBox.Top);
            if (!fill.isNull()) {
                fill.fill(0xFFFFFFFFu);
                QPainter p(&fill);
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(QRectF(f.Left - frameBox.Left, f.Top - frameBox.Top,
                                   f.Right - f.Left, f.Bottom - f.Top),
                            BkgBrushBitMap);
            }
        }
        if (!fill.isNull())
            origin = originOf(corner, fill);
        if (scale == 1) {
            FRenderCache = fill;
            FRenderTargetSize = targetSize;
            FRenderDirty = false;
        }
    } catch (const TFillResourceError &) {
        fill = QImage();
        renderFailed();
    } catch (const std::bad_alloc &) {
        fill = QImage();
        renderFailed();
    }
    BkgStyle = saved;
    return fill;
}

void TFillZoneObject::renderFailed()
{
    // The fill is dropped for this drawing only: the style stays, and the next drawing tries
    // afresh (said on the window's own picture; printing and export stay silent).
    FRenderDirty = true;
    FRenderCache = QImage();
    if (FTargetBitmap && FTargetBitmap == FOwnerBitmap)
        ReportFillTooLarge(FOwner);
}

QImage TFillZoneObject::TextureAtScale(double scale) const
{
    if (BkgStyle != bksTexture || TextureBitMap.isNull() || TextureIndice < 0)
        return QImage();
    if (scale == 1)
        return TextureBitMap.copy();
    const int w = RoundedFillSide(TextureBitMap.width() * scale);
    const int h = RoundedFillSide(TextureBitMap.height() * scale);
    if (w <= 0 || h <= 0)
        return QImage();
    return TextureBitMap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace jorvane
