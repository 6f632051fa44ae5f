#pragma once
// The expert integral: a function integrated between two complex bounds along the straight
// segment, with adaptive Cash-Karp steps that spot singular points, skirt them through the
// complex plane or settle the path along a half circle, and keep the branch of the tracked
// logarithm continuous along the path actually followed.
#include <vector>

#include "numerics/exprargcallback.h"

namespace jorvane {

// Nesting depth of the expert integrals under way: -1 when none runs, 0 for the outermost.
struct ExpertState {
    int Depth = -1;
    void reset() { *this = ExpertState(); }
};
ExpertState &expertState();

// The integral of F from A to B with relative precision Prec and first step H0 (a length along
// the segment). On failure the result is ComplexZero and OperatorErrorText holds the message
// ("integexpert: |..."). Texts reported before the call come back afterwards. The branch
// tracking of the logarithm takes the next level for the time of the call and is left as it was
// found on every exit; the progress window shows at the outermost level only.
// LocalScale: the error of a step is measured against that step's own size (the operator always
// asks for it) rather than against the integral so far.
TComplexData IntegExpert(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B,
                         double Prec, double H0, bool LocalScale = true);

// Complex numbers as plane vectors.
double Dot(const Cx &a, const Cx &b);
double Cross(const Cx &a, const Cx &b);
// Distance travelled along the direction D of the segment from A: L when z is exactly B.
double PathAbscissa(const Cx &A, const Cx &B, const Cx &z, const Cx &D, double L);
// arg b - arg a; 0 when the two arguments are +pi and -pi.
double TurnAngle(const Cx &a, const Cx &b);
bool SameReal(double x, double y);
bool SameRealTol(double t, double x, double y);
bool SamePoint(const Cx &a, const Cx &b);
bool SamePointTol(const Cx &a, const Cx &b, double t);
// 1e100 once x is within 1e-12 of y (the end of the path), else 1.
double StepWeight(double x, double y);

// Orders the first n + 1 points (and their magnitudes alike) by their projection on P - Q,
// equal projections keeping their order.
void SortByProjection(std::vector<Cx> &points, std::vector<double> &magnitudes, int n,
                      const Cx &P, const Cx &Q);

// Where the ray z + t P (0 <= t <= h) meets the segment A + u D (0 <= u <= L); false when the
// two are parallel or the crossing lies outside.
bool RayIntersection(const Cx &z, const Cx &P, const Cx &A, const Cx &D, double h, double L,
                     double &t, double &u);

} // namespace jorvane
