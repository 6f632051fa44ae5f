/*
 * Turns an arrow key into a one-pixel move of drawing objects. NudgeSelectedObjects goes through
 * the lists of the tables and hands each selected object to NudgeObjectByKey, which gives it the
 * step as pixel offsets and at once has it take them in. The object's type tag alone picks the
 * cast, so it must agree with the real class.
 */
#include "graphwidgets/objects/objectnudge.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"

#include <Qt>

namespace jorvane {

namespace {

struct NudgeStep {
    int X = 0, Y = 0;
};

// Y counts upwards, against the rows of the screen: Up gives {0, 1}. Another key gives {0, 0}.
NudgeStep nudgeStep(int key)
{
    switch (key) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, 1};
    case Qt::Key_Down: return {0, -1};
    default: return {};
    }
}

template <class List> bool anySelectedIn(const List &list)
{
    for (const auto &o : list)
        if (o && o->IsSelect)
            return true;
    return false;
}

} // namespace

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

void NudgeObjectByKey(TBaseGraphObject *object, int key)
{
    if (object == nullptr || !IsArrowKey(key))
        return;
    const NudgeStep d = nudgeStep(key);
    switch (object->GraphObjectType) {
    case gotTextObject: {
        auto *o = static_cast<TTextObject *>(object);
        o->SetPixelOffsets(d.X, d.Y);
        o->ApplyPendingOffsets();
        break;
    }
    case gotArrowObject: {
        auto *o = static_cast<TArrowObject *>(object);
        o->SetPixelOffsets(d.X, d.Y, d.X, d.Y);
        o->ApplyPendingOffsets();
        break;
    }
    case gotBitMapObject:
    case gotGroupObject:
    case gotSelectObject: {
        // A group passes the move on to its members and fits its frame again.
        auto *o = static_cast<TBitMapObject *>(object);
        // These kinds take the offsets in through ApplyRotation, where texts and lines use
        // ApplyPendingOffsets.
        o->SetPixelOffsets(d.X, d.Y, d.X, d.Y);
        o->ApplyRotation();
        break;
    }
    }
}

bool NudgeSelectedObjects(TGraphObjectTables &t, int key, bool &lineMoved)
{
    // Cleared before the early returns, so the caller never reads an old value.
    lineMoved = false;
    TSelectObject *band = t.SelectObject.get();
    const bool bandSelected = band != nullptr && band->IsSelect;
    if (!(anySelectedIn(t.TextObjects) || anySelectedIn(t.GroupObjects) || anySelectedIn(t.BitMapObjects)
          || anySelectedIn(t.ArrowObjects) || bandSelected))
        return false;
    // True with nothing moved: the result tells that a selection exists, not that the key was an
    // arrow.
    if (!IsArrowKey(key))
        return true;
    for (const auto &o : t.TextObjects)
        if (o->IsSelect)
            NudgeObjectByKey(o.get(), key);
    for (const auto &o : t.GroupObjects)
        if (o->IsSelect)
            NudgeObjectByKey(o.get(), key);
    for (const auto &o : t.BitMapObjects)
        if (o->IsSelect)
            NudgeObjectByKey(o.get(), key);
    for (const auto &o : t.ArrowObjects)
        if (o->IsSelect) {
            NudgeObjectByKey(o.get(), key);
            lineMoved = true;
        }
    if (bandSelected)
        NudgeObjectByKey(band, key);
    return true;
}

} // namespace jorvane
