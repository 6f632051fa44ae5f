// The viewpoint dialog on a 3D window (offscreen): the zoom percentage stepped and typed, the
// target stepped at the camera's scale, the projection, "Réinitialiser", and what the window's
// camera shows while the dialog is open and after it closed.
#include "window3dfixture.h"

#include "controls/widgets/updown.h"
#include "graph3d/tools/angleedits3d.h"
#include "graph3d/tools/viewpointdialog3d.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace jorvane {
namespace {

// Drives the viewpoint form with clicks and keys and compares the text in its edits, its own
// fields and the window's Params. A test builds a Window3D, opens a form on it with chosen values,
// acts on it, then checks what changed. Angles are held in radians and shown in degrees, hence
// this factor; the zoom is held as a factor and shown as 100 / factor in percent. The window is
// declared before the form, so the form is destroyed first.
constexpr float viewDeg = float(std::numbers::pi / 180.0);

class ViewPointDialogTest : public Dialog3DFixture {
protected:
    // A form owned by the window with these values, shown.
    static std::unique_ptr<TFViewPointBox> open(Window3D &w, const TViewPointValues &v)
    {
        // The window owns the form, yet the unique_ptr deletes it, so the pointer has to die while
        // the window still exists; otherwise both would delete the form.
        auto form = std::make_unique<TFViewPointBox>(w.window);
        form->SetValues(v);
        form->show();
        return form;
    }
};

// The step is a tenth of the power of ten at or below the value: 150 gives 100, so 10. Going down
// from an exact power, the decade below counts: 100 steps by 1 to 99, and 0.1 by 0.001 to 0.099.
TEST_F(ViewPointDialogTest, TheZoomPercentageStepsByATenthOfItsLeadingDecade)
{
    Window3D w;
    const struct {
        double percent;
        Qt::Key key;
        const char *shown;
        double after;
    } cases[] = {
        {200, Qt::Key_Up, "210", 210},    {200, Qt::Key_Down, "190", 190}, {100, Qt::Key_Down, "99", 99},
        {150, Qt::Key_Up, "160", 160},    {150, Qt::Key_Down, "140", 140}, {1, Qt::Key_Down, "0.99", 0.99},
        {0.5, Qt::Key_Down, "0.49", 0.49}, {0.1, Qt::Key_Down, "0.099", 0.099},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        TViewPointValues v;
        v.ZoomFactor = float(100.0 / c.percent);
        auto form = open(w, v);
        EXPECT_EQ(form->EditZoom->text().toDouble(), c.percent);
        QTest::keyClick(form->EditZoom, c.key);
        EXPECT_EQ(form->EditZoom->text(), QString::fromLatin1(c.shown));
        EXPECT_FLOAT_EQ(form->ZoomFactor, float(100.0 / c.after));
        // The arrows beside the edit step the same way.
        (c.key == Qt::Key_Up ? form->UpDown1->ButtonUp : form->UpDown1->ButtonDown)->click();
        // Only a change of text is checked, since this second step starts from the value the key
        // left, not from c.percent.
        EXPECT_NE(form->EditZoom->text(), QString::fromLatin1(c.shown));
    }
    // 0.5 as a factor is 200 %.
    TViewPointValues half;
    half.ZoomFactor = 0.5f;
    EXPECT_EQ(open(w, half)->EditZoom->text(), QStringLiteral("200"));
}

TEST_F(ViewPointDialogTest, EnterBringsTheTypedZoomIntoItsBoundsAndClosesWithOk)
{
    Window3D w;
    // Typed 1e6 is cut to 100000 %, a factor of 100 / 100000 = 0.001; 0.05 is raised to 0.1 %, a
    // factor of 1000. 250 lies between and is kept.
    const struct {
        const char *typed, *shown;
        float factor;
    } cases[] = {{"1e6", "100000", 0.001f}, {"0.05", "0.1", 1000.0f}, {"250", "250", 0.4f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto form = open(w, {});
        typeOver(form->EditZoom, QString::fromLatin1(c.typed));
        QTest::keyClick(form->EditZoom, Qt::Key_Return);
        EXPECT_EQ(form->EditZoom->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(form->ModalResult(), mrOk);
        EXPECT_FLOAT_EQ(form->ZoomFactor, c.factor);
    }
    // Letters cannot be typed; a pasted text that is no number shows 0 and leaves the zoom.
    auto form = open(w, {});
    typeOver(form->EditZoom, QStringLiteral("abc"));
    EXPECT_EQ(form->EditZoom->text(), QStringLiteral("100"));
    // setText sends no key events, so the text gets in whole, past the refusal of typed letters.
    form->EditZoom->setText(QStringLiteral("1x"));
    QTest::keyClick(form->EditZoom, Qt::Key_Return);
    EXPECT_EQ(form->EditZoom->text(), QStringLiteral("0"));
    EXPECT_NE(form->ModalResult(), mrOk);
    EXPECT_EQ(form->ZoomFactor, 1.0f);
}

TEST_F(ViewPointDialogTest, TheTargetStepsByATenthOfTheVisibleUnit)
{
    Window3D w;
    // The step is a tenth of the leading decade of 1 / scale: for 4 that is 0.25, decade 0.1, step
    // 0.01; for 0.01 it is 100, step 10.
    const struct {
        float scale, step;
    } cases[] = {{1.0f, 0.1f}, {0.01f, 10.0f}, {4.0f, 0.01f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        w->Params.CameraScale = c.scale;
        auto form = open(w, {});
        form->UpDownXCible->ButtonUp->click();
        EXPECT_FLOAT_EQ(form->TargetX, c.step);
        EXPECT_FLOAT_EQ(w->Params.TargetPositionX, c.step); // previewed
        QTest::keyClick(form->EditZCible, Qt::Key_Down);
        EXPECT_FLOAT_EQ(form->TargetZ, -c.step);
        EXPECT_EQ(form->EditZCible->text().toFloat(), -c.step);
    }
    // A typed coordinate is read on Enter (8 digits kept though four are shown), letters refused.
    auto form = open(w, {});
    typeOver(form->EditYCible, QStringLiteral("2,123456x"));
    QTest::keyClick(form->EditYCible, Qt::Key_Return);
    EXPECT_EQ(form->EditYCible->text(), QStringLiteral("2.123"));
    EXPECT_FLOAT_EQ(form->TargetY, 2.123456f);
    // OK must not read the rounded 2.123 back from the edit, or the digits kept by Enter would be
    // lost.
    form->ButtonOk->click();
    EXPECT_FLOAT_EQ(form->TargetY, 2.123456f);
    EXPECT_FLOAT_EQ(w->Params.TargetPositionY, 2.123456f);
}

TEST_F(ViewPointDialogTest, TheProjectionAndTypedAnglesMoveTheCameraAtOnce)
{
    Window3D w;
    TGraph3DState &p = w->Params;
    p.CameraPositionX = 0;
    p.CameraPositionY = 0;
    p.CameraPositionZ = 10;
    TViewPointValues v;
    v.TetaAngle = 0;
    auto form = open(w, v);
    // At the pole phi means nothing.
    EXPECT_FALSE(form->Angles->EditPhi->isEnabled());
    // cacheKey changes when a Qt picture's content does, so a different key after the click shows
    // that the window was redrawn.
    const qint64 painted = w->ImageGraphique ? w->ImageGraphique->Picture.cacheKey() : 0;
    QTest::mouseClick(form->RadioButtonOrthogonal, Qt::LeftButton);
    EXPECT_EQ(form->ProjectionMode, 1);
    EXPECT_EQ(p.CameraProjectionMode, 1);
    EXPECT_NE(w->ImageGraphique->Picture.cacheKey(), painted);
    QTest::mouseClick(form->RadioButtonPerspective, Qt::LeftButton);
    EXPECT_EQ(p.CameraProjectionMode, 0);
    // A typed teta reaches the window without Enter, at the camera's distance.
    typeAngle(form->Angles->EditTeta, QStringLiteral("90"));
    EXPECT_FLOAT_EQ(p.CameraAnglesTeta, 90 * viewDeg);
    // The camera started 10 from the target, so teta 90° puts it at x = 10 · sin 90° = 10 and z =
    // 10 · cos 90° = 0, looking back along -x. A tolerance is needed because the float for 90° has
    // a tiny cosine, not an exact zero.
    EXPECT_NEAR(p.CameraPositionX, 10, 1e-5);
    EXPECT_NEAR(p.CameraPositionZ, 0, 1e-5);
    EXPECT_NEAR(p.CameraDirectionX, -1, 1e-6);
    EXPECT_TRUE(form->Angles->EditPhi->isEnabled());
}

TEST_F(ViewPointDialogTest, ReinitialiserPutsTheCameraBackButKeepsTheProjection)
{
    Window3D w;
    TViewPointValues v;
    // The angles, zoom and target x start away from their reset values, so one that the reset
    // missed would show below.
    v.TetaAngle = 40 * viewDeg;
    v.PhiAngle = 20 * viewDeg;
    v.PsiAngle = 10 * viewDeg;
    v.ZoomFactor = 0.25f;
    v.TargetX = 3;
    v.ProjectionMode = 1;
    auto form = open(w, v);
    EXPECT_TRUE(form->ButtonReinit->isEnabled());
    form->ButtonReinit->click();
    for (QLineEdit *e : {form->EditXCible, form->EditYCible, form->EditZCible})
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    for (QLineEdit *e : {form->Angles->EditTeta, form->Angles->EditPhi, form->Angles->EditPsi})
        EXPECT_EQ(e->text(), QStringLiteral("0 °"));
    EXPECT_EQ(form->EditZoom->text(), QStringLiteral("100"));
    const TViewPointValues after = form->Values();
    EXPECT_EQ(after.TetaAngle, 0);
    EXPECT_EQ(after.PhiAngle, 0);
    EXPECT_EQ(after.PsiAngle, 0);
    EXPECT_EQ(after.ZoomFactor, 1);
    EXPECT_EQ(after.TargetX, 0);
    EXPECT_EQ(after.ProjectionMode, 1);
    // The projection is still 1, so it does not count towards enabling the button.
    EXPECT_FALSE(form->ButtonReinit->isEnabled());
    EXPECT_FALSE(form->Angles->EditPhi->isEnabled());
    EXPECT_EQ(w->Params.ZoomFactor, 1.0);
    // A factor out of (1e-16, 1e16) is not taken.
    form->SetZoomFactor(1e17f);
    form->SetZoomFactor(0);
    EXPECT_EQ(form->ZoomFactor, 1.0f);
}

} // namespace
} // namespace jorvane
