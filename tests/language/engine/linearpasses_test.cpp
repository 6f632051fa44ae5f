// The one-pass forms of the token passes against the plain step-by-step way of doing the same
// work (one change at a time, the scan started again after each), on many random token lists.
#include "evaluationfixture.h"

#include "language/entry/entrytablepasses.h"
#include "language/engine/reductionplan.h"

#include <random>

namespace jorvane {
namespace {

// ---- Reduction order: the list simulated with an erase per application ---------------------

TReductionPlan planStepByStep(const std::vector<TPlanToken> &tokens)
{
    // One entry of the simulated list. Slot says where its value comes from: a number below
    // TokenCount is the token with that index, and TokenCount + s is the result of step s.
    struct Sim {
        TObjetType Kind;
        int Level, MaxArgs, Slot;
    };
    TReductionPlan plan;
    plan.TokenCount = int(tokens.size());
    std::vector<Sim> list;
    // Runs parallel to list and gives the token index each entry started with, or -1 once the
    // entry holds a result. Steps must name tokens by their first index, while positions shift
    // with every erase.
    std::vector<int> original;
    // Starting at -1 means that a list holding only negative levels gets no step at all, since the
    // level loop below stops at 0.
    int top = -1;
    for (int i = 0; i < int(tokens.size()); ++i) {
        list.push_back({tokens[std::size_t(i)].Kind, tokens[std::size_t(i)].Level,
                        tokens[std::size_t(i)].MaxArgs, i});
        original.push_back(i);
        top = std::max(top, tokens[std::size_t(i)].Level);
    }
    // A position off either end gives -1, which is how the plan marks a missing operand.
    const auto slotAt = [&](int p) { return p >= 0 && p < int(list.size()) ? list[std::size_t(p)].Slot : -1; };
    // Puts the result of the newest step at pos and erases count entries starting at from. The
    // step must already be in plan.Steps, because the slot is worked out from its size. Every
    // caller passes from = pos + 1, so the result itself survives the erase.
    const auto place = [&](int pos, int from, int count) {
        list[std::size_t(pos)].Kind = ot_Constante;
        list[std::size_t(pos)].Slot = plan.TokenCount + int(plan.Steps.size()) - 1;
        original[std::size_t(pos)] = -1;
        // Both ends are clamped because a function may ask for more arguments than there are
        // entries to its right; it then takes what is left.
        from = std::clamp(from, 0, int(list.size()));
        const int to = std::clamp(from + count, from, int(list.size()));
        list.erase(list.begin() + from, list.begin() + to);
        original.erase(original.begin() + from, original.begin() + to);
    };
    // The kinds applied in the first scan of a level. Binary operators of the same level wait for
    // the second scan, so they see these results as operands.
    const auto phaseA = [](TObjetType k) {
        return k == ot_OpUnaire || k == ot_ConstanteComposite || k == ot_OpUnaireComposite;
    };
    // Highest level first, so deeper operands are already results when an outer operator reads
    // them. Tokens of negative level are never applied, but can still be taken as operands.
    for (int level = top; level >= 0 && !list.empty(); --level) {
        for (int i = 0; i < int(list.size());) {
            const Sim t = list[std::size_t(i)];
            if (t.Level != level || !phaseA(t.Kind)) {
                ++i;
                continue;
            }
            TPlanStep step;
            step.Token = original[std::size_t(i)];
            step.WindowBegin = int(plan.Windows.size());
            // A negative MaxArgs marks an operator whose single operand stands on its left.
            if (t.MaxArgs < 0) {
                step.WindowCount = 1;
                plan.Windows.push_back(slotAt(i - 1));
                plan.Steps.push_back(step);
                // The result takes the operand's place and the operator is erased, so i already
                // points at the next entry and must not advance. For an operand and such an
                // operator, the window is slot 0, the result is slot 2, and it lands at position
                // 0.
                if (i >= 1) {
                    place(i - 1, i, 1);
                } else {
                    // With nothing on the left the window holds -1, nothing is erased, and the
                    // operator's own entry becomes the result.
                    place(i, i + 1, 0);
                    ++i;
                }
                continue;
            }
            const int m = WindowSize(t.MaxArgs);
            // A function of no argument owns one place, a missing argument.
            step.WindowCount = std::max(m, 1);
            for (int j = 1; j <= step.WindowCount; ++j)
                plan.Windows.push_back(j <= m ? slotAt(i + j) : -1);
            plan.Steps.push_back(step);
            // The m entries to the right go away whatever their kind. An operator swallowed here
            // before its turn never gets a step of its own.
            place(i, i + 1, m);
            ++i;
        }
        // The bounds leave a binary operator alone when it is the last entry or when fewer than
        // three entries remain. Both depend on the current length, so they are tested again after
        // each erase.
        for (int i = 0; i < int(list.size()) - 1 && list.size() >= 3;) {
            const Sim t = list[std::size_t(i)];
            if (t.Level != level || t.Kind != ot_OpBinaire) {
                ++i;
                continue;
            }
            TPlanStep step;
            step.Token = original[std::size_t(i)];
            step.Binary = true;
            step.WindowBegin = int(plan.Windows.size());
            step.WindowCount = 2;
            plan.Windows.push_back(slotAt(i - 1));
            plan.Windows.push_back(slotAt(i + 1));
            plan.Steps.push_back(step);
            // Left operand, operator and right operand shrink to one entry at i - 1, and i then
            // points past them, which gives left-to-right grouping. For a-b-c with equal levels,
            // step 0 reads slots 0 and 2 and gives slot 5; step 1 reads 5 and 4 and gives slot 6,
            // the final one.
            if (i >= 1) {
                place(i - 1, i, 2);
            } else {
                // An operator at the front has no left operand: its window starts with -1, and the
                // result replaces the operator itself.
                place(i, i + 1, 1);
                ++i;
            }
        }
    }
    // Entries that no step consumed may remain; the first one is taken as the value of the list.
    plan.FinalSlot = list.empty() ? -1 : list.front().Slot;
    return plan;
}

void expectSamePlan(const TReductionPlan &got, const TReductionPlan &want, int round)
{
    // The sizes must agree before the loop indexes got.Steps. A failure here leaves only this
    // helper, so the calling test goes on with its next round.
    ASSERT_EQ(got.Steps.size(), want.Steps.size()) << "round " << round;
    for (std::size_t s = 0; s < want.Steps.size(); ++s) {
        EXPECT_EQ(got.Steps[s].Token, want.Steps[s].Token) << "round " << round;
        EXPECT_EQ(got.Steps[s].WindowBegin, want.Steps[s].WindowBegin);
        EXPECT_EQ(got.Steps[s].WindowCount, want.Steps[s].WindowCount);
        EXPECT_EQ(got.Steps[s].Binary, want.Steps[s].Binary);
    }
    EXPECT_EQ(got.Windows, want.Windows) << "round " << round;
    EXPECT_EQ(got.FinalSlot, want.FinalSlot) << "round " << round;
}

TEST(LinearPasses, ReductionOrderMatchesTheStepByStepSimulation)
{
    std::mt19937 random(23);
    const TObjetType kinds[] = {ot_Constante, ot_Variable, ot_OpUnaire, ot_OpBinaire,
                                ot_ConstanteComposite, ot_OpUnaireComposite, ot_OpBinaire};
    // Besides ordinary counts, this covers a left-hand operand (-1), a count far beyond the list
    // length, and no argument.
    const int maxArgs[] = {1, 2, 3, -1, 999999, 0};
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + int(random() % 14);
        std::vector<TPlanToken> tokens(static_cast<std::size_t>(n));
        for (TPlanToken &t : tokens) {
            t.Kind = kinds[random() % std::size(kinds)];
            // Levels run from 0 to 7, and about one token in ten is lowered by 9 to between -9 and
            // -2, where no step may apply it.
            t.Level = int(random() % 8) - (random() % 10 == 0 ? 9 : 0);
            t.MaxArgs = t.Kind == ot_OpUnaire || t.Kind == ot_OpUnaireComposite
                            ? maxArgs[random() % std::size(maxArgs)]
                            : 0;
        }
        expectSamePlan(BuildReductionPlan(tokens), planStepByStep(tokens), round);
        // Read from a function's three columns, each possibly shorter than the list: a token
        // past a column's end has no kind, level 0 or no arguments.
        std::vector<TObjetType> kindColumn;
        std::vector<int> levelColumn, maxArgColumn;
        // Each column gets its own cut, from empty to full length, so one token can lack its level
        // and still have its kind. The cuts only count in odd rounds; even rounds push full
        // columns.
        const std::size_t cut[] = {random() % (tokens.size() + 1), random() % (tokens.size() + 1),
                                   random() % (tokens.size() + 1)};
        // The token list that the shortened columns should amount to. With 5 tokens and cut[0] = 2
        // in an odd round, tokens 2 to 4 become ot_None here and are absent from kindColumn.
        std::vector<TPlanToken> read = tokens;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (i < cut[0] || round % 2 == 0)
                kindColumn.push_back(tokens[i].Kind);
            else
                read[i].Kind = ot_None;
            if (i < cut[1] || round % 2 == 0)
                levelColumn.push_back(tokens[i].Level);
            else
                read[i].Level = 0;
            if (i < cut[2] || round % 2 == 0)
                maxArgColumn.push_back(tokens[i].MaxArgs);
            else
                read[i].MaxArgs = 0;
        }
        expectSamePlan(BuildReductionPlan(n, kindColumn, levelColumn, maxArgColumn),
                       planStepByStep(read), round);
    }
}

// ---- Token lists built by hand --------------------------------------------------------------

class TokenListTest : public EvaluationTest {
protected:
    // Appends a token built from a row of the operator table, so that code recognising tokens by
    // their row, such as the bracket test, sees a real one.
    void addRow(CFcomposite &f, int row, int level, const QString &text)
    {
        const auto r = std::size_t(row);
        f.InsertTokenFull(f.TokenCount, TTokenPointer::FromOpFunction(t.OpFunctions[r]),
                          ot_OpUnaire, level, t.OpMaxArgs[r], text, t.OpMinArgs[r],
                          t.OpExprArgs[r], t.OpTabArgs[r], false, 0, t.OpResult[r], 0);
    }
    // Appends a token that belongs to no operator row. With the defaults, an ot_OpUnaire is a
    // function of exactly one value, the case that lets a table through in rangeStepByStep. Note
    // that tabArgs comes before exprArgs here, the reverse of InsertTokenFull.
    void addToken(CFcomposite &f, TObjetType kind, int level, const QString &text,
                  TObjetRes result = or_Cons, int minArgs = 1, int tabArgs = 0, int exprArgs = 0)
    {
        f.InsertTokenFull(f.TokenCount, f.AddConstant(ComplexZero), kind, level, 1, text, minArgs,
                          exprArgs, tabArgs, false, 0, result, 0);
    }
};

// The elimination of RangeGivesTable done literally: from the highest level down, the first
// token enclosed by a function at least a bracket lower is taken away, and the scan starts
// again.
int rangeStepByStep(const CFcomposite &f, int first, int last)
{
    // The answers are 0 for an empty range, 2 when a table is left at the end, and 1 otherwise.
    if (last < first)
        return 0;
    const int bracket = operatorTable().OpPriority[std::size_t(operatorTable().RowOpenBracket)];
    std::vector<int> list;
    for (int i = first; i <= last; ++i)
        list.push_back(i);
    const auto level = [&](int i) { return f.TokenLevels[std::size_t(i)]; };
    // low starts at 0 and follows negative levels down, so the loop below visits every level
    // present in the range.
    int top = -1, low = 0;
    for (int i : list) {
        top = std::max(top, level(i));
        low = std::min(low, level(i));
    }
    for (int lv = top; lv >= low; --lv) {
        for (bool again = true; again;) {
            again = false;
            for (int p = 0; p < int(list.size()) && !again; ++p) {
                const int j = list[std::size_t(p)];
                if (level(j) != lv || IsBracketToken(j, f))
                    continue;
                // Looks left for the nearest enclosing function still in the list. Only that one
                // decides: a function further out is not consulted, even when the nearest one
                // keeps the token. Functions that give a table do not count as enclosing.
                int e = -1;
                for (int q = p - 1; q >= 0 && e < 0; --q) {
                    const int c = list[std::size_t(q)];
                    const TObjetType k = f.TokenKinds[std::size_t(c)];
                    const TObjetRes r = f.TokenResults[std::size_t(c)];
                    if (((k == ot_OpUnaire || k == ot_OpUnaireComposite) && r != or_Tab) || k == ot_Command)
                        if (!IsBracketToken(c, f) && level(j) >= bracket + level(c))
                            e = c;
                }
                if (e < 0)
                    continue;
                const bool oneValue = f.TokenKinds[std::size_t(e)] == ot_OpUnaire
                                      && f.TokenMinArgs[std::size_t(e)] == 1
                                      && f.TokenExprArgs[std::size_t(e)] == 0
                                      && f.TokenTabArgs[std::size_t(e)] == 0;
                const bool table = f.TokenKinds[std::size_t(j)] == ot_Tableau
                                   || f.TokenResults[std::size_t(j)] == or_Tab;
                // A table handed to a function of one value stays, since it makes the result a
                // table. With the table at level bracket and the function at level 0, a one-value
                // function leaves both and the answer is 2; a function with two required arguments
                // removes the table and the answer is 1.
                if (oneValue && table)
                    continue;
                // The erase shifts the positions after p, so the flag ends this scan and a new one
                // starts from the front.
                list.erase(list.begin() + p);
                again = true;
            }
        }
    }
    for (int i : list)
        if (!IsBracketToken(i, f)
            && (f.TokenKinds[std::size_t(i)] == ot_Tableau || f.TokenResults[std::size_t(i)] == or_Tab))
            return 2;
    return 1;
}

TEST_F(TokenListTest, TableRangesMatchTheStepByStepElimination)
{
    std::mt19937 random(7);
    // Bracket tokens are never eliminated and never count as enclosing or as tables, so they must
    // not change an answer wherever they fall.
    const int brackets[] = {t.RowOpenParen, t.RowCloseParen, t.RowOpenBracket, t.RowCloseBracket};
    for (int round = 0; round < 400; ++round) {
        CFcomposite f;
        const int n = 1 + int(random() % 12);
        for (int i = 0; i < n; ++i) {
            const int level = int(random() % 26);
            switch (random() % 7) {
            case 0: addRow(f, brackets[random() % 4], level, QStringLiteral("(")); break;
            case 1: addToken(f, ot_Tableau, level, QStringLiteral("T"), or_Tab); break;
            case 2: addToken(f, ot_OpUnaire, level, QStringLiteral("s"), or_Cons, 1); break;
            case 3: addToken(f, ot_OpUnaire, level, QStringLiteral("m"), or_Cons, 2, int(random() % 2)); break;
            case 4: addToken(f, ot_OpUnaire, level, QStringLiteral("v"), or_Tab, 1, 1); break;
            case 5: addToken(f, ot_Command, level, QStringLiteral("c"), or_Cons, 1); break;
            default: addToken(f, ot_Constante, level, QStringLiteral("1")); break;
            }
        }
        // Built once and then queried for every range, including the empty ones where last is
        // first - 1, so an answer that depended on earlier queries would show up.
        const TTableRanges ranges(f);
        for (int first = 0; first < n; ++first)
            for (int last = first - 1; last < n; ++last)
                ASSERT_EQ(ranges.Query(first, last), rangeStepByStep(f, first, last))
                    << "round " << round << ", tokens " << first << ".." << last;
    }
}

// The closing token of every token in one pass, against the scan to the right of each: levels
// close together (with the -1 of added tokens), and levels far apart.
TEST_F(TokenListTest, MatchingClosesAgreeWithTheScanOfEachToken)
{
    std::mt19937 random(5);
    for (int round = 0; round < 600; ++round) {
        CFcomposite f;
        const int n = int(random() % 14);
        // Every third round puts levels near two million next to levels below 40, so the result
        // cannot rely on levels being small or dense.
        const int spread = round % 3 == 2 ? 2000000 : 40;
        for (int i = 0; i < n; ++i) {
            const int pick = int(random() % 5);
            // The ordinary levels are 0 to 2 above a multiple of 12, up to 38, which gives many
            // equal and nearly equal neighbours.
            const int level = pick == 0 ? -1 : pick == 1 ? spread - 12 * int(random() % 2) : 12 * int(random() % 4) + int(random() % 3);
            addToken(f, ot_Constante, level, QStringLiteral("1"));
        }
        const std::vector<int> closes = MatchingCloses(f);
        // An empty list, possible here, must give an empty result; the size is also checked before
        // the loop indexes it.
        ASSERT_EQ(int(closes.size()), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(closes[std::size_t(i)], MatchingClose(f, i)) << "round " << round << ", token " << i;
    }
}

// Removes the tokens of the row one at a time, the first left each time, with the rule of the
// texts: to the token before, at the start of the line to the token after, else lost.
void removeStepByStep(CFcomposite &f, int row, bool lastJoinsSingle)
{
    for (;;) {
        int i = 0;
        while (i < f.TokenCount && !TokenIsRow(f, i, row))
            ++i;
        if (i >= f.TokenCount)
            return;
        // Copied before the deletion, which takes the token's text out of the list along with it.
        const QString text = f.TokenTexts[i];
        // Must be read before DeleteToken changes TokenCount.
        const bool last = i == f.TokenCount - 1;
        // After this, index i is the token that followed. Position 1 still counts as the start of
        // the line: k0 (1 k2 becomes k0 and (1k2, while k0 k1 (2 becomes k0 and k1(2. For k0 (1
        // alone, the text joins k0 only with lastJoinsSingle and is otherwise lost.
        f.DeleteToken(i);
        if (i >= 2 || (last && i == 1 && lastJoinsSingle))
            f.TokenTexts[i - 1] += text;
        else if (!last)
            f.TokenTexts[i].prepend(text);
    }
}

TEST_F(TokenListTest, TokensLeaveTheListWithTheirTextKept)
{
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        CFcomposite once, stepwise;
        const int n = int(random() % 10);
        for (int i = 0; i < n; ++i) {
            // Each text carries its index, so one that is lost, doubled or joined in the wrong
            // order shows in the comparison.
            const QString text = QString::number(i);
            const unsigned pick = random() % 4;
            // The random choice is made outside this loop so that both lists receive identical
            // tokens.
            for (CFcomposite *f : {&once, &stepwise}) {
                if (pick == 0)
                    addRow(*f, t.RowOpenParen, 6, QStringLiteral("(") + text);
                else if (pick == 1)
                    addRow(*f, t.RowSemicolon, 4, QStringLiteral(";") + text);
                else
                    addToken(*f, ot_Constante, 5, QStringLiteral("k") + text);
            }
        }
        // Odd rounds remove semicolons with the joining rule, even rounds opening parentheses
        // without it. Tokens of the other row stay and act as ordinary neighbours.
        const bool joins = round % 2 == 1;
        const int row = joins ? t.RowSemicolon : t.RowOpenParen;
        // The callback does the appending to an earlier token, and here it is a plain append to
        // match removeStepByStep.
        RemoveTokensKeepingText(once, row, joins,
                                [&once](int previous, const QString &text) { once.TokenTexts[previous] += text; });
        removeStepByStep(stepwise, row, joins);
        ASSERT_EQ(once.TokenCount, stepwise.TokenCount) << "round " << round;
        EXPECT_EQ(once.TokenTexts, stepwise.TokenTexts) << "round " << round;
    }
}

} // namespace
} // namespace jorvane
