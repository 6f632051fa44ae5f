// The drawing objects over the 3D picture on the offscreen platform: the pixel <-> world rule,
// the tools making objects, the mouse on them, the Edit menu, erasing, stacking, the clipboard
// and pictures from files.
#include "graph3dfixture.h"
#include "window3dfixture.h"
#include "driver3dfixture.h"

#include "controls/popups/popupwindow.h"
#include "controls/widgets/recentfilelist.h"
#include "graphwidgets/panels/textpanel.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graphwidgets/documents/pictureopen.h"
#include "graphwidgets/menus/editcommands.h"
#include "platform/messagedialog.h"
#include "platform/objectclipboard.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

namespace jorvane {
namespace {

// Drives the drawing objects of the 3D window without a visible screen: SetUp gives each test a
// picture of 401 by 201 pixels over x from -2 to 2 and y from -1 to 1, so 100 pixels make one
// world unit both ways. Tests either arm a tool and replay press, moves and release through the
// window's methods, or place objects straight in the tables that the window owns, then read back
// rectangles, depths, pixels and the modification count. Pixel rectangles are read after a redraw
// where the bounds or the objects changed. Panels run their own event loop, so whatever closes one
// must be queued before the call that opens it.
class Overlay3DTest : public Window3DFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the size and bounds set next need the window it prepares. The count
        // is cleared last, so that marks made by this preparation are not taken for a test's own.
        Window3DFixture::SetUp();
        w.size(401, 201);
        bounds(-2, 2, -1, 1);
        modified.Count = 0;
    }
    void bounds(double x0, double x1, double y0, double y1)
    {
        // The four bounds are written before the single redraw; it is the redraw that brings the
        // objects' pixel rectangles in line with them, so a caller can read them at once.
        TGraph3DState &p = w->Params;
        p.SetXMin(x0);
        p.SetXMax(x1);
        p.SetYMin(y0);
        p.SetYMax(y1);
        w->QuickBmpDrawing();
    }
    TGraphObjectTables &tables() { return w->Objects.Tables; }
    // The window shown and active, the graph focused as after a click on it.
    void focusGraph()
    {
        w->show();
        w->activateWindow();
        // A failed ASSERT leaves this helper, not the test that called it: the test goes on and
        // may then fail on a consequence of the missing focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window));
        w->SetEditKeyReceiverFocused();
        ASSERT_TRUE(w->EditKeyReceiverFocused());
    }
    // The editor panel the next command opens is closed with Escape as soon as it runs.
    void closePanelSoon()
    {
        // A zero timer fires in the next event loop to run, which is the panel's own while the
        // opening call is still blocked. It fires once: if events are processed before the panel
        // runs, it finds nothing to close and the later panel stays open.
        QTimer::singleShot(0, [this] {
            for (TPopupWindow *p : w->findChildren<TPopupWindow *>())
                if (p->Running())
                    QTest::keyClick(p, Qt::Key_Escape);
        });
    }
    // A press with the armed tool, moves, the release.
    void drag(int x0, int y0, std::initializer_list<QPoint> moves, int x1, int y1)
    {
        // The three steps of an insertion, in the order the mouse gives them. The flag filled by
        // each move is not used here.
        w->InsertObject(x0, y0);
        for (const QPoint &m : moves) {
            bool over = false;
            w->ObjectMouseMove(m.x(), m.y(), over);
        }
        w->EndInsertion(x1, y1);
    }
    // Six rectangles, depths 1 to 6 in list order.
    void sixRectangles()
    {
        // At 100 pixels a unit, depth 1 covers columns 60 to 90 and depth 6 columns 310 to 340,
        // with rows 10 to 50 for each. They do not overlap, so one pixel tells whether a given
        // rectangle is drawn.
        for (int d = 1; d <= 6; ++d)
            w.rectangle(-1.9 + 0.5 * d, 0.9, -1.6 + 0.5 * d, 0.5, clRed, d);
    }
    std::vector<int> depths()
    {
        // Read in list order and not sorted, so a depth that changes while its object keeps its
        // place in the list shows up.
        std::vector<int> out;
        for (const auto &o : tables().BitMapObjects)
            out.push_back(o->IZProf);
        return out;
    }
    Window3D w;
};

TEST_F(Overlay3DTest, APixelIsItsPlaceInTheVisibleBoundsAndZoomsKeepTheObjectsWorldPlace)
{
    // 400 steps span 4 units and 200 steps span 2: column 300 gives -2 + 300 * 4 / 400 = 1, row
    // 150 gives 1 - 150 * 2 / 200 = -0.5. The divisor is the size less one, which is why the last
    // pixel lands exactly on the bound.
    EXPECT_EQ(w->PixelToWorld(300, 150), QPointF(1.0, -0.5));
    EXPECT_EQ(w->PixelToWorld(0, 0), QPointF(-2.0, 1.0));
    EXPECT_EQ(w->PixelToWorld(400, 200), QPointF(2.0, -1.0));
    // A rectangle from (0, 0.5) to (1, -0.5): pixels 200 .. 300 across, 50 .. 150 down.
    TBitMapObject *o = w.rectangle(0, 0.5, 1, -0.5, clBlue, 1);
    w->QuickBmpDrawing();
    EXPECT_EQ(o->FPixelRect.Left, 200);
    EXPECT_EQ(o->FPixelRect.Top, 50);
    // Zoomed in twice about the centre: the same world rectangle spans twice as many pixels
    // from the centre (200, 100).
    bounds(-1, 1, -0.5, 0.5);
    // The scale is now 200 pixels a unit: left is (0 + 1) * 200 = 200 and top is (0.5 - 0.5) * 200
    // = 0. The world rectangle stays as given; the pixel one follows from it.
    EXPECT_EQ(o->FWorldRect.Left, 0.0);
    EXPECT_EQ(o->FWorldRect.Top, 0.5);
    EXPECT_EQ(o->FPixelRect.Left, 200);
    EXPECT_EQ(o->FPixelRect.Top, 0);
    // Column 300 is now inside the span 200 to 400, while column 150 is left of it.
    EXPECT_EQ(w.pixel(300, 100), clBlue);
    EXPECT_NE(w.pixel(150, 100), clBlue);
}

TEST_F(Overlay3DTest, TheRectangleToolKeepsOnlyARectangleDrawnWithADrag)
{
    ASSERT_TRUE(w->ArmToolByCode(24));
    // Released where it was pressed: no rectangle, nothing to save, normal mode.
    drag(100, 100, {}, 100, 100);
    EXPECT_TRUE(tables().BitMapObjects.empty());
    EXPECT_EQ(modified.Count, 0);
    // An insertion disarms the tool even when nothing is kept, so the tool has to be armed again
    // for the second attempt.
    EXPECT_EQ(w->MouseToolMode, 0);
    // Pressed at (100, 100), released at (180, 150).
    ASSERT_TRUE(w->ArmToolByCode(24));
    drag(100, 100, {QPoint(130, 120), QPoint(180, 150)}, 180, 150);
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    const TBitMapObject &o = *tables().BitMapObjects[0];
    EXPECT_EQ(o.BitMapObjectType, botRectangle);
    // A new object is left selected, ready for the commands that act on the selection.
    EXPECT_TRUE(o.IsSelect);
    EXPECT_EQ(o.FPixelRect.Left, 100);
    EXPECT_EQ(o.FPixelRect.Top, 100);
    EXPECT_EQ(o.FPixelRect.Right, 180);
    EXPECT_EQ(o.FPixelRect.Bottom, 150);
    EXPECT_EQ(o.IZProf, 1);
    EXPECT_EQ(w->MouseToolMode, 0);
    // The mode and the checked tool bar item are two records of the same state and must go back
    // together.
    EXPECT_TRUE(w->TBItemNoneObjectToolBar->isChecked());
    EXPECT_GE(modified.Count, 1);
    // Had either flag stayed set, the next plain mouse move could be taken for part of a drag.
    EXPECT_FALSE(w->Overlay.ObjectDragging);
    EXPECT_FALSE(w->Overlay.MouseButtonDown);
}

TEST_F(Overlay3DTest, AnEmptyTextAndALineOfNoLengthAreNotKept)
{
    // The text panel closes with nothing typed: the text starts as the default style's, empty
    // here, without a frame or a ground.
    TTextStyleParam &style = w->GraphParam().TextStyle;
    style.Text = TChar100{};
    style.BBorder = false;
    style.BBkgColor = false;
    ASSERT_TRUE(w->ArmToolByCode(52));
    // Queued before the drag: the press opens the panel and does not return until it is closed.
    closePanelSoon();
    drag(50, 50, {}, 50, 50);
    EXPECT_TRUE(tables().TextObjects.empty());
    ASSERT_TRUE(w->ArmToolByCode(54));
    drag(60, 60, {}, 60, 60);
    // A line goes to the same table as an arrow, so this table stays empty only if the line
    // without length was dropped.
    EXPECT_TRUE(tables().ArrowObjects.empty());
    ASSERT_TRUE(w->ArmToolByCode(55));
    drag(60, 60, {QPoint(90, 80)}, 90, 80);
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    const TArrowObject &a = *tables().ArrowObjects[0];
    // The ends come from the press and the release, in that direction.
    EXPECT_EQ(QPoint(a.LeftStart, a.TopStart), QPoint(60, 60));
    EXPECT_EQ(QPoint(a.LeftEnd, a.TopEnd), QPoint(90, 80));
    EXPECT_GE(modified.Count, 1);
}

TEST_F(Overlay3DTest, TheTextToolOpensTheTextPanelOnThe3DWindowAndKeepsWhatIsTyped)
{
    TTextStyleParam &style = w->GraphParam().TextStyle;
    style.Text = TChar100{};
    bool ran = false;
    auto *timer = new QTimer(w.window);
    // The timer repeats, unlike the single shot of closePanelSoon, because the panel has to exist
    // and be running before anything can be typed; early ticks simply return.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, w.window, [this, timer, &ran] {
        auto *panel = w->findChild<TPopupTextObject *>();
        if (!panel || !panel->Running())
            return;
        // Stopped before the keys are sent, so that events handled meanwhile cannot bring a second
        // round of typing.
        timer->stop();
        ran = true;
        panel->EditTextObjectValue->setPlainText(QStringLiteral("gw"));
        // Escape closes the panel but does not undo the typing: the text checked below is the one
        // set here.
        QTest::keyClick(panel, Qt::Key_Escape);
    });
    timer->start();
    ASSERT_TRUE(w->ArmToolByCode(52));
    drag(120, 90, {}, 120, 90);
    // If no panel ever ran, the timer would still be ticking with a reference to a local variable;
    // deleting it ends that before the test returns.
    delete timer;
    EXPECT_TRUE(ran);
    ASSERT_EQ(tables().TextObjects.size(), 1u);
    EXPECT_EQ(tables().TextObjects[0]->Text, QStringLiteral("gw"));
    EXPECT_TRUE(tables().TextObjects[0]->IsSelect);
    EXPECT_EQ(w->MouseToolMode, 0);
}

TEST_F(Overlay3DTest, ToolItemsCarryTheirCodesAndAMenuItemChecksItsToolBarTwin)
{
    // Code 0 is the normal mode and has an item of its own, so there is a checked item in that
    // mode too. It comes last, which leaves mode 0 for the menu check after the loop.
    const struct {
        int code;
        const char *item;
    } cases[] = {{15, "TBItemEllipseObjectToolBar"}, {46, "TBItemCubeObjectToolBar"},
                 {24, "TBItemRectangleObjectToolBar"}, {0, "TBItemNoneObjectToolBar"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(w->ArmToolByCode(c.code)) << c.code;
        EXPECT_EQ(w->MouseToolMode, c.code);
        ASSERT_NE(w->MouseToolItem, nullptr);
        EXPECT_EQ(w->MouseToolItem->objectName(), QLatin1String(c.item));
        EXPECT_TRUE(w->MouseToolItem->isChecked());
    }
    QAction *cube = nullptr;
    // The menu item is found by its object name, the tool bar one's without the ToolBar ending.
    for (QAction *a : w->TBSubmenuItemInserer->actions())
        if (a->objectName() == QLatin1String("TBItemCubeObject"))
            cube = a;
    ASSERT_NE(cube, nullptr);
    cube->trigger();
    EXPECT_EQ(w->MouseToolMode, 46);
    // The current item is the one of the tool bar, even though the command came from the menu.
    EXPECT_EQ(w->MouseToolItem->objectName(), QStringLiteral("TBItemCubeObjectToolBar"));
}

TEST_F(Overlay3DTest, APressTakesTheFrontObjectAndADragMovesItByThePointersSteps)
{
    // The back one covers columns 100 to 200 and the front one 150 to 250, both over rows 50 to
    // 150; they share columns 150 to 200.
    TBitMapObject *back = w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    TBitMapObject *front = w.rectangle(-0.5, 0.5, 0.5, -0.5, clBlue, 2);
    w->QuickBmpDrawing();
    // A copy, since the drag changes the object's own rectangle.
    const TRect before = front->FPixelRect;
    // (175, 100) lies in both.
    bool hit = false;
    w->ObjectMouseDown(hit, 175, 100);
    EXPECT_TRUE(hit);
    EXPECT_TRUE(front->IsSelect);
    EXPECT_FALSE(back->IsSelect);
    bool over = false;
    w->ObjectMouseMove(180, 95, over);
    w->ObjectMouseMove(190, 90, over);
    w->ObjectMouseUp();
    // The steps are 175 to 180 to 190, so 5 + 10 = 15 across, and 100 to 95 to 90, so 10 up. Two
    // moves are needed to show that each one counts from the previous point: counted from the
    // press, they would add up to 5 + 15 = 20.
    EXPECT_EQ(front->FPixelRect.Left, before.Left + 15);
    EXPECT_EQ(front->FPixelRect.Top, before.Top - 10);
    EXPECT_EQ(front->FPixelRect.Right - front->FPixelRect.Left, before.Right - before.Left);
    EXPECT_FALSE(w->Overlay.ObjectDragging);
    // The target tool lets presses reach the objects; a surface tool does not.
    w->MouseToolMode = 6;
    // The earlier press left this true; it is cleared so that a stale value cannot pass for a hit.
    hit = false;
    w->ObjectMouseDown(hit, 175, 100);
    EXPECT_FALSE(hit);
}

TEST_F(Overlay3DTest, TheObjectsUnderAPointAreNamedFrontFirstAndAMissedSelectionIsCleared)
{
    TBitMapObject *back = w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    TBitMapObject *front = w.rectangle(-0.5, 0.5, 0.5, -0.5, clBlue, 2);
    w->QuickBmpDrawing();
    const std::vector<TOverlayHit> both = w->ObjectsAt(175, 100);
    ASSERT_EQ(both.size(), 2u);
    // The order is by depth, front first, the reverse of the list order here.
    EXPECT_EQ(both[0].Object, front);
    EXPECT_EQ(both[1].Object, back);
    TPopupHit3D hit;
    w->ObjectsUnderPoint(175, 100, hit);
    EXPECT_TRUE(hit.Flags[TPopupHit3D::FlagShape]);
    // The popup record keeps one shape, the front one, by its place in the table: 1 is the second
    // rectangle.
    EXPECT_EQ(hit.BitMapIndex, 1);
    EXPECT_FALSE(hit.Flags[TPopupHit3D::FlagText]);
    EXPECT_TRUE(w->ObjectsAt(390, 190).empty());
    back->IsSelect = front->IsSelect = true;
    EXPECT_TRUE(w->UnselectUnhitObjects(120, 100)); // on the back one only
    EXPECT_TRUE(back->IsSelect);
    EXPECT_FALSE(front->IsSelect);
    // The result tells whether a selection was dropped. The one still selected lies under the
    // point, so a second call has nothing to do.
    EXPECT_FALSE(w->UnselectUnhitObjects(120, 100));
}

TEST_F(Overlay3DTest, WithTheGraphFocusedTheArrowKeysMoveTheSelection)
{
    TBitMapObject *o = w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    w->QuickBmpDrawing();
    const int left = o->FPixelRect.Left;
    o->IsSelect = true;
    focusGraph();
    QTest::keyClick(w->EditKeyReceiver, Qt::Key_Right);
    w->QuickBmpDrawing();
    // One key press is one pixel: the left edge goes from 100 to 101.
    EXPECT_EQ(o->FPixelRect.Left, left + 1);
}

TEST_F(Overlay3DTest, TheTraceCommandAnalysesTheEntryAndTheMenuEraseTakesTheObjects)
{
    w->RichEditFonction->setFocus();
    w->RichEditFonction->Clear();
    QTest::keyClicks(w->RichEditFonction, QStringLiteral("x*y"));
    // With this sender the call analyses what was typed, hence one function afterwards. The same
    // method with the menu's sender, below, erases instead.
    w->cmd_Raz(TRedraw3DSender::None);
    EXPECT_EQ(w->NbFComposite(), 1);
    w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    w->cmd_Raz(TRedraw3DSender::CmdRazMenu);
    EXPECT_TRUE(tables().BitMapObjects.empty());
    EXPECT_EQ(w->LabelEntrezVotreFonction->text(), QStringLiteral("entrez vos fonctions"));
}

TEST_F(Overlay3DTest, ErasingLowersOnlyTheObjectsAboveTheOneErasedLast)
{
    sixRectangles();
    // The Edit items act on whatever has the focus, so the graph must hold it for the deletion to
    // reach the objects.
    focusGraph();
    tables().BitMapObjects[1]->IsSelect = true; // depth 2
    tables().BitMapObjects[4]->IsSelect = true; // depth 5
    w->TBItemSupprimer1Click();
    // Depths 1, 3, 4 and 6 remain. The last one erased had depth 5, so 6 alone comes down, to 5; 3
    // and 4 keep their values and the gap at 2 stays.
    EXPECT_EQ(depths(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_GE(modified.Count, 1);
    // A selection frame alone: erased, nothing to save.
    const int marks = modified.Count;
    tables().SelectObject = std::make_unique<TSelectObject>(w.window, w->GraphBitmap());
    tables().SelectObject->IsSelect = true;
    w->TBItemSupprimer1Click();
    EXPECT_EQ(tables().SelectObject, nullptr);
    EXPECT_EQ(modified.Count, marks);
    // A fill zone is saved with the work: its removal is marked.
    tables().FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(w.window, w->GraphBitmap()));
    // Set by hand in place of a right click: the command erases the zone that this index names.
    w->PopupHit.FillZoneIndex = 0;
    w->TBItemSupprFillZoneObjectClick();
    EXPECT_TRUE(tables().FillZoneObjects.empty());
    EXPECT_EQ(modified.Count, marks + 1);
}

TEST_F(Overlay3DTest, ANewSurfaceDropsTheObjectsNotKept)
{
    // Six red rectangles side by side, centres at columns 75, 125, ... 325 of row 30; those of
    // depths 2 and 5 are not kept, nor the first of two fill zones.
    sixRectangles();
    // Plain pointers to objects owned by the table. They are good for setting up the flags, but
    // must not be followed once the new surface has dropped the objects.
    TBitMapObject *dropped2 = tables().BitMapObjects[1].get();
    TBitMapObject *dropped5 = tables().BitMapObjects[4].get();
    dropped2->BHandled = false;
    dropped5->BHandled = false;
    for (int k = 0; k < 2; ++k)
        tables().FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(w.window, w->GraphBitmap()));
    tables().FillZoneObjects[0]->BHandled = false;
    TFillZoneObject *keptZone = tables().FillZoneObjects[1].get();
    // Two references to an object about to go, one by address and one by its place in the list.
    // Both have to be reset with it.
    w->Overlay.InsertedObject = dropped5;
    w->PopupHit.BitMapIndex = 4;
    w->QuickBmpDrawing();
    // Read before the change, so that the missing red further down proves a removal and not a
    // wrong column.
    ASSERT_EQ(w.pixel(125, 30), clRed);
    ASSERT_EQ(w.pixel(275, 30), clRed);

    // A line that draws an object drops nothing.
    w.type(QStringLiteral("ligne_graph(-1.9;-0.5;1.9;-0.5)"));
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    EXPECT_EQ(tables().BitMapObjects.size(), 6u);
    EXPECT_EQ(tables().FillZoneObjects.size(), 2u);

    // A surface replaces the graph: what is not kept goes, the rest keeps its order and closes up
    // its depths.
    const std::vector<TBitMapObject *> kept = {tables().BitMapObjects[0].get(), tables().BitMapObjects[2].get(),
                                               tables().BitMapObjects[3].get(), tables().BitMapObjects[5].get()};
    // Cleared after the line was drawn, so that what is counted below comes from the new surface.
    modified.Count = 0;
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    ASSERT_EQ(tables().BitMapObjects.size(), 4u);
    // Compared by address: the kept objects must be the same ones, not copies in equal places.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(tables().BitMapObjects[i].get(), kept[i]) << i;
    EXPECT_EQ(depths(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(tables().ArrowObjects.size(), 1u);
    // The line shares the depth sequence with the rectangles: four of them remain below it, so it
    // stands at 5.
    EXPECT_EQ(tables().ArrowObjects[0]->IZProf, 5);
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    EXPECT_EQ(tables().FillZoneObjects[0].get(), keptZone);
    // Left as it was, this would point to a destroyed object, and the index 4 would lie past the
    // end of a list whose last place is 3.
    EXPECT_EQ(w->Overlay.InsertedObject, nullptr);
    EXPECT_EQ(w->PopupHit.BitMapIndex, -1);
    // Four rectangles and one line. The fill zone that was kept is not counted in this common
    // table.
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 5u);
    EXPECT_GE(modified.Count, 1);
    EXPECT_NE(w.pixel(125, 30), clRed);
    EXPECT_NE(w.pixel(275, 30), clRed);
    // The centres of depths 1, 3, 4 and 6 in the first numbering, at 75 + 50 * (d - 1).
    for (int x : {75, 175, 225, 325})
        EXPECT_EQ(w.pixel(x, 30), clRed) << x;

    // Adding surfaces keeps every object.
    tables().BitMapObjects[0]->BHandled = false;
    // In this mode a typed function joins the others instead of replacing them, so the rectangle
    // just marked as not kept must survive.
    w->Functions.AddFunctions = true;
    w.type(QStringLiteral("x+y"));
    EXPECT_EQ(w->NbFComposite(), 2);
    EXPECT_EQ(tables().BitMapObjects.size(), 4u);
    EXPECT_EQ(w.pixel(75, 30), clRed);
}

TEST_F(Overlay3DTest, StackingMovesTheSelectedObjectAndTheFunctionsDrawingOrder)
{
    sixRectangles();
    tables().BitMapObjects[5]->IsSelect = true; // the front one
    w->TBSubmenuItemObjectOrdreSelect(w->TBSubmenuItemObjectOrdre);
    EXPECT_FALSE(w->TBItemAvancer->isEnabled());
    w->TBItemAvancer->setData(-1);
    // The handler is called directly, past the disabled item, and takes the direction from the
    // item passed to it. The front object cannot go further forward: no depth changes and nothing
    // is marked.
    w->TBItemMettreArrierePlanClick(w->TBItemAvancer);
    EXPECT_EQ(depths(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(modified.Count, 0);
    w->TBItemMettreArrierePlanClick(w->TBItemMettreArrierePlan);
    // The list keeps its order and the depths alone change: the last object goes from 6 to 1, and
    // the five others go up by one.
    EXPECT_EQ(depths(), (std::vector<int>{2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(modified.Count, 1);

    // Superposing makes the three functions typed next stand together; otherwise each surface
    // would replace the one before.
    w->cmdModeSuperpo_OnClick();
    for (const char *t : {"x*y", "x+y", "x-y"})
        w.type(QLatin1String(t));
    ASSERT_EQ(w->Functions.FunctionOrder, (std::vector<int>{0, 1, 2}));
    // The submenu of the first function prepares the four items for it: it stands at the back.
    emit w->TBItemToolsColorsGraph->aboutToShow();
    // The signals are emitted by hand, outer menu first, because the submenus are prepared when
    // they open and are never shown here.
    QMenu *first = w->TBSubmenuItemFunctions->actions().at(0)->menu();
    emit first->aboutToShow();
    // The item carries the function's number counted from 1, whereas the drawing order below holds
    // indexes from 0.
    EXPECT_EQ(w->TBItemMettreAvantPlan->data().toInt(), 1);
    EXPECT_FALSE(w->TBItemReculer->isEnabled());
    EXPECT_TRUE(w->TBItemMettreAvantPlan->isEnabled());
    EXPECT_TRUE(first->actions().last()->isEnabled());
    w->TBItemMettreAvantPlan->trigger();
    // The order runs from back to front: function 0 moves from the first place to the last and the
    // others close up.
    EXPECT_EQ(w->Functions.FunctionOrder, (std::vector<int>{1, 2, 0}));
}

TEST_F(Overlay3DTest, TheEditItemsActOnTheGraphOrOnTheSelection)
{
    w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    focusGraph();
    // The rectangle is there but not selected, so the items speak of the whole graph.
    w->TBSubMenuItemEditionPopup();
    EXPECT_EQ(w->TBItemSupprimer1->text(), QStringLiteral("S&upprimer (effacer le graphique)"));
    EXPECT_EQ(w->TBItemCopier1->text(), QStringLiteral("&Copier (le graphique)"));
    EXPECT_EQ(w->TBItemcouper1->text(), QStringLiteral("Cou&per (copier puis effacer le graphique)"));
    // The command is checked beside the text, since the same item changes both its wording and
    // what it does.
    EXPECT_EQ(EditCommandOf(w->TBItemSupprimer1), ecDeleteGraph);
    tables().SelectObject = std::make_unique<TSelectObject>(w.window, w->GraphBitmap());
    // A selected frame is enough to count as a selection; the rectangle is still unselected.
    tables().SelectObject->IsSelect = true;
    w->TBSubMenuItemEditionPopup();
    EXPECT_EQ(w->TBItemSupprimer1->text(), QStringLiteral("S&upprimer (la sélection)"));
    EXPECT_EQ(w->TBItemSupprimer2->text(), QStringLiteral("S&upprimer"));
    EXPECT_EQ(EditCommandOf(w->TBItemSupprimer1), ecDelete);
    // The entry taking the focus gives the items to the entry; the twins follow at once.
    w->RichEditFonction->setFocus();
    // The popup handler is not called this time: the change of focus alone has to retitle the
    // items.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->TBItemSupprimer1->text(), QStringLiteral("S&upprimer"));
    EXPECT_EQ(EditCommandOf(w->TBItemSupprimer2), ecStdDelete);
}

TEST_F(Overlay3DTest, DeletingTheGraphAsksOnlyWhenThereIsSomethingToErase)
{
    focusGraph();
    // (Without OpenGL the redraw of the erase says so: only the question is counted here.)
    dialogs.LastId = -1;
    w->SupprimerGraphClick();
    // Other messages may appear during the erase, so the test checks that the question, number 18,
    // is not the last one instead of expecting none.
    EXPECT_NE(dialogs.LastId, 18);
    EXPECT_NE(dialogs.LastCaption, QStringLiteral("Attention!"));
    w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    // The answer is set before the call, because the question is answered during it.
    dialogs.Answer = mrNo;
    w->SupprimerGraphClick();
    EXPECT_EQ(dialogs.LastId, 18);
    EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Attention!"));
    EXPECT_TRUE(dialogs.LastText.startsWith(
        QStringLiteral("Vous êtes sur le point d'effacer toutes les fonctions tracées et ")));
    // After a refusal the rectangle must still be there; it also gives the second question
    // something to erase.
    EXPECT_EQ(tables().BitMapObjects.size(), 1u);
    dialogs.Answer = mrYes;
    w->SupprimerGraphClick();
    EXPECT_TRUE(tables().BitMapObjects.empty());
}

TEST_F(Overlay3DTest, CopyTakesThePictureOrOneGroupAndPasteFollowsThePriorities)
{
    focusGraph();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Nothing selected: the picture of the graph.
    w->Copier1Click();
    EXPECT_TRUE(clipboard->mimeData()->hasImage());
    EXPECT_EQ(ClipboardPasteKind(clipboard->mimeData()), TPasteKind::Picture);
    // Two selected: one group on the clipboard, the objects left as they were.
    TBitMapObject *a = w.rectangle(-1, 0.5, 0, -0.5, clRed, 1);
    TBitMapObject *b = w.rectangle(0, 0.5, 1, -0.5, clBlue, 2);
    a->IsSelect = b->IsSelect = true;
    w->Copier1Click();
    // The group exists on the clipboard alone: the tables get no group, and the originals keep
    // their depths.
    EXPECT_TRUE(ClipboardHoldsObject(clipboard->mimeData(), TObjectFormat::Group));
    EXPECT_TRUE(tables().GroupObjects.empty());
    EXPECT_EQ(tables().BitMapObjects.size(), 2u);
    EXPECT_EQ(a->IZProf, 1);
    EXPECT_EQ(b->IZProf, 2);
    // Pasted: the group gives the copies it carried, selected; the others are not.
    const int marks = modified.Count;
    w->coller1Click();
    // Two originals and two copies. The copies are added at the end, which is why places 2 and 3
    // are the ones expected to be selected.
    ASSERT_EQ(tables().BitMapObjects.size(), 4u);
    EXPECT_FALSE(a->IsSelect);
    EXPECT_FALSE(b->IsSelect);
    EXPECT_TRUE(tables().BitMapObjects[2]->IsSelect);
    EXPECT_TRUE(tables().BitMapObjects[3]->IsSelect);
    EXPECT_GT(modified.Count, marks);

    // A group beats a shape, a shape beats text, a text object beats its plain text.
    const auto kindOf = [](std::initializer_list<const char *> formats, bool text) {
        // The content is a meaningless letter on purpose: the kind is chosen from the formats
        // present, without reading the objects. The data never reaches the clipboard, so it can
        // live on the stack.
        QMimeData data;
        for (const char *f : formats)
            data.setData(PrivateClipboardMimeType(QLatin1String(f)), "x");
        if (text)
            data.setText(QStringLiteral("abc"));
        return ClipboardPasteKind(&data);
    };
    EXPECT_EQ(kindOf({"CF_MYGROUPOBJECTVS1P1", "CF_MYBITMAPOBJECTVS1P1"}, true), TPasteKind::Group);
    EXPECT_EQ(kindOf({"CF_MYBITMAPOBJECTVS1P0"}, true), TPasteKind::Shape);
    EXPECT_EQ(kindOf({"CF_MYTEXTOBJECTVS1P1"}, true), TPasteKind::Text);
    // An arrow gives way to plain text, unlike a text object; without text beside it, the same
    // format is pasted as an arrow.
    EXPECT_EQ(kindOf({"CF_MYARROWOBJECTVS1P1"}, true), TPasteKind::PlainText);
    EXPECT_EQ(kindOf({"CF_MYARROWOBJECTVS1P1"}, false), TPasteKind::Arrow);

    // A block that cannot be read changes nothing.
    auto *broken = new QMimeData;
    broken->setData(PrivateClipboardMimeType(QStringLiteral("CF_MYBITMAPOBJECTVS1P1")), "not an object");
    // The clipboard takes ownership of the data, so the test must not delete it.
    clipboard->setMimeData(broken);
    const int marksBefore = modified.Count;
    w->coller1Click();
    EXPECT_EQ(tables().BitMapObjects.size(), 4u);
    // The selection left by the previous paste is intact: a paste may clear it only once the block
    // has been read.
    EXPECT_TRUE(tables().BitMapObjects[3]->IsSelect);
    EXPECT_EQ(modified.Count, marksBefore);
}

TEST_F(Overlay3DTest, ACopiedTextObjectPastesAsAnObjectAndPlainTextArmsTheTextToolOrGoesToTheEntry)
{
    focusGraph();
    auto text = std::make_unique<TTextObject>(w.window, w->GraphBitmap(), QStringLiteral("gw"));
    const TGraph3DState &p = w->Params;
    // The object is built outside the window, so it has to be given the current bounds by hand
    // before it is placed.
    text->SetWorldWindow(p.XMin, p.XMax, p.YMin, p.YMax);
    text->SetPosition(0, 0);
    text->IZProf = 1;
    text->IsSelect = true;
    tables().TextObjects.push_back(std::move(text));
    // The object was put straight into its own table; this call brings the common table up to
    // date, as a normal insertion is not there to do it.
    w->UpdateTabBaseGraphObject();
    w->Copier1Click();
    ASSERT_TRUE(ClipboardHoldsObject(QGuiApplication::clipboard()->mimeData(), TObjectFormat::Text));
    w->coller1Click();
    ASSERT_EQ(tables().TextObjects.size(), 2u);
    EXPECT_EQ(tables().TextObjects[1]->Text, QStringLiteral("gw"));
    // A text object is pasted at once and needs no press, so no tool is armed.
    EXPECT_EQ(w->MouseToolMode, 0);

    // This replaces the whole clipboard content, so the text object's format is gone and plain
    // text is left.
    QGuiApplication::clipboard()->setText(QStringLiteral("hk"));
    w->coller1Click();
    EXPECT_EQ(w->MouseToolMode, 52);
    // The text waits here for the press that will place it.
    EXPECT_EQ(w->Overlay.InsertText, QStringLiteral("hk"));
    // The tool is put away first, so that mode 0 at the end shows that pasting into the entry arms
    // nothing.
    w->UnCheckTBToolBarInsererItems();
    // The entry has the focus: the text goes there.
    w->RichEditFonction->setFocus();
    ASSERT_FALSE(w->EditKeyReceiverFocused());
    w->RichEditFonction->Clear();
    w->coller1Click();
    EXPECT_EQ(w->RichEditFonction->Text(), QStringLiteral("hk"));
    EXPECT_EQ(tables().TextObjects.size(), 2u);
    EXPECT_EQ(w->MouseToolMode, 0);
}

TEST_F(Overlay3DTest, AnUnreadablePictureIsReportedAndLeavesTheRecentListAndTheTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = QDir(dir.path()).filePath(QStringLiteral("abime.bmp"));
    {
        // The inner block closes the file, which writes its content out before the picture is
        // loaded. It begins with the two letters of a bitmap header but holds no picture.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM not a picture at all");
    }
    QWidget calculator;
    // The list belongs to the widget given as parent, which deletes it when the test ends.
    auto *recent = new TRecentFileList(QStringLiteral("TBMRUListImages"), 5, {}, &calculator);
    recent->Add(damaged);
    // Stands in for the file dialog: it fills in the name, and true means that a file was chosen.
    SetPictureDialogRunner([&](TPictureOpenRequest &r) {
        r.FileName = damaged;
        return true;
    });
    QStringList titles;
    setMessageBoxRunner([&](QMessageBox &box) {
        titles << box.windowTitle();
        return int(QMessageBox::Ok);
    });
    w->CreateBitMapObject(QStringLiteral("file"));
    // Both runners hold references to local variables of this test, so they are removed before it
    // returns.
    setMessageBoxRunner(nullptr);
    SetPictureDialogRunner(nullptr);
    // Comparing the whole list also checks that the failure is reported once.
    EXPECT_EQ(titles, QStringList{QStringLiteral("Chargement de l'image impossible!")});
    EXPECT_FALSE(recent->Items().contains(damaged));
    EXPECT_EQ(w->MouseToolMode, 0);
    EXPECT_FALSE(w->Overlay.InsertBitmap.has_value());
}

TEST_F(Overlay3DTest, ThePictureOfThisGraphIsPlacedByTheNextPress)
{
    // Selected on purpose: the mark has to be taken off for the picture and put back afterwards.
    w.rectangle(-1, 0.5, 0, -0.5, clRed, 1)->IsSelect = true;
    w->CreateBitMapObject(QStringLiteral("this"));
    ASSERT_TRUE(w->Overlay.InsertBitmap.has_value());
    EXPECT_EQ(w->Overlay.InsertBitmap->size(), QSize(401, 201));
    EXPECT_EQ(w->MouseToolMode, 9);
    // The picture carries no selection mark, and the mark is back.
    EXPECT_TRUE(w->Objects.Tables.BitMapObjects[0]->IsSelect);
    // Queued ahead of the insertion, which would otherwise wait in the new picture's panel.
    closePanelSoon();
    w->InsertObject(10, 10);
    w->EndInsertion(10, 10);
    ASSERT_EQ(tables().BitMapObjects.size(), 2u);
    // Pictures share the table of the rectangles and are told apart by this type.
    EXPECT_EQ(tables().BitMapObjects[1]->BitMapObjectType, botBitMap);
    EXPECT_EQ(w->MouseToolMode, 0);
    // The picture is used up by one insertion; a second press must not place it again.
    EXPECT_FALSE(w->Overlay.InsertBitmap.has_value());
}

TEST_F(Overlay3DTest, TheDriverListsTheObjectsAndTheBoundsTheyAreAnchoredTo)
{
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("401x201"), QStringLiteral("--set"),
                                       QStringLiteral("XMin=-2"), QStringLiteral("--set"), QStringLiteral("XMax=2"),
                                       QStringLiteral("--objects")},
                                      "x*y\n", QStringLiteral("offscreen"));
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 2);
    // Only the x bounds are given to the driver, yet four values are listed. With -1 and 1 for y
    // the scale is the same both ways: 400 / 4 = 200 / 2 = 100 pixels a unit.
    EXPECT_EQ(r.Lines[1].value(QStringLiteral("domain")).toArray(), (QJsonArray{-2.0, 2.0, -1.0, 1.0}));
}

// The text tool's press opens the new text's panel, whose loop once kept the driver waiting:
// the panel is closed at the end of its line and named, and the text it left is listed.
TEST_F(Overlay3DTest, TheDriverClosesThePanelOfANewTextAtTheEndOfItsLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile mouse(dir.filePath(QStringLiteral("mouse.txt")));
    ASSERT_TRUE(mouse.open(QIODevice::WriteOnly));
    mouse.write("tool 52\npress 100 80\nrelease 100 80\n");
    // Closed before the driver starts, so that the commands have left the buffer and can be read
    // from the file.
    mouse.close();
    const Driver3DRun r = RunDriver3D({QStringLiteral("--size"), QStringLiteral("401x201"), QStringLiteral("--mouse"),
                                       mouse.fileName(), QStringLiteral("--objects")},
                                      "", QStringLiteral("offscreen"));
    ASSERT_EQ(r.ExitCode, 0) << r.Errors.constData();
    ASSERT_EQ(r.Lines.size(), 3 + 1 + 1 + 1);
    EXPECT_EQ(r.Lines[1].value(QStringLiteral("panels")).toArray(), QJsonArray{QStringLiteral("PopupTextObject")});
    EXPECT_EQ(r.Lines[1].value(QStringLiteral("tool")).toInt(), 0);
    // The release opens no panel, so its line does not have the entry at all.
    EXPECT_FALSE(r.Lines[2].contains(QStringLiteral("panels")));
    EXPECT_EQ(r.Lines[3].value(QStringLiteral("type")).toString(), QStringLiteral("text"));
    const QJsonArray frame = r.Lines[3].value(QStringLiteral("frame")).toArray();
    ASSERT_EQ(frame.size(), 4);
    // The frame begins with its left and top, which are the point of the press.
    EXPECT_EQ(QPoint(frame[0].toInt(), frame[1].toInt()), QPoint(100, 80));
}

TEST_F(Overlay3DTest, ADoubleClickOnAShapeOpensItsPanelAndItsPressIsSkipped)
{
    TBitMapObject *o = w.rectangle(-1, 0.5, 0, -0.5, clBlue, 1);
    w->QuickBmpDrawing();
    const QRect before(o->FPixelRect.Left, o->FPixelRect.Top, o->FPixelRect.Right, o->FPixelRect.Bottom);
    bool shown = false;
    // Queued before the double click is sent, since the panel's loop runs inside that call. The
    // flag tells a panel that was closed from one that never opened.
    QTimer::singleShot(0, [this, &shown] {
        for (TPopupWindow *p : w->findChildren<TPopupWindow *>())
            if (p->Running()) {
                shown = true;
                QTest::keyClick(p, Qt::Key_Escape);
            }
    });
    // The middle of the rectangle, which covers columns 100 to 200 and rows 50 to 150.
    const QPointF at(150, 100);
    QMouseEvent e(QEvent::MouseButtonDblClick, at, w->ImageGraphique->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    // The event is handled before this returns, so the panel has been opened and closed by the
    // next line.
    QCoreApplication::sendEvent(w->ImageGraphique, &e);
    EXPECT_TRUE(shown);
    // The press that came with the double click started nothing: a move drags nothing.
    EXPECT_FALSE(w->IgnoreNextMouseDown);
    EXPECT_FALSE(w->Overlay.MouseButtonDown);
    EXPECT_FALSE(w->Overlay.PopupOpen);
    // The left button is reported as held, as in a real drag; a press remembered by mistake would
    // move the rectangle by 20 pixels both ways.
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 120), w->ImageGraphique->mapToGlobal(QPointF(170, 120)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ImageGraphique, &move);
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    EXPECT_EQ(QRect(o->FPixelRect.Left, o->FPixelRect.Top, o->FPixelRect.Right, o->FPixelRect.Bottom), before);
}

TEST_F(Overlay3DTest, TheSceneMenuCarriesTheEditItemsAndTheInsertCommands)
{
    sixRectangles();
    focusGraph();
    // A submenu stands in its parent as an action and is named here by its menu's object name;
    // separators are left out.
    const auto names = [](QMenu *m) {
        QStringList out;
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                out << (a->menu<QMenu *>() ? a->menu<QMenu *>()->objectName() : a->objectName());
        return out;
    };
    QStringList edit, insert;
    QAction *selectAll = nullptr, *rectangle = nullptr;
    // Takes the place of showing the menu, which would block until a choice is made. The submenus
    // are filled or refreshed on opening, so their signals are emitted before the names are read.
    w->PopupHooks.Exec = [&](QMenu *menu, QPoint) {
        auto *e = menu->findChild<QMenu *>(QStringLiteral("TBSubmenuItemPopupEdition"));
        auto *i = menu->findChild<QMenu *>(QStringLiteral("TBSubmenuItemInserer"));
        ASSERT_TRUE(e && i);
        emit e->aboutToShow();
        emit i->aboutToShow();
        edit = names(e);
        insert = names(i);
        for (QAction *a : e->actions())
            if (a->objectName() == QLatin1String("TBItemToutSelectionner1"))
                selectAll = a;
        for (QAction *a : i->actions())
            if (a->objectName() == QLatin1String("TBItemRectangleObject"))
                rectangle = a;
    };
    const auto rightClick = [this](int x, int y) {
        // No button is held any more at the release, so the set of buttons differs between the two
        // events while the button that caused them is the same.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(x, y), w->ImageGraphique->mapToGlobal(QPointF(x, y)), Qt::RightButton,
                          t == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w->ImageGraphique, &e);
        }
    };
    // Beside every rectangle: the scene menu.
    rightClick(20, 190);
    EXPECT_EQ(edit, (QStringList{QStringLiteral("TBItemcouper1"), QStringLiteral("TBItemCopier1"), QStringLiteral("coller1"),
                                 QStringLiteral("TBItemSupprimer1"), QStringLiteral("TBItemToutSelectionner1"),
                                 QStringLiteral("TBItemModifyObject"), QStringLiteral("TBItemGroupingObject"),
                                 QStringLiteral("TBItemUnGroupingObject"), QStringLiteral("TBSubmenuItemObjectOrdre"),
                                 QStringLiteral("CopierLeGraphique"), QStringLiteral("TBItemCmdExe"),
                                 QStringLiteral("TBItemCmdRaz"), QStringLiteral("TBItemUp"), QStringLiteral("TBItemDown"),
                                 QStringLiteral("TBSubmenuItemEffacerEntrees")}));
    // Unlike the edit items, whose full order is fixed above, the insert menu is only checked for
    // holding these four.
    for (const char *tool : {"TBItemTextObject", "TBItemLineObject", "TBItemArrowObject", "TBItemRectangleObject"})
        EXPECT_TRUE(insert.contains(QString::fromLatin1(tool))) << tool;
    // The items act as the window's own: all six rectangles selected, then the rectangle tool.
    ASSERT_TRUE(selectAll && rectangle);
    ASSERT_TRUE(selectAll->isEnabled());
    // The action was picked while the menu was open and is triggered after the right click has
    // ended, so the menu must outlive its own display.
    selectAll->trigger();
    QCoreApplication::processEvents();
    for (const auto &o : tables().BitMapObjects)
        EXPECT_TRUE(o->IsSelect);
    rectangle->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->MouseToolMode, 24);
    // Opened again: the same items, none twice.
    const QStringList first = edit;
    // The rectangle tool is put away so that the second right click starts from the normal mode,
    // like the first.
    w->UnCheckTBToolBarInsererItems();
    rightClick(20, 190);
    EXPECT_EQ(edit, first);
}

} // namespace
} // namespace jorvane
