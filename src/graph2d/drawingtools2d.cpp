// The drawing tools of the 2D window: the insert and mouse-mode tool bars, the "dessiner/insérer"
// menu, arming a tool and the return to "Mode normal"; the selection helpers.
#include "graph2d/tfgraphiques.h"

#include "drawing/arrowobject.h"
#include "drawing/bitmapobject.h"
#include "drawing/groupobject.h"
#include "drawing/objecttables.h"
#include "drawing/selectobject.h"
#include "drawing/textobject.h"

#include <algorithm>

namespace jorvane {

// Disarms the insert tool. The pending picture and text go together with the code, so the next
// tool cannot insert what was chosen for this one.
void TFGraphiques::UnCheckTBToolBarInsererItems()
{
    InsertToolCode = 0;
    PendingPicture.reset();
    PendingText.clear();
}

// Clears the selection flags in the four object lists and on the selection object, which may be
// null. Nothing is redrawn: the caller decides when the change shows.
void TFGraphiques::UnSelectImageObjectsWithoutDrawing()
{
    TGraphObjectTables &t = ObjectTables();
    for (const auto &o : t.TextObjects)
        o->IsSelect = false;
    for (const auto &o : t.ArrowObjects)
        o->IsSelect = false;
    for (const auto &o : t.BitMapObjects)
        o->IsSelect = false;
    for (const auto &o : t.GroupObjects)
        o->IsSelect = false;
    if (t.SelectObject)
        t.SelectObject->IsSelect = false;
}

// Until the tools exist: nothing is inserted.
void TFGraphiques::InsertObject(int, int) { InsertionDone = true; }
void TFGraphiques::EndInsertion(int, int) { InsertionDone = false; }
void TFGraphiques::AddFreePolygonVertex(int, int, bool) {}
void TFGraphiques::FinishFreePolygon() { CreatingFreePolygon = false; }

void TFGraphiques::TBItemRectangleObjectToolBarClick(QAction *) { InsertToolCode = 0; }

void TFGraphiques::UnselectImageObjects() { UnSelectImageObjectsWithoutDrawing(); }

QPointF TFGraphiques::PixelToWorld(int X, int Y) const
{
    const TGraphState2D &g = Core.Graph;
    const int W = Core.Plot.GraphBitmap.width(), H = Core.Plot.GraphBitmap.height();
    // The last pixel, not the width, stands for the maximum: with 101 columns over 0 to 10, X = 50
    // gives 5. Rows count downwards, hence the subtraction from YMax. The floor of 1 avoids
    // dividing by zero on an empty or one-pixel bitmap.
    return {g.XMin + X * (g.XMax - g.XMin) / std::max(1, W - 1),
            g.YMax - Y * (g.YMax - g.YMin) / std::max(1, H - 1)};
}

// Both flags hold for this drawing alone and are lowered afterwards, so a later full drawing
// computes its samples again.
void TFGraphiques::RedrawObjects(bool refill, bool repaint)
{
    ObjectTables().FillZoneRefill = refill;
    Core.Plot.UseCachedSamples = true;
    bmpDrawing();
    Core.Plot.UseCachedSamples = false;
    ObjectTables().FillZoneRefill = false;
    if (repaint)
        OnPaint();
}

} // namespace jorvane
