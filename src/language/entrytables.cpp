// Table literals and square brackets of an entry line, and the order of the passes between the
// compilation passes and the commands: literals, argument checks, constant indexing,
// table-valued calls, semicolons.
#include "language/entrytablepasses.h"

#include "language/cfcomposite.h"
#include "language/compilepasses.h"
#include "values/evalstate.h"
#include "values/tablelisting.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace jorvane {

namespace {

// The operator table, found once: the passes ask for its rows at every token.
const TOperatorTable &tablesTable()
{
    static const TOperatorTable &t = operatorTable();
    return t;
}

// AddTable for a table the pass gives up: the store's new node takes its nodes over instead of
// a copy of them (a literal of 500,000 elements would be copied whole).
TTokenPointer TakeTable(CFcomposite &f, TDynVarArray &&table)
{
    const TTokenPointer p = f.AddTable(TDynVarArray());
    *p.TablePtr = std::move(table);
    return p;
}

TObjetType kindOf(const CFcomposite &f, int i)
{
    return f.TokenKinds[std::size_t(i)];
}

// A message recorded after whatever earlier passes left: a blank and a carriage return apart.
void recordAfterBlank(EntryAnalysis &a, const QString &message)
{
    if (a.AnalysisError.isEmpty())
        a.AnalysisError = message;
    else
        a.AnalysisError += QStringLiteral(" \r") + message;
}

// The end of an analysis by an error in a literal or in the square brackets.
TPassOutcome literalReport(EntryAnalysis &a)
{
    a.TokensOk = false;
    ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 10);
    return TPassOutcome::Stop;
}

// A pass that marked tokens records its message and ends the analysis.
TPassOutcome refuseWhenMarked(EntryAnalysis &a, const QString &message)
{
    if (!AnyTokenMarkFalse(a))
        return TPassOutcome::Go;
    a.TokensOk = false;
    recordAfterBlank(a, message);
    return literalReport(a);
}

// The literals of the entry, left to right: the position of each `table` that starts one.
std::vector<int> literalPositions(const CFcomposite &f)
{
    std::vector<int> found;
    for (int i = 0; i < f.TokenCount; ++i)
        if (IsTableLiteral(f, i) && MatchingClose(f, i + 1) > i + 1)
            found.push_back(i);
    return found;
}

// The elements of the literal group open..close, in the order of the text: runs of tokens
// between the group's own "[" / ";" and the next ";" / "]" of the same group. A row written
// as a bracket group of its own is not an element; its elements are.
std::vector<std::pair<int, int>> literalElements(const CFcomposite &f, int open, int close)
{
    std::vector<std::pair<int, int>> elements;
    std::vector<std::pair<int, int>> groups{{open, close}};
    while (!groups.empty()) {
        const auto [o, c] = groups.back();
        groups.pop_back();
        const int lo = TokenLevel(f, o);
        const auto separator = [&](int k) { return IsSemicolonToken(f, k) && TokenLevel(f, k) == lo + 4; };
        int k = o + 1;
        while (k < c) {
            if (IsOpenBracketToken(f, k) && TokenLevel(f, k) == lo + 6) {
                const int rowClose = MatchingClose(f, k);
                if (rowClose < 0 || rowClose >= c)
                    break;
                groups.emplace_back(k, rowClose);
                k = rowClose + 1;
                while (k < c && !separator(k))
                    ++k;
                ++k;
                continue;
            }
            int e = k;
            while (e < c && !separator(e))
                ++e;
            if (e > k)
                elements.emplace_back(k, e - 1);
            k = e + 1;
        }
    }
    std::sort(elements.begin(), elements.end());
    return elements;
}

// The level of an operand placed right after the separator at `sep` ("[" or ";").
int elementLevel(const CFcomposite &f, int sep)
{
    const int priority = tablesTable().OperandPriority;
    // "[" has the priority 6 and ";" 4 over the depth of their group.
    return IsOpenBracketToken(f, sep) ? TokenLevel(f, sep) - 6 + 6 + priority
                                      : TokenLevel(f, sep) - 4 + priority;
}

bool isFormalVariableToken(const CFcomposite &f, int i)
{
    const TObjetType k = kindOf(f, i);
    return k == ot_FormalVariable || (k == ot_Variable && f.TokenPointers[std::size_t(i)].IsMarker());
}

// An element that must be computed before it can be stored: more than one token, or a single
// token that holds no value of its own (the calculator's x, for instance).
bool elementNeedsValue(const CFcomposite &f, int first, int last)
{
    if (last > first)
        return true;
    const TObjetType k = kindOf(f, first);
    return k != ot_Constante && k != ot_ConstanteComposite && k != ot_Tableau
           && !IsOpenBracketToken(f, first) && !IsCloseBracketToken(f, first)
           && !IsSemicolonToken(f, first);
}

// The sequence of the passes once; Restart when a pass completed the entry.
TPassOutcome runPassesOnce(EntryAnalysis &a)
{
    using Pass = TPassOutcome (*)(EntryAnalysis &);
    for (Pass pass : {&LiteralStructure, &LiteralEmptyElements, &LiteralNoFormalVariables,
                      &LiteralElementValues, &SquareBracketRules, &BuildLiterals, &ArgumentChecks}) {
        const TPassOutcome r = pass(a);
        if (r != TPassOutcome::Go)
            return r;
    }
    TPassOutcome r = IndexConstantTables(a);
    if (r != TPassOutcome::Go)
        return r;
    a.CallFailed = false;
    r = EvaluateTableCalls(a);
    if (r != TPassOutcome::Go)
        return r;
    if (!a.CallFailed) {
        r = IndexConstantTables(a);
        if (r != TPassOutcome::Go)
            return r;
    }
    ResetTokenMarks(a);
    return SemicolonPlacement(a);
}

} // namespace

// ---- Token helpers ------------------------------------------------------------------------

const QString &SyntaxErrorText()
{
    static const QString text = QStringLiteral("erreur de syntaxe");
    return text;
}

int TokenLevel(const CFcomposite &f, int i)
{
    return f.TokenLevels[std::size_t(i)];
}

bool IsOpenParenToken(const CFcomposite &f, int i)
{
    // "=" shares the handler of "(": the text tells them apart.
    return TokenIsRow(f, i, tablesTable().RowOpenParen) && f.TokenTexts[i] == QLatin1String("(");
}

bool IsCloseParenToken(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, tablesTable().RowCloseParen);
}

bool IsOpenBracketToken(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, tablesTable().RowOpenBracket);
}

bool IsCloseBracketToken(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, tablesTable().RowCloseBracket);
}

bool IsSemicolonToken(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, tablesTable().RowSemicolon);
}

bool IsTableOperatorToken(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, tablesTable().RowTable);
}

int MatchingClose(const CFcomposite &f, int open)
{
    if (open < 0 || open >= f.TokenCount)
        return -1;
    const int wanted = TokenLevel(f, open) - 12;
    for (int j = open + 1; j < f.TokenCount; ++j)
        if (TokenLevel(f, j) == wanted)
            return j;
    return -1;
}

std::vector<int> MatchingCloses(const CFcomposite &f)
{
    // From the right, the nearest token of every level seen so far. The levels lie within a few
    // times the token count of each other (a bracket adds 6): they index a vector; a wider
    // spread, which no built-in row gives, is looked up in a map.
    const int n = std::max(f.TokenCount, 0);
    std::vector<int> closes(std::size_t(n), -1);
    const TTokenColumn<std::int32_t> &levels = f.TokenLevels;
    if (n == 0)
        return closes;
    const auto [low, high] = std::minmax_element(levels.begin(), levels.begin() + n);
    const long long spread = (long long)*high - *low;
    if (spread <= 8LL * n + 64) {
        const int base = *low;
        std::vector<int> nearest(std::size_t(spread) + 1, -1);
        for (int j = n - 1; j >= 0; --j) {
            const long long wanted = (long long)levels[std::size_t(j)] - 12 - base;
            if (wanted >= 0 && wanted <= spread)
                closes[std::size_t(j)] = nearest[std::size_t(wanted)];
            nearest[std::size_t(levels[std::size_t(j)] - base)] = j;
        }
        return closes;
    }
    std::unordered_map<int, int> nearest;
    for (int j = n - 1; j >= 0; --j) {
        const auto it = nearest.find(TokenLevel(f, j) - 12);
        if (it != nearest.end())
            closes[std::size_t(j)] = it->second;
        nearest[TokenLevel(f, j)] = j;
    }
    return closes;
}

bool IsTableLiteral(const CFcomposite &f, int i)
{
    return IsTableOperatorToken(f, i) && IsOpenBracketToken(f, i + 1)
           && !(i + 2 < f.TokenCount && kindOf(f, i + 2) == ot_Tableau);
}

QString JoinedTokenText(const CFcomposite &f, int first, int last)
{
    const int from = std::max(first, 0), to = std::min(last, f.TokenCount - 1);
    qsizetype length = 0;
    for (int i = from; i <= to; ++i)
        length += f.TokenTexts[i].size();
    QString text;
    if (length > 0)
        text.reserve(length);
    for (int i = from; i <= to; ++i)
        text += f.TokenTexts[i];
    return text;
}

void ResetTokenMarks(EntryAnalysis &a)
{
    a.TokenMarks.assign(std::size_t(a.Compiled ? a.Compiled->TokenCount : 0), true);
}

bool AnyTokenMarkFalse(const EntryAnalysis &a)
{
    return std::find(a.TokenMarks.begin(), a.TokenMarks.end(), false) != a.TokenMarks.end();
}

TTokenRecord AddedSemicolonToken(int level)
{
    const TOperatorTable &t = tablesTable();
    TTokenRecord r;
    r.Pointer = TTokenPointer::FromOpFunction(t.OpFunctions[std::size_t(t.RowSemicolon)]);
    r.Kind = ot_OpUnaire;
    r.Level = level;
    r.MaxArgs = 1;
    r.Text = QStringLiteral(";");
    r.MinArgs = 1;
    r.Flag = true;
    return r;
}

void InsertSemicolonToken(CFcomposite &f, int pos, int level)
{
    f.InsertTokenRecord(pos, AddedSemicolonToken(level));
}

TComplexData EvaluateTokenRange(const CFcomposite &f, int first, int last, bool removeAllBrackets,
                                TTableResult &table)
{
    table.reset();
    TComplexData value = ComplexZero;
    if (first < 0 || last < first || last >= f.TokenCount)
        return value;
    CFcomposite temp;
    temp.CopyTokenRange(&f, first, last);
    if (removeAllBrackets)
        RemoveBrackets(temp);
    else
        RemoveParentheses(temp);
    if (!ExtractExpressionArguments(temp))
        return value;
    Evaluate(temp, ComplexZero, ComplexZero, ComplexZero, table, value);
    return value;
}

// ---- Table literals -----------------------------------------------------------------------

TPassOutcome LiteralStructure(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    const int n = f.TokenCount;
    TMatchingCloses closes(f);
    // Rows written side by side, "][": the separators the user left out are added, all at
    // once (a separator changes no bracket and so no literal's end), and the passes start
    // again. A literal that is wrong is reported on the list with the separators before it.
    std::vector<TTokenInsertion> separators;
    int checkedTo = -1; // the rows up to here are done
    // The marks are given as positions in the list as it was.
    const auto report = [&](std::initializer_list<int> marks) {
        if (!separators.empty()) {
            f.SpliceTokens(separators);
            a.TextAdded = true;
        }
        ResetTokenMarks(a);
        for (int at : marks) {
            int shift = 0;
            for (const TTokenInsertion &s : separators)
                shift += s.Position <= at ? 1 : 0;
            a.TokenMarks[std::size_t(at + shift)] = false;
        }
        a.AnalysisError = SyntaxErrorText();
        return literalReport(a);
    };
    for (int i = 0; i < n; ++i) {
        if (!IsTableOperatorToken(f, i))
            continue;
        if (IsOpenBracketToken(f, i + 1)) {
            const int close = closes[std::size_t(i + 1)];
            if (close < 0 || !IsCloseBracketToken(f, close))
                return report({close < 0 ? i + 1 : close});
            for (int k = std::max(i + 2, checkedTo + 1); k < close; ++k)
                if (IsCloseBracketToken(f, k) && IsOpenBracketToken(f, k + 1))
                    separators.push_back({k + 1, AddedSemicolonToken(4)});
            checkedTo = std::max(checkedTo, close - 1);
            continue;
        }
        if (i + 1 < n && IsOpenParenToken(f, i + 1)) {
            const int close = closes[std::size_t(i + 1)];
            if (close >= 0 && !IsCloseBracketToken(f, close))
                return report({i + 1, close});
            return report({i + 1});
        }
        return report({i + 1 < n ? i + 1 : i});
    }
    if (separators.empty())
        return TPassOutcome::Go;
    f.SpliceTokens(separators);
    a.TextAdded = true;
    return TPassOutcome::Restart;
}

TPassOutcome LiteralEmptyElements(EntryAnalysis &a)
{
    // Every ";" inside a literal, left to right, gets a 0 after it when an element is missing
    // there, then a 0 before it when one is missing there. The zeros only fill places, so each
    // ";" is decided once on the list as it was, knowing the zeros its left neighbour got.
    CFcomposite &f = *a.Compiled;
    const int n = f.TokenCount;
    TMatchingCloses closes(f);
    std::vector<TTokenInsertion> zeros;
    const auto zero = [&f](int level) {
        TTokenRecord r;
        r.Pointer = f.AddConstant(ComplexZero);
        r.Kind = ot_Constante;
        r.Level = level;
        r.Text = QStringLiteral("0");
        r.Flag = true;
        r.Result = or_Cons;
        return r;
    };
    int end = -1;            // the tokens before it are inside a literal
    int zeroAfter = -1;      // the last ";" that got a 0 after it
    for (int k = 0; k < n; ++k) {
        if (IsTableLiteral(f, k) && closes[std::size_t(k + 1)] > k + 1)
            end = std::max(end, closes[std::size_t(k + 1)]);
        if (k >= end || !IsSemicolonToken(f, k))
            continue;
        const int level = TokenLevel(f, k) + 1;
        const bool after = IsCloseBracketToken(f, k + 1) || IsSemicolonToken(f, k + 1);
        TTokenRecord afterZero;
        if (after) {
            afterZero = zero(level);
            zeroAfter = k;
        }
        if (IsOpenBracketToken(f, k - 1) || (IsSemicolonToken(f, k - 1) && zeroAfter != k - 1))
            zeros.push_back({k, zero(level)});
        if (after)
            zeros.push_back({k + 1, afterZero});
    }
    if (!zeros.empty()) {
        f.SpliceTokens(zeros);
        a.TextAdded = true;
    }
    ResetTokenMarks(a);
    return TPassOutcome::Go;
}

TPassOutcome LiteralNoFormalVariables(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    for (int i : literalPositions(f)) {
        const int close = MatchingClose(f, i + 1);
        for (int k = i + 2; k < close; ++k)
            if (isFormalVariableToken(f, k))
                a.TokenMarks[std::size_t(k)] = false;
    }
    return refuseWhenMarked(a, QStringLiteral("argument(s) formel(s) non autorisé(s) dans la "
                                              "définition d'un tableau"));
}

TPassOutcome LiteralElementValues(EntryAnalysis &a)
{
    // Literals left to right, each element in turn: its value replaces it. An element holds
    // the literals written inside it, which go with it; the others are untouched by the
    // replacements, so all are found on the list as it was and replaced together (in the
    // same order, so the stores fill as before).
    CFcomposite &f = *a.Compiled;
    const int n = f.TokenCount;
    TMatchingCloses closes(f);
    std::vector<TTokenInsertion> values;
    std::vector<bool> removed(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        if (!IsTableLiteral(f, i) || closes[std::size_t(i + 1)] <= i + 1 || removed[std::size_t(i)])
            continue;
        for (const auto &[first, last] : literalElements(f, i + 1, closes[std::size_t(i + 1)])) {
            if (!elementNeedsValue(f, first, last))
                continue;
            const QString text = JoinedTokenText(f, first, last);
            const int level = elementLevel(f, first - 1);
            TComplexData value = ComplexZero;
            TTableResult table;
            try {
                value = EvaluateTokenRange(f, first, last, false, table);
            } catch (const std::exception &) {
                value = ComplexZero;
                table.reset();
            }
            // An element that fails is 0; its error does not stop the analysis.
            evalState().clearErrors();
            TTokenRecord r;
            // An element whose value is a table is kept whole, as a sub-table.
            r.Pointer = table ? TakeTable(f, std::move(*table)) : f.AddConstant(value);
            r.Kind = table ? ot_Tableau : ot_Constante;
            r.Level = level;
            r.Text = text;
            r.Result = table ? or_Tab : or_Cons;
            values.push_back({first, r});
            std::fill(removed.begin() + first, removed.begin() + last + 1, true);
        }
    }
    // A literal left out of an earlier one's elements (after a row, before the next ";") comes
    // after that one's elements but may stand before some of them.
    std::stable_sort(values.begin(), values.end(),
                     [](const TTokenInsertion &x, const TTokenInsertion &y) {
                         return x.Position < y.Position;
                     });
    if (!values.empty())
        f.SpliceTokens(values, removed);
    ResetTokenMarks(a);
    return TPassOutcome::Go;
}

TPassOutcome SquareBracketRules(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    const int n = f.TokenCount;
    TMatchingCloses closes(f);
    std::vector<bool> allowed(std::size_t(n), false);
    // The literals' spans: +1 where one starts, -1 after its end; made at the first literal.
    std::vector<int> spans;
    const auto allowGroup = [&](int open) {
        allowed[std::size_t(open)] = true;
        const int close = closes[std::size_t(open)];
        if (close >= 0)
            allowed[std::size_t(close)] = true;
    };
    // The last "(" or "[" met at each level.
    std::unordered_map<int, int> lastOpen;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (IsOpenParenToken(f, i - 1) || IsOpenBracketToken(f, i - 1)))
            lastOpen[TokenLevel(f, i - 1)] = i - 1;
        if (IsTableLiteral(f, i)) {
            const int close = closes[std::size_t(i + 1)];
            const int end = close < 0 ? n - 1 : close;
            if (spans.empty())
                spans.assign(std::size_t(n) + 1, 0);
            ++spans[std::size_t(i + 1)];
            --spans[std::size_t(end + 1)];
            if (close >= 0 && IsOpenBracketToken(f, close + 1))
                allowGroup(close + 1);
            continue;
        }
        if (!IsOpenBracketToken(f, i) || i == 0)
            continue;
        const int before = i - 1;
        if (kindOf(f, before) == ot_Tableau || f.TokenResults[std::size_t(before)] == or_Tab) {
            allowGroup(i);
        } else if (IsCloseParenToken(f, before)) {
            // The ")" that ends the arguments of a table-valued function.
            const auto found = lastOpen.find(TokenLevel(f, before) + 12);
            const int open = found == lastOpen.end() ? -1 : found->second;
            if (open >= 1 && IsOpenParenToken(f, open)
                && f.TokenResults[std::size_t(open - 1)] == or_Tab)
                allowGroup(i);
        }
    }
    ResetTokenMarks(a);
    int inside = 0;
    for (int i = 0; i < n; ++i) {
        if (!spans.empty())
            inside += spans[std::size_t(i)];
        if ((IsOpenBracketToken(f, i) || IsCloseBracketToken(f, i)) && !allowed[std::size_t(i)]
            && inside == 0)
            a.TokenMarks[std::size_t(i)] = false;
    }
    return refuseWhenMarked(a, QStringLiteral("crochets réservés pour la définition des tableaux "
                                              "(cf. l'opérateur \"table\")"));
}

TPassOutcome BuildLiterals(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    // While the analysis completes the entry, the literals stay as typed: the completed text is
    // shown instead of a value.
    if (a.TextAdded)
        return TPassOutcome::Go;
    // Each literal is read on the list as it was; the tables replace them together.
    const int n = f.TokenCount;
    TMatchingCloses closes(f);
    std::vector<TTokenInsertion> tables;
    std::vector<bool> removed(std::size_t(n), false);
    int shift = 0; // how many tokens the literals before the current one give up
    for (int i = 0; i < n; ++i) {
        if (!IsTableLiteral(f, i))
            continue;
        const int open = i + 1;
        const int close = closes[std::size_t(open)];
        if (close < 0)
            continue;
        // Dimension d is the d-th distinct level of the group's "[" tokens.
        std::vector<int> dimLevels;
        for (int k = open; k < close; ++k)
            if (IsOpenBracketToken(f, k))
                dimLevels.push_back(TokenLevel(f, k));
        dimLevels.resize(std::size_t(SortDistinctIntegers(dimLevels, 0)));
        const auto dimensionOf = [&](int level) {
            return int(std::lower_bound(dimLevels.begin(), dimLevels.end(), level) - dimLevels.begin()) + 1;
        };
        a.BuiltTable = std::make_unique<TDynVarArray>();
        a.IndexPath.clear();
        a.DimSizes.clear();
        for (int k = open; k < close; ++k) {
            if (IsOpenBracketToken(f, k)) {
                const std::size_t d = std::size_t(dimensionOf(TokenLevel(f, k)));
                if (a.IndexPath.size() < d) {
                    a.IndexPath.resize(d, 0);
                    a.DimSizes.resize(d, 1);
                }
            } else if (IsCloseBracketToken(f, k)) {
                const int d = dimensionOf(TokenLevel(f, k) + 12);
                a.IndexPath.resize(std::size_t(std::max(d - 1, 0)));
                a.DimSizes.resize(a.IndexPath.size());
            } else if (IsSemicolonToken(f, k)) {
                if (!a.IndexPath.empty()) {
                    a.DimSizes.back() = ++a.IndexPath.back() + 1;
                }
            } else if ((kindOf(f, k) == ot_Constante || kindOf(f, k) == ot_ConstanteComposite
                        || kindOf(f, k) == ot_Tableau)
                       && (IsOpenBracketToken(f, k - 1) || IsSemicolonToken(f, k - 1))) {
                if (!EnsureTableLastDims(a.BuiltTable, a.DimSizes)) {
                    // Refused by the table size limit, which has warned.
                    a.AnalysisError = evalState().ErrorText;
                    evalState().clearErrors();
                    if (!tables.empty())
                        f.SpliceTokens(tables, removed);
                    ResetTokenMarks(a);
                    for (int m = i; m <= close; ++m)
                        a.TokenMarks[std::size_t(m - shift)] = false;
                    return literalReport(a);
                }
                if (kindOf(f, k) != ot_Tableau) {
                    StoreConstantTokenInTable(*a.BuiltTable, a.IndexPath, k, f);
                } else if (const TDynVarArray *element = f.TokenPointers[std::size_t(k)].AsTable()) {
                    // A table written as an element becomes that element's subtree.
                    TDynVarArray *node = a.BuiltTable.get();
                    for (int index : a.IndexPath)
                        node = node ? node->GetChild(index) : nullptr;
                    if (node)
                        *node = *element;
                }
            }
        }
        TTokenRecord r;
        r.Pointer = TakeTable(f, std::move(*a.BuiltTable));
        r.Kind = ot_Tableau;
        r.Level = TokenLevel(f, i);
        r.Text = JoinedTokenText(f, i, close);
        r.Flag = true;
        r.Result = or_Tab;
        tables.push_back({i, r});
        std::fill(removed.begin() + i, removed.begin() + close + 1, true);
        shift += close - i;
        a.BuiltTable.reset();
        i = close; // the literals inside went with it
    }
    if (!tables.empty())
        f.SpliceTokens(tables, removed);
    ResetTokenMarks(a);
    return TPassOutcome::Go;
}

// ---- The sequence -------------------------------------------------------------------------

bool RunTableAndArgumentPasses(EntryAnalysis &a)
{
    if (!a.Compiled)
        return false;
    // Every completion adds a token the user did not type; an entry needs at most a few per
    // token, so a longer run means a pass keeps undoing another and the entry is refused.
    const int maxRounds = 64 + 8 * a.Compiled->TokenCount;
    for (int round = 0; round <= maxRounds; ++round) {
        if (round > 0)
            ComputeLevels(a);
        const TPassOutcome r = runPassesOnce(a);
        if (r == TPassOutcome::Go) {
            ResetTokenMarks(a);
            return true;
        }
        if (r == TPassOutcome::Stop)
            return false;
    }
    ResetTokenMarks(a);
    a.TokensOk = false;
    return ReportAnalysisError(a, SyntaxErrorText(), a.TokenMarks, 7);
}

} // namespace jorvane
