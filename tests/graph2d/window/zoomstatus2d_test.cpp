// Zoom and domain commands, status rows and window layout of the 2D graph window, driven
// offscreen by its items, edits and mouse; pictures checked by their pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstring>

#include "graphwidgets/window/statusrows.h"
#include "graph2d/window/zoom2d.h"
#include "common/text/numberformat.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcompositehost.h"

using namespace jorvane;

namespace {

struct PrefixLink final : ICalculatorLink {
    void SetGraph2DItemsChecked(bool) override {}
    void UpdateCaption() override {}
    QString DocumentCaptionPrefix() const override { return QStringLiteral("essai (modifié) - "); }
};

class ZoomTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        SetCFcompositeHost(&modified);
    }
    void TearDown() override
    {
        SetCFcompositeHost(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    void expectDomain(double x0, double x1, double y0, double y1)
    {
        const TGraphState2D &g = window->Core.Graph;
        EXPECT_DOUBLE_EQ(g.XMin, x0);
        EXPECT_DOUBLE_EQ(g.XMax, x1);
        EXPECT_DOUBLE_EQ(g.YMin, y0);
        EXPECT_DOUBLE_EQ(g.YMax, y1);
    }
    QAction *zoomItem(const char *caption)
    {
        for (QAction *a : window->ZoomMenuItems)
            if (a && a->text() == QString::fromUtf8(caption))
                return a;
        ADD_FAILURE() << caption;
        return nullptr;
    }
    int checkedZoomItem()
    {
        for (int i = 0; i < ZoomItemCount; ++i)
            if (window->ZoomMenuItems[size_t(i)]->isChecked())
                return i;
        return -1;
    }
    // Types a text into an edit of the domain and confirms it with Enter.
    void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A new main window of this size (its picture free to follow), shown and settled.
    bool showFresh(QSize size)
    {
        delete window;
        window = CreateFGraphiques();
        if (!window)
            return false;
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        return QTest::qWaitFor([this] { return !window->BSuspendResizeRedraw; }, 5000);
    }
    ModifiedCounter modified;
};

// Darkest grey level of the pixels of a rectangle (0 black .. 255 white).
// A rectangle read from a picture must lie inside it: a pixel read outside would count as
// black.
bool inside(const QImage &img, const QRect &r)
{
    if (img.rect().contains(r))
        return true;
    ADD_FAILURE() << "rectangle " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                  << " outside the picture of " << img.width() << "x" << img.height();
    return false;
}

int darkest(const QImage &img, const QRect &r)
{
    if (!inside(img, r))
        return -1;
    int best = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            best = std::min(best, (qRed(p) + qGreen(p) + qBlue(p)) / 3);
        }
    return best;
}

// Pixels of exactly this colour in a rectangle.
int countColour(const QImage &img, const QRect &r, QRgb colour)
{
    if (!inside(img, r))
        return -1;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

// ---------------------------------------------------------------- rules without the window

TEST(StatusRowTest, TheReferenceBarGrowsFirstAndTheShownDomainShrinksFirst)
{
    const std::array<int, 4> need{{100, 80, 200, 300}};
    // A full layout: the reference-domain bar is served first, the shown domain last and
    // takes the rest.
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, -1, 50, need, {}, 250),
              (std::array<int, 4>{{10, 10, 170, 10}}));
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, -1, 50, need, {}, 380),
              (std::array<int, 4>{{100, 20, 200, 10}}));
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, -1, 50, need, {}, 900),
              (std::array<int, 4>{{100, 80, 200, 470}}));
    // Shrinking from 730: the shown domain gives up width first, down to 10, then the steps,
    // the scales, and the reference domain last.
    const std::array<int, 4> wide{{100, 80, 200, 300}};
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, 500, 50, need, wide, 730),
              (std::array<int, 4>{{100, 80, 200, 70}}));
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, 300, 50, need, wide, 730),
              (std::array<int, 4>{{30, 10, 200, 10}}));
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, 100, 50, need, wide, 730),
              (std::array<int, 4>{{10, 10, 20, 10}}));
    // Growing back: bar 2 first, bar 3 takes what is left.
    EXPECT_EQ(DistributeStatusRow(GraphStatusRow, 700, 50, need, {{10, 10, 10, 10}}, 100),
              (std::array<int, 4>{{100, 80, 200, 270}}));
    // The editor row: entry number first; when it shrinks, the state bar gives up its room to
    // spare, then the caret bar cuts its text first (to 5), then the entry number (to 20), then
    // the state.
    const std::array<int, 4> edNeed{{60, 70, 150, 0}};
    EXPECT_EQ(DistributeStatusRow(EditorStatusRow, -1, 30, edNeed, {}, 400),
              (std::array<int, 4>{{60, 70, 240, 0}}));
    EXPECT_EQ(DistributeStatusRow(EditorStatusRow, 320, 30, edNeed, {{60, 70, 240, 0}}, 400),
              (std::array<int, 4>{{60, 70, 160, 0}}));
    EXPECT_EQ(DistributeStatusRow(EditorStatusRow, 250, 30, edNeed, {{60, 70, 240, 0}}, 400),
              (std::array<int, 4>{{60, 10, 150, 0}}));
    EXPECT_EQ(DistributeStatusRow(EditorStatusRow, 150, 30, edNeed, {{60, 70, 240, 0}}, 400),
              (std::array<int, 4>{{20, 5, 95, 0}}));
}

TEST(AutoZoomTest, MarginsOfOnePercentAndConstants)
{
    const auto span = AutoZoomRange(0, 100);
    ASSERT_TRUE(span);
    EXPECT_DOUBLE_EQ((*span)[0], -1);
    EXPECT_DOUBLE_EQ((*span)[1], 101);
    // A constant gets a margin of 1 % of its size, at least 0.01.
    const auto five = AutoZoomRange(5, 5);
    ASSERT_TRUE(five);
    EXPECT_DOUBLE_EQ((*five)[0], 4.95);
    EXPECT_DOUBLE_EQ((*five)[1], 5.05);
    const auto zero = AutoZoomRange(0, 0);
    ASSERT_TRUE(zero);
    EXPECT_DOUBLE_EQ((*zero)[0], -0.01);
    EXPECT_DOUBLE_EQ((*zero)[1], 0.01);
    // No value drawn, or values that are not finite: nothing to fit.
    EXPECT_FALSE(AutoZoomRange(1.7e308, -1.7e308));
    EXPECT_FALSE(AutoZoomRange(std::nan(""), 3));
    EXPECT_FALSE(AutoZoomRange(-1.7e308, 1.7e308));
    // Huge values: kept while the width of the range is finite.
    const auto huge = AutoZoomRange(-5e307, 5e307);
    ASSERT_TRUE(huge);
    EXPECT_DOUBLE_EQ((*huge)[1], 5.1e307);
    EXPECT_FALSE(AutoZoomRange(-1e308, 1e308));
}

// ---------------------------------------------------------------- zoom items

TEST_F(ZoomTest, FixedItemsZoomFromTheReferenceDomain)
{
    window->Redraw();
    zoomItem("50 % (2x2)")->trigger();
    expectDomain(-20, 20, -2, 2);
    const TGraphState2D &g = window->Core.Graph;
    EXPECT_EQ(g.ZoomFactor, 2);
    EXPECT_EQ(g.ZoomIndex, 5);
    EXPECT_TRUE(g.BZoomed);
    EXPECT_EQ(checkedZoomItem(), 5);
    EXPECT_TRUE(window->TBItemFixerDomaine->isEnabled());
    // From the reference, not from the zoom before.
    zoomItem("200 % (1/2x1/2)")->trigger();
    expectDomain(-5, 5, -0.5, 0.5);
    EXPECT_EQ(g.ZoomFactor, 0.5);
    EXPECT_EQ(checkedZoomItem(), 6);
    // The steps are those of the reference.
    EXPECT_DOUBLE_EQ(g.DX, 2);
    zoomItem("100 % (1x1)")->trigger();
    expectDomain(-10, 10, -1, 1);
    EXPECT_FALSE(g.BZoomed);
    EXPECT_EQ(g.ZoomFactor, 1);
    EXPECT_EQ(checkedZoomItem(), 0);
    // Only the zoom items are taken.
    window->TBItemZoom100Click(window->TBItemFixerDomaine);
    window->TBItemZoom100Click(nullptr);
    expectDomain(-10, 10, -1, 1);
    // "Personnalisé..." opens its dialog.
    EXPECT_TRUE(zoomItem("Personnalisé...")->isEnabled());
}

TEST_F(ZoomTest, CustomZoomTwiceChangesNothingTheSecondTime)
{
    window->Redraw();
    window->ZoomPerso(2);
    expectDomain(-20, 20, -2, 2);
    EXPECT_EQ(window->Core.Graph.ZoomIndex, 11);
    const int64_t redraws = window->Core.RedrawsStarted;
    window->ZoomPerso(2);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    expectDomain(-20, 20, -2, 2);
    window->ZoomPerso(0.25);
    expectDomain(-2.5, 2.5, -0.25, 0.25);
    window->ZoomPerso(1);
    expectDomain(-10, 10, -1, 1);
    EXPECT_EQ(window->Core.Graph.ZoomIndex, 0);
    EXPECT_FALSE(window->Core.Graph.BZoomed);
    // ZoomPerso(1) at 100 % still redraws the reference domain.
    window->ZoomPerso(1);
    EXPECT_GT(window->Core.RedrawsStarted, redraws + 2);
}

TEST_F(ZoomTest, AutomaticZoomFitsTheDrawnValues)
{
    QAction *autoItem = zoomItem("Automatique");
    // Nothing drawn: the item disables itself.
    autoItem->trigger();
    EXPECT_FALSE(autoItem->isEnabled());
    autoItem->setEnabled(true);
    // Exactly 0 left of 0.01 and 100 right of it.
    type(window, QStringLiteral("50+50*abs(x-0.01)/(x-0.01)"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    window->TBSubmenuItemZoomPopup();
    EXPECT_TRUE(autoItem->isEnabled());
    autoItem->trigger();
    // (the quotient of the sign is exact to a few units of the last place)
    const TGraphState2D &g = window->Core.Graph;
    EXPECT_EQ(g.XMin, -10);
    EXPECT_EQ(g.XMax, 10);
    EXPECT_NEAR(g.YMin, -1, 1e-12);
    EXPECT_NEAR(g.YMax, 101, 1e-12);
    EXPECT_DOUBLE_EQ(g.DY, 2.04);
    EXPECT_EQ(g.ZoomIndex, 12);
    EXPECT_EQ(g.ZoomFactor, 0);
    EXPECT_EQ(checkedZoomItem(), 12);
    // Every value inside now: the item is off when the menu opens.
    window->TBSubmenuItemZoomPopup();
    EXPECT_FALSE(autoItem->isEnabled());
}

TEST_F(ZoomTest, AutomaticZoomOfAConstantKeepsARange)
{
    type(window, QStringLiteral("3+0*x"));
    ASSERT_EQ(window->FunctionList().FunctionCount(), 1);
    zoomItem("Automatique")->trigger();
    expectDomain(-10, 10, 2.97, 3.03);
    EXPECT_LT(window->Core.Graph.YMin, window->Core.Graph.YMax);
}

TEST_F(ZoomTest, FixingTheDomainThenRestoringIt)
{
    window->Redraw();
    EXPECT_FALSE(window->TBItemFixerDomaine->isEnabled());
    zoomItem("50 % (2x2)")->trigger();
    QAction *fix = window->TBItemFixerDomaine;
    EXPECT_EQ(window->FixerDomaineImage, 0);
    fix->trigger();
    TGraphState2D &g = window->Core.Graph;
    EXPECT_EQ(g.RefXMin, -20);
    EXPECT_EQ(g.RefYMax, 2);
    EXPECT_EQ(g.PrevXMin, -10);
    EXPECT_EQ(g.PrevYMax, 1);
    EXPECT_EQ(g.ZoomIndex, 0);
    EXPECT_EQ(window->FixerDomaineImage, 4);
    EXPECT_EQ(fix->text(), QStringLiteral("Rétablir le domaine du graphique aux valeurs précédentes"));
    EXPECT_TRUE(fix->isEnabled());
    fix->trigger();
    EXPECT_EQ(g.RefXMin, -10);
    EXPECT_EQ(g.RefXMax, 10);
    EXPECT_EQ(g.RefYMin, -1);
    EXPECT_EQ(g.RefDX, 2);
    EXPECT_EQ(g.RefDY, 0.2);
    expectDomain(-10, 10, -1, 1);
    EXPECT_EQ(g.PrevXMin, 0);
    EXPECT_EQ(g.PrevXMax, 0);
    EXPECT_EQ(window->FixerDomaineImage, 0);
    EXPECT_EQ(fix->text(), QStringLiteral("Fixer le domaine du graphique avec les valeurs actuelles du zoom"));
    EXPECT_FALSE(fix->isEnabled());
}

TEST_F(ZoomTest, TheGraphMenuAndTheZoomSteps)
{
    window->Redraw();
    window->TBSubMenuItemGraphPopup();
    EXPECT_FALSE(window->cmdRazMenu->isEnabled());
    EXPECT_TRUE(window->TBItemZoomPlus->isEnabled());
    EXPECT_TRUE(window->TBItemZoomMoins->isEnabled());
    // Out at 100 % gives 50 %, in again 100 %, in once more 200 %.
    window->TBItemZoomMoins->trigger();
    EXPECT_EQ(window->Core.Graph.ZoomIndex, 5);
    window->TBItemZoomPlus->trigger();
    EXPECT_EQ(window->Core.Graph.ZoomIndex, 0);
    window->TBItemZoomPlus->trigger();
    expectDomain(-5, 5, -0.5, 0.5);
    zoomItem("1600 % (1/16x1/16)")->trigger();
    window->TBSubMenuItemGraphPopup();
    EXPECT_FALSE(window->TBItemZoomPlus->isEnabled());
    zoomItem("12,5 % (8x8)")->trigger();
    window->TBSubMenuItemGraphPopup();
    EXPECT_FALSE(window->TBItemZoomMoins->isEnabled());
    type(window, QStringLiteral("x"));
    window->TBSubMenuItemGraphPopup();
    EXPECT_TRUE(window->cmdRazMenu->isEnabled());
    EXPECT_TRUE(window->TBItemRecomputeAllFunctions->isEnabled());
}

// ---------------------------------------------------------------- domain edits

TEST_F(ZoomTest, DomainEditsKeepTheValueInForce)
{
    window->Redraw();
    QLineEdit *xmin = window->DomainEdits[0];
    typeInto(xmin, QStringLiteral("abc"));
    EXPECT_EQ(window->Core.Graph.XMin, -10);
    EXPECT_EQ(xmin->text(), QStringLiteral("-10"));
    // A minimum above the maximum changes no bound.
    typeInto(xmin, QStringLiteral("15"));
    EXPECT_EQ(window->Core.Graph.XMin, -10);
    EXPECT_EQ(window->Core.Graph.XMax, 10);
    EXPECT_EQ(xmin->text(), QStringLiteral("-10"));
    // Not zoomed: the reference domain takes it and the shown one follows.
    typeInto(xmin, QStringLiteral("-5"));
    EXPECT_EQ(window->Core.Graph.RefXMin, -5);
    EXPECT_EQ(window->Core.Graph.XMin, -5);
    EXPECT_EQ(xmin->text(), QStringLiteral("-5"));
    EXPECT_GT(modified.count, 0);
    // A scale only above 0.
    QLineEdit *xscale = window->DomainEdits[6];
    typeInto(xscale, QStringLiteral("-2"));
    EXPECT_EQ(window->Core.Graph.XScale, 1);
    typeInto(xscale, QStringLiteral("2.5"));
    EXPECT_EQ(window->Core.Graph.XScale, 2.5);
    // A range of 1e6 with a step of 2: the step becomes a hundredth of it.
    typeInto(window->DomainEdits[1], QStringLiteral("999995"));
    EXPECT_EQ(window->Core.Graph.RefDX, 10000);
    EXPECT_EQ(window->Core.Graph.DX, 10000);
}

TEST_F(ZoomTest, AStepTypedShowsTheGraduationMarks)
{
    TGraphState2D &g = window->Core.Graph;
    g.BLabelX = false;
    g.BLabelXValues = false;
    window->Redraw();
    const int row = window->Core.Axes.AxisRow;
    auto marks = [&] {
        const QImage &img = window->Core.Plot.GraphBitmap;
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += PixelColour(img, x, row - 2) == g.LabelXColor || PixelColour(img, x, row + 2) == g.LabelXColor;
        return n;
    };
    EXPECT_LE(marks(), 1); // the y axis alone
    typeInto(window->DomainEdits[4], QStringLiteral("0.5"));
    EXPECT_TRUE(g.BLabelX);
    EXPECT_EQ(g.RefDX, 0.5);
    EXPECT_EQ(window->DomainEdits[4]->text(), QStringLiteral("0.5"));
    // One mark every 0.5 over [-10, 10]: 41 of them (the one on the y axis included).
    EXPECT_GE(marks(), 40);
    // A step finer than a hundredth of the range is raised to it; a negative one is refused.
    typeInto(window->DomainEdits[4], QStringLiteral("0.001"));
    EXPECT_EQ(g.RefDX, 0.2);
    typeInto(window->DomainEdits[4], QStringLiteral("-1"));
    EXPECT_EQ(g.RefDX, 0.2);
}

TEST_F(ZoomTest, TheRecordTakesTheReferenceDomainAtItsOffsets)
{
    TGraphState2D &g = window->Core.Graph;
    g.RefXMin = -3.5;
    g.RefYMax = 7.25;
    g.XScale = 2.5;
    g.PolNameGraphAxeX = QStringLiteral("Serif");
    window->UpdateGraphParam();
    const QByteArray bytes = GraphParam2DToBytes(graphParams().GraphParam);
    auto at = [&](int offset) {
        double v = 0;
        std::memcpy(&v, bytes.constData() + offset, 8);
        return v;
    };
    EXPECT_EQ(at(784), -3.5);
    EXPECT_EQ(at(808), 7.25);
    EXPECT_EQ(at(832), 2.5);
    EXPECT_EQ(QByteArray(bytes.constData() + 1, 5), QByteArray("Serif"));
    // The clone's own record.
    window->cmdClone_Click();
    TFGraphiques *clone = FGraphiquesClone();
    ASSERT_NE(clone, nullptr);
    clone->Core.Graph.RefXMin = -1.5;
    clone->UpdateGraphParam();
    EXPECT_EQ(graphParams().GraphParamClone.xmin, -1.5);
    EXPECT_EQ(graphParams().GraphParam.xmin, -3.5);
    // Closing copies the state when the settings are saved.
    options().BSAVEGRAPHPARAM = true;
    g.RefXMin = -4.5;
    window->close();
    EXPECT_EQ(graphParams().GraphParam.xmin, -4.5);
}

// ---------------------------------------------------------------- status rows

TEST_F(ZoomTest, TheShownDomainBarGreysAfterAZoom)
{
    // The window at its own size: the bar is read as the row lays it out.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Redraw();
    TEntryStatusBar *bar = window->StatusBarGraphique[3];
    auto look = [&] {
        QCoreApplication::processEvents();
        // Inside the row, left of the zoom tool bar, and wide enough for its text.
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GE(bar->x(), window->TBToolbarSBG0->geometry().right());
        EXPECT_LE(bar->geometry().right(), window->TBToolbarSBG1->x());
        EXPECT_GE(bar->width(), window->StatusNeedWidth[3]);
        const QImage img = bar->grab().toImage();
        EXPECT_EQ(img.width(), bar->width());
        const QRect icon(2, 2, 16, 16);
        // The text starts after the picture: one pixel of frame, 16 of picture, 5 of room.
        const QRect text(22, 2, bar->fontMetrics().horizontalAdvance(bar->PanelText), 16);
        return std::tuple{countColour(img, icon, qRgb(220, 0, 0)), countColour(img, icon, qRgb(0, 160, 0)),
                          darkest(img, text)};
    };
    auto [red, green, dark] = look();
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 10);
    EXPECT_LT(dark, 60); // black text
    EXPECT_EQ(bar->PanelText, QStringLiteral("-10  10  -1  1"));
    zoomItem("50 % (2x2)")->trigger();
    EXPECT_EQ(bar->PanelText, QStringLiteral("-20  20  -2  2"));
    EXPECT_EQ(window->StatusBarGraphique[2]->PanelText, QStringLiteral("-10  10  -1  1"));
    std::tie(red, green, dark) = look();
    EXPECT_GT(red, 10);
    EXPECT_EQ(green, 0);
    EXPECT_GE(dark, 100); // grey text
    zoomItem("100 % (1x1)")->trigger();
    std::tie(red, green, dark) = look();
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 10);
    EXPECT_LT(dark, 60);
    EXPECT_EQ(window->StatusBarGraphique[1]->PanelText, QStringLiteral("2  0.2"));
}

// Under the decimal comma (a French user's separator) the numbers of the status row and of the
// domain edits carry it the first time the window shows, and again after it was closed and
// shown again; a line entered meanwhile changes nothing to it.
TEST_F(ZoomTest, TheStatusRowKeepsTheDecimalCommaWhenTheWindowIsShownAgain)
{
    struct Separator {
        Separator() { SetDecimalSeparator(u','); }
        ~Separator() { SetDecimalSeparator(u'.'); }
    } comma;
    auto expectComma = [this](const char *when) {
        EXPECT_EQ(window->StatusBarGraphique[0]->PanelText, QStringLiteral("1,0E+000  1,0E+000")) << when;
        EXPECT_EQ(window->StatusBarGraphique[1]->PanelText, QStringLiteral("2  0,2")) << when;
        EXPECT_EQ(window->DomainEdits[5]->text(), QStringLiteral("0,2")) << when;
    };
    window->show();
    window->Redraw();
    expectComma("first show");
    window->close();
    window->show();
    QCoreApplication::processEvents();
    expectComma("shown again");
    type(window, QStringLiteral("sin(x)*0.5"));
    expectComma("after a line");
}

TEST_F(ZoomTest, TheGridItemsFollowTheGrid)
{
    window->Redraw();
    EXPECT_FALSE(window->Core.Graph.BGrid);
    window->TBItemGrilleStatusBarreGraphique->trigger();
    EXPECT_TRUE(window->Core.Graph.BGrid);
    EXPECT_TRUE(window->TBSubmenuItemGrilleToolsGraphique_2->isChecked());
    EXPECT_TRUE(window->TBItemGrilleStatusBarreGraphique->isChecked());
    window->TBSubmenuItemGrilleToolsGraphique_2->trigger();
    EXPECT_FALSE(window->Core.Graph.BGrid);
    EXPECT_FALSE(window->TBItemGrilleStatusBarreGraphique->isChecked());
    // The visibility items show and hide the rows.
    window->show();
    window->TBVisibilityToggleItemStatusBarGraphique->trigger();
    EXPECT_FALSE(window->PanelStatusGraphique->isVisible());
    window->TBVisibilityToggleItemStatusBarRichEdit->trigger();
    EXPECT_FALSE(window->PanelSubStatusRichEdit->isVisible());
    window->TBVisibilityToggleItemStatusBarGraphique->trigger();
    EXPECT_TRUE(window->PanelStatusGraphique->isVisible());
}

TEST_F(ZoomTest, ASplitterGivesTheBarOnItsLeftItsWidth)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget *split = window->SplitterSBG[0];
    TEntryStatusBar *bar = window->StatusBarGraphique[0];
    const int before = bar->width();
    auto drag = [&](int dx) {
        const QPoint at = split->mapToGlobal(QPoint(1, 5));
        for (auto [type, x] : {std::pair{QEvent::MouseButtonPress, 0}, std::pair{QEvent::MouseMove, dx},
                               std::pair{QEvent::MouseButtonRelease, dx}}) {
            const QPoint global = at + QPoint(x, 0);
            QMouseEvent e(type, split->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(split, &e);
        }
    };
    drag(25);
    EXPECT_EQ(bar->width(), before + 25);
    EXPECT_EQ(window->SplitterSBG[0]->x(), bar->x() + bar->width());
    EXPECT_EQ(window->StatusBarGraphique[1]->x(), bar->width() + split->width());
    drag(-2000);
    EXPECT_EQ(bar->width(), 10);
}

TEST_F(ZoomTest, TheEntryStateBarShowsTheStateFigure)
{
    TEntryStatusBar *bar = window->StatusBarRichEditFonction[2];
    bar->resize(300, 18);
    window->SetAnalysisState(0); // an error: the red figure
    window->LabelErreurHasNewText(QStringLiteral("erreur"));
    QImage img = bar->grab().toImage();
    EXPECT_GT(countColour(img, QRect(1, 1, 20, 16), qRgb(220, 40, 40)), 5);
    window->SetAnalysisState(4); // typing: the grey one
    img = bar->grab().toImage();
    EXPECT_EQ(countColour(img, QRect(1, 1, 20, 16), qRgb(220, 40, 40)), 0);
    EXPECT_GT(countColour(img, QRect(1, 1, 20, 16), qRgb(90, 90, 90)), 5);
}

// ---------------------------------------------------------------- caption and layout

TEST_F(ZoomTest, TheCaptionTellsTheWindowItsPictureAndTheMode)
{
    window->SetImageSize(640, 480);
    evalState().BNumberModeReal = true;
    window->RefreshCaption();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Graphique 2D (640×480 pixels²) [réel]"));
    PrefixLink link;
    SetCalculatorLink(&link);
    evalState().BNumberModeReal = false;
    window->RefreshCaption();
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("essai (modifié) - Graphique 2D (640×480 pixels²) [complexe]"));
    window->cmdClone_Click();
    ASSERT_NE(FGraphiquesClone(), nullptr);
    EXPECT_TRUE(FGraphiquesClone()->windowTitle().startsWith(QString::fromUtf8("essai (modifié) - Clône graphique 2D (")));
    SetCalculatorLink(nullptr);
}

TEST_F(ZoomTest, AResizeThatChangesThePictureMarksTheWorkModified)
{
    ASSERT_TRUE(showFresh(QSize(700, 560)));
    modified.count = 0;
    // A move: nothing is drawn again and the work stays as it was.
    const int64_t redraws = window->Core.RedrawsStarted;
    window->move(window->x() + 30, window->y() + 20);
    QTest::qWait(350);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    // A resize: the picture is stretched, then drawn once at its new size.
    window->resize(760, 600);
    QApplication::processEvents();
    EXPECT_TRUE(window->ImageGraphique->Stretch);
    QTRY_VERIFY(!window->BSuspendResizeRedraw);
    EXPECT_FALSE(window->ImageGraphique->Stretch);
    EXPECT_EQ(window->Core.ImageWidth, window->ImageGraphique->width());
    EXPECT_EQ(window->Core.Plot.GraphBitmap.size(), window->ImageGraphique->size());
    EXPECT_EQ(window->Core.RedrawsStarted, redraws + 1);
    EXPECT_GT(modified.count, 0);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(%1×%2 pixels²)")
                                                   .arg(window->ImageGraphique->width())
                                                   .arg(window->ImageGraphique->height())));
}

TEST_F(ZoomTest, MaximiseThenRestoreGivesThePanelsBack)
{
    ASSERT_TRUE(showFresh(QSize(600, 450)));
    const QSize haut = window->PanelHaut->size();
    const int bas = window->PanelBas->height();
    EXPECT_GE(bas, 105);
    window->TBItemPleinEcran->trigger();
    QTRY_VERIFY(window->isMaximized());
    QTRY_VERIFY(!window->BSuspendResizeRedraw);
    EXPECT_EQ(window->TBItemPleinEcran->text(), QStringLiteral("Taille &normale"));
    EXPECT_EQ(window->PanelBas->height(), bas);
    EXPECT_GT(window->PanelHaut->height(), haut.height());
    EXPECT_EQ(window->Core.Plot.GraphBitmap.size(), window->ImageGraphique->size());
    window->TBItemPleinEcran->trigger();
    QTRY_VERIFY(!window->isMaximized());
    QTRY_VERIFY(!window->BSuspendResizeRedraw);
    EXPECT_EQ(window->TBItemPleinEcran->text(), QStringLiteral("Plei&n écran"));
    EXPECT_EQ(window->PanelHaut->size(), haut);
    EXPECT_EQ(window->PanelBas->height(), bas);
    // The editor pane never gets below 105 pixels.
    window->SplitterHautBas->setSizes({2000, 10});
    EXPECT_GE(window->PanelBas->height(), 105);
}

TEST_F(ZoomTest, APanelDroppedHalfOutsideLiesAtTheEdge)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Coordonnesdupointeur1->trigger();
    QWidget *panel = window->PanelCoordonnees;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(window->Coordonnesdupointeur1->isChecked());
    panel->move(100, 100);
    auto *grip = panel->findChild<QWidget *>(QStringLiteral("ShapePanelCoordonnees"));
    ASSERT_NE(grip, nullptr);
    const QPoint origin = grip->mapToGlobal(QPoint(0, 0));
    auto send = [&](QWidget *to, QEvent::Type type, QPoint inGrip) {
        const QPoint global = origin + inGrip;
        QMouseEvent e(type, to->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    send(grip, QEvent::MouseButtonPress, QPoint(4, 4));
    EXPECT_FALSE(panel->isVisible());
    // Half of it beyond the right edge and above the top: it lies against both.
    send(window->ImageGraphique, QEvent::MouseMove, QPoint(4 + 641 - 100 - panel->width() / 2, 4 - 150));
    EXPECT_FALSE(window->ImageGraphique->FocusRect.isEmpty());
    send(window->ImageGraphique, QEvent::MouseButtonRelease, QPoint(4 + 641 - 100 - panel->width() / 2, 4 - 150));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), window->ImageGraphique->width() - panel->width());
    EXPECT_EQ(panel->y(), 0);
    EXPECT_TRUE(window->ImageGraphique->FocusRect.isEmpty());
    // Closed by its button; the pin of the other panel turns.
    window->Coordonnesdupointeur1->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(window->Coordonnesdupointeur1->isChecked());
    window->SpeedButtonPunaise->click();
    EXPECT_TRUE(window->Core.BPanelFunctionNewsPinned);
}
