// Texts both graph windows write alike.
#include "graphwidgets/window/windowtexts.h"

#include <QFontMetrics>

#include <cmath>

#include "common/text/numberformat.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

constexpr int FittedWidth = 200;

} // namespace

bool FitExpressionCaption(const QFont &font, const QString &text, QString &fitted)
{
    const QFontMetrics metrics(font);
    int width = 0;
    return FitTextToWidth(text, QStringLiteral(" ]"), QStringLiteral("... ]"), FittedWidth,
                          [&metrics](const QString &s) { return metrics.horizontalAdvance(s); },
                          fitted, width);
}

QString CoordinateText(char axis, double value, double width)
{
    // The second test catches a domain of width 0, where the bound is 0 too, and turns -0 into 0,
    // since the two compare equal.
    if (std::fabs(value) < 1e-10 * width || value == 0)
        value = 0; // and no "-0"
    QString text = FormatPattern(value, u"%.3g", 0, 0);
    // A short form with an exponent is kept; any other value is written again with seven decimals.
    // 0.5 on the x axis becomes x=+0.5000000, exactly the 12 characters kept below.
    if (!text.contains(QLatin1Char('E')))
        text = FormatPattern(value, u"%.7f", 0, 0);
    if (value >= 0)
        text.prepend(QLatin1Char('+'));
    return (QString(QChar::fromLatin1(axis)) + QLatin1Char('=') + text).left(12);
}

} // namespace jorvane
