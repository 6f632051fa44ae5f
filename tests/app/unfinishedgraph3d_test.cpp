// The 3D window's work that cannot be finished, as the program starts it (each test of this
// program starts from the program's start-up, programhosts.cpp) and under a display: a surface
// whose sampling was stopped, or whose window was closed while it sampled, is said incomplete
// until the window, shown again, samples it whole; a printout that cannot start says why.
#include "../graph3d/window3dfixture.h"
#include "../support/cutshort.h"
#include "../support/unstartableprinters.h"

#include "common/program/dialogs.h"
#include "graphwidgets/links/graphlinks.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace jorvane {
namespace {

// The nodes of the surface's cache that hold a point.
int validNodes(const CFcomposite &f)
{
    int n = 0;
    for (const auto &row : f.HeightCache)
        for (const TFuncData3D &node : row)
            n += node.Invalid == 0;
    return n;
}

TEST_F(GLWindow3DFixture, ASurfaceCutShortIsSaidIncompleteAndSampledWholeWhenTheWindowIsShownAgain)
{
    Window3D w;
    w.size(201, 151);
    ASSERT_TRUE(ToggleGraph3DWindow()); // shown as "Graphique 3D" shows it
    // Every node takes a second: the wait window shows at the second node of a pass.
    // The passes also note whether a computation runs them (its wait windows then last as long
    // as it does, instead of one made per level).
    double clock = 0;
    int outsideComputation = 0;
    w->Surfaces.Clock = [&] {
        outsideComputation += busyState().ComputationDepth == 0 ? 1 : 0;
        return clock += 1000;
    };
    const QString drawn = QStringLiteral("analysé et tracé"), incomplete = QStringLiteral("tracé incomplet");
    // The evaluations the surfaces had made when the pass was cut short.
    std::int64_t atCut = -1;
    const auto evaluations = [&w] {
        std::int64_t n = 0;
        for (const CFcompositePtr &f : w->Functions.Functions)
            n += f ? f->SurfaceEvaluations : 0;
        return n;
    };
    const struct {
        const char *line;
        std::function<void()> cut;
    } ways[] = {
        // The wait window's "Arrêter": the rest of the pass is missing.
        {"x*y", [] { ClickWaitWindowStop(); }},
        // The close box: the window system asks the window to close; the pass ends with it.
        {"x*y+1", [&w] { SendWindowClose(w.window); }},
    };
    for (const auto &way : ways) {
        ASSERT_TRUE(CutShortWhileWaiting([&] { w.type(QString::fromLatin1(way.line)); },
                                         [&] {
                                             atCut = evaluations();
                                             way.cut();
                                         }))
            << way.line;
        const int k = w->NbFComposite() - 1;
        ASSERT_GE(k, 0);
        const CFcomposite &f = *w->Functions.Functions[size_t(k)];
        // A grid of n steps has n + 1 nodes a side.
        const int nodes = (f.NXStep + 1) * (f.NYStep + 1);
        ASSERT_GT(nodes, 100);
        // At most the node under way when it was cut is evaluated after it; the wait windows go.
        EXPECT_LE(evaluations() - atCut, 1) << way.line;
        EXPECT_LT(validNodes(f), 100) << way.line;
        EXPECT_TRUE(w->PictureIncomplete()) << way.line;
        EXPECT_EQ(w->StatusText(), incomplete) << way.line;
        EXPECT_EQ(w->ShownAnalysisState, 4) << way.line;
        for (QWidget *wait : {static_cast<QWidget *>(WaitWindow()), static_cast<QWidget *>(ProgressWindow())})
            EXPECT_FALSE(wait && wait->isVisible()) << way.line;

        if (w->isVisible())
            ToggleGraph3DWindow();
        ASSERT_FALSE(w->isVisible()) << way.line;
        outsideComputation = 0;
        ASSERT_TRUE(ToggleGraph3DWindow()) << way.line;
        SettleUntil([&] { return !w->PictureIncomplete(); });
        EXPECT_EQ(outsideComputation, 0) << way.line;
        EXPECT_FALSE(w->PictureIncomplete()) << way.line;
        EXPECT_EQ(validNodes(f), nodes) << way.line;
        EXPECT_EQ(w->StatusText(), drawn) << way.line;
    }
}

// No printer, or a file that cannot be written: the message says which and nothing is printed.
TEST_F(GLWindow3DFixture, APrintoutThatCannotStartSaysWhy)
{
    Window3D w;
    w.size(201, 151);
    w->show();
    w.type(QStringLiteral("x*y"));
    QTemporaryDir dir;
    setSystemDialogRunner([](QDialog &) { return int(QDialog::Accepted); });
    {
        UnstartablePrinterScope printer;
        for (const UnstartablePrinter &p : UnstartablePrinters(dir)) {
            printer.Use(p);
            dialogs.MessageCount = 0;
            dialogs.LastText.clear();
            w->TBItemPrintGraph->trigger();
            EXPECT_EQ(dialogs.MessageCount, 1);
            EXPECT_EQ(dialogs.LastText, p.Text);
            EXPECT_TRUE(p.Output.isEmpty() || !QFileInfo::exists(p.Output));
            EXPECT_FALSE(w->PrintMode);
        }
    }
    setSystemDialogRunner(nullptr);
}

} // namespace
} // namespace jorvane
