#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "../../platform/qtapp.h"
#include "controls/pictures/fastbmpcontainer.h"

using namespace jorvane;

namespace {

QApplication &app()
{
    return testApplication();
}

// A mouse event at a point of the container (its global position follows the local one).
void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent e(type, QPointF(local), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

struct Drag {
    QWidget parent;
    TFastBmpContainer *box;
    Drag() : box(new TFastBmpContainer(&parent))
    {
        parent.resize(800, 600);
        box->SetbmpLeft(100);
        box->SetbmpTop(100);
        box->SetbmpWidth(200);
        box->SetbmpHeight(100);
        box->FRefWidth = 200;
        box->FRefHeight = 100;
        parent.show();
    }
    // Press on a point of the container, move by d, release.
    void drag(QPoint from, QPoint d)
    {
        sendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseMove, from + d, Qt::NoButton, Qt::LeftButton);
        sendMouse(box, QEvent::MouseButtonRelease, from + d, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

TEST(FastBmpContainer, ResizeRectangles)
{
    const QRect r(100, 100, 200, 100);
    const QSize ref(200, 100), anchors(6, 6);
    struct Case {
        int anchor, dx, dy;
        bool proportional;
        QRect expected;
    } cases[] = {
        {6, 10, 20, false, QRect(100, 100, 210, 120)},
        {1, 10, 20, false, QRect(110, 120, 190, 80)},
        {2, 50, -10, false, QRect(100, 90, 200, 110)},
        {7, -30, 0, false, QRect(70, 100, 230, 100)},
        // Proportional: the side anchors keep the aspect 2:1, right middle the top, left
        // middle the bottom.
        {8, 40, 0, true, QRect(100, 100, 240, 120)},
        {7, -40, 0, true, QRect(60, 80, 240, 120)},
        {5, 0, 10, true, QRect(100, 100, 220, 110)},
        // Corner 6 by (30, 40): m = 50, D = 100 sqrt(5), dy' = trunc(100 * 50 / 223.6) = 22.
        {6, 30, 40, true, QRect(100, 100, 244, 122)},
        // Too small a picture is refused: not proportional the place still follows.
        {6, -197, 0, false, QRect(100, 100, 200, 100)},
        {1, 195, 0, false, QRect(295, 100, 200, 100)},
        {8, -195, 0, true, QRect(100, 100, 200, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResizeDragRect(c.anchor, c.dx, c.dy, r, c.proportional, ref, r.size(), anchors),
                  c.expected)
            << "anchor " << c.anchor << " (" << c.dx << ", " << c.dy << ")";
}

TEST(FastBmpContainer, BoundsFollowThePictureRectangle)
{
    app();
    QWidget parent;
    TFastBmpContainer box(&parent);
    int changes = 0;
    box.OnChange = [&](TFastBmpContainer *) { ++changes; };
    box.SetbmpLeft(50);
    box.SetbmpWidth(120);
    EXPECT_EQ(box.geometry(), QRect(44, 0, 132, 12));
    EXPECT_EQ(changes, 0) << "no notification while the owner lays out";
    box.IsRunning = true;
    box.SetbmpHeight(40);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.bmpHeight(), 40);
    box.SetAnchorWidth(10); // keeps Left
    EXPECT_EQ(box.x(), 44);
    EXPECT_EQ(box.bmpLeft(), 54);
    // Anchors: the highest number wins where two meet (a tiny box).
    EXPECT_EQ(box.AnchorAt(QPoint(0, 0)), 1);
    EXPECT_EQ(box.AnchorAt(QPoint(box.width() - 1, box.height() / 2)), 8);
    EXPECT_EQ(box.AnchorAt(QPoint(box.width() / 2, box.height() / 2)), -1);
}

TEST(FastBmpContainer, MouseMovesAndResizes)
{
    app();
    Drag d;
    QList<QRect> seen;
    d.box->IsRunning = true;
    d.box->OnChange = [&](TFastBmpContainer *b) {
        seen << QRect(b->bmpLeft(), b->bmpTop(), b->bmpWidth(), b->bmpHeight());
    };
    d.drag(QPoint(100, 50), QPoint(15, -5));
    EXPECT_TRUE(d.box->Selected());
    EXPECT_EQ(QRect(d.box->bmpLeft(), d.box->bmpTop(), d.box->bmpWidth(), d.box->bmpHeight()),
              QRect(115, 95, 200, 100));
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(d.box->DragFrame().isNull()) << "the frame goes with the release";

    // Bottom-right anchor, proportional: the aspect of the reference size stays.
    d.box->Proportional = true;
    const QRect six = d.box->AnchorRect(6);
    d.drag(six.center(), QPoint(30, 40));
    EXPECT_EQ(d.box->bmpWidth(), 244);
    EXPECT_EQ(d.box->bmpHeight(), 122);
    EXPECT_EQ(d.box->bmpLeft(), 115);
}

TEST(FastBmpContainer, RightClickAndKeys)
{
    app();
    Drag d;
    QPoint ownerPoint(-1, -1);
    d.box->OnOwnerMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
        EXPECT_EQ(b, Qt::RightButton);
        ownerPoint = p;
    };
    sendMouse(d.box, QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(ownerPoint, QPoint(114, 114));
    EXPECT_FALSE(d.box->Selected());

    // Not selected: the arrows reach only the short-cut control.
    QWidget shortcuts;
    struct Catch : QObject {
        int keys = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++keys;
            return false;
        }
    } filter;
    shortcuts.installEventFilter(&filter);
    d.box->ParentShortCutsControl = &shortcuts;
    int changes = 0;
    d.box->IsRunning = true;
    d.box->OnChange = [&](TFastBmpContainer *) { ++changes; };
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(d.box, &left);
    EXPECT_EQ(d.box->bmpLeft(), 100);
    EXPECT_EQ(filter.keys, 1);

    sendMouse(d.box, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    sendMouse(d.box, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
    changes = 0;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(d.box, &left);
    QCoreApplication::sendEvent(d.box, &down);
    EXPECT_EQ(d.box->bmpLeft(), 99);
    EXPECT_EQ(d.box->bmpTop(), 101);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(filter.keys, 3);
}
