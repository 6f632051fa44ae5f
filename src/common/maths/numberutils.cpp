/*
 * Rounds numbers to significant digits, compares singles and words byte sizes. The
 * significant-digit roundings find the decimal exponent of the leading digit, subtract the digits
 * wanted after it, and round to a multiple of that power of ten.
 */
#include "common/maths/numberutils.h"

#include <cmath>

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"

namespace jorvane {

int DecimalExponent(double x)
{
    double a = std::fabs(x);
    if (a == 0 || !std::isfinite(a))
        return 0;
    int count = 0;
    if (a >= 1) {
        while (a >= 1) {
            a *= 0.1;
            ++count;
        }
        // The last step goes below 1 and is not counted: 250, 25, 2.5, 0.25 is three steps,
        // exponent 2.
        return count - 1;
    }
    while (a < 1) {
        a *= 10;
        ++count;
    }
    // 0.05, 0.5, 5 is two steps, exponent -2.
    return -count;
}

double RoundTo(double x, int digit)
{
    if (digit < -128 || digit > 127 || !std::isfinite(x))
        return x;
    const double factor = std::pow(10.0, digit);
    const double scaled = x / factor;
    if (!std::isfinite(scaled))
        return x;
    // RoundTo(1234, 2) scales to 12.34, rounds to 12 and returns 1200.
    return RoundHalfEven(scaled) * factor;
}

double RoundToSignificant(double x)
{
    return RoundTo(x, DecimalExponent(x) - 13);
}

double RoundToDigits(uint8_t n, double x)
{
    return RoundTo(x, DecimalExponent(x) - n);
}

float RoundSingleToSignificant(float x)
{
    return float(RoundTo(x, DecimalExponent(x) - 7));
}

float RoundSingleToDigits(uint8_t n, float x)
{
    return float(RoundTo(x, DecimalExponent(x) - n));
}

double SignedMagnitude(double a, double b)
{
    if (b > 0)
        return std::fabs(a);
    if (b < 0)
        return -std::fabs(a);
    return 0.0;
}

bool SameValueRel(float a, float b)
{
    constexpr double tolerance = 1e-5;
    const double da = a, db = b;
    if (da == 0 && std::fabs(db) <= tolerance)
        return true;
    if (db == 0 && std::fabs(da) <= tolerance)
        return true;
    // A relative tolerance of zero would be zero, so b was already judged by the absolute tests
    // above.
    if (da == 0)
        return false;
    return std::fabs(da - db) <= tolerance * std::fabs(da);
}

QString ByteSizeText(int32_t n)
{
    QString unit;
    int64_t amount = n;
    if (n < 1024) {
        unit = QStringLiteral("octets");
    } else if (n <= 1048575) {
        amount = n / 1024;
        unit = QStringLiteral("ko");
    } else if (n > 1073741823) {
        amount = n / 1073741824;
        unit = QStringLiteral("Go");
    } else {
        // Integer division truncates: 1572864 gives 1 Mo.
        amount = n / 1048576;
        unit = QStringLiteral("Mo");
    }
    return FormatInteger(amount) + QLatin1Char(' ') + unit;
}

} // namespace jorvane
