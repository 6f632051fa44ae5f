#pragma once
// The drawing objects of one graph window: an owning list per kind and the depth table that
// lists them all (not owning), rebuilt from the lists in the order shapes and pictures, then
// the selection object last.
#include "drawing/baseobject.h"

#include <memory>
#include <vector>

namespace jorvane {

class TBitMapObject;
class TTextObject;
class TArrowObject;
class TSelectObject;
class TGroupObject;

struct TGraphObjectTables {
    TGraphObjectTables();
    ~TGraphObjectTables();
    TGraphObjectTables(const TGraphObjectTables &) = delete;
    TGraphObjectTables &operator=(const TGraphObjectTables &) = delete;

    std::vector<std::unique_ptr<TBitMapObject>> BitMapObjects;
    // The rubber-band selection, or none.
    std::unique_ptr<TSelectObject> SelectObject;
    TArrayBaseGraphObject TabBaseGraphObject;
    // Text labels: drawn by depth with the shapes, listed after them in the depth table.
    std::vector<std::unique_ptr<TTextObject>> TextObjects;
    // Lines and arrows (listed in the depth table after the shapes).
    std::vector<std::unique_ptr<TArrowObject>> ArrowObjects;
    // Groups (listed in the depth table after the shapes, before the labels).
    std::vector<std::unique_ptr<TGroupObject>> GroupObjects;

    // The depth table rebuilt from the lists.
    void RebuildTabBaseGraphObject();
    // Highest depth in the depth table, the selection object left out; 0 when none, and never
    // below 0 (the graph background lies at -1).
    int MaxObjectLevel() const;
    // The position in its own list of the object at `index` of the depth table; -1 when the
    // index or the kind does not match (the selection kind is not searched).
    int FindIOriginInTabBase(int index, TGraphObjectType kind) const;
    // Every object freed, the tables emptied.
    void Clear();
};

} // namespace jorvane
