#pragma once
// A menu as the user reads it: its captions in order, a separator as "|", and its item of a
// caption.
#include <QAction>
#include <QMenu>
#include <QStringList>

inline QStringList MenuCaptions(const QMenu *m)
{
    QStringList out;
    for (const QAction *a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

// Null when the menu has none.
inline QAction *MenuItem(const QMenu *m, const QString &caption)
{
    for (QAction *a : m->actions())
        if (!a->isSeparator() && a->text() == caption)
            return a;
    return nullptr;
}
