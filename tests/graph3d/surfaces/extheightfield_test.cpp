// The sampled surface: how the grid walks its scales, which cells, strips and points a build
// keeps around missing nodes, its normals, and which property writes ask for a rebuild.
#include "graph3d/surfaces/extheightfield.h"
#include "graph3d/surfaces/paramheightfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace jorvane {
namespace {

// Sets the scales and a node source z = height(x, y) with an opaque colour, or the colour
// `colourOf` gives.
void sampleGrid(TGLExtHeightField &f, float xMin, float xMax, float xStep, float yMin, float yMax,
                float yStep, std::function<float(float, float)> height,
                std::function<TVector4f(int, int)> colourOf = nullptr)
{
    f.XSamplingScale().SetMin(xMin);
    f.XSamplingScale().SetMax(xMax);
    f.XSamplingScale().SetStep(xStep);
    f.YSamplingScale().SetMin(yMin);
    f.YSamplingScale().SetMax(yMax);
    f.YSamplingScale().SetStep(yStep);
    f.SetOnGetHeight([height, colourOf](float x, float y, int i, int j, float &z, TVector4f &c,
                                        TTexPoint &) {
        z = height(x, y);
        c = colourOf ? colourOf(i, j) : TVector4f{1, 1, 1, 1};
    });
}

std::vector<float> rowXs(const TSurfaceMesh &m)
{
    std::vector<float> xs;
    for (int r = 0; r < m.RowCount(); ++r)
        xs.push_back(m.Node(r, 0).Position[0]);
    return xs;
}

TEST(TGLExtSamplingScale, StepCountRoundsHalvesToEven)
{
    TGLExtSamplingScale s;
    s.SetMax(10);
    s.SetStep(1);
    EXPECT_EQ(s.StepCount(), 10); // 10.5
    s.SetMax(11);
    EXPECT_EQ(s.StepCount(), 12); // 11.5
    s.SetMin(11);
    s.SetMax(0);
    s.SetStep(-1); // backwards, and a negative step counts as its size
    EXPECT_EQ(s.StepCount(), 12);
    s.SetStep(0);
    EXPECT_EQ(s.Step(), 1.0f);
    s.SetMax(std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.StepCount(), -1);
}

TEST(TGLExtHeightField, RowsStopHalfAStepBeyondTheEnd)
{
    const struct {
        float min, max, step;
        std::vector<float> xs;
    } cases[] = {
        {0, 1, 0.25f, {0, 0.25f, 0.5f, 0.75f, 1}},
        {0, 1, 0.3f, {0, 0.3f, 0.6f, 0.90000004f}}, // 1.2 lies more than half a step beyond 1
        {2, 0, 1, {2, 1, 0}},                       // downwards from Min
        {2, 0, -1, {2, 1, 0}},                      // a negative step is its size
        {0.5f, 0.5f, 0.1f, {0.5f}},                 // Min = Max: one row
    };
    for (const auto &c : cases) {
        TGLExtHeightField f;
        f.SetOptions(HeightFieldOption(ehfoSurface));
        sampleGrid(f, c.min, c.max, c.step, 0, 1, 1, [](float x, float y) { return x + y; });
        f.Build();
        EXPECT_EQ(rowXs(f.Mesh()), c.xs) << c.min << " " << c.max << " " << c.step;
        if (c.xs.size() == 1) {
            EXPECT_EQ(f.Mesh().CellCount(), 0);
            for (const TMeshNode &n : f.Mesh().Nodes)
                EXPECT_EQ(n.Normal[0], 0.0f); // a single row has no slope along x
        }
    }
}

TEST(TGLExtHeightField, NormalsOfAPlaneAreItsNormal)
{
    // z = 2x - 3y: the unit vector along (-2, 3, 1) everywhere, edges included.
    TGLExtHeightField f;
    sampleGrid(f, -1, 1, 0.5f, 0, 2, 0.25f, [](float x, float y) { return 2 * x - 3 * y; });
    f.Build();
    const double l = std::sqrt(14.0);
    ASSERT_EQ(f.Mesh().RowCount(), 5);
    for (const TMeshNode &n : f.Mesh().Nodes) {
        EXPECT_NEAR(n.Normal[0], -2 / l, 1e-5);
        EXPECT_NEAR(n.Normal[1], 3 / l, 1e-5);
        EXPECT_NEAR(n.Normal[2], 1 / l, 1e-5);
    }
    EXPECT_EQ(f.Mesh().CellCount(), 4 * 8);
}

TEST(TGLExtHeightField, AMissingNodeLeavesAHoleABreakAndNoPoint)
{
    const auto build = [](float alpha) {
        auto f = std::make_unique<TGLExtHeightField>();
        f->SetOptions(HeightFieldOption(ehfoSurface) | HeightFieldOption(ehfoWireFrame)
                      | HeightFieldOption(ehfoPoints));
        sampleGrid(*f, 0, 4, 1, 0, 4, 1, [](float, float) { return 0.0f; },
                   [alpha](int i, int j) { return TVector4f{1, 1, 1, i == 2 && j == 2 ? alpha : 1}; });
        f->Build();
        return f;
    };
    // 5 x 5 nodes: 16 cells, 5 strips along y and 5 along x, 25 points.
    const auto whole = build(1);
    EXPECT_EQ(whole->Mesh().CellCount(), 16);
    EXPECT_EQ(whole->Mesh().StripCount(), 10);
    EXPECT_EQ(whole->Mesh().Points.size(), 25u);
    // Alpha 0 at (2, 2): its four cells go, the row and the column through it break in two,
    // its point goes.
    const auto holed = build(0);
    EXPECT_EQ(holed->Mesh().CellCount(), 12);
    EXPECT_EQ(holed->Mesh().StripCount(), 12);
    EXPECT_EQ(holed->Mesh().Points.size(), 24u);
    for (std::uint32_t k : holed->Mesh().WireNodes)
        EXPECT_FALSE(holed->Mesh().Nodes[k].Missing());
    // A negative alpha removes the cells only: the lines and points miss only alpha 0.
    const auto negative = build(-0.5f);
    EXPECT_EQ(negative->Mesh().CellCount(), 12);
    EXPECT_EQ(negative->Mesh().StripCount(), 10);
    EXPECT_EQ(negative->Mesh().Points.size(), 25u);
}

TEST(TGLExtHeightField, ThinnedWireFrameAndPoints)
{
    TGLExtHeightField f;
    f.SetOptions(HeightFieldOption(ehfoWireFrame) | HeightFieldOption(ehfoPoints));
    sampleGrid(f, 0, 10, 1, 0, 4, 1, [](float, float) { return 0.0f; }); // 11 rows of 5
    f.SetWireEachXStep(3);
    f.SetWireEachYStep(2);
    f.SetPointEachXStep(5);
    f.SetPointEachYStep(0); // ignored: keeps 1
    f.Build();
    const TSurfaceMesh &m = f.Mesh();
    // Lines along y for rows 0, 3, 6, 9 and the last, 10; along x for nodes 0, 2 and 4.
    std::vector<float> rowLines, columnLines;
    for (int s = 0; s < m.StripCount(); ++s) {
        const std::uint32_t first = m.WireNodes[s == 0 ? 0 : m.WireEnds[size_t(s) - 1]];
        const std::uint32_t second = m.WireNodes[size_t(s == 0 ? 0 : m.WireEnds[size_t(s) - 1]) + 1];
        const bool alongY = m.Nodes[first].Position[0] == m.Nodes[second].Position[0];
        (alongY ? rowLines : columnLines).push_back(m.Nodes[first].Position[alongY ? 0 : 1]);
    }
    EXPECT_EQ(rowLines, (std::vector<float>{0, 3, 6, 9, 10}));
    EXPECT_EQ(columnLines, (std::vector<float>{0, 2, 4}));
    // Points on rows 0, 5 and 10, every node.
    EXPECT_EQ(m.Points.size(), 15u);
    // No surface asked: no cells.
    EXPECT_EQ(m.CellCount(), 0);
}

TEST(TGLExtHeightField, StrokeStyles)
{
    TGLExtHeightField e;
    e.SetOptions(HeightFieldOption(ehfoWireFrame));
    e.SetAntiAliased(true);
    e.SetLineWidth(20);
    e.SetLineColor({1, 0, 0, 0.5f});
    e.Build();
    EXPECT_FALSE(e.Mesh().Wire.Smoothed(10)); // wider than the driver smooths: aliased
    EXPECT_TRUE(e.Mesh().Wire.Smoothed(30));
    EXPECT_TRUE(e.Mesh().Wire.Translucent());
    TGLParamHeightField p;
    p.SetOptions(HeightFieldOption(ehfoWireFrame));
    p.SetAntiAliased(true);
    p.SetLineWidth(20);
    p.Build();
    EXPECT_TRUE(p.Mesh().Wire.Smoothed(10)); // a parametric surface smooths at any width
    EXPECT_FALSE(p.Mesh().PointStyle.Smoothed(100));
}

TEST(TGLExtHeightField, WithoutSourceTheDemonstrationSurfaceIsLightGrey)
{
    TGLExtHeightField f; // x and y from 0 to 0: one node at the origin
    f.XSamplingScale().SetMax(1);
    f.XSamplingScale().SetStep(0.5f);
    f.Build();
    ASSERT_EQ(f.Mesh().Nodes.size(), 3u);
    for (const TMeshNode &n : f.Mesh().Nodes) {
        EXPECT_EQ(n.Color, (TVector4f{0.8f, 0.8f, 0.8f, 1}));
        const double r = n.Position[0];
        EXPECT_NEAR(n.Position[2], std::cos(12 * r) / ((6.28 * r + 1) * 2), 1e-6);
    }
}

TEST(TGLExtHeightField, WritesThatChangeTheDrawingAskForARebuild)
{
    TGLExtHeightField f;
    f.Build();
    ASSERT_FALSE(f.MeshStale());
    const auto rebuilds = [&f](auto write) {
        f.Build();
        write();
        return f.MeshStale();
    };
    EXPECT_FALSE(rebuilds([&] { f.SetOptions(f.Options()); }));
    EXPECT_TRUE(rebuilds([&] { f.SetColorMode(hfcmAmbientAndDiffuse); }));
    EXPECT_FALSE(rebuilds([&] { f.SetLineWidth(3); })); // no wire frame shown
    EXPECT_EQ(f.LineWidth(), 3.0f);
    EXPECT_FALSE(rebuilds([&] { f.SetPointWidth(-1); }));
    EXPECT_EQ(f.PointWidth(), 1.0f);
    EXPECT_FALSE(rebuilds([&] { f.SetLineColor({1, 0, 0, 1}); }));
    EXPECT_TRUE(rebuilds([&] { f.SetPointColor({1, 0, 0, 1}); }));
    EXPECT_FALSE(rebuilds([&] { f.SetWireEachXStep(-2); }));
    EXPECT_TRUE(rebuilds([&] { f.SetWireEachXStep(2); }));
    EXPECT_TRUE(rebuilds([&] { f.YSamplingScale().SetMax(3); }));
    EXPECT_TRUE(rebuilds([&] { f.SetOnEndGetHeight(nullptr); }));
    f.SetOptions(HeightFieldOption(ehfoWireFrame));
    EXPECT_TRUE(rebuilds([&] { f.SetLineWidth(4); }));
    EXPECT_TRUE(rebuilds([&] { f.SetLineColor({0, 1, 0, 1}); }));
}

TEST(TGLExtHeightField, AssignCopiesTheDrawingButNotThePlacement)
{
    TGLExtHeightField a, b;
    a.XSamplingScale().SetMax(7);
    a.SetOptions(HeightFieldOption(ehfoPoints));
    a.SetPointWidth(5);
    a.SetErrorsLineColor({0, 1, 0, 1});
    a.SetWireEachYStep(4);
    a.Position = {1, 2, 3};
    a.Tag = 9;
    b.Assign(a);
    EXPECT_EQ(b.XSamplingScale().Max(), 7.0f);
    EXPECT_EQ(b.Options(), HeightFieldOption(ehfoPoints));
    EXPECT_EQ(b.PointWidth(), 5.0f);
    EXPECT_EQ(b.ErrorsLineColor(), (TVector4f{0, 1, 0, 1}));
    EXPECT_EQ(b.WireEachYStep(), 4);
    EXPECT_EQ(b.Position, (TVector3f{0, 0, 0}));
    EXPECT_EQ(b.Tag, 0);
    EXPECT_TRUE(b.MeshStale());
}

TEST(TGLExtHeightField, EventsFrameTheNodesAndAFailingSourceEndsTheBuild)
{
    TGLExtHeightField f;
    int starts = 0, ends = 0, nodes = 0;
    f.SetOnStartGetHeight([&](TGLExtHeightField &) { ++starts; });
    f.SetOnEndGetHeight([&](TGLExtHeightField &) { ++ends; });
    sampleGrid(f, 0, 2, 1, 0, 2, 1, [&](float, float) {
        if (++nodes == 5)
            throw std::runtime_error("node");
        return 0.0f;
    });
    EXPECT_THROW(f.Build(), std::runtime_error);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(f.Mesh().Nodes.empty());
    // A stored domain no grid can have draws nothing and evaluates nothing: its pass holds no
    // node (framed all the same, so that the function's range says nothing was sampled), and
    // the mesh says the grid was refused.
    nodes = 0;
    f.XSamplingScale().SetMax(1e30f);
    f.XSamplingScale().SetStep(1e-30f);
    f.Build();
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(f.Mesh().GridRefused);
    EXPECT_TRUE(f.Mesh().Nodes.empty());
    // Back within the limit: sampled again, and no longer marked refused.
    nodes = 100; // past the node the source fails at
    f.XSamplingScale().SetMax(2.0f);
    f.XSamplingScale().SetStep(1.0f);
    f.Build();
    EXPECT_FALSE(f.Mesh().GridRefused);
    EXPECT_EQ(nodes, 100 + 9);
}

} // namespace
} // namespace jorvane
