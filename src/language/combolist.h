#pragma once
// A plain list of words with the two look-ups of word completion: the shortest word that starts
// with what was typed, and every word that starts with it. OperatorCompletionList (in the
// operator table) holds the operator names.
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
    virtual void SetCount(int n);           // new entries empty; ignored when n < 0 or n == Count
    void Clear() { SetCount(0); }

    QString CompleteShortest(const QString &prefix) const;
    QStringList GetCompletions(const QString &prefix) const;
    int MaxLength() const;

private:
    QStringList FWords;
    std::vector<int> FLengths;
};

} // namespace jorvane
