/*
 * Answers the redraw, the highlights and the hints from the window's object tables, and implements
 * the calls the drawing objects make back to their window. Objects are reached two ways: through
 * one typed list per kind, which the indexed calls use, and through a mixed depth list, which
 * fixes the drawing order. Graph-background pictures and the other objects are painted by separate
 * calls, each skipping what the other draws. installObjectTables must run before the window
 * methods that go through objectTables_, since it sets that pointer.
 */
#include "graph2d/plot/objecttables2d.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/objects/objecthints.h"
#include "language/compiled/cfcompositehost.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

// Shapes includes the graph background, which is flagged apart so that HasDrawingObjects can take
// it off again. Fill zones are not counted here.
TDrawingObjectCounts TObjectTables2D::Counts() const
{
    TDrawingObjectCounts c;
    c.Shapes = int(Tables.BitMapObjects.size());
    for (const auto &o : Tables.BitMapObjects)
        c.HasGraphBackground = c.HasGraphBackground || o->BitMapObjectType == botGraphBackground;
    c.Texts = int(Tables.TextObjects.size());
    c.Arrows = int(Tables.ArrowObjects.size());
    c.Groups = int(Tables.GroupObjects.size());
    return c;
}

// The guard for DrawHighlight and Hint, which index the lists without any further test. A list
// value outside the known kinds gives false.
bool TObjectTables2D::ValidIndex(TGraphObjectList list, int index) const
{
    if (list == golText)
        return index >= 0 && size_t(index) < Tables.TextObjects.size();
    if (list == golArrow)
        return index >= 0 && size_t(index) < Tables.ArrowObjects.size();
    if (list == golGroup)
        return index >= 0 && size_t(index) < Tables.GroupObjects.size();
    if (list == golFillZone)
        return index >= 0 && size_t(index) < Tables.FillZoneObjects.size();
    return list == golShape && index >= 0 && size_t(index) < Tables.BitMapObjects.size();
}

void TObjectTables2D::DrawGraphBackground(TImageCanvas &canvas, double s)
{
    for (const auto &o : Tables.BitMapObjects)
        if (o->BitMapObjectType == botGraphBackground)
            o->DrawToBitmap(canvas.Image(), s);
}

void TObjectTables2D::DrawObjectsByDepth(TImageCanvas &canvas, double s)
{
    // Increasing depth, table order among equal depths; the selection object last. The graph
    // background is drawn under the plot, not here.
    std::vector<TBaseGraphObject *> order;
    order.reserve(Tables.TabBaseGraphObject.size());
    // The depth list may hold null entries. The selection object is left out here because it is
    // drawn after the loop, whatever its own depth.
    for (TBaseGraphObject *o : Tables.TabBaseGraphObject)
        if (o && o != Tables.SelectObject.get())
            order.push_back(o);
    // The sort must be stable: with depths 2, 1, 1 the two objects at depth 1 come first and keep
    // their table order, so equal depths don't swap between redraws.
    std::stable_sort(order.begin(), order.end(),
                     [](const TBaseGraphObject *a, const TBaseGraphObject *b) {
                         return a->IZProf < b->IZProf;
                     });
    for (TBaseGraphObject *o : order) {
        if (o->GraphObjectType == gotTextObject) {
            static_cast<TTextObject *>(o)->DrawToBitmap(canvas.Image(), s);
            continue;
        }
        if (o->GraphObjectType == gotArrowObject) {
            auto *line = static_cast<TArrowObject *>(o);
            // The flag is raised for this one draw only and lowered straight after, so that later
            // draws of the line outside this loop are not affected.
            line->DontDrawSelect = true;
            line->DrawToBitmap(canvas.Image(), true, s);
            line->DontDrawSelect = false;
            continue;
        }
        // Kinds not drawn here, fill zones among them, are dropped before the cast below. Groups
        // pass through it too, being drawn as shapes.
        if (o->GraphObjectType != gotBitMapObject && o->GraphObjectType != gotGroupObject)
            continue;
        auto *shape = static_cast<TBitMapObject *>(o);
        if (shape->BitMapObjectType != botGraphBackground)
            shape->DrawToBitmap(canvas.Image(), s);
    }
    if (Tables.SelectObject)
        Tables.SelectObject->DrawToBitmap(canvas.Image(), s);
}

// Erasing works by drawing the same marks again, so both calls of a pair need the object in the
// same drag state: a call during a drag draws nothing and thus erases nothing.
void TObjectTables2D::DrawHighlight(TImageCanvas &canvas, TGraphObjectList list, int index)
{
    if (!ValidIndex(list, index))
        return;
    const size_t i = size_t(index);
    // An object being dragged shows its own outline instead of marks.
    const auto shapeDragged = [](const TBitMapObject &o) {
        return o.GetSizeOrPosStartDragging() || o.GetIsOneParamStartDragging() || o.ParamArrayStartDragging
               || o.ParamSupArrayStartDragging;
    };
    switch (list) {
    // The one kind without a drag test.
    case golFillZone:
        // Blocks of 5 x 5 pixels at least 8 sqrt(2) apart along the zone's outline.
        Tables.FillZoneObjects[i]->DrawZoneOutline(2, 2, 8 * std::sqrt(2.0), canvas.Pen);
        break;
    case golText:
        if (TTextObject &o = *Tables.TextObjects[i]; !o.StartDragging)
            o.DrawCornerMarksXor();
        break;
    case golArrow:
        if (TArrowObject &o = *Tables.ArrowObjects[i]; !o.StartDragging && !o.StartStartDragging && !o.StartEndDragging)
            o.DrawEndHandles();
        break;
    case golShape:
        if (TBitMapObject &o = *Tables.BitMapObjects[i]; !shapeDragged(o))
            o.DrawCornerMarksXor();
        break;
    case golGroup:
        if (TGroupObject &o = *Tables.GroupObjects[i]; !shapeDragged(o))
            o.DrawCornerMarksXor();
        break;
    }
}

QString TObjectTables2D::Hint(TGraphObjectList list, int index) const
{
    if (!ValidIndex(list, index))
        return {};
    const size_t i = size_t(index);
    switch (list) {
    case golText: return DrawingObjectHint(*Tables.TextObjects[i]);
    case golArrow: return DrawingObjectHint(*Tables.ArrowObjects[i]);
    case golShape: return DrawingObjectHint(*Tables.BitMapObjects[i]);
    case golGroup: return DrawingObjectHint(*Tables.GroupObjects[i]);
    // Fill zones have no hint and end at the empty string below.
    case golFillZone: break;
    }
    return {};
}

// ---------------------------------------------------------------- the window as the objects' host

void TFGraphiques::installObjectTables()
{
    auto tables = std::make_unique<TObjectTables2D>();
    // The raw pointer is taken before the move, which leaves the local one null. Ownership goes to
    // Core, so objectTables_ is valid only while Core keeps these tables.
    objectTables_ = tables.get();
    Core.SetObjects(std::move(tables));
}

// Null as long as the window has no picture.
QImage *TFGraphiques::ScreenImage() { return ImageGraphique ? &ImageGraphique->Picture : nullptr; }

// A clone window works on its own parameter set; GraphBackground makes the same choice, so the two
// stay paired.
TGraphParam2D &TFGraphiques::GraphParam()
{
    return clone_ ? graphParams().GraphParamClone : graphParams().GraphParam;
}

TGraphBackgroundParam *TFGraphiques::GraphBackground()
{
    return clone_ ? &graphParams().GraphBackgroundClone : &graphParams().GraphBackground;
}

TGraphObjectTables &TFGraphiques::ObjectTables() { return objectTables_->Tables; }

int TFGraphiques::MaxObjectLevel() const { return objectTables_->MaxObjectLevel(); }

bool TFGraphiques::BitMapObjectGraphBackGround() const
{
    return objectTables_->Counts().HasGraphBackground;
}

void TFGraphiques::SetModified() { cfcompositeHost().SetDocumentModified(); }

void TFGraphiques::AddColor(TColor color) { ColorsContainer().AddColor(color); }

// The qualification is needed: an unqualified call would find this method and recurse without end.
void TFGraphiques::UpdateAllToolBarColors() { jorvane::UpdateAllToolBarColors(); }

} // namespace jorvane
