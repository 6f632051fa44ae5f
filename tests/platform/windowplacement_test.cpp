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
    struct Case {
        const char *what;
        QRect frame;
        QList<QRect> others;
        QRect want;
    } const cases[] = {
        {"over nothing", {576, 0, 1024, 768}, {}, {576, 0, 1024, 768}},
        {"beside another", {40, 0, 500, 400}, {window3D}, {40, 0, 500, 400}},
        // No room on the right: one step down and to the left.
        {"exactly over it", {576, 0, 1024, 768}, {window3D}, {544, 32, 1024, 768}},
        {"ten pixels off it", {586, 0, 1014, 768}, {window3D}, {554, 32, 1014, 768}},
        // Room on the right and below: one step down and to the right.
        {"over a smaller one at its corner", {40, 0, 800, 600}, {{40, 0, 300, 200}}, {72, 32, 800, 600}},
        // The first step covers the second window's corner: two steps.
        {"over two cascaded ones", {40, 0, 800, 600}, {{40, 0, 800, 600}, {72, 32, 800, 600}}, {104, 64, 800, 600}},
        // No room below: the steps go up.
        {"at the bottom", {300, 400, 800, 600}, {{300, 400, 800, 600}}, {332, 368, 800, 600}},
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
