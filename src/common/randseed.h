#pragma once
// The seed of the program's random generator (the operators random and randomg draw from it).
// The operator table sets it to a fixed value when it is built, so every run gives the same
// sequence.
#include <cstdint>

namespace jorvane {

std::uint32_t &RandSeed();

} // namespace jorvane
