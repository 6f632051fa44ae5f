#include <gtest/gtest.h>

#include <QStringList>

#include "common/program/dialogs.h"

using namespace jorvane;

namespace {

class BusyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        busyState().reset();
        setDialogs(&host);
    }
    void TearDown() override
    {
        setDialogs(nullptr);
        busyState().reset();
    }
    SilentDialogs host;
};

} // namespace

TEST_F(BusyTest, NestedBusyPeriodsEndOnlyWithTheLastRestore)
{
    SetBusyCursor(crHourGlass, crDefault);
    SetBusyCursor(crHourGlass, crDefault);
    EXPECT_FALSE(busyState().NotBusy());
    SetBusyCursor(crDefault, crHourGlass);
    EXPECT_FALSE(busyState().NotBusy()) << "an inner restore must not let input back in";
    SetBusyCursor(crDefault, crHourGlass);
    EXPECT_TRUE(busyState().NotBusy());
    // The windows change cursor only when entering and leaving the outer period.
    EXPECT_EQ(host.BusyChanges, 2);
    // A stray restore never goes below idle.
    SetBusyCursor(crDefault, crHourGlass);
    SetBusyCursor(crHourGlass, crDefault);
    EXPECT_FALSE(busyState().NotBusy());
}

TEST_F(BusyTest, NothingChangesWhileADocumentLoads)
{
    busyState().DocumentLoading = true;
    SetBusyCursor(crHourGlass, crDefault);
    EXPECT_TRUE(busyState().NotBusy());
    EXPECT_EQ(host.BusyChanges, 0);
    ShowMessageReset(QStringLiteral("lecture"));
    EXPECT_EQ(host.MessageCount, 1) << "the message is shown even while loading";
}

// Opening a document lowered its level inside the reader while the loading flag was up: the
// lowering was lost and input stayed refused for ever. A guard lowers what it raised whatever
// flag is set before its end.
TEST_F(BusyTest, AGuardLowersItsLevelWhateverFlagIsSetMeanwhile)
{
    bool BusyState::*const flags[] = {&BusyState::DocumentLoading, &BusyState::DocumentSectionLoading,
                                      &BusyState::OperatorFileLoading};
    for (bool BusyState::*flag : flags) {
        for (const bool early : {true, false}) {
            {
                BusyGuard busy;
                EXPECT_FALSE(busyState().NotBusy());
                busyState().*flag = true;
                if (early) {
                    EXPECT_TRUE(busy.release());
                    EXPECT_FALSE(busy.release()) << "lowered once only";
                }
            }
            busyState().*flag = false;
            EXPECT_EQ(busyState().BusyLevel, 0) << "early " << early;
            EXPECT_TRUE(busyState().NotBusy());
        }
    }
    // The windows were told of each entry and each end.
    EXPECT_EQ(host.BusyChanges, 12);
    // Raised again after a release (a question in the middle of the work), lowered once more.
    BusyGuard busy;
    busy.release();
    busy.raise();
    busy.raise();
    EXPECT_EQ(busyState().BusyLevel, 1) << "a guard holds one level at most";
    busy.release();
    EXPECT_TRUE(busyState().NotBusy());
}

TEST_F(BusyTest, AGuardRaisedWhileADocumentLoadsHoldsNothingAndTakesNoOtherLevel)
{
    BusyGuard outer;
    {
        busyState().DocumentLoading = true;
        BusyGuard inner;
        EXPECT_FALSE(inner.held());
        busyState().DocumentLoading = false;
    } // ends after the loading: the outer level is not its to lower
    EXPECT_EQ(busyState().BusyLevel, 1);
    // A level handed over goes with its new holder, which lowers it at its end.
    {
        BusyGuard taker(BusyGuard::Idle);
        taker = std::move(outer);
        EXPECT_FALSE(outer.held());
        EXPECT_TRUE(taker.held());
        EXPECT_EQ(busyState().BusyLevel, 1);
    }
    EXPECT_EQ(busyState().BusyLevel, 0);
}

TEST_F(BusyTest, APauseGivesBackOnlyTheLevelItTook)
{
    // Idle: nothing taken, nothing given back (a question asked outside any busy period used
    // to leave the program busy).
    { const BusyPause pause; }
    EXPECT_EQ(busyState().BusyLevel, 0);
    BusyGuard busy;
    {
        const BusyPause pause;
        EXPECT_TRUE(busyState().NotBusy()) << "the question takes input";
    }
    EXPECT_EQ(busyState().BusyLevel, 1);
    busy.release();
    EXPECT_EQ(busyState().BusyLevel, 0);
}

TEST_F(BusyTest, MessageUsesTheProgramCaptionAndKeepsTheBusyLevel)
{
    SetBusyCursor(crHourGlass, crDefault);
    ShowMessageReset(QStringLiteral("Nombre maximum"));
    EXPECT_EQ(host.LastCaption, QStringLiteral("Jorvane2.1"));
    EXPECT_EQ(host.LastText, QStringLiteral("Nombre maximum"));
    EXPECT_FALSE(busyState().NotBusy()) << "a message during a computation must not end it";
}

TEST_F(BusyTest, StopLetsInputInButKeepsWorkspaceCommandsRefused)
{
    ComputationGuard analysis;
    ASSERT_TRUE(analysis.entered());
    SetBusyCursor(crHourGlass, crDefault);
    ReleaseBusyForStop();
    EXPECT_TRUE(busyState().NotBusy());
    EXPECT_FALSE(busyState().CanChangeWorkspace());
    {
        ComputationGuard second;
        EXPECT_FALSE(second.entered()) << "a second analysis inside the first";
        ComputationGuard plot(ComputationGuard::Nested);
        EXPECT_TRUE(plot.entered());
    }
    SetBusyCursor(crDefault, crHourGlass);
    EXPECT_FALSE(busyState().StopReleased);
    EXPECT_FALSE(busyState().CanChangeWorkspace());
}

// What waits for the computation runs when the outermost one ends, in the order asked, and at
// once when none runs.
TEST_F(BusyTest, ComputationEndAllowsWorkspaceCommandsAgain)
{
    QStringList ran;
    {
        ComputationGuard g;
        EXPECT_FALSE(busyState().CanChangeWorkspace());
        WhenComputationEnds([&] { ran << QStringLiteral("first"); });
        {
            ComputationGuard plot(ComputationGuard::Nested);
            WhenComputationEnds([&] {
                ran << QStringLiteral("second");
                EXPECT_TRUE(busyState().CanChangeWorkspace());
            });
        }
        EXPECT_TRUE(ran.isEmpty()) << "an inner step ended, not the computation";
    }
    EXPECT_EQ(ran, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_TRUE(busyState().CanChangeWorkspace());
    WhenComputationEnds([&] { ran << QStringLiteral("idle"); });
    EXPECT_EQ(ran.size(), 3);
    ComputationGuard again;
    EXPECT_TRUE(again.entered());
}

TEST(StoppedText, NameColonBarThenMessage)
{
    EXPECT_EQ(StoppedErrorText(QStringLiteral("integpro")), QStringLiteral("integpro: |calcul arrêté"));
}
