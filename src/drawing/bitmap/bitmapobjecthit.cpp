// The mouse side of a shape or picture object: which part lies under a pixel, the cursor it
// shows, selection, the start of a drag with its drag-start geometry, and the resizing of the
// frame by its eight handles.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectedit.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapes.h"

#include "common/program/dialogs.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <cmath>

namespace jorvane {

namespace {

// Cursor kind of a resize handle by angle sector (rows) and handle position (columns):
// each row steps the first one back by one place in the cycle 1, 5, 2, 6, 3, 7, 4, 8.
constexpr int HandleCursor[8][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8}, {8, 5, 6, 7, 1, 2, 3, 4}, {4, 1, 2, 3, 8, 5, 6, 7},
    {7, 8, 5, 6, 4, 1, 2, 3}, {3, 4, 1, 2, 7, 8, 5, 6}, {6, 7, 8, 5, 3, 4, 1, 2},
    {2, 3, 4, 1, 6, 7, 8, 5}, {5, 6, 7, 8, 2, 3, 4, 1},
};

// Kinds edited point by point. In the hit test they offer their points instead of the single
// parameter handle, and a corner hit does not hide their other handles.
bool isFreeKind(TBitMapObjectType k)
{
    return k == botFreePolyLine || k == botFreeSPolyLine || k == botFreePolygon ||
           k == botFreeSPolygon;
}

// Compares squares, which avoids a root, and works in doubles so that distant pixels cannot
// overflow. The limit is strict: with radius 4 an offset of (3, 3) gives 18 and hits, while (4, 3)
// gives 25 and misses.
bool nearHandle(TPoint p, TPoint q, double radius)
{
    const double dx = double(p.X) - q.X, dy = double(p.Y) - q.Y;
    return dx * dx + dy * dy < (radius + 1) * (radius + 1);
}

// The start of a move or of a resize by one handle.
void startFrameDrag(TBitMapObject &o, bool &flag, bool value)
{
    if (o.BitMapObjectType == botGraphBackground)
        return;
    // The snapshot is taken before the repaint, and also when the drag ends. applyFrameMove builds
    // each step from it, so a drag that skipped it would start from the geometry of an earlier
    // one.
    ForgetDragOutlines(o);
    o.FOldPixelRect = o.FPixelRect;
    o.StoreOldGeometry();
    // Only the change from off to on repaints. The flag is raised first so that the painting
    // already finds the drag under way, and FSelfRepaint is set only while that paint runs.
    if (!flag && value) {
        flag = true;
        o.FSelfRepaint = true;
        o.RepaintOwner();
        o.FSelfRepaint = false;
    }
    flag = value;
}

// The pending margins (pixels; the vertical ones counted upwards) and the screen shift of
// the centre's double for a move of one handle by d, given in the object's own axes.
struct TFrameMove {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    TDPoint Shift;
};

// Works out margins that resize the frame while the side or corner opposite the handle stays fixed
// on screen. The frame turns about its centre, so a mere change of size would move all corners;
// half the screen shift is therefore added to both edges of an axis. Handles 1 to 4 are the
// corners clockwise from the top left, 5 to 8 the top, right, bottom and left edges.
TFrameMove handleMove(int handle, TDPoint d, double teta)
{
    const TDPoint V = ObjectToScreen(d, teta), Vx = ObjectToScreen({d.X, 0}, teta),
                  Vy = ObjectToScreen({0, d.Y}, teta);
    const double dx = d.X, dy = d.Y;
    switch (handle) {
    // At angle 0, V equals d, so left is dx, top is -dy and the other two are 0. At a quarter turn
    // d = (10, 0) gives V = (0, -10): left 5, right -5, top 5, bottom 5, so the frame is 10
    // narrower and 5 rows higher.
    case 1: return {(V.X + dx) / 2, (V.X - dx) / 2, -(V.Y + dy) / 2, -(V.Y - dy) / 2, V};
    case 2: return {(V.X - dx) / 2, (V.X + dx) / 2, -(V.Y + dy) / 2, -(V.Y - dy) / 2, V};
    case 3: return {(V.X - dx) / 2, (V.X + dx) / 2, -(V.Y - dy) / 2, -(V.Y + dy) / 2, V};
    case 4: return {(V.X + dx) / 2, (V.X - dx) / 2, -(V.Y - dy) / 2, -(V.Y + dy) / 2, V};
    // An edge handle uses only the component across its edge; the part of the movement along the
    // edge is ignored.
    case 5: return {Vy.X / 2, Vy.X / 2, -(Vy.Y + dy) / 2, -(Vy.Y - dy) / 2, Vy};
    case 6: return {(Vx.X - dx) / 2, (Vx.X + dx) / 2, -Vx.Y / 2, -Vx.Y / 2, Vx};
    case 7: return {Vy.X / 2, Vy.X / 2, -(Vy.Y - dy) / 2, -(Vy.Y + dy) / 2, Vy};
    default: return {(Vx.X + dx) / 2, (Vx.X - dx) / 2, -Vx.Y / 2, -Vx.Y / 2, Vx};
    }
}

} // namespace

// ---------------------------------------------------------------- shared with the drags

TDPoint ScreenToObject(double DX, double DY, double teta)
{
    // The inverse of ObjectToScreen. With y growing downwards, a positive angle turns
    // anticlockwise on screen: at a quarter turn the screen offset (0, -10) is (10, 0) in the
    // object's axes.
    const double c = std::cos(teta), s = std::sin(teta);
    return {DX * c - DY * s, DX * s + DY * c};
}

TDPoint ObjectToScreen(TDPoint d, double teta)
{
    const double c = std::cos(teta), s = std::sin(teta);
    return {c * d.X + s * d.Y, -s * d.X + c * d.Y};
}

void ForgetDragOutlines(TBitMapObject &o)
{
    // Equal left and right edges give a rectangle of no width, which stands for no remembered
    // outline. Top and bottom can keep their values.
    o.FLastOutlineRect.Left = o.FLastOutlineRect.Right = 0;
    o.FLastTextOutlineRect.Left = o.FLastTextOutlineRect.Right = 0;
}

// Fills the points in handle order, so handle h is points[h - 1]: corners clockwise from the top
// left, then the middles of the top, right, bottom and left edges. They are turned about FCenter,
// the same centre the outline uses; another centre would detach the handles from the drawn shape.
void FrameHandlePoints(const TBitMapObject &o, const TDRect &frame, TPoint points[8])
{
    const TShapeFrame f = NormaliseShapeBox(frame);
    const double xm = (f.x1 + f.x2) / 2, ym = (f.y1 + f.y2) / 2;
    const TDPoint unturned[8] = {{f.x1, f.y1}, {f.x2, f.y1}, {f.x2, f.y2}, {f.x1, f.y2},
                                 {xm, f.y1},   {f.x2, ym},   {xm, f.y2},   {f.x1, ym}};
    for (int i = 0; i < 8; ++i)
        points[i] = RotatePointToPixel(unturned[i], o.FCenter, o.Teta);
}

int HandleCursorKind(double teta, int position)
{
    // Also protects the table, which has eight columns.
    if (position < 1 || position > 8)
        return -1;
    const double a = ReduceObjectAngle(teta);
    constexpr double Eighth = 0.39269908169872414; // pi / 8
    // The sectors are pi / 4 wide and centred on the multiples of pi / 4, so the first one wraps
    // around 0 and keeps row 1. An angle of pi / 2 gives (1.571 - 0.393) / 0.785 = 1.5, floored to
    // 1, so row 3, where position 1 shows kind 4.
    int s = 1;
    if (a >= Eighth && a < 15 * Eighth)
        s = int(std::floor((a - Eighth) / (2 * Eighth))) + 2;
    return HandleCursor[s - 1][position - 1];
}

// ---------------------------------------------------------------- hit test

bool TBitMapObject::HitTest(int X, int Y, int &cursorKind, int &part)
{
    // Part codes: 0 body, -2 text, 1 to 8 frame handles, 9 rotation, 10 and 11 the two parameter
    // handles, from 100 a point, from 10000 a control point. Text leaves the cursor kind at -1, as
    // a miss does, so the caller has to look at the result or the part.
    cursorKind = -1;
    part = -1;
    if (BitMapObjectType == botGraphBackground || !FGraphBitmap || X < 0 || Y < 0 ||
        X > FGraphBitmap->width() - 1 || Y > FGraphBitmap->height() - 1)
        return false;
    const TPoint p{X, Y};
    const TBitMapObjectType kind = BitMapObjectType;
    // 2. The frame, and a copy widened by the border.
    TDRect frame;
    ComputePixelRect(FGraphBitmap, frame);
    const double grow = BBorder ? BorderWidth / 2 + 1 : 1;
    const TDRect widened = InflatedDRect(frame, grow, grow);
    // 3. A quick refusal for the kinds whose outline is their frame.
    bool outside = false;
    if (kind == botSelect || kind == botGroup || kind == botBitMap || kind == botRectangle ||
        kind == botSquare) {
        // The refusal covers the body only. Text and handles are still tested below, since they
        // can lie outside these bounds.
        TRect bounds;
        RotatedFrameBounds(widened, FCenter, bounds, Teta);
        outside = !PointInRectTol(p, bounds, 1);
    }
    // 4. The body.
    bool body = false;
    // Open lines and arcs enclose no area, so even with a background colour they are hit only
    // along their line. A picture is hit over its whole area with or without one.
    const bool filledBody = kind == botBitMap ||
                            (BBkgColor && kind != botFreePolyLine && kind != botFreeSPolyLine &&
                             kind != botArc);
    if (!outside) {
        TDynArrayTDPoint outline;
        if (filledBody) {
            BuildOutline(widened, FCenter, outline, ParamSupArray, ParamArray, ParamSup, Param,
                         Teta);
            const TDynArrayTPoint pts = DPointsToPoints(outline);
            body = PointInPolygon(p, pts.data(), int(pts.size()));
        } else if (BBorder) {
            BuildOutline(frame, FCenter, outline, ParamSupArray, ParamArray, ParamSup, Param,
                         Teta);
            const TDynArrayTPoint pts = DPointsToPoints(outline);
            // Half the line width plus two pixels of reach, so that thin lines can be caught: a
            // border of 5 gives 4.
            body = PointNearPolygonEdge(p, pts.data(), int(pts.size()),
                                        (BorderWidth - 1) / 2 + 2);
        }
    }
    // 5. The text.
    const bool text = TextBlockHit(*this, p);
    // 6. The handles of a selected object.
    bool result = body || text;
    int cornerPart = -1, cornerPos = 0;
    int edgePart = -1, edgePos = 0;
    bool rotation = false, paramHit = false, paramSupHit = false;
    int pointHit = -1, controlHit = -1;
    if (IsSelect) {
        TPoint handles[8];
        FrameHandlePoints(*this, frame, handles);
        // A mirrored frame has its handles in another order on screen. The handle number becomes
        // the part, and the position seen becomes the cursor, so the arrow fits what the user
        // sees.
        const bool mx = FRealPixelRect.Left > FRealPixelRect.Right;
        const bool my = FRealPixelRect.Top > FRealPixelRect.Bottom;
        // The corners in the order that puts the one seen at the top left first.
        static constexpr int Orders[4][4] = {{1, 2, 3, 4}, {2, 1, 4, 3}, {4, 3, 2, 1}, {3, 4, 1, 2}};
        const int *order = Orders[(mx ? 1 : 0) + (my ? 2 : 0)];
        for (int pos = 1; pos <= 4; ++pos) {
            const int h = order[pos - 1];
            if (nearHandle(p, handles[h - 1], FHandleRadius)) {
                if (cornerPart < 0)
                    cornerPart = h;
                cornerPos = pos;
            }
        }
        for (int h = 5; h <= 8; ++h)
            if (nearHandle(p, handles[h - 1], FHandleRadius)) {
                if (edgePart < 0)
                    edgePart = h;
                edgePos = h;
            }
        rotation = kind != botSelect && nearHandle(p, FRotHandlePoint, FHandleRadius);
        const bool free = isFreeKind(kind);
        if (GetBParam() && !free)
            paramHit = nearHandle(p, FParamHandle, FParamMarkRadiusX);
        if (GetBParamSup())
            paramSupHit = nearHandle(p, FParamSupHandle, FParamMarkRadiusX);
        if (free) {
            // The loop does not stop at the first match, so where points overlap the last one
            // wins.
            for (size_t i = 0; i < FParamArrayPixels.size(); ++i)
                if (nearHandle(p, FParamArrayPixels[i], FParamMarkRadiusX))
                    pointHit = int(i);
            if ((kind == botFreeSPolygon || kind == botFreeSPolyLine) && GetBSpline() &&
                !StartCreatingFreePolygon) {
                size_t n = FParamSupArrayPixels.size();
                // The last two control points of an open spline are left out: of 10, only 0 to 7
                // can be hit. The test for at least two keeps the unsigned subtraction from
                // wrapping around.
                if (kind == botFreeSPolyLine)
                    n = n >= 2 ? n - 2 : 0;
                for (size_t i = 0; i < n; ++i)
                    if (nearHandle(p, FParamSupArrayPixels[i], FParamMarkRadiusX))
                        controlHit = int(i);
            }
        }
        // Text is left out here and restored by its own rule below, which also sets its part and
        // cursor.
        result = body || cornerPart > 0;
    }
    // 7. The outputs, later rules first in importance.
    if (result) {
        cursorKind = 0;
        part = 0;
    }
    if (text) {
        part = -2;
        cursorKind = -1;
        result = true;
    }
    // On an unfilled shape the border wins over text lying across it, so the shape can still be
    // taken by its line.
    if (body && !filledBody && BBorder) {
        cursorKind = 0;
        part = 0;
    }
    if (cornerPart > 0) {
        part = cornerPart;
        cursorKind = HandleCursorKind(Teta, cornerPos);
    }
    // A corner normally hides the other handles. For free shapes, arcs and camemberts these may
    // lie close to a corner, so they are still considered and take precedence. Among them each
    // later rule overrides the earlier ones.
    if (cornerPart < 0 || isFreeKind(kind) || kind == botArc || kind == botCamembert) {
        if (edgePart > 0) {
            result = true;
            part = edgePart;
            cursorKind = HandleCursorKind(Teta, edgePos);
        }
        if (rotation) {
            result = true;
            cursorKind = part = 9;
        }
        if (paramHit) {
            result = true;
            cursorKind = part = 10;
        }
        if (controlHit >= 0) {
            result = true;
            cursorKind = 10;
            // The index is carried in the part, so control point 3 gives 10003 and point 3 below
            // gives 103. It is also stored in the object, which means that a mere hit test changes
            // the drag index.
            part = 10000 + controlHit;
            FDragSupPointIndex = controlHit;
        }
        if (pointHit >= 0) {
            result = true;
            cursorKind = 10;
            part = 100 + pointHit;
            FDragPointIndex = pointHit;
        }
        if (paramSupHit) {
            result = true;
            cursorKind = 10;
            part = 11;
        }
    }
    return result;
}

// The text is hit inside the turned outline of one of its lines; a pixel in a gap between two
// lines does not count.
bool TextBlockHit(const TBitMapObject &o, TPoint p)
{
    if (!o.GetBHasText())
        return false;
    TDynArrayArrayTPoint lines;
    o.TextLineOutlines(o.FRealPixelRect, lines, o.FCenter, o.Teta);
    for (const TDynArrayTPoint &line : lines)
        if (PointInPolygon(p, line.data(), int(line.size())))
            return true;
    return false;
}

// ---------------------------------------------------------------- cursor and selection

void TBitMapObject::UpdateCursor(int cursorKind)
{
    // During a drag of the frame or of a parameter the pressed form of the cursor is shown.
    // Opposite handles share a resize arrow, which is why the cases come in pairs.
    const bool dragging = GetSizeOrPosStartDragging() || ParamStartDragging ||
                          ParamSupStartDragging || ParamArrayStartDragging ||
                          ParamSupArrayStartDragging;
    int cursor;
    switch (cursorKind) {
    case 0: cursor = dragging ? crSize1MDown : crSize1; break;
    case 1:
    case 3: cursor = dragging ? crMyCross : crSizeNWSE; break;
    case 2:
    case 4: cursor = dragging ? crMyCross : crSizeNESW; break;
    case 5:
    case 7: cursor = dragging ? crMyCross : crSizeNS; break;
    case 6:
    case 8: cursor = dragging ? crMyCross : crSizeWE; break;
    case 9: cursor = dragging ? crRot1MDown : crRot1; break;
    case 10: cursor = dragging ? crParam1MDown : crParam1; break;
    case -1: cursor = dragging ? crSize1MDown : crHandText; break;
    // Unknown kinds leave the current cursor alone.
    default: return;
    }
    if (FOwner)
        FOwner->SetImageCursor(cursor);
}

void TBitMapObject::RepaintOwner()
{
    if (FOwner)
        FOwner->OnPaint();
}

void TBitMapObject::SetIsSelect(bool value)
{
    if (BitMapObjectType == botGraphBackground)
        return;
    // Deselecting has the owner redraw, while selecting draws the marks on top of the existing
    // picture and only needs a paint. Setting the value it already has does nothing.
    if (IsSelect && !value) {
        IsSelect = false;
        if (FOwner)
            FOwner->Redraw();
    } else if (!IsSelect && value) {
        IsSelect = true;
        FSelfRepaint = true;
        DrawSelection(FGraphBitmap);
        if (FOwner)
            FOwner->OnPaint();
        FSelfRepaint = false;
    }
}

// ---------------------------------------------------------------- drag starts

void TBitMapObject::StoreOldGeometry()
{
    FOldWorldRect = FWorldRect;
    FOldRealPixelRect = FRealPixelRect;
    FOldCenter = FCenter;
}

// Each setter hands its own flag by reference to startFrameDrag, so all frame drags share the same
// start and differ only in the flag raised.
void TBitMapObject::SetStartDragging(bool v) { startFrameDrag(*this, StartDragging, v); }
void TBitMapObject::SetTopLeftStartDragging(bool v) { startFrameDrag(*this, TopLeftStartDragging, v); }
void TBitMapObject::SetTopRightStartDragging(bool v) { startFrameDrag(*this, TopRightStartDragging, v); }
void TBitMapObject::SetBottomLeftStartDragging(bool v)
{
    startFrameDrag(*this, BottomLeftStartDragging, v);
}
void TBitMapObject::SetBottomRightStartDragging(bool v)
{
    startFrameDrag(*this, BottomRightStartDragging, v);
}
void TBitMapObject::SetLeftStartDragging(bool v) { startFrameDrag(*this, LeftStartDragging, v); }
void TBitMapObject::SetRightStartDragging(bool v) { startFrameDrag(*this, RightStartDragging, v); }
void TBitMapObject::SetTopStartDragging(bool v) { startFrameDrag(*this, TopStartDragging, v); }
void TBitMapObject::SetBottomStartDragging(bool v) { startFrameDrag(*this, BottomStartDragging, v); }

void TBitMapObject::SetRotateStartDragging(bool value)
{
    if (BitMapObjectType == botGraphBackground)
        return;
    ForgetDragOutlines(*this);
    FOldPixelRect = FPixelRect;
    // A value far beyond any real angle, so no turn can be taken for the one last outlined.
    FLastOutlineTeta = 1e100;
    if (!RotateStartDragging && value) {
        // The centre is brought in line with the real frame before it is stored below, so the turn
        // starts from the middle of the current frame.
        updateCenter();
        RotateStartDragging = true;
        FSelfRepaint = true;
        RepaintOwner();
        FSelfRepaint = false;
    }
    FOldCenter = FCenter;
    FOldRealPixelRect = FRealPixelRect;
    RotateStartDragging = value;
}

// ---------------------------------------------------------------- frame drags

void TBitMapObject::DragHandleTo(int handle, bool inObjectAxes, double DX, double DY)
{
    if (handle < 1 || handle > 8)
        return;
    const TDPoint d = inObjectAxes ? TDPoint{DX, DY} : ScreenToObject(DX, DY, Teta);
    const TFrameMove m = handleMove(handle, d, Teta);
    applyFrameMove(m.Left, m.Right, m.Top, m.Bottom, m.Shift);
}

void TBitMapObject::MoveFrameEdges(bool inObjectAxes, double dLeft, double dRight, double dTop,
                                   double dBottom)
{
    const TDPoint a = inObjectAxes ? TDPoint{dLeft, dTop} : ScreenToObject(dLeft, dTop, Teta);
    const TDPoint b =
        inObjectAxes ? TDPoint{dRight, dBottom} : ScreenToObject(dRight, dBottom, Teta);
    // Moving all four edges is the same as moving the top-left corner by one offset and the
    // bottom-right corner by the other. The results are linear in the offset and can be added: at
    // angle 0, -5 on the left and 5 on the right give margins -5 and 5 and no shift of the centre.
    const TFrameMove m1 = handleMove(1, a, Teta), m3 = handleMove(3, b, Teta);
    applyFrameMove(m1.Left + m3.Left, m1.Right + m3.Right, m1.Top + m3.Top,
                   m1.Bottom + m3.Bottom, {m1.Shift.X + m3.Shift.X, m1.Shift.Y + m3.Shift.Y});
}

void TBitMapObject::applyFrameMove(double left, double right, double top, double bottom,
                                   TDPoint shift)
{
    SetFBkgHasChanged(true);
    FHasChanged = true;
    // The margins replace those of the previous step. They stay pending until ApplyRotation adds
    // them to the world frame.
    FDXLeft = perScale(left, FPixPerUnitX);
    FDXRight = perScale(right, FPixPerUnitX);
    FDYTop = perScale(top, FPixPerUnitY);
    FDYBottom = perScale(bottom, FPixPerUnitY);
    DXILeft = RoundToInt32(FDXLeft * FPixPerUnitX);
    DXIRight = RoundToInt32(FDXRight * FPixPerUnitX);
    DYITop = RoundToInt32(FDYTop * FPixPerUnitY);
    DYIBottom = RoundToInt32(FDYBottom * FPixPerUnitY);
    // Going back to the frame at the drag's start keeps repeated steps from piling up, and must
    // come before the pixel frames are derived.
    FWorldRect = FOldWorldRect;
    updatePixelFrame();
    UpdateWorldPixelRect();
    // The shift is twice the movement of the centre, so a shift of 10 moves it by 5. It is set
    // from the stored centre, not by updateCenter, so it follows the exact screen shift.
    FCenter = {FOldCenter.X + shift.X / 2, FOldCenter.Y + shift.Y / 2};
}

} // namespace jorvane
