/*
 * Cuts a window's ties to its children, and matches a pressed key to an item's shortcut.
 */
#include "platform/eventhook.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace jorvane {

void EndLinksToWindow(QObject *window)
{
    QList<QObject *> held = window->findChildren<QObject *>();
    for (QObject *child : held)
        child->disconnect(window);
    // The list is a copy, so deleting hooks does not disturb the loop.
    for (QObject *child : held)
        if (dynamic_cast<TEventHook *>(child))
            delete child;
}

QAction *ItemOfKey(const QKeyEvent &key, const QList<QAction *> &items, bool enabledOnly)
{
    // Without the keypad flag, keypad 5 matches a shortcut of plain 5.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (QAction *a : items)
        if (a && (!enabledOnly || a->isEnabled()) && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return a;
    return nullptr;
}

} // namespace jorvane
