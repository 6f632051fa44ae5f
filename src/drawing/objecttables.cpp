/*
 * Keeps the depth table in step with the lists: the lists own the objects, while the depth table
 * holds plain pointers to them. After a change to a list, RebuildTabBaseGraphObject has to run
 * before the depth table is used again.
 */
#include "drawing/objecttables.h"

#include "drawing/bitmapobject.h"

#include <algorithm>
#include <limits>

namespace jorvane {

TGraphObjectTables::TGraphObjectTables() = default;
TGraphObjectTables::~TGraphObjectTables() { Clear(); }

void TGraphObjectTables::RebuildTabBaseGraphObject()
{
    TabBaseGraphObject.clear();
    TabBaseGraphObject.reserve(BitMapObjects.size() + 1);
    for (const auto &o : BitMapObjects)
        TabBaseGraphObject.push_back(o.get());
    if (SelectObject)
        TabBaseGraphObject.push_back(SelectObject.get());
}

int TGraphObjectTables::MaxObjectLevel() const
{
    // Starting at the lowest int lets the first counted depth win whatever its value; depths 2 and
    // 5 give 5. The flag tells a table with nothing to count apart.
    int level = std::numeric_limits<int>::min();
    bool any = false;
    for (const TBaseGraphObject *o : TabBaseGraphObject) {
        if (!o || o->GraphObjectType == gotSelectObject || o == SelectObject.get())
            continue;
        level = std::max(level, int(o->IZProf));
        any = true;
    }
    return any ? level : 0;
}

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
    return -1;
}

void TGraphObjectTables::Clear()
{
    // The plain pointers go first, so the table does not list objects already freed.
    TabBaseGraphObject.clear();
    SelectObject.reset();
    BitMapObjects.clear();
}

} // namespace jorvane
