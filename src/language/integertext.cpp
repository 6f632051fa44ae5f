#include "language/integertext.h"

namespace jorvane {

QString IntegerText(std::int64_t value)
{
    // Digits are produced from the magnitude as unsigned, so the most negative value is safe.
    std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value)
                                        : std::uint64_t(value);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    QString text;
    text.reserve(n + 1);
    if (value < 0)
        text += QLatin1Char('-');
    while (n > 0)
        text += QLatin1Char(digits[--n]);
    return text;
}

} // namespace jorvane
