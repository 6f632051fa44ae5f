#pragma once
// The seed of the program's random generator (the operators random and randomg draw from it).
// The operator table sets it to a fixed value when it is built, so every run gives the same
// sequence.
#include <cstdint>

namespace jorvane {

std::uint32_t &RandSeed();

// The next number of the generator, uniform in [0, 1); advances RandSeed(). A linear
// congruential step modulo 2^32, so one seed always gives the same sequence.
double RandomUniform();
// The same step on a seed of the caller's own (a sequence that does not touch RandSeed()).
double RandomUniform(std::uint32_t &seed);

} // namespace jorvane
