// The whole program as a user meets it, offscreen: work done in the 2D window marks the document
// modified, quitting offers to save it, an opened document starts clean, the first-run tour
// shows its seven windows on a clock of the test's own, the graph's background fill comes
// back at the next start, and every window it opens lies on the screen, clear of the others.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QPointF>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <array>
#include <deque>
#include <functional>
#include <utility>

#include "../../support/eventwaits.h"
#include "startfixture.h"
#include "calculator/windows/configurationwindow.h"
#include "calculator/windows/historywindow.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "catalogue/descriptionwindow.h"
#include "catalogue/examplewindow.h"
#include "catalogue/modifyconstantbox.h"
#include "catalogue/operatorlist.h"
#include "catalogue/operatorpads.h"
#include "catalogue/tableeditor.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/entrykeys.h"
#include "controls/entries/entryview.h"
#include "controls/pictures/picturesave.h"
#include "controls/pictures/screenanimations.h"
#include "controls/popups/toolbaritem.h"
#include "controls/widgets/modalform.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "documents/graphparam.h"
#include "documents/operatorfile.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/objecttables.h"
#include "graph2d/documents/documentshare2d.h"
#include "graphwidgets/fills/texturedialog.h"
#include "graphwidgets/panels/panelowner.h"
#include "graph2d/plot/plotstate.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/window/zoom2d.h"
#include "graph3d/video/videopreview.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"
#include "operators/tablehost.h"
#include "platform/avirecorder.h"
#include "platform/richprint.h"
#include "platform/settingsstore.h"
#include "platform/windowplacement.h"
#include "settings/parameterswindow.h"
#include "settings/updatewindow.h"

using namespace jorvane;

namespace {

// Answers the questions in turn and keeps their texts.
class ScriptedDialogs final : public IDialogs {
public:
    void ShowMessage(const QString &text, const QString &) override { Texts << text; }
    int MessageDlgDSA(int, const QString &text, const QString &, TMsgDlgType, int) override
    {
        Texts << text;
        if (Answers.empty())
            return mrNo;
        const int a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void BusyChanged(bool) override {}
    std::deque<int> Answers;
    QStringList Texts;
};

class WholeWork : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        InstallProgramHostsFor(script);
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        stop();
        delete FDescription(); // its place and state not left to the next test
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        entryLists().reset();
        documentState().reset();
        ResetProgramHosts();
        WindowFixture::TearDown();
    }
    TForm1 *start(const QStringList &arguments = {})
    {
        form = std::make_unique<TFStartingForm>(arguments, nullptr);
        form->show();
        EXPECT_TRUE(WaitUntil([this] { return form->StartUpDone; }));
        // A shut-down ends the test's start, not the test program.
        form->Calculator->OnShutDownDone = [this] { shutDown = true; };
        return form->Calculator;
    }
    // The program ends as after a shut-down (its windows go), ready for the next start.
    void stop() { CloseStartedProgram(form); }
    // The work saved into a document of that name, and the program started again on it.
    TForm1 *reopenSaved(const QString &name)
    {
        const QString path = dir.filePath(name);
        qint64 size = 0;
        EXPECT_TRUE(SaveDocument(path, size, false, false));
        stop();
        TForm1 *calc = start({path});
        settle(600);
        return calc;
    }
    // The program started, its 2D and 3D graph windows shown.
    TForm1 *startWithBothGraphs()
    {
        TForm1 *calc = start();
        calc->cmdFGraphiques_Click();
        calc->cmdFGraphiques3D_Click();
        settle();
        EXPECT_TRUE(FGraphiques()->isVisible());
        EXPECT_TRUE(FGraphiques3D() && FGraphiques3D()->isVisible());
        return calc;
    }
    void settle(int ms = 300) { LetEventsThroughFor(ms); }
    // Types a function into a graph window's editor and enters it.
    template <typename Window> static void plot(Window *graph, const QString &text)
    {
        graph->RichEditFonction->setFocus();
        QTest::keyClicks(graph->RichEditFonction, text);
        QTest::keyClick(graph->RichEditFonction, Qt::Key_Return);
    }
    QByteArray settingsBytes() const
    {
        QFile f(dir.filePath(QStringLiteral("jorvane.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A document made by the headless driver from its lines and mouse actions, in its 2D
    // window (or, `graph2d` false, in its calculator alone: a document without graph windows).
    QString driverDocument(const QString &name, const QByteArray &lines, const QByteArray &mouse,
                           bool graph2d = true)
    {
        const QString path = dir.filePath(name);
        QStringList arguments = {QStringLiteral("--save"), path};
        if (graph2d)
            arguments << QStringLiteral("--window") << QStringLiteral("graph2d");
        if (!mouse.isEmpty()) {
            QFile m(dir.filePath(QStringLiteral("mouse.txt")));
            EXPECT_TRUE(m.open(QIODevice::WriteOnly));
            m.write(mouse);
            arguments << QStringLiteral("--mouse") << m.fileName();
        }
        QProcess driver;
        driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), arguments);
        EXPECT_TRUE(driver.waitForStarted());
        driver.write(lines);
        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
        return path;
    }
    // A click on the tool-bar button of the action, as the user gives it.
    static void clickButton(QWidget *window, QAction *action)
    {
        for (QToolButton *b : window->findChildren<QToolButton *>())
            if (b->defaultAction() == action && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button shows " << action->text().toStdString();
    }
    ScriptedDialogs script;
    std::unique_ptr<TFStartingForm> form;
    bool shutDown = false;
};

// The screen's area that windows may take (the offscreen screen's: nothing is taken from it).
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string placeText(const QWidget *w)
{
    const QRect f = w->frameGeometry();
    return w->windowTitle().toStdString() + QStringLiteral(" at %1,%2 %3×%4")
                                                .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                                                .toStdString();
}

// Each window inside the screen's area, and none over the start of the title bar of a window
// opened before it (the windows in the order they were opened): 24 pixels high and 64 wide from
// the frame's corner, the test's own idea of a title bar within reach.
void expectOnScreenAndReachable(const std::vector<QWidget *> &opened, const char *what)
{
    for (size_t i = 0; i < opened.size(); ++i) {
        const QWidget *w = opened[i];
        ASSERT_TRUE(w && w->isVisible()) << what << ": window " << i;
        EXPECT_TRUE(screenArea().contains(w->frameGeometry())) << what << ": " << placeText(w);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(w->frameGeometry().intersects(QRect(opened[j]->frameGeometry().topLeft(), QSize(64, 24))))
                << what << ": " << placeText(w) << " over the title bar of " << placeText(opened[j]);
    }
}

// The last shown window of the program's own (not inside another) that Is takes; none where
// none is shown.
QWidget *shownTopWindow(const std::function<bool(const QWidget *)> &is)
{
    QWidget *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && is(w))
            shown = w;
    return shown;
}

} // namespace

TEST_F(WholeWork, APlotMarksTheWorkAndQuittingOffersToSaveIt)
{
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(DocModified().Modified) << "a fresh start is no change";
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
    calc->OcmdFGraphiques->trigger();
    ASSERT_TRUE(graph->isVisible());
    EXPECT_TRUE(calc->OcmdFGraphiques->isChecked());
    plot(graph, QStringLiteral("sin(x)"));
    ASSERT_EQ(graph->Core.Functions.FunctionCount(), 1);
    EXPECT_TRUE(DocModified().Modified);
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Document (modifié) - Jorvane2.1 [complexe]"));
    EXPECT_TRUE(graph->windowTitle().startsWith(QStringLiteral("Document (modifié) - ")))
        << graph->windowTitle().toStdString();

    // Yes to quitting, then Cancel to saving: the program runs on and writes no setting.
    const QByteArray settings = settingsBytes();
    script.Answers = {mrYes, mrCancel};
    script.Texts.clear();
    EXPECT_FALSE(calc->FormCloseQuery());
    ASSERT_EQ(script.Texts.size(), 2);
    EXPECT_EQ(script.Texts[0], QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"));
    EXPECT_EQ(script.Texts[1], QStringLiteral("Enregistrer les modifications dans Document.jdf ?"));
    EXPECT_TRUE(calc->isVisible());
    EXPECT_FALSE(calc->Closing);
    EXPECT_FALSE(shutDown);
    EXPECT_EQ(settingsBytes(), settings);
    EXPECT_TRUE(DocModified().Modified);

    // Yes, then No: the program ends without saving the work.
    script.Answers = {mrYes, mrNo};
    EXPECT_TRUE(calc->FormCloseQuery());
    EXPECT_TRUE(shutDown);
    EXPECT_TRUE(calc->Closing);
    EXPECT_FALSE(QFile::exists(QDir(DocumentsFolder()).filePath(QStringLiteral("Document.jdf"))));
}

TEST_F(WholeWork, UnmodifiedWorkQuitsWithoutTheSaveQuestion)
{
    TForm1 *calc = start();
    script.Answers = {mrYes};
    script.Texts.clear();
    calc->OcmdQuit->trigger();
    EXPECT_TRUE(shutDown);
    EXPECT_EQ(script.Texts, QStringList{QStringLiteral("Voulez-vous vraiment quitter Jorvane ?")});
}

TEST_F(WholeWork, AnOpenedDocumentStartsCleanAndAnArrowKeyMoveMarksIt)
{
    // A shape dragged out in the headless window, saved with a curve.
    const QString path = driverDocument(QStringLiteral("forme.jdf"), "sin(x)\n",
                                        "tool 24\npress 100 100\nmove 180 150\nrelease 180 150\n");
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    ASSERT_TRUE(OpenDocument(path));
    calc->cmdFGraphiques_Click();
    settle();
    EXPECT_FALSE(DocModified().Modified) << "opening is no change";
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("forme - Jorvane2.1 [complexe]"));
    auto &shapes = graph->ObjectTables().BitMapObjects;
    ASSERT_EQ(shapes.size(), 1u);
    TBitMapObject *shape = shapes.front().get();

    // Clicked on its left edge (a shape without fill is taken by its outline), then one press
    // of the right arrow.
    const TRect r = shape->FPixelRect;
    const QPoint edge(r.Left, (r.Top + r.Bottom) / 2);
    QTest::mouseClick(graph->ImageGraphique, Qt::LeftButton, Qt::NoModifier, edge);
    settle(50);
    ASSERT_TRUE(shape->IsSelect);
    EXPECT_FALSE(DocModified().Modified) << "selecting is no change";
    const double before = shape->FWorldRect.Left;
    ASSERT_NE(graph->EditKeyReceiver, nullptr);
    QTest::keyClick(static_cast<QWidget *>(graph->EditKeyReceiver), Qt::Key_Right);
    EXPECT_GT(shape->FWorldRect.Left, before);
    EXPECT_TRUE(DocModified().Modified);
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("forme (modifié) - Jorvane2.1 [complexe]"));
}

TEST_F(WholeWork, TheFirstRunTourShowsItsSevenWindowsInTurn)
{
    SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), false);
    TForm1 *calc = start();
    ASSERT_TRUE(calc->TourRunning());
    qint64 now = 0;
    calc->TourElapsed = [&now] { return now; };
    calc->ProcessorClock = 1515.0; // D = 100 ms
    const double d = 100.0;
    const std::array<std::function<QWidget *()>, 7> windows = {
        [] { return static_cast<QWidget *>(FGraphiques()); },
        [] { return PadWindow(pkEtendues); },
        [] { return PadWindow(pkElliptiques); },
        [] { return PadWindow(pkConstantes); },
        [] { return PadWindow(pkTableaux); },
        [] { return PadWindow(pkCommandes); },
        [] { return static_cast<QWidget *>(FHistoriqueRef()); },
    };
    auto shown = [&](int k) { QWidget *w = windows[size_t(k)](); return w && w->isVisible(); };
    auto tick = [&](double e) {
        now = qint64(e);
        calc->TimerStartTimer();
    };
    tick(d - 10);
    EXPECT_FALSE(shown(0)) << "nothing before D";
    for (int k = 0; k < 7; ++k) {
        // Inside its slot the step's window shows, disabled, with the calculator.
        tick(d + 700.0 * k + 50);
        ASSERT_TRUE(shown(k)) << k;
        EXPECT_FALSE(windows[size_t(k)]()->isEnabled()) << k;
        EXPECT_FALSE(calc->isEnabled());
        if (k > 0) {
            EXPECT_TRUE(shown(k - 1)) << "the one before stays until its closing time " << k;
            tick(d + 700.0 * k + 310);
            EXPECT_FALSE(shown(k - 1)) << k;
            EXPECT_TRUE(windows[size_t(k - 1)]()->isEnabled()) << k;
        }
        for (int j = 0; j < k - 1; ++j)
            EXPECT_FALSE(shown(j)) << j << " at " << k;
    }
    tick(d + 4900);
    for (int k = 0; k < 7; ++k) {
        EXPECT_FALSE(shown(k)) << k;
        EXPECT_TRUE(windows[size_t(k)]()->isEnabled()) << k;
    }
    EXPECT_TRUE(calc->isEnabled());
    EXPECT_FALSE(calc->TourRunning());
}

TEST_F(WholeWork, AGradientBackgroundComesBackAtTheNextStart)
{
    SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BSAVEGRAPHPARAM"), true);
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    // The fill chooser answers with a vertical red-to-blue gradient.
    struct GradientChooser final : IFillChooser {
        bool Execute(TFillChoice &choice) override
        {
            choice.BBkgColor = true;
            choice.BkgStyle = bksGradient;
            choice.GradStyle = gsVerticalTop;
            choice.GradColorType = gctBiColor;
            choice.GradStartColor = clRed;
            choice.GradEndColor = clBlue;
            return true;
        }
    };
    SetFillChooserFactory([] { return std::make_unique<GradientChooser>(); });
    graph->TBItemDegradesTexturesClick();
    auto hasBackground = [](TFGraphiques *w) {
        const auto &shapes = w->ObjectTables().BitMapObjects;
        return !shapes.empty() && shapes.front()->BitMapObjectType == botGraphBackground;
    };
    ASSERT_TRUE(hasBackground(graph));
    auto colours = [](TFGraphiques *w) {
        const QImage &p = *w->GraphBitmap();
        return std::pair{QColor(p.pixel(3, 3)), QColor(p.pixel(3, p.height() - 4))};
    };
    const auto [top, bottom] = colours(graph);
    EXPECT_NE(top, bottom) << "a gradient, not a plain ground";
    script.Answers = {mrYes, mrNo};
    ASSERT_TRUE(calc->FormCloseQuery());
    stop();

    // The next start draws it at once, before anything is done in the window.
    start();
    graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(hasBackground(graph));
    const auto [top2, bottom2] = colours(graph);
    EXPECT_GT(top2.red(), top2.blue()) << "red at the top";
    EXPECT_GT(bottom2.blue(), bottom2.red()) << "blue at the bottom";
    EXPECT_NE(top2, QColor(Qt::white));
}

TEST_F(WholeWork, APictureBackgroundComesBackWithItsDocument)
{
    start();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    // The fill chooser answers with a picture laid as the graph's background.
    QImage photo(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            photo.setPixel(x, y, qRgb(x * 10, y * 15, (x + y) % 2 * 255));
    struct PictureChooser final : IFillChooser {
        QImage Picture;
        bool Execute(TFillChoice &choice) override
        {
            choice.BBkgColor = true;
            choice.BkgStyle = bksBitMap;
            choice.Image = Picture;
            return true;
        }
    };
    SetFillChooserFactory([&photo] {
        auto chooser = std::make_unique<PictureChooser>();
        chooser->Picture = photo;
        return chooser;
    });
    graph->TBItemDegradesTexturesClick();
    SetFillChooserFactory({});
    const auto background = [](TFGraphiques *w) -> TBitMapObject * {
        const auto &shapes = w->ObjectTables().BitMapObjects;
        return !shapes.empty() && shapes.front()->BitMapObjectType == botGraphBackground ? shapes.front().get()
                                                                                         : nullptr;
    };
    ASSERT_NE(background(graph), nullptr);
    ASSERT_EQ(background(graph)->BkgStyle, bksBitMap);
    const QImage kept = background(graph)->BkgBrushBitMap.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept, photo);
    const QImage drawn = graph->GraphBitmap()->copy();
    options().BCOMPRESSBITMAPS = false;
    documentState().AskPictureCompression = false;
    const QString path = dir.filePath(QStringLiteral("fond.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));

    // Another background, then the document: its picture, and the graph drawn as it was.
    graph->ObjectTables().Clear();
    graph->Redraw();
    script.Texts.clear();
    ASSERT_TRUE(OpenDocument(path)) << script.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(script.Texts.isEmpty()) << script.Texts.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(background(graph), nullptr);
    EXPECT_EQ(background(graph)->BkgStyle, bksBitMap);
    EXPECT_EQ(background(graph)->BkgBrushBitMap.convertToFormat(QImage::Format_RGB32), photo);
    EXPECT_EQ(*graph->GraphBitmap(), drawn);
}

TEST_F(WholeWork, AParametricCurveOpensFromItsSamplesWithoutEvaluation)
{
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    settle();
    plot(graph, QStringLiteral("param(cos(t);sin(t);0;6;40;t)"));
    ASSERT_EQ(graph->Core.Functions.FunctionCount(), 1);
    ASSERT_EQ(graph->Core.Functions.Functions[0]->GetNature(), fnParam2D);
    settle();
    const QImage before = graph->GraphBitmap()->copy();
    const QString path = dir.filePath(QStringLiteral("cercle.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    ResetWorkspace();
    graph->Redraw();
    ASSERT_NE(*graph->GraphBitmap(), before);

    graph->Core.LastEvaluations = -1; // a full pass would set it
    ASSERT_TRUE(OpenDocument(path));
    settle();
    EXPECT_LE(graph->Core.LastEvaluations, 0) << "the curve comes from the samples read";
    ASSERT_EQ(graph->Core.Functions.FunctionCount(), 1);
    ASSERT_EQ(graph->Core.Plot.MemParamPolylines.size(), 1u);
    EXPECT_FALSE(graph->Core.Plot.MemParamPolylines[0].empty()) << "its polylines built again";
    EXPECT_FALSE(RedrawAfterDocumentLoad());
    EXPECT_FALSE(graph->Core.Plot.UseCachedSamples);
    EXPECT_EQ(*graph->GraphBitmap(), before);
    EXPECT_FALSE(DocModified().Modified);
}

TEST_F(WholeWork, TheLayoutRowsComeFromTheWindowsRealState)
{
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    settle();
    plot(graph, QStringLiteral("sin(x)"));
    TGraphWindowLayout l = graph->DocumentLayout();
    EXPECT_FALSE(l.OperatorListDocked);
    EXPECT_FALSE(l.EntriesViewDocked);

    // The operator list docked in the window: its width is kept apart from the form's.
    graph->TBItemListeOperateurs->setChecked(false);
    graph->ToggleListeDesOperateursClick(graph->TBItemListeOperateurs);
    settle();
    TFormListeOperateurs *list = FormListeOperateurs();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->CurrentHost(), pwGraph2D);
    l = graph->DocumentLayout();
    EXPECT_TRUE(l.OperatorListDocked);
    EXPECT_EQ(l.OperatorListWidth, list->TBToolWindowListeOperateurs->width());
    EXPECT_EQ(l.FormWidth, graph->width() - l.OperatorListWidth);

    // The view of all entries docked in the window.
    graph->SpeedButtonOpenRichEditViewClick();
    settle(50);
    TFRichEditViewNew *view = EntryViewRef(evGraph2D);
    ASSERT_NE(view, nullptr);
    l = graph->DocumentLayout();
    EXPECT_TRUE(l.EntriesViewDocked);
    EXPECT_EQ(l.EntriesViewHeight, view->ToolWindowHeight());
    EXPECT_EQ(l.EntriesViewWidth, view->TBToolWindow1->width());

    // Restored: a layout without the view closes it; one far wider than the screen sends the
    // docked list away.
    TGraphWindowLayout narrow = l;
    narrow.EntriesViewDocked = false;
    // A graph narrow enough for the form to fit on the screen.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    narrow.PanelGraphiqueWidth = graph->ImageGraphique->width() - (graph->width() - (screenWidth - 100));
    graph->RestoreDocumentLayout(narrow);
    EXPECT_FALSE(view->ToolWindowVisible());
    ASSERT_NE(FormListeOperateurs(), nullptr);
    TGraphWindowLayout wide = narrow;
    wide.PanelGraphiqueWidth = graph->ImageGraphique->width() + 4000;
    wide.EntriesViewDocked = true;
    wide.EntriesViewHeight = 90;
    graph->RestoreDocumentLayout(wide);
    EXPECT_EQ(FormListeOperateurs(), nullptr);
    view = EntryViewRef(evGraph2D);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Docked());
    EXPECT_TRUE(view->ToolWindowVisible());
    EXPECT_EQ(view->ToolWindowHeight(), 90);
    EXPECT_TRUE(graph->TBItemOpenRichEditView->isEnabled()) << "the window has an entry";
}

// A document saved while the 2D window had never been shown (by the program, or by the
// headless driver, whose window is never shown) holds the sizes of panels never laid out: the
// graph once came back 50 pixels high. Such a document opens with the window's own layout,
// whether the window shows before the open or after it.
TEST_F(WholeWork, ADocumentSavedBeforeTheGraphWindowShowedKeepsTheWindowsLayout)
{
    const QString unshown = dir.filePath(QStringLiteral("unshown.jdf"));
    const QString driven = driverDocument(QStringLiteral("driven.jdf"), "sin(x)\n", {});
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    ASSERT_FALSE(graph->isVisible());
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(unshown, size, false, false));
    // The picture of the window shown without a document.
    calc->cmdFGraphiques_Click();
    settle();
    const QSize own = graph->ImageGraphique->size();
    const QSize window = graph->size();
    ASSERT_GT(own.height(), 200);
    for (const QString &path : {unshown, driven}) {
        ASSERT_TRUE(OpenDocument(path)) << path.toStdString();
        settle();
        EXPECT_EQ(graph->ImageGraphique->size(), own) << path.toStdString();
        EXPECT_EQ(graph->size(), window) << path.toStdString();
        EXPECT_EQ(QSize(graph->Core.ImageWidth, graph->Core.ImageHeight), own) << path.toStdString();
        EXPECT_FALSE(DocModified().Modified) << path.toStdString();
    }
    // Read while the window has never been shown, then shown.
    for (const QString &path : {unshown, driven}) {
        stop();
        calc = start();
        graph = FGraphiques();
        ASSERT_NE(graph, nullptr);
        ASSERT_TRUE(OpenDocument(path)) << path.toStdString();
        calc->cmdFGraphiques_Click();
        settle();
        EXPECT_EQ(graph->ImageGraphique->size(), own) << path.toStdString();
        EXPECT_EQ(graph->Core.Functions.FunctionCount(), path == driven ? 1 : 0);
        EXPECT_TRUE(graph->windowTitle().contains(QStringLiteral("(%1\u00d7%2 pixels").arg(own.width()).arg(own.height())))
            << graph->windowTitle().toStdString();
    }
}

// A document opened while the colours tool window is docked in the 2D window gives the graph
// its stored width (the window widens, or the tool window leaves when the screen is too
// narrow), and the work stays unmodified once the sizes have settled (a second redraw once
// marked it). The graph following the layout alone (a tool window docked) is no change of the
// work either; the user sizing the window is.
TEST_F(WholeWork, AnOpenedDocumentStaysUnmodifiedWhateverToolWindowIsDocked)
{
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    settle();
    plot(graph, QStringLiteral("sin(x)"));
    settle();
    const QString path = dir.filePath(QStringLiteral("sinus.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    const int stored = graph->ImageGraphique->width();
    // The colours tool window docked: the graph loses its width.
    graph->TBItemColorsGraph->setChecked(false);
    graph->TBItemToolsColorsGraphClick(graph->TBItemColorsGraph);
    settle();
    ASSERT_TRUE(graph->TBItemColorsGraph->isChecked());
    ASSERT_LT(graph->ImageGraphique->width(), stored);
    const int docked = graph->ImageGraphique->width();

    ASSERT_TRUE(OpenDocument(path));
    settle(600); // past the end of a size or move
    EXPECT_FALSE(DocModified().Modified);
    EXPECT_FALSE(calc->windowTitle().contains(QStringLiteral("modifié"))) << calc->windowTitle().toStdString();
    EXPECT_GT(graph->ImageGraphique->width(), docked) << "the graph takes its stored width";

    // The tool window docked again (or closed when it stayed): the window keeps its size.
    const QSize window = graph->size();
    const int before = graph->ImageGraphique->width();
    graph->TBItemToolsColorsGraphClick(graph->TBItemColorsGraph);
    settle(600);
    EXPECT_NE(graph->ImageGraphique->width(), before);
    EXPECT_EQ(graph->size(), window);
    EXPECT_EQ(graph->Core.ImageWidth, graph->ImageGraphique->width()) << "drawn again at its new width";
    EXPECT_FALSE(DocModified().Modified);

    graph->resize(graph->width() - 60, graph->height() - 40);
    settle(600);
    EXPECT_EQ(QSize(graph->Core.ImageWidth, graph->Core.ImageHeight), graph->ImageGraphique->size());
    EXPECT_TRUE(DocModified().Modified) << "the user sized the window";
}

// Whichever tool window of whichever graph window is docked, a document just opened is
// unmodified (the 3D window's picture once followed the restored layout as if the user had sized
// the window), and so is the picture following the layout when the tool window goes; the user
// sizing the window still changes the work.
TEST_F(WholeWork, AnOpenedDocumentStaysUnmodifiedWhicheverGraphWindowHasAToolWindowDocked)
{
    TForm1 *calc = startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    plot(graph, QStringLiteral("sin(x)"));
    plot(graph3D, QStringLiteral("x*y"));
    settle();
    const QString path = dir.filePath(QStringLiteral("deux.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));

    // Each tool window shown (true) or hidden through its own command.
    const auto toggle2D = [graph](QAction *item, void (TFGraphiques::*click)(QAction *)) {
        return [graph, item, click](bool show) {
            item->setChecked(!show);
            (graph->*click)(item);
        };
    };
    const struct {
        const char *name;
        QWidget *window;
        std::function<void(bool)> show;
        std::function<bool()> shown;
    } cases[] = {
        {"2D labels", graph, toggle2D(graph->TBItemLabelsGraph, &TFGraphiques::TBItemToolsLabelsGraphClick),
         [graph] { return graph->TBItemLabelsGraph->isChecked(); }},
        {"2D axes", graph, toggle2D(graph->TBItemAxesGraph, &TFGraphiques::TBSubmenuItemToolsAxesGraphClick),
         [graph] { return graph->TBItemAxesGraph->isChecked(); }},
        {"2D colours", graph, toggle2D(graph->TBItemColorsGraph, &TFGraphiques::TBItemToolsColorsGraphClick),
         [graph] { return graph->TBItemColorsGraph->isChecked(); }},
        {"3D labels", graph3D, [graph3D](bool show) { graph3D->TBItemToolsLabelsGraphClick(show); },
         [graph3D] { return graph3D->TBItemLabelsGraph->isChecked(); }},
        {"3D background, functions and axes", graph3D, [graph3D](bool show) { graph3D->ShowColorsToolWindow(show); },
         [graph3D] { return graph3D->TBItemColorsGraph->isChecked(); }},
    };
    for (const auto &c : cases) {
        c.show(true);
        settle(600); // past the end of a size or move
        ASSERT_TRUE(c.shown()) << c.name;
        ASSERT_TRUE(OpenDocument(path)) << c.name;
        settle(600);
        EXPECT_FALSE(DocModified().Modified) << c.name;
        EXPECT_FALSE(calc->windowTitle().contains(QStringLiteral("modifié"))) << c.name;
        // The tool window closed (when the open left it): the window keeps its size.
        const QSize window = c.window->size();
        if (c.shown())
            c.show(false);
        settle(600);
        EXPECT_EQ(c.window->size(), window) << c.name;
        EXPECT_FALSE(DocModified().Modified) << c.name;
    }
    for (QWidget *window : {static_cast<QWidget *>(graph), static_cast<QWidget *>(graph3D)}) {
        ASSERT_TRUE(OpenDocument(path));
        settle(600);
        ASSERT_FALSE(DocModified().Modified);
        window->resize(window->width() - 60, window->height() - 40);
        settle(600);
        EXPECT_TRUE(DocModified().Modified) << "the user sized the window";
    }
}

// A new work or another document leaves each graph window's status row waiting for an entry:
// the 3D window's once kept telling of the work that went (a refusal, an error).
TEST_F(WholeWork, ANewOrOpenedWorkResetsTheGraphWindowsStatusRows)
{
    startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    const QString path = dir.filePath(QStringLiteral("vide.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    const std::function<bool()> renew[] = {[&] { return OpenDocument(path); },
                                           [] {
                                               ResetWorkspace();
                                               return true;
                                           }};
    // The work then holds no entry: the number of the entry being typed is 1.
    const QString first = EntryNumberText(1);
    for (const auto &next : renew) {
        for (const QString &entry : {QStringLiteral("sin(x)"), QStringLiteral("cos(x)"), QStringLiteral("sin(x")})
            plot(graph, entry);
        for (const QString &entry : {QStringLiteral("x*y"), QStringLiteral("x+y"), QStringLiteral("x*(y")})
            plot(graph3D, entry);
        ASSERT_NE(graph->StatusText(), QStringLiteral("?"));
        ASSERT_NE(graph3D->StatusText(), QStringLiteral("?"));
        ASSERT_NE(graph3D->EntryNumberPanel(), first);
        ASSERT_TRUE(next());
        EXPECT_EQ(graph->StatusText(), QStringLiteral("?"));
        EXPECT_EQ(graph3D->StatusText(), QStringLiteral("?"));
        EXPECT_EQ(graph3D->AnalysisState, 4);
        EXPECT_EQ(graph->StatusBarRichEditFonction[0]->text(), first);
        EXPECT_EQ(graph3D->EntryNumberPanel(), first);
    }
}

// A document opened from the calculator's File menu leaves the entry and caret panels of every
// window at the first entry of an empty list, whether the document holds that window or not:
// the 3D window's and its clone's kept telling of the entries typed before ("Entrée 2 Li 1
// Col 4") when the document held no 3D window, and their pictures kept the surface typed.
TEST_F(WholeWork, AnOpenedDocumentPutsEveryWindowsEntryPanelsAtTheFirstEntry)
{
    TForm1 *calc = startWithBothGraphs();
    FGraphiques()->cmdClone_Click();
    FGraphiques3D()->cmdClone_Click();
    settle();
    ASSERT_TRUE(FGraphiquesClone() && FGraphiques3DClone());
    // The 3D clone where the 3D window is and as wide (its place keeps it within the screen):
    // wider than its tool bars need whatever they show (the recent-files button shows once a
    // document is saved, wider than the Open button it replaces).
    FGraphiques3DClone()->setGeometry(FGraphiques3D()->geometry());
    settle();
    // Each window's entry box and its two panels: the entry's number and the caret's place.
    struct Panels {
        const char *Name;
        TEntryRichEdit *Entry;
        TEntryStatusBar *Number, *Caret;
        QString Line;
    };
    const Panels windows[] = {
        {"calculator", calc->RichEditExpression_, calc->StatusBars[0], calc->StatusBars[1], QStringLiteral("2+3")},
        {"2D", FGraphiques()->RichEditFonction, FGraphiques()->StatusBarRichEditFonction[0],
         FGraphiques()->StatusBarRichEditFonction[1], QStringLiteral("x^2")},
        {"2D clone", FGraphiquesClone()->RichEditFonction, FGraphiquesClone()->StatusBarRichEditFonction[0],
         FGraphiquesClone()->StatusBarRichEditFonction[1], QStringLiteral("x^3")},
        {"3D", FGraphiques3D()->RichEditFonction, FGraphiques3D()->StatusBarRichEditFonction[0],
         FGraphiques3D()->StatusBarRichEditFonction[1], QStringLiteral("x*y")},
        {"3D clone", FGraphiques3DClone()->RichEditFonction, FGraphiques3DClone()->StatusBarRichEditFonction[0],
         FGraphiques3DClone()->StatusBarRichEditFonction[1], QStringLiteral("x+y")},
    };
    // The 3D windows' pictures before anything was typed.
    TFGraphiques3D *const graphs3D[] = {FGraphiques3D(), FGraphiques3DClone()};
    std::vector<QImage> empty3D;
    for (TFGraphiques3D *w : graphs3D)
        empty3D.push_back(w->ImageGraphique->Picture.copy());
    // Documents holding every window (saved before anything was typed), the 2D window alone,
    // and no graph window; none holds an entry.
    const QString every = dir.filePath(QStringLiteral("every.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(every, size, false, false));
    const QString documents[] = {driverDocument(QStringLiteral("calculator.jdf"), {}, {}, false),
                                 driverDocument(QStringLiteral("only2d.jdf"), {}, {}), every};
    // Every line is three characters long.
    const QString typedNumber = QStringLiteral("Entrée   2"), typedCaret = QStringLiteral("Li   1  Col   4");
    const QString first = QStringLiteral("Entrée   1"), start = QStringLiteral("Li   1  Col   1");
    for (const QString &document : documents) {
        SCOPED_TRACE(QFileInfo(document).fileName().toStdString());
        for (const Panels &w : windows) {
            w.Entry->setFocus();
            w.Entry->Clear();
            QTest::keyClicks(w.Entry, w.Line);
            QTest::keyClick(w.Entry, Qt::Key_Return);
            ASSERT_EQ(w.Number->text(), typedNumber) << w.Name;
            ASSERT_EQ(w.Caret->text(), typedCaret) << w.Name;
        }
        {
            // Fichier, "Ouvrir...": the work typed is not saved (the question answered No).
            ModalPlayer player({document});
            calc->TBItemOpen->trigger();
            ASSERT_EQ(player.Titles.size(), 1) << "no open dialog";
            EXPECT_EQ(player.Unexpected, QString());
        }
        ASSERT_EQ(documentState().DocumentFileName, document);
        for (const Panels &w : windows) {
            EXPECT_TRUE(w.Entry->Text().isEmpty()) << w.Name;
            EXPECT_EQ(w.Number->text(), first) << w.Name;
            EXPECT_EQ(w.Caret->text(), start) << w.Name;
        }
        // The 3D windows are drawn again without the surface typed (it stayed on their pictures
        // with no function left). The surfaces are drawn under a display (xvfb-run); on the
        // offscreen platform, without OpenGL, the pictures hold none to begin with.
        for (std::size_t k = 0; k < std::size(graphs3D); ++k) {
            EXPECT_EQ(graphs3D[k]->NbFComposite(), 0) << k;
            EXPECT_EQ(graphs3D[k]->ImageGraphique->Picture, empty3D[k]) << k;
        }
        // The open animation refuses the next entries while it runs.
        ASSERT_TRUE(WaitUntil([] { return !AnimationRunning(); }));
        settle();
    }
}

// A 3D document comes back at the size its window was saved with, bounded by the screen,
// whether it is named on the command line (read before the window ever showed: its picture had
// the width of no layout, and the window once came back 384 pixels wider each time), or opened
// in the running program.
TEST_F(WholeWork, AGraph3DDocumentReopensAtItsSavedSizeHoweverItIsOpened)
{
    TForm1 *calc = start();
    calc->cmdFGraphiques3D_Click();
    settle();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    const QRect area = graph3D->screen()->availableGeometry();
    // Wider than its tool bars need whatever they show (the recent-files button shows once the
    // document is saved, wider than the Open button it replaces).
    graph3D->resize(std::min(area.width() - 40, 760), std::min(area.height() - 40, 540));
    settle(600);
    plot(graph3D, QStringLiteral("x*y"));
    settle();
    const QSize window = graph3D->size();
    const QSize picture = graph3D->ImageGraphique->size();
    const QString path = dir.filePath(QStringLiteral("surface.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    // Started with the document, twice: the second time from the document saved again.
    for (int round = 0; round < 2; ++round) {
        stop();
        calc = start({path});
        settle(600);
        graph3D = FGraphiques3D();
        ASSERT_NE(graph3D, nullptr);
        ASSERT_TRUE(graph3D->isVisible()) << round;
        EXPECT_EQ(graph3D->size(), window) << round;
        EXPECT_EQ(graph3D->ImageGraphique->size(), picture) << round;
        EXPECT_EQ(graph3D->NbFComposite(), 1) << round;
        EXPECT_FALSE(DocModified().Modified) << round;
        ASSERT_TRUE(SaveDocument(path, size, false, false));
    }
    // Opened in the running program, after the user sized the window.
    graph3D->resize(window.width() - 80, window.height() - 60);
    settle(600);
    ASSERT_TRUE(OpenDocument(path));
    settle(600);
    EXPECT_EQ(graph3D->size(), window);
    EXPECT_EQ(graph3D->ImageGraphique->size(), picture);
    EXPECT_FALSE(DocModified().Modified);
}

TEST_F(WholeWork, TheWindowButtonsRunTheirCommands)
{
    TForm1 *calc = start();
    QToolBar *bar = calc->TBToolbarMainForm1;
    ASSERT_NE(bar, nullptr);
    const QStringList names = {QStringLiteral("OcmdFGraphiques"), QStringLiteral("OcmdFHistorique"),
                               QStringLiteral("OcmdDescription"), QStringLiteral("OcmdParametres"),
                               QStringLiteral("OcmdQuit")};
    const QStringList captions = {QStringLiteral("Graphique 2D"), QStringLiteral("Historique"),
                                  QStringLiteral("Description..."), QStringLiteral("Paramètres..."),
                                  QStringLiteral("Quitter")};
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = calc->findChild<QAction *>(names[i]);
        ASSERT_NE(a, nullptr) << names[i].toStdString();
        EXPECT_EQ(a->text(), captions[i]);
        EXPECT_TRUE(bar->actions().contains(a)) << names[i].toStdString();
    }
    calc->OcmdFGraphiques->trigger();
    EXPECT_TRUE(FGraphiques()->isVisible());
    EXPECT_TRUE(calc->Fentregraphique1->isChecked());
    calc->OcmdFGraphiques->trigger();
    EXPECT_FALSE(FGraphiques()->isVisible());
    EXPECT_FALSE(calc->OcmdFGraphiques->isChecked());
    calc->OcmdFHistorique->trigger();
    ASSERT_NE(FHistoriqueRef(), nullptr);
    EXPECT_TRUE(FHistoriqueRef()->isVisible());
    EXPECT_TRUE(calc->OcmdFHistorique->isChecked());
    calc->OcmdParametres->trigger();
    ASSERT_NE(FparametresRef(), nullptr);
    EXPECT_TRUE(FparametresRef()->isVisible());
    FparametresRef()->hide();
}

TEST_F(WholeWork, TheOperatorListOpensAStoredTableInTheViewer)
{
    TForm1 *calc = start();
    calc->RichEditExpression_->setFocus();
    QTest::keyClicks(calc->RichEditExpression_, QStringLiteral("tq=table[1;2;3]"));
    QTest::keyClick(calc->RichEditExpression_, Qt::Key_Return);
    ASSERT_GE(FindStoredDefinition(QStringLiteral("tq")), 0);
    struct Viewer final : ITableViewerDialog {
        QString *shown;
        int *count;
        Viewer(QString *s, int *c) : shown(s), count(c) {}
        bool execute() override
        {
            *shown = DynVarTabName;
            *count = DynVarTab.Count();
            return false;
        }
    };
    QString shown;
    int count = -1;
    SetTableViewerDialogFactory([&](QWidget *) { return std::make_unique<Viewer>(&shown, &count); });
    calc->TBItemListeOperateurs->setChecked(false);
    calc->ToggleListeDesOperateursClick(calc->TBItemListeOperateurs);
    TFormListeOperateurs *list = FormListeOperateurs();
    ASSERT_NE(list, nullptr);
    // The table's entry under "tableaux mémorisés", selected, then "visualiser/modifier...".
    QTreeWidgetItem *root = list->CategoryNodes[9];
    ASSERT_NE(root, nullptr);
    list->MakeChildTreeNodes(root, nullptr, false);
    ASSERT_EQ(root->childCount(), 1);
    list->TreeViewListeOperateurs->setCurrentItem(root->child(0));
    list->TBItemModifyClick();
    SetTableViewerDialogFactory(nullptr);
    EXPECT_EQ(shown, QStringLiteral("tq"));
    EXPECT_EQ(count, 3);
}

TEST_F(WholeWork, AnIllustrationOfTheListGoesByDefaultWhereTheListIsDocked)
{
    TForm1 *calc = start();
    TForm1Exemples *examples = Form1Exemples();
    ASSERT_NE(examples, nullptr);
    examples->setWindowTitle(QStringLiteral("illustration numérique des opérateurs..."));
    examples->PrepareInsertPopup();
    EXPECT_EQ(examples->TBSubmenuItemInserer->defaultAction(), nullptr) << "no list yet";
    calc->TBItemListeOperateurs->setChecked(false);
    calc->ToggleListeDesOperateursClick(calc->TBItemListeOperateurs);
    ASSERT_NE(FormListeOperateurs(), nullptr);
    ASSERT_EQ(FormListeOperateurs()->CurrentHost(), pwCalculator);
    examples->PrepareInsertPopup();
    EXPECT_EQ(examples->TBSubmenuItemInserer->defaultAction(), examples->TBItemInsererForm1);
    TFGraphiques *graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    graph->TBItemListeOperateurs->setChecked(true);
    graph->ToggleListeDesOperateursClick(graph->TBItemListeOperateurs);
    ASSERT_EQ(FormListeOperateurs()->CurrentHost(), pwGraph2D);
    examples->PrepareInsertPopup();
    EXPECT_EQ(examples->TBSubmenuItemInserer->defaultAction(), examples->TBItemInsererFGraphiques);
    // Any other caption: the calculator's item.
    examples->setWindowTitle(QStringLiteral("Exemples d'utilisation"));
    examples->PrepareInsertPopup();
    EXPECT_EQ(examples->TBSubmenuItemInserer->defaultAction(), examples->TBItemInsererForm1);
}

TEST_F(WholeWork, TheGraphWindowsToolBarsAreKeptFromOneRunToTheNext)
{
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    settle(50);
    QToolBar *domain = graph->findChild<QToolBar *>(QStringLiteral("TBToolbarDomaine"));
    ASSERT_NE(domain, nullptr);
    ASSERT_TRUE(domain->isVisible());
    domain->hide();
    script.Answers = {mrYes, mrNo};
    ASSERT_TRUE(calc->FormCloseQuery());
    stop();
    EXPECT_TRUE(SettingsStore().ValueExists(QStringLiteral("ToolBars/FGraphiques"), QStringLiteral("Layout")));

    calc = start();
    graph = FGraphiques();
    calc->cmdFGraphiques_Click();
    settle(50);
    domain = graph->findChild<QToolBar *>(QStringLiteral("TBToolbarDomaine"));
    ASSERT_NE(domain, nullptr);
    EXPECT_FALSE(domain->isVisible()) << "hidden as it was left";
}

// The 3D window and its clone keep their tool bars from one run to the next as the 2D windows do:
// each is saved at the end under its own name and restored when the window is made again.
TEST_F(WholeWork, The3DWindowsToolBarsAreKeptFromOneRunToTheNext)
{
    TForm1 *calc = start();
    calc->cmdFGraphiques3D_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    // A different bar hidden in each window: neither takes the other's layout.
    const std::pair<TFGraphiques3D *, QString> cases[] = {
        {FGraphiques3D(), QStringLiteral("TBToolbarOperateurs")},
        {FGraphiques3DClone(), QStringLiteral("TBToolbarMouseMode")}};
    for (const auto &[window, name] : cases) {
        ASSERT_NE(window, nullptr);
        QToolBar *bar = window->findChild<QToolBar *>(name);
        ASSERT_NE(bar, nullptr) << name.toStdString();
        ASSERT_TRUE(bar->isVisible()) << name.toStdString();
        bar->hide();
    }
    script.Answers = {mrYes, mrNo};
    ASSERT_TRUE(calc->FormCloseQuery());
    stop();
    for (const char *key : {"ToolBars/FGraphiques3D", "ToolBars/FGraphiques3D_1"})
        EXPECT_TRUE(SettingsStore().ValueExists(QString::fromLatin1(key), QStringLiteral("Layout"))) << key;

    calc = start();
    calc->cmdFGraphiques3D_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    const struct {
        TFGraphiques3D *Window;
        const char *Hidden, *Shown;
    } again[] = {{FGraphiques3D(), "TBToolbarOperateurs", "TBToolbarMouseMode"},
                 {FGraphiques3DClone(), "TBToolbarMouseMode", "TBToolbarOperateurs"}};
    for (const auto &c : again) {
        ASSERT_NE(c.Window, nullptr);
        QToolBar *hidden = c.Window->findChild<QToolBar *>(QString::fromLatin1(c.Hidden));
        QToolBar *shown = c.Window->findChild<QToolBar *>(QString::fromLatin1(c.Shown));
        ASSERT_TRUE(hidden && shown);
        EXPECT_FALSE(hidden->isVisible()) << c.Window->objectName().toStdString() << " " << c.Hidden;
        EXPECT_TRUE(shown->isVisible()) << c.Window->objectName().toStdString() << " " << c.Shown;
    }
}

// While a save, open or memorise animation runs no graph window analyses an entry, the 3D
// windows as the 2D ones: Enter leaves the line in the box, and once the animation is over the
// same Enter takes it.
TEST_F(WholeWork, NoGraphWindowAnalysesAnEntryWhileAnAnimationRuns)
{
    TForm1 *calc = startWithBothGraphs();
    FGraphiques()->cmdClone_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    struct Case {
        QMainWindow *Window;
        TEntryRichEdit *Edit;
        std::function<QStringList()> Entries;
    };
    const auto entries2D = [](TFGraphiques *w) { return [w] { return *w->EntryTexts(); }; };
    const auto entries3D = [](TFGraphiques3D *w) { return [w] { return *w->EntryTexts(); }; };
    const Case cases[] = {
        {FGraphiques(), FGraphiques()->RichEditFonction, entries2D(FGraphiques())},
        {FGraphiquesClone(), FGraphiquesClone()->RichEditFonction, entries2D(FGraphiquesClone())},
        {FGraphiques3D(), FGraphiques3D()->RichEditFonction, entries3D(FGraphiques3D())},
        {FGraphiques3DClone(), FGraphiques3DClone()->RichEditFonction, entries3D(FGraphiques3DClone())}};
    // A start after a shut-down of this test program (the animations stop with the program).
    SetAnimationsClosing(false);
    StartSaveAnimation(calc);
    ASSERT_TRUE(AnimationRunning());
    for (const Case &c : cases) {
        ASSERT_TRUE(c.Window && c.Window->isVisible());
        c.Edit->setFocus();
        QTest::keyClicks(c.Edit, QStringLiteral("x+1"));
        QTest::keyClick(c.Edit, Qt::Key_Return);
        // No event was let through: the animation still runs.
        ASSERT_TRUE(AnimationRunning());
        EXPECT_TRUE(c.Entries().isEmpty()) << c.Window->objectName().toStdString();
        EXPECT_EQ(c.Edit->Text(), QStringLiteral("x+1")) << c.Window->objectName().toStdString();
    }
    ASSERT_TRUE(WaitUntil([] { return !AnimationRunning(); }));
    for (const Case &c : cases) {
        c.Edit->setFocus();
        QTest::keyClick(c.Edit, Qt::Key_Return);
        settle(50);
        EXPECT_EQ(c.Entries(), QStringList{QStringLiteral("x+1")}) << c.Window->objectName().toStdString();
    }
}

// The save and open animations start from the window the user works in, a 3D window as the
// others; a save from a graph window's value table animates from that graph window.
TEST_F(WholeWork, TheAnimationsStartFromTheActiveWindowWhicheverItIs)
{
    TForm1 *calc = startWithBothGraphs();
    FGraphiques()->cmdClone_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    const QList<QWidget *> windows = {calc, FGraphiques(), FGraphiquesClone(), FGraphiques3D(),
                                      FGraphiques3DClone()};
    for (QWidget *w : windows) {
        ASSERT_TRUE(w && w->isVisible());
        TForm1::OpenAnimationTarget = nullptr;
        TForm1::SaveAnimationTarget = nullptr;
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
        TForm1::OpenAnimSenderIsActiveForm();
        TForm1::SaveAnimSenderIsActiveForm();
        EXPECT_EQ(TForm1::OpenAnimationTarget.data(), w) << w->objectName().toStdString();
        EXPECT_EQ(TForm1::SaveAnimationTarget.data(), w) << w->objectName().toStdString();
    }
    // The clone's value table, active, saves from the clone.
    TFGraphiques *clone = FGraphiquesClone();
    plot(clone, QStringLiteral("x^2"));
    settle(50);
    clone->TBItemViewTabClick();
    settle(50);
    QWidget *table = shownTopWindow([](const QWidget *w) { return w->objectName() == QLatin1String("FViewTab_1"); });
    ASSERT_NE(table, nullptr);
    table->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table));
    TForm1::SaveAnimationTarget = nullptr;
    TForm1::SaveAnimSenderIsActiveForm();
    EXPECT_EQ(TForm1::SaveAnimationTarget.data(), clone);
    table->close();
}

// A line being typed in a graph window, not yet entered, comes back with its document in each of
// the four graph windows, and each window's entry commands say it has entries: the 3D windows'
// lines were neither saved nor put back, and their erase-entries buttons stayed off.
TEST_F(WholeWork, ALineBeingTypedInEachGraphWindowComesBackWithItsDocument)
{
    startWithBothGraphs();
    FGraphiques()->cmdClone_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    struct Case {
        const char *Name, *Entered, *Typed;
    };
    const Case cases[] = {{"FGraphiques", "x^2", "x+1"},
                          {"FGraphiques_1", "x^3", "x+2"},
                          {"FGraphiques3D", "x*y", "x+y"},
                          {"FGraphiques3D_1", "x-y", "x/3+y"}};
    const auto editOf = [](const QString &name) -> TEntryRichEdit * {
        if (name == QLatin1String("FGraphiques"))
            return FGraphiques()->RichEditFonction;
        if (name == QLatin1String("FGraphiques_1"))
            return FGraphiquesClone() ? FGraphiquesClone()->RichEditFonction : nullptr;
        if (name == QLatin1String("FGraphiques3D"))
            return FGraphiques3D() ? FGraphiques3D()->RichEditFonction : nullptr;
        return FGraphiques3DClone() ? FGraphiques3DClone()->RichEditFonction : nullptr;
    };
    for (const Case &c : cases) {
        TEntryRichEdit *edit = editOf(QString::fromLatin1(c.Name));
        ASSERT_NE(edit, nullptr) << c.Name;
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromLatin1(c.Entered));
        QTest::keyClick(edit, Qt::Key_Return);
        settle(50);
        // The entered line stays in the box: the user types over it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
        ASSERT_EQ(edit->Text(), QString::fromLatin1(c.Typed)) << c.Name;
    }
    reopenSaved(QStringLiteral("typed.jdf"));
    for (const Case &c : cases) {
        TEntryRichEdit *edit = editOf(QString::fromLatin1(c.Name));
        ASSERT_NE(edit, nullptr) << c.Name;
        EXPECT_EQ(edit->Text(), QString::fromLatin1(c.Typed)) << c.Name;
        QWidget *window = edit->window();
        for (const char *item : {"effacerentrees", "haut"}) {
            auto *button = window->findChild<QWidget *>(QString::fromLatin1(item));
            ASSERT_NE(button, nullptr) << c.Name << " " << item;
            EXPECT_TRUE(button->isEnabled()) << c.Name << " " << item;
        }
    }
}

// The first file put in a recent list brings the recent-files button to the place of Open in
// the calculator and in both 2D windows, whichever window's command added it: a document saved
// once, or an operator file opened from the calculator, left the 2D windows' Open alone.
class RecentFilesButton : public WholeWork {
protected:
    static std::pair<QAction *, QAction *> buttonsOf(QWidget *w)
    {
        std::pair<QAction *, QAction *> found{nullptr, nullptr};
        for (QToolBar *bar : w->findChildren<QToolBar *>())
            for (QAction *a : bar->actions()) {
                if (a->objectName() == QLatin1String("TBItemOpen2"))
                    found.first = a;
                else if (a->objectName() == QLatin1String("TBSubmenuItemMRU2"))
                    found.second = a;
            }
        return found;
    }
    void expectButtonAfter(const std::function<void(TForm1 *)> &addFile)
    {
        TForm1 *calc = startWithBothGraphs();
        FGraphiques()->cmdClone_Click();
        FGraphiques3D()->cmdClone_Click();
        settle(50);
        const QList<QWidget *> windows = {calc, FGraphiques(), FGraphiquesClone()};
        for (QWidget *w : windows) {
            ASSERT_NE(w, nullptr);
            const auto [open, recent] = buttonsOf(w);
            ASSERT_TRUE(open && recent) << w->objectName().toStdString();
            EXPECT_TRUE(open->isVisible() && !recent->isVisible())
                << w->objectName().toStdString() << ": no recent file yet";
        }
        addFile(calc);
        for (QWidget *w : windows) {
            const auto [open, recent] = buttonsOf(w);
            EXPECT_FALSE(open->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(recent->isVisible()) << w->objectName().toStdString();
        }
    }
};

TEST_F(RecentFilesButton, AfterTheFirstDocumentSaved)
{
    expectButtonAfter([this](TForm1 *) {
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(dir.filePath(QStringLiteral("first.jdf")), size, false, false));
    });
}

TEST_F(RecentFilesButton, AfterTheFirstOperatorFileOpenedInTheCalculator)
{
    expectButtonAfter([this](TForm1 *calc) {
        const QString path = dir.filePath(QStringLiteral("ops.jop"));
        ASSERT_TRUE(SaveOperatorsFile(path));
        ASSERT_TRUE(calc->OpenOperatorsFile(path));
    });
}

// With the graph settings kept, what the 3D window and its clone show when the program is quit,
// both left open, is what the next start gives them: their records took the windows' settings
// only when the windows closed, after the settings were written.
TEST_F(WholeWork, The3DWindowsSettingsAtQuittingAreKeptForTheNextStart)
{
    SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BSAVEGRAPHPARAM"), true);
    TForm1 *calc = start();
    ASSERT_TRUE(options().BSAVEGRAPHPARAM);
    calc->cmdFGraphiques3D_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    ASSERT_TRUE(FGraphiques3D() && FGraphiques3DClone());
    FGraphiques3D()->Params.SetAxeXThickness(4);
    FGraphiques3DClone()->Params.SetAxeXThickness(6);
    script.Answers = {mrYes, mrNo};
    ASSERT_TRUE(calc->FormCloseQuery());
    stop();
    SettingsStore s;
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Graph3D/Main3D"), QStringLiteral("AxeXThickness"), -1), 4);
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Graph3D/Clone3D"), QStringLiteral("AxeXThickness"), -1), 6);

    calc = start();
    calc->cmdFGraphiques3D_Click();
    FGraphiques3D()->cmdClone_Click();
    settle(50);
    EXPECT_EQ(FGraphiques3D()->Params.AxeXThickness, 4);
    EXPECT_EQ(FGraphiques3DClone()->Params.AxeXThickness, 6);
}

// A document named on the command line gives the 2D clone back with its work, as it gives the
// 3D windows theirs: its share was dropped when the clone did not exist yet, and the clone's
// functions lost at the next save.
TEST_F(WholeWork, TheCloneOfTheGraphWindowComesBackWithItsWork)
{
    TForm1 *calc = start();
    calc->cmdFGraphiques_Click();
    FGraphiques()->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_TRUE(clone && clone->isVisible());
    plot(clone, QStringLiteral("x^2"));
    ASSERT_EQ(clone->Core.Functions.FunctionCount(), 1);
    const QString path = dir.filePath(QStringLiteral("clone.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    stop();
    start({path});
    settle(600);
    clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isVisible());
    EXPECT_EQ(*clone->EntryTexts(), QStringList{QStringLiteral("x^2")});
    EXPECT_EQ(clone->Core.Functions.FunctionCount(), 1);
    EXPECT_EQ(FGraphiques()->Core.Functions.FunctionCount(), 0) << "the main window's work is its own";
    EXPECT_FALSE(DocModified().Modified);
}

// An entry being typed in any graph window (the 2D window, its clone, the 3D window, its clone)
// comes back with its document, each in its own window, with its previous entries to recall.
TEST_F(WholeWork, TheEntryBeingTypedInEachGraphWindowComesBackWithItsDocument)
{
    startWithBothGraphs();
    FGraphiques()->cmdClone_Click();
    FGraphiques3D()->cmdClone_Click();
    settle();
    ASSERT_TRUE(FGraphiquesClone() && FGraphiques3DClone());
    struct Typed {
        const char *what, *line, *typing;
    };
    const Typed typed[] = {{"2D", "x^2", "x+zq2"},
                           {"2D clone", "x+1", "x-wk2"},
                           {"3D", "x*y", "x*y+zq3"},
                           {"3D clone", "x+y", "x-y+wk3"}};
    const auto editors = [] {
        return std::array<TEntryRichEdit *, 4>{FGraphiques()->RichEditFonction,
                                               FGraphiquesClone()->RichEditFonction,
                                               FGraphiques3D()->RichEditFonction,
                                               FGraphiques3DClone()->RichEditFonction};
    };
    const auto previous = [] {
        return std::array<QPushButton *, 4>{FGraphiques()->haut, FGraphiquesClone()->haut, FGraphiques3D()->haut,
                                            FGraphiques3DClone()->haut};
    };
    for (std::size_t k = 0; k < 4; ++k) {
        TEntryRichEdit *e = editors()[k];
        e->setFocus();
        e->Clear();
        QTest::keyClicks(e, QString::fromLatin1(typed[k].line));
        QTest::keyClick(e, Qt::Key_Return);
        settle(100);
        e->Clear();
        QTest::keyClicks(e, QString::fromLatin1(typed[k].typing));
    }
    reopenSaved(QStringLiteral("typing.jdf"));
    ASSERT_TRUE(FGraphiques() && FGraphiquesClone() && FGraphiques3D() && FGraphiques3DClone());
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(typed[k].what);
        EXPECT_EQ(editors()[k]->Text(), QString::fromLatin1(typed[k].typing));
        EXPECT_TRUE(previous()[k]->isEnabled()) << "its entry to recall";
    }
    EXPECT_EQ(*FGraphiques3D()->EntryTexts(), QStringList{QStringLiteral("x*y")});
    EXPECT_EQ(*FGraphiques3DClone()->EntryTexts(), QStringList{QStringLiteral("x+y")});
    // Recalled, the 3D clone's entry gives way to its previous one.
    FGraphiques3DClone()->hautClick();
    EXPECT_EQ(FGraphiques3DClone()->RichEditFonction->Text(), QStringLiteral("x+y"));
}

// Each window item's tick says whether its window is shown, however it was shown or closed: the
// windows a document shows are ticked in the calculator's and the graph windows' menus, and the
// history closed by its window's close button leaves every history item unticked. Both once kept
// the ticks of their last click: the unticked clone item then closed the clone a document showed.
TEST_F(WholeWork, EveryWindowItemIsTickedWhileItsWindowIsShown)
{
    TForm1 *calc = start();
    calc->cmdFGraphiques_Click();
    TFGraphiques *graph = FGraphiques();
    graph->cmdClone_Click();
    graph->cmdFGraphiques3D_Click();
    ASSERT_NE(FGraphiques3D(), nullptr);
    FGraphiques3D()->cmdClone_Click();
    // A work whose history holds a line: the history commands are enabled when it opens.
    plot(graph, QStringLiteral("x^2"));
    settle();
    calc = reopenSaved(QStringLiteral("fenetres.jdf"));
    graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph && graph->isVisible() && FGraphiquesClone() && FGraphiquesClone()->isVisible());
    ASSERT_TRUE(graph3D && graph3D->isVisible() && FGraphiques3DClone() && FGraphiques3DClone()->isVisible());
    const auto expectTicks = [](std::initializer_list<QAction *> items, bool ticked, const char *what) {
        for (QAction *a : items)
            EXPECT_EQ(a->isChecked(), ticked) << what << ": " << a->objectName().toStdString();
    };
    expectTicks({calc->Fentregraphique1, calc->OcmdFGraphiques, calc->Fentregraphique3D1, graph->OcmdClone,
                 graph->Clnedelafentregraphique1, graph->TBItemGraphique3D, graph->OcmdFGraphiques3D,
                 graph3D->OcmdClone, graph3D->Clnedelafentregraphique1},
                true, "shown by the document");

    // The ticked clone item closes the clone, and the tick goes with it; a second click opens it.
    clickButton(graph, graph->OcmdClone);
    settle();
    EXPECT_FALSE(FGraphiquesClone()->isVisible());
    expectTicks({graph->OcmdClone, graph->Clnedelafentregraphique1}, false, "clone closed by its item");
    clickButton(graph, graph->OcmdClone);
    settle();
    EXPECT_TRUE(FGraphiquesClone()->isVisible());
    expectTicks({graph->OcmdClone, graph->Clnedelafentregraphique1}, true, "clone opened by its item");

    // The history, opened by its item and closed by its window's close button.
    calc->ActionFHistorique->trigger();
    TFHistorique *history = FHistoriqueRef();
    ASSERT_TRUE(history && history->isVisible());
    const auto historyItems = {calc->ActionFHistorique, calc->OcmdFHistorique, graph->OcmdFHistorique,
                               graph->Historique1, graph3D->OcmdFHistorique, graph3D->Historique1};
    expectTicks(historyItems, true, "history opened");
    history->windowHandle()->close();
    settle();
    ASSERT_FALSE(history->isVisible());
    expectTicks(historyItems, false, "history closed by its close button");
    // The 3D clone closed by its close button too.
    FGraphiques3DClone()->windowHandle()->close();
    settle();
    expectTicks({graph3D->OcmdClone, graph3D->Clnedelafentregraphique1}, false, "3D clone closed");
}

// The screens of the calculator_screen test entries: 1600×1000, the size of the one the places
// were first found wrong on, where the windows have their grown sizes and room around them, and
// the laptop screens of 1366×768 and 1280×800, where a graph window is as tall as the screen.
class WindowPlaces : public WholeWork {
protected:
    void SetUp() override
    {
        WholeWork::SetUp();
        if (!large() && screenArea() != QRect(0, 0, 1366, 768) && screenArea() != QRect(0, 0, 1280, 800))
            GTEST_SKIP() << "run on the offscreen screens of the calculator_screen entries";
    }
    static bool large() { return screenArea() == QRect(0, 0, 1600, 1000); }
    // The program started, its 2D window and the clone opened by their commands.
    TForm1 *startWithTheClone()
    {
        TForm1 *calc = start();
        calc->cmdFGraphiques_Click();
        settle();
        EXPECT_TRUE(FGraphiques() && FGraphiques()->isVisible());
        FGraphiques()->cmdClone_Click();
        settle();
        EXPECT_TRUE(FGraphiquesClone() && FGraphiquesClone()->isVisible());
        return calc;
    }
};

// The graph windows open on the screen and clear of the windows open before them, whether
// their commands open them or a document named on the command line does: at the top right of
// the screen where there is room (the calculator's command 10 pixels from its right edge), else
// offset. They once all opened at the screen's top-left corner from the command line, over the
// calculator, and each clone exactly (or 10 pixels off) over its window.
TEST_F(WindowPlaces, TheGraphWindowsOpenOnTheScreenClearOfTheOthers)
{
    if (!large())
        GTEST_SKIP() << "the top right of the screen is the calculator's title bar's on a laptop screen";
    TForm1 *calc = start();
    TFGraphiques *graph = FGraphiques();
    clickButton(calc, calc->OcmdFGraphiques);
    settle();
    ASSERT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->frameGeometry().right(), screenArea().right() - 10) << placeText(graph);
    EXPECT_EQ(graph->frameGeometry().top(), screenArea().top()) << placeText(graph);
    clickButton(graph, graph->OcmdClone);
    clickButton(graph, graph->OcmdFGraphiques3D);
    settle();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    clickButton(graph3D, graph3D->OcmdClone);
    settle();
    expectOnScreenAndReachable({calc, graph, FGraphiquesClone(), graph3D, FGraphiques3DClone()},
                               "opened by their commands");

    const QString path = dir.filePath(QStringLiteral("fenetres.jdf"));
    qint64 size = 0;
    ASSERT_TRUE(SaveDocument(path, size, false, false));
    stop();
    calc = start({path});
    settle(600);
    graph = FGraphiques();
    ASSERT_NE(FGraphiques3D(), nullptr);
    expectOnScreenAndReachable({calc, graph, FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()},
                               "shown by the document");
    // Where the calculator's command opens it.
    EXPECT_EQ(graph->frameGeometry().right(), screenArea().right() - 10) << placeText(graph);
    EXPECT_EQ(graph->frameGeometry().top(), screenArea().top()) << placeText(graph);
}

// The clones of the 2D and 3D windows, opened after their windows in either order, and a
// document showing the four graph windows opened again: every title bar stays within reach,
// on the laptop screens too, where a graph window is as tall as the screen. The two clones
// once opened exactly over each other on a screen of 1280×800, and a reopened document put
// the 3D window exactly over the 2D one on a screen of 1366×768.
TEST_F(WindowPlaces, TheClonesAndAReopenedDocumentLeaveEveryTitleBarWithinReach)
{
    for (const bool twoDFirst : {true, false}) {
        const char *order = twoDFirst ? "2D clone first" : "3D clone first";
        TForm1 *calc = start();
        TFGraphiques *graph = FGraphiques();
        clickButton(calc, calc->OcmdFGraphiques);
        settle();
        clickButton(graph, graph->OcmdFGraphiques3D);
        settle();
        TFGraphiques3D *graph3D = FGraphiques3D();
        ASSERT_NE(graph3D, nullptr);
        const std::function<QWidget *()> clones[] = {
            [&] { clickButton(graph, graph->OcmdClone); settle(); return FGraphiquesClone(); },
            [&] { clickButton(graph3D, graph3D->OcmdClone); settle(); return FGraphiques3DClone(); },
        };
        QWidget *first = clones[twoDFirst ? 0 : 1]();
        QWidget *second = clones[twoDFirst ? 1 : 0]();
        expectOnScreenAndReachable({calc, graph, graph3D, first, second}, order);

        const QString path = dir.filePath(QStringLiteral("quatre.jdf"));
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(path, size, false, false)) << order;
        stop();
        calc = start({path});
        settle(600);
        ASSERT_NE(FGraphiques3D(), nullptr) << order;
        expectOnScreenAndReachable({calc, FGraphiques(), FGraphiquesClone(), FGraphiques3D(), FGraphiques3DClone()},
                                   order);
        EXPECT_FALSE(DocModified().Modified) << order << ": the places the windows were given are no change";
        stop();
    }
}

// A graph window the program makes larger than the screen (keeping a document's picture size on
// a smaller screen) is moved back and made smaller, its title bar on the screen: it once kept its
// size at the screen's corner, its title bar and the end of its entry row off the screen.
TEST_F(WindowPlaces, AGraphWindowMadeLargerThanTheScreenIsFittedIntoIt)
{
    startWithBothGraphs();
    for (QWidget *w : {static_cast<QWidget *>(FGraphiques()), static_cast<QWidget *>(FGraphiques3D())}) {
        ASSERT_NE(w, nullptr);
        w->resize(screenArea().size() + QSize(300, 200));
        settle();
        expectOnScreenAndReachable({w}, qPrintable(w->objectName()));
        EXPECT_GE(w->frameGeometry().width(), screenArea().width() - 2) << "made no smaller than the screen";
    }
}

// A document opened while a tool window is docked in a graph window at the right edge of the
// screen widens the window to give the graph its stored width: the window comes back onto the
// screen, moved to the left (it once stayed where it was, its Ok button off the screen).
TEST_F(WindowPlaces, AGraphWindowWidenedByAnOpenedDocumentStaysOnTheScreen)
{
    startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    const struct {
        const char *name;
        QWidget *window;
        std::function<void(bool)> show;
    } cases[] = {
        {"2D labels", graph,
         [graph](bool show) {
             graph->TBItemLabelsGraph->setChecked(!show);
             graph->TBItemToolsLabelsGraphClick(graph->TBItemLabelsGraph);
         }},
        {"3D labels", graph3D, [graph3D](bool show) { graph3D->TBItemToolsLabelsGraphClick(show); }},
    };
    for (const auto &c : cases) {
        c.window->move(screenArea().right() + 1 - c.window->frameGeometry().width(), screenArea().top());
        settle(600);
        const QString path = dir.filePath(QStringLiteral("%1.jdf").arg(c.name));
        qint64 size = 0;
        ASSERT_TRUE(SaveDocument(path, size, false, false)) << c.name;
        c.show(true);
        settle(600);
        const int width = c.window->width();
        ASSERT_TRUE(OpenDocument(path)) << c.name;
        settle(600);
        ASSERT_GT(c.window->width(), width) << c.name << ": the window widens";
        expectOnScreenAndReachable({c.window}, c.name);
        c.show(false);
        settle(600);
    }
}

namespace {

// A dialog as it opened: its parent's window, its frame once shown, and its window flags.
struct TOpened {
    QString Title;
    const QWidget *Itself = nullptr;
    const QWidget *Over = nullptr;
    QRect Frame;
    Qt::WindowFlags Flags;
};

// Shows a dialog a command runs instead of its modal loop, notes how it opened and cancels it.
// A dialog opened from it while it is up opens in its turn (and is noted first).
TOpened lookAt(QDialog &d, const std::function<void(QDialog &)> &whileOpen = {})
{
    d.setModal(true); // as its modal loop shows it
    d.show();
    // Placed as it shows, then again for the window system's answers to its show.
    LetPendingEventsThrough();
    TOpened o{d.windowTitle(), &d, d.parentWidget() ? d.parentWidget()->window() : nullptr, d.frameGeometry(),
              d.windowFlags()};
    if (whileOpen)
        whileOpen(d);
    d.hide();
    return o;
}

// The frame of the size centred over another, pulled back into the screen's area.
QRect centredInArea(QSize size, QRect over)
{
    const QRect area = screenArea();
    const int x = over.left() + (over.width() - size.width()) / 2;
    const int y = over.top() + (over.height() - size.height()) / 2;
    return QRect(std::clamp(x, area.left(), area.right() + 1 - size.width()),
                 std::clamp(y, area.top(), area.bottom() + 1 - size.height()), size.width(), size.height());
}

// Within a pixel of the place (the halves of odd sizes).
bool near(QRect a, QRect b)
{
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 && a.size() == b.size();
}

std::string rectText(QRect r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Notes the geometry a window has when its show is announced (installed after the program's
// filters, it sees the events before them).
class ShownGeometry final : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            At = static_cast<QWidget *>(o)->geometry();
        return false;
    }
    QRect At;
};

// The dialogs the windows open, the stock ones and the program's own, each with the window it
// opens over, or the screen where its form centres it there.
enum Place { OverIt, OnTheScreen };
struct DialogCase {
    const char *what;
    QWidget *window;
    std::function<void()> open;
    Place place;
    // The window it belongs to, where it is kept by another window than the one that asks.
    QWidget *owner = nullptr;
    // The dialog checked is the one this opens from the dialog `open` opens, while that one is
    // up: placed over it (the outer one is checked by a case of its own).
    std::function<void(QDialog &)> inside = {};
};

std::vector<DialogCase> dialogCases(TForm1 *calc, TFGraphiques *graph, TFGraphiques3D *graph3D,
                                    std::deque<int> &answers, const QString &folder)
{
    // The picture export answered with a JPEG name: its quality is asked next.
    const auto exportJpeg = [folder](const std::function<void()> &exportPicture) {
        setSavePictureDialogRunner([folder](TSavePictureDialog &d) {
            d.FileName = folder + QStringLiteral("/graph.jpg");
            d.FilterIndex = ptJpg;
            return true;
        });
        exportPicture();
        setSavePictureDialogRunner(nullptr);
    };
    const QPoint defaultPlace(DefaultDialogPosition, DefaultDialogPosition);
    const auto openTableEditor = [=] {
        calc->PopupTableName = QStringLiteral("ma");
        calc->TBItemVisuTableClick();
    };
    return {
        // The calculator's stock dialogs.
        {"calculator: open", calc, [=] { calc->TBItemOpenClick(); }, OverIt},
        {"calculator: save as", calc, [=] { calc->TBItemSaveUnderClick(); }, OverIt},
        {"calculator: open operators", calc, [=] { calc->ActionChargerDesFonctionsExecute(); }, OverIt},
        {"calculator: save operators as", calc, [=] { calc->ActionEnregistrerLesFonctionsSousExecute(); }, OverIt},
        {"calculator: table save", calc,
         [=] {
             calc->PopupTableName = QStringLiteral("ma");
             calc->TBItemTabSaveClick();
         },
         OverIt},
        {"calculator: page set-up", calc, [=] { calc->TBItemConfigurePageClick(); }, OverIt},
        {"calculator: print set-up", calc, [=] { calc->TBItemConfigurePrintClick(); }, OverIt},
        {"calculator: print entries", calc, [=] { calc->TBItemPrintEntriesClick(); }, OverIt},
        // The calculator's own.
        {"calculator: properties", calc, [=] { calc->TBItemProperties->trigger(); }, OnTheScreen},
        {"calculator: texture manager", calc, [=] { calc->TBItemTexturesManagerClick(); }, OnTheScreen},
        {"calculator: text options", calc, [=] { calc->ActionAutresOptionsDuTexteExecute(); }, OverIt},
        {"calculator: hint options", calc, [=] { calc->TBItemHintOptionsClick(); }, OnTheScreen},
        {"calculator: configuration", calc, [=] { calc->TBItemConfigurationClick(); }, OnTheScreen},
        {"calculator: update", calc, [=] { calc->TBItemUpdateAppInfoClick(); }, OnTheScreen},
        {"calculator: erase operators", calc, [=] {
             calc->TBSubMenuItemOperatorsPopup(); // its items are enabled as it opens
             calc->TBItemEraseSomeOperators->trigger();
         }, OverIt},
        {"calculator: rename operator", calc, [=] {
             calc->TBSubMenuItemOperatorsPopup(); // its items are enabled as it opens
             calc->TBItemRenameOperator->trigger();
         }, OverIt},
        {"calculator: table editor", calc,
         [=] {
             calc->PopupTableName = QStringLiteral("ma");
             calc->TBItemVisuTableClick();
         },
         OverIt, graph},
        {"calculator: table type choice", calc, openTableEditor, OverIt, nullptr,
         [](QDialog &editor) { static_cast<TFVisuTable &>(editor).TBItemTableTypeChoiceClick(); }},
        {"calculator: configuration, start document", calc, [=] { calc->TBItemConfigurationClick(); }, OverIt,
         nullptr,
         [](QDialog &configuration) {
             static_cast<TFConfiguration &>(configuration).TBItemChangeUserFileClick();
         }},
        {"calculator: update, version changes", calc, [=] { calc->TBItemUpdateAppInfoClick(); }, OverIt, nullptr,
         [](QDialog &update) { static_cast<TFSearchAppUpdate &>(update).TBItemSeeModificationsClick(); }},
        {"history: save as", FHistoriqueRef(), [] { FHistoriqueRef()->TBItemSaveUnderClick(); }, OverIt},
        {"history: print", FHistoriqueRef(), [] { FHistoriqueRef()->TBItemPrintClick(); }, OverIt},
        {"description: print", FDescription(), [] { FDescription()->TBItemPrintClick(); }, OverIt},
        // The 2D window's stock dialogs.
        {"2D: open", graph, [=] { graph->TBItemOpenClick(nullptr); }, OverIt},
        {"2D: save as", graph, [=] { graph->TBItemSaveUnderClick(); }, OverIt},
        {"2D: picture export", graph, [=] { graph->ActionSaveGraphiqueExecute(); }, OverIt},
        {"2D: JPEG quality", graph, [=] { exportJpeg([=] { graph->ActionSaveGraphiqueExecute(); }); }, OverIt},
        {"2D: page set-up", graph, [=] { graph->TBItemConfigurePage->trigger(); }, OverIt},
        {"2D: print set-up", graph, [=] { graph->TBItemConfigurePrint->trigger(); }, OverIt},
        {"2D: print", graph, [=] { graph->cmdPrint_Click(); }, OverIt},
        {"2D: print entries", graph, [=] { graph->PrintEntriesClick(); }, OverIt},
        {"2D: table save", graph,
         [=] {
             graph->PopupTableName = QStringLiteral("ma");
             graph->TBItemTabSaveClick();
         },
         OverIt},
        {"2D: picture open", graph,
         [=] {
             QImage picture;
             bool failed = false;
             static_cast<IPanelOwner *>(graph)->PanelOpenPictureFile(picture, failed); // the picture panel's button
         },
         OverIt},
        // The 2D window's own.
        {"2D: properties", graph, [=] { graph->TBItemPropertiesClick(); }, OnTheScreen},
        {"2D: print preview", graph, [=] { graph->cmdApercu(nullptr); }, OnTheScreen},
        {"2D: text options", graph, [=] { graph->ActionOptionsDuTexteExecute(); }, OverIt},
        {"2D: custom zoom", graph, [=] { graph->ZoomMenuItems[ZoomIndexPerso]->trigger(); }, OnTheScreen},
        {"2D: colour box", graph, [=] { graph->TBItemAutresCouleursClick(); }, OnTheScreen},
        {"2D: gradients and textures", graph, [=] { graph->TBItemDegradesTexturesClick(); }, OverIt},
        {"2D: value tables", graph, [=] { graph->TBItemSaveFunctionsTextTabClick(); }, OverIt},
        {"2D: modify constant", graph, [=] { graph->ModifierUneConstante(QStringLiteral("ka"), defaultPlace); },
         OnTheScreen},
        {"2D: erase operators", graph, [=] { graph->TBItemEraseSomeOperatorsClick(); }, OverIt, calc},
        {"2D: rename operator", graph, [=] { graph->TBItemRenameOperatorClick(); }, OverIt},
        {"2D: describe", graph,
         [=] {
             graph->PopupOperatorName = QStringLiteral("ha");
             graph->TBItemDecrireClick();
         },
         OverIt},
        {"2D: update", graph, [=] { graph->TBItemUpdateAppInfoClick(); }, OnTheScreen},
        {"2D: multi-constant", graph,
         [=, &answers] {
             answers = {mrYes}; // the warning that the function's text keeps its constants
             graph->ModifyFCompositeParam(0, QPoint(MultiConstantDefaultPosition, MultiConstantDefaultPosition));
         },
         OnTheScreen},
        {"2D: table editor", graph,
         [=] {
             graph->PopupTableName = QStringLiteral("ma");
             graph->TBItemVisuTableClick();
         },
         OverIt},
        // The 3D window's stock dialogs.
        {"3D: open", graph3D, [=] { graph3D->TBItemOpenClick(nullptr); }, OverIt},
        {"3D: save as", graph3D, [=] { graph3D->TBItemSaveUnderClick(); }, OverIt},
        {"3D: picture export", graph3D, [=] { graph3D->ActionSaveGraphiqueExecute(); }, OverIt},
        {"3D: JPEG quality", graph3D, [=] { exportJpeg([=] { graph3D->ActionSaveGraphiqueExecute(); }); }, OverIt},
        {"3D: page set-up", graph3D, [=] { graph3D->TBItemConfigurePage->trigger(); }, OverIt},
        {"3D: print set-up", graph3D, [=] { graph3D->TBItemConfigurePrint->trigger(); }, OverIt},
        {"3D: print", graph3D, [=] { graph3D->cmdPrint_Click(); }, OverIt},
        {"3D: print entries", graph3D, [=] { graph3D->PrintEntriesClick(); }, OverIt},
        {"3D: video save", graph3D, [=] { graph3D->TBItemStartVideoRecClick(); }, OverIt},
        {"3D: video open", graph3D, [=] { graph3D->TBItemVideoPreviewClick(); }, OverIt},
        {"3D: picture open", graph3D,
         [=] {
             QImage picture;
             bool failed = false;
             static_cast<IPanelOwner *>(graph3D)->PanelOpenPictureFile(picture, failed);
         },
         OverIt},
        // The 3D window's own.
        {"3D: properties", graph3D, [=] { graph3D->TBItemPropertiesClick(); }, OnTheScreen},
        {"3D: print preview", graph3D, [=] { graph3D->cmdApercu(nullptr); }, OnTheScreen},
        {"3D: text options", graph3D, [=] { graph3D->ActionOptionsDuTexteExecute(); }, OverIt},
        {"3D: custom zoom", graph3D, [=] { graph3D->TBItemZoomPersoClick(); }, OnTheScreen},
        {"3D: colour box", graph3D, [=] { graph3D->TBItemAutresCouleursClick(); }, OnTheScreen},
        {"3D: video options", graph3D, [=] { graph3D->ShowAviOptionsDialog(); }, OverIt},
        {"3D: viewpoint", graph3D, [=] { graph3D->TBItemPopupViewPointModifyClick(); }, OnTheScreen},
        {"3D: light", graph3D, [=] { graph3D->TBItemPopupLightModifyClick(); }, OnTheScreen},
        {"3D: value tables", graph3D, [=] { graph3D->TBItemSaveFunctionsTextTabClick(); }, OverIt},
        {"3D: hint options", graph3D, [=] { graph3D->TBItemHintOptionsClick(); }, OnTheScreen},
        {"3D: configuration", graph3D, [=] { graph3D->TBItemConfigurationClick(); }, OnTheScreen},
        {"3D: rename operator", graph3D, [=] { graph3D->TBItemRenameOperator->trigger(); }, OverIt},
        {"3D: domain", graph3D, [=] { graph3D->ModifyFCompositeDomain(0); }, OverIt},
        {"3D: surface texture", graph3D, [=] { graph3D->ModifySurface3D(0); }, OverIt},
    };
}

// What some dialogs need to open at all: a stored operator (to erase, rename or save), a stored
// constant (to modify, alone or with the graph using it) and a table (to edit or save), a
// surface (its domain and colours), the history and the description windows shown.
void storeDialogState(TForm1 *calc, TFGraphiques *graph, TFGraphiques3D *graph3D)
{
    const auto enter = [](TEntryRichEdit *box, const char *line) {
        box->setFocus();
        box->Clear();
        QTest::keyClicks(box, QString::fromLatin1(line));
        QTest::keyClick(box, Qt::Key_Return);
    };
    for (const char *line : {"ha(x)=x+1", "ka=3", "ma=create_mat(6;2;1.5)"})
        enter(calc->RichEditExpression_, line);
    enter(graph->RichEditFonction, "ka*x");
    enter(graph3D->RichEditFonction, "x*y");
    calc->cmdFHistoriqueClick();
    if (QAction *description = calc->findChild<QAction *>(QStringLiteral("OcmdDescription")))
        description->trigger();
}

// The user clicks in the window before its command: the dialogs that follow the window the user
// works in take it.
void clickIn(QWidget *window)
{
    window->activateWindow();
    const QPointF at(window->width() / 2, window->height() - 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

} // namespace

// Every dialog a window opens has that window as parent (or the window that keeps it: the table
// editor the 2D window, the erase window the calculator) and opens centred over the window that
// asks, inside the screen, or centred on the screen where its form says so (the properties, the
// texture manager, the print preview, the custom zoom, the colours, the viewpoint and the light,
// the hint options, the configuration, the update search, a constant's value); it has a title,
// the system menu and a close button, and neither a minimise nor a maximise button. The forms
// that centred themselves on the screen did it from their inner size (a frame's height off) and
// kept that corner when sized later; the colours had no parent, and the erase window opened over
// the calculator when a graph window asked. Under a window manager they all once opened at the screen's top-left
// corner: the placement took the place of a dialog not yet placed as its own. The page and
// printer set-up of a graph window had the calculator as parent.
TEST_F(WindowPlaces, EachDialogOpensOverItsWindowWithoutMinimiseOrMaximise)
{
    TForm1 *calc = startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph->isVisible() && graph3D && graph3D->isVisible());
    std::vector<TOpened> opened;
    const DialogCase *current = nullptr;
    // The first dialog a case opens opens the one inside it, if any (and that one none).
    const auto inside = [&] {
        std::function<void(QDialog &)> f = current ? current->inside : nullptr;
        current = nullptr;
        return f;
    };
    setSystemDialogRunner([&](QDialog &d) {
        opened.push_back(lookAt(d, inside()));
        return int(QDialog::Rejected);
    });
    setModalFormRunner([&](TModalForm &f) {
        opened.push_back(lookAt(f, inside()));
        return int(mrCancel);
    });
    storeDialogState(calc, graph, graph3D);
    settle(50);
    const std::vector<DialogCase> cases = dialogCases(calc, graph, graph3D, script.Answers, dir.path());
    for (const DialogCase &c : cases) {
        ASSERT_NE(c.window, nullptr) << c.what;
        opened.clear();
        current = &c;
        clickIn(c.window);
        c.open();
        LetPendingEventsThrough();
        ASSERT_EQ(opened.size(), c.inside ? 2u : 1u) << c.what;
        const TOpened &o = opened.front();
        // A dialog opened from another is over that one.
        const QWidget *over = c.inside ? opened.back().Itself : c.owner ? c.owner : c.window;
        const QRect overFrame = c.inside ? opened.back().Frame : c.window->frameGeometry();
        EXPECT_EQ(o.Over, over) << c.what << ": " << o.Title.toStdString();
        const QRect want = centredInArea(o.Frame.size(), c.place == OverIt ? overFrame : screenArea());
        EXPECT_TRUE(near(o.Frame, want)) << c.what << ": at " << rectText(o.Frame) << ", not " << rectText(want)
                                         << " (its window at " << rectText(c.window->frameGeometry()) << ")";
        EXPECT_TRUE(screenArea().contains(o.Frame)) << c.what;
        EXPECT_TRUE(o.Flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint))
            << c.what;
        EXPECT_FALSE(o.Flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << c.what;
    }
    setSystemDialogRunner(nullptr);
    setModalFormRunner(nullptr);
}

// Every dialog is placed once its size and its frame are known, whatever the order in which they
// come, and placed again for every answer of the window system while it opens: its size set once
// it is shown, by its own layout or by the window system; the window system's late answer to a
// place the program never gave it since it showed; its frame drawn late, with no event for it.
// Each is opened again and again from windows at several places of the screen. Each open lies
// inside the screen, centred over its window (or on the screen where its form says so). Under a
// window manager some opened with their top-left corner at their window's centre, placed from a
// size they had not been given yet; print dialogs stayed where they were first put for the size
// of a window never shown, the 3D properties where their form's design size centred them, and a
// file dialog a title bar too high, placed before its frame was drawn.
TEST_F(WindowPlaces, EachDialogIsPlacedOnceItsSizeIsKnown)
{
    TForm1 *calc = startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph->isVisible() && graph3D && graph3D->isVisible());
    enum Late { ByItsLayout, ByTheWindowSystem, AtAnEarlierPlaceThenFramed };
    const char *const lateText[] = {", sized by its layout", ", sized by the window system",
                                    ", moved back by the window system and framed late"};
    Late late = ByItsLayout;
    // The dialogs framed late: no frame as they show, then one of the other windows' size drawn
    // otherwise round them (its title bar thicker, no bottom or left edge): placed for the other
    // windows' frame, a dialog is off centre by two pixels each way.
    const QMargins lateFrame(0, 4, 4, 0);
    QHash<const QWidget *, QMargins> framedLate;
    setFrameMarginsSource([&framedLate](const QWidget &w) {
        if (const auto m = framedLate.constFind(&w); m != framedLate.constEnd())
            return *m;
        const QWindow *handle = w.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    });
    const auto frameOf = [&framedLate](const QWidget &w) {
        const auto m = framedLate.constFind(&w);
        return m == framedLate.constEnd() ? w.frameGeometry() : w.geometry().marginsAdded(*m);
    };
    // The mouse away from every title bar: the window system's moves are no drag of the user's.
    QCursor::setPos(screenArea().bottomRight());
    QRect framedAt; // where the dialog was as its frame came
    std::vector<TOpened> opened;
    const DialogCase *current = nullptr;
    const auto openLate = [&](QDialog &d) {
        d.setModal(true); // as its modal loop shows it
        framedAt = QRect();
        if (late == AtAnEarlierPlaceThenFramed)
            framedLate[&d] = QMargins();
        // Its geometry as its show is announced, before anything places it.
        ShownGeometry shown;
        qApp->installEventFilter(&shown);
        d.show();
        qApp->removeEventFilter(&shown);
        // The first event after the show gives the dialog its size, or its frame.
        bool answered = false;
        QTimer::singleShot(0, &d, [&, shownAt = shown.At] {
            answered = true;
            const QSize before = d.size(), grown = before + QSize(120, 70);
            switch (late) {
            case ByItsLayout: {
                // First the window system's late answer to the place the dialog was made at, from
                // a size not known yet: back there for a while, no move of the user's (a dialog of
                // a fixed size, placed before its form had that size, was left there).
                const QPoint placedAt = d.pos();
                RemoveWindowPlacement();
                d.setGeometry(shownAt);
                InstallWindowPlacement();
                QMoveEvent echo(d.pos(), placedAt);
                QSpontaneKeyEvent::setSpontaneous(&echo);
                qApp->notify(&d, &echo);
                d.resize(grown);
                return;
            }
            case ByTheWindowSystem: {
                // The window system's size: the window has it before the filter hears of it.
                RemoveWindowPlacement();
                d.resize(grown);
                InstallWindowPlacement();
                QResizeEvent sized(grown, before);
                QSpontaneKeyEvent::setSpontaneous(&sized);
                qApp->notify(&d, &sized); // as the window system's (sendEvent would make it the program's)
                return;
            }
            case AtAnEarlierPlaceThenFramed: {
                // Its answer to a place the program gave before the dialog showed, not since:
                // centred for the 100×30 of a window never shown.
                const QWidget *over = d.parentWidget() ? d.parentWidget()->window() : nullptr;
                const QPoint from = d.pos();
                RemoveWindowPlacement();
                d.move(CentredFrame(QSize(102, 56), over ? over->frameGeometry() : screenArea()).topLeft());
                InstallWindowPlacement();
                QMoveEvent answer(d.pos(), from);
                QSpontaneKeyEvent::setSpontaneous(&answer);
                qApp->notify(&d, &answer);
                // Then framed; the window system tells it with no event, the window keeping its
                // inner place.
                framedLate[&d] = lateFrame;
                framedAt = d.geometry();
                return;
            }
            }
        });
        // That answer, and what the program does at once for it.
        EXPECT_TRUE(WaitUntil([&] { return answered; }));
        LetPendingEventsThrough();
        if (late == AtAnEarlierPlaceThenFramed) {
            // Nothing tells the program: it looks at the dialog again while it opens, and places
            // it for its frame at its next look. (A dialog opened inside another was placed with
            // that one's frame, the same: it has no cause to move.)
            const DialogCase *asking = current;
            const auto placedForItsFrame = [&] {
                const QWidget *outer = d.parentWidget() ? d.parentWidget()->window() : nullptr;
                const QRect over = !asking ? (outer ? frameOf(*outer) : screenArea())
                                   : asking->place == OverIt ? asking->window->frameGeometry()
                                                             : screenArea();
                const QRect at = frameOf(d);
                return near(at, centredInArea(at.size(), over));
            };
            WaitUntil([&] { return d.geometry() != framedAt || placedForItsFrame(); }, 2000);
            LetPendingEventsThrough();
        }
        const TOpened o{d.windowTitle(), &d, d.parentWidget() ? d.parentWidget()->window() : nullptr, frameOf(d),
                        d.windowFlags()};
        if (const DialogCase *c = std::exchange(current, nullptr); c && c->inside)
            c->inside(d); // the dialog inside it (which opens none), noted first
        opened.push_back(o);
        d.hide();
        return int(QDialog::Rejected);
    };
    setSystemDialogRunner([&](QDialog &d) { return openLate(d); });
    setModalFormRunner([&](TModalForm &f) { return openLate(f) == QDialog::Accepted ? int(mrOk) : int(mrCancel); });
    const auto restore = qScopeGuard([] {
        setSystemDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        setFrameMarginsSource(nullptr);
    });
    storeDialogState(calc, graph, graph3D);
    settle(50);
    const QRect area = screenArea();
    // The top-left corner of each window: at the screen's top left, its bottom right, and where
    // a user put the 3D window when dialogs were seen off the screen. Each dialog sized late
    // opens twice at the first spot (a form kept from one open to the next), once at the others.
    const std::vector<QPoint> spots = {area.topLeft(), area.bottomRight(), QPoint(255, 100)};
    for (const QPoint spot : spots)
        for (const Late how : {ByItsLayout, ByTheWindowSystem, AtAnEarlierPlaceThenFramed})
            for (const DialogCase &c : dialogCases(calc, graph, graph3D, script.Answers, dir.path())) {
                late = how;
                c.window->move(spot); // fitted into the screen
                LetPendingEventsThrough();
                for (int i = 0; i < (spot == spots.front() && how != AtAnEarlierPlaceThenFramed ? 2 : 1); ++i) {
                    opened.clear();
                    framedLate.clear();
                    current = &c;
                    clickIn(c.window);
                    c.open();
                    LetPendingEventsThrough();
                    ASSERT_EQ(opened.size(), c.inside ? 2u : 1u) << c.what;
                    const QRect at = opened.front().Frame;
                    const QRect over = c.inside ? opened.back().Frame : c.window->frameGeometry();
                    const QRect want = centredInArea(at.size(), c.place == OverIt ? over : area);
                    EXPECT_TRUE(near(at, want))
                        << c.what << lateText[how] << ": at " << rectText(at) << ", not " << rectText(want)
                        << " (its window at " << rectText(c.window->frameGeometry()) << ")";
                    EXPECT_TRUE(area.contains(at)) << c.what << ": at " << rectText(at);
                }
            }
}

// A dialog the user drags by its title bar as soon as it shows stays where the user puts it: the
// window system's moves while the mouse holds the title bar are the user's, no late answers.
TEST_F(WindowPlaces, ADialogDraggedAsItOpensStaysWhereTheUserPutsIt)
{
    startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    QRect dropped, after;
    setSystemDialogRunner([&](QDialog &d) {
        d.setModal(true);
        d.show();
        settle(20);
        const QRect frame = d.frameGeometry();
        const QPoint offset(-40, 30);
        // The mouse on the title bar, moved with it.
        QCursor::setPos(QPoint(frame.center().x(), (frame.top() + d.geometry().top()) / 2) + offset);
        const QPoint from = d.pos();
        RemoveWindowPlacement();
        d.move(from + offset);
        InstallWindowPlacement();
        QMoveEvent moved(d.pos(), from);
        QSpontaneKeyEvent::setSpontaneous(&moved);
        qApp->notify(&d, &moved);
        settle(400);
        dropped = frame.translated(offset);
        after = d.frameGeometry();
        d.hide();
        return int(QDialog::Rejected);
    });
    const auto restore = qScopeGuard([] { setSystemDialogRunner(nullptr); });
    clickIn(graph);
    graph->ActionSaveGraphiqueExecute();
    ASSERT_TRUE(dropped.isValid()) << "the picture export did not open";
    EXPECT_EQ(after, dropped) << "at " << rectText(after) << ", not " << rectText(dropped);
    QCursor::setPos(screenArea().bottomRight());
}

// Notes each rectangle a window has when the program moves or sizes it (installed after the
// program's filters, it sees the events before them): the places the window system answers
// later, one by one.
class ProgramGeometries final : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !e->spontaneous() && o->isWidgetType()
            && static_cast<QWidget *>(o)->isWindow())
            At << static_cast<QWidget *>(o)->geometry();
        return false;
    }
    QList<QRect> At;
};

// The video preview, opened by the end of a recording at the screen's centre with the size of
// its form, takes the size of the video when it shows: it is pulled back inside the screen,
// wherever the 3D window stands, also after the window system's late answers to the places the
// program gave it one after the other (at its first place with the video's size, then where it
// was pulled back). Under a window manager a preview as wide as the 3D window's picture ran past
// the screen's right edge, its close box cut.
TEST_F(WindowPlaces, TheVideoPreviewStaysOnTheScreenWhenItTakesTheVideosSize)
{
    startWithBothGraphs();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph3D && graph3D->isVisible());
    const QRect area = screenArea();
    // A video as wide as a 3D window's picture on a screen of that size.
    const QString file = dir.filePath(QStringLiteral("large.avi"));
    {
        TAVIRecorder r;
        r.OverWritePrompt = false;
        r.SetSizeRestriction(srNoRestriction);
        r.Compressor = TAVICompressor::acNone;
        r.FPS = 25;
        r.Filename = file;
        r.SetWidth(area.width() - 180);
        r.SetHeight(area.height() / 2);
        ASSERT_TRUE(r.CreateAviFile());
        QImage frame(r.Width(), r.Height(), QImage::Format_RGB32);
        for (int i = 0; i < 3; ++i) {
            frame.fill(qRgb(40 * i, 90, 200));
            r.AddBitmapFrame(frame);
        }
        ASSERT_TRUE(r.CloseAviFile());
    }
    for (const bool answered : {false, true}) {
        QRect at;
        setModalFormRunner([&](TModalForm &f) {
            ProgramGeometries given;
            qApp->installEventFilter(&given);
            f.show();
            qApp->removeEventFilter(&given);
            settle(60);
            if (answered) {
                // The window system's answers, late, to each place it was given, the last one last.
                const QList<QRect> places = given.At << f.geometry();
                for (qsizetype i = 0; i < places.size(); ++i) {
                    const QPoint before = f.pos();
                    RemoveWindowPlacement();
                    f.setGeometry(places[i]);
                    InstallWindowPlacement();
                    QMoveEvent echo(f.pos(), before);
                    QSpontaneKeyEvent::setSpontaneous(&echo);
                    qApp->notify(&f, &echo);
                }
                settle(60);
            }
            at = f.frameGeometry();
            f.hide();
            return int(mrOk);
        });
        for (const QPoint spot : {area.topLeft(), area.bottomRight(), QPoint(245, 212), QPoint(area.right() - 400, 60)}) {
            graph3D->move(spot);
            settle(20);
            at = QRect();
            EXPECT_TRUE(PlayVideoFile(graph3D, file));
            EXPECT_GT(at.width(), area.width() - 180) << "the video's width";
            EXPECT_TRUE(area.contains(at)) << "the 3D window at " << rectText(graph3D->frameGeometry())
                                           << (answered ? ", the window system's answers replayed" : "")
                                           << ": the preview at " << rectText(at);
        }
    }
    setModalFormRunner(nullptr);
}

// The windows the graph windows and the calculator open beside them: the value viewers over
// their graph window (they once opened over the calculator), the description browser over the
// window that opens it, the floating keyboard at the screen's top-left corner, where its form
// puts it.
TEST_F(WindowPlaces, TheViewersAndTheBrowserOpenOverTheirWindow)
{
    TForm1 *calc = startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph->isVisible() && graph3D && graph3D->isVisible());
    const auto shownOver = [&](const char *what, QWidget *window, const std::function<void()> &open,
                               const QString &title) {
        window->activateWindow();
        settle(50);
        open();
        settle(100);
        QWidget *shown = shownTopWindow([&](const QWidget *w) { return w->windowTitle() == title; });
        ASSERT_NE(shown, nullptr) << what;
        // Centred over it; lower where that would cover the title bar of a window shown
        // before (the browser is nearly as large as the screen).
        const QRect at = shown->frameGeometry();
        const QRect want = centredInArea(at.size(), window->frameGeometry());
        EXPECT_TRUE(std::abs(at.left() - want.left()) <= 1 && at.top() >= want.top() - 1)
            << what << ": at " << rectText(at) << ", not " << rectText(want);
        expectOnScreenAndReachable({calc, graph, graph3D, shown}, what);
        shown->close();
        settle(50);
    };
    shownOver("2D value viewer", graph, [&] { graph->TBItemViewTabClick(); },
              QStringLiteral("Données numériques des fonctions 2D tracées"));
    shownOver("3D value viewer", graph3D, [&] { graph3D->TBItemViewTabClick(); },
              QStringLiteral("Données numériques des fonctions 3D tracées"));
    shownOver("description browser", calc, [&] { OpenDescriptionBrowser(0); },
              QStringLiteral("Description des opérateurs"));

    calc->TBVisibilityToggleItemVirtualKeyBoardClick();
    settle(100);
    QWidget *keyboard =
        shownTopWindow([](const QWidget *w) { return w->windowTitle() == QStringLiteral("Clavier virtuel"); });
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->frameGeometry().topLeft(), screenArea().topLeft()) << rectText(keyboard->frameGeometry());
}

// A call of an operator made before it was redefined with another number of arguments is
// refused with the calculator's words, naming the operator, in each graph window where a
// function reaching it is typed: a function, a parametric curve, a surface, a parametric
// surface. The window keeps what it drew and adds no entry (the function was drawn as undefined
// everywhere, after "analysé et tracé").
TEST_F(WholeWork, AStaleCallOfARedefinedOperatorIsRefusedInEveryWindow)
{
    TForm1 *calc = startWithBothGraphs();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_NE(graph3D, nullptr);
    const auto type = [](TEntryRichEdit *entry, const QString &text) {
        entry->setFocus();
        entry->Clear();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    };
    type(calc->RichEditExpression_, QStringLiteral("ha(x)=x+1"));
    type(calc->RichEditExpression_, QStringLiteral("kb(x)=ha(x)*2"));
    script.Answers = {mrYes};
    type(calc->RichEditExpression_, QStringLiteral("ha(x;y)=x*y"));
    ASSERT_TRUE(script.Texts.contains(QStringLiteral("Etes-vous sûr de vouloir redéfinir ha ?")));
    ASSERT_TRUE(script.Answers.empty());
    const QString stale =
        QStringLiteral("ha: opérateur redéfini: il prend désormais 2 argument(s), cet appel lui en passe 1");
    type(calc->RichEditExpression_, QStringLiteral("kb(3)"));
    EXPECT_EQ(calc->StatusText(), stale);
    EXPECT_EQ(calc->Edit3_->Text(), stale);

    plot(graph, QStringLiteral("sin(x)"));
    ASSERT_EQ(graph->FunctionList().FunctionCount(), 1);
    const QImage drawn = graph->Core.Plot.GraphBitmap.copy();
    for (const QString &entry : {QStringLiteral("kb(x)"), QStringLiteral("param(kb(t);t;0;1;50;t)")}) {
        type(graph->RichEditFonction, entry);
        EXPECT_EQ(graph->StatusText(), stale) << entry.toStdString();
        EXPECT_EQ(graph->AnalysisState, 0) << entry.toStdString();
        EXPECT_EQ(graph->FunctionList().FunctionCount(), 1) << entry.toStdString();
        EXPECT_EQ(*graph->EntryTexts(), QStringList{QStringLiteral("sin(x)")}) << entry.toStdString();
        EXPECT_EQ(graph->Core.Plot.GraphBitmap, drawn) << entry.toStdString();
    }
    plot(graph3D, QStringLiteral("x*y"));
    ASSERT_EQ(graph3D->NbFComposite(), 1);
    for (const QString &entry : {QStringLiteral("kb(x)+y"),
                                 QStringLiteral("param3d(kb(u);v;u*v;0;1;10;0;1;10;u;v)")}) {
        type(graph3D->RichEditFonction, entry);
        EXPECT_EQ(graph3D->StatusText(), stale) << entry.toStdString();
        EXPECT_EQ(graph3D->AnalysisState, 0) << entry.toStdString();
        EXPECT_EQ(graph3D->NbFComposite(), 1) << entry.toStdString();
        EXPECT_EQ(*graph3D->EntryTexts(), QStringList{QStringLiteral("x*y")}) << entry.toStdString();
    }
    // A call that fits the operator again is drawn.
    type(graph->RichEditFonction, QStringLiteral("ha(x;2)"));
    EXPECT_EQ(graph->StatusText(), QStringLiteral("analysé et tracé"));
    EXPECT_EQ(graph->FunctionList().FunctionCount(), 1);
    EXPECT_NE(graph->Core.Plot.GraphBitmap, drawn);
}

namespace {

// What reaches a window that shows it, brings it up or activates it.
class BroughtUp final : public QObject {
public:
    explicit BroughtUp(QWidget *window) : window_(window) { window->installEventFilter(this); }
    ~BroughtUp() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    QStringList Seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show: Seen << QStringLiteral("shown"); break;
        case QEvent::ZOrderChange: Seen << QStringLiteral("raised"); break;
        case QEvent::WindowActivate: Seen << QStringLiteral("activated"); break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// The item of a stored table in a "Visualiser/modifier les éléments d'un tableau" menu.
QAction *tableItem(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions())
        if (PlainMenuCaption(a->text()) == name)
            return a;
    return nullptr;
}

} // namespace

// The table viewer belongs to the 2D window whichever window asks for it, and opens centred over
// the window whose menu asks: from the calculator's, over the calculator wherever it stands, the
// 2D window shown or never shown, which neither shows nor comes up; from a graph window's, over
// that window. The window system brings up the window a modal dialog is tied to: the viewer is
// tied to the window that asked. It once opened over the 2D window, tied to it (the window
// manager brought it up over the calculator), and at the screen's centre when the 2D window had
// never shown.
TEST_F(WindowPlaces, TheTableViewerOpensOverTheWindowThatAsksAndBringsUpNoOther)
{
    struct Seen {
        QRect Frame;
        const QWidget *Owner = nullptr;
        const QWindow *TiedTo = nullptr;
    };
    std::vector<Seen> seen;
    setModalFormRunner([&](TModalForm &f) {
        const TOpened o = lookAt(f);
        seen.push_back({o.Frame, o.Over, f.windowHandle() ? f.windowHandle()->transientParent() : nullptr});
        return int(mrCancel);
    });
    // The viewer opened from a menu's item, as it showed.
    const auto open = [&](QMenu *menu) -> Seen {
        seen.clear();
        QAction *item = tableItem(menu, QStringLiteral("ma"));
        if (!item) {
            ADD_FAILURE() << "no item for the table in " << menu->objectName().toStdString();
            return {};
        }
        emit menu->triggered(item); // as a click on the item
        settle(50);
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? Seen() : seen.front();
    };
    for (const bool graphShown : {false, true}) {
        const char *graphs = graphShown ? "2D window shown" : "2D window never shown";
        TForm1 *calc = graphShown ? startWithBothGraphs() : start();
        TFGraphiques *graph = FGraphiques();
        ASSERT_NE(graph, nullptr) << graphs;
        calc->RichEditExpression_->setFocus();
        QTest::keyClicks(calc->RichEditExpression_, QStringLiteral("ma=create_mat(6;2;1.5)"));
        QTest::keyClick(calc->RichEditExpression_, Qt::Key_Return);
        settle(50);
        // The calculator at the area's top left, bottom right, and right of its middle.
        const QRect area = screenArea();
        for (const QPointF spot : {QPointF(0, 0), QPointF(1, 1), QPointF(0.75, 0.4)}) {
            const QSize size = calc->frameGeometry().size();
            calc->move(area.left() + int(spot.x() * (area.width() - size.width())),
                       area.top() + int(spot.y() * (area.height() - size.height())));
            calc->activateWindow();
            settle(100);
            const QRect at = calc->frameGeometry();
            const std::string where = std::string(graphs) + ", calculator at " + rectText(at);
            BroughtUp graphWindow(graph);
            calc->TBSubMenuItemOperatorsPopup(); // the menu's items are made as it opens
            const Seen v = open(calc->TBSubmenuItemVisuTable);
            const QRect want = centredInArea(v.Frame.size(), at);
            EXPECT_TRUE(near(v.Frame, want)) << where << ": at " << rectText(v.Frame) << ", not " << rectText(want);
            EXPECT_TRUE(area.contains(v.Frame)) << where << ": at " << rectText(v.Frame);
            EXPECT_EQ(v.Owner, graph) << where;
            EXPECT_EQ(v.TiedTo, calc->windowHandle()) << where;
            EXPECT_EQ(graph->isVisible(), graphShown) << where;
            EXPECT_EQ(graphWindow.Seen.join(u' ').toStdString(), "") << where;
        }
        if (graphShown) {
            // From the graph windows' own menus, over them.
            TFGraphiques3D *graph3D = FGraphiques3D();
            const struct {
                const char *what;
                QWidget *window;
                QMenu *menu;
            } own[] = {{"2D window's menu", graph, graph->TBSubmenuItemVisuTable},
                       {"3D window's menu", graph3D, graph3D->TBSubmenuItemVisuTable}};
            graph->TBSubMenuItemOperatorsPopup(); // the menus' items are made as they open
            graph3D->PListeDesFonctions();
            for (const auto &c : own) {
                const Seen v = open(c.menu);
                const QRect want = centredInArea(v.Frame.size(), c.window->frameGeometry());
                EXPECT_TRUE(near(v.Frame, want)) << c.what << ": at " << rectText(v.Frame) << ", not " << rectText(want);
                EXPECT_EQ(v.Owner, c.window) << c.what;
                EXPECT_EQ(v.TiedTo, c.window->windowHandle()) << c.what;
            }
        }
        stop();
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
    }
    setModalFormRunner(nullptr);
}

// The 2D window and its clone, on the laptop screens too, where a graph window is as tall as the
// screen.

namespace {

// The control lies whole inside its window: none of its parents cuts any of it.
bool wholeInItsWindow(const QWidget *c)
{
    if (!c->isVisible())
        return false;
    QRect r = c->rect();
    for (const QWidget *p = c; !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r))
            return false;
    }
    return true;
}

QRect inWindow(const QWidget *c)
{
    return QRect(c->mapTo(c->window(), QPoint(0, 0)), c->size());
}

// The entry row of the window as the user needs it: the entry box at its usual height and the
// three buttons whole inside the window, which lies on the screen, none of them under the view
// of all entries.
void expectEntryRowWhole(TFGraphiques *w, const std::string &what)
{
    EXPECT_TRUE(screenArea().contains(w->frameGeometry())) << what << ": the window at " << rectText(w->frameGeometry());
    EXPECT_EQ(w->RichEditFonction->height(), 48) << what;
    const QWidget *view = w->findChild<QWidget *>(QStringLiteral("PanelHautBasView"));
    for (const QWidget *c : {static_cast<const QWidget *>(w->RichEditFonction), static_cast<const QWidget *>(w->ButtonOk),
                             static_cast<const QWidget *>(w->effacerentrees),
                             static_cast<const QWidget *>(w->cmdRichEditFonctionRaz)}) {
        const std::string name = what + ", " + c->objectName().toStdString();
        EXPECT_TRUE(wholeInItsWindow(c)) << name << " at " << rectText(inWindow(c)) << " in a window of "
                                         << w->width() << "×" << w->height();
        if (view && view->isVisible()) {
            EXPECT_FALSE(inWindow(view).intersects(inWindow(c)))
                << name << " at " << rectText(inWindow(c)) << " under the view at " << rectText(inWindow(view));
        }
    }
}

} // namespace

// With the view of all entries docked, the entry row once shrank to one line and lost its Ok,
// effacer and C buttons at the window's bottom: the graph kept its size. The graph gives up the
// room, in the window and in its clone, the view docked or not.
TEST_F(WindowPlaces, TheEntryRowStaysWholeWithTheViewOfAllEntriesDocked)
{
    startWithTheClone();
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        const std::string what = w->IsClone() ? "the clone" : "the 2D window";
        expectEntryRowWhole(w, what + ", no view docked");
        w->RichEditFonction->setFocus();
        QTest::keyClicks(w->RichEditFonction, QStringLiteral("sin(x)"));
        QTest::keyClick(w->RichEditFonction, Qt::Key_Return);
        LetEventsThroughFor(300);
        const int graphHeight = w->ImageGraphique->height();
        ASSERT_TRUE(w->TBItemOpenRichEditView->isEnabled()) << what;
        w->TBItemOpenRichEditView->trigger();
        LetEventsThroughFor(500);
        const QWidget *view = w->findChild<QWidget *>(QStringLiteral("PanelHautBasView"));
        ASSERT_TRUE(view && view->isVisible()) << what;
        expectEntryRowWhole(w, what + ", the view docked");
        EXPECT_LT(w->ImageGraphique->height(), graphHeight) << what << ": the graph gives the view its room";
    }
}

// A window manager frames a window shown again anew, and for a moment reports it at its corner
// inside a frame of one pixel. The window once took that for its frame and went to the screen's
// right edge with a hundred pixels on the screen, where the window system's late answer then
// left it, once in four starts. Each opening of the 2D window and of its clone keeps every place
// the program gives them inside the screen, and they end where their commands put them.
TEST_F(WindowPlaces, TheGraphWindowsOpenWholeOnTheScreenWhileTheWindowSystemFramesThem)
{
    TForm1 *calc = startWithTheClone();
    const QMargins frame(1, 20, 1, 5);
    QPointer<QWidget> framing; // the window being framed, in its frame of one pixel
    const auto restore = qScopeGuard([] { setFrameMarginsSource(nullptr); });
    setFrameMarginsSource([&](const QWidget &w) {
        if (&w == framing)
            return QMargins(0, 0, 1 - w.width(), 1 - w.height());
        return w.isVisible() ? frame : QMargins();
    });
    // The places the program gives the window once it has shown (the window system's own are not
    // recorded): its moves, each made once the window has its size.
    TFGraphiques *watched = nullptr;
    bool windowSystem = false;
    std::vector<QRect> given;
    class Recorder final : public QObject {
    public:
        std::function<void(QObject *, QEvent *)> Seen;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            Seen(o, e);
            return false;
        }
    } record;
    record.Seen = [&](QObject *o, QEvent *e) {
        if (o == watched && !windowSystem && !e->spontaneous() && e->type() == QEvent::Move)
            given.push_back(watched->geometry().marginsAdded(frame));
    };
    qApp->installEventFilter(&record);
    const auto end = qScopeGuard([&] { qApp->removeEventFilter(&record); });
    // The window system's report of the window's place: spontaneous, as its own.
    const auto report = [&](TFGraphiques *w, const QRect &inner) {
        windowSystem = true;
        RemoveWindowPlacement();
        const QPoint from = w->pos();
        w->setGeometry(inner);
        InstallWindowPlacement();
        QMoveEvent moved(w->pos(), from);
        QSpontaneKeyEvent::setSpontaneous(&moved);
        qApp->notify(w, &moved);
        windowSystem = false;
        LetPendingEventsThrough();
    };
    const auto open = [calc](TFGraphiques *w) {
        if (w->IsClone())
            FGraphiques()->cmdClone_Click();
        else
            calc->cmdFGraphiques_Click();
    };
    for (int round = 0; round < 3; ++round)
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
            const std::string what = std::string(w->IsClone() ? "the clone" : "the 2D window") + ", opening " +
                                     std::to_string(round + 1);
            w->cmdExit_Click();
            LetEventsThroughFor(100);
            ASSERT_FALSE(w->isVisible()) << what;
            given.clear();
            open(w);
            ASSERT_TRUE(w->isVisible()) << what;
            const QRect placed = w->geometry();
            watched = w;
            // Framed anew: at its frame's corner in a frame of one pixel, then framed and where
            // it was placed.
            framing = w;
            report(w, QRect(QPoint(0, 0), w->size()));
            framing = nullptr;
            report(w, given.empty() ? placed : given.back().marginsRemoved(frame));
            LetEventsThroughFor(200);
            watched = nullptr;
            for (const QRect &r : given)
                EXPECT_TRUE(screenArea().contains(r)) << what << ": placed at " << rectText(r);
            const QRect now = w->geometry().marginsAdded(frame);
            EXPECT_TRUE(screenArea().contains(now)) << what << ": at " << rectText(now);
            EXPECT_EQ(w->geometry(), placed) << what << ": at " << rectText(w->geometry()) << ", not "
                                             << rectText(placed);
        }
}
