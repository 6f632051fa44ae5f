#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "startfixture.h"
#include "catalogue/operatorpads.h"
#include "controls/entries/entryrichedit.h"
#include "calculator/windows/historywindow.h"
#include "calculator/startup/startingform.h"
#include "calculator/main/tform1.h"
#include "catalogue/examplewindow.h"
#include "common/program/dialogs.h"
#include "common/program/options.h"
#include "documents/documentcommands.h"
#include "language/optable/operatorrename.h"
#include "graph2d/window/tfgraphiques.h"
#include "platform/settingsstore.h"
#include "graph3d/window/tfgraphiques3d.h"
#include "graph3d/tables/valuetables3d.h"
#include "numerics/precision.h"
#include "settings/parameterswindow.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

class StartingForm : public StartFixture {};

} // namespace

TEST_F(StartingForm, PlainStartShowsTheCalculatorAndEndsBusy)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        s.WriteString(QStringLiteral("ComputingParameters"), QStringLiteral("PREC_INTEG"),
                      QStringLiteral("2E-7"));
    }
    DestroyPads();
    TFStartingForm form({}, nullptr);
    EXPECT_FALSE(busyState().NotBusy()); // busy from creation
    run(form);
    // The pads are made when first asked for.
    EXPECT_EQ(PadWindow(pkTableaux), nullptr);
    // The parameters window is made once, hidden, and has put the stored values in force.
    ASSERT_NE(FparametresRef(), nullptr);
    EXPECT_FALSE(FparametresRef()->isVisible());
    EXPECT_EQ(precisionParams().PREC_INTEG, 2e-7);
    precisionParams().reset();
    EXPECT_TRUE(busyState().NotBusy());
    EXPECT_FALSE(form.isVisible());
    ASSERT_NE(form.Calculator, nullptr);
    EXPECT_TRUE(form.Calculator->isVisible());
    EXPECT_FALSE(form.Calculator->TourRunning());
    EXPECT_EQ(form.ProgressBar->maximum(), 7);
    EXPECT_EQ(form.ProgressBar->value(), 6); // one step short without the 3D window
    EXPECT_EQ(FGraphiques3D(), nullptr);
    EXPECT_TRUE(form.Calculator->Fentregraphique3D1->isEnabled());
    EXPECT_EQ(form.LabelVersion->text(), QStringLiteral("version 2.1"));
    EXPECT_EQ(form.LabelVsDate->text(), QStringLiteral("(30/10/2007)"));
    EXPECT_EQ(form.Calculator->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
    EXPECT_TRUE(OperatorTablesBuilt());
    EXPECT_GT(form.ComputeLabelInfoWidth(), 0);
    // The main 2D graph window exists, hidden; the calculator's "Graphique 2D" toggles it.
    TFGraphiques *graph = FGraphiques();
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isVisible());
    QAction *item = form.Calculator->findChild<QAction *>(QStringLiteral("cmdFGraphiques"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(FHistoriqueRef(), nullptr); // the history is made when first opened
    // The examples window is made at start-up, hidden.
    ASSERT_NE(Form1Exemples(), nullptr);
    EXPECT_FALSE(Form1Exemples()->isVisible());
}

TEST_F(StartingForm, FirstRunCountsNineStepsAndStartsTheTour)
{
    options().BCREATE3DGRAPHATSTART = false;
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(form.ProgressBar->maximum(), 9);
    EXPECT_EQ(form.ProgressBar->value(), 8);
    EXPECT_TRUE(form.Calculator->TourRunning());
    // The pads are made at start, hidden.
    for (int kind : {pkEtendues, pkElliptiques, pkTableaux, pkCommandes}) {
        ASSERT_NE(PadWindow(kind), nullptr) << kind;
        EXPECT_FALSE(PadWindow(kind)->isVisible());
    }
    DestroyPads();
    ASSERT_NE(FHistoriqueRef(), nullptr); // made at start, hidden
    EXPECT_FALSE(FHistoriqueRef()->isVisible());
    // A tour with one window: the calculator is disabled while it shows, then given back with
    // the keyboard focus in the entry box.
    QWidget shownByTheTour;
    for (TForm1::TourWindow &w : form.Calculator->TourWindows)
        w = {};
    form.Calculator->TourWindows[2] = {[&] { shownByTheTour.show(); }, [&] { shownByTheTour.hide(); },
                                       [&] { return shownByTheTour.isVisible(); }};
    form.Calculator->ProcessorClock = 1515.0;
    QElapsedTimer t;
    t.start();
    bool wasDisabled = false, disabledWithoutWindow = false;
    while (form.Calculator->TourRunning() && t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        wasDisabled = wasDisabled || !form.Calculator->isEnabled();
        disabledWithoutWindow =
            disabledWithoutWindow || (!form.Calculator->isEnabled() && !shownByTheTour.isVisible());
    }
    EXPECT_TRUE(wasDisabled);
    EXPECT_FALSE(disabledWithoutWindow);
    EXPECT_FALSE(form.Calculator->TourRunning());
    EXPECT_TRUE(form.Calculator->isEnabled());
    EXPECT_FALSE(shownByTheTour.isVisible());
    EXPECT_EQ(form.Calculator->focusWidget(), static_cast<QWidget *>(form.Calculator->RichEditExpression_));
}

TEST_F(StartingForm, WhatIsTypedRightAfterAFirstStartArrives)
{
    TFStartingForm form({}, nullptr);
    run(form);
    TForm1 *calc = form.Calculator;
    // A tour of no window: it ends at its first tick (the seven windows: WholeWork).
    for (TForm1::TourWindow &w : calc->TourWindows)
        w = {};
    EXPECT_DOUBLE_EQ(calc->ProcessorClock, double(MeasureProcessorClockMHz()));
    ASSERT_TRUE(calc->TourRunning());
    // Typed 100 ms after the window appeared, past the tour timer's first tick.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    calc->activateWindow();
    for (const char c : {'1', '2', '3'})
        QTest::keyClick(calc->windowHandle(), Qt::Key(Qt::Key_0 + (c - '0')), Qt::NoModifier);
    t.restart();
    while (calc->TourRunning() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(calc->TourRunning());
    EXPECT_EQ(calc->RichEditExpression_->Text(), QStringLiteral("123"));
}

TEST_F(StartingForm, ProcessorClockIsReadFromTheKernel)
{
    // An independent reading of the kernel's list.
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    long long expected = 0;
    while (expected == 0 && std::getline(in, line))
        if (line.rfind("cpu MHz", 0) == 0)
            expected = static_cast<long long>(std::stod(line.substr(line.find(':') + 1)));
    if (expected == 0)
        GTEST_SKIP() << "no clock in /proc/cpuinfo here";
    EXPECT_EQ(MeasureProcessorClockMHz(), expected);
}

TEST_F(StartingForm, StartedWithADocumentSkipsTheTour)
{
    TFStartingForm form({QStringLiteral("/nonexistent/essai.jdf")}, nullptr);
    run(form);
    EXPECT_TRUE(options().StartedWithDocument);
    EXPECT_FALSE(form.Calculator->TourRunning());
}

TEST_F(StartingForm, ADocumentNamedOnTheCommandLineIsOpened)
{
    const QString file = dir.filePath(QStringLiteral("w.jdf"));
    QProcess driver;
    driver.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), {QStringLiteral("--save"), file});
    ASSERT_TRUE(driver.waitForStarted());
    driver.write("fq(x)=x^2\n");
    driver.closeWriteChannel();
    ASSERT_TRUE(driver.waitForFinished(60000));
    ASSERT_EQ(driver.exitCode(), 0);
    TFStartingForm form({file}, nullptr);
    run(form);
    EXPECT_EQ(documentState().DocumentFileName, file);
    EXPECT_GE(FindStoredDefinition(QStringLiteral("fq")), 0);
    EXPECT_EQ(form.Calculator->windowTitle(), QStringLiteral("w - Jorvane2.1 [complexe]"));
    EXPECT_TRUE(busyState().NotBusy()) << "the opened document leaves the program taking input";
}

TEST_F(StartingForm, AMissingStartFileResetsTheStartOption)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        s.WriteInteger(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTART"), 2);
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTARTNAME"),
                      dir.filePath(QStringLiteral("gone.jdf")));
    }
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(options().FILELOADEDATSTART, 0);
    EXPECT_TRUE(options().FILELOADEDATSTARTNAME.isEmpty());
}

TEST_F(StartingForm, OpeningTheLastDocumentWithNoRecentDocumentResetsTheStartOption)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        s.WriteInteger(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTART"), 1);
    }
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(options().FILELOADEDATSTART, 0);
    dialogs.Answer = mrYes;
    ASSERT_TRUE(form.Calculator->close());
    EXPECT_EQ(SettingsStore().ReadInteger(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTART"), -1), 0);
}

TEST_F(StartingForm, ConfirmedQuitClosesTheStartingFormLast)
{
    options().BNOTFIRSTRUN = true;
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    TFStartingForm form({}, nullptr);
    run(form);
    form.show(); // stands for the hidden form that is still alive
    dialogs.Answer = mrNo;
    EXPECT_FALSE(form.Calculator->close());
    EXPECT_TRUE(form.isVisible());
    dialogs.Answer = mrYes;
    EXPECT_TRUE(form.Calculator->close());
    EXPECT_FALSE(form.Calculator->isVisible());
    EXPECT_FALSE(form.isVisible());
}

namespace {

// A window that refuses to close and stays on the screen. With it Qt's own quit is always
// refused; the value tables, which only hide when asked to close, refuse it as well whenever
// they come first among the windows.
class KeptOpenWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Oui to quitting, Non to saving the work.
struct QuitWithoutSaving final : SilentDialogs {
    int MessageDlgDSA(int dialogId, const QString &text, const QString &caption, TMsgDlgType type,
                      int buttons) override
    {
        SilentDialogs::MessageDlgDSA(dialogId, text, caption, type, buttons);
        Asked << text;
        return dialogId == 1 ? mrYes : mrNo;
    }
    QStringList Asked;
};

template <typename Window> void plotIn(Window *graph, const QString &text)
{
    graph->RichEditFonction->setFocus();
    QTest::keyClicks(graph->RichEditFonction, text);
    QTest::keyClick(graph->RichEditFonction, Qt::Key_Return);
}

} // namespace

// Quitting with the value tables of the 2D and 3D windows open, a window that stays when asked
// to close, and a dialog's loop under way: every window goes and the program's loop ends.
TEST_F(StartingForm, AQuitEndsTheProgramWhateverWindowsAreOpen)
{
    options().BNOTFIRSTRUN = true;
    SettingsStore().WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    QuitWithoutSaving answers;
    setDialogs(&answers);
    TFStartingForm form({}, nullptr);
    run(form);
    TForm1 *calc = form.Calculator;
    calc->cmdFGraphiques_Click();
    calc->cmdFGraphiques3D_Click();
    TFGraphiques *graph = FGraphiques();
    TFGraphiques3D *graph3D = FGraphiques3D();
    ASSERT_TRUE(graph && graph->isVisible());
    ASSERT_TRUE(graph3D && graph3D->isVisible());
    plotIn(graph, QStringLiteral("sin(x)"));
    plotIn(graph3D, QStringLiteral("sin(x)*cos(y)"));
    graph->TBItemViewTab->trigger();
    graph3D->TBItemViewTab->trigger();
    QPointer<QWidget> table; // a window of its own
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FViewTab") && w->isVisible())
            table = w;
    const QPointer<QWidget> table3D = graph3D->ValueTableWindow();
    ASSERT_TRUE(table && table->isVisible()) << "the 2D window's value table";
    ASSERT_TRUE(table3D && table3D->isVisible()) << "the 3D window's value table";
    KeptOpenWindow kept;
    kept.show();

    answers.Asked.clear(); // what plotting said (the 3D window's drawing on this platform)
    bool dialogEnded = false;
    QTimer::singleShot(0, calc, [&] {
        QDialog dialog;
        QTimer::singleShot(0, calc, [calc] { calc->close(); });
        dialog.exec();
        dialogEnded = true;
    });
    EXPECT_EQ(RunProgramLoop(), 0) << "a window kept the program alive";
    EXPECT_TRUE(dialogEnded);
    EXPECT_EQ(answers.Asked, (QStringList{QStringLiteral("Voulez-vous vraiment quitter Jorvane ?"),
                                          QStringLiteral("Enregistrer les modifications dans Document.jdf ?")}));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
    delete FGraphiques3D();
}
