// The calculator's operator-list items: showing the list docked at the right of the window,
// hiding it, bringing it back at start-up as it was left, and what is kept of it at close.
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QTextEdit>
#include <QTreeWidget>

#include "catalogue/operatorlist.h"
#include "documents/documentcommands.h"
#include "graph2d/window/headlessworkspace.h"
#include "language/optable/operatorlisthooks.h"

using namespace jorvane;

namespace {

class CalculatorList : public CalculatorWindowFixture {
protected:
    QList<QAction *> items() const
    {
        return {form->TBItemListeOperateurs, form->TBItemListeOperateursMenu1,
                form->TBItemListeOperateursMenu2};
    }
    // The ticks of the three items, when they agree; -1 when they do not.
    int ticks() const
    {
        int t = items()[0]->isChecked();
        for (QAction *a : items())
            if (int(a->isChecked()) != t)
                return -1;
        return t;
    }
    TFormListeOperateurs *list() const { return FormListeOperateurs(); }
};

} // namespace

TEST_F(CalculatorList, TheItemsShowTheListDockedAndHideIt)
{
    for (QAction *a : items()) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(a->isCheckable());
    }
    EXPECT_EQ(form->TBItemListeOperateurs->text(), QStringLiteral("Liste..."));
    EXPECT_EQ(form->TBItemListeOperateursMenu2->text(), QStringLiteral("&Liste de tous les opérateurs..."));
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(operatorListHooks(), nullptr);
    // Narrow enough to grow by the list on this screen.
    form->resize(480, form->height());
    const int w0 = form->width();
    ASSERT_LE(w0 + 195 + 3, TFormListeOperateurs::HostWidthCap());

    form->TBItemListeOperateursMenu1->trigger();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(operatorListHooks(), list());
    TTBToolWindow *dock = list()->TBToolWindowListeOperateurs;
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Liste des opérateurs"));
    EXPECT_EQ(list()->CurrentHost(), int(pwCalculator));
    EXPECT_EQ(form->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_TRUE(list()->OpenedOnce);
    EXPECT_EQ(ticks(), 1);
    const int listWidth = list()->ToolWidth;
    EXPECT_EQ(form->width(), w0 + listWidth + 3);
    // What is kept at close: the window's width without the list, the list docked here.
    EXPECT_EQ(form->WidthWithoutOperatorList(), form->width() + 1 - listWidth);
    ASSERT_TRUE(form->SaveOperatorListState());
    const OperatorListWindowState kept = LoadOperatorListWindowState();
    EXPECT_EQ(kept.CurrentDockOwner, QStringLiteral("Form1"));
    EXPECT_TRUE(kept.VISIBLE);
    EXPECT_EQ(kept.WIDTH, listWidth - 4);

    // Ticked: the click hides it and the window gives the width back.
    form->TBItemListeOperateurs->trigger();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(form->width(), w0);
    EXPECT_EQ(form->WidthWithoutOperatorList(), w0);

    // Shown again from the other menu.
    form->TBItemListeOperateursMenu2->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(form->width(), w0 + listWidth - 1);
    // Its close box unticks every item and gives the width back.
    dock->close();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(form->width(), w0);
}

TEST_F(CalculatorList, EntriesStoredInTheWindowReachTheList)
{
    form->TBItemListeOperateursMenu1->trigger();
    ASSERT_NE(list(), nullptr);
    QTreeWidgetItem *functions = list()->CategoryNodes[lcFonctionsMemorisees];
    QTreeWidgetItem *tables = list()->CategoryNodes[lcTableauxMemorises];
    ASSERT_EQ(functions->childCount(), 0);
    for (const char *line : {"p(x)=x^2", "w=table[1;2]"}) {
        enter(QString::fromUtf8(line));
        if (form->TBItemMemoriser->isEnabled())
            form->TBItemMemoriser->trigger();
    }
    ASSERT_EQ(functions->childCount(), 1);
    EXPECT_EQ(functions->child(0)->text(0), QStringLiteral("p()"));
    ASSERT_EQ(tables->childCount(), 1);
    EXPECT_EQ(tables->child(0)->text(0), QStringLiteral("w"));
    list()->TreeViewListeOperateurs->setCurrentItem(functions->child(0));
    EXPECT_EQ(list()->Edit1->toPlainText(), QStringLiteral("p(x) = x^2"));
    // A table element assigned in an entry: the description follows.
    list()->TreeViewListeOperateurs->setCurrentItem(tables->child(0));
    const QString before = list()->Edit1->toPlainText();
    EXPECT_EQ(before, QStringLiteral("w = table[1;2]"));
    enter(QStringLiteral("w[0]=5"));
    EXPECT_EQ(list()->Edit1->toPlainText(), QStringLiteral("w = table[5;2]"));
}

TEST_F(CalculatorList, TheStoredStateBringsTheListBackOnce)
{
    const int w0 = form->width();
    // Floating: it comes back at its width, free of the window.
    ASSERT_TRUE(SaveOperatorListWindowState(QString(), true, 250, false));
    form->InitTBToolListOp();
    ASSERT_NE(list(), nullptr);
    TTBToolWindow *dock = list()->TBToolWindowListeOperateurs;
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(list()->ToolWidth, 250);
    EXPECT_EQ(dock->width(), 250);
    EXPECT_EQ(list()->CurrentHost(), -1);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(form->width(), w0);
    EXPECT_FALSE(form->ListRestorePending);
    // Only once per run.
    dock->close();
    form->InitTBToolListOp();
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(CalculatorList, TheCalculatorOwnerDocksTheListAndOtherOwnersAreLeftAlone)
{
    form->resize(480, form->height());
    const int w0 = form->width();
    ASSERT_LE(w0 + 196 - 1, TFormListeOperateurs::HostWidthCap());
    ASSERT_TRUE(SaveOperatorListWindowState(QStringLiteral("FGraphiques"), true, 300, false));
    form->InitTBToolListOp();
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(ticks(), 0);

    form->ListRestoreDone = false;
    ASSERT_TRUE(SaveOperatorListWindowState(QStringLiteral("Form1"), true, 200, true));
    form->InitTBToolListOp();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->CurrentHost(), int(pwCalculator));
    EXPECT_TRUE(list()->TBToolWindowListeOperateurs->isVisible());
    EXPECT_EQ(list()->ToolWidth, 196);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(form->width(), w0 + 196 - 1);

    // Not visible when left: nothing comes back.
    form.reset();
    ASSERT_EQ(list(), nullptr);
    data = std::make_unique<TFormData>();
    form = std::make_unique<TForm1>(data.get());
    form->show();
    ASSERT_TRUE(SaveOperatorListWindowState(QStringLiteral("Form1"), false, 300, true));
    form->InitTBToolListOp();
    EXPECT_EQ(list(), nullptr);
}

TEST_F(CalculatorList, AnOpenedDocumentBringsItsOperatorsIntoTheList)
{
    form->TBItemListeOperateursMenu1->trigger();
    ASSERT_NE(list(), nullptr);
    for (const char *line : {"p(x)=x^2", "q=3"}) {
        enter(QString::fromUtf8(line));
        if (form->TBItemMemoriser->isEnabled())
            form->TBItemMemoriser->trigger();
    }
    QTreeWidgetItem *standard = list()->CategoryNodes[lcStandard];
    standard->setExpanded(true);
    ASSERT_EQ(standard->childCount(), 54);
    THeadlessDocumentWorkspace workspace;
    setDocumentWorkspace(&workspace);
    const QString path = dir.filePath(QStringLiteral("w.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    DocModified().SetModified(false);
    ASSERT_TRUE(OpenDocument(path));
    setDocumentWorkspace(nullptr);
    // The workspace was emptied and the document's operators came back, once each.
    EXPECT_EQ(standard->childCount(), 54);
    EXPECT_EQ(standard->child(53)->text(0), QStringLiteral("p()"));
    QTreeWidgetItem *constants = list()->CategoryNodes[lcConstantesMemorisees];
    ASSERT_EQ(constants->childCount(), 1);
    EXPECT_EQ(constants->child(0)->text(0), QStringLiteral("q"));
}
