/*
 * Works out where a fill lands and how large its bitmap must be. A TFillFrame goes to FrameFillBox
 * or DiagonalGradientBox, which turns it onto the target, cuts it to the visible part, turns that
 * back to find what is needed of the frame, and leaves size, Shift and Origin to finishBox.
 * NewFillPicture makes the bitmaps under the one limit shared through fillResources(), and
 * AndPictureInto lays a finished picture down.
 */
#include "drawing/fills/fillgeometry.h"

#include "drawing/shapes/shapeframe.h"

#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

// A working picture side no target can need: the boxes are held within the turned target.
constexpr double MaxFillSide = 1 << 16;

// A side of 65536 or more becomes 0 instead of being cut to the limit: the box is then Empty and
// NewFillPicture gives a null picture for it.
int fillSide(double extent)
{
    const double r = RoundHalfEven(extent);
    return (r > 0 && r < MaxFillSide) ? int(r) : 0;
}

// round(extent) + 1, held within the working sizes (a frame that is not finite gives 1).
int frameSide(double extent)
{
    const double r = RoundHalfEven(extent);
    if (r >= MaxFillSide)
        return int(MaxFillSide) + 1;
    return r >= 0 ? int(r) + 1 : 1;
}

// Strict on both axes: a box turned inside out by clipping counts as having no area.
bool hasArea(const TDRect &r)
{
    return r.Right > r.Left && r.Bottom > r.Top;
}

void finishBox(TFillBox &box, bool rounded)
{
    if (!hasArea(box.E)) {
        box.Width = box.Height = 0;
        return;
    }
    // In either branch Shift takes X's top-left corner to the bitmap's origin; rounded decides
    // whether it moves by whole pixels or keeps the fraction.
    const TDRect &X = box.X;
    if (rounded) {
        const TRect xr = DRectToRect(X);
        // The last pixel counts too: X from 10 to 19 gives a width of 10 and a shift of -10.
        box.Width = fillSide(double(xr.Right) - xr.Left + 1);
        box.Height = fillSide(double(xr.Bottom) - xr.Top + 1);
        box.Shift = {-double(xr.Left), -double(xr.Top)};
    } else {
        // X from 10.4 to 20.4 gives a width of 10 and a shift of -10.4, so the fill keeps its
        // place within the pixel.
        box.Width = fillSide(X.Right - X.Left);
        box.Height = fillSide(X.Bottom - X.Top);
        box.Shift = {-X.Left, -X.Top};
    }
    box.Origin = {int(std::min(RoundHalfEven(X.Left), RoundHalfEven(X.Right))),
                  int(std::min(RoundHalfEven(X.Top), RoundHalfEven(X.Bottom)))};
}

} // namespace

TFillResources &fillResources()
{
    static TFillResources state;
    return state;
}

QImage NewFillPicture(int width, int height)
{
    // Read at each call, so a changed limit holds from the next picture on.
    const int64_t limit = fillResources().MaxPixels;
    if (width <= 0 || height <= 0)
        return QImage(); // nothing to cover
    // Widened before the product: 65536 x 65536 does not fit in 32 bits.
    if (limit > 0 && int64_t(width) * height > limit)
        throw TFillResourceError();
    // The pixels are not initialised here; the caller has to fill the picture before painting on
    // part of it.
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        throw TFillResourceError();
    return picture;
}

void AndPictureInto(QImage &dest, const QImage &source, int x, int y)
{
    // Converted so that its rows can be read as QRgb. dest is not converted and must already have
    // 32-bit pixels.
    const QImage s = source.convertToFormat(QImage::Format_RGB32);
    // The overlap of both pictures; when there is none the loops do not run. With x = -5, column 0
    // of dest takes column 5 of source.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dest.width(), x + s.width());
    const int y1 = std::min(dest.height(), y + s.height());
    for (int j = y0; j < y1; ++j) {
        const QRgb *src = reinterpret_cast<const QRgb *>(s.constScanLine(j - y));
        QRgb *row = reinterpret_cast<QRgb *>(dest.scanLine(j));
        for (int i = x0; i < x1; ++i)
            row[i] = 0xFF000000u | (row[i] & src[i - x]);
    }
}

TFillFrame::TFillFrame(const TDRect &rect) : Rect(rect)
{
    sx = rect.Left > rect.Right ? -1 : 1;
    sy = rect.Top > rect.Bottom ? -1 : 1;
    minX = std::min(rect.Left, rect.Right);
    maxX = std::max(rect.Left, rect.Right);
    minY = std::min(rect.Top, rect.Bottom);
    maxY = std::max(rect.Top, rect.Bottom);
    // A mirrored frame from 30 to 10 has minX 10, maxX 30, and Wr and Wpx both 21. A frame of no
    // width still gets 1, which keeps the divisions by these sizes defined.
    Wr = std::fabs(rect.Right - rect.Left) + 1;
    Hr = std::fabs(rect.Bottom - rect.Top) + 1;
    Wpx = frameSide(Wr - 1);
    Hpx = frameSide(Hr - 1);
}

TDRect OrientDRect(TDRect r, bool flipX, bool flipY)
{
    if (flipX)
        std::swap(r.Left, r.Right);
    if (flipY)
        std::swap(r.Top, r.Bottom);
    return r;
}

TDRect RotatedFrameBox(const TDRect &r, double angle, TDPoint centre)
{
    TDynArrayTDPoint pts;
    ShapeRectangle(nullptr, nullptr, r, angle, pts, centre);
    return DPointsBoundsRect(pts);
}

TDRect ClipToTarget(const TDRect &r, int width, int height)
{
    // A box off the target comes out reversed: 120 to 150 on a width of 100 becomes 120 to 100.
    // Test it with hasArea before use.
    TDRect v = r;
    v.Left = std::max(v.Left, 0.0);
    v.Top = std::max(v.Top, 0.0);
    v.Right = std::min(v.Right, double(width));
    v.Bottom = std::min(v.Bottom, double(height));
    return v;
}

TFillBox FrameFillBox(const TFillFrame &frame, double angle, TDPoint centre, int width, int height,
                      double d, const TDRect *bounds)
{
    TFillBox box;
    box.B = bounds ? *bounds : RotatedFrameBox(frame.Rect, angle, centre);
    box.V = ClipToTarget(box.B, width, height);
    if (!hasArea(box.V)) // nothing of it on the target
        return box;
    const TDRect &V = box.V;
    // V turned back is again boxed upright, so E0 can reach past the frame; E below holds it
    // within the frame.
    box.E0 = RotatedFrameBox(MakeDRect(V.Left, V.Top, V.Right + d, V.Bottom + d), -angle, centre);
    box.E = MakeDRect(std::max(frame.minX, box.E0.Left), std::max(frame.minY, box.E0.Top),
                      std::min(frame.maxX + 1, box.E0.Right),
                      std::min(frame.maxY + 1, box.E0.Bottom));
    if (hasArea(box.E))
        box.X = RotatedFrameBox(box.E, angle, centre);
    finishBox(box, false);
    return box;
}

TFillBox DiagonalGradientBox(const TFillFrame &frame, double angle, double a, TDPoint centre,
                             int width, int height, TDRect &F)
{
    TFillBox box;
    box.B = RotatedFrameBox(frame.Rect, angle, centre);
    box.V = ClipToTarget(box.B, width, height);
    // Taken from the whole of B, not from V, so the bands stay put when the target cuts the fill.
    // PaintGradientBands derives the same F from box.B, and the two must agree.
    F = RotatedFrameBox(box.B, -(angle + a), centre);
    if (!hasArea(box.V))
        return box;
    const TDRect &V = box.V;
    // E lies in the bands' own frame here, turned by angle + a, and is not held within the
    // object's frame.
    box.E = RotatedFrameBox(MakeDRect(V.Left, V.Top, V.Right + 1, V.Bottom + 1), -(angle + a),
                            centre);
    box.E0 = box.E;
    box.X = RotatedFrameBox(box.E, angle + a, centre);
    finishBox(box, true);
    return box;
}

} // namespace jorvane
