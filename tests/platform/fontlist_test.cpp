/*
 * Checks the list of font families: how repeated entries are merged, what is returned for unknown
 * names, and how the list is filled from the system. The first test adds made-up fonts one by one,
 * so its results do not depend on the fonts installed; the second reads the shared system list.
 */
#include <gtest/gtest.h>

#include "platform/fontlist.h"
#include "qtapp.h"

using namespace jorvane;

TEST(FontList, FamiliesGatherCharsetsAndSizes)
{
    TMyFontList l;
    l.AddFont(QStringLiteral("Arial"), 1, 0, QStringLiteral("Occidental"), TRUETYPE_FONTTYPE, 0);
    l.AddFont(QStringLiteral("Arial"), 1, 204, QStringLiteral("Cyrillique"), TRUETYPE_FONTTYPE, 0);
    l.AddFont(QStringLiteral("Arial"), 1, 0, QStringLiteral("Occidental"), TRUETYPE_FONTTYPE, 0);
    // The repeated 10 must be kept once, like the second Arial entry with charset 0 above.
    for (int size : {8, 10, 10, 12})
        l.AddFont(QStringLiteral("Fixe"), 0, 255, QStringLiteral("OEM/DOS"), RASTER_FONTTYPE, size);
    l.AddFont(QStringLiteral("Trait"), 0, 0, QStringLiteral("Occidental"), 0, 0);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.GetFontCharset(QStringLiteral("Arial")), 0);
    EXPECT_EQ(l.CharsetOfScript(QStringLiteral("Cyrillique")), 204);
    QList<int> charsets;
    l.GetCharsets(QStringLiteral("Arial"), charsets);
    EXPECT_EQ(charsets, (QList<int>{0, 204}));
    // The 99 shows that GetSizes replaces what the list held. For Arial, added with size 0, it
    // must leave the list empty.
    QList<int> sizes{99};
    l.GetSizes(QStringLiteral("Fixe"), sizes);
    EXPECT_EQ(sizes, (QList<int>{8, 10, 12}));
    l.GetSizes(QStringLiteral("Arial"), sizes);
    EXPECT_TRUE(sizes.isEmpty());
    EXPECT_TRUE(l.IsTrueType(QStringLiteral("Arial")));
    EXPECT_FALSE(l.IsVectorFont(QStringLiteral("Fixe")));
    EXPECT_TRUE(l.IsVectorFont(QStringLiteral("Trait")));
    // Absent names and scripts, exact comparison.
    EXPECT_EQ(l.GetFontCharset(QStringLiteral("arial")), 1);
    // Names are compared with their case, so "arial" is absent although "Arial" is there.
    EXPECT_FALSE(l.Contains(QStringLiteral("arial")));
    EXPECT_EQ(l.CharsetOfScript(QStringLiteral("Grec")), 0);
    QStringList scripts{QStringLiteral("keep")};
    // Unlike GetSizes, GetScripts must leave the caller's list alone here, because the family is
    // unknown.
    l.GetScripts(QStringLiteral("absent"), scripts);
    EXPECT_EQ(scripts, QStringList{QStringLiteral("keep")});
    EXPECT_EQ(CharsetIdentifier(204), QStringLiteral("RUSSIAN_CHARSET"));
}

TEST(FontList, TheInstalledFontsAreListedOnce)
{
    TestApp app;
    const TMyFontList &l = SystemFontList();
    ASSERT_GT(l.Count(), 0);
    const QStringList names = l.Names();
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

// Documents keep font names in Windows-1252: a family whose name has other characters is not
// offered (chosen, it would come back as question marks and draw in another font).
TEST(FontList, AFamilyWhoseNameAFileCannotHoldIsNotOffered)
{
    TestApp app;
    TMyFontList l;
    // Accented letters that Windows-1252 has; the name must pass, while the Chinese one and the
    // one with U+2248 are left out.
    const QString kept = QStringLiteral("Caract\u00E8res \u00E9t\u00E9");
    FillFontList(l, {QStringLiteral("\u6587\u6CC9\u9A5B\u5FAE\u7C73\u9ED1"), kept,
                     QStringLiteral("Noto \u2248 Sans")});
    EXPECT_EQ(l.Names(), QStringList{kept});
}
