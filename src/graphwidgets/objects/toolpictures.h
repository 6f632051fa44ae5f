#pragma once
// The pictures of the drawing tools, as the tool bars, the tool cursors and the editor panels
// of the drawing objects show them.
#include <QImage>
#include <QPixmap>

class QPainter;

namespace jorvane {

struct TGraphParam2D;

// The side of the square a tool's picture is drawn in (the tool bars' icons).
inline constexpr int ToolPictureSide = 20;

// Paints the picture of the tool of a code (0 .. 55; a shape kind is its code - 5) in a square
// of ToolPictureSide; the shapes take their default parameters from record.
void PaintToolPicture(QPainter &p, int code, const TGraphParam2D &record);

// The 12 x 14 picture of a tool, drawn as its tool-bar icon is, on a fuchsia ground, without
// smoothing.
QImage ToolPicture12x14(int code, const TGraphParam2D &record);

// The 14 x 14 pin of the graph windows' information panel: open (not pinned) or driven in.
QPixmap PinPicture(bool pinned);

} // namespace jorvane
