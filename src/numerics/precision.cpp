/*
 * Hands out the single shared parameter object, counting each thread's accesses.
 */
#include "numerics/precision.h"

namespace jorvane {

namespace {
thread_local std::uint64_t precisionReads = 0;
}

PrecisionParams &precisionParams()
{
    static PrecisionParams params;
    ++precisionReads;
    return params;
}

// The count never resets, so compare readings from before and after.
std::uint64_t PrecisionParamsReads()
{
    return precisionReads;
}

} // namespace jorvane
