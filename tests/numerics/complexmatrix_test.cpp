/*
 * Checks the complex matrix routines on small matrices whose results can be worked out by hand,
 * and on seeded random ones through identities. Operations that can refuse their input return a
 * MatrixStatus and write the result to an output argument, so the tests look at both. Whole-number
 * results are mostly compared exactly, while those that go through elimination usually get a
 * tolerance.
 */
#include "numerics/complexmatrix.h"
#include "testmatrices.h"

#include <gtest/gtest.h>

using namespace jorvane;
using jorvane::testing::C;
using jorvane::testing::ExpectNear;
using jorvane::testing::M;

TEST(MatrixDeterminant, KnownValues)
{
    struct Case {
        TComplexMatrix a;
        std::complex<double> det;
    };
    // Three of these on a diagonal give i³ = −i, the last case below.
    const TComplexData i{0.0, 1.0};
    const Case cases[] = {
        {M({{1, 2}, {3, 4}}), -2.0},
        {M({{0, 1}, {1, 0}}), -1.0},
        {M({{1, 2}, {1, 2}}), 0.0},
        {M({{1, 1}, {1, 1}}), 0.0},
        {M({{4}}), 4.0},
        // Second difference matrix of order n has determinant n + 1.
        {M({{2, -1, 0, 0}, {-1, 2, -1, 0}, {0, -1, 2, -1}, {0, 0, -1, 2}}), 5.0},
        // ad − bc with complex entries: (1+i)(4i) − 2·3 = −10 + 4i.
        {M({{{1, 1}, 2}, {3, {0, 4}}}), {-10.0, 4.0}},
        {M({{i, 0, 0}, {0, i, 0}, {0, 0, i}}), {0.0, -1.0}},
    };
    for (const Case &c : cases)
        ExpectNear(MatrixDeterminant(c.a), c.det, 1e-12);
}

TEST(MatrixDeterminant, SingularGivesExactZero)
{
    // The second row is twice the first. The comparison has no tolerance, so even a tiny rounding
    // residue in place of zero would fail.
    EXPECT_EQ(MatrixDeterminant(M({{1, 2, 3}, {2, 4, 6}, {0, 1, 1}})), ComplexZero);
}

TEST(GaussJordanSolve, ExchangeCountAndPivot)
{
    // The pivot 1 at (0, 1) costs one column exchange.
    const GaussJordanResult g = GaussJordanSolve(M({{0, 1}, {1, 0}}), {ComplexZero, ComplexZero});
    EXPECT_EQ(g.S, 1);
    EXPECT_FALSE(g.Singular);
    // The first element of largest modulus in row order wins: no exchange for equal entries.
    const GaussJordanResult h = GaussJordanSolve(M({{1, 1}, {1, 1}}), {ComplexOne, ComplexOne});
    // Once the first row is subtracted from the second, 1 − 1 = 0 leaves no second pivot. S stays
    // 0 because the pivot was already in place at (0, 0).
    EXPECT_TRUE(h.Singular);
    EXPECT_EQ(h.S, 0);
    for (const TComplexData &v : h.W.Data)
        EXPECT_EQ(v, ComplexZero);
}

TEST(MatrixProduct, MatrixTimesVectorAndMatrix)
{
    TComplexVector v;
    ASSERT_EQ(MatrixVectorProduct(M({{1, 2}, {3, 4}}), {5, 6}, v), MatrixStatus::Ok);
    ASSERT_EQ(v.size(), 2u);
    // 1·5 + 2·6 = 17 and 3·5 + 4·6 = 39; small integers are exact in doubles, so equality is fair.
    EXPECT_EQ(v[0], TComplexData(17));
    EXPECT_EQ(v[1], TComplexData(39));

    TComplexMatrix c;
    ASSERT_EQ(MatrixProduct(M({{1, 2}, {3, 4}}), TComplexMatrix::identity(2), c), MatrixStatus::Ok);
    EXPECT_EQ(c, M({{1, 2}, {3, 4}}));

    // A row times a column gives 1 + 4 + 9 = 14. The output still holds the 2×2 result from above,
    // so it must also shrink to 1×1.
    ASSERT_EQ(MatrixProduct(M({{1, 2, 3}}), M({{1}, {2}, {3}}), c), MatrixStatus::Ok);
    EXPECT_EQ(c, M({{14}}));

    // Two columns on the left meet one row on the right.
    EXPECT_EQ(MatrixProduct(M({{1, 2}}), M({{1, 2}}), c), MatrixStatus::DimensionMismatch);
    EXPECT_EQ(MatrixVectorProduct(M({{1, 2}}), {1, 2, 3}, v), MatrixStatus::DimensionMismatch);
}

TEST(MatrixInverse, InverseTimesMatrixIsIdentity)
{
    TComplexMatrix inv;
    ASSERT_EQ(MatrixInverse(M({{4}}), inv), MatrixStatus::Ok);
    EXPECT_EQ(inv, M({{0.25}}));

    // The fixed seed makes the engine deliver the same sequence on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int n = 2; n <= 6; ++n) {
        TComplexMatrix a(n, n);
        // C++ leaves the order of the two draws open, so compilers may swap the real and imaginary
        // parts; the identities below hold for either.
        for (TComplexData &z : a.Data)
            z = TComplexData(u(gen), u(gen));
        // Stops the test here on failure, since the product below needs a valid inverse.
        ASSERT_EQ(MatrixInverse(a, inv), MatrixStatus::Ok);
        TComplexMatrix p;
        ASSERT_EQ(MatrixProduct(a, inv, p), MatrixStatus::Ok);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                ExpectNear(p.at(i, j), i == j ? 1.0 : 0.0, 1e-11);
        // det(A·A⁻¹) = det A · det A⁻¹ = 1.
        ExpectNear(TComplexData(fromStd(C(MatrixDeterminant(a)) * C(MatrixDeterminant(inv)))), 1.0, 1e-10);
    }
}

TEST(MatrixInverse, RefusedInput)
{
    TComplexMatrix inv;
    EXPECT_EQ(MatrixInverse(M({{1, 2}, {2, 4}}), inv), MatrixStatus::Singular);
    // A refusal leaves no partly reduced matrix in the output.
    EXPECT_TRUE(inv.isEmpty());
    EXPECT_EQ(MatrixInverse(M({{1, 2, 3}, {4, 5, 6}}), inv), MatrixStatus::NotSquare);
    EXPECT_EQ(SingularMatrixText(), QStringLiteral("matrice non-inversible (de déterminant nul)"));
}

TEST(SolveLinearSystem, SolutionAndRefusals)
{
    TComplexVector x;
    // x + y + z = 6, 2y + 5z = −4, 2x + 5y − z = 27 has the solution (5, 3, −2).
    ASSERT_EQ(SolveLinearSystem(M({{1, 1, 1}, {0, 2, 5}, {2, 5, -1}}), {6, -4, 27}, x), MatrixStatus::Ok);
    ASSERT_EQ(x.size(), 3u);
    ExpectNear(x[0], 5.0, 1e-12);
    ExpectNear(x[1], 3.0, 1e-12);
    ExpectNear(x[2], -2.0, 1e-12);

    // The right side (1, 2) is consistent with these proportional rows, yet the system is still
    // refused because it has no unique solution.
    EXPECT_EQ(SolveLinearSystem(M({{1, 2}, {2, 4}}), {1, 2}, x), MatrixStatus::Singular);
    EXPECT_EQ(SolveLinearSystem(M({{1, 2}, {3, 4}}), {1, 2, 3}, x), MatrixStatus::VectorLength);
    // Length 0 differs from 2 as well, but an empty vector has its own status, which takes
    // precedence over VectorLength.
    EXPECT_EQ(SolveLinearSystem(M({{1, 2}, {3, 4}}), {}, x), MatrixStatus::EmptyVector);
    // x held the three-element solution earlier, so a refused call must not leave that old answer
    // behind.
    EXPECT_TRUE(x.empty());
}

TEST(MatrixTranspose, TransposeAndAdjoint)
{
    const TComplexMatrix t = MatrixTranspose(M({{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(t, M({{1, 4}, {2, 5}, {3, 6}}));
    // Transposes and conjugates: 1+i becomes 1−i, 4i becomes −4i, and the real 2 and 3 just change
    // places.
    EXPECT_EQ(MatrixAdjoint(M({{{1, 1}, 2}, {3, {0, 4}}})), M({{{1, -1}, 3}, {2, {0, -4}}}));
}

TEST(MatrixFromRows, RaggedRowsRefused)
{
    TComplexMatrix m;
    // The second row is too short here and too long in the next call, so a check for missing
    // elements alone would not be enough.
    EXPECT_EQ(MatrixFromRows({{1, 2}, {3}}, m), MatrixStatus::NotRectangular);
    EXPECT_EQ(MatrixFromRows({{1}, {3, 4}}, m), MatrixStatus::NotRectangular);
    EXPECT_TRUE(m.isEmpty());
}
