// The object commands of the 3D window: its drawing tools, the Edit menu and its twins on the
// standard tool bar, erasing the selection (and the objects a new function does not keep), the
// stacking order of objects and functions, grouping, the editor of the one selected object and
// the selection of the graph.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "controls/entries/editfocuswatch.h"
#include "controls/entries/entryrichedit.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/objectnudge.h"
#include "graphwidgets/menus/editcommands.h"
#include "graphwidgets/objects/drawingtools.h"
#include "graphwidgets/objects/objectgrouping.h"
#include "graphwidgets/objects/objectorder.h"
#include "platform/eventhook.h"

namespace jorvane {

namespace {

// Pairs each Edit menu item with its twin on the standard tool bar, so that one refresh sets both
// alike. The set is gathered anew at each call from the window's current pointers.
TEditMenuItems editItems3D(TFGraphiques3D &w)
{
    TEditMenuItems items;
    items.Cut = {w.TBItemcouper1, w.TBItemCouper2};
    items.Copy = {w.TBItemCopier1, w.TBItemCopier2};
    items.Paste = {w.coller1, w.Coller2};
    items.Delete = {w.TBItemSupprimer1, w.TBItemSupprimer2};
    items.SelectAll = {w.TBItemToutSelectionner1, w.TBItemToutSelectionner2};
    items.Modify = {w.TBItemModifyObject, w.TBItemModifyObject2};
    items.Grouping = {w.TBItemGroupingObject, w.TBItemGroupingObject2};
    items.Ungrouping = {w.TBItemUnGroupingObject, w.TBItemUnGroupingObject2};
    return items;
}

void runEditCommand3D(TFGraphiques3D &w, QAction *item)
{
    // The command is read from the item when it runs, not fixed when the item is connected. All
    // the items built by the same helper can therefore share this function, and one item may stand
    // for different commands at different times.
    switch (EditCommandOf(item)) {
    case ecCopy: w.Copier1Click(); break;
    case ecCopyGraph: w.CopierLeGraphiqueClick(); break;
    case ecCut: w.Couper1Click(); break;
    case ecCutGraph: w.CouperGraphClick(); break;
    case ecDelete: w.TBItemSupprimer1Click(); break;
    case ecDeleteGraph: w.SupprimerGraphClick(); break;
    case ecPaste: w.coller1Click(); break;
    case ecSelectAll: w.ToutSelectionner1Click(); break;
    // The standard commands go straight to RunStandardEditCommand and skip the window's own
    // methods, with their choice by focus and their refresh of the Edit items.
    case ecStdCut:
    case ecStdCopy:
    case ecStdPaste:
    case ecStdDelete:
    case ecStdSelectAll: RunStandardEditCommand(EditCommandOf(item)); break;
    case ecNone: break;
    }
}

} // namespace

// The picture's mouse and menus reach the objects through these (objectpick3d.cpp).
void WireOverlayHooks3D(TFGraphiques3D &w);

// ---------------------------------------------------------------- building

void TFGraphiques3D::BuildOverlayControls()
{
    // The tools: the mouse-mode bar, the insert bar (which already holds the surface tools)
    // and the "dessiner/insérer" menu.
    TBToolbarMouseMode = new QToolBar(QStringLiteral("Mode souris"), this);
    // Object names are lookup keys here: bars and menus are found again by name through findChild,
    // and clipboardToolItem finds tool items the same way. Renaming one means changing the strings
    // that search for it.
    TBToolbarMouseMode->setObjectName(QStringLiteral("TBToolbarMouseMode"));
    addToolBar(Qt::TopToolBarArea, TBToolbarMouseMode);
    // The bar is created only if no earlier step has made it; otherwise the drawing tools would
    // end up on a second bar. The searched name is case-sensitive and differs from the member's
    // spelling.
    TBToolbarInserer = findChild<QToolBar *>(QStringLiteral("TBToolBarInserer"));
    if (!TBToolbarInserer) {
        TBToolbarInserer = new QToolBar(QStringLiteral("Dessiner/insérer"), this);
        TBToolbarInserer->setObjectName(QStringLiteral("TBToolBarInserer"));
        addToolBar(Qt::LeftToolBarArea, TBToolbarInserer);
    }
    // The codes are handed out by counting up from MoveX, so the order of this list has to follow
    // the order of the MouseTools3D values: the first action gets MoveX, the next one MoveX + 1.
    int sceneCode = MouseTools3D::MoveX;
    for (QAction *a : {TBItemMoveXObjectToolBar, TBItemMoveYObjectToolBar, TBItemMoveZObjectToolBar,
                       TBItemRotateFuncObjectToolBar})
        if (a) {
            a->setData(sceneCode++);
            a->setCheckable(true);
            // The action is captured by value because the loop variable is gone when the signal
            // arrives.
            connect(a, &QAction::triggered, this, [this, a] { TBItemRectangleObjectToolBarClick(a); });
        }
    TBToolbarInserer->addSeparator();
    TBSubmenuItemInserer = new QMenu(QStringLiteral("dessiner/insérer"), this);
    TBSubmenuItemInserer->setObjectName(QStringLiteral("TBSubmenuItemInserer"));
    // Tool-bar items and menu items are given the same handler, which receives the action and can
    // tell by it which tool was chosen.
    const TDrawingToolItems tools = BuildDrawingTools(
        this, TBToolbarMouseMode, TBToolbarInserer, TBSubmenuItemInserer, GraphParam(),
        [this](QAction *a) { TBItemRectangleObjectToolBarClick(a); },
        [this](QAction *a) { TBItemRectangleObjectToolBarClick(a); });
    // The rotate tool's menu twin, beside the hidden items of the mouse modes.
    if (TBItemRotateFuncObjectToolBar) {
        TBItemRotateFuncObject = new QAction(QStringLiteral("rotation d'une fonction"), this);
        TBItemRotateFuncObject->setObjectName(QStringLiteral("TBItemRotateFuncObject"));
        TBItemRotateFuncObject->setData(MouseTools3D::RotateFunction);
        TBItemRotateFuncObject->setVisible(false); // shown with the tool, once there is a function
        // The twin goes before the fourth entry. With fewer than four entries value(3) is null,
        // and insertAction then appends it at the end.
        TBSubmenuItemInserer->insertAction(TBSubmenuItemInserer->actions().value(3), TBItemRotateFuncObject);
        connect(TBItemRotateFuncObject, &QAction::triggered, this,
                [this] { TBItemRectangleObjectToolBarClick(TBItemRotateFuncObject); });
    }
    TBItemNoneObjectToolBar = tools.NormalMode;
    TBItemNoneObjectToolBar->setToolTip(QStringLiteral("Mode normal: orientation (rotation) du point de vue"));
    TBItemGroupObjectToolBar = tools.GroupTool;
    // The window starts in normal mode, so the current tool item points at that button from the
    // beginning.
    MouseToolItem = TBItemNoneObjectToolBar;
    // Fill zones arrive with documents only: the fill tool is not offered here.
    for (QAction *a : {tools.FillZoneTool, tools.FillZoneMenuItem})
        if (a)
            a->setVisible(false);
    auto *target = new QAction(QStringLiteral("Déplacement de la cible du point de vue"), this);
    target->setObjectName(QStringLiteral("TBItemMoveTargetObjectToolBar"));
    target->setCheckable(true);
    target->setData(MouseTools3D::MoveTarget);
    TBToolbarMouseMode->addAction(target);
    connect(target, &QAction::triggered, this, [this, target] { TBItemRectangleObjectToolBarClick(target); });

    // The picture sources.
    TBSubmenuItemBitMapObjectToolBarMenu = tools.PictureMenu;
    QMenu *pictures = TBSubmenuItemBitMapObjectToolBarMenu;
    // Builds one picture source. The kind word must be one that CreateBitMapObject tests for, as
    // an unknown word would only disarm the tool. The queued connection lets the menu finish
    // handling the click before the picture is fetched.
    auto source = [this, pictures](const char *name, const QString &caption, const QString &kind) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        pictures->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { CreateBitMapObject(kind); }, Qt::QueuedConnection);
        return a;
    };
    TBItemBitMapObjectFile = source("TBItemBitMapObjectFile", QStringLiteral("à partir d'un fichier..."), QStringLiteral("file"));
    TBItemBitMapObjectColler = source("TBItemBitMapObjectColler", QStringLiteral("à partir du presse-papiers"), QStringLiteral("clipboard"));
    TBItemBitMapObjectThisGraph = source("TBItemBitMapObjectThisGraph", QStringLiteral("ce graphique 3D"), QStringLiteral("this"));
    TBItemBitMapObjectTheOtherGraph = source("TBItemBitMapObjectTheOtherGraph", QStringLiteral("l'autre graphique 3D"), QStringLiteral("other"));
    TBItemBitMapObjectTheGraphXD1 = source("TBItemBitMapObjectTheGraphXD1", QStringLiteral("le graphique 2D n°1"), QStringLiteral("2d1"));
    TBItemBitMapObjectTheGraphXD2 = source("TBItemBitMapObjectTheGraphXD2", QStringLiteral("le graphique 2D n°2"), QStringLiteral("2d2"));
    // What can serve as a source changes while the window is open, so the items are enabled or
    // disabled afresh each time the menu is about to show.
    connect(pictures, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBitMapObjectToolBarPopup(); });
    // Finds the button the tool bar made for the picture menu and makes a press open the menu at
    // once, with no default action and no delay.
    if (QAction *tool = pictures->menuAction(); tool)
        for (QAction *a : TBToolbarInserer->actions())
            if (a->menu() == pictures)
                if (auto *b = qobject_cast<QToolButton *>(TBToolbarInserer->widgetForAction(a)))
                    b->setPopupMode(QToolButton::InstantPopup);
    auto *inMenu = new QMenu(QStringLiteral("insérer une image"), this);
    inMenu->setObjectName(QStringLiteral("TBSubmenuItemBitMapObject"));
    // Both menus hold the same QAction objects, so one refresh serves both. The sources must all
    // have been added to the first menu before this line, since the list is copied once.
    inMenu->addActions(pictures->actions());
    connect(inMenu, &QMenu::aboutToShow, this, [this] { TBSubmenuItemBitMapObjectToolBarPopup(); });
    TBSubmenuItemInserer->addMenu(inMenu);

    // The stacking items.
    TBSubmenuItemObjectOrdre = new QMenu(QStringLiteral("&Ordre"), this);
    TBSubmenuItemObjectOrdre->setObjectName(QStringLiteral("TBSubmenuItemObjectOrdre"));
    // Builds one stacking item. Its data names what a click moves: -1 means the selected object,
    // and a number from 1 up means a function, written there by
    // TBSubMenuItemFunctionContainerOnPopup.
    auto order = [this](const char *name, const char *caption) {
        QAction *a = TBSubmenuItemObjectOrdre->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setData(-1);
        connect(a, &QAction::triggered, this, [this, a] { TBItemMettreArrierePlanClick(a); });
        return a;
    };
    TBItemMettreAvantPlan = order("TBItemMettreAvantPlan", "mettre au premier plan");
    TBItemMettreArrierePlan = order("TBItemMettreArrierePlan", "mettre à l'arrière-plan");
    TBItemAvancer = order("TBItemAvancer", "avancer");
    TBItemReculer = order("TBItemReculer", "reculer");

    // The Edit menu and its twins.
    TBSubMenuItemEdition = new QMenu(QStringLiteral("&Edition"), this);
    TBSubMenuItemEdition->setObjectName(QStringLiteral("TBSubMenuItemEdition"));
    // Puts Edition ahead of the first menu. On an empty menu bar value(0) is null and the menu is
    // simply appended.
    menuBar()->insertMenu(menuBar()->actions().value(0), TBSubMenuItemEdition);
    auto item = [this](const char *name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        // Items start disabled, and the refresh in TBSubMenuItemEditionPopup decides when they can
        // be used.
        a->setEnabled(false);
        // The command runs once the menu that holds the item has closed.
        connect(a, &QAction::triggered, this, [this, a] { runEditCommand3D(*this, a); }, Qt::QueuedConnection);
        return a;
    };
    TBItemcouper1 = item("TBItemcouper1", QStringLiteral("Cou&per"));
    TBItemCopier1 = item("TBItemCopier1", QStringLiteral("&Copier"));
    coller1 = item("coller1", QStringLiteral("Co&ller"));
    // A disabled action ignores its shortcut, so Ctrl+V works only as long as the state of this
    // item is kept up to date, also while the menu is closed.
    coller1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    TBItemSupprimer1 = item("TBItemSupprimer1", QStringLiteral("S&upprimer"));
    TBItemToutSelectionner1 = item("TBItemToutSelectionner1", QStringLiteral("Tout sélectionner"));
    TBItemCouper2 = item("TBItemCouper2", QStringLiteral("Couper"));
    TBItemCopier2 = item("TBItemCopier2", QStringLiteral("Copier"));
    Coller2 = item("Coller2", QStringLiteral("Coller"));
    TBItemSupprimer2 = item("TBItemSupprimer2", QStringLiteral("Supprimer"));
    TBItemToutSelectionner2 = item("TBItemToutSelectionner2", QStringLiteral("Tout sélectionner"));
    // Like the helper above, but with a fixed command. The action is handed to the command, since
    // grouping and ungrouping look at their sender to tell a real request from a step of a copy.
    auto command = [this](const char *name, const QString &caption, auto run) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [a, run] { run(a); }, Qt::QueuedConnection);
        return a;
    };
    const auto modify = [this](QAction *) { TBItemModifyObjectClick(); };
    // The sender passed here is a grouping item, not TBItemCopier1, so these items change the
    // graph's own objects instead of making a temporary carrier.
    const auto group = [this](QAction *a) { TBItemGroupingObjectClick(a); };
    const auto ungroup = [this](QAction *a) { TBItemUnGroupingObjectClick(a); };
    TBItemModifyObject = command("TBItemModifyObject", QStringLiteral("&Modifier"), modify);
    TBItemModifyObject2 = command("TBItemModifyObject2", QStringLiteral("modifier"), modify);
    TBItemGroupingObject = command("TBItemGroupingObject", QStringLiteral("G&rouper"), group);
    TBItemGroupingObject2 = command("TBItemGroupingObject2", QStringLiteral("Grouper"), group);
    TBItemUnGroupingObject = command("TBItemUnGroupingObject", QStringLiteral("D&issocier"), ungroup);
    TBItemUnGroupingObject2 = command("TBItemUnGroupingObject2", QStringLiteral("Dissocier"), ungroup);
    QMenu *edit = TBSubMenuItemEdition;
    edit->addActions({TBItemcouper1, TBItemCopier1, coller1, TBItemSupprimer1});
    edit->addSeparator();
    edit->addAction(TBItemToutSelectionner1);
    edit->addSeparator();
    edit->addActions({TBItemModifyObject, TBItemGroupingObject, TBItemUnGroupingObject});
    edit->addMenu(TBSubmenuItemObjectOrdre);
    // The order submenu is refreshed here as well, because its items may still carry a function
    // number from the last function menu. Without that reset a click could move a function instead
    // of the selected object.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        TBSubMenuItemEditionPopup();
        TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
    });
    auto *standard = new QToolBar(QStringLiteral("Outils standard"), this);
    standard->setObjectName(QStringLiteral("TBToolbarStandardFGraphiques"));
    addToolBar(Qt::TopToolBarArea, standard);
    standard->addActions({TBItemCouper2, TBItemCopier2, Coller2, TBItemSupprimer2});
    standard->addSeparator();
    standard->addAction(TBItemToutSelectionner2);
    standard->addSeparator();
    standard->addActions({TBItemModifyObject2, TBItemGroupingObject2, TBItemUnGroupingObject2});

    // "&Dessiner/insérer dans le graphique" of "&Graphique", with "Ordre".
    if (auto *graph = findChild<QMenu *>(QStringLiteral("TBSubMenuItemGraphPopup"))) {
        auto *inGraph = graph->addMenu(QStringLiteral("&Dessiner/insérer dans le graphique"));
        inGraph->setObjectName(QStringLiteral("TBSubmenuItemMenuInserer"));
        // The actions are copied from a finished menu: whatever is added to TBSubmenuItemInserer
        // after this line will not appear in this one.
        inGraph->addActions(TBSubmenuItemInserer->actions());
        connect(inGraph, &QMenu::aboutToShow, this, [this] {
            // The flag is true only while this menu is open. The popup point is set to the middle
            // of the picture, because the place where a menu-bar menu opens says nothing about a
            // place on the graph.
            Overlay.InsertMenuSelected = true;
            if (ImageGraphique) {
                const QPoint centre = ImageGraphique->mapToGlobal(
                    QPoint(ImageGraphique->width() / 2, ImageGraphique->height() / 2));
                Overlay.PopupPointX = centre.x();
                Overlay.PopupPointY = centre.y();
            }
            // The picture items are nested inside this menu, so they are brought up to date as
            // soon as it opens.
            TBSubmenuItemBitMapObjectToolBarPopup();
        });
        connect(inGraph, &QMenu::aboutToHide, this, [this] { Overlay.InsertMenuSelected = false; });
        // "Insérer" of the graph tool bar: the same tools, placed the same way.
        if (auto *graphBar = findChild<QToolBar *>(QStringLiteral("TBToolbarGraphique")))
            AddToolBarMenuTwin(this, graphBar, inGraph, QStringLiteral("TBSubmenuItemMenuInserer2"),
                               QStringLiteral("Insérer"));
    }

    // The key receiver: out of sight, it has the focus while the graph is selected.
    EditKeyReceiver = new QLineEdit(QStringLiteral("*.*"), ImageGraphique ? ImageGraphique->parentWidget() : this);
    EditKeyReceiver->setObjectName(QStringLiteral("EditKeyReceiver"));
    EditKeyReceiver->setReadOnly(true);
    // Click focus keeps the receiver out of the Tab order, so tabbing through the entries does not
    // land on it and select the graph by accident.
    EditKeyReceiver->setFocusPolicy(Qt::ClickFocus);
    EditKeyReceiver->setContextMenuPolicy(Qt::NoContextMenu);
    // It is shrunk to nothing and not hidden, because a hidden widget cannot hold the keyboard
    // focus.
    EditKeyReceiver->setGeometry(0, 0, 0, 0);
    EditKeyReceiver->lower();
    // The arrow keys move the selected objects, as they do when the window has the keys.
    new TEventHook(EditKeyReceiver, [this](QEvent *event) {
        // The zoom keys are tested first and for every kind of event, ahead of the filter below
        // that lets only key presses through.
        if (ZoomKeyLeftToWindow(event))
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only presses of arrow keys are taken over; other keys and other events are answered with
        // false.
        if (!IsArrowKey(key))
            return false;
        EditKeyReceiverKeyDown(key);
        return true;
    });
    // The tool-bar twins stay visible: they follow the clipboard, the focus and the selection as
    // they change.
    EditTwinsWatch = std::make_unique<TEditFocusWatch>(this, [this] { TBSubMenuItemEditionPopup(); });
    // The hooks are wired last, when the controls built above all exist.
    WireOverlayHooks3D(*this);
}

// ---------------------------------------------------------------- the Edit menu

bool TFGraphiques3D::EditKeyReceiverFocused() const
{
    // The null test lets the commands ask this before the receiver has been built.
    return EditKeyReceiver != nullptr && EditKeyReceiver->hasFocus();
}

void TFGraphiques3D::SetEditKeyReceiverFocused()
{
    if (EditKeyReceiver)
        EditKeyReceiver->setFocus(Qt::OtherFocusReason);
    // The selection flag is kept apart from the focus, and is set even if there is no receiver to
    // focus.
    GraphSelected = true;
}

void TFGraphiques3D::TBSubMenuItemEditionPopup()
{
    if (!TBItemCopier1)
        return; // the menus are being built
    // The graph is taken as focused while a menu has the keys it had.
    const bool graphFocused = EditKeyReceiver != nullptr && FocusOutsideMenus() == EditKeyReceiver;
    // The state of the items depends on the objects, the focus, the presence of a function and the
    // selection of the graph. This method reads all of them afresh, so it can be called after any
    // change, and calling it twice does no harm.
    RefreshEditItems(editItems3D(*this), Objects.Tables, graphFocused, NbFComposite() > 0,
                     GraphSelected);
    // The remaining menu items mirror controls of the window: clearing the entry needs some text
    // in it, and the others take the enabled state of their button. Each pair is tested, as either
    // half may be absent.
    if (TBItemCmdRaz && RichEditFonction)
        TBItemCmdRaz->setEnabled(!RichEditFonction->Text().isEmpty());
    if (TBSubmenuItemEffacerEntrees && effacerentrees)
        TBSubmenuItemEffacerEntrees->menuAction()->setEnabled(effacerentrees->isEnabled());
    if (TBItemUp && haut)
        TBItemUp->setEnabled(haut->isEnabled());
    if (TBItemDown && bas)
        TBItemDown->setEnabled(bas->isEnabled());
}

// ---------------------------------------------------------------- erasing

void TFGraphiques3D::TBItemSupprimer1Click()
{
    // With the graph focused the selected objects go; otherwise the key or menu command belongs to
    // the entry being edited.
    if (EditKeyReceiverFocused()) {
        EraseObject();
    } else {
        RunStandardEditCommand(ecStdDelete);
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::EraseObject()
{
    // Erasing a saved object marks the work; the selection frame alone does not.
    bool savedObjectErased = false;
    // The callback is given each object while it can still be examined. It is the moment to drop
    // Overlay.InsertedObject, which would otherwise point at an object that no longer exists.
    const TEraseResult r = EraseSelectedObjects(Objects.Tables, [this, &savedObjectErased](TBaseGraphObject &o) {
        if (o.GraphObjectType != gotSelectObject)
            savedObjectErased = true;
        if (&o == Overlay.InsertedObject)
            Overlay.InsertedObject = nullptr;
    });
    // This is handled before the early return, so an ended free shape is noted whatever Erased
    // says.
    if (r.FreeShapeEnded)
        Overlay.CreatingFreeShape = false;
    if (!r.Erased)
        return;
    if (savedObjectErased)
        SetModified();
    // The group tool makes sense only while something groupable is left, so it is switched off
    // when the last such object goes.
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(GroupableObjectCount() > 0);
    UpdateTabBaseGraphObject();
    // The selection is cleared without drawing because the redraw that follows shows the result in
    // one go.
    UnSelectImageObjectsWithoutDrawing();
    // A line can bound a fill zone: the zones find their regions again.
    RedrawObjects(r.LineErased);
}

void TFGraphiques3D::DropUnkeptObjects()
{
    // Follows the same steps as EraseObject, but for the objects a new function does not keep. It
    // does not redraw, so that is left to the caller, and any erasure marks the work without
    // asking which kind of object went.
    const TEraseResult r = EraseUnkeptObjects(Objects.Tables, [this](TBaseGraphObject &o) {
        if (&o == Overlay.InsertedObject)
            Overlay.InsertedObject = nullptr;
    });
    if (r.FreeShapeEnded)
        Overlay.CreatingFreeShape = false;
    if (!r.Erased)
        return;
    // The pick named objects by their places in the lists, which moved.
    PopupHit = TPopupHit3D();
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(GroupableObjectCount() > 0);
    UpdateTabBaseGraphObject();
    SetModified();
}

void TFGraphiques3D::TBItemSupprFillZoneObjectClick()
{
    auto &zones = Objects.Tables.FillZoneObjects;
    // The index comes from an earlier pick on the picture and may be -1 or out of date. With two
    // zones only 0 and 1 pass; the negative case is tested first because the cast to size_t would
    // turn it into a huge number.
    const int i = PopupHit.FillZoneIndex;
    if (i < 0 || size_t(i) >= zones.size())
        return;
    zones.erase(zones.begin() + i);
    PopupHit.FillZoneIndex = -1; // the pick named the zone that went
    RedrawObjects();
    // A zone is saved with the work: its removal is a change to save.
    SetModified();
}

// ---------------------------------------------------------------- stacking

void TFGraphiques3D::TBItemMettreArrierePlanClick(QAction *sender)
{
    // Two things steer this method: the sender gives the direction and its data gives the target.
    // Data of -1 moves the selected object, 1 to the number of functions moves that function, and
    // any other value moves nothing and only refreshes the Edit items.
    if (!sender)
        return;
    TOrderMove move;
    if (sender == TBItemMettreAvantPlan)
        move = TOrderMove::Front;
    else if (sender == TBItemMettreArrierePlan)
        move = TOrderMove::Back;
    else if (sender == TBItemAvancer)
        move = TOrderMove::Forward;
    else if (sender == TBItemReculer)
        move = TOrderMove::Backward;
    else
        return;
    const bool backwards = move == TOrderMove::Back || move == TOrderMove::Backward;
    const int tag = sender->data().toInt();
    if (tag < 0) {
        const TOrderResult r = MoveCurrentObjectDepth(Objects.Tables, move);
        // A backward move that changes nothing ends here, while a forward one goes on to the
        // refresh of the Edit items. Neither redraws or marks the work, which is kept for a real
        // move.
        if (r == TOrderResult::NoObject || (r == TOrderResult::Unchanged && backwards))
            return;
        if (r == TOrderResult::Moved) {
            RedrawObjects();
            SetModified();
        }
        TBSubMenuItemEditionPopup();
        return;
    }
    const int count = NbFComposite();
    // Function numbers start at 1 in the menus and at 0 in the order list, so data of 3 moves
    // function 2. The range is tested first, and MoveFunctionInOrder is not called with a number
    // outside it.
    if (tag >= 1 && tag <= count && MoveFunctionInOrder(Functions.FunctionOrder, tag - 1, move)) {
        RedrawFromCacheNow();
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::TBSubmenuItemObjectOrdreSelect(QMenu *sender)
{
    // Takes back the function number and the disabled states left by a function's menu. It comes
    // before the test of the sender, so a call with null still resets the four items.
    for (QAction *a : {TBItemMettreAvantPlan, TBItemMettreArrierePlan, TBItemAvancer, TBItemReculer})
        if (a) {
            a->setData(-1);
            a->setEnabled(true);
        }
    int b = 0;
    const int counted = CountOrderedObjects(Objects.Tables, b);
    if (!sender)
        return;
    // The order can be changed for one object at a time: with none or several counted, the whole
    // submenu is disabled.
    if (counted != 1) {
        sender->setEnabled(false);
        return;
    }
    // Places run from 1 at the back to GetMaxObjectIndex() in front. With a maximum of 4, place 4
    // disables the two forward items, place 1 the two backward ones, and place 2 leaves all four
    // enabled.
    const bool front = b >= GetMaxObjectIndex(), back = b <= 1;
    TBItemAvancer->setEnabled(!front);
    TBItemMettreAvantPlan->setEnabled(!front);
    TBItemReculer->setEnabled(!back);
    TBItemMettreArrierePlan->setEnabled(!back);
    // A single object alone at the back and in front cannot move.
    sender->setEnabled(!(front && back));
}

void TFGraphiques3D::TBSubMenuItemFunctionContainerOnPopup(QMenu *sender)
{
    if (!sender)
        return;
    // The menu's own action carries the function number, from 1. A number outside the present
    // functions leaves the items untouched.
    const int tag = ItemTag(sender->menuAction());
    const int count = NbFComposite();
    if (tag < 1 || tag > count)
        return;
    const QList<QAction *> items = sender->actions();
    // The last entry of a function's menu needs at least two functions, since a single one has
    // nothing to change places with.
    if (!items.isEmpty())
        items.last()->setEnabled(count > 1);
    // The four stacking items are shared with the object menu. Writing the number into them is
    // what makes TBItemMettreArrierePlanClick move this function; TBSubmenuItemObjectOrdreSelect
    // later puts -1 back.
    for (QAction *a : {TBItemMettreAvantPlan, TBItemMettreArrierePlan, TBItemAvancer, TBItemReculer}) {
        a->setEnabled(true);
        a->setData(tag);
    }
    const std::vector<int> &order = Functions.FunctionOrder;
    // The end of the list is the front and place 0 the back. With the order {2, 0, 1}, number 2
    // means function 1 at place 2, the last, so the forward items go off; number 3 means function
    // 2 at place 0, so the backward items go off. A function missing from the list gives a
    // negative place and keeps all four enabled.
    const int p = LastPlaceInOrder(order, tag - 1);
    if (p < 0)
        return;
    if (p == int(order.size()) - 1)
        for (QAction *a : {TBItemMettreAvantPlan, TBItemAvancer})
            a->setEnabled(false);
    if (p == 0)
        for (QAction *a : {TBItemMettreArrierePlan, TBItemReculer})
            a->setEnabled(false);
}

// ---------------------------------------------------------------- grouping

void TFGraphiques3D::TBItemGroupingObjectClick(QAction *sender)
{
    // The sender is tested for null first, because before the menus exist TBItemCopier1 is null
    // too and the two would compare equal.
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    const TGraph3DState &p = Params;
    // The grouping runs in both cases, as it stands first in the condition. For a copy the result
    // is a temporary carrier, so the redraw and the modified mark are skipped; Copier1Click
    // removes the carrier afterwards.
    if (GroupSelectedObjects(this, GraphBitmap(), Objects.Tables, p.XMin, p.XMax, p.YMin, p.YMax, copy,
                             Overlay.InsertedObject) &&
        !copy) {
        RedrawObjects();
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::TBItemUnGroupingObjectClick(QAction *sender)
{
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    // The carrier of a copy holds copies: it only leaves.
    if (copy)
        DropCopyCarriers(Objects.Tables);
    else if (UngroupSelectedGroups(Objects.Tables, Overlay.InsertedObject)) {
        // Only a real ungrouping redraws and marks the work; dropping a carrier leaves the graph
        // as it was before the copy.
        RedrawObjects();
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques3D::TBItemModifyObjectClick()
{
    // Opens the popup of the one selected object as if it had been picked on the picture: it finds
    // the object, records it in PopupHit, shows the popup and clears up. Without the graph's focus
    // or a suitable object, only the Edit items are refreshed.
    QPoint at;
    int flag = -1, index = -1;
    TBaseGraphObject *object =
        EditKeyReceiverFocused() ? SelectedObjectToModify(Objects.Tables, at, flag, index) : nullptr;
    if (!object) {
        TBSubMenuItemEditionPopup();
        return;
    }
    // The point found is in picture coordinates, while the popups are placed in screen
    // coordinates.
    const QPoint screen = ImageGraphique ? ImageGraphique->mapToGlobal(at) : at;
    // The zone is cleared before the new flag and index are written, and again once the popup call
    // has returned, so the order of these steps must be kept.
    ClearGraphBZone();
    (void)flag;
    // Texts, arrows and groups each have their own flag and index. Every other kind, pictures
    // included, shares the shape flag and BitMapIndex.
    switch (object->GraphObjectType) {
    case gotTextObject:
        PopupHit.Flags[TPopupHit3D::FlagText] = true;
        PopupHit.TextIndex = index;
        break;
    case gotArrowObject:
        PopupHit.Flags[TPopupHit3D::FlagArrow] = true;
        PopupHit.ArrowIndex = index;
        break;
    case gotGroupObject:
        PopupHit.Flags[TPopupHit3D::FlagGroup] = true;
        PopupHit.GroupIndex = index;
        break;
    default:
        PopupHit.Flags[TPopupHit3D::FlagShape] = true;
        PopupHit.BitMapIndex = index;
        break;
    }
    // The casts are static, so they rely on GraphObjectType naming the object's real class. Kinds
    // other than these four open no popup.
    switch (object->GraphObjectType) {
    case gotGroupObject: static_cast<TGroupObject *>(object)->ShowPopup(screen.x(), screen.y()); break;
    case gotTextObject: static_cast<TTextObject *>(object)->ShowPopup(screen.x(), screen.y()); break;
    case gotArrowObject: static_cast<TArrowObject *>(object)->ShowPopup(screen.x(), screen.y()); break;
    case gotBitMapObject: static_cast<TBitMapObject *>(object)->ShowPopup(screen.x(), screen.y()); break;
    default: break;
    }
    ClearGraphBZone();
    // The picture is redrawn whatever was chosen, but the work is not marked as modified here.
    RedrawObjects();
}

} // namespace jorvane
