// The 3D window drawing its scene with OpenGL (under xvfb-run): redraws that give the same
// picture, surfaces sampled only when they must be, the failure path forced, the window typed
// into, and the headless driver plotting to PNG.
#include "driver3dfixture.h"
#include "gl3dfixture.h"
#include "window3dfixture.h"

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

// An entry whose surface could not be drawn does not say "analysé et tracé": a grid of more
// points than allowed is refused with the domain dialog's message, and a surface none of whose
// points is defined says that nothing was drawn.
TEST_F(GLWindow3DTest, AnEntryWhoseSurfaceIsNotDrawnSaysSo)
{
    const QString tooMany = QStringLiteral("Nombre total de points autorisé dépassé (100000)!");
    const QString noPoint = QStringLiteral("aucun point de la surface n'est défini : rien n'a été tracé");
    const struct {
        const char *entry;
        QString status;
        bool message;
    } cases[] = {
        {"param3d(u;v;u*v;0;1;317;0;1;316;u;v)", tooMany, true},
        {"param3d(u;v;u*v;0;1;1000;0;1;1000;u;v)", tooMany, true},
        {"param3d(u;v;u*v;0;1;1e9;0;1;1e9;u;v)", tooMany, true},
        {"0/0", noPoint, false},
        {"1e300*(1+x*x+y*y)", noPoint, false}, // beyond the singles everywhere
        // Within the limit (300 x 300 steps) and defined: drawn.
        {"param3d(u;v;u*v;0;1;300;0;1;300;u;v)", QStringLiteral("analysé et tracé"), false},
        {"x*y", QStringLiteral("analysé et tracé"), false},
    };
    for (const auto &c : cases) {
        Window3D w;
        w.size(160, 120);
        const int messages = dialogs.MessageCount;
        w.type(QString::fromUtf8(c.entry));
        ASSERT_TRUE(w->SceneRendered) << c.entry;
        ASSERT_EQ(w->NbFComposite(), 1) << c.entry;
        const bool drawn = c.status == QStringLiteral("analysé et tracé");
        EXPECT_EQ(w->StatusText(), c.status) << c.entry;
        EXPECT_EQ(w->AnalysisState, drawn ? 7 : 0) << c.entry;
        EXPECT_EQ(dialogs.MessageCount - messages, c.message ? 1 : 0) << c.entry;
        if (c.message) {
            EXPECT_EQ(dialogs.LastText, tooMany) << c.entry;
        }
        const TSurfaceMesh &mesh = w->Surfaces.TabHeightField[0]->Mesh();
        EXPECT_EQ(mesh.CellCount() > 0, drawn) << c.entry;
        EXPECT_EQ(mesh.GridRefused, c.message) << c.entry;
        // The range of a surface without a point is empty; the refused grid was not sampled.
        const CFcomposite &f = *w->Functions.Functions[0];
        EXPECT_EQ(f.ZMin <= f.ZMax, drawn) << c.entry;
        if (c.message) {
            EXPECT_EQ(w.evaluations(), 0) << c.entry;
        }
    }
}

// With several surfaces drawn together, the report is about the entry's own surface, whether
// it is new, typed again (the earlier copy drawn) or recalled and confirmed again.
TEST_F(GLWindow3DTest, TheReportIsAboutTheEntrysOwnSurface)
{
    const QString tooMany = QStringLiteral("Nombre total de points autorisé dépassé (100000)!");
    Window3D w;
    w.size(160, 120);
    w->cmdModeSuperpo_OnClick();
    ASSERT_TRUE(w->Functions.AddFunctions);
    w.type(QStringLiteral("0/0"));
    EXPECT_EQ(w->AnalysisState, 0);
    w.type(QStringLiteral("x*y"));
    EXPECT_EQ(w->StatusText(), QStringLiteral("analysé et tracé"));
    const QString refused = QStringLiteral("param3d(u;v;u*v;0;1;317;0;1;316;u;v)");
    w.type(refused);
    EXPECT_EQ(w->StatusText(), tooMany);
    // The same text again: not stored twice, its surface still refused.
    w.type(refused);
    EXPECT_EQ(w->NbFComposite(), 3);
    EXPECT_EQ(w->StatusText(), tooMany);
    EXPECT_EQ(w->AnalysisState, 0);
    // The drawn surface recalled (Up twice from a new entry) and confirmed again.
    w->RichEditFonction->Clear();
    w->hautClick();
    w->hautClick();
    ASSERT_EQ(w->RichEditFonction->Text(), QStringLiteral("x*y"));
    QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
    EXPECT_EQ(w->StatusText(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(w->AnalysisState, 7);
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


// The driver says what the window says, and prints no range for surfaces without a point.
TEST_F(GLWindow3DTest, TheDriverReportsSurfacesThatDrawNothing)
{
    const Driver3DRun r = RunDriver3D({}, "param3d(u;v;u*v;0;1;317;0;1;316;u;v)\n"
                                          "param3d(u;v;u*v;0;1;1e9;0;1;1e9;u;v)\n"
                                          "0/0\n"
                                          "1e300*(1+x*x+y*y)\n"
                                          "param3d(u;v;u*v;0;1;300;0;1;300;u;v)\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 5);
    const QString tooMany = QStringLiteral("Nombre total de points autorisé dépassé (100000)!");
    const QString noPoint = QStringLiteral("aucun point de la surface n'est défini : rien n'a été tracé");
    const QString status[5] = {tooMany, tooMany, noPoint, noPoint, QStringLiteral("analysé et tracé")};
    for (int k = 0; k < 5; ++k) {
        const QJsonObject &o = r.Lines[k];
        EXPECT_EQ(o.value(QStringLiteral("status")).toString(), status[k]) << k;
        EXPECT_EQ(o.value(QStringLiteral("state")).toInt(), k < 4 ? 0 : 7) << k;
        EXPECT_EQ(o.value(QStringLiteral("functions")).toInt(), 1) << k;
        if (k < 4) {
            EXPECT_TRUE(o.value(QStringLiteral("zrange")).isNull()) << k;
        }
    }
    // u*v over [0, 1] x [0, 1] reaches 0 and 1 at the corners.
    const QJsonArray z = r.Lines[4].value(QStringLiteral("zrange")).toArray();
    ASSERT_EQ(z.size(), 2);
    EXPECT_NEAR(z[0].toDouble(), 0.0, 1e-6);
    EXPECT_NEAR(z[1].toDouble(), 1.0, 1e-6);
    // The refusal is also said in a message (the driver prints message boxes on standard error).
    EXPECT_EQ(QString::fromUtf8(r.Errors).count(tooMany), 2);
}

} // namespace
} // namespace jorvane
