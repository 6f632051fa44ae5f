#pragma once
// The drawing objects of one graph window: an owning list per kind and the depth table that
// lists them all (not owning), rebuilt from the lists in the order shapes and pictures, then
// the selection object last.
#include "drawing/objects/baseobject.h"
#include "drawing/objects/texturetable.h"

#include <memory>
#include <vector>

namespace jorvane {

class TBitMapObject;
class TTextObject;
class TArrowObject;
class TSelectObject;
class TGroupObject;
class TFillZoneObject;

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
    // Fill zones: a list of their own, outside the depth table, painted in list order; the
    // refill flag is raised while the window paints them all (each finds its region afresh).
    std::vector<std::unique_ptr<TFillZoneObject>> FillZoneObjects;
    bool FillZoneRefill = false;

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

    // ---- Taking back a read that failed (document shares): every list's length, then every
    // list cut back to such lengths (objects appended since are freed), the depth table rebuilt.
    std::vector<size_t> ListLengths() const;
    void CutListsTo(const std::vector<size_t> &lengths);
};

// Every shape and picture, text, fill zone and group member marks in the table the textures it
// uses (lines carry none).
void MarkTexturesOfObjects(const TGraphObjectTables &tables, TArrayTTexture &textures);

} // namespace jorvane
