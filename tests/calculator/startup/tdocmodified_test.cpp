/*
 * Checks that TDocModified runs a window's caption callback only when the modified flag really
 * changes, no document is loading, the window still exists and any label check given for it
 * passes. The fixture registers three targets whose callbacks count retitles, and the tests drive
 * SetModified and compare the counters. The busy state outlives a test, so it is reset before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "../../platform/qtapp.h"
#include "calculator/startup/tdocmodified.h"
#include "common/program/dialogs.h"

using namespace jorvane;

namespace {

class DocModifiedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        busyState().reset();
        calcLabel.setText(EntrezVosExpressionsText());
        graphLabel.setText(EntrezVosFonctionsText());
        // The counter is captured by reference, which holds because the counters are fixture
        // members and outlive SetUp.
        auto count = [](int &n) { return [&n] { ++n; }; };
        doc.SetCaptionTarget(TDocModified::Calculator, &calc,
                             EntryLabelReads(&calcLabel, EntrezVosExpressionsText()), count(calcTitles));
        doc.SetCaptionTarget(TDocModified::Graph2D, &graph,
                             EntryLabelReads(&graphLabel, EntrezVosFonctionsText()), count(graphTitles));
        doc.SetCaptionTarget(TDocModified::Properties, &props, nullptr, count(propTitles));
    }
    void TearDown() override { busyState().reset(); }
    TestApp app;
    TDocModified doc;
    QObject calc, graph, props;
    QLabel calcLabel, graphLabel;
    int calcTitles = 0, graphTitles = 0, propTitles = 0;
};

} // namespace

TEST_F(DocModifiedTest, ACallThatChangesNothingRetitlesNothing)
{
    doc.SetModified(true);
    doc.SetModified(true);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(calcTitles, 1);
    EXPECT_EQ(graphTitles, 1);
    EXPECT_EQ(propTitles, 1);
    doc.SetModified(false);
    EXPECT_EQ(calcTitles, 2) << "a save or New takes the mark away";
}

TEST_F(DocModifiedTest, FlagFollowsButNoCaptionChangesWhileADocumentLoads)
{
    busyState().DocumentLoading = true;
    doc.SetModified(true);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(calcTitles + graphTitles + propTitles, 0);
}

TEST_F(DocModifiedTest, OnlyWindowsShowingTheEntryLabelAndExistingAreRetitled)
{
    // No longer the text registered for Graph2D, so its count must stay 0.
    graphLabel.setText(QStringLiteral("Erreur de syntaxe"));
    {
        // Destroyed when this block ends, before SetModified runs, so its callback must not be
        // reached.
        QObject graph3d;
        doc.SetCaptionTarget(TDocModified::Graph3D, &graph3d, nullptr, [] { FAIL() << "window gone"; });
    }
    doc.SetModified(true);
    EXPECT_EQ(calcTitles, 1);
    EXPECT_EQ(graphTitles, 0);
    EXPECT_EQ(propTitles, 1);
}
