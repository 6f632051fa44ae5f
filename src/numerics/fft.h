#pragma once
// Radix-2 fast Fourier transform and the sampled Fourier transforms of a function or of a
// table of samples, returned as rows [frequency; value].
#include "values/complexdata.h"

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace jorvane {

// The integrand of a Fourier transform: evaluates the expression at a real abscissa. It may
// leave texts in evalState() or throw; the sampling rules below turn both into 0.
using FourierIntegrand = std::function<TComplexData(double)>;

// In place on a[1 .. 2n] (index 0 unused; sample j has its real part at 2j+1 and its imaginary
// part at 2j+2): X_k = Σ_j x_j·e^{s·2πi·jk/n}, unnormalised. n is a power of two, s is ±1.
void FFT(std::vector<double> &a, int n, int s);

// δ·cos φ + i·δ·sin φ with φ = s·2π·k·t0/(δ·n).
TComplexData FourierPhaseFactor(int k, int n, double delta, double t0, int s);

// 2^L with L rounded to the nearest integer (halves to even) and clamped to 1 .. 16.
int FourierPointCount(double l);

struct FourierRow {
    TComplexData Frequency; // real
    TComplexData Value;
};

enum class FourierStatus {
    Ok,
    EqualBounds,   // function: FFourierFFTBoundsText() / FFourierInvFFTBoundsText(); table: TFourierBoundsText()
    TooFewSamples, // table: TFourierRowsText()
};

inline QString FFourierFFTBoundsText() { return QStringLiteral("FFourierFFT: tmin et tmax doivent être différents"); }
inline QString FFourierInvFFTBoundsText() { return QStringLiteral("FFourierInvFFT: vmin et vmax doivent être différents"); }
inline QString TFourierDepthText() { return QStringLiteral("tableau à 2 dimensions requis ( [[x1;F1];[x2;F2];[x3;F3];...] )"); }
inline QString TFourierRowsText() { return QStringLiteral("au moins trois lignes requises ( [x1;F1];[x2;F2];[x3;F3] )"); }
inline QString TFourierBoundsText()
{
    return QStringLiteral("la première et la dernière valeur de la première colonne doivent être différentes");
}

// The n + 1 rows for the indices k = −n/2 .. n/2 of transformed samples (flat layout of FFT):
// ν_k = k/(n·|δ|), F_k = X_{±k mod n}·|δ|·e^{s·2πi·ν_k·t0}. A negative δ (samples taken
// with decreasing abscissae) reads the bins backwards, so the rows still rise in frequency.
std::vector<FourierRow> FourierRows(const std::vector<double> &transformed, int n, double delta, double t0, int s);

// ffourierfft / ffourierinvfft: n = FourierPointCount(l) samples from the smaller to the
// larger bound, both included (the bounds are used as given, not rounded). A sample whose
// evaluation fails is 0; once the integrand leaves a text in ErrorText every later sample is
// 0 and the text stays for the caller. Deferred texts present on entry are kept.
FourierStatus FourierFunctionTransform(const FourierIntegrand &f, double tmin, double tmax, double l, int s,
                                       std::vector<FourierRow> &rows);

// tfourierfft / tfourierinvfft on the samples the table gives (the caller passes every row
// but the last, with 0 where a row has no value). The spacing is that of those samples,
// starting at the first one, so evenly spaced and decreasing abscissae are both read right.
// At least two samples are needed.
FourierStatus FourierTableTransform(std::span<const double> abscissae, std::span<const TComplexData> values, int s,
                                    std::vector<FourierRow> &rows);

} // namespace jorvane
