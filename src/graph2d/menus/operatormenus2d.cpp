// The operator menus of the 2D windows: the stored operators, and the formal variables and
// built-in operators by category; choosing an item inserts its template into the entry.
#include "graph2d/window/tfgraphiques.h"

#include "controls/popups/toolbaritem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>


#include "controls/entries/entryrichedit.h"
#include "graphwidgets/menus/operatormenus.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "language/hosts/analysishost.h"
#include "language/entry/opnametext.h"
#include "language/optable/operatorstore.h"
#include "language/entry/memorise.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/pictures/screenanimations.h"
#include "platform/shareditems.h"

namespace jorvane {

namespace {

// The window whose menu bar holds the menu (directly or through its parent menus).
TFGraphiques *ownerOf(QAction *item)
{
    QObject *o = item ? item->parent() : nullptr;
    while (o && !qobject_cast<TFGraphiques *>(o))
        o = o->parent();
    return qobject_cast<TFGraphiques *>(o);
}

} // namespace

void TFGraphiques::buildOperatorMenus()
{
    const TOperatorMenuSet set = BuildOperatorMenuSet(OperatorsMenu);
    TBSubMenuItemUserOperators = set.UserOperators;
    TBSubMenuItemStandOperators = set.StandOperators;
    TBSubmenuItemModifyCons = set.ModifyCons;
    TBSubmenuItemTabSave = set.TabSave;
    TBSubmenuItemVisuTable = set.VisuTable;
    ActionEnregistrerLesFonctionsSous = set.SaveAs;
    ActionEnregistrerLesFonctionsDirect = set.SaveDirect;
    connect(TBSubmenuItemModifyCons, &QMenu::triggered, this, &TFGraphiques::SubItemModifyConsClick);
    // The items of the stored tables call the table handlers (tables2d.cpp).
    // The menus follow the store each time they open.
    connect(OperatorsMenu, &QMenu::aboutToShow, this, [this] { PListeDesFonctions(); });
}

TOperatorMenuSet TFGraphiques::operatorMenuSet() const
{
    return {TBSubMenuItemUserOperators, TBSubMenuItemStandOperators, TBSubmenuItemModifyCons,
            TBSubmenuItemTabSave,       TBSubmenuItemVisuTable,      ActionEnregistrerLesFonctionsSous,
            ActionEnregistrerLesFonctionsDirect};
}

void TFGraphiques::ResetMemoriseCommand()
{
    SetMemoriseOffer(QString());
}

void TFGraphiques::SetMemoriseOffer(const QString &caption)
{
    // A hidden offer is forgotten, also while the window itself is hidden.
    if (caption.isEmpty())
        pendingDefinition(clone_ ? 2 : 1).clear();
    ShowMemoriseToolBar(TBToolbarButtonMemoriser, AOLButtonMemoriser, TBItemMemoriser, caption);
}

void TFGraphiques::AOLButtonMemoriserClick()
{
    if (!busyState().NotBusy())
        return;
    jorvane::AOLButtonMemoriserClick([this] { MemoriseOfferedDefinition(clone_ ? 2 : 1, RichEditFonction, menuBar()); });
}

void TFGraphiques::PListeDesFonctions()
{
    const bool any = AnyStoredOperator();
    // The stored operators' commands of every window, the 3D windows' too.
    SetStoredOperatorCommandsEnabled(any);
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->fillUserOperators();
    if (any)
        AuMoinsUneFonctionMemorisee();
    PListeDesOperateurs();
}

void TFGraphiques::fillUserOperators()
{
    FillStoredOperatorMenu(TBSubMenuItemUserOperators, menuBar()->font(),
                           [this](QAction *a) { FonctionsItems_Click(a); });
}

void TFGraphiques::PListeDesOperateurs()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->fillOperators();
}

void TFGraphiques::fillOperators()
{
    FillOperatorMenus(operatorMenuSet(), QStringLiteral("operateurscommandes"), bool(tableViewerDialogFactory()),
                      [this](QAction *a) { OperateursItems_Click(a); });
}

void TFGraphiques::insertTemplate(const QString &templateText)
{
    ResetMemoriseCommand();
    const TInsertTexts t = OperatorTemplateToSymbol(templateText);
    InsertIntoEntryEdit(RichEditFonction, TEntryLook(), t.InsertText, t.HeadText);
}

void TFGraphiques::FonctionsItems_Click(QAction *sender)
{
    TFGraphiques *w = ownerOf(sender);
    if (!w)
        return;
    w->insertTemplate(OperatorItemTemplate(sender, true));
}

void TFGraphiques::OperateursItems_Click(QAction *sender)
{
    TFGraphiques *w = ownerOf(sender);
    if (!w || sender->data().toInt() == 0)
        return;
    w->insertTemplate(OperatorItemTemplate(sender, false));
}

QString TFGraphiques::OperatorItemTemplate(const QAction *item, bool storedOperator)
{
    return jorvane::OperatorItemTemplate(item, storedOperator);
}

} // namespace jorvane
