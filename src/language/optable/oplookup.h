#pragma once
// Look-ups on the operator names and the field helpers of "|"-separated help entries.
#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

class CFcomposite;
class TDynVarArray;

// First row whose name equals the name cut before its first "(" (names of fewer than two
// characters are taken whole); -1 when none. Exact, case-sensitive.
int SearchOperatorIndex(const QString &name);
// The same with the whole name.
int SearchOperatorIndexWhole(const QString &name);
// The highest row whose handler is the slot that holds `definition`; -1 for nullptr or absent.
int OperatorRowOfHandler(const CFcomposite *definition);

// Entry d: the largest index (child count - 1) among the nodes d levels below the root that
// have children; empty for a table without children.
std::vector<int> GetTableMaxIndices(const TDynVarArray &table);
// One "(indice i entier; 0<=i<= 4)" text per dimension, separated by "|".
QString IndexRangeHint(const std::vector<int> &maxIdx);

QString StrBeforeBar(const QString &s);
// The text after the first "|"; without one, the last character (empty for an empty text).
QString StrAfterBar(const QString &s);
// Field n (from 1) of a text whose fields are separated by "|"; the text before the first bar is
// field 0. Empty when s is empty, n < 1 or s has fewer than n bars.
QString FieldAfterBars(const QString &s, int n);
// The key of a help entry: its pattern cut before "(" or "[", lower case; "(" or "[" for the
// entries of the brackets.
QString HelpEntryKey(const QString &s);
// HelpEntryKey(s) == key, without making the key for a plain name.
bool HelpEntryHasKey(const QString &s, const QString &key);

} // namespace jorvane
