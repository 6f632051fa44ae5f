// Assignment of table elements (a head with square brackets): every index is checked before
// the right-hand side is evaluated and written, so a refused line leaves the table unchanged.
#include "language/entry/entryassignment.h"

#include "common/maths/rounding.h"
#include "common/text/texthelpers.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/entrytablepasses.h"
#include "language/engine/evaluator.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "values/evalstate.h"
#include "values/tablelisting.h"
#include "values/tablesizeguard.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace jorvane {

// Hands out the pointer itself by reference, so the application installs its windows by assigning
// to the result. Callers here test it for null before each use, since a program without windows
// leaves it unset.
ITableAssignmentWindows *&tableAssignmentWindows()
{
    static ITableAssignmentWindows *windows = nullptr;
    return windows;
}

namespace {

// `dims` is the number of indices already accepted when the refusal came, that is, the depth the
// addressed branch really has.
QString TooManyIndicesText(int dims)
{
    return QStringLiteral("trop d'indices") + QLatin1Char(' ')
           + QStringLiteral("(%1 indice(s) entier(s) ou plage(s) d'indices requis, au maximum)")
                 .arg(dims);
}

QString IndexBeyondText(int maxIndex)
{
    return QStringLiteral("l'indice dépasse les dimensions du tableau (min=0, max=%1)")
        .arg(maxIndex);
}

// The number of elements (leaves) of a table, saturated far above any admissible size.
int64_t ElementCount(const TDynVarArray &node)
{
    // A node without children counts as one element, whether it holds a number or is an empty
    // table. A table of two rows with 2 and 1 elements thus gives 3.
    if (node.Count() == 0)
        return 1;
    int64_t count = 0;
    for (const auto &child : node.Children()) {
        count += ElementCount(*child);
        // Stopping here keeps the sum far from the int64_t limit. The value returned is then only
        // a lower bound, which is enough to tell that the size is excessive.
        if (count > std::numeric_limits<int32_t>::max())
            return count;
    }
    return count;
}

// a * b without overflow, saturated.
int64_t SaturatedProduct(int64_t a, int64_t b)
{
    // A quarter of the range leaves room for Write to add the product to another element count
    // without overflow. Both factors are counts, so negative values are not considered.
    constexpr int64_t cap = std::numeric_limits<int64_t>::max() / 4;
    if (a != 0 && b > cap / a)
        return cap;
    return a * b;
}

// The bracket form of a table with every element, at whatever depth it lies (a table made
// ragged by an assignment keeps all its elements).
QString TableTextWithAllElements(const TDynVarArray *table)
{
    // The nested text is laid out over several lines; the breaks are taken out so that the table
    // fits in the single token text that ApplyTableAssignment builds.
    QString text = TableToNestedText(table);
    text.remove(QStringLiteral("\r\n"));
    return text;
}

// Checks and carries out one assignment. The checks run from cheap to costly: shape of the
// brackets, integer constants, then a walk through the table that collects the addressed nodes.
// Write is reached only when all of them pass, and each refusal leaves its marks in HeadTokenMarks
// and its message in AnalysisError for Close to report.
class TTableAssignment {
public:
    explicit TTableAssignment(EntryAnalysis &a) : a_(a), t_(operatorTable()) {}

    bool Run()
    {
        // When the analysis has added text to the line, nothing is assigned and the earlier marks
        // and error are left alone; only Close runs.
        if (!a_.TextAdded) {
            a_.AnalysisError.clear();
            a_.TokensOk = true;
            a_.HeadTokenMarks.clear();
            h_ = a_.HeadFunction.get();
            // Only a head that starts with a table token followed by "[" is an assignment to
            // elements. With any other head stored_ stays null and Run goes straight to Close.
            stored_ = h_ && h_->TokenCount >= 2 && h_->TokenKinds[0] == ot_Tableau
                              && IsRow(1, t_.RowOpenBracket)
                          ? h_->TokenPointers[0].AsTable()
                          : nullptr;
            if (stored_)
                Assign();
        }
        return Close();
    }

private:
    EntryAnalysis &a_;
    const TOperatorTable &t_;
    CFcomposite *h_ = nullptr;
    // Points at the table held by the head's first token and does not own it. Write changes that
    // table in place.
    TDynVarArray *stored_ = nullptr;
    // Token count of the head, set by Assign. Until then it is 0 and IsConstant answers false for
    // every position.
    int n_ = 0;

    bool IsRow(int pos, int row) const { return TokenIsRow(*h_, pos, row); }
    bool IsConstant(int pos) const
    {
        return pos >= 0 && pos < n_ && h_->TokenKinds[std::size_t(pos)] == ot_Constante;
    }
    TComplexData ConstantAt(int pos) const
    {
        // A constant without a value reads as -1, which CheckIntegers then refuses as a negative
        // index.
        const TComplexData *v = h_->TokenPointers[std::size_t(pos)].AsValue();
        return v ? *v : TComplexData(-1.0);
    }
    // The index a constant gives; checked to be a non-negative integer beforehand.
    int64_t IndexAt(int pos) const { return TruncToInt64(ConstantAt(pos).Real); }

    void Mark(int first, int last)
    {
        // The range is clipped at both ends, so callers may pass positions that a short head does
        // not have. False means that the token is refused.
        for (int i = std::max(first, 0); i <= last && i < int(a_.HeadTokenMarks.size()); ++i)
            a_.HeadTokenMarks[std::size_t(i)] = false;
    }
    void Refuse(int first, int last, const QString &message)
    {
        Mark(first, last);
        a_.TokensOk = false;
        a_.AnalysisError = message;
    }

    // Step 9 on every path: the marks of the right-hand side, then the report of a refusal.
    bool Close()
    {
        a_.TokenMarks.assign(std::size_t(a_.Compiled ? a_.Compiled->TokenCount : 0), true);
        // A cleared mark is enough to refuse the line, even where TokensOk was not reset along
        // with it.
        if (std::find(a_.HeadTokenMarks.begin(), a_.HeadTokenMarks.end(), false)
            != a_.HeadTokenMarks.end())
            a_.TokensOk = false;
        if (!a_.TokensOk)
            return ReportHeadError(a_, a_.AnalysisError);
        return true;
    }

    void Assign()
    {
        n_ = h_->TokenCount;
        // One mark more than there are tokens: position n_ lies just after the head, and Write
        // marks it when the result is too large, as no single index is then at fault.
        a_.HeadTokenMarks.assign(std::size_t(n_) + 1, true);
        // The shortest valid head, such as t[1], has four tokens: table, "[", constant, "]".
        if (n_ < 4) {
            Refuse(1, n_ - 1, QStringLiteral("au moins un indice entier requis"));
            return;
        }
        // The order matters: IndexAt truncates without any test of its own, so WalkIndices may use
        // it only after CheckIntegers has accepted every constant.
        if (!CheckShape() || !CheckIntegers())
            return;
        std::vector<TDynVarArray *> nodes;
        if (!WalkIndices(nodes))
            return;
        Write(nodes);
    }

    // Step 3: constants, ";" and ranges between the brackets.
    bool CheckShape()
    {
        if (!IsConstant(2))
            Mark(2, 2);
        if (!IsRow(n_ - 1, t_.RowCloseBracket))
            Mark(n_ - 1, n_ - 1);
        // For t[1;0-2] the tokens are numbered 0 to 7 and k runs from 2 to 6. A minus is accepted
        // only between two constants. Two constants side by side, or a chain such as 0-1-2, still
        // pass here and are refused by WalkIndices.
        for (int k = 2; k <= n_ - 2; ++k) {
            const bool minus = IsRow(k, t_.RowMinus);
            if (!minus && !IsRow(k, t_.RowSemicolon) && !IsConstant(k))
                Mark(k, k);
            else if (minus && !(IsConstant(k - 1) && IsConstant(k + 1)))
                Mark(k, k);
        }
        // All the marks are set before this test, so that every misplaced token is shown at once
        // and not just the first.
        for (bool m : a_.HeadTokenMarks)
            if (!m) {
                a_.TokensOk = false;
                a_.AnalysisError = SyntaxErrorText();
                return false;
            }
        return true;
    }

    // Step 4: every constant is a non-negative integer.
    bool CheckIntegers()
    {
        for (int k = 2; k <= n_ - 2; ++k) {
            if (!IsConstant(k))
                continue;
            const TComplexData v = ConstantAt(k);
            const int64_t whole = TruncToInt64(v.Real);
            // Converting back to double catches fractions and values that int64_t cannot hold: 2.5
            // truncates to 2, and 2.0 differs from 2.5. A NaN fails the same comparison.
            if (v.Imaginary != 0.0 || v.Real < 0.0 || whole < 0 || double(whole) != v.Real) {
                Refuse(k, k, QStringLiteral("un indice de tableau doit être un entier positif "
                                            "ou nul"));
                return false;
            }
        }
        return true;
    }

    // The first addressed node that has no index `v` (its largest index, or -1 for a node
    // without elements); -2 when every node has it.
    static int MissingIndex(const std::vector<TDynVarArray *> &nodes, int64_t v)
    {
        // With nodes of 3 and 2 elements, index 2 exists in the first but not in the second, so
        // the result is 1, the largest index of the second. The "all present" answer is -2 because
        // -1 already stands for an empty node.
        for (const TDynVarArray *node : nodes)
            if (v > node->Count() - 1)
                return node->Count() - 1;
        return -2;
    }

    // Step 5. Every index is checked against each node it addresses, so that a ragged table
    // refuses an index its shorter rows lack instead of replacing those rows. `nodes` ends with
    // the addressed nodes.
    bool WalkIndices(std::vector<TDynVarArray *> &nodes)
    {
        a_.IndexValues.clear();
        a_.LowIndex.clear();
        a_.HighIndex.clear();
        a_.HasRange = false;
        a_.TableDims = stored_->Depth();
        const std::vector<int> maxIndices = GetTableMaxIndices(*stored_);
        a_.MaxIndices.assign(maxIndices.begin(), maxIndices.end());
        // The walk goes level by level: it starts with the whole table as the only node, and each
        // index or range replaces the nodes by the selected children.
        nodes.assign(1, stored_);
        for (int k = 2; k <= n_ - 2; ++k) {
            if (!IsConstant(k))
                continue;
            // The number of indices accepted so far, which is also the level that the current
            // constant addresses.
            const int d = int(a_.IndexValues.size());
            // A position beyond the depth of the table, or of the branch it addresses.
            const bool afterSemicolon = IsRow(k - 1, t_.RowSemicolon);
            const bool leafAddressed = std::any_of(nodes.begin(), nodes.end(),
                                                   [](const TDynVarArray *node) {
                                                       return node->Count() == 0;
                                                   });
            // In a table of depth 2, t[0;1;2] stops at the third constant with d = 2; the marks
            // run from its ";" to the last token before "]". The second test catches branches that
            // end earlier than the deepest one.
            if ((afterSemicolon && d == a_.TableDims) || leafAddressed) {
                Refuse(afterSemicolon ? k - 1 : k, n_ - 2, TooManyIndicesText(d));
                return false;
            }
            const int64_t v = IndexAt(k);
            if (const int max = MissingIndex(nodes, v); max != -2) {
                Refuse(k, k, IndexBeyondText(max));
                return false;
            }
            // A single index is stored as a range with equal bounds. The narrowing to int loses
            // nothing, as v has just been found below the child count of each node.
            a_.IndexValues.push_back(int(v));
            a_.LowIndex.push_back(int(v));
            a_.HighIndex.push_back(int(v));
            if (k + 2 <= n_ - 1 && IsRow(k + 1, t_.RowMinus) && IsConstant(k + 2)) {
                const int64_t w = IndexAt(k + 2);
                if (const int max = MissingIndex(nodes, w); max != -2) {
                    Refuse(k + 2, k + 2, IndexBeyondText(max));
                    return false;
                }
                if (w < v) {
                    Refuse(k + 2, k + 2,
                           QStringLiteral("les bornes d'intervalles d'indices doivent être "
                                          "croissantes (non strictement)"));
                    return false;
                }
                a_.HighIndex[std::size_t(d)] = int(w);
                // A range with equal bounds, such as 1-1, addresses one element and does not count
                // as a range.
                if (w != v)
                    a_.HasRange = true;
                // Steps over the minus and the upper bound, which would otherwise be read as a
                // further index.
                k += 2;
            }
            // For t[1;0-2] the node list goes from the table to row 1, then to the three elements
            // 0, 1 and 2 of that row. GetChild is called only with indices that MissingIndex found
            // in every node.
            std::vector<TDynVarArray *> next;
            for (TDynVarArray *node : nodes)
                for (int i = a_.LowIndex[std::size_t(d)]; i <= a_.HighIndex[std::size_t(d)]; ++i)
                    next.push_back(node->GetChild(i));
            nodes.swap(next);
            // An index or range must be followed by ";" or by the closing bracket. Otherwise
            // everything up to the next ";" is marked as one faulty stretch.
            if (k < n_ - 2 && !IsRow(k + 1, t_.RowSemicolon)) {
                int last = k + 1;
                while (last + 1 <= n_ - 2 && !IsRow(last + 1, t_.RowSemicolon))
                    ++last;
                Refuse(k + 1, last, SyntaxErrorText());
                return false;
            }
        }
        if (a_.IndexValues.empty()) {
            Refuse(1, 1, QStringLiteral("au moins un indice entier requis"));
            return false;
        }
        return true;
    }

    // Steps 6 to 8: the right-hand side is written into the addressed elements, then the row of
    // the table follows its new depth.
    void Write(const std::vector<TDynVarArray *> &nodes)
    {
        // Both the size count and the block to be written are taken from this copy, while stored_
        // is the one that changes.
        const TDynVarArray source(*stored_);
        TTableResult tableResult;
        TComplexData value = ComplexZero;
        if (a_.Compiled)
            Evaluate(*a_.Compiled, ComplexZero, ComplexZero, ComplexZero, tableResult, value);
        // Drops what the evaluation left behind, so that the ErrorText shown with a size refusal
        // below does not come from it.
        evalState().clearErrors();
        if (tableResult) {
            // Each addressed node becomes a copy of the result: the table must stay within the
            // admissible size.
            int64_t replaced = 0;
            for (const TDynVarArray *node : nodes)
                replaced += ElementCount(*node);
            // A table of 6 elements where 3 are replaced by tables of 4 ends with 6 - 3 + 12 = 15.
            const int64_t count = ElementCount(source) - replaced
                                  + SaturatedProduct(int64_t(nodes.size()),
                                                     ElementCount(*tableResult));
            if (!TableSizeGuard(count)) {
                Refuse(n_, n_, evalState().ErrorText);
                evalState().clearErrors();
                return;
            }
        }
        // The block has the shape of the addressed part. It is filled with the result, a table
        // placed at the level below the last index or one number everywhere, and then put back
        // over the same index ranges.
        TDynVarArray block;
        block.ExtractSubRange(&source, a_.LowIndex, a_.HighIndex);
        if (tableResult)
            block.FillLevel(tableResult.get(), int(a_.IndexValues.size()));
        else
            block.SetAllTo(value);
        stored_->SetSubRange(&block, a_.LowIndex, a_.HighIndex);

        // Writing a table into elements can deepen the stored table, so the depth is read again
        // after the write. It becomes both the least and the greatest number of arguments of the
        // operator row.
        const int depth = stored_->Depth();
        const QString name = h_->TokenTexts[0];
        const int row = SearchOperatorIndex(name);
        if (row >= 0 && OperatorClassOfRow(row) == 9) {
            TOperatorRowText text;
            text.Name = t_.OpStringNames[row];
            text.Priority = 5;
            text.Kind = 1;
            text.MaxArgs = depth;
            text.MinArgs = depth;
            text.Result = QStringLiteral("t");
            const QString rowName = text.Name;
            ReplaceOperatorRow(row, text, true, t_.OpFunctions[std::size_t(row)]);
            if (ITableAssignmentWindows *w = tableAssignmentWindows())
                w->StoredOperatorReplaced(rowName);
            SetOperatorArgHelp(rowName, IndexRangeHint(GetTableMaxIndices(*stored_)), false);
        }
        a_.TableAssigned = true;
        // The head is rebuilt from its token texts. ApplyTableAssignment later cuts the table's
        // name out of it.
        a_.Head.clear();
        for (int i = 0; i < n_; ++i)
            a_.Head += h_->TokenTexts[i];
    }
};

} // namespace

bool CheckTableAssignment(EntryAnalysis &a)
{
    return TTableAssignment(a).Run();
}

// Second half of the assignment, for a line that CheckTableAssignment has accepted: the table has
// already changed, and here the line and the stored definition are made to show it. The right-hand
// side in Compiled is replaced by a function of one token, the whole table.
void ApplyTableAssignment(EntryAnalysis &a)
{
    if (!a.HeadFunction || a.HeadFunction->TokenCount < 1)
        return;
    CFcompositePtr updated(new CFcomposite(nullptr));
    // Copies the first token alone, the table without its brackets and indices.
    updated->CopyTokenRange(a.HeadFunction.get(), 0, 0);
    if (updated->TokenCount < 1)
        return;
    const TOperatorTable &t = operatorTable();
    const QString tableName = t.validRow(t.RowTable) ? t.OpStringNames[t.RowTable] : QString();
    updated->TokenTexts[0] =
        tableName + TableTextWithAllElements(updated->TokenPointers[0].AsTable());
    a.Compiled = std::move(updated);

    TDefinitionStore &store = definitionStore();
    // The head t[1;0-2] gives the name t.
    const QString name = StrBeforeChar(a.Head, QLatin1Char('['));
    // The smallest of the three sizes bounds the loop, so no list is read past its end if they
    // differ. Only the first definition with this name is rewritten.
    const int count = std::min({store.DefinitionCount, int(store.DefinitionHeads.size()),
                                int(store.DefinitionTexts.size())});
    for (int k = 0; k < count; ++k)
        if (store.DefinitionHeads[k] == name) {
            store.DefinitionTexts.set(k, a.Compiled->GetExpressionText());
            break;
        }
    if (ITableAssignmentWindows *w = tableAssignmentWindows())
        w->RefreshOperatorList();
}

} // namespace jorvane
