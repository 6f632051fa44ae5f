// The calculator's menus and the commands that open other windows or switch modes.
#include "calculator/main/tform1.h"
#include "graphwidgets/documents/documentproperties.h"
#include "catalogue/describedialog.h"
#include "catalogue/examplewindow.h"
#include "controls/pictures/screenanimations.h"
#include "controls/popups/toolbaritem.h"
#include "platform/shareditems.h"

#include <QLayout>

#include <QAction>
#include <QPointer>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QUrl>

#include "calculator/windows/historywindow.h"
#include "calculator/startup/tdocmodified.h"
#include "calculator/windows/tformdata.h"
#include "catalogue/operatorpads.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/recentfilelist.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/graph3dlink.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"
#include "language/entry/opnametext.h"
#include "platform/systemhelpers.h"
#include "platform/windowticks.h"
#include "settings/parameterswindow.h"
#include "values/evalstate.h"

namespace jorvane {

namespace {

// The publisher's web page; empty in this build, so its item stays hidden.
constexpr char MainWebSiteAddress[] = "";

// The object name is what other code finds an item by: checkGraphItems looks actions up with
// findChild, and several items made in buildMenus are not kept in a member at all. Renaming one
// therefore breaks its lookups without any compile error.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, bool enabled)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setEnabled(enabled);
    return a;
}

// The menu and the action that opens it share one name. findChild filters on type as well, so a
// search for a QMenu and a search for a QAction under this name each find their own object. The
// recursive copy in ActionlistedesfonctionsExecute passes the source menu's name on through here.
QMenu *subMenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// The picture of the print-entries tool button: a printer with a sheet of lines coming out.
QIcon printEntriesPicture()
{
    // The parts are painted back to front, and each covers the edge of the one before. With a pen
    // set, drawRect reaches one pixel past the given width and height: the upper sheet fills rows
    // 1 to 7 and the body, starting at row 6, hides its last two rows. Changing the order would
    // put the upper sheet in front of the printer.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(QColor(255, 255, 255));
    g.drawRect(4, 1, 7, 6); // the sheet going in
    g.setBrush(QColor(150, 150, 150));
    g.drawRect(1, 6, 13, 6); // the body
    g.setBrush(QColor(255, 255, 255));
    g.drawRect(4, 10, 7, 5); // the sheet coming out
    g.setPen(QColor(30, 60, 160));
    for (int y = 12; y <= 13; ++y)
        g.drawLine(5, y, 9, y);
    g.fillRect(12, 8, 1, 1, QColor(0, 170, 0)); // the power light
    return QIcon(p);
}

// This is the area left free by task bars and panels, whereas screenSize gives the whole screen.
// Both fall back to 1024 by 768 when no primary screen is reported, so callers always have a
// usable size to divide or to place windows in.
QRect desktopRect()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize screenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

// Ticks the items of that name in the graph windows that have them.
void checkGraphItems(const QStringList &names, bool checked)
{
    // The window getters may return null for a window that is not open, and findChild returns null
    // where a window lacks the item, so both cases are skipped. setChecked does not emit
    // triggered, so handlers connected to that signal do not run in answer to this update.
    for (QWidget *w : QList<QWidget *>{FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            for (const QString &name : names)
                if (QAction *a = w->findChild<QAction *>(name))
                    a->setChecked(checked);
}

// The menu bar of a window, when it has one (none is made).
QMenuBar *menuBarOf(QWidget *window)
{
    // Only direct children are searched, so a menu bar belonging to some widget nested deeper is
    // not mistaken for the window's own. A null window gives null, which lets
    // ChangeMenusDisplayMode pass every window without testing it first.
    return window ? window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

// Builds the menus from left to right and then the standard tool bar. The order carries
// dependencies: the recent lists come before the items that display them, and the print item
// before the tool button that copies its state. Options and the evaluation state are read here for
// limits, visibility and ticks, so they must be loaded beforehand. The method only adds, so a
// second call would duplicate every menu. What changes later is refreshed by the popup methods,
// each run by aboutToShow just before its menu opens.
void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("TBToolbarMainMenuForm1"));
    const ConfOptions &o = options();

    // ---- File
    TBSubMenuItemFile = bar->addMenu(QStringLiteral("&Fichier"));
    TBSubMenuItemFile->setObjectName(QStringLiteral("TBSubMenuItemFile"));
    QMenu *file = TBSubMenuItemFile;
    TBItemNewDocument = menuItem(file, QStringLiteral("TBItemNewDocument"), QStringLiteral("&Nouveau"), true);
    TBItemOpen = menuItem(file, QStringLiteral("TBItemOpen"), QStringLiteral("&Ouvrir..."), true);
    TBItemSave = menuItem(file, QStringLiteral("TBItemSave"), QStringLiteral("&Enregistrer"), true);
    TBItemSaveUnder = menuItem(file, QStringLiteral("TBItemSaveUnder"), QStringLiteral("Enregistrer &sous..."), true);
    // Starts disabled because closing needs a named document. TBSubMenuItemFilePopup enables it
    // and adds the document's name to the caption each time the menu opens.
    TBItemCloseDocument = menuItem(file, QStringLiteral("TBItemCloseDocument"), QStringLiteral("&Fermer"), false);
    connect(TBItemNewDocument, &QAction::triggered, this, &TForm1::TBItemNewDocumentClick);
    connect(TBItemOpen, &QAction::triggered, this, &TForm1::TBItemOpenClick);
    connect(TBItemSave, &QAction::triggered, this, &TForm1::TBItemSaveClick);
    connect(TBItemSaveUnder, &QAction::triggered, this, &TForm1::TBItemSaveUnderClick);
    connect(TBItemCloseDocument, &QAction::triggered, this, &TForm1::TBItemCloseDocumentClick);

    // The three recent lists: loaded operator files, pictures, then documents.
    TBMRUList1 = new TRecentFileList(QStringLiteral("TBMRUList1"), o.NMAXRECENTOPRFILE,
                                     RecentFileStorage(TMRUList::TBMRUList1), this);
    TBMRUListImages = new TRecentFileList(QStringLiteral("TBMRUListImages"), o.NMAXRECENTPICFILE,
                                          RecentFileStorage(TMRUList::TBMRUListImages), this);
    TBMRUListMain = new TRecentFileList(QStringLiteral("TBMRUListMain"), o.NMAXRECENTDOCFILE,
                                        RecentFileStorage(TMRUList::TBMRUListMain), this);
    // The lists are loaded here, before any item is attached to them and before the IsEmpty tests
    // near the end of this method, which choose the form of the open button. Loading later would
    // make those tests see empty lists.
    for (TRecentFileList *l : {TBMRUList1, TBMRUListImages, TBMRUListMain})
        l->Load();
    connect(TBMRUListMain, &TRecentFileList::Clicked, this, &TForm1::TBMRUListMainClick);
    connect(TBMRUList1, &TRecentFileList::Clicked, this, &TForm1::TBMRUList1Click);
    connect(TBMRUListImages, &TRecentFileList::Clicked, this, &TForm1::TBMRUListImagesClick);
    file->addSeparator();
    // The lists hold the file names and these items are only displays of them. The same three
    // lists are displayed again in the tool bar's menu, and the operator list also under the
    // operators menu, so an entry has one source wherever it appears.
    TBMRUListItemMain = new TRecentFileListItem(TBMRUListMain, file, QStringLiteral("TBMRUListItemMain"));
    TBMRUListItemOpr = new TRecentFileListItem(TBMRUList1, file, QStringLiteral("TBMRUListItemOpr"));
    TBMRUListItemImages = new TRecentFileListItem(TBMRUListImages, file, QStringLiteral("TBMRUListItemImages"));
    TBMRUListItemMain->SetVisible(o.BRECENTDOCFILELISTVISIBLE);
    TBMRUListItemOpr->SetVisible(o.BRECENTOPRFILELISTVISIBLE);
    TBMRUListItemImages->SetVisible(o.BRECENTPICFILELISTVISIBLE);
    file->addSeparator();
    TBItemConfigurePage = menuItem(file, QStringLiteral("TBItemConfigurePage"), QStringLiteral("C&onfigurer la page..."), true);
    TBItemConfigurePrint = menuItem(file, QStringLiteral("TBItemConfigurePrint"), QStringLiteral("Co&nfigurer l'impression..."), true);
    // Disabled until something enables it, and while it is disabled its Ctrl+P shortcut does
    // nothing either. The tool bar button made further down takes its state from this item, so
    // code that changes the state needs to touch only this one.
    TBItemPrintEntries = menuItem(file, QStringLiteral("TBItemPrintEntries"), QStringLiteral("&Imprimer les entrées..."), false);
    TBItemPrintEntries->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(TBItemConfigurePage, &QAction::triggered, this, &TForm1::TBItemConfigurePageClick);
    connect(TBItemConfigurePrint, &QAction::triggered, this, &TForm1::TBItemConfigurePrintClick);
    connect(TBItemPrintEntries, &QAction::triggered, this, &TForm1::TBItemPrintEntriesClick);
    file->addSeparator();
    ActionExit = menuItem(file, QStringLiteral("ActionExit"), QStringLiteral("&Quitter"), true);
    connect(ActionExit, &QAction::triggered, this, &TForm1::CmdExitClick);
    connect(file, &QMenu::aboutToShow, this, &TForm1::TBSubMenuItemFilePopup);

    // ---- Edit
    TBSubMenuItemEdition = bar->addMenu(QStringLiteral("&Edition"));
    QMenu *edit = TBSubMenuItemEdition;
    edit->setObjectName(QStringLiteral("TBSubMenuItemEdition"));
    QAction *cut = menuItem(edit, QStringLiteral("Couper1"), QStringLiteral("Co&uper"), true);
    QAction *copy = menuItem(edit, QStringLiteral("Copier1"), QStringLiteral("&Copier"), true);
    QAction *paste = menuItem(edit, QStringLiteral("Coller1"), QStringLiteral("Co&ller"), true);
    QAction *del = menuItem(edit, QStringLiteral("Supprimer1"), QStringLiteral("S&upprimer"), true);
    QAction *all = menuItem(edit, QStringLiteral("ToutSelectionner1"), QStringLiteral("&Tout sélectionner"), true);
    // They act on the entry box the user is in, offered exactly when they can (followEditItems).
    EditItems_ = {cut, copy, paste, del, all};
    // The box is looked up at the moment of the click and not when the menu is built, since the
    // user moves between boxes. The follower does not exist until followEditItems has run, hence
    // the null test. The handlers below copy this lambda, because the local variable is gone by
    // the time they run.
    const auto target = [this] { return EditItemsFollower_ ? EditItemsFollower_->Target() : nullptr; };
    connect(cut, &QAction::triggered, this, [target] { if (auto *e = target()) e->cut(); });
    connect(copy, &QAction::triggered, this, [target] { if (auto *e = target()) e->copy(); });
    connect(paste, &QAction::triggered, this, [target, paste] {
        // The enabled state is read again at the click, so a paste that the item does not offer at
        // that moment never reaches the box.
        if (auto *e = target(); e && paste->isEnabled())
            e->paste();
    });
    connect(del, &QAction::triggered, this, [target] {
        // A read-only QTextEdit blocks the user's typing but not changes made through a text
        // cursor, so the test must be made here. Without a selection, removeSelectedText does
        // nothing.
        if (auto *e = target(); e && !e->isReadOnly())
            e->textCursor().removeSelectedText();
    });
    connect(all, &QAction::triggered, this, [target] { if (auto *e = target()) e->selectAll(); });
    // Cut, paste and delete show only for a box that can be written.
    connect(edit, &QMenu::aboutToShow, this, [this, target, cut, paste, del] {
        // With no target box the three items keep the visibility they had at the last opening.
        // Copy and select all are left out of this, as they are useful in a read-only box too.
        if (const QTextEdit *e = target())
            for (QAction *a : {cut, paste, del})
                a->setVisible(!e->isReadOnly());
        // Brings the items up to date once more after the visibility is settled and before the
        // menu is seen.
        if (EditItemsFollower_)
            EditItemsFollower_->Refresh();
    });
    connect(edit, &QMenu::aboutToShow, this, &TForm1::TBSubMenuItemEditionPopup);
    edit->addSeparator();
    QAction *exe = menuItem(edit, QStringLiteral("TBItemCmdExe"), QStringLiteral("&Analyser le texte saisi"), true);
    connect(exe, &QAction::triggered, this, &TForm1::cmdExe_Click);
    TBItemCmdRaz = menuItem(edit, QStringLiteral("TBItemCmdRaz"), QStringLiteral("Effacer le texte saisi"), true);
    connect(TBItemCmdRaz, &QAction::triggered, this, &TForm1::cmdRaz_Click);
    TBItemUp = menuItem(edit, QStringLiteral("TBItemUp"), QStringLiteral("Entrée &précédente"), true);
    // The menu item's own state is renewed only when the menu opens, while the button's can change
    // in between. The button is therefore asked again, and it alone decides whether there is an
    // entry to go to. The next item does the same with the other button.
    connect(TBItemUp, &QAction::triggered, this, [this] { if (haut->isEnabled()) hautClick(); });
    TBItemDown = menuItem(edit, QStringLiteral("TBItemDown"), QStringLiteral("Entrée &suivante"), true);
    connect(TBItemDown, &QAction::triggered, this, [this] { if (bas->isEnabled()) basClick(); });
    TBSubmenuItemEffacerEntrees = subMenu(edit, QStringLiteral("TBSubmenuItemEffacerEntrees"),
                                          QStringLiteral("Effacer les entrées"));
    QMenu *erase = TBSubmenuItemEffacerEntrees;
    TBItemEffacerEntreeCours = menuItem(erase, QStringLiteral("TBItemEffacerEntreeCours"),
                                        QStringLiteral("effacer l'entrée courante"), false);
    connect(TBItemEffacerEntreeCours, &QAction::triggered, this,
            &TForm1::TBItemEffacerEntreeCoursClick);
    TBItemEffacerEntreesToutes = menuItem(erase, QStringLiteral("TBItemEffacerEntreesToutes"),
                                          QStringLiteral("effacer toutes les entrées"), true);
    connect(TBItemEffacerEntreesToutes, &QAction::triggered, this,
            &TForm1::TBItemEffacerEntreesToutesClick);

    // ---- Operators
    TBSubMenuItemOperators = bar->addMenu(QStringLiteral("O&pérateurs"));
    QMenu *ops = TBSubMenuItemOperators;
    ops->setObjectName(QStringLiteral("TBSubMenuItemOperators"));
    TBItemMemoriser = menuItem(ops, QStringLiteral("TBItemMemoriser"), QStringLiteral("Mémoriser un opérateur"), false);
    ops->addSeparator();
    TBSubmenuItemMRU = subMenu(ops, QStringLiteral("TBSubmenuItemMRU"), QStringLiteral("Rech&arger"));
    TBMRUListItem1 = new TRecentFileListItem(TBMRUList1, TBSubmenuItemMRU, QStringLiteral("TBMRUListItem1"));
    EnableWhileListed(TBSubmenuItemMRU->menuAction(), TBMRUList1);
    connect(TBSubmenuItemMRU, &QMenu::aboutToShow, this, &TForm1::TBSubmenuItemMRUPopup);
    Chargerdesfonctions1 = menuItem(ops, QStringLiteral("Chargerdesfonctions1"),
                                    QStringLiteral("&Charger des fonctions/constantes..."), true);
    TBItemSaveOperators = menuItem(ops, QStringLiteral("TBItemSaveOperators"),
                                   QStringLiteral("Enregi&strer les opérateurs mémorisés"), false);
    TBItemSaveOperatorsUnder = menuItem(ops, QStringLiteral("TBItemSaveOperatorsUnder"),
                                        QStringLiteral("Enregistrer les fonctions/constantes mémorisées &sous..."), false);
    connect(Chargerdesfonctions1, &QAction::triggered, this, &TForm1::ActionChargerDesFonctionsExecute);
    connect(TBItemSaveOperators, &QAction::triggered, this, &TForm1::ActionEnregistrerLesFonctionsDirectExecute);
    connect(TBItemSaveOperatorsUnder, &QAction::triggered, this, &TForm1::ActionEnregistrerLesFonctionsSousExecute);
    ops->addSeparator();
    TBSubMenuItemEraseOperators = subMenu(ops, QStringLiteral("TBSubMenuItemEraseOperators"),
                                          QStringLiteral("&Effacer des opérateurs mémorisés"));
    TBItemEraseSomeOperators = menuItem(TBSubMenuItemEraseOperators, QStringLiteral("TBItemEraseSomeOperators"),
                                        QStringLiteral("Effacer cert&ains des opérateurs mémorisés..."), false);
    // Enabled from the start, but it can be reached only through its submenu, and
    // TBSubMenuItemOperatorsPopup disables that submenu while no operator is stored.
    TBItemEraseAllOperators = menuItem(TBSubMenuItemEraseOperators, QStringLiteral("TBItemEraseAllOperators"),
                                       QStringLiteral("Effacer &tous les opérateurs actuellement mémorisés"), true);
    connect(TBItemEraseAllOperators, &QAction::triggered, this, &TForm1::ViderToutesLesFonctions);
    TBItemRenameOperator = menuItem(ops, QStringLiteral("TBItemRenameOperator"),
                                    QStringLiteral("&Renommer un opérateur mémorisé/modifier sa description"), false);
    TBItemOperatorsAsDefault = menuItem(ops, QStringLiteral("TBItemOperatorsAsDefault"),
                                        QStringLiteral("O&pérateurs par défaut..."), false);
    connect(TBItemOperatorsAsDefault, &QAction::triggered, this, &TForm1::TBItemOperatorsAsDefaultClick);
    ops->addSeparator();
    TBSubMenuItemUserOperators = subMenu(ops, QStringLiteral("TBSubMenuItemUserOperators"),
                                         QStringLiteral("&Opérateurs mémorisés"));
    TBSubMenuItemStandOperators = subMenu(ops, QStringLiteral("TBSubMenuItemStandOperators"),
                                          QStringLiteral("&Variables et opérateurs"));
    TBSubmenuItemModifyCons = subMenu(ops, QStringLiteral("TBSubmenuItemModifyCons"),
                                      QStringLiteral("Modifier la v&aleur d'une constante"));
    TBSubmenuItemTabSave = subMenu(ops, QStringLiteral("TBSubmenuItemTabSave"),
                                   QStringLiteral("Enregistrer un tableau dans un &fichier"));
    TBSubmenuItemVisuTable = subMenu(ops, QStringLiteral("TBSubmenuItemVisuTable"),
                                     QStringLiteral("&Visualiser/modifier les éléments d'un tableau..."));
    // These submenus are empty until ActionlistedesfonctionsExecute copies items into them.
    // TBSubMenuItemOperatorsPopup then enables each one that has received at least one item, so
    // the user is never offered an empty list.
    for (QMenu *m : {TBSubmenuItemModifyCons, TBSubmenuItemTabSave, TBSubmenuItemVisuTable})
        m->menuAction()->setEnabled(false);
    // The stored operators' menu and save commands follow the store in every window.
    for (QAction *a : {TBSubMenuItemUserOperators->menuAction(), TBItemSaveOperators, TBItemSaveOperatorsUnder})
        StoredOperatorCommandFollows(a);
    TBItemLoadTab = menuItem(ops, QStringLiteral("TBItemLoadTab"), QStringLiteral("Charger un &tableau..."), true);
    connect(TBItemLoadTab, &QAction::triggered, this, &TForm1::TBItemLoadTabClick);
    ops->addSeparator();
    TBSubmenuItemComplexeReel = subMenu(ops, QStringLiteral("TBSubmenuItemComplexeReel"),
                                        QStringLiteral("Mode complexe ou ré&el"));
    TBItemModeComplexe = menuItem(TBSubmenuItemComplexeReel, QStringLiteral("TBItemModeComplexe"),
                                  QStringLiteral("&Complexe"), true);
    TBItemModeReel = menuItem(TBSubmenuItemComplexeReel, QStringLiteral("TBItemModeReel"),
                              QStringLiteral("&Réel pur"), true);
    // An action group is exclusive by default, so ticking one mode clears the other.
    auto *modes = new QActionGroup(this);
    for (QAction *a : {TBItemModeComplexe, TBItemModeReel}) {
        a->setCheckable(true);
        modes->addAction(a);
        // Connected to triggered, which a user's choice emits but setChecked does not. The handler
        // sets both ticks itself, and with toggled it would call itself again. The action is
        // passed along because both items share the one handler.
        connect(a, &QAction::triggered, this, [this, a] { TBItemModeReelComplexeClick(a); });
    }
    TBItemModeReel->setChecked(evalState().BNumberModeReal);
    TBItemModeComplexe->setChecked(!evalState().BNumberModeReal);
    TBItemAlgoParameters = menuItem(ops, QStringLiteral("TBItemAlgoParameters"),
                                    QStringLiteral("Paramètres des algorit&hmes..."), true);
    connect(TBItemAlgoParameters, &QAction::triggered, this, &TForm1::TBItemAlgoParametersClick);
    connect(ops, &QMenu::aboutToShow, this, &TForm1::TBSubMenuItemOperatorsPopup);

    // ---- Show
    TBSubMenuItemShow = bar->addMenu(QStringLiteral("&Afficher"));
    QMenu *show = TBSubMenuItemShow;
    show->setObjectName(QStringLiteral("TBSubMenuItemShow"));
    TBItemMRUListMainVisible = menuItem(show, QStringLiteral("TBItemMRUListMainVisible"),
                                        QStringLiteral("Liste des documents au format Jorvane récents"), true);
    TBItemMRUListOprVisible = menuItem(show, QStringLiteral("TBItemMRUListOprVisible"),
                                       QStringLiteral("Liste des fichiers d'opérateurs récents"), true);
    TBItemMRUListImagesVisible = menuItem(show, QStringLiteral("TBItemMRUListImagesVisible"),
                                          QStringLiteral("Liste des fichiers image récents"), true);
    // The three items share one handler, which is told by its argument which list to show or hide.
    // The ticks set just below do not run it, because setChecked does not emit triggered.
    for (QAction *a : {TBItemMRUListMainVisible, TBItemMRUListOprVisible, TBItemMRUListImagesVisible}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { TBItemMRUListVisibleClick(a); });
    }
    TBItemMRUListMainVisible->setChecked(o.BRECENTDOCFILELISTVISIBLE);
    TBItemMRUListOprVisible->setChecked(o.BRECENTOPRFILELISTVISIBLE);
    TBItemMRUListImagesVisible->setChecked(o.BRECENTPICFILELISTVISIBLE);
    show->addSeparator();
    TBItemOpenRichEditView = menuItem(show, QStringLiteral("TBItemOpenRichEditView"),
                                      QStringLiteral("&Toutes les entrées"), false);
    connect(TBItemOpenRichEditView, &QAction::triggered, this, &TForm1::SpeedButtonOpenRichEditViewClick);
    TBItemAfficheIcones = menuItem(show, QStringLiteral("TBItemAfficheIcones"), QStringLiteral("Icônes des &menus"), true);
    TBItemAfficheIcones->setCheckable(true);
    TBItemAfficheIcones->setChecked(o.BMENUICONES);
    connect(TBItemAfficheIcones, &QAction::triggered, this, &TForm1::TBItemAfficheIconesClick);
    connect(show, &QMenu::aboutToShow, this, &TForm1::TBSubMenuItemShowPopup);

    // ---- Windows
    QMenu *windows = bar->addMenu(QStringLiteral("Fe&nêtres"));
    windows->setObjectName(QStringLiteral("TBSubmenuItemFenetres"));
    // The start-up and the 2D window reach this item under its first name.
    Fentregraphique1 = menuItem(windows, QStringLiteral("cmdFGraphiques"), QStringLiteral("Gr&aphique 2D..."), true);
    Fentregraphique1->setCheckable(true);
    connect(Fentregraphique1, &QAction::triggered, this, &TForm1::cmdFGraphiques_Click);
    // The item can be used only if the link to the 3D graph is there when the menus are built; the
    // state is not tested again in this method.
    Fentregraphique3D1 = menuItem(windows, QStringLiteral("Fentregraphique3D1"), QStringLiteral("Graphique 3&D..."),
                                  graph3DLink() != nullptr);
    Fentregraphique3D1->setCheckable(true);
    connect(Fentregraphique3D1, &QAction::triggered, this, &TForm1::cmdFGraphiques3D_Click);
    // The main 3D window unchecks the item when it closes, whatever closed it.
    SetGraph3DClosedNotifier([item = QPointer<QAction>(Fentregraphique3D1)] {
        // The notifier is kept outside this window and may be called after the item has been
        // destroyed. A QPointer turns null at that moment, where a plain pointer would be left
        // dangling.
        if (item)
            item->setChecked(false);
    });
    ActionFHistorique = menuItem(windows, QStringLiteral("Historique1"), QStringLiteral("&Historique..."), true);
    ActionFHistorique->setCheckable(true);
    connect(ActionFHistorique, &QAction::triggered, this, &TForm1::cmdFHistoriqueClick);
    // A click on a checkable item flips its tick at once, whatever the handler then does.
    // Restoring a minimized 2D window, for example, clears the tick although the window stays
    // open, so the tick has to be taken from the window and not from the click.
    TickFollowsWindow(Fentregraphique1, QStringLiteral("FGraphiques"));
    TickFollowsWindow(Fentregraphique3D1, QStringLiteral("FGraphiques3D"));
    TickFollowsWindow(ActionFHistorique, QStringLiteral("FHistorique"));
    HistoryCommandFollows(ActionFHistorique);
    windows->addSeparator();
    TBItemPleinEcran = menuItem(windows, QStringLiteral("TBItemPleinEcran"), QStringLiteral("Plei&n écran"), true);
    connect(TBItemPleinEcran, &QAction::triggered, this, [this] {
        // The caption itself serves as the state: the first wording means that the next click
        // maximizes, and any other wording that it restores. The literal must stay identical to
        // the one given at creation, ampersand included, or the item would only ever restore the
        // window.
        if (TBItemPleinEcran->text() == QStringLiteral("Plei&n écran"))
            showMaximized();
        else
            showNormal();
        // Called after either change, so the item is renewed from the state the window has just
        // been put in.
        updateFullScreenItem();
    });
    QAction *standards = menuItem(windows, QStringLiteral("TBItemFonctionsStandard"),
                                  QStringLiteral("Fonctions standard"), true);
    standards->setCheckable(true);
    standards->setChecked(true);
    // This one uses toggled, so a tick changed by code shows or hides the pad just as a click
    // does. The initial tick is set before the connection and so does not touch the pad. The pad
    // is searched for at each change, because it need not exist yet when the menus are built.
    connect(standards, &QAction::toggled, this, [this](bool on) {
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("TBToolWindowStandards")))
            w->setVisible(on);
    });
    // Made disabled here; the pads (tform1pads.cpp), the operator list (tform1list.cpp) and the
    // virtual keyboard (tform1tools.cpp) enable and connect them when the window sets them up.
    menuItem(windows, QStringLiteral("TBItemFonctionsEtendues"), QStringLiteral("&Fonctions étendues..."), false);
    menuItem(windows, QStringLiteral("TBItemElliptiques"), QStringLiteral("&Intégrales élliptiques..."), false);
    menuItem(windows, QStringLiteral("TBItemConstantes"), QStringLiteral("&Constantes..."), false);
    menuItem(windows, QStringLiteral("TBItemTableaux"), QStringLiteral("&Opérateurs de tableaux..."), false);
    menuItem(windows, QStringLiteral("TBItemCommandes"), QStringLiteral("&Commandes..."), false);
    menuItem(windows, QStringLiteral("TBItemListeOperateursMenu1"), QStringLiteral("&Liste des opérateurs"), false);
    menuItem(windows, QStringLiteral("TBVisibilityToggleItemVirtualKeyBoard"), QStringLiteral("Clavier &virtuel"), false);

    // ---- Options
    QMenu *opts = bar->addMenu(QStringLiteral("&Options"));
    opts->setObjectName(QStringLiteral("TBSubmenuItemOptions"));
    TBItemTextOptions = menuItem(opts, QStringLiteral("TBItemTextOptions"), QStringLiteral("Options du &Texte..."), false);
    TBItemHintOptions = menuItem(opts, QStringLiteral("TBItemHintOptions"), QStringLiteral("Options des &bulles d'aide..."), false);
    TBItemConfiguration = menuItem(opts, QStringLiteral("TBItemConfiguration"), QStringLiteral("&Autres options..."), false);
    TBItemTexturesManager = menuItem(opts, QStringLiteral("TBItemTexturesManager"), QStringLiteral("Gérer les textures..."), false);
    TBItemProperties = menuItem(opts, QStringLiteral("TBItemProperties"), QStringLiteral("&Propriétés..."), true);
    connect(TBItemProperties, &QAction::triggered, this, [this] { ShowDocumentProperties(this); });

    // ---- Help
    TBSubMenuItemHelp = bar->addMenu(QStringLiteral("&?"));
    QMenu *help = TBSubMenuItemHelp;
    help->setObjectName(QStringLiteral("TBSubMenuItemHelp"));
    TBItemOperatorsDescription = menuItem(help, QStringLiteral("TBItemOperatorsDescription"),
                                          QStringLiteral("&Description des opérateurs..."), false);
    help->addSeparator();
    TBItemAbout = menuItem(help, QStringLiteral("TBItemAbout"), QStringLiteral("À &propos de Jorvane..."), false);
    TBItemUpdateAppInfo = menuItem(help, QStringLiteral("TBItemUpdateAppInfo"),
                                   QStringLiteral("&Version plus récente de Jorvane?"), false);
    TBItemUpdateAppInfo->setToolTip(QStringLiteral("Recommandé"));
    TBItemMainWebSite = menuItem(help, QStringLiteral("TBItemMainWebSite"), QStringLiteral("WWW"), true);
    TBItemMainWebSite->setToolTip(QString::fromUtf8(MainWebSiteAddress));
    // Hidden at first; TBSubMenuItemHelpPopup decides at each opening of the menu whether there is
    // an address to offer.
    TBItemMainWebSite->setVisible(false);
    connect(TBItemMainWebSite, &QAction::triggered, this, [] {
        if (*MainWebSiteAddress)
            QDesktopServices::openUrl(QUrl(QString::fromUtf8(MainWebSiteAddress)));
    });
    connect(help, &QMenu::aboutToShow, this, &TForm1::TBSubMenuItemHelpPopup);

    // ---- Standard tool bar: open (or the recent files once there are some) and save.
    TBToolbarStandard = new QToolBar(QStringLiteral("Outils standard"), this);
    TBToolbarStandard->setObjectName(QStringLiteral("TBToolbarStandard"));
    addToolBar(Qt::TopToolBarArea, TBToolbarStandard);
    TBItemOpen2 = TBToolbarStandard->addAction(QStringLiteral("&Ouvrir..."));
    TBItemOpen2->setObjectName(QStringLiteral("TBItemOpen2"));
    connect(TBItemOpen2, &QAction::triggered, this, &TForm1::TBItemOpenClick);
    // The second form of the open button, which drops down the recent files. It is not a child of
    // any menu in the bar, so it is given the window as its owner.
    TBSubmenuItemMRU2 = new QMenu(QStringLiteral("&Ouvrir/réouvrir"), this);
    TBSubmenuItemMRU2->setObjectName(QStringLiteral("TBSubmenuItemMRU2"));
    TBMRUListItemMain2 = new TRecentFileListItem(TBMRUListMain, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemMain2"));
    TBSubmenuItemMRU2->addSeparator();
    TBMRUListItemOpr2 = new TRecentFileListItem(TBMRUList1, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemOpr2"));
    TBSubmenuItemMRU2->addSeparator();
    TBMRUListItemImages2 = new TRecentFileListItem(TBMRUListImages, TBSubmenuItemMRU2, QStringLiteral("TBMRUListItemImages2"));
    connect(TBSubmenuItemMRU2, &QMenu::aboutToShow, this, &TForm1::TBSubmenuItemMRU2Popup);
    QAction *mru2 = TBSubmenuItemMRU2->menuAction();
    mru2->setObjectName(QStringLiteral("TBSubmenuItemMRU2"));
    // A tool button made for an action that has a menu is split in two: the arrow opens the menu,
    // and the main part triggers the action. This connection makes the main part open a file just
    // like the plain button.
    connect(mru2, &QAction::triggered, this, &TForm1::TBItemOpenClick);
    TBToolbarStandard->addAction(mru2);
    // The plain and the drop-down button would otherwise stand side by side. The drop-down one
    // waits hidden until there are recent files, which is tested once the tool bar is complete.
    mru2->setVisible(false);
    TBItemSaveUnder2 = TBToolbarStandard->addAction(QStringLiteral("&Enregistrer"));
    TBItemSaveUnder2->setObjectName(QStringLiteral("TBItemSaveUnder2"));
    connect(TBItemSaveUnder2, &QAction::triggered, this, &TForm1::TBItemSaveClick);
    // Printing the entries, as "Fichier" does; enabled and disabled with the menu item.
    TBToolbarStandard->addSeparator();
    TBItemPrintEntriesToolBar = TBToolbarStandard->addAction(printEntriesPicture(),
                                                             QStringLiteral("&Imprimer les entrées actuelles..."));
    TBItemPrintEntriesToolBar->setObjectName(QStringLiteral("TBItemPrintEntriesToolBar"));
    TBItemPrintEntriesToolBar->setToolTip(QStringLiteral("Imprimer les entrées actuelles"));
    // The signal connected on the next line reports only later changes, so the present state has
    // to be copied once. Without this the button would start enabled beside a disabled menu item.
    TBItemPrintEntriesToolBar->setEnabled(TBItemPrintEntries->isEnabled());
    connect(TBItemPrintEntries, &QAction::enabledChanged, TBItemPrintEntriesToolBar, &QAction::setEnabled);
    connect(TBItemPrintEntriesToolBar, &QAction::triggered, this, &TForm1::TBItemPrintEntriesClick);
    if (!TBMRUListMain->IsEmpty() || !TBMRUList1->IsEmpty() || !TBMRUListImages->IsEmpty())
        EnableMRUToolBarButton(this);

    // The memorise offer: hidden until an analysis offers a definition.
    TBToolbarButtonMemoriser = MakeMemoriseToolBar(this, AOLButtonMemoriser);
    // The button and the menu item store the offered definition of this window.
    connect(AOLButtonMemoriser, &QPushButton::clicked, this, &TForm1::AOLButtonMemoriserClick);
    connect(TBItemMemoriser, &QAction::triggered, this, &TForm1::AOLButtonMemoriserClick);

    // Menus show their icons by default, so only the other choice needs a call. The argument has
    // the opposite sense of the option: true means text without icons.
    if (!o.BMENUICONES)
        ChangeMenusDisplayMode(true);
}

// Adds the window buttons around the pad buttons already on the bar. From a bar holding A and B it
// makes: Graphique 2D, Historique, separator, A, B, separator, Description, Paramètres, separator,
// Quitter. It therefore has to run after the pads have put their buttons there, and only once,
// since nothing is removed first. Without a bar it does nothing.
void TForm1::InitWindowButtons()
{
    QToolBar *bar = TBToolbarMainForm1;
    if (!bar)
        return;
    // Kept before anything is inserted, so both window buttons go in front of the same action and
    // stay in the order of the calls. On an empty bar, value(0) gives null; the buttons are then
    // simply appended and the separator that would follow them is left out.
    QAction *firstPad = bar->actions().value(0);
    auto button = [bar](const char *name, const QString &caption, QAction *before) {
        auto *a = new QAction(caption, bar);
        a->setObjectName(QString::fromLatin1(name));
        if (before)
            bar->insertAction(before, a);
        else
            bar->addAction(a);
        return a;
    };
    OcmdFGraphiques = button("OcmdFGraphiques", QStringLiteral("Graphique 2D"), firstPad);
    OcmdFGraphiques->setCheckable(true);
    connect(OcmdFGraphiques, &QAction::triggered, this, &TForm1::cmdFGraphiques_Click);
    OcmdFHistorique = button("OcmdFHistorique", QStringLiteral("Historique"), firstPad);
    OcmdFHistorique->setCheckable(true);
    connect(OcmdFHistorique, &QAction::triggered, this, &TForm1::cmdFHistoriqueClick);
    TickFollowsWindow(OcmdFGraphiques, QStringLiteral("FGraphiques"));
    TickFollowsWindow(OcmdFHistorique, QStringLiteral("FHistorique"));
    HistoryCommandFollows(OcmdFHistorique);
    if (firstPad)
        bar->insertSeparator(firstPad);
    bar->addSeparator();
    OcmdDescription = button("OcmdDescription", QStringLiteral("Description..."), nullptr);
    // Wrapped in a lambda because the handler needs the window as an argument, which the signal
    // does not supply.
    connect(OcmdDescription, &QAction::triggered, this, [this] { MyActionDescriptionClick(this); });
    OcmdParametres = button("OcmdParametres", QStringLiteral("Paramètres..."), nullptr);
    connect(OcmdParametres, &QAction::triggered, this, &TForm1::TBItemAlgoParametersClick);
    bar->addSeparator();
    OcmdQuit = button("OcmdQuit", QStringLiteral("Quitter"), nullptr);
    connect(OcmdQuit, &QAction::triggered, this, &TForm1::CmdExitClick);
}

void TForm1::AOLButtonMemoriserClick()
{
    // A click while a computation is running is dropped and not kept for later. The test stands
    // here because the tool button and the menu item both arrive through this method.
    if (!busyState().NotBusy())
        return;
    MemoriseOfferedDefinition(3, RichEditExpression_, menuBar());
}

void TForm1::CmdExitClick()
{
    // Closing the window, rather than ending the application directly, goes through its close
    // event, so quitting from the menu or the button takes the same path as the title bar.
    close();
}

// ---------------------------------------------------------------- windows

void TForm1::cmdFGraphiques_Click()
{
    // One command does three things, depending on the window. Hidden, it is placed and shown; open
    // on the screen, it is closed through its own exit command; minimized, it is restored. Qt
    // counts a minimized window as visible, so the second test is needed to tell the last two
    // cases apart.
    TFGraphiques *w = FGraphiques();
    if (w) {
        if (!w->isVisible()) {
            w->raise();
            w->ShowAtTopRight(10);
            w->raise();
        } else if (!w->isMinimized()) {
            w->cmdExit_Click();
        } else if (w->windowState() & Qt::WindowMaximized) {
            // A window minimized while maximized carries both state flags. Calling showNormal on
            // it would lose the maximized size, so that flag is looked at first.
            w->showMaximized();
        } else {
            w->showNormal();
        }
    }
}

void TForm1::cmdFGraphiques3D_Click()
{
    // The click has already flipped the tick, so it is set again from the value the toggle
    // returns.
    Fentregraphique3D1->setChecked(ToggleGraph3DWindow(10));
}

// Works from its arguments alone and reads no window or screen. The screen size becomes a
// rectangle starting at the origin: 1024 by 768 gives left 0, top 0, width 1024, height 768.
QPoint TForm1::HistoryPlace(QRect calculator, QSize history, QSize screen)
{
    // The history goes where the constants pad goes.
    return PadPlace(pkConstantes, calculator, history, QRect(QPoint(0, 0), screen));
}

// Creates the history window on first use, gives it the records collected so far, then shows it or
// closes it if it was already open. Later clicks find the window existing and only switch it.
void TForm1::cmdFHistoriqueClick()
{
    const bool modified = DocModified().Modified;
    // A reference to the shared pointer and not a copy, so that the window created below becomes
    // the one the rest of the program sees.
    TFHistorique *&h = FHistoriqueRef();
    if (!h) {
        try {
            h = new TFHistorique();
            // The records written before the window existed, in order.
            const QStringList pending = data_ ? data_->TakePendingHistory() : QStringList();
            for (const QString &line : pending)
                h->RichEditHistoriqueAddString(line);
        } catch (const std::bad_alloc &) {
            // Memory can run out while the window is created or while it is being filled. In the
            // first case the pointer is still null and the delete does nothing; in the second it
            // removes the half-filled window. Resetting the pointer lets a later click try again.
            delete h;
            h = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
    }
    // Filling the history is no change of the work.
    DocModified().SetModified(modified);
    // A minimized window still counts as visible, and the click should then bring it back and not
    // close it.
    if (h->isVisible() && !h->isMinimized()) {
        h->close();
    } else {
        h->move(HistoryPlace(frameGeometry(), h->frameGeometry().size(), screenSize()));
        // show alone would leave a minimized window minimized, so that state is cleared first.
        if (h->isMinimized())
            h->showNormal();
        h->show();
        h->raise();
    }
}

// Unlike the history command this one never closes the window: if it is already open, a click
// brings it to the front. The menu item and the Paramètres button both come here, and the window
// is created at the first use and then kept.
void TForm1::TBItemAlgoParametersClick()
{
    TFparametres *&p = FparametresRef();
    if (!p) {
        try {
            p = new TFparametres();
        } catch (const std::bad_alloc &) {
            delete p;
            p = nullptr;
            ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
            return;
        }
    }
    if (p->isVisible() && !p->isMinimized()) {
        p->raise();
        p->activateWindow();
        return;
    }
    // The size the window takes when shown, known before it is centred.
    if (QLayout *l = p->layout())
        l->activate();
    const QRect desktop = desktopRect();
    p->move(desktop.width() / 2 - p->width() / 2, desktop.height() / 2 - p->height() / 2);
    if (p->isMinimized())
        p->showNormal();
    p->show();
}

// ---------------------------------------------------------------- operators

void TForm1::ActionEnregistrerLesFonctionsSousExecute()
{
    // Set before the call, because SaveOperatorsFileAs takes no argument that would tell it which
    // window asked for the save.
    SaveAnimationTarget = this;
    SaveOperatorsFileAs();
}

// Has the 2D window rebuild its operator menus, then copies five of them into this window. It runs
// each time the operators menu opens and after TBItemEffacerClick deletes an operator. Without a
// 2D window it returns early and the menus keep what they last held.
void TForm1::ActionlistedesfonctionsExecute()
{
    TFGraphiques *w = FGraphiques();
    if (!w)
        return;
    w->PListeDesFonctions();
    // This window's menus take the items the 2D window has just built; an item inserts into
    // this window's entry.
    const std::function<void(QMenu *, QMenu *, bool)> copyMenu = [&](QMenu *from, QMenu *to, bool stored) {
        // clear removes a menu's actions but not the submenus created as its children, which would
        // pile up at each rebuild. Deleting the direct children is enough, since each takes its
        // own submenus with it.
        qDeleteAll(to->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
        to->clear();
        for (QAction *a : from->actions()) {
            if (a->isSeparator()) {
                to->addSeparator();
            } else if (QMenu *sub = a->menu()) {
                QMenu *copy = subMenu(to, sub->objectName(), a->text());
                copy->menuAction()->setEnabled(a->isEnabled());
                // The lambda calls itself for submenus of any depth, which is why it is held in a
                // named std::function. It may capture by reference because it runs only during
                // this call; the click handlers below outlive the call and so capture by value.
                copyMenu(sub, copy, stored);
            } else {
                QAction *c = to->addAction(a->text());
                c->setData(a->data());
                c->setEnabled(a->isEnabled());
                c->setToolTip(a->toolTip());
                // Such an item is copied so that the menu looks the same, but it gets no action.
                // Outside the stored operators, a data value of 0 counts as nothing to insert, and
                // an item with no data also reads as 0. For stored operators only the enabled
                // state counts.
                if (!a->isEnabled() || (!stored && a->data().toInt() == 0))
                    continue;
                // The text is worked out now and kept as a string. The source action belongs to
                // the 2D window and may have been replaced by the time the copy is clicked.
                const QString templateText = TFGraphiques::OperatorItemTemplate(a, stored);
                connect(c, &QAction::triggered, this, [this, templateText] {
                    WithdrawMemoriseOffer();
                    TEntryRichEdit *target = RichEditExpression_;
                    // The main entry is the default target. Only Edit1_ or Edit2_ can take its
                    // place, and only while holding the focus, so nothing is inserted into the
                    // boxes that show results.
                    if (!RichEditExpression_->hasFocus())
                        for (TEntryRichEdit *e : {Edit1_, Edit2_})
                            if (e->hasFocus())
                                target = e;
                    const TInsertTexts t = OperatorTemplateToSymbol(templateText);
                    InsertIntoEntryEdit(target, EntryLook(), t.InsertText, t.HeadText);
                });
            }
        }
    };
    // The last argument is true only for the stored operators, whose items are turned into
    // templates differently and are not filtered on their data value.
    copyMenu(w->TBSubMenuItemUserOperators, TBSubMenuItemUserOperators, true);
    copyMenu(w->TBSubMenuItemStandOperators, TBSubMenuItemStandOperators, false);
    copyMenu(w->TBSubmenuItemModifyCons, TBSubmenuItemModifyCons, false);
    copyMenu(w->TBSubmenuItemTabSave, TBSubmenuItemTabSave, false);
    copyMenu(w->TBSubmenuItemVisuTable, TBSubmenuItemVisuTable, false);
}

// Switches between real and complex numbers, then brings ticks and captions into line in every
// window that displays the mode. A sender that is neither of the two items changes nothing and
// only causes that refresh.
void TForm1::TBItemModeReelComplexeClick(QAction *sender)
{
    const bool real = sender == TBItemModeReel;
    if (sender == TBItemModeReel || sender == TBItemModeComplexe) {
        // Choosing the mode already in use also triggers the item. The comparison keeps the last
        // quick operation in that case, as its result is still valid.
        if (evalState().BNumberModeReal != real) {
            evalState().BNumberModeReal = real;
            // The last x/y operation was computed in the other mode.
            LastQuickOperation.clear();
        }
    }
    // Both ticks are set from the stored mode and not from the sender, so they are right even when
    // nothing was switched.
    TBItemModeReel->setChecked(evalState().BNumberModeReal);
    TBItemModeComplexe->setChecked(!evalState().BNumberModeReal);
    UpdateCaption();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->RefreshCaption();
    for (TFGraphiques3D *w : {FGraphiques3D(), FGraphiques3DClone()})
        if (w)
            w->UpdateCaption();
}

void TForm1::TBItemAfficheIconesClick()
{
    // A checkable action has already changed its tick when triggered is emitted, so this reads the
    // new choice. The option is stored as well as applied, because the popup methods read it each
    // time to decide how the recent files look.
    const bool icons = TBItemAfficheIcones->isChecked();
    options().BMENUICONES = icons;
    ChangeMenusDisplayMode(!icons);
}

void TForm1::TBItemEffacerClick()
{
    if (PopupOperatorName.isEmpty())
        return;
    // The menus are rebuilt only after a deletion that succeeded, so the operator disappears from
    // them at once; otherwise they stay as they are.
    if (EffacerOperateur(PopupOperatorName))
        ActionlistedesfonctionsExecute();
}

void TForm1::TBItemDecrireClick()
{
    if (!PopupOperatorName.isEmpty())
        DescribeStoredOperator(this, PopupOperatorName);
}

// ---------------------------------------------------------------- submenus

void TForm1::TBSubMenuItemFilePopup()
{
    // The options are read at each opening, so a change made from the show menu or elsewhere
    // appears the next time this menu opens, without any notification.
    const ConfOptions &o = options();
    TBMRUListItemMain->SetVisible(o.BRECENTDOCFILELISTVISIBLE);
    TBMRUListItemOpr->SetVisible(o.BRECENTOPRFILELISTVISIBLE);
    TBMRUListItemImages->SetVisible(o.BRECENTPICFILELISTVISIBLE);
    for (TRecentFileListItem *item : {TBMRUListItemMain, TBMRUListItemOpr, TBMRUListItemImages})
        item->SetTextOnly(!o.BMENUICONES);
    const QString name = documentState().DocumentFileName;
    // A new document makes sense if there is work to leave behind: either unsaved changes or a
    // named document. An untouched, unnamed one leaves the item disabled.
    const bool canNew = DocModified().Modified || !name.isEmpty();
    TBItemNewDocument->setEnabled(canNew);
    TBItemNewDocument->setData(canNew ? 48 : 47);
    TBItemCloseDocument->setEnabled(!name.isEmpty());
    QString caption = QStringLiteral("&Fermer");
    // The folder is dropped first, then everything from the first dot on, so dots in folder names
    // do not matter. A document at /docs/etude.v2.txt gives "&Fermer etude". The caption is built
    // afresh each time, so no earlier name remains in it.
    if (!name.isEmpty())
        caption += QLatin1Char(' ') + QFileInfo(name).fileName().section(QLatin1Char('.'), 0, 0);
    TBItemCloseDocument->setText(caption);
}

void TForm1::TBSubmenuItemMRU2Popup()
{
    // The tool bar's menu exists to offer the recent files, so here all three lists are shown with
    // icons, whatever the visibility and icon options say. The lists in the file menu do obey
    // those options.
    for (TRecentFileListItem *item : {TBMRUListItemMain2, TBMRUListItemOpr2, TBMRUListItemImages2}) {
        item->SetVisible(true);
        item->SetTextOnly(false);
    }
}

void TForm1::TBSubmenuItemMRUPopup()
{
    // The list is the whole content of this submenu, so the visibility option does not apply to
    // it; only the icon option does.
    TBMRUListItem1->SetVisible(true);
    TBMRUListItem1->SetTextOnly(!options().BMENUICONES);
}

// Must run after buildMenus, which fills EditItems_ in the order cut, copy, paste, delete, select
// all, and after the five entry boxes exist. Until then the edit commands find no target and do
// nothing.
void TForm1::followEditItems()
{
    // The items follow the focus, the box's selection and text, and the clipboard as they change
    // (the entries' pop-up menus follow the same rules). Edit3 and Edit4 show results: nothing
    // is pasted there.
    EditItemsFollower_ = new TEntryEditItemsFollower(
        this, {RichEditExpression_, Edit1_, Edit2_, Edit3_, Edit4_}, EditItems_,
        [this](const QTextEdit *e) { return e != Edit3_ && e != Edit4_; });
}

void TForm1::TBSubMenuItemEditionPopup()
{
    // The window's buttons hold the real state, and the menu copies it at each opening. Code that
    // changes what is possible therefore has to update only the buttons.
    TBSubmenuItemEffacerEntrees->menuAction()->setEnabled(effacerentrees->isEnabled());
    TBItemCmdRaz->setEnabled(!RichEditExpression_->Text().isEmpty() && !Edit3_->Text().isEmpty());
    TBItemDown->setEnabled(bas->isEnabled());
    TBItemUp->setEnabled(haut->isEnabled());
}

void TForm1::TBSubMenuItemOperatorsPopup()
{
    // Comes first, because the tests on empty submenus further down must see the items as they are
    // now.
    ActionlistedesfonctionsExecute();
    // isHidden tells whether the offer bar itself was hidden, whereas isVisible would also be
    // false whenever the window around it is not shown. The button's caption is passed on so that
    // the menu item can name the same offer.
    SetMemoriseItem(TBItemMemoriser, !TBToolbarButtonMemoriser->isHidden(), AOLButtonMemoriser->text());
    const bool any = AnyStoredOperator();
    TBItemRenameOperator->setEnabled(any);
    TBItemEraseSomeOperators->setEnabled(any);
    TBItemOperatorsAsDefault->setEnabled(any);
    TBSubMenuItemEraseOperators->menuAction()->setEnabled(any);
    SetStoredOperatorCommandsEnabled(any);
    // Runs after the copy above: a submenu that received no item is disabled rather than opening
    // empty.
    for (QMenu *m : {TBSubmenuItemTabSave, TBSubmenuItemVisuTable, TBSubmenuItemModifyCons})
        m->menuAction()->setEnabled(!m->actions().isEmpty());
    const bool real = evalState().BNumberModeReal;
    TBItemModeComplexe->setChecked(!real);
    TBItemModeReel->setChecked(real);
    TBSubmenuItemComplexeReel->menuAction()->setData(real ? 16 : 15);
}

void TForm1::TBSubMenuItemShowPopup()
{
    const ConfOptions &o = options();
    // While a list is empty, showing or hiding it would change nothing the user can see, so its
    // item is disabled. The tick still follows the option, so the stored choice remains readable.
    TBItemMRUListMainVisible->setEnabled(!TBMRUListMain->IsEmpty());
    TBItemMRUListOprVisible->setEnabled(!TBMRUList1->IsEmpty());
    TBItemMRUListImagesVisible->setEnabled(!TBMRUListImages->IsEmpty());
    TBItemMRUListMainVisible->setChecked(o.BRECENTDOCFILELISTVISIBLE);
    TBItemMRUListOprVisible->setChecked(o.BRECENTOPRFILELISTVISIBLE);
    TBItemMRUListImagesVisible->setChecked(o.BRECENTPICFILELISTVISIBLE);
}

void TForm1::TBSubMenuItemHelpPopup()
{
    // A C string is empty exactly when its first character is the terminating zero, so this shows
    // the item only if there is an address to open.
    TBItemMainWebSite->setVisible(*MainWebSiteAddress != 0);
}

// ---------------------------------------------------------------- menu display

void ChangeMenusDisplayMode(bool textOnly)
{
    const TTBItemDisplayMode mode = textOnly ? nbdmTextOnly : nbdmDefault;
    // The windows are gathered afresh at each call, and those not open give null, which menuBarOf
    // accepts. The option is not stored here; TBItemAfficheIconesClick does that before calling.
    QList<QWidget *> windows = {Form1(),           FGraphiques(),  FGraphiquesClone(), FGraphiques3D(),
                                FGraphiques3DClone(), FHistoriqueRef(), Form1Exemples()};
    for (QWidget *w : windows)
        if (QMenuBar *bar = menuBarOf(w))
            SetToolbarDisplayMode(bar, mode);
    // The item is tested as well as the window, so a call made before the menus are built is
    // harmless. Setting the tick does not emit triggered, so TBItemAfficheIconesClick is not run
    // again in a loop.
    if (TForm1 *c = Form1())
        if (c->TBItemAfficheIcones)
            c->TBItemAfficheIcones->setChecked(!textOnly);
    checkGraphItems({QStringLiteral("TBItemAfficheIcones")}, !textOnly);
}

} // namespace jorvane
