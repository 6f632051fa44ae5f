#pragma once
// Small checks and messages that the handlers of several operator families share.
#include "common/maths/rounding.h"
#include "operators/operatorcall.h"
#include "values/complexdata.h"

#include <QString>

namespace jorvane {

inline constexpr double HalfPi = 1.5707963267948966;

// x counts as an integer when nothing is left after truncation (NaN and values beyond the
// 64-bit range truncate to INT64_MIN and so do not count).
inline bool IsWhole(double x)
{
    return x - double(TruncToInt64(x)) == 0.0;
}

inline bool IsZero(const TComplexData &z)
{
    return z.Real == 0.0 && z.Imaginary == 0.0;
}

// The general message with a detail written in the source (UTF-8).
inline QString Detail(const char *detail, const QString &general)
{
    return DetailedMessage(QString::fromUtf8(detail), general);
}

} // namespace jorvane
