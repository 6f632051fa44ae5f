// Example mode of the pad family and the examples window: stepping through an operator's
// examples, the members' switches, where numeric and graphic examples go, the window's insert
// pop-up, its splitter and its Enter.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "catalogue/examplemode.h"
#include "fakepadwindows.h"
#include "catalogue/examplewindow.h"
#include "catalogue/padwindows.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/mysplitter.h"
#include "language/hosts/headlesscalculator.h"
#include "language/engine/languagesetup.h"
#include "language/optable/operatorexamples.h"

using namespace jorvane;

namespace {


// A member of the pad family with its three items.
struct Member {
    // The three actions are held by value and the switches receive pointers to them, so a Member
    // has to outlive whatever reaches it through the registered family.
    TPadSwitches switches;
    QAction glisser, exemple, inserer;
    // Registers the member only after its kind and its three item pointers are set, so the family
    // doesn't meet a half-filled one. The items are made checkable first because the tests read
    // isChecked() on them, and a QAction that isn't checkable can't hold a checked state.
    explicit Member(int kind)
    {
        switches.Kind = kind;
        for (QAction *a : {&glisser, &exemple, &inserer})
            a->setCheckable(true);
        switches.Glisser = &glisser;
        switches.Exemple = &exemple;
        switches.Inserer = &inserer;
        RegisterPadMember(&switches);
    }
    // Runs before the actions and the switches are destroyed, so the family drops its pointer
    // while the object is still whole. Members are locals of a test body, which means they are
    // gone before the fixture deletes the window.
    ~Member() { UnregisterPadMember(&switches); }
};

// The leading 3 matches the number of operator blocks, and "end" closes the text. In each block
// the number after "ng" counts the numeric examples and the number after "yg" the graphic ones.
// integ has three numeric texts (1+2, 2*3, 1/0) and two graphic ones, each preceded by a row of
// six numbers. gamma has no graphic example. When a block changes, its count and the expected
// "1/3" style labels must change with it.
const char *const Catalogue =
    "3\n\n"
    "integ(F(z); u; w)\nng\n3\n0\n1+2\n2*3\n1/0\nyg\n2\n0\n-10.0 10.0 -2.0 2.0 2.0 1.0\nsin(x)\n"
    "-1.0 1.0 -1.0 1.0 1.0 1.0\nx^2\n\n"
    "gamma(z)\nng\n1\n0\n7-2\nyg\n0\n0\n\n"
    "Param3D(Fx(u;v); Fy(u;v); Fz(u;v); umin; umax; Nu; vmin; vmax; Nv; u; v)\nng\n1\n0\n2\nyg\n1\n0\n"
    "-1.0 1.0 -1.0 1.0 1.0 1.0\nparam3d(u; v; u*v; 0; 1; 5; 0; 1; 5; u; v)\n\n"
    "end\n";

// Gives each test a freshly loaded catalogue, silent dialogs, fake pad windows and a real examples
// window. The dialogs, the catalogue and the pad windows are reached through globals, so the
// fixture installs them on entry and takes them away again on exit.
class ExampleMode : public ::testing::Test {
protected:
    ExampleMode()
    {
        // The silent dialogs go in before anything else runs, so a message raised during the
        // set-up is not shown to a user.
        setDialogs(&dialogs);
        SetUpLanguage();
        operatorExamples().reset();
        LoadExamplesText(QString::fromUtf8(Catalogue));
        padWindows() = &windows;
        // The calculator's rectangle is the reference for placing the examples window: tests
        // compare the window's width with its 500 pixels and the window's top edge with its
        // bottom.
        windows.calculator.setGeometry(50, 50, 500, 200);
        window = CreateForm1Exemples();
    }
    ~ExampleMode() override
    {
        // The window goes first, while the fake pad windows, the catalogue and the dialogs are
        // still installed, since hiding or deleting it may still reach them. The globals are then
        // cleared before the fixture's own members, to which two of them point, are destroyed.
        window->hide();
        delete window;
        padWindows() = nullptr;
        operatorExamples().reset();
        setDialogs(nullptr);
    }
    QString label() const { return window->Label1->text(); }

    SilentDialogs dialogs;
    FakePadWindows windows;
    THeadlessCalculator calculator;
    TForm1Exemples *window = nullptr;
};

} // namespace

// Follows the numeric examples of a member that is attached to no graph window: they appear in the
// examples window, which puts the text in RichEditExpression and its value in Edit3.
TEST_F(ExampleMode, ClicksStepThroughTheExamplesAndTheWindowAnalysesEach)
{
    Member pad(pkEtendues);
    // The same call switches the mode on here and off at the end of the test. While the mode is
    // on, the member's own item stays checked and its two other items are disabled.
    cmdExemplesClick(pkEtendues);
    EXPECT_TRUE(pad.switches.ExampleMode);
    EXPECT_TRUE(pad.exemple.isChecked());
    EXPECT_FALSE(pad.glisser.isEnabled() || pad.inserer.isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("opérateurs étendus: illustration"));
    EXPECT_EQ(label(), QStringLiteral("illustration de ..."));
    // Beside the calculator, as wide as it.
    EXPECT_EQ(window->width(), windows.calculator.width());

    const QString caption = QStringLiteral("integ(F(z); u; w)");
    const char *const labels[] = {"illustration 1/3 de integ", "illustration 2/3 de integ",
                                  "illustration 3/3 de integ", "illustration 1/3 de integ"};
    const char *const texts[] = {"1+2", "2*3", "1/0", "1+2"};
    // The null entry stands for 1/0, whose result is an error message: the loop only requires some
    // text there, so the test doesn't depend on the wording.
    const char *const results[] = {"3", "6", nullptr, "3"};
    // Four rounds over three examples show the wrap-around: the fourth call with the same caption
    // is back at "1/3", with text 1+2 and result 3.
    for (int k = 0; k < 4; ++k) {
        ExemplesAffiche(pkEtendues, caption);
        EXPECT_EQ(label(), QString::fromUtf8(labels[k]));
        EXPECT_EQ(window->RichEditExpression->Text(), QString::fromUtf8(texts[k]));
        if (results[k])
            EXPECT_EQ(window->Edit3->Text(), QString::fromUtf8(results[k]));
        else
            EXPECT_FALSE(window->Edit3->Text().isEmpty()); // the error text
        EXPECT_TRUE(window->TBItemSuivant->isVisible());
        EXPECT_TRUE(window->SpeedButtonInserer->isVisibleTo(window));
    }
    // The next-illustration item steps on from there.
    window->TBItemSuivant->trigger();
    // The loop ended on example 1 of 3, so one trigger gives 2 of 3, which is 2*3 with result 6.
    // The item and the pad clicks move the same position.
    EXPECT_EQ(label(), QStringLiteral("illustration 2/3 de integ"));
    EXPECT_EQ(window->Edit3->Text(), QStringLiteral("6"));

    // One example only: no next item, and it does nothing.
    ExemplesAffiche(pkEtendues, QStringLiteral("gamma(z)"));
    EXPECT_EQ(label(), QStringLiteral("illustration 1/1 de gamma"));
    EXPECT_EQ(window->Edit3->Text(), QStringLiteral("5"));
    EXPECT_FALSE(window->TBItemSuivant->isVisible());
    // Called directly because the item is hidden by now: with a single example the step must leave
    // the label at 1/1.
    window->TBItemSuivantClick();
    EXPECT_EQ(label(), QStringLiteral("illustration 1/1 de gamma"));
    // An operator without examples changes nothing.
    ExemplesAffiche(pkEtendues, QStringLiteral("zeta(s)"));
    EXPECT_EQ(label(), QStringLiteral("illustration 1/1 de gamma"));

    // Leaving: the mode off everywhere, the window hidden.
    cmdExemplesClick(pkEtendues);
    EXPECT_FALSE(pad.switches.ExampleMode);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(pad.glisser.isEnabled() && pad.inserer.isEnabled() && pad.exemple.isEnabled());
}

// Example mode is exclusive in the family: turning it on for one member turns it off for the
// member that had it, whose items become usable again.
TEST_F(ExampleMode, OneMemberAtATimeAndClosingTheWindowEndsIt)
{
    Member calculatorButtons(pkStandard), elliptic(pkElliptiques), extended(pkEtendues);
    cmdExemplesClick(pkStandard);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("opérateurs standard: illustration"));
    // The calculator places the window below itself.
    EXPECT_EQ(window->frameGeometry().top(), windows.calculator.frameGeometry().bottom() + 1);
    cmdExemplesClick(pkElliptiques);
    EXPECT_TRUE(elliptic.switches.ExampleMode);
    EXPECT_FALSE(calculatorButtons.switches.ExampleMode);
    EXPECT_FALSE(calculatorButtons.exemple.isChecked());
    EXPECT_TRUE(calculatorButtons.glisser.isEnabled());
    EXPECT_FALSE(extended.switches.ExampleMode);

    // Closing the window ends the mode that is on; the others are left alone.
    extended.switches.cmdglisserdeposerClick();
    window->show();
    // Made visible by hand because no example has been displayed in this test; otherwise the check
    // that closing hides the item would prove nothing.
    window->TBItemSuivant->setVisible(true);
    ASSERT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->TBItemSuivant->isVisible());
    EXPECT_FALSE(elliptic.switches.ExampleMode);
    EXPECT_TRUE(elliptic.exemple.isEnabled() && !elliptic.exemple.isChecked());
    EXPECT_TRUE(extended.switches.DragMode);
    EXPECT_FALSE(extended.exemple.isEnabled());
    // Its "&Fermer" (Ctrl+F) closes it too.
    EXPECT_EQ(window->TBItemExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    window->show();
    window->TBItemExit->trigger();
    EXPECT_FALSE(window->isVisible());
}

// Covers the choice of destination: an attached member sends its graphic examples to the graph
// windows, while the illustration item can name an operator and ask for the graphic or the numeric
// kind directly.
TEST_F(ExampleMode, AttachedMembersDrawTheirExamplesInTheGraphWindows)
{
    Member tables(pkTableaux), extended(pkEtendues);
    windows.exists[pwGraph2D] = windows.visible[pwGraph2D] = true;
    // The 2D clone exists but is not marked visible, and it still receives the example below: for
    // a member in example mode, existing and being attached are enough.
    windows.exists[pwClone2D] = true;
    windows.attached[pwGraph2D][pkEtendues] = windows.attached[pwClone2D][pkEtendues] = true;
    cmdExemplesClick(pkEtendues);
    EXPECT_FALSE(window->isVisible()); // the examples go to the graph windows
    ExemplesAffiche(pkEtendues, QStringLiteral("integ(F(z); u; w)"));
    // One click yields one entry per attached window, both with the same step of the catalogue,
    // rather than two successive examples.
    ASSERT_EQ(windows.graphExamples.size(), 2u);
    EXPECT_EQ(windows.graphExamples[0].Window, pwGraph2D);
    EXPECT_EQ(windows.graphExamples[1].Window, pwClone2D);
    EXPECT_EQ(windows.graphExamples[0].Text, QStringLiteral("sin(x)"));
    EXPECT_EQ(windows.graphExamples[0].Name, QStringLiteral("integ"));
    EXPECT_EQ(windows.graphExamples[0].Phrase, QStringLiteral("illustration des fonctions et polynômes étendus"));
    EXPECT_FALSE(window->isVisible());
    // A surface goes to 3D windows only: none here.
    ExemplesAffiche(pkEtendues, QStringLiteral("Param3D(Fx(u;v); Fy(u;v); Fz(u;v); umin; umax; Nu; vmin; vmax; Nv; u; v)"));
    EXPECT_EQ(windows.graphExamples.size(), 2u);
    // Insert-example mode takes the next graphic example's text.
    EXPECT_EQ(ExemplesInserer(pkEtendues, QStringLiteral("integ(F(z); u; w)")), QStringLiteral("x^2"));
    // The tables member is attached nowhere and gamma has only a numeric example, so the text
    // comes from the numeric list. An operator that isn't in the catalogue gives an empty string.
    EXPECT_TRUE(ExemplesInserer(pkTableaux, QStringLiteral("gamma(z)")) == QStringLiteral("7-2"));
    EXPECT_TRUE(ExemplesInserer(pkTableaux, QStringLiteral("zeta(s)")).isEmpty());

    // Leaving resets the prompts of the graph windows that exist.
    cmdExemplesClick(pkEtendues);
    EXPECT_EQ(windows.resets, (std::vector<int>{pwGraph2D, pwClone2D}));

    // The illustration item: the 3D window for a surface, opened by the calculator (the 2D
    // clone first when the member is attached there).
    TBItemExempleClick(pkEtendues, QStringLiteral("integ("), true);
    EXPECT_EQ(windows.graphExamples.back().Window, pwClone2D);
    windows.attached[pwClone2D][pkEtendues] = false;
    windows.graphExamples.clear();
    // The lower-case name still finds the heading "Param3D(...)". The 3D window does not exist
    // yet, so it is recorded as opened before it receives the surface.
    TBItemExempleClick(pkEtendues, QStringLiteral("param3d("), true);
    EXPECT_EQ(windows.opened, std::vector<int>{pwGraph3D});
    ASSERT_EQ(windows.graphExamples.size(), 1u);
    EXPECT_EQ(windows.graphExamples.back().Window, pwGraph3D);
    // The tables pad attached nowhere: the 2D window.
    windows.opened.clear();
    TBItemExempleClick(pkTableaux, QStringLiteral("integ("), true);
    EXPECT_EQ(windows.graphExamples.back().Window, pwGraph2D);
    EXPECT_TRUE(windows.opened.empty()); // visible: only brought to the front
    EXPECT_EQ(windows.graphExamples.back().Phrase, QStringLiteral("illustration des opérateurs de tableaux"));
    // The numeric illustration item: the examples window, below the calculator for its own.
    TBItemExempleClick(pkStandard, QStringLiteral("gamma("), false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(label(), QStringLiteral("illustration 1/1 de gamma"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("opérateurs standard: illustration"));
}

// Beside the calculator, the gap is half its width: for x 10 and width 400 the left edge is 10 +
// 400 + 200 = 610. Below it, the top is the calculator's y plus its height, 20 + 300 = 320. A
// negative y becomes 0, and a window 150 high under a calculator ending at 1000 is raised to 1024
// - 150 - 30 = 844.
TEST(ExampleModePlace, BesideOrBelowTheCalculatorAndOnTheScreen)
{
    const QSize screen(1280, 1024);
    struct Case {
        QRect calculator;
        bool below;
        QPoint want;
    } cases[] = {
        {{100, 100, 600, 400}, false, {100 + 600 + 300, 100}}, // too far right: pulled back
        {{10, 20, 400, 300}, false, {10 + 400 + 200, 20}},
        {{10, 20, 400, 300}, true, {10, 320}},
        {{-50, -80, 400, 300}, false, {550, 0}},
        {{10, 900, 400, 100}, true, {10, 1024 - 150 - 30}},
    };
    for (const Case &c : cases) {
        QRect r = ExamplesWindowPlace(c.calculator, 150, screen, c.below);
        QPoint want = c.want;
        // The table holds the unclamped x, and the right-hand limit is applied here. In the first
        // case 1000 + 600 passes 1280, so the expected x becomes 1280 - 600 = 680.
        if (want.x() + c.calculator.width() > screen.width())
            want.setX(screen.width() - c.calculator.width());
        EXPECT_EQ(r.topLeft(), want) << c.calculator.x() << "," << c.calculator.y();
        EXPECT_EQ(r.width(), c.calculator.width());
    }
}

TEST_F(ExampleMode, WindowEnterInsertPopupAndSplitter)
{
    window->show();
    // Empty: no insert controls.
    EXPECT_FALSE(window->SpeedButtonInserer->isVisible());
    EXPECT_FALSE(window->cmdExemplesInserer->isEnabled());
    // Changing the text is enough to bring up the insert controls; no example has to be chosen
    // from the catalogue.
    window->RichEditExpression->SetAllText(QStringLiteral("2^10"), window->RichEditExpression->TypingFormat());
    EXPECT_TRUE(window->SpeedButtonInserer->isVisible());
    EXPECT_TRUE(window->cmdExemplesInserer->isEnabled());
    // Enter analyses the line, though the editor is read-only.
    window->RichEditExpression->setFocus();
    QTest::keyClick(window->RichEditExpression, Qt::Key_Return);
    EXPECT_EQ(window->Edit3->Text(), QStringLiteral("1024"));
    EXPECT_EQ(window->RichEditExpression->Text(), QStringLiteral("2^10"));
    window->RichEditExpression->SetAllText(QStringLiteral("sqrt("), window->RichEditExpression->TypingFormat());
    // The keypad's Enter is a different key code from Return, so both are tried. The unfinished
    // "sqrt(" must replace the earlier 1024 with some other text, not leave a stale result.
    QTest::keyClick(window->RichEditExpression, Qt::Key_Enter);
    EXPECT_NE(window->Edit3->Text(), QStringLiteral("1024"));
    EXPECT_FALSE(window->Edit3->Text().isEmpty());

    // The pop-up: hidden graph windows are disabled, the calculator always offered.
    windows.exists[pwGraph2D] = true;
    window->PrepareInsertPopup();
    EXPECT_TRUE(window->TBItemInsererForm1->isEnabled());
    EXPECT_FALSE(window->TBItemInsererFGraphiques->isEnabled());
    EXPECT_EQ(window->TBSubmenuItemInserer->defaultAction(), window->TBItemInsererForm1);
    windows.visible[pwGraph2D] = true;
    window->PrepareInsertPopup();
    EXPECT_TRUE(window->TBItemInsererFGraphiques->isEnabled());
    EXPECT_FALSE(window->TBItemInsererFClone3D->isEnabled());
    window->RichEditExpression->SetAllText(QStringLiteral("cos(1)"), window->RichEditExpression->TypingFormat());
    window->TBItemInsererFGraphiques->trigger();
    EXPECT_EQ(windows.edits[pwGraph2D].toPlainText(), QStringLiteral("cos(1)"));
    // Position 6 is the end of the six characters of "cos(1)", so the user can go on typing after
    // the inserted text.
    EXPECT_EQ(windows.edits[pwGraph2D].textCursor().position(), 6);
    EXPECT_EQ(windows.memoriseHidden[pwGraph2D], 1);
    // A window that is not shown takes nothing.
    window->TBItemInsererClick(pwClone2D);
    EXPECT_TRUE(windows.edits[pwClone2D].toPlainText().isEmpty());

    // The splitter keeps both panels above their minimum widths.
    window->resize(700, 200);
    QCoreApplication::processEvents();
    // The argument is a displacement, positive to the right, and the right-hand panel shrinks by
    // it. 1000 is far too much, so the panel stops at its minimum; -30 then widens it by exactly
    // 30, and -5000 is held back by the left panel's minimum.
    window->MySplitter1EndMoving(1000);
    EXPECT_EQ(window->PanelRight->width(), TForm1Exemples::PanelRightMinWidth);
    window->MySplitter1EndMoving(-30);
    EXPECT_EQ(window->PanelRight->width(), TForm1Exemples::PanelRightMinWidth + 30);
    // Lets the layout settle, so that the next move starts from the panels' current widths.
    QCoreApplication::processEvents();
    window->MySplitter1EndMoving(-5000);
    QCoreApplication::processEvents();
    EXPECT_GE(window->PanelLeft->width(), TForm1Exemples::PanelLeftMinWidth);
    // Shown again: the right panel is 200 wide.
    window->hide();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->PanelRight->width(), 200);
}

// Every entry point is called once the catalogue loaded by the fixture has been dropped. The mode
// itself still starts and sets the title, but label and editor keep their initial state, inserting
// gives an empty string and no graph window receives anything.
TEST_F(ExampleMode, WithoutACatalogueNothingIsFound)
{
    operatorExamples().reset();
    EXPECT_FALSE(LoadExamplesFile(QStringLiteral("/nonexistent/operator_examples.txt")));
    Member tables(pkTableaux);
    cmdExemplesClick(pkTableaux);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("opérateurs de tableaux: illustration"));
    ExemplesAffiche(pkTableaux, QStringLiteral("Point_Hist3D(tab)"));
    EXPECT_EQ(label(), QStringLiteral("illustration de ..."));
    EXPECT_TRUE(window->RichEditExpression->Text().isEmpty());
    EXPECT_TRUE(ExemplesInserer(pkTableaux, QStringLiteral("Point_Hist3D(tab)")).isEmpty());
    TBItemExempleClick(pkTableaux, QStringLiteral("Point_Hist3D(tab)"), true);
    EXPECT_TRUE(windows.graphExamples.empty());
    window->TBItemSuivantClick();
    EXPECT_EQ(label(), QStringLiteral("illustration de ..."));
}
