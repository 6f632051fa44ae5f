// The keys of the 2D window's key receiver and the copy of the graph to the clipboard: objects
// are built in the window's tables, keys synthesized on the receiver, pictures checked by
// their pixels against a clean picture drawn with nothing selected.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "controls/popups/popupwindow.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/groups/groupobjectmembers.h"
#include "drawing/objects/objecttables.h"
#include "drawing/objects/selectobject.h"
#include "drawing/text/textobject.h"
#include "graph2dfixture.h"
#include "language/compiled/cfcompositehost.h"
#include "platform/systemhelpers.h"

using namespace jorvane;

namespace {

// 401 x 301 pixels of [-10, 10] x [-5, 5]: a pixel is 1/20 of a unit across and 1/30 up. No
// grid and no axes: what is not an object is white.
class Keyboard2DTest : public Graph2DWindowFixture {
protected:
    // The base set-up runs first because every later line needs its window. The world limits are
    // set after the image size, and Redraw then brings the picture into line with both.
    void SetUp() override
    {
        Graph2DWindowFixture::SetUp();
        // From here on modified.count serves as the tests' sign that something was changed. It is
        // put back to zero at the end of the set-up, so that the set-up's own work is not counted.
        SetCFcompositeHost(&modified);
        // 401 pixels make 400 steps for 20 units and 301 make 300 steps for 10 units, so whole
        // world coordinates fall on whole pixels: x = -8 is column 40 and y = 3 is row 60.
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        g.XMin = -10;
        g.XMax = 10;
        g.YMin = -5;
        g.YMax = 5;
        g.BGrid = false;
        g.BShowRepere = false;
        window->Redraw();
        modified.count = 0;
    }
    // Takes things down in the reverse order: the objects were built on the window and its bitmap,
    // so they go while the window can still be reached, and the host is detached before the
    // fixture holding the counter ends.
    void TearDown() override
    {
        window->Core.Objects().ClearObjects();
        SetCFcompositeHost(nullptr);
        Graph2DWindowFixture::TearDown();
    }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    // This refers to the live bitmap, so a test that wants a picture to compare with later must
    // take a copy of it.
    QImage &picture() { return *window->GraphBitmap(); }

    // A black-bordered red rectangle of world corners (x, top) and (x + 1, top - 2).
    TBitMapObject *rectangle(double x, double top)
    {
        // World y grows upwards, so top - 2 is the lower edge. With x = -8 and top = 3 the
        // rectangle covers columns 40 to 60 and rows 60 to 120.
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetWorldRect(x, top, x + 1, top - 2);
        o->SetBkgBrushStyleColor(clRed);
        o->SetCopyMode(cmmSrcCopy);
        // The plain pointer is taken before the move, which empties o. The table owns the object,
        // so the pointer holds only until the table drops it, as ClearObjects does between cases.
        TBitMapObject *made = o.get();
        tables().BitMapObjects.push_back(std::move(o));
        // The table of all objects is built from the separate ones, so each of these helpers
        // rebuilds it after its insertion.
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    TTextObject *label(double x, double y)
    {
        IDrawingHost &host = *window;
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Wq"));
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetPosition(x, y);
        TTextObject *made = o.get();
        tables().TextObjects.push_back(std::move(o));
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    // The line runs up and to the right: from (-8, -3) it goes to (-7, -1.5), which is from pixel
    // (40, 240) to pixel (60, 195).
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
    // There is a single place for the rubber band, not a list: a second call destroys the band
    // made before, and pointers to that one must no longer be used.
    TSelectObject *rubberBand(double left, double top, double right, double bottom)
    {
        const TGraphState2D &g = window->Core.Graph;
        auto o = std::make_unique<TSelectObject>(window, window->GraphBitmap());
        // Its frame marches only when a test ticks it.
        o->FTimer->setInterval(24 * 3600 * 1000);
        o->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
        o->SetWorldRect(left, top, right, bottom);
        TSelectObject *made = o.get();
        tables().SelectObject = std::move(o);
        tables().RebuildTabBaseGraphObject();
        return made;
    }
    // The graph with nothing selected and no frame.
    QImage cleanPicture()
    {
        // The selection is lost here for good, so tests take their clean picture first and select
        // afterwards. The flags are cleared before the redraw, which would otherwise paint the
        // marks again.
        window->UnSelectImageObjectsWithoutDrawing();
        window->SetGraphSelected(false);
        window->RedrawObjects();
        return picture().copy();
    }
    // The pixel box of the objects' pixels in a clean picture, a margin around.
    static QRect inkBox(const QImage &img, QRect around)
    {
        // The box starts as a null rectangle and grows by one pixel at a time, so it stays empty
        // when the area holds only white. Callers test for that.
        QRect box;
        // The margin catches ink that spills over an object's pixel rectangle, such as a border,
        // and the intersection keeps the pixel reads inside the image. Another object's ink within
        // 6 pixels would be taken in too.
        around = around.adjusted(-6, -6, 6, 6).intersected(img.rect());
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // Puts the corners in order, whichever way round the rectangle was given. QRect built from two
    // points includes both of them, so the right and bottom pixels belong to the box.
    static QRect pixelBox(const TRect &r)
    {
        return QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                     QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
    }
    // Gives a reference to the flag itself, so that one chained assignment can select objects of
    // different classes.
    static bool &selected(TBaseGraphObject *o) { return MemberSelectFlag(*o); }
    void pressOnReceiver(Qt::Key key)
    {
        QTest::keyClick(window->EditKeyReceiver, key);
    }
    ModifiedCounter modified;
};

// The picture expected when the ink in the boxes moved by their steps and nothing else
// changed: white elsewhere.
QImage movedInk(const QImage &before, const std::vector<std::pair<QRect, QPoint>> &boxes)
{
    // Size and format are taken from the source because QImage's comparison finds images of
    // different formats unequal.
    QImage expected(before.size(), before.format());
    expected.fill(qRgb(255, 255, 255));
    // Only ink is copied, never white, so the white margin of one box cannot wipe out the ink
    // another box has already placed. A moved pixel must still fall inside the image.
    for (const auto &[box, step] : boxes)
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (before.pixel(x, y) != qRgb(255, 255, 255))
                    expected.setPixel(x + step.x(), y + step.y(), before.pixel(x, y));
    return expected;
}

// Each direction is checked three ways: by world coordinates, by the state left in the window, and
// by comparing the whole picture with the old ink shifted by one pixel.
TEST_F(Keyboard2DTest, ArrowKeysMoveEverySelectedObjectOnePixel)
{
    struct Case {
        Qt::Key key;
        QPoint step; // on the screen, y down
    };
    const Case cases[] = {{Qt::Key_Right, {1, 0}},
                          {Qt::Key_Left, {-1, 0}},
                          {Qt::Key_Up, {0, -1}},
                          {Qt::Key_Down, {0, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        // Every direction starts from new objects at the same places, so steps do not add up and
        // the pixel positions worked out below hold for each case.
        window->Core.Objects().ClearObjects();
        TBitMapObject *first = rectangle(-8, 3);
        TBitMapObject *second = rectangle(-4, 3);
        TBitMapObject *still = rectangle(0, 3);
        TTextObject *text = label(4, -2);
        TArrowObject *arrow = line(-8, -3);
        // A group holding one rectangle, selected.
        TBitMapObject *member = rectangle(6, 4);
        // This is the only object selected at this point, so the grouping below takes it and
        // nothing else, as the check for one member confirms.
        member->IsSelect = true;
        window->RedrawObjects();
        // Kept now, while the rectangle still stands on its own: after the grouping the test goes
        // through the group and no longer touches this pointer.
        const QRect memberBox = pixelBox(member->FPixelRect);
        {
            IDrawingHost &host = *window;
            const TGraphState2D &g = window->Core.Graph;
            auto grp = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
            grp->SetWorldWindow(g.XMin, g.XMax, g.YMin, g.YMax);
            // The group enters the table empty and is filled afterwards from the current selection
            // by GroupSelection.
            TGroupObject *made = grp.get();
            tables().GroupObjects.push_back(std::move(grp));
            tables().RebuildTabBaseGraphObject();
            made->GroupSelection();
            ASSERT_EQ(made->FMemberTable.size(), 1u);
        }
        TGroupObject *group = tables().GroupObjects.back().get();
        // The band surrounds the arrow, with edges at columns 20 and 80 and rows 180 and 285.
        // These lie outside the area searched for the arrow's ink, columns 34 to 66 and rows 189
        // to 246, so the two cannot be confused.
        TSelectObject *band = rubberBand(-9, -1, -6, -4.5);
        const QImage before = cleanPicture();
        // The arrow's area is written out by hand from its end points, (40, 240) and (60, 195).
        // The order of the boxes matters, as the steps are matched to them by index at the end.
        const std::vector<QRect> boxes = {
            inkBox(before, pixelBox(first->FPixelRect)), inkBox(before, pixelBox(second->FPixelRect)),
            inkBox(before, pixelBox(text->FPixelRect)), inkBox(before, memberBox),
            inkBox(before, pixelBox(still->FPixelRect)), inkBox(before, QRect(QPoint(40, 195), QPoint(60, 240)))};
        // An empty box would make the comparison of moved ink pass without looking at that object.
        for (const QRect &b : boxes)
            ASSERT_FALSE(b.isEmpty());
        // Everything drawn lies in the boxes.
        ASSERT_EQ(movedInk(before, {{boxes[0], {}}, {boxes[1], {}}, {boxes[2], {}}, {boxes[3], {}},
                                    {boxes[4], {}}, {boxes[5], {}}}),
                  before);
        // These are copies by value, since the key changes the objects' own frames in place.
        const TDRect firstWorld = first->FWorldRect, secondWorld = second->FWorldRect,
                     stillWorld = still->FWorldRect, bandWorld = band->FWorldRect;
        const double textX = text->FWorldX, textY = text->FWorldY;
        const double arrowX = arrow->FXStart, arrowY = arrow->FYStart;

        selected(first) = selected(second) = selected(text) = selected(group) = true;
        selected(arrow) = true;
        band->IsSelect = true;
        // Giving the receiver the focus also selects the graph, which the clean picture had
        // unselected. The counter is cleared only after this, so it shows the effect of the key
        // alone.
        window->SetEditKeyReceiverFocused();
        modified.count = 0;
        pressOnReceiver(c.key);

        // The world frames moved by one pixel's worth: 1/20 across, 1/30 up.
        const double dx = c.step.x() / 20.0, dy = -c.step.y() / 30.0;
        // World y runs against screen y, hence the minus sign in dy: Up has the step (0, -1) and
        // gives dy = +1/30, while Right gives dx = 1/20 = 0.05. The first rectangle is checked at
        // its left and top, the second at its right and bottom, so a change of size would show.
        EXPECT_NEAR(first->FWorldRect.Left, firstWorld.Left + dx, 1e-9);
        EXPECT_NEAR(first->FWorldRect.Top, firstWorld.Top + dy, 1e-9);
        EXPECT_NEAR(second->FWorldRect.Right, secondWorld.Right + dx, 1e-9);
        EXPECT_NEAR(second->FWorldRect.Bottom, secondWorld.Bottom + dy, 1e-9);
        EXPECT_NEAR(text->FWorldX, textX + dx, 1e-9);
        EXPECT_NEAR(text->FWorldY, textY + dy, 1e-9);
        EXPECT_NEAR(arrow->FXStart, arrowX + dx, 1e-9);
        EXPECT_NEAR(arrow->FYStart, arrowY + dy, 1e-9);
        EXPECT_NEAR(band->FWorldRect.Left, bandWorld.Left + dx, 1e-9);
        EXPECT_NEAR(band->FWorldRect.Top, bandWorld.Top + dy, 1e-9);
        // Compared exactly, without a tolerance: an unselected object must not be recomputed to a
        // nearly equal value.
        EXPECT_EQ(still->FWorldRect.Left, stillWorld.Left);
        EXPECT_EQ(still->FWorldRect.Top, stillWorld.Top);
        EXPECT_GT(modified.count, 0);
        // Still selected, the graph still framed, the receiver's text untouched.
        EXPECT_TRUE(first->IsSelect && second->IsSelect && text->IsSelect && group->IsSelect);
        EXPECT_TRUE(window->GraphSelected());
        EXPECT_EQ(window->EditKeyReceiver->text(), QStringLiteral("*.*"));
        // The screen shows the moved picture.
        EXPECT_EQ(window->ImageGraphique->Picture, picture());

        // The ink of the moved objects (the group's member with its group) is one pixel
        // away; the unselected rectangle has not moved.
        const QImage after = cleanPicture();
        // The whole image is compared, so ink left behind at an old place fails as surely as ink
        // that did not move. The fifth box belongs to the unselected rectangle and has no step.
        EXPECT_EQ(after, movedInk(before, {{boxes[0], c.step}, {boxes[1], c.step},
                                           {boxes[2], c.step}, {boxes[3], c.step},
                                           {boxes[4], {}}, {boxes[5], c.step}}));
    }
}

// Uses the redraw counter as well as the pixels, because a needless redraw would give the same
// picture and go unnoticed.
TEST_F(Keyboard2DTest, KeysWithNothingSelectedAreConsumedAndChangeNothing)
{
    TBitMapObject *shape = rectangle(-2, 2);
    window->Redraw();
    window->SetEditKeyReceiverFocused();
    // Taken after the receiver got the focus, so the graph's frame is part of the picture that
    // must stay as it is.
    const QImage framed = picture().copy();
    const TDRect world = shape->FWorldRect;
    const int64_t redraws = window->Core.RedrawsStarted;
    modified.count = 0;

    for (int key : {int(Qt::Key_Right), int(Qt::Key_Left), int(Qt::Key_Up), int(Qt::Key_Down),
                    int(Qt::Key_A), int(Qt::Key_Delete), int(Qt::Key_F7)}) {
        SCOPED_TRACE(key);
        // The receiver's handler of the key press says it took the key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_A ? QStringLiteral("a") : QString());
        EXPECT_TRUE(QCoreApplication::sendEvent(window->EditKeyReceiver, &press));
        // The handler receives the key by reference and sets it to 0 to say it is used up, so a
        // fresh variable is passed for each key.
        int code = key;
        window->EditKeyReceiverKeyDown(window->EditKeyReceiver, code, Qt::NoModifier);
        EXPECT_EQ(code, 0);
    }
    // Printable characters are tried through the ordinary typing path too: the receiver is an edit
    // box, yet its text and cursor must stay as they were.
    QTest::keyClicks(window->EditKeyReceiver, QStringLiteral("fq1+"));
    EXPECT_EQ(window->EditKeyReceiver->text(), QStringLiteral("*.*"));
    EXPECT_EQ(window->EditKeyReceiver->cursorPosition(), 0);
    EXPECT_FALSE(window->EditKeyReceiver->hasSelectedText());
    EXPECT_EQ(shape->FWorldRect.Left, world.Left);
    EXPECT_EQ(shape->FWorldRect.Top, world.Top);
    EXPECT_EQ(window->Core.RedrawsStarted, redraws);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(picture(), framed);
}

// F7, F8 and F9 take their capture only while the capture keys are on.
TEST_F(Keyboard2DTest, CaptureKeysCaptureOnlyWhenTheyAreOn)
{
    // Stands in for the capture window and only records the key. It writes through a pointer to
    // the test's list, so the record survives the window object, which its receiver owns.
    struct FakeCapture final : ICaptureWindow {
        std::vector<int> *keys;
        explicit FakeCapture(std::vector<int> *k) : keys(k) {}
        void CaptureForKey(int qtKey) override { keys->push_back(qtKey); }
    };
    std::vector<int> captured;
    captureState().MakeCaptureWindow = [&captured] {
        return std::unique_ptr<ICaptureWindow>(new FakeCapture(&captured));
    };
    bool on = false;
    // The hook reads the variable at each call, so the loop switches the capture keys by assigning
    // to it, without installing the hook again.
    popupHooks().CaptureKeysEnabled = [&on] { return on; };
    struct Case {
        bool on;
        Qt::Key key;
        std::vector<int> expected;
    };
    // The last two cases have the capture keys on but press F6 and an arrow, which shows that the
    // switch alone does not make a key capture.
    const Case cases[] = {{false, Qt::Key_F7, {}},
                          {true, Qt::Key_F7, {Qt::Key_F7}},
                          {true, Qt::Key_F8, {Qt::Key_F8}},
                          {true, Qt::Key_F9, {Qt::Key_F9}},
                          {true, Qt::Key_F6, {}},
                          {true, Qt::Key_Right, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        captured.clear();
        on = c.on;
        pressOnReceiver(c.key);
        EXPECT_EQ(captured, c.expected);
        EXPECT_EQ(window->EditKeyReceiver->text(), QStringLiteral("*.*"));
    }
    // Both hooks refer to local variables of this test and must go before it returns. The loop
    // uses EXPECT rather than ASSERT, so a failed case still reaches this point.
    popupHooks().CaptureKeysEnabled = nullptr;
    captureState().reset();
}

TEST_F(Keyboard2DTest, KeysOfTheWindowItselfMoveTheSelectionToo)
{
    TBitMapObject *shape = rectangle(-2, 2);
    window->Redraw();
    shape->IsSelect = true;
    // The focus is on the window and not on the receiver, so the key takes the window's own path
    // to the selection.
    window->setFocus();
    ASSERT_EQ(window->focusWidget(), window);
    const double left = shape->FWorldRect.Left;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &press));
    // The divisor is written 20.0 because 1 / 20 in integers is 0, which would ask for no movement
    // at all.
    EXPECT_NEAR(shape->FWorldRect.Left, left + 1 / 20.0, 1e-9);
}

TEST_F(Keyboard2DTest, LeavingTheReceiverUnselectsAllAndRemovesTheFrame)
{
    TBitMapObject *first = rectangle(-8, 3);
    TTextObject *text = label(4, -2);
    const QImage clean = cleanPicture();
    // A widget has the focus, and gets the events of losing it, only in an active window, so this
    // test has to show the window and wait for it.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->RedrawObjects();
    // Makes sure that showing the window has not changed the drawing. Without this the comparisons
    // with the clean picture at the end would prove nothing.
    ASSERT_EQ(picture(), clean);

    first->IsSelect = text->IsSelect = true;
    window->SetEditKeyReceiverFocused();
    ASSERT_TRUE(window->EditKeyReceiver->hasFocus());
    // Framed: every other pair of pixels on the border is inverted (white to black here).
    const QImage &screen = window->ImageGraphique->Picture;
    // The three points lie on the left, bottom and right edges of the 401 by 301 image, whose last
    // column is 400 and last row 300.
    EXPECT_EQ(screen.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(200, 300), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(400, 1), qRgb(0, 0, 0));
    EXPECT_NE(screen, clean);

    // The click goes to the viewport because that is the part of a text edit that receives the
    // mouse. The focus moves to the formula editor, and the receiver's loss of it clears the
    // selection.
    QTest::mouseClick(window->RichEditFonction->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window->RichEditFonction->hasFocus());
    EXPECT_FALSE(window->GraphSelected());
    EXPECT_FALSE(first->IsSelect);
    EXPECT_FALSE(text->IsSelect);
    // Neither the frame nor the selection marks are left, on the picture or on the screen.
    EXPECT_EQ(picture(), clean);
    EXPECT_EQ(window->ImageGraphique->Picture, clean);
}

// The copy must equal the picture without marks, while the flags, the bitmap and the screen must
// afterwards be as before. The cases separate the three kinds of selection, since each leaves its
// own marks.
TEST_F(Keyboard2DTest, TheCopiedGraphHasNoSelectionMarksAndTheSelectionComesBack)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    struct Case {
        const char *name;
        bool objects, band, graph; // selected
    };
    const Case cases[] = {{"objects, rubber band and graph", true, true, true},
                          {"objects only", true, false, false},
                          {"the graph only", false, false, true},
                          {"the rubber band only", false, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->Core.Objects().ClearObjects();
        TBitMapObject *first = rectangle(-8, 3);
        TBitMapObject *second = rectangle(-4, 3);
        TBitMapObject *still = rectangle(0, 3);
        TTextObject *text = label(4, -2);
        TArrowObject *arrow = line(-8, -3);
        // The pointer stays null in the cases without a band, and every later use of it is
        // guarded.
        TSelectObject *band = c.band ? rubberBand(-9, 4, 3, -4.5) : nullptr;
        const QImage clean = cleanPicture();

        if (c.objects)
            first->IsSelect = second->IsSelect = text->IsSelect = arrow->IsSelect = true;
        if (band)
            band->IsSelect = true;
        if (c.graph)
            window->SetEditKeyReceiverFocused();
        // Setting the flags paints nothing, so the marks appear only with this redraw. The band's
        // frame needs the tick after it, which draws on the screen and not in the bitmap.
        window->RedrawObjects();
        if (band)
            band->TimerTick(); // the marching frame on the screen
        const QImage graphBefore = picture().copy();
        // The screen must really show marks before the copy, or finding none in the clipboard
        // would mean nothing. Clearing the clipboard likewise rules out an image left by the case
        // before.
        ASSERT_NE(window->ImageGraphique->Picture, clean);
        clipboard->clear();

        window->CopierLeGraphiqueClick();

        const QImage copied = clipboard->image();
        ASSERT_FALSE(copied.isNull());
        EXPECT_EQ(rgb(copied), rgb(clean));
        // The selection as it was, the picture with its marks again.
        EXPECT_EQ(first->IsSelect, c.objects);
        EXPECT_EQ(second->IsSelect, c.objects);
        EXPECT_EQ(text->IsSelect, c.objects);
        EXPECT_EQ(arrow->IsSelect, c.objects);
        EXPECT_FALSE(still->IsSelect);
        EXPECT_EQ(window->GraphSelected(), c.graph);
        if (band) {
            // The pointer is compared before it is used: had the copy replaced the band, the old
            // object would be gone and the reads below would be invalid, so this check stops the
            // test.
            ASSERT_EQ(tables().SelectObject.get(), band);
            EXPECT_TRUE(band->IsSelect);
            EXPECT_FALSE(band->FFrameHidden);
            EXPECT_TRUE(band->TimerRunning());
        }
        EXPECT_EQ(picture(), graphBefore);
        EXPECT_EQ(window->ImageGraphique->Picture, picture());
        if (band) {
            // The marching frame goes on from the repainted screen: one frame, not the one
            // of before the copy left over, as after any repaint.
            const int phase = band->FPhase;
            // The phase is saved, one tick is drawn and kept, then the screen is repainted and the
            // same phase drawn again. Equal pictures show that the first tick met no remains of an
            // older frame.
            band->TimerTick();
            const QImage ticked = window->ImageGraphique->Picture.copy();
            EXPECT_NE(ticked, picture());
            window->RedrawObjects();
            band->FPhase = phase;
            band->TimerTick();
            EXPECT_EQ(window->ImageGraphique->Picture, ticked);
        }
        // Takes the graph's selection off before the next case, which may be one that does not
        // select it.
        window->SetGraphSelected(false);
    }
}

TEST_F(Keyboard2DTest, CopyWithNothingSelectedTakesTheShownPictureAsItIs)
{
    rectangle(-8, 3);
    window->RedrawObjects();
    // A mark on the screen only: a redraw would wipe it.
    window->ImageGraphique->Picture.setPixel(7, 9, qRgb(0, 0, 255));
    // The blue pixel is part of this picture. It exists on the screen alone, so finding it in the
    // clipboard shows that the copy came from there and not from the bitmap.
    const QImage shown = window->ImageGraphique->Picture.copy();
    const int64_t redraws = window->Core.RedrawsStarted;
    // The Edit menu's item and the tool bar's do the same.
    for (QAction *item : {window->TBItemCopierLeGraphique, window->TBItemCopierLeGraphiqueToolBar}) {
        // Cleared for each item, so the second one cannot pass on the image the first one left.
        QGuiApplication::clipboard()->clear();
        item->trigger();
        EXPECT_EQ(window->Core.RedrawsStarted, redraws);
        EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(shown));
    }
}

} // namespace
