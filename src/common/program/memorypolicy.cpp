/*
 * Sets two glibc malloc thresholds, which also stops glibc from adjusting them by itself.
 */
#include "common/program/memorypolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace jorvane {

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace jorvane
