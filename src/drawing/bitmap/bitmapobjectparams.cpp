// The parameter handles of a shape (lengths along the frame, arc angles, the depth and angle
// of a box) and the points of free shapes: their drags, the refit of the frame to the points,
// and the creation of a free shape point by point.
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/bitmap/bitmapobjectedit.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/shapes/shapes.h"

#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

constexpr int MaxFreePoints = 100;

bool isFreeShape(TBitMapObjectType k)
{
    return k == botFreePolyLine || k == botFreeSPolyLine || k == botFreePolygon ||
           k == botFreeSPolygon;
}

bool isArcShape(TBitMapObjectType k) { return k == botArc || k == botCamembert; }

// The width and height of a frame less one pixel, negative on a mirrored axis.
struct TSignedSize {
    double W, H;
};
TSignedSize signedRectSize(const TDRect &r)
{
    const double w = std::fabs(r.Right - r.Left) - 1, h = std::fabs(r.Bottom - r.Top) - 1;
    return {r.Left > r.Right ? -w : w, r.Top > r.Bottom ? -h : h};
}

// old + change cut into [a, b], given back as the change. A change that is not a number (a
// frame without extent) is refused: nullopt-like NaN is turned into "keep the last value".
bool clampedChange(double old, double change, double a, double b, double &result)
{
    if (!std::isfinite(change))
        return false;
    result = std::clamp(old + change, a, b) - old;
    return true;
}

// A fraction of the width that stays within half of the shorter side.
bool boundedByShortSide(double old, double change, TSignedSize s, double &result)
{
    if (s.W == 0 || !std::isfinite(change))
        return false;
    double v = std::max(old + change, 0.0);
    const double aw = std::fabs(s.W), bound = std::min(aw, std::fabs(s.H)) / 2;
    if (v * aw > bound)
        v = bound / aw;
    result = v - old;
    return true;
}

// The horizontal extent of a box's receding edges.
double recedingExtent(double param, double paramSup, double h)
{
    const double V = std::fabs(1 - param) * std::fabs(h);
    return std::fabs(V / std::sin(paramSup)) * std::cos(paramSup);
}

// The change of Param for a move (dx, dy) in the object's axes; false keeps the last value.
bool paramChange(const TBitMapObject &o, TDPoint d, TSignedSize s, double &c)
{
    const double old = o.FOldParam;
    switch (o.BitMapObjectType) {
    case botAnneau:
    case botTrapeze:
    case botHexagoneH:
    case botOctogone: return clampedChange(old, d.X / (s.W / 2), 0, 1, c);
    case botRectTriangle:
    case botEquiTriangle:
    case botIsoTriangle:
    case botParall: return clampedChange(old, d.X / s.W, 0, 1, c);
    case botEquiTriangleH:
    case botIsoTriangleH:
    case botLosange: return clampedChange(old, d.Y / s.H, 0, 1, c);
    case botHexagone: return clampedChange(old, d.Y / (s.H / 2), 0, 1, c);
    case botRoundRect:
    case botCadre:
    case botPlaque:
    case botCross:
    case botRoundCadre: return boundedByShortSide(old, d.X / s.W, s, c);
    case botMoon: return clampedChange(old, -d.X / s.W, 0, 1, c);
    case botEllipso:
    case botSphere: return clampedChange(old, -d.Y / (s.H / 2), -1, 1, c);
    case botParallelepipede:
    case botCube: {
        const double change = -d.Y / s.H;
        if (!std::isfinite(change))
            return false;
        const double K = recedingExtent(old + change, o.FOldParamSup, s.H);
        if (!(K >= 0 && K <= std::fabs(s.W)))
            return false;
        return clampedChange(old, change, 0, 1, c);
    }
    case botCone:
    case botCylindre:
    case botDisk: return clampedChange(old, -d.Y / s.H, 0, 1, c);
    default: return false;
    }
}

// The change of ParamSup for the kinds whose second handle is a length or an angle.
bool paramSupChange(const TBitMapObject &o, TDPoint d, TSignedSize s, double &c)
{
    const double old = o.FOldParamSup;
    switch (o.BitMapObjectType) {
    case botRoundCadre: return boundedByShortSide(old, d.X / s.W, s, c);
    case botParallelepipede:
    case botCube: {
        const double V = std::fabs(1 - o.FOldParam) * std::fabs(s.H);
        const double K = recedingExtent(o.FOldParam, old, s.H);
        const double K2 = s.W < 0 ? K + d.X : K - d.X;
        if (!(K2 >= 0 && K2 <= std::fabs(s.W)))
            return false;
        c = (K2 == 0 ? std::numbers::pi / 2 : std::atan(V / K2)) - old;
        return true;
    }
    case botCone:
    case botCylindre:
    case botDisk: {
        const double change = d.X / (s.W / 2);
        if (!std::isfinite(change) || old + change < 0)
            return false;
        c = std::min(old + change, 1.0) - old;
        return true;
    }
    default: return false;
    }
}

// The bounding box of points in the frame's unturned axes, its sides in the frame's order.
TDRect orientedBounds(const TDynArrayTDPoint &pts, const TDRect &frame)
{
    TDRect b = DPointsBounds(pts);
    if (frame.Left > frame.Right)
        std::swap(b.Left, b.Right);
    if (frame.Top > frame.Bottom)
        std::swap(b.Top, b.Bottom);
    return b;
}

double tiny(double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; }

// The frame moved (in its own axes) so that its inner pixel range becomes the box.
void fitFrameTo(TBitMapObject &o, const TDRect &reference, const TDRect &box)
{
    TDRect in = reference;
    if (in.Left > in.Right)
        in.Left -= 1;
    else
        in.Right -= 1;
    if (in.Top > in.Bottom)
        in.Top -= 1;
    else
        in.Bottom -= 1;
    o.MoveFrameEdges(true, tiny(box.Left - in.Left), tiny(box.Right - in.Right),
                     tiny(box.Top - in.Top), tiny(box.Bottom - in.Bottom));
}

// The outline points of a shape turned back into the unturned axes about a centre.
TDynArrayTDPoint unturned(const TDynArrayTDPoint &pts, TDPoint centre, double teta)
{
    TDynArrayTDPoint out;
    out.reserve(pts.size());
    for (const TDPoint &p : pts)
        out.push_back(RotateRealPoint(p, centre, -teta));
    return out;
}

// The smoothed curve of the free shape's points on the frame, in the unturned axes.
TDynArrayTDPoint splineCurve(const TBitMapObject &o, const TDRect &frame,
                             const TDynArrayTDPoint &points, const TDynArrayTDPoint &controls)
{
    TShapeRequest rq;
    rq.Box = frame;
    rq.Angle = o.Teta;
    rq.Centre = o.FOldCenter;
    rq.ParamArray = points;
    rq.ParamSupArray = controls;
    rq.Finished = true;
    rq.Smooth = true;
    RunShapeRoutine(o.BitMapObjectType, rq);
    return unturned(rq.Outline, o.FOldCenter, o.Teta);
}

// The points of a free shape in pixels of the frame (unturned).
TDynArrayTDPoint absolutePoints(const TDynArrayTDPoint &points, const TDRect &frame,
                                TSignedSize s)
{
    TDynArrayTDPoint a;
    a.reserve(points.size());
    for (const TDPoint &p : points)
        a.push_back({frame.Left + p.X * s.W, frame.Top + p.Y * s.H});
    return a;
}

} // namespace

// ---------------------------------------------------------------- scalar parameters

void TBitMapObject::SetParamStartDragging(bool value)
{
    ForgetDragOutlines(*this);
    FOldPixelRect = FPixelRect;
    StoreOldGeometry();
    FDragStartX = FDragStartY = 0;
    FOldParamHandle = FParamHandle;
    FOldParam = Param;
    FOldParamSup = ParamSup;
    FParamDelta = FParamSupDelta = 0;
    if (!ParamStartDragging && value) {
        startParamHandles();
        ParamStartDragging = true;
        FSelfRepaint = true;
        RepaintOwner();
        FSelfRepaint = false;
    }
    ParamStartDragging = value;
}

void TBitMapObject::SetParamSupStartDragging(bool value)
{
    ForgetDragOutlines(*this);
    FOldPixelRect = FPixelRect;
    StoreOldGeometry();
    FDragStartX = FDragStartY = 0;
    FOldParamSupHandle = FParamSupHandle;
    FOldParam = Param;
    FOldParamSup = ParamSup;
    if (!ParamSupStartDragging && value) {
        startParamHandles();
        ParamSupStartDragging = true;
        FSelfRepaint = true;
        RepaintOwner();
        FSelfRepaint = false;
    }
    ParamSupStartDragging = value;
}

void TBitMapObject::startParamHandles()
{
    if (isArcShape(BitMapObjectType)) {
        // The ellipse fitted to the frame now carries the arc until the drag ends.
        TShapeRequest rq;
        rq.Box = FHandleRect;
        rq.Angle = Teta;
        rq.Centre = FCenter;
        rq.Param = Param;
        rq.ParamSup = ParamSup;
        rq.FitToBox = true;
        rq.ParamPoint = FParamHandle;
        rq.ParamSupPoint = FParamSupHandle;
        rq.ArcCenter = FShapeCenter;
        rq.ArcRadii = FShapeRadii;
        RunShapeRoutine(BitMapObjectType, rq);
        FParamHandle = rq.ParamPoint;
        FParamSupHandle = rq.ParamSupPoint;
        FShapeRadii = rq.ArcRadii;
        FShapeCenter = rq.ArcCenter;
        FOldParamHandle = FParamHandle;
        FOldParamSupHandle = FParamSupHandle;
    }
    FOldHandleRect = FHandleRect;
    FOldShapeRadii = FShapeRadii;
    FOldShapeCenter = FShapeCenter;
}

void TBitMapObject::DragParamTo(bool inObjectAxes, double DX, double DY)
{
    dragParam(false, inObjectAxes, DX, DY);
}

void TBitMapObject::DragParamSupTo(bool inObjectAxes, double DX, double DY)
{
    dragParam(true, inObjectAxes, DX, DY);
}

void TBitMapObject::dragParam(bool second, bool inObjectAxes, double DX, double DY)
{
    SetFBkgHasChanged(true);
    FHasChanged = true;
    const TDPoint d = inObjectAxes ? TDPoint{DX, DY} : ScreenToObject(DX, DY, Teta);
    if (!isArcShape(BitMapObjectType)) {
        const TSignedSize s = signedRectSize(FRealPixelRect);
        double c = 0;
        if (second) {
            if (paramSupChange(*this, d, s, c)) {
                FParamSupDelta = c;
                ParamSup = FOldParamSup + c;
            }
        } else if (paramChange(*this, d, s, c)) {
            FParamDelta = c;
            Param = FOldParam + c;
        }
        return;
    }
    // a. The ellipse centre and the handle at the drag start, in the unturned frame.
    const TDPoint centre = RotateRealPoint(FOldShapeCenter, FOldCenter, -Teta);
    const TDPoint handle = RotateRealPoint(
        PointToDPoint(second ? FOldParamSupHandle : FOldParamHandle), FOldCenter, -Teta);
    if (FOldShapeRadii.X == 0 || FOldShapeRadii.Y == 0)
        return;
    // b, c. The angle swept by the pointer on the ellipse made a unit circle, y upwards.
    const TDPoint before{(handle.X + FDragStartX - centre.X) / FOldShapeRadii.X,
                         (centre.Y - (handle.Y + FDragStartY)) / FOldShapeRadii.Y};
    const TDPoint after{(handle.X + d.X - centre.X) / FOldShapeRadii.X,
                        (centre.Y - (handle.Y + d.Y)) / FOldShapeRadii.Y};
    const double H = VectorAngle(before, after);
    // d. The sweep stays above its minimum and within a whole turn.
    const double minSweep = (BitMapObjectType == botArc ? 10.0 : 1.0) * std::numbers::pi / 180;
    const double sweep = second ? ParamSup + H : ParamSup - H;
    if (sweep <= TwoPi && sweep > minSweep) {
        ParamSup = sweep;
        if (!second)
            Param += H;
        FDragStartX = d.X;
        FDragStartY = d.Y;
    }
    // e.
    FParamDelta = Param - FOldParam;
    FParamSupDelta = ParamSup - FOldParamSup;
    // f. The frame follows the visible arc while the ellipse stays in place.
    TShapeRequest rq;
    rq.Box = FOldHandleRect;
    rq.Angle = Teta;
    rq.Centre = FOldCenter;
    rq.Param = Param;
    rq.ParamSup = ParamSup;
    rq.FitToBox = false;
    rq.ArcCenter = FOldShapeCenter;
    rq.ArcRadii = FOldShapeRadii;
    RunShapeRoutine(BitMapObjectType, rq);
    if (rq.Outline.empty())
        return;
    fitFrameTo(*this, FOldHandleRect,
               orientedBounds(unturned(rq.Outline, FOldCenter, Teta), FOldHandleRect));
}

// ---------------------------------------------------------------- free shapes

void TBitMapObject::SetParamArrayStartDragging(bool value)
{
    startPointDrag(ParamArrayStartDragging, value);
}

void TBitMapObject::SetParamSupArrayStartDragging(bool value)
{
    startPointDrag(ParamSupArrayStartDragging, value);
}

void TBitMapObject::startPointDrag(bool &flag, bool value)
{
    if (!StartCreatingFreePolygon)
        ForgetDragOutlines(*this);
    FOldPixelRect = FPixelRect;
    StoreOldGeometry();
    FOldParamArray = ParamArray;
    FParamArrayDelta.assign(ParamArray.size(), TDPoint{});
    FOldParamSupArray = ParamSupArray;
    FParamSupArrayDelta.assign(ParamSupArray.size(), TDPoint{});
    if (!flag && value) {
        flag = true;
        FSelfRepaint = true;
        if (!StartCreatingFreePolygon)
            RepaintOwner();
        FSelfRepaint = false;
    }
    flag = value;
}

void TBitMapObject::DragParamArrayPointTo(bool inObjectAxes, double DX, double DY)
{
    const int i = FDragPointIndex;
    if (!isFreeShape(BitMapObjectType) || i < 0 || size_t(i) > ParamArray.size())
        return;
    // 1. A point being added: the drag-start copies learn it where it was put.
    if (size_t(i) == ParamArray.size())
        ParamArray.push_back({0, 0});
    while (FOldParamArray.size() < ParamArray.size())
        FOldParamArray.push_back(ParamArray[FOldParamArray.size()]);
    FParamArrayDelta.resize(ParamArray.size(), TDPoint{});
    FParamSupArrayDelta.resize(FOldParamSupArray.size(), TDPoint{});
    movePoints(false, i, inObjectAxes, DX, DY);
}

void TBitMapObject::DragParamSupArrayPointTo(bool inObjectAxes, double DX, double DY)
{
    const int j = FDragSupPointIndex;
    if ((BitMapObjectType != botFreeSPolyLine && BitMapObjectType != botFreeSPolygon) || j < 0 ||
        size_t(j) >= FOldParamSupArray.size() || FOldParamArray.size() != ParamArray.size())
        return;
    FParamArrayDelta.resize(ParamArray.size(), TDPoint{});
    FParamSupArrayDelta.resize(FOldParamSupArray.size(), TDPoint{});
    movePoints(true, j, inObjectAxes, DX, DY);
}

void TBitMapObject::movePoints(bool control, int index, bool inObjectAxes, double DX, double DY)
{
    // 2.
    SetFBkgHasChanged(true);
    FHasChanged = true;
    const TDPoint d = inObjectAxes ? TDPoint{DX, DY} : ScreenToObject(DX, DY, Teta);
    const TDRect frame = FOldRealPixelRect;
    const TSignedSize s = signedRectSize(frame);
    auto fraction = [](double v, double size) { return size != 0 ? v / size : 0.0; };
    // 3. The moved point from the drag-start copies.
    ParamArray = FOldParamArray;
    ParamSupArray = FOldParamSupArray;
    TDPoint &moved = control ? ParamSupArray[size_t(index)] : ParamArray[size_t(index)];
    moved.X += fraction(d.X, s.W);
    moved.Y += fraction(d.Y, s.H);
    // 4, 5. The box of what is drawn: the curve of a smoothed shape, else the points.
    const TDynArrayTDPoint A = absolutePoints(ParamArray, frame, s);
    const bool curve = control || (GetBSpline() && !StartCreatingFreePolygon);
    const TDynArrayTDPoint drawn = curve ? splineCurve(*this, frame, ParamArray, ParamSupArray) : A;
    const TDRect box = orientedBounds(drawn, frame);
    // 6. A box without width or height (or nothing drawn) is refused: everything stays as the
    // last move put it.
    if (drawn.empty() || RoundHalfEven(std::fabs(box.Right - box.Left)) == 0 ||
        RoundHalfEven(std::fabs(box.Bottom - box.Top)) == 0 || !std::isfinite(box.Left) ||
        !std::isfinite(box.Top)) {
        for (size_t k = 0; k < ParamArray.size(); ++k)
            ParamArray[k] = {FOldParamArray[k].X + FParamArrayDelta[k].X,
                             FOldParamArray[k].Y + FParamArrayDelta[k].Y};
        for (size_t k = 0; k < ParamSupArray.size(); ++k)
            ParamSupArray[k] = {FOldParamSupArray[k].X + FParamSupArrayDelta[k].X,
                                FOldParamSupArray[k].Y + FParamSupArrayDelta[k].Y};
        return;
    }
    // 7. The frame fitted to the box, the points and controls put in the new frame.
    fitFrameTo(*this, frame, box);
    const TSignedSize n = signedRectSize(FRealPixelRect);
    const TDPoint shift{FCenter.X - (box.Left + box.Right) / 2,
                        FCenter.Y - (box.Top + box.Bottom) / 2};
    for (size_t k = 0; k < ParamArray.size(); ++k) {
        ParamArray[k] = {fraction(A[k].X + shift.X - FRealPixelRect.Left, n.W),
                         fraction(A[k].Y + shift.Y - FRealPixelRect.Top, n.H)};
        FParamArrayDelta[k] = {ParamArray[k].X - FOldParamArray[k].X,
                               ParamArray[k].Y - FOldParamArray[k].Y};
    }
    const double kx = n.W != 0 ? s.W / n.W : 1, ky = n.H != 0 ? s.H / n.H : 1;
    for (size_t k = 0; k < ParamSupArray.size(); ++k) {
        const TDPoint before = control ? ParamSupArray[k] : FOldParamSupArray[k];
        ParamSupArray[k] = {before.X * kx, before.Y * ky};
        FParamSupArrayDelta[k] = {ParamSupArray[k].X - FOldParamSupArray[k].X,
                                  ParamSupArray[k].Y - FOldParamSupArray[k].Y};
    }
}

void TBitMapObject::SetStartCreatingFreePolygon(bool value)
{
    if (!StartCreatingFreePolygon && value) {
        ParamArray.assign(1, TDPoint{0, 0});
        FParamArrayPixels.assign(1, TPoint{});
        // Nothing of the points the shape had before may come back through the drag copies.
        FOldParamArray = ParamArray;
        FParamArrayDelta.assign(1, TDPoint{});
        ParamSupArray.clear();
        FOldParamSupArray.clear();
        FParamSupArrayDelta.clear();
        updateScales();
        if (FPixPerUnitX != 0 && FPixPerUnitY != 0) {
            FWorldRect.Right = FWorldRect.Left + 2 / FPixPerUnitX;
            FWorldRect.Bottom = FWorldRect.Top - 2 / FPixPerUnitY;
        }
        updatePixelFrame();
        updateCenter();
        StoreOldGeometry();
        StartCreatingFreePolygon = true;
        TDRect frame;
        ComputePixelRect(FGraphBitmap, frame);
        const TBkgStyle kept = BkgStyle;
        BkgStyle = bksClear;
        DrawShape(nullptr, nullptr, frame, Teta, FCenter, Param, ParamSup, ParamArray,
                  ParamSupArray, 1, true, clWhite);
        BkgStyle = kept;
    } else if (StartCreatingFreePolygon && !value) {
        StartCreatingFreePolygon = false;
        ApplyRotation();
        // The controls of the smoothed curve made from the points.
        TShapeRequest rq;
        rq.Box = FRealPixelRect;
        rq.Angle = Teta;
        rq.Centre = FCenter;
        rq.ParamArray = ParamArray;
        rq.Finished = true;
        rq.Smooth = true;
        RunShapeRoutine(BitMapObjectType, rq);
        ParamSupArray = rq.ParamSupArray;
        FParamArrayPixels = rq.ParamArrayPoints;
        FParamSupArrayPixels = rq.ParamSupArrayPoints;
        FOldParamSupArray = ParamSupArray;
        FParamSupArrayDelta.assign(ParamSupArray.size(), TDPoint{});
        if (isFreeShape(BitMapObjectType))
            RefreshFreeShapeFrame();
        if (FOwner)
            FOwner->Redraw();
    }
    StartCreatingFreePolygon = value;
}

void TBitMapObject::AddFreePolygonPoint()
{
    if (!isFreeShape(BitMapObjectType))
        return;
    if (ParamArray.empty())
        ParamArray.push_back({0, 0});
    if (ParamArray.size() >= size_t(MaxFreePoints)) {
        // The shape is full: its creation ends and it is left selected.
        if (FOwner)
            FOwner->UnSelectImageObjectsWithoutDrawing();
        SetParamArrayStartDragging(false);
        SetStartCreatingFreePolygon(false);
        SetIsSelect(true);
        if (FOwner)
            FOwner->UnCheckTBToolBarInsererItems();
        return;
    }
    ParamArray.push_back(ParamArray.back());
}

void TBitMapObject::RefreshFreeShapeFrame()
{
    ApplyRotation();
    const bool creating = StartCreatingFreePolygon;
    StartCreatingFreePolygon = false;
    FDragPointIndex = int(ParamArray.size()) - 1;
    SetParamArrayStartDragging(true);
    DragParamArrayPointTo(true, 0, 0);
    SetParamArrayStartDragging(false);
    ApplyRotation();
    StartCreatingFreePolygon = creating;
}

} // namespace jorvane
