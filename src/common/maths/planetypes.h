#pragma once
// Points and rectangles of the plane in screen convention: x grows to the right, y downwards,
// so Top is the smaller y. Right and Bottom of a TRect are exclusive.
#include <cstdint>
#include <vector>

namespace jorvane {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

struct TDPoint {
    double X = 0;
    double Y = 0;
};

// A rectangle of doubles. The fields are kept in the order Bottom, Left, Right, Top, the order
// in which a block copy of it is laid out; build one with MakeDRect (Left, Top, Right, Bottom).
// It need not be normalised.
struct TDRect {
    double Bottom = 0;
    double Left = 0;
    double Right = 0;
    double Top = 0;
};

// Outlines and polygons.
using TDynArrayTPoint = std::vector<TPoint>;
using TDynArrayTDPoint = std::vector<TDPoint>;
using TDynArrayArrayTPoint = std::vector<TDynArrayTPoint>;

} // namespace jorvane
