#pragma once
// Small helpers that several files of the drawing objects share: angles, frame arithmetic on
// pixels, and the refusal of a damaged record.
#include "common/files/binaryfields.h"
#include "common/maths/planetypes.h"
#include "common/maths/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace jorvane {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double HalfPi = std::numbers::pi / 2;
inline constexpr double TwoPi = 2 * std::numbers::pi;

// World units of a length in pixels at a scale; a zero scale gives 0.
inline double perScale(double pixels, double scale) { return scale != 0 ? pixels / scale : 0.0; }

// The centre pixel of a frame whose right and bottom edges are outside it.
inline TDPoint frameCentre(const TDRect &r)
{
    return {(r.Left + r.Right - 1) / 2, (r.Top + r.Bottom - 1) / 2};
}

// Pixels from one edge to the other, both counted; a frame far off the graph (edges held at
// the integer limits) gives the largest size rather than an overflow.
inline int32_t pixelSpan(int32_t a, int32_t b)
{
    const int64_t span = std::abs(int64_t(b) - a) + 1;
    return int32_t(std::min<int64_t>(span, INT32_MAX));
}

// A stored byte as one of the `count` values of an enumeration; out of range: the fallback.
template <typename E> E enumOf(uint8_t v, int count, E fallback)
{
    return v < count ? E(v) : fallback;
}

// A pen width in pixels from a stored width: rounded, and kept between 0 and 10000.
inline int penWidth(double width)
{
    return int(std::clamp(RoundHalfEven(width), 0.0, 1e4));
}

// A scale that a length can be divided by.
inline bool usable(double scale) { return std::isfinite(scale) && scale != 0; }

[[noreturn]] inline void damaged(BinaryFieldError::Kind kind = BinaryFieldError::Kind::BadValue)
{
    throw BinaryFieldError(kind);
}

} // namespace jorvane
