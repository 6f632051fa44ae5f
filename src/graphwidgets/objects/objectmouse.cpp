// The drawing objects of a graph window under the mouse: which part of which object a press
// picks (the selected object first, then from the front), the drags of every part, the hover
// cursors, the end of the drags.
#include "graphwidgets/objects/objectmouse.h"

#include <algorithm>
#include <cmath>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

namespace jorvane {

namespace {

// The kinds that this code casts to TBitMapObject; the casts after this test rely on it.
bool mouseShapeKind(TGraphObjectType kind)
{
    return kind == gotBitMapObject || kind == gotGroupObject || kind == gotSelectObject;
}

} // namespace

// IsSelect is read through the concrete type. Everything but texts and lines is cast to
// TBitMapObject, so a new kind not derived from it needs its own case here.
bool ObjectSelectedFlag(const TBaseGraphObject &o)
{
    switch (o.GraphObjectType) {
    case gotTextObject: return static_cast<const TTextObject &>(o).IsSelect;
    case gotArrowObject: return static_cast<const TArrowObject &>(o).IsSelect;
    default: return static_cast<const TBitMapObject &>(o).IsSelect;
    }
}

// The move and the eight resize handles, which are the drags the selection frame is tested for.
bool AnyFrameDrag(const TBitMapObject &o)
{
    return o.StartDragging || o.TopLeftStartDragging || o.TopRightStartDragging ||
           o.BottomRightStartDragging || o.BottomLeftStartDragging || o.TopStartDragging ||
           o.RightStartDragging || o.BottomStartDragging || o.LeftStartDragging;
}

// Adds the turn and the four parameter drags to those of AnyFrameDrag. A new drag flag must be
// added here, in mouseStartPartDrag and in mouseEndShapeDrags, or the drag is not followed or not
// ended.
bool AnyShapeDrag(const TBitMapObject &o)
{
    return AnyFrameDrag(o) || o.RotateStartDragging || o.ParamStartDragging ||
           o.ParamSupStartDragging || o.ParamArrayStartDragging || o.ParamSupArrayStartDragging;
}

// The whole line, its start point or its end point.
bool AnyLineDrag(const TArrowObject &o)
{
    return o.StartDragging || o.StartStartDragging || o.StartEndDragging;
}

bool AnyTextDrag(const TTextObject &o) { return o.StartDragging || o.RotateStartDragging; }
namespace {

// The drag that a press on a part of a shape, group or selection starts (parts 1 to 11, the
// vertices from 100 and the spline points from 10000; the hit test chose the point).
void mouseStartPartDrag(TBitMapObject &o, int part)
{
    switch (part) {
    case 1: o.SetTopLeftStartDragging(true); break;
    case 2: o.SetTopRightStartDragging(true); break;
    case 3: o.SetBottomRightStartDragging(true); break;
    case 4: o.SetBottomLeftStartDragging(true); break;
    case 5: o.SetTopStartDragging(true); break;
    case 6: o.SetRightStartDragging(true); break;
    case 7: o.SetBottomStartDragging(true); break;
    case 8: o.SetLeftStartDragging(true); break;
    case 9: o.SetRotateStartDragging(true); break;
    case 10: o.SetParamStartDragging(true); break;
    case 11: o.SetParamSupStartDragging(true); break;
    default:
        // The larger bound is tested first because 10000 also passes the test for 100: part 10003
        // drags a spline point, part 103 a vertex. Parts 12 to 99 start nothing.
        if (part >= 10000)
            o.SetParamSupArrayStartDragging(true);
        else if (part >= 100)
            o.SetParamArrayStartDragging(true);
        break;
    }
}

// Must accept the same parts as mouseStartPartDrag. Parts 0 and -2, the move, are left out because
// pickShape handles them itself.
bool mouseStartsPartDrag(int part) { return (part >= 1 && part <= 11) || part >= 100; }

// The handle (1 to 8) of the running resize of a frame; 0 for none.
int mouseDraggedHandle(const TBitMapObject &o)
{
    // The order is that of the part numbers in mouseStartPartDrag: the bottom right flag, at index
    // 2, gives handle 3. If several flags were set, the lowest handle would win.
    const bool flags[8] = {o.TopLeftStartDragging, o.TopRightStartDragging,
                           o.BottomRightStartDragging, o.BottomLeftStartDragging,
                           o.TopStartDragging,     o.RightStartDragging,
                           o.BottomStartDragging,  o.LeftStartDragging};
    for (int h = 0; h < 8; ++h)
        if (flags[h])
            return h + 1;
    return 0;
}

// Each setter is called only for a flag that is set, so drags that were not running are left
// alone. framesOnly stops after the move and the handles, which is enough for the selection frame.
void mouseEndShapeDrags(TBitMapObject &o, bool framesOnly)
{
    if (o.StartDragging) o.SetStartDragging(false);
    if (o.TopLeftStartDragging) o.SetTopLeftStartDragging(false);
    if (o.TopRightStartDragging) o.SetTopRightStartDragging(false);
    if (o.BottomRightStartDragging) o.SetBottomRightStartDragging(false);
    if (o.BottomLeftStartDragging) o.SetBottomLeftStartDragging(false);
    if (o.TopStartDragging) o.SetTopStartDragging(false);
    if (o.RightStartDragging) o.SetRightStartDragging(false);
    if (o.BottomStartDragging) o.SetBottomStartDragging(false);
    if (o.LeftStartDragging) o.SetLeftStartDragging(false);
    if (framesOnly)
        return;
    if (o.RotateStartDragging) o.SetRotateStartDragging(false);
    if (o.ParamStartDragging) o.SetParamStartDragging(false);
    if (o.ParamSupStartDragging) o.SetParamSupStartDragging(false);
    if (o.ParamArrayStartDragging) o.SetParamArrayStartDragging(false);
    if (o.ParamSupArrayStartDragging) o.SetParamSupArrayStartDragging(false);
}

double mousePointerAngle(TPoint centre, int X, int Y)
{
    // Pixel rows grow downwards, so Y is subtracted from the centre to make angles grow
    // counter-clockwise. With the centre at (100, 100), a pointer at (100, 50) gives atan2(50, 0),
    // a quarter turn. The result is in radians between -pi and pi.
    return std::atan2(double(centre.Y) - Y, double(X) - centre.X);
}

// The objects that a depth pass tries: depth 1 and above, the front first, table order
// among equal depths.
} // namespace

std::vector<TBaseGraphObject *> ObjectsFrontFirst(const TArrayBaseGraphObject &table, int maxLevel)
{
    // Returns a separate list of plain pointers, so an object destroyed while a caller walks the
    // list stays in it as a dead pointer; the caller must stop there.
    std::vector<TBaseGraphObject *> order;
    order.reserve(table.size());
    // Null entries, depths below 1 and depths above maxLevel are left out, so such objects cannot
    // be picked or hovered through this list.
    for (TBaseGraphObject *o : table)
        if (o && o->IZProf >= 1 && o->IZProf <= maxLevel)
            order.push_back(o);
    // Stability keeps table order among equals: A, B, C at depths 3, 1, 3 come out as A, C, B.
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf > b->IZProf;
                     });
    return order;
}



// ---------------------------------------------------------------- picking

void ObjectMouseDown(IObjectMouseHost &host, TObjectMouseState &st, bool &hit, int X, int Y)
{
    // A free shape under construction takes presses even without the object tool. hit is left
    // untouched here, and further down it is only ever set to true, so the caller must give it its
    // starting value.
    if (!host.ObjectToolActive() && !st.CreatingFreeShape)
        return;
    TGraphObjectTables &t = host.MouseObjectTables();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    host.MouseWorldWindow(xMin, xMax, yMin, yMax);
    bool finalRedraw = false;
    // Unselects everything, so the pick code calls it before selecting its own object; the other
    // order would lose the new selection.
    auto interact = [&] {
        st.ObjectDragging = true;
        host.ObjectInteractionStarted();
        host.UnSelectObjectsWithoutDrawing();
    };
    // A shape, group or selection hit on a part: its drag starts (parts 0 and -2: the move).
    auto pickShape = [&](TBitMapObject &o, int cursorKind, int part) {
        // Groups have their own start point and start angle. Shapes and the selection frame share
        // the BitMap pair, and ObjectMouseMove reads them back by the same split.
        const bool group = o.GraphObjectType == gotGroupObject;
        interact();
        if (part == 0 || part == -2 || mouseStartsPartDrag(part)) {
            st.MouseButtonDown = true;
            // A free shape being built stays unselected, which is why the candidate search finds
            // it by its place in the list and not by its flag.
            o.SetIsSelect(!st.CreatingFreeShape);
            if (part == 0 || part == -2)
                o.SetStartDragging(true);
            else
                mouseStartPartDrag(o, part);
            o.UpdateCursor(cursorKind);
            // The pointer's angle at the press is kept so that the move can turn the object by the
            // difference: pressed at 0.5 and now at 0.8, the turn is 0.3. Without it the object
            // would jump to the pointer's angle at once.
            if (part == 9) {
                TPoint c;
                o.GetCenter(c);
                (group ? st.GroupRotateAngle0 : st.BitMapRotateAngle0) = mousePointerAngle(c, X, Y);
            }
        }
        (group ? st.GroupDragStart : st.BitMapDragStart) = TPoint{X, Y};
        hit = true;
    };
    // Parts 1 and 2 are the start and end points; another part moves the whole line.
    auto pickLine = [&](TArrowObject &a, int part) {
        interact();
        st.MouseButtonDown = true;
        a.SetIsSelect(true);
        if (part == 1)
            a.SetStartStartDragging(true);
        else if (part == 2)
            a.SetStartEndDragging(true);
        else
            a.SetStartDragging(true);
        st.ArrowDragStart = TPoint{X, Y};
        hit = true;
        a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
    };
    // Expects the caller to have set MouseButtonDown, called interact and selected the text.
    auto pickTextRotation = [&](TTextObject &s, int cursor) {
        s.SetRotateStartDragging(true);
        st.TextDragStart = TPoint{X, Y};
        hit = true;
        s.UpdateCursor(cursor);
        st.TextRotateAngle0 = mousePointerAngle(s.GetCenter(), X, Y);
    };
    // A selection or an empty group frame not under the point goes; true when one went.
    auto dropUnhit = [&](TBaseGraphObject *o) {
        // On true the object has been destroyed: the caller may not touch its pointer again and
        // must begin a new pass over the rebuilt table.
        if (o->GraphObjectType == gotSelectObject && o == t.SelectObject.get()) {
            t.SelectObject.reset();
            t.RebuildTabBaseGraphObject();
            finalRedraw = true;
            return true;
        }
        if (o->GraphObjectType == gotGroupObject && static_cast<TGroupObject *>(o)->IsVoidGroup()) {
            // The owning entry is found by address, since the table holds plain pointers and the
            // list holds the ownership.
            const auto at = std::find_if(t.GroupObjects.begin(), t.GroupObjects.end(),
                                         [o](const auto &p) { return p.get() == o; });
            if (at != t.GroupObjects.end()) {
                t.GroupObjects.erase(at);
                t.RebuildTabBaseGraphObject();
                return true;
            }
        }
        return false;
    };

    // A pass is repeated only after dropUnhit has removed an object, so the loop comes to an end.
    for (bool again = true; again;) {
        again = false;
        t.RebuildTabBaseGraphObject();
        // 2. The candidate: the first selected entry, or the free shape being built.
        TBaseGraphObject *candidate = nullptr;
        // The free shape is taken to be the last of BitMapObjects; nothing may be added behind it
        // while it is being built.
        if (st.CreatingFreeShape) {
            if (!t.BitMapObjects.empty())
                candidate = t.BitMapObjects.back().get();
        } else {
            for (TBaseGraphObject *o : t.TabBaseGraphObject)
                if (o && ObjectSelectedFlag(*o)) {
                    candidate = o;
                    break;
                }
        }
        // 3. Its handles first.
        if (candidate) {
            if (candidate->GraphObjectType == gotTextObject) {
                auto &s = *static_cast<TTextObject *>(candidate);
                s.SetWorldWindow(xMin, xMax, yMin, yMax);
                int part = -1, cursor = -1;
                // Part 0, the body, is refused here: the selected object has priority for its
                // handles alone, and an object lying in front of its body can still win in the
                // depth pass.
                if (s.HitTest(X, Y, part, cursor) && part != 0) {
                    st.MouseButtonDown = true;
                    interact();
                    s.SetIsSelect(true);
                    if (part == 9)
                        pickTextRotation(s, cursor);
                    break;
                }
            } else if (candidate->GraphObjectType == gotArrowObject) {
                auto &a = *static_cast<TArrowObject *>(candidate);
                a.SetWorldWindow(xMin, xMax, yMin, yMax);
                int part = -1;
                // Only the two end points count at this stage; a press along the line waits for
                // the depth pass.
                if (a.HitTest(X, Y, part) && (part == 1 || part == 2)) {
                    pickLine(a, part);
                    break;
                }
            } else if (mouseShapeKind(candidate->GraphObjectType)) {
                auto &o = *static_cast<TBitMapObject *>(candidate);
                o.SetWorldWindow(xMin, xMax, yMin, yMax);
                int cursor = -1, part = -1;
                if (o.HitTest(X, Y, cursor, part)) {
                    // Both move parts, 0 and -2, are left to the depth pass, but the hit keeps a
                    // selection or empty group frame from being dropped.
                    if (part != 0 && part != -2) {
                        pickShape(o, cursor, part);
                        break;
                    }
                } else if (dropUnhit(candidate)) {
                    // The miss has destroyed the candidate, so the pass starts over with a fresh
                    // table before other objects are tried.
                    again = true;
                    continue;
                }
            }
        }
        // 4. From the front.
        for (TBaseGraphObject *o : ObjectsFrontFirst(t.TabBaseGraphObject, t.MaxObjectLevel())) {
            if (o->GraphObjectType == gotTextObject) {
                auto &s = *static_cast<TTextObject *>(o);
                s.SetWorldWindow(xMin, xMax, yMin, yMax);
                int part = -1, cursor = -1;
                if (!s.HitTest(X, Y, part, cursor))
                    continue;
                st.MouseButtonDown = true;
                interact();
                s.SetIsSelect(true);
                if (part == 0) {
                    s.SetStartDragging(true);
                    s.FStartLeft = s.Left;
                    s.FStartTop = s.Top;
                    st.TextDragStart = TPoint{X, Y};
                    hit = true;
                    s.UpdateCursor(cursor);
                } else if (part == 9) {
                    pickTextRotation(s, cursor);
                }
                // The frontmost object hit takes the press; those behind it are not tested.
                break;
            }
            if (o->GraphObjectType == gotArrowObject) {
                auto &a = *static_cast<TArrowObject *>(o);
                a.SetWorldWindow(xMin, xMax, yMin, yMax);
                int part = -1;
                if (!a.HitTest(X, Y, part))
                    continue;
                pickLine(a, part);
                break;
            }
            // Keeps the cast below to kinds that are TBitMapObject.
            if (!mouseShapeKind(o->GraphObjectType))
                continue;
            auto &s = *static_cast<TBitMapObject *>(o);
            s.SetWorldWindow(xMin, xMax, yMin, yMax);
            int cursor = -1, part = -1;
            if (s.HitTest(X, Y, cursor, part)) {
                pickShape(s, cursor, part);
                break;
            }
            // The list being walked still holds the destroyed object, so the walk stops and a new
            // pass builds a new list.
            if (dropUnhit(o)) {
                again = true;
                break;
            }
        }
    }
    // 5.
    if (finalRedraw) {
        // The redraw waits until the passes are over, so it happens once and shows the final
        // selection. Dropping the selection frame is what asks for it.
        t.RebuildTabBaseGraphObject();
        host.RedrawAfterPick();
    }
}

// ---------------------------------------------------------------- drags and hover

void ObjectMouseMove(IObjectMouseHost &host, TObjectMouseState &st, int X, int Y, bool &hit)
{
    TGraphObjectTables &t = host.MouseObjectTables();
    // With a drag running the move changes objects; otherwise it is a hover, which only looks for
    // a part and sets the cursor.
    if (st.ObjectDragging) {
        // A new object keeps its default size until the pointer leaves the press point.
        if (st.ObjectCreating && host.HoldMoveAt(X, Y)) {
            // Nothing is changed and ObjectCreating stays set, so the first real move still starts
            // from the press point.
            hit = true;
            return;
        }
        host.ObjectInteractionStarted();
        bool outline = false, lineDragged = false;
        // Counts down with the test before the decrement takes effect, which suits an unsigned
        // index and an empty list.
        for (size_t i = t.TextObjects.size(); i-- > 0;) {
            TTextObject &s = *t.TextObjects[i];
            if (s.StartDragging) {
                // The move is cumulative: the step since the last event is added and the start
                // point follows the pointer. From (100, 100) to (110, 95) adds 10 to DXI and 5 to
                // DYI, whose direction is upwards, unlike pixel rows.
                s.SetPixelOffsets(s.DXI + X - st.TextDragStart.X, s.DYI + st.TextDragStart.Y - Y);
                st.TextDragStart = TPoint{X, Y};
                s.UpdateCursor(0);
            } else if (s.RotateStartDragging) {
                // Measured from the angle at the press, which stays fixed, so this value replaces
                // the previous turn and does not add to it.
                s.SetDTeta(mousePointerAngle(s.GetCenter(), X, Y) - st.TextRotateAngle0);
                s.UpdateCursor(9);
            } else {
                // Skips the line after the branches, so a text at rest has no say in how the
                // picture is repainted.
                continue;
            }
            outline = s.GetFUseFocus();
        }
        // Shapes and groups: the move from the last point, the other drags from the start.
        auto dragShape = [&](TBitMapObject &o, TPoint &dragPoint, double rotationStart) {
            if (!AnyShapeDrag(o))
                return;
            // For a move this is the step since the last event, as dragPoint advances; for handles
            // and parameters dragPoint stays at the press and this is the whole travel. With a
            // press at 100 and events at 110 and 130, a move gets 10 then 20, a handle 10 then 30.
            const int dx = X - dragPoint.X, dy = Y - dragPoint.Y;
            if (o.StartDragging) {
                // The same pair is passed twice, so opposite corners shift together and the size
                // is kept.
                const int left = o.DXILeft + dx, top = o.DYITop - dy;
                o.SetPixelOffsets(left, top, left, top);
                dragPoint = TPoint{X, Y};
                o.UpdateCursor(0);
            } else if (const int h = mouseDraggedHandle(o)) {
                if (h == 3 && st.ObjectCreating) {
                    // A new object grows from the press point, not from its default size
                    // (which it keeps when the button is released without a move).
                    o.SetWorldRect(o.FWorldRect.Left, o.FWorldRect.Top, o.FWorldRect.Left,
                                   o.FWorldRect.Top);
                    // The collapsed rectangle becomes the old geometry, the base that the whole
                    // travel since the press is applied to. This happens on the first real move
                    // only, because ObjectCreating is cleared at the end of it.
                    o.FOldPixelRect = o.FPixelRect;
                    o.StoreOldGeometry();
                }
                o.DragHandleTo(h, false, dx, dy);
            } else if (o.RotateStartDragging) {
                TPoint c;
                o.GetCenter(c);
                o.SetDTeta(mousePointerAngle(c, X, Y) - rotationStart);
                o.UpdateCursor(9);
            } else {
                if (o.ParamStartDragging)
                    o.DragParamTo(false, dx, dy);
                else if (o.ParamSupStartDragging)
                    o.DragParamSupTo(false, dx, dy);
                else if (o.ParamArrayStartDragging)
                    o.DragParamArrayPointTo(false, dx, dy);
                else
                    o.DragParamSupArrayPointTo(false, dx, dy);
                o.UpdateCursor(10);
            }
            // The last object dragged decides between outlines and a full redraw.
            outline = o.GetFUseFocus();
        };
        for (size_t i = t.BitMapObjects.size(); i-- > 0;)
            dragShape(*t.BitMapObjects[i], st.BitMapDragStart, st.BitMapRotateAngle0);
        for (size_t i = t.GroupObjects.size(); i-- > 0;)
            dragShape(*t.GroupObjects[i], st.GroupDragStart, st.GroupRotateAngle0);
        // Passing AnyFrameDrag means dragShape ends in its move or handle branch, so the start
        // angle of 0 is not used.
        if (t.SelectObject && AnyFrameDrag(*t.SelectObject))
            dragShape(*t.SelectObject, st.BitMapDragStart, 0);
        for (size_t i = t.ArrowObjects.size(); i-- > 0;) {
            TArrowObject &a = *t.ArrowObjects[i];
            if (!AnyLineDrag(a))
                continue;
            // dy already points upwards here, unlike in dragShape, so it is added to the offsets.
            const int dx = X - st.ArrowDragStart.X, dy = st.ArrowDragStart.Y - Y;
            int part = 0;
            if (a.StartDragging) {
                // Both ends get the same offset, so the line shifts without turning or stretching.
                a.SetPixelOffsets(a.DXIStart + dx, a.DYIStart + dy, a.DXIStart + dx, a.DYIStart + dy);
            } else if (a.StartStartDragging) {
                part = 1;
                a.SetPixelOffsets(a.DXIStart + dx, a.DYIStart + dy, a.DXIEnd, a.DYIEnd);
            } else {
                part = 2;
                if (st.ObjectCreating) {
                    // A new line's end follows the pointer from its start.
                    a.SetPoints(a.FXStart, a.FYStart, a.FXStart, a.FYStart);
                    // The pending world offsets are cleared along with the collapse, before
                    // StoreOldGeometry records the line as it now stands.
                    a.FDWorldXStart = a.FDWorldYStart = a.FDWorldXEnd = a.FDWorldYEnd = 0;
                    a.StoreOldGeometry();
                }
                a.SetPixelOffsets(a.DXIStart, a.DYIStart, a.DXIEnd + dx, a.DYIEnd + dy);
            }
            // Unlike the handles of a shape, the ends of a line also add step by step, so the
            // start point advances for all three kinds of line drag.
            st.ArrowDragStart = TPoint{X, Y};
            if (host.ObjectToolActive())
                a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
            lineDragged = true;
            outline = a.GetFUseFocus();
        }
        // Outlines: only the screen changes until the release; otherwise the picture is
        // drawn again from the samples, the zones found again only when a line moved.
        if (outline)
            host.PaintObjectOutlines();
        else
            host.RedrawObjectDrag(lineDragged);
        // Cleared after the first real move; left set, a new object would collapse to its press
        // point again at each event.
        st.ObjectCreating = false;
        hit = true;
        return;
    }
    // Hover.
    st.ObjectCreating = false;
    // Unlike ObjectMouseDown, a hover resets hit itself, so the early return below reports no
    // object.
    hit = false;
    if (host.ObjectPictureBusy() || !host.ObjectToolActive())
        return;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    host.MouseWorldWindow(xMin, xMax, yMin, yMax);
    t.RebuildTabBaseGraphObject();
    // The part under the point of an object, its cursor shown; false when none. handlesOnly:
    // the parts that only the selected object offers.
    auto hover = [&](TBaseGraphObject &o, bool handlesOnly) {
        if (o.GraphObjectType == gotTextObject) {
            auto &s = static_cast<TTextObject &>(o);
            s.SetWorldWindow(xMin, xMax, yMin, yMax);
            int part = -1, cursor = -1;
            // The body of the selected text is refused in the handles pass, as on a press, so an
            // object in front of it can show its own cursor.
            if (!s.HitTest(X, Y, part, cursor) || (handlesOnly && part == 0))
                return false;
            s.UpdateCursor(cursor);
            return true;
        }
        if (o.GraphObjectType == gotArrowObject) {
            auto &a = static_cast<TArrowObject &>(o);
            a.SetWorldWindow(xMin, xMax, yMin, yMax);
            int part = -1;
            if (!a.HitTest(X, Y, part) || (handlesOnly && part == 0))
                return false;
            a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
            return true;
        }
        if (!mouseShapeKind(o.GraphObjectType))
            return false;
        auto &s = static_cast<TBitMapObject &>(o);
        s.SetWorldWindow(xMin, xMax, yMin, yMax);
        int cursor = -1, part = -1;
        // Shapes have two move parts, 0 and -2, so the handles pass refuses everything up to 0.
        if (!s.HitTest(X, Y, cursor, part) || (handlesOnly && part <= 0))
            return false;
        s.UpdateCursor(cursor);
        return true;
    };
    // Only the first selected object offers its handles, the same one ObjectMouseDown takes as its
    // candidate; the cursor thus announces what a press would pick.
    for (TBaseGraphObject *o : t.TabBaseGraphObject)
        if (o && ObjectSelectedFlag(*o)) {
            hit = hover(*o, true);
            break;
        }
    // The second pass follows the depth order of a press and accepts bodies as well as handles.
    if (!hit)
        for (TBaseGraphObject *o : ObjectsFrontFirst(t.TabBaseGraphObject, t.MaxObjectLevel()))
            if (hover(*o, false)) {
                hit = true;
                break;
            }
}

// ---------------------------------------------------------------- release

void ObjectMouseUp(IObjectMouseHost &host, TObjectMouseState &st)
{
    // Pending offsets and turns are folded into each dragged object first, then its drag flags are
    // cleared.
    TGraphObjectTables &t = host.MouseObjectTables();
    for (size_t i = t.TextObjects.size(); i-- > 0;) {
        TTextObject &s = *t.TextObjects[i];
        if (!AnyTextDrag(s))
            continue;
        s.ApplyPendingOffsets();
        if (s.StartDragging)
            s.SetStartDragging(false);
        if (s.RotateStartDragging)
            s.SetRotateStartDragging(false);
    }
    for (const auto &o : t.BitMapObjects)
        if (AnyShapeDrag(*o)) {
            o->ApplyRotation();
            // A free shape keeps its drag flags over the release, so that the next moves go on
            // dragging the point being placed.
            if (!st.CreatingFreeShape)
                mouseEndShapeDrags(*o, false);
        }
    for (const auto &o : t.GroupObjects)
        if (AnyShapeDrag(*o)) {
            o->ApplyRotation();
            mouseEndShapeDrags(*o, false);
        }
    // Tells the host whether a line changed, as lineDragged does during the drag.
    bool lineFolded = false;
    for (const auto &a : t.ArrowObjects)
        if (AnyLineDrag(*a)) {
            a->ApplyPendingOffsets();
            lineFolded = true;
            if (a->StartDragging)
                a->SetStartDragging(false);
            if (a->StartStartDragging)
                a->SetStartStartDragging(false);
            if (a->StartEndDragging)
                a->SetStartEndDragging(false);
        }
    // The selection frame is tested and cleared for the move and the handles alone, hence
    // framesOnly.
    if (t.SelectObject && AnyFrameDrag(*t.SelectObject)) {
        t.SelectObject->ApplyRotation();
        if (!st.CreatingFreeShape)
            mouseEndShapeDrags(*t.SelectObject, true);
    }
    // While a free shape is being built, ObjectDragging and MouseButtonDown stay set and the host
    // is not told of an end, so moves between presses still count as a drag.
    if (st.CreatingFreeShape)
        return;
    st.MouseButtonDown = false;
    st.ObjectDragging = false;
    host.ObjectDragsEnded(lineFolded);
}

} // namespace jorvane
