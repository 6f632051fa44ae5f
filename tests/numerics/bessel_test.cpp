#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iomanip>
#include <limits>
#include <vector>

#include "../support/datalines.h"
#include "numerics/bessel.h"
#include "quadrature.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

constexpr double kEps = 1e-10; // the design value of the Bessel precision

class Bessel : public ::testing::Test {
protected:
    void SetUp() override { evalState().reset(); }
    void TearDown() override { evalState().reset(); }
};

// Power series of J_ν (sign -1) and I_ν (sign +1), summed in long double.
double seriesJI(double nu, double x, int sign)
{
    long double sum = 0, term = std::pow(x / 2.0L, nu) / std::tgamma(nu + 1.0);
    for (int k = 0; k < 200; ++k) {
        sum += term;
        term *= sign * (x / 2.0L) * (x / 2.0L) / ((k + 1.0L) * (k + 1.0L + nu));
    }
    return static_cast<double>(sum);
}
double refJ(double nu, double x) { return seriesJI(nu, x, -1); }
double refY(double nu, double x)
{
    return (refJ(nu, x) * std::cos(nu * M_PI) - refJ(-nu, x)) / std::sin(nu * M_PI);
}
double refI(double nu, double x) { return seriesJI(nu, x, 1); }
double refK(double nu, double x) { return M_PI / 2 * (refI(-nu, x) - refI(nu, x)) / std::sin(nu * M_PI); }

} // namespace

TEST_F(Bessel, PublishedValues)
{
    struct Case {
        double (*f)(double, double, double);
        double nu, x, expected;
    };
    const Case cases[] = {
        {BesselJnu, 0.5, 1.0, 0.6713967071}, {BesselYnu, 1.0, 2.0, -0.1070324315},
        {BesselJnu, 1.0, 1.0, 0.44005058574493355}, {BesselKnu, 1.0, 1.0, 0.6019072301972346},
        {BesselInu, 1.0, 1.0, 0.5651591039924851}, {BesselKnu, 2.0, 2.0, 0.2537597545660559},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(c.f(c.nu, c.x, kEps), c.expected, 1e-9) << c.nu << " " << c.x;
    // Order 0 goes to the routines directly (the operators refuse it).
    const BesselPair jy0 = BESSELJY(1.0, 0.0, kEps);
    EXPECT_NEAR(jy0.first, 0.7651976865579666, 1e-9);
    EXPECT_NEAR(jy0.second, 0.08825696421567696, 1e-9);
    const BesselPair jy10 = BESSELJY(10.0, 0.0, kEps);
    EXPECT_NEAR(jy10.first, -0.2459357644513483, 1e-9);
    EXPECT_NEAR(jy10.second, 0.05567116728359939, 1e-9);
    const BesselPair ik0 = BESSELIK(1.0, 0.0, kEps);
    EXPECT_NEAR(ik0.second, 0.4210244382, 1e-9);
    EXPECT_NEAR(ik0.first, 1.2660658777520084, 1e-9);
    EXPECT_NEAR(BESSELIK(2.0, 0.0, kEps).second, 0.11389387274953344, 1e-9);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    EXPECT_TRUE(evalState().DeferredErrorText.isEmpty());
}

TEST_F(Bessel, RealOrdersAgainstPowerSeries)
{
    for (double nu : {0.3, 1.7, 2.5, 3.25, -0.3, -1.7}) {
        for (double x : {0.5, 1.5, 2.0, 3.0, 6.0}) {
            const double j = refJ(nu, x), y = refY(nu, x), i = refI(nu, x), k = refK(std::fabs(nu), x);
            EXPECT_NEAR(BesselJnu(nu, x, kEps), j, 1e-9 * std::max(1.0, std::fabs(j))) << nu << " " << x;
            EXPECT_NEAR(BesselYnu(nu, x, kEps), y, 1e-9 * std::max(1.0, std::fabs(y))) << nu << " " << x;
            EXPECT_NEAR(BesselInu(nu, x, kEps), i, 1e-9 * std::max(1.0, std::fabs(i))) << nu << " " << x;
            // K comes from a difference of two I's of size e^x: judge it on that scale.
            EXPECT_NEAR(BesselKnu(nu, x, kEps), k, 1e-12 * std::exp(x) + 1e-9 * k) << nu << " " << x;
        }
    }
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

// J₋ₙ = (−1)ⁿ·Jₙ and I₋ₙ = Iₙ: the reflection formulas must not leave the huge Y or K of a
// small x behind, multiplied by a sin(nπ) that is 1e-16·n in doubles instead of 0 (J₋₁₀(1) was
// −1.5e-7 for 2.6e-10). Each value is the one of the positive order, and within the routines'
// precision (five Chebyshev terms in Temme's gamma factors, ε = 1e-10) of mpmath.besselj and
// mpmath.besseli at 40 digits.
TEST_F(Bessel, NegativeWholeOrders)
{
    struct Case {
        double (*f)(double, double, double);
        double nu, x, expected;
    };
    const Case cases[] = {
        {BesselJnu, -10.0, 1.0, 2.6306151236874532e-10},  {BesselJnu, -5.0, 0.01, -2.6041558159915984e-14},
        {BesselJnu, -3.0, 0.01, -2.083320312532552e-8},   {BesselJnu, -1.0, 3.0, -0.33905895852593646},
        {BesselJnu, -2.0, 5.0, 0.046565116277752216},     {BesselJnu, -7.0, 20.0, 0.18422139772059443},
        {BesselJnu, -4.0, 2.5, 0.073781880054255233},     {BesselJnu, -6.0, 1.5, 0.00022801269539361239},
        {BesselInu, -10.0, 0.1, 2.6917561429221415e-20},  {BesselInu, -3.0, 2.0, 0.21273995923985266},
        {BesselInu, -1.0, 0.5, 0.25789430539089632},      {BesselInu, -4.0, 10.0, 1226.4905377594916},
        {BesselInu, -2.0, 1.5, 0.33783461833568073},
    };
    for (const Case &c : cases) {
        const double v = c.f(c.nu, c.x, kEps), positive = c.f(-c.nu, c.x, kEps);
        const bool flip = c.f == &BesselJnu && std::fmod(c.nu, 2.0) != 0.0;
        EXPECT_EQ(v, flip ? -positive : positive) << c.nu << " " << c.x;
        // At small x (Temme's series) the design precision gives 1e-12; elsewhere the continued
        // fractions stop at the precision asked, which a user may set finer.
        if (c.x <= 1.0)
            EXPECT_NEAR(v, c.expected, 1e-12 * std::fabs(c.expected)) << c.nu << " " << c.x;
        else
            EXPECT_NEAR(v, c.expected, 1e-9 * std::fabs(c.expected)) << c.nu << " " << c.x;
        EXPECT_NEAR(c.f(c.nu, c.x, 1e-14), c.expected, 1e-12 * std::fabs(c.expected)) << c.nu << " " << c.x;
    }
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Bessel, HalfOrdersAndWronskians)
{
    for (double x : {0.3, 1.0, 1.99, 2.0, 7.5, 40.0}) {
        const double a = std::sqrt(2 / (M_PI * x));
        EXPECT_NEAR(BesselJnu(0.5, x, kEps), a * std::sin(x), 1e-9) << x;
        EXPECT_NEAR(BesselYnu(0.5, x, kEps), -a * std::cos(x), 1e-9) << x;
        EXPECT_NEAR(BesselJnu(-0.5, x, kEps), a * std::cos(x), 1e-9) << x;
        const double ke = std::sqrt(M_PI / (2 * x)) * std::exp(-x), ie = a * std::sinh(x);
        // The gamma factors of Temme's series are exact to a double; what is left is the
        // continued fractions' stop at the precision asked.
        EXPECT_NEAR(BesselKnu(0.5, x, kEps), ke, 1e-11 * ke) << x;
        EXPECT_NEAR(BesselInu(0.5, x, kEps), ie, 1e-11 * ie) << x;
        EXPECT_EQ(BesselKnu(-2.3, x, kEps), BesselKnu(2.3, x, kEps));
        EXPECT_NEAR(SphericalJn(0, x, kEps), std::sin(x) / x, 1e-9);
        EXPECT_NEAR(SphericalYn(0, x, kEps), -std::cos(x) / x, 1e-9);
    }
    // J_ν Y_ν+1 - J_ν+1 Y_ν = -2/(πx) and I_ν K_ν+1 + I_ν+1 K_ν = 1/x over a grid of both branches.
    for (double nu : {0.0, 0.3, 1.0, 2.7, 5.0, 12.0}) {
        for (double x : {0.4, 1.7, 2.0, 3.3, 10.0, 30.0, 100.0}) {
            const BesselPair a = BESSELJY(x, nu, kEps), b = BESSELJY(x, nu + 1, kEps);
            EXPECT_NEAR((a.first * b.second - b.first * a.second) * x * M_PI / 2, -1.0, 1e-8) << nu << " " << x;
            const BesselPair c = BESSELIK(x, nu, kEps), d = BESSELIK(x, nu + 1, kEps);
            if (std::isfinite(c.first * d.second)) {
                EXPECT_NEAR((c.first * d.second + d.first * c.second) * x, 1.0, 1e-8) << nu << " " << x;
            }
        }
    }
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Bessel, FailuresGoWhereTheCallerExpects)
{
    EXPECT_EQ(BESSELJY(-1.0, 1.0, kEps).first, 0.0);
    EXPECT_EQ(evalState().DeferredErrorText, "argument(s) non valide(s) dans BESSELJY");
    EXPECT_EQ(BESSELIK(0.0, 1.0, kEps).second, 0.0);
    EXPECT_EQ(evalState().DeferredErrorText, "x<=0 ou nu<=0: argument(s) non valide(s) dans BESSELIK");
    EXPECT_EQ(SphericalJn(-1, 1.0, kEps), 0.0);
    EXPECT_EQ(evalState().DeferredErrorText, "x<=0 ou n<0: argument(s) non valide(s) dans SBESSELJY");
    EXPECT_EQ(BesselInu(2.0, 0.0, kEps), 0.0);
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
    // The first continued fraction needs more than x terms.
    EXPECT_EQ(BesselJnu(1.0, 10000.0, kEps), 0.0);
    EXPECT_EQ(evalState().ErrorText, "x trop grand dans BESSELJY");
    // Orders whose recurrence would run for ever are refused.
    evalState().reset();
    EXPECT_EQ(BesselJnu(1e12, 1.0, kEps), 0.0);
    EXPECT_EQ(evalState().ErrorText, "nu trop grand dans BESSELJY");
    evalState().reset();
    EXPECT_EQ(BesselKnu(1e12, 1.0, kEps), 0.0);
    EXPECT_EQ(evalState().ErrorText, "nu trop grand dans BESSELIK");
    evalState().reset();
    EXPECT_EQ(CHEBEV(-1, 1, nullptr, 0, 2.0), 0.0);
    EXPECT_EQ(evalState().ErrorText, "(x-a)(x-b)>0.0: argument(s) non valide(s) dans CHEBEV");
}

TEST_F(Bessel, AiryFunctions)
{
    struct Case {
        double x, ai, bi;
    };
    const Case cases[] = {{0.0, 0.355028053888, 0.6149266274460007},
                          {1.0, 0.1352924163128814, 1.2074235949528713},
                          {2.0, 0.03492413042327438, 3.2980949999782147},
                          {-1.0, 0.5355608832923521, 0.10399738949694461},
                          {-2.0, 0.22740742820168558, -0.41230258795639846},
                          // Where 2/3·|x|^3/2 leaves the normal doubles, Ai(0) and Bi(0) (mpmath).
                          {1e-215, 0.35502805388781724, 0.61492662744600074},
                          {-1e-216, 0.35502805388781724, 0.61492662744600074},
                          {1e-300, 0.35502805388781724, 0.61492662744600074},
                          {-5e-324, 0.35502805388781724, 0.61492662744600074}};
    for (const Case &c : cases) {
        evalState().reset();
        const AiryPair p = AiryAiBi(c.x, kEps);
        EXPECT_NEAR(p.ai, c.ai, 1e-9) << c.x;
        EXPECT_NEAR(p.bi, c.bi, 1e-9) << c.x;
        EXPECT_EQ(AiryAi(c.x, kEps), p.ai);
        EXPECT_EQ(AiryBi(c.x, kEps), p.bi);
        EXPECT_TRUE(evalState().ErrorText.isEmpty() && evalState().DeferredErrorText.isEmpty()) << c.x;
    }
    // At 0 the constants themselves, to the last digit (Ai(0) cut to 13 digits was 6e-11 off).
    EXPECT_NEAR(AiryAi(0.0, kEps), 0.35502805388781723926, 6e-17);
    EXPECT_NEAR(AiryBi(0.0, kEps), 0.61492662744600073515, 1.2e-16);
}

TEST_F(Bessel, DigammaAgainstKnownValuesAndIdentities)
{
    using C = std::complex<double>;
    auto psi = [](C z) {
        const TComplexData r = ComplexDigamma({z.real(), z.imag()});
        return C(r.Real, r.Imaginary);
    };
    EXPECT_NEAR(psi(1.0).real(), -jorvane::testing::kEulerGamma, 1e-12);
    EXPECT_NEAR(psi(0.5).real(), -1.9635100260, 1e-10);
    // Im ψ(iy) = 1/(2y) + (π/2) coth(πy).
    EXPECT_NEAR(psi(C(0, 1)).imag(), 0.5 + M_PI / 2 / std::tanh(M_PI), 1e-12);
    for (C z : {C(0.3, 0.0), C(2.5, 1.2), C(-3.7, 0.0), C(-1.4, 2.1), C(9.0, -4.0)}) {
        EXPECT_LT(std::abs(psi(z + 1.0) - psi(z) - 1.0 / z), 1e-11) << z;
        // Reflection: ψ(1 - z) - ψ(z) = π cot(πz).
        EXPECT_LT(std::abs(psi(1.0 - z) - psi(z) - M_PI / std::tan(M_PI * z)), 1e-10) << z;
    }
    const TComplexData pole = ComplexDigamma({-2.0, 0.0});
    EXPECT_EQ(pole.Real, 1e308);
    EXPECT_EQ(pole.Imaginary, 0.0);
}

// Beside a pole −n (0 too) ψ(x) ≈ −1/(x + n): the value rests on digits of x + n that π·x and
// the shift to x + 8 and back would round away. Offsets from 1e-15 to 1e-3 on both sides of
// 0, −1, −2, −3 and −10, and two points away from the poles. References: mpmath.digamma at 40
// digits of the double x.
TEST_F(Bessel, DigammaBesideThePoles)
{
    struct Case {
        double x, expected;
    };
    const Case cases[] = {
        {-1e-15, 999999999999999.4}, {1e-15, -1000000000000000.5},
        {-1e-13, 9999999999999.422}, {1e-13, -10000000000000.576},
        {-1e-12, 999999999999.4229}, {1e-12, -1000000000000.5773},
        {-1e-9, 999999999.4227843}, {1e-9, -1000000000.5772156},
        {-1e-6, 999999.4227826903}, {1e-6, -1000000.5772140201},
        {-0.001, 999.4211381978913}, {0.001, -1000.5755719318103},
        {-1.000000000000001, 900719925474099.6}, {-0.999999999999999, -1000799917193443.1},
        {-1.0000000000001, 10007999171934.857}, {-0.9999999999999, -9996891514695.46},
        {-1.000000000001, 999911107320.6927}, {-0.999999999999, -1000022122209.0801},
        {-1.000000001, 999999917.6824201}, {-0.999999999, -1000000027.8591479},
        {-1.000001, 1000000.4228639568}, {-0.999999, -999999.5771842643},
        {-1.001, 1000.4201391970025}, {-0.999, -999.5745709308084},
        {-2.000000000000001, 1125899906842625.0}, {-1.999999999999999, -900719925474098.2},
        {-2.0000000000001, 10007999171935.357}, {-1.9999999999999, -10007999171933.514},
        {-2.000000000001, 999911107321.1927}, {-1.999999999999, -999911107319.3472},
        {-2.000000001, 999999918.1824201}, {-1.999999999, -999999916.3368515},
        {-2.000001, 1000000.9226416622}, {-1.999999, -999999.0772950366},
        {-2.001, 1000.91988932194}, {-1.999, -999.0743208058569},
        {-3.000000000000001, 1125899906842625.2}, {-2.999999999999999, -1125899906842622.8},
        {-3.0000000000001, 10007999171935.691}, {-2.9999999999999, -10007999171933.18},
        {-3.000000000001, 999911107321.5261}, {-2.999999999999, -999911107319.0139},
        {-3.000000001, 999999918.5157535}, {-2.999999999, -999999916.0035182},
        {-3.000001, 1000001.2559748844}, {-2.999999, -999998.7437395476},
        {-3.001, 1001.2531115811869}, {-2.999, -998.7408763243631},
        {-10.000000000000001, 562949953421314.4}, {-9.999999999999999, -562949953421309.6},
        {-10.0000000000001, 10052677739668.637}, {-9.9999999999999, -10052677739663.934},
        {-10.000000000001, 999911107322.6217}, {-9.999999999999, -999911107317.9182},
        {-10.000000001, 999999919.6113884}, {-9.999999999, -999999914.9078833},
        {-10.000001, 1000002.3524977948}, {-9.999999, -999997.6489926167},
        {-10.001, 1002.3485578811336}, {-9.999, -997.6450527120501},
        {3e-8, -33333333.910548949}, {-2.5, 1.1031566406452432},
    };
    for (const Case &c : cases) {
        const TComplexData r = ComplexDigamma(TComplexData(c.x));
        EXPECT_NEAR(r.Real, c.expected, 1e-12 * std::fabs(c.expected)) << c.x;
        EXPECT_EQ(r.Imaginary, 0.0) << c.x;
    }
}

TEST_F(Bessel, PolygammaAgainstZetaValues)
{
    struct Case {
        int n;
        double x, expected;
    };
    const double z3 = 1.2020569031595942;
    const Case cases[] = {{1, 1.0, M_PI * M_PI / 6},     {2, 1.0, -2 * z3},
                          {1, -0.5, M_PI * M_PI / 2 + 4}, {1, 0.5, M_PI * M_PI / 2},
                          {3, 1.0, std::pow(M_PI, 4) / 15}, {0, 0.5, -1.9635100260214235},
                          {1, 100.0, 0.010050166663333571}, {4, 2.0, -24 * (1.0369277551433699 - 1)},
                          // Far to the left the reflection answers with no loop to freeze in:
                          // π²/sin²(πx) − ψ′(1 − x), of which the second is 1e-15.
                          {1, -1e15 + 0.5, M_PI * M_PI}};
    for (const Case &c : cases)
        EXPECT_NEAR(Polygamma(c.n, c.x), c.expected, 1e-10 * std::fabs(c.expected)) << c.n << " " << c.x;
    for (double x : {0.2, 3.3, 20.0})
        EXPECT_NEAR(Polygamma(0, x), ComplexDigamma(TComplexData(x)).Real, 1e-12) << x;
    // ψ^(n)(x + 1) = ψ^(n)(x) + (-1)^n n!/x^(n+1).
    for (int n : {1, 2, 5})
        for (double x : {-2.3, 0.7, 12.5}) {
            const double step = (n % 2 ? -1.0 : 1.0) * std::tgamma(n + 1.0) / std::pow(x, n + 1);
            const double a = Polygamma(n, x + 1), b = Polygamma(n, x) + step;
            EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))) << n << " " << x;
        }
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(Bessel, PolygammaFailures)
{
    struct Case {
        int64_t n;
        double x, result;
        const char *text;
    };
    const Case cases[] = {
        {1, -3.0, 1.7014117331926443e38, "singularité"}, {-1, 2.0, 1e-306, "argument(s) non valide(s)"},
        {2, 0.0, 1e-306, "argument(s) non valide(s)"},    {1, HUGE_VAL, 1e-306, "argument trop grand"},
        {0, -HUGE_VAL, 1e-306, "argument trop grand"},     {35, 100.0, 1e-306, "singularité"},
        {1000000000000LL, 1.5, 1e-306, "argument trop grand"},
    };
    for (const Case &c : cases) {
        evalState().reset();
        EXPECT_EQ(Polygamma(c.n, c.x), c.result) << c.n << " " << c.x;
        EXPECT_EQ(evalState().ErrorText, c.text) << c.n << " " << c.x;
    }
    // Past order 34 the asymptotic branch is refused for every x; up to it a large x has its
    // value (polygamma(20; 100), polygamma(1; 2e19): farout_cases.txt).
    evalState().reset();
    Polygamma(40, 5.0);
    EXPECT_EQ(evalState().ErrorText, "singularité");
}

namespace {

// A line of data/besselsmall_cases.txt (written by besselsmall_cases.py beside it with mpmath):
// the function, its arguments, the expected parts and the relative tolerance, "underflow" for a
// value below the normal range of doubles or "overflow" for one beyond them.
struct SmallCase {
    std::string Function;
    std::vector<double> Numbers; // the arguments, then the expected parts
    enum { Value, Underflow, Overflow } Kind = Value;
    double Tolerance = 0;
    int Line = 0;
};

std::vector<SmallCase> readSmallCases()
{
    std::vector<SmallCase> cases;
    for (const auto &[number, fields] : ReadDataLines(QStringLiteral(JORVANE_TEST_DATA "/besselsmall_cases.txt"))) {
        SmallCase c;
        c.Line = number;
        c.Function = fields.first().toStdString();
        bool ok = fields.size() >= 4;
        for (qsizetype i = 1; ok && i + 1 < fields.size(); ++i)
            c.Numbers.push_back(fields[i].toDouble(&ok));
        if (fields.last() == QLatin1String("underflow"))
            c.Kind = SmallCase::Underflow;
        else if (fields.last() == QLatin1String("overflow"))
            c.Kind = SmallCase::Overflow;
        else if (ok)
            c.Tolerance = fields.last().toDouble(&ok);
        if (!ok || c.Numbers.size() != (c.Function == "digamma" ? 4u : 3u)) {
            ADD_FAILURE() << "unreadable line " << number;
            continue;
        }
        cases.push_back(c);
    }
    return cases;
}

bool matches(const SmallCase &c, double got, double expected)
{
    switch (c.Kind) {
    case SmallCase::Underflow:
        return std::fabs(got) < std::numeric_limits<double>::min();
    case SmallCase::Overflow:
        return got == expected;
    case SmallCase::Value:
        break;
    }
    return std::fabs(got - expected) <= c.Tolerance * std::fabs(expected);
}

} // namespace

// J, Y, I and K of orders of both signs at x from 0.1 down to the smallest double, the spherical
// functions too, within 1e-12 of mpmath, 0 where the value underflows and the infinity of its sign where it
// overflows: Temme's series for Y of an order near -1/2 cancels terms of size x^-1/2, and the
// Wronskian gave J from it (jnu(0.5;1e-50) was INF, jnu(2.5;1e-150) NaN). High orders at x
// from 0.5 to 50 within 1e-9 (the continued fractions stop at the precision asked), where the
// downward recurrence overflowed (jnu(300;3) was NaN). digamma of moduli 1
// to 1.7e308 in all directions, through the reflection on the left, and of tiny moduli, each
// part within 1e-12: |z|^2 overflowed from 1.3e154 on (digamma(1e300) was INF).
TEST_F(Bessel, SmallArgumentsAndDigammaFarOut)
{
    const std::vector<SmallCase> cases = readSmallCases();
    ASSERT_GT(cases.size(), 2000u);
    int bad = 0;
    for (const SmallCase &c : cases) {
        evalState().reset();
        const std::vector<double> &v = c.Numbers;
        std::vector<double> got;
        if (c.Function == "digamma") {
            const TComplexData z = ComplexDigamma({v[0], v[1]});
            got = {z.Real, z.Imaginary};
        } else if (c.Function == "sjn" || c.Function == "syn") {
            const auto n = static_cast<int64_t>(v[0]);
            got = {c.Function == "sjn" ? SphericalJn(n, v[1], kEps) : SphericalYn(n, v[1], kEps)};
        } else {
            double (*f)(double, double, double) = c.Function == "jnu"   ? BesselJnu
                                                  : c.Function == "ynu" ? BesselYnu
                                                  : c.Function == "inu" ? BesselInu
                                                                        : BesselKnu;
            got = {f(v[0], v[1], kEps)};
        }
        bool good = evalState().ErrorText.isEmpty() && evalState().DeferredErrorText.isEmpty();
        for (size_t i = 0; i < got.size(); ++i)
            good = good && matches(c, got[i], v[v.size() - got.size() + i]);
        if (!good && ++bad <= 30) {
            ADD_FAILURE() << "line " << c.Line << " " << c.Function << std::setprecision(17) << " " << v[0] << " "
                          << v[1] << ": " << got[0] << (got.size() > 1 ? " " + std::to_string(got[1]) : "")
                          << " for " << v[v.size() - got.size()] << " " << evalState().ErrorText.toStdString();
        }
    }
    EXPECT_EQ(bad, 0) << "of " << cases.size();
}
