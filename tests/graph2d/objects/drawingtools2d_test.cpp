// The drawing tools of the 2D window offscreen: the tool bars and the "dessiner/insérer" menu,
// arming a tool, the objects a press inserts and the release that ends the insertion, free
// shapes point by point, and the question before filling over a background picture.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "controls/popups/popupwindow.h"
#include "graphwidgets/panels/textpanel.h"
#include "graphwidgets/panels/zonepanel.h"
#include "graph2dfixture.h"
#include "platform/busycursor.h"
#include "platform/messagedialog.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

// A 401 x 301 graph of [-10, 10] x [-5, 5]: 20 world units over 400 pixels, 10 over 300.
class DrawingToolsTest : public Graph2DWindowFixture {
protected:
    // The test setup fixes the graph so that expected values can be worked out by hand: one pixel
    // is 20 / 400 = 0.05 world units across and 10 / 300 = 1/30 down. The later tests rely on
    // these limits and on this image size.
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        // The current limits and their Ref counterparts are set together. The x limits are left as
        // the base fixture gives them and only checked below.
        g.YMin = g.RefYMin = -5;
        g.YMax = g.RefYMax = 5;
        // The drawing comes after the size and the limits are set, and the bitmap is then checked
        // to have the new size.
        window->bmpDrawing();
        ASSERT_EQ(window->Core.Plot.GraphBitmap.size(), QSize(401, 301));
        ASSERT_EQ(g.XMin, -10);
        ASSERT_EQ(g.YMax, 5);
    }
    // Looks an action up by its object name among the children of the window. An unknown name is
    // reported as a failure but null is still returned, so the caller goes on with it.
    QAction *item(const char *name) const
    {
        QAction *a = window->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Calls the handler directly with the item as its sender instead of triggering the action, so
    // it also works for the hidden menu items.
    void arm(const char *name) { window->TBItemRectangleObjectToolBarClick(item(name)); }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    // The checked items of both tool bars.
    QStringList checkedItems() const
    {
        // The insert bar is read before the mouse mode bar. Comparing the result with a list of
        // one name therefore proves two things: that item is checked, and nothing else is checked
        // in either bar.
        QStringList names;
        for (QToolBar *bar : {window->TBToolbarInserer, window->TBToolbarMouseMode})
            for (QAction *a : bar->actions())
                if (a->isChecked())
                    names << a->objectName();
        return names;
    }
    // A shape of the window, 30 x 20 pixels with its top-left at the pixel.
    TBitMapObject *addShape(TBitMapObjectType kind, int X, int Y, int depth)
    {
        auto o = std::make_unique<TBitMapObject>(window, window->GraphBitmap(), kind);
        const TGraphState2D &g = window->Core.Graph;
        // The shape gets the limits of the graph first, then its rectangle in world units.
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        // World y grows upwards while pixel Y grows downwards, so a is the upper left corner with
        // the larger y. For pixel (300, 200) a is (5, -1.667) and b, 30 x 20 pixels further, is
        // (6.5, -2.333).
        const QPointF a = window->PixelToWorld(X, Y), b = window->PixelToWorld(X + 30, Y + 20);
        o->SetWorldRect(a.x(), a.y(), b.x(), b.y());
        o->IZProf = depth;
        // The table takes ownership and o is empty from here on, which is why the pointer returned
        // is read back from the table. It stays valid when the table grows, since only the owning
        // pointers move.
        tables().BitMapObjects.push_back(std::move(o));
        // The base table lists the objects of all kinds and has to be rebuilt after a direct
        // change to one of the tables.
        tables().RebuildTabBaseGraphObject();
        return tables().BitMapObjects.back().get();
    }
};

TEST_F(DrawingToolsTest, ToolBarsHoldTheToolsInOrderWithTheirHints)
{
    // The insert tool bar: codes in the order of the tools, -1 for a separator.
    const std::vector<int> order = {52, 9,  53, -1, 54, 55, 10, 11, 12, -1, 15, 16, 17, 18, -1, 19, 20, 22,
                                    -1, 24, 25, 26, 27, 28, 29, 30, 31, 32, -1, 33, 35, 36, 37, -1, 38, 39,
                                    40, 41, -1, 42, 43, 44, -1, 13, 14, -1, 45, 46, 47, 48, 49, 50, 51};
    std::vector<int> codes;
    for (QAction *a : window->TBToolbarInserer->actions()) {
        // Separators are recorded as -1, so the comparison checks the grouping of the tools as
        // well as their order.
        codes.push_back(a->isSeparator() ? -1 : a->data().toInt());
        if (!a->isSeparator()) {
            EXPECT_TRUE(a->isCheckable()) << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(codes, order);
    EXPECT_EQ(window->TBToolbarInserer->windowTitle(), QStringLiteral("Dessiner/insérer"));
    EXPECT_EQ(window->TBSubmenuItemInserer->title(), QStringLiteral("dessiner/insérer"));

    // The mouse modes: "Mode normal" checked, the group frame off until objects exist.
    QStringList modes;
    // Nothing is skipped here: a separator in this bar would add an entry and fail the comparison.
    for (QAction *a : window->TBToolbarMouseMode->actions())
        modes << a->toolTip();
    EXPECT_EQ(modes, QStringList({QStringLiteral("Mode normal"), QStringLiteral("Sélection d'un groupe d'objets"),
                                  QStringLiteral("Sélection d'une zone")}));
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});
    EXPECT_EQ(window->InsertToolItem, window->TBItemNormalMode);
    EXPECT_FALSE(window->TBItemGroupObjectToolBar->isEnabled());
    EXPECT_TRUE(window->TBItemSelectObjectToolBar->isEnabled());

    // Hints and menu captions as the user reads them (typos and the trailing blank kept).
    struct Case {
        int code;
        const char *hint, *menu;
    };
    // The hint and the menu caption are compared separately because they differ by more than the
    // capital: the polygons mention the right click only in the hint, and code 39 ends with a
    // blank only in the menu.
    const Case cases[] = {
        {15, "Dessiner une ellipse", "dessiner une ellipse"},
        {11, "Dessiner un polygone ouvert (fin avec click droit)", "dessiner un polygone ouvert"},
        {14, "Dessiner un polygone arrondi (fin avec click droit)", "dessiner un polygone arrondi"},
        {39, "Dessiner une étoile à cinq branches", "dessiner une étoile à cinq branches "},
        {47, "Dessiner un éllipsoïde de révolution", "dessiner un éllipsoïde de révolution"},
        {53, "Remplir une zone (fonctionne si l'arrière plan est uniforme dans la zone considérée)",
         "remplir une zone"},
        {52, "Insérer du texte", "insérer du texte"},
        {55, "Dessiner une flèche", "dessiner une flèche"},
    };
    for (const Case &c : cases) {
        // Both strings stay empty when no item carries the code, so a missing tool shows up as a
        // failed comparison.
        QString hint, menu;
        for (QAction *a : window->TBToolbarInserer->actions())
            if (!a->isSeparator() && a->data().toInt() == c.code)
                hint = a->toolTip();
        for (QAction *a : window->TBSubmenuItemInserer->actions())
            if (a->data().toInt() == c.code && a->isVisible())
                menu = a->text();
        EXPECT_EQ(hint, QString::fromUtf8(c.hint)) << c.code;
        EXPECT_EQ(menu, QString::fromUtf8(c.menu)) << c.code;
    }
    // The menu repeats every tool, the picture as its submenu of sources; the modes and the
    // three kinds without a tool are hidden items, those three selecting "Mode normal".
    int visible = 0;
    QStringList hidden;
    for (QAction *a : window->TBSubmenuItemInserer->actions()) {
        // The visibility flag adds 0 or 1. Separators are not filtered out, so one that is visible
        // would raise the count; the tool bar order above has 44 codes besides its -1 entries.
        visible += a->isVisible();
        if (!a->isVisible())
            hidden << a->text() + QLatin1Char('=') + QString::number(a->data().toInt());
    }
    EXPECT_EQ(visible, 44); // and the submenu of the picture sources
    EXPECT_EQ(hidden, QStringList({QStringLiteral("mode normal=0"), QStringLiteral("sélection d'une zone=1"),
                                   QStringLiteral("sélection d'un goupe d'objets=2"),
                                   QStringLiteral("dessiner un triangle équilatéral=0"),
                                   QStringLiteral("dessiner un triangle isocèle=0"),
                                   QStringLiteral("dessiner un hexagone=0")}));
}

// Each way of choosing a tool, from a tool bar, from the menu or through a hidden item, must end
// in the same state: the code set, one tool bar item checked, and that item kept in
// InsertToolItem.
TEST_F(DrawingToolsTest, ArmingChecksTheToolBarTwin)
{
    struct Case {
        const char *sender;
        int code;
        // The tool bar item expected to be checked, which is not the sender when the tool is
        // chosen from the menu.
        const char *checked;
    };
    const Case cases[] = {
        {"TBItemEllipseObjectToolBar", 15, "TBItemEllipseObjectToolBar"},
        {"TBItemRectangleObject", 24, "TBItemRectangleObjectToolBar"}, // the menu item
        {"TBItemFillZoneObject", 53, "TBItemFillZoneObjectToolBar"},
        {"TBItemSelectObject", 1, "TBItemSelectObjectToolBar"},
        {"TBItemArrowObject", 55, "TBItemArrowObjectToolBar"},
        {"TBItemEquiTriangleHObject", 0, "TBItemNoneObjectToolBar"}, // no tool of that kind
        {"TBItemNoneObject", 0, "TBItemNoneObjectToolBar"},
    };
    for (const Case &c : cases) {
        // Arming the cube first gives each case a different starting state. Without it the last
        // case would pass even if its handler did nothing, because the case before it already ends
        // in "Mode normal".
        arm("TBItemCubeObjectToolBar");
        QAction *sender = item(c.sender);
        // Hidden items cannot be triggered: their handler is called as the graph's menu would.
        if (sender == window->TBItemFillZoneObject) {
            // The fill tool's menu item has a handler of its own, so it is not sent through the
            // common one.
            window->TBItemFillZoneObjectClick(sender);
        } else if (!sender->isVisible()) {
            window->TBItemRectangleObjectToolBarClick(sender);
        } else {
            sender->trigger();
        }
        EXPECT_EQ(window->InsertToolCode, c.code) << c.sender;
        EXPECT_EQ(checkedItems(), QStringList{QString::fromLatin1(c.checked)}) << c.sender;
        // InsertToolItem holds the tool bar twin even when the menu item was the sender.
        EXPECT_EQ(window->InsertToolItem->objectName(), QString::fromLatin1(c.checked));
    }
    // An item of no tool gives "Mode normal".
    QAction stranger(QStringLiteral("autre"));
    // 24 is the code of the rectangle, yet the result is 0: the data of an action is not enough to
    // arm a tool, the action must be one of the window's own items.
    stranger.setData(24);
    window->TBItemRectangleObjectToolBarClick(&stranger);
    EXPECT_EQ(window->InsertToolCode, 0);

    // "Mode normal" frees a pending picture; another tool keeps it.
    window->PendingPicture = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
    arm("TBItemCircleObjectToolBar");
    EXPECT_NE(window->PendingPicture, nullptr);
    arm("TBItemNoneObject");
    EXPECT_EQ(window->PendingPicture, nullptr);
    // The return to "Mode normal" forgets the pending text as well.
    window->PendingText = QStringLiteral("p");
    window->UnCheckTBToolBarInsererItems();
    EXPECT_TRUE(window->PendingText.isEmpty());
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});
}

// The mapping is x = -10 + X / 20 and y = 5 - Y / 30, so pixel (300, 240) gives (5, -3). The
// corners (0, 0) and (400, 300) fall exactly on the limits because 401 x 301 pixels span 400 x 300
// steps.
TEST_F(DrawingToolsTest, PixelsMapToTheWorld)
{
    struct Case {
        int X, Y;
        double x, y;
    };
    const Case cases[] = {{0, 0, -10, 5}, {400, 300, 10, -5}, {100, 150, -5, 0}, {200, 75, 0, 2.5},
                          {300, 240, 5, -3}};
    for (const Case &c : cases) {
        const QPointF w = window->PixelToWorld(c.X, c.Y);
        EXPECT_NEAR(w.x(), c.x, 1e-12) << c.X;
        EXPECT_NEAR(w.y(), c.y, 1e-12) << c.Y;
    }
}

// Follows one insertion through both halves: the press creates the object and starts dragging its
// lower right corner, the release gives it its final size, selects it and drops the tool.
TEST_F(DrawingToolsTest, ARectangleIsInsertedAtThePressAndSelectedAtTheRelease)
{
    // A shape at depth 3 is placed first so that the depth of the new one can be told: it must
    // come out one above the highest, at 4.
    addShape(botEllipse, 300, 200, 3);
    ASSERT_EQ(window->MaxObjectLevel(), 3);
    arm("TBItemRectangleObjectToolBar");
    window->InsertObject(100, 100);
    ASSERT_EQ(tables().BitMapObjects.size(), 2u);
    TBitMapObject *o = tables().BitMapObjects[1].get();
    EXPECT_EQ(o->BitMapObjectType, botRectangle);
    EXPECT_EQ(o->FPixelRect.Left, 100);
    EXPECT_EQ(o->FPixelRect.Top, 100);
    EXPECT_NEAR(o->FWorldRect.Left, -5, 1e-12);
    // Pixel row 100 lies 100 / 30 = 3.333 units below the top limit of 5, so the top edge is at
    // about 1.667.
    EXPECT_NEAR(o->FWorldRect.Top, 5 - 100.0 / 30, 1e-12);
    EXPECT_EQ(o->IZProf, 4);
    EXPECT_TRUE(o->BottomRightStartDragging);
    EXPECT_EQ(window->InsertedObject, o);
    EXPECT_EQ(window->BitMapDragPoint.X, 100);
    EXPECT_EQ(window->BitMapDragPoint.Y, 100);
    // These flags make the following mouse moves resize the new object instead of starting another
    // action.
    EXPECT_TRUE(window->MouseDragging && window->ObjectInteraction && window->FirstMoveAfterInsert);
    EXPECT_TRUE(window->InsertionDone);
    EXPECT_FALSE(o->IsSelect);
    EXPECT_TRUE(window->TBItemGroupObjectToolBar->isEnabled());

    // Released where it was pressed: the default size of the kind, selected, "Mode normal".
    window->EndInsertion(100, 100);
    const TShapeKindParam &kind = window->GraphParam().ShapeKinds[botRectangle];
    // Right and Bottom are the last pixels inside the rectangle, hence the -1: a kind 40 pixels
    // wide with its left at 100 ends at 139.
    EXPECT_EQ(o->FPixelRect.Right - o->FPixelRect.Left, kind.Width - 1);
    EXPECT_EQ(o->FPixelRect.Bottom - o->FPixelRect.Top, kind.Height - 1);
    EXPECT_TRUE(o->IsSelect);
    EXPECT_FALSE(tables().BitMapObjects[0]->IsSelect);
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});
    EXPECT_EQ(window->InsertedObject, nullptr);
    EXPECT_FALSE(window->InsertionDone);
}

// Covers the picture tool without and then with a pending picture. In both cases the press counts
// as done, so that the release can go back to "Mode normal".
TEST_F(DrawingToolsTest, ThePictureToolInsertsThePendingPictureOnly)
{
    // The code is set directly, without going through the handler that checks the items.
    window->InsertToolCode = 9;
    window->InsertObject(10, 20);
    EXPECT_TRUE(tables().BitMapObjects.empty());
    // Nothing was created, but the insertion is still marked as done; the release relies on this
    // to reset the tool.
    EXPECT_TRUE(window->InsertionDone);
    window->EndInsertion(10, 20);
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});

    window->InsertToolCode = 9;
    window->PendingPicture = std::make_unique<QImage>(30, 20, QImage::Format_RGB32);
    window->PendingPicture->fill(Qt::red);
    // The new picture's editor panel opens: it is closed at once.
    QTimer::singleShot(0, [this] {
        // Queued before InsertObject because that call opens the panel and the event loop then
        // delivers this. Only a running popup gets the key; the idle ones are passed over.
        for (TPopupWindow *p : window->findChildren<TPopupWindow *>())
            if (p->Running())
                QTest::keyClick(p, Qt::Key_Escape);
    });
    window->InsertObject(10, 20);
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    TBitMapObject *o = tables().BitMapObjects[0].get();
    EXPECT_EQ(o->BitMapObjectType, botBitMap);
    EXPECT_EQ(o->FPixelRect.Left, 10);
    EXPECT_EQ(o->FPixelRect.Top, 20);
    // The pending picture is used up by the insertion, so a second press would have none left to
    // insert.
    EXPECT_EQ(window->PendingPicture, nullptr);
    // Unlike a rectangle, a picture does not start a resize by dragging, since its size comes from
    // the image.
    EXPECT_FALSE(window->ObjectInteraction);
    window->EndInsertion(10, 20);
    EXPECT_TRUE(o->IsSelect);
}

// A free shape is built over several presses. The first calls InsertObject and then
// AddFreePolygonVertex with true, the later ones only AddFreePolygonVertex with false, until
// FinishFreePolygon or the hundredth vertex ends it.
TEST_F(DrawingToolsTest, AFreePolygonTakesAVertexPerPressUpToAHundred)
{
    arm("TBItemFreePolygonObjectToolBar");
    window->InsertObject(50, 60);
    window->AddFreePolygonVertex(50, 60, true);
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    TBitMapObject *o = tables().BitMapObjects[0].get();
    EXPECT_EQ(o->BitMapObjectType, botFreePolygon);
    EXPECT_TRUE(window->CreatingFreePolygon);
    EXPECT_EQ(o->ParamArray.size(), 2u); // the press point and the one following the mouse
    EXPECT_TRUE(o->ParamArrayStartDragging);
    EXPECT_EQ(o->FDragPointIndex, 1);
    // The release leaves the building on, the tool still checked.
    window->EndInsertion(50, 60);
    EXPECT_TRUE(window->CreatingFreePolygon);
    // The code is already 0 while the item is still checked. During the building it is
    // CreatingFreePolygon, not the code, that tells a shape is in progress.
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemFreePolygonObjectToolBar")});
    for (int k = 0; k < 3; ++k) {
        window->AddFreePolygonVertex(60 + 10 * k, 90, false);
        // Each press fixes the point that followed the mouse and appends a new one, which becomes
        // the dragged point. The dragged index is thus the last one: for k = 0 there are 3 points
        // and the index is 2.
        EXPECT_EQ(o->ParamArray.size(), size_t(3 + k));
        EXPECT_EQ(o->FDragPointIndex, 2 + k);
        EXPECT_EQ(window->BitMapDragPoint.X, 60 + 10 * k);
    }
    window->FinishFreePolygon();
    EXPECT_FALSE(window->CreatingFreePolygon);
    EXPECT_FALSE(o->StartCreatingFreePolygon);
    EXPECT_FALSE(o->ParamArrayStartDragging);
    EXPECT_TRUE(o->IsSelect);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});

    // A second one: the 100th vertex ends it by itself.
    arm("TBItemFreeSPolyLineObjectToolBar");
    window->InsertObject(20, 20);
    window->AddFreePolygonVertex(20, 20, true);
    window->EndInsertion(20, 20);
    TBitMapObject *p = tables().BitMapObjects.back().get();
    // The array is one point ahead of the presses: 2 points after the first press, and 98 more
    // from presses 2 to 99 make 100.
    for (int press = 2; press < 100; ++press)
        window->AddFreePolygonVertex(20 + press, 20, false);
    EXPECT_TRUE(window->CreatingFreePolygon);
    EXPECT_EQ(p->ParamArray.size(), 100u);
    // The hundredth press fixes the last point and appends none, so the size stays at 100 and the
    // building ends without FinishFreePolygon being called here.
    window->AddFreePolygonVertex(150, 20, false);
    EXPECT_FALSE(window->CreatingFreePolygon);
    EXPECT_FALSE(p->StartCreatingFreePolygon);
    EXPECT_EQ(p->ParamArray.size(), 100u);
    EXPECT_TRUE(p->IsSelect);
    EXPECT_FALSE(o->IsSelect);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});
}

// The flag CreatingFreePolygon can outlive the shape it refers to. Both ways out are tried:
// another press, and the choice of another tool.
TEST_F(DrawingToolsTest, AFreeShapeTakenAwayEndsTheBuilding)
{
    for (bool byTool : {false, true}) {
        arm("TBItemFreePolyLineObjectToolBar");
        window->InsertObject(50, 60);
        window->AddFreePolygonVertex(50, 60, true);
        window->EndInsertion(50, 60);
        ASSERT_TRUE(window->CreatingFreePolygon);
        // Erased while it was built.
        tables().BitMapObjects.pop_back();
        // The rebuild is needed at once, as the base table would otherwise keep a pointer to the
        // destroyed shape.
        tables().RebuildTabBaseGraphObject();
        if (byTool) {
            arm("TBItemEllipseObjectToolBar");
            EXPECT_EQ(window->InsertToolCode, 15); // the new tool stays armed
        } else {
            // The press finds no shape to extend: it ends the building and must not create a new
            // one.
            window->AddFreePolygonVertex(70, 80, false);
            EXPECT_TRUE(tables().BitMapObjects.empty());
        }
        EXPECT_FALSE(window->CreatingFreePolygon) << byTool;
    }
}

// The window holds at most one selection band. Two are drawn in turn, and after the second the
// base table must still contain a single one.
TEST_F(DrawingToolsTest, ASecondRubberBandReplacesTheFirst)
{
    for (const QPoint at : {QPoint(20, 30), QPoint(200, 100)}) {
        window->TBItemSelectObjectToolBar->trigger();
        window->InsertObject(at.x(), at.y());
        // The pointer is read again in each pass because the second insertion replaces the band of
        // the first.
        TSelectObject *band = tables().SelectObject.get();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(window->InsertedObject, band);
        EXPECT_EQ(band->FPixelRect.Left, at.x());
        EXPECT_EQ(band->FPixelRect.Top, at.y());
        EXPECT_TRUE(band->BottomRightStartDragging);
        const auto bands = std::count_if(tables().TabBaseGraphObject.begin(), tables().TabBaseGraphObject.end(),
                                         [](const TBaseGraphObject *o) { return o->GraphObjectType == gotSelectObject; });
        EXPECT_EQ(bands, 1);
        window->EndInsertion(at.x(), at.y());
        EXPECT_TRUE(band->IsSelect);
    }
    EXPECT_TRUE(tables().BitMapObjects.empty());
}

TEST_F(DrawingToolsTest, LinesGroupFramesAndTexts)
{
    // A line starts at the press, its end following the mouse.
    arm("TBItemLineObjectToolBar");
    window->InsertObject(40, 50);
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    TArrowObject *line = tables().ArrowObjects[0].get();
    // Column 40 is 40 x 0.05 = 2 units right of the left limit, hence -8; row 50 gives 5 - 1.667 =
    // 3.333.
    EXPECT_NEAR(line->FXStart, -8, 1e-12);
    EXPECT_NEAR(line->FYStart, 5 - 50.0 / 30, 1e-12);
    EXPECT_EQ(window->ArrowDragPoint.X, 40);
    EXPECT_EQ(window->ArrowDragPoint.Y, 50);
    // Lines and arrows share the table ArrowObjects and are told apart by LineStyle.
    EXPECT_EQ(line->LineStyle, lsLine);
    EXPECT_TRUE(line->StartEndDragging);
    window->EndInsertion(40, 50);
    EXPECT_TRUE(line->IsSelect);

    // A group frame is drawn, not yet a group.
    window->TBItemGroupObjectToolBar->trigger();
    // The group item is disabled on an empty graph, so this step depends on the line inserted
    // above.
    EXPECT_EQ(window->InsertToolCode, 2);
    window->InsertObject(10, 10);
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    TGroupObject *frame = tables().GroupObjects[0].get();
    EXPECT_TRUE(frame->FCreating);
    EXPECT_TRUE(frame->BottomRightStartDragging);
    EXPECT_EQ(window->GroupDragPoint.X, 10);
    EXPECT_EQ(window->GroupDragPoint.Y, 10);
    window->EndInsertion(10, 10);
    // The unfinished frame is removed by hand so that it plays no part in the text steps; the
    // pointer frame must not be used after this.
    tables().GroupObjects.clear();
    tables().RebuildTabBaseGraphObject();

    // A text at its anchor, selected at the release; one that shows nothing (no text, no
    // background, no border) is taken back at once. The text's editor opens on each new text:
    // the user closes it at once.
    auto *closer = new QTimer(window);
    // An interval of 0 fires on each turn of the event loop. The timer repeats, so it can close
    // the editor whichever pass of the loop below opens it.
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, window, [this] {
        for (auto *panel : window->findChildren<TPopupTextObject *>())
            if (panel->Running())
                QTest::keyClick(panel, Qt::Key_Escape);
    });
    closer->start();
    for (const QString &text : {QStringLiteral("sa"), QString()}) {
        arm("TBItemTextObjectToolBar");
        window->GraphParam().TextStyle.Text = {}; // no default text either
        window->PendingText = text;
        window->InsertObject(120, 90);
        // One text is expected in both passes: the first adds "sa", the second adds an empty text
        // that is taken back at once. Index 0 is therefore "sa" both times.
        EXPECT_EQ(tables().TextObjects.size(), 1u) << text.toStdString();
        EXPECT_TRUE(window->PendingText.isEmpty());
        TTextObject *o = tables().TextObjects[0].get();
        EXPECT_EQ(window->InsertedObject, text.isEmpty() ? nullptr : o);
        window->EndInsertion(120, 90);
        // In the second pass o is still the text "sa", which was selected at the end of the first
        // pass. The check shows that it has lost its selection although the new text did not
        // survive.
        EXPECT_EQ(o->IsSelect, !text.isEmpty());
    }
    delete closer;
    const TTextObject *o = tables().TextObjects[0].get();
    EXPECT_EQ(o->Left, 120);
    EXPECT_EQ(o->Top, 90);
    EXPECT_EQ(o->Text, QStringLiteral("sa"));
}

TEST_F(DrawingToolsTest, SelectionHelpersAndLookUps)
{
    // The background goes in first and so takes index 0, with the square at 1 and the cross at 2.
    auto background = std::make_unique<TBitMapObject>(window, window->GraphBitmap(), botGraphBackground);
    tables().BitMapObjects.push_back(std::move(background));
    addShape(botSquare, 10, 10, 1);
    addShape(botCross, 60, 10, 2);
    tables().TextObjects.push_back(std::make_unique<TTextObject>(window, window->GraphBitmap(), QStringLiteral("q")));
    tables().RebuildTabBaseGraphObject();
    window->SelectAllImageObjects();
    EXPECT_FALSE(tables().BitMapObjects[0]->IsSelect); // the graph background is never selected
    EXPECT_TRUE(tables().BitMapObjects[1]->IsSelect && tables().BitMapObjects[2]->IsSelect);
    EXPECT_TRUE(tables().TextObjects[0]->IsSelect);
    window->UnselectImageObjects();
    for (const auto &o : tables().BitMapObjects) {
        EXPECT_FALSE(o->IsSelect);
    }
    EXPECT_FALSE(tables().TextObjects[0]->IsSelect);

    // The depth table lists the three shapes, then the text.
    struct Case {
        int index;
        TGraphObjectType kind;
        int expected;
    };
    // The look-up turns a position in the depth table into an index in the table of the object's
    // own kind: position 3 is the text, the first of its kind, so it gives 0. A kind that does not
    // match, or a position outside the table such as 4 or -1, gives -1.
    const Case cases[] = {{2, gotBitMapObject, 2}, {3, gotTextObject, 0}, {3, gotBitMapObject, -1},
                          {4, gotTextObject, -1},  {-1, gotBitMapObject, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(window->FindIOriginInTabBase(c.index, c.kind), c.expected) << c.index;
    }

    QAction *picture = item("TBSubmenuItemBitMapObjectToolBar");
    // Counted before the two entries are added, so "sa" stands at index sources and "sb" at
    // sources + 1 however many sources the menu already has.
    const int sources = int(picture->menu()->actions().size());
    picture->menu()->addAction(QStringLiteral("m"))->setObjectName(QStringLiteral("sa"));
    picture->menu()->addAction(QStringLiteral("w"))->setObjectName(QStringLiteral("sb"));
    EXPECT_EQ(window->IndiceFromItemName(picture, QStringLiteral("sb")), sources + 1);
    // The name is matched with its case, and a name that is not found gives -1.
    EXPECT_EQ(window->IndiceFromItemName(picture, QStringLiteral("SB")), -1);
    EXPECT_EQ(window->IndiceFromItemName(window->TBItemNormalMode, QStringLiteral("sa")), -1);
}

// The fill tool over a background picture asks first, and the answer given is the one kept.
class FillWarningTest : public DrawingToolsTest {
protected:
    // The base setup runs first because the timer below needs the window as its parent.
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The remembered answer is written to the settings, so they are directed to a file in the
        // temporary directory that goes away with the test.
        setSettingsFileForTests(dir.filePath(QStringLiteral("jorvane.ini")));
        RegisterDontShowAgainDialog(22, QStringLiteral("DSADialog22"), QStringLiteral("WarningFillZone"));
        // Replaces the dialogs of the base fixture so that the question becomes a real
        // QMessageBox, which the runner set by answer() then receives.
        setDialogs(&screen);
        // The zone's editor opens on each new or modified zone: the user closes it at once.
        auto *closer = new QTimer(window);
        // Unlike the closer of the text test, this one runs for the whole test; the window owns it
        // and deletes it.
        closer->setInterval(0);
        QObject::connect(closer, &QTimer::timeout, window, [this] {
            for (auto *panel : window->findChildren<TPopupFillZoneObject *>())
                if (panel->isVisible())
                    QTest::keyClick(panel, Qt::Key_Escape);
        });
        closer->start();
    }
    // Everything global that SetUp or answer() changed is put back before the base teardown. The
    // order matters for lifetimes: screen, dir and the runner's captured this all belong to the
    // fixture and end with it.
    void TearDown() override
    {
        setDialogs(&dialogs);
        setMessageBoxRunner(nullptr);
        FreeDontShowAgainDialogs();
        setSettingsFileForTests(QString());
        DrawingToolsTest::TearDown();
    }
    // Installs a runner that replies in place of the user without showing the box. It counts the
    // questions and keeps the last text and caption for the checks.
    void answer(QMessageBox::StandardButton button, bool tick)
    {
        setMessageBoxRunner([this, button, tick](QMessageBox &box) {
            ++shown;
            text = box.text();
            caption = box.windowTitle();
            // The box must have a check box when tick is set, as the pointer is used without a
            // test.
            if (tick)
                box.checkBox()->setChecked(true);
            return int(button);
        });
    }
    // The fill the user chose last time: solid green (the editor stores it).
    void press()
    {
        TFillZoneStyleParam &style = window->GraphParam().FillZoneStyle;
        style.BkgStyle = bksColor;
        style.BrushStyle = mbsSolid;
        style.StyleColor = green;
        item("TBItemFillZoneObjectToolBar")->trigger();
        // Pixel (250, 100) is the world point (2.5, 1.667), inside the upper right quarter. No
        // release follows, so what the tests see is the result of the press alone.
        window->InsertObject(250, 100);
    }
    const TColor green = RGBColor(1, 200, 3);
    QTemporaryDir dir;
    QtDialogs screen;
    // Counts over the whole test and is not reset: an unchanged value after a press means that no
    // question was asked.
    int shown = 0;
    QString text, caption;
};

// Goes through the states of the question in order: no background picture, a first No with the box
// ticked, the remembered No, and a Yes after the reset. Each step depends on what the one before
// left behind.
TEST_F(FillWarningTest, NoLeavesNoZoneAndIsRemembered)
{
    // Without a background picture the zone goes in without a question, filled.
    press();
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    const TPoint seed = tables().FillZoneObjects[0]->GetSeedPixel();
    EXPECT_EQ(seed.X, 250);
    EXPECT_EQ(seed.Y, 100);
    // The quarter of the graph right of the y axis (column 200) and above the x axis (row 150).
    const QImage &img = window->Core.Plot.GraphBitmap;
    EXPECT_EQ(PixelColour(img, 300, 60), green);
    EXPECT_EQ(PixelColour(img, 380, 20), green);
    // These two points lie across the y axis and across the x axis from the seed: the drawn axes
    // stop the fill.
    EXPECT_NE(PixelColour(img, 100, 60), green);
    EXPECT_NE(PixelColour(img, 300, 250), green);
    // Emptied so that the later checks on the table tell whether the next press added a zone.
    tables().FillZoneObjects.clear();

    tables().BitMapObjects.push_back(
        std::make_unique<TBitMapObject>(window, window->GraphBitmap(), botGraphBackground));
    tables().RebuildTabBaseGraphObject();
    answer(QMessageBox::No, true);
    press();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, QStringLiteral("Attention!"));
    EXPECT_EQ(text, QStringLiteral("Vous êtes sur le point de remplir une zone du graphique.\n\rPour obtenir le "
                                   "remplissage souhaité, l'arrière plan du graphique\n\rdoit être uniforme dans "
                                   "la zone que vous souhaitez remplir!\n\r\rEtes-vous sûr de vouloir continuer?"));
    EXPECT_TRUE(tables().FillZoneObjects.empty());
    // Refusing the question drops the tool at the press itself, without waiting for a release.
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("TBItemNoneObjectToolBar")});
    int stored = 0;
    EXPECT_TRUE(IsDontShowAgainSilenced(22, &stored));
    // The answer is stored as an mr code and not as the QMessageBox button that the runner
    // returned.
    EXPECT_EQ(stored, mrNo);
    // Silenced: the remembered No answers without showing anything.
    press();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tables().FillZoneObjects.empty());

    // Yes lets the zone in.
    ResetDontShowAgainStates();
    answer(QMessageBox::Yes, false);
    // The box is not ticked this time, and the count goes from 1 to 2 because the reset made the
    // question appear again.
    press();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(tables().FillZoneObjects.size(), 1u);
}

// The modify command acts on the picked zone and looks at its fill once the editor is closed: a
// zone that still paints something is kept, one that paints nothing is removed.
TEST_F(FillWarningTest, TheZoneEditorKeepsOnlyAZoneThatStillFills)
{
    press();
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    window->UpdateRegions();
    EXPECT_EQ(PixelColour(window->Core.Plot.GraphBitmap, 300, 60), green);
    // The command takes its zone from this index, which a click on the graph would normally set.
    window->GraphPick.FillZoneIndex = 0;
    window->TBItemFillZoneObjectModify->trigger();
    ASSERT_EQ(tables().FillZoneObjects.size(), 1u);
    // Left without a fill in the editor: the zone goes.
    tables().FillZoneObjects[0]->SetBrushStyle(mbsClear);
    // Both the brush and the background have to be clear for the zone to paint nothing.
    tables().FillZoneObjects[0]->SetBkgStyle(bksClear);
    window->TBItemFillZoneObjectModify->trigger();
    EXPECT_TRUE(tables().FillZoneObjects.empty());
    // No zone picked: nothing happens.
    window->TBItemFillZoneObjectModify->trigger();
    EXPECT_TRUE(tables().FillZoneObjects.empty());
}

} // namespace
