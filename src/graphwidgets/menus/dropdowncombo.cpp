/*
 * Lets a menu item be both a check box and a submenu, and empties menus without deleting their
 * items on the spot.
 */
#include "graphwidgets/menus/dropdowncombo.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

namespace jorvane {

bool TDropDownComboClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    QAction *a = menu->actionAt(mouse->position().toPoint());
    if (!a || !a->menu() || !a->isCheckable() || !a->isEnabled())
        return false;
    a->trigger();
    // Consumed, so that QMenu does not handle the same release a second time.
    return true;
}

void MakeDropDownCombo(QAction *item, bool checked)
{
    item->setCheckable(true);
    item->setChecked(checked);
}

void ClearMenuItems(QMenu *menu)
{
    if (!menu)
        return;
    // A copy of the list, since removeAction changes the menu's own.
    const QList<QAction *> items = menu->actions();
    for (QAction *a : items) {
        menu->removeAction(a);
        // An item made by addMenu belongs to its submenu and goes with it.
        if (QMenu *sub = a->menu(); sub && sub->parent() == menu)
            sub->deleteLater();
        else if (a->parent() == menu)
            a->deleteLater();
    }
}

} // namespace jorvane
