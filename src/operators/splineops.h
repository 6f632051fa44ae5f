#pragma once
// The smooth interpolations of a sample table (see operators/histops.h): spline_hist through
// the natural cubic spline of the real parts, bezier_hist through piecewise cubic Bézier curves
// drawn separately through the real and the imaginary parts.
//
// Where the arguments sit in the frame: spline_hist(tab; x), bezier_hist(tab; x):
// TableArgs[0]; Args x -> Result.
#include "operators/operatorcall.h"

#include <span>
#include <vector>

namespace jorvane {

// An end slope above this selects a natural end (second derivative 0).
inline constexpr double NaturalSplineSlope = 0.99e30;

// Second derivatives at the points (xa, ya) of the cubic spline with end slopes yp1 and ypn
// (natural ends for slopes above 0.99e30). The abscissae must increase strictly.
std::vector<double> SplineNatural(std::span<const double> xa, std::span<const double> ya,
                                  double yp1, double ypn);
// The spline's value at X; outside the range the end interval's cubic. Equal abscissae around
// X give 0 and "spline_hist: les valeurs de x doivent être distincts!" in ErrorText.
double SplineValue(std::span<const double> xa, std::span<const double> ya,
                   std::span<const double> y2, double x);

struct TBezierPoint {
    double X = 0.0;
    double Y = 0.0;
};

// The inner control points of the segment from point B to point H of Points: the tangent at a
// point is 0.2 × (next - previous), a missing neighbour counting as the point itself.
void BezierControlPoints(std::span<const TBezierPoint> points, int b, int h, TBezierPoint &c1,
                         TBezierPoint &c2);
// Samples of the cubic P0, C1, C2, P3 at t = 0, 1/(N-1), ... up to the first sample beyond
// StopX + 1/(N-1).
std::vector<TBezierPoint> BezierSample(const TBezierPoint &p0, const TBezierPoint &c1,
                                       const TBezierPoint &c2, const TBezierPoint &p3, int n,
                                       double stopX);
// The value at X of the segment from Points[B] to Points[B+1] with control points C1, C2:
// linear between the two samples around X (the later pair where two meet), 0 when none.
double BezierValueAt(std::span<const TBezierPoint> points, int b, const TBezierPoint &c1,
                     const TBezierPoint &c2, double endX, double x);

void OpSplineHist(TOperatorCall &call);
void OpBezierHist(TOperatorCall &call);

} // namespace jorvane
