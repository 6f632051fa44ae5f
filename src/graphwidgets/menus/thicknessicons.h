#pragma once
// The pictures of line widths that the graph windows' width lists, their tool windows, the
// editor panels and the print preview show: a line of a pen width drawn as one-pixel lines,
// with or without its caption "n pt(s)".
#include <QImage>
#include <QPoint>

#include <vector>

#include "common/canvas/colors.h"

class QPainter;

namespace jorvane {

// The ground of an icon drawn in colour c: white, or fuchsia when c is white.
TColor IconGround(TColor c);

// A line of the pen's width w as w one-pixel lines centred on from (extra line below or to the
// right for an even width); nothing when w <= 0.
void RectLineTo(QPainter &canvas, QPoint from, int x2, int y2, int w, bool horizontal);
// A width picture: the caption "w pt(s)" when withText, then the line of width in color at
// mid-height up to lineEnd (left out; -1: the right edge, which is then drawn), on
// IconGround(color).
void DrawThicknessIcon(QImage &bitmap, int width, TColor color, bool withText, int lineEnd = -1);
// A point-size picture: the caption "n pt(s)", then a square of n × n pixels in color against
// the right edge, centred on mid-height, on IconGround(color).
void DrawPointSizeIcon(QImage &bitmap, int size, TColor color);
// A graduation type (35 × 8): an axis with two major marks and the minor marks of the type
// (0 none, 1 halves, 2 fifths, 3 tenths).
QImage GraduationTypeIcon(int type);
// A small ruler (12 × 12) in colour c on IconGround(c): the graduations of an axis.
QImage RulerIcon(TColor c);
// "Autres couleurs...": four colour quarters in a grey frame, of the palette's swatch size.
QImage OtherColoursIcon();
// The same without caption on a ground that is not c and none of avoid; returns that ground
// (the transparent colour).
TColor DrawThicknessIconFreeMask(QImage &bitmap, int width, TColor color, const std::vector<TColor> &avoid);

} // namespace jorvane
