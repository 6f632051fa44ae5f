#pragma once
// The brush bitmaps of the 47 fill patterns, in two colours at any scale, tiling seamlessly, and
// the conversions between patterns and the positions of the pattern menus.
#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/canvas/imagecanvas.h"

#include <QImage>

#include <vector>

namespace jorvane {

// The pictures of the styles from mbs4Pourcent to mbsVertDash (picture = style - 16):
// 20 x 20, the pattern in black on white.
const std::vector<QImage> &TBImageListMotifsSup();

// A side beyond which no pattern bitmap is made (the pattern is then a plain colour).
inline constexpr int MaxPatternBitmapSide = 4096;

// The brush bitmap of style in patternColor on backColor, scaled by zoom (1 for the menu
// previews) and, for the line and picture styles, by patternSize. A null picture for
// mbsClear, an unknown style, or a bitmap that would exceed MaxPatternBitmapSide.
QImage MakePatternBitmap(int style, TColor patternColor, TColor backColor, double zoom,
                         int patternSize);

// The menu position of a style: its ordinal for 0..46, -1 otherwise.
int BrushStyleToIndex(int style);
// The style of a position of the pattern pop-up menus (the first 16 styles): 1..15 give that
// style, anything else mbsClear.
TMyBrushStyle ItemIndexToBrushStyle(int index);

// A line of a grid of cells of unit pixels, its end point included: from
// (unit(X0 - offX) - DX, unit(Y0 - offY) - DY) to (unit(X1 - offX) + s(X1 - X0),
// unit(Y1 - offY) + s(Y1 - Y0)), s the sign.
void ScaledGridLine(TImageCanvas &canvas, int X0, int Y0, int DY, int DX, int offY, int offX,
                    int unit, int Y1, int X1);

} // namespace jorvane
