#include "documents/versioninfo.h"

#include <QStringDecoder>
#include <QStringView>
#include <climits>
#include <cstdint>

#include "common/text/cp1252.h"
#include "common/text/numberformat.h"

namespace jorvane {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The whole text as an integer: leading blanks, an optional sign, at least one digit, nothing
// after. False on anything else and when the value leaves the int range.
bool parseWholeInt(QStringView text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && isSpaceOrTab(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        if (v > int64_t(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    value = int(v);
    return true;
}

// A count at the start of a line: leading blanks, an optional sign and digits; the rest of
// the line is ignored. A count too large for an int is taken as INT_MAX: the caller bounds it
// by the lines left anyway.
bool parseLeadingCount(QStringView text, int &value)
{
    qsizetype i = 0;
    while (i < text.size() && isSpaceOrTab(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype first = i;
    int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (v <= INT_MAX)
            v = v * 10 + (text[i].unicode() - u'0');
    if (i == first)
        return false;
    if (v > INT_MAX)
        v = INT_MAX;
    value = negative ? -int(v) : int(v);
    return true;
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252ToString(bytes);
}

// The lines of the text, each without its line break; a final line break ends the last line
// and starts no empty one.
QList<QStringView> splitLines(const QString &text)
{
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(all.mid(start, i - start));
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        lines.append(all.mid(start));
    return lines;
}

QString twoDigits(int n, int width)
{
    QString s = FormatInteger(n < 0 ? -int64_t(n) : int64_t(n));
    if (s.size() < width)
        s.prepend(QString(width - s.size(), u'0'));
    return n < 0 ? QStringLiteral("-") + s : s;
}

} // namespace

QString AppVersionText()
{
    return QStringLiteral("2.1");
}

QString AppBuildDateText()
{
    return QStringLiteral("30/10/2007");
}

QString FormatVersionDate(const QString &version, int year, int month, int day)
{
    return version + QStringLiteral(" du ") + twoDigits(day, 2) + u'/' + twoDigits(month, 2) + u'/' +
           twoDigits(year, 4);
}

QString UrlFileName(const QString &address)
{
    const qsizetype slash = address.lastIndexOf(u'/');
    return slash < 0 ? address : address.mid(slash + 1);
}

bool ParseVersionDate(const QString &line, int &date, int &year, int &month, int &day)
{
    const QStringView v(line);
    return parseWholeInt(v, date) && v.size() >= 8 && parseWholeInt(v.mid(0, 4), year) &&
           parseWholeInt(v.mid(4, 2), month) && parseWholeInt(v.mid(6, 2), day);
}

TVersionInfo ReadVersionInfo(const QByteArray &bytes)
{
    TVersionInfo info;
    const QString text = decodeText(bytes.left(MaxVersionInfoBytes));
    const QList<QStringView> lines = splitLines(text);
    qsizetype next = 0;
    // A line past the end reads as empty, as a text file read line by line gives it.
    auto readLine = [&]() -> QString {
        return next < lines.size() ? lines[next++].toString() : QString();
    };
    auto ended = [&] { return next >= lines.size(); };

    info.Version = readLine();
    const QString dateLine = readLine();
    info.DownloadPage = readLine();
    int year = 0, month = 0, day = 0;
    if (!ParseVersionDate(dateLine, info.Date, year, month, day))
        return info;
    info.DateText = twoDigits(day, 2) + u'/' + twoDigits(month, 2) + u'/' + twoDigits(year, 4);
    info.Ok = true;
    if (!ended())
        info.ReleaseFileAddress = readLine();

    // The list of records: anything wrong ends it quietly with the records read so far. Each
    // count is bounded by the lines left, so a huge count costs nothing.
    if (ended())
        return info;
    int recordCount = 0;
    if (!parseLeadingCount(lines[next++], recordCount))
        return info;
    for (int r = 0; r < recordCount && !ended(); ++r) {
        const QString version = readLine();
        if (ended())
            break;
        int date = 0, y = 0, m = 0, d = 0;
        if (!ParseVersionDate(readLine(), date, y, m, d))
            break;
        const QString title = FormatVersionDate(version, y, m, d);
        const bool newer = date > AppBuildDate;
        info.AllReleases.append(TReleaseRecord{title});
        if (newer)
            info.NewerReleases.append(TReleaseRecord{title});
        int changeCount = 0;
        if (ended() || !parseLeadingCount(lines[next++], changeCount))
            break;
        for (int c = 0; c < changeCount && !ended(); ++c) {
            const QString change = readLine();
            info.AllReleases.back().append(change);
            if (newer)
                info.NewerReleases.back().append(change);
        }
    }
    return info;
}

} // namespace jorvane
