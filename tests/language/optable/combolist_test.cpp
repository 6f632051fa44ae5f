/*
 * Checks the word list used for completion: look-ups by prefix first, then insertion, removal and
 * resizing. Words and their lengths are parallel lists, so both are checked as the list changes.
 * The second test works on one list throughout, and each expected count follows from the steps
 * before it.
 */
#include "language/optable/combolist.h"

#include <gtest/gtest.h>

namespace jorvane {
namespace {

TMyComboList listOf(std::initializer_list<const char *> words)
{
    TMyComboList list;
    for (const char *w : words)
        list.AddUnique(QString::fromUtf8(w));
    return list;
}

TEST(ComboList, CompletionLookUps)
{
    // "si" stands last although it is the shortest, so taking the first match would wrongly give
    // "sin".
    const TMyComboList list = listOf({"sin", "sinh", "si"});
    struct Case { const char *prefix, *shortest; };
    for (const Case &c : {Case{"si", "si"}, Case{"sinh", "sinh"}, Case{"Si", ""}, Case{"", ""},
                          Case{"sin", "sin"}, Case{"sinhx", ""}, Case{"x", ""}})
        EXPECT_EQ(list.CompleteShortest(QString::fromUtf8(c.prefix)), QString::fromUtf8(c.shortest))
            << c.prefix;
    EXPECT_EQ(list.GetCompletions(QStringLiteral("sin")), QStringList({"sin", "sinh"}));
    EXPECT_TRUE(list.GetCompletions(QString()).isEmpty());
    EXPECT_EQ(list.MaxLength(), 4);
    EXPECT_TRUE(TMyComboList().CompleteShortest(QStringLiteral("a")).isEmpty());

    // Among words of equal length the first in list order wins.
    EXPECT_EQ(listOf({"abd", "abc"}).CompleteShortest(QStringLiteral("ab")), QStringLiteral("abd"));
}

TEST(ComboList, SortedInsertionRemovalAndCount)
{
    TMyComboList list = listOf({"alpha", "gamma"});
    // Sorting ignores case: by character code "Beta" would come before "alpha".
    list.AddSorted(QStringLiteral("Beta"));
    EXPECT_EQ(list.Words(), QStringList({"alpha", "Beta", "gamma"}));
    // Unlike AddUnique, AddSorted accepts a word already present; Remove below then drops one of
    // the two.
    list.AddSorted(QStringLiteral("alpha"));
    EXPECT_EQ(list.Words(), QStringList({"alpha", "alpha", "Beta", "gamma"}));
    list.AddSorted(QStringLiteral("zeta"));
    EXPECT_EQ(list.Words().last(), QStringLiteral("zeta"));
    ASSERT_EQ(list.Lengths().size(), 5u);
    EXPECT_EQ(list.Lengths()[2], 4);

    list.Remove(QStringLiteral("alpha"));
    EXPECT_EQ(list.Words(), QStringList({"alpha", "Beta", "gamma", "zeta"}));
    list.Remove(QStringLiteral("absent"));
    EXPECT_EQ(list.Count(), 4);
    list.AddUnique(QStringLiteral("gamma"));
    EXPECT_EQ(list.Count(), 4);

    // A negative count is ignored, while a larger one adds empty words.
    list.SetCount(-1);
    EXPECT_EQ(list.Count(), 4);
    list.SetCount(6);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_TRUE(list.Words().last().isEmpty());
    EXPECT_EQ(list.Lengths().size(), 6u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.MaxLength(), 0);
}

} // namespace
} // namespace jorvane
