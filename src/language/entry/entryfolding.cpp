// Folding of constant arguments: before an entry is stored, drawn or evaluated, every argument
// of a call that is made of constants only, and every call whose arguments are all constant,
// is evaluated once and replaced by one constant or table token. A graph sampled on hundreds
// of points, or a stored operator called many times, then does not compute them again.
#include "language/entry/entryanalysis.h"

#include "common/program/options.h"
#include "common/text/textutils.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "values/evalstate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace jorvane {

namespace {

enum class TFoldOutcome { Done, Failed };

// The value of a run of constant tokens.
struct TConstantValue {
    TComplexData Value = ComplexZero;
    TTableResult Table;
    TFCompositeNature Nature = fnContinuous;
};

// Evaluates tokens first..last of `function` on their own. False when the evaluation left an
// error text (the texts are kept for the caller).
bool EvaluateConstantRange(const CFcomposite &function, int first, int last,
                           TConstantValue &value)
{
    value = TConstantValue();
    CFcomposite part(nullptr);
    part.CopyTokenRange(&function, first, last);
    EvalState &s = evalState();
    s.clearErrors();
    // Expression arguments become nested functions and the ";" leave, as in an entry about to
    // be evaluated.
    if (!ExtractExpressionArguments(part)) {
        if (s.ErrorText.isEmpty())
            s.ErrorText = NestedLimitMessage();
        return false;
    }
    const int semicolon = operatorTable().RowSemicolon;
    std::vector<bool> semicolons(std::size_t(std::max(part.TokenCount, 0)), false);
    for (int i = 0; i < part.TokenCount; ++i)
        semicolons[std::size_t(i)] = TokenIsRow(part, i, semicolon);
    part.DeleteTokens(semicolons);
    value.Nature = part.GetNature();
    Evaluate(part, ComplexZero, ComplexZero, ComplexZero, value.Table, value.Value);
    return s.ErrorText.isEmpty() && s.MathErrorText.isEmpty() && s.DeferredErrorText.isEmpty();
}

// Whether the value of a run is kept as a constant token of text Text. A value that is not a
// number (cosh(800)*0) is not: the run is left to the evaluation, which gives it anew at every
// call, and no file holds it. Nor is an infinity computed through a table written in the entry
// (som_vect(table[1;cosh(800)])): a stored function keeps a constant's value only as its text
// gives it, and the text of a table needs the table passes of an entry to be computed again,
// so a file holds such a constant finite only.
bool KeptAsConstant(const TConstantValue &value, const QString &text)
{
    if (value.Table)
        return true;
    const TComplexData &v = value.Value;
    if (std::isnan(v.Real) || std::isnan(v.Imaginary))
        return false;
    return (std::isfinite(v.Real) && std::isfinite(v.Imaginary)) || !text.contains(QLatin1Char('['));
}

class TConstantFolder {
public:
    explicit TConstantFolder(EntryAnalysis &a)
        : a_(a), f_(*a.Compiled), t_(operatorTable()),
          unoptimisedGraph_(!options().BOPTIMISEDGRAPHFUNCTIONS
                            && (a.Source == TEntrySource::Graph2D
                                || a.Source == TEntrySource::Graph3D))
    {
    }

    bool Run()
    {
        // Read without the write count of the columns: this loop looks at every token once per
        // level.
        const auto &levels = std::as_const(f_).TokenLevels;
        int maxLevel = 0;
        for (int i = 0; i < f_.TokenCount; ++i)
            maxLevel = std::max(maxLevel, levels[std::size_t(i)]);
        for (int level = maxLevel; level >= 0; --level) {
            for (int c = 0; c + 1 < f_.TokenCount; ++c)
                if (levels[std::size_t(c)] == level && IsCandidate(c)
                    && FoldCall(c, level) == TFoldOutcome::Failed)
                    return false;
            DropGone();
        }
        return true;
    }

private:
    EntryAnalysis &a_;
    CFcomposite &f_;
    const TOperatorTable &t_;
    const bool unoptimisedGraph_;
    // A folded run keeps its first token (the value) and gives up the others, which stay in
    // place as data tokens of no level until the calls of the level are done, so that no token
    // after them moves; the calls of one level never look at each other's tokens.
    std::vector<bool> gone_;
    // The same tokens as runs (first, count), disjoint, in the order given up.
    std::vector<std::pair<int, int>> runs_;

    bool Gone(int pos) const { return std::size_t(pos) < gone_.size() && gone_[std::size_t(pos)]; }

    void GiveUp(int pos)
    {
        gone_.resize(std::size_t(f_.TokenCount), false);
        gone_[std::size_t(pos)] = true;
        f_.TokenKinds[std::size_t(pos)] = ot_SupData; // still inside the call around it
        f_.TokenLevels[std::size_t(pos)] = -2;
    }

    void MoveToken(int from, int to)
    {
        const auto a = std::size_t(from), b = std::size_t(to);
        f_.TokenPointers[b] = f_.TokenPointers[a];
        f_.TokenKinds[b] = f_.TokenKinds[a];
        f_.TokenLevels[b] = f_.TokenLevels[a];
        f_.TokenMaxArgs[b] = f_.TokenMaxArgs[a];
        f_.TokenTexts[to] = f_.TokenTexts[from];
        f_.TokenMinArgs[b] = f_.TokenMinArgs[a];
        f_.TokenExprArgs[b] = f_.TokenExprArgs[a];
        f_.TokenTabArgs[b] = f_.TokenTabArgs[a];
        f_.TokenFlags[b] = f_.TokenFlags[a];
        f_.TokenReserved[b] = f_.TokenReserved[a];
        f_.TokenResults[b] = f_.TokenResults[a];
        f_.TokenFormalIndices[b] = f_.TokenFormalIndices[a];
    }

    // Tokens first..end-1 with the given-up ones moved to the end; returns the new end.
    int GatherKept(int first, int end)
    {
        // The runs given up inside the call are the last ones; they become one at its end.
        while (!runs_.empty() && runs_.back().first >= first)
            runs_.pop_back();
        int to = first;
        for (int from = first; from < end; ++from)
            if (!Gone(from)) {
                if (to != from) {
                    MoveToken(from, to);
                    gone_[std::size_t(to)] = false;
                }
                ++to;
            }
        for (int pos = to; pos < end; ++pos)
            GiveUp(pos);
        if (to < end)
            runs_.emplace_back(to, end - to);
        return to;
    }

    // The given-up tokens leave the list; Pos (a position before) becomes its position after.
    void DropGone(int *pos = nullptr, int *pos2 = nullptr)
    {
        if (gone_.empty())
            return;
        for (int *p : {pos, pos2})
            if (p) {
                const int at = *p;
                for (int i = 0; i < at; ++i)
                    *p -= Gone(i) ? 1 : 0;
            }
        // A few runs (a nested call folded at each level) are cut out where they are; many (a
        // line of folded calls) go in one pass over the list.
        if (runs_.size() <= 16) {
            std::sort(runs_.begin(), runs_.end());
            for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
                f_.DeleteTokenRange(run->first, run->second);
        } else {
            f_.DeleteTokens(gone_);
        }
        gone_.clear();
        runs_.clear();
    }

    bool IsRow(int pos, int row) const { return TokenIsRow(f_, pos, row); }

    bool IsCandidate(int c) const
    {
        const auto i = std::size_t(c);
        switch (f_.TokenKinds[i]) {
        case ot_OpUnaireComposite: return f_.TokenMinArgs[i] >= 1;
        case ot_OpUnaire:
            return !IsRow(c, t_.RowTable) && f_.TokenExprArgs[i] == 0
                   && f_.TokenMaxArgs[i] - f_.TokenReserved[i] >= 1
                   && !IsRow(c, t_.RowSemicolon) && !IsRow(c, t_.RowOpenParen)
                   && !IsRow(c, t_.RowCloseParen);
        default: return false;
        }
    }

    // The histogram row the call is, or -1: their first argument (a table) must be constant.
    int HistogramRow(int c) const
    {
        for (int row : {t_.RowPointHist, t_.RowNormHist, t_.RowLinHist, t_.RowSplineHist,
                        t_.RowPolyHist, t_.RowRatioHist, t_.RowBezierHist, t_.RowPointHist3D})
            if (row >= 0 && IsRow(c, row))
                return row;
        return -1;
    }

    // The call is a stored operator whose own function has formal variables.
    bool UsesFormalVariables(int c) const
    {
        if (f_.TokenKinds[std::size_t(c)] != ot_OpUnaireComposite)
            return false;
        const CFcomposite *d = f_.TokenDefinition(c);
        if (!d)
            return false;
        TintegerArray indices;
        d->GetFormalVariableIndices(indices);
        return !indices.empty();
    }

    // A ";" that separates the arguments of a call at level `level`.
    bool IsCallSemicolon(int pos, int level) const
    {
        return IsRow(pos, t_.RowSemicolon)
               && f_.TokenLevels[std::size_t(pos)] == t_.OpPriority[std::size_t(t_.RowSemicolon)] + level + 1;
    }

    // Still inside the arguments of a call at `level`: a deeper token, or the data token that
    // follows the token owning it.
    bool InsideCall(int pos, int level) const
    {
        return pos < f_.TokenCount
               && (f_.TokenLevels[std::size_t(pos)] > level
                   || f_.TokenKinds[std::size_t(pos)] == ot_SupData);
    }

    // A token whose value may change between two evaluations of the function.
    bool Blocks(int pos, bool usesFormalVars) const
    {
        const TTokenPointer p = f_.TokenPointers[std::size_t(pos)];
        const TObjetType kind = f_.TokenKinds[std::size_t(pos)];
        if (p.IsMarker() || p.Kind == TTokenPointer::tpCalculatorX
            || p.Kind == TTokenPointer::tpCalculatorY)
            return true;
        if (kind == ot_FormalVariable || kind == ot_SupData)
            return true;
        // Without optimised graph functions a graph keeps following the stored constants.
        return kind == ot_ConstanteComposite && unoptimisedGraph_ && !usesFormalVars;
    }

    QString TextsOf(int first, int last) const
    {
        QString text;
        for (int i = first; i <= last; ++i)
            text += f_.TokenTexts[i];
        return text;
    }

    // Tokens first..last are replaced by one constant or table token at `level` (written over
    // the first, the others given up).
    void Replace(int first, int last, int level, const TConstantValue &value, bool sortTable)
    {
        TTokenRecord r;
        r.Text = TextsOf(first, last);
        r.Level = level;
        r.FormalIndex = -1;
        if (value.Table) {
            if (sortTable && !value.Table->IsSorted(true))
                value.Table->Sort(true);
            r.Pointer = f_.AddTable(*value.Table);
            r.Kind = ot_Tableau;
            r.Result = or_Tab;
        } else {
            r.Pointer = f_.AddConstant(value.Value);
            r.Kind = ot_Constante;
            r.Result = or_Cons;
        }
        const auto u = std::size_t(first);
        f_.TokenPointers[u] = r.Pointer;
        f_.TokenKinds[u] = r.Kind;
        f_.TokenLevels[u] = r.Level;
        f_.TokenMaxArgs[u] = r.MaxArgs;
        f_.TokenTexts[first] = r.Text;
        f_.TokenMinArgs[u] = r.MinArgs;
        f_.TokenExprArgs[u] = r.ExprArgs;
        f_.TokenTabArgs[u] = r.TabArgs;
        f_.TokenFlags[u] = r.Flag;
        f_.TokenReserved[u] = r.Reserved;
        f_.TokenResults[u] = r.Result;
        f_.TokenFormalIndices[u] = r.FormalIndex;
        for (int pos = first + 1; pos <= last; ++pos)
            GiveUp(pos);
        if (last > first)
            runs_.emplace_back(first + 1, last - first);
    }

    // A failed evaluation: a definition keeps the call as it is (its error is not reported,
    // the operator may well be defined where it is used); a plain line ends with the error.
    TFoldOutcome EvaluationFailed()
    {
        EvalState &s = evalState();
        if (!a_.Head.isEmpty()) {
            s.clearErrors();
            return TFoldOutcome::Done;
        }
        QString error = s.ErrorText;
        if (error.isEmpty())
            error = s.MathErrorText;
        if (error.isEmpty())
            error = s.DeferredErrorText;
        s.clearErrors();
        a_.AnalysisError = StrWithoutBars(error);
        a_.TokensOk = false;
        DropGone();
        a_.TokenMarks.assign(std::size_t(f_.TokenCount), true);
        return TFoldOutcome::Failed;
    }

    TFoldOutcome FoldCall(int c, int level)
    {
        const int histRow = HistogramRow(c);
        const bool firstMustBeConstant = histRow >= 0;
        const bool pointHist3D = histRow >= 0 && histRow == t_.RowPointHist3D;
        const bool usesFormalVars = UsesFormalVariables(c);
        int argsLeft = f_.TokenMaxArgs[std::size_t(c)] - f_.TokenReserved[std::size_t(c)];
        int nonConstant = argsLeft;
        int pos = c + 1;
        for (int arg = 0; argsLeft >= 1; ++arg) {
            --argsLeft;
            if (pos < f_.TokenCount && IsCallSemicolon(pos, level))
                ++pos;
            const int first = pos;
            bool argConstant = true;
            int counted = 0;
            for (; InsideCall(pos, level) && !IsCallSemicolon(pos, level); ++pos) {
                const TTokenPointer p = f_.TokenPointers[std::size_t(pos)];
                if (firstMustBeConstant && arg == 0
                    && (p.IsMarker() || f_.TokenKinds[std::size_t(pos)] == ot_FormalVariable)) {
                    a_.AnalysisError =
                        QStringLiteral("le premier argument (tableau) de %1 doit être constant")
                            .arg(t_.OpStringNames[histRow]);
                    a_.TokensOk = false;
                    DropGone(&c, &pos);
                    a_.TokenMarks.assign(std::size_t(f_.TokenCount), true);
                    a_.TokenMarks[std::size_t(c)] = false;
                    a_.TokenMarks[std::size_t(pos)] = false;
                    return TFoldOutcome::Failed;
                }
                if (Blocks(pos, usesFormalVars))
                    argConstant = false;
                else
                    ++counted;
            }
            const int last = pos - 1;
            if (last < first) {
                // Nothing left of the call: the remaining arguments are all empty.
                if (!InsideCall(pos, level))
                    break;
                continue;
            }
            if (!argConstant)
                continue;
            if (first == last && f_.TokenKinds[std::size_t(first)] == ot_Constante) {
                f_.TokenLevels[std::size_t(first)] = level + 1;
                --nonConstant;
            } else if (counted >= 2 || firstMustBeConstant) {
                TConstantValue value;
                if (!EvaluateConstantRange(f_, first, last, value))
                    return EvaluationFailed();
                if (value.Nature != fnDiscret3D && KeptAsConstant(value, TextsOf(first, last))) {
                    --nonConstant;
                    Replace(first, last, level + 1, value, arg == 0 && firstMustBeConstant
                                                              && !pointHist3D);
                    pos = last + 1;
                }
            } else {
                --nonConstant;
            }
        }
        const bool keepLink = unoptimisedGraph_ && usesFormalVars;
        if (nonConstant != 0 || pointHist3D || keepLink)
            return TFoldOutcome::Done;
        int end = c + 1;
        while (InsideCall(end, level))
            ++end;
        end = GatherKept(c, end);
        TConstantValue value;
        if (!EvaluateConstantRange(f_, c, end - 1, value))
            return EvaluationFailed();
        if (KeptAsConstant(value, TextsOf(c, end - 1)))
            Replace(c, end - 1, level + 1, value, false);
        return TFoldOutcome::Done;
    }
};

} // namespace

bool FoldConstantArguments(EntryAnalysis &a)
{
    if (!a.Compiled)
        return true;
    return TConstantFolder(a).Run();
}

} // namespace jorvane
