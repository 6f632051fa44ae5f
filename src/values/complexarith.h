#pragma once
// Arithmetic of complex payloads with the guards of the calculator: a division by zero and
// a modulus of parts too large to square set "erreur machine" in evalState().MathErrorText
// (the evaluation stops at the next operator) and go on with a stated value; nothing throws.
// These work on TComplexData only, so the evaluator's hot path never touches a TVariant.
#include "values/complexdata.h"

#include <cmath>

namespace jorvane {

// Parts from this magnitude on are not squared: their square would overflow.
inline constexpr double ComplexGuardLimit = 1e150;
// The modulus given for such parts.
inline constexpr double ComplexGuardResult = 1e300;

inline void ComplexSet(TComplexData &z, double re, double im)
{
    z.Real = re;
    z.Imaginary = im;
}

inline TComplexData ComplexAdd(TComplexData a, TComplexData b)
{
    return {a.Real + b.Real, a.Imaginary + b.Imaginary};
}

inline TComplexData ComplexSubtract(TComplexData a, TComplexData b)
{
    return {a.Real - b.Real, a.Imaginary - b.Imaginary};
}

// The zero that x·0 gives for a finite x, whatever x is: negative when one of x and the zero
// is. An infinite or NaN x makes x·0 a NaN instead.
inline bool NegativeZeroProduct(double x, double zero)
{
    return std::signbit(x) != std::signbit(zero);
}

// The products and quotients where the plain formulas met an infinity times a zero part (or a
// NaN), with every zero part taken as exactly 0: an operand without an imaginary part
// multiplies or divides each part of the other separately, a purely real or purely imaginary
// one keeps the other part exactly 0, and a part the exact limit makes infinite is a signed
// infinity ((INF + i)·2 is INF + 2i, INF·i is INFi; the formulas made NaN parts of them). A
// finite value over an infinite one is 0. Zeros keep the signs the formulas give finite parts.
TComplexData ComplexMultiplyLimits(TComplexData a, TComplexData b);
TComplexData ComplexDivideLimits(TComplexData a, TComplexData b);

inline TComplexData ComplexMultiply(TComplexData a, TComplexData b)
{
    const TComplexData p{a.Real * b.Real - a.Imaginary * b.Imaginary,
                         a.Real * b.Imaginary + a.Imaginary * b.Real};
    if (std::isnan(p.Real) || std::isnan(p.Imaginary)) [[unlikely]]
        return ComplexMultiplyLimits(a, b);
    return p;
}

inline TComplexData ComplexNegate(TComplexData a)
{
    return {-a.Real, -a.Imaginary};
}

// x² + y² while both parts are below 1e150 in magnitude; else 1e300 and "erreur machine".
double ComplexSquaredModulus(TComplexData z);

// |z|: exact when one part is zero; hypot when both are non-zero and below 1e150 in
// magnitude; else 1e300 and "erreur machine".
double ComplexModulus(TComplexData z);

// a / b by scaled division, so every quotient a double can hold is given. Only b = 0 + 0i is
// refused: the result is a unchanged and "erreur machine" is set.
TComplexData ComplexDivide(TComplexData a, TComplexData b);
// The scaled division of ComplexDivide for a divisor other than 0 + 0i, inline for the loops
// that evaluate a formula many times.
inline TComplexData ComplexDivideNonZero(TComplexData a, TComplexData b)
{
    // The divisor's parts are never squared, so a divisor whose squared modulus would underflow
    // or overflow (1e-200, 1e200) still gives its quotient.
    if (b.Imaginary == 0.0) {
        // A real divisor, the most common one: the same quotient as below, where b.Imaginary
        // / b.Real is a zero whose sign is known and d is b.Real, without the first division
        // in the chain.
        const double r = std::signbit(b.Imaginary) != std::signbit(b.Real) ? -0.0 : 0.0;
        const TComplexData q{(a.Real + a.Imaginary * r) / b.Real, (a.Imaginary - a.Real * r) / b.Real};
        if (std::isnan(q.Real) || std::isnan(q.Imaginary)) [[unlikely]]
            return ComplexDivideLimits(a, b);
        return q;
    }
    TComplexData q;
    if (std::fabs(b.Real) >= std::fabs(b.Imaginary)) {
        const double r = b.Imaginary / b.Real;
        const double d = b.Real + b.Imaginary * r;
        q = {(a.Real + a.Imaginary * r) / d, (a.Imaginary - a.Real * r) / d};
    } else {
        const double r = b.Real / b.Imaginary;
        const double d = b.Real * r + b.Imaginary;
        q = {(a.Real * r + a.Imaginary) / d, (a.Imaginary * r - a.Real) / d};
    }
    if (std::isnan(q.Real) || std::isnan(q.Imaginary)) [[unlikely]]
        return ComplexDivideLimits(a, b);
    return q;
}

} // namespace jorvane
