#pragma once
// The operators the description browser documents, by category, and the layout of their
// description pictures: the browser lists them, and the picture tool draws one picture for each
// entry of each list, at build time.
#include <QString>
#include <QStringList>

namespace jorvane {

// The five categories, in the order of the operator table's code blocks.
enum TDescriptionCategory : int { dcStandards, dcEtendues, dcElliptiques, dcTableaux, dcCommandes };
inline constexpr int DescriptionCategoryCount = 5;

// The folder and file prefix of a category's pictures: "stand", "etend", "ellipt", "table", "comma".
QString DescriptionWord(int category);

// The entries of a category's list: the names of the built-in operators whose code lies in the
// category's block, by code (equal codes in table order), "-" written "- ".
QStringList DescriptionListEntries(int category);

// Where the column of descriptions starts in the picture of entry `position` (from 0) of a
// category's list, in pixels from the left; the "|" of the browser's header stands there.
int DescriptionColumnX(int category, int position);

// The layout of a description picture, in pixels: the margin around its texts, the gap between
// the "|" line and the description, and the width of the description's column.
inline constexpr int DescriptionPictureMargin = 6;
inline constexpr int DescriptionColumnGap = 10;
inline constexpr int DescriptionColumnWidth = 420;
// The width of the picture of entry `position` of a category's list.
int DescriptionPictureWidth(int category, int position);
// The widest of the pictures the browser shows (those of the first 101 entries of each list).
int WidestDescriptionPicture();

// The short help of an entry: its call pattern (the entry itself when the operator has none)
// and its description (empty when none). The last help entry of the name counts.
struct TDescriptionTexts {
    QString Identification;
    QString Description;
};
TDescriptionTexts DescriptionTextsOf(const QString &entry);

} // namespace jorvane
