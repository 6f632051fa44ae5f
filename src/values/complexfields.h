#pragma once
// Complex values in binary files: 16 bytes, the real part then the imaginary part as doubles.
#include "common/files/binaryfields.h"
#include "values/complexdata.h"

namespace jorvane {

void WriteComplexValue(BinaryWriter &f, const TComplexData &value);
// The target is ComplexZero first, and stays so when the read fails (the failure still
// propagates to the reader of the file).
void ReadComplexValue(BinaryReader &f, TComplexData &value);

} // namespace jorvane
