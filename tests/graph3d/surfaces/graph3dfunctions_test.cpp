// A 3D window's functions and surfaces together: lines analysed for window 5 reach a test
// window built on TGraph3DFunctions, whose surfaces are built as a render would build them.
#include "graph3dfixture.h"

#include "graph3d/state/graph3dstate.h"
#include "graph3d/surfaces/dataheightfield.h"
#include "graph3d/surfaces/graph3dfunctions.h"
#include "graph3d/surfaces/heightfieldsetup.h"
#include "graph3d/surfaces/paramheightfield.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/analysishost.h"
#include "language/hosts/entryeditor.h"
#include "language/hosts/graphhost.h"

#include <cmath>

namespace jorvane {
namespace {

// The 3D window as the analysis sees it; its redraw builds what asked for a rebuild.
class TestGraph3DWindow final : public IGraphWindow {
public:
    bool Is3D() const override { return true; }
    // The analysis and the graph window both work on the one Functions object, so a line analysed
    // here changes the same surfaces the tests read back.
    IFunctionOwner *FunctionOwner() override { return &Functions; }
    TGraphFunctionList &FunctionList() override { return List; }
    bool MakeHeightField(int index) override { return Functions.MakeHeightField(index); }
    void RemoveHeightField(int index) override { Functions.RemoveHeightField(index); }
    void RemoveAllHeightFields() override { Functions.RemoveAllHeightFields(); }
    // Forwards to ReassignHeightField; the tests call TabHeightFieldAssign on Functions directly,
    // which is a separate method.
    void TabHeightFieldAssign(int i, int j) override { Functions.ReassignHeightField(i, j); }
    void ExchangeHeightFields(int i, int j) override { Functions.ExchangeHeightFields(i, j); }
    void ClearSampleCacheKey(const QString &) override {}
    void SetAnalysisState(int) override {}
    // Kept so that a test whose analysis gives no function can print the message explaining why.
    void LabelErreurHasNewText(const QString &text) override { Label = text; }
    void EntryAppended() override {}
    void UpdateCursorAndBlockPos(bool) override {}
    void EntryCommandsAfterStore() override {}
    void CommitDomainEdits() override {}
    void DropUnkeptObjects() override {}
    // The request comes first, so that a function flagged for recomputing gets its surface built
    // in the same redraw. BuildHeightFields then handles the surfaces that are stale.
    void Redraw() override
    {
        Functions.RequestRecomputedSurfaces();
        Functions.BuildHeightFields();
    }
    void RebuildFunctionMenus() override {}

    // List and State must stay declared above Functions: members are initialised in declaration
    // order, and Functions is constructed from both. Destruction runs the other way, so Functions
    // goes first.
    TGraphFunctionList List;
    TGraph3DState State;
    TGraph3DFunctions Functions{List, State};
    QString Label;
};

// The window layer as the analysis reaches it: the graph window, and its entry's owner.
struct TestGraphHost final : IGraphHost, IAnalysisWindows {
    // Window numbers other than gwMain3D get null, as do all requests for an entry editor or a
    // result box below.
    IGraphWindow *GraphWindow(int n) override { return n == gwMain3D ? &Window : nullptr; }
    IEntryEditor *EntryControl(int) override { return nullptr; }
    IEntryEditor *ResultBox(int) override { return nullptr; }
    void SetAnalysisState(int, int) override {}
    void LabelErreurHasNewText(int, const QString &text) override { Window.Label = text; }
    // The context is a TEntrySource value cast to int; only Graph3D has an owner here.
    IFunctionOwner *FunctionOwner(int context) override
    {
        return context == int(TEntrySource::Graph3D) ? &Window.Functions : nullptr;
    }
    TestGraph3DWindow Window;
};

// One host object serves as both graph host and analysis windows. GoogleTest makes a new fixture
// for each test, so functions, surfaces and label start afresh, while the entry lists and the
// registered pointers are global and have to be reset by hand.
class Graph3DFunctionsTest : public Graph3DTest {
protected:
    void SetUp() override
    {
        Graph3DTest::SetUp();
        entryLists().reset();
        setGraphHost(&host);
        setAnalysisWindows(&host);
    }
    void TearDown() override
    {
        // The global pointers are cleared while host is still alive; left set, they would dangle
        // once the fixture is destroyed.
        setGraphHost(nullptr);
        setAnalysisWindows(nullptr);
        entryLists().reset();
        analysisWindow() = 0;
        noWaitWindow() = false;
        Graph3DTest::TearDown();
    }
    TestGraph3DWindow &window() { return host.Window; }
    TGraph3DFunctions &functions() { return host.Window.Functions; }
    // The index is not checked, so callers first assert the count or add the function.
    CFcomposite &function(int k) { return *host.Window.List.Functions[size_t(k)]; }
    // The reference lasts only as long as the slot keeps its object: assigning a surface of
    // another kind puts a new one there, so fetch it again afterwards.
    TGLExtHeightField &field(int k) { return *functions().TabHeightField[size_t(k)]; }
    // A line analysed in add mode: one more function and surface, built by the redraw.
    void add(const char *entry)
    {
        // Set on every call, so the line joins the functions already present; the checks below
        // expect exactly one more.
        window().List.AddFunctions = true;
        const int before = window().List.FunctionCount();
        AnalyseEntry(TEntrySource::Graph3D, QString::fromUtf8(entry));
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still run
        // on.
        ASSERT_EQ(window().List.FunctionCount(), before + 1) << entry << " " << window().Label.toStdString();
        ASSERT_EQ(functions().TabHeightField.size(), size_t(before + 1));
    }
    // One running count per function, in list order. Comparing two snapshots shows which functions
    // were evaluated in between and how often.
    std::vector<std::int64_t> evaluations()
    {
        std::vector<std::int64_t> e;
        for (const auto &f : window().List.Functions)
            e.push_back(f->SurfaceEvaluations);
        return e;
    }
    TestGraphHost host;
};

TEST_F(Graph3DFunctionsTest, ALineAnalysedForTheWindowBecomesASampledSurface)
{
    AnalyseEntry(TEntrySource::Graph3D, QStringLiteral("sin(x)*cos(y)"));
    ASSERT_EQ(window().List.FunctionCount(), 1);
    ASSERT_EQ(functions().TabHeightField.size(), 1u);
    const TSurfaceMesh &m = field(0).Mesh();
    // The window's defaults: x and y from -4 to 4 in 40 steps.
    ASSERT_EQ(m.RowCount(), 41);
    EXPECT_EQ(m.RowLength(0), 41);
    EXPECT_EQ(m.Nodes.size(), 41u * 41u);
    EXPECT_EQ(m.CellCount(), 1600);
    // One evaluation per node, 1681 in all; the normals and the z range cost no further calls.
    EXPECT_EQ(function(0).SurfaceEvaluations, 41 * 41);
    // The step is 8 / 40 = 0.2, so node 20 lies at -4 + 20 · 0.2 = 0 on both axes, and sin(0) ·
    // cos(0) = 0.
    EXPECT_NEAR(m.Node(20, 20).Position[2], 0.0, 1e-6);
    for (const TMeshNode &n : m.Nodes) {
        const double x = n.Position[0], y = n.Position[1];
        ASSERT_NEAR(n.Position[2], std::sin(x) * std::cos(y), 1e-6) << x << " " << y;
    }
    // The first index walks x and the second y: -4 + 10 · 0.2 = -2 and -4 + 40 · 0.2 = 4.
    EXPECT_NEAR(m.Node(10, 40).Position[0], -2.0, 1e-5);
    EXPECT_NEAR(m.Node(10, 40).Position[1], 4.0, 1e-5);
    const CFcomposite &f = function(0);
    EXPECT_GE(f.ZMin, -1.0f);
    EXPECT_LE(f.ZMax, 1.0f);
    // The grid passes close to the extremes: at x = ±1.6, y = 0 the value is about ±0.9996.
    EXPECT_LT(f.ZMin, -0.9f);
    EXPECT_GT(f.ZMax, 0.9f);
    EXPECT_FALSE(f.NeedsRecompute);
    EXPECT_FALSE(field(0).MeshStale());
}

TEST_F(Graph3DFunctionsTest, APresentationChangeReplaysAndADomainChangeEvaluatesOneFunction)
{
    add("x*y");
    add("x+y");
    EXPECT_EQ(functions().BuildHeightFields(), 0); // the redraws built both
    const std::vector<std::int64_t> first = evaluations();
    ASSERT_EQ(first, (std::vector<std::int64_t>{1681, 1681}));
    // A copy, not a reference, since the rebuild below rewrites the surface's own mesh.
    const TSurfaceMesh before = field(0).Mesh();

    // A colour change rebuilds the surface from its cache: the same nodes, nothing evaluated.
    functions().RedrawFromCache = true;
    field(0).SetPointColor({1, 0, 0, 1});
    // No function is flagged for recomputing, so the stale surface may be replayed from its stored
    // samples.
    EXPECT_FALSE(functions().RequestRecomputedSurfaces());
    EXPECT_EQ(functions().BuildHeightFields(), 1);
    EXPECT_EQ(evaluations(), first);
    ASSERT_EQ(field(0).Mesh().Nodes.size(), before.Nodes.size());
    for (size_t k = 0; k < before.Nodes.size(); ++k)
        ASSERT_EQ(field(0).Mesh().Nodes[k].Position, before.Nodes[k].Position) << k;

    // A new domain for the second function: only it is evaluated again.
    function(1).SetNXStep(10);
    // SetNXStep changes the function alone; this call carries the count to the surface's sampling
    // scale, whose x step becomes 8 / 10 = 0.8.
    SetupExtHeightField(&field(1), &function(1), 1);
    function(1).SetToRecompute(true);
    EXPECT_TRUE(functions().RequestRecomputedSurfaces());
    EXPECT_EQ(functions().BuildHeightFields(), 1);
    // Eleven rows of 41 nodes add 451 evaluations to the second function, giving 2132; the first
    // stays at 1681.
    EXPECT_EQ(evaluations(), (std::vector<std::int64_t>{1681, 1681 + 11 * 41}));
    EXPECT_EQ(field(1).Mesh().RowCount(), 11);
}

TEST_F(Graph3DFunctionsTest, DeletingTheFirstOfThreeShiftsTheOthersDown)
{
    add("x*y");
    add("param3d(u;v;u*v;0;1;4;0;1;4;u;v)");
    add("x-y");
    // The second number of each pair is a function index: deleting function 0 drops its pair and
    // lowers the others by one, while the first numbers stay.
    window().List.EntryFunctionPairs = {{0, 0}, {1, 1}, {2, 2}};
    ASSERT_EQ(field(1).Kind(), skParametric);
    const QString second = function(1).GetExpressionText();
    functions().DeleteFunction(0);
    ASSERT_EQ(functions().TabHeightField.size(), 2u);
    // Tag has to follow the slot, because it is the index by which a surface finds its function.
    EXPECT_EQ(field(0).Tag, 0);
    EXPECT_EQ(field(1).Tag, 1);
    EXPECT_EQ(field(0).Kind(), skParametric);
    EXPECT_EQ(field(1).Kind(), skExplicit);
    EXPECT_EQ(function(0).GetExpressionText(), second);
    EXPECT_EQ(window().List.FunctionOrder, (std::vector<int>{0, 1}));
    EXPECT_EQ(window().List.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    // Each surface shows the function now at its index.
    functions().BuildHeightFields();
    ASSERT_FALSE(field(0).Mesh().Nodes.empty());
    EXPECT_EQ(field(0).Mesh().Node(4, 4).Position, (TVector3f{1, 1, 1}));
    // Node (0, 40) is x = -4, y = 4, so x - y = -8.
    EXPECT_NEAR(field(1).Mesh().Node(0, 40).Position[2], -8.0, 1e-5);
}

TEST_F(Graph3DFunctionsTest, AParametricSurfaceAssignedOverAnExplicitOneTurnsParametric)
{
    add("x*y");
    add("param3d(u;v;u*v;0;1;4;0;1;4;u;v)");
    // Kept only to compare addresses; the old object may be gone after the assignment, so it must
    // not be dereferenced.
    TGLExtHeightField *before = &field(0);
    functions().TabHeightFieldAssign(0, 1);
    EXPECT_NE(&field(0), before);
    EXPECT_EQ(field(0).Kind(), skParametric);
    EXPECT_EQ(field(0).Tag, 0);
    EXPECT_TRUE(field(0).MeshStale());
    // It is bound to the window's handlers: building it asks function 0, here no point table.
    ASSERT_TRUE(static_cast<TGLParamHeightField &>(field(0)).OnParamGetHeight2());
    const std::int64_t evaluated = function(0).SurfaceEvaluations;
    functions().BuildHeightFields();
    EXPECT_GT(function(0).SurfaceEvaluations, evaluated);
    for (const TMeshNode &n : field(0).Mesh().Nodes)
        EXPECT_TRUE(n.Missing());
    // Equal, missing or outside slots: nothing.
    functions().TabHeightFieldAssign(1, 1);
    functions().TabHeightFieldAssign(0, 5);
    EXPECT_EQ(functions().TabHeightField.size(), 2u);
}

TEST_F(Graph3DFunctionsTest, ASurfaceWithoutFunctionDrawsNothingAndSaysSoOnce)
{
    add("x*y");
    const std::int64_t evaluated = function(0).SurfaceEvaluations;
    field(0).Tag = 5;
    // The mesh built by add is up to date; without this request the build would skip the surface
    // and the bad index would go unnoticed.
    field(0).StructureChanged();
    functions().BuildHeightFields();
    for (const TMeshNode &n : field(0).Mesh().Nodes)
        EXPECT_TRUE(n.Missing());
    // One message for the whole pass, not one for each of the 1681 nodes.
    EXPECT_EQ(dialogs.MessageCount, 1);
    EXPECT_EQ(dialogs.LastText, QStringLiteral("erreur interne GL_FormulaComposite I=5"));
    EXPECT_EQ(function(0).SurfaceEvaluations, evaluated);
}

TEST_F(Graph3DFunctionsTest, TablesOfPointsBecomeDataSurfaces)
{
    // Four values a point: the error bars are switched on.
    AnalyseEntry(TEntrySource::Graph3D,
                 QStringLiteral("point_hist3d(table[[0;0;1;0.5];[1;0;2;0.5];[2;1;3;0.5]])"));
    ASSERT_EQ(window().List.FunctionCount(), 1) << window().Label.toStdString();
    ASSERT_EQ(field(0).Kind(), skData);
    EXPECT_EQ(function(0).ShowMode & 8, 8);
    // The domain comes from the table: 2 is the largest x among its points.
    EXPECT_EQ(function(0).XMax.Real, 2.0);
    // Each point makes a row, so node (2, 0) is the third point; its fourth value, 0.5, is no part
    // of the position.
    ASSERT_EQ(field(0).Mesh().RowCount(), 3);
    EXPECT_EQ(field(0).Mesh().Node(2, 0).Position, (TVector3f{2, 1, 3}));
    EXPECT_EQ(dialogs.MessageCount, 0);

    // Two values a point cannot be drawn: the user is asked, and No gives up the function.
    dialogs.Answer = mrNo;
    AnalyseEntry(TEntrySource::Graph3D, QStringLiteral("point_hist3d(table[[0;1];[1;2]])"));
    EXPECT_EQ(dialogs.LastId, 28);
    EXPECT_EQ(dialogs.LastCaption,
              QStringLiteral("Tableau de caractéristiques inadaptées à l'opérateur Point_Hist3D!"));
    // The function from the first table is gone too, so the count is 0 and not 1.
    EXPECT_EQ(window().List.FunctionCount(), 0);
    EXPECT_EQ(window().Label, QStringLiteral("Point_Hist3D: argument non valide, abandon"));
}

} // namespace
} // namespace jorvane
