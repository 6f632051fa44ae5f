/*
 * Image widgets and a set of pictures whose setters store the value they are given and do nothing
 * further: no repaint, resize or notification follows. TMyClickedImage and TNewClickedImage derive
 * from TMyImage and add a normal picture and a state. Geometry and hit queries give constant
 * answers that do not depend on the stored values.
 */
#include "controls/clickedimage.h"

#include <QPainter>

namespace jorvane {

// The default QRect is null, with width and height 0, whatever the arguments.
QRect ImageDestRect(int, int, int, int, bool, bool, bool) { return {}; }
QRgb BitmapTransparentColor(const QImage &) { return 0; }

void TMyPictures::SetPicEnter(const QImage &p) { m_enter = p; }
void TMyPictures::SetPicClicked1(const QImage &p) { m_clicked1 = p; }
void TMyPictures::SetPicClicked2(const QImage &p) { m_clicked2 = p; }
void TMyPictures::SetPicDown(const QImage &p) { m_down = p; }
void TMyPictures::Changed() {}

// The derived widgets start at this size too, since their constructors go through this one.
TMyImage::TMyImage(QWidget *parent) : QWidget(parent) { resize(105, 105); }
// QImage shares its pixels until one side writes, so storing a picture does not copy them.
void TMyImage::SetPicture(const QImage &picture) { m_picture = picture; }
void TMyImage::SetCenter(bool v) { m_center = v; }
void TMyImage::SetStretch(bool v) { m_stretch = v; }
void TMyImage::SetTransparent(bool v) { m_transparent = v; }
void TMyImage::SetProportional(bool v) { m_proportional = v; }
void TMyImage::SetAutoSize(bool v) { m_autoSize = v; }
QRect TMyImage::DestRect() const { return {}; }
// The two references are not written, so the caller's numbers stand after the call.
bool TMyImage::CanAutoSize(int &, int &) const { return true; }
QImage TMyImage::Render() { return {}; }
void TMyImage::PictureChanged() {}
void TMyImage::PaintTo(QPainter &) {}
bool TMyImage::HitTest(const QPoint &) const { return true; }
void TMyImage::paintEvent(QPaintEvent *) {}
// The base handler of QWidget would ignore the event and pass it to the parent; with this override
// the press stays accepted and ends here.
void TMyImage::mousePressEvent(QMouseEvent *) {}
void TMyImage::mouseReleaseEvent(QMouseEvent *) {}
void TMyImage::mouseMoveEvent(QMouseEvent *) {}
void TMyImage::mouseDoubleClickEvent(QMouseEvent *) {}
void TMyImage::Click() {}

TMyClickedImage::TMyClickedImage(QWidget *parent) : TMyImage(parent) {}
void TMyClickedImage::SetNormalPicture(const QImage &picture) { m_normal = picture; }
void TMyClickedImage::SetState(TPicState state) { m_state = state; }
void TMyClickedImage::Loaded() {}
void TMyClickedImage::Click() {}
void TMyClickedImage::mousePressEvent(QMouseEvent *) {}
void TMyClickedImage::enterEvent(QEnterEvent *) {}
void TMyClickedImage::leaveEvent(QEvent *) {}

TNewClickedImage::TNewClickedImage(QWidget *parent) : TMyImage(parent) {}
void TNewClickedImage::SetColor(TColor c) { m_color = c; }
void TNewClickedImage::SetBevelOuter(TBevelCut b) { m_bevelOuter = b; }
void TNewClickedImage::SetBevelWidth(int w) { m_bevelWidth = w; }
// Goes to m_normal; m_picture keeps its content.
void TNewClickedImage::SetDefaultPicture(const QImage &picture) { m_normal = picture; }
void TNewClickedImage::SetState(TPicState state) { m_state = state; }
void TNewClickedImage::Loaded() {}
QRect TNewClickedImage::DestRect() const { return {}; }
bool TNewClickedImage::CanAutoSize(int &, int &) const { return true; }
void TNewClickedImage::PictureChanged() {}
void TNewClickedImage::PaintTo(QPainter &) {}
void TNewClickedImage::Click() {}
void TNewClickedImage::mousePressEvent(QMouseEvent *) {}
void TNewClickedImage::enterEvent(QEnterEvent *) {}
void TNewClickedImage::leaveEvent(QEvent *) {}

} // namespace jorvane
