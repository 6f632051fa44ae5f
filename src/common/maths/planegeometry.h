#pragma once
// Points, rectangles, segments and polygons of the plane (screen convention: y grows
// downwards), the clipping of plotted segments, the hit tests under the mouse, and the
// conversions between camera vectors and camera angles. Nothing here keeps state.
#include "common/maths/planetypes.h"

namespace jorvane {

// Angle of the point (x, y) in (-pi, pi], exact on the axes and without overflow. Y first.
// NaN when a coordinate is NaN.
double SafeArcTan2(double y, double x);

// ---- Points and rectangles.
TDPoint MakeDPoint(double x, double y);
TDRect MakeDRect(double left, double top, double right, double bottom);
TDPoint PointToDPoint(TPoint p);
TPoint DPointToPoint(TDPoint p); // each coordinate rounded, halves to even
TDynArrayTPoint DPointsToPoints(const TDynArrayTDPoint &points);
TDRect RectToDRect(TRect r);
TRect DRectToRect(const TDRect &r);
void IncDouble(double &x, double d);
void DecDouble(double &x, double d);
// Grows the rectangle by dx on both horizontal sides and dy on both vertical sides, whatever
// the order of its sides.
void InflateDRect(TDRect &r, double dx, double dy);
TDRect InflatedDRect(const TDRect &r, double dx, double dy);
// Adds dx to the larger of Left/Right and dy to the larger of Top/Bottom.
TDRect GrowDRect(const TDRect &r, double dx, double dy);
// (min X, min Y, max X, max Y); an empty array gives (1000000, 1000000, -1000000, -1000000).
TRect PointsBounds(const TDynArrayTPoint &points);
TRect PointsBoundsRect(const TDynArrayTPoint &points); // Right and Bottom one further
TDRect DPointsBounds(const TDynArrayTDPoint &points);   // empty: (1e308, 1e308, -1e308, -1e308)
TDRect DPointsBoundsRect(const TDynArrayTDPoint &points);
// Whether the pixels of A and B (right and bottom exclusive, any side order) share one.
bool RectsOverlap(TRect a, TRect b);
// Whether the rectangles touch, all edges inclusive, the sides taken as given.
bool RectTouchesRect(TRect a, TRect b);

// ---- Vectors.
double DSquaredLength(TDPoint a);
double DDotProduct(TDPoint a, TDPoint b);
double DCrossProduct(TDPoint a, TDPoint b);
// Signed angle from A to B in (-pi, pi]; 0 when either vector has no length.
double VectorAngle(TDPoint a, TDPoint b);

// ---- Clipping of a plotted segment. Ends that lie beyond the rectangle enlarged by 16 pixels
// are moved to where the segment crosses the rectangle enlarged by 14; ends within the margin
// stay. Visible is false when the segment misses that margin (its ends are then unchanged
// when both lie beyond the same side).
void ClipSegmentToRect(double &X1, double &X2, double &Y1, double Left, double Right, double Top,
                       double Bottom, double &Y2, bool &Visible);
void ClipDSegmentToRect(TDPoint &P1, TDPoint &P2, bool &Visible, double Left, double Right,
                        double Top, double Bottom, bool &StartClipped, bool &EndClipped);

// ---- Hit tests.
// The screen size PointNearPolygonEdge refuses points beyond; the window layer sets it.
struct THitTestScreen {
    int Width = 32767;
    int Height = 32767;
    void reset() { *this = THitTestScreen(); }
};
THitTestScreen &hitTestScreen();

bool PointInRectTol(TPoint p, TRect r, int tol);
bool PointInRotatedRect(TPoint p, TRect r, TPoint c, double angle);
bool PointInRotatedRectAround(TPoint p, TRect r, TPoint c, double angle);
// True when the outline winds exactly once around P (a closed outline repeats its first point).
bool PointInPolygon(TPoint p, const TPoint *poly, int n);
bool PointInRotatedPolygon(TPoint p, const TPoint *poly, int n, TPoint c, double angle);
bool PointNearPolygonEdge(TPoint p, const TPoint *poly, int n, double tol);
bool PointInDisc(TPoint p, TPoint c, double r);

// ---- Camera vectors and angles (radians, single precision). A direction or up vector without
// length leaves the outputs as they were.
// The angle brought into (-2pi, 2pi), with values within 1e-6 of 0 or of 2pi made 0.
float NormalizeCameraAngle(float a);
// The viewpoint angles of a camera position: Teta = arccos(Z / r) from the z axis, in [0, pi];
// Phi the angle of (X, Y) as SafeArcTan2 gives it (0 at the origin). False, outputs untouched,
// for a position without length.
bool ComputeTetaPhiFromPosition(float &Teta, float &Phi, float X, float Y, float Z);
// The same with Turn brought in by NormalizeCameraAngle, as the older layouts are converted.
void CameraDirectionToAngles(float &Teta, float &Turn, float X, float Y, float Z);
void OrthogonalizeUpVector(float &UpX, float &UpY, float &UpZ, float DirX, float DirY, float DirZ);
void UpVectorToRollAngle(float &Roll, float UpX, float UpY, float UpZ, float DirX, float DirY,
                         float DirZ);
void CameraAnglesToUpVector(float &UpX, float &UpY, float &UpZ, float Teta, float Phi, float Roll);

} // namespace jorvane
