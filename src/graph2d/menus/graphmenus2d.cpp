// The containers of the 2D window's graph menus: the tool bar "Outils graphique" with its
// "Couleurs, épaisseurs" and "Graduations, étiquettes" menus, the graph popup, the menus of the
// menu bar, and the hidden tool bar that keeps the template submenus. The builders of the
// palette, the thickness and style items, the function menus, the commands and the table
// items fill them, in that order.
#include "controls/popups/toolbaritem.h"
#include "graph2d/window/tfgraphiques.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace jorvane {

void TFGraphiques::buildGraphMenus()
{
    TBToolbarTemplates = new QToolBar(QStringLiteral("Modèles"), this);
    TBToolbarTemplates->setObjectName(QStringLiteral("TBToolbarTemplates"));
    TBToolbarTemplates->hide();

    TBToolbarOutilsGraphique = addToolBar(QStringLiteral("Outils graphique"));
    TBToolbarOutilsGraphique->setObjectName(QStringLiteral("TBToolbarOutilsGraphique"));
    TBItemToolsColorsGraph = NamedMenu(QStringLiteral("TBItemToolsColorsGraph"),
                                       QStringLiteral("Couleurs, épaisseurs"), this);
    TBItemToolsLabelsGraph = NamedMenu(QStringLiteral("TBItemToolsLabelsGraph"),
                                       QStringLiteral("Graduations, étiquettes"), this);
    for (QMenu *m : {TBItemToolsColorsGraph, TBItemToolsLabelsGraph}) {
        TBToolbarOutilsGraphique->addAction(m->menuAction());
        if (auto *b = qobject_cast<QToolButton *>(TBToolbarOutilsGraphique->widgetForAction(m->menuAction())))
            b->setPopupMode(QToolButton::InstantPopup);
    }

    TBSubmenuItemPopup = NamedMenu(QStringLiteral("TBSubmenuItemPopup"), QStringLiteral("Popup"), this);
    TBSubmenuItemPopupAxeX = NamedMenu(QStringLiteral("TBSubmenuItemPopupAxeX"), QStringLiteral("Axe X"), this);
    TBSubmenuItemPopupAxeY = NamedMenu(QStringLiteral("TBSubmenuItemPopupAxeY"), QStringLiteral("Axe Y"), this);
    TBSubmenuItemReperesAxeX = NamedMenu(QStringLiteral("TBSubmenuItemReperesAxeX"),
                                         QStringLiteral("Graduations axe X"), this);
    TBSubmenuItemReperesAxeY = NamedMenu(QStringLiteral("TBSubmenuItemReperesAxeY"),
                                         QStringLiteral("Graduations axe Y"), this);
    for (QMenu *m : {TBSubmenuItemReperesAxeX, TBSubmenuItemReperesAxeY, TBSubmenuItemPopupAxeX,
                     TBSubmenuItemPopupAxeY})
        TBSubmenuItemPopup->addMenu(m);

    // "&Fichier" comes first in the menu bar, "&?" last.
    TBSubMenuItemFile = NamedMenu(QStringLiteral("TBSubMenuItemFile"), QStringLiteral("&Fichier"), this);
    const QList<QAction *> bar = menuBar()->actions();
    menuBar()->insertMenu(bar.isEmpty() ? nullptr : bar.first(), TBSubMenuItemFile);
    TBSubMenuItemOutils = NamedMenu(QStringLiteral("TBSubMenuItemOutils"), QStringLiteral("O&utils"), this);
    menuBar()->addMenu(TBSubMenuItemOutils);
    // "&Couleurs et épaisseurs..." shows the items of the tool bar's "Couleurs, épaisseurs".
    TBSubmenuItemMenuColorsGraph = MakeMenuTwin(this, TBItemToolsColorsGraph,
                                                QStringLiteral("TBSubmenuItemMenuColorsGraph"),
                                                QStringLiteral("&Couleurs et épaisseurs..."));
    TBSubMenuItemOutils->addMenu(TBSubmenuItemMenuColorsGraph);
    TBSubMenuItemHelp = NamedMenu(QStringLiteral("TBSubMenuItemHelp"), QStringLiteral("&?"), this);
    menuBar()->addMenu(TBSubMenuItemHelp);

    buildColorMenus();
    buildThicknessMenus();
    buildFunctionMenus();
    buildCommandMenus();
    buildTableMenus();
    if (!clone_)
        MakeInsertCursors();
}

} // namespace jorvane
