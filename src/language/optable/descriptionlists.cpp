/*
 * Selects the built-in operators of each category by their code, gives the pixel layout of the
 * pictures made from them and looks up the help texts of one entry. The entry's place in
 * DescriptionListEntries is the position that DescriptionColumnX and DescriptionPictureWidth
 * expect, so the list order and the fixed positions there belong together. The texts come from the
 * built-in help table, not from the run-time lists.
 */
#include "language/optable/descriptionlists.h"

#include <algorithm>
#include <QHash>

#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatortable.h"

namespace jorvane {

QString DescriptionWord(int category)
{
    static const char *const words[DescriptionCategoryCount] = {"stand", "etend", "ellipt", "table", "comma"};
    return category >= 0 && category < DescriptionCategoryCount ? QString::fromLatin1(words[category])
                                                                : QString();
}

QStringList DescriptionListEntries(int category)
{
    QStringList entries;
    const TOperatorTable &t = operatorTable();
    if (category < 0 || category >= DescriptionCategoryCount || t.rowCount() <= 1)
        return entries;
    const auto [low, high] = t.OpCodeRanges[std::size_t(category)];
    // Only the built-in operators have a description picture.
    const int rows = std::min({t.BuiltInRowCount, t.rowCount(), int(t.OpPos.size())});
    std::vector<int> chosen;
    for (int row = 0; row < rows; ++row) {
        const int code = t.OpPos[std::size_t(row)];
        // Both ends of the range belong to the category.
        if (code >= low && code <= high)
            chosen.push_back(row);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&t](int a, int b) {
        return t.OpPos[std::size_t(a)] < t.OpPos[std::size_t(b)];
    });
    entries.reserve(qsizetype(chosen.size()));
    for (int row : chosen) {
        const QString &name = t.OpStringNames[row];
        // DescriptionTextsOf trims the entry, so "- " is still looked up as "-".
        entries << (name == QLatin1String("-") ? QStringLiteral("- ") : name);
    }
    return entries;
}

// The positions tested count in the order of DescriptionListEntries, so a built-in operator added
// earlier in the block shifts them. An unknown category gives 0.
int DescriptionColumnX(int category, int i)
{
    switch (category) {
    case dcStandards:
        return i == 49 ? 372 : (i == 50 || i == 51) ? 373 : i == 52 ? 376 : 362;
    case dcEtendues:
        return (i == 55 || i == 56) ? 525 : i == 57 ? 544 : i == 58 ? 562 : 483;
    case dcElliptiques:
        return (i == 15 || i == 16) ? 571 : (i >= 17 && i <= 20) ? 617 : (i == 21 || i == 22) ? 443 : 487;
    case dcTableaux:
        return i == 22 ? 535 : (i == 35 || i == 36) ? 617 : (i == 37 || i == 38) ? 443 : 525;
    case dcCommandes:
        return (i == 50 || i == 51) ? 599 : i == 60 ? 525 : 580;
    default:
        return 0;
    }
}

int DescriptionPictureWidth(int category, int position)
{
    // The first standard entry gives 362 + 10 + 420 + 6 = 798.
    return DescriptionColumnX(category, position) + DescriptionColumnGap + DescriptionColumnWidth +
           DescriptionPictureMargin;
}

int WidestDescriptionPicture()
{
    int widest = 0;
    for (int c = 0; c < DescriptionCategoryCount; ++c) {
        const int entries = std::min(int(DescriptionListEntries(c).size()), 101);
        for (int i = 0; i < entries; ++i)
            widest = std::max(widest, DescriptionPictureWidth(c, i));
    }
    return widest;
}

TDescriptionTexts DescriptionTextsOf(const QString &entry)
{
    // The last help entry of each key, found once.
    static const QHash<QString, int> lastOfKey = [] {
        QHash<QString, int> m;
        // insert overwrites, so going up the table leaves the last row of each repeated key.
        for (int i = 0; i < ShortHelpTableSize; ++i)
            m.insert(HelpEntryKey(QString::fromUtf8(ShortHelpTable[std::size_t(i)])), i);
        return m;
    }();
    const QString name = entry.trimmed();
    const int i = lastOfKey.value(name.toLower(), -1);
    if (i < 0)
        return {name, QString()};
    const QString h = QString::fromUtf8(ShortHelpTable[std::size_t(i)]);
    // For "f(x)|=text" the description is "=text": only the first bar splits it off, so later ones
    // stay in it.
    return {StrBeforeBar(h), h.mid(h.indexOf(QLatin1Char('|')) + 1)};
}

} // namespace jorvane
