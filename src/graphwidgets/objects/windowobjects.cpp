#include "graphwidgets/objects/windowobjects.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

namespace jorvane {

void TWindowObjects::UpdateTabBaseGraphObject(double xMin, double xMax, double yMin, double yMax)
{
    for (const auto &o : Tables.BitMapObjects)
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
    for (const auto &o : Tables.TextObjects)
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
    for (const auto &o : Tables.ArrowObjects)
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
    for (const auto &o : Tables.GroupObjects)
        o->SetWorldWindow(xMin, xMax, yMin, yMax);
    if (Tables.SelectObject)
        Tables.SelectObject->SetWorldWindow(xMin, xMax, yMin, yMax);
    for (const auto &zone : Tables.FillZoneObjects)
        zone->SetDomain(xMin, xMax, yMin, yMax);
    Tables.RebuildTabBaseGraphObject();
}

void TWindowObjects::DrawSelectionMarks(TImageCanvas &canvas)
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
