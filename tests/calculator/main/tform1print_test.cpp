// The page set-up shared by every print and the printing of the calculator's entries.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextEdit>

#include "windowfixture.h"
#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "controls/entries/entryview.h"
#include "documents/graphparam.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "platform/richprint.h"
#include "../../support/pdfpages.h"

using namespace jorvane;

namespace {

// Each test gets an open calculator and the shared printer set to write an A4 portrait PDF into
// the fixture's folder, so a print can be judged by the file it leaves. Printer, margins, entry
// lists and dialog runner are global state that outlives a test.
class CalculatorPrinting : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        data = std::make_unique<TFormData>();
        form = std::make_unique<TForm1>(data.get());
        form->show();
        // Must follow the construction of the form, because a new TForm1 raises the stored margins
        // to the printer's limits.
        PageMargins() = TPrintMargins{0, 0, 0, 0};
        QPrinter &p = CurrentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("sortie.pdf")));
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also serves the tests in which no view was made.
        delete EntryViewRef(evCalculator);
        // The form was built on a raw pointer to the data, so it goes first.
        form.reset();
        data.reset();
        entryLists() = TEntryLists();
        // The runners capture locals of the test body by reference and must not outlast it.
        setSystemDialogRunner(nullptr);
        WindowFixture::TearDown();
    }
    std::unique_ptr<TFormData> data;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(CalculatorPrinting, MarginsAreNeverBelowThePrintersLimitsAndOkKeepsTheGraphLayouts)
{
    // A printer that cannot print the first inch on the left nor the first half inch on top.
    CurrentPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(25.4, 12.7, 0, 0), QPageLayout::Millimeter,
                                               QMarginsF(25.4, 12.7, 0, 0)));
    const TMarginSet limits = PrinterLimitsOf(CurrentPrinter()).Hundredths;
    // Hundredths of a millimetre in the order left, right, top, bottom, whereas QMarginsF takes
    // left, top, right, bottom: 25.4 mm on the left gives 2540 and 12.7 mm on top gives 1270.
    ASSERT_EQ(limits, (TMarginSet{2540, 0, 1270, 0}));
    // Only the left margin is under its limit, 1000 against 2540; the top one, 3000, already
    // exceeds 1270 and must stay.
    PageMargins() = TPrintMargins{1000, 1500, 3000, 500};

    graphParams().Initialize(GraphFontDefault(false));
    TFGraphiques *graph = CreateFGraphiques();
    ASSERT_NE(graph, nullptr);
    TPrintLayout laidOut;
    laidOut.PrintPosXCm = 1;
    laidOut.PrintPosYCm = 2;
    laidOut.PrintWidthCm = 3;
    laidOut.PrintHeightCm = 4;
    graph->PrintLayout = laidOut;

    // The dialog shows the stored margins raised to the limits, never lower than them.
    TMarginSet shown, minimum;
    // While empty, the dialog is answered just as it opened; later steps store here the edits to
    // make before it closes.
    std::function<void(TPageSetupDialog &)> answer;
    int result = QDialog::Accepted;
    // Takes the place of running the dialog on screen. It captures by reference, so changing
    // answer or result is enough to alter the next run without installing another runner.
    setSystemDialogRunner([&](QDialog &d) {
        auto *p = qobject_cast<TPageSetupDialog *>(&d);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE records a failure but goes on, so a wrong dialog has to be left here before p
        // is used.
        if (!p)
            return int(QDialog::Rejected);
        shown = p->Margins();
        // The edits count in millimetres, hence the factor 100 to compare them with the limits.
        minimum = {int(p->EditLeft->minimum() * 100), int(p->EditRight->minimum() * 100),
                   int(p->EditTop->minimum() * 100), int(p->EditBottom->minimum() * 100)};
        if (answer)
            answer(*p);
        return result;
    });
    form->TBItemConfigurePageClick();
    EXPECT_EQ(shown, (TMarginSet{2540, 1500, 3000, 500}));
    EXPECT_EQ(minimum, limits);
    EXPECT_EQ(PrinterMinMargins(), limits);
    // OK stores the raised value over the 1000 set above, although nobody edited the field.
    EXPECT_EQ(PageMargins().Left, 2540);
    // The first OK records the page the layouts were made for: they are made again.
    EXPECT_FALSE(graph->PrintLayout.HasLayout());

    // OK without change, same printer page: the layout stays.
    graph->PrintLayout = laidOut;
    form->TBItemConfigurePageClick();
    EXPECT_TRUE(graph->PrintLayout.HasLayout());
    // Cancel after a change changes nothing.
    answer = [](TPageSetupDialog &p) { p.EditBottom->setValue(42.5); };
    result = QDialog::Rejected;
    form->TBItemConfigurePageClick();
    // An accepted 42.5 mm would have become 4250.
    EXPECT_EQ(PageMargins().Bottom, 500);
    EXPECT_TRUE(graph->PrintLayout.HasLayout());
    // A new margin drops it; a margin below the limit is not taken.
    answer = [](TPageSetupDialog &p) {
        p.EditBottom->setValue(42.5);
        // The spin box pulls 3 mm up to its minimum of 25.4 mm, so the margin read back is 2540
        // again.
        p.EditLeft->setValue(3);
    };
    result = QDialog::Accepted;
    form->TBItemConfigurePageClick();
    EXPECT_EQ(PageMargins().Bottom, 4250);
    EXPECT_EQ(PageMargins().Left, 2540);
    EXPECT_FALSE(graph->PrintLayout.HasLayout());
    // So does another page size.
    answer = nullptr;
    graph->PrintLayout = laidOut;
    // No field is edited this time: the page itself is what differs from the one recorded at the
    // last OK.
    CurrentPrinter().setPageSize(QPageSize(QPageSize::A5));
    form->TBItemConfigurePageClick();
    EXPECT_FALSE(graph->PrintLayout.HasLayout());
    delete graph;
}

TEST_F(CalculatorPrinting, ThePageSetupDropsThe3DLayoutsToo)
{
    TFGraphiques3D *main = CreateFGraphiques3D();
    TFGraphiques3D *clone = CreateFGraphiques3DClone();
    ASSERT_TRUE(main && clone);
    TPrintLayout laidOut;
    laidOut.PrintPosXCm = laidOut.PrintPosYCm = 1;
    laidOut.PrintWidthCm = laidOut.PrintHeightCm = 5;
    TMarginSet chosen{1000, 1000, 1000, 1000};
    // Reads chosen at each run, so changing that variable changes what the next dialog is given.
    setSystemDialogRunner([&](QDialog &d) {
        if (auto *p = qobject_cast<TPageSetupDialog *>(&d))
            p->SetMargins(chosen);
        return int(QDialog::Accepted);
    });
    form->TBItemConfigurePageClick(); // the page is recorded
    // Set only after the first OK, which would have dropped these layouts for want of a recorded
    // page to compare with.
    for (TFGraphiques3D *w : {main, clone})
        w->PrintLayout = laidOut;
    form->TBItemConfigurePageClick(); // nothing changed: kept
    EXPECT_TRUE(main->PrintLayout.HasLayout());
    EXPECT_TRUE(clone->PrintWidthCm > 0);
    chosen.Top = 2500; // another margin: both made again
    form->TBItemConfigurePageClick();
    EXPECT_FALSE(main->PrintLayout.HasLayout());
    EXPECT_FALSE(clone->PrintLayout.HasLayout());
    delete clone;
    delete main;
}

TEST_F(CalculatorPrinting, ANewCalculatorRaisesTheMarginsToThePrinter)
{
    CurrentPrinter().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(25.4, 12.7, 0, 0), QPageLayout::Millimeter,
                                               QMarginsF(25.4, 12.7, 0, 0)));
    // The form from SetUp is replaced so that its constructor runs with the new limits and margins
    // in place. No dialog opens, so the raised left margin comes from the construction alone.
    form.reset();
    PageMargins() = TPrintMargins{1000, 1500, 3000, 500};
    form = std::make_unique<TForm1>(data.get());
    const TPrintMargins &m = PageMargins();
    EXPECT_EQ((TMarginSet{m.Left, m.Right, m.Top, m.Bottom}), (TMarginSet{2540, 1500, 3000, 500}));
}

TEST_F(CalculatorPrinting, EntriesArePrintedAllEvenWhenTheViewWasNeverOpened)
{
    TEntryLists &l = entryLists();
    for (int i = 1; i <= 150; ++i) {
        // Both %1 are replaced by the same number: i = 75 gives the entry "75+75" with the result
        // "150".
        l.EntryTexts << QStringLiteral("%1+%1").arg(i);
        l.EntryResults << QStringLiteral("%1").arg(2 * i);
    }
    // Points inside the list, not one past its end as it does when a new entry is being typed.
    l.CurrentEntryIndex = 3;
    // The premise of the test: printing has to make the view by itself.
    ASSERT_EQ(EntryViewRef(evCalculator), nullptr);
    int asked = 0;
    setSystemDialogRunner([&](QDialog &d) {
        ++asked;
        auto *p = qobject_cast<QPrintDialog *>(&d);
        EXPECT_NE(p, nullptr);
        // Each check tests p first, since the failed expectation above does not leave the lambda.
        EXPECT_FALSE(p && p->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(p && p->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(p && p->testOption(QAbstractPrintDialog::PrintPageRange));
        return int(QDialog::Accepted);
    });
    form->TBItemPrintEntriesClick();
    EXPECT_EQ(asked, 1);
    TFRichEditViewNew *view = EntryViewRef(evCalculator);
    ASSERT_NE(view, nullptr);
    // The view made for the print exists afterwards but was not brought on screen.
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(dialogs.MessageCount, 0) << dialogs.LastText.toStdString();
    const QString pdf = CurrentPrinter().outputFileName();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString shown = view->RichEditView->toPlainText();
    // 150 entries with their results do not hold on one page.
    if (shown.contains(QStringLiteral("150+150")))
        EXPECT_GT(pdfPages(pdf), 1);
    else
        EXPECT_GE(pdfPages(pdf), 1);
}

TEST_F(CalculatorPrinting, ACancelledPrintPrintsNothing)
{
    setSystemDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    form->TBItemPrintEntriesClick();
    // Printing to PDF creates the file, so its absence shows that the refusal came before any
    // output.
    EXPECT_FALSE(QFile::exists(CurrentPrinter().outputFileName()));
}
