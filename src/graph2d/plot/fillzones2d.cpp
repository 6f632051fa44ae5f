// The fill zones of a 2D graph window: painted in list order after the curves and the lines
// (which bound them), each finding its region afresh, unless nothing under them nor in them
// changed since the last screen pass (TFillZonePass). Their seed marks go over everything with
// the selection marks (objectmouse2d.cpp).
#include "graph2d/plot/objecttables2d.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/zones/fillzoneobject.h"

namespace jorvane {

int TObjectTables2D::FillZoneCount() const { return int(Tables.FillZoneObjects.size()); }

void TObjectTables2D::DrawArrowsAndFillZones(TImageCanvas &canvas, double s, bool printing)
{
    QImage *picture = canvas.Image();
    if (!picture)
        return;
    for (const auto &line : Tables.ArrowObjects) {
        line->DontDrawSelect = true;
        line->DrawToBitmap(picture, true, s);
        line->DontDrawSelect = false;
    }
    struct RefillPass {
        bool &flag;
        explicit RefillPass(bool &f) : flag(f) { flag = true; }
        ~RefillPass() { flag = false; }
    } refill(Tables.FillZoneRefill);
    if (s == 1 && !printing) {
        ZonePass.Paint(Tables.FillZoneObjects, *picture);
        return;
    }
    for (const auto &zone : Tables.FillZoneObjects)
        zone->Draw(picture, s);
}

} // namespace jorvane
