// The companion windows the 2D window opens: option tool windows, operator list, history, text
// options, value export and viewer; the entry font tool bar and the menu icons.
#include "graph2d/window/tfgraphiques.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>

#include <new>

#include "catalogue/erasewindow.h"
#include "catalogue/operatorlist.h"
#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/fontcombos.h"
#include "controls/popups/toolbaritem.h"
#include "graphwidgets/menus/entryfontbar.h"
#include "common/text/fontstyles.h"
#include "graph2d/window/companions2d.h"
#include "platform/fontlist.h"
#include "platform/shareditems.h"
#include "platform/windowticks.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The factory lives in a function-local static, built on first call, so it can be set or read at
// any point of start-up. Until it is set it is an empty std::function, which callers test as
// false.
TOptionToolFactory &toolFactory()
{
    static TOptionToolFactory f;
    return f;
}
TTabExportFactory &exportFactory()
{
    static TTabExportFactory f;
    return f;
}
TTabViewerFactory &viewerFactory()
{
    static TTabViewerFactory f;
    return f;
}

// Shared by every creation that fails here, whether the factory threw bad_alloc or returned null.
void outOfMemory()
{
    ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
}

// The caption is compared with its mnemonic ampersand, so "Fe&nêtres" matches and "Fenêtres" does
// not. Returns null when no menu matches, which the caller has to test.
QMenu *menuBarMenu(QMainWindow *w, const QString &caption)
{
    for (QAction *a : w->menuBar()->actions())
        if (a->menu() && a->text() == caption)
            return a->menu();
    return nullptr;
}

// These must stay equal to the object names given in buildToolWindowItems: the items are found by
// name, and one that is renamed on one side only would silently keep its old tick.
const char *const ListItemNames[] = {"TBItemListeOperateurs", "TBItemListeOperateursMenu1",
                                     "TBItemListeOperateursMenu2"};

// The list items of every window: through the calculator when it installed its hook, else
// those of the 2D windows.
void setListItemsChecked(bool checked)
{
    if (const auto &hook = operatorListHosts().SetListItemsChecked) {
        hook(checked);
        return;
    }
    // Either window may be absent. setChecked does not emit triggered, so ticking the items here
    // does not run their click handlers again.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            for (const char *name : ListItemNames)
                if (auto *item = w->findChild<QAction *>(QLatin1String(name)))
                    item->setChecked(checked);
}

// Draws the font names as the font tool bar shows them: the picture of the font's kind, then
// the name.
} // namespace

// Has to be called before a graph window is built: buildToolWindowItems reads the factory once to
// enable the option tool items, and a later installation leaves them disabled.
void SetOptionToolFactory(TOptionToolFactory factory) { toolFactory() = std::move(factory); }
const TOptionToolFactory &optionToolFactory() { return toolFactory(); }
void SetTabExportFactory(TTabExportFactory factory) { exportFactory() = std::move(factory); }
const TTabExportFactory &tabExportFactory() { return exportFactory(); }
void SetTabViewerFactory(TTabViewerFactory factory) { viewerFactory() = std::move(factory); }
const TTabViewerFactory &tabViewerFactory() { return viewerFactory(); }
// Returned by mutable reference, so an installer assigns the two members directly. Each may stay
// empty, and the export handlers test the one they need.
TFunctionTableWriters &functionTableWriters()
{
    static TFunctionTableWriters writers;
    return writers;
}

// ---------------------------------------------------------------- building

void TFGraphiques::buildToolWindowItems()
{
    // The window is the parent and so deletes the action. The object name is what findChild later
    // searches for.
    auto item = [this](const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        return a;
    };
    // The option tool windows: a menu item and an "Outil" item each, both ticked while shown.
    const bool tools = bool(optionToolFactory());
    TBItemAxesGraph = item(QStringLiteral("TBItemAxesGraph"), QStringLiteral("&Domaine du graphique"));
    TBSubmenuItemToolsAxesGraph_2 = item(QStringLiteral("TBSubmenuItemToolsAxesGraph_2"), QStringLiteral("Outil"));
    TBItemLabelsGraph = item(QStringLiteral("TBItemLabelsGraph"), QStringLiteral("&Graduations et étiquettes du graphique"));
    TBItemToolsLabelsGraph_2 = item(QStringLiteral("TBItemToolsLabelsGraph_2"), QStringLiteral("Outil"));
    TBItemColorsGraph = item(QStringLiteral("TBItemColorsGraph"), QStringLiteral("&Couleurs et épaisseurs du graphique"));
    TBItemToolsColorsGraph_2 = item(QStringLiteral("TBItemToolsColorsGraph_2"), QStringLiteral("Outil"));
    // Both items of a pair share one handler, which receives the clicked action and reads its tick
    // to choose between showing and hiding.
    const std::array<std::pair<QAction *, void (TFGraphiques::*)(QAction *)>, 6> toolItems{{
        {TBItemAxesGraph, &TFGraphiques::TBSubmenuItemToolsAxesGraphClick},
        {TBSubmenuItemToolsAxesGraph_2, &TFGraphiques::TBSubmenuItemToolsAxesGraphClick},
        {TBItemLabelsGraph, &TFGraphiques::TBItemToolsLabelsGraphClick},
        {TBItemToolsLabelsGraph_2, &TFGraphiques::TBItemToolsLabelsGraphClick},
        {TBItemColorsGraph, &TFGraphiques::TBItemToolsColorsGraphClick},
        {TBItemToolsColorsGraph_2, &TFGraphiques::TBItemToolsColorsGraphClick},
    }};
    for (const auto &toolItem : toolItems) {
        // Copied into locals because the lambda below outlives the loop and captures them by
        // value.
        QAction *const a = toolItem.first;
        const auto h = toolItem.second;
        a->setCheckable(true);
        a->setEnabled(tools);
        // The handlers read the tick as it was before the click.
        connect(a, &QAction::triggered, this, [this, a, h](bool checked) {
            // Qt flips a checkable action before it emits triggered. Clicking an unticked item
            // arrives with checked true; the tick is put back to false, and the handler then sees
            // a hidden window and shows it. setChecked emits no triggered, so this does not
            // recurse.
            a->setChecked(!checked);
            (this->*h)(a);
        });
    }
    for (QAction *a : {TBItemAxesGraph, TBItemLabelsGraph, TBItemColorsGraph})
        TBSubMenuItemOutils->addAction(a);
    TBItemToolsLabelsGraph->addAction(TBItemToolsLabelsGraph_2);
    TBItemToolsColorsGraph->addAction(TBItemToolsColorsGraph_2);
    TBSubMenuItemOutils->addSeparator();

    // The operator list.
    TBItemListeOperateurs = item(QStringLiteral("TBItemListeOperateurs"), QStringLiteral("Liste des opérateurs"));
    TBItemListeOperateursMenu1 = item(QStringLiteral("TBItemListeOperateursMenu1"), QStringLiteral("Liste des opérateurs"));
    TBItemListeOperateursMenu2 =
        item(QStringLiteral("TBItemListeOperateursMenu2"), QStringLiteral("&Liste de tous les opérateurs..."));
    // The list is shared between windows and may already be open when this one is built, so the
    // ticks start from its real visibility.
    const bool listShown = FormListeOperateurs() && FormListeOperateurs()->TBToolWindowListeOperateurs
                           && FormListeOperateurs()->TBToolWindowListeOperateurs->isVisible();
    for (QAction *a : {TBItemListeOperateurs, TBItemListeOperateursMenu1, TBItemListeOperateursMenu2}) {
        a->setCheckable(true);
        a->setChecked(listShown);
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            // The tick is undone as for the option tools, so the toggle receives the state from
            // before the click.
            a->setChecked(!checked);
            ToggleListeDesOperateursClick(a);
        });
    }
    // The bar is looked up by object name; without it the item still exists and is simply not
    // placed there.
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique")))
        bar->addAction(TBItemListeOperateurs);
    // Null when the menu bar has no such menu. The pointer is tested again for the history item
    // further down.
    QMenu *windows = menuBarMenu(this, QStringLiteral("Fe&nêtres"));
    if (windows)
        windows->addAction(TBItemListeOperateursMenu1);
    OperatorsMenu->addAction(TBItemListeOperateursMenu2);

    // History, erasing stored operators, text options.
    OcmdFHistorique = item(QStringLiteral("OcmdFHistorique"), QStringLiteral("Historique"));
    Historique1 = item(QStringLiteral("Historique1"), QStringLiteral("&Historique..."));
    for (QAction *a : {OcmdFHistorique, Historique1}) {
        // Without a calculator there is no history to show; with it, the items are enabled
        // and disabled with the history commands of every window.
        if (calculatorCommands())
            HistoryCommandFollows(a);
        else
            a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this] { OcmdFHistoriqueClick(); });
        TickFollowsWindow(a, QStringLiteral("FHistorique"));
    }
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique")))
        bar->addAction(OcmdFHistorique);
    if (windows)
        windows->addAction(Historique1);
    // Left enabled without a calculator, unlike the history and text option items, because its
    // handler falls back to the erase window.
    TBItemEraseSomeOperators =
        item(QStringLiteral("TBItemEraseSomeOperators"), QStringLiteral("Effacer cert&ains des opérateurs mémorisés..."));
    connect(TBItemEraseSomeOperators, &QAction::triggered, this, [this] { TBItemEraseSomeOperatorsClick(); });
    OperatorsMenu->addAction(TBItemEraseSomeOperators);
    TBItemTextOptions = item(QStringLiteral("TBItemTextOptions"), QStringLiteral("Options du &texte..."));
    // Decided once, while the window is built; a calculator linked afterwards does not enable the
    // item.
    TBItemTextOptions->setEnabled(calculatorCommands() != nullptr);
    connect(TBItemTextOptions, &QAction::triggered, this, [this] { ActionOptionsDuTexteExecute(); });
    TBSubMenuItemOutils->addAction(TBItemTextOptions);
    TBItemAfficheIcones = item(QStringLiteral("TBItemAfficheIcones"), QStringLiteral("Icônes des &menus"));
    TBItemAfficheIcones->setCheckable(true);
    TBItemAfficheIcones->setChecked(options().BMENUICONES);
    // Here the new tick is kept rather than undone: the handler reads it as the state wanted.
    connect(TBItemAfficheIcones, &QAction::triggered, this, [this] { TBItemAfficheIconesClick(); });
    TBSubMenuItemOutils->addAction(TBItemAfficheIcones);

    // The entry font.
    {
        ICalculatorCommands *c = calculatorCommands();
        // The font bar is built even without a calculator; it then gets an empty list of font
        // pictures.
        BuildEntryFontBar(this, c ? c->FontKindImages() : QList<QPixmap>(),
                          [](QObject *sender) { ApplyEntryFontToAll(sender); });
        // The window's editor and its bar follow every change of the entry font.
        FollowEntryFont(this, &RichEditFonction);
    }

    // The values of the drawn functions.
    TBItemSaveTab = item(QStringLiteral("TBItemSaveTab"), QStringLiteral("dans un fichier &texte"));
    connect(TBItemSaveTab, &QAction::triggered, this, [this] { TBItemSaveFunctionsTextTabClick(); });
    TBItemViewTab = item(QStringLiteral("TBItemViewTab"), QStringLiteral("&Données numériques des fonctions..."));
    TBItemViewTabToolBar = item(QStringLiteral("TBItemViewTabToolBar"), QStringLiteral("Données numériques des fonctions"));
    for (QAction *a : {TBItemViewTab, TBItemViewTabToolBar})
        connect(a, &QAction::triggered, this, [this] { TBItemViewTabClick(); });
    // Has to come after the three items are created, since the method skips those that are still
    // null.
    EnableValueTableItems(Core.Functions.FunctionCount() > 0);
    if (TBSubMenuItemFile) {
        QMenu *values = TBSubMenuItemFile->addMenu(QStringLiteral("Valeurs des fonctions tracées"));
        values->setObjectName(QStringLiteral("TBSubmenuItemFunctionValues"));
        values->addAction(TBItemSaveTab);
        values->addAction(TBItemViewTab);
    }
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique")))
        bar->addAction(TBItemViewTabToolBar);
}

// ---------------------------------------------------------------- option tool windows

namespace {

// Shows or hides the tool window of a kind; the two items of that window follow.
void toggleOptionTool(TFGraphiques &w, TOptionToolKind kind, QAction *sender, QAction *menuItem,
                      QAction *toolItem, bool checkBeforeCreation)
{
    // A reference to the window's own slot, so assigning to it below stores the tool for later
    // clicks and ties its lifetime to the graph window's share.
    std::shared_ptr<IOptionToolWindow2D> &tool = w.OptionToolWindows[size_t(kind)];
    // The tick still shows the state before the click, so a ticked sender means the window is
    // shown and must be hidden. A null sender always takes the showing path.
    if (sender && sender->isChecked()) {
        menuItem->setChecked(false);
        toolItem->setChecked(false);
        // Hiding keeps the object; the next click shows the same one again instead of calling the
        // factory.
        if (tool)
            tool->HideToolWindow();
        return;
    }
    // With this flag the items are already ticked while the factory runs, so each failure exit
    // below has to clear both ticks again.
    if (checkBeforeCreation) {
        menuItem->setChecked(true);
        toolItem->setChecked(true);
    }
    if (!tool) {
        const TOptionToolFactory &make = optionToolFactory();
        if (!make) {
            menuItem->setChecked(false);
            toolItem->setChecked(false);
            return;
        }
        // Only bad_alloc is turned into a message; any other exception leaves through the click
        // handler. The conversion to shared_ptr is inside the try because it allocates too.
        try {
            tool = std::shared_ptr<IOptionToolWindow2D>(make(w, kind));
        } catch (const std::bad_alloc &) {
            tool.reset();
        }
        // Covers both a caught bad_alloc and a factory that returned null.
        if (!tool) {
            menuItem->setChecked(false);
            toolItem->setChecked(false);
            outOfMemory();
            return;
        }
    }
    tool->ShowToolWindow();
    // For the axes window, which passes false for checkBeforeCreation, this is the first tick; for
    // the others it repeats the one made above.
    menuItem->setChecked(true);
    toolItem->setChecked(true);
}

} // namespace

// First click on either item: the sender is unticked, the window is made and shown, then both
// items are ticked. Second click: the sender is ticked, both ticks are cleared and the window is
// hidden.
void TFGraphiques::TBSubmenuItemToolsAxesGraphClick(QAction *sender)
{
    toggleOptionTool(*this, otkAxes, sender, TBItemAxesGraph, TBSubmenuItemToolsAxesGraph_2, false);
}

void TFGraphiques::TBItemToolsLabelsGraphClick(QAction *sender)
{
    toggleOptionTool(*this, otkLabels, sender, TBItemLabelsGraph, TBItemToolsLabelsGraph_2, true);
}

void TFGraphiques::TBItemToolsColorsGraphClick(QAction *sender)
{
    toggleOptionTool(*this, otkColors, sender, TBItemColorsGraph, TBItemToolsColorsGraph_2, true);
}

// Refreshes the tool as soon as it has been made, even while hidden; before its first opening
// there is nothing to do.
void TFGraphiques::RefreshColorsToolWindow()
{
    if (const auto &tool = OptionToolWindows[otkColors])
        tool->AllRefresh();
}

// Unlike the colours window, this one is refreshed only while it is visible.
void TFGraphiques::RefreshLabelsToolWindow()
{
    if (const auto &tool = OptionToolWindows[otkLabels]; tool && tool->ToolWindowVisible())
        tool->UpdateAllComponent();
}

// ---------------------------------------------------------------- operator list

void TFGraphiques::ToggleListeDesOperateursClick(QAction *item)
{
    // The clone and the main window identify themselves by different codes. setListItemsChecked is
    // passed along so that the ticks can change in every window and not just in the one clicked.
    ToggleOperatorList(clone_ ? pwClone2D : pwGraph2D, item, [this] { BSuspendResizeRedraw = true; },
                       &setListItemsChecked);
}

// ---------------------------------------------------------------- calculator commands

void TFGraphiques::OcmdFHistoriqueClick()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->ShowHistory();
}

void TFGraphiques::TBItemEraseSomeOperatorsClick()
{
    // The calculator's own command comes first; without a calculator the erase window is shown
    // directly, if there is one.
    if (ICalculatorCommands *c = calculatorCommands())
        c->EraseSomeOperators();
    else if (TFEffacerFonctions2 *w = FEffacerFonctions2())
        w->ShowModal();
}

void TFGraphiques::ActionOptionsDuTexteExecute()
{
    if (ICalculatorCommands *c = calculatorCommands())
        c->RunTextOptions(*this);
}

void TFGraphiques::TBItemAfficheIconesClick()
{
    // Qt has already flipped the tick, so isChecked gives the state the user asked for.
    SetMenuIconsShown(TBItemAfficheIcones->isChecked());
}

// ---------------------------------------------------------------- function values

void TFGraphiques::TBItemSaveFunctionsTextTabClick()
{
    const TTabExportFactory &make = tabExportFactory();
    // The item is disabled without a factory, but the handler can also be called directly, so it
    // tests again and does nothing.
    if (!make)
        return;
    // The dialog belongs to this call and is destroyed on return, so each export makes a new one.
    std::unique_ptr<ITabExportDialog2D> dialog;
    try {
        dialog = make(*this);
    } catch (const std::bad_alloc &) {
        dialog.reset();
    }
    if (!dialog) {
        outOfMemory();
        return;
    }
    dialog->Execute();
}

void TFGraphiques::TBItemSaveFunctionBinaryTabClick(QAction *sender)
{
    // Item tags count functions from 1: tag 3 gives index 2. A tag of 0 or a null sender gives -1,
    // which the range test rejects.
    const int i = sender ? ItemTag(sender) - 1 : -1;
    if (i < 0 || i >= Core.Functions.FunctionCount())
        return;
    // With no writer installed the click does nothing. The writer's bool result is not used here.
    if (const auto &write = functionTableWriters().TableFile)
        write(*this, i);
}

void TFGraphiques::TBItemSaveFunctionExcelTabClick(QAction *sender)
{
    // Same tag rule as for the table file: tag 1 is function 0, and an index at or past the
    // current function count is refused.
    const int i = sender ? ItemTag(sender) - 1 : -1;
    if (i < 0 || i >= Core.Functions.FunctionCount())
        return;
    if (const auto &write = functionTableWriters().Excel)
        write(*this, i);
}

// Reads the factories anew at each call, so one installed after the window was built takes effect
// the next time this runs. The items may still be null and are then skipped.
void TFGraphiques::EnableValueTableItems(bool hasFunctions)
{
    // Nothing to list or export without a function (nor without the windows that do it).
    if (TBItemSaveTab)
        TBItemSaveTab->setEnabled(hasFunctions && tabExportFactory());
    for (QAction *a : {TBItemViewTab, TBItemViewTabToolBar})
        if (a)
            a->setEnabled(hasFunctions && tabViewerFactory());
}

void TFGraphiques::TBItemViewTabClick()
{
    // The viewer is made once and reused. A minimised one is restored before it is shown.
    if (ViewTab) {
        if (ViewTab->Minimised())
            ViewTab->Restore();
        ViewTab->ShowViewer();
        return;
    }
    const TTabViewerFactory &make = tabViewerFactory();
    if (!make)
        return;
    try {
        // Stored in the window, so the viewer outlives this click. If creation fails the member
        // stays null and the next click tries again.
        ViewTab = std::shared_ptr<ITabViewer2D>(make(*this));
    } catch (const std::bad_alloc &) {
        ViewTab.reset();
    }
    if (!ViewTab) {
        outOfMemory();
        return;
    }
    ViewTab->ShowViewer();
}

} // namespace jorvane
