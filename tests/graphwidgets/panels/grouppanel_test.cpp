// The group panel on the 2D window: moving, mirroring, resizing, scaling and turning a group
// of two rectangles with its members, in live mode and through the copy of apply mode.
#include "graphwidgets/panels/grouppanel.h"

#include "../../graph2d/graph2dfixture.h"

#include <QAction>
#include <QToolButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <functional>
#include <numbers>

#include "controls/widgets/updown.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"

using namespace jorvane;

namespace {

class GroupPanelTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        window->Redraw();
    }
    void TearDown() override
    {
        window->Core.Objects().ClearObjects();
        Graph2DWindowFixture::TearDown();
    }
    // A rectangle between two world corners, selected.
    TBitMapObject *addRectangle(double x1, double y1, double x2, double y2)
    {
        IDrawingHost &host = *window;
        const auto &g = window->Core.Graph;
        auto o = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetWorldRect(x1, y1, x2, y2);
        o->SetBBkgColor(true);
        o->SetBkgStyle(bksColor);
        o->SetBkgBrushStyle(mbsSolid);
        o->SetBkgBrushStyleColor(clRed);
        o->IsSelect = true;
        o->IZProf = host.MaxObjectLevel() + 1;
        TBitMapObject *p = o.get();
        host.ObjectTables().BitMapObjects.push_back(std::move(o));
        host.ObjectTables().RebuildTabBaseGraphObject();
        return p;
    }
    // Two rectangles side by side grouped; left is the left one.
    TGroupObject *addGroup(TBitMapObject *&left)
    {
        left = addRectangle(-6, 0.5, -2, -0.5);
        addRectangle(1, 0.25, 3, -0.25);
        IDrawingHost &host = *window;
        const auto &g = window->Core.Graph;
        auto group = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
        group->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        TGroupObject *p = group.get();
        host.ObjectTables().GroupObjects.push_back(std::move(group));
        host.ObjectTables().RebuildTabBaseGraphObject();
        p->GroupSelection();
        window->Redraw();
        return p;
    }
    void withPanel(TGroupObject *group, const std::function<void(TPopupGroupObject &)> &body)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QPointer<TPopupGroupObject> panel = window->findChild<TPopupGroupObject *>();
            ASSERT_TRUE(panel);
            body(*panel);
            ran = true;
            if (panel)
                QTest::keyClick(panel->EditGroupObjectDX, Qt::Key_Escape);
        });
        group->ShowPopup(200, 200);
        EXPECT_TRUE(ran);
        // Freed once its loop has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<TPopupGroupObject *>(), nullptr);
    }
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static double middleX(const TBitMapObject *o) { return (o->FRealPixelRect.Left + o->FRealPixelRect.Right) / 2; }
    static double middleX(const TGroupObject *g) { return (g->FGroupPixelDRect.Left + g->FGroupPixelDRect.Right) / 2; }
    // The first member rectangle of a group (the group's members may have been copied anew).
    static TBitMapObject *firstShape(TGroupObject *g)
    {
        return g->FShapes.empty() ? nullptr : g->FShapes.front().get();
    }
};

// The x edit holds the total move since the panel opened: 15 then 20 moves 15, then 5 more;
// y moves upwards. Live mode moves the members at once; apply mode moves them at "Appliquer".
TEST_F(GroupPanelTest, MovingInBothModes)
{
    for (int mode : {0, 1}) {
        options().DRAGGINGMODE = mode;
        TBitMapObject *left = nullptr;
        TGroupObject *group = addGroup(left);
        const double x0 = middleX(firstShape(group));
        const double top0 = firstShape(group)->FRealPixelRect.Top;
        withPanel(group, [&](TPopupGroupObject &p) {
            type(p.EditGroupObjectDX, QStringLiteral("15"));
            if (mode == 1) {
                EXPECT_NEAR(middleX(firstShape(group)), x0, 1e-9);
                EXPECT_TRUE(p.TBItemAppliquer->isEnabled());
                p.TBItemAppliquer->trigger();
                EXPECT_FALSE(p.TBItemAppliquer->isEnabled());
            }
            EXPECT_NEAR(middleX(firstShape(group)), x0 + 15, 0.5);
            type(p.EditGroupObjectDX, QStringLiteral("20"));
            if (mode == 1)
                QTest::keyClick(p.EditGroupObjectDX, Qt::Key_Return);
            EXPECT_NEAR(middleX(firstShape(group)), x0 + 20, 0.5);
            type(p.EditGroupObjectDY, QStringLiteral("8"));
            if (mode == 1) {
                EXPECT_NEAR(firstShape(group)->FRealPixelRect.Top, top0, 1e-9);
            }
        });
        // Closing applies what waits.
        EXPECT_NEAR(middleX(firstShape(group)), x0 + 20, 0.5) << mode;
        EXPECT_NEAR(firstShape(group)->FRealPixelRect.Top, top0 - 8, 0.5) << mode;
        window->Core.Objects().ClearObjects();
    }
}

// In apply mode the panel draws the outline of the group where it will go; once the panel has
// closed, no outline is left on the screen, whether the move was applied or not.
TEST_F(GroupPanelTest, NoOutlineIsLeftOnTheScreenAfterThePanelCloses)
{
    options().DRAGGINGMODE = 1;
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        TBitMapObject *left = nullptr;
        TGroupObject *group = addGroup(left);
        window->OnPaint();
        const QImage clean = *window->ScreenImage();
        withPanel(group, [&](TPopupGroupObject &p) {
            type(p.EditGroupObjectDX, QStringLiteral("15"));
            EXPECT_NE(*window->ScreenImage(), clean) << "the outline shows";
            if (apply) {
                p.TBItemAppliquer->trigger();
                // Drawn anew where the group now stands.
                EXPECT_NE(*window->ScreenImage(), window->Core.Plot.GraphBitmap);
            }
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(*window->ScreenImage(), window->Core.Plot.GraphBitmap);
        window->Core.Objects().ClearObjects();
        window->Redraw();
    }
}

// The negative of the width mirrors the group and its members instead of dragging an edge;
// a new width keeps the left edge and, with "Proportions", scales the height alike.
TEST_F(GroupPanelTest, MirroringAndResizing)
{
    options().DRAGGINGMODE = 0;
    TBitMapObject *left = nullptr;
    TGroupObject *group = addGroup(left);
    const double centre = middleX(group);
    const double member0 = middleX(firstShape(group));
    const int W = group->GetWidth(), H = group->GetHeight();
    withPanel(group, [&](TPopupGroupObject &p) {
        EXPECT_EQ(p.EditGroupObjectWidth->text(), QString::number(W));
        EXPECT_EQ(p.EditGroupObjectHeight->text(), QString::number(H));
        EXPECT_EQ(p.EditGroupObjectXScale->text(), QStringLiteral("100 %"));
        // The top-left corner: ten characters of world x and y, pixel column and row.
        EXPECT_EQ(p.LabelPosX->text(), QStringLiteral("x=-6.00000"));
        EXPECT_EQ(p.LabelPosY->text(), QStringLiteral("y=+0.50000"));
        const auto &g = window->Core.Graph;
        const int i = int(std::lround((-6 - g.XMin) * (window->GraphBitmap()->width() - 1) / (g.XMax - g.XMin)));
        EXPECT_EQ(p.LabelPosI->text(), QStringLiteral("i=%1").arg(i));
        p.CheckBoxProportional->setChecked(false);
        // Pasted whole: typed, each digit would be a size of its own.
        p.EditGroupObjectWidth->setText(QStringLiteral("-%1").arg(W));
        const TRect &r = group->FGroupPixelRect;
        EXPECT_LT(r.Right, r.Left);
        EXPECT_EQ(group->GetWidth(), W);
        // The left member now lies on the right, as far from the centre.
        EXPECT_NEAR(middleX(firstShape(group)) - centre, centre - member0, 1.0);
        EXPECT_EQ(p.EditGroupObjectWidth->text(), QStringLiteral("-%1").arg(W));
    });
    window->Core.Objects().ClearObjects();

    group = addGroup(left);
    const int W2 = group->GetWidth(), H2 = group->GetHeight();
    withPanel(group, [&](TPopupGroupObject &p) {
        ASSERT_TRUE(p.CheckBoxProportional->isChecked());
        p.EditGroupObjectWidth->setText(QString::number(2 * W2 - 1));
        EXPECT_NEAR(group->GetWidth(), 2 * W2 - 1, 1);
        EXPECT_NEAR(group->GetHeight(), double(H2) * (2 * W2 - 1) / W2, 2);
        EXPECT_EQ(p.EditGroupObjectHeight->text().toInt(), group->GetHeight());
        EXPECT_TRUE(p.EditGroupObjectXScale->text().startsWith(QStringLiteral("199.")))
            << p.EditGroupObjectXScale->text().toStdString();
    });
}

// Scales: a scale that would leave 2 pixels or less is refused and the edits show the group
// again; the up button goes 100 % to 110 %.
TEST_F(GroupPanelTest, ScalesAndTheirSteps)
{
    options().DRAGGINGMODE = 0;
    TBitMapObject *left = nullptr;
    TGroupObject *group = addGroup(left);
    const int W = group->GetWidth(), H = group->GetHeight();
    withPanel(group, [&](TPopupGroupObject &p) {
        ASSERT_LT(W * 0.005, 2.5);
        p.EditGroupObjectXScale->setText(QStringLiteral("0.5 %"));
        EXPECT_EQ(group->GetWidth(), W);
        EXPECT_EQ(p.EditGroupObjectXScale->text(), QStringLiteral("100 %"));
        p.UpDownGroupObjectXScale->ButtonUp->click();
        EXPECT_EQ(p.EditGroupObjectXScale->text(), QStringLiteral("110 %"));
        EXPECT_NEAR(group->GetWidth(), 1.1 * W, 1.5);
        // The height follows in whole pixels: its scale within a pixel of 110 %.
        QString y = p.EditGroupObjectYScale->text();
        ASSERT_TRUE(y.endsWith(QStringLiteral(" %")));
        y.chop(2);
        EXPECT_NEAR(y.toDouble(), 110, 100.0 / H + 0.1);
    });
}

// The angle turns the members about the group's centre; the group keeps its angle within a
// turn, so 390 shows back as 30.
TEST_F(GroupPanelTest, TurningKeepsTheAngleWithinATurn)
{
    options().DRAGGINGMODE = 0;
    TBitMapObject *left = nullptr;
    TGroupObject *group = addGroup(left);
    const double c = middleX(group);
    const double m0 = middleX(firstShape(group));
    withPanel(group, [&](TPopupGroupObject &p) {
        p.EditGroupObjectAngle->setText(QStringLiteral("390 °"));
        EXPECT_NEAR(group->Teta, 30 * std::numbers::pi / 180, 1e-9);
        EXPECT_EQ(p.EditGroupObjectAngle->text(), QStringLiteral("30 °"));
        // The member's centre turned by 30 degrees about the group's centre (x shrinks by cos).
        EXPECT_NEAR(middleX(firstShape(group)) - c, (m0 - c) * std::cos(std::numbers::pi / 6), 2.0);
    });
}

} // namespace
