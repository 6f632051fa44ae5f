// links: jv_language jv_operators jv_numerics jv_values jv_common
// Evaluation of compiled functions, as a plot does it: compile once, then one evaluation per
// point through the function's point evaluator (and, for comparison, through Evaluate as a
// one-off caller does); and the terms of a sum (somme), which evaluates its expression once per term. Each is
// set beside the same formula written in C++ over double and over std::complex<double>, and
// beside muparser when the benchmark is built with it. Also: a formula of about 200 tokens
// compiled and then evaluated 1,000 or 10,000 times, its compilation included.
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/engine/evaluator.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include "support/benchmain.h"

#ifdef JORVANE_MUPARSER
#include <muParser.h>
#endif

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Counts for the whole process and only grows, so a benchmark takes the difference of two
// readings. It is atomic because operator new may run on another thread.
std::atomic<long long> allocations{0};

} // namespace

// Replaces the global operator for the whole program; the default array form calls it too. Memory
// taken straight from malloc is not counted.
void *operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken here for exhausted memory; one byte is asked
    // for instead.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms must release with free, since the memory comes from malloc above.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace jorvane;
using Cx = std::complex<double>;

// At least 2, because abscissa divides by Points - 1.
constexpr int Points = 1000000;
// Used both as the upper bound written into the somme text and as the limit of the C++ loops, so
// all versions add the same terms.
constexpr int Terms = 1000000;

// The index is the benchmark argument and must agree with the cases of plain. muParser is given
// the same strings, so the syntax has to suit both languages.
const char *const Formulas[] = {
    "sin(x)*exp(-x^2)+sqrt(abs(x))",
    "x^3-2*x^2+x-1",
    "1/(1+x^2)",
    "cos(x)*cos(2*x)+sin(3*x)",
};

// With n from 1 to 1,000,000, n*1e-5 runs from 0.00001 to 10.
const char *const SumTerm = "sin(n*1e-5)*exp(-(n*1e-5)^2)+sqrt(abs(n*1e-5))";

// The formulas as a C++ programmer writes them.
template <class T>
T plain(int formula, T x)
{
    using std::abs, std::cos, std::exp, std::sin, std::sqrt;
    switch (formula) {
    // abs of a complex number is a double; the cast to T selects the complex sqrt, so the cost of
    // complex arithmetic stays in the comparison.
    case 0: return sin(x) * exp(-(x * x)) + sqrt(T(abs(x)));
    // The constants are written as doubles because the operators of std::complex<double> do not
    // accept an int beside it.
    case 1: return x * x * x - 2.0 * (x * x) + x - 1.0;
    case 2: return 1.0 / (1.0 + x * x);
    default: return cos(x) * cos(2.0 * x) + sin(3.0 * x);
    }
}

// The C++ form of SumTerm; the caller passes the product n*1e-5 as t, so it is computed once here
// and three times in the text.
template <class T>
T plainTerm(T t)
{
    using std::abs, std::exp, std::sin, std::sqrt;
    return sin(t) * exp(-(t * t)) + sqrt(T(abs(t)));
}

void setUp()
{
    // Each benchmark calls this, and the library may run a benchmark function several times; the
    // flag keeps the language setup to one.
    static bool done = false;
    if (done)
        return;
    done = true;
    SetUpLanguage();
}

double abscissa(int i)
{
    // Runs from -5 at i = 0 to 5 at i = Points - 1. As Points is even, no sample falls on 0: i =
    // 499999 gives about -0.000005.
    return -5.0 + 10.0 * double(i) / double(Points - 1);
}

void perPoint(benchmark::State &state, long long evaluations)
{
    // The rate is in billions of evaluations per second, and its inverse is nanoseconds per
    // evaluation: 3,000,000 evaluations in 0.06 s give 0.003 / 0.06 = 0.05, inverted 20 ns. The
    // count must cover all iterations, not one.
    state.counters["ns/point"] =
        benchmark::Counter(double(evaluations) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: formula, real mode (0 complex, 1 real), 1: through Evaluate instead of the point
// evaluator.
void BM_Compiled(benchmark::State &state)
{
    setUp();
    const int formula = int(state.range(0));
    const bool oneOff = state.range(2) != 0;
    evalState().reset();
    // Set after the reset, which therefore cannot undo it, and before the compilation, so that
    // compiling and evaluating see the same mode.
    evalState().BNumberModeReal = state.range(1) != 0;
    CFcomposite f;
    if (!CompileExpression(QString::fromUtf8(Formulas[formula]), f)) {
        state.SkipWithError("compilation failed");
        return;
    }
    TTableResult table;
    TComplexData r;
    // Built on the address of f, which is declared earlier and so outlives it.
    TPointEvaluator point(&f);
    point.Evaluate(ComplexZero, ComplexZero, ComplexZero, table, r); // the program is made here
    double sum = 0;
    long long before = 0, evaluations = 0;
    for (auto _ : state) {
        // Subtracting the count before the pass and adding the count after it leaves the
        // allocations of the pass: 500 then 503 adds 3.
        before -= allocations.load();
        for (int i = 0; i < Points; ++i) {
            const TComplexData x(abscissa(i), 0.0);
            // Inside the timed loop, so its cost belongs to the ns/point figure.
            evalState().clearErrors(); // as the plot does before every sample
            if (oneOff)
                Evaluate(f, x, x, x, table, r);
            else
                point.Evaluate(x, x, x, table, r);
            sum += r.Real;
        }
        before += allocations.load();
        evaluations += Points;
    }
    // Keeps the sum alive, so the compiler cannot drop the evaluations that feed it.
    benchmark::DoNotOptimize(sum);
    perPoint(state, evaluations);
    state.counters["allocs/point"] = double(before) / double(evaluations);
    // Leaves no number mode or error behind for the next benchmark.
    evalState().reset();
}

// Arguments: formula, 0 double or 1 std::complex<double>.
void BM_Plain(benchmark::State &state)
{
    const int formula = int(state.range(0));
    const bool complex = state.range(1) != 0;
    double sum = 0;
    long long evaluations = 0;
    for (auto _ : state) {
        // The choice is made outside the loops over the points, so no test is paid per point.
        if (complex)
            for (int i = 0; i < Points; ++i)
                sum += plain(formula, Cx(abscissa(i), 0.0)).real();
        else
            for (int i = 0; i < Points; ++i)
                sum += plain(formula, abscissa(i));
        evaluations += Points;
    }
    benchmark::DoNotOptimize(sum);
    perPoint(state, evaluations);
}

// Argument: real mode. One somme of a million terms per iteration.
void BM_CompiledSum(benchmark::State &state)
{
    setUp();
    evalState().reset();
    evalState().BNumberModeReal = state.range(0) != 0;
    CFcomposite f;
    const QString text = QStringLiteral("somme(") + QString::fromUtf8(SumTerm)
                         + QStringLiteral(";1;") + QString::number(Terms) + QStringLiteral(")");
    if (!CompileExpression(text, f)) {
        state.SkipWithError("compilation failed");
        return;
    }
    TTableResult table;
    TComplexData r;
    double sum = 0;
    long long terms = 0, before = 0;
    for (auto _ : state) {
        before -= allocations.load();
        evalState().clearErrors();
        Evaluate(f, ComplexZero, ComplexZero, ComplexZero, table, r);
        before += allocations.load();
        sum += r.Real;
        terms += Terms;
    }
    // Errors are cleared at each iteration, so this judges the last evaluation only.
    if (!evalState().ErrorText.isEmpty() || table)
        state.SkipWithError("somme failed");
    benchmark::DoNotOptimize(sum);
    // The value of one sum, to be compared with the same counter of BM_PlainSum.
    state.counters["sum"] = r.Real;
    state.counters["allocs/term"] = double(before) / double(terms);
    perPoint(state, terms);
    evalState().reset();
}

// Argument: 0 double or 1 std::complex<double>.
void BM_PlainSum(benchmark::State &state)
{
    const bool complex = state.range(0) != 0;
    double sum = 0;
    long long terms = 0;
    for (auto _ : state) {
        double s = 0;
        if (complex) {
            Cx c = 0;
            for (int n = 1; n <= Terms; ++n)
                c += plainTerm(Cx(double(n) * 1e-5, 0.0));
            s = c.real();
        } else {
            for (int n = 1; n <= Terms; ++n)
                s += plainTerm(double(n) * 1e-5);
        }
        sum += s;
        terms += Terms;
    }
    benchmark::DoNotOptimize(sum);
    // Every iteration adds the same s, so the mean is the value of one sum.
    state.counters["sum"] = sum / double(state.iterations());
    perPoint(state, terms);
}

// About 200 tokens: sums of the four formulas with growing coefficients.
std::string longFormula()
{
    std::string text;
    for (int k = 1; k <= 5; ++k) {
        const std::string c = std::to_string(k);
        // The plus goes between groups only. For k = 2 the group starts
        // 2*sin(x)*exp(-x^2)+sqrt(abs(x+2))-x^3/2.
        if (!text.empty())
            text += "+";
        text += c + "*sin(x)*exp(-x^2)+sqrt(abs(x+" + c + "))-x^3/" + c + "+2*x^2-1/(" + c
                + "+x^2)+cos(x)*cos(" + c + "*x)";
    }
    return text;
}

// Argument: evaluations after each compilation.
void BM_CompiledLong(benchmark::State &state)
{
    setUp();
    evalState().reset();
    const int count = int(state.range(0));
    const QString text = QString::fromStdString(longFormula());
    double sum = 0;
    long long evaluations = 0;
    int tokens = 0;
    for (auto _ : state) {
        // Declared inside the loop, so each iteration compiles into a fresh object and its
        // destruction is timed as well.
        CFcomposite f;
        if (!CompileExpression(text, f)) {
            state.SkipWithError("compilation failed");
            return;
        }
        tokens = f.TokenCount;
        TTableResult table;
        TComplexData r;
        // A new evaluator per compilation: the first Evaluate makes its program within the timed
        // part, unlike in BM_Compiled.
        TPointEvaluator point(&f);
        for (int i = 0; i < count; ++i) {
            // Divides by count, so 5 is not reached: with 1,000 evaluations the step is 0.01 and
            // the last x is 4.99.
            const TComplexData x(-5.0 + 10.0 * double(i) / double(count), 0.0);
            evalState().clearErrors();
            point.Evaluate(x, x, x, table, r);
            sum += r.Real;
        }
        evaluations += count;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["tokens"] = tokens;
    // The compilation is spread over the evaluations, so its share per point is ten times smaller
    // with 10,000 than with 1,000.
    perPoint(state, evaluations);
    evalState().reset();
}

#ifdef JORVANE_MUPARSER

// Argument: formula.
void BM_MuParser(benchmark::State &state)
{
    double x = 0;
    mu::Parser p;
    // The parser keeps the address of x and reads it at each Eval, so x must outlive p.
    p.DefineVar("x", &x);
    p.SetExpr(Formulas[state.range(0)]);
    // muParser parses the expression at the first Eval; doing it here keeps that out of the
    // timing.
    p.Eval();
    double sum = 0;
    long long evaluations = 0;
    for (auto _ : state) {
        for (int i = 0; i < Points; ++i) {
            x = abscissa(i);
            sum += p.Eval();
        }
        evaluations += Points;
    }
    benchmark::DoNotOptimize(sum);
    perPoint(state, evaluations);
}

void BM_MuParserSum(benchmark::State &state)
{
    double n = 0;
    mu::Parser p;
    p.DefineVar("n", &n);
    p.SetExpr(SumTerm);
    double sum = 0;
    long long terms = 0;
    // No Eval precedes this loop, so the parsing falls in the first term, one among a million.
    for (auto _ : state) {
        double s = 0;
        for (int k = 1; k <= Terms; ++k) {
            n = double(k);
            s += p.Eval();
        }
        sum += s;
        terms += Terms;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["sum"] = sum / double(state.iterations());
    perPoint(state, terms);
}

void BM_MuParserLong(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::string text = longFormula();
    double sum = 0;
    long long evaluations = 0;
    for (auto _ : state) {
        double x = 0;
        // Made again at each iteration, so parsing is timed as the compilation is in
        // BM_CompiledLong.
        mu::Parser p;
        p.DefineVar("x", &x);
        p.SetExpr(text);
        for (int i = 0; i < count; ++i) {
            x = -5.0 + 10.0 * double(i) / double(count);
            sum += p.Eval();
        }
        evaluations += count;
    }
    benchmark::DoNotOptimize(sum);
    perPoint(state, evaluations);
}

BENCHMARK(BM_MuParser)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParserSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuParserLong)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

#endif

} // namespace

BENCHMARK(BM_Compiled)->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0}})->Unit(benchmark::kMillisecond);
// The one-off path is measured in complex mode only; the line above covers both modes with the
// point evaluator.
BENCHMARK(BM_Compiled)->ArgsProduct({{0, 1, 2, 3}, {0}, {1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledLong)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

JORVANE_BENCHMARK_MAIN()
