#pragma once
#include "values/complexdata.h"

namespace jorvane {

// Both parts equal by SameValueRel (common/maths/numberutils.h), each taken as a single.
bool SameComplexValue(const TComplexData &p, const TComplexData &q);

} // namespace jorvane
