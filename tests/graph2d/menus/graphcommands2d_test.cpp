// Graph commands typed into the 2D window's entry: the objects they add (kept only when they
// show, the work then modified), the picture they give, and the domain, scales, steps, zoom,
// size and switches they set; then the same lines through the headless driver.
#include "graph2dfixture.h"

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "language/compiled/cfcompositehost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace jorvane {

// On 401 x 301 pixels showing [-10, 10] x [-5, 5]: 20 pixels per unit in x, 30 in y; the
// origin at pixel (200, 150).
class GraphCommands2DTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        SetCFcompositeHost(&modified);
        window->SetImageSize(401, 301);
        SetReferenceDomain(window->Core.Graph, -10, 10, -5, 5);
        window->Redraw();
        modified.count = 0;
    }
    void TearDown() override
    {
        SetCFcompositeHost(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    void enter(const QString &line) { type(window, line); }
    // The error the last line left in the status (empty when it ran).
    QString error() const { return window->AnalysisState == 0 ? window->StatusText() : QString(); }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    const QImage &picture() const { return window->Core.Plot.GraphBitmap; }
    void expectDomain(double x0, double x1, double y0, double y1)
    {
        const TGraphState2D &g = window->Core.Graph;
        EXPECT_DOUBLE_EQ(g.XMin, x0);
        EXPECT_DOUBLE_EQ(g.XMax, x1);
        EXPECT_DOUBLE_EQ(g.YMin, y0);
        EXPECT_DOUBLE_EQ(g.YMax, y1);
    }
    ModifiedCounter modified;
};

TEST_F(GraphCommands2DTest, LinesAndTextsAreAddedAsTheToolsAddThem)
{
    const QImage before = picture().copy();
    ASSERT_FALSE(window->isVisible());
    enter(QStringLiteral("ligne_pixgraph(-10;5;20;-7)"));
    EXPECT_EQ(error(), QString());
    // A hidden window is shown; the line runs from pixel (10, 5) to pixel (20, 7).
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    const TArrowObject &line = *tables().ArrowObjects[0];
    EXPECT_EQ(line.LineStyle, lsLine);
    EXPECT_EQ(line.LeftStart, 10);
    EXPECT_EQ(line.TopStart, 5);
    EXPECT_EQ(line.LeftEnd, 20);
    EXPECT_EQ(line.TopEnd, 7);
    EXPECT_NE(picture().pixel(10, 5), before.pixel(10, 5));
    EXPECT_NE(picture().pixel(15, 6), before.pixel(15, 6));
    EXPECT_NE(picture().pixel(19, 7), before.pixel(19, 7));
    EXPECT_EQ(picture().pixel(15, 12), before.pixel(15, 12));
    EXPECT_EQ(window->ImageGraphique->Picture, picture());
    EXPECT_GT(modified.count, 0);

    // An arrow goes on top of the line, with a head.
    enter(QStringLiteral("fleche_graph(-5;0;5;0)"));
    ASSERT_EQ(tables().ArrowObjects.size(), 2u);
    EXPECT_EQ(tables().ArrowObjects[1]->LineStyle, lsArrow);
    EXPECT_NE(tables().ArrowObjects[1]->FEndArrowMode, 0);
    EXPECT_GT(tables().ArrowObjects[1]->IZProf, line.IZProf);

    // Both ends right of the domain: nothing made, nothing reported.
    enter(QStringLiteral("ligne_graph(11;0;30;4)"));
    EXPECT_EQ(error(), QString());
    EXPECT_EQ(tables().ArrowObjects.size(), 2u);
    // Only an object that stays marks the work modified (the line itself, stored in the
    // entries, marks it as every entry does).
    IGraphCommandTarget &target = *window;
    modified.count = 0;
    EXPECT_EQ(target.CommandAddLine(11, 0, 30, 4, false), TGraphCommandOutcome::Dropped);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(target.CommandAddLine(0, 0, 1, 1, false), TGraphCommandOutcome::Kept);
    EXPECT_GT(modified.count, 0);
    enter(QStringLiteral("effacer_graph"));
    EXPECT_TRUE(tables().ArrowObjects.empty());

    enter(QStringLiteral("texte_graph(0;0)"));
    ASSERT_EQ(tables().TextObjects.size(), 1u);
    EXPECT_EQ(tables().TextObjects[0]->Text, QStringLiteral("texte"));
    // Off the picture a text shows nothing: not kept.
    enter(QStringLiteral("texte_pixgraph(1000;1000)"));
    EXPECT_EQ(tables().TextObjects.size(), 1u);
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 1u);
}

TEST_F(GraphCommands2DTest, ShapesTakeTheirCornersAndZeroSizesAreRefused)
{
    // A square of side 4 about (2, 1): x from 0 to 4 (pixels 200..280), y from -1 to 3
    // (pixels 60..180).
    enter(QStringLiteral("carre_graph(2;1;-4)"));
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    const TBitMapObject &square = *tables().BitMapObjects[0];
    // 80 x 120 pixels: the shape names itself by what it shows.
    EXPECT_EQ(square.BitMapObjectType, botRectangle);
    EXPECT_EQ(square.FPixelRect.Left, 200);
    EXPECT_EQ(square.FPixelRect.Right, 280);
    EXPECT_EQ(square.FPixelRect.Top, 60);
    EXPECT_EQ(square.FPixelRect.Bottom, 180);

    // The pixel circle keeps the sign of its centre, and is given its lower corner first.
    enter(QStringLiteral("cercle_pixgraph(100;100;20)"));
    ASSERT_EQ(tables().BitMapObjects.size(), 2u);
    EXPECT_EQ(tables().BitMapObjects[1]->BitMapObjectType, botCircle);

    struct Refusal {
        const char *line;
        QString error;
    };
    const Refusal refusals[] = {
        {"carre_graph(1;1;0)", QStringLiteral("impossible d'exécuter la commande: carré de côté nul")},
        {"ellipse_graph(0;0;2;0)",
         QStringLiteral("impossible d'exécuter la commande: ellipse de \"rayon(s)\" nul(s)")},
        {"cercle_graph(0;0;0)", QStringLiteral("impossible d'exécuter la commande: cercle de rayon nul")},
        {"triangleiso_graph(0;0;0;1)", QStringLiteral("impossible d'exécuter la commande")},
        {"axez_graph", QStringLiteral("commande réservée aux graphiques 3D")},
        {"set_dimgraph2d(0;300)",
         QStringLiteral("impossible d'exécuter la commande: arguments non valides")},
    };
    for (const Refusal &r : refusals) {
        enter(QString::fromUtf8(r.line));
        EXPECT_EQ(error(), r.error) << r.line;
    }
    EXPECT_EQ(tables().BitMapObjects.size(), 2u);

    // Each kind of the corner commands makes its shape.
    const std::pair<const char *, TBitMapObjectType> kinds[] = {
        {"rectangle_graph", botRectangle},       {"rrectangle_graph", botRoundRect},
        {"parallelo_graph", botParall},          {"trapeze_graph", botTrapeze},
        {"pentagone_graph", botPentagone},       {"losange_graph", botLosange},
        {"hexagone_graph", botHexagone},         {"octogone_graph", botOctogone},
        {"trianglerect_graph", botRectTriangle}, {"parallelepipede_graph", botParallelepipede},
        {"ellipsoide_graph", botEllipso},        {"cone_graph", botCone},
    };
    for (const auto &[name, kind] : kinds) {
        // x from -3 to 4, y from 2 to -2: pixels 140..280, 90..210.
        enter(QString::fromLatin1(name) + QStringLiteral("(-3;2;4;-2)"));
        ASSERT_FALSE(tables().BitMapObjects.empty());
        const TBitMapObject &shape = *tables().BitMapObjects.back();
        EXPECT_EQ(shape.BitMapObjectType, kind) << name;
        EXPECT_EQ(shape.FPixelRect.Left, 140) << name;
        EXPECT_EQ(shape.FPixelRect.Top, 90) << name;
        EXPECT_EQ(shape.FPixelRect.Right, 280) << name;
        EXPECT_EQ(shape.FPixelRect.Bottom, 210) << name;
    }
}

TEST_F(GraphCommands2DTest, FillZoneOnItsOwnColourFillsBlack)
{
    // The seed at pixel (300, 50): the white quarter right of and above the axes.
    const QImage before = picture().copy();
    ASSERT_EQ(PixelColour(before, 300, 50), clWhite);
    window->GraphParam().FillZoneStyle.BrushColor = clWhite;
    window->GraphParam().FillZoneStyle.BrushStyle = mbsClear;
    enter(QStringLiteral("remplirzone_pixgraph(300;50)"));
    EXPECT_EQ(error(), QString());
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    const TFillZoneObject &zone = *tables().FillZoneObjects[0];
    EXPECT_EQ(zone.BrushColor, clBlack);
    EXPECT_EQ(zone.BrushStyle, mbsCross);
    int black = 0;
    for (int y = 10; y < 140; ++y)
        for (int x = 210; x < 390; ++x)
            black += PixelColour(picture(), x, y) == clBlack;
    EXPECT_GT(black, 1000);
    // Outside the picture a zone fills nothing and is not kept.
    enter(QStringLiteral("remplirzone_graph(50;50)"));
    EXPECT_EQ(tables().FillZoneObjects.size(), 1u);
}

TEST_F(GraphCommands2DTest, DomainScalesStepsAndZoom)
{
    TGraphState2D &g = window->Core.Graph;
    enter(QStringLiteral("domaine_graph(5;-5;3;-3)"));
    expectDomain(-5, 5, -3, 3);
    EXPECT_DOUBLE_EQ(g.RefXMin, -5);
    EXPECT_DOUBLE_EQ(g.RefYMax, 3);
    enter(QStringLiteral("domaine_graph(1;1;0;1)"));
    EXPECT_EQ(error(), QStringLiteral("impossible d'exécuter la commande: domaine non valide"));
    expectDomain(-5, 5, -3, 3);

    enter(QStringLiteral("echelle_graph(-2;-3)"));
    EXPECT_EQ(g.XScale, 2);
    EXPECT_EQ(g.YScale, 3);
    // New unit factors are part of the work: modified (the same ones again: not).
    IGraphCommandTarget &target = *window;
    modified.count = 0;
    target.CommandSetScales(2, 3);
    EXPECT_EQ(modified.count, 0);
    target.CommandSetScales(4, 3);
    EXPECT_GT(modified.count, 0);

    // Under a hundredth of the range (10 / 100, 6 / 100) the steps take it.
    enter(QStringLiteral("graddelta_graph(0.001;-0.5)"));
    EXPECT_DOUBLE_EQ(g.RefDX, 0.1);
    EXPECT_DOUBLE_EQ(g.RefDY, 0.5);
    EXPECT_DOUBLE_EQ(g.DX, 0.1);

    enter(QStringLiteral("domaine_graph(-10;10;-5;5)"));
    enter(QStringLiteral("zoomfacteur_graph(200)"));
    expectDomain(-5, 5, -2.5, 2.5);
    EXPECT_TRUE(g.BZoomed);
    enter(QStringLiteral("zoomfacteur_graph(-100)"));
    expectDomain(-10, 10, -5, 5);
    enter(QStringLiteral("zoomfacteur_graph(400)"));
    enter(QStringLiteral("zoomfacteur_graph(100)"));
    expectDomain(-10, 10, -5, 5);
    enter(QStringLiteral("zoomfacteur_graph(0)"));
    EXPECT_EQ(error(), QStringLiteral("impossible d'exécuter la commande: facteur de zoom non valide"));

    // 0.02 wide is under one pixel: nothing; then a true rectangle becomes the domain.
    enter(QStringLiteral("zoom_graph(0;0.02;0;1)"));
    EXPECT_EQ(error(), QString());
    expectDomain(-10, 10, -5, 5);
    enter(QStringLiteral("zoom_graph(5;0;2.5;0)"));
    expectDomain(0, 5, 0, 2.5);
    EXPECT_TRUE(g.BZoomed);
    enter(QStringLiteral("unzoom_graph"));
    expectDomain(-10, 10, -5, 5);
    EXPECT_FALSE(g.BZoomed);
    EXPECT_EQ(g.ZoomFactor, 1);
}

TEST_F(GraphCommands2DTest, SwitchesSizeAndErase)
{
    TGraphState2D &g = window->Core.Graph;
    const QImage before = picture().copy();
    enter(QStringLiteral("axex_graph"));
    EXPECT_FALSE(g.BAxeX);
    EXPECT_NE(picture(), before);
    enter(QStringLiteral("axex_graph"));
    EXPECT_TRUE(g.BAxeX);
    EXPECT_EQ(picture(), before);

    struct Switch {
        const char *line;
        const bool *flag;
    };
    const Switch switches[] = {
        {"axey_graph", &g.BAxeY},           {"graduationsx_graph", &g.BLabelX},
        {"graduationsy_graph", &g.BLabelY}, {"etiquettesx_graph", &g.BLabelXValues},
        {"etiquettesy_graph", &g.BLabelYValues}, {"grille_graph", &g.BGrid},
        {"repere_graph", &g.BShowRepere},
    };
    for (const Switch &s : switches) {
        const bool was = *s.flag;
        enter(QString::fromLatin1(s.line));
        EXPECT_EQ(*s.flag, !was) << s.line;
        EXPECT_EQ(window->ImageGraphique->Picture, picture()) << s.line;
    }

    modified.count = 0;
    enter(QStringLiteral("set_dimgraph2d(-400;-300)"));
    EXPECT_EQ(picture().size(), QSize(400, 300));
    EXPECT_GT(modified.count, 0);

    enter(QStringLiteral("ligne_graph(0;0;1;1)"));
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    enter(QStringLiteral("effacer_graph"));
    EXPECT_TRUE(tables().ArrowObjects.empty());
}

// The headless driver draws the same line into the picture it writes.
TEST(GraphCommands2DDriver, LineInThePictureOfTheHeadlessDriver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto run = [&dir](const QByteArray &input, const QString &png) {
        QProcess driver;
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER),
                     {QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--size"),
                      QStringLiteral("401x301"), QStringLiteral("--png"), dir.filePath(png)});
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(input);
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0);
        return driver.readAllStandardOutput();
    };
    const QByteArray out = run("ligne_pixgraph(10;100;390;100)\n", QStringLiteral("l.png"));
    run("", QStringLiteral("empty.png"));
    const QJsonObject line = QJsonDocument::fromJson(out.split('\n').front()).object();
    const QJsonArray objects = line.value(QStringLiteral("objects")).toArray();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("line"));
    EXPECT_TRUE(line.value(QStringLiteral("modified")).toBool());
    const QImage with(dir.filePath(QStringLiteral("l.png")));
    const QImage without(dir.filePath(QStringLiteral("empty.png")));
    ASSERT_EQ(with.size(), QSize(401, 301));
    ASSERT_EQ(without.size(), QSize(401, 301));
    for (int x = 11; x <= 150; ++x) {
        EXPECT_NE(with.pixel(x, 100), without.pixel(x, 100)) << x;
        EXPECT_EQ(with.pixel(x, 95), without.pixel(x, 95)) << x;
    }
}

} // namespace jorvane

namespace jorvane {

// Without a fixed picture the window grows or shrinks by what the picture needs, and the
// picture is drawn again at its new size.
TEST_F(GraphCommands2DTest, PictureSizeFollowsTheWindow)
{
    QWidget *image = window->ImageGraphique;
    image->setMinimumSize(0, 0);
    image->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(900, 700);
    window->show();
    QCoreApplication::processEvents();
    enter(QStringLiteral("set_dimgraph2d(800;300)"));
    QCoreApplication::processEvents();
    EXPECT_EQ(image->size(), QSize(800, 300));
    EXPECT_EQ(picture().size(), image->size());
    // Growing: the panel below keeps its height; beyond the screen (800 high here) the
    // window stops 12 pixels past it and the picture is smaller, without an error.
    enter(QStringLiteral("set_dimgraph2d(800;400)"));
    EXPECT_EQ(image->size(), QSize(800, 400));
    enter(QStringLiteral("set_dimgraph2d(800;1500)"));
    EXPECT_EQ(error(), QString());
    EXPECT_EQ(window->height(), window->screen()->availableGeometry().height() + 12);
    EXPECT_LT(image->height(), 1500);
    EXPECT_EQ(picture().size(), image->size());
}

} // namespace jorvane
