/*
 * Keeps the per-kind lists that own a window's objects in step with one flat table of bare
 * pointers to them. The depth maximum and the index lookup read the flat table, so it must be
 * rebuilt after a list gains or loses an object and before it is read again. Fill zones stay out
 * of that table but take part in clearing, cutting back and texture marking.
 */
#include "drawing/objects/objecttables.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

#include <algorithm>

namespace jorvane {

TGraphObjectTables::TGraphObjectTables() = default;
// Defined here, where the object types are complete, because the owning pointers need that to
// delete them.
TGraphObjectTables::~TGraphObjectTables() { Clear(); }

void TGraphObjectTables::RebuildTabBaseGraphObject()
{
    TabBaseGraphObject.clear();
    // The extra place is for the selection object.
    TabBaseGraphObject.reserve(BitMapObjects.size() + GroupObjects.size() + TextObjects.size() +
                               ArrowObjects.size() + 1);
    for (const auto &o : BitMapObjects)
        TabBaseGraphObject.push_back(o.get());
    for (const auto &o : GroupObjects)
        TabBaseGraphObject.push_back(o.get());
    for (const auto &o : TextObjects)
        TabBaseGraphObject.push_back(o.get());
    for (const auto &o : ArrowObjects)
        TabBaseGraphObject.push_back(o.get());
    if (SelectObject)
        TabBaseGraphObject.push_back(SelectObject.get());
}

int TGraphObjectTables::MaxObjectLevel() const
{
    // Never below 0: with only the graph background (depth -1) a new object must still get
    // depth 1, or the mouse could never pick it.
    int level = 0;
    // Null entries and the selection object are passed over: depths 1 and 4 with a selection at 9
    // give 4.
    for (const TBaseGraphObject *o : TabBaseGraphObject)
        if (o && o->GraphObjectType != gotSelectObject && o != SelectObject.get())
            level = std::max(level, int(o->IZProf));
    return level;
}

// The object is found by address, not by subtracting list sizes. With 2 shapes, 1 group and 3
// labels, index 4 and the text kind give 1, the second label. The entry is dereferenced first, so
// the table must not be stale.
int TGraphObjectTables::FindIOriginInTabBase(int index, TGraphObjectType kind) const
{
    if (index < 0 || size_t(index) >= TabBaseGraphObject.size())
        return -1;
    const TBaseGraphObject *target = TabBaseGraphObject[size_t(index)];
    if (!target || target->GraphObjectType != kind)
        return -1;
    if (kind == gotBitMapObject)
        for (size_t i = 0; i < BitMapObjects.size(); ++i)
            if (BitMapObjects[i].get() == target)
                return int(i);
    if (kind == gotGroupObject)
        for (size_t i = 0; i < GroupObjects.size(); ++i)
            if (GroupObjects[i].get() == target)
                return int(i);
    if (kind == gotTextObject)
        for (size_t i = 0; i < TextObjects.size(); ++i)
            if (TextObjects[i].get() == target)
                return int(i);
    if (kind == gotArrowObject)
        for (size_t i = 0; i < ArrowObjects.size(); ++i)
            if (ArrowObjects[i].get() == target)
                return int(i);
    return -1;
}

void TGraphObjectTables::Clear()
{
    // Emptied first, so the table holds no pointers to objects being freed below.
    TabBaseGraphObject.clear();
    SelectObject.reset();
    BitMapObjects.clear();
    TextObjects.clear();
    ArrowObjects.clear();
    GroupObjects.clear();
    FillZoneObjects.clear();
}

std::vector<size_t> TGraphObjectTables::ListLengths() const
{
    return {BitMapObjects.size(), TextObjects.size(), ArrowObjects.size(), GroupObjects.size(),
            FillZoneObjects.size()};
}

void TGraphObjectTables::CutListsTo(const std::vector<size_t> &lengths)
{
    // Lists only shrink: a length of 3 against 5 objects frees the last two, while a larger or
    // absent length leaves the list whole. Growing it would add null entries.
    const auto cut = [&](auto &list, size_t i) {
        if (i < lengths.size() && lengths[i] < list.size())
            list.resize(lengths[i]);
    };
    // These positions must match the order in ListLengths.
    cut(BitMapObjects, 0);
    cut(TextObjects, 1);
    cut(ArrowObjects, 2);
    cut(GroupObjects, 3);
    cut(FillZoneObjects, 4);
    // Without this the depth table would still point at the objects just freed.
    RebuildTabBaseGraphObject();
}

void MarkTexturesOfObjects(const TGraphObjectTables &t, TArrayTTexture &textures)
{
    for (const auto &o : t.BitMapObjects)
        if (o)
            o->MarkUsedTextures(textures);
    for (const auto &o : t.TextObjects)
        if (o)
            o->MarkUsedTextures(textures);
    for (const auto &o : t.FillZoneObjects)
        if (o)
            o->MarkUsedTextures(textures);
    // A group passes the call on to its members.
    for (const auto &o : t.GroupObjects)
        if (o)
            o->MarkMembersUsedTextures(textures);
}

} // namespace jorvane
