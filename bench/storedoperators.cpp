// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// What stored operators cost the lines that do not use them: a plain line and an unmemorised
// definition analysed with no stored definition and with 1,000; and memorising definitions
// 1-100 against 901-1,000. Each pair should cost about the same. Then loading an operator file
// of 3,000 definitions, or as many as the store takes when it takes fewer (functions and
// constants, half each, within the codes left to them and the store's 2,000 definitions), into
// an empty store, into a store that holds half of them already, and into one that holds 1,500
// of them: the clashes should cost little more. The files are made once by memorising the
// definitions.
#include "common/program/dialogs.h"
#include "documents/operatorfile.h"
#include "common/program/options.h"
#include "language/engine/commondecl.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "support/benchmain.h"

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

// An operator file of `count` definitions: functions fd1, fd2, ... and constants cd1, cd2, ...,
// as many of each.
QByteArray operatorFile(int count)
{
    freshLanguage();
    {
        THeadlessCalculator calculator;
        const int functions = count / 2;
        for (int i = 1; i <= functions; ++i) {
            calculator.Enter(QStringLiteral("fd%1(x)=x+%1").arg(i));
            calculator.PressMemorise();
        }
        for (int i = 1; i <= count - functions; ++i) {
            calculator.Enter(QStringLiteral("cd%1=%1").arg(i));
            calculator.PressMemorise();
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("o.jop"));
    QFile file(path);
    if (!SaveOperatorsFile(path) || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool load(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadOperatorsFile(buffer, QStringLiteral("o.jop"), false);
}

// 3,000, or the most the store takes: as many functions as constants, each within its codes.
int fileDefinitions()
{
    static const int count = [] {
        freshLanguage();
        const int functions = MaxStoredFunctionCode - (NextUserCode(0) - 1);
        const int constants = operatorTable().OpCodeRanges[5].second - (NextUserCode(5) - 1);
        return std::min({3000, FCompositeTableSize, 2 * std::min(functions, constants)});
    }();
    return count;
}

// Argument: the definitions of the file already stored (they clash); -1 for half of them.
void BM_LoadOperatorFile(benchmark::State &state)
{
    setDialogs(&quiet);
    const int Definitions = fileDefinitions();
    const int clashing = state.range(0) < 0 ? Definitions / 2 : int(state.range(0));
    static const QByteArray whole = operatorFile(Definitions);
    const QByteArray half = clashing > 0 ? operatorFile(clashing) : QByteArray();
    state.SetLabel(QStringLiteral("%1 definitions, %2 clash").arg(Definitions).arg(clashing).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        freshLanguage();
        if (clashing > 0 && !load(half)) {
            state.SkipWithError("the stored half did not load");
            break;
        }
        state.ResumeTiming();
        if (!load(whole) || definitionStore().DefinitionCount != Definitions) {
            state.SkipWithError("the file did not load whole");
            break;
        }
    }
    setDialogs(nullptr);
}

} // namespace

BENCHMARK(BM_LoadOperatorFile)->Arg(0)->Arg(-1)->Arg(1500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineWithStoredDefinitions)
    ->ArgsProduct({{0, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memorise100)->Arg(0)->Arg(900)->Unit(benchmark::kMillisecond)->Iterations(3);

JORVANE_BENCHMARK_MAIN()
