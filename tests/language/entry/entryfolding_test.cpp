// Folding of constant arguments and assignment of table elements, on analysis records built
// as the stages before them leave them.
#include "testhelpers.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/entryassignment.h"
#include "language/hosts/entryeditor.h"
#include "language/engine/evaluator.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/engine/lexer.h"
#include "language/optable/oplookup.h"
#include "operators/operatorhandler.h"
#include "values/evalstate.h"
#include "values/tablelisting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace jorvane {

namespace {

// Builds a one-dimensional table by appending one scalar child for each value, so Line({8, 9}) has
// depth 1 and prints as [8;9] when it is placed inside another table.
TDynVarArray Line(std::initializer_list<double> values)
{
    TDynVarArray table;
    for (double v : values)
        table.AppendChild(TDynVarArray(TComplexData(v)));
    return table;
}

// Answers mrOk at once so that no test waits for a user, and adds both kinds of message to one
// counter, which the size-limit test reads.
struct CountingDialogs final : IDialogs {
    void ShowMessage(const QString &, const QString &) override { ++Shown; }
    int MessageDlgDSA(int, const QString &, const QString &, TMsgDlgType, int) override
    {
        ++Shown;
        return mrOk;
    }
    void BusyChanged(bool) override {}
    int Shown = 0;
};

// Records what a table assignment reports to the windows: the names of the operators replaced, in
// order, and how often the operator list was refreshed.
struct RecordingWindows final : ITableAssignmentWindows {
    void StoredOperatorReplaced(const QString &name) override { Replaced << name; }
    void RefreshOperatorList() override { ++Refreshed; }
    QStringList Replaced;
    int Refreshed = 0;
};

} // namespace

class EntryFoldingTest : public ::testing::Test {
protected:
    // Tests that loop over cases also call this by hand, so it must bring the stores back to empty
    // from whatever state the previous case left. The stores are reset before SetUpLanguage, which
    // therefore works on empty tables. Neither the dialog counter nor the table-assignment windows
    // pointer is touched here.
    void SetUp() override
    {
        setDialogs(&dialogs);
        setAnalysisWindows(nullptr);
        definitionStore().reset();
        operatorTable().reset();
        helpLists().reset();
        evalState().reset();
        options().BOPTIMISEDGRAPHFUNCTIONS = true;
        SetUpLanguage();
    }
    void TearDown() override
    {
        // The pointer may still refer to a local variable of the test, because a failed ASSERT
        // returns before the test clears it itself.
        tableAssignmentWindows() = nullptr;
        // The option is global and one test turns it off, so it is put back here for the tests
        // that follow.
        options().BOPTIMISEDGRAPHFUNCTIONS = true;
        calculatorPanels().reset();
        ClearReductionPlans();
        definitionStore().reset();
        evalState().reset();
        setDialogs(nullptr);
    }

    // A stored definition of one token and its operator-table row, as memorising leaves them.
    int Store(const QString &name, CFcompositePtr definition, const QString &text, int maxArgs,
              const QString &result)
    {
        // Slots count from 1 while the lists of heads and texts count from 0: the first definition
        // stored is FCompositeTable[1] but DefinitionTexts[0]. The tests depend on this when they
        // pair Stored(1) with DefinitionTexts[0].
        TDefinitionStore &s = definitionStore();
        const int slot = s.DefinitionCount + 1;
        s.FCompositeTable[std::size_t(slot)] = std::move(definition);
        ++s.DefinitionCount;
        s.DefinitionHeads << name;
        s.DefinitionTexts << text;
        TOperatorRowText row;
        row.Name = name;
        row.Code = NextUserCode(5);
        // The minimum and the maximum get the same number, so a call takes exactly as many
        // arguments as the definition has dimensions, or none for a constant.
        row.MinArgs = maxArgs;
        row.MaxArgs = maxArgs;
        row.Result = result;
        // The row points to its definition through the slot. The value returned is the index of
        // the operator row, which is a different number from the slot that Stored expects.
        const int index = AppendOperatorRow(row, TOpFunction::user(slot));
        // The index of names by length is derived from the rows, so it is rebuilt once the new row
        // is in place.
        BuildOperatorNamesByLength();
        return index;
    }
    // Stores a definition made of a single table token. Its argument count is the table's depth: a
    // 2 by 3 table is called with two indices, Line({8, 9}) with one. The definition's text is the
    // word table followed by the nested form, as in table[[1;2;3];[4;5;6]].
    int StoreTable(const QString &name, const TDynVarArray &table)
    {
        CFcompositePtr d(new CFcomposite());
        const QString text = QStringLiteral("table") + TableToNestedLine(&table);
        d->InsertTokenFull(0, d->AddTable(table), ot_Tableau, operatorTable().OperandPriority, 0,
                           text, 0, 0, 0, false, 0, or_Tab, 0);
        return Store(name, std::move(d), text, table.Depth(), QStringLiteral("t"));
    }
    // Stores a definition made of a single constant token, with no arguments and an empty text.
    void StoreConstant(const QString &name, double value)
    {
        CFcompositePtr d(new CFcomposite());
        d->InsertTokenFull(0, d->AddConstant(TComplexData(value)), ot_Constante,
                           operatorTable().OperandPriority, 0, QString(), 0, 0, 0, false, 0,
                           or_Cons, 0);
        Store(name, std::move(d), QString(), 0, QStringLiteral("c"));
    }
    // The stored table itself.
    static TDynVarArray *Stored(int slot)
    {
        // Returns a pointer into the store, not a copy, so a test sees what an assignment did to
        // the definition. The slot counts from 1, and token 0 of that definition must be a table.
        return definitionStore().FCompositeTable[std::size_t(slot)]->TokenPointers[0].AsTable();
    }

    // The right-hand side compiled as the stages before folding leave it.
    static CFcompositePtr Compile(const QString &text, TEntrySource source)
    {
        CFcompositePtr f(new CFcomposite());
        TLexContext ctx;
        ctx.Context = int(source);
        bool failed = false;
        LexEntry(*f, text, 0, failed, text, ctx);
        EXPECT_FALSE(failed) << text.toStdString();
        // The order of these passes matters. Implicit products go in before the levels are
        // assigned, so that the inserted operators get a level too, and the parentheses stay in
        // place as tokens until the levels are known.
        AssignPriorities(*f);
        InsertImplicitProducts(*f, false);
        AssignLevels(*f);
        RemoveParenthesesMergingText(*f);
        return f;
    }
    // Fills the fields that folding reads. An empty head makes the entry a plain line, a head such
    // as f(x) makes it a definition, and the two react differently to a constant that can't be
    // computed.
    void Prepare(EntryAnalysis &a, const QString &text, TEntrySource source,
                 const QString &head = QString())
    {
        a.Source = source;
        a.Head = head;
        a.Compiled = Compile(text, source);
        a.TokensOk = true;
        // One mark per token, true meaning no error there. Folding clears the marks of the tokens
        // it refuses.
        a.TokenMarks.assign(std::size_t(a.Compiled->TokenCount), true);
    }
    // Evaluates with the same value for the three variables. Errors left by an earlier evaluation
    // are cleared first, and a table result is dropped, so this suits expressions with a scalar
    // value.
    static TComplexData ValueOf(CFcomposite &f, TComplexData x = ComplexZero)
    {
        TTableResult table;
        TComplexData r;
        evalState().clearErrors();
        Evaluate(f, x, x, x, table, r);
        return r;
    }

    // t[...] = rhs typed in the calculator: the head lexed in head mode, then both stages.
    bool Assign(EntryAnalysis &a, const QString &head, const QString &rhs)
    {
        // Returns what the check returned, which is also true when the head addresses no stored
        // table and nothing is written. A test that expects a write must look at TableAssigned as
        // well. Fields set by the caller beforehand, such as TextAdded, stay in force.
        a.Source = TEntrySource::Calculator;
        a.Head = head;
        a.HeadFunction.reset(new CFcomposite());
        TLexContext ctx;
        ctx.Context = acCalculator;
        bool failed = false;
        LexEntry(*a.HeadFunction, head, 1, failed, head + QLatin1Char('=') + rhs, ctx);
        EXPECT_FALSE(failed) << head.toStdString();
        a.Compiled.reset(new CFcomposite());
        EXPECT_TRUE(CompileExpression(rhs, *a.Compiled, acCalculator));
        const bool ok = CheckTableAssignment(a);
        // The write depends on both conditions, so a refused entry or a head meant for another
        // stage never reaches the step that changes the store.
        if (ok && a.TableAssigned)
            ApplyTableAssignment(a);
        return ok;
    }
    // The head's character marks after a refusal: '^' under a character in error.
    static QString MarksOf(const EntryAnalysis &a)
    {
        // In the cases below the string is one longer than the head: t[2;0] has six characters and
        // gives seven marks, with the '^' at position 2, under the index 2.
        QString marks;
        for (bool m : a.HeadTokenMarks)
            marks += m ? QLatin1Char('.') : QLatin1Char('^');
        return marks;
    }

    // GoogleTest makes a new fixture for each test, so the count starts at zero there, but calling
    // SetUp again inside a loop doesn't reset it.
    CountingDialogs dialogs;
};

// ---- Folding ------------------------------------------------------------------------------

TEST_F(EntryFoldingTest, ConstantCallInAGraphBecomesOneTokenWithItsText)
{
    EntryAnalysis a;
    Prepare(a, QStringLiteral("sin(2*pi)+x"), TEntrySource::Graph2D);
    ASSERT_TRUE(FoldConstantArguments(a));
    CFcomposite &f = *a.Compiled;
    // Three tokens remain: the folded call, the plus sign and x.
    ASSERT_EQ(f.TokenCount, 3);
    EXPECT_EQ(f.TokenKinds[0], ot_Constante);
    EXPECT_EQ(f.TokenTexts[0], QStringLiteral("sin(2*pi)"));
    // In double precision sin(2*pi) is a tiny non-zero number, so the value is compared with
    // std::sin of the same argument and not with zero.
    EXPECT_NEAR(f.TokenPointers[0].AsValue()->Real, std::sin(2 * std::numbers::pi), 1e-15);
    EXPECT_TRUE(f.TokenPointers[2].IsMarker());
    EXPECT_NEAR(ValueOf(f, TComplexData(3.0)).Real, 3.0, 1e-14);
}

TEST_F(EntryFoldingTest, ArgumentsAndWholeCallsFoldAndKeepTheirTexts)
{
    // cnk(5;2) = 10; a call with a variable keeps its call and folds its constant argument.
    struct Case {
        // Token counts take the opening bracket with the function name and leave the closing one
        // on its neighbour. So cnk(x;1+1) ends as four tokens: the call, x, the separator and the
        // folded 1+1. In the third case cnk(5;2) + 4 = 14 with x = 2, and in the last 1 + cnk(6;3)
        // = 1 + 20 = 21.
        const char *entry;
        int tokens;
        double x, expected;
    } cases[] = {
        {"cnk(5;2)*x", 3, 3.0, 30.0},
        {"cnk(x;1+1)", 4, 5.0, 10.0},
        {"cnk(2+3;x)+sqrt(16)", 6, 2.0, 14.0},
        {"x+cnk(2*3;3)", 3, 1.0, 21.0},
    };
    for (const Case &c : cases) {
        EntryAnalysis a;
        const QString entry = QString::fromLatin1(c.entry);
        Prepare(a, entry, TEntrySource::Graph2D);
        ASSERT_TRUE(FoldConstantArguments(a)) << c.entry;
        CFcomposite &f = *a.Compiled;
        EXPECT_EQ(f.TokenCount, c.tokens) << c.entry << ": " << f.TokenTexts.join(' ').toStdString();
        // The text must come back exactly as typed: a folded token carries the value 2 but still
        // shows 1+1.
        EXPECT_EQ(f.GetExpressionText(), entry);
        EXPECT_NEAR(ValueOf(f, TComplexData(c.x)).Real, c.expected, 1e-12) << c.entry;
    }
}

TEST_F(EntryFoldingTest, FailedConstantEndsAPlainLineButNotADefinition)
{
    // Without a head, ln(0) can't be reduced to a value, so the line is refused with a message.
    EntryAnalysis plain;
    Prepare(plain, QStringLiteral("ln(0)+x"), TEntrySource::Calculator);
    EXPECT_FALSE(FoldConstantArguments(plain));
    EXPECT_FALSE(plain.TokensOk);
    EXPECT_FALSE(plain.AnalysisError.isEmpty());
    EXPECT_FALSE(plain.AnalysisError.contains(QLatin1Char('|')));

    // With a head the same failing call is left as it was, and the entry is accepted.
    EntryAnalysis definition;
    Prepare(definition, QStringLiteral("ln(0)+x"), TEntrySource::Graph2D, QStringLiteral("f(x)"));
    const int before = definition.Compiled->TokenCount;
    EXPECT_TRUE(FoldConstantArguments(definition));
    EXPECT_EQ(definition.Compiled->TokenCount, before);
    // The failed attempt wrote to the shared evaluation state, so folding must leave both error
    // texts empty. Otherwise a later evaluation would seem to have failed.
    EXPECT_TRUE(evalState().ErrorText.isEmpty() && evalState().MathErrorText.isEmpty());
}

TEST_F(EntryFoldingTest, HistogramTableMustBeConstantAndIsSortedOnce)
{
    EntryAnalysis a;
    // The first argument is the variable x, which has no constant value, so folding refuses the
    // line and marks the call token and that argument.
    Prepare(a, QStringLiteral("point_hist(x;1;2)"), TEntrySource::Graph2D);
    EXPECT_FALSE(FoldConstantArguments(a));
    EXPECT_EQ(a.AnalysisError,
              QStringLiteral("le premier argument (tableau) de point_hist doit être constant"));
    // The size is asserted first because the next lines index the marks directly.
    ASSERT_GE(a.TokenMarks.size(), 2u);
    EXPECT_FALSE(a.TokenMarks[0]);
    EXPECT_FALSE(a.TokenMarks[1]);
    for (std::size_t i = 2; i < a.TokenMarks.size(); ++i)
        EXPECT_TRUE(a.TokenMarks[i]);

    // Calls folded before the refused one no longer count: the marks are on the folded line
    // (abs(-1) and sin(1+2) are one token each).
    EntryAnalysis after;
    Prepare(after, QStringLiteral("abs(-1)+sin(1+2)+point_hist(x;1;2)"), TEntrySource::Graph2D);
    EXPECT_FALSE(FoldConstantArguments(after));
    EXPECT_EQ(after.Compiled->TokenTexts.mid(0, 6),
              (QStringList{QStringLiteral("abs(-1)"), QStringLiteral("+"), QStringLiteral("sin(1+2)"),
                           QStringLiteral("+"), QStringLiteral("point_hist("), QStringLiteral("x")}));
    // Folding shortens the line, so the marks must be sized again to match. The tokens are then
    // abs(-1), +, sin(1+2), +, point_hist( and x, which puts the refused call at index 4 and its
    // argument at index 5.
    ASSERT_EQ(after.TokenMarks.size(), std::size_t(after.Compiled->TokenCount));
    for (std::size_t i = 0; i < after.TokenMarks.size(); ++i)
        EXPECT_EQ(after.TokenMarks[i], i != 4 && i != 5) << i;

    // The first column is 3, 1, 2, out of order on purpose, so that a sort shows up in the result.
    const int row = StoreTable(QStringLiteral("hh"), RealRows({{3, 30}, {1, 10}, {2, 20}}));
    ASSERT_GE(row, 0);
    for (const char *entry : {"lin_hist(hh;x)", "point_hist3d(hh;x)"}) {
        EntryAnalysis b;
        Prepare(b, QString::fromLatin1(entry), TEntrySource::Graph2D);
        ASSERT_TRUE(FoldConstantArguments(b)) << entry << b.AnalysisError.toStdString();
        // Token 0 is the call, so the table argument is token 1. After folding it holds a table of
        // its own in place of the reference to hh.
        const TDynVarArray *table = b.Compiled->TokenPointers[1].AsTable();
        ASSERT_NE(table, nullptr) << entry;
        // The name is turned into a std::string because comparing two character pointers would
        // compare addresses. lin_hist gets its rows sorted by the first column, while point_hist3d
        // keeps them in the order given.
        const bool sorted = std::string(entry) == "lin_hist(hh;x)";
        EXPECT_EQ(TableToNestedLine(table), sorted ? QStringLiteral("[[1;10];[2;20];[3;30]]")
                                                   : QStringLiteral("[[3;30];[1;10];[2;20]]"))
            << entry;
    }
    // The stored table itself is not touched.
    EXPECT_EQ(TableToNestedLine(Stored(1)), QStringLiteral("[[3;30];[1;10];[2;20]]"));
}

TEST_F(EntryFoldingTest, StoredConstantStaysLinkedInAGraphWithoutOptimisation)
{
    StoreConstant(QStringLiteral("cc"), 2.0);
    // With the option off, a graph keeps sin(cc) as a call on the stored constant, and token 1
    // still refers to cc. With it on, the call becomes the fixed value sin(2), which leaves three
    // tokens.
    options().BOPTIMISEDGRAPHFUNCTIONS = false;
    EntryAnalysis graph;
    Prepare(graph, QStringLiteral("sin(cc)+x"), TEntrySource::Graph2D);
    const int before = graph.Compiled->TokenCount;
    ASSERT_TRUE(FoldConstantArguments(graph));
    EXPECT_EQ(graph.Compiled->TokenCount, before);
    EXPECT_EQ(graph.Compiled->TokenKinds[1], ot_ConstanteComposite);

    options().BOPTIMISEDGRAPHFUNCTIONS = true;
    EntryAnalysis optimised;
    Prepare(optimised, QStringLiteral("sin(cc)+x"), TEntrySource::Graph2D);
    ASSERT_TRUE(FoldConstantArguments(optimised));
    ASSERT_EQ(optimised.Compiled->TokenCount, 3);
    EXPECT_NEAR(optimised.Compiled->TokenPointers[0].AsValue()->Real, std::sin(2.0), 1e-15);
}

// ---- Assignment of table elements ---------------------------------------------------------

TEST_F(EntryFoldingTest, AssignmentsWriteTheAddressedElements)
{
    // Indices count from 0 and a range includes both ends. A head with fewer indices than
    // dimensions addresses a whole row: t[1] with 7 fills that row, while t[1] with the table w
    // replaces it by [8;9] and leaves the table ragged. Storing w in the single element t[0;1]
    // makes the table three deep.
    struct Case {
        const char *head, *rhs, *table;
        int depth;
    } cases[] = {
        {"t[1;2]", "9", "[[1;2;3];[4;5;9]]", 2},
        {"t[0-1;0]", "0", "[[0;2;3];[0;5;6]]", 2},
        {"t[1]", "7", "[[1;2;3];[7;7;7]]", 2},
        {"t[0-1;1-2]", "x+1", "[[1;5;5];[4;5;5]]", 2},
        {"t[1]", "w", "[[1;2;3];[8;9]]", 2},
        {"t[0;1]", "w", "[[1;[8;9];3];[4;5;6]]", 3},
    };
    for (const Case &c : cases) {
        // Starts each case from empty stores, so that t is again in slot 1 and w in slot 2.
        SetUp();
        const int row = StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
        StoreTable(QStringLiteral("w"), Line({8, 9}));
        // The right-hand side is evaluated with the calculator panel's variables: with x = 4, x+1
        // writes 5 to the four addressed elements.
        calculatorPanels().PanelX = TComplexData(4.0);
        // Noted before the assignment, which must change the argument counts of the row but keep
        // its operator code.
        const int code = operatorTable().OpPos[std::size_t(row)];
        RecordingWindows windows;
        tableAssignmentWindows() = &windows;
        EntryAnalysis a;
        const QString head = QString::fromLatin1(c.head);
        ASSERT_TRUE(Assign(a, head, QString::fromLatin1(c.rhs))) << c.head;
        ASSERT_TRUE(a.TableAssigned) << c.head;
        const QString expected = QString::fromLatin1(c.table);
        // Every element is kept in the texts, even those of a ragged table.
        QString shown = TableToNestedText(Stored(1));
        // The nested text is broken over several lines, so the breaks are removed before the
        // comparison.
        shown.remove(QStringLiteral("\r\n"));
        EXPECT_EQ(shown, expected) << c.head << "=" << c.rhs;
        EXPECT_EQ(Stored(1)->Depth(), c.depth);
        // The row of t is called with as many indices as the table has dimensions.
        const TOperatorTable &t = operatorTable();
        EXPECT_EQ(t.OpMaxArgs[std::size_t(row)], c.depth) << c.head;
        EXPECT_EQ(t.OpMinArgs[std::size_t(row)], c.depth) << c.head;
        EXPECT_EQ(t.OpPos[std::size_t(row)], code);
        EXPECT_EQ(OperatorClassOfRow(row), 9);
        EXPECT_EQ(windows.Replaced, QStringList{QStringLiteral("t")});
        EXPECT_EQ(windows.Refreshed, 1);
        // The entry becomes the updated table, and so does the stored definition's text.
        EXPECT_EQ(a.Head, head);
        ASSERT_EQ(a.Compiled->TokenCount, 1);
        EXPECT_EQ(a.Compiled->TokenTexts[0], QStringLiteral("table") + expected);
        EXPECT_EQ(definitionStore().DefinitionTexts[0], QStringLiteral("table") + expected);
        // The recorder is local to this pass of the loop, so the global pointer must not outlive
        // it.
        tableAssignmentWindows() = nullptr;
    }
}

TEST_F(EntryFoldingTest, DeeperTableIsCalledWithMoreIndices)
{
    StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
    StoreTable(QStringLiteral("w"), Line({8, 9}));
    EntryAnalysis a;
    ASSERT_TRUE(Assign(a, QStringLiteral("t[0;1]"), QStringLiteral("w")));
    // The argument help lists three index ranges.
    const QStringList &help = helpLists().ArgHelpList;
    // Help entries are found by their key and not by position, since the list also serves other
    // operators.
    const auto entry = std::find_if(help.begin(), help.end(), [](const QString &e) {
        return HelpEntryKey(e) == QLatin1String("t");
    });
    ASSERT_NE(entry, help.end());
    EXPECT_EQ(entry->count(QStringLiteral("indice")), 3) << entry->toStdString();
    // Follows the path t[0;1;1]: row 0, element 1, then the second value of w, which is 9.
    EXPECT_EQ(Stored(1)->GetChild(0)->GetChild(1)->GetChild(1)->Value.Real, 9.0);
}

TEST_F(EntryFoldingTest, RefusedAssignmentsLeaveTheTableUnchanged)
{
    // A null marks field means the positions aren't checked. A column limit comes from the row
    // addressed: rag[1;2] reports max=0 because row 1 holds one element. A range must fit every
    // row it covers, so rag[0-1;1] is refused although row 0 has an element 1. For too many
    // indices the marks cover the surplus separator and index.
    struct Case {
        const char *head, *message, *marks;
    } cases[] = {
        {"t[2;0]", "l'indice dépasse les dimensions du tableau (min=0, max=1)", "..^...."},
        {"t[0;3]", "l'indice dépasse les dimensions du tableau (min=0, max=2)", "....^.."},
        {"t[1;0;0]",
         "trop d'indices (2 indice(s) entier(s) ou plage(s) d'indices requis, au maximum)",
         ".....^^.."},
        {"t[1-0;0]", "les bornes d'intervalles d'indices doivent être croissantes (non strictement)",
         "....^...."},
        {"t[1;-2]", "erreur de syntaxe", "....^..."},
        {"t[;1]", "erreur de syntaxe", "..^..."},
        {"t[]", "au moins un indice entier requis", ".^^."},
        {"t[1.5;0]", "un indice de tableau doit être un entier positif ou nul", nullptr},
        // Ragged: the second row has a single element.
        {"rag[1;2]", "l'indice dépasse les dimensions du tableau (min=0, max=0)", "......^.."},
        {"rag[0-1;1]", "l'indice dépasse les dimensions du tableau (min=0, max=0)", nullptr},
        {"rag[1;0;0]",
         "trop d'indices (2 indice(s) entier(s) ou plage(s) d'indices requis, au maximum)",
         nullptr},
    };
    for (const Case &c : cases) {
        SetUp();
        StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
        StoreTable(QStringLiteral("rag"), RealRows({{1, 2, 3}, {4}}));
        const QString before = QStringLiteral("table[[1;2;3];[4;5;6]]");
        EntryAnalysis a;
        EXPECT_FALSE(Assign(a, QString::fromLatin1(c.head), QStringLiteral("5"))) << c.head;
        EXPECT_FALSE(a.TableAssigned);
        EXPECT_EQ(a.ResultCode, 200);
        // Some messages hold accented letters, which take several bytes, so they are read as
        // UTF-8. The heads and marks are plain ASCII and can be read as Latin-1.
        EXPECT_EQ(a.AnalysisError, QString::fromUtf8(c.message)) << c.head;
        if (c.marks) {
            EXPECT_EQ(MarksOf(a), QString::fromLatin1(c.marks)) << c.head;
        }
        EXPECT_EQ(TableToNestedLine(Stored(1)), QStringLiteral("[[1;2;3];[4;5;6]]"));
        // The second table is checked too, because some of the cases address it and a partial
        // write there must not go unnoticed.
        QString ragged = TableToNestedText(Stored(2));
        ragged.remove(QStringLiteral("\r\n"));
        EXPECT_EQ(ragged, QStringLiteral("[[1;2;3];[4]]")) << c.head;
        EXPECT_EQ(definitionStore().DefinitionTexts[0], before);
    }
}

TEST_F(EntryFoldingTest, RaggedRowsAcceptTheirOwnIndices)
{
    StoreTable(QStringLiteral("rag"), RealRows({{1, 2, 3}, {4}}));
    EntryAnalysis a;
    // Index 2 exists in row 0, and column 0 exists in both rows, so neither assignment goes past a
    // row's end. The second works on the result of the first: [1;2;9] becomes [7;2;9] and [4]
    // becomes [7].
    ASSERT_TRUE(Assign(a, QStringLiteral("rag[0;2]"), QStringLiteral("9")));
    EntryAnalysis b;
    ASSERT_TRUE(Assign(b, QStringLiteral("rag[0-1;0]"), QStringLiteral("7")));
    EXPECT_EQ(b.Compiled->TokenTexts[0], QStringLiteral("table[[7;2;9];[7]]"));
}

TEST_F(EntryFoldingTest, AssignmentBeyondTheTableSizeLimitIsRefused)
{
    StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
    TDynVarArray big;
    // Gives the table 10000 elements. Writing it to the six elements of t would need 60000, which
    // is refused, while a single copy is accepted below.
    big.SetCount(10000);
    StoreTable(QStringLiteral("big"), big);
    EntryAnalysis a;
    EXPECT_FALSE(Assign(a, QStringLiteral("t[0-1;0-2]"), QStringLiteral("big")));
    EXPECT_EQ(a.AnalysisError, QStringLiteral("tableau non créé"));
    // The refusal shows exactly one message, however many elements were addressed.
    EXPECT_EQ(dialogs.Shown, 1);
    EXPECT_EQ(TableToNestedLine(Stored(1)), QStringLiteral("[[1;2;3];[4;5;6]]"));
    // One copy fits.
    EntryAnalysis b;
    EXPECT_TRUE(Assign(b, QStringLiteral("t[0;0]"), QStringLiteral("big")));
    EXPECT_EQ(Stored(1)->Depth(), 3);
}

TEST_F(EntryFoldingTest, HeadsThatAreNoStoredTableAreLeftToTheOtherStages)
{
    StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
    EntryAnalysis a;
    a.Source = TEntrySource::Calculator;
    a.Head = QStringLiteral("f(x)");
    a.Compiled.reset(new CFcomposite());
    ASSERT_TRUE(CompileExpression(QStringLiteral("x+1"), *a.Compiled, acCalculator));
    // True here means that the check has no objection, not that it found a table. The head f(x)
    // names none, so the entry goes on unchanged.
    EXPECT_TRUE(CheckTableAssignment(a));
    EXPECT_FALSE(a.TableAssigned);
    EXPECT_TRUE(a.TokensOk);

    EntryAnalysis added;
    // With this flag set, even a head that names a stored table is passed over, and the table
    // keeps its values.
    added.TextAdded = true;
    EXPECT_TRUE(Assign(added, QStringLiteral("t[0;0]"), QStringLiteral("5")));
    EXPECT_FALSE(added.TableAssigned);
    EXPECT_EQ(TableToNestedLine(Stored(1)), QStringLiteral("[[1;2;3];[4;5;6]]"));
}

TEST_F(EntryFoldingTest, CalculatorLinesAssignStoredTableElements)
{
    StoreTable(QStringLiteral("t"), RealRows({{1, 2, 3}, {4, 5, 6}}));
    StoreTable(QStringLiteral("w"), Line({8, 9}));
    // Goes through the whole calculator instead of calling the stages one by one. The lines build
    // on each other: the first fills row 1, the second makes the table three deep.
    THeadlessCalculator calculator;
    calculator.Enter(QStringLiteral("t[1]=7"));
    EXPECT_EQ(calculator.StatusState, 1) << calculator.StatusText.toStdString();
    EXPECT_EQ(TableToNestedLine(Stored(1)), QStringLiteral("[[1;2;3];[7;7;7]]"));
    EXPECT_EQ(definitionStore().DefinitionTexts[0], QStringLiteral("table[[1;2;3];[7;7;7]]"));
    calculator.Enter(QStringLiteral("t[0;1]=w"));
    EXPECT_EQ(Stored(1)->Depth(), 3);
    // The row is looked up by name, and its argument count must have followed the new depth.
    EXPECT_EQ(operatorTable().OpMaxArgs[std::size_t(SearchOperatorIndex(QStringLiteral("t")))], 3);
    calculator.Enter(QStringLiteral("t[]=0"));
    EXPECT_EQ(calculator.StatusText, QStringLiteral("au moins un indice entier requis"));
    EXPECT_EQ(calculator.StatusState, 0);
    // The refused line leaves the table as the second line made it, still three deep.
    EXPECT_EQ(Stored(1)->Depth(), 3);
}

} // namespace jorvane
