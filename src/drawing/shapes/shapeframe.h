#pragma once
// What every shape routine shares: the frame box made inclusive, the turn about the rotation
// centre, the sampling of curves, and drawing one outline or two contours on the plain or the
// smooth path. The rotation primitives and the rectangle routines that the other drawing
// objects use live here too. Nothing here keeps state.
#include "common/canvas/drawhelpers.h" // RotatePointAround
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"

#include <QImage>

namespace jorvane {

// ---- The frame.
// The inclusive pixel range of a box whose right and bottom edges are exclusive; a mirrored
// box (Left > Right or Top > Bottom) keeps its orientation. W and H are signed; the tests are
// strict, so Left = Right gives W = -1.
struct TShapeFrame {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double W = 0, H = 0;
    double sx = 1, sy = 1; // -1 when the box as given is mirrored in that direction
};
TShapeFrame NormaliseShapeBox(const TDRect &box);

// The turn of a shape about its centre, with the cosine and sine computed once: a point of
// the unturned frame goes to (C.X + cos·dx + sin·dy, C.Y - sin·dx + cos·dy), counter-clockwise
// on the screen for a positive angle.
struct TShapeTurn {
    TDPoint C;
    double Cos = 1, Sin = 0;
    TShapeTurn(TDPoint centre, double angle);
    TDPoint operator()(double x, double y) const
    {
        const double dx = x - C.X, dy = y - C.Y;
        return {C.X + Cos * dx + Sin * dy, C.Y - Sin * dx + Cos * dy};
    }
    TDPoint operator()(TDPoint p) const { return (*this)(p.X, p.Y); }
    TPoint Pixel(double x, double y) const;
};

// -1, 0 or 1.
inline double SignOf(double v)
{
    return double((v > 0) - (v < 0));
}
// Above 1 becomes 1, then anything not at least 0 (NaN included) becomes 0.
inline double ClampUnit(double p)
{
    if (p > 1)
        p = 1;
    return p >= 0 ? p : 0;
}

// ---- Rotation primitives.
TPoint RotatePointToPixel(TDPoint p, TDPoint c, double angle);
TPoint RotatePointToPixelCS(TDPoint p, TDPoint c, double sinA, double cosA);
TDPoint RotateRealPoint(TDPoint p, TDPoint c, double angle);
TDPoint RotateRealPointCS(TDPoint p, TDPoint c, double sinA, double cosA);
// (O.X + cos·V.X - sin·V.Y, O.Y + sin·V.X + cos·V.Y): the vector turned the other way, added to O.
TDPoint RotateOffsetCS(TDPoint v, TDPoint o, double sinA, double cosA);
// The corners of R turned about C and rounded, closed (five points); drawn with Polygon when
// a canvas is given. RotatedRectCorners makes the third corner complete the parallelogram of
// the other three, exactly in integers.
void RotatedRectPolygon(TImageCanvas *canvas, TRect r, TDynArrayTPoint &pts, double angle, TDPoint c);
void RotatedRectCorners(TImageCanvas *canvas, TRect r, TDynArrayTPoint &pts, double angle, TDPoint c);

// ---- Sampling of curves.
inline constexpr double ShapeHandleOffset = 10;
// Samples of an ellipse of semi-axes a, b (times Factor): 40 to 2000.
int EllipseSampleCount(double a, double b, double factor = 1);
// Samples of a quarter circle of radius R turning by dTheta: 40 to 2000.
int ArcSampleCount(double dTheta, double R);
// Keeps a sample only when it lies more than the threshold (1 pixel under 80 samples, else 2)
// from the last kept one in x or y.
class TSampleFilter {
public:
    TSampleFilter(int count, double start = -32000);
    bool Keep(double x, double y);

private:
    double m_threshold, m_lastX, m_lastY;
};

// ---- Drawing.
// The smooth path: a picture is given and the anti-aliasing option is on.
bool ShapeSmoothPath(const QImage *bitmap, const TImageCanvas *canvas);
TDynArrayTPoint RoundedPoints(const TDynArrayTDPoint &points);
// One outline in the canvas's pen and brush (mitred or round joins on the smooth path).
void DrawShapeOutline(QImage *bitmap, TImageCanvas &canvas, const TDynArrayTDPoint &points,
                      bool roundJoins);
// An open polyline in the canvas's pen.
void StrokeShapePolyline(QImage *bitmap, TImageCanvas &canvas, const TDynArrayTDPoint &points,
                         bool roundJoins);
// Outer and (when strokeInner) inner contours stroked, then the combined polygon filled with a
// clear pen: the inner contour cuts a hole by the odd-even rule. The seam patch, when given,
// is filled on the plain path after the fill.
void DrawTwoContours(QImage *bitmap, TImageCanvas *canvas, const TDynArrayTDPoint &outer,
                     const TDynArrayTDPoint &inner, bool strokeInner,
                     const TDynArrayTDPoint &combined, bool roundJoins,
                     const TDynArrayTDPoint *seamPatch = nullptr);
// Outer contour, inner contour (when hole) and the first outer point again; the outer alone
// without a hole.
TDynArrayTDPoint CombinedContours(const TDynArrayTDPoint &outer, const TDynArrayTDPoint &inner,
                                  bool hole);

// ---- Rectangle routines.
void ShapeRectangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre);
// As ShapeRectangle, always drawn with the canvas's Polygon.
void RotatedRectOutline(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                        TDynArrayTDPoint &outline, TDPoint centre);
void ShapeBitMap(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre);
// The dotted outline of the turned box, its pixels inverted (a second call erases it).
void DrawRotatedRectOutline(QImage *bitmap, const TDRect &box, TDynArrayTDPoint &outline,
                            double angle, TDPoint centre, double spacing);
// A band about Width pixels wide along the turned box, filled with the canvas brush.
void DrawHatchedRotatedFrame(TImageCanvas *canvas, const TDRect &box, TDynArrayTDPoint &outline,
                             double angle, TDPoint centre, int width);

} // namespace jorvane
