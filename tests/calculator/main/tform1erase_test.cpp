// The calculator's erase window: made at start-up, opened by its menu item, and the window
// through which the language's erase command erases, with the operator list following.
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include "catalogue/erasewindow.h"
#include "catalogue/operatorlist.h"
#include "controls/widgets/modalform.h"
#include "language/optable/operatorlisthooks.h"
#include "language/optable/operatormemory.h"

using namespace jorvane;

namespace {

// Checks here go through the form's own menu items and typed commands, then read the definition
// store, the erase window and the operator tree to see that they agree.
class CalculatorErase : public CalculatorWindowFixture {
protected:
    void TearDown() override
    {
        // A runner installed by a test captures that test's locals by reference, and they are gone
        // once its body returns, so the runner is removed before the fixture tears down.
        setModalFormRunner(nullptr);
        CalculatorWindowFixture::TearDown();
    }
    // Stores nothing, and says nothing, when the line leaves the memorise item disabled; a test
    // has to check the result itself.
    void memorise(const char *line)
    {
        enter(QString::fromUtf8(line));
        if (form->TBItemMemoriser->isEnabled())
            form->TBItemMemoriser->trigger();
    }
    // Looks up the bare name, "fq" for fq(x)=x+1. Index 0 is a valid hit and -1 means absent,
    // hence the checks against >= 0.
    static int indexOf(const char *name)
    {
        return definitionStore().DefinitionHeads.firstIndexOfKey(QString::fromUtf8(name));
    }
};

} // namespace

TEST_F(CalculatorErase, TheMenuItemShowsTheWindowOnTheStoredOperators)
{
    TFEffacerFonctions2 *window = FEffacerFonctions2();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent(), form.get());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form->TBItemEraseSomeOperators->isEnabled());
    memorise("fq(x)=x+1");
    memorise("ka=4");
    // The menu is never really opened here, so its signal is sent by hand to have the items
    // enabled for the two definitions just stored.
    emit form->TBSubMenuItemOperators->aboutToShow();
    ASSERT_TRUE(form->TBItemEraseSomeOperators->isEnabled());
    EXPECT_TRUE(form->TBItemRenameOperator->isEnabled());

    // Cleared after memorising, so that the flag found set further down can only come from the
    // erase.
    DocModified().Modified = false;
    QStringList functions, constants;
    int runs = 0;
    // Takes the place of the modal loop: the whole visit to the window happens inside this call,
    // before trigger() returns.
    setModalFormRunner([&](TModalForm &shown) {
        ++runs;
        EXPECT_EQ(&shown, window);
        shown.show();
        // Both lists are read before the erase, while ka is still among the constants.
        functions = window->HeadsOf(TFEffacerFonctions2::lkFonctions);
        constants = window->HeadsOf(TFEffacerFonctions2::lkConstantes);
        // The user erases the constant and closes the window.
        window->cmdAllClick(TFEffacerFonctions2::lkConstantes);
        window->ButtonEffacerFonctions->click();
        window->TBItemExit->click();
        return mrNone;
    });
    form->TBItemEraseSomeOperators->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(functions, QStringList{QStringLiteral("fq(x)")});
    EXPECT_EQ(constants, QStringList{QStringLiteral("ka")});
    EXPECT_EQ(window->ModalResult(), mrOk);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(indexOf("ka"), -1);
    EXPECT_GE(indexOf("fq"), 0);
    EXPECT_TRUE(DocModified().Modified);
    // Resetting the workspace erases them all without marking the new document.
    DocModified().Modified = false;
    ResetWorkspace();
    EXPECT_EQ(definitionStore().DefinitionCount, 0);
    EXPECT_FALSE(DocModified().Modified);
}

TEST_F(CalculatorErase, TheEraseCommandErasesThroughTheWindowAndTheListFollows)
{
    // Opened before anything is memorised, so the tree has to pick up each change while it exists.
    form->TBItemListeOperateursMenu1->trigger();
    TFormListeOperateurs *list = FormListeOperateurs();
    ASSERT_NE(list, nullptr);
    memorise("fq(x)=2*x");
    memorise("gq(x)=fq(x)+1");
    memorise("hq(x)=x-1");
    // The same node is kept to the end, so its child count is read live: 3, then 2, then 1.
    QTreeWidgetItem *stored = list->CategoryNodes[lcFonctionsMemorisees];
    stored->setExpanded(true);
    ASSERT_EQ(stored->childCount(), 3);

    // fq is used by gq: refused with the names, nothing erased.
    enter(QStringLiteral("effacer_op(fq)"));
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement impossible..."));
    EXPECT_TRUE(dialogs.LastText.contains(QStringLiteral("l'opérateur \"gq\".")));
    EXPECT_GE(indexOf("fq"), 0);
    EXPECT_EQ(stored->childCount(), 3);

    // The question answered Yes (the silent dialogs' first button): erased, without the
    // window's own question, and the tree follows.
    enter(QStringLiteral("effacer_op(gq)"));
    EXPECT_EQ(indexOf("gq"), -1);
    ASSERT_EQ(stored->childCount(), 2);
    EXPECT_EQ(stored->child(0)->text(0), QStringLiteral("fq()"));
    EXPECT_EQ(stored->child(1)->text(0), QStringLiteral("hq()"));
    EXPECT_FALSE(FEffacerFonctions2()->isVisible());
    // The command refused earlier now passes, since gq, which used fq, is gone.
    enter(QStringLiteral("effacer_op(fq)"));
    EXPECT_EQ(indexOf("fq"), -1);
    EXPECT_EQ(stored->childCount(), 1);
    // The remaining definition still evaluates: 5-1 gives 4.
    enter(QStringLiteral("hq(5)"));
    EXPECT_EQ(form->Edit3_->Text(), QStringLiteral("4"));

    // A silenced No never erases.
    dialogs.Answer = mrNo;
    enter(QStringLiteral("effacer_op(hq)"));
    EXPECT_GE(indexOf("hq"), 0);
}

TEST_F(CalculatorErase, ClosingTheWindowPutsTheFileHostBack)
{
    IOperatorMemoryHost *installed = &operatorMemoryHost();
    // Both hosts pass this cast, so the type alone can't show the swap; the address kept in
    // installed does, and it is only compared once the form is gone.
    EXPECT_EQ(dynamic_cast<FileOperatorMemoryHost *>(installed) != nullptr, true);
    form.reset();
    EXPECT_NE(&operatorMemoryHost(), installed);
    EXPECT_NE(dynamic_cast<FileOperatorMemoryHost *>(&operatorMemoryHost()), nullptr);
    // The erase window is a child of the form and goes with it.
    EXPECT_EQ(FEffacerFonctions2(), nullptr);
}
