// links: jv_numerics jv_values jv_common
// The interpolation ratio_hist makes once per point (a plot: once per pixel column), through 3,
// 6, 12 and 22 integer samples with equal neighbours among them: the rational interpolant from
// its interpolation conditions (PolIntVar, which ratio_hist calls), beside the continued-fraction
// tableau on the same samples (XPolIntVar, the scheme ratio_hist used before) and the polynomial
// (POLINT, ratio_hist's fallback and poly_hist).
#include "numerics/ratinterp.h"
#include "numerics/romberg.h"

#include "support/benchmain.h"

#include <vector>

using namespace jorvane;

namespace {

struct Table {
    std::vector<double> xs;
    std::vector<TComplexData> xc, ys;
};

Table table(int n)
{
    static const int samples[] = {1, 3, 2, 5, 4, 6, 6, 2, 0, 3, 3, 1, 4, 4, 2, 7, 5, 5, 1, 2, 6, 3};
    Table t;
    for (int i = 0; i < n; ++i) {
        t.xs.push_back(i);
        t.xc.push_back(double(i));
        t.ys.push_back(double(samples[i]));
    }
    return t;
}

const char *const Names[] = {"conditions (PolIntVar)", "tableau (XPolIntVar)", "polynomial (POLINT)"};

double interpolate(int method, const Table &t, int n, double x)
{
    bool ok = false;
    TComplexData y, dy;
    if (method == 0)
        PolIntVar(t.xc, t.ys, x, n, ok, dy, y);
    else if (method == 1)
        XPolIntVar(t.xs, t.ys, x, n, ok, dy, y);
    else
        POLINT(t.xc, t.ys, n, x, y, dy);
    return y.Real;
}

// One point per iteration, 97 of them between the first and the last abscissa in turn.
void BM_Interpolation(benchmark::State &state)
{
    const int method = int(state.range(0)), n = int(state.range(1));
    const Table t = table(n);
    state.SetLabel(Names[method]);
    int k = 0;
    for (auto _ : state) {
        const double x = (n - 1) * (k + 0.5) / 97;
        k = (k + 1) % 97;
        benchmark::DoNotOptimize(interpolate(method, t, n, x));
    }
}

} // namespace

BENCHMARK(BM_Interpolation)->ArgsProduct({{0, 1, 2}, {3, 6, 12, 22}});

JORVANE_BENCHMARK_MAIN()
