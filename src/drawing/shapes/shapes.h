#pragma once
// The shape routines of the shape and picture object: from the frame in pixels (right and
// bottom edges exclusive, possibly mirrored), the rotation centre, the angle and the kind's
// parameters, each builds the closed outline (turned, in real pixels) and the handle points
// (turned and rounded); given a canvas it draws the shape in the canvas's pen and brush, on
// the smooth path when a picture is given and the anti-aliasing option is on. With no canvas
// they only compute. RunShapeRoutine picks the routine of a kind from one table.
#include "drawing/shapes/shapeframe.h"
#include "language/engine/commondecl.h"

#include <string_view>

namespace jorvane {

// ---- Triangles, ellipses, rings, arcs and pies.
void ShapeRectTriangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                       TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeTriangle(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeTriangleH(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeEllipse(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre);
void ShapeAnneau(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
// The ellipse that carries an arc: fitted to the box (fitToBox) or taken from arcRadii and
// arcCenter (turned about the centre). A sweep of zero, or a fit that cannot be made, gives an
// empty outline and leaves the handles.
void ShapeArc(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
              TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint &arcCenter,
              TDPoint &arcRadii, TDPoint centre, double &param, TPoint &paramPoint,
              double &paramSup, TPoint &paramSupPoint, bool fitToBox);
void ShapeCamembert(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint &arcCenter,
                    TDPoint &arcRadii, TDPoint centre, double &param, TPoint &paramPoint,
                    double &paramSup, TPoint &paramSupPoint, bool fitToBox);
// Start angle brought into (0, 2pi] from above 2pi and into [-2pi, 0) from below -2pi.
double ReduceStartAngle(double s);

// ---- Rectangles, frames, plates, quadrilaterals and regular polygons.
void ShapeRoundRect(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeCross(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeRoundCadre(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                     TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                     double &paramSup, TPoint &paramSupPoint);
void ShapeCadre(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapePlaque(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                 bool wireframe);
void ShapeParall(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                 TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeTrapeze(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeLosange(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeHexagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeHexagoneH(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeOctogone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);
void ShapeDecagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre);
void ShapePentagone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre);

// ---- Stars: no points at all when the frame has no width or height.
void ShapeQuadraStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                     TDynArrayTDPoint &outline, TDPoint centre);
void ShapePentaStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                    TDynArrayTDPoint &outline, TDPoint centre);
void ShapeHexaStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre);
void ShapeOctoStar(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                   TDynArrayTDPoint &outline, TDPoint centre);

// ---- Pseudo-3D solids. noInnerLines: draw only the silhouette; withInnerLines: without a
// canvas, append the inner lines to the outline after the silhouette.
void ShapeParallelepipede(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                          TDynArrayTDPoint &outline, TDPoint centre, double &param,
                          TPoint &paramPoint, double &paramSup, TPoint &paramSupPoint,
                          bool noInnerLines, bool withInnerLines, int &frontWidth,
                          int &depthExtent);
void ShapeEllipso(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                  TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
                  bool noInnerLines, bool withInnerLines);
void ShapeCone(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
               double &paramSup, TPoint &paramSupPoint, bool noInnerLines, bool withInnerLines);
void ShapeDisk(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint,
               double &paramSup, TPoint &paramSupPoint, bool noInnerLines, bool withInnerLines);
// Round dots in the pen colour along the polyline, (2·(width div 2) + 1)·2 pixels apart.
void DrawDottedPolyline(TImageCanvas *canvas, const TDynArrayTPoint &points);

// ---- Free shapes, Bezier smoothing, heart and moon.
void BezierControlPoints(const TDynArrayTDPoint &points, TDynArrayTDPoint &controls, double k);
void BezierSegmentPoints(TDPoint p0, TDPoint p1, TDPoint p2, TDPoint p3, int count,
                         TDynArrayTDPoint &result);
void BezierD3(const TDynArrayTDPoint &vertices, const TDynArrayTDPoint &controls, int first,
              TDynArrayTDPoint &result, int last);
void ShapeFreePolyLine(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                       TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint centre,
                       TDynArrayTDPoint &paramArray, TDynArrayTPoint &paramArrayPoints,
                       TDynArrayTDPoint &paramSupArray, TDynArrayTPoint &paramSupArrayPoints,
                       bool finished, bool smooth);
void ShapeFreePolygon(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                      TDynArrayTPoint &intOutline, TDynArrayTDPoint &outline, TDPoint centre,
                      TDynArrayTDPoint &paramArray, TDynArrayTPoint &paramArrayPoints,
                      TDynArrayTDPoint &paramSupArray, TDynArrayTPoint &paramSupArrayPoints,
                      bool finished, bool smooth);
void ShapeHeart(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
                TDynArrayTDPoint &outline, TDPoint centre);
void ShapeMoon(QImage *bitmap, TImageCanvas *canvas, const TDRect &box, double angle,
               TDynArrayTDPoint &outline, TDPoint centre, double &param, TPoint &paramPoint);

// ---- One call of a kind's routine: inputs, then what the routine writes back.
struct TShapeRequest {
    QImage *Bitmap = nullptr;
    TImageCanvas *Canvas = nullptr;
    TDRect Box;
    double Angle = 0;
    TDPoint Centre;
    double Param = 0, ParamSup = 0;
    TDynArrayTDPoint ParamArray, ParamSupArray;
    bool FitToBox = true;        // arc and pie
    bool Wireframe = false;      // plate
    bool NoInnerLines = true;    // pseudo-3D solids
    bool WithInnerLines = false; // pseudo-3D solids
    bool Finished = true;        // free shapes
    bool Smooth = false;         // free shapes

    TDynArrayTDPoint Outline;
    TDynArrayTPoint IntOutline;
    TPoint ParamPoint, ParamSupPoint;
    TDPoint ArcCenter, ArcRadii;
    int FrontWidth = 0, DepthExtent = 0;
    TDynArrayTPoint ParamArrayPoints, ParamSupArrayPoints;
};

// Runs the routine of the kind (none for botNone and botFromClipBoard). A box, angle, centre
// or parameter that is not finite gives an empty outline and draws nothing.
void RunShapeRoutine(TBitMapObjectType kind, TShapeRequest &request);
// The kind's name ("botPentaStar"); empty for a value out of range.
std::string_view ShapeKindName(TBitMapObjectType kind);
// The kind of a name; false when no kind has it.
bool ShapeKindFromName(std::string_view name, TBitMapObjectType &kind);

} // namespace jorvane
