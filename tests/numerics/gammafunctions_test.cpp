#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <complex>
#include <iomanip>
#include <limits>
#include <vector>

#include "../support/datalines.h"
#include "numerics/bessel.h"
#include "numerics/exprargcallback.h"
#include "numerics/gammafunctions.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

constexpr double kTight = 1e-14;

class GammaFamily : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

} // namespace

TEST_F(GammaFamily, RealGammaMatchesTablesAndLibrary)
{
    struct Case {
        double x, expected;
    };
    const Case cases[] = {{-2.5, -0.9453087205}, {0.5, std::sqrt(M_PI)}, {1.0, 1.0}, {5.0, 24.0}};
    for (const Case &c : cases)
        EXPECT_NEAR(ComplexGamma(TComplexData(c.x)).Real, c.expected, 1e-9 * std::fabs(c.expected)) << c.x;
    for (double x = -4.75; x < 30.0; x += 0.5) {
        const double ref = std::tgamma(x);
        EXPECT_NEAR(ComplexGamma(TComplexData(x)).Real, ref, 5e-10 * std::fabs(ref)) << x;
    }
}

TEST_F(GammaFamily, ComplexGammaSatisfiesModulusAndDuplicationIdentities)
{
    // |Γ(iy)|² = π / (y sinh πy): Γ(i) goes through the reflection formula.
    for (double y : {0.5, 1.0, 2.0}) {
        const double mod = std::abs(toCx(ComplexGamma({0.0, y})));
        EXPECT_NEAR(mod * mod, M_PI / (y * std::sinh(M_PI * y)), 1e-9) << y;
    }
    // Γ(z)Γ(z + 1/2) = 2^(1-2z) √π Γ(2z), on both sides of the imaginary axis.
    for (std::complex<double> z : {std::complex<double>(0.3, 0.7), {-1.2, 0.4}, {2.5, -1.5}}) {
        const auto lhs = toCx(ComplexGamma(fromCx(z))) * toCx(ComplexGamma(fromCx(z + 0.5)));
        const auto rhs = std::pow(2.0, 1.0 - 2.0 * z) * std::sqrt(M_PI) * toCx(ComplexGamma(fromCx(2.0 * z)));
        EXPECT_LT(std::abs(lhs - rhs), 1e-9 * std::abs(rhs)) << z;
    }
    EXPECT_LT(std::abs(toCx(ComplexBeta({2.0, 0.0}, {3.0, 0.0})) - 1.0 / 12.0), 1e-11);
    EXPECT_LT(std::abs(toCx(ComplexBeta({0.5, 0.0}, {0.5, 0.0})) - M_PI), 1e-9);
    // Where the gammas themselves overflow, B is still a small finite number.
    const double b200 = std::exp(2 * std::lgamma(200.0) - std::lgamma(400.0));
    EXPECT_NEAR(ComplexBeta({200.0, 0.0}, {200.0, 0.0}).Real, b200, 1e-8 * b200);
}

TEST_F(GammaFamily, FactorialsAndBinomials)
{
    EXPECT_NEAR(LNFACT(10), std::log(3628800.0), 1e-10);
    EXPECT_NEAR(LNFACT(0), 0.0, 1e-10);
    struct Case {
        int64_t n, k;
        double expected;
    };
    const Case cases[] = {{10, 3, 120}, {5, 5, 1}, {5, 0, 1}, {3, 5, 0}, {5, 2, 10}};
    for (const Case &c : cases)
        EXPECT_EQ(BinomialCoef(c.n, c.k), c.expected) << c.n << " " << c.k;
    // Large ones carry the accuracy of the log-gamma approximation.
    EXPECT_NEAR(BinomialCoef(40, 20), 137846528820.0, 137846528820.0 * 1e-9);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    LNFACT(-1);
    EXPECT_EQ(evalState().ErrorText, "n<0: argument non valide dans LNFACT");
}

TEST_F(GammaFamily, IncompleteGammaAndErrorFunction)
{
    for (double x : {0.1, 0.5, 1.0, 2.0, 3.5}) {
        EXPECT_NEAR(ErrorFunction(kTight, x), std::erf(x), 2e-10) << x;
        EXPECT_EQ(ErrorFunction(kTight, -x), -ErrorFunction(kTight, x));
        // P(1, x) = 1 - e^-x on both the series and the continued-fraction side.
        EXPECT_NEAR(IncompleteGammaP(kTight, x, 1.0), 1.0 - std::exp(-x), 1e-10) << x;
        // Q(2, x) for two degrees of freedom is e^(-x/2).
        EXPECT_NEAR(ChiSquareQ(2, kTight, x), std::exp(-x / 2.0), 1e-10) << x;
    }
    // With the design tolerance erf stays within the tolerance.
    EXPECT_NEAR(ErrorFunction(3e-7, 1.0), 0.8427007929497149, 1e-6);
    EXPECT_EQ(ErrorFunction(kTight, 0.0), 0.0);
    EXPECT_EQ(IncompleteGammaP(kTight, 0.0, 2.0), 0.0);
    EXPECT_EQ(ChiSquareQ(3, kTight, 0.0), 1.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_EQ(IncompleteGammaP(kTight, 1.0, 0.0), 0.0);
    EXPECT_EQ(evalState().ErrorText, "argument(s) non valide(s)");
}

TEST_F(GammaFamily, IncompleteBetaAndDistributions)
{
    for (double x : {0.1, 0.4, 0.7, 0.95}) {
        EXPECT_NEAR(IBETA(kTight, x, 2.5, 1.0), std::pow(x, 2.5), 1e-10) << x;
        EXPECT_NEAR(IBETA(kTight, x, 1.0, 3.0), 1.0 - std::pow(1.0 - x, 3.0), 1e-10) << x;
        // Two-by-two F distribution: Q = 1/(1 + F).
        const double f = x * 4.0;
        EXPECT_NEAR(FDistributionQ(2, 2, kTight, f), 1.0 / (1.0 + f), 1e-10);
    }
    EXPECT_NEAR(IBETA(kTight, 0.5, 3.7, 3.7), 0.5, 1e-10);
    // Student with one degree of freedom is Cauchy: two-tailed 1 - 2 atan(t)/π.
    for (double t : {0.3, 1.0, 4.0})
        EXPECT_NEAR(StudentProbability(1, kTight, t), 1.0 - 2.0 * std::atan(t) / M_PI, 1e-10) << t;

    // Binomial tail and Poisson sums against direct summation.
    double tail = 0.0;
    for (int j = 3; j <= 10; ++j)
        tail += BinomialCoef(10, j) * std::pow(0.3, j) * std::pow(0.7, 10 - j);
    EXPECT_NEAR(BinomialTail(10, 3, kTight, 0.3), tail, 1e-10);
    EXPECT_NEAR(BinomialTail(15, 15, kTight, 0.5), std::pow(0.5, 15), 1e-14);
    EXPECT_NEAR(BinomialTail(7, 0, kTight, 0.3), 1.0, 1e-12);
    double poisson = 0.0, term = std::exp(-2.5);
    for (int j = 0; j < 4; ++j) {
        poisson += term;
        term *= 2.5 / (j + 1);
    }
    EXPECT_NEAR(PoissonCumulative(4, kTight, 2.5), poisson, 1e-10);
    EXPECT_EQ(PoissonCumulative(1, kTight, 2.0), std::exp(-2.0));
    EXPECT_TRUE(evalState().ErrorText.isEmpty());

    EXPECT_EQ(IBETA(kTight, 0.0, 2.0, 3.0), 0.0);
    EXPECT_EQ(IBETA(kTight, 1.0, 2.0, 3.0), 1.0);
    EXPECT_EQ(IBETA(kTight, 1.5, 2.0, 3.0), 0.0);
    EXPECT_EQ(evalState().ErrorText, "x<0 ou x>1: argument(s) non valide(s) dans IBETA");
}

TEST_F(GammaFamily, IterationLimitsReportAndKeepTheirValue)
{
    // Huge parameters near the transition need far more than 100 terms.
    struct Case {
        double (*call)();
        const char *text;
    };
    const Case cases[] = {
        {[] { return GSER(1e-15, 1e6, 1e6); }, "a trop grand et ITMAX trop petit dans GSER"},
        {[] { return GCF(1e-15, 1.001e6, 1e6); }, "a trop grand et ITMAX trop petit dans GCF"},
        {[] { return BETACF(1e-15, 0.5, 1e6, 1e6); }, "a ou b trop grand ou MAXIT trop petit dans BETACF"},
    };
    for (const Case &c : cases) {
        evalState().reset();
        EXPECT_TRUE(std::isfinite(c.call())) << c.text;
        EXPECT_EQ(evalState().ErrorText, c.text);
    }
}

namespace {

// A line of data/gammapoles_cases.txt or data/farout_cases.txt (written by the scripts of the same
// names beside them with mpmath):
// the function, its arguments, the expected parts and the relative tolerance, or "underflow"
// for a value below the normal range of doubles.
struct PoleCase {
    QString Function;
    std::vector<double> Numbers; // the arguments, then the expected parts
    double Tolerance = 0;        // 0: the value underflows
    int Line = 0;
};

std::vector<PoleCase> readPoleCases(const char *file = "gammapoles_cases.txt")
{
    std::vector<PoleCase> cases;
    for (const auto &[number, fields] : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/") + QLatin1String(file))) {
        PoleCase c;
        c.Line = number;
        c.Function = fields.first();
        bool ok = fields.size() >= 4;
        for (qsizetype i = 1; ok && i + 1 < fields.size(); ++i)
            c.Numbers.push_back(fields[i].toDouble(&ok));
        if (ok && fields.last() != QLatin1String("underflow"))
            c.Tolerance = fields.last().toDouble(&ok);
        const size_t wanted = c.Function == QLatin1String("cbeta")    ? 6
                              : c.Function == QLatin1String("cgamma") ? 4
                              : c.Function == QLatin1String("gamma")  ? 2
                                                                      : 3;
        if (!ok || c.Numbers.size() != wanted) {
            ADD_FAILURE() << "unreadable line " << number;
            continue;
        }
        cases.push_back(c);
    }
    return cases;
}

// The value within its tolerance of the reference: relative, or below the normal range of
// doubles for a reference that underflows.
bool closeTo(double value, double expected, double tolerance)
{
    if (tolerance == 0)
        return std::fabs(value) < std::numeric_limits<double>::min();
    return std::fabs(value - expected) <= tolerance * std::fabs(expected);
}

} // namespace

// Beside the poles 0 ... -10 (1e-15 to 1e-3 away on both sides) and far to the left (half
// integers to -999.5): gamma and beta within 1e-12 beside the poles and at Lanczos' level (2e-10)
// far away, polygamma of orders 0 to 5 within 1e-12 everywhere; complex gamma a hair off the
// real axis within 1e-12 in each part. sin(πx) of the x given loses the digits of x + n that
// the value rests on (gamma(-7.999999999999999) was 38 % off), and polygamma's upward
// recurrence from a negative x adds |x| terms that cancel (1.3e-3 off at -999.5).
TEST_F(GammaFamily, GammaBetaAndPolygammaBesideThePolesAndFarToTheLeft)
{
    const std::vector<PoleCase> cases = readPoleCases();
    ASSERT_GT(cases.size(), 2500u);
    int bad = 0, checked = 0;
    auto report = [&](const PoleCase &c, bool good, double got, double expected) {
        ++checked;
        if (good)
            return;
        if (++bad <= 20)
            ADD_FAILURE() << "line " << c.Line << " " << c.Function.toStdString() << ": "
                          << std::setprecision(17) << got << " for " << expected;
    };
    for (const PoleCase &c : cases) {
        evalState().reset();
        const std::vector<double> &v = c.Numbers;
        if (c.Function == QLatin1String("gamma")) {
            const TComplexData g = ComplexGamma(TComplexData(v[0]));
            report(c, closeTo(g.Real, v[1], c.Tolerance) && g.Imaginary == 0.0, g.Real, v[1]);
        } else if (c.Function == QLatin1String("beta")) {
            const TComplexData b = ComplexBeta(TComplexData(v[0]), TComplexData(v[1]));
            report(c, closeTo(b.Real, v[2], c.Tolerance) && b.Imaginary == 0.0, b.Real, v[2]);
        } else if (c.Function == QLatin1String("polygamma")) {
            const double p = Polygamma(static_cast<int64_t>(v[0]), v[1]);
            report(c, closeTo(p, v[2], c.Tolerance), p, v[2]);
        } else if (c.Function == QLatin1String("cgamma")) {
            const TComplexData g = ComplexGamma({v[0], v[1]});
            report(c, closeTo(g.Real, v[2], c.Tolerance), g.Real, v[2]);
            report(c, closeTo(g.Imaginary, v[3], c.Tolerance), g.Imaginary, v[3]);
        } else {
            ADD_FAILURE() << "unknown function on line " << c.Line;
        }
        EXPECT_TRUE(evalState().ErrorText.isEmpty()) << "line " << c.Line;
    }
    EXPECT_EQ(bad, 0) << "of " << checked;
}

// Far from the origin: beta of a far argument and a small one (both signs, half-integers,
// near-whole values, a small whole b whose B is (b-1)!/(a(a+1)...(a+b-1))) within 1e-12, where
// the logarithms of the gammas lost the value (beta(-999999999999999.5;3) was -3.7e-44 for
// -2.000000000000009e-45); beyond the reach of every route ("betareach": both far out, or the
// small one too large for the expansion) the value within 1e-12 or "argument trop grand", never
// a wrong value. polygamma of orders 0 to 8 far to the left (the reflection took the size limit
// of x^n at 1 - x: polygamma(3;-999999999999999.5) was "singularité") and of a large x, and
// orders up to 34, within 1e-12.
TEST_F(GammaFamily, BetaAndPolygammaFarOut)
{
    const std::vector<PoleCase> cases = readPoleCases("farout_cases.txt");
    ASSERT_GT(cases.size(), 300u);
    int bad = 0, refused = 0;
    for (const PoleCase &c : cases) {
        evalState().reset();
        const std::vector<double> &v = c.Numbers;
        double got;
        bool good;
        if (c.Function == QLatin1String("polygamma")) {
            got = Polygamma(static_cast<int64_t>(v[0]), v[1]);
            good = closeTo(got, v[2], c.Tolerance) && evalState().ErrorText.isEmpty();
        } else {
            const TComplexData b = ComplexBeta(TComplexData(v[0]), TComplexData(v[1]));
            got = b.Real;
            good = closeTo(b.Real, v[2], c.Tolerance) && b.Imaginary == 0.0 && evalState().ErrorText.isEmpty();
            if (!good && c.Function == QLatin1String("betareach") && evalState().ErrorText == "argument trop grand") {
                good = true;
                ++refused;
            }
        }
        if (!good && ++bad <= 20)
            ADD_FAILURE() << "line " << c.Line << " " << c.Function.toStdString() << ": " << std::setprecision(17)
                          << got << " for " << v.back() << " " << evalState().ErrorText.toStdString();
    }
    EXPECT_EQ(bad, 0);
    EXPECT_LT(refused, 7); // some of the far pairs have a route
}

// Far from the real axis (|Im z| from 100 to 1e300, Re z from -200.5 to 3.25): gamma and beta
// within Lanczos' level of the modulus, or both parts below the normal range where the value is.
// Left of the imaginary axis the reflection's Γ(1 − z) and sin(πz) leave the doubles from
// |Im z| = 226 on (gamma(250i) was 0, from 480 on NaN + NaNi; beta(0.5; 300i) was refused).
TEST_F(GammaFamily, GammaAndBetaFarFromTheRealAxis)
{
    const std::vector<PoleCase> cases = readPoleCases("gammafar_cases.txt");
    ASSERT_GT(cases.size(), 200u);
    int bad = 0;
    for (const PoleCase &c : cases) {
        evalState().reset();
        const std::vector<double> &v = c.Numbers;
        const bool beta = c.Function == QLatin1String("cbeta");
        const TComplexData g = beta ? ComplexBeta({v[0], v[1]}, {v[2], v[3]}) : ComplexGamma({v[0], v[1]});
        const std::complex<double> got(g.Real, g.Imaginary), want(v[v.size() - 2], v.back());
        const bool good = c.Tolerance == 0
                              ? std::max(std::fabs(got.real()), std::fabs(got.imag())) < std::numeric_limits<double>::min()
                              : std::abs(got - want) <= c.Tolerance * std::abs(want);
        if ((!good || !evalState().ErrorText.isEmpty()) && ++bad <= 20)
            ADD_FAILURE() << "line " << c.Line << " " << c.Function.toStdString() << ": " << std::setprecision(17)
                          << got << " for " << want << " " << evalState().ErrorText.toStdString();
    }
    EXPECT_EQ(bad, 0);
}

// Only the whole numbers <= 0 are poles of polygamma, whatever rounding x + N + 1 does: one
// ulp beside them a value (checked above), at them the message and the stated value.
TEST_F(GammaFamily, PolygammaPolesAreTheWholeNumbersThemselves)
{
    for (int64_t n = 0; n <= 5; ++n)
        for (double x : {-1.0, -2.0, -8.0, -999.0, -1e20}) {
            evalState().reset();
            EXPECT_EQ(Polygamma(n, x), 1.7014117331926443e38) << n << " " << x;
            EXPECT_EQ(evalState().ErrorText, "singularité") << n << " " << x;
            if (x < -0x1p52)
                continue; // every double there is a whole number
            for (double beside : {std::nextafter(x, 0.0), std::nextafter(x, -HUGE_VAL)}) {
                evalState().reset();
                EXPECT_TRUE(std::isfinite(Polygamma(n, beside))) << n << " " << beside;
                EXPECT_TRUE(evalState().ErrorText.isEmpty()) << n << " " << beside;
            }
        }
}
