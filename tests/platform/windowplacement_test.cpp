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
    // The screens of 1366 x 768 and 1280 x 800 of a laptop, and a graph window's minimum.
    const QRect laptop(0, 0, 1366, 768), small(0, 0, 1280, 800);
    const QSize graphMinimum(500, 400);
    struct Case {
        const char *what;
        QRect frame;
        QList<QRect> others;
        QRect want;
        QRect area = Area;
        QSize minimum = QSize(200, 200);
    } const cases[] = {
        {"over nothing", {576, 0, 1024, 768}, {}, {576, 0, 1024, 768}},
        {"beside another", {40, 0, 500, 400}, {window3D}, {40, 0, 500, 400}},
        // One step down: the title bar of the other is whole above it.
        {"exactly over it", {576, 0, 1024, 768}, {window3D}, {576, 32, 1024, 768}},
        {"ten pixels off it", {586, 0, 1014, 768}, {window3D}, {586, 32, 1014, 768}},
        {"over a smaller one at its corner", {40, 0, 800, 600}, {{40, 0, 300, 200}}, {40, 32, 800, 600}},
        // One step down covers the second window's corner: two steps.
        {"over two cascaded ones", {40, 0, 800, 600}, {{40, 0, 800, 600}, {72, 32, 800, 600}}, {40, 64, 800, 600}},
        // Below the title bars of the three, each left whole for 96 pixels from its corner
        // (one step down would leave 32 of the second's, two steps 64 of the third's).
        {"over four at the top right", {576, 0, 1024, 768}, open, {576, 96, 1024, 768}},
        // No room below: one step down, made that much shorter.
        {"at the bottom", {300, 400, 800, 600}, {{300, 400, 800, 600}}, {300, 432, 800, 568}},
        {"as tall as a laptop's screen", {340, 0, 1026, 768}, {{330, 0, 1026, 768}}, {340, 32, 1026, 736}, laptop, graphMinimum},
        // The clones of the 2D and 3D windows opened after them on the same spot, either way.
        {"the second clone", {244, 0, 1026, 793}, {{254, 0, 1026, 793}, {244, 32, 1026, 768}},
         {244, 64, 1026, 736}, small, graphMinimum},
        // Right of the calculator's title bar: four steps aside are nearer than five down.
        {"over the calculator's title bar", {330, 0, 1026, 768}, {{341, 125, 685, 543}}, {458, 0, 908, 768}, laptop, graphMinimum},
        // No smaller than its minimum: three steps aside, clear of the other's title bar.
        {"as tall as the area and its minimum", {300, 0, 800, 1000}, {{300, 0, 800, 1000}}, {396, 0, 800, 1000},
         Area, {200, 1000}},
        // As large as the area and as its minimum: nowhere else to go.
        {"filling the area", Area, {Area}, Area, Area, Area.size()},
    };
    for (const Case &c : cases) {
        const QRect placed = CascadeFrame(c.frame, c.others, c.area, 32, c.minimum);
        EXPECT_EQ(placed, c.want) << c.what;
        EXPECT_TRUE(c.area.contains(placed)) << c.what;
    }
}

// A dialog opens centred over its window, halves rounded toward the top left; a dialog larger
// than its window spreads over it evenly.
TEST(WindowPlacement, ADialogIsCentredOverItsWindow)
{
    EXPECT_EQ(CentredFrame({400, 300}, {330, 0, 1026, 768}), QRect(643, 234, 400, 300));
    EXPECT_EQ(CentredFrame({401, 301}, {0, 0, 1366, 768}), QRect(482, 233, 401, 301));
    EXPECT_EQ(CentredFrame({800, 600}, {100, 100, 400, 300}), QRect(-100, -50, 800, 600));
}

} // namespace
