/*
 * Turns reals into text and back without using the C locale. For output, Decompose makes a string
 * of at most 18 decimal digits, RoundDigits shortens it, and FormatGeneral, FormatFixed or
 * FormatExponent lays it out; FormatPattern chooses among these from a printf-like pattern. For
 * input, ParseRealPrefix rewrites the number in the form std::from_chars reads, and ParseReal adds
 * the demand that only blanks follow it. A null separator argument stands for the shared one that
 * SetDecimalSeparator sets.
 */
#include "common/text/numberformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace jorvane {

namespace {

// SetDecimalSeparator turns null into a point, so this is never null and Sep always has a
// character to return.
QChar g_separator = u'.';

QChar Sep(QChar separator)
{
    return separator.isNull() ? g_separator : separator;
}

// A finite value as 0.d1d2...dn x 10^exp; no trailing zeros; n == 0 for zero.
struct Decimal {
    bool negative = false;
    // Not terminated: count says how many characters are valid.
    char digits[20] = {};
    int count = 0;
    // 1234.5 is digits 12345 with exp 4; 0.5 has exp 0.
    int exp = 0;
};

void StripTrailingZeros(Decimal &d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

// The value correctly rounded to 18 significant digits.
Decimal Decompose(double x)
{
    Decimal d;
    d.negative = std::signbit(x);
    const double a = std::fabs(x);
    // Zero leaves with count 0 but may carry a sign, so FormatFixed and FormatExponent test count
    // before writing a minus.
    if (a == 0.0)
        return d;
    char buf[64];
    // One digit before the point and 17 after it make the 18.
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    const char *p = buf;
    const char *end = res.ptr;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && d.count < 18)
            d.digits[d.count++] = *p;
    }
    int e = 0;
    bool eneg = false;
    if (p < end && *p == 'e') {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            eneg = *p++ == '-';
        for (; p < end; ++p)
            e = e * 10 + (*p - '0');
    }
    // The scientific form has one digit before the point and Decimal has none, hence the 1 added:
    // e+03 becomes exp 4.
    d.exp = (eneg ? -e : e) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps `keep` significant digits, rounding the digit string to nearest, an exact half to even.
// keep <= 0 rounds below the first digit (to zero or to one unit of the next power).
void RoundDigits(Decimal &d, int keep)
{
    if (d.count == 0 || keep >= d.count)
        return;
    // The value is then less than a tenth of the last unit kept, so it can only round to zero.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    // Trailing zeros are stripped, so the dropped part is an exact half only when '5' is last.
    const bool half = d.digits[keep] == '5' && keep == d.count - 1;
    // With keep 0 the digit before is an implied zero, which is even, so an exact half goes down.
    const bool oddBefore = keep > 0 && ((d.digits[keep - 1] - '0') % 2) == 1;
    // Kept to two digits, 0.125 becomes 0.12 and 0.375 becomes 0.38.
    const bool up = half ? oddBefore : d.digits[keep] > '5' || (d.digits[keep] == '5');
    d.count = keep;
    if (up) {
        int i = keep - 1;
        // The carry runs left through the nines: 9.96 kept to two digits turns 99 into 00, then
        // into the single digit 1 with exp 2, which is 10.
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // All nines (or nothing kept): the value becomes 1 x 10^(exp).
            d.digits[0] = '1';
            d.count = 1;
            ++d.exp;
        }
    }
    StripTrailingZeros(d);
}

// Digit i of the digit string, "0" past its end (or before its start).
QChar DigitAt(const Decimal &d, int i)
{
    return (i >= 0 && i < d.count) ? QChar(QLatin1Char(d.digits[i])) : QChar(u'0');
}

// Returns false and leaves out untouched for a finite value; callers need this test first, because
// Decompose expects a finite one.
bool SpecialText(double x, QString &out)
{
    if (std::isnan(x)) {
        out = QStringLiteral("NAN");
        return true;
    }
    if (std::isinf(x)) {
        out = x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        return true;
    }
    return false;
}

void AppendExponent(QString &out, int e, bool plusSign, int minDigits)
{
    out += u'E';
    if (e < 0)
        out += u'-';
    else if (plusSign)
        out += u'+';
    // Widened before the sign change, so that the smallest int doesn't overflow. With minDigits 3,
    // -5 gives E-005; a longer exponent is never cut.
    QString digits = FormatInteger(e < 0 ? -static_cast<int64_t>(e) : e);
    if (digits.size() < minDigits)
        out += QString(minDigits - digits.size(), u'0');
    out += digits;
}

// Blanks go after the text when left is true and before it otherwise. A text wider than the field
// comes back whole.
QString PadRight(QString s, int width, bool left)
{
    if (s.size() >= width)
        return s;
    const QString blanks(width - s.size(), u' ');
    return left ? s + blanks : blanks + s;
}

} // namespace

QChar DecimalSeparator()
{
    return g_separator;
}

void SetDecimalSeparator(QChar separator)
{
    g_separator = separator.isNull() ? QChar(u'.') : separator;
}

QString FormatGeneral(double x, int digits, int minExponentDigits, QChar separator)
{
    QString out;
    if (SpecialText(x, out))
        return out;
    // Catches negative zero too, which therefore loses its sign.
    if (x == 0.0)
        return QStringLiteral("0");
    const QChar sep = Sep(separator);
    digits = std::clamp(digits, 1, 18);
    Decimal d = Decompose(x);
    RoundDigits(d, digits);
    if (d.negative)
        out += u'-';
    // Tested after rounding, since a carry can raise exp: 999.6 to three digits becomes 1000 with
    // exp 4, too long for plain form, and gives 1E3. At the low end 0.0001 has exp -3 and stays
    // plain, while 0.00001 takes an exponent.
    if (d.exp >= -3 && d.exp <= digits) {
        if (d.exp <= 0) {
            out += u'0';
            out += sep;
            out += QString(-d.exp, u'0');
            out += QLatin1StringView(d.digits, d.count);
        } else {
            // Digits past the stored ones are zeros that were stripped: 1000 is stored as the
            // single digit 1.
            for (int i = 0; i < d.exp; ++i)
                out += DigitAt(d, i);
            if (d.count > d.exp) {
                out += sep;
                out += QLatin1StringView(d.digits + d.exp, d.count - d.exp);
            }
        }
        return out;
    }
    out += QLatin1Char(d.digits[0]);
    if (d.count > 1) {
        out += sep;
        out += QLatin1StringView(d.digits + 1, d.count - 1);
    }
    AppendExponent(out, d.exp - 1, false, minExponentDigits);
    return out;
}

QString FormatGeneral3(double x, QChar separator)
{
    return FormatGeneral(x, 15, 3, separator);
}

QString FormatFixed(double x, int decimals, QChar separator)
{
    QString out;
    if (SpecialText(x, out))
        return out;
    decimals = std::clamp(decimals, 0, 18);
    const QChar sep = Sep(separator);
    Decimal d = Decompose(x);
    // Such a value has more than 18 digits before the separator, more than Decompose supplies, so
    // the general form is used.
    if (d.count > 0 && d.exp > 18)
        return FormatGeneral3(x, sep);
    // exp digits stand before the separator, so this sum is the number of digits to keep. For
    // 0.006 with two decimals it is 0, and rounding up gives digit 1 with exp -1, written 0.01.
    RoundDigits(d, d.exp + decimals);
    // Tested after rounding, so that -0.001 with two decimals gives 0.00 without a minus.
    if (d.count > 0 && d.negative)
        out += u'-';
    if (d.count == 0 || d.exp <= 0)
        out += u'0';
    for (int i = 0; i < d.exp; ++i)
        out += DigitAt(d, i);
    if (decimals > 0) {
        out += sep;
        // Negative positions give the zeros between the separator and the first digit.
        for (int k = 0; k < decimals; ++k)
            out += DigitAt(d, d.exp + k);
    }
    return out;
}

QString FormatExponent(double x, int precision, int minExponentDigits, QChar separator)
{
    QString out;
    if (SpecialText(x, out))
        return out;
    precision = std::clamp(precision, 1, 18);
    const QChar sep = Sep(separator);
    Decimal d = Decompose(x);
    RoundDigits(d, precision);
    if (d.count > 0 && d.negative)
        out += u'-';
    out += DigitAt(d, 0);
    if (precision > 1) {
        out += sep;
        for (int i = 1; i < precision; ++i)
            out += DigitAt(d, i);
    }
    // Zero has no first digit to take a power from, so its exponent is set to 0.
    AppendExponent(out, d.count > 0 ? d.exp - 1 : 0, true, minExponentDigits);
    return out;
}

// Reads only the first conversion of the pattern; any text around it is not copied to the result.
// A star takes its number from the width or precision argument. Without a percent sign the result
// is the general form with 15 digits and no padding.
QString FormatPattern(double x, QStringView pattern, int width, int precision, QChar separator)
{
    bool left = false;
    int w = 0;
    // -1 marks a missing precision, which differs from 0: "%f" gives two decimals and "%.0f" none.
    int p = -1;
    QChar conv = u'g';
    qsizetype i = pattern.indexOf(u'%');
    if (i >= 0) {
        ++i;
        while (i < pattern.size() && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        if (i < pattern.size() && pattern[i] == u'*') {
            w = width;
            ++i;
        } else {
            while (i < pattern.size() && pattern[i].isDigit())
                w = w * 10 + pattern[i++].digitValue();
        }
        if (i < pattern.size() && pattern[i] == u'.') {
            ++i;
            if (i < pattern.size() && pattern[i] == u'*') {
                p = precision;
                ++i;
            } else {
                p = 0;
                while (i < pattern.size() && pattern[i].isDigit())
                    p = p * 10 + pattern[i++].digitValue();
            }
        }
        if (i < pattern.size())
            conv = pattern[i].toLower();
    }
    QString text;
    if (conv == u'f') {
        text = FormatFixed(x, (p < 0 || p > 18) ? 2 : p, separator);
    } else if (conv == u'e') {
        text = FormatExponent(x, (p < 1 || p > 18) ? 15 : p, 3, separator);
    } else {
        // Any letter other than f and e ends up here.
        text = FormatGeneral(x, (p < 1 || p > 18) ? 15 : p, 3, separator);
    }
    return PadRight(text, w, left);
}

QString FormatInteger(int64_t n)
{
    char buf[24];
    int len = 0;
    // Work on the negative side so that INT64_MIN needs no special case.
    const bool negative = n < 0;
    int64_t v = negative ? n : -n;
    // The body runs once even for zero, so that it gives the digit 0.
    do {
        // The remainder of a negative number is zero or negative, so subtracting it adds the
        // digit: -42 stores 2, then 4, and the loop below reads them backwards.
        buf[len++] = static_cast<char>('0' - v % 10);
        v /= 10;
    } while (v != 0);
    QString out;
    out.reserve(len + 1);
    if (negative)
        out += u'-';
    while (len > 0)
        out += QLatin1Char(buf[--len]);
    return out;
}

// Returns how many characters the number takes, leading blanks included, or 0 when there is none
// or it is too large; value is then left alone. Characters after the number are no error: "12e"
// gives 12 and returns 2.
qsizetype ParseRealPrefix(QStringView text, double &value, QChar separator)
{
    const QChar sep = Sep(separator);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii += '-';
        // A plus sign is skipped without being copied, because std::from_chars doesn't accept one.
        ++i;
    }
    int mantissaDigits = 0;
    int magnitude = 0; // decimal position of the first non-zero digit, for over/underflow
    bool seenNonZero = false;
    bool afterSep = false;
    std::string mantissa;
    qsizetype end = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            mantissa += static_cast<char>(c.unicode());
            ++mantissaDigits;
            if (c != u'0')
                seenNonZero = true;
            // Counts as Decimal's exp does: 123 gives 3, 0.5 gives 0 and 0.001 gives -2.
            if (!afterSep && seenNonZero)
                ++magnitude;
            if (afterSep && !seenNonZero)
                --magnitude;
            end = i + 1;
        } else if (c == sep && !afterSep) {
            afterSep = true;
            mantissa += '.';
            // A separator after a digit belongs to the number, as in "5."; one before the digits
            // counts once a digit follows.
            if (mantissaDigits > 0)
                end = i + 1;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    ascii += mantissa;
    // Exponent: only when at least one digit follows the mark (and its sign).
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool eneg = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            eneg = text[j++] == u'-';
        const qsizetype digitsStart = j;
        int e = 0;
        std::string exp;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            exp += static_cast<char>(text[j].unicode());
            // The cap keeps e from overflowing on a long exponent; the text for std::from_chars
            // still gets every digit.
            if (e < 100000)
                e = e * 10 + text[j].digitValue();
            ++j;
        }
        if (j > digitsStart) {
            ascii += 'e';
            if (eneg)
                ascii += '-';
            ascii += exp;
            magnitude += eneg ? -e : e;
            end = j;
        }
    }
    double v = 0.0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v,
                                     std::chars_format::general);
    // std::from_chars reports too small and too large with the same error and leaves v unchanged,
    // so magnitude decides. 1e-400 gives -399 and becomes zero; 1e400 gives 401 and is refused.
    if (res.ec == std::errc::result_out_of_range) {
        if (!seenNonZero || magnitude < 0) {
            v = ascii[0] == '-' ? -0.0 : 0.0; // too small: zero
        } else {
            return 0; // too large
        }
    } else if (res.ec != std::errc()) {
        return 0;
    }
    value = v;
    return end;
}

// Accepts exactly the words SpecialText writes, in capitals and without blanks. ParseReal refuses
// them, so a caller that wants them has to ask here.
bool ParseSpecialReal(QStringView text, double &value)
{
    if (text == u"INF" || text == u"-INF") {
        value = text.front() == u'-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == u"NAN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

bool ParseReal(QStringView text, double &value, QChar separator)
{
    // Parsed into a local first, so that value stays unchanged when other text follows the number.
    double v = 0.0;
    qsizetype used = ParseRealPrefix(text, v, separator);
    if (used == 0)
        return false;
    while (used < text.size() && text[used] == u' ')
        ++used;
    if (used != text.size())
        return false;
    value = v;
    return true;
}

} // namespace jorvane
