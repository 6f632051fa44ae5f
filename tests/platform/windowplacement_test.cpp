// The rules that place a window: inside the screen's available area, moved before it is made
// smaller, and offset from the windows it opens over until their title bars can be reached.
#include <gtest/gtest.h>

#include "platform/windowplacement.h"

using namespace jorvane;

namespace {

// A 1600×1000 screen with a 40-pixel task bar along its left edge.
const QRect Area(40, 0, 1560, 1000);

TEST(WindowPlacement, AFrameIsMovedIntoTheAreaBeforeItIsMadeSmaller)
{
    struct Case {
        const char *what;
        QRect frame;
        QSize minimum;
        QRect want;
    } const cases[] = {
        {"inside", {100, 50, 800, 600}, {200, 200}, {100, 50, 800, 600}},
        // A window widened in place past the right edge goes back left, its size kept.
        {"past the right edge", {576, 0, 1248, 768}, {200, 200}, {352, 0, 1248, 768}},
        {"past the bottom", {100, 700, 800, 600}, {200, 200}, {100, 400, 800, 600}},
        {"left of the task bar and above the top", {-300, -20, 800, 600}, {200, 200}, {40, 0, 800, 600}},
        {"wider than the area", {500, 100, 2000, 600}, {200, 200}, {40, 100, 1560, 600}},
        {"taller than the area", {500, 100, 800, 1400}, {200, 200}, {500, 0, 800, 1000}},
        {"its minimum larger than the area", {500, 100, 2000, 600}, {1700, 200}, {40, 100, 1700, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitFrameIntoArea(c.frame, c.minimum, Area), c.want) << c.what;
}

TEST(WindowPlacement, AWindowOpenedOverAnotherLeavesItsTitleBarWithinReach)
{
    const QRect window3D(576, 0, 1024, 768); // at the top right
    // The graph windows open before a fourth one at the top right, and the calculator.
    const QList<QRect> open = {{566, 0, 1024, 768}, {544, 32, 1024, 768}, {512, 64, 1024, 768},
                               {458, 241, 683, 518}};
    struct Case {
        const char *what;
        QRect frame;
        QList<QRect> others;
        QRect want;
    } const cases[] = {
        {"over nothing", {576, 0, 1024, 768}, {}, {576, 0, 1024, 768}},
        {"beside another", {40, 0, 500, 400}, {window3D}, {40, 0, 500, 400}},
        // One step down: the title bar of the other is whole above it.
        {"exactly over it", {576, 0, 1024, 768}, {window3D}, {576, 32, 1024, 768}},
        {"ten pixels off it", {586, 0, 1014, 768}, {window3D}, {586, 32, 1014, 768}},
        {"over a smaller one at its corner", {40, 0, 800, 600}, {{40, 0, 300, 200}}, {40, 32, 800, 600}},
        // One step down covers the second window's corner: two steps.
        {"over two cascaded ones", {40, 0, 800, 600}, {{40, 0, 800, 600}, {72, 32, 800, 600}}, {40, 64, 800, 600}},
        // Down and to the left, the way the others went, it would cover the calculator's.
        {"over four at the top right", {576, 0, 1024, 768}, open, {576, 32, 1024, 768}},
        // No room below, and going up leaves the other's corner under it: one step aside.
        {"at the bottom", {300, 400, 800, 600}, {{300, 400, 800, 600}}, {332, 400, 800, 600}},
        // As large as the area: nowhere else to go.
        {"filling the area", Area, {Area}, Area},
    };
    for (const Case &c : cases) {
        const QRect placed = CascadeFrame(c.frame, c.others, Area, 32);
        EXPECT_EQ(placed, c.want) << c.what;
        EXPECT_TRUE(Area.contains(placed)) << c.what;
    }
}

} // namespace
