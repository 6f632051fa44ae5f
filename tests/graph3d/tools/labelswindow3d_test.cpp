// The "Graduations et étiquettes" tool window of the 3D window: increments typed and stepped,
// whole-number edits and their filters, titles, the colour, thickness and tick-type menus,
// the controls enabled by the axes shown, the reload, and the clone's own window. Every
// change goes through the window's setters and draws again from the cache (no evaluation).
#include "window3dfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/updown.h"
#include "graphwidgets/tools/labelsmenus.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/labelangles3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "graphwidgets/tools/tooldock.h"

namespace jorvane {
namespace {

class LabelsWindow3DTest : public Colour3DFixture {
protected:
    // The window with a function drawn, its X axis graduated from 0 to 10 by 1, and the
    // labels tool window shown through its menu item.
    static TFLabelsGraph3D *shown(Window3D &w)
    {
        w.size(120, 90);
        w.type(QStringLiteral("x*y"));
        w->Params.SetGradAxeMin(0, 0);
        w->Params.SetGradAxeMax(0, 10);
        w->Params.SetGradAxeStep(0, 1);
        w->TBItemLabelsGraph->trigger();
        TFLabelsGraph3D *f = w->LabelsGraph3D;
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f && f->ToolWindowVisible() && f->ToolWindowShown);
        EXPECT_TRUE(w->TBItemLabelsGraph->isChecked());
        return f;
    }
    // The surfaces sampled (offscreen nothing renders them): what a later pass evaluates
    // again shows in the count.
    static std::int64_t sampled(Window3D &w)
    {
        w->Surfaces.BuildHeightFields();
        return w.evaluations();
    }
    static void typeInto(QLineEdit *edit, const QString &keys)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
    static void paste(QLineEdit *edit, const QString &text)
    {
        // A paste skips the key filter: the text arrives as a whole.
        edit->selectAll();
        edit->insert(text);
    }
};

TEST_F(LabelsWindow3DTest, IncrementsTypedConfirmedOrSteppedReachTheWindowAndRedrawFromTheCache)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    const std::int64_t evaluated = sampled(w);
    ASSERT_GT(evaluated, 0);
    QLineEdit *edit = f->EditIncrement[0];
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    // Axis graduated 0 .. 10: a hundredth of the range is 0.1.
    const struct {
        const char *typed;
        double step;
    } cases[] = {
        {"0.001", 0.1}, // below a hundredth: the hundredth
        {"1,5", 1.5},   // either separator
        {"2+3i", 2},    // the real part
        {"-3", 2},      // negative: kept
        {"abc", 2},     // no number: kept
        {"1e300", 2},   // beyond a single: kept
        {"0", 0.1},
        {"1", 1},
    };
    for (const auto &c : cases) {
        const std::int64_t redraws = w->RedrawsStarted;
        typeInto(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FLOAT_EQ(w->Params.GradAxes[0].Step, float(c.step)) << c.typed;
        EXPECT_EQ(edit->text().toDouble(), c.step) << c.typed;
        EXPECT_GT(w->RedrawsStarted, redraws) << c.typed;
    }
    // The arrows: a tenth of the range more or less, refused at a hundredth or below.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_FLOAT_EQ(w->Params.GradAxes[0].Step, 2.0f);
    QTest::mouseClick(f->UpDownIncrement[0]->ButtonDown, Qt::LeftButton);
    EXPECT_FLOAT_EQ(w->Params.GradAxes[0].Step, 1.0f);
    w->Params.SetGradAxeStep(0, 0.8f);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_FLOAT_EQ(w->Params.GradAxes[0].Step, 0.8f);
    EXPECT_EQ(edit->text(), QStringLiteral("0.8"));
    EXPECT_EQ(sampled(w), evaluated);
}

TEST_F(LabelsWindow3DTest, WholeNumberEditsFilterKeysAndRestoreWhatIsNoNumberSilently)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    const std::int64_t evaluated = sampled(w);
    TGraph3DState &p = w->Params;
    p.SetLabelsAxeVisible(1, true);
    w->RefreshLabelsToolWindow();
    QLineEdit *dx = f->EditDXLabel[1];
    ASSERT_TRUE(dx->isEnabled());
    p.SetLabelsAxeDX(1, 7);
    w->RefreshLabelsToolWindow();
    EXPECT_EQ(dx->text(), QStringLiteral("7"));
    // "-" alone is 0 until a digit follows; letters are refused; "-" only in front.
    typeInto(dx, QStringLiteral("-"));
    EXPECT_EQ(p.LabelsAxes[1].DX, 0);
    QTest::keyClicks(dx, QStringLiteral("a1-2"));
    EXPECT_EQ(dx->text(), QStringLiteral("-12"));
    EXPECT_EQ(p.LabelsAxes[1].DX, -12);
    // Emptied: unchanged. Pasted overflow or letters: the value in force comes back.
    dx->clear();
    EXPECT_EQ(p.LabelsAxes[1].DX, -12);
    for (const char *pasted : {"99999999999", "3.5", "12abc"}) {
        paste(dx, QString::fromLatin1(pasted));
        EXPECT_EQ(p.LabelsAxes[1].DX, -12) << pasted;
        EXPECT_EQ(dx->text(), QStringLiteral("-12")) << pasted;
    }
    // Sizes: at least 1, two digits by hand.
    QLineEdit *size = f->EditLabelAxeSize[2];
    typeInto(size, QStringLiteral("0"));
    EXPECT_EQ(p.TextAxes[2].Size, 1);
    typeInto(size, QStringLiteral("123"));
    EXPECT_EQ(size->text(), QStringLiteral("12"));
    EXPECT_EQ(p.TextAxes[2].Size, 12);
    // The up arrow key steps the associated arrows.
    QTest::keyClick(size, Qt::Key_Up);
    EXPECT_EQ(p.TextAxes[2].Size, 13);
    EXPECT_EQ(sampled(w), evaluated);
}

TEST_F(LabelsWindow3DTest, TitlesFontsStylesAndAnglesGoThroughTheSetters)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    const std::int64_t evaluated = sampled(w);
    TGraph3DState &p = w->Params;
    std::int64_t redraws = w->RedrawsStarted;
    typeInto(f->EditLabelAxeValue[1], QStringLiteral("Temps"));
    EXPECT_EQ(p.TextAxes[1].Value, QStringLiteral("Temps"));
    EXPECT_GE(w->RedrawsStarted, redraws + 5); // one redraw a key
    // Bold and italic are bits 0 and 1 of the style byte.
    f->TBItemItaliqueLabelAxe[0]->trigger();
    EXPECT_EQ(p.TextAxes[0].Style, 2);
    f->TBItemGrasLabelAxe[0]->trigger();
    EXPECT_EQ(p.TextAxes[0].Style, 3);
    f->TBItemItaliqueLabelAxe[0]->trigger();
    EXPECT_EQ(p.TextAxes[0].Style, 1);
    // A font chosen in the value-label list of Z.
    QComboBox *fonts = f->ComboBoxFontNames[2];
    ASSERT_GT(fonts->count(), 1);
    const int other = fonts->currentIndex() == 0 ? 1 : 0;
    fonts->setCurrentIndex(other);
    Q_EMIT fonts->textActivated(fonts->itemText(other));
    EXPECT_EQ(p.LabelsAxes[2].PolName, fonts->itemText(other));
    // The fifteen angles are in the window, shown in degrees; one typed reaches the state.
    int angles = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (TLabelAngle a : {TLabelAngle::GradTeta, TLabelAngle::LabPhi, TLabelAngle::LabPsi, TLabelAngle::TextPhi,
                              TLabelAngle::TextPsi})
            angles += f->PageControlLabelsGraph->findChild<QLineEdit *>(LabelAngleEditName(axis, a)) != nullptr;
    EXPECT_EQ(angles, 15);
    auto *psi = f->PageControlLabelsGraph->findChild<QLineEdit *>(LabelAngleEditName(1, TLabelAngle::TextPsi));
    ASSERT_NE(psi, nullptr);
    p.SetTextAxePsi(1, float(M_PI / 6));
    w->RefreshLabelsToolWindow();
    EXPECT_EQ(psi->text(), QStringLiteral("30 °"));
    redraws = w->RedrawsStarted;
    psi->setCursorPosition(0);
    QTest::keyClick(psi, Qt::Key_Minus);
    EXPECT_NEAR(p.TextAxes[1].Psi * 180 / M_PI, 330, 1e-3);
    EXPECT_EQ(psi->text(), QStringLiteral("330 °"));
    QTest::keyClick(psi, Qt::Key_Up);
    EXPECT_NEAR(p.TextAxes[1].Psi * 180 / M_PI, 331, 1e-3);
    EXPECT_GE(w->RedrawsStarted, redraws + 2);
    EXPECT_EQ(sampled(w), evaluated);
}

TEST_F(LabelsWindow3DTest, ColourThicknessAndTickTypeMenusMarkTheValueAndSetTheTarget)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    TLabelsMenus *menus = f->Menus();
    TGraph3DState &p = w->Params;
    const std::int64_t evaluated = sampled(w);
    // A colour of no swatch: "Autres couleurs..." ticked, the button shows it.
    const TColor odd = RGBColor(1, 2, 3);
    p.SetTextAxeColor(1, odd);
    Q_EMIT f->TBSubmenuItemLabelAxeColor[1]->menu()->aboutToShow();
    EXPECT_TRUE(menus->Palette()->OtherColorsItem()->isChecked());
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelAxeColor[1]), odd);
    // A swatch chosen goes to the button that opened the menu last.
    Q_EMIT f->TBSubmenuItemLabelValColor[2]->menu()->aboutToShow();
    QAction *red = nullptr;
    for (QAction *swatch : menus->Palette()->SwatchItems())
        if (TColorPaletteMenu::ItemColor(swatch) == TColor(clRed))
            red = swatch;
    ASSERT_NE(red, nullptr);
    std::int64_t redraws = w->RedrawsStarted;
    red->trigger();
    EXPECT_EQ(p.LabelsAxes[2].Color, TColor(clRed));
    EXPECT_EQ(p.TextAxes[1].Color, odd);
    EXPECT_EQ(menus->ColorFromTBSubMenuItem(f->TBSubmenuItemLabelValColor[2]), TColor(clRed));
    EXPECT_GT(w->RedrawsStarted, redraws);
    // Thickness 3 ticks the third item; the fifth sets 5.
    p.SetGradAxeThick(1, 3);
    Q_EMIT f->TBSubmenuItemLabelThickness[1]->menu()->aboutToShow();
    const QList<QAction *> widths = menus->ThicknessMenu()->actions();
    ASSERT_EQ(widths.size(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(widths[k]->isChecked(), k == 2) << k;
    widths[4]->trigger();
    EXPECT_EQ(p.GradAxes[1].Thick, 5);
    // Tick type: exactly the current one ticked; a click sets it.
    p.SetGradAxeGradType(2, 1);
    Q_EMIT f->TBSubmenuItemGraduations[2]->menu()->aboutToShow();
    const QList<QAction *> types = menus->GraduationMenu()->actions();
    ASSERT_EQ(types.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(types[k]->isChecked(), k == 1) << k;
    types[3]->trigger();
    EXPECT_EQ(p.GradAxes[2].GradType, 3);
    EXPECT_EQ(p.GradAxes[1].Thick, 5);
    EXPECT_EQ(sampled(w), evaluated);
}

TEST_F(LabelsWindow3DTest, AHiddenAxisDisablesItsControlsUntilItsBoxIsTicked)
{
    Window3D w;
    w.size(120, 90);
    w->Params.SetGradAxeVisible(1, false);
    w->TBItemToolsLabelsGraphClick(true);
    TFLabelsGraph3D *f = w->LabelsGraph3D;
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->CheckBoxBLabel[1]->isChecked());
    for (QWidget *c : std::initializer_list<QWidget *>{f->EditIncrement[1], f->EditLabelWidth[1],
                                                        f->TBSubmenuItemLabelThickness[1], f->CheckBoxGradAxeBothSide[1]})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(f->EditIncrement[0]->isEnabled());
    const std::int64_t redraws = w->RedrawsStarted;
    QTest::mouseClick(f->CheckBoxBLabel[1], Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(w->Params.GradAxes[1].Visible);
    EXPECT_TRUE(f->EditIncrement[1]->isEnabled());
    EXPECT_TRUE(f->TBSubmenuItemLabelThickness[1]->isEnabled());
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
    // The window hides the axis: the reload follows, with no redraw.
    w->Params.SetGradAxeVisible(1, false);
    const std::int64_t before = w->RedrawsStarted;
    w->RefreshLabelsToolWindow();
    EXPECT_FALSE(f->CheckBoxBLabel[1]->isChecked());
    EXPECT_FALSE(f->EditIncrement[1]->isEnabled());
    EXPECT_EQ(w->RedrawsStarted, before);
    // The close button hides it through the window's item.
    f->TBToolWindowLabelsGraph->close();
    EXPECT_FALSE(f->ToolWindowVisible());
    EXPECT_FALSE(f->ToolWindowShown);
    EXPECT_FALSE(w->TBItemLabelsGraph->isChecked());
}

TEST_F(LabelsWindow3DTest, TheReloadLeavesTheEditBeingTypedInAlone)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    w->show();
    QApplication::setActiveWindow(w.window);
    TGraph3DState &p = w->Params;
    QLineEdit *typing = f->EditLabelAxeDX[0];
    typeInto(typing, QStringLiteral("-"));
    ASSERT_EQ(QApplication::focusWidget(), typing);
    // Another change of the window (a pop-up, a document) reloads the tool window.
    p.SetTextAxeDY(0, 33);
    p.SetTextAxeValue(2, QStringLiteral("Hauteur"));
    w->RefreshLabelsToolWindow();
    EXPECT_EQ(typing->text(), QStringLiteral("-"));
    EXPECT_EQ(f->EditLabelAxeDY[0]->text(), QStringLiteral("33"));
    EXPECT_EQ(f->EditLabelAxeValue[2]->text(), QStringLiteral("Hauteur"));
    EXPECT_EQ(p.TextAxes[2].Value, QStringLiteral("Hauteur"));
    QTest::keyClicks(typing, QStringLiteral("4"));
    EXPECT_EQ(p.TextAxes[0].DX, -4);
    // Hidden, the tool window edits but never redraws.
    f->HideToolWindow();
    const std::int64_t redraws = w->RedrawsStarted;
    QTest::keyClicks(typing, QStringLiteral("5"));
    EXPECT_EQ(p.TextAxes[0].DX, -45);
    EXPECT_EQ(w->RedrawsStarted, redraws);
}

TEST_F(LabelsWindow3DTest, TheClonesToolWindowChangesOnlyTheClone)
{
    Window3D w;
    TFLabelsGraph3D *f = shown(w);
    ASSERT_NE(f, nullptr);
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    clone->TBItemToolsLabelsGraphClick(true);
    TFLabelsGraph3D *g = clone->LabelsGraph3D;
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g, f);
    EXPECT_EQ(g->FGraphiquesParent, clone);
    const QString mainTitle = w->Params.TextAxes[0].Value;
    const std::int64_t mainRedraws = w->RedrawsStarted;
    typeInto(g->EditLabelAxeValue[0], QStringLiteral("Vitesse"));
    typeInto(g->EditLabelWidth[0], QStringLiteral("40"));
    EXPECT_EQ(clone->Params.TextAxes[0].Value, QStringLiteral("Vitesse"));
    EXPECT_EQ(clone->Params.GradAxes[0].Length, 40);
    EXPECT_EQ(w->Params.TextAxes[0].Value, mainTitle);
    EXPECT_NE(w->Params.GradAxes[0].Length, 40);
    EXPECT_EQ(f->EditLabelAxeValue[0]->text(), mainTitle);
    EXPECT_EQ(w->RedrawsStarted, mainRedraws);
    delete clone;
}

} // namespace
} // namespace jorvane
