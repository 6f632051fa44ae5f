#pragma once
// A character typed into a widget as the keyboard sends it: a key press (and release) with the
// key code of the character and its text.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline int KeyOfChar(QChar c)
{
    if (c.unicode() >= 'a' && c.unicode() <= 'z')
        return Qt::Key_A + (c.unicode() - 'a');
    if (c.unicode() >= 0x20 && c.unicode() <= 0xFF)
        return c.toUpper().unicode(); // Qt's key codes of Latin-1
    return Qt::Key_unknown;
}

inline void PressChar(QWidget *w, QChar c)
{
    QKeyEvent e(QEvent::KeyPress, KeyOfChar(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &e);
}

inline void ReleaseChar(QWidget *w, QChar c)
{
    QKeyEvent e(QEvent::KeyRelease, KeyOfChar(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &e);
}
