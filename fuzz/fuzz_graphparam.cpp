// links: jv_documents jv_language jv_operators jv_numerics jv_values jv_common
// Reads arbitrary bytes as graph-parameter records of every layout, current and old. A read
// must either refuse the data (too short) or give a record whose point counts stay within
// their lists, whose pictures are none, and that writes, reads and writes back the same bytes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "documents/graphparam.h"
#include "documents/graphparamconvert.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkRecord(const TGraphParam2D &r)
{
    check(r.FreePolyLinePoints.Count >= 0 && r.FreePolyLinePoints.Count <= TShapePointList::Capacity);
    check(r.FreeSPolygonControls.Count >= 0 && r.FreeSPolygonControls.Count <= TShapeControlList::Capacity);
    check(r.TextStyle.BkgBrushBitMap.isNull() && r.FillZoneStyle.TextureBitMap.isNull());
}

// Repeats the input up to the size the reader wants, so that short inputs reach every field.
QByteArray grown(const QByteArray &data, int size)
{
    if (data.isEmpty())
        return QByteArray(size, '\0');
    QByteArray out;
    out.reserve(size);
    while (out.size() < size)
        out.append(data.left(size - out.size()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TGraphParam3D r;
    try {
        GraphParam2DFromBytes(bytes, r); // short inputs are refused
    } catch (const std::exception &) {
    }
    GraphParam3DFromBytes(grown(bytes, GraphParam3DSize), r);
    checkRecord(r);
    const QByteArray once = GraphParam3DToBytes(r);
    TGraphParam3D back;
    GraphParam3DFromBytes(once, back);
    check(GraphParam3DToBytes(back) == once);

    ConvertGraphParamV10(grown(bytes, GraphParamV10Size), r);
    checkRecord(r);
    ConvertGraphParam3DV20(grown(bytes, GraphParam3DV20Size), r);
    checkRecord(r);
    TGraphBackgroundParam bkg;
    GraphBackgroundParamFromBytes(grown(bytes, GraphBackgroundParamSize), bkg);
    check(bkg.BrushBitMap.isNull());
    return 0;
}
