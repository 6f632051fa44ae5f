#include "common/maths/domainnodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace jorvane {

namespace {

using DomainNodeWide = __int128;

// A finite double as the shortest decimal that reads back as it: digits × 10^exponent.
bool domainNodeDecimal(double v, std::int64_t &digits, int &exponent)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    if (ec != std::errc())
        return false;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t d = 0;
    int fraction = 0;
    bool point = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d = d * 10 + (*p - '0'); // at most 17 digits
        fraction += point ? 1 : 0;
    }
    int e = 0;
    if (p == end || std::from_chars(p + 1 + (p[1] == '+'), end, e).ec != std::errc())
        return false;
    digits = negative ? -d : d;
    exponent = e - fraction;
    return true;
}

std::int64_t domainNodePower(int k)
{
    std::int64_t p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

} // namespace

double DomainNode(double min, double max, double n, double j)
{
    if (j == 0.0)
        return min;
    if (j == n || min == max)
        return max;
    const double inDouble = min + j * (max - min) / n;
    // Whole counts, bounds whose decimals share a scale: the exact node fits 128 bits.
    constexpr double MostSteps = 1e7;
    if (!std::isfinite(inDouble) || !(n > 0.0 && n <= MostSteps) || n != std::floor(n) || !(j > 0.0 && j < n)
        || j != std::floor(j))
        return inDouble;
    std::int64_t a = 0, b = 0;
    int ea = 0, eb = 0;
    if (!domainNodeDecimal(min, a, ea) || !domainNodeDecimal(max, b, eb))
        return inDouble;
    const int e = std::min(ea, eb);
    if (ea - e > 12 || eb - e > 12)
        return inDouble;
    // node = (A·(n − j) + B·j) / n × 10^e, with A and B the bounds over 10^e.
    const auto steps = std::int64_t(n), k = std::int64_t(j);
    const DomainNodeWide numerator = DomainNodeWide(a) * domainNodePower(ea - e) * (steps - k)
                                     + DomainNodeWide(b) * domainNodePower(eb - e) * k;
    if (numerator == 0)
        return 0.0;
    // Its decimal digits by long division, 40 significant at the most and then one more that
    // is not 0 when a remainder is left, so that the reading rounds as the exact value does.
    DomainNodeWide whole = numerator < 0 ? -numerator : numerator;
    DomainNodeWide rest = whole % steps;
    whole /= steps;
    std::string digits;
    while (whole > 0) {
        digits.insert(digits.begin(), char('0' + int(whole % 10)));
        whole /= 10;
    }
    int fraction = 0, significant = int(digits.size());
    while (rest != 0 && significant < 40) {
        rest *= 10;
        const int d = int(rest / steps);
        rest %= steps;
        digits.push_back(char('0' + d));
        ++fraction;
        significant += significant > 0 || d != 0 ? 1 : 0;
    }
    if (rest != 0) {
        digits.push_back('1');
        ++fraction;
    }
    std::string text = numerator < 0 ? "-" : "";
    text += digits;
    text += 'e';
    text += std::to_string(e - fraction);
    double node = inDouble;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), node);
    return ec == std::errc() && end == text.data() + text.size() ? node : inDouble;
}

} // namespace jorvane
