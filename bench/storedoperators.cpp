// links: jv_language jv_operators jv_numerics jv_values jv_common
// What stored operators cost the lines that do not use them: a plain line and an unmemorised
// definition analysed with no stored definition and with 1,000; and memorising definitions
// 1-100 against 901-1,000. Each pair should cost about the same.
#include "common/dialogs.h"
#include "common/options.h"
#include "language/engine/commondecl.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <benchmark/benchmark.h>

namespace {

using namespace jorvane;

SilentDialogs quiet;

// A fresh language with `count` stored functions fd1 .. fd<count>.
void freshStore(THeadlessCalculator &calculator, int count, int first = 1)
{
    for (int i = first; i < first + count; ++i) {
        calculator.Enter(QStringLiteral("fd%1(x)=x+%1").arg(i));
        calculator.PressMemorise();
    }
}

void freshLanguage()
{
    sharedDeclarations().reset();
    helpLists().reset();
    operatorTable().reset();
    definitionStore().reset();
    ClearPendingDefinitions();
    SetUpLanguage();
    evalState().reset();
}

const char *const Lines[] = {"sin(1)+2*3", "gq(x)=x^2+1"};

void BM_LineWithStoredDefinitions(benchmark::State &state)
{
    setDialogs(&quiet);
    freshLanguage();
    const int stored = int(state.range(0));
    const QString line = QString::fromLatin1(Lines[state.range(1)]);
    {
        THeadlessCalculator calculator;
        freshStore(calculator, stored);
    }
    state.SetLabel(QStringLiteral("%1 stored, %2").arg(stored).arg(line).toStdString());
    // The definition is analysed, not stored: stored at once it would be redefined at every
    // line with no definition stored before, and refused (no code left) with 1,000.
    const bool automatic = options().BAUTOMSAVE;
    options().BAUTOMSAVE = false;
    THeadlessCalculator calculator;
    for (auto _ : state) {
        calculator.Enter(line);
        benchmark::DoNotOptimize(calculator.StatusText);
    }
    options().BAUTOMSAVE = automatic;
    ClearPendingDefinitions();
    setDialogs(nullptr);
}

// Memorises the 100 definitions after the first `before` ones.
void BM_Memorise100(benchmark::State &state)
{
    setDialogs(&quiet);
    const int before = int(state.range(0));
    state.SetLabel(QStringLiteral("definitions %1-%2").arg(before + 1).arg(before + 100)
                       .toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        freshLanguage();
        THeadlessCalculator calculator;
        freshStore(calculator, before);
        state.ResumeTiming();
        freshStore(calculator, 100, before + 1);
        benchmark::DoNotOptimize(definitionStore().DefinitionCount);
    }
    setDialogs(nullptr);
}

} // namespace

BENCHMARK(BM_LineWithStoredDefinitions)
    ->ArgsProduct({{0, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memorise100)->Arg(0)->Arg(900)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
