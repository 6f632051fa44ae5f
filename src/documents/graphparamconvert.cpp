#include "documents/graphparamconvert.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/files/binaryfields.h"
#include "common/maths/planegeometry.h"
#include "values/complexfunctions.h"

namespace jorvane {

namespace {

void needConvertBytes(const QByteArray &bytes, int size)
{
    if (bytes.size() < size)
        throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
}

int32_t int32At(const QByteArray &b, int at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return int32_t(v);
}

float singleAt(const QByteArray &b, int at)
{
    return std::bit_cast<float>(uint32_t(int32At(b, at)));
}

// Pen styles of the old arrows (solid, dash, dot, dash-dot, dash-dot-dot, clear); anything
// else is taken as solid.
uint8_t PenStyleToGPenStyle(uint8_t penStyle)
{
    static const uint8_t map[6] = {gpsSolid, gpsDash, gpsDot, gpsDashDot, gpsDashDotDot, gpsClear};
    return penStyle < 6 ? map[penStyle] : uint8_t(gpsSolid);
}


// ---- 1.0 records: the fields that came later shift the rest.

struct Shift {
    int First, Last; // current offsets
    int Delta;       // current - 1.0 (or -1: absent)
};

const Shift V10Shifts[] = {
    {0, 1213, 0},        {1214, 1222, -1},  {1223, 1224, 9},   {1225, 1227, -1},
    {1228, 1416, 12},    {1417, 1427, -1},  {1428, 1688, 20},  {1689, 1695, -1},
    {1696, 15735, 24},
};

class V10Reader : public TRecordBytesReader {
public:
    using TRecordBytesReader::TRecordBytesReader;

protected:
    int Source(int at, int) const override
    {
        switch (at) {
        case 452: return 488;    // LabelXColor from LabelAxeXColor
        case 468: return 628;    // DYLabelX from DYLabelY
        case 968: return 304;    // text font from the y-axis title font
        case 2016: return 1908;  // botOctoStar width from botOctogone
        case 2232: return 2256;  // botIsoTriangle height from botIsoTriangleH
        case 15272: return 15244; // botEllipso height from its width
        case 15336: return -1;   // botParallelepipede Param: see below
        }
        return GraphParamV10Offset(at);
    }
};

// ---- 2.0 3D blocks: ranges of the destination and where they start in the source.

struct Range3D {
    int First, Last, SourceFirst;
};

const Range3D V20Ranges[] = {
    {0, 15771, 0},           {15784, 15895, 15796}, {15900, 15931, 15908}, {15936, 15967, 15940},
    {15972, 16331, 15972},   {16368, 16587, 16332}, {16596, 16815, 16552}, {16824, 17043, 16772},
    {17052, 17099, 16992},   {17124, 17147, 17040}, {17152, 17160, 17068}, {17164, 17167, 17080},
    {17168, 17203, 17088},   {17208, 17287, 17128}, {17288, 17303, 17208}, {17304, 17306, 17224},
    {17308, 17412, 17228},   {17420, 17421, 17340}, {17424, 17432, 17344}, {17436, 17444, 17356},
};

class V20Reader : public TRecordBytesReader {
public:
    using TRecordBytesReader::TRecordBytesReader;

protected:
    int Source(int at, int width) const override
    {
        for (const Range3D &r : V20Ranges)
            if (at >= r.First && at + width - 1 <= r.Last)
                return at - r.First + r.SourceFirst;
        return -1;
    }
};

} // namespace

int GraphParamV10Offset(int at)
{
    for (const Shift &s : V10Shifts)
        if (at >= s.First && at <= s.Last)
            return s.Delta < 0 ? -1 : at - s.Delta;
    return -1;
}

void ConvertGraphParamV10(const QByteArray &source, TGraphParam2D &dest)
{
    needConvertBytes(source, GraphParamV10Size);
    V10Reader reader(source);
    VisitGraphParam2D(dest, reader);

    // The 1.0 width of botParallelepipede sits where its Param is now; a shape takes its
    // Param in 0..1, so a width (200 by default) leaves the destination's value.
    const double width = int32At(source, 15300);
    if (width >= 0.0 && width <= 1.0)
        dest.ShapeKinds[botParallelepipede].Param = width;

    TArrowStyleParam &a = dest.ArrowStyle;
    a.LinePenStyle = PenStyleToGPenStyle(a.LinePenStyle);
    a.StartArrowPenStyle = PenStyleToGPenStyle(a.StartArrowPenStyle);
    a.EndArrowPenStyle = PenStyleToGPenStyle(a.EndArrowPenStyle);
    dest.FunctionStyle.LineStyle = gpsSolid;
    dest.FunctionStyle.DashCap = gdCapSquare;
    ClampShapePointCounts(dest);
}

void ConvertGraphParam3DV20(const QByteArray &source, TGraphParam3D &dest)
{
    needConvertBytes(source, GraphParam3DV20Size);
    V20Reader reader(source);
    VisitGraphParam3D(dest, reader);

    // The old block keeps the camera's up vector where the angles are now.
    float upX = singleAt(source, 15772), upY = singleAt(source, 15776), upZ = singleAt(source, 15780);
    const float px = dest.CameraPosition[0], py = dest.CameraPosition[1], pz = dest.CameraPosition[2];
    OrthogonalizeUpVector(upX, upY, upZ, px, py, pz);
    CameraDirectionToAngles(dest.CameraAnglesTeta, dest.CameraAnglesPhi, px, py, pz);
    UpVectorToRollAngle(dest.CameraAnglesPsi, upX, upY, upZ, px, py, pz);

    // The show mode was one element; it is a set now.
    const uint8_t mode = uint8_t(source[17064]);
    dest.FunctionStyle3D.ShowMode = mode < 8 ? uint8_t(1u << mode) : uint8_t(0);

    ClampShapePointCounts(dest);
}

} // namespace jorvane
