// Lifting value handlers over tables: element by element, the scalar on its own side, equal
// shapes for two tables, and the first operator error stopping the walk.
#include "operators/tablemap.h"

#include "operatorsfixture.h"

#include <vector>

namespace jorvane::testing {
namespace {

// Runs the map functions over small tables and checks the values, the error texts and how far the
// walk got. Some calls use the handler registered for an operator id, others pass Probe along with
// the id, so that the elements visited can be read back from the shared vector seen. That vector
// outlives a test, so a test that reads it clears it first. The operator id still matters when
// Probe does the work, because it gives the name in front of the message, as in "sqrt: |zéro".
class TableMapTest : public OperatorsTest {};

// Records the elements it sees; refuses the value 0 with an operator error, and marks every
// negative value with a deferred text (which must not stop the walk).
std::vector<double> seen;
void Probe(TOperatorCall &call)
{
    StartValueHandler(call);
    const double x = call.Arg(0).Real;
    seen.push_back(x);
    // The value is recorded before it is refused, so the zero that stops a walk is the last entry
    // in seen.
    if (x == 0.0) {
        OperatorError(call, QStringLiteral("zéro"));
        return;
    }
    if (x < 0.0)
        DeferredError(call, QStringLiteral("négatif"));
    call.Result = {10 * x, 0};
}

TEST_F(TableMapTest, ScalarStaysOnItsSide)
{
    setRealMode(false);
    const TDynVarArray t = Vec({1, 2, 3});
    auto left = MapScalarTable(ohMinus, TComplexData(1), t);
    EXPECT_EQ(Reals(*left), (std::vector<double>{0, -1, -2}));
    auto right = MapTableScalar(ohMinus, t, TComplexData(1));
    EXPECT_EQ(Reals(*right), (std::vector<double>{0, 1, 2}));
    auto plus = MapTableScalar(ohPlus, t, TComplexData(1));
    EXPECT_EQ(Reals(*plus), (std::vector<double>{2, 3, 4}));
    auto halves = MapScalarTable(ohDivide, TComplexData(1), t);
    EXPECT_DOUBLE_EQ(halves->GetChild(1)->Value.Real, 0.5);
    EXPECT_TRUE(noText());
    EXPECT_EQ(Reals(t), (std::vector<double>{1, 2, 3})); // argument untouched
}

TEST_F(TableMapTest, TwoTablesOfTheSameShapeCombineElementwise)
{
    setRealMode(false);
    // Rows of different lengths are fine as long as both tables have them in the same places.
    const TDynVarArray a = Mat({{1, 2}, {3, 4, 5}});
    const TDynVarArray b = Mat({{10, 20}, {30, 40, 50}});
    auto sum = MapTableTable(ohPlus, a, b);
    ASSERT_EQ(sum->Count(), 2);
    EXPECT_EQ(Reals(*sum->GetChild(0)), (std::vector<double>{11, 22}));
    EXPECT_EQ(Reals(*sum->GetChild(1)), (std::vector<double>{33, 44, 55}));
    auto quotient = MapTableTable(ohDivide, b, a);
    EXPECT_EQ(Reals(*quotient->GetChild(1)), (std::vector<double>{10, 10, 10}));
    EXPECT_TRUE(noText());
}

TEST_F(TableMapTest, ShapesThatDifferAreRefused)
{
    const QString sameShape = QStringLiteral(
        "les deux tableaux doivent avoir les mêmes caractéristiques (même dimension et mêmes "
        "longueurs)");
    const QString sameDepth =
        QStringLiteral("les deux tableaux doivent avoir le même nombre de dimensions");
    struct C {
        TDynVarArray a, b;
        QString text;
    };
    // A different depth has its own message. A different length gets the shape message at whatever
    // level it occurs, even where the outer counts agree.
    const C cases[] = {
        {Vec({1, 2}), Vec({1, 2, 3}), sameShape},
        {Mat({{1, 2}, {3, 4}}), Mat({{1, 2}, {3}}), sameShape}, // same count, ragged row
        {Mat({{1, 2}, {3, 4}}), Mat({{1, 2}, {3, 4}, {5, 6}}), sameShape},
        {Vec({1, 2}), Mat({{1, 2}, {3, 4}}), sameDepth},
    };
    for (const C &c : cases) {
        clearTexts();
        auto r = MapTableTable(ohPlus, c.a, c.b);
        EXPECT_EQ(errorText(), c.text);
        EXPECT_EQ(r->Count(), 0);
    }
}

TEST_F(TableMapTest, EmptyTablesGiveEmptyTablesWithoutCalls)
{
    seen.clear();
    const TDynVarArray empty, t = Vec({1, 2});
    EXPECT_EQ(MapTableUnary(ohSqrt, &Probe, empty)->Count(), 0);
    EXPECT_EQ(MapScalarTable(ohPlus, &Probe, 1, empty)->Count(), 0);
    EXPECT_EQ(MapTableScalar(ohPlus, &Probe, empty, 1)->Count(), 0);
    EXPECT_EQ(MapTableTable(ohPlus, &Probe, empty, t)->Count(), 0);
    // The depths differ here, 2 against an empty table, yet no text is expected: an empty side
    // ends the call before the shapes are compared.
    EXPECT_EQ(MapTableTable(ohPlus, &Probe, Mat({{1}}), empty)->Count(), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(noText());
}

TEST_F(TableMapTest, FirstOperatorErrorStopsTheWalkDepthFirst)
{
    seen.clear();
    const TDynVarArray t = Mat({{1, 2}, {0, 4}, {5}});
    auto r = MapTableUnary(ohSqrt, &Probe, t);
    // The walk ends inside the second row, so 4 and the whole third row are not visited.
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(errorText(), QStringLiteral("sqrt: |zéro"));
    EXPECT_TRUE(r->Equals(&t)); // the table as it came

    // Two tables: stops at the first zero divisor, with the division's own message.
    clearTexts();
    auto q = MapTableTable(ohDivide, Vec({1, 2, 3, 4}), Vec({1, 0, 3, 0}));
    EXPECT_EQ(errorText(), QStringLiteral("/: |±infini"));
    // On an error two tables give an empty result, whereas the single table above comes back
    // unchanged.
    EXPECT_EQ(q->Count(), 0);
}

TEST_F(TableMapTest, DeferredTextsDoNotStopTheWalk)
{
    seen.clear();
    auto r = MapTableUnary(ohSqrt, &Probe, Vec({-1, 2, -3}));
    EXPECT_EQ(seen, (std::vector<double>{-1, 2, -3}));
    EXPECT_EQ(Reals(*r), (std::vector<double>{-10, 20, -30}));
    // Both -1 and -3 defer the same text, but it is expected once.
    EXPECT_EQ(deferredText(), QStringLiteral("sqrt: |négatif"));
    EXPECT_TRUE(errorText().isEmpty());
}

TEST_F(TableMapTest, InnerValuesAreCarriedAlong)
{
    TDynVarArray t = Vec({4, 9});
    t.Value = {7, 7};
    auto r = MapTableScalar(ohTimes, t, 2);
    // The value held by the node above the elements is copied as it stands. Were it multiplied
    // too, it would be (14, 14).
    EXPECT_EQ(r->Value, TComplexData(7, 7));
    EXPECT_EQ(Reals(*r), (std::vector<double>{8, 18}));
}

TEST_F(TableMapTest, MissingHandlerIsReportedNotCalled)
{
    auto r = MapTableUnary(ohGamma, Vec({1, 2}));
    EXPECT_EQ(errorText(), QStringLiteral("gamma: |opérateur non disponible"));
    // Without a handler the elements come back as they were, with the error text as the only sign.
    EXPECT_EQ(Reals(*r), (std::vector<double>{1, 2}));
}

} // namespace
} // namespace jorvane::testing
