#pragma once
// A mouse event sent straight to a widget, at a point of the widget (the left button is the
// one that changes).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The hint a widget gives once the mouse, no button held, moves over the point.
inline QString hoverHint(QWidget *w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return w->toolTip();
}
