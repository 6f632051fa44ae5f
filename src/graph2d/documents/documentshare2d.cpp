#include "graph2d/documents/documentshare2d.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "common/files/binarycounts.h"
#include "documents/graphparam.h"
#include "documents/graphparamconvert.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"
#include "language/compiled/cfcomposite.h"
#include "values/complexfields.h"

namespace jorvane {

namespace {

[[noreturn]] void fail(BinaryFieldError::Kind kind)
{
    throw BinaryFieldError(kind);
}

// ---- The list forms: a count, then the items.
void writeList(BinaryWriter &f, const std::vector<int32_t> &v)
{
    WriteInt32(f, int32_t(v.size()));
    for (int32_t x : v)
        WriteInt32(f, x);
}

void writeList(BinaryWriter &f, const std::vector<double> &v)
{
    WriteDoubleList(f, v);
}

void writeList(BinaryWriter &f, const std::vector<TComplexData> &v)
{
    WriteInt32(f, int32_t(v.size()));
    for (const TComplexData &x : v)
        WriteComplexValue(f, x);
}

void readItem(BinaryReader &f, int32_t &x) { ReadInt32(f, x); }
void readItem(BinaryReader &f, double &x) { ReadDouble(f, x); }
void readItem(BinaryReader &f, TComplexData &x) { ReadComplexValue(f, x); }

template <typename T> void readList(BinaryReader &f, std::vector<T> &v)
{
    const int32_t n = ReadCheckedCount(f, qint64(sizeof(T)));
    static_assert(sizeof(int32_t) == 4 && sizeof(double) == 8 && sizeof(TComplexData) == 16);
    v.clear();
    ReserveForCount(f, v, n);
    for (int32_t i = 0; i < n; ++i) {
        T x{};
        readItem(f, x);
        v.push_back(x);
    }
}

// The caches: the number of entries, then each entry's share. One entry per function at most
// is written and kept: an entry beyond the functions belongs to none.
size_t cacheEntries(const std::vector<TSampleSet> &mem, size_t functions)
{
    return std::min(mem.size(), functions);
}

template <typename T>
void writeEntries(BinaryWriter &f, const std::vector<TSampleSet> &mem, size_t functions,
                  std::vector<T> TSampleSet::*field)
{
    const size_t m = cacheEntries(mem, functions);
    WriteInt32(f, int32_t(m));
    for (size_t i = 0; i < m; ++i)
        writeList(f, mem[i].*field);
}

// The entry i of the caches being read: grown into mem for a function, a throw-away one
// beyond the functions.
TSampleSet &entryRead(std::vector<TSampleSet> &mem, int32_t i, int32_t functions, TSampleSet &spare)
{
    if (i >= functions)
        return spare = TSampleSet();
    if (mem.size() <= size_t(i))
        mem.resize(size_t(i) + 1);
    return mem[size_t(i)];
}

// Every entry takes at least bytesEach bytes.
template <typename Read>
void readEntries(BinaryReader &f, std::vector<TSampleSet> &mem, int32_t functions, qint64 bytesEach,
                 Read read)
{
    const int32_t m = ReadCheckedCount(f, bytesEach);
    TSampleSet spare;
    for (int32_t i = 0; i < m; ++i)
        read(entryRead(mem, i, functions, spare));
}

template <typename T>
void readEntries(BinaryReader &f, std::vector<TSampleSet> &mem, int32_t functions,
                 std::vector<T> TSampleSet::*field)
{
    readEntries(f, mem, functions, 4, [&](TSampleSet &e) { readList(f, e.*field); });
}

// One double per entry.
void writePerEntry(BinaryWriter &f, const std::vector<TSampleSet> &mem, size_t functions,
                   double TSampleSet::*field)
{
    const size_t m = cacheEntries(mem, functions);
    WriteInt32(f, int32_t(m));
    for (size_t i = 0; i < m; ++i)
        WriteDouble(f, mem[i].*field);
}

void readPerEntry(BinaryReader &f, std::vector<TSampleSet> &mem, int32_t functions,
                  double TSampleSet::*field)
{
    readEntries(f, mem, functions, 8, [&](TSampleSet &e) { ReadDouble(f, e.*field); });
}

// The eight doubles of a sampling condition, in their stored order.
std::array<double *, 8> keyFields(TSampleKey &k)
{
    return {&k.XMin, &k.XMax, &k.YMin, &k.YMax, &k.XScale, &k.YScale, &k.Width, &k.Height};
}

// The three error lists of point-list functions: per function, a flag byte, then when it is 1
// the function's three lists. Lists of a function that has no cache entry are empty.
template <typename T>
void writeErrorBlocks(BinaryWriter &f, const TGraphFunctionList &functions,
                      const std::vector<TSampleSet> &mem,
                      std::array<std::vector<T> TSampleSet::*, 3> lists)
{
    static const std::vector<T> none;
    for (size_t i = 0; i < functions.Functions.size(); ++i) {
        const bool points = functions.Functions[i] && functions.Functions[i]->GetNature() == fnDiscret;
        WriteBool8(f, points);
        if (!points)
            continue;
        for (auto list : lists)
            writeList(f, i < mem.size() ? mem[i].*list : none);
    }
}

template <typename T>
void readErrorBlocks(BinaryReader &f, int32_t count, std::vector<std::array<std::vector<T>, 3>> &out)
{
    out.assign(size_t(count), {});
    for (int32_t i = 0; i < count; ++i) {
        bool points = false;
        ReadBool8(f, points);
        if (points)
            for (std::vector<T> &list : out[size_t(i)])
                readList(f, list);
    }
}

// The three lists of an entry go together: cut to the shortest, so that a slot valid in one is
// valid in all.
template <typename T> void cutToShortest(std::array<std::vector<T> *, 3> lists)
{
    size_t n = lists[0]->size();
    for (auto *l : lists)
        n = std::min(n, l->size());
    for (auto *l : lists)
        l->resize(n);
}

const std::array<std::vector<int32_t> TSampleSet::*, 3> PixelErrorLists = {
    &TSampleSet::PixelErrStat, &TSampleSet::PixelErrSystUp, &TSampleSet::PixelErrSystDown};
const std::array<std::vector<double> TSampleSet::*, 3> ErrorLists = {
    &TSampleSet::ErrStat, &TSampleSet::ErrSystUp, &TSampleSet::ErrSystDown};

} // namespace

// ---------------------------------------------------------------- graph parameters

void ReadGraphParamV10(BinaryReader &f, TGraphParam2D &record)
{
    QByteArray bytes(GraphParamV10Size, '\0');
    f.readBytes(bytes.data(), bytes.size());
    TGraphParam2D converted = record;
    ConvertGraphParamV10(bytes, converted);
    CheckGraphDomains(converted);
    record = std::move(converted);
}

// ---------------------------------------------------------------- functions

bool DocumentKeepsAuxValues(const QString &version)
{
    for (const char *v : {"documentJorvane2.1.1", "documentJorvane2.1", "documentJorvane2.0.2",
                          "documentJorvane2.0.1", "documentJorvane2.0", "documentJorvane1.1.1"})
        if (version == QLatin1StringView(v))
            return true;
    return false;
}

void WriteFunctionShare(BinaryWriter &f, const QString &fileName,
                        const TGraphFunctionList &functions, const std::vector<TSampleSet> &mem,
                        const TGraphWindowLayout &layout)
{
    const int32_t n = int32_t(functions.Functions.size());
    WriteInt32(f, n);
    for (const CFcompositePtr &fn : functions.Functions) {
        fn->SaveToFile(f);
        fn->WriteAttributes(f, fileName);
    }
    // Always a permutation of the functions: the reader takes exactly n positions.
    const std::vector<int> order = RepairFunctionOrder(functions.FunctionOrder, n);
    WriteInt32(f, n);
    for (int i : order)
        WriteInt32(f, i);

    const size_t m = cacheEntries(mem, size_t(n));
    WriteInt32(f, int32_t(m));
    for (size_t i = 0; i < m; ++i) {
        WriteInt32(f, 8);
        TSampleKey key = mem[i].Key;
        for (double *v : keyFields(key))
            WriteDouble(f, *v);
    }
    WriteInt32(f, int32_t(m));
    for (size_t i = 0; i < m; ++i)
        WriteZString(f, mem[i].Expression);
    writeEntries(f, mem, size_t(n), &TSampleSet::PixelIndex);
    writeEntries(f, mem, size_t(n), &TSampleSet::PixelX);
    writeEntries(f, mem, size_t(n), &TSampleSet::PixelY);
    writeErrorBlocks(f, functions, mem, PixelErrorLists);
    writeEntries(f, mem, size_t(n), &TSampleSet::ValueIndex);
    writeEntries(f, mem, size_t(n), &TSampleSet::X);
    writeEntries(f, mem, size_t(n), &TSampleSet::XImag);
    writeEntries(f, mem, size_t(n), &TSampleSet::Values);
    writePerEntry(f, mem, size_t(n), &TSampleSet::MinValue);
    writePerEntry(f, mem, size_t(n), &TSampleSet::MaxValue);
    writeErrorBlocks(f, functions, mem, ErrorLists);
    WriteGraphLayout(f, layout);
}

void ReadFunctionShare(BinaryReader &f, const QString &fileName, const QString &version,
                       IFunctionOwner *owner, TFunctionShare2D &share)
{
    TFunctionShare2D s;
    // Every function takes at least its flag byte of each error block.
    ReadSharedFunctions(f, fileName, version, owner, 2, s.Functions, s.FunctionOrder);
    const int32_t n = int32_t(s.Functions.size());

    std::vector<TSampleSet> &mem = s.Mem;
    // Each entry: its count (always 8, not trusted) and eight doubles.
    readEntries(f, mem, n, 4 + 8 * 8, [&](TSampleSet &e) {
        f.skip(4);
        for (double *v : keyFields(e.Key))
            ReadDouble(f, *v);
    });
    readEntries(f, mem, n, 1, [&](TSampleSet &e) {
        if (f.atEnd())
            fail(BinaryFieldError::Kind::EndOfData);
        ReadZString(f, e.Expression);
    });
    readEntries(f, mem, n, &TSampleSet::PixelIndex);
    readEntries(f, mem, n, &TSampleSet::PixelX);
    readEntries(f, mem, n, &TSampleSet::PixelY);
    std::vector<std::array<std::vector<int32_t>, 3>> pixelErrors;
    readErrorBlocks(f, n, pixelErrors);
    readEntries(f, mem, n, &TSampleSet::ValueIndex);
    readEntries(f, mem, n, &TSampleSet::X);
    if (DocumentKeepsAuxValues(version))
        readEntries(f, mem, n, &TSampleSet::XImag);
    readEntries(f, mem, n, &TSampleSet::Values);
    readPerEntry(f, mem, n, &TSampleSet::MinValue);
    readPerEntry(f, mem, n, &TSampleSet::MaxValue);
    std::vector<std::array<std::vector<double>, 3>> errors;
    readErrorBlocks(f, n, errors);
    ReadGraphLayout(f, s.Layout);

    // The error lists of a function go to its cache entry, when it has one.
    for (size_t i = 0; i < size_t(n) && i < mem.size(); ++i) {
        TSampleSet &e = mem[i];
        for (size_t k = 0; k < 3; ++k) {
            e.*PixelErrorLists[k] = std::move(pixelErrors[i][k]);
            e.*ErrorLists[k] = std::move(errors[i][k]);
        }
        cutToShortest<int32_t>({&e.PixelErrStat, &e.PixelErrSystUp, &e.PixelErrSystDown});
        cutToShortest<double>({&e.ErrStat, &e.ErrSystUp, &e.ErrSystDown});
    }
    // Read from a document: which positions were evaluated is not known.
    for (TSampleSet &e : mem)
        e.Computed = 0;
    share = std::move(s);
}

void ApplyFunctionShare(TFunctionShare2D &share, TGraphFunctionList &functions, TPlotState2D &plot)
{
    functions.Functions = std::move(share.Functions);
    functions.FunctionOrder = std::move(share.FunctionOrder);
    // The links between entries and functions come with the calculator state, read before
    // this share (the reset before a document emptied the old ones).
    plot.Mem = std::move(share.Mem);
    plot.MemParamPolylines.clear();
    // A plot cut short in the work replaced is no longer to be completed.
    plot.PictureIncomplete = false;
    share = TFunctionShare2D();
}

} // namespace jorvane
