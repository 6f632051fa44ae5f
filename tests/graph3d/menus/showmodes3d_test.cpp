// The show modes of a 3D window's functions switched from their submenu items: the fall-backs
// that keep something drawn, domains without extent, the error bars of data surfaces, and each
// change drawn again from the cached nodes with no evaluation.
#include "graph3dfixture.h"
#include "window3dfixture.h"

#include "controls/popups/toolbaritem.h"
#include "documents/graphparam.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "language/compiled/cfcomposite.h"

#include <QAction>

namespace jorvane {
namespace {

class ShowModes3DTest : public Window3DFixture {
protected:
    // The function submenu of function n popped up: the commands read their function from it.
    void popUp(Window3D &w, int n)
    {
        SetItemTag(&submenu, n);
        w->CurrentFunctionItem = &submenu;
    }
    // A click on a show item, ticked as the menu would build it for the function's mode.
    void click(Window3D &w, const char *name, bool ticked)
    {
        QAction item;
        item.setObjectName(QLatin1String(name));
        item.setCheckable(true);
        item.setChecked(ticked);
        w->TBSubmenuItemFunctionPenModeClick(&item);
        lastTicked = item.isChecked();
    }
    static void setDomain(CFcomposite &f, double xMin, double xMax, double yMin, double yMax)
    {
        f.XMin = {xMin, 0};
        f.XMax = {xMax, 0};
        f.YMin = {yMin, 0};
        f.YMax = {yMax, 0};
    }
    QAction submenu;
    bool lastTicked = false;
};

TEST_F(ShowModes3DTest, EachModeTurnsOnAndOffRedrawingFromCacheAndMarkingTheDocument)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    ASSERT_EQ(w->NbFComposite(), 1);
    CFcomposite &f = *w->Functions.Functions[0];
    f.SetShowMode(1);
    popUp(w, 1);
    const std::int64_t evaluated = f.SurfaceEvaluations;
    struct Step {
        const char *item;
        bool ticked;
        int mode; // after the click
        bool tickedAfter;
    };
    const Step steps[] = {
        {"subitemwireframe", false, 3, true}, {"subitempoints", false, 7, true},  {"subitemerrors", false, 15, true},
        {"subitemerrors", true, 7, false},    {"subitemsurface", true, 6, false}, {"subitempoints", true, 2, false},
        // The last mode off: something else is shown.
        {"subitemwireframe", true, 1, false}, {"subitemsurface", true, 2, false},
    };
    for (const Step &s : steps) {
        const int before = modified.Count;
        click(w, s.item, s.ticked);
        EXPECT_EQ(f.ShowMode, s.mode) << s.item;
        EXPECT_EQ(lastTicked, s.tickedAfter) << s.item;
        EXPECT_GT(modified.Count, before) << s.item;
        // The mode becomes the window's default for new functions, in the record documents save.
        EXPECT_EQ(std::uint8_t(GraphParam3DToBytes(w->Params.Record()).at(17148)), s.mode) << s.item;
    }
    EXPECT_EQ(f.SurfaceEvaluations, evaluated);
    // A ticked item whose mode is already off, an unknown item, no function: nothing changes.
    const int before = modified.Count;
    click(w, "subitempoints", true);
    EXPECT_TRUE(lastTicked);
    click(w, "subitemdomain", false);
    popUp(w, 2);
    click(w, "subitemsurface", false);
    w->CurrentFunctionItem = nullptr;
    click(w, "subitemsurface", false);
    EXPECT_EQ(f.ShowMode, 2);
    EXPECT_EQ(modified.Count, before);
}

TEST_F(ShowModes3DTest, ADomainWithoutExtentFallsBackOnWhatItCanDraw)
{
    Window3D w;
    w.type(QStringLiteral("x*y"));
    CFcomposite &f = *w->Functions.Functions[0];
    popUp(w, 1);
    // x from 2 to 2: the wire frame turned off leaves the points.
    setDomain(f, 2, 2, -1, 1);
    f.SetShowMode(2);
    click(w, "subitemwireframe", true);
    EXPECT_EQ(f.ShowMode, 4);
    // With one range flat, the points or the error bars turned off leave the wire frame.
    click(w, "subitempoints", true);
    EXPECT_EQ(f.ShowMode, 2);
    // With none flat, the surface.
    setDomain(f, -1, 1, -1, 1);
    f.SetShowMode(8);
    click(w, "subitemerrors", true);
    EXPECT_EQ(f.ShowMode, 1);
    f.SetShowMode(8);
    setDomain(f, -1, 1, 5, 5);
    click(w, "subitemerrors", true);
    EXPECT_EQ(f.ShowMode, 2);
    // A single point: its only mode turned off gives no other, and the redraw that follows
    // shows the single node as the point it is.
    setDomain(f, 2, 2, 3, 3);
    f.SetShowMode(8);
    click(w, "subitemerrors", true);
    EXPECT_FALSE(lastTicked);
    EXPECT_EQ(f.ShowMode, 4);
}

TEST_F(ShowModes3DTest, ErrorBarsNeedAFourthValuePerPoint)
{
    Window3D w;
    w->cmdModeSuperpo_OnClick();
    // An explicit surface, then data of three and of four values a point.
    for (const char *t : {"x*y", "point_hist3d(table[[0;0;1];[1;0;2];[2;1;3]])",
                          "point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])"})
        w.type(QLatin1String(t));
    ASSERT_EQ(w->NbFComposite(), 3);
    const bool expected[] = {false, false, true};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->GetFCompositeCanDraw3DErr(i), expected[i]) << i;
    // Indexes naming no function.
    EXPECT_FALSE(w->GetFCompositeCanDraw3DErr(3));
    EXPECT_FALSE(w->GetFCompositeCanDraw3DErr(-1));
}

} // namespace
} // namespace jorvane
