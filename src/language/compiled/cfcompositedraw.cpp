// A compiled function drawing its curve, its data points and their error bars.
#include "language/compiled/cfcomposite.h"

#include "common/canvas/canvasprimitives.h"
#include "common/canvas/gpdrawing.h"
#include "common/maths/planegeometry.h"
#include "common/maths/rounding.h"
#include "common/canvas/thickcurve.h"

#include <algorithm>

namespace jorvane {

// Draws a function on a canvas as a curve, as separate segments, or as data points with error
// bars. DrawCurve and DrawSegment each have a fast path, plain one-pixel lines, and a full path
// through the GP routines. DrawPointSymbol handles one data point: it calls DrawErrorBars first,
// then paints the symbol over the bars and records its extent, which GetPointSymbolExtent reports
// later. The extent therefore reflects the last symbol drawn and its scale.
const TPoint UpTriangle[3] = {{-2, 2}, {0, -2}, {2, 2}};
const TPoint DownTriangle[3] = {{-2, -2}, {0, 2}, {2, -2}};

// Sizes grow by half a unit per step: 1 gives 1.0, 5 gives 3.0 and 13 gives 7.0. A value outside 1
// to 13 takes the nearest end.
double PointSymbolSize(std::int32_t pointSize)
{
    // Files hold any value: the table has 13 sizes.
    const int i = std::clamp(pointSize, 1, 13);
    return 1.0 + 0.5 * (i - 1);
}

namespace {

int roundInt(double x)
{
    return RoundToInt32(x);
}

// A width made odd, so that a mark is centred on its pixel.
int oddWidth(int w)
{
    // 2 becomes 3 and 3 stays 3; a width that rounded to 0 becomes 1, so the mark still has a
    // stroke.
    return w % 2 == 0 ? w + 1 : w;
}

} // namespace

void CFcomposite::DrawCurve(TImageCanvas &bitmap, const TDynArrayTDPoint &points, double scale,
                            bool fast)
{
    if (points.size() < 2 || !bitmap.Image())
        return;
    TCanvasStateSaver saver(bitmap);
    bitmap.Brush.Style = bsClear;
    bitmap.Pen.Style = psSolid;
    bitmap.Pen.Color = Color;
    bitmap.Pen.Width = roundInt(Width * scale);
    if (fast) {
        // Replaces the scaled width set above: the fast path ignores Width, scale and the line
        // style.
        bitmap.Pen.Width = 1;
        TPoint from = DPointToPoint(points[0]);
        for (size_t i = 1; i < points.size(); ++i) {
            const TPoint to = DPointToPoint(points[i]);
            bitmap.MoveTo(from.X, from.Y);
            bitmap.LineTo(to.X, to.Y);
            from = to;
        }
        return;
    }
    // Dash style and cap are set apart from the canvas pen, so each full drawing sets them again
    // before its GP call.
    SetGPDashStyle(TGPenStyle(LineStyle));
    SetGPDashCap(DashCap);
    // The stroke cache is made at the first full drawing and kept with the function for later
    // ones; fast drawing never needs it.
    if (!CurveStrokes)
        CurveStrokes = std::make_unique<TThickCurveCache>();
    GPDrawCurve(bitmap, points, CurveStrokes.get());
}

// Both X values come before both Y values. The full path sets no pen width, so the line is drawn
// with the width the canvas holds on entry.
void CFcomposite::DrawSegment(TImageCanvas &bitmap, int X1, int X2, int Y1, int Y2,
                              double /*scale*/, bool fast)
{
    TCanvasStateSaver saver(bitmap);
    bitmap.Brush.Style = bsClear;
    bitmap.Pen.Style = psSolid;
    bitmap.Pen.Color = Color;
    if (fast) {
        bitmap.Pen.Width = 1;
        bitmap.MoveTo(X1, Y1);
        bitmap.LineTo(X2, Y2);
        return;
    }
    SetGPDashStyle(TGPenStyle(LineStyle));
    SetGPDashCap(DashCap);
    GPDrawLine(bitmap, {double(X1), double(Y1)}, {double(X2), double(Y2)}, true);
}

void CFcomposite::DrawErrorBars(TImageCanvas &bitmap, int X, int Y, double scale, int statLength,
                                int upLength, int downLength)
{
    // For shapes other than the dot the cap follows the symbol: PointSize 5 gives 2 * 3.0 + 1 = 7.
    // Scale is not applied here but passed on separately.
    const double capFactor = PointShape == 0 ? double(DotErrorCap)
                                             : 2 * PointSymbolSize(PointSize) + 1;
    TCanvasStateSaver saver(bitmap);
    bitmap.Brush.Style = bsClear;
    bitmap.Pen.Mode = pmCopy;
    bitmap.Pen.Style = psSolid;
    if (ShowErrorSystUp)
        DrawErrorBar(bitmap, X, Y, scale, capFactor, upLength, ErrorSystUpColor, ErrorSystUpStyle, 1);
    if (ShowErrorSystDown)
        DrawErrorBar(bitmap, X, Y, scale, capFactor, downLength, ErrorSystDownColor,
                     ErrorSystDownStyle, 2);
    // Drawn last, so the statistical bar lies over the systematic ones where they overlap.
    if (ShowErrorStat)
        DrawErrorBar(bitmap, X, Y, scale, capFactor, statLength, ErrorStatColor, ErrorStatStyle, 0);
}

void CFcomposite::DrawPointSymbol(TImageCanvas &bitmap, int X, int Y, int statLength,
                                  int upLength, int downLength, double scale, TColor fillColour)
{
    if (UpdateShowErrors())
        DrawErrorBars(bitmap, X, Y, scale, statLength, upLength, downLength);
    const double h = PointSymbolSize(PointSize) * scale;
    // With PointSize 5 and scale 2, h is 6, m is 12 and the extent below is 48.
    const int m = roundInt(2 * h);
    TCanvasStateSaver saver(bitmap);
    bitmap.Brush.Style = bsClear;
    bitmap.Pen.Color = PointColor;
    bitmap.Pen.Mode = pmCopy;
    bitmap.Pen.Style = psSolid;
    bitmap.Pen.Width = roundInt(scale);
    if (PointShape >= 1 && PointShape <= 10)
        PointSymbolExtent = 8 * h;
    // These are the shapes drawn by GP calls; they need a solid dash style, or they could take
    // over the one a curve left.
    const bool smoothShape = PointShape == 0 || (PointShape >= 3 && PointShape <= 8) || PointShape == 10;
    if (smoothShape) {
        SetGPDashStyle(gpsSolid);
        SetGPDashCap(gdCapRound);
    }
    const TDPoint centre{double(X), double(Y)};
    switch (PointShape) {
    case 0:
        bitmap.Brush.Color = PointColor;
        // At a scale that rounds to 1 the dot is a single pixel; otherwise it is a disc.
        if (bitmap.Pen.Width == 1)
            bitmap.SetPixel(X, Y, PointColor);
        else
            GPDrawDisc(bitmap, centre, m, PointColor, true);
        PointSymbolExtent = 0;
        break;
    case 1:
        bitmap.Brush.Color = PointColor;
        DrawSolidSquare(bitmap, X, Y, m);
        break;
    case 2: DrawColorSquare(bitmap, X, Y, m, fillColour); break;
    case 3: GPDrawDisc(bitmap, centre, m, PointColor, true); break;
    case 4: GPDrawDisc(bitmap, centre, m, fillColour, true); break;
    case 5: GPDrawTriangle(bitmap, X, Y, UpTriangle, h, PointColor); break;
    case 6: GPDrawTriangle(bitmap, X, Y, UpTriangle, h, fillColour); break;
    case 7: GPDrawTriangle(bitmap, X, Y, DownTriangle, h, PointColor); break;
    case 8: GPDrawTriangle(bitmap, X, Y, DownTriangle, h, fillColour); break;
    case 9:
        bitmap.Pen.Width = oddWidth(roundInt(scale));
        DrawPlusMark(bitmap, X, Y, m);
        break;
    case 10:
        bitmap.Pen.Width = oddWidth(roundInt(scale));
        GPDrawDiagonalCross(bitmap, X, Y, m);
        break;
    default: break;
    }
}

double CFcomposite::GetPointSymbolExtent() const
{
    // Pen modes other than 1 and 2 report 0, whatever extent an earlier drawing stored.
    return PenMode == 1 || PenMode == 2 ? PointSymbolExtent : 0.0;
}

} // namespace jorvane
