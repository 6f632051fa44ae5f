#pragma once
// The operator menus every graph window offers: "&Opérateurs mémorisés" (the stored
// operators) and "&Variables et opérateurs" (the formal variables and the operators by
// category, the user's own after the built-in ones), with the constant and table submenus
// derived from them. A window keeps the menus in a TOperatorMenuSet; an item's tag is its row
// (or definition) index + 1 and choosing it inserts the operator's template.
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QFont;
class QMenu;

namespace jorvane {

struct TOperatorMenuSet {
    QMenu *UserOperators = nullptr;  // TBSubMenuItemUserOperators
    QMenu *StandOperators = nullptr; // TBSubMenuItemStandOperators
    QMenu *ModifyCons = nullptr;     // TBSubmenuItemModifyCons
    QMenu *TabSave = nullptr;        // TBSubmenuItemTabSave
    QMenu *VisuTable = nullptr;      // TBSubmenuItemVisuTable
    QAction *SaveAs = nullptr;       // ActionEnregistrerLesFonctionsSous
    QAction *SaveDirect = nullptr;   // ActionEnregistrerLesFonctionsDirect
};

// Adds the operator submenus and the two save actions to a window's operators menu; the
// stored-operator submenu and the save actions follow the stored operators' commands of every
// window (StoredOperatorCommandFollows).
TOperatorMenuSet BuildOperatorMenuSet(QMenu *operatorsMenu);

// The stored definitions in list order (equal orders in store order).
std::vector<int> DefinitionsInListOrder();

// Refills the stored-operator submenu: the functions, a separator, the constants, a separator,
// the tables, each as "head = definition" cut to 500 pixels in font with "...".
void FillStoredOperatorMenu(QMenu *menu, const QFont &font, const std::function<void(QAction *)> &onItem);

// Refills "&Variables et opérateurs" with its eight category submenus and the constant and
// table submenus. commandsName: the object name of the commands' submenu. Table viewer items
// are enabled only when viewerAvailable.
void FillOperatorMenus(const TOperatorMenuSet &menus, const QString &commandsName, bool viewerAvailable,
                       const std::function<void(QAction *)> &onItem);

// The template text an item inserts: its caption, or for a stored operator ("head = definition")
// the name alone.
QString OperatorItemTemplate(const QAction *item, bool storedOperator);

} // namespace jorvane
