#pragma once
// Small number helpers: rounding to significant digits for display, a relative comparison
// of reals, byte sizes as text.
#include <QString>
#include <cstdint>

namespace jorvane {

// The power of ten of the leading digit of x, found by repeated multiplications by 0.1 or
// 10 as a double: 5 -> 0, 10 -> 1, 0.5 -> -1, 0.05 -> -2, 0 -> 0. Infinities and NaN give 0
// (the loop would never end on them).
int DecimalExponent(double x);

// x rounded to a multiple of 10^digit (halves to even), for digit in -128..127 (a signed
// byte). Outside that range, or when x / 10^digit is not finite, x is returned unrounded.
double RoundTo(double x, int digit);

// 14 significant digits: RoundTo(x, DecimalExponent(x) - 13). RoundToSignificant(0.1 + 0.2) = 0.3.
double RoundToSignificant(double x);
// n + 1 significant digits.
double RoundToDigits(uint8_t n, double x);
// 8 significant digits, as a single.
float RoundSingleToSignificant(float x);
// n + 1 significant digits, as a single.
float RoundSingleToDigits(uint8_t n, float x);

// |a| with the sign of b; 0 when b is 0.
double SignedMagnitude(double a, double b);

// Equal within a relative tolerance of 1e-5 of a (or both within 1e-5 of 0).
bool SameValueRel(float a, float b);

// "1023 octets", "1 ko", "1 Mo", "1 Go" (whole units, truncated).
QString ByteSizeText(int32_t n);

constexpr bool ByteToBool(uint8_t b) { return b != 0; }

} // namespace jorvane
