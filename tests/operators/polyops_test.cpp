// polyval and polyrac. Roots are checked against polynomials built from known roots (their
// coefficients by expanding the product), so the reference never comes from the solver.
#include "operators/polyops.h"
#include "operators/tableops.h"

#include "operatorsfixture.h"
#include "tablecall.h"

#include <complex>
#include <vector>

namespace jorvane::testing {
namespace {

class PolyOpsTest : public OperatorsTest {
protected:
    void registerMore() override { RegisterTableHandlers(); }
};

using C = std::complex<double>;

// Coefficients, ascending powers, of the product of (x - r) over the roots.
TDynVarArray FromRoots(const std::vector<C> &roots)
{
    std::vector<C> c{1.0};
    for (const C &r : roots) {
        std::vector<C> next(c.size() + 1, 0.0);
        for (size_t i = 0; i < c.size(); ++i) {
            next[i + 1] += c[i];
            next[i] -= r * c[i];
        }
        c = next;
    }
    TDynVarArray t;
    for (const C &v : c)
        t.AppendChild(TDynVarArray(TComplexData(v.real(), v.imag())));
    return t;
}

std::vector<C> Roots(const TDynVarArray &coefficients)
{
    auto r = RunTable(ohPolyrac, &coefficients);
    std::vector<C> out;
    for (const auto &c : r->call.ResultTable->Children())
        out.emplace_back(c->Value.Real, c->Value.Imaginary);
    return out;
}

TEST_F(PolyOpsTest, PolyvalSumsAscendingPowers)
{
    struct Case {
        TDynVarArray coefficients;
        TComplexData x;
        TComplexData expected;
    };
    const std::vector<Case> cases = {
        {Vec({1, 2, 3}), 2, 17},
        {Vec({5}), {123, 4}, 5},
        {Vec({1, 1}), {0, 1}, {1, 1}},
        {Vec({1, 0, 1}), {0, 1}, 0},         // 1 + i² = 0
        {Vec({{0, 1}, 2}), {0, 1}, {0, 3}}, // i + 2i
    };
    for (bool real : {true, false}) {
        setRealMode(real);
        for (const Case &c : cases) {
            EXPECT_EQ(RunTable(ohPolyval, &c.coefficients, {c.x})->call.Result, c.expected);
            EXPECT_TRUE(noText());
        }
    }
    const TDynVarArray m = Mat({{1, 2}});
    EXPECT_EQ(RunTable(ohPolyval, &m, {1})->call.Result, ComplexZero);
    EXPECT_EQ(errorText(), QStringLiteral("polyval: tableau à 1 dimension requis"));
}

TEST_F(PolyOpsTest, PolyracFindsSortedRoots)
{
    struct Case {
        std::vector<C> roots; // in the expected order
        double tolerance;
    };
    const std::vector<Case> cases = {
        {{1.0, 2.0, 3.0}, 1e-13},
        {{-std::sqrt(2.0), std::sqrt(2.0)}, 1e-15},
        {{-2.0, 1.0, 1.0}, 1e-7}, // a double root
        {{C(0, 1), 2.0}, 1e-14},
        {{-3.5, C(-1, -2), C(0.5, 0), C(4, 1), 7.0}, 1e-11},
        {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}, 1e-7},
    };
    for (const Case &c : cases) {
        clearTexts();
        const std::vector<C> found = Roots(FromRoots(c.roots));
        ASSERT_EQ(found.size(), c.roots.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].real(), c.roots[i].real(), c.tolerance) << i;
            EXPECT_NEAR(found[i].imag(), c.roots[i].imag(), c.tolerance) << i;
        }
        EXPECT_TRUE(noText());
    }
    // The issue's own case, as written: [-6; 11; -6; 1].
    const std::vector<C> r = Roots(Vec({-6, 11, -6, 1}));
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(r[size_t(i)].real(), i + 1, 1e-13);
}

TEST_F(PolyOpsTest, PolyracOfConjugateRootsAndDegenerateTables)
{
    // x² + 1: i and -i, both with real part about 0.
    const std::vector<C> r = Roots(Vec({1, 0, 1}));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(std::abs(r[0].imag()), 1, 1e-15);
    EXPECT_NEAR(r[0].imag() + r[1].imag(), 0, 1e-15);
    EXPECT_NEAR(r[0].real(), 0, 1e-15);

    EXPECT_TRUE(Roots(Vec({5})).empty());
    EXPECT_TRUE(noText());
    const TDynVarArray m = Mat({{1, 2}, {3, 4}});
    EXPECT_EQ(RunTable(ohPolyrac, &m)->call.ResultTable->Count(), 0);
    EXPECT_EQ(errorText(), QStringLiteral("polyrac: tableau à 1 dimension requis"));
}

// Real mode shows real parts only: a polynomial with a root that is not real is refused (as
// sqrt(-4) is), never answered with the real parts of its complex roots; real roots, multiple
// ones too (they come back with a small imaginary part), are found as in complex mode.
TEST_F(PolyOpsTest, PolyracInRealModeNeverShowsAComplexRootAsReal)
{
    struct Case {
        std::vector<C> roots; // in the expected order
        bool allReal;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {{C(0, -1), C(0, 1)}, false, 0},
        {{C(0, -1), C(0, 1), 2.0}, false, 0},
        {{-3.0, 0.5, C(1, -2), C(1, 2)}, false, 0},
        {{C(1, -1e-3), C(1, 1e-3)}, false, 0},
        {{1.0, 2.0, 3.0}, true, 1e-13},
        {{-2.0, 1.0, 1.0}, true, 1e-7},
        {{1.0, 1.0, 1.0}, true, 1e-4},
        // Multiple roots the iteration leaves with imaginary parts of 3e-8 and 4e-5.
        {{0.1, 2.0, 2.0}, true, 1e-7},
        {{1.0, 1.0, 1.0, 5.0}, true, 1e-4},
        {{-std::sqrt(2.0), std::sqrt(2.0)}, true, 1e-15},
        {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}, true, 1e-7},
    };
    setRealMode(true);
    for (const Case &c : cases) {
        clearTexts();
        const std::vector<C> found = Roots(FromRoots(c.roots));
        if (!c.allReal) {
            EXPECT_TRUE(found.empty()) << c.roots.size();
            EXPECT_EQ(errorText(), QStringLiteral("polyrac: |racine(s) non réelle(s), mode complexe requis"));
            continue;
        }
        ASSERT_EQ(found.size(), c.roots.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i].real(), c.roots[i].real(), c.tolerance) << i;
        EXPECT_TRUE(noText());
    }
    // The same polynomials in complex mode: every root, the complex ones too.
    setRealMode(false);
    for (const Case &c : cases) {
        clearTexts();
        EXPECT_EQ(Roots(FromRoots(c.roots)).size(), c.roots.size());
        EXPECT_TRUE(noText());
    }
}

TEST_F(PolyOpsTest, LaguerreGivesUpAfterEightyIterations)
{
    // 1 + 0·x has no root: every step is the fallback rotation, and the iteration runs out.
    const TComplexData a[] = {1, 0};
    TComplexData x = ComplexZero;
    EXPECT_FALSE(LaguerreRoot(a, x));
    EXPECT_EQ(errorText(), QStringLiteral("trop d'itérations dans polyrac"));
}

} // namespace
} // namespace jorvane::testing
