// The picture of a graph window.
#include "graphwidgets/window/graphimage.h"

#include <QMouseEvent>
#include <QPainter>

namespace jorvane {

TGraphImage::TGraphImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageGraphique"));
    // Qt then leaves the background unerased, so paintEvent has to cover the whole widget; its
    // white fill does so where the picture is null or smaller.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!Picture.isNull()) {
        if (Stretch)
            p.drawImage(rect(), Picture);
        else
            p.drawImage(0, 0, Picture);
    }
    if (!FocusRect.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the given width and height, so a 10 by 10
        // rectangle is drawn as 9 by 9 to stay inside.
        p.drawRect(FocusRect.adjusted(0, 0, -1, -1));
    }
}

void TGraphImage::resizeEvent(QResizeEvent *)
{
    if (OnResized)
        OnResized();
}

namespace {

QPoint at(const QMouseEvent *event) { return event->position().toPoint(); }

} // namespace

void TGraphImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = at(event);
    // A press that an info panel on the image let through is not the graph's.
    if (!Mouse || childAt(p)) {
        QWidget::mousePressEvent(event);
        return;
    }
    Mouse->ImageMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphImage::mouseMoveEvent(QMouseEvent *event)
{
    if (!Mouse) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // No childAt test here, unlike the press: Qt keeps sending moves to the widget that took the
    // press, so a drag can cross a child widget without being cut off.
    const QPoint p = at(event);
    Mouse->ImageMouseMove(this, event->buttons(), event->modifiers(), p.x(), p.y());
}

void TGraphImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Mouse) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = at(event);
    Mouse->ImageMouseUp(this, event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = at(event);
    if (!Mouse || childAt(p)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double-click: the double-click first, which has the press skipped.
    Mouse->ImageDoubleClick(this, p.x(), p.y());
    // Qt sends the double-click in place of the second press, so without this call the window
    // would get a release with no press before it.
    Mouse->ImageMouseDown(this, event->button(), event->modifiers(), p.x(), p.y());
}

} // namespace jorvane
