/*
 * Each test runs with program-wide hooks set to the fixture's own objects: SetUp hands over the
 * fake pads, the calculator link and a notifier that counts its calls, and TearDown withdraws
 * them. A test opens the clone through openClone, closes windows by the actions that item finds,
 * then reads the counters to see what the rest of the program was told.
 */
#pragma once
// The closing tests' fixture: a 3D window with fakes for the operator pads and the calculator.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "graphwidgets/links/calculatorlinks.h"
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
        // Withdrawn before the window is torn down: the notifier captures this and the two links
        // point at members, so none may outlive the fixture.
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

} // namespace
} // namespace jorvane
