#pragma once
// Helpers shared by the hit test, the drags and the marks of the shape and picture object.
#include "drawing/bitmap/bitmapobject.h"

namespace jorvane {

// A screen move (y down) in the axes of a frame turned by teta, and back.
TDPoint ScreenToObject(double DX, double DY, double teta);
TDPoint ObjectToScreen(TDPoint d, double teta);
// No drag outline of the current drag is on the screen.
void ForgetDragOutlines(TBitMapObject &o);
// The eight handles of a frame (right and bottom edges exclusive), turned about the object's
// centre: the corners top-left, top-right, bottom-right, bottom-left, then the middles of the
// top, right, bottom and left edges.
void FrameHandlePoints(const TBitMapObject &o, const TDRect &frame, TPoint points[8]);
// The cursor kind of the resize handle at position 1..8 on a frame turned by teta.
int HandleCursorKind(double teta, int position);
// Whether the pixel lies on the object's text block.
bool TextBlockHit(const TBitMapObject &o, TPoint p);

} // namespace jorvane
