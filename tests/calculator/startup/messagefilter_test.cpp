/*
 * Sends synthetic mouse and key events to widgets and checks which ones the input filter lets
 * through, swallows or hands to a handler, depending on whether the program is busy. A fixture
 * installs the filter and shows a small window with one button whose clicks are counted. Tests
 * enter the busy state with SetBusyCursor(crHourGlass, crDefault) and leave it with the arguments
 * swapped. That state and the stop flags are reached through global accessors, so they are reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "../../platform/qtapp.h"
#include "calculator/startup/messagefilter.h"
#include "calculator/startup/progresswindows.h"
#include "common/program/dialogs.h"
#include "common/program/progresshost.h"
#include "platform/systemhelpers.h"

using namespace jorvane;

namespace {

// Sends a press and a release at the widget's centre. A QPushButton emits clicked only if it also
// got the press, so swallowing the press alone is enough to lose the click.
void click(QWidget *w)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

bool typeKey(QWidget *w, int key, const QString &text)
{
    // A QLineEdit inserts the event's text, not its key code, so a digit needs both; function keys
    // are sent with empty text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    return press.isAccepted();
}

// Members are built in declaration order and destroyed in reverse, so app exists before the filter
// and the widget and outlives them.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        busyState().reset();
        stopFlags().reset();
        filter.Install();
        calc.setObjectName(QStringLiteral("Form1"));
        analyse = new QPushButton(QStringLiteral("Analyse"), &calc);
        analyse->setObjectName(QStringLiteral("AOLButtonAnalyse"));
        QObject::connect(analyse, &QPushButton::clicked, [this] { ++analyseClicks; });
        calc.resize(300, 200);
        analyse->setGeometry(10, 10, 100, 30);
        calc.show();
    }
    void TearDown() override
    {
        // A test may leave its progress window open, as the stop button test does; it is closed
        // here before the state is reset.
        CloseAllProgressWindows();
        busyState().reset();
        stopFlags().reset();
    }
    TestApp app;
    TApplicationMessageFilter filter;
    QWidget calc;
    QPushButton *analyse;
    int analyseClicks = 0;
};

} // namespace

TEST_F(FilterTest, WhileBusyOnlyTheStopButtonGetsTheClick)
{
    int cursorShown = 0;
    filter.SetWaitCursorHook([&] { ++cursorShown; });
    SetBusyCursor(crHourGlass, crDefault);
    OpenProgressWindow(QStringLiteral("Veuillez patienter..."), true);
    click(analyse);
    EXPECT_EQ(analyseClicks, 0);
    EXPECT_GT(cursorShown, 0) << "the wait cursor shows where input was refused";
    // Still busy here: this click passes the same filter that has just refused the other button's,
    // and it raises the stop flag.
    click(ProgressWindow()->ButtonStop);
    EXPECT_TRUE(stopFlags().ProgressStopFlag);
    SetBusyCursor(crDefault, crHourGlass);
    click(analyse);
    EXPECT_EQ(analyseClicks, 1) << "idle again: input passes";
}

TEST_F(FilterTest, ExemptControlsAndReleasesPassWhileBusy)
{
    QWidget domain;
    auto *xmin = new QLineEdit(&domain);
    xmin->setObjectName(QStringLiteral("EditXmin"));
    auto *xinc = new QLineEdit(&domain);
    xinc->setObjectName(QStringLiteral("EditXinc"));
    // The check compares the pointer, so of two fields built alike only xmin is exempt: typing 5
    // in both while busy leaves "5" in xmin and nothing in xinc.
    filter.AddExemptCheck([xmin](QObject *o) { return o == xmin; });
    SetBusyCursor(crHourGlass, crDefault);
    typeKey(xmin, Qt::Key_5, QStringLiteral("5"));
    typeKey(xinc, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(xmin->text(), QStringLiteral("5"));
    EXPECT_EQ(xinc->text(), QString());
    EXPECT_FALSE(TApplicationMessageFilter::IsSwallowedWhileBusy(QEvent::MouseButtonRelease));
    EXPECT_FALSE(TApplicationMessageFilter::IsSwallowedWhileBusy(QEvent::Paint));
    EXPECT_FALSE(TApplicationMessageFilter::IsSwallowedWhileBusy(QEvent::Timer));
    SetBusyCursor(crDefault, crHourGlass);
}

TEST_F(FilterTest, AMessageShownDuringTheComputationCanBeAnswered)
{
    SetBusyCursor(crHourGlass, crDefault);
    QDialog box;
    auto *ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setGeometry(10, 10, 80, 30);
    int answered = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++answered; });
    box.setModal(true);
    // show() returns at once, unlike exec(), so the test itself can click while the dialog is
    // open.
    box.show();
    click(ok);
    EXPECT_EQ(answered, 1);
    // An open dialog does not lift the block for the main window: its button still gets nothing.
    click(analyse);
    EXPECT_EQ(analyseClicks, 0);
    box.hide();
    SetBusyCursor(crDefault, crHourGlass);
}

TEST_F(FilterTest, ClosingAlwaysGoesThroughTheCloseQuery)
{
    int asked = 0;
    bool answer = false;
    // The query counts its calls and returns the current value of answer, so one hook serves for
    // both refusal and consent.
    filter.SetCloseQuery(&calc, [&] {
        ++asked;
        return answer;
    });
    EXPECT_FALSE(calc.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(calc.isVisible()) << "the query said no: the program keeps running";

    {
        // During a computation the query is asked at once, as one of the computation's dialogs
        // (the query decides what becomes of the computation).
        ComputationGuard running;
        SetBusyCursor(crHourGlass, crDefault);
        EXPECT_FALSE(calc.close());
        EXPECT_EQ(asked, 2);
        SetBusyCursor(crDefault, crHourGlass);
    }
    // Runs whatever was queued during the computation: a postponed close would ask again here and
    // raise the count to 3.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2) << "nothing was left to do once the computation ended";
    EXPECT_TRUE(calc.isVisible());
    answer = true;
    EXPECT_TRUE(calc.close());
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(calc.isVisible());
}

TEST_F(FilterTest, F1GoesToTheRecordingWindowOnlyWhenIdle)
{
    int frames = 0;
    filter.SetF1Handler([&] {
        ++frames;
        return true;
    });
    // The key goes to an ordinary button, so the handler can only be reached through the filter.
    typeKey(analyse, Qt::Key_F1, QString());
    EXPECT_EQ(frames, 1);
    SetBusyCursor(crHourGlass, crDefault);
    typeKey(analyse, Qt::Key_F1, QString());
    EXPECT_EQ(frames, 1);
    SetBusyCursor(crDefault, crHourGlass);
}

// F7, F8 and F9 take their capture, wherever the focus is, only while the capture-keys switch
// is on, the program idle and no capture shown; taken, the key goes no further.
TEST_F(FilterTest, CaptureKeysCaptureOnlyWhileTheSwitchIsOnAndTheProgramIdle)
{
    struct Spy final : ICaptureWindow {
        std::vector<int> *keys;
        explicit Spy(std::vector<int> *k) : keys(k) {}
        // The instance named shown has a null list and merely stands as the current capture; a key
        // delivered to it would dereference null.
        void CaptureForKey(int qtKey) override { keys->push_back(qtKey); }
    } shown(nullptr);
    std::vector<int> captured;
    // The factory holds a reference to the local vector, so it must be dropped before the test
    // returns.
    captureState().MakeCaptureWindow = [&captured] { return std::unique_ptr<ICaptureWindow>(new Spy(&captured)); };
    auto *edit = new QLineEdit(&calc);
    int editKeys = 0;
    // Counts the key presses that get as far as the field; returning false lets them continue to
    // it.
    struct Counter : QObject {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter(&editKeys);
    edit->installEventFilter(&counter);
    struct Case {
        const char *name;
        bool on, busy, captureShown;
        Qt::Key key;
        bool taken;
    } cases[] = {
        {"off", false, false, false, Qt::Key_F7, false},
        {"F7", true, false, false, Qt::Key_F7, true},
        {"F8", true, false, false, Qt::Key_F8, true},
        {"F9", true, false, false, Qt::Key_F9, true},
        {"F6 is no capture key", true, false, false, Qt::Key_F6, false},
        {"busy", true, true, false, Qt::Key_F9, false},
        {"a capture shown", true, false, true, Qt::Key_F8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        captured.clear();
        editKeys = 0;
        CaptureKeysEnabled() = c.on;
        captureState().Current = c.captureShown ? &shown : nullptr;
        if (c.busy)
            SetBusyCursor(crHourGlass, crDefault);
        typeKey(edit, c.key, QString());
        if (c.busy)
            SetBusyCursor(crDefault, crHourGlass);
        EXPECT_EQ(captured, c.taken ? std::vector<int>{c.key} : std::vector<int>{});
        // A press misses the field when it is captured or when the program is busy. F7 with the
        // switch on gives one capture and 0 here, F9 while busy gives no capture and 0, and F6
        // gives no capture and 1.
        EXPECT_EQ(editKeys, c.taken || c.busy ? 0 : 1);
    }
    // The fixture's teardown does not touch the switch or the capture state, so both are restored
    // here, which also drops the factory and the pointer to the local window.
    CaptureKeysEnabled() = false;
    captureState().reset();
}
