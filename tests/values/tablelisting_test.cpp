/*
 * Pins the exact strings, table shapes and return values expected from the listing, slicing,
 * resizing and sorting functions. Line ends are part of what is pinned: the indexed form ends rows
 * with a lone \r, while the nested and tab forms use \r\n. Some results pass through evalState(),
 * which supplies the imaginary unit and receives the error text of a refused resize.
 */
#include "dialogstestfixture.h"
#include "tablebuilders.h"
#include "values/evalstate.h"
#include "values/tablelisting.h"

#include <gtest/gtest.h>

#include <climits>

using namespace jorvane;
using namespace jorvane::testing;

namespace {

using TableListingTest = DialogsTest;

} // namespace

TEST_F(TableListingTest, IndexedListing)
{
    EXPECT_EQ(TableToIndexedText(P(Mat({{1, 2}, {3, 4}}))),
              QStringLiteral("[0; 0]=1  [0; 1]=2  \r[1; 0]=3  [1; 1]=4  \r"));
    // An inner pair is one complex entry, so {3, -1} lists as 3-i, without a coefficient of 1.
    EXPECT_EQ(TableToIndexedText(P(Vec({5, {3, -1}, 0.5}))),
              QStringLiteral("[0]=5\r[1]=3-i\r[2]=0.5\r"));
    // Deeper tables and the shallow leaves of a ragged table: one entry a line.
    TDynVarArray cube = Mat({{1}});
    cube.GetChild(0)->GetChild(0)->AppendChild(TDynVarArray(7));
    EXPECT_EQ(TableToIndexedText(&cube), QStringLiteral("[0; 0; 0]=7\r"));
    TDynVarArray ragged = Mat({{1, 2}});
    ragged.AppendChild(TDynVarArray(9));
    EXPECT_EQ(TableToIndexedText(&ragged), QStringLiteral("[0; 0]=1  [0; 1]=2  \r[1]=9\r"));
    EXPECT_EQ(TableToIndexedText(nullptr), QString());

    evalState().ComplexNumberString = QStringLiteral("j");
    EXPECT_EQ(TableToIndexedText(P(Vec({{0, 2}}))), QStringLiteral("[0]=2j\r"));
}

TEST_F(TableListingTest, LongListingsStopAfterFiveHundredCharacters)
{
    TDynVarArray t;
    for (int i = 0; i < 1000; ++i)
        t.AppendChild(TDynVarArray(1234.5));
    const QString text = TableToIndexedText(&t);
    ASSERT_TRUE(text.endsWith(QStringLiteral("...")));
    const QString body = text.chopped(3);
    EXPECT_GT(body.size(), MaxListingLength);
    // Stops at the first entry that passes the limit: without its last entry it fits.
    const qsizetype lastEntry = body.lastIndexOf(QLatin1Char('['));
    // Entries 0 to 9 take 11 characters and the next ones 12, so with a limit of 500 there are 494
    // characters before entry 42 and 506 after it. The index of the last bracket is that 494.
    EXPECT_LE(lastEntry, MaxListingLength);
    EXPECT_TRUE(body.endsWith(QLatin1Char('\r')));

    // Short listings get no "...".
    EXPECT_FALSE(TableToIndexedText(P(Vec({1, 2}))).contains(QStringLiteral("...")));
}

TEST_F(TableListingTest, BracketForms)
{
    EXPECT_EQ(TableToNestedText(P(Mat({{1, 2}, {3, {4, 1}}}))),
              QStringLiteral("[[1;2];[3;4+i]]"));
    EXPECT_EQ(TableToNestedText(nullptr), QString());

    // 40 values of 7 characters: a break once the column passes 79.
    TDynVarArray wide;
    for (int i = 0; i < 40; ++i)
        wide.AppendChild(TDynVarArray(1000000 + i));
    const QStringList lines = TableToNestedText(&wide).split(QStringLiteral("\r\n"));
    // Each value takes 8 characters with its semicolon: nine leave the first line at 73, the tenth
    // takes it to 81 and breaks it. Ten values a line give four lines.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 81); // "[" then ten "1000000;"
    EXPECT_EQ(lines[1].size(), 80);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("1000039]")));

    TDynVarArray ragged = Mat({{1, 2}});
    ragged.AppendChild(TDynVarArray(3));
    // The leaf 3 lies above the depth of the row values, so its place stays empty after the
    // separator.
    EXPECT_EQ(TableToNestedLine(&ragged), QStringLiteral("[[1;2];]"));
    EXPECT_EQ(TableToNestedLine(P(Vec({1, 2}))), QStringLiteral("[1;2]"));
}

TEST_F(TableListingTest, TabForm)
{
    // A flat table gets one value a line and a closing empty line; a matrix on its own gets no
    // empty line, but each matrix of a deeper table does.
    EXPECT_EQ(TableToTabText(P(Vec({1, 2}))), QStringLiteral("1\r\n2\r\n\r\n"));
    EXPECT_EQ(TableToTabText(P(Mat({{1, 2}, {3, 4}}))), QStringLiteral("1\t2\r\n3\t4\r\n"));
    TDynVarArray cube;
    cube.AppendChild(Mat({{1, 2}}));
    cube.AppendChild(Mat({{3}, {4}}));
    EXPECT_EQ(TableToTabText(&cube), QStringLiteral("1\t2\r\n\r\n3\r\n4\r\n\r\n"));
    TDynVarArray four;
    four.AppendChild(cube);
    EXPECT_EQ(TableToTabText(&four), QString());
    EXPECT_EQ(TableToTabText(P(TDynVarArray(5))), QString());
}

TEST_F(TableListingTest, SubTables)
{
    const TDynVarArray m = Mat({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_TRUE(SubTableAt(&m, {1}).Equals(P(Vec({4, 5, 6}))));
    EXPECT_TRUE(SubTableAt(&m, {1, 2}).Equals(P(TDynVarArray(6))));
    EXPECT_TRUE(SubTableAt(&m, {}).Equals(&m));
    // A negative index ends the path, so the 9 after it is not looked up and row 2 comes back
    // whole.
    EXPECT_TRUE(SubTableAt(&m, {2, -1, 9}).Equals(P(Vec({7, 8, 9}))));
    EXPECT_TRUE(SubTableAt(&m, {3}).Equals(P(TDynVarArray())));
    EXPECT_TRUE(SubTableAt(nullptr, {0}).Equals(P(TDynVarArray())));

    // Both bounds are inclusive at each level: rows 1 to 2, columns 0 to 1.
    EXPECT_TRUE(SubTableRange(&m, {1, 0}, {2, 1}).Equals(P(Mat({{4, 5}, {7, 8}}))));
    // A range past the children keeps the level whole; To < From keeps no child.
    EXPECT_TRUE(SubTableRange(&m, {0, 1}, {5, 2}).Equals(&m));
    EXPECT_EQ(SubTableRange(&m, {2}, {1}).Count(), 0);

    TDynVarArray t = m;
    SetTableItemValue(&t, {2, 0}, {0, 1});
    EXPECT_EQ(t.GetChild(2)->GetChild(0)->Value, TComplexData(0, 1));
    SetTableItemValue(&t, {3, 0}, 5);
    SetTableItemValue(nullptr, {0}, 5);
    EXPECT_EQ(t.GetChild(2)->GetChild(0)->Value, TComplexData(0, 1));
}

TEST_F(TableListingTest, EnsureDims)
{
    std::unique_ptr<TDynVarArray> t;
    ASSERT_TRUE(EnsureTableDims(t, {2, 3}));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Equals(P(Mat({{0, 0, 0}, {0, 0, 0}}))));

    TDynVarArray rows = Mat({{1, 2, 3}, {4}});
    ASSERT_TRUE(EnsureTableDims(rows, {2, 0}));
    EXPECT_TRUE(rows.Equals(P(Mat({{1, 2, 3}, {4}})))) << "a count of 0 keeps the rows";
    // Existing rows are cut or padded with zeros: 3 goes, 4 gains a 0, and a third row is added.
    ASSERT_TRUE(EnsureTableDims(rows, {3, 2}));
    EXPECT_TRUE(rows.Equals(P(Mat({{1, 2}, {4, 0}, {0, 0}}))));

    TDynVarArray last = Mat({{1, 2}, {3, 4}});
    // Here the column count applies to the last row alone: the first two keep two columns while
    // the new third gets four.
    ASSERT_TRUE(EnsureTableLastDims(last, {3, 4}));
    EXPECT_TRUE(last.Equals(P(Mat({{1, 2}, {3, 4}, {0, 0, 0, 0}}))));
    std::unique_ptr<TDynVarArray> fresh;
    ASSERT_TRUE(EnsureTableLastDims(fresh, {2, 1}));
    EXPECT_EQ(fresh->GetChild(0)->Count(), 0);
    EXPECT_EQ(fresh->GetChild(1)->Count(), 1);

    // More nodes than a table may hold: refused before anything is built.
    std::unique_ptr<TDynVarArray> huge;
    EXPECT_FALSE(EnsureTableDims(huge, {100000, 100000}));
    EXPECT_FALSE(huge);
    EXPECT_EQ(evalState().ErrorText, QStringLiteral("tableau non créé"));
    // 3 x 2 x 30000 is 180000 elements; a refusal must leave the existing table as it was, still
    // two levels deep.
    EXPECT_FALSE(EnsureTableDims(rows, {3, 2, 30000}));
    EXPECT_EQ(rows.Depth(), 2);
    EXPECT_FALSE(EnsureTableLastDims(rows, {60000}));
    EXPECT_EQ(rows.Count(), 3);
}

TEST_F(TableListingTest, SortDistinctIntegers)
{
    std::vector<int> v{3, 1, 3, 2};
    EXPECT_EQ(SortDistinctIntegers(v, -1), 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, -1}));

    // INT_MAX, INT_MIN and INT_MIN + 1 are dropped, while INT_MIN + 2 stays. The count is 2 and
    // the filler takes the other four places, the vector keeping its length.
    std::vector<int> edges{INT_MAX, 5, INT_MIN, -2147483647, -2147483646, 5};
    EXPECT_EQ(SortDistinctIntegers(edges, 0), 2);
    EXPECT_EQ(edges, (std::vector<int>{-2147483646, 5, 0, 0, 0, 0}));
}
