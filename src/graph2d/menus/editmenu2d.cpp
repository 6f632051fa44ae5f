// The Edit menu of the 2D window and its twins on the standard tool bar: cut, copy, paste,
// delete and select all on the drawing objects, pictures from files, the clipboard and other
// graphs.
#include "graph2d/window/companions2d.h"
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <new>

#include "common/program/dialogs.h"
#include "common/files/pictures.h"
#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/picturesave.h"
#include "controls/popups/toolbaritem.h"
#include "platform/messagedialog.h"
#include "controls/widgets/recentfilelist.h"
#include "controls/widgets/storedtext.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/objects/objectgrouping.h"
#include "graphwidgets/menus/editcommands.h"
#include "platform/objectclipboard.h"
#include "settings/registrystore.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace {

// Finds a tool-bar action by its object name. A missing bar or an unknown name gives null, so a
// caller may pass a bar that was not built but has to allow for a null result.
QAction *toolItemNamed(QToolBar *bar, const QString &name)
{
    if (!bar)
        return nullptr;
    for (QAction *a : bar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- building

void TFGraphiques::buildEditMenus()
{
    // Builds the Edit menu, its tool-bar twins and the picture sources in one pass.
    // TBSubMenuItemEdition has to exist by now, because it is used without a test.
    QMenu *edit = TBSubMenuItemEdition;
    // These items share one slot: runEditCommand works out what an item means when the queued call
    // arrives, not here. They start disabled until TBSubMenuItemEditionPopup sets their state.
    auto item = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        // The command runs once the menu that holds the item has closed.
        connect(a, &QAction::triggered, this, [this, a] { runEditCommand(a); }, Qt::QueuedConnection);
        return a;
    };
    TBItemcouper1 = item("TBItemcouper1", QStringLiteral("Cou&per"));
    TBItemCopier1 = item("TBItemCopier1", QStringLiteral("&Copier"));
    coller1 = item("coller1", QStringLiteral("Co&ller"));
    TBItemSupprimer1 = item("TBItemSupprimer1", QStringLiteral("S&upprimer"));
    TBItemToutSelectionner1 = item("TBItemToutSelectionner1", QStringLiteral("Tout sélectionner"));
    TBItemCouper2 = item("TBItemCouper2", QStringLiteral("Couper"));
    TBItemCopier2 = item("TBItemCopier2", QStringLiteral("Copier"));
    Coller2 = item("Coller2", QStringLiteral("Coller"));
    TBItemSupprimer2 = item("TBItemSupprimer2", QStringLiteral("Supprimer"));
    TBItemToutSelectionner2 = item("TBItemToutSelectionner2", QStringLiteral("Tout sélectionner"));

    // Modify, group and ungroup have slots of their own, reached through a pointer to member. The
    // menu item and its twin call the same method, which receives the clicked item and can still
    // tell them apart.
    auto command = [this](const char *name, const QString &caption, auto handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); },
                Qt::QueuedConnection);
        return a;
    };
    TBItemModifyObject = command("TBItemModifyObject", QStringLiteral("&Modifier"),
                                 &TFGraphiques::TBItemModifyObjectClick);
    TBItemModifyObject2 = command("TBItemModifyObject2", QStringLiteral("modifier"),
                                  &TFGraphiques::TBItemModifyObjectClick);
    TBItemGroupingObject = command("TBItemGroupingObject", QStringLiteral("G&rouper"),
                                   &TFGraphiques::TBItemGroupingObjectClick);
    TBItemGroupingObject2 = command("TBItemGroupingObject2", QStringLiteral("Grouper"),
                                    &TFGraphiques::TBItemGroupingObjectClick);
    TBItemUnGroupingObject = command("TBItemUnGroupingObject", QStringLiteral("D&issocier"),
                                     &TFGraphiques::TBItemUnGroupingObjectClick);
    TBItemUnGroupingObject2 = command("TBItemUnGroupingObject2", QStringLiteral("Dissocier"),
                                      &TFGraphiques::TBItemUnGroupingObjectClick);
    // The shortcuts are given to the menu items and not to the twins: Qt treats one key on two
    // enabled actions of a window as ambiguous and triggers neither.
    TBItemModifyObject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    TBItemGroupingObject->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    TBItemUnGroupingObject->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));

    // At the head of "&Edition", before the entry commands.
    QAction *first = edit->actions().value(0);
    // The submenu's own action goes into both the menu and the tool bar, so a change of its state
    // shows in both.
    QAction *orderItem = TBSubmenuItemObjectOrdre ? TBSubmenuItemObjectOrdre->menuAction() : nullptr;
    // The insertions all go in front of the same action, so the groups keep the order of the
    // calls. On an empty menu that action is null and Qt appends instead.
    edit->insertActions(first, {TBItemcouper1, TBItemCopier1, coller1, TBItemSupprimer1});
    edit->insertSeparator(first);
    edit->insertAction(first, TBItemToutSelectionner1);
    edit->insertSeparator(first);
    edit->insertActions(first, {TBItemModifyObject, TBItemGroupingObject, TBItemUnGroupingObject});
    if (orderItem)
        edit->insertAction(first, orderItem);
    edit->insertSeparator(first);
    // "&Ordre" (and the tool bar's "Ordre", the same submenu) is set up as the menu opens: its
    // items keep the target another menu gave them until then.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        TBSubMenuItemEditionPopup();
        if (TBSubmenuItemObjectOrdre)
            TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
    });

    // The tool-bar twins stay visible: they follow the clipboard, the focus and the selection as
    // they change.
    EditTwinsWatch = std::make_unique<TEditFocusWatch>(this, [this] { TBSubMenuItemEditionPopup(); });

    // "Outils standard": one bar for the window, whoever fills it first.
    TBToolbarStandardFGraphiques = findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
    // A bar of that name that is already a child of the window is taken over. As buildFileMenus
    // tests the member this sets, the two builders can run in either order without making a second
    // bar.
    if (!TBToolbarStandardFGraphiques) {
        TBToolbarStandardFGraphiques = new QToolBar(QStringLiteral("Outils standard"), this);
        TBToolbarStandardFGraphiques->setObjectName(QStringLiteral("TBToolbarStandardFGraphiques"));
        // A row of its own: the first row is as wide as a small screen already.
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, TBToolbarStandardFGraphiques);
    }
    QToolBar *bar = TBToolbarStandardFGraphiques;
    bar->addActions({TBItemCouper2, TBItemCopier2, Coller2, TBItemSupprimer2});
    bar->addSeparator();
    bar->addAction(TBItemToutSelectionner2);
    bar->addSeparator();
    bar->addActions({TBItemModifyObject2, TBItemGroupingObject2, TBItemUnGroupingObject2});
    if (orderItem) {
        bar->addAction(orderItem);
        // With InstantPopup a press on the button opens the submenu; otherwise a plain click could
        // trigger the submenu's action instead of showing its items.
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(orderItem)))
            b->setPopupMode(QToolButton::InstantPopup);
    }

    // "Propriétés..." of "&Fichier".
    TBItemProperties = new QAction(QStringLiteral("Propriétés..."), this);
    TBItemProperties->setObjectName(QStringLiteral("TBItemProperties"));
    if (TBSubMenuItemFile)
        TBSubMenuItemFile->addAction(TBItemProperties);
    connect(TBItemProperties, &QAction::triggered, this, [this] { TBItemPropertiesClick(); },
            Qt::QueuedConnection);

    // The picture sources: the picture tool's submenu, also under "dessiner/insérer".
    TBSubmenuItemBitMapObjectToolBarMenu =
        findChild<QMenu *>(QStringLiteral("TBSubmenuItemBitMapObjectToolBarMenu"));
    // A submenu that already exists under this name is filled rather than replaced, so whatever
    // shows it gets the sources too.
    if (!TBSubmenuItemBitMapObjectToolBarMenu) {
        TBSubmenuItemBitMapObjectToolBarMenu = new QMenu(QStringLiteral("Insérer une image"), this);
        TBSubmenuItemBitMapObjectToolBarMenu->setObjectName(
            QStringLiteral("TBSubmenuItemBitMapObjectToolBarMenu"));
    }
    QMenu *pictures = TBSubmenuItemBitMapObjectToolBarMenu;
    // A source passes itself to CreateBitMapObject, which picks its branch by comparing pointers
    // with the members set below. A new source therefore needs a member and a branch there;
    // without the branch it ends with no picture and the tool released.
    auto source = [this, pictures](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        pictures->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { CreateBitMapObject(a); }, Qt::QueuedConnection);
        return a;
    };
    TBItemBitMapObjectFile = source("TBItemBitMapObjectFile", QStringLiteral("à partir d'un fichier..."));
    TBSubmenuItemBitMapObjectReFile = new QMenu(QStringLiteral("réouvrir"), this);
    TBSubmenuItemBitMapObjectReFile->setObjectName(QStringLiteral("TBSubmenuItemBitMapObjectReFile"));
    // The submenu's action gets the same object name as the menu, so a search by name among a
    // menu's actions finds it. TBSubmenuItemBitMapObjectToolBarPopup enables it once the recent
    // list has entries.
    TBSubmenuItemBitMapObjectReFile->menuAction()->setObjectName(QStringLiteral("TBSubmenuItemBitMapObjectReFile"));
    TBSubmenuItemBitMapObjectReFile->menuAction()->setEnabled(false);
    pictures->addMenu(TBSubmenuItemBitMapObjectReFile);
    connect(TBSubmenuItemBitMapObjectReFile, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemBitMapObjectReFilePopup(); });
    TBItemBitMapObjectColler = source("TBItemBitMapObjectColler", QStringLiteral("à partir du presse-papiers"));
    TBItemBitMapObjectThisGraph = source("TBItemBitMapObjectThisGraph", QStringLiteral("ce graphique"));
    TBItemBitMapObjectTheOtherGraph =
        source("TBItemBitMapObjectTheOtherGraph", QStringLiteral("l'autre graphique"));
    TBItemBitMapObjectTheGraphXD1 = source("TBItemBitMapObjectTheGraphXD1", QStringLiteral("le graphique XD n°1"));
    TBItemBitMapObjectTheGraphXD2 = source("TBItemBitMapObjectTheGraphXD2", QStringLiteral("le graphique XD n°2"));
    connect(pictures, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBitMapObjectToolBarPopup(); });
    // The picture tool's button opens its sources.
    if (QAction *tool = toolItemNamed(TBToolbarInserer, QStringLiteral("TBSubmenuItemBitMapObjectToolBar")))
        if (auto *b = qobject_cast<QToolButton *>(TBToolbarInserer->widgetForAction(tool)))
            b->setPopupMode(QToolButton::InstantPopup);
    if (TBSubmenuItemInserer) {
        // After the text tool, as on the tool bar.
        QAction *before = nullptr;
        // The insertion point is the action after the text tool. With the tools A,
        // TBItemTextObject, B, the match at i = 1 makes before B. If the text tool is last or
        // absent, before stays null and the submenu is appended.
        const QList<QAction *> tools = TBSubmenuItemInserer->actions();
        for (qsizetype i = 0; i + 1 < tools.size(); ++i)
            if (tools[i]->objectName() == QLatin1String("TBItemTextObject"))
                before = tools[i + 1];
        QMenu *inMenu = new QMenu(QStringLiteral("insérer une image"), this);
        inMenu->setObjectName(QStringLiteral("TBSubmenuItemBitMapObject"));
        // The actions are shared, not copied: a text or state set on a source shows in both menus,
        // and a click reaches the same slot. The list is taken at this moment, so the sources have
        // to be in pictures already.
        inMenu->addActions(pictures->actions());
        connect(inMenu, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBitMapObjectToolBarPopup(); });
        TBSubmenuItemInserer->insertMenu(before, inMenu);
        connect(TBSubmenuItemInserer, &QMenu::aboutToShow, this, [this] { TBSubmenuItemInsererPopup(); });
        // "&Dessiner/insérer dans le graphique" of "&Graphique": the same tools, placed in the
        // middle of the graph.
        if (TBSubMenuItemGraph) {
            TBSubmenuItemMenuInserer = new QMenu(QStringLiteral("&Dessiner/insérer dans le graphique"), this);
            TBSubmenuItemMenuInserer->setObjectName(QStringLiteral("TBSubmenuItemMenuInserer"));
            // Taken after inMenu was inserted, so that the picture submenu comes along.
            TBSubmenuItemMenuInserer->addActions(TBSubmenuItemInserer->actions());
            TBSubMenuItemGraph->addMenu(TBSubmenuItemMenuInserer);
            // Opening this menu sets InsertMenuSelected and moves MenuScreenPoint to the centre of
            // the image, then refreshes the picture sources. Closing it clears the flag but leaves
            // the point as it is.
            connect(TBSubmenuItemMenuInserer, &QMenu::aboutToShow, this, [this] {
                TBSubmenuItemMenuInsererSelect();
                TBSubmenuItemInsererPopup();
            });
            connect(TBSubmenuItemMenuInserer, &QMenu::aboutToHide, this, [this] { InsertMenuSelected = false; });
            // "Insérer" of the graph tool bar: the same tools, placed the same way.
            if (auto *graphBar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique")))
                AddToolBarMenuTwin(this, graphBar, TBSubmenuItemMenuInserer,
                                   QStringLiteral("TBSubmenuItemMenuInserer2"), QStringLiteral("Insérer"));
        }
    }
}

// ---------------------------------------------------------------- the Edit menu

void TFGraphiques::runEditCommand(QAction *item)
{
    // The item is turned into a command when the queued call runs, so what counts is its meaning
    // at that moment. Paste alone hands the item on, because CreateBitMapObject compares its
    // sender with the known items.
    switch (EditCommandOf(item)) {
    case ecCopy: Copier1Click(); break;
    case ecCopyGraph: CopierLeGraphiqueClick(); break;
    case ecCut: Couper1Click(); break;
    case ecCutGraph: CouperGraphClick(); break;
    case ecDelete: TBItemSupprimer1Click(); break;
    case ecDeleteGraph: SupprimerGraphClick(); break;
    case ecPaste: coller1Click(item); break;
    case ecSelectAll: ToutSelectionner1Click(); break;
    case ecStdCut:
    case ecStdCopy:
    case ecStdPaste:
    case ecStdDelete:
    case ecStdSelectAll: RunStandardEditCommand(EditCommandOf(item)); break;
    case ecNone: break;
    }
}

bool TFGraphiques::GraphFocused() const
{
    // True while the widget that receives the graph's edit keys has the focus itself, and false
    // when there is no such widget. An open menu can hold the focus, so TBSubMenuItemEditionPopup
    // asks FocusOutsideMenus instead; the commands of the Edit items are queued until the menu has
    // closed and can ask here.
    return EditKeyReceiver != nullptr && EditKeyReceiver->hasFocus();
}

void TFGraphiques::TBSubMenuItemEditionPopup()
{
    if (!TBItemCopier1)
        return; // the menus are being built
    // A command lists its menu item together with its tool-bar twin, so one refresh gives both the
    // same state. This runs when the menu opens, from the focus watch and at the end of several
    // commands, so it has to stay harmless to repeat.
    TEditMenuItems items;
    items.Cut = {TBItemcouper1, TBItemCouper2};
    items.Copy = {TBItemCopier1, TBItemCopier2};
    items.Paste = {coller1, Coller2};
    items.Delete = {TBItemSupprimer1, TBItemSupprimer2};
    items.SelectAll = {TBItemToutSelectionner1, TBItemToutSelectionner2};
    items.Modify = {TBItemModifyObject, TBItemModifyObject2};
    items.Grouping = {TBItemGroupingObject, TBItemGroupingObject2};
    items.Ungrouping = {TBItemUnGroupingObject, TBItemUnGroupingObject2};
    // The graph is taken as focused while a menu has the keys it had.
    const bool graphFocused = EditKeyReceiver != nullptr && FocusOutsideMenus() == EditKeyReceiver;
    RefreshEditItems(items, ObjectTables(), graphFocused, Core.Functions.FunctionCount() > 0,
                     GraphSelectedFlag);
    // The menu items below take over the enabled state of the buttons they stand for, except
    // TBItemCmdRaz, which needs text in the function entry. Both sides are tested, as either may
    // not exist.
    if (TBSubmenuItemEffacerEntrees && effacerentrees)
        TBSubmenuItemEffacerEntrees->menuAction()->setEnabled(effacerentrees->isEnabled());
    if (TBItemCmdRaz && RichEditFonction)
        TBItemCmdRaz->setEnabled(!RichEditFonction->toPlainText().isEmpty());
    if (TBItemDown && bas)
        TBItemDown->setEnabled(bas->isEnabled());
    if (TBItemUp && haut)
        TBItemUp->setEnabled(haut->isEnabled());
    // "&Ordre", the tool bar's "Ordre" with it.
    UpdateObjectOrderItem();
}

// ---------------------------------------------------------------- commands

void TFGraphiques::Copier1Click()
{
    // The old content is dropped first: if nothing gets copied below, a later paste cannot bring
    // back an earlier object as if it were the new copy.
    if (auto *data = ClipboardMimeData(); data != nullptr)
        QGuiApplication::clipboard()->clear();
    TGraphObjectTables &t = ObjectTables();
    const int n = SelectedObjectCount();
    TSelectObject *band = t.SelectObject.get();
    const bool z = band != nullptr && band->IsSelect;
    // The test is an exclusive or. One object without the band (n = 1, z false) or the band
    // without objects (n = 0, z true) is copied by itself. With n = 3 and z false the next branch
    // groups the objects, and with n = 0 and z false the whole graph is copied.
    if ((n == 1) != z) {
        CopySelectedObject(t, band);
    } else if (n >= 2 && !z) {
        // Several objects travel as one group, made for the copy and taken apart right after it.
        // The new group is looked for at the end of GroupObjects and copied only if its
        // FCopyCarrier is set; the ungrouping runs either way. Both calls get TBItemCopier1 as
        // their sender, which sets them apart from a click on the grouping items.
        TBItemGroupingObjectClick(TBItemCopier1);
        if (!t.GroupObjects.empty() && t.GroupObjects.back()->FCopyCarrier)
            t.GroupObjects.back()->CopyToClipboard();
        TBItemUnGroupingObjectClick(TBItemCopier1);
    } else {
        CopierLeGraphiqueClick();
    }
}

void TFGraphiques::Couper1Click()
{
    // The copy has to come first, while the selection is still there. The deletion refreshes the
    // items at its end, so that is not repeated here.
    Copier1Click();
    TBItemSupprimer1Click();
}

void TFGraphiques::TBItemSupprimer1Click()
{
    // Delete acts on whatever has the keys: the graph through EraseObject, anything else through
    // the standard command. When SelectObject is selected, the document is not marked as modified
    // here.
    if (GraphFocused()) {
        const TSelectObject *band = ObjectTables().SelectObject.get();
        if (!(band && band->IsSelect))
            SetModified();
        EraseObject();
    } else {
        RunStandardEditCommand(ecStdDelete);
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::SupprimerGraphClick()
{
    TGraphObjectTables &t = ObjectTables();
    // The table is rebuilt before it is tested, so that the question depends on the objects
    // present now. With no object and no function the graph is reset without asking.
    t.RebuildTabBaseGraphObject();
    if (!t.TabBaseGraphObject.empty() || Core.Functions.FunctionCount() > 0) {
        const QString text = QStringLiteral(
            "Vous êtes sur le point d'effacer toutes les fonctions tracées et \n\r"
            "tous les objets dessinés dans le graphique 2D!\n\r\r"
            "Etes-vous sûr de vouloir continuer?");
        // Any answer other than mrYes returns before cmd_Raz, so the graph is left alone.
        if (dialogs().MessageDlgDSA(17, text, QStringLiteral("Attention!"), TMsgDlgType::mtWarning,
                                    mbYes | mbNo) != mrYes)
            return;
    }
    cmd_Raz(cmdRazMenu);
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::CouperGraphClick()
{
    // The copy has to be taken before cmd_Raz resets the graph. Unlike SupprimerGraphClick, this
    // asks no question.
    CopierLeGraphiqueClick();
    cmd_Raz(cmdRazMenu);
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::ToutSelectionner1Click()
{
    SelectAllImageObjects();
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::coller1Click(QAction *sender)
{
    // The kind is read once and decides the route: nothing usable only refreshes the items, an
    // entry gets what the standard paste makes of it, and the graph gets a text, a picture or an
    // object.
    const TPasteKind kind = ClipboardPasteKind(ClipboardMimeData());
    if (kind == TPasteKind::None) {
        TBSubMenuItemEditionPopup();
        return;
    }
    if (!GraphFocused()) {
        // Without the graph's focus the paste belongs to an entry. A picture is dropped there; the
        // other kinds go to the standard command.
        if (kind != TPasteKind::Picture)
            RunStandardEditCommand(ecStdPaste);
        TBSubMenuItemEditionPopup();
        return;
    }
    if (kind == TPasteKind::PlainText || kind == TPasteKind::Picture) {
        if (kind == TPasteKind::PlainText) {
            InsertToolItem = toolItemNamed(TBToolbarInserer, QStringLiteral("TBItemTextObjectToolBar"));
            // The text is not placed here; it is left in PendingText for the insertion. coller1 is
            // passed even when the twin was clicked, since CreateTextObject takes either one as
            // the sign to read the clipboard.
            CreateTextObject(coller1);
        } else {
            InsertToolItem = toolItemNamed(TBToolbarInserer, QStringLiteral("TBSubmenuItemBitMapObjectToolBar"));
            CollerImageDansGraphique(sender ? sender : coller1);
        }
        SetModified();
        TBSubMenuItemEditionPopup();
        return;
    }
    // An object read from the clipboard. A read that fails leaves everything as it was.
    const TGraphState2D &g = Core.Graph;
    // The object is pasted with the current bounds of the domain. The redraw and the modified mark
    // depend on success, so a failed read does not make the document look changed.
    if (PasteObjectFromClipboard(this, GraphBitmap(), ObjectTables(), kind, g.XMin, g.XMax, g.YMin, g.YMax)) {
        RedrawObjects(false, true);
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::CreateTextObject(QAction *sender)
{
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    InsertToolCode = 52;
    InsertToolItem = toolItemNamed(TBToolbarInserer, QStringLiteral("TBItemTextObjectToolBar"));
    // Only the two paste items read the clipboard. Another sender gets an empty text and ends with
    // the tool items unchecked.
    const bool paste = sender != nullptr && (sender == coller1 || sender == Coller2);
    const QMimeData *data = ClipboardMimeData();
    // A text object on the clipboard is not reduced to its plain text here, and a clipboard
    // without text has nothing to give. Both cases leave PendingText as it was.
    if (paste && (ClipboardHoldsObject(data, TObjectFormat::Text) || !ClipboardHoldsText(data)))
        return;
    // The text goes into the object as a document will keep it.
    const QString text = paste ? KeepStoredTextFor(ImageGraphique, ClipboardText()) : QString();
    if (!text.isEmpty())
        PendingText = text;
    else
        UnCheckTBToolBarInsererItems();
}

// ---------------------------------------------------------------- pictures

void TFGraphiques::CollerImageDansGraphique(QAction *sender) { CreateBitMapObject(sender); }

void TFGraphiques::CreateBitMapObject(QAction *sender)
{
    // Fetches a picture from the source that sender stands for and leaves it in PendingPicture for
    // the insertion. The branches only fill picture; the test at the end decides between keeping
    // it and releasing the tool, so a source that yields nothing needs no handling of its own.
    for (QToolBar *bar : {TBToolbarInserer, TBToolbarMouseMode})
        if (bar)
            for (QAction *a : bar->actions())
                a->setChecked(false);
    InsertToolCode = 9;
    InsertToolItem = toolItemNamed(TBToolbarInserer, QStringLiteral("TBSubmenuItemBitMapObjectToolBar"));
    QImage picture;
    bool failed = false;
    const bool paste = sender != nullptr && (sender == coller1 || sender == Coller2);
    if (paste || (sender != nullptr && sender == TBItemBitMapObjectColler)) {
        if (ClipboardHoldsPicture(ClipboardMimeData()))
            picture = ClipboardPicture();
        // A paste gives no place on the graph, so the point is set to the centre of the image, in
        // screen coordinates. The clipboard item of the picture menu keeps the point already set.
        if (paste) {
            const QPoint centre = ImageGraphique->mapToGlobal(ImageGraphique->rect().center());
            MenuScreenPoint = {centre.x(), centre.y()};
        }
    } else if (sender != nullptr && sender == TBItemBitMapObjectThisGraph) {
        ClearAndAssignBmp(picture);
    } else if (sender != nullptr && sender == TBItemBitMapObjectTheOtherGraph) {
        // The window and its clone ask each other. If the other one does not exist, picture stays
        // null and the tool is released below.
        if (TFGraphiques *other = clone_ ? FGraphiques() : FGraphiquesClone(); other && other != this)
            other->ClearAndAssignBmp(picture);
    } else if (sender != nullptr && (sender == TBItemBitMapObjectTheGraphXD1 || sender == TBItemBitMapObjectTheGraphXD2)) {
        // The index follows the captions: n°1 is 0 and n°2 is 1, the same numbers that
        // TBSubmenuItemBitMapObjectToolBarPopup gives to OtherKindWindow.
        OtherKindPicture(false, sender == TBItemBitMapObjectTheGraphXD1 ? 0 : 1, picture);
    } else if (sender != nullptr && sender == TBItemBitMapObjectFile) {
        OpenPictureFromFileForBitMapObject(picture, failed);
    }
    // A clipboard without a picture and a missing window both arrive here as a null picture.
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        PendingPicture = std::make_unique<QImage>(picture);
    } else {
        UnCheckTBToolBarInsererItems();
    }
}

void TFGraphiques::OpenPictureFromFileForBitMapObject(QImage &picture, bool &failed)
{
    // The loader is passed as a callback that captures no window, so Chargerlimage has to stay a
    // static member.
    AskObjectPictureFile(this, picture, failed,
                         [](const QString &path, QImage &read, bool &bad) { Chargerlimage(path, read, bad); });
}

void TFGraphiques::Chargerlimage(const QString &path, QImage &picture, bool &failed)
{
    // The common loader for the picture dialog and for Open, so both work with the same
    // recent-picture list. The outcome comes back in failed.
    LoadObjectPicture(path, picture, failed, RecentPictureList());
}

// The insert menus contain the picture submenu, so its sources are already up to date when the
// user reaches it.
void TFGraphiques::TBSubmenuItemInsererPopup() { TBSubmenuItemBitMapObjectToolBarPopup(); }

void TFGraphiques::TBSubmenuItemBitMapObjectToolBarPopup()
{
    // The first source stands for the whole set: buildEditMenus makes them together, so while it
    // is null the items below cannot be used.
    if (!TBItemBitMapObjectFile)
        return;
    const TRecentFileList *list = RecentPictureList();
    TBSubmenuItemBitMapObjectReFile->menuAction()->setEnabled(list != nullptr && !list->IsEmpty());
    TBItemBitMapObjectThisGraph->setText(QStringLiteral("ce graphique 2D"));
    TBItemBitMapObjectTheOtherGraph->setText(QStringLiteral("l'autre graphique 2D"));
    TBItemBitMapObjectTheGraphXD1->setText(QStringLiteral("le graphique 3D n°1"));
    TBItemBitMapObjectTheGraphXD2->setText(QStringLiteral("le graphique 3D n°2"));
    TBItemBitMapObjectThisGraph->setEnabled(true);
    // The same choice as in CreateBitMapObject, so the item is enabled only when its branch there
    // has a window to read.
    const TFGraphiques *other = clone_ ? FGraphiques() : FGraphiquesClone();
    TBItemBitMapObjectTheOtherGraph->setEnabled(other != nullptr && other != this);
    TBItemBitMapObjectTheGraphXD1->setEnabled(OtherKindWindow(false, 0) != nullptr);
    TBItemBitMapObjectTheGraphXD2->setEnabled(OtherKindWindow(false, 1) != nullptr);
    TBItemBitMapObjectColler->setEnabled(ClipboardHoldsPicture(ClipboardMimeData()));
}

void TFGraphiques::TBSubmenuItemBitMapObjectReFilePopup()
{
    TRecentFileList *list = RecentPictureList();
    // The recent list can change between two openings. An item bound to another list is deleted
    // and its pointer cleared, because the tests below would otherwise use a deleted object. A new
    // item is then made if there is a list; an item with the right list is kept and refreshed.
    if (TBMRUListItemImagesReFile && TBMRUListItemImagesReFile->List() != list) {
        delete TBMRUListItemImagesReFile;
        TBMRUListItemImagesReFile = nullptr;
    }
    if (!TBMRUListItemImagesReFile && list)
        TBMRUListItemImagesReFile = new TRecentFileListItem(list, TBSubmenuItemBitMapObjectReFile,
                                                            QStringLiteral("TBMRUListItemImagesReFile"));
    if (TBMRUListItemImagesReFile) {
        TBMRUListItemImagesReFile->SetTextOnly(false);
        TBMRUListItemImagesReFile->Refresh();
    }
}

void TFGraphiques::TBSubmenuItemMenuInsererSelect()
{
    InsertMenuSelected = true;
    // For an image of 800 by 600 whose top-left corner is at (100, 50) on the screen, the centre
    // is (399, 299) in the image, as QRect rounds down, and (499, 349) on the screen.
    const QPoint centre = ImageGraphique->mapToGlobal(ImageGraphique->rect().center());
    MenuScreenPoint = {centre.x(), centre.y()};
}

// ---------------------------------------------------------------- the clean picture

void TFGraphiques::ClearAndAssignBmp(QImage &bitmap)
{
    // The guard lives until the method returns, so the copy is taken while it is in force. copy()
    // gives the caller pixels of its own, which later drawing on GraphBitmap does not touch.
    TUnmarkedPicture clean(*this);
    bitmap = Core.Plot.GraphBitmap.copy();
}

} // namespace jorvane
