#pragma once
// The payload of a complex value: two doubles, real part first everywhere.
// This is the value the evaluator and the handlers move around; it never allocates.

namespace jorvane {

struct TComplexData {
    double Real = 0.0;
    double Imaginary = 0.0;

    constexpr TComplexData() = default;
    constexpr TComplexData(double re, double im = 0.0) : Real(re), Imaginary(im) {}

    friend constexpr bool operator==(const TComplexData &, const TComplexData &) = default;
};

inline constexpr TComplexData ComplexZero{0.0, 0.0};
inline constexpr TComplexData ComplexHalf{0.5, 0.0};
inline constexpr TComplexData ComplexOne{1.0, 0.0};
inline constexpr TComplexData ComplexOne2{1.0, 0.0};
inline constexpr TComplexData ComplexOne3{1.0, 0.0};
inline constexpr TComplexData ComplexI{0.0, 1.0};
inline constexpr TComplexData ComplexOnePlusI{1.0, 1.0};

} // namespace jorvane
