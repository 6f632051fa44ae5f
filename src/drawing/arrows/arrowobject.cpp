#include "drawing/arrows/arrowobject.h"

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/objects/pixeladd.h"
#include "documents/graphparam.h"
#include "drawing/objects/drawinghost.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

int headIndex(int32_t size)
{
    return std::clamp(size, 1, 9) - 1;
}

TGPenStyle penStyleOf(uint8_t v)
{
    return v <= gpsClear ? TGPenStyle(v) : gpsSolid;
}

TGDashCap capOf(uint8_t v)
{
    return v <= gdCapTriangle ? TGDashCap(v) : gdCapRound;
}

bool isTriangle(uint8_t mode)
{
    return mode == ahmOpenTriangle || mode == ahmFilledTriangle;
}

bool isCircle(uint8_t mode)
{
    return mode == ahmOpenCircle || mode == ahmFilledCircle;
}

// The head triangle in head coordinates, apex first: (0, 0), (Round(3T), Round(-7T)),
// (Round(-3T), Round(-7T)).
TDynArrayTPoint headTriangle(int32_t size)
{
    const double s = ArrowTriangleScale[size_t(headIndex(size))];
    const TPoint a{RoundToInt32(-3 * s), RoundToInt32(-7 * s)};
    const TPoint b{0, 0};
    const TPoint c{RoundToInt32(3 * s), RoundToInt32(-7 * s)};
    return {b, c, a};
}

TDPoint rotatedAroundD(TDPoint p, double angle, TPoint centre)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    return {ca * p.X - sa * p.Y + centre.X, sa * p.X + ca * p.Y + centre.Y};
}

// The points IsInRect and the outline take for one head, in head coordinates.
TDynArrayTPoint headTestPoints(uint8_t mode, const TDynArrayTPoint &triangle,
                               const std::vector<double> &circle, int32_t width)
{
    TDynArrayTPoint pts;
    if (isTriangle(mode) && !triangle.empty()) {
        pts = triangle;
        pts.push_back(triangle.front());
    } else if (isCircle(mode) && !circle.empty()) {
        const double u = width / 2 + circle[0] + 1;
        const int n = std::max(1, RoundToInt32(2 * std::numbers::pi * u * 0.5));
        const double step = 2 * std::numbers::pi / n;
        for (int k = 0; k <= n; ++k)
            pts.push_back({RoundToInt32(std::cos(k * step) * u), RoundToInt32(std::sin(k * step) * u)});
    }
    return pts;
}

} // namespace

TArrowObject::TArrowObject(IDrawingHost *owner, QImage *graphBitmap)
    : FBitmap(graphBitmap), FOwner(owner)
{
    GraphObjectType = gotArrowObject;
    IZProf = owner ? owner->MaxObjectLevel() + 1 : 1;
    if (owner) {
        const TArrowStyleParam &st = owner->GraphParam().ArrowStyle;
        LineColor = st.LineColor;
        FLineWidth = st.LineWidth;
        FLinePenStyle = penStyleOf(st.LinePenStyle);
        FLineCap = capOf(st.LineDashCap);
        FDirX = st.LastDirX;
        FDirY = st.LastDirY;
        FLength = st.LastLength;
        StartArrowColor = st.StartArrowColor;
        FStartWidth = st.StartArrowWidth;
        FStartArrowMode = st.StartArrowKind <= ahmFilledCircle ? st.StartArrowKind : 0;
        FStartArrowSize = std::clamp(st.StartArrowSize, 1, 9);
        FStartPenStyle = penStyleOf(st.StartArrowPenStyle);
        EndArrowColor = st.EndArrowColor;
        FEndWidth = st.EndArrowWidth;
        FEndArrowMode = st.EndArrowKind <= ahmFilledCircle ? st.EndArrowKind : 0;
        FEndArrowSize = std::clamp(st.EndArrowSize, 1, 9);
        FEndPenStyle = penStyleOf(st.EndArrowPenStyle);
    }
    BIsArrow = FStartArrowMode != 0 || FEndArrowMode != 0;
    LineStyle = BIsArrow ? lsArrow : lsLine;
    IsSelect = false;
    FHandleRadius = 3.0;
    UpdateGeometry();
}

// ---------------------------------------------------------------- geometry

void TArrowObject::updateScales()
{
    if (!FBitmap || FXMax == FXMin || FYMax == FYMin)
        return;
    FScaleX = (FBitmap->width() - 1) / (FXMax - FXMin);
    FScaleY = (FBitmap->height() - 1) / (FYMax - FYMin);
}

void TArrowObject::pendingPixels()
{
    LeftStart = RoundToInt32((FXStart + FDWorldXStart - FXMin) * FScaleX);
    TopStart = RoundToInt32((FYMax - (FYStart + FDWorldYStart)) * FScaleY);
    LeftEnd = RoundToInt32((FXEnd + FDWorldXEnd - FXMin) * FScaleX);
    TopEnd = RoundToInt32((FYMax - (FYEnd + FDWorldYEnd)) * FScaleY);
}

void TArrowObject::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    if (xMax == xMin || yMax == yMin)
        return;
    updateScales();
    pendingPixels();
    UpdateGeometry();
}

void TArrowObject::rebuildBody(bool extendTriangleCap)
{
    const double dx = double(LeftEnd) - LeftStart, dy = double(TopEnd) - TopStart;
    const double len = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
    const int32_t h = (std::clamp(FLineWidth, -1000000, 1000000) - 1) / 2;
    FBodyRect = {0, -h - 1, RoundToInt32(len), h + 1};
    if (FLineCap == gdCapRound || (extendTriangleCap && FLineCap == gdCapTriangle)) {
        FBodyRect.Left = -h - 1;
        FBodyRect.Right = RoundToInt32(len + h + 1);
    }
    FOrigin = {LeftStart, TopStart};
}

void TArrowObject::UpdatePixelGeometry(TRect &r)
{
    if (FXMax == FXMin || FYMax == FYMin)
        return;
    updateScales();
    pendingPixels();
    r = {LeftStart, TopStart, LeftEnd, TopEnd};
    FStartAnchor = {LeftStart, TopStart};
    FEndAnchor = {LeftEnd, TopEnd};
    rebuildBody(false);
    FAngle = SafeArcTan2(double(TopEnd) - TopStart, double(LeftEnd) - LeftStart);
    FStartHeadAngle = FAngle + HalfPi;
    FEndHeadAngle = FAngle - HalfPi;
}

void TArrowObject::UpdateGeometry()
{
    FStartHeadPoints.clear();
    FEndHeadPoints.clear();
    FStartHeadCircle.clear();
    FEndHeadCircle.clear();
    FAngle = SafeArcTan2(double(TopEnd) - TopStart, double(LeftEnd) - LeftStart);
    FStartHeadAngle = FAngle + HalfPi;
    FEndHeadAngle = FAngle - HalfPi;
    if (isTriangle(FStartArrowMode)) {
        FStartHeadPoints = headTriangle(FStartArrowSize);
        FStartAnchor = {LeftStart, TopStart};
    } else if (isCircle(FStartArrowMode)) {
        FStartHeadCircle = {2.0 * ArrowCircleScale[size_t(headIndex(FStartArrowSize))], 0.0};
        FStartAnchor = {LeftStart, TopStart};
    }
    if (isTriangle(FEndArrowMode)) {
        FEndHeadPoints = headTriangle(FEndArrowSize);
        FEndAnchor = {LeftEnd, TopEnd};
    } else if (isCircle(FEndArrowMode)) {
        FEndHeadCircle = {2.0 * ArrowCircleScale[size_t(headIndex(FEndArrowSize))], 0.0};
        FEndAnchor = {LeftEnd, TopEnd};
    }
    TRect r = FPixelRect;
    UpdatePixelGeometry(r);
    FPixelRect = r;
}

void TArrowObject::StoreDirection()
{
    const double dx = double(LeftEnd) - LeftStart, dy = double(TopEnd) - TopStart;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len != 0) {
        FDirX = dx / len;
        FDirY = dy / len;
        FLength = RoundToInt32(len);
    } else {
        FDirX = FDirY = 0;
        FLength = 0;
    }
    if (FOwner) {
        TArrowStyleParam &st = FOwner->GraphParam().ArrowStyle;
        st.LastDirX = FDirX;
        st.LastDirY = FDirY;
        st.LastLength = FLength;
    }
}

// ---------------------------------------------------------------- pending moves

namespace {

double worldMove(double pixels, double scale)
{
    return scale != 0 ? pixels / scale : 0.0;
}

} // namespace

void TArrowObject::SetDXIStart(int32_t value)
{
    updateScales();
    DXIStart = value;
    FDWorldXStart = worldMove(value, FScaleX);
    LeftStart = AddPixels(RoundToInt32(FScaleX * (FXStart - FXMin)), value);
    UpdateGeometry();
    StoreDirection();
}

void TArrowObject::SetDYIStart(int32_t value)
{
    updateScales();
    DYIStart = value;
    FDWorldYStart = worldMove(value, FScaleY);
    TopStart = AddPixels(RoundToInt32(FScaleY * (FYMax - FYStart)), -int64_t(value));
    UpdateGeometry();
    StoreDirection();
}

void TArrowObject::SetDXIEnd(int32_t value)
{
    updateScales();
    DXIEnd = value;
    FDWorldXEnd = worldMove(value, FScaleX);
    LeftEnd = AddPixels(RoundToInt32(FScaleX * (FXEnd - FXMin)), value);
    UpdateGeometry();
    StoreDirection();
}

void TArrowObject::SetDYIEnd(int32_t value)
{
    updateScales();
    DYIEnd = value;
    FDWorldYEnd = worldMove(value, FScaleY);
    TopEnd = AddPixels(RoundToInt32(FScaleY * (FYMax - FYEnd)), -int64_t(value));
    UpdateGeometry();
    StoreDirection();
}

void TArrowObject::SetPixelOffsetsFloat(double dxStart, double dyStart, double dxEnd,
                                        double dyEnd)
{
    updateScales();
    DXIStart = RoundToInt32(dxStart);
    DYIStart = RoundToInt32(dyStart);
    DXIEnd = RoundToInt32(dxEnd);
    DYIEnd = RoundToInt32(dyEnd);
    FDWorldXStart = worldMove(dxStart, FScaleX);
    FDWorldYStart = worldMove(dyStart, FScaleY);
    FDWorldXEnd = worldMove(dxEnd, FScaleX);
    FDWorldYEnd = worldMove(dyEnd, FScaleY);
    LeftStart = AddPixels(RoundToInt32(FScaleX * (FXStart - FXMin)), DXIStart);
    TopStart = AddPixels(RoundToInt32(FScaleY * (FYMax - FYStart)), -int64_t(DYIStart));
    LeftEnd = AddPixels(RoundToInt32(FScaleX * (FXEnd - FXMin)), DXIEnd);
    TopEnd = AddPixels(RoundToInt32(FScaleY * (FYMax - FYEnd)), -int64_t(DYIEnd));
}

void TArrowObject::SetPixelOffsets(int32_t dxStart, int32_t dyStart, int32_t dxEnd, int32_t dyEnd)
{
    SetPixelOffsetsFloat(dxStart, dyStart, dxEnd, dyEnd);
}

void TArrowObject::ApplyPendingOffsets()
{
    for (double m : {FDWorldXStart, FDWorldYStart, FDWorldXEnd, FDWorldYEnd})
        if (m != 0 && FOwner)
            FOwner->SetModified();
    updateScales();
    pendingPixels();
    FXStart += FDWorldXStart;
    FYStart += FDWorldYStart;
    FXEnd += FDWorldXEnd;
    FYEnd += FDWorldYEnd;
    FStartAnchor = {LeftStart, TopStart};
    FEndAnchor = {LeftEnd, TopEnd};
    rebuildBody(true);
    FAngle = SafeArcTan2(double(TopEnd) - TopStart, double(LeftEnd) - LeftStart);
    FStartHeadAngle = FAngle + HalfPi;
    FEndHeadAngle = FAngle - HalfPi;
    FDWorldXStart = FDWorldYStart = FDWorldXEnd = FDWorldYEnd = 0;
    DXIStart = DYIStart = DXIEnd = DYIEnd = 0;
}

void TArrowObject::SetStartPoint(double x, double y)
{
    updateScales();
    FXStart = x;
    FYStart = y;
    ApplyPendingOffsets();
    UpdateGeometry();
}

void TArrowObject::SetPoints(double x1, double y1, double x2, double y2)
{
    updateScales();
    FXStart = x1;
    FYStart = y1;
    FXEnd = x2;
    FYEnd = y2;
    FDWorldXStart = FDWorldYStart = FDWorldXEnd = FDWorldYEnd = 0;
    DXIStart = DYIStart = DXIEnd = DYIEnd = 0;
    if (FXMax != FXMin && FYMax != FYMin)
        pendingPixels();
    UpdateGeometry();
}

// ---------------------------------------------------------------- queries

bool TArrowObject::HitTest(int x, int y, int &part) const
{
    if (!FBitmap || x < 0 || y < 0 || x > FBitmap->width() - 1 || y > FBitmap->height() - 1)
        return false;
    const TPoint p{x, y};
    bool hit = PointInRotatedRect(p, FBodyRect, FOrigin, FAngle);
    auto headHit = [&](uint8_t mode, const TDynArrayTPoint &tri, const std::vector<double> &circle,
                       TPoint anchor, double angle, int32_t width) {
        if (isTriangle(mode) && !tri.empty()) {
            TDynArrayTPoint poly = tri;
            poly.push_back(tri.front());
            return PointInRotatedPolygon(p, poly.data(), int(poly.size()), anchor, angle);
        }
        if (isCircle(mode) && !circle.empty()) {
            const double r = mode == ahmOpenCircle ? width * 0.5 + circle[0] : circle[0];
            return PointInDisc(p, anchor, r);
        }
        return false;
    };
    hit = hit || headHit(FStartArrowMode, FStartHeadPoints, FStartHeadCircle, FStartAnchor,
                         FStartHeadAngle, FStartWidth);
    hit = hit || headHit(FEndArrowMode, FEndHeadPoints, FEndHeadCircle, FEndAnchor,
                         FEndHeadAngle, FEndWidth);
    bool nearStart = false, nearEnd = false;
    if (IsSelect) {
        const double lim = (FHandleRadius + 1) * (FHandleRadius + 1);
        auto near = [&](int32_t hx, int32_t hy) {
            const double dx = double(x) - hx, dy = double(y) - hy;
            return dx * dx + dy * dy < lim;
        };
        nearStart = near(LeftStart, TopStart);
        nearEnd = near(LeftEnd, TopEnd);
    }
    part = -1;
    const bool result = hit || nearStart || nearEnd;
    if (result)
        part = 0;
    if (nearStart)
        part = 1;
    if (nearEnd)
        part = 2;
    return result;
}

bool TArrowObject::IsInRect(const TRect &r) const
{
    const TRect box{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom),
                    std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
    if (box.Left == 0 && box.Right == 0)
        return false;
    const TPoint corners[4] = {{FBodyRect.Left, FBodyRect.Top},
                               {FBodyRect.Right, FBodyRect.Top},
                               {FBodyRect.Right, FBodyRect.Bottom},
                               {FBodyRect.Left, FBodyRect.Bottom}};
    for (TPoint c : corners)
        if (!PointInRotatedRectAround(c, box, FOrigin, FAngle))
            return false;
    for (TPoint c : headTestPoints(FStartArrowMode, FStartHeadPoints, FStartHeadCircle, FStartWidth))
        if (!PointInRotatedRectAround(c, box, FStartAnchor, FStartHeadAngle))
            return false;
    for (TPoint c : headTestPoints(FEndArrowMode, FEndHeadPoints, FEndHeadCircle, FEndWidth))
        if (!PointInRotatedRectAround(c, box, FEndAnchor, FEndHeadAngle))
            return false;
    return true;
}

void TArrowObject::GetOutlinePoints(TDynArrayTDPoint &points) const
{
    points.clear();
    const TPoint corners[4] = {{FBodyRect.Left, FBodyRect.Top},
                               {FBodyRect.Right, FBodyRect.Top},
                               {FBodyRect.Right, FBodyRect.Bottom},
                               {FBodyRect.Left, FBodyRect.Bottom}};
    for (TPoint c : corners)
        points.push_back(rotatedAroundD(PointToDPoint(c), FAngle, FOrigin));
    for (TPoint c : headTestPoints(FStartArrowMode, FStartHeadPoints, FStartHeadCircle, FStartWidth))
        points.push_back(rotatedAroundD(PointToDPoint(c), FStartHeadAngle, FStartAnchor));
    for (TPoint c : headTestPoints(FEndArrowMode, FEndHeadPoints, FEndHeadCircle, FEndWidth))
        points.push_back(rotatedAroundD(PointToDPoint(c), FEndHeadAngle, FEndAnchor));
}

bool TArrowObject::GetFUseFocus() const
{
    return options().DRAGGINGMODE == 1;
}

// ---------------------------------------------------------------- interaction

void TArrowObject::redrawOwner()
{
    if (FOwner)
        FOwner->Redraw();
}

void TArrowObject::SetIsSelect(bool value)
{
    if (IsSelect && !value) {
        IsSelect = false;
        redrawOwner();
    } else if (!IsSelect && value) {
        IsSelect = true;
        FRepainting = true;
        DrawSelection(FBitmap);
        if (FOwner)
            FOwner->OnPaint();
        FRepainting = false;
    }
    IsSelect = value;
}

void TArrowObject::setDraggingFlag(bool &flag, bool value, bool midPoints)
{
    FShownDragSegment = {};
    // Only the whole-line drag takes the midpoints.
    const TDPoint mid = FOldMidPoint, mid2 = FOldMidPoint2;
    StoreOldGeometry();
    if (!midPoints) {
        FOldMidPoint = mid;
        FOldMidPoint2 = mid2;
    }
    if (!flag && value) {
        flag = true;
        FRepainting = true;
        if (FOwner)
            FOwner->OnPaint();
        FRepainting = false;
    }
    flag = value;
}

void TArrowObject::StoreOldGeometry()
{
    FOldLeftStart = (FXStart + FDWorldXStart - FXMin) * FScaleX;
    FOldTopStart = (FYMax - (FYStart + FDWorldYStart)) * FScaleY;
    FOldLeftEnd = (FXEnd + FDWorldXEnd - FXMin) * FScaleX;
    FOldTopEnd = (FYMax - (FYEnd + FDWorldYEnd)) * FScaleY;
    FOldMidPoint = {(FOldLeftStart + FOldLeftEnd) / 2, (FOldTopStart + FOldTopEnd) / 2};
    FOldMidPoint2 = FOldMidPoint;
}

void TArrowObject::SetStartDragging(bool value)
{
    setDraggingFlag(StartDragging, value, true);
}

void TArrowObject::SetStartStartDragging(bool value)
{
    setDraggingFlag(StartStartDragging, value, false);
}

void TArrowObject::SetStartEndDragging(bool value)
{
    setDraggingFlag(StartEndDragging, value, false);
}

void TArrowObject::UpdateCursor(int x1, int y1, int x2, int y2, int part)
{
    if (!FOwner || part < 0)
        return;
    const bool dragging = StartDragging || StartStartDragging || StartEndDragging;
    int cursor;
    if (part == 0)
        cursor = dragging ? crSize1MDown : crSize1;
    else if (dragging)
        cursor = crMyCross;
    else
        cursor = (int64_t(x1) - x2) * (int64_t(y1) - y2) > 0 ? crSizeNWSE : crSizeNESW;
    FOwner->SetImageCursor(cursor);
}

void TArrowObject::SetLineStyle(TLineStyle value)
{
    if (value == LineStyle)
        return;
    LineStyle = value;
    FStartArrowMode = ahmNone;
    FEndArrowMode = value == lsArrow ? ahmFilledTriangle : ahmNone;
}

void TArrowObject::Assign(const TArrowObject &s)
{
    IZProf = s.IZProf;
    GraphObjectType = s.GraphObjectType;
    FXStart = s.FXStart;
    FYStart = s.FYStart;
    FXEnd = s.FXEnd;
    FYEnd = s.FYEnd;
    TopStart = s.TopStart;
    LeftStart = s.LeftStart;
    TopEnd = s.TopEnd;
    LeftEnd = s.LeftEnd;
    DXIStart = s.DXIStart;
    DYIStart = s.DYIStart;
    DXIEnd = s.DXIEnd;
    DYIEnd = s.DYIEnd;
    FXMin = s.FXMin;
    FXMax = s.FXMax;
    FYMin = s.FYMin;
    FYMax = s.FYMax;
    FBitmap = s.FBitmap;
    FOwner = s.FOwner;
    FGroup = s.FGroup;
    FPixelRect = s.FPixelRect;
    BHandled = s.BHandled;
    FRepainting = s.FRepainting;
    IsSelect = s.IsSelect;
    IsBeingModified = s.IsBeingModified;
    LineColor = s.LineColor;
    FLineWidth = s.FLineWidth;
    FLinePenStyle = s.FLinePenStyle;
    FLineCap = s.FLineCap;
    FBodyRect = s.FBodyRect;
    FAngle = s.FAngle;
    LineStyle = s.LineStyle;
    StartArrowColor = s.StartArrowColor;
    FStartWidth = s.FStartWidth;
    FStartArrowMode = s.FStartArrowMode;
    FStartArrowSize = s.FStartArrowSize;
    FStartPenStyle = s.FStartPenStyle;
    FStartHeadPoints = s.FStartHeadPoints;
    FStartHeadCircle = s.FStartHeadCircle;
    FStartHeadAngle = s.FStartHeadAngle;
    EndArrowColor = s.EndArrowColor;
    FEndWidth = s.FEndWidth;
    FEndArrowMode = s.FEndArrowMode;
    FEndArrowSize = s.FEndArrowSize;
    FEndPenStyle = s.FEndPenStyle;
    FEndHeadPoints = s.FEndHeadPoints;
    FEndHeadCircle = s.FEndHeadCircle;
    FEndHeadAngle = s.FEndHeadAngle;
    BIsArrow = s.BIsArrow;
    BDrawnSomething = s.BDrawnSomething;
    FDirX = s.FDirX;
    FDirY = s.FDirY;
    FLength = s.FLength;
    FStartAnchor = s.FStartAnchor;
    FEndAnchor = s.FEndAnchor;
    FOrigin = s.FOrigin;
    FHandleRadius = s.FHandleRadius;
}

void TArrowObject::ShowPopup(int x, int y)
{
    FChanged = false;
    IsBeingModified = true;
    if (FOwner)
        FOwner->ShowArrowPopup(*this, x, y);
    IsBeingModified = false;
    if (FChanged) {
        redrawOwner();
        FChanged = false;
    }
    if (FOwner)
        FOwner->UnCheckTBToolBarInsererItems();
    CommitEdit();
}

void TArrowObject::CommitEdit()
{
    ApplyPendingOffsets();
    UpdateGeometry();
    StoreDirection();
    if (FOwner) {
        TArrowStyleParam &st = FOwner->GraphParam().ArrowStyle;
        st.LineColor = LineColor;
        st.LineWidth = FLineWidth;
        st.LinePenStyle = FLinePenStyle;
        st.LineDashCap = FLineCap;
        if (LineStyle == lsArrow) {
            st.StartArrowColor = StartArrowColor;
            st.StartArrowWidth = FStartWidth;
            st.StartArrowKind = FStartArrowMode;
            st.StartArrowSize = FStartArrowSize;
            st.StartArrowPenStyle = FStartPenStyle;
            st.EndArrowColor = EndArrowColor;
            st.EndArrowWidth = FEndWidth;
            st.EndArrowKind = FEndArrowMode;
            st.EndArrowSize = FEndArrowSize;
            st.EndArrowPenStyle = FEndPenStyle;
        }
        FOwner->SetModified();
    }
}

} // namespace jorvane
