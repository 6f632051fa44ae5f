// The colours tool window of the 3D window and the two axis panels opened over its picture:
// each change goes through the window's setters, marks the work and redraws from the cached
// surfaces (no evaluation); the refresh that runs inside the full redraw starts no redraw;
// the panels give back their value for a text that is no integer, silently. Offscreen; each
// panel runs its own loop, driven from a zero-time timer and closed with Esc.
#include "gl3dfixture.h"
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/axispopups3d.h"
#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/window/tfgraphiques3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QToolButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace jorvane {
namespace {

class ColoursPopups3DTest : public Window3DFixture {
protected:
    // Runs the hook of that kind on axis and body while its panel shows; then Esc closes it.
    // False when no panel showed.
    template <class Panel>
    bool runPanel(Window3D &w, bool title, int axis, std::function<void(Panel &)> body)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            Panel *panel = w->findChild<Panel *>();
            if (!panel)
                return;
            ran = true;
            body(*panel);
            QTest::keyClick(panel->BackPanel, Qt::Key_Escape);
        });
        const auto &hook = title ? w->PopupHooks.AxisTitlePopup : w->PopupHooks.AxisLabelsPopup;
        if (!hook)
            return false;
        hook(axis, QPoint(200, 200));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w->findChild<Panel *>(), nullptr) << "the panel frees itself";
        return ran;
    }
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        edit->insert(text); // as a paste: no key filter
    }
};

TEST_F(ColoursPopups3DTest, AxisBoxHidesTheAxisThroughItsSetterAndRedrawsFromTheCache)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    // Opened from its item of "&Afficher", which it ticks.
    ASSERT_NE(w->TBItemColorsGraph, nullptr);
    w->TBItemColorsGraph->trigger();
    TFColorsGraph3D *tool = w->ColorsGraph3D(false);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->ToolWindowVisible());
    EXPECT_TRUE(w->TBItemColorsGraph->isChecked());
    EXPECT_TRUE(tool->TBSubmenuItemFunctions->isEnabled());
    const std::int64_t evaluated = w.evaluations();
    const int marked = modified.Count;
    const std::int64_t redraws = w->RedrawsStarted;
    QCheckBox *box = tool->CheckBoxBAxe[1];
    ASSERT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(w->Params.Axes[1].Visible);
    EXPECT_GT(modified.Count, marked);
    EXPECT_EQ(w->RedrawsStarted, redraws + 1) << "one redraw, no loop through the refresh";
    EXPECT_EQ(w.evaluations(), evaluated);
    EXPECT_FALSE(tool->TBSubmenuItemGraphAxeColor[1]->isEnabled());
    EXPECT_FALSE(tool->TBSubmenuItemAxeThickness[1]->isEnabled());
    EXPECT_FALSE(tool->TBSubmenuItemAxeMinMax[1]->isEnabled());
    EXPECT_TRUE(tool->TBSubmenuItemGraphAxeColor[0]->isEnabled());
    box->click();
    EXPECT_TRUE(w->Params.Axes[1].Visible);
    EXPECT_TRUE(tool->TBSubmenuItemAxeThickness[1]->isEnabled());

    // The close button is the toggle: hidden, the boxes follow changes made elsewhere and
    // redraw nothing.
    tool->TBToolWindowColorsGraph->close();
    EXPECT_FALSE(tool->ToolWindowVisible());
    EXPECT_FALSE(w->TBItemColorsGraph->isChecked());
    const std::int64_t hiddenRedraws = w->RedrawsStarted;
    w->Params.SetAxeVisible(2, false);
    EXPECT_FALSE(tool->CheckBoxBAxe[2]->isChecked());
    EXPECT_EQ(w->RedrawsStarted, hiddenRedraws);
}

TEST_F(ColoursPopups3DTest, FullRedrawRefreshesTheShownWindowWithoutASecondRedraw)
{
    Window3D w;
    TFColorsGraph3D *tool = w->ColorsGraph3D(true);
    w->ShowColorsToolWindow(true);
    EXPECT_FALSE(tool->TBSubmenuItemFunctions->isEnabled()) << "no function drawn";
    // Changed behind the window's back: the refresh of the redraw sets the box, disarmed.
    w->Params.Axes[0].Visible = false;
    const std::int64_t redraws = w->RedrawsStarted;
    w->bmpDrawing();
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
    EXPECT_FALSE(tool->CheckBoxBAxe[0]->isChecked());
    EXPECT_FALSE(tool->TBSubmenuItemGraphAxeColor[0]->isEnabled());
    // A width picked for the Z axis is stored and ticked when its menu opens again.
    tool->TBSubmenuItemEPAISSXXXPopup(tool->TBSubmenuItemAxeThickness[2]);
    tool->TToolBarSubEpaisseurItemClick(tool->TBSubmenuItemThickness->actions().at(2));
    EXPECT_EQ(w->Params.Axes[2].Thick, 3);
    tool->TBSubmenuItemEPAISSXXXPopup(tool->TBSubmenuItemAxeThickness[2]);
    EXPECT_TRUE(tool->TBSubmenuItemThickness->actions().at(2)->isChecked());
    EXPECT_FALSE(tool->TBSubmenuItemThickness->actions().at(1)->isChecked());
    // The clone's window is its own.
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    TFColorsGraph3D *cloneTool = clone->ColorsGraph3D(true);
    ASSERT_NE(cloneTool, tool);
    clone->ShowColorsToolWindow(true);
    cloneTool->CheckBoxBAxe[1]->click();
    EXPECT_FALSE(clone->Params.Axes[1].Visible);
    EXPECT_TRUE(w->Params.Axes[1].Visible);
    delete clone;
}

TEST_F(ColoursPopups3DTest, ValueLabelPanelRestoresNonIntegersSilentlyAndRedrawsEachDigit)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    w->Params.SetLabelsAxeVisible(2, true);
    w->Params.SetLabelsAxeDX(2, 7);
    w->Params.SetLabelsAxeStyle(2, 1);
    const std::int64_t evaluated = w.evaluations();
    const bool ran = runPanel<TPopupAxeXYZ>(w, false, 2, [&](TPopupAxeXYZ &panel) {
        EXPECT_EQ(panel.size(), QSize(140, 123));
        EXPECT_EQ(panel.CheckBoxBLabelValues->text(), QStringLiteral("Axe Z?"));
        EXPECT_TRUE(panel.CheckBoxBLabelValues->isChecked());
        EXPECT_FALSE(panel.TBItemGras->isChecked()) << "bold labels open unpressed";
        QLineEdit *dx = panel.findChild<QLineEdit *>(QStringLiteral("EditDXLabelXY"));
        ASSERT_NE(dx, nullptr);
        EXPECT_EQ(dx->text(), QStringLiteral("7"));
        for (const char *text : {"1e30", "abc", "99999999999"}) {
            retype(dx, QLatin1String(text));
            EXPECT_EQ(dx->text(), QStringLiteral("7")) << text;
            EXPECT_EQ(w->Params.LabelsAxes[2].DX, 7) << text;
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << text;
        }
        // "12" typed: 1 then 12, a redraw each.
        QLineEdit *size = panel.findChild<QLineEdit *>(QStringLiteral("EditLabelValXYSize"));
        ASSERT_NE(size, nullptr);
        size->setFocus();
        size->selectAll();
        const std::int64_t redraws = w->RedrawsStarted;
        QTest::keyClick(size, Qt::Key_1);
        EXPECT_EQ(w->Params.LabelsAxes[2].Size, 1);
        QTest::keyClick(size, Qt::Key_2);
        EXPECT_EQ(w->Params.LabelsAxes[2].Size, 12);
        EXPECT_EQ(w->RedrawsStarted, redraws + 2);
        // The window's swatch menu, prepared by the panel, sets the labels' colour.
        panel.TBSubmenuItemCOLXXXPopup();
        const QList<QAction *> &swatches = w->ColorPalette->SwatchItems();
        ASSERT_GT(swatches.size(), 3);
        const TColor picked = TColorPaletteMenu::ItemColor(swatches.at(3));
        const TColor axisColour = w->Params.Axes[2].Color;
        w->ColorPalette->OnSwatchItemClick(swatches.at(3));
        EXPECT_EQ(w->Params.LabelsAxes[2].Color, picked);
        EXPECT_EQ(w->Params.Axes[2].Color, axisColour);
        // Unticked: the labels hidden, every other control disabled.
        panel.CheckBoxBLabelValues->click();
        EXPECT_FALSE(w->Params.LabelsAxes[2].Visible);
        EXPECT_FALSE(size->isEnabled());
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(w.evaluations(), evaluated);
    // Closed, the panel gives the swatch menu back to the window's own handlers.
    QAction background;
    background.setObjectName(QStringLiteral("TBSubmenuItemBkgColor"));
    w->CurrentFunctionItem = &background;
    const QList<QAction *> &swatches = w->ColorPalette->SwatchItems();
    w->ColorPalette->OnSwatchItemClick(swatches.at(5));
    EXPECT_EQ(w->Params.GraphBackColor, TColorPaletteMenu::ItemColor(swatches.at(5)));
}

TEST_F(ColoursPopups3DTest, TitlePanelWritesTheTitleAndKeepsAnEmptiedOffset)
{
    Window3D w;
    w->Params.SetTextAxeDX(1, 15);
    w->Params.SetTextAxeStyle(1, 2);
    w->MouseDownX = w->MouseDownY = -12345;
    const bool ran = runPanel<TPopupLabelAxeXYZ>(w, true, 1, [&](TPopupLabelAxeXYZ &panel) {
        EXPECT_EQ(panel.size(), QSize(140, 126));
        EXPECT_TRUE(panel.TBItemItalique->isChecked()) << "the style byte is read";
        EXPECT_FALSE(panel.TBItemGras->isChecked());
        EXPECT_EQ(panel.findChild<TColorMenuButton *>()->toolTip(),
                  QStringLiteral("Définir la couleur de l'étiquette de l'axe des ordonnées"));
        panel.EditLabelAxeXYValue->setFocus();
        panel.EditLabelAxeXYValue->selectAll();
        QTest::keyClicks(panel.EditLabelAxeXYValue, QStringLiteral("Temps"));
        EXPECT_EQ(w->Params.TextAxes[1].Value, QStringLiteral("Temps"));
        QLineEdit *dx = panel.findChild<QLineEdit *>(QStringLiteral("EditLabelAxeXYDX"));
        ASSERT_NE(dx, nullptr);
        retype(dx, QString());
        EXPECT_EQ(w->Params.TextAxes[1].DX, 15);
        retype(dx, QStringLiteral("abc"));
        EXPECT_EQ(dx->text(), QStringLiteral("15"));
        QLineEdit *size = panel.findChild<QLineEdit *>(QStringLiteral("EditLabelAxeXYSize"));
        retype(size, QStringLiteral("0"));
        EXPECT_EQ(w->Params.TextAxes[1].Size, 1);
        // The title's psi, stepped down from 0: 359 degrees.
        ASSERT_NE(panel.UpDownPsi, nullptr);
        panel.UpDownPsi->ButtonDown->click();
        EXPECT_NEAR(w->Params.TextAxes[1].Psi, 359.0 * 3.14159265358979 / 180.0, 1e-4);
        EXPECT_EQ(panel.EditPsi->text(), QStringLiteral("359 °"));
    });
    EXPECT_TRUE(ran);
    // The next drag on the picture starts where the pointer is.
    const QPoint pointer = w->ImageGraphique->mapFromGlobal(QCursor::pos());
    EXPECT_EQ(QPoint(w->MouseDownX, w->MouseDownY), pointer);
    EXPECT_EQ(w->Params.TextAxes[1].Value, QStringLiteral("Temps"));
}

// The X axis line seen in the picture (OpenGL, under xvfb-run): unticking its box leaves no
// pixel of its colour, ticking it brings them back.
class GLColoursWindow3DTest : public GL3DTest {};

TEST_F(GLColoursWindow3DTest, UntickingAxisXLeavesNoPixelOfItsColour)
{
    Window3D w;
    w.size(321, 241);
    constexpr TColor unique = TColor(0x2090E0);
    w->Params.SetAxeColor(0, unique);
    w->Params.SetAxeThick(0, 3);
    w->bmpDrawing();
    if (!w->SceneRendered)
        GTEST_SKIP() << "no OpenGL rendering here";
    const auto count = [&w] {
        int n = 0;
        const QImage &img = w->GraphBitmapImage;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += PixelToColor(img.pixel(x, y)) == unique;
        return n;
    };
    ASSERT_GT(count(), 0);
    TFColorsGraph3D *tool = w->ColorsGraph3D(true);
    w->ShowColorsToolWindow(true);
    tool->CheckBoxBAxe[0]->click();
    EXPECT_EQ(count(), 0);
    tool->CheckBoxBAxe[0]->click();
    EXPECT_GT(count(), 0);
}

} // namespace
} // namespace jorvane
