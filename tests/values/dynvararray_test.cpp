/*
 * Exercises a tree whose nodes each hold a value and own a list of children: a vector is a node
 * over leaves, a matrix a node over rows. The tests build small trees, resize, copy, sort, cut or
 * fill them, then compare whole trees with Equals or the real parts of one level with Reals. Kept
 * or moved children are checked by address, copied ones by independence from their source. The
 * last test repeats the copy checks for long double values.
 */
#include "tablebuilders.h"
#include "values/dynvararray.h"

#include <gtest/gtest.h>

using namespace jorvane;
using namespace jorvane::testing;

TEST(DynVarArray, SetCountGrowsWithEmptyNodesAndShrinksFromTheEnd)
{
    TDynVarArray t = Vec({1, 2, 3, 4, 5});
    TDynVarArray *second = t.GetChild(1);
    t.SetCount(2);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetChild(1), second) << "kept children keep their address";
    EXPECT_EQ(Reals(t), (std::vector<double>{1, 2}));
    t.SetCount(4);
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.GetChild(3)->Value, ComplexZero);
    EXPECT_EQ(t.GetChild(3)->Count(), 0);
    // A negative count acts as zero, and the lookups below then give null for an index outside the
    // list.
    t.SetCount(-3);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.GetChild(0), nullptr);
    EXPECT_EQ(t.GetChild(-1), nullptr);
    EXPECT_EQ(t.GetValuePtr(0), nullptr);
}

TEST(DynVarArray, CopiesAreDeepAndIndependent)
{
    TDynVarArray a = Mat({{1, 2}, {3, 4}});
    TDynVarArray b = a;
    b.GetChild(0)->GetChild(0)->SetComplex(9, 9);
    EXPECT_EQ(a.GetChild(0)->GetChild(0)->Value, TComplexData(1));
    TDynVarArray c;
    c.Assign(&a);
    EXPECT_TRUE(c.Equals(&a));
    // Equal content alone would also hold for shared children; different addresses show that the
    // nodes were copied.
    EXPECT_NE(c.GetChild(0), a.GetChild(0));

    // A null source empties the child list and keeps the value.
    c.SetValue({7, 1});
    c.Assign(nullptr);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Value, TComplexData(7, 1));

    TDynVarArray conj;
    conj.AssignConjugate(P(Vec({{1, 2}, {3, -4}})));
    EXPECT_TRUE(conj.Equals(P(Vec({{1, -2}, {3, 4}}))));
}

TEST(DynVarArray, AssignFromInsideItsOwnTreeIsSafe)
{
    // A node assigned one of its descendants, and a node assigned its ancestor.
    TDynVarArray t = Mat({{1, 2}, {3, 4}});
    // The source belongs to the child list being replaced, so its content has to be secured before
    // the old children are released.
    t.Assign(t.GetChild(1));
    EXPECT_TRUE(t.Equals(P(Vec({3, 4}))));

    TDynVarArray u = Mat({{1, 2}, {3, 4}});
    TDynVarArray *row = u.GetChild(0);
    // The row receives u as it was before the call, its own old content {1, 2} included. It
    // becomes a 2 by 2 matrix inside u, which raises the depth of u from 2 to 3.
    row->Assign(&u);
    EXPECT_EQ(row->Depth(), 2);
    EXPECT_TRUE(row->Equals(P(Mat({{1, 2}, {3, 4}}))));
    EXPECT_EQ(u.Depth(), 3);

    TDynVarArray v = Mat({{1, 2}, {3, 4}});
    // The moved-from row is owned by v itself, so it must outlive the release of v's old children.
    v = std::move(*v.GetChild(0));
    EXPECT_TRUE(v.Equals(P(Vec({1, 2}))));
}

TEST(DynVarArray, EqualsAndDepth)
{
    TDynVarArray ragged = Vec({1, 2});
    // Child 0 becomes an inner node with one leaf while child 1 stays a leaf. The depth of 2
    // asserted below therefore follows the longest path.
    ragged.GetChild(0)->AppendChild(TDynVarArray(1));
    ragged.GetChild(0)->Value = ComplexZero;
    struct Case {
        TDynVarArray a, b;
        bool equal;
    } cases[] = {
        {Vec({1, 2}), Vec({1, 2}), true},
        {Vec({1, 2}), Vec({1, 2, 3}), false},
        {Vec({1, 2}), ragged, false},
        {Vec({1, {2, 1}}), Vec({1, {2, -1}}), false},
        {Mat({{1}, {2}}), Mat({{1}, {2}}), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.a.Equals(&c.b), c.equal);
    EXPECT_FALSE(Vec({1}).Equals(nullptr));
    EXPECT_EQ(TDynVarArray().Depth(), 0);
    EXPECT_EQ(Vec({1, 2}).Depth(), 1);
    EXPECT_EQ(ragged.Depth(), 2);
}

TEST(DynVarArray, SortAndIsSorted)
{
    TDynVarArray v = Vec({3, 1, 2});
    TDynVarArray *one = v.GetChild(1);
    v.Sort(true);
    EXPECT_EQ(Reals(v), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(v.GetChild(0), one) << "subtrees move, nothing is copied";
    v.Sort(false);
    EXPECT_EQ(Reals(v), (std::vector<double>{3, 2, 1}));

    TDynVarArray rows = Mat({{3, 9}, {1, 8}});
    // Rows move whole: 9 stays beside 3 and 8 beside 1.
    rows.Sort(true);
    EXPECT_TRUE(rows.Equals(P(Mat({{1, 8}, {3, 9}}))));

    EXPECT_FALSE(Vec({1, 2}).IsSorted(true)) << "a 1D table of two or more never counts";
    EXPECT_TRUE(Vec({1}).IsSorted(true));
    EXPECT_TRUE(Mat({{1, 0}, {2, 0}}).IsSorted(true));
    EXPECT_FALSE(Mat({{1, 0}, {2, 0}}).IsSorted(false));
    EXPECT_FALSE(Mat({{2, 0}, {1, 0}}).IsSorted(true));

    // Many equal keys: every key ends in order and the sort finishes.
    TDynVarArray big;
    // The keys 0, 1 and 2 occur 6667, 6667 and 6666 times, so nearly all comparisons within a
    // group meet equal values.
    for (int i = 0; i < 20000; ++i)
        big.AppendChild(TDynVarArray(double(i % 3)));
    big.Sort(true);
    for (int i = 1; i < big.Count(); ++i)
        ASSERT_LE(big.GetChild(i - 1)->Value.Real, big.GetChild(i)->Value.Real);
}

TEST(DynVarArray, SubRanges)
{
    TDynVarArray out;
    // Both bounds are inclusive and count from 0. The upper bound 5 is cut to the last index 3,
    // which leaves 11, 12, 13.
    out.ExtractSubRange(P(Vec({10, 11, 12, 13})), {1}, {5});
    EXPECT_EQ(Reals(out), (std::vector<double>{11, 12, 13}));

    TDynVarArray block;
    // The first list holds the lower index of each level, the second the upper: rows 1 to 2,
    // columns 0 to 1.
    block.ExtractSubRange(P(Mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})), {1, 0}, {2, 1});
    EXPECT_TRUE(block.Equals(P(Mat({{4, 5}, {7, 8}}))));

    TDynVarArray t = Vec({0, 0, 0, 0});
    t.SetSubRange(P(Vec({7, 8})), {1}, {2});
    EXPECT_EQ(Reals(t), (std::vector<double>{0, 7, 8, 0}));
    TDynVarArray u = Vec({0, 0, 0, 0});
    // Upper index 4 lies past the last index 3. Unlike the extraction above nothing is cut: u ends
    // up as the source alone, without its outer zeros.
    u.SetSubRange(P(Vec({7, 8})), {1}, {4});
    EXPECT_EQ(Reals(u), (std::vector<double>{7, 8}));

    TDynVarArray m = Mat({{0, 0}, {0, 0}});
    m.SetSubRange(P(Mat({{5}})), {1, 1}, {1, 1});
    EXPECT_TRUE(m.Equals(P(Mat({{0, 0}, {0, 5}}))));

    // Empty ranges and bad ranges change nothing.
    TDynVarArray same = Vec({1, 2});
    same.SetSubRange(P(Vec({9})), {}, {});
    // Lower bound 1 above upper bound 0 makes an empty range.
    same.SetSubRange(P(Vec({9})), {1}, {0});
    EXPECT_EQ(Reals(same), (std::vector<double>{1, 2}));
}

TEST(DynVarArray, FillLevelAndSetAllTo)
{
    TDynVarArray five(TComplexData(5));
    TDynVarArray m = Mat({{1, 2}, {3, 4}});
    m.FillLevel(&five, 2);
    EXPECT_TRUE(m.Equals(P(Mat({{5, 5}, {5, 5}}))));

    TDynVarArray rows = Mat({{1, 2}, {3, 4}});
    // Level 1 replaces the rows themselves by the leaf 5, so the matrix becomes a vector; level 2
    // above reached the single cells.
    rows.FillLevel(&five, 1);
    EXPECT_TRUE(rows.Equals(P(Vec({5, 5}))));
    rows.FillLevel(&five, 0);
    rows.FillLevel(nullptr, 1);
    EXPECT_TRUE(rows.Equals(P(Vec({5, 5}))));

    TDynVarArray s = Mat({{1, 2}, {3, 4}});
    // The root gets a value of its own first, so that a write to inner nodes would show.
    s.SetValue({9, 9});
    s.SetAllTo({0, 1});
    EXPECT_EQ(s.Value, TComplexData(9, 9)) << "inner nodes keep their values";
    EXPECT_TRUE(s.GetChild(1)->Equals(P(Vec({{0, 1}, {0, 1}}))));
}

TEST(DynExtendedArray, DeepCopyKeepsExtendedValues)
{
    TDynExtendedArray a;
    a.SetCount(2);
    // Where long double is wider than double, a third loses digits in a double, so exact equality
    // after the copy would expose any narrowing.
    a.GetChild(1)->SetValue(1.0L / 3.0L);
    a.GetChild(1)->SetCount(1);
    TDynExtendedArray b;
    b.Assign(&a);
    EXPECT_EQ(b.GetChild(1)->Value, 1.0L / 3.0L);
    a.GetChild(1)->SetValue(0);
    EXPECT_EQ(b.GetChild(1)->Value, 1.0L / 3.0L);
    EXPECT_EQ(b.GetChild(1)->Count(), 1);
    EXPECT_EQ(b.GetChild(2), nullptr);
    b.SetValue(2);
    // As with the complex tree, a null source drops the children and leaves the value, here 2.
    b.Assign(nullptr);
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.Value, 2.0L);
}
