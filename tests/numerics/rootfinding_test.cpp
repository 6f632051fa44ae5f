#include "numerics/rootfinding.h"

#include "numerics/derivatives.h"
#include "numericsfixture.h"

namespace jorvane {
namespace {

using RootFindingTest = NumericsTest;

// A derivative routine standing in for the deriv operator.
TComplexData ridders(const TExprArgCallback &f, const TComplexData &x)
{
    TComplexData v;
    double err;
    ZDERIV(f, x, {0.1, 0}, DerivCentral, v, err);
    return v;
}

const auto cube = [](Cx x) { return x * x * x; };

TEST_F(RootFindingTest, BrentFindsBracketedRoots)
{
    struct Case {
        const char *what;
        std::function<Cx(Cx)> f;
        double y, x1, x2, root, tol;
    };
    const Case cases[] = {
        {"x^2 - 2 on [0, 2]", [](Cx x) { return x * x - 2.0; }, 0, 0, 2, std::sqrt(2.0), 1e-12},
        // The root at 0 of a triple zero: the tolerance must not shrink with |b|.
        {"x^3 on [-1, 2]", cube, 0, -1, 2, 0, 1e-10},
        {"x^3 on a narrowed bracket", cube, 0, -0.0009765625, 0.001953125, 0, 1e-10},
        {"x^3 on [-100, 200]", cube, 0, -100, 200, 0, 1e-10},
        {"(x - 1)^5 on [-5, 30]", [](Cx x) { return std::pow(x - 1.0, 5); }, 0, -5, 30, 1, 1e-10},
        {"x^3 = 8 on [0, 2]", cube, 8, 0, 2, 2, 1e-12},
        {"x^3 = 8 on [0, 3]", cube, 8, 0, 3, 2, 1e-12},
        {"cos x = x on [0, 1]", [](Cx x) { return std::cos(x) - x; }, 0, 0, 1, 0.7390851332151607, 1e-12},
        {"x - 3 exact at the first bound", [](Cx x) { return x - 3.0; }, 0, 3, 5, 3, 0},
        // A root near 0 keeps its relative accuracy: no absolute floor the size of 1e-12.
        {"x - 1e-20 on [-1, 1]", [](Cx x) { return x - 1e-20; }, 0, -1, 1, 1e-20, 1e-33},
        {"sin(x) - 1e-15 on [-1, 2]", [](Cx x) { return std::sin(x) - 1e-15; }, 0, -1, 2, 1e-15, 1e-28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        evalState().reset();
        evalState().ErrorText = QStringLiteral("stale");
        double tol = 1e-12;
        TComplexData root{99, 99};
        SolveBracketed(fn(c.f), {c.y, 0}, {c.x1, 0}, {c.x2, 0}, tol, root);
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
        EXPECT_NEAR(root.Real, c.root, c.tol);
        EXPECT_EQ(root.Imaginary, 0.0);
    }
}

TEST_F(RootFindingTest, BrentRefusesAMissingBracketAndKeepsFunctionFailures)
{
    double tol = 1e-12;
    TComplexData root{5, 5};
    SolveBracketed(fn([](Cx x) { return x * x + 1.0; }), ComplexZero, {-1, 0}, {2, 0}, tol, root);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("racine non encadrée, racine non trouvée"));
    EXPECT_EQ(root, ComplexZero);

    // A function undefined left of 1 returns 0 there, which looks like a sign change: the
    // function's own message must stay instead of a root.
    evalState().reset();
    TExprArgCallback partial = [](const TComplexData &x, TComplexData &r) {
        r = ComplexZero;
        if (x.Real < 1)
            evalState().ErrorText = QStringLiteral("ln: |x<0");
        else
            r = {x.Real - 2, 0};
    };
    SolveBracketed(partial, ComplexZero, {-3, 0}, {3, 0}, tol, root);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("ln: |x<0"));
}

TEST_F(RootFindingTest, ZbracWidensOrGivesUp)
{
    // x - 5 from [0, 1]: the bounds move out until they straddle 5.
    TComplexData x1{0, 0}, x2{1, 0}, root;
    bool found = false;
    ZBRAC(fn([](Cx x) { return x - 5.0; }), ComplexZero, x1, x2, root, found);
    EXPECT_TRUE(found);
    EXPECT_LE(x1.Real, 5.0);
    EXPECT_GE(x2.Real, 5.0);

    // Exact value at the first bound: at once, nothing moved.
    x1 = {2, 0};
    x2 = {3, 0};
    ZBRAC(fn([](Cx x) { return x * x; }), {4, 0}, x1, x2, root, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(root, TComplexData(2, 0));
    EXPECT_EQ(x2, TComplexData(3, 0));

    // x^2 + 1 never reaches 0.
    x1 = {0, 0};
    x2 = {1, 0};
    ZBRAC(fn([](Cx x) { return x * x + 1.0; }), ComplexZero, x1, x2, root, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(x1, TComplexData(0, 0));
    EXPECT_EQ(x2, TComplexData(1, 0));

    found = true;
    x2 = x1;
    ZBRAC(fn([](Cx x) { return x; }), ComplexZero, x1, x2, root, found);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("Z1=Z2: argument(s) non valide(s) dans ZBRAC"));
    EXPECT_TRUE(found);
}

TEST_F(RootFindingTest, ScanBracketFindsTheFirstSignChange)
{
    TComplexData xa, xb, best{-1, -1};
    bool found = false;
    ScanBracket(fn([](Cx x) { return x - 0.6; }), ComplexZero, {0, 0}, {1, 0}, 4, xa, xb, best, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(xa, TComplexData(0.5, 0));
    EXPECT_EQ(xb, TComplexData(0.75, 0));
    EXPECT_EQ(best, TComplexData(0.5, 0));

    ScanBracket(fn([](Cx x) { return x - 0.6; }), ComplexZero, {0, 0}, {1, 0}, 0, xa, xb, best, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(xa, TComplexData(0, 0));
    EXPECT_EQ(xb, TComplexData(1, 0));
}

TEST_F(RootFindingTest, NewtonInTheComplexPlane)
{
    TComplexData root;
    // Started at 0 the step is measured by |xn|.
    SolveNewton(fn([](Cx x) { return x - 1.0; }), ComplexZero, ComplexZero, 1e-12, root, ridders);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_NEAR(std::abs(toCx(root) - 1.0), 0.0, 1e-12);

    // x^2 = -1 from 0.5 + 0.5i converges to i.
    SolveNewton(fn([](Cx x) { return x * x; }), {-1, 0}, {0.5, 0.5}, 1e-12, root, ridders);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_NEAR(std::abs(toCx(root) - Cx(0, 1)), 0.0, 1e-10);

    // A zero derivative at the start point.
    SolveNewton(fn([](Cx x) { return x * x; }), {1, 0}, ComplexZero, 1e-12, root, ridders);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("non convergence"));
    EXPECT_EQ(root, ComplexZero);
}

TEST_F(RootFindingTest, NestedNewtonSolvesKeepTheirOwnFunctionAndTarget)
{
    // F(x) = the cube root of x, itself found by Newton; F(x) = 2 at x = 8.
    TExprArgCallback cubeRoot = [](const TComplexData &x, TComplexData &r) {
        SolveNewton(fn(cube), x, {1, 0}, 1e-14, r, ridders);
    };
    TComplexData root;
    SolveNewton(cubeRoot, {2, 0}, {5, 0}, 1e-12, root, ridders);
    EXPECT_TRUE(evalState().ErrorText.isEmpty()) << evalState().ErrorText.toStdString();
    EXPECT_NEAR(root.Real, 8.0, 1e-8);
}

} // namespace
} // namespace jorvane
