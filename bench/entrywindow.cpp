// links: jv_startup jv_calculator jv_controls jv_settings jv_platform jv_language jv_values jv_common Qt6::Widgets
// The calculator window's analysis of a long entry ("1+1+...+10" of 1,000, 4,000 and 16,000
// characters, pasted into the expression box and analysed with "Analyser") beside the analysis
// alone of the same line (the headless calculator of tools/jorvane-analyse), timed in the same
// run: the counter "window/analysis" is the window's share (the whole minus the analysis alone)
// over the analysis's own time. Then a keystroke at the end of a 16,000-character entry, as
// typed (one look) and once analysed (each token in its colour).
#include "app/programstartup.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "language/engine/languagesetup.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/headlesscalculator.h"
#include "platform/settingsstore.h"
#include "settings/textoptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>

#include "support/benchmain.h"
#include "support/programstart.h"

namespace {

using namespace jorvane;

// The calculator window made by the program's start-up, offscreen, its settings in a
// temporary file, shown so that its boxes are laid out as on screen.
TForm1 &window()
{
    static TForm1 *form = [] {
        StartProgramOffscreen("bench_entrywindow");
        auto *f = new TForm1(new TFormData);
        f->resize(700, 520);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }();
    return *form;
}

// "1+1+...+10" of the given length.
QString line(int length)
{
    return QStringLiteral("1+").repeated(length / 2 - 1) + QStringLiteral("10");
}

// The line in the expression box as pasted: in the typing look.
void paste(TForm1 &f, const QString &text)
{
    f.RichEditExpression_->SetAllText(text, f.EntryLook().Format(textOptions().COLTXT_FRAPPE));
    f.RichEditExpression_->SetCaretPosition(int(text.size()));
}

// The headless calculator's analysis of the line, as tools/jorvane-analyse runs it; the window
// is the calculator host again afterwards.
double analysisAloneMs(TForm1 &f, const QString &text, int repeats)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < repeats; ++i) {
        THeadlessCalculator calculator;
        calculator.Enter(text);
        benchmark::DoNotOptimize(calculator.StatusText);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / repeats;
    setCalculatorHost(&f);
    return ms;
}

void BM_AnalysisAlone(benchmark::State &state)
{
    TForm1 &f = window();
    const QString text = line(int(state.range(0)));
    for (auto _ : state) {
        const double ms = analysisAloneMs(f, text, 1);
        state.SetIterationTime(ms / 1e3);
    }
}

void BM_WindowAnalysis(benchmark::State &state)
{
    TForm1 &f = window();
    const QString text = line(int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        paste(f, text);
        QElapsedTimer clock;
        clock.start();
        f.cmdExe_Click();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double windowMs = total * 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double aloneMs = analysisAloneMs(f, text, 5);
    state.counters["analysis_ms"] = aloneMs;
    // What the window adds, in times the analysis's own time.
    state.counters["window/analysis"] = (windowMs - aloneMs) / aloneMs;
    state.SetLabel(f.StatusText().toStdString());
}

// Argument: 0 the entry as typed, 1 the entry once analysed (a colour per token).
void BM_Keystroke16000(benchmark::State &state)
{
    TForm1 &f = window();
    paste(f, line(16000));
    if (state.range(0) != 0)
        f.cmdExe_Click();
    TEntryRichEdit *box = f.RichEditExpression_;
    box->SetCaretPosition(RichTextEnd);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(box, &release);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetLabel(state.range(0) != 0 ? "analysed" : "typed");
}

} // namespace

BENCHMARK(BM_AnalysisAlone)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAnalysis)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke16000)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

JORVANE_BENCHMARK_MAIN()
