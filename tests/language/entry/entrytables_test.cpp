// Table literals, square brackets, argument checks, constant indexing, table-valued calls and
// semicolons of an entry line, from the text of the line to the token list the analysis keeps
// (or the error it reports).
#include "testhelpers.h"
#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/commondecl.h"
#include "language/engine/compilepasses.h"
#include "language/hosts/entryeditor.h"
#include "language/entry/entrytablepasses.h"
#include "language/engine/evaluator.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatortable.h"
#include "operators/operatorhandler.h"
#include "values/complexfunctions.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>

#include <ostream>


namespace jorvane {
namespace {

// Each value becomes a leaf child with a zero imaginary part, so {1, 2} gives a table with two
// children, and an empty list gives a table with no children.
TDynVarArray realVector(std::initializer_list<double> values)
{
    TDynVarArray t;
    for (double v : values)
        t.AppendChild(TDynVarArray(TComplexData{v, 0.0}));
    return t;
}

// The language tables and stores are shared by the whole program, so the fixture resets them
// around each test. Tests call analyse(), which returns the analysis record and leaves the verdict
// of the table and argument passes in `passed`. Whatever storeTable() or storeFunction() adds
// stays usable by the following lines of the same test.
class EntryTablesTest : public ::testing::Test {
protected:
    // The stores are emptied before SetUpLanguage() runs. In the opposite order the resets would
    // wipe out the operator rows that entries such as sin or polyval need.
    void SetUp() override
    {
        setDialogs(&dialogs);
        sharedDeclarations().reset();
        helpLists().reset();
        operatorTable().reset();
        definitionStore().reset();
        evalState().reset();
        lnState().reset();
        evaluatorState().reset();
        ClearOperatorHandlers();
        SetUpLanguage();
    }
    // The dialogs pointer refers to a member of this fixture, so it has to be withdrawn before the
    // fixture is destroyed.
    void TearDown() override
    {
        ClearReductionPlans();
        ClearOperatorHandlers();
        definitionStore().reset();
        operatorTable().reset();
        evalState().reset();
        setDialogs(nullptr);
    }

    // Runs the analysis of `text` up to and including the table and argument passes.
    std::unique_ptr<EntryAnalysis> analyse(const char *text,
                                           TEntrySource source = TEntrySource::Calculator)
    {
        // The record is handed to the caller because the tests read its token list, marks and
        // error message after the passes have finished.
        auto a = std::make_unique<EntryAnalysis>();
        a->Source = source;
        a->EntryText = QString::fromUtf8(text);
        a->Lex.Context = a->context();
        a->WindowNumber = source == TEntrySource::Graph2D ? 1 : 3;
        // The compilation passes run only when the head and the lexing succeeded, because && stops
        // at the first failure.
        const bool compiled = AnalyseHeadAndLex(*a) && RunCompilationPasses(*a);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a pointer. The failure is recorded and the record is still returned.
        EXPECT_TRUE(compiled) << text;
        // When the compilation fails, `passed` is not assigned and keeps its former value: false
        // in a new fixture, otherwise the verdict of the preceding call.
        if (compiled)
            passed = RunTableAndArgumentPasses(*a);
        // Runs on success and on failure alike, so a line that defines a function cannot leave
        // rows behind for the next line of the test.
        RemoveTemporaryRows(*a);
        return a;
    }

    // The texts are joined without blanks, so the result can be compared directly with an entry
    // typed without blanks, such as "ff(3;0)".
    static QString joined(const EntryAnalysis &a)
    {
        return a.Compiled->TokenTexts.join(QString());
    }

    // The tokens an error report paints in the error colour.
    static std::vector<int> marked(const EntryAnalysis &a)
    {
        // A mark that is false means the token is painted. The list holds token positions counted
        // from 0, not character positions: in "table(1;2)" the brackets are tokens 1 and 5.
        std::vector<int> list;
        for (std::size_t i = 0; i < a.TokenMarks.size(); ++i)
            if (!a.TokenMarks[i])
                list.push_back(int(i));
        return list;
    }

    // The table a single remaining token holds.
    static const TDynVarArray *onlyTable(const EntryAnalysis &a)
    {
        // Returns null both when several tokens remain and when the single token is not a table,
        // so a non-null result also proves that the entry was reduced to one token. The table is
        // reached through the analysis record, which is why the tests fetch it again each time `a`
        // is reassigned.
        const CFcomposite &f = *a.Compiled;
        if (f.TokenCount != 1 || f.TokenKinds[0] != ot_Tableau)
            return nullptr;
        return f.TokenPointers[0].AsTable();
    }

    // Stores `table` under `name` as a saved table that lines may use.
    void storeTable(const char *name, const TDynVarArray &table, int slot)
    {
        // A saved table is a composite with a single table token. The slot links the two halves of
        // the registration: the composite is kept at that index and the operator row refers to the
        // same index. Two names stored under one slot would both refer to the later composite, so
        // each name in a test needs its own slot.
        CFcompositePtr d(new CFcomposite());
        d->Name = QString::fromUtf8(name);
        d->InsertTokenFull(0, d->AddTable(table), ot_Tableau, operatorTable().OperandPriority, 0,
                           d->Name, 0, 0, 0, false, 0, or_Tab, 0);
        // After this move `d` is empty, so the name and the token must be set before it.
        definitionStore().FCompositeTable[std::size_t(slot)] = std::move(d);
        TOperatorRowText row;
        row.Name = QString::fromUtf8(name);
        row.Code = NextUserCode(5);
        row.Result = QStringLiteral("t");
        row.TabArgs = table.Depth();
        AppendOperatorRow(row, TOpFunction::user(slot));
        // Has to follow the append, so that the names sorted by length are rebuilt with the new
        // row among them.
        BuildOperatorNamesByLength();
    }

    // Stores the function `body` of x and y under `name` with `args` arguments.
    void storeFunction(const char *name, const char *body, int args, int slot)
    {
        CFcompositePtr d(new CFcomposite());
        // The body is compiled before the row is added, so a refused body leaves the store and the
        // operator table unchanged. ASSERT_TRUE leaves only this helper; the calling test goes on
        // with its next statement.
        ASSERT_TRUE(CompileExpression(QString::fromUtf8(body), *d));
        d->Name = QString::fromUtf8(name);
        definitionStore().FCompositeTable[std::size_t(slot)] = std::move(d);
        TOperatorRowText row;
        row.Name = QString::fromUtf8(name);
        row.Code = NextUserCode(0);
        // Equal minimum and maximum make the argument count exact: with args = 2, a call with one
        // argument is one short.
        row.MaxArgs = args;
        row.MinArgs = args;
        AppendOperatorRow(row, TOpFunction::user(slot));
        BuildOperatorNamesByLength();
    }

    SilentDialogs dialogs;
    // Verdict of the last analyse() call that got through compilation; read it before analysing
    // another line.
    bool passed = false;
};

TEST_F(EntryTablesTest, LiteralsBecomeOneTableToken)
{
    struct Case {
        const char *entry;
        TDynVarArray expected;
    };
    const Case cases[] = {
        {"table[1;2;3]", realVector({1, 2, 3})},
        {"table[[1;2];[3;4]]", RealRows({{1, 2}, {3, 4}})},
        // Rows of different lengths stay as typed.
        {"table[[1;2;3];[4]]", RealRows({{1, 2, 3}, {4}})},
        // Elements are computed; one that fails is 0 and stops nothing.
        {"table[(1+2)*2;sin(0);2^10]", realVector({6, 0, 1024})},
        {"table[ln(0);5]", realVector({0, 5})},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        ASSERT_TRUE(passed) << c.entry;
        // Null here means the literal was left as separate tokens, and the message then shows
        // those tokens.
        const TDynVarArray *t = onlyTable(*a);
        ASSERT_NE(t, nullptr) << c.entry << " -> " << joined(*a).toStdString();
        EXPECT_TRUE(t->Equals(&c.expected)) << c.entry;
        // The single token takes over the whole typed text of the literal, not the text of the
        // computed values.
        EXPECT_EQ(a->Compiled->TokenTexts[0], QString::fromUtf8(c.entry));
        EXPECT_FALSE(a->TextAdded);
    }
    // An element and a row side by side: the element at 0, the row at 1.
    auto a = analyse("table[1;[2;3]]");
    const TDynVarArray *t = onlyTable(*a);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Count(), 2);
    // A plain element is a leaf: it has no children and keeps its number in Value, whereas the row
    // beside it has children.
    EXPECT_EQ(t->GetChild(0)->Count(), 0);
    EXPECT_EQ(t->GetChild(0)->Value.Real, 1.0);
    const TDynVarArray row = realVector({2, 3});
    EXPECT_TRUE(t->GetChild(1)->Equals(&row));

    // The calculator's x is a value, read when the literal is built.
    calculatorPanels().PanelX = TComplexData{5.0, 0.0};
    a = analyse("table[x;1]");
    // The panel is set back to 0 before the table is read. Finding 5 in the table therefore shows
    // that x was taken during the analysis and not looked up afterwards.
    calculatorPanels().PanelX = ComplexZero;
    t = onlyTable(*a);
    ASSERT_NE(t, nullptr);
    const TDynVarArray fiveOne = realVector({5, 1});
    EXPECT_TRUE(t->Equals(&fiveOne));

    // A table among the elements is kept whole, stored or computed.
    storeTable("v", realVector({7, 8}), 1);
    for (const char *entry : {"table[1;v]", "table[1;v*1]"}) {
        a = analyse(entry);
        t = onlyTable(*a);
        ASSERT_NE(t, nullptr) << entry;
        ASSERT_EQ(t->Count(), 2) << entry;
        const TDynVarArray v = realVector({7, 8});
        EXPECT_TRUE(t->GetChild(1)->Equals(&v)) << entry;
    }
}

// A literal written in an element, alone or in a computation, and a stored table as the first
// element, are sub-tables as a row written in brackets is: table[table[1+1;2];3] once gave
// [0]=0 [1]=3, and table[v;3] gave 0.
TEST_F(EntryTablesTest, TablesWrittenInsideLiteralsAreSubTables)
{
    const auto leaf = [](double v) { return TDynVarArray(TComplexData{v, 0.0}); };
    // Keeps every child as a table of its own, so nested shapes can be written out; realVector()
    // can only produce leaves.
    const auto node = [](std::initializer_list<TDynVarArray> children) {
        TDynVarArray t;
        for (const TDynVarArray &c : children)
            t.AppendChild(c);
        return t;
    };
    storeTable("v", realVector({7, 8}), 1);
    struct Case {
        const char *entry;
        TDynVarArray expected;
    };
    // The nesting written in the entry must survive. In table[2*table[1;2];3] the product gives
    // [2;4], which becomes child 0, and 3 becomes child 1. In table[v] the result is not v itself
    // but a table whose only child is v. In the deepest case table[1]+1 gives the one-element
    // table [2], which stays a table and does not become the number 2.
    const Case cases[] = {
        {"table[[2;2];3]", node({realVector({2, 2}), leaf(3)})},
        {"table[table[1+1;2];3]", node({realVector({2, 2}), leaf(3)})},
        {"table[table[2;2];3]", node({realVector({2, 2}), leaf(3)})},
        {"table[2*table[1;2];3]", node({realVector({2, 4}), leaf(3)})},
        {"table[v;3]", node({realVector({7, 8}), leaf(3)})},
        {"table[v]", node({realVector({7, 8})})},
        {"table[table[table[1;2];table[3]];table[1]+1]",
         node({node({realVector({1, 2}), realVector({3})}), realVector({2})})},
        {"table[[table[1;2]];sin(table[0;0])]", node({node({realVector({1, 2})}), realVector({0, 0})})},
        // An element that fails is still 0, at any depth.
        {"table[table[ln(0);1];2]", node({realVector({0, 1}), leaf(2)})},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        ASSERT_TRUE(passed) << c.entry;
        const TDynVarArray *t = onlyTable(*a);
        ASSERT_NE(t, nullptr) << c.entry << " -> " << joined(*a).toStdString();
        EXPECT_TRUE(t->Equals(&c.expected)) << c.entry;
        EXPECT_EQ(a->Compiled->TokenTexts[0], QString::fromUtf8(c.entry));
    }
}

// When the analysis has to add something, the passes succeed but the literal is not reduced: the
// user sees the completed line first.
TEST_F(EntryTablesTest, CompletedLiteralsAreShownNotBuilt)
{
    struct Case {
        const char *entry, *completed;
    };
    // A separator missing between two rows is inserted, and an empty position becomes 0, whether
    // it stands first, in the middle or last.
    const Case cases[] = {
        {"table[[1;2][3;4]]", "table[[1;2];[3;4]]"},
        {"table[1;;3]", "table[1;0;3]"},
        {"table[;2]", "table[0;2]"},
        {"table[1;]", "table[1;0]"},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        EXPECT_TRUE(passed) << c.entry;
        EXPECT_TRUE(a->TextAdded) << c.entry;
        EXPECT_EQ(joined(*a), QString::fromUtf8(c.completed));
        // Still the literal's tokens, not a table.
        EXPECT_TRUE(IsTableOperatorToken(*a->Compiled, 0)) << c.entry;
    }
}

TEST_F(EntryTablesTest, ErrorsOfLiteralsAndSquareBrackets)
{
    const QString brackets = QStringLiteral(
        "crochets réservés pour la définition des tableaux (cf. l'opérateur \"table\")");
    struct Case {
        const char *entry;
        QString message;
        std::vector<int> marked; // the tokens shown in the error colour
    };
    // The marks are token positions. (1+2)[0] splits into ( 1 + 2 ) [ 0 ], so the square brackets
    // are tokens 5 and 7. In (1+2] only the closing bracket, token 4, is wrong.
    const Case cases[] = {
        {"table(1;2)", QStringLiteral("erreur de syntaxe"), {1, 5}},
        {"(1+2)[0]", brackets, {5, 7}},
        {"sin[1]", brackets, {1, 3}},
        // Counted as balanced, refused by the square-bracket rules.
        {"(1+2]", brackets, {4}},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        EXPECT_FALSE(passed) << c.entry;
        // Errors in literals and square brackets share code 10, while the tests below expect 17
        // for index errors and 7 for argument errors.
        EXPECT_EQ(a->ResultCode, 10) << c.entry;
        EXPECT_EQ(a->AnalysisError, c.message) << c.entry;
        EXPECT_EQ(marked(*a), c.marked) << c.entry << " -> " << joined(*a).toStdString();
    }
}

TEST_F(EntryTablesTest, GraphVariablesAreRefusedInLiterals)
{
    // The source makes the difference: in the calculator x has a value and table[x;1] is built,
    // whereas for a 2D graph x is a formal argument and has no single value to store.
    auto a = analyse("table[1;x+1]", TEntrySource::Graph2D);
    EXPECT_FALSE(passed);
    EXPECT_EQ(a->ResultCode, 10);
    EXPECT_EQ(a->AnalysisError, QStringLiteral("argument(s) formel(s) non autorisé(s) dans la "
                                               "définition d'un tableau"));
    // The tokens are table [ 1 ; x + 1 ], so x is token 4 and the constant 1, which must stay
    // unmarked, is token 2.
    EXPECT_FALSE(a->TokenMarks[4]); // x
    EXPECT_TRUE(a->TokenMarks[2]);
}

TEST_F(EntryTablesTest, ConstantIndexingSelectsElementsAndSubTables)
{
    storeTable("t", realVector({10, 20, 30}), 1);
    storeTable("m", RealRows({{1, 2, 3}, {4, 5, 6}}), 2);
    struct Case {
        const char *entry;
        double element; // when the selection is one element
        TDynVarArray table;
    };
    // Indices start at 0, and a-b is a range with both ends included. For m[0-1;1-2], rows 0 and 1
    // are cut to columns 1 and 2, giving [[2;3];[5;6]]. In t[2-2] the range covers one element, so
    // the result is the number 30 and not a one-element table.
    const Case cases[] = {
        {"t[1]", 20, {}},
        {"table[10;20;30][1]", 20, {}},
        {"t[0-1]", 0, realVector({10, 20})},
        {"t[2-2]", 30, {}},
        {"m[1;2]", 6, {}},
        {"m[1]", 0, realVector({4, 5, 6})},
        {"m[0-1;1-2]", 0, RealRows({{2, 3}, {5, 6}})},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        ASSERT_TRUE(passed) << c.entry << ": " << a->AnalysisError.toStdString();
        const CFcomposite &f = *a->Compiled;
        ASSERT_EQ(f.TokenCount, 1) << c.entry << " -> " << joined(*a).toStdString();
        EXPECT_EQ(f.TokenTexts[0], QString::fromUtf8(c.entry));
        // An empty expected table marks the cases that select one element; those must end as a
        // constant token.
        if (c.table.Count() == 0) {
            ASSERT_EQ(f.TokenKinds[0], ot_Constante) << c.entry;
            EXPECT_EQ(f.TokenPointers[0].AsValue()->Real, c.element) << c.entry;
        } else {
            const TDynVarArray *t = onlyTable(*a);
            ASSERT_NE(t, nullptr) << c.entry;
            EXPECT_TRUE(t->Equals(&c.table)) << c.entry;
            // The token carries the depth of the selected table, not that of the table it was
            // taken from: m[1] is a single row of the two-level m.
            EXPECT_EQ(f.TokenMaxArgs[0], c.table.Depth());
        }
    }
}

TEST_F(EntryTablesTest, IndexErrors)
{
    storeTable("t", realVector({10, 20, 30}), 1);
    const QString tooMany = QStringLiteral("trop d'indices (%1 indice(s) entier(s) ou plage(s) "
                                           "d'indices requis, au maximum)");
    const QString beyond = QStringLiteral("l'indice dépasse les dimensions du tableau (min=0, max=%1)");
    struct Case {
        const char *entry;
        QString message;
        std::vector<int> marked;
    };
    // Marks count tokens after a literal has been reduced to one token. In table[[1;2;3];[4]][1;2]
    // the literal is token 0 and the index 2 is token 4; row 1 has one element, hence max=0. With
    // [0-1;2] the index 2 fits row 0 but not row 1, so the whole selection is refused. In
    // table[1;[2;3]][0;0] element 0 is a number, which leaves room for one index only.
    const Case cases[] = {
        {"t[3]", beyond.arg(2), {2}},
        {"t[1.5]", QStringLiteral("un indice de tableau doit être un entier positif ou nul"), {2}},
        {"t[2-1]", QStringLiteral("les bornes d'intervalles d'indices doivent être croissantes "
                                  "(non strictement)"),
         {4}},
        {"t[0;0]", tooMany.arg(1), {3, 4}},
        {"t[1-2-3]", QStringLiteral("erreur de syntaxe"), {5, 6}},
        {"t[2*1]", QStringLiteral("erreur de syntaxe"), {3}},
        // Rows of different lengths: each index is checked against the row it reads.
        {"table[[1;2;3];[4]][1;2]", beyond.arg(0), {4}},
        {"table[[1;2;3];[4]][0-1;2]", beyond.arg(0), {6}},
        {"table[1;[2;3]][0;0]", tooMany.arg(1), {4}},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        EXPECT_FALSE(passed) << c.entry;
        EXPECT_EQ(a->ResultCode, 17) << c.entry;
        EXPECT_EQ(a->AnalysisError, c.message) << c.entry;
        EXPECT_EQ(marked(*a), c.marked) << c.entry << " -> " << joined(*a).toStdString();
    }
    // The rows that exist are still read.
    auto a = analyse("table[[1;2;3];[4]][0;2]");
    // The same uneven table accepts [0;2], because row 0 has three elements; the shorter row 1 is
    // not read.
    ASSERT_TRUE(passed);
    EXPECT_EQ(a->Compiled->TokenPointers[0].AsValue()->Real, 3.0);
}

TEST_F(EntryTablesTest, ArgumentKindsAndCounts)
{
    struct Case {
        const char *entry;
        QString message; // empty: accepted
    };
    // sin accepts a table where a number would do, but polyval needs its table first. With the
    // arguments swapped, both are wrong and the two messages are joined by a comma.
    const Case cases[] = {
        {"polyval(table[1;2;3];2)", QString()},
        {"sin(table[1;2])", QString()},
        {"polyval(2;table[1;2])",
         QStringLiteral("tableau attendu mais constante/variable/fonction trouvée, constante ou "
                        "fonction attendue mais tableau trouvé")},
        {"sin(1;2)", QStringLiteral("trop d'arguments, trop d'arguments")},
        {"1;2", QStringLiteral("erreur de syntaxe")},
        {"2+(3;4)", QStringLiteral("erreur de syntaxe")},
    };
    for (const Case &c : cases) {
        auto a = analyse(c.entry);
        // An entry without an expected message must pass, and one with a message must fail; the
        // next check also requires the error text to be empty for accepted entries.
        EXPECT_EQ(passed, c.message.isEmpty()) << c.entry;
        EXPECT_EQ(a->AnalysisError, c.message) << c.entry;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(a->ResultCode, 7) << c.entry;
        }
    }
    auto a = analyse("sin(1;2)");
    // The second argument and its ";".
    EXPECT_EQ(a->TokenMarks, TBoolArray({true, true, true, false, false, true}));
    a = analyse("1;2");
    // Only the semicolon is at fault here; the two numbers around it stay unmarked.
    EXPECT_EQ(a->TokenMarks, TBoolArray({true, false, true}));
}

TEST_F(EntryTablesTest, MissingArgumentsAreAddedOneByOne)
{
    // ff needs exactly two arguments, so ff(3) is one short and gets ";" and "0" before its
    // closing bracket.
    storeFunction("ff", "x-y", 2, 1);
    auto a = analyse("ff(3)");
    EXPECT_TRUE(passed);
    EXPECT_TRUE(a->TextAdded);
    EXPECT_EQ(joined(*a), QStringLiteral("ff(3;0)"));
    // The added tokens are shown as added text.
    ASSERT_EQ(a->Compiled->TokenCount, 6);
    // In ff(3;0) the added semicolon and zero are tokens 3 and 4. The count is asserted first so
    // that these positions exist.
    EXPECT_TRUE(a->Compiled->TokenFlags[3]);
    EXPECT_TRUE(a->Compiled->TokenFlags[4]);

    // A missing table argument is the one-element zero table.
    a = analyse("polyval(table[1;2])");
    EXPECT_TRUE(a->TextAdded);
    // Here the number after the table is what is missing, and 0 is put in its place.
    EXPECT_EQ(joined(*a), QStringLiteral("polyval(table[1;2];0)"));
}

TEST_F(EntryTablesTest, TableValuedCallsAreEvaluatedThenIndexed)
{
    // The inverse of [[1;2];[3;4]] is [[-2;1];[1.5;-0.5]].
    auto a = analyse("inv_mat(table[[1;2];[3;4]])[1]");
    ASSERT_TRUE(passed) << a->AnalysisError.toStdString();
    const TDynVarArray *t = onlyTable(*a);
    ASSERT_NE(t, nullptr) << joined(*a).toStdString();
    // Index 1 picks the second row of the inverse, so two elements must be left.
    ASSERT_EQ(t->Count(), 2);
    // The inverse is computed in floating point, so its elements are compared with a tolerance and
    // not for equality.
    EXPECT_NEAR(t->GetChild(0)->Value.Real, 1.5, 1e-12);
    EXPECT_NEAR(t->GetChild(1)->Value.Real, -0.5, 1e-12);
    // The text covers both the call and its index, as typed, although the token now holds a
    // computed table.
    EXPECT_EQ(a->Compiled->TokenTexts[0], QStringLiteral("inv_mat(table[[1;2];[3;4]])[1]"));
}

TEST_F(EntryTablesTest, ReportsReachTheCalculator)
{
    // Created inside the test body, when SetUp() has already prepared the language and the
    // dialogs.
    THeadlessCalculator calculator;
    struct Case {
        const char *entry;
        const char *status;
    };
    const Case cases[] = {
        {"sin(1;2)", "trop d'arguments, trop d'arguments"},
        {"table[10;20;30][3]", "l'indice dépasse les dimensions du tableau (min=0, max=2)"},
        {"(1+2]", "crochets réservés pour la définition des tableaux (cf. l'opérateur \"table\")"},
    };
    // Goes through the calculator's own Enter() instead of analyse(), to check that the message of
    // each group of errors (arguments, indices, square brackets) arrives unchanged in the status,
    // with state 0.
    for (const Case &c : cases) {
        calculator.Enter(QString::fromUtf8(c.entry));
        EXPECT_EQ(calculator.StatusText, QString::fromUtf8(c.status)) << c.entry;
        EXPECT_EQ(calculator.StatusState, 0) << c.entry;
    }
}

} // namespace
} // namespace jorvane
