#pragma once
// The elementary functions of the language (codes 14-53): roots, exponential and logarithms, the
// factorial, modulus and argument, parts, the trigonometric and hyperbolic functions and their
// inverses, atan2, angle conversions, nan, conj, int and nint. Value handlers of the frame in
// operators/operatorcall.h, lifted over tables by MapTableUnary.
#include "operators/operatorcall.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"

#include <cmath>

namespace jorvane {

// exp refuses a real part from ln(1e150) on; complex sin and cos refuse such an imaginary part.
inline constexpr long double LargestArgument = 345.387763949107L;
// The smallest double that is not below LargestArgument: the same test without long doubles.
inline constexpr double LargestArgumentDouble = 0x1.5963447f87fb8p+8;

// The values of exp, ln, sin, cos, tan, sqrt and abs for an argument they accept, in real mode
// (REAL) or complex mode: what their handlers give, for an evaluator that applies them without
// a call frame. False, with R untouched, where the handler refuses the argument: the handler
// must then be called for its message. Computed in double precision: the library's functions are
// within an ulp of the exact value.
inline bool ExpValue(const TComplexData &a, bool real, TComplexData &r)
{
    if (a.Real >= LargestArgumentDouble)
        return false;
    if (real || a.Imaginary == 0.0)
        r = TComplexData(std::exp(a.Real), 0.0);
    else
        r = ComplexExp(a);
    return true;
}
inline bool LnValue(const TComplexData &a, bool real, TComplexData &r)
{
    if (real) {
        // A NaN is neither refused: its logarithm is NaN.
        if (a.Real <= 0.0)
            return false;
        r = TComplexData(std::log(a.Real), 0.0);
        return true;
    }
    if (a.Real == 0.0 && a.Imaginary == 0.0)
        return false;
    r = ComplexLn(a);
    return true;
}
// Whether sin x (COSINE false: cos x) is negative, when x is far enough from the zeros of that
// function for the answer to be certain without computing it. False when unsure.
inline bool TrigSignKnown(double x, bool cosine, bool &negative)
{
    if (!(std::fabs(x) < 1e6))
        return false;
    // sin x < 0 exactly when floor(x/π) is odd; cos x = sin(x + π/2).
    const double q = x * 0.31830988618379067 + (cosine ? 0.5 : 0.0);
    // floor(q) by way of the integer, |q| being below 1e6: no library call.
    long long n = static_cast<long long>(q);
    if (double(n) > q)
        --n;
    const double part = q - double(n);
    if (!(part > 1e-7 && part < 1.0 - 1e-7))
        return false;
    negative = (n & 1) != 0;
    return true;
}

// COSINE: cos, else sin.
inline bool CosSinValue(const TComplexData &a, bool real, bool cosine, TComplexData &r)
{
    if (real) {
        r = TComplexData(cosine ? std::cos(a.Real) : std::sin(a.Real), 0.0);
        return true;
    }
    bool otherNegative;
    if (a.Imaginary == 0.0 && TrigSignKnown(a.Real, !cosine, otherNegative)) {
        // On the real axis cos(x ± 0i) = cos x ∓ i·sin x·0 and sin(x ± 0i) = sin x ± i·cos x·0:
        // the imaginary part is a zero whose sign only needs the sign of the other function.
        const bool zeroNegative = std::signbit(a.Imaginary);
        const bool negative = cosine ? otherNegative == zeroNegative : otherNegative != zeroNegative;
        r = TComplexData(cosine ? std::cos(a.Real) : std::sin(a.Real), negative ? -0.0 : 0.0);
        return true;
    }
    // Only the positive side is refused; a large negative imaginary part is computed.
    if (a.Imaginary >= LargestArgumentDouble)
        return false;
    r = cosine ? ComplexCos(a) : ComplexSin(a);
    return true;
}
inline bool TanValue(const TComplexData &a, bool real, TComplexData &r)
{
    if (real) {
        // No double is a zero of the cosine: tan of a real number is always given.
        r = TComplexData(std::tan(a.Real), 0.0);
        return true;
    }
    // Far from the real axis tan is ±i to the last digit; the quotient would overflow.
    if (std::fabs(a.Imaginary) >= LargestArgumentDouble) {
        r = TComplexData(0.0, a.Imaginary > 0 ? 1.0 : -1.0);
        return true;
    }
    const TComplexData c = ComplexCos(a);
    if (c.Real == 0.0 && c.Imaginary == 0.0)
        return false;
    r = ComplexTan(a);
    return true;
}
// Complex mode: the power 1/2 (ComplexPower, declared in operators/arithmetic.h).
bool ComplexSqrtValue(const TComplexData &a, TComplexData &r);
inline bool SqrtValue(const TComplexData &a, bool real, TComplexData &r)
{
    if (!real)
        return ComplexSqrtValue(a, r);
    if (a.Real < 0.0)
        return false;
    r = TComplexData(std::sqrt(a.Real), 0.0);
    return true;
}
inline TComplexData AbsValue(const TComplexData &a, bool real)
{
    return TComplexData(real ? std::fabs(a.Real) : ComplexAbs(a), 0.0);
}

// Trunc(x + 0.5) for x > 0, else Trunc(x - 0.5), the sum in extended precision.
double RoundHalfAway(double x);
// Trunc(x)! for x >= 0 (+inf from 171 on); for x < 0 it gives 0 and the bare message
// "x<0, argument non valide" in ErrorText.
double FactorialOfTrunc(double x);

void OpSqrt(TOperatorCall &call);
void OpExp(TOperatorCall &call);
void OpLn(TOperatorCall &call);
void OpLog(TOperatorCall &call);
void OpFactorial(TOperatorCall &call);
void OpAbs(TOperatorCall &call);
void OpArg(TOperatorCall &call);
void OpConj(TOperatorCall &call);
void OpInt(TOperatorCall &call);
void OpNint(TOperatorCall &call);
void OpRe(TOperatorCall &call);
void OpIm(TOperatorCall &call);
void OpCos(TOperatorCall &call);
void OpSin(TOperatorCall &call);
void OpTan(TOperatorCall &call);
void OpSec(TOperatorCall &call);
void OpCosec(TOperatorCall &call);
void OpCotan(TOperatorCall &call);
void OpAcos(TOperatorCall &call);
void OpAsin(TOperatorCall &call);
void OpAtan(TOperatorCall &call);
void OpAsec(TOperatorCall &call);
void OpAcosec(TOperatorCall &call);
void OpAcotan(TOperatorCall &call);
void OpCosh(TOperatorCall &call);
void OpSinh(TOperatorCall &call);
void OpTanh(TOperatorCall &call);
void OpSech(TOperatorCall &call);
void OpCosech(TOperatorCall &call);
void OpCotanh(TOperatorCall &call);
void OpAcosh(TOperatorCall &call);
void OpAsinh(TOperatorCall &call);
void OpAtanh(TOperatorCall &call);
void OpAsech(TOperatorCall &call);
void OpAcosech(TOperatorCall &call);
void OpAcotanh(TOperatorCall &call);
void OpAtan2(TOperatorCall &call);
void OpDeg2Rad(TOperatorCall &call);
void OpRad2Deg(TOperatorCall &call);
void OpNan(TOperatorCall &call);

// Registers the forty handlers above under their operator identities.
void RegisterElementaryHandlers();

} // namespace jorvane
