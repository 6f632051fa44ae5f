/*
 * Checks a fast Fourier transform against the direct sum, then transforms of a sampled callable
 * and of a table against integrals known in closed form. For n points these two fill n + 1 rows of
 * frequency and value, from -1/(2δ) to 1/(2δ) for sample step δ, with ν = 0 in the middle row n/2.
 * Bad ranges and short tables come back as a FourierStatus, whereas a sample that throws leaves
 * the status Ok and sets evalState().ErrorText.
 */
#include "numerics/fft.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>

using namespace jorvane;

TEST(FFT, MatchesDirectSum)
{
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {2, 4, 8, 32, 256})
        for (int s : {-1, 1}) {
            std::vector<std::complex<double>> x(static_cast<size_t>(n));
            // The array is used from index 1: point j has its real part at 2j + 1 and its
            // imaginary part at 2j + 2. For n = 2 that fills 1 to 4 of five entries.
            std::vector<double> a(size_t(2 * n + 1), 0.0);
            for (int j = 0; j < n; ++j) {
                x[size_t(j)] = {u(gen), u(gen)};
                a[size_t(2 * j + 1)] = x[size_t(j)].real();
                a[size_t(2 * j + 2)] = x[size_t(j)].imag();
            }
            // The transform overwrites a, so x keeps the input for the direct sum. s is the sign
            // of the exponent, and neither direction divides by n.
            FFT(a, n, s);
            for (int k = 0; k < n; ++k) {
                std::complex<double> direct = 0.0;
                for (int j = 0; j < n; ++j)
                    direct += x[size_t(j)] * std::polar(1.0, s * 2.0 * std::numbers::pi * j * k / n);
                EXPECT_NEAR(a[size_t(2 * k + 1)], direct.real(), 1e-12 * n) << "n=" << n << " k=" << k;
                EXPECT_NEAR(a[size_t(2 * k + 2)], direct.imag(), 1e-12 * n) << "n=" << n << " k=" << k;
            }
        }
}

TEST(FFT, PointCount)
{
    // The argument is a base-2 exponent, rounded and held between 1 and 16: -3 gives 2 points and
    // 20 gives 65536. Halves go to the even neighbour, so 2.5 becomes 2 (4 points) and 3.5 becomes
    // 4 (16 points).
    const std::pair<double, int> cases[] = {{0, 2}, {-3, 2}, {1, 2}, {2.5, 4}, {3.5, 16}, {6, 64}, {20, 65536}};
    for (const auto &[l, n] : cases)
        EXPECT_EQ(FourierPointCount(l), n) << l;
}

TEST(FourierFunctionTransform, ConstantOnFourPoints)
{
    evalState().reset();
    std::vector<FourierRow> rows;
    ASSERT_EQ(FourierFunctionTransform([](double) { return ComplexOne; }, -1, 1, 2, -1, rows), FourierStatus::Ok);
    ASSERT_EQ(rows.size(), 5u);
    // Both ends are sampled, so four points on -1 .. 1 have step 2/3 and the frequencies are k /
    // (4·2/3) = 0.375k for k = -2 .. 2.
    const double nu[5] = {-0.75, -0.375, 0, 0.375, 0.75};
    for (int r = 0; r < 5; ++r) {
        EXPECT_NEAR(rows[size_t(r)].Frequency.Real, nu[r], 1e-15);
        // Four samples of step 2/3: only the frequency 0 is hit, with 4·2/3.
        EXPECT_NEAR(std::abs(std::complex<double>(rows[size_t(r)].Value.Real, rows[size_t(r)].Value.Imaginary)),
                    r == 2 ? 8.0 / 3.0 : 0.0, 1e-14);
    }
}

TEST(FourierFunctionTransform, BoundsAreNotRounded)
{
    evalState().reset();
    std::vector<FourierRow> rows;
    EXPECT_EQ(FourierFunctionTransform([](double) { return ComplexOne; }, 2, 2, 3, -1, rows), FourierStatus::EqualBounds);
    // 0.4 .. 0.6 is a proper range; 8 samples of step 0.2/7 give ν = 0 the value 8·0.2/7.
    ASSERT_EQ(FourierFunctionTransform([](double) { return ComplexOne; }, 0.6, 0.4, 3, -1, rows), FourierStatus::Ok);
    EXPECT_NEAR(rows[4].Value.Real, 8 * 0.2 / 7, 1e-14);
    // The last row is 1/(2δ) = 17.5 for δ = 0.2/7. Although the bounds were given in descending
    // order, the frequency and the integral stay positive.
    EXPECT_NEAR(rows[8].Frequency.Real, 1 / (2 * 0.2 / 7), 1e-9);
}

TEST(FourierFunctionTransform, FailingSampleStopsLaterSamples)
{
    evalState().reset();
    // Set beforehand to show that a failing sample leaves the deferred text untouched.
    evalState().DeferredErrorText = QStringLiteral("asec: |x=0, argument non valide");
    int calls = 0;
    auto f = [&](double t) -> TComplexData {
        ++calls;
        if (t > 0.5)
            throw std::runtime_error("overflow");
        return ComplexOne;
    };
    std::vector<FourierRow> rows;
    // The exception must not escape: the status stays Ok, and the error text carries the failure.
    ASSERT_EQ(FourierFunctionTransform(f, 0, 1, 2, -1, rows), FourierStatus::Ok);
    EXPECT_EQ(evalState().ErrorText, MachineErrorText());
    EXPECT_EQ(calls, 3); // samples 0, 1/3 and 2/3; the last is 0 without a call
    // Two samples of 1 with step 1/3 remain: ν = 0 has the value 2/3.
    EXPECT_NEAR(rows[2].Value.Real, 2.0 / 3.0, 1e-15);
    EXPECT_EQ(evalState().DeferredErrorText, QStringLiteral("asec: |x=0, argument non valide"));
    evalState().reset();
}

TEST(FourierTableTransform, GaussianSamplesInBothOrders)
{
    // e^{−πt²} is its own transform; its rectangle sums are exact to rounding.
    std::vector<double> t;
    // The samples run from -4 to 3.875. At the ends the Gaussian is down to about e^(-16π), or
    // 1e-22, so cutting it off there does not show at 1e-12.
    std::vector<TComplexData> v;
    for (int j = 0; j < 64; ++j) {
        t.push_back(-4.0 + j / 8.0);
        v.emplace_back(std::exp(-std::numbers::pi * t.back() * t.back()), 0.0);
    }
    std::vector<FourierRow> rows;
    ASSERT_EQ(FourierTableTransform(t, v, -1, rows), FourierStatus::Ok);
    ASSERT_EQ(rows.size(), 65u);
    // ν_k = k/(64·1/8): row 32 is ν = 0, row 40 is ν = 1.
    EXPECT_NEAR(rows[32].Frequency.Real, 0.0, 1e-15);
    EXPECT_NEAR(rows[40].Frequency.Real, 1.0, 1e-15);
    EXPECT_NEAR(rows[32].Value.Real, 1.0, 1e-12);
    EXPECT_NEAR(rows[40].Value.Real, std::exp(-std::numbers::pi), 1e-12);
    EXPECT_NEAR(rows[40].Value.Imaginary, 0.0, 1e-12);

    // Abscissae and values are reversed together to keep the pairs matched; row 40 must still mean
    // ν = +1.
    std::reverse(t.begin(), t.end());
    std::reverse(v.begin(), v.end());
    std::vector<FourierRow> backwards;
    ASSERT_EQ(FourierTableTransform(t, v, -1, backwards), FourierStatus::Ok);
    // Descending abscissae −4 + 63/8 .. −4: a shifted grid, same integral.
    EXPECT_NEAR(backwards[32].Value.Real, 1.0, 1e-12);
    EXPECT_NEAR(backwards[40].Frequency.Real, 1.0, 1e-15);
    EXPECT_NEAR(backwards[40].Value.Real, std::exp(-std::numbers::pi), 1e-12);
    EXPECT_NEAR(backwards[40].Value.Imaginary, 0.0, 1e-12);
}

TEST(FourierTableTransform, ShiftedSampleTurnsThePhase)
{
    // One sample of 1 at t = 0.25 (then zeros): F(ν) = δ·e^{−2πiν·0.25}.
    const std::vector<double> t = {0.25, 0.5, 0.75, 1.0};
    const std::vector<TComplexData> v = {ComplexOne, ComplexZero, ComplexZero, ComplexZero};
    std::vector<FourierRow> rows;
    ASSERT_EQ(FourierTableTransform(t, v, -1, rows), FourierStatus::Ok);
    for (const FourierRow &row : rows) {
        // The step is 0.25, so the rows fall on ν = -2 .. 2. At ν = 1 the phase is -π/2 and the
        // value -0.25i; ignoring the starting abscissa would give 0.25 in each row.
        const std::complex<double> want = 0.25 * std::polar(1.0, -2 * std::numbers::pi * row.Frequency.Real * 0.25);
        EXPECT_NEAR(row.Value.Real, want.real(), 1e-15);
        EXPECT_NEAR(row.Value.Imaginary, want.imag(), 1e-15);
    }
    // Two equal abscissae leave no range to integrate over, and a single sample defines no step;
    // the two cases have separate statuses.
    EXPECT_EQ(FourierTableTransform(std::vector<double>{1, 1}, std::vector<TComplexData>{1, 2}, -1, rows),
              FourierStatus::EqualBounds);
    EXPECT_EQ(FourierTableTransform(std::vector<double>{1}, std::vector<TComplexData>{1}, -1, rows),
              FourierStatus::TooFewSamples);
}
