// The zoom of the 3D window, always taken from the reference range and drawn from the cached
// surfaces, and its status rows: the texts of the graph bars with their pictures, and how each
// row shares its width.
#include "graph3dfixture.h"
#include "window3dfixture.h"
#include "driver3dfixture.h"

#include "controls/entries/entryrichedit.h"
#include "graph3d/window/zoomstatus3d.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <numbers>

namespace jorvane {
namespace {

class ZoomStatus3DTest : public Window3DFixture {
protected:
    static void reference(Window3D &w) { w.reference(); }
    static int ticked(Window3D &w)
    {
        int index = -1, count = 0;
        for (std::size_t i = 0; i < w->ZoomItems.size(); ++i)
            if (w->ZoomItems[i] && w->ZoomItems[i]->isChecked()) {
                index = int(i);
                ++count;
            }
        return count == 1 ? index : -2;
    }
    static QString bar(Window3D &w, int i) { return w->StatusBarGraphique[std::size_t(i)]->PanelText; }
};

TEST_F(ZoomStatus3DTest, FixedZoomsScaleTheCameraAndTheRangeFromTheReference)
{
    Window3D w;
    w.size(200, 150);
    w.type(QStringLiteral("x*y"));
    reference(w);
    const std::int64_t evaluated = w.evaluations();
    const TGraph3DState &p = w->Params;
    struct Case {
        int item;
        double xMin, xMax, yMin, yMax;
        float scale;
        double factor;
    };
    const Case cases[] = {
        {6, -5, 5, -0.5, 0.5, 2, 0.5}, {6, -5, 5, -0.5, 0.5, 2, 0.5}, // twice the same, not 400 %
        {2, -80, 80, -8, 8, 0.125f, 8}, {9, -0.625, 0.625, -0.0625, 0.0625, 16, 0.0625},
        {0, -10, 10, -1, 1, 1, 1},
    };
    for (const Case &c : cases) {
        w->ZoomItems[std::size_t(c.item)]->trigger();
        EXPECT_DOUBLE_EQ(p.XMin, c.xMin) << c.item;
        EXPECT_DOUBLE_EQ(p.XMax, c.xMax) << c.item;
        EXPECT_DOUBLE_EQ(p.YMin, c.yMin) << c.item;
        EXPECT_DOUBLE_EQ(p.YMax, c.yMax) << c.item;
        EXPECT_EQ(p.CameraScale, c.scale) << c.item;
        EXPECT_EQ(p.ZoomFactor, c.factor) << c.item;
        EXPECT_EQ(p.ZoomItemIndex, c.item);
        EXPECT_EQ(ticked(w), c.item);
        EXPECT_EQ(w->CameraZoomed, c.item != 0);
    }
    EXPECT_EQ(w->ZoomItems[6]->text(), QStringLiteral("200 % (1/2x1/2)"));
    EXPECT_EQ(w->ZoomItems[2]->text(), QStringLiteral("12,5 % (8x8)"));
    EXPECT_FALSE(w->ZoomItems[12]->isVisible());
    // Drawn again from the cache, and the work marked.
    EXPECT_EQ(w.evaluations(), evaluated);
    // Another item is no zoom.
    const int before = modified.Count;
    QAction stranger;
    w->TBItemZoom100Click(&stranger);
    w->TBItemZoom100Click(w->ZoomItems[11]);
    EXPECT_EQ(p.ZoomItemIndex, 0);
    EXPECT_EQ(modified.Count, before);
}

TEST_F(ZoomStatus3DTest, ACustomFactorZoomsDrawingOnlyForASenderAndRefusesWhatIsNoPositiveNumber)
{
    Window3D w;
    w.size(200, 150);
    reference(w);
    TGraph3DState &p = w->Params;
    // No sender: the values change, the picture stays as it was.
    w->GraphBitmapImage.setPixel(0, 0, qRgb(1, 2, 3));
    w->ZoomPerso(nullptr, 0.1);
    EXPECT_EQ(p.CameraScale, 10.0f);
    EXPECT_DOUBLE_EQ(p.XMin, -1);
    EXPECT_DOUBLE_EQ(p.XMax, 1);
    EXPECT_DOUBLE_EQ(p.YMin, -0.1);
    EXPECT_DOUBLE_EQ(p.YMax, 0.1);
    EXPECT_EQ(ticked(w), 11);
    EXPECT_EQ(w->ZoomItems[11]->text(), QStringLiteral("Personnalisé..."));
    EXPECT_EQ(w->GraphBitmapImage.pixel(0, 0), qRgb(1, 2, 3));
    // With a sender it is drawn; exactly 1 is "100 % (1x1)".
    w->ZoomPerso(w.window, 1);
    EXPECT_NE(w->GraphBitmapImage.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(ticked(w), 0);
    EXPECT_EQ(p.CameraScale, 1.0f);
    EXPECT_DOUBLE_EQ(p.XMax, 10);
    EXPECT_FALSE(w->CameraZoomed);
    // Nothing changes for a factor that is no positive number, or whose scale is none.
    w->ZoomPerso(w.window, 0.5);
    const int before = modified.Count;
    for (double bad : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e-300}) {
        w->ZoomPerso(w.window, bad);
        EXPECT_EQ(p.CameraScale, 2.0f) << bad;
        EXPECT_EQ(p.ZoomFactor, 0.5) << bad;
        EXPECT_DOUBLE_EQ(p.XMin, -5) << bad;
    }
    EXPECT_EQ(modified.Count, before);
    // Opened, the submenu ticks the item of the factor in force.
    p.ZoomFactor = 0.25;
    emit w->TBSubmenuItemZoom->aboutToShow();
    EXPECT_EQ(ticked(w), 7);
}

TEST_F(ZoomStatus3DTest, TheGraphBarsShowRangesFramesViewpointAndAMovedSurface)
{
    Window3D w;
    w.size(200, 150);
    w.type(QStringLiteral("x*y"));
    reference(w);
    EXPECT_EQ(bar(w, 0), QStringLiteral("-10  10  -1  1"));
    EXPECT_EQ(bar(w, 1), bar(w, 0));
    EXPECT_EQ(w->StatusGraphIcon(0), 8);
    EXPECT_EQ(w->StatusGraphIcon(1), 1);
    EXPECT_FALSE(w->StatusGraphGrey(1));
    w->ZoomItems[6]->trigger();
    EXPECT_EQ(bar(w, 1), QStringLiteral("-5  5  -0.5  0.5"));
    EXPECT_EQ(w->StatusGraphIcon(1), 0);
    EXPECT_TRUE(w->StatusGraphGrey(1));

    // 50 frames at 25 frames a second.
    w->AviRecording = true;
    w->AviFrameCount = 50;
    w->AviFramesPerSecond = 25;
    w->UpdateStatusBarGraphiques();
    EXPECT_EQ(bar(w, 1), QStringLiteral("50 images  2.00 s"));
    EXPECT_EQ(w->StatusGraphIcon(1), 11);
    EXPECT_TRUE(w->StatusGraphGrey(1));
    w->AviRecording = false;

    // The viewpoint: 45°, 90°, 0° and the target.
    TGraph3DState &p = w->Params;
    p.CameraAnglesTeta = float(std::numbers::pi / 4);
    p.CameraAnglesPhi = float(std::numbers::pi / 2);
    p.CameraAnglesPsi = 0;
    p.TargetPositionX = 1.25f;
    p.TargetPositionY = -2;
    p.TargetPositionZ = 0.5f;
    w->UpdateStatusBarGraphiques();
    EXPECT_EQ(bar(w, 2), QStringLiteral("45.0 °  90.0 °  0.0 °  1.2  -2.0  0.5"));
    EXPECT_EQ(w->StatusGraphIcon(2), 9);

    // A surface held by the tool that moves its origin along X, then the one that turns it.
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetXOrigine(1.5f);
    w->MouseToolMode = 3;
    w->FunctionUnderMouse = 0;
    w->UpdateStatusBarGraphiques();
    EXPECT_EQ(bar(w, 2), QStringLiteral("Xorig=1.5"));
    EXPECT_EQ(w->StatusGraphIcon(2), 10);
    f.TetaAngle = float(std::numbers::pi / 2);
    f.PhiAngle = float(std::numbers::pi);
    f.PsiAngle = 0;
    w->MouseToolMode = 6;
    w->UpdateStatusBarGraphiques();
    EXPECT_EQ(bar(w, 2), QStringLiteral("teta=90.0 °  phi=180.0 °  psi=0.0"));
    // Released: the viewpoint again.
    w->FunctionUnderMouse = -1;
    w->MouseToolMode = 0;
    w->QuickBmpDrawing();
    EXPECT_TRUE(bar(w, 2).startsWith(QStringLiteral("45.0 °")));
}

TEST_F(ZoomStatus3DTest, RowsShareTheirWidthByWhatTheirTextsNeed)
{
    // The graph row: bar 2 first, each bar no wider than it needs; narrowing takes from bar 2
    // down to 10, then from bar 1, then from bar 0.
    const std::array<int, 4> need{100, 100, 150, 0};
    const int fixed = 40;
    std::array<int, 4> w = DistributeStatusRow(GraphStatusRow3D, -1, fixed, need, {}, 1000);
    EXPECT_EQ(w, (std::array<int, 4>{100, 100, 150, 0}));
    const struct {
        int width;
        std::array<int, 4> bars;
    } narrowing[] = {{300, {100, 100, 60, 0}}, {200, {100, 50, 10, 0}}, {100, {40, 10, 10, 0}}};
    int before = 1000;
    for (const auto &n : narrowing) {
        w = DistributeStatusRow(GraphStatusRow3D, n.width, fixed, need, w, before);
        EXPECT_EQ(w, n.bars) << n.width;
        before = n.width;
    }
    // A full layout with little room: bar 2 takes it, the others keep their minimum.
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow3D, -1, fixed, need, {}, 120), (std::array<int, 4>{10, 10, 60, 0}));
    // The entry row: the state bar first gives up what it holds beyond its need; then bar 1 cuts
    // its text first (down to 5), then bar 0 (down to 20), then bar 2.
    const std::array<int, 4> entryNeed{60, 60, 60, 0};
    std::array<int, 4> e{60, 60, 200, 0};
    const struct {
        int width;
        std::array<int, 4> bars;
    } entry[] = {{250, {60, 60, 120, 0}}, {150, {60, 20, 60, 0}}, {90, {20, 5, 55, 0}}, {50, {20, 5, 20, 0}}};
    before = 330;
    for (const auto &n : entry) {
        e = DistributeStatusRow(EditorStatusRow, n.width, 10, entryNeed, e, before);
        EXPECT_EQ(e, n.bars) << n.width;
        before = n.width;
    }
    // Widening again gives the texts back their room, then the state bar the rest, as before
    // the row narrowed; and a row narrowed by its spare alone grows back the same way.
    e = DistributeStatusRow(EditorStatusRow, 330, 10, entryNeed, e, 50);
    EXPECT_EQ(e, (std::array<int, 4>{60, 60, 200, 0}));
    e = DistributeStatusRow(EditorStatusRow, 250, 10, entryNeed, e, 330);
    e = DistributeStatusRow(EditorStatusRow, 330, 10, entryNeed, e, 250);
    EXPECT_EQ(e, (std::array<int, 4>{60, 60, 200, 0}));

    // In the window: shown with room, each bar of the graph row is as wide as it needs.
    Window3D win;
    win->resize(900, 600);
    win->show();
    QApplication::processEvents();
    win->StatusGraphNeededWidths = {120, 90, 140};
    win->AdjustStatusBarsGraphique(-1);
    EXPECT_EQ(win->StatusBarGraphique[0]->width(), 120);
    EXPECT_EQ(win->StatusBarGraphique[1]->width(), 90);
    EXPECT_GE(win->StatusBarGraphique[2]->width(), 140);
    EXPECT_EQ(win->StatusBarGraphique[1]->x(), 120 + win->SplitterSBG[0]->width());
    EXPECT_TRUE(win->PanelStatusGraphique->isVisible());
    win->findChild<QToolButton *>(QStringLiteral("SpeedButtonExitPanelStatusGraphique"))->click();
    EXPECT_FALSE(win->PanelStatusGraphique->isVisible());
    // Shown again from the "&Afficher" menu.
    EXPECT_FALSE(win->TBVisibilityToggleItemStatusBarGraphique->isChecked());
    win->TBVisibilityToggleItemStatusBarGraphique->trigger();
    EXPECT_TRUE(win->PanelStatusGraphique->isVisible());
    win->close();
}

TEST_F(ZoomStatus3DTest, TheDriverZoomsFromItsMenuAndReportsTheGraphBars)
{
    const QStringList args{QStringLiteral("--set"),  QStringLiteral("XMin=-10"), QStringLiteral("--set"),
                           QStringLiteral("XMax=10"), QStringLiteral("--set"),    QStringLiteral("YMin=-1"),
                           QStringLiteral("--set"),  QStringLiteral("YMax=1"),   QStringLiteral("--size"),
                           QStringLiteral("160x120")};
    const Driver3DRun zoomed = RunDriver3D(args + QStringList{QStringLiteral("--zoom"), QStringLiteral("200 % (1/2x1/2)")},
                                           "x*y\n", QStringLiteral("offscreen"));
    ASSERT_EQ(zoomed.ExitCode, 0) << zoomed.Errors.constData();
    ASSERT_EQ(zoomed.Lines.size(), 1);
    const QJsonObject &line = zoomed.Lines[0];
    EXPECT_EQ(line[QStringLiteral("view")].toArray(), (QJsonArray{-5, 5, -0.5, 0.5}));
    EXPECT_EQ(line[QStringLiteral("camerascale")].toDouble(), 2.0);
    EXPECT_EQ(line[QStringLiteral("graphstatus")].toArray().at(0).toString(), QStringLiteral("-10  10  -1  1"));
    EXPECT_EQ(line[QStringLiteral("graphstatus")].toArray().at(1).toString(), QStringLiteral("-5  5  -0.5  0.5"));
    // An item the submenu does not have: refused.
    const Driver3DRun unknown =
        RunDriver3D(args + QStringList{QStringLiteral("--zoom"), QStringLiteral("300 %")}, "x*y\n", QStringLiteral("offscreen"));
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Errors.contains("zoom inconnu"));
}

} // namespace
} // namespace jorvane
