#pragma once
// Small text operations shared by the entry analysis and the windows. Character positions
// are 1-based; "character 0" is the null character, which the "before" operations take as
// "no separator".
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace jorvane {

bool CharInStr(QChar c, const QString &text);
// Text is not empty and every character is C.
bool StrIsAllChar(QChar c, const QString &text);
// The text before the first C; the whole text when C does not occur; empty when Text is
// empty or C is the null character.
QString StrBeforeChar(const QString &text, QChar c);
// The text before the first C1 or C2; the whole text when neither occurs; empty when Text
// is empty or both are the null character.
QString StrBeforeEitherChar(const QString &text, QChar c1, QChar c2);
// The text after the first C; empty when C does not occur or is the last character.
QString StrAfterChar(const QString &text, QChar c);
// Characters From..To inclusive when Text is not empty, From > 0 and To <= its length (empty
// when To < From); otherwise Text unchanged.
QString StrCopyRange(int from, int to, const QString &text);
// 1-based position of the first Sub in Text; 1 for an empty Sub; -1 when absent.
int PosOfStr(const QString &text, const QString &sub);
// Text without blanks (32) and non-breaking spaces (160).
QString RemoveBlanks(const QString &text);
// The same, and without carriage returns and line feeds.
QString RemoveBlanksAndBreaks(const QString &text);
// Text without the quotation marks ", « and ».
QString RemoveQuoteMarks(const QString &text);
// The indices of the non-empty texts, longest first; texts of one length keep their order.
std::vector<int> IndicesByLengthDescending(const QStringList &texts);

} // namespace jorvane
