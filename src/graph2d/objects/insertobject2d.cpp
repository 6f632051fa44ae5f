// Inserting objects with the armed tool of the 2D window: the press that makes the object, the
// release that ends the insertion, free shapes built point by point, and the question asked
// before filling a zone over a background picture.
#include "graph2d/window/tfgraphiques.h"

#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2d/plot/graphstate.h"

#include <QAction>

#include <algorithm>

namespace jorvane {

namespace {

constexpr int WarningFillZoneDialog = 22;

bool isFreeShape(TBitMapObjectType kind)
{
    return kind == botFreePolyLine || kind == botFreeSPolyLine || kind == botFreePolygon ||
           kind == botFreeSPolygon;
}

// Each line break is a line feed and a carriage return; the empty line one more return.
QString fillZoneWarning()
{
    return QStringLiteral("Vous êtes sur le point de remplir une zone du graphique.\n\r"
                          "Pour obtenir le remplissage souhaité, l'arrière plan du graphique\n\r"
                          "doit être uniforme dans la zone que vous souhaitez remplir!\n\r"
                          "\r"
                          "Etes-vous sûr de vouloir continuer?");
}

template <class List>
bool eraseFrom(List &list, const TBaseGraphObject *o)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [o](const auto &p) { return p.get() == o; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// The object leaves the window's tables and is freed; false when it was in none of them.
bool removeObject(TGraphObjectTables &t, const TBaseGraphObject *o)
{
    bool found = false;
    if (o && t.SelectObject.get() == o) {
        t.SelectObject.reset();
        found = true;
    }
    found = found || eraseFrom(t.BitMapObjects, o) || eraseFrom(t.GroupObjects, o) ||
            eraseFrom(t.TextObjects, o) || eraseFrom(t.ArrowObjects, o);
    if (found)
        t.RebuildTabBaseGraphObject();
    return found;
}

bool holdsObject(const TGraphObjectTables &t, const TBaseGraphObject *o)
{
    const auto in = [o](const auto &list) {
        return std::any_of(list.begin(), list.end(), [o](const auto &p) { return p.get() == o; });
    };
    return o && (t.SelectObject.get() == o || in(t.BitMapObjects) || in(t.GroupObjects) ||
                 in(t.TextObjects) || in(t.ArrowObjects));
}

// A new shape, picture, rubber band or group frame takes the world window and its top-left
// corner at (x, y), at the size it was made with (taking the world window reads the size back
// from the object's world frame, still empty for a new object).
void placeNew(TBitMapObject &o, const TGraphState2D &g, double x, double y)
{
    const int32_t width = o.Width, height = o.Height;
    o.SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
    o.Width = width;
    o.Height = height;
    o.SetWorldPosition(x, y);
}

template <class List>
int indexIn(const List &list, const void *o)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o)
            return int(i);
    return -1;
}

} // namespace

// ---------------------------------------------------------------- the press

void TFGraphiques::InsertObject(int X, int Y)
{
    TGraphObjectTables &t = ObjectTables();
    const int code = InsertToolCode;
    // 1. Filling over a background picture only fills what the picture shows uniform.
    if (code == 53 && BitMapObjectGraphBackGround()) {
        const int answer = dialogs().MessageDlgDSA(WarningFillZoneDialog, fillZoneWarning(),
                                                   QStringLiteral("Attention!"),
                                                   TMsgDlgType::mtWarning, mbYes | mbNo);
        if (answer != mrYes) {
            UnCheckTBToolBarInsererItems();
            return;
        }
    }
    // 2. One rubber band at a time.
    if (t.SelectObject) {
        if (InsertedObject == t.SelectObject.get())
            InsertedObject = nullptr;
        t.SelectObject.reset();
        t.RebuildTabBaseGraphObject();
        RedrawObjects(false, false);
    }
    // 3.
    const QPointF world = PixelToWorld(X, Y);
    const double x = world.x(), y = world.y();
    const QPoint S = ImageGraphique->mapToGlobal(QPoint(X, Y));
    const TGraphState2D &g = Core.Graph;
    QImage *bitmap = GraphBitmap();
    const auto showGraphBitmap = [this] {
        ImageGraphique->Picture = Core.Plot.GraphBitmap.copy();
        ImageGraphique->update();
    };
    // An object that draws nothing is taken back: nothing is held by the press any more.
    const auto drop = [&](TBaseGraphObject *o) {
        removeObject(t, o);
        if (InsertedObject == o)
            InsertedObject = nullptr;
        MouseDragging = false;
        ObjectInteraction = false;
        CreatingFreePolygon = false;
    };
    TFillZoneObject *zone = nullptr;
    // 4.
    try {
        if (code >= 10 && code <= 51) {
            const auto kind = TBitMapObjectType(code - 5);
            t.BitMapObjects.push_back(std::make_unique<TBitMapObject>(this, bitmap, kind));
            TBitMapObject *o = t.BitMapObjects.back().get();
            InsertedObject = o;
            placeNew(*o, g, x, y);
            MouseDragging = true;
            o->SetIsSelect(false);
            BitMapDragPoint = {o->FPixelRect.Left, o->FPixelRect.Top};
            if (isFreeShape(kind)) {
                CreatingFreePolygon = true;
                t.RebuildTabBaseGraphObject();
            } else {
                o->SetBottomRightStartDragging(true);
            }
            ObjectInteraction = true;
            FirstMoveAfterInsert = true;
            showGraphBitmap();
            if (!o->BDrawnSomething)
                drop(o);
            else
                SetModified();
        } else if (code == 9 && PendingPicture) {
            UnSelectImageObjectsWithoutDrawing();
            t.BitMapObjects.push_back(TBitMapObject::CreateFromBitmap(this, bitmap, *PendingPicture));
            TBitMapObject *o = t.BitMapObjects.back().get();
            InsertedObject = o;
            placeNew(*o, g, x, y);
            GraphPick.Flags[14] = true;
            GraphPick.ShapeIndex = int(t.BitMapObjects.size()) - 1;
            o->ShowPopup(S.x() + o->Width / 2 + 2, S.y() + o->Height / 2 + 2);
            GraphPick.Flags[14] = false;
            GraphPick.ShapeIndex = -1;
            showGraphBitmap();
            PendingPicture.reset();
            o->SetIsSelect(false);
            ObjectInteraction = false;
            if (!o->BDrawnSomething)
                drop(o);
            else
                SetModified();
        } else if (code == 52) {
            UnSelectImageObjectsWithoutDrawing();
            t.TextObjects.push_back(std::make_unique<TTextObject>(this, bitmap, PendingText));
            PendingText.clear();
            TTextObject *o = t.TextObjects.back().get();
            InsertedObject = o;
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            o->SetPosition(x, y);
            GraphPick.Flags[11] = true;
            GraphPick.TextIndex = int(t.TextObjects.size()) - 1;
            o->ShowPopup(S.x() + o->TWidth, S.y() + o->THeight);
            GraphPick.Flags[11] = false;
            GraphPick.TextIndex = -1;
            // Drawn once, so that what it covers is known.
            RedrawObjects(false, false);
            showGraphBitmap();
            o->SetIsSelect(false);
            ObjectInteraction = false;
            if (!o->GetBDrawnSomething())
                drop(o);
            else
                SetModified();
        } else if (code == 53) {
            t.FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(this, bitmap));
            zone = t.FillZoneObjects.back().get();
            zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
            zone->SetStartPoint(x, y);
            zone->ShowPopup(S.x() + 12, S.y() + 12);
            // The zone is filled once, so that what it covers is known.
            RedrawObjects(true, false);
            showGraphBitmap();
            if (!zone->GetBDrawnSomething()) {
                t.FillZoneObjects.erase(t.FillZoneObjects.begin() + indexIn(t.FillZoneObjects, zone));
                RedrawObjects(false, true);
            } else {
                SetModified();
            }
            zone = nullptr;
        } else if (code == 54 || code == 55) {
            t.ArrowObjects.push_back(std::make_unique<TArrowObject>(this, bitmap));
            TArrowObject *o = t.ArrowObjects.back().get();
            InsertedObject = o;
            o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            o->SetStartPoint(x, y);
            ArrowDragPoint = {o->LeftStart, o->TopStart};
            o->StoreOldGeometry();
            if (code == 54)
                o->SetLineStyle(lsLine);
            o->SetStartEndDragging(true);
            MouseDragging = true;
            o->SetIsSelect(false);
            ObjectInteraction = true;
            FirstMoveAfterInsert = true;
            showGraphBitmap();
            if (!o->BDrawnSomething)
                drop(o);
            else
                SetModified();
        } else if (code == 1 || code == 2) {
            // The rubber band or a group frame, drawn from the press by its bottom-right handle.
            TBitMapObject *o = nullptr;
            if (code == 1) {
                t.SelectObject = std::make_unique<TSelectObject>(this, bitmap);
                o = t.SelectObject.get();
            } else {
                t.GroupObjects.push_back(std::make_unique<TGroupObject>(this, bitmap));
                t.GroupObjects.back()->FCreating = true;
                o = t.GroupObjects.back().get();
            }
            InsertedObject = o;
            placeNew(*o, g, x, y);
            MouseDragging = true;
            o->SetIsSelect(false);
            (code == 1 ? BitMapDragPoint : GroupDragPoint) = {o->FPixelRect.Left, o->FPixelRect.Top};
            t.RebuildTabBaseGraphObject();
            o->SetBottomRightStartDragging(true);
            ObjectInteraction = true;
            FirstMoveAfterInsert = true;
            showGraphBitmap();
            if (!o->BDrawnSomething)
                drop(o);
        }
    } catch (...) {
        // The half-made object goes; so does the picture it was made from.
        if (InsertedObject)
            drop(InsertedObject);
        if (zone)
            t.FillZoneObjects.erase(t.FillZoneObjects.begin() + indexIn(t.FillZoneObjects, zone));
        if (code == 9)
            PendingPicture.reset();
        MouseDragging = ObjectInteraction = CreatingFreePolygon = false;
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
    // 5.
    InsertionDone = true;
    TBItemGroupObjectToolBar->setEnabled(HasDrawingObjects(Core.Objects().Counts()));
    SetEditKeyReceiverFocused();
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- the release

void TFGraphiques::EndInsertion(int X, int Y)
{
    InsertionDone = false;
    // While a free shape is built its tool stays checked until the shape is finished.
    if (CreatingFreePolygon)
        InsertToolCode = 0;
    else
        UnCheckTBToolBarInsererItems();
    // The new object (when nothing has taken it away since the press) is folded and selected.
    if (InsertedObject && holdsObject(ObjectTables(), InsertedObject)) {
        UnSelectImageObjectsWithoutDrawing();
        switch (InsertedObject->GraphObjectType) {
        case gotBitMapObject:
        case gotSelectObject:
        case gotGroupObject: {
            auto *o = static_cast<TBitMapObject *>(InsertedObject);
            if (!isFreeShape(o->BitMapObjectType)) {
                o->ApplyRotation();
                o->SetIsSelect(true);
            }
            break;
        }
        case gotTextObject: {
            auto *o = static_cast<TTextObject *>(InsertedObject);
            o->ApplyPendingOffsets();
            o->SetIsSelect(true);
            break;
        }
        case gotArrowObject: {
            auto *o = static_cast<TArrowObject *>(InsertedObject);
            o->ApplyPendingOffsets();
            o->SetIsSelect(true);
            break;
        }
        }
    }
    InsertedObject = nullptr;
    if (!CreatingFreePolygon) {
        const bool interacting = ObjectInteraction;
        ObjectInteraction = false;
        bool hit = false;
        ObjectMouseMove(X, Y, hit);
        ObjectInteraction = interacting;
        if (!hit)
            SetImageCursor(crMyCross);
    }
}

// ---------------------------------------------------------------- free shapes

void TFGraphiques::AddFreePolygonVertex(int X, int Y, bool first)
{
    TGraphObjectTables &t = ObjectTables();
    TBitMapObject *o = t.BitMapObjects.empty() ? nullptr : t.BitMapObjects.back().get();
    // The shape under construction is the last bitmap object; one that was taken away (or
    // whose creation already ended) leaves nothing to build.
    if (!o || !isFreeShape(o->BitMapObjectType) || (!first && !o->StartCreatingFreePolygon)) {
        CreatingFreePolygon = false;
        return;
    }
    o->ApplyRotation();
    if (first)
        o->SetStartCreatingFreePolygon(true);
    o->AddFreePolygonPoint();
    if (!o->StartCreatingFreePolygon) {
        // The shape was full: it ended by itself, selected, and the tools went back to
        // "Mode normal".
        CreatingFreePolygon = false;
        MouseDragging = false;
        ObjectInteraction = false;
        return;
    }
    o->SetParamArrayStartDragging(false);
    o->FDragPointIndex = int(o->ParamArray.size()) - 1;
    o->SetParamArrayStartDragging(true);
    MouseDragging = true;
    BitMapDragPoint = {X, Y};
}

void TFGraphiques::FinishFreePolygon()
{
    CreatingFreePolygon = false;
    // Nothing is held any more.
    MouseDragging = false;
    ObjectHit = false;
    ObjectInteraction = false;
    InsertionDone = false;
    UnSelectImageObjectsWithoutDrawing();
    TGraphObjectTables &t = ObjectTables();
    TBitMapObject *o = t.BitMapObjects.empty() ? nullptr : t.BitMapObjects.back().get();
    if (o && isFreeShape(o->BitMapObjectType)) {
        o->SetParamArrayStartDragging(false);
        o->SetStartCreatingFreePolygon(false);
        o->SetIsSelect(true);
    }
    UnCheckTBToolBarInsererItems();
}

// ---------------------------------------------------------------- fill zones

void TFGraphiques::TBItemFillZoneObjectClick(QAction *sender)
{
    if (sender && sender == TBItemFillZoneObject) {
        TBItemRectangleObjectToolBarClick(sender);
        return;
    }
    if (!sender || sender != TBItemFillZoneObjectModify)
        return;
    TGraphObjectTables &t = ObjectTables();
    const int i = GraphPick.FillZoneIndex;
    if (i < 0 || size_t(i) >= t.FillZoneObjects.size())
        return;
    try {
        TFillZoneObject *zone = t.FillZoneObjects[size_t(i)].get();
        const TPoint seed = zone->GetSeedPixel();
        const QPoint S = ImageGraphique->mapToGlobal(QPoint(seed.X, seed.Y));
        zone->ShowPopup(S.x() + 12, S.y() + 12);
        ImageGraphique->Picture = Core.Plot.GraphBitmap.copy();
        ImageGraphique->update();
        if (!zone->GetBDrawnSomething()) {
            t.FillZoneObjects.erase(t.FillZoneObjects.begin() + i);
            SetModified();
        }
    } catch (...) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

} // namespace jorvane
