// The window that erases chosen stored operators: its three lists in list order, the layout of
// the lists that have rows, the enabling of its items, the confirmation that can be silenced,
// the refusal message and the drawing of the selected rows.
#include "../language/entryvaluefixture.h"
#include "../platform/qtapp.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "catalogue/erasewindow.h"
#include "language/optable/operatorstore.h"
#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class EraseWindowTest : public CalculatorLineTest {
protected:
    void SetUp() override
    {
        CalculatorLineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        RegisterDontShowAgainDialog(EraseSomeOperatorsDialogId, QStringLiteral("DSADialog12"),
                                    QStringLiteral("FEffacerFonctions2Op"));
    }
    void TearDown() override
    {
        delete form;
        form = nullptr;
        setMessageBoxRunner(nullptr);
        FreeDontShowAgainDialogs();
        setSettingsFileForTests(QString());
        CalculatorLineTest::TearDown();
    }
    void make()
    {
        form = new TFEffacerFonctions2();
        form->resize(500, 400);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }
    QTreeWidget *list(int k) const { return form->ListViews[std::size_t(k)]; }
    static int indexOf(const char *name)
    {
        return definitionStore().DefinitionHeads.firstIndexOfKey(QString::fromUtf8(name));
    }
    // The user answers the confirmation with Button, ticking "Ne plus afficher ce message" or
    // not; Shown counts the boxes.
    void answerWith(QMessageBox::StandardButton button, bool tick)
    {
        setMessageBoxRunner([this, button, tick](QMessageBox &box) {
            ++shown;
            lastText = box.text();
            if (box.checkBox())
                box.checkBox()->setChecked(tick);
            box.button(button)->click();
            return int(button);
        });
    }
    void pressDelete(int k)
    {
        list(k)->setFocus();
        QTest::keyClick(list(k), Qt::Key_Delete);
    }

    TestApp app;
    QTemporaryDir dir;
    QtDialogs screen; // the boxes as the user sees them, answered by answerWith
    TFEffacerFonctions2 *form = nullptr;
    int shown = 0;
    QString lastText;
};

TEST_F(EraseWindowTest, ListsShowTheStoredOperatorsByKindInListOrder)
{
    store("fq(x)=x+1");
    store("ka=3");
    store("wq=table[1;2]");
    store("gq(x;y)=x*y");
    // The user moved gq before fq.
    definitionStore().DefinitionListOrder = {3, 1, 2, 0};
    make();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Effacer certains des opérateurs mémorisés"));
    EXPECT_EQ(form->HeadsOf(TFEffacerFonctions2::lkFonctions),
              (QStringList{QStringLiteral("gq(x;y)"), QStringLiteral("fq(x)")}));
    EXPECT_EQ(form->HeadsOf(TFEffacerFonctions2::lkConstantes), QStringList{QStringLiteral("ka")});
    EXPECT_EQ(form->HeadsOf(TFEffacerFonctions2::lkTableaux), QStringList{QStringLiteral("wq")});
    QTreeWidgetItem *row = list(0)->topLevelItem(1);
    EXPECT_TRUE(row->text(0).isEmpty());
    EXPECT_EQ(row->text(2), QStringLiteral(" = "));
    EXPECT_EQ(row->text(3), QStringLiteral("x+1"));
    EXPECT_EQ(form->DefinitionOfRow(0, 0), indexOf("gq"));
    EXPECT_EQ(list(1)->toolTip(),
              QStringLiteral("Sélectionnez les constantes que vous souhaitez effacer"));
    EXPECT_EQ(form->Labels[2]->text(), QStringLiteral("Tableaux"));

    // Enabling: nothing selected, every "Tout sélectionner" on, "Effacer" off.
    for (QToolButton *all : form->cmdAll)
        EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(form->ButtonEffacerFonctions->isEnabled());
    QTest::mouseClick(form->cmdAll[0], Qt::LeftButton);
    EXPECT_EQ(list(0)->selectedItems().size(), 2);
    EXPECT_FALSE(form->cmdAll[0]->isEnabled());
    EXPECT_TRUE(form->ButtonEffacerFonctions->isEnabled());
    // A click beside the lists deselects everything.
    QTest::mouseClick(form->PanelMain, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(list(0)->selectedItems().isEmpty());
    EXPECT_TRUE(form->cmdAll[0]->isEnabled());
    EXPECT_FALSE(form->ButtonEffacerFonctions->isEnabled());
    // Selecting one row by the mouse.
    const QRect r = list(1)->visualItemRect(list(1)->topLevelItem(0));
    QTest::mouseClick(list(1)->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_TRUE(list(1)->topLevelItem(0)->isSelected());
    EXPECT_TRUE(form->ButtonEffacerFonctions->isEnabled());
    EXPECT_FALSE(form->cmdAll[1]->isEnabled());
    // The select-all short cut works on the list that has the focus.
    list(2)->setFocus();
    form->TBItemAllSelectShortCut->trigger();
    EXPECT_TRUE(list(2)->topLevelItem(0)->isSelected());
    EXPECT_TRUE(list(0)->selectedItems().isEmpty());
}

TEST_F(EraseWindowTest, OnlyTheListsWithRowsShareTheHeight)
{
    store("fq(x)=x+1");
    store("wq=table[1;2;3]");
    make();
    EXPECT_EQ(form->NonEmptyLists, 2);
    QWidget *functions = form->Panels[0], *constants = form->Panels[1], *tables = form->Panels[2];
    EXPECT_TRUE(functions->isVisible());
    EXPECT_FALSE(constants->isVisible());
    EXPECT_TRUE(tables->isVisible());
    // Stacked from the top by halves.
    EXPECT_LT(functions->geometry().bottom(), tables->geometry().top());
    EXPECT_LE(std::abs(functions->height() - tables->height()), 1);
    EXPECT_GE(functions->height() + tables->height(), form->PanelMain->height() - 8);
    // The "Tout sélectionner" item is centred on its list.
    const QRect all = form->cmdAll[0]->geometry();
    const int centre = all.top() + all.height() / 2;
    EXPECT_LE(std::abs(centre - functions->height() / 2), functions->height() / 4);

    // Erasing the last table leaves the functions alone, on the whole height.
    list(2)->topLevelItem(0)->setSelected(true);
    form->EffacerFonctions();
    QApplication::processEvents();
    EXPECT_EQ(form->NonEmptyLists, 1);
    EXPECT_FALSE(tables->isVisible());
    EXPECT_GE(functions->height(), form->PanelMain->height() - 8);
}

TEST_F(EraseWindowTest, TheFirstRowOfFonctionsIsTheOperatorShownThere)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    store("hq(x)=x+3");
    definitionStore().DefinitionListOrder = {1, 2, 0};
    setDialogs(&screen);
    make();
    ASSERT_EQ(form->HeadsOf(0).front(), QStringLiteral("hq(x)"));
    list(0)->topLevelItem(0)->setSelected(true);
    answerWith(QMessageBox::Yes, false);
    QTest::mouseClick(form->ButtonEffacerFonctions, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lastText, QStringLiteral("Etes-vous sûr de vouloir effacer le ou les opérateurs "
                                       "sélectionnés de la mémoire ?"));
    EXPECT_EQ(indexOf("hq"), -1);
    EXPECT_GE(indexOf("fq"), 0);
    EXPECT_GE(indexOf("gq"), 0);
    EXPECT_EQ(form->HeadsOf(0), (QStringList{QStringLiteral("fq(x)"), QStringLiteral("gq(x)")}));
    EXPECT_FALSE(form->ButtonEffacerFonctions->isEnabled());
    EXPECT_EQ(enter(QStringLiteral("gq(1)")), QStringLiteral("3"));

    // No keeps them.
    list(0)->topLevelItem(0)->setSelected(true);
    answerWith(QMessageBox::No, false);
    QTest::mouseClick(form->ButtonEffacerFonctions, Qt::LeftButton);
    EXPECT_GE(indexOf("fq"), 0);
}

TEST_F(EraseWindowTest, ASilencedYesErasesWithoutAskingASilencedNoNever)
{
    setDialogs(&screen);
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    store("hq(x)=x+3");
    make();
    // Delete without a selection does nothing.
    answerWith(QMessageBox::Yes, true);
    pressDelete(0);
    EXPECT_EQ(shown, 0);
    list(0)->topLevelItem(0)->setSelected(true);
    pressDelete(0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(indexOf("fq"), -1);
    // Silenced with Yes: the next Delete erases at once.
    list(0)->topLevelItem(0)->setSelected(true);
    pressDelete(0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(indexOf("gq"), -1);

    // Silenced with No: nothing is ever erased, and no box shows.
    ResetDontShowAgainStates();
    answerWith(QMessageBox::No, true);
    list(0)->topLevelItem(0)->setSelected(true);
    pressDelete(0);
    EXPECT_EQ(shown, 2);
    list(0)->topLevelItem(0)->setSelected(true);
    pressDelete(0);
    EXPECT_EQ(shown, 2);
    EXPECT_GE(indexOf("hq"), 0);
}

TEST_F(EraseWindowTest, AnOperatorInUseIsRefusedWithItsUsersNamed)
{
    store("fq(x)=x+1");
    store("gq(x)=fq(x)*2");
    store("hq(x)=gq(x)-1");
    make();
    form->cmdAllClick(0);
    form->ButtonEffacerFonctionsClick(false);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Effacement impossible..."));
    EXPECT_EQ(dialogs.LastText, EraseRefusalText(QStringLiteral("fq"),
                                                 {QStringLiteral("gq"), QStringLiteral("hq")}));
    EXPECT_EQ(definitionStore().DefinitionCount, 3);
    EXPECT_EQ(form->HeadsOf(0).size(), 3);

    // The messages of an erase as the operator list shows them.
    TEraseResult unknown;
    unknown.UnknownHeads = {4};
    ShowEraseMessages(unknown, QStringLiteral("erreur interne "));
    EXPECT_EQ(dialogs.LastText, QStringLiteral("erreur interne IOp=-1"));
}

TEST_F(EraseWindowTest, RightClickOffersTheEraseOfTheSelection)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    make();
    const QRect r = list(0)->visualItemRect(list(0)->topLevelItem(1));
    // Nothing selected: no menu.
    QTest::mousePress(list(0)->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    EXPECT_FALSE(form->TBSubmenuItemEffacer->isVisible());
    list(0)->topLevelItem(1)->setSelected(true);
    QTest::mousePress(list(0)->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
    EXPECT_TRUE(form->TBSubmenuItemEffacer->isVisible());
    EXPECT_EQ(form->TBItemEffacerPopup->text(), QStringLiteral("Effacer"));
    form->TBSubmenuItemEffacer->hide();
    form->TBItemEffacerPopup->trigger(); // the silent dialogs answer Yes
    EXPECT_EQ(indexOf("gq"), -1);
    EXPECT_GE(indexOf("fq"), 0);
}

TEST_F(EraseWindowTest, SelectedRowsHaveTheirIconAreaInTheSelectionColour)
{
    store("fq(x)=x+1");
    store("gq(x)=x+2");
    make();
    list(0)->topLevelItem(0)->setSelected(true);
    QApplication::processEvents();
    QImage picture(list(0)->viewport()->size(), QImage::Format_RGB32);
    list(0)->viewport()->render(&picture);
    const QRect selected = list(0)->visualItemRect(list(0)->topLevelItem(0));
    const QRect other = list(0)->visualItemRect(list(0)->topLevelItem(1));
    // The pixel column just right of the picture, inside the icon area.
    const int x = 17;
    EXPECT_EQ(QColor(picture.pixel(x, selected.top() + 1)), TFEffacerFonctions2::SelectionColor());
    EXPECT_EQ(QColor(picture.pixel(x, other.top() + 1)),
              list(0)->palette().color(QPalette::Base));
    // The picture itself is drawn: some pixel of the icon differs from the background.
    bool drawn = false;
    for (int px = 1; px < 17 && !drawn; ++px)
        for (int py = selected.top(); py <= selected.bottom() && !drawn; ++py)
            drawn = QColor(picture.pixel(px, py)) != TFEffacerFonctions2::SelectionColor();
    EXPECT_TRUE(drawn);
}

} // namespace
