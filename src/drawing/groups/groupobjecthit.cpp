// What lies under the mouse on a group: one of its members, a resize handle on the frame with
// borders, or the rotation handle; and the cursor kind a handle shows once turned.
#include "drawing/groups/groupobject.h"
#include "drawing/bitmap/bitmapobjectedit.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/shapes/shapeframe.h"
#include "drawing/text/textobject.h"

#include <cmath>

namespace jorvane {

namespace {

// The limit is one pixel wider than the radius and is itself excluded: with radius 4, offsets 4
// and 2 give 20 < 25, a hit, while 3 and 4 give 25, a miss.
bool nearCorner(TDPoint p, double X, double Y, double radius)
{
    const double dx = X - p.X, dy = Y - p.Y;
    return dx * dx + dy * dy < (radius + 1) * (radius + 1);
}

} // namespace

// Precedence on a selected group runs corner, rotation handle, edge middle, then body (part 0). An
// unselected group answers for its members alone. On a miss both outputs are left at -1.
bool TGroupObject::HitTest(int X, int Y, int &cursorKind, int &part)
{
    // 1. The members, first hit wins.
    bool inside = false;
    // The members write into the caller's cursorKind and part, used here as scratch. A hit on a
    // member's own handle does not count as inside.
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject:
            inside = static_cast<TGroupObject *>(o)->HitTest(X, Y, cursorKind, part) && part == 0;
            break;
        case gotBitMapObject:
            inside = static_cast<TBitMapObject *>(o)->HitTest(X, Y, cursorKind, part) &&
                     (part == 0 || part == -2);
            break;
        case gotTextObject:
            inside = static_cast<TTextObject *>(o)->HitTest(X, Y, cursorKind, part) && part == 0;
            break;
        case gotArrowObject:
            inside = static_cast<TArrowObject *>(o)->HitTest(X, Y, part) && part == 0;
            break;
        default:
            break;
        }
        if (inside)
            break;
    }
    // Wipes what the last tested member left behind, so none of its handle numbers reach the
    // caller.
    cursorKind = -1;
    part = -1;
    if (!IsSelect) {
        if (inside)
            cursorKind = part = 0;
        return inside;
    }
    // 2. The handles on the frame with borders, turned with the group.
    const double L = FOuterPixelDRect.Left, T = FOuterPixelDRect.Top;
    const double R = FOuterPixelDRect.Right, B = FOuterPixelDRect.Bottom;
    const double mx = (L + R) / 2, my = (T + B) / 2;
    // The right and bottom edges lie outside the frame: edges 10 and 21 cover pixels 10 to 20, so
    // the turning centre is 15, while the middle handle sits at 15.5.
    const TDPoint C{(L + R - 1) / 2, (T + B - 1) / 2};
    const double s = std::sin(Teta), c = std::cos(Teta);
    auto turned = [&](double x, double y) { return RotateRealPointCS({x, y}, C, s, c); };
    const TDPoint K = turned(L, T), M = turned(R, T), N = turned(R, B), O = turned(L, B);
    const TDPoint middles[4] = {turned(mx, T), turned(R, my), turned(mx, B), turned(L, my)};
    // The corners in the screen order top-left, top-right, bottom-right, bottom-left of the
    // unturned frame, with their handle numbers.
    const bool mirroredX = FGroupPixelDRect.Left > FGroupPixelDRect.Right;
    const bool mirroredY = FGroupPixelDRect.Top > FGroupPixelDRect.Bottom;
    struct TSlot {
        TDPoint p;
        int handle;
    };
    // A mirrored frame has its edges swapped, so each row lists the corners as they appear on
    // screen while each keeps its handle number. With Left 200 and Right 100, row 1 applies: a hit
    // on M gives part 2 but slot 1, hence the cursor of a top-left corner.
    const TSlot orders[4][4] = {{{K, 1}, {M, 2}, {N, 3}, {O, 4}},
                                {{M, 2}, {K, 1}, {O, 4}, {N, 3}},
                                {{O, 4}, {N, 3}, {M, 2}, {K, 1}},
                                {{N, 3}, {O, 4}, {K, 1}, {M, 2}}};
    const TSlot *cornerSlots = orders[(mirroredX ? 1 : 0) + (mirroredY ? 2 : 0)];
    int cornerPart = -1, cornerSlot = 0;
    for (int i = 0; i < 4; ++i)
        if (nearCorner(cornerSlots[i].p, X, Y, FHandleRadius)) {
            // Where small frames make handles overlap, the first slot hit gives the part and the
            // last one gives the cursor.
            if (cornerPart < 0)
                cornerPart = cornerSlots[i].handle;
            cornerSlot = i + 1;
        }
    int middlePart = -1, middleColumn = 0;
    for (int i = 0; i < 4; ++i)
        if (nearCorner(middles[i], X, Y, FHandleRadius)) {
            if (middlePart < 0)
                middlePart = 5 + i;
            middleColumn = 5 + i;
        }
    // The rotation point is compared as stored, without passing through turned().
    const bool rotation =
        BitMapObjectType != botSelect &&
        nearCorner({double(FRotHandlePoint.X), double(FRotHandlePoint.Y)}, X, Y, FHandleRadius);
    bool result = inside || cornerPart > 0;
    if (result)
        cursorKind = part = 0;
    if (cornerPart > 0) {
        part = cornerPart;
        cursorKind = HandleCursorKind(Teta, cornerSlot);
        return true;
    }
    result = result || middlePart > 0 || rotation;
    if (middlePart > 0) {
        part = middlePart;
        cursorKind = HandleCursorKind(Teta, middleColumn);
    }
    // Placed after the middle handles so that rotation replaces them where both are hit.
    if (rotation)
        cursorKind = part = 9;
    return result;
}

} // namespace jorvane
