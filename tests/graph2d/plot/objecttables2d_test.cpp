// The shape objects of the 2D window: the window is their host, hands them its domain at
// every redraw, keeps them in its depth table and draws them by increasing depth.
#include "drawing/bitmap/bitmapobject.h"
#include "graph2d/plot/objecttables2d.h"
#include "graph2dfixture.h"

#include <memory>
#include <vector>

using namespace jorvane;

namespace {

// A shape that notes when it is drawn instead of drawing.
class TNotedShape final : public TBitMapObject {
public:
    TNotedShape(IDrawingHost *host, TBitMapObjectType kind, std::vector<int> *log, int id)
        : TBitMapObject(host, host->GraphBitmap(), kind), log_(log), id_(id)
    {
    }
    void DrawToBitmap(QImage *bitmap, double) override
    {
        if (bitmap)
            log_->push_back(id_);
    }

private:
    std::vector<int> *log_;
    int id_;
};

using ObjectTables2DTest = Graph2DWindowFixture;

TEST_F(ObjectTables2DTest, TheWindowHostsItsShapesAndDrawsThemByDepth)
{
    IDrawingHost &host = *window;
    EXPECT_FALSE(host.Is3D());
    EXPECT_EQ(&host.GraphParam(), &graphParams().GraphParam);
    EXPECT_EQ(host.GraphBackground(), &graphParams().GraphBackground);
    EXPECT_EQ(host.MaxObjectLevel(), 0);

    std::vector<int> log;
    TGraphObjectTables &t = host.ObjectTables();
    t.BitMapObjects.push_back(std::make_unique<TNotedShape>(&host, botEllipse, &log, 1));
    t.RebuildTabBaseGraphObject();
    t.BitMapObjects.push_back(std::make_unique<TNotedShape>(&host, botHeart, &log, 2));
    t.RebuildTabBaseGraphObject();
    EXPECT_EQ(t.BitMapObjects[0]->IZProf, 1);
    EXPECT_EQ(t.BitMapObjects[1]->IZProf, 2);
    t.BitMapObjects[0]->IZProf = 5; // brought to the front
    t.BitMapObjects.push_back(std::make_unique<TNotedShape>(&host, botGraphBackground, &log, 3));

    window->bmpDrawing();
    // Background under the plot first, then depth 2, then depth 5.
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(t.TabBaseGraphObject.size(), 3u);
    EXPECT_EQ(host.MaxObjectLevel(), 5);
    EXPECT_TRUE(window->Core.Objects().Counts().HasGraphBackground);
    EXPECT_TRUE(host.BitMapObjectGraphBackGround());

    // Every object received the window's domain.
    const TBitMapObject &first = *t.BitMapObjects[0];
    EXPECT_EQ(first.FXMin, window->Core.Graph.XMin);
    EXPECT_EQ(first.FYMax, window->Core.Graph.YMax);
    EXPECT_DOUBLE_EQ(first.FPixPerUnitX, 640 / (window->Core.Graph.XMax - window->Core.Graph.XMin));
    // The background covers the picture.
    EXPECT_EQ(t.BitMapObjects[2]->Width, 642);
    EXPECT_EQ(t.BitMapObjects[2]->Height, 482);

    window->Core.Objects().ClearObjects();
    EXPECT_TRUE(t.BitMapObjects.empty());
    EXPECT_EQ(host.MaxObjectLevel(), 0);
}

} // namespace
