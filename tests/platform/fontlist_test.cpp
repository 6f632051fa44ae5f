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
    for (int size : {8, 10, 10, 12})
        l.AddFont(QStringLiteral("Fixe"), 0, 255, QStringLiteral("OEM/DOS"), RASTER_FONTTYPE, size);
    l.AddFont(QStringLiteral("Trait"), 0, 0, QStringLiteral("Occidental"), 0, 0);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.GetFontCharset(QStringLiteral("Arial")), 0);
    EXPECT_EQ(l.CharsetOfScript(QStringLiteral("Cyrillique")), 204);
    QList<int> charsets;
    l.GetCharsets(QStringLiteral("Arial"), charsets);
    EXPECT_EQ(charsets, (QList<int>{0, 204}));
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
    EXPECT_FALSE(l.Contains(QStringLiteral("arial")));
    EXPECT_EQ(l.CharsetOfScript(QStringLiteral("Grec")), 0);
    QStringList scripts{QStringLiteral("keep")};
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
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}
