#pragma once
// Where a fill lands: the object's frame in target pixels (possibly mirrored), the box of the
// frame turned by the object's angle, the part of it that the target shows, and the box of
// the fill bitmap that covers that part, already turned. The fill bitmaps of every style are
// built over these boxes and laid on the target as the brush of the shape's outline.
#include "common/maths/planetypes.h"

#include <QImage>

#include <cstdint>

namespace jorvane {

// A working picture of a fill could not be made: too large for the memory.
struct TFillResourceError {};

// Each pixel of dest and-ed with the pixel of source over it, source's first pixel at (x, y):
// white lets dest through, colours darken it (the copy mode SRCAND).
void AndPictureInto(QImage &dest, const QImage &source, int x, int y);

// Limits of the working pictures of the fills; tests lower them to force the failure.
struct TFillResources {
    int64_t MaxPixels = 0; // 0: only the memory limits them
    void reset() { *this = TFillResources(); }
};
TFillResources &fillResources();

// A new RGB32 working picture (null for a size that covers nothing); throws
// TFillResourceError when it cannot be made.
QImage NewFillPicture(int width, int height);

// The frame of a fill as the drawing gives it (Left > Right: mirrored left-right; Top >
// Bottom: mirrored top-bottom) and the sizes the styles use.
struct TFillFrame {
    TDRect Rect;
    double sx = 1, sy = 1; // -1 when mirrored on that axis
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    int Wpx = 1, Hpx = 1;  // round(|Right - Left|) + 1, round(|Bottom - Top|) + 1
    double Wr = 1, Hr = 1; // |Right - Left| + 1, |Bottom - Top| + 1
    TFillFrame() = default;
    explicit TFillFrame(const TDRect &rect);
    bool IsMirroredX() const { return Rect.Right < Rect.Left; }
    bool IsMirroredY() const { return Rect.Bottom < Rect.Top; }
};

// Left swapped with Right when flipX, Top with Bottom when flipY.
TDRect OrientDRect(TDRect r, bool flipX, bool flipY);
// The bounds (right and bottom one further) of the rectangle's outline turned by angle about
// centre, as the rectangle shape draws it.
TDRect RotatedFrameBox(const TDRect &r, double angle, TDPoint centre);
// The box held within (0, 0, width, height).
TDRect ClipToTarget(const TDRect &r, int width, int height);

// The boxes of one fill: B the turned frame, V its visible part, E0 the visible part turned
// back, E the part of the unturned frame that can show, X the box on the target that the fill
// bitmap covers. Shift moves frame points into the fill bitmap; Origin is where the fill
// bitmap's first pixel lands on the target.
struct TFillBox {
    TDRect B, V, E0, E, X;
    int Width = 0, Height = 0; // of the fill bitmap; 0 when nothing shows
    TDPoint Shift;
    TPoint Origin;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// The boxes for the frame turned by angle about centre on a target of width x height; d
// grows the visible part by one pixel before it is turned back (vertical, corner and centre
// gradients, source picture). bounds, when given, replaces the turned frame as B (a locked
// picture's widened frame, the outline of a shape-following gradient).
TFillBox FrameFillBox(const TFillFrame &frame, double angle, TDPoint centre, int width, int height,
                      double d, const TDRect *bounds = nullptr);
// The boxes of a diagonal gradient, whose bands run in a frame turned a further a from the
// object's; F receives the extent of the bands in that frame.
TFillBox DiagonalGradientBox(const TFillFrame &frame, double angle, double a, TDPoint centre,
                             int width, int height, TDRect &F);

} // namespace jorvane
