#include "evaluationfixture.h"

#include "language/engine/reductionplan.h"
#include "language/hosts/entryeditor.h"
#include "operators/operatorcall.h"

#include <cmath>

namespace jorvane {
namespace {

TEST_F(EvaluationTest, PrioritiesAndOrderOfEqualLevels)
{
    const struct {
        const char *entry;
        double expected;
    } cases[] = {
        {"2^3^2", 64.0},   // (2^3)^2, not 2^(3^2) = 512
        {"8-3-2", 3.0},    // (8-3)-2
        {"2+3*4", 14.0},
        {"(2+3)*4", 20.0},
        {"3!!", 720.0},    // (3!)! = 6! from the left
        {"5!", 120.0},
        {"24/4/2", 3.0},
        {"2*sin(0)+1", 1.0},
        {"exp(0)+sqrt(16)", 5.0},
        {"1,5+1.5", 3.0},
        {"2e+3", 2000.0},
        {"2e-1*10", 2.0},
        {"-2^2", -4.0},
        {"exp(-1+1)", 1.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(value(c.entry).Real, c.expected, 1e-12 * std::fabs(c.expected)) << c.entry;
}

TEST_F(EvaluationTest, SemicolonPassesTheSecondArgumentOfAtan2)
{
    // atan2(x; y) is the angle of the point (x, y).
    EXPECT_NEAR(value("atan2(1;2)").Real, std::atan2(2.0, 1.0), 1e-15);
    EXPECT_NEAR(value("atan2(1;0)").Real, 0.0, 1e-15);
    EXPECT_NEAR(value("atan2(0;1)").Real, M_PI / 2, 1e-15);
}

TEST_F(EvaluationTest, ConstantsVariablesAndImplicitProducts)
{
    EXPECT_NEAR(value("na").Real, 6.02214e23, 1e19);         // Avogadro, not n times a
    EXPECT_NEAR(value("2pi").Real, 2 * M_PI, 1e-14);
    EXPECT_NEAR(value("sinx", {0.5, 0}).Real, std::sin(0.5), 1e-15);
    EXPECT_NEAR(value("x sin(x)", {0.5, 0}).Real, 0.5 * std::sin(0.5), 1e-15);
    EXPECT_NEAR(value("(x+1)(x-1)", {3, 0}).Real, 8.0, 1e-15);
    EXPECT_NEAR(value("2(x+1)", {3, 0}).Real, 8.0, 1e-15);
    EXPECT_NEAR(value("3!2").Real, 12.0, 1e-15);
    EXPECT_NEAR(value("pi x", {2, 0}).Real, 2 * M_PI, 1e-14);
    // The imaginary unit is a number piece.
    const TComplexData z = value("2i*i");
    EXPECT_NEAR(z.Real, -2.0, 1e-15);
    EXPECT_NEAR(z.Imaginary, 0.0, 1e-15);
}

// Lexes and inserts the products, as the analysis does before the levels.
QString withProducts(const char *entry)
{
    CFcomposite f;
    TLexContext ctx;
    bool failed = false;
    LexEntry(f, QString::fromUtf8(entry), 0, failed, QString::fromUtf8(entry), ctx);
    EXPECT_FALSE(failed) << entry;
    AssignPriorities(f);
    InsertImplicitProducts(f, false);
    return f.TokenTexts.join(QLatin1Char(' '));
}

TEST_F(EvaluationTest, ImplicitProductsAreInsertedWhereAnOperatorIsMissing)
{
    const struct {
        const char *entry;
        const char *tokens;
    } cases[] = {
        {"2x", "2 * x"},
        {"2(x+1)", "2 * ( x + 1 )"},
        {"(x+1)(x-1)", "( x + 1 ) * ( x - 1 )"},
        {"x sin(x)", "x * sin ( x )"},
        {"3!2", "3 ! * 2"},
        {"pi x", "pi * x"},
        {"2!", "2 !"},
        {"x-1", "x - 1"},
        {"sinx", "sin x"},
        {"na", "na"},
        {"2e+3", "2000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withProducts(c.entry), QString::fromUtf8(c.tokens)) << c.entry;
}

TEST_F(EvaluationTest, TableTokenGetsNoProductBeforeItsIndex)
{
    CFcomposite f;
    TDynVarArray t;
    t.SetCount(2);
    f.InsertTokenFull(0, f.AddTable(t), ot_Tableau, 5, 0, QStringLiteral("tab"), 0, 0, 0, false,
                      0, or_Tab, 0);
    TLexContext ctx;
    bool failed = false;
    LexEntry(f, QStringLiteral("[1]"), 0, failed, QStringLiteral("[1]"), ctx);
    ASSERT_FALSE(failed);
    AssignPriorities(f);
    InsertImplicitProducts(f, false);
    EXPECT_EQ(tokens(f), QStringLiteral("tab [ 1 ]"));
}

TEST_F(EvaluationTest, LexerErrors)
{
    const struct {
        const char *entry;
        int errorKind;
    } cases[] = {
        {"x$2", 0},  // a character no name, variable or number piece matches
        {"e5", 3},   // number pieces that do not make a number
        {"1..2", 3},
    };
    for (const auto &c : cases) {
        CFcomposite f;
        TLexContext ctx;
        bool failed = false;
        LexEntry(f, QString::fromUtf8(c.entry), 0, failed, QString::fromUtf8(c.entry), ctx);
        EXPECT_TRUE(failed) << c.entry;
        EXPECT_EQ(ctx.ErrorKind, c.errorKind) << c.entry;
    }
    CFcomposite f;
    TLexContext ctx;
    bool failed = false;
    f.MaxConstants = 2;
    LexEntry(f, QStringLiteral("1+2+3"), 0, failed, QStringLiteral("1+2+3"), ctx);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ctx.ErrorKind, 2);
}

TEST_F(EvaluationTest, QuotedTextsKeepCaseAndBlanks)
{
    auto f = compile("\"Ab c\"");
    ASSERT_EQ(f->TokenCount, 1);
    EXPECT_EQ(f->TokenTexts[0], QStringLiteral("\"Ab c\""));
    EXPECT_EQ(f->TokenKinds[0], ot_Constante);
    // An unclosed mark is dropped and the rest lexed normally.
    EXPECT_NEAR(value("«1+2").Real, 3.0, 0);
}

TEST_F(EvaluationTest, CalculatorVariablesReadTheEdits)
{
    calculatorPanels().PanelX = {2, 0};
    calculatorPanels().PanelY = {5, 0};
    auto f = compile("z*10+y", acCalculator);
    TTableResult table;
    TComplexData r;
    Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, 25.0);
    calculatorPanels().reset();
}

// Replaces the operand token I of F by a table token.
void putTable(CFcomposite &f, int i, const TDynVarArray &table)
{
    f.TokenPointers[std::size_t(i)] = f.AddTable(table);
    f.TokenKinds[std::size_t(i)] = ot_Tableau;
}

TDynVarArray vectorOf(std::initializer_list<double> values)
{
    TDynVarArray t;
    for (double v : values)
        t.AppendChild(TDynVarArray(TComplexData(v, 0)));
    return t;
}

TEST_F(EvaluationTest, TablesAreMappedElementByElement)
{
    auto f = compile("sin(x)");
    putTable(*f, 1, vectorOf({0.0, 0.5, 1.0}));
    TTableResult table;
    TComplexData r{9, 9};
    Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, r);
    ASSERT_TRUE(table);
    EXPECT_EQ(r.Real, 0.0);
    ASSERT_EQ(table->Count(), 3);
    EXPECT_NEAR(table->GetChild(1)->Value.Real, std::sin(0.5), 1e-15);
    EXPECT_NEAR(table->GetChild(2)->Value.Real, std::sin(1.0), 1e-15);

    auto g = compile("10+x");
    putTable(*g, 2, vectorOf({1.0, 2.0}));
    Evaluate(*g, ComplexZero, ComplexZero, ComplexZero, table, r);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetChild(0)->Value.Real, 11.0);
    EXPECT_EQ(table->GetChild(1)->Value.Real, 12.0);

    // A scalar value frees the previous table.
    auto h = compile("1+1");
    Evaluate(*h, ComplexZero, ComplexZero, ComplexZero, table, r);
    EXPECT_FALSE(table);
    EXPECT_EQ(r.Real, 2.0);
}

TEST_F(EvaluationTest, TablesOfDifferentDepthStopTheEvaluation)
{
    auto f = compile("x+y");
    TDynVarArray deep = vectorOf({1.0, 2.0});
    deep.GetChild(0)->AppendChild(TDynVarArray(TComplexData(3, 0)));
    putTable(*f, 0, vectorOf({1.0, 2.0}));
    TDynVarArray square;
    square.AppendChild(vectorOf({1.0, 2.0}));
    square.AppendChild(vectorOf({3.0, 4.0}));
    putTable(*f, 2, square);
    TTableResult table = std::make_unique<TDynVarArray>();
    TComplexData r{1, 1};
    Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, r);
    EXPECT_FALSE(table);
    EXPECT_EQ(r.Real, 0.0);
    EXPECT_EQ(r.Imaginary, 0.0);
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("les deux tableaux doivent avoir le même nombre de dimensions"));
}

int erfCalls = 0;

TEST_F(EvaluationTest, DeferredErrorGoesOnAndAnOperatorErrorStops)
{
    // erf stands in for a handler that reports a deferred error and gives 5.
    RegisterOperatorHandler(ohErf, [](TOperatorCall &call) {
        ++erfCalls;
        call.Result = {5, 0};
        DeferredError(call, QStringLiteral("argument(s) non valide(s)"));
    });
    erfCalls = 0;
    EXPECT_EQ(value("erf(1)+erf(2)").Real, 10.0);
    EXPECT_EQ(erfCalls, 2);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("erf: |argument(s) non valide(s)"));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());

    // ln(0) fails in the arithmetic: nothing after it is applied.
    erfCalls = 0;
    const TComplexData r = value("ln(0)+erf(1)");
    EXPECT_EQ(r.Real, 0.0);
    EXPECT_EQ(erfCalls, 0);
    EXPECT_TRUE(evalState().stopped());
}

// integ stands in for an operator with an expression argument: f(a) + f(b).
void sumOfEnds(TOperatorCall &call)
{
    const TComplexData a = call.Arg(0), b = call.Arg(1);
    TComplexData fa, fb;
    call.ExprArgs[0](a, fa);
    // The slot still names this expression after a callback that nested another one.
    call.ExprArgs[0](b, fb);
    call.Result = {fa.Real + fb.Real, 0};
}

TEST_F(EvaluationTest, ExpressionArgumentsAreEvaluatedThroughTheCallbacks)
{
    RegisterOperatorHandler(ohInteg, &sumOfEnds);
    auto f = compile("integ(x^2;1;2)");
    ASSERT_EQ(f->NestedCount, 1);
    EXPECT_EQ(f->TokenKinds[1], ot_CFcomposite);
    EXPECT_NEAR(value("integ(x^2;1;2)").Real, 5.0, 1e-12);
    // Inner g(x) = 1 + x^2, outer g(1) + g(2) = 7.
    EXPECT_NEAR(value("integ(integ(x*x;1;x);1;2)").Real, 7.0, 1e-12);
    EXPECT_NEAR(value("3+integ(x;1;2)*2").Real, 9.0, 1e-12);
}

// A call whose counts do not fit its maximum, as no analysis makes and no reader lets through
// (made by hand here): it finds a missing argument in a window of its own, never the operands
// of the next step. The histogram and `table` read the first place of their window.
TEST_F(EvaluationTest, ACallWithoutArgumentsReadsNoOperandOutsideItsWindow)
{
    for (const char *line : {"point_hist(table[[0;1];[1;3];[2;2]];x)+sin(x)", "table(1;2;3)+sin(x)"}) {
        auto f = compile(line);
        ASSERT_EQ(f->TokenKinds[0], ot_OpUnaire) << line;
        f->TokenMaxArgs[0] = 0;
        const TReductionPlan plan =
            BuildReductionPlan(f->TokenCount, f->TokenKinds.Vector(), f->TokenLevels.Vector(),
                               f->TokenMaxArgs.Vector());
        ASSERT_TRUE(std::any_of(plan.Steps.begin(), plan.Steps.end(),
                                [](const TPlanStep &step) { return step.Token == 0; }))
            << line;
        for (const TPlanStep &step : plan.Steps) {
            EXPECT_GE(step.WindowCount, 1) << line << ", token " << step.Token;
            EXPECT_LE(std::size_t(step.WindowBegin + step.WindowCount), plan.Windows.size()) << line;
        }
        for (const bool programs : {true, false}) {
            evaluatorState().UsePrograms = programs;
            evalState().clearErrors();
            TTableResult table;
            TComplexData r;
            Evaluate(*f, {0.5, 0}, {0.5, 0}, {0.5, 0}, table, r);
            // The histogram finds no table and refuses, as for any argument that is none.
            if (line[0] == 'p') {
                EXPECT_EQ(r, ComplexZero) << programs;
                EXPECT_TRUE(evalState().ErrorText.startsWith(
                    QStringLiteral("point_hist: tableau à 2 dimensions requis")))
                    << evalState().ErrorText.toStdString();
            }
        }
        evaluatorState().UsePrograms = true;
    }
}

class StoredOperatorTest : public EvaluationTest {
protected:
    // Stores `body` (compiled for a graph, x and y as variables) under `name` with `args`
    // arguments.
    void store(const char *name, const char *body, int args, int slot)
    {
        auto d = compile(body);
        d->Name = QString::fromUtf8(name);
        definitionStore().FCompositeTable[std::size_t(slot)].reset(d.release());
        TOperatorRowText row;
        row.Name = QString::fromUtf8(name);
        row.Code = NextUserCode(0);
        row.MaxArgs = args;
        row.MinArgs = args;
        AppendOperatorRow(row, TOpFunction::user(slot));
        BuildOperatorNamesByLength();
    }
};

TEST_F(StoredOperatorTest, ArgumentsReachTheStoredDefinition)
{
    store("ff", "x-y", 2, 1);
    EXPECT_EQ(value("ff(5;2)").Real, 3.0);
    store("gg", "x^2", 1, 2);
    EXPECT_NEAR(value("gg(3)+ff(1;gg(2))").Real, 6.0, 1e-12);
}

TEST_F(StoredOperatorTest, CallOfTheDefinitionBeingCompiledIsFoundAsRecursion)
{
    // The temporary row of the function being defined has no stored function yet.
    TOperatorRowText row;
    row.Name = QStringLiteral("hh");
    row.Code = NextUserCode(0);
    row.MaxArgs = 1;
    row.MinArgs = 1;
    AppendOperatorRow(row, TOpFunction());
    BuildOperatorNamesByLength();
    auto f = compile("1+hh(x)");
    TBoolArray flags;
    EXPECT_TRUE(FindRecursiveReference(*f, QStringLiteral("hh"), flags));
    EXPECT_EQ(flags, TBoolArray({false, false, true, false}));
    // Evaluating it anyway follows nothing.
    TTableResult table;
    TComplexData r{1, 1};
    Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, 0.0);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("hh: |") + RecursiveDefinitionMessage(QStringLiteral("hh")));

    // Through a chain: kk calls hh2, which calls kk.
    store("hh2", "2*x", 1, 3);
    auto k = compile("hh2(x)+1");
    k->Name = QStringLiteral("kk");
    EXPECT_FALSE(FindRecursiveReference(*k, QStringLiteral("kk"), flags));
    EXPECT_TRUE(FindRecursiveReference(*k, QStringLiteral("hh2"), flags));
}

TEST_F(EvaluationTest, RangeGivesTable)
{
    auto f = compile("sin(x)");
    putTable(*f, 1, vectorOf({1.0}));
    EXPECT_EQ(RangeGivesTable(*f, 0, 1), 2);  // sin keeps its table argument
    EXPECT_EQ(RangeGivesTable(*f, 1, 1), 2);  // a bare table
    EXPECT_EQ(RangeGivesTable(*f, 1, 0), 0);  // empty
    auto g = compile("sin(x)+1");
    EXPECT_EQ(RangeGivesTable(*g, 0, g->TokenCount - 1), 1);
}

TEST_F(EvaluationTest, ParenthesesMergeTheirTextIntoNeighbours)
{
    CFcomposite f;
    TLexContext ctx;
    bool failed = false;
    LexEntry(f, QStringLiteral("(1+2)*3"), 0, failed, QStringLiteral("(1+2)*3"), ctx);
    RemoveParenthesesMergingText(f);
    EXPECT_EQ(f.TokenTexts.join(QLatin1Char('|')), QStringLiteral("(1|+|2)|*|3"));
}

} // namespace
} // namespace jorvane

namespace jorvane {
namespace {

TEST_F(EvaluationTest, EvaluateNBindsFormalVariablesAndKeepsLongerArgumentLists)
{
    CFcomposite d;
    d.InsertTokenFull(0, d.AddConstant(ComplexZero), ot_FormalVariable, 5, 0, QStringLiteral("z"),
                      0, 0, 0, false, 0, or_Cons, 2);
    const TComplexData three[3] = {{1, 0}, {2, 0}, {3, 0}};
    const TComplexData two[2] = {{7, 0}, {8, 0}};
    TTableResult table;
    TComplexData r;
    EvaluateN(d, ComplexZero, ComplexZero, ComplexZero, three, table, r);
    EXPECT_EQ(r.Real, 3.0);
    EvaluateN(d, ComplexZero, ComplexZero, ComplexZero, two, table, r);
    EXPECT_EQ(r.Real, 3.0); // the third argument of the earlier call stays
    ASSERT_TRUE(d.CallArgs);
    EXPECT_EQ(d.CallArgs->Count(), 3);
    EXPECT_EQ(d.CallArgs->GetChild(0)->Value.Real, 7.0);
}

TEST_F(EvaluationTest, Evaluate2BindsTheSecondVariable)
{
    auto f = compile("x-2y");
    TTableResult table;
    TComplexData r;
    Evaluate2(*f, {10, 0}, {3, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, 4.0);
    // The full evaluator gives x and y the same value.
    Evaluate(*f, {10, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r.Real, -10.0);
}

// param stands in with a handler that returns a one-row table of its first curve point.
void firstPoint(TOperatorCall &call)
{
    TComplexData v;
    call.ExprArgs[1](call.Arg(0), v);
    call.ResultTable = std::make_unique<TDynVarArray>();
    call.ResultTable->AppendChild(TDynVarArray(v));
    call.ResultTable->AppendChild(TDynVarArray(v));
}

TEST_F(EvaluationTest, ParamSetsTheDomainOfItsFunction)
{
    RegisterOperatorHandler(ohParam, &firstPoint);
    auto f = compile("param(x;x*x;2;1;3;0)");
    TTableResult table;
    TComplexData r;
    evalState().clearErrors();
    Evaluate(*f, ComplexZero, ComplexZero, ComplexZero, table, r);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_EQ(f->TMin.Real, 2.0);
    EXPECT_EQ(f->TMax.Real, 1.0);
    EXPECT_EQ(f->NTStep, 5); // 3 is raised to the lower clamp
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetChild(0)->Value.Real, 4.0);
}

} // namespace
} // namespace jorvane

namespace jorvane {

TEST_F(EvaluationTest, BuiltInExpressionOperatorsGiveKnownValues)
{
    const double pi = 3.14159265358979323846;
    EXPECT_NEAR(value("integ(x^2;0;1)").Real, 1.0 / 3, 1e-10);
    EXPECT_NEAR(value("deriv(sin(x);0)").Real, 1.0, 1e-8);
    // The Fourier transform of exp(-pi x^2) is exp(-pi v^2), that of exp(-2 pi x^2) is
    // exp(-pi v^2 / 2)/sqrt(2): two transforms with the same bounds in one entry stay apart.
    EXPECT_NEAR(value("ffourier(exp(-pi*x^2);-3;3;6;0)").Real, 1.0, 1e-6);
    EXPECT_NEAR(value("ffourier(exp(-pi*x^2);-3;3;6;1)+ffourier(exp(-2*pi*x^2);-3;3;6;0)").Real,
                std::exp(-pi) + 1 / std::sqrt(2.0), 1e-4);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
}

} // namespace jorvane

namespace jorvane {

TEST_F(EvaluationTest, RepeatedDerivativesInRealModeGiveOneAnswer)
{
    // Real mode refuses ln and sqrt left of 0, where the first fitting intervals reach. The
    // derivatives are 1/x and 1/(2 sqrt x): 1000 at 1E-3, 500 at 1E-6. Entries that fail or
    // draw random numbers in between change nothing.
    evalState().BNumberModeReal = true;
    const struct {
        const char *entry;
        double expected;
    } cases[] = {{"deriv(ln(x);1e-3)", 1000.0}, {"deriv(sqrt(x);1e-6)", 500.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const TComplexData first = value(c.entry);
        EXPECT_NEAR(first.Real, c.expected, 1e-9);
        EXPECT_EQ(first.Imaginary, 0.0);
        for (int k = 0; k < 20; ++k) {
            value(k % 2 ? "ln(-1)" : "random(1)");
            const TComplexData again = value(c.entry);
            EXPECT_EQ(again, first) << k;
            EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
            EXPECT_TRUE(evalState().DeferredErrorText.isEmpty())
                << evalState().DeferredErrorText.toStdString();
        }
    }
}

} // namespace jorvane
