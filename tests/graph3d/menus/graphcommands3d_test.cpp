// The graph commands typed as lines in the 3D window, end to end through the analysis driver:
// the picture size, the custom zoom, the objects laid over the picture in the units of its shown
// bounds or in pixels, erasing, the switches, and the commands kept for 2D windows. The driver
// runs on the offscreen platform, but where the picture itself is compared (with OpenGL, under
// xvfb-run).
#include "driver3dfixture.h"
#include "gl3dfixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jorvane {
namespace {

QJsonArray commandLineField(const QJsonObject &o, const char *name) { return o.value(QLatin1String(name)).toArray(); }
QString offscreenPlatform() { return QStringLiteral("offscreen"); }
QJsonObject commandLineFlags(const QJsonObject &o) { return o.value(QStringLiteral("flags")).toObject(); }
// The object of that kind among a line's objects (empty when none).
QJsonObject commandLineObject(const QJsonObject &o, const char *kind)
{
    for (const QJsonValue &v : commandLineField(o, "objects"))
        if (v.toObject().value(QStringLiteral("kind")).toString() == QLatin1String(kind))
            return v.toObject();
    return {};
}

TEST(GraphCommands3D, TheIssuesLinesSizeZoomSwitchAndDrawThenZoomBoxIsRefused)
{
    const Driver3DRun r = RunDriver3D({}, "x*y\nset_dimgraph3d(500;400)\naxez_graph\nzoomfacteur_graph(200)\n"
                                          "rectangle_graph(0;1;1;0)\nzoom_graph(0;1;0;1)\n", offscreenPlatform());
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 6);
    EXPECT_EQ(commandLineField(r.Lines[0], "image"), (QJsonArray{640, 480}));
    EXPECT_EQ(commandLineField(r.Lines[1], "image"), (QJsonArray{500, 400}));
    // The overlay keeps its scale: the bounds shrink with the picture, 500/640 and 400/480.
    EXPECT_EQ(commandLineField(r.Lines[1], "view"), (QJsonArray{-0.78125, 0.78125, -5.0 / 6.0, 5.0 / 6.0}));
    EXPECT_EQ(commandLineFlags(r.Lines[1]).value(QStringLiteral("axes")).toArray(), (QJsonArray{true, true, true}));
    EXPECT_EQ(commandLineFlags(r.Lines[2]).value(QStringLiteral("axes")).toArray(), (QJsonArray{true, true, false}));
    const QJsonObject zoom = r.Lines[3].value(QStringLiteral("zoom")).toObject();
    EXPECT_EQ(zoom.value(QStringLiteral("factor")).toDouble(), 0.5);
    EXPECT_TRUE(zoom.value(QStringLiteral("zoomed")).toBool());
    EXPECT_EQ(commandLineField(r.Lines[3], "view"), (QJsonArray{-0.390625, 0.390625, -5.0 / 12.0, 5.0 / 12.0}));
    const QJsonArray objects = commandLineField(r.Lines[4], "objects");
    ASSERT_EQ(objects.size(), 1);
    const QJsonObject shape = objects[0].toObject();
    EXPECT_EQ(shape.value(QStringLiteral("kind")).toString(), QStringLiteral("botRectangle"));
    // x = 0 is pixel 499 * 0.390625 / 0.78125 = 249.5 of the 500; y = 0 is 399 / 2 = 199.5.
    const QJsonArray frame = shape.value(QStringLiteral("frame")).toArray();
    EXPECT_NEAR(frame[0].toInt(), 249.5, 0.5);
    EXPECT_NEAR(frame[3].toInt(), 199.5, 0.5);
    EXPECT_EQ(r.Lines[5].value(QStringLiteral("status")).toString(), QStringLiteral("commande réservée aux graphiques 2D"));
    EXPECT_EQ(commandLineField(r.Lines[5], "objects").size(), 1);
}

// The axes are drawn by the OpenGL scene: the pictures need a display.
class GLGraphCommands3DTest : public GL3DTest {};

TEST_F(GLGraphCommands3DTest, AnAxisSwitchedTwiceGivesThePictureBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto picture = [&](const QByteArray &lines, const QString &name) {
        const QString png = dir.filePath(name);
        const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("160x120"), QStringLiteral("--png"), png},
                                         lines);
        EXPECT_EQ(r.ExitCode, 0) << r.Errors.constData();
        QFile f(png);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray plain = picture("x*y\n", QStringLiteral("a.png"));
    const QByteArray once = picture("x*y\naxez_graph\n", QStringLiteral("b.png"));
    const QByteArray twice = picture("x*y\naxez_graph\naxez_graph\n", QStringLiteral("c.png"));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NE(once, plain) << "the Z axis shows on the picture";
    EXPECT_EQ(twice, plain);
}

TEST(GraphCommands3D, SwitchesEraseUnzoomAndTheirRefusals)
{
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("201x101")},
                                      "repere_graph\ngrille_graph\ngraduationsy_graph\netiquettesz_graph\n"
                                      "axex_graph\nzoomfacteur_graph(-400)\nunzoom_graph\nzoomfacteur_graph(0)\n"
                                      "set_dimgraph3d(0;10)\nset_dimgraph2d(100;100)\ndomaine_graph(0;1;0;1)\n"
                                      "remplirzone_graph(0;0)\ntexte_graph(0;0)\neffacer_graph\n",
                                      offscreenPlatform());
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 14);
    EXPECT_FALSE(commandLineFlags(r.Lines[0]).value(QStringLiteral("frame")).toBool());
    EXPECT_EQ(commandLineFlags(r.Lines[1]).value(QStringLiteral("grids")).toArray(), (QJsonArray{true, true, true}));
    EXPECT_EQ(commandLineFlags(r.Lines[2]).value(QStringLiteral("marks")).toArray(), (QJsonArray{true, false, true}));
    EXPECT_EQ(commandLineFlags(r.Lines[3]).value(QStringLiteral("labels")).toArray(), (QJsonArray{false, false, true}));
    EXPECT_EQ(commandLineFlags(r.Lines[4]).value(QStringLiteral("axes")).toArray(), (QJsonArray{false, true, true}));
    // -400 % zooms like 400 %: a quarter of the reference range.
    EXPECT_EQ(r.Lines[5].value(QStringLiteral("zoom")).toObject().value(QStringLiteral("factor")).toDouble(), 0.25);
    EXPECT_EQ(commandLineField(r.Lines[5], "view"), (QJsonArray{-0.25, 0.25, -0.25, 0.25}));
    EXPECT_EQ(r.Lines[6].value(QStringLiteral("zoom")).toObject(),
              (QJsonObject{{QStringLiteral("factor"), 1}, {QStringLiteral("zoomed"), false}}));
    EXPECT_EQ(commandLineField(r.Lines[6], "view"), (QJsonArray{-1, 1, -1, 1}));
    const QString detail = QStringLiteral("impossible d'exécuter la commande: ");
    EXPECT_EQ(r.Lines[7].value(QStringLiteral("status")).toString(), detail + QStringLiteral("facteur de zoom non valide"));
    EXPECT_EQ(r.Lines[8].value(QStringLiteral("status")).toString(), detail + QStringLiteral("arguments non valides"));
    EXPECT_EQ(commandLineField(r.Lines[8], "image"), (QJsonArray{201, 101}));
    for (int k : {9, 10, 11})
        EXPECT_EQ(r.Lines[k].value(QStringLiteral("status")).toString(), QStringLiteral("commande réservée aux graphiques 2D"))
            << k;
    // A text at the centre reads "texte"; erasing the graph takes it away.
    const QJsonArray text = commandLineField(r.Lines[12], "objects");
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    EXPECT_EQ(text[0].toObject().value(QStringLiteral("frame")).toArray()[0].toInt(), 100);
    EXPECT_TRUE(commandLineField(r.Lines[13], "objects").isEmpty());
}

TEST(GraphCommands3D, PixelShapesArePlacedOnThePictureAndOnesOutsideAreDropped)
{
    // 201 x 101 pixels over [-1, 1]²: pixel arguments lose their sign, but for the circle's centre.
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("201x101")},
                                      "ligne_pixgraph(-10;5;20;-7)\ncercle_pixgraph(-50;50;10)\n"
                                      "cercle_pixgraph(100;50;10)\nligne_graph(2;0;3;0.5)\n"
                                      "fleche_graph(-1;1;1;-1)\n", offscreenPlatform());
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 5);
    ASSERT_EQ(commandLineField(r.Lines[0], "objects").size(), 1);
    EXPECT_EQ(commandLineObject(r.Lines[0], "lsLine").value(QStringLiteral("frame")).toArray(), (QJsonArray{10, 5, 20, 7}));
    EXPECT_EQ(commandLineField(r.Lines[1], "objects").size(), 1) << "a circle left of the picture shows nothing";
    ASSERT_EQ(commandLineField(r.Lines[2], "objects").size(), 2);
    const QJsonArray box = commandLineObject(r.Lines[2], "botCircle").value(QStringLiteral("frame")).toArray();
    // Its lower corner first: the frame runs from the bottom-left to the top-right pixel.
    EXPECT_EQ(box, (QJsonArray{90, 60, 110, 40}));
    EXPECT_EQ(commandLineField(r.Lines[3], "objects").size(), 2) << "both ends right of the bounds";
    ASSERT_EQ(commandLineField(r.Lines[4], "objects").size(), 3);
    // The corners of the bounds are the corner pixels of the picture.
    EXPECT_EQ(commandLineObject(r.Lines[4], "lsArrow").value(QStringLiteral("frame")).toArray(), (QJsonArray{0, 0, 200, 100}));
}

} // namespace
} // namespace jorvane
