#pragma once
// The object tables of a 2D graph window behind the redraw's interface: the shapes and
// pictures drawn by depth on the window's graph picture, the graph background first.
#include "graph2d/plot/graphobjects2d.h"
#include "graphwidgets/objects/windowobjects.h"

namespace jorvane {

class TObjectTables2D final : public TWindowObjects, public IGraphObjects2D {
public:
    TDrawingObjectCounts Counts() const override;
    int FillZoneCount() const override;
    bool ValidIndex(TGraphObjectList list, int index) const override;
    void UpdateTabBaseGraphObject(double xMin, double xMax, double yMin, double yMax) override
    {
        TWindowObjects::UpdateTabBaseGraphObject(xMin, xMax, yMin, yMax);
    }
    int MaxObjectLevel() const override { return TWindowObjects::MaxObjectLevel(); }
    void DrawGraphBackground(TImageCanvas &canvas, double s) override;
    void DrawArrowsAndFillZones(TImageCanvas &canvas, double s, bool printing) override;
    void DrawObjectsByDepth(TImageCanvas &canvas, double s) override;
    void DrawSelectionMarks(TImageCanvas &canvas) override { TWindowObjects::DrawSelectionMarks(canvas); }
    void ClearObjects() override { Tables.Clear(); }
    void DrawHighlight(TImageCanvas &canvas, TGraphObjectList list, int index) override;
    QString Hint(TGraphObjectList list, int index) const override;
};

} // namespace jorvane
