/*
 * Keeps a word list with three side structures that must follow its changes: the lengths, row for
 * row with the words, the count of each word, which answers membership without a scan, and the
 * largest lower-case word of each start of the list. That last one may lag behind: appending
 * leaves it short, removing cuts it back to the rows still valid, and the sorted insertion
 * completes it before searching. The completion look-ups scan in list order, case-sensitively.
 */
#include "language/optable/combolist.h"

#include <algorithm>

namespace jorvane {

bool TMyComboList::Contains(const QString &word) const { return FCounts.contains(word); }

// A word whose count falls to 0 is taken out, because Contains only tests that the key is there;
// lowering a word that is not counted does nothing.
void TMyComboList::countWord(const QString &word, int change)
{
    const auto found = FCounts.find(word);
    if (found == FCounts.end()) {
        if (change > 0)
            FCounts.insert(word, change);
        return;
    }
    found.value() += change;
    if (found.value() <= 0)
        FCounts.erase(found);
}

void TMyComboList::extendPrefixMax()
{
    FPrefixMax.reserve(FWords.size());
    for (qsizetype i = FPrefixMax.size(); i < FWords.size(); ++i) {
        const QString lower = FWords[i].toLower();
        if (i == 0 || QString::localeAwareCompare(lower, FPrefixMax.last()) > 0)
            FPrefixMax << lower;
        else
            FPrefixMax << FPrefixMax.last();
    }
}

void TMyComboList::AddUnique(const QString &word)
{
    if (Contains(word))
        return;
    FWords.append(word);
    FLengths.push_back(int(word.size()));
    countWord(word, 1);
}

void TMyComboList::AddSorted(const QString &word)
{
    // The first word w with word <= w is the first start of the list whose largest word is not
    // below it: those largest words never decrease, so they are searched by halves.
    const QString key = word.toLower();
    // The search may read FPrefixMax at any row of the list, so it has to be complete first.
    extendPrefixMax();
    qsizetype low = 0, high = FWords.size();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (QString::localeAwareCompare(key, FPrefixMax[mid]) <= 0)
            high = mid;
        else
            low = mid + 1;
    }
    // With the words b, a, c the largest words are b, b, c: adding bb gives 2 and the list b, a,
    // bb, c.
    const qsizetype at = low;
    FWords.insert(at, word);
    FLengths.insert(FLengths.begin() + at, int(word.size()));
    countWord(word, 1);
    // Every word before `at` is below the new one and the largest of each longer start is
    // not: the new word is the largest of its start, and the later starts keep theirs.
    FPrefixMax.insert(at, key);
}

void TMyComboList::Remove(const QString &word)
{
    const qsizetype i = FWords.indexOf(word);
    if (i < 0)
        return;
    FWords.removeAt(i);
    FLengths.erase(FLengths.begin() + i);
    countWord(word, -1);
    // Rows before i have not changed, so their largest words stay good; the later ones are made
    // again when needed.
    if (FPrefixMax.size() > i)
        FPrefixMax.resize(i);
}

void TMyComboList::RemoveWords(const QStringList &words)
{
    QHash<QString, int> wanted; // how many occurrences of each word are still to go
    for (const QString &w : words)
        ++wanted[w];
    qsizetype kept = 0, firstRemoved = -1;
    for (qsizetype i = 0; i < FWords.size(); ++i) {
        const auto found = wanted.find(FWords[i]);
        if (found != wanted.end() && found.value() > 0) {
            --found.value();
            // Row i still holds its own word here, since kept never passes i; removing a from a,
            // b, a, c leaves b, a, c.
            countWord(FWords[i], -1);
            if (firstRemoved < 0)
                firstRemoved = i;
            continue;
        }
        if (kept != i) {
            FWords[kept] = FWords[i];
            FLengths[std::size_t(kept)] = FLengths[std::size_t(i)];
        }
        ++kept;
    }
    if (firstRemoved < 0)
        return;
    FWords.resize(kept);
    FLengths.resize(std::size_t(kept));
    if (FPrefixMax.size() > firstRemoved)
        FPrefixMax.resize(firstRemoved);
}

void TMyComboList::SetCount(int n)
{
    if (n < 0 || n == Count())
        return;
    // The dropped words are read for their counts before the resize discards them.
    for (qsizetype i = n; i < FWords.size(); ++i)
        countWord(FWords[i], -1);
    for (qsizetype i = FWords.size(); i < n; ++i)
        countWord(QString(), 1);
    FWords.resize(n);
    FLengths.resize(std::size_t(n), 0);
    if (FPrefixMax.size() > n)
        FPrefixMax.resize(n);
}

QString TMyComboList::CompleteShortest(const QString &prefix) const
{
    QString result;
    if (FWords.isEmpty() || prefix.isEmpty())
        return result;
    // The strict comparison lets the first of equally short words win: for pr, print beats prune
    // if it comes first.
    for (const QString &word : FWords)
        if (word.size() >= prefix.size() && word.startsWith(prefix)
            && (result.isEmpty() || word.size() < result.size()))
            result = word;
    return result;
}

QStringList TMyComboList::GetCompletions(const QString &prefix) const
{
    QStringList found;
    if (FWords.isEmpty() || prefix.isEmpty())
        return found;
    for (const QString &word : FWords)
        if (word.startsWith(prefix))
            found << word;
    return found;
}

int TMyComboList::MaxLength() const
{
    int longest = 0;
    for (int len : FLengths)
        longest = std::max(longest, len);
    return longest;
}

} // namespace jorvane
