// The parametric surface: how each complex parameter walks, the bound on the walk, the normals
// from the points, and what Assign copies.
#include "graph3d/surfaces/paramheightfield.h"

#include <gtest/gtest.h>

#include <cmath>

namespace jorvane {
namespace {

// The values t2 takes along the first row, with t1 fixed at 0.
std::vector<TComplexData> walk(TComplexData min, TComplexData max, TComplexData step)
{
    TGLParamHeightField f;
    f.XSamplingScale().SetMin(ComplexZero);
    f.XSamplingScale().SetMax(ComplexZero);
    f.XSamplingScale().SetStep(TComplexData(1, 1));
    f.YSamplingScale().SetMin(min);
    f.YSamplingScale().SetMax(max);
    f.YSamplingScale().SetStep(step);
    std::vector<TComplexData> seen;
    f.SetOnParamGetHeight([&](const TComplexData &, const TComplexData &t2, int i, int, float &,
                              float &, float &, TVector4f &c, TTexPoint &) {
        if (i == 0)
            seen.push_back(t2);
        c = {1, 1, 1, 1};
    });
    f.Build();
    return seen;
}

void expectWalk(const std::vector<TComplexData> &got, const std::vector<TComplexData> &want,
                const char *what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(got[k].Real, want[k].Real, 1e-12) << what << " " << k;
        EXPECT_NEAR(got[k].Imaginary, want[k].Imaginary, 1e-12) << what << " " << k;
    }
}

TEST(TGLParamHeightField, EachParameterWalksItsLineOfTheComplexPlane)
{
    // Equal real parts: along the imaginary axis.
    expectWalk(walk({0, 0}, {0, 2}, {0, 0.5}), {{0, 0}, {0, 0.5}, {0, 1}, {0, 1.5}, {0, 2}},
               "0 to 2i");
    // The real axis is chosen; the step's other part moves the value along the diagonal.
    std::vector<TComplexData> diagonal;
    for (int k = 0; k <= 10; ++k)
        diagonal.push_back({0.1 * k, 0.1 * k});
    expectWalk(walk({0, 0}, {1, 1}, {0.1, 0.1}), diagonal, "0 to 1 + i");
    // Equal bounds with step 1 + i: one value.
    expectWalk(walk({2, 3}, {2, 3}, {1, 1}), {{2, 3}}, "one value");
    // Backwards along the reals, from Min down.
    expectWalk(walk({1, 0}, {0, 0}, {0.5, 0}), {{1, 0}, {0.5, 0}, {0, 0}}, "backwards");
    // The walked part of the step is 0 while its size sized the row (|1 + 0.001i| / 0.5 + 0.5
    // rounds to 3 steps): the row ends where its storage does instead of running on.
    const std::vector<TComplexData> bounded = walk({0, 0}, {1, 0.001}, {0, 0.5});
    EXPECT_EQ(bounded.size(), 4u);
    EXPECT_EQ(walk({0, 0}, {0, 0}, {1, 0}).size(), 1u);
}

TEST(TGLVarSamplingScale, AStepWithoutSizeBecomesOnePlusI)
{
    TGLVarSamplingScale s;
    EXPECT_EQ(s.Min(), TComplexData(-4));
    EXPECT_EQ(s.Step(), TComplexData(0.1, 0.1));
    s.SetStep(ComplexZero);
    EXPECT_EQ(s.Step(), TComplexData(1, 1));
    s.SetStep(TComplexData(0, -0.5));
    EXPECT_EQ(s.Step(), TComplexData(0, -0.5));
    s.SetMin(ComplexZero);
    s.SetMax(TComplexData(3, 4)); // |3 + 4i| / |0.5i| + 0.5 = 10.5: 10 steps
    EXPECT_EQ(s.StepCount(), 10);
}

TEST(TGLParamHeightField, NormalsComeFromThePoints)
{
    // The plane through (t1, t2, t1 + t2): u along x, v along y, normal along (-1, -1, 1).
    TGLParamHeightField f;
    f.XSamplingScale().SetMin(ComplexZero);
    f.XSamplingScale().SetMax(TComplexData(2));
    f.XSamplingScale().SetStep(TComplexData(1));
    f.YSamplingScale().SetMin(ComplexZero);
    f.YSamplingScale().SetMax(TComplexData(3));
    f.YSamplingScale().SetStep(TComplexData(1));
    f.SetOnParamGetHeight2([](TGLExtHeightField &, const TComplexData &t1, const TComplexData &t2,
                              int, int, float &x, float &y, float &z, TVector4f &c, TTexPoint &) {
        x = float(t1.Real);
        y = float(t2.Real);
        z = x + y;
        c = {1, 1, 1, 1};
    });
    f.Build();
    const TSurfaceMesh &m = f.Mesh();
    ASSERT_EQ(m.RowCount(), 3);
    ASSERT_EQ(m.RowLength(0), 4);
    EXPECT_EQ(m.CellCount(), 6);
    const double l = std::sqrt(3.0);
    for (const TMeshNode &n : m.Nodes) {
        EXPECT_NEAR(n.Normal[0], -1 / l, 1e-6);
        EXPECT_NEAR(n.Normal[1], -1 / l, 1e-6);
        EXPECT_NEAR(n.Normal[2], 1 / l, 1e-6);
    }
    EXPECT_EQ(m.Node(2, 3).Position, (TVector3f{2, 3, 5}));
    // The node colours colour the material even without a filled surface.
    f.SetOptions(HeightFieldOption(ehfoWireFrame));
    f.SetColorMode(hfcmAmbientAndDiffuse);
    f.Build();
    EXPECT_TRUE(f.Mesh().Surface.ColorMaterial);
}

TEST(TGLParamHeightField, WithoutSourceTheParametersThemselvesAreDrawnFlat)
{
    TGLParamHeightField f;
    f.XSamplingScale().SetMin(TComplexData(1));
    f.XSamplingScale().SetMax(TComplexData(1));
    f.XSamplingScale().SetStep(TComplexData(1, 1));
    f.YSamplingScale().SetMin(TComplexData(0, 1));
    f.YSamplingScale().SetMax(TComplexData(1, 1));
    f.YSamplingScale().SetStep(TComplexData(1));
    f.Build();
    ASSERT_EQ(f.Mesh().Nodes.size(), 2u);
    EXPECT_EQ(f.Mesh().Nodes[1].Position, (TVector3f{1, 1, 0}));
    EXPECT_EQ(f.Mesh().Nodes[1].Color, (TVector4f{0, 0, 1, 1}));
}

TEST(TGLParamHeightField, AssignTakesTheParameterScalesFromAParametricSource)
{
    TGLParamHeightField a, b;
    a.XSamplingScale().SetMax(TComplexData(0, 9));
    int called = 0;
    a.SetOnParamGetHeight([&](const TComplexData &, const TComplexData &, int, int, float &,
                              float &, float &, TVector4f &, TTexPoint &) { ++called; });
    b.Assign(a);
    EXPECT_EQ(b.XSamplingScale().Max(), TComplexData(0, 9));
    b.Build();
    EXPECT_GT(called, 0);
    // From a surface of another class only the common part comes.
    TGLExtHeightField plain;
    plain.SetLineWidth(6);
    TGLParamHeightField c;
    c.Assign(plain);
    EXPECT_EQ(c.LineWidth(), 6.0f);
    EXPECT_EQ(c.XSamplingScale().Max(), TComplexData(4));
}

} // namespace
} // namespace jorvane
