/*
 * Checks what start-up settles: the decimal separator, the program folder without its trailing
 * separator, and the data path derived from that folder.
 */
#include <gtest/gtest.h>

#include "app/programentry.h"
#include "language/optable/operatorexamples.h"
#include "platform/apphints.h"

using namespace jorvane;

TEST(ProgramEntry, DecimalSeparatorKeepsCommaOrPointElsePoint)
{
    EXPECT_EQ(ChooseDecimalSeparator(u','), QChar(u','));
    EXPECT_EQ(ChooseDecimalSeparator(u'.'), QChar(u'.'));
    EXPECT_EQ(ChooseDecimalSeparator(QChar(0x066B)), QChar(u'.')); // Arabic decimal separator
}

TEST(ProgramEntry, FolderLosesTrailingSeparatorAndTitleIsSet)
{
    EXPECT_EQ(StripTrailingSeparator("/opt/jorvane/"), "/opt/jorvane");
    // A backslash counts as a separator whatever system runs the test.
    EXPECT_EQ(StripTrailingSeparator("C:\\Jorvane\\"), "C:\\Jorvane");
    EXPECT_EQ(StripTrailingSeparator("/opt/jorvane"), "/opt/jorvane");
    // The root stays whole, since cutting its one separator would leave an empty path.
    EXPECT_EQ(StripTrailingSeparator("/"), "/");
    EXPECT_EQ(StartProgram("/x/y/").Title, "Jorvane2.1");
}

TEST(ProgramEntry, ProgramFolderIsKeptForTheWholeRun)
{
    // The folder outlives the returned value, so this call must replace any left by an earlier
    // test.
    StartProgram("/opt/jorvane/");
    EXPECT_EQ(ProgramFolder(), "/opt/jorvane");
    // The example tables ship in the data folder.
    EXPECT_EQ(operatorExamples().ProgramFolder, "/opt/jorvane/data");
}
