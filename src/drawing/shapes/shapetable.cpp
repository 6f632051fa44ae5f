// The 48 shape kinds: their names and routines, in one table.
#include "drawing/shapes/shapes.h"

#include "common/maths/planegeometry.h"

#include <cmath>

namespace jorvane {

namespace {

using Request = TShapeRequest;
using Routine = void (*)(Request &);

// Adapters from the request to each family's argument list.
template <void (*F)(QImage *, TImageCanvas *, const TDRect &, double, TDynArrayTDPoint &, TDPoint)>
void plain(Request &r)
{
    // The routine is a template argument, so each instance is an ordinary function of type Routine
    // and can stand in the constant table without any state.
    F(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre);
}

// The parameter and its point are taken by reference, so what the routine changes in them is found
// in the request after the call.
template <void (*F)(QImage *, TImageCanvas *, const TDRect &, double, TDynArrayTDPoint &, TDPoint,
                    double &, TPoint &)>
void oneParam(Request &r)
{
    F(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param, r.ParamPoint);
}

template <void (*F)(QImage *, TImageCanvas *, const TDRect &, double, TDynArrayTPoint &,
                    TDynArrayTDPoint &, TDPoint &, TDPoint &, TDPoint, double &, TPoint &, double &,
                    TPoint &, bool)>
void arc(Request &r)
{
    // The integer outline goes before the floating one here, and the arc's centre and radii are
    // passed by reference as well, so they can serve as input or as result.
    F(r.Bitmap, r.Canvas, r.Box, r.Angle, r.IntOutline, r.Outline, r.ArcCenter, r.ArcRadii, r.Centre,
      r.Param, r.ParamPoint, r.ParamSup, r.ParamSupPoint, r.FitToBox);
}

template <void (*F)(QImage *, TImageCanvas *, const TDRect &, double, TDynArrayTDPoint &, TDPoint,
                    double &, TPoint &, double &, TPoint &, bool, bool)>
void revolution(Request &r)
{
    // The last two arguments are both bool: exchanging them would still compile and would swap
    // their meaning for the routine.
    F(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param, r.ParamPoint, r.ParamSup,
      r.ParamSupPoint, r.NoInnerLines, r.WithInnerLines);
}

template <bool Polygon>
void freeShape(Request &r)
{
    (Polygon ? ShapeFreePolygon : ShapeFreePolyLine)(
        r.Bitmap, r.Canvas, r.Box, r.Angle, r.IntOutline, r.Outline, r.Centre, r.ParamArray,
        r.ParamArrayPoints, r.ParamSupArray, r.ParamSupArrayPoints, r.Finished, r.Smooth);
}

// Two parameter pairs but no inner line flags: neither oneParam nor revolution matches this
// argument list, so it has its own adapter.
void roundCadre(Request &r)
{
    ShapeRoundCadre(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param, r.ParamPoint,
                    r.ParamSup, r.ParamSupPoint);
}

void plaque(Request &r)
{
    ShapePlaque(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param, r.ParamPoint,
                r.Wireframe);
}

void box3d(Request &r)
{
    ShapeParallelepipede(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param,
                         r.ParamPoint, r.ParamSup, r.ParamSupPoint, r.NoInnerLines,
                         r.WithInnerLines, r.FrontWidth, r.DepthExtent);
}

void ellipso(Request &r)
{
    ShapeEllipso(r.Bitmap, r.Canvas, r.Box, r.Angle, r.Outline, r.Centre, r.Param, r.ParamPoint,
                 r.NoInnerLines, r.WithInnerLines);
}

void graphBackground(Request &r)
{
    // The rectangle is enlarged in a temporary, and r.Box keeps its values. A box of (0, 0, 100,
    // 50) is passed on as (-1, -1, 102, 52): one unit more at the left and top, two at the right
    // and bottom.
    const TDRect &b = r.Box;
    ShapeRectangle(r.Bitmap, r.Canvas, MakeDRect(b.Left - 1, b.Top - 1, b.Right + 2, b.Bottom + 2),
                   r.Angle, r.Outline, r.Centre);
}

// One row of the table. A null routine makes RunShapeRoutine return before it looks at the
// request's numbers.
struct Kind {
    const char *name;
    Routine routine; // nullptr: nothing drawn, outline left empty
};

// The row number is the enumeration value, so rows must stay in the order of TBitMapObjectType. A
// surplus row fails to compile, but a missing one leaves a null name at the end, which the name
// search cannot compare. Kinds that share a routine, such as botSquare and botRectangle, can
// differ only through the request, because the routine is not told the kind.
const Kind Kinds[BitMapObjectTypeCount] = {
    {"botNone", nullptr},
    {"botSelect", plain<ShapeRectangle>},
    {"botGroup", plain<ShapeRectangle>},
    {"botFromClipBoard", nullptr},
    {"botBitMap", plain<ShapeBitMap>},
    {"botArc", arc<ShapeArc>},
    {"botFreePolyLine", freeShape<false>},
    {"botFreeSPolyLine", freeShape<false>},
    {"botFreePolygon", freeShape<true>},
    {"botFreeSPolygon", freeShape<true>},
    {"botEllipse", plain<ShapeEllipse>},
    {"botCircle", plain<ShapeEllipse>},
    {"botAnneau", oneParam<ShapeAnneau>},
    {"botCamembert", arc<ShapeCamembert>},
    {"botRectTriangle", oneParam<ShapeRectTriangle>},
    {"botEquiTriangle", oneParam<ShapeTriangle>},
    {"botEquiTriangleH", oneParam<ShapeTriangleH>},
    {"botIsoTriangle", oneParam<ShapeTriangle>},
    {"botIsoTriangleH", oneParam<ShapeTriangleH>},
    {"botRectangle", plain<ShapeRectangle>},
    {"botSquare", plain<ShapeRectangle>},
    {"botRoundRect", oneParam<ShapeRoundRect>},
    {"botCadre", oneParam<ShapeCadre>},
    {"botRoundCadre", roundCadre},
    {"botPlaque", plaque},
    {"botParall", oneParam<ShapeParall>},
    {"botTrapeze", oneParam<ShapeTrapeze>},
    {"botLosange", oneParam<ShapeLosange>},
    {"botPentagone", plain<ShapePentagone>},
    {"botHexagoneH", oneParam<ShapeHexagoneH>},
    {"botHexagone", oneParam<ShapeHexagone>},
    {"botOctogone", oneParam<ShapeOctogone>},
    {"botDecagone", plain<ShapeDecagone>},
    {"botQuadraStar", plain<ShapeQuadraStar>},
    {"botPentaStar", plain<ShapePentaStar>},
    {"botHexaStar", plain<ShapeHexaStar>},
    {"botOctoStar", plain<ShapeOctoStar>},
    {"botHeart", plain<ShapeHeart>},
    {"botMoon", oneParam<ShapeMoon>},
    {"botCross", oneParam<ShapeCross>},
    {"botParallelepipede", box3d},
    {"botCube", box3d},
    {"botEllipso", ellipso},
    {"botSphere", ellipso},
    {"botCone", revolution<ShapeCone>},
    {"botCylindre", revolution<ShapeCone>},
    {"botDisk", revolution<ShapeDisk>},
    {"botGraphBackground", graphBackground},
};

bool finitePoint(TDPoint p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Whether every number the routine reads is finite.
bool finiteRequest(const Request &r)
{
    // The scalar values are tested first, then the arc's points, then the arrays. One NaN or
    // infinity anywhere among them is enough to refuse the request.
    const TDRect &b = r.Box;
    if (!std::isfinite(b.Left) || !std::isfinite(b.Top) || !std::isfinite(b.Right) ||
        !std::isfinite(b.Bottom) || !std::isfinite(r.Angle) || !finitePoint(r.Centre) ||
        !std::isfinite(r.Param) || !std::isfinite(r.ParamSup))
        return false;
    // With FitToBox set, the arc's centre and radii are not tested, so leftover values in them do
    // not stop the shape.
    if (!r.FitToBox && (!finitePoint(r.ArcCenter) || !finitePoint(r.ArcRadii)))
        return false;
    for (const TDynArrayTDPoint *a : {&r.ParamArray, &r.ParamSupArray})
        for (const TDPoint &p : *a)
            if (!finitePoint(p))
                return false;
    return true;
}

} // namespace

void RunShapeRoutine(TBitMapObjectType kind, TShapeRequest &request)
{
    // The range test has to come first, as the second half of the condition already indexes the
    // table.
    if (int(kind) >= BitMapObjectTypeCount || !Kinds[kind].routine)
        return;
    // Both outlines are emptied so that the caller cannot take points of an earlier run for the
    // result of this one.
    if (!finiteRequest(request)) {
        request.Outline.clear();
        request.IntOutline.clear();
        return;
    }
    Kinds[kind].routine(request);
}

std::string_view ShapeKindName(TBitMapObjectType kind)
{
    // The view refers to a string literal in the table, so it stays valid for the whole run. A
    // kind past the end gives an empty view.
    return int(kind) < BitMapObjectTypeCount ? Kinds[kind].name : std::string_view();
}

bool ShapeKindFromName(std::string_view name, TBitMapObjectType &kind)
{
    // The comparison is exact, including case, and the row found is the kind itself: "botArc"
    // gives 5. When nothing matches, kind keeps the value it had.
    for (int i = 0; i < BitMapObjectTypeCount; ++i)
        if (name == Kinds[i].name) {
            kind = TBitMapObjectType(i);
            return true;
        }
    return false;
}

} // namespace jorvane
