/*
 * Searches, cuts and filters strings and hands back new ones, leaving the input as it was. The
 * Remove functions give a predicate to Without, which builds the filtered copy; the others rely on
 * Qt's searches. Qt counts from 0 while the positions taken and returned here count from 1, so the
 * code shifts by one where the two meet.
 */
#include "common/text/texthelpers.h"

#include <algorithm>

namespace jorvane {

namespace {

// Drop answers true for a character to leave out; the remaining ones keep their order.
template <class Drop>
QString Without(const QString &text, Drop drop)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (!drop(ch))
            out += ch;
    return out;
}

} // namespace

bool CharInStr(QChar c, const QString &text)
{
    return text.contains(c);
}

bool StrIsAllChar(QChar c, const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text)
        if (ch != c)
            return false;
    return true;
}

QString StrBeforeChar(const QString &text, QChar c)
{
    if (text.isEmpty() || c.isNull())
        return QString();
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

QString StrBeforeEitherChar(const QString &text, QChar c1, QChar c2)
{
    // With one null character the search goes on: it then matches nothing but a real U+0000 in the
    // text, so the other separator decides.
    if (text.isEmpty() || (c1.isNull() && c2.isNull()))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == c1 || text[i] == c2)
            return text.left(i);
    return text;
}

QString StrAfterChar(const QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    if (at < 0)
        return QString();
    return text.mid(at + 1);
}

QString StrCopyRange(int from, int to, const QString &text)
{
    // This test comes before the one for a reversed range, so a To past the end gives the whole
    // text even when To < From.
    if (text.isEmpty() || from <= 0 || to > text.size())
        return text;
    if (to < from)
        return QString();
    // For 2..4 of "abcdef" this is mid(1, 3), "bcd".
    return text.mid(from - 1, to - from + 1);
}

int PosOfStr(const QString &text, const QString &sub)
{
    // Tested first, so an empty Sub gives 1 even in an empty text.
    if (sub.isEmpty())
        return 1;
    if (sub.size() > text.size())
        return -1;
    const qsizetype at = text.indexOf(sub);
    return at < 0 ? -1 : int(at) + 1;
}

QString RemoveBlanks(const QString &text)
{
    return Without(text, [](QChar ch) { return ch == u' ' || ch == u'\u00A0'; });
}

QString RemoveBlanksAndBreaks(const QString &text)
{
    return Without(text, [](QChar ch) {
        return ch == u' ' || ch == u'\u00A0' || ch == u'\r' || ch == u'\n';
    });
}

QString RemoveQuoteMarks(const QString &text)
{
    return Without(text, [](QChar ch) { return ch == u'"' || ch == u'\u00AB' || ch == u'\u00BB'; });
}

std::vector<int> IndicesByLengthDescending(const QStringList &texts)
{
    std::vector<int> indices;
    indices.reserve(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            indices.push_back(int(i));
    // Lengths 2, 0, 5, 2 give the indices 2, 0, 3: the empty text is already gone and the stable
    // sort keeps 0 before 3.
    std::stable_sort(indices.begin(), indices.end(),
                     [&texts](int a, int b) { return texts[a].size() > texts[b].size(); });
    return indices;
}

} // namespace jorvane
