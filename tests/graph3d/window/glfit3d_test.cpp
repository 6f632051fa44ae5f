// The 3D window as a user meets it at its default size (under xvfb-run, 1280 x 1024): the tool
// windows docked beside the picture show their captions, tabs and controls whole, the graph
// status row shows every number of its bars, and the value labels of the Z axis stand apart.
#include "window3dfixture.h"

#include "../../support/textfits.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "controls/entries/entryrichedit.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graphwidgets/tools/tooldock.h"

namespace jorvane {
namespace {

class GLFit3DTest : public GLWindow3DFixture {
protected:
    // The window at its default size, a surface drawn, both tool windows shown.
    static void withToolWindows(Window3D &w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
        w.type(QStringLiteral("x*y"));
        w->TBItemLabelsGraph->trigger();
        w->TBItemColorsGraph->trigger();
        ASSERT_NE(w->LabelsGraph3D, nullptr);
        ASSERT_NE(w->ColorsToolWindow, nullptr);
        // The docks laid out, whatever time that takes: the rows refit at each new width and
        // each new text themselves, so nothing is waited for.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents();
        }
    }
    // Every control placed in the panel lies within it.
    static void expectControlsInside(const QWidget *panel)
    {
        for (const QWidget *c : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisible()) {
                EXPECT_LE(c->geometry().right(), panel->width() - 1) << c->objectName().toStdString();
            }
    }
};

TEST_F(GLFit3DTest, TheToolWindowsShowTheirCaptionsWhole)
{
    Window3D w;
    withToolWindows(w);
    TFLabelsGraph3D *labels = w->LabelsGraph3D;
    TFColorsGraph3D *colours = w->ColorsToolWindow;
    ExpectDockCaptionWhole(labels->TBToolWindowLabelsGraph);
    ExpectDockCaptionWhole(colours->TBToolWindowColorsGraph);

    // The pages: each caption whole, and the selected one in view beside the scroll buttons.
    QTabWidget *pages = labels->PageControlLabelsGraph;
    QTabBar *bar = pages->tabBar();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(2), QStringLiteral("Etiquettes des gradua..."));
    ExpectPageCaptionsWhole(pages);
    EXPECT_EQ(pages->width(), labels->TBToolWindowLabelsGraph->widget()->width());

    // "Couleur du fond" beside its swatch, and the axis panels, within the window.
    QToolButton *background = colours->TBSubmenuItemBkgColor;
    EXPECT_EQ(background->text(), QStringLiteral("Couleur du fond"));
    EXPECT_GE(background->width(), background->sizeHint().width());
    expectControlsInside(colours->PanelColorsGraph);
    expectControlsInside(labels->TBToolWindowLabelsGraph->widget());
    w->hide();
}

TEST_F(GLFit3DTest, TheGraphStatusRowShowsEveryNumberBesideTheToolWindows)
{
    Window3D w;
    withToolWindows(w);
    for (int i = 0; i < 3; ++i) {
        TEntryStatusBar *bar = w->StatusBarGraphique[std::size_t(i)];
        ASSERT_FALSE(bar->PanelText.isEmpty()) << i;
        // The picture (16 pixels and its gap) and the text.
        const int text = bar->fontMetrics().horizontalAdvance(bar->PanelText);
        EXPECT_GE(bar->width(), 16 + 5 + text) << bar->PanelText.toStdString();
        EXPECT_LE(bar->geometry().right(), w->TBToolbarSBG1->geometry().left()) << i;
    }
    // The switches of the row are pictures, all in view: none is pushed into the overflow.
    const auto *more = w->TBToolbarSBG1->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(more == nullptr || !more->isVisible());
    for (QAction *a : w->TBItemGrilleStatusBarreGraphique) {
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        EXPECT_EQ(a->toolTip(), a->text());
    }
    EXPECT_EQ(w->TBItemGrilleStatusBarreGraphique[2]->text(), QStringLiteral("Tracer la grille XY"));
    w->hide();
}

// The entry row beside the tool windows: the entry number and the caret whole (they were cut
// to "Ent" and a letter while the state bar kept room to spare), the state whole too.
TEST_F(GLFit3DTest, TheEntryStatusRowShowsEveryTextBesideTheToolWindows)
{
    Window3D w;
    withToolWindows(w);
    const auto &bars = w->StatusBarRichEditFonction;
    ASSERT_TRUE(bars[0]->PanelText.startsWith(QStringLiteral("Entrée"))) << bars[0]->PanelText.toStdString();
    ASSERT_FALSE(bars[1]->PanelText.isEmpty());
    ASSERT_GT(bars[2]->PanelText.size(), 1);
    // Each text after the bar's frame (and, in the state bar, its figure), then a margin.
    const int lead[3] = {1, 1, 1 + EntryStateFigureWidth};
    for (std::size_t i = 0; i < 3; ++i) {
        const int text = bars[i]->fontMetrics().horizontalAdvance(bars[i]->PanelText);
        EXPECT_GE(bars[i]->width(), lead[i] + text + 2) << bars[i]->PanelText.toStdString();
        EXPECT_LE(bars[i]->geometry().right(), w->PanelSubStatusRichEdit->width() - 1) << i;
    }
    w->hide();
}

// The value labels of the Z axis at the default step (0.4 from -4 to 4, 21 labels) and size,
// alone in the picture: each label's rows are apart from the next one's.
TEST_F(GLFit3DTest, TheZValueLabelsStandApartAtTheDefaultStep)
{
    Window3D w;
    w.size(1020, 571);
    TGraph3DState &p = w->Params;
    ASSERT_FLOAT_EQ(p.GradAxes[2].Step, 0.4f);
    for (int a = 0; a < 3; ++a) {
        p.SetAxeVisible(a, false);
        p.SetGradAxeVisible(a, false);
        p.SetTextAxeVisible(a, false);
        p.SetLabelsAxeVisible(a, a == 2);
    }
    w->bmpDrawing();
    ASSERT_TRUE(w->SceneRendered);
    const QImage &img = w->GraphBitmapImage;
    const QRect box = DrawnBox(img, p.GraphBackColor);
    ASSERT_FALSE(box.isEmpty());
    // Runs of rows holding label pixels, top to bottom.
    int runs = 0;
    bool inside = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool any = false;
        for (int x = box.left(); x <= box.right() && !any; ++x)
            any = PixelToColor(img.pixel(x, y)) != p.GraphBackColor;
        runs += any && !inside;
        inside = any;
    }
    // The labels from -4 to 4 (the last may be held back at the end of the axis).
    EXPECT_GE(runs, 20);
    EXPECT_LE(runs, 21);
}

} // namespace
} // namespace jorvane
