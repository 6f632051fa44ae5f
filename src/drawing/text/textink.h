#pragma once
// The fonts of the drawing objects as Qt draws them, and the ink measure of a text: the edges
// of its written cell on a scratch picture, which the objects use to size their frames.
#include "drawing/objects/objectfont.h"

#include <QFont>
#include <QString>

namespace jorvane {

// The font in pixels: a size in points at 96 pixels per inch, times zoom (the objects scale
// their text with the graph), never under one pixel.
QFont ObjectQFont(const TObjectFont &font, double zoom = 1.0);

struct TTextInkBounds {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

// Writes text at (0, 0) in font, on an opaque ground of a colour neither white nor color, on a
// white scratch picture as high as the text and wider than it by two average characters (one
// pixel for an empty text). Then: along the middle row, the first non-white column from the
// left and from the right; along the middle column of the text's width, the first non-white
// row from the top and from the bottom. A scan that finds nothing leaves that edge of bounds
// as it came in (callers chain measures through one TTextInkBounds); a picture that cannot be
// made gives (0, W, 0, H).
void MeasureTextInkBounds(const QString &text, const QFont &font, TColor color,
                          TTextInkBounds &bounds);

} // namespace jorvane
