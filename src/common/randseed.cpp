/*
 * Hands out one shared seed, zero at first, by reference.
 */
#include "common/randseed.h"

namespace jorvane {

std::uint32_t &RandSeed()
{
    static std::uint32_t seed = 0;
    return seed;
}

} // namespace jorvane
