// links: jv_controls jv_platform jv_language jv_common Qt6::Widgets
// The view of all entries holding 2,000 entries: a full rebuild, against moving the highlight
// one entry and appending one entry, which rewrite only what changed.
#include "support/benchmain.h"

#include <QApplication>
#include <QDockWidget>
#include <QTextEdit>

#include "controls/entries/entryview.h"
#include "language/hosts/analysishost.h"

using namespace jorvane;

namespace {

constexpr int Entries = 2000;

TFRichEditViewNew &view()
{
    static int argc = 1;
    static char name[] = "bench_entryview";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *a = new QApplication(argc, argv);
    (void)a;
    static TFRichEditViewNew *v = [] {
        auto *w = new TFRichEditViewNew(evCalculator, nullptr);
        EntryViewRef(evCalculator) = w;
        // Shown, so that the text is laid out as on screen.
        w->resize(400, 300);
        w->TBToolWindow1->show();
        w->show();
        return w;
    }();
    return *v;
}

// 2,000 entries with their results, the new entry current, shown.
void fill()
{
    view();
    TEntryLists &l = entryLists();
    l.reset();
    for (int i = 0; i < Entries; ++i) {
        l.EntryTexts.append(QStringLiteral("p%1*(q+%1)").arg(i));
        l.EntryResults.append(i % 10 == 0 ? QStringLiteral("@erreur de syntaxe") : QString::number(i * 1.5));
    }
    l.CurrentEntryIndex = Entries;
    UpdateRichEditView(evCalculator, true, true);
}

void BM_FullRebuild(benchmark::State &state)
{
    fill();
    for (auto _ : state)
        UpdateRichEditView(evCalculator, true, true);
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

void BM_MoveHighlight(benchmark::State &state)
{
    fill();
    TEntryLists &l = entryLists();
    l.CurrentEntryIndex = Entries / 2;
    UpdateRichEditView(evCalculator, false, true);
    for (auto _ : state) {
        l.CurrentEntryIndex = l.CurrentEntryIndex == Entries / 2 ? Entries / 2 - 1 : Entries / 2;
        UpdateRichEditView(evCalculator, false, true);
    }
}
BENCHMARK(BM_MoveHighlight)->Unit(benchmark::kMicrosecond);

void BM_AppendOne(benchmark::State &state)
{
    fill();
    TEntryLists &l = entryLists();
    for (auto _ : state) {
        if (l.EntryTexts.size() >= Entries + 200) {
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
        l.EntryTexts.append(QStringLiteral("p+q"));
        l.EntryResults.append(QStringLiteral("3"));
        l.CurrentEntryIndex = int(l.EntryTexts.size());
        UpdateRichEditView(evCalculator, false, true);
    }
}
BENCHMARK(BM_AppendOne)->Unit(benchmark::kMicrosecond);

} // namespace

JORVANE_BENCHMARK_MAIN()
