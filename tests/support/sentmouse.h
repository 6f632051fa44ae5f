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
