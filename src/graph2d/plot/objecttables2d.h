#pragma once
// The object tables of a 2D graph window behind the redraw's interface: the shapes and
// pictures drawn by depth on the window's graph picture, the graph background first.
#include "drawing/fillzonepass.h"
#include "drawing/objecttables.h"
#include "graph2d/plot/graphobjects2d.h"

namespace jorvane {

class TObjectTables2D final : public IGraphObjects2D {
public:
    TGraphObjectTables Tables;
    // The zones of the screen picture, painted again only when something changed.
    TFillZonePass ZonePass;

    TDrawingObjectCounts Counts() const override;
    int FillZoneCount() const override;
    bool ValidIndex(TGraphObjectList list, int index) const override;
    void UpdateTabBaseGraphObject(double xMin, double xMax, double yMin, double yMax) override;
    int MaxObjectLevel() const override { return Tables.MaxObjectLevel(); }
    void DrawGraphBackground(TImageCanvas &canvas, double s) override;
    void DrawArrowsAndFillZones(TImageCanvas &canvas, double s, bool printing) override;
    void DrawObjectsByDepth(TImageCanvas &canvas, double s) override;
    void DrawSelectionMarks(TImageCanvas &canvas) override;
    void ClearObjects() override { Tables.Clear(); }
    void DrawHighlight(TImageCanvas &, TGraphObjectList, int) override {}
    QString Hint(TGraphObjectList, int) const override { return {}; }
};

} // namespace jorvane
