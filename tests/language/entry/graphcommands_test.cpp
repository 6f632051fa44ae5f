// The graph commands of the entry lines against a fake window (2D or 3D): what reaches the
// window in world coordinates, what is refused and with which text, and nothing while a
// document loads.
#include "common/program/dialogs.h"
#include "language/entry/graphcommands.h"
#include "language/entry/graphcommandtarget.h"
#include "language/hosts/graphhost.h"
#include "language/engine/languagesetup.h"
#include "operators/operatorcall.h"
#include "values/evalstate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace jorvane {

namespace {

// A graph window of 401 x 301 pixels showing [-10, 10] x [-5, 5] that records what it is asked.
class FakeCommandWindow : public IGraphWindow, public IGraphCommandTarget {
public:
    // The dimension is fixed at construction and both interfaces report the same one, so a handler
    // gets the same answer through either.
    explicit FakeCommandWindow(bool is3D) : is3D_(is3D) {}
    // IGraphWindow
    bool Is3D() const override { return is3D_; }
    // The IGraphWindow half of the fake answers with fixed values or does nothing, and it records
    // nothing. Calls therefore holds only what arrives through IGraphCommandTarget.
    IFunctionOwner *FunctionOwner() override { return nullptr; }
    TGraphFunctionList &FunctionList() override { return list_; }
    bool MakeHeightField(int) override { return true; }
    void RemoveHeightField(int) override {}
    void RemoveAllHeightFields() override {}
    void TabHeightFieldAssign(int, int) override {}
    void ExchangeHeightFields(int, int) override {}
    void ClearSampleCacheKey(const QString &) override {}
    void SetAnalysisState(int) override {}
    void LabelErreurHasNewText(const QString &) override {}
    void EntryAppended() override {}
    void UpdateCursorAndBlockPos(bool) override {}
    void EntryCommandsAfterStore() override {}
    void CommitDomainEdits() override {}
    void DropUnkeptObjects() override {}
    void Redraw() override {}
    void RebuildFunctionMenus() override {}
    // IGraphCommandTarget
    bool CommandWindowIs3D() const override { return is3D_; }
    // 401 columns make 400 steps over the 20 units of x, so 20 pixels a unit. 301 rows make 300
    // steps over the 10 units of y, so 30 pixels a unit. The expected values below rest on these
    // sizes and on the domain; changing one means working them out again.
    int CommandPictureWidth() const override { return 401; }
    int CommandPictureHeight() const override { return 301; }
    TGraphCommandDomain CommandVisibleDomain() const override { return {-10, 10, -5, 5}; }
    // Lines and arrows share this entry point, and the recorded name is what tells them apart. The
    // return value is whatever the test put in Outcome.
    TGraphCommandOutcome CommandAddLine(double x1, double y1, double x2, double y2,
                                        bool arrow) override
    {
        record(arrow ? "arrow" : "line", {x1, y1, x2, y2});
        return Outcome;
    }
    TGraphCommandOutcome CommandAddShape(TBitMapObjectType kind, double x1, double y1,
                                         double x2, double y2) override
    {
        // The kind is kept beside the call because Values holds only doubles. It stays set until a
        // test resets it.
        Kind = kind;
        record("shape", {x1, y1, x2, y2});
        return Outcome;
    }
    TGraphCommandOutcome CommandAddFillZone(double x, double y) override
    {
        record("zone", {x, y});
        return Outcome;
    }
    TGraphCommandOutcome CommandAddText(double x, double y) override
    {
        record("text", {x, y});
        return Outcome;
    }
    // The casts are needed because a braced list of doubles does not accept int variables, which
    // would be a narrowing conversion.
    void CommandSetImageSize(int w, int h) override { record("size", {double(w), double(h)}); }
    void CommandSetDomain(const TGraphCommandDomain &d) override
    {
        record("domain", {d.XMin, d.XMax, d.YMin, d.YMax});
    }
    void CommandSetScales(double ex, double ey) override { record("scales", {ex, ey}); }
    void CommandSetSteps(double dx, double dy) override { record("steps", {dx, dy}); }
    void CommandZoomFactor(double f) override { record("zoomfactor", {f}); }
    // The order is left, top, right, bottom in pixels, with rows counted downwards, so top is the
    // smaller row.
    void CommandZoomPixels(int l, int t, int r, int b) override
    {
        record("zoompixels", {double(l), double(t), double(r), double(b)});
    }
    void CommandUnzoom() override { record("unzoom", {}); }
    void CommandErase() override { record("erase", {}); }
    void CommandToggleFrame() override { record("frame", {}); }
    void CommandToggleGrid() override { record("grid", {}); }
    bool CommandToggle(TGraphCommandSwitch which) override
    {
        // The switch is recorded as the number of its enumerator, and the tests convert their
        // expected switch the same way.
        record("toggle", {double(int(which))});
        return true;
    }
    // The two redraws get different names so that a test can tell which one a handler asked for.
    void CommandRedraw() override { record("redraw", {}); }
    void CommandRedrawPaint() override { record("redrawpaint", {}); }

    struct Call {
        QString What;
        std::vector<double> Values;
    };
    // Calls are kept in the order they arrive and pile up until a test clears them. Anything that
    // reads Calls[0] after several runs has to clear the list before each one.
    std::vector<Call> Calls;
    TBitMapObjectType Kind = botNone;
    // The answer each add call gives back. Kept and Dropped leave no error text behind, while
    // Failed becomes the general failure message.
    TGraphCommandOutcome Outcome = TGraphCommandOutcome::Kept;

private:
    void record(const char *what, std::vector<double> v)
    {
        Calls.push_back({QString::fromLatin1(what), std::move(v)});
    }
    bool is3D_;
    // FunctionList returns a reference, so the window must own a list for it to refer to.
    TGraphFunctionList list_;
};

// The general failure text. Some refusals show it alone, others through detail(), which adds a
// colon and the reason.
const QString Failed = QStringLiteral("impossible d'exécuter la commande");
// The reasons contain accented letters in narrow literals, hence fromUtf8 here where the ASCII
// call names make do with fromLatin1.
QString detail(const char *text) { return Failed + QStringLiteral(": ") + QString::fromUtf8(text); }

} // namespace

// Each test goes through run(), which calls one handler by its id and returns the error text; the
// test then looks at what the fake window recorded. The error and busy states are shared by the
// whole program, so they are reset on both sides of every test.
class GraphCommandsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { SetUpLanguage(); }
    void SetUp() override
    {
        evalState().clearErrors();
        busyState().reset();
    }
    void TearDown() override
    {
        // TearDown runs even when a fatal assertion has ended the test body early, so a
        // DocumentLoading flag left on does not reach the next test.
        busyState().reset();
        evalState().clearErrors();
    }
    // Runs the handler on the window (none: no window) and gives the error text.
    QString run(TOperatorHandlerId id, std::vector<double> args, IGraphWindow *window)
    {
        // The arguments become complex numbers with a zero imaginary part, NaN and infinities
        // included.
        std::vector<TComplexData> values;
        for (double v : args)
            values.emplace_back(v, 0.0);
        // The tests call run() many times in a loop; without this a text from an earlier case
        // could be returned for a later one.
        evalState().clearErrors();
        TOperatorCall call(id, values);
        // A value no command should leave behind. Were it zero from the start, the check below
        // could not tell a handler that sets the result from one that ignores it.
        call.Result = TComplexData(5, 5);
        {
            // The window is the drawing target only inside these braces, so the target is released
            // before the result and the error text are read.
            TDrawingTargetScope scope(window);
            InvokeOperatorHandler(id, call);
        }
        // Holds for every run, so refused commands and runs without a window must give zero too.
        EXPECT_EQ(call.Result, ComplexZero);
        return evalState().ErrorText;
    }
    // The framework builds a new fixture for each test, so both windows start with no calls and
    // with Outcome at Kept.
    FakeCommandWindow w2{false}, w3{true};
};

// Pixels become world points of the visible domain: x = -10 + px / 20, y = 5 - py / 30 on
// 401 x 301 pixels; pixel arguments lose their sign except the positions of the circle and the
// isosceles triangle; the redraw happens inside the window's add call.
TEST_F(GraphCommandsTest, PointsReachTheWindowInWorldCoordinates)
{
    struct Case {
        TOperatorHandlerId id;
        std::vector<double> args;
        const char *what;
        // Shapes are expected as two opposite corners. The centred shapes extend by half the side
        // or by the radius both ways: centre (1, 1) and side 2 give x from 0 to 2. The isosceles
        // triangle instead starts at the left end of its base: (1, 1), width 2 and height 3 give x
        // from 1 to 3 and y from 4 down to 1.
        std::vector<double> want;
        TBitMapObjectType kind;
    };
    // Pixel arguments are rounded to whole pixels, halves to even, before conversion. For the
    // cone, 2.5 becomes 2 and gives x = -10 + 2 / 20 = -9.9, while 3.5 becomes 4 and gives y = 5 -
    // 4 / 30. For the pixel square, centre (200, 150) and side 40 give columns 180 to 220, so x
    // from -1 to 1, and rows 170 and 130, so y = 5 - 170 / 30 = -0.667 and 0.667.
    const Case cases[] = {
        {ohLigneGraph, {1, 2, 3, 4}, "line", {1, 2, 3, 4}, botNone},
        {ohLignePixgraph, {-10, 5, 20, -7}, "line", {-9.5, 5 - 5 / 30.0, -9, 5 - 7 / 30.0}, botNone},
        {ohFlecheGraph, {0, 0, 1, 1}, "arrow", {0, 0, 1, 1}, botNone},
        {ohFlechePixgraph, {0, 0, 400, 300}, "arrow", {-10, 5, 10, -5}, botNone},
        {ohRectangleGraph, {-1, 2, 3, -4}, "shape", {-1, 2, 3, -4}, botRectangle},
        {ohConePixgraph, {2.5, 3.5, 0, 0}, "shape", {-9.9, 5 - 4 / 30.0, -10, 5}, botCone},
        // A square of side 2 about (1, 1); its pixel twin about (200, 150) of side 40.
        {ohCarreGraph, {1, 1, -2}, "shape", {0, 2, 2, 0}, botSquare},
        {ohCarrePixgraph, {-200, 150, 40}, "shape", {-1, -0.6666666666666667, 1, 0.6666666666666667}, botSquare},
        {ohEllipseGraph, {0, 0, -2, 1}, "shape", {-2, 1, 2, -1}, botEllipse},
        {ohEllipsePixgraph, {200, 150, 20, 30}, "shape", {-1, -1, 1, 1}, botEllipse},
        {ohCercleGraph, {1, 1, -1}, "shape", {0, 2, 2, 0}, botCircle},
        // The centre keeps its sign: (-20, 150) lies left of the picture.
        {ohCerclePixgraph, {-20, 150, 20}, "shape", {-12, -0.6666666666666667, -10, 0.6666666666666667}, botCircle},
        {ohTriangleisoGraph, {1, 1, -2, 3}, "shape", {1, 4, 3, 1}, botIsoTriangle},
        {ohTriangleisoPixgraph, {200, 150, 40, 30}, "shape", {0, 1, 2, 0}, botIsoTriangle},
        {ohRemplirzoneGraph, {1, 2}, "zone", {1, 2}, botNone},
        {ohRemplirzonePixgraph, {-200, 150}, "zone", {0, 0}, botNone},
        {ohTexteGraph, {0, 0}, "text", {0, 0}, botNone},
        {ohTextePixgraph, {400, -300}, "text", {10, -5}, botNone},
    };
    for (const Case &c : cases) {
        w2.Calls.clear();
        // Only CommandAddShape sets the kind, so without this reset a line or a text would still
        // show the kind of the shape before it.
        w2.Kind = botNone;
        EXPECT_EQ(run(c.id, c.args, &w2), QString()) << OperatorHandlerName(c.id);
        // Exactly one call is allowed, so a handler that also asked for a redraw through the
        // command target would fail here. The check is fatal because the next lines index
        // Calls[0].
        ASSERT_EQ(w2.Calls.size(), 1u) << OperatorHandlerName(c.id);
        EXPECT_EQ(w2.Calls[0].What, QString::fromLatin1(c.what)) << OperatorHandlerName(c.id);
        ASSERT_EQ(w2.Calls[0].Values.size(), c.want.size());
        // A tolerance is used because quotients such as 5 / 30 have no exact binary form.
        for (size_t k = 0; k < c.want.size(); ++k)
            EXPECT_NEAR(w2.Calls[0].Values[k], c.want[k], 1e-12)
                << OperatorHandlerName(c.id) << " value " << k;
        EXPECT_EQ(w2.Kind, c.kind) << OperatorHandlerName(c.id);
    }
    // Every drawing command but the fill zone works on the 3D window too.
    EXPECT_EQ(run(ohCercleGraph, {0, 0, 1}, &w3), QString());
    EXPECT_EQ(w3.Calls.size(), 1u);
}

// Each case checks two things: the exact text, and that the window was not called at all. A
// command therefore has to finish its checks before it touches the window.
TEST_F(GraphCommandsTest, RefusalsNameWhatIsWrongAndChangeNothing)
{
    struct Case {
        TOperatorHandlerId id;
        std::vector<double> args;
        // Chooses the window the command runs on, so that commands reserved for one dimension can
        // be tried on the other.
        bool threeD;
        QString error;
    };
    // Pixel sizes are judged after rounding: 0.4 and -0.5 both become 0 and are refused as zero.
    // The domain from -1e308 to 1e308 has finite ends, but its width of 2e308 overflows a double
    // to infinity. The dimension cases use otherwise valid arguments, so the dimension alone
    // explains the refusal.
    const Case cases[] = {
        {ohCarreGraph, {1, 1, 0}, false, detail("carré de côté nul")},
        {ohCarrePixgraph, {1, 1, 0.4}, false, detail("carré de côté nul")},
        {ohEllipseGraph, {0, 0, 2, 0}, false, detail("ellipse de \"rayon(s)\" nul(s)")},
        {ohEllipsePixgraph, {0, 0, 0, 2}, false, detail("ellipse de \"rayon(s)\" nul(s)")},
        {ohCercleGraph, {0, 0, 0}, false, detail("cercle de rayon nul")},
        {ohCerclePixgraph, {5, 5, -0.5}, false, detail("cercle de rayon nul")},
        {ohTriangleisoGraph, {0, 0, 0, 1}, false, Failed},
        {ohTriangleisoPixgraph, {0, 0, 3, 0}, false, Failed},
        {ohRemplirzoneGraph, {0, 0}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohRemplirzonePixgraph, {0, 0}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohSetDimgraph2d, {0, 300}, false, detail("arguments non valides")},
        {ohSetDimgraph2d, {400, NAN}, false, detail("arguments non valides")},
        {ohSetDimgraph2d, {400, 300}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohSetDimgraph3d, {400, 300}, false, QStringLiteral("commande réservée aux graphiques 3D")},
        {ohSetDimgraph3d, {400, 0.4}, true, detail("arguments non valides")},
        {ohDomaineGraph, {1, 1, 0, 2}, false, detail("domaine non valide")},
        {ohDomaineGraph, {0, 1, INFINITY, 2}, false, detail("domaine non valide")},
        {ohDomaineGraph, {-1e308, 1e308, 0, 1}, false, detail("domaine non valide")},
        {ohDomaineGraph, {0, 1, 0, 1}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohEchelleGraph, {0, 1}, false, detail("échelle(s) non valide(s)")},
        {ohEchelleGraph, {1, NAN}, false, detail("échelle(s) non valide(s)")},
        {ohEchelleGraph, {1, 1}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohGraddeltaGraph, {1, 0}, false, Failed},
        {ohGraddeltaGraph, {1, 1}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohZoomfacteurGraph, {0}, false, detail("facteur de zoom non valide")},
        {ohZoomfacteurGraph, {0}, true, detail("facteur de zoom non valide")},
        {ohZoomfacteurGraph, {INFINITY}, false, detail("facteur de zoom non valide")},
        {ohZoomGraph, {1, 1, 0, 2}, false, detail("domaine de zoom non valide")},
        {ohZoomGraph, {0, 1, 0, 1}, true, QStringLiteral("commande réservée aux graphiques 2D")},
        {ohGraduationszGraph, {}, false, QStringLiteral("commande réservée aux graphiques 3D")},
        {ohEtiquetteszGraph, {}, false, QStringLiteral("commande réservée aux graphiques 3D")},
        {ohAxezGraph, {}, false, QStringLiteral("commande réservée aux graphiques 3D")},
    };
    for (const Case &c : cases) {
        // A reference, so that the window cleared and inspected is the very one the handler ran
        // on.
        FakeCommandWindow &w = c.threeD ? w3 : w2;
        w.Calls.clear();
        EXPECT_EQ(run(c.id, c.args, &w), c.error) << OperatorHandlerName(c.id);
        EXPECT_TRUE(w.Calls.empty()) << OperatorHandlerName(c.id);
    }
}

// These commands change the view instead of adding an object. The window receives them already put
// in order, stripped of signs, rounded or converted.
TEST_F(GraphCommandsTest, ViewCommandsHandTheWindowCheckedValues)
{
    struct Case {
        TOperatorHandlerId id;
        std::vector<double> args;
        const char *what;
        std::vector<double> want;
    };
    // Ranges may come in either order, and the x pair precedes the y pair. In the zoom case, x = 0
    // and 5 give columns (0 + 10) * 20 = 200 and (5 + 10) * 20 = 300. The larger y gives the top
    // row: (5 - 2.5) * 30 = 75, and y = 0 gives 150.
    const Case cases[] = {
        // Halves round to even, signs go.
        {ohSetDimgraph2d, {-400, -300}, "size", {400, 300}},
        {ohSetDimgraph2d, {400.5, 301.5}, "size", {400, 302}},
        {ohDomaineGraph, {5, -5, 3, -3}, "domain", {-5, 5, -3, 3}},
        {ohEchelleGraph, {-2, -3}, "scales", {2, 3}},
        {ohGraddeltaGraph, {-0.5, 0.25}, "steps", {0.5, 0.25}},
        // p per cent shows 100 / p of the reference range: 200 -> 0.5, -100 -> 1.
        {ohZoomfacteurGraph, {200}, "zoomfactor", {0.5}},
        {ohZoomfacteurGraph, {-100}, "zoomfactor", {1}},
        {ohZoomfacteurGraph, {50}, "zoomfactor", {2}},
        // [0, 5] x [0, 2.5] on [-10, 10] x [-5, 5]: columns 200..300, rows 75..150.
        {ohZoomGraph, {5, 0, 2.5, 0}, "zoompixels", {200, 75, 300, 150}},
        {ohUnzoomGraph, {}, "unzoom", {}},
        {ohEffacerGraph, {}, "erase", {}},
        {ohRepereGraph, {}, "frame", {}},
        {ohGrilleGraph, {}, "grid", {}},
    };
    for (const Case &c : cases) {
        w2.Calls.clear();
        EXPECT_EQ(run(c.id, c.args, &w2), QString()) << OperatorHandlerName(c.id);
        ASSERT_EQ(w2.Calls.size(), 1u) << OperatorHandlerName(c.id);
        // For the commands without arguments, the name is all that tells one from another.
        EXPECT_EQ(w2.Calls[0].What, QString::fromLatin1(c.what));
        ASSERT_EQ(w2.Calls[0].Values.size(), c.want.size());
        for (size_t k = 0; k < c.want.size(); ++k)
            EXPECT_DOUBLE_EQ(w2.Calls[0].Values[k], c.want[k]) << OperatorHandlerName(c.id);
    }
    // A zoom rectangle under one pixel (0.04 wide, 20 pixels a unit) does nothing.
    w2.Calls.clear();
    EXPECT_EQ(run(ohZoomGraph, {0, 0.02, 0, 1}, &w2), QString());
    EXPECT_TRUE(w2.Calls.empty());
    // The switches turn over and the picture is redrawn and painted; z ones only in 3D.
    const std::pair<TOperatorHandlerId, TGraphCommandSwitch> switches[] = {
        {ohGraduationsxGraph, TGraphCommandSwitch::GraduationsX},
        {ohGraduationsyGraph, TGraphCommandSwitch::GraduationsY},
        {ohEtiquettesxGraph, TGraphCommandSwitch::LabelsX},
        {ohEtiquettesyGraph, TGraphCommandSwitch::LabelsY},
        {ohAxexGraph, TGraphCommandSwitch::AxisX},
        {ohAxeyGraph, TGraphCommandSwitch::AxisY},
    };
    for (const auto &[id, which] : switches) {
        w2.Calls.clear();
        EXPECT_EQ(run(id, {}, &w2), QString());
        // Two calls in a fixed order: first the switch turns over, then the picture is redrawn, so
        // that the new state is what gets painted.
        ASSERT_EQ(w2.Calls.size(), 2u) << OperatorHandlerName(id);
        EXPECT_EQ(w2.Calls[0].Values, std::vector<double>{double(int(which))});
        EXPECT_EQ(w2.Calls[1].What, QStringLiteral("redrawpaint"));
    }
    // The z axis command is refused on the 2D window in the test above; here the 3D window takes
    // it and goes through the same two steps.
    w3.Calls.clear();
    EXPECT_EQ(run(ohAxezGraph, {}, &w3), QString());
    ASSERT_EQ(w3.Calls.size(), 2u);
    EXPECT_EQ(w3.Calls[0].Values, std::vector<double>{double(int(TGraphCommandSwitch::AxisZ))});
}

// No window, a document being loaded, values that are no numbers, an object that could not be
// made.
TEST_F(GraphCommandsTest, NothingWithoutWindowWhileLoadingOrForUnreadableValues)
{
    // One argument list serves all these ids. Its values would pass the checks for zoom factor and
    // zoom rectangle, so nothing but the absent window accounts for the silence.
    for (TOperatorHandlerId id : {ohLigneGraph, ohTexteGraph, ohUnzoomGraph, ohAxexGraph,
                                  ohZoomGraph, ohZoomfacteurGraph})
        EXPECT_EQ(run(id, {1, 2, 3, 4}, nullptr), QString()) << OperatorHandlerName(id);
    // The domain command is not silent without a window: having none counts as not having a 2D
    // one.
    EXPECT_EQ(run(ohDomaineGraph, {0, 1, 0, 1}, nullptr),
              QStringLiteral("commande réservée aux graphiques 2D"));

    // From here the window is present and of the right kind, so the flag alone keeps the commands
    // from reaching it.
    busyState().DocumentLoading = true;
    for (TOperatorHandlerId id : {ohLigneGraph, ohRemplirzoneGraph, ohDomaineGraph, ohAxexGraph,
                                  ohEffacerGraph, ohSetDimgraph2d})
        EXPECT_EQ(run(id, {1, 2, 3, 4}, &w2), QString()) << OperatorHandlerName(id);
    // The zero sizes are still checked, and the kind of the picture-size commands.
    EXPECT_EQ(run(ohCarreGraph, {0, 0, 0}, &w2), detail("carré de côté nul"));
    EXPECT_EQ(run(ohSetDimgraph3d, {1, 1}, &w2), QStringLiteral("commande réservée aux graphiques 3D"));
    // One check covers all the runs so far, since nothing has cleared the list in this test.
    EXPECT_TRUE(w2.Calls.empty());
    // The flag must be off before the next cases, or they would pass because of loading and show
    // nothing about unreadable values.
    busyState().DocumentLoading = false;

    // Coordinates that are not finite drop a drawing command without a word, unlike the domain and
    // size commands, which answer them with an error text.
    EXPECT_EQ(run(ohLigneGraph, {NAN, 0, 1, 1}, &w2), QString());
    EXPECT_EQ(run(ohCercleGraph, {0, INFINITY, 1}, &w2), QString());
    // The product overflows to infinity, so this position cannot be turned into a pixel.
    EXPECT_EQ(run(ohTextePixgraph, {1e308 * 10, 0}, &w2), QString());
    EXPECT_TRUE(w2.Calls.empty());

    // The arguments are valid from here on; only the window's answer differs. Failed must reach
    // the user as a text, while Dropped must stay silent.
    w2.Outcome = TGraphCommandOutcome::Failed;
    EXPECT_EQ(run(ohRectangleGraph, {0, 0, 1, 1}, &w2), Failed);
    w2.Outcome = TGraphCommandOutcome::Dropped;
    EXPECT_EQ(run(ohRectangleGraph, {0, 0, 1, 1}, &w2), QString());
}

} // namespace jorvane
