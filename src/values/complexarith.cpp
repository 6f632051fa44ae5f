#include "values/complexarith.h"

#include "values/evalstate.h"

#include <cmath>

namespace jorvane {

namespace {

double GuardFailed()
{
    evalState().MathErrorText = MachineErrorText();
    return ComplexGuardResult;
}

// NaN parts fail the comparison too, which is what the guard wants.
bool Squarable(double v)
{
    return std::fabs(v) < ComplexGuardLimit;
}

// x·y where a factor is a 0 of the operand's form, not a computed one (the imaginary part of a
// value without one, the real part of a purely imaginary value, the ratio of such a part in
// the scaled division): the product with it is the zero of the sign x·y has for a finite x,
// even when x is infinite or NaN. INF·0 of two values stays NaN.
double FormZeroProduct(double x, double y, bool formZero)
{
    if (formZero)
        return NegativeZeroProduct(x, y) ? -0.0 : 0.0;
    return x * y;
}

// The part of a quotient that a dividend without an imaginary part leaves 0, over the divisor's
// one non-zero part D: over a D that is not a number it stays a zero, signed as over a finite D
// of the same sign.
double PartOver(double part, double d)
{
    return part == 0.0 && std::isnan(d) ? part / std::copysign(1.0, d) : part / d;
}

} // namespace

TComplexData ComplexMultiplyLimits(TComplexData a, TComplexData b)
{
    // Where the plain products gave no NaN these are the same products: a zero of the form only
    // changes x·0 of an infinite or NaN x, which was NaN.
    const bool aRe = a.Real == 0.0 && a.Imaginary != 0.0, aIm = a.Imaginary == 0.0;
    const bool bRe = b.Real == 0.0 && b.Imaginary != 0.0, bIm = b.Imaginary == 0.0;
    return {FormZeroProduct(a.Real, b.Real, aRe || bRe) - FormZeroProduct(a.Imaginary, b.Imaginary, aIm || bIm),
            FormZeroProduct(a.Real, b.Imaginary, aRe || bIm) + FormZeroProduct(a.Imaginary, b.Real, aIm || bRe)};
}

TComplexData ComplexDivideLimits(TComplexData a, TComplexData b)
{
    const bool finite = std::isfinite(a.Real) && std::isfinite(a.Imaginary);
    if (finite && (std::isinf(b.Real) || std::isinf(b.Imaginary))) {
        // The limit is 0; its parts take the signs of the quotient by the divisor's direction.
        const TComplexData unit{std::isinf(b.Real) ? std::copysign(1.0, b.Real) : std::copysign(0.0, b.Real),
                                std::isinf(b.Imaginary) ? std::copysign(1.0, b.Imaginary)
                                                        : std::copysign(0.0, b.Imaginary)};
        const TComplexData q = ComplexDivideNonZero(a, unit);
        return {std::copysign(0.0, q.Real), std::copysign(0.0, q.Imaginary)};
    }
    if (b.Imaginary == 0.0) {
        // A divisor without an imaginary part divides each part on its own, an infinite or NaN
        // one too (whose size compares with nothing), by the real divisor's formula of
        // ComplexDivideNonZero; a dividend without an imaginary part gives a quotient without
        // one, its zero signed as over a finite divisor of the same sign.
        const double r = NegativeZeroProduct(b.Imaginary, b.Real) ? -0.0 : 0.0;
        const double d = b.Real;
        return {(a.Real + FormZeroProduct(a.Imaginary, r, true)) / d,
                PartOver(a.Imaginary - FormZeroProduct(a.Real, r, true), d)};
    }
    if (b.Real == 0.0) {
        // A purely imaginary divisor likewise, by the other formula of ComplexDivideNonZero: a
        // dividend without an imaginary part gives a purely imaginary quotient, over a NaN
        // imaginary part too (1/(0 + NaN·i) was NaN + NaN·i for 0 + NaN·i).
        const double r = NegativeZeroProduct(b.Real, b.Imaginary) ? -0.0 : 0.0;
        const double d = b.Imaginary;
        return {PartOver(FormZeroProduct(a.Real, r, true) + a.Imaginary, d),
                (FormZeroProduct(a.Imaginary, r, true) - a.Real) / d};
    }
    // The scaled division of ComplexDivideNonZero.
    if (std::fabs(b.Real) >= std::fabs(b.Imaginary)) {
        const double r = b.Imaginary / b.Real;
        const double d = b.Real + b.Imaginary * r;
        return {(a.Real + a.Imaginary * r) / d, (a.Imaginary - a.Real * r) / d};
    }
    const double r = b.Real / b.Imaginary;
    const double d = b.Real * r + b.Imaginary;
    return {(a.Real * r + a.Imaginary) / d, (a.Imaginary * r - a.Real) / d};
}

double ComplexSquaredModulus(TComplexData z)
{
    if (Squarable(z.Real) && Squarable(z.Imaginary))
        return z.Real * z.Real + z.Imaginary * z.Imaginary;
    return GuardFailed();
}

double ComplexModulus(TComplexData z)
{
    if (z.Real != 0.0 && z.Imaginary != 0.0) {
        if (Squarable(z.Real) && Squarable(z.Imaginary))
            return std::hypot(std::fabs(z.Real), std::fabs(z.Imaginary));
        return GuardFailed();
    }
    if (z.Real != 0.0)
        return std::fabs(z.Real);
    if (z.Imaginary != 0.0)
        return std::fabs(z.Imaginary);
    return 0.0;
}

TComplexData ComplexDivide(TComplexData a, TComplexData b)
{
    if (b.Real == 0.0 && b.Imaginary == 0.0) {
        evalState().MathErrorText = MachineErrorText();
        return a;
    }
    return ComplexDivideNonZero(a, b);
}

} // namespace jorvane
