#pragma once
// The picture a dragged control carries under the mouse: the control's own painting, with
// its button-face colour transparent, held at a hot spot.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QDrag;
class QMimeData;

namespace jorvane {

class TMyDragControlObject {
public:
    // The palettes and the calculator pass the dragged button and the hot spot (2, 2).
    TMyDragControlObject(QWidget *control, int hotSpotX, int hotSpotY);

    QWidget *Control() const { return m_control; }
    QColor MaskColor; // transparent in the picture; the control's button face at first
    int HotSpotX = 0;
    int HotSpotY = 0;

    // The control painted at its size, MaskColor made transparent (null without a control).
    QPixmap GetDragImages() const;
    // The picture stays visible for the whole drag.
    void HideDragImage() {}
    void ShowDragImage() {}
    // A drag of data from the control carrying the picture at the hot spot; the caller runs
    // exec() on it.
    QDrag *MakeDrag(QMimeData *data) const;

private:
    QPointer<QWidget> m_control;
};

// Qt always shows the drag picture: nothing to enable.
inline void EnableDragImages(QWidget *) {}

} // namespace jorvane
