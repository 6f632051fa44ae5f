// The mouse on the 3D picture without OpenGL (offscreen): the drag that turns the view, the
// target tool, the surface tools beside every surface, the readout, the context menu's guard,
// and the headless driver's mouse file.
#include "driver3dfixture.h"
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "common/program/dialogs.h"

#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace jorvane {
namespace {

// Checks how presses, moves and releases on the 3D picture change the camera, the target, the
// armed tool and the readouts when no scene can be rendered. The helpers turn pixel positions into
// Qt mouse events which the picture handles before the call returns, so a test can read the
// window's state right after a step. A gesture is a press, one or more drags and a release, in
// that order. The last two tests write gestures to a file, run the driver on it and read the JSON
// lines it prints.
constexpr double Degree = std::numbers::pi / 180.0;

class Mouse3DTest : public Window3DFixture {
protected:
    // As Qt defines them, b is the button that changed and held the buttons down afterwards: a
    // press passes its button twice, a drag names no changed button, and a release leaves none
    // held.
    void send(Window3D &w, QEvent::Type type, int x, int y, Qt::MouseButton b, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(x, y), w->ImageGraphique->mapToGlobal(QPointF(x, y)), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ImageGraphique, &e);
    }
    void press(Window3D &w, int x, int y, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, x, y, b, b); }
    void drag(Window3D &w, int x, int y) { send(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void release(Window3D &w, int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        send(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
    }
    // The camera placed at (teta, phi) from the z axis, r away from its target.
    static void placeCamera(Window3D &w, double teta, double phi, double r)
    {
        TGraph3DState &p = w->Params;
        // Position and angles give the same direction twice, so both are written and must agree:
        // teta 60 and phi 30 degrees with r 10 give about (7.5, 4.33, 5). The formula measures
        // from the origin.
        p.CameraPositionX = float(r * std::sin(teta) * std::cos(phi));
        p.CameraPositionY = float(r * std::sin(teta) * std::sin(phi));
        p.CameraPositionZ = float(r * std::cos(teta));
        p.SetCameraAnglesTeta(float(teta));
        p.SetCameraAnglesPhi(float(phi));
    }
};

TEST_F(Mouse3DTest, TheReadoutIsCutToTenCharactersButKeepsAnExponentWhole)
{
    // Plain numbers fill ten characters with zeros. With an exponent the mantissa gives way:
    // 123456 keeps three digits and -2.5e-7 two. Width decides what counts as zero: 1e-12 over 4
    // reads as 0, while -2.5e-7 is a quarter of its width and is kept.
    const struct {
        double Value, Width;
        const char *Text;
    } cases[] = {
        {-1.5, 4, "x=-1.50000"},
        {12.25, 40, "x=+12.2500"},
        {0, 4, "x=+0.00000"},
        {1e-12, 4, "x=+0.00000"},
        {123456, 1e6, "x=+1.23E005"},
        {-2.5e-7, 1e-6, "x=-2.5E-007"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFGraphiques3D::CoordinateText3D('x', c.Value, c.Width), QString::fromLatin1(c.Text)) << c.Value;
    // Over the picture: 401 columns over -2 .. 2, 201 rows over -1 .. 1.
    Window3D w;
    w.size(401, 201);
    TGraph3DState &p = w->Params;
    p.SetXMin(-2);
    p.SetXMax(2);
    p.SetYMin(-1);
    p.SetYMax(1);
    w->QuickBmpDrawing();
    // Column 250 gives -2 + 250 * 4 / 400 = 0.5, and row 100, halfway down, gives 1 - 100 * 2 /
    // 200 = 0. No button is held, so this is a plain hover.
    send(w, QEvent::MouseMove, 250, 100, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->Editx->text(), QStringLiteral("x=+0.50000"));
    EXPECT_EQ(w->Edity->text(), QStringLiteral("y=+0.00000"));
    EXPECT_EQ(w->Editi->text(), QStringLiteral("i=250"));
    EXPECT_EQ(w->editj->text(), QStringLiteral("j=100"));
}

TEST_F(Mouse3DTest, AHorizontalDragTurnsNothingUntilTheRowChangesThenTheWholeWay)
{
    Window3D w;
    w.size(320, 240);
    placeCamera(w, 60 * Degree, 30 * Degree, 10);
    press(w, 100, 100);
    drag(w, 120, 100);
    drag(w, 150, 100);
    EXPECT_NEAR(w->Params.CameraAnglesTeta, 60 * Degree, 1e-5);
    EXPECT_NEAR(w->Params.CameraAnglesPhi, 30 * Degree, 1e-5);
    // Down by 10: the view rises 10 degrees and the whole 50 pixels turn it at once.
    const int modified0 = modified.Count;
    drag(w, 150, 110);
    EXPECT_NEAR(w->Params.CameraAnglesTeta, 50 * Degree, 1e-5);
    // The turn is counted from the press, one degree a pixel: 30 - 50 = -20, which is stored as
    // 340 because phi is brought back into a full turn.
    EXPECT_NEAR(w->Params.CameraAnglesPhi, (30 - 50 + 360) * Degree, 1e-5);
    EXPECT_GT(modified.Count, modified0);
    const double r = std::hypot(w->Params.CameraPositionX, w->Params.CameraPositionY, w->Params.CameraPositionZ);
    EXPECT_NEAR(r, 10, 1e-4);
    release(w, 150, 110);
    EXPECT_FALSE(w->Overlay.ViewRotating);
    EXPECT_EQ(w->MouseToolMode, 0);
}

TEST_F(Mouse3DTest, AtAPoleOnlyTetaMoves)
{
    Window3D w;
    w.size(320, 240);
    placeCamera(w, 15 * Degree, 70 * Degree, 8);
    press(w, 100, 100);
    drag(w, 140, 130); // 30 degrees up past the pole, and a turn of 40
    // 15 - 30 would give -15 degrees, so teta stops at exactly 0. Phi keeps its 70 degrees even
    // though the pointer also moved 40 columns.
    EXPECT_EQ(w->Params.CameraAnglesTeta, 0.0f);
    EXPECT_NEAR(w->Params.CameraAnglesPhi, 70 * Degree, 1e-5);
    release(w, 140, 130);
}

TEST_F(Mouse3DTest, TheTargetToolMovesTheTargetOnceAcrossTheViewAndEndsInNormalMode)
{
    Window3D w;
    w.size(320, 240);
    placeCamera(w, 60 * Degree, 30 * Degree, 10);
    ASSERT_TRUE(w->ArmToolByCode(7));
    press(w, 100, 100);
    EXPECT_TRUE(w->Scene.Target->ShowAxes);
    drag(w, 130, 140);
    const TGraph3DState &p = w->Params;
    // 0.25 / distance of a unit per pixel, across the view: perpendicular to the line of sight.
    const TSceneVector moved{p.TargetPositionX, p.TargetPositionY, p.TargetPositionZ};
    // The pointer moved by (30, 40), 50 pixels in a straight line, so the target goes 0.025 * 50 =
    // 1.25 units. Its position can be read as the displacement because it started at the origin.
    EXPECT_NEAR(SceneLength(moved), 0.25 / 10 * 50, 1e-4);
    EXPECT_NEAR(SceneDot(moved, TSceneVector{p.CameraPositionX, p.CameraPositionY, p.CameraPositionZ}), 0, 1e-4);
    release(w, 130, 140);
    EXPECT_EQ(w->MouseToolMode, 0);
    EXPECT_FALSE(w->Scene.Target->ShowAxes);
}

TEST_F(Mouse3DTest, ASurfaceToolBesideEverySurfaceDoesNothingAndEndsInNormalMode)
{
    for (int tool : {3, 4, 5, 6}) {
        Window3D w;
        w.size(320, 240);
        w.type(QStringLiteral("x+y"));
        ASSERT_EQ(w->NbFComposite(), 1);
        const CFcomposite &f = *w->Functions.Functions[0];
        const float before[6] = {f.XOrigine, f.YOrigine, f.ZOrigine, f.TetaAngle, f.PhiAngle, f.PsiAngle};
        ASSERT_TRUE(w->ArmToolByCode(tool));
        // Without OpenGL no surface is ever under the pointer.
        press(w, 160, 120);
        EXPECT_EQ(w->FunctionUnderMouse, -1);
        drag(w, 190, 150);
        release(w, 190, 150);
        const float after[6] = {f.XOrigine, f.YOrigine, f.ZOrigine, f.TetaAngle, f.PhiAngle, f.PsiAngle};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(after[k], before[k]) << tool;
        EXPECT_EQ(w->MouseToolMode, 0) << tool;
    }
}

TEST_F(Mouse3DTest, AMenuOrPanelThatThrowsLeavesThePictureFreeAndNoHitRemembered)
{
    Window3D w;
    w.size(320, 240);
    // A text under the point: its panel opens instead of the scene menu, and fails.
    w->OverlayHooks.ObjectsUnderPoint = [](int, int, TPopupHit3D &hit) {
        hit.Flags[TPopupHit3D::FlagText] = true;
        hit.TextIndex = 0;
    };
    bool menu = false;
    w->PopupHooks.Exec = [&menu](QMenu *, QPoint) { menu = true; };
    bool openWhilePanel = false;
    // Records, while the panel opens, that the guard is up and that the hit is both passed in and
    // remembered by the window, then fails.
    w->OverlayHooks.OpenObjectPanel = [&](const TPopupHit3D &hit, QPoint) {
        openWhilePanel = w->Overlay.PopupOpen && hit.Flags[TPopupHit3D::FlagText] && w->PopupHit.TextIndex == 0;
        throw std::runtime_error("panel");
    };
    // The exception must reach the caller, yet the guard, the button flag and the remembered hit
    // are reset on the way. A guard left up would report a popup that is gone.
    EXPECT_THROW(w->FGraphiques_OnMouseDown(Qt::RightButton, 50, 60), std::runtime_error);
    EXPECT_TRUE(openWhilePanel);
    EXPECT_FALSE(menu);
    EXPECT_FALSE(w->Overlay.PopupOpen);
    EXPECT_FALSE(w->Overlay.MouseButtonDown);
    EXPECT_FALSE(w->PopupHit.Flags[TPopupHit3D::FlagText]);
    EXPECT_EQ(w->PopupHit.TextIndex, -1);
}

TEST_F(Mouse3DTest, TheDriverTurnsTheViewByTheMouseFileAndEndsWithTheCamera)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("drag.txt"));
    {
        // The inner block closes the file, which writes out its buffered text before the driver
        // opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("press 300 200\nmove 340 200\nmove 360 200\nmove 360 230\nrelease 360 230\ntool 7\nmove 1 1\n"
                "tool 99\n");
    }
    const Driver3DRun run = RunDriver3D({QStringLiteral("--mouse"), file}, "", QStringLiteral("offscreen"));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.constData();
    // Eight commands and the closing camera line. The unknown tool 99 gets a line of its own, with
    // an error, and does not stop the run: the exit code stays 0.
    ASSERT_EQ(run.Lines.size(), 9);
    EXPECT_EQ(run.Lines[0][QStringLiteral("cursor")].toInt(), crMyCross);
    EXPECT_EQ(run.Lines[2][QStringLiteral("cursor")].toInt(), crRotGraph);
    EXPECT_EQ(run.Lines[2][QStringLiteral("i")].toString(), QStringLiteral("i=360"));
    // This line answers the move that follows "tool 7": without a press the tool stays armed, and
    // the target checked below is still at the origin.
    EXPECT_EQ(run.Lines[6][QStringLiteral("tool")].toInt(), 7);
    EXPECT_EQ(run.Lines[7][QStringLiteral("error")].toString(), QStringLiteral("commande inconnue"));
    const QJsonArray camera = run.Lines[8][QStringLiteral("camera")].toArray();
    ASSERT_EQ(camera.size(), 3);
    // From (8, 8, 6): 30 degrees nearer the top, turned 60 degrees clockwise seen from above.
    EXPECT_NEAR(camera[0].toDouble(), std::acos(6 / std::sqrt(164.0)) - 30 * Degree, 1e-5);
    EXPECT_NEAR(camera[1].toDouble(), (45 - 60 + 360) * Degree, 1e-5);
    EXPECT_EQ(run.Lines[8][QStringLiteral("target")].toArray(), (QJsonArray{0, 0, 0}));
}

TEST_F(Mouse3DTest, TheDriverDrawsARectangleWithItsToolListsItAndEndsWithTheCamera)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("rectangle.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tool 24\npress 100 100\nmove 130 120\nmove 180 150\nrelease 180 150\n");
    }
    const Driver3DRun run = RunDriver3D({QStringLiteral("--size"), QStringLiteral("401x201"), QStringLiteral("--mouse"),
                                         file, QStringLiteral("--objects")},
                                        "", QStringLiteral("offscreen"));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.constData();
    // Five mouse lines, the rectangle, the domain, the camera.
    ASSERT_EQ(run.Lines.size(), 8);
    EXPECT_EQ(run.Lines[0][QStringLiteral("tool")].toInt(), 24);
    EXPECT_EQ(run.Lines[4][QStringLiteral("tool")].toInt(), 0);
    const QJsonObject &shape = run.Lines[5];
    EXPECT_EQ(shape[QStringLiteral("type")].toString(), QStringLiteral("shape"));
    EXPECT_EQ(shape[QStringLiteral("kind")].toString(), QStringLiteral("botRectangle"));
    EXPECT_EQ(shape[QStringLiteral("depth")].toInt(), 1);
    EXPECT_TRUE(shape[QStringLiteral("selected")].toBool());
    // The frame runs from the press to the release, in pixels; the stop at (130, 120) leaves no
    // trace.
    EXPECT_EQ(shape[QStringLiteral("frame")].toArray(), (QJsonArray{100, 100, 180, 150}));
    EXPECT_TRUE(run.Lines[6].contains(QStringLiteral("domain")));
    // The drawing tool left the view as it was.
    const QJsonArray camera = run.Lines[7][QStringLiteral("camera")].toArray();
    ASSERT_EQ(camera.size(), 3);
    EXPECT_NEAR(camera[0].toDouble(), std::acos(6 / std::sqrt(164.0)), 1e-5);
    EXPECT_NEAR(camera[1].toDouble(), 45 * Degree, 1e-5);
}

} // namespace
} // namespace jorvane
