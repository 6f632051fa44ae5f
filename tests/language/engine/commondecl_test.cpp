/*
 * Checks that the caption tables are as long as the enumerations that index them, and that
 * start-up fills the shared declarations and help lists a single time. The second test changes
 * those shared objects, so it resets them before and after its checks.
 */
#include "language/engine/commondecl.h"
#include "language/optable/helptables.h"

#include <gtest/gtest.h>

namespace jorvane {
namespace {

TEST(SharedDeclarations, CaptionTablesFollowTheirEnumerations)
{
    // Comparing with the last enumerator plus one catches an enumerator inserted before it without
    // a caption; the text checks below catch captions that shifted while the count still fits.
    EXPECT_EQ(BrushStyleNames.size(), std::size_t(mbsVertDash) + 1);
    EXPECT_EQ(CopyModeNames.size(), std::size_t(cmmGrayScaleInvertTransparent) + 1);
    EXPECT_EQ(ShapeNames.size(), std::size_t(botGraphBackground) + 1);
    EXPECT_EQ(ObjetTypeNames.size(), std::size_t(ot_SupData) + 1);
    // No table is measured here; the literal pins gsBorderToCenter at 21.
    EXPECT_EQ(std::size_t(gsBorderToCenter) + 1, 22u);
    EXPECT_STREQ(BrushStyleNames[mbsTresse], "Tressé");
    EXPECT_STREQ(BrushStyleNames[mbs87p75Pourcent], "87,75%");
    EXPECT_STREQ(CopyModeNames[cmmSrcInvert], "inverse, transparent");
    EXPECT_STREQ(ShapeNames[botEllipso], "Ellipsoïde de révolution");
    EXPECT_STREQ(ShapeNames[botGraphBackground], "arrière-plan");
    EXPECT_STREQ(ObjetTypeNames[ot_OpUnaireComposite], "ot_OpUnaireComposite");
    EXPECT_STREQ(NumberModeSuffixes[1], " [réel]");
    EXPECT_STREQ(PointSymbolNames[10], "Croix diagonales");
}

TEST(SharedDeclarations, StartUpRunsOnce)
{
    sharedDeclarations().reset();
    helpLists().reset();
    InitSharedDeclarations();
    EXPECT_EQ(sharedDeclarations().PictureFileMask,
              QStringLiteral("*.bmp;*.ico;*.jpeg;*.jpg;*.gif;*.emf;*.wmf"));
    EXPECT_EQ(helpLists().ShortHelpList.size(), ShortHelpTableSize);
    EXPECT_EQ(helpLists().ArgHelpList.size(), ArgHelpTableSize);
    EXPECT_TRUE(sharedDeclarations().BOPTIMISEDGRAPHFUNCTIONS);
    EXPECT_EQ(sharedDeclarations().LastHintMousePosition, QPoint(-1, -1));

    // The extra entry is a marker: a second call that cleared or refilled the list would not leave
    // exactly one more than the table size.
    helpLists().ShortHelpList << QStringLiteral("f(x)|=essai");
    InitSharedDeclarations();
    EXPECT_EQ(helpLists().ShortHelpList.size(), ShortHelpTableSize + 1);
    helpLists().reset();
    sharedDeclarations().reset();
}

} // namespace
} // namespace jorvane
