// The domain tool window and the two pop-ups opened on the graph (an axis end's bound, the
// length of an axis's marks), driven offscreen by their edits, keys and buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "controls/widgets/updown.h"
#include "graph2d/tools/axesgraph2d.h"
#include "graph2d/plot/graphstate.h"
#include "graph2d/tools/markeditor2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcompositehost.h"

using namespace jorvane;

namespace {

// Each test gets a window whose domain is reset to [-10, 10] by [-5, 5] with steps 2 and 0.2, and
// the literal results in the tests are worked out from those numbers. The helpers go through the
// real menu actions, key events and buttons, then the tests read both the graph state and the
// edits' texts. Most fields exist twice: the Ref ones hold the reference domain, while XMin, YMax
// and the like hold the visible one.
class AxesGraphTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        InstallOptionTools2D();
        Graph2DWindowFixture::SetUp();
        // The host is handed a pointer to a member of this fixture, and gtest builds a new fixture
        // object for every test, so TearDown has to take the pointer back.
        SetCFcompositeHost(&modified);
        window->SetImageSize(401, 301);
        setDomain(window, -10, 10, -5, 5);
    }
    void TearDown() override
    {
        // Goes first, so nothing that happens while the window is torn down can reach the counter.
        SetCFcompositeHost(nullptr);
        Graph2DWindowFixture::TearDown();
        // These factories outlive the fixture; emptying them after the base teardown keeps one
        // test's setup from leaking into the next.
        SetOptionToolFactory({});
        SetGraphAxisPopupFactory({});
    }
    // Only the reference fields are written here; ShowReferenceDomain carries them into the
    // visible domain. The steps are put back to 2 and 0.2 on every call, so a test that wants
    // other steps must assign them afterwards.
    static void setDomain(TFGraphiques *w, double x0, double x1, double y0, double y1)
    {
        TGraphState2D &g = w->Core.Graph;
        g.RefXMin = x0;
        g.RefXMax = x1;
        g.RefYMin = y0;
        g.RefYMax = y1;
        g.RefDX = 2;
        g.RefDY = 0.2;
        g.ShowReferenceDomain();
        w->Redraw();
    }
    // EXPECT_NE is used because gtest's ASSERT macros return void and can't appear in a function
    // with a result. A null tool can therefore come back, and callers assert on it again before
    // using it.
    TFAxesGraph *openTool(TFGraphiques *w)
    {
        w->TBItemAxesGraph->trigger();
        TFAxesGraph *tool = AxesGraphOf(w);
        EXPECT_NE(tool, nullptr);
        return tool;
    }
    // Types a text into an edit, replacing what it held; Enter when confirm.
    static void typeInto(QLineEdit *edit, const QString &text, bool confirm = true)
    {
        edit->setFocus();
        edit->selectAll();
        // The deletion needs its own key: for an empty text keyClicks sends nothing, and the old
        // content would stay in the edit.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        if (confirm)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    // The caller passes a RedrawsStarted value read before its action. qWaitFor keeps processing
    // events, so timers can fire meanwhile; after 3 seconds without a new redraw the result is
    // false.
    bool waitForRedraw(int64_t before)
    {
        return QTest::qWaitFor([&] { return window->Core.RedrawsStarted > before; }, 3000);
    }
    // Runs drive on the open pop-up of that class, then closes it with Esc.
    template <class Popup>
    void whileOpen(std::function<void(Popup *)> drive)
    {
        // Call this before the action that opens the pop-up: that action returns only once the
        // pop-up is closed, so the work is queued and runs from the event loop inside it. The
        // function object is captured by copy because whileOpen has already returned by then. What
        // the caller's lambda captures by reference stays valid, since the test body is still
        // waiting in the opening call.
        QTimer::singleShot(0, window, [this, drive] {
            Popup *open = nullptr;
            for (Popup *p : window->findChildren<Popup *>())
                if (p->isVisible())
                    open = p;
            // A non-fatal failure is recorded here, as the code runs in a timer callback and not
            // in the test body.
            if (!open) {
                ADD_FAILURE() << "no pop-up open";
                return;
            }
            drive(open);
            // Esc goes where a user's key would go, to the focused widget, normally the edit that
            // drive typed into; the pop-up itself receives it only when nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : open,
                            Qt::Key_Escape);
        });
    }
    // Tests compare the count before and after an action, or with 0, and don't rely on its exact
    // value.
    ModifiedCounter modified;
};

// ---------------------------------------------------------------- tool window

// The pane shows its widest values and its captions whole: a value cut at the start lost its
// digits (".6759", ".0E+000"), a caption its end ("Xma").
TEST_F(AxesGraphTest, ThePaneShowsItsWidestValuesAndCaptionsWhole)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    TGraphState2D &g = window->Core.Graph;
    g.RefXMin = -0.0001234;
    g.RefXMax = 1.234e-200;
    g.RefYMin = -8.888e-100;
    g.RefYMax = 0.0006759;
    g.XScale = 8.88e-100;
    g.YScale = 8.88e+100;
    // The values were assigned straight to the state, so this call and RefreshEdit are both needed
    // to get them into the edits. The 8.88e+100 scale can't be typed at all, as the edit accepts
    // only values below 1e16.
    g.ShowReferenceDomain();
    tool->RefreshEdit();
    QWidget *pane = tool->PanelAxesGraph;
    for (QLineEdit *e : {tool->EditXmin, tool->EditXmax, tool->EditYmin, tool->EditYmax, tool->EditXScale,
                         tool->EditYScale}) {
        SCOPED_TRACE(e->objectName().toStdString() + " " + e->text().toStdString());
        // Guards the width check below, which a short text would pass without proving anything.
        ASSERT_GE(e->text().size(), 8);
        EXPECT_TRUE(pane->rect().contains(e->geometry()));
        // The room the style leaves for the text, less the two pixels the edit keeps on each
        // side and one for the caret.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        // initFrom leaves lineWidth at 0; without this the style would count the frame as room for
        // text.
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), room.width() - 5);
    }
    for (QLabel *l : pane->findChildren<QLabel *>()) {
        if (l->text().isEmpty())
            continue; // the picture
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_TRUE(pane->rect().contains(l->geometry()));
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        // Hidden edits, such as the increment one, may lie under a caption. isVisibleTo asks
        // whether the edit would show if the pane did, so it already works before the window is
        // shown.
        for (QLineEdit *e : pane->findChildren<QLineEdit *>())
            if (e->isVisibleTo(pane)) {
                EXPECT_FALSE(l->geometry().intersects(e->geometry())) << e->objectName().toStdString();
            }
    }
    // The dock shows the whole pane.
    window->show();
    // The dock gets its real width only when the window is laid out and shown, so the comparison
    // has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_GE(tool->TBToolWindowAxesGraph->width(), pane->width());
}

// Texts typed without Enter stay pending, and Enter in any one edit submits all four bounds. Each
// axis is then judged by itself: 5 to 3 on x is refused as a pair, while -2 to 4 on y reaches both
// the reference and the visible domain.
TEST_F(AxesGraphTest, ToolWindowAppliesEachAxisOnlyWhenItsRangeIsValid)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->ToolWindowVisible());
    EXPECT_TRUE(window->TBItemAxesGraph->isChecked());
    EXPECT_EQ(tool->TBToolWindowAxesGraph->windowTitle(), QStringLiteral("Domaine du graphique 2D"));
    const TGraphState2D &g = window->Core.Graph;

    // x crossed: both x bounds kept and shown again; y applied.
    typeInto(tool->EditXmin, QStringLiteral("5"), false);
    typeInto(tool->EditXmax, QStringLiteral("3"), false);
    typeInto(tool->EditYmin, QStringLiteral("-2"), false);
    typeInto(tool->EditYmax, QStringLiteral("4"));
    EXPECT_EQ(g.RefXMin, -10);
    EXPECT_EQ(g.RefXMax, 10);
    EXPECT_EQ(g.XMin, -10);
    EXPECT_EQ(tool->EditXmin->text(), QStringLiteral("-10"));
    EXPECT_EQ(tool->EditXmax->text(), QStringLiteral("10"));
    EXPECT_EQ(g.RefYMin, -2);
    EXPECT_EQ(g.RefYMax, 4);
    EXPECT_EQ(g.YMin, -2);
    EXPECT_EQ(g.YMax, 4);
    EXPECT_EQ(window->DomainEdits[3]->text(), QStringLiteral("4"));
    EXPECT_GT(modified.count, 0);

    // No number for the minimum: only the maximum moves; "," is a decimal separator too.
    typeInto(tool->EditXmin, QStringLiteral("abc"), false);
    typeInto(tool->EditXmax, QStringLiteral("20,5"));
    EXPECT_EQ(g.XMin, -10);
    EXPECT_EQ(g.XMax, 20.5);
    EXPECT_EQ(tool->EditXmin->text(), QStringLiteral("-10"));
    EXPECT_EQ(tool->EditXmax->text(), QStringLiteral("20.5"));

    // Confirming one edit keeps the exact values behind the texts the window wrote.
    window->Core.Graph.RefYMax = 0.1 + 0.2;
    window->Core.Graph.ShowReferenceDomain();
    tool->RefreshEdit();
    typeInto(tool->EditXmin, QStringLiteral("-1"));
    EXPECT_EQ(g.XMin, -1);
    // The comparison is exact on purpose: 0.1 + 0.2 is 0.30000000000000004, and a bound parsed
    // back from a rounded text such as 0.3 would differ in its last bit.
    EXPECT_EQ(g.RefYMax, 0.1 + 0.2);

    // The close button unticks both items.
    tool->TBToolWindowAxesGraph->close();
    EXPECT_FALSE(tool->ToolWindowVisible());
    EXPECT_FALSE(window->TBItemAxesGraph->isChecked());
    EXPECT_FALSE(window->TBSubmenuItemToolsAxesGraph_2->isChecked());
}

// A step survives if it is positive and cuts the range into at most 100 parts; otherwise it
// becomes the range divided by 100. Over [0, 20], 0.1 would give 200 parts and turns into 20 / 100
// = 0.2, whereas 0.5 gives 40 and stays.
TEST_F(AxesGraphTest, IncrementBecomesAHundredthOfTooFineOrInvalidSteps)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    TGraphState2D &g = window->Core.Graph;
    struct Case {
        double step, expected;
    } cases[] = {
        {0.1, 0.2},  // 200 steps over [0, 20]
        {0.2, 0.2},  // exactly 100 steps: kept
        {0.5, 0.5},
        {0, 0.2},    // no step at all
        {-1, 0.2},
    };
    // Every pass starts again from [-10, 10], so the typed 0 and 20 are a real change of range.
    // RefDX is assigned after setDomain, which would overwrite it with 2.
    for (const Case &c : cases) {
        setDomain(window, -10, 10, -5, 5);
        g.RefDX = c.step;
        typeInto(tool->EditXmin, QStringLiteral("0"), false);
        typeInto(tool->EditXmax, QStringLiteral("20"));
        EXPECT_EQ(g.RefDX, c.expected) << c.step;
        EXPECT_EQ(g.DX, c.expected) << c.step;
    }
    // The hidden increment edit holds the new step for the window's DX item.
    EXPECT_EQ(tool->EditXincrement->text(), QStringLiteral("0.2"));
    EXPECT_EQ(window->DomainEdits[4]->text(), QStringLiteral("0.2"));
}

// Both limits are excluded: 0 and 1e16 are refused, as are 1e400, which overflows a double, and
// texts that hold no number. A refusal leaves the scale at 1 and puts the former text back.
TEST_F(AxesGraphTest, ScalesOnlyBetweenZeroAndTenToTheSixteen)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    TGraphState2D &g = window->Core.Graph;
    const QString shown = tool->EditXScale->text();
    for (const char *text : {"0", "-1", "1e16", "1e400", "abc", ""}) {
        typeInto(tool->EditXScale, QString::fromLatin1(text));
        EXPECT_EQ(g.XScale, 1) << text;
        EXPECT_EQ(tool->EditXScale->text(), shown) << text;
    }
    // Read after the refused entries, so that only the accepted 2.5 can account for the rise.
    const int before = modified.count;
    typeInto(tool->EditYScale, QStringLiteral("2,5"));
    EXPECT_EQ(g.YScale, 2.5);
    EXPECT_GT(modified.count, before);

    // Steps by ten: 1e15 up would reach 1e16 and stays.
    g.XScale = 1e15;
    tool->RefreshEdit();
    tool->UpDownXScale->ButtonUp->click();
    EXPECT_EQ(g.XScale, 1e15);
    g.XScale = 1;
    tool->RefreshEdit();
    tool->EditXScale->setFocus();
    // The arrow keys in the edit step like the buttons beside it: 1 becomes 0.1, and the y scale
    // keeps its 2.5.
    QTest::keyClick(tool->EditXScale, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(g.XScale, 0.1);
    EXPECT_EQ(g.YScale, 2.5);
}

TEST_F(AxesGraphTest, UpDownsStepBoundsByTheIncrementWithoutCrossing)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    TGraphState2D &g = window->Core.Graph; // steps 2 and 0.2
    tool->UpDownXmin->ButtonUp->click();
    EXPECT_EQ(g.RefXMin, -8);
    EXPECT_EQ(g.XMin, -8);
    tool->EditYmax->setFocus();
    QTest::keyClick(tool->EditYmax, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(g.YMax, 4.8);
    EXPECT_EQ(tool->EditYmax->text(), QStringLiteral("4.8"));
    // A minimum one step below the maximum cannot reach it.
    setDomain(window, 7, 9, -5, 5);
    // 7 + 2 would equal the maximum 9, so the step is refused; likewise 9 - 2 would equal the
    // minimum 7. Moving the maximum away from the minimum has no such limit and gives 11.
    tool->UpDownXmin->ButtonUp->click();
    EXPECT_EQ(g.XMin, 7);
    tool->UpDownXmax->ButtonDown->click();
    EXPECT_EQ(g.XMax, 9);
    tool->UpDownXmax->ButtonUp->click();
    EXPECT_EQ(g.XMax, 11);
}

TEST_F(AxesGraphTest, ZoomedEditsChangeOnlyTheVisibleDomain)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    TGraphState2D &g = window->Core.Graph;
    window->ZoomMenuItems[6]->trigger(); // 200 %: half of each extent
    // Fatal, because without the zoom the edit below would go to the reference domain and the
    // remaining checks would mean nothing.
    ASSERT_TRUE(g.BZoomed);
    EXPECT_EQ(tool->EditXmin->text(), QStringLiteral("-5"));
    typeInto(tool->EditXmin, QStringLiteral("-4"));
    EXPECT_EQ(g.XMin, -4);
    EXPECT_EQ(g.RefXMin, -10);
    // Back at 100 %: the reference domain again.
    window->ZoomMenuItems[0]->trigger();
    EXPECT_EQ(g.XMin, -10);
    EXPECT_EQ(tool->EditXmin->text(), QStringLiteral("-10"));
    // Pending texts are taken before an entry is drawn, not while zoomed.
    typeInto(tool->EditXmax, QStringLiteral("7"), false);
    // Takes the 7 that was typed without Enter. The same call while zoomed leaves the pending 3
    // alone.
    window->CommitDomainEdits();
    EXPECT_EQ(g.RefXMax, 7);
    window->ZoomMenuItems[6]->trigger();
    typeInto(tool->EditXmax, QStringLiteral("3"), false);
    window->CommitDomainEdits();
    EXPECT_NE(g.XMax, 3);
}

TEST_F(AxesGraphTest, EnterDuringADrawingAsksForARestartAndRedrawsWhenIdle)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    const int64_t before = window->Core.RedrawsStarted;
    // The test plays the drawing loop by hand: 1 is a drawing in progress, 2 the restart that the
    // tool's timer asks for, and 0 idle.
    window->Core.Plot.DrawingState = 1;
    typeInto(tool->EditXmax, QStringLiteral("8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Core.Plot.DrawingState == 2; }, 3000));
    EXPECT_EQ(window->Core.RedrawsStarted, before);
    EXPECT_TRUE(tool->Timer1->isActive());
    // Only now may the timer start the redraw; it then stops itself, and the exact count of before
    // + 1 shows that the wait did not pile up several redraws.
    window->Core.Plot.DrawingState = 0;
    EXPECT_TRUE(waitForRedraw(before));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tool->Timer1->isActive(); }, 3000));
    EXPECT_EQ(window->Core.RedrawsStarted, before + 1);
    // Nothing changed: the timer stops without a redraw.
    QTest::keyClick(tool->EditXmax, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tool->Timer1->isActive(); }, 3000));
    EXPECT_EQ(window->Core.RedrawsStarted, before + 1);
}

TEST_F(AxesGraphTest, TheCloneHasItsOwnToolWindow)
{
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    clone->SetImageSize(401, 301);
    setDomain(clone, -10, 10, -5, 5);
    TFAxesGraph *tool = openTool(clone);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->TBToolWindowAxesGraph->windowTitle(), QStringLiteral("Domaine du clône graphique 2D"));
    // The tool window belongs to one graph window: opening it for the clone creates none for the
    // original.
    EXPECT_EQ(AxesGraphOf(window), nullptr);
    typeInto(tool->EditXmin, QStringLiteral("-3"));
    EXPECT_EQ(clone->Core.Graph.XMin, -3);
    EXPECT_EQ(window->Core.Graph.XMin, -10);
    // The clone's bound pop-up goes through the clone's tool window.
    auto *p = new TPopupAxesGraph(clone);
    // The style selects which bound the pop-up edits and is set before CreateControls, the order
    // used wherever a test builds the pop-up by hand.
    p->PopupAxesGraphStyle = tagsYmin;
    p->CreateControls();
    typeInto(p->EditAxesGraph, QStringLiteral("-1"));
    EXPECT_EQ(clone->Core.Graph.YMin, -1);
    EXPECT_EQ(tool->EditYmin->text(), QStringLiteral("-1"));
    EXPECT_EQ(window->Core.Graph.YMin, -5);
    delete p;
}

// ---------------------------------------------------------------- axis-end pop-up

TEST_F(AxesGraphTest, BoundPopupOpensOnTheAxisEndAndAppliesTheTypedValue)
{
    // The left end of the x axis, found on the picture's middle row.
    int endX = -1;
    const int row = window->Core.Axes.AxisRow;
    // Searches for the spot by picking, so the test doesn't depend on the margin's exact width.
    // endX stays -1 if no column among the first 30 hits that end, and the assertion after the
    // loop stops the test.
    for (int x = 0; x < 30 && endX < 0; ++x) {
        TGraphHit hit;
        std::vector<int> flags;
        window->PickGraphElements(x, row, hit, flags);
        if (hit.Flags[4] && hit.AxisEnd == 0)
            endX = x;
    }
    ASSERT_GE(endX, 0);
    const TGraphState2D &g = window->Core.Graph;
    const int64_t before = window->Core.RedrawsStarted;
    // This block is only queued here; it runs inside the ImageGraphiquePopups call that follows
    // it.
    whileOpen<TPopupAxesGraph>([&](TPopupAxesGraph *p) {
        EXPECT_EQ(p->PopupAxesGraphStyle, tagsXmin);
        EXPECT_EQ(p->LabelAxesGraph->text(), QStringLiteral("Xmin"));
        EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("-10"));
        // The minimum equal to the maximum: the old one again.
        typeInto(p->EditAxesGraph, QStringLiteral("10"));
        EXPECT_EQ(g.XMin, -10);
        EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("-10"));
        // Letters are not typed.
        typeInto(p->EditAxesGraph, QStringLiteral("-4x"), false);
        EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("-4"));
        QTest::keyClick(p->EditAxesGraph, Qt::Key_Return);
        EXPECT_EQ(g.RefXMin, -4);
        EXPECT_EQ(g.XMin, -4);
        EXPECT_EQ(window->DomainEdits[0]->text(), QStringLiteral("-4"));
        EXPECT_TRUE(waitForRedraw(before));
    });
    EXPECT_TRUE(window->ImageGraphiquePopups(endX, row, true));
    // Esc closes the pop-up without undoing anything: the pointer is cleared, and the -4 confirmed
    // by Enter stays.
    EXPECT_EQ(window->AxesPopup, nullptr);
    EXPECT_EQ(g.XMin, -4);
}

TEST_F(AxesGraphTest, BoundPopupWhileZoomedEditsOnlyTheVisibleBound)
{
    TGraphState2D &g = window->Core.Graph;
    window->ZoomMenuItems[6]->trigger(); // [-5, 5] x [-2.5, 2.5]
    auto *p = new TPopupAxesGraph(window);
    p->PopupAxesGraphStyle = tagsYmax;
    p->CreateControls();
    p->UpDateAllEdit();
    EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("2.5"));
    typeInto(p->EditAxesGraph, QStringLiteral("2"));
    EXPECT_EQ(g.YMax, 2);
    // The reference bound keeps its 5, so leaving the zoom would bring the old domain back.
    EXPECT_EQ(g.RefYMax, 5);
    delete p;
}

TEST_F(AxesGraphTest, BoundPopupEnterAppliesTheToolWindowEditsToo)
{
    TFAxesGraph *tool = openTool(window);
    ASSERT_NE(tool, nullptr);
    typeInto(tool->EditYmax, QStringLiteral("4"), false);
    const TGraphState2D &g = window->Core.Graph;
    auto *p = new TPopupAxesGraph(window);
    p->PopupAxesGraphStyle = tagsXmin;
    p->CreateControls();
    typeInto(p->EditAxesGraph, QStringLiteral("-3.25"));
    EXPECT_EQ(g.XMin, -3.25);
    // The 4 was still pending in the tool window; Enter in the pop-up submitted it along with the
    // pop-up's own bound.
    EXPECT_EQ(g.YMax, 4);
    EXPECT_EQ(p->EditAxesGraph->text(), tool->EditXmin->text());
    EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("-3.25"));
    EXPECT_TRUE(p->Timer->isActive());
    delete p;
}

TEST_F(AxesGraphTest, BoundStepAcrossZeroGivesExactlyZero)
{
    TGraphState2D &g = window->Core.Graph;
    // Stepping this by 0.3 leaves about 5.6e-17 in floating point instead of 0, so the test passes
    // only if such a remainder is turned into a true zero.
    const double nearly = 0.1 + 0.2; // 0.30000000000000004
    struct Case {
        TPopupAxesGraphStyle style;
        double start;
        Qt::Key key;
        double *field;
    } cases[] = {
        {tagsXmin, -nearly, Qt::Key_Up, &g.RefXMin},
        {tagsXmax, nearly, Qt::Key_Down, &g.RefXMax},
        {tagsYmin, -nearly, Qt::Key_Up, &g.RefYMin},
        {tagsYmax, nearly, Qt::Key_Down, &g.RefYMax},
    };
    for (const Case &c : cases) {
        setDomain(window, -10, 10, -5, 5);
        // Assigned after setDomain, which resets both steps.
        g.RefDX = g.RefDY = 0.3;
        *c.field = c.start;
        auto *p = new TPopupAxesGraph(window);
        p->PopupAxesGraphStyle = c.style;
        p->CreateControls();
        QTest::keyClick(p->EditAxesGraph, c.key);
        EXPECT_EQ(*c.field, 0.0) << int(c.style);
        // Needed besides the comparison above, because -0.0 == 0.0 holds.
        EXPECT_FALSE(std::signbit(*c.field)) << int(c.style);
        EXPECT_EQ(p->EditAxesGraph->text(), QStringLiteral("0"));
        // The timer then puts the bound into the visible domain.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p->Timer->isActive(); }, 3000));
        EXPECT_EQ(c.style == tagsXmin   ? g.XMin
                  : c.style == tagsXmax ? g.XMax
                  : c.style == tagsYmin ? g.YMin
                                        : g.YMax,
                  0.0);
        delete p;
    }
}

// ---------------------------------------------------------------- mark-length pop-up

TEST_F(AxesGraphTest, MarkLengthPopupSetsTheLengthAndRedraws)
{
    TGraphState2D &g = window->Core.Graph;
    g.LabelXColor = clRed;
    g.LabelValXColor = clBlack;
    window->Redraw();
    // The run of mark pixels under the axis at the first mark column.
    auto markRun = [&] {
        // Fetched anew at each call, so the count reflects the latest redraw.
        const QImage &img = window->Core.Plot.GraphBitmap;
        const int row = window->Core.Axes.AxisRow;
        // Red belongs to the marks alone, as their values are drawn in black. The first column
        // that is red two rows below the axis is taken, then counted from the row just under the
        // axis, so the axis line itself is left out. With no mark the result is -1, which no real
        // length can equal.
        for (int x = 0; x < img.width(); ++x) {
            if (PixelColour(img, x, row + 2) != clRed)
                continue;
            int n = 0;
            while (row + 1 + n < img.height() && PixelColour(img, x, row + 1 + n) == clRed)
                ++n;
            return n;
        }
        return -1;
    };
    EXPECT_EQ(markRun(), 6);
    ASSERT_TRUE(MarkLengthEditorFactory());
    ASSERT_NE(window->TBItemLabelXHeight, nullptr);
    whileOpen<TPopupReperesXY>([&](TPopupReperesXY *p) {
        QLineEdit *e = p->EditLabelXYWidthHeight;
        EXPECT_EQ(e->text(), QStringLiteral("6"));
        // Emptied, or only a minus: the length stays.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(g.LabelXHeight, 6);
        QTest::keyClick(e, Qt::Key_Minus);
        EXPECT_EQ(e->text(), QStringLiteral("-"));
        EXPECT_EQ(g.LabelXHeight, 6);
        QTest::keyClick(e, Qt::Key_Backspace);
        const int64_t before = window->Core.RedrawsStarted;
        // No Enter is sent: the length follows the typing, the x is dropped, and the picture is
        // already redrawn when keyClicks returns, so markRun can read it without waiting.
        QTest::keyClicks(e, QStringLiteral("1x2"));
        EXPECT_EQ(e->text(), QStringLiteral("12"));
        EXPECT_EQ(g.LabelXHeight, 12);
        EXPECT_GT(window->Core.RedrawsStarted, before);
        EXPECT_EQ(markRun(), 12);
        // The arrows step it.
        p->UpDownLabelXYWidthHeight->ButtonUp->click();
        EXPECT_EQ(g.LabelXHeight, 13);
        // The marks of the y axis have their own length, which editing the x one must not touch.
        EXPECT_EQ(g.LabelYWidth, 6);
    });
    // Runs the queued block above and returns after its Esc; the 13 reached with the arrow button
    // remains.
    window->TBItemLabelXYWidthHeightClick(window->TBItemLabelXHeight);
    EXPECT_EQ(g.LabelXHeight, 13);
}

} // namespace
