// The drawing tools of the 2D window: the insert and mouse-mode tool bars, the "dessiner/insérer"
// menu, arming a tool and the return to "Mode normal"; the selection helpers.
#include "graph2d/window/tfgraphiques.h"

#include "common/program/dialogs.h"
#include "controls/popups/toolbaritem.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/shapes/shapes.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/cursors2d.h"
#include "graphwidgets/objects/drawingtools.h"
#include "graph2d/plot/objecttables2d.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <string_view>

namespace jorvane {

// ---------------------------------------------------------------- building

void TFGraphiques::buildDrawingTools()
{
    TBToolbarMouseMode = new QToolBar(QStringLiteral("Mode souris"), this);
    TBToolbarMouseMode->setObjectName(QStringLiteral("TBToolbarMouseMode"));
    TBToolbarInserer = new QToolBar(QStringLiteral("Dessiner/insérer"), this);
    TBToolbarInserer->setObjectName(QStringLiteral("TBToolbarInserer"));
    TBSubmenuItemInserer = new QMenu(QStringLiteral("dessiner/insérer"), this);
    TBSubmenuItemInserer->setObjectName(QStringLiteral("TBSubmenuItemInserer"));
    TBSubmenuItemInserer->menuAction()->setToolTip(QStringLiteral("Insérer un objet"));
    addToolBar(Qt::TopToolBarArea, TBToolbarMouseMode);
    addToolBar(Qt::LeftToolBarArea, TBToolbarInserer);
    // The handlers tell the tools apart by the action they receive. TBItemFillZoneObjectClick
    // compares its sender with TBItemFillZoneObject, which is filled from the result below, so
    // that member has to be stored before the first click can arrive.
    const TDrawingToolItems items = BuildDrawingTools(
        this, TBToolbarMouseMode, TBToolbarInserer, TBSubmenuItemInserer, GraphParam(),
        [this](QAction *a) { TBItemRectangleObjectToolBarClick(a); },
        [this](QAction *a) { TBItemFillZoneObjectClick(a); },
        [](QAction *a, int code) { SetItemImageIndex(a, ToolImageIndex(code)); });
    TBItemNormalMode = items.NormalMode;
    TBItemGroupObjectToolBar = items.GroupTool;
    TBItemSelectObjectToolBar = items.SelectTool;
    TBItemFillZoneObject = items.FillZoneMenuItem;
    // The window starts with no tool armed. Normal mode is recognised elsewhere by comparing
    // InsertToolItem with TBItemNormalMode, so it must not stay null here.
    InsertToolItem = TBItemNormalMode;
    // Placed in the graph's context menu when a fill zone is picked.
    TBItemFillZoneObjectModify = new QAction(QStringLiteral("modifier le remplissage de la zone"), this);
    TBItemFillZoneObjectModify->setObjectName(QStringLiteral("TBItemFillZoneObjectModify"));
    // The action passes itself as the sender because the handler ignores a sender that is neither
    // this action nor the fill zone tool.
    connect(TBItemFillZoneObjectModify, &QAction::triggered, this,
            [this] { TBItemFillZoneObjectClick(TBItemFillZoneObjectModify); });
}

// ---------------------------------------------------------------- arming

void TFGraphiques::TBItemRectangleObjectToolBarClick(QAction *sender)
{
    int code = 0;
    // The call gives back the item that is now armed and its number in code, which starts at 0,
    // the same value UnCheckTBToolBarInsererItems stores for normal mode.
    InsertToolItem = CheckDrawingToolItem(TBToolbarInserer, TBToolbarMouseMode, TBSubmenuItemInserer,
                                          sender, TBItemNormalMode, code);
    // InsertObject branches on this number at the next press. Codes 10 to 51 make a shape whose
    // kind is the code less 5, so 12 gives kind 7; 52 makes a text and 53 a fill zone.
    InsertToolCode = uint8_t(code);
    if (InsertToolItem == TBItemNormalMode)
        PendingPicture.reset();
    if (CreatingFreePolygon) {
        // The shape under construction ends as by a right press; when it was taken away
        // meanwhile, the new tool stays armed.
        const auto &shapes = ObjectTables().BitMapObjects;
        // The shape being built is the last bitmap object, and the empty test must come first
        // because back() needs an element. FinishFreePolygon ends in UnCheckTBToolBarInsererItems,
        // so on that branch the tool chosen above is disarmed again.
        if (!shapes.empty() && shapes.back()->StartCreatingFreePolygon)
            FinishFreePolygon();
        else
            CreatingFreePolygon = false;
    }
}

// Goes back to normal mode and forgets the picture or text waiting to be inserted. Code 0 matches
// no branch of InsertObject. EndInsertion calls this after an insertion, except while a free shape
// is still being built.
void TFGraphiques::UnCheckTBToolBarInsererItems()
{
    CheckNormalModeItem(TBToolbarInserer, TBToolbarMouseMode, TBItemNormalMode);
    InsertToolCode = 0;
    InsertToolItem = TBItemNormalMode;
    PendingPicture.reset();
    PendingText.clear();
}

// ---------------------------------------------------------------- selection helpers

void TFGraphiques::UnSelectImageObjectsWithoutDrawing() { UnselectAllObjects(ObjectTables()); }

void TFGraphiques::UnselectImageObjects()
{
    // The picture is drawn again only when the call reports a change;
    // UnSelectImageObjectsWithoutDrawing leaves the redraw to its caller.
    if (UnselectAllObjects(ObjectTables()))
        RedrawObjects(false, false);
}

void TFGraphiques::SelectAllImageObjects()
{
    SelectAllObjects(ObjectTables());
    RedrawObjects(false, true);
}

// ---------------------------------------------------------------- small services

int TFGraphiques::FindIOriginInTabBase(int index, TGraphObjectType kind) const
{
    return objectTables_->Tables.FindIOriginInTabBase(index, kind);
}

// Gives the position of an entry in the item's submenu, matched by object name and not by the
// visible text. The result is -1 for a null item, an item without a submenu or an unknown name.
// Separators are actions too and count: in A, separator, B, the position of B is 2.
int TFGraphiques::IndiceFromItemName(QAction *item, const QString &name) const
{
    if (!item || !item->menu())
        return -1;
    const QList<QAction *> items = item->menu()->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->objectName() == name)
            return int(i);
    return -1;
}

void TFGraphiques::UpdateRegions()
{
    // Without fill zones there is nothing to refill, so the cost of a redraw is saved.
    if (!ObjectTables().FillZoneObjects.empty())
        RedrawObjects(true, false);
}

QPointF TFGraphiques::PixelToWorld(int X, int Y) const
{
    const TGraphState2D &g = Core.Graph;
    // The scale comes from the size of the graph bitmap, not of the widget, and from the current
    // axis limits, so the same pixel gives another world point once the limits change.
    return ObjectPixelToWorld(X, Y, Core.Plot.GraphBitmap.width(), Core.Plot.GraphBitmap.height(),
                              g.XMin, g.XMax, g.YMin, g.YMax);
}

void TFGraphiques::RedrawObjects(bool refill, bool repaint)
{
    // The redraw paints the picture on the screen when it ends: painting it again would copy
    // it (and the objects being dragged) twice.
    (void)repaint;
    // Both flags are meant for this one drawing: they are set before bmpDrawing and cleared after
    // it, so that a later drawing started elsewhere does not inherit them.
    ObjectTables().FillZoneRefill = refill;
    Core.Plot.UseCachedSamples = true;
    bmpDrawing();
    Core.Plot.UseCachedSamples = false;
    ObjectTables().FillZoneRefill = false;
}

} // namespace jorvane
