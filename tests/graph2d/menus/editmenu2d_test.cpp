// The Edit menu of the 2D window: grouping, dissolving and modifying selected objects, the
// changing captions of the Edit items, copy, paste and delete through the clipboard, the
// picture sources and the graph picture without selection marks; and the keys of the window's
// items, pressed without opening any menu. Objects are built in the window's tables; the graph
// is focused as a click would focus it, items are triggered and the queued commands run by
// processing the events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <vector>

#include "graphwidgets/documents/pictureopen.h"
#include "graphwidgets/panels/textpanel.h"
#include "controls/widgets/recentfilelist.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcompositehost.h"
#include "platform/messagedialog.h"
#include "platform/objectclipboard.h"
#include "settings/registrystore.h"
#include "platform/richprint.h"

#include <QPrintDialog>

using namespace jorvane;

namespace {

// These names serve both to look for a block on the clipboard and, for the group, to put one
// there. They have to match the names the window writes under, otherwise the checks that a format
// is absent would pass for the wrong reason.
const QString GroupFormat = QStringLiteral("CF_MYGROUPOBJECTVS1P1");
const QString TextFormat = QStringLiteral("CF_MYTEXTOBJECTVS1P1");

bool clipboardHolds(const QString &format)
{
    // Qt may give no mime data at all, so a null pointer counts as "not held". Only the presence
    // of the format is tested, not whether its block can be read.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(PrivateClipboardMimeType(format));
}

// 401 x 301 pixels of [-10, 10] x [-5, 5]: a pixel is 1/20 of a unit across and 1/30 up. No
// grid and no axes: what is not an object is white.
class EditMenu2DTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything below works on its window.
        Graph2DWindowFixture::SetUp();
        // The counter takes the place of the program's host, so a test can read how often the work
        // was reported modified. It is a member of the fixture and must be unregistered before the
        // fixture goes.
        SetCFcompositeHost(&modified);
        // This writes through the returned reference into a value that outlasts a single test. The
        // picture dialog test leaves it at "png", so each test is put back to "jpg" here.
        DefaultPictureExt() = QStringLiteral("jpg");
        directories().reset();
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        // With these bounds a world point converts by hand: pixel x is (x + 10) * 20 and pixel y
        // is (5 - y) * 30. The point (-8, 3) therefore falls on pixel (40, 60). The pixel numbers
        // in the tests depend on these bounds and on the image size.
        g.XMin = -10;
        g.XMax = 10;
        g.YMin = -5;
        g.YMax = 5;
        g.BGrid = false;
        g.BShowRepere = false;
        window->Redraw();
        // Reset after the resizing and the redraw, so that nothing they report is counted against
        // the test.
        modified.count = 0;
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The runners are lambdas that capture locals of a test by reference. They are removed
        // before anything else is torn down, so that no later dialog or panel calls into a
        // finished test.
        SetPictureDialogRunner(nullptr);
        TFGraphiques::SetObjectPopupRunner(nullptr);
        window->Core.Objects().ClearObjects();
        // Commands still queued by the test run here, while the window and the counter both exist.
        // The host is cleared only after that, and the base fixture goes last.
        QCoreApplication::processEvents();
        SetCFcompositeHost(nullptr);
        directories().reset();
        Graph2DWindowFixture::TearDown();
    }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    QImage &picture() { return *window->GraphBitmap(); }

    // A red rectangle of world corners (x, top) and (x + 1, top - 2).
    TBitMapObject *rectangle(double x, double top)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetWorldRect(x, top, x + 1, top - 2);
        o->SetBkgBrushStyleColor(clRed);
        o->SetCopyMode(cmmSrcCopy);
        // The address is taken before the move, which leaves the smart pointer empty. The table
        // owns the object; the raw pointer stays good while ownership passes between the window
        // and a group, and the tests use it to tell a moved object from a copy.
        TBitMapObject *made = o.get();
        tables().BitMapObjects.push_back(std::move(o));
        // The push goes into the table of this type only. The common depth table has to be rebuilt
        // for the new object to appear in it, and the other helpers end the same way.
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    TTextObject *label(double x, double y)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        // The caption is fixed so that the copy and paste test can recognise the text when it
        // comes back.
        auto o = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Wq"));
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetPosition(x, y);
        TTextObject *made = o.get();
        tables().TextObjects.push_back(std::move(o));
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    // A line from (x, y) to (x + 1, y + 1.5).
    TArrowObject *line(double x, double y)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TArrowObject>(&host, host.GraphBitmap());
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetPoints(x, y, x + 1, y + 1.5);
        TArrowObject *made = o.get();
        tables().ArrowObjects.push_back(std::move(o));
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    TSelectObject *rubberBand(double left, double top, double right, double bottom)
    {
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TSelectObject>(window, window->GraphBitmap());
        // A day, 86,400,000 ms, so the band's timer does not fire during a test and cannot alter
        // the picture between two captures that are compared.
        o->FTimer->setInterval(24 * 3600 * 1000);
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetWorldRect(left, top, right, bottom);
        TSelectObject *made = o.get();
        // There is a single slot for the band, not a list: a second call destroys the band made by
        // the first, and the pointer returned for that one is then dangling.
        tables().SelectObject = std::move(o);
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    // The window shown and active, the graph focused as after a click on it.
    void focusGraph()
    {
        // Keyboard focus can only be checked once the window is active, hence the wait before the
        // focus is set. A failed assertion returns from this helper alone; the calling test
        // carries on.
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->SetEditKeyReceiverFocused();
        ASSERT_TRUE(window->EditKeyReceiver->hasFocus());
    }
    // An item clicked: its command runs once the menu would have closed.
    static void trigger(QAction *item)
    {
        // Triggering a disabled action does nothing and says nothing, so without this check a
        // wrongly disabled item would only show up later as a missing effect.
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        item->trigger();
        QCoreApplication::processEvents();
    }
    // The Edit menu opening.
    void openEditMenu() { emit window->TBSubMenuItemEdition->aboutToShow(); }
    // The graph with nothing selected and no frame.
    QImage cleanPicture()
    {
        // This changes the window as well as reading it: the selection is gone afterwards. Tests
        // call it before they select anything, or select again after it.
        window->UnSelectImageObjectsWithoutDrawing();
        window->SetGraphSelected(false);
        window->RedrawObjects();
        // The copy is needed because later redraws paint into the same bitmap.
        return picture().copy();
    }
    // Takes a snapshot of the addresses in a table, in order and without owning anything. Two
    // equal snapshots mean the same objects in the same order, not merely as many of them.
    template <class List>
    static std::vector<const void *> pointers(const List &list)
    {
        std::vector<const void *> p;
        for (const auto &o : list)
            p.push_back(o.get());
        return p;
    }
    ModifiedCounter modified;
};

// ---------------------------------------------------------------- grouping and dissolving

TEST_F(EditMenu2DTest, AShapeAndATextMakeOneGroupAndTheWorkIsModified)
{
    TBitMapObject *shape = rectangle(-8, 3);
    TTextObject *text = label(4, -2);
    TBitMapObject *other = rectangle(0, 3);
    shape->IsSelect = text->IsSelect = true;
    // A selected group frame with no members does not count towards the two.
    tables().GroupObjects.push_back(std::make_unique<TGroupObject>(window, window->GraphBitmap()));
    tables().GroupObjects.back()->IsSelect = true;
    tables().RebuildTabBaseGraphObject();
    // Three objects carry the flag here, the shape, the text and the empty frame, yet the count is
    // 2.
    EXPECT_EQ(window->SelectedObjectCount(), 2);

    // The command is called directly with its item as sender, which bypasses the enabled state and
    // the queue, so the result can be checked on the next line.
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);

    // One group, not two: the empty frame has gone and only the new group is left.
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    const TGroupObject &group = *tables().GroupObjects.front();
    ASSERT_EQ(group.FShapes.size(), 1u);
    ASSERT_EQ(group.FTexts.size(), 1u);
    // Comparing addresses shows that the members were moved into the group and not copied.
    EXPECT_EQ(group.FShapes.front().get(), shape);
    EXPECT_EQ(group.FTexts.front().get(), text);
    EXPECT_TRUE(group.IsSelect);
    EXPECT_TRUE(tables().TextObjects.empty());
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    EXPECT_EQ(tables().BitMapObjects.front().get(), other);
    // Grouping reports one modification however many objects it takes in.
    EXPECT_EQ(modified.count, 1);
}

TEST_F(EditMenu2DTest, FewerThanTwoSelectedObjectsGroupNothing)
{
    // Each case stays below two countable objects. In the last one two flags are set, but the
    // empty frame adds nothing, so the count is 1 and the command must leave even that frame in
    // place.
    struct Case {
        const char *name;
        int selectedShapes;
        bool emptyGroupSelected;
    };
    for (const Case &c : {Case{"nothing", 0, false}, Case{"one shape", 1, false},
                          Case{"one shape and an empty group", 1, true}}) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so each starts from empty tables. The counter is cleared
        // after the objects, which keeps anything the clearing reports out of the result.
        window->Core.Objects().ClearObjects();
        modified.count = 0;
        TBitMapObject *a = rectangle(-8, 3);
        rectangle(-4, 3);
        // Only zero or more than zero matters here: the second rectangle is never selected,
        // whatever the number in the case.
        a->IsSelect = c.selectedShapes > 0;
        if (c.emptyGroupSelected) {
            // A group frame drawn round nothing: dropped by nobody but the grouping itself.
            tables().GroupObjects.push_back(std::make_unique<TGroupObject>(window, window->GraphBitmap()));
            tables().GroupObjects.back()->IsSelect = true;
        }
        // Taken after the optional frame was added, so the expected number is 0 for the first two
        // cases and 1 for the last.
        const size_t groups = tables().GroupObjects.size();
        window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
        EXPECT_EQ(tables().GroupObjects.size(), groups);
        EXPECT_EQ(tables().BitMapObjects.size(), 2u);
        EXPECT_EQ(modified.count, 0);
    }
}

TEST_F(EditMenu2DTest, AGroupGroupedWithAShapeIsNestedAndLeavesTheWindowsGroups)
{
    TBitMapObject *a = rectangle(-8, 3);
    TBitMapObject *b = rectangle(-6, 3);
    a->IsSelect = b->IsSelect = true;
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    // Keeps the address of the first group, to find it again once it is owned by the outer one.
    TGroupObject *inner = tables().GroupObjects.front().get();
    TTextObject *text = label(4, -2);
    // Grouping leaves the new group selected. The selection is cleared and set by hand, so the
    // second grouping depends only on the two flags on the next line.
    window->UnSelectImageObjectsWithoutDrawing();
    inner->IsSelect = text->IsSelect = true;

    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);

    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    const TGroupObject &outer = *tables().GroupObjects.front();
    ASSERT_EQ(outer.FGroups.size(), 1u);
    // The inner group is the same object as before, and still has its two shapes below: nesting
    // neither copies a group nor opens it up.
    EXPECT_EQ(outer.FGroups.front().get(), inner);
    EXPECT_EQ(outer.FTexts.size(), 1u);
    EXPECT_EQ(inner->FShapes.size(), 2u);
}

TEST_F(EditMenu2DTest, DissolvingTwoGroupsDissolvesBothAndANestedGroupStays)
{
    // First group: two shapes, then nested with a text into an outer group; second group: a
    // line and a shape.
    TBitMapObject *a = rectangle(-8, 3);
    TBitMapObject *b = rectangle(-6, 3);
    a->IsSelect = b->IsSelect = true;
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
    TGroupObject *nested = tables().GroupObjects.front().get();
    TTextObject *text = label(4, -2);
    window->UnSelectImageObjectsWithoutDrawing();
    nested->IsSelect = text->IsSelect = true;
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
    TArrowObject *arrow = line(-2, -3);
    TBitMapObject *c = rectangle(6, 3);
    // The outer group is still selected from the grouping just above. Without this line it would
    // be drawn into the next group and the window would end with one group instead of two.
    window->UnSelectImageObjectsWithoutDrawing();
    arrow->IsSelect = c->IsSelect = true;
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
    ASSERT_EQ(tables().GroupObjects.size(), 2u);
    // The last grouping left only its own group selected, so both flags are set here to make a
    // single command deal with two groups.
    for (const auto &g : tables().GroupObjects)
        g->IsSelect = true;
    // The three groupings above were reported too. From zero, the 1 expected below belongs to the
    // dissolving alone.
    modified.count = 0;

    window->TBItemUnGroupingObjectClick(window->TBItemUnGroupingObject);

    // Both dissolved; the nested group is back in the window, still holding its two shapes.
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    // Only the outer level is opened. The nested group comes back whole, which is why its shapes a
    // and b are not in the window's own table below.
    EXPECT_EQ(tables().GroupObjects.front().get(), nested);
    EXPECT_EQ(nested->FShapes.size(), 2u);
    ASSERT_EQ(tables().TextObjects.size(), 1u);
    EXPECT_EQ(tables().TextObjects.front().get(), text);
    ASSERT_EQ(tables().ArrowObjects.size(), 1u);
    EXPECT_EQ(tables().ArrowObjects.front().get(), arrow);
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    EXPECT_EQ(tables().BitMapObjects.front().get(), c);
    EXPECT_EQ(modified.count, 1);
    // Every object is in the depth table once, with distinct depths.
    tables().RebuildTabBaseGraphObject();
    // The four are the nested group, the text, the line and the shape c. The two shapes inside the
    // nested group do not count, being reached through their group.
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 4u);

    // Nothing selected: nothing dissolved, nothing modified.
    window->UnSelectImageObjectsWithoutDrawing();
    modified.count = 0;
    window->TBItemUnGroupingObjectClick(window->TBItemUnGroupingObject);
    EXPECT_EQ(tables().GroupObjects.size(), 1u);
    EXPECT_EQ(modified.count, 0);
}

TEST_F(EditMenu2DTest, TheShortcutsAreThoseOfTheMenu)
{
    EXPECT_EQ(window->TBItemModifyObject->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(window->TBItemGroupingObject->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+G")));
    EXPECT_EQ(window->TBItemUnGroupingObject->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    // Twins on "Outils standard".
    QToolBar *bar = window->findChild<QToolBar *>(QStringLiteral("TBToolbarStandardFGraphiques"));
    ASSERT_NE(bar, nullptr);
    // The tool bar has its own actions beside those of the menu, and each must be on the bar. The
    // object name is printed on failure, since the loop would not otherwise tell which one is
    // absent.
    for (QAction *a : {window->TBItemCouper2, window->TBItemCopier2, window->Coller2, window->TBItemSupprimer2,
                       window->TBItemModifyObject2, window->TBItemGroupingObject2, window->TBItemUnGroupingObject2})
        EXPECT_TRUE(bar->actions().contains(a)) << a->objectName().toStdString();
    EXPECT_TRUE(window->TBSubMenuItemFile->actions().contains(window->TBItemProperties));
}

// ---------------------------------------------------------------- modify

TEST_F(EditMenu2DTest, ModifyOpensTheLinesPanelTwoPixelsPastItsMiddle)
{
    struct Shown {
        TBaseGraphObject *object = nullptr;
        QPoint at;
        int count = 0;
    } shown;
    // The runner stands in for the panel: it notes the object and the screen position it would
    // open at, and returns at once. It refers to a local of this test, which is why the fixture
    // removes it afterwards.
    TFGraphiques::SetObjectPopupRunner([&shown](TBaseGraphObject &o, int X, int Y) {
        shown.object = &o;
        shown.at = QPoint(X, Y);
        ++shown.count;
    });
    // From (-5, 0) to (-4, 1.5): pixels (100, 150) and (120, 105); the middle, halved toward
    // zero, is (110, 150 - 22) and the panel opens 2 pixels right and below.
    TArrowObject *arrow = line(-5, 0);
    // These two checks confirm the conversion to pixels before the panel position is derived from
    // it: (-5 + 10) * 20 = 100 and (5 - 1.5) * 30 = 105.
    ASSERT_EQ(arrow->LeftStart, 100);
    ASSERT_EQ(arrow->TopEnd, 105);
    TBitMapObject *shape = rectangle(4, 3);
    focusGraph();
    arrow->IsSelect = true;
    // Refreshes the enabled states after the flag was set by hand. The helper on the next line
    // refuses a disabled item.
    window->TBSubMenuItemEditionPopup();
    trigger(window->TBItemModifyObject);
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.object, arrow);
    // Vertically the line runs from 150 up to 105. Half of -45 is -22 when cut toward zero, so the
    // middle is 128, and 130 with the offset; rounding the other way would give 129.
    EXPECT_EQ(shown.at, window->ImageGraphique->mapToGlobal(QPoint(112, 130)));
    EXPECT_FALSE(window->GraphPick.Flags[13]); // the pick is cleared afterwards

    // Two selected: nothing opens.
    shape->IsSelect = true;
    // Called directly and not through the item, so the command's own check on the number of
    // selected objects is what is tested. The count staying at 1 means the runner was not called
    // again.
    window->TBItemModifyObjectClick(window->TBItemModifyObject);
    EXPECT_EQ(shown.count, 1);

    // One selected but the expression editor has the focus: nothing opens.
    shape->IsSelect = false;
    // The line is again the only object selected, exactly as in the case that opened the panel.
    // The focus is the one difference, so it alone must stop the command.
    window->RichEditFonction->setFocus();
    arrow->IsSelect = true;
    window->TBItemModifyObjectClick(window->TBItemModifyObject);
    EXPECT_EQ(shown.count, 1);
}

TEST_F(EditMenu2DTest, ModifyOpensAShapesPanelAtTheMiddleOfItsFrame)
{
    QPoint at;
    TFGraphiques::SetObjectPopupRunner([&at](TBaseGraphObject &, int X, int Y) { at = QPoint(X, Y); });
    // World (2, 3) .. (3, 1): pixels x 240 .. 260, y 60 .. 120.
    TBitMapObject *shape = rectangle(2, 3);
    focusGraph();
    shape->IsSelect = true;
    window->TBItemModifyObjectClick(window->TBItemModifyObject);
    // With a frame of 20 by 60 the panel opens at (240 + 2 + 10, 60 + 2 + 30), that is (252, 92).
    // The frame's own size is used because it may differ by a pixel from the world rectangle, as
    // the tolerances below allow.
    EXPECT_EQ(at, window->ImageGraphique->mapToGlobal(QPoint(240 + 2 + shape->Width / 2, 60 + 2 + shape->Height / 2)));
    EXPECT_NEAR(shape->Width, 20, 1);
    EXPECT_NEAR(shape->Height, 60, 1);
}

// ---------------------------------------------------------------- captions

TEST_F(EditMenu2DTest, TheEditItemsFollowTheSelectionAndTheFocus)
{
    TBitMapObject *shape = rectangle(-8, 3);
    focusGraph();
    // Graph focused and nothing selected: the commands then apply to the whole graph, and the
    // captions must say so.
    openEditMenu();
    EXPECT_EQ(window->TBItemSupprimer1->text(), QStringLiteral("S&upprimer (effacer le graphique)"));
    EXPECT_EQ(window->TBItemCopier1->text(), QStringLiteral("&Copier (le graphique)"));
    EXPECT_EQ(window->TBItemcouper1->text(), QStringLiteral("Cou&per (copier puis effacer le graphique)"));
    // The tool tip has the same wording without the ampersand, which marks the access key only in
    // menu texts.
    EXPECT_EQ(window->TBItemCopier2->toolTip(), QStringLiteral("Copier (le graphique)"));
    EXPECT_TRUE(window->TBItemToutSelectionner1->isEnabled());
    EXPECT_FALSE(window->TBItemModifyObject->isEnabled());

    shape->IsSelect = true;
    openEditMenu();
    EXPECT_EQ(window->TBItemSupprimer1->text(), QStringLiteral("S&upprimer"));
    EXPECT_EQ(window->TBItemCopier1->text(), QStringLiteral("&Copier"));
    EXPECT_EQ(window->TBItemcouper1->text(), QStringLiteral("Cou&per"));
    EXPECT_TRUE(window->TBItemModifyObject->isEnabled());
    // One object is enough to modify but not to group, which takes two.
    EXPECT_FALSE(window->TBItemGroupingObject->isEnabled());
    EXPECT_FALSE(window->TBItemToutSelectionner1->isEnabled()); // everything is selected

    TSelectObject *band = rubberBand(-9, 4, 3, -4.5);
    band->IsSelect = true;
    // The shape is unselected so that the band is the only thing selected; its captions are a
    // third wording, distinct from those for an object and for the whole graph.
    shape->IsSelect = false;
    openEditMenu();
    EXPECT_EQ(window->TBItemSupprimer1->text(), QStringLiteral("S&upprimer (la sélection)"));
    EXPECT_EQ(window->TBItemCopier1->text(), QStringLiteral("&Copier (la sélection)"));
    EXPECT_EQ(window->TBItemcouper1->text(), QStringLiteral("Cou&per (la sélection)"));
    // The tool-bar twins keep the short captions.
    EXPECT_EQ(window->TBItemSupprimer2->text(), QStringLiteral("S&upprimer"));

    // The expression editor focused: the items serve it.
    window->RichEditFonction->setFocus();
    window->RichEditFonction->setPlainText(QStringLiteral("sin(x)"));
    // Copy and delete in the editor work on its selected text, so something has to be selected
    // before the items are triggered.
    window->RichEditFonction->selectAll();
    openEditMenu();
    EXPECT_EQ(window->TBItemCopier1->text(), QStringLiteral("&Copier"));
    EXPECT_EQ(window->TBItemSupprimer1->text(), QStringLiteral("S&upprimer"));
    // Emptied first, so that the text found below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    trigger(window->TBItemCopier1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("sin(x)"));
    // The text is deleted after the copy. The clipboard still holds it, and the paste below brings
    // it back into the empty editor.
    trigger(window->TBItemSupprimer1);
    EXPECT_TRUE(window->RichEditFonction->toPlainText().isEmpty());
    // The editor's paste takes the text instead of arming the text tool.
    openEditMenu();
    trigger(window->coller1);
    EXPECT_EQ(window->RichEditFonction->toPlainText(), QStringLiteral("sin(x)"));
    // Zero means no insertion tool is armed. The same kind of paste with the graph focused would
    // set the code to 52, as another test shows.
    EXPECT_EQ(window->InsertToolCode, 0);
}

// ---------------------------------------------------------------- copy, paste, delete

TEST_F(EditMenu2DTest, CopyOfOneThreeAndNoSelectedObject)
{
    TBitMapObject *shape = rectangle(-8, 3);
    TTextObject *text = label(4, -2);
    TArrowObject *arrow = line(-2, -3);
    // Taken before anything is selected. It is compared at the end with the picture copied from
    // the same three objects built again.
    const QImage clean = cleanPicture();
    focusGraph();

    // One: that object.
    text->IsSelect = true;
    window->Copier1Click();
    EXPECT_TRUE(clipboardHolds(TextFormat));
    // A single object goes out in its own format and is not wrapped in a group.
    EXPECT_FALSE(clipboardHolds(GroupFormat));

    // Three: one group of the three; the window keeps its objects, depths and picture.
    shape->IsSelect = arrow->IsSelect = true;
    // Draws the marks of the three selected objects, so that the picture kept on the next line is
    // the one the copy must leave untouched.
    window->RedrawObjects();
    const QImage before = picture().copy();
    const auto shapes = pointers(tables().BitMapObjects);
    const std::vector<int> depths{shape->IZProf, text->IZProf, arrow->IZProf};
    window->Copier1Click();
    EXPECT_TRUE(clipboardHolds(GroupFormat));
    // The group on the clipboard must leave no trace in the window: no group in the tables, and
    // the addresses, depths, flags and pixels as they were.
    EXPECT_TRUE(tables().GroupObjects.empty());
    EXPECT_EQ(pointers(tables().BitMapObjects), shapes);
    EXPECT_EQ((std::vector<int>{shape->IZProf, text->IZProf, arrow->IZProf}), depths);
    EXPECT_TRUE(shape->IsSelect && text->IsSelect && arrow->IsSelect);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(modified.count, 0);
    // Pasted back: three new objects, selected alone.
    window->coller1Click(window->coller1);
    // The pasted objects are looked for only after the queued work has run.
    QCoreApplication::processEvents();
    // The clipboard held one group, but its members arrive loose: each table grows from one to two
    // and the table of groups stays empty.
    EXPECT_EQ(tables().BitMapObjects.size(), 2u);
    EXPECT_EQ(tables().TextObjects.size(), 2u);
    EXPECT_EQ(tables().ArrowObjects.size(), 2u);
    EXPECT_TRUE(tables().GroupObjects.empty());
    EXPECT_FALSE(shape->IsSelect || text->IsSelect || arrow->IsSelect);
    EXPECT_TRUE(tables().BitMapObjects.back()->IsSelect);
    EXPECT_TRUE(tables().TextObjects.back()->IsSelect);
    EXPECT_EQ(tables().TextObjects.back()->Text, QStringLiteral("Wq"));
    // At least one report is required, not exactly one: the number a paste makes is not fixed
    // here.
    EXPECT_GE(modified.count, 1);

    // None: the picture of the graph, without marks.
    window->Core.Objects().ClearObjects();
    // The same shape, text and line at the same places as at the start, so that the picture can
    // equal the one kept then.
    rectangle(-8, 3);
    label(4, -2);
    line(-2, -3);
    window->RedrawObjects();
    window->Copier1Click();
    EXPECT_FALSE(clipboardHolds(GroupFormat));
    // Both images go through the fixture's conversion first, because equality of two QImages also
    // depends on their pixel format.
    EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(clean));
}

TEST_F(EditMenu2DTest, PasteTakesAGroupBeforeAPictureAndAText)
{
    TBitMapObject *a = rectangle(-8, 3);
    TBitMapObject *b = rectangle(-6, 3);
    focusGraph();
    a->IsSelect = b->IsSelect = true;
    window->TBItemGroupingObjectClick(window->TBItemGroupingObject);
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    TGroupObject *group = tables().GroupObjects.front().get();
    window->Copier1Click(); // the group alone is selected
    // The block is read back so that it can be offered again together with a picture and a text,
    // something the copy command is not asked to produce here.
    const std::optional<QByteArray> block = ObjectBlockOnClipboard(GroupFormat);
    ASSERT_TRUE(block.has_value());
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::blue);
    // Now all three kinds are on the clipboard at once. A paste that preferred the picture or the
    // text would arm a tool instead of adding a group.
    ASSERT_TRUE(PutObjectOnClipboard(GroupFormat, *block, other, QStringLiteral("du texte")));
    modified.count = 0;

    window->TBSubMenuItemEditionPopup();
    ASSERT_TRUE(window->coller1->isEnabled());
    trigger(window->coller1);

    ASSERT_EQ(tables().GroupObjects.size(), 2u);
    EXPECT_FALSE(group->IsSelect);
    EXPECT_TRUE(tables().GroupObjects.back()->IsSelect);
    // A group copied as such comes back as a group with its two shapes, whereas loose objects
    // copied together come back loose.
    EXPECT_EQ(tables().GroupObjects.back()->FShapes.size(), 2u);
    EXPECT_TRUE(tables().TextObjects.empty());
    // No tool armed, no text and no picture waiting: the other two contents of the clipboard were
    // ignored and not kept for the next click.
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_TRUE(window->PendingText.isEmpty());
    EXPECT_EQ(window->PendingPicture, nullptr);
    EXPECT_GE(modified.count, 1);
}

TEST_F(EditMenu2DTest, APasteThatCannotBeReadChangesNothing)
{
    TBitMapObject *a = rectangle(-8, 3);
    focusGraph();
    a->IsSelect = true;
    // A block that claims more bytes than it holds.
    QByteArray damaged(8, '\x7f');
    damaged.append("xyz");
    // The picture and the text are left empty, so there is nothing else on offer that the paste
    // could fall back on.
    ASSERT_TRUE(PutObjectOnClipboard(GroupFormat, damaged, QImage(), QString()));
    modified.count = 0;
    window->coller1Click(window->coller1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tables().GroupObjects.empty());
    EXPECT_EQ(tables().BitMapObjects.size(), 1u);
    // A successful paste unselects the old objects. Here the flag must survive, which shows that
    // the block is refused before the selection is touched.
    EXPECT_TRUE(a->IsSelect);
    EXPECT_EQ(modified.count, 0);
    tables().RebuildTabBaseGraphObject();
    // The table is rebuilt first, so that an object half read and left in one of the tables would
    // be counted.
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 1u);
}

TEST_F(EditMenu2DTest, PlainTextArmsTheTextToolForTheNextClick)
{
    focusGraph();
    QGuiApplication::clipboard()->setText(QStringLiteral("Bonjour"));
    window->TBSubMenuItemEditionPopup();
    trigger(window->Coller2);
    // The paste only arms the tool and keeps the text; the table of texts stays empty until the
    // graph is clicked.
    EXPECT_EQ(window->InsertToolCode, 52);
    EXPECT_EQ(window->PendingText, QStringLiteral("Bonjour"));
    EXPECT_TRUE(tables().TextObjects.empty());

    // The new text's editor opens: the user closes it at once.
    QTimer closer;
    // With an interval of zero the timer fires each time events are processed, also in a loop the
    // panel may run itself. The escape therefore arrives even if the click below does not return
    // until the panel closes.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, window, [this] {
        // The panels are looked up at every tick, since the one wanted may not exist before the
        // click. Those not running are passed over.
        for (auto *panel : window->findChildren<TPopupTextObject *>())
            if (panel->Running())
                QTest::keyClick(panel, Qt::Key_Escape);
    });
    closer.start();
    // Pixel (200, 150) is the middle of the graph, world point (0, 0).
    QTest::mouseClick(window->ImageGraphique, Qt::LeftButton, {}, QPoint(200, 150));
    QCoreApplication::processEvents();
    closer.stop();
    ASSERT_EQ(tables().TextObjects.size(), 1u);
    // Closing the editor with Escape keeps the pasted text, and the tool is then disarmed, so a
    // further click would not place it twice.
    EXPECT_EQ(tables().TextObjects.front()->Text, QStringLiteral("Bonjour"));
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_TRUE(window->PendingText.isEmpty());
}

TEST_F(EditMenu2DTest, APastedPictureArmsThePictureTool)
{
    focusGraph();
    QImage pasted(30, 20, QImage::Format_RGB32);
    pasted.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(pasted);
    window->coller1Click(window->coller1);
    // No events are processed before this check: the tool is armed within the call itself.
    EXPECT_EQ(window->InsertToolCode, 9);
    ASSERT_NE(window->PendingPicture, nullptr);
    EXPECT_EQ(window->PendingPicture->size(), QSize(30, 20));
    EXPECT_EQ(rgb(*window->PendingPicture).pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(EditMenu2DTest, DeletingWithNothingSelectedClearsTheGraphAfterAsking)
{
    focusGraph();
    // The first three flags say what the graph holds, the answer is what the dialog returns, and
    // the last two are the outcome: whether a question is put and whether the graph ends up empty.
    struct Case {
        const char *name;
        bool object, function, zone;
        int answer;
        bool asked, erased;
    };
    // An object or a function is worth a question, a fill zone alone is not. That is why the last
    // case erases although the answer is set to no: the answer is never asked for.
    const Case cases[] = {
        {"an object, answered no", true, false, false, mrNo, true, false},
        {"an object, answered yes", true, false, false, mrYes, true, true},
        {"a function, answered no", false, true, false, mrNo, true, false},
        {"fill zones only", false, false, true, mrNo, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->Core.Objects().ClearObjects();
        // Clearing the objects does not concern the functions, so they are cleared apart;
        // otherwise the function of the third case would remain in the fourth.
        window->Core.ClearBmpDrawingMemFuncArrays();
        if (c.object)
            rectangle(-8, 3);
        if (c.function)
            type(window, QStringLiteral("x^2"));
        if (c.zone) {
            // The zone is added without a rebuild of the depth table, unlike the objects made by
            // the helpers. It is given the whole domain of the graph and starts from the origin.
            tables().FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(window, window->GraphBitmap()));
            const TGraphState2D &g = window->Core.Graph;
            tables().FillZoneObjects.back()->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
            tables().FillZoneObjects.back()->SetStartPoint(0, 0);
        }
        // Typing a function may have put the focus elsewhere. With the focus in the editor the
        // delete item would serve the text and not the graph.
        window->SetEditKeyReceiverFocused();
        window->RedrawObjects();
        dialogs.MessageCount = 0;
        dialogs.LastCaption.clear();
        dialogs.Answer = c.answer;
        openEditMenu();
        // Makes sure the item offers to erase the graph before it is triggered, so that the case
        // tests the intended branch.
        ASSERT_EQ(window->TBItemSupprimer1->text(), QStringLiteral("S&upprimer (effacer le graphique)"));
        trigger(window->TBItemSupprimer1);
        EXPECT_EQ(dialogs.MessageCount, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(dialogs.LastCaption, QStringLiteral("Attention!"));
        }
        // Only the contents these cases can create are looked at: rectangles, fill zones and
        // functions.
        const bool empty = tables().BitMapObjects.empty() && tables().FillZoneObjects.empty() &&
                           window->Core.Functions.FunctionCount() == 0;
        EXPECT_EQ(empty, c.erased);
    }
}

TEST_F(EditMenu2DTest, CutCopiesThenErasesTheSelection)
{
    TBitMapObject *a = rectangle(-8, 3);
    TBitMapObject *kept = rectangle(0, 3);
    focusGraph();
    a->IsSelect = true;
    openEditMenu();
    trigger(window->TBItemcouper1);
    // The cut leaves a block in the format of a single rectangle, the group format being used only
    // when several objects are copied.
    EXPECT_TRUE(clipboardHolds(QStringLiteral("CF_MYBITMAPOBJECTVS1P1")));
    ASSERT_EQ(tables().BitMapObjects.size(), 1u);
    EXPECT_EQ(tables().BitMapObjects.front().get(), kept);
    EXPECT_GE(modified.count, 1);
}

// ---------------------------------------------------------------- pictures

TEST_F(EditMenu2DTest, ThePictureDialogRemembersTheLastExtensionInLowerCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name is in capitals on purpose, to show that the extension is remembered in lower case.
    const QString good = QDir(dir.path()).filePath(QStringLiteral("PHOTO.JPEG"));
    QImage photo(16, 12, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(good, "JPEG"));
    const QString damaged = QDir(dir.path()).filePath(QStringLiteral("abime.bmp"));
    {
        // The inner block closes the file, and so writes it out, before the program tries to load
        // it.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with the two letters of a bitmap, but what follows is no valid header,
        // so it exists and opens yet cannot be decoded.
        f.write("BM not a picture at all");
    }
    // The calculator's recent pictures, as its window keeps them.
    QWidget calculator;
    auto *recent = new TRecentFileList(QStringLiteral("TBMRUListImages"), 5, {}, &calculator);
    // Listed in advance, so that its removal after the failed load can be observed.
    recent->Add(damaged);

    std::vector<TPictureOpenRequest> seen;
    QString answer;
    SetPictureDialogRunner([&](TPictureOpenRequest &r) {
        // The request is stored as a copy before the answer is written into it, so the tests see
        // what the window asked for and not what was chosen.
        seen.push_back(r);
        r.FileName = answer;
        // An empty answer stands for a cancelled dialog.
        return !answer.isEmpty();
    });
    answer = good;
    window->CreateBitMapObject(window->TBItemBitMapObjectFile);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Title, QStringLiteral("Ouverture d'une image..."));
    EXPECT_EQ(seen[0].DefaultExt, QStringLiteral("jpg"));
    EXPECT_EQ(seen[0].FilterIndex, 2);
    EXPECT_EQ(window->InsertToolCode, 9);
    ASSERT_NE(window->PendingPicture, nullptr);
    EXPECT_EQ(window->PendingPicture->size(), QSize(16, 12));
    // The picture just opened goes to the head of the list, ahead of the damaged one that was
    // added before it.
    EXPECT_EQ(recent->Items().value(0), good);
    EXPECT_EQ(directories().lastUsedFile(FileKind::Pictures), good);

    answer = damaged;
    QStringList titles, texts;
    bool pictured = false;
    // The message box is read and answered without being shown. The runner refers to locals, so it
    // is removed right after the call.
    setMessageBoxRunner([&](QMessageBox &box) {
        titles << box.windowTitle();
        texts << box.text();
        pictured = !box.iconPixmap().isNull();
        return int(QMessageBox::Ok);
    });
    window->CreateBitMapObject(window->TBItemBitMapObjectFile);
    setMessageBoxRunner(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    // The first choice shows in the second request: the file "PHOTO.JPEG" changed the default from
    // "jpg" to "jpeg", and the filter from 2 to 3.
    EXPECT_EQ(seen[1].DefaultExt, QStringLiteral("jpeg"));
    EXPECT_EQ(seen[1].FilterIndex, 3);
    ASSERT_EQ(titles, QStringList{QStringLiteral("Chargement de l'image impossible!")});
    EXPECT_TRUE(texts.front().contains(damaged));
    EXPECT_TRUE(pictured);
    // The first picture was still armed with code 9 when the second was chosen. A failed load
    // withdraws it instead of leaving the old picture for the next click.
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(window->PendingPicture, nullptr);
    EXPECT_FALSE(recent->Items().contains(damaged));
    // A refused file changes neither the extension nor the last picture.
    EXPECT_EQ(DefaultPictureExt(), QStringLiteral("jpeg"));
    EXPECT_EQ(directories().lastUsedFile(FileKind::Pictures), good);

    // An extension outside the seven leaves the filter at its first.
    DefaultPictureExt() = QStringLiteral("png");
    answer.clear();
    window->CreateBitMapObject(window->TBItemBitMapObjectFile);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].FilterIndex, 1);
    EXPECT_EQ(window->InsertToolCode, 0);
}

TEST_F(EditMenu2DTest, ThePictureSourcesFollowTheWindowsAndTheClipboard)
{
    // The sources are brought up to date when their menu is about to show, so the signal is enough
    // and no popup is opened.
    emit window->TBSubmenuItemBitMapObjectToolBarMenu->aboutToShow();
    EXPECT_EQ(window->TBItemBitMapObjectThisGraph->text(), QStringLiteral("ce graphique 2D"));
    EXPECT_EQ(window->TBItemBitMapObjectTheGraphXD1->text(), QStringLiteral("le graphique 3D n°1"));
    EXPECT_TRUE(window->TBItemBitMapObjectThisGraph->isEnabled());
    EXPECT_FALSE(window->TBItemBitMapObjectTheOtherGraph->isEnabled()); // no clone
    EXPECT_FALSE(window->TBItemBitMapObjectTheGraphXD1->isEnabled());
    EXPECT_FALSE(window->TBItemBitMapObjectTheGraphXD2->isEnabled());
    EXPECT_FALSE(window->TBItemBitMapObjectColler->isEnabled());
    EXPECT_FALSE(window->TBSubmenuItemBitMapObjectReFile->menuAction()->isEnabled());
    QImage pasted(8, 8, QImage::Format_RGB32);
    pasted.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(pasted);
    // The clipboard now holds a picture. A different menu is announced this time, which shows that
    // the insert menu refreshes the same items.
    emit window->TBSubmenuItemInserer->aboutToShow();
    EXPECT_TRUE(window->TBItemBitMapObjectColler->isEnabled());

    // A source that gives no picture goes back to "Mode normal".
    window->CreateBitMapObject(window->TBItemBitMapObjectTheOtherGraph);
    EXPECT_EQ(window->InsertToolCode, 0);
    EXPECT_EQ(window->PendingPicture, nullptr);
    EXPECT_TRUE(window->TBItemNormalMode->isChecked());
}

TEST_F(EditMenu2DTest, ThisGraphGivesItsPictureWithoutMarksAndKeepsTheSelection)
{
    TBitMapObject *shape = rectangle(-8, 3);
    TTextObject *text = label(4, -2);
    TSelectObject *band = rubberBand(-9, 4, 3, -4.5);
    // The band already exists at this point but is not selected. The copy command must later give
    // this same picture although the band and a shape are then selected.
    const QImage clean = cleanPicture();
    focusGraph();
    shape->IsSelect = true;
    band->IsSelect = true;
    window->RedrawObjects();
    const QImage marked = picture().copy();
    // If the marks changed no pixel, the comparison with the clean picture below would prove
    // nothing.
    ASSERT_NE(rgb(marked), rgb(clean));

    trigger(window->TBItemBitMapObjectThisGraph);

    ASSERT_NE(window->PendingPicture, nullptr);
    EXPECT_EQ(window->InsertToolCode, 9);
    EXPECT_EQ(rgb(*window->PendingPicture), rgb(clean));
    EXPECT_TRUE(shape->IsSelect);
    // The selection is put back as it was: the shape selected, the text not. Selecting everything
    // again would fail here.
    EXPECT_FALSE(text->IsSelect);
    // The band must be the same object with its frame visible, not one built anew with the same
    // corners.
    ASSERT_EQ(tables().SelectObject.get(), band);
    EXPECT_TRUE(band->IsSelect);
    EXPECT_FALSE(band->FFrameHidden);
    EXPECT_TRUE(window->GraphSelected());
    EXPECT_EQ(rgb(picture()), rgb(marked));
}

TEST_F(EditMenu2DTest, ReopenListsTheRecentPicturesAndTheInsertMenuAimsAtTheMiddle)
{
    emit window->TBSubmenuItemBitMapObjectToolBarMenu->aboutToShow();
    // No list of recent pictures exists yet, so there is nothing to reopen.
    EXPECT_FALSE(window->TBSubmenuItemBitMapObjectReFile->menuAction()->isEnabled());
    QWidget calculator;
    auto *recent = new TRecentFileList(QStringLiteral("TBMRUListImages"), 5, {}, &calculator);
    // The two files need not exist: listing them reads only their names.
    recent->Add(QStringLiteral("/tmp/a.bmp"));
    recent->Add(QStringLiteral("/tmp/b.jpg"));
    emit window->TBSubmenuItemBitMapObjectToolBarMenu->aboutToShow();
    EXPECT_TRUE(window->TBSubmenuItemBitMapObjectReFile->menuAction()->isEnabled());
    emit window->TBSubmenuItemBitMapObjectReFile->aboutToShow();
    QStringList shown;
    // Hidden entries and separators are skipped, so only what the user would see is compared. The
    // last picture added comes first.
    for (QAction *a : window->TBSubmenuItemBitMapObjectReFile->actions())
        if (a->isVisible() && !a->isSeparator())
            shown << a->text();
    EXPECT_EQ(shown, QStringList({TRecentFileList::ItemCaption(0, QStringLiteral("/tmp/b.jpg")),
                                  TRecentFileList::ItemCaption(1, QStringLiteral("/tmp/a.bmp"))}));

    // "&Dessiner/insérer dans le graphique" places what it inserts in the middle of the graph.
    ASSERT_NE(window->TBSubmenuItemMenuInserer, nullptr);
    // A position the middle of the graph is not expected to give, so the check below shows that
    // the menu's handler has written it.
    window->MenuScreenPoint = {-1, -1};
    emit window->TBSubmenuItemMenuInserer->aboutToShow();
    // The middle of 401 by 301 pixels is (200, 150), here converted to screen coordinates.
    const QPoint centre = window->ImageGraphique->mapToGlobal(QPoint(200, 150));
    EXPECT_EQ(window->MenuScreenPoint.X, centre.x());
    EXPECT_EQ(window->MenuScreenPoint.Y, centre.y());
    EXPECT_TRUE(window->InsertMenuSelected);
}

TEST_F(EditMenu2DTest, CuttingTheGraphCopiesItsPictureThenErasesIt)
{
    rectangle(-8, 3);
    const QImage clean = cleanPicture();
    focusGraph();
    openEditMenu();
    ASSERT_EQ(window->TBItemCouper2->text(), QStringLiteral("Cou&per (copier puis effacer le graphique)"));
    dialogs.MessageCount = 0;
    trigger(window->TBItemCouper2);
    // Read after the graph was erased: the clipboard has to hold a picture made before that, with
    // the rectangle in it.
    EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(clean));
    EXPECT_TRUE(tables().BitMapObjects.empty());
    EXPECT_EQ(dialogs.MessageCount, 0); // a cut does not ask
}

TEST_F(EditMenu2DTest, TheToolBarTwinsFollowTheClipboardAndTheFocus)
{
    rectangle(-8, 3);
    focusGraph();
    QGuiApplication::clipboard()->clear();
    // Lets the window react to the change of the clipboard; the states are read without any menu
    // having been announced.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->Coller2->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x+1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->Coller2->isEnabled());
    EXPECT_EQ(window->TBItemCopier2->text(), QStringLiteral("&Copier (le graphique)"));
    window->RichEditFonction->setFocus();
    QCoreApplication::processEvents();
    // The caption changed with the focus alone, since no menu was announced between the two
    // checks.
    EXPECT_EQ(window->TBItemCopier2->text(), QStringLiteral("&Copier"));
    EXPECT_FALSE(window->TBItemCopier2->isEnabled()); // nothing selected in the editor
}

// ---------------------------------------------------------------- the keys of the items

enum class KeyFocus { Entry, Graph };

// The keys the window's menu items carry, pressed without opening any menu: each acts exactly
// when its item would. The states are reached as the user reaches them: a click on a shape
// selects it, a click beside unselects, the tool bar's "Tout sélectionner" and "Grouper" select
// both shapes and group them, and a click into the entry unselects what the graph had selected.
class EditMenu2DKeysTest : public EditMenu2DTest {
protected:
    // Two filled shapes: world (-8, 3) .. (-7, 1) and (4, 3) .. (5, 1), pixels x 40 .. 60 and
    // 280 .. 300, y 60 .. 120.
    static constexpr QPoint ShapeA{50, 90};
    // This is world (0, -3.33), well below both shapes, which end at pixel 120. The other point,
    // (50, 90), is the exact middle of the first shape.
    static constexpr QPoint Beside{200, 250};
    void SetUp() override
    {
        EditMenu2DTest::SetUp();
        TFGraphiques::SetObjectPopupRunner([this](TBaseGraphObject &, int, int) { ++popups; });
        // Every system dialog is rejected at once, so nothing is printed. Only print dialogs are
        // counted: the comparison adds 1 for one of them and 0 for another kind.
        setSystemDialogRunner([this](QDialog &d) {
            printDialogs += qobject_cast<QPrintDialog *>(&d) != nullptr;
            return int(QDialog::Rejected);
        });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override
    {
        // The runner captures the fixture, so it is removed before the base tear-down processes
        // events and destroys the window.
        setSystemDialogRunner(nullptr);
        EditMenu2DTest::TearDown();
    }
    void shapes()
    {
        rectangle(-8, 3)->SetBBkgColor(true);
        rectangle(4, 3)->SetBBkgColor(true);
        window->RedrawObjects();
    }
    void clickGraph(QPoint at)
    {
        QTest::mouseClick(window->ImageGraphique, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    void clickEntry()
    {
        // The click goes to the viewport because that is the child of a text edit that receives
        // its mouse events.
        QTest::mouseClick(window->RichEditFonction->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->RichEditFonction->hasFocus());
    }
    // A tool-bar button clicked.
    static void click(QAction *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->trigger();
        QCoreApplication::processEvents();
    }
    void bothSelected()
    {
        shapes();
        // The click beside the shapes gives the graph the focus. "Tout sélectionner" then works on
        // the objects, not on the text of the entry.
        clickGraph(Beside);
        click(window->TBItemToutSelectionner2);
        ASSERT_EQ(window->SelectedObjectCount(), 2);
    }
    void groupSelected()
    {
        bothSelected();
        // Grouping is enabled by the selection just made, and it leaves the new group selected,
        // which the dissolving cases start from.
        click(window->TBItemGroupingObject2);
        ASSERT_EQ(tables().GroupObjects.size(), 1u);
        ASSERT_TRUE(tables().GroupObjects.front()->IsSelect);
    }
    // Objects selected while the entry has the focus: no command of the window does that (a
    // click on the graph takes the focus), so the flags are set, and the items refreshed as
    // every command that changes the selection ends.
    template <class... Objects>
    void selectWithTheEntryFocused(Objects *...objects)
    {
        // The order matters: a click into the entry unselects the graph's objects, so the flags
        // can only be set once the entry has the focus.
        ASSERT_TRUE(window->RichEditFonction->hasFocus());
        ((objects->IsSelect = true), ...);
        window->TBSubMenuItemEditionPopup();
    }
    // Both counters are raised by the runners installed in the set-up. The cases compare them
    // before and after a key.
    int popups = 0;
    int printDialogs = 0;
};

TEST_F(EditMenu2DKeysTest, EachKeyActsExactlyWhenItsItemWould)
{
    const auto nothingSelected = [this] {
        shapes();
        clickGraph(Beside);
    };
    const auto oneClicked = [this] {
        shapes();
        clickGraph(ShapeA);
        ASSERT_EQ(window->SelectedObjectCount(), 1);
    };
    const auto groupUnselected = [this] {
        groupSelected();
        clickGraph(Beside);
    };
    // Selected on the graph, then the entry clicked.
    const auto thenEntry = [this](std::function<void()> state) {
        // The state is captured by value, because the parameter is gone by the time the returned
        // function is called from the table.
        return [this, state] {
            state();
            clickEntry();
        };
    };
    const auto entered = [this] {
        type(window, QStringLiteral("x^2"));
        ASSERT_EQ(window->Core.Functions.FunctionCount(), 1);
    };
    // The number of groups measures two opposite commands: grouping takes it from 0 to 1 and
    // dissolving from 1 to 0. The test asks only whether it changed.
    const auto groups = [this] { return int(tables().GroupObjects.size()); };
    const auto popupsOpened = [this] { return popups; };
    const auto printed = [this] { return printDialogs; };
    // One row is one key press: how the state is reached, where the focus is, and a number whose
    // change shows that the command ran. The item is a pointer to a member, resolved on the window
    // when the row is run.
    struct KeyCase {
        const char *state;
        QKeyCombination key;
        QAction *TFGraphiques::*item;
        KeyFocus focus; // where the key is pressed
        std::function<void()> reach;
        bool enabled;
        bool acts;
        std::function<int()> effect;
    };
    const auto M = Qt::CTRL | Qt::Key_M, G = Qt::CTRL | Qt::ALT | Qt::Key_G, D = Qt::CTRL | Qt::ALT | Qt::Key_D;
    const auto P = Qt::CTRL | Qt::Key_P, AltP = Qt::ALT | Qt::Key_P;
    constexpr auto E = KeyFocus::Entry, Gr = KeyFocus::Graph;
    // In each row the enabled state and the action agree, and that agreement is the point: the key
    // must do neither more nor less than its item.
    const KeyCase cases[] = {
        // The object items count the selection only while the graph has the focus: with the
        // focus in the entry they are disabled, whatever is selected, and so are their keys.
        // "&Modifier": one object selected.
        {"one shape clicked", M, &TFGraphiques::TBItemModifyObject, Gr, oneClicked, true, true, popupsOpened},
        {"nothing selected", M, &TFGraphiques::TBItemModifyObject, Gr, nothingSelected, false, false, popupsOpened},
        {"both selected", M, &TFGraphiques::TBItemModifyObject, Gr, [this] { bothSelected(); }, false, false,
         popupsOpened},
        {"one shape clicked, then the entry", M, &TFGraphiques::TBItemModifyObject, E, thenEntry(oneClicked), false,
         false, popupsOpened},
        {"one shape selected in the entry", M, &TFGraphiques::TBItemModifyObject, E,
         [this] {
             // The entry is clicked before the flag is set, unlike the row above, where the click
             // comes last and clears the selection. Here the object really is selected and the
             // focus alone disables the item.
             shapes();
             clickEntry();
             selectWithTheEntryFocused(tables().BitMapObjects.front().get());
         },
         false, false, popupsOpened},
        // "G&rouper": two objects selected.
        {"both selected", G, &TFGraphiques::TBItemGroupingObject, Gr, [this] { bothSelected(); }, true, true, groups},
        {"one shape clicked", G, &TFGraphiques::TBItemGroupingObject, Gr, oneClicked, false, false, groups},
        {"nothing selected", G, &TFGraphiques::TBItemGroupingObject, Gr, nothingSelected, false, false, groups},
        {"both selected, then the entry", G, &TFGraphiques::TBItemGroupingObject, E,
         thenEntry([this] { bothSelected(); }), false, false, groups},
        {"both selected in the entry", G, &TFGraphiques::TBItemGroupingObject, E,
         [this] {
             shapes();
             clickEntry();
             selectWithTheEntryFocused(tables().BitMapObjects.front().get(),
                                       tables().BitMapObjects.back().get());
         },
         false, false, groups},
        // "D&issocier": a group selected.
        {"a group selected", D, &TFGraphiques::TBItemUnGroupingObject, Gr, [this] { groupSelected(); }, true,
         true, groups},
        {"a group not selected", D, &TFGraphiques::TBItemUnGroupingObject, Gr, groupUnselected, false, false, groups},
        {"a group selected, then the entry", D, &TFGraphiques::TBItemUnGroupingObject, E,
         thenEntry([this] { groupSelected(); }), false, false, groups},
        {"a group selected in the entry", D, &TFGraphiques::TBItemUnGroupingObject, E,
         [this] {
             // The click into the entry unselects the group, so its flag is set again afterwards;
             // the group itself stays in the table.
             groupSelected();
             clickEntry();
             selectWithTheEntryFocused(tables().GroupObjects.front().get());
         },
         false, false, groups},
        // The printouts of "&Fichier": the graph always, the entries when there are some.
        {"no entry", AltP, &TFGraphiques::TBItemPrintGraph, Gr, nothingSelected, true, true, printed},
        {"no entry", AltP, &TFGraphiques::TBItemPrintGraph, E, thenEntry(nothingSelected), true, true, printed},
        {"an entry", P, &TFGraphiques::TBItemPrintEntries, Gr,
         [entered, nothingSelected] {
             // The function is entered first and the graph clicked last, so that the focus ends
             // where the key is to be pressed.
             entered();
             nothingSelected();
         },
         true, true, printed},
        {"an entry", P, &TFGraphiques::TBItemPrintEntries, E, entered, true, true, printed},
        {"no entry", P, &TFGraphiques::TBItemPrintEntries, Gr, nothingSelected, false, false, printed},
        {"no entry", P, &TFGraphiques::TBItemPrintEntries, E, thenEntry(nothingSelected), false, false, printed},
    };
    const QList<QAction *> file = window->TBSubMenuItemFile->actions();
    ASSERT_TRUE(file.contains(window->TBItemPrintEntries));
    // The two printouts stand side by side in the file menu, the entries directly after the graph.
    EXPECT_EQ(file.indexOf(window->TBItemPrintEntries), file.indexOf(window->TBItemPrintGraph) + 1);
    EXPECT_FALSE(window->TBSubMenuItemEdition->actions().contains(window->TBItemPrintEntries));
    for (const KeyCase &c : cases) {
        QAction *item = window->*c.item;
        SCOPED_TRACE(::testing::Message() << QKeySequence(c.key).toString().toStdString() << ", "
                                          << item->objectName().toStdString() << ", " << c.state
                                          << (c.focus == KeyFocus::Entry ? ", in the entry" : ", on the graph"));
        // The rows share one window, so each begins by removing the objects, the functions and any
        // text left in the entry by the row before.
        window->Core.Objects().ClearObjects();
        window->TBItemEffacerEntreesToutes->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->Core.Functions.FunctionCount(), 0);
        window->RichEditFonction->clear();
        // Reset before the state is reached. The number compared with is read after that, so a
        // dialog or panel opened on the way does not count.
        popups = printDialogs = 0;
        c.reach();
        // A fatal assertion inside a helper ends only that helper. Without this check the key
        // would be pressed in a state that was never reached.
        if (HasFatalFailure())
            return;
        // The cast gives both branches the common widget type the conditional expression needs.
        QWidget *target = c.focus == KeyFocus::Entry ? static_cast<QWidget *>(window->RichEditFonction)
                                                     : window->EditKeyReceiver;
        ASSERT_TRUE(target->hasFocus());
        EXPECT_EQ(item->shortcut(), QKeySequence(c.key));
        // No menu was opened by this row, so the item must have been refreshed by the commands and
        // clicks that led to the state.
        EXPECT_EQ(item->isEnabled(), c.enabled);
        const int before = c.effect();
        // Kept before the key is pressed, because a shortcut left without effect could otherwise
        // reach the entry as ordinary typing.
        const QString typed = window->RichEditFonction->toPlainText();
        QTest::keyClick(target, c.key.key(), c.key.keyboardModifiers());
        QCoreApplication::processEvents();
        // The effect is read once the queued command has run, and must have changed exactly when
        // the row says the key acts.
        EXPECT_EQ(c.effect() != before, c.acts);
        // Nor is the key typed into the entry.
        EXPECT_EQ(window->RichEditFonction->toPlainText(), typed);
    }
}

} // namespace
