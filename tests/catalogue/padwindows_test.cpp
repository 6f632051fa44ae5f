// The pads' switches and where a pad's text goes among the calculator and the graph windows.
#include <gtest/gtest.h>

#include <QAction>

#include "fakepadwindows.h"
#include "catalogue/padwindows.h"
#include "controls/entries/entryrichedit.h"

using namespace jorvane;

namespace {


// Checks where a pad's text lands. The fixture installs its fake windows as the global set, and
// the tests mark windows as existing, visible or attached before calling PadClickTarget or
// InsertFromPad. A click is routed by those marks, a drop by the edit in the global DropTarget.
// The destructor clears both globals, which point into the fixture or at a test's local edit. The
// last test needs no windows and drives TPadSwitches through three actions of its own.
struct PadTargets : ::testing::Test {
    FakePadWindows windows;
    PadTargets() { padWindows() = &windows; }
    ~PadTargets() override
    {
        padWindows() = nullptr;
        DropTarget() = nullptr;
    }
};

} // namespace

TEST_F(PadTargets, ClickGoesToTheFirstVisibleAttachedGraphWindowElseTheCalculator)
{
    // Attached but hidden: the calculator takes it.
    windows.exists[pwGraph2D] = true;
    windows.attached[pwGraph2D][pkTableaux] = true;
    EXPECT_EQ(PadClickTarget(pkTableaux).Window, pwCalculator);
    windows.visible[pwGraph2D] = true;
    EXPECT_EQ(PadClickTarget(pkTableaux).Window, pwGraph2D);
    // Another pad kind is not attached there.
    EXPECT_EQ(PadClickTarget(pkCommandes).Window, pwCalculator);

    ASSERT_TRUE(InsertFromPad(pkCommandes, false, QStringLiteral("fleche_graph(;;;)"),
                              QStringLiteral("fleche_graph(")));
    EXPECT_EQ(windows.edits[pwCalculator].toPlainText(), QStringLiteral("fleche_graph(;;;)"));
    // The caret ends after the head text, not after the inserted text: "fleche_graph(" is 13
    // characters long.
    EXPECT_EQ(windows.edits[pwCalculator].textCursor().position(), 13);
    EXPECT_EQ(windows.expressionChanges, 1);
    EXPECT_EQ(windows.memoriseHidden[pwCalculator], 1);
}

TEST_F(PadTargets, DropGoesToTheCalculatorEditItselfOrTheGraphWindowsFunctionEdit)
{
    // The second argument marks a drop. No DropTarget is set yet, so there is no fallback to the
    // calculator as there is for a click.
    EXPECT_FALSE(InsertFromPad(pkEtendues, true, QStringLiteral("x"), QStringLiteral("x")));
    // An edit of none of the served windows takes nothing.
    TEntryRichEdit other(QStringLiteral("Edit1"));
    DropTarget() = &other;
    EXPECT_FALSE(InsertFromPad(pkEtendues, true, QStringLiteral("x"), QStringLiteral("x")));
    DropTarget() = &windows.edits[pwClone2D];
    windows.exists[pwClone2D] = true;
    ASSERT_TRUE(InsertFromPad(pkEtendues, true, QStringLiteral("gamma()"), QStringLiteral("gamma(")));
    EXPECT_EQ(windows.edits[pwClone2D].toPlainText(), QStringLiteral("gamma()"));
    // Unlike the calculator insertion above, one into a graph window's edit does not count as a
    // change of expression.
    EXPECT_EQ(windows.expressionChanges, 0);
    EXPECT_EQ(windows.memoriseHidden[pwClone2D], 1);
}

TEST(PadSwitches, ExampleIsEnabledOnlyWhileDragAndInsertAreBothOff)
{
    testApplication();
    TPadSwitches s;
    QAction glisser, exemple, inserer;
    for (QAction *a : {&glisser, &exemple, &inserer})
        a->setCheckable(true);
    s.Glisser = &glisser;
    s.Exemple = &exemple;
    s.Inserer = &inserer;
    s.cmdExemplesInsererClick();
    EXPECT_TRUE(inserer.isChecked());
    EXPECT_FALSE(exemple.isEnabled());
    // Two clicks turn the drag switch on and off again, which leaves "Insérer" alone to hold the
    // example action disabled.
    s.cmdglisserdeposerClick();
    s.cmdglisserdeposerClick();
    EXPECT_FALSE(exemple.isEnabled()); // "Insérer" still on
    s.cmdExemplesInsererClick();
    EXPECT_TRUE(exemple.isEnabled());
    EXPECT_FALSE(exemple.isChecked());
    s.SetExampleMode(true);
    EXPECT_TRUE(exemple.isChecked());
    EXPECT_FALSE(glisser.isEnabled());
    EXPECT_FALSE(inserer.isEnabled());
    s.SetExampleMode(false);
    EXPECT_TRUE(glisser.isEnabled() && inserer.isEnabled() && !exemple.isChecked());
}
