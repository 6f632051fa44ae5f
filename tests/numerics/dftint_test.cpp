#include "numerics/dftint.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <numbers>

using namespace jorvane;

namespace {

constexpr double Pi = std::numbers::pi;

// Plain Lagrange interpolation through the six spectrum points (an independent stand-in
// for the operators' rational interpolation).
TComplexData lagrange(std::span<const double> x, std::span<const TComplexData> y, double at)
{
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        double w = 1.0;
        for (size_t j = 0; j < x.size(); ++j)
            if (j != i)
                w *= (at - x[j]) / (x[i] - x[j]);
        sum += w * std::complex<double>(y[i].Real, y[i].Imaginary);
    }
    return {sum.real(), sum.imag()};
}

struct DFTIntTest : ::testing::Test {
    void SetUp() override
    {
        evalState().reset();
        dftIntCache().reset();
    }
    void TearDown() override
    {
        evalState().reset();
        dftIntCache().reset();
    }
    std::complex<double> run(const FourierIntegrand &f, const void *key, int m, int s, double nu, double a, double b,
                             DFTIntStatus expected = DFTIntStatus::Ok)
    {
        TComplexData r;
        EXPECT_EQ(DFTInt(f, key, m, s, r, nu, b, a, lagrange), expected);
        return {r.Real, r.Imaginary};
    }
};

TComplexData gaussian(double t) { return {std::exp(-Pi * t * t), 0.0}; }

} // namespace

TEST_F(DFTIntTest, GaussianIsItsOwnTransform)
{
    // The cubic scheme is exact to O((2πν·δ)⁴): about 1e-4 at ν = 1 with 64 intervals on [−3, 3].
    // Between the bins (ν·8(b − a) not whole) the six-point interpolation of the spectrum,
    // oversampled 8 times, adds about 1e-5 whatever M is.
    const int key = 0;
    EXPECT_NEAR(std::abs(run(gaussian, &key, 64, -1, 0.0, -3, 3) - 1.0), 0.0, 1e-7);
    EXPECT_NEAR(std::abs(run(gaussian, &key, 64, -1, 1.0, -3, 3) - std::exp(-Pi)), 0.0, 1e-4);
    EXPECT_NEAR(std::abs(run(gaussian, &key, 64, -1, 0.37, -3, 3) - std::exp(-Pi * 0.37 * 0.37)), 0.0, 1e-4);
    EXPECT_EQ(dftIntCache().transformsComputed(), 1);
    for (double nu : {18.0 / 48, 1.0, 120.0 / 48})
        EXPECT_NEAR(std::abs(run(gaussian, &key, 1024, -1, nu, -3, 3) - std::exp(-Pi * nu * nu)), 0.0, 1e-8) << nu;
    EXPECT_NEAR(std::abs(run(gaussian, &key, 1024, -1, 0.37, -3, 3) - std::exp(-Pi * 0.37 * 0.37)), 0.0, 2e-5);
}

TEST_F(DFTIntTest, DirectionAndShift)
{
    // e^{−π(t−1)²} has the transform e^{∓2πiν}·e^{−πν²} for the direction ∓.
    auto shifted = [](double t) { return TComplexData(std::exp(-Pi * (t - 1) * (t - 1)), 0.0); };
    const int key = 0;
    for (int s : {-1, 1})
        for (double nu : {19.0 / 64, -77.0 / 64}) {
            const std::complex<double> want = std::polar(std::exp(-Pi * nu * nu), s * 2 * Pi * nu);
            EXPECT_NEAR(std::abs(run(shifted, &key, 1024, s, nu, -3, 5) - want), 0.0, 1e-8) << s << " " << nu;
        }
}

TEST_F(DFTIntTest, TailsCarrySlowDecay)
{
    // 1/(1 + t²) has the transform π·e^{−2π|ν|}; a sixth of its area lies outside [−4, 4].
    auto lorentz = [](double t) { return TComplexData(1.0 / (1.0 + t * t), 0.0); };
    const int key = 0;
    for (double nu : {0.25, 0.5})
        EXPECT_NEAR(std::abs(run(lorentz, &key, 256, -1, nu, -4, 4) - Pi * std::exp(-2 * Pi * nu)), 0.0, 1e-4) << nu;
    // At ν = 0 the model stops at the last nodes (beyond t = ±58): 1/t² loses about 0.03 there.
    EXPECT_NEAR(std::abs(run(lorentz, &key, 256, -1, 0.0, -4, 4) - Pi), 0.0, 4e-2);
    EXPECT_GT(std::abs(run(lorentz, &key, 256, -1, 0.0, -4, 4)), 2 * std::atan(4.0) + 0.4);
}

TEST_F(DFTIntTest, RealBoundsAndBoundsAtZero)
{
    // 0.16 − t² on [−0.4, 0.4] and 0 outside: its area is 0.128 − 0.128/3.
    auto bump = [](double t) { return TComplexData(std::max(0.0, 0.16 - t * t), 0.0); };
    const int key = 0;
    EXPECT_NEAR(std::abs(run(bump, &key, 64, -1, 0.0, -0.4, 0.4) - (0.128 - 0.128 / 3)), 0.0, 1e-9);
    // A bound at 0 ends the integral there: the tail beyond it counts for nothing, so half
    // of the Gaussian's area is left.
    const int other = 0;
    EXPECT_NEAR(std::abs(run(gaussian, &other, 64, -1, 0.0, 0.0, 3.0) - 0.5), 0.0, 2e-3);
    EXPECT_NEAR(std::abs(run(gaussian, &other, 64, -1, 0.0, -3.0, 0.0) - 0.5), 0.0, 2e-3);
    // A function that jumps at a bound at 0: exp(-t) from 0 on, whose transform at 0.1 is
    // 1/(1 + 0.2·pi·i) = 0.716956800324898 - 0.450477243368389i.
    const int jump = 0;
    const auto decay = [](double t) { return TComplexData(t >= 0 ? std::exp(-t) : 0.0, 0.0); };
    const std::complex<double> want(0.7169568003248977538, -0.4504772433683886389);
    EXPECT_NEAR(std::abs(run(decay, &jump, 1024, -1, 0.1, 0.0, 20.0) - want), 0.0, 1e-8);
    run(gaussian, &other, 64, -1, 0.0, 1.0, 1.0, DFTIntStatus::CorrectionOutOfDomain);
}

TEST_F(DFTIntTest, FrequencyBeyondNyquistRefused)
{
    const int key = 0;
    // M = 64 on [−3, 3]: the Nyquist frequency is 64/12 = 5.33.
    run(gaussian, &key, 64, -1, 5.3, -3, 3);
    EXPECT_EQ(run(gaussian, &key, 64, -1, 5.4, -3, 3, DFTIntStatus::OutOfDomain), std::complex<double>(0.0));
    run(gaussian, &key, 64, -1, -5.4, -3, 3, DFTIntStatus::OutOfDomain);
}

TEST_F(DFTIntTest, RecordsAreKeyedAndChecked)
{
    const int curveA = 0, curveB = 0;
    auto wide = [](double t) { return TComplexData(std::exp(-Pi * t * t / 4), 0.0); };
    // Two curves drawn column by column, interleaved: one transform each, never the other's.
    for (double nu = -1; nu <= 1; nu += 0.25) {
        EXPECT_NEAR(std::abs(run(gaussian, &curveA, 64, -1, nu, -3, 3) - std::exp(-Pi * nu * nu)), 0.0, 1e-4);
        EXPECT_NEAR(std::abs(run(wide, &curveB, 64, -1, nu, -6, 6) - 2 * std::exp(-4 * Pi * nu * nu)), 0.0, 2e-4);
    }
    EXPECT_EQ(dftIntCache().transformsComputed(), 2);

    // Same expression, other point count or direction: a record of its own.
    run(gaussian, &curveA, 128, -1, 0.0, -3, 3);
    run(gaussian, &curveA, 64, 1, 0.0, -3, 3);
    EXPECT_EQ(dftIntCache().transformsComputed(), 4);

    ClearDFTIntCache();
    run(gaussian, &curveA, 64, -1, 0.0, -3, 3);
    EXPECT_EQ(dftIntCache().transformsComputed(), 5);
}

TEST_F(DFTIntTest, IntegrandDependingOnThePlottedVariable)
{
    // ffourier(exp(−π·x·t²); …; x) plotted against x: the integrand changes with every column.
    const int key = 0;
    double x = 0;
    auto scaled = [&x](double t) { return TComplexData(std::exp(-Pi * x * t * t), 0.0); };
    for (x = 0.5; x <= 2.0; x += 0.5)
        EXPECT_NEAR(std::abs(run(scaled, &key, 128, -1, x, -6, 6) - std::exp(-Pi * x) / std::sqrt(x)), 0.0, 1e-4) << x;
}

TEST_F(DFTIntTest, FailingPointsAreZeroAndCallerTextsKept)
{
    evalState().DeferredErrorText = QStringLiteral("asec: |x=0, argument non valide");
    const int key = 0;
    // A function undefined for t > 3 (it says so through the error texts) counts as 0 there.
    auto partial = [](double t) {
        if (t > 3) {
            evalState().MathErrorText = MachineErrorText();
            return TComplexData(1e300, 0.0);
        }
        return gaussian(t);
    };
    EXPECT_NEAR(std::abs(run(partial, &key, 64, -1, 0.0, -3, 3) - 1.0), 0.0, 1e-7);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("asec: |x=0, argument non valide"));
    EXPECT_TRUE(evalState().MathErrorText.isEmpty());
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(DFTIntTest, EndCorrectionsSmallAndLargeAngleAgree)
{
    // The series for small θ and the closed form meet at θ = 0.05 without a visible step.
    const std::array<TComplexData, 8> ends = {TComplexData(1, 0.5), 2, 3, 4, 5, 6, 7, TComplexData(8, -1)};
    const DFTCorrectionResult lo = DFTCorrection(ends, (0.05 - 1e-12) / 0.1, 0.1, 0, 0.001);
    const DFTCorrectionResult hi = DFTCorrection(ends, (0.05 + 1e-12) / 0.1, 0.1, 0, 0.001);
    EXPECT_NEAR(lo.corfac, hi.corfac, 1e-9);
    EXPECT_NEAR(lo.corre, hi.corre, 1e-9);
    EXPECT_NEAR(lo.corim, hi.corim, 1e-9);
    // corfac is W(θ) = 1 − 11θ⁴/720 + 23θ⁶/15120 − …
    EXPECT_NEAR(DFTCorrection(ends, 0.3 / 0.1, 0.1, 0, 1).corfac,
                1 - 11 * std::pow(0.3, 4) / 720 + 23 * std::pow(0.3, 6) / 15120, 1e-8);
    EXPECT_FALSE(DFTCorrection(ends, 1, 0.1, 1, 1).Ok);
    EXPECT_FALSE(DFTCorrection(ends, 40, 0.1, 0, 1).Ok);
}

TEST_F(DFTIntTest, NestedIntegralHasItsOwnRecord)
{
    // The outer integrand is itself ffourier(e^{−πs²}; …; t) = e^{−πt²}; beyond the inner
    // Nyquist frequency the inner call refuses and the outer sees 0 (the true value is ~0 there).
    const int inner = 0, outer = 0;
    auto innerTransform = [&](double t) {
        TComplexData r;
        if (DFTInt(gaussian, &inner, 64, -1, r, t, 3, -3, lagrange) != DFTIntStatus::Ok)
            return ComplexZero;
        return r;
    };
    for (double nu : {0.0, 0.5}) {
        TComplexData r;
        ASSERT_EQ(DFTInt(innerTransform, &outer, 64, -1, r, nu, 3, -3, lagrange), DFTIntStatus::Ok);
        EXPECT_NEAR(std::abs(std::complex<double>(r.Real, r.Imaginary) - std::exp(-Pi * nu * nu)), 0.0, 2e-4) << nu;
    }
    EXPECT_EQ(dftIntCache().recordCount(), 2u);
    EXPECT_EQ(dftIntCache().transformsComputed(), 2);
}
