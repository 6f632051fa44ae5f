// Tables known during the analysis of an entry line: constant indices such as t[2] or
// t[1-3;0] are resolved into the element or sub-table they select, and table-valued calls
// whose arguments are constant are evaluated once, into one table token.
#include "language/entry/entrytablepasses.h"

#include "common/text/numberformat.h"
#include "common/maths/rounding.h"
#include "language/hosts/analysishost.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/optable/oplookup.h"
#include "values/evalstate.h"
#include "values/tablelisting.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace jorvane {

namespace {


bool isConstant(const CFcomposite &f, int i)
{
    return i >= 0 && i < f.TokenCount && f.TokenKinds[std::size_t(i)] == ot_Constante;
}

bool isMinus(const CFcomposite &f, int i)
{
    return TokenIsRow(f, i, operatorTable().RowMinus);
}

void markRange(EntryAnalysis &a, int first, int last)
{
    for (int k = std::max(first, 0); k <= last && k < int(a.TokenMarks.size()); ++k)
        a.TokenMarks[std::size_t(k)] = false;
}

// Tokens first..last give way to one token: it is written over the last of them, the others
// are marked in Replaced and leave the list together at the end of the pass (the tokens before
// First are never looked at again, so they may wait there).
void replaceRange(CFcomposite &f, int first, int last, const TTokenRecord &t,
                  std::vector<bool> &replaced)
{
    replaced.resize(std::size_t(f.TokenCount), false);
    std::fill(replaced.begin() + first, replaced.begin() + last, true);
    const auto u = std::size_t(last);
    f.TokenPointers[u] = t.Pointer;
    f.TokenKinds[u] = t.Kind;
    f.TokenLevels[u] = t.Level;
    f.TokenMaxArgs[u] = t.MaxArgs;
    f.TokenTexts[last] = t.Text;
    f.TokenMinArgs[u] = t.MinArgs;
    f.TokenExprArgs[u] = t.ExprArgs;
    f.TokenTabArgs[u] = t.TabArgs;
    f.TokenFlags[u] = t.Flag;
    f.TokenReserved[u] = t.Reserved;
    f.TokenResults[u] = t.Result;
    f.TokenFormalIndices[u] = t.FormalIndex;
}

// The tokens marked in Replaced leave the list, and their marks with them.
void dropReplaced(EntryAnalysis &a, const std::vector<bool> &replaced)
{
    if (replaced.empty())
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < a.TokenMarks.size(); ++i)
        if (i >= replaced.size() || !replaced[i])
            a.TokenMarks[out++] = a.TokenMarks[i];
    a.TokenMarks.resize(out);
    a.Compiled->DeleteTokens(replaced);
}

QString tooManyIndices(int allowed)
{
    return QStringLiteral("trop d'indices") + QLatin1Char(' ')
           + QStringLiteral("(%1 indice(s) entier(s) ou plage(s) d'indices requis, au maximum)")
                 .arg(FormatInteger(allowed));
}

// The index at `k` read against the nodes it addresses (several below a range). A ragged table
// has rows of different lengths: each index is checked against the nodes it really reaches,
// not against the longest row, so that no index silently reads an element that is not there.
bool readIndex(EntryAnalysis &a, int k, const std::vector<const TDynVarArray *> &nodes, int &index)
{
    const CFcomposite &f = *a.Compiled;
    const TComplexData *cell = f.TokenPointers[std::size_t(k)].AsValue();
    const TComplexData v = cell ? *cell : ComplexZero;
    if (v.Imaginary != 0.0 || !std::isfinite(v.Real) || v.Real != RoundHalfEven(v.Real)) {
        a.TokenMarks[std::size_t(k)] = false;
        a.AnalysisError += QStringLiteral("un indice de tableau doit être un entier positif ou nul");
        return false;
    }
    int largest = INT_MAX;
    for (const TDynVarArray *node : nodes)
        largest = std::min(largest, node->Count() - 1);
    if (largest < 0) {
        // The index reaches an element: the indices before it were all it takes.
        a.TokenMarks[std::size_t(k)] = false;
        a.AnalysisError = tooManyIndices(int(a.LowIndex.size()));
        return false;
    }
    if (v.Real < 0.0 || v.Real > double(largest)) {
        a.TokenMarks[std::size_t(k)] = false;
        a.AnalysisError += QStringLiteral("l'indice dépasse les dimensions du tableau (min=0, max=%1)")
                               .arg(FormatInteger(largest));
        return false;
    }
    index = int(v.Real);
    return true;
}

// Resolves the constant indexing of the table token at `i`. 1: replaced by the selection
// (which stands at `i` on return), 0: left as it is, -1: an error has been marked and recorded.
int indexTable(EntryAnalysis &a, int &i, const TDynVarArray &table, std::vector<bool> &replaced)
{
    CFcomposite &f = *a.Compiled;
    a.TableDims = table.Depth();
    a.MaxIndices = GetTableMaxIndices(table);
    const int open = i + 1;
    const int close = MatchingClose(f, open);
    if (close < 0 || !IsCloseBracketToken(f, close)) {
        a.TokenMarks[std::size_t(close < 0 ? open : close)] = false;
        a.AnalysisError = SyntaxErrorText();
        return -1;
    }
    if (close == open + 1)
        return 0;
    for (int k = open + 1; k < close; ++k) {
        if (isConstant(f, k) || IsSemicolonToken(f, k))
            continue;
        a.TokenMarks[std::size_t(k)] = false;
        if (isMinus(f, k)) {
            if (isConstant(f, k - 1) && isConstant(f, k + 1)) {
                a.TokenMarks[std::size_t(k)] = true;
                continue;
            }
            a.AnalysisError += SyntaxErrorText();
        } else {
            a.AnalysisError = SyntaxErrorText();
        }
        return -1;
    }
    a.LowIndex.clear();
    a.HighIndex.clear();
    a.HasRange = false;
    std::vector<const TDynVarArray *> nodes{&table};
    for (int k = open + 1;;) {
        if (!isConstant(f, k)) {
            // A ";" where an index belongs.
            a.TokenMarks[std::size_t(k)] = false;
            a.AnalysisError = SyntaxErrorText();
            return -1;
        }
        if (int(a.LowIndex.size()) + 1 > a.TableDims) {
            a.TokenMarks[std::size_t(k)] = false;
            if (IsSemicolonToken(f, k - 1))
                markRange(a, k - 1, close - 1);
            a.AnalysisError = tooManyIndices(a.TableDims);
            return -1;
        }
        int low = 0;
        if (!readIndex(a, k, nodes, low))
            return -1;
        int high = low;
        if (isMinus(f, k + 1)) {
            if (!readIndex(a, k + 2, nodes, high))
                return -1;
            if (high < low) {
                a.TokenMarks[std::size_t(k + 2)] = false;
                a.AnalysisError += QStringLiteral("les bornes d'intervalles d'indices doivent être "
                                                  "croissantes (non strictement)");
                return -1;
            }
            if (low < high)
                a.HasRange = true;
            k += 2;
        }
        a.LowIndex.push_back(low);
        a.HighIndex.push_back(high);
        std::vector<const TDynVarArray *> next;
        for (const TDynVarArray *node : nodes)
            for (int c = low; c <= high; ++c)
                next.push_back(node->GetChild(c));
        nodes.swap(next);
        if (k + 1 == close)
            break;
        if (!IsSemicolonToken(f, k + 1)) {
            int end = k + 1;
            while (end < close && !IsSemicolonToken(f, end))
                ++end;
            markRange(a, k + 1, end - 1);
            a.TokensOk = false;
            a.AnalysisError = SyntaxErrorText();
            return -1;
        }
        k += 2;
    }
    a.BuiltTable = std::make_unique<TDynVarArray>(
        a.HasRange ? SubTableRange(&table, a.LowIndex, a.HighIndex) : SubTableAt(&table, a.LowIndex));
    TTokenRecord r;
    r.Text = JoinedTokenText(f, i, close);
    r.Level = operatorTable().OperandPriority + TokenLevel(f, i);
    r.Flag = true;
    if (a.BuiltTable->Count() > 0 || a.HasRange) {
        const int depth = a.BuiltTable->Depth();
        r.Pointer = f.AddTable(*a.BuiltTable);
        r.Kind = ot_Tableau;
        r.MaxArgs = depth;
        r.MinArgs = depth;
        r.Result = or_Tab;
    } else {
        r.Pointer = f.AddConstant(a.BuiltTable->Value);
        r.Kind = ot_Constante;
        r.Result = or_Cons;
    }
    replaceRange(f, i, close, r, replaced);
    i = close;
    a.BuiltTable.reset();
    return 1;
}

bool isFourierCall(const CFcomposite &f, int i)
{
    const TOperatorTable &t = operatorTable();
    for (int row : {t.RowFFourierFFT, t.RowFFourierInvFFT, t.RowTFourierFFT, t.RowTFourierInvFFT,
                    t.RowFFourier, t.RowFFourierInv})
        if (TokenIsRow(f, i, row))
            return true;
    return false;
}

// A call whose table value may be known now: a table-valued function, not a 3D point set.
bool isTableCall(const CFcomposite &f, int i)
{
    const auto u = std::size_t(i);
    const TObjetType k = f.TokenKinds[u];
    if (k == ot_OpUnaireComposite) {
        const CFcomposite *d = f.TokenDefinition(i);
        if (!d || d->ComputeNature() == fnDiscret3D)
            return false;
    } else if (k != ot_OpUnaire) {
        return false;
    }
    return f.TokenResults[u] == or_Tab && (f.TokenExprArgs[u] == 0 || isFourierCall(f, i))
           && !TokenIsRow(f, i, operatorTable().RowPointHist3D) && i + 1 < f.TokenCount
           && IsOpenParenToken(f, i + 1) && MatchingClose(f, i + 1) > i + 1;
}

// For each token: whether it lies in an expression argument of an operator (the first
// arguments of somme, integ, deriv ...), whose variables take the operator's values while it
// computes. One pass, with the groups open at each token on a stack.
std::vector<bool> inExpressionArguments(const CFcomposite &f)
{
    const int n = f.TokenCount;
    std::vector<int> delta(std::size_t(n) + 1, 0);
    struct TGroup {
        int ExprArgs = 0;
        int Separators = 0;
    };
    std::vector<TGroup> open;
    for (int i = 0; i < n; ++i) {
        if (IsOpenParenToken(f, i) || IsOpenBracketToken(f, i)) {
            const bool call = IsOpenParenToken(f, i) && i > 0
                              && f.TokenKinds[std::size_t(i - 1)] == ot_OpUnaire;
            const int e = call ? std::max(0, f.TokenExprArgs[std::size_t(i - 1)]) : 0;
            open.push_back({e, 0});
            if (e > 0)
                ++delta[std::size_t(i) + 1];
        } else if (IsCloseParenToken(f, i) || IsCloseBracketToken(f, i)) {
            if (open.empty())
                continue;
            const TGroup g = open.back();
            open.pop_back();
            if (g.Separators < g.ExprArgs)
                --delta[std::size_t(i)];
        } else if (IsSemicolonToken(f, i) && !open.empty()) {
            TGroup &g = open.back();
            if (++g.Separators == g.ExprArgs)
                --delta[std::size_t(i)];
        }
    }
    std::vector<bool> inside(std::size_t(n), false);
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        depth += delta[std::size_t(i)];
        inside[std::size_t(i)] = depth > 0;
    }
    return inside;
}

// A token whose value is known only while the function computes: a variable of a graph
// window, a formal argument, or the calculator's x or y inside an expression argument (the
// operator's variable there).
bool computedOperand(const CFcomposite &f, int k, const std::vector<bool> &inExpression)
{
    const TObjetType kind = f.TokenKinds[std::size_t(k)];
    const TTokenPointer::TKind cell = f.TokenPointers[std::size_t(k)].Kind;
    return kind == ot_Variable || kind == ot_FormalVariable
           || (inExpression[std::size_t(k)]
               && (cell == TTokenPointer::tpCalculatorX || cell == TTokenPointer::tpCalculatorY));
}

// The failures that still leave a verdict to read: the table could not be made, read or saved.
bool isTableFileError(const QString &text)
{
    return text == QLatin1String("tableau non créé")
           || text == QStringLiteral("échec de chargement de tableau (fichier incorrect, vide ou "
                                     "problème d'ouverture)")
           || text == QStringLiteral("échec d'enregistrement du tableau");
}

TPassOutcome finalCheck(EntryAnalysis &a)
{
    if (!AnyTokenMarkFalse(a))
        return TPassOutcome::Go;
    a.TokensOk = false;
    ReportAnalysisError(a, a.AnalysisError, a.TokenMarks, 17);
    return TPassOutcome::Stop;
}

} // namespace

TPassOutcome IndexConstantTables(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    std::vector<bool> replaced;
    for (int i = 0; i < f.TokenCount; ++i) {
        if (f.TokenKinds[std::size_t(i)] != ot_Tableau || !IsOpenBracketToken(f, i + 1))
            continue;
        const TDynVarArray *table = f.TokenPointers[std::size_t(i)].AsTable();
        if (!table)
            continue;
        const int r = indexTable(a, i, *table, replaced);
        if (r < 0)
            break;
        if (r > 0) {
            // The selection may be indexed in turn; nothing before it can change.
            ResetTokenMarks(a);
            --i;
        }
    }
    dropReplaced(a, replaced);
    return finalCheck(a);
}

TPassOutcome EvaluateTableCalls(EntryAnalysis &a)
{
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    a.CallFailed = false;
    std::vector<bool> replaced;
    // Made at the first call: most lines have none.
    std::vector<bool> inExpression;
    for (int i = 0; i < f.TokenCount && !a.CallFailed; ++i) {
        if (!isTableCall(f, i))
            continue;
        if (inExpression.empty())
            inExpression = inExpressionArguments(f);
        const int open = i + 1;
        const int close = MatchingClose(f, open);
        // A call of values known only while computing is left to the evaluation: made now with
        // every variable 0, its table would be another one.
        bool later = false;
        for (int k = open + 1; k < close && !later; ++k)
            later = IsOpenBracketToken(f, k) || IsCloseBracketToken(f, k)
                    || computedOperand(f, k, inExpression);
        if (later)
            continue;
        EvalState &state = evalState();
        state.clearErrors();
        TTableResult table;
        bool raised = false;
        try {
            EvaluateTokenRange(f, i, close, true, table);
        } catch (...) {
            raised = true;
            table.reset();
        }
        if (raised && !isTableFileError(state.ErrorText)) {
            markRange(a, open + 1, close - 1);
            a.CallFailed = true;
        } else if (!table) {
            a.CallFailed = true;
            if (!state.ErrorText.isEmpty()) {
                a.AnalysisError = ErrorDisplayText(state.ErrorText);
                markRange(a, i, close);
            }
        } else if (table->Depth() == 0) {
            a.CallFailed = true;
        } else if (!state.ErrorText.isEmpty()) {
            a.CallFailed = true;
            a.AnalysisError = ErrorDisplayText(state.ErrorText);
        } else {
            state.clearErrors();
            TTokenRecord r;
            r.Text = JoinedTokenText(f, i, close);
            r.Level = TokenLevel(f, i);
            r.Pointer = f.AddTable(*table);
            r.Kind = ot_Tableau;
            r.Result = or_Tab;
            replaceRange(f, i, close, r, replaced);
            i = close;
            ResetTokenMarks(a);
        }
    }
    dropReplaced(a, replaced);
    if (a.CallFailed)
        return finalCheck(a);
    ResetTokenMarks(a);
    return TPassOutcome::Go;
}

const QString &ComputedTableIndexText()
{
    static const QString text =
        QStringLiteral("indice non applicable: ce tableau n'est connu qu'au moment du calcul "
                       "(seul un tableau connu à l'analyse s'indexe)");
    return text;
}

TPassOutcome RefuseUnresolvedIndices(EntryAnalysis &a)
{
    // Literals completed by the analysis are still tokens: the entry is shown, not computed.
    if (a.TextAdded)
        return TPassOutcome::Go;
    CFcomposite &f = *a.Compiled;
    ResetTokenMarks(a);
    TMatchingCloses closes(f);
    bool found = false;
    for (int i = 0; i < f.TokenCount; ++i) {
        if (!IsOpenBracketToken(f, i))
            continue;
        const int close = closes[std::size_t(i)];
        markRange(a, i, close < 0 ? i : close);
        found = true;
        if (close > i)
            i = close;
    }
    if (!found)
        return TPassOutcome::Go;
    // A call that failed at the analysis says why its table is not known.
    if (!a.CallFailed || a.AnalysisError.isEmpty())
        a.AnalysisError = ComputedTableIndexText();
    return finalCheck(a);
}

} // namespace jorvane
