// The drawing objects laid over the 3D picture: the pixel <-> world rule, the objects under a
// point, the insertion of a new object by the armed tool and its end at the release, free
// shapes built point by point, the mouse on the objects, the tools and the selection helpers.
#include "graph3d/window/tfgraphiques3d.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/objects/drawingtools.h"
#include "graphwidgets/objects/objectmouse.h"
#include "language/compiled/cfcompositehost.h"

namespace jorvane {

namespace {

bool overlayFreeShape(TBitMapObjectType kind)
{
    return kind == botFreePolyLine || kind == botFreeSPolyLine || kind == botFreePolygon ||
           kind == botFreeSPolygon;
}

template <class List>
bool overlayErase(List &list, const TBaseGraphObject *o)
{
    const auto it = std::find_if(list.begin(), list.end(), [o](const auto &p) { return p.get() == o; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// The object leaves the window's tables and is freed; false when it was in none of them.
bool overlayRemove(TGraphObjectTables &t, const TBaseGraphObject *o)
{
    bool found = false;
    if (o && t.SelectObject.get() == o) {
        t.SelectObject.reset();
        found = true;
    }
    found = found || overlayErase(t.BitMapObjects, o) || overlayErase(t.GroupObjects, o) ||
            overlayErase(t.TextObjects, o) || overlayErase(t.ArrowObjects, o);
    return found;
}

bool overlayHolds(const TGraphObjectTables &t, const TBaseGraphObject *o)
{
    const auto in = [o](const auto &list) {
        return std::any_of(list.begin(), list.end(), [o](const auto &p) { return p.get() == o; });
    };
    return o && (t.SelectObject.get() == o || in(t.BitMapObjects) || in(t.GroupObjects) ||
                 in(t.TextObjects) || in(t.ArrowObjects));
}

// A new shape, picture, selection frame or group frame takes the world window and its
// top-left corner at (x, y), at the size it was made with.
void overlayPlace(TBitMapObject &o, const TGraph3DState &p, double x, double y)
{
    const int32_t width = o.Width, height = o.Height;
    o.SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
    o.Width = width;
    o.Height = height;
    o.SetWorldPosition(x, y);
}

// A new object sized by the drag that made it shows nothing when the drag gave it no size.
bool overlaySizeless(const TBaseGraphObject &o)
{
    switch (o.GraphObjectType) {
    case gotArrowObject: {
        const auto &a = static_cast<const TArrowObject &>(o);
        return a.LeftStart == a.LeftEnd && a.TopStart == a.TopEnd;
    }
    case gotBitMapObject:
    case gotSelectObject:
    case gotGroupObject: {
        const auto &b = static_cast<const TBitMapObject &>(o);
        if (o.GraphObjectType == gotBitMapObject && overlayFreeShape(b.BitMapObjectType))
            return false;
        return b.FPixelRect.Right == b.FPixelRect.Left || b.FPixelRect.Bottom == b.FPixelRect.Top;
    }
    default: return false;
    }
}

// A new shape or frame sized by the drag starts with no size at the press point, so that a
// release in place leaves an object of no size and the drag spans it from the press.
void overlayStartSizeless(TBitMapObject &o)
{
    o.SetWorldRect(o.FWorldRect.Left, o.FWorldRect.Top, o.FWorldRect.Left, o.FWorldRect.Top);
    o.FOldPixelRect = o.FPixelRect;
    o.StoreOldGeometry();
}

// The 3D window as the objects' mouse sees it.
class TObjectMouseHost3D final : public IObjectMouseHost {
public:
    explicit TObjectMouseHost3D(TFGraphiques3D &w) : w_(w) {}
    TGraphObjectTables &MouseObjectTables() override { return w_.Objects.Tables; }
    void MouseWorldWindow(double &xMin, double &xMax, double &yMin, double &yMax) const override
    {
        xMin = w_.Params.XMin;
        xMax = w_.Params.XMax;
        yMin = w_.Params.YMin;
        yMax = w_.Params.YMax;
    }
    // Normal mode and the target tool let the objects take the mouse.
    bool ObjectToolActive() const override
    {
        return w_.MouseToolMode == MouseTools3D::Normal || w_.MouseToolMode == MouseTools3D::MoveTarget;
    }
    bool ObjectPictureBusy() const override { return !busyState().NotBusy(); }
    void UnSelectObjectsWithoutDrawing() override { w_.UnSelectImageObjectsWithoutDrawing(); }
    void RedrawObjectDrag(bool refill) override
    {
        // The steps of a drag change the objects only: the scene's picture of the press serves
        // (the fill zones, when found again, look at the whole picture made anew).
        TFlagGuard reuse(w_.DragSceneReuse, !refill);
        w_.RedrawObjects(refill);
    }
    void PaintObjectOutlines() override { w_.OnPaint(); }
    void RedrawAfterPick() override { w_.RedrawObjects(); }
    void ObjectDragsEnded(bool refill) override { w_.RedrawObjects(refill); }

private:
    TFGraphiques3D &w_;
};

TObjectMouseState overlayMouseState(TOverlayMouse3D &m)
{
    return TObjectMouseState{m.MouseButtonDown,    m.ObjectDragging,    m.ObjectCreating,
                             m.CreatingFreeShape,  m.BitMapDragStart,   m.GroupDragStart,
                             m.ArrowDragStart,     m.TextDragStart,     m.BitMapRotateAngle0,
                             m.GroupRotateAngle0,  m.TextRotateAngle0};
}

} // namespace

// ---------------------------------------------------------------- places

QPointF OverlayPixelToWorld(double px, double py, int w, int h, double xMin, double xMax,
                            double yMin, double yMax)
{
    return ObjectPixelToWorld(px, py, w, h, xMin, xMax, yMin, yMax);
}

QPointF TFGraphiques3D::PixelToWorld(double X, double Y) const
{
    const TGraph3DState &p = Params;
    return ObjectPixelToWorld(X, Y, GraphBitmapImage.width(), GraphBitmapImage.height(), p.XMin,
                              p.XMax, p.YMin, p.YMax);
}

std::vector<TOverlayHit> OverlayObjectsAt(TGraphObjectTables &t, int X, int Y, double xMin,
                                          double xMax, double yMin, double yMax)
{
    t.RebuildTabBaseGraphObject();
    std::vector<TBaseGraphObject *> order = ObjectsFrontFirst(t.TabBaseGraphObject, t.MaxObjectLevel());
    // The selection frame has no depth of its own: it lies over everything.
    if (t.SelectObject)
        order.insert(order.begin(), t.SelectObject.get());
    std::vector<TOverlayHit> hits;
    for (TBaseGraphObject *o : order) {
        int part = -1, cursor = -1;
        bool hit = false;
        switch (o->GraphObjectType) {
        case gotTextObject: {
            auto &s = *static_cast<TTextObject *>(o);
            s.SetWorldWindow(xMin, xMax, yMin, yMax);
            hit = s.HitTest(X, Y, part, cursor);
            break;
        }
        case gotArrowObject: {
            auto &a = *static_cast<TArrowObject *>(o);
            a.SetWorldWindow(xMin, xMax, yMin, yMax);
            hit = a.HitTest(X, Y, part);
            break;
        }
        default: {
            auto &b = *static_cast<TBitMapObject *>(o);
            b.SetWorldWindow(xMin, xMax, yMin, yMax);
            hit = b.HitTest(X, Y, cursor, part);
            break;
        }
        }
        if (hit)
            hits.push_back({o, part});
    }
    return hits;
}

std::vector<TOverlayHit> TFGraphiques3D::ObjectsAt(int X, int Y)
{
    const TGraph3DState &p = Params;
    return OverlayObjectsAt(Objects.Tables, X, Y, p.XMin, p.XMax, p.YMin, p.YMax);
}

int TFGraphiques3D::FindIOriginInTabBase(int index, TGraphObjectType kind) const
{
    return std::max(0, Objects.Tables.FindIOriginInTabBase(index, kind));
}

// ---------------------------------------------------------------- redraws, modified mark

void TFGraphiques3D::RedrawObjects(bool refill)
{
    Objects.Tables.FillZoneRefill = refill;
    QuickBmpDrawing();
    Objects.Tables.FillZoneRefill = false;
    OnPaint();
}

void TFGraphiques3D::UpdateRegions()
{
    if (!Objects.Tables.FillZoneObjects.empty())
        RedrawObjects(true);
}

void TFGraphiques3D::SetModified() { cfcompositeHost().SetDocumentModified(); }

// ---------------------------------------------------------------- the press of a tool

void TFGraphiques3D::InsertObject(int X, int Y)
{
    TGraphObjectTables &t = Objects.Tables;
    TOverlayMouse3D &m = Overlay;
    const int code = MouseToolMode;
    // 1. One selection frame at a time.
    if (t.SelectObject) {
        if (m.InsertedObject == t.SelectObject.get())
            m.InsertedObject = nullptr;
        t.SelectObject.reset();
        UpdateTabBaseGraphObject();
        RedrawObjects();
    }
    // 2., 3.
    const QPointF world = PixelToWorld(X, Y);
    const double x = world.x(), y = world.y();
    const QPoint S = ImageGraphique ? ImageGraphique->mapToGlobal(QPoint(X, Y)) : QPoint(X, Y);
    const TGraph3DState &p = Params;
    QImage *bitmap = GraphBitmap();
    const auto showGraphBitmap = [this] {
        if (ImageGraphique) {
            ImageGraphique->Picture = GraphBitmapImage.copy();
            ImageGraphique->update();
        }
    };
    // An object that shows nothing is taken back; nothing is held by the press any more.
    const auto drop = [&](TBaseGraphObject *o) {
        overlayRemove(t, o);
        if (m.InsertedObject == o)
            m.InsertedObject = nullptr;
        m.MouseButtonDown = m.ObjectDragging = m.ObjectCreating = m.CreatingFreeShape = false;
        UpdateTabBaseGraphObject();
    };
    // The objects sized by the drag are kept or dropped at the release (EndInsertion).
    const auto startDrag = [&](TBaseGraphObject *o) {
        m.InsertedObject = o;
        m.MouseButtonDown = true;
        m.ObjectDragging = true;
        m.ObjectCreating = true;
        ClearGraphBZone();
        UpdateTabBaseGraphObject();
        showGraphBitmap();
    };
    try {
        if (code >= MouseTools3D::FirstShape && code <= MouseTools3D::LastShape) {
            const auto kind = TBitMapObjectType(code - 5);
            t.BitMapObjects.push_back(std::make_unique<TBitMapObject>(this, bitmap, kind));
            TBitMapObject *o = t.BitMapObjects.back().get();
            overlayPlace(*o, p, x, y);
            o->SetIsSelect(false);
            m.BitMapDragStart = {o->FPixelRect.Left, o->FPixelRect.Top};
            if (overlayFreeShape(kind)) {
                m.CreatingFreeShape = true;
            } else {
                overlayStartSizeless(*o);
                o->SetBottomRightStartDragging(true);
            }
            startDrag(o);
        } else if (code == MouseTools3D::SelectFrame || code == MouseTools3D::GroupFrame) {
            TBitMapObject *o = nullptr;
            if (code == MouseTools3D::SelectFrame) {
                t.SelectObject = std::make_unique<TSelectObject>(this, bitmap);
                o = t.SelectObject.get();
            } else {
                t.GroupObjects.push_back(std::make_unique<TGroupObject>(this, bitmap));
                t.GroupObjects.back()->FCreating = true;
                o = t.GroupObjects.back().get();
            }
            overlayPlace(*o, p, x, y);
            o->SetIsSelect(false);
            (code == MouseTools3D::SelectFrame ? m.BitMapDragStart : m.GroupDragStart) =
                TPoint{o->FPixelRect.Left, o->FPixelRect.Top};
            overlayStartSizeless(*o);
            o->SetBottomRightStartDragging(true);
            startDrag(o);
        } else if (code == MouseTools3D::Picture && m.InsertBitmap) {
            UnSelectImageObjectsWithoutDrawing();
            t.BitMapObjects.push_back(TBitMapObject::CreateFromBitmap(this, bitmap, *m.InsertBitmap));
            TBitMapObject *o = t.BitMapObjects.back().get();
            m.InsertedObject = o;
            overlayPlace(*o, p, x, y);
            UpdateTabBaseGraphObject();
            ClearGraphBZone();
            PopupHit.Flags[TPopupHit3D::FlagShape] = true;
            PopupHit.BitMapIndex = int(t.BitMapObjects.size()) - 1;
            o->ShowPopup(S.x() + o->Width / 2 + 2, S.y() + o->Height / 2 + 2);
            ClearGraphBZone();
            m.InsertBitmap.reset();
            o->SetIsSelect(false);
            m.ObjectCreating = false;
            showGraphBitmap();
            if (overlayHolds(t, o) && !o->BDrawnSomething)
                drop(o);
            else if (overlayHolds(t, o))
                SetModified();
        } else if (code == MouseTools3D::Text) {
            UnSelectImageObjectsWithoutDrawing();
            t.TextObjects.push_back(std::make_unique<TTextObject>(this, bitmap, m.InsertText));
            m.InsertText.clear();
            TTextObject *o = t.TextObjects.back().get();
            m.InsertedObject = o;
            o->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
            o->SetPosition(x, y);
            UpdateTabBaseGraphObject();
            ClearGraphBZone();
            PopupHit.Flags[TPopupHit3D::FlagText] = true;
            PopupHit.TextIndex = int(t.TextObjects.size()) - 1;
            o->ShowPopup(S.x(), S.y());
            ClearGraphBZone();
            // Drawn once, so that what it shows is known.
            RedrawObjects();
            o->SetIsSelect(false);
            m.ObjectCreating = false;
            if (overlayHolds(t, o) && !o->GetBDrawnSomething())
                drop(o);
            else if (overlayHolds(t, o))
                SetModified();
        } else if (code == MouseTools3D::FillZone) {
            t.FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(this, bitmap));
            TFillZoneObject *zone = t.FillZoneObjects.back().get();
            zone->SetDomain(p.XMin, p.XMax, p.YMin, p.YMax);
            zone->SetStartPoint(x, y);
            zone->ShowPopup(S.x() + 12, S.y() + 12);
            RedrawObjects(true);
            if (!zone->GetBDrawnSomething()) {
                t.FillZoneObjects.pop_back();
                RedrawObjects();
            } else {
                SetModified();
            }
        } else if (code == MouseTools3D::Line || code == MouseTools3D::Arrow) {
            t.ArrowObjects.push_back(std::make_unique<TArrowObject>(this, bitmap));
            TArrowObject *o = t.ArrowObjects.back().get();
            o->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
            // The end starts on the start: a release in place leaves a line of no length.
            o->SetPoints(x, y, x, y);
            m.ArrowDragStart = {o->LeftStart, o->TopStart};
            o->StoreOldGeometry();
            if (code == MouseTools3D::Line)
                o->SetLineStyle(lsLine);
            o->SetStartEndDragging(true);
            o->SetIsSelect(false);
            startDrag(o);
        }
    } catch (...) {
        // The half-made object goes; so does the picture it was made from.
        if (m.InsertedObject)
            drop(m.InsertedObject);
        if (code == MouseTools3D::Picture)
            m.InsertBitmap.reset();
        m.MouseButtonDown = m.ObjectDragging = m.ObjectCreating = m.CreatingFreeShape = false;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    // 7.
    m.ObjectInserted = true;
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(GroupableObjectCount() > 0);
    SetEditKeyReceiverFocused();
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- the release of a tool

void TFGraphiques3D::EndInsertion(int X, int Y)
{
    TOverlayMouse3D &m = Overlay;
    TGraphObjectTables &t = Objects.Tables;
    m.ObjectInserted = false;
    // The drag that sized the new object ends first: its offsets are folded into it.
    if (m.ObjectDragging && !m.CreatingFreeShape)
        ObjectMouseUp();
    // While a free shape is built its tool stays shown until the shape is finished.
    if (m.CreatingFreeShape)
        MouseToolMode = MouseTools3D::Normal;
    else
        UnCheckTBToolBarInsererItems();
    TBaseGraphObject *o = overlayHolds(t, m.InsertedObject) ? m.InsertedObject : nullptr;
    m.InsertedObject = nullptr;
    if (o) {
        UnSelectImageObjectsWithoutDrawing();
        switch (o->GraphObjectType) {
        case gotBitMapObject:
        case gotSelectObject:
        case gotGroupObject: {
            auto *b = static_cast<TBitMapObject *>(o);
            if (!(o->GraphObjectType == gotBitMapObject && overlayFreeShape(b->BitMapObjectType))) {
                b->ApplyRotation();
                b->SetIsSelect(true);
            }
            break;
        }
        case gotTextObject: {
            auto *s = static_cast<TTextObject *>(o);
            s->ApplyPendingOffsets();
            s->SetIsSelect(true);
            break;
        }
        case gotArrowObject: {
            auto *a = static_cast<TArrowObject *>(o);
            a->ApplyPendingOffsets();
            a->SetIsSelect(true);
            break;
        }
        }
        // A press released in place made an object of no size: it is not kept. The selection
        // frame and the group frame are no saved objects and mark nothing.
        const bool saved = o->GraphObjectType == gotBitMapObject || o->GraphObjectType == gotArrowObject;
        if (overlaySizeless(*o)) {
            overlayRemove(t, o);
            UpdateTabBaseGraphObject();
            RedrawObjects();
        } else if (saved) {
            SetModified();
        }
    }
    if (!m.CreatingFreeShape) {
        bool over = false;
        {
            // Only the cursor is wanted of this move: no drag runs.
            TFlagGuard noDrag(m.ObjectDragging, false);
            ObjectMouseMove(X, Y, over);
        }
        (void)over;
    }
    if (TBItemGroupObjectToolBar)
        TBItemGroupObjectToolBar->setEnabled(GroupableObjectCount() > 0);
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- free shapes

void TFGraphiques3D::AddFreeShapePoint(int X, int Y, bool first)
{
    TOverlayMouse3D &m = Overlay;
    auto &shapes = Objects.Tables.BitMapObjects;
    TBitMapObject *o = shapes.empty() ? nullptr : shapes.back().get();
    // The shape under construction is the last shape; one taken away (or whose creation
    // already ended) leaves nothing to build.
    if (!o || !overlayFreeShape(o->BitMapObjectType) || (!first && !o->StartCreatingFreePolygon)) {
        m.CreatingFreeShape = false;
        return;
    }
    o->ApplyRotation();
    if (first)
        o->SetStartCreatingFreePolygon(true);
    o->AddFreePolygonPoint();
    if (!o->StartCreatingFreePolygon) {
        // The shape was full: it ended by itself.
        m.CreatingFreeShape = m.MouseButtonDown = m.ObjectDragging = false;
        SetModified();
        return;
    }
    o->SetParamArrayStartDragging(false);
    o->FDragPointIndex = int(o->ParamArray.size()) - 1;
    o->SetParamArrayStartDragging(true);
    m.MouseButtonDown = true;
    m.BitMapDragStart = {X, Y};
}

void TFGraphiques3D::FinishFreeShape()
{
    TOverlayMouse3D &m = Overlay;
    m.CreatingFreeShape = false;
    m.MouseButtonDown = m.ObjectCreating = m.ObjectHit = m.ObjectDragging = m.ObjectInserted = false;
    UnSelectImageObjectsWithoutDrawing();
    auto &shapes = Objects.Tables.BitMapObjects;
    TBitMapObject *o = shapes.empty() ? nullptr : shapes.back().get();
    if (o && overlayFreeShape(o->BitMapObjectType)) {
        o->SetParamArrayStartDragging(false);
        o->SetStartCreatingFreePolygon(false);
        o->SetIsSelect(true);
        SetModified();
    }
    UnCheckTBToolBarInsererItems();
    RedrawObjects();
}

// ---------------------------------------------------------------- the mouse on the objects

void TFGraphiques3D::ObjectMouseDown(bool &hit, int X, int Y)
{
    TObjectMouseHost3D host(*this);
    TObjectMouseState state = overlayMouseState(Overlay);
    jorvane::ObjectMouseDown(host, state, hit, X, Y);
    Overlay.ObjectHit = hit;
}

void TFGraphiques3D::ObjectMouseMove(int X, int Y, bool &over)
{
    TObjectMouseHost3D host(*this);
    TObjectMouseState state = overlayMouseState(Overlay);
    jorvane::ObjectMouseMove(host, state, X, Y, over);
    Overlay.ObjectCreating = false;
}

void TFGraphiques3D::ObjectMouseUp()
{
    TObjectMouseHost3D host(*this);
    TObjectMouseState state = overlayMouseState(Overlay);
    jorvane::ObjectMouseUp(host, state);
}

// ---------------------------------------------------------------- tools

void TFGraphiques3D::TBItemRectangleObjectToolBarClick(QAction *item)
{
    int code = 0;
    MouseToolItem = CheckDrawingToolItem(TBToolbarInserer, TBToolbarMouseMode, TBSubmenuItemInserer,
                                         item, TBItemNoneObjectToolBar, code);
    // The move and turn tools of the surfaces sit on the insert bar with their codes.
    if (code == 0 && item && item->data().toInt() >= 3 && item->data().toInt() <= 7)
        code = item->data().toInt();
    MouseToolMode = code;
    SetImageCursor(ToolCursor(code, false));
    if (code == 0 || IsSceneTool3D(code))
        Overlay.InsertBitmap.reset();
    if (Overlay.CreatingFreeShape) {
        const auto &shapes = Objects.Tables.BitMapObjects;
        if (!shapes.empty() && shapes.back()->StartCreatingFreePolygon)
            FinishFreeShape();
        else
            Overlay.CreatingFreeShape = false;
    }
}

bool TFGraphiques3D::ArmToolByCode(int code)
{
    for (QToolBar *bar : {TBToolbarMouseMode, TBToolbarInserer}) {
        if (!bar)
            continue;
        for (QAction *item : bar->actions())
            if (!item->isSeparator() && item->data().toInt() == code &&
                (code != 0 || item == TBItemNoneObjectToolBar)) {
                TBItemRectangleObjectToolBarClick(item);
                return MouseToolMode == code;
            }
    }
    return false;
}

void TFGraphiques3D::UnCheckTBToolBarInsererItems()
{
    CheckNormalModeItem(TBToolbarInserer, TBToolbarMouseMode, TBItemNoneObjectToolBar);
    MouseToolMode = MouseTools3D::Normal;
    MouseToolItem = TBItemNoneObjectToolBar;
    SetImageCursor(crMyCross);
    Overlay.InsertBitmap.reset();
    Overlay.InsertText.clear();
}

// ---------------------------------------------------------------- selection

void TFGraphiques3D::UnSelectImageObjectsWithoutDrawing() { UnselectAllObjects(Objects.Tables); }

void TFGraphiques3D::UnselectImageObjects()
{
    if (UnselectAllObjects(Objects.Tables))
        RedrawObjects();
}

void TFGraphiques3D::SelectAllImageObjects()
{
    SelectAllObjects(Objects.Tables);
    RedrawObjects();
}

} // namespace jorvane
