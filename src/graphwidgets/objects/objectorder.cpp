// The stacking order of the drawing objects and functions, and the erasing of the selection.
#include "graphwidgets/objects/objectorder.h"

#include <algorithm>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "drawing/zones/fillzoneobject.h"

namespace jorvane {

namespace {

// The objects the order commands stack: texts, arrows, shapes and pictures, groups. The graph
// background keeps its place under the plot.
bool orderStacked(const TBaseGraphObject &o)
{
    return IsGroupMemberKind(&o) &&
           !(o.GraphObjectType == gotBitMapObject &&
             static_cast<const TBitMapObject &>(o).BitMapObjectType == botGraphBackground);
}

// What the order commands act on: selected, or with its editor panel open. For the submenu a
// group whose panel is open counts only when it has members.
bool orderConcerned(TBaseGraphObject &o, bool forSubmenu)
{
    if (!orderStacked(o))
        return false;
    if (MemberSelectFlag(o))
        return true;
    if (!MemberBeingModified(o))
        return false;
    return !forSubmenu || o.GraphObjectType != gotGroupObject ||
           static_cast<const TGroupObject &>(o).HasMembers();
}

// Every object of a list that `goes` names is freed, in list order (each seen by onErase
// first); the others keep their order.
template <class T, class G, class F>
void eraseWhere(std::vector<std::unique_ptr<T>> &list, G &&goes, F &&onErase)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (goes(*list[i])) {
            onErase(*list[i], i + 1 == list.size());
            list[i].reset();
        } else {
            if (kept != i)
                list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
}

// Every selected object of a list is freed, in list order (each seen by onErase first); the
// others keep their order.
template <class T, class F>
void eraseSelectedOf(std::vector<std::unique_ptr<T>> &list, F &&onErase)
{
    eraseWhere(list, [](const T &o) { return o.IsSelect; }, onErase);
}

} // namespace

TOrderResult MoveCurrentObjectDepth(TGraphObjectTables &t, TOrderMove move)
{
    t.RebuildTabBaseGraphObject(); // never a stale table
    TBaseGraphObject *object = nullptr;
    for (TBaseGraphObject *o : t.TabBaseGraphObject)
        if (o && orderConcerned(*o, false)) {
            object = o;
            break;
        }
    if (!object)
        return TOrderResult::NoObject;
    const bool backwards = move == TOrderMove::Back || move == TOrderMove::Backward;
    const int b = object->IZProf;
    const int top = t.MaxObjectLevel();
    int target = b;
    if (backwards) {
        if (b <= 1)
            return TOrderResult::Unchanged; // already at the back
        target = move == TOrderMove::Back ? 1 : b - 1;
    } else {
        if (b >= top)
            return TOrderResult::Unchanged; // already in front
        target = move == TOrderMove::Front ? top : b + 1;
    }
    // The others make room: every one behind (in front of) it for the farthest move, the
    // neighbour only for one step.
    for (TBaseGraphObject *o : t.TabBaseGraphObject) {
        if (!o || o == object || !orderStacked(*o))
            continue;
        const int d = o->IZProf;
        switch (move) {
        case TOrderMove::Back: o->IZProf += d < b ? 1 : 0; break;
        case TOrderMove::Backward: o->IZProf += d == b - 1 ? 1 : 0; break;
        case TOrderMove::Front: o->IZProf -= d > b ? 1 : 0; break;
        case TOrderMove::Forward: o->IZProf -= d == b + 1 ? 1 : 0; break;
        }
    }
    object->IZProf = target;
    return TOrderResult::Moved;
}

int CountOrderedObjects(TGraphObjectTables &t, int &depth)
{
    t.RebuildTabBaseGraphObject();
    int counted = 0;
    depth = 0;
    for (TBaseGraphObject *o : t.TabBaseGraphObject)
        if (o && orderConcerned(*o, true)) {
            ++counted;
            depth = o->IZProf;
        }
    return counted;
}

int LastPlaceInOrder(const std::vector<int> &order, int function)
{
    const auto found = std::find(order.rbegin(), order.rend(), function);
    return found == order.rend() ? -1 : int(order.rend() - found) - 1;
}

bool MoveFunctionInOrder(std::vector<int> &order, int function, TOrderMove move)
{
    const int p = LastPlaceInOrder(order, function);
    if (p < 0)
        return false;
    const bool backwards = move == TOrderMove::Back || move == TOrderMove::Backward;
    const int last = int(order.size()) - 1;
    if ((backwards && p == 0) || (!backwards && p == last))
        return false;
    const auto at = [&order](int i) { return order.begin() + i; };
    if (backwards) {
        const int q = move == TOrderMove::Back ? 0 : p - 1;
        std::rotate(at(q), at(p), at(p + 1));
    } else {
        const int q = move == TOrderMove::Front ? last : p + 1;
        std::rotate(at(p), at(p + 1), at(q + 1));
    }
    return true;
}

TEraseResult EraseSelectedObjects(TGraphObjectTables &t,
                                  const std::function<void(TBaseGraphObject &)> &onErase)
{
    TEraseResult r;
    auto gone = [&](TBaseGraphObject &o) {
        r.Erased = true;
        r.LastDepth = o.IZProf;
        if (onErase)
            onErase(o);
    };
    // A shape or group being built point by point goes with the building.
    auto goneShape = [&](TBitMapObject &o, bool) {
        if (o.StartCreatingFreePolygon)
            r.FreeShapeEnded = true;
        gone(o);
    };
    eraseSelectedOf(t.TextObjects, [&](TTextObject &o, bool) { gone(o); });
    eraseSelectedOf(t.ArrowObjects, [&](TArrowObject &o, bool) {
        r.LineErased = true;
        gone(o);
    });
    eraseSelectedOf(t.BitMapObjects, goneShape);
    eraseSelectedOf(t.GroupObjects, goneShape);
    if (t.SelectObject && t.SelectObject->IsSelect) {
        r.LastDepth = t.SelectObject->IZProf;
        if (onErase)
            onErase(*t.SelectObject);
        t.SelectObject.reset();
        r.Erased = true;
    }
    if (!r.Erased)
        return r;
    auto lower = [&r](auto &list) {
        for (const auto &o : list)
            if (o->IZProf > r.LastDepth)
                --o->IZProf;
    };
    lower(t.TextObjects);
    lower(t.BitMapObjects);
    lower(t.ArrowObjects);
    lower(t.GroupObjects);
    return r;
}

TEraseResult EraseUnkeptObjects(TGraphObjectTables &t,
                                const std::function<void(TBaseGraphObject &)> &onErase)
{
    TEraseResult r;
    // The depths of the objects that go (the graph background's -1 and 0 left out): every
    // kept object above one of them moves down one place for each.
    std::vector<int> goneDepths;
    auto gone = [&](TBaseGraphObject &o) {
        r.Erased = true;
        r.LastDepth = o.IZProf;
        if (o.IZProf >= 1)
            goneDepths.push_back(o.IZProf);
        if (onErase)
            onErase(o);
    };
    auto goneShape = [&](TBitMapObject &o, bool) {
        if (o.StartCreatingFreePolygon)
            r.FreeShapeEnded = true;
        gone(o);
    };
    auto unkept = [](const auto &o) { return !o.BHandled; };
    eraseWhere(t.TextObjects, unkept, [&](TTextObject &o, bool) { gone(o); });
    eraseWhere(t.ArrowObjects, unkept, [&](TArrowObject &o, bool) {
        r.LineErased = true;
        gone(o);
    });
    eraseWhere(t.BitMapObjects, unkept, goneShape);
    eraseWhere(t.GroupObjects, unkept, goneShape);
    eraseWhere(t.FillZoneObjects, unkept, [&](TFillZoneObject &, bool) { r.Erased = true; });
    if (goneDepths.empty())
        return r;
    std::sort(goneDepths.begin(), goneDepths.end());
    auto lower = [&goneDepths](auto &list) {
        for (const auto &o : list) {
            const auto below = std::lower_bound(goneDepths.begin(), goneDepths.end(), o->IZProf);
            o->IZProf -= int(below - goneDepths.begin());
        }
    };
    lower(t.TextObjects);
    lower(t.BitMapObjects);
    lower(t.ArrowObjects);
    lower(t.GroupObjects);
    return r;
}

} // namespace jorvane
