// Grouping and ungrouping the selected drawing objects; the object the "modifier" item edits.
#include "graphwidgets/objects/objectgrouping.h"

#include <algorithm>
#include <unordered_set>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

namespace jorvane {

// The grouping needs at least two from this count and SelectedObjectToModify exactly one, so a
// kind added here must be handled in both. Groups go through GroupCountsSelected, so an empty
// group frame adds nothing even while selected, and the selection frame is not counted.
int SelectedGroupableCount(const TGraphObjectTables &t)
{
    int n = 0;
    for (const auto &g : t.GroupObjects)
        n += GroupCountsSelected(*g) ? 1 : 0;
    for (const auto &o : t.BitMapObjects)
        n += o->IsSelect ? 1 : 0;
    for (const auto &o : t.TextObjects)
        n += o->IsSelect ? 1 : 0;
    for (const auto &o : t.ArrowObjects)
        n += o->IsSelect ? 1 : 0;
    return n;
}

namespace {

// A group frame drawn round nothing, the last group, goes.
void groupingDropEmptyFrame(TGraphObjectTables &t, TBaseGraphObject *&inserted)
{
    // Looks at the last group alone; an empty group further forward stays.
    auto &groups = t.GroupObjects;
    if (!groups.empty() && !groups.back()->HasMembers()) {
        // Compared and cleared before pop_back, which destroys the group and would leave inserted
        // dangling.
        if (inserted == groups.back().get())
            inserted = nullptr;
        groups.pop_back();
    }
    t.RebuildTabBaseGraphObject();
}

} // namespace

bool GroupCountsSelected(const TGroupObject &g) { return g.IsSelect && g.HasMembers(); }

// The first selected object found ends the search, so with several selected the later ones are not
// copied.
void CopySelectedObject(TGraphObjectTables &t, TSelectObject *frame)
{
    for (const auto &o : t.GroupObjects)
        if (GroupCountsSelected(*o)) {
            o->ApplyRotation();
            o->CopyToClipboard();
            return;
        }
    for (const auto &o : t.BitMapObjects)
        if (o->IsSelect) {
            o->ApplyRotation();
            o->CopyToClipboard();
            return;
        }
    for (const auto &o : t.TextObjects)
        if (o->IsSelect) {
            o->ApplyPendingOffsets();
            o->CopyToClipboard();
            return;
        }
    for (const auto &o : t.ArrowObjects)
        if (o->IsSelect) {
            o->ApplyPendingOffsets();
            o->CopyToClipboard();
            return;
        }
    // Reached when no object counts as selected; with a null frame nothing is copied.
    if (frame)
        frame->CopyToClipboard();
}

TGroupObject *GroupSelectedObjects(IDrawingHost *owner, QImage *bitmap, TGraphObjectTables &t,
                                   double xMin, double xMax, double yMin, double yMax,
                                   bool copyCarrier, TBaseGraphObject *&inserted)
{
    // Tested before anything changes: on null the lists, the table and inserted are as they were.
    if (SelectedGroupableCount(t) < 2)
        return nullptr;
    // Must come before the push_back: the new group has no members yet and, being last, would
    // itself be taken for the empty frame.
    groupingDropEmptyFrame(t, inserted);
    t.GroupObjects.push_back(std::make_unique<TGroupObject>(owner, bitmap));
    // The table owns the group. This pointer survives growth of the list, since the list holds
    // unique_ptr and not the groups themselves.
    TGroupObject *group = t.GroupObjects.back().get();
    group->SetWorldWindow(xMin, xMax, yMin, yMax);
    t.RebuildTabBaseGraphObject();
    // The copy takes copies of the selection: the window's objects, their order and their
    // depths stay exactly as they were.
    if (copyCarrier)
        group->FillCopyCarrier();
    else
        group->GroupSelection();
    // Built a second time because filling the group can change which objects the lists hold.
    t.RebuildTabBaseGraphObject();
    return group;
}

bool DropCopyCarriers(TGraphObjectTables &t)
{
    auto &groups = t.GroupObjects;
    // remove_if keeps the remaining groups in their order. Pointers to the carriers are dead after
    // the erase below.
    const auto carriers = std::remove_if(groups.begin(), groups.end(), [](const auto &g) { return g->FCopyCarrier; });
    if (carriers == groups.end())
        return false;
    groups.erase(carriers, groups.end());
    t.RebuildTabBaseGraphObject();
    return true;
}

bool UngroupSelectedGroups(TGraphObjectTables &t, TBaseGraphObject *&inserted)
{
    auto &groups = t.GroupObjects;
    // The marks are taken before any group is dissolved, so a group that comes back out of another
    // one is not dissolved in the same call, even if it is selected.
    std::unordered_set<const TGroupObject *> marked;
    for (const auto &g : groups)
        if (GroupCountsSelected(*g))
            marked.insert(g.get());
    if (marked.empty())
        return false;
    // Cannot remove a marked group, since those have members.
    groupingDropEmptyFrame(t, inserted);
    // Each marked group gives its members back; groups that were members come back behind the
    // others and stay groups. The emptied groups then leave together.
    const size_t count = groups.size();
    // Runs by index up to the old count: returned groups are appended while it runs, which could
    // invalidate iterators and must not extend the loop.
    for (size_t i = 0; i < count; ++i) {
        TGroupObject *group = groups[i].get();
        if (marked.count(group) && GroupCountsSelected(*group)) {
            group->Ungroup();
            t.RebuildTabBaseGraphObject();
        }
    }
    // Done while the marked groups still exist, ahead of the erase that frees them.
    for (const auto &g : groups)
        if (marked.count(g.get()) && inserted == g.get())
            inserted = nullptr;
    // A marked group that still has members is kept, so no member is lost with it.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&marked](const auto &g) { return marked.count(g.get()) && !g->HasMembers(); }),
                 groups.end());
    t.RebuildTabBaseGraphObject();
    return true;
}

// On null, at and kindFlag are not written, and index is not meaningful; callers must test the
// result first.
TBaseGraphObject *SelectedObjectToModify(TGraphObjectTables &t, QPoint &at, int &kindFlag, int &index)
{
    if (SelectedGroupableCount(t) != 1)
        return nullptr;
    const auto find = [](const auto &list, auto &&selected) {
        for (size_t i = 0; i < list.size(); ++i)
            if (selected(*list[i]))
                return int(i);
        return -1;
    };
    const auto isSelected = [](const auto &o) { return o.IsSelect; };
    // Each search overwrites index, so it ends up as the place in the list that matched, or -1
    // after a miss.
    if ((index = find(t.GroupObjects, GroupCountsSelected)) >= 0) {
        TGroupObject &o = *t.GroupObjects[size_t(index)];
        const TRect &r = o.FPixelRect;
        // min finds the left and top edges even when the frame's sides are swapped. With Left 120,
        // Right 40 and a width of 80, x is 40 + 2 + 40 = 82.
        at = {std::min(r.Left, r.Right) + 2 + o.GetWidth() / 2, std::min(r.Top, r.Bottom) + 2 + o.GetHeight() / 2};
        kindFlag = 15;
        return &o;
    }
    if ((index = find(t.TextObjects, isSelected)) >= 0) {
        TTextObject &o = *t.TextObjects[size_t(index)];
        at = {o.Left + 2 + o.TWidth / 2, o.Top + 2 + o.THeight / 2};
        kindFlag = 11;
        return &o;
    }
    if ((index = find(t.ArrowObjects, isSelected)) >= 0) {
        TArrowObject &o = *t.ArrowObjects[size_t(index)];
        // Half the signed difference gives the middle whichever way the line runs: from 100 to 40,
        // x is 100 - 30 + 2 = 72.
        at = {o.LeftStart + (o.LeftEnd - o.LeftStart) / 2 + 2, o.TopStart + (o.TopEnd - o.TopStart) / 2 + 2};
        kindFlag = 13;
        return &o;
    }
    if ((index = find(t.BitMapObjects, isSelected)) >= 0) {
        TBitMapObject &o = *t.BitMapObjects[size_t(index)];
        const TRect &r = o.FPixelRect;
        at = {std::min(r.Left, r.Right) + 2 + o.Width / 2, std::min(r.Top, r.Bottom) + 2 + o.Height / 2};
        kindFlag = 14;
        return &o;
    }
    return nullptr;
}

} // namespace jorvane
