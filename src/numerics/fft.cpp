/*
 * Approximates Fourier integrals by a discrete sum over evenly spaced samples. Both transforms
 * pack their complex samples into a flat array from index 1, run FFT on it in place, then let
 * FourierRows scale the bins and correct for the first abscissa. The sign s has to be the same in
 * both steps. On a status other than Ok, rows is left empty.
 */
#include "numerics/fft.h"

#include "common/maths/rounding.h"
#include "numerics/fouriersampling.h"
#include "values/evalstate.h"

#include <algorithm>
#include <complex>
#include <cmath>
#include <numbers>
#include <utility>

namespace jorvane {

void FFT(std::vector<double> &a, int n, int s)
{
    const int nn = 2 * n;
    if (n < 1 || int(a.size()) < nn + 1)
        return;
    // For each i, j is the matching bit-reversed position; swapping only when j > i keeps a pair
    // from being swapped back. With n = 4, j runs 1, 5, 3, 7, so only samples 1 and 2 trade
    // places.
    int j = 1;
    for (int i = 1; i < nn; i += 2) {
        if (j > i) {
            std::swap(a[size_t(j)], a[size_t(i)]);
            std::swap(a[size_t(j + 1)], a[size_t(i + 1)]);
        }
        int m = n;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    int mmax = 2;
    while (nn > mmax) {
        const int step = 2 * mmax;
        const long double theta = s * 2.0L * std::numbers::pi_v<long double> / mmax;
        const double half = double(std::sin(0.5L * theta));
        // This is cos θ − 1 written as −2·sin²(θ/2), which keeps its digits when θ is small and a
        // direct subtraction would cancel.
        const double wpr = -2.0 * half * half;
        const double wpi = double(std::sin(theta));
        double wr = 1.0, wi = 0.0;
        for (int m = 1; m < mmax; m += 2) {
            for (int i = m; i <= nn; i += step) {
                const int k = i + mmax;
                const double tr = wr * a[size_t(k)] - wi * a[size_t(k + 1)];
                const double ti = wr * a[size_t(k + 1)] + wi * a[size_t(k)];
                // The upper element is written first, while a[i] still holds the old value both
                // results need.
                a[size_t(k)] = a[size_t(i)] - tr;
                a[size_t(k + 1)] = a[size_t(i + 1)] - ti;
                a[size_t(i)] += tr;
                a[size_t(i + 1)] += ti;
            }
            const double wtemp = wr;
            wr = wr + (wr * wpr - wi * wpi);
            wi = wi + (wi * wpr + wtemp * wpi);
        }
        mmax = step;
    }
}

TComplexData FourierPhaseFactor(int k, int n, double delta, double t0, int s)
{
    const double phi = double(s * 2.0L * std::numbers::pi_v<long double> * k * t0 / (delta * n));
    return {delta * std::cos(phi), delta * std::sin(phi)};
}

int FourierPointCount(double l)
{
    const int64_t rounded = RoundToInt64(l);
    const int64_t clamped = std::clamp<int64_t>(rounded == INT64_MIN ? 1 : rounded, 1, 16);
    return 1 << clamped;
}

std::vector<FourierRow> FourierRows(const std::vector<double> &transformed, int n, double delta, double t0, int s)
{
    std::vector<FourierRow> rows;
    rows.reserve(size_t(n) + 1);
    const double step = std::fabs(delta);
    for (int r = 0; r <= n; ++r) {
        // There is one more row than there are bins: for n = 4 and a positive delta, k = −2 .. 2
        // reads bins 2, 3, 0, 1, 2, so the first and last rows share a bin and differ only in
        // frequency and phase.
        const int k = r - n / 2;
        // Decreasing abscissae turn the sum's exponent around: bin −k holds frequency k.
        const int bin = ((delta < 0 ? -k : k) % n + n) % n;
        const std::complex<double> x(transformed[size_t(2 * bin + 1)], transformed[size_t(2 * bin + 2)]);
        const double nu = k / (n * step);
        // FFT counts samples from 0 while the first one lies at t0, so each bin needs this phase.
        const double phi = double(s * 2.0L * std::numbers::pi_v<long double> * nu * t0);
        const std::complex<double> factor(step * std::cos(phi), step * std::sin(phi));
        const std::complex<double> v = x * factor;
        rows.push_back({TComplexData(nu, 0.0), TComplexData(v.real(), v.imag())});
    }
    return rows;
}

FourierStatus FourierFunctionTransform(const FourierIntegrand &f, double tmin, double tmax, double l, int s,
                                       std::vector<FourierRow> &rows)
{
    rows.clear();
    const int n = FourierPointCount(l);
    const double t0 = std::min(tmin, tmax);
    const double t1 = std::max(tmin, tmax);
    if (t0 == t1)
        return FourierStatus::EqualBounds;
    const double delta = (t1 - t0) / (n - 1);

    EvalState &state = evalState();
    const QString deferredOnEntry = state.DeferredErrorText;
    std::vector<double> a(size_t(2 * n + 1), 0.0);
    for (int j = 0; j < n; ++j) {
        // A text left by the previous sample would make this one 0 as well. ErrorText is not
        // emptied here, so that one does zero the samples that follow.
        state.MathErrorText.clear();
        state.DeferredErrorText.clear();
        const TComplexData v = SampleKeepingErrorText(f, t0 + j * delta);
        a[size_t(2 * j + 1)] = v.Real;
        a[size_t(2 * j + 2)] = v.Imaginary;
    }
    state.MathErrorText.clear();
    state.DeferredErrorText = deferredOnEntry;
    FFT(a, n, s);
    rows = FourierRows(a, n, delta, t0, s);
    return FourierStatus::Ok;
}

FourierStatus FourierTableTransform(std::span<const double> abscissae, std::span<const TComplexData> values, int s,
                                    std::vector<FourierRow> &rows)
{
    rows.clear();
    const size_t count = std::min(abscissae.size(), values.size());
    if (count < 2)
        return FourierStatus::TooFewSamples;
    const double t0 = abscissae[0];
    const double last = abscissae[count - 1];
    if (t0 == last)
        return FourierStatus::EqualBounds;
    const double delta = (last - t0) / double(count - 1);
    // FFT needs a power of two, and the surplus entries stay zero: 5 samples give n = 8, with
    // entries 11 to 16 as padding.
    int n = 1;
    while (size_t(n) < count)
        n *= 2;
    std::vector<double> a(size_t(2 * n + 1), 0.0);
    for (size_t j = 0; j < count; ++j) {
        a[2 * j + 1] = values[j].Real;
        a[2 * j + 2] = values[j].Imaginary;
    }
    FFT(a, n, s);
    rows = FourierRows(a, n, delta, t0, s);
    return FourierStatus::Ok;
}

} // namespace jorvane
