/*
 * Serialises a 3D graph window in three sections, in order: parameter record, drawing objects,
 * then functions with their grids, lists and layout. No section carries a tag, so readers must
 * take fields in exactly the order the writers put them. The header version selects the parameter
 * form and, for the older block, a different grid encoding. Both section readers fill local copies
 * and move them to the caller last, so an exception midway leaves the caller's records untouched.
 */
#include "graph3d/documents/documentshare3d.h"

#include <QtEndian>

#include <algorithm>
#include <type_traits>

#include "common/files/binarycounts.h"
#include "documents/graphparamconvert.h"
#include "drawing/objects/objecttables.h"
#include "language/compiled/cfcomposite.h"

namespace jorvane {

namespace {

// Being noreturn, it can end a switch case or a check without a break or return after it.
[[noreturn]] void share3dFail(BinaryFieldError::Kind kind)
{
    throw BinaryFieldError(kind);
}

void share3dReadDoubles(BinaryReader &f, std::vector<double> &v)
{
    // Each double takes 8 bytes, the size the count is checked against; a count of 0 gives an
    // empty list.
    const int32_t n = ReadCheckedCount(f, 8);
    std::vector<double> read;
    ReserveForCount(f, read, n);
    for (int32_t i = 0; i < n; ++i) {
        double x = 0;
        ReadDouble(f, x);
        read.push_back(x);
    }
    // Replaced only once every value has been read, so a throw in the loop leaves v as it was.
    v = std::move(read);
}

// The heights have one entry per function: the automatic zoom reads one for each.
std::vector<double> share3dHeightsFor(const std::vector<double> &v, size_t functions)
{
    // Cuts a long list and pads a short one with zeros: for 3 functions, {5, 7} becomes {5, 7, 0}
    // and {1, 2, 3, 4} becomes {1, 2, 3}.
    std::vector<double> sized(v.begin(), v.begin() + std::ptrdiff_t(std::min(v.size(), functions)));
    sized.resize(functions, 0.0);
    return sized;
}

// Size of one stored node, and so the stride between nodes in a row. It exceeds what the decoders
// use: they read up to byte 20 of 24, or byte 12 of 16, and the last three bytes are ignored.
template <typename Node> constexpr qint64 share3dNodeBytes()
{
    return std::is_same_v<Node, TDataFuncData3D> ? 24 : 16;
}

// The nodes' byte forms (as binaryfields.h writes them), decoded from a row read whole: a
// surface of 100,000 nodes is read in a few hundred reads, not in 100,000.
float share3dFloat(const char *at)
{
    return qFromLittleEndian<float>(at);
}

void share3dDecodeNode(const char *at, TFuncData3D &n)
{
    n = TFuncData3D{share3dFloat(at), share3dFloat(at + 4), share3dFloat(at + 8), uint8_t(at[12])};
}

void share3dDecodeNode(const char *at, TParamFuncData3D &n)
{
    n = TParamFuncData3D{share3dFloat(at), share3dFloat(at + 4), share3dFloat(at + 8), uint8_t(at[12])};
}

void share3dDecodeNode(const char *at, TDataFuncData3D &n)
{
    // Five floats at offsets 0 to 16 come before the flag, which puts it at byte 20 instead of 12.
    n = TDataFuncData3D{share3dFloat(at),      share3dFloat(at + 4),  share3dFloat(at + 8),
                        share3dFloat(at + 12), share3dFloat(at + 16), uint8_t(at[20])};
}

// A grid as the windows make them: a node (row, column) exists only where SurfaceGridFits
// (row, column) holds, so no stored count can make us allocate more than a surface may hold.
// Every count is checked before anything is sized from it.
template <typename Grid> Grid share3dReadGrid(BinaryReader &f, bool keep = true)
{
    using Row = typename Grid::value_type;
    using Node = typename Row::value_type;
    constexpr qint64 nodeBytes = share3dNodeBytes<Node>();
    const int32_t rows = ReadCheckedCount(f, 4); // every row holds at least its length
    if (rows > 0 && !SurfaceGridFits(rows - 1, 0))
        share3dFail(BinaryFieldError::Kind::BadSize);
    Grid grid;
    ReserveForCount(f, grid, rows);
    std::vector<char> bytes;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t count = ReadCheckedCount(f, nodeBytes);
        // Tests the row as if it were the last one, so the whole rows by count rectangle must fit,
        // whatever r is. The comparison with MaxSurfaceGridNodes comes first and keeps oversized
        // column indexes away from SurfaceGridFits.
        if (count > 0 && (count - 1 > MaxSurfaceGridNodes || !SurfaceGridFits(rows - 1, count - 1)))
            share3dFail(BinaryFieldError::Kind::BadSize);
        // Skipping moves the reader exactly as far as reading would, so the next row's count is
        // still found; the returned grid then has no rows.
        if (!keep) {
            f.skip(qint64(count) * nodeBytes);
            continue;
        }
        // The buffer is shared by all rows and resized to each row's exact byte length.
        bytes.resize(size_t(count) * size_t(nodeBytes));
        f.readBytes(bytes.data(), qint64(bytes.size()));
        Row row(static_cast<size_t>(count));
        for (size_t k = 0; k < row.size(); ++k)
            share3dDecodeNode(bytes.data() + k * size_t(nodeBytes), row[k]);
        grid.push_back(std::move(row));
    }
    return grid;
}

// The mark of a missing node sits in Flag for data nodes and in Invalid for the other types; the
// remaining fields are zero.
template <typename Node> Node share3dMissingNode()
{
    Node n{};
    if constexpr (std::is_same_v<Node, TDataFuncData3D>)
        n.Flag = 1;
    else
        n.Invalid = 1;
    return n;
}

} // namespace

template <typename Grid> Grid UnswapGrid3D(const Grid &stored)
{
    using Node = typename Grid::value_type::value_type;
    Grid result;
    if (stored.empty() || stored.front().empty())
        return result;
    // The first stored row sets the result's height: 2 stored rows of 3 nodes give 3 rows of 2,
    // and stored[1][2] lands in result[2][1]. The early return above ensures that front() exists
    // and neither size is 0.
    const size_t rows = stored.front().size(), columns = stored.size();
    if (!SurfaceGridFits(int64_t(rows) - 1, int64_t(columns) - 1))
        share3dFail(BinaryFieldError::Kind::BadSize);
    // Every node starts as missing, so places a short stored row doesn't reach keep that mark.
    result.assign(rows, typename Grid::value_type(columns, share3dMissingNode<Node>()));
    for (size_t j = 0; j < columns; ++j) {
        const auto &from = stored[j];
        // A stored row longer than the first has nodes no row of the result takes.
        const size_t n = std::min(from.size(), rows);
        for (size_t i = 0; i < n; ++i)
            result[i][j] = from[i];
    }
    return result;
}

// The template body lives in this source file, so other sources can link only against the grid
// types instantiated here.
template TFuncData3DArrayArray UnswapGrid3D(const TFuncData3DArrayArray &);
template TParamFuncData3DArrayArray UnswapGrid3D(const TParamFuncData3DArrayArray &);

// ---------------------------------------------------------------- parameter record

TParamShareForm3D ParamShareForm3D(const QString &version)
{
    // Versions are matched as whole strings; an unlisted one ends as None, which both readers
    // refuse with BadValue.
    if (version == QLatin1String("documentJorvane2.1.1") || version == QLatin1String("documentJorvane2.1"))
        return TParamShareForm3D::RecordAndCompanion;
    if (version == QLatin1String("documentJorvane2.0.2") || version == QLatin1String("documentJorvane2.0.1"))
        return TParamShareForm3D::RecordOnly;
    if (version == QLatin1String("documentJorvane2.0"))
        return TParamShareForm3D::OlderBlock;
    return TParamShareForm3D::None;
}

void WriteParamShare3D(BinaryWriter &f, const TGraphParam3D &record, const TGraphParam3DExt &companion)
{
    WriteGraphParam3D(f, record);
    WriteGraphParam3DExt(f, companion);
}

void ReadParamShare3D(BinaryReader &f, const QString &version, TGraphParam3D &record,
                      TGraphParam3DExt &companion, bool &hasCompanion)
{
    // The copies start from the caller's values, so a form without a companion hands the companion
    // back unchanged.
    TGraphParam3D r = record;
    TGraphParam3DExt e = companion;
    bool withCompanion = false;
    switch (ParamShareForm3D(version)) {
    case TParamShareForm3D::None: share3dFail(BinaryFieldError::Kind::BadValue);
    case TParamShareForm3D::RecordAndCompanion:
        ReadGraphParam3D(f, r);
        ReadGraphParam3DExt(f, e);
        withCompanion = true;
        break;
    case TParamShareForm3D::RecordOnly: ReadGraphParam3D(f, r); break;
    case TParamShareForm3D::OlderBlock: {
        // The older block has a fixed size, so it is read whole and then converted onto r; its
        // domains are checked before anything is handed back.
        QByteArray bytes(GraphParam3DV20Size, '\0');
        f.readBytes(bytes.data(), bytes.size());
        ConvertGraphParam3DV20(bytes, r);
        CheckGraphDomains(r);
        break;
    }
    }
    record = std::move(r);
    companion = e;
    hasCompanion = withCompanion;
}

// ---------------------------------------------------------------- functions

int32_t GridKind3D(CFcomposite &function)
{
    return int32_t(function.GetNature());
}

void WriteFunctionShare3D(BinaryWriter &f, const QString &fileName, const TGraphFunctionList &functions,
                          const TDocumentLists3D &lists, const TGraphLayout3D &layout)
{
    const int32_t n = int32_t(functions.Functions.size());
    WriteInt32(f, n);
    // Each function's attributes directly follow its body, in list order; the grids further down
    // use that same order and carry no function index.
    for (const CFcompositePtr &fn : functions.Functions) {
        fn->SaveToFile(f);
        fn->WriteAttributes(f, fileName);
    }
    // Always a permutation of the functions: the reader takes exactly n positions.
    WriteInt32(f, n);
    for (int i : RepairFunctionOrder(functions.FunctionOrder, n))
        WriteInt32(f, i);
    WriteInt32(f, int32_t(lists.Domains.size()));
    for (const auto &domain : lists.Domains) {
        // Length prefix of the domain's eight doubles; the reader steps over it.
        WriteInt32(f, 8);
        for (double v : domain)
            WriteDouble(f, v);
    }
    WriteInt32(f, int32_t(lists.Texts.size()));
    for (const QString &text : lists.Texts)
        WriteZString(f, text);
    for (const CFcompositePtr &fn : functions.Functions) {
        const int32_t kind = GridKind3D(*fn);
        WriteInt32(f, kind);
        if (kind == fnParam3D)
            WriteGrid(f, fn->ParamCache);
        else if (kind == fnDiscret3D)
            WriteGrid(f, fn->DataCache);
        else
            WriteGrid(f, fn->HeightCache);
    }
    // Sized to n at writing, so the stored lists match the function count even when the window's
    // lists don't.
    WriteDoubleList(f, share3dHeightsFor(lists.MaxHeights, size_t(n)));
    WriteDoubleList(f, share3dHeightsFor(lists.MinHeights, size_t(n)));
    WriteGraphLayout(f, layout);
}

void ReadFunctionShare3D(BinaryReader &f, const QString &fileName, const QString &version,
                         IFunctionOwner *owner, TFunctionShare3D &share, bool keepGrids)
{
    const TParamShareForm3D form = ParamShareForm3D(version);
    if (form == TParamShareForm3D::None)
        share3dFail(BinaryFieldError::Kind::BadValue);
    TFunctionShare3D s;
    // Every function takes at least its grid's kind and row count.
    ReadSharedFunctions(f, fileName, version, owner, 8, s.Functions, s.FunctionOrder);
    const int32_t n = int32_t(s.Functions.size());

    // The smallest entry is 68 bytes: a 4-byte length and eight doubles.
    const int32_t d = ReadCheckedCount(f, 4 + 8 * 8);
    s.Lists.Domains.resize(size_t(d));
    for (auto &domain : s.Lists.Domains) {
        f.skip(4); // always 8
        for (double &v : domain)
            ReadDouble(f, v);
    }
    const int32_t t = ReadCheckedCount(f, 1);
    for (int32_t i = 0; i < t; ++i) {
        QString text;
        ReadZString(f, text);
        s.Lists.Texts.push_back(text);
    }

    for (const CFcompositePtr &fn : s.Functions) {
        // All caches are emptied first, since only the one chosen by the stored kind is filled
        // below.
        fn->HeightCache.clear();
        fn->ParamCache.clear();
        fn->DataCache.clear();
        // A document keeps the singles only.
        fn->HeightValues.clear();
        fn->ParamValues.clear();
        // The older form stores one boolean instead of a 32-bit kind, and its grids need their
        // indexes swapped back.
        if (form == TParamShareForm3D::OlderBlock) {
            bool parametric = false;
            ReadBool8(f, parametric);
            if (parametric)
                fn->ParamCache = UnswapGrid3D(share3dReadGrid<TParamFuncData3DArrayArray>(f, keepGrids));
            else
                fn->HeightCache = UnswapGrid3D(share3dReadGrid<TFuncData3DArrayArray>(f, keepGrids));
            continue;
        }
        int32_t kind = 0;
        ReadInt32(f, kind);
        // Only the low byte selects the grid type, so a stored 258 counts as 2; a kind that is
        // neither parametric nor discrete is read as a height grid.
        switch (uint8_t(kind & 0xFF)) {
        case fnParam3D: fn->ParamCache = share3dReadGrid<TParamFuncData3DArrayArray>(f, keepGrids); break;
        case fnDiscret3D: fn->DataCache = share3dReadGrid<TDataFuncData3DArrayArray>(f, keepGrids); break;
        default: fn->HeightCache = share3dReadGrid<TFuncData3DArrayArray>(f, keepGrids); break;
        }
    }
    share3dReadDoubles(f, s.Lists.MaxHeights);
    share3dReadDoubles(f, s.Lists.MinHeights);
    // Stored lists may have any length, so they are fitted to the functions actually read.
    s.Lists.MaxHeights = share3dHeightsFor(s.Lists.MaxHeights, size_t(n));
    s.Lists.MinHeights = share3dHeightsFor(s.Lists.MinHeights, size_t(n));
    ReadGraphLayout(f, s.Layout);
    // The only write to the caller's share, made after the last read that can throw.
    share = std::move(s);
}

// ---------------------------------------------------------------- whole share

void WriteWindowShare3D(BinaryWriter &f, const QString &fileName, const TGraphParam3D &record,
                        const TGraphParam3DExt &companion, TGraphObjectTables &objects,
                        const TGraphFunctionList &functions, const TDocumentLists3D &lists,
                        const TGraphLayout3D &layout)
{
    // The section order is part of the format: parameters, objects, functions.
    WriteParamShare3D(f, record, companion);
    WriteObjectShare(f, fileName, objects);
    WriteFunctionShare3D(f, fileName, functions, lists, layout);
}

} // namespace jorvane
