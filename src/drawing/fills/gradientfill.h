#pragma once
// The 22 gradient styles of a shape's fill painted as bands into its fill bitmap: nested
// rectangles (or the shape's own outline) each a colour of the ramp, drawn over one another
// so that the first colour shows along the side the bands shrink from.
#include "drawing/fills/fillgeometry.h"

#include "common/canvas/colors.h"
#include "common/canvas/imagecanvas.h"
#include "language/engine/commondecl.h"

#include <QImage>

#include <functional>

namespace jorvane {

struct TGradientFill {
    TGradientStyle Style = gsVerticalTop;
    TGradientColorType ColorType = gctBiColor;
    TColor Start = clWhite, End = clBlack, Sup1 = clWhite, Sup2 = clWhite;
    int Steps = 100;        // colour steps at scale 1
    double Scale = 1;       // output pixels per screen pixel: multiplies the steps
    bool PropagateForm = false;
};

// The gradient an object keeps in its fill fields (labels and fill zones), at scale.
template <typename Object> TGradientFill ObjectGradient(const Object &o, double scale)
{
    TGradientFill g;
    g.Style = o.BkgGradStyle;
    g.ColorType = o.BkgGradColorType;
    g.Start = o.BkgGradStartColor;
    g.End = o.BkgGradEndColor;
    g.Sup1 = o.BkgGradSup1Color;
    g.Sup2 = o.BkgGradSup2Color;
    g.Steps = o.FGradientSteps;
    g.Scale = scale;
    g.PropagateForm = o.BBkgGradPropagateForm;
    return g;
}

bool IsDiagonalGradient(TGradientStyle style);
// Corner and centre styles drawn with the shape's outline in each band.
bool FollowsShape(const TGradientFill &g);
// The extra turn of a diagonal style's bands for the frame's mirror signs.
double DiagonalBandAngle(TGradientStyle style, double sx, double sy);

// The box of the fill bitmap of a gradient: the frame's boxes (grown by one pixel for the
// vertical, corner and centre styles), the diagonal box for the diagonal styles. outline,
// the bounds of the shape's outline, replaces the turned frame for the centre styles that
// follow the shape.
TFillBox GradientFillBox(const TGradientFill &g, const TFillFrame &frame, double angle,
                         TDPoint centre, int width, int height, const TDRect *outline);

// The shape's outline drawn with the canvas's pen and brush in a band frame (already moved
// into the fill bitmap), turned about centre.
using TBandShape = std::function<void(TImageCanvas &canvas, const TDRect &band, TDPoint centre)>;

// Paints the bands of the gradient into fill, which covers box on the target; bands that
// follow the shape are drawn by shape. Returns the number of colour steps used.
int PaintGradientBands(QImage &fill, const TGradientFill &g, const TFillFrame &frame,
                       double angle, TDPoint centre, const TFillBox &box, const TBandShape &shape);

} // namespace jorvane
