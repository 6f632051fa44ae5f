// A group's members: construction, deep copies, depths, the making of a group from the
// window's selected objects and its dissolving, the rubber band's catch and selection.
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"

#include <algorithm>

namespace jorvane {

// ---------------------------------------------------------------- member helpers

bool &MemberSelectFlag(TBaseGraphObject &o)
{
    // A group is a TBitMapObject too, so the default branch serves shapes and groups alike.
    // Writing through the reference sets the bare flag, without the redraw that
    // TGroupObject::SetIsSelect asks for.
    switch (o.GraphObjectType) {
    case gotTextObject: return static_cast<TTextObject &>(o).IsSelect;
    case gotArrowObject: return static_cast<TArrowObject &>(o).IsSelect;
    default: return static_cast<TBitMapObject &>(o).IsSelect;
    }
}

bool &MemberBeingModified(TBaseGraphObject &o)
{
    switch (o.GraphObjectType) {
    case gotTextObject: return static_cast<TTextObject &>(o).IsBeingModified;
    case gotArrowObject: return static_cast<TArrowObject &>(o).IsBeingModified;
    default: return static_cast<TBitMapObject &>(o).IsBeingModified;
    }
}

void SetMemberOwnerGroup(TBaseGraphObject &o, TGroupObject *group)
{
    // Only the back pointer changes here; moving the object between owning lists is left to the
    // caller, as in Ungroup.
    switch (o.GraphObjectType) {
    case gotTextObject: static_cast<TTextObject &>(o).FGroup = group; break;
    case gotArrowObject: static_cast<TArrowObject &>(o).FGroup = group; break;
    default: static_cast<TBitMapObject &>(o).FGroup = group; break;
    }
}

bool IsGroupMemberKind(const TBaseGraphObject *o)
{
    // These are the kinds the helpers above can cast correctly. Another kind would land in their
    // default branch and be treated as a TBitMapObject.
    return o && (o->GraphObjectType == gotBitMapObject || o->GraphObjectType == gotTextObject ||
                 o->GraphObjectType == gotArrowObject || o->GraphObjectType == gotGroupObject);
}

void RenumberPositiveDepths(const TArrayBaseGraphObject &list)
{
    // One sort instead of a walk over every value between the lowest and highest depth: a
    // walk would never end on depths as far apart as 1 and 2000000000.
    std::vector<TBaseGraphObject *> order;
    order.reserve(list.size());
    for (TBaseGraphObject *o : list)
        if (o && o->IZProf > 0)
            order.push_back(o);
    // The sort is stable, so objects of equal depth keep their list order and still get distinct
    // depths: 5, 2, 5 becomes 2, 1, 3. Depths of zero or less were left out and keep their values.
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf < b->IZProf;
                     });
    int32_t next = 1;
    for (TBaseGraphObject *o : order)
        o->IZProf = next++;
}

std::vector<TBaseGraphObject *> MembersByDepth(const TArrayBaseGraphObject &list)
{
    // Unlike the renumbering above, this includes depths of zero or less and changes no object;
    // the result is a list of non-owning pointers, lowest depth first.
    std::vector<TBaseGraphObject *> order;
    order.reserve(list.size());
    for (TBaseGraphObject *o : list)
        if (IsGroupMemberKind(o))
            order.push_back(o);
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf < b->IZProf;
                     });
    return order;
}

namespace {

// The objects of one of the window's lists that satisfy take, moved out in list order; the
// others keep their order.
template <typename T, typename P>
std::vector<std::unique_ptr<T>> takeOut(std::vector<std::unique_ptr<T>> &list, P take)
{
    std::vector<std::unique_ptr<T>> taken;
    // kept trails the read position and marks the next free slot. Until something is taken both
    // are the same element, and a unique_ptr moved onto itself keeps its object. take runs exactly
    // once per object, so it may have side effects, which GroupSelection relies on.
    auto kept = list.begin();
    for (auto &o : list) {
        if (take(*o))
            taken.push_back(std::move(o));
        else
            *kept++ = std::move(o);
    }
    // The tail holds only emptied pointers by now, so erasing it destroys no object.
    list.erase(kept, list.end());
    return taken;
}

} // namespace

// ---------------------------------------------------------------- construction and copies

TGroupObject::TGroupObject(IDrawingHost *owner, QImage *graphBitmap, TBitMapObjectType)
    : TBitMapObject(owner, graphBitmap, botGroup)
{
    FCreating = FGrouping = FUngrouping = FCopyCarrier = FVoid = false;
    // Without an owner there is no level to ask for, and the depth set by the base class stays.
    IZProf = owner ? owner->MaxObjectLevel() + 1 : IZProf;
    GraphObjectType = gotGroupObject;
    FGroupWorldRect = FGroupPixelDRect = TDRect{};
    FGroupPixelRect = TRect{};
    Width = Height = 1;
}

TGroupObject::~TGroupObject()
{
    // Both back pointers are cleared before the members go, so the rest of the destruction cannot
    // reach the host or the parent group through this object.
    FOwner = nullptr;
    FGroup = nullptr;
    FreeMembers();
}

void TGroupObject::FreeMembers()
{
    // The table holds raw pointers into the four lists below, so it is emptied before they destroy
    // their objects.
    FMemberTable.clear();
    FGroups.clear();
    FShapes.clear();
    FTexts.clear();
    FArrows.clear();
}

void TGroupObject::AdoptMember(std::unique_ptr<TGroupObject> member)
{
    // The raw pointer must be recorded before the move, which leaves member empty. From then on
    // the typed list owns the object and FMemberTable only refers to it; the other overloads
    // differ just in the list.
    member->FGroup = this;
    FMemberTable.push_back(member.get());
    FGroups.push_back(std::move(member));
}

void TGroupObject::AdoptMember(std::unique_ptr<TBitMapObject> member)
{
    // The overload follows the static pointer type: a group passed as a unique_ptr to
    // TBitMapObject would be stored among the shapes, where the loops over FGroups miss it.
    member->FGroup = this;
    FMemberTable.push_back(member.get());
    FShapes.push_back(std::move(member));
}

void TGroupObject::AdoptMember(std::unique_ptr<TTextObject> member)
{
    member->FGroup = this;
    FMemberTable.push_back(member.get());
    FTexts.push_back(std::move(member));
}

void TGroupObject::AdoptMember(std::unique_ptr<TArrowObject> member)
{
    member->FGroup = this;
    FMemberTable.push_back(member.get());
    FArrows.push_back(std::move(member));
}

void TGroupObject::CopyMembersFrom(const TGroupObject &source)
{
    // Copying onto itself would destroy the very members about to be copied.
    if (&source == this)
        return;
    GraphObjectType = source.GraphObjectType;
    FGroupWorldRect = source.FGroupWorldRect;
    FGroupPixelDRect = source.FGroupPixelDRect;
    FOuterPixelDRect = source.FOuterPixelDRect;
    // The outer world frame too: the next commit rebuilds the outer pixel frame from it.
    FOuterWorldRect = source.FOuterWorldRect;
    Width = source.Width;
    Height = source.Height;
    FHandleRect = source.FHandleRect;
    FGroupPixelRect = source.FGroupPixelRect;
    FGroupCenter = source.FGroupCenter;
    Teta = source.Teta;
    IZProf = source.IZProf;
    FreeMembers();
    // After GroupSelection the candidates are the members themselves, so they must not outlive the
    // members just freed.
    FCandidates.clear();
    FGroups.reserve(source.FGroups.size());
    FShapes.reserve(source.FShapes.size());
    FTexts.reserve(source.FTexts.size());
    FArrows.reserve(source.FArrows.size());
    FMemberTable.reserve(source.FGroups.size() + source.FShapes.size() + source.FTexts.size() +
                         source.FArrows.size());
    // Each member is copied into a new object that uses this group's host and bitmap, and nested
    // groups recurse through AssignGroup. Adoption comes after the assignment so that FGroup ends
    // up pointing here whatever the assignment left in it. The member table is filled in the order
    // groups, shapes, labels, lines, which may differ from the source's.
    for (const auto &g : source.FGroups) {
        auto copy = std::make_unique<TGroupObject>(FOwner, FGraphBitmap);
        copy->AssignGroup(*g);
        AdoptMember(std::move(copy));
    }
    for (const auto &s : source.FShapes) {
        auto copy = std::make_unique<TBitMapObject>(FOwner, FGraphBitmap, botRectangle);
        copy->Assign(*s);
        AdoptMember(std::move(copy));
    }
    for (const auto &t : source.FTexts) {
        auto copy = std::make_unique<TTextObject>(FOwner, FGraphBitmap, QString());
        copy->Assign(*t);
        AdoptMember(std::move(copy));
    }
    for (const auto &a : source.FArrows) {
        auto copy = std::make_unique<TArrowObject>(FOwner, FGraphBitmap);
        copy->Assign(*a);
        AdoptMember(std::move(copy));
    }
}

void TGroupObject::AssignGroup(const TGroupObject &source)
{
    if (&source == this)
        return;
    // The parent is restored after Assign because a copy keeps its own place in the hierarchy, not
    // the source's.
    TBitMapObject *keptGroup = FGroup;
    Assign(source);
    FGroup = keptGroup;
    CopyMembersFrom(source);
}

// ---------------------------------------------------------------- depths

bool TGroupObject::HasMembers() const
{
    return !FGroups.empty() || !FShapes.empty() || !FTexts.empty() || !FArrows.empty();
}

int TGroupObject::MaxMemberDepth() const
{
    // Starting from zero makes the result 0 for an empty group and for one whose depths are all
    // negative.
    int depth = 0;
    for (const TBaseGraphObject *o : FMemberTable)
        depth = std::max(depth, int(o->IZProf));
    return depth;
}

int TGroupObject::MinMemberDepth() const
{
    if (FMemberTable.empty())
        return 0;
    // The starting value is also a ceiling: if all members lie deeper than 1000000000, that number
    // is returned.
    int depth = 1000000000;
    for (const TBaseGraphObject *o : FMemberTable)
        depth = std::min(depth, int(o->IZProf));
    return depth;
}

void TGroupObject::RenumberMemberDepths() { RenumberPositiveDepths(FMemberTable); }

void TGroupObject::RenumberSiblingDepths()
{
    // The siblings of a nested group are its parent's members; those of a top-level group are the
    // window's objects. The kind is checked because FGroup is declared as a TBitMapObject and the
    // cast needs a real group.
    if (FGroup && FGroup->GraphObjectType == gotGroupObject) {
        static_cast<TGroupObject *>(FGroup)->RenumberMemberDepths();
        return;
    }
    if (FOwner)
        RenumberPositiveDepths(FOwner->ObjectTables().TabBaseGraphObject);
}

// ---------------------------------------------------------------- grouping

void TGroupObject::CollectCandidates()
{
    if (!FOwner)
        return;
    // Matches are appended to FCandidates, which is not cleared here, and are marked as selected
    // directly, so no redraw is requested per object.
    for (TBaseGraphObject *o : FOwner->ObjectTables().TabBaseGraphObject) {
        if (!o || o == this)
            continue;
        bool inside = false;
        switch (o->GraphObjectType) {
        case gotBitMapObject:
            inside = static_cast<TBitMapObject *>(o)->BitMapObjectType != botGraphBackground &&
                     static_cast<TBitMapObject *>(o)->IsInRect(FPixelRect);
            break;
        case gotGroupObject:
            // A group without members is passed over before its rectangle is looked at.
            inside = static_cast<TGroupObject *>(o)->HasMembers() &&
                     static_cast<TGroupObject *>(o)->IsInRect(FPixelRect);
            break;
        case gotTextObject: inside = static_cast<TTextObject *>(o)->IsInRect(FPixelRect); break;
        case gotArrowObject: inside = static_cast<TArrowObject *>(o)->IsInRect(FPixelRect); break;
        default: break;
        }
        if (inside) {
            FCandidates.push_back(o);
            MemberSelectFlag(*o) = true;
        }
    }
}

void TGroupObject::GroupSelection()
{
    // Members still held are destroyed, not handed back to the window; Ungroup is the call that
    // returns them.
    FreeMembers();
    FCandidates.clear();
    if (!FOwner)
        return;
    TGraphObjectTables &tables = FOwner->ObjectTables();
    // The selected objects leave the window's lists for the group, all shapes first, then the
    // labels, the lines and the groups, each kind in list order; one pass over each list.
    const bool carrier = FCopyCarrier;
    // This test has a side effect: it clears the flag of an object it accepts, except for a
    // carrier. It therefore stands last in the conditions below, so that an object refused for
    // another reason stays selected.
    auto selected = [carrier](auto &o) {
        if (!o.IsSelect)
            return false;
        if (!carrier)
            o.IsSelect = false;
        return true;
    };
    auto shapes = takeOut(tables.BitMapObjects, [&](TBitMapObject &o) {
        return o.BitMapObjectType != botGraphBackground && selected(o);
    });
    auto texts = takeOut(tables.TextObjects, selected);
    auto arrows = takeOut(tables.ArrowObjects, selected);
    // A group already nested as deep as a document or the clipboard holds (the carrier of a
    // copy adds a level) stays out: the new group could not be read back.
    auto groups = takeOut(tables.GroupObjects, [&](TGroupObject &o) {
        // This group may itself be in the list and must not come to own itself. A group taken here
        // has at most MaxGroupNesting - 2 levels, so this one reaches at most MaxGroupNesting - 1,
        // which leaves a level for the carrier.
        return &o != this && o.HasMembers() && o.NestingLevels() < MaxGroupNesting - 1
               && selected(o);
    });
    for (auto &o : shapes)
        AdoptMember(std::move(o));
    for (auto &o : texts)
        AdoptMember(std::move(o));
    for (auto &o : arrows)
        AdoptMember(std::move(o));
    for (auto &o : groups)
        AdoptMember(std::move(o));
    // The window's flat table still refers to the objects that have just left its lists, so it is
    // rebuilt before anything walks it.
    tables.RebuildTabBaseGraphObject();
    // SetIsSelect(true) marks the candidates, so making them equal to the members gives back the
    // flags cleared while taking them out.
    FCandidates = FMemberTable;
    if (!FMemberTable.empty()) {
        // The flag is true only while ApplyRotation runs, so that this call can be told from an
        // ordinary rotation.
        FGrouping = true;
        ApplyRotation();
        FGrouping = false;
        // A carrier's members never lost their flags, so its own is set directly, without the
        // redraw of SetIsSelect.
        if (carrier)
            IsSelect = true;
        else
            SetIsSelect(true);
        // The group takes the depth of its highest member, which must be read before the members
        // are renumbered from 1. Members at 3, 7 and 9 put the group at 9 and become 1, 2 and 3;
        // the sibling pass at the end closes the gaps left in the window.
        IZProf = MaxMemberDepth();
        RenumberMemberDepths();
    }
    RenumberSiblingDepths();
}

int TGroupObject::NestingLevels() const
{
    // A group with no groups inside counts as one level, and each enclosing group adds one.
    int deepest = 0;
    for (const auto &g : FGroups)
        deepest = std::max(deepest, g->NestingLevels());
    return deepest + 1;
}

void TGroupObject::Ungroup()
{
    if (!FOwner)
        return;
    TGraphObjectTables &tables = FOwner->ObjectTables();
    // The members take over the group's slot in the depth order, and whatever lies above is lifted
    // to make room. For a group at 4 with members 1, 2 and 3, lift is 2: an object at 5 moves to
    // 7, and the members become 4, 5 and 6. The lifting has to come first, while the window's
    // table does not yet contain the members.
    const int32_t base = IZProf;
    const int32_t lift = MaxMemberDepth() - 1;
    for (TBaseGraphObject *o : tables.TabBaseGraphObject)
        if (o && o != this && o->IZProf > base)
            o->IZProf += lift;
    // The members themselves go back to the window: they already are objects of its kinds.
    auto release = [&](TBaseGraphObject &o) {
        SetMemberOwnerGroup(o, nullptr);
        MemberSelectFlag(o) = true;
        o.IZProf = o.IZProf + base - 1;
    };
    for (auto &g : FGroups) {
        release(*g);
        // The inner group is already detached from its parent when its rotation is applied, and
        // the flag is true for that call alone.
        g->FUngrouping = true;
        g->ApplyRotation();
        g->FUngrouping = false;
        tables.GroupObjects.push_back(std::move(g));
    }
    for (auto &s : FShapes) {
        release(*s);
        tables.BitMapObjects.push_back(std::move(s));
    }
    for (auto &t : FTexts) {
        release(*t);
        tables.TextObjects.push_back(std::move(t));
    }
    for (auto &a : FArrows) {
        release(*a);
        tables.ArrowObjects.push_back(std::move(a));
    }
    // The typed lists now hold only emptied pointers, so this destroys no member; it also clears
    // the raw table, whose objects belong to the window again.
    FreeMembers();
    FCandidates.clear();
    tables.RebuildTabBaseGraphObject();
    // The dissolved group is not removed from the window's lists here. A negative depth makes
    // RenumberPositiveDepths pass over it, so it takes up no number among the remaining objects.
    IZProf = -1;
    RenumberSiblingDepths();
}

void TGroupObject::UpdateMemberTable()
{
    // The members are given the group's own world window, so both map coordinates over the same
    // range.
    for (const auto &t : FTexts)
        t->SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    for (const auto &a : FArrows)
        a->SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    for (const auto &s : FShapes)
        s->SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    for (const auto &g : FGroups)
        g->SetWorldWindow(FXMin, FXMax, FYMin, FYMax);
    // The table is rebuilt from the owning lists as shapes, groups, labels, lines. That order
    // decides between members of equal depth, since the depth sorts are stable.
    FMemberTable.clear();
    for (const auto &s : FShapes)
        FMemberTable.push_back(s.get());
    for (const auto &g : FGroups)
        FMemberTable.push_back(g.get());
    for (const auto &t : FTexts)
        FMemberTable.push_back(t.get());
    for (const auto &a : FArrows)
        FMemberTable.push_back(a.get());
}

bool TGroupObject::IsVoidGroup()
{
    if (HasMembers()) {
        FVoid = false;
        return false;
    }
    // A void verdict stays until the group gains members, and while the group is being created the
    // current value is returned without counting.
    if (FVoid || FCreating)
        return FVoid;
    int selected = 0;
    for (TBaseGraphObject *o : FCandidates)
        if (o && MemberSelectFlag(*o))
            ++selected;
    // It takes at least two candidates that are still selected to make a group.
    FVoid = selected < 2;
    return FVoid;
}

void TGroupObject::ResetMembersDragRects()
{
    // All-zero rectangles are the state MembersDragOutlineShown reads as no outline on screen;
    // nested groups are reset through recursion.
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject: static_cast<TGroupObject *>(o)->ResetMembersDragRects(); break;
        case gotBitMapObject: {
            auto *s = static_cast<TBitMapObject *>(o);
            s->FLastOutlineRect = TDRect{};
            s->FLastTextOutlineRect = TDRect{};
            break;
        }
        case gotTextObject: static_cast<TTextObject *>(o)->FShownDragFrame = TDRect{}; break;
        case gotArrowObject: static_cast<TArrowObject *>(o)->FShownDragSegment = TRect{}; break;
        default: break;
        }
    }
}

bool TGroupObject::MembersDragOutlineShown() const
{
    for (const TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject:
            if (static_cast<const TGroupObject *>(o)->MembersDragOutlineShown())
                return true;
            break;
        case gotBitMapObject: {
            const auto *s = static_cast<const TBitMapObject *>(o);
            const TDRect &a = s->FLastOutlineRect, &b = s->FLastTextOutlineRect;
            // Only the left and right edges are tested, so a rectangle with both at zero counts as
            // not shown whatever its top and bottom are.
            if (a.Left != 0 || a.Right != 0 || b.Left != 0 || b.Right != 0)
                return true;
            break;
        }
        case gotTextObject: {
            const TDRect &f = static_cast<const TTextObject *>(o)->FShownDragFrame;
            if (f.Left != 0 || f.Right != 0)
                return true;
            break;
        }
        case gotArrowObject: {
            const TRect &s = static_cast<const TArrowObject *>(o)->FShownDragSegment;
            if (s.Left != 0 || s.Right != 0)
                return true;
            break;
        }
        default: break;
        }
    }
    return false;
}

void TGroupObject::SetIsSelect(bool value)
{
    // Only a change of state has an effect; setting the current value again requests no redraw.
    // Deselecting clears the flags of the members, while selecting sets those of the candidates.
    if (IsSelect && !value) {
        for (TBaseGraphObject *o : FMemberTable)
            MemberSelectFlag(*o) = false;
        // A group deselected with no candidates is marked void; IsVoidGroup takes the mark back if
        // it has members.
        if (FCandidates.empty())
            FVoid = true;
        IsSelect = false;
        if (FOwner)
            FOwner->Redraw();
    } else if (!IsSelect && value) {
        for (TBaseGraphObject *o : FCandidates)
            if (o)
                MemberSelectFlag(*o) = true;
        // The new state is stored before the redraw so that the drawing already sees it;
        // FSelfRepaint is true only during that redraw.
        IsSelect = true;
        FSelfRepaint = true;
        if (FOwner)
            FOwner->Redraw();
        FSelfRepaint = false;
    }
    IsSelect = value;
}

} // namespace jorvane
