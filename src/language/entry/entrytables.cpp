// Table literals and square brackets of an entry line, and the order of the passes between the
// compilation passes and the commands: literals, argument checks, constant indexing,
// table-valued calls, semicolons.
#include "language/entry/entrytablepasses.h"

#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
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
std::vector<int> literalPositions(const CFcomposite &f, TMatchingCloses &closes)
{
    std::vector<int> found;
    for (int i = 0; i < f.TokenCount; ++i)
        if (IsTableLiteral(f, i) && closes[std::size_t(i + 1)] > i + 1)
            found.push_back(i);
    return found;
}

// The elements of the literal group open..close, in the order of the text: runs of tokens
// between the group's own "[" / ";" and the next ";" / "]" of the same group. A row written
// as a bracket group of its own is not an element; its elements are. A bracket group inside
// an element (an argument list, a literal written in it) holds no separator of this group
// and is passed over whole, so that each token is looked at once however deep it lies.
std::vector<std::pair<int, int>> literalElements(const CFcomposite &f, TMatchingCloses &closes,
                                                 int open, int close)
{
    std::vector<std::pair<int, int>> elements;
    std::vector<std::pair<int, int>> groups{{open, close}};
    while (!groups.empty()) {
        // Plain copies, not a structured binding: clang 14 refuses a lambda capturing one.
        const int o = groups.back().first;
        const int c = groups.back().second;
        groups.pop_back();
        const int lo = TokenLevel(f, o);
        const auto separator = [&](int k) { return IsSemicolonToken(f, k) && TokenLevel(f, k) == lo + 4; };
        // The token after e, over the group e opens when it opens one inside o..c.
        const auto next = [&](int e) {
            if (IsOpenBracketToken(f, e) || IsOpenParenToken(f, e)) {
                const int end = closes[std::size_t(e)];
                if (end > e && end < c)
                    return end + 1;
            }
            return e + 1;
        };
        int k = o + 1;
        while (k < c) {
            if (IsOpenBracketToken(f, k) && TokenLevel(f, k) == lo + 6) {
                const int rowClose = closes[std::size_t(k)];
                if (rowClose < 0 || rowClose >= c)
                    break;
                groups.emplace_back(k, rowClose);
                k = rowClose + 1;
                while (k < c && !separator(k))
                    k = next(k);
                ++k;
                continue;
            }
            int e = k;
            while (e < c && !separator(e))
                e = next(e);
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

// Evaluates Temp, tokens copied from the line, as a function of their own: prepared with
// `removeAllBrackets` ? RemoveBrackets : RemoveParentheses and the expression arguments
// extracted, with every variable 0.
TComplexData evaluateCopiedTokens(CFcomposite &temp, bool removeAllBrackets, TTableResult &table)
{
    TComplexData value = ComplexZero;
    if (removeAllBrackets)
        RemoveBrackets(temp);
    else
        RemoveParentheses(temp);
    if (!ExtractExpressionArguments(temp))
        return value;
    Evaluate(temp, ComplexZero, ComplexZero, ComplexZero, table, value);
    return value;
}

// The value of an element of a literal: a table, kept whole as a sub-table, or a number.
struct TElementValue {
    TComplexData Value = ComplexZero;
    TTableResult Table;
};

// The token that stands for an element's value in the list of `f`, at `level`.
TTokenRecord elementValueToken(CFcomposite &f, TElementValue &&v, int level, const QString &text)
{
    TTokenRecord r;
    r.Pointer = v.Table ? TakeTable(f, std::move(*v.Table)) : f.AddConstant(v.Value);
    r.Kind = v.Table ? ot_Tableau : ot_Constante;
    r.Level = level;
    r.Text = text;
    r.Result = v.Table ? or_Tab : or_Cons;
    return r;
}

// The token of a literal's table, in place of the literal at first..last of `source`.
TTokenRecord literalTableToken(CFcomposite &f, TDynVarArray &&table, const CFcomposite &source,
                               int first, int last)
{
    TTokenRecord r;
    r.Pointer = TakeTable(f, std::move(table));
    r.Kind = ot_Tableau;
    r.Level = TokenLevel(source, first);
    r.Text = JoinedTokenText(source, first, last);
    r.Flag = true;
    r.Result = or_Tab;
    return r;
}

// The table of the literal at i (its `table` token; its "[" closes at close) of `f`, whose
// elements are single tokens (numbers and tables). False when the table size limit refused it:
// it has warned, and its message is in the error texts.
bool buildLiteralTable(EntryAnalysis &a, CFcomposite &f, int i, int close, TDynVarArray &built)
{
    const int open = i + 1;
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
            if (!EnsureTableLastDims(a.BuiltTable, a.DimSizes))
                return false;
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
    built = std::move(*a.BuiltTable);
    a.BuiltTable.reset();
    return true;
}

// The literals written in tokens first..last of `f`, but not inside one another: the first
// and last tokens of each.
std::vector<std::pair<int, int>> literalsWithin(const CFcomposite &f, TMatchingCloses &closes,
                                                int first, int last)
{
    std::vector<std::pair<int, int>> found;
    for (int k = first; k <= last; ++k) {
        if (!IsTableLiteral(f, k))
            continue;
        const int close = closes[std::size_t(k + 1)];
        if (close > k + 1 && close <= last) {
            found.emplace_back(k, close);
            k = close;
        }
    }
    return found;
}

bool nestedLiteralTable(EntryAnalysis &a, TMatchingCloses &closes, int i, int close,
                        TDynVarArray &built);

// The value of the element first..last of a literal of the line. A literal written in the
// element has no value as it stands: each is built into its table first (the innermost
// first), and the element is evaluated with the tables in their places. An element that fails
// is 0, and its error does not stop the analysis. False when the table size limit refused a
// literal in it (it has warned).
bool elementValue(EntryAnalysis &a, TMatchingCloses &closes, int first, int last,
                  TElementValue &out)
{
    const CFcomposite &f = *a.Compiled;
    const std::vector<std::pair<int, int>> inner = literalsWithin(f, closes, first, last);
    try {
        if (inner.empty()) {
            out.Value = EvaluateTokenRange(f, first, last, false, out.Table);
        } else {
            std::vector<TDynVarArray> tables(inner.size());
            for (std::size_t j = 0; j < inner.size(); ++j)
                if (!nestedLiteralTable(a, closes, inner[j].first, inner[j].second, tables[j]))
                    return false;
            if (inner.size() == 1 && inner.front() == std::pair(first, last)) {
                out.Table = std::make_unique<TDynVarArray>(std::move(tables.front()));
            } else {
                // The element's own tokens, each literal in it replaced by a token of its
                // table. On the heap: the frames of nested literals pile up.
                std::vector<std::pair<int, int>> pieces;
                std::vector<int> positions; // of the tables in the copy
                int from = first, copied = 0;
                for (const auto &[start, end] : inner) {
                    if (start > from) {
                        pieces.emplace_back(from, start - 1);
                        copied += start - from;
                    }
                    positions.push_back(copied);
                    from = end + 1;
                }
                if (from <= last)
                    pieces.emplace_back(from, last);
                auto temp = std::make_unique<CFcomposite>();
                temp->CopyTokenRanges(&f, pieces);
                std::vector<TTokenInsertion> insertions;
                for (std::size_t j = 0; j < inner.size(); ++j)
                    insertions.push_back({positions[j],
                                          literalTableToken(*temp, std::move(tables[j]), f,
                                                            inner[j].first, inner[j].second)});
                temp->SpliceTokens(insertions);
                out.Value = evaluateCopiedTokens(*temp, false, out.Table);
            }
        }
    } catch (const std::exception &) {
        out.Value = ComplexZero;
        out.Table.reset();
    }
    evalState().clearErrors();
    return true;
}

// The table of a literal written inside an element of another (its `table` token at i, its
// "[" closing at close), its own elements computed as elementValue gives them.
bool nestedLiteralTable(EntryAnalysis &a, TMatchingCloses &closes, int i, int close,
                        TDynVarArray &built)
{
    const CFcomposite &f = *a.Compiled;
    // The literal's own tokens, each element that needs computing replaced by its value.
    std::vector<std::pair<int, int>> pieces;
    std::vector<std::pair<int, TElementValue>> values; // position in the copy, value
    std::vector<std::pair<int, int>> replaced;
    int from = i, copied = 0;
    for (const auto &[first, last] : literalElements(f, closes, i + 1, close)) {
        if (!elementNeedsValue(f, first, last))
            continue;
        TElementValue v;
        if (!elementValue(a, closes, first, last, v))
            return false;
        pieces.emplace_back(from, first - 1); // an element follows its "[" or ";"
        copied += first - from;
        values.emplace_back(copied, std::move(v));
        replaced.emplace_back(first, last);
        from = last + 1;
    }
    pieces.emplace_back(from, close);
    auto temp = std::make_unique<CFcomposite>();
    temp->CopyTokenRanges(&f, pieces);
    std::vector<TTokenInsertion> insertions;
    for (std::size_t j = 0; j < values.size(); ++j) {
        const auto &[first, last] = replaced[j];
        insertions.push_back({values[j].first,
                              elementValueToken(*temp, std::move(values[j].second),
                                                elementLevel(f, first - 1),
                                                JoinedTokenText(f, first, last))});
    }
    temp->SpliceTokens(insertions);
    return buildLiteralTable(a, *temp, 0, temp->TokenCount - 1, built);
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
    r = RefuseUnresolvedIndices(a);
    if (r != TPassOutcome::Go)
        return r;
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
    // A table as the first element is built like any other (the evaluator's `table` makes no
    // table: table[w;3] with a stored table w, or a literal computed in the first element,
    // would come out as 0).
    return IsTableOperatorToken(f, i) && IsOpenBracketToken(f, i + 1);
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
    return evaluateCopiedTokens(temp, removeAllBrackets, table);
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
    TMatchingCloses closes(f);
    // The literals written inside one another are looked at once, with the outermost.
    int from = 0;
    for (int i : literalPositions(f, closes)) {
        const int close = closes[std::size_t(i + 1)];
        for (int k = std::max(i + 2, from); k < close; ++k)
            if (isFormalVariableToken(f, k))
                a.TokenMarks[std::size_t(k)] = false;
        from = std::max(from, close);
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
        const int close = closes[std::size_t(i + 1)];
        for (const auto &[first, last] : literalElements(f, closes, i + 1, close)) {
            if (!elementNeedsValue(f, first, last))
                continue;
            TElementValue value;
            if (!elementValue(a, closes, first, last, value)) {
                // A literal in the element is larger than the table size limit allows.
                a.AnalysisError = evalState().ErrorText;
                evalState().clearErrors();
                ResetTokenMarks(a);
                std::fill(a.TokenMarks.begin() + i, a.TokenMarks.begin() + close + 1, false);
                return literalReport(a);
            }
            values.push_back({first, elementValueToken(f, std::move(value), elementLevel(f, first - 1),
                                                       JoinedTokenText(f, first, last))});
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
        const int close = closes[std::size_t(i + 1)];
        if (close < 0)
            continue;
        TDynVarArray built;
        if (!buildLiteralTable(a, f, i, close, built)) {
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
        tables.push_back({i, literalTableToken(f, std::move(built), f, i, close)});
        std::fill(removed.begin() + i, removed.begin() + close + 1, true);
        shift += close - i;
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
