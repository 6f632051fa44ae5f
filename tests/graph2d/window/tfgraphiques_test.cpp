// The 2D graph window offscreen, driven by keys and clicks as a user would; and the headless
// driver that types lines into it.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "graph2dfixture.h"
#include "language/compiled/cfcomposite.h"
#include "settings/textoptions.h"

using namespace jorvane;

namespace {

class WindowTest : public Graph2DWindowFixture {};

} // namespace

TEST_F(WindowTest, AParabolaTypedAndEnteredIsPlotted)
{
    // The graduation values are drawn over the curves: none here, so that every column counts.
    window->Core.Graph.BLabelYValues = false;
    type(window, QStringLiteral("x^2"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_EQ(window->AnalysisState, 7);
    EXPECT_EQ(window->StatusText(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(window->RichEditFonction->toolTip(), QStringLiteral("x^2"));
    const QImage &img = window->Core.Plot.GraphBitmap;
    ASSERT_EQ(img.size(), QSize(641, 481));
    const TColor curve = TColor(window->FunctionList().Functions[0]->Color);
    const TGraphState2D &g = window->Core.Graph;
    // Each sample of x^2 inside the picture, by column: the curve's colour within a row.
    int eligible = 0, hits = 0;
    for (int c = 0; c < 641; ++c) {
        const double x = g.XMin + c * (g.XMax - g.XMin) / 640;
        const long row = std::lround((g.YMax - x * x) * 480 / (g.YMax - g.YMin));
        if (row < 1 || row > 479)
            continue;
        ++eligible;
        hits += ColourNear(img, c, int(row), curve);
    }
    EXPECT_GT(eligible, 50);
    EXPECT_EQ(hits, eligible);
    // The axes along their rows and columns (away from the curve and the labels).
    const int row = window->Core.Axes.AxisRow, col = window->Core.Axes.AxisColumn;
    EXPECT_EQ(row, 240);
    EXPECT_EQ(col, 320);
    for (int x : {2, 100, 200, 450, 638})
        EXPECT_EQ(PixelColour(img, x, row), g.GraphAxeXColor) << x;
    for (int y : {2, 100, 400, 478})
        EXPECT_EQ(PixelColour(img, col, y), g.GraphAxeYColor) << y;
    // The domain edits of the tool bar.
    EXPECT_EQ(window->DomainEdits[0]->text(), QStringLiteral("-10"));
    EXPECT_EQ(window->DomainEdits[5]->text(), QStringLiteral("0.2"));
    EXPECT_EQ(window->DomainEdits[6]->text(), QStringLiteral("1.0E+000"));
    // The screen got the picture.
    EXPECT_EQ(window->ImageGraphique->Picture, img);
    // The extremes of x^2 over the picture's samples (and one column beyond).
    EXPECT_EQ(window->LabelFmin->text(), QStringLiteral(" min  = 0 "));
    EXPECT_TRUE(window->LabelFmax->text().startsWith(QStringLiteral(" max = 100.")));
}

TEST_F(WindowTest, ReportLabelsWithoutFunctionAndForAnUndefinedOne)
{
    window->Redraw();
    EXPECT_EQ(window->LabelFmax->text(), QStringLiteral(" aucune fonction "));
    EXPECT_EQ(window->LabelFmin->text(), QStringLiteral(" tracée "));
    evalState().BNumberModeReal = true;
    type(window, QStringLiteral("sqrt(-1-x^2)"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    EXPECT_EQ(window->LabelFmax->text(), QStringLiteral(" fonction infinie ou non-définie "));
    EXPECT_EQ(window->LabelFmin->text(), QStringLiteral(" sur l'ensemble de ce "));
    EXPECT_EQ(window->LabelEnPlus->text(), QStringLiteral(" domaine des abscisses ! "));
    EXPECT_FALSE(window->PanelFunctionNews->isHidden());
}

TEST_F(WindowTest, TheCloneTakesItsOwnEntriesAndClosesWithTheMainWindow)
{
    window->show();
    window->TabSave.TabSavePrecision = 7; // the clone starts with the main window's options
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->objectName(), QStringLiteral("FGraphiques_1"));
    EXPECT_EQ(clone->TabSave.TabSavePrecision, 7);
    EXPECT_TRUE(clone->isVisible());
    EXPECT_TRUE(window->OcmdClone->isChecked());
    EXPECT_FALSE(clone->OcmdClone->isVisible());
    clone->SetImageSize(300, 200);
    type(clone, QStringLiteral("sin(x)"));
    EXPECT_EQ(clone->FunctionList().FunctionCount(), 1);
    EXPECT_EQ(window->FunctionList().FunctionCount(), 0);
    EXPECT_EQ(entryLists().Graph2DCloneEntryTexts.size(), 1);
    EXPECT_TRUE(entryLists().Graph2DEntryTexts.isEmpty());
    // The clone command again closes it; once more opens it; closing the main window closes it.
    window->cmdClone_Click();
    EXPECT_FALSE(clone->isVisible());
    EXPECT_FALSE(window->OcmdClone->isChecked());
    window->cmdClone_Click();
    EXPECT_TRUE(clone->isVisible());
    window->close();
    EXPECT_FALSE(clone->isVisible());
}

TEST_F(WindowTest, OperatorPadsFollowTheWindowThatTakesThem)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    window->ModeItems[omConstantes]->trigger();
    EXPECT_EQ(pads.Caption(omConstantes), QStringLiteral("Constantes=>Graphique 2D"));
    EXPECT_TRUE(window->Modes[omConstantes]);
    // The clone takes the pad: the main window's items are unchecked.
    clone->ModeItems[omConstantes]->trigger();
    EXPECT_EQ(pads.Caption(omConstantes), QStringLiteral("Constantes=>Clône graphique 2D"));
    EXPECT_TRUE(clone->Modes[omConstantes]);
    EXPECT_FALSE(window->Modes[omConstantes]);
    EXPECT_FALSE(window->ModeItems[omConstantes]->isChecked());
    EXPECT_FALSE(window->ModeMenuItems[omConstantes]->isChecked());
    EXPECT_TRUE(clone->ModeMenuItems[omConstantes]->isChecked());
    // Twice: back to the calculator.
    clone->ModeItems[omConstantes]->trigger();
    EXPECT_EQ(pads.Caption(omConstantes), QStringLiteral("Constantes=>Jorvane"));
    EXPECT_FALSE(clone->Modes[omConstantes]);
    EXPECT_TRUE(pads.CalculatorItemChecked(omConstantes));
    // The elliptic-integrals pad names the clone shortly.
    clone->ModeItems[omElliptiques]->trigger();
    EXPECT_EQ(pads.Caption(omElliptiques), QStringLiteral("Intégrales elliptiques..=>Clône gr"));
    // A window low on the screen: the pad stays 30 pixels above the bottom.
    window->move(100, 700);
    window->ModeItems[omTableaux]->trigger();
    const QRect p = pads.Geometry(omTableaux);
    EXPECT_EQ(p.bottom() + 1, 768 - 30);
    EXPECT_GE(p.left(), 1);
}

// The Opérateurs menu's panel items of both 2D windows take the panel and give it back as their
// tool-bar twins do; the ticks of both follow the panel.
TEST_F(WindowTest, TheOperatorMenuItemsTakeAndGiveBackThePanels)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    struct Case {
        int mode;
        const char *caption, *title;
    } cases[] = {
        {omStandard, "F&onctions standard...", "Fonctions standard"},
        {omEtendues, "&Fonctions étendues...", "Fonctions et polynômes étendus"},
        {omElliptiques, "&Intégrales élliptiques...", "Intégrales elliptiques.."},
        {omConstantes, "&Constantes...", "Constantes"},
        {omTableaux, "&Opérateurs de tableaux...", "Opérateurs de tableaux"},
        {omCommandes, "&Commandes...", "Commandes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const size_t m = size_t(c.mode);
        for (TFGraphiques *w : {window, clone}) {
            QAction *item = w->ModeMenuItems[m];
            EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            EXPECT_TRUE(w->Modes[m]);
            EXPECT_TRUE(item->isChecked());
            EXPECT_TRUE(w->ModeItems[m]->isChecked());
            const QString served = w == window                ? QStringLiteral("Graphique 2D")
                                   : c.mode == omElliptiques ? QStringLiteral("Clône gr")
                                                             : QStringLiteral("Clône graphique 2D");
            EXPECT_EQ(pads.Caption(c.mode), QString::fromUtf8(c.title) + QStringLiteral("=>") + served);
            item->trigger();
            EXPECT_FALSE(w->Modes[m]);
            EXPECT_FALSE(item->isChecked());
            EXPECT_FALSE(w->ModeItems[m]->isChecked());
            EXPECT_EQ(pads.Caption(c.mode), c.mode == omStandard
                                                ? QString::fromUtf8(c.title)
                                                : QString::fromUtf8(c.title) + QStringLiteral("=>Jorvane"));
        }
    }
}

TEST_F(WindowTest, HintsFollowTheHintOptionsAndTheNewsPanelStaysInsideTheImage)
{
    window->Redraw();
    TGraphHit hit;
    hit.Flags[1] = true;
    window->UpdateImageGraphiqueHint(false, hit, {});
    EXPECT_EQ(window->ImageGraphique->toolTip(),
              QStringLiteral("axe X\n\r(click droit pour modifier)"));
    hintOptions().BHINTGRAPH2D = false;
    window->UpdateImageGraphiqueHint(false, hit, {});
    EXPECT_TRUE(window->ImageGraphique->toolTip().isEmpty());
    hintOptions().reset();
    // Dragged beyond the right edge, the panel comes back to touch it after a resize.
    window->PanelFunctionNews->resize(120, 40);
    window->PanelFunctionNews->move(2000, -50);
    window->PanelGraphique_OnResize();
    EXPECT_EQ(window->PanelFunctionNews->x(), 641 - 120);
    EXPECT_EQ(window->PanelFunctionNews->y(), 0);
}

TEST_F(WindowTest, TheRubberBandIsInvertedOnTheScreenOnly)
{
    window->Redraw();
    const QImage clean = window->ImageGraphique->Picture;
    window->MouseDragging = true;
    window->ZoomBoxFrom = TPoint{50, 40};
    window->ZoomBoxTo = TPoint{10, 20}; // dragged up and left
    window->OnPaint();
    const QImage &shown = window->ImageGraphique->Picture;
    EXPECT_EQ(window->ZoomBoxRect.Left, 10);
    EXPECT_EQ(window->ZoomBoxRect.Right, 51);
    EXPECT_EQ(window->ZoomBoxRect.Bottom, 41);
    // The frame's dashes run on the columns and rows of both corners (10, 50 and 20, 40), not
    // beyond; the picture behind is untouched.
    EXPECT_NE(shown.pixel(10, 21), clean.pixel(10, 21));
    EXPECT_NE(shown.pixel(50, 37), clean.pixel(50, 37));
    EXPECT_NE(shown.pixel(15, 40), clean.pixel(15, 40));
    EXPECT_EQ(shown.pixel(51, 37), clean.pixel(51, 37));
    EXPECT_EQ(shown.pixel(15, 41), clean.pixel(15, 41));
    EXPECT_EQ(shown.pixel(30, 30), clean.pixel(30, 30));
    EXPECT_EQ(window->Core.Plot.GraphBitmap, clean);
    // A new end erases the old frame; the end of the drag brings the clean picture back.
    window->ZoomBoxTo = TPoint{60, 60};
    window->OnPaint();
    EXPECT_EQ(shown.pixel(10, 21), clean.pixel(10, 21));
    EXPECT_NE(shown.pixel(60, 57), clean.pixel(60, 57));
    window->MouseDragging = false;
    window->OnPaint();
    EXPECT_EQ(window->ImageGraphique->Picture, clean);
}

TEST_F(WindowTest, TheThreeDWindowOpensClosesAndRestoresThroughItsLink)
{
    struct Fake3D final : IGraph3DLink {
        bool exists = false, canCreate = false, visible = false, minimised = false;
        bool Exists() const override { return exists; }
        bool Create() override { return exists = canCreate; }
        bool Visible() const override { return visible; }
        bool Minimised() const override { return minimised; }
        void Close() override { visible = false; }
        void Restore() override { minimised = false; }
        void ShowAtTopRight(int) override { visible = true; }
        bool PlayVideo(const QString &) override { return false; }
        IPanelOwner *Window3D(int) const override { return nullptr; }
        void Window3DPicture(int, QImage &) override {}
    } g3d;
    SetGraph3DLink(&g3d);
    window->cmdFGraphiques3D_Click(); // cannot be made
    EXPECT_EQ(dialogs.LastText, QStringLiteral("Mémoire disponible insuffisante !"));
    EXPECT_FALSE(g3d.visible);
    g3d.canCreate = true;
    window->cmdFGraphiques3D_Click();
    EXPECT_TRUE(g3d.visible);
    EXPECT_TRUE(window->TBItemGraphique3D->isChecked());
    EXPECT_TRUE(window->OcmdFGraphiques3D->isChecked());
    g3d.minimised = true; // minimised: restored, not closed
    window->cmdFGraphiques3D_Click();
    EXPECT_TRUE(g3d.visible);
    EXPECT_FALSE(g3d.minimised);
    window->cmdFGraphiques3D_Click();
    EXPECT_FALSE(g3d.visible);
    EXPECT_FALSE(window->TBItemGraphique3D->isChecked());
    SetGraph3DLink(nullptr);
}

TEST_F(WindowTest, SuperpositionKeepsEarlierFunctions)
{
    type(window, QStringLiteral("x"));
    type(window, QStringLiteral("2*x"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 1);
    window->OcmdModeSuperpo->trigger();
    EXPECT_TRUE(window->BModeSuperpo);
    EXPECT_TRUE(window->OcmdModeSuperpoMenu->isChecked());
    type(window, QStringLiteral("3*x"));
    EXPECT_EQ(window->FunctionList().FunctionCount(), 2);
}

// ---------------------------------------------------------------- the headless driver

namespace {

struct DriverRun {
    int exitCode = -1;
    QList<QByteArray> lines;
    QByteArray errors;
};

DriverRun runDriver(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), args);
    DriverRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.exitCode = p.exitCode();
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.isEmpty())
            r.lines.append(l);
    r.errors = p.readAllStandardError();
    return r;
}

// The driver on 401 x 301 pixels of [-10, 10] x [-1, 1] with the entry lines, then the mouse
// lines, the objects listed at the end.
DriverRun runMouseDriver(const QByteArray &input, const QByteArray &mouseLines)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString mouse = dir.filePath(QStringLiteral("mouse.txt"));
    QFile file(mouse);
    if (!file.open(QIODevice::WriteOnly) || file.write(mouseLines) != mouseLines.size())
        return {};
    file.close();
    return runDriver({QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--size"),
                      QStringLiteral("401x301"), QStringLiteral("--mouse"), mouse, QStringLiteral("--objects")},
                     input);
}

} // namespace

TEST(Graph2DDriver, PlotsSineToAPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const DriverRun r = runDriver({QStringLiteral("--window"), QStringLiteral("graph2d"),
                                   QStringLiteral("--size"), QStringLiteral("641x481"),
                                   QStringLiteral("--png"), png},
                                  "sin(x)\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.constData();
    ASSERT_EQ(r.lines.size(), 1);
    const QJsonObject o = QJsonDocument::fromJson(r.lines[0]).object();
    EXPECT_EQ(o.value(QStringLiteral("functions")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("state")).toInt(), 7);
    EXPECT_EQ(o.value(QStringLiteral("entry")).toString(), QStringLiteral("sin(x)"));
    EXPECT_EQ(o.value(QStringLiteral("status")).toString(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(o.value(QStringLiteral("min")).toString(), QStringLiteral(" min  = -0.9999798 "));
    EXPECT_EQ(o.value(QStringLiteral("max")).toString(), QStringLiteral(" max = 0.9999798 "));
    EXPECT_EQ(o.value(QStringLiteral("more")).toString(), QString());
    QImage img(png);
    ASSERT_EQ(img.size(), QSize(641, 481));
    // Column 336 is x = 0.5: sin(0.5) = 0.479 lies on row 125.
    bool dark = false;
    for (int y = 124; y <= 126; ++y)
        dark = dark || qGray(img.pixel(336, y)) < 128;
    EXPECT_TRUE(dark);
}

// An opened document once left the program busy for ever: every line after it was refused
// ("?", state 4). The lines read as without the document, and its operator is there.
TEST(Graph2DDriver, LinesAfterAnOpenedDocumentAreTakenAsWithoutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = dir.filePath(QStringLiteral("w.jdf"));
    const QStringList graph{QStringLiteral("--window"), QStringLiteral("graph2d")};
    ASSERT_EQ(runDriver(graph + QStringList{QStringLiteral("--save"), doc}, "fq(x)=x^2\nsin(x)\n").exitCode, 0);
    const auto field = [](const QByteArray &line, const char *name) {
        return QJsonDocument::fromJson(line).object().value(QLatin1String(name));
    };
    const DriverRun fresh = runDriver(graph, "x^2-3\n");
    ASSERT_EQ(fresh.lines.size(), 1);
    const DriverRun opened = runDriver(graph + QStringList{QStringLiteral("--open"), doc}, "x^2-3\nfq(3)\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.errors.constData();
    ASSERT_EQ(opened.lines.size(), 2);
    EXPECT_EQ(field(opened.lines[0], "status").toString(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(field(opened.lines[0], "state"), field(fresh.lines[0], "state"));
    EXPECT_EQ(field(opened.lines[0], "min"), field(fresh.lines[0], "min"));
    // fq(3) = 3^2 = 9, drawn as a constant.
    EXPECT_EQ(field(opened.lines[1], "status").toString(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(field(opened.lines[1], "min").toString().simplified(), QStringLiteral("min = 9"));
    EXPECT_EQ(field(opened.lines[1], "max").toString().simplified(), QStringLiteral("max = 9"));
}

// Lines that open the context menu or an editor panel once waited for ever on the menu's or
// the panel's own loop. The menu is listed instead, a panel is closed at the end of its line,
// and what it left shows in the objects. 401 x 301 pixels of [-10, 10] x [-1, 1], sin(x) far
// from the points used.
TEST(Graph2DDriver, MouseLinesThatOpenAMenuOrAPanelEndTheirLine)
{
    const DriverRun r = runMouseDriver("sin(x)\n", "press 20 20 right\nrelease 20 20 right\ndblclick 20 280\n"
                                                   "tool 52\npress 100 100\nrelease 100 100\ndblclick 110 105\n"
                                                   "tool 53\npress 300 250\nrelease 300 250\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.constData();
    ASSERT_EQ(r.lines.size(), 1 + 10 + 1 + 1);
    auto line = [&r](int i) { return QJsonDocument::fromJson(r.lines[i]).object(); };
    auto strings = [](const QJsonValue &v) {
        QStringList out;
        for (const QJsonValue &s : v.toArray())
            out << s.toString();
        return out;
    };
    // The graph's menu on an empty place: its fixed items, none of a zone or an axis.
    for (int k : {1, 3}) {
        const QStringList menu = strings(line(k).value(QStringLiteral("menu")));
        EXPECT_TRUE(menu.contains(QStringLiteral("TBSubmenuItemPopupInserer"))) << k;
        EXPECT_TRUE(menu.contains(QStringLiteral("TBSubmenuItemPopupEdition"))) << k;
        EXPECT_FALSE(menu.contains(QStringLiteral("TBItemFillZoneObjectModify"))) << k;
        EXPECT_FALSE(line(k).contains(QStringLiteral("panels"))) << k;
    }
    EXPECT_FALSE(line(2).contains(QStringLiteral("menu"))); // the menu came with the press
    // The text tool's press opens the new text's panel; the tool is done with.
    EXPECT_EQ(strings(line(5).value(QStringLiteral("panels"))), QStringList{QStringLiteral("PopupTextObject")});
    EXPECT_EQ(line(5).value(QStringLiteral("tool")).toInt(), 0);
    // A double-click on the text opens its panel again, no menu.
    EXPECT_EQ(strings(line(7).value(QStringLiteral("panels"))), QStringList{QStringLiteral("PopupTextObject")});
    EXPECT_FALSE(line(7).contains(QStringLiteral("menu")));
    // The fill tool's press opens the zone's panel.
    EXPECT_EQ(strings(line(9).value(QStringLiteral("panels"))), QStringList{QStringLiteral("PopupFillZoneObject")});
    for (int k : {4, 6, 8, 10})
        EXPECT_FALSE(line(k).contains(QStringLiteral("panels"))) << k;
    // The text kept with its default text, its corner at the press; the zone, filled with
    // nothing, was taken back: no zone to list.
    const QJsonObject text = line(11);
    EXPECT_EQ(text.value(QStringLiteral("type")).toString(), QStringLiteral("text"));
    const QJsonArray frame = text.value(QStringLiteral("frame")).toArray();
    ASSERT_EQ(frame.size(), 4);
    EXPECT_EQ(frame[0].toInt(), 100);
    EXPECT_EQ(frame[1].toInt(), 100);
    EXPECT_GT(frame[2].toInt(), 100);
    EXPECT_GT(frame[3].toInt(), 100);
    EXPECT_TRUE(line(12).contains(QStringLiteral("domain")));
}

TEST(Graph2DDriver, BadOptionsAndAnUnwritablePicture)
{
    for (const QStringList &args :
         {QStringList{QStringLiteral("--window"), QStringLiteral("graph4d")},
          QStringList{QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--size"),
                      QStringLiteral("640")},
          QStringList{QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--size"),
                      QStringLiteral("0x10")},
          QStringList{QStringLiteral("--png"), QStringLiteral("a.png")},
          QStringList{QStringLiteral("--window"), QStringLiteral("graph2d"), QStringLiteral("--tokens")}}) {
        const DriverRun r = runDriver(args, "x\n");
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.errors.startsWith("usage:"));
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("missing/out.png"));
    const DriverRun r = runDriver({QStringLiteral("--window"), QStringLiteral("graph2d"),
                                   QStringLiteral("--png"), png},
                                  "x\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines.size(), 1);
    EXPECT_FALSE(r.errors.isEmpty());
    EXPECT_FALSE(QFile::exists(png));
}

// The window opens at its designed size within the screen, most of it the graph.
TEST_F(WindowTest, TheWindowOpensWithMostOfItsHeightForTheGraph)
{
    delete window;
    window = CreateFGraphiques();
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), free.width() + 16);
    EXPECT_GE(window->width(), std::min(800, free.width()) - 16);
    EXPECT_GE(window->ImageGraphique->height() * 2, window->height());
    EXPECT_GE(window->ImageGraphique->width() * 10, window->width() * 9);
}

// The mouse commands of the driver: a rectangle and a line drawn with their tools, the readout,
// a bad command, then a zoom box; the object list and the domain at the end. 401 x 301 pixels
// of [-10, 10] x [-1, 1]: x = -10 + X / 20, y = 1 - Y / 150.
TEST(Graph2DDriver, MouseCommandsDrawZoomAndListTheObjects)
{
    const DriverRun r = runMouseDriver("", "tool 24\npress 100 100\nmove 140 120\nmove 180 150\nrelease 180 150\n"
                                           "tool 54\npress 20 20\nmove 60 40\nrelease 60 40\n"
                                           "tool 7\nmove 230 150\n"
                                           "press 300 20\nmove 400 170\nrelease 400 170\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors.constData();
    ASSERT_EQ(r.lines.size(), 14 + 2 + 1);
    auto line = [&r](int i) { return QJsonDocument::fromJson(r.lines[i]).object(); };
    EXPECT_EQ(line(0).value(QStringLiteral("tool")).toInt(), 24);
    EXPECT_EQ(line(4).value(QStringLiteral("tool")).toInt(), 0); // back to "Mode normal"
    EXPECT_TRUE(line(9).contains(QStringLiteral("error"))); // no tool has code 7
    const QJsonObject at = line(10);
    EXPECT_EQ(at.value(QStringLiteral("x")).toString(), QStringLiteral("x=+1.5000000"));
    EXPECT_EQ(at.value(QStringLiteral("y")).toString(), QStringLiteral("y=+0.0000000"));
    EXPECT_EQ(at.value(QStringLiteral("i")).toString(), QStringLiteral("i=230"));
    EXPECT_EQ(at.value(QStringLiteral("j")).toString(), QStringLiteral("j=150"));
    // The zoom box (300, 20) - (400, 170): x from 5 to 10, y from 1 - 170/150 to 1 - 20/150.
    const QJsonArray domain = line(16).value(QStringLiteral("domain")).toArray();
    ASSERT_EQ(domain.size(), 4);
    EXPECT_NEAR(domain[0].toDouble(), 5, 1e-9);
    EXPECT_NEAR(domain[1].toDouble(), 10, 1e-9);
    EXPECT_NEAR(domain[2].toDouble(), 1 - 170 / 150.0, 1e-9);
    EXPECT_NEAR(domain[3].toDouble(), 1 - 20 / 150.0, 1e-9);
    // Both objects lie left of the zoomed domain now: their frames in its pixels.
    const QJsonObject shape = line(14), edge = line(15);
    EXPECT_EQ(shape.value(QStringLiteral("type")).toString(), QStringLiteral("shape"));
    EXPECT_EQ(shape.value(QStringLiteral("kind")).toString(), QStringLiteral("botRectangle"));
    EXPECT_EQ(shape.value(QStringLiteral("depth")).toInt(), 1);
    EXPECT_FALSE(shape.value(QStringLiteral("selected")).toBool()); // the press elsewhere
    EXPECT_EQ(edge.value(QStringLiteral("type")).toString(), QStringLiteral("line"));
    EXPECT_EQ(edge.value(QStringLiteral("kind")).toString(), QStringLiteral("lsLine"));
    EXPECT_EQ(edge.value(QStringLiteral("depth")).toInt(), 2);
    // World x of the rectangle's left side is -5: in the zoomed domain, 80 pixels per unit,
    // (-5 - 5) * 80 = -800.
    EXPECT_EQ(shape.value(QStringLiteral("frame")).toArray()[0].toInt(), -800);
}
