// A group's frame: fitted around its members' outlines, kept through zooms, and moved,
// resized, turned and mirrored with every member following; the commit that makes a drag
// final and fits the frame again.
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecthelpers.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/shapes/shapeframe.h"
#include "drawing/text/textobject.h"

#include "common/program/options.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace jorvane {

namespace {

// Each edge is rounded by itself, so a frame of unchanged size can come out one pixel wider or
// narrower after a move. A mirrored frame keeps its reversed edges.
TRect wholePixels(const TDRect &r)
{
    return {RoundToInt32(r.Left), RoundToInt32(r.Top), RoundToInt32(r.Right),
            RoundToInt32(r.Bottom)};
}

// The shift is in pixels, with y growing downwards. Both edges of an axis take the same amount, so
// size and mirroring stay as they were.
TDRect moved(const TDRect &r, TDPoint d)
{
    return MakeDRect(r.Left + d.X, r.Top + d.Y, r.Right + d.X, r.Bottom + d.Y);
}

// The size of a frame for a resize: |Right - Left| - 1, negative for a mirrored frame.
double signedSpan(double a, double b, bool replaceZero)
{
    // The right and bottom edges lie one past the last pixel, hence the 1 taken off: edges 10 and
    // 111 give 100, and the mirrored pair 111 and 10 gives -100.
    double s = std::fabs(b - a) - 1;
    // A span used as a divisor must not be zero. A frame with edges 10 and 11 would give 0, so the
    // caller that divides asks for 1 instead.
    if (replaceZero && s == 0)
        s = 1;
    return a > b ? -s : s;
}

// A point turned by the step of a group's turn about the pivot.
struct TTurn {
    // P is the pivot, c and s the cosine and sine of the step. Pixel y grows downwards, so a
    // positive angle turns anticlockwise on the screen: after a quarter turn, a point 10 to the
    // right of the pivot lies 10 above it.
    TDPoint P;
    double c, s;
    TDPoint operator()(TDPoint q) const
    {
        const double dx = q.X - P.X, dy = q.Y - P.Y;
        return {P.X + c * dx + s * dy, P.Y - s * dx + c * dy};
    }
    // How far a point travels in the turn. Frames are stored unturned with their angle beside
    // them, so a frame is turned by sliding it by its centre's shift and changing the angle, not
    // by turning its corners.
    TDPoint shift(TDPoint q) const
    {
        const TDPoint t = (*this)(q);
        return {t.X - q.X, t.Y - q.Y};
    }
};

// A point moved by a resize: its coordinates in the frame's axes scaled about the old centre,
// then placed about the new one.
struct TScale {
    // kW and kH scale along the frame's width and height, and a negative factor mirrors. (ux, uy)
    // is the width axis in pixels and (vx, vy) the height axis, both of length one and at right
    // angles for the given angle.
    double kW, kH;
    TDPoint O, N;
    double ux, uy, vx, vy;
    TScale(double kw, double kh, TDPoint o, TDPoint n, double teta)
        : kW(kw), kH(kh), O(o), N(n), ux(std::cos(teta)), uy(-std::sin(teta)),
          vx(std::sin(teta)), vy(std::cos(teta))
    {
    }
    // For differences between points, so no centre enters. The vector is split along the two axes,
    // each part is scaled, and the parts are joined again: at angle 0 with kW 2 and kH 1, (3, 4)
    // becomes (6, 4).
    TDPoint vector(TDPoint d) const
    {
        const double a = (d.X * ux + d.Y * uy) * kW, b = (d.X * vx + d.Y * vy) * kH;
        return {a * ux + b * vx, a * uy + b * vy};
    }
    TDPoint operator()(TDPoint p) const
    {
        const TDPoint d = vector({p.X - O.X, p.Y - O.Y});
        return {N.X + d.X, N.Y + d.Y};
    }
};

} // namespace

// ---------------------------------------------------------------- frames

TDRect TGroupObject::PixelFrameOf(const TDRect &w) const
{
    // Pending world offsets are added here, so a stored world frame gives its moved pixel frame
    // before any commit. World y grows upwards and pixel y downwards, so vertical edges are
    // measured down from FYMax and a positive top offset lifts the edge on the screen.
    return MakeDRect((w.Left + FDXLeft - FXMin) * FPixPerUnitX,
                     (FYMax - (w.Top + FDYTop)) * FPixPerUnitY,
                     (w.Right + FDXRight - FXMin) * FPixPerUnitX,
                     (FYMax - (w.Bottom + FDYBottom)) * FPixPerUnitY);
}

// The way back from PixelFrameOf, but pending offsets are not taken off. The result already
// contains any move present in the pixel frame, so the offsets must be cleared before it goes
// through PixelFrameOf again, or the move counts twice.
TDRect TGroupObject::WorldFrameOf(const TDRect &p) const
{
    return MakeDRect(FXMin + perScale(p.Left, FPixPerUnitX), FYMax - perScale(p.Top, FPixPerUnitY),
                     FXMin + perScale(p.Right, FPixPerUnitX),
                     FYMax - perScale(p.Bottom, FPixPerUnitY));
}

// Finds the smallest box around the outlines whose sides follow the angle teta, then returns it
// unturned about the same centre. Whoever uses the result has to keep the angle with it.
TDRect TGroupObject::ComputeFrame(bool withBorders, double teta)
{
    TDynArrayTDPoint points;
    if (withBorders)
        GetOutlineWithBorder(points);
    else
        GetOutline(points);
    // Without this a group with no outline would carry the infinite start values below into its
    // frame; it gets a zero frame instead.
    if (points.empty())
        return TDRect{};
    const double ux = std::cos(teta), uy = -std::sin(teta);
    const double vx = std::sin(teta), vy = std::cos(teta);
    double aMin = std::numeric_limits<double>::infinity(), aMax = -aMin;
    double bMin = aMin, bMax = -aMin;
    for (const TDPoint &p : points) {
        // Points are measured along the turned axes. For corners (0,0), (10,0), (10,4), (0,4) and
        // a quarter turn, a is -y and runs from -4 to 0, while b is x and runs from 0 to 10.
        const double a = p.X * ux + p.Y * uy, b = p.X * vx + p.Y * vy;
        aMin = std::min(aMin, a);
        aMax = std::max(aMax, a);
        bMin = std::min(bMin, b);
        bMax = std::max(bMax, b);
    }
    const double ca = (aMin + aMax) / 2, cb = (bMin + bMax) / 2;
    // The middle is turned back into pixel axes before the half sizes are applied. In the
    // quarter-turn example ca is -2 and cb is 5, which gives centre (5, 2), half sizes 2 and 5,
    // and the frame (3, -3, 7, 7).
    const double cx = ca * ux + cb * vx, cy = ca * uy + cb * vy;
    const double hw = (aMax - aMin) / 2, hh = (bMax - bMin) / 2;
    return MakeDRect(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Rebuilds all the group's frames from its members as they stand, so the members must have taken
// their moves first. The current frame supplies nothing but its orientation; its size and place
// are replaced.
void TGroupObject::Refit(const TDRect &current)
{
    const TDRect S = ComputeFrame(false, Teta);
    const TDRect U = ComputeFrame(true, Teta);
    // Callers pass the group's own frame fields by reference, and these are overwritten below. The
    // two mirror flags must therefore be read before the first assignment.
    const bool H = current.Left > current.Right;
    const bool V = current.Top > current.Bottom;
    auto oriented = [H, V](const TDRect &f) {
        TDRect r;
        // The extra 1 makes the far edge lie one past the last pixel. An outline from 10 to 50
        // gives Left 10 and Right 51, or Left 51 and Right 10 when mirrored.
        r.Left = H ? f.Right + 1 : f.Left;
        r.Right = H ? f.Left : f.Right + 1;
        r.Top = V ? f.Bottom + 1 : f.Top;
        r.Bottom = V ? f.Top : f.Bottom + 1;
        return r;
    };
    FGroupPixelDRect = oriented(S);
    FOuterPixelDRect = oriented(U);
    FOuterWorldRect = WorldFrameOf(FOuterPixelDRect);
    FGroupWorldRect = WorldFrameOf(FGroupPixelDRect);
    FGroupCenter = frameCentre(FGroupPixelDRect);
    FGroupPixelRect = wholePixels(FGroupPixelDRect);
    FRealPixelRect = FGroupPixelDRect;
    FHandleRect = FOuterPixelDRect;
    FWorldRect = FGroupWorldRect;
    FPixelRect = FGroupPixelRect;
    FCenter = FGroupCenter;
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    FWidthWorld = perScale(Width, FPixPerUnitX);
    FHeightWorld = perScale(Height, FPixPerUnitY);
    // The new frames come from the members' present outlines, so older offsets no longer apply to
    // them. Left in place, they would be added again by the next PixelFrameOf.
    FDXLeft = FDXRight = FDYTop = FDYBottom = 0;
    DXILeft = DXIRight = DYITop = DYIBottom = 0;
}

// The world frame stays fixed while its pixel frame is made again for the new window. The members
// get the window too, and the group is fitted round them afterwards if the scale has changed.
void TGroupObject::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    const double oldX = FPixPerUnitX, oldY = FPixPerUnitY;
    // A window without width or height has no scale. It is refused before any field changes, so
    // the former window stays in force.
    if (xMax == xMin || yMax == yMin)
        return;
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    updateScales();
    // The first scales the group receives are kept as its initial ones. Later zooms leave them
    // alone, since they are no longer both zero.
    if (FInitPixPerUnitX == 0 && FInitPixPerUnitY == 0) {
        FInitPixPerUnitX = FPixPerUnitX;
        FInitPixPerUnitY = FPixPerUnitY;
    }
    FWidthWorld = perScale(Width, FPixPerUnitX);
    FHeightWorld = perScale(Height, FPixPerUnitY);
    updatePixelFrame();
    updateCenter();
    FGroupPixelDRect = PixelFrameOf(FGroupWorldRect);
    FGroupPixelRect = wholePixels(FGroupPixelDRect);
    FGroupCenter = frameCentre(FGroupPixelDRect);
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotTextObject:
            static_cast<TTextObject *>(o)->SetWorldWindow(xMin, xMax, yMin, yMax);
            break;
        case gotArrowObject:
            static_cast<TArrowObject *>(o)->SetWorldWindow(xMin, xMax, yMin, yMax);
            break;
        default:
            static_cast<TBitMapObject *>(o)->SetWorldWindow(xMin, xMax, yMin, yMax);
            break;
        }
    }
    // A plain pan leaves both scales equal and needs no new fit. While the group is being created,
    // built or taken apart, its frame is left to those steps. The fit comes after the loop because
    // it reads the members' new outlines.
    if ((FPixPerUnitX == oldX && FPixPerUnitY == oldY) || FGrouping || FUngrouping || FCreating)
        return;
    Refit(FRealPixelRect);
}

// ---------------------------------------------------------------- pending moves

void TGroupObject::SetPixelOffsetsFloat(double left, double top, double right, double bottom)
{
    // The group's own frames take the moves; the members take theirs below.
    updateScales();
    // The whole-pixel copies are rounded, but the world offsets below come from the unrounded
    // values, so fractions of a pixel are not lost from the frame.
    DXILeft = RoundToInt32(left);
    DYITop = RoundToInt32(top);
    DXIRight = RoundToInt32(right);
    DYIBottom = RoundToInt32(bottom);
    FDXLeft = perScale(left, FPixPerUnitX);
    FDXRight = perScale(right, FPixPerUnitX);
    FDYTop = perScale(top, FPixPerUnitY);
    FDYBottom = perScale(bottom, FPixPerUnitY);
    updatePixelFrame();
    FGroupPixelDRect = PixelFrameOf(FGroupWorldRect);
    FGroupPixelRect = wholePixels(FGroupPixelDRect);
    FOuterPixelDRect = PixelFrameOf(FOuterWorldRect);
    FHandleRect = FOuterPixelDRect;
    updateCenter();
    FGroupCenter = frameCentre(FGroupPixelDRect);
    // Every member receives the same pixel amounts. With left equal to right and top equal to
    // bottom this is a plain move; unequal values do not scale members in proportion, which is the
    // work of ResizeFrame.
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotTextObject:
            // Text takes one horizontal and one vertical offset: it can be moved this way but not
            // stretched.
            static_cast<TTextObject *>(o)->SetPixelOffsetsFloat(left, top);
            break;
        case gotArrowObject:
            static_cast<TArrowObject *>(o)->SetPixelOffsetsFloat(left, top, right, bottom);
            break;
        default:
            static_cast<TBitMapObject *>(o)->SetPixelOffsetsFloat(left, top, right, bottom);
            break;
        }
    }
}

void TGroupObject::SetPixelOffsets(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Whole pixels: the same moves, each member taking whole pixels too.
    SetPixelOffsetsFloat(left, top, right, bottom);
}

// These four setters replace the whole set of offsets: setting one edge puts the other three back
// to zero.
void TGroupObject::SetDXILeft(int32_t v) { SetPixelOffsets(v, 0, 0, 0); }
void TGroupObject::SetDXIRight(int32_t v) { SetPixelOffsets(0, 0, v, 0); }
void TGroupObject::SetDYITop(int32_t v) { SetPixelOffsets(0, v, 0, 0); }
void TGroupObject::SetDYIBottom(int32_t v) { SetPixelOffsets(0, 0, 0, v); }

// ---------------------------------------------------------------- resizing

void TGroupObject::DragHandleTo(int handle, bool inObjectAxes, double DX, double DY)
{
    // An unknown handle must stop here. ResizeFrame would otherwise go on to place every member
    // again although no edge had been dragged.
    if (handle < 1 || handle > 8)
        return;
    ResizeFrame([&] { TBitMapObject::DragHandleTo(handle, inObjectAxes, DX, DY); });
}

void TGroupObject::MoveFrameEdges(bool inObjectAxes, double dLeft, double dRight, double dTop,
                                  double dBottom)
{
    ResizeFrame(
        [&] { TBitMapObject::MoveFrameEdges(inObjectAxes, dLeft, dRight, dTop, dBottom); });
}

// The callback moves the edges through the base class; the members then follow by the ratio of the
// new frame to the one stored at drag start. Measuring from the stored frame each time keeps the
// steps of a long drag from piling up.
void TGroupObject::ResizeFrame(const std::function<void()> &pendingMoves)
{
    const double w0 = signedSpan(FOldGroupPixelDRect.Left, FOldGroupPixelDRect.Right, true);
    const double h0 = signedSpan(FOldGroupPixelDRect.Top, FOldGroupPixelDRect.Bottom, true);
    const TDPoint oldCentre = FOldGroupCenter;
    pendingMoves();
    // The stored world frame plus the pending offsets gives the dragged frame. The outer frame
    // takes the same offsets, since its world copy is not changed until the commit.
    FGroupPixelDRect = PixelFrameOf(FOldGroupWorldRect);
    FGroupPixelRect = wholePixels(FGroupPixelDRect);
    FOuterPixelDRect = PixelFrameOf(FOuterWorldRect);
    FHandleRect = FOuterPixelDRect;
    FGroupCenter = frameCentre(FGroupPixelDRect);
    // A new size of zero is allowed here because it is not a divisor. From edges 0 and 101 to 0
    // and 201 the factor is 200 / 100 = 2; dragged over to 101 and 0 it is -100 / 100 = -1, a
    // mirror.
    const double w1 = signedSpan(FGroupPixelDRect.Left, FGroupPixelDRect.Right, false);
    const double h1 = signedSpan(FGroupPixelDRect.Top, FGroupPixelDRect.Bottom, false);
    ScaleMembers(w1 / w0, h1 / h0, oldCentre, FGroupCenter, Teta);
}

// Members are placed from their own drag-start copies, so this can run again at each step of a
// drag with new factors. Those copies must be up to date when the drag begins.
void TGroupObject::ScaleMembers(double kW, double kH, TDPoint oldCentre, TDPoint newCentre,
                                double teta)
{
    const TScale move(kW, kH, oldCentre, newCentre, teta);
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject:
            // The inner group's members get the outer centres, factors and angle unchanged, so
            // nesting makes no difference to where a shape lands. The inner group's own frame is
            // not touched here.
            static_cast<TGroupObject *>(o)->ScaleMembers(kW, kH, oldCentre, newCentre, teta);
            break;
        case gotBitMapObject: {
            auto *s = static_cast<TBitMapObject *>(o);
            const TDRect &f = s->FOldRealPixelRect;
            const double w0 = signedSpan(f.Left, f.Right, false);
            const double h0 = signedSpan(f.Top, f.Bottom, false);
            const double d = s->Teta - teta;
            // A shape lying more crosswise than lengthwise to the group has its width along the
            // group's height, so the factors swap. With the group at 0 and the shape at a quarter
            // turn, its width is scaled by kH.
            const bool across = std::fabs(std::sin(d)) > std::fabs(std::cos(d));
            const double w = across ? w0 * kH : w0 * kW;
            const double h = across ? h0 * kW : h0 * kH;
            const TDPoint C = move(s->FOldCenter);
            // The edges are rebuilt round the new centre with the far edge one past the end.
            // Centre 50 and width 20 give 40 and 61; width -20 gives 61 and 40, which signedSpan
            // reads back as 20 and -20.
            const double left = w > 0 ? C.X - w / 2 : C.X - w / 2 + 1;
            const double right = w > 0 ? C.X + w / 2 + 1 : C.X + w / 2;
            const double top = h > 0 ? C.Y - h / 2 : C.Y - h / 2 + 1;
            const double bottom = h > 0 ? C.Y + h / 2 + 1 : C.Y + h / 2;
            // Offsets are counted from the stored frame. The vertical ones change sign because an
            // offset is positive upwards while pixel y grows downwards.
            s->SetPixelOffsetsFloat(left - f.Left, -(top - f.Top), right - f.Right,
                                    -(bottom - f.Bottom));
            s->SetFBkgHasChanged(true);
            s->FHasChanged = true;
            break;
        }
        case gotTextObject: {
            auto *t = static_cast<TTextObject *>(o);
            const TDRect &b = t->FOldFrameBox;
            const double w0 = std::fabs(b.Right - b.Left) - 1;
            const double h0 = std::fabs(b.Bottom - b.Top) - 1;
            // Text keeps its size and just its centre follows the resize. The 1 taken off allows
            // for the far edge: box edges 10 and 31 give centre 20 and span 20, so an unmoved
            // centre yields an offset of exactly 20 - 10 - 10 = 0.
            const TDPoint C = move({(b.Left + b.Right - 1) / 2, (b.Top + b.Bottom - 1) / 2});
            t->SetPixelOffsetsFloat(C.X - w0 / 2 - b.Left, -(C.Y - h0 / 2 - b.Top));
            t->FBkgHasChanged = true;
            break;
        }
        case gotArrowObject: {
            auto *a = static_cast<TArrowObject *>(o);
            const TDPoint P1{a->FOldLeftStart, a->FOldTopStart};
            const TDPoint P2{a->FOldLeftEnd, a->FOldTopEnd};
            // An arrow has no frame to scale, so its direction is scaled as a vector and laid half
            // to each side of the moved midpoint. Each end lands where the point transform would
            // put it, and a mirror swaps sides without special care.
            const TDPoint e = move.vector({P2.X - P1.X, P2.Y - P1.Y});
            const TDPoint M = move({(P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2});
            const TDPoint Q1{M.X - e.X / 2, M.Y - e.Y / 2}, Q2{M.X + e.X / 2, M.Y + e.Y / 2};
            a->SetPixelOffsetsFloat(Q1.X - P1.X, -(Q1.Y - P1.Y), Q2.X - P2.X, -(Q2.Y - P2.Y));
            break;
        }
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------- turning

void TGroupObject::SetDTeta(double x)
{
    // Zero does not mean turning back: the present Teta is kept and the step is worked out from
    // it. Any other value is a turn counted from the angle at drag start, not from the last step.
    if (x != 0) {
        DTeta = x;
        Teta = ReduceObjectAngle(FOldTeta + x);
    }
    // Taken again from the reduced angle, so the step given to the members agrees with the change
    // in Teta.
    DTeta = Teta - FOldTeta;
    const double D = DTeta;
    // The pivot is read from the stored frame itself and not from FOldGroupCenter. The nested case
    // below depends on this when it lends its own frame to an inner group.
    const TTurn turn{frameCentre(FOldGroupPixelDRect), std::cos(D), std::sin(D)};
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject: {
            auto *g = static_cast<TGroupObject *>(o);
            // An inner group's frames slide by the shift of its stored centre, starting from the
            // stored copies, so repeated steps do not add up.
            const TDPoint d = turn.shift(g->FOldGroupCenter);
            g->FRealPixelRect = moved(g->FOldRealPixelRect, d);
            g->FWorldRect = g->WorldFrameOf(g->FRealPixelRect);
            g->FPixelRect = wholePixels(g->FRealPixelRect);
            g->updateCenter();
            g->FGroupPixelDRect = moved(g->FOldGroupPixelDRect, d);
            g->FGroupWorldRect = g->WorldFrameOf(g->FGroupPixelDRect);
            g->FGroupPixelRect = wholePixels(g->FGroupPixelDRect);
            g->FGroupCenter = frameCentre(g->FGroupPixelDRect);
            // Its members turn about this group's pivot.
            const TDRect kept = g->FOldGroupPixelDRect;
            // The outer frame is lent for the length of the call, which makes the inner members
            // turn about the outer pivot at any depth. The inner frame must be put back
            // afterwards, as the next step of the drag starts from it.
            g->FOldGroupPixelDRect = FOldGroupPixelDRect;
            g->SetDTeta(D);
            g->FOldGroupPixelDRect = kept;
            break;
        }
        case gotBitMapObject: {
            auto *s = static_cast<TBitMapObject *>(o);
            s->DTeta = D;
            s->Teta = s->FOldTeta + D;
            const TDPoint d = turn.shift(s->FOldCenter);
            s->FRealPixelRect = moved(s->FOldRealPixelRect, d);
            // The shape's world frame is written directly from its new pixel frame, using the
            // shape's own window and scales, so that the two agree during the drag.
            s->FWorldRect = MakeDRect(
                s->FXMin + perScale(s->FRealPixelRect.Left, s->FPixPerUnitX),
                s->FYMax - perScale(s->FRealPixelRect.Top, s->FPixPerUnitY),
                s->FXMin + perScale(s->FRealPixelRect.Right, s->FPixPerUnitX),
                s->FYMax - perScale(s->FRealPixelRect.Bottom, s->FPixPerUnitY));
            s->FPixelRect = wholePixels(s->FRealPixelRect);
            s->FCenter = frameCentre(s->FRealPixelRect);
            s->SetFBkgHasChanged(true);
            s->FHasChanged = true;
            break;
        }
        case gotTextObject: {
            auto *t = static_cast<TTextObject *>(o);
            t->DTeta = D;
            t->Teta = t->FTetaStart + D;
            const TDPoint d = turn.shift(t->FOldCenter);
            // Text is held by a world point, which moves by the centre's shift; y is subtracted
            // because pixel y runs the other way. The pixel box is then rebuilt from that point
            // with the text's width and height unchanged.
            t->FWorldX = t->FOldWorldX + perScale(d.X, t->FScaleX);
            t->FWorldY = t->FOldWorldY - perScale(d.Y, t->FScaleY);
            t->FPixelBox.Left = (t->FWorldX - t->FXMin) * t->FScaleX;
            t->FPixelBox.Top = (t->FYMax - t->FWorldY) * t->FScaleY;
            t->FPixelBox.Right = t->FPixelBox.Left + t->TWidth;
            t->FPixelBox.Bottom = t->FPixelBox.Top + t->THeight;
            t->FCenter = frameCentre(t->FPixelBox);
            t->FBkgHasChanged = true;
            break;
        }
        case gotArrowObject: {
            auto *a = static_cast<TArrowObject *>(o);
            // An arrow is turned by its two stored ends and gets no angle of its own.
            const TDPoint p1 = turn({a->FOldLeftStart, a->FOldTopStart});
            const TDPoint p2 = turn({a->FOldLeftEnd, a->FOldTopEnd});
            a->FXStart = a->FXMin + perScale(p1.X, a->FScaleX);
            a->FYStart = a->FYMax - perScale(p1.Y, a->FScaleY);
            a->FXEnd = a->FXMin + perScale(p2.X, a->FScaleX);
            a->FYEnd = a->FYMax - perScale(p2.Y, a->FScaleY);
            // The pixel ends and the heads follow the new world points.
            a->SetWorldWindow(a->FXMin, a->FXMax, a->FYMin, a->FYMax);
            break;
        }
        default:
            break;
        }
    }
}

void TGroupObject::SetTeta(double x)
{
    if (x == Teta)
        return;
    // Pending moves are made final first, so the turn starts from a settled frame. That commit may
    // also change FOldTeta, which is why the step is worked out after it; the last call makes the
    // turn itself final.
    ApplyRotation();
    StoreOldGeometry();
    SetDTeta(x - FOldTeta);
    ApplyRotation();
}

// ---------------------------------------------------------------- commits

// The pending offsets folded into the world frames, the pixel frames and centre made again
// from them; whether any offset was pending.
bool TGroupObject::foldPendingOffsets()
{
    const bool pending = FDXLeft != 0 || FDXRight != 0 || FDYTop != 0 || FDYBottom != 0;
    auto fold = [this](TDRect &w) {
        w.Left += FDXLeft;
        w.Top += FDYTop;
        w.Right += FDXRight;
        w.Bottom += FDYBottom;
    };
    fold(FGroupWorldRect);
    fold(FOuterWorldRect);
    fold(FWorldRect);
    FOldGroupWorldRect = FGroupWorldRect;
    FOldWorldRect = FWorldRect;
    // The offsets are now part of the world frames and must be cleared before PixelFrameOf is
    // called, since it adds whatever is still pending.
    FDXLeft = FDXRight = FDYTop = FDYBottom = 0;
    DXILeft = DXIRight = DYITop = DYIBottom = 0;
    FGroupPixelDRect = PixelFrameOf(FGroupWorldRect);
    FGroupPixelRect = wholePixels(FGroupPixelDRect);
    FOuterPixelDRect = PixelFrameOf(FOuterWorldRect);
    FHandleRect = FOuterPixelDRect;
    FOldGroupPixelDRect = FGroupPixelDRect;
    FGroupCenter = FOldGroupCenter = frameCentre(FGroupPixelDRect);
    return pending;
}

// The full commit: offsets are folded in, the angle is reduced and perhaps squared up, the members
// are committed, and the frame is fitted round them. The fit has to come last because it reads the
// members' final outlines.
void TGroupObject::ApplyRotation()
{
    updateScales();
    const bool pending = foldPendingOffsets();
    // Just pending offsets lead to the mark here; a turn alone does not. A group without an owner,
    // or one of kind botSelect, is not marked.
    if (pending && FOwner && BitMapObjectType != botSelect)
        markModified();
    FOldTeta = ReduceObjectAngle(Teta);
    Teta = FOldTeta;
    DTeta = 0;
    updatePixelFrame();
    updateCenter();
    FOldRealPixelRect = FRealPixelRect;
    // An angle within a pixel of a right angle becomes exactly that right angle.
    if (!IsBeingModified) {
        const TRect &r = FPixelRect;
        TDynArrayTPoint corners;
        RotatedRectCorners(nullptr, r, corners, Teta, FCenter);
        if (corners.size() >= 2) {
            // Two neighbouring corners in the same pixel column or row mean that the turn can't be
            // told from a right angle at this size. The size test leaves out sides so short that
            // their corners could line up by rounding at other angles.
            const bool vertical = corners[0].X == corners[1].X &&
                                  int64_t(std::abs(int64_t(r.Bottom) - r.Top)) + 1 > 2;
            const bool horizontal = corners[0].Y == corners[1].Y &&
                                    int64_t(std::abs(int64_t(r.Right) - r.Left)) + 1 > 2;
            if (vertical || horizontal) {
                // The angle is counted in quarter turns and rounded: 89.9 degrees is 0.9989
                // quarters, so k is 1 and the angle becomes exactly pi / 2. A k of 4 is a full
                // turn and is stored as 0.
                const double k = RoundHalfEven(FOldTeta * 2 / std::numbers::pi);
                FOldTeta = k == 4 ? 0.0 : k * std::numbers::pi / 2;
                Teta = FOldTeta;
            }
        }
    }
    Width = pixelSpan(FGroupPixelRect.Left, FGroupPixelRect.Right);
    Height = pixelSpan(FGroupPixelRect.Top, FGroupPixelRect.Bottom);
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotTextObject: static_cast<TTextObject *>(o)->ApplyPendingOffsets(); break;
        case gotArrowObject: static_cast<TArrowObject *>(o)->ApplyPendingOffsets(); break;
        default: static_cast<TBitMapObject *>(o)->ApplyRotation(); break;
        }
    }
    // During creation the frame is the rubber band being drawn, and fitting it would pull it away
    // from the drag.
    if (!FCreating) {
        Refit(FGroupPixelDRect);
        // The fitted frame becomes the starting point of the next drag. Without these copies a
        // later resize or turn would start from the frame before the fit.
        FOldGroupPixelDRect = FGroupPixelDRect;
        FOldGroupWorldRect = FGroupWorldRect;
        FOldGroupCenter = FGroupCenter;
        FOldWorldRect = FWorldRect;
        FOldRealPixelRect = FRealPixelRect;
        FOldCenter = FCenter;
        // The size at grouping is kept as the group's source size; UpdatePixelRect brings the
        // group back to it.
        if (FGrouping || FUngrouping) {
            WidthSource = pixelSpan(FGroupPixelRect.Left, FGroupPixelRect.Right);
            HeightSource = pixelSpan(FGroupPixelRect.Top, FGroupPixelRect.Bottom);
        }
        DTeta = 0;
    }
    FHandleRect = FOuterPixelDRect;
}

// A lighter commit than ApplyRotation: offsets are made final for the group and its members, but
// the angle is neither reduced nor squared up and the frame is not fitted again.
void TGroupObject::ApplyPendingOffsets()
{
    updateScales();
    // Starts again from the frame stored at drag start, so the offsets are counted once even if
    // the current world frame was changed on the way.
    FGroupWorldRect = FOldGroupWorldRect;
    const bool pending = foldPendingOffsets();
    DTeta = Teta - FOldTeta;
    if (pending && FOwner && BitMapObjectType != botSelect)
        markModified();
    updatePixelFrame();
    updateCenter();
    FOldRealPixelRect = FRealPixelRect;
    FOldCenter = FCenter;
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotGroupObject: static_cast<TGroupObject *>(o)->ApplyPendingOffsets(); break;
        case gotTextObject: static_cast<TTextObject *>(o)->ApplyPendingOffsets(); break;
        case gotArrowObject: static_cast<TArrowObject *>(o)->ApplyPendingOffsets(); break;
        default: static_cast<TBitMapObject *>(o)->ApplyRotation(); break;
        }
    }
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    FWidthWorld = perScale(Width, FPixPerUnitX);
    FHeightWorld = perScale(Height, FPixPerUnitY);
}

// ---------------------------------------------------------------- mirrors and size

void TGroupObject::MirrorHorizontal()
{
    // Moving each edge by the full width swaps them: with 10 and 51 the width is 41, giving 51 and
    // 10. ResizeFrame then sees -40 / 40 = -1 and reflects the members. They are placed from their
    // stored copies, which should be fresh before the call.
    const double w = FGroupPixelDRect.Right - FGroupPixelDRect.Left;
    MoveFrameEdges(true, w, -w, 0, 0);
    ApplyPendingOffsets();
}

void TGroupObject::MirrorVertical()
{
    const double h = FGroupPixelDRect.Bottom - FGroupPixelDRect.Top;
    MoveFrameEdges(true, 0, 0, h, -h);
    ApplyPendingOffsets();
}

void TGroupObject::MirrorBoth()
{
    MirrorHorizontal();
    // The second mirror works from the stored geometry. Without this step it would start from the
    // copies made before the first mirror.
    StoreOldGeometry();
    MirrorVertical();
}

// Brings the group back to its source size and unmirrored. Reversed edges are mirrored a second
// time to straighten them, each time after storing the geometry that the mirror starts from.
void TGroupObject::UpdatePixelRect()
{
    updateScales();
    FGroupPixelRect = wholePixels(PixelFrameOf(FGroupWorldRect));
    Width = pixelSpan(FGroupPixelRect.Left, FGroupPixelRect.Right);
    Height = pixelSpan(FGroupPixelRect.Top, FGroupPixelRect.Bottom);
    if (FGroupPixelRect.Right < FGroupPixelRect.Left) {
        StoreOldGeometry();
        MirrorHorizontal();
    }
    ApplyRotation();
    if (FGroupPixelRect.Bottom < FGroupPixelRect.Top) {
        StoreOldGeometry();
        MirrorVertical();
    }
    ApplyRotation();
    StoreOldGeometry();
    // The drag makes up the difference to the source size: with a source width of 200 and a width
    // of 150 it asks for 50 more. Width and Height must be current, so a commit comes before it,
    // and another makes the result final.
    DragHandleTo(3, true, WidthSource - Width, HeightSource - Height);
    ApplyRotation();
}

// Takes the present state of the group and its members as the start of the next change. Resizing
// and turning count from these copies, so a missed call makes members jump back to an older place.
void TGroupObject::StoreOldGeometry()
{
    FOldGroupWorldRect = FGroupWorldRect;
    FOldGroupPixelDRect = FGroupPixelDRect;
    FGroupCenter = frameCentre(FGroupPixelDRect);
    FOldGroupCenter = FGroupCenter;
    // The shape frame's own drag-start copies too: a resize starts from them.
    FOldWorldRect = FWorldRect;
    FOldRealPixelRect = FRealPixelRect;
    FOldCenter = FCenter;
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotTextObject: {
            auto *t = static_cast<TTextObject *>(o);
            TDRect box;
            t->GetFrameBoxNorm(box); // the frame box as it is now, not as last drawn
            t->StoreOldGeometry();
            break;
        }
        case gotArrowObject: static_cast<TArrowObject *>(o)->StoreOldGeometry(); break;
        default: static_cast<TBitMapObject *>(o)->StoreOldGeometry(); break;
        }
    }
}

// ---------------------------------------------------------------- drags

void TGroupObject::StartGroupDrag(bool value, void (TBitMapObject::*setter)(bool), bool rotation)
{
    // The setter names the corner or edge being dragged and goes to shapes and inner groups. Text
    // tells just a rotation from the rest, and arrows get the plain drag start in every case.
    for (TBaseGraphObject *o : FMemberTable) {
        switch (o->GraphObjectType) {
        case gotTextObject: {
            auto *t = static_cast<TTextObject *>(o);
            TDRect box;
            // The box itself is not used; the call is made so that the text's frame box is current
            // before StoreOldGeometry copies it.
            t->GetFrameBoxNorm(box);
            if (rotation)
                t->SetRotateStartDragging(value);
            else
                t->SetStartDragging(value);
            t->StoreOldGeometry();
            break;
        }
        case gotArrowObject: static_cast<TArrowObject *>(o)->SetStartDragging(value); break;
        default: (static_cast<TBitMapObject *>(o)->*setter)(value); break;
        }
    }
}

// Runs at the start and the end of a drag alike, after the members and the base class have taken
// the value. The group's frame at that moment becomes the reference for what follows.
void TGroupObject::EndGroupDragStart(bool value, bool rotation, bool bottomRight)
{
    FOldGroupPixelDRect = FGroupPixelDRect;
    FOldGroupWorldRect = FGroupWorldRect;
    FGroupCenter = frameCentre(FGroupPixelDRect);
    FOldGroupCenter = FGroupCenter;
    if (rotation) {
        // A group nested in another is turned from its stored real frame, so a rotation drag needs
        // these copies as well.
        FOldWorldRect = FWorldRect;
        FOldRealPixelRect = FRealPixelRect;
    }
    if (bottomRight && !value && FCreating) {
        // The rubber band of a selection group ends: it catches what lies inside it.
        FCreating = false;
        updateScales();
        updatePixelFrame();
        // FCreating is already false at this point, and it must be, or ApplyRotation would skip
        // the fit. Old candidates are dropped before collecting, and with no members yet the frame
        // is fitted round the new ones.
        FCandidates.clear();
        CollectCandidates();
        ApplyRotation();
        if (FCandidates.empty())
            FVoid = true;
    }
}

// The order matters: members first, then the group's own shape part, then the group's reference
// frames. Just the bottom-right setter can end a rubber band, and just the rotate setter asks for
// the rotation copies.
#define JV_GROUP_DRAG_SETTER(Name, rotation, bottomRight)                                      \
    void TGroupObject::Name(bool value)                                                        \
    {                                                                                          \
        StartGroupDrag(value, &TBitMapObject::Name, rotation);                                 \
        TBitMapObject::Name(value);                                                            \
        EndGroupDragStart(value, rotation, bottomRight);                                       \
    }
JV_GROUP_DRAG_SETTER(SetStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetTopLeftStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetTopRightStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetBottomLeftStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetBottomRightStartDragging, false, true)
JV_GROUP_DRAG_SETTER(SetLeftStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetRightStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetTopStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetBottomStartDragging, false, false)
JV_GROUP_DRAG_SETTER(SetRotateStartDragging, true, false)
#undef JV_GROUP_DRAG_SETTER

// ---------------------------------------------------------------- outlines and queries

namespace {

// The members' outlines (the candidates' when the group has no member), one after another.
template <typename F>
void collectOutlines(const TGroupObject &g, TDynArrayTDPoint &points, F outlineOf)
{
    points.clear();
    // A selection still being made has candidates but no members. Falling back to them lets the
    // same fitting code frame both kinds of group.
    const TArrayBaseGraphObject &list = g.FMemberTable.empty() ? g.FCandidates : g.FMemberTable;
    TDynArrayTDPoint one;
    for (TBaseGraphObject *o : list) {
        if (!IsGroupMemberKind(o))
            continue;
        // Emptied for each object, so an outline function that appends can't bring the previous
        // object's points in again.
        one.clear();
        outlineOf(*o, one);
        points.insert(points.end(), one.begin(), one.end());
    }
}

} // namespace

void TGroupObject::GetOutline(TDynArrayTDPoint &points)
{
    collectOutlines(*this, points, [](TBaseGraphObject &o, TDynArrayTDPoint &p) {
        switch (o.GraphObjectType) {
        case gotTextObject: static_cast<TTextObject &>(o).GetOutline(p); break;
        case gotArrowObject: static_cast<TArrowObject &>(o).GetOutline(p); break;
        default: static_cast<TBitMapObject &>(o).GetOutline(p); break;
        }
    });
}

void TGroupObject::GetOutlineWithBorder(TDynArrayTDPoint &points)
{
    collectOutlines(*this, points, [](TBaseGraphObject &o, TDynArrayTDPoint &p) {
        switch (o.GraphObjectType) {
        case gotTextObject: static_cast<TTextObject &>(o).GetOutlineWithBorder(p); break;
        // Arrows have no bordered outline like the other kinds, so their outline points stand in
        // when the outer frame is worked out.
        case gotArrowObject: static_cast<TArrowObject &>(o).GetOutlinePoints(p); break;
        default: static_cast<TBitMapObject &>(o).GetOutlineWithBorder(p); break;
        }
    });
}

void TGroupObject::GetMovedFrameOutline(TDPoint centre, TDynArrayTDPoint &points)
{
    // The group's centre moved to `centre`: every shape's centre moves by as much.
    const double dx = centre.X - FCenter.X, dy = centre.Y - FCenter.Y;
    collectOutlines(*this, points, [dx, dy](TBaseGraphObject &o, TDynArrayTDPoint &p) {
        switch (o.GraphObjectType) {
        case gotTextObject: static_cast<TTextObject &>(o).GetMovedFrameOutline(p); break;
        case gotArrowObject: static_cast<TArrowObject &>(o).GetMovedFrameOutline(p); break;
        default: {
            auto &s = static_cast<TBitMapObject &>(o);
            // Shapes are told where their own centre goes, which keeps their distances within the
            // group. Text and arrows take no centre and give the moved outline they hold
            // themselves.
            s.GetMovedFrameOutline({s.FCenter.X + dx, s.FCenter.Y + dy}, p);
            break;
        }
        }
    });
}

bool TGroupObject::IsInRect(const TRect &r)
{
    // Without this test the loop below would run zero times and report an empty group as inside
    // any rectangle.
    if (FMemberTable.empty())
        return false;
    for (TBaseGraphObject *o : FMemberTable) {
        bool inside = false;
        switch (o->GraphObjectType) {
        case gotTextObject: inside = static_cast<TTextObject *>(o)->IsInRect(r); break;
        case gotArrowObject: inside = static_cast<TArrowObject *>(o)->IsInRect(r); break;
        default: inside = static_cast<TBitMapObject *>(o)->IsInRect(r); break;
        }
        if (!inside)
            return false;
    }
    return true;
}

void TGroupObject::GetCenter(TPoint &c) const
{
    // The sum is made in 64 bits because two large 32-bit edges could overflow before the halving.
    // An odd sum loses its half towards zero.
    c.X = int32_t((int64_t(FGroupPixelRect.Left) + FGroupPixelRect.Right) / 2);
    c.Y = int32_t((int64_t(FGroupPixelRect.Top) + FGroupPixelRect.Bottom) / 2);
}

int32_t TGroupObject::GetWidth()
{
    // More than a getter: it works out the left and right pixel edges again from the world frame
    // and pending offsets, and stores them with Width. The top and bottom edges are left as they
    // were.
    updateScales();
    FGroupPixelRect.Left = RoundToInt32((FGroupWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX);
    FGroupPixelRect.Right =
        RoundToInt32((FGroupWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX);
    Width = pixelSpan(FGroupPixelRect.Left, FGroupPixelRect.Right);
    return Width;
}

int32_t TGroupObject::GetHeight()
{
    updateScales();
    // The vertical twin of GetWidth, measured down from FYMax. It refreshes the top and bottom
    // edges and Height, and leaves the horizontal ones alone.
    FGroupPixelRect.Top = RoundToInt32((FYMax - (FGroupWorldRect.Top + FDYTop)) * FPixPerUnitY);
    FGroupPixelRect.Bottom =
        RoundToInt32((FYMax - (FGroupWorldRect.Bottom + FDYBottom)) * FPixPerUnitY);
    Height = pixelSpan(FGroupPixelRect.Top, FGroupPixelRect.Bottom);
    return Height;
}

// While the rubber band is being drawn the answer is true whatever the dragging option says.
bool TGroupObject::GetFUseFocus() const { return options().DRAGGINGMODE == 1 || FCreating; }

void TGroupObject::StoreAsDefaultStyle(bool onlyShapeParams)
{
    // Just the group's own shape part is handed on; the members are not visited, so their styles
    // have no influence here.
    TBitMapObject::StoreAsDefaultStyle(onlyShapeParams);
}

} // namespace jorvane
