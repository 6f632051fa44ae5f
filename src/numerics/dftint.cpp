/*
 * Computes a Fourier integral over the real line by joining a zero-padded transform of samples on
 * the middle interval with two outer pieces integrated from a model. DFTInt drives the work: it
 * checks bounds and frequency, borrows a cache record, and has computeRecord fill it when it is
 * new or its probes no longer match. The spectrum is then interpolated at the wanted frequency,
 * corrected by DFTCorrection, rotated to the true origin and completed by DFTTails. The frequency
 * is not part of a record, so one transform serves many frequencies. A record in use is withheld
 * from nested calls until released.
 */
#include "numerics/dftint.h"

#include "common/maths/rounding.h"
#include "numerics/complexstd.h"
#include "numerics/fouriersampling.h"
#include "values/evalstate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace jorvane {

using cplx = std::complex<double>;

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

bool finite(const cplx &z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Compares bit patterns rather than values, so a NaN sample matches the same NaN and does not
// force a new transform at each call. The price is that +0 and -0 differ, which costs only a
// recomputation.
bool sameBits(const TComplexData &x, const TComplexData &y)
{
    return std::bit_cast<uint64_t>(x.Real) == std::bit_cast<uint64_t>(y.Real)
        && std::bit_cast<uint64_t>(x.Imaginary) == std::bit_cast<uint64_t>(y.Imaginary);
}

// Keeps the caller's error texts: the integrand's own failures only zero their points.
class ErrorTextsGuard {
public:
    ErrorTextsGuard()
        : m_error(evalState().ErrorText), m_math(evalState().MathErrorText), m_deferred(evalState().DeferredErrorText)
    {
    }
    ~ErrorTextsGuard()
    {
        EvalState &state = evalState();
        state.ErrorText = m_error;
        state.MathErrorText = m_math;
        state.DeferredErrorText = m_deferred;
    }
    ErrorTextsGuard(const ErrorTextsGuard &) = delete;
    ErrorTextsGuard &operator=(const ErrorTextsGuard &) = delete;

private:
    QString m_error, m_math, m_deferred;
};

// Rounds up to a power of two within 4 to 65536: 100 gives 128, anything up to 4 (negatives too)
// gives 4, and larger requests stop at 65536.
int normalisedIntervals(int m)
{
    int n = 4;
    while (n < m && n < 65536)
        n *= 2;
    return n;
}

// Interior sample indices, distinct even for the smallest m: 4 gives 1, 2 and 3.
std::array<int, 3> probeIndices(int m) { return {1, m / 2, m - 1}; }

// Builds Newton's divided differences, so that segment j can be modelled as values[j] + d1[j]·(t -
// t[j]) + d2[j]·(t - t[j])·(t - t[j+1]). Each order needs one more node, hence the arrays of N, N
// - 1 and N - 2 entries.
template <size_t N>
void fillTail(const FourierIntegrand &f, const std::array<double, 31> &t, std::array<TComplexData, N> &values,
              std::array<TComplexData, N - 1> &d1, std::array<TComplexData, N - 2> &d2)
{
    for (size_t j = 0; j < N; ++j) {
        const TComplexData v = SampleClearingTexts(f, t[j]);
        // An undefined value far out would spoil every segment it touches; both tails drop it.
        values[j] = (std::isfinite(v.Real) && std::isfinite(v.Imaginary)) ? v : ComplexZero;
    }
    for (size_t j = 0; j + 1 < N; ++j) {
        const cplx d = (toStd(values[j]) - toStd(values[j + 1])) / (t[j] - t[j + 1]);
        d1[j] = finite(d) ? fromStd(d) : ComplexZero;
    }
    for (size_t j = 0; j + 2 < N; ++j) {
        const cplx d = (toStd(d1[j]) - toStd(d1[j + 1])) / (t[j] - t[j + 2]);
        d2[j] = finite(d) ? fromStd(d) : ComplexZero;
    }
}

void computeRecord(TDFTInt_Data &rec, const FourierIntegrand &f, int m, int s, double delta, double a, double b)
{
    // As m is a power of two, this ends at exactly 8m, for instance 512 for m = 64. The samples
    // past index m stay zero; this padding makes the bins eight times finer, which the
    // interpolation in DFTInt relies on.
    int n = 2;
    while (n < 8 * m)
        n *= 2;
    rec.FFTSize = n;
    std::vector<double> samples(size_t(2 * n + 1), 0.0);
    std::vector<TComplexData> h(size_t(m) + 1);
    for (int j = 0; j <= m; ++j) {
        h[size_t(j)] = SampleClearingTexts(f, a + j * delta);
        // Complex values are stored as pairs starting at index 1; element 0 is unused, hence the
        // size 2n + 1.
        samples[size_t(2 * j + 1)] = h[size_t(j)].Real;
        samples[size_t(2 * j + 2)] = h[size_t(j)].Imaginary;
    }
    fillTail(f, DFTTailNodes(a, true), rec.LowerTailValues, rec.LowerTailDiff1, rec.LowerTailDiff2);
    fillTail(f, DFTTailNodes(b, false), rec.UpperTailValues, rec.UpperTailDiff1, rec.UpperTailDiff2);
    evalState().clearErrors();
    for (int k = 0; k < 4; ++k) {
        // For m = 4 the two groups overlap (h_0 to h_3 and h_1 to h_4); a smaller m would make the
        // index m - 3 + k reach below 1 and then below 0.
        rec.EndPoints[size_t(k)] = h[size_t(k)];
        rec.EndPoints[size_t(4 + k)] = h[size_t(m - 3 + k)];
    }
    const std::array<int, 3> probes = probeIndices(m);
    for (size_t k = 0; k < probes.size(); ++k)
        rec.Probes[k] = h[size_t(probes[k])];

    FFT(samples, n, s);
    rec.Spectrum.assign(size_t(n) + 1, ComplexZero);
    for (int slot = 0; slot <= n; ++slot) {
        // Moves frequency zero to the middle slot and wraps negative bins. With n = 32, slot 16
        // reads bin 0, slot 15 reads bin 31, and slots 0 and 32 both read bin 16, so the table is
        // closed at both ends.
        const int bin = ((slot - n / 2) % n + n) % n;
        rec.Spectrum[size_t(slot)] = TComplexData(samples[size_t(2 * bin + 1)], samples[size_t(2 * bin + 2)]);
    }
    dftIntCache().countTransform();
}

// Costs at most three evaluations, against the m + 1 samples and two tails of a full
// recomputation, and stops at the first mismatch.
bool probesMatch(const TDFTInt_Data &rec, const FourierIntegrand &f, int m, double delta, double a)
{
    const std::array<int, 3> probes = probeIndices(m);
    bool same = true;
    for (size_t k = 0; k < probes.size() && same; ++k)
        same = sameBits(SampleClearingTexts(f, a + probes[k] * delta), rec.Probes[k]);
    evalState().clearErrors();
    return same;
}

// ω·x reduced towards zero by whole turns, so that the exponentials keep their accuracy far out.
double reducedPhase(double x) { return std::fmod(x, TwoPi); }

// Integrates the piecewise model times e^{iwt} outwards from t[0]. Segments with a tiny phase go
// through a power series into smallSum; the others use integration by parts and leave a common
// factor 1/(iw), applied once to largeSum at the end. Terms that are not finite are skipped one by
// one.
template <size_t N>
cplx tailIntegral(const std::array<double, 31> &t, const std::array<TComplexData, N> &f,
                  const std::array<TComplexData, N - 1> &d1, const std::array<TComplexData, N - 2> &d2, double w)
{
    static_assert(N == 30);
    // The closed form divides by w, so zero needs plain polynomial integrals; the minus sign comes
    // from the integral of (t - u)(t - v) over [u, v], which is -len³/6. Only segments with a
    // second difference count, and no constant is carried to infinity, where its integral would
    // diverge.
    if (w == 0.0) {
        cplx sum(0.0, 0.0);
        for (size_t j = 0; j <= 27; ++j) {
            const double len = t[j + 1] - t[j];
            const cplx g = toStd(f[j]) * len + toStd(d1[j]) * (len * len / 2.0) - toStd(d2[j]) * (len * len * len / 6.0);
            if (finite(g))
                sum += g;
        }
        return sum;
    }
    const cplx c = 1.0 / cplx(0.0, w);
    cplx smallSum(0.0, 0.0), largeSum(0.0, 0.0);
    for (size_t j = 0; j < 30; ++j) {
        const double u = t[j], v = t[j + 1];
        if (std::fabs(w * v) <= 0.001) {
            // Segments 28 and 29 have no second difference, so reading d2[j] below would run past
            // the array.
            if (j > 27)
                continue;
            const double w2 = w * w, w3 = w2 * w;
            const double u2 = u * u, v2 = v * v, u3 = u2 * u, v3 = v2 * v;
            const double u4 = u3 * u, v4 = v3 * v, u5 = u4 * u, v5 = v4 * v, u6 = u5 * u, v6 = v5 * v;
            // i0, i1 and i2 are the integrals of 1, t and t² times e^{iwt} over [u, v], expanded
            // to the third power of w; the closed form would lose its digits to cancellation here.
            const cplx i0((v - u) - w2 * (v3 - u3) / 6.0, w * (v2 - u2) / 2.0 - w3 * (v4 - u4) / 24.0);
            const cplx i1((v2 - u2) / 2.0 - w2 * (v4 - u4) / 8.0, w * (v3 - u3) / 3.0 - w3 * (v5 - u5) / 30.0);
            const cplx i2((v3 - u3) / 3.0 - w2 * (v5 - u5) / 10.0, w * (v4 - u4) / 4.0 - w3 * (v6 - u6) / 36.0);
            // The Newton factors are expanded in powers of t: (t - u) becomes i1 - u·i0, and (t -
            // u)(t - v) becomes i2 - (u + v)·i1 + u·v·i0.
            const cplx g = toStd(f[j]) * i0 + toStd(d1[j]) * (i1 - u * i0) + toStd(d2[j]) * (i2 - (u + v) * i1 + u * v * i0);
            if (finite(g))
                smallSum += g;
            continue;
        }
        const cplx ei = std::polar(1.0, reducedPhase(w * u));
        const cplx ej = std::polar(1.0, reducedPhase(w * v));
        cplx hterm;
        if (j == 29) {
            // The last node's value held constant out to infinity.
            hterm = toStd(f[j]) * (-ei);
        } else {
            const cplx wdiff = ej - ei;
            const double len = v - u;
            const cplx sv = len * ej;
            // k is the integral of (t - u)·e^{iwt} without its outer factor c; the quadratic term
            // below reuses it.
            const cplx k = sv - wdiff * c;
            hterm = toStd(f[j]) * wdiff + toStd(d1[j]) * k;
            if (j <= 27)
                hterm += toStd(d2[j]) * (len * sv - (2.0 * c + len) * k);
        }
        if (finite(hterm))
            largeSum += hterm;
    }
    return largeSum * c + smallSum;
}

} // namespace

// Node 29 falls on ±1e5 before the shift. An upper bound of -3 is laid out from 1 and shifted by
// -4, so its nodes run from -3 to 99996.
std::array<double, 31> DFTTailNodes(double bound, bool lower)
{
    // Nodes equally spaced in 1/t reach far out with few points. A bound on the wrong side of
    // zero (or zero itself) would put 1/t through zero, so such a tail is laid out as the one
    // of the bound ∓1 and shifted onto the actual bound.
    const double end = lower ? -1e-5 : 1e-5;
    const bool regular = lower ? bound < 0.0 : bound > 0.0;
    const double base = regular ? bound : (lower ? -1.0 : 1.0);
    const double shift = regular ? 0.0 : bound - base;
    std::array<double, 31> t{};
    const double first = 1.0 / base;
    for (int j = 0; j <= 30; ++j) {
        const double u = first + j * (end - first) / 29.0;
        t[size_t(j)] = 1.0 / u + shift;
    }
    // Taking the reciprocal twice can round, and the tail must start exactly where the sampled
    // interval ends.
    t[0] = bound;
    return t;
}

DFTCorrectionResult DFTCorrection(const std::array<TComplexData, 8> &e, double w, double delta, double a, double b)
{
    DFTCorrectionResult res;
    const double th = w * delta;
    // The negated comparison also turns away a NaN phase.
    if (!(a < b) || !(std::fabs(th) <= std::numbers::pi)) {
        res.Ok = false;
        return res;
    }
    std::array<cplx, 4> coef;
    // The closed form cancels to about 1e-16/θ⁴: below 0.05 the series is the accurate one.
    if (std::fabs(th) < 0.05) {
        const double t = th, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
        res.corfac = 1.0 - (11.0 / 720.0) * t4 + (23.0 / 15120.0) * t6;
        // Rows belong to the end samples, columns to rising powers of t²; the table d holds the
        // imaginary parts, which are odd in t and so take one more factor t.
        static const double c[4][4] = {
            {-2.0 / 3.0, 1.0 / 45.0, 103.0 / 15120.0, -169.0 / 226800.0},
            {7.0 / 24.0, -7.0 / 180.0, 5.0 / 3456.0, -7.0 / 259200.0},
            {-1.0 / 6.0, 1.0 / 45.0, -5.0 / 6048.0, 1.0 / 64800.0},
            {1.0 / 24.0, -1.0 / 180.0, 5.0 / 24192.0, -1.0 / 259200.0},
        };
        static const double d[4][4] = {
            {2.0 / 45.0, 2.0 / 105.0, -8.0 / 2835.0, 86.0 / 467775.0},
            {7.0 / 72.0, -1.0 / 168.0, 11.0 / 72576.0, -13.0 / 5987520.0},
            {-7.0 / 90.0, 1.0 / 210.0, -11.0 / 90720.0, 13.0 / 7484400.0},
            {7.0 / 360.0, -1.0 / 840.0, 11.0 / 362880.0, -13.0 / 29937600.0},
        };
        for (int k = 0; k < 4; ++k)
            coef[size_t(k)] = cplx(c[k][0] + c[k][1] * t2 + c[k][2] * t4 + c[k][3] * t6,
                                   t * (d[k][0] + d[k][1] * t2 + d[k][2] * t4 + d[k][3] * t6));
    } else {
        const double cth = std::cos(th), sth = std::sin(th);
        const double ctth = cth * cth - sth * sth, stth = 2.0 * sth * cth;
        const double th2 = th * th, th4 = th2 * th2;
        const double tmth2 = 3.0 - th2, spth2 = 6.0 + th2;
        const double sth4i = 1.0 / (6.0 * th4), tth4i = 2.0 * sth4i;
        res.corfac = tth4i * spth2 * (3.0 - 4.0 * cth + ctth);
        coef[0] = cplx(sth4i * (-42.0 + 5.0 * th2 + spth2 * (8.0 * cth - ctth)),
                       sth4i * (th * (-12.0 + 6.0 * th2) + spth2 * stth));
        coef[1] = cplx(sth4i * (14.0 * tmth2 - 7.0 * spth2 * cth), sth4i * (30.0 * th - 5.0 * spth2 * sth));
        coef[2] = cplx(tth4i * (-4.0 * tmth2 + 2.0 * spth2 * cth), tth4i * (-12.0 * th + 2.0 * spth2 * sth));
        coef[3] = cplx(sth4i * (2.0 * tmth2 - spth2 * cth), sth4i * (6.0 * th - spth2 * sth));
    }
    cplx left(0.0, 0.0), right(0.0, 0.0);
    for (size_t k = 0; k < 4; ++k) {
        left += coef[k] * toStd(e[k]);
        // The right end mirrors the left: conjugate weights, with h_M taking the weight of h_0.
        right += std::conj(coef[k]) * toStd(e[7 - k]);
    }
    // Phases are counted from a, so the right-hand sum is turned by e^{iw(b-a)}; the next two
    // lines are that product written out.
    const double phi = w * (b - a);
    res.corre = left.real() + std::cos(phi) * right.real() - std::sin(phi) * right.imag();
    res.corim = left.imag() + std::sin(phi) * right.real() + std::cos(phi) * right.imag();
    return res;
}

void DFTTails(const TDFTInt_Data &rec, int s, double nu, double a, double b, TComplexData &lower, TComplexData &upper)
{
    const double w = s * TwoPi * nu;
    // The lower nodes run from a towards minus infinity, so the sign is flipped to integrate in
    // the direction of rising t.
    const cplx lo = -tailIntegral(DFTTailNodes(a, true), rec.LowerTailValues, rec.LowerTailDiff1, rec.LowerTailDiff2, w);
    const cplx up = tailIntegral(DFTTailNodes(b, false), rec.UpperTailValues, rec.UpperTailDiff1, rec.UpperTailDiff2, w);
    if (std::isnan(lo.real()) || std::isnan(up.real())) {
        lower = upper = ComplexZero;
        return;
    }
    // A tail that starts at 0 adds nothing: laid out from ∓1 it would smear a jump of f at 0
    // (exp(-t)·theta(t) from 0 came out 1.5e-2 off), and a function given from 0 on is what
    // such a bound usually means.
    lower = a == 0.0 ? ComplexZero : fromStd(lo);
    upper = b == 0.0 ? ComplexZero : fromStd(up);
}

DFTIntStatus DFTInt(const FourierIntegrand &f, const void *expression, int m, int s, TComplexData &r, double nu,
                    double b, double a, const SpectrumInterpolator &interpolate)
{
    r = ComplexZero;
    if (!(a < b) || !std::isfinite(a) || !std::isfinite(b))
        return DFTIntStatus::CorrectionOutOfDomain;
    // Fewer than four intervals leave no room for the four end samples of each side.
    m = normalisedIntervals(m);
    s = s < 0 ? -1 : 1;
    const double delta = (b - a) / m;
    const double omega = TwoPi * nu;
    // With a = -8, b = 8 and m = 64 the step is 0.25, so |ν| may reach 2. Written negated so that
    // a NaN frequency is refused as well.
    if (!(std::fabs(omega) <= std::numbers::pi / delta))
        return DFTIntStatus::OutOfDomain;

    ErrorTextsGuard keepTexts;
    const DFTIntKey key{expression, a, b, m, s};
    std::shared_ptr<TDFTInt_Data> rec = dftIntCache().acquire(key);
    // Hands the record back on each way out, exceptions included; a record left marked would not
    // be found by later lookups.
    struct Release {
        std::shared_ptr<TDFTInt_Data> &rec;
        ~Release() { dftIntCache().release(rec); }
    } release{rec};

    if (rec->Recompute || !probesMatch(*rec, f, m, delta, a))
        computeRecord(*rec, f, m, s, delta, a, b);
    rec->Recompute = false;
    const int n = rec->FFTSize;

    // Position in bins plus one, the same offset as in xs. For ν = 0.075, step 0.25 and n = 512, e
    // is 10.6 and i0 is 264: xs runs from 8 to 13, three points on each side of e, read from slots
    // 263 to 268.
    const double e = omega * delta * n / TwoPi + 1.0;
    int64_t i0 = TruncToInt64(e + n / 2 - 2.0);
    // Keeps the six slots i0 - 1 to i0 + 4 within 0 to n near the ends of the spectrum, where the
    // window is no longer centred.
    if (e >= 0)
        i0 = std::min<int64_t>(i0, n - 4);
    else
        i0 = std::max<int64_t>(i0, 1);
    std::array<double, 6> xs;
    std::array<TComplexData, 6> ys;
    for (int k = 0; k < 6; ++k) {
        xs[size_t(k)] = double(i0 + k - n / 2);
        ys[size_t(k)] = rec->Spectrum[size_t(i0 + k - 1)];
    }
    const cplx g = toStd(interpolate(xs, ys, e));

    const DFTCorrectionResult cor = DFTCorrection(rec->EndPoints, s * omega, delta, a, b);
    const double cc = g.real() * cor.corfac + cor.corre;
    const double ss = g.imag() * cor.corfac + cor.corim;
    // The transform numbered its samples from a; multiplying by the step and e^{iwa} restores true
    // t. The tails already use true t, so they are added after this rotation.
    const double c = delta * std::cos(s * omega * a);
    const double sg = delta * std::sin(s * omega * a);
    cplx result(c * cc - sg * ss, sg * cc + c * ss);

    TComplexData lower, upper;
    DFTTails(*rec, s, nu, a, b, lower, upper);
    result += toStd(lower) + toStd(upper);
    r = fromStd(result);
    return cor.Ok ? DFTIntStatus::Ok : DFTIntStatus::CorrectionOutOfDomain;
}

// Finds a free record by key or makes one, replacing the least recently used free record once the
// cache is full. A nested call with the key of a busy record gets a separate record, so it cannot
// overwrite data its caller is still reading.
std::shared_ptr<TDFTInt_Data> DFTIntCache::acquire(const DFTIntKey &key)
{
    ++m_clock;
    for (const auto &rec : m_records)
        if (!rec->InUse && rec->Key == key) {
            rec->InUse = true;
            rec->LastUse = m_clock;
            return rec;
        }
    auto fresh = std::make_shared<TDFTInt_Data>();
    fresh->Key = key;
    fresh->InUse = true;
    fresh->LastUse = m_clock;
    if (m_records.size() >= MaxRecords) {
        auto oldest = m_records.end();
        for (auto it = m_records.begin(); it != m_records.end(); ++it)
            if (!(*it)->InUse && (oldest == m_records.end() || (*it)->LastUse < (*oldest)->LastUse))
                oldest = it;
        if (oldest == m_records.end())
            return fresh; // every record is busy in nested calls: this one is not kept
        *oldest = fresh;
        return fresh;
    }
    m_records.push_back(fresh);
    return fresh;
}

void DFTIntCache::release(const std::shared_ptr<TDFTInt_Data> &record)
{
    if (record)
        record->InUse = false;
}

void DFTIntCache::rewind()
{
    for (const auto &rec : m_records)
        rec->InUse = false;
}

// Callers hold shared pointers, so a record borrowed at this moment stays alive until its own call
// ends.
void DFTIntCache::clear() { m_records.clear(); }

DFTIntCache &dftIntCache()
{
    static DFTIntCache cache;
    return cache;
}

void RewindDFTIntCache() { dftIntCache().rewind(); }
void ClearDFTIntCache() { dftIntCache().clear(); }

} // namespace jorvane
