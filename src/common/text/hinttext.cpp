#include "common/text/hinttext.h"

namespace jorvane {

TWrappedHint WrapHintText(const QFontMetrics &metrics, int maxWidth, const QString &text)
{
    TWrappedHint r;
    r.Text = text;
    if (text.isEmpty())
        return r;
    bool canWrap = !text.contains(u' ') && !text.contains(u'\r') && !text.contains(u'\n');
    QString d = text;
    if (text.startsWith(QLatin1String("@@"))) {
        r.Wrapped = true;
        canWrap = true;
        d = text.mid(2);
    }
    if (canWrap && metrics.horizontalAdvance(d) > maxWidth) {
        r.Wrapped = true;
        // The widths of the characters are added up, so that a long word costs one pass.
        QString out;
        out.reserve(d.size() + d.size() / 8 + 2);
        int lineWidth = 0;
        bool lineEmpty = true;
        const qsizetype n = d.size();
        for (qsizetype i = 0; i < n;) {
            // A character outside the basic plane is one unit of two code units.
            const qsizetype len = (d.at(i).isHighSurrogate() && i + 1 < n && d.at(i + 1).isLowSurrogate()) ? 2 : 1;
            const QString unit = d.mid(i, len);
            const int w = metrics.horizontalAdvance(unit);
            if (!lineEmpty && lineWidth + w > maxWidth) {
                out += QLatin1String("\r\n");
                lineWidth = 0;
            }
            out += unit;
            lineWidth += w;
            lineEmpty = false;
            i += len;
        }
        r.Text = out;
        return r;
    }
    r.Text = d;
    return r;
}

} // namespace jorvane
