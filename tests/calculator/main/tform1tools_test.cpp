// The calculator's standard-functions tool window (docking, room, number pad) and the
// on-screen keyboard typing into the entry.
#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "calculatorwindowfixture.h"
#include "catalogue/virtualkeyboard.h"
#include "controls/widgets/keybutton.h"

using namespace jorvane;

TEST(StandardsRoom, TheEntryPanelKeeps105PixelsTheViewGivingFirst)
{
    using In = TForm1::TStandardsRoomInput;
    auto room = [](In in) { return TForm1::StandardsRoom(in); };
    In in;
    in.Needed = 147;
    in.WindowHeight = 500;
    in.ScreenHeight = 1024;
    // Enough room below: nothing changes.
    in.MiddleHeight = 252;
    EXPECT_FALSE(room(in).WindowChanged);
    // 100 pixels short: the window grows by them, the entry panel ends at 105.
    in.MiddleHeight = 152;
    TForm1::TStandardsRoom r = room(in);
    EXPECT_TRUE(r.WindowChanged);
    EXPECT_EQ(r.WindowHeight, 600);
    EXPECT_EQ(in.MiddleHeight + (r.WindowHeight - in.WindowHeight) - in.Needed, 105);
    // Never beyond the screen height + 12.
    in.WindowHeight = 1000;
    EXPECT_EQ(room(in).WindowHeight, 1036);
    in.WindowHeight = 500;
    // A docked view tall enough gives the whole room.
    in.ViewShown = true;
    in.ViewHeight = 300;
    r = room(in);
    EXPECT_FALSE(r.WindowChanged);
    EXPECT_EQ(r.ViewHeight, 153);
    // A shorter one gives down to its minimum + 4 and the window grows by the rest only.
    in.ViewHeight = 100;
    in.MiddleHeight = 150;
    r = room(in);
    EXPECT_EQ(r.ViewHeight, 54);
    ASSERT_TRUE(r.WindowChanged);
    const int middleAfter =
        in.MiddleHeight + (in.ViewHeight - r.ViewHeight) + (r.WindowHeight - in.WindowHeight) - in.Needed;
    EXPECT_EQ(middleAfter, 105);
}

namespace {

class CalculatorTools : public CalculatorWindowFixture {
protected:
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QDockWidget *tool() { return form->TBToolWindowStandards; }
    QWidget *middle() { return form->findChild<QWidget *>(QStringLiteral("PanelMilieu")); }
};

} // namespace

TEST_F(CalculatorTools, TheToolWindowIsADockWidgetWithItsButtons)
{
    ASSERT_NE(tool(), nullptr);
    EXPECT_EQ(form->findChild<QDockWidget *>(QStringLiteral("TBToolWindowStandards")), tool());
    EXPECT_EQ(tool()->windowTitle(), QStringLiteral("Fonctions standard"));
    EXPECT_EQ(tool()->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(tool()->parentWidget(), form->TBDockStandards);
    EXPECT_TRUE(form->PanelHaut->isAncestorOf(tool()));
    for (const char *name : {"Button2", "Button38", "cmdSomm", "Button46"})
        EXPECT_TRUE(tool()->findChild<QPushButton *>(QString::fromLatin1(name))) << name;
    // The menu item shows and hides it; its tick follows, as does the close box's.
    QAction *item = form->TBItemFonctionsStandard;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("F&onctions standard"));
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(tool()->isHidden());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(tool()->isHidden());
    EXPECT_TRUE(item->isChecked());
    tool()->close();
    EXPECT_TRUE(tool()->isHidden());
    EXPECT_FALSE(item->isChecked());
}

TEST_F(CalculatorTools, TheNumberPadGrowsAndShrinksTheToolWindowByItsHeight)
{
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating);
        tool()->setFloating(floating);
        form->SetKeypadVisible(true);
        settle();
        const int pad = form->PanelUp->height();
        ASSERT_GT(pad, 0);
        const int shown = tool()->height();
        const int window = form->height();
        auto *close = form->findChild<QPushButton *>(QStringLiteral("JvTransparentButtonCloseNumPad"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        settle();
        EXPECT_TRUE(form->PanelUp->isHidden());
        EXPECT_EQ(tool()->height(), shown - pad);
        EXPECT_FALSE(form->TBVisibilityToggleItemMenuNumPad->isChecked());
        form->TBVisibilityToggleItemMenuNumPad->trigger();
        settle();
        EXPECT_FALSE(form->PanelUp->isHidden());
        EXPECT_EQ(tool()->height(), shown);
        EXPECT_EQ(form->height(), window); // the entry panel gives and takes the height
    }
}

TEST_F(CalculatorTools, DockingBackGrowsTheWindowWhenTheEntryPanelWouldFallUnder105)
{
    settle();
    const int docked = form->PanelHaut->height();
    tool()->setFloating(true);
    settle();
    EXPECT_LT(form->PanelHaut->height(), docked);
    // Shrink the window until the entry panel has less room than the tool window needs.
    form->resize(form->width(), form->minimumSizeHint().height());
    settle();
    ASSERT_LT(middle()->height() - (docked - form->PanelHaut->height()), 105);
    tool()->setFloating(false);
    settle();
    EXPECT_EQ(form->PanelHaut->height(), docked);
    EXPECT_EQ(middle()->height(), 105);
}

TEST_F(CalculatorTools, TheKeyboardTypesIntoTheEntry)
{
    QAction *item = form->TBVisibilityToggleItemVirtualKeyBoard;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Clavier &Virtuel"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    box->setFocus();
    item->trigger();
    TFVirtualKeyBoard *kb = FVirtualKeyBoard();
    ASSERT_NE(kb, nullptr);
    EXPECT_TRUE(kb->isVisible());
    EXPECT_TRUE(item->isChecked());
    auto click = [&](const char *name) {
        TKeyButton *k = kb->Key(QString::fromLatin1(name));
        ASSERT_NE(k, nullptr) << name;
        QTest::mouseClick(k, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    };
    // "2+3" and Entrée: the digits and + are the upper level of their keys.
    for (const char *name : {"KeyButtonCAPSLOCK", "KeyButton2", "KeyButtonEqual", "KeyButton3",
                             "KeyButtonCAPSLOCK", "KeyButtonRETURN"})
        click(name);
    EXPECT_EQ(box->Text(), QStringLiteral("2+3"));
    EXPECT_EQ(form->Edit3_->Text(), QStringLiteral("5"));
    item->trigger();
    EXPECT_FALSE(kb->isVisible());
    EXPECT_FALSE(item->isChecked());
}
