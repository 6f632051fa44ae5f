// The light and viewpoint commands of the scene menu, on the main window and its clone
// (offscreen): the dialog filled from the window, its values applied after Ok and Cancel alike,
// Cancel putting back what the preview changed, and an untouched dialog changing nothing.
#include "window3dfixture.h"

#include "controls/colors/colorpalettemenu.h"
#include "controls/colors/colorscontainer.h"
#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/lightdialog3d.h"
#include "graph3d/tools/viewpointdialog3d.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <numbers>

namespace jorvane {
namespace {

constexpr float lvDeg = float(std::numbers::pi / 180.0);

class LightView3DTest : public Colour3DFixture {
protected:
    // The dialog of the command answered by answer (shown first).
    template <class Form>
    static void answering(const std::function<void(Form &)> &answer, const std::function<void()> &command)
    {
        int dialogs = 0;
        setModalFormRunner([&](TModalForm &f) {
            if (auto *form = dynamic_cast<Form *>(&f)) {
                ++dialogs;
                form->show();
                answer(*form);
            }
            return int(mrCancel);
        });
        command();
        EXPECT_EQ(dialogs, 1);
        setModalFormRunner(nullptr);
    }
    // "modifier..." of a submenu of the scene menu.
    template <class Form>
    static void viaSceneMenu(TFGraphiques3D *w, const char *item, const std::function<void(Form &)> &answer)
    {
        w->PopupHooks.Exec = [item](QMenu *menu, QPoint) {
            if (QAction *a = menu->findChild<QAction *>(QLatin1String(item)))
                a->trigger();
        };
        answering<Form>(answer, [w] {
            bool over = false;
            w->ImageGraphiquePopups(100, 75, over, true);
        });
    }
    static qint64 painted(TFGraphiques3D *w) { return w->ImageGraphique->Picture.cacheKey(); }
    // A camera at distance 10 whose position agrees with its angles.
    static void placeCamera(TGraph3DState &p, float teta, float phi)
    {
        p.CameraAnglesTeta = teta;
        p.CameraAnglesPhi = phi;
        p.CameraPositionX = 10 * std::sin(teta) * std::cos(phi);
        p.CameraPositionY = 10 * std::sin(teta) * std::sin(phi);
        p.CameraPositionZ = 10 * std::cos(teta);
    }
};

TEST_F(LightView3DTest, AnUntouchedViewpointDialogLeavesTheWindowUnmarkedAndUndrawn)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        Window3D w;
        w.size(200, 150);
        TGraph3DState &p = w->Params;
        // A zoom that no single holds exactly.
        p.ZoomFactor = 0.81;
        p.CameraScale = float(1 / 0.81);
        placeCamera(p, 50 * lvDeg, 20 * lvDeg);
        w->QuickRedrawFromCacheNow();
        const qint64 before = painted(w.window);
        const int marks = modified.Count;
        // (The scene menu draws its highlights: the command is run on its own.)
        answering<TFViewPointBox>(
            [ok](TFViewPointBox &f) {
                EXPECT_EQ(f.EditZoom->text(), QStringLiteral("123.457"));
                (ok ? f.ButtonOk : f.ButtonCancel)->click();
            },
            [&w] { w->TBItemPopupViewPointModifyClick(); });
        EXPECT_EQ(modified.Count, marks);
        EXPECT_EQ(painted(w.window), before);
        EXPECT_EQ(p.ZoomFactor, 0.81);
    }
}

TEST_F(LightView3DTest, CancelPutsBackTheCameraThePreviewMoved)
{
    Window3D w;
    TGraph3DState &p = w->Params;
    placeCamera(p, 60 * lvDeg, 30 * lvDeg);
    p.TargetPositionX = 1;
    p.TargetPositionY = 2;
    p.TargetPositionZ = 3;
    const float teta = p.CameraAnglesTeta, phi = p.CameraAnglesPhi;
    const float x = p.CameraPositionX, y = p.CameraPositionY, z = p.CameraPositionZ;
    const qint64 shown = painted(w.window);
    viaSceneMenu<TFViewPointBox>(w.window, "TBItemPopupViewPointModify", [&](TFViewPointBox &f) {
        f.Angles->UpDownTeta->ButtonUp->click();
        QTest::keyClick(f.EditZoom, Qt::Key_Up);
        f.UpDownXCible->ButtonUp->click();
        QTest::mouseClick(f.RadioButtonOrthogonal, Qt::LeftButton);
        // The window follows each change: 100 % goes up to 200 %, where the target steps by
        // a hundredth.
        EXPECT_FLOAT_EQ(p.CameraAnglesTeta, 61 * lvDeg);
        EXPECT_EQ(p.ZoomFactor, 0.5);
        EXPECT_FLOAT_EQ(p.TargetPositionX, 1.01f);
        EXPECT_EQ(p.CameraProjectionMode, 1);
        f.ButtonCancel->click();
    });
    EXPECT_EQ(p.CameraAnglesTeta, teta);
    EXPECT_EQ(p.CameraAnglesPhi, phi);
    EXPECT_EQ(p.ZoomFactor, 1.0);
    EXPECT_EQ(p.CameraScale, 1.0f);
    EXPECT_EQ(p.TargetPositionX, 1.0f);
    EXPECT_EQ(p.CameraProjectionMode, 0);
    EXPECT_NEAR(p.CameraPositionX, x, 1e-5);
    EXPECT_NEAR(p.CameraPositionY, y, 1e-5);
    EXPECT_NEAR(p.CameraPositionZ, z, 1e-5);
    EXPECT_NE(painted(w.window), shown);
}

TEST_F(LightView3DTest, OkAppliesTheAnglesAndACameraAtItsTargetKeepsItsDirection)
{
    Window3D w;
    TGraph3DState &p = w->Params;
    p.CameraPositionX = p.CameraPositionY = p.CameraPositionZ = 0;
    p.CameraDirectionX = 0;
    p.CameraDirectionY = 1;
    p.CameraDirectionZ = 0;
    const int marks = modified.Count;
    // A drawing tool in hand: Ok puts the mouse back in normal mode, and the release that
    // follows the dialog does not turn the view (the drag starts where the pointer is).
    ASSERT_TRUE(w->ArmToolByCode(24));
    ASSERT_NE(w->MouseToolMode, 0);
    w->MouseDownX = w->MouseDownY = -32000;
    viaSceneMenu<TFViewPointBox>(w.window, "TBItemPopupViewPointModify", [](TFViewPointBox &f) {
        typeAngle(f.Angles->EditTeta, QStringLiteral("45"));
        QTest::keyClick(f.Angles->EditTeta, Qt::Key_Return); // read, then Ok
        EXPECT_EQ(f.ModalResult(), mrOk);
    });
    EXPECT_EQ(w->MouseToolMode, 0);
    const QPoint pointer = w->ImageGraphique->mapFromGlobal(QCursor::pos());
    EXPECT_EQ(QPoint(w->MouseDownX, w->MouseDownY), pointer);
    EXPECT_FLOAT_EQ(p.CameraAnglesTeta, 45 * lvDeg);
    EXPECT_EQ(p.CameraDirectionX, 0);
    EXPECT_EQ(p.CameraDirectionY, 1);
    EXPECT_EQ(p.CameraDirectionZ, 0);
    EXPECT_EQ(p.CameraPositionX, 0);
    EXPECT_GT(modified.Count, marks);
}

TEST_F(LightView3DTest, TheLightDialogAppliesAfterOkAndPutsTheLightBackAfterCancel)
{
    Window3D w;
    TGraph3DState &p = w->Params;
    p.LightSourcex = 3;
    p.LightSourcey = 0;
    p.LightSourcez = 4;
    p.LightSourcepx = -0.6f;
    p.LightSourcepy = 0;
    p.LightSourcepz = -0.8f;
    p.LightSourceConstAttenuation = 1.0f;
    p.LightSourceDiffuseColor = clWhite;
    std::int64_t afterPreviews = 0;
    viaSceneMenu<TFLightSourceBox>(w.window, "TBItemPopupLightModify", [&](TFLightSourceBox &f) {
        EXPECT_EQ(f.EditPower->text(), QStringLiteral("50"));
        EXPECT_EQ(f.Angles->EditTeta->text(), QStringLiteral("36.87 °"));
        f.EditPower->selectAll();
        QTest::keyClicks(f.EditPower, QStringLiteral("25"));
        f.Angles->UpDownPhi->ButtonUp->click();
        w->ColorPalette->SwatchItems().at(1)->trigger();
        EXPECT_FLOAT_EQ(p.LightSourceConstAttenuation, 1.5f);
        EXPECT_LT(p.LightSourcepy, -0.01); // turned round z, still towards the origin
        EXPECT_NEAR(p.LightSourcepx * p.LightSourcex + p.LightSourcepy * p.LightSourcey + p.LightSourcepz * p.LightSourcez,
                    -5, 1e-5);
        afterPreviews = w->RedrawsStarted;
        f.ButtonCancel->click();
    });
    // One full redraw gives the light back.
    EXPECT_EQ(w->RedrawsStarted, afterPreviews + 1);
    EXPECT_EQ(p.LightSourceConstAttenuation, 1.0f);
    EXPECT_EQ(p.LightSourceDiffuseColor, clWhite);
    EXPECT_NEAR(p.LightSourcex, 3, 1e-5);
    EXPECT_NEAR(p.LightSourcey, 0, 1e-5);
    EXPECT_NEAR(p.LightSourcez, 4, 1e-5);
    EXPECT_EQ(p.LightSourcepx, -0.6f);

    // Ok: the power typed, the light switched off.
    viaSceneMenu<TFLightSourceBox>(w.window, "TBItemPopupLightModify", [](TFLightSourceBox &f) {
        f.EditPower->selectAll();
        QTest::keyClicks(f.EditPower, QStringLiteral("25"));
        f.CheckBoxShining->click();
        f.ButtonOk->click();
    });
    EXPECT_FLOAT_EQ(p.LightSourceConstAttenuation, 1.5f);
    EXPECT_FALSE(p.LightSourceShining);
    // The light points at the origin from where it stands.
    EXPECT_NEAR(p.LightSourcepx, -0.6, 1e-6);
    EXPECT_NEAR(p.LightSourcepy, 0, 1e-6);
    EXPECT_NEAR(p.LightSourcepz, -0.8, 1e-6);
}

TEST_F(LightView3DTest, AnUntouchedLightDialogLeavesTheLightWhereItWas)
{
    // A light whose place its angles only give back to a rounding, and a light at the origin
    // whose angles are those of the way it shines.
    const struct {
        float x, y, z, px, py, pz;
        const char *teta;
    } cases[] = {{1, 2, 3, -0.2672612f, -0.5345225f, -0.8017837f, "36.7 °"}, {0, 0, 0, 0, 0, -1, "0 °"}};
    for (const auto &c : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(ok);
            Window3D w;
            TGraph3DState &p = w->Params;
            p.LightSourcex = c.x;
            p.LightSourcey = c.y;
            p.LightSourcez = c.z;
            p.LightSourcepx = c.px;
            p.LightSourcepy = c.py;
            p.LightSourcepz = c.pz;
            p.LightSourceConstAttenuation = 0.9f; // 55 %
            const std::int64_t redraws = w->RedrawsStarted;
            const int marks = modified.Count;
            answering<TFLightSourceBox>(
                [&](TFLightSourceBox &f) {
                    EXPECT_EQ(f.Angles->EditTeta->text(), QString::fromUtf8(c.teta));
                    EXPECT_EQ(f.EditPower->text(), QStringLiteral("55"));
                    (ok ? f.ButtonOk : f.ButtonCancel)->click();
                },
                [&w] { w->TBItemPopupLightModifyClick(); });
            EXPECT_EQ(w->RedrawsStarted, redraws);
            EXPECT_EQ(p.LightSourcex, c.x);
            EXPECT_EQ(p.LightSourcey, c.y);
            EXPECT_EQ(p.LightSourcez, c.z);
            EXPECT_EQ(p.LightSourcepz, c.pz);
            EXPECT_FLOAT_EQ(p.LightSourceConstAttenuation, 0.9f);
            EXPECT_EQ(modified.Count, marks);
        }
    }
}

TEST_F(LightView3DTest, TheCloneOpensTheDialogsOnItsOwnCameraLightAndSwatches)
{
    Window3D w;
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    TColor picked = 0;
    viaSceneMenu<TFLightSourceBox>(clone, "TBItemPopupLightModify", [&](TFLightSourceBox &f) {
        EXPECT_EQ(f.FGraphiquesParent, clone);
        QAction *swatch = clone->ColorPalette->SwatchItems().at(2);
        picked = TColorPaletteMenu::ItemColor(swatch);
        swatch->trigger();
        f.ButtonOk->click();
    });
    EXPECT_EQ(clone->Params.LightSourceDiffuseColor, picked);
    EXPECT_NE(w->Params.LightSourceDiffuseColor, picked);
    viaSceneMenu<TFViewPointBox>(clone, "TBItemPopupViewPointModify", [](TFViewPointBox &f) {
        QTest::mouseClick(f.RadioButtonOrthogonal, Qt::LeftButton);
        f.ButtonOk->click();
    });
    EXPECT_EQ(clone->Params.CameraProjectionMode, 1);
    EXPECT_EQ(w->Params.CameraProjectionMode, 0);
}

} // namespace
} // namespace jorvane
