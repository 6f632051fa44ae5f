/*
 * Builds menu actions, setting their option bits from a mode before appending them to the menu.
 */
#include "controls/toolbaritem.h"

#include <QMenu>

namespace jorvane {

TToolbarItem::TToolbarItem(QObject *owner) : QAction(owner) {}

TToolbarItem *AddToolbarItem(QMenu *submenu, int tag, int imageIndex, int mode)
{
    auto *item = new TToolbarItem(submenu);
    item->Tag = tag;
    item->ImageIndex = imageIndex;
    switch (mode) {
    case 0: item->Options |= tboToolbarStyle | tboToolbarSize; break;
    case 1: item->Options &= ~(tboToolbarStyle | tboToolbarSize); break;
    case 2: item->Options = (item->Options | tboToolbarStyle) & ~tboToolbarSize; break;
    default: break;
    }
    // With a null submenu the item has no parent, so the caller must delete it.
    if (submenu)
        submenu->addAction(item);
    return item;
}

} // namespace jorvane
