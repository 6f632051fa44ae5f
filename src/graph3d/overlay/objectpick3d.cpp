// What the mouse handlers and the context menus of the 3D picture ask of its drawing objects:
// the objects under a point, the unselection of those a press missed, the groups left empty,
// the editor panel of an object; and the hooks through which they reach these.
#include "graph3d/window/tfgraphiques3d.h"

#include <QMenu>

#include <algorithm>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

namespace jorvane {

namespace {

// Finds an object by address and gives -1, the "none" of TPopupHit3D, when the list lacks it. The
// pointer is compared and not dereferenced, so OpenObjectPanel can also ask whether an object
// outlived its panel.
template <class List>
int pickIndexOf(const List &list, const TBaseGraphObject *o)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o)
            return int(i);
    return -1;
}

} // namespace

// Fill zones do not count here, while the selection frame does: a picture holding nothing but
// zones answers false.
bool TFGraphiques3D::AnyOverlayObject() const
{
    const TGraphObjectTables &t = Objects.Tables;
    return !t.TextObjects.empty() || !t.ArrowObjects.empty() || !t.BitMapObjects.empty() ||
           !t.GroupObjects.empty() || t.SelectObject != nullptr;
}

// Clears the selection of what does not lie under the point; an object that is hit keeps its
// state, selected or not. Nothing is redrawn here: true tells the caller that some object changed.
bool TFGraphiques3D::UnselectUnhitObjects(int X, int Y)
{
    // Asked once, before any flag changes. The call also rebuilds the depth table and gives each
    // object the current world window, so it is more than a lookup.
    const std::vector<TOverlayHit> hits = ObjectsAt(X, Y);
    const auto under = [&hits](const TBaseGraphObject *o) {
        return std::any_of(hits.begin(), hits.end(), [o](const TOverlayHit &h) { return h.Object == o; });
    };
    TGraphObjectTables &t = Objects.Tables;
    bool changed = false;
    const auto clear = [&](auto &list) {
        for (const auto &o : list)
            if (o->IsSelect && !under(o.get())) {
                o->IsSelect = false;
                changed = true;
            }
    };
    clear(t.TextObjects);
    clear(t.ArrowObjects);
    clear(t.BitMapObjects);
    clear(t.GroupObjects);
    // The frame is a single pointer that may be null, not a list, so it cannot go through clear.
    if (t.SelectObject && t.SelectObject->IsSelect && !under(t.SelectObject.get())) {
        t.SelectObject->IsSelect = false;
        changed = true;
    }
    return changed;
}

void TFGraphiques3D::RemoveVoidGroups()
{
    auto &groups = Objects.Tables.GroupObjects;
    // Each removal restarts the scan, so that groups already passed are asked again; the loop ends
    // with a full pass that finds no void group. With A, B, C and B void: C and B are asked, B
    // goes, then C and A are asked.
    for (bool again = true; again;) {
        again = false;
        // The decrement sits in the test because the index is unsigned: the body sees size - 1
        // down to 0, and an empty list is skipped.
        for (size_t i = groups.size(); i-- > 0;)
            if (groups[i]->IsVoidGroup()) {
                // InsertedObject does not own its target, and the erase below frees the group:
                // left alone, the pointer would dangle.
                if (Overlay.InsertedObject == groups[i].get())
                    Overlay.InsertedObject = nullptr;
                groups.erase(groups.begin() + std::ptrdiff_t(i));
                UpdateTabBaseGraphObject();
                again = true;
                break;
            }
    }
}

// Adds to the hit without clearing it: a flag already set on entry keeps its index, so a search
// for a new point needs a fresh TPopupHit3D.
void TFGraphiques3D::ObjectsUnderPoint(int X, int Y, TPopupHit3D &hit)
{
    TGraphObjectTables &t = Objects.Tables;
    for (const TOverlayHit &h : ObjectsAt(X, Y)) {
        const TBaseGraphObject *o = h.Object;
        switch (o->GraphObjectType) {
        case gotTextObject:
            // ObjectsAt lists the front object first, so the first text met wins and those behind
            // it are passed over. The other kinds follow the same rule.
            if (!hit.Flags[TPopupHit3D::FlagText]) {
                hit.Flags[TPopupHit3D::FlagText] = true;
                hit.TextIndex = pickIndexOf(t.TextObjects, o);
            }
            break;
        case gotArrowObject:
            if (!hit.Flags[TPopupHit3D::FlagArrow]) {
                hit.Flags[TPopupHit3D::FlagArrow] = true;
                hit.ArrowIndex = pickIndexOf(t.ArrowObjects, o);
            }
            break;
        case gotBitMapObject:
            if (!hit.Flags[TPopupHit3D::FlagShape]) {
                hit.Flags[TPopupHit3D::FlagShape] = true;
                hit.BitMapIndex = pickIndexOf(t.BitMapObjects, o);
            }
            break;
        case gotGroupObject:
            if (!hit.Flags[TPopupHit3D::FlagGroup]) {
                hit.Flags[TPopupHit3D::FlagGroup] = true;
                hit.GroupIndex = pickIndexOf(t.GroupObjects, o);
            }
            break;
        // The selection frame can be among the hits but has no flag of its own, so it is ignored.
        default: break;
        }
    }
    const TGraph3DState &p = Params;
    auto &zones = t.FillZoneObjects;
    // Zones are not part of ObjectsAt and are tested here. There is no early exit, so the last
    // matching zone wins: if zones 0 and 2 both contain the point, FillZoneIndex ends as 2.
    for (size_t i = 0; i < zones.size(); ++i) {
        zones[i]->SetDomain(p.XMin, p.XMax, p.YMin, p.YMax);
        int code = -1;
        // A zone that drew nothing is not asked about the point.
        if (zones[i]->GetBDrawnSomething() && zones[i]->PointInZone(X, Y, code)) {
            hit.Flags[TPopupHit3D::FlagFillZone] = true;
            hit.FillZoneIndex = int(i);
        }
    }
}

// Opens the panel of the front object named by the hit, or of the fill zone when no object
// qualifies, then removes what shows nothing after the panel.
void TFGraphiques3D::OpenObjectPanel(const TPopupHit3D &hit, QPoint screen)
{
    TGraphObjectTables &t = Objects.Tables;
    // The sign is tested first: -1 cast to size_t would become a huge number. The upper bound
    // rejects an index beyond the present end of its list.
    const auto valid = [](const auto &list, int i) { return i >= 0 && size_t(i) < list.size(); };
    // The front one of the objects the hit names.
    TBaseGraphObject *object = nullptr;
    // The comparison is strict, so at equal depth the earlier candidate stays, in the order text,
    // arrow, shape, group. A text and a group both at IZProf 3 open the text's panel.
    const auto consider = [&](bool flag, TBaseGraphObject *o) {
        if (flag && o && (!object || o->IZProf > object->IZProf))
            object = o;
    };
    if (valid(t.TextObjects, hit.TextIndex))
        consider(hit.Flags[TPopupHit3D::FlagText], t.TextObjects[size_t(hit.TextIndex)].get());
    if (valid(t.ArrowObjects, hit.ArrowIndex))
        consider(hit.Flags[TPopupHit3D::FlagArrow], t.ArrowObjects[size_t(hit.ArrowIndex)].get());
    if (valid(t.BitMapObjects, hit.BitMapIndex))
        consider(hit.Flags[TPopupHit3D::FlagShape], t.BitMapObjects[size_t(hit.BitMapIndex)].get());
    if (valid(t.GroupObjects, hit.GroupIndex))
        consider(hit.Flags[TPopupHit3D::FlagGroup], t.GroupObjects[size_t(hit.GroupIndex)].get());
    PopupHit = hit;
    if (!object) {
        if (hit.Flags[TPopupHit3D::FlagFillZone] && valid(t.FillZoneObjects, hit.FillZoneIndex)) {
            TFillZoneObject *zone = t.FillZoneObjects[size_t(hit.FillZoneIndex)].get();
            zone->ShowPopup(screen.x() + 12, screen.y() + 12);
            // The zone is looked up again after its panel, and its presence is tested before it is
            // dereferenced, in case it left the list meanwhile.
            const auto at = std::find_if(t.FillZoneObjects.begin(), t.FillZoneObjects.end(),
                                         [zone](const auto &z) { return z.get() == zone; });
            if (at != t.FillZoneObjects.end() && !zone->GetBDrawnSomething())
                t.FillZoneObjects.erase(at);
            RedrawObjects(true);
        }
        ClearGraphBZone();
        return;
    }
    // Stays true for an object that is no longer in its list after the panel, so the removal below
    // is skipped for it.
    bool shows = true;
    switch (object->GraphObjectType) {
    case gotTextObject: {
        auto *o = static_cast<TTextObject *>(object);
        o->ShowPopup(screen.x(), screen.y());
        if (pickIndexOf(t.TextObjects, o) >= 0)
            shows = o->GetBDrawnSomething();
        break;
    }
    case gotArrowObject: {
        auto *o = static_cast<TArrowObject *>(object);
        o->ShowPopup(screen.x(), screen.y());
        // The list test must come first: it short-circuits the read of BDrawnSomething when the
        // arrow is gone. The group and shape cases rely on the same order.
        shows = pickIndexOf(t.ArrowObjects, o) < 0 || o->BDrawnSomething;
        break;
    }
    case gotGroupObject: {
        auto *o = static_cast<TGroupObject *>(object);
        o->ShowPopup(screen.x(), screen.y());
        shows = pickIndexOf(t.GroupObjects, o) < 0 || o->BDrawnSomething;
        break;
    }
    // Candidates come from four lists, and the other three are handled above, so what arrives here
    // is a shape or picture.
    default: {
        auto *o = static_cast<TBitMapObject *>(object);
        o->ShowPopup(screen.x(), screen.y());
        shows = pickIndexOf(t.BitMapObjects, o) < 0 || o->BDrawnSomething;
        break;
    }
    }
    ClearGraphBZone();
    if (!shows) {
        // Compares addresses, so it can be run over all four lists without knowing the kind; lists
        // that lack the object are left as they are. The erase frees it, and from then on the
        // pointer serves for comparison alone.
        const auto drop = [object](auto &list) {
            const auto at = std::find_if(list.begin(), list.end(), [object](const auto &p) { return p.get() == object; });
            if (at != list.end())
                list.erase(at);
        };
        drop(t.TextObjects);
        drop(t.ArrowObjects);
        drop(t.BitMapObjects);
        drop(t.GroupObjects);
        if (Overlay.InsertedObject == object)
            Overlay.InsertedObject = nullptr;
        UpdateTabBaseGraphObject();
        SetModified();
    }
    RedrawObjects();
}

// The hooks through which the picture's mouse and menus reach the drawing objects.
void WireOverlayHooks3D(TFGraphiques3D &w)
{
    // The hooks are stored in the window and capture it by reference, so they are bound to this
    // one object and its address.
    TOverlayHooks3D &h = w.OverlayHooks;
    h.InsertObject = [&w](int X, int Y) { w.InsertObject(X, Y); };
    h.EndInsertion = [&w](int X, int Y) { w.EndInsertion(X, Y); };
    h.AddFreeShapePoint = [&w](int X, int Y, bool first) { w.AddFreeShapePoint(X, Y, first); };
    h.FinishFreeShape = [&w] { w.FinishFreeShape(); };
    h.ObjectMouseDown = [&w](bool &hit, int X, int Y) { w.ObjectMouseDown(hit, X, Y); };
    h.ObjectMouseMove = [&w](int X, int Y, bool &over) { w.ObjectMouseMove(X, Y, over); };
    h.ObjectMouseUp = [&w] { w.ObjectMouseUp(); };
    h.UnselectUnhit = [&w](int X, int Y) { return w.UnselectUnhitObjects(X, Y); };
    h.AnyObject = [&w] { return w.AnyOverlayObject(); };
    h.RemoveVoidGroups = [&w] { w.RemoveVoidGroups(); };
    h.ObjectsUnderPoint = [&w](int X, int Y, TPopupHit3D &hit) { w.ObjectsUnderPoint(X, Y, hit); };
    h.OpenObjectPanel = [&w](const TPopupHit3D &hit, QPoint screen) { w.OpenObjectPanel(hit, screen); };

    // The scene menu's "Edition" holds the window's Edit items and "dessiner/insérer" its
    // insert commands: the same items, so that each keeps one state wherever it is shown.
    TScenePopupHooks &p = w.PopupHooks;
    p.FillEditMenu = [&w](QMenu *menu) {
        // Tested when the menu is filled, not when the hook is set, so the window's menu may be
        // created after the wiring.
        if (!w.TBSubMenuItemEdition)
            return;
        // addActions shares the actions without taking ownership: they still belong to the
        // window's own menu.
        menu->addActions(w.TBSubMenuItemEdition->actions());
        const auto refresh = [&w] {
            w.TBSubMenuItemEditionPopup();
            w.TBSubmenuItemObjectOrdreSelect(w.TBSubmenuItemObjectOrdre);
        };
        // The window is the connection's context, so the link ends with either the menu or the
        // window. Each fill adds a connection, so filling the same menu twice would refresh it
        // twice per opening.
        QObject::connect(menu, &QMenu::aboutToShow, &w, refresh);
        // Run once at filling too, so that the items are up to date before the first aboutToShow.
        refresh();
    };
    p.FillInsertMenu = [&w](QMenu *menu) {
        if (!w.TBSubmenuItemInserer)
            return;
        menu->addActions(w.TBSubmenuItemInserer->actions());
        QObject::connect(menu, &QMenu::aboutToShow, &w, [&w] { w.TBSubmenuItemBitMapObjectToolBarPopup(); });
        w.TBSubmenuItemBitMapObjectToolBarPopup();
    };
}

} // namespace jorvane
