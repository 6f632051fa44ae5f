/*
 * Tests the calculator's main window through key events, clicks and direct calls of its slots, and
 * checks what the boxes, status bars, history and entry lists then hold. The window tests share a
 * fixture whose FakeAnalysis answers a few sums through the same reporting functions as the real
 * analysis. Tests that need true values or error messages first call SetUpLanguage and replace the
 * fake with setEntryAnalysis(nullptr). Two further groups need no window: they call the functions
 * that place a window on the desktop and share out the widths of the status bars.
 */
#include "language/engine/languagesetup.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <climits>

#include "windowfixture.h"
#include "controls/entries/entryrichedit.h"
#include "calculator/startup/startingform.h"
#include "calculator/startup/tdocmodified.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "platform/busycursor.h"
#include "platform/fontlist.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"
#include "../../support/sentmouse.h"

using namespace jorvane;

namespace {

// Answers a few calculator lines the way the analysis will, through the same output path.
class FakeAnalysis : public IEntryAnalysis {
public:
    // Counts calculator entries only, since AnalyseEntry returns before the increment for another
    // source.
    int Calls = 0;
    void AnalyseEntry(TEntrySource source, const QString &text) override
    {
        if (source != TEntrySource::Calculator)
            return;
        ++Calls;
        ICalculatorHost &host = *calculatorHost();
        // The match is on the exact text, so "1+1" is known but "1 + 1" would end in the error
        // below.
        static const QList<std::pair<QString, double>> values = {
            {QStringLiteral("1+1"), 2}, {QStringLiteral("2+2"), 4}, {QStringLiteral("3+3"), 6},
            {QStringLiteral("2+5"), 7}};
        for (const auto &v : values)
            if (v.first == text) {
                // The value is reported before the history line is added, in the same order as the
                // error path, because the history line includes the result.
                ReportCalculatorValue(host, TComplexData(v.second, 0));
                AddCalculatorHistoryLine(host);
                return;
            }
        // Reached by any text outside the table, for example "2+21" when a test types a 1 after
        // "2+2" and presses Enter again.
        ReportCalculatorError(host, QStringLiteral("ln: |argument non valide"));
        AddCalculatorHistoryLine(host);
    }
};

// Sends a press and a release straight to the widget. sendEvent returns once the event is handled,
// so a test can check the effect on its next line. With the default empty text the event is a key
// that carries no character.
void key(QWidget *w, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types at the caret, one press and release per character. "2+5" goes out as Key_2, Key_Plus and
// Key_5; another character goes out as Key_A with its own text, so only the text tells such
// characters apart.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        key(w, c.unicode() == u'+' ? Qt::Key_Plus : c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A,
            QString(c));
}

// A shown calculator window on the fake analysis. The fake is a member declared before the form
// and is detached in TearDown only after the form is gone, so the window has a live analysis for
// its whole life.
class CalculatorWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        setEntryAnalysis(&analysis);
        data = std::make_unique<TFormData>();
        form = std::make_unique<TForm1>(data.get());
        form->show();
        // The boxes are looked up by object name, so renaming them in the form makes the lookup
        // return null.
        box = form->findChild<TEntryRichEdit *>(QStringLiteral("RichEditExpression"));
        result = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit3"));
        // A fatal failure here makes the test framework skip the test's body, which uses both
        // pointers unchecked.
        ASSERT_TRUE(box && result);
    }
    void TearDown() override
    {
        // The form holds a pointer to data, so it must be destroyed first.
        form.reset();
        data.reset();
        setEntryAnalysis(nullptr);
        WindowFixture::TearDown();
    }
    // Adds the text at the caret and presses Enter; the box is not emptied first. As an entry
    // stays in the box after its analysis, a test calls cmdRaz_Click before an unrelated line, and
    // an empty text simply analyses the box again.
    void enter(const QString &text)
    {
        type(box, text);
        key(box, Qt::Key_Return, QStringLiteral("\r"));
    }
    QString statusText(int bar) const
    {
        return form->StatusBars[bar]->PanelText;
    }

    FakeAnalysis analysis;
    std::unique_ptr<TFormData> data;
    std::unique_ptr<TForm1> form;
    TEntryRichEdit *box = nullptr;
    TEntryRichEdit *result = nullptr;
};

} // namespace

TEST_F(CalculatorWindow, EnterAnalysesTheEntryAndShowsItsResult)
{
    EXPECT_EQ(statusText(0), QStringLiteral("Entrée   1"));
    EXPECT_FALSE(form->haut->isEnabled());
    enter(QStringLiteral("2+2"));
    EXPECT_EQ(analysis.Calls, 1);
    EXPECT_EQ(box->Text(), QStringLiteral("2+2")); // the entry stays in the box
    EXPECT_EQ(result->Text(), QStringLiteral("4"));
    EXPECT_EQ(result->CharFormatAt(0).Color, textOptions().COLTXT_ANAREVAL);
    EXPECT_EQ(result->BackColor(), textOptions().COLBKG_ANA);
    EXPECT_EQ(statusText(2), QStringLiteral("analysé"));
    EXPECT_EQ(form->StatusState(), 1);
    // The counter already shows the number of the next entry, though the box still holds the
    // first.
    EXPECT_EQ(statusText(0), QStringLiteral("Entrée   2"));
    // Both numbers count from 1: after three characters the caret is at offset 3, which is column
    // 4.
    EXPECT_EQ(statusText(1), QStringLiteral("Li   1  Col   4"));
    EXPECT_TRUE(form->haut->isEnabled());
    ASSERT_EQ(data->PendingHistory().size(), 1);
    // The line records the x and y in force at the time of the computation as well as the entry
    // and its result.
    EXPECT_EQ(data->PendingHistory().front(), QStringLiteral("\r\rJorvane: x=0; y=0; 2+2\r => 4"));
    EXPECT_TRUE(DocModified().Modified);
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("2+2")});
    EXPECT_EQ(entryLists().EntryResults, QStringList{QStringLiteral("4")});
}

TEST_F(CalculatorWindow, TypingAfterAResultGreysItAndShowsTheTypingState)
{
    enter(QStringLiteral("2+2"));
    type(box, QStringLiteral("1"));
    EXPECT_EQ(form->StatusState(), 4);
    EXPECT_EQ(statusText(2), QStringLiteral("?"));
    EXPECT_EQ(result->Text(), QStringLiteral("4"));
    // The old value stays readable but is greyed, as it no longer belongs to the text in the box.
    EXPECT_EQ(result->CharFormatAt(0).Color, clSilver);
    // Moving the caret changes nothing.
    enter(QString()); // re-analyses "2+21": unknown to the fake, an error
    // Left moves the caret without changing the text, so the error state 0 must not turn into the
    // typing state 4.
    key(box, Qt::Key_Left);
    EXPECT_EQ(form->StatusState(), 0);
}

// The entry's status panel has the usual hint over a state and the message itself over one.
TEST_F(CalculatorWindow, TheStatusHintShowsAMessageWhole)
{
    // The real analysis is needed here because the message checked below is one the fake does not
    // give.
    SetUpLanguage();
    setEntryAnalysis(nullptr);
    TEntryStatusBar *bar = form->StatusBars[2];
    const auto hover = [bar] { return hoverHint(bar, QPoint(6, 5)); };
    const QString state = QStringLiteral("Status de l'entrée en cours");
    enter(QStringLiteral("1+1"));
    ASSERT_EQ(statusText(2), QStringLiteral("analysé"));
    EXPECT_EQ(hover(), state);
    // Empties the box; otherwise the next line would be added after "1+1".
    form->cmdRaz_Click();
    enter(QStringLiteral("ln(x)"));
    ASSERT_EQ(statusText(2), QStringLiteral("ln: -infini"));
    EXPECT_EQ(hover(), QStringLiteral("ln: -infini"));
    // One more character turns the message back into the "?" state, and the hint must follow it
    // instead of keeping the old message.
    type(box, QStringLiteral("1"));
    ASSERT_EQ(statusText(2), QStringLiteral("?"));
    EXPECT_EQ(hover(), state);
}

TEST_F(CalculatorWindow, UpAndDownRecallEntriesAndEnterReplacesTheRecalledOne)
{
    SetUpLanguage();
    setEntryAnalysis(nullptr); // the program's own analysis
    for (const char *e : {"1+1", "2+2", "3+3"}) {
        enter(QString::fromUtf8(e));
        form->cmdRaz_Click();
    }
    // The index counts from 0 and the label from 1: with three entries stored, the new empty one
    // has index 3 and is shown as "Entrée   4".
    EXPECT_EQ(entryLists().CurrentEntryIndex, 3);
    EXPECT_EQ(statusText(0), QStringLiteral("Entrée   4"));
    // Moves from index 3 to index 2, the last stored entry, whose result comes back from the
    // stored list.
    key(box, Qt::Key_Up);
    EXPECT_EQ(box->Text(), QStringLiteral("3+3"));
    EXPECT_EQ(result->Text(), QStringLiteral("6"));
    const TextOptions &t = textOptions();
    EXPECT_EQ(box->BackColor(), t.COLBKG_RAPPEL);
    EXPECT_EQ(box->CharFormatAt(0).Color, t.COLTXT_RAPPEL);
    EXPECT_EQ(result->BackColor(), t.COLBKG_RAPPEL);
    EXPECT_EQ(form->StatusState(), 2);
    EXPECT_EQ(statusText(2), QStringLiteral("analysé"));
    EXPECT_EQ(statusText(0), QStringLiteral("Entrée   3"));
    EXPECT_TRUE(form->bas->isEnabled());

    // Edit the recalled entry into 2+5: it replaces entry 3.
    for (int i = 0; i < 3; ++i)
        key(box, Qt::Key_Backspace, QStringLiteral("\b"));
    // The three Backspaces have removed "3+3", so this becomes the whole text. The first edit also
    // ends the recall colours.
    type(box, QStringLiteral("2+5"));
    EXPECT_EQ(box->BackColor(), t.COLBKG_FRAPPE);
    EXPECT_EQ(box->CharFormatAt(0).Color, t.COLTXT_FRAPPE);
    key(box, Qt::Key_Return, QStringLiteral("\r"));
    // Still three entries: the edited line took the place of "3+3" instead of being added as a
    // fourth, and its result was replaced in the parallel list.
    EXPECT_EQ(entryLists().EntryTexts,
              QStringList({QStringLiteral("1+1"), QStringLiteral("2+2"), QStringLiteral("2+5")}));
    EXPECT_EQ(entryLists().EntryResults,
              QStringList({QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("7")}));
    EXPECT_EQ(result->Text(), QStringLiteral("7"));

    // Down on the last line walks forward to the new, empty entry.
    key(box, Qt::Key_Down);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(result->Text(), QString());
    EXPECT_EQ(statusText(2), QStringLiteral("?"));
    EXPECT_FALSE(form->bas->isEnabled());
    // Up twice reaches the first entry; then Up is disabled.
    key(box, Qt::Key_Up);
    key(box, Qt::Key_Up);
    key(box, Qt::Key_Up);
    // From the new entry at index 3, the three presses pass "2+5" and "2+2" and stop at index 0,
    // where there is nothing further up.
    EXPECT_EQ(box->Text(), QStringLiteral("1+1"));
    EXPECT_FALSE(form->haut->isEnabled());
}

TEST_F(CalculatorWindow, AnErrorIsShownInTheErrorColourStoredWithAtAndRecalledWithout)
{
    SetUpLanguage();
    setEntryAnalysis(nullptr); // the program's own analysis; x is 0
    enter(QStringLiteral("ln(x)"));
    const QString shown = QStringLiteral("ln: -infini");
    EXPECT_EQ(result->Text(), shown);
    EXPECT_EQ(result->CharFormatAt(0).Color, textOptions().COLTXT_ANAERR);
    EXPECT_EQ(statusText(2), shown);
    EXPECT_EQ(form->StatusState(), 0);
    // The leading "@" is what sets a stored error apart from a stored value. Recall strips it and
    // uses it to choose the error colour, as the checks below show.
    EXPECT_EQ(entryLists().EntryResults.front(), QStringLiteral("@") + shown);
    form->cmdRaz_Click();
    enter(QStringLiteral("1+1"));
    form->cmdRaz_Click();
    // From the new entry the first step recalls "1+1" and the second "ln(x)".
    form->hautClick();
    form->hautClick();
    EXPECT_EQ(box->Text(), QStringLiteral("ln(x)"));
    EXPECT_EQ(result->Text(), shown);
    EXPECT_EQ(result->CharFormatAt(0).Color, textOptions().COLTXT_ANAERR);
    // A recalled error mixes two looks: the text keeps the error colour while the background is
    // the recall one.
    EXPECT_EQ(result->BackColor(), textOptions().COLBKG_RAPPEL);
}

TEST_F(CalculatorWindow, ClearingEntries)
{
    enter(QStringLiteral("1+1"));
    form->cmdRaz_Click();
    enter(QStringLiteral("2+2"));
    form->hautClick(); // 2+2 is current
    EXPECT_TRUE(form->TBItemEffacerEntreeCours->isEnabled());
    // Removes only the recalled entry. "1+1" stays at index 0, so the new entry moves down from
    // index 2 to index 1.
    form->TBItemEffacerEntreeCoursClick();
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("1+1")});
    EXPECT_EQ(entryLists().CurrentEntryIndex, 1);
    EXPECT_EQ(box->Text(), QString()); // the new entry became current
    form->TBItemEffacerEntreesToutesClick();
    EXPECT_TRUE(entryLists().EntryTexts.isEmpty());
    // Texts and results are parallel lists and must be emptied together, or a later result would
    // be recalled beside the wrong entry.
    EXPECT_TRUE(entryLists().EntryResults.isEmpty());
    EXPECT_EQ(entryLists().CurrentEntryIndex, 0);
    EXPECT_FALSE(form->haut->isEnabled());
    EXPECT_FALSE(form->effacerentrees->isEnabled());
    EXPECT_EQ(statusText(0), QStringLiteral("Entrée   1"));
}

// Runs the line of the first test through the real analysis. The result, status and stored lists
// must match what the fake produces, which keeps the fake a fair substitute.
TEST_F(CalculatorWindow, EntryLineAnalysisShowsTheValue)
{
    SetUpLanguage();
    setEntryAnalysis(nullptr); // the program's own analysis
    enter(QStringLiteral("2+2"));
    EXPECT_EQ(result->Text(), QStringLiteral("4"));
    EXPECT_EQ(statusText(2), QStringLiteral("analysé"));
    EXPECT_EQ(entryLists().EntryTexts, QStringList{QStringLiteral("2+2")});
    EXPECT_EQ(entryLists().EntryResults, QStringList{QStringLiteral("4")});
}

TEST_F(CalculatorWindow, KeypadInsertsAtTheCaret)
{
    form->findChild<QPushButton *>(QStringLiteral("Button46"))->click(); // "7"
    form->findChild<QPushButton *>(QStringLiteral("Button60"))->click(); // "+"
    EXPECT_EQ(box->Text(), QStringLiteral("7+"));
    // Each key leaves the caret after what it inserted: "7" moves it from 0 to 1 and "+" from 1 to
    // 2, so the keys pressed in turn build the line in order.
    EXPECT_EQ(box->CaretPosition(), 2);
}

TEST_F(CalculatorWindow, QuickOperationsComputeFromXAndY)
{
    SetUpLanguage(); // the operator handlers, as start-up sets them up
    SetOperatorTablesBuilt(true);
    auto *x = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit1"));
    auto *y = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit2"));
    auto *r = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit4"));
    x->setFocus();
    type(x, QStringLiteral("9"));
    // Enter commits the 9 as the value of x; the quick operation reads x from there.
    key(x, Qt::Key_Return, QStringLiteral("\r"));
    form->cmdClassiquesX_Click(QStringLiteral("sqrt(x)"));
    EXPECT_EQ(r->Text(), QStringLiteral("3"));
    const qsizetype lines = data->PendingHistory().size();
    form->cmdClassiquesX_Click(QStringLiteral("sqrt(x)")); // same computation: no second line
    // Repeating the same operation on the same x leaves the history as it was, so clicking a
    // button twice does not fill it with copies.
    EXPECT_EQ(data->PendingHistory().size(), lines);
    // An operation on x alone records only x, unlike a line of the entry box, which records y too.
    EXPECT_EQ(data->PendingHistory().last(), QStringLiteral("\r\rJorvane: x=9; sqrt(x)\r => 3"));
    type(y, QStringLiteral("0"));
    key(y, Qt::Key_Return, QStringLiteral("\r"));
    form->cmdClassiquesXY_Click(QStringLiteral("x/y"));
    // x is still 9 and y is 0, so the quotient has no sign to give; the answer is shown in the
    // error colour and not as an ordinary value.
    EXPECT_EQ(r->Text(), QStringLiteral("±infini"));
    EXPECT_EQ(r->CharFormatAt(0).Color, textOptions().COLTXT_ANAERR);
    // This flag is set outside the form and outlives it, so the test puts it back itself.
    SetOperatorTablesBuilt(false);
}

TEST_F(CalculatorWindow, CloseQueryNoKeepsTheProgramRunning)
{
    // Covers both answers on one window. A refusal must leave no trace, neither the Closing flag
    // nor a stored position nor the shutdown callback; an acceptance must produce them.
    bool shutDown = false;
    form->OnShutDownDone = [&] { shutDown = true; };
    dialogs.Answer = mrNo;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Closing);
    EXPECT_FALSE(shutDown);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Fermeture de l'application..."));
    // The position is written only once the close is accepted, so a refused close does not change
    // the settings.
    EXPECT_FALSE(SettingsStore().ValueExists(QStringLiteral("FormsPositions"), QStringLiteral("JorvanePosX")));

    dialogs.Answer = mrYes;
    form->move(40, 30);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->Closing);
    EXPECT_TRUE(shutDown);
    // A new store object is opened so that the check reads what closing saved and not a value kept
    // in the form.
    SettingsStore store;
    EXPECT_TRUE(store.ValueExists(QStringLiteral("FormsPositions"), QStringLiteral("JorvanePosX")));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), false));
}

TEST_F(CalculatorWindow, CaptionFollowsDocumentAndNumberMode)
{
    DocModified().Modified = false;
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
    evalState().BNumberModeReal = true;
    // The caption leaves out the folder and everything from the first dot on, so "essai.v2.jdf" is
    // shown as "essai" and not "essai.v2".
    documentState().DocumentFileName = QStringLiteral("/tmp/essai.v2.jdf");
    DocModified().Modified = true;
    // The state was changed directly, so the caption is rebuilt by hand before it is read.
    form->UpdateCaption();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("essai (modifié) - Jorvane2.1 [réel]"));
    documentState().reset();
}

// On a desktop of 1280 by 1024, a window of 683 by 518 can start at 597, 506 at the furthest. A
// stored place of -50, 2000 therefore becomes 0, 506, while 100, 100 is left alone.
TEST(CalculatorPlacement, StoredPositionsAreClampedToTheDesktop)
{
    const QRect desk(0, 0, 1280, 1024);
    struct Case {
        QPoint stored;
        QPoint expected;
    } cases[] = {
        {{-50, 2000}, {0, 1024 - 518}},
        {{100, 100}, {100, 100}},
        {{1200, -10}, {1280 - 683, 0}},
        {{5000, 5000}, {1280 - 683, 1024 - 518}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClampToDesktop(QRect(c.stored, QSize(683, 518)), desk), c.expected);
    // A window larger than the desktop keeps its top-left corner on it.
    EXPECT_EQ(ClampToDesktop(QRect(-10, -10, 2000, 2000), desk), QPoint(0, 0));
    // A desktop that does not start at the origin (a second screen).
    EXPECT_EQ(ClampToDesktop(QRect(0, 0, 100, 100), QRect(1280, 0, 800, 600)), QPoint(1280, 0));
    // Anything an int holds, without overflow: the window still starts on the desktop.
    EXPECT_EQ(ClampToDesktop(QPoint(INT_MAX, INT_MAX), QSize(INT_MAX, INT_MAX), desk), QPoint(0, 0));
    // Each axis is clamped separately: the smallest int goes to the left edge and the largest to
    // 1024 - 518 = 506.
    EXPECT_EQ(ClampToDesktop(QPoint(INT_MIN, INT_MAX), QSize(683, 518), desk), QPoint(0, 1024 - 518));
    // Adding the width to this x would exceed an int, so the limit has to come from the desktop's
    // side: 1280 - 100 = 1180.
    EXPECT_EQ(ClampToDesktop(QPoint(INT_MAX - 10, 0), QSize(100, 100), desk), QPoint(1180, 0));
    // The arguments are the wanted size, the minimum size and the desktop. A wanted size too large
    // in both directions is cut to the desktop.
    EXPECT_EQ(FitToDesktop(QSize(INT_MAX, INT_MAX), QSize(594, 300), desk), QSize(1280, 1024));
    // Here 683 by 518 is over by 43 and 6 pixels, and each side is cut on its own.
    EXPECT_EQ(FitToDesktop(QSize(683, 518), QSize(594, 300), QRect(0, 0, 640, 512)), QSize(640, 512));
    // A size below the minimum is raised to it, here from 10 by 10 to 594 by 300.
    EXPECT_EQ(FitToDesktop(QSize(10, 10), QSize(594, 300), desk), QSize(594, 300));
    // On this small desktop the window goes to the corner although it would fit; centring would
    // have given 58, 41.
    EXPECT_EQ(FirstRunPosition(QSize(683, 518), QRect(0, 0, 800, 600)), QPoint(0, 0));
    // On the larger desktop it is centred, with integer halves: 597 / 2 = 298 and 506 / 2 = 253.
    EXPECT_EQ(FirstRunPosition(QSize(683, 518), desk), QPoint((1280 - 683) / 2, (1024 - 518) / 2));
}

// The 26 pixels are the part of the panel that the bars do not get, so the three widths and 26 add
// up to the panel's width until the minimums are reached. The first call lays the bars out in full
// for a width of 500; the later ones narrow that layout to the width given first.
TEST(CalculatorStatusBars, WidthsGrowInOrderAndShrinkTheLastBarsSpareRoomFirst)
{
    const std::array<int, 3> preferred{{70, 90, 120}};
    // Full layout on a wide panel: bars 0 and 1 get what they need, bar 2 the rest.
    auto w = DistributeStatusBarWidths(-1, 26, preferred, {{0, 0, 0}}, 500);
    EXPECT_EQ(w[0], 70);
    EXPECT_EQ(w[1], 90);
    // Bar 2 gets 500 - 26 - 70 - 90 = 314, which is 194 more than its text needs. The cases below
    // use up this spare room first.
    EXPECT_EQ(w[0] + w[1] + w[2] + 26, 500);
    // Narrowing takes bar 2's room beyond its text first: every text stays whole.
    auto s = DistributeStatusBarWidths(450, 26, preferred, w, 500);
    // 50 pixels less are taken from bar 2 alone: 314 - 50 = 264, still above its preferred 120.
    EXPECT_EQ(s, (std::array<int, 3>{{70, 90, 264}}));
    // Then bar 1, then bar 0, then bar 2, never below the minimum widths.
    s = DistributeStatusBarWidths(300, 26, preferred, w, 500);
    // 300 - 26 leaves 274 for the bars. Bar 2 is down to its 120 and bar 0 keeps 70, so bar 1 is
    // left with 84.
    EXPECT_EQ(s, (std::array<int, 3>{{70, 84, 120}}));
    s = DistributeStatusBarWidths(200, 26, preferred, w, 500);
    // Of the 174 left, bar 2 keeps 120 and bar 1 stops at its minimum of 5, which leaves bar 0
    // with 49.
    EXPECT_EQ(s, (std::array<int, 3>{{49, 5, 120}}));
    auto t = DistributeStatusBarWidths(10, 26, preferred, w, 500);
    // The minimums 20, 5 and 20 hold even though they and the 26 need 71 pixels and only 10 are
    // given, so the widths can add up to more than the panel.
    EXPECT_EQ(t, (std::array<int, 3>{{20, 5, 20}}));
}

// Run by hand to look at the window: saves pictures into the folder named by
// JORVANE_SCREENSHOT_DIR (under xvfb-run for real fonts and decorations).
TEST_F(CalculatorWindow, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("JORVANE_SCREENSHOT_DIR");
    // Stops before anything is saved: with an empty folder the path would be "/calculator.png", at
    // the root of the file system.
    ASSERT_FALSE(folder.isEmpty());
    SetUpLanguage();
    setEntryAnalysis(nullptr); // the program's own analysis
    form->PanelUp->show();
    form->resize(683, 518);
    enter(QStringLiteral("1+1"));
    form->cmdRaz_Click();
    enter(QStringLiteral("ln(0)"));
    form->cmdRaz_Click();
    enter(QStringLiteral("2+2"));
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/calculator.png")));
    // The first Up recalls "2+2", the line just entered, and the second "ln(0)", so the picture
    // shows a recalled error.
    key(box, Qt::Key_Up);
    key(box, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(folder + QStringLiteral("/recall.png")));
    EXPECT_TRUE(MakeSplashPicture().save(folder + QStringLiteral("/splash.png")));
}

TEST_F(CalculatorWindow, KeysThatChangeNothingKeepTheRecallLook)
{
    enter(QStringLiteral("1+1"));
    form->cmdRaz_Click();
    form->hautClick();
    // With the caret at the start, Backspace has nothing to delete, and Right at the end of the
    // list only moves the caret to position 1.
    box->SetCaretPosition(0);
    for (int k : {int(Qt::Key_Backspace), int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_F5),
                  int(Qt::Key_Escape), int(Qt::Key_Insert), int(Qt::Key_Right)})
        key(box, k);
    // State 2 is the recall state. A key press alone must not end it; only a change of the text
    // may.
    EXPECT_EQ(form->StatusState(), 2);
    EXPECT_EQ(box->Text(), QStringLiteral("1+1"));
    EXPECT_EQ(result->CharFormatAt(0).Color, textOptions().COLTXT_ANAREVAL);
    // This Backspace does delete a character, the "1" before the caret, so the recall ends and the
    // typing state 4 begins.
    key(box, Qt::Key_Backspace, QStringLiteral("\b")); // caret now after "1"
    EXPECT_EQ(form->StatusState(), 4);
    EXPECT_EQ(box->Text(), QStringLiteral("+1"));
}

TEST_F(CalculatorWindow, FontSizeComboAndStyleItemsApplyToTheEdits)
{
    int size = 8;
    // An empty text is accepted and gives the smallest size, 1, instead of being refused.
    EXPECT_TRUE(ApplyFontSizeText(QString(), size));
    EXPECT_EQ(size, 1);
    EXPECT_TRUE(ApplyFontSizeText(QStringLiteral("12"), size));
    EXPECT_EQ(size, 12);
    EXPECT_FALSE(ApplyFontSizeText(QStringLiteral("12a"), size));
    // A refused text leaves the size as it was, so the leading "12" of "12a" is not applied.
    EXPECT_EQ(size, 12);

    type(box, QStringLiteral("2+2"));
    textOptions().POLSIZE_ALL = 14;
    textOptions().POLSTYLE_ALL = fsItalic;
    // Applies the options to text already in the box, not just to what is typed next; positions 0
    // and 2 are checked for that reason.
    form->ApplyEditFonts(nullptr);
    EXPECT_EQ(box->CharFormatAt(0).Size, 14);
    EXPECT_EQ(box->CharFormatAt(2).Style, fsItalic);
    EXPECT_EQ(box->CaretPosition(), 0); // the caret goes to the start
    // The toolbar must show the same state as the options even when they were changed from
    // elsewhere.
    EXPECT_TRUE(form->TBItemItalique->isChecked());
    EXPECT_FALSE(form->TBItemGras->isChecked());
    EXPECT_EQ(form->ComboBoxFontSizes->currentText(), QStringLiteral("14"));
}

TEST_F(CalculatorWindow, StoredPlaceOutsideTheScreenIsPulledBack)
{
    // Says that an earlier run has stored a place, so that the stored position is used and not the
    // first-run one.
    options().BNOTFIRSTRUN = true;
    formsPositions().JorvanePosX = -50;
    formsPositions().JorvanePosY = 20000;
    form->SetSelfInitPositions(false);
    const QRect desk = form->screen()->availableGeometry();
    // The frame's size is used, not the client area's, so the title bar and borders count when the
    // window is pulled back.
    EXPECT_EQ(form->pos(), ClampToDesktop(QRect(QPoint(-50, 20000), form->frameGeometry().size()), desk));
    EXPECT_EQ(form->x(), desk.left());
}

TEST_F(CalculatorWindow, MemoriseOfferIsWithdrawnByTyping)
{
    form->SetMemoriseOffer(QStringLiteral("mémoriser cette constante ?"));
    // isHidden reports whether the button itself was hidden, whatever the visibility of the
    // toolbar that holds it.
    EXPECT_FALSE(form->TBToolbarButtonMemoriser->isHidden());
    EXPECT_TRUE(form->TBItemMemoriser->isEnabled());
    type(box, QStringLiteral("1"));
    EXPECT_TRUE(form->TBToolbarButtonMemoriser->isHidden());
    EXPECT_FALSE(form->TBItemMemoriser->isEnabled());
    // Typing also gives the menu item its usual text back, so the offer for the old entry cannot
    // linger in the menu.
    EXPECT_EQ(form->TBItemMemoriser->text(), QStringLiteral("Mémoriser un opérateur"));
}

TEST_F(CalculatorWindow, StoredSizeLargerThanTheScreenIsFittedToIt)
{
    options().BNOTFIRSTRUN = true;
    // Position and size are both at the limit of an int, so a right or bottom edge computed from
    // them would overflow.
    formsPositions().JorvaneWidth = INT_MAX;
    formsPositions().JorvaneHeight = INT_MAX;
    formsPositions().JorvanePosX = INT_MAX;
    formsPositions().JorvanePosY = INT_MAX;
    form->SetSelfInitPositions(false);
    QApplication::processEvents();
    const QRect desk = form->screen()->availableGeometry();
    // The whole frame must be on the desktop, not just its corner: the size has to be fitted
    // before the position is clamped.
    EXPECT_TRUE(desk.contains(form->frameGeometry())) << form->frameGeometry().width() << "x"
                                                      << form->frameGeometry().height();
}

TEST_F(CalculatorWindow, QuitBoxAnswersInFrench)
{
    // The fixture's dialogs only record the question, so the Qt implementation takes their place
    // here to build a real message box.
    QtDialogs host;
    setDialogs(&host);
    QStringList texts;
    // Runs instead of the modal box: it collects the button texts and then answers, so the test
    // does not wait for a user.
    setMessageBoxRunner([&texts](QMessageBox &box) {
        for (QAbstractButton *b : box.buttons())
            texts << b->text().remove(u'&');
        // The button is clicked as well as returned, so the answer is the same whether the caller
        // looks at the clicked button or at the result.
        box.button(QMessageBox::No)->click();
        return int(QMessageBox::No);
    });
    EXPECT_FALSE(form->close());
    // The runner refers to the local list and the dialogs to the local host, so both are replaced
    // before the test returns.
    setMessageBoxRunner(nullptr);
    setDialogs(&dialogs);
    // The order of the buttons depends on the platform's style, so the texts are sorted before
    // they are compared.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
}

TEST_F(CalculatorWindow, RightClickOnTheFunctionPanelOffersTheKeypad)
{
    // The menu is offered only while the keypad is hidden, as the end of this test checks.
    form->SetKeypadVisible(false);
    QApplication::processEvents();
    QGroupBox *basics = nullptr;
    for (QGroupBox *g : form->findChildren<QGroupBox *>())
        if (g->title() == QStringLiteral("basiques"))
            basics = g;
    ASSERT_NE(basics, nullptr);
    // The point is 3 pixels in from the top right corner, on the group box itself and not on one
    // of its buttons.
    QTest::mouseClick(basics, Qt::RightButton, Qt::NoModifier, QPoint(basics->width() - 3, 3));
    QMenu *menu = form->findChild<QMenu *>(QStringLiteral("TBToolbarAfficheNumPad"));
    ASSERT_NE(menu, nullptr);
    // The menu has to open without blocking, or the click above would not return while it is open.
    ASSERT_TRUE(menu->isVisible());
    QAction *show = form->findChild<QAction *>(QStringLiteral("TBVisibilityToggleItem4"));
    ASSERT_NE(show, nullptr);
    // Clicks the place where the item is drawn, so the menu handles the choice and closes as it
    // does for a user.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(show).center());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(form->PanelUp->isVisible());
    // The keys are as large as the on-screen keyboard's and type into the entry.
    auto *seven = form->findChild<QPushButton *>(QStringLiteral("Button46"));
    EXPECT_EQ(seven->size(), QSize(40, 23));
    QTest::mouseClick(seven, Qt::LeftButton);
    EXPECT_EQ(box->Text(), QStringLiteral("7"));
    // With the keypad shown, the right click offers nothing.
    QTest::mouseClick(basics, Qt::RightButton, Qt::NoModifier, QPoint(basics->width() - 3, 3));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(CalculatorWindow, TypedSizeIsAppliedNotListedAndAnEmptySizeGivesOne)
{
    QComboBox *sizes = form->ComboBoxFontSizes;
    // An editable combo box normally adds the typed text to its list on Return, so the count is
    // taken now to show that this one does not.
    const int items = sizes->count();
    sizes->setFocus();
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes->lineEdit(), QStringLiteral("30"));
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(textOptions().POLSIZE_ALL, 30);
    EXPECT_EQ(sizes->count(), items);
    sizes->lineEdit()->selectAll();
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    // Return on the emptied field gives 1, the same rule as ApplyFontSizeText follows for an empty
    // text.
    EXPECT_EQ(textOptions().POLSIZE_ALL, 1);
    EXPECT_EQ(sizes->count(), items);
}

TEST_F(CalculatorWindow, FullScreenItemFollowsTheWindowState)
{
    QAction *item = form->findChild<QAction *>(QStringLiteral("TBItemPleinEcran"));
    ASSERT_NE(item, nullptr);
    form->showMaximized(); // as the window system's own maximise would
    // The item's text changes when the window's state change is delivered, so the events are run
    // before it is read.
    QApplication::processEvents();
    EXPECT_EQ(item->text(), QStringLiteral("Taille &normale"));
    form->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(item->text(), QStringLiteral("Plei&n écran"));
}

TEST_F(CalculatorWindow, NarrowingTakesTheLastBarsRoomFirstAndSplittersMoveTheBars)
{
    form->resize(1000, form->height());
    for (int i = 0; i < 5; ++i) // paints report the widths the texts need
        QApplication::processEvents();
    auto widths = [this] {
        return std::array<int, 3>{{form->StatusBars[0]->width(), form->StatusBars[1]->width(),
                                   form->StatusBars[2]->width()}};
    };
    const std::array<int, 3> wide = widths();
    // The drag at the end moves 30 pixels from bar 1 to bar 0, and bar 1 has a minimum of 5. A
    // narrower bar 1 would cut the drag short.
    ASSERT_GT(wide[1], 5 + 30);
    // A little narrower: bar 2 alone gives up the room it has beyond its text.
    form->resize(970, form->height());
    QApplication::processEvents();
    std::array<int, 3> w = widths();
    EXPECT_EQ(w[0], wide[0]);
    EXPECT_EQ(w[1], wide[1]);
    // The window went from 1000 to 970 pixels, and the whole difference of 30 comes out of bar 2.
    EXPECT_EQ(w[2], wide[2] - 30);
    // As narrow as the window goes: the texts of bars 0 and 1 stay whole, bar 2 gives the rest
    // (they once went to their minimums, "Ent" and "L"; the order of the narrower cases is the
    // distribution's own test).
    form->resize(600, form->height());
    QApplication::processEvents();
    w = widths();
    EXPECT_EQ(w[0], wide[0]);
    EXPECT_EQ(w[1], wide[1]);
    EXPECT_LT(w[2], wide[2] - 30);
    // Dragging the first splitter 30 pixels right widens bar 0 at bar 1's expense, down to
    // bar 1's minimum.
    form->resize(1000, form->height());
    QApplication::processEvents();
    w = widths();
    QWidget *splitter = form->findChild<QWidget *>(QStringLiteral("SplitterRE0"));
    ASSERT_NE(splitter, nullptr);
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    // The event is built by hand so that it says the left button is held during the move. From x =
    // 1 to x = 31 makes a drag of 30 pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(31, 5), splitter->mapToGlobal(QPointF(31, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &move);
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(31, 5));
    const std::array<int, 3> dragged = widths();
    // Bar 0 grows by 30, or by less if bar 1 would fall under its 5 pixels.
    EXPECT_EQ(dragged[0], qMin(w[0] + 30, w[0] + w[1] - 5));
    // The splitter only moves width between its two neighbours, so their sum stays the same.
    EXPECT_EQ(dragged[0] + dragged[1], w[0] + w[1]);
    // Bar 1 must begin at the first pixel after the splitter, without a gap or an overlap.
    EXPECT_EQ(form->StatusBars[1]->x(), splitter->geometry().right() + 1);
}

TEST_F(CalculatorWindow, XAndYEditsGrowWithTheEntryFont)
{
    auto *x = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit1"));
    auto *y = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit2"));
    textOptions().POLSIZE_ALL = 30;
    form->ApplyEditFonts(nullptr);
    x->SetAllText(QStringLiteral("0"), form->EntryLook().Format(0));
    QApplication::processEvents();
    for (TEntryRichEdit *e : {x, y}) {
        QFont f;
        // Builds the font the same way from the same options, to know the line height the edits
        // must have room for.
        ApplyFontStyle(f, textOptions().POLNAME_ALL, 30, textOptions().POLSTYLE_ALL);
        EXPECT_GE(e->viewport()->height(), QFontMetrics(f).height()) << e->objectName().toStdString();
    }
    // The whole "0" is seen: the text fits the edit's view.
    EXPECT_LE(x->document()->size().height(), x->viewport()->height());
}

TEST_F(CalculatorWindow, AMissingFontShowsTheFamilyUsedInItsPlace)
{
    const QString stored = textOptions().POLNAME_ALL;
    // A precondition of the test: with the stored font installed, nothing would have to be
    // replaced.
    ASSERT_FALSE(SystemFontList().Contains(stored)) << "the default font is installed here";
    // A second form on the same data, built after the check, so that its combo box is filled under
    // the known font list.
    TForm1 other(data.get());
    const QString shown = other.ComboBoxFontNames->currentText();
    EXPECT_FALSE(shown.isEmpty());
    // QFontInfo names the family Qt really uses for a request, which is what the user sees on the
    // screen.
    EXPECT_EQ(shown, QFontInfo(QFont(stored)).family());
    EXPECT_EQ(textOptions().POLNAME_ALL, stored) << "the stored name stays until the user chooses";
}

TEST_F(CalculatorWindow, TabFollowsTheWindow)
{
    form->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        // The key goes to whichever widget has the focus at that moment, so each step starts from
        // where the last one ended.
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        order << form->focusWidget()->objectName();
    }
    // The walk starts in the entry box, which is why that box is not listed. The quick result
    // Edit4 comes before the entry's result Edit3.
    EXPECT_EQ(order, (QStringList{QStringLiteral("cmdExe"), QStringLiteral("cmdRaz"), QStringLiteral("Edit1"),
                                  QStringLiteral("Edit2"), QStringLiteral("Edit4"), QStringLiteral("Edit3"),
                                  QStringLiteral("ComboBoxFontNames"), QStringLiteral("ComboBoxFontSizes")}));
}

TEST_F(CalculatorWindow, PastedTextTakesTheTypingLook)
{
    auto *mime = new QMimeData;
    // The clipboard offers the same text in two forms. Taking the HTML one would bring in its red
    // colour and weight, which the loop below would find.
    mime->setHtml(QStringLiteral("<span style=\"font-weight:400; color:#ff0000\">2+2</span>"));
    mime->setText(QStringLiteral("2+2"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    box->setFocus();
    type(box, QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The paste goes in at the caret, after the typed "1", and gives "12+2" with four characters
    // to check.
    EXPECT_EQ(box->Text(), QStringLiteral("12+2"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->CharFormatAt(i).Style, textOptions().POLSTYLE_ALL) << i;
        EXPECT_EQ(box->CharFormatAt(i).Color, textOptions().COLTXT_FRAPPE) << i;
    }
}

// Clicks the function buttons for two pairs of x and y, then enters the same expression with the
// numbers written in. The two ways of computing must agree.
TEST_F(CalculatorWindow, FunctionButtonsGiveWhatTheEntryLineGives)
{
    SetUpLanguage();
    SetOperatorTablesBuilt(true);
    setEntryAnalysis(nullptr); // the program's own analysis
    auto *x = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit1"));
    auto *y = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit2"));
    auto *r = form->findChild<TEntryRichEdit *>(QStringLiteral("Edit4"));
    // Clears the field before typing, since type only adds at the caret, and presses Enter so the
    // new value is taken.
    auto commit = [](TEntryRichEdit *e, const QString &v) {
        e->Clear();
        type(e, v);
        key(e, Qt::Key_Return, QStringLiteral("\r"));
    };
    auto entryLine = [this](const QString &line) {
        form->cmdRaz_Click();
        enter(line);
        return result->Text();
    };
    // Whole words only, so "mod(x; y)" becomes "mod(2; 3)" while an x inside a longer name such as
    // "exp" is left alone.
    const QRegularExpression xName(QStringLiteral("\\bx\\b")), yName(QStringLiteral("\\by\\b"));
    int buttons = 0;
    for (QPushButton *b : form->findChild<QWidget *>(QStringLiteral("PanelDown"))->findChildren<QPushButton *>()) {
        const QString k = b->text();
        if (k == QStringLiteral("nan(x1;x2;x)"))
            continue;
        ++buttons;
        for (const auto &xy : {std::pair{QStringLiteral("2"), QStringLiteral("3")},
                               std::pair{QStringLiteral("0.5"), QStringLiteral("0")}}) {
            commit(x, xy.first);
            commit(y, xy.second);
            b->click();
            // Read before entryLine runs, so that entering the line cannot affect the answer being
            // compared.
            const QString quick = r->Text();
            QString line = k;
            line.replace(xName, xy.first);
            line.replace(yName, xy.second);
            const QString expected = entryLine(line);
            // Division by zero is checked against its fixed text and not against the entry line's
            // answer.
            if (k == QStringLiteral("x/y") && xy.second == QStringLiteral("0")) {
                EXPECT_EQ(quick, QStringLiteral("±infini"));
                continue;
            }
            EXPECT_NE(quick, QStringLiteral("opération non disponible")) << k.toStdString();
            // The status is that of the line just entered. The entry line puts the operator's name
            // before its message, so "ln: -infini" is matched by a quick answer of "-infini".
            if (form->StatusState() == 0) // an error: the handler's message, without its name
                EXPECT_TRUE(!quick.isEmpty() && expected.endsWith(quick))
                    << line.toStdString() << ": " << quick.toStdString() << " / " << expected.toStdString();
            else
                EXPECT_EQ(quick, expected) << line.toStdString();
        }
    }
    // 42 buttons in all. Without this count the loop would also pass if the panel were empty or a
    // button had been lost.
    EXPECT_EQ(buttons, 11 + 12 + 12 + 7);
    // The values the operators are known to give with x = 2 and y = 3.
    const std::pair<const char *, const char *> known[] = {
        {"log(x)", "0.301029995663981"}, {"x!", "2"}, {"arg(x)", "0"}, {"int(x)", "2"},
        {"nint(x)", "2"}, {"x^y", "8"}, {"mod(x; y)", "2"}, {"div(x; y)", "0"}};
    // The loop left x at 0.5 and y at 0, so both are set again.
    commit(x, QStringLiteral("2"));
    commit(y, QStringLiteral("3"));
    for (const auto &kv : known) {
        form->cmdClassiquesXY_Click(QString::fromUtf8(kv.first));
        // For example 2^3 = 8, and 2 divided by 3 gives the quotient 0 with the remainder 2.
        EXPECT_EQ(r->Text(), QString::fromUtf8(kv.second)) << kv.first;
    }
    SetOperatorTablesBuilt(false);
}

// The result box may break a long value only at the sign of its imaginary part, and what it
// shows, copies and reports as text is the value alone.
TEST_F(CalculatorWindow, ResultBoxNeverBreaksInsideANumber)
{
    SetUpLanguage();
    setEntryAnalysis(nullptr);
    // A fixed font and size, so that the widths below decide where the line breaks.
    result->SetAllFont(QStringLiteral("DejaVu Sans"), 1, 0, 14);
    const QString value = QStringLiteral("1.4142135623731+1.4142135623731i");
    // Returns the lines as they are laid out on the screen, read from the layout of the document's
    // first block. This is the only view that shows where a break falls, since Text gives the
    // value in one piece.
    const auto lines = [&] {
        QStringList out;
        const QTextLayout *layout = result->document()->begin().layout();
        const QString block = result->document()->begin().text();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            QString s = block.mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
            // Takes out the word joiner and the zero-width space, which control line breaking
            // without being seen, so that the rest can be compared with the value.
            s.remove(QChar(0x2060)).remove(QChar(0x200B));
            out << s.trimmed();
        }
        return out;
    };
    for (int width : {120, 200, 260, 900}) {
        result->setFixedWidth(width);
        enter(QStringLiteral("sqrt(2)*(1+i)"));
        QApplication::processEvents();
        ASSERT_EQ(result->Text(), value) << width;
        const QStringList shown = lines();
        // The real part "1.4142135623731" has 15 characters, so the one break allowed is before
        // the "+" at position 15. A break elsewhere, or a third line, fails the comparison.
        if (shown.size() == 1)
            EXPECT_EQ(shown.front(), value) << width;
        else
            EXPECT_EQ(shown, QStringList({value.left(15), value.mid(15)})) << width;
        // enter does not empty the box, so without this the next round would analyse the
        // expression written twice in a row.
        box->selectAll();
        box->clear();
    }
    EXPECT_EQ(lines().size(), 1); // wide enough at 900 pixels
    result->setFixedWidth(120);
    QApplication::processEvents();
    // Narrowing the box lays the same value out again, in two lines, without a new analysis.
    EXPECT_EQ(lines().size(), 2);
    result->selectAll();
    result->copy();
    // The copied text equals the value exactly, so no invisible character follows it into another
    // program.
    EXPECT_EQ(QApplication::clipboard()->text(), value);
    // Positions count the value's characters only.
    result->SetTextColor(15, 1, clRed);
    // Position 15 is the "+". Its neighbours are checked too, because an invisible character
    // counted by mistake would move the colour by one.
    EXPECT_EQ(result->CharFormatAt(15).Color, clRed);
    EXPECT_NE(result->CharFormatAt(14).Color, clRed);
    EXPECT_NE(result->CharFormatAt(16).Color, clRed);
    result->InsertText(2, QStringLiteral("7"), result->CharFormatAt(0));
    // Position 2 is just after "1.", so the 7 becomes the first decimal.
    EXPECT_EQ(result->Text(), QStringLiteral("1.74142135623731+1.4142135623731i"));
    result->SetCaretPosition(int(result->Text().size()));
    // The value had 32 characters and now has 33, so the caret at the end must report 33 and leave
    // out whatever the box holds beyond the value.
    EXPECT_EQ(result->CaretPosition(), result->Text().size());
}
