#pragma once
// The drawing objects of a graph window: their tables, the pass that paints the fill zones, and
// what every window does with them alike.
#include "drawing/zones/fillzonepass.h"
#include "drawing/objects/objecttables.h"

namespace jorvane {

class TImageCanvas;

class TWindowObjects {
public:
    TGraphObjectTables Tables;
    // The zones of the screen picture, painted again only when something changed.
    TFillZonePass ZonePass;

    int MaxObjectLevel() const { return Tables.MaxObjectLevel(); }
    // Every object and zone placed in the window's domain, then the depth table rebuilt.
    void UpdateTabBaseGraphObject(double xMin, double xMax, double yMin, double yMax);
    // The marks of what is selected, then the seed marks of the fill zones.
    void DrawSelectionMarks(TImageCanvas &canvas);
};

} // namespace jorvane
