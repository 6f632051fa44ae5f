// The hover info windows and the argument hint: their loops driven by synthesized input and an
// injected clock, their placement, fade and writers, and their pictures checked by pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "../platform/qtapp.h"
#include "catalogue/infoloop.h"
#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "common/canvas/colors.h"
#include "common/program/dialogs.h"
#include "controls/entries/infohover.h"
#include "controls/popups/popupwindow.h"
#include "platform/qtcolor.h"
#include "platform/systemhelpers.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

// Counts the key presses and releases that reach a widget.
class KeyLog : public QObject {
public:
    explicit KeyLog(QWidget *w) { w->installEventFilter(this); }
    int Presses(int key) const { return int(std::count(presses.begin(), presses.end(), key)); }
    int Releases(int key) const { return int(std::count(releases.begin(), releases.end(), key)); }
    std::vector<int> presses, releases;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            presses.push_back(static_cast<QKeyEvent *>(e)->key());
        else if (e->type() == QEvent::KeyRelease)
            releases.push_back(static_cast<QKeyEvent *>(e)->key());
        return false;
    }
};

class InfoWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        popupHooks().reset();
        popupHooks().Clock = [this] { return now; };
        popupHooks().ScreenSize = QSize(1024, 768);
        busyState().reset();
        setOperatorInfoFactory(nullptr);
        owner = new QWidget;
        owner->setGeometry(40, 40, 300, 200);
        auto *layout = new QVBoxLayout(owner);
        edit = new QTextEdit(owner);
        edit->setAcceptRichText(false);
        button = new QPushButton(QStringLiteral("Bouton"), owner);
        layout->addWidget(edit);
        layout->addWidget(button);
        owner->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(owner));
        // The program active before the windows open: a late change of the activation would
        // close the argument hint.
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 2000));
        edit->setFocus();
        QCursor::setPos(cursorStart());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        delete owner;
        popupHooks().reset();
        busyState().reset();
        setOperatorInfoFactory(nullptr);
        QCoreApplication::processEvents();
    }

    QPoint cursorStart() const { return edit->mapToGlobal(QPoint(30, 30)); }

    // Runs steps inside the loop that the next call enters; a window still looping afterwards
    // is closed, so that a failing test cannot hang.
    void inLoop(std::function<void()> steps, QWidget *window)
    {
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, [steps, guard] {
            steps();
            if (guard)
                QTimer::singleShot(0, [guard] {
                    if (guard)
                        guard->close();
                });
        });
    }

    // Moves the cursor and lets the move be delivered.
    static void moveCursor(QPoint p)
    {
        QCursor::setPos(p);
        QCoreApplication::processEvents();
    }

    // Advances the clock past the pause and waits for the window to show.
    bool advanceUntilShown(TInfoWindow *w, qint64 ms)
    {
        now += ms;
        return QTest::qWaitFor([w] { return w->isVisible(); }, 3000);
    }

    // Shows W with the text "Aide" and, once it is up, does what Press does to a control of the
    // owner (a key, a click), the program busy or not; true when that closed the window and
    // ended its loop at once.
    bool closedByAPress(TInfoWindow &w, bool busy, const std::function<void()> &press)
    {
        w.SetHintText(QStringLiteral("Aide"));
        bool closed = false;
        inLoop(
            [&] {
                advanceUntilShown(&w, 1001);
                if (busy)
                    busyState().BusyLevel = 1;
                press();
                closed = !w.isVisible() && !w.LoopRunning();
            },
            &w);
        w.ShowAt(showPoint);
        busyState().reset();
        QTest::qWait(50);
        return closed;
    }

    TestApp app;
    qint64 now = 0;
    QWidget *owner = nullptr;
    QTextEdit *edit = nullptr;
    QPushButton *button = nullptr;
    // Far from the cursor, so that the window never lies under it.
    const QPoint showPoint{700, 500};
};

bool IsSilver(QRgb p)
{
    return qRed(p) == 0xC0 && qGreen(p) == 0xC0 && qBlue(p) == 0xC0;
}

// Ink of the border font (blue on the pale background of the argument hint).
bool IsBorderInk(QRgb p)
{
    return qBlue(p) > 160 && qRed(p) < 140 && qGreen(p) < 140;
}

// Ink of the argument texts (black on the pale background).
bool IsTextInk(QRgb p)
{
    return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128;
}

QImage Picture(QWidget *w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w->render(&image);
    return image;
}

int CountIn(const QImage &image, const QRect &r, bool (*test)(QRgb))
{
    int n = 0;
    const QRect area = r.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The runs of consecutive rows of a region that hold border ink.
int InkRuns(const QImage &image, const QRect &r)
{
    int runs = 0;
    bool inRun = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const bool ink = CountIn(image, QRect(r.left(), y, r.width(), 1), IsBorderInk) > 0;
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

} // namespace

// ---------------------------------------------------------------- writers, placement, fade

TEST_F(InfoWindows, WritersKeepTheirLimits)
{
    TInfoWindow w(owner);
    EXPECT_EQ(w.HintPause(), 1000);
    EXPECT_EQ(w.HintHidePause(), 15000);
    EXPECT_EQ(w.HintMaxWidth(), 280);
    EXPECT_EQ(w.DXRelax(), 3);
    EXPECT_EQ(w.LastCursorPos, QPoint(-1, -1));

    w.SetHintText(QStringLiteral("dérivée"));
    const QRect measured = w.TextRect();
    EXPECT_GT(measured.width(), 0);
    w.SetHintText(QString()); // ignored: the text and its measure stay
    EXPECT_EQ(w.HintText(), QStringLiteral("dérivée"));
    EXPECT_EQ(w.TextRect(), measured);

    struct Case {
        void (TInfoWindow::*set)(int);
        int (TInfoWindow::*get)() const;
        int value, expected;
    } cases[] = {
        {&TInfoWindow::SetHintMaxWidth, &TInfoWindow::HintMaxWidth, 30, 280},
        {&TInfoWindow::SetHintMaxWidth, &TInfoWindow::HintMaxWidth, 31, 31},
        {&TInfoWindow::SetHintPause, &TInfoWindow::HintPause, -5, 1},
        {&TInfoWindow::SetHintPause, &TInfoWindow::HintPause, 0, 0},
        {&TInfoWindow::SetHintPause, &TInfoWindow::HintPause, 250, 250},
        {&TInfoWindow::SetHintHidePause, &TInfoWindow::HintHidePause, 999, 1000},
        {&TInfoWindow::SetHintHidePause, &TInfoWindow::HintHidePause, 4000, 4000},
        {&TInfoWindow::SetDXRelax, &TInfoWindow::DXRelax, 0, 3},
        {&TInfoWindow::SetDXRelax, &TInfoWindow::DXRelax, 7, 7},
        {&TInfoWindow::SetDYRelax, &TInfoWindow::DYRelax, -2, 3},
    };
    for (const Case &c : cases) {
        TInfoWindow v(owner);
        (v.*c.set)(c.value);
        EXPECT_EQ((v.*c.get)(), c.expected) << c.value;
    }

    // The writers measure but never resize; ShowAt's sizing adds the margins.
    TInfoWindow s(owner);
    const QSize before = s.size();
    s.SetHintText(QStringLiteral("un texte assez long pour être coupé en plusieurs lignes à "
                                 "l'intérieur de la largeur permise"));
    EXPECT_EQ(s.size(), before);
    EXPECT_LE(s.TextRect().width(), 280);
    s.MeasureAndSize();
    EXPECT_EQ(s.size(), QSize(s.TextRect().width() + 9, s.TextRect().height() + 7));

    // The keyboard window's writers.
    TKeyBoardInfoWindow k(owner);
    EXPECT_EQ(k.HintHidePause(), 6500);
    k.SetHintHidePause(10);
    EXPECT_EQ(k.HintHidePause(), 1000);
    k.SetHintMaxWidth(12);
    EXPECT_EQ(k.HintMaxWidth(), 280);
}

TEST(InfoPlacement, FitsOnTheScreen)
{
    const QSize screen(800, 600), size(50, 30);
    struct Case {
        QPoint p;
        int tHeight;
        QPoint expected;
    } cases[] = {
        {{100, 300}, 15, {100, 270}}, // bottom edge on the point
        {{100, 10}, 15, {100, 25}},   // no room above: under the item, THeight lower
        {{780, 300}, 15, {730, 270}}, // near the right edge: moved left by its width
        {{-10, 300}, 15, {0, 270}},   // never left of the screen
        {{20, 300}, 15, {20, 270}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InfoFitToScreen(c.p, size, c.tHeight, screen), c.expected) << c.p.x() << ',' << c.p.y();
    // A window wider than the room left of the point still starts on the screen.
    EXPECT_EQ(InfoFitToScreen(QPoint(20, 300), size, 15, QSize(60, 600)), QPoint(0, 270));

    struct KCase {
        QPoint p;
        TInfoWindowshowMode mode;
        QPoint expected;
    } kcases[] = {
        {{100, 300}, iwsmUP, {100, 270}},
        {{100, 10}, iwsmUP, {100, 25}},
        {{100, 300}, iwsmDown, {100, 315}},  // under the line
        {{100, 580}, iwsmDown, {100, 550}},  // no room below: above the line
        {{790, 300}, iwsmDown, {740, 315}},
        {{-4, -40}, iwsmDown, {0, 0}},       // clamped to the screen
    };
    for (const KCase &c : kcases)
        EXPECT_EQ(KeyboardInfoPosition(c.p, size, 15, c.mode, screen), c.expected)
            << c.p.x() << ',' << c.p.y() << ' ' << int(c.mode);
}

TEST(InfoFade, OpacityStepsWithTheElapsedTime)
{
    // 1 + round(t x 254 / 250), worked out by hand.
    struct Case {
        qint64 t;
        int alpha;
    } cases[] = {{0, 1}, {25, 26}, {100, 103}, {125, 128}, {249, 254}, {250, 255}, {400, 255}};
    for (const Case &c : cases)
        EXPECT_EQ(InfoFadeAlpha(1, c.t, 250), c.alpha) << c.t;
    EXPECT_EQ(InfoFadeAlpha(255, 10, 250), 255);
}

// ---------------------------------------------------------------- the hover window's loop

TEST_F(InfoWindows, MovesWithinTheRelaxDistanceKeepTheWindow)
{
    struct Case {
        std::vector<QPoint> moves; // from the cursor at show
        bool afterShowing;
        bool closes;
    } cases[] = {
        {{{3, 0}}, true, false},
        {{{-3, 3}}, true, false},
        {{{4, 0}}, true, true},
        {{{0, -4}}, true, true},
        {{{2, 0}, {4, 0}}, true, true},   // 4 from the point of showing
        {{{3, 0}, {-1, 0}}, true, true},  // 4 from the first move
        {{{3, 0}}, false, false},
        {{{4, 0}}, false, true},          // before the pause: closed unseen
    };
    for (const Case &c : cases) {
        auto *w = new TInfoWindow(owner);
        w->SetHintText(QStringLiteral("Aide"));
        const QPoint start = cursorStart();
        moveCursor(start);
        bool open = false, everShown = false;
        inLoop(
            [&] {
                if (c.afterShowing)
                    everShown = advanceUntilShown(w, 1001);
                for (QPoint m : c.moves)
                    moveCursor(start + m);
                open = w->LoopRunning();
                // A tick after the moves decides too.
                if (c.afterShowing && open) {
                    w->LastCursorPos = QPoint(-9, -9);
                    now += 100;
                    (void)QTest::qWaitFor([w] { return w->LastCursorPos != QPoint(-9, -9); }, 3000);
                    open = w->LoopRunning() && w->isVisible();
                }
            },
            w);
        w->ShowAt(showPoint);
        EXPECT_EQ(open, !c.closes) << c.moves.back().x() << ',' << c.moves.back().y();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->LoopRunning());
        if (c.afterShowing) {
            EXPECT_TRUE(everShown);
            if (c.closes)
                EXPECT_NE(w->LastCursorPos, QPoint(-1, -1));
            else
                EXPECT_EQ(w->LastCursorPos, start + c.moves.back());
        } else {
            EXPECT_EQ(w->LastCursorPos, QPoint(-1, -1));
        }
        delete w;
        now = 0;
    }
}

TEST_F(InfoWindows, ShownAfterThePauseAtItsPlaceAndClosedByTheHidePause)
{
    struct Case {
        bool operatorWindow;
        int hidePause;
    } cases[] = {{false, 15000}, {true, 30000}};
    for (const Case &c : cases) {
        TInfoWindow *w = c.operatorWindow ? new TOperatorInfoWindow(owner) : new TInfoWindow(owner);
        w->SetHintText(QStringLiteral("Aide"));
        w->THeight = 17;
        w->AlphaBlend = false;
        bool hiddenAtPause = true, shownAfter = false, openBeforeHide = false;
        QPoint placed;
        double opacity = 0;
        inLoop(
            [&] {
                now = 1000; // not more than the pause
                w->LastCursorPos = QPoint(-9, -9);
                QTest::qWait(250);
                hiddenAtPause = !w->isVisible();
                shownAfter = advanceUntilShown(w, 1);
                placed = w->pos();
                opacity = w->windowOpacity();
                now = c.hidePause; // not more than the hide pause
                w->LastCursorPos = QPoint(-9, -9);
                EXPECT_TRUE(QTest::qWaitFor([w] { return w->LastCursorPos != QPoint(-9, -9); }, 3000));
                openBeforeHide = w->isVisible() && w->LoopRunning();
                now = c.hidePause + 1;
                EXPECT_TRUE(QTest::qWaitFor([w] { return !w->LoopRunning(); }, 3000));
            },
            w);
        w->ShowAt(showPoint);
        EXPECT_TRUE(hiddenAtPause);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(placed, QPoint(showPoint.x(), showPoint.y() - w->height()));
        EXPECT_DOUBLE_EQ(opacity, 1.0); // no fade: opaque at once
        EXPECT_TRUE(openBeforeHide) << c.hidePause;
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(w->Shown());
        delete w;
        now = 0;
    }
}

TEST_F(InfoWindows, FadesInToFullOpacity)
{
    TInfoWindow w(owner);
    w.SetHintText(QStringLiteral("Aide"));
    w.SetHintPause(1);
    std::vector<int> alphas;
    double half = 0, full = 0;
    bool running = true;
    inLoop(
        [&] {
            advanceUntilShown(&w, 2);
            alphas.push_back(w.CurrentAlpha());
            EXPECT_TRUE(w.FadeRunning());
            now += 100;
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.CurrentAlpha() == 103; }, 3000));
            alphas.push_back(w.CurrentAlpha());
            half = w.windowOpacity();
            now += 150;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.FadeRunning(); }, 3000));
            alphas.push_back(w.CurrentAlpha());
            full = w.windowOpacity();
            running = w.FadeRunning();
            QTest::keyClick(edit, Qt::Key_Escape);
        },
        &w);
    w.ShowAt(showPoint);
    EXPECT_EQ(alphas, (std::vector<int>{1, 103, 255}));
    EXPECT_NEAR(half, 103 / 255.0, 0.01);
    EXPECT_DOUBLE_EQ(full, 1.0);
    EXPECT_FALSE(running);
}

TEST_F(InfoWindows, AKeyClosesTheWindowAndReachesTheEdit)
{
    KeyLog log(edit);
    TInfoWindow w(owner);
    EXPECT_TRUE(closedByAPress(w, false, [&] { QTest::keyClick(edit, Qt::Key_A); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->toPlainText() == QStringLiteral("a"); }, 2000));
    // Press and release in their order.
    EXPECT_EQ(log.Presses(Qt::Key_A), 1);
    EXPECT_EQ(log.Releases(Qt::Key_A), 1);
}

TEST_F(InfoWindows, AClickClosesTheWindowAndReachesTheControlUnlessBusy)
{
    for (bool busy : {false, true}) {
        TInfoWindow w(owner);
        QSignalSpy clicked(button, &QPushButton::clicked);
        EXPECT_TRUE(closedByAPress(w, busy, [&] { QTest::mouseClick(button, Qt::LeftButton); })) << busy;
        EXPECT_EQ(clicked.count(), busy ? 0 : 1) << busy;
    }
}

// A right press that closes the window opens the context menu of the control under the mouse
// (the menu of the name whose description was showing), unless the program is busy.
TEST_F(InfoWindows, ARightPressClosesTheWindowAndOpensTheMenuUnderTheMouse)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    for (bool busy : {false, true}) {
        TInfoWindow w(owner);
        QSignalSpy asked(edit, &QWidget::customContextMenuRequested);
        const QPoint at(12, 9);
        EXPECT_TRUE(closedByAPress(w, busy, [&] {
            QTest::mousePress(edit->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(edit->viewport(), Qt::RightButton, Qt::NoModifier, at);
        })) << busy;
        ASSERT_EQ(asked.count(), busy ? 0 : 1) << busy;
        if (!busy) {
            EXPECT_EQ(asked.at(0).at(0).toPoint(), at);
        }
    }
}

TEST_F(InfoWindows, ACloseRequestEndsTheLoop)
{
    TInfoWindow w(owner);
    w.SetHintText(QStringLiteral("Aide"));
    inLoop([&] {
        advanceUntilShown(&w, 1001);
        QCoreApplication::postEvent(&w, new QEvent(CloseInfoEventType));
    }, &w);
    w.ShowAt(showPoint);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Shown());
    // A second ShowAt only measures: no loop again.
    w.SetHintText(QStringLiteral("Une aide plus longue"));
    w.ShowAt(showPoint);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.width(), w.TextRect().width() + 9);
}

TEST_F(InfoWindows, AQuitClosesTheWindowsAndGoesOn)
{
    for (bool keyboard : {false, true}) {
        QPointer<QWidget> w;
        bool returned = false;
        if (keyboard) {
            auto *k = new TOperatorKeyboardInfoWindow(owner);
            k->SetLines({QStringLiteral("x")});
            w = k;
            QTimer::singleShot(0, [&, k] {
                k->ShowAndRun(showPoint);
                returned = true;
            });
        } else {
            auto *i = new TInfoWindow(owner);
            i->SetHintText(QStringLiteral("Aide"));
            w = i;
            QTimer::singleShot(0, [&, i] {
                i->ShowAt(showPoint);
                returned = true;
            });
        }
        // Inside the window's loop, the program is asked to quit.
        QTimer::singleShot(50, [] { QCoreApplication::quit(); });
        // Safety: the outer loop ends whatever happens (and the timer goes with the case).
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        safety.start(5000);
        const int code = QApplication::exec();
        EXPECT_EQ(code, 0) << keyboard;
        EXPECT_TRUE(returned) << keyboard;
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible());
        if (keyboard) {
            EXPECT_TRUE(static_cast<TKeyBoardInfoWindow *>(w.data())->Closed());
        }
        delete w.data();
        owner->show();
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- layout of the operator window

TEST_F(InfoWindows, DescriptionSplitAtTheCarriageReturn)
{
    struct Case {
        const char *text;
        bool split;
    } cases[] = {
        {"=une première partie assez longue\rxy", true},
        {"=une première partie assez longue xy", false},
        {"=une première partie assez longue\r", false},
        {"une première partie assez longue\rxy", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TOperatorInfoWindow::IsSplitText(QString::fromUtf8(c.text)), c.split) << c.text;

    TOperatorInfoWindow w(owner);
    w.SetColor(Qt::white);
    w.SetHintFontColor(Qt::black);
    w.SetHintTextTitle(QStringLiteral("fq(a;b)"));
    const QString first = QStringLiteral("=une première partie assez longue");
    const QFontMetrics fm(w.HintFont(), &w);

    // Split: the first block from the left, the second one centred under it, one pixel apart.
    w.SetHintText(first + QStringLiteral("\rxy"));
    w.MeasureAndSize();
    const QRect body = w.TextRect();
    const QRect split = w.CalcTextRect();
    EXPECT_EQ(split.height(), 2 * fm.height() + 1);
    EXPECT_EQ(split.width(), fm.horizontalAdvance(first) + 1);
    const QImage image = Picture(&w);
    const QRect drawn = w.BodyDrawRect().translated(1, 1); // inside the thin border
    // The separator: silver, 3 pixels above the description, as wide as it.
    EXPECT_EQ(CountIn(image, QRect(drawn.left(), drawn.top() - 3, drawn.width(), 1), IsSilver),
              drawn.width());
    auto inkColumns = [&](int top, int bottom) {
        int left = image.width(), right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsTextInk(image.pixel(x, y)) && x > 0 && x < image.width() - 1) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair<int, int>(left, right);
    };
    const auto [firstLeft, firstRight] = inkColumns(drawn.top(), drawn.top() + fm.height());
    const auto [secondLeft, secondRight] =
        inkColumns(drawn.top() + fm.height() + 2, drawn.top() + 2 * fm.height() + 1);
    EXPECT_LE(firstLeft - drawn.left(), 2);
    ASSERT_GE(secondRight, secondLeft);
    // "xy" is centred in the description's width.
    EXPECT_NEAR((secondLeft + secondRight) / 2.0, drawn.left() + drawn.width() / 2.0, 3.0);
    EXPECT_GT(body.height(), 0);

    // Unsplit: one line, centred.
    w.SetHintText(first + QStringLiteral(" xy"));
    EXPECT_EQ(w.CalcTextRect().height(), fm.height());
    // Nothing after the carriage return: unsplit too.
    w.SetHintText(first + QStringLiteral("\r"));
    EXPECT_NE(w.CalcTextRect().height(), 2 * fm.height() + 1);

    // The window: title line, separator gap and description, and the margins.
    w.SetHintText(first + QStringLiteral("\rxy"));
    w.MeasureAndSize();
    const QRect title = w.CalcTitleRect();
    EXPECT_EQ(w.height(), title.height() + split.height() + 7 + 7);
    EXPECT_EQ(w.width(), std::max(title.width(), split.width()) + 9);
}

// ---------------------------------------------------------------- the argument hint's picture

TEST_F(InfoWindows, ArgumentBubbleBracketsSeparatorsAndBoldLine)
{
    TOperatorKeyboardInfoWindow three(owner);
    three.SetLines({QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc")});
    three.SetHintSelect(1);
    three.MeasureAndSize();
    const QImage image = Picture(&three);
    const int w = three.BracketWidth();
    auto line = [&](TOperatorKeyboardInfoWindow &win, int i) {
        return win.LineDrawRect(i).translated(1, 1); // inside the thin border
    };
    auto leftArea = [&](TOperatorKeyboardInfoWindow &win, int i) {
        const QRect l = line(win, i);
        return QRect(l.left() - w, l.top(), w - 1, l.height());
    };
    auto rightArea = [&](TOperatorKeyboardInfoWindow &win, int i) {
        const QRect l = line(win, i);
        return QRect(win.width() - 5 - w + 1, l.top(), w, l.height());
    };
    // The left bracket before line 1 only.
    EXPECT_GT(CountIn(image, leftArea(three, 0), IsBorderInk), 0);
    EXPECT_EQ(CountIn(image, leftArea(three, 1), IsBorderInk), 0);
    EXPECT_EQ(CountIn(image, leftArea(three, 2), IsBorderInk), 0);
    // Something at the right end of every line: ";" on lines 1 and 2, ")" on line 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(CountIn(image, rightArea(three, i), IsBorderInk), 0) << i;
    // ";" has two blots one above the other, ")" one stroke.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(InkRuns(image, rightArea(three, i)), i < 2 ? 2 : 1) << i;
    // Two silver separators, 3 pixels above lines 2 and 3.
    int silverRows = 0;
    for (int y = 0; y < image.height(); ++y)
        silverRows += CountIn(image, QRect(0, y, image.width(), 1), IsSilver) > 0 ? 1 : 0;
    EXPECT_EQ(silverRows, 2);
    EXPECT_GT(CountIn(image, QRect(0, line(three, 1).top() - 3, image.width(), 1), IsSilver), 0);
    EXPECT_GT(CountIn(image, QRect(0, line(three, 2).top() - 3, image.width(), 1), IsSilver), 0);
    // The selected line is bold: more ink for the same text.
    const int normal = std::max(CountIn(image, line(three, 0), IsTextInk),
                                CountIn(image, line(three, 2), IsTextInk));
    EXPECT_GT(CountIn(image, line(three, 1), IsTextInk), normal * 11 / 10);
    // The size: brackets, longest line and margins; six pixels of room per line.
    const QRect text = three.CalcHintRect();
    EXPECT_EQ(three.size(), QSize(text.width() + 9, text.height() + 1));
    // A bracket's width on each side of the widest line: the closing bracket and the
    // semicolons never cover the end of a line.
    EXPECT_EQ(text.width(), 2 * w + three.CalcSelectTextRect(QStringLiteral("abc")).width());
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(line(three, i).right(), rightArea(three, i).left()) << i;

    // One argument: both brackets, no ";" and no separator.
    TOperatorKeyboardInfoWindow one(owner);
    one.SetLines({QStringLiteral("abc")});
    one.SetHintSelect(0);
    one.MeasureAndSize();
    const QImage single = Picture(&one);
    EXPECT_GT(CountIn(single, leftArea(one, 0), IsBorderInk), 0);
    EXPECT_EQ(InkRuns(single, rightArea(one, 0)), 1);
    EXPECT_EQ(CountIn(single, single.rect(), IsSilver), 0);
}

// ---------------------------------------------------------------- the argument hint's loop

class ArgumentHint : public InfoWindows {
protected:
    TOperatorKeyboardInfoWindow *make()
    {
        auto *k = new TOperatorKeyboardInfoWindow(owner);
        k->SetLines({QStringLiteral("x"), QStringLiteral("y")});
        k->SetHintSelect(0);
        k->THeight = 15;
        return k;
    }
};

TEST_F(ArgumentHint, TypingGoesToTheEditAndTheClosingKeysCloseIt)
{
    struct Case {
        Qt::Key key;
        const char *name;
    } closing[] = {{Qt::Key_Return, "Entrée"},
                   {Qt::Key_Escape, "Échap"},
                   {Qt::Key_Backspace, "Retour arrière"},
                   {Qt::Key_Delete, "Suppr"}};
    for (const Case &c : closing) {
        edit->clear();
        KeyLog log(edit);
        QPointer<TOperatorKeyboardInfoWindow> k = make();
        bool openAfterTyping = false, closed = false;
        inLoop(
            [&] {
                QTest::keyClicks(edit, QStringLiteral("fq(2"));
                openAfterTyping = k->isVisible() && k->InLoop() && !k->Closed();
                QTest::keyClick(edit, c.key);
                closed = k->Closed() && !k->isVisible();
            },
            k);
        k->ShowAndRun(showPoint);
        EXPECT_TRUE(openAfterTyping) << c.name;
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.Releases(c.key) == 1; }, 2000)) << c.name;
        EXPECT_EQ(log.Presses(c.key), 1) << c.name;
        EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("fq("))) << c.name;
        delete k.data();
    }
}

TEST_F(ArgumentHint, ClosesAtTheFirstCheckAfterTheHidePause)
{
    QPointer<TOperatorKeyboardInfoWindow> k = make();
    k->AlphaBlend = false; // the hide check is the window's only timer
    struct TimerCount : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Timer ? 1 : 0;
            return false;
        }
    } timers;
    k->installEventFilter(&timers);
    bool openAtPause = false, closedAfter = false, openAfterShowAt = false;
    inLoop(
        [&] {
            now = 6500;
            const int seen = timers.n;
            EXPECT_TRUE(QTest::qWaitFor([&] { return timers.n > seen; }, 3000));
            openAtPause = !k->Closed() && k->isVisible();
            // Showing again restarts the clock.
            k->ShowAt(showPoint);
            now = 13000;
            const int again = timers.n;
            EXPECT_TRUE(QTest::qWaitFor([&] { return timers.n > again; }, 3000));
            openAfterShowAt = !k->Closed();
            now = 13001;
            closedAfter = QTest::qWaitFor([&] { return k->Closed(); }, 3000);
        },
        k);
    k->ShowAndRun(showPoint);
    EXPECT_TRUE(openAtPause);
    EXPECT_TRUE(openAfterShowAt);
    EXPECT_TRUE(closedAfter);
    EXPECT_FALSE(k->isVisible());
    delete k.data();
}

TEST_F(ArgumentHint, ButtonReleasesKeepItAndAClickElsewhereClosesIt)
{
    QPointer<TOperatorKeyboardInfoWindow> k = make();
    QSignalSpy clicked(button, &QPushButton::clicked);
    bool openAfterReleases = false, closedByClick = false;
    inLoop(
        [&] {
            QTest::mouseRelease(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::RightButton);
            openAfterReleases = !k->Closed() && k->isVisible();
            QTest::mouseClick(button, Qt::LeftButton);
            closedByClick = k->Closed();
        },
        k);
    k->ShowAndRun(showPoint);
    EXPECT_TRUE(openAfterReleases);
    EXPECT_TRUE(closedByClick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
    delete k.data();
}

TEST_F(ArgumentHint, AClickOnAFriendGoesToItAndLeavesTheWindowOpen)
{
    // A window of ours standing for the on-screen keyboard, its key a button.
    QWidget keyboard;
    keyboard.setGeometry(400, 600, 200, 60);
    auto *key = new QPushButton(QStringLiteral("A"), &keyboard);
    key->setGeometry(10, 10, 40, 30);
    keyboard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keyboard));
    QSignalSpy pressed(key, &QPushButton::clicked);
    int asked = 0;
    QPointer<TOperatorKeyboardInfoWindow> k = make();
    k->OnIsItAFriendMessage = [&](QObject *, TPopupMessage &m, bool &isFriend, QObject *&target) {
        ++asked;
        isFriend = false;
        target = nullptr;
        if (m.Type != QEvent::MouseButtonPress && m.Type != QEvent::MouseButtonRelease)
            return;
        QWidget *w = QApplication::widgetAt(m.GlobalPos);
        if (w != key)
            return;
        isFriend = true;
        target = key;
        m.Target = key;
        m.Pos = key->mapFromGlobal(m.GlobalPos);
    };
    bool openAfter = false;
    inLoop(
        [&] {
            QTest::mouseClick(key, Qt::LeftButton);
            openAfter = !k->Closed() && k->isVisible() && k->InLoop();
        },
        k);
    k->ShowAndRun(showPoint);
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(pressed.count(), 1);
    delete k.data();
}

TEST_F(ArgumentHint, ClosesWhenTheProgramLosesTheActivation)
{
    QPointer<TOperatorKeyboardInfoWindow> k = make();
    bool closed = false;
    inLoop(
        [&] {
            QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
            QCoreApplication::sendEvent(qApp, &inactive);
            closed = k->Closed();
        },
        k);
    k->ShowAndRun(showPoint);
    EXPECT_TRUE(closed);
    delete k.data();
}

TEST_F(ArgumentHint, PlacedAboveOrBelowTheLine)
{
    for (TInfoWindowshowMode mode : {iwsmUP, iwsmDown}) {
        QPointer<TOperatorKeyboardInfoWindow> k = make();
        k->ShowMode = mode;
        k->AlphaBlend = false;
        QPoint at;
        inLoop([&] { at = k->pos(); }, k);
        k->ShowAndRun(showPoint);
        const QPoint expected = mode == iwsmUP ? QPoint(showPoint.x(), showPoint.y() - k->height())
                                               : QPoint(showPoint.x(), showPoint.y() + 15);
        EXPECT_EQ(at, expected) << int(mode);
        delete k.data();
    }
}

// ---------------------------------------------------------------- the lists' factory

TEST_F(InfoWindows, TheInstalledFactoryShowsAnOperatorWindowAndFreesIt)
{
    InstallOperatorInfoWindows();
    ASSERT_TRUE(bool(operatorInfoFactory()));
    TOperatorInfoRequest r;
    r.Owner = owner;
    r.AlphaBlend = false;
    r.Title = QStringLiteral("fq(a;b)");
    r.Text = QStringLiteral("Une description.");
    r.LineHeight = 16;
    r.HintPause = 1;
    r.At = showPoint;
    r.Cursor = cursorStart();
    QString title, text;
    int pause = -1;
    bool blend = true;
    QTimer::singleShot(0, [&] {
        now += 2;
        const bool shown = QTest::qWaitFor([&] {
            const auto list = owner->findChildren<TOperatorInfoWindow *>();
            return !list.isEmpty() && list.front()->isVisible();
        }, 3000);
        EXPECT_TRUE(shown);
        const auto list = owner->findChildren<TOperatorInfoWindow *>();
        if (!list.isEmpty()) {
            title = list.front()->HintTextTitle();
            text = list.front()->HintText();
            pause = list.front()->HintPause();
            blend = list.front()->AlphaBlend;
        }
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    const QPoint last = operatorInfoFactory()(r);
    EXPECT_EQ(last, cursorStart());
    EXPECT_EQ(title, r.Title);
    EXPECT_EQ(text, r.Text);
    EXPECT_EQ(pause, 1);
    EXPECT_FALSE(blend);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner->findChildren<TOperatorInfoWindow *>().isEmpty());
}

TEST_F(InfoWindows, ADropShadowOnlyWhereTheDesktopComposites)
{
    // The offscreen platform composites nothing: no band, the window is its text and margins.
    EXPECT_FALSE(DesktopComposites());
    const QString text = QStringLiteral("sinus de x");
    TInfoWindow plain(owner);
    plain.SetHintText(text);
    plain.MeasureAndSize();
    EXPECT_EQ(plain.ShadowWidth(), 0);
    EXPECT_EQ(plain.size(), plain.ContentSize());
    EXPECT_FALSE(plain.testAttribute(Qt::WA_TranslucentBackground));

    // A compositing desktop: a see-through band at the right and bottom, darker near the window.
    SetDesktopCompositesProbe([] { return true; });
    TInfoWindow shadowed(owner);
    TKeyBoardInfoWindow bubble(owner);
    SetDesktopCompositesProbe(nullptr);
    shadowed.SetHintText(text);
    shadowed.MeasureAndSize();
    const int s = TInfoWindow::DropShadowWidth;
    ASSERT_EQ(shadowed.ShadowWidth(), s);
    EXPECT_EQ(bubble.ShadowWidth(), s);
    EXPECT_TRUE(shadowed.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(shadowed.ContentSize(), plain.size());
    EXPECT_EQ(shadowed.size(), plain.size() + QSize(s, s));
    QImage picture(shadowed.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    shadowed.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QSize c = shadowed.ContentSize();
    // The window's own pixels are opaque, as without the shadow.
    EXPECT_EQ(qAlpha(picture.pixel(c.width() / 2, c.height() / 2)), 255);
    // Beside the right edge: shadow, fading outwards; above the band's start: nothing.
    const QRgb near = picture.pixel(c.width(), c.height() / 2);
    const QRgb far = picture.pixel(c.width() + s - 1, c.height() / 2);
    EXPECT_GT(qAlpha(near), qAlpha(far));
    EXPECT_GT(qAlpha(far), 0);
    EXPECT_LT(qAlpha(near), 255);
    EXPECT_LT(qRed(near), 64);
    EXPECT_EQ(qAlpha(picture.pixel(c.width() + s - 1, 0)), 0);
    EXPECT_GT(qAlpha(picture.pixel(c.width() / 2, c.height())), 0) << "below the bottom edge";
}
