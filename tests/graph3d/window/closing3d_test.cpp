// Closing a 3D window and the superposition mode, through the window's own items on the
// offscreen platform: the check marks of the other windows, the clone closed with the main
// window, the operator pads the window opened, and new functions added or replacing.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "graph2d/window/graph2dlink.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/scene/glrenderer.h"
#include "graph3d/window/graph3dlink.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryanalysis.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"

#include <QAction>

namespace jorvane {
namespace {

// The calculator as the closing window reaches it.
struct CalculatorCalls final : ICalculatorLink {
    int CaptionUpdates = 0;
    void SetGraph2DItemsChecked(bool) override {}
    void UpdateCaption() override { ++CaptionUpdates; }
};

class Closing3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        pads = TFakeOperatorPads();
        SetOperatorPads(&pads);
        SetCalculatorLink(&calculator);
        SetGraph3DClosedNotifier([this] { ++calculatorItemsUnchecked; });
    }
    void TearDown() override
    {
        SetGraph3DClosedNotifier({});
        SetCalculatorLink(nullptr);
        SetOperatorPads(nullptr);
        Window3DFixture::TearDown();
    }
    static QAction *item(TFGraphiques3D *w, const char *name)
    {
        QAction *a = w->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // The main window shown with its clone open.
    static TFGraphiques3D *openClone(Window3D &w)
    {
        w->show();
        w->cmdClone_Click();
        TFGraphiques3D *c = FGraphiques3DClone();
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(c && c->isVisible());
        EXPECT_TRUE(w->OcmdClone->isChecked());
        EXPECT_TRUE(w->Clnedelafentregraphique1->isChecked());
        return c;
    }
    TFakeOperatorPads pads;
    CalculatorCalls calculator;
    int calculatorItemsUnchecked = 0;
};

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

TEST_F(Closing3DTest, ClosingTheMainWindowClosesTheCloneAndClearsTheMarksOfTheOtherWindows)
{
    ClearPendingDefinitions();
    ViderToutesLesFonctions(true);
    // The 3D window reaches the 2D windows through the link the program installs.
    SetGraph2DLink(Graph2DWindowLink());
    struct Unlink {
        ~Unlink() { SetGraph2DLink(nullptr); }
    } unlink;
    TFGraphiques *graph2D = CreateFGraphiques();
    ASSERT_NE(graph2D, nullptr);
    {
        Window3D w;
        w.type(QStringLiteral("x*y"));
        TFGraphiques3D *c = openClone(w);
        ASSERT_NE(c, nullptr);
        for (QAction *a : {graph2D->TBItemGraphique3D, graph2D->OcmdFGraphiques3D})
            a->setChecked(true);
        QAction *exit = item(w.window, "cmdExit");
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->text(), QStringLiteral("Fermer"));
        exit->trigger();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(c->isVisible());
        EXPECT_EQ(FGraphiques3D(), w.window); // only hidden
        EXPECT_EQ(FGraphiques3DClone(), c);
        EXPECT_FALSE(w->OcmdClone->isChecked());
        EXPECT_FALSE(w->Clnedelafentregraphique1->isChecked());
        EXPECT_EQ(calculatorItemsUnchecked, 1);
        EXPECT_FALSE(graph2D->TBItemGraphique3D->isChecked());
        EXPECT_FALSE(graph2D->OcmdFGraphiques3D->isChecked());
        // Shown again, the window has its function.
        w->show();
        EXPECT_EQ(w->NbFComposite(), 1);
        EXPECT_EQ(*w->EntryTexts(), QStringList{QStringLiteral("x*y")});
    }
    delete graph2D;
    ClearPendingDefinitions();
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
