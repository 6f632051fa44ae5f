#pragma once
// The Fourier integral ∫ f(t)·e^{s·2πiνt} dt over the whole real line at one frequency: one
// FFT of the samples on [a, b] interpolated at ν with the end corrections of cubic
// interpolation, plus the two tails integrated on a piecewise quadratic model. A plotted
// curve asks for the same transform at every column, so the samples, the spectrum and the
// tail models are kept in a cache until the drawing pass or the analysis ends.
#include "numerics/fft.h"

#include <QString>
#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace jorvane {

// The value at `at` of the interpolant through the points (x[k], y[k]). The Fourier operators
// pass the rational interpolation with its polynomial fallback.
using SpectrumInterpolator =
    std::function<TComplexData(std::span<const double> x, std::span<const TComplexData> y, double at)>;

inline QString DFTIntDomainText() { return QStringLiteral("DFTInt: argument hors domaine"); }
inline QString DFTCorrectionDomainText() { return QStringLiteral("DFTCorrection:  arguments hors domaine"); }

enum class DFTIntStatus {
    Ok,
    OutOfDomain,           // DFTIntDomainText(): |ν| above the Nyquist frequency M/(2(b − a))
    CorrectionOutOfDomain, // DFTCorrectionDomainText(): the bounds are not a < b
};

// What a cached record was computed for; a call with another key never reuses it.
struct DFTIntKey {
    const void *Expression = nullptr; // identity of the integrand's expression
    double A = 0.0;
    double B = 0.0;
    int M = 0;
    int S = 0;
    friend bool operator==(const DFTIntKey &, const DFTIntKey &) = default;
};

struct TDFTInt_Data {
    bool Recompute = true;
    int FFTSize = 0;
    std::vector<TComplexData> Spectrum;       // N + 1 slots; slot i holds bin i − N/2
    std::array<TComplexData, 8> EndPoints{};  // h_0 .. h_3, h_{M−3} .. h_M
    std::array<TComplexData, 30> LowerTailValues{};
    std::array<TComplexData, 30> UpperTailValues{};
    std::array<TComplexData, 29> LowerTailDiff1{};
    std::array<TComplexData, 29> UpperTailDiff1{};
    std::array<TComplexData, 28> LowerTailDiff2{};
    std::array<TComplexData, 28> UpperTailDiff2{};
    DFTIntKey Key;
    // Three samples taken again on reuse: an integrand that depends on something else than t
    // (the plotted variable, an outer integral) no longer matches and is recomputed.
    std::array<TComplexData, 3> Probes{};
    bool InUse = false;
    uint64_t LastUse = 0;
};

class DFTIntCache {
public:
    static constexpr size_t MaxRecords = 32;

    // The record for `key`, marked in use; a new one (or one that held another key) asks
    // for recomputation.
    std::shared_ptr<TDFTInt_Data> acquire(const DFTIntKey &key);
    void release(const std::shared_ptr<TDFTInt_Data> &record);

    // Before every evaluation: marks left by an evaluation that ended abruptly are dropped.
    void rewind();
    // At the end of a drawing pass, a surface computation or an analysis.
    void clear();

    size_t recordCount() const { return m_records.size(); }
    // Number of spectra computed since the last reset (one FFT each).
    int transformsComputed() const { return m_transforms; }
    void countTransform() { ++m_transforms; }
    void reset() { *this = DFTIntCache(); }

private:
    std::vector<std::shared_ptr<TDFTInt_Data>> m_records;
    uint64_t m_clock = 0;
    int m_transforms = 0;
};

DFTIntCache &dftIntCache();
void RewindDFTIntCache();
void ClearDFTIntCache();

// R := ∫ f(t)·e^{s·2πiνt} dt. M (intervals on [a, b]) is taken as a power of two from 4 to
// 65,536. The integrand's failures give 0 at that point; the error texts present on entry are
// left as they were. `expression` identifies the integrand for the cache.
DFTIntStatus DFTInt(const FourierIntegrand &f, const void *expression, int m, int s, TComplexData &r, double nu,
                    double b, double a, const SpectrumInterpolator &interpolate);

struct DFTCorrectionResult {
    double corre = 0.0;
    double corim = 0.0;
    double corfac = 1.0;
    bool Ok = true; // false: "DFTCorrection:  arguments hors domaine", corfac 1 and no correction
};

// End corrections for ∫ h(t)·e^{iwt} dt from equally spaced samples (step δ) on [a, b];
// `endPoints` are h_0 .. h_3 and h_{M−3} .. h_M.
DFTCorrectionResult DFTCorrection(const std::array<TComplexData, 8> &endPoints, double w, double delta, double a,
                                  double b);

// The integrals over (−∞, a] and [b, +∞) of the record's tail models times e^{s·2πiνt}.
void DFTTails(const TDFTInt_Data &record, int s, double nu, double a, double b, TComplexData &lower,
              TComplexData &upper);

// The 30 tail nodes (and the one after them) running from the bound out to ±1e5.
std::array<double, 31> DFTTailNodes(double bound, bool lower);

} // namespace jorvane
