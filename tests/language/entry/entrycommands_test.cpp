// The command pass of the entry-line analysis: each command runs once and its call becomes one
// constant or table token; quotes are added around text arguments typed without them; the
// refusals name what is wrong.
#include "common/program/dialogs.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/graphhost.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "language/engine/lexer.h"
#include "language/optable/operatortable.h"
#include "operators/operatorcall.h"
#include "operators/tablehost.h"
#include "values/evalstate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace jorvane {

namespace {

// What the fake handlers of the operator-management and drawing commands saw.
struct HandlerLog {
    // Calls and Texts add up over the handler runs since the last reset, whereas Values and Target
    // describe the latest run only.
    int Calls = 0;
    QStringList Texts;
    std::vector<TComplexData> Values;
    IGraphWindow *Target = nullptr;
    QString FailWith; // a handler that fails writes this into ErrorText
    void reset() { *this = HandlerLog(); }
};
HandlerLog &handlerLog()
{
    // One log for the whole program: a handler receives only the call, so this is where it and the
    // test body meet. A test that runs several lines has to reset it between them.
    static HandlerLog log;
    return log;
}

void recordingHandler(TOperatorCall &call)
{
    HandlerLog &log = handlerLog();
    ++log.Calls;
    for (const QString &t : call.TextArgs)
        log.Texts.append(t);
    log.Values.assign(call.Args.begin(), call.Args.end());
    // The target must be read while the handler runs, because the pass withdraws it afterwards:
    // the drawing test expects a null target once the pass has returned.
    log.Target = drawingTarget();
    // A value that none of the test lines contains, so a constant of 7 in the compiled line can
    // only have come from here.
    call.Result = TComplexData(7.0, 0.0);
    if (!log.FailWith.isEmpty())
        OperatorError(call, log.FailWith);
}

// An operator-file command leaves the name of the file it used in its file-name variable.
void openFileOpHandler(TOperatorCall &call)
{
    recordingHandler(call);
    // The path has to be set during the run, since the pass builds the text of the finished call
    // from it.
    operatorTable().OpenFileOpName = QStringLiteral("/tmp/ops.jop");
}

// A graph window that only counts what is asked of it.
class CountingGraphWindow : public IGraphWindow {
public:
    bool Is3D() const override { return false; }
    IFunctionOwner *FunctionOwner() override { return nullptr; }
    TGraphFunctionList &FunctionList() override { return list; }
    bool MakeHeightField(int) override { return true; }
    void RemoveHeightField(int) override {}
    void RemoveAllHeightFields() override {}
    void TabHeightFieldAssign(int, int) override {}
    void ExchangeHeightFields(int, int) override {}
    void ClearSampleCacheKey(const QString &) override {}
    void SetAnalysisState(int) override {}
    void LabelErreurHasNewText(const QString &) override {}
    void EntryAppended() override {}
    void UpdateCursorAndBlockPos(bool) override {}
    void EntryCommandsAfterStore() override {}
    void CommitDomainEdits() override {}
    void DropUnkeptObjects() override {}
    void Redraw() override {}
    void RebuildFunctionMenus() override {}
    TGraphFunctionList list;
};

class OneWindowHost : public IGraphHost {
public:
    // Other window numbers get null. The number that prepare gives to a 2D graph entry has to be
    // the one answered here, or the drawing command would find no window.
    IGraphWindow *GraphWindow(int n) override { return n == gwMain2D ? &window : nullptr; }
    CountingGraphWindow window;
};

// The viewer confirms without changing the table.
class ConfirmingTableHost : public DefaultTableHost {
public:
    bool EditTable(TDynVarArray &, const QString &name, TTableViewerOwner) override
    {
        // Counted so that a test can tell one showing from several. Returning true stands for the
        // user's confirmation, with the table left as it came.
        ++Shown;
        ShownName = name;
        return true;
    }
    int Shown = 0;
    QString ShownName;
};

} // namespace

class EntryCommandsTest : public ::testing::Test {
protected:
    // The tables must be filled before the first SetUp, which counts the operator rows.
    static void SetUpTestSuite() { SetUpLanguage(); }

    void SetUp() override
    {
        // The error state, busy flags, log and window notes are shared by the whole program, so
        // each test starts by clearing what an earlier one may have left.
        evalState().clearErrors();
        busyState().reset();
        handlerLog().reset();
        commandAnimationWindows().reset();
        // Only these commands and the one registered next report to the log. The table commands
        // keep their built-in handlers, so a count of zero says nothing about them.
        for (TOperatorHandlerId id : {ohEffacerOp, ohRenommerOp, ohDecrireOp, ohWritefileOp,
                                      ohLigneGraph})
            RegisterOperatorHandler(id, recordingHandler);
        RegisterOperatorHandler(ohOpenfileOp, openFileOpHandler);
        // Taken anew for each test, so that TearDown can tell how many rows the test itself added.
        rowsBefore_ = operatorTable().rowCount();
    }
    void TearDown() override
    {
        // Removal works from the end of the table, which is right because addUserOperator appends.
        // The names by length are built again so that they no longer list the removed rows.
        const int added = operatorTable().rowCount() - rowsBefore_;
        if (added > 0) {
            RemoveLastOperatorRows(added);
            BuildOperatorNamesByLength();
        }
        // The hosts are local objects of the test bodies and are gone by now, so the pointers to
        // them must not reach the next test.
        setGraphHost(nullptr);
        setTableHost(nullptr);
        busyState().reset();
        evalState().clearErrors();
        // Back to the built-in handlers and tables for the tests that follow.
        ClearOperatorHandlers();
        SetUpLanguage();
    }

    // A stored operator of the user (a row with a code of the user's block).
    static void addUserOperator(const QString &name)
    {
        // The operator takes exactly one argument. The name index is rebuilt after the row is
        // appended, because the lexer has to recognise the name in the lines that follow.
        TOperatorRowText row;
        row.Name = name;
        row.Code = NextUserCode(0);
        row.MinArgs = 1;
        row.MaxArgs = 1;
        AppendOperatorRow(row, TOpFunction::user(1));
        BuildOperatorNamesByLength();
    }

    // The line lexed with its levels, as the command pass receives it.
    std::unique_ptr<EntryAnalysis> prepare(const QString &line,
                                           TEntrySource source = TEntrySource::Calculator)
    {
        // Lexing comes first, then priorities, then levels.
        auto a = std::make_unique<EntryAnalysis>();
        a->Source = source;
        // The number turns up again in the results: a table file opened from the calculator is
        // expected to note window 3.
        a->WindowNumber = source == TEntrySource::Graph2D ? 1 : 3;
        a->Lex.Context = a->context();
        a->Compiled.reset(new CFcomposite());
        BuildOperatorNamesByLength();
        bool failed = false;
        LexEntry(*a->Compiled, line, 0, failed, line, a->Lex);
        // The check is a non-fatal one because a fatal assertion can only be used in a function
        // returning void; a line that fails to lex is reported and the test goes on.
        EXPECT_FALSE(failed) << line.toStdString();
        AssignPriorities(*a->Compiled);
        AssignLevels(*a->Compiled);
        // One mark for each token, known only after lexing. True means no error; the pass turns
        // the marks of refused tokens to false.
        a->TokenMarks.assign(std::size_t(a->Compiled->TokenCount), true);
        return a;
    }
    static QString text(const EntryAnalysis &a) { return a.Compiled->GetExpressionText(); }
    // The texts of the tokens whose mark is false.
    static QStringList marked(const EntryAnalysis &a)
    {
        QStringList out;
        // The size test guards against marks that are shorter than the token list, so a mismatch
        // does not read past the end.
        for (int i = 0; i < a.Compiled->TokenCount; ++i)
            if (std::size_t(i) < a.TokenMarks.size() && !a.TokenMarks[std::size_t(i)])
                out.append(a.Compiled->TokenTexts[i]);
        return out;
    }

    int rowsBefore_ = 0;
};

TEST_F(EntryCommandsTest, UnquotedFileNameGetsQuotesAndNothingIsRead)
{
    // The argument stands for a name typed without quotes (the token text is what counts).
    auto a = prepare(QStringLiteral("openfile_tab(pi)"));
    // Token 2 is the argument, after the name and the opening bracket.
    a->Compiled->TokenTexts[2] = QStringLiteral("mesures");
    tableFileState().LastTableFileName = QStringLiteral("untouched");
    // Adding quotes counts as success, though no command has run. TextAdded is what tells the
    // caller that the line has changed.
    EXPECT_TRUE(RunCommandPass(*a));
    EXPECT_TRUE(a->TextAdded);
    EXPECT_FALSE(a->EntryHasCommand);
    // The four tokens have become six: the name, the bracket, a quote, the text, a quote and the
    // closing bracket. The marks must grow with them.
    EXPECT_EQ(text(*a), QStringLiteral("openfile_tab(\"mesures\")"));
    // The added quotes are the tokens flagged as inserted, and every token keeps a true mark.
    ASSERT_EQ(a->Compiled->TokenCount, 6);
    EXPECT_TRUE(a->Compiled->TokenFlags[2]);
    EXPECT_TRUE(a->Compiled->TokenFlags[4]);
    EXPECT_EQ(a->Compiled->TokenKinds[2], ot_Text);
    EXPECT_EQ(a->TokenMarks.size(), 6u);
    EXPECT_TRUE(marked(*a).isEmpty());
    // The handler did not run (it would have emptied the last file name).
    EXPECT_EQ(tableFileState().LastTableFileName, QStringLiteral("untouched"));
}

TEST_F(EntryCommandsTest, QuotedFileNameIsReadAndTheCallNamesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.jtb"));
    TDynVarArray table;
    table.SetCount(3);
    // The values 1, 2 and 3 differ, so the check on element 2 also shows that the order survives
    // the file.
    for (int k = 0; k < 3; ++k)
        table.GetChild(k)->Value = TComplexData(double(k + 1), 0.0);
    DefaultTableHost host;
    ASSERT_TRUE(host.SaveTableFile(table, path));

    auto a = prepare(QStringLiteral("openfile_tab(\"") + path + QStringLiteral("\")"));
    ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
    const CFcomposite &f = *a->Compiled;
    // The name, brackets and argument have been folded into one token, which keeps the typed call
    // as its text and carries the table that was read.
    ASSERT_EQ(f.TokenCount, 1);
    EXPECT_EQ(f.TokenKinds[0], ot_Tableau);
    EXPECT_EQ(f.TokenResults[0], or_Tab);
    EXPECT_EQ(f.TokenTexts[0], QStringLiteral("openfile_tab(\"") + path + QStringLiteral("\")"));
    const TDynVarArray *read = f.TokenPointers[0].AsTable();
    // Fatal, because the lines below go through the pointer; the same holds for the count before
    // an element is fetched.
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 3);
    EXPECT_EQ(read->GetChild(2)->Value, TComplexData(3.0, 0.0));
    EXPECT_EQ(operatorTable().OpenFileTabName, path);
    // The 3 is the window number that prepare gave to a calculator entry.
    EXPECT_EQ(commandAnimationWindows().OpenAnimationWindow, 3);
}

TEST_F(EntryCommandsTest, FileThatCannotBeReadIsTheCommandsError)
{
    // Here the file is really looked for, unlike with a name that lacks its quotes, and the
    // failure stops the pass.
    auto a = prepare(QStringLiteral("openfile_tab(\"/nonexistent/none.jtb\")"));
    EXPECT_FALSE(RunCommandPass(*a));
    EXPECT_EQ(a->AnalysisError, QStringLiteral("échec de chargement de tableau (fichier "
                                               "incorrect, vide ou problème d'ouverture)"));
    // The call stays as typed, its command marked.
    EXPECT_EQ(text(*a), QStringLiteral("openfile_tab(\"/nonexistent/none.jtb\")"));
    EXPECT_EQ(marked(*a), QStringList{QStringLiteral("openfile_tab")});
}

// Refusals: the message and the tokens marked in error.
TEST_F(EntryCommandsTest, RefusedCalls)
{
    // The name must exist, otherwise the calls on carre would be refused for their first argument
    // and never reach the check on the second.
    addUserOperator(QStringLiteral("carre"));
    struct Case {
        const char *line;
        const char *message;
        QStringList marks;
    };
    // The marks cover the part at fault. An argument of the wrong kind or one too many is marked
    // whole, as the four tokens of the second table; a missing argument marks the closing bracket,
    // or both brackets when there is nothing between them.
    const Case cases[] = {
        {"effacer_op(sin)", "sin ne peut être effacé: il s'agit d'un opérateur prédéfini",
         {QStringLiteral("sin")}},
        {"effacer_op(\"\")", "argument vide", {QStringLiteral("\"\"")}},
        {"effacer_op(carre;pi)", "trop d'arguments", {QStringLiteral("pi")}},
        {"voir_tab(1+2)", "argument dont le résultat est un tableau attendu",
         {QStringLiteral("1"), QStringLiteral("+"), QStringLiteral("2")}},
        {"voir_tab()", "argument(s) manquant(s)", {QStringLiteral("("), QStringLiteral(")")}},
        {"writefile_tab(table[1];table[2])", "trop d'arguments",
         {QStringLiteral("table"), QStringLiteral("["), QStringLiteral("2"),
          QStringLiteral("]")}},
        {"renommer_op(sin;\"g2\")",
         "sin ne peut être renommé: il s'agit d'un opérateur prédéfini",
         {QStringLiteral("sin")}},
        {"decrire_op(cos;\"x\")",
         "cos ne peut être décrit: il s'agit d'un opérateur prédéfini",
         {QStringLiteral("cos")}},
        {"renommer_op(carre;\"g\")", "g est le nom d'un opérateur déjà existant",
         {QStringLiteral("\"g\"")}},
        {"renommer_op(carre;\"a+b\")",
         "nom d'opérateur non valide: caractère(s) non autorisé(s) dans la définition d'un "
         "opérateur",
         {QStringLiteral("\"a+b\"")}},
        {"renommer_op(carre;\"x\")", "nom d'opérateur non valide: variable formelle non "
                                     "redéfinissable",
         {QStringLiteral("\"x\"")}},
        {"renommer_op(carre)", "argument(s) manquant(s)", {QStringLiteral(")")}},
        {"effacer_op", "erreur de syntaxe", {QStringLiteral("effacer_op")}},
        {"openfile_tab(\"a\";\"b\")", "trop d'arguments", {QStringLiteral("\"b\"")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        auto a = prepare(QString::fromUtf8(c.line));
        EXPECT_FALSE(RunCommandPass(*a));
        EXPECT_EQ(a->AnalysisError, QString::fromUtf8(c.message));
        EXPECT_EQ(marked(*a), c.marks);
        // A refusal leaves the text alone, so the marks still match the line as it was typed.
        EXPECT_FALSE(a->TextAdded);
    }
    // Checked once after the loop: none of the refused operator commands reached its handler.
    EXPECT_EQ(handlerLog().Calls, 0);
}

TEST_F(EntryCommandsTest, UnknownOperatorIsNamedWithoutItsQuotes)
{
    auto a = prepare(QStringLiteral("effacer_op(\"zorglub\")"));
    EXPECT_FALSE(RunCommandPass(*a));
    EXPECT_EQ(a->AnalysisError, QStringLiteral("zorglub: opérateur inconnu"));
}

TEST_F(EntryCommandsTest, NewNameWithoutQuotesGetsThemFirst)
{
    // Even with a predefined first name the missing quotes come first.
    auto a = prepare(QStringLiteral("renommer_op(f;g)"));
    // The result is true, as for the file name: the line is completed and waits to be entered
    // again.
    EXPECT_TRUE(RunCommandPass(*a));
    EXPECT_TRUE(a->TextAdded);
    EXPECT_EQ(text(*a), QStringLiteral("renommer_op(f;\"g\")"));
    EXPECT_EQ(handlerLog().Calls, 0);
}

TEST_F(EntryCommandsTest, CompletedLineRunsNoCommand)
{
    OneWindowHost host;
    // A window is available, so the command is held back by TextAdded alone and not for want of a
    // place to draw.
    setGraphHost(&host);
    auto a = prepare(QStringLiteral("ligne_graph(1;2;0;0)"), TEntrySource::Graph2D);
    a->TextAdded = true; // the default arguments were added by the analysis
    EXPECT_TRUE(RunCommandPass(*a));
    EXPECT_EQ(handlerLog().Calls, 0);
    EXPECT_FALSE(a->EntryHasCommand);
}

TEST_F(EntryCommandsTest, OperatorCommandsRunOnceAndBecomeConstants)
{
    addUserOperator(QStringLiteral("carre"));
    struct Case {
        const char *line;
        QStringList texts;  // what the handler received
        const char *callText;
    };
    // The name reaches the handler without quotes, however it was typed. A new name is normalised,
    // "Cube 2" becoming cube2 in both the handler's text and the line, while a description keeps
    // its capitals and spaces.
    const Case cases[] = {
        {"effacer_op(carre)", {QStringLiteral("carre")}, "effacer_op(carre)"},
        {"effacer_op(\"carre\")", {QStringLiteral("carre")}, "effacer_op(\"carre\")"},
        {"renommer_op(carre;\"Cube 2\")", {QStringLiteral("carre"), QStringLiteral("cube2")},
         "renommer_op(carre;\"cube2\")"},
        {"decrire_op(carre;\"Le Carré\")", {QStringLiteral("carre"), QStringLiteral("Le Carré")},
         "decrire_op(carre;\"Le Carré\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The fake handler erases and renames nothing, so carre is still there for the next case;
        // only the log has to be emptied.
        handlerLog().reset();
        auto a = prepare(QString::fromUtf8(c.line));
        ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
        EXPECT_EQ(handlerLog().Calls, 1);
        EXPECT_EQ(handlerLog().Texts, c.texts);
        const CFcomposite &f = *a->Compiled;
        ASSERT_EQ(f.TokenCount, 1);
        EXPECT_EQ(f.TokenKinds[0], ot_Constante);
        EXPECT_EQ(f.TokenTexts[0], QString::fromUtf8(c.callText));
        EXPECT_TRUE(f.TokenFlags[0]);
        // Fatal, since the next line reads through the pointer. The 7 is the handler's result,
        // stored in the token.
        ASSERT_NE(f.TokenPointers[0].AsValue(), nullptr);
        EXPECT_EQ(*f.TokenPointers[0].AsValue(), TComplexData(7.0, 0.0));
        EXPECT_TRUE(a->EntryHasCommand);
        // The marks shrink along with the tokens, four or more of them becoming one.
        EXPECT_EQ(a->TokenMarks.size(), 1u);
    }
}

TEST_F(EntryCommandsTest, CommandInsideAnExpressionKeepsTheRest)
{
    addUserOperator(QStringLiteral("carre"));
    auto a = prepare(QStringLiteral("1+effacer_op(carre)*2"));
    ASSERT_TRUE(RunCommandPass(*a));
    // The eight tokens of the line become five, the four of the call being replaced in place and
    // the operators around it left alone.
    EXPECT_EQ(a->Compiled->TokenTexts,
              QStringList({"1", "+", "effacer_op(carre)", "*", "2"}));
    // The constant sits at the level the command had.
    EXPECT_EQ(a->Compiled->TokenLevels[2], a->Compiled->TokenLevels[0]);
}

TEST_F(EntryCommandsTest, HandlerFailureIsTheCommandsError)
{
    addUserOperator(QStringLiteral("carre"));
    // Set after SetUp has reset the log, and it makes the handler report an error although it has
    // already stored a result.
    handlerLog().FailWith = QStringLiteral("impossible");
    auto a = prepare(QStringLiteral("effacer_op(carre)"));
    EXPECT_FALSE(RunCommandPass(*a));
    // The message as the window shows it, without the separator bar.
    EXPECT_EQ(a->AnalysisError, QStringLiteral("effacer_op: impossible"));
    EXPECT_EQ(marked(*a), QStringList{QStringLiteral("effacer_op")});
}

TEST_F(EntryCommandsTest, OperatorFileCommandShowsTheFileUsed)
{
    auto a = prepare(QStringLiteral("openfile_op"));
    ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
    // A command typed without an argument still hands its handler one text, an empty one.
    EXPECT_EQ(handlerLog().Texts, QStringList{QString()});
    ASSERT_EQ(a->Compiled->TokenCount, 1);
    // The text is completed with the path the handler left behind, so the line names the file
    // although none was typed.
    EXPECT_EQ(a->Compiled->TokenTexts[0], QStringLiteral("openfile_op(\"/tmp/ops.jop\")"));
    EXPECT_EQ(a->Compiled->TokenKinds[0], ot_Constante);
    EXPECT_TRUE(a->EntryHasCommand);
}

// While a document or an operator file is read, nothing is erased, renamed or written; the
// lines keep their text.
TEST_F(EntryCommandsTest, LoadingNeverErasesRenamesOrWrites)
{
    addUserOperator(QStringLiteral("carre"));
    for (bool document : {true, false}) {
        SCOPED_TRACE(document ? "document" : "operator file");
        // Clears the flag of the previous round, so that each of the two is tested alone.
        busyState().reset();
        (document ? busyState().DocumentLoading : busyState().OperatorFileLoading) = true;
        handlerLog().reset();
        // Each line still folds into a single token with its own text, as if the command had run,
        // but the log must stay empty.
        for (const char *line : {"effacer_op(carre)", "renommer_op(carre;\"cube\")",
                                 "writefile_op(\"/tmp/x.jop\")"}) {
            auto a = prepare(QString::fromUtf8(line));
            ASSERT_TRUE(RunCommandPass(*a)) << line;
            ASSERT_EQ(a->Compiled->TokenCount, 1) << line;
            EXPECT_EQ(a->Compiled->TokenTexts[0], QString::fromUtf8(line));
        }
        EXPECT_EQ(handlerLog().Calls, 0);
        // writefile_tab keeps its table and writes nothing (no dialog, no error).
        auto a = prepare(QStringLiteral("writefile_tab(create_vect(1;5))"));
        ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
        ASSERT_EQ(a->Compiled->TokenCount, 1);
        EXPECT_EQ(a->Compiled->TokenTexts[0], QStringLiteral("writefile_tab(create_vect(1;5))"));
        const TDynVarArray *t = a->Compiled->TokenPointers[0].AsTable();
        ASSERT_NE(t, nullptr);
        // create_vect(1;5) makes one element of value 5, so the token holds the evaluated argument
        // itself.
        ASSERT_EQ(t->Count(), 1);
        EXPECT_EQ(t->GetChild(0)->Value, TComplexData(5.0, 0.0));
    }
}

TEST_F(EntryCommandsTest, ViewedTableBecomesATableToken)
{
    ConfirmingTableHost host;
    setTableHost(&host);
    // The 2* in front shows that only the call is folded: tokens 0 and 1 stay, and the table
    // becomes token 2.
    auto a = prepare(QStringLiteral("2*voir_tab(create_vect(2;3))"));
    ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
    EXPECT_EQ(host.Shown, 1);
    const CFcomposite &f = *a->Compiled;
    ASSERT_EQ(f.TokenCount, 3);
    EXPECT_EQ(f.TokenTexts[2], QStringLiteral("voir_tab(create_vect(2;3))"));
    EXPECT_EQ(f.TokenKinds[2], ot_Tableau);
    const TDynVarArray *t = f.TokenPointers[2].AsTable();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Count(), 2);
    EXPECT_EQ(t->GetChild(1)->Value, TComplexData(3.0, 0.0));
    // Viewing a table does not set the flag that the operator and drawing commands set.
    EXPECT_FALSE(a->EntryHasCommand);
}

TEST_F(EntryCommandsTest, DrawingCommandRunsOnceOnTheEntrysWindow)
{
    OneWindowHost host;
    setGraphHost(&host);
    // Two arguments are expressions, so the test can tell that the handler receives their values,
    // 2+1 as 3 and 2*2 as 4, while the token keeps them as typed.
    auto a = prepare(QStringLiteral("ligne_graph(1;2+1;3;2*2)"), TEntrySource::Graph2D);
    ASSERT_TRUE(RunCommandPass(*a)) << a->AnalysisError.toStdString();
    EXPECT_EQ(handlerLog().Calls, 1);
    EXPECT_EQ(handlerLog().Target, &host.window);
    ASSERT_EQ(handlerLog().Values.size(), 4u);
    EXPECT_EQ(handlerLog().Values[1], TComplexData(3.0, 0.0));
    EXPECT_EQ(handlerLog().Values[3], TComplexData(4.0, 0.0));
    // The target is set only for the length of the command.
    EXPECT_EQ(drawingTarget(), nullptr);
    ASSERT_EQ(a->Compiled->TokenCount, 1);
    EXPECT_EQ(a->Compiled->TokenTexts[0], QStringLiteral("ligne_graph(1;2+1;3;2*2)"));
    EXPECT_EQ(a->Compiled->TokenKinds[0], ot_Constante);
    EXPECT_TRUE(a->EntryHasCommand);
}

TEST_F(EntryCommandsTest, DrawingCommandWithoutGraphWindowIsRefused)
{
    // No graph host is set here. The refusal comes before the handler is called, which the count
    // of zero confirms.
    auto a = prepare(QStringLiteral("ligne_graph(1;2;3;4)"));
    EXPECT_FALSE(RunCommandPass(*a));
    EXPECT_EQ(handlerLog().Calls, 0);
    EXPECT_EQ(a->AnalysisError, QStringLiteral("ligne_graph: aucune fenêtre graphique n'est "
                                               "ouverte, commande non exécutée"));
    EXPECT_EQ(marked(*a), QStringList{QStringLiteral("ligne_graph")});
}

// Whole lines in the calculator: the entry box, the status and the entry state afterwards.
TEST_F(EntryCommandsTest, LinesAsTheCalculatorShowsThem)
{
    // Declared outside the inner block so that it outlives the calculator; the pointer to it is
    // withdrawn only after the calculator is gone.
    SilentDialogs dialogs;
    setDialogs(&dialogs);
    {
        THeadlessCalculator calculator;
        struct Case {
            const char *line, *entry, *status;
            int state;
        };
        // A refused line stays in the box as typed, with its message and state 0. A completed line
        // is shown with the added quotes and state 5.
        const Case cases[] = {
            {"effacer_op(sin)", "effacer_op(sin)",
             "sin ne peut être effacé: il s'agit d'un opérateur prédéfini", 0},
            {"voir_tab(1+2)", "voir_tab(1+2)", "argument dont le résultat est un tableau attendu",
             0},
            {"renommer_op(f;g)", "renommer_op(f;\"g\")", "texte ajouté...", 5},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.line);
            // The same calculator takes the lines one after the other, so each must replace the
            // entry and the status left by the one before.
            calculator.Enter(QString::fromUtf8(c.line));
            EXPECT_EQ(calculator.RichEditExpression().Text(), QString::fromUtf8(c.entry));
            EXPECT_EQ(calculator.StatusText, QString::fromUtf8(c.status));
            EXPECT_EQ(calculator.StatusState, c.state);
        }
        EXPECT_EQ(handlerLog().Calls, 0);
    }
    setDialogs(nullptr);
}

} // namespace jorvane
