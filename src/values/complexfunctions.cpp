#include "values/complexfunctions.h"

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "values/complexarith.h"
#include "values/evalstate.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <utility>

namespace jorvane {

namespace {

constexpr double TwoPi = 6.283185307179586477;

// cos and sin of an angle: the library reduces every finite double exactly, 2^63 and beyond
// too; an infinite angle or one that is not a number has neither (both NaN).
void AngleCosSin(double angle, double &c, double &s)
{
    c = std::cos(angle);
    s = std::sin(angle);
}

// t·k·e^a, for an a where e^a overflows while the product may not (|t| at most 1, k 1 or ½):
// as (t·h)·(k·h) with h = e^(a/2), within a few ulps. A factor 0 gives that 0.
double TimesScaledExp(double t, double k, double a)
{
    if (t == 0.0)
        return t;
    const double h = std::exp(0.5 * a);
    return (t * h) * (k * h);
}

int Sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// a·b where a zero factor gives a zero, with the sign of the product, whatever the other factor
// is: beside an infinite factor or one that is not a number the product would be NaN.
double ZeroSafeProduct(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::signbit(a) != std::signbit(b) ? -0.0 : 0.0;
    return a * b;
}

// The guarded arithmetic of complex values (division by zero and huge moduli set
// "erreur machine" and keep going), under short names for the formulas below.
TComplexData Add(TComplexData a, TComplexData b) { return ComplexAdd(a, b); }
TComplexData Sub(TComplexData a, TComplexData b) { return ComplexSubtract(a, b); }
TComplexData Mul(TComplexData a, TComplexData b) { return ComplexMultiply(a, b); }
TComplexData Div(TComplexData a, TComplexData b) { return ComplexDivide(a, b); }
TComplexData Inverse(TComplexData x) { return Div(ComplexOne, x); }

// Follows call k of the active level from its stored argument; gives the shift of the
// result. Missing arrays are a driver's programming error: it is shown, and the logarithm
// falls back to the principal value.
double TrackedShift(LnBranchState &st, double x, double y)
{
    const int level = st.LnLevel;
    if (level < 0 || level >= int(st.xlnold.size()) || level >= int(st.ILnCall.size())
        || level >= int(st.ylnold.size()) || level >= int(st.lnshift.size())) {
        ShowMessageReset(QStringLiteral("high(xlnold) lnlevel ")
                                   + FormatInteger(int64_t(st.xlnold.size()) - 1)
                                   + QLatin1Char(' ') + FormatInteger(level));
        return 0.0;
    }
    const int k = ++st.ILnCall[level];
    auto &xs = st.xlnold[level];
    auto &ys = st.ylnold[level];
    auto &shifts = st.lnshift[level];
    if (k < 0 || k >= int(xs.size()) || k >= int(ys.size()) || k >= int(shifts.size())) {
        ShowMessageReset(QStringLiteral("high(xlnold[LnLevel]) LnLevel ILnCall")
                                   + FormatInteger(int64_t(xs.size()) - 1) + QLatin1Char(' ')
                                   + FormatInteger(level) + QLatin1Char(' ')
                                   + FormatInteger(k));
        return 0.0;
    }
    const double xo = xs[k];
    const double yo = ys[k];
    if (yo != y) {
        double xc = xo;
        if (xo != x) {
            const double slope = (yo - y) / (xo - x);
            const double intercept = yo - slope * xo;
            xc = -intercept / slope;
        }
        const bool crosses = xc < 0 && Sign(yo) != Sign(y) && !(yo == 0 && y >= 0)
                             && !(y == 0 && yo >= 0);
        if (crosses)
            shifts[k] += (y < yo) ? TwoPi : -TwoPi;
    }
    xs[k] = x;
    ys[k] = y;
    return shifts[k];
}

void RecordCall(LnBranchState &st, double x, double y)
{
    const int level = st.LnLevel;
    if (level < 0)
        return;
    st.EnsureLevel(level);
    const int k = ++st.ILnCall[level];
    if (k < 0)
        return;
    for (auto *arr : {&st.xlnold[level], &st.ylnold[level], &st.lnshift[level]})
        arr->resize(size_t(k) + 2);
    st.xlnold[level][k] = x;
    st.ylnold[level][k] = y;
    st.lnshift[level][k] = 0.0;
}

} // namespace

// --- Branch-tracking state -------------------------------------------------------------

LnBranchState &lnState()
{
    static LnBranchState state;
    return state;
}

void LnBranchState::EnsureLevel(int level)
{
    if (level < 0)
        return;
    const size_t n = size_t(level) + 1;
    if (ILnCall.size() < n)
        ILnCall.resize(n, -1);
    for (auto *arr : {&xlnold, &ylnold, &lnshift, &xlnsave, &ylnsave, &lnshiftsave})
        if (arr->size() < n)
            arr->resize(n);
}

void LnBranchState::BeginEvaluation()
{
    if (LnLevel >= 0 && LnLevel < int(ILnCall.size()))
        ILnCall[LnLevel] = -1;
}

void LnBranchState::SetIdle()
{
    LnRecordMode = false;
    LnTrackMode = false;
    LnCalledSignal = false;
    LnLevel = -1;
}

LnTrackingDriver::LnTrackingDriver()
{
    LnBranchState &st = lnState();
    oldRecord_ = st.LnRecordMode;
    oldTrack_ = st.LnTrackMode;
    oldSignal_ = st.LnCalledSignal;
    oldLevel_ = st.LnLevel;
    level_ = (st.LnLevel < 0 ? 0 : st.LnLevel + 1);
    st.LnLevel = level_;
    st.EnsureLevel(level_);
    st.ILnCall[level_] = -1;
}

LnTrackingDriver::~LnTrackingDriver()
{
    LnBranchState &st = lnState();
    st.LnRecordMode = oldRecord_;
    st.LnTrackMode = oldTrack_;
    st.LnCalledSignal = oldSignal_;
    st.LnLevel = oldLevel_;
}

void LnTrackingDriver::BeginProbe()
{
    LnBranchState &st = lnState();
    st.LnLevel = level_;
    st.LnCalled = false;
    st.LnCalledSignal = true;
    st.LnRecordMode = true;
    st.LnTrackMode = false;
    st.ILnCall[level_] = -1;
}

bool LnTrackingDriver::EndProbe()
{
    LnBranchState &st = lnState();
    const bool called = st.LnCalled;
    st.LnCalledSignal = false;
    st.LnRecordMode = false;
    st.LnTrackMode = false;
    st.ILnCall[level_] = -1;
    return called;
}

void LnTrackingDriver::StartTracking()
{
    LnBranchState &st = lnState();
    st.LnLevel = level_;
    st.LnRecordMode = false;
    st.LnTrackMode = true;
    st.ILnCall[level_] = -1;
}

void LnTrackingDriver::Save()
{
    LnBranchState &st = lnState();
    st.xlnsave[level_] = st.xlnold[level_];
    st.ylnsave[level_] = st.ylnold[level_];
    st.lnshiftsave[level_] = st.lnshift[level_];
}

void LnTrackingDriver::Restore()
{
    LnBranchState &st = lnState();
    st.xlnold[level_] = st.xlnsave[level_];
    st.ylnold[level_] = st.ylnsave[level_];
    st.lnshift[level_] = st.lnshiftsave[level_];
}

// --- Angles, exponential and logarithm ---------------------------------------------------

TComplexData ComplexConjugate(TComplexData x)
{
    return {x.Real, -x.Imaginary};
}

TComplexData ComplexExp(TComplexData x)
{
    const double e = std::exp(x.Real);
    double c, s;
    AngleCosSin(x.Imaginary, c, s);
    // e^x ± 0i on the real axis, an infinite e^x too; and 0 for a modulus of 0 (towards −∞)
    // whatever the angle, one without a value too.
    if ((x.Imaginary == 0.0) | (e == 0.0)) [[unlikely]]
        return {ZeroSafeProduct(c, e), ZeroSafeProduct(s, e)};
    // From 709.78 on e^re overflows while a part e^re·cos im may still be a double.
    if (std::isinf(e) && std::isfinite(x.Real)) [[unlikely]]
        return {TimesScaledExp(c, 1.0, x.Real), TimesScaledExp(s, 1.0, x.Real)};
    return {c * e, s * e};
}

TComplexData ComplexLn(TComplexData z)
{
    LnBranchState &st = lnState();
    const double x = z.Real;
    const double y = z.Imaginary;
    double shift = 0.0;
    if (st.LnRecordMode)
        RecordCall(st, x, y);
    else if (st.LnTrackMode)
        shift = TrackedShift(st, x, y);

    TComplexData result;
    // On the axes the modulus is exact and the double logarithm is within an ulp; elsewhere the
    // modulus is kept in extended precision, as its rounding would show in ln near |z| = 1.
    double l = 0.0;
    bool positive;
    if (x != 0 && y != 0) {
        const long double m = std::hypot(static_cast<long double>(x), static_cast<long double>(y));
        positive = m > 0;
        if (positive)
            l = double(std::log(m));
    } else {
        const double m = std::fabs(x != 0 ? x : y);
        positive = m > 0;
        if (positive)
            l = std::log(m);
    }
    if (positive) {
        result = {l, SafeArcTan2(y, x) + shift};
    } else {
        result = {0.0, shift};
        evalState().MathErrorText = MachineErrorText();
    }
    st.LnCalled = st.LnCalledSignal;
    return result;
}

bool SkipLogarithm()
{
    LnBranchState &st = lnState();
    if (st.LnRecordMode || st.LnTrackMode)
        return false;
    st.LnCalled = st.LnCalledSignal;
    return true;
}

TComplexData ComplexSqr(TComplexData x)
{
    return {x.Real * x.Real - x.Imaginary * x.Imaginary, 2 * x.Real * x.Imaginary};
}

TComplexData ComplexSqrt(TComplexData x)
{
    const double m = ComplexAbs(x);
    const double s = std::sqrt((std::fabs(x.Real) + m) * 0.5);
    const double d = s > 0 ? x.Imaginary / (2 * s) : 0.0;
    if (x.Real >= 0)
        return {s, d};
    if (x.Imaginary >= 0)
        return {d, s};
    return {-d, -s};
}

TComplexData ComplexTimesI(TComplexData x)
{
    return {-x.Imaginary, x.Real};
}

TComplexData ComplexTimesMinusI(TComplexData x)
{
    return {x.Imaginary, -x.Real};
}

TComplexData ComplexPowerExpLn(TComplexData x, TComplexData y)
{
    return ComplexExp(Mul(y, ComplexLn(x)));
}

// --- Trigonometric functions -------------------------------------------------------------

namespace {

// cosh y and sinh y; on the real axis cosh ±0 = 1 and sinh ±0 = ±0 exactly, without the calls.
void CoshSinh(double y, double &ch, double &sh)
{
    if (y == 0.0) {
        ch = 1.0;
        sh = y;
        return;
    }
    ch = std::cosh(y);
    sh = std::sinh(y);
}

// Whether cosh y overflowed for a finite y (from |y| = 710.48 on), where a product of it with a
// cosine or a sine may still be a double.
bool OverflowedCosh(double ch, double y)
{
    return std::isinf(ch) && std::isfinite(y);
}

// {a·cosh y, b·sinh y} for such a y: cosh y and |sinh y| are both e^|y|/2 to every digit
// (cos(711 − 711i) is 1.64e308 + INFi, not INF + INFi). A zero factor gives a zero of the
// product's sign.
TComplexData FarHyperbolicProducts(double a, double b, double y)
{
    const double ay = std::fabs(y);
    return {TimesScaledExp(a, 0.5, ay), std::copysign(1.0, y) * TimesScaledExp(b, 0.5, ay)};
}

} // namespace

// cos(a + bi) = cos a·cosh b − i·sin a·sinh b and sin(a + bi) = sin a·cosh b + i·cos a·sinh b.
// On the axes a factor is a zero (sin 0 or sinh 0) and its product stays a zero beside a factor
// without a value or an infinite one: cos(∞ + 0i) = NaN + 0i, cos(−800i) = ∞ + 0i.
TComplexData ComplexCos(TComplexData x)
{
    double c, s, ch, sh;
    AngleCosSin(x.Real, c, s);
    CoshSinh(x.Imaginary, ch, sh);
    if (OverflowedCosh(ch, x.Imaginary)) [[unlikely]]
        return FarHyperbolicProducts(c, -s, x.Imaginary);
    if ((x.Real == 0.0) | (x.Imaginary == 0.0)) [[unlikely]]
        return {c * ch, ZeroSafeProduct(-s, sh)};
    return {c * ch, -s * sh};
}

TComplexData ComplexSin(TComplexData x)
{
    double c, s, ch, sh;
    AngleCosSin(x.Real, c, s);
    CoshSinh(x.Imaginary, ch, sh);
    if (OverflowedCosh(ch, x.Imaginary)) [[unlikely]]
        return FarHyperbolicProducts(s, c, x.Imaginary);
    if ((x.Real == 0.0) | (x.Imaginary == 0.0)) [[unlikely]]
        return {ZeroSafeProduct(s, ch), ZeroSafeProduct(c, sh)};
    return {s * ch, c * sh};
}

namespace {

// From this size of the part a tangent grows with (the imaginary part of x for tan x, the real
// part for tanh x) on, tanh of twice it is 1 in doubles: the tangent is ±1 on that axis and, on
// the other, 4·sin t·cos t·exp(−2·|g|) for the other part t (its further terms, of the order
// exp(−4·|g|), are below an ulp of it). The quotients of sines and cosines overflow from 710 on
// (cotan(1E300i) was NaN + NaNi), and a part t without a value made the whole of it NaN.
constexpr double FarTangent = 20.0;

// {the small part, the unit part} of such a tangent, for the parts T and G.
std::pair<double, double> FarTangentParts(double t, double g)
{
    double c, s;
    AngleCosSin(t, c, s);
    const double e = std::exp(-2.0 * std::fabs(g));
    // A T without a sine (infinite or NaN) still has a share below every double from 373 on.
    const double small = e == 0.0 ? (std::isnan(s) ? 0.0 : std::copysign(0.0, s * c)) : 4.0 * s * c * e;
    return {small, std::copysign(1.0, g)};
}

// 1/t for the tangent T of an argument whose part GROWING is the one t grows with. Far out
// 1/(s ± i) = (s ∓ i)/(1 + s²) with s² below an ulp of 1: the reciprocal of the far tangent is
// its conjugate, which keeps the parts the division loses (the sign of a zero s, the unit beside
// a NaN s).
TComplexData InverseOfTangent(TComplexData t, double growing)
{
    return std::fabs(growing) >= FarTangent ? ComplexConjugate(t) : Inverse(t);
}

// From this size of the growing part on, 1/sinh of it is below half the least double: the
// reciprocal of a function whose modulus is at least that sinh is 0.
constexpr double ReciprocalUnderflow = 746.0;

// 1/f for f the cosine, sine, hyperbolic cosine or sine of an argument whose part GROWING is the
// one f grows with: |f| is at least sinh |GROWING| whatever the other part is, so that where that
// other part has no value (infinite or NaN, f has NaN parts) the reciprocal is still 0 far
// enough out (sec(INF + INFi) was NaN + NaNi).
TComplexData InverseOfGrowing(TComplexData f, double growing)
{
    if (std::fabs(growing) >= ReciprocalUnderflow && (std::isnan(f.Real) || std::isnan(f.Imaginary)))
        return ComplexZero;
    return Inverse(f);
}

} // namespace

TComplexData ComplexTan(TComplexData x)
{
    if (!(std::fabs(x.Imaginary) >= FarTangent))
        return Div(ComplexSin(x), ComplexCos(x));
    const auto [small, unit] = FarTangentParts(x.Real, x.Imaginary);
    return {small, unit};
}

TComplexData ComplexCotan(TComplexData x)
{
    return InverseOfTangent(ComplexTan(x), x.Imaginary);
}

TComplexData ComplexSec(TComplexData x) { return InverseOfGrowing(ComplexCos(x), x.Imaginary); }
TComplexData ComplexCosec(TComplexData x) { return InverseOfGrowing(ComplexSin(x), x.Imaginary); }

namespace {

// The inverse functions through the logarithm, as the branch tracking must see them: one
// logarithm call each, so that the calls of two evaluations stay matched.
TComplexData TrackedArcCosh(TComplexData x)
{
    return ComplexLn(Add(x, ComplexSqrt(Sub(ComplexSqr(x), ComplexOne))));
}

TComplexData TrackedArcSinh(TComplexData x)
{
    return ComplexLn(Add(x, ComplexSqrt(Add(ComplexSqr(x), ComplexOne))));
}

TComplexData TrackedArcTanh(TComplexData x)
{
    const TComplexData minusX{-x.Real, -x.Imaginary};
    return Mul(ComplexLn(Div(Sub(minusX, ComplexOne), Sub(x, ComplexOne))), ComplexHalf);
}

// Off the tracking the principal branches of the standard library serve: the formulas above
// leave the principal branch in half the plane (acos(0.2-0.4i) came out negated) and lose
// every digit to cancellation near 0 and far out on the real axis. A zero imaginary part
// counts as +0, so that a point of a branch cut always takes the same side.
std::complex<double> ToStd(TComplexData x)
{
    return {x.Real, x.Imaginary == 0.0 ? 0.0 : x.Imaginary};
}

TComplexData FromStd(std::complex<double> z)
{
    return {z.real(), z.imag()};
}

// A real result of a real argument inside the function's real domain: no rounding residue
// in the imaginary part.
TComplexData RealResult(double v)
{
    return {v, 0.0};
}

} // namespace

TComplexData ComplexArcCos(TComplexData x)
{
    if (!SkipLogarithm())
        return ComplexTimesMinusI(TrackedArcCosh(x));
    if (x.Imaginary == 0.0 && std::fabs(x.Real) <= 1.0)
        return RealResult(std::acos(x.Real));
    return FromStd(std::acos(ToStd(x)));
}

TComplexData ComplexArcSin(TComplexData x)
{
    if (!SkipLogarithm())
        return ComplexTimesMinusI(TrackedArcSinh(ComplexTimesI(x)));
    if (x.Imaginary == 0.0 && std::fabs(x.Real) <= 1.0)
        return RealResult(std::asin(x.Real));
    return FromStd(std::asin(ToStd(x)));
}

TComplexData ComplexArcTan(TComplexData x)
{
    // At ±i the logarithm's division by zero reports the pole.
    if ((x.Real == 0.0 && std::fabs(x.Imaginary) == 1.0) || !SkipLogarithm())
        return ComplexTimesMinusI(TrackedArcTanh(ComplexTimesI(x)));
    if (x.Imaginary == 0.0)
        return RealResult(std::atan(x.Real));
    return FromStd(std::atan(ToStd(x)));
}

TComplexData ComplexArcCotan(TComplexData x) { return ComplexArcTan(Inverse(x)); }
TComplexData ComplexArcSec(TComplexData x) { return ComplexArcCos(Inverse(x)); }
TComplexData ComplexArcCosec(TComplexData x) { return ComplexArcSin(Inverse(x)); }

// --- Hyperbolic functions ----------------------------------------------------------------

namespace {

// a·b where a factor 0 gives 0 even against an overflowed cosh or sinh (cosh 800 + 0i is
// an infinity, not NaN + NaNi).
double Scaled(double a, double b)
{
    return a == 0.0 || b == 0.0 ? 0.0 : a * b;
}

// {a, b} with a part that is 0 exactly where Scaled makes it so (a zero factor of an
// overflowed cosh or sinh): an unsigned 0.
TComplexData UnsignedZeros(TComplexData v)
{
    return {v.Real == 0.0 ? 0.0 : v.Real, v.Imaginary == 0.0 ? 0.0 : v.Imaginary};
}

} // namespace

// cosh(a + bi) = cosh a·cos b + i·sinh a·sin b, sinh(a + bi) = sinh a·cos b + i·cosh a·sin b:
// the real cosh and sinh do not cancel near 0, and where they overflow the products are taken
// so that those that are doubles stay so.
TComplexData ComplexCosh(TComplexData x)
{
    double c, s, ch, sh;
    AngleCosSin(x.Imaginary, c, s);
    CoshSinh(x.Real, ch, sh);
    if (OverflowedCosh(ch, x.Real)) [[unlikely]]
        return UnsignedZeros(FarHyperbolicProducts(c, s, x.Real));
    return {Scaled(ch, c), Scaled(sh, s)};
}

TComplexData ComplexSinh(TComplexData x)
{
    double c, s, ch, sh;
    AngleCosSin(x.Imaginary, c, s);
    CoshSinh(x.Real, ch, sh);
    if (OverflowedCosh(ch, x.Real)) [[unlikely]] {
        const TComplexData v = FarHyperbolicProducts(s, c, x.Real);
        return UnsignedZeros({v.Imaginary, v.Real});
    }
    return {Scaled(sh, c), Scaled(ch, s)};
}

TComplexData ComplexTanh(TComplexData x)
{
    if (x.Imaginary == 0.0)
        return RealResult(std::tanh(x.Real));
    if (std::fabs(x.Real) >= FarTangent) {
        const auto [small, unit] = FarTangentParts(x.Imaginary, x.Real);
        return {unit, small};
    }
    return FromStd(std::tanh(std::complex<double>(x.Real, x.Imaginary)));
}

TComplexData ComplexCotanh(TComplexData x)
{
    return InverseOfTangent(ComplexTanh(x), x.Real);
}

TComplexData ComplexSech(TComplexData x) { return InverseOfGrowing(ComplexCosh(x), x.Real); }
TComplexData ComplexCosech(TComplexData x) { return InverseOfGrowing(ComplexSinh(x), x.Real); }

TComplexData ComplexArcCosh(TComplexData x)
{
    if (!SkipLogarithm())
        return TrackedArcCosh(x);
    if (x.Imaginary == 0.0 && x.Real >= 1.0)
        return RealResult(std::acosh(x.Real));
    // An imaginary part that is not a number leaves the side of the cut unknown as well: the
    // library's acosh(0 + NaN·i) is NaN + iπ/2, whose sign is the one of the unknown part (only
    // an infinite real part makes the value's modulus infinite whatever that side is).
    if (std::isnan(x.Imaginary) && !std::isinf(x.Real))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return FromStd(std::acosh(ToStd(x)));
}

TComplexData ComplexArcSinh(TComplexData x)
{
    if (!SkipLogarithm())
        return TrackedArcSinh(x);
    if (x.Imaginary == 0.0)
        return RealResult(std::asinh(x.Real));
    return FromStd(std::asinh(ToStd(x)));
}

TComplexData ComplexArcTanh(TComplexData x)
{
    // At ±1 the logarithm's division by zero reports the pole.
    if ((x.Imaginary == 0.0 && std::fabs(x.Real) == 1.0) || !SkipLogarithm())
        return TrackedArcTanh(x);
    if (x.Imaginary == 0.0 && std::fabs(x.Real) < 1.0)
        return RealResult(std::atanh(x.Real));
    return FromStd(std::atanh(ToStd(x)));
}

TComplexData ComplexArcCotanh(TComplexData x) { return ComplexArcTanh(Inverse(x)); }
TComplexData ComplexArcSech(TComplexData x)
{
    // Far out 1/x is a zero on one side of the cut of acosh, which runs through 0: below it for
    // Im x > 0 (Im 1/x = −Im x/|x|²), above it for Im x < 0, so that asech x tends to ∓iπ/2.
    // The zeros the division gives have lost that side (asech(cosh(800)·i) was +iπ/2).
    if ((std::isinf(x.Real) || std::isinf(x.Imaginary)) && x.Imaginary != 0.0 && !std::isnan(x.Imaginary)
        && SkipLogarithm())
        return {0.0, std::copysign(std::numbers::pi / 2, -x.Imaginary)};
    return ComplexArcCosh(Inverse(x));
}
TComplexData ComplexArcCosech(TComplexData x) { return ComplexArcSinh(Inverse(x)); }

double ComplexAbs(TComplexData x) { return ComplexModulus(x); }
double ComplexSqrAbs(TComplexData x) { return ComplexSquaredModulus(x); }

} // namespace jorvane
