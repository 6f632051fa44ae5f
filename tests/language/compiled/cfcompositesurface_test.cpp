// The surface passes of a compiled function: what a node evaluates and returns, what the pass
// records, when the wait window shows, what a stop leaves, and the cached replay.
#include "evaluationfixture.h"

#include "common/program/progresshost.h"
#include "language/compiled/cfcompositehost.h"
#include "operators/plottingstate.h"

#include <cmath>

namespace jorvane {
namespace {

// A 3D window: its defaults, its side of the passes and a clock that moves `Step` ms a reading.
struct FakeSurfaceWindow final : IFunctionOwner, ISurfaceOwner {
    FakeSurfaceWindow()
    {
        d3.XScale = d3.YScale = d3.ZScale = 1;
        d3.ShowMode = 1;
        d3.TextureModeFComposite3D = tmfGrad;
        d3.GradientStyle = tgsfGradX;
        d3.Color1 = clBlue;
        d3.Color2 = clRed;
        d3.NXStep = d3.NYStep = 10;
        d3.XMaxRe = d3.YMaxRe = 10;
        d3.BitMapXScale = d3.BitMapYScale = d3.TextureXScale = d3.TextureYScale = 1;
    }
    TFunctionOwnerKind OwnerKind() const override { return fokGraph3D; }
    TFunctionDefaults2D &FunctionDefaults2D() override { return d2; }
    TFunctionDefaults3D *FunctionDefaults3D() override { return &d3; }
    ISurfaceOwner *SurfaceOwner() override { return this; }
    int SurfaceFunctionIndex(const CFcomposite &) const override { return Index; }
    int SurfacePlottingSlot() const override { return 2; }
    std::int32_t SurfaceBackColor() const override { return clLime; }
    double SurfaceClockMs() const override
    {
        const double t = Now;
        Now += Step;
        return t;
    }
    bool SurfaceWindowClosed() const override { return Closed; }
    TFunctionDefaults2D d2;
    TFunctionDefaults3D d3;
    bool Closed = false;
    int Index = 3;
    mutable double Now = 1000;
    double Step = 0;
};

// The wait window: counts what it is asked, and presses Stop at the chosen gauge reading.
struct WaitWindowProbe final : IProgressHost {
    int OpenProgressWindow(const QString &, bool) override { return 0; }
    void UpdateProgressWindow(const QString &, bool, int) override {}
    void CloseProgressWindow(bool, int) override { ++ProgressClosed; }
    void UpdateWaitWindow(const QString &, bool, int value, bool, double, bool) override
    {
        Gauge = value;
        ++Updates;
        if (StopAtUpdate > 0 && Updates == StopAtUpdate)
            stopFlags().WaitStopFlag = true;
    }
    int ShowWaitWindow(const QString &caption, bool) override
    {
        Caption = caption;
        ++Shown;
        return 7;
    }
    void CloseWaitWindow(int level) override { ClosedLevel = level; }
    QString Caption;
    int Shown = 0, Updates = 0, Gauge = -1, StopAtUpdate = 0, ClosedLevel = -1, ProgressClosed = 0;
};

class SurfacePassTest : public EvaluationTest {
protected:
    void SetUp() override
    {
        EvaluationTest::SetUp();
        plottingState().reset();
        stopFlags().reset();
        setProgressHost(&wait);
    }
    void TearDown() override
    {
        setProgressHost(nullptr);
        stopFlags().reset();
        plottingState().reset();
        EvaluationTest::TearDown();
    }
    std::unique_ptr<CFcomposite> surface(const char *entry)
    {
        auto f = std::make_unique<CFcomposite>(&window);
        EXPECT_TRUE(CompileExpression(QString::fromUtf8(entry), *f)) << entry;
        return f;
    }
    // Runs a computing pass over the grid `rows` x `columns` at x = row, y = column; the
    // heights and colours come back row by row.
    struct Node {
        float Z = 0;
        TVector4f Colour{};
    };
    std::vector<Node> computeGrid(CFcomposite &f, int rows, int columns)
    {
        std::vector<Node> nodes;
        f.SurfaceStart();
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                Node n;
                TTexPoint t;
                f.ComputeSurfaceHeight(i, j, float(i), float(j), n.Z, n.Colour, t);
                nodes.push_back(n);
            }
        f.SurfaceEnd();
        return nodes;
    }
    FakeSurfaceWindow window;
    WaitWindowProbe wait;
};

TEST_F(SurfacePassTest, ANodeEvaluatesAtItsScaledPlaceAndReturnsTheScaledHeight)
{
    auto f = surface("x+0*y");
    f->XScale = 2;
    f->SurfaceStart();
    float z = -1;
    TVector4f c{};
    TTexPoint t;
    f->ComputeSurfaceHeight(0, 0, 1.5f, 0.0f, z, c, t);
    EXPECT_FLOAT_EQ(z, 3.0f); // scene x 1.5 is x = 3 for the function
    EXPECT_EQ(c[3], 1.0f);
    f->SurfaceEnd();
    EXPECT_EQ(f->SurfaceEvaluations, 1);

    // The height is divided by ZScale; the range records the function's own values.
    auto g = surface("10+0*x");
    g->ZScale = 2;
    const std::vector<Node> nodes = computeGrid(*g, 2, 3);
    for (const Node &n : nodes)
        EXPECT_FLOAT_EQ(n.Z, 5.0f);
    EXPECT_EQ(g->ZMin, 10.0f);
    EXPECT_EQ(g->ZMax, 10.0f);
    EXPECT_EQ(g->SurfaceEvaluations, 6);
    EXPECT_FALSE(g->NeedsRecompute);
    ASSERT_EQ(g->HeightCache.size(), 2u);
    EXPECT_EQ(g->HeightCache[1][2].Z, 5.0f);
    EXPECT_EQ(g->HeightCache[1][2].X, 1.0f);
    EXPECT_EQ(g->HeightCache[1][2].Invalid, 0);
}

// The grid keeps singles for drawing; beside it the pass keeps each node's value in double (the
// value tables print these): -3.8 is -3.8, not -3.79999995231628; NaN for a missing node. A
// cached pass keeps them, a computing one makes them again, a copy takes them.
TEST_F(SurfacePassTest, ThePassKeepsTheValuesInDoubleBesideTheSingles)
{
    auto f = surface("y/x");
    f->SurfaceStart();
    float z = 0;
    TVector4f c{};
    TTexPoint t;
    f->ComputeSurfaceHeight(0, 0, 1.0, -3.8, z, c, t);
    f->ComputeSurfaceHeight(0, 1, 0.0, 1.0, z, c, t); // 1/0: missing
    f->ComputeSurfaceHeight(1, 0, 3.0, 1.0, z, c, t);
    f->SurfaceEnd();
    ASSERT_TRUE(f->SurfaceValuesKnown());
    EXPECT_EQ(f->HeightCache[0][0].Z, -3.8f);
    EXPECT_EQ(f->HeightValues[0][0], -3.8);
    EXPECT_TRUE(std::isnan(f->HeightValues[0][1]));
    EXPECT_EQ(f->HeightValues[1][0], 1.0 / 3.0);
    f->SurfaceStartCached();
    f->CachedSurfaceHeight(0, 0, 1.0, -3.8, z, c, t);
    f->SurfaceEndCached();
    EXPECT_EQ(f->HeightValues[0][0], -3.8);
    CFcomposite copy(&window);
    copy.Assign(f.get());
    ASSERT_EQ(copy.HeightValues.size(), 2u);
    EXPECT_TRUE(copy.SurfaceValuesKnown());
    EXPECT_EQ(copy.HeightValues[0][0], -3.8);
    EXPECT_EQ(copy.HeightValues[1][0], 1.0 / 3.0);
    // Singles alone (as a document holds them): the values are not known.
    f->HeightValues.clear();
    EXPECT_FALSE(f->SurfaceValuesKnown());

    auto g = surface("param3d(u/3;v;u*v;0;1;10;0;1;10;x;y)");
    g->SurfaceStart();
    float x = 0, y = 0;
    g->ComputeParamSurfacePoint(TComplexData(1), TComplexData(-3.8), 0, 0, x, y, z, c, t);
    g->SurfaceEnd();
    ASSERT_TRUE(g->SurfaceValuesKnown());
    EXPECT_EQ(g->ParamValues[0][0], (TParamValues3D{1.0 / 3.0, -3.8, -3.8}));
}

// The window closed while its surface samples: the next node and every later one are missing
// without an evaluation, and the function stays to be computed when the window shows again.
TEST_F(SurfacePassTest, AClosedWindowEndsThePassAtItsNextNode)
{
    auto f = surface("x+y");
    f->SurfaceStart();
    float z = 0;
    TVector4f c{};
    TTexPoint t;
    f->ComputeSurfaceHeight(0, 0, 1.0, 2.0, z, c, t);
    EXPECT_EQ(c[3], 1.0f);
    window.Closed = true;
    for (int j = 1; j < 4; ++j) {
        f->ComputeSurfaceHeight(0, j, 1.0, 2.0, z, c, t);
        EXPECT_EQ(c[3], 0.0f) << j;
    }
    f->SurfaceEnd();
    EXPECT_EQ(f->SurfaceEvaluations, 1);
    EXPECT_TRUE(f->SurfaceStopped);
    EXPECT_TRUE(f->NeedsRecompute);
    window.Closed = false;
}

TEST_F(SurfacePassTest, NodesThatCannotBeDrawnAreMissingAndTheRangeSkipsThem)
{
    // ln(0) fails, 1/x at 0 fails, 10^40 does not fit a Single: missing, with the background
    // colour (lime) at alpha 0, and invalid in the cache.
    auto f = surface("ln(x)+y");
    std::vector<Node> nodes = computeGrid(*f, 2, 2);
    EXPECT_EQ(nodes[0].Colour, (TVector4f{0, 1, 0, 0}));
    EXPECT_EQ(nodes[1].Colour[3], 0.0f);
    EXPECT_EQ(nodes[2].Colour[3], 1.0f); // ln(1) + 0
    EXPECT_EQ(f->HeightCache[0][0].Invalid, 1);
    EXPECT_EQ(f->ZMin, 0.0f);
    EXPECT_EQ(f->ZMax, 1.0f);
    auto big = surface("10^40+x*y");
    nodes = computeGrid(*big, 1, 2);
    EXPECT_EQ(nodes[0].Colour[3], 0.0f);
    EXPECT_EQ(big->HeightCache[0][0].Invalid, 1);
}

TEST_F(SurfacePassTest, ATableResultStopsTheEvaluationsOfThePass)
{
    auto f = surface("create_vect(2;x+y)");
    const std::vector<Node> nodes = computeGrid(*f, 3, 3);
    EXPECT_EQ(f->SurfaceEvaluations, 1); // the first node shows it is no surface
    for (const Node &n : nodes)
        EXPECT_EQ(n.Colour[3], 0.0f);
    EXPECT_FALSE(f->TableValued); // until the next pass
}

TEST_F(SurfacePassTest, AParametricNodeTakesThePointOfAThreeValueTable)
{
    auto f = surface("param3d(u+v;u-v;u*v;0;1;10;0;1;10;x;y)");
    f->XScale = 2;
    f->ZScale = 4;
    f->SurfaceStart();
    float x = 0, y = 0, z = 0;
    TVector4f c{};
    TTexPoint t;
    f->ComputeParamSurfacePoint(TComplexData(3), TComplexData(2), 0, 0, x, y, z, c, t);
    EXPECT_FLOAT_EQ(x, 2.5f); // (3 + 2) / 2
    EXPECT_FLOAT_EQ(y, 1.0f);
    EXPECT_FLOAT_EQ(z, 1.5f); // 6 / 4
    EXPECT_EQ(c[3], 1.0f);
    f->SurfaceEnd();
    EXPECT_EQ(f->ZMax, 6.0f);
    EXPECT_EQ(f->ParamCache[0][0].Z, 1.5f);

    // Two values are no point: the node is missing.
    auto g = surface("create_vect(2;x+y)");
    g->SurfaceStart();
    x = y = z = 9;
    g->ComputeParamSurfacePoint(TComplexData(3), TComplexData(2), 0, 0, x, y, z, c, t);
    EXPECT_EQ(c[3], 0.0f);
    EXPECT_EQ(x, 9.0f); // written only for a point
    EXPECT_EQ(g->ParamCache[0][0].Invalid, 1);
    g->SurfaceEnd();
}

TEST_F(SurfacePassTest, ADataNodeIsScaledIntoTheScene)
{
    auto f = surface("x");
    f->XScale = 2;
    f->ZScale = 4;
    f->SurfaceStart();
    float x = 4, y = 3, z = 8, e1 = 2, e2 = 1;
    TVector4f c{};
    TTexPoint t;
    f->ComputeDataSurfacePoint(0, 1, x, y, z, e1, e2, false, c, t);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 3.0f);
    EXPECT_EQ(z, 2.0f);
    EXPECT_EQ(e1, 0.5f);
    EXPECT_EQ(e2, 0.25f);
    EXPECT_EQ(c[3], 1.0f);
    f->SurfaceEnd();
    EXPECT_EQ(f->SurfaceEvaluations, 0); // the values come from the table
    EXPECT_EQ(f->ZMax, 8.0f);
    // The cached pass gives the stored point back.
    f->SurfaceStartCached();
    x = y = z = e1 = e2 = 7;
    f->CachedDataSurfacePoint(0, 1, x, y, z, e1, e2, false, c, t);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(e2, 0.25f);
    f->CachedDataSurfacePoint(0, 0, x, y, z, e1, e2, false, c, t); // never computed
    EXPECT_EQ(c[3], 0.0f);
    EXPECT_EQ(x, 0.0f);
    f->SurfaceEndCached();
}

TEST_F(SurfacePassTest, ACachedPassEvaluatesNothingAndKeepsMissingNodesMissing)
{
    auto f = surface("ln(x)+y");
    const std::vector<Node> computed = computeGrid(*f, 3, 3);
    const std::int64_t evaluations = f->SurfaceEvaluations;
    f->SurfaceStartCached();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float z = -5;
            TVector4f c{};
            TTexPoint t;
            f->CachedSurfaceHeight(i, j, float(i), float(j), z, c, t);
            const Node &n = computed[size_t(3 * i + j)];
            EXPECT_EQ(c, n.Colour) << i << " " << j;
            EXPECT_EQ(z, n.Colour[3] > 0 ? n.Z : 0.0f);
        }
    f->SurfaceEndCached();
    EXPECT_EQ(f->SurfaceEvaluations, evaluations);
    EXPECT_EQ(f->ZMax, float(std::log(2.0) + 2)); // the range of the computing pass stays
}

TEST_F(SurfacePassTest, ThePassTellsThePlottingSlotWhichSurfaceItSamples)
{
    auto f = surface("x*y");
    f->SurfaceStart();
    const PlottingSlot &s = plottingState().Slots[2];
    EXPECT_EQ(s.Curve, 3);
    EXPECT_TRUE(s.FirstSample);
    EXPECT_FALSE(s.LaterSample);
    float z;
    TVector4f c;
    TTexPoint t;
    f->ComputeSurfaceHeight(0, 0, 1, 1, z, c, t);
    EXPECT_FALSE(s.FirstSample);
    EXPECT_TRUE(s.LaterSample);
    f->SurfaceEnd();
    EXPECT_FALSE(s.FirstSample || s.LaterSample);
}

TEST_F(SurfacePassTest, TheWaitWindowShowsOnlyWhenThePassIsGoingToLast)
{
    // 30 x 30 = 900 nodes at 1 ms a node: after 500 ms, 400 ms remain: no wait window.
    auto quick = surface("x*y");
    quick->NXStep = quick->NYStep = 30;
    window.Step = 1;
    computeGrid(*quick, 31, 31);
    EXPECT_EQ(wait.Shown, 0);

    // At 10 ms a node the estimate after 500 ms is far beyond a second: the window shows with
    // its gauge, and the end of the pass closes it.
    auto slow = surface("x*y");
    slow->NXStep = slow->NYStep = 30;
    window.Step = 10;
    computeGrid(*slow, 31, 31);
    EXPECT_EQ(wait.Shown, 1);
    EXPECT_EQ(wait.Caption, QStringLiteral("Veuillez patienter..."));
    EXPECT_EQ(wait.Gauge, 1000);
    EXPECT_LE(wait.Updates, 1000);
    EXPECT_EQ(wait.ClosedLevel, 7);
    EXPECT_FALSE(slow->WaitShown);
}

TEST_F(SurfacePassTest, StopLeavesTheLaterNodesMissingAndTheFunctionToCompute)
{
    auto f = surface("x*y+1");
    f->NXStep = f->NYStep = 30;
    window.Step = 10;
    wait.StopAtUpdate = 3;
    const std::vector<Node> nodes = computeGrid(*f, 31, 31);
    ASSERT_EQ(wait.Shown, 1);
    const auto firstMissing = std::find_if(nodes.begin(), nodes.end(),
                                           [](const Node &n) { return n.Colour[3] == 0; });
    ASSERT_NE(firstMissing, nodes.end());
    EXPECT_GT(firstMissing - nodes.begin(), 50);
    EXPECT_TRUE(std::all_of(firstMissing, nodes.end(), [](const Node &n) { return n.Colour[3] == 0; }));
    EXPECT_LT(f->SurfaceEvaluations, std::int64_t(nodes.size()));
    EXPECT_TRUE(f->NeedsRecompute); // the next redraw computes it again
    EXPECT_FALSE(stopFlags().WaitStopFlag);
}

TEST_F(SurfacePassTest, GradientColoursFollowTheDomain)
{
    // tgsfGradX on x from 0 to 10: Color1 (blue) at 0, Color2 (red) at 10, beyond at 15.
    auto f = surface("x");
    f->SurfaceStart();
    TVector4f c{};
    f->SurfaceColour(0, 0, 0, c);
    EXPECT_EQ(c, (TVector4f{0, 0, 1, 1}));
    f->SurfaceColour(10, 0, 0, c);
    EXPECT_EQ(c, (TVector4f{1, 0, 0, 1}));
    f->SurfaceColour(15, 0, 0, c);
    EXPECT_FLOAT_EQ(c[0], 1.5f);
    EXPECT_FLOAT_EQ(c[2], -0.5f);
    // Translucent: alpha 1 - transparence.
    f->TextureBTransparent = true;
    f->TextureTransparence = 0.25f;
    f->SurfaceColour(5, 0, 0, c);
    EXPECT_EQ(c, (TVector4f{0.5f, 0, 0.5f, 0.75f}));
    // tgsfGradXY: C4, C3 along x at the low y, C1, C2 at the high y (bytes over 256).
    f->GradientStyle = tgsfGradXY;
    f->Color3 = RGBColor(0, 128, 0);
    f->Color4 = RGBColor(64, 0, 0);
    const struct {
        float x, y;
        TVector4f want;
    } corners[] = {{0, 0, {0.25f, 0, 0, 0.75f}},
                   {10, 0, {0, 0.5f, 0, 0.75f}},
                   {0, 10, {0, 0, 255 / 256.0f, 0.75f}},
                   {10, 10, {255 / 256.0f, 0, 0, 0.75f}},
                   {5, 0, {0.125f, 0.25f, 0, 0.75f}}};
    for (const auto &k : corners) {
        f->SurfaceColour(k.x, k.y, 0, c);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c[i], k.want[i]) << k.x << " " << k.y << " " << i;
    }
    // tgsfNone keeps the colour given; the plain colour mode takes the brush's style colour.
    f->GradientStyle = tgsfNone;
    c = {0.1f, 0.2f, 0.3f, 0.4f};
    f->SurfaceColour(5, 0, 0, c);
    EXPECT_EQ(c, (TVector4f{0.1f, 0.2f, 0.3f, 0.4f}));
    f->TextureModeFComposite3D = tmfColor;
    f->BkgBrushStyleColor = RGBColor(255, 0, 51);
    f->SurfaceColour(5, 0, 0, c);
    EXPECT_EQ(c, (TVector4f{1, 0, 0.2f, 0.75f}));
    f->SurfaceEnd();
}

TEST_F(SurfacePassTest, AnImageOnABackwardDomainIsAlignedFromTheOtherSide)
{
    // x from 10 down to 0, y from 0 to 4; image scale 1 unit.
    auto f = surface("x");
    f->TextureModeFComposite3D = tmfBitMap;
    f->TextureBitMap = QImage(4, 4, QImage::Format_RGB32);
    f->TextureAdapteSize = false;
    f->XMin = TComplexData(10);
    f->XMax = TComplexData(0);
    f->YMax = TComplexData(4);
    f->SurfaceStart();
    // Independently: with the alignment's x bit flipped (top-left behaves as top-right),
    // s = -(x - 10) + 1 - (0 - 10) and t = (y - 0) + 1 - 4.
    for (float x : {10.0f, 7.5f, 0.0f}) {
        const TTexPoint p = f->TextureCoordinates(x, 1);
        EXPECT_FLOAT_EQ(p.S, -(x - 10) + 11) << x;
        EXPECT_FLOAT_EQ(p.T, -2.0f);
    }
    // The same domain forwards, aligned top-right: s = (x - 0) + 1 - 10.
    f->XMin = TComplexData(0);
    f->XMax = TComplexData(10);
    f->BitMapAlignment = tbafTopRight;
    f->SurfaceEnd();
    f->SurfaceStart();
    for (float x : {10.0f, 7.5f, 0.0f}) {
        const TTexPoint p = f->TextureCoordinates(x, 1);
        EXPECT_FLOAT_EQ(p.S, x + 1 - 10) << x;
    }
    // Texture mode, and any mode without an image: the point itself.
    f->TextureBitMap = QImage();
    EXPECT_EQ(f->TextureCoordinates(3, 2).S, 3.0f);
    f->SurfaceEnd();
}

} // namespace
} // namespace jorvane
