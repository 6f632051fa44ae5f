// The drawing objects of the 2D window under the mouse: which part of which object a press
// picks (the selected object first, then from the front), the drags of every part, the hover
// cursors, the end of the drags; the drag outlines on the screen and the selection marks on
// the graph picture.
#include "graph2d/plot/objecttables2d.h"
#include "graph2d/window/tfgraphiques.h"

#include <algorithm>
#include <cmath>

#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/objectmouse.h"
#include "platform/busycursor.h"

namespace jorvane {

namespace {

// The 2D window as the objects' mouse sees it.
class TObjectMouseHost2D final : public IObjectMouseHost {
public:
    explicit TObjectMouseHost2D(TFGraphiques &w) : w_(w) {}
    TGraphObjectTables &MouseObjectTables() override { return w_.ObjectTables(); }
    void MouseWorldWindow(double &xMin, double &xMax, double &yMin, double &yMax) const override
    {
        const TGraphState2D &g = w_.Core.Graph;
        xMin = g.XMin;
        xMax = g.XMax;
        yMin = g.YMin;
        yMax = g.YMax;
    }
    bool ObjectToolActive() const override { return w_.InsertToolCode == 0; }
    bool ObjectPictureBusy() const override { return !busyState().NotBusy(); }
    // OnPaint now draws the drag, not a zoom box.
    void ObjectInteractionStarted() override { w_.Core.DraggingObjects = true; }
    void UnSelectObjectsWithoutDrawing() override { w_.UnSelectImageObjectsWithoutDrawing(); }
    void RedrawObjectDrag(bool refill) override { w_.RedrawObjects(refill, false); }
    void PaintObjectOutlines() override { w_.OnPaint(); }
    void RedrawAfterPick() override { w_.RedrawObjects(false, false); }
    void ObjectDragsEnded(bool refill) override
    {
        w_.Core.DraggingObjects = false;
        w_.RedrawObjects(refill, true);
    }
    // A new object keeps its default size until the pointer leaves the press point.
    bool HoldMoveAt(int X, int Y) const override
    {
        return X == w_.InsertPressPoint.X && Y == w_.InsertPressPoint.Y;
    }

private:
    TFGraphiques &w_;
};

} // namespace

TObjectMouseState TFGraphiques::objectMouseState()
{
    return TObjectMouseState{MouseDragging,       ObjectInteraction,  FirstMoveAfterInsert,
                             CreatingFreePolygon, BitMapDragPoint,    GroupDragPoint,
                             ArrowDragPoint,      TextDragPoint,      BitMapRotationStart,
                             GroupRotationStart,  TextRotationStart};
}

void TFGraphiques::ObjectMouseDown(bool &hit, int X, int Y)
{
    TObjectMouseHost2D host(*this);
    TObjectMouseState state = objectMouseState();
    jorvane::ObjectMouseDown(host, state, hit, X, Y);
}

void TFGraphiques::ObjectMouseMove(int X, int Y, bool &hit)
{
    TObjectMouseHost2D host(*this);
    TObjectMouseState state = objectMouseState();
    jorvane::ObjectMouseMove(host, state, X, Y, hit);
}

void TFGraphiques::ObjectMouseUp()
{
    TObjectMouseHost2D host(*this);
    TObjectMouseState state = objectMouseState();
    jorvane::ObjectMouseUp(host, state);
}

// ---------------------------------------------------------------- the picture and the screen

void TFGraphiques::PaintObjectDrags()
{
    TGraphObjectTables &t = ObjectTables();
    bool outline = false;
    for (const auto &s : t.TextObjects)
        outline = outline || (AnyTextDrag(*s) && s->GetFUseFocus());
    for (const auto &a : t.ArrowObjects)
        outline = outline || (AnyLineDrag(*a) && a->GetFUseFocus());
    for (const auto &o : t.BitMapObjects)
        outline = outline || (AnyShapeDrag(*o) && o->GetFUseFocus());
    for (const auto &o : t.GroupObjects)
        outline = outline || (AnyShapeDrag(*o) && o->GetFUseFocus());
    if (t.SelectObject && AnyFrameDrag(*t.SelectObject))
        outline = true;
    // A drag drawn on the picture itself shows the picture; one drawn as outlines keeps the
    // screen as it is and moves the outlines over it (each erases the one it drew last).
    if (!outline) {
        ImageGraphique->Picture = Core.Plot.GraphBitmap.copy();
        ImageGraphique->update();
        return;
    }
    QImage *screen = &ImageGraphique->Picture;
    for (const auto &s : t.TextObjects)
        if (AnyTextDrag(*s))
            s->DrawDragOutline(screen);
    for (const auto &a : t.ArrowObjects)
        if (AnyLineDrag(*a))
            a->DrawDragOutline(screen);
    for (const auto &o : t.BitMapObjects)
        if (AnyShapeDrag(*o)) {
            o->DrawDragOutline(screen);
            o->DrawTextDragOutline(screen);
        }
    for (const auto &o : t.GroupObjects)
        if (AnyShapeDrag(*o))
            o->DrawDragOutline(screen);
    if (t.SelectObject && AnyFrameDrag(*t.SelectObject))
        t.SelectObject->DrawDragOutline(screen);
    ImageGraphique->update();
}

} // namespace jorvane
