// "Domaine du graphique" of the 3D window (the graduated range typed bound by bound, strict and
// silent, and the increments through the labels tool window), the coordinates panel shown and
// dragged, and the entry font bar. Values are typed into the edits with synthesized keys.
#include "window3dfixture.h"

#include "graph3d/tools/colourswindow3d.h"
#include "graph3d/tools/labelswindow3d.h"
#include "settings/textoptions.h"
#include "controls/entries/entryrichedit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <limits>

namespace jorvane {
namespace {

class Bounds3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        Window3DFixture::SetUp();
        savedText_ = textOptions();
    }
    void TearDown() override
    {
        textOptions() = savedText_;
        Window3DFixture::TearDown();
    }
    // A surface drawn and sampled; X graduated from -4 to 4.
    static void drawn(Window3D &w)
    {
        w.size(200, 150);
        w.type(QStringLiteral("x*y"));
        w->Surfaces.BuildHeightFields();
        ASSERT_EQ(w->Params.GradAxes[0].Min, -4.0f);
        ASSERT_EQ(w->Params.GradAxes[0].Max, 4.0f);
    }
    // Typed over the edit's text and confirmed with Enter: what the edit shows then.
    static QString typed(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return edit->text();
    }
    static QString wide(float v) { return QString::number(double(v), 'g', 15); }
    // A left-button event given to a widget at a point of the screen.
    static void mouseAt(QWidget *to, QEvent::Type type, QPoint global)
    {
        QMouseEvent e(type, QPointF(to->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    TextOptions savedText_;
};

TEST_F(Bounds3DTest, ABoundIsKeptOnlyStrictlyOnItsSideAndTheEditShowsTheBoundInForce)
{
    Window3D w;
    drawn(w);
    const TGraph3DState &p = w->Params;
    const std::int64_t evaluated = w.evaluations();
    struct Case {
        int edit; // 0 X min, 1 X max, ... 5 Z max
        const char *text;
        float stored; // the bound afterwards
    };
    const Case cases[] = {
        {0, "2+3i", 2.0f},      // the real part of a complex number
        {0, "abc", 2.0f},       // no number
        {0, "", 2.0f},          // nothing typed
        {0, "4", 2.0f},         // equal to the maximum
        {0, "3,99", 3.99f},     // just below it, with a comma
        {1, "3.99", 4.0f},      // a maximum equal to the minimum
        {1, "1e39", 4.0f},      // beyond the singles: no number for a bound
        {0, "-1e39", 3.99f},
        {0, "1e-50", 0.0f},     // a single of 0 is a number
        {5, "0.1", 0.1f},       // Z max, a single widened with all its digits
        {4, "-2", -2.0f},       // Z min
        {4, "0.1", -2.0f},      // Z min equal to Z max
    };
    for (const Case &c : cases) {
        QLineEdit *edit = w->TBEditItemBounds[std::size_t(c.edit)];
        const QString shown = typed(edit, QString::fromUtf8(c.text));
        const TAxisGraduations3D &g = p.GradAxes[std::size_t(c.edit / 2)];
        const float now = c.edit % 2 ? g.Max : g.Min;
        EXPECT_EQ(now, c.stored) << c.text;
        EXPECT_EQ(shown, wide(c.stored)) << c.text;
    }
    EXPECT_EQ(w->TBEditItemBounds[5]->text(), QStringLiteral("0.100000001490116"));
    // Opening a bound's submenu writes the six bounds with "%.4g".
    emit w->TBSubmenuItemBounds[3]->aboutToShow();
    const QString opened[6] = {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("-4"),
                               QStringLiteral("4"), QStringLiteral("-2"), QStringLiteral("0.1")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->TBEditItemBounds[std::size_t(i)]->text(), opened[i]) << i;
    // Drawn from the cache only.
    EXPECT_EQ(w.evaluations(), evaluated);
}

TEST_F(Bounds3DTest, ARefusedBoundShowsTheAxisLineAndOnlyAChangeRedraws)
{
    Window3D w;
    drawn(w);
    TGraph3DState &p = w->Params;
    p.SetAxeVisible(1, false);
    std::int64_t redraws = w->RedrawsStarted;
    // Refused, but the Y axis line comes back, and the picture with it.
    EXPECT_EQ(typed(w->TBEditItemBounds[2], QStringLiteral("xyz")), QStringLiteral("-4"));
    EXPECT_TRUE(p.Axes[1].Visible);
    EXPECT_GT(w->RedrawsStarted, redraws);
    // The bound in force again, the line already shown: nothing to draw.
    redraws = w->RedrawsStarted;
    EXPECT_EQ(typed(w->TBEditItemBounds[2], QStringLiteral("-4")), QStringLiteral("-4"));
    EXPECT_EQ(w->RedrawsStarted, redraws);
    // A new bound is drawn.
    EXPECT_EQ(typed(w->TBEditItemBounds[3], QStringLiteral("6")), QStringLiteral("6"));
    EXPECT_EQ(p.GradAxes[1].Max, 6.0f);
    EXPECT_GT(w->RedrawsStarted, redraws);
    // The colours tool window's Min and Max items show these submenus.
    TFColorsGraph3D *colours = w->ColorsGraph3D(true);
    ASSERT_NE(colours, nullptr);
    colours->TBSubmenuItemAxeMinMaxPopup();
    for (int a = 0; a < 3; ++a) {
        EXPECT_TRUE(colours->TBSubmenuItemAxeMin[std::size_t(a)]->menuAction()->isEnabled()) << a;
        EXPECT_TRUE(colours->TBSubmenuItemAxeMax[std::size_t(a)]->menuAction()->isEnabled()) << a;
    }
}

TEST_F(Bounds3DTest, IncrementsGoThroughTheLabelsWindowCheckAndShowTheGraduations)
{
    Window3D w;
    drawn(w);
    TGraph3DState &p = w->Params;
    const std::int64_t evaluated = w.evaluations();
    p.SetGradAxeVisible(2, false);
    ASSERT_EQ(w->LabelsGraph3D, nullptr);
    const std::int64_t redraws = w->RedrawsStarted;
    // A hundredth of the range 8 is the least increment.
    struct Case {
        int axis;
        const char *text, *shown;
        float step;
    };
    const Case cases[] = {
        {2, "0.5", "0.5", 0.5f},
        {2, "-1", "0.5", 0.5f},      // negative: kept
        {2, "abc", "0.5", 0.5f},     // no number: kept
        {0, "0.01", "0.08", 0.08f},  // below a hundredth of the range
        {1, "2", "2", 2.0f},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(typed(w->TBEditItemIncrements[std::size_t(c.axis)], QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.shown))
            << c.text;
        EXPECT_FLOAT_EQ(p.GradAxes[std::size_t(c.axis)].Step, c.step) << c.text;
    }
    // Made hidden for the check, and the picture drawn although it is hidden.
    ASSERT_NE(w->LabelsGraph3D, nullptr);
    EXPECT_FALSE(w->LabelsGraph3D->ToolWindowVisible());
    EXPECT_TRUE(p.GradAxes[2].Visible);
    EXPECT_GT(w->RedrawsStarted, redraws);
    EXPECT_EQ(w.evaluations(), evaluated);
    // Opening an increment's submenu writes the three with "%.4g".
    p.SetGradAxeStep(0, 0.123456f);
    emit w->TBSubmenuItemIncrements[1]->aboutToShow();
    EXPECT_EQ(w->TBEditItemIncrements[0]->text(), QStringLiteral("0.1235"));
    EXPECT_EQ(w->TBEditItemIncrements[1]->text(), QStringLiteral("2"));
}

TEST_F(Bounds3DTest, TheCoordinatesPanelIsShownInsideThePictureAndDraggedWithinIt)
{
    Window3D w;
    w.size(400, 300);
    QWidget *panel = w->PanelCoordonnees;
    const QSize size = panel->size();
    ASSERT_LT(size.width(), 400);
    ASSERT_LT(size.height(), 300);
    // Shown from the menu: a panel above and left of the picture comes to its corner.
    panel->move(-30, -20);
    w->Coordonnesdupointeur1->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    EXPECT_TRUE(w->Coordonnesdupointeur1->isChecked());
    EXPECT_TRUE(w->cmdVisuPanelCoordonnees->isChecked());
    // Hidden by the tool-bar toggle, shown again beyond the right and bottom edges: at them.
    w->cmdVisuPanelCoordonnees->trigger();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(w->Coordonnesdupointeur1->isChecked());
    panel->move(500, 500);
    w->cmdVisuPanelCoordonnees->trigger();
    EXPECT_EQ(panel->pos(), QPoint(400 - size.width(), 300 - size.height()));

    // Dragged by its grip: hidden meanwhile, an outline follows the mouse inside the picture.
    w->GraphBitmapImage = QImage(400, 300, QImage::Format_RGB32);
    w->GraphBitmapImage.fill(Qt::white);
    w->OnPaint();
    panel->move(50, 40);
    QWidget *grip = w->ShapePanelCoordonnees;
    const QPoint pressed = grip->mapToGlobal(QPoint(3, 4));
    mouseAt(grip, QEvent::MouseButtonPress, pressed);
    EXPECT_TRUE(w->CoordPanelDragging);
    EXPECT_TRUE(panel->isHidden());
    struct Move {
        QPoint by, at; // mouse moved by, outline's top-left
    };
    const Move moves[] = {
        {{10, 5}, {60, 45}},
        {{1000, 1000}, {400 - size.width(), 300 - size.height()}},
        {{-1000, -1000}, {0, 0}},
        {{-1000, 20}, {0, 60}},
    };
    for (const Move &m : moves) {
        mouseAt(w->ImageGraphique, QEvent::MouseMove, pressed + m.by);
        EXPECT_EQ(w->CoordPanelTarget, m.at);
        EXPECT_EQ(w->CoordPanelOutline, QRect(m.at, size));
        EXPECT_EQ(w->ImageGraphique->FocusRect, QRect(m.at, size));
    }
    // The outline on the screen: dark dots along its top edge, none on the row above.
    {
        const QImage shot = w->ImageGraphique->grab().toImage();
        int onEdge = 0, above = 0;
        for (int x = 0; x < size.width(); ++x) {
            onEdge += qGray(shot.pixel(x, 60)) < 64;
            above += qGray(shot.pixel(x, 59)) < 64;
        }
        EXPECT_GT(onEdge, size.width() / 4);
        EXPECT_EQ(above, 0);
    }
    mouseAt(w->ImageGraphique, QEvent::MouseButtonRelease, pressed + QPoint(-1000, 20));
    EXPECT_FALSE(w->CoordPanelDragging);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->pos(), QPoint(0, 60));
    EXPECT_TRUE(w->ImageGraphique->FocusRect.isEmpty());
    // A right press starts no drag.
    w->PanelCoordonneesMouseDown(Qt::RightButton, 1, 1);
    EXPECT_FALSE(w->CoordPanelDragging);
}

TEST_F(Bounds3DTest, TheFontBarSetsTheEntryFontOfTheWholeProgram)
{
    Window3D w;
    QLineEdit *size = w->ComboBoxFontSizes->lineEdit();
    // Only digits reach the size box; emptied, the size is 1 at once on Enter.
    size->setFocus();
    size->selectAll();
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClicks(size, QStringLiteral("1a2"));
    EXPECT_EQ(size->text(), QStringLiteral("12"));
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(textOptions().POLSIZE_ALL, 12);
    EXPECT_EQ(textOptions().EntryFont.pointSize(), 12);
    // The window's own entry takes it, what it holds and what is typed next.
    EXPECT_EQ(w->RichEditFonction->currentCharFormat().fontPointSize(), 12);
    size->selectAll();
    QTest::keyClick(size, Qt::Key_Backspace);
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(textOptions().POLSIZE_ALL, 1);
    // Bold and italic follow their items, each its own bit.
    textOptions().POLSTYLE_ALL = 0;
    w->UpdateFontToolBar();
    w->TBItemGras->trigger();
    EXPECT_EQ(textOptions().POLSTYLE_ALL, 1);
    EXPECT_TRUE(w->TBItemGras->isChecked());
    w->TBItemItalique->trigger();
    EXPECT_EQ(textOptions().POLSTYLE_ALL, 3);
    w->TBItemGras->trigger();
    EXPECT_EQ(textOptions().POLSTYLE_ALL, 2);
    EXPECT_TRUE(textOptions().EntryFont.italic());
    EXPECT_FALSE(textOptions().EntryFont.bold());
    // The clone's bar shows what the main window's set.
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_NE(clone, nullptr);
    w->TBItemGras->trigger();
    EXPECT_TRUE(clone->TBItemGras->isChecked());
    EXPECT_TRUE(clone->TBItemItalique->isChecked());
}

} // namespace
} // namespace jorvane
