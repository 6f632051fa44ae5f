#include "language/entry/argumenthints.h"

#include "language/optable/operatortable.h"
#include "language/entry/opnametext.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace jorvane {

namespace {

bool isOpening(QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('['); }
bool isClosing(QChar c) { return c == QLatin1Char(')') || c == QLatin1Char(']'); }

// The innermost bracket still open at the end of text (from start on) that follows an operator
// name, and its depth counted from start; position 0 when there is none.
struct TInnermostCall {
    int Position = 0;
    int Depth = 0;
};

TInnermostCall innermostOpenCall(int start, const QString &text, int &visited)
{
    struct TOpen {
        int Position, Depth;
    };
    std::vector<TOpen> open;
    int depth = 0;
    for (int i = start; i <= text.size(); ++i) {
        const QChar c = text[i - 1];
        ++visited;
        if (isOpening(c)) {
            open.push_back({i, ++depth});
        } else if (isClosing(c)) {
            --depth;
            if (!open.empty())
                open.pop_back();
        }
    }
    QString name;
    for (auto k = open.rbegin(); k != open.rend(); ++k)
        if (k->Position > 1 && OperatorBeforeBracket(k->Position - 1, text, name))
            return {k->Position, k->Depth};
    return {};
}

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

// A nested scan runs to the end of the text, and its call is the answer when it finds one: it
// finds one exactly when an operator's bracket is still open at the end, at or past its own
// bracket and no shallower than it. That bracket is known after one pass, so a nested scan
// starts only where it gives the answer and the rest of the text is scanned once.
TArgumentFound TAnAText::FindArgument(int start, const QString &text)
{
    const int length = int(text.size());
    TArgumentFound found;
    if (start < 1 || start > length)
        return found;
    const TInnermostCall innermost = innermostOpenCall(start, text, CharactersVisited);

    int depth = 0; // from start, over the characters scanned by every scan
    int i = start;
    while (i <= length) {
        const QChar c = text[i - 1];
        ++CharactersVisited;
        if (CallPosition > 0 && isOpening(c) && i > CallPosition + 1) {
            const bool tableLiteral = OperatorName == QLatin1String("table") && c == QLatin1Char('[');
            if (!tableLiteral && i <= innermost.Position && depth + 1 <= innermost.Depth) {
                // The nested scan of this bracket: it starts afresh, one level deeper.
                ++NestingLevel;
                BracketDepth = 0;
                CallDepth = 0;
                OperatorName.clear();
                CallPosition = 0;
                ArgumentIndex = 1;
                continue;
            }
            ++BracketDepth;
        } else if (isOpening(c)) {
            ++BracketDepth;
            QString name;
            if (CallPosition == 0 && i > 1 && OperatorBeforeBracket(i - 1, text, name)) {
                CallDepth = BracketDepth;
                CallPosition = i;
                OperatorName = name;
            }
        } else if (isClosing(c)) {
            --BracketDepth;
        } else if (c == QLatin1Char(';') && CallPosition > 0 && BracketDepth == CallDepth) {
            ++ArgumentIndex;
        }
        depth += isOpening(c) ? 1 : isClosing(c) ? -1 : 0;
        if (BracketDepth < CallDepth || BracketDepth <= 0) {
            OperatorName.clear();
            CallPosition = 0;
            ArgumentIndex = 1;
        }
        ++i;
    }

    ScannedLength = length - start;
    found.ScannedLength = ScannedLength;
    if (CallPosition > 0) {
        found.OperatorName = OperatorName;
        found.CallPosition = CallPosition;
        found.ArgumentIndex = ArgumentIndex;
    }
    return found;
}

} // namespace jorvane
