#pragma once
// Elementary functions of complex arguments, and the branch tracking of the logarithm that
// keeps its imaginary part continuous along a path through the negative real axis.
// Every function takes its argument by value and returns the result; numeric trouble sets
// evalState().MathErrorText to "erreur machine" as the guarded arithmetic does.
#include "common/maths/planegeometry.h"
#include "values/complexdata.h"

#include <vector>

namespace jorvane {

// Branch-tracking state of the logarithm. The drivers that integrate along a path set the
// modes and size the arrays (through LnTrackingDriver); the logarithm reads and writes them.
struct LnBranchState {
    bool LnRecordMode = false; // every logarithm stores its argument and a zero shift
    bool LnTrackMode = false;  // every logarithm follows its argument from the stored one
    int LnLevel = -1;          // level of the active driver; -1 when none is active
    std::vector<int> ILnCall;  // per level: index of the current logarithm call, -1 before the first
    std::vector<std::vector<double>> xlnold, ylnold, lnshift; // per level and call
    std::vector<std::vector<double>> xlnsave, ylnsave, lnshiftsave; // drivers' save areas
    bool LnCalled = false;       // set by every logarithm call to LnCalledSignal
    bool LnCalledSignal = false;

    // Makes the arrays hold the given level (no-op for a negative level).
    void EnsureLevel(int level);
    // Starts one evaluation of a function at the active level: its first logarithm is call 0.
    void BeginEvaluation();
    // Idle state: both modes off, no active level, signal off. The arrays are kept.
    void SetIdle();
    // Everything back to the start state, arrays emptied.
    void reset() { *this = LnBranchState(); }
};

LnBranchState &lnState();

// One driver of the branch tracking, for the time of its life: it takes the next level and
// restores the modes, the signal and the level it found when it leaves, on every path, so
// that an interrupted run never leaves later logarithms reading arrays that are not there.
class LnTrackingDriver {
public:
    LnTrackingDriver();
    ~LnTrackingDriver();
    LnTrackingDriver(const LnTrackingDriver &) = delete;
    LnTrackingDriver &operator=(const LnTrackingDriver &) = delete;

    int level() const { return level_; }
    // Record pass: evaluates the function once with recording on and tells whether it
    // computed a logarithm; the modes are off again afterwards.
    template <class F>
    bool Probe(F &&evaluateOnce)
    {
        BeginProbe();
        evaluateOnce();
        return EndProbe();
    }
    // Tracking on, recording off: each following evaluation follows the recorded arguments.
    void StartTracking();
    // Keeps this level's arrays in the save areas, and puts them back.
    void Save();
    void Restore();

private:
    void BeginProbe();
    bool EndProbe();

    int level_;
    bool oldRecord_, oldTrack_, oldSignal_;
    int oldLevel_;
};

TComplexData ComplexConjugate(TComplexData x);
TComplexData ComplexExp(TComplexData x);
TComplexData ComplexLn(TComplexData x);
TComplexData ComplexSqr(TComplexData x);
TComplexData ComplexSqrt(TComplexData x);
TComplexData ComplexTimesI(TComplexData x);
TComplexData ComplexTimesMinusI(TComplexData x);
TComplexData ComplexPowerExpLn(TComplexData x, TComplexData y);
// For a power found without the logarithm exp(y·ln x) would take (an exact shortcut): true when
// neither recording nor tracking is on, with the branch-tracking state left as that logarithm
// leaves it; false otherwise, and the caller must go through the logarithm so that the call
// numbering of the tracking stays the same.
bool SkipLogarithm();

TComplexData ComplexCos(TComplexData x);
TComplexData ComplexSin(TComplexData x);
TComplexData ComplexTan(TComplexData x);
TComplexData ComplexCotan(TComplexData x);
TComplexData ComplexSec(TComplexData x);
TComplexData ComplexCosec(TComplexData x);
TComplexData ComplexArcCos(TComplexData x);
TComplexData ComplexArcSin(TComplexData x);
TComplexData ComplexArcTan(TComplexData x);
TComplexData ComplexArcCotan(TComplexData x);
TComplexData ComplexArcSec(TComplexData x);
TComplexData ComplexArcCosec(TComplexData x);

TComplexData ComplexCosh(TComplexData x);
TComplexData ComplexSinh(TComplexData x);
TComplexData ComplexTanh(TComplexData x);
TComplexData ComplexCotanh(TComplexData x);
TComplexData ComplexSech(TComplexData x);
TComplexData ComplexCosech(TComplexData x);
TComplexData ComplexArcCosh(TComplexData x);
TComplexData ComplexArcSinh(TComplexData x);
TComplexData ComplexArcTanh(TComplexData x);
TComplexData ComplexArcCotanh(TComplexData x);
TComplexData ComplexArcSech(TComplexData x);
TComplexData ComplexArcCosech(TComplexData x);

// The guarded modulus and squared modulus of the complex arithmetic.
double ComplexAbs(TComplexData x);
double ComplexSqrAbs(TComplexData x);

} // namespace jorvane
