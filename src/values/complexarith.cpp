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

} // namespace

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
