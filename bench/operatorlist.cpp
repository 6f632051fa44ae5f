// links: jv_language jv_operators jv_numerics jv_values jv_common
// The operator list's order commands over 947 stored functions: telling whether they are in
// alphabetical order (the sort items' state, computed each time the menu opens) and sorting
// them, on the heads alone and on the store of definitions.
#include "common/program/dialogs.h"
#include "language/engine/commondecl.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorlistorder.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include "support/benchmain.h"

#include <algorithm>
#include <random>

namespace {

using namespace jorvane;

constexpr int Count = 947;

SilentDialogs quiet;

// Heads "fdNNNN(x)" in ascending order, or shuffled.
QStringList heads(bool shuffled)
{
    QStringList h;
    for (int i = 0; i < Count; ++i)
        h << QStringLiteral("fd%1(x)").arg(i, 4, 10, QLatin1Char('0'));
    if (shuffled) {
        std::mt19937 random(41);
        std::shuffle(h.begin(), h.end(), random);
    }
    return h;
}

void BM_HeadsAlphaOrder(benchmark::State &state)
{
    // In order: the whole list is compared.
    const QStringList h = heads(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(HeadsAlphaOrder(h));
}

void BM_AlphaSortedPositions(benchmark::State &state)
{
    const QStringList h = heads(true);
    std::vector<int> positions(Count);
    for (int i = 0; i < Count; ++i)
        positions[std::size_t(i)] = 2 * i;
    bool ascending = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AlphaSortedPositions(h, positions, ascending));
        ascending = !ascending;
    }
}

// A language with 947 stored functions, stored in a shuffled order of their names.
void storeFunctions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    setDialogs(&quiet);
    sharedDeclarations().reset();
    helpLists().reset();
    operatorTable().reset();
    definitionStore().reset();
    ClearPendingDefinitions();
    SetUpLanguage();
    evalState().reset();
    THeadlessCalculator calculator;
    for (const QString &head : heads(true)) {
        calculator.Enter(head + QStringLiteral("=x+1"));
        calculator.PressMemorise();
    }
}

void BM_StoredFunctionsAlphaOrder(benchmark::State &state)
{
    storeFunctions();
    SortStoredDefinitions(7, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredDefinitionsAlphaOrder(7));
    state.SetLabel(QStringLiteral("%1 stored").arg(definitionStore().DefinitionCount).toStdString());
}

void BM_SortStoredFunctions(benchmark::State &state)
{
    storeFunctions();
    bool ascending = true;
    for (auto _ : state) {
        SortStoredDefinitions(7, ascending);
        ascending = !ascending;
    }
    state.SetLabel(QStringLiteral("%1 stored").arg(definitionStore().DefinitionCount).toStdString());
}

} // namespace

BENCHMARK(BM_HeadsAlphaOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaSortedPositions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoredFunctionsAlphaOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortStoredFunctions)->Unit(benchmark::kMicrosecond);

JORVANE_BENCHMARK_MAIN()
