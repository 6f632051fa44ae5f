// The histogram, interpolation, spline and Bézier operators on a small sample table. Reference
// values are worked out by hand: straight lines between samples, the Lagrange cubic through the
// four samples, the natural spline's second derivatives from its tridiagonal system.
#include "operators/histops.h"
#include "operators/splineops.h"
#include "operators/tableops.h"

#include "operatorsfixture.h"
#include "tablecall.h"

#include <vector>

namespace jorvane::testing {
namespace {

class HistOpsTest : public OperatorsTest {
protected:
    void registerMore() override { RegisterTableHandlers(); }
    const TDynVarArray T = Mat({{0, 0}, {1, 10}, {2, 20}, {3, 10}});
};

QString Refused(TOperatorHandlerId id)
{
    return QString::fromUtf8(OperatorHandlerName(id)) + QStringLiteral(": argument non valide");
}

struct HistCase {
    TOperatorHandlerId id;
    std::vector<TComplexData> args;
    double expected; // NaN: refused
    double tolerance = 0;
};

void RunCases(const TDynVarArray &t, const std::vector<HistCase> &cases)
{
    for (const HistCase &c : cases) {
        evalState().clearErrors();
        const TComplexData r = RunTable(c.id, &t, c.args)->call.Result;
        const std::string where
            = std::string(OperatorHandlerName(c.id)) + " at " + std::to_string(c.args.back().Real);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(evalState().ErrorText, Refused(c.id)) << where;
            EXPECT_EQ(r, ComplexZero) << where;
        } else {
            EXPECT_TRUE(evalState().ErrorText.isEmpty()) << where;
            EXPECT_NEAR(r.Real, c.expected, c.tolerance) << where;
            EXPECT_NEAR(r.Imaginary, 0, c.tolerance) << where;
        }
    }
}

TEST_F(HistOpsTest, StaircaseAndLinearInterpolation)
{
    RunCases(T, {
                    {ohLinHist, {1.5}, 15},
                    {ohLinHist, {3}, 10},
                    {ohLinHist, {0}, 0},
                    {ohLinHist, {2.25}, 17.5},
                    {ohLinHist, {3.5}, Nan},
                    {ohLinHist, {-0.1}, Nan},
                    {ohNormHist, {1.4}, 10},
                    {ohNormHist, {1.6}, 20},
                    {ohNormHist, {1.5}, Nan}, // exact midpoint
                    {ohNormHist, {-0.4}, 0},
                    {ohNormHist, {-0.5}, Nan},
                    {ohNormHist, {3.5}, 10},
                    {ohNormHist, {3.6}, Nan},
                });
    // A single row has no step width.
    RunCases(Mat({{1, 5}}), {{ohNormHist, {1}, Nan}, {ohLinHist, {1}, 5}, {ohLinHist, {1.1}, Nan}});
}

TEST_F(HistOpsTest, PolynomialAndRationalInterpolation)
{
    // Lagrange cubic through the four samples at 1.5: (-1 + 9 + 18 - 1) × 10 / 16 = 16.25.
    RunCases(T, {
                    {ohPolyHist, {1, 1.5}, 15},
                    {ohPolyHist, {3, 1.5}, 16.25, 1e-13},
                    {ohPolyHist, {50, 1.5}, 16.25, 1e-13},
                    {ohPolyHist, {-3, 1.5}, 16.25, 1e-13},
                    {ohPolyHist, {3, 2}, 20},
                    {ohPolyHist, {3, 3.1}, Nan},
                });
    // 1/(1+x) sampled at 0..4 is recovered by the rational scheme, not by a polynomial.
    const TDynVarArray r = Mat({{0, 1}, {1, 0.5}, {2, 1.0 / 3}, {3, 0.25}, {4, 0.2}});
    RunCases(r, {{ohRatioHist, {4, 1.5}, 0.4, 1e-13}, {ohRatioHist, {4, 4.5}, Nan}});
    evalState().clearErrors();
    const double poly = RunTable(ohPolyHist, &r, {4, 1.5})->call.Result.Real;
    EXPECT_GT(std::fabs(poly - 0.4), 1e-4);
    // Rows longer than [x; F] are passed over; with fewer than two points left the point is
    // refused.
    RunCases(Mat({{0, 0, 1}, {1, 10}, {2, 20, 1}}), {{ohPolyHist, {1, 1.5}, Nan}});
}

TEST_F(HistOpsTest, PointHistogram)
{
    auto scan = RunTable(ohPointHist, P(Mat({{1, 5, 0.5}})), {1});
    EXPECT_EQ(Reals(*scan->call.ResultTable), (std::vector<double>{5, 0.5}));
    EXPECT_TRUE(noText());
    const TDynVarArray errors = Mat({{1, 5, 0.5, 0.25, 0.125, 9}});
    EXPECT_EQ(Reals(*RunTable(ohPointHist, &errors, {1, 1, 1})->call.ResultTable),
              (std::vector<double>{5, 0.5, 0.25, 0.125}));

    auto missing = RunTable(ohPointHist, P(Mat({{1, 5}})), {2});
    EXPECT_EQ(errorText(), Refused(ohPointHist));
    EXPECT_EQ(Reals(*missing->call.ResultTable), std::vector<double>{0});

    // A plot: the sample in (d, e] is drawn at the height of the line to its neighbour.
    clearTexts();
    EXPECT_EQ(Reals(*RunTable(ohPointHist, &T, {1.2, 0.9, 1.3})->call.ResultTable),
              std::vector<double>{12});
    EXPECT_EQ(Reals(*RunTable(ohPointHist, &T, {1.2, 1.3, 0.9})->call.ResultTable),
              std::vector<double>{12});
    EXPECT_TRUE(noText());
    auto none = RunTable(ohPointHist, &T, {1.2, 1.0, 1.3});
    EXPECT_EQ(errorText(), Refused(ohPointHist));
    EXPECT_EQ(Reals(*none->call.ResultTable), std::vector<double>{0});

    // A scanned row too short to hold F is reported and passed over.
    clearTexts();
    auto shortRow = RunTable(ohPointHist, P(Mat({{1}, {2, 7}})), {2});
    EXPECT_EQ(Reals(*shortRow->call.ResultTable), std::vector<double>{7});
    EXPECT_EQ(errorText(), QStringLiteral("au moins deux éléments requis ( [xi;Fi] )"));
    clearTexts();
    RunTable(ohPointHist, P(Mat({{0, 1}, {1}})), {1, 0.5, 1.5});
    EXPECT_EQ(errorText(), QStringLiteral("point_hist: au moins deux éléments requis ( [xi;Fi] )"));
}

TEST_F(HistOpsTest, TablesOfAnotherShapeOrWithShortRowsAreRefused)
{
    const TDynVarArray v = Vec({1, 2, 3});
    for (TOperatorHandlerId id : {ohPointHist, ohNormHist, ohLinHist, ohPolyHist, ohRatioHist,
                                  ohSplineHist, ohBezierHist}) {
        clearTexts();
        RunTable(id, &v, {1, 1});
        EXPECT_EQ(errorText(), QString::fromUtf8(OperatorHandlerName(id))
                                   + QStringLiteral(": tableau à 2 dimensions requis ( "
                                                    "[[x1;F1];[x2;F2];[x3;F3];...] )"));
    }
    // Rows without F (or without anything) inside the searched range: no read past a row.
    TDynVarArray holes = Mat({{0, 0}, {1}, {2, 20}, {3, 30}});
    holes.GetChild(2)->SetCount(0);
    RunCases(holes, {
                        {ohLinHist, {0.5}, Nan},
                        {ohNormHist, {0.9}, Nan},
                        {ohNormHist, {1.8}, Nan},
                        {ohPolyHist, {3, 0.5}, Nan},
                        {ohRatioHist, {3, 2.5}, Nan},
                        {ohBezierHist, {0.5}, Nan},
                        {ohLinHist, {2.5}, Nan},
                        {ohLinHist, {3}, Nan}, // the search reads the empty row
                    });
    clearTexts();
    RunTable(ohPointHist, &holes, {2.5, 2.4, 2.6});
    EXPECT_FALSE(errorText().isEmpty());
}

TEST_F(HistOpsTest, NaturalSpline)
{
    // Second derivatives 0, 8, -32, 0: y(1.5) = 15 + ((-3/8)·8 + (-3/8)·(-32)) / 6 = 16.5.
    RunCases(T, {
                    {ohSplineHist, {1}, 10},
                    {ohSplineHist, {1.5}, 16.5, 1e-13},
                    {ohSplineHist, {4}, 0, 1e-13}, // the last cubic extended
                    {ohSplineHist, {0.5}, 5 + (-0.375 * 8) / 6, 1e-13},
                });
    // Two points: natural ends make it the straight line, also outside.
    RunCases(Mat({{0, 0}, {1, 1}}), {{ohSplineHist, {0.3}, 0.3, 1e-15},
                                     {ohSplineHist, {2}, 2, 1e-15}});

    const QString distinct = QStringLiteral("spline_hist: les valeurs de x doivent être distincts!");
    for (const TDynVarArray &t : {Mat({{1, 2}, {1, 3}}), Mat({{0, 0}, {1, 1}, {1, 2}, {2, 3}})}) {
        clearTexts();
        EXPECT_EQ(RunTable(ohSplineHist, &t, {1})->call.Result, ComplexZero);
        EXPECT_EQ(errorText(), distinct);
    }
    // A table with fewer than two usable rows.
    RunCases(Mat({{1, 2}, {3}}), {{ohSplineHist, {1}, Nan}});
}

TEST_F(HistOpsTest, BezierFollowsCollinearSamplesAndSplitsRealAndImaginaryParts)
{
    RunCases(T, {{ohBezierHist, {2}, 20}, {ohBezierHist, {3.5}, Nan}, {ohBezierHist, {-1}, Nan}});
    // Samples on F = 10x + i·x: every control point lies on the line, so the curve is the line.
    const TDynVarArray line = Mat({{0, 0}, {1, {10, 1}}, {2, {20, 2}}, {3, {30, 3}}});
    for (double x : {0.25, 1.5, 2.7, 3.0}) {
        clearTexts();
        const TComplexData r = RunTable(ohBezierHist, &line, {x})->call.Result;
        EXPECT_NEAR(r.Real, 10 * x, 1e-9) << x;
        EXPECT_NEAR(r.Imaginary, x, 1e-9) << x;
        EXPECT_TRUE(noText());
    }
    // Symmetric samples give a curve symmetric about the middle abscissa.
    const TDynVarArray hill = Mat({{0, 0}, {1, 10}, {2, 10}, {3, 0}});
    const double left = RunTable(ohBezierHist, &hill, {1.3})->call.Result.Real;
    const double right = RunTable(ohBezierHist, &hill, {1.7})->call.Result.Real;
    EXPECT_NEAR(left, right, 0.05);
    EXPECT_GT(left, 10);
}

} // namespace
} // namespace jorvane::testing
