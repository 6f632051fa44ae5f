#pragma once
// The bracket and arithmetic operators (= ( ) ; [ ] + - * / : ^ div mod inv) and the power
// helpers that numerical routines and dialogs share.
#include "operators/operatorcall.h"
#include "values/complexarith.h"

#include <cmath>
#include <cstdint>

namespace jorvane {

// Integer exponents up to this one are worked out by multiplication.
inline constexpr int MaxMultipliedExponent = 64;
// Powers outside these magnitudes go the general way: the error terms of the products below
// would lose digits near the underflow, and overflow must give what exp(B·ln A) gives.
inline constexpr double SmallestMultipliedPower = 1e-280;
inline constexpr double LargestMultipliedPower = 1e280;

// A product carried as the unevaluated sum Hi + Lo, Lo below half an ulp of Hi.
struct DoubleLength {
    double Hi;
    double Lo;
};

inline DoubleLength DoubleLengthTimes(DoubleLength a, DoubleLength b)
{
    const double p = a.Hi * b.Hi;
    const double e = std::fma(a.Hi, b.Hi, -p); // the exact rounding error of p
    const double lo = e + (a.Hi * b.Lo + a.Lo * b.Hi);
    const double hi = p + lo;
    return {hi, lo - (hi - p)};
}

void MultipliedPowerDoubleLength(double x, int n, double &power);

// x^n for 1 <= n <= MaxMultipliedExponent by squaring and multiplying with twice the precision
// of a double, rounded once at the end: the double nearest to the exact power unless that
// power lies within about 2^-100 of a halfway point. exp(n·ln x) rounds n·ln x first, which
// costs several ulps (10^2 = 100.00000000000004 that way). False when the power leaves the
// range where the products are exact; the caller then takes the general way.
inline bool MultipliedPower(double x, int n, double &result)
{
    double power;
    if (n == 2)
        power = x * x; // one product is already the nearest double to the square
    else
        MultipliedPowerDoubleLength(x, n, power);
    const double m = std::fabs(power);
    if (!(m >= SmallestMultipliedPower && m <= LargestMultipliedPower))
        return false;
    result = power;
    return true;
}

// A to the power B, exact where it must be: 0^0 = 1, 1^B = 1, a real base to an integer power is
// real, a negative real base to a half-integer power is purely imaginary. 0 to a negative real or
// to a non-real power gives 0 and "^: |infini" in ErrorText. MathErrorText is emptied when the
// base is 0.
TComplexData ComplexPower(const TComplexData &a, const TComplexData &b);
// A to the whole power N (0 < |N| <= 64) by repeated multiplication, exact for Gaussian
// integers; a negative N divides 1 by the product. False, with POWER untouched, for another N,
// a zero base to a negative power, or a power whose modulus leaves [1e-280, 1e280] (where
// exp(N·ln A) must give what it gives).
bool ComplexWholePower(const TComplexData &a, int n, TComplexData &power);
// The real part of ComplexPower(Base + 0i, Exponent + 0i).
double RealPower(double base, double exponent);
// 10^N by repeated multiplication, each product rounded to a double (by 0.1 in extended
// precision for a negative N).
double IntPower10(std::int32_t n);

// The values of the four operations on two scalars, in real mode (real parts only, 0 for the
// imaginary part) or in complex mode: what OpAdd, OpSubtract, OpMultiply and OpDivide give, for
// an evaluator that applies them without a call frame.
inline TComplexData AddValues(const TComplexData &a, const TComplexData &b, bool realMode)
{
    return realMode ? TComplexData(a.Real + b.Real, 0.0) : ComplexAdd(a, b);
}
inline TComplexData SubtractValues(const TComplexData &a, const TComplexData &b, bool realMode)
{
    return realMode ? TComplexData(a.Real - b.Real, 0.0) : ComplexSubtract(a, b);
}
inline TComplexData MultiplyValues(const TComplexData &a, const TComplexData &b, bool realMode)
{
    return realMode ? TComplexData(a.Real * b.Real, 0.0) : ComplexMultiply(a, b);
}
// False for a zero divisor (the real part in real mode), which OpDivide refuses.
inline bool DivideValues(const TComplexData &a, const TComplexData &b, bool realMode,
                         TComplexData &quotient)
{
    if (realMode) {
        if (b.Real == 0.0)
            return false;
        quotient = TComplexData(a.Real / b.Real, 0.0);
        return true;
    }
    if (b.Real == 0.0 && b.Imaginary == 0.0)
        return false;
    quotient = ComplexDivideNonZero(a, b);
    return true;
}

// What OpPower gives: ComplexPower in complex mode; in real mode the real part of the power of
// the real parts, and the whole value for a negative base to a whole power. False, with POWER
// untouched, for a negative base to a fractional power in real mode, which OpPower refuses.
bool PowerValues(const TComplexData &a, const TComplexData &b, bool realMode,
                 TComplexData &power);

void OpCopyArgument(TOperatorCall &call);
void OpAdd(TOperatorCall &call);
void OpSubtract(TOperatorCall &call);
void OpMultiply(TOperatorCall &call);
void OpDivide(TOperatorCall &call);
void OpPower(TOperatorCall &call);
void OpDiv(TOperatorCall &call);
void OpMod(TOperatorCall &call);
void OpInv(TOperatorCall &call);

// Registers the handlers above under their operator identities.
void RegisterArithmeticHandlers();

} // namespace jorvane
