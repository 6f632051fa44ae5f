// links: jv_graph2d jv_documents jv_language jv_operators jv_numerics jv_values jv_common Qt6::Widgets
// Saving and opening a whole work: stored operators (each calling the one before) and calculator
// entries, 100 and 1,000 entries, then 1,000 operators and 10,000 entries (ten times the work;
// the store holds at most 2,000 operators, so ten times 1,000 cannot be made). Ten times the
// work should cost at most twelve times as much.
#include "common/program/dialogs.h"
#include "documents/calculatorstate.h"
#include "documents/documentcommands.h"
#include "documents/headlesscalculatorstate.h"
#include "graph2d/window/headlessworkspace.h"
#include "language/engine/commondecl.h"
#include "language/hosts/headlesscalculator.h"
#include "language/optable/helptables.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatortable.h"
#include "values/evalstate.h"

#include <QApplication>
#include <QTemporaryDir>

#include "support/benchmain.h"

namespace {

using namespace jorvane;

SilentDialogs quiet;
THeadlessDocumentWorkspace workspace;

// Documents carry fonts: the font catalogue needs the application.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_documents";
    static char *argv[] = {name, nullptr};
    static QApplication *app = (qputenv("QT_QPA_PLATFORM", "offscreen"), new QApplication(argc, argv));
    return *app;
}

void freshLanguage()
{
    application();
    setDocumentWorkspace(&workspace);
    sharedDeclarations().reset();
    helpLists().reset();
    operatorTable().reset();
    definitionStore().reset();
    ClearPendingDefinitions();
    SetUpLanguage();
    evalState().reset();
    entryLists().reset();
    documentState().reset();
}

// A work of `operators` stored functions and `entries` calculator entries.
void makeWork(THeadlessCalculator &calculator, int operators, int entries)
{
    calculator.Enter(QStringLiteral("fd1(x)=x+1"));
    calculator.PressMemorise();
    for (int i = 2; i <= operators; ++i) {
        calculator.Enter(QStringLiteral("fd%1(x)=fd%2(x)+%1").arg(i).arg(i - 1));
        calculator.PressMemorise();
    }
    TEntryLists &l = entryLists();
    l.EntryTexts.clear();
    l.EntryResults.clear();
    for (int i = 0; i < entries; ++i) {
        l.EntryTexts << QStringLiteral("sin(%1)*%1+2^%1").arg(i);
        l.EntryResults << QStringLiteral("%1.25").arg(i);
    }
    l.CurrentEntryIndex = entries;
}

void label(benchmark::State &state)
{
    state.SetLabel(QStringLiteral("%1 operators, %2 entries")
                       .arg(state.range(0))
                       .arg(state.range(1))
                       .toStdString());
}

void BM_SaveDocument(benchmark::State &state)
{
    setDialogs(&quiet);
    freshLanguage();
    THeadlessCalculator calculator;
    THeadlessCalculatorState host(calculator);
    makeWork(calculator, int(state.range(0)), int(state.range(1)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("w.jdf"));
    for (auto _ : state) {
        qint64 size = 0;
        if (!SaveDocument(path, size, false, false))
            state.SkipWithError("save failed");
    }
    label(state);
    setDialogs(nullptr);
}

void BM_OpenDocument(benchmark::State &state)
{
    setDialogs(&quiet);
    freshLanguage();
    THeadlessCalculator calculator;
    THeadlessCalculatorState host(calculator);
    makeWork(calculator, int(state.range(0)), int(state.range(1)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("w.jdf"));
    qint64 size = 0;
    if (!SaveDocument(path, size, false, false))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!OpenDocument(path))
            state.SkipWithError("open failed");
    }
    label(state);
    setDialogs(nullptr);
}

} // namespace

BENCHMARK(BM_SaveDocument)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);

JORVANE_BENCHMARK_MAIN()
