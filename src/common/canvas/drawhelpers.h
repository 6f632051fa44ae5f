#pragma once
// Small drawing helpers shared by many windows: pixel colour replacement, the centre marker,
// colour packing and the search for a free colour, the rotation of a pixel point, and the
// radix of the floating-point arithmetic.
#include "common/canvas/colors.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace jorvane {

// Every pixel of exactly oldColor (alpha ignored) becomes newColor.
void ReplaceBitmapColor(QImage &bitmap, TColor oldColor, TColor newColor);

// A small circle in the box (X - 2, Y - 2, X + 3, Y + 3) with four arms reaching Size div 2
// pixels out, drawn with a one-pixel pen of the colour in the pen mode; the canvas's pen,
// brush and pen position are left as they were.
void DrawCenterMarker(TImageCanvas &canvas, int X, int Y, int size, TColor color, TPenMode mode);

// Our pictures always hold their pixels in memory: nothing to do.
inline void EnsureBitmapDIB(QImage &) {}

// A x 2^24 + R x 2^16 + G x 2^8 + B, each byte taken modulo 256.
uint32_t PackARGB(int r, int g, int b, int a);

// The first opaque colour PackARGB(R, G, B, 255) (R rising, G falling, B rising, B fastest)
// equal neither to exclude nor to any entry of colors.
uint32_t FindColorNotInList(uint32_t exclude, const std::vector<uint32_t> &colors);

// P turned by angle (radians, counter-clockwise on the screen, y downwards) about centre,
// rounded halves to even.
TPoint RotatePointAround(TPoint p, TDPoint centre, double angle);

// The radix of double arithmetic, measured (2 on every machine we run on).
int ComputeFloatRadix();

} // namespace jorvane
