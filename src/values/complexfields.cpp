/*
 * Carries complex values to and from binary files.
 */
#include "values/complexfields.h"

namespace jorvane {

void WriteComplexValue(BinaryWriter &f, const TComplexData &value)
{
    WriteComplex(f, value.Real, value.Imaginary);
}

void ReadComplexValue(BinaryReader &f, TComplexData &value)
{
    value = ComplexZero;
    // Locals take the parts, so a throw midway cannot half-fill value.
    double re = 0.0, im = 0.0;
    ReadComplex(f, re, im);
    value = TComplexData(re, im);
}

} // namespace jorvane
