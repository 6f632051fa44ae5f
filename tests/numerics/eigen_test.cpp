/*
 * Checks the eigenvalue and eigenvector routines on small dense matrices. Hand-solved cases pin
 * exact values, order and refusal codes, while random matrices are judged by properties that need
 * no second solver: the values must add up to the trace, multiply to the determinant, and satisfy
 * A·v = λ·v. The values returned by Eigenvalues are passed straight on to Eigenvectors, whose
 * result holds one vector per row, row k belonging to value k. The residual helper relies on that
 * row layout.
 */
#include "numerics/eigen.h"
#include "testmatrices.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace jorvane;
using jorvane::testing::C;
using jorvane::testing::ExpectNear;
using jorvane::testing::M;
using jorvane::testing::RandomHermitian;

namespace {

// Largest component of A·v − λ·v in absolute value, where v is row k of vectors. It grows with the
// length of v, so a caller that doesn't know the scaling of v has to compare it with a tolerance
// scaled by largestComponent.
double residual(const TComplexMatrix &a, const TComplexMatrix &vectors, int k, std::complex<double> lambda)
{
    double worst = 0.0;
    for (int i = 0; i < a.Rows; ++i) {
        // Starting from −λ·v[i] lets the inner loop add row i of A·v on top, so s ends as the i-th
        // component of the difference.
        std::complex<double> s = -lambda * C(vectors.at(k, i));
        for (int j = 0; j < a.Cols; ++j)
            s += C(a.at(i, j)) * C(vectors.at(k, j));
        worst = std::max(worst, std::abs(s));
    }
    return worst;
}

// Scales the residual tolerance. Because the comparisons are strict, a zero vector fails: its
// residual 0 is not below 1e-9 · 0.
double largestComponent(const TComplexMatrix &vectors, int k)
{
    double m = 0.0;
    for (int j = 0; j < vectors.Cols; ++j)
        m = std::max(m, std::abs(C(vectors.at(k, j))));
    return m;
}

} // namespace

TEST(Eigenvalues, KnownSpectraInOrder)
{
    struct Case {
        TComplexMatrix a;
        std::vector<std::complex<double>> values;
    };
    const double r2 = std::sqrt(2.0);
    // Values are compared by position, so order is part of each expectation: the real diagonal
    // matrix with 2 and 3 must give 2 first, while the complex Hermitian ones come largest first.
    // The rotation has λ² + 1 = 0, hence −i and i. The badly scaled one has trace 2 and
    // determinant 1 − 1e6 · 1e-6 = 0, hence 2 and 0.
    const Case cases[] = {
        {M({{2, 1}, {1, 2}}), {3.0, 1.0}},
        {M({{2, 0}, {0, 3}}), {2.0, 3.0}},
        {M({{0, -1}, {1, 0}}), {{0.0, -1.0}, {0.0, 1.0}}},
        // Hermitian: each eigenvalue once, 1 ± √2 and 1, in decreasing order.
        {M({{1, 1, {0, 1}}, {1, 1, 0}, {{0, -1}, 0, 1}}), {1.0 + r2, 1.0, 1.0 - r2}},
        {M({{2, {0, 1}}, {{0, -1}, 2}}), {3.0, 1.0}},
        // Badly scaled: balancing brings it to [[1; 1]; [1; 1]].
        {M({{1, 1e6}, {1e-6, 1}}), {2.0, 0.0}},
    };
    for (const Case &c : cases) {
        TComplexVector got;
        ASSERT_EQ(Eigenvalues(c.a, got), EigenStatus::Ok);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(got.size(), c.values.size());
        for (size_t k = 0; k < got.size(); ++k)
            ExpectNear(got[k], c.values[k], 1e-12);
    }
}

TEST(Eigenvalues, RefusesComplexNonHermitian)
{
    TComplexVector got;
    // A Hermitian matrix has a real diagonal, so 1 + i or 1 − i there is enough for a refusal.
    EXPECT_EQ(Eigenvalues(M({{{1, 1}, 0}, {0, 1}}), got), EigenStatus::NotRealOrHermitian);
    EXPECT_EQ(Eigenvalues(M({{{1, -1}, 0}, {0, 1}}), got), EigenStatus::NotRealOrHermitian);
    // Symmetric but not Hermitian: the entry opposite i would have to be its conjugate −i.
    EXPECT_EQ(Eigenvalues(M({{1, {0, 1}}, {{0, 1}, 1}}), got), EigenStatus::NotRealOrHermitian);
    EXPECT_EQ(Eigenvalues(M({{1, 2, 3}}), got), EigenStatus::NotSquare);
    EXPECT_EQ(Eigenvalues(M({{1, std::nan("")}, {0, 1}}), got), EigenStatus::MachineError);
    EXPECT_EQ(Eigenvalues(M({{1, HUGE_VAL}, {0, 1}}), got), EigenStatus::MachineError);
    EXPECT_TRUE(got.empty());
    TComplexMatrix vectors;
    // Here the matrix is fine and the NaN sits in the list of eigenvalues, which must be checked
    // as well.
    EXPECT_EQ(Eigenvectors(M({{1, 0}, {0, 1}}), {1, std::nan("")}, vectors), EigenStatus::MachineError);
}

TEST(Eigenvalues, RandomHermitianTraceDeterminantAndResidual)
{
    std::mt19937 gen(2024);
    for (int n = 2; n <= 5; ++n)
        for (int trial = 0; trial < 40; ++trial) {
            const TComplexMatrix a = RandomHermitian(n, gen);
            TComplexVector values;
            ASSERT_EQ(Eigenvalues(a, values), EigenStatus::Ok);
            ASSERT_EQ(values.size(), size_t(n));
            std::complex<double> sum = 0.0, product = 1.0, trace = 0.0;
            for (int k = 0; k < n; ++k) {
                // Exact comparison: the eigenvalues of a Hermitian matrix are real, and not even a
                // rounding residue is accepted in the imaginary part.
                EXPECT_EQ(values[size_t(k)].Imaginary, 0.0);
                sum += C(values[size_t(k)]);
                product *= C(values[size_t(k)]);
                trace += C(a.at(k, k));
            }
            // Sum against trace and product against determinant together expose a lost, repeated
            // or wrong value without knowing the spectrum.
            EXPECT_NEAR(std::abs(sum - trace), 0.0, 1e-10) << "n=" << n << " trial " << trial;
            EXPECT_NEAR(std::abs(product - C(MatrixDeterminant(a))), 0.0, 1e-9) << "n=" << n << " trial " << trial;
            for (int k = 1; k < n; ++k)
                EXPECT_GE(values[size_t(k - 1)].Real, values[size_t(k)].Real);

            TComplexMatrix vectors;
            ASSERT_EQ(Eigenvectors(a, values, vectors), EigenStatus::Ok);
            for (int k = 0; k < n; ++k)
                EXPECT_LT(residual(a, vectors, k, C(values[size_t(k)])), 1e-9 * largestComponent(vectors, k));
        }
}

// Real matrices without symmetry can have conjugate pairs of complex eigenvalues, so the sums run
// in complex arithmetic and no order is checked.
TEST(Eigenvalues, RandomRealMatricesKeepTraceAndDeterminant)
{
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    for (int n = 2; n <= 6; ++n)
        for (int trial = 0; trial < 20; ++trial) {
            TComplexMatrix a(n, n);
            for (TComplexData &z : a.Data)
                z = TComplexData(u(gen), 0.0);
            TComplexVector values;
            ASSERT_EQ(Eigenvalues(a, values), EigenStatus::Ok);
            std::complex<double> sum = 0.0, product = 1.0, trace = 0.0;
            for (int k = 0; k < n; ++k) {
                sum += C(values[size_t(k)]);
                product *= C(values[size_t(k)]);
                trace += C(a.at(k, k));
            }
            EXPECT_NEAR(std::abs(sum - trace), 0.0, 1e-10);
            EXPECT_NEAR(std::abs(product - C(MatrixDeterminant(a))), 0.0, 1e-9);
            TComplexMatrix vectors;
            ASSERT_EQ(Eigenvectors(a, values, vectors), EigenStatus::Ok);
            for (int k = 0; k < n; ++k)
                EXPECT_LT(residual(a, vectors, k, C(values[size_t(k)])), 1e-8 * largestComponent(vectors, k));
        }
}

TEST(Eigenvalues, RepeatedHermitianEigenvalueKeepsMultiplicity)
{
    // 2·I + 3·v·v* with |v| = 1 has the eigenvalues 5, 2, 2.
    const std::complex<double> v[3] = {{0.5, 0.5}, {0.5, 0.0}, {0.0, -0.5}};
    TComplexMatrix a(3, 3);
    // The diagonal gets 2 + 3·|v[i]|², for example 2 + 3 · 0.5 = 3.5 at (0, 0), and the trace is 9
    // = 5 + 2 + 2.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a.at(i, j) = fromStd((i == j ? 2.0 : 0.0) + 3.0 * v[i] * std::conj(v[j]));
    TComplexVector values;
    ASSERT_EQ(Eigenvalues(a, values), EigenStatus::Ok);
    ASSERT_EQ(values.size(), 3u);
    ExpectNear(values[0], 5.0, 1e-12);
    ExpectNear(values[1], 2.0, 1e-12);
    ExpectNear(values[2], 2.0, 1e-12);

    TComplexMatrix vectors;
    ASSERT_EQ(Eigenvectors(a, values, vectors), EigenStatus::Ok);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(residual(a, vectors, k, C(values[size_t(k)])), 1e-10);
    // The two vectors of the eigenvalue 2 span its plane: their 3×3 determinant with the first is not 0.
    EXPECT_GT(std::abs(C(MatrixDeterminant(vectors))), 1e-3);
}

TEST(Eigenvectors, VectorsBelongToTheirValues)
{
    TComplexMatrix vectors;
    ASSERT_EQ(Eigenvectors(M({{2, 1}, {1, 2}}), {3, 1}, vectors), EigenStatus::Ok);
    // Exact equality also fixes sign and scale: another multiple of the same eigenvector would
    // fail. Row 0 belongs to 3, row 1 to 1.
    EXPECT_EQ(vectors, M({{1, 1}, {-1, 1}}));

    // The values in another order than the diagonal: each row still belongs to its own value.
    ASSERT_EQ(Eigenvectors(M({{2, 0}, {0, 3}}), {3, 2}, vectors), EigenStatus::Ok);
    EXPECT_EQ(vectors, M({{0, 1}, {1, 0}}));

    // A value listed twice must yield two independent rows, not the same vector again.
    ASSERT_EQ(Eigenvectors(M({{2, 0}, {0, 2}}), {2, 2}, vectors), EigenStatus::Ok);
    EXPECT_EQ(vectors, M({{1, 0}, {0, 1}}));
}

TEST(Eigenvectors, NonEigenvalueRefused)
{
    TComplexMatrix vectors;
    int failed = -1;
    EXPECT_EQ(Eigenvectors(M({{2, 0}, {0, 3}}), {2, 5}, vectors, &failed), EigenStatus::NotAnEigenvalue);
    // The index of the offending value counts from 0: here 5 is at position 1, and in the next
    // call 3.001 is at position 0, too far from 3 to be accepted.
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(vectors.isEmpty());
    EXPECT_EQ(Eigenvectors(M({{2, 1}, {1, 2}}), {3.001, 1}, vectors, &failed), EigenStatus::NotAnEigenvalue);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Eigenvectors(M({{2, 1}, {1, 2}}), {3, 1, 0}, vectors), EigenStatus::ValueCount);
}

TEST(Eigenvalues, HermitianTest)
{
    EXPECT_TRUE(IsHermitianMatrix(M({{2, {0, 1}}, {{0, -1}, 2}})));
    EXPECT_FALSE(IsHermitianMatrix(M({{2, {0, 1}}, {{0, 1}, 2}})));
    // Near 1 doubles are about 2.2e-16 apart, so 1 + 1e-16 rounds to exactly 1, whereas 1 + 1e-12
    // below stays different and is refused.
    EXPECT_TRUE(IsHermitianMatrix(M({{1, 1 + 1e-16}, {1, 1}})));
    EXPECT_FALSE(IsHermitianMatrix(M({{1, 1 + 1e-12}, {1, 1}})));
    EXPECT_FALSE(IsRealTable(TComplexMatrix()));
}
