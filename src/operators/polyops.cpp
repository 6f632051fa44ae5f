#include "operators/polyops.h"

#include "operators/tableops.h"
#include "values/complexarith.h"
#include "values/complexfunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace jorvane {

namespace {

// Relative rounding error of one Horner step, for the stopping bound.
constexpr double ConvergenceFactor = 2e-14;
// An imaginary part this small against the real part is rounding noise of a real root.
constexpr double RealRootFactor = 2e-24;
// The fractional steps taken every tenth iteration to break a limit cycle.
constexpr double CycleBreakSteps[] = {0.0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};

TComplexData Mul(TComplexData a, TComplexData b) { return ComplexMultiply(a, b); }
TComplexData Scale(double s, TComplexData a) { return {s * a.Real, s * a.Imaginary}; }

// Whether the real point t is a root of the polynomial by the convergence test of the
// iteration: its value no larger than the rounding of Horner's scheme there.
bool PolyRealPointIsRoot(std::span<const TComplexData> a, double t)
{
    const int m = int(a.size()) - 1;
    TComplexData b = a[size_t(m)];
    double err = ComplexAbs(b);
    const TComplexData x(t);
    for (int j = m - 1; j >= 0; --j) {
        b = ComplexAdd(Mul(x, b), a[size_t(j)]);
        err = ComplexAbs(b) + std::fabs(t) * err;
    }
    return ComplexAbs(b) <= err * ConvergenceFactor;
}

} // namespace

bool LaguerreRoot(std::span<const TComplexData> a, TComplexData &x)
{
    const int m = int(a.size()) - 1;
    if (m < 1)
        return true;
    for (int iter = 1; iter <= LaguerreMaxIterations; ++iter) {
        // b the polynomial, d its derivative and f half its second derivative at x.
        TComplexData b = a[size_t(m)], d = ComplexZero, f = ComplexZero;
        double err = ComplexAbs(b);
        const double abx = ComplexAbs(x);
        for (int j = m - 1; j >= 0; --j) {
            f = ComplexAdd(Mul(x, f), d);
            d = ComplexAdd(Mul(x, d), b);
            b = ComplexAdd(Mul(x, b), a[size_t(j)]);
            err = ComplexAbs(b) + abx * err;
        }
        err *= ConvergenceFactor;
        if (ComplexAbs(b) <= err)
            return true;
        const TComplexData g = ComplexDivide(d, b);
        const TComplexData g2 = Mul(g, g);
        const TComplexData h = ComplexSubtract(g2, Scale(2.0, ComplexDivide(f, b)));
        const TComplexData sq = ComplexSqrt(
            Scale(double(m - 1), ComplexSubtract(Scale(double(m), h), g2)));
        TComplexData gp = ComplexAdd(g, sq);
        const TComplexData gm = ComplexSubtract(g, sq);
        const double abp = ComplexAbs(gp), abm = ComplexAbs(gm);
        if (abp < abm)
            gp = gm;
        const TComplexData dx
            = std::max(abp, abm) > 0
                  ? ComplexDivide(TComplexData(double(m)), gp)
                  : Scale(1.0 + abx, ComplexExp(TComplexData(0.0, double(iter))));
        const TComplexData x1 = ComplexSubtract(x, dx);
        if (x1 == x)
            return true;
        if (iter % 10 != 0)
            x = x1;
        else
            x = ComplexSubtract(x, Scale(CycleBreakSteps[iter / 10], dx));
    }
    evalState().ErrorText = QStringLiteral("trop d'itérations dans polyrac");
    return false;
}

void PolyRoots(std::span<const TComplexData> a, std::span<TComplexData> roots, bool polish)
{
    const int m = int(a.size()) - 1;
    if (m < 1 || roots.size() < size_t(m))
        return;
    std::vector<TComplexData> ad(a.begin(), a.end());
    for (int j = m; j >= 1; --j) {
        TComplexData x = ComplexZero;
        LaguerreRoot(std::span<const TComplexData>(ad.data(), size_t(j) + 1), x);
        if (std::fabs(x.Imaginary) <= RealRootFactor * std::fabs(x.Real))
            x.Imaginary = 0.0;
        roots[size_t(j - 1)] = x;
        // Synthetic division by (t - x), from the leading coefficient down.
        TComplexData b = ad[size_t(j)];
        for (int jj = j - 1; jj >= 0; --jj) {
            const TComplexData c = ad[size_t(jj)];
            ad[size_t(jj)] = b;
            b = ComplexAdd(Mul(x, b), c);
        }
    }
    if (polish) {
        for (int j = 0; j < m; ++j)
            LaguerreRoot(a, roots[size_t(j)]);
    }
    // Insertion sort: stable, so equal real parts keep the order they were found in.
    for (int j = 1; j < m; ++j) {
        const TComplexData x = roots[size_t(j)];
        int i = j - 1;
        for (; i >= 0 && roots[size_t(i)].Real > x.Real; --i)
            roots[size_t(i) + 1] = roots[size_t(i)];
        roots[size_t(i + 1)] = x;
    }
}

void OpPolyVal(TOperatorCall &call)
{
    const TComplexData x = call.Arg(0);
    StartValueHandler(call);
    const TDynVarArray *t = VectorArg(call);
    if (!t)
        return;
    TComplexData sum = ComplexZero, power = ComplexOne;
    for (const auto &c : t->Children()) {
        sum = ComplexAdd(sum, Mul(c->Value, power));
        power = Mul(power, x);
    }
    call.Result = sum;
}

void OpPolyRac(TOperatorCall &call)
{
    call.ResultTable = std::make_unique<TDynVarArray>();
    const TDynVarArray *t = VectorArg(call);
    if (!t || t->Count() < 2)
        return;
    std::vector<TComplexData> a;
    a.reserve(size_t(t->Count()));
    for (const auto &c : t->Children())
        a.push_back(c->Value);
    // Zero leading coefficients lower the degree; left in, Laguerre's step divides by them.
    while (a.size() > 1 && a.back().Real == 0.0 && a.back().Imaginary == 0.0)
        a.pop_back();
    if (a.size() < 2)
        return;
    std::vector<TComplexData> roots(a.size() - 1);
    PolyRoots(a, roots, true);
    // Real mode shows real parts only: a root that is not real would pass for its real part,
    // so it is refused, as sqrt(-4) is. A multiple real root comes back with a small imaginary
    // part; its real part is then a root by the iteration's own test.
    if (evalState().BNumberModeReal) {
        for (const TComplexData &r : roots) {
            if (r.Imaginary != 0.0 && !PolyRealPointIsRoot(a, r.Real)) {
                OperatorError(call, QStringLiteral("racine(s) non réelle(s), mode complexe requis"));
                return;
            }
        }
    }
    call.ResultTable->SetCount(int(roots.size()));
    for (size_t i = 0; i < roots.size(); ++i)
        call.ResultTable->GetChild(int(i))->Value = roots[i];
}

} // namespace jorvane
