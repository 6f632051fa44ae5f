// Grouping the selected drawing objects of the 2D window, dissolving the selected groups,
// opening the editor panel of the one selected object, and the document's properties.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>
#include <new>
#include <unordered_set>

#include "common/program/dialogs.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/documents/documentproperties.h"
#include "graph2d/plot/objecttables2d.h"
#include "graphwidgets/menus/editcommands.h"
#include "graphwidgets/objects/objectgrouping.h"

namespace jorvane {

namespace {

// The type tag alone decides the cast, so it must agree with the object's real class. A kind
// without a case, such as the rubber band's gotSelectObject, opens nothing.
void showObjectPopup(TBaseGraphObject &object, int X, int Y)
{
    switch (object.GraphObjectType) {
    case gotGroupObject: static_cast<TGroupObject &>(object).ShowPopup(X, Y); break;
    case gotTextObject: static_cast<TTextObject &>(object).ShowPopup(X, Y); break;
    case gotArrowObject: static_cast<TArrowObject &>(object).ShowPopup(X, Y); break;
    case gotBitMapObject: static_cast<TBitMapObject &>(object).ShowPopup(X, Y); break;
    default: break;
    }
}

// Holds the one runner shared by all 2D windows, created empty on first use. It is returned by
// reference so that SetObjectPopupRunner can replace it in place.
TFGraphiques::TObjectPopupRunner &objectPopupRunner()
{
    static TFGraphiques::TObjectPopupRunner runner;
    return runner;
}

} // namespace

// The runner takes the place of the built-in panels for every 2D window; setting an empty one
// brings showObjectPopup back.
void TFGraphiques::SetObjectPopupRunner(TObjectPopupRunner runner)
{
    objectPopupRunner() = std::move(runner);
}

int TFGraphiques::SelectedObjectCount() const { return SelectedGroupableCount(objectTables_->Tables); }

// ---------------------------------------------------------------- grouping

void TFGraphiques::TBItemGroupingObjectClick(QAction *sender)
{
    // The copy command calls this handler with its own action as sender; a null sender means plain
    // grouping.
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    const TGraphState2D &g = Core.Graph;
    // The grouping call stands first in the condition, so it also runs for a copy. Only a
    // successful grouping that is not a copy redraws the picture and marks the document as
    // modified.
    if (GroupSelectedObjects(this, GraphBitmap(), ObjectTables(), g.XMin, g.XMax, g.YMin, g.YMax, copy,
                             InsertedObject) &&
        !copy) {
        RedrawObjects(false, false);
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

void TFGraphiques::TBItemUnGroupingObjectClick(QAction *sender)
{
    const bool copy = sender != nullptr && sender == TBItemCopier1;
    // The carrier of a copy holds copies: it only leaves.
    if (copy)
        DropCopyCarriers(ObjectTables());
    else if (UngroupSelectedGroups(ObjectTables(), InsertedObject)) {
        RedrawObjects(false, false);
        SetModified();
    }
    TBSubMenuItemEditionPopup();
}

// ---------------------------------------------------------------- modify

void TFGraphiques::TBItemModifyObjectClick(QAction *sender)
{
    (void)sender;
    const bool focused = EditKeyReceiver != nullptr && EditKeyReceiver->hasFocus();
    // The command needs the key receiver to hold the focus and exactly one selected object. With
    // two selected, for instance, only the edit menu's state is refreshed.
    if (!focused || SelectedObjectCount() != 1) {
        TBSubMenuItemEditionPopup();
        return;
    }
    QPoint at;
    int flag = -1, index = -1;
    TBaseGraphObject *object = SelectedObjectToModify(ObjectTables(), at, flag, index);
    if (object) {
        // The flag chooses which index of the pick is written: 11 text, 13 arrow, 14 shape, and
        // otherwise group. Flag 14 with index 2 therefore sets ShapeIndex to 2. The order of the
        // array must match these positions.
        int *pick[] = {&GraphPick.TextIndex, &GraphPick.ArrowIndex, &GraphPick.ShapeIndex, &GraphPick.GroupIndex};
        *pick[flag == 11 ? 0 : flag == 13 ? 1 : flag == 14 ? 2 : 3] = index;
    }
    const int X = at.x(), Y = at.y();
    if (!object)
        return;
    // The point found is relative to the graph image, while the panel is placed in screen
    // coordinates.
    const QPoint screen = ImageGraphique->mapToGlobal(QPoint(X, Y));
    ClearGraphBZone();
    // The flag is still -1 when no object was found, so it may serve as a subscript only after the
    // null test above.
    GraphPick.Flags[size_t(flag)] = true;
    Core.GraphSelectObject(GraphPick, {});
    if (objectPopupRunner())
        objectPopupRunner()(*object, screen.x(), screen.y());
    else
        showObjectPopup(*object, screen.x(), screen.y());
    // The panel may have taken the object away: only the pick's flags are touched now.
    Core.GraphSelectObject(GraphPick, {});
    // The pick lasts no longer than the command; it is cleared once the second GraphSelectObject
    // call has used it.
    ClearGraphBZone();
}

// ---------------------------------------------------------------- properties

void TFGraphiques::TBItemPropertiesClick()
{
    // Only running out of memory is reported here; other exceptions pass on to the caller.
    try {
        ShowDocumentProperties(this);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
    }
}

} // namespace jorvane
