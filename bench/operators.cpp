// links: jv_operators jv_numerics jv_values jv_common
// One scalar operator call through the frame (what the plot does once per pixel column) and an
// operator lifted over a table of 10,000 elements.
#include "operators/arithmetic.h"
#include "operators/elementary.h"
#include "operators/tablemap.h"

#include "support/benchmain.h"

using namespace jorvane;

namespace {

void Register()
{
    RegisterArithmeticHandlers();
    RegisterElementaryHandlers();
}

void ScalarPlus(benchmark::State &state)
{
    Register();
    TComplexData args[2] = {{1.5, 0.5}, {2.0, -1.0}};
    for (auto _ : state) {
        TOperatorCall call(ohPlus, args);
        InvokeOperatorHandler(ohPlus, call);
        args[0] = call.Result;
        benchmark::DoNotOptimize(args[0]);
    }
}
BENCHMARK(ScalarPlus);

void ScalarSin(benchmark::State &state)
{
    Register();
    evalState().BNumberModeReal = true;
    double x = 0.1;
    for (auto _ : state) {
        const TComplexData arg{x, 0.0};
        TOperatorCall call(ohSin, {&arg, 1});
        InvokeOperatorHandler(ohSin, call);
        x += call.Result.Real * 1e-9;
        benchmark::DoNotOptimize(x);
    }
    evalState().reset();
}
BENCHMARK(ScalarSin);

void TableTimesScalar(benchmark::State &state)
{
    Register();
    TDynVarArray t;
    t.SetCount(10000);
    for (int i = 0; i < t.Count(); ++i)
        t.GetChild(i)->SetComplex(i, 1);
    for (auto _ : state) {
        auto r = MapTableScalar(ohTimes, t, TComplexData(2.0, 0.0));
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(TableTimesScalar);

} // namespace

JORVANE_BENCHMARK_MAIN()
