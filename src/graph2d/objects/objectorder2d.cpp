// The drawing order of the 2D window's objects and functions ("mettre au premier plan",
// "mettre à l'arrière-plan", "avancer", "reculer"), the enabling of the order submenus,
// erasing the selected objects and those not kept when a new function replaces the graph,
// removing a fill zone, the double-click on the graph and the "repère" items.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QMenu>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/graphobjects2d.h"
#include "graphwidgets/objects/objectorder.h"

#include <algorithm>

namespace jorvane {

// ---------------------------------------------------------------- order

void TFGraphiques::TBItemMettreArrierePlanClick(QAction *sender)
{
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
        const TOrderResult r = MoveCurrentObjectDepth(ObjectTables(), move);
        if (r == TOrderResult::NoObject || (r == TOrderResult::Unchanged && backwards))
            return;
        if (r == TOrderResult::Moved) {
            RedrawObjects();
            SetModified();
        }
        TBSubMenuItemEditionPopup();
        return;
    }

    // A function: its index moves in the drawing order.
    const int count = Core.Functions.FunctionCount();
    if (tag >= 1 && tag <= count && MoveFunctionInOrder(Core.Functions.FunctionOrder, tag - 1, move)) {
        RedrawObjects();
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

TFGraphiques::TOrderPlace TFGraphiques::orderPlace()
{
    TGraphObjectTables &t = ObjectTables();
    int b = 0;
    TOrderPlace p;
    p.One = CountOrderedObjects(t, b) == 1;
    if (p.One) {
        p.Front = b >= t.MaxObjectLevel();
        p.Back = b <= 1;
    }
    return p;
}

void TFGraphiques::TBSubmenuItemObjectOrdreSelect(QMenu *sender)
{
    const std::array<QAction *, 4> items{TBItemMettreAvantPlan, TBItemMettreArrierePlan,
                                         TBItemAvancer, TBItemReculer};
    for (QAction *a : items)
        if (a)
            a->setData(-1);
    const TOrderPlace p = orderPlace();
    if (!sender)
        return;
    if (p.One) {
        for (QAction *a : {TBItemAvancer, TBItemMettreAvantPlan})
            if (a)
                a->setEnabled(!p.Front);
        for (QAction *a : {TBItemReculer, TBItemMettreArrierePlan})
            if (a)
                a->setEnabled(!p.Back);
    }
    sender->setEnabled(p.Offered());
}

void TFGraphiques::UpdateObjectOrderItem()
{
    // Only the submenu's own state: its items keep the target a function's submenu gave them
    // until the submenu itself opens.
    if (!TBSubmenuItemObjectOrdre)
        return;
    // The menu's item (in the Edit menu and the tool bar) too: it takes the menu's state only
    // when that changes.
    const bool offered = orderPlace().Offered();
    TBSubmenuItemObjectOrdre->setEnabled(offered);
    TBSubmenuItemObjectOrdre->menuAction()->setEnabled(offered);
}

void TFGraphiques::TBSubMenuItemFunctionContainerOnPopup(QMenu *sender)
{
    if (!sender)
        return;
    const int tag = sender->menuAction()->data().toInt();
    const int count = Core.Functions.FunctionCount();
    if (tag < 1 || tag > count)
        return;
    const QList<QAction *> items = sender->actions();
    if (!items.isEmpty())
        items.last()->setEnabled(count > 1);
    for (QAction *a : {TBItemMettreAvantPlan, TBItemMettreArrierePlan, TBItemAvancer, TBItemReculer})
        if (a) {
            a->setEnabled(true);
            a->setData(tag);
        }
    const std::vector<int> &order = Core.Functions.FunctionOrder;
    const int p = LastPlaceInOrder(order, tag - 1);
    if (p < 0)
        return;
    if (p == int(order.size()) - 1)
        for (QAction *a : {TBItemMettreAvantPlan, TBItemAvancer})
            if (a)
                a->setEnabled(false);
    if (p == 0)
        for (QAction *a : {TBItemMettreArrierePlan, TBItemReculer})
            if (a)
                a->setEnabled(false);
}

// ---------------------------------------------------------------- erasing

void TFGraphiques::EraseObject()
{
    // A shape or group being built point by point goes with the building.
    const TEraseResult r = EraseSelectedObjects(ObjectTables(), [this](TBaseGraphObject &o) {
        if (&o != InsertedObject)
            return;
        InsertedObject = nullptr;
        if (o.GraphObjectType == gotBitMapObject || o.GraphObjectType == gotGroupObject)
            CreatingFreePolygon = false;
    });
    if (r.FreeShapeEnded)
        CreatingFreePolygon = false;
    if (!r.Erased)
        return;
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(HasDrawingObjects(Core.Objects().Counts()));
    const TGraphState2D &g = Core.Graph;
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    UnselectImageObjects();
    // A line can bound a fill zone: the zones find their regions again.
    RedrawObjects(r.LineErased);
}

void TFGraphiques::DropUnkeptObjects()
{
    const TEraseResult r = EraseUnkeptObjects(ObjectTables(), [this](TBaseGraphObject &o) {
        if (&o == InsertedObject)
            InsertedObject = nullptr;
    });
    if (r.FreeShapeEnded)
        CreatingFreePolygon = false;
    if (!r.Erased)
        return;
    // The picks named objects by their places in the lists, which moved.
    GraphPick = TGraphHit();
    Core.ClickedElement = TGraphHit();
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(HasDrawingObjects(Core.Objects().Counts()));
    const TGraphState2D &g = Core.Graph;
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    SetModified();
}

void TFGraphiques::TBItemSupprFillZoneObjectClick()
{
    auto &zones = ObjectTables().FillZoneObjects;
    const int i = GraphPick.FillZoneIndex;
    if (i < 0 || size_t(i) >= zones.size())
        return;
    zones.erase(zones.begin() + i);
    GraphPick.FillZoneIndex = -1; // the pick named the zone that went
    RedrawObjects();
    SetModified();
}

void TFGraphiques::ClearGraphBZone() { GraphPick.Flags.fill(false); }

// ---------------------------------------------------------------- double-click, "repère"

void TFGraphiques::ImageGraphiqueDblClick(QObject *sender, int X, int Y)
{
    if (sender != ImageGraphique || CreatingFreePolygon)
        return;
    SkipNextMouseDown = true;
    ImageGraphiquePopups(X, Y, true);
}

void TFGraphiques::TBItemShowRepereClick(QAction *sender)
{
    if (!sender || (sender != TBItemShowRepere && sender != TBItemNotShowRepere))
        return;
    const bool show = sender == TBItemShowRepere;
    const bool changed = Core.Graph.BShowRepere != show;
    if (changed)
        Core.Graph.SetBShowRepere(show);
    TBItemShowRepere->setChecked(Core.Graph.BShowRepere);
    TBItemNotShowRepere->setChecked(!Core.Graph.BShowRepere);
    if (changed)
        RedrawObjects();
}

// ---------------------------------------------------------------- menus

void TFGraphiques::buildOrderControls()
{
    QMenu *graph = TBSubMenuItemGraph;
    auto item = [](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    graph->addSeparator();
    // "Ordre": the Edit menu and the tool bar show it (with the editor menus and the context
    // menu's "Edition"), each function's submenu links to it. Opened itself, it serves the
    // objects; it is offered while one object can move.
    TBSubmenuItemObjectOrdre = new QMenu(QStringLiteral("Ordre"), this);
    TBSubmenuItemObjectOrdre->setObjectName(QStringLiteral("TBSubmenuItemObjectOrdre"));
    TBItemMettreAvantPlan = item(TBSubmenuItemObjectOrdre, "TBItemMettreAvantPlan", "mettre au premier plan");
    TBItemMettreArrierePlan = item(TBSubmenuItemObjectOrdre, "TBItemMettreArrierePlan", "mettre à l'arrière-plan");
    TBItemAvancer = item(TBSubmenuItemObjectOrdre, "TBItemAvancer", "avancer");
    TBItemReculer = item(TBSubmenuItemObjectOrdre, "TBItemReculer", "reculer");
    for (QAction *a : {TBItemMettreAvantPlan, TBItemMettreArrierePlan, TBItemAvancer, TBItemReculer}) {
        a->setData(-1);
        connect(a, &QAction::triggered, this, [this, a] { TBItemMettreArrierePlanClick(a); });
    }
    TBSubmenuItemShowRepere = graph->addMenu(QStringLiteral("repère"));
    TBSubmenuItemShowRepere->setObjectName(QStringLiteral("TBSubmenuItemShowRepere"));
    TBItemShowRepere = item(TBSubmenuItemShowRepere, "TBItemShowRepere", "repère");
    TBItemNotShowRepere = item(TBSubmenuItemShowRepere, "TBItemNotShowRepere", "pas de repère");
    for (QAction *a : {TBItemShowRepere, TBItemNotShowRepere}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { TBItemShowRepereClick(a); });
    }
    connect(TBSubmenuItemObjectOrdre, &QMenu::aboutToShow, this,
            [this] { TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre); });
    UpdateObjectOrderItem();
    // The context menu shows it when a fill zone is picked, for that zone.
    TBItemSupprFillZoneObject = new QAction(QStringLiteral("Supprimer le remplissage de la zone"), this);
    TBItemSupprFillZoneObject->setObjectName(QStringLiteral("TBItemSupprFillZoneObject"));
    connect(TBItemSupprFillZoneObject, &QAction::triggered, this,
            [this] { TBItemSupprFillZoneObjectClick(); });
    connect(graph, &QMenu::aboutToShow, this, [this] {
        TBItemShowRepere->setChecked(Core.Graph.BShowRepere);
        TBItemNotShowRepere->setChecked(!Core.Graph.BShowRepere);
    });
    buildKeyReceiver();
}

} // namespace jorvane
