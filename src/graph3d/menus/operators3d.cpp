// The operators of the 3D windows: the operator pads attached to a window, the operator menus,
// the typing aids of the entry, the stored operators' commands and the operator files. What
// the 2D windows and the calculator do alike is their code (operator menus, typing aids, pad
// drops, the operator-file reader and writer); here are the 3D windows' own menus, dialogs and
// refreshes.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

#include "catalogue/entrydrops.h"
#include "catalogue/examplemode.h"
#include "catalogue/examplewindow.h"
#include "catalogue/operatorlist.h"
#include "catalogue/operatorpads.h"
#include "catalogue/renamewindow.h"
#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/operatorpictures.h"
#include "controls/widgets/recentfilelist.h"
#include "documents/operatorfile.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/links/calculatorlinks.h"
#include "graph3d/menus/operators3d.h"
#include "graphwidgets/menus/operatorfiledialogs.h"
#include "graphwidgets/objects/toolpictures.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "language/optable/operatormemory.h"
#include "language/optable/operatorstore.h"
#include "language/entry/memorise.h"
#include "common/program/options.h"
#include "controls/pictures/screenanimations.h"
#include "controls/popups/toolbaritem.h"
#include "platform/shareditems.h"
#include "platform/windowticks.h"
#include "settings/textoptions.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// One row per operator mode: object name and caption of the tool bar item, then object name and
// caption of the menu item. The names are read as Latin-1, but the captions as UTF-8 because they
// hold accented letters.
struct Ops3DModeText {
    const char *item, *itemCaption, *menuItem, *menuCaption;
};
// The row number is the mode number: buildOperatorControls reads row `mode` to make
// ModeItems[mode] and ModeMenuItems[mode], so the rows must keep the order of the mode constants.
// A new mode without its row would get null texts, and so an item with no name and no caption.
const Ops3DModeText ops3DModeTexts[OperatorModeCount] = {
    {"OcmdModeStandard", "Fonctions standard", "TBItemFonctionsStandard", "F&onctions standard..."},
    {"OcmdModeEtendues", "Fonctions et polynômes étendus", "TBItemFonctionsEtendues", "&Fonctions étendues..."},
    {"OcmdModeElliptiques", "Intégrales élliptiques", "TBItemElliptiques", "&Intégrales élliptiques..."},
    {"OcmdModeConstantes", "Constantes", "TBItemConstantes", "&Constantes..."},
    {"OcmdModeTableaux", "Opérateurs de tableaux", "TBItemTableaux", "&Opérateurs de tableaux..."},
    {"OcmdModeCommandes", "Commandes", "TBItemCommandes", "&Commandes..."},
};

// A command of the calculator, run through the commands it installed (none: nothing).
void ops3DCalculatorCommand(void (ICalculatorCommands::*command)())
{
    if (ICalculatorCommands *c = calculatorCommands())
        (c->*command)();
}

// The recent operator files of the calculator (kind 1 of its lists).
constexpr int Ops3DRecentOperators = 1;

// The 3D window that owns a menu item (through its parent menus).
TFGraphiques3D *ops3DOwnerOf(QAction *item)
{
    // The walk starts at the parent of the item, not at the item itself, and stops at the first 3D
    // window or at the top of the tree. A null item gives a null result, which the callers test.
    QObject *o = item ? item->parent() : nullptr;
    while (o && !qobject_cast<TFGraphiques3D *>(o))
        o = o->parent();
    return qobject_cast<TFGraphiques3D *>(o);
}

// Both 3D windows, and the caller while it is made (not yet either of them).
std::vector<TFGraphiques3D *> ops3DWindows(TFGraphiques3D *caller)
{
    // buildOperatorControls refreshes the menus at its end, when the two accessors may not yet
    // return the window being made. Adding the caller gets its menus filled too, and the search
    // before the insertion keeps a window that is already listed from being handled twice.
    std::vector<TFGraphiques3D *> windows;
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            windows.push_back(w);
    if (std::find(windows.begin(), windows.end(), caller) == windows.end())
        windows.push_back(caller);
    return windows;
}

// The stored operators as the 3D windows follow them: drawn functions marked or rebound, the
// menus and the save commands.
class Graph3DStoredOperatorWindows final : public IStoredOperatorWindows {
public:
    // The host that was installed before this one. The overrides do the work of the 3D windows and
    // then pass the call on, so the earlier host still hears of each event.
    IStoredOperatorWindows *Previous = nullptr;
    void OperatorChanged(const QString &name) override
    {
        // The drawn functions are only flagged here; no redraw is started by this notice.
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            if (w)
                MarkDependentSurfaces(*w, name);
        if (Previous)
            Previous->OperatorChanged(name);
    }
    void StoredOperatorsErased(const std::vector<QString> &slotNames) override
    {
        // The surfaces are rebound or dropped before the earlier host is told of the erasure.
        for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
            if (w)
                RebindSurfaces(*w, slotNames);
        if (Previous)
            Previous->StoredOperatorsErased(slotNames);
    }
    void EnableStoredOperatorCommands(bool enabled) override
    {
        SetStoredOperatorCommandsEnabled(enabled);
        if (Previous)
            Previous->EnableStoredOperatorCommands(enabled);
    }
    void StoredOperatorListsChanged() override
    {
        // One window is enough, because PListeDesFonctions refills the menus of both 3D windows.
        // The clone is asked only when the main 3D window does not exist.
        if (TFGraphiques3D *w = FGraphiques3D() ? FGraphiques3D() : FGraphiques3DClone())
            w->PListeDesFonctions();
        if (Previous)
            Previous->StoredOperatorListsChanged();
    }
    void DocumentModified() override
    {
        // The 3D windows have nothing of their own to do for this event, but it must still be
        // passed on or the earlier host would miss it.
        if (Previous)
            Previous->DocumentModified();
    }
};

// The clash question's definitions cut to the screen's width less 100 pixels, in the font of
// the message boxes.
QString ops3DFitClashText(const QString &text)
{
    // With no primary screen a width of 1024 is assumed, which leaves 924 pixels for the text; a
    // screen 1920 pixels wide leaves 1820.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int width = (screen ? screen->geometry().width() : 1024) - 100;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    QString fitted;
    // FitTextToWidth also hands back a number through this argument; nothing here uses it.
    int used = 0;
    FitTextToWidth(text, QString(), QStringLiteral("..."), width,
                   [&metrics](const QString &t) { return metrics.horizontalAdvance(t); }, fitted, used);
    return fitted;
}

} // namespace

// ---------------------------------------------------------------- hooks

void MarkDependentSurfaces(TFGraphiques3D &w, const QString &name)
{
    // DependsOn decides by operator name, so a function that does not use the changed operator
    // keeps its computed state. Empty places in the list are skipped.
    for (const CFcompositePtr &f : w.Functions.Functions)
        if (f && f->DependsOn(name))
            f->SetToRecompute(true);
}

// Called after stored operators have been erased, with the slot names that the remaining calls are
// to be bound to. A function that can be rebound stays; the others are removed.
void RebindSurfaces(TFGraphiques3D &w, const std::vector<QString> &slotNames)
{
    bool dropped = false;
    // The rows are visited from the last to the first, so that removing one does not shift those
    // still to be visited. With four functions of which rows 1 and 3 go, the visits are 3, 2, 1,
    // 0; going upwards, the function after a removed one would be skipped.
    for (int r = w.Functions.FunctionCount() - 1; r >= 0; --r) {
        CFcomposite *f = w.Functions.Functions[std::size_t(r)].get();
        // A null function fails this test as well, so its row is deleted like that of a function
        // that cannot be rebound.
        if (f && RebindStoredOperators(*f, slotNames))
            continue;
        // It calls an erased operator: it goes, with its surface.
        w.Surfaces.DeleteFunction(r);
        dropped = true;
    }
    // The redraw comes once, after the last row, however many functions went. If they were all
    // rebound, neither the list flag nor the picture is touched.
    if (dropped) {
        w.FunctionListChanged = true;
        w.RedrawFromCacheNow();
    }
}

void InstallGraph3DStoredOperatorWindows()
{
    // Static, because its address is handed to the store and must stay valid after this function
    // returns.
    static Graph3DStoredOperatorWindows stored;
    // Installed once: a host installed later keeps a pointer to this one.
    if (&storedOperatorWindows() == &stored || stored.Previous)
        return;
    // The current host has to be read before it is replaced. In the other order Previous would
    // point to this object itself, and the first notice passed on would call itself without end.
    stored.Previous = &storedOperatorWindows();
    setStoredOperatorWindows(&stored);
}

// ---------------------------------------------------------------- building

void TFGraphiques3D::buildOperatorControls()
{
    // Both 3D windows come through here; for the second one the call finds the host in place and
    // returns at once.
    InstallGraph3DStoredOperatorWindows();
    // The window is the parent of the actions made here, so they live as long as it does. A null
    // owner makes an action that is not placed yet, as for TBItemListeOperateursMenu1 and
    // TBItemAllQuit.
    auto action = [this](QWidget *owner, const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        if (owner)
            owner->addAction(a);
        return a;
    };
    QToolBar *bar = addToolBar(QStringLiteral("Opérateurs"));
    bar->setObjectName(QStringLiteral("TBToolbarOperateurs"));
    OperatorsMenu = menuBar()->addMenu(QStringLiteral("O&pérateurs"));
    OperatorsMenu->setObjectName(QStringLiteral("TBSubMenuItemOperators"));
    QMenu *m = OperatorsMenu;
    for (int mode = 0; mode < OperatorModeCount; ++mode) {
        const Ops3DModeText &t = ops3DModeTexts[mode];
        QAction *item = action(bar, QString::fromLatin1(t.item), QString::fromUtf8(t.itemCaption));
        item->setCheckable(true);
        // The item passes itself, since the handler finds both the window and the mode by looking
        // for this pointer in ModeItems.
        connect(item, &QAction::triggered, this, [this, item] { cmdModeStandard_Click(item); });
        ModeItems[size_t(mode)] = item;
        QAction *menuItem = action(m, QString::fromLatin1(t.menuItem), QString::fromUtf8(t.menuCaption));
        menuItem->setCheckable(true);
        // The handler sets the tick.
        connect(menuItem, &QAction::triggered, this, [this, menuItem, mode](bool checked) {
            // Qt has already flipped the tick of a checkable item when it emits triggered, so this
            // puts it back. The tick then still tells the true state if the handler returns early.
            // setChecked does not emit triggered, so the handler is not entered again.
            menuItem->setChecked(!checked);
            OpenPadClick(mode);
        });
        ModeMenuItems[size_t(mode)] = menuItem;
    }
    m->addSeparator();
    TBItemMemoriser = action(m, QStringLiteral("TBItemMemoriser"), QStringLiteral("&Mémoriser un opérateur"));
    // There is nothing to memorise until an offer is made; the item's state is then set by
    // SetMemoriseOffer and again when the menu opens.
    TBItemMemoriser->setEnabled(false);
    connect(TBItemMemoriser, &QAction::triggered, this, [this] { AOLButtonMemoriserClick(); });
    // The memorise offer of the entry; hidden, it forgets the definition it offered.
    TBToolbarButtonMemoriser = MakeEntryMemoriseToolBar(LabelEntrezVotreFonction, AOLButtonMemoriser);
    // The number picks the pending definition of this window: 5 for the clone, 4 for the main 3D
    // window. SetMemoriseOffer and AOLButtonMemoriserClick use the same pair, and the three must
    // agree or one window would clear or store the definition of the other.
    connect(TBToolbarButtonMemoriser, &QToolBar::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            pendingDefinition(clone_ ? 5 : 4).clear();
    });
    connect(AOLButtonMemoriser, &QPushButton::clicked, this, [this] { AOLButtonMemoriserClick(); });
    TBItemEraseAllOperators = action(m, QStringLiteral("TBItemEraseAllOperators"),
                                     QStringLiteral("Effacer &tous les opérateurs mémorisés..."));
    connect(TBItemEraseAllOperators, &QAction::triggered, this, [this] { ViderToutesLesFonctions(); });
    TBItemEraseSomeOperators = action(m, QStringLiteral("TBItemEraseSomeOperators"),
                                      QStringLiteral("Effacer cert&ains des opérateurs mémorisés..."));
    connect(TBItemEraseSomeOperators, &QAction::triggered, this, [this] { TBItemEraseSomeOperatorsClick(); });
    TBItemRenameOperator = action(m, QStringLiteral("TBItemRenameOperator"),
                                  QStringLiteral("&Renommer un opérateur mémorisé/modifier sa description"));
    connect(TBItemRenameOperator, &QAction::triggered, this, [this] { RunRenameWindow(this); });
    // Kept for its place in the menu: it does nothing.
    TBItemOperatorsAsDefault =
        action(m, QStringLiteral("TBItemOperatorsAsDefault"), QStringLiteral("O&pérateurs par défaut..."));
    TBItemOperatorsAsDefault->setVisible(false);

    // The set is unpacked into members here, and operatorMenuSet packs the same members again
    // whenever the menus are refilled. The order of the calls that follow fixes the order of the
    // entries in the menu.
    const TOperatorMenuSet set = BuildOperatorMenuSet(m);
    TBSubMenuItemUserOperators = set.UserOperators;
    TBSubMenuItemStandOperators = set.StandOperators;
    // The entry's pop-up inserts from the same two submenus.
    if (TBSubmenuItemInsererOp && TBSubMenuItemUserOperators && TBSubMenuItemStandOperators)
        TBSubmenuItemInsererOp->addActions(
            {TBSubMenuItemUserOperators->menuAction(), TBSubMenuItemStandOperators->menuAction()});
    TBSubmenuItemModifyCons = set.ModifyCons;
    TBSubmenuItemTabSave = set.TabSave;
    TBSubmenuItemVisuTable = set.VisuTable;
    ActionEnregistrerLesFonctionsSous = set.SaveAs;
    ActionEnregistrerLesFonctionsDirect = set.SaveDirect;
    // A constant's value is changed through the main 2D window's dialog.
    connect(TBSubmenuItemModifyCons, &QMenu::triggered, this, [this](QAction *a) { SubItemModifyConsClick(a); });
    connect(ActionEnregistrerLesFonctionsSous, &QAction::triggered, this,
            [this] { ActionEnregistrerLesFonctionsSousExecute(); });
    connect(ActionEnregistrerLesFonctionsDirect, &QAction::triggered, this,
            [this] { ActionEnregistrerLesFonctionsDirectExecute(); });
    ActionChargerDesFonctions =
        action(m, QStringLiteral("ActionChargerDesFonctions"), QStringLiteral("&Charger des opérateurs..."));
    connect(ActionChargerDesFonctions, &QAction::triggered, this, [this] { ActionChargerDesFonctionsExecute(); });
    // The stored tables' items and the table loading (built with the value tables).
    connect(TBSubmenuItemVisuTable, &QMenu::triggered, this, [this](QAction *a) { VisualiserTableau(a); });
    connect(TBSubmenuItemTabSave, &QMenu::triggered, this, [this](QAction *a) { EnregistrerTableau(a); });
    // The item gets its place here only if it was created before this method runs; the same holds
    // for the insertion submenu above.
    if (TBItemLoadTable)
        m->addAction(TBItemLoadTable);
    m->addSeparator();

    TBItemListeOperateurs = action(bar, QStringLiteral("TBItemListeOperateurs"), QStringLiteral("Liste des opérateurs"));
    TBItemListeOperateursMenu1 =
        action(nullptr, QStringLiteral("TBItemListeOperateursMenu1"), QStringLiteral("Liste des opérateurs"));
    TBItemListeOperateursMenu2 =
        action(m, QStringLiteral("TBItemListeOperateursMenu2"), QStringLiteral("&Liste de tous les opérateurs..."));
    // The operator list may already be open when this window is made, so the starting tick is read
    // from it. Both the form and its tool window are tested for null first.
    const bool listShown = FormListeOperateurs() && FormListeOperateurs()->TBToolWindowListeOperateurs
                           && FormListeOperateurs()->TBToolWindowListeOperateurs->isVisible();
    // These three items stand for one state. The click puts back the tick that Qt flipped, and the
    // toggle then has the ticks set through CheckListeOperateursItems.
    for (QAction *a : {TBItemListeOperateurs, TBItemListeOperateursMenu1, TBItemListeOperateursMenu2}) {
        a->setCheckable(true);
        a->setChecked(listShown);
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            ToggleListeDesOperateursClick(a);
        });
    }
    TBItemOperatorsDescription2 = action(m, QStringLiteral("TBItemOperatorsDescription2"),
                                         QStringLiteral("&Description des opérateurs..."));
    connect(TBItemOperatorsDescription2, &QAction::triggered, this, [this] { TBItemOperatorsDescription2Click(); });
    OcmdFHistorique = action(bar, QStringLiteral("OcmdFHistorique"), QStringLiteral("Historique"));
    Historique1 = action(m, QStringLiteral("Historique1"), QStringLiteral("&Historique..."));
    for (QAction *a : {OcmdFHistorique, Historique1}) {
        connect(a, &QAction::triggered, this, [] { ops3DCalculatorCommand(&ICalculatorCommands::ShowHistory); });
        TickFollowsWindow(a, QStringLiteral("FHistorique"));
        // Enabled and disabled with the history commands of every window.
        HistoryCommandFollows(a);
    }
    TBItemAlgoParameters =
        action(m, QStringLiteral("TBItemAlgoParameters"), QStringLiteral("&Paramètres des algorithmes..."));
    // Its twin on the tool bar, beside the operator list and the history.
    TBItem1 = action(bar, QStringLiteral("TBItem1"), QStringLiteral("Paramètres des algorithmes"));
    for (QAction *a : {TBItemAlgoParameters, TBItem1})
        connect(a, &QAction::triggered, this, [this] { TBItemAlgoParametersClick(); });
    TBItemAbout = action(m, QStringLiteral("TBItemAbout"), QStringLiteral("À &propos de Jorvane..."));
    connect(TBItemAbout, &QAction::triggered, this, [this] { TBItemAboutClick(); });
    // Placed at the end of the File menu.
    TBItemAllQuit = action(nullptr, QStringLiteral("TBItemAllQuit"), QStringLiteral("&Tout quitter"));
    connect(TBItemAllQuit, &QAction::triggered, this, [this] { TBItemAllQuitClick(); });
    SpeedButtonPunaise = new QPushButton(this);
    SpeedButtonPunaise->setObjectName(QStringLiteral("SpeedButtonPunaise"));
    SpeedButtonPunaise->setToolTip(QStringLiteral("Maintenir affiché/ne pas maintenir affiché"));
    SpeedButtonPunaise->setCheckable(true);
    // The picture shows the current state of FunctionNewsPinned, so a window made while the flag
    // is set starts with the right icon.
    SpeedButtonPunaise->setIcon(PinPicture(FunctionNewsPinned));
    SpeedButtonPunaise->hide();
    connect(SpeedButtonPunaise, &QPushButton::clicked, this, [this] { SpeedButtonPunaiseClick(); });

    // The menus follow the store each time they open.
    connect(m, &QMenu::aboutToShow, this, [this] {
        // The lists are refilled first, because the last loop below looks at whether the submenus
        // are empty.
        PListeDesFonctions();
        // isHidden is asked, not isVisible: it tells whether the bar itself was hidden, whatever
        // the state of its parent window.
        SetMemoriseItem(TBItemMemoriser, !TBToolbarButtonMemoriser->isHidden(), AOLButtonMemoriser->text());
        const bool any = AnyStoredOperator();
        for (QAction *a : {TBItemRenameOperator, TBItemEraseSomeOperators, TBItemEraseAllOperators})
            a->setEnabled(any);
        // A submenu is greyed through its menu action, which is the entry seen in the parent menu.
        for (QMenu *sub : {TBSubmenuItemTabSave, TBSubmenuItemVisuTable, TBSubmenuItemModifyCons})
            sub->menuAction()->setEnabled(!sub->actions().isEmpty());
    });

    // The typing aids of the entry and the operator buttons dropped on it.
    TypingAids.TourRunning = [] { return GuidedTourRunning(); };
    // This is a function rather than a stored value, so the look is read from the text options at
    // the moment it is needed. The pictures, in contrast, are made once here.
    TypingAids.Look = [] { return EntryLookFromTextOptions(); };
    TypingAids.Pictures = MakeOperatorListPictures();
    InstallEntryDropFilter(RichEditFonction, [this](QPushButton *b, QWidget *target) { Button1EndDrag(b, target); });
    // The first filling must come after the menus and save actions have been stored in their
    // members, since it reads them through operatorMenuSet.
    PListeDesFonctions();
}

// The values are given by position, so their order must follow the declaration of
// TOperatorMenuSet. The set holds pointers to this window's menus and actions, not copies of them.
TOperatorMenuSet TFGraphiques3D::operatorMenuSet() const
{
    return {TBSubMenuItemUserOperators, TBSubMenuItemStandOperators, TBSubmenuItemModifyCons,
            TBSubmenuItemTabSave,       TBSubmenuItemVisuTable,      ActionEnregistrerLesFonctionsSous,
            ActionEnregistrerLesFonctionsDirect};
}

// ---------------------------------------------------------------- pads

void TFGraphiques3D::cmdModeStandard_Click(int mode)
{
    // A mode outside 0 to OperatorModeCount - 1 is ignored, which keeps the index into ModeItems
    // in range.
    if (mode >= 0 && mode < OperatorModeCount)
        cmdModeStandard_Click(ModeItems[size_t(mode)]);
}

void TFGraphiques3D::OpenPadClick(int mode)
{
    IOperatorPads &pads = operatorPads();
    // The pad must exist before its geometry is asked for below.
    if (!pads.Exists(mode))
        pads.Create(mode);
    // The right edge of the pad is put on the right edge of the window, with the tops level. For a
    // window at x = 200 and 900 wide, a pad 300 wide goes to x = 800. The standard mode is not
    // moved.
    if (mode != omStandard) {
        const QRect p = pads.Geometry(mode);
        const QRect w = frameGeometry();
        pads.Move(mode, QPoint(w.x() + w.width() - p.width(), w.y()));
    }
    // The tool bar item is passed even though the click came from the menu, because the handler
    // does not look among ModeMenuItems.
    cmdModeStandard_Click(ModeItems[size_t(mode)]);
}

// Switches the pad of the item's mode on or off for the window that owns the item. PadModes holds
// the state and the ticks are set from it, so the tick left by the click is never consulted.
void TFGraphiques3D::cmdModeStandard_Click(QAction *sender)
{
    // The owning window and the mode of the item.
    TFGraphiques3D *target = nullptr;
    // Only the ModeItems of the two registered 3D windows are searched. A pointer found in neither
    // leaves target null, and the call does nothing.
    int mode = -1;
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        for (int m = 0; w && m < OperatorModeCount; ++m)
            if (w->ModeItems[size_t(m)] == sender) {
                target = w;
                mode = m;
            }
    if (!target)
        return;
    if (TForm1Exemples *examples = Form1Exemples(); examples && examples->isVisible())
        examples->close();
    TFGraphiques3D *other = target == FGraphiques3D() ? FGraphiques3DClone() : FGraphiques3D();
    IOperatorPads &pads = operatorPads();
    // This is a reference, so the assignments below change the window's own state. The old value
    // is copied first, before the example mode is left and before either branch sets the flag.
    bool &flag = target->PadModes[size_t(mode)];
    const bool wasOn = flag;
    if (!pads.Exists(mode))
        pads.Create(mode);
    // The calculator's own buttons, and the extended and elliptic pads, leave their example mode.
    if (mode == omStandard || mode == omEtendues || mode == omElliptiques)
        if (TPadSwitches *member = PadMember(mode); member && member->ExampleMode)
            cmdExemplesClick(mode);
    const QString title = PadName(mode);
    const QString served = PadWindowName(target->IsClone() ? pwClone3D : pwGraph3D);
    ICalculatorLink *calculator = calculatorLink();
    IPadWindows *windows = padWindows();
    if (wasOn) {
        // Switching off hands the pad back to the calculator. The standard mode gets its plain
        // title and stays open, while another pad gets the calculator's name after \"=>\", has its
        // calculator item ticked and is closed.
        flag = false;
        target->ModeItems[size_t(mode)]->setChecked(false);
        if (mode == omStandard) {
            if (calculator)
                calculator->UpdateCaption();
            pads.SetCaption(mode, title);
        } else {
            pads.SetCaption(mode, title + QStringLiteral("=>") + PadWindowName(pwCalculator));
            pads.SetCalculatorItemChecked(mode, true);
            pads.Close(mode);
            target->raise();
        }
    } else {
        flag = true;
        if (mode != omStandard) {
            pads.SetCalculatorItemChecked(mode, false);
            const QRect p = pads.Geometry(mode);
            const QRect t = target->frameGeometry();
            // The position is worked out as in OpenPadClick but also kept on the screen, and it is
            // set before the pad is shown so that it does not appear elsewhere first.
            pads.Move(mode, KeepPadOnScreen(QPoint(t.x() + t.width() - p.width(), t.y()), p.size(), PadScreen()));
        }
        pads.ShowAndRaise(mode);
        target->ModeItems[size_t(mode)]->setChecked(true);
        // One graph window at a time holds a pad.
        if (IGraph2DLink *link = graph2DLink())
            link->ReleasePad(mode);
        // The calculator's caption is refreshed before the pad's caption is set, so that the text
        // set below is the later one. The branch for switching off keeps the same order.
        if (mode == omStandard && !target->IsClone() && calculator)
            calculator->UpdateCaption();
        // The elliptic pad of the clone has its own fixed text; the other cases take the name
        // given by PadWindowName.
        const QString window = mode == omElliptiques && target->IsClone() ? QStringLiteral("Clône gr") : served;
        pads.SetCaption(mode, title + QStringLiteral("=>") + window);
        // The other 3D window loses the pad: its flag and both its ticks are cleared together.
        // With the flag left on, the next click there would take the branch for switching off a
        // pad that this window now holds.
        if (other) {
            other->PadModes[size_t(mode)] = false;
            other->ModeItems[size_t(mode)]->setChecked(false);
            other->ModeMenuItems[size_t(mode)]->setChecked(false);
        }
        // The calculator's item of its own standard functions shows them; its item of a pad
        // no longer does.
        if (windows)
            windows->SetPadMenuItemChecked(pwCalculator, mode, mode == omStandard);
    }
    // Set from the flag after both branches, so the menu tick agrees with the tool bar tick
    // whichever item was clicked.
    target->ModeMenuItems[size_t(mode)]->setChecked(flag);
}

// ---------------------------------------------------------------- menus

void TFGraphiques3D::ResetMemoriseCommand()
{
    // An empty caption stands for no offer, and it also clears the pending definition.
    SetMemoriseOffer(QString());
}

void TFGraphiques3D::SetMemoriseOffer(const QString &caption)
{
    // A hidden offer is forgotten, also while the window itself is hidden.
    if (caption.isEmpty())
        pendingDefinition(clone_ ? 5 : 4).clear();
    ShowMemoriseToolBar(TBToolbarButtonMemoriser, AOLButtonMemoriser, TBItemMemoriser, caption);
}

void TFGraphiques3D::AOLButtonMemoriserClick()
{
    // Nothing is memorised while the program is busy; the offer stays as it is.
    if (!busyState().NotBusy())
        return;
    // The qualified name reaches the free function that the windows share; without it the name
    // would be looked up as this method. The definition is stored by the callback, which names
    // this window's pending definition and entry.
    jorvane::AOLButtonMemoriserClick([this] { MemoriseOfferedDefinition(clone_ ? 5 : 4, RichEditFonction, menuBar()); });
}

void TFGraphiques3D::PListeDesFonctions()
{
    // Whether the store is empty is asked once, and the answer is applied before the menus are
    // filled.
    const bool any = AnyStoredOperator();
    // Every window's stored-operator menus and save commands (the calculator's among them).
    SetStoredOperatorCommandsEnabled(any);
    // Each window's items get a handler bound to that window, so the menus of both can be refilled
    // from a call made on either one.
    for (TFGraphiques3D *w : ops3DWindows(this)) {
        FillStoredOperatorMenu(w->TBSubMenuItemUserOperators, w->menuBar()->font(),
                               [w](QAction *a) { w->FonctionsItems_Click(a); });
    }
    PListeDesOperateurs();
}

void TFGraphiques3D::PListeDesOperateurs()
{
    // The two names passed differ only in the case of one letter, so take care not to merge them
    // by mistake.
    for (TFGraphiques3D *w : ops3DWindows(this))
        FillOperatorMenus(w->operatorMenuSet(),
                          w->IsClone() ? QStringLiteral("operateurscommandes") : QStringLiteral("operateursCommandes"),
                          false, [w](QAction *a) { w->OperateursItems_Click(a); });
}

void TFGraphiques3D::FonctionsItems_Click(QAction *sender)
{
    // The text goes to the window that owns the item, which need not be the one this method was
    // called on. An item outside a 3D window does nothing.
    TFGraphiques3D *w = ops3DOwnerOf(sender);
    if (!w)
        return;
    w->ResetMemoriseCommand();
    // The template is turned into two texts, both given to the entry. The flag is true for stored
    // operators and false for the others in OperateursItems_Click.
    const TInsertTexts t = OperatorTemplateToSymbol(OperatorItemTemplate(sender, true));
    InsertIntoEntryEdit(w->RichEditFonction, EntryLookFromTextOptions(), t.InsertText, t.HeadText);
}

void TFGraphiques3D::OperateursItems_Click(QAction *sender)
{
    TFGraphiques3D *w = ops3DOwnerOf(sender);
    // An item with no data also reads as 0, so an entry that carries no number inserts nothing and
    // leaves the memorise offer in place.
    if (!w || sender->data().toInt() == 0)
        return;
    w->ResetMemoriseCommand();
    const TInsertTexts t = OperatorTemplateToSymbol(OperatorItemTemplate(sender, false));
    InsertIntoEntryEdit(w->RichEditFonction, EntryLookFromTextOptions(), t.InsertText, t.HeadText);
}

void TFGraphiques3D::CheckListeOperateursItems(bool checked)
{
    // An installed hook replaces the whole search below; it is not called in addition to it.
    if (const auto &hook = operatorListHosts().SetListItemsChecked) {
        hook(checked);
        return;
    }
    // The first two places are for the 2D windows and stay null when there is no link or the
    // window is missing. The last loop skips the null places.
    QList<QWidget *> windows = {nullptr, nullptr, FGraphiques3D(), FGraphiques3DClone()};
    if (IGraph2DLink *link = graph2DLink())
        for (int which : {0, 1})
            if (IPanelOwner *w = link->Window2D(which))
                windows[which] = w->PanelOwnerWidget();
    for (QWidget *w : windows)
        if (w)
            for (const char *name : {"TBItemListeOperateurs", "TBItemListeOperateursMenu1", "TBItemListeOperateursMenu2"})
                if (auto *item = w->findChild<QAction *>(QLatin1String(name)))
                    item->setChecked(checked);
}

void TFGraphiques3D::ToggleListeDesOperateursClick(QAction *item)
{
    // The window's identity and the clicked item go to the shared toggle, along with two
    // callbacks: one sets Resizing in this window, the other sets the ticks in the windows that
    // have these items.
    ToggleOperatorList(clone_ ? pwClone3D : pwGraph3D, item, [this] { Resizing = true; },
                       &TFGraphiques3D::CheckListeOperateursItems);
}

// ---------------------------------------------------------------- the calculator's commands

void TFGraphiques3D::TBItemEraseSomeOperatorsClick()
{
    ops3DCalculatorCommand(&ICalculatorCommands::EraseSomeOperators);
}

void TFGraphiques3D::TBItemOperatorsDescription2Click()
{
    // The item of this window is the sender: the browser opens without choosing a list.
    if (ICalculatorCommands *c = calculatorCommands())
        c->ShowOperatorsDescription(TBItemOperatorsDescription2);
}

void TFGraphiques3D::TBItemAlgoParametersClick() { ops3DCalculatorCommand(&ICalculatorCommands::ShowAlgoParameters); }

void TFGraphiques3D::TBItemAboutClick() { ops3DCalculatorCommand(&ICalculatorCommands::ShowAbout); }

void TFGraphiques3D::TBItemAllQuitClick() { ops3DCalculatorCommand(&ICalculatorCommands::QuitAll); }

void TFGraphiques3D::SpeedButtonPunaiseClick()
{
    // The flag decides, and the button's tick and picture are both set from it, so they cannot
    // drift apart through the button's own flip.
    FunctionNewsPinned = !FunctionNewsPinned;
    SpeedButtonPunaise->setChecked(FunctionNewsPinned);
    SpeedButtonPunaise->setIcon(PinPicture(FunctionNewsPinned));
}

// ---------------------------------------------------------------- typing aids

void TFGraphiques3D::ExtendText(TEntryRichEdit *edit, const QString &typed)
{
    // The qualified name picks the shared function, as the plain one would find this method.
    // TypingAids is also what the completion list and the argument hint receive, so the three work
    // on one state for this window.
    jorvane::ExtendText(TypingAids, edit, typed);
}

void TFGraphiques3D::AfficheOpPopupDownComboList(const QStringList &names, TEntryRichEdit *edit, int typedLength,
                                                 int wordPosition)
{
    ShowCompletionList(TypingAids, names, edit, typedLength, wordPosition);
}

void TFGraphiques3D::AfficheOpArg(TEntryRichEdit *edit, const QString &text)
{
    ShowArgumentHint(TypingAids, edit, text);
}

// ---------------------------------------------------------------- stored operators

bool TFGraphiques3D::ViderToutesLesFonctions()
{
    // A refusal here, or a false result from the shared erasing below, leaves the menus and the
    // document's modified mark untouched.
    if (!busyState().CanChangeWorkspace())
        return false;
    if (!jorvane::ViderToutesLesFonctions())
        return false;
    PListeDesFonctions();
    cfcompositeHost().SetDocumentModified();
    return true;
}

void TFGraphiques3D::Button1EndDrag(QObject *button, QWidget *target)
{
    // A drop on anything but an entry, or on no widget, changes nothing. The check comes first
    // because the lines after the insertion reset the label and caption of the window.
    if (!qobject_cast<TEntryRichEdit *>(target))
        return;
    InsertCalculatorButtonDrop(button, target, [this] { ResetMemoriseCommand(); });
    TBItemSuivant->setVisible(false);
    LabelEntrezVotreFonction->setText(QStringLiteral("entrez vos fonctions"));
    UpdateCaption();
}

// ---------------------------------------------------------------- operator files

bool TFGraphiques3D::SaveOperatorsToFile(const QString &fileName)
{
    if (!jorvane::SaveOperatorsFile(fileName))
        return false;
    // The name is read back from the shared state rather than taken from the argument, so the
    // recent list and LastOperatorFileSaved hold what the writer recorded.
    const QString saved = operatorFileState().CurrentOperatorFileName;
    LastOperatorFileSaved = saved;
    // Without the calculator's commands the recent list is left out, but the save still counts as
    // done.
    if (ICalculatorCommands *c = calculatorCommands()) {
        if (TRecentFileList *l = c->RecentFiles(Ops3DRecentOperators))
            l->Add(saved);
        c->EnableMRUToolBarButton(this);
    }
    return true;
}

bool TFGraphiques3D::SaveOperatorsAs()
{
    const QString name = ChooseOperatorFileToSave(this);
    if (name.isEmpty()) {
        // Nothing saved: no animation starts from this window later.
        if (ICalculatorCommands *c = calculatorCommands())
            c->SetAnimationWindow(nullptr, true);
        return false;
    }
    return SaveOperatorsToFile(name);
}

bool TFGraphiques3D::ActionEnregistrerLesFonctionsSousExecute()
{
    // This window must be named before the file dialog opens: SaveOperatorsAs takes the choice
    // back on a cancel, and setting it afterwards would undo that. The second argument is true for
    // saving and false for opening.
    if (ICalculatorCommands *c = calculatorCommands())
        c->SetAnimationWindow(this, true);
    return SaveOperatorsAs();
}

bool TFGraphiques3D::ActionEnregistrerLesFonctionsDirectExecute()
{
    const QString current = operatorFileState().CurrentOperatorFileName;
    // With no current file the command becomes a save under a new name, which names the animation
    // window itself.
    if (current.isEmpty())
        return ActionEnregistrerLesFonctionsSousExecute();
    if (ICalculatorCommands *c = calculatorCommands())
        c->SetAnimationWindow(this, true);
    return SaveOperatorsToFile(current);
}

bool TFGraphiques3D::LoadOperatorsFromFile(QIODevice &file, const QString &fileName, bool ask)
{
    // The clash question quotes the definitions cut to this screen.
    struct FitScope {
        // The previous function is copied by the member initialiser, which runs before the
        // constructor's body replaces it. The destructor puts it back on each way out, including
        // the early return and an exception.
        std::function<QString(const QString &)> previous = OperatorClashTextFit();
        FitScope() { OperatorClashTextFit() = &ops3DFitClashText; }
        ~FitScope() { OperatorClashTextFit() = previous; }
    } fit;
    const bool loaded = jorvane::LoadOperatorsFile(file, fileName, ask);
    ICalculatorCommands *c = calculatorCommands();
    TRecentFileList *recent = c ? c->RecentFiles(Ops3DRecentOperators) : nullptr;
    // A file that fails to load is taken out of the recent list, and the menus are not refilled.
    if (!loaded) {
        if (recent)
            recent->Remove(fileName);
        return false;
    }
    if (recent)
        recent->Add(fileName);
    if (c)
        c->EnableMRUToolBarButton(this);
    // The operators just read have to appear in the menus of both 3D windows.
    PListeDesFonctions();
    return true;
}

bool TFGraphiques3D::LoadOperatorsDialog()
{
    const QStringList chosen = ChooseOperatorFilesToOpen(this);
    ICalculatorCommands *c = calculatorCommands();
    // Cancelled, no window is left chosen for the open animation; each file loaded shows it
    // from this window.
    if (chosen.isEmpty() && c)
        c->SetAnimationWindow(nullptr, false);
    bool loaded = false;
    // The last selected is read first.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        // With A, B and C chosen in that order, the files are read as C, B, A.
        const QString &name = *it;
        if (c)
            c->SetAnimationWindow(this, false);
        QFile file;
        // A file that cannot be opened is reported and skipped, and the loop goes on with the next
        // one. This path leaves the recent list and LastOperatorFileOpened alone.
        if (!OpenRegularFile(file, name)) {
            dialogs().ShowMessage(QStringLiteral("Le fichier %1\rne peut être ouvert ou n'a pas la structure des "
                                                 "fichiers d'opérateurs.")
                                      .arg(name),
                                  QStringLiteral("Impossible d'ouvrir le fichier d'opérateurs spécifié!"));
            continue;
        }
        // One success is enough: if two of three files fail and the other loads, the result is
        // true.
        if (LoadOperatorsFromFile(file, name, true))
            loaded = true;
        // Recorded for a file that was opened, even when its loading failed. If A, B and C all
        // open, the name that remains is A.
        LastOperatorFileOpened = name;
    }
    return loaded;
}

bool TFGraphiques3D::ActionChargerDesFonctionsExecute()
{
    // The check comes before the dialog, so no file is asked for when the workspace may not
    // change.
    if (!busyState().CanChangeWorkspace())
        return false;
    if (ICalculatorCommands *c = calculatorCommands())
        c->SetAnimationWindow(this, false);
    return LoadOperatorsDialog();
}

} // namespace jorvane
