// The on-screen keyboard: its caption rules, and its keys typing into a focused edit of another
// window through synthesized clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "../platform/qtapp.h"
#include "catalogue/virtualkeyboard.h"
#include "controls/widgets/keybutton.h"
#include "controls/widgets/modalform.h"

using namespace jorvane;

// A caption holds up to three levels: the upper character, a literal backslash and n (two
// characters, not a line break), the plain character, then, after padding, the Alt Gr character.
// So 2\né  ~ gives é plain, 2 in the upper state and ~ under Alt Gr.
TEST(VirtualKeyCharacter, CaptionRules)
{
    // A default QChar is U+0000, which stands here for "types nothing".
    const QChar none;
    struct Case {
        const char16_t *caption;
        bool upper, altGr;
        QChar expected;
    } cases[] = {
        {u"A", false, false, u'a'},
        {u"A", true, false, u'A'},
        {u"A", false, true, none},          // a letter under Alt Gr types nothing
        {u"²", true, false, u'²'},
        {u"%\\nù", false, false, u'ù'},
        {u"%\\nù", true, false, u'%'},
        {u"%\\nù", false, true, none},      // two levels: nothing under Alt Gr
        {u"2\\né  ~", false, false, u'é'},
        {u"2\\né  ~", true, false, u'2'},   // Caps Lock gives the digit
        {u"2\\né  ~", false, true, u'~'},
        {u"2\\né  ~", true, true, u'2'},    // the upper state wins over Alt Gr
        {u"0\\nà\u00a0\u00a0@", false, true, u'@'}, // non-breaking spaces are stripped too
        {u"8\\n_  \\", false, true, u'\\'},
        {u" ", false, false, u' '},         // the space bar
        {u"Entrée", false, false, none},
    };
    // The streamed caption and flags tell which row failed, since every row shares one assertion.
    for (const Case &c : cases)
        EXPECT_EQ(VirtualKeyCharacter(QString::fromUtf16(c.caption), c.upper, c.altGr), c.expected)
            << QString::fromUtf16(c.caption).toStdString() << c.upper << c.altGr;
}

namespace {

// A copy of the fields the tests compare; the QKeyEvent itself may not outlive its delivery.
struct Received {
    QEvent::Type Type;
    int Key;
    quint32 VirtualKey;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

class KeyRecorder : public QObject {
public:
    QList<Received> Events;

protected:
    // Returning false lets the edit still handle each key, so a test can check both the events and
    // the text they produce.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            Events.append({k->type(), k->key(), k->nativeVirtualKey(), k->modifiers(), k->text()});
        }
        return false;
    }
};

// Shows a window with a focused, recorded edit, then creates the keyboard beside it. Tests click
// keys through click() and read the result from the edit or from the recorder.
class VirtualKeyBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(edit);
        window.show();
        window.activateWindow();
        // The edit becomes the application's focus widget only once its window is active, so the
        // focus is set after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->installEventFilter(&recorder);
        ASSERT_TRUE(CreateVirtualKeyBoard());
        kb = FVirtualKeyBoard();
        ASSERT_NE(kb, nullptr);
        // Replaces the keyboard's clock with the fixture's own time, so the repeat test can step
        // through delays without waiting. The lambda captures the fixture, which outlives the
        // keyboard because TearDown frees it.
        kb->Clock = [this] { return now; };
        // Creating the keyboard must leave the focus on the edit, otherwise the clicked keys would
        // have nowhere to type.
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    // gtest also runs this when an assertion in SetUp fails, so it can be reached before a
    // keyboard exists.
    void TearDown() override { FreeVirtualKeyBoard(); }
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
    TKeyButton *key(const char *name)
    {
        TKeyButton *k = kb->Key(QString::fromLatin1(name));
        EXPECT_NE(k, nullptr) << name;
        return k;
    }
    // Flushes the posted events after the click, so that key events waiting in the queue reach the
    // edit before the caller checks it.
    void click(const char *name)
    {
        QTest::mouseClick(key(name), Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
    // Hands over the recorded events and empties the list, so each call covers only what came
    // since the last one. Called as a plain statement, it discards earlier events.
    QList<Received> pressesAndReleases() { return std::exchange(recorder.Events, {}); }

    // Declared first so that it is built before the widgets and destroyed after them; Qt widgets
    // need a live application object.
    TestApp app;
    QWidget window;
    // Owned by the window, its parent, which deletes it.
    QLineEdit *edit = new QLineEdit(&window);
    KeyRecorder recorder;
    TFVirtualKeyBoard *kb = nullptr;
    qint64 now = 1000;
};

} // namespace

TEST_F(VirtualKeyBoard, LettersShiftCapsLockAndAltGr)
{
    click("KeyButtonA");
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    // Shift acts on one character, then lets go.
    click("KeyButtonSHIFTLeft");
    EXPECT_TRUE(key("KeyButtonSHIFTLeft")->Checked());
    click("KeyButtonZ");
    EXPECT_FALSE(key("KeyButtonSHIFTLeft")->Checked());
    click("KeyButtonE");
    EXPECT_EQ(edit->text(), QStringLiteral("aZe"));
    // Caps Lock stays: capitals and the digit row's digits.
    edit->clear();
    click("KeyButtonCAPSLOCK");
    // One letter, three digit-row keys and a punctuation key, each taking its upper character: Q,
    // 1, 2, 0 and %.
    for (const char *k : {"KeyButtonQ", "KeyButton1", "KeyButton2", "KeyButton0", "KeyButtonPercent"})
        click(k);
    EXPECT_TRUE(key("KeyButtonCAPSLOCK")->Checked());
    EXPECT_EQ(edit->text(), QStringLiteral("Q120%"));
    click("KeyButtonCAPSLOCK");
    // The same key that gave 2 under Caps Lock gives é once it is off.
    click("KeyButton2");
    EXPECT_EQ(edit->text(), QStringLiteral("Q120%é"));
    // Alt Gr: the third level, nothing on the % ù key; released after each character key.
    edit->clear();
    // The first two keys give @ and {; the % key and the letter add nothing, yet they release Alt
    // Gr all the same.
    const char *altGrKeys[] = {"KeyButton0", "KeyButton4", "KeyButtonPercent", "KeyButtonA"};
    for (const char *k : altGrKeys) {
        click("KeyButtonALTRight");
        click(k);
        EXPECT_FALSE(key("KeyButtonALTRight")->Checked());
    }
    EXPECT_EQ(edit->text(), QStringLiteral("@{"));
    click("KeyButtonSpace");
    EXPECT_EQ(edit->text(), QStringLiteral("@{ "));
}

TEST_F(VirtualKeyBoard, KeyCodesKeypadAndKeyUps)
{
    pressesAndReleases();
    click("KeyButtonF12");
    click("KeyButtonF11");
    QList<Received> got = pressesAndReleases();
    // A down and an up for each of the two keys, in click order: F12 at 0 and 1, F11 at 2 and 3.
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].Type, QEvent::KeyPress);
    EXPECT_EQ(got[0].Key, Qt::Key_F12);
    // 123 and 122 are the Windows virtual-key codes of F12 and F11, carried beside the Qt key.
    EXPECT_EQ(got[0].VirtualKey, 123u);
    EXPECT_EQ(got[1].Type, QEvent::KeyRelease);
    EXPECT_EQ(got[1].VirtualKey, 123u);
    EXPECT_EQ(got[2].VirtualKey, 122u);
    // The keypad types its character with the keypad modifier; its Enter, a key with a code,
    // sends its key-down and its key-up.
    click("KeyButtonPad7");
    click("KeyButtonRETURN2");
    got = pressesAndReleases();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].Type, QEvent::KeyPress);
    EXPECT_EQ(got[0].Text, QStringLiteral("7"));
    EXPECT_TRUE(got[0].Modifiers & Qt::KeypadModifier);
    EXPECT_EQ(got[1].Type, QEvent::KeyRelease);
    EXPECT_EQ(got[1].Key, 0); // a character key's key-up names no key
    EXPECT_EQ(got[2].Type, QEvent::KeyPress);
    EXPECT_EQ(got[2].Key, Qt::Key_Enter);
    EXPECT_EQ(got[3].Type, QEvent::KeyRelease);
    EXPECT_EQ(got[3].Key, Qt::Key_Enter);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    // Backspace goes even with Caps Lock on, and sends no key-up; Tab neither.
    click("KeyButtonCAPSLOCK");
    // Drops whatever the Caps Lock click recorded, so the count below is for Backspace alone.
    pressesAndReleases();
    click("KeyButtonBACKSPACE");
    got = pressesAndReleases();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].Key, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    // Ctrl with a letter is a shortcut of the edit (select all), no character.
    click("KeyButtonCAPSLOCK");
    click("KeyButtonB");
    click("KeyButtonCTRLLeft");
    click("KeyButtonA");
    EXPECT_FALSE(key("KeyButtonCTRLLeft")->Checked());
    // The selected b shows that the shortcut ran; a typed character would have left no selection.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("b"));
}

TEST_F(VirtualKeyBoard, CapsLockAndShiftLeaveEnterTheArrowsAndSupprWorking)
{
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    click("KeyButtonCAPSLOCK");
    for (const char *k : {"KeyButtonA", "KeyButtonB", "KeyButtonC"})
        click(k);
    ASSERT_EQ(edit->text(), QStringLiteral("ABC"));
    // From the end of ABC, position 3, two steps lead to 1, so Suppr removes B. If Caps Lock acted
    // as Shift here, the arrows would select BC and Suppr would leave only A.
    click("KeyButtonLEFT");
    click("KeyButtonLEFT");
    EXPECT_EQ(edit->cursorPosition(), 1);
    click("KeyButtonSUPPR");
    EXPECT_EQ(edit->text(), QStringLiteral("AC"));
    click("KeyButtonRIGHT");
    EXPECT_EQ(edit->cursorPosition(), 2);
    click("KeyButtonRETURN");
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(key("KeyButtonCAPSLOCK")->Checked());
    // Shift with an arrow selects, as on a real keyboard.
    click("KeyButtonCAPSLOCK");
    click("KeyButtonSHIFTLeft");
    // The cursor stands at 2, after AC, so one step left with Shift selects the C.
    click("KeyButtonLEFT");
    EXPECT_EQ(edit->selectedText(), QStringLiteral("C"));
}

TEST_F(VirtualKeyBoard, AHeldLetterRepeatsAfter250MsEvery40MsHomeNever)
{
    EXPECT_EQ(kb->Timer1->interval(), 40);
    // A press without a release holds the key down; the first r comes from the press itself.
    QTest::mousePress(key("KeyButtonR"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(kb->Timer1->isActive());
    // The handler is called by hand at chosen times: nothing at 249 ms, a second r at 250 and a
    // third at 290.
    now += 249;
    kb->Timer1Timer();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("r"));
    now += 1;
    kb->Timer1Timer();
    now += 40;
    kb->Timer1Timer();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("rrr"));
    QTest::mouseRelease(key("KeyButtonR"), Qt::LeftButton);
    EXPECT_FALSE(kb->Timer1->isActive());
    // A late tick after the release must type nothing, even though the time for a repeat has been
    // reached.
    kb->Timer1Timer();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("rrr"));
    // Home, F5 and anything under Ctrl never repeat.
    edit->setCursorPosition(2);
    QTest::mousePress(key("KeyButtonHOME"), Qt::LeftButton);
    EXPECT_FALSE(kb->Timer1->isActive());
    // No key is kept for repeating, so the tick a second later has nothing to send.
    EXPECT_EQ(kb->RepeatKey(), nullptr);
    now += 1000;
    kb->Timer1Timer();
    QTest::mouseRelease(key("KeyButtonHOME"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->cursorPosition(), 0);
    click("KeyButtonCTRLLeft");
    QTest::mousePress(key("KeyButtonLEFT"), Qt::LeftButton);
    EXPECT_FALSE(kb->Timer1->isActive());
    QTest::mouseRelease(key("KeyButtonLEFT"), Qt::LeftButton);
}

TEST_F(VirtualKeyBoard, FoldingKeepsTheRightEdgeTheKeypadTheLeftEdge)
{
    kb->move(400, 100);
    QCoreApplication::processEvents();
    // x plus width is the edge just past the window, which must stay fixed while folding changes
    // both values.
    const int right = kb->x() + kb->width();
    const int width = kb->width();
    click("KeyButtonSHIFTLeft");
    kb->TBItemLeftClick();
    EXPECT_FALSE(key("KeyButtonSHIFTLeft")->Checked()); // folding releases the modifiers
    EXPECT_TRUE(kb->isVisible());
    EXPECT_EQ(kb->width(), width - kb->PanelKeyBoard->width());
    EXPECT_EQ(kb->x() + kb->width(), right);
    // The image index tells the state of the fold button: 1 with the main keys folded, 0 with them
    // shown.
    EXPECT_EQ(kb->TBItemLeft->property("ImageIndex").toInt(), 1);
    kb->TBItemLeftClick();
    EXPECT_EQ(kb->width(), width);
    EXPECT_EQ(kb->x() + kb->width(), right);
    EXPECT_EQ(kb->TBItemLeft->property("ImageIndex").toInt(), 0);
    // The keypad unfolds to the right.
    const int left = kb->x();
    kb->TBItemRightClick();
    EXPECT_TRUE(kb->PanelNumKeyBoard->isVisible());
    EXPECT_EQ(kb->x(), left);
    EXPECT_EQ(kb->width(), width + kb->PanelNumKeyBoard->width());
    // The keypad's button counts the other way: 1 here means that the keypad is shown.
    EXPECT_EQ(kb->TBItemRight->property("ImageIndex").toInt(), 1);
}

TEST_F(VirtualKeyBoard, TogglesFollowTheWindowWhichStaysOnTheScreen)
{
    QMenu menu;
    QAction *item = AddVirtualKeyBoardItem(&menu);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Clavier &Virtuel"));
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(kb->isVisible());
    EXPECT_FALSE(item->isChecked());
    // Moved far off the screen while hidden, so showing it again has to bring the whole frame
    // back.
    kb->move(100000, 100000);
    item->trigger();
    EXPECT_TRUE(kb->isVisible());
    EXPECT_TRUE(item->isChecked());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(kb->frameGeometry())) << kb->frameGeometry().x();
    kb->close(); // its close box
    EXPECT_FALSE(item->isChecked());
}

TEST_F(VirtualKeyBoard, AClickOnAKeyIsAFriendsMessage)
{
    kb->move(50, 60);
    QCoreApplication::processEvents();
    TKeyButton *k = key("KeyButtonM");
    const QPoint local(5, 6);
    TPopupMessage m;
    m.Target = &window;
    m.Type = QEvent::MouseButtonPress;
    m.Button = Qt::LeftButton;
    m.GlobalPos = k->mapToGlobal(local);
    bool isFriend = false;
    QObject *target = nullptr;
    ASSERT_TRUE(popupHooks().FriendMessage);
    // The message is changed in place: its target moves from the window to the key, and its
    // position becomes local to that key.
    popupHooks().FriendMessage(nullptr, m, isFriend, target);
    EXPECT_TRUE(isFriend);
    EXPECT_EQ(target, k);
    EXPECT_EQ(m.Target, k);
    EXPECT_EQ(m.Pos, local);
    // A double click, a move or a point outside is nobody's friend.
    for (QEvent::Type t : {QEvent::MouseButtonDblClick, QEvent::MouseMove}) {
        TPopupMessage other = m;
        other.Type = t;
        // The flag is still true from the accepted click, so the first pass shows that a refusal
        // resets it.
        kb->DoIsItAFriendMessage(nullptr, other, isFriend, target);
        EXPECT_FALSE(isFriend);
    }
    TPopupMessage outside = m;
    outside.GlobalPos = kb->mapToGlobal(QPoint(-20, -20));
    kb->DoIsItAFriendMessage(nullptr, outside, isFriend, target);
    EXPECT_FALSE(isFriend);
    // A refusal clears the target too, which still held the key from the earlier call.
    EXPECT_EQ(target, nullptr);
}

TEST_F(VirtualKeyBoard, StaysUsableUnderAModalDialog)
{
    TModalForm dialog(&window);
    auto *field = new QLineEdit(&dialog);
    // Application modality normally blocks input to the program's other windows, the keyboard
    // included.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    QTest::qWait(20); // the keyboard follows the dialog once it is up
    ASSERT_NE(kb->windowHandle(), nullptr);
    EXPECT_EQ(kb->windowHandle()->transientParent(), dialog.windowHandle());
    // A click reaching the keyboard's window through the window system is not blocked.
    TKeyButton *k = key("KeyButtonX");
    // Sent to the native window rather than to the key widget, so the position is given in the
    // keyboard window's coordinates.
    QTest::mouseClick(kb->windowHandle(), Qt::LeftButton, Qt::NoModifier, k->mapTo(kb, QPoint(5, 5)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    dialog.hide();
    QTest::qWait(20);
    // Once the dialog is hidden the keyboard must let go of it, leaving no transient parent
    // behind.
    EXPECT_EQ(kb->windowHandle()->transientParent(), nullptr);
}

// Run by hand to look at the keyboard: saves its picture, keypad unfolded, into the folder
// named by JORVANE_SCREENSHOT_DIR (under xvfb-run for real fonts).
TEST_F(VirtualKeyBoard, DISABLED_Screenshot)
{
    // The DISABLED_ prefix keeps this out of normal runs; gtest needs
    // --gtest_also_run_disabled_tests to run it.
    const QString folder = qEnvironmentVariable("JORVANE_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty());
    kb->TBItemRightClick();
    click("KeyButtonCAPSLOCK");
    QTest::qWait(50);
    // Saving returns false when the file cannot be written, for example if the folder does not
    // exist.
    EXPECT_TRUE(kb->grab().save(folder + QStringLiteral("/keyboard.png")));
}
