#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../../platform/qtapp.h"
#include "calculator/startup/calculatorhosts.h"
#include "calculator/startup/progresswindows.h"
#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "common/text/numberformat.h"
#include "values/evalstate.h"

using namespace jorvane;

namespace {

// Counts the events of one type a widget receives.
class EventCounter : public QObject {
public:
    EventCounter(QObject *target, QEvent::Type type, int &count) : type_(type), count_(count)
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int &count_;
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        busyState().reset();
        stopFlags().reset();
        evalState().reset();
        setProgressClock([this] { return clock; });
    }
    void TearDown() override
    {
        CloseAllProgressWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setProgressClock(nullptr);
        setProgressHost(nullptr);
        busyState().reset();
        stopFlags().reset();
    }
    qint64 clock = 100000;
};

} // namespace

TEST_F(ProgressTest, NestedLevelsRestoreTheOuterCaptionAndGauge)
{
    const int outer = OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    UpdateProgressWindow(QString(), false, 300);
    const int inner = OpenProgressWindow(QStringLiteral("integ"), true);
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(inner, 1);
    TFconvinteg *w = ProgressWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("integ"));
    UpdateProgressWindow(QString(), false, 1001); // outside 0..1000: ignored
    UpdateProgressWindow(QStringLiteral("integ 2"), false, 800);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("integ 2"));

    CloseProgressWindow(false, inner);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veuillez patienter..."));
    EXPECT_EQ(w->Gauge->value(), 300);
    EXPECT_FALSE(w->Gauge->isHidden());
    CloseProgressWindow(false, -1);
    EXPECT_EQ(ProgressWindow(), nullptr);
    // Update and close without a window do nothing.
    UpdateProgressWindow(QStringLiteral("x"), false, 5);
    CloseProgressWindow(true, -1);
}

// The gauge and its times tell the progress of the outermost open level that shows a gauge: a
// level opened inside it (a sum in each step of an integral) shows its caption but neither moves
// the gauge nor restarts the times, so the gauge goes steadily up while the outer work runs
// (it jumped between the levels). With no level showing a gauge, the first one that does takes
// it; once that one closes, the level back on top shows its own gauge (none) and no times.
TEST_F(ProgressTest, TheGaugeShowsTheOutermostLevelThatReports)
{
    struct Window {
        const char *name;
        std::function<int(const QString &, bool)> open;
        std::function<void(const QString &, int)> update;
        std::function<void(int)> close;
        std::function<TLevelWindow *()> window;
    };
    const Window windows[] = {
        {"progress", [](const QString &c, bool gauge) { return OpenProgressWindow(c, gauge); },
         [](const QString &c, int position) { UpdateProgressWindow(c, false, position); },
         [](int level) { CloseProgressWindow(false, level); }, [] { return ProgressWindow(); }},
        {"wait", [](const QString &c, bool gauge) { return ShowWaitWindow(c, gauge, nullptr); },
         [](const QString &c, int position) {
             UpdateWaitWindow(c, false, position, position / 1000.0, true);
         },
         [](int level) { CloseWaitWindow(false, level, false); }, [] { return WaitWindow(); }},
    };
    for (const Window &win : windows) {
        SCOPED_TRACE(win.name);
        const int outer = win.open(QStringLiteral("Veuillez patienter..."), true);
        TLevelWindow *w = win.window();
        ASSERT_NE(w, nullptr);
        auto *abscissa = w->findChild<QLineEdit *>(QStringLiteral("LValue"));
        const qint64 start = clock;
        for (int step = 1; step <= 4; ++step) {
            clock += 1000;
            const int shown = 200 * step; // the outer level's progress
            win.update(QString(), shown);
            const int inner = win.open(QStringLiteral("somme"), true);
            EXPECT_EQ(w->windowTitle().toStdString(), "somme");
            for (const int k : {0, 500, 1000}) {
                clock += 100;
                win.update(QString(), k);
                EXPECT_EQ(w->Gauge->value(), shown) << "after the inner level's " << k;
                if (abscissa) {
                    EXPECT_EQ(abscissa->text(), QStringLiteral(" x=") + FormatGeneral(shown / 1000.0))
                        << abscissa->text().toStdString();
                }
            }
            // The times run from the outer level's start.
            w->TimEstimationTimer();
            const qint64 e = clock - start;
            EXPECT_EQ(w->LTotal->text().toStdString(),
                      "Temps écoulé: " + ClockText(e).toStdString());
            EXPECT_EQ(w->Lestimation->text().toStdString(),
                      "Temps restant estimé: " + ClockText(e * (1000 - shown) / shown + 1000).toStdString());
            EXPECT_FALSE(w->Gauge->isHidden());
            win.close(inner);
            EXPECT_EQ(w->windowTitle().toStdString(), "Veuillez patienter...");
            EXPECT_EQ(w->Gauge->value(), shown);
            EXPECT_FALSE(w->Gauge->isHidden());
            EXPECT_FALSE(w->LTotal->isHidden()) << "the outer level's times stay";
        }
        EXPECT_TRUE(w->TimEstimation->isActive());
        win.close(outer);

        // A level without a gauge (the analysis of a line) then one with a gauge inside it.
        const int line = win.open(QStringLiteral("Veuillez patienter..."), false);
        w = win.window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Gauge->isHidden());
        const int inner = win.open(QStringLiteral("tracé"), true);
        EXPECT_FALSE(w->Gauge->isHidden());
        clock += 2000;
        win.update(QString(), 600);
        EXPECT_EQ(w->Gauge->value(), 600);
        w->TimEstimationTimer();
        EXPECT_FALSE(w->LTotal->isHidden());
        win.close(inner);
        EXPECT_EQ(w->windowTitle().toStdString(), "Veuillez patienter...");
        EXPECT_TRUE(w->Gauge->isHidden()) << "the level back on top showed none";
        EXPECT_TRUE(w->LTotal->isHidden());
        EXPECT_TRUE(w->Lestimation->isHidden());
        EXPECT_FALSE(w->TimEstimation->isActive());
        win.close(line);
    }
}

// Within a command, a level that follows another one closed on the same window (the next sum of
// an integrand that does not report its progress) shows its gauge once it has run a second: sums
// that come and go faster leave the gauge hidden instead of running it from 0 to 100 % hundreds
// of times a second. The elapsed time is the time waited since the window showed; the remaining
// time comes from the pace of the level the gauge shows.
TEST_F(ProgressTest, LevelsInQuickSuccessionLeaveTheGaugeHidden)
{
    InstallProgressWindows();
    ComputationGuard command;
    const QString caption = QStringLiteral("Veuillez patienter...");
    const qint64 start = clock;
    int level = OpenProgressWindow(caption, true);
    TFconvinteg *w = ProgressWindow();
    EXPECT_FALSE(w->Gauge->isHidden()) << "the command's first level shows its gauge at once";
    UpdateProgressWindow(QString(), false, 1000);
    CloseProgressWindow(false, level);
    for (int sum = 0; sum < 5; ++sum) {
        SCOPED_TRACE(sum);
        level = OpenProgressWindow(caption, true);
        ASSERT_EQ(ProgressWindow(), w);
        EXPECT_TRUE(w->Gauge->isHidden());
        clock += 150;
        UpdateProgressWindow(QString(), false, 500);
        w->TimEstimationTimer();
        EXPECT_TRUE(w->Gauge->isHidden());
        EXPECT_TRUE(w->Lestimation->isHidden());
        EXPECT_EQ(w->LTotal->text().toStdString(), "Temps écoulé: " + ClockText(clock - start).toStdString());
        clock += 150;
        UpdateProgressWindow(QString(), false, 1000);
        CloseProgressWindow(false, level);
    }
    // A level that lasts shows its progress from the estimate's first tick after its first second.
    level = OpenProgressWindow(caption, true);
    clock += 600;
    UpdateProgressWindow(QString(), false, 100);
    w->TimEstimationTimer();
    EXPECT_TRUE(w->Gauge->isHidden());
    clock += 1400;
    UpdateProgressWindow(QString(), false, 250);
    w->TimEstimationTimer();
    EXPECT_FALSE(w->Gauge->isHidden());
    EXPECT_EQ(w->Gauge->value(), 250);
    // 0.3 s for each sum, then 2 s; a quarter done in 2 s leaves 6 s, shown with 1 s more.
    EXPECT_EQ(w->LTotal->text().toStdString(), "Temps écoulé: 00:00:03");
    EXPECT_FALSE(w->Lestimation->isHidden());
    EXPECT_EQ(w->Lestimation->text().toStdString(), "Temps restant estimé: 00:00:07");
    CloseProgressWindow(false, level);
}

TEST_F(ProgressTest, RemainingTimeFromTheGauge)
{
    OpenProgressWindow(QStringLiteral("calcul"), true);
    TFconvinteg *w = ProgressWindow();
    EXPECT_TRUE(w->TimEstimation->isActive());
    clock += 10000;
    UpdateProgressWindow(QString(), false, 500);
    w->TimEstimationTimer();
    EXPECT_EQ(w->LTotal->text(), QStringLiteral("Temps écoulé: 00:00:10"));
    EXPECT_EQ(w->Lestimation->text(), QStringLiteral("Temps restant estimé: 00:00:11"));
    EXPECT_FALSE(w->Lestimation->isHidden());

    UpdateProgressWindow(QString(), false, 0);
    w->TimEstimationTimer();
    EXPECT_TRUE(w->Lestimation->isHidden()) << "no estimate at gauge 0";

    // At 1 the estimate is computed but its text is left as it was.
    UpdateProgressWindow(QString(), false, 1);
    w->TimEstimationTimer();
    EXPECT_FALSE(w->Lestimation->isHidden());
    EXPECT_EQ(w->Lestimation->text(), QStringLiteral("Temps restant estimé: 00:00:11"));
}

TEST_F(ProgressTest, ClockTextOfLongDurations)
{
    EXPECT_EQ(ClockText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(ClockText(3723999), QStringLiteral("01:02:03"));
    EXPECT_EQ(ClockText(90000000), QStringLiteral("25:00:00"));
}

TEST_F(ProgressTest, StopEndsTheRoutineWithCalculArrete)
{
    InstallProgressWindows();
    TFconvinteg *w = nullptr;
    {
        ComputationGuard computation;
        SetBusyCursor(crHourGlass, crDefault);
        stopFlags().reset();
        progressHost().OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
        w = ProgressWindow();
        QTimer::singleShot(0, w->ButtonStop, &QPushButton::click);
        // A numerical loop as the routines write it.
        int steps = 0;
        for (; steps < 1000; ++steps) {
            progressHost().UpdateProgressWindow(QString(), false, steps);
            if (stopFlags().any()) {
                evalState().ErrorText = StoppedErrorText(QStringLiteral("integpro"));
                break;
            }
        }
        EXPECT_LT(steps, 1000);
        EXPECT_TRUE(stopFlags().ProgressStopFlag);
        EXPECT_EQ(evalState().ErrorText, QStringLiteral("integpro: |calcul arrêté"));
        EXPECT_TRUE(w->isHidden());
        EXPECT_TRUE(busyState().NotBusy()) << "input is let in at once";
        EXPECT_FALSE(busyState().CanChangeWorkspace()) << "but the loop is still unwinding";
        progressHost().CloseProgressWindow(true, -1);
        SetBusyCursor(crDefault, crHourGlass);
        EXPECT_EQ(ProgressWindow(), w) << "kept, hidden, for the rest of the command";
        EXPECT_TRUE(w->isHidden());
    }
    EXPECT_EQ(ProgressWindow(), nullptr) << "the command has ended";
}

// Inside a command the levels open and close on the same two windows: one whose last level
// closed stays shown as it was, its Stop button in place, until the command has ended.
TEST_F(ProgressTest, ACommandsLevelsOpenAndCloseOnTheSameWindows)
{
    InstallProgressWindows();
    {
        ComputationGuard command;
        for (int round = 0; round < 3; ++round) {
            const int progress = OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
            UpdateProgressWindow(QString(), false, 400);
            const int wait = ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
            TFconvinteg *p = ProgressWindow();
            TFAttente *w = WaitWindow();
            const QRect stop(p->ButtonStop->mapToGlobal(QPoint()), p->ButtonStop->size());
            const QRect waitStop(w->Button1->mapToGlobal(QPoint()), w->Button1->size());
            CloseProgressWindow(false, progress);
            CloseWaitWindow(false, wait, false);
            ASSERT_EQ(ProgressWindow(), p) << round;
            ASSERT_EQ(WaitWindow(), w) << round;
            EXPECT_TRUE(p->isVisible() && w->isVisible());
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Veuillez patienter..."));
            EXPECT_EQ(p->Gauge->value(), 400);
            EXPECT_EQ(QRect(p->ButtonStop->mapToGlobal(QPoint()), p->ButtonStop->size()), stop);
            EXPECT_EQ(QRect(w->Button1->mapToGlobal(QPoint()), w->Button1->size()), waitStop);
        }
        CloseAllProgressWindows();
        EXPECT_NE(ProgressWindow(), nullptr);
    }
    EXPECT_EQ(ProgressWindow(), nullptr) << "the command has ended";
    EXPECT_EQ(WaitWindow(), nullptr);
}

// Levels with and without a gauge, the abscissa and the time lines coming and going: both windows
// keep their size, so the Stop button stays where the user aims at it (a line that came with the
// estimate moved it down from under a press) and every line shows its text whole (the window
// shrank to its Stop button when a level had no gauge, cutting "Temps écoulé: ..." and the
// abscissa, and moving the button).
TEST_F(ProgressTest, TheWindowsKeepTheirSizeWhicheverLinesALevelShows)
{
    InstallProgressWindows();
    ComputationGuard command;
    ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
    OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    TFAttente *w = WaitWindow();
    TFconvinteg *p = ProgressWindow();
    auto stopPlace = [](const QPushButton *b) { return QRect(b->mapToGlobal(QPoint()), b->size()); };
    const QSize waitSize = w->size(), progressSize = p->size();
    const QRect waitStop = stopPlace(w->Button1), progressStop = stopPlace(p->ButtonStop);
    auto check = [&](const char *after) {
        for (TLevelWindow *window : {static_cast<TLevelWindow *>(w), static_cast<TLevelWindow *>(p)}) {
            window->adjustSize();
            for (QLineEdit *line : window->findChildren<QLineEdit *>()) {
                if (line->isHidden())
                    continue;
                const int room = line->contentsRect().width() - 4;
                EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), room)
                    << after << ": " << line->objectName().toStdString() << ": "
                    << line->text().toStdString();
            }
        }
        EXPECT_EQ(w->size(), waitSize) << after;
        EXPECT_EQ(p->size(), progressSize) << after;
        EXPECT_EQ(stopPlace(w->Button1), waitStop) << after;
        EXPECT_EQ(stopPlace(p->ButtonStop), progressStop) << after;
    };
    const int wait = ShowWaitWindow(QStringLiteral("Veuillez patienter..."), true, nullptr);
    const int progress = OpenProgressWindow(QStringLiteral("somme"), false);
    check("a level with a gauge, one without");
    UpdateWaitWindow(QString(), false, 300, -0.847803881511746, true);
    check("the abscissa");
    clock += 14000;
    w->TimEstimationTimer();
    p->TimEstimationTimer();
    check("the times");
    UpdateWaitWindow(QString(), false, 0, 0.5, true);
    w->TimEstimationTimer();
    check("no estimate at 0");
    CloseProgressWindow(false, progress);
    CloseWaitWindow(false, wait, false);
    check("the levels closed");
    CloseAllProgressWindows();
    check("every level closed");
}

// A sum in a plot opens a level for every column and reports up to a thousand gauge steps in
// each: painting the window for every report took a minute for a plot of a second. The window
// takes each value at once, is painted at most once in a while as the reports go on, and shows
// the last one when they stop; the events are pumped meanwhile (a Stop press is seen: above).
TEST_F(ProgressTest, ReportsInQuickSuccessionArePaintedTogether)
{
    InstallProgressWindows();
    ComputationGuard command;
    OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    TFconvinteg *w = ProgressWindow();
    QTest::qWait(50);
    int paints = 0;
    EventCounter counter(w->Gauge, QEvent::Paint, paints);
    QElapsedTimer clock;
    clock.start();
    constexpr int Reports = 1000;
    for (int k = 1; k <= Reports; ++k)
        UpdateProgressWindow(QString(), false, k);
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(w->Gauge->value(), Reports);
    // At most one paint for every 20 ms the reports lasted.
    EXPECT_LE(paints, 2 + ms / 20) << Reports << " reports in " << ms << " ms";
    const int during = paints;
    QTest::qWait(100);
    EXPECT_GT(paints, during) << "the last value is painted once the reports stop";
    EXPECT_TRUE(w->updatesEnabled());
    CloseAllProgressWindows();
}

// Changes that come faster than the window is painted (levels opened and closed by the sums of an
// integrand, a few milliseconds each) hold its painting back; when the painting resumes, the
// window is painted as it then stands, before the next change can hold it back again. (The
// resumed painting was a request that the next change held back in turn: under a stream of
// changes the window stayed unpainted for the whole command, showing what lay under it.)
TEST_F(ProgressTest, AWindowWhosePaintingWasHeldIsPaintedWhenItResumes)
{
    InstallProgressWindows();
    ComputationGuard command;
    OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    TFconvinteg *w = ProgressWindow();
    bool held = false;
    for (int tries = 0; tries < 50 && !held; ++tries) {
        QTest::qWait(30);
        UpdateProgressWindow(QString(), false, 100 + tries);
        UpdateProgressWindow(QString(), false, 200 + tries);
        held = !w->updatesEnabled();
    }
    ASSERT_TRUE(held) << "two changes in quick succession hold the painting back";
    int paints = 0;
    EventCounter counter(w->ButtonStop, QEvent::Paint, paints);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!w->updatesEnabled() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(w->updatesEnabled());
    EXPECT_GT(paints, 0) << "painted as the painting resumed";
}

// A routine run inside another one's integrand closes only the level it opened: the outer
// level keeps the window, its caption and its Stop button. A stop pressed during a command stays
// raised when a later routine of the same command makes either window anew (the routine that
// was stopped closed the window the button was in), and only the next command forgets it.
TEST_F(ProgressTest, AStopLastsTheWholeCommandAndAnInnerLevelClosesAlone)
{
    InstallProgressWindows();
    {
        BusyGuard command;
        ProgressLevel outer;
        outer.open(QStringLiteral("integpro"), true);
        {
            ProgressLevel inner;
            inner.open(QStringLiteral("somme"), true);
            EXPECT_EQ(ProgressWindow()->windowTitle(), QStringLiteral("somme"));
        }
        ASSERT_NE(ProgressWindow(), nullptr) << "the outer level still shows";
        EXPECT_EQ(ProgressWindow()->windowTitle(), QStringLiteral("integpro"));
        outer.close();
        EXPECT_EQ(ProgressWindow(), nullptr);

        {
            ProgressLevel inner;
            inner.open(QStringLiteral("somme"), true);
            ProgressWindow()->ButtonStop->click();
        }
        EXPECT_EQ(ProgressWindow(), nullptr);
        ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
        WaitWindow()->Button1->click();
        CloseWaitWindow(true, -1, false);
        ProgressLevel next;
        next.open(QStringLiteral("somme"), true);
        ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
        EXPECT_TRUE(stopFlags().ProgressStopFlag);
        EXPECT_TRUE(stopFlags().WaitStopFlag);
        CloseWaitWindow(true, -1, false);
    }
    // The next command's windows start with no stop.
    BusyGuard command;
    ProgressLevel fresh;
    fresh.open(QStringLiteral("integ"), true);
    ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
    EXPECT_FALSE(stopFlags().ProgressStopFlag);
    EXPECT_FALSE(stopFlags().WaitStopFlag);
}

TEST_F(ProgressTest, WaitWindowReopensWhereTheUserLeftIt)
{
    QWidget graph2d, graph3d;
    SetWaitWindowOwnerLookup([&](int slot) -> QWidget * {
        return slot == 0 ? &graph2d : slot == 2 ? &graph3d : nullptr;
    });
    ShowWaitWindow(QStringLiteral("Veuillez patienter..."), true, &graph2d);
    TFAttente *w = WaitWindow();
    ASSERT_NE(w, nullptr);
    const QPoint centred = w->pos();
    w->move(centred + QPoint(-40, -30));
    const QPoint moved = w->pos();
    UpdateWaitWindow(QString(), false, 200, 1.5, true);
    EXPECT_EQ(w->LValue->text(), QStringLiteral(" x=1.5"));
    CloseWaitWindow(false, 0, false);
    EXPECT_EQ(WaitWindow(), nullptr);

    ShowWaitWindow(QStringLiteral("tracé"), true, &graph2d);
    EXPECT_EQ(WaitWindow()->pos(), moved);
    CloseWaitWindow(true, -1, false);
    ShowWaitWindow(QStringLiteral("tracé 3D"), true, &graph3d);
    EXPECT_EQ(WaitWindow()->pos(), centred);
    // KeepOpen leaves the emptied window open.
    CloseWaitWindow(false, 0, true);
    EXPECT_NE(WaitWindow(), nullptr);
    CloseWaitWindow(true, -1, false);
    SetWaitWindowOwnerLookup(nullptr);
}

// The wait window a computation opens through the program's progress host belongs to the graph
// window the user works in, found among the graph windows as they are at that moment; once the
// host passed no owner and every wait window opened centred. The integrations see it open.
TEST_F(ProgressTest, AComputationsWaitWindowBelongsToTheActiveGraphWindow)
{
    QWidget graph2d, graph3d;
    graph2d.resize(200, 100);
    graph3d.resize(200, 100);
    SetWaitWindowOwnerLookup([&](int slot) -> QWidget * {
        return slot == 0 ? &graph2d : slot == 2 ? &graph3d : nullptr;
    });
    InstallProgressWindows();
    auto activate = [](QWidget &w) {
        w.show();
        w.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &w; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return QApplication::activeWindow() == &w;
    };
    ASSERT_TRUE(activate(graph2d));
    EXPECT_FALSE(calculatorNumericsHost().WaitWindowShown());
    int level = progressHost().ShowWaitWindow(QStringLiteral("Veuillez patienter..."), true);
    TFAttente *w = WaitWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Owner, &graph2d);
    EXPECT_TRUE(calculatorNumericsHost().WaitWindowShown());
    const QPoint centred = w->pos();
    w->move(centred + QPoint(-40, -30));
    const QPoint moved = w->pos();
    progressHost().CloseWaitWindow(level);
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_FALSE(calculatorNumericsHost().WaitWindowShown());

    ASSERT_TRUE(activate(graph2d));
    level = progressHost().ShowWaitWindow(QStringLiteral("Veuillez patienter..."), true);
    ASSERT_NE(WaitWindow(), nullptr);
    EXPECT_EQ(WaitWindow()->pos(), moved);
    progressHost().CloseWaitWindow(level);

    ASSERT_TRUE(activate(graph3d));
    level = progressHost().ShowWaitWindow(QStringLiteral("Veuillez patienter..."), true);
    ASSERT_NE(WaitWindow(), nullptr);
    EXPECT_EQ(WaitWindow()->Owner, &graph3d);
    // The place left for the 2D window is not the 3D window's.
    EXPECT_NE(WaitWindow()->pos(), moved);
    progressHost().CloseWaitWindow(level);
    SetWaitWindowOwnerLookup(nullptr);
}

// A press on Arrêter stops the computation at once, whatever becomes of its release: on a busy
// machine the release comes many pumped events later, when what happened in between may have
// taken the button's pressed state, and the click was lost (the command ran to its end). The
// click that follows still does the rest: the progress window goes.
TEST_F(ProgressTest, APressOnStopStopsWhateverBecomesOfItsRelease)
{
    InstallProgressWindows();
    for (const bool releasedOnTheButton : {true, false}) {
        SCOPED_TRACE(releasedOnTheButton ? "released on the button" : "release lost");
        stopFlags().reset();
        ComputationGuard command;
        BusyGuard busy;
        OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
        ShowWaitWindow(QStringLiteral("Veuillez patienter..."), false, nullptr);
        for (QPushButton *stop : {WaitWindow()->Button1, ProgressWindow()->ButtonStop}) {
            SCOPED_TRACE(stop->objectName().toStdString());
            const bool progress = stop == ProgressWindow()->ButtonStop;
            bool &flag = progress ? stopFlags().ProgressStopFlag : stopFlags().WaitStopFlag;
            busyState().StopReleased = false;
            QTest::mousePress(stop, Qt::LeftButton);
            EXPECT_TRUE(flag) << "the press stopped";
            EXPECT_TRUE(busyState().NotBusy()) << "and let input in";
            EXPECT_TRUE(stop->window()->isVisible());
            if (!releasedOnTheButton)
                stop->setDown(false); // as a mouse moved off the button takes it
            QTest::mouseRelease(stop, Qt::LeftButton);
            EXPECT_TRUE(flag);
            EXPECT_EQ(stop->window()->isVisible(), !(progress && releasedOnTheButton));
        }
        CloseAllProgressWindows();
    }
}

TEST_F(ProgressTest, WaitStopKeepsTheWindowVisible)
{
    SetBusyCursor(crHourGlass, crDefault);
    ShowWaitWindow(QStringLiteral("tracé"), true, nullptr);
    WaitWindow()->Button1->click();
    EXPECT_TRUE(stopFlags().WaitStopFlag);
    EXPECT_TRUE(WaitWindow()->isVisible());
    EXPECT_TRUE(busyState().NotBusy());
}

TEST_F(ProgressTest, NoCloseBoxAndAClosedWindowStopsTheComputation)
{
    stopFlags().WaitStopFlag = true; // left over from an earlier computation
    ShowWaitWindow(QStringLiteral("tracé"), true, nullptr);
    EXPECT_FALSE(stopFlags().WaitStopFlag) << "a new wait window starts with its flag clear";
    OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    for (TLevelWindow *w : {static_cast<TLevelWindow *>(WaitWindow()),
                            static_cast<TLevelWindow *>(ProgressWindow())}) {
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_FALSE(f & Qt::WindowCloseButtonHint) << w->objectName().toStdString();
        EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(f & Qt::WindowMaximizeButtonHint);
    }
    // A close from the window system acts as Stop.
    SetBusyCursor(crHourGlass, crDefault);
    EXPECT_FALSE(WaitWindow()->close());
    EXPECT_TRUE(stopFlags().WaitStopFlag);
    EXPECT_TRUE(WaitWindow()->isVisible());
    ProgressWindow()->close();
    EXPECT_TRUE(stopFlags().ProgressStopFlag);
    EXPECT_TRUE(busyState().NotBusy());
}
