/*
 * Runs start-up through the starting form and checks what it leaves behind: the progress count,
 * the calculator, the tour and the options. A test that needs settings puts them in place before
 * it builds the form, then run() shows the form and processes events until StartUpDone is set. The
 * stored BNOTFIRSTRUN flag picks the path: with it the bar has 7 steps and no tour follows,
 * without it 9 steps and the tour, unless a document was passed to the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include "windowfixture.h"
#include "calculator/startingform.h"
#include "calculator/tform1.h"
#include "common/dialogs.h"
#include "common/options.h"
#include "platform/settingsstore.h"
#include "settings/registrystore.h"

using namespace jorvane;

namespace {

class StartingForm : public WindowFixture {
protected:
    // Shows the form and lets its timer run start-up.
    void run(TFStartingForm &form)
    {
        form.show();
        QElapsedTimer t;
        t.start();
        // Start-up hangs on a timer, so it advances only while events are processed. The 5 s limit
        // turns a start that never reports its end into a failed assertion instead of an endless
        // loop.
        while (!form.StartUpDone && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(form.StartUpDone);
    }
};

} // namespace

TEST_F(StartingForm, PlainStartShowsTheCalculatorAndEndsBusy)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
    }
    TFStartingForm form({}, nullptr);
    EXPECT_FALSE(busyState().NotBusy()); // busy from creation
    run(form);
    EXPECT_TRUE(busyState().NotBusy());
    EXPECT_FALSE(form.isVisible());
    ASSERT_NE(form.Calculator, nullptr);
    EXPECT_TRUE(form.Calculator->isVisible());
    EXPECT_FALSE(form.Calculator->TourRunning());
    EXPECT_EQ(form.ProgressBar->maximum(), 7);
    EXPECT_EQ(form.ProgressBar->value(), 6); // one step short without the 3D window
    EXPECT_EQ(form.LabelVersion->text(), QStringLiteral("version 2.1"));
    EXPECT_EQ(form.LabelVsDate->text(), QStringLiteral("(30/10/2007)"));
    EXPECT_EQ(form.Calculator->windowTitle(), QStringLiteral("Document - Jorvane2.1 [complexe]"));
    EXPECT_TRUE(OperatorTablesBuilt());
    EXPECT_GT(form.ComputeLabelInfoWidth(), 0);
}

TEST_F(StartingForm, FirstRunCountsNineStepsAndStartsTheTour)
{
    options().BCREATE3DGRAPHATSTART = false;
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(form.ProgressBar->maximum(), 9);
    // One short of the maximum again, 8 of 9, as the 3D window is switched off above.
    EXPECT_EQ(form.ProgressBar->value(), 8);
    EXPECT_TRUE(form.Calculator->TourRunning());
    // The tour keeps the calculator disabled, then gives it back.
    form.Calculator->ProcessorClock = 1515.0;
    QElapsedTimer t;
    t.start();
    bool wasDisabled = false;
    while (form.Calculator->TourRunning() && t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        // Latched, because the calculator is enabled again by the time the loop ends and a single
        // look afterwards would miss the disabled phase.
        wasDisabled = wasDisabled || !form.Calculator->isEnabled();
    }
    EXPECT_TRUE(wasDisabled);
    EXPECT_FALSE(form.Calculator->TourRunning());
    EXPECT_TRUE(form.Calculator->isEnabled());
}

TEST_F(StartingForm, StartedWithADocumentSkipsTheTour)
{
    // BNOTFIRSTRUN is not stored here, so the document argument alone holds the tour back. The
    // file does not exist: StartedWithDocument tells that a name was given, not that it opened.
    TFStartingForm form({QStringLiteral("/nonexistent/essai.jdf")}, nullptr);
    run(form);
    EXPECT_TRUE(options().StartedWithDocument);
    EXPECT_FALSE(form.Calculator->TourRunning());
}

TEST_F(StartingForm, AMissingStartFileResetsTheStartOption)
{
    {
        SettingsStore s;
        s.WriteBool(QStringLiteral("ConfOptions"), QStringLiteral("BNOTFIRSTRUN"), true);
        s.WriteInteger(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTART"), 2);
        // No file of this name is created, so start-up has to drop both the option and the name.
        s.WriteString(QStringLiteral("ConfOptions"), QStringLiteral("FILELOADEDATSTARTNAME"),
                      dir.filePath(QStringLiteral("gone.jdf")));
    }
    TFStartingForm form({}, nullptr);
    run(form);
    EXPECT_EQ(options().FILELOADEDATSTART, 0);
    EXPECT_TRUE(options().FILELOADEDATSTARTNAME.isEmpty());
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
    // Start-up ends with the form hidden; unless it is shown again, the last check would hold even
    // if quitting never closed it.
    form.show(); // stands for the hidden form that is still alive
    dialogs.Answer = mrNo;
    EXPECT_FALSE(form.Calculator->close());
    EXPECT_TRUE(form.isVisible());
    dialogs.Answer = mrYes;
    EXPECT_TRUE(form.Calculator->close());
    EXPECT_FALSE(form.Calculator->isVisible());
    EXPECT_FALSE(form.isVisible());
}
