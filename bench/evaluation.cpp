// links: jv_language jv_operators jv_numerics jv_values jv_common
// Evaluation of compiled functions, as a plot does it: compile once, then one evaluation per
// point, compared with the same formulas written in C++ over std::complex<double>.
#include "language/cfcomposite.h"
#include "language/compilepasses.h"
#include "language/evaluator.h"
#include "language/operatortable.h"
#include "operators/builtinhandlers.h"
#include "values/evalstate.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <complex>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace jorvane;
using Cx = std::complex<double>;

constexpr int Points = 1000000;

const char *const Formulas[] = {
    "sin(x)*exp(-x^2)+sqrt(abs(x))",
    "x^3-2*x^2+x-1",
    "1/(1+x^2)",
    "cos(x)*cos(2*x)+sin(3*x)",
};

Cx plain(int formula, Cx x)
{
    switch (formula) {
    case 0: return std::sin(x) * std::exp(-std::pow(x, 2.0)) + std::sqrt(Cx(std::abs(x)));
    case 1: return std::pow(x, 3.0) - 2.0 * std::pow(x, 2.0) + x - 1.0;
    case 2: return 1.0 / (1.0 + std::pow(x, 2.0));
    default: return std::cos(x) * std::cos(2.0 * x) + std::sin(3.0 * x);
    }
}

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitOperatorTables();
    RegisterBuiltInHandlers();
}

double abscissa(int i)
{
    return -5.0 + 10.0 * double(i) / double(Points - 1);
}

void BM_Compiled(benchmark::State &state)
{
    setUp();
    const int formula = int(state.range(0));
    evalState().reset();
    evalState().BNumberModeReal = state.range(1) != 0;
    CFcomposite f;
    if (!CompileExpression(QString::fromUtf8(Formulas[formula]), f)) {
        state.SkipWithError("compilation failed");
        return;
    }
    TTableResult table;
    TComplexData r;
    Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, r); // the order is worked out here
    double sum = 0;
    long long before = 0, evaluations = 0;
    for (auto _ : state) {
        before -= allocations.load();
        for (int i = 0; i < Points; ++i) {
            const TComplexData x(abscissa(i), 0.0);
            evalState().clearErrors(); // as the plot does before every sample
            Evaluate(f, x, x, x, table, r);
            sum += r.Real;
        }
        before += allocations.load();
        evaluations += Points;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns/point"] =
        benchmark::Counter(double(evaluations) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/point"] = double(before) / double(evaluations);
    evalState().reset();
}

void BM_PlainComplex(benchmark::State &state)
{
    const int formula = int(state.range(0));
    double sum = 0;
    long long evaluations = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i)
            sum += plain(formula, Cx(abscissa(i), 0.0)).real();
        evaluations += Points;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns/point"] =
        benchmark::Counter(double(evaluations) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Arguments: formula, real mode (0 complex, 1 real).
BENCHMARK(BM_Compiled)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainComplex)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
