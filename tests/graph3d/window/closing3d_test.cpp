// Closing a 3D window and the superposition mode, through the window's own items on the
// offscreen platform: the check marks of the other windows, the clone closed with the main
// window, the operator pads the window opened, and new functions added or replacing.
#include "closing3dfixture.h"

namespace jorvane {
namespace {

TEST_F(Closing3DTest, TheSuperpositionItemsToggleTogetherAndEachChangeMarksTheDocument)
{
    Window3D w;
    QAction *bar = item(w.window, "OcmdModeSuperpo");
    QAction *menu = item(w.window, "OcmdModeSuperpoMenu");
    ASSERT_TRUE(bar && menu);
    EXPECT_EQ(bar->text(), QStringLiteral("Mode superposition"));
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Superposition de fonctions"));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("superposition de fonctions"));
    EXPECT_FALSE(w->Functions.AddFunctions);
    const int before = modified.Count;
    struct Step {
        QAction *item;
        bool on;
    };
    // Either item turns the mode over, and both show it: on, off, on from the menu, off.
    for (const Step s : {Step{bar, true}, Step{bar, false}, Step{menu, true}, Step{menu, false}}) {
        s.item->trigger();
        EXPECT_EQ(w->Functions.AddFunctions, s.on);
        for (QAction *a : {bar, menu}) {
            EXPECT_EQ(a->isChecked(), s.on) << a->objectName().toStdString();
            EXPECT_EQ(a->data().toInt(), s.on ? 1 : 0) << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(modified.Count, before + 4);
}

TEST_F(Closing3DTest, WithTheModeOnNewFunctionsJoinTheDrawnOnesAndWithItOffReplaceThem)
{
    Window3D w;
    QAction *bar = item(w.window, "OcmdModeSuperpo");
    ASSERT_NE(bar, nullptr);
    bar->trigger();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    ASSERT_EQ(w->NbFComposite(), 2);
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 2u);
    // Off: the next function is the only one.
    bar->trigger();
    w.type(QStringLiteral("x-y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 1u);
    w.type(QStringLiteral("x/2"));
    EXPECT_EQ(w->NbFComposite(), 1);
    // On again: it is joined.
    bar->trigger();
    w.type(QStringLiteral("y/2"));
    EXPECT_EQ(w->NbFComposite(), 2);
}

TEST_F(Closing3DTest, ClosingTheCloneAloneLeavesTheMainWindowOpen)
{
    Window3D w;
    TFGraphiques3D *c = openClone(w);
    ASSERT_NE(c, nullptr);
    w->OcmdClone->setData(1);
    QAction *exit = item(c, "ActionExit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("&Fermer"));
    exit->trigger();
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->OcmdClone->isChecked());
    EXPECT_FALSE(w->Clnedelafentregraphique1->isChecked());
    EXPECT_EQ(w->OcmdClone->data().toInt(), 0);
    // The calculator's item still shows the main window.
    EXPECT_EQ(calculatorItemsUnchecked, 0);
    // The clone command opens it again.
    w->cmdClone_Click();
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(w->OcmdClone->isChecked());
}

TEST_F(Closing3DTest, ClosingAWindowClosesThePadsItOpenedAndOnlyThose)
{
    Window3D w;
    TFGraphiques3D *c = openClone(w);
    ASSERT_NE(c, nullptr);
    // The clone opened the constants pad and took the standard panel; the extended functions'
    // pad belongs to the main window.
    c->cmdModeStandard_Click(omConstantes);
    c->cmdModeStandard_Click(omStandard);
    w->cmdModeStandard_Click(omEtendues);
    ASSERT_TRUE(pads.Pads[omConstantes].Visible);
    ASSERT_TRUE(pads.Pads[omEtendues].Visible);
    ASSERT_TRUE(c->PadModeStandard());
    c->cmdExit_Click();
    EXPECT_FALSE(c->PadModes[omConstantes]);
    EXPECT_FALSE(c->PadModeStandard());
    EXPECT_FALSE(pads.Pads[omConstantes].Visible);
    EXPECT_EQ(calculator.CaptionUpdates, 1);
    // The main window's pad and mode stay.
    EXPECT_TRUE(pads.Pads[omEtendues].Visible);
    EXPECT_TRUE(w->PadModes[omEtendues]);
    // A window that had no pad leaves the calculator's caption alone.
    w->cmdModeStandard_Click(omEtendues);
    pads.Pads[omEtendues].Visible = false;
    w->close();
    EXPECT_EQ(calculator.CaptionUpdates, 1);
    // Closing the main window with its own pad on closes that pad too.
    w->show();
    w->cmdModeStandard_Click(omTableaux);
    ASSERT_TRUE(pads.Pads[omTableaux].Visible);
    w->close();
    EXPECT_FALSE(pads.Pads[omTableaux].Visible);
    EXPECT_FALSE(w->PadModes[omTableaux]);
}

} // namespace
} // namespace jorvane
