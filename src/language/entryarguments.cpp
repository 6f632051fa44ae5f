// The argument checks of an entry line (kind and number of the arguments of every call, with
// the completion of missing ones) and the check that every ";" separates something.
#include "language/entrytablepasses.h"

#include "common/textutils.h"
#include "language/cfcomposite.h"
#include "language/compilepasses.h"

#include <algorithm>
#include <cstdlib>

namespace jorvane {

namespace {

const QString TooManyArguments = QStringLiteral("trop d'arguments");

// The number of arguments a token accepts (its maximum less the reserved data).
int acceptedArguments(const CFcomposite &f, int i)
{
    return std::abs(f.TokenMaxArgs[std::size_t(i)]) - f.TokenReserved[std::size_t(i)];
}

bool opensArguments(const CFcomposite &f, int i)
{
    return IsOpenParenToken(f, i) || IsOpenBracketToken(f, i);
}

bool isArgumentCandidate(const CFcomposite &f, int i)
{
    const auto u = std::size_t(i);
    if (acceptedArguments(f, i) < 1
        || f.TokenMinArgs[u] + f.TokenExprArgs[u] + f.TokenTabArgs[u] < 1)
        return false;
    // The postfix "!" takes the token before it, a bracket group as well as a number: (3)!.
    if (f.TokenMaxArgs[u] < 0)
        return false;
    if (IsSemicolonToken(f, i) || IsTableOperatorToken(f, i) || f.TokenKinds[u] == ot_Tableau)
        return false;
    // Brackets carry argument counts of their own; they are no calls.
    if (IsOpenParenToken(f, i) || IsCloseParenToken(f, i) || IsOpenBracketToken(f, i)
        || IsCloseBracketToken(f, i))
        return false;
    if (f.TokenKinds[u] == ot_Command)
        return f.TokenResults[u] != or_Tab && f.TokenResults[u] != or_Op;
    return true;
}

// A ";" that is not in place: the message is set on an empty record, otherwise joined with
// ", " unless the record already says the syntax is wrong.
void recordSemicolonError(EntryAnalysis &a, const QString &message)
{
    if (a.AnalysisError.isEmpty())
        a.AnalysisError = message;
    else if (!ContainsStr(a.AnalysisError, SyntaxErrorText()))
        a.AppendError(message);
}

// A one-argument function (or a graph or operator command) whose bracket group holds the ";"
// of level L.
bool isSingleArgumentCall(const CFcomposite &f, int i, int L)
{
    const auto u = std::size_t(i);
    const TObjetType k = f.TokenKinds[u];
    const bool function = k == ot_OpUnaire || k == ot_OpUnaireComposite
                          || (k == ot_Command && (f.TokenResults[u] == or_Graph || f.TokenResults[u] == or_Op));
    return function && f.TokenMaxArgs[u] == 1 && TokenLevel(f, i) < L && i + 1 < f.TokenCount
           && opensArguments(f, i + 1) && TokenLevel(f, i + 1) == L - 4;
}

// True when the ";" at `j` (level L) separates the arguments of a call, the elements of a
// literal or the indices of a table.
bool semicolonInPlace(const CFcomposite &f, int j, int L)
{
    const int operand = operatorTable().OperandPriority;
    for (int i = 0; i < j; ++i) {
        const auto u = std::size_t(i);
        const TObjetType k = f.TokenKinds[u];
        const TObjetRes r = f.TokenResults[u];
        const bool followedByBracket = i + 1 < f.TokenCount && opensArguments(f, i + 1);
        const bool separatesArguments =
            (((k == ot_OpUnaire || k == ot_OpUnaireComposite || k == ot_Tableau
               || (k == ot_Command && (r == or_Graph || r == or_Op)))
              && f.TokenMaxArgs[u] >= 2)
             || (k == ot_Command && r == or_Tab))
            && TokenLevel(f, i) < L && followedByBracket && TokenLevel(f, i + 1) == L - 4;
        if (separatesArguments)
            return true;
        if (IsTableOperatorToken(f, i) && TokenLevel(f, i) < L && i + 1 < f.TokenCount
            && IsOpenBracketToken(f, i + 1))
            return true;
        if (k == ot_Tableau && i + 1 < f.TokenCount && IsOpenBracketToken(f, i + 1)
            && L - 4 - 6 == TokenLevel(f, i) - operand)
            return true;
    }
    return false;
}

} // namespace

TPassOutcome ArgumentChecks(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    a.AnalysisError.clear();
    int top = -1;
    for (int i = 0; i < f.TokenCount; ++i)
        top = std::max(top, TokenLevel(f, i));
    for (int level = top - 1; level >= 0; --level) {
        for (int i = 0; i < f.TokenCount; ++i) {
            if (TokenLevel(f, i) != level || !isArgumentCandidate(f, i))
                continue;
            const auto u = std::size_t(i);
            if (i == f.TokenCount - 1) {
                a.TokenMarks[u] = false;
                a.AnalysisError = TooManyArguments;
                continue;
            }
            if (!opensArguments(f, i + 1))
                continue;
            const int open = i + 1;
            const int close = MatchingClose(f, open);
            if (close < 0)
                continue;
            // The arguments, split at the ";" of the group's own depth.
            a.ArgStarts.clear();
            a.ArgEnds.clear();
            a.ArgKinds.clear();
            if (close > open + 1) {
                int start = open + 1;
                for (int k = open + 1; k <= close; ++k) {
                    if (k == close
                        || (IsSemicolonToken(f, k) && TokenLevel(f, k) == TokenLevel(f, open) + 4)) {
                        a.ArgStarts.push_back(start);
                        a.ArgEnds.push_back(k - 1);
                        start = k + 1;
                    }
                }
            }
            a.ArgCount = int(a.ArgStarts.size());
            a.TableArgsGiven = 0;
            for (int p = 0; p < a.ArgCount; ++p) {
                const int kind = RangeGivesTable(f, a.ArgStarts[std::size_t(p)], a.ArgEnds[std::size_t(p)]);
                a.ArgKinds.push_back(kind == 2 ? oa_Tab : kind == 1 ? oa_Cons : oa_None);
                if (kind == 2)
                    ++a.TableArgsGiven;
            }
            // A one-value built-in takes a table as well, element by element.
            const bool anyKind = f.TokenKinds[u] == ot_OpUnaire && f.TokenMinArgs[u] == 1
                                 && f.TokenExprArgs[u] == 0 && f.TokenTabArgs[u] == 0;
            if (!anyKind) {
                a.ExpectedKinds = f.GetArgumentKinds(i);
                const int compared = std::min(a.ArgCount, int(a.ExpectedKinds.size()));
                for (int p = 0; p < compared; ++p) {
                    const TObjetArg expected = a.ExpectedKinds[std::size_t(p)];
                    const TObjetArg given = a.ArgKinds[std::size_t(p)];
                    if (given == oa_None || given == expected)
                        continue;
                    for (int k = a.ArgStarts[std::size_t(p)]; k <= a.ArgEnds[std::size_t(p)]; ++k)
                        a.TokenMarks[std::size_t(k)] = false;
                    a.AppendError(expected == oa_Cons
                                      ? QStringLiteral("constante ou fonction attendue mais tableau trouvé")
                                      : QStringLiteral("tableau attendu mais constante/variable/fonction trouvée"));
                }
            }
            const int accepted = acceptedArguments(f, i);
            if (a.ArgCount > accepted) {
                // From the ";" before the first extra argument to the end of the group.
                for (int k = a.ArgStarts[std::size_t(accepted)] - 1; k < close; ++k)
                    a.TokenMarks[std::size_t(k)] = false;
                a.AppendError(TooManyArguments);
            }
            const bool completes = f.TokenKinds[u] != ot_Command || f.TokenResults[u] == or_Graph;
            if (completes && a.ArgCount < accepted) {
                // One default argument is added; the passes then run again on the longer entry.
                a.TextAdded = true;
                int at = close;
                if (a.ArgCount > 0) {
                    InsertSemicolonToken(f, at, 4);
                    ++at;
                }
                const TOperatorTable &t = operatorTable();
                if (a.TableArgsGiven < f.TokenTabArgs[u]) {
                    const TDynVarArray zero = a.ZeroTable ? *a.ZeroTable : [] {
                        TDynVarArray one;
                        one.SetCount(1);
                        return one;
                    }();
                    f.InsertTokenFull(at, f.AddTable(zero), ot_Tableau, t.OperandPriority, 0,
                                      QStringLiteral("Table[0]"), 0, 0, 0, true, 0, or_Tab, 0);
                    ++a.TableArgsGiven;
                } else {
                    f.InsertTokenFull(at, f.AddConstant(ComplexZero), ot_Constante, t.OperandPriority,
                                      0, QStringLiteral("0"), 0, 0, 0, true, 0, or_Cons, 0);
                }
                ResetTokenMarks(a);
                return TPassOutcome::Restart;
            }
        }
    }
    if (!AnyTokenMarkFalse(a))
        return TPassOutcome::Go;
    a.TokensOk = false;
    // The misplaced ";" are shown with the argument errors, in one report.
    SemicolonPlacement(a);
    return TPassOutcome::Stop;
}

TPassOutcome SemicolonPlacement(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    a.TokenMarks.resize(std::size_t(f.TokenCount), true);
    for (int j = f.TokenCount - 1; j >= 0; --j) {
        if (!IsSemicolonToken(f, j))
            continue;
        const int L = TokenLevel(f, j);
        if (j <= 1) {
            if (L <= 4) {
                a.TokenMarks[std::size_t(j)] = false;
                if (a.AnalysisError.isEmpty())
                    a.AnalysisError = SyntaxErrorText();
                else
                    a.AppendError(SyntaxErrorText());
            } else {
                for (int k = j; k < f.TokenCount; ++k)
                    a.TokenMarks[std::size_t(k)] = false;
                a.AnalysisError = TooManyArguments;
            }
            continue;
        }
        if (semicolonInPlace(f, j, L))
            continue;
        bool marked = false;
        for (int i = 0; i < j; ++i) {
            if (!isSingleArgumentCall(f, i, L))
                continue;
            // From the ";" to the token before the group's closing bracket.
            int end = j + 1;
            while (end < f.TokenCount && TokenLevel(f, end) != L - 16)
                ++end;
            for (int k = j; k < end; ++k)
                a.TokenMarks[std::size_t(k)] = false;
            recordSemicolonError(a, TooManyArguments);
            marked = true;
        }
        if (!marked) {
            recordSemicolonError(a, SyntaxErrorText());
            a.TokenMarks[std::size_t(j)] = false;
        }
    }
    if (!AnyTokenMarkFalse(a))
        return TPassOutcome::Go;
    a.TokensOk = false;
    ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 7);
    return TPassOutcome::Stop;
}

} // namespace jorvane
