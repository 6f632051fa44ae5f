// The light-source dialog on a 3D window (offscreen): the power percentage and its bounds, the
// angles moving the light round the origin, "Active", the window's colour list, and the window's
// light followed while the dialog is open.
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/colors/mycolordialog.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/lightdialog3d.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace jorvane {
namespace {

constexpr float lightDeg = float(std::numbers::pi / 180.0);

class LightDialogTest : public Colour3DFixture {
protected:
    static std::unique_ptr<TFLightSourceBox> open(TFGraphiques3D *w, const TLightSourceValues &v)
    {
        auto form = std::make_unique<TFLightSourceBox>(w);
        form->SetValues(v);
        form->show();
        return form;
    }
    static void placeLight(TGraph3DState &p, float x, float y, float z)
    {
        p.LightSourcex = x;
        p.LightSourcey = y;
        p.LightSourcez = z;
    }
};

TEST_F(LightDialogTest, ThePowerIsAWholePercentageFromOneToNinetyNine)
{
    Window3D w;
    TLightSourceValues v;
    v.Power = 1.0f - 1.0f * 0.5f; // constant attenuation 1.0
    auto form = open(w.window, v);
    EXPECT_EQ(form->EditPower->text(), QStringLiteral("50"));
    const struct {
        const char *typed, *shown;
        float attenuation;
    } cases[] = {{"0", "1", 1.98f}, {"150", "99", 0.02f}, {"25", "25", 1.5f}, {"7", "7", 1.86f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        typeOver(form->EditPower, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->EditPower->text(), QString::fromLatin1(c.shown));
        EXPECT_NEAR(w->Params.LightSourceConstAttenuation, c.attenuation, 1e-6); // previewed
    }
    // Signs and letters are refused; the arrows step by one.
    QTest::keyClicks(form->EditPower, QStringLiteral("-a+"));
    EXPECT_EQ(form->EditPower->text(), QStringLiteral("7"));
    form->UpDownPower->ButtonUp->click();
    EXPECT_EQ(form->EditPower->text(), QStringLiteral("8"));
    EXPECT_FLOAT_EQ(form->Power, 0.08f);
    // Enter in the power edit closes the dialog with Ok.
    QTest::keyClick(form->EditPower, Qt::Key_Return);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(LightDialogTest, TheAnglesMoveTheLightRoundTheOriginAndPointItThere)
{
    Window3D w;
    TGraph3DState &p = w->Params;
    placeLight(p, 0, 0, 5);
    TLightSourceValues v;
    w->LightSourceAngles(v.TetaAngle, v.PhiAngle);
    EXPECT_EQ(v.TetaAngle, 0);
    auto form = open(w.window, v);
    EXPECT_EQ(form->Angles->EditTeta->text(), QStringLiteral("0 °"));
    EXPECT_FALSE(form->Angles->EditPhi->isEnabled());
    typeAngle(form->Angles->EditTeta, QStringLiteral("90"));
    EXPECT_TRUE(form->Angles->EditPhi->isEnabled());
    // Its distance kept, the light is on the x axis and shines along -x.
    EXPECT_NEAR(p.LightSourcex, 5, 1e-5);
    EXPECT_NEAR(p.LightSourcey, 0, 1e-5);
    EXPECT_NEAR(p.LightSourcez, 0, 1e-5);
    EXPECT_NEAR(p.LightSourcepx, -1, 1e-6);
    EXPECT_NEAR(p.LightSourcepy, 0, 1e-6);
    EXPECT_NEAR(p.LightSourcepz, 0, 1e-6);
    // Teta steps by 1°, phi by 2°; past 180° teta comes round to 1°.
    form->Angles->UpDownPhi->ButtonUp->click();
    EXPECT_EQ(form->Angles->EditPhi->text(), QStringLiteral("2 °"));
    typeAngle(form->Angles->EditTeta, QStringLiteral("180"));
    form->Angles->UpDownTeta->ButtonUp->click();
    EXPECT_EQ(form->Angles->EditTeta->text(), QStringLiteral("1 °"));
    EXPECT_NEAR(form->Angles->TetaAngle, 1 * lightDeg, 1e-6);
    EXPECT_NEAR(std::hypot(std::hypot(p.LightSourcex, p.LightSourcey), p.LightSourcez), 5, 1e-5);
    // Enter in an angle edit reads it and closes the dialog with Ok.
    typeAngle(form->Angles->EditPhi, QStringLiteral("30"));
    QTest::keyClick(form->Angles->EditPhi, Qt::Key_Return);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FLOAT_EQ(form->Values().PhiAngle, 30 * lightDeg);
}

TEST_F(LightDialogTest, UntickingActiveDisablesEveryLightControl)
{
    Window3D w;
    TLightSourceValues v;
    v.TetaAngle = 45 * lightDeg;
    auto form = open(w.window, v);
    EXPECT_EQ(form->CheckBoxShining->text(), QStringLiteral("Active"));
    QTest::mouseClick(form->CheckBoxShining, Qt::LeftButton, {}, QPoint(5, form->CheckBoxShining->height() / 2));
    EXPECT_EQ(form->CheckBoxShining->text(), QStringLiteral("Inactive"));
    for (QWidget *c : std::initializer_list<QWidget *>{form->EditPower, form->UpDownPower, form->Angles->EditTeta,
                                                       form->Angles->EditPhi, form->Angles->UpDownPhi,
                                                       form->TBToolbarColor1})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->Params.LightSourceShining); // shown at once
    form->ButtonOk->click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(form->Values().Shining);
}

TEST_F(LightDialogTest, TheColourComesFromTheWindowsListAndAnOtherOneJoinsIt)
{
    Window3D w;
    TLightSourceValues v;
    v.DiffuseColor = clWhite;
    auto form = open(w.window, v);
    QAction *red = nullptr;
    for (QAction *s : w->ColorPalette->SwatchItems())
        if (TColorPaletteMenu::ItemColor(s) == clRed)
            red = s;
    ASSERT_NE(red, nullptr);
    const std::int64_t redraws = w->RedrawsStarted;
    red->trigger();
    EXPECT_EQ(form->DiffuseColor, clRed);
    EXPECT_EQ(w->Params.LightSourceDiffuseColor, clRed);
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
    red->trigger(); // the same colour again: nothing to draw
    EXPECT_EQ(w->RedrawsStarted, redraws + 1);
    // "Autres couleurs...": the chooser's colour is the light's and joins the palette.
    const TColor own = RGBColor(12, 34, 56);
    ASSERT_FALSE(ColorsContainer().Colors.contains(own));
    setModalFormRunner([&](TModalForm &f) {
        if (auto *box = dynamic_cast<TMyColorBox *>(&f)) {
            box->ChosenColor = own;
            return int(mrOk);
        }
        return int(mrCancel);
    });
    w->ColorPalette->OtherColorsItem()->trigger();
    EXPECT_EQ(form->DiffuseColor, own);
    EXPECT_EQ(w->Params.LightSourceDiffuseColor, own);
    EXPECT_TRUE(ColorsContainer().Colors.contains(own));
    // Once the dialog is gone the list works for the window again.
    form.reset();
    w->ColorPalette->SwatchItems().first()->trigger();
    EXPECT_EQ(w->Params.LightSourceDiffuseColor, own);
}

} // namespace
} // namespace jorvane
