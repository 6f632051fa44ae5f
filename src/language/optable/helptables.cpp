/*
 * Keeps two run-time help lists, each filled from a built-in table, with an index that finds the
 * rows of a key without a scan and lists the keys by decreasing length. Both lists go through the
 * same helpers by way of a ListRef. A change turns its name into a key, finds the first or last
 * row with it, which also brings the index up to date, then sets, appends or removes the entry
 * together with its index records. The public functions differ mainly in the list, the row and the
 * entry text they choose.
 */
#include "language/optable/helptables.h"

#include "common/text/texthelpers.h"
#include "language/optable/oplookup.h"

#include <algorithm>

namespace jorvane {

namespace {

// One of the two run-time lists with its key index: the non-empty keys by decreasing length
// (rows ascending within a length) with their rows, the entries and keys the index was made
// from, and the rows of each key.
struct ListRef {
    QStringList &list;
    QStringList &keys;
    std::vector<int> &rows;
    QStringList &keyedEntries;
    QStringList &entryKeys;
    QHash<QString, std::vector<int>> &rowsOfKey;
};
// The members are filled by position and several have the same type, so the order here must follow
// the one in ListRef: a swapped pair would still compile.
ListRef shortList()
{
    HelpLists &h = helpLists();
    return {h.ShortHelpList,         h.ShortHelpKeysByLength, h.ShortHelpKeyRows,
            h.ShortHelpKeyedEntries, h.ShortHelpEntryKeys,    h.ShortHelpRowsOfKey};
}
ListRef argList()
{
    HelpLists &h = helpLists();
    return {h.ArgHelpList,         h.ArgHelpKeysByLength, h.ArgHelpKeyRows,
            h.ArgHelpKeyedEntries, h.ArgHelpEntryKeys,    h.ArgHelpRowsOfKey};
}

// The index made from the keys of the entries.
void indexFromKeys(ListRef ref)
{
    ref.keys.clear();
    ref.rows.clear();
    ref.rowsOfKey.clear();
    ref.rows.reserve(std::size_t(ref.entryKeys.size()));
    for (int i : IndicesByLengthDescending(ref.entryKeys)) {
        ref.keys << ref.entryKeys.at(i);
        ref.rows.push_back(i);
    }
    // Going up the rows leaves each key's rows ascending, which lets the look-ups take the first
    // or last one and indexErase search by halves.
    for (qsizetype i = 0; i < ref.entryKeys.size(); ++i)
        if (!ref.entryKeys.at(i).isEmpty())
            ref.rowsOfKey[ref.entryKeys.at(i)].push_back(int(i));
}

void buildKeyIndex(ListRef ref)
{
    const QStringList &list = ref.list;
    // The old entries stay alive through the loop, so a text still shared with one cannot have
    // changed and its old key can be reused.
    QStringList previousEntries = std::move(ref.keyedEntries),
                previousKeys = std::move(ref.entryKeys);
    ref.keyedEntries.clear(); // its own list (sharing the texts), so the help list stays unshared
    ref.keyedEntries.reserve(list.size());
    for (const QString &entry : list)
        ref.keyedEntries << entry;
    ref.entryKeys.clear();
    ref.entryKeys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        const bool same = i < previousEntries.size() && i < previousKeys.size()
                          && entry.isSharedWith(previousEntries.at(i));
        ref.entryKeys << (same ? previousKeys.at(i) : HelpEntryKey(entry));
    }
    indexFromKeys(ref);
}

// Makes the index again when the list is no longer the one it was made from (it grew).
void sync(ListRef ref)
{
    // Only sizes are compared: an entry replaced outside these helpers would keep its old key. The
    // index may hold fewer rows than the list, since empty keys are left out, but not more.
    if (ref.keyedEntries.size() != ref.list.size() || ref.entryKeys.size() != ref.list.size()
        || ref.rows.size() > std::size_t(ref.list.size()))
        buildKeyIndex(ref);
}

// The place of (key, row) in the order by decreasing length, rows ascending within a length.
qsizetype placeInOrder(ListRef ref, const QString &key, int row)
{
    const qsizetype length = key.size();
    qsizetype low = 0, high = ref.keys.size();
    // The first key not longer than `length`, then the first of that length with a row >= row.
    while (low < high) {
        // With key lengths 4, 3, 3, 2 and rows 2, 0, 5, 1, length 3 and row 3 go to place 2,
        // between rows 0 and 5.
        const qsizetype mid = low + (high - low) / 2;
        const qsizetype l = ref.keys.at(mid).size();
        if (l > length || (l == length && ref.rows[std::size_t(mid)] < row))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void indexInsert(ListRef ref, const QString &key, int row)
{
    if (key.isEmpty())
        return;
    const qsizetype at = placeInOrder(ref, key, row);
    ref.keys.insert(at, key);
    ref.rows.insert(ref.rows.begin() + at, row);
    std::vector<int> &rows = ref.rowsOfKey[key];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
}

// Needs the key the row was filed under: a place is erased only if it holds exactly that row and
// key. A key left with no rows goes too.
void indexErase(ListRef ref, const QString &key, int row)
{
    if (key.isEmpty())
        return;
    const qsizetype at = placeInOrder(ref, key, row);
    if (at < ref.keys.size() && ref.rows[std::size_t(at)] == row && ref.keys.at(at) == key) {
        ref.keys.removeAt(at);
        ref.rows.erase(ref.rows.begin() + at);
    }
    const auto found = ref.rowsOfKey.find(key);
    if (found == ref.rowsOfKey.end())
        return;
    std::vector<int> &rows = found.value();
    const auto it = std::lower_bound(rows.begin(), rows.end(), row);
    if (it != rows.end() && *it == row)
        rows.erase(it);
    if (rows.empty())
        ref.rowsOfKey.erase(found);
}

void setEntry(ListRef ref, int at, const QString &entry)
{
    ref.list[at] = entry;
    // The kept entry shares its text with the list, so a later rebuild sees it as unchanged.
    ref.keyedEntries[at] = ref.list.at(at);
    const QString key = HelpEntryKey(entry);
    if (key != ref.entryKeys.at(at)) {
        // The old key is needed to find the old record, so entryKeys is updated last. With an
        // unchanged key the index already fits.
        indexErase(ref, ref.entryKeys.at(at), at);
        indexInsert(ref, key, at);
        ref.entryKeys[at] = key;
    }
}

// Needs an index in step with the list, which the look-up made by putByKey ensures; the new row is
// the size before the append.
void appendEntry(ListRef ref, const QString &entry)
{
    const int row = int(ref.list.size());
    ref.list << entry;
    ref.keyedEntries << ref.list.last();
    ref.entryKeys << HelpEntryKey(entry);
    indexInsert(ref, ref.entryKeys.last(), row);
}

// The later rows move down: the index is made again from the keys it has.
void removeEntry(ListRef ref, int at)
{
    ref.list.removeAt(at);
    ref.keyedEntries.removeAt(at);
    ref.entryKeys.removeAt(at);
    indexFromKeys(ref);
}

// The key of a name given to the operations: its text before the first "(" or "[".
QString nameKey(const QString &name)
{
    return StrBeforeEitherChar(name, QLatin1Char('('), QLatin1Char('['));
}

int firstWithKey(ListRef ref, const QString &key)
{
    sync(ref);
    const auto found = ref.rowsOfKey.constFind(key);
    return found == ref.rowsOfKey.constEnd() || found->empty() ? -1 : found->front();
}

int lastWithKey(ListRef ref, const QString &key)
{
    sync(ref);
    const auto found = ref.rowsOfKey.constFind(key);
    return found == ref.rowsOfKey.constEnd() || found->empty() ? -1 : found->back();
}

QString afterFirstBar(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : entry.mid(bar + 1);
}

void putByKey(ListRef ref, const QString &key, const QString &entry)
{
    if (key.isEmpty())
        return;
    const int at = firstWithKey(ref, key);
    if (at >= 0)
        setEntry(ref, at, entry);
    else
        appendEntry(ref, entry);
}

void removeByName(ListRef ref, const QString &name)
{
    const QString key = nameKey(name);
    if (key.isEmpty())
        return;
    const int at = lastWithKey(ref, key);
    if (at >= 0)
        removeEntry(ref, at);
}

// The last entry with the key gets the text made from it; nothing when there is none.
template <typename Make>
void replaceLast(ListRef ref, const QString &key, Make make)
{
    const int at = key.isEmpty() ? -1 : lastWithKey(ref, key);
    if (at >= 0)
        setEntry(ref, at, make(ref.list.at(at)));
}

int rowOfKey(ListRef ref, const QString &key)
{
    const int row = firstWithKey(ref, key);
    return row >= 0 && row < ref.list.size() ? row : -1;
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
    // Starts at the current size, so a second call adds nothing. Entries put in an empty list
    // before this would take the first rows, and the table entries of those rows would be left
    // out. The index is made at the next look-up, which sees the new size.
    while (h.ShortHelpList.size() < ShortHelpTableSize)
        h.ShortHelpList << QString::fromUtf8(ShortHelpTable[std::size_t(h.ShortHelpList.size())]);
    while (h.ArgHelpList.size() < ArgHelpTableSize)
        h.ArgHelpList << QString::fromUtf8(ArgHelpTable[std::size_t(h.ArgHelpList.size())]);
}

// The help list itself keeps its order; only its index is made, when the sizes show it is behind.
void SortHelpNamesByLength() { sync(shortList()); }

void SortArgHelpNamesByLength() { sync(argList()); }

void SetOperatorShortHelp(const QString &name, const QString &description, bool)
{
    // The name f(x) and the description d give the entry "f(x)|=d", looked up under f.
    putByKey(shortList(), nameKey(name), name + QStringLiteral("|=") + description);
}

void PutShortHelpEntry(const QString &entry, bool)
{
    putByKey(shortList(), nameKey(StrBeforeBar(entry)), entry);
}

void SetOperatorArgHelp(const QString &name, const QString &text, bool)
{
    putByKey(argList(), nameKey(name), name + QLatin1Char('|') + text);
}

void PutArgHelpEntry(const QString &entry, bool)
{
    putByKey(argList(), nameKey(StrBeforeBar(entry)), entry);
}

void RemoveShortHelpEntry(const QString &name, bool) { removeByName(shortList(), name); }

void RemoveArgHelpEntry(const QString &name, bool) { removeByName(argList(), name); }

void ReplaceShortHelpText(const QString &name, const QString &description)
{
    replaceLast(shortList(), nameKey(name), [&](const QString &entry) {
        return StrBeforeBar(entry) + QStringLiteral("|=") + description;
    });
}

void ReplaceArgHelpText(const QString &name, const QString &text)
{
    // The pattern is not kept: "f(x;y)|old" with the text t becomes "f|t", while
    // ReplaceShortHelpText keeps what stands before the bar.
    const QString key = nameKey(name);
    replaceLast(argList(), key, [&](const QString &) { return key + QLatin1Char('|') + text; });
}

void RenameShortHelpEntry(const QString &oldName, const QString &newName)
{
    const qsizetype paren = oldName.indexOf(QLatin1Char('('));
    // Only the part before the bar changes: "f(x)|=d" renamed to g(x) becomes "g(x)|=d", and
    // setEntry moves the row from f to g in the index.
    replaceLast(shortList(), paren < 0 ? oldName : oldName.left(paren),
                [&](const QString &entry) { return newName + QLatin1Char('|') + afterFirstBar(entry); });
}

void RenameArgHelpEntry(const QString &oldName, const QString &newName)
{
    replaceLast(argList(), nameKey(oldName),
                [&](const QString &entry) { return newName + QLatin1Char('|') + afterFirstBar(entry); });
}

int ShortHelpRowOfKey(const QString &key) { return rowOfKey(shortList(), key); }

int ArgHelpRowOfKey(const QString &key) { return rowOfKey(argList(), key); }

} // namespace jorvane
