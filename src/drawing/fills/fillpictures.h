#pragma once
// The working pictures that every object fill builds over its boxes (fillgeometry.h): the
// visible part of a picture, that part turned into the fill bitmap, a tile repeated from a
// corner, a locked picture's frame, and the message when a fill needs too much.
#include "drawing/fills/fillgeometry.h"

#include "common/canvas/colors.h"

#include <QImage>

namespace jorvane {

class IDrawingHost;

// round(|v|) as a picture side; 0 for anything past the working sizes.
int RoundedFillSide(double v);
// The part of a picture that E shows of the frame: ((E.Left - minX) * fx, ...) rounded.
TRect FillSourceRect(const TFillBox &box, const TFillFrame &frame, double fx, double fy);
// A picture of E's size holding that part of the picture, stretched and mirrored like the
// frame.
QImage VisibleFillPart(const QImage &picture, const TFillBox &box, const TFillFrame &frame,
                       double fx, double fy);
// The part (E's size) turned by teta into a fill bitmap of X's size filled with back.
QImage TurnedFill(const QImage &part, const TFillBox &box, double teta, TColor back, bool smooth);
// Every pixel of picture covered by the tile, whose first pixel lands on origin.
void TileInto(QImage &picture, const QImage &tile, TPoint origin);
// The frame of a locked brush picture widened to the picture's proportions, from its Left
// and Top sides.
TFillFrame LockedFillFrame(const TFillFrame &frame, const QImage &picture);
// A fill too large for the memory, drawn on the window's own picture: the busy cursor goes
// and the message (which the user may silence) is shown.
void ReportFillTooLarge(IDrawingHost *owner);

} // namespace jorvane
