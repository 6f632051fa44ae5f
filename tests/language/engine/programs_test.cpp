// The program a function of values is evaluated with: the values, messages and stops of the
// reduction of its token list, nothing allocated per point or per term, and a new program when
// a handler is replaced.
#include "../../allocationcount.h"
#include "evaluationfixture.h"

#include "operators/operatorcall.h"

#include <cmath>

namespace jorvane {
namespace {

class ProgramsTest : public EvaluationTest {
protected:
    struct Outcome {
        TComplexData Value;
        QString Error, Deferred;
    };
    // One evaluation at X through the program, or through the token list.
    Outcome run(CFcomposite &f, TComplexData x, bool programs)
    {
        evaluatorState().UsePrograms = programs;
        evalState().clearErrors();
        Outcome o;
        TTableResult table;
        Evaluate(f, x, x, x, table, o.Value);
        o.Error = evalState().ErrorText + evalState().MathErrorText;
        o.Deferred = evalState().DeferredErrorText;
        evaluatorState().UsePrograms = true;
        return o;
    }
};

// Each refusal of an operator worked out in place gives its handler's message; an error stops
// the evaluation with 0, a deferred one lets it go on. Checked against the known messages and
// against the token list.
TEST_F(ProgramsTest, RefusalsAndStopsAreTheHandlers)
{
    struct Case {
        bool Real;
        const char *Entry;
        TComplexData X;
        double Value;
        const char *Error;
        const char *Deferred;
    };
    const Case cases[] = {
        {false, "exp(x)+1", {400, 0}, 0, "exp: |argument trop grand", ""},
        {true, "exp(x)+1", {1, 0}, std::exp(1.0) + 1, "", ""},
        {false, "ln(x)*2", {0, 0}, 0, "ln: |-infini", ""},
        {true, "ln(x)*2", {-1, 0}, 0, "ln: |argument non valide", ""},
        {true, "sqrt(x)+1", {-4, 0}, 0, "sqrt: |argument non valide", ""},
        {false, "sin(x)+1", {0, 400}, 0, "sin: |partie imaginaire de l'argument de sin trop grande",
         ""},
        {true, "x^0.5+1", {-4, 0}, 1, "", "^: | arguments non valides"},
        {false, "0^x+1", {-1, 0}, 0, "^: |infini", ""},
        {false, "2/x+1", {0, 0}, 0, "/: |±infini", ""},
        {true, "atan2(x;1)*2+acos(x)", {1, 0}, 2 * std::atan2(1.0, 1.0), "", ""},
        {true, "asec(x)+1", {0.5, 0}, 1, "", "asec: |x=0, argument non valide"},
        {false, "x mod 0+1", {3, 0}, 0, "mod: |±infini", ""},
    };
    for (const Case &c : cases) {
        evalState().BNumberModeReal = c.Real;
        auto f = compile(c.Entry);
        for (int again = 0; again < 2; ++again) {
            const Outcome fast = run(*f, c.X, true);
            const Outcome slow = run(*f, c.X, false);
            EXPECT_EQ(fast.Value.Real, c.Value) << c.Entry;
            EXPECT_EQ(fast.Error, QString::fromUtf8(c.Error)) << c.Entry;
            EXPECT_EQ(fast.Deferred, QString::fromUtf8(c.Deferred)) << c.Entry;
            EXPECT_EQ(fast.Value, slow.Value) << c.Entry;
            EXPECT_EQ(fast.Error, slow.Error) << c.Entry;
            EXPECT_EQ(fast.Deferred, slow.Deferred) << c.Entry;
        }
    }
    // An error set before the evaluation stops it after its first step, as the token list does.
    auto f = compile("x+1");
    evalState().clearErrors();
    evalState().ErrorText = QStringLiteral("p: |avant");
    TTableResult table;
    TComplexData r{5, 5};
    Evaluate(*f, {2, 0}, ComplexZero, ComplexZero, table, r);
    EXPECT_EQ(r, ComplexZero);
}

// Squares and cubes by a constant exponent, alone and multiplied by a value on either side:
// on both sides of the range where the power is multiplied out (cube roots of 1e280 and 1e-280
// near 2.154e93 and 4.642e-94; square roots 1e140 and 1e-140), at the bases the multiplication
// leaves out, off the real axis, the value and texts of the token list to the bit.
TEST_F(ProgramsTest, SquaresAndCubesAsTheTokenList)
{
    const double inf = HUGE_VAL, nan = std::nan("");
    const TComplexData bases[] = {
        {2.15e93, 0},  {2.16e93, 0},  {-2.16e93, 0}, {4.65e-94, 0}, {-4.63e-94, 0}, {1e140, 0},
        {1.01e140, 0}, {0.99e-140, 0}, {1, 0},       {0, 0},        {-0.0, 0},      {inf, 0},
        {nan, 0},      {0.5, -0.25},  {-1.7, 0},    {1.1, -0.0},
    };
    const auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
    };
    for (const char *entry : {"x^2", "x^3", "x^3-2*x^2", "x^2*x", "(x^2)^2*i",
                              "x^3^nan(0;1;x^2;abs(x^2))-x^3"}) {
        for (bool realMode : {false, true}) {
            evalState().BNumberModeReal = realMode;
            auto f = compile(entry);
            for (const TComplexData &x : bases) {
                const Outcome fast = run(*f, x, true);
                const Outcome slow = run(*f, x, false);
                EXPECT_TRUE(same(fast.Value.Real, slow.Value.Real)
                            && same(fast.Value.Imaginary, slow.Value.Imaginary))
                    << entry << " " << x.Real << " " << realMode << ": " << fast.Value.Real
                    << " " << slow.Value.Real;
                EXPECT_EQ(fast.Error, slow.Error) << entry << " " << x.Real;
                EXPECT_EQ(fast.Deferred, slow.Deferred) << entry << " " << x.Real;
            }
        }
    }
    // Inside the range, the power multiplied out: 2.15^3 = 9.938375.
    evalState().BNumberModeReal = false;
    auto f = compile("x^3");
    EXPECT_NEAR(run(*f, {2.15e93, 0}, true).Value.Real / 9.938375e279, 1.0, 1e-15);
}

TEST_F(ProgramsTest, AReplacedFunctionHandlerIsCalled)
{
    auto f = compile("sin(x)+1");
    EXPECT_EQ(run(*f, {0, 0}, true).Value.Real, 1.0);
    RegisterOperatorHandler(ohSin, [](TOperatorCall &call) { call.Result = {41.0, 0.0}; });
    EXPECT_EQ(run(*f, {0, 0}, true).Value.Real, 42.0);
}

// A plot's point evaluator gives Evaluate's values and messages, and follows what changes
// between its points: a replaced handler, the function compiled again, the programs forgotten,
// the programs turned off, another function evaluated in between.
TEST_F(ProgramsTest, APointEvaluatorFollowsChanges)
{
    auto f = compile("sin(x)+x^2");
    auto g = compile("ln(x)*2");
    TPointEvaluator point(f.get()), other(g.get());
    TTableResult table;
    const auto at = [&](TPointEvaluator &p, double x) {
        evalState().clearErrors();
        TComplexData r{7, 7};
        p.Evaluate({x, 0}, ComplexZero, ComplexZero, table, r);
        return r;
    };
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(at(point, 0.5), TComplexData(std::sin(0.5) + 0.25, 0));
        EXPECT_EQ(at(other, std::exp(1.5)).Real, 3.0);
    }
    // ln 0: the message, and 0 for the value.
    EXPECT_EQ(at(other, 0.0), ComplexZero);
    EXPECT_EQ(evalState().ErrorText + evalState().MathErrorText, QStringLiteral("ln: |-infini"));

    RegisterOperatorHandler(ohSin, [](TOperatorCall &call) { call.Result = {41.0, 0.0}; });
    EXPECT_EQ(at(point, 2.0).Real, 45.0);
    f->ClearTokens();
    ASSERT_TRUE(CompileExpression(QStringLiteral("x*3-1"), *f));
    EXPECT_EQ(at(point, 2.0).Real, 5.0);
    ClearReductionPlans();
    EXPECT_EQ(at(point, 3.0).Real, 8.0);
    evaluatorState().UsePrograms = false;
    EXPECT_EQ(at(point, 4.0).Real, 11.0);
    evaluatorState().UsePrograms = true;
    // A function without a program (an expression argument) goes through Evaluate at every
    // point: (1 + 2 + 3)·2 = 12.
    f->ClearTokens();
    ASSERT_TRUE(CompileExpression(QStringLiteral("somme(n;1;3)*x"), *f));
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(at(point, 2.0).Real, 12.0);
    f->ClearTokens();
    ASSERT_TRUE(CompileExpression(QStringLiteral("2/x"), *f));
    EXPECT_EQ(at(point, 4.0).Real, 0.5);
    EXPECT_FALSE(table);
    EXPECT_EQ(at(point, 0.0), ComplexZero);
    EXPECT_EQ(evalState().ErrorText + evalState().MathErrorText, QStringLiteral("/: |±infini"));
}

// Points of a plot in both modes and the three ways of calling, and the terms of a sum: the
// heap is not touched once the first evaluation has made the program.
TEST_F(ProgramsTest, NothingAllocatedPerPointOrTerm)
{
    if (!JORVANE_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted in this build";
    auto f = compile("sin(x)*exp(-x^2)+sqrt(abs(x))-x^3/(3+y)+atan(x)");
    TTableResult table;
    TComplexData r;
    for (bool real : {false, true}) {
        evalState().BNumberModeReal = real;
        TPointEvaluator point(f.get());
        for (int way = 0; way < 4; ++way) {
            const auto evaluate = [&](double x) {
                evalState().clearErrors();
                if (way == 0)
                    Evaluate(*f, {x, 0}, ComplexZero, ComplexZero, table, r);
                else if (way == 1)
                    Evaluate1(*f, {x, 0}, r);
                else if (way == 2)
                    Evaluate2(*f, {x, 0}, {2, 0}, ComplexZero, ComplexZero, table, r);
                else
                    point.Evaluate({x, 0}, ComplexZero, ComplexZero, table, r);
            };
            evaluate(0.5);
            const long before = allocationCount;
            for (int i = 0; i < 100; ++i)
                evaluate(-2.0 + 0.04 * i);
            EXPECT_EQ(allocationCount - before, 0) << real << " " << way;
            EXPECT_TRUE(evalState().ErrorText.isEmpty());
        }
    }
    // A sum of 10 terms and one of 1000 allocate the same.
    evalState().BNumberModeReal = false;
    long counts[2];
    for (int k = 0; k < 2; ++k) {
        auto s = compile(k == 0 ? "somme(sin(n*0.01)+n^2;1;10)" : "somme(sin(n*0.01)+n^2;1;1000)");
        Evaluate(*s, ComplexZero, ComplexZero, ComplexZero, table, r);
        evalState().clearErrors();
        const long before = allocationCount;
        Evaluate(*s, ComplexZero, ComplexZero, ComplexZero, table, r);
        counts[k] = allocationCount - before;
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    }
    // Σ n² for n = 1..1000 = 333833500, and the sines add less than 1000.
    EXPECT_NEAR(r.Real, 333833500.0, 1000.0);
    EXPECT_EQ(counts[0], counts[1]);
}

} // namespace
} // namespace jorvane
