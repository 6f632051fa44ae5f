#pragma once
// The pictures of line widths that the graph windows' width lists, their tool windows, the
// editor panels and the print preview show: a line of a pen width drawn as one-pixel lines,
// with or without its caption "n pt(s)"; and the pictures of the pen styles and dash caps that
// the graph windows' lists and the editor panels of their drawing objects show.
#include <QImage>
#include <QList>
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

// The runs (on, off, on, ...) of the pen styles of lines and curves, from solid (no runs) to
// dash-dot-dot (gpsSolid .. gpsDashDotDot); no runs for another value.
QList<qreal> PenStyleRuns(int style);
// A dash pattern of runs drawn in c across the picture on the rows y0 .. y0 + rows - 1.
void DrawDashedRows(QImage &img, int y0, int rows, const QList<qreal> &runs, TColor c);
// A pen style (35 x 8): two rows of its dashes, black on white.
QImage PenStyleIcon(int style);
// A thick black segment on white, w x h, with the dash cap of cap at both ends (0 round,
// 1 square, 2 triangle).
QImage DashCapIcon(int cap, int w, int h);
// The 12 x 12 pictures, black on white, of the items that open a width list (three widths), a
// pen-style list (two dashed lines) and a dash-cap list (a round cap).
QImage WidthListIcon();
QImage PenStyleListIcon();
QImage DashCapListIcon();

} // namespace jorvane
