/*
 * Checks when the setters of the 2D graph state have side effects. The fixture gives the state a
 * fake window that counts the refresh calls and installs a counter as the composite host, so after
 * a few setter calls the counts show which of them were taken as changes. Colours are also
 * followed into the shared palette. Loading a parameter record fills the same fields but must
 * leave the modified count, the grid menus and the palette untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graph2dfixture.h"

#include "../../platform/qtapp.h"
#include "controls/colors/colorscontainer.h"
#include "documents/graphparam.h"
#include "graph2d/plot/graphstate.h"
#include "language/compiled/cfcompositehost.h"

using namespace jorvane;

namespace {

struct FakeWindow final : IGraphStateWindow {
    int colorsRefreshed = 0, labelsRefreshed = 0, gridShown = 0;
    // Starts true so that a ShowGridState(false) call can be seen in the value as well as in the
    // count.
    bool gridOn = true;
    void RefreshColorsToolWindow() override { ++colorsRefreshed; }
    void RefreshLabelsToolWindow() override { ++labelsRefreshed; }
    void ShowGridState(bool on) override
    {
        ++gridShown;
        gridOn = on;
    }
};

class GraphStateTest : public ::testing::Test {
protected:
    void SetUp() override { SetCFcompositeHost(&modified); }
    // The host is a member of this fixture, so the global pointer must be cleared before the
    // fixture dies.
    void TearDown() override { SetCFcompositeHost(nullptr); }
    TestApp app;
    ModifiedCounter modified;
    FakeWindow window;
    // Declared after window because it is built with the window's address.
    TGraphState2D g{&window};
};

} // namespace

TEST_F(GraphStateTest, OnlyAChangeMarksTheDocumentModified)
{
    g.SetXMin(g.XMin);
    g.SetLabelAxeXValue(g.LabelAxeXValue);
    g.SetGridWidth(g.GridWidth);
    g.SetBShowRepere(g.BShowRepere);
    g.SetPolStyleGraphAxeY(g.PolStyleGraphAxeY);
    EXPECT_EQ(modified.count, 0);

    g.SetXMin(-3);
    g.SetLabelAxeXValue(QStringLiteral("temps"));
    g.SetGridWidth(3);
    g.SetPolStyleGraphAxeY(2);
    EXPECT_EQ(modified.count, 4);
    EXPECT_EQ(g.XMin, -3);
    EXPECT_EQ(g.LabelAxeXValue, "temps");
    EXPECT_EQ(g.GridWidth, 3);
    EXPECT_EQ(g.PolStyleGraphAxeY, 2);
}

TEST_F(GraphStateTest, AnUnorderedComparisonCountsAsEqualButTheValueIsStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    g.SetYMax(nan);
    EXPECT_EQ(modified.count, 0);
    EXPECT_TRUE(std::isnan(g.YMax));
    // The stored NaN is again unordered against 4, so this change is not counted either. Only the
    // step from 4 to 5 compares two ordinary numbers and raises the count to 1.
    g.SetYMax(4);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(g.YMax, 4);
    g.SetYMax(5);
    EXPECT_EQ(modified.count, 1);
}

TEST_F(GraphStateTest, ColoursReachThePaletteEvenWhenUnchanged)
{
    const TColor colours[] = {0x010203, 0x040506, 0x070809};
    // The palette outlives the state, so the colours must be absent beforehand or the last check
    // would prove nothing.
    for (TColor c : colours)
        EXPECT_FALSE(ColorsContainer().Colors.contains(c));
    // Writing the field directly makes the next setter call a non-change: the count stays 0, yet
    // the colour must still reach the palette. The two setters after it do change their fields,
    // hence 2.
    g.GridColor = colours[0];
    g.SetGridColor(colours[0]);
    EXPECT_EQ(modified.count, 0);
    g.SetGraphBackColor(colours[1]);
    g.SetLabelValYColor(colours[2]);
    EXPECT_EQ(modified.count, 2);
    for (TColor c : colours)
        EXPECT_TRUE(ColorsContainer().Colors.contains(c)) << c;
}

TEST_F(GraphStateTest, AxisAndLabelSwitchesRefreshTheirToolWindowOnlyOnAChange)
{
    g.SetBAxeX(true);
    g.SetBLabelY(true);
    EXPECT_EQ(window.colorsRefreshed, 0);
    EXPECT_EQ(window.labelsRefreshed, 0);
    EXPECT_EQ(modified.count, 0);
    g.SetBAxeY(false);
    g.SetBLabelX(false);
    EXPECT_EQ(window.colorsRefreshed, 1);
    EXPECT_EQ(window.labelsRefreshed, 1);
    EXPECT_EQ(modified.count, 2);
    EXPECT_FALSE(g.BAxeY);
    EXPECT_FALSE(g.BLabelX);
}

TEST_F(GraphStateTest, GridOffStillUnchecksAndDisablesTheMenus)
{
    ASSERT_FALSE(g.BGrid);
    // The grid is already off, so nothing is modified, but the window is still told its state.
    g.SetBGrid(false);
    EXPECT_EQ(window.gridShown, 1);
    EXPECT_FALSE(window.gridOn);
    EXPECT_EQ(modified.count, 0);
    g.SetBGrid(true);
    EXPECT_TRUE(window.gridOn);
    EXPECT_EQ(modified.count, 1);
}

TEST_F(GraphStateTest, RecordFieldsAreTakenWithoutSideEffects)
{
    TGraphParam2D r;
    SetGraphParam2DDefaults(r, GraphFontDefault(false));
    r.xmin = -2.5;
    r.XMin = 99; // the current domain of the record is not taken
    r.yincrement = 0.5;
    r.BZoomed = true;
    r.ZoomIndex = 3;
    r.GridColor = 0x0A0B0C;
    // This field is not taken from the record either: false goes in and the state still reads true
    // afterwards.
    r.BShowRepere = false;
    StrToChar100(QStringLiteral("Titre"), r.LabelAxeYValue);
    g.InitGraphParamSelfProperties(r);
    EXPECT_EQ(g.XMin, -2.5);
    EXPECT_EQ(g.DY, 0.5);
    EXPECT_TRUE(g.BZoomed);
    EXPECT_EQ(g.ZoomIndex, 3);
    EXPECT_EQ(g.GridColor, 0x0A0B0C);
    EXPECT_TRUE(g.BShowRepere);
    EXPECT_EQ(g.LabelAxeYValue, "Titre");
    EXPECT_EQ(g.PolNameGraphAxeXLabel, "MS Sans Serif");
    EXPECT_EQ(modified.count, 0);
    EXPECT_FALSE(ColorsContainer().Colors.contains(0x0A0B0C));
    EXPECT_EQ(window.gridShown, 0);
}

TEST(HasDrawingObjects, TheGraphBackgroundAloneIsNoObject)
{
    EXPECT_FALSE(HasDrawingObjects({}));
    // The flag in the last field offsets one unit of the first count: 1 with the flag leaves
    // nothing, 2 with it leaves one object. A 1 in the third or fourth count is enough whatever
    // the flag says.
    EXPECT_FALSE(HasDrawingObjects({1, 0, 0, 0, true}));
    EXPECT_TRUE(HasDrawingObjects({0, 0, 1, 0, false}));
    EXPECT_TRUE(HasDrawingObjects({2, 0, 0, 0, true}));
    EXPECT_TRUE(HasDrawingObjects({1, 0, 0, 1, true}));
}
