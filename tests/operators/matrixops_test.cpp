// The matrix and eigenvalue operators through the frame. Reference values are worked by hand
// (2×2 determinants, inverses and systems) or checked by a second method: A·A⁻¹ = I and
// A·v = λ·v computed with the product operator.
#include "operators/matrixops.h"

#include "operatorsfixture.h"
#include "tablecalls.h"

#include "common/program/dialogs.h"

#include <cmath>

namespace jorvane::testing {
namespace {

// Fixture for the matrix tests. Operators are called by handler id, so the matrix handlers have to
// be registered through registerMore before a test body runs.
class MatrixOpsTest : public OperatorsTest {
protected:
    void registerMore() override { RegisterMatrixHandlers(); }
};

// The imaginary unit, used to put complex entries into matrices: I1·I1 is −1.
const TComplexData I1(0.0, 1.0);

// Returns the scalar result of the determinant operator. The result starts at 99 + 99i, which no
// case here expects, so a result left unwritten cannot pass for a determinant of 0.
TComplexData Det(const TDynVarArray &a)
{
    TComplexData r(99.0, 99.0);
    CallTables(ohDetMat, {&a}, {}, &r);
    return r;
}

TEST_F(MatrixOpsTest, Determinants)
{
    struct Case {
        TDynVarArray a;
        TComplexData det;
    };
    // The 3×3 case expands along its first row: 2·(2·2 − 1) − (−1)·((−1)·2 − 0) = 6 − 2 = 4.
    const Case cases[] = {
        {Mat({{1, 2}, {3, 4}}), -2.0},
        {Mat({{0, 1}, {1, 0}}), -1.0}, // one column exchange
        {Mat({{1, 2}, {1, 2}}), 0.0},  // equal rows: 0 without a message
        {Mat({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}), 4.0},
        {Mat({{I1, 1}, {1, I1}}), -2.0}, // i·i − 1
        {Mat({{7}}), 7.0},
    };
    for (const Case &c : cases) {
        // Texts left by one case would fail the noText check of the next.
        clearTexts();
        const TComplexData d = Det(c.a);
        EXPECT_NEAR(d.Real, c.det.Real, 1e-13);
        EXPECT_NEAR(d.Imaginary, c.det.Imaginary, 1e-13);
        EXPECT_TRUE(noText()) << errorText().toStdString();
    }
}

// Two refusals are told apart: a vector lacks the second dimension, while the 2×3 table has it but
// is not square. The determinant puts its name before the text; the other operators listed do not.
TEST_F(MatrixOpsTest, ShapeChecksOfSquareOperators)
{
    const TDynVarArray vector = Vec({1, 2});
    const TDynVarArray wide = Mat({{1, 2, 3}, {4, 5, 6}});
    struct Case {
        TOperatorHandlerId id;
        const TDynVarArray *a;
        const char *text;
    };
    // The cases hold pointers, so the two tables above must outlive this array.
    const Case cases[] = {
        {ohDetMat, &vector, "det_mat: tableau (matrice) carré à deux dimensions requis"},
        {ohDetMat, &wide, "det_mat: tableau (matrice) carré requis"},
        {ohInvMat, &vector, "tableau (matrice) carré à deux dimensions requis"},
        {ohInvMat, &wide, "tableau (matrice) carré requis"},
        {ohValpropresMat, &vector, "tableau (matrice) carré à deux dimensions requis"},
        {ohValpropresMat, &wide, "tableau (matrice) carré requis"},
        {ohValvectpropresMat, &wide, "tableau (matrice) carré requis"},
        {ohTransMat, &vector, "tableau (matrice) rectangulaire à deux dimensions requis"},
    };
    for (const Case &c : cases) {
        clearTexts();
        // Seeded with 5 + 5i so that the comparison with ComplexZero shows the refusal really
        // wrote a zero result.
        TComplexData r(5.0, 5.0);
        const auto t = CallTables(c.id, {c.a}, {}, &r);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
        EXPECT_EQ(t->Count(), 0);
        EXPECT_EQ(r, ComplexZero);
    }
}

// Checks small inverses against hand-worked values, then a complex one through the product
// operator, so a failure in the second part may come from either operator.
TEST_F(MatrixOpsTest, InverseAndItsCheckByTheProduct)
{
    // 1/4 is exact in binary, hence the zero tolerance.
    ExpectTableNear(*CallTables(ohInvMat, {P(Mat({{4}}))}), Mat({{0.25}}), 0.0);
    // The determinant is −2, so the inverse is [[4, −2], [−3, 1]] / −2 = [[−2, 1], [1.5, −0.5]].
    ExpectTableNear(*CallTables(ohInvMat, {P(Mat({{1, 2}, {3, 4}}))}), Mat({{-2, 1}, {1.5, -0.5}}), 1e-14);
    EXPECT_TRUE(noText());

    // Complex entries off the diagonal, with determinant 20 + 3i, so the matrix is invertible and
    // the elimination has to carry imaginary parts.
    const TDynVarArray a = Mat({{2, I1, 1}, {0, 3, TComplexData(1, -1)}, {1, 1, 4}});
    const auto inv = CallTables(ohInvMat, {&a});
    ExpectTableNear(*CallTables(ohTableProduct, {&a, inv.get()}), Mat({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 1e-14);

    // The second row is twice the first: 1·4 − 2·2 = 0. The refusal gives an empty table as well
    // as the text.
    const auto singular = CallTables(ohInvMat, {P(Mat({{1, 2}, {2, 4}}))});
    EXPECT_EQ(singular->Count(), 0);
    EXPECT_EQ(errorText(), QStringLiteral("matrice non-inversible (de déterminant nul)"));
}

// The right operand may be a vector, which gives a vector back, or a matrix. A vector on the left
// is refused.
TEST_F(MatrixOpsTest, Product)
{
    const TDynVarArray a = Mat({{1, 2}, {3, 4}});
    // 1·5 + 2·6 = 17 and 3·5 + 4·6 = 39. Small whole numbers are exact in double, so these
    // products are compared without tolerance.
    ExpectTableNear(*CallTables(ohTableProduct, {&a, P(Vec({5, 6}))}), Vec({17, 39}), 0.0);
    ExpectTableNear(*CallTables(ohTableProduct, {&a, P(Mat({{1, 0}, {0, 1}}))}), a, 0.0);
    // A 1×3 by 3×2 product: 1·1 + 2·2 + 3·0 = 5 and 1·i + 2·0 + 3·1 = 3 + i.
    ExpectTableNear(*CallTables(ohTableProduct, {P(Mat({{1, 2, 3}})), P(Mat({{1, I1}, {2, 0}, {0, 1}}))}),
                    Mat({{5, TComplexData(3, 1)}}), 0.0);
    EXPECT_TRUE(noText());

    struct Case {
        TDynVarArray a, b;
        const char *text; // "" : empty table without a message
    };
    TDynVarArray deep = Mat({{1, 2}});
    // Gives the first element a child of its own, a third level that the product answers with an
    // empty table and no text.
    deep.GetChild(0)->GetChild(0)->AppendChild(TDynVarArray(3.0));
    // Texts are compared to the character: a short row in the right matrix is reported without the
    // colon that the other dimension errors carry.
    const Case cases[] = {
        {Vec({1, 2}), Mat({{1}, {2}}), "#: dimensions de tableaux incorrectes"},
        {Mat({{1, 2}, {3}}), Vec({1, 2}), "#: dimensions de tableaux incorrectes"},
        {Mat({{1, 2}, {3, 4}}), Mat({{1, 2}, {3}}), "# dimensions de tableaux incorrectes"},
        {Mat({{1, 2}, {3, 4}}), Vec({1, 2, 3}), "#: dimensions de tableaux incorrectes"},
        {TDynVarArray(), Vec({1}), ""},
        {Mat({{1, 2}}), TDynVarArray(), ""},
        {deep, Vec({1, 2}), ""},
    };
    for (const Case &c : cases) {
        clearTexts();
        EXPECT_EQ(CallTables(ohTableProduct, {&c.a, &c.b})->Count(), 0);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
    }
}

TEST_F(MatrixOpsTest, ProductBeyondTheTableLimitIsNotMade)
{
    // A column of 300 times a row of 300: both small, their product 90,000 elements.
    TDynVarArray column, row;
    // The reference stays usable during the loop because row itself gets no second child; the 300
    // values go into r.
    TDynVarArray &r = row.AppendChild();
    for (int i = 0; i < 300; ++i) {
        column.AppendChild().AppendChild(TDynVarArray(1.0));
        r.AppendChild(TDynVarArray(1.0));
    }
    SilentDialogs host;
    // The refusal also raises a message, which this host counts. It is a local object, so it must
    // be uninstalled before the test returns.
    setDialogs(&host);
    EXPECT_EQ(CallTables(ohTableProduct, {&column, &row})->Count(), 0);
    setDialogs(nullptr);
    EXPECT_EQ(errorText(), QStringLiteral("tableau non créé"));
    EXPECT_EQ(host.MessageCount, 1);
}

// These failures are reported through mathText, not errorText, and leave a zero or an empty table
// as the result.
TEST_F(MatrixOpsTest, ResultsThatAreNoNumbersStopAsMachineErrors)
{
    // 1e200·1e200 would be 1e400, beyond the largest double of about 1.8e308, so both the
    // determinant and the squared matrix overflow to infinity.
    const TDynVarArray huge = Mat({{1e200, 0}, {0, 1e200}});
    EXPECT_EQ(Det(huge), ComplexZero);
    EXPECT_EQ(mathText(), QStringLiteral("erreur machine"));

    clearTexts();
    EXPECT_EQ(CallTables(ohTableProduct, {&huge, &huge})->Count(), 0);
    EXPECT_EQ(mathText(), QStringLiteral("erreur machine"));

    clearTexts();
    // A NaN in the input must be caught too, not carried into the eigenvalues.
    EXPECT_EQ(CallTables(ohValpropresMat, {P(Mat({{1, std::nan("")}, {0, 1}}))})->Count(), 0);
    EXPECT_EQ(mathText(), QStringLiteral("erreur machine"));
}

TEST_F(MatrixOpsTest, TransposeAndAdjoint)
{
    ExpectTableNear(*CallTables(ohTransMat, {P(Mat({{1, 2, 3}, {4, 5, 6}}))}), Mat({{1, 4}, {2, 5}, {3, 6}}), 0.0);
    // The adjoint transposes and conjugates: 1 + i stays in its corner as 1 − i, while 2 and 3
    // change places.
    ExpectTableNear(*CallTables(ohAdjMat, {P(Mat({{TComplexData(1, 1), 2}, {3, TComplexData(0, 4)}}))}),
                    Mat({{TComplexData(1, -1), 3}, {2, TComplexData(0, -4)}}), 0.0);
    // A vector: nothing to transpose, no message.
    EXPECT_EQ(CallTables(ohAdjMat, {P(Vec({1, 2}))})->Count(), 0);
    EXPECT_TRUE(noText());

    struct Case {
        TOperatorHandlerId id;
        TDynVarArray a;
        const char *text;
    };
    // A later row may be shorter or longer than the first; both count as not rectangular. An empty
    // table has a text of its own, unlike the vector above, which passes silently.
    const Case cases[] = {
        {ohTransMat, Mat({{1, 2}, {3}}), "tableau (matrice) rectangulaire requis"},
        {ohAdjMat, Mat({{1, 2}, {3}}), "tableau (matrice) rectangulaire requis"},
        {ohAdjMat, Mat({{1}, {2, 3}}), "tableau (matrice) rectangulaire requis"},
        {ohAdjMat, TDynVarArray(), "tableau à au moins une dimension requis"},
    };
    for (const Case &c : cases) {
        clearTexts();
        EXPECT_EQ(CallTables(c.id, {&c.a})->Count(), 0);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
    }
}

TEST_F(MatrixOpsTest, LinearSystems)
{
    // 2x + y = 3, x + 3y = 5.
    ExpectTableNear(*CallTables(ohReslinMat, {P(Mat({{2, 1}, {1, 3}})), P(Vec({3, 5}))}), Vec({0.8, 1.4}), 1e-15);
    // i·x = 1, y = i.
    ExpectTableNear(*CallTables(ohReslinMat, {P(Mat({{I1, 0}, {0, 1}})), P(Vec({1, I1}))}),
                    Vec({TComplexData(0, -1), I1}), 1e-15);
    EXPECT_TRUE(noText());

    struct Case {
        TDynVarArray a, b;
        QString before;
        const char *text;
    };
    // The first system is consistent, since its second equation is twice the first, yet it is
    // refused because it has no single solution. In the last case the vector matches the one row,
    // so the fault lies in the matrix shape.
    const Case cases[] = {
        {Mat({{1, 2}, {2, 4}}), Vec({1, 2}), {},
         "système linéaire non soluble (deux lignes ou plus du système sont proportionnelles)"},
        {Mat({{1, 2}, {3, 4}}), Vec({1, 2, 3}), {},
         "tableau (vecteur) de longueur égale au côté de la matrice carrée requis"},
        {Mat({{1, 2}, {3, 4}}), TDynVarArray(), {}, "tableau (vecteur) de longueur non nulle requis"},
        {Mat({{1, 2}, {3, 4}}), TDynVarArray(), QStringLiteral("avant"),
         "avant, tableau (vecteur) de longueur non nulle requis"},
        {Mat({{1, 2, 3}}), Vec({1}), {}, "tableau (matrice) carré requis"},
    };
    for (const Case &c : cases) {
        clearTexts();
        // Set after clearTexts, which would wipe it. A text already present is kept, and the new
        // one is joined to it after a comma.
        evalState().ErrorText = c.before;
        EXPECT_EQ(CallTables(ohReslinMat, {&c.a, &c.b})->Count(), 0);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
    }
}

TEST_F(MatrixOpsTest, Eigenvalues)
{
    const double r2 = std::sqrt(2.0);
    struct Case {
        TDynVarArray a;
        TDynVarArray values;
    };
    // The expected order is part of the check and is not a plain sort: the symmetric matrix gives
    // 3 before 1, the diagonal one keeps 2 before 3. For the 3×3 matrix, with m = 1 − λ, the
    // characteristic equation is m³ − 2m = 0, so m is 0 or ±√2.
    const Case cases[] = {
        {Mat({{2, 1}, {1, 2}}), Vec({3, 1})},
        {Mat({{2, 0}, {0, 3}}), Vec({2, 3})},
        {Mat({{0, -1}, {1, 0}}), Vec({TComplexData(0, -1), I1})},
        // Hermitian: every eigenvalue once, 1 + √2, 1, 1 − √2.
        {Mat({{1, 1, I1}, {1, 1, 0}, {TComplexData(0, -1), 0, 1}}), Vec({1 + r2, 1, 1 - r2})},
        {Mat({{2, I1}, {TComplexData(0, -1), 2}}), Vec({3, 1})},
    };
    for (const Case &c : cases) {
        clearTexts();
        ExpectTableNear(*CallTables(ohValpropresMat, {&c.a}), c.values, 1e-12);
        EXPECT_TRUE(noText());
    }
    // A Hermitian matrix has a real diagonal, so 1 ± i rules out both accepted kinds. Both signs
    // are tried so that a check for positive imaginary parts alone would not be enough.
    for (const TComplexData d : {TComplexData(1, 1), TComplexData(1, -1)}) {
        clearTexts();
        EXPECT_EQ(CallTables(ohValpropresMat, {P(Mat({{d, 0}, {0, 1}}))})->Count(), 0);
        EXPECT_EQ(errorText(), QStringLiteral("matrice réelle ou hermitique requise"));
    }
}

// Vectors come back as rows, in the order of the eigenvalues given: for [[2, 1], [1, 2]], λ = 3
// gives (1, 1) and λ = 1 gives (−1, 1). The combined operator puts λ in front of its vector in the
// same row.
TEST_F(MatrixOpsTest, Eigenvectors)
{
    const TDynVarArray diag = Mat({{2, 0}, {0, 3}});
    ExpectTableNear(*CallTables(ohVectpropresMat, {&diag, P(Vec({2, 3}))}), Mat({{1, 0}, {0, 1}}), 1e-14);
    ExpectTableNear(*CallTables(ohVectpropresMat, {P(Mat({{2, 1}, {1, 2}})), P(Vec({3, 1}))}),
                    Mat({{1, 1}, {-1, 1}}), 1e-12);
    ExpectTableNear(*CallTables(ohValvectpropresMat, {P(Mat({{2, 1}, {1, 2}}))}), Mat({{3, 1, 1}, {1, -1, 1}}),
                    1e-12);
    EXPECT_TRUE(noText());

    struct Case {
        TDynVarArray lambda;
        const char *text;
    };
    // The remaining cases concern shape: three values for a 2×2 matrix, a table of two dimensions,
    // and an empty table, which gets the same text as the wrong dimension.
    const Case cases[] = {
        // 5 is no eigenvalue of the diagonal matrix: no vector is made up for it.
        {Vec({2, 5}), "une des valeurs données n'est pas une valeur propre de la matrice"},
        {Vec({1, 2, 3}), "tableau à 1 dimension et 2 éléments requis"},
        {Mat({{2}, {3}}), "tableau à 1 dimension requis"},
        {TDynVarArray(), "tableau à 1 dimension requis"},
    };
    for (const Case &c : cases) {
        clearTexts();
        EXPECT_EQ(CallTables(ohVectpropresMat, {&diag, &c.lambda})->Count(), 0);
        EXPECT_EQ(errorText(), QString::fromUtf8(c.text));
    }
    // Values in another order than the diagonal's are still eigenvalues: each gets its vector.
    clearTexts();
    ExpectTableNear(*CallTables(ohVectpropresMat, {&diag, P(Vec({3, 2}))}), Mat({{0, 1}, {1, 0}}), 1e-14);
    EXPECT_TRUE(noText());
}

// Tests the pairs by the equation A·v = λ·v instead of fixed components, so the result does not
// depend on how a complex eigenvector is scaled or which phase it has.
TEST_F(MatrixOpsTest, HermitianPairsSatisfyTheEigenEquation)
{
    const TDynVarArray a = Mat({{1, 1, I1}, {1, 1, 0}, {TComplexData(0, -1), 0, 1}});
    const auto pairs = CallTables(ohValvectpropresMat, {&a});
    ASSERT_EQ(pairs->Count(), 3);
    for (int k = 0; k < 3; ++k) {
        const TDynVarArray &row = *pairs->GetChild(k);
        // A row is [λ; v1; v2; v3]. The count is asserted first because the loops below read
        // children 1 to 3 without further checks.
        ASSERT_EQ(row.Count(), 4);
        TDynVarArray v;
        for (int j = 1; j < 4; ++j)
            v.AppendChild(TDynVarArray(row.GetChild(j)->Value));
        // A·v is computed by the product operator, so this test also relies on its handling of a
        // complex matrix with a vector.
        const auto av = CallTables(ohTableProduct, {&a, &v});
        const std::complex<double> lambda = Cx2(row.GetChild(0)->Value);
        ASSERT_EQ(av->Count(), 3);
        for (int j = 0; j < 3; ++j)
            EXPECT_LT(std::abs(Cx2(av->GetChild(j)->Value) - lambda * Cx2(v.GetChild(j)->Value)), 1e-12);
    }
    EXPECT_TRUE(noText());
}

} // namespace
} // namespace jorvane::testing
