/*
 * Tests how nested busy periods, document loading, messages, a stop and computation guards act on
 * the one shared busyState(), while a SilentDialogs host counts the cursor changes and records the
 * messages. SetBusyCursor opens a period when its first argument is crHourGlass and closes one
 * when it is crDefault. Input and workspace commands are judged apart, by NotBusy() and
 * CanChangeWorkspace(). The fixture resets the shared state before and after its tests, since a
 * level left over from one would count in the next.
 */
#include <gtest/gtest.h>

#include "common/dialogs.h"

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
        // The host is a member of the fixture and dies with it, so the global pointer has to be
        // cleared first.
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
    // Had the stray restore taken the level to -1, this entry would only bring it back to 0 and
    // NotBusy() would still be true.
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
        // The Nested form may enter while the outer analysis runs. Its end must not end that
        // analysis, which the last check of this test shows.
        ComputationGuard plot(ComputationGuard::Nested);
        EXPECT_TRUE(plot.entered());
    }
    // The restore that belongs to the stopped period clears the stop mark, but workspace commands
    // stay refused for as long as the analysis guard lives.
    SetBusyCursor(crDefault, crHourGlass);
    EXPECT_FALSE(busyState().StopReleased);
    EXPECT_FALSE(busyState().CanChangeWorkspace());
}

TEST_F(BusyTest, ComputationEndAllowsWorkspaceCommandsAgain)
{
    {
        ComputationGuard g;
        EXPECT_FALSE(busyState().CanChangeWorkspace());
    }
    EXPECT_TRUE(busyState().CanChangeWorkspace());
    ComputationGuard again;
    EXPECT_TRUE(again.entered());
}

TEST(StoppedText, NameColonBarThenMessage)
{
    EXPECT_EQ(StoppedErrorText(QStringLiteral("integpro")), QStringLiteral("integpro: |calcul arrêté"));
}
