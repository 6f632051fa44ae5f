// A line confirmed in a graph window: the window gets a copy of its function (added or in place
// of the others), equal functions are not drawn twice, the line goes into the window's entry
// list, and the window is drawn again.
#include "common/program/dialogs.h"
#include "language/hosts/analysishost.h"
#include "language/compiled/cfcomposite.h"
#include "language/engine/compilepasses.h"
#include "language/entry/entryanalysis.h"
#include "language/hosts/graphhost.h"
#include "language/engine/languagesetup.h"
#include "language/engine/lexer.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace jorvane {

namespace {

// A graph window that keeps its functions and records what it is asked to do.
class FakeGraphWindow : public IGraphWindow {
public:
    explicit FakeGraphWindow(bool is3D) : is3D_(is3D) {}
    bool Is3D() const override { return is3D_; }
    IFunctionOwner *FunctionOwner() override
    {
        // Lets a test simulate memory running out while a function is being copied. The flag is
        // cleared before the throw, so a later attempt goes through.
        if (FailNextCopy) {
            FailNextCopy = false;
            throw std::bad_alloc();
        }
        return nullptr;
    }
    TGraphFunctionList &FunctionList() override { return List; }
    bool MakeHeightField(int index) override
    {
        // A refusal returns before anything is recorded, so the list of surfaces stays as it was.
        if (RefuseData)
            return false;
        // The function must already be in the list at this index, since its text is read from
        // there. The position is clamped to the end of the surfaces, so an index past the last one
        // appends.
        Surfaces.insert(Surfaces.begin() + std::min<int>(index, int(Surfaces.size())),
                        List.Functions[std::size_t(index)]->GetExpressionText());
        return true;
    }
    void RemoveHeightField(int index) override
    {
        // An index without a surface is ignored.
        if (index >= 0 && index < int(Surfaces.size()))
            Surfaces.erase(Surfaces.begin() + index);
    }
    void RemoveAllHeightFields() override { Surfaces.clear(); }
    void TabHeightFieldAssign(int i, int j) override
    {
        // Copies surface j over surface i, and j keeps its own.
        Surfaces[std::size_t(i)] = Surfaces[std::size_t(j)];
    }
    void ExchangeHeightFields(int i, int j) override
    {
        std::swap(Surfaces[std::size_t(i)], Surfaces[std::size_t(j)]);
    }
    void ClearSampleCacheKey(const QString &key) override { ClearedKeys.append(key); }
    void SetAnalysisState(int state) override { State = state; }
    void LabelErreurHasNewText(const QString &text) override { Label = text; }
    void EntryAppended() override { ++Appended; }
    void UpdateCursorAndBlockPos(bool) override {}
    void EntryCommandsAfterStore() override {}
    void CommitDomainEdits() override { ++Commits; }
    void DropUnkeptObjects() override { ++Drops; }
    void Redraw() override { ++Redraws; }
    void RebuildFunctionMenus() override { ++MenuRebuilds; }

    // Gives the texts in the order the functions are stored, which is not the drawing order held
    // in FunctionOrder.
    QStringList expressions() const
    {
        QStringList out;
        for (const auto &f : List.Functions)
            out.append(f->GetExpressionText());
        return out;
    }

    TGraphFunctionList List;
    QStringList Surfaces; // the expression each surface was made for, in function order
    QStringList ClearedKeys;
    QString Label;
    // Starts at -1 so that a state of 0, which a refused surface sets, can be told from no call.
    int State = -1;
    int Appended = 0, Commits = 0, Drops = 0, Redraws = 0, MenuRebuilds = 0;
    bool RefuseData = false;
    bool FailNextCopy = false;

private:
    bool is3D_;
};

class FakeGraphHost : public IGraphHost {
public:
    IGraphWindow *GraphWindow(int n) override
    {
        // Knows two window numbers and gives null for the others.
        return n == gwMain2D ? &Main2D : n == gwMain3D ? &Main3D : nullptr;
    }
    FakeGraphWindow Main2D{false};
    FakeGraphWindow Main3D{true};
};

} // namespace

class EntryGraphTest : public ::testing::Test {
protected:
    // The language tables are built once for the whole suite. The entry lists and busy flags,
    // which the tests change, are reset before each test instead.
    static void SetUpTestSuite() { SetUpLanguage(); }
    void SetUp() override
    {
        entryLists().reset();
        busyState().reset();
        setGraphHost(&host_);
        setDialogs(&dialogs_);
    }
    void TearDown() override
    {
        // The host and the dialogs are members of the fixture, so the global pointers to them must
        // be cleared before it is destroyed.
        setGraphHost(nullptr);
        setDialogs(nullptr);
        entryLists().reset();
        analysisWindow() = 0;
        noWaitWindow() = false;
    }

    // Confirms `line` in the main 2D (or 3D) window: registration, then entry list and redraw.
    std::unique_ptr<EntryAnalysis> enter(const QString &line, bool in3D = false,
                                         bool command = false)
    {
        // The record is returned so that a test can read the flags that both stages left on it.
        auto a = std::make_unique<EntryAnalysis>();
        a->Source = in3D ? TEntrySource::Graph3D : TEntrySource::Graph2D;
        a->WindowNumber = in3D ? gwMain3D : gwMain2D;
        analysisWindow() = in3D ? 4 : 1;
        a->EntryText = line;
        a->Compiled.reset(new CFcomposite());
        // Compiled as the analysis leaves it: the brackets' texts stay on their neighbours.
        bool failed = false;
        TLexContext lex;
        lex.Context = a->context();
        LexEntry(*a->Compiled, line, 0, failed, line, lex);
        EXPECT_FALSE(failed) << line.toStdString();
        // No pass for implicit products runs here, so test lines must write their operators out,
        // as in x*y.
        AssignPriorities(*a->Compiled);
        AssignLevels(*a->Compiled);
        RemoveParenthesesMergingText(*a->Compiled);
        a->ExpressionText = line;
        a->EntryHasCommand = command;
        // A command skips the registration but still goes through the entry list below, so it is
        // stored without a function of its own.
        if (!command)
            RegisterGraphFunction(*a);
        StoreGraphEntry(*a);
        return a;
    }

    FakeGraphHost host_;
    SilentDialogs dialogs_;
};

TEST_F(EntryGraphTest, AddModeKeepsEveryFunctionAndDrawsAnEqualOneOnlyOnce)
{
    FakeGraphWindow &w = host_.Main2D;
    w.List.AddFunctions = true;
    enter(QStringLiteral("sin(x)"));
    enter(QStringLiteral("x^2"));
    auto a = enter(QStringLiteral("sin(x)"));
    // The second sin(x) removes the earlier copy and takes its place at the end, which turns the
    // order sin(x), x^2 into x^2, sin(x).
    EXPECT_TRUE(a->Duplicate);
    // sin(x) is drawn last and there is no third copy.
    EXPECT_EQ(w.expressions(), QStringList({"x^2", "sin(x)"}));
    EXPECT_EQ(w.List.FunctionOrder, std::vector<int>({0, 1}));
    // The repeated line is not stored again.
    EXPECT_EQ(entryLists().Graph2DEntryTexts, QStringList({"sin(x)", "x^2"}));
    // One past the two stored entries, so the next line typed is a new one.
    EXPECT_EQ(entryLists().Graph2DEntryIndex, 2);
    EXPECT_EQ(w.List.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    // The repeated line draws the window again too, although the number of functions stays at two.
    EXPECT_EQ(w.Redraws, 3);
    EXPECT_EQ(w.Drops, 0);
    EXPECT_TRUE(noWaitWindow());
}

TEST_F(EntryGraphTest, ReplaceModeKeepsTheNewFunctionAlone)
{
    FakeGraphWindow &w = host_.Main2D;
    // AddFunctions keeps its default here, and with it a new line takes the place of the functions
    // before it.
    enter(QStringLiteral("sin(x)"));
    auto a = enter(QStringLiteral("cos(x)"));
    EXPECT_EQ(w.expressions(), QStringList{QStringLiteral("cos(x)")});
    EXPECT_EQ(w.List.FunctionOrder, std::vector<int>{0});
    // The pair links entry 1, the second line typed, with function 0, the one left in the window.
    EXPECT_EQ(w.List.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{1, 0}}));
    // The samples of sin(x) are forgotten; annotations not kept are dropped at each line.
    EXPECT_TRUE(w.ClearedKeys.contains(QStringLiteral("sin(x)")));
    EXPECT_EQ(w.Drops, 2);
    EXPECT_EQ(a->EntryIndex, 1);
    EXPECT_TRUE(a->AlreadyRedrawn);
}

TEST_F(EntryGraphTest, ReenteredEntryReplacesTheFunctionItDrew)
{
    FakeGraphWindow &w = host_.Main2D;
    w.List.AddFunctions = true;
    enter(QStringLiteral("sin(x)"));
    enter(QStringLiteral("x^2"));
    // With the index on an existing entry, the next line overwrites that entry and the function it
    // drew, both in place: cos(x) takes position 0 and x^2 stays at 1.
    entryLists().Graph2DEntryIndex = 0; // the user went back to the first entry
    auto a = enter(QStringLiteral("cos(x)"));
    EXPECT_TRUE(a->ReplacedDrawn);
    EXPECT_EQ(w.expressions(), QStringList({"cos(x)", "x^2"}));
    EXPECT_EQ(entryLists().Graph2DEntryTexts, QStringList({"cos(x)", "x^2"}));
    EXPECT_EQ(w.List.EntryFunctionPairs.size(), 2u);
}

TEST_F(EntryGraphTest, LongLineIsStoredWhole)
{
    QString line = QStringLiteral("x");
    // Each pass adds two characters to an odd length, so the loop stops at 701.
    while (line.size() < 700)
        line += QStringLiteral("+x");
    enter(line);
    ASSERT_EQ(entryLists().Graph2DEntryTexts.size(), 1);
    EXPECT_EQ(entryLists().Graph2DEntryTexts.front(), line);
}

TEST_F(EntryGraphTest, CommandLineRegistersNothingAndDoesNotRedraw)
{
    FakeGraphWindow &w = host_.Main2D;
    enter(QStringLiteral("sin(x)"));
    auto a = enter(QStringLiteral("1"), false, true);
    EXPECT_EQ(w.expressions(), QStringList{QStringLiteral("sin(x)")});
    // The command adds a second entry but no pair, because it has no function to be linked with.
    EXPECT_EQ(w.List.EntryFunctionPairs, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(entryLists().Graph2DEntryTexts.size(), 2);
    // The single redraw comes from sin(x). The command marks itself as already redrawn without
    // asking the window to draw.
    EXPECT_EQ(w.Redraws, 1);
    EXPECT_TRUE(a->AlreadyRedrawn);
}

TEST_F(EntryGraphTest, NoRedrawWhileADocumentLoads)
{
    // The flag holds back the redraw but not the registration: the function is still added.
    busyState().DocumentLoading = true;
    enter(QStringLiteral("sin(x)"));
    EXPECT_EQ(host_.Main2D.Redraws, 0);
    EXPECT_EQ(host_.Main2D.List.FunctionCount(), 1);
}

TEST_F(EntryGraphTest, SurfacesFollowTheirFunctionsIn3D)
{
    FakeGraphWindow &w = host_.Main3D;
    w.List.AddFunctions = true;
    enter(QStringLiteral("x*y"), true);
    enter(QStringLiteral("x+y"), true);
    enter(QStringLiteral("x*y"), true);
    EXPECT_EQ(w.expressions(), QStringList({"x+y", "x*y"}));
    // Moving the repeated x*y to the end must move its surface as well, or a function would be
    // shown with another's data.
    EXPECT_EQ(w.Surfaces, w.expressions());
    EXPECT_EQ(entryLists().Graph3DEntryTexts, QStringList({"x*y", "x+y"}));
    EXPECT_EQ(w.Commits, 0);
}

TEST_F(EntryGraphTest, RefusedDataSurfaceLeavesEarlierFunctions)
{
    FakeGraphWindow &w = host_.Main3D;
    w.List.AddFunctions = true;
    enter(QStringLiteral("x*y"), true);
    // Set after the first line, so x*y has its surface and just the second function is refused.
    // The new function is then taken out of the list and of the drawing order, and the window
    // shows the message.
    w.RefuseData = true;
    auto a = enter(QStringLiteral("x+y"), true);
    EXPECT_FALSE(a->FunctionRegistered);
    EXPECT_EQ(w.expressions(), QStringList{QStringLiteral("x*y")});
    EXPECT_EQ(w.List.FunctionOrder, std::vector<int>{0});
    EXPECT_EQ(w.Label, QStringLiteral("Point_Hist3D: argument non valide, abandon"));
    EXPECT_EQ(w.State, 0);
    EXPECT_EQ(w.List.EntryFunctionPairs.size(), 1u);
}

TEST_F(EntryGraphTest, OutOfMemoryLeavesTheNewFunctionAlone)
{
    FakeGraphWindow &w = host_.Main2D;
    w.List.AddFunctions = true;
    enter(QStringLiteral("sin(x)"));
    enter(QStringLiteral("x^2"));
    // The third line fails while it is being copied. The two earlier functions are given up to
    // free memory, and since the failure happens once, cos(x) can still be kept.
    w.FailNextCopy = true;
    enter(QStringLiteral("cos(x)"));
    EXPECT_EQ(w.expressions(), QStringList{QStringLiteral("cos(x)")});
    EXPECT_EQ(w.List.FunctionOrder, std::vector<int>{0});
    EXPECT_EQ(dialogs_.LastText, QStringLiteral("Mémoire insuffisante !\rEffacement des "
                                                "fonctions créées en mémoire pour le "
                                                "graphique 2D."));
}

TEST_F(EntryGraphTest, NothingWithoutAGraphWindow)
{
    // Without a host there is no window to register in, and the line isn't put in the entry list
    // either.
    setGraphHost(nullptr);
    auto a = enter(QStringLiteral("sin(x)"));
    EXPECT_FALSE(a->FunctionRegistered);
    EXPECT_TRUE(entryLists().Graph2DEntryTexts.isEmpty());
}

} // namespace jorvane
