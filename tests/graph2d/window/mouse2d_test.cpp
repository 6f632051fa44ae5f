// The mouse on the 2D graph image: presses, moves and releases sent to the image pick and drag
// the drawing objects, draw the zoom box and show the pointer's coordinates. The picture is
// 401 x 301 pixels of [-10, 10] x [-5, 5]: 20 pixels per unit across, 30 upwards.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "controls/popups/popupwindow.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/groups/groupobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "language/engine/commondecl.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

using namespace jorvane;

namespace {

// Gives the tests a window with round numbers to work with, helpers that put objects straight into
// its tables, and helpers that deliver mouse events. A test names its places in pixels; the add
// helpers turn them into world units, so the checks can be written in pixels again after the
// window has laid the objects out.
class Mouse2DTest : public Graph2DWindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the rest of this method works on `window`, which this
        // class does not create.
        Graph2DWindowFixture::SetUp();
        // 401 columns are 400 steps and 301 rows are 300, so the origin falls exactly on column
        // 200, row 150 and a pixel converts to world units without a half-pixel shift.
        window->SetImageSize(401, 301);
        TGraphState2D &g = window->Core.Graph;
        g.SetXMin(-10);
        g.SetXMax(10);
        g.SetYMin(-5);
        g.SetYMax(5);
        window->Redraw();
    }
    void TearDown() override
    {
        // The objects were built with the window as their drawing host, so they are cleared before
        // the base class takes its own set-up down.
        window->Core.Objects().ClearObjects();
        Graph2DWindowFixture::TearDown();
    }
    TGraphObjectTables &tables() { return window->ObjectTables(); }
    // A red rectangle over the pixels (l, t) .. (r, b), in front of the objects there are.
    TBitMapObject *addRectangle(int l, int t, int r, int b)
    {
        IDrawingHost &host = *window;
        auto s = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botRectangle);
        // The same domain as in SetUp. With another one the world rectangle below would not land
        // on the pixels asked for: here column 100 is x = -5 and row 150 is y = 0.
        s->SetWorldWindow(-10, 10, -5, 5);
        s->SetWorldRect(worldX(l), worldY(t), worldX(r), worldY(b));
        s->SetBBkgColor(true);
        s->SetBkgStyle(bksColor);
        s->SetBkgBrushStyle(mbsSolid);
        s->SetBkgBrushStyleColor(clRed);
        // The plain pointer is taken before the move empties `s`. The table owns the shape from
        // then on, so the pointer holds until the objects are cleared; growth of the vector moves
        // the owners, not the shape.
        TBitMapObject *shape = s.get();
        tables().BitMapObjects.push_back(std::move(s));
        // Pushing into the typed table does not by itself enter the object in the common list of
        // objects, so the helpers rebuild that list after each insertion.
        tables().RebuildTabBaseGraphObject();
        return shape;
    }
    TArrowObject *addLine(int x1, int y1, int x2, int y2)
    {
        IDrawingHost &host = *window;
        auto a = std::make_unique<TArrowObject>(&host, host.GraphBitmap());
        a->SetWorldWindow(-10, 10, -5, 5);
        // Both ends are given in world units, start first; the pixel ends LeftStart, TopStart,
        // LeftEnd and TopEnd are what the tests read back.
        a->SetPoints(worldX(x1), worldY(y1), worldX(x2), worldY(y2));
        TArrowObject *line = a.get();
        tables().ArrowObjects.push_back(std::move(a));
        tables().RebuildTabBaseGraphObject();
        return line;
    }
    // The events as the image gets them (QTest would move a press at (0, 0) to the middle).
    void send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The point is given twice, relative to the image and on the screen. sendEvent delivers
        // synchronously: the handler has finished when `send` returns, so a test can check the
        // window at once and the event can live on the stack.
        const QPointF p(x, y);
        QMouseEvent e(type, p, window->ImageGraphique->mapToGlobal(p), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(window->ImageGraphique, &e);
    }
    void press(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        // Qt counts the button that goes down among the held ones, so `b` is passed as both.
        send(QEvent::MouseButtonPress, x, y, b, b);
    }
    // A move names no button of its own; the held left button is what makes it a drag, and is the
    // one difference from `hover`.
    void dragTo(int x, int y) { send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void release(int x, int y, Qt::MouseButton b = Qt::LeftButton)
    {
        // At a release the button is no longer among the held ones, hence NoButton for the held
        // state.
        send(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
    }
    // A move with no button held.
    void hover(int x, int y) { send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
};

TEST_F(Mouse2DTest, TheCoordinatesReadTheValueCutToTwelveCharacters)
{
    // Width is the extent of the axis, and sets what counts as zero: with 20 the limit is 20 *
    // 1e-10 = 2e-9, so 1e-12 reads as zero, and -1e-12 too, with a plus sign. With 1 the limit is
    // 1e-10 and 3.25e-10 keeps its digits. Each expected text is twelve characters long, sign and
    // exponent included.
    const struct {
        char Axis;
        double Value, Width;
        const char *Text;
    } cases[] = {
        {'x', 1.5, 20, "x=+1.5000000"},
        {'x', -12.345, 20, "x=-12.345000"},
        {'x', 1e-12, 20, "x=+0.0000000"},  // below 1e-10 of the width
        {'x', -1e-12, 20, "x=+0.0000000"},
        {'y', 3.25e-10, 1, "y=+3.25E-010"}, // above it, and small: the exponent form
        {'y', 1.234e-4, 1e-3, "y=+0.0001234"},
        {'y', -250, 1000, "y=-250.00000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CoordinateText(c.Axis, c.Value, c.Width), QString::fromLatin1(c.Text))
            << c.Value;
    // Over the image: column 230 is x = 1.5, row 75 is y = 2.5; the centre is the origin.
    hover(230, 75);
    // -10 + 230 / 20 = 1.5 and 5 - 75 / 30 = 2.5: rows count downwards while y grows upwards. The
    // i and j labels give the raw pixel.
    EXPECT_EQ(window->Editx->text(), QStringLiteral("x=+1.5000000"));
    EXPECT_EQ(window->Edity->text(), QStringLiteral("y=+2.5000000"));
    EXPECT_EQ(window->Editi->text(), QStringLiteral("i=230"));
    EXPECT_EQ(window->editj->text(), QStringLiteral("j=75"));
    hover(200, 150);
    EXPECT_EQ(window->Editx->text(), QStringLiteral("x=+0.0000000"));
    EXPECT_EQ(window->Edity->text(), QStringLiteral("y=+0.0000000"));
}

// The readout shows every value whole: a cut label showed "y=-0.0055" for "y=-0.0055123".
TEST_F(Mouse2DTest, TheCoordinatesPanelShowsTheWidestReadoutsWhole)
{
    // The window must really be shown: isVisible() on the panel is false as long as a parent is
    // hidden.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Coordonnesdupointeur1->trigger();
    QWidget *panel = window->PanelCoordonnees;
    ASSERT_TRUE(panel->isVisible());
    // The room for the text is the label's contents less its margin on both sides, compared with
    // the width the font needs for the whole text.
    auto whole = [](const QLabel *l) {
        return l->contentsRect().width() - 2 * l->margin() >= l->fontMetrics().horizontalAdvance(l->text());
    };
    const struct {
        double X, Y;
    } values[] = {{-0.0055123, -0.0055123}, {-12.345678, 888.88888}, {-8.88e-88, 3.25e-300}, {-8888888, 0}};
    for (const auto &v : values) {
        // The width of 1e-300 lowers the zero limit to about 1e-310, so that even 3.25e-300 is
        // written out with its long exponent instead of being shown as zero.
        window->Editx->setText(CoordinateText('x', v.X, 1e-300));
        window->Edity->setText(CoordinateText('y', v.Y, 1e-300));
        window->Editi->setText(QStringLiteral("i=-16383"));
        window->editj->setText(QStringLiteral("j=16383"));
        // Lets pending layout and resize events run before the labels are measured.
        QCoreApplication::processEvents();
        for (QLabel *l : {window->Editx, window->Edity, window->Editi, window->editj})
            EXPECT_TRUE(whole(l)) << l->text().toStdString() << " in " << l->contentsRect().width();
        EXPECT_TRUE(QRect(QPoint(0, 0), window->ImageGraphique->size()).contains(panel->geometry()));
    }
    // Read by a real move over the picture too.
    hover(3, 297);
    for (QLabel *l : {window->Editx, window->Edity, window->Editi, window->editj})
        EXPECT_TRUE(whole(l)) << l->text().toStdString();
}

// The steps form one sequence: each starts from the domain the step before left. The second can
// therefore show that a click in place keeps the zoom, and the third that a drag up and left
// undoes it.
TEST_F(Mouse2DTest, TheZoomBoxZoomsGoesBackOrDoesNothing)
{
    // A reference, so the checks after each release read the current domain and not the one at the
    // start.
    const TGraphState2D &g = window->Core.Graph;
    const struct {
        QPoint From, To;
        double XMin, XMax, YMin, YMax;
        bool Zoomed;
    } steps[] = {
        {{0, 0}, {200, 150}, -10, 0, 0, 5, true},      // right and down: the box
        {{100, 100}, {100, 100}, -10, 0, 0, 5, true},  // in place: nothing
        {{200, 150}, {100, 50}, -10, 10, -5, 5, false}, // up and left: the reference domain
        {{100, 100}, {300, 90}, -10, 10, -5, 5, false}, // right but up: the same
    };
    for (const auto &s : steps) {
        press(s.From.x(), s.From.y());
        // There is no object in the tables, so the press finds nothing to pick and begins the box
        // at once.
        EXPECT_TRUE(window->MouseDragging);
        EXPECT_FALSE(window->ObjectInteraction);
        dragTo(s.To.x(), s.To.y());
        release(s.To.x(), s.To.y());
        EXPECT_FALSE(window->MouseDragging);
        EXPECT_NEAR(g.XMin, s.XMin, 1e-12) << s.To.x();
        EXPECT_NEAR(g.XMax, s.XMax, 1e-12) << s.To.x();
        EXPECT_NEAR(g.YMin, s.YMin, 1e-12) << s.To.x();
        EXPECT_NEAR(g.YMax, s.YMax, 1e-12) << s.To.x();
        EXPECT_EQ(g.BZoomed, s.Zoomed) << s.To.x();
        // The screen shows the picture without the box.
        EXPECT_EQ(window->ImageGraphique->Picture, window->Core.Plot.GraphBitmap) << s.To.x();
    }
    // Zooming changes XMin to YMax and leaves the reference bounds alone; they are what the
    // backward drag returns to.
    EXPECT_EQ(g.RefXMin, -10);
    EXPECT_EQ(g.RefYMax, 5);
}

// Two rules of picking meet here: a handle of a selected shape wins over a shape lying in front of
// it, while inside the shapes the one in front wins, selected or not.
TEST_F(Mouse2DTest, TheSelectedShapesHandleIsPickedThroughTheShapeInFront)
{
    TBitMapObject *back = addRectangle(100, 100, 200, 200);
    TBitMapObject *front = addRectangle(180, 180, 280, 280);
    // Depth numbers follow the order of insertion, and the higher number lies in front.
    EXPECT_EQ(back->IZProf, 1);
    EXPECT_EQ(front->IZProf, 2);
    back->IsSelect = true;
    window->Redraw();
    // The bottom-right handle of the selected shape, inside the one in front.
    QPoint handle(-1, -1);
    // Looks for the handle instead of assuming its exact extent: the 7 x 7 pixels around the
    // corner are tried row by row until one is reported as part 3. A negative x means none found
    // yet, and both loops test it so that the first match ends the search.
    for (int dy = -3; dy <= 3 && handle.x() < 0; ++dy)
        for (int dx = -3; dx <= 3 && handle.x() < 0; ++dx) {
            int cursor = 0, part = 0;
            const int x = back->FPixelRect.Right + dx, y = back->FPixelRect.Bottom + dy;
            if (back->HitTest(x, y, cursor, part) && part == 3)
                handle = QPoint(x, y);
        }
    ASSERT_GE(handle.x(), 0);
    int cursor = 0, part = 0;
    // Makes sure the point is a contested one: if the front shape were not hit here too, the press
    // would prove nothing about priority.
    ASSERT_TRUE(front->HitTest(handle.x(), handle.y(), cursor, part));
    const TRect before = back->FPixelRect;
    press(handle.x(), handle.y());
    EXPECT_TRUE(window->ObjectHit);
    EXPECT_TRUE(back->BottomRightStartDragging);
    EXPECT_TRUE(back->IsSelect);
    EXPECT_FALSE(front->IsSelect);
    // Dragging this handle by (20, 10) moves the right and bottom sides by that much, and the left
    // and top sides must stay.
    dragTo(handle.x() + 20, handle.y() + 10);
    release(handle.x() + 20, handle.y() + 10);
    EXPECT_FALSE(back->BottomRightStartDragging);
    EXPECT_FALSE(window->ObjectInteraction);
    EXPECT_EQ(back->FPixelRect.Left, before.Left);
    EXPECT_EQ(back->FPixelRect.Top, before.Top);
    EXPECT_EQ(back->FPixelRect.Right, before.Right + 20);
    EXPECT_EQ(back->FPixelRect.Bottom, before.Bottom + 10);
    EXPECT_EQ(front->FPixelRect.Left, 180);

    // Inside the selected shape where the other one lies in front: the front one is taken.
    press(190, 190);
    EXPECT_TRUE(front->StartDragging);
    EXPECT_TRUE(front->IsSelect);
    EXPECT_FALSE(back->IsSelect);
    EXPECT_FALSE(back->StartDragging);
    release(190, 190);
    EXPECT_FALSE(front->StartDragging);
}

TEST_F(Mouse2DTest, APressOnEmptySpaceDeselectsAndStartsTheZoomBox)
{
    TBitMapObject *a = addRectangle(100, 100, 200, 200);
    TBitMapObject *b = addRectangle(250, 50, 350, 150);
    // The flags are set directly to get two selected shapes at once; a plain press leaves just one
    // selected, as the second half shows.
    a->IsSelect = b->IsSelect = true;
    window->Redraw();
    press(50, 250);
    EXPECT_FALSE(a->IsSelect);
    EXPECT_FALSE(b->IsSelect);
    EXPECT_FALSE(window->ObjectHit);
    EXPECT_TRUE(window->MouseDragging);
    // Released where it was pressed, the box does not zoom, so the pixel positions used below
    // still hold.
    release(50, 250);
    // A press on one of them keeps it alone selected and moves it.
    a->IsSelect = b->IsSelect = true;
    press(150, 150);
    EXPECT_TRUE(a->IsSelect);
    EXPECT_FALSE(b->IsSelect);
    EXPECT_TRUE(a->StartDragging);
    // A move by (20, 10) takes the left side from 100 to 120 and the top from 100 to 110. The
    // world rectangle has to follow, to x = -4 and y = 5 - 110 / 30, or the next redraw would put
    // the shape back.
    dragTo(170, 160);
    release(170, 160);
    EXPECT_EQ(a->FPixelRect.Left, 120);
    EXPECT_EQ(a->FPixelRect.Top, 110);
    EXPECT_EQ(b->FPixelRect.Left, 250);
    EXPECT_NEAR(a->FWorldRect.Left, worldX(120), 1e-9);
    EXPECT_NEAR(a->FWorldRect.Top, worldY(110), 1e-9);
}

TEST_F(Mouse2DTest, DragsRedrawAsTheModeSaysAndLinesRefillTheZones)
{
    // The redraws of the drags, seen where the picture reaches the screen.
    struct Probe final : IRedrawWindow2D {
        TFGraphiques *Window = nullptr;
        bool Refill = false;
        void PaintNow() override
        {
            // Once seen, the mark is kept: one paint with the flag set is enough, whatever later
            // paints of the same drag show.
            Refill = Refill || Window->ObjectTables().FillZoneRefill;
            Window->OnPaint();
        }
    } probe;
    probe.Window = window;
    enum Kind { Line, Shape, Label };
    const struct {
        int Mode;
        Kind What;
    } cases[] = {{1, Line}, {1, Shape}, {1, Label}, {0, Line}, {0, Shape}, {0, Label}};
    // Mode 1 drags an outline and leaves the picture alone until the release; mode 0 redraws the
    // picture during the drag. Each kind of object goes through both.
    for (const auto &c : cases) {
        // Frees the object of the case before, whose pointers were local to that round.
        window->Core.Objects().ClearObjects();
        options().DRAGGINGMODE = uint8_t(c.Mode);
        IDrawingHost &host = *window;
        TArrowObject *line = nullptr;
        TBitMapObject *shape = nullptr;
        TTextObject *label = nullptr;
        if (c.What == Line) {
            line = addLine(50, 250, 150, 250);
        } else if (c.What == Shape) {
            shape = addRectangle(50, 220, 150, 280);
        } else {
            auto l = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("WWWW"));
            l->SetBBkgColor(true);
            l->SetWorldWindow(-10, 10, -5, 5);
            l->SetPosition(worldX(70), worldY(235));
            label = l.get();
            tables().TextObjects.push_back(std::move(l));
            tables().RebuildTabBaseGraphObject();
        }
        window->Redraw();
        // Where each one is taken, and where it lies.
        const QPoint from = label ? QPoint(label->FPixelX + label->TWidth / 2,
                                           label->FPixelY + label->THeight / 2)
                                  : QPoint(100, 250);
        // Captures by reference, so each call reads the present position of whichever object this
        // case made.
        auto place = [&] {
            return line ? QPoint(line->LeftStart, line->TopStart)
                        : shape ? QPoint(shape->FPixelRect.Left, shape->FPixelRect.Top)
                                : QPoint(label->FPixelX, label->FPixelY);
        };
        const QPoint before = place();
        // Put in after the first redraw, so that just the paints of this drag are observed, and
        // taken out again before `probe` goes out of scope.
        window->Core.Window = &probe;
        press(from.x(), from.y());
        EXPECT_TRUE(window->ObjectInteraction) << c.Mode << c.What;
        EXPECT_TRUE(window->ObjectHit) << c.Mode << c.What;
        // Both are taken after the press, so that whatever the press itself redraws is not counted
        // as part of the drag. The image copy is shared until one side is written to, and then
        // keeps the old pixels.
        const int64_t redraws = window->Core.RedrawsStarted;
        const QImage atPress = window->Core.Plot.GraphBitmap;
        dragTo(from.x() + 30, from.y() - 40);
        // Outlines: the picture stays until the release, only the screen shows the drag.
        if (c.Mode == 1) {
            EXPECT_EQ(window->Core.RedrawsStarted, redraws) << c.What;
            EXPECT_EQ(window->Core.Plot.GraphBitmap, atPress) << c.What;
            EXPECT_NE(window->ImageGraphique->Picture, atPress) << c.What;
        } else {
            EXPECT_GT(window->Core.RedrawsStarted, redraws) << c.What;
            EXPECT_EQ(window->ImageGraphique->Picture, window->Core.Plot.GraphBitmap) << c.What;
        }
        release(from.x() + 30, from.y() - 40);
        window->Core.Window = window;
        // A moved line may bound a zone, so its drag asks for a refill, in either mode; a shape or
        // a label does not.
        EXPECT_EQ(probe.Refill, c.What == Line) << c.Mode << c.What;
        // The probe serves all six cases, so its kept mark must be cleared or the next one would
        // inherit it.
        probe.Refill = false;
        EXPECT_FALSE(window->ObjectInteraction);
        EXPECT_EQ(window->ImageGraphique->Picture, window->Core.Plot.GraphBitmap) << c.Mode;
        // The end position is the same in both modes: the object moves by the full way of the
        // pointer. For the line both ends move, the second from (150, 250) to (180, 210).
        EXPECT_EQ(place(), before + QPoint(30, -40)) << c.Mode << c.What;
        if (line) {
            EXPECT_TRUE(line->IsSelect);
            EXPECT_EQ(line->LeftEnd, 180);
            EXPECT_EQ(line->TopEnd, 210);
            EXPECT_NEAR(line->FXStart, worldX(80), 1e-9);
            EXPECT_NEAR(line->FYEnd, worldY(210), 1e-9);
        }
        EXPECT_TRUE(shape ? shape->IsSelect : label ? label->IsSelect : true);
    }
}

TEST_F(Mouse2DTest, SelectedObjectsShowTheirMarksOnThePicture)
{
    TBitMapObject *shape = addRectangle(100, 100, 200, 200);
    window->Redraw();
    // Taken by value to outlive the second redraw, whereas `marked` below is a reference to the
    // new picture.
    const QImage plain = window->Core.Plot.GraphBitmap;
    shape->IsSelect = true;
    window->Redraw();
    const QImage &marked = window->Core.Plot.GraphBitmap;
    // A white handle at each corner of the red rectangle; its middle untouched.
    const QPoint corners[] = {{100, 100}, {200, 100}, {100, 200}, {200, 200}};
    for (const QPoint &c : corners) {
        // Counts the pixels that differ in the 5 x 5 block around the corner. More than 4 of the
        // 25 must change, which leaves the exact shape of the handle open.
        int changed = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                changed += marked.pixel(c.x() + dx, c.y() + dy) != plain.pixel(c.x() + dx, c.y() + dy);
        EXPECT_GT(changed, 4) << c.x() << "," << c.y();
    }
    EXPECT_EQ(marked.pixel(150, 150), plain.pixel(150, 150));
    // Shows that the rectangle really was filled, so the unchanged middle above is not merely
    // empty background.
    EXPECT_EQ(plain.pixel(150, 150), qRgb(255, 0, 0));
}

TEST_F(Mouse2DTest, AGroupFrameCatchingFewerThanTwoObjectsGoesAtTheNextMove)
{
    TBitMapObject *a = addRectangle(100, 100, 200, 200);
    TBitMapObject *b = addRectangle(250, 50, 350, 150);
    const struct {
        int Caught;
        bool Kept;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto &c : cases) {
        // Drops the frame the case before may have kept; the rectangles stay for all three cases.
        tables().GroupObjects.clear();
        IDrawingHost &host = *window;
        auto frame = std::make_unique<TGroupObject>(&host, host.GraphBitmap());
        TBitMapObject *caught[] = {a, b};
        // The candidates are entered by hand, which gives an exact count without drawing a frame.
        for (int i = 0; i < c.Caught; ++i) {
            caught[i]->IsSelect = true;
            frame->FCandidates.push_back(caught[i]);
        }
        tables().GroupObjects.push_back(std::move(frame));
        tables().RebuildTabBaseGraphObject();
        // An ordinary move over empty space is what triggers the clean-up. The common list must
        // shrink with the group table: two rectangles, plus the frame when it caught both.
        hover(20, 20);
        EXPECT_EQ(tables().GroupObjects.size(), c.Kept ? 1u : 0u) << c.Caught;
        EXPECT_EQ(tables().TabBaseGraphObject.size(), c.Kept ? 3u : 2u) << c.Caught;
    }
    // The frame kept by the last case refers to the two rectangles, so it goes before they do.
    tables().GroupObjects.clear();
}

TEST_F(Mouse2DTest, TheSecondPressOfADoubleClickIsSkippedWhenAsked)
{
    TBitMapObject *shape = addRectangle(100, 100, 200, 200);
    window->Redraw();
    // Set by hand here; the flag is good for one press and must be down again afterwards.
    window->SkipNextMouseDown = true;
    // The double-click opens the shape's editor panel: it is closed at once.
    QTimer::singleShot(0, [this] {
        for (TPopupWindow *p : window->findChildren<TPopupWindow *>())
            if (p->Running())
                QTest::keyClick(p, Qt::Key_Escape);
    });
    send(QEvent::MouseButtonDblClick, 150, 150, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(window->SkipNextMouseDown);
    EXPECT_FALSE(shape->StartDragging);
    EXPECT_FALSE(window->ObjectInteraction);
    EXPECT_FALSE(window->MouseDragging);
    release(150, 150);
    // The next press is an ordinary one again and picks the shape, so the skip did not outlast the
    // double-click.
    press(150, 150);
    EXPECT_TRUE(shape->StartDragging);
    release(150, 150);
}

// Over an object the image tells what it is; a right press opens its panel with the object's
// marks inverted on the screen, and closing the panel takes them away.
TEST_F(Mouse2DTest, AnObjectUnderThePointerIsNamedAndMarkedWhileItsPanelIsOpen)
{
    TBitMapObject *shape = addRectangle(100, 100, 200, 200);
    IDrawingHost &host = *window;
    auto star = std::make_unique<TBitMapObject>(&host, host.GraphBitmap(), botPentaStar);
    star->SetWorldWindow(-10, 10, -5, 5);
    star->SetWorldRect(worldX(300), worldY(30), worldX(360), worldY(100));
    star->SetBBkgColor(true);
    star->SetBkgStyle(bksColor);
    tables().BitMapObjects.push_back(std::move(star));
    TArrowObject *line = addLine(40, 250, 160, 250);
    line->LineStyle = lsLine;
    auto label = std::make_unique<TTextObject>(&host, host.GraphBitmap(), QStringLiteral("Wq"));
    label->SetBBkgColor(true);
    label->SetWorldWindow(-10, 10, -5, 5);
    label->SetPosition(worldX(250), worldY(230));
    // Kept to read the label's measured place after the redraw; the table owns the object from the
    // next line on.
    const TTextObject *text = label.get();
    tables().TextObjects.push_back(std::move(label));
    tables().RebuildTabBaseGraphObject();
    window->Redraw();
    const QPoint onText(text->FPixelX + text->TWidth / 2, text->FPixelY + text->THeight / 2);
    const QString tail = QStringLiteral("\n\r(click droit pour modifier)");
    const struct {
        int X, Y;
        const char *Hint;
    } hovers[] = {
        {150, 150, "carré"}, {330, 65, "etoile à cinq branches"}, {100, 250, "ligne"},
        {onText.x(), onText.y(), "zone de texte"},
    };
    for (const auto &h : hovers) {
        hover(h.X, h.Y);
        EXPECT_EQ(window->ImageGraphique->toolTip(), QString::fromUtf8(h.Hint) + tail) << h.Hint;
    }
    // The same object changes its name with its style: the hint is worked out at each move from
    // the object's present state.
    line->LineStyle = lsArrow;
    hover(100, 250);
    EXPECT_EQ(window->ImageGraphique->toolTip(), QStringLiteral("flêche") + tail);
    // Selected, an object shows its marks instead.
    shape->IsSelect = true;
    hover(150, 150);
    EXPECT_TRUE(window->ImageGraphique->toolTip().isEmpty());
    shape->IsSelect = false;

    // The marks: discs inverted at the square's corners, at the line's ends.
    struct Pick {
        int X, Y;
        QPoint Mark;
    } picks[] = {{150, 150, QPoint(100, 100)}, {100, 250, QPoint(40, 250)}};
    for (const Pick &p : picks) {
        window->Redraw();
        // A deep copy, so that inverting pixels on the screen picture cannot reach it.
        const QImage before = window->ImageGraphique->Picture.copy();
        QImage during;
        // Runs inside the panel's own loop, while the right press is still being handled. It takes
        // the screen picture first and then closes the panel, since closing removes the marks.
        QTimer::singleShot(0, [this, &during] {
            during = window->ImageGraphique->Picture.copy();
            for (TPopupWindow *panel : window->findChildren<TPopupWindow *>())
                if (panel->Running())
                    QTest::keyClick(panel, Qt::Key_Escape);
        });
        press(p.X, p.Y, Qt::RightButton);
        release(p.X, p.Y, Qt::RightButton);
        // Still null if the timer never ran during the press, in which case the comparison below
        // would have nothing to read.
        ASSERT_FALSE(during.isNull()) << p.X;
        // Inverting the whole pixel value clears the alpha byte as well, so it is set back to
        // opaque: white, 0xFFFFFFFF, becomes 0xFF000000, black.
        EXPECT_EQ(during.pixel(p.Mark), ~before.pixel(p.Mark) | 0xFF000000u) << p.X;
        // (The press also selected the graph, which frames the picture.)
        EXPECT_EQ(window->ImageGraphique->Picture.pixel(p.Mark), before.pixel(p.Mark)) << p.X;
    }

    // A fill zone: blocks inverted along its outline while the graph's menu is open.
    auto zone = std::make_unique<TFillZoneObject>(&host, host.GraphBitmap());
    zone->SetDomain(-10, 10, -5, 5);
    zone->SetStartPoint(worldX(40), worldY(40));
    zone->SetBkgStyle(bksColor);
    zone->SetBrushStyle(mbsSolid);
    // The inverse of this colour is (254, 55, 252), well apart from it, so inverted blocks stand
    // out from the fill.
    zone->SetStyleColor(RGBColor(1, 200, 3));
    tables().FillZoneObjects.push_back(std::move(zone));
    // The zone has to be filled before the press, as it is picked by the area it covers and its
    // outline carries the marks.
    window->Redraw();
    const QImage before = window->ImageGraphique->Picture.copy();
    QImage during;
    // Takes the place of the menu's own loop: it is called at the moment the menu would be open,
    // copies the screen with the marks on it, and returns no action, as if the menu had been
    // dismissed.
    SetGraphContextMenuRunner([this, &during](QMenu &, QPoint) -> QAction * {
        during = window->ImageGraphique->Picture.copy();
        return nullptr;
    });
    press(40, 40, Qt::RightButton);
    release(40, 40, Qt::RightButton);
    ASSERT_FALSE(during.isNull());
    // Inside the frame the selection of the graph draws: only inverted blocks differ.
    int inverted = 0, other = 0, left = 0;
    for (int y = 2; y < 299; ++y)
        for (int x = 2; x < 399; ++x) {
            const QRgb a = before.pixel(x, y), b = during.pixel(x, y);
            inverted += b == (~a | 0xFF000000u) ? 1 : 0;
            other += b != a && b != (~a | 0xFF000000u) ? 1 : 0;
            left += window->ImageGraphique->Picture.pixel(x, y) != a ? 1 : 0;
        }
    EXPECT_GT(inverted, 25);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(left, 0);
}

TEST_F(Mouse2DTest, WhileBusyThePressPicksNothingAndTheMoveShowsNothing)
{
    TBitMapObject *shape = addRectangle(100, 100, 200, 200);
    window->Redraw();
    // Raised by hand to imitate a running computation. The press and the move must then return
    // without touching selection, drag state or readout.
    busyState().BusyLevel = 1;
    press(150, 150);
    EXPECT_FALSE(shape->IsSelect);
    EXPECT_FALSE(window->MouseDragging);
    EXPECT_FALSE(window->ObjectInteraction);
    hover(230, 75);
    EXPECT_TRUE(window->Editx->text().isEmpty());
    release(150, 150);
    // A tool armed inserts nothing either.
    window->InsertToolCode = uint8_t(botRectangle + 5);
    press(300, 50);
    EXPECT_FALSE(window->InsertionDone);
    EXPECT_EQ(tables().BitMapObjects.size(), 1u);
    release(300, 50);
    // The tool is disarmed before the last press, which would otherwise insert a shape instead of
    // picking one.
    window->InsertToolCode = 0;
    busyState().BusyLevel = 0;
    // The same press as at the start now selects the shape, so the busy level alone had blocked
    // it.
    press(150, 150);
    EXPECT_TRUE(shape->IsSelect);
    release(150, 150);
}

TEST_F(Mouse2DTest, TheRectangleToolSizesTheNewShapeFromThePress)
{
    // Moved: the bottom-right corner follows the pointer from the press point; released in
    // place: the default size of the kind.
    const struct {
        QPoint To;
        bool Moved;
    } cases[] = {{{180, 150}, true}, {{100, 100}, false}};
    for (const auto &c : cases) {
        window->Core.Objects().ClearObjects();
        TBitMapObject *old = addRectangle(300, 200, 350, 250);
        // Selected beforehand to check that the new shape takes the selection over.
        old->IsSelect = true;
        window->Redraw();
        window->InsertToolCode = uint8_t(botRectangle + 5);
        press(100, 100);
        // The press already inserts the shape at its default size and takes hold of its
        // bottom-right corner; the moves merely resize it.
        ASSERT_EQ(tables().BitMapObjects.size(), 2u);
        TBitMapObject *o = tables().BitMapObjects.back().get();
        EXPECT_TRUE(o->BottomRightStartDragging);
        // Copied before any move, as the drag changes the shape's own rectangle. In the case
        // without movement, Right and Bottom must come back to these values.
        const TRect atPress = o->FPixelRect; // the default size of the kind
        dragTo(c.To.x(), c.To.y());
        release(c.To.x(), c.To.y());
        EXPECT_EQ(o->BitMapObjectType, botRectangle);
        EXPECT_TRUE(o->IsSelect);
        EXPECT_FALSE(old->IsSelect);
        EXPECT_FALSE(o->BottomRightStartDragging);
        EXPECT_EQ(o->IZProf, 2);
        EXPECT_EQ(window->InsertToolCode, 0);
        EXPECT_FALSE(window->ObjectInteraction);
        EXPECT_FALSE(window->MouseDragging);
        EXPECT_EQ(o->FPixelRect.Left, 100);
        EXPECT_EQ(o->FPixelRect.Top, 100);
        EXPECT_EQ(o->FPixelRect.Right, c.Moved ? 180 : atPress.Right) << c.To.x();
        EXPECT_EQ(o->FPixelRect.Bottom, c.Moved ? 150 : atPress.Bottom) << c.To.x();
        EXPECT_GT(atPress.Right, 180); // the default size is larger than the drag
    }
}

// The line tool: the end follows the pointer from the press point, and is selected at the
// release; released in place the line keeps its default length.
TEST_F(Mouse2DTest, TheLineToolDrawsFromThePressToThePointer)
{
    for (const bool moved : {true, false}) {
        window->Core.Objects().ClearObjects();
        window->InsertToolCode = 54;
        press(20, 20);
        ASSERT_EQ(tables().ArrowObjects.size(), 1u);
        TArrowObject *line = tables().ArrowObjects.back().get();
        // Remembers the default end, to which the line released in place is compared.
        const int endAtPress = line->LeftEnd;
        if (moved) {
            // Two moves, so that the end must follow the pointer and not stop at the first point;
            // (60, 40) is the one that counts.
            dragTo(40, 30);
            dragTo(60, 40);
        }
        release(moved ? 60 : 20, moved ? 40 : 20);
        EXPECT_EQ(line->LineStyle, lsLine);
        EXPECT_TRUE(line->IsSelect);
        EXPECT_EQ(window->InsertToolCode, 0);
        EXPECT_EQ(line->LeftStart, 20);
        EXPECT_EQ(line->TopStart, 20);
        EXPECT_EQ(line->LeftEnd, moved ? 60 : endAtPress) << moved;
        if (moved) {
            EXPECT_EQ(line->TopEnd, 40);
        }
        // World ends as the pixels say: x = -10 + X/20, y = 5 - Y/30.
        EXPECT_NEAR(line->FXStart, -9, 1e-9);
        // The start is checked in both cases, as the press alone fixes it: column 20 is x = -10 +
        // 20 / 20 = -9.
        EXPECT_NEAR(line->FYStart, 5 - 20 / 30.0, 1e-9);
        if (moved) {
            EXPECT_NEAR(line->FXEnd, -7, 1e-9);
            EXPECT_NEAR(line->FYEnd, 5 - 40 / 30.0, 1e-9);
        }
    }
}

TEST_F(Mouse2DTest, AFreePolygonTakesAVertexPerLeftPressUntilARightPressOrTheHundredth)
{
    // Three presses end with a right press, which adds no vertex of its own: 3 + 1 = 4 are
    // expected. After a hundred presses the sum would be 101, but the limit keeps it at 100 and
    // ends the polygon without a right press.
    const struct {
        int Presses;
        bool RightPress;
    } cases[] = {{3, true}, {100, false}};
    for (const auto &c : cases) {
        window->Core.Objects().ClearObjects();
        window->InsertToolCode = uint8_t(botFreePolygon + 5);
        for (int i = 0; i < c.Presses; ++i) {
            // A zigzag between rows 50 and 70, three columns further each time, so no two vertices
            // coincide; the last is at column 20 + 3 * 99 = 317.
            press(20 + 3 * i, 50 + 20 * (i % 2));
            // The press with i = 99 is the hundredth, and may already have ended the polygon.
            EXPECT_TRUE(window->CreatingFreePolygon || i == 99) << i;
            release(20 + 3 * i, 50 + 20 * (i % 2));
        }
        if (c.RightPress) {
            EXPECT_TRUE(window->CreatingFreePolygon);
            press(200, 200, Qt::RightButton);
            release(200, 200, Qt::RightButton);
        }
        ASSERT_EQ(tables().BitMapObjects.size(), 1u);
        TBitMapObject *o = tables().BitMapObjects.back().get();
        EXPECT_FALSE(window->CreatingFreePolygon) << c.Presses;
        EXPECT_FALSE(o->StartCreatingFreePolygon);
        EXPECT_TRUE(o->IsSelect);
        // A vertex per press and the one that followed the pointer, a hundred at most.
        EXPECT_EQ(o->ParamArray.size(), size_t(std::min(c.Presses + 1, 100))) << c.Presses;
        EXPECT_EQ(window->InsertToolCode, 0);
        EXPECT_FALSE(window->MouseDragging);
        EXPECT_FALSE(window->ObjectInteraction);
    }
}

TEST_F(Mouse2DTest, AGroupFrameDrawnAroundOneObjectGoesAtTheNextMove)
{
    addRectangle(100, 100, 200, 200);
    addRectangle(250, 150, 350, 250);
    window->Redraw();
    window->InsertToolCode = 2;
    // The frame from (50, 50) to (230, 230) encloses the first rectangle and stops short of the
    // second, which begins at column 250.
    press(50, 50);
    dragTo(230, 230);
    release(230, 230);
    // The release leaves the frame in the table although it caught one object; it is the following
    // move, with no button held, that removes it.
    ASSERT_EQ(tables().GroupObjects.size(), 1u);
    EXPECT_EQ(window->InsertToolCode, 0);
    hover(300, 40);
    EXPECT_TRUE(tables().GroupObjects.empty());
    EXPECT_EQ(tables().TabBaseGraphObject.size(), 2u);
}

} // namespace
