/*
 * Moves text in and out of a fixed zero-terminated byte field and offers small searches and
 * clean-ups on strings. The field functions go through Windows-1252, so lengths there count bytes
 * of that code page. FlattenTableListing builds on UnwrapLines and adds the one position that
 * function leaves alone, the last character.
 */
#include "common/text/textutils.h"

#include <algorithm>

#include "common/text/cp1252.h"

namespace jorvane {

void StrToChar100(const QString &s, TChar100 &field)
{
    const QByteArray bytes = StringToCp1252(s);
    const qsizetype n = std::min<qsizetype>(bytes.size(), Char100MaxChars);
    // Clearing first also sets the terminator: at most 99 bytes are copied, so byte 99 stays 0.
    field.fill(0);
    std::copy_n(bytes.constData(), n, field.begin());
}

QString Char100ToStr(const TChar100 &field)
{
    // Without a 0 byte, find returns the end and all 100 bytes are read.
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return Cp1252ToString(reinterpret_cast<const char *>(field.data()), end - field.begin());
}

QString StrAfterStr(const QString &s, const QString &sub)
{
    if (s.isEmpty() || sub.isEmpty())
        return QString();
    const qsizetype at = s.indexOf(sub);
    if (at < 0)
        return QString();
    return s.mid(at + sub.size());
}

bool ContainsStr(const QString &s, const QString &sub)
{
    return !s.isEmpty() && !sub.isEmpty() && s.contains(sub);
}

QString ReplaceAllStr(const QString &find, const QString &s, const QString &repl)
{
    if (s.isEmpty() || find.isEmpty())
        return s;
    QString result = s;
    result.replace(find, repl);
    return result;
}

bool StrOnlyOfChars(QStringView s, QStringView chars)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [&](QChar c) { return chars.contains(c); });
}

QString StrWithoutBars(const QString &s)
{
    QString result = s;
    result.remove(QLatin1Char('|'));
    return result;
}

QString StrWithoutBlanks(const QString &s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() > 32 && c.unicode() != 160)
            result.append(c);
    return result;
}

QString ShortenText(int maxLen, const QString &s)
{
    if (s.size() <= maxLen)
        return s;
    // QString::left takes a negative count as "everything"; a tiny limit keeps nothing.
    return s.left(std::max(0, maxLen - 3)) + QStringLiteral("...");
}

QString UnwrapLines(const QString &s)
{
    // The text is returned whole here, with its line breaks.
    if (s.contains(QStringLiteral(" [")))
        return s;
    QString result = s;
    // The bound i + 1 < size keeps result[i + 1] in range. In "a\r\rb" the first CR stays and the
    // second becomes a blank.
    for (qsizetype i = 0; i + 1 < result.size(); ++i)
        if (result[i] == QLatin1Char('\r') && result[i + 1] != QLatin1Char('\r'))
            result[i] = QLatin1Char(' ');
    return result;
}

QString FlattenTableListing(const QString &s)
{
    QString result = UnwrapLines(s);
    // The test looks at s and not at result, because unwrapping "\r[" itself produces " [" and
    // would hide the last CR from this step.
    if (result.endsWith(u'\r') && !s.contains(QStringLiteral(" [")))
        result.back() = u' ';
    return result;
}

} // namespace jorvane
