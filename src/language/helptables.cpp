/*
 * Keeps the two run-time help lists, short help and argument help, and a key index for each. An
 * entry is a name, a bar and a text; its key is what the put, replace and remove functions search
 * by. Editing a list does not update its index: the sort functions rebuild it, and a caller
 * passing refresh as false takes on that rebuild. Row lookups rebuild the index themselves before
 * they search, so they give current rows even after unrefreshed edits.
 */
#include "language/helptables.h"

#include "common/texthelpers.h"
#include "language/oplookup.h"

#include <algorithm>

namespace jorvane {

namespace {

// Fills keys and rows as parallel arrays in order of decreasing key length, so a longer name is
// met before a shorter one it contains. Entries "ln", "arcsin" and "sin" give the rows 1, 2, 0.
// The last two lists are a cache, which spares computing the keys of unchanged entries again.
void buildKeyIndex(const QStringList &list, QStringList &keys, std::vector<int> &rows,
                   QStringList &keyedEntries, QStringList &entryKeys)
{
    keys.clear();
    rows.assign(std::size_t(list.size()), 0);
    // The old cache is moved aside because the loops below refill both lists while still comparing
    // with it.
    QStringList previousEntries = std::move(keyedEntries), previousKeys = std::move(entryKeys);
    keyedEntries.clear(); // its own list (sharing the texts), so the help list stays unshared
    keyedEntries.reserve(list.size());
    for (const QString &entry : list)
        keyedEntries << entry;
    entryKeys.clear();
    entryKeys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        // Sharing is a pointer comparison, far cheaper than parsing. The cache holds on to the old
        // text, so an entry edited since must sit in another buffer and cannot pass for the old
        // one. After an insertion or removal the later rows no longer line up and have their keys
        // computed anew.
        const bool same = i < previousEntries.size() && i < previousKeys.size()
                          && entry.isSharedWith(previousEntries.at(i));
        entryKeys << (same ? previousKeys.at(i) : HelpEntryKey(entry));
    }
    std::size_t k = 0;
    for (int i : IndicesByLengthDescending(entryKeys)) {
        keys << entryKeys.at(i);
        rows[k++] = i;
    }
}

// The key of a name given to the operations: its text before the first "(" or "[".
QString nameKey(const QString &name)
{
    // Both "f(x,y)" and "f[i]" give the key "f".
    return StrBeforeEitherChar(name, QLatin1Char('('), QLatin1Char('['));
}

int firstWithKey(const QStringList &list, const QString &key)
{
    for (int i = 0; i < list.size(); ++i)
        if (HelpEntryHasKey(list[i], key))
            return i;
    return -1;
}

// Searches from the end, unlike firstWithKey. When several entries share a key, removal and text
// replacement therefore act on the newest row, while putEntry overwrites the oldest.
int lastWithKey(const QStringList &list, const QString &key)
{
    for (int i = int(list.size()) - 1; i >= 0; --i)
        if (HelpEntryHasKey(list[i], key))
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

// An entry without a bar yields an empty text, so renaming it leaves the new name followed by a
// bare bar.
QString afterFirstBar(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : entry.mid(bar + 1);
}

// One of the two run-time lists with the rebuild of its key index.
struct ListRef {
    // Refers to the list inside the static HelpLists, so a ListRef can be passed by value and
    // still edit the real list.
    QStringList &list;
    void (*sort)();
};
ListRef shortList() { return {helpLists().ShortHelpList, &SortHelpNamesByLength}; }
ListRef argList() { return {helpLists().ArgHelpList, &SortArgHelpNamesByLength}; }

void putByKey(ListRef ref, const QString &key, const QString &entry, bool refresh)
{
    // An empty key stops here, before the list or its index is touched.
    if (key.isEmpty())
        return;
    putEntry(ref.list, key, entry);
    if (refresh)
        ref.sort();
}

void removeByName(ListRef ref, const QString &name, bool refresh)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    // One entry goes per call; an older one with the same key stays and becomes the one found.
    const int at = lastWithKey(ref.list, key);
    if (at >= 0)
        ref.list.removeAt(at);
    // The rebuild runs even when no entry matched, which also brings in edits made earlier without
    // a refresh.
    if (refresh)
        ref.sort();
}

// The last entry with the key gets the text made from it; nothing when there is none.
template <typename Make>
void replaceLast(QStringList &list, const QString &key, Make make)
{
    const int at = key.isEmpty() ? -1 : lastWithKey(list, key);
    if (at >= 0)
        list[at] = make(list[at]);
}

// keys and rows have to be the very index fields that ref.sort() refills: they are references,
// read after the rebuild. The comparison is exact, so key must already be without brackets or
// arguments. The result is a row of the help list, not a position in keys, or -1 if the key is
// absent.
int rowOfKey(ListRef ref, const QStringList &keys, const std::vector<int> &rows,
             const QString &key)
{
    // Definitions stored in a row leave the index to be rebuilt once at the end.
    ref.sort();
    for (qsizetype k = 0; k < keys.size() && std::size_t(k) < rows.size(); ++k)
        if (keys[k] == key) {
            const int row = rows[std::size_t(k)];
            return row >= 0 && row < ref.list.size() ? row : -1;
        }
    return -1;
}

} // namespace

HelpLists &helpLists()
{
    static HelpLists lists;
    return lists;
}

// Copying starts at the current size of each list, so a second call on full lists adds nothing.
// The key indexes are not built here.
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
    buildKeyIndex(h.ShortHelpList, h.ShortHelpKeysByLength, h.ShortHelpKeyRows,
                  h.ShortHelpKeyedEntries, h.ShortHelpEntryKeys);
}

void SortArgHelpNamesByLength()
{
    HelpLists &h = helpLists();
    buildKeyIndex(h.ArgHelpList, h.ArgHelpKeysByLength, h.ArgHelpKeyRows, h.ArgHelpKeyedEntries,
                  h.ArgHelpEntryKeys);
}

void SetOperatorShortHelp(const QString &name, const QString &description, bool refresh)
{
    // SetOperatorShortHelp("f(x)", "double x") stores "f(x)|=double x" under the key "f".
    putByKey(shortList(), nameKey(name), name + QStringLiteral("|=") + description, refresh);
}

void PutShortHelpEntry(const QString &entry, bool refresh)
{
    putByKey(shortList(), nameKey(StrBeforeBar(entry)), entry, refresh);
}

void SetOperatorArgHelp(const QString &name, const QString &text, bool refresh)
{
    putByKey(argList(), nameKey(name), name + QLatin1Char('|') + text, refresh);
}

void PutArgHelpEntry(const QString &entry, bool refresh)
{
    putByKey(argList(), nameKey(StrBeforeBar(entry)), entry, refresh);
}

void RemoveShortHelpEntry(const QString &name, bool refresh)
{
    removeByName(shortList(), name, refresh);
}

void RemoveArgHelpEntry(const QString &name, bool refresh) { removeByName(argList(), name, refresh); }

void ReplaceShortHelpText(const QString &name, const QString &description)
{
    // The old name part, arguments included, is kept and the rest replaced. The key stays the
    // same, so the index remains valid without a rebuild.
    replaceLast(helpLists().ShortHelpList, nameKey(name), [&](const QString &entry) {
        return StrBeforeBar(entry) + QStringLiteral("|=") + description;
    });
}

void ReplaceArgHelpText(const QString &name, const QString &text)
{
    const QString key = nameKey(name);
    // Here the name part is reduced to the key: "f(x)|old" becomes "f|new".
    replaceLast(helpLists().ArgHelpList, key,
                [&](const QString &) { return key + QLatin1Char('|') + text; });
}

void RenameShortHelpEntry(const QString &oldName, const QString &newName)
{
    const qsizetype paren = oldName.indexOf(QLatin1Char('('));
    replaceLast(helpLists().ShortHelpList, paren < 0 ? oldName : oldName.left(paren),
                [&](const QString &entry) { return newName + QLatin1Char('|') + afterFirstBar(entry); });
    // The new name changes the entry's key and perhaps its length, so the old index order no
    // longer holds.
    SortHelpNamesByLength();
}

void RenameArgHelpEntry(const QString &oldName, const QString &newName)
{
    replaceLast(helpLists().ArgHelpList, nameKey(oldName),
                [&](const QString &entry) { return newName + QLatin1Char('|') + afterFirstBar(entry); });
    SortArgHelpNamesByLength();
}

int ShortHelpRowOfKey(const QString &key)
{
    const HelpLists &h = helpLists();
    return rowOfKey(shortList(), h.ShortHelpKeysByLength, h.ShortHelpKeyRows, key);
}

int ArgHelpRowOfKey(const QString &key)
{
    const HelpLists &h = helpLists();
    return rowOfKey(argList(), h.ArgHelpKeysByLength, h.ArgHelpKeyRows, key);
}

} // namespace jorvane
