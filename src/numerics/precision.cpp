#include "numerics/precision.h"

namespace jorvane {

PrecisionParams &precisionParams()
{
    static PrecisionParams params;
    return params;
}

} // namespace jorvane
