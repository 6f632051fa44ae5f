#include "language/entry/argumenthints.h"

#include "language/optable/operatortable.h"
#include "language/entry/opnametext.h"

#include <climits>
#include <cstdlib>

namespace jorvane {

namespace {

// Each nested call of the text gets its own analyser; past this depth a bracket only counts, so
// a line of thousands of brackets cannot exhaust the stack.
constexpr int MaxNestingLevel = 200;

bool isOpening(QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('['); }
bool isClosing(QChar c) { return c == QLatin1Char(')') || c == QLatin1Char(']'); }

} // namespace

bool OperatorBeforeBracket(int position, const QString &text, QString &name)
{
    if (text.isEmpty())
        return false;
    const int row = OperatorNameEndingAt(text, position - 1);
    const TOperatorTable &t = operatorTable();
    if (row < 0 || row >= int(t.OpMaxArgs.size()))
        return false;
    const QString &rowName = t.OpStringNames[row];
    if (row == t.RowSemicolon || rowName == QLatin1String("(") || rowName == QLatin1String(")")
        || rowName == QLatin1String("[") || rowName == QLatin1String("]"))
        return false;
    const std::size_t r = std::size_t(row);
    const int s = t.OpMinArgs[r] + t.OpExprArgs[r] + t.OpTabArgs[r];
    const int reserved = t.OpReserved[r];
    int count = std::abs(t.OpMaxArgs[r]) < s + reserved ? t.OpMaxArgs[r] - reserved : s;
    const TObjetRes result = t.OpResult[r];
    if ((result == or_Graph || result == or_Op) && t.OpMinArgs[r] == 0)
        count = 1;
    if (t.OpKind[r] == 9 && result == or_Tab && s == 0)
        count = 1;
    if (row == t.RowTable)
        count = INT_MAX;
    if (count <= 0)
        return false;
    name = rowName;
    return true;
}

TAnAText::TAnAText(int parentLevel) : NestingLevel(parentLevel + 1) {}

TArgumentFound TAnAText::FindArgument(int start, const QString &text)
{
    QString nestedName;
    int nestedPosition = 0;
    int nestedIndex = 0;
    bool nestedKnown = false;
    const auto callFound = [this] { return CallPosition > 0; };

    int i = start;
    while (i >= 1 && i <= text.size() && (NestingLevel == 1 || !callFound() || BracketDepth > 0)) {
        const QChar c = text[i - 1];
        int next = i + 1;
        if (!callFound() || !isOpening(c) || i <= CallPosition + 1) {
            if (isOpening(c) && !nestedKnown) {
                ++BracketDepth;
                QString name;
                if (i > 1 && OperatorBeforeBracket(i - 1, text, name) && CallPosition == 0) {
                    CallDepth = BracketDepth;
                    CallPosition = i;
                    OperatorName = name;
                }
            } else if (isClosing(c) && !nestedKnown) {
                --BracketDepth;
            } else if (c == QLatin1Char(';') && callFound() && !nestedKnown
                       && BracketDepth == CallDepth) {
                ++ArgumentIndex;
            }
        } else {
            const bool tableLiteral = OperatorName == QLatin1String("table") && c == QLatin1Char('[');
            if (!tableLiteral && NestingLevel < MaxNestingLevel) {
                TAnAText nested(NestingLevel);
                const TArgumentFound inner = nested.FindArgument(i, text);
                nestedKnown = !inner.OperatorName.isEmpty();
                nestedName = inner.OperatorName;
                nestedPosition = inner.CallPosition;
                nestedIndex = inner.ArgumentIndex;
                if (nestedKnown)
                    next = i + inner.ScannedLength + 1;
            }
            if (!nestedKnown)
                ++BracketDepth;
        }
        ScannedLength = next - start - 1;
        if (BracketDepth < CallDepth || BracketDepth <= 0) {
            OperatorName.clear();
            CallPosition = 0;
            ArgumentIndex = 1;
            nestedKnown = false;
            nestedName.clear();
        }
        i = next;
    }

    TArgumentFound found;
    found.ScannedLength = ScannedLength;
    if (nestedKnown) {
        found.OperatorName = nestedName;
        found.CallPosition = nestedPosition;
        found.ArgumentIndex = nestedIndex;
    } else if (callFound()) {
        found.OperatorName = OperatorName;
        found.CallPosition = CallPosition;
        found.ArgumentIndex = ArgumentIndex;
    }
    return found;
}

} // namespace jorvane
