#pragma once
// Menu items of the graph windows that are at once a check box and a submenu (the drop-down
// combo items of the function menus), and the emptying of menus rebuilt while they may be open.
#include <QObject>

class QAction;
class QMenu;

namespace jorvane {

// Installed on a menu: a click on one of its checkable submenu items toggles it (runs its
// triggered handlers) instead of only opening the submenu.
class TDropDownComboClicks final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The item made checkable, ticked or not.
void MakeDropDownCombo(QAction *item, bool checked);

// Takes every item out of the menu. The items the menu owns go at the next turn of the event
// loop: one of them may be the item whose click is being handled.
void ClearMenuItems(QMenu *menu);

} // namespace jorvane
