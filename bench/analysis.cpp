// links: jv_language jv_operators jv_numerics jv_values jv_common
// Analysis of very long entry lines, typed into the calculator's entry box and analysed as
// Enter does: every pass over the line must stay linear (or n log n) in its length.
#include "common/program/dialogs.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "values/evalstate.h"

#include "support/benchmain.h"

namespace {

using namespace jorvane;

// "1+1+...+1": about one megabyte.
QString sumLine()
{
    QString s;
    s.reserve(1 << 20);
    s += QLatin1Char('1');
    while (s.size() < (1 << 20) - 1)
        s += QLatin1String("+1");
    return s;
}

// sin(sin(...sin(1)...)) with 10^4 calls.
QString nestedSinLine()
{
    const int n = 10000;
    return QString(QStringLiteral("sin(")).repeated(n) + QLatin1Char('1') + QString(n, QLatin1Char(')'));
}

// ((((...(1)...)))) with 10^5 pairs.
QString bracketLine()
{
    const int n = 100000;
    return QString(n, QLatin1Char('(')) + QLatin1Char('1') + QString(n, QLatin1Char(')'));
}

// table[1;1;...;1] with 500,000 elements.
QString tableLine()
{
    const int n = 500000;
    QString s = QStringLiteral("table[1");
    s.reserve(7 + 2 * n);
    for (int i = 1; i < n; ++i)
        s += QLatin1String(";1");
    s += QLatin1Char(']');
    return s;
}

// A name of 10^6 letters, given a value.
QString longNameLine()
{
    return QString(1000000, QLatin1Char('w')) + QStringLiteral("=1");
}

QString line(int which)
{
    switch (which) {
    case 0: return sumLine();
    case 1: return nestedSinLine();
    case 2: return bracketLine();
    case 3: return tableLine();
    default: return longNameLine();
    }
}

const char *const Names[] = {"sum 1 MB", "10^4 nested sin", "10^5 brackets",
                             "table of 500,000", "name of 10^6"};

void BM_Analysis(benchmark::State &state)
{
    static bool ready = false;
    if (!ready) {
        SetUpLanguage();
        ready = true;
    }
    SilentDialogs dialogs;
    setDialogs(&dialogs);
    const int which = int(state.range(0));
    const QString text = line(which);
    state.SetLabel(Names[which]);
    for (auto _ : state) {
        THeadlessCalculator calculator;
        calculator.Enter(text);
        benchmark::DoNotOptimize(calculator.StatusText);
    }
    setDialogs(nullptr);
    evalState().reset();
}

} // namespace

BENCHMARK(BM_Analysis)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

JORVANE_BENCHMARK_MAIN()
