// Work the program cannot finish says so, as a user meets it from the program's start: a plot
// cut short (its window closed while the wait window is up, or that window's Stop) is said
// incomplete until the window, shown again, completes it; a print that cannot start (no printer,
// a file that cannot be written) says why and prints nothing, whichever command asked for it.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <functional>

#include "../../support/cutshort.h"
#include "../../support/unstartableprinters.h"
#include "startfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/startup/startingform.h"
#include "calculator/windows/historywindow.h"
#include "catalogue/descriptionwindow.h"
#include "controls/entries/entryrichedit.h"
#include "controls/widgets/modalform.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"
#include "language/optable/descriptionlists.h"
#include "platform/apphints.h"
#include "platform/settingsstore.h"

using namespace jorvane;

namespace {

class UnfinishedWork : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    void TearDown() override
    {
        setSystemDialogRunner(nullptr);
        setModalFormRunner(nullptr);
        delete FDescription();
        delete FHistoriqueRef();
        FHistoriqueRef() = nullptr;
        form.reset();
        StartFixture::TearDown();
    }
    // The program started, its 2D window shown through Fenêtres › Graphique 2D.
    TFGraphiques *startWithGraph()
    {
        form = std::make_unique<TFStartingForm>(QStringList(), nullptr);
        run(*form);
        calc = form->Calculator;
        TFGraphiques *graph = FGraphiques();
        if (graph)
            calc->Fentregraphique1->trigger();
        return graph;
    }
    std::unique_ptr<TFStartingForm> form;
    TForm1 *calc = nullptr;
    // Types a line into an entry and confirms it with Enter.
    static void enter(TEntryRichEdit *entry, const QString &text)
    {
        entry->setFocus();
        entry->Clear();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
};

// Columns of the graph picture, away from the edges and from the y axis, where the line
// y = x / 20 + offset is drawn (a pixel other than the background within a row of it), and
// how many such columns there are.
struct LineColumns {
    int Drawn = 0, Eligible = 0;
};
LineColumns lineColumns(const TFGraphiques &graph, double offset, double fromX)
{
    const TPlotState2D &p = graph.Core.Plot;
    const TGraphState2D &g = graph.Core.Graph;
    const QImage &img = p.GraphBitmap;
    const QRgb background = img.pixel(2, 2);
    LineColumns c;
    for (int col = 5; col < img.width() - 5; ++col) {
        const double x = g.XMin + col / p.PixPerUnitX;
        if (x < fromX || std::fabs(x) < 2)
            continue;
        const int row = int(std::lround(double(p.OriginPY) - (x / 20 + offset) * p.PixPerUnitY));
        if (row < 2 || row >= img.height() - 2)
            continue;
        ++c.Eligible;
        for (int dy = -1; dy <= 1; ++dy)
            if (img.pixel(col, row + dy) != background) {
                ++c.Drawn;
                break;
            }
    }
    return c;
}

} // namespace

// However the plot was cut short, the status never says "analysé et tracé" over a partial
// curve, and the window shown again through Fenêtres › Graphique 2D draws the whole curve.
TEST_F(UnfinishedWork, APlotCutShortIsSaidIncompleteAndCompletedWhenTheWindowIsShownAgain)
{
    TFGraphiques *graph = startWithGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isVisible());
    QAction *item = calc->Fentregraphique1; // "Gr&aphique 2D..."
    // The wait window shows at the first column, so that the plot can be cut short there.
    graph->Core.WaitAfterMs = -1;
    graph->Core.WaitProjectedMs = -1;
    graph->Core.RepaintProjectedMs = 1 << 30;
    const QString drawn = QStringLiteral("analysé et tracé"), incomplete = QStringLiteral("tracé incomplet");
    const struct {
        const char *line;
        double offset;
        std::function<void()> cut;
    } ways[] = {
        // The close box: the window system asks the window to close.
        {"x/20", 0.0, [graph] { SendWindowClose(graph); }},
        // The wait window's "Arrêter".
        {"x/20+0.5", 0.5, [] { ClickWaitWindowStop(); }},
    };
    for (const auto &way : ways) {
        // The window settled first: the size it takes late after its show would start a newer
        // plot, which takes the picture over from the one cut short and completes it.
        QTest::qWait(300);
        ASSERT_TRUE(CutShortWhileWaiting([&] { enter(graph->RichEditFonction, QString::fromLatin1(way.line)); },
                                         way.cut))
            << way.line;
        const bool partial = graph->Core.Plot.PictureIncomplete;
        const LineColumns right = lineColumns(*graph, way.offset, 2);
        EXPECT_EQ(graph->StatusText(), partial ? incomplete : drawn) << way.line;
        EXPECT_EQ(right.Drawn == 0, partial) << way.line;
        // The Stop button cuts it short whatever the program does with a close meanwhile.
        if (way.offset != 0.0) {
            EXPECT_TRUE(partial) << way.line;
        }

        if (graph->isVisible())
            item->trigger();
        ASSERT_FALSE(graph->isVisible()) << way.line;
        item->trigger();
        ASSERT_TRUE(graph->isVisible()) << way.line;
        SettleUntil([graph] { return !graph->Core.Plot.PictureIncomplete && graph->Core.Plot.DrawingState == 0; });
        EXPECT_FALSE(graph->Core.Plot.PictureIncomplete) << way.line;
        EXPECT_EQ(graph->StatusText(), drawn) << way.line;
        const LineColumns whole = lineColumns(*graph, way.offset, -1e9);
        EXPECT_GT(whole.Eligible, 100) << way.line;
        EXPECT_EQ(whole.Drawn, whole.Eligible) << way.line;
    }
}

// No printer, or a file that cannot be written: the message says which, once, and nothing is
// written; the graph's printout from the 2D window's menu and from its preview, the entries of
// the 2D window and of the calculator, the history and the operators' description alike.
TEST_F(UnfinishedWork, EveryPrintThatCannotStartSaysWhy)
{
    TFGraphiques *graph = startWithGraph();
    ASSERT_NE(graph, nullptr);
    enter(graph->RichEditFonction, QStringLiteral("x/20"));
    ASSERT_EQ(graph->Core.Functions.FunctionCount(), 1);
    enter(calc->RichEditExpression_, QStringLiteral("1+1"));
    calc->cmdFHistoriqueClick();
    ASSERT_NE(FHistoriqueRef(), nullptr);
    // The description's pictures are read from the program's folder, as main sets it.
    SetProgramFolder(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(OpenDescriptionBrowser(dcStandards));
    // The print dialogs are confirmed as they stand.
    setSystemDialogRunner([](QDialog &) { return int(QDialog::Accepted); });

    const struct {
        const char *name;
        std::function<void()> print;
    } commands[] = {
        {"2D graph", [graph] { graph->TBItemPrintGraph->trigger(); }},
        {"2D preview", [graph] {
             setModalFormRunner([](TModalForm &preview) {
                 if (QAction *print = preview.findChild<QAction *>(QStringLiteral("Imprimer1")))
                     print->trigger();
                 return int(mrCancel);
             });
             graph->TBItemShowBeforePrint->trigger();
             setModalFormRunner(nullptr);
         }},
        {"2D entries", [graph] { graph->TBItemPrintEntries->trigger(); }},
        {"calculator entries", [this] { calc->TBItemPrintEntries->trigger(); }},
        {"history", [] { FHistoriqueRef()->TBItemPrint->trigger(); }},
        {"description", [] { FDescription()->TBItemPrint->trigger(); }},
    };
    UnstartablePrinterScope printer;
    for (const UnstartablePrinter &p : UnstartablePrinters(dir))
        for (const auto &c : commands) {
            printer.Use(p);
            dialogs.MessageCount = 0;
            dialogs.LastText.clear();
            c.print();
            EXPECT_EQ(dialogs.MessageCount, 1) << c.name;
            EXPECT_EQ(dialogs.LastText, p.Text) << c.name << ": " << dialogs.LastText.toStdString();
            EXPECT_TRUE(p.Output.isEmpty() || !QFileInfo::exists(p.Output)) << c.name;
        }
}
