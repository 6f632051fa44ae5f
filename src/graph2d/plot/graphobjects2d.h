#pragma once
// The drawing objects of a 2D graph window (texts, arrows, fill zones, shapes and pictures,
// groups, the selection object) as the redraw, the highlights and the hints reach them. The
// window puts its own tables behind this interface when it is made (installObjectTables); a
// core without a window (plotting alone, tests) keeps empty tables (TEmptyGraphObjects).
#include <QString>

#include "common/canvas/imagecanvas.h"
#include "graph2d/plot/graphstate.h"

namespace jorvane {

// The kinds of object lists, as the hit flags name them.
enum TGraphObjectList : int { golText, golFillZone, golArrow, golShape, golGroup };

class IGraphObjects2D {
public:
    virtual ~IGraphObjects2D() = default;
    virtual TDrawingObjectCounts Counts() const = 0;
    virtual int FillZoneCount() const = 0;
    // A valid index of that list.
    virtual bool ValidIndex(TGraphObjectList list, int index) const = 0;
    // The current domain to every object, then the depth list rebuilt.
    virtual void UpdateTabBaseGraphObject(double xMin, double xMax, double yMin, double yMax) = 0;
    // Highest drawing depth, the selection object left out (0 without objects).
    virtual int MaxObjectLevel() const = 0;
    // The picture objects of the graph-background kind.
    virtual void DrawGraphBackground(TImageCanvas &canvas, double s) = 0;
    // Every arrow, then every fill zone.
    virtual void DrawArrowsAndFillZones(TImageCanvas &canvas, double s, bool printing) = 0;
    // The objects by depth, then the selection object.
    virtual void DrawObjectsByDepth(TImageCanvas &canvas, double s) = 0;
    // The selection marks of the selected objects and the fill zones' seed marks.
    virtual void DrawSelectionMarks(TImageCanvas &canvas) = 0;
    // Removes every object.
    virtual void ClearObjects() = 0;
    // The inverted corner marks, end handles or zone outline of one object (a second call
    // erases them); nothing for an object being dragged.
    virtual void DrawHighlight(TImageCanvas &canvas, TGraphObjectList list, int index) = 0;
    // The hint of one object (empty when selected or without a name).
    virtual QString Hint(TGraphObjectList list, int index) const = 0;
};

// Empty tables: no object of any kind.
class TEmptyGraphObjects final : public IGraphObjects2D {
public:
    TDrawingObjectCounts Counts() const override { return {}; }
    int FillZoneCount() const override { return 0; }
    bool ValidIndex(TGraphObjectList, int) const override { return false; }
    void UpdateTabBaseGraphObject(double, double, double, double) override {}
    int MaxObjectLevel() const override { return 0; }
    void DrawGraphBackground(TImageCanvas &, double) override {}
    void DrawArrowsAndFillZones(TImageCanvas &, double, bool) override {}
    void DrawObjectsByDepth(TImageCanvas &, double) override {}
    void DrawSelectionMarks(TImageCanvas &) override {}
    void ClearObjects() override {}
    void DrawHighlight(TImageCanvas &, TGraphObjectList, int) override {}
    QString Hint(TGraphObjectList, int) const override { return {}; }
};

} // namespace jorvane
