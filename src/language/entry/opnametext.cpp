/*
 * Turns operator templates into entry text plus a caret position, and finds which operator name
 * lies under or ends at a position of an entry. The two template functions return the same pair:
 * the text to insert and its leading part. One works from the argument counts in the shared
 * operator table, the other from a small fixed list and the first bracket. The two searches under
 * a position share one scanning routine and differ only in the keys they feed it and their order,
 * while the search for a name ending at a position scans by itself.
 */
#include "language/entry/opnametext.h"

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "language/optable/helptables.h"
#include "common/text/numberformat.h"
#include "language/optable/operatortable.h"
#include "language/optable/oplookup.h"

#include <cstdlib>

namespace jorvane {

namespace {

// Candidate keys tried in the given order; the first whose occurrence covers pos wins.
template <typename KeyAt>
int searchCovering(const QString &text, int pos, int &offset, int count, KeyAt keyAt)
{
    // Empty text is an ordinary miss and stays silent, whereas a position outside a non-empty text
    // is also reported by message. On every -1 the caller's offset is left untouched.
    if (text.isEmpty())
        return -1;
    if (pos < 0 || pos >= text.size()) {
        ShowMessageReset(QStringLiteral("erreur code SearchOperatorName ")
                            + FormatInteger(text.size()) + QLatin1Char(' ') + FormatInteger(pos + 1));
        return -1;
    }
    // Only the text is lowered, so a key containing a capital letter cannot match.
    const QString lower = text.toLower();
    const QChar at = lower[pos];
    for (int k = 0; k < count; ++k) {
        int result = -1;
        const QString key = keyAt(k, result);
        const int len = int(key.size());
        // An occurrence covering pos must contain the character found there, so other keys are
        // dropped before any comparison.
        if (len == 0 || !key.contains(at))
            continue;
        // Tries each start that still covers pos, leftmost first. For "2*sin(x)" with pos 3 and
        // key "sin", j = -2 compares "*si" and j = -1 compares "sin", so offset becomes -1.
        for (int j = 1 - len; j <= 0; ++j) {
            const int from = pos + j;
            if (from < 0 || from + len > lower.size())
                continue;
            if (QStringView(lower).mid(from, len) == key) {
                offset = j;
                return result;
            }
        }
    }
    return -1;
}

} // namespace

bool IsFormalVariableName(const QString &text)
{
    return operatorTable().FormalVariableNames.contains(text);
}

TInsertTexts OperatorTemplateToSymbol(const QString &templateText)
{
    QString t = RemoveBlanks(templateText).toLower();
    static const char *const binary[][2] = {{"x!", "!"}, {"x+y", "+"}, {"x-y", "-"},
                                            {"x*y", "*"}, {"x/y", "/"}, {"x^y", "^"}};
    for (const auto &b : binary)
        if (t == QLatin1String(b[0]))
            t = QLatin1String(b[1]);

    // A lone bracket is its own name; cutting before it would leave nothing to look up.
    const QString name = (t == QLatin1String("[") || t == QLatin1String("("))
                             ? t
                             : StrBeforeEitherChar(t, QLatin1Char('('), QLatin1Char('['));
    TInsertTexts r{name, QString()};
    // Formal variables are answered before the table lookup, which would otherwise report an
    // unknown name as an internal error.
    if (IsFormalVariableName(name)) {
        r.HeadText = name;
        return r;
    }
    const int row = SearchOperatorIndex(name);
    const TOperatorTable &tab = operatorTable();
    if (row < 0 || row >= int(tab.OpMaxArgs.size())) {
        ShowPlainMessage(QStringLiteral("Erreur interne! ") + FormatInteger(-1)
                            + QLatin1Char(' ') + name);
        return {name, name};
    }
    // Relies on the row check above, which tests OpMaxArgs alone, so the other columns must be as
    // long.
    const auto col = [row](const TintegerArray &c) { return c[std::size_t(row)]; };
    if (col(tab.OpMaxArgs) < 0 || t.size() < 2)
        return {name, name};

    // With two arguments, none reserved and a maximum of 2, a row above 9 named atan2 gives
    // "atan2(;)" with head "atan2(".
    const int args = col(tab.OpMinArgs) + col(tab.OpExprArgs) + col(tab.OpTabArgs);
    const int reserved = col(tab.OpReserved);
    const int maxArgs = col(tab.OpMaxArgs);
    const bool isTable = OperatorClassOfRow(row) == 9;
    QString &text = r.InsertText;
    if (isTable || (row > 9 && col(tab.OpMinArgs) < AnyArgumentCount
                    && std::abs(maxArgs) >= args + reserved)) {
        if (!isTable && args != 0)
            text += QLatin1Char('(');
        // The head is taken before the separators are added, which puts the caret at the first
        // argument.
        r.HeadText = text;
        if (!isTable && args > 1)
            text += QString(args - 1, QLatin1Char(';'));
        if (!isTable && args != 0)
            text += QLatin1Char(')');
    } else if (col(tab.OpMinArgs) == AnyArgumentCount) {
        r.HeadText = name + QLatin1Char('[');
        text = name + QStringLiteral("[]");
    } else if (std::abs(maxArgs) < args + reserved) {
        // The maximum is too small for the declared arguments, so the brackets follow it instead:
        // maximum 2, nothing reserved and three arguments still give one ";".
        const int m = maxArgs - reserved;
        if (m > 0)
            text += QLatin1Char('(');
        r.HeadText = text;
        if (m > 1)
            text += QString(m - 1, QLatin1Char(';'));
        if (m > 0)
            text += QLatin1Char(')');
    }
    return r;
}

TInsertTexts ClassicTemplateToInsert(const QString &templateText)
{
    // These templates must match the list exactly, blanks included: "div(x; y)" is found,
    // "div(x;y)" is inserted unchanged.
    if (!templateText.contains(QLatin1Char('(')) || templateText.contains(QLatin1Char(';'))) {
        static const char *const fixed[][3] = {{"x+y", "+", "+"},
                                               {"x-y", "-", "-"},
                                               {"x*y", "*", "*"},
                                               {"x/y", "/", "/"},
                                               {"x^y", "^", "^"},
                                               {"x!", "!", ""},
                                               {"1/x", "1/", "1/"},
                                               {"div(x; y)", "div(;)", "div("},
                                               {"mod(x; y)", "mod(;)", "mod("},
                                               {"nan(x1;x2;x)", "nan(;;)", "nan("},
                                               {"atan2(x; y)", "atan2(;)", "atan2("}};
        for (const auto &f : fixed)
            if (templateText == QLatin1String(f[0]))
                return {QLatin1String(f[1]), QLatin1String(f[2])};
        return {templateText, templateText};
    }
    if (templateText == QLatin1String("("))
        return {templateText, templateText};
    // Whatever follows the first bracket is dropped: "sin(x)" gives "sin()" with head "sin(".
    const QString head = templateText.left(templateText.indexOf(QLatin1Char('('))) + QLatin1Char('(');
    return {head + QLatin1Char(')'), head};
}

int SearchOperatorName(const QString &text, int pos, int &offset)
{
    const HelpLists &h = helpLists();
    return searchCovering(text, pos, offset, int(h.ShortHelpKeysByLength.size()),
                          [&h](int k, int &result) {
                              // The two lists run in parallel, so k picks the key and the stored
                              // row is what the caller receives.
                              result = h.ShortHelpKeyRows[std::size_t(k)];
                              return h.ShortHelpKeysByLength[k];
                          });
}

// Table order decides here, so a short name in an earlier row wins over a longer one further down
// that also covers pos.
int SearchOperatorNameDirect(const QString &text, int pos, int &offset)
{
    const TOperatorTable &t = operatorTable();
    return searchCovering(text, pos, offset, t.rowCount(), [&t](int k, int &result) {
        result = k;
        return t.OpStringNames[k];
    });
}

// Compares the text as typed, without lowering it, and gives no message for a position out of
// range. In "asin(" at pos 3 both "asin" and "sin" end there, so the order of OpNamesByLength
// settles which row is returned.
int OperatorNameEndingAt(const QString &text, int pos)
{
    if (pos < 0 || pos >= text.size())
        return -1;
    const TOperatorTable &t = operatorTable();
    for (int row : t.OpNamesByLength) {
        // The index may lag behind a removal until it is rebuilt.
        if (!t.validRow(row))
            continue;
        const QString &name = t.OpStringNames[row];
        const int len = int(name.size());
        // The last character first: the argument hint asks at every bracket of an entry.
        if (len == 0 || pos - len + 1 < 0 || name.back() != text.at(pos))
            continue;
        if (QStringView(text).mid(pos - len + 1, len) == name)
            return row;
    }
    return -1;
}

} // namespace jorvane
