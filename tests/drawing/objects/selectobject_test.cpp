// The rubber-band selection: its marching frame on the screen image, the copy of its area,
// and its removal once unselected.
#include "drawing/objects/selectobject.h"

#include "drawing/bitmap/bitmapobject.h"
#include "fakedrawinghost.h"
#include "guiapp.h"
#include "platform/objectclipboard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace jorvane;

namespace {

// A window with a screen image, a graph selection flag, and redraws that record what was
// selected while the graph picture was drawn.
struct BandHost : TFakeDrawingHost {
    QImage Screen{101, 101, QImage::Format_RGB32};
    bool GraphSel = false;
    int RemovedCalls = 0;
    std::vector<bool> SelectedAtRedraw; // anything selected, per redraw
    QImage *ScreenImage() override { return &Screen; }
    bool GraphSelected() const override { return GraphSel; }
    void SetGraphSelected(bool v) override { GraphSel = v; }
    void SelectObjectRemoved() override { ++RemovedCalls; }
    void UnSelectImageObjectsWithoutDrawing() override
    {
        for (auto &o : Tables.BitMapObjects)
            o->IsSelect = false;
        if (Tables.SelectObject)
            Tables.SelectObject->IsSelect = false;
    }
    void Redraw() override
    {
        bool any = GraphSel;
        for (auto &o : Tables.BitMapObjects)
            any = any || o->IsSelect;
        SelectedAtRedraw.push_back(any);
    }
};

struct SelectTest : ::testing::Test {
    SelectTest()
    {
        guiTestApplication();
        host.Screen.fill(Qt::white);
        // Every pixel of the graph tells where it lies.
        for (int y = 0; y < host.Bitmap.height(); ++y)
            for (int x = 0; x < host.Bitmap.width(); ++x)
                host.Bitmap.setPixel(x, y, qRgb(x, y, 7));
    }
    BandHost host; // 101 x 101 on the world 0..100: one pixel per unit, y upwards
    TSelectObject &band(double left, double top, double right, double bottom)
    {
        host.Tables.SelectObject = std::make_unique<TSelectObject>(&host, &host.Bitmap);
        TSelectObject &b = *host.Tables.SelectObject;
        b.SetWorldWindow(0, 100, 0, 100);
        b.SetWorldRect(left, top, right, bottom);
        host.Tables.RebuildTabBaseGraphObject();
        return b;
    }
    // The pixels of the screen image that are not white.
    std::set<std::pair<int, int>> marked() const
    {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < host.Screen.height(); ++y)
            for (int x = 0; x < host.Screen.width(); ++x)
                if (host.Screen.pixel(x, y) != qRgb(255, 255, 255))
                    s.insert({x, y});
        return s;
    }
};

TEST_F(SelectTest, ARubberBandIsASelectionShapeWithARunningTimer)
{
    TSelectObject &b = band(10, 90, 40, 60);
    EXPECT_EQ(b.BitMapObjectType, botSelect);
    EXPECT_EQ(b.GraphObjectType, gotSelectObject);
    EXPECT_EQ(b.FPhase, -1);
    EXPECT_TRUE(b.TimerRunning());
    EXPECT_EQ(b.FTimer->interval(), 100);
    EXPECT_TRUE(b.GetFUseFocus());
    // Dragging a handle stops the march; the end of the drag starts it again.
    b.SetBottomRightStartDragging(true);
    EXPECT_FALSE(b.TimerRunning());
    b.SetBottomRightStartDragging(false);
    EXPECT_TRUE(b.TimerRunning());
    // Drawing the graph paints nothing of it.
    const QImage before = host.Bitmap;
    b.Draw(1);
    EXPECT_EQ(host.Bitmap, before);
    EXPECT_TRUE(b.BDrawnSomething);
    EXPECT_EQ(host.Tables.MaxObjectLevel(), 0);
}

TEST_F(SelectTest, EveryTickMovesTheDotsOnePixelAndErasesTheFrameBefore)
{
    TSelectObject &b = band(10, 90, 40, 60); // pixels x 10..39, y 10..39
    b.IsSelect = true;
    std::set<std::pair<int, int>> previous;
    for (int tick = 0; tick < 8; ++tick) {
        b.TimerTick();
        EXPECT_EQ(b.FPhase, tick % 6) << tick;
        EXPECT_EQ(b.FDrawnPhase, b.FPhase);
        const auto now = marked();
        // One frame only: every marked pixel lies on the frame's border.
        for (const auto &[x, y] : now) {
            const bool onBorder = ((x == 10 || x == 39) && y >= 10 && y <= 39) ||
                                  ((y == 10 || y == 39) && x >= 10 && x <= 39);
            ASSERT_TRUE(onBorder) << x << "," << y << " tick " << tick;
        }
        // Along the bottom side, away from the corners, the dots run three on, three off,
        // and from one tick to the next they moved by exactly one pixel.
        std::set<int> bottomNow, bottomBefore;
        for (int x = 16; x <= 33; ++x) {
            if (now.count({x, 39}))
                bottomNow.insert(x);
            if (previous.count({x, 39}))
                bottomBefore.insert(x);
        }
        EXPECT_EQ(bottomNow.size(), 9u) << tick;
        if (tick > 0) {
            std::set<int> left, right;
            for (int x : bottomBefore) {
                left.insert(x - 1);
                right.insert(x + 1);
            }
            auto inner = [](const std::set<int> &s) {
                std::set<int> r;
                for (int x : s)
                    if (x >= 17 && x <= 32)
                        r.insert(x);
                return r;
            };
            EXPECT_TRUE(inner(bottomNow) == inner(left) || inner(bottomNow) == inner(right))
                << tick;
            EXPECT_NE(inner(bottomNow), inner(bottomBefore)) << tick;
        }
        previous = now;
    }
    // The pattern repeats every six ticks.
    const auto eighth = marked();
    for (int i = 0; i < 6; ++i)
        b.TimerTick();
    EXPECT_EQ(marked(), eighth);

    // Hidden: erased and stopped; shown again: the next tick draws without a stray copy.
    b.SetFrameHidden(true);
    EXPECT_TRUE(marked().empty());
    EXPECT_FALSE(b.TimerRunning());
    b.TimerTick();
    EXPECT_TRUE(marked().empty());
    b.SetFrameHidden(false);
    EXPECT_TRUE(b.TimerRunning());
    b.TimerTick();
    EXPECT_FALSE(marked().empty());

    // After a zoom the window redrew its image: the next tick does not erase at the old
    // place, it draws at the new one only.
    b.SetWorldWindow(0, 50, 50, 100); // two pixels per unit: x 20..79, y 20..79
    host.Screen.fill(Qt::white);
    b.TimerTick();
    const auto zoomed = marked();
    ASSERT_FALSE(zoomed.empty());
    for (const auto &[x, y] : zoomed)
        EXPECT_TRUE(x == 20 || x == 79 || y == 20 || y == 79) << x << "," << y;
}

TEST_F(SelectTest, AnUnselectedBandLeavesTheWindowAfterItsTick)
{
    TSelectObject &b = band(10, 90, 40, 60);
    QPointer<QTimer> timer(b.FTimer.get());
    b.IsSelect = false;
    b.TimerTick();
    EXPECT_EQ(host.Tables.SelectObject, nullptr);
    EXPECT_TRUE(host.Tables.TabBaseGraphObject.empty());
    EXPECT_EQ(host.RemovedCalls, 1);
    // Freed once the tick has returned, not inside it.
    ASSERT_FALSE(timer.isNull());
    EXPECT_FALSE(timer->isActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(timer.isNull());

    // A hidden band keeps living until it is shown again.
    TSelectObject &hidden = band(10, 90, 40, 60);
    hidden.SetFrameHidden(true);
    hidden.TimerTick();
    EXPECT_EQ(host.Tables.SelectObject.get(), &hidden);
}

TEST_F(SelectTest, ALeftwardsDragCopiesTheAreaToItsRight)
{
    // Dragged from x = 70 to x = 30: Right < Left, and the area lies right of the end point.
    TSelectObject &b = band(70, 80, 30, 40);
    const QImage area = b.CopyAreaToBitmap();
    ASSERT_FALSE(area.isNull());
    EXPECT_EQ(area.width(), 40);
    EXPECT_EQ(area.height(), 40);
    EXPECT_EQ(area.pixel(0, 0), qRgb(30, 20, 7));
    EXPECT_EQ(area.pixel(39, 39), qRgb(69, 59, 7));
    // Upwards too.
    TSelectObject &up = band(30, 40, 70, 80);
    const QImage same = up.CopyAreaToBitmap();
    EXPECT_EQ(same.pixel(0, 0), qRgb(30, 20, 7));
    EXPECT_EQ(same.size(), area.size());
}

TEST_F(SelectTest, TheCopyIsTakenWithoutSelectionAndTheSelectionComesBack)
{
    host.Tables.BitMapObjects.push_back(
        std::make_unique<TBitMapObject>(&host, &host.Bitmap, botEllipse));
    host.Tables.BitMapObjects.push_back(
        std::make_unique<TBitMapObject>(&host, &host.Bitmap, botHeart));
    host.Tables.BitMapObjects[1]->IsSelect = true;
    host.GraphSel = true;
    TSelectObject &b = band(10, 90, 40, 60);
    b.IsSelect = true;
    const QImage area = b.CopyAreaToBitmap();
    ASSERT_FALSE(area.isNull());
    // Drawn without marks for the copy, then with them again.
    EXPECT_EQ(host.SelectedAtRedraw, (std::vector<bool>{false, true}));
    EXPECT_FALSE(host.Tables.BitMapObjects[0]->IsSelect);
    EXPECT_TRUE(host.Tables.BitMapObjects[1]->IsSelect);
    EXPECT_TRUE(b.IsSelect);
    EXPECT_TRUE(host.GraphSel);
    EXPECT_FALSE(b.FFrameHidden);
    EXPECT_TRUE(b.TimerRunning());
}

TEST_F(SelectTest, NarrowAreasCopyNothing)
{
    struct Case {
        double left, top, right, bottom;
        bool copies;
    };
    const Case cases[] = {
        {20, 80, 21, 40, false}, // one pixel wide
        {20, 80, 20, 40, false}, // no width
        {20, 41, 60, 40, false}, // one pixel high
        {21, 80, 20, 40, false}, // one pixel wide, leftwards
        {20, 80, 22, 40, true},  // two pixels wide
        {150, 80, 200, 40, false}, // beside the graph
    };
    for (const Case &c : cases) {
        TSelectObject &b = band(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(!b.CopyAreaToBitmap().isNull(), c.copies) << c.left << " " << c.right;
    }
    // Nothing goes to the clipboard: what was there stays.
    PutObjectOnClipboard(QStringLiteral("CF_SOMETHINGELSE"), QByteArray("kept"), QImage(),
                         QStringLiteral("kept text"));
    TSelectObject &thin = band(20, 80, 21, 40);
    EXPECT_FALSE(thin.CopyToClipboard());
    EXPECT_EQ(ClipboardText(), QStringLiteral("kept text"));
    // A wide one puts its picture there.
    TSelectObject &wide = band(20, 80, 60, 40);
    EXPECT_TRUE(wide.CopyToClipboard());
    const QImage pasted = ClipboardPicture();
    ASSERT_FALSE(pasted.isNull());
    EXPECT_EQ(pasted.size(), QSize(40, 40));
    EXPECT_EQ(pasted.pixel(0, 0) & 0xffffff, qRgb(20, 20, 7) & 0xffffff);
}

TEST_F(SelectTest, AFrameFarBeyondTheGraphCopiesOnlyTheGraphsPart)
{
    // After a deep zoom in the frame spans millions of pixels.
    TSelectObject &b = band(50, 60, 100000000, -100000000);
    const QImage area = b.CopyAreaToBitmap();
    ASSERT_FALSE(area.isNull());
    EXPECT_EQ(area.width(), 51);
    EXPECT_EQ(area.height(), 61);
    EXPECT_EQ(area.pixel(0, 0), qRgb(50, 40, 7));
}

} // namespace
