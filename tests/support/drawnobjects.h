#pragma once
// Drawing objects put straight into a drawing host's tables, as the drawing tools leave them.
#include <memory>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"

namespace jorvane {

// A plain solid line of width 1 between two world points of the world window (xMin, xMax,
// yMin, yMax), whatever the host's default style, above every object.
inline TArrowObject *AddPlainLine(IDrawingHost &host, double xMin, double xMax, double yMin, double yMax,
                                  double x1, double y1, double x2, double y2)
{
    auto o = std::make_unique<TArrowObject>(&host, host.GraphBitmap());
    o->SetWorldWindow(xMin, xMax, yMin, yMax);
    o->SetPoints(x1, y1, x2, y2);
    o->FStartArrowMode = o->FEndArrowMode = 0;
    o->BIsArrow = false;
    o->LineStyle = lsLine;
    o->FLineWidth = o->FStartWidth = o->FEndWidth = 1;
    o->FLinePenStyle = o->FStartPenStyle = o->FEndPenStyle = gpsSolid;
    o->IZProf = host.MaxObjectLevel() + 1;
    TArrowObject *line = o.get();
    host.ObjectTables().ArrowObjects.push_back(std::move(o));
    host.ObjectTables().RebuildTabBaseGraphObject();
    return line;
}

// A shape of the world window -10..10 x -5..5 over the world rectangle (x1, y1) .. (x2, y2),
// filled in red, whose source size is its size, above every object.
inline TBitMapObject *AddRedShape(IDrawingHost &host, TBitMapObjectType kind, double x1, double y1,
                                  double x2, double y2)
{
    auto s = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), kind);
    s->SetWorldWindow(-10, 10, -5, 5);
    s->SetWorldRect(x1, y1, x2, y2);
    s->SetBBkgColor(true);
    s->SetBkgStyle(bksColor);
    s->SetBkgBrushStyle(mbsSolid);
    s->SetBkgBrushStyleColor(clRed);
    s->WidthSource = s->GetWidth();
    s->HeightSource = s->GetHeight();
    s->IZProf = host.MaxObjectLevel() + 1;
    TBitMapObject *shape = s.get();
    host.ObjectTables().BitMapObjects.push_back(std::move(s));
    host.ObjectTables().RebuildTabBaseGraphObject();
    return shape;
}

} // namespace jorvane
