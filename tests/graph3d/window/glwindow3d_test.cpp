// The 3D window drawing its scene with OpenGL (under xvfb-run): redraws that give the same
// picture, surfaces sampled only when they must be, the failure path forced, the window typed
// into, and the headless driver plotting to PNG.
#include "driver3dfixture.h"
#include "gl3dfixture.h"
#include "window3dfixture.h"

#include "graph2d/window/tfgraphiques.h"
#include "graph3d/scene/scenesurface.h"
#include "language/compiled/cfcomposite.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace jorvane {
namespace {

class GLWindow3DTest : public GLWindow3DFixture {};

TEST_F(GLWindow3DTest, TwoFullRedrawsAndAQuickOneGiveTheSamePicture)
{
    Window3D w;
    ASSERT_TRUE(w.drawn(321, 241, QStringLiteral("sin(x)*cos(y)")));
    const QImage first = w->GraphBitmapImage.copy();
    EXPECT_TRUE(DrawnBox(first, clWhite).width() > 200);
    w->bmpDrawing();
    EXPECT_EQ(w->GraphBitmapImage, first);
    w->QuickBmpDrawing();
    EXPECT_TRUE(w->SceneRendered);
    EXPECT_EQ(w->GraphBitmapImage, first);
    EXPECT_EQ(w->RedrawDepth, 0);
}

TEST_F(GLWindow3DTest, WithoutFrameAFlatSurfaceLiesInTheMiddleOfThePicture)
{
    Window3D w;
    ASSERT_TRUE(w.drawnUnframed(641, 481, QStringLiteral("0")));
    const QRect box = DrawnBox(w->GraphBitmapImage, clWhite);
    ASSERT_FALSE(box.isEmpty());
    // Seen from above its diagonal, the square of -4 .. 4 is symmetric about the middle.
    EXPECT_NEAR(box.left() + box.right(), 640, 2);
    EXPECT_GT(box.width(), 100);
    EXPECT_TRUE(box.contains(320, 240));
}

TEST_F(GLWindow3DTest, SurfacesAreSampledOnlyWhenTheyMustBe)
{
    Window3D w;
    w.size(160, 120);
    w.type(QStringLiteral("sin(x)*cos(y)"));
    ASSERT_EQ(w->NbFComposite(), 1);
    const std::int64_t once = 41 * 41;
    EXPECT_EQ(w.evaluations(), once);
    CFcomposite &f = *w->Functions.Functions[0];
    EXPECT_NEAR(f.ZMin, -1.0, 1e-3);
    EXPECT_NEAR(f.ZMax, 1.0, 1e-3);
    // Nothing changed: neither redraw samples.
    w->bmpDrawing();
    w->QuickBmpDrawing();
    EXPECT_EQ(w.evaluations(), once);
    // A look changed from cache: the surface is meshed again from its cached nodes.
    f.ShowMode = 3;
    w->Surfaces.RedrawFromCache = true;
    w->bmpDrawing();
    EXPECT_EQ(w.evaluations(), once);
    EXPECT_GT(w->Surfaces.TabHeightField[0]->Mesh().WireNodes.size(), 0u);
    EXPECT_FALSE(w->Surfaces.RedrawFromCache);
    // A function to be computed again is sampled by the full redraw.
    f.SetToRecompute(true);
    w->bmpDrawing();
    EXPECT_EQ(w.evaluations(), 2 * once);
    // The number mode changed: sampled again even from cache, and the quick redraw hands over
    // to the full one.
    evalState().BNumberModeReal = !evalState().BNumberModeReal;
    w->Surfaces.RedrawFromCache = true;
    w->bmpDrawing();
    EXPECT_EQ(w.evaluations(), 3 * once);
    evalState().BNumberModeReal = !evalState().BNumberModeReal;
    w->QuickBmpDrawing();
    EXPECT_EQ(w.evaluations(), 4 * once);
    EXPECT_EQ(w->NumberModeAtRedraw, evalState().BNumberModeReal);
}

TEST_F(GLWindow3DTest, ObjectsLieOverTheScene)
{
    Window3D w;
    w.size(201, 201);
    w.type(QStringLiteral("sin(x)*cos(y)"));
    w.rectangle(-0.2, 0.2, 0.2, -0.2, clFuchsia, 1);
    w->bmpDrawing();
    EXPECT_EQ(w.pixel(100, 100), clFuchsia);
    EXPECT_NE(w.pixel(100, 40), clFuchsia);
}

TEST_F(GLWindow3DTest, AFailedRenderIsRememberedAndSaidAtEveryRender)
{
    Window3D w;
    ASSERT_TRUE(w.drawn(100, 80, QStringLiteral("x*y")));
    render3DState().ForceFailure = true;
    const int before = dialogs.MessageCount;
    w->bmpDrawing();
    EXPECT_FALSE(w->SceneRendered);
    EXPECT_EQ(dialogs.LastId, 15);
    EXPECT_FALSE(render3DState().Render3DAvailable);
    // OpenGL would work again, but the process keeps to its finding.
    render3DState().ForceFailure = false;
    w->bmpDrawing();
    w->QuickBmpDrawing();
    EXPECT_FALSE(w->SceneRendered);
    EXPECT_EQ(dialogs.MessageCount, before + 3);
    const QRect box = DrawnBox(w->GraphBitmapImage, clWhite);
    EXPECT_TRUE(box.isEmpty());
}

TEST_F(GLWindow3DTest, TheShownWindowDrawsWhatIsTypedIntoIt)
{
    Window3D w;
    w->resize(700, 620);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    w.type(QStringLiteral("sin(x)*cos(y)"));
    EXPECT_EQ(w->NbFComposite(), 1);
    EXPECT_TRUE(w->SceneRendered);
    EXPECT_EQ(w->GraphBitmapImage.size(), w->ImageGraphique->size());
    EXPECT_EQ(w->ImageGraphique->Picture, w->GraphBitmapImage);
    EXPECT_FALSE(DrawnBox(w->ImageGraphique->Picture, clWhite).isEmpty());
    w->hide();
}

// ---------------------------------------------------------------- the headless driver

TEST_F(GLWindow3DTest, TheDriverPlotsASurfaceToAPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("s.png"));
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("641x481"),
                                       QStringLiteral("--png"), png},
                                      "x*y\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 1);
    const QJsonObject &o = r.Lines[0];
    EXPECT_EQ(o.value(QStringLiteral("functions")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("kinds")).toArray(), QJsonArray{QStringLiteral("explicit")});
    EXPECT_EQ(o.value(QStringLiteral("showmodes")).toArray(), QJsonArray{1});
    const QJsonArray z = o.value(QStringLiteral("zrange")).toArray();
    ASSERT_EQ(z.size(), 2);
    EXPECT_NEAR(z[0].toDouble(), -16.0, 1e-4);
    EXPECT_NEAR(z[1].toDouble(), 16.0, 1e-4);
    EXPECT_TRUE(o.value(QStringLiteral("rendered")).toBool());
    EXPECT_EQ(QImage(png).size(), QSize(641, 481));
}

TEST_F(GLWindow3DTest, TheDriverSetsParametersByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("c.png"));
    const QStringList off{QStringLiteral("AxeYVisible=0"), QStringLiteral("AxeZVisible=0"),
                          QStringLiteral("GradAxeYVisible=0"), QStringLiteral("GradAxeZVisible=0")};
    QStringList args{QStringLiteral("--size"), QStringLiteral("641x481"), QStringLiteral("--quick"),
                     QStringLiteral("--png"), png};
    for (const QString &s : off)
        args << QStringLiteral("--set") << s;
    const Driver3DRun r = RunDriver3D(args, QByteArray());
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    // The x axis alone crosses the middle, where the camera looks: a red pixel there.
    const QImage img(png);
    ASSERT_EQ(img.size(), QSize(641, 481));
    bool red = false;
    for (int y = 239; y <= 241; ++y)
        for (int x = 319; x <= 321; ++x) {
            const QRgb p = img.pixel(x, y);
            red = red || (qRed(p) > qGreen(p) + 100 && qRed(p) > qBlue(p) + 100);
        }
    EXPECT_TRUE(red);
}

} // namespace
} // namespace jorvane
