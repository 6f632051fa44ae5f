/*
 * Paints a gradient as nested bands of plain colour, each smaller than the last and laid over it.
 * GradientFillBox comes first and gives the size of the bitmap; PaintGradientBands then needs that
 * box with the same gradient, frame, angle and centre. Both reduce the style through styleInfo to
 * an axis and two flags, which settle the step sizes, the order of the colours and the sides that
 * move. Bands go to the caller's shape callback one at a time, or are gathered as rectangles and
 * painted together at the end.
 */
#include "drawing/fills/gradientfill.h"

#include "drawing/fills/gradientramp.h"
#include "drawing/shapes/shapeframe.h"

#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>

namespace jorvane {

namespace {

constexpr double QuarterPi = 0.7853981633974483;

// Tells which sides of a band move in: left and right, top and bottom, two that meet at a corner,
// all four, or top and bottom in a frame turned a further eighth of a turn.
enum class Axis { Horizontal, Vertical, Corner, Centre, Diagonal };

struct StyleInfo {
    Axis axis;
    // Both opposite sides move, so each moves half as far per step. The Centre axis halves its
    // steps itself without reading this.
    bool twoSided;
    bool reversed; // colours from the end (before the mirror rules)
};

StyleInfo styleInfo(TGradientStyle s)
{
    switch (s) {
    case gsHorizontalRight: return {Axis::Horizontal, false, false};
    case gsHorizontalLeft: return {Axis::Horizontal, false, true};
    case gsHorizontalLRToC: return {Axis::Horizontal, true, false};
    case gsHorizontalCToLR: return {Axis::Horizontal, true, true};
    case gsVerticalBottom: return {Axis::Vertical, false, false};
    case gsVerticalTop: return {Axis::Vertical, false, true};
    case gsVerticalTBToC: return {Axis::Vertical, true, false};
    case gsVerticalCToTB: return {Axis::Vertical, true, true};
    case gsCornerFromLT:
    case gsCornerFromRB:
    case gsCornerFromLB:
    case gsCornerFromRT: return {Axis::Corner, false, true};
    case gsCenterToBorder: return {Axis::Centre, true, true};
    case gsBorderToCenter: return {Axis::Centre, true, false};
    case gsDiagLTRBFromC:
    case gsDiagLBRTFromC: return {Axis::Diagonal, true, true};
    case gsDiagLTRBFromLTRB:
    case gsDiagLBRTFROMLBRT: return {Axis::Diagonal, true, false};
    // Takes the diagonals that run from one corner, and any value not listed. For those four,
    // reversedColours goes by sy and ignores the flag given here.
    default: return {Axis::Diagonal, false, false};
    }
}

// Whether the colours run from the end colour for this style and mirror.
bool reversedColours(TGradientStyle s, double sx, double sy)
{
    // Horizontal, vertical and diagonal bands are built on ordered sides and lose the frame's
    // mirroring, so the one-sided styles restore it by swapping the colours. Corner and centre
    // bands follow sx and sy in their geometry and need no swap.
    const StyleInfo info = styleInfo(s);
    switch (info.axis) {
    case Axis::Horizontal:
        // gsHorizontalRight unmirrored gives false == true, hence not reversed: band 0 in the
        // Start colour stays visible at the right. With sx = -1 it is reversed.
        return info.twoSided ? info.reversed : (info.reversed == (sx > 0));
    case Axis::Vertical:
        return info.twoSided ? info.reversed : (info.reversed == (sy > 0));
    case Axis::Diagonal:
        switch (s) {
        case gsDiagLTRBFromLT:
        case gsDiagLBRTFromRT: return sy > 0;
        case gsDiagLTRBFromRB:
        case gsDiagLBRTFromLB: return sy < 0;
        default: return info.reversed;
        }
    default: return info.reversed;
    }
}

// The band i of a one- or two-sided run over [lo, hi) that shrinks by k from hi (and lo).
void shrink(double &lo, double &hi, double k, bool twoSided)
{
    if (twoSided)
        lo += k;
    hi -= k;
}

TDRect clipTo(const TDRect &r, const TDRect &e)
{
    // Corner and centre bands of a mirrored frame arrive with swapped sides, so r is put in order
    // first; e must be in order already. Without overlap the result has no area, which the caller
    // tests.
    return MakeDRect(std::max(std::min(r.Left, r.Right), e.Left),
                     std::max(std::min(r.Top, r.Bottom), e.Top),
                     std::min(std::max(r.Left, r.Right), e.Right),
                     std::min(std::max(r.Top, r.Bottom), e.Bottom));
}

TDRect shifted(const TDRect &r, TDPoint by)
{
    return MakeDRect(r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y);
}

int bandCount(int steps, int cap)
{
    // The cap keeps bands from outnumbering pixels. It can be 0, as for a centre gradient on a
    // frame one pixel wide, and the floor of 1 then prevents a division by zero.
    return std::max(1, std::min(steps, cap));
}

} // namespace

bool IsDiagonalGradient(TGradientStyle style)
{
    return styleInfo(style).axis == Axis::Diagonal;
}

bool FollowsShape(const TGradientFill &g)
{
    const Axis axis = styleInfo(g.Style).axis;
    return g.PropagateForm && (axis == Axis::Corner || axis == Axis::Centre);
}

double DiagonalBandAngle(TGradientStyle style, double sx, double sy)
{
    const bool ltrb = style == gsDiagLTRBFromLT || style == gsDiagLTRBFromRB ||
                      style == gsDiagLTRBFromC || style == gsDiagLTRBFromLTRB;
    const double a = (ltrb ? QuarterPi : -QuarterPi);
    // Mirroring one axis moves the bands to the other diagonal. Mirroring both leaves the angle as
    // it is, and a one-sided style then changes only its colour order, through sy.
    return sx * sy > 0 ? a : -a;
}

TFillBox GradientFillBox(const TGradientFill &g, const TFillFrame &frame, double angle,
                         TDPoint centre, int width, int height, const TDRect *outline)
{
    const Axis axis = styleInfo(g.Style).axis;
    if (axis == Axis::Diagonal) {
        TDRect F;
        // F is dropped here; PaintGradientBands works it out again from the box.
        return DiagonalGradientBox(frame, angle, DiagonalBandAngle(g.Style, frame.sx, frame.sy),
                                   centre, width, height, F);
    }
    const double d = axis == Axis::Horizontal ? 0 : 1;
    // Only centre gradients take the outline as B. Corner gradients also follow the shape when
    // painted, but keep the turned frame as their box.
    const bool outlineB = axis == Axis::Centre && g.PropagateForm && outline;
    return FrameFillBox(frame, angle, centre, width, height, d, outlineB ? outline : nullptr);
}

int PaintGradientBands(QImage &fill, const TGradientFill &g, const TFillFrame &frame,
                       double angle, TDPoint centre, const TFillBox &box, const TBandShape &shape)
{
    const StyleInfo info = styleInfo(g.Style);
    // At least one step remains however small the scale: 10 steps at 0.01 round to 0 and become 1.
    const int steps = int(std::clamp(RoundHalfEven(g.Steps * g.Scale), 1.0, 1e6));
    // Without a callback a gradient that should follow the shape falls back to rectangles.
    const bool followShape = FollowsShape(g) && shape;

    int n = steps;
    double stepX = 0, stepY = 0;
    TDRect F;
    double bandAngle = angle;
    switch (info.axis) {
    case Axis::Horizontal:
        n = bandCount(steps, frame.Wpx);
        // Wpx 100 with 30 steps gives 3.33 pixels per band, or 1.67 from each side when two-sided.
        stepX = double(frame.Wpx) / n / (info.twoSided ? 2 : 1);
        break;
    case Axis::Vertical:
        n = bandCount(steps, frame.Hpx);
        stepY = double(frame.Hpx) / n / (info.twoSided ? 2 : 1);
        break;
    case Axis::Corner:
        n = bandCount(steps, std::min(frame.Wpx, frame.Hpx));
        stepX = double(frame.Wpx) / n;
        stepY = double(frame.Hpx) / n;
        break;
    case Axis::Centre:
        // Each band takes a pixel from both sides, so half the shorter side is the most that can
        // be told apart.
        n = bandCount(steps, std::min(frame.Wpx / 2, frame.Hpx / 2));
        stepX = double(frame.Wpx) / n / 2;
        stepY = double(frame.Hpx) / n / 2;
        break;
    case Axis::Diagonal: {
        const double a = DiagonalBandAngle(g.Style, frame.sx, frame.sy);
        bandAngle = angle + a;
        F = RotatedFrameBox(box.B, -bandAngle, centre);
        const double extent = RoundHalfEven(std::fabs(F.Bottom - F.Top));
        // Held to 1e6 before the conversion, since a larger double might not fit an int.
        n = bandCount(steps, int(std::min(extent, 1e6)));
        stepY = extent / n / (info.twoSided ? 2 : 1);
        break;
    }
    }

    const bool reversed = reversedColours(g.Style, frame.sx, frame.sy);
    // With three colours there is a single middle one. Putting Sup1 in both middle places makes
    // the forward and the reversed call agree on it.
    const TColor sup2 = g.ColorType == gctTriColor ? g.Sup1 : g.Sup2;
    TGradientRamp ramp;
    if (reversed)
        ramp.PrepareGradientSteps(n, g.ColorType, g.End, sup2, g.Sup1, g.Start);
    else
        ramp.PrepareGradientSteps(n, g.ColorType, g.Start, g.Sup1, sup2, g.End);

    TImageCanvas canvas(&fill);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsSolid;
    // Shapes are moved by box.Shift and turned about the centre moved likewise, so they fall in
    // the bitmap just as they would on the target.
    const TDPoint centreIn{centre.X + box.Shift.X, centre.Y + box.Shift.Y};
    const TDRect &R = frame.Rect;
    TDynArrayTDPoint outline;
    // The bands that are rectangles are gathered and painted in one layer (each over the ones
    // before, as drawn one by one); bands in the shape's outline are drawn as they come.
    std::vector<TDynArrayTPoint> bands;
    // The three lists run in step: a band that shows nothing enters none of them, so entry k + 1
    // is the next band painted. These rectangles stay unturned and unrounded, for the holes below.
    std::vector<TDRect> bandRects;
    std::vector<TColor> bandColours;
    if (!followShape) {
        bands.reserve(size_t(n) + 1);
        bandRects.reserve(size_t(n) + 1);
        bandColours.reserve(size_t(n) + 1);
    }
    for (int i = 0; i <= n; ++i) {
        // Rounded from i times the step, so errors do not add up: steps of 3.33 give offsets 3, 7
        // and 10. i runs to n inclusive, with band 0 at full size.
        const double kx = RoundHalfEven(i * stepX), ky = RoundHalfEven(i * stepY);
        TDRect band;
        switch (info.axis) {
        case Axis::Horizontal:
            band = MakeDRect(frame.minX, frame.minY, frame.maxX, frame.maxY);
            shrink(band.Left, band.Right, kx, info.twoSided);
            break;
        case Axis::Vertical:
            band = MakeDRect(frame.minX, frame.minY, frame.maxX, frame.maxY);
            shrink(band.Top, band.Bottom, ky, info.twoSided);
            break;
        case Axis::Corner: {
            // The sign makes a mirrored side move inwards too: Left 100, Right 0 and kx 10 give dx
            // -10, and Right becomes 10.
            const double dx = frame.sx * kx, dy = frame.sy * ky;
            band = R;
            if (g.Style == gsCornerFromLT || g.Style == gsCornerFromLB)
                band.Right -= dx;
            else
                band.Left += dx;
            if (g.Style == gsCornerFromLT || g.Style == gsCornerFromRT)
                band.Bottom -= dy;
            else
                band.Top += dy;
            break;
        }
        case Axis::Centre:
            band = MakeDRect(R.Left + frame.sx * kx, R.Top + frame.sy * ky, R.Right - frame.sx * kx,
                             R.Bottom - frame.sy * ky);
            break;
        case Axis::Diagonal:
            // Bands span the full width of F; the clip to E below trims them.
            band = MakeDRect(std::min(F.Left, F.Right), std::min(F.Top, F.Bottom),
                             std::max(F.Left, F.Right), std::max(F.Top, F.Bottom));
            shrink(band.Top, band.Bottom, ky, info.twoSided);
            break;
        }
        const TColor c = ramp.GradientColorAt(i);
        canvas.Pen.Color = c;
        canvas.Brush.Color = c;
        if (followShape) {
            // Handed over whole, since an outline fitted to a clipped band would have another
            // shape.
            shape(canvas, shifted(band, box.Shift), centreIn);
            continue;
        }
        // Clipped before the turn, while band and E are both upright in the same frame, so what is
        // turned stays within what the bitmap needs.
        const TDRect visible = clipTo(band, box.E);
        if (!(visible.Right > visible.Left && visible.Bottom > visible.Top))
            continue; // this band shows nothing of the frame
        RotatedRectOutline(nullptr, nullptr, shifted(visible, box.Shift), bandAngle, outline,
                           centreIn);
        bands.push_back(RoundedPoints(outline));
        bandRects.push_back(shifted(visible, box.Shift));
        bandColours.push_back(c);
    }
    // Each band shrinks inside the one before: a band need not be painted well inside the
    // next one (three pixels in from its edges), which paints all of that.
    std::vector<TDynArrayTDPoint> holes(bands.size());
    constexpr double Margin = 3;
    // The last band has nothing over it and keeps no hole.
    for (size_t k = 0; k + 1 < bands.size(); ++k) {
        const TDRect &r = bandRects[k + 1];
        // A hole needs more than six pixels each way: a next band from 0 to 20 leaves a hole from
        // 3 to 17. The margin covers the rounding of the turned edges, where gaps could otherwise
        // open.
        if (r.Right - r.Left <= 2 * Margin || r.Bottom - r.Top <= 2 * Margin)
            continue;
        RotatedRectOutline(nullptr, nullptr,
                           MakeDRect(r.Left + Margin, r.Top + Margin, r.Right - Margin,
                                     r.Bottom - Margin),
                           bandAngle, holes[k], centreIn);
    }
    PaintPolygonsInOrder(fill, bands, bandColours, holes);
    // The count after the caps, which can be lower than the steps asked for.
    return n;
}

} // namespace jorvane
