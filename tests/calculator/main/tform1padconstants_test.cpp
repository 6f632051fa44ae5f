// The calculator's description items, the 2D window's description hook and the editing of a
// stored constant's value from the menus.
#include "calculatorwindowfixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "catalogue/descriptionwindow.h"
#include "catalogue/operatorpads.h"
#include "catalogue/modifyconstantbox.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/optable/operatortable.h"
#include "platform/apphints.h"

using namespace jorvane;

// The program folder is global, so SetUp saves it and points it at the test program's own
// directory, and TearDown puts it back for the tests that follow. The description browser is
// reached through FDescription() and is hidden, not deleted, between tests.
class CalculatorConstants : public CalculatorWindowFixture {
protected:
    void SetUp() override
    {
        CalculatorWindowFixture::SetUp();
        previousFolder = ProgramFolder();
        SetProgramFolder(QCoreApplication::applicationDirPath());
    }
    void TearDown() override
    {
        // The runners set in these tests capture locals by reference. The runner must be gone
        // before anything else opens a modal form, since those locals die with the test body.
        setModalFormRunner(nullptr);
        if (TFDescription *w = FDescription())
            w->hide();
        SetProgramFolder(previousFolder);
        CalculatorWindowFixture::TearDown();
    }
    QString previousFolder;
};

TEST_F(CalculatorConstants, DescriptionItemsOpenTheBrowserOnTheirOperator)
{
    ASSERT_TRUE(form->TBItemOperatorsDescription->isEnabled());
    form->TBItemOperatorsDescription->trigger();
    TFDescription *w = FDescription();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ListBoxStandards->currentRow(), 0);
    EXPECT_EQ(w->ListBoxStandards->currentItem()->text(), QStringLiteral("="));
    EXPECT_EQ(dialogs.MessageCount, 0);
    // The 2D editor's "description de" item goes through the same browser.
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    // The caption is what names the operator: with "description de cos" set by hand, the trigger
    // must move the browser from "=" to "cos". The browser is the window already held in w.
    graph->TBItemDescriptionDUnOperateurRichEditFonction->setText(QStringLiteral("description de cos"));
    graph->TBItemDescriptionDUnOperateurRichEditFonction->trigger();
    ASSERT_NE(w->ListBoxStandards->currentItem(), nullptr);
    EXPECT_EQ(w->ListBoxStandards->currentItem()->text(), QStringLiteral("cos"));
    delete graph;
}

TEST_F(CalculatorConstants, APadsDescriptionItemOpensTheListOfItsOperators)
{
    TOperatorPad *pad = OperatorPad(pkTableaux);
    // The pad may already be there, in which case it is used as it stands. After CreatePad the
    // second look-up gives the typed pointer.
    if (!pad) {
        CreatePad(pkTableaux);
        pad = OperatorPad(pkTableaux);
    }
    ASSERT_NE(pad, nullptr);
    pad->TBItemdescription->trigger();
    TFDescription *w = FDescription();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    ASSERT_NE(w->ListBoxTableaux->currentItem(), nullptr);
    // The standard list must lose its current row, or two lists would each point at an operator.
    EXPECT_EQ(w->ListBoxStandards->currentItem(), nullptr);
    DestroyPads();
}

TEST_F(CalculatorConstants, AStoredConstantTakesTheValueTypedInItsDialog)
{
    SetOperatorPads(nullptr);
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    enter(QStringLiteral("sa=2"));
    ASSERT_TRUE(AnyStoredOperator());
    // The signal is sent by hand because no menu is opened here. The actions are read after it,
    // when the submenu lists the constant stored just above.
    emit form->TBSubMenuItemOperators->aboutToShow();
    QAction *item = nullptr;
    for (QAction *a : form->TBSubmenuItemModifyCons->actions())
        if (a->text() == QStringLiteral("sa"))
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    QString shown;
    // The runner takes the place of the dialog's event loop: it reads the old value, types a new
    // one, and its return value becomes the dialog's result. Its parameter hides the fixture's
    // form.
    setModalFormRunner([&](TModalForm &form) {
        auto &f = static_cast<TFModifyConstanteBox &>(form);
        shown = f.EditConstante->text();
        f.EditConstante->clear();
        // A comma is typed as the decimal sign. The value is then 2.5+3i, so sa*2 below gives
        // 5+6i.
        QTest::keyClicks(f.EditConstante, QStringLiteral("2,5+3i"));
        QTest::keyClick(f.EditConstante, Qt::Key_Return);
        return f.ModalResult();
    });
    item->trigger();
    EXPECT_EQ(shown, QStringLiteral("2"));
    enter(QStringLiteral("sa*2"));
    EXPECT_EQ(form->Edit3_->Text(), QStringLiteral("5+6i"));
    // Cancelled: unchanged.
    setModalFormRunner([](TModalForm &) { return int(mrCancel); });
    // The name is set directly, as no context menu was opened on the constant; the click handler
    // works from it.
    graph->PopupConstantName = QStringLiteral("sa");
    graph->TBItemModifyConsClick();
    enter(QStringLiteral("sa"));
    EXPECT_EQ(form->Edit3_->Text(), QStringLiteral("2.5+3i"));
    // A name that is no stored constant opens nothing.
    int runs = 0;
    // Each dialog opened would add one to the count, so zero at the end proves that neither call
    // got that far.
    setModalFormRunner([&](TModalForm &) { return ++runs, int(mrOk); });
    enter(QStringLiteral("fq(x)=x*2"));
    // fq is stored, but as a function; k is not defined in this test.
    graph->ModifierUneConstante(QStringLiteral("fq"), QPoint(DefaultDialogPosition, DefaultDialogPosition));
    graph->ModifierUneConstante(QStringLiteral("k"), QPoint(DefaultDialogPosition, DefaultDialogPosition));
    EXPECT_EQ(runs, 0);
    delete graph;
}
