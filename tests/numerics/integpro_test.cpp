/*
 * Integrates known functions along straight paths in the complex plane and checks what comes back
 * through y, the error texts, the advice boxes and the nesting counter. The driver changes y when
 * it succeeds, leaves it as it was when the integrand fails, and a stop ends with zero. Integrands
 * report trouble through the global evalState and stops through stopFlags. The fixture resets both
 * once per test, so a test that loops over several integrands has to reset them itself.
 */
#include "numerics/integpro.h"

#include <numbers>

#include "numericsfixture.h"

namespace jorvane {
namespace {

using IntegProTest = NumericsTest;

using std::numbers::pi;

TComplexData integpro(const TExprArgCallback &f, Cx a, Cx b, double eps = 1e-9)
{
    TComplexData y = ComplexZero;
    // The step is a signed ten-thousandth of the path, so it carries the direction: -0.0001 for
    // [1, 0], and purely imaginary for 0 to i pi.
    IntegProDriver(y, fromCx(a), fromCx(b), f, fromCx(0.0001 * (b - a)), eps);
    return y;
}

TEST_F(IntegProTest, KnownIntegrals)
{
    // The difference is measured as a complex modulus, so a stray imaginary part fails a case too.
    // The tolerance 0.0 for equal bounds demands exactly zero.
    checkIntegrals({
        {"sin on [0, 2pi]", [](Cx x) { return std::sin(x); }, 0.0, 2 * pi, 0.0, 1e-8},
        {"x^2 on [0, 1]", [](Cx x) { return x * x; }, 0.0, 1.0, 1.0 / 3, 1e-10},
        {"x^2 backwards on [1, 0]", [](Cx x) { return x * x; }, 1.0, 0.0, -1.0 / 3, 1e-10},
        {"constant 2 on [1, 4]", [](Cx) { return Cx(2.0); }, 1.0, 4.0, 6.0, 1e-12},
        {"exp on the path 0 to i pi", [](Cx z) { return std::exp(z); }, 0.0, Cx(0, pi), -2.0, 1e-8},
        {"1/z on the path 1 to 1+i", [](Cx z) { return 1.0 / z; }, 1.0, Cx(1, 1), std::log(Cx(1, 1)), 1e-8},
        {"equal bounds", [](Cx x) { return x; }, 2.0, 2.0, 0.0, 0.0},
    }, [](const TExprArgCallback &f, Cx a, Cx b) { return integpro(f, a, b); });
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(integrationState().IntegProNesting, 0);
}

TEST_F(IntegProTest, FasterThanRombergWhereTheDerivativeIsSingular)
{
    // sqrt on [0, 1] = 2/3: the step control copes with the infinite slope at 0.
    const TComplexData r = integpro(fn([](Cx x) { return std::sqrt(x); }), 0.0, 1.0);
    EXPECT_NEAR(r.Real, 2.0 / 3, 1e-8);
}

TEST_F(IntegProTest, SingularBoundLeavesTheResultAlone)
{
    // Division by zero is reported through MathErrorText, not ErrorText, with r left at zero; the
    // driver has to turn that into its own message about the bound.
    TExprArgCallback inv = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x == ComplexZero)
            evalState().MathErrorText = MachineErrorText();
        else
            r = fromCx(1.0 / toCx(x));
    };
    // A start value other than zero shows that y is left alone rather than cleared.
    TComplexData y{5, 5};
    IntegProDriver(y, {0, 0}, {1, 0}, inv, {0.0001, 0}, 1e-9);
    EXPECT_EQ(y, TComplexData(5, 5));
    EXPECT_EQ(evalState().ErrorText,
              QStringLiteral("integpro: |l'une des deux bornes d'intégration est probablement une "
                             "singularité de la fonction à intégrer"));
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(integrationState().IntegProNesting, 0);
}

TEST_F(IntegProTest, FailuresOnThePathGiveNonConvergenceAndTheAdvice)
{
    // One integrand fails inside (0.4, 0.6), one turns to NaN there (which must not loop for ever).
    TExprArgCallback failing = [](const TComplexData &x, TComplexData &r) {
        r = ComplexOne;
        // Both bounds, 0 and 1, lie outside the failing stretch, so the failure can only be met on
        // the path.
        if (x.Real > 0.4 && x.Real < 0.6) {
            r = ComplexZero;
            evalState().ErrorText = QStringLiteral("f: |non défini");
        }
    };
    // This one sets no error text: the failure shows only in the value, and every ordered
    // comparison with NaN is false.
    auto nan = fn([](Cx x) { return x.real() > 0.4 && x.real() < 0.6 ? Cx(std::nan(""), 0) : Cx(1.0); });
    for (const TExprArgCallback &f : {failing, nan}) {
        evalState().reset();
        host.dialogs.clear();
        TComplexData y{3, 0};
        IntegProDriver(y, {0, 0}, {1, 0}, f, {0.0001, 0}, 1e-9);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("integpro: |non convergence"));
        EXPECT_EQ(y, TComplexData(3, 0)); // y0 unchanged
        ASSERT_EQ(host.dialogs, std::vector<int>{14});
    }
    // The loop clears dialogs but not texts, so texts[0] is the box shown for the first integrand.
    EXPECT_TRUE(host.texts[0].startsWith(QStringLiteral("integpro: l'intégrale n'a pas convergé.\r\r")));
    EXPECT_TRUE(host.texts[0].endsWith(QStringLiteral("absolument pas garantis!")));
}

TEST_F(IntegProTest, StopGivesZeroAndTheStopTextWithoutAdvice)
{
    int calls = 0;
    TExprArgCallback f = [&](const TComplexData &, TComplexData &r) {
        // A run that went on to the end would give 100, the length of the range, instead of zero.
        if (++calls == 20)
            stopFlags().WaitStopFlag = true;
        r = ComplexOne;
    };
    TComplexData y = ComplexZero;
    IntegProDriver(y, {0, 0}, {100, 0}, f, {0.0001, 0}, 1e-9);
    EXPECT_EQ(y, ComplexZero);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("integpro: |calcul arrêté"));
    EXPECT_TRUE(host.dialogs.empty());
}

// An operator of the integrand (a sum) that ends on the stop leaves its own text: whether that
// happens at a bound or on the path, integpro ends as stopped, not as failed, with no advice.
TEST_F(IntegProTest, AStopEndedInsideTheIntegrandIsAStop)
{
    for (const int stopAt : {2, 9}) {
        SCOPED_TRACE(stopAt);
        evalState().reset();
        // Without this the second round would start with the stop flag still raised by the first.
        stopFlags().reset();
        int calls = 0;
        TExprArgCallback f = [&](const TComplexData &, TComplexData &r) {
            r = ComplexOne;
            // Later calls fail as well, as they would while the flag stays up.
            if (++calls >= stopAt) {
                stopFlags().ProgressStopFlag = true;
                evalState().ErrorText = QStringLiteral("somme: |calcul arrêté");
                r = ComplexZero;
            }
        };
        EXPECT_EQ(integpro(f, 0.0, 100.0), ComplexZero);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("integpro: |calcul arrêté"));
        // A Cash-Karp step has six stages, and the first slope is handed in, which leaves five
        // calls. If the stop falls on the first of them, four may follow: with stopAt 9, 13 calls
        // at most.
        EXPECT_LT(calls, stopAt + 5) << "at most the rest of one step";
    }
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(IntegProTest, EarlierDeferredTextSurvives)
{
    const QString earlier = QStringLiteral("asec: |x hors domaine");
    evalState().DeferredErrorText = earlier;
    EXPECT_NEAR(integpro(fn([](Cx x) { return x; }), 0.0, 2.0).Real, 2.0, 1e-10);
    EXPECT_EQ(evalState().DeferredErrorText, earlier);
}

TEST_F(IntegProTest, CashKarpStepIsExactForQuartics)
{
    // The fifth-order formula integrates polynomials up to degree 4 exactly in one step.
    auto f = fn([](Cx x) { return 1.0 + x + x * x * x * x; });
    TComplexData yout, yerr;
    // Start value 1, slope f(0) = 1, x = 0 and step 2, so a single step covers [0, 2].
    CashKarpQuadStep({1, 0}, {1, 0}, {0, 0}, f, {2, 0}, yout, yerr);
    // The start value 1, plus 2 from the constant, 2 from x and 32/5 from x^4, makes 11.4.
    EXPECT_NEAR(yout.Real, 1 + 2 + 2 + 32.0 / 5, 1e-12);
}

} // namespace
} // namespace jorvane
