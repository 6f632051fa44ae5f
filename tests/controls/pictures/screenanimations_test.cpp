#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "controls/pictures/screenanimations.h"
#include "../../platform/qtapp.h"

using namespace jorvane;

TEST(ScreenAnimations, SaveAndOpenRectanglesShrinkToAndGrowFromSeventyPercent)
{
    // Client 300 x 200: at s ms the corners are (0.7 s W/300, 0.7 s H/300) and
    // (W - 0.3 s W/300, H - 0.3 s H/300); the open animation runs s = 300 - t.
    struct Case {
        bool save;
        int t;
        QRect expected;
    } cases[] = {
        {true, 0, QRect(QPoint(0, 0), QPoint(299, 199))},
        {true, 150, QRect(QPoint(105, 70), QPoint(254, 169))},
        {true, 300, QRect(QPoint(210, 140), QSize(0, 0))},
        {false, 0, QRect(QPoint(210, 140), QSize(0, 0))},
        {false, 200, QRect(QPoint(70, 47), QPoint(269, 179))}, // s = 100: top 46.67 rounded
        {false, 300, QRect(QPoint(0, 0), QPoint(299, 199))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaveOpenAnimationRect(c.save, c.t, QSize(300, 200)), c.expected)
            << (c.save ? "save " : "open ") << c.t;
    EXPECT_TRUE(SaveOpenAnimationRect(true, 301, QSize(300, 200)).isNull());
}

TEST(ScreenAnimations, MemoriseRectangleFliesEdgeByEdge)
{
    const QRect from(QPoint(100, 300), QSize(200, 40)); // edges 100, 300, 300, 340
    const QRect to(QPoint(110, 0), QSize(0, 0));
    EXPECT_EQ(MemoAnimationRect(from, to, 0), from);
    // Half way: left 105, top 150, right 205, bottom 170.
    EXPECT_EQ(MemoAnimationRect(from, to, 200), QRect(QPoint(105, 150), QSize(100, 20)));
    EXPECT_EQ(MemoAnimationRect(from, to, 400), QRect(QPoint(110, 0), QSize(0, 0)));
}

TEST(ScreenAnimations, RunsOncePerTargetAndNotWhileClosing)
{
    testApplication();
    QWidget target;
    target.resize(300, 200);
    target.show();
    EXPECT_FALSE(AnimationRunning());
    StartSaveAnimation(nullptr);
    EXPECT_FALSE(AnimationRunning()) << "no target, no animation";
    StartSaveAnimation(&target);
    EXPECT_TRUE(AnimationRunning());
    const auto layers = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("AnimationLayer");
        return n;
    };
    EXPECT_EQ(layers(), 1);
    QTest::qWait(450);
    EXPECT_FALSE(AnimationRunning()) << "over after 300 ms";
    // Its layer, a frameless window of the target's size, is gone with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(layers(), 0);

    SetAnimationsClosing(true);
    StartOpenAnimation(&target);
    EXPECT_FALSE(AnimationRunning());
    SetAnimationsClosing(false);

    // A target that goes away stops its animation at the next tick.
    auto *gone = new QWidget;
    gone->show();
    StartOpenAnimation(gone);
    delete gone;
    QTest::qWait(80);
    EXPECT_FALSE(AnimationRunning());
}

// The layer shows what lay under it with the rectangle drawn over it: a window system that
// composes no see-through windows showed its clear background black over the whole window.
TEST(ScreenAnimations, TheLayerShowsWhatLayUnderIt)
{
    testApplication();
    QWidget target;
    target.setAutoFillBackground(true);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    target.setPalette(palette);
    target.setGeometry(40, 40, 300, 200);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QTest::qWait(50);
    StartSaveAnimation(&target);
    ASSERT_TRUE(AnimationRunning());
    QWidget *layer = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AnimationLayer") && w->isVisible())
            layer = w;
    ASSERT_NE(layer, nullptr);
    const QImage shown = layer->grab().toImage();
    // Inside the rectangle (which starts on the client's edges), the target's colour.
    EXPECT_EQ(QColor(shown.pixel(150, 100)), QColor(200, 30, 40));
    QTest::qWait(450);
    EXPECT_FALSE(AnimationRunning());
}
