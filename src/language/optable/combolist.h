#pragma once
// A plain list of words with the two look-ups of word completion: the shortest word that starts
// with what was typed, and every word that starts with it. OperatorCompletionList (in the
// operator table) holds the operator names.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

class TMyComboList {
public:
    TMyComboList() = default;
    virtual ~TMyComboList() = default;

    int Count() const { return int(FWords.size()); }
    const QStringList &Words() const { return FWords; }
    const std::vector<int> &Lengths() const { return FLengths; }

    bool Contains(const QString &word) const; // exact, case-sensitive
    void AddUnique(const QString &word);
    // Before the first word w with word <= w (locale-aware, case-insensitive); no duplicate check.
    void AddSorted(const QString &word);
    void Remove(const QString &word);       // the first exact match only
    // The first exact match of each word, in one pass over the list.
    void RemoveWords(const QStringList &words);
    virtual void SetCount(int n);           // new entries empty; ignored when n < 0 or n == Count
    void Clear() { SetCount(0); }

    QString CompleteShortest(const QString &prefix) const;
    QStringList GetCompletions(const QString &prefix) const;
    int MaxLength() const;

private:
    // The words with how often each occurs, and for the sorted insertion the largest lower-case
    // word (locale-aware) of each start of the list, made up to FPrefixMax.size() words: a new
    // word goes before the first start whose largest word is not below it.
    void countWord(const QString &word, int change);
    void extendPrefixMax();
    QStringList FWords;
    std::vector<int> FLengths;
    QHash<QString, int> FCounts;
    QStringList FPrefixMax;
};

} // namespace jorvane
