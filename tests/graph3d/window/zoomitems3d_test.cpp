// The zoom items of the 3D window beyond the fixed factors (a tenth in or out, the tick by the
// exact factor, the custom zoom and its live preview), the two tool-window toggles "Outil",
// the graduation drop-down of the tool bar, and the tick widths of an off-screen rendering.
#include "window3dfixture.h"

#include "controls/widgets/modalform.h"
#include "graphwidgets/tools/zoomperso.h"
#include "graph3d/scene/repere3d.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graphwidgets/tools/tooldock.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <functional>

namespace jorvane {
namespace {

class ZoomItems3DTest : public Window3DFixture {
protected:
    void TearDown() override
    {
        setModalFormRunner(nullptr);
        Window3DFixture::TearDown();
    }
    // A surface drawn over the reference range x -10 .. 10, y -1 .. 1 at 100 %.
    static void drawn(Window3D &w)
    {
        w.size(160, 120);
        w.type(QStringLiteral("x*y"));
        w.reference();
        w->Surfaces.BuildHeightFields();
    }
    // The one ticked item of the zoom menu after it opened (-2: none or several).
    static int tickedAfterOpening(Window3D &w)
    {
        emit w->TBSubmenuItemZoom->aboutToShow();
        int index = -2;
        for (std::size_t i = 0; i < w->ZoomItems.size(); ++i)
            if (w->ZoomItems[i] && w->ZoomItems[i]->isChecked())
                index = index == -2 ? int(i) : -3;
        return index;
    }
    // The custom zoom opened from its item, drive answering for the user.
    static void customZoom(Window3D &w, const std::function<int(TFZoomPerso &)> &drive)
    {
        int shown = 0;
        setModalFormRunner([&](TModalForm &form) {
            auto *dialog = dynamic_cast<TFZoomPerso *>(&form);
            if (!dialog) {
                ADD_FAILURE() << "not the zoom dialog";
                return int(mrCancel);
            }
            ++shown;
            return drive(*dialog);
        });
        w->ZoomItems[11]->trigger();
        setModalFormRunner(nullptr);
        EXPECT_EQ(shown, 1);
    }
};

TEST_F(ZoomItems3DTest, ATenthInOrOutCentresTheRangeOnTheReferenceAndTicksByTheExactFactor)
{
    Window3D w;
    drawn(w);
    const std::int64_t evaluated = w.evaluations();
    const TGraph3DState &p = w->Params;
    struct Step {
        bool in;
        double factor, xMin, yMax; // the range 20 x 2 times the factor, centred on 0
        int ticked;
    };
    const Step steps[] = {
        {true, 0.9, -9, 0.9, 11},     {true, 0.81, -8.1, 0.81, 11}, {false, 0.9, -9, 0.9, 11},
        {false, 1.0, -10, 1.0, 0},    {false, 1 / 0.9, -10 / 0.9, 1 / 0.9, 11},
    };
    for (const Step &s : steps) {
        (s.in ? w->TBItemZoomPlus : w->TBItemZoomMoins)->trigger();
        EXPECT_DOUBLE_EQ(p.ZoomFactor, s.factor);
        EXPECT_DOUBLE_EQ(p.XMin, s.xMin);
        EXPECT_DOUBLE_EQ(p.XMax, -s.xMin);
        EXPECT_DOUBLE_EQ(p.YMax, s.yMax);
        EXPECT_FLOAT_EQ(p.CameraScale, float(1 / s.factor));
        EXPECT_EQ(tickedAfterOpening(w), s.ticked) << s.factor;
    }
    // In then out gives back the reference exactly, at "100 % (1x1)".
    w->TBItemZoomPlus->trigger();
    w->TBItemZoomPlus->trigger();
    w->ZoomItems[0]->trigger();
    w->TBItemZoomPlus->trigger();
    w->TBItemZoomMoins->trigger();
    EXPECT_EQ(p.ZoomFactor, 1.0);
    EXPECT_EQ(tickedAfterOpening(w), 0);
    EXPECT_EQ(w->ZoomItems[0]->text(), QStringLiteral("100 % (1x1)"));
    // Drawn from the cached surfaces only.
    EXPECT_EQ(w.evaluations(), evaluated);
}

TEST_F(ZoomItems3DTest, TheMenuTicksTheFixedItemOfExactlyItsFactor)
{
    Window3D w;
    const struct {
        double factor;
        const char *caption; // of the one ticked item
    } cases[] = {
        {1.0, "100 % (1x1)"},        {8.0, "12,5 % (8x8)"},         {4.0, "25 % (4x4)"},
        {3.0, "33 % (3x3)"},         {2.0, "50 % (2x2)"},           {0.5, "200 % (1/2x1/2)"},
        {0.25, "400 % (1/4x1/4)"},   {0.125, "800 % (1/8x1/8)"},    {0.0625, "1600 % (1/16x1/16)"},
        {1.0 / 3.0, "Personnalisé..."}, {0.81, "Personnalisé..."}, {3.0000001, "Personnalisé..."},
    };
    for (const auto &c : cases) {
        w->Params.ZoomFactor = c.factor;
        const int index = tickedAfterOpening(w);
        ASSERT_GE(index, 0) << c.factor;
        EXPECT_EQ(w->ZoomItems[std::size_t(index)]->text(), QString::fromUtf8(c.caption)) << c.factor;
    }
}

TEST_F(ZoomItems3DTest, TheCustomZoomPreviewsEachStepAndCancelledPutsTheOldFactorBack)
{
    Window3D w;
    drawn(w);
    const TGraph3DState &p = w->Params;
    // Three steps down from 100 % are shown at once (97 %), then cancelled.
    std::vector<double> previewed;
    customZoom(w, [&](TFZoomPerso &d) {
        EXPECT_EQ(d.EditZoom->text(), QStringLiteral("100"));
        for (int k = 0; k < 3; ++k) {
            QTest::keyClick(d.EditZoom, Qt::Key_Down);
            previewed.push_back(p.ZoomFactor);
        }
        EXPECT_EQ(d.EditZoom->text(), QStringLiteral("97"));
        EXPECT_DOUBLE_EQ(p.XMax, 10 * 100.0 / 97);
        return int(mrCancel);
    });
    ASSERT_EQ(previewed.size(), 3U);
    EXPECT_DOUBLE_EQ(previewed[0], 100.0 / 99);
    EXPECT_DOUBLE_EQ(previewed[2], 100.0 / 97);
    EXPECT_EQ(p.ZoomFactor, 1.0);
    EXPECT_DOUBLE_EQ(p.XMin, -10);
    EXPECT_DOUBLE_EQ(p.XMax, 10);
    EXPECT_EQ(p.CameraScale, 1.0f);
    EXPECT_EQ(tickedAfterOpening(w), 0);

    // 200 % typed and confirmed: half the reference range, "200 % (1/2x1/2)".
    customZoom(w, [&](TFZoomPerso &d) {
        d.EditZoom->selectAll();
        QTest::keyClicks(d.EditZoom, QStringLiteral("200"));
        QTest::keyClick(d.EditZoom, Qt::Key_Return);
        return d.ModalResult();
    });
    EXPECT_EQ(p.ZoomFactor, 0.5);
    EXPECT_DOUBLE_EQ(p.XMin, -5);
    EXPECT_DOUBLE_EQ(p.YMax, 0.5);
    EXPECT_EQ(tickedAfterOpening(w), 6);
    EXPECT_EQ(w->ZoomFactorEdit, 0.5);

    // Cancelled without a change: the zoom stays.
    customZoom(w, [](TFZoomPerso &) { return int(mrCancel); });
    EXPECT_EQ(p.ZoomFactor, 0.5);
    EXPECT_DOUBLE_EQ(p.XMin, -5);
}

TEST_F(ZoomItems3DTest, OutilHidesAShownToolWindowAndShowsAHiddenOne)
{
    Window3D w;
    w.size(160, 120);
    // Labels: shown from the Show menu, hidden by "Outil", shown again by it.
    w->TBItemLabelsGraph->trigger();
    ASSERT_NE(w->LabelsGraph3D, nullptr);
    EXPECT_TRUE(w->LabelsGraph3D->ToolWindowVisible());
    EXPECT_TRUE(w->TBItemToolsLabelsGraph_2->isChecked());
    w->TBItemToolsLabelsGraph_2->trigger();
    EXPECT_FALSE(w->LabelsGraph3D->ToolWindowVisible());
    EXPECT_FALSE(w->TBItemToolsLabelsGraph_2->isChecked());
    EXPECT_FALSE(w->TBItemLabelsGraph->isChecked());
    w->TBItemToolsLabelsGraph_2->trigger();
    EXPECT_TRUE(w->LabelsGraph3D->ToolWindowVisible());
    EXPECT_TRUE(w->TBItemLabelsGraph->isChecked());
    // Colours: "Outil" is the last item of "Fond, fonctions et axes".
    EXPECT_EQ(w->TBItemToolsColorsGraph->actions().last(), w->TBItemToolsColorsGraph_2);
    w->TBItemToolsColorsGraph_2->trigger();
    ASSERT_NE(w->ColorsGraph3D(false), nullptr);
    EXPECT_TRUE(w->TBItemColorsGraph->isChecked());
    EXPECT_TRUE(w->TBItemToolsColorsGraph_2->isChecked());
    w->TBItemToolsColorsGraph_2->trigger();
    EXPECT_FALSE(w->TBItemColorsGraph->isChecked());
    EXPECT_FALSE(w->TBItemToolsColorsGraph_2->isChecked());
    // The tool windows' own close buttons untick both items as well.
    w->TBItemToolsColorsGraph_2->trigger();
    w->ColorsGraph3D(false)->TBToolWindowColorsGraphClose();
    EXPECT_FALSE(w->TBItemColorsGraph->isChecked());
    EXPECT_FALSE(w->TBItemToolsColorsGraph_2->isChecked());
    w->LabelsGraph3D->TBToolWindowLabelsGraph->OnClose();
    EXPECT_FALSE(w->LabelsGraph3D->ToolWindowVisible());
    EXPECT_FALSE(w->TBItemLabelsGraph->isChecked());
    EXPECT_FALSE(w->TBItemToolsLabelsGraph_2->isChecked());
}

TEST_F(ZoomItems3DTest, TheGraduationDropDownFollowsEachAxisAndLendsTheSceneMenusItems)
{
    Window3D w;
    drawn(w);
    const std::int64_t evaluated = w.evaluations();
    w->Params.SetGradAxeVisible(1, false);
    emit w->TBItemToolsLabelsGraph->aboutToShow();
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(w->TBSubmenuItemGraduations[std::size_t(a)]->menuAction()->isChecked(), a != 1) << a;
    // The tick lengths are hidden while the drop-down is open, and come back for the scene menu.
    ASSERT_NE(w->TBItemLabelXLength, nullptr);
    EXPECT_FALSE(w->TBItemLabelXLength->isVisible());
    EXPECT_FALSE(w->TBItemLabelZLength->isVisible());
    // An axis's drop-down is its graduation submenu of the scene menu: colour, width, tick type.
    QMenu *x = w->TBSubmenuItemGraduations[0];
    emit x->aboutToShow();
    QStringList names;
    for (QAction *a : x->actions())
        names << a->objectName();
    EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("TBSubmenuItemReperesAxeXColor"),
                                            QStringLiteral("TBSubmenuItemReperesAxeXThickness"),
                                            QStringLiteral("TBSubmenuItemReperesAxeXGraduation")}));
    emit w->TBItemToolsLabelsGraph->aboutToHide();
    EXPECT_TRUE(w->TBItemLabelXLength->isVisible());
    // A click on an axis's item shows or hides its graduations, drawn from the cache.
    w->TBSubmenuItemGraduations[1]->menuAction()->trigger();
    EXPECT_TRUE(w->Params.GradAxes[1].Visible);
    w->TBSubmenuItemGraduations[0]->menuAction()->trigger();
    EXPECT_FALSE(w->Params.GradAxes[0].Visible);
    EXPECT_FALSE(w->TBSubmenuItemGraduations[0]->menuAction()->isChecked());
    // In the open drop-down, a click on an axis's item (not a rest on it) does the same.
    QMenu *drop = w->TBItemToolsLabelsGraph;
    drop->popup(QPoint(0, 0));
    const QPoint z = drop->actionGeometry(w->TBSubmenuItemGraduations[2]->menuAction()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(z), QPointF(drop->mapToGlobal(z)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(drop, &release);
    EXPECT_FALSE(w->Params.GradAxes[2].Visible);
    EXPECT_FALSE(drop->isVisible());
    EXPECT_EQ(w.evaluations(), evaluated);
    // The Graph menu's twin shows the same items.
    ASSERT_NE(w->TBItemLabelsGraph2, nullptr);
    emit w->TBItemLabelsGraph2->aboutToShow();
    EXPECT_EQ(w->TBItemLabelsGraph2->actions(), w->TBItemToolsLabelsGraph->actions());
}

TEST(AdapteGradLinesWidth3D, EveryTickLineOfTheGroupTakesTheWidthAndTheSmoothing)
{
    TSceneNode group;
    std::vector<TSceneLines *> ticks;
    for (int p = 0; p < 3; ++p) {
        TSceneNode *pattern = group.AddNewChild<TSceneNode>();
        for (int k = 0; k < p + 1; ++k)
            ticks.push_back(pattern->AddNewChild<TSceneLines>());
    }
    // The same width is written again: it is not skipped.
    for (const auto &[width, smooth] : {std::pair{3.0f, true}, std::pair{3.0f, false}, std::pair{8.0f, false}}) {
        AdapteGradLinesWidth(&group, width, smooth);
        for (TSceneLines *line : ticks) {
            EXPECT_EQ(line->LineWidth, width);
            EXPECT_EQ(line->AntiAliased, smooth);
        }
    }
    EXPECT_EQ(ticks.size(), 6U);
}

} // namespace
} // namespace jorvane
