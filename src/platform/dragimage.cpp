/*
 * Makes a drag whose picture is the control's own painting with one colour cut out.
 */
#include "platform/dragimage.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>

namespace jorvane {

TMyDragControlObject::TMyDragControlObject(QWidget *control, int hotSpotX, int hotSpotY)
    : HotSpotX(hotSpotX), HotSpotY(hotSpotY), m_control(control)
{
    if (control)
        MaskColor = control->palette().color(QPalette::Button);
}

QPixmap TMyDragControlObject::GetDragImages() const
{
    if (!m_control)
        return {};
    QImage image = m_control->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Only the 24 colour bits are compared, so a pixel matches whatever its alpha; the 0 written
    // clears colour and alpha together.
    const QRgb mask = MaskColor.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == mask)
                row[x] = 0;
    }
    return QPixmap::fromImage(image);
}

QDrag *TMyDragControlObject::MakeDrag(QMimeData *data) const
{
    // A control destroyed meanwhile reads as null here: the drag then has no source and an empty
    // picture.
    auto *drag = new QDrag(m_control ? static_cast<QObject *>(m_control.data()) : nullptr);
    drag->setMimeData(data);
    drag->setPixmap(GetDragImages());
    drag->setHotSpot(QPoint(HotSpotX, HotSpotY));
    return drag;
}

} // namespace jorvane
