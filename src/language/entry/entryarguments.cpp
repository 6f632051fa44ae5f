// The argument checks of an entry line (kind and number of the arguments of every call, with
// the completion of missing ones) and the check that every ";" separates something.
#include "language/entry/entrytablepasses.h"

#include "common/text/textutils.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// A one-argument function (or a graph or operator command) followed by its bracket group; the
// ";" of that group stand at the group's level + 4.
bool isSingleArgumentCall(const CFcomposite &f, int i)
{
    const auto u = std::size_t(i);
    const TObjetType k = f.TokenKinds[u];
    const bool function = k == ot_OpUnaire || k == ot_OpUnaireComposite
                          || (k == ot_Command && (f.TokenResults[u] == or_Graph || f.TokenResults[u] == or_Op));
    return function && f.TokenMaxArgs[u] == 1 && i + 1 < f.TokenCount && opensArguments(f, i + 1)
           && TokenLevel(f, i) < TokenLevel(f, i + 1) + 4;
}

// For every ";" (level L), true when it separates the arguments of a call, the elements of a
// literal or the indices of a table: a token before it opens such a group at its level. One
// pass from the left keeps what the tokens met so far open.
std::vector<bool> semicolonsInPlace(const CFcomposite &f)
{
    const int operand = operatorTable().OperandPriority;
    const int n = f.TokenCount;
    std::vector<bool> inPlace(std::size_t(std::max(n, 0)), false);
    // A call of several arguments: the level of its ";" (bracket level + 4) -> its lowest level.
    std::unordered_map<int, int> calls;
    // The lowest `table` operator followed by "[".
    int lowestTable = std::numeric_limits<int>::max();
    // Tables indexed by "[": the level of their ";".
    std::unordered_set<int> indexed;
    for (int j = 0; j < n; ++j) {
        if (IsSemicolonToken(f, j)) {
            const int L = TokenLevel(f, j);
            const auto c = calls.find(L);
            inPlace[std::size_t(j)] = (c != calls.end() && c->second < L) || lowestTable < L
                                      || indexed.count(L) > 0;
        }
        // Token j joins what the ";" after it see.
        const auto u = std::size_t(j);
        const TObjetType k = f.TokenKinds[u];
        const TObjetRes r = f.TokenResults[u];
        if (j + 1 >= n)
            continue;
        if (opensArguments(f, j + 1)
            && (((k == ot_OpUnaire || k == ot_OpUnaireComposite || k == ot_Tableau
                  || (k == ot_Command && (r == or_Graph || r == or_Op)))
                 && f.TokenMaxArgs[u] >= 2)
                || (k == ot_Command && r == or_Tab))) {
            const int L = TokenLevel(f, j + 1) + 4;
            const auto c = calls.find(L);
            if (c == calls.end())
                calls.emplace(L, TokenLevel(f, j));
            else
                c->second = std::min(c->second, TokenLevel(f, j));
        }
        if (IsTableOperatorToken(f, j) && IsOpenBracketToken(f, j + 1))
            lowestTable = std::min(lowestTable, TokenLevel(f, j));
        if (k == ot_Tableau && IsOpenBracketToken(f, j + 1))
            indexed.insert(TokenLevel(f, j) - operand + 4 + 6);
    }
    return inPlace;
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
    // The calls by level from top - 1 down to 0, each level from the left. Nothing below
    // changes the list before the pass returns.
    std::vector<int> calls;
    for (int i = 0; i < f.TokenCount; ++i)
        if (TokenLevel(f, i) >= 0 && TokenLevel(f, i) < top && isArgumentCandidate(f, i))
            calls.push_back(i);
    std::stable_sort(calls.begin(), calls.end(),
                     [&f](int p, int q) { return TokenLevel(f, p) > TokenLevel(f, q); });
    TMatchingCloses closes(f);
    // The ";" of every level, in order: the separators of a group are found without a walk
    // over the group.
    std::unordered_map<int, std::vector<int>> semicolons;
    for (int k = 0; k < f.TokenCount; ++k)
        if (IsSemicolonToken(f, k))
            semicolons[TokenLevel(f, k)].push_back(k);
    std::optional<TTableRanges> ranges;
    // The arguments missing at the end of calls, all given at once: a default changes no
    // other call's arguments. The passes then run again on the longer entry.
    std::vector<TTokenInsertion> defaults;
    {
        for (const int i : calls) {
            const auto u = std::size_t(i);
            if (i == f.TokenCount - 1) {
                a.TokenMarks[u] = false;
                a.AnalysisError = TooManyArguments;
                continue;
            }
            if (!opensArguments(f, i + 1))
                continue;
            const int open = i + 1;
            const int close = closes[std::size_t(open)];
            if (close < 0)
                continue;
            // The arguments, split at the ";" of the group's own depth.
            a.ArgStarts.clear();
            a.ArgEnds.clear();
            a.ArgKinds.clear();
            if (close > open + 1) {
                int start = open + 1;
                const auto own = semicolons.find(TokenLevel(f, open) + 4);
                if (own != semicolons.end()) {
                    const std::vector<int> &at = own->second;
                    for (auto k = std::upper_bound(at.begin(), at.end(), open);
                         k != at.end() && *k < close; ++k) {
                        a.ArgStarts.push_back(start);
                        a.ArgEnds.push_back(*k - 1);
                        start = *k + 1;
                    }
                }
                a.ArgStarts.push_back(start);
                a.ArgEnds.push_back(close - 1);
            }
            a.ArgCount = int(a.ArgStarts.size());
            a.TableArgsGiven = 0;
            if (!ranges)
                ranges.emplace(f);
            for (int p = 0; p < a.ArgCount; ++p) {
                const int kind = ranges->Query(a.ArgStarts[std::size_t(p)], a.ArgEnds[std::size_t(p)]);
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
            for (; completes && a.ArgCount < accepted; ++a.ArgCount) {
                a.TextAdded = true;
                if (a.ArgCount > 0)
                    defaults.push_back({close, AddedSemicolonToken(4)});
                const TOperatorTable &t = operatorTable();
                TTokenRecord r;
                r.Level = t.OperandPriority;
                r.Flag = true;
                if (a.TableArgsGiven < f.TokenTabArgs[u]) {
                    const TDynVarArray zero = a.ZeroTable ? *a.ZeroTable : [] {
                        TDynVarArray one;
                        one.SetCount(1);
                        return one;
                    }();
                    r.Pointer = f.AddTable(zero);
                    r.Kind = ot_Tableau;
                    r.Text = QStringLiteral("Table[0]");
                    r.Result = or_Tab;
                    ++a.TableArgsGiven;
                } else {
                    r.Pointer = f.AddConstant(ComplexZero);
                    r.Kind = ot_Constante;
                    r.Text = QStringLiteral("0");
                    r.Result = or_Cons;
                }
                defaults.push_back({close, r});
            }
        }
    }
    if (!defaults.empty()) {
        std::stable_sort(defaults.begin(), defaults.end(),
                         [](const TTokenInsertion &x, const TTokenInsertion &y) {
                             return x.Position < y.Position;
                         });
        f.SpliceTokens(defaults);
        ResetTokenMarks(a);
        return TPassOutcome::Restart;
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
    const std::vector<bool> inPlace = semicolonsInPlace(f);
    const int n = f.TokenCount;
    // The one-argument calls by the level of the ";" of their group, from the left.
    std::unordered_map<int, std::vector<int>> singleCalls;
    for (int i = 0; i < n; ++i)
        if (isSingleArgumentCall(f, i))
            singleCalls[TokenLevel(f, i + 1) + 4].push_back(i);
    // After every ";" (level L), the first token of level L - 16: the end of what a ";" too
    // many in a call marks. Found from the right, with the nearest token of every level.
    std::vector<int> groupEnd(std::size_t(std::max(n, 0)), n);
    {
        std::unordered_map<int, int> nearest;
        for (int j = n - 1; j >= 0; --j) {
            if (IsSemicolonToken(f, j)) {
                const auto it = nearest.find(TokenLevel(f, j) - 16);
                if (it != nearest.end())
                    groupEnd[std::size_t(j)] = it->second;
            }
            nearest[TokenLevel(f, j)] = j;
        }
    }
    // The marked ranges, added up once at the end (they overlap).
    std::vector<int> ranges(std::size_t(std::max(n, 0)) + 1, 0);
    for (int j = n - 1; j >= 0; --j) {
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
        if (inPlace[std::size_t(j)])
            continue;
        // Every one-argument call before it whose group is at its level: the ";" and what
        // follows up to the group's closing bracket are marked, once per call.
        std::ptrdiff_t calls = 0;
        if (const auto c = singleCalls.find(L); c != singleCalls.end())
            calls = std::lower_bound(c->second.begin(), c->second.end(), j) - c->second.begin();
        if (calls > 0) {
            ++ranges[std::size_t(j)];
            --ranges[std::size_t(groupEnd[std::size_t(j)])];
            for (std::ptrdiff_t c = 0; c < calls; ++c)
                recordSemicolonError(a, TooManyArguments);
        } else {
            recordSemicolonError(a, SyntaxErrorText());
            a.TokenMarks[std::size_t(j)] = false;
        }
    }
    for (int k = 0, open = 0; k < n; ++k) {
        open += ranges[std::size_t(k)];
        if (open > 0)
            a.TokenMarks[std::size_t(k)] = false;
    }
    if (!AnyTokenMarkFalse(a))
        return TPassOutcome::Go;
    a.TokensOk = false;
    ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 7);
    return TPassOutcome::Stop;
}

} // namespace jorvane
