// Grouping the selected drawing objects of the 2D window, dissolving the selected groups,
// opening the editor panel of the one selected object, and the document's properties.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>
#include <new>
#include <unordered_set>

#include "common/dialogs.h"
#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/textobject.h"
#include "graph2d/documents/documentproperties2d.h"
#include "graph2d/plot/objecttables2d.h"

namespace jorvane {

namespace {

void showObjectPopup(TBaseGraphObject &object, int X, int Y)
{
    switch (object.GraphObjectType) {
    case gotGroupObject: static_cast<TGroupObject &>(object).ShowPopup(X, Y); break;
    case gotTextObject: static_cast<TTextObject &>(object).ShowPopup(X, Y); break;
    case gotArrowObject: static_cast<TArrowObject &>(object).ShowPopup(X, Y); break;
    case gotBitMapObject: static_cast<TBitMapObject &>(object).ShowPopup(X, Y); break;
    default: break;
    }
}

TFGraphiques::TObjectPopupRunner &objectPopupRunner()
{
    static TFGraphiques::TObjectPopupRunner runner;
    return runner;
}

// A group that has no members or is a passing copy carrier never counts as selected.
bool selectedGroup(const TGroupObject &g) { return g.IsSelect && g.HasMembers(); }

} // namespace

void TFGraphiques::SetObjectPopupRunner(TObjectPopupRunner runner)
{
    objectPopupRunner() = std::move(runner);
}

int TFGraphiques::SelectedObjectCount() const
{
    const TGraphObjectTables &t = objectTables_->Tables;
    int n = 0;
    for (const auto &g : t.GroupObjects)
        n += selectedGroup(*g) ? 1 : 0;
    for (const auto &o : t.BitMapObjects)
        n += o->IsSelect ? 1 : 0;
    for (const auto &o : t.TextObjects)
        n += o->IsSelect ? 1 : 0;
    for (const auto &o : t.ArrowObjects)
        n += o->IsSelect ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- grouping

void TFGraphiques::TBItemGroupingObjectClick(QAction *sender)
{
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    TGraphObjectTables &t = ObjectTables();
    if (SelectedObjectCount() < 2) {
        TBSubMenuItemEditionPopup();
        return;
    }
    // A group frame drawn round nothing is dropped first.
    if (!t.GroupObjects.empty() && !t.GroupObjects.back()->HasMembers()) {
        if (InsertedObject == t.GroupObjects.back().get())
            InsertedObject = nullptr;
        t.GroupObjects.pop_back();
    }
    t.RebuildTabBaseGraphObject();
    t.GroupObjects.push_back(std::make_unique<TGroupObject>(this, GraphBitmap()));
    TGroupObject *group = t.GroupObjects.back().get();
    const TGraphState2D &g = Core.Graph;
    group->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
    t.RebuildTabBaseGraphObject();
    // The copy takes copies of the selection: the window's objects, their order and their
    // depths stay exactly as they were.
    if (copy)
        group->FillCopyCarrier();
    else
        group->GroupSelection();
    t.RebuildTabBaseGraphObject();
    if (!copy) {
        RedrawObjects(false, false);
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::TBItemUnGroupingObjectClick(QAction *sender)
{
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    TGraphObjectTables &t = ObjectTables();
    auto &groups = t.GroupObjects;
    if (copy) {
        // The carrier of a copy holds copies: it only leaves.
        const auto carriers = std::remove_if(groups.begin(), groups.end(),
                                             [](const auto &g) { return g->FCopyCarrier; });
        if (carriers != groups.end()) {
            groups.erase(carriers, groups.end());
            t.RebuildTabBaseGraphObject();
        }
        TBSubMenuItemEditionPopup();
        return;
    }
    std::unordered_set<const TGroupObject *> marked;
    for (const auto &g : groups)
        if (selectedGroup(*g))
            marked.insert(g.get());
    if (marked.empty()) {
        TBSubMenuItemEditionPopup();
        return;
    }
    if (!groups.empty() && !groups.back()->HasMembers()) {
        if (InsertedObject == groups.back().get())
            InsertedObject = nullptr;
        groups.pop_back();
    }
    t.RebuildTabBaseGraphObject();
    // Each marked group gives its members back; groups that were members come back behind the
    // others and stay groups. The emptied groups then leave together.
    const size_t count = groups.size();
    for (size_t i = 0; i < count; ++i) {
        TGroupObject *group = groups[i].get();
        if (marked.count(group) && selectedGroup(*group)) {
            group->Ungroup();
            t.RebuildTabBaseGraphObject();
        }
    }
    for (const auto &g : groups)
        if (marked.count(g.get()) && InsertedObject == g.get())
            InsertedObject = nullptr;
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&marked](const auto &g) {
                                    return marked.count(g.get()) && !g->HasMembers();
                                }),
                 groups.end());
    t.RebuildTabBaseGraphObject();
    RedrawObjects(false, false);
    SetModified();
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- modify

void TFGraphiques::TBItemModifyObjectClick(QAction *sender)
{
    (void)sender;
    const bool focused = EditKeyReceiver != nullptr && EditKeyReceiver->hasFocus();
    if (!focused || SelectedObjectCount() != 1) {
        TBSubMenuItemEditionPopup();
        return;
    }
    TGraphObjectTables &t = ObjectTables();
    TBaseGraphObject *object = nullptr;
    int flag = -1, index = -1, X = 0, Y = 0;
    const auto find = [&](const auto &list, auto &&selected) {
        for (size_t i = 0; i < list.size(); ++i)
            if (selected(*list[i]))
                return int(i);
        return -1;
    };
    const auto isSelected = [](const auto &o) { return o.IsSelect; };
    if ((index = find(t.GroupObjects, selectedGroup)) >= 0) {
        TGroupObject &o = *t.GroupObjects[size_t(index)];
        const TRect &r = o.FPixelRect;
        X = std::min(r.Left, r.Right) + 2 + o.GetWidth() / 2;
        Y = std::min(r.Top, r.Bottom) + 2 + o.GetHeight() / 2;
        object = &o;
        flag = 15;
        GraphPick.GroupIndex = index;
    } else if ((index = find(t.TextObjects, isSelected)) >= 0) {
        TTextObject &o = *t.TextObjects[size_t(index)];
        X = o.Left + 2 + o.TWidth / 2;
        Y = o.Top + 2 + o.THeight / 2;
        object = &o;
        flag = 11;
        GraphPick.TextIndex = index;
    } else if ((index = find(t.ArrowObjects, isSelected)) >= 0) {
        TArrowObject &o = *t.ArrowObjects[size_t(index)];
        X = o.LeftStart + (o.LeftEnd - o.LeftStart) / 2 + 2;
        Y = o.TopStart + (o.TopEnd - o.TopStart) / 2 + 2;
        object = &o;
        flag = 13;
        GraphPick.ArrowIndex = index;
    } else if ((index = find(t.BitMapObjects, isSelected)) >= 0) {
        TBitMapObject &o = *t.BitMapObjects[size_t(index)];
        const TRect &r = o.FPixelRect;
        X = std::min(r.Left, r.Right) + 2 + o.Width / 2;
        Y = std::min(r.Top, r.Bottom) + 2 + o.Height / 2;
        object = &o;
        flag = 14;
        GraphPick.ShapeIndex = index;
    }
    if (!object)
        return;
    const QPoint screen = ImageGraphique->mapToGlobal(QPoint(X, Y));
    ClearGraphBZone();
    GraphPick.Flags[size_t(flag)] = true;
    Core.GraphSelectObject(GraphPick, {});
    if (objectPopupRunner())
        objectPopupRunner()(*object, screen.x(), screen.y());
    else
        showObjectPopup(*object, screen.x(), screen.y());
    // The panel may have taken the object away: only the pick's flags are touched now.
    Core.GraphSelectObject(GraphPick, {});
    ClearGraphBZone();
}

// ---------------------------------------------------------------- properties

void TFGraphiques::TBItemPropertiesClick()
{
    try {
        ShowDocumentProperties(this);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

} // namespace jorvane
