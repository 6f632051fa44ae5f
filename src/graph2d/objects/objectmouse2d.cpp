// The drawing objects of the 2D window under the mouse: which part of which object a press
// picks (the selected object first, then from the front), the drags of every part, the hover
// cursors, the end of the drags; the drag outlines on the screen and the selection marks on
// the graph picture.
#include "graph2d/plot/objecttables2d.h"
#include "graph2d/window/tfgraphiques.h"

#include <algorithm>
#include <cmath>

#include "common/dialogs.h"
#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/fillzoneobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/selectobject.h"
#include "drawing/textobject.h"

namespace jorvane {

namespace {

bool isShapeKind(TGraphObjectType kind)
{
    return kind == gotBitMapObject || kind == gotGroupObject || kind == gotSelectObject;
}

bool selectedFlag(const TBaseGraphObject &o)
{
    switch (o.GraphObjectType) {
    case gotTextObject: return static_cast<const TTextObject &>(o).IsSelect;
    case gotArrowObject: return static_cast<const TArrowObject &>(o).IsSelect;
    default: return static_cast<const TBitMapObject &>(o).IsSelect;
    }
}

bool frameDragging(const TBitMapObject &o)
{
    return o.StartDragging || o.TopLeftStartDragging || o.TopRightStartDragging ||
           o.BottomRightStartDragging || o.BottomLeftStartDragging || o.TopStartDragging ||
           o.RightStartDragging || o.BottomStartDragging || o.LeftStartDragging;
}

bool shapeDragging(const TBitMapObject &o)
{
    return frameDragging(o) || o.RotateStartDragging || o.ParamStartDragging ||
           o.ParamSupStartDragging || o.ParamArrayStartDragging || o.ParamSupArrayStartDragging;
}

bool lineDragging(const TArrowObject &o)
{
    return o.StartDragging || o.StartStartDragging || o.StartEndDragging;
}

bool textDragging(const TTextObject &o) { return o.StartDragging || o.RotateStartDragging; }

// The drag that a press on a part of a shape, group or selection starts (parts 1 to 11, the
// vertices from 100 and the spline points from 10000; the hit test chose the point).
void startPartDrag(TBitMapObject &o, int part)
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
        if (part >= 10000)
            o.SetParamSupArrayStartDragging(true);
        else if (part >= 100)
            o.SetParamArrayStartDragging(true);
        break;
    }
}

bool startsPartDrag(int part) { return (part >= 1 && part <= 11) || part >= 100; }

// The handle (1 to 8) of the running resize of a frame; 0 for none.
int draggedHandle(const TBitMapObject &o)
{
    const bool flags[8] = {o.TopLeftStartDragging, o.TopRightStartDragging,
                           o.BottomRightStartDragging, o.BottomLeftStartDragging,
                           o.TopStartDragging,     o.RightStartDragging,
                           o.BottomStartDragging,  o.LeftStartDragging};
    for (int h = 0; h < 8; ++h)
        if (flags[h])
            return h + 1;
    return 0;
}

void endShapeDrags(TBitMapObject &o, bool framesOnly)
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

double pointerAngle(TPoint centre, int X, int Y)
{
    return std::atan2(double(centre.Y) - Y, double(X) - centre.X);
}

// The objects that a depth pass tries: depth 1 and above, the front first, table order
// among equal depths.
std::vector<TBaseGraphObject *> frontFirst(const TArrayBaseGraphObject &table, int maxLevel)
{
    std::vector<TBaseGraphObject *> order;
    order.reserve(table.size());
    for (TBaseGraphObject *o : table)
        if (o && o->IZProf >= 1 && o->IZProf <= maxLevel)
            order.push_back(o);
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf > b->IZProf;
                     });
    return order;
}

} // namespace

// ---------------------------------------------------------------- picking

void TFGraphiques::ObjectMouseDown(bool &hit, int X, int Y)
{
    if (InsertToolCode != 0 && !CreatingFreePolygon)
        return;
    TGraphObjectTables &t = ObjectTables();
    const TGraphState2D &g = Core.Graph;
    bool finalRedraw = false;
    auto interact = [this] {
        ObjectInteraction = true;
        Core.DraggingObjects = true; // OnPaint now draws the drag, not a zoom box
        UnSelectImageObjectsWithoutDrawing();
    };
    // A shape, group or selection hit on a part: its drag starts (parts 0 and -2: the move).
    auto pickShape = [&](TBitMapObject &o, int cursorKind, int part) {
        const bool group = o.GraphObjectType == gotGroupObject;
        interact();
        if (part == 0 || part == -2 || startsPartDrag(part)) {
            MouseDragging = true;
            o.SetIsSelect(!CreatingFreePolygon);
            if (part == 0 || part == -2)
                o.SetStartDragging(true);
            else
                startPartDrag(o, part);
            o.UpdateCursor(cursorKind);
            if (part == 9) {
                TPoint c;
                o.GetCenter(c);
                (group ? GroupRotationStart : BitMapRotationStart) = pointerAngle(c, X, Y);
            }
        }
        (group ? GroupDragPoint : BitMapDragPoint) = TPoint{X, Y};
        hit = true;
    };
    auto pickLine = [&](TArrowObject &a, int part) {
        interact();
        MouseDragging = true;
        a.SetIsSelect(true);
        if (part == 1)
            a.SetStartStartDragging(true);
        else if (part == 2)
            a.SetStartEndDragging(true);
        else
            a.SetStartDragging(true);
        ArrowDragPoint = TPoint{X, Y};
        hit = true;
        a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
    };
    auto pickTextRotation = [&](TTextObject &s, int cursor) {
        s.SetRotateStartDragging(true);
        TextDragPoint = TPoint{X, Y};
        hit = true;
        s.UpdateCursor(cursor);
        TextRotationStart = pointerAngle(s.GetCenter(), X, Y);
    };
    // A selection or an empty group frame not under the point goes; true when one went.
    auto dropUnhit = [&](TBaseGraphObject *o) {
        if (o->GraphObjectType == gotSelectObject && o == t.SelectObject.get()) {
            t.SelectObject.reset();
            t.RebuildTabBaseGraphObject();
            finalRedraw = true;
            return true;
        }
        if (o->GraphObjectType == gotGroupObject && static_cast<TGroupObject *>(o)->IsVoidGroup()) {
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

    for (bool again = true; again;) {
        again = false;
        t.RebuildTabBaseGraphObject();
        // 2. The candidate: the first selected entry, or the free shape being built.
        TBaseGraphObject *candidate = nullptr;
        if (CreatingFreePolygon) {
            if (!t.BitMapObjects.empty())
                candidate = t.BitMapObjects.back().get();
        } else {
            for (TBaseGraphObject *o : t.TabBaseGraphObject)
                if (o && selectedFlag(*o)) {
                    candidate = o;
                    break;
                }
        }
        // 3. Its handles first.
        if (candidate) {
            if (candidate->GraphObjectType == gotTextObject) {
                auto &s = *static_cast<TTextObject *>(candidate);
                s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1, cursor = -1;
                if (s.HitTest(X, Y, part, cursor) && part != 0) {
                    MouseDragging = true;
                    interact();
                    s.SetIsSelect(true);
                    if (part == 9)
                        pickTextRotation(s, cursor);
                    break;
                }
            } else if (candidate->GraphObjectType == gotArrowObject) {
                auto &a = *static_cast<TArrowObject *>(candidate);
                a.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1;
                if (a.HitTest(X, Y, part) && (part == 1 || part == 2)) {
                    pickLine(a, part);
                    break;
                }
            } else if (isShapeKind(candidate->GraphObjectType)) {
                auto &o = *static_cast<TBitMapObject *>(candidate);
                o.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int cursor = -1, part = -1;
                if (o.HitTest(X, Y, cursor, part)) {
                    if (part != 0 && part != -2) {
                        pickShape(o, cursor, part);
                        break;
                    }
                } else if (dropUnhit(candidate)) {
                    again = true;
                    continue;
                }
            }
        }
        // 4. From the front.
        for (TBaseGraphObject *o : frontFirst(t.TabBaseGraphObject, MaxObjectLevel())) {
            if (o->GraphObjectType == gotTextObject) {
                auto &s = *static_cast<TTextObject *>(o);
                s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1, cursor = -1;
                if (!s.HitTest(X, Y, part, cursor))
                    continue;
                MouseDragging = true;
                interact();
                s.SetIsSelect(true);
                if (part == 0) {
                    s.SetStartDragging(true);
                    s.FStartLeft = s.Left;
                    s.FStartTop = s.Top;
                    TextDragPoint = TPoint{X, Y};
                    hit = true;
                    s.UpdateCursor(cursor);
                } else if (part == 9) {
                    pickTextRotation(s, cursor);
                }
                break;
            }
            if (o->GraphObjectType == gotArrowObject) {
                auto &a = *static_cast<TArrowObject *>(o);
                a.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
                int part = -1;
                if (!a.HitTest(X, Y, part))
                    continue;
                pickLine(a, part);
                break;
            }
            if (!isShapeKind(o->GraphObjectType))
                continue;
            auto &s = *static_cast<TBitMapObject *>(o);
            s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            int cursor = -1, part = -1;
            if (s.HitTest(X, Y, cursor, part)) {
                pickShape(s, cursor, part);
                break;
            }
            if (dropUnhit(o)) {
                again = true;
                break;
            }
        }
    }
    // 5.
    if (finalRedraw) {
        t.RebuildTabBaseGraphObject();
        RedrawObjects(false, false);
    }
}

// ---------------------------------------------------------------- drags and hover

void TFGraphiques::ObjectMouseMove(int X, int Y, bool &hit)
{
    TGraphObjectTables &t = ObjectTables();
    if (ObjectInteraction) {
        // A new object keeps its default size until the pointer leaves the press point.
        if (FirstMoveAfterInsert && X == InsertPressPoint.X && Y == InsertPressPoint.Y) {
            hit = true;
            return;
        }
        Core.DraggingObjects = true;
        bool outline = false, lineDragged = false;
        for (size_t i = t.TextObjects.size(); i-- > 0;) {
            TTextObject &s = *t.TextObjects[i];
            if (s.StartDragging) {
                s.SetPixelOffsets(s.DXI + X - TextDragPoint.X, s.DYI + TextDragPoint.Y - Y);
                TextDragPoint = TPoint{X, Y};
                s.UpdateCursor(0);
            } else if (s.RotateStartDragging) {
                s.SetDTeta(pointerAngle(s.GetCenter(), X, Y) - TextRotationStart);
                s.UpdateCursor(9);
            } else {
                continue;
            }
            outline = s.GetFUseFocus();
        }
        // Shapes and groups: the move from the last point, the other drags from the start.
        auto dragShape = [&](TBitMapObject &o, TPoint &dragPoint, double rotationStart) {
            if (!shapeDragging(o))
                return;
            const int dx = X - dragPoint.X, dy = Y - dragPoint.Y;
            if (o.StartDragging) {
                const int left = o.DXILeft + dx, top = o.DYITop - dy;
                o.SetPixelOffsets(left, top, left, top);
                dragPoint = TPoint{X, Y};
                o.UpdateCursor(0);
            } else if (const int h = draggedHandle(o)) {
                if (h == 3 && FirstMoveAfterInsert) {
                    // A new object grows from the press point, not from its default size
                    // (which it keeps when the button is released without a move).
                    o.SetWorldRect(o.FWorldRect.Left, o.FWorldRect.Top, o.FWorldRect.Left,
                                   o.FWorldRect.Top);
                    o.FOldPixelRect = o.FPixelRect;
                    o.StoreOldGeometry();
                }
                o.DragHandleTo(h, false, dx, dy);
            } else if (o.RotateStartDragging) {
                TPoint c;
                o.GetCenter(c);
                o.SetDTeta(pointerAngle(c, X, Y) - rotationStart);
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
            outline = o.GetFUseFocus();
        };
        for (size_t i = t.BitMapObjects.size(); i-- > 0;)
            dragShape(*t.BitMapObjects[i], BitMapDragPoint, BitMapRotationStart);
        for (size_t i = t.GroupObjects.size(); i-- > 0;)
            dragShape(*t.GroupObjects[i], GroupDragPoint, GroupRotationStart);
        if (t.SelectObject && frameDragging(*t.SelectObject))
            dragShape(*t.SelectObject, BitMapDragPoint, 0);
        for (size_t i = t.ArrowObjects.size(); i-- > 0;) {
            TArrowObject &a = *t.ArrowObjects[i];
            if (!lineDragging(a))
                continue;
            const int dx = X - ArrowDragPoint.X, dy = ArrowDragPoint.Y - Y;
            int part = 0;
            if (a.StartDragging) {
                a.SetPixelOffsets(a.DXIStart + dx, a.DYIStart + dy, a.DXIStart + dx, a.DYIStart + dy);
            } else if (a.StartStartDragging) {
                part = 1;
                a.SetPixelOffsets(a.DXIStart + dx, a.DYIStart + dy, a.DXIEnd, a.DYIEnd);
            } else {
                part = 2;
                if (FirstMoveAfterInsert) {
                    // A new line's end follows the pointer from its start.
                    a.SetPoints(a.FXStart, a.FYStart, a.FXStart, a.FYStart);
                    a.FDWorldXStart = a.FDWorldYStart = a.FDWorldXEnd = a.FDWorldYEnd = 0;
                    a.StoreOldGeometry();
                }
                a.SetPixelOffsets(a.DXIStart, a.DYIStart, a.DXIEnd + dx, a.DYIEnd + dy);
            }
            ArrowDragPoint = TPoint{X, Y};
            if (InsertToolCode == 0)
                a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
            lineDragged = true;
            outline = a.GetFUseFocus();
        }
        // Outlines: only the screen changes until the release; otherwise the picture is
        // drawn again from the samples, the zones found again only when a line moved.
        if (outline)
            OnPaint();
        else
            RedrawObjects(lineDragged, false);
        FirstMoveAfterInsert = false;
        hit = true;
        return;
    }
    // Hover.
    FirstMoveAfterInsert = false;
    hit = false;
    if (!busyState().NotBusy() || InsertToolCode != 0)
        return;
    const TGraphState2D &g = Core.Graph;
    t.RebuildTabBaseGraphObject();
    // The part under the point of an object, its cursor shown; false when none. handlesOnly:
    // the parts that only the selected object offers.
    auto hover = [&](TBaseGraphObject &o, bool handlesOnly) {
        if (o.GraphObjectType == gotTextObject) {
            auto &s = static_cast<TTextObject &>(o);
            s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            int part = -1, cursor = -1;
            if (!s.HitTest(X, Y, part, cursor) || (handlesOnly && part == 0))
                return false;
            s.UpdateCursor(cursor);
            return true;
        }
        if (o.GraphObjectType == gotArrowObject) {
            auto &a = static_cast<TArrowObject &>(o);
            a.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            int part = -1;
            if (!a.HitTest(X, Y, part) || (handlesOnly && part == 0))
                return false;
            a.UpdateCursor(a.LeftStart, a.TopStart, a.LeftEnd, a.TopEnd, part);
            return true;
        }
        if (!isShapeKind(o.GraphObjectType))
            return false;
        auto &s = static_cast<TBitMapObject &>(o);
        s.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        int cursor = -1, part = -1;
        if (!s.HitTest(X, Y, cursor, part) || (handlesOnly && part <= 0))
            return false;
        s.UpdateCursor(cursor);
        return true;
    };
    for (TBaseGraphObject *o : t.TabBaseGraphObject)
        if (o && selectedFlag(*o)) {
            hit = hover(*o, true);
            break;
        }
    if (!hit)
        for (TBaseGraphObject *o : frontFirst(t.TabBaseGraphObject, MaxObjectLevel()))
            if (hover(*o, false)) {
                hit = true;
                break;
            }
}

// ---------------------------------------------------------------- release

void TFGraphiques::ObjectMouseUp()
{
    TGraphObjectTables &t = ObjectTables();
    for (size_t i = t.TextObjects.size(); i-- > 0;) {
        TTextObject &s = *t.TextObjects[i];
        if (!textDragging(s))
            continue;
        s.ApplyPendingOffsets();
        if (s.StartDragging)
            s.SetStartDragging(false);
        if (s.RotateStartDragging)
            s.SetRotateStartDragging(false);
    }
    for (const auto &o : t.BitMapObjects)
        if (shapeDragging(*o)) {
            o->ApplyRotation();
            if (!CreatingFreePolygon)
                endShapeDrags(*o, false);
        }
    for (const auto &o : t.GroupObjects)
        if (shapeDragging(*o)) {
            o->ApplyRotation();
            endShapeDrags(*o, false);
        }
    bool lineFolded = false;
    for (const auto &a : t.ArrowObjects)
        if (lineDragging(*a)) {
            a->ApplyPendingOffsets();
            lineFolded = true;
            if (a->StartDragging)
                a->SetStartDragging(false);
            if (a->StartStartDragging)
                a->SetStartStartDragging(false);
            if (a->StartEndDragging)
                a->SetStartEndDragging(false);
        }
    if (t.SelectObject && frameDragging(*t.SelectObject)) {
        t.SelectObject->ApplyRotation();
        if (!CreatingFreePolygon)
            endShapeDrags(*t.SelectObject, true);
    }
    if (CreatingFreePolygon)
        return;
    MouseDragging = false;
    ObjectInteraction = false;
    Core.DraggingObjects = false;
    RedrawObjects(lineFolded, true);
}

// ---------------------------------------------------------------- the picture and the screen

void TFGraphiques::PaintObjectDrags()
{
    TGraphObjectTables &t = ObjectTables();
    bool outline = false;
    for (const auto &s : t.TextObjects)
        outline = outline || (textDragging(*s) && s->GetFUseFocus());
    for (const auto &a : t.ArrowObjects)
        outline = outline || (lineDragging(*a) && a->GetFUseFocus());
    for (const auto &o : t.BitMapObjects)
        outline = outline || (shapeDragging(*o) && o->GetFUseFocus());
    for (const auto &o : t.GroupObjects)
        outline = outline || (shapeDragging(*o) && o->GetFUseFocus());
    if (t.SelectObject && frameDragging(*t.SelectObject))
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
        if (textDragging(*s))
            s->DrawDragOutline(screen);
    for (const auto &a : t.ArrowObjects)
        if (lineDragging(*a))
            a->DrawDragOutline(screen);
    for (const auto &o : t.BitMapObjects)
        if (shapeDragging(*o)) {
            o->DrawDragOutline(screen);
            o->DrawTextDragOutline(screen);
        }
    for (const auto &o : t.GroupObjects)
        if (shapeDragging(*o))
            o->DrawDragOutline(screen);
    if (t.SelectObject && frameDragging(*t.SelectObject))
        t.SelectObject->DrawDragOutline(screen);
    ImageGraphique->update();
}

void TObjectTables2D::DrawSelectionMarks(TImageCanvas &canvas)
{
    // The marks of what is selected, so that a user sees it and can take its handles (their
    // places are found as they are drawn); then the seed marks of the fill zones.
    QImage *picture = canvas.Image();
    for (const auto &s : Tables.TextObjects)
        if (s->IsSelect)
            s->DrawHatchedFrame(picture);
    for (const auto &a : Tables.ArrowObjects)
        if (a->IsSelect)
            a->DrawSelection(picture);
    for (const auto &o : Tables.BitMapObjects)
        if (o->IsSelect)
            o->DrawSelection(picture);
    for (const auto &o : Tables.GroupObjects)
        if (o->IsSelect)
            o->DrawSelection(picture);
    if (Tables.SelectObject && Tables.SelectObject->IsSelect)
        Tables.SelectObject->DrawSelection(picture);
    for (const auto &zone : Tables.FillZoneObjects)
        zone->DrawSeedMark(picture);
}

} // namespace jorvane
