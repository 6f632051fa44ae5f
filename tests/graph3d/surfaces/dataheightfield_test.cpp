// The data surface: which element of the table each node takes, the holes short rows leave,
// the error bars, and the tables it refuses.
#include "graph3d/surfaces/dataheightfield.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace jorvane {
namespace {

TDynVarArray point(std::initializer_list<double> values)
{
    TDynVarArray p;
    for (double v : values)
        p.AppendChild(TDynVarArray(TComplexData(v)));
    return p;
}

TDynVarArray listOf(std::initializer_list<TDynVarArray> items)
{
    TDynVarArray t;
    for (const TDynVarArray &i : items)
        t.AppendChild(i);
    return t;
}

// A grid of rows x columns points [i; j; 10 i + j], row `shortRow` holding only `shortLength`.
TDynVarArray grid(int rows, int columns, int shortRow = -1, int shortLength = 0)
{
    TDynVarArray t;
    for (int i = 0; i < rows; ++i) {
        TDynVarArray row;
        const int n = i == shortRow ? shortLength : columns;
        for (int j = 0; j < n; ++j)
            row.AppendChild(point({double(i), double(j), 10.0 * i + j}));
        t.AppendChild(std::move(row));
    }
    return t;
}

// A surface over the table with the index ranges given, drawing everything, its node source
// passing the table's values on.
std::unique_ptr<TGLDataHeightField> surfaceOver(const TDynVarArray &table, float xMin, float xMax,
                                                float yMin, float yMax, int *calls = nullptr)
{
    auto f = std::make_unique<TGLDataHeightField>();
    f->SetData(&table);
    f->XSamplingScale().SetMin(xMin);
    f->XSamplingScale().SetMax(xMax);
    f->YSamplingScale().SetMin(yMin);
    f->YSamplingScale().SetMax(yMax);
    f->SetOptions(HeightFieldOption(ehfoSurface) | HeightFieldOption(ehfoWireFrame)
                  | HeightFieldOption(ehfoPoints) | HeightFieldOption(ehfoErrors));
    f->SetOnDataGetHeight([calls](int, int, float &, float &, float &, float &, float &, bool nan,
                                  TVector4f &c, TTexPoint &) {
        EXPECT_FALSE(nan);
        if (calls)
            ++*calls;
        c = {1, 1, 1, 1};
    });
    f->Build();
    return f;
}

TEST(TGLDataHeightField, AGridOfPointsIsDrawnLikeASurface)
{
    int calls = 0;
    const auto f = surfaceOver(grid(3, 4), 0, 2, 0, 3, &calls);
    const TSurfaceMesh &m = f->Mesh();
    ASSERT_EQ(m.RowCount(), 3);
    EXPECT_EQ(m.RowLength(1), 4);
    EXPECT_EQ(m.CellCount(), 6);
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(m.Node(2, 3).Position, (TVector3f{2, 3, 23}));
    // A short second row: its last two nodes are missing, and the cells touching them too.
    calls = 0;
    const auto s = surfaceOver(grid(3, 4, 1, 2), 0, 2, 0, 3, &calls);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(s->Mesh().Node(1, 2).Missing());
    EXPECT_TRUE(s->Mesh().Node(1, 3).Missing());
    EXPECT_EQ(s->Mesh().CellCount(), 2);
    // Range bounds are rounded halves to even: 0.4 .. 1.5 is rows 0 .. 2, 2.5 is 2.
    const auto r = surfaceOver(grid(3, 4), 0.4f, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(r->Mesh().RowCount(), 3);
    EXPECT_EQ(r->Mesh().RowLength(0), 3); // cells 2, 3 and a fourth beyond the rows: missing
    EXPECT_EQ(r->Mesh().Node(0, 0).Position[1], 2.0f);
    EXPECT_TRUE(r->Mesh().Node(0, 2).Missing());
}

TEST(TGLDataHeightField, AListOfPointsIsACurveWithErrorBars)
{
    TDynVarArray list;
    for (int k = 0; k < 5; ++k)
        list.AppendChild(point({double(k), 2.0 * k, 1.0, 0.5 * k}));
    const auto f = surfaceOver(list, 0, 4, 0, 0);
    const TSurfaceMesh &m = f->Mesh();
    ASSERT_EQ(m.RowCount(), 5);
    EXPECT_EQ(m.RowLength(0), 1);
    EXPECT_EQ(m.CellCount(), 0);
    // One strip through the five points in order.
    ASSERT_EQ(m.StripCount(), 1);
    ASSERT_EQ(m.WireNodes.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m.Nodes[m.WireNodes[size_t(k)]].Position[0], float(k));
    // A symmetric bar of half-length |e| at each point with e > 0 (not at the first, e = 0).
    ASSERT_EQ(m.ErrorBars.size(), 8u);
    EXPECT_EQ(m.ErrorBars[0], (TVector3f{1, 2, 0.5f}));
    EXPECT_EQ(m.ErrorBars[1], (TVector3f{1, 2, 1.5f}));
    EXPECT_EQ(m.ErrorBars[7], (TVector3f{4, 8, 3}));
    // Two errors: down by the second; an upper error of 0 draws no bar.
    const auto two = surfaceOver(listOf({point({0, 0, 5, 1, 2}), point({1, 0, 5, 0, 2}),
                                         point({2, 0, 5, -1})}),
                                 0, 2, 0, 0);
    ASSERT_EQ(two->Mesh().ErrorBars.size(), 4u);
    EXPECT_EQ(two->Mesh().ErrorBars[0], (TVector3f{0, 0, 3}));
    EXPECT_EQ(two->Mesh().ErrorBars[1], (TVector3f{0, 0, 6}));
    EXPECT_EQ(two->Mesh().ErrorBars[2], (TVector3f{2, 0, 4}));
}

TEST(TGLDataHeightField, TablesItCannotDrawDrawNothing)
{
    int calls = 0, starts = 0;
    for (const TDynVarArray &t : {point({1, 2, 3}), TDynVarArray(), listOf({listOf({grid(1, 1)})})}) {
        TGLDataHeightField f;
        f.SetOnStartGetHeight([&](TGLExtHeightField &) { ++starts; });
        f.SetData(&t);
        f.XSamplingScale().SetMax(1);
        f.Build();
        EXPECT_TRUE(f.Mesh().Nodes.empty());
    }
    EXPECT_EQ(starts, 0);
    // Ranges running backwards leave no node, and a wild stored range no walk.
    const auto back = surfaceOver(grid(3, 4), 0, 2, 5, 2, &calls);
    EXPECT_EQ(back->Mesh().Nodes.size(), 0u);
    const auto wild = surfaceOver(grid(3, 4), -1e30f, 1e30f, 0, 3, &calls);
    EXPECT_EQ(wild->Mesh().Nodes.size(), 0u);
    EXPECT_EQ(calls, 0);
    // Without a table: nothing either.
    TGLDataHeightField none;
    none.Build();
    EXPECT_TRUE(none.Mesh().Nodes.empty());
}

TEST(TGLDataHeightField, TheTableIsTheSurfacesOwnCopy)
{
    TDynVarArray t = grid(2, 2);
    TGLDataHeightField a;
    a.SetData(&t);
    t.SetCount(0);
    ASSERT_NE(a.Data(), nullptr);
    EXPECT_EQ(a.Data()->Count(), 2);
    TGLDataHeightField b;
    b.Assign(a);
    ASSERT_NE(b.Data(), nullptr);
    EXPECT_NE(b.Data(), a.Data());
    EXPECT_EQ(b.Data()->Depth(), 3);
    a.SetData(nullptr);
    EXPECT_EQ(a.Data(), nullptr);
}

} // namespace
} // namespace jorvane
