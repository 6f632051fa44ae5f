#pragma once
// The help of the operators: the built-in short-help and argument-help tables, their run-time
// lists (extended by the user's stored operators) and the key indexes ordered by decreasing key
// length that the hints search.
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace jorvane {

inline constexpr int ShortHelpTableSize = 263;
inline constexpr int ArgHelpTableSize = 219;

extern const std::array<const char *, ShortHelpTableSize> ShortHelpTable;
extern const std::array<const char *, ArgHelpTableSize> ArgHelpTable;

struct HelpLists {
    QStringList ShortHelpList;
    QStringList ArgHelpList;
    QStringList ShortHelpKeysByLength;
    std::vector<int> ShortHelpKeyRows; // sized like ShortHelpList
    QStringList ArgHelpKeysByLength;
    std::vector<int> ArgHelpKeyRows;   // sized like ArgHelpList
    // The entries and keys of the last index of each list: an entry still sharing its text with
    // the one kept there has the same key, so a rebuild computes only the changed ones.
    QStringList ShortHelpKeyedEntries, ShortHelpEntryKeys;
    QStringList ArgHelpKeyedEntries, ArgHelpEntryKeys;
    // The rows of each non-empty key, ascending.
    QHash<QString, std::vector<int>> ShortHelpRowsOfKey, ArgHelpRowsOfKey;
    void reset() { *this = HelpLists(); }
};
HelpLists &helpLists();

// Fills the run-time lists up to the size of the built-in tables.
void CopyHelpTablesToLists();
// The changes below keep the key indexes up to date entry by entry. A list changed otherwise
// may only have grown at its end: these two see it by its size and index it again.
void SortHelpNamesByLength();
void SortArgHelpNamesByLength();

// Changes of the run-time lists. A name is a pattern such as "f(x;y)"; its key is its text before
// the first "(" or "[", compared exactly with the lower-case keys of the entries. A name whose
// key is empty changes nothing. Adding looks for the first entry with the key, removing,
// replacing and renaming for the last one. Refresh rebuilds the key index of the changed list.
void SetOperatorShortHelp(const QString &name, const QString &description, bool refresh);
void PutShortHelpEntry(const QString &entry, bool refresh);
void SetOperatorArgHelp(const QString &name, const QString &text, bool refresh);
void PutArgHelpEntry(const QString &entry, bool refresh);
void RemoveShortHelpEntry(const QString &name, bool refresh);
void RemoveArgHelpEntry(const QString &name, bool refresh);
void ReplaceShortHelpText(const QString &name, const QString &description);
void ReplaceArgHelpText(const QString &name, const QString &text);
void RenameShortHelpEntry(const QString &oldName, const QString &newName);
void RenameArgHelpEntry(const QString &oldName, const QString &newName);

// The list row of the first entry that the key index gives for Key (exact comparison): the
// first row with that key; -1 when none.
int ShortHelpRowOfKey(const QString &key);
int ArgHelpRowOfKey(const QString &key);

} // namespace jorvane
