#pragma once
// The drawing objects of a graph window under the mouse, the same in the 2D and 3D windows:
// which part of which object a press picks (the selected object first, then from the front),
// the drags of every part, the hover cursors, the end of the drags. The window keeps the state
// (TObjectMouseState names its fields) and answers the few questions of IObjectMouseHost.
#include <vector>

#include "common/maths/planetypes.h"
#include "drawing/objects/baseobject.h"

namespace jorvane {

struct TGraphObjectTables;
class TBitMapObject;
class TArrowObject;
class TTextObject;

// The window's own fields the mouse reads and writes.
struct TObjectMouseState {
    bool &MouseButtonDown;   // the left button went down and a drag may follow
    bool &ObjectDragging;    // an object is being moved, resized, turned or reshaped
    bool &ObjectCreating;    // the first move after the press that made a new object
    bool &CreatingFreeShape; // a free shape is built point by point
    TPoint &BitMapDragStart, &GroupDragStart, &ArrowDragStart, &TextDragStart;
    double &BitMapRotateAngle0, &GroupRotateAngle0, &TextRotateAngle0;
};

class IObjectMouseHost {
public:
    virtual ~IObjectMouseHost() = default;
    virtual TGraphObjectTables &MouseObjectTables() = 0;
    // The visible bounds the objects are placed in.
    virtual void MouseWorldWindow(double &xMin, double &xMax, double &yMin, double &yMax) const = 0;
    // The tool lets presses and hovers reach the objects.
    virtual bool ObjectToolActive() const = 0;
    // The picture shows the busy cursor.
    virtual bool ObjectPictureBusy() const = 0;
    // A press took an object, or a drag step runs.
    virtual void ObjectInteractionStarted() {}
    virtual void UnSelectObjectsWithoutDrawing() = 0;
    // A drag step: the picture drawn again from the cached samples (the fill zones found again
    // when refill) and shown; or, for the objects that drag an outline, only the screen.
    virtual void RedrawObjectDrag(bool refill) = 0;
    virtual void PaintObjectOutlines() = 0;
    // A selection frame left on a press: the picture drawn again.
    virtual void RedrawAfterPick() = 0;
    // The drags ended: the picture drawn again and shown.
    virtual void ObjectDragsEnded(bool refill) = 0;
    // A move the drag does not take (a new object keeps its size at the press point).
    virtual bool HoldMoveAt(int X, int Y) const
    {
        (void)X;
        (void)Y;
        return false;
    }
};

void ObjectMouseDown(IObjectMouseHost &host, TObjectMouseState &s, bool &hit, int X, int Y);
void ObjectMouseMove(IObjectMouseHost &host, TObjectMouseState &s, int X, int Y, bool &hit);
void ObjectMouseUp(IObjectMouseHost &host, TObjectMouseState &s);

// ---- Helpers of the drags
bool ObjectSelectedFlag(const TBaseGraphObject &o);
// A shape, picture, group or selection frame is being dragged (any part).
bool AnyShapeDrag(const TBitMapObject &o);
bool AnyFrameDrag(const TBitMapObject &o);
bool AnyLineDrag(const TArrowObject &o);
bool AnyTextDrag(const TTextObject &o);
// The objects a depth pass tries: depth 1 up to maxLevel, the front first, table order among
// equal depths.
std::vector<TBaseGraphObject *> ObjectsFrontFirst(const TArrayBaseGraphObject &table, int maxLevel);

} // namespace jorvane
