#pragma once
// The picture the mouse carries while entries of a list are dragged: the selected entries as
// the list shows them, on the list's colour (transparent in the drag), the edges where the
// list's border cuts the selection faded into that colour.
#include <QImage>
#include <QPixmap>
#include <QPoint>

#include "common/canvas/colors.h"

class QAbstractItemView;
class QDrag;
class QMimeData;

namespace jorvane {

enum TFadeEdge { feLeft = 1, feTop = 2, feRight = 4, feBottom = 8 };
using TFadeEdges = int;

// Blends the outer rows and columns of the picture toward the colour on the given edges:
// depthLR columns on the left and right, depthTB rows on the top and bottom (each limited to
// the picture's size). The outermost row or column takes the colour, the fade ends at
// depth - 1; a depth of 1 gives that single row or column the colour. The picture becomes
// 32 bits per pixel.
void FadeEdges(QImage &bitmap, TFadeEdges edges, int depthLR, int depthTB, TColor color);

// The list's background colour (the colour made transparent in the drag).
QColor ListColor(const QAbstractItemView *list);

// The picture of the list's selected entries: false (no picture) when none is visible.
// origin: the picture's top-left corner in the list's viewport coordinates. edges: the
// edges found cut (faded already).
bool MakeDragPicture(QAbstractItemView *list, QImage &picture, QPoint &origin,
                     TFadeEdges *edges = nullptr);

// The picture as the drag shows it: the list's colour transparent.
QPixmap DragPixmap(const QImage &picture, const QColor &transparent);

// A drag of data from the list carrying the picture of its selection, held at the mouse
// position (viewport coordinates) less the picture's origin, each coordinate limited to the
// picture. Without a picture, the drag carries none. The caller runs exec() on it.
QDrag *MakeListDrag(QAbstractItemView *list, QMimeData *data, const QPoint &mouse);

} // namespace jorvane
