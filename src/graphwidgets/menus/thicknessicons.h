#pragma once
// The pictures of line widths that the graph windows' width lists, their tool windows, the
// editor panels and the print preview show: a line of a pen width drawn as one-pixel lines,
// with or without its caption "n pt(s)".
#include <QImage>
#include <QPoint>

#include <vector>

#include "common/colors.h"

class QPainter;

namespace jorvane {

// The ground of an icon drawn in colour c: white, or fuchsia when c is white.
TColor IconGround(TColor c);

// A line of the pen's width w as w one-pixel lines centred on from (extra line below or to the
// right for an even width); nothing when w <= 0.
void RectLineTo(QPainter &canvas, QPoint from, int x2, int y2, int w, bool horizontal);
// A width picture: the caption "w pt(s)" when withText, then the line of width in color at
// mid-height to the right edge, on IconGround(color).
void DrawThicknessIcon(QImage &bitmap, int width, TColor color, bool withText);
// The same without caption on a ground that is not c and none of avoid; returns that ground
// (the transparent colour).
TColor DrawThicknessIconFreeMask(QImage &bitmap, int width, TColor color, const std::vector<TColor> &avoid);

} // namespace jorvane
