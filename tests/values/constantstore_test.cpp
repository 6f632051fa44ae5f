/*
 * Checks that a growing store of complex constants hands out cell addresses that stay distinct and
 * valid through growth, move and swap. Fill collects the pointers returned by Add, and the tests
 * pass that list to IsExactly or read the values back through it.
 */
#include "values/constantstore.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace jorvane;

namespace {

// Fills S with the values (k, -k) for k in 0 .. N-1, reserving room at a few points on the way.
std::vector<const TComplexData *> Fill(TConstantStore &s, int n)
{
    std::vector<const TComplexData *> cells;
    for (int k = 0; k < n; ++k) {
        if (k == 7)
            s.Reserve(3); // room left over in a chunk before the next one is made
        // Only fills of more than 100 values get here; 5000 values run well past the room asked
        // for.
        if (k == 100)
            s.Reserve(2000);
        cells.push_back(s.Add(TComplexData(k, -k)));
    }
    return cells;
}

// ASSERT_EQ leaves only this helper, so the calling test goes on after a mismatch. The store
// owning the cells must still hold them.
void ExpectValues(const std::vector<const TComplexData *> &cells)
{
    for (std::size_t k = 0; k < cells.size(); ++k)
        ASSERT_EQ(*cells[k], TComplexData(double(k), -double(k))) << k;
}

} // namespace

TEST(ConstantStore, CellsKeepTheirAddressesAndValuesWhileTheStoreGrows)
{
    TConstantStore s;
    const auto cells = Fill(s, 5000);
    EXPECT_EQ(s.Count(), 5000);
    EXPECT_EQ(std::set<const TComplexData *>(cells.begin(), cells.end()).size(), cells.size());
    ExpectValues(cells);
    EXPECT_TRUE(s.IsExactly(cells));
}

TEST(ConstantStore, IsExactlyAllItsCellsInTheirOrder)
{
    TConstantStore s;
    const auto cells = Fill(s, 300);
    TComplexData outside;
    auto missing = cells;
    missing.pop_back();
    auto swapped = cells;
    std::swap(swapped[6], swapped[7]);
    auto twice = cells;
    // Still 300 entries, but cell 199 stands twice and cell 200 is absent, so comparing counts
    // alone would accept it.
    twice[200] = twice[199];
    auto foreign = cells;
    foreign[0] = &outside;
    auto extra = cells;
    extra.push_back(&outside);
    for (const auto *other : {&missing, &swapped, &twice, &foreign, &extra})
        EXPECT_FALSE(s.IsExactly(*other));
    EXPECT_FALSE(s.IsExactly({}));
    EXPECT_TRUE(TConstantStore().IsExactly({}));
}

TEST(ConstantStore, AClearedStoreIsRefilledFromNothing)
{
    TConstantStore s;
    Fill(s, 1000);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_TRUE(s.IsExactly({}));
    // 150 values pass both Reserve calls again, this time on a cleared store.
    const auto cells = Fill(s, 150);
    EXPECT_EQ(s.Count(), 150);
    ExpectValues(cells);
    EXPECT_TRUE(s.IsExactly(cells));
}

TEST(ConstantStore, MovedOrSwappedCellsStayWhereTheyAre)
{
    TConstantStore a;
    const auto cells = Fill(a, 400);
    TConstantStore b(std::move(a));
    EXPECT_EQ(a.Count(), 0);
    EXPECT_TRUE(a.IsExactly({}));
    EXPECT_TRUE(b.IsExactly(cells));
    TConstantStore c;
    Fill(c, 10);
    // The ten cells c held before must be gone, or its content would not match the 400 moved in.
    c = std::move(b);
    EXPECT_TRUE(c.IsExactly(cells));
    EXPECT_EQ(b.Count(), 0);
    TConstantStore d;
    const auto small = Fill(d, 3);
    swap(c, d);
    EXPECT_TRUE(d.IsExactly(cells));
    EXPECT_TRUE(c.IsExactly(small));
    ExpectValues(cells);
    ExpectValues(small);
    // The emptied stores are usable again.
    EXPECT_TRUE(a.IsExactly({}));
    a.Add(TComplexData(1, 2));
    EXPECT_EQ(a.Count(), 1);
}
