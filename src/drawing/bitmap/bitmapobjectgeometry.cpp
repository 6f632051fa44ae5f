// Placement of a shape or picture object: world frame, pending pixel margins, pixel frames,
// size, rotation and outlines.
#include "drawing/bitmap/bitmapobject.h"

#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "drawing/objects/objecthelpers.h"
#include "drawing/objects/pixeladd.h"
#include "drawing/shapes/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jorvane {

namespace {

// A length in pixels over a scale; 0 while the object has no scale yet.
} // namespace

// The scales map the world window onto the pixel centres at both ends, so they divide by the pixel
// count less one. With a picture 101 pixels wide and a window from 0 to 10 the scale is 10, and
// world x = 10 lands on pixel 100, the last column. Setters call this before they turn pixels into
// world lengths, since the picture's size may have changed since the last call.
void TBitMapObject::updateScales()
{
    // Without a picture or a world window the scales keep their values: a division by an
    // empty window would only give infinities.
    if (!FGraphBitmap || FXMax == FXMin || FYMax == FYMin)
        return;
    FPixPerUnitX = (FGraphBitmap->width() - 1) / (FXMax - FXMin);
    FPixPerUnitY = (FGraphBitmap->height() - 1) / (FYMax - FYMin);
}

// Derives both frames from the world frame plus its pending world margins. Y is measured down from
// FYMax because world y grows upwards and pixel rows grow downwards. The scales must be current,
// as they are not refreshed here, and FCenter is left untouched so that a drag can keep its own
// centre.
void TBitMapObject::updatePixelFrame()
{
    FRealPixelRect.Left = (FWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX;
    FRealPixelRect.Right = (FWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX;
    FRealPixelRect.Top = (FYMax - (FWorldRect.Top + FDYTop)) * FPixPerUnitY;
    FRealPixelRect.Bottom = (FYMax - (FWorldRect.Bottom + FDYBottom)) * FPixPerUnitY;
    // The integer frame is rounded from the real one, margins already included. At scale 10 with
    // FXMin 0, a left edge of 1.26 and a margin of 0.2 give 14.6, then pixel 15.
    FPixelRect.Left = RoundToInt32(FRealPixelRect.Left);
    FPixelRect.Right = RoundToInt32(FRealPixelRect.Right);
    FPixelRect.Top = RoundToInt32(FRealPixelRect.Top);
    FPixelRect.Bottom = RoundToInt32(FRealPixelRect.Bottom);
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
}

// The centre comes from the real frame with one pixel taken off the sum: edges 10 and 20 give
// 14.5. GetCenter works on the integer frame without that pixel and gives 15 for the same edges,
// so the two are not interchangeable.
void TBitMapObject::updateCenter()
{
    FCenter.X = (FRealPixelRect.Left + FRealPixelRect.Right - 1) / 2;
    FCenter.Y = (FRealPixelRect.Top + FRealPixelRect.Bottom - 1) / 2;
}

// Same mapping as updatePixelFrame, but into the caller's rectangle, so the object's own frames
// stay as they are. With an empty window r keeps its former content, so the caller must initialise
// it.
void TBitMapObject::ComputeWorldPixelRect(TRect &r) const
{
    if (FXMax == FXMin || FYMax == FYMin)
        return;
    r.Left = RoundToInt32((FWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX);
    r.Right = RoundToInt32((FWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX);
    r.Top = RoundToInt32((FYMax - (FWorldRect.Top + FDYTop)) * FPixPerUnitY);
    r.Bottom = RoundToInt32((FYMax - (FWorldRect.Bottom + FDYBottom)) * FPixPerUnitY);
}

void TBitMapObject::UpdateWorldPixelRect() { ComputeWorldPixelRect(FWorldPixelRect); }

void TBitMapObject::SetWorldWindow(double xMin, double xMax, double yMin, double yMax)
{
    const int gw = FGraphBitmap ? FGraphBitmap->width() : 0;
    const int gh = FGraphBitmap ? FGraphBitmap->height() : 0;
    const bool background = BitMapObjectType == botGraphBackground;
    // A background that already has the picture's size plus one, and whose initial scales are
    // known, takes the new window without being marked as changed.
    const bool shortcut = background && WidthSource == gw + 1 && HeightSource == gh + 1 &&
                          FInitPixPerUnitX != 0 && FInitPixPerUnitY != 0;
    // Compared before the new limits are stored; afterwards the difference would be lost.
    const bool changed = xMin != FXMin || xMax != FXMax || yMin != FYMin || yMax != FYMax;
    const bool valid = xMax != xMin && yMax != yMin;
    if (changed && valid && !shortcut) {
        SetFBkgHasChanged(true);
        FHasChanged = true;
    }
    // An empty window is refused as a whole: the old limits, scales and frames stay in force.
    if (!valid)
        return;
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    updateScales();
    // The initial scales are taken once, from the first window that gives non-zero scales, and
    // later windows do not replace them.
    if (FInitPixPerUnitX == 0 && FInitPixPerUnitY == 0) {
        FInitPixPerUnitX = FPixPerUnitX;
        FInitPixPerUnitY = FPixPerUnitY;
    }
    if ((FPixPerUnitX != FLastPixPerUnitX || FPixPerUnitY != FLastPixPerUnitY) && !shortcut)
        SetFBkgHasChanged(true);
    // The background follows the picture: it is made one pixel larger each way and pinned to the
    // window's top-left corner. Width and Height must be set first because SetWorldPosition
    // derives the right and bottom edges from them.
    if (background) {
        WidthSource = gw + 1;
        HeightSource = gh + 1;
        Width = WidthSource;
        Height = HeightSource;
        SetWorldPosition(xMin, yMax);
    }
    // Here the world size is that of the full pixel count, while SetWorldPosition stores the
    // distance between the edges, which is one pixel shorter. For a background this value replaces
    // the one just stored by that call.
    FWidthWorld = perScale(Width, FPixPerUnitX);
    FHeightWorld = perScale(Height, FPixPerUnitY);
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
}

// Places the top-left corner at (x, y) and keeps the pixel size. A width of 101 pixels spans 100
// steps, so at scale 10 the right edge lies 10 units from x. The bottom edge is found by
// subtraction because world y grows upwards.
void TBitMapObject::SetWorldPosition(double x, double y)
{
    updateScales();
    FWorldRect.Left = x;
    FWorldRect.Right = x + perScale(Width - 1, FPixPerUnitX);
    FWorldRect.Top = y;
    FWorldRect.Bottom = y - perScale(Height - 1, FPixPerUnitY);
    FWidthWorld = FWorldRect.Right - FWorldRect.Left;
    FHeightWorld = FWorldRect.Top - FWorldRect.Bottom;
    // Pending margins are dropped, not added to the new position. They must be zero before
    // updatePixelFrame, which would otherwise shift the new edges by the old margins.
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
}

// Takes the edges as given, without sorting them: a right edge below the left one makes a mirrored
// frame and a negative FWidthWorld. UpdatePixelRect later puts such a frame in order.
void TBitMapObject::SetWorldRect(double left, double top, double right, double bottom)
{
    updateScales();
    FWorldRect.Left = left;
    FWorldRect.Top = top;
    FWorldRect.Right = right;
    FWorldRect.Bottom = bottom;
    FWidthWorld = right - left;
    FHeightWorld = top - bottom;
    DXILeft = DXIRight = DYIBottom = DYITop = 0;
    FDXLeft = FDXRight = FDYBottom = FDYTop = 0;
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
}

// One edge of the pixel frames from its world edge and its pixel margin.
namespace {
// The integer edge is rounded before the margin is added, so a margin of n pixels moves it by
// exactly n. For an edge at 14.4 and a margin of 3, rounded gives 17 and real gives 17.4.
struct EdgeX {
    double world, xMin, scale;
    double real(double margin) const { return scale * (world - xMin) + margin; }
    int32_t rounded(int32_t margin) const { return AddPixels(RoundToInt32(scale * (world - xMin)), margin); }
};
// Vertical margins count upwards while rows count downwards, hence the subtraction: an edge at row
// 50 with a margin of 5 goes to row 45. The margin is widened to 64 bits before its sign changes,
// because the lowest 32-bit value has no positive counterpart.
struct EdgeY {
    double world, yMax, scale;
    double real(double margin) const { return scale * (yMax - world) - margin; }
    int32_t rounded(int32_t margin) const { return AddPixels(RoundToInt32(scale * (yMax - world)), -int64_t(margin)); }
};
} // namespace

// The margin replaces the previous one instead of adding to it, and is measured from the world
// edge, which stays where it is until ApplyRotation commits it. It is kept twice, in pixels and in
// world units; the two must change together because UpdateWorldPixelRect reads only the world one.
void TBitMapObject::SetDXILeft(int32_t v)
{
    DXILeft = v;
    updateScales();
    FDXLeft = perScale(v, FPixPerUnitX);
    const EdgeX e{FWorldRect.Left, FXMin, FPixPerUnitX};
    FPixelRect.Left = e.rounded(v);
    FRealPixelRect.Left = e.real(v);
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    updateCenter();
    UpdateWorldPixelRect();
}

// A positive margin moves the right edge to the right and widens an unmirrored frame. The left
// edge keeps its current pixel value, so Width is measured against whatever the last call left
// there.
void TBitMapObject::SetDXIRight(int32_t v)
{
    DXIRight = v;
    updateScales();
    FDXRight = perScale(v, FPixPerUnitX);
    const EdgeX e{FWorldRect.Right, FXMin, FPixPerUnitX};
    FPixelRect.Right = e.rounded(v);
    FRealPixelRect.Right = e.real(v);
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    updateCenter();
    UpdateWorldPixelRect();
}

// A positive margin raises the top edge and makes an unmirrored frame taller: with the edge at row
// 20, a margin of 5 puts it at row 15.
void TBitMapObject::SetDYITop(int32_t v)
{
    DYITop = v;
    updateScales();
    FDYTop = perScale(v, FPixPerUnitY);
    const EdgeY e{FWorldRect.Top, FYMax, FPixPerUnitY};
    FPixelRect.Top = e.rounded(v);
    FRealPixelRect.Top = e.real(v);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    updateCenter();
    UpdateWorldPixelRect();
}

// A positive margin raises the bottom edge too, which makes an unmirrored frame shorter: row 80
// with a margin of 5 becomes row 75. Growing downwards therefore takes a negative value.
void TBitMapObject::SetDYIBottom(int32_t v)
{
    DYIBottom = v;
    updateScales();
    FDYBottom = perScale(v, FPixPerUnitY);
    const EdgeY e{FWorldRect.Bottom, FYMax, FPixPerUnitY};
    FPixelRect.Bottom = e.rounded(v);
    FRealPixelRect.Bottom = e.real(v);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    updateCenter();
    UpdateWorldPixelRect();
}

// Sets the four margins at once and keeps their fractions in the world margins and the real frame,
// while the DXI and DYI values and the integer frame use rounded ones. A left margin of 2.4 moves
// the integer edge by 2 and the real edge by 2.4. The arguments run left, top, right, bottom, with
// the vertical ones counted upwards.
void TBitMapObject::SetPixelOffsetsFloat(double left, double top, double right, double bottom)
{
    updateScales();
    DXILeft = RoundToInt32(left);
    DYITop = RoundToInt32(top);
    DXIRight = RoundToInt32(right);
    DYIBottom = RoundToInt32(bottom);
    FDXLeft = perScale(left, FPixPerUnitX);
    FDXRight = perScale(right, FPixPerUnitX);
    FDYTop = perScale(top, FPixPerUnitY);
    FDYBottom = perScale(bottom, FPixPerUnitY);
    const EdgeX l{FWorldRect.Left, FXMin, FPixPerUnitX}, r{FWorldRect.Right, FXMin, FPixPerUnitX};
    const EdgeY t{FWorldRect.Top, FYMax, FPixPerUnitY}, b{FWorldRect.Bottom, FYMax, FPixPerUnitY};
    FPixelRect.Left = l.rounded(DXILeft);
    FPixelRect.Right = r.rounded(DXIRight);
    FPixelRect.Top = t.rounded(DYITop);
    FPixelRect.Bottom = b.rounded(DYIBottom);
    FRealPixelRect.Left = l.real(left);
    FRealPixelRect.Right = r.real(right);
    FRealPixelRect.Top = t.real(top);
    FRealPixelRect.Bottom = b.real(bottom);
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    updateCenter();
    UpdateWorldPixelRect();
}

void TBitMapObject::SetPixelOffsets(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    SetPixelOffsetsFloat(left, top, right, bottom);
}

// Reaches the wanted width by changing one margin, so the world frame itself stays as it was. With
// Width 50, a right margin of 3 and w = 60, the margin becomes 13. In a mirrored frame the left
// margin is changed instead, so it is still the edge on the right of the screen that moves.
void TBitMapObject::SetWidth(int32_t w)
{
    updateScales();
    if (FPixelRect.Right < FPixelRect.Left) {
        DXILeft = w + DXILeft - Width;
        FDXLeft = perScale(DXILeft, FPixPerUnitX);
        FPixelRect.Left = EdgeX{FWorldRect.Left, FXMin, FPixPerUnitX}.rounded(DXILeft);
    } else {
        DXIRight = w + DXIRight - Width;
        FDXRight = perScale(DXIRight, FPixPerUnitX);
        FPixelRect.Right = EdgeX{FWorldRect.Right, FXMin, FPixPerUnitX}.rounded(DXIRight);
    }
    // Stored only now, because the margin above is worked out from the previous width.
    Width = w;
    FWidthWorld = perScale(w, FPixPerUnitX);
    UpdateWorldPixelRect();
}

// The counterpart of SetWidth, with the sign reversed because the margins count upwards: from
// Height 40 and a bottom margin of 0, h = 50 gives -10, which lowers the edge by 10 rows. In an
// upside-down frame the top edge is the lower one and moves instead.
void TBitMapObject::SetHeight(int32_t h)
{
    updateScales();
    if (FPixelRect.Bottom < FPixelRect.Top) {
        DYITop = Height + DYITop - h;
        FDYTop = perScale(DYITop, FPixPerUnitY);
        FPixelRect.Top = EdgeY{FWorldRect.Top, FYMax, FPixPerUnitY}.rounded(DYITop);
    } else {
        DYIBottom = Height + DYIBottom - h;
        FDYBottom = perScale(DYIBottom, FPixPerUnitY);
        FPixelRect.Bottom = EdgeY{FWorldRect.Bottom, FYMax, FPixPerUnitY}.rounded(DYIBottom);
    }
    Height = h;
    FHeightWorld = perScale(h, FPixPerUnitY);
    UpdateWorldPixelRect();
}

// Not a plain getter: it refreshes the scales, two edges of the integer frame and Width. It rounds
// edge and margin together, so after fractional margins it can differ by a pixel from the setters:
// 14.4 with a margin of 2.4 gives 17 here and 16 there.
int32_t TBitMapObject::GetWidth()
{
    updateScales();
    FPixelRect.Left = RoundToInt32((FWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX);
    FPixelRect.Right = RoundToInt32((FWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX);
    Width = pixelSpan(FPixelRect.Left, FPixelRect.Right);
    return Width;
}

int32_t TBitMapObject::GetHeight()
{
    updateScales();
    FPixelRect.Top = RoundToInt32((FYMax - (FWorldRect.Top + FDYTop)) * FPixPerUnitY);
    FPixelRect.Bottom = RoundToInt32((FYMax - (FWorldRect.Bottom + FDYBottom)) * FPixPerUnitY);
    Height = pixelSpan(FPixelRect.Top, FPixelRect.Bottom);
    return Height;
}

void TBitMapObject::GetCenter(TPoint &c) const
{
    // The sum is made in 64 bits so that two large edges cannot overflow. The integer division
    // drops the half pixel towards zero.
    c.X = int32_t((int64_t(FPixelRect.Left) + FPixelRect.Right) / 2);
    c.Y = int32_t((int64_t(FPixelRect.Top) + FPixelRect.Bottom) / 2);
}

void TBitMapObject::SetTeta(double a)
{
    // Pending margins and any pending turn are committed first. This may also reduce or snap Teta,
    // so the comparison below is against the committed angle.
    ApplyRotation();
    updateCenter();
    if (a == Teta)
        return;
    // The base angle moves along with Teta, so the next SetDTeta counts from a and ApplyRotation
    // sees no pending turn.
    FOldTeta = a;
    DTeta = 0;
    Teta = a;
    SetFBkgHasChanged(true);
}

void TBitMapObject::SetDTeta(double d)
{
    if (d == 0)
        return;
    DTeta = d;
    // The turn is counted from the base angle, not from the current one, so repeated calls during
    // a drag replace each other: from a base of 1, calls with 0.2 and then 0.3 end at 1.3.
    Teta = ReduceObjectAngle(FOldTeta + d);
    SetFBkgHasChanged(true);
}

// Commits whatever is pending: parameter deltas, point deltas, turn and margins go into the base
// values and are then cleared. Callers that set new margins or a new angle run it first, as those
// setters overwrite what is pending. FCenter is not refreshed here, so SetTeta and UpdatePixelRect
// call updateCenter afterwards.
void TBitMapObject::ApplyRotation()
{
    DTeta = Teta - FOldTeta;
    // Must be gathered before the deltas are cleared below; it decides at the end whether the
    // object counts as modified.
    bool pending = FDXLeft != 0 || FDXRight != 0 || FDYTop != 0 || FDYBottom != 0 ||
                   FParamDelta != 0 || FParamSupDelta != 0 || DTeta != 0;
    for (const TDPoint &p : FParamArrayDelta)
        pending = pending || p.X != 0 || p.Y != 0;
    for (const TDPoint &p : FParamSupArrayDelta)
        pending = pending || p.X != 0 || p.Y != 0;
    Param = FOldParam + FParamDelta;
    FOldParam = Param;
    FParamDelta = 0;
    ParamSup = FOldParamSup + FParamSupDelta;
    FOldParamSup = ParamSup;
    FParamSupDelta = 0;
    if (KindHasParamArray(BitMapObjectType)) {
        // The loop stops at the shortest of the three arrays, since their lengths may differ.
        // Points beyond that keep their value, and the delta array is then rebuilt with one zero
        // entry for each point.
        for (size_t i = 0; i < ParamArray.size() && i < FParamArrayDelta.size() &&
                           i < FOldParamArray.size(); ++i)
            ParamArray[i] = {FOldParamArray[i].X + FParamArrayDelta[i].X,
                             FOldParamArray[i].Y + FParamArrayDelta[i].Y};
        FOldParamArray = ParamArray;
        FParamArrayDelta.assign(ParamArray.size(), TDPoint{});
        for (size_t i = 0; i < ParamSupArray.size() && i < FParamSupArrayDelta.size() &&
                           i < FOldParamSupArray.size(); ++i)
            ParamSupArray[i] = {FOldParamSupArray[i].X + FParamSupArrayDelta[i].X,
                                FOldParamSupArray[i].Y + FParamSupArrayDelta[i].Y};
        FOldParamSupArray = ParamSupArray;
        FParamSupArrayDelta.assign(ParamSupArray.size(), TDPoint{});
    }
    Teta = FOldTeta = ReduceObjectAngle(Teta);
    DTeta = 0;
    updateScales();
    // The margin moves into the world edge and is then zeroed, so their sum, and with it the drawn
    // frame, stays put: an edge of 1.0 with a margin of 0.2 becomes 1.2 with none.
    FWorldRect.Left += FDXLeft;
    FWorldRect.Top += FDYTop;
    FWorldRect.Right += FDXRight;
    FWorldRect.Bottom += FDYBottom;
    FOldWorldRect = FWorldRect;
    FDXLeft = FDXRight = FDYTop = FDYBottom = 0;
    DXILeft = DXIRight = DYITop = DYIBottom = 0;
    updatePixelFrame();
    FOldRealPixelRect = FRealPixelRect;
    // Runs after updatePixelFrame because it judges the angle on the integer frame.
    snapNearlySquareAngle();
    if (pending && FOwner && BitMapObjectType != botSelect &&
        BitMapObjectType != botGraphBackground)
        markModified();
    StoreAsDefaultStyle(true);
}

// Replaces an angle by the nearest quarter turn when the turned frame already looks straight in
// whole pixels, that is, when its first two corners share a column or a row.
void TBitMapObject::snapNearlySquareAngle()
{
    // While the editor is open the angle is the one typed.
    if (IsBeingModified)
        return;
    const TBitMapObjectType k = BitMapObjectType;
    const TRect &r = FPixelRect;
    const TDPoint centre = k == botBitMap || k == botRectangle || k == botSquare
                               ? TDPoint{(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0}
                               : FCenter;
    TDynArrayTPoint corners;
    RotatedRectPolygon(nullptr, r, corners, Teta, centre);
    if (corners.size() < 2)
        return;
    // Sizes in 64 bits: the box may span the whole pixel range.
    const bool vertical = corners[0].X == corners[1].X && std::abs(int64_t(r.Bottom) - r.Top) > 2;
    // Each direction also needs a box of more than 2 pixels, so a tiny frame is not straightened
    // merely because its corners round to the same pixel.
    const bool horizontal = corners[0].Y == corners[1].Y && std::abs(int64_t(r.Right) - r.Left) > 2;
    if (!vertical && !horizontal)
        return;
    // Counts quarter turns: 1.56 gives 0.993, rounded to 1, so the angle becomes pi / 2. An angle
    // of 6.28 gives 4, a full turn, which is stored as 0.
    const double k4 = std::round(FOldTeta / std::numbers::pi * 2);
    FOldTeta = k4 == 4 ? 0.0 : k4 * std::numbers::pi / 2;
    Teta = FOldTeta;
}

// Exchanges the two edges together with their margins, so each edge keeps its own offset and the
// area covered stays the same; only its orientation changes. Swapping the edges without both sets
// of margins would move the frame while margins are pending.
void TBitMapObject::MirrorHorizontal()
{
    std::swap(FWorldRect.Left, FWorldRect.Right);
    std::swap(FDXLeft, FDXRight);
    std::swap(DXILeft, DXIRight);
    updateScales();
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
    SetFBkgHasChanged(true);
}

void TBitMapObject::MirrorVertical()
{
    std::swap(FWorldRect.Top, FWorldRect.Bottom);
    std::swap(FDYTop, FDYBottom);
    std::swap(DYITop, DYIBottom);
    updateScales();
    updatePixelFrame();
    updateCenter();
    UpdateWorldPixelRect();
    SetFBkgHasChanged(true);
}

// Gives the frame its source size. A mirrored frame is put in order first, then pending margins
// are committed, because the ones set at the end replace them. The new margins stay pending until
// the next ApplyRotation.
void TBitMapObject::UpdatePixelRect()
{
    updateScales();
    updatePixelFrame();
    if (FPixelRect.Left > FPixelRect.Right)
        MirrorHorizontal();
    if (FPixelRect.Top > FPixelRect.Bottom)
        MirrorVertical();
    ApplyRotation();
    updateCenter();
    // The bottom-right corner moves in the object's own axes so that the frame takes its
    // natural size with the turned top-left corner fixed: the unturned frame grows by
    // (dw, dh) and shifts by the turn of half that growth minus half of it.
    const double dw = WidthSource - Width, dh = HeightSource - Height;
    // At a quarter turn with dw = 20 and dh = 0, hx is 10 and both shifts come out as -10. The
    // margins are then left -10, right 10, top 10 and bottom 10: 20 pixels wider and 10 rows
    // higher.
    const double c = std::cos(Teta), s = std::sin(Teta);
    const double hx = dw / 2, hy = dh / 2;
    // On screen an offset (x, y) is drawn at (x cos + y sin, -x sin + y cos).
    const double shiftX = (hx * c + hy * s) - hx;
    const double shiftY = (-hx * s + hy * c) - hy;
    // Pixel y grows downwards while the y margins grow upwards.
    SetPixelOffsetsFloat(shiftX, -shiftY, shiftX + dw, -(shiftY + dh));
    // Rounds the integer frame again from the full sum of edge and margin, which for fractional
    // margins can differ from what the setter stored.
    updateScales();
    updatePixelFrame();
}

// The outline is turned about FCenter as it stands. It is not recomputed from the frame because
// applyFrameMove gives it a value of its own during a drag.
void TBitMapObject::GetOutline(TDynArrayTDPoint &points)
{
    TDRect d;
    ComputePixelRect(FGraphBitmap, d);
    updatePixelFrame();
    BuildOutline(FRealPixelRect, FCenter, points, ParamSupArray, ParamArray, ParamSup, Param,
                 Teta);
}

void TBitMapObject::GetOutlineWithBorder(TDynArrayTDPoint &points)
{
    TDRect d;
    ComputePixelRect(FGraphBitmap, d);
    TDRect frame;
    frame.Left = (FWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX;
    frame.Right = (FWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX;
    frame.Top = (FYMax - (FWorldRect.Top + FDYTop)) * FPixPerUnitY;
    frame.Bottom = (FYMax - (FWorldRect.Bottom + FDYBottom)) * FPixPerUnitY;
    // Half the border lies outside the frame, and one more pixel is added as slack: a border of 4
    // widens each side by 3. The frame is a local copy, so the stored frames do not grow.
    const double grow = BBorder ? BorderWidth / 2 + 1 : 1;
    InflateDRect(frame, grow, grow);
    BuildOutline(frame, FCenter, points, ParamSupArray, ParamArray, ParamSup, Param, Teta);
}

// Gives the outline the object would have with its centre moved to the given point, without moving
// the object. The frame is shifted by the difference of the centres: from (50, 40) to (70, 30) it
// goes 20 right and 10 up. Frame and text are both built unturned, with angle 0, and share one
// point list.
void TBitMapObject::GetMovedFrameOutline(TDPoint centre, TDynArrayTDPoint &points)
{
    updateScales();
    TDRect frame;
    frame.Left = (FWorldRect.Left + FDXLeft - FXMin) * FPixPerUnitX;
    frame.Right = (FWorldRect.Right + FDXRight - FXMin) * FPixPerUnitX;
    frame.Top = (FYMax - (FWorldRect.Top + FDYTop)) * FPixPerUnitY;
    frame.Bottom = (FYMax - (FWorldRect.Bottom + FDYBottom)) * FPixPerUnitY;
    const double dx = centre.X - FCenter.X, dy = centre.Y - FCenter.Y;
    frame.Left += dx;
    frame.Right += dx;
    frame.Top += dy;
    frame.Bottom += dy;
    points.clear();
    ShapeRectangle(nullptr, nullptr, frame, 0, points, centre);
    if (GetBHasText()) {
        TDynArrayArrayTPoint lines;
        TextLineOutlines(frame, lines, centre, 0);
        for (const TDynArrayTPoint &line : lines)
            for (const TPoint &p : line)
                points.push_back(TDPoint{double(p.X), double(p.Y)});
    }
}

// True only if the widened outline and, where there is text, each of its line outlines lie in r
// with one pixel of tolerance. The text is tested separately because its lines are not part of the
// outline. The first point outside ends the test.
bool TBitMapObject::IsInRect(const TRect &r)
{
    TDynArrayTDPoint points;
    GetOutlineWithBorder(points);
    for (const TDPoint &p : points)
        if (!PointInRectTol(TPoint{RoundToInt32(p.X), RoundToInt32(p.Y)}, r, 1))
            return false;
    if (GetBHasText()) {
        TDynArrayArrayTPoint lines;
        TextLineOutlines(FRealPixelRect, lines, FCenter, Teta);
        for (const TDynArrayTPoint &line : lines)
            for (const TPoint &p : line)
                if (!PointInRectTol(p, r, 1))
                    return false;
    }
    return true;
}

} // namespace jorvane
