#include "tablefixture.h"

#include "language/entry/argumenthints.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"

namespace jorvane {
namespace {

TEST_F(OperatorTableTest, ArgumentHintFindsTheInnermostOpenCall)
{
    struct Case { const char *text; const char *name; int position, index; };
    const Case cases[] = {
        {"deriv(x^2;", "deriv", 6, 2},
        {"sin(cos(", "cos", 8, 1},
        {"sin(x)", "", 0, 0},
        {"table[[1;2];[3;", "table", 6, 2},
        {"unzoom_graph(", "unzoom_graph", 13, 1},
        {"sin(cos(x);", "sin", 4, 2},
        {"2+atan2(1;sin(x);", "atan2", 8, 3},
        {"integ(sin(x);0;", "integ", 6, 3},
        {"sin((x+1);", "sin", 4, 2},
        {"(1;2", "", 0, 0},
        {"", "", 0, 0},
        {"x*(", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TAnAText analyser(0);
        const TArgumentFound found = analyser.FindArgument(1, QString::fromUtf8(c.text));
        EXPECT_EQ(found.OperatorName, QString::fromUtf8(c.name));
        EXPECT_EQ(found.CallPosition, c.position);
        EXPECT_EQ(found.ArgumentIndex, c.index);
    }
}

TEST_F(OperatorTableTest, ArgumentHintSurvivesDeepNesting)
{
    const QString deep = QStringLiteral("sin(").repeated(5000);
    TAnAText analyser(0);
    const TArgumentFound found = analyser.FindArgument(1, deep);
    EXPECT_EQ(found.OperatorName, QStringLiteral("sin"));
}

TEST_F(OperatorTableTest, OperatorBeforeABracket)
{
    QString name = QStringLiteral("avant");
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral(";("), name));
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral("(("), name));
    EXPECT_FALSE(OperatorBeforeBracket(1, QStringLiteral("*("), name));
    EXPECT_FALSE(OperatorBeforeBracket(2, QString(), name));
    EXPECT_EQ(name, QStringLiteral("avant"));
    EXPECT_TRUE(OperatorBeforeBracket(5, QStringLiteral("2*sinh("), name));
    EXPECT_EQ(name, QStringLiteral("sin"));
    EXPECT_TRUE(OperatorBeforeBracket(6, QStringLiteral("2*sinh("), name));
    EXPECT_EQ(name, QStringLiteral("sinh"));
    EXPECT_TRUE(OperatorBeforeBracket(10, QStringLiteral("effacer_op("), name));
    EXPECT_EQ(name, QStringLiteral("effacer_op"));
    EXPECT_TRUE(OperatorBeforeBracket(12, QStringLiteral("openfile_tab("), name));
    EXPECT_EQ(name, QStringLiteral("openfile_tab"));
}

TEST_F(OperatorTableTest, TemplatesBecomeInsertedTexts)
{
    struct Case { const char *templ, *insert, *head; };
    const Case cases[] = {
        {"x + y", "+", "+"},
        {"x!", "!", "!"},
        {"x", "x", "x"},
        {"sin(x)", "sin()", "sin("},
        {"atan2(x; y)", "atan2(;)", "atan2("},
        {"Table[tab]", "table[]", "table["},
        {"UnZoom_Graph", "unzoom_graph", "unzoom_graph"},
        {"Point_Hist(tab ; x)", "point_hist(;)", "point_hist("},
        {"deriv(F(z); u)", "deriv(;)", "deriv("},
        {"pi", "pi", "pi"},
        {"(", "(", "("},
        {"[", "[", "["},
        {"Effacer_Op(name)", "effacer_op()", "effacer_op("},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        const TInsertTexts r = OperatorTemplateToSymbol(QString::fromUtf8(c.templ));
        EXPECT_EQ(r.InsertText, QString::fromUtf8(c.insert));
        EXPECT_EQ(r.HeadText, QString::fromUtf8(c.head));
    }
    EXPECT_TRUE(shownMessages().isEmpty());
    const TInsertTexts unknown = OperatorTemplateToSymbol(QStringLiteral("nimporte(x)"));
    EXPECT_EQ(unknown.InsertText, QStringLiteral("nimporte"));
    EXPECT_EQ(shownMessages(), QStringList({"Erreur interne! -1 nimporte"}));
}

TEST(ClassicTemplates, KeysOfTheMainWindow)
{
    struct Case { const char *templ, *insert, *head; };
    // The eleven signs and two-operand keys of the calculator, then the one-operand keys.
    const Case cases[] = {{"x+y", "+", "+"},         {"x-y", "-", "-"},
                          {"x*y", "*", "*"},         {"x/y", "/", "/"},
                          {"x^y", "^", "^"},         {"x!", "!", ""},
                          {"1/x", "1/", "1/"},       {"div(x; y)", "div(;)", "div("},
                          {"mod(x; y)", "mod(;)", "mod("}, {"nan(x1;x2;x)", "nan(;;)", "nan("},
                          {"atan2(x; y)", "atan2(;)", "atan2("}, {"x^2", "x^2", "x^2"},
                          {"sqrt(x)", "sqrt()", "sqrt("}, {"(", "(", "("}, {"7", "7", "7"}};
    for (const Case &c : cases) {
        const TInsertTexts r = ClassicTemplateToInsert(QString::fromUtf8(c.templ));
        EXPECT_EQ(r.InsertText, QString::fromUtf8(c.insert)) << c.templ;
        EXPECT_EQ(r.HeadText, QString::fromUtf8(c.head)) << c.templ;
    }
}

TEST_F(OperatorTableTest, NameUnderAPosition)
{
    const QString entry = QStringLiteral("2*Cosh(x)");
    int offset = 99;
    const int atH = SearchOperatorName(entry, 5, offset);
    ASSERT_GE(atH, 0);
    EXPECT_EQ(HelpEntryKey(helpLists().ShortHelpList[atH]), QStringLiteral("cosh"));
    EXPECT_EQ(offset, -3);
    const int atC = SearchOperatorName(entry, 2, offset);
    EXPECT_EQ(atC, atH);
    EXPECT_EQ(offset, 0);

    EXPECT_EQ(SearchOperatorName(entry, 9, offset), -1);
    EXPECT_EQ(shownMessages(), QStringList({"erreur code SearchOperatorName 9 10"}));
    EXPECT_EQ(SearchOperatorName(QString(), 0, offset), -1);

    // In table order "cos" (row 22) comes before "cosh" (row 34).
    EXPECT_EQ(SearchOperatorNameDirect(entry, 5, offset), 34);
    EXPECT_EQ(offset, -3);
    EXPECT_EQ(SearchOperatorNameDirect(entry, 2, offset), 22);
    EXPECT_EQ(offset, 0);

    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 5), 35);
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 4), 23); // sin
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 3), 52); // si
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("2*sinh"), 6), -1);
    EXPECT_EQ(OperatorNameEndingAt(QStringLiteral("polyval"), 6), 123);
    EXPECT_TRUE(IsFormalVariableName(QStringLiteral("t")));
    EXPECT_FALSE(IsFormalVariableName(QStringLiteral("w")));
}

} // namespace
} // namespace jorvane
