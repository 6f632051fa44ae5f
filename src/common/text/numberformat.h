#pragma once
// The one place where numbers become text for the user or for a file, and where number
// text written by the user or read from a text file becomes a double again.
//
// Every formatter works from the value rounded to 18 significant decimal digits and then
// rounds that digit string to the nearest at the requested digit, an exact half to even
// (2.5 at one digit gives "2", 3.5 gives "4").
// Infinities give "INF" / "-INF", not-a-number gives "NAN", in every format.
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace jorvane {

// The decimal separator of the running program: "." unless the program start chose ",".
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Pass this as a separator to use the process-wide one.
inline constexpr QChar CurrentSeparator{};

// General format: at most `digits` significant digits (1..18), trailing zeros dropped.
// With e the exponent of 0.d1d2...x10^e, fixed notation while -3 <= e <= digits, else
// "d.dddE-x" with upper-case E, a "-" only for negative exponents and the exponent
// written with at least `minExponentDigits` digits (0: no leading zeros).
// 0 -> "0", 0.0001 -> "0.0001", 5E-5 -> "5E-5", 1e15 -> "1E15".
QString FormatGeneral(double x, int digits = 15, int minExponentDigits = 0,
                      QChar separator = CurrentSeparator);

// The general format with at least three exponent digits: 1e20 -> "1E020".
QString FormatGeneral3(double x, QChar separator = CurrentSeparator);

// Fixed notation with `decimals` decimals (0..18). A value of 1e18 or more in magnitude
// (too many digits before the separator) is written by FormatGeneral3 instead.
QString FormatFixed(double x, int decimals, QChar separator = CurrentSeparator);

// Scientific notation: `precision` significant digits (1..18), "E", the exponent's sign
// ("+" or "-") and at least `minExponentDigits` exponent digits: 12346, 4 -> "1.235E+004".
QString FormatExponent(double x, int precision, int minExponentDigits = 3,
                       QChar separator = CurrentSeparator);

// The patterns "%-*.*g", "%-*.*f" and "%-*.*e" (also without "-": right-justified, and with
// "G", "F", "E"): "g" is FormatGeneral with `precision` digits and three exponent digits,
// "f" is FormatFixed with `precision` decimals, "e" is FormatExponent; then the text is
// filled with blanks up to `width` characters. A precision out of range falls back to 15
// (g, e) or 2 (f); an unknown pattern gives the general format.
QString FormatPattern(double x, QStringView pattern, int width, int precision,
                      QChar separator = CurrentSeparator);

// Integers for display and text files ("-42").
QString FormatInteger(int64_t n);

// Text to double, the whole text: blanks around, an optional sign, digits with at most one
// separator (the given one), an optional exponent "e"/"E" with optional sign. At least one
// digit is needed. False on anything else and on overflow; an underflow gives 0.
bool ParseReal(QStringView text, double &value, QChar separator = CurrentSeparator);

// The longest number at the start of the text (leading blanks allowed) in the form above;
// gives the count of characters it covers and its value, or 0 when no number starts there.
// An exponent mark counts only when digits follow it ("1e" reads as 1 followed by "e").
// A prefix that overflows counts as no number.
qsizetype ParseRealPrefix(QStringView text, double &value, QChar separator = CurrentSeparator);

// The texts the formatters give a value that is no finite number, read back: "INF", "-INF"
// and "NAN", exactly so (no blank, no other case, no other sign). False for any other text.
bool ParseSpecialReal(QStringView text, double &value);

} // namespace jorvane
