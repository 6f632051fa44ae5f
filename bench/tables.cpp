// links: jv_values jv_common
// Table copies (fresh and onto a table of the same shape), the table-file form and the
// indexed listing, on a 200 x 200 table.
#include "values/tablefile.h"
#include "values/tablelisting.h"

#include "support/benchmain.h"

using namespace jorvane;

namespace {

// Sizes the table first, then each row, so that GetChild has a child to return; cell (3, 5) gets
// SetComplex(3, 5), and no two cells get the same pair.
TDynVarArray Square(int n)
{
    TDynVarArray t;
    t.SetCount(n);
    for (int i = 0; i < n; ++i) {
        TDynVarArray &row = *t.GetChild(i);
        row.SetCount(n);
        for (int j = 0; j < n; ++j)
            row.GetChild(j)->SetComplex(i, j);
    }
    return t;
}

void CopyFresh(benchmark::State &state)
{
    const TDynVarArray source = Square(200);
    for (auto _ : state) {
        // Made and destroyed inside the loop, so the time covers freeing the 40,000 cells as well
        // as copying them.
        TDynVarArray copy(source);
        benchmark::DoNotOptimize(copy.Count());
    }
}
BENCHMARK(CopyFresh);

void AssignSameShape(benchmark::State &state)
{
    const TDynVarArray source = Square(200);
    // Built once outside the loop, so even the first pass assigns onto 200 rows of 200.
    TDynVarArray target = Square(200);
    for (auto _ : state) {
        target.Assign(&source);
        benchmark::DoNotOptimize(target.Count());
    }
}
BENCHMARK(AssignSameShape);

void SaveAndLoad(benchmark::State &state)
{
    const TDynVarArray source = Square(200);
    for (auto _ : state) {
        QByteArray bytes;
        BinaryWriter w(&bytes);
        source.SaveToFile(w);
        // Made after the save, when the bytes are there to read; one pass times both directions.
        BinaryReader r(bytes);
        TDynVarArray back;
        bool ok = false;
        int nodes = 0;
        back.LoadFromFile(r, ok, nodes);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(SaveAndLoad);

void IndexedListing(benchmark::State &state)
{
    const TDynVarArray source = Square(200);
    // The table is built beforehand; only the listing is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(TableToIndexedText(&source));
}
BENCHMARK(IndexedListing);

} // namespace

JORVANE_BENCHMARK_MAIN()
