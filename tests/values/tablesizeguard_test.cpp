/*
 * Checks the size guard on both sides of its limit of 50000 elements. An accepted count returns
 * true and leaves the host's texts and the error text empty; a refused one returns false, shows
 * one warning and sets the error text. The host keeps the texts in call order, so the later checks
 * index them by refusal.
 */
#include "dialogstestfixture.h"
#include "values/evalstate.h"
#include "values/tablesizeguard.h"

#include <gtest/gtest.h>

using namespace jorvane;

namespace {

using TableSizeGuardTest = DialogsTest;

} // namespace

TEST_F(TableSizeGuardTest, AllowsUpToFiftyThousand)
{
    EXPECT_TRUE(TableSizeGuard(50000));
    EXPECT_TRUE(TableSizeGuard(0));
    EXPECT_TRUE(host.texts.isEmpty());
    EXPECT_TRUE(evalState().ErrorText.isEmpty());
}

TEST_F(TableSizeGuardTest, RefusesAboveWithWarningSixAndErrorText)
{
    EXPECT_FALSE(TableSizeGuard(50001));
    ASSERT_EQ(host.texts.size(), 1);
    EXPECT_EQ(host.numbers, std::vector<int>{6});
    EXPECT_EQ(host.cursorResets, 1);
    // 50001 x 400 / 2^20 is 19.07, shown cut to 19 Mo.
    EXPECT_EQ(host.texts[0],
              QStringLiteral("Vous êtes sur le point de créer un tableau de trop grande taille "
                             "(maximum=50000 éléments)!\r\nCe tableau consommerait des ressources "
                             "trop importantes (>=~19 Mo).\r\rAbandon!"));
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé"));

    // 10,000,000 x 400 / 2^20 = 3814.69...; the largest count does not overflow.
    EXPECT_FALSE(TableSizeGuard(10000000));
    EXPECT_TRUE(host.texts[1].contains(QStringLiteral("(>=~3814 Mo)")));
    EXPECT_FALSE(TableSizeGuard(INT64_MAX));
    // floor((2^63 - 1) * 400 / 2^20) = 3518437208883199 (exact integer arithmetic).
    EXPECT_TRUE(host.texts[2].contains(QStringLiteral("(>=~3518437208883199 Mo)")));
}
