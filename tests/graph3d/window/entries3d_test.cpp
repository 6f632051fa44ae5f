// The 3D window as a user meets it, on the offscreen platform: its defaults and its growth on
// a large screen, the clone command and the caption, the entry's status panels and the recall
// keys, the erasing of entries with the functions they drew, the scale kept across size
// changes, the splitter's floors and the arrow keys on selected objects.
#include "../../support/popupsteps.h"
#include "graph3dfixture.h"
#include "window3dfixture.h"
#include "driver3dfixture.h"

#include "catalogue/infowindow.h"
#include "catalogue/keyboardinfowindow.h"
#include "common/program/options.h"
#include "controls/colors/colorscontainer.h"
#include "controls/entries/infohover.h"
#include "controls/entries/oppopupdowncombolist.h"
#include "controls/entries/entryview.h"
#include "graphwidgets/entries/entryviewpanel.h"
#include "documents/graphparam.h"
#include "graph3d/scene/glrenderer.h"
#include "graphwidgets/tables/tabledialogs.h"
#include "graphwidgets/window/splitrules.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "language/optable/operatorexamples.h"
#include "language/optable/operatormemory.h"
#include "operators/tablehost.h"
#include "settings/textoptions.h"
#include "values/evalstate.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QKeyEvent>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>

namespace jorvane {
namespace {

// Surrounds each test with resets of state that outlives a window: the 3D render state, the entry
// lists and graph3DEntryWindow(). Without them, entries typed in one test could still be recalled
// in the next, and the counts asserted here would depend on the order of the tests.
class Entries3DTest : public Graph3DTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets of this class run
        // while the base's environment stands.
        Graph3DTest::SetUp();
        render3DState().reset();
        entryLists().reset();
        graph3DEntryWindow() = 5;
    }
    void TearDown() override
    {
        // The entry lists are not cleared here. The next SetUp does it before any window is built.
        render3DState().reset();
        graph3DEntryWindow() = 5;
        Graph3DTest::TearDown();
    }
    // The key goes through Qt's event delivery to the entry widget, so the widget's own key
    // handling runs. Tests that call RichEditFonction_OnKeyPress(13) skip that delivery and enter
    // the handler directly.
    static void key(TFGraphiques3D *w, Qt::Key k) { QTest::keyClick(w->RichEditFonction, k); }
    static QString entry(TFGraphiques3D *w) { return w->RichEditFonction->Text(); }
    // Gives an object's place in pixels. QRect built from two points counts the second point as
    // inside, so its width is Right - Left + 1. The tests only compare such frames with translated
    // ones, where that extra pixel cancels out.
    static QRect frame(TBitMapObject *o)
    {
        TRect r;
        o->ComputeWorldPixelRect(r);
        return QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    }
};

TEST_F(Entries3DTest, ANewMainWindowHasEveryDefaultAndTheCloneCopiesThem)
{
    Window3D w;
    EXPECT_EQ(w->AviFramesPerSecond, 25);
    EXPECT_EQ(w->AviQuality, 75);
    EXPECT_EQ(w->AviFrameCount, 0);
    EXPECT_DOUBLE_EQ(w->Params.ZoomFactor, 1.0);
    EXPECT_EQ(w->AnalysisState, 4);
    // "?" stands in the entry's status panel, not in the entry-number panel.
    EXPECT_EQ(w->StatusText(), QStringLiteral("?"));
    EXPECT_TRUE(w->EntryNumberPanel().isEmpty()) << w->EntryNumberPanel().toStdString();
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
    EXPECT_DOUBLE_EQ(w->PrintWidthCm, -1.0);
    EXPECT_DOUBLE_EQ(w->PrintTopCm, -1.0);
    // The flags are compared as one vector in the order B1 to B6, then C1 to C9. On by default are
    // B1, B6, C2, C3, C4, C7, C8 and C9. A new flag must be added at the same place in both
    // vectors.
    const TTableTextOptions3D &t = w->TableTextOptions;
    const std::vector<bool> flags{t.B1, t.B2, t.B3, t.B4, t.B5, t.B6, t.C1, t.C2, t.C3,
                                  t.C4, t.C5, t.C6, t.C7, t.C8, t.C9};
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, false, false, true, false, true, true, true,
                                        false, false, true, true, true}));
    EXPECT_EQ(t.I1, 15);
    EXPECT_EQ(t.I2, 21);
    EXPECT_TRUE(t.Text.isEmpty());
    EXPECT_TRUE(w->CanAnalyseEntry);
    // Its colours are offered by the colour pickers.
    const TColor back = 0x123456;
    // The colour must be unknown beforehand, or finding it in the container after the clone opens
    // would prove nothing.
    ASSERT_FALSE(ColorsContainer().Colors.contains(back));
    // The record is changed before the clone exists, because the clone takes its background from
    // it when it is created, and the colour then turns up in the container too.
    graphParams().GraphParam3DClone.GraphBackColor = back;

    // The default is 15, so a clone showing 40 can only have copied the main window's options and
    // not started from the defaults.
    w->TableTextOptions.I1 = 40;
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->objectName(), QStringLiteral("FGraphiques3D_1"));
    EXPECT_EQ(c->TableTextOptions.I1, 40);
    EXPECT_EQ(c->AviFramesPerSecond, 25);
    EXPECT_EQ(c->AviQuality, 75);
    EXPECT_DOUBLE_EQ(c->PrintWidthCm, -1.0);
    EXPECT_FALSE(c->OcmdClone->isVisible());
    EXPECT_EQ(c->StatusText(), QStringLiteral("?"));
    EXPECT_TRUE(c->EntryNumberPanel().isEmpty()) << c->EntryNumberPanel().toStdString();
    EXPECT_EQ(c->Params.GraphBackColor, back);
    EXPECT_TRUE(ColorsContainer().Colors.contains(back));
    // graphParams() is shared, so the odd background must not stay in the record for windows built
    // later.
    graphParams().GraphParam3DClone.GraphBackColor = clWhite;
}

TEST_F(Entries3DTest, AWindowGrowsOnALargeScreenButNeverPastIt)
{
    // Growth is by 1.28 on each side: 600 becomes 768 and 500 becomes 640. The factor does not
    // depend on the screen's width, as the 900 pixel case below gives 768 as well. At 800 pixels
    // the form is left as it is.
    EXPECT_EQ(GrownFormSize(QSize(600, 500), 1280, QSize(1280, 1000)), QSize(768, 640));
    EXPECT_EQ(GrownFormSize(QSize(600, 500), 800, QSize(800, 570)), QSize(600, 500));
    // Wider than 800 but smaller than the grown form: kept within the free area.
    EXPECT_EQ(GrownFormSize(QSize(600, 500), 900, QSize(900, 560)), QSize(768, 560));
    // 800 grows to 1024, which just fits, while 600 would grow to 768 and is cut to the 740 pixels
    // free. Each side is limited by itself, so the form's proportions may change.
    EXPECT_EQ(GrownFormSize(QSize(800, 600), 1024, QSize(1024, 740)), QSize(1024, 740));
    Window3D w;
    // The size of the platform's screen is not set here, so only the upper limits can be asserted
    // on a real window.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());
}

TEST_F(Entries3DTest, TheCloneCommandOpensClosesAndBringsBackTheClone)
{
    Window3D w;
    w->show();
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(w->OcmdClone->isChecked());
    // Both pictures get a fixed size because the caption quotes it.
    c->SetImageSize(400, 300);
    w->SetImageSize(400, 300);
    // The number mode belongs to the shared evaluation state, so it is saved and put back.
    // Changing it does not touch a caption by itself here: UpdateCaption() is called after each
    // change, before the title is read.
    const bool real = evalState().BNumberModeReal;
    evalState().BNumberModeReal = true;
    w->UpdateCaption();
    c->UpdateCaption();
    EXPECT_EQ(w->windowTitle().toStdString(), "Document - Graphique 3D (400×300 pixels²) [réel]");
    EXPECT_EQ(c->windowTitle().toStdString(), "Document - Clône graphique 3D (400×300 pixels²) [réel]");
    evalState().BNumberModeReal = false;
    w->UpdateCaption();
    EXPECT_EQ(w->windowTitle().toStdString(), "Document - Graphique 3D (400×300 pixels²) [complexe]");
    evalState().BNumberModeReal = real;
    // Shown: the command closes it.
    w->cmdClone_Click();
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(w->OcmdClone->isChecked());
    EXPECT_EQ(FGraphiques3DClone(), c); // closing only hides
    // Minimised after maximised: back maximised.
    w->cmdClone_Click();
    c->showMaximized();
    c->showMinimized();
    ASSERT_TRUE(c->isMinimized());
    // A minimised clone is not treated as a shown one. The command brings it back instead of
    // closing it, and only the minimised state goes, so the maximised one survives.
    w->cmdClone_Click();
    EXPECT_FALSE(c->isMinimized());
    EXPECT_TRUE(c->isMaximized());
}

TEST_F(Entries3DTest, EnterAnalysesAndShowsTheStatusPanels)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    EXPECT_EQ(w->StatusText(), QStringLiteral("analysé et tracé"));
    // The panel counts from 1 and already names the next entry: after one entry has been analysed,
    // the current one is the second.
    EXPECT_EQ(w->EntryNumberPanel(), QStringLiteral("Entrée   2"));
    // Columns count from 1 as well. The three characters of "x*y" are still in the box with the
    // caret behind them, which gives column 4.
    EXPECT_EQ(w->CaretPanel(), QStringLiteral("Li   1  Col   4"));
    EXPECT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(*w->EntryTexts(), QStringList{QStringLiteral("x*y")});
    // An Enter that arrives while an analysis runs does nothing.
    w->CanAnalyseEntry = false;
    w->RichEditFonction->SetAllText(QStringLiteral("sin(x)"), w->RichEditFonction->TypingFormat());
    w->RichEditFonction_OnKeyPress(13);
    w->cmdExe_Click();
    EXPECT_EQ(w->EntryTexts()->size(), 1);
    // No analysis is really running that would raise the flag at its end, so it is raised here.
    // Otherwise the blanks below would be refused for the wrong reason.
    w->CanAnalyseEntry = true;
    // Blanks do nothing.
    w.type(QStringLiteral("   "));
    EXPECT_EQ(w->EntryTexts()->size(), 1);
    EXPECT_EQ(w->NbFComposite(), 1);
    // An Enter that found nothing to analyse must leave the flag raised too, or the window would
    // take no further entry.
    EXPECT_TRUE(w->CanAnalyseEntry);
}

// "&Tracer le graphique" of "&Graphique" and "tracer" of the tool bar draw the entry's text
// after "&Effacer le graphique" erased the graph.
TEST_F(Entries3DTest, TheTracingItemsDrawTheEntryAgain)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    for (QAction *trace : {w->TBItemTracerGraph, w->cmdGraph}) {
        ASSERT_NE(trace, nullptr);
        SCOPED_TRACE(trace->text().toStdString());
        // Each pass starts from an empty graph. Without the erasing, the one function would still
        // be there and the count after the trigger would hold even if the item did nothing.
        w->cmdRazMenu->trigger();
        ASSERT_EQ(w->NbFComposite(), 0);
        // SetAllText puts the text in the box without an Enter, so the drawing that follows comes
        // from the item alone.
        w->RichEditFonction->SetAllText(QStringLiteral("x*y"), w->RichEditFonction->TypingFormat());
        trace->trigger();
        EXPECT_EQ(w->NbFComposite(), 1);
    }
    EXPECT_EQ(w->TBItemTracerGraph->text(), QStringLiteral("&Tracer le graphique"));
    EXPECT_EQ(w->cmdGraph->text(), QStringLiteral("tracer"));
}

TEST_F(Entries3DTest, EntriesAreKeptWhole)
{
    Window3D w;
    // Each "+0*x" adds 4 characters and leaves the value unchanged, so the formula stays valid at
    // any length. Starting from 3 characters, 175 additions give 703, the first length not below
    // 700.
    QString text = QStringLiteral("x*y");
    while (text.size() < 700)
        text += QStringLiteral("+0*x");
    w->RichEditFonction->SetAllText(text, w->RichEditFonction->TypingFormat());
    w->RichEditFonction_OnKeyPress(13);
    ASSERT_EQ(w->EntryTexts()->size(), 1);
    EXPECT_EQ(w->EntryTexts()->front(), text);
}

TEST_F(Entries3DTest, UpAndDownRecallTheEntries)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("sin(x)*cos(y)"));
    ASSERT_EQ(w->EntryTexts()->size(), 2);
    // The current place is index 2, the new entry behind the two stored ones. The haut button
    // follows whether an earlier entry exists and the bas button whether a later one does.
    EXPECT_TRUE(w->haut->isEnabled());
    EXPECT_FALSE(w->bas->isEnabled());
    key(w.window, Qt::Key_Up);
    EXPECT_EQ(entry(w.window), QStringLiteral("sin(x)*cos(y)"));
    // The entry that draws the surface now.
    EXPECT_EQ(w->StatusText(), QStringLiteral("fonction actuellement tracée"));
    EXPECT_EQ(w->AnalysisState, 3);
    key(w.window, Qt::Key_Up);
    EXPECT_EQ(entry(w.window), QStringLiteral("x*y"));
    // The superposition mode is off, so the second function replaced the first. "x*y" was
    // therefore analysed but is no longer the one drawn, and its status differs from that of the
    // entry after it.
    EXPECT_EQ(w->StatusText(), QStringLiteral("analysé"));
    EXPECT_EQ(w->EntryNumberPanel(), QStringLiteral("Entrée   1"));
    EXPECT_FALSE(w->haut->isEnabled());
    // From index 0, the first Down shows the second entry and the next one reaches the new entry
    // at index 2.
    key(w.window, Qt::Key_Down);
    key(w.window, Qt::Key_Down);
    // Past the last: the new entry, empty.
    EXPECT_EQ(entry(w.window), QString());
    EXPECT_FALSE(w->bas->isEnabled());
    EXPECT_EQ(w->StatusText(), QStringLiteral("?"));
    EXPECT_EQ(w->AnalysisState, 4);
    // An editing key sends a recalled entry back to typing.
    key(w.window, Qt::Key_Up);
    EXPECT_EQ(w->AnalysisState, 3);
    // The state separates a recalled entry, 3, from one being typed, 4. A single character typed
    // is enough to drop the recalled entry's status text.
    QTest::keyClick(w->RichEditFonction, Qt::Key_A);
    EXPECT_EQ(w->AnalysisState, 4);
    EXPECT_EQ(w->StatusText(), QStringLiteral("?"));
}

TEST_F(Entries3DTest, UpOnTheSecondLineRecallsOnlyWhenPressedThereAgain)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    w->RichEditFonction->setFocus();
    w->RichEditFonction->SetAllText(QStringLiteral("x+\ny"), w->RichEditFonction->TypingFormat());
    w->RichEditFonction->SetCaretPosition(4);
    ASSERT_EQ(w->RichEditFonction->CaretLine(), 1);
    const QString typed = entry(w.window);
    key(w.window, Qt::Key_Up);
    // The first Up only moves the caret up.
    EXPECT_EQ(entry(w.window), typed);
    EXPECT_EQ(w->RichEditFonction->CaretLine(), 0);
    // The caret is now on the first line and has nowhere higher to go, so this Up recalls the
    // stored entry and replaces the typed text.
    key(w.window, Qt::Key_Up);
    EXPECT_EQ(entry(w.window), QStringLiteral("x*y"));
}

TEST_F(Entries3DTest, AnEmptyEnterErasesTheRecalledEntryAndItsSurface)
{
    Window3D w;
    // Superposition has to be on before anything is typed, or the second function would replace
    // the first and there would be no second surface to erase.
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    ASSERT_EQ(w->NbFComposite(), 2);
    key(w.window, Qt::Key_Up);
    ASSERT_EQ(entry(w.window), QStringLiteral("x+y"));
    // Emptying the box does not erase anything yet. It is the Enter on an empty box, with the
    // current index on a stored entry, that removes the entry together with its function.
    w->RichEditFonction->Clear();
    w->RichEditFonction_OnKeyPress(13);
    EXPECT_EQ(*w->EntryTexts(), QStringList{QStringLiteral("x*y")});
    EXPECT_EQ(w->NbFComposite(), 1);
    // Each pair holds an entry index and a function index. Entry 1 and function 1 are gone, so
    // only the pair of the first entry is left.
    EXPECT_EQ(w->Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}}));
    // An empty Enter on the new entry erases nothing.
    key(w.window, Qt::Key_Down);
    w->RichEditFonction->Clear();
    w->RichEditFonction_OnKeyPress(13);
    EXPECT_EQ(w->EntryTexts()->size(), 1);
    EXPECT_EQ(w->NbFComposite(), 1);
}

TEST_F(Entries3DTest, ErasingTheSecondOfThreeSurfacesRenumbersOrderAndPairs)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    w.type(QStringLiteral("x-y"));
    ASSERT_EQ(w->NbFComposite(), 3);
    ASSERT_EQ(w->Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}}));
    // The plain pointers identify the function objects across the erasing. They must be read
    // beforehand, and finding the third one at index 1 afterwards shows that it was moved there
    // and not built anew.
    const CFcomposite *first = w->Functions.Functions[0].get(), *third = w->Functions.Functions[2].get();
    *w->CurrentEntry() = 1;
    // The menu item works on the current entry, which is why the index is set to 1 first.
    w->TBItemEffacerEntreeCoursClick();
    EXPECT_EQ(*w->EntryTexts(), (QStringList{QStringLiteral("x*y"), QStringLiteral("x-y")}));
    EXPECT_EQ(w->NbFComposite(), 2);
    EXPECT_EQ(w->Functions.Functions[0].get(), first);
    EXPECT_EQ(w->Functions.Functions[1].get(), third);
    // Pair {1, 1} is removed and {2, 2} becomes {1, 1}: both the entry index and the function
    // index drop by one behind the erased place.
    EXPECT_EQ(w->Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    // A sorted copy is compared, so the drawing order itself is left open. What must hold is that
    // the order names each remaining function once and no longer contains index 2, which would
    // point past the end.
    std::vector<int> order = w->Functions.FunctionOrder;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_EQ(w->Surfaces.TabHeightField.size(), 2u);
    // The entry shown is the one that moved into the erased place.
    EXPECT_EQ(entry(w.window), QStringLiteral("x-y"));
}

TEST_F(Entries3DTest, AnEntryWithTwoPairsLosesBothOfItsOwnFunctions)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("x+y"));
    w.type(QStringLiteral("x-y"));
    // Entry 1 drew functions 0 and 2 (a damaged table); entry 2 drew function 1.
    w->Functions.EntryFunctionPairs = {{1, 0}, {1, 2}, {2, 1}};
    // Function 1 is the one that must survive. It moves to index 0 when function 0 goes, while
    // removing function 2 behind it shifts nothing. Its entry moves from 2 to 1, so its pair {2,
    // 1} ends as {1, 0}.
    const CFcomposite *kept = w->Functions.Functions[1].get();
    w->TabTextIndiceDeleteTextIndex(1);
    ASSERT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(w->Functions.Functions[0].get(), kept);
    EXPECT_EQ(w->Functions.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{1, 0}}));
    // The two pairs of one entry are reported.
    EXPECT_EQ(dialogs.LastText.toStdString(), "erreur code dans procedure TabTextIndiceDeleteTextIndex 2");
}

TEST_F(Entries3DTest, EraseAllEntriesKeepsTheObjectsInTheMainWindowOnly)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    w.rectangle(-0.5, 0.5, 0.5, -0.5, clRed, 0);
    w->TBItemEffacerEntreesToutesClick();
    EXPECT_TRUE(w->EntryTexts()->isEmpty());
    EXPECT_EQ(*w->CurrentEntry(), 0);
    EXPECT_EQ(w->NbFComposite(), 0);
    EXPECT_TRUE(w->Functions.EntryFunctionPairs.empty());
    // In the main window the rectangle outlives the entries. Only the functions and their pairs go
    // with the texts.
    EXPECT_EQ(w->Objects.Tables.BitMapObjects.size(), 1u);
    EXPECT_FALSE(w->haut->isEnabled());
    EXPECT_EQ(w->StatusText(), QStringLiteral("?"));

    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    // The clone's own box and handler are used, so that the entry is analysed by the clone and
    // stored in its list.
    c->RichEditFonction->SetAllText(QStringLiteral("x*y"), c->RichEditFonction->TypingFormat());
    c->RichEditFonction_OnKeyPress(13);
    // The clone's entry goes to the clone's list only.
    EXPECT_EQ(*c->EntryTexts(), QStringList{QStringLiteral("x*y")});
    EXPECT_TRUE(w->EntryTexts()->isEmpty());
    EXPECT_EQ(c->NbFComposite(), 1);
    // The object is made by hand for the clone and its ownership passes to the clone's table. The
    // erasing below destroys it, so no pointer to it is kept.
    auto o = std::make_unique<TBitMapObject>(c, &c->GraphBitmapImage, botRectangle);
    c->Objects.Tables.BitMapObjects.push_back(std::move(o));
    c->TBItemEffacerEntreesToutesClick();
    EXPECT_TRUE(c->Objects.Tables.BitMapObjects.empty());
    EXPECT_EQ(c->NbFComposite(), 0);
}

TEST_F(Entries3DTest, TheReferenceRangeKeepsTheScaleAcrossASizeChange)
{
    TRange3D ref{-10, 10};
    // The function does two things: it widens the reference range in place and returns the range
    // to show. With a ratio of 2, -10..10 becomes -20..20, and a zoom factor of 1 shows all of it.
    TRange3D shown = RescaleReferenceRange(ref, 800.0 / 400.0, 1.0);
    EXPECT_DOUBLE_EQ(ref.Min, -20);
    EXPECT_DOUBLE_EQ(ref.Max, 20);
    EXPECT_DOUBLE_EQ(shown.Min, -20);
    EXPECT_DOUBLE_EQ(shown.Max, 20);
    ref = {-10, 10};
    // The reference again becomes -20..20, but a zoom factor of 0.5 shows the middle half of it,
    // -10..10.
    shown = RescaleReferenceRange(ref, 2.0, 0.5);
    EXPECT_DOUBLE_EQ(shown.Min, -10);
    EXPECT_DOUBLE_EQ(shown.Max, 10);
    // Shrinking by half and growing back gives the range again.
    ref = {-3, 5};
    // The results are dropped on purpose: what has to survive from one size change to the next is
    // the reference itself. The range is not centred on 0, so a shift would show.
    RescaleReferenceRange(ref, 0.5, 1.0);
    RescaleReferenceRange(ref, 2.0, 1.0);
    EXPECT_DOUBLE_EQ(ref.Min, -3);
    EXPECT_DOUBLE_EQ(ref.Max, 5);

    Window3D w;
    w->Params.XMinRef = -10;
    w->Params.XMaxRef = 10;
    w->Params.YMinRef = -10;
    w->Params.YMaxRef = 10;
    w->Params.ZoomFactor = 0.5;
    // The two ratios are for x and y. In x the reference doubles to -20..20 and half of it is
    // shown, -10..10. In y it stays at -10..10, so -5..5 is shown.
    w->RescaleReference(2.0, 1.0);
    EXPECT_DOUBLE_EQ(w->Params.XMin, -10);
    EXPECT_DOUBLE_EQ(w->Params.XMax, 10);
    EXPECT_DOUBLE_EQ(w->Params.XMinRef, -20);
    EXPECT_DOUBLE_EQ(w->Params.YMin, -5);
    EXPECT_DOUBLE_EQ(w->Params.YMax, 5);
}

TEST_F(Entries3DTest, ASizeChangeOfTheShownWindowKeepsTheScale)
{
    Window3D w;
    w->resize(700, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    // Showing the window may itself bring size changes. They must be over before the starting size
    // and span are read, or the ratio below would be taken from a passing size.
    QTest::qWait(50);
    const QSize before = w->PictureSize();
    const double span = w->Params.XMaxRef - w->Params.XMinRef;
    w->resize(w->width() + 200, w->height());
    // The end of the size change is taken when the sizes stop coming.
    QTRY_VERIFY_WITH_TIMEOUT(!w->Resizing, 5000);
    const QSize after = w->PictureSize();
    // If the picture had kept its width, the next check would compare the span with itself.
    ASSERT_NE(after.width(), before.width());
    // Units per pixel stay the same: a span of 20 on a picture 400 pixels wide becomes 30 at 600
    // pixels.
    EXPECT_NEAR(w->Params.XMaxRef - w->Params.XMinRef, span * after.width() / before.width(), 1e-9);
    EXPECT_FALSE(w->ImageGraphique->Stretch);
}

TEST_F(Entries3DTest, MaximiseAndRestoreKeepTheScale)
{
    Window3D w;
    w->resize(500, 420);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    QTest::qWait(50);
    // A reference to the window's live state, not a copy, so the checks after each change of size
    // read the current bounds.
    TGraph3DState &p = w->Params;
    p.XMinRef = p.YMinRef = -10;
    p.XMaxRef = p.YMaxRef = 10;
    p.ZoomFactor = 0.5;
    const QSize before = w->PictureSize();
    EXPECT_EQ(w->TBItemPleinEcran->text(), QStringLiteral("Plei&n écran"));
    w->TBItemPleinEcranClick();
    // The end of the size change is taken when the sizes stop coming.
    QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized() && w->PictureSize() != before && !w->Resizing, 5000);
    EXPECT_EQ(w->TBItemPleinEcran->text(), QStringLiteral("Taille &normale"));
    EXPECT_EQ(w->PleinEcranImage, 16);
    // The size is kept because the minimising below must bring back exactly this picture.
    const QSize big = w->PictureSize();
    ASSERT_GT(big.width(), before.width());
    ASSERT_GT(big.height(), before.height());
    // The reference grows with the picture about the same centre; the zoom shows half of it.
    const double rx = double(big.width()) / before.width(), ry = double(big.height()) / before.height();
    // With a picture twice as wide, rx is 2 and the lower bound goes from -10 to -20. The bounds
    // and the picture grow by the same ratio, so the scale is kept.
    EXPECT_NEAR(p.XMinRef, -10 * rx, 1e-9);
    EXPECT_NEAR(p.XMaxRef, 10 * rx, 1e-9);
    EXPECT_NEAR(p.YMaxRef, 10 * ry, 1e-9);
    // The reference span is 20 * rx and the zoom factor 0.5 shows half of it, hence 10 * rx.
    EXPECT_NEAR(p.XMax - p.XMin, 10 * rx, 1e-9);
    EXPECT_NEAR(p.YMax - p.YMin, 10 * ry, 1e-9);
    EXPECT_FALSE(w->ImageGraphique->Stretch);
    // Minimised and brought back maximised: the same picture, the same range.
    w->showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), 5000);
    // The state is a set of flags, so the maximised one is tested as a bit. Others may be set
    // beside it.
    EXPECT_TRUE(w->WindowStateBeforeMinimize & Qt::WindowMaximized);
    w->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized() && !w->Resizing, 5000);
    EXPECT_EQ(w->PictureSize(), big);
    // Going through the minimised state must not count as a change of size. If it did, the
    // reference would be rescaled although the picture came back the same.
    EXPECT_NEAR(p.XMaxRef, 10 * rx, 1e-9);
    // Restored: the window's own size and range again.
    w->TBItemPleinEcranClick();
    QTRY_VERIFY_WITH_TIMEOUT(!w->isMaximized() && w->PictureSize() != big && !w->Resizing, 5000);
    EXPECT_EQ(w->TBItemPleinEcran->text(), QStringLiteral("Plei&n écran"));
    EXPECT_EQ(w->PictureSize(), before);
    // Restoring applies the inverse ratios, so rounding can leave a tiny difference. That is why
    // the bounds are compared within 1e-9 and not exactly.
    EXPECT_NEAR(p.XMinRef, -10, 1e-9);
    EXPECT_NEAR(p.XMaxRef, 10, 1e-9);
    EXPECT_NEAR(p.YMinRef, -10, 1e-9);
    // The shown bounds were not set above. They follow from the reference and the zoom factor: 0.5
    // * 10 = 5 on each side.
    EXPECT_NEAR(p.XMin, -5, 1e-9);
    EXPECT_NEAR(p.XMax, 5, 1e-9);
    EXPECT_DOUBLE_EQ(p.ZoomFactor, 0.5);
}

TEST_F(Entries3DTest, TheSplitterKeepsTheEditorPanelFloor)
{
    // The rule, without the entries view: the editor's panel keeps 105 pixels.
    TSplitHeights in;
    in.Haut = 300;
    in.HautMin = 80;
    in.Bas = 200;
    // The lower panel can give up 200 - 105 = 95 pixels, so a move of 150 is cut to 95 and the
    // upper one ends at 300 + 95 = 395.
    EXPECT_EQ(SplitHautBas(in, 150).Haut, 395);
    // Moving by -250 would leave 300 - 250 = 50 pixels above, which is under the upper panel's own
    // floor of 80.
    EXPECT_EQ(SplitHautBas(in, -250).Haut, 80);

    Window3D w;
    w->resize(700, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    auto *splitter = qobject_cast<QSplitter *>(w->PanelHaut->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int total = w->PanelHaut->height() + w->PanelBas->height();
    EXPECT_GE(w->PanelBas->height(), 105);
    splitter->setSizes({total - 200, 200});
    QCoreApplication::processEvents();
    // The heights are read back after the layout has run, because a splitter may adjust the sizes
    // it is asked for. The assertion below makes sure that the lower panel really has the 200
    // pixels the arithmetic relies on.
    const int haut = w->PanelHaut->height(), bas = w->PanelBas->height();
    ASSERT_EQ(bas, 200);
    // The move asked for is the whole height of the lower panel, which would leave nothing of it.
    // The floor turns it into a move of 200 - 105 = 95 pixels.
    w->MySplitterHautBasEndMoving(bas);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->PanelHaut->height(), haut + bas - 105);
    EXPECT_EQ(w->PanelBas->height(), 105);
}

TEST_F(Entries3DTest, ArrowKeysMoveTheSelectedObjectsOnePixel)
{
    Window3D w;
    w.size(201, 201); // 100 pixels a unit
    // Three separate rectangles, of which two are selected below. The third stays unselected to
    // show that the keys leave it alone.
    TBitMapObject *a = w.rectangle(-0.5, 0.5, 0.0, 0.0, clRed, 0);
    TBitMapObject *b = w.rectangle(0.1, 0.5, 0.6, 0.0, clBlue, 1);
    TBitMapObject *c = w.rectangle(-0.5, -0.1, 0.0, -0.6, clGreen, 2);
    w->bmpDrawing();
    a->IsSelect = true;
    b->IsSelect = true;
    // The starting frames serve as the base of all later checks, so the moves add up: (1, 0) after
    // Right and (1, -1) after Up.
    const QRect ra = frame(a), rb = frame(b), rc = frame(c);
    EXPECT_TRUE(w->EditKeyReceiverKeyDown(Qt::Key_Right));
    EXPECT_EQ(frame(a), ra.translated(1, 0));
    EXPECT_EQ(frame(b), rb.translated(1, 0));
    EXPECT_EQ(frame(c), rc);
    // Up: one pixel up on the screen, dy +1 as the objects count it.
    EXPECT_TRUE(w->EditKeyReceiverKeyDown(Qt::Key_Up));
    EXPECT_EQ(frame(a), ra.translated(1, -1));
    a->IsSelect = false;
    b->IsSelect = false;
    // The counter is read after the last real move, so an equal value afterwards means that the
    // ignored key caused no redraw.
    const int64_t redraws = w->RenderCount;
    // Nothing selected: the key is consumed all the same.
    EXPECT_TRUE(w->EditKeyReceiverKeyDown(Qt::Key_Left));
    EXPECT_EQ(frame(a), ra.translated(1, -1));
    EXPECT_EQ(w->RenderCount, redraws);
}

TEST_F(Entries3DTest, UnselectingClearsEveryObjectAndTheGraph)
{
    Window3D w;
    w.size(201, 201);
    TBitMapObject *a = w.rectangle(-0.5, 0.5, 0.0, 0.0, clRed, 0);
    a->IsSelect = true;
    // Objects carry their own selection flag while the graph's is kept by the window. One call has
    // to clear both kinds.
    w->GraphSelected = true;
    w->UnSelectGraph();
    EXPECT_FALSE(a->IsSelect);
    EXPECT_FALSE(w->GraphSelected);
}

TEST_F(Entries3DTest, ARecordingWindowKeepsItsSize)
{
    Window3D w;
    w->resize(640, 560);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    const QSize size = w->size();
    w->SetAviRecording(true);
    w->resize(size + QSize(100, 100));
    // During a recording a requested size is not taken. The same request after the recording ends
    // succeeds, which shows that the recording alone held the window back.
    EXPECT_EQ(w->size(), size);
    w->SetAviRecording(false);
    w->resize(size + QSize(100, 100));
    EXPECT_EQ(w->size(), size + QSize(100, 100));
}

TEST_F(Entries3DTest, TheEntriesViewDocksAboveTheEntry)
{
    Window3D w;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    EXPECT_FALSE(w->SpeedButtonOpenRichEditView->isEnabled());
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("sin(x)*cos(y)"));
    ASSERT_TRUE(w->SpeedButtonOpenRichEditView->isEnabled());
    w->SpeedButtonOpenRichEditView->click();
    // The view is looked up after the click that opens it, and the pointer is used again after the
    // second click: closing hides the view and keeps the object.
    TFRichEditViewNew *view = EntryViewRef(evGraph3D);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Docked());
    EXPECT_TRUE(view->ToolWindowVisible());
    const QString text = view->RichEditView->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("x*y")));
    EXPECT_TRUE(text.contains(QStringLiteral("sin(x)*cos(y)")));
    // The entry keeps its room under the view.
    QCoreApplication::processEvents();
    // The layout has to run before this height means anything, hence the processing of events just
    // above.
    EXPECT_GE(w->RichEditFonction->height(), 40);
    EXPECT_TRUE(w->RichEditFonction->isVisible());
    w->SpeedButtonOpenRichEditView->click();
    EXPECT_FALSE(view->ToolWindowVisible());
}

TEST_F(Entries3DTest, TheEntriesPrintWhileThereAreSome)
{
    Window3D w;
    EXPECT_FALSE(w->TBItemPrintEntries->isEnabled());
    w.type(QStringLiteral("x*y"));
    w.type(QStringLiteral("sin(x)*cos(y)"));
    EXPECT_TRUE(w->TBItemPrintEntries->isEnabled());
    // The directory and the file printed into it are removed when the object goes out of scope.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("entries.pdf")));
    ASSERT_TRUE(PrintGraphEntries(printer, evGraph3D, w.window));
    QFile pdf(dir.filePath(QStringLiteral("entries.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, so this tells a real document from an empty or
    // foreign file without reading its contents.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    w->TBItemEffacerEntreesToutesClick();
    EXPECT_FALSE(w->TBItemPrintEntries->isEnabled());
}

// The tool bar's twin "&Imprimer les entrées actuelles..." sits in the drop-down of "imprimer"
// and follows the menu item, in both windows.
TEST_F(Entries3DTest, ThePrintEntriesToolBarItemFollowsTheEntriesInBothWindows)
{
    Window3D w;
    w->show();
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    // Each pass types one entry into the window's own box and ends by erasing it, so the item is
    // seen disabled, enabled and disabled again in both windows.
    for (TFGraphiques3D *win : {w.window, c}) {
        SCOPED_TRACE(win->IsClone() ? "clone" : "main");
        QAction *item = win->TBItemPrintEntriesToolBar;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("&Imprimer les entrées actuelles..."));
        ASSERT_NE(win->cmdPrint, nullptr);
        EXPECT_TRUE(win->cmdPrint->actions().contains(item));
        EXPECT_FALSE(item->isEnabled());
        win->RichEditFonction->setFocus();
        win->RichEditFonction->Clear();
        QTest::keyClicks(win->RichEditFonction, QStringLiteral("x*y"));
        QTest::keyClick(win->RichEditFonction, Qt::Key_Return);
        EXPECT_TRUE(item->isEnabled());
        win->TBItemEffacerEntreesToutesClick();
        EXPECT_FALSE(item->isEnabled());
    }
}

// "insérer un opérateur" of the entry's pop-up holds the stored operators and the variables
// and operators, in the window and its clone, and inserts into the entry of the window clicked.
TEST_F(Entries3DTest, TheEntryMenuInsertsAnOperatorInBothWindows)
{
    Window3D w;
    w->show();
    // An entry of this form defines an operator instead of drawing, which the status text
    // confirms. The definition is stored outside the window, so the clone's menu offers it as
    // well.
    w.type(QStringLiteral("wk2(x;y)=x*y"));
    ASSERT_EQ(w->StatusText(), QStringLiteral("mémorisé"));
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    for (TFGraphiques3D *win : {w.window, c}) {
        SCOPED_TRACE(win->IsClone() ? "clone" : "main");
        TEntryRichEdit *box = win->RichEditFonction;
        box->Clear();
        // The mouse-down handler brings the pop-up up to date for the click. It must run before
        // the menu is read, and again below after the box becomes read-only.
        win->RichEditFonctionMouseDown(QPoint(2, 2), false);
        QMenu *insert = win->TBSubmenuItemRichEditFonction->findChild<QMenu *>(QStringLiteral("TBSubmenuItemInsererOp"));
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->title(), QStringLiteral("insérer un opérateur"));
        EXPECT_TRUE(win->TBSubmenuItemRichEditFonction->actions().contains(insert->menuAction()));
        EXPECT_TRUE(insert->isEnabled());
        ASSERT_EQ(insert->actions().size(), 2);
        EXPECT_EQ(insert->actions()[0], win->TBSubMenuItemUserOperators->menuAction());
        EXPECT_EQ(insert->actions()[1], win->TBSubMenuItemStandOperators->menuAction());
        EXPECT_FALSE(win->TBSubMenuItemStandOperators->actions().isEmpty());
        QAction *stored = nullptr;
        for (QAction *a : win->TBSubMenuItemUserOperators->actions())
            if (a->text().contains(QStringLiteral("wk2")))
                stored = a;
        ASSERT_NE(stored, nullptr);
        stored->trigger();
        // The operator has two parameters, so it is inserted with its parentheses and one
        // separator, and the arguments are left blank. The box was cleared first, so this is its
        // whole text.
        EXPECT_EQ(box->Text(), QStringLiteral("wk2(;)"));
        // Nothing is inserted into an entry that cannot change.
        box->setReadOnly(true);
        win->RichEditFonctionMouseDown(QPoint(2, 2), false);
        EXPECT_FALSE(insert->isEnabled());
        box->setReadOnly(false);
    }
}

// A record applied: the font bar's bold item shows the entry font's bold bit, and the domain
// edits the reference bounds and steps.
TEST_F(Entries3DTest, AnAppliedRecordShowsTheBoldItemAndTheDomainEdits)
{
    Window3D w;
    TextOptions &t = textOptions();
    // The style is part of the shared text options, so it is saved here and put back after the
    // loop.
    const int style = t.POLSTYLE_ALL;
    for (const int bold : {0, 1}) {
        SCOPED_TRACE(bold);
        t.POLSTYLE_ALL = bold ? fsBold | fsItalic : fsItalic;
        // The check mark is first set to the wrong value, so the record has to change it in both
        // passes. The italic bit stays on throughout, which shows that the item follows the bold
        // bit alone and not any style at all.
        w->TBItemGras->setChecked(!bold);
        TGraphParam3D r = graphParams().GraphParam3D;
        r.xmin = -2.5;
        r.xmax = 7;
        r.ymin = -1.25;
        r.ymax = 12.3456;
        r.xincrement = 0.125;
        r.yincrement = 2;
        r.BZoomed = false;
        w->Params.InitGraphParamSelfProperties(r, false);
        w->Params.ApplyGraphParam3D(r, QString(), nullptr);
        EXPECT_EQ(w->TBItemGras->isChecked(), bool(bold));
        const QStringList shown = {w->TBEditItemBounds[0]->text(), w->TBEditItemBounds[1]->text(),
                                   w->TBEditItemBounds[2]->text(), w->TBEditItemBounds[3]->text(),
                                   w->TBEditItemIncrements[0]->text(), w->TBEditItemIncrements[1]->text()};
        // The edits shorten long values, 12.3456 to 12.35, but keep 0.125 whole. Whole numbers
        // appear without a decimal point.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("-2.5"), QStringLiteral("7"), QStringLiteral("-1.25"),
                                      QStringLiteral("12.35"), QStringLiteral("0.125"), QStringLiteral("2")}));
    }
    t.POLSTYLE_ALL = style;
}

TEST_F(Entries3DTest, TheFrameItemsRedrawWithoutEvaluating)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    // Counted after the surface has been drawn, so an equal count at the end means that hiding and
    // showing the frame reused the computed values.
    const std::int64_t evaluations = w.evaluations();
    w->TBItemNotShowRepere->trigger();
    EXPECT_FALSE(w->Params.BShowRepere);
    EXPECT_TRUE(w->TBItemNotShowRepere->isChecked());
    w->TBItemShowRepere->trigger();
    EXPECT_TRUE(w->Params.BShowRepere);
    EXPECT_EQ(w.evaluations(), evaluations);
}

TEST_F(Entries3DTest, TheEntryMenuFollowsTheNameUnderTheClick)
{
    Window3D w;
    w->show();
    w.type(QStringLiteral("tk=table[1;2;3]"));
    ASSERT_EQ(w->StatusText(), QStringLiteral("mémorisé"));
    // Puts a text in the box and clicks on the character at index at. Events are processed in
    // between so that the layout belongs to the new text. The cursor rectangle gives the
    // character's left edge, and 2 pixels more land inside it.
    const auto rightClickOn = [&w](const QString &text, int at) {
        TEntryRichEdit *box = w->RichEditFonction;
        box->SetAllText(text, box->TypingFormat());
        QCoreApplication::processEvents();
        QTextCursor c = box->textCursor();
        c.setPosition(at);
        const QRect r = box->cursorRect(c);
        w->RichEditFonctionMouseDown(QPoint(r.left() + 2, r.center().y()), false);
    };
    // Collects the texts of the items left visible, in the order of this list and not of the menu.
    // Expected lists must follow the same order.
    const auto shown = [&w] {
        QStringList out;
        for (QAction *a : {w->TBItemEffacer, w->TBItemDecrire, w->TBItemTabSave, w->TBItemVisuTable,
                           w->TBItemModifyCons})
            if (a->isVisible())
                out << a->text();
        return out;
    };
    // Index 1 is the "k" of "tk", so the click falls within a stored table's name and the items
    // for that table appear with its name in their texts.
    rightClickOn(QStringLiteral("tk[1]*x"), 1);
    EXPECT_EQ(w->EntryClickTableName, QStringLiteral("tk"));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("effacer tk de la mémoire"),
                                    QStringLiteral("décrire/voir la description de tk"),
                                    QStringLiteral("enregistrer le tableau tk dans un fichier"),
                                    QStringLiteral("visualiser/modifier le tableau tk")}));
    EXPECT_FALSE(w->TBItemDescriptionDUnOperateurRichEditFonction->isEnabled());
    rightClickOn(QStringLiteral("sin(x)*y"), 1);
    EXPECT_EQ(w->TBItemDescriptionDUnOperateurRichEditFonction->text(), QStringLiteral("description de sin"));
    EXPECT_TRUE(w->TBItemExempleGraphiqueRichEditFonction->isEnabled());
    EXPECT_TRUE(shown().isEmpty());
    // The name found by the click before must be cleared too, or the table items could still act
    // on "tk" after a click on "sin".
    EXPECT_TRUE(w->EntryClickTableName.isEmpty());
}

TEST_F(Entries3DTest, TheOperatorUnderTheMouseIsDescribedWhileNoKeyIsDown)
{
    HintOptions &o = hintOptions();
    const bool hint = o.BOPHINT;
    o.BOPHINT = true;
    // The remembered position is put outside the box, so the first move below cannot count as
    // staying on the same place.
    LastOperatorInfoPosition() = QPoint(-100, -100);
    Window3D w;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
    TEntryRichEdit *box = w->RichEditFonction;
    box->SetAllText(QStringLiteral("2*sinh(x)*y"), EntryLookFromTextOptions().Format(textOptions().COLTXT_FRAPPE));
    QCoreApplication::processEvents();
    const auto pointOn = [box](int position) {
        QTextCursor c = box->textCursor();
        c.setPosition(position);
        return box->cursorRect(c).topLeft() + QPoint(1, 2);
    };
    // Sends the move straight to the viewport. While a description is open, sendEvent does not
    // return, so the call that closes the pop-ups is queued beforehand and runs from inside that
    // wait. If nothing opens, it runs at a later pass of events, hence the guarded pointer to the
    // window.
    const auto moveMouse = [&w, box](QPoint at) {
        QWidget *v = box->viewport();
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(v->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        // The description runs until it closes.
        QTimer::singleShot(0, [p = QPointer<TFGraphiques3D>(w.window)] {
            if (p)
                ClosePopups(p->CompletionList, p->ArgumentHintWindow, p->OperatorHintWindow);
        });
        QApplication::sendEvent(v, &e);
    };
    moveMouse(pointOn(4)); // the "n" of sinh
    ASSERT_EQ(w->TypingAids.HoverCount, 1);
    EXPECT_EQ(w->TypingAids.LastHoverTitle, QStringLiteral("sinh(x)"));
    EXPECT_EQ(w->TypingAids.LastHoverText, QStringLiteral("sinus hyperbolique"));
    // By the time the move returns, the description has been closed and the window's pointer to it
    // cleared.
    EXPECT_EQ(w->OperatorHintWindow, nullptr);
    // From a key down in the entry to its key up: nothing.
    LastOperatorInfoPosition() = QPoint(-100, -100);
    // Press and release are sent apart, since the state between them is what matters here. The
    // Right key changes only the caret, so the text and the point over "sinh" stay as they were.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(box, &down);
    EXPECT_FALSE(w->EntryHintsEnabled);
    moveMouse(pointOn(4));
    EXPECT_EQ(w->TypingAids.HoverCount, 1);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(box, &up);
    moveMouse(pointOn(4));
    EXPECT_EQ(w->TypingAids.HoverCount, 2);
    // Off a name, or with the option off: nothing.
    LastOperatorInfoPosition() = QPoint(-100, -100);
    // Index 0 is the digit "2", which is no name. The second move goes back over "sinh", but with
    // the option off, so neither raises the count.
    moveMouse(pointOn(0));
    o.BOPHINT = false;
    moveMouse(pointOn(4));
    EXPECT_EQ(w->TypingAids.HoverCount, 2);
    o.BOPHINT = hint;
}

TEST_F(Entries3DTest, TheShowMenuHoldsFullScreenAndTheMenuIcons)
{
    ConfOptions &o = options();
    const bool icons = o.BMENUICONES;
    // Set before the window is built, because the item takes its check mark from the option at
    // that moment.
    o.BMENUICONES = true;
    {
        Window3D w;
        EXPECT_EQ(w->ImageGraphique->cursor().shape(), Qt::CrossCursor);
        EXPECT_TRUE(w->TBItemAfficheIcones->isChecked());
        QMenu *show = w->findChild<QMenu *>(QStringLiteral("TBSubMenuItemShow"));
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->title(), QStringLiteral("&Afficher"));
        EXPECT_TRUE(show->actions().contains(w->TBItemPleinEcran));
        // A recording window keeps its size: no full screen meanwhile.
        w->SetAviRecording(true);
        // The item's enabled state is refreshed when the menu is about to open. The menu is not
        // opened here, so the signal is emitted by hand after each change of the recording state.
        emit show->aboutToShow();
        EXPECT_FALSE(w->TBItemPleinEcran->isEnabled());
        w->SetAviRecording(false);
        emit show->aboutToShow();
        EXPECT_TRUE(w->TBItemPleinEcran->isEnabled());
        // The item switches the option.
        w->TBItemAfficheIcones->trigger();
        EXPECT_FALSE(o.BMENUICONES);
    }
    {
        // The first window is gone by now. A second one shows that the option switched off through
        // the item is picked up by the next window.
        Window3D w;
        EXPECT_FALSE(w->TBItemAfficheIcones->isChecked());
    }
    o.BMENUICONES = icons;
}

// The table viewer of the 3D entry's menu, as a test sees it.
struct Entries3DViewer : ITableViewerDialog {
    // Both pointers lead to variables of the test, which must outlive the dialog. They carry the
    // result out, since the dialog itself belongs to the code that asked for it.
    QString *name;
    TDynVarArray *shown;
    Entries3DViewer(QString *n, TDynVarArray *s) : name(n), shown(s) {}
    // Copies what the caller filled in before running the dialog. No window opens and nothing
    // waits for input, so the menu item's action runs straight through.
    bool execute() override
    {
        *name = DynVarTabName;
        *shown = DynVarTab;
        return false;
    }
};

struct Entries3DTableHost : DefaultTableHost {
    int Saves = 0;
    TDynVarArray Saved;
    // Keeps a copy of the table and reports success. Nothing is written to disk and the file name
    // is ignored.
    bool SaveTableFile(const TDynVarArray &table, const QString &) override
    {
        ++Saves;
        Saved = table;
        return true;
    }
};

TEST_F(Entries3DTest, TheStoredTableItemsOfTheEntryMenuViewAndSaveTheTableUnderTheClick)
{
    Window3D w;
    w->show();
    w.type(QStringLiteral("tq=table[4;5;6]"));
    ASSERT_EQ(w->StatusText(), QStringLiteral("mémorisé"));
    TEntryRichEdit *box = w->RichEditFonction;
    box->SetAllText(QStringLiteral("tq[1]*x"), box->TypingFormat());
    QCoreApplication::processEvents();
    QTextCursor c = box->textCursor();
    c.setPosition(1);
    const QRect r = box->cursorRect(c);
    w->RichEditFonctionMouseDown(QPoint(r.left() + 2, r.center().y()), false);
    ASSERT_EQ(w->EntryClickTableName, QStringLiteral("tq"));

    // The table is built as "table[4;5;6]" is expected to be stored: three children in order, each
    // a complex value with a zero imaginary part.
    TDynVarArray expected;
    for (double v : {4.0, 5.0, 6.0})
        expected.AppendChild(TDynVarArray(TComplexData(v, 0)));
    QString name;
    TDynVarArray shown;
    QWidget *owner = nullptr;
    // The factory captures the test's variables by reference, so it is taken out again right after
    // the trigger. Left in place, it would refer to variables that no longer exist.
    SetTableViewerDialogFactory([&](QWidget *o) -> std::unique_ptr<ITableViewerDialog> {
        owner = o;
        return std::make_unique<Entries3DViewer>(&name, &shown);
    });
    w->TBItemVisuTable->trigger();
    SetTableViewerDialogFactory(nullptr);
    EXPECT_EQ(owner, w.window);
    EXPECT_EQ(name, QStringLiteral("tq"));
    EXPECT_TRUE(shown.Equals(&expected));

    Entries3DTableHost host;
    // The host lives on the stack and is registered by its address, so it has to be unregistered
    // before the test ends.
    setTableHost(&host);
    w->TBItemTabSave->trigger();
    setTableHost(nullptr);
    ASSERT_EQ(host.Saves, 1);
    EXPECT_TRUE(host.Saved.Equals(&expected));

    // The erase item asks whether the operator under the click goes.
    dialogs.LastId = -1;
    w->TBItemEffacer->trigger();
    // Only the question is checked, by the id of the dialog shown last. What the answer does to
    // the table is left open.
    EXPECT_EQ(dialogs.LastId, EraseOperatorDialogId);
}

TEST_F(Entries3DTest, AGraphicIllustrationGoesToTheCloneOnlyWithItsStandardPanel)
{
    // One graph example of sin, on its own domain.
    LoadExamplesText(QStringLiteral("1\n\nsin(x)\nng\n0\n0\nyg\n1\n0\n-4 4 -3 3 1 1\nsin(x)*y\n\nend\n"));
    Window3D w;
    w->show();
    w->cmdClone_Click();
    TFGraphiques3D *c = FGraphiques3DClone();
    ASSERT_NE(c, nullptr);
    // The menu's item names the operator (its hit test is checked above).
    const auto illustrate = [](TFGraphiques3D *from) {
        from->TBItemDescriptionDUnOperateurRichEditFonction->setText(QStringLiteral("description de sin"));
        from->TBItemExempleClick(true);
    };
    // Asked from the clone while its standard panel is off, the illustration is drawn in the main
    // window and the clone stays empty.
    illustrate(c);
    EXPECT_EQ(w->NbFComposite(), 1);
    EXPECT_EQ(c->NbFComposite(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Graphique 3D (illustration des operateurs standard)"));
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("illustration 1/1 de sin"));
    // The example's line "-4 4 -3 3 1 1" gives the bounds in x, then those in y. The window takes
    // them over in place of its own domain.
    EXPECT_DOUBLE_EQ(w->Params.XMin, -4);
    EXPECT_DOUBLE_EQ(w->Params.YMax, 3);
    // Now the request comes from the main window and still ends in the clone. The clone's panel
    // decides where the drawing goes, not the window that asked.
    c->PadModes[0] = true;
    illustrate(w.window);
    EXPECT_EQ(c->NbFComposite(), 1);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Clône graphique 3D (illustration des operateurs standard)"));
    // The loaded examples are shared, so they are dropped before another test can look up "sin".
    operatorExamples().reset();
}

TEST_F(Entries3DTest, TheDriverPrintsTheEntriesTheCurrentIndexAndThePairs)
{
    // The driver answers each input line with one JSON object, so the last one describes the state
    // after both entries.
    const Driver3DRun r = RunDriver3D({}, "x*y\nsin(x)\n", QStringLiteral("offscreen"));
    ASSERT_EQ(r.Lines.size(), 2);
    const QJsonObject last = r.Lines.back();
    EXPECT_EQ(last[QStringLiteral("entries")].toInt(), 2);
    EXPECT_EQ(last[QStringLiteral("current")].toInt(), 2);
    // The superposition mode is off, so the second function replaced the first: entry 1 is paired
    // with function 0 and nothing is left for entry 0. The current index, 2, is that of the new
    // entry behind the two stored ones.
    EXPECT_EQ(last[QStringLiteral("pairs")].toArray(), (QJsonArray{QJsonArray{1, 0}}));
    EXPECT_EQ(last[QStringLiteral("functions")].toInt(), 1);
}

} // namespace
} // namespace jorvane
