#include "language/helptables.h"

#include "language/oplookup.h"

#include <algorithm>

namespace jorvane {

namespace {

void buildKeyIndex(const QStringList &list, QStringList &keys, std::vector<int> &rows)
{
    keys.clear();
    rows.assign(std::size_t(list.size()), 0);
    QStringList entryKeys;
    entryKeys.reserve(list.size());
    qsizetype longest = 0;
    for (const QString &entry : list) {
        entryKeys << HelpEntryKey(entry);
        longest = std::max(longest, entryKeys.last().size());
    }
    std::size_t k = 0;
    for (qsizetype len = longest; len >= 1; --len)
        for (int i = 0; i < entryKeys.size(); ++i)
            if (entryKeys[i].size() == len) {
                keys << entryKeys[i];
                rows[k++] = i;
            }
}

// The key of a name given to the operations: its text before the first "(" or "[".
QString nameKey(const QString &name)
{
    qsizetype cut = name.size();
    for (QChar c : {QLatin1Char('('), QLatin1Char('[')}) {
        const qsizetype at = name.indexOf(c);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return name.left(cut);
}

int firstWithKey(const QStringList &list, const QString &key)
{
    for (int i = 0; i < list.size(); ++i)
        if (HelpEntryKey(list[i]) == key)
            return i;
    return -1;
}

int lastWithKey(const QStringList &list, const QString &key)
{
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (HelpEntryKey(list[i]) == key)
            return i;
    return -1;
}

void putEntry(QStringList &list, const QString &key, const QString &entry)
{
    const int at = firstWithKey(list, key);
    if (at >= 0)
        list[at] = entry;
    else
        list << entry;
}

QString afterFirstBar(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : entry.mid(bar + 1);
}

void refreshShort(bool refresh)
{
    if (refresh)
        SortHelpNamesByLength();
}

void refreshArg(bool refresh)
{
    if (refresh)
        SortArgHelpNamesByLength();
}

} // namespace

HelpLists &helpLists()
{
    static HelpLists lists;
    return lists;
}

void CopyHelpTablesToLists()
{
    HelpLists &h = helpLists();
    while (h.ShortHelpList.size() < ShortHelpTableSize)
        h.ShortHelpList << QString::fromUtf8(ShortHelpTable[std::size_t(h.ShortHelpList.size())]);
    while (h.ArgHelpList.size() < ArgHelpTableSize)
        h.ArgHelpList << QString::fromUtf8(ArgHelpTable[std::size_t(h.ArgHelpList.size())]);
}

void SortHelpNamesByLength()
{
    HelpLists &h = helpLists();
    buildKeyIndex(h.ShortHelpList, h.ShortHelpKeysByLength, h.ShortHelpKeyRows);
}

void SortArgHelpNamesByLength()
{
    HelpLists &h = helpLists();
    buildKeyIndex(h.ArgHelpList, h.ArgHelpKeysByLength, h.ArgHelpKeyRows);
}

void SetOperatorShortHelp(const QString &name, const QString &description, bool refresh)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    putEntry(helpLists().ShortHelpList, key, name + QStringLiteral("|=") + description);
    refreshShort(refresh);
}

void PutShortHelpEntry(const QString &entry, bool refresh)
{
    const QString key = nameKey(StrBeforeBar(entry));
    if (key.isEmpty())
        return;
    putEntry(helpLists().ShortHelpList, key, entry);
    refreshShort(refresh);
}

void SetOperatorArgHelp(const QString &name, const QString &text, bool refresh)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    putEntry(helpLists().ArgHelpList, key, name + QLatin1Char('|') + text);
    refreshArg(refresh);
}

void PutArgHelpEntry(const QString &entry, bool refresh)
{
    const QString key = nameKey(StrBeforeBar(entry));
    if (key.isEmpty())
        return;
    putEntry(helpLists().ArgHelpList, key, entry);
    refreshArg(refresh);
}

void RemoveShortHelpEntry(const QString &name, bool refresh)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    QStringList &list = helpLists().ShortHelpList;
    const int at = lastWithKey(list, key);
    if (at >= 0)
        list.removeAt(at);
    refreshShort(refresh);
}

void RemoveArgHelpEntry(const QString &name, bool refresh)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    QStringList &list = helpLists().ArgHelpList;
    const int at = lastWithKey(list, key);
    if (at >= 0)
        list.removeAt(at);
    refreshArg(refresh);
}

void ReplaceShortHelpText(const QString &name, const QString &description)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    QStringList &list = helpLists().ShortHelpList;
    const int at = lastWithKey(list, key);
    if (at >= 0)
        list[at] = StrBeforeBar(list[at]) + QStringLiteral("|=") + description;
}

void ReplaceArgHelpText(const QString &name, const QString &text)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    QStringList &list = helpLists().ArgHelpList;
    const int at = lastWithKey(list, key);
    if (at >= 0)
        list[at] = key + QLatin1Char('|') + text;
}

void RenameShortHelpEntry(const QString &oldName, const QString &newName)
{
    QStringList &list = helpLists().ShortHelpList;
    const qsizetype paren = oldName.indexOf(QLatin1Char('('));
    const QString key = paren < 0 ? oldName : oldName.left(paren);
    const int at = key.isEmpty() ? -1 : lastWithKey(list, key);
    if (at >= 0)
        list[at] = newName + QLatin1Char('|') + afterFirstBar(list[at]);
    SortHelpNamesByLength();
}

void RenameArgHelpEntry(const QString &oldName, const QString &newName)
{
    QStringList &list = helpLists().ArgHelpList;
    const QString key = nameKey(oldName);
    const int at = key.isEmpty() ? -1 : lastWithKey(list, key);
    if (at >= 0)
        list[at] = newName + QLatin1Char('|') + afterFirstBar(list[at]);
    SortArgHelpNamesByLength();
}

} // namespace jorvane
