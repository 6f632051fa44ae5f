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

inline TComplexData ComplexMultiply(TComplexData a, TComplexData b)
{
    TComplexData p{a.Real * b.Real - a.Imaginary * b.Imaginary,
                   a.Real * b.Imaginary + a.Imaginary * b.Real};
    // Two values without an imaginary part give a product without one: an infinite (or NaN)
    // real part times the other's zero imaginary part made it NaN. The zero keeps the sign the
    // sum of the two zero products has for finite parts.
    if (std::isnan(p.Imaginary) && a.Imaginary == 0.0 && b.Imaginary == 0.0) [[unlikely]]
        p.Imaginary = NegativeZeroProduct(a.Real, b.Imaginary) && NegativeZeroProduct(b.Real, a.Imaginary)
                          ? -0.0
                          : 0.0;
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
        TComplexData q{(a.Real + a.Imaginary * r) / b.Real, (a.Imaginary - a.Real * r) / b.Real};
        // A dividend without an imaginary part gives a quotient without one: an infinite (or
        // NaN) real part times r made it NaN. The zero keeps the sign it has for finite parts.
        if (std::isnan(q.Imaginary) && a.Imaginary == 0.0) [[unlikely]] {
            const bool negative = std::signbit(a.Imaginary) && !NegativeZeroProduct(a.Real, r);
            q.Imaginary = negative != std::signbit(b.Real) ? -0.0 : 0.0;
        }
        return q;
    }
    if (std::fabs(b.Real) >= std::fabs(b.Imaginary)) {
        const double r = b.Imaginary / b.Real;
        const double d = b.Real + b.Imaginary * r;
        return {(a.Real + a.Imaginary * r) / d, (a.Imaginary - a.Real * r) / d};
    }
    const double r = b.Real / b.Imaginary;
    const double d = b.Real * r + b.Imaginary;
    return {(a.Real * r + a.Imaginary) / d, (a.Imaginary * r - a.Real) / d};
}

} // namespace jorvane
