// The mouse on the 2D window's graph image: press, move and release, the zoom box and the
// pointer's coordinates. Picking and dragging the drawing objects is objectmouse2d.cpp.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "platform/busycursor.h"

namespace jorvane {

// ---------------------------------------------------------------- the image's mouse

void TFGraphiques::ImageMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X,
                                  int Y)
{
    FGraphiques_OnMouseDown(sender, button, shift, X, Y);
}

void TFGraphiques::ImageMouseMove(QObject *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X,
                                  int Y)
{
    FGraphiques_OnMouseMove(sender, buttons, shift, X, Y);
}

void TFGraphiques::ImageMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y)
{
    FGraphiques_OnMouseUp(sender, button, shift, X, Y);
}

void TFGraphiques::ImageDoubleClick(QObject *sender, int X, int Y) { ImageGraphiqueDblClick(sender, X, Y); }

// ---------------------------------------------------------------- handlers

namespace {

// Only the graph image counts as busy; an event from another sender goes on during a computation.
bool isImageBusy(const TFGraphiques &w, const QObject *sender)
{
    return sender == w.ImageGraphique && !busyState().NotBusy();
}

// Whether a selected object lies under the point (its own hit test).
template <typename List>
bool clearUnhit(List &list, int X, int Y)
{
    // Deselects each selected object that the point misses and tells whether there was one, so
    // that the caller redraws only after a change.
    bool cleared = false;
    for (const auto &o : list) {
        if (!o->IsSelect)
            continue;
        int a = 0, b = 0;
        if (!o->HitTest(X, Y, a, b)) {
            o->IsSelect = false;
            cleared = true;
        }
    }
    return cleared;
}

} // namespace

// The press runs through ordered cases, and one that claims it returns: a running computation, a
// double-click, an armed tool, a free shape being built, an object under the pointer. What is left
// starts a zoom box or, with the right button, opens the popups. The move and release handlers
// then go by the flags left here, chiefly MouseDragging, ObjectInteraction and
// CreatingFreePolygon.
void TFGraphiques::FGraphiques_OnMouseDown(QObject *sender, Qt::MouseButton button,
                                           Qt::KeyboardModifiers, int X, int Y)
{
    TGraphObjectTables &t = ObjectTables();
    const bool left = button == Qt::LeftButton;
    const bool image = sender == ImageGraphique;
    // 1.
    MouseDragging = false;
    ZoomBoxShown = false;
    SetEditKeyReceiverFocused();
    TBSubMenuItemEditionPopup();
    // While a computation runs the press does nothing more, a tool armed or not.
    if (isImageBusy(*this, sender))
        return;
    // 2. The press of a double-click.
    if (SkipNextMouseDown) {
        // The flag serves for a single press, so it is cleared as it is used.
        SkipNextMouseDown = false;
        return;
    }
    // 3. A tool armed.
    if (InsertToolCode != 0) {
        if (left) {
            SetImageCursor(crMyCross);
            // Kept before InsertObject runs, so that the test below uses the tool of this press
            // whatever the call does to InsertToolCode.
            const int code = InsertToolCode;
            // The new object's drag starts inside: OnPaint draws outlines, not a zoom box.
            Core.DraggingObjects = true;
            InsertPressPoint = TPoint{X, Y};
            InsertObject(X, Y);
            Core.DraggingObjects = ObjectInteraction;
            if (CreatingFreePolygon) {
                AddFreePolygonVertex(X, Y, true);
                MouseDragging = true;
                BitMapDragPoint = TPoint{X, Y};
                Core.DraggingObjects = ObjectInteraction; // a full shape has ended
            } else if (code != 52 && code != 9) {
                // Unless the code was 52 or 9, the same press goes on to object picking, so the
                // new object can be dragged without a second click.
                ObjectHit = false;
                ObjectMouseDown(ObjectHit, X, Y);
            }
            return;
        }
        // Another button disarms the tools and falls through, so a right press on the image still
        // reaches step 9.
        UnCheckTBToolBarInsererItems();
    } else if (left && CreatingFreePolygon && !t.BitMapObjects.empty()) {
        // 4. One more vertex of the free shape being built.
        AddFreePolygonVertex(X, Y, false);
        Core.DraggingObjects = ObjectInteraction;
        return;
    }
    // 5.
    MouseDragging = false;
    ZoomBoxShown = false;
    // 6. What is selected and not under the point is no longer selected.
    if (image) {
        SetEditKeyReceiverFocused();
        TBSubMenuItemEditionPopup();
        bool cleared = clearUnhit(t.TextObjects, X, Y);
        for (const auto &o : t.ArrowObjects) {
            int part = 0;
            if (o->IsSelect && !o->HitTest(X, Y, part)) {
                o->IsSelect = false;
                cleared = true;
            }
        }
        // The call stands left of the || on purpose: with cleared first, a true value would skip
        // the call and leave unhit objects of this list selected.
        cleared = clearUnhit(t.BitMapObjects, X, Y) || cleared;
        cleared = clearUnhit(t.GroupObjects, X, Y) || cleared;
        if (t.SelectObject && t.SelectObject->IsSelect) {
            int a = 0, b = 0;
            if (!t.SelectObject->HitTest(X, Y, a, b)) {
                t.SelectObject->IsSelect = false;
                cleared = true;
            }
        }
        if (cleared)
            RedrawObjects(false, false);
    }
    // 7. An object under the point.
    ObjectHit = false;
    const bool anyObject = !t.TextObjects.empty() || !t.ArrowObjects.empty() ||
                           !t.BitMapObjects.empty() || !t.GroupObjects.empty() || t.SelectObject;
    if (left && sender == ImageGraphique && anyObject && !CreatingFreePolygon) {
        // ObjectHit is filled by reference; a hit ends the press here, so no zoom box starts over
        // an object.
        ObjectMouseDown(ObjectHit, X, Y);
        if (ObjectHit)
            return;
    }
    // 8. The zoom box.
    if (busyState().NotBusy() && left && image && !MouseDragging) {
        MouseDragging = true;
        Core.DraggingObjects = false;
        // Both corners start at the press point, so a release without movement is neither a zoom
        // nor a reset.
        ZoomBoxFrom = ZoomBoxTo = TPoint{X, Y};
        SetImageCursor(crMyCross);
    }
    // 9.
    if (button == Qt::RightButton && image) {
        // During the building of a free shape the right button finishes the shape instead of
        // opening the popups, and the drag flags are cleared so that the next press starts afresh.
        if (!CreatingFreePolygon) {
            if (t.SelectObject)
                t.SelectObject->ClearRect();
            ImageGraphiquePopups(X, Y, true);
        } else {
            FinishFreePolygon();
            MouseDragging = ObjectHit = ObjectInteraction = InsertionDone = false;
            Core.DraggingObjects = false;
        }
    }
}

// MouseDragging without ObjectInteraction means a zoom box; in the other cases the move goes to
// ObjectMouseMove. The two hit results decide at the end whether the cursor returns to the cross.
void TFGraphiques::FGraphiques_OnMouseMove(QObject *sender, Qt::MouseButtons buttons,
                                           Qt::KeyboardModifiers shift, int X, int Y)
{
    // 1.
    if (buttons != Qt::NoButton || shift != Qt::NoModifier)
        QToolTip::hideText();
    // 2.
    if (isImageBusy(*this, sender))
        return;
    // 3. Group frames that caught fewer than two objects go.
    TGraphObjectTables &t = ObjectTables();
    const size_t groups = t.GroupObjects.size();
    // Walks from the end so that an erase does not shift the groups still to be visited. The
    // object table is rebuilt once, after the loop, and only if a group went.
    for (size_t i = groups; i-- > 0;)
        if (t.GroupObjects[i]->IsVoidGroup())
            t.GroupObjects.erase(t.GroupObjects.begin() + std::ptrdiff_t(i));
    if (t.GroupObjects.size() != groups)
        t.RebuildTabBaseGraphObject();
    bool objectHit = false, elementHit = false;
    bool zoomBox = false;
    if (InsertToolCode != 0) {
        // 4. A tool armed.
        SetImageCursor(crMyCross);
        if (!MouseDragging || ObjectInteraction)
            ObjectMouseMove(X, Y, objectHit);
        if (CreatingFreePolygon)
            return;
    } else {
        // 5.
        if (!MouseDragging || ObjectInteraction) {
            ObjectMouseMove(X, Y, objectHit);
            if (!ObjectInteraction) {
                // With false as its last argument the call serves for its answer: an element under
                // the pointer keeps the cursor from being reset to the cross.
                if (!CreatingFreePolygon)
                    elementHit = ImageGraphiquePopups(X, Y, false);
                if (!objectHit && !elementHit && !CreatingFreePolygon &&
                    CursorNumberOf(*ImageGraphique) != crMyCross)
                    SetImageCursor(crMyCross);
            }
        } else {
            // 6. The zoom box follows the pointer.
            zoomBox = true;
            ZoomBoxTo = TPoint{X, Y};
            OnPaint(); // erases the box last drawn (ZoomBoxRect), draws and keeps the new one
            SetImageCursor(crZoom);
        }
    }
    // 7.
    if (sender == ImageGraphique) {
        if (InsertToolCode == 0 && !objectHit && !elementHit && !CreatingFreePolygon && !zoomBox)
            SetImageCursor(crMyCross);
        ShowPointerCoordinates(X, Y);
    }
}

// An insertion is ended before the busy test, so it is completed even during a computation. An
// object drag and a free shape return before the zoom code, which therefore sees only the release
// of a zoom box.
void TFGraphiques::FGraphiques_OnMouseUp(QObject *sender, Qt::MouseButton button,
                                         Qt::KeyboardModifiers, int X, int Y)
{
    // 1, 2.
    if (InsertionDone)
        EndInsertion(X, Y);
    if (!CreatingFreePolygon)
        ObjectHit = false;
    // 3.
    if (isImageBusy(*this, sender)) {
        TBSubMenuItemEditionPopup();
        return;
    }
    // 4.
    if (ObjectInteraction && !CreatingFreePolygon) {
        ObjectMouseUp();
        TBSubMenuItemEditionPopup();
        return;
    }
    // MouseDragging stays as it is, since the shape goes on with the next press.
    if (CreatingFreePolygon)
        return;
    // 5. The end of a zoom box.
    if (button == Qt::LeftButton && MouseDragging) {
        MouseDragging = false;
        ZoomBoxTo = TPoint{X, Y};
        TGraphState2D &g = Core.Graph;
        const bool zones = !ObjectTables().FillZoneObjects.empty();
        // Both comparisons are strict, so a purely horizontal drag, say from (100,100) to
        // (150,100), counts as a reset and cannot give a domain of no height.
        if (ZoomBoxFrom.X < X && ZoomBoxFrom.Y < Y) {
            // Dragged to the right and downwards: the box becomes the domain.
            const TPlotState2D &p = Core.Plot;
            const int H = p.ScreenHeight;
            const double kx = p.PixPerUnitX, ky = p.PixPerUnitY;
            // Pixel rows grow downwards, so the lower edge of the box gives YMin. With H = 400, 20
            // pixels per unit and both minima at -10, a box from (100,100) to (200,300) gives x
            // from -5 to 0 and y from -5.05 to 4.95.
            const double x0 = g.XMin + ZoomBoxFrom.X / kx, x1 = g.XMin + X / kx;
            const double y0 = g.YMin + (H - Y - 1) / ky, y1 = g.YMin + (H - ZoomBoxFrom.Y - 1) / ky;
            // The four bounds are worked out before the first setter runs, because x1 and y1 also
            // start from the old minima.
            g.SetXMin(x0);
            g.SetXMax(x1);
            g.SetYMin(y0);
            g.SetYMax(y1);
            // The refill is asked for only while this redraw runs and only if there are zones; it
            // is switched off again straight after.
            ObjectTables().FillZoneRefill = zones;
            zoomRedraw(g.ZoomIndex, g.ZoomFactor);
            ObjectTables().FillZoneRefill = false;
            checkZoomItem();
        } else if (ZoomBoxFrom.X != X || ZoomBoxFrom.Y != Y) {
            // Any other way: back to the reference domain.
            ResetPrompt();
            RefreshCaption();
            const bool differs = g.XMin != g.RefXMin || g.XMax != g.RefXMax ||
                                 g.YMin != g.RefYMin || g.YMax != g.RefYMax;
            if (differs) {
                ObjectTables().FillZoneRefill = zones;
                zoomReset();
                ObjectTables().FillZoneRefill = false;
            } else {
                // The domain is already the reference one, so a repaint removes the box and the
                // zoom state is reset by hand instead of through zoomReset.
                OnPaint();
                g.BZoomed = g.BZoomReset = false;
                g.ZoomFactor = 1;
                g.ZoomIndex = 0;
            }
            checkZoomItem();
        } else if (ZoomBoxShown) {
            OnPaint(); // a box drawn and brought back to the press point: the clean picture
        }
    }
    // Cleared only now, because the branch for an unmoved release still reads it.
    ZoomBoxShown = false;
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- the coordinates

void TFGraphiques::ShowPointerCoordinates(int X, int Y)
{
    // Turns the pixel into graph units, with row H-1 at YMin. With H = 400, 0.05 units per pixel
    // and both minima at -10, pixel (300,99) shows x = 5 and y = 5. The width of the domain goes
    // along with each value to CoordinateText, while i and j show the raw pixel.
    const TPlotState2D &p = Core.Plot;
    const TGraphState2D &g = Core.Graph;
    const int H = p.ScreenHeight;
    const float x = float(X * p.UnitPerPixX + g.XMin);
    const float y = float((H - 1 - Y) * p.UnitPerPixY + g.YMin);
    Editx->setText(CoordinateText('x', x, g.XMax - g.XMin));
    Edity->setText(CoordinateText('y', y, g.YMax - g.YMin));
    Editi->setText(QStringLiteral("i=") + QString::number(X));
    editj->setText(QStringLiteral("j=") + QString::number(Y));
}

} // namespace jorvane
