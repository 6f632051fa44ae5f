#pragma once
// The expert integral taken again along the half circle whose diameter is the segment from A to
// B, by Romberg integration in the angle: the fallback of the expert steps when they cannot pass
// a stretch of the segment. A second form keeps the branch of the tracked logarithm continuous
// along the arc although the trapezoid samples are not visited in path order.
#include <map>
#include <optional>
#include <vector>

#include "numerics/exprargcallback.h"

namespace jorvane {

// The branch-tracking lists of the active logarithm level, taken and put back as a whole.
// Without an active level both do nothing.
struct LnSnapshot {
    std::vector<double> x, y, shift;
    static LnSnapshot take();
    void put() const;
    bool sameShifts(const LnSnapshot &other) const { return shift == other.shift; }
};

// +pi or -pi: the sweep of the half circle from A to B that bulges away from the real axis on
// the side of the bounds (above it for real bounds).
double ArcSweep(const TComplexData &A, const TComplexData &B);

// One trapezoid level n (1, 2, ...) in the angle over the arc from A sweeping Sweep: refines S
// in place, adds (|Re F|, |Im F|) of every evaluation to Acc and refines AbsSum, the estimate of
// the integral of |F| along the arc.
void TrapezoidOnArc(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B, int n,
                    double Sweep, TComplexData &S, TComplexData &Acc, double &AbsSum);

// Where the logarithm form keeps the branch state of the points already sampled.
struct ArcBranchCache {
    LnSnapshot atA;                      // the state at A, found on entry
    std::optional<LnSnapshot> atB;       // the state at B, once known
    std::map<double, LnSnapshot> points; // by fraction of the sweep, after the evaluation
};

// The same level with the tracked logarithm: each sample continues the branch from the nearest
// point sampled before it along the arc.
void TrapezoidOnArcLog(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B,
                       int n, double Sweep, TComplexData &S, TComplexData &Acc, double &AbsSum,
                       ArcBranchCache &cache);

// The contour integral of F along the half circle: Sweep = Kind * pi, or ArcSweep(A, B) when
// Kind is 0. Failures leave a message in the error texts ("integexpert: |non convergence",
// "|calcul arrêté").
TComplexData RombergOnArc(const TExprArgCallback &F, const TComplexData &A, const TComplexData &B,
                          int Kind, double Prec);
// The form for integrands with a tracked logarithm; the logarithm level must be tracking, with
// its state at A.
TComplexData RombergOnArcLog(const TExprArgCallback &F, const TComplexData &A,
                             const TComplexData &B, int Kind, double Prec);

} // namespace jorvane
