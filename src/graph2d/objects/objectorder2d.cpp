// The drawing order of the 2D window's objects and functions ("mettre au premier plan",
// "mettre à l'arrière-plan", "avancer", "reculer"), the enabling of the order submenus,
// erasing the selected objects, removing a fill zone, the double-click on the graph and the
// "repère" items.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QMenu>

#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/fillzoneobject.h"
#include "drawing/groupobject.h"
#include "drawing/groupobjectmembers.h"
#include "drawing/objecttables.h"
#include "drawing/selectobject.h"
#include "drawing/textobject.h"
#include "graph2d/plot/graphobjects2d.h"

#include <algorithm>

namespace jorvane {

namespace {

// The objects the order commands stack: texts, arrows, shapes and pictures, groups. The graph
// background keeps its place under the plot.
bool stacked(const TBaseGraphObject &o)
{
    return IsGroupMemberKind(&o) &&
           !(o.GraphObjectType == gotBitMapObject &&
             static_cast<const TBitMapObject &>(o).BitMapObjectType == botGraphBackground);
}

// What the order commands act on: selected, or with its editor panel open. For the submenu a
// group whose panel is open counts only when it has members.
bool concerned(TBaseGraphObject &o, bool forSubmenu)
{
    if (!stacked(o))
        return false;
    if (MemberSelectFlag(o))
        return true;
    if (!MemberBeingModified(o))
        return false;
    return !forSubmenu || o.GraphObjectType != gotGroupObject ||
           static_cast<const TGroupObject &>(o).HasMembers();
}

enum class OrderMove { Front, Back, Forward, Backward, None };

// Every selected object of a list is freed, in list order (each seen by onErase first); the
// others keep their order.
template <class T, class F>
void eraseSelected(std::vector<std::unique_ptr<T>> &list, F &&onErase)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->IsSelect) {
            onErase(*list[i]);
            list[i].reset();
        } else {
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
}

} // namespace

// ---------------------------------------------------------------- order

void TFGraphiques::TBItemMettreArrierePlanClick(QAction *sender)
{
    if (!sender)
        return;
    const OrderMove move = sender == TBItemMettreAvantPlan     ? OrderMove::Front
                           : sender == TBItemMettreArrierePlan ? OrderMove::Back
                           : sender == TBItemAvancer           ? OrderMove::Forward
                           : sender == TBItemReculer           ? OrderMove::Backward
                                                               : OrderMove::None;
    if (move == OrderMove::None)
        return;
    const bool backwards = move == OrderMove::Back || move == OrderMove::Backward;
    const int tag = sender->data().toInt();

    if (tag < 0) {
        TGraphObjectTables &t = ObjectTables();
        t.RebuildTabBaseGraphObject(); // never a stale table
        TBaseGraphObject *object = nullptr;
        for (TBaseGraphObject *o : t.TabBaseGraphObject)
            if (o && concerned(*o, false)) {
                object = o;
                break;
            }
        if (!object)
            return;
        const int b = object->IZProf;
        const int top = t.MaxObjectLevel();
        int target = b;
        if (backwards) {
            if (b <= 1)
                return; // already at the back
            target = move == OrderMove::Back ? 1 : b - 1;
        } else {
            if (b >= top) {
                TBSubMenuItemEditionPopup();
                return; // already in front
            }
            target = move == OrderMove::Front ? top : b + 1;
        }
        // The others make room: every one behind (in front of) it for the farthest move, the
        // neighbour only for one step.
        for (TBaseGraphObject *o : t.TabBaseGraphObject) {
            if (!o || o == object || !stacked(*o))
                continue;
            const int d = o->IZProf;
            switch (move) {
            case OrderMove::Back: o->IZProf += d < b ? 1 : 0; break;
            case OrderMove::Backward: o->IZProf += d == b - 1 ? 1 : 0; break;
            case OrderMove::Front: o->IZProf -= d > b ? 1 : 0; break;
            case OrderMove::Forward: o->IZProf -= d == b + 1 ? 1 : 0; break;
            case OrderMove::None: break;
            }
        }
        object->IZProf = target;
        RedrawObjects();
        SetModified();
        TBSubMenuItemEditionPopup();
        return;
    }

    // A function: its index moves in the drawing order.
    std::vector<int> &order = Core.Functions.FunctionOrder;
    const int count = Core.Functions.FunctionCount();
    const int function = tag - 1;
    const auto found = std::find(order.rbegin(), order.rend(), function);
    if (tag < 1 || tag > count || found == order.rend()) {
        TBSubMenuItemEditionPopup();
        return;
    }
    const int p = int(order.rend() - found) - 1;
    const int last = int(order.size()) - 1;
    if ((backwards && p == 0) || (!backwards && p == last)) {
        TBSubMenuItemEditionPopup();
        return;
    }
    const auto at = [&order](int i) { return order.begin() + i; };
    if (backwards) {
        const int q = move == OrderMove::Back ? 0 : p - 1;
        std::rotate(at(q), at(p), at(p + 1));
    } else {
        const int q = move == OrderMove::Front ? last : p + 1;
        std::rotate(at(p), at(p + 1), at(q + 1));
    }
    RedrawObjects();
    SetModified();
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::TBSubmenuItemObjectOrdreSelect(QMenu *sender)
{
    const std::array<QAction *, 4> items{TBItemMettreAvantPlan, TBItemMettreArrierePlan,
                                         TBItemAvancer, TBItemReculer};
    for (QAction *a : items)
        if (a)
            a->setData(-1);
    TGraphObjectTables &t = ObjectTables();
    t.RebuildTabBaseGraphObject();
    int counted = 0, b = 0;
    for (TBaseGraphObject *o : t.TabBaseGraphObject)
        if (o && concerned(*o, true)) {
            ++counted;
            b = o->IZProf;
        }
    if (!sender)
        return;
    if (counted != 1) {
        sender->setEnabled(false);
        return;
    }
    const int top = t.MaxObjectLevel();
    const bool front = b >= top, back = b <= 1;
    for (QAction *a : {TBItemAvancer, TBItemMettreAvantPlan})
        if (a)
            a->setEnabled(!front);
    for (QAction *a : {TBItemReculer, TBItemMettreArrierePlan})
        if (a)
            a->setEnabled(!back);
    // A single object alone at the back and in front cannot move.
    sender->setEnabled(!(front && back));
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
    const auto found = std::find(order.rbegin(), order.rend(), tag - 1);
    if (found == order.rend())
        return;
    const int p = int(order.rend() - found) - 1;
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
    TGraphObjectTables &t = ObjectTables();
    bool erased = false, arrowErased = false;
    int lastDepth = 0;
    // Texts, then lines and arrows, then shapes and pictures, then groups; the depth of the
    // last one erased is kept.
    auto gone = [&](TBaseGraphObject &o) {
        erased = true;
        lastDepth = o.IZProf;
        if (&o == InsertedObject)
            InsertedObject = nullptr;
    };
    // A shape or group being built point by point goes with the building.
    auto goneShape = [&](TBitMapObject &o) {
        if (o.StartCreatingFreePolygon || &o == InsertedObject)
            CreatingFreePolygon = false;
        gone(o);
    };
    eraseSelected(t.TextObjects, gone);
    eraseSelected(t.ArrowObjects, [&](TArrowObject &o) {
        arrowErased = true;
        gone(o);
    });
    eraseSelected(t.BitMapObjects, goneShape);
    eraseSelected(t.GroupObjects, goneShape);
    if (t.SelectObject && t.SelectObject->IsSelect) {
        lastDepth = t.SelectObject->IZProf;
        if (InsertedObject == t.SelectObject.get())
            InsertedObject = nullptr;
        t.SelectObject.reset();
        erased = true;
    }
    if (!erased)
        return;
    auto lower = [lastDepth](auto &list) {
        for (const auto &o : list)
            if (o->IZProf > lastDepth)
                --o->IZProf;
    };
    lower(t.TextObjects);
    lower(t.BitMapObjects);
    lower(t.ArrowObjects);
    lower(t.GroupObjects);
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(HasDrawingObjects(Core.Objects().Counts()));
    const TGraphState2D &g = Core.Graph;
    Core.Objects().UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);
    UnselectImageObjects();
    // A line can bound a fill zone: the zones find their regions again.
    RedrawObjects(arrowErased);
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
    auto item = [this](QMenu *menu, const char *name, const char *caption) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    graph->addSeparator();
    TBSubmenuItemObjectOrdre = graph->addMenu(QStringLiteral("Ordre"));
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
    TBItemSupprFillZoneObject =
        item(graph, "TBItemSupprFillZoneObject", "Supprimer le remplissage de la zone");
    connect(TBItemSupprFillZoneObject, &QAction::triggered, this,
            [this] { TBItemSupprFillZoneObjectClick(); });
    // Until the graph's context menu exists, the graph menu offers these for the selection and
    // the last picked zone.
    connect(graph, &QMenu::aboutToShow, this, [this] {
        TBSubmenuItemObjectOrdreSelect(TBSubmenuItemObjectOrdre);
        TBItemShowRepere->setChecked(Core.Graph.BShowRepere);
        TBItemNotShowRepere->setChecked(!Core.Graph.BShowRepere);
        const int zone = GraphPick.FillZoneIndex;
        TBItemSupprFillZoneObject->setEnabled(zone >= 0 && zone < Core.Objects().FillZoneCount());
    });
    buildKeyReceiver();
}

} // namespace jorvane
