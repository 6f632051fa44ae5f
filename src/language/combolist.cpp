/*
 * Keeps words and, at the same index of a second list, their lengths, and answers prefix look-ups
 * by scanning the words in list order. Whatever changes one list must change the other at the same
 * index, since MaxLength reads the lengths alone.
 */
#include "language/combolist.h"

#include <algorithm>

namespace jorvane {

bool TMyComboList::Contains(const QString &word) const { return FWords.contains(word); }

void TMyComboList::AddUnique(const QString &word)
{
    if (Contains(word))
        return;
    FWords.append(word);
    FLengths.push_back(int(word.size()));
}

void TMyComboList::AddSorted(const QString &word)
{
    const QString key = word.toLower();
    qsizetype at = FWords.size();
    for (qsizetype i = 0; i < FWords.size(); ++i) {
        // A word that differs from an entry only by case goes before it: Abs lands in front of
        // abs. With no such entry, the position stays at the end of the list.
        if (QString::localeAwareCompare(key, FWords[i].toLower()) <= 0) {
            at = i;
            break;
        }
    }
    FWords.insert(at, word);
    FLengths.insert(FLengths.begin() + at, int(word.size()));
}

void TMyComboList::Remove(const QString &word)
{
    const qsizetype i = FWords.indexOf(word);
    if (i < 0)
        return;
    FWords.removeAt(i);
    FLengths.erase(FLengths.begin() + i);
}

void TMyComboList::SetCount(int n)
{
    if (n < 0 || n == Count())
        return;
    FWords.resize(n);
    // 0 is the length of the empty words the line above adds.
    FLengths.resize(std::size_t(n), 0);
}

QString TMyComboList::CompleteShortest(const QString &prefix) const
{
    QString result;
    if (FWords.isEmpty() || prefix.isEmpty())
        return result;
    // Only a strictly shorter word replaces the one found, so of equal lengths the first in the
    // list wins.
    for (const QString &word : FWords)
        if (word.size() >= prefix.size() && word.startsWith(prefix)
            && (result.isEmpty() || word.size() < result.size()))
            result = word;
    return result;
}

QStringList TMyComboList::GetCompletions(const QString &prefix) const
{
    QStringList found;
    // Every word starts with an empty prefix, so without this test the whole list would come back.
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
