#pragma once
// Points and rectangles of the plane in screen convention: x grows to the right, y downwards,
// so Top is the smaller y. Right and Bottom of a TRect are exclusive.
#include <cstdint>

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

} // namespace jorvane
