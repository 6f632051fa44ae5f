/*
 * Compares complex values part by part; 1 and 1 + 1e-12 both narrow to 1.0f first.
 */
#include "values/complexcompare.h"

#include "common/maths/numberutils.h"

namespace jorvane {

bool SameComplexValue(const TComplexData &p, const TComplexData &q)
{
    return SameValueRel(float(p.Real), float(q.Real)) && SameValueRel(float(p.Imaginary), float(q.Imaginary));
}

} // namespace jorvane
