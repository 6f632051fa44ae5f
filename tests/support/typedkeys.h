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

// Each character of text as one key press and release whose text is the character, as a keyboard
// or an input method's key gives it (a pair of UTF-16 units for a character outside the basic
// plane; no key code of its own).
inline void TypeCharacters(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(w, &release);
    }
}

// The paste key (Ctrl+V) as the field receives it.
inline void PressPasteKey(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(w, &press);
}
