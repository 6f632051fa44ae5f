/*
 * Steps a seed, shared or the caller's, and scales it below 1.
 */
#include "common/maths/randseed.h"

namespace jorvane {

std::uint32_t &RandSeed()
{
    static std::uint32_t seed = 0;
    return seed;
}

double RandomUniform()
{
    return RandomUniform(RandSeed());
}

double RandomUniform(std::uint32_t &seed)
{
    seed = seed * 134775813u + 1u; // wraps modulo 2^32
    // At most 4294967295 / 2^32, so 1 is never reached.
    return double(seed) * (1.0 / 4294967296.0);
}

} // namespace jorvane
