#pragma once
// What several drawing tests share: π, a field of a record read by the test's own means, and
// how far a pixel is from a colour.
#include "common/canvas/colors.h"

#include <QByteArray>
#include <QRgb>

#include <cstdlib>
#include <cstring>
#include <numbers>

inline constexpr double Pi = std::numbers::pi;

// The field of type V at a byte offset; the machines we run on are little-endian, as the
// records are.
template <typename V> V at(const QByteArray &b, qsizetype offset)
{
    V v{};
    std::memcpy(&v, b.constData() + offset, sizeof(V));
    return v;
}

// Sum of the differences of the three channels.
inline int distance(QRgb a, jorvane::TColor b)
{
    using namespace jorvane;
    const TColor c = PixelToColor(a);
    return std::abs(RedOf(c) - RedOf(b)) + std::abs(GreenOf(c) - GreenOf(b)) + std::abs(BlueOf(c) - BlueOf(b));
}
