/*
 * Stand-alone bodies without drag pictures: the picture functions leave their arguments untouched
 * and return empty values or false, while MakeListDrag gives a plain QDrag parented to the list.
 */
#include "controls/dragpicture.h"

#include <QAbstractItemView>
#include <QDrag>

namespace jorvane {

void FadeEdges(QImage &, TFadeEdges, int, int, TColor) {}
QColor ListColor(const QAbstractItemView *) { return {}; }
bool MakeDragPicture(QAbstractItemView *, QImage &, QPoint &, TFadeEdges *) { return false; }
QPixmap DragPixmap(const QImage &, const QColor &) { return {}; }
QDrag *MakeListDrag(QAbstractItemView *list, QMimeData *, const QPoint &) { return new QDrag(list); }

} // namespace jorvane
