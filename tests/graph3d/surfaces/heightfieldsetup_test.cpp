// A function handed to its surface: the sampling scales from its domain and counts.
#include "graph3dfixture.h"

#include "graph3d/surfaces/heightfieldsetup.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"

#include <QString>

#include <vector>

namespace jorvane {
namespace {

using HeightFieldSetupTest = Graph3DTest;

TEST_F(HeightFieldSetupTest, AnExplicitSurfaceStepsThroughItsDomain)
{
    CFcomposite f;
    f.XMin = TComplexData(-1, 5); // the imaginary parts play no part
    f.XMax = TComplexData(1, -5);
    f.NXStep = 20;
    f.YMin = TComplexData(2);
    f.YMax = TComplexData(3);
    f.NYStep = 0; // no count: the lower bound alone, never a division by zero
    TGLExtHeightField s;
    s.Direction = {1, 0, 0};
    s.Build();
    SetupExtHeightField(&s, &f, 4);
    EXPECT_EQ(s.Tag, 4);
    EXPECT_EQ(s.XSamplingScale().Min(), -1.0f);
    EXPECT_EQ(s.XSamplingScale().Max(), 1.0f);
    EXPECT_FLOAT_EQ(s.XSamplingScale().Step(), 0.1f);
    EXPECT_EQ(s.YSamplingScale().Min(), 2.0f);
    EXPECT_EQ(s.YSamplingScale().Max(), 2.0f);
    EXPECT_EQ(s.YSamplingScale().Step(), 1.0f);
    EXPECT_EQ(s.Direction, (TVector3f{0, 0, 1}));
    EXPECT_EQ(s.ColorMode(), hfcmAmbientAndDiffuse);
    EXPECT_TRUE(s.MeshStale());
    s.Build();
    EXPECT_EQ(s.Mesh().RowCount(), 21);
    EXPECT_EQ(s.Mesh().RowLength(0), 1);
    // Nothing without a surface or a function.
    SetupExtHeightField(nullptr, &f, 1);
    SetupExtHeightField(&s, nullptr, 1);
    EXPECT_EQ(s.Tag, 4);
}

TEST_F(HeightFieldSetupTest, AParametricSurfaceTakesItsParameterDomains)
{
    CFcomposite f;
    f.UMin = TComplexData(0);
    f.UMax = TComplexData(2, 2);
    f.NUStep = 4;
    f.VMin = TComplexData(1);
    f.VMax = TComplexData(3);
    f.NVStep = 8;
    f.ShowMode = 5;
    TGLParamHeightField s;
    SetupParamHeightField(&s, &f, 2);
    EXPECT_EQ(f.XMax, TComplexData(2, 2));
    EXPECT_EQ(f.NYStep, 8);
    EXPECT_EQ(s.Tag, 2);
    EXPECT_EQ(s.XSamplingScale().Step(), TComplexData(0.5, 0.5)); // parallel to the range
    EXPECT_EQ(s.YSamplingScale().Step(), TComplexData(0.25));
    EXPECT_EQ(s.Options(), HeightFieldOption(ehfoTwoSided) | HeightFieldOption(ehfoSurface));
    EXPECT_EQ(f.ShowMode, 5);

    // u from 0 to 0: a line of points, drawn as a wire frame only.
    f.UMax = TComplexData(0);
    f.NUStep = 0;
    SetupParamHeightField(&s, &f, 2);
    EXPECT_EQ(s.Options(), HeightFieldOption(ehfoTwoSided) | HeightFieldOption(ehfoWireFrame));
    EXPECT_EQ(f.ShowMode, 2);
    EXPECT_EQ(s.XSamplingScale().Step(), TComplexData(1, 1));
    EXPECT_EQ(s.XSamplingScale().Max(), TComplexData(0));
}

// Domains whose node j lies exactly on 0, min + j·(max − min)/n, though most of their steps
// (max − min)/n are not exact in binary: the surface samples that node at 0 exactly, explicit
// and parametric alike (a step added j times, or taken j times, put some of them 1E-16 beside
// the axis, where ln(x·y) is about -37 instead of undefined).
TEST_F(HeightFieldSetupTest, ANodeOfTheDomainOnAnAxisIsSampledOnIt)
{
    const struct {
        double min, max;
        int steps, zero;
    } cases[] = {
        {-1, 1.3, 23, 10}, {-0.3, 0.7, 10, 3},   {-0.7, 0.3, 10, 7},   {-0.9, 2.1, 10, 3},  {-4, 4, 40, 20},
        {-2.5, 1.5, 8, 5}, {-1.2, 0.6, 3, 2},    {-5, 2.5, 3, 2},      {-1.5, 3.5, 20, 6}, {-0.35, 0.35, 14, 7},
        {-3, 7, 100, 30},  {-0.45, 0.9, 27, 9}, {-1.1, 1.1, 22, 11},  {1.3, -1, 23, 13},
    };
    for (const auto &c : cases) {
        CFcomposite f;
        f.XMin = f.YMin = f.UMin = f.VMin = TComplexData(c.min);
        f.XMax = f.YMax = f.UMax = f.VMax = TComplexData(c.max);
        f.NXStep = f.NYStep = f.NUStep = f.NVStep = c.steps;
        // The coordinates each node is sampled at, by row and column.
        std::vector<double> rows, columns;
        TGLExtHeightField s;
        SetupExtHeightField(&s, &f, 0);
        s.SetOnGetHeight([&](double x, double y, int i, int j, float &, TVector4f &, TTexPoint &) {
            if (j == 0)
                rows.push_back(x);
            if (i == 0)
                columns.push_back(y);
        });
        s.Build();
        TGLParamHeightField p;
        SetupParamHeightField(&p, &f, 0);
        std::vector<TComplexData> us, vs;
        p.SetOnParamGetHeight(
            [&](const TComplexData &u, const TComplexData &v, int i, int j, float &, float &, float &, TVector4f &, TTexPoint &) {
                if (j == 0)
                    us.push_back(u);
                if (i == 0)
                    vs.push_back(v);
            });
        p.Build();
        const auto what = [&c] { return QString::asprintf("%g .. %g in %d", c.min, c.max, c.steps).toStdString(); };
        ASSERT_EQ(rows.size(), size_t(c.steps + 1)) << what();
        ASSERT_EQ(columns.size(), size_t(c.steps + 1)) << what();
        ASSERT_EQ(us.size(), size_t(c.steps + 1)) << what();
        ASSERT_EQ(vs.size(), size_t(c.steps + 1)) << what();
        for (double v : {rows[size_t(c.zero)], columns[size_t(c.zero)], us[size_t(c.zero)].Real, vs[size_t(c.zero)].Real})
            EXPECT_EQ(v, 0.0) << what();
        // The ends are the bounds.
        EXPECT_EQ(rows.front(), c.min) << what();
        EXPECT_EQ(us.front().Real, c.min) << what();
        EXPECT_EQ(rows.back(), c.max) << what();
        EXPECT_EQ(vs.back().Real, c.max) << what();
    }
}

} // namespace
} // namespace jorvane
