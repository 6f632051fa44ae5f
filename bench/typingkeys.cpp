// links: jv_startup jv_calculator jv_graph3d jv_graph2d jv_catalogue jv_controls jv_settings jv_platform jv_language jv_values jv_common Qt6::Widgets
// One key typed at the end of a long entry (pressed and released: the recall keys, the
// completion, the status row's line and column, the argument hint), in the calculator's
// expression box and in the function editors of the 2D and 3D windows, for entries of 1,000, 4,000 and 16,000
// characters of three forms: nested calls closed before the caret ("sin(sin(...(1)...))"), a
// flat run of calls ("abs(sin(1)+sin(1)+...+1)") and a line without brackets ("1+1+...+10").
// Each key is taken back with a Backspace outside the timing. Then the argument hint alone
// (ArgumentHintFor) at every caret position of a nested entry of 1,000 characters, per caret.
#include "app/programstartup.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "catalogue/typingaids.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "documents/graphparam.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/engine/languagesetup.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "support/benchmain.h"
#include "support/programstart.h"

namespace {

using namespace jorvane;

// The program's start-up, offscreen, its settings in a temporary file; the calculator window
// and the 2D and 3D windows, shown so that their boxes are laid out as on screen.
struct TWindows {
    TForm1 *Calculator = nullptr;
    TFGraphiques *Graph2D = nullptr;
    TFGraphiques3D *Graph3D = nullptr;
};

TWindows &windows()
{
    static TWindows w = [] {
        StartProgramOffscreen("bench_typingkeys");
        TWindows made;
        made.Calculator = new TForm1(new TFormData);
        made.Calculator->resize(700, 520);
        made.Calculator->show();
        graphParams().Initialize(GraphFontDefault(false));
        made.Graph2D = CreateFGraphiques();
        made.Graph2D->show();
        made.Graph3D = CreateFGraphiques3D();
        made.Graph3D->show();
        QCoreApplication::processEvents();
        return made;
    }();
    return w;
}

enum TForm { NestedCalls, FlatCalls, NoBrackets };

// An entry of the form, of the given length to a few characters.
QString entry(TForm form, int length)
{
    switch (form) {
    case NestedCalls: {
        const int levels = (length - 1) / 5;
        return QStringLiteral("sin(").repeated(levels) + QStringLiteral("1") + QStringLiteral(")").repeated(levels);
    }
    case FlatCalls:
        return QStringLiteral("abs(") + QStringLiteral("sin(1)+").repeated((length - 6) / 7) + QStringLiteral("1)");
    case NoBrackets:
        return QStringLiteral("1+").repeated(length / 2 - 1) + QStringLiteral("10");
    }
    return QString();
}

const char *formName(TForm form)
{
    return form == NestedCalls ? "nested calls" : form == FlatCalls ? "flat calls" : "no brackets";
}

void key(QWidget *box, Qt::Key k, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &release);
}

// Arguments: form, length.
void keyAtTheEnd(benchmark::State &state, TEntryRichEdit *box)
{
    const auto form = TForm(state.range(0));
    const QString text = entry(form, int(state.range(1)));
    box->SetAllText(text, box->TypingFormat());
    box->SetCaretPosition(RichTextEnd);
    box->setFocus();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        key(box, Qt::Key_1, QStringLiteral("1"));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        key(box, Qt::Key_Backspace, QString(QChar(8)));
    }
    if (box->Text() != text)
        state.SkipWithError("the key was not taken back");
    state.SetLabel(std::string(formName(form)) + ", " + std::to_string(text.size()) + " characters");
}

void BM_CalculatorKey(benchmark::State &state) { keyAtTheEnd(state, windows().Calculator->RichEditExpression_); }
void BM_Graph2DKey(benchmark::State &state) { keyAtTheEnd(state, windows().Graph2D->RichEditFonction); }
void BM_Graph3DKey(benchmark::State &state) { keyAtTheEnd(state, windows().Graph3D->RichEditFonction); }

void keyArguments(benchmark::internal::Benchmark *b)
{
    for (int form : {NestedCalls, FlatCalls, NoBrackets})
        for (int length : {1000, 4000, 16000})
            b->Args({form, length});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The hint at every caret of a nested entry (the caret deep inside open calls, then after each
// closing bracket); the time is per caret.
void BM_ArgumentHintEveryCaret(benchmark::State &state)
{
    windows();
    const QString text = entry(NestedCalls, int(state.range(0))).toLower();
    int shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (int caret = 1; caret <= text.size(); ++caret)
            shown += ArgumentHintFor(text.left(caret), text).Shown ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["carets"] = double(text.size());
    state.counters["shown"] = shown;
    state.counters["per caret"] = benchmark::Counter(double(state.iterations()) * double(text.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_CalculatorKey)->Apply(keyArguments);
BENCHMARK(BM_Graph2DKey)->Apply(keyArguments);
BENCHMARK(BM_Graph3DKey)->Apply(keyArguments);
BENCHMARK(BM_ArgumentHintEveryCaret)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

JORVANE_BENCHMARK_MAIN()
