/*
 * Builds the pictures that go into a fill. VisibleFillPart cuts and stretches the piece of a
 * source picture that box.E needs, and TurnedFill turns that piece into a bitmap of the box's
 * size; TileInto repeats a tile instead, and LockedFillFrame adapts the frame beforehand. A
 * TFillResourceError from NewFillPicture is not caught here, so callers must handle it, and
 * ReportFillTooLarge has the message for the user.
 */
#include "drawing/fills/fillpictures.h"
#include "drawing/objects/drawinghost.h"

#include "common/canvas/gpdrawing.h"
#include "common/files/pictures.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <cmath>

namespace jorvane {

namespace {

// Has to be held as UTF-8, because ReportFillTooLarge decodes it with fromUtf8.
const char *const FillTooLargeText =
    "Le remplissage de l'objet nécessite probablement trop de ressources.\rEssayez de réduire "
    "la taille de l'objet par rapport à celle du graphique ou de diminuer le zoom du graphique "
    "ou d'annuler le remplissage.";

} // namespace

int RoundedFillSide(double v)
{
    const double r = RoundHalfEven(std::fabs(v));
    return r < (1 << 16) ? int(r) : 0;
}

TRect FillSourceRect(const TFillBox &box, const TFillFrame &frame, double fx, double fy)
{
    // Measured from minX and minY, so mirroring plays no part yet; the copy applies it. With minX
    // 100, E from 150 to 200 and fx 2, the source runs from 100 to 200.
    const TDRect &E = box.E;
    return DRectToRect(MakeDRect((E.Left - frame.minX) * fx, (E.Top - frame.minY) * fy,
                                 (E.Right - frame.minX) * fx, (E.Bottom - frame.minY) * fy));
}

QImage VisibleFillPart(const QImage &picture, const TFillBox &box, const TFillFrame &frame,
                       double fx, double fy)
{
    QImage part = NewFillPicture(RoundedFillSide(box.E.Right - box.E.Left),
                                 RoundedFillSide(box.E.Bottom - box.E.Top));
    if (part.isNull())
        return part;
    // A new picture holds undefined pixels; whatever the copy leaves uncovered stays white.
    part.fill(0xFFFFFFFFu);
    CopyBitmapRectFlipped(part, picture, {0, 0, part.width(), part.height()},
                          FillSourceRect(box, frame, fx, fy), frame.IsMirroredX(),
                          frame.IsMirroredY(), true);
    return part;
}

QImage TurnedFill(const QImage &part, const TFillBox &box, double teta, TColor back, bool smooth)
{
    QImage fill = NewFillPicture(box.Width, box.Height);
    if (fill.isNull() || part.isNull())
        return QImage();
    // The turned part need not reach the corners of the bitmap, where back remains visible.
    fill.fill(ColorToPixel(back));
    // The two routines take the centre differently: for a side of 100 the smooth one gets 50, the
    // middle between the edges, the other 49.5, the middle between the first and last pixel.
    const double fw = fill.width(), fh = fill.height(), pw = part.width(), ph = part.height();
    if (smooth) {
        SetGPTextureUseOpacity(false);
        GPDrawRotatedBitmap(fill, part, {fw / 2, fh / 2}, {pw / 2, ph / 2}, teta);
    } else {
        PlgDrawRotatedBitmap(fill, part, {(fw - 1) / 2, (fh - 1) / 2}, float(teta),
                             {(pw - 1) / 2, (ph - 1) / 2});
    }
    return fill;
}

void TileInto(QImage &picture, const QImage &tile, TPoint origin)
{
    const QImage t = tile.convertToFormat(QImage::Format_RGB32);
    const int tw = t.width(), th = t.height();
    if (tw <= 0 || th <= 0)
        return;
    for (int y = 0; y < picture.height(); ++y) {
        // The remainder takes the sign of the dividend in C++: row 0 with origin 3 and a tile of
        // 10 gives -3, raised to 7, so that row 3 gets the tile's row 0.
        int ty = (y - origin.Y) % th;
        if (ty < 0)
            ty += th;
        const QRgb *src = reinterpret_cast<const QRgb *>(t.constScanLine(ty));
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        int tx = (0 - origin.X) % tw;
        if (tx < 0)
            tx += tw;
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = src[tx];
            if (++tx == tw)
                tx = 0;
        }
    }
}

TFillFrame LockedFillFrame(const TFillFrame &frame, const QImage &picture)
{
    // One side grows and neither shrinks: a 200 x 100 frame with a square picture becomes 200 x
    // 200. The picture must not be null, as its sides are divided.
    double wr = frame.Wr, hr = frame.Hr;
    const double r = wr / hr, p = double(picture.width()) / picture.height();
    if (r > p)
        hr = wr / p;
    else if (r < p)
        wr = p * hr;
    const TDRect &R = frame.Rect;
    // Only Rect, Wr and Hr change. minX to maxY, Wpx and Hpx stay those of the original frame, so
    // FrameFillBox still holds E within the original extent.
    TFillFrame widened = frame;
    widened.Rect = MakeDRect(R.Left, R.Top, R.Left + frame.sx * wr, R.Top + frame.sy * hr);
    widened.Wr = wr;
    widened.Hr = hr;
    return widened;
}

void ReportFillTooLarge(IDrawingHost *owner)
{
    if (!owner)
        return;
    owner->SetBusyCursor(false);
    owner->ShowCheckedMessage(11, QString::fromUtf8(FillTooLargeText));
}

} // namespace jorvane
