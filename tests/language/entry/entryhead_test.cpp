#include <gtest/gtest.h>

#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/entryeditor.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

using namespace jorvane;


namespace {

// Texts compared as UTF-8, so that failures read as text.
std::string u8(const QString &s)
{
    return s.toStdString();
}

class EntryHeadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetUpLanguage(); }
    void SetUp() override
    {
        setDialogs(&dialogs);
        // Definitions are offered, not stored, so that the operator table keeps its rows.
        options().BAUTOMSAVE = false;
        evalState().BNumberModeReal = false;
        evalState().ComplexNumberString = QStringLiteral("i");
        entryLists().reset();
        calculatorPanels().reset();
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        options().BAUTOMSAVE = true;
        evalState().BNumberModeReal = false;
    }
    // Analyses the line in the calculator and checks that the operator table kept its rows.
    void enter(const QString &line)
    {
        const TOpColumnTexts before = operatorTable().OpColumnTexts;
        const int rows = operatorTable().rowCount();
        calculator.Enter(line);
        const TOpColumnTexts &after = operatorTable().OpColumnTexts;
        EXPECT_EQ(operatorTable().rowCount(), rows) << line.toStdString();
        EXPECT_TRUE(after.Names == before.Names && after.Codes == before.Codes &&
                    after.MaxArgs == before.MaxArgs && after.Kinds == before.Kinds)
            << line.toStdString();
    }
    QString result() { return calculator.Edit3().Text(); }
    QString entry() { return calculator.RichEditExpression().Text(); }

    SilentDialogs dialogs;
    THeadlessCalculator calculator;
};

// A line, the value x holds, and what the calculator shows afterwards. An empty `entry` means
// the entry box is not checked; `result` is compared in full.
struct LineCase {
    const char *line;
    double x;
    const char *result;
    const char *status;
    int state;
    const char *entry;
};

// f, g, h, c, k and r are physical constants, which no definition may redefine: the
// definitions below are named p.
TEST_F(EntryHeadTest, LinesGiveTheirResultStatusAndEntry)
{
    const QString recursion =
        QStringLiteral("définition récursive d'opérateur unaire interdite: le membre de droite "
                       "contient explicitement ou implicitement l'opérateur p");
    const LineCase cases[] = {
        // Equals signs.
        {"=5", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        {"5=", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        // Formal arguments.
        {"p(x;x)=x", 0, "argument formel dupliqué", "argument formel dupliqué", 0, ""},
        {"p(x;y)=x", 0, "l'argument y est absent de la définition de p",
         "l'argument y est absent de la définition de p", 0, ""},
        {"p(x;y;z)=y", 0,
         "l'argument x est absent de la définition de p, l'argument z est absent de la "
         "définition de p",
         "l'argument x est absent de la définition de p, l'argument z est absent de la "
         "définition de p",
         0, ""},
        {"p(p)=1", 0, "l'opérateur p ne peut pas avoir le nom de l'un de ses arguments formels",
         "l'opérateur p ne peut pas avoir le nom de l'un de ses arguments formels", 0, ""},
        {"sin (x)=x", 0, "opérateur non redéfinissable", "opérateur non redéfinissable", 0, ""},
        {"p( x ; y )=x*y", 3, "0", "analysé", 1, ""},
        {"p(x))=x", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        {"p(x)y)=x*y", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        {"p()=1", 0, "argument formel manquant", "argument formel manquant", 0, ""},
        {"p(x;)=x", 0, "argument formel manquant", "argument formel manquant", 0, ""},
        {"p(;x)=x", 0, "argument formel manquant", "argument formel manquant", 0, ""},
        // Signs.
        {"-3", 0, "-3", "analysé", 1, "-3"},
        {"2*(-3)", 0, "-6", "analysé", 1, ""},
        {"-x", 2, "-2", "analysé", 1, ""},
        {"2*-3", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        {"3!-1", 0, "erreur de syntaxe", "erreur de syntaxe", 0, ""},
        {"(3!)-1", 0, "5", "analysé", 1, ""},
        // Brackets.
        {"(1+2", 0, "erreur de parenthèse(s)/crochet(s)", "erreur de parenthèse(s)/crochet(s)", 0,
         ""},
        {"1+2)", 0, "erreur de parenthèse(s)/crochet(s)", "erreur de parenthèse(s)/crochet(s)", 0,
         ""},
        // Brackets and values the analysis adds are shown, not evaluated.
        {"sin x", 0, "", "texte ajouté...", 5, "sin(x)"},
        {"sin", 0, "", "texte ajouté...", 5, "sin(0)"},
        {"sin+1", 0, "", "texte ajouté...", 5, "sin(0)+1"},
        // Products.
        {"2x", 3, "6", "analysé", 1, "2*x"},
        {"ii", 0, "-1", "analysé", 1, ""},
        {"II", 0, "-1", "analysé", 1, ""},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line);
        calculatorPanels().PanelX = TComplexData(c.x);
        calculator.Edit3().Clear();
        calculator.StatusText.clear();
        calculator.StatusState = 1;
        enter(QString::fromUtf8(c.line));
        EXPECT_EQ(u8(result()), c.result);
        EXPECT_EQ(u8(calculator.StatusText), c.status);
        EXPECT_EQ(calculator.StatusState, c.state);
        if (*c.entry) {
            EXPECT_EQ(u8(entry()), c.entry);
        }
    }

    // Recursion: the long message in the result box, the short one in the status.
    for (const char *line :
         {"p(x)=p(x-1)+1", "p(x)=1+p(x)", "p(x;y)=x*y+p(y;x)", "p (x)=2*p(x)"}) {
        SCOPED_TRACE(line);
        enter(QString::fromUtf8(line));
        EXPECT_EQ(u8(result().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))), u8(recursion));
        EXPECT_EQ(u8(calculator.StatusText), "définition récursive d'opérateur unaire interdite");
        EXPECT_EQ(calculator.StatusState, 0);
    }
}

TEST_F(EntryHeadTest, SeveralEqualsSignsAreASyntaxError)
{
    for (const char *line : {"a=b=c", "a==b", "x=1=2"}) {
        SCOPED_TRACE(line);
        enter(QString::fromUtf8(line));
        EXPECT_TRUE(calculator.StatusText.startsWith(QStringLiteral("erreur de syntaxe")));
        EXPECT_EQ(calculator.StatusState, 0);
    }
}

// Builds the record as the calculator would and runs the head and the passes.
struct Compiled {
    EntryAnalysis a;
    bool ok = false;
    explicit Compiled(const QString &text, TEntrySource source = TEntrySource::None)
    {
        a.Source = source;
        a.EntryText = text;
        a.Lex.Context = a.context();
        ok = AnalyseHeadAndLex(a) && RunCompilationPasses(a);
    }
    ~Compiled() { RemoveTemporaryRows(a); }
    QString texts() const
    {
        QStringList out;
        for (int i = 0; i < a.Compiled->TokenCount; ++i)
            out << a.Compiled->TokenTexts[i];
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(EntryHeadTest, SignsBeforeConstantsFoldIntoOneConstant)
{
    {
        Compiled c(QStringLiteral("-3"));
        ASSERT_TRUE(c.ok);
        ASSERT_EQ(c.a.Compiled->TokenCount, 1);
        EXPECT_EQ(c.a.Compiled->TokenKinds[0], ot_Constante);
        EXPECT_EQ(c.texts(), QStringLiteral("-3"));
        const TComplexData *v = c.a.Compiled->TokenPointers[0].AsValue();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Real, -3.0);
    }
    {
        // Inside brackets too; a sign before a variable is 0 - x.
        Compiled c(QStringLiteral("(-3)+(-x)"));
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(c.texts(), QStringLiteral("( -3 ) + (  - x )"));
    }
}

TEST_F(EntryHeadTest, LevelsArePriorityPlusSixPerBracket)
{
    Compiled c(QStringLiteral("2*(3+(4-1))"));
    ASSERT_TRUE(c.ok);
    // 2 * ( 3 + ( 4 - 1 ) ): a closing bracket has priority -6 and stands at the outer level.
    const std::vector<int> expected{5, 2, 6, 11, 7, 12, 17, 13, 17, 0, -6};
    ASSERT_EQ(c.a.Compiled->TokenCount, int(expected.size()));
    for (int i = 0; i < c.a.Compiled->TokenCount; ++i)
        EXPECT_EQ(c.a.Compiled->TokenLevels[std::size_t(i)], expected[std::size_t(i)]) << i;
}

TEST_F(EntryHeadTest, FunctionHeadMakesTemporaryRowsThatLeaveWithTheAnalysis)
{
    const int rows = operatorTable().rowCount();
    {
        Compiled c(QStringLiteral("p(a;b)=a*b+a"));
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(c.a.TempRows, 3);
        EXPECT_EQ(c.a.OperatorName, QStringLiteral("p"));
        EXPECT_EQ(c.a.FormalArgs, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_TRUE(c.a.ArgumentsAllUsed);
        const TOperatorTable &t = operatorTable();
        ASSERT_EQ(t.rowCount(), rows + 3);
        EXPECT_EQ(t.OpStringNames[rows], QStringLiteral("p"));
        EXPECT_EQ(t.OpMaxArgs[std::size_t(rows)], 2);
        EXPECT_EQ(t.OpMinArgs[std::size_t(rows)], 2);
        EXPECT_EQ(t.OpStringNames[rows + 1], QStringLiteral("@a"));
        EXPECT_EQ(t.OpStringNames[rows + 2], QStringLiteral("@b"));
        // The body's arguments are formal-variable tokens numbered from 0.
        const CFcomposite &f = *c.a.Compiled;
        std::vector<int> formal;
        for (int i = 0; i < f.TokenCount; ++i)
            if (f.TokenKinds[std::size_t(i)] == ot_FormalVariable)
                formal.push_back(f.TokenFormalIndices[std::size_t(i)]);
        EXPECT_EQ(formal, (std::vector<int>{0, 1, 0}));
    }
    EXPECT_EQ(operatorTable().rowCount(), rows);
}

TEST_F(EntryHeadTest, FiveHundredFormalArgumentsAtMost)
{
    const auto definition = [](int count) {
        QStringList names;
        for (int k = 0; k < count; ++k) {
            // Names of letters only, without i and j (ii would be read as i*i): a, b, ... then
            // aa, ab ...
            const QString letters = QStringLiteral("abcdefghklmnopqrstuvwxyz");
            QString name;
            int v = k;
            do {
                name.prepend(letters.at(v % 24));
                v = v / 24 - 1;
            } while (v >= 0);
            names << QStringLiteral("q") + name;
        }
        return QStringLiteral("p(") + names.join(QLatin1Char(';')) + QStringLiteral(")=") +
               names.join(QLatin1Char('+'));
    };
    enter(definition(500));
    EXPECT_EQ(calculator.StatusState, 1) << calculator.StatusText.toStdString();
    enter(definition(501));
    EXPECT_EQ(u8(calculator.StatusText), "trop d'arguments formels (max=500)");
}

TEST_F(EntryHeadTest, ImaginaryUnitTwiceIsAProductOutsideQuotedTextsOnly)
{
    Compiled plain(QStringLiteral("ii"));
    EXPECT_EQ(plain.a.EntryChars, QStringLiteral("i*i"));
    Compiled quoted(QStringLiteral("ii+\"ii\"+«ii»"));
    EXPECT_EQ(quoted.a.EntryChars, QStringLiteral("i*i+\"ii\"+«ii»"));
    // A blank between them is no product, and an equals sign in a text is no definition.
    Compiled blank(QStringLiteral("i i"));
    EXPECT_EQ(blank.a.EntryChars, QStringLiteral("i i"));
    Compiled text(QStringLiteral("\"a=b\""));
    EXPECT_EQ(text.a.EqualCount, 0);
    evalState().ComplexNumberString = QStringLiteral("j");
    Compiled unitJ(QStringLiteral("jj+ii"));
    EXPECT_EQ(unitJ.a.EntryChars, QStringLiteral("j*j+ii"));
}

TEST_F(EntryHeadTest, EmptyLineErasesTheCurrentEntryOrEmptiesTheResult)
{
    TEntryLists &lists = entryLists();
    lists.EntryTexts = {QStringLiteral("1+1"), QStringLiteral("2+2")};
    lists.EntryResults = {QStringLiteral("2"), QStringLiteral("4")};
    lists.CurrentEntryIndex = 0;
    calculator.Edit3().Clear();
    enter(QString());
    EXPECT_EQ(lists.EntryTexts, QStringList{QStringLiteral("2+2")});

    lists.CurrentEntryIndex = 1; // past the last entry: only the result box is emptied
    static_cast<TMemoryRichEditor &>(calculator.Edit3()).SetText(QStringLiteral("4"));
    enter(QString());
    EXPECT_EQ(lists.EntryTexts, QStringList{QStringLiteral("2+2")});
    EXPECT_EQ(calculator.Edit3().Text(), QString());

    // Line breaks alone leave everything as it is.
    lists.CurrentEntryIndex = 0;
    enter(QStringLiteral("\r\n"));
    EXPECT_EQ(lists.EntryTexts, QStringList{QStringLiteral("2+2")});
}

TEST_F(EntryHeadTest, IntegExpertInRealModeAsksAndKeepsTheAnswer)
{
    evalState().BNumberModeReal = true;
    dialogs.Answer = mrNo;
    enter(QStringLiteral("integexpert(x;0;1)"));
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Utilisation de IntegExpert"));
    EXPECT_TRUE(evalState().BNumberModeReal);
    dialogs.Answer = mrYes;
    enter(QStringLiteral("integexpert(x;0;1)"));
    EXPECT_EQ(dialogs.MessageCount, 2);
    EXPECT_FALSE(evalState().BNumberModeReal);
    // Complex mode asks nothing.
    enter(QStringLiteral("integexpert(x;0;1)"));
    EXPECT_EQ(dialogs.MessageCount, 2);
}

TEST_F(EntryHeadTest, RefusedNestingStillRemovesTheTemporaryRows)
{
    // 41 expression arguments need 41 nested functions: one too many.
    QStringList terms;
    for (int k = 0; k < 41; ++k)
        terms << QStringLiteral("deriv(z;x)");
    calculator.Edit3().Clear();
    enter(QStringLiteral("p(x)=") + terms.join(QLatin1Char('+')));
    EXPECT_TRUE(result().isEmpty()); // refused: no value
}

} // namespace

namespace {

// The characters of the entry box painted in the error colour, as a string of '^' and '.'.
QString errorCharacters(THeadlessCalculator &calculator)
{
    IRichEditor &e = calculator.RichEditExpression();
    QString out;
    for (int i = 0; i < e.Text().size(); ++i)
        out += e.CharFormatAt(i).Color == TColor(entryColours().COLTXT_ANAERR) ? u'^' : u'.';
    return out;
}

TEST_F(EntryHeadTest, TheWrongCharactersArePainted)
{
    struct Case {
        const char *line;
        const char *marks;
    };
    const Case cases[] = {
        {"p(x;y)=x", "....^..."}, // the missing argument
        {"p(x;x)=x", "....^..."}, // the second x
        {"=5", "^."},              // a lone equals sign
        {"a=b=c", "...^."},        // the last of two equals signs
        {"p(x;;y)=x", "...^^...."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        enter(QString::fromUtf8(c.line));
        EXPECT_EQ(u8(calculator.RichEditExpression().Text()), c.line);
        EXPECT_EQ(u8(errorCharacters(calculator)), c.marks);
    }
}

} // namespace

namespace {

TEST_F(EntryHeadTest, PassesAddBracketsAndDefaults)
{
    struct Case {
        const char *line;
        const char *tokens; // token texts after the passes, separated by blanks
        bool textAdded;
    };
    const Case cases[] = {
        {"sin x", "sin ( x )", true},
        {"sin", "sin ( 0 )", true},
        {"sin+1", "sin ( 0 ) + 1", true},
        {"table", "table [ 0 ]", true},
        {"table 2", "table [ 2 ]", true},
        {"cnk(;2)", "cnk ( 0 ; 2 )", true},
        // A function taking a table gets the one-element table, which is evaluated as typed.
        {"polyval()", "polyval ( Table[0] )", false},
        {"2x", "2 * x", false},
        {"2(x+1)", "2 * ( x + 1 )", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Compiled compiled(QString::fromUtf8(c.line));
        ASSERT_TRUE(compiled.ok);
        EXPECT_EQ(u8(compiled.texts()), c.tokens);
        EXPECT_EQ(compiled.a.TextAdded, c.textAdded);
    }
}

} // namespace
