// A function handed to its surface: the sampling scales from its domain and counts.
#include "graph3dfixture.h"

#include "graph3d/surfaces/heightfieldsetup.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"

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

} // namespace
} // namespace jorvane
