#pragma once
// The payload of a complex value: two doubles, real part first everywhere.
// This is the value the evaluator and the handlers move around; it never allocates.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Writes z as one 16-byte store. The evaluators read each operand as one 16-byte load; written
// as two 8-byte halves (as a compiler does for a constant part), the load waits for both stores
// to retire instead of taking the value from them.
inline void StoreWhole(TComplexData &z, double re, double im)
{
#if defined(__SSE2__)
    _mm_storeu_pd(&z.Real, _mm_set_pd(im, re));
#else
    z = TComplexData(re, im);
#endif
}
inline void StoreWhole(TComplexData &z, const TComplexData &v) { StoreWhole(z, v.Real, v.Imaginary); }

} // namespace jorvane
