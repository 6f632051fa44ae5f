// A command running in the program as a user meets it, offscreen and from the program's start-up:
// the dialogs it shows take input with every window they open, an advice box leaves the error
// it advises on, the Stop button ends a computation nested in another one, and the question to
// quit is one of the command's dialogs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "startfixture.h"
#include "app/programstartup.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/progresswindows.h"
#include "calculator/startup/startingform.h"
#include "catalogue/operatorpads.h"
#include "controls/entries/entryrichedit.h"
#include "controls/pictures/screenanimations.h"
#include "documents/documentcommands.h"
#include "graph2d/window/tfgraphiques.h"
#include "operators/operatorhandler.h"
#include "platform/busycursor.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// Steps played from the event loop while a command runs its own loops (a dialog, a wait window):
// each step is tried every few milliseconds until it says it is done. Past the time limit the
// player stops and closes what is still open, so that a frozen window fails the test instead of
// hanging it.
class Player {
public:
    using Step = std::function<bool()>;
    explicit Player(std::deque<Step> steps, qint64 limitMs = 20000)
        : steps_(std::move(steps)), limitMs_(limitMs)
    {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    bool Finished() const { return steps_.empty() && left_ == 0; }
    // The steps that were still to come when the time ran out.
    int StepsLeft() const { return left_; }

private:
    void tick()
    {
        if (steps_.empty())
            return;
        if (clock_.elapsed() > limitMs_) {
            left_ = int(steps_.size());
            steps_.clear();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            timer_.stop();
            return;
        }
        if (steps_.front()())
            steps_.pop_front();
    }
    std::deque<Step> steps_;
    qint64 limitMs_;
    int left_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};

// A key as the window system gives it: to the window, which hands it to an open pop-up first.
QWindow *keyTarget(QWidget *window)
{
    QWidget *popup = QApplication::activePopupWidget();
    return (popup ? popup : window->window())->windowHandle();
}

void pressKey(QWidget *window, Qt::Key key)
{
    QTest::keyClick(keyTarget(window), key);
}

void typeChar(QWidget *window, char c)
{
    QTest::keyClick(keyTarget(window), c);
}

class RunningCommand : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        form = std::make_unique<TFStartingForm>(QStringList(), nullptr);
        run(*form);
        calc = form->Calculator;
        ASSERT_NE(calc, nullptr);
    }
    void TearDown() override
    {
        form.reset();
        DestroyPads();
        StartFixture::TearDown();
    }
    void enter(const QString &line)
    {
        TEntryRichEdit *box = calc->RichEditExpression_;
        // As a user does: the calculator active, its entry box focused.
        calc->activateWindow();
        QElapsedTimer wait;
        wait.start();
        while (!calc->isActiveWindow() && wait.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        box->setFocus();
        box->Clear();
        QTest::keyClicks(box, line);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString status() const { return calc->StatusBars[2]->PanelText; }
    QString result() const { return calc->findChild<TEntryRichEdit *>(QStringLiteral("Edit3"))->Text(); }
    // The result box of the pads.
    QString padResult() const
    {
        return calc->findChild<TEntryRichEdit *>(QStringLiteral("Edit4"))->Text();
    }
    static void waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<TFStartingForm> form;
    TForm1 *calc = nullptr;
};

} // namespace

// writefile_op() shows the file dialog in the middle of the command. Typing "/" in its name box
// opens the completion list, a window of its own to which Qt sends every key: it must take
// BackSpace and Escape as the dialog does, and so must a combo box's list of the same dialog,
// or the dialog stays frozen and the program with it.
TEST_F(RunningCommand, TheFileDialogOfACommandAndItsPopUpsTakeInput)
{
    enter(QStringLiteral("fq(x)=x^2+1"));
    ASSERT_EQ(status().toStdString(), "mémorisé");

    QFileDialog *dialog = nullptr;
    QLineEdit *name = nullptr;
    QComboBox *combo = nullptr;
    bool busyMeanwhile = false, backSpaceTaken = false, escapeClosedTheList = false;
    int activated = 0;
    auto completionOpen = [] { return QApplication::activePopupWidget() != nullptr; };
    Player player({
        [&] {
            dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return false;
            busyMeanwhile = !busyState().NotBusy();
            name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            combo = dialog->findChild<QComboBox *>(QStringLiteral("lookInCombo"));
            if (!name || !combo)
                return false;
            QObject::connect(combo, &QComboBox::activated, [&] { ++activated; });
            name->setFocus();
            name->clear();
            typeChar(dialog, '/');
            return true;
        },
        completionOpen,
        [&] {
            pressKey(dialog, Qt::Key_Backspace);
            backSpaceTaken = name->text().isEmpty();
            typeChar(dialog, '/');
            return true;
        },
        completionOpen,
        [&] {
            pressKey(dialog, Qt::Key_Escape);
            escapeClosedTheList = !completionOpen() && dialog->isVisible();
            combo->showPopup();
            return true;
        },
        [&] { return QApplication::activePopupWidget() == combo->view()->window(); },
        [&] {
            QAbstractItemView *list = combo->view();
            const QRect item = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            return true;
        },
        [&] { return !completionOpen(); },
        [&] {
            pressKey(dialog, Qt::Key_Escape);
            return true;
        },
    });
    enter(QStringLiteral("writefile_op()"));
    EXPECT_TRUE(player.Finished()) << player.StepsLeft() << " steps left: the dialog froze";
    EXPECT_TRUE(busyMeanwhile) << "the dialog was shown while the command ran";
    EXPECT_TRUE(backSpaceTaken) << "BackSpace reached the name box through the completion list";
    EXPECT_TRUE(escapeClosedTheList);
    EXPECT_EQ(activated, 1) << "the combo box's list took the click";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed the dialog";

    // The command ended and the program answers.
    enter(QStringLiteral("2+3"));
    EXPECT_EQ(result(), QStringLiteral("5"));
    EXPECT_TRUE(busyState().NotBusy());
}

// An integral that fails shows its advice box at the end of its computation; answered with OK,
// the entry reports the failure in red, as it does with the box silenced: the box only advises.
TEST_F(RunningCommand, AnIntegralReportsItsFailureAfterItsAdviceBox)
{
    // The boxes as the program shows them, answered by a click on OK.
    setDialogs(&ProgramDialogs());
    struct Case {
        QString line, advice, error;
    };
    const Case cases[] = {
        {QStringLiteral("integ(1/(x-0.5);0;1)"), QStringLiteral("integ: l'intégrale n'a pas abouti."),
         QStringLiteral("integ: erreur machine")},
        {QStringLiteral("integ(sin(1/x);0.0001;1)"), QStringLiteral("integ: l'intégrale n'a pas convergé."),
         QStringLiteral("integ: non convergence (précision souhaitée non atteinte, dernier résultat=")},
        {QStringLiteral("integpro(1/(x-0.5);0;1)"), QStringLiteral("integpro: l'intégrale n'a pas convergé."),
         QStringLiteral("integpro: non convergence")},
    };
    for (const Case &c : cases) {
        QString advice;
        Player player({[&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return false;
            advice = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        }});
        enter(c.line);
        EXPECT_TRUE(player.Finished()) << c.line.toStdString() << ": no advice box";
        EXPECT_TRUE(advice.startsWith(c.advice)) << advice.toStdString();
        EXPECT_TRUE(status().startsWith(c.error)) << c.line.toStdString() << ": " << status().toStdString();
        EXPECT_TRUE(result().startsWith(c.error)) << result().toStdString();
        EXPECT_EQ(calc->StatusState(), 0) << "an error, not a value";
    }
}

namespace {

// While it lives, the calls of operator Id are counted on their way to its handler.
template <TOperatorHandlerId Id>
class CountedCalls {
public:
    CountedCalls()
    {
        real_ = RegisteredOperatorHandler(Id);
        calls_ = 0;
        RegisterOperatorHandler(Id, &counted);
    }
    ~CountedCalls() { RegisterOperatorHandler(Id, real_); }
    CountedCalls(const CountedCalls &) = delete;
    CountedCalls &operator=(const CountedCalls &) = delete;
    qint64 Calls() const { return calls_; }
    void Reset() { calls_ = 0; }

private:
    static void counted(TOperatorCall &call)
    {
        ++calls_;
        real_(call);
    }
    static inline TOperatorProc real_ = nullptr;
    static inline qint64 calls_ = 0;
};

} // namespace

// A sum of two million terms inside an integral: Arrêter, on the window that shows the progress of
// the sums, ends the whole command at once with integpro's "calcul arrêté", not with a failure of
// the integral (nor its advice) and not after the sums still to come.
TEST_F(RunningCommand, StopEndsAComputationNestedInAnother)
{
    // The terms of the sums: their cos calls.
    CountedCalls<ohCos> cos;
    constexpr qint64 Terms = 2000000;
    // integpro evaluates the sum at both bounds, then five times a step: the stop comes while a
    // bound is evaluated, then in the middle of the first step.
    for (const int sumsBefore : {1, 3}) {
        cos.Reset();
        qint64 atStop = -1;
        Player player({[&] {
            QPushButton *stop = ProgressWindow() ? ProgressWindow()->ButtonStop : nullptr;
            if (!stop || !stop->isVisible() || cos.Calls() < sumsBefore * Terms)
                return false;
            atStop = cos.Calls();
            QTest::mouseClick(stop, Qt::LeftButton);
            return true;
        }});
        enter(QStringLiteral("integpro(somme(cos(n)/n^2;1;2000000);0;3)"));
        EXPECT_TRUE(player.Finished()) << "no Stop button after " << sumsBefore << " sums";
        EXPECT_EQ(status().toStdString(), "integpro: calcul arrêté") << sumsBefore << " sums";
        EXPECT_EQ(calc->StatusState(), 0);
        // The sum under way ends at its next term, and none after it runs its terms.
        EXPECT_LT(cos.Calls() - atStop, Terms);
        EXPECT_TRUE(busyState().NotBusy());
        EXPECT_EQ(ProgressWindow(), nullptr);
    }
}

// The pad computes again whenever the calculator loses the focus (it commits x and y), as it
// does to the advice box of a failed integral: the pad's error, shown in its own box, is never
// the command's. The integrals report their own failures after 1/x of an empty x (±infini) was
// clicked, and after a document brought that error back.
TEST_F(RunningCommand, ACommandReportsItsOwnOutcomeWhateverThePadComputed)
{
    setDialogs(&ProgramDialogs());
    const QString infinite = QStringLiteral("±infini");
    auto *inverse = calc->findChild<QPushButton *>(QStringLiteral("Button2"));
    ASSERT_NE(inverse, nullptr);
    ASSERT_EQ(inverse->text(), QStringLiteral("1/x"));
    ASSERT_TRUE(calc->XText().isEmpty());
    QTest::mouseClick(inverse, Qt::LeftButton);
    ASSERT_EQ(padResult(), infinite);
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("pad.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(document, size, false, false));

    const QString failed = QStringLiteral(
        "integ: non convergence (précision souhaitée non atteinte, dernier résultat=");
    const struct {
        QString line;
        double last; // the last extrapolation, near the integral; NaN: far from it
    } cases[] = {
        {QStringLiteral("integ(sqrt(x);0;1)"), 2.0 / 3.0},
        {QStringLiteral("integ(sin(1/x);0.0001;1)"), std::nan("")},
    };
    for (const bool opened : {false, true}) {
        if (opened) {
            // The work is left as it is; the document's pad comes back with its error.
            documentWindows().SetModified(false);
            calc->findChild<TEntryRichEdit *>(QStringLiteral("Edit4"))->Clear();
            ASSERT_TRUE(OpenDocument(document));
            waitFor([] { return !AnimationRunning(); });
            ASSERT_EQ(padResult(), infinite);
        }
        for (const auto &c : cases) {
            SCOPED_TRACE(c.line.toStdString() + (opened ? " after the document" : " after the click"));
            bool advised = false;
            Player player({[&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return false;
                advised = box->text().startsWith(QStringLiteral("integ: l'intégrale n'a pas convergé."));
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                return true;
            }});
            enter(c.line);
            EXPECT_TRUE(player.Finished());
            EXPECT_TRUE(advised);
            EXPECT_TRUE(status().startsWith(failed)) << status().toStdString();
            EXPECT_TRUE(result().startsWith(failed)) << result().toStdString();
            if (!std::isnan(c.last)) {
                EXPECT_NEAR(result().mid(failed.size()).chopped(1).toDouble(), c.last, 1e-6);
            }
            EXPECT_EQ(calc->StatusState(), 0);
            QString history = calc->HistoryLines().join(u'\n');
            history.replace(u'\r', u'\n');
            const QString logged = history.trimmed().section(u'\n', -1).trimmed();
            EXPECT_TRUE(logged.startsWith(QStringLiteral("=> ") + failed)) << logged.toStdString();
            // The pad keeps its own result.
            EXPECT_EQ(padResult(), infinite);
        }
    }
}

// Arrêter, during a sum or a product of a hundred million terms typed alone, ends it with what it
// had computed: its partial value is the line's value (the line goes on from it), with no
// message. The terms divide once each: k terms summed give the harmonic number H(k), and
// multiplied the product of (n + 1) / n, k + 1.
TEST_F(RunningCommand, AStoppedSumOrProductGivesItsPartialValue)
{
    CountedCalls<ohDivide> divisions;
    constexpr double EulerGamma = 0.57721566490153286061;
    const struct {
        QString line;
        std::function<double(double)> partial; // the value after k terms
        double tolerance;                      // relative
    } cases[] = {
        {QStringLiteral("somme(1/n;1;100000000)"),
         [](double k) { return std::log(k) + EulerGamma + 1 / (2 * k) - 1 / (12 * k * k); }, 1e-10},
        {QStringLiteral("1+produit(1+1/n;1;100000000)"), [](double k) { return k + 2; }, 1e-10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        divisions.Reset();
        Player player({[&] {
            QPushButton *stop = ProgressWindow() ? ProgressWindow()->ButtonStop : nullptr;
            if (!stop || !stop->isVisible() || divisions.Calls() < 100000)
                return false;
            QTest::mouseClick(stop, Qt::LeftButton);
            return true;
        }});
        enter(c.line);
        EXPECT_TRUE(player.Finished()) << "no Stop button";
        EXPECT_EQ(status().toStdString(), "analysé");
        EXPECT_EQ(calc->StatusState(), 1);
        bool number = false;
        const double value = QString(result()).replace(u',', u'.').toDouble(&number);
        ASSERT_TRUE(number) << result().toStdString();
        // The term under way when the stop came may be left out.
        const double k = double(divisions.Calls());
        ASSERT_GT(k, 1000);
        ASSERT_LT(k, 100000000);
        const bool whole = std::abs(value - c.partial(k)) <= c.tolerance * value;
        const bool allButLast = std::abs(value - c.partial(k - 1)) <= c.tolerance * value;
        EXPECT_TRUE(whole || allButLast) << value << " after " << divisions.Calls() << " terms";
        EXPECT_TRUE(busyState().NotBusy());
        EXPECT_EQ(ProgressWindow(), nullptr);
    }
}

namespace {

// The wait and progress windows that exist, shown or not.
int levelWindowCount()
{
    int count = 0;
    for (const QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<const TLevelWindow *>(w) != nullptr;
    return count;
}

} // namespace

// A sum inside an integral opens and closes a level of the progress window at every sum, and the
// analysis of its stored operator shows the wait window once it has lasted: the command keeps
// one progress window and one wait window for its whole run, shown where they first showed and
// apart from each other, so that the Stop button stays under the mouse. A press on Arrêter ends
// the whole command, whenever its release comes (each goes to the window at that place at its
// moment): on a busy machine the release came sums later, its click lost, and the command ran to
// its end.
TEST_F(RunningCommand, ANestedCommandKeepsItsTwoWindowsAndOneStopClickEndsIt)
{
    enter(QStringLiteral("gq(x)=cos(x)"));
    ASSERT_EQ(status().toStdString(), "mémorisé");
    // The windows of earlier commands, deleted when the event loop gets back to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CountedCalls<ohCos> cos;
    constexpr qint64 Terms = 200000;
    std::set<const QWidget *> progressWindows, waitWindows;
    int mostLevelWindows = 0;
    bool overlapped = false, bothShown = false, moved = false, vanished = false;
    const TFconvinteg *firstShown = nullptr;
    QPoint firstPlace; // of its Stop button on the screen
    bool stopAsked = false;
    QTimer monitor;
    monitor.setInterval(0);
    QObject::connect(&monitor, &QTimer::timeout, [&] {
        mostLevelWindows = std::max(mostLevelWindows, levelWindowCount());
        const TFconvinteg *p = ProgressWindow();
        const TFAttente *w = WaitWindow();
        if (p)
            progressWindows.insert(p);
        if (w)
            waitWindows.insert(w);
        if (!firstShown && p && p->isVisible()) {
            firstShown = p;
            firstPlace = p->ButtonStop->mapToGlobal(QPoint());
        } else if (firstShown && !stopAsked) {
            vanished = vanished || p != firstShown || !p->isVisible();
            moved = moved || (p && p->ButtonStop->mapToGlobal(QPoint()) != firstPlace);
        }
        if (p && w && p->isVisible() && w->isVisible()) {
            bothShown = true;
            overlapped = overlapped || p->frameGeometry().intersects(w->frameGeometry());
        }
    });
    monitor.start();

    // The Stop button of the window the user sees at that place of the screen.
    QPoint stopPlace;
    auto stopButtonAt = [&]() -> QPushButton * {
        return qobject_cast<QPushButton *>(QApplication::widgetAt(stopPlace));
    };
    cos.Reset();
    qint64 atPress = -1;
    QPushButton *pressed = nullptr;
    Player player({
        [&] {
            const TFconvinteg *p = ProgressWindow();
            if (!p || !p->isVisible() || !WaitWindow() || !WaitWindow()->isVisible())
                return false;
            stopPlace = p->ButtonStop->mapToGlobal(p->ButtonStop->rect().center());
            pressed = stopButtonAt();
            if (!pressed)
                return false;
            stopAsked = true;
            QTest::mousePress(pressed, Qt::LeftButton);
            atPress = cos.Calls();
            return true;
        },
        [&] {
            // The release comes three sums later, or once the command has ended.
            if (cos.Calls() < atPress + 3 * Terms && busyState().ComputationDepth > 0)
                return false;
            QWidget *under = QApplication::widgetAt(stopPlace);
            if (busyState().ComputationDepth > 0) {
                EXPECT_EQ(under, pressed) << "the Stop button went from under the mouse";
            }
            if (under)
                QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFromGlobal(stopPlace));
            return true;
        },
    });
    enter(QStringLiteral("integexpert(somme(gq(n*x)/n^2;1;200000);0;1)"));
    monitor.stop();
    const qint64 atEnd = cos.Calls();
    waitFor([&] { return player.Finished(); });
    EXPECT_TRUE(player.Finished()) << player.StepsLeft() << " steps left";
    EXPECT_TRUE(bothShown) << "the command showed both windows";
    EXPECT_EQ(progressWindows.size(), 1u) << "one progress window for the whole command";
    EXPECT_EQ(waitWindows.size(), 1u) << "one wait window for the whole command";
    EXPECT_LE(mostLevelWindows, 2);
    EXPECT_FALSE(vanished) << "the progress window went between two levels";
    EXPECT_FALSE(moved) << "the Stop button moved from under the mouse";
    EXPECT_FALSE(overlapped) << "one window covered the other";
    // One click stopped the whole command: the sum under way ends at its next term, and none
    // after it runs its terms.
    EXPECT_TRUE(status().endsWith(QStringLiteral("calcul arrêté"))) << status().toStdString();
    EXPECT_LT(atEnd - atPress, Terms);
    EXPECT_TRUE(busyState().NotBusy());
    // The windows went with the command; the next command has windows of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_EQ(levelWindowCount(), 0);
}

namespace {

// What a window shows at one level: its caption and which of its lines are shown.
struct LevelLook {
    QString window;
    qsizetype levels;
    QString caption;
    bool gauge, times, stop;
    bool operator<(const LevelLook &o) const
    {
        return std::tie(window, levels, caption, gauge, times, stop) <
               std::tie(o.window, o.levels, o.caption, o.gauge, o.times, o.stop);
    }
};

// The elapsed time a window shows, in seconds (-1 when it shows none).
qint64 shownElapsed(const TLevelWindow &w)
{
    const QString prefix = QStringLiteral("Temps écoulé: ");
    if (w.LTotal->isHidden() || !w.LTotal->text().startsWith(prefix))
        return -1;
    const QStringList hms = w.LTotal->text().mid(prefix.size()).split(u':');
    return hms.size() == 3 ? (hms[0].toLongLong() * 60 + hms[1].toLongLong()) * 60 + hms[2].toLongLong()
                           : -1;
}

} // namespace

// A redraw that no command runs (a zoom, a resize, a picture completed when its window shows
// again, the recomputation of every curve) of a curve whose every point is a sum: the sums' levels open and close on one window
// for the whole redraw, which goes with it. A window was once made for each sum, and none went
// while the redraw pumped: hundreds piled up on the screen.
TEST_F(RunningCommand, ARedrawThatNoCommandRunsKeepsOneWindowOfEachKind)
{
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    calc->Fentregraphique1->trigger();
    ASSERT_TRUE(graph->isVisible());
    graph->RichEditFonction->setFocus();
    QTest::keyClicks(graph->RichEditFonction, QStringLiteral("somme(cos(n*x)/n^2;1;3000)"));
    QTest::keyClick(graph->RichEditFonction, Qt::Key_Return);
    ASSERT_EQ(graph->Core.Functions.FunctionCount(), 1);
    // The windows of the plot's own command are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(levelWindowCount(), 0);
    int most = 0;
    QTimer monitor;
    monitor.setInterval(0);
    QObject::connect(&monitor, &QTimer::timeout, [&] { most = std::max(most, levelWindowCount()); });
    monitor.start();
    // "Recalculer toutes les fonctions tracées": a redraw that no command runs.
    graph->TBItemRecomputeAllFunctions->trigger();
    monitor.stop();
    // The windows that went are deleted once the events are processed: those left are counted.
    most = std::max(most, levelWindowCount());
    EXPECT_GT(most, 0) << "the sums showed no window";
    EXPECT_LE(most, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(levelWindowCount(), 0);
}

// A sum in the integrand of an integral, as a user watches it: each sum opens a level of the
// progress window, inside the integral's once the integral shows its progress. The gauge tells
// the integral's progress steadily (it jumped between the integral's and each sum's), with the
// time waited and the integral's remaining time (each sum restarted the estimate timer, which
// never ticked); each window shows its caption at every level, and keeps its size and place for
// the whole run.
TEST_F(RunningCommand, ANestedCommandsWindowsShowTheOuterProgressSteadily)
{
    // The windows' clock runs a thousand times faster, so that their times, in seconds, tell
    // apart the milliseconds of a short run.
    QElapsedTimer real;
    real.start();
    setProgressClock([&real] { return real.elapsed() * 1000; });
    struct ClockBack {
        ~ClockBack() { setProgressClock(nullptr); }
    } clockBack;

    std::set<LevelLook> looks;
    std::map<const QWidget *, std::pair<QRect, QRect>> places; // window, Stop button
    QStringList moved;
    bool outerRuns = false, outerShown = false, outerHidden = false, wentBack = false,
         timesWentBack = false, remainingShown = false;
    int lastGauge = -1, nestedReports = 0;
    qint64 lastElapsed = -1;
    QTimer monitor;
    monitor.setInterval(0);
    QObject::connect(&monitor, &QTimer::timeout, [&] {
        TFconvinteg *p = ProgressWindow();
        TFAttente *w = WaitWindow();
        for (TLevelWindow *window : {static_cast<TLevelWindow *>(p), static_cast<TLevelWindow *>(w)}) {
            if (!window || !window->isVisible() || window->Levels.isEmpty())
                continue;
            // The estimate shown as often as the test looks.
            if (window->TimEstimation->interval() != 10)
                window->TimEstimation->setInterval(10);
            auto *stop = window->findChild<QPushButton *>();
            const std::pair place(window->frameGeometry(),
                                  QRect(stop->mapToGlobal(QPoint()), stop->size()));
            if (auto [known, added] = places.emplace(window, place); !added && known->second != place)
                moved << window->objectName();
            looks.insert({window->objectName(), window->Levels.size(), window->windowTitle(),
                          !window->Gauge->isHidden(), !window->LTotal->isHidden(),
                          stop->isVisible() && stop->text() == QStringLiteral("Arrêter")});
        }
        if (!p || stopFlags().any())
            return;
        // Over the whole run, the gauge never goes back while it shows (before the integral
        // showed its progress, the sums of its integrand came and went hundreds of times a
        // second, each from 0 to 100 %), nor does the elapsed time.
        const bool gaugeShown = !p->Gauge->isHidden();
        wentBack = wentBack || (gaugeShown && lastGauge >= 0 && p->Gauge->value() < lastGauge);
        lastGauge = gaugeShown ? p->Gauge->value() : -1;
        const qint64 elapsed = shownElapsed(*p);
        timesWentBack = timesWentBack || (elapsed >= 0 && elapsed < lastElapsed);
        lastElapsed = std::max(lastElapsed, elapsed);
        // A sum's level open inside another: the integral's level is open below it, and its
        // gauge, once shown, stays.
        outerRuns = outerRuns || p->Levels.size() >= 2;
        if (!outerRuns)
            return;
        outerShown = outerShown || gaugeShown;
        outerHidden = outerHidden || (outerShown && !gaugeShown);
        nestedReports += p->Levels.size() >= 2 && gaugeShown;
        remainingShown = remainingShown ||
                         (!p->Lestimation->isHidden() &&
                          p->Lestimation->text().startsWith(QStringLiteral("Temps restant estimé: ")));
    });
    monitor.start();
    Player player({[&] {
        // Once the integral's level has run a while, with its sums inside it.
        if (nestedReports < 50 || !remainingShown)
            return false;
        QTest::mouseClick(ProgressWindow()->ButtonStop, Qt::LeftButton);
        return true;
    }}, 60000);
    // The integral shows its progress once its second pass has lasted a second and has seconds
    // to go: its first pass takes seconds on a loaded machine.
    enter(QStringLiteral("integexpert(somme(cos(n*x)/n^2;1;20000)*sin(20*x);0;3)"));
    monitor.stop();
    EXPECT_TRUE(player.Finished()) << nestedReports << " looks with a sum inside the integral, "
                                   << lastElapsed << " s shown, remaining time shown: " << remainingShown;
    EXPECT_TRUE(status().endsWith(QStringLiteral("calcul arrêté"))) << status().toStdString();
    EXPECT_FALSE(wentBack) << "the gauge went back";
    EXPECT_FALSE(outerHidden) << "the integral's gauge went while it ran";
    EXPECT_FALSE(timesWentBack) << "the elapsed time went back";
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString() << " changed size or place";
    // What each window showed at each level: the caption, the Stop button; the progress window
    // its gauge and times (the sum's level inside the integral's shows the integral's), the wait
    // window of the line, which has no gauge, neither.
    const QString caption = QStringLiteral("Veuillez patienter...");
    for (const LevelLook &look : looks) {
        SCOPED_TRACE(look.window.toStdString() + " at " + std::to_string(look.levels) + " levels");
        EXPECT_EQ(look.caption.toStdString(), caption.toStdString());
        EXPECT_TRUE(look.stop);
        if (look.window == QStringLiteral("TFAttente")) {
            EXPECT_FALSE(look.gauge || look.times);
        }
    }
    const LevelLook seen[] = {
        {QStringLiteral("TFconvinteg"), 2, caption, true, true, true},
        {QStringLiteral("TFAttente"), 1, caption, false, false, true},
    };
    for (const LevelLook &look : seen)
        EXPECT_TRUE(looks.contains(look)) << look.window.toStdString() << " at " << look.levels;
}

namespace {

// Answers the question to quit and the offer to save the work, and says whether each came
// while the command ran.
struct QuitAnswers final : SilentDialogs {
    QuitAnswers(int quit, int save) : Quit(quit), Save(save) {}
    int MessageDlgDSA(int dialogId, const QString &text, const QString &caption, TMsgDlgType type,
                      int buttons) override
    {
        SilentDialogs::MessageDlgDSA(dialogId, text, caption, type, buttons);
        Asked << text;
        AskedWhileIdle = AskedWhileIdle || busyState().CanChangeWorkspace();
        return dialogId == 1 ? Quit : Save;
    }
    int Quit, Save;
    QStringList Asked;
    bool AskedWhileIdle = false;
};

} // namespace

// Closing the calculator during a command asks at once, the command waiting for the answers:
// Non to quitting, or Oui then Annuler to saving the work, leaves it running to its whole
// result; Oui then Non stops it as Arrêter does, and the program ends once it has.
TEST_F(RunningCommand, TheQuitQuestionComesDuringTheCommandWhichStopsOnlyOnOui)
{
    constexpr qint64 Terms = 30000000;
    const QString line = QStringLiteral("somme(1;1;%1)").arg(Terms);
    const QString quitText = QStringLiteral("Voulez-vous vraiment quitter Jorvane ?");
    const QString saveText = QStringLiteral("Enregistrer les modifications dans Document.jdf ?");
    const struct {
        int quit, save;
        QStringList asked;
        bool ends;
    } cases[] = {
        {mrNo, mrNo, {quitText}, false},
        {mrYes, mrCancel, {quitText, saveText}, false},
        {mrYes, mrNo, {quitText, saveText}, true}, // last: the program ends
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked.join(u' ').toStdString() + (c.ends ? " ended" : " kept"));
        QuitAnswers answers(c.quit, c.save);
        setDialogs(&answers);
        documentWindows().SetModified(true);
        bool refused = false;
        Player player({[&] {
            if (!ProgressWindow() || !ProgressWindow()->isVisible())
                return false;
            refused = !calc->close();
            return true;
        }});
        enter(line);
        EXPECT_TRUE(player.Finished());
        EXPECT_TRUE(refused) << "the windows were still in use";
        EXPECT_EQ(answers.Asked, c.asked);
        EXPECT_FALSE(answers.AskedWhileIdle) << "the questions came while the command ran";
        EXPECT_EQ(status().toStdString(), "analysé");
        bool number = false;
        const qint64 value = result().toLongLong(&number);
        EXPECT_TRUE(number) << result().toStdString();
        if (!c.ends) {
            EXPECT_EQ(value, Terms) << "the whole sum";
            EXPECT_FALSE(calc->Closing);
            EXPECT_TRUE(documentWindows().Modified());
            // The program goes on.
            enter(QStringLiteral("2+3"));
            EXPECT_EQ(result(), QStringLiteral("5"));
            EXPECT_TRUE(calc->isVisible());
            continue;
        }
        // Stopped at the top of its line, the sum gives its partial value; the close is made
        // once the command has ended, with no question more.
        EXPECT_LT(value, Terms) << "the sum went on to its end after Oui";
        EXPECT_EQ(RunProgramLoop(), 0) << "the program kept running";
        EXPECT_FALSE(calc->isVisible());
        EXPECT_EQ(answers.Asked, c.asked);
        EXPECT_EQ(ProgressWindow(), nullptr);
    }
    setDialogs(&dialogs);
}

// Arrêter lets input in at once while the command unwinds, but New asked at that moment is
// refused: the work the command may still use stays as it is.
TEST_F(RunningCommand, NewAskedRightAfterAStopLeavesTheWorkAlone)
{
    enter(QStringLiteral("fq(x)=x^2+1"));
    ASSERT_EQ(status().toStdString(), "mémorisé");
    ASSERT_TRUE(documentWindows().Modified());
    dialogs.Answer = mrNo; // the work would not be saved
    bool menuOpened = false;
    Player player({[&] {
        QPushButton *stop = ProgressWindow() ? ProgressWindow()->ButtonStop : nullptr;
        if (!stop || !stop->isVisible())
            return false;
        QTest::mouseClick(stop, Qt::LeftButton);
        QMenuBar *bar = calc->menuBar();
        QMenu *file = calc->TBSubMenuItemFile;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        menuOpened = file->isVisible();
        QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier,
                          file->actionGeometry(calc->TBItemNewDocument).center());
        file->hide();
        return true;
    }});
    enter(QStringLiteral("somme(cos(n)/n^2;1;20000000)"));
    EXPECT_TRUE(player.Finished());
    EXPECT_TRUE(menuOpened) << "input was let in after the stop";
    EXPECT_EQ(status().toStdString(), "analysé") << "the sum's partial value";
    EXPECT_TRUE(documentWindows().Modified());
    enter(QStringLiteral("fq(2)"));
    EXPECT_EQ(result(), QStringLiteral("5"));
}
