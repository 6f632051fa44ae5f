/*
 * Runs TPopupWindow through its blocking Popup call and checks how it is placed, how it treats
 * keys, clicks and other events, and how it closes. Popup does not return until the pop-up has
 * closed, so a test hands its actions to whileOpen first and then calls Popup; the code after that
 * call sees the closed state. Keys go mostly to the owner's edit, not to the pop-up, since the
 * pop-up has to act on input meant for other widgets. A pop-up with an OnCloseUp handler lives on
 * the stack and is hidden by that handler, while one without it is created with new and frees
 * itself later. The hooks are shared by the whole program.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "popupfixture.h"

using namespace jorvane;

namespace {

// A pop-up with controls in Tab order: a, a label, b (hidden), c (disabled), d.
struct TabPopup {
    // The pop-up is created first because the controls take it as their parent, which also makes
    // it their owner: once it is freed, the raw pointers a to d and label dangle.
    explicit TabPopup(QWidget *owner) : popup(new TPopupWindow(owner))
    {
        popup->resize(200, 120);
        a = new QLineEdit(popup);
        label = new QWidget(popup); // takes no Tab
        b = new QLineEdit(popup);
        c = new QLineEdit(popup);
        d = new QLineEdit(popup);
        a->setGeometry(5, 5, 80, 20);
        b->setGeometry(5, 30, 80, 20);
        c->setGeometry(5, 55, 80, 20);
        d->setGeometry(5, 80, 80, 20);
        b->hide();
        c->setEnabled(false);
    }
    // With no close-up handler the pop-up deletes itself, so this pointer has to turn null by
    // itself.
    QPointer<TPopupWindow> popup;
    QLineEdit *a, *b, *c, *d;
    QWidget *label;
};

void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(target, k, m);
}

} // namespace

TEST(PopupPlacement, FitOnScreenKeepsThePopupOnThePrimaryScreen)
{
    TestApp app;
    // The hooks outlive a test, so they are cleared before use and again at the end; otherwise the
    // faked screen size would leak into later tests.
    popupHooks().reset();
    // A fixed size makes the expected positions independent of the real screen. For the first
    // case, 1850 + 172 passes 1920, so x becomes 1920 - 172 = 1748, and 900 + 293 passes 1080, so
    // y becomes 1080 - 293 = 787. For a pop-up 2000 wide the same sum gives -80, and the left edge
    // wins with 0.
    popupHooks().ScreenSize = QSize(1920, 1080);
    QWidget owner;
    TPopupWindow popup(&owner);
    struct Case {
        QSize size;
        QPoint at, expected;
    } cases[] = {
        {{172, 293}, {1850, 900}, {1748, 787}}, // right and bottom edges on the screen's
        {{172, 293}, {-5, 10}, {0, 10}},
        {{172, 293}, {100, 100}, {100, 100}},
        {{172, 293}, {1748, 787}, {1748, 787}}, // exactly on the edges stays
        {{2000, 293}, {300, 10}, {0, 10}},      // wider than the screen
        {{172, 1200}, {300, 10}, {300, 0}},     // taller than the screen
    };
    for (const Case &c : cases) {
        popup.resize(c.size);
        EXPECT_EQ(popup.FitOnScreen(c.at), c.expected) << c.at.x() << "," << c.at.y();
    }
    popupHooks().reset();
}

TEST_F(PopupFixture, TabWalksTheEligibleControlsForwardAndWraps)
{
    TabPopup t(owner);
    // Kept as plain addresses and compared with the controls after the run, without being
    // dereferenced.
    std::vector<QWidget *> seen;
    // Builds one step that sends the key to the owner's edit and records which control of the
    // pop-up has the focus afterwards. The key k is captured by value because the step runs later,
    // when the parameter of this lambda is gone; the rest is captured by reference and lives until
    // the end of the test.
    auto tab = [&](Qt::Key k) {
        return [&, k] {
            key(edit, k);
            seen.push_back(t.popup->focusWidget());
            EXPECT_EQ(t.popup->FocusedControl(), seen.back());
        };
    };
    // Four steps record a control and the fifth closes the pop-up with Esc, sent this time to a
    // control inside it. Without that last step there would be no key to end the loop.
    whileOpen({tab(Qt::Key_Tab), tab(Qt::Key_Tab), tab(Qt::Key_Tab), tab(Qt::Key_Backtab),
               [&] { EXPECT_TRUE(t.popup->Running()); key(t.a, Qt::Key_Escape); }},
              t.popup);
    t.popup->Popup(QPoint(400, 100));
    // Hidden, disabled and non-Tab controls are skipped; Shift+Tab also goes forward.
    const std::vector<QWidget *> expected = {t.a, t.d, t.a, t.d};
    EXPECT_EQ(seen, expected);
}

// Esc closes and goes no further; a letter typed right after it, still queued when the pop-up
// closes, is the user's next key for the owner's edit and reaches it (it used to be dropped).
TEST_F(PopupFixture, EscClosesAndTheKeyTypedRightAfterReachesTheOwner)
{
    QPointer<TPopupWindow> popup = new TPopupWindow(owner);
    popup->resize(120, 80);
    // Counts the key presses that get as far as the edit, which tells a key the pop-up consumed
    // from one it let through.
    KeyCounter keys(edit);
    // Both keys are posted, not sent, so that the letter is already waiting when Esc is handled.
    // With a direct send the pop-up would have closed before the letter existed. The event queue
    // takes ownership of the posted events, hence the new.
    whileOpen({[&] {
                   // Esc, then a letter queued behind it.
                   QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                   Qt::NoModifier, QStringLiteral("\x1b")));
                   QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                                   Qt::NoModifier, QStringLiteral("a")));
               }},
              popup);
    popup->Popup(QPoint(400, 100));
    // Popup may return with the letter still in the queue; this delivers it before the counts are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.Presses(Qt::Key_Escape), 0);
    EXPECT_EQ(keys.Presses(Qt::Key_A), 1);
    EXPECT_EQ(edit->Text(), QStringLiteral("a"));
    // Closed up without a handler: hidden, then freed once its loop has returned.
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->Running());
    // Deferred deletions wait for an event loop to come round, and none is running at this point
    // of the test, so they are carried out explicitly before checking that the pointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
}

TEST_F(PopupFixture, CloseUpHandlerDecidesAndThePopupCanOpenAgain)
{
    // It may live on the stack because the handler set below decides what happens at close-up, and
    // hiding leaves the object alive for the second run.
    TPopupWindow popup(owner);
    popup.resize(120, 80);
    int closeUps = 0;
    // Running is already false when the handler is called, so a handler can rely on the pop-up
    // being closed and may hide it.
    popup.OnCloseUp = [&](TPopupWindow *sender, bool b) {
        ++closeUps;
        EXPECT_TRUE(b);
        EXPECT_FALSE(sender->Running());
        sender->HideWindow();
    };
    // The second pass proves that closing leaves no state that blocks a new opening. The count
    // must equal the run number: 1 after the first, 2 after the second, so exactly one call per
    // opening.
    for (int run = 1; run <= 2; ++run) {
        whileOpen({[&] { key(edit, Qt::Key_Escape); }}, &popup);
        popup.Popup(QPoint(400, 100));
        EXPECT_EQ(closeUps, run);
        EXPECT_FALSE(popup.isVisible());
    }
}

TEST_F(PopupFixture, AClickOutsideClosesWithoutActingOnTheWindowClicked)
{
    // A top-level window without a parent, placed at 600, 400 so that it stays clear of the
    // pop-up, which covers 120 by 80 pixels from 400, 100.
    QWidget other;
    other.setGeometry(600, 400, 120, 60);
    auto *otherButton = new QPushButton(QStringLiteral("Autre"), &other);
    other.show();
    struct Case {
        const char *name;
        QPushButton *target;
    } cases[] = {{"owner's button", button}, {"another window", otherButton}};
    for (const Case &c : cases) {
        // A new pop-up per case, since without a handler the previous one is due for deletion once
        // closed.
        QPointer<TPopupWindow> popup = new TPopupWindow(owner);
        popup->resize(120, 80);
        int clicks = 0;
        auto conn = QObject::connect(c.target, &QPushButton::clicked, [&] { ++clicks; });
        // The click is a press and a release on the target itself. The press has to close the
        // pop-up and neither may reach the button, or clicked would fire.
        whileOpen({[&] { QTest::mouseClick(c.target, Qt::LeftButton); }}, popup);
        popup->Popup(QPoint(400, 100));
        EXPECT_EQ(clicks, 0) << c.name;
        ASSERT_TRUE(popup) << c.name;
        EXPECT_FALSE(popup->Running()) << c.name;
        EXPECT_FALSE(popup->isVisible()) << c.name;
        // After the close the window takes clicks again.
        QTest::mouseClick(c.target, Qt::LeftButton);
        EXPECT_EQ(clicks, 1) << c.name;
        // The button outlives this pass while the lambda refers to the local counter, so the
        // connection must go before the counter does.
        QObject::disconnect(conn);
    }
}

// A menu is a window of its own, so by position alone a click in it looks like a click outside the
// pop-up, which would close it. The item has to be triggered and the pop-up still be running.
TEST_F(PopupFixture, AClickInAMenuOpenedFromThePopupKeepsItOpen)
{
    TPopupWindow popup(owner);
    popup.resize(200, 100);
    auto *tool = new QToolButton(&popup);
    tool->setGeometry(5, 5, 30, 20);
    auto *menu = new QMenu(tool);
    int triggered = 0;
    QAction *item = menu->addAction(QStringLiteral("Rouge"), [&] { ++triggered; });
    bool openAfterClick = false;
    whileOpen({[&] {
                   // The menu overlaps the pop-up; the item clicked lies outside its rectangle.
                   menu->popup(popup.geometry().bottomRight() - QPoint(10, 10));
                   EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
                   const QPoint at = menu->actionGeometry(item).center() + QPoint(10, 0);
                   // Guards the premise of the test: a click inside the pop-up's rectangle would
                   // keep it open whatever the menu does.
                   ASSERT_FALSE(popup.frameGeometry().contains(menu->mapToGlobal(at)));
                   QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
                   // Read before Esc is sent, because Esc closes the pop-up and would hide the
                   // result.
                   openAfterClick = popup.Running();
                   key(edit, Qt::Key_Escape);
               }},
              &popup);
    popup.OnCloseUp = [](TPopupWindow *p, bool) { p->HideWindow(); };
    popup.Popup(QPoint(100, 100));
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(openAfterClick);
}

TEST_F(PopupFixture, PopupOnARunningPopupOnlyMovesIt)
{
    TPopupWindow popup(owner);
    popup.resize(120, 80);
    popup.OnCloseUp = [](TPopupWindow *p, bool) { p->HideWindow(); };
    bool returned = false;
    QPoint movedTo;
    whileOpen({[&] {
                   // Called from inside the loop of the first Popup. It must return at once
                   // instead of starting a second loop, which would hold up the lines below until
                   // the pop-up closed.
                   popup.Popup(QPoint(300, 250));
                   returned = true;
                   movedTo = popup.pos();
                   EXPECT_TRUE(popup.Running());
                   key(edit, Qt::Key_Escape);
               }},
              &popup);
    popup.Popup(QPoint(100, 100));
    EXPECT_TRUE(returned);
    EXPECT_EQ(movedTo, QPoint(300, 250));
}

// Alt alone must not close at the press, since it may be the start of a combination; the release
// or a key carrying the Alt modifier decides. The plain letter shows that ordinary typing leaves
// the pop-up open.
TEST_F(PopupFixture, AltClosesOnAKeyWithAltOrOnItsRelease)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *)> keys;
        bool openAfter;
    } cases[] = {
        {"Alt pressed alone", [](QWidget *w) { QTest::keyPress(w, Qt::Key_Alt); }, true},
        {"Alt released", [](QWidget *w) { QTest::keyPress(w, Qt::Key_Alt); QTest::keyRelease(w, Qt::Key_Alt); }, false},
        {"Alt with a letter", [](QWidget *w) { QTest::keyPress(w, Qt::Key_F, Qt::AltModifier); }, false},
        {"Alt with a keypad digit",
         [](QWidget *w) { QTest::keyPress(w, Qt::Key_4, Qt::AltModifier | Qt::KeypadModifier); }, false},
        {"a plain letter", [](QWidget *w) { QTest::keyClick(w, Qt::Key_F); }, true},
    };
    for (const Case &c : cases) {
        TPopupWindow popup(owner);
        popup.resize(120, 80);
        popup.OnCloseUp = [](TPopupWindow *p, bool) { p->HideWindow(); };
        bool open = false;
        whileOpen({[&] {
                       c.keys(edit);
                       // Sampled inside the step, because after Popup has returned the pop-up is
                       // closed in every case, including the two whose keys leave it open.
                       open = popup.Running();
                   }},
                  &popup);
        popup.Popup(QPoint(100, 100));
        EXPECT_EQ(open, c.openAfter) << c.name;
        EXPECT_FALSE(popup.Running()) << c.name;
    }
}

TEST_F(PopupFixture, InfoCloseEventClosesTheWaitWindowsAndTheLoopGoesOn)
{
    TPopupWindow popup(owner);
    popup.resize(120, 80);
    popup.OnCloseUp = [](TPopupWindow *p, bool) { p->HideWindow(); };
    int closed = 0;
    popupHooks().CloseWaitAndProgressWindows = [&] { ++closed; };
    bool open = false;
    whileOpen({[&] {
                   // The event is addressed to the owner's button, not to the pop-up, so the
                   // pop-up has to notice it on its way to another object. processEvents then
                   // delivers it within the step, before the state is read.
                   QCoreApplication::postEvent(button, new QEvent(CloseInfoEventType));
                   QCoreApplication::processEvents();
                   open = popup.Running();
               }},
              &popup);
    popup.Popup(QPoint(100, 100));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(open);
}

TEST_F(PopupFixture, TheProgramLosingTheActivationCloses)
{
    TPopupWindow popup(owner);
    popup.resize(120, 80);
    whileOpen({[&] {
                   // Sent straight to the application object, which imitates the loss of
                   // activation without depending on the window system. sendEvent does not take
                   // ownership, so the event can be a local.
                   QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
                   QCoreApplication::sendEvent(qApp, &inactive);
               }},
              &popup);
    int closeUps = 0;
    popup.OnCloseUp = [&](TPopupWindow *p, bool) {
        ++closeUps;
        p->HideWindow();
    };
    popup.Popup(QPoint(100, 100));
    EXPECT_EQ(closeUps, 1);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupFixture, MouseMovesAndLeftReleasesReachTheDragHandlers)
{
    TPopupWindow popup(owner);
    popup.resize(120, 80);
    auto *inner = new QWidget(&popup);
    inner->setGeometry(10, 10, 50, 30);
    // Without tracking, a widget gets no move events while no button is held, and the first move
    // would be lost.
    inner->setMouseTracking(true);
    popup.OnCloseUp = [](TPopupWindow *p, bool) { p->HideWindow(); };
    std::vector<QPoint> moves, ups;
    popup.OnPopupMouseMove = [&](TPopupWindow *, Qt::KeyboardModifiers, int x, int y) {
        moves.emplace_back(x, y);
    };
    popup.OnPopupMouseUp = [&](TPopupWindow *, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(b, Qt::LeftButton);
        ups.emplace_back(x, y);
    };
    whileOpen({[&] {
                   // Positions are relative to inner, which sits at 10, 10 in the pop-up: 5, 6
                   // must arrive as 15, 16 and 7, 8 as 17, 18. The right click releases at the
                   // same point and must not add a second entry to ups.
                   QTest::mouseMove(inner, QPoint(5, 6));
                   QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
                   QTest::mouseClick(inner, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
                   key(edit, Qt::Key_Escape);
               }},
              &popup);
    popup.Popup(QPoint(100, 100));
    // In the pop-up's own coordinates, once per event.
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), QPoint(15, 16));
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups.front(), QPoint(17, 18));
}

TEST_F(PopupFixture, AQuitRequestClosesThePopupAndEndsTheProgram)
{
    QPointer<TPopupWindow> popup = new TPopupWindow(owner);
    popup->resize(120, 80);
    bool popupReturned = false;
    QTimer::singleShot(0, [&] {
        // Queued before Popup blocks, so the quit fires inside the pop-up's loop. The outer timer
        // makes Popup itself run under exec, giving the quit a program loop to end.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        popup->Popup(QPoint(100, 100));
        popupReturned = true;
    });
    // A quit swallowed by the loop would leave the program running: the guard ends it then.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(10000);
    // The result is 0 if the quit got through both loops and 7 if the guard had to step in after
    // ten seconds.
    const int code = QApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(popupReturned);
    // Without a close-up handler the pop-up may already have been freed by the time exec returns.
    if (popup) {
        EXPECT_FALSE(popup->Running());
    }
}
