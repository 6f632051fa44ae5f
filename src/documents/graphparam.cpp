/*
 * Turns graph parameter records into fixed-size little-endian blocks and back, checks the domains
 * that were read, and supplies the start-up values. For each record one Visit function lists the
 * stored fields with their byte offsets, and a writing or a reading visitor walks that same list,
 * so both directions share one layout. Reading a 2D or 3D record goes from block to scratch copy,
 * then point counts are clamped and domains checked before the caller's record is replaced.
 * Start-up values are built 2D first, because the 3D ones begin as a copy of them.
 */
#include "documents/graphparam.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "common/files/binaryfields.h"
#include "common/maths/planegeometry.h"
#include "common/maths/surfacegrid.h"

namespace jorvane {

namespace {

// ---- Little-endian access to a file form; the field list keeps every access in bounds,
// and a slip in it throws rather than writing past the record.

void checkRange(qsizetype size, int at, int width)
{
    // The sum is made in qsizetype so that a large offset cannot wrap around int. A text at 52 is
    // 100 wide and therefore needs a record of at least 152 bytes.
    if (at < 0 || width < 0 || qsizetype(at) + width > size)
        throw std::out_of_range("graph parameter field outside its record");
}

// Stores the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
void putU32(QByteArray &b, int at, uint32_t v)
{
    checkRange(b.size(), at, 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint32_t getU32(const QByteArray &b, int at)
{
    checkRange(b.size(), at, 4);
    uint32_t v = 0;
    // The cast to uint8_t comes first because char may be signed: a byte FF would otherwise widen
    // to FFFFFFFF and set the bits of the higher bytes too.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

void putU64(QByteArray &b, int at, uint64_t v)
{
    checkRange(b.size(), at, 8);
    for (int i = 0; i < 8; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

uint64_t getU64(const QByteArray &b, int at)
{
    checkRange(b.size(), at, 8);
    uint64_t v = 0;
    // Widened to 64 bits before the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

// Writes the fields into a zero-filled file form.
class BytesWriter : public TRecordFieldVisitor {
public:
    // The zero fill gives a value to the bytes that no field covers, such as 405 to 407 of the 2D
    // record, so equal fields produce equal blocks.
    explicit BytesWriter(int size) : bytes(size, '\0') {}
    QByteArray bytes;

    // Written strictly as 1 or 0, which matters because the reader takes 1 alone as true.
    void Bool(int at, bool &v) override { Byte1(at, v ? 1 : 0); }
    void Byte(int at, uint8_t &v) override { Byte1(at, v); }
    void Int(int at, int32_t &v) override { putU32(bytes, at, uint32_t(v)); }
    // The bits are copied, not converted, so negative zero and NaN survive a round trip unchanged.
    void Single(int at, float &v) override { putU32(bytes, at, std::bit_cast<uint32_t>(v)); }
    void Double(int at, double &v) override { putU64(bytes, at, std::bit_cast<uint64_t>(v)); }
    void Text(int at, TChar100 &v) override
    {
        checkRange(bytes.size(), at, 100);
        // The whole array is copied, including whatever stands after the text's end, so the field
        // keeps its fixed width.
        std::copy(v.begin(), v.end(), bytes.begin() + at);
    }
    // A QString takes the same 100-byte form as a TChar100: it is converted first, then stored by
    // the overload above.
    void Text(int at, QString &v) override
    {
        TChar100 field;
        StrToChar100(v, field);
        Text(at, field);
    }
    // A picture is an in-memory copy: its slot stays 0.
    void Picture(int at, QImage &) override { checkRange(bytes.size(), at, 4); }
    // No record member stands behind such a field; the value comes from the field list itself.
    void Fixed(int at, int32_t value) override { putU32(bytes, at, uint32_t(value)); }

private:
    void Byte1(int at, uint8_t v)
    {
        checkRange(bytes.size(), at, 1);
        bytes[at] = char(v);
    }
};

TChar100 char100(const QString &s)
{
    TChar100 field;
    StrToChar100(s, field);
    return field;
}

// ---- Shape kinds: where each kind's entry sits in the record, and its defaults.

struct ShapeKindRow {
    // The key of the row: ShapeKindLayout searches for it, and the field list and the defaults use
    // it as index into ShapeKinds. A kind without a row is neither stored nor given defaults from
    // this table.
    TBitMapObjectType Kind;
    // These are offsets from the start of the record, not from the start of the entry. Param is an
    // 8-byte value on a multiple of 8, which can leave a gap: the Height of botRoundRect at 1688
    // ends at 1692, and its Param starts at 1696.
    TShapeKindOffsets At;
    // Applied by SetGraphParam2DDefaults only; reading a file does not fall back to it.
    TShapeKindParam Default;
};

constexpr double Pi = 3.14159265358979323846;

// Offsets: CopyMode, Width, Height, Param, ParamSup (-1: none). Defaults: CopyMode, Width,
// Height, Param, ParamSup.
const ShapeKindRow ShapeKindRows[] = {
    {botRectangle, {1658, 1660, 1664, -1, -1}, {0, 150, 100, 0, 0}},
    {botSquare, {1668, 1672, 1676, -1, -1}, {0, 100, 100, 0, 0}},
    {botRoundRect, {1680, 1684, 1688, 1696, -1}, {0, 150, 100, 0.14, 0}},
    {botCross, {1704, 1708, 1712, 1720, -1}, {0, 100, 100, 0.4, 0}},
    {botCadre, {1728, 1732, 1736, 1744, -1}, {0, 150, 100, 0.14, 0}},
    {botRoundCadre, {1752, 1756, 1760, 1768, 1776}, {0, 150, 100, 0.14, 0.14}},
    {botPlaque, {1784, 1788, 1792, 1800, -1}, {0, 150, 100, 0.14, 0}},
    {botParall, {1808, 1812, 1816, 1824, -1}, {0, 150, 50, 50.0 / 150.0, 0}},
    {botTrapeze, {1832, 1836, 1840, 1848, -1}, {0, 100, 100, 0.5, 0}},
    {botLosange, {1856, 1860, 1864, 1872, -1}, {0, 100, 100, 0.5, 0}},
    {botHexagone, {1880, 1884, 1888, 1896, -1}, {0, 87, 100, 0.49862114075169595, 0}},
    {botHexagoneH, {1904, 1908, 1912, 1920, -1}, {0, 100, 87, 0.49862114075169595, 0}},
    {botOctogone, {1928, 1932, 1936, 1944, -1}, {0, 100, 100, 0.5857864376269049, 0}},
    {botDecagone, {1952, 1956, 1960, -1, -1}, {0, 95, 100, 0, 0}},
    {botQuadraStar, {1976, 1980, 1984, -1, -1}, {0, 100, 100, 0, 0}},
    {botPentaStar, {1988, 1992, 1996, -1, -1}, {0, 105, 100, 0, 0}},
    {botHexaStar, {2000, 2004, 2008, -1, -1}, {0, 87, 100, 0, 0}},
    {botOctoStar, {2012, 2016, 2020, -1, -1}, {0, 100, 100, 0, 0}},
    {botPentagone, {2024, 2028, 2032, -1, -1}, {0, 105, 100, 0, 0}},
    {botEllipse, {2036, 2040, 2044, -1, -1}, {0, 150, 50, 0, 0}},
    {botHeart, {2048, 2052, 2056, -1, -1}, {0, 150, 150, 0, 0}},
    {botMoon, {2060, 2064, 2068, 2072, -1}, {0, 50, 150, 0.3, 0}},
    {botCircle, {2080, 2084, 2088, -1, -1}, {0, 100, 100, 0, 0}},
    {botAnneau, {2092, 2096, 2100, 2104, -1}, {0, 100, 100, 1.0 / 3.0, 0}},
    {botArc, {2112, 2116, 2120, 2128, 2136}, {0, 100, 100, 0, Pi / 2}},
    {botCamembert, {2144, 2148, 2152, 2160, 2168}, {0, 100, 100, 0, 3 * Pi / 2}},
    {botRectTriangle, {2176, 2180, 2184, 2192, -1}, {0, 100, 100, 0, 0}},
    {botEquiTriangle, {2200, 2204, 2208, 2216, -1}, {0, 100, 87, 0.5, 0}},
    {botIsoTriangle, {2224, 2228, 2232, 2240, -1}, {0, 75, 110, 0.5, 0}},
    {botEquiTriangleH, {2248, 2252, 2256, 2264, -1}, {0, 75, 100, 0.5, 0}},
    {botIsoTriangleH, {2272, 2276, 2280, 2288, -1}, {0, 110, 75, 0.5, 0}},
    {botFreePolyLine, {2296, 2300, 2304, -1, -1}, {0, 100, 100, 0, 0}},
    {botFreeSPolyLine, {3916, 3920, 3924, -1, -1}, {0, 100, 100, 0, 0}},
    {botFreePolygon, {8772, 8776, 8780, -1, -1}, {0, 100, 100, 0, 0}},
    {botFreeSPolygon, {10388, 10392, 10396, -1, -1}, {0, 100, 100, 0, 0}},
    {botSphere, {15244, 15248, 15252, 15256, -1}, {0, 100, 100, -0.2, 0}},
    {botEllipso, {15264, 15268, 15272, 15280, -1}, {0, 100, 150, -0.2, 0}},
    {botCube, {15288, 15292, 15296, 15304, 15312}, {0, 150, 150, 0.7, Pi / 4}},
    {botParallelepipede, {15320, 15324, 15328, 15336, 15344}, {0, 200, 150, 0.55, Pi / 4}},
    {botCylindre, {15352, 15356, 15360, 15368, 15376}, {0, 75, 150, 0.3, 1}},
    {botCone, {15384, 15388, 15392, 15400, 15408}, {0, 75, 150, 0.25, 0.4}},
    {botDisk, {15416, 15420, 15424, 15432, 15440}, {0, 150, 75, 0.5, 0.2}},
};

// A negative offset means that the file has no such field for the kind. It is skipped in both
// directions, so on reading the member keeps the value it had: botRectangle, with -1 twice, leaves
// Param and ParamSup alone.
void visitShapeKind(TShapeKindParam &k, const TShapeKindOffsets &at, TRecordFieldVisitor &v)
{
    if (at.CopyMode >= 0) v.Byte(at.CopyMode, k.CopyMode);
    if (at.Width >= 0) v.Int(at.Width, k.Width);
    if (at.Height >= 0) v.Int(at.Height, k.Height);
    if (at.Param >= 0) v.Double(at.Param, k.Param);
    if (at.ParamSup >= 0) v.Double(at.ParamSup, k.ParamSup);
}

// Visits every slot up to Capacity, not just the first Count, because the block has a fixed size.
// A point takes 16 bytes, X then Y: in the list at 2312, point 3 has X at 2360 and Y at 2368. The
// count stands after the points, so countAt must equal at plus 16 times Capacity, as in 2312 +
// 1600 = 3912.
template <typename List>
void visitPoints(List &list, int at, int countAt, TRecordFieldVisitor &v)
{
    for (int i = 0; i < List::Capacity; ++i) {
        v.Double(at + 16 * i, list.Points[size_t(i)].X);
        v.Double(at + 16 * i + 8, list.Points[size_t(i)].Y);
    }
    v.Int(countAt, list.Count);
}

// A count read from a file can be any 32-bit number. A negative one becomes 0 and one that is too
// large becomes Capacity, which keeps later loops over Points inside the array.
template <typename List>
void clampCount(List &list)
{
    list.Count = std::clamp<int32_t>(list.Count, 0, List::Capacity);
}

// The offsets are absolute positions in the 2D record, so this list fits no other place. Texts are
// not aligned but the integers after them are: Text covers 1077 to 1176, and BkgColor starts at
// 1180.
void visitTextStyle(TTextStyleParam &t, TRecordFieldVisitor &v)
{
    v.Text(968, t.FontName);
    v.Int(1068, t.FontSize);
    v.Int(1072, t.FontColor);
    v.Byte(1076, t.FontStyle);
    v.Text(1077, t.Text);
    v.Int(1180, t.BkgColor);
    v.Byte(1184, t.MBkgStyle);
    v.Int(1188, t.BkgStyleColor);
    v.Int(1192, t.BkgStyleWidth);
    v.Bool(1196, t.BBkgColor);
    v.Int(1200, t.BorderColor);
    v.Bool(1204, t.BBorder);
    v.Int(1208, t.BorderWidth);
    v.Byte(1212, t.TextAlignement);
    v.Byte(1213, t.CopyMode);
    v.Bool(1214, t.Translucide);
    v.Single(1216, t.TranslucideStrength);
    v.Bool(1220, t.NiceImageRotation);
    v.Byte(1221, t.BorderStyle);
    v.Byte(1222, t.BorderDashCap);
    v.Byte(1223, t.BkgStyle);
    v.Bool(1224, t.BBkgBrushBitMapLocked);
    // The two pictures keep 4-byte slots although their pixels are not stored; dropping a slot
    // would break the layout that existing files follow.
    v.Picture(1228, t.BkgBrushBitMap);
    v.Picture(1232, t.TextureBitMap);
    v.Byte(1236, t.BkgGradStyle);
    v.Byte(1237, t.BkgGradColorType);
    v.Int(1240, t.BkgGradStartColor);
    v.Int(1244, t.BkgGradEndColor);
    v.Int(1248, t.BkgGradSup1Color);
    v.Int(1252, t.BkgGradSup2Color);
    v.Bool(1256, t.BBkgGradPropagateForm);
    v.Int(1260, t.TextureIndice);
    v.Text(1264, t.TextureName);
}

// Holds much the same settings as the text style but in another order, so an offset here cannot be
// had by shifting one from there. The font comes late: FontName covers 1545 to 1644 and FontSize
// follows at 1648.
void visitShapeStyle(TShapeStyleParam &s, TRecordFieldVisitor &v)
{
    v.Bool(1364, s.BBkgColor);
    v.Byte(1365, s.BkgStyle);
    v.Int(1368, s.BkgBrushColor);
    v.Byte(1372, s.BkgBrushStyle);
    v.Int(1376, s.BkgBrushStyleColor);
    v.Int(1380, s.BkgBrushStyleWidth);
    v.Bool(1384, s.BBkgBrushBitMapLocked);
    v.Picture(1388, s.BkgBrushBitMap);
    v.Picture(1392, s.TextureBitMap);
    v.Byte(1396, s.BkgGradStyle);
    v.Byte(1397, s.BkgGradColorType);
    v.Int(1400, s.BkgGradStartColor);
    v.Int(1404, s.BkgGradEndColor);
    v.Int(1408, s.BkgGradSup1Color);
    v.Int(1412, s.BkgGradSup2Color);
    v.Bool(1416, s.BBkgGradPropagateForm);
    v.Bool(1417, s.Translucide);
    v.Single(1420, s.TranslucideStrength);
    v.Bool(1424, s.NiceImageRotation);
    v.Byte(1425, s.BorderStyle);
    v.Byte(1426, s.BorderDashCap);
    v.Int(1428, s.TextureIndice);
    v.Text(1432, s.TextureName);
    v.Int(1532, s.BorderColor);
    v.Bool(1536, s.BBorder);
    v.Int(1540, s.BorderWidth);
    v.Byte(1544, s.CopyMode);
    v.Text(1545, s.FontName);
    v.Int(1648, s.FontSize);
    v.Int(1652, s.FontColor);
    v.Byte(1656, s.FontStyle);
    v.Byte(1657, s.TextAlignement);
}

// The two arrow ends have the same layout 20 bytes apart: StartArrowColor is at 15484 and
// EndArrowColor at 15504. A field added to one end would have to be matched in the other and would
// move what follows.
void visitArrowStyle(TArrowStyleParam &a, TRecordFieldVisitor &v)
{
    v.Int(15448, a.LineColor);
    v.Int(15452, a.LineWidth);
    v.Byte(15456, a.LinePenStyle);
    v.Byte(15457, a.LineDashCap);
    v.Double(15464, a.LastDirX);
    v.Double(15472, a.LastDirY);
    v.Int(15480, a.LastLength);
    v.Int(15484, a.StartArrowColor);
    v.Int(15488, a.StartArrowWidth);
    v.Byte(15492, a.StartArrowKind);
    v.Int(15496, a.StartArrowSize);
    v.Byte(15500, a.StartArrowPenStyle);
    v.Int(15504, a.EndArrowColor);
    v.Int(15508, a.EndArrowWidth);
    v.Byte(15512, a.EndArrowKind);
    v.Int(15516, a.EndArrowSize);
    v.Byte(15520, a.EndArrowPenStyle);
}

// Starts at 15521, the byte right after the last arrow field, with no gap between the two groups.
void visitFillZoneStyle(TFillZoneStyleParam &z, TRecordFieldVisitor &v)
{
    v.Byte(15521, z.BkgStyle);
    v.Int(15524, z.TextureIndice);
    v.Text(15528, z.TextureName);
    // Three reserved fields that files have always carried with these values.
    v.Fixed(15628, 0);
    // Bytes 15632 to 15635 receive 5, 0, 0, 0. The four bytes after them are not visited and keep
    // the zero fill, since BrushColor starts at 15640.
    v.Fixed(15632, 5);
    v.Int(15640, z.BrushColor);
    v.Int(15644, z.StyleColor);
    v.Int(15648, z.StyleWidth);
    v.Byte(15652, z.BrushStyle);
    v.Bool(15653, z.BBkgBrushBitMapLocked);
    v.Picture(15656, z.BkgBrushBitMap);
    v.Picture(15660, z.TextureBitMap);
    v.Byte(15664, z.BkgGradStyle);
    v.Byte(15665, z.BkgGradColorType);
    v.Int(15668, z.BkgGradStartColor);
    v.Int(15672, z.BkgGradEndColor);
    v.Int(15676, z.BkgGradSup1Color);
    v.Int(15680, z.BkgGradSup2Color);
    v.Bool(15684, z.BBkgGradPropagateForm);
}

// The last field ends at 15736, which is exactly where the 3D part begins, so the 2D list cannot
// grow at its end without colliding with it.
void visitFunctionStyle(TFunctionDefaults2D &f, TRecordFieldVisitor &v)
{
    v.Int(15688, f.Color);
    v.Int(15692, f.Width);
    v.Byte(15696, f.PenMode);
    v.Byte(15697, f.LineStyle);
    v.Byte(15698, f.DashCap);
    v.Byte(15700, f.PointShape);
    v.Int(15704, f.PointSize);
    v.Int(15708, f.PointColor);
    v.Byte(15712, f.ErrorStatStyle);
    v.Int(15716, f.ErrorStatColor);
    v.Byte(15720, f.ErrorSystUpStyle);
    v.Int(15724, f.ErrorSystUpColor);
    v.Byte(15728, f.ErrorSystDownStyle);
    v.Int(15732, f.ErrorSystDownColor);
}

// Begins at 17100, where the third grid entry ends. The bounds are stored as pairs of doubles, Re
// then Im, and each step count is followed by 4 unused bytes that bring the next double to a
// multiple of 8: NXStep at 17200, YMinRe at 17208.
void visitFunctionStyle3D(TFunctionDefaults3D &f, TRecordFieldVisitor &v)
{
    v.Int(17100, f.PointsColor3D);
    v.Single(17104, f.PointsSize3D);
    v.Int(17108, f.ErrorsColor3D);
    v.Single(17112, f.ErrorsWidth3D);
    v.Int(17116, f.PointsFinesseX);
    v.Int(17120, f.PointsFinesseY);
    v.Int(17124, f.WireFrameColor);
    v.Single(17128, f.WireFrameWidth);
    v.Int(17132, f.Color1);
    v.Int(17136, f.Color2);
    v.Int(17140, f.Color3);
    v.Int(17144, f.Color4);
    v.Byte(17148, f.ShowMode);
    v.Int(17152, f.WireFrameFinesseX);
    v.Int(17156, f.WireFrameFinesseY);
    v.Bool(17160, f.TextureBTransparent);
    v.Single(17164, f.TextureTransparence);
    v.Double(17168, f.XMinRe);
    v.Double(17176, f.XMinIm);
    v.Double(17184, f.XMaxRe);
    v.Double(17192, f.XMaxIm);
    v.Int(17200, f.NXStep);
    v.Double(17208, f.YMinRe);
    v.Double(17216, f.YMinIm);
    v.Double(17224, f.YMaxRe);
    v.Double(17232, f.YMaxIm);
    v.Int(17240, f.NYStep);
    v.Single(17244, f.ZMin);
    v.Single(17248, f.ZMax);
    v.Single(17252, f.XScale);
    v.Single(17256, f.YScale);
    v.Single(17260, f.ZScale);
    v.Single(17264, f.XOrigine);
    v.Single(17268, f.YOrigine);
    v.Single(17272, f.ZOrigine);
    v.Single(17276, f.PhiAngle);
    v.Single(17280, f.TetaAngle);
    v.Single(17284, f.PsiAngle);
    v.Byte(17288, f.BkgBrushStyle);
    v.Int(17292, f.BkgBrushStyleColor);
    v.Int(17296, f.BkgBrushStyleWidth);
    v.Int(17300, f.BkgBrushColor);
    v.Byte(17304, f.TextureModeFComposite3D);
    v.Byte(17305, f.TextureMappingModeFComposite3D);
    v.Byte(17306, f.GradientStyle);
    v.Int(17308, f.TextureIndice);
    // This name is a QString member, unlike the TChar100 texts of the axes, and so goes through
    // the converting overload; it still fills 100 bytes, up to BitMapAlignment at 17412.
    v.Text(17312, f.TextureName);
    v.Byte(17412, f.BitMapAlignment);
    v.Picture(17416, f.BitMap);
    v.Bool(17420, f.TextureBitMapShine);
    v.Bool(17421, f.TextureAdapteSize);
    v.Single(17424, f.BitMapXScale);
    v.Single(17428, f.BitMapYScale);
    v.Bool(17432, f.BitMapSizeLocked);
    v.Single(17436, f.TextureXScale);
    v.Single(17440, f.TextureYScale);
    v.Bool(17444, f.TextureSizeLocked);
}

} // namespace

// Covers the six lists of the 2D part, which a 3D record inherits. It has to run after each visit
// that reads from bytes, because the visitor stores the counts as they come.
void ClampShapePointCounts(TGraphParam2D &r)
{
    clampCount(r.FreePolyLinePoints);
    clampCount(r.FreeSPolyLinePoints);
    clampCount(r.FreeSPolyLineControls);
    clampCount(r.FreePolygonPoints);
    clampCount(r.FreeSPolygonPoints);
    clampCount(r.FreeSPolygonControls);
}

namespace {

// Runs before any field is visited, so short data throws while the record is still whole. It also
// makes the error a BinaryFieldError instead of the out_of_range that checkRange would raise.
// Longer data passes, and its surplus is ignored.
void needBytes(const QByteArray &bytes, int size)
{
    if (bytes.size() < size)
        throw BinaryFieldError(BinaryFieldError::Kind::EndOfData);
}

// Asks for the whole block in one read, before any value is judged, so the position in the stream
// does not depend on which check later fails.
QByteArray readParamBlock(BinaryReader &f, int size)
{
    QByteArray bytes(size, '\0');
    f.readBytes(bytes.data(), size);
    return bytes;
}

void writeBlock(BinaryWriter &f, const QByteArray &bytes)
{
    f.writeBytes(bytes.constData(), bytes.size());
}

} // namespace

// Searches the table row by row. A kind without a row gets the shared default entry, which is
// static like the table, so the returned reference stays valid for the whole run.
const TShapeKindOffsets &ShapeKindLayout(TBitMapObjectType kind)
{
    static const TShapeKindOffsets none;
    for (const ShapeKindRow &row : ShapeKindRows)
        if (row.Kind == kind)
            return row.At;
    return none;
}

// The offsets, not the order of the calls, decide where a field lies, so lines may be moved
// freely, but a changed offset or width makes existing files read wrongly. Take care with names
// that differ in case alone: xmin at 784 belongs to the reference domain and XMin at 848 to the
// current one.
void VisitGraphParam2D(TGraphParam2D &r, TRecordFieldVisitor &v)
{
    v.Bool(0, r.BShowRepere);
    // Name and style alternate without gaps: the name fills 1 to 100, the style byte is 101, and
    // the next name starts at 102.
    v.Text(1, r.POLNAME_GRAPH_AXEX);
    v.Byte(101, r.POLSTYLE_GRAPH_AXEX);
    v.Text(102, r.POLNAME_GRAPH_AXEY);
    v.Byte(202, r.POLSTYLE_GRAPH_AXEY);
    v.Text(203, r.POLNAME_GRAPH_AXEXLABEL);
    v.Byte(303, r.POLSTYLE_GRAPH_AXEXLABEL);
    v.Text(304, r.POLNAME_GRAPH_AXEYLABEL);
    v.Byte(404, r.POLSTYLE_GRAPH_AXEYLABEL);
    v.Int(408, r.GraphBackColor);
    v.Bool(412, r.BAxeX);
    v.Int(416, r.GraphAxeXColor);
    v.Int(420, r.AxeXThickness);
    v.Bool(424, r.BAxeY);
    v.Int(428, r.GraphAxeYColor);
    v.Int(432, r.AxeYThickness);
    // 436 to 443: kept from an old layout, never read; written as 0.
    v.Bool(444, r.BLabelX);
    v.Int(448, r.LabelXHeight);
    v.Int(452, r.LabelXColor);
    v.Int(456, r.LabelXThickness);
    v.Bool(460, r.BLabelXValues);
    v.Int(464, r.DXLabelX);
    v.Int(468, r.DYLabelX);
    v.Int(472, r.LabelValXSize);
    v.Int(476, r.LabelValXColor);
    v.Byte(480, r.LabelValXPolStyle);
    v.Int(484, r.LabelAxeXSize);
    v.Int(488, r.LabelAxeXColor);
    v.Byte(492, r.LabelAxeXPolStyle);
    v.Int(496, r.LabelAxeXDX);
    v.Int(500, r.LabelAxeXDY);
    v.Text(504, r.LabelAxeXValue);
    v.Bool(604, r.BLabelY);
    v.Int(608, r.LabelYWidth);
    v.Int(612, r.LabelYColor);
    v.Int(616, r.LabelYThickness);
    v.Bool(620, r.BLabelYValues);
    v.Int(624, r.DXLabelY);
    v.Int(628, r.DYLabelY);
    v.Int(632, r.LabelValYSize);
    v.Int(636, r.LabelValYColor);
    v.Byte(640, r.LabelValYPolStyle);
    v.Int(644, r.LabelAxeYSize);
    v.Int(648, r.LabelAxeYColor);
    v.Byte(652, r.LabelAxeYPolStyle);
    v.Int(656, r.LabelAxeYDX);
    v.Int(660, r.LabelAxeYDY);
    v.Text(664, r.LabelAxeYValue);
    v.Byte(764, r.GraduationsXType);
    v.Byte(765, r.GraduationsYType);
    v.Bool(766, r.BGrid);
    v.Byte(767, r.GridStyle);
    v.Int(768, r.GridWidth);
    v.Int(772, r.GridColor);
    v.Int(776, r.ZoomIndex);
    v.Double(784, r.xmin);
    v.Double(792, r.xmax);
    v.Double(800, r.ymin);
    v.Double(808, r.ymax);
    v.Double(816, r.xincrement);
    v.Double(824, r.yincrement);
    v.Double(832, r.xscalestore);
    v.Double(840, r.yscalestore);
    v.Double(848, r.XMin);
    v.Double(856, r.XMax);
    v.Double(864, r.YMin);
    v.Double(872, r.YMax);
    v.Double(880, r.DX);
    v.Double(888, r.DY);
    v.Bool(896, r.BZoomed);
    v.Bool(897, r.BZoomDrawing);
    v.Bool(898, r.BZoomReset);
    v.Bool(899, r.BZoomFixed);
    v.Double(904, r.ZoomFactor);
    v.Double(912, r.ZoomPersoFactor);
    v.Double(920, r.PrevXMin);
    v.Double(928, r.PrevXMax);
    v.Double(936, r.PrevYMin);
    v.Double(944, r.PrevYMax);
    v.Double(952, r.PrevDX);
    v.Double(960, r.PrevDY);
    visitTextStyle(r.TextStyle, v);
    visitShapeStyle(r.ShapeStyle, v);
    // The table supplies both the index and the offsets, so a new row is stored without any change
    // here.
    for (const ShapeKindRow &row : ShapeKindRows)
        visitShapeKind(r.ShapeKinds[row.Kind], row.At, v);
    // The point lists lie in the gaps that the shape table leaves. The entry of botFreePolyLine
    // ends at 2308, its points and count cover 2312 to 3915, and botFreeSPolyLine starts at 3916.
    visitPoints(r.FreePolyLinePoints, 2312, 3912, v);
    visitPoints(r.FreeSPolyLinePoints, 3928, 5528, v);
    // The control lists are longer than the point lists: (8768 - 5536) / 16 gives 202 points,
    // against 100 for the others.
    visitPoints(r.FreeSPolyLineControls, 5536, 8768, v);
    visitPoints(r.FreePolygonPoints, 8784, 10384, v);
    visitPoints(r.FreeSPolygonPoints, 10400, 12000, v);
    visitPoints(r.FreeSPolygonControls, 12008, 15240, v);
    visitArrowStyle(r.ArrowStyle, v);
    visitFillZoneStyle(r.FillZoneStyle, v);
    visitFunctionStyle(r.FunctionStyle, v);
}

// Lists what a 3D record has beyond the 2D one. Each repeated group is a run of three equal
// entries, and the next group starts where the run ends, so enlarging one entry would shift the
// rest of the record.
void VisitGraphParam3DPart(TGraphParam3D &r, TRecordFieldVisitor &v)
{
    // Three vectors of three floats, 12 bytes each: component 1 of CameraPosition is at 15748 + 4
    // = 15752.
    for (int i = 0; i < 3; ++i) {
        v.Single(15736 + 4 * i, r.TargetPosition[size_t(i)]);
        v.Single(15748 + 4 * i, r.CameraPosition[size_t(i)]);
        v.Single(15760 + 4 * i, r.CameraDirection[size_t(i)]);
    }
    v.Single(15772, r.CameraAnglesTeta);
    v.Single(15776, r.CameraAnglesPhi);
    v.Single(15780, r.CameraAnglesPsi);
    v.Single(15784, r.CameraScale);
    v.Single(15788, r.LightSourceConstAttenuation);
    v.Single(15792, r.LightSourcex);
    v.Single(15796, r.LightSourcey);
    v.Single(15800, r.LightSourcez);
    v.Single(15804, r.LightSourcepx);
    v.Single(15808, r.LightSourcepy);
    v.Single(15812, r.LightSourcepz);
    v.Bool(15816, r.LightSourceShining);
    v.Int(15820, r.LightSourceDiffuseColor);
    v.Byte(15824, r.LightSourceLightStyle);
    for (int i = 0; i < 3; ++i) {
        TGraph3DAxis &a = r.Axes[size_t(i)];
        // Entries of 12 bytes at 15828, 15840 and 15852; the run ends at 15864, the base of the
        // next group.
        const int at = 15828 + 12 * i;
        v.Bool(at, a.Visible);
        v.Int(at + 4, a.Color);
        v.Int(at + 8, a.Thick);
    }
    for (int i = 0; i < 3; ++i) {
        TGraph3DGradAxis &g = r.GradAxes[size_t(i)];
        // Entries of 36 bytes: Min of the second axis is at 15864 + 36 + 20 = 15920.
        const int at = 15864 + 36 * i;
        v.Bool(at, g.Visible);
        v.Int(at + 4, g.Length);
        v.Int(at + 8, g.Thick);
        v.Byte(at + 12, g.GradType);
        v.Int(at + 16, g.Color);
        v.Single(at + 20, g.Min);
        v.Single(at + 24, g.Max);
        v.Single(at + 28, g.Step);
        v.Bool(at + 32, g.BothSide);
    }
    for (int i = 0; i < 3; ++i) {
        TGraph3DAxisLabels &l = r.LabelsAxes[size_t(i)];
        // Entries of 120 bytes. The name starts at the odd offset 1 and ends just before Style at
        // 101; two unused bytes then bring Size to 104.
        const int at = 15972 + 120 * i;
        v.Bool(at, l.Visible);
        v.Text(at + 1, l.PolName);
        v.Byte(at + 101, l.Style);
        v.Int(at + 104, l.Size);
        v.Int(at + 108, l.DX);
        v.Int(at + 112, l.DY);
        v.Int(at + 116, l.Color);
    }
    for (int i = 0; i < 3; ++i) {
        TGraph3DGradLabAngles &g = r.GradLabAngles[size_t(i)];
        const int at = 16332 + 12 * i;
        v.Single(at, g.GradTeta);
        v.Single(at + 4, g.LabPhi);
        v.Single(at + 8, g.LabPsi);
    }
    for (int i = 0; i < 3; ++i) {
        TGraph3DAxisText &t = r.TextAxes[size_t(i)];
        // Entries of 228 bytes with two texts each, so the third axis starts at 16368 + 456 =
        // 16824 and the run ends at 17052.
        const int at = 16368 + 228 * i;
        v.Text(at, t.Value);
        v.Bool(at + 100, t.Visible);
        v.Text(at + 101, t.PolName);
        v.Byte(at + 201, t.Style);
        v.Int(at + 204, t.Size);
        v.Int(at + 208, t.DX);
        v.Int(at + 212, t.DY);
        v.Int(at + 216, t.Color);
        v.Single(at + 220, t.Phi);
        v.Single(at + 224, t.Psi);
    }
    for (int i = 0; i < 3; ++i) {
        TGraph3DGrid &g = r.Grids[size_t(i)];
        // Entries of 16 bytes; the third ends at 17100, the first offset of the 3D function style.
        const int at = 17052 + 16 * i;
        v.Bool(at, g.Visible);
        v.Int(at + 4, g.Thick);
        v.Single(at + 8, g.PositionAlongPerpAxe);
        v.Int(at + 12, g.Color);
    }
    visitFunctionStyle3D(r.FunctionStyle3D, v);
}

// The 3D form is the 2D layout with more behind it, so its fields below 15736 lie where they do in
// a 2D block. Both lists use absolute offsets and can share one visitor.
void VisitGraphParam3D(TGraphParam3D &r, TRecordFieldVisitor &v)
{
    VisitGraphParam2D(r, v);
    VisitGraphParam3DPart(r, v);
}

// A block of its own, written and read apart from the 3D record, so its offsets count from 0
// again.
void VisitGraphParam3DExt(TGraphParam3DExt &r, TRecordFieldVisitor &v)
{
    v.Byte(0, r.ProjectionMode);
}

// Offsets count from 0 in this separate block. The texture name comes last and covers 52 to 151.
void VisitGraphBackgroundParam(TGraphBackgroundParam &r, TRecordFieldVisitor &v)
{
    v.Bool(0, r.BKG_BKG);
    v.Byte(1, r.BKGSTYLE_BKG);
    v.Int(4, r.BKGBRUSHCOLOR_BKG);
    v.Byte(8, r.BKGBRUSHSTYLE_BKG);
    v.Int(12, r.BKGBRUSHSTYLECOLOR_BKG);
    v.Int(16, r.BKGBRUSHSTYLEWIDTH_BKG);
    v.Picture(20, r.BrushBitMap);
    v.Picture(24, r.TextureBitMap);
    v.Byte(28, r.BKGGRADSTYLE_BKG);
    v.Byte(29, r.BKGGRADCOLORTYPE_BKG);
    v.Int(32, r.BKGGRADSTARTCOLOR_BKG);
    v.Int(36, r.BKGGRADENDCOLOR_BKG);
    v.Int(40, r.BKGGRADSUP1COLOR_BKG);
    v.Int(44, r.BKGGRADSUP2COLOR_BKG);
    v.Int(48, r.TEXTUREINDICE_BKG);
    v.Text(52, r.TEXTURENAME_BKG);
}

// ---- Reader

int TRecordBytesReader::Source(int at, int width) const
{
    // Here a field is read from its own offset, and one outside the bytes throws. The readers
    // below also accept a negative answer, which means that the source has no such field and the
    // member keeps its value.
    checkRange(bytes_.size(), at, width);
    return at;
}

void TRecordBytesReader::Bool(int at, bool &v)
{
    const int from = Source(at, 1);
    // Exactly 1 is true; 0, 2 and 255 alike are read as false.
    if (from >= 0)
        v = uint8_t(bytes_[from]) == 1;
}

void TRecordBytesReader::Byte(int at, uint8_t &v)
{
    const int from = Source(at, 1);
    if (from >= 0)
        v = uint8_t(bytes_[from]);
}

void TRecordBytesReader::Int(int at, int32_t &v)
{
    const int from = Source(at, 4);
    // The unsigned bits are reinterpreted in two's complement: FF FF FF FF becomes -1.
    if (from >= 0)
        v = int32_t(getU32(bytes_, from));
}

void TRecordBytesReader::Single(int at, float &v)
{
    const int from = Source(at, 4);
    // Any bit pattern is taken here, infinities and NaN included; rejecting them is left to
    // CheckGraphDomains, for the values it covers.
    if (from >= 0)
        v = std::bit_cast<float>(getU32(bytes_, from));
}

void TRecordBytesReader::Double(int at, double &v)
{
    const int from = Source(at, 8);
    if (from >= 0)
        v = std::bit_cast<double>(getU64(bytes_, from));
}

void TRecordBytesReader::Text(int at, TChar100 &v)
{
    const int from = Source(at, 100);
    if (from < 0)
        return;
    // Source answered for the offset in the layout; this check guards the offset actually read,
    // should the two differ.
    checkRange(bytes_.size(), from, 100);
    std::copy_n(bytes_.constData() + from, 100, reinterpret_cast<char *>(v.data()));
}

void TRecordBytesReader::Text(int at, QString &v)
{
    // This call only asks whether the field is present. The overload called below asks Source
    // again with the same offset and does the copying; the zeroed buffer gives the conversion
    // defined input in any case.
    if (Source(at, 100) < 0)
        return;
    TChar100 field{};
    Text(at, field);
    v = Char100ToStr(field);
}

// A reference read from a file means nothing here: the record holds no picture.
void TRecordBytesReader::Picture(int at, QImage &v)
{
    // The 4 bytes are ignored, and a picture that the record held before reading is dropped
    // instead of surviving next to the style just read.
    if (Source(at, 4) >= 0)
        v = QImage();
}

// ---- File forms

QByteArray GraphParam2DToBytes(const TGraphParam2D &r)
{
    // The visitor takes fields by non-const reference because the reader must assign to them,
    // which is why a const record needs the cast below. The size passed here fixes the length of
    // the block, whatever the fields contain.
    BytesWriter w(GraphParam2DSize);
    VisitGraphParam2D(const_cast<TGraphParam2D &>(r), w); // the writer changes nothing
    return w.bytes;
}

QByteArray GraphParam3DToBytes(const TGraphParam3D &r)
{
    BytesWriter w(GraphParam3DSize);
    VisitGraphParam3D(const_cast<TGraphParam3D &>(r), w);
    return w.bytes;
}

QByteArray GraphParam3DExtToBytes(const TGraphParam3DExt &r)
{
    BytesWriter w(GraphParam3DExtSize);
    VisitGraphParam3DExt(const_cast<TGraphParam3DExt &>(r), w);
    return w.bytes;
}

QByteArray GraphBackgroundParamToBytes(const TGraphBackgroundParam &r)
{
    BytesWriter w(GraphBackgroundParamSize);
    VisitGraphBackgroundParam(const_cast<TGraphBackgroundParam &>(r), w);
    return w.bytes;
}

// Overwrites the listed fields of r and leaves other members as they were. The point counts are
// brought into range here, but the domains are not judged: a caller that starts from raw bytes
// must call CheckGraphDomains itself, as ReadGraphParam2D does.
void GraphParam2DFromBytes(const QByteArray &bytes, TGraphParam2D &r)
{
    needBytes(bytes, GraphParam2DSize);
    TRecordBytesReader reader(bytes);
    VisitGraphParam2D(r, reader);
    ClampShapePointCounts(r);
}

// One clamp is enough, since the point lists belong to the inherited 2D part.
void GraphParam3DFromBytes(const QByteArray &bytes, TGraphParam3D &r)
{
    needBytes(bytes, GraphParam3DSize);
    TRecordBytesReader reader(bytes);
    VisitGraphParam3D(r, reader);
    ClampShapePointCounts(r);
}

// Neither a clamp nor a domain check follows, because the only field is one byte; its value is
// passed on as read.
void GraphParam3DExtFromBytes(const QByteArray &bytes, TGraphParam3DExt &r)
{
    needBytes(bytes, GraphParam3DExtSize);
    TRecordBytesReader reader(bytes);
    VisitGraphParam3DExt(r, reader);
}

void GraphBackgroundParamFromBytes(const QByteArray &bytes, TGraphBackgroundParam &r)
{
    needBytes(bytes, GraphBackgroundParamSize);
    TRecordBytesReader reader(bytes);
    VisitGraphBackgroundParam(r, reader);
}

void WriteGraphParam2D(BinaryWriter &f, const TGraphParam2D &r)
{
    writeBlock(f, GraphParam2DToBytes(r));
}

namespace {

void requireDomain(bool sound)
{
    if (!sound)
        throw BinaryFieldError(BinaryFieldError::Kind::BadValue);
}

void checkBounds(double low, double high)
{
    // Comparisons alone would let infinities through, and two finite bounds can still be too far
    // apart: from -1e308 to 1e308 the width overflows to infinity and is refused. Equal or
    // reversed bounds and NaN are refused too.
    requireDomain(std::isfinite(low) && std::isfinite(high) && low < high && std::isfinite(high - low));
}

void checkStep(double step)
{
    // Refuses zero, negative, infinite and NaN steps.
    requireDomain(std::isfinite(step) && step > 0);
}

} // namespace

// Checks the current domain and the reference domain alike, since both come from the file. The
// first unsound value throws BadValue; the record itself is not changed or repaired.
void CheckGraphDomains(const TGraphParam2D &r)
{
    checkBounds(r.XMin, r.XMax);
    checkBounds(r.YMin, r.YMax);
    checkBounds(r.xmin, r.xmax);
    checkBounds(r.ymin, r.ymax);
    for (double step : {r.DX, r.DY, r.xincrement, r.yincrement})
        checkStep(step);
}

void CheckGraphDomains(const TGraphParam3D &r)
{
    // The cast selects the 2D overload; without it the call would resolve to this same function
    // and never return.
    CheckGraphDomains(static_cast<const TGraphParam2D &>(r));
    for (const std::array<float, 3> *v : {&r.TargetPosition, &r.CameraPosition, &r.CameraDirection})
        for (float x : *v)
            requireDomain(std::isfinite(x));
    // Only finiteness is required here, so angles of either sign and of any size pass.
    for (float x : {r.CameraAnglesTeta, r.CameraAnglesPhi, r.CameraAnglesPsi, r.CameraScale})
        requireDomain(std::isfinite(x));
    // The domain a new surface takes.
    const TFunctionDefaults3D &d = r.FunctionStyle3D;
    // Bounds and step count are judged together for each direction, using the real parts.
    requireDomain(SoundStepCount(d.XMinRe, d.XMaxRe, d.NXStep) && SoundStepCount(d.YMinRe, d.YMaxRe, d.NYStep));
}

void ReadGraphParam2D(BinaryReader &f, TGraphParam2D &r)
{
    // Works on a copy for two reasons: members outside the file layout keep their values from r,
    // and a throw from the read or the checks leaves r as it was.
    TGraphParam2D read = r;
    GraphParam2DFromBytes(readParamBlock(f, GraphParam2DSize), read);
    CheckGraphDomains(read);
    // The last step, reached when the block was complete and its domains sound.
    r = std::move(read);
}

void WriteGraphParam3D(BinaryWriter &f, const TGraphParam3D &r)
{
    writeBlock(f, GraphParam3DToBytes(r));
}

void ReadGraphParam3D(BinaryReader &f, TGraphParam3D &r)
{
    // Same scheme as the 2D reader: the copy carries over what the layout does not list, and r
    // changes after the checks pass. CheckGraphDomains resolves to the 3D overload here, which
    // covers the camera and the surface domain as well.
    TGraphParam3D read = r;
    GraphParam3DFromBytes(readParamBlock(f, GraphParam3DSize), read);
    CheckGraphDomains(read);
    r = std::move(read);
}

void WriteGraphParam3DExt(BinaryWriter &f, const TGraphParam3DExt &r)
{
    writeBlock(f, GraphParam3DExtToBytes(r));
}

void ReadGraphParam3DExt(BinaryReader &f, TGraphParam3DExt &r)
{
    // No scratch copy is needed: the block is read and its length checked before the one field of
    // r is assigned.
    GraphParam3DExtFromBytes(readParamBlock(f, GraphParam3DExtSize), r);
}

// ---- Defaults

QString GraphFontDefault(bool microsoftSansSerifInstalled)
{
    return microsoftSansSerifInstalled ? QStringLiteral("Microsoft Sans Serif")
                                       : QStringLiteral("MS Sans Serif");
}

void SetGraphBackgroundDefaults(TGraphBackgroundParam &r, TAddColorHook addColor)
{
    // The member initialisers of the type supply the values, and anything set earlier is
    // discarded, pictures included.
    r = TGraphBackgroundParam();
    // The hook is optional; an empty one is skipped.
    if (addColor)
        addColor(r.BKGBRUSHSTYLECOLOR_BKG);
}

void SetGraphParam2DDefaults(TGraphParam2D &r, const QString &fontDefault, TAddColorHook addColor)
{
    // Starts from a fresh record, so the lines below set only what differs from the type's own
    // initialisers or depends on the font.
    r = TGraphParam2D();
    const TChar100 font = char100(fontDefault);
    r.POLNAME_GRAPH_AXEX = font;
    r.POLNAME_GRAPH_AXEY = font;
    r.POLNAME_GRAPH_AXEXLABEL = font;
    r.POLNAME_GRAPH_AXEYLABEL = font;
    r.LabelAxeXValue = char100(QStringLiteral("X"));
    r.LabelAxeYValue = char100(QStringLiteral("F(X)"));
    // The current domain starts as the reference one.
    r.XMin = r.xmin;
    r.XMax = r.xmax;
    r.YMin = r.ymin;
    r.YMax = r.ymax;
    r.DX = r.xincrement;
    r.DY = r.yincrement;

    r.TextStyle.FontName = font;
    r.TextStyle.Text = char100(QStringLiteral("texte"));
    r.ShapeStyle.FontName = font;
    // Hands over the three style colours of the 2D record; the background record passes its own in
    // SetGraphBackgroundDefaults.
    if (addColor) {
        addColor(r.TextStyle.BkgStyleColor);
        addColor(r.ShapeStyle.BkgBrushStyleColor);
        addColor(r.FillZoneStyle.StyleColor);
    }

    // Copies the default size and parameters of each row; for botArc that is 100 by 100, with 0
    // and Pi / 2.
    for (const ShapeKindRow &row : ShapeKindRows)
        r.ShapeKinds[row.Kind] = row.Default;
    // Six corners within 0 to 1 on both axes: a square whose sides at Y 0 and Y 1 are pushed
    // inwards at X 0.5, to 0.3 and 0.7.
    static const TDPoint sixPoints[6] = {{0, 0}, {0.5, 0.3}, {1, 0}, {1, 1}, {0.5, 0.7}, {0, 1}};
    // The same outline goes to the four point lists, and Count must match the number of points
    // copied. The two control lists are not filled here and stay as the fresh record has them.
    for (TShapePointList *list : {&r.FreePolyLinePoints, &r.FreeSPolyLinePoints,
                                  &r.FreePolygonPoints, &r.FreeSPolygonPoints}) {
        std::copy(std::begin(sixPoints), std::end(sixPoints), list->Points.begin());
        list->Count = 6;
    }

    TFunctionDefaults2D &f = r.FunctionStyle;
    f = TFunctionDefaults2D();
    f.Color = clBlack;
    f.Width = 1;
    f.PenMode = 0;
    f.LineStyle = gpsSolid;
    f.DashCap = gdCapSquare;
    f.PointShape = 1;
    f.PointSize = 2;
    f.PointColor = clBlack;
    f.ErrorStatStyle = 0;
    f.ErrorStatColor = clBlack;
    f.ErrorSystUpStyle = 1;
    f.ErrorSystUpColor = clBlack;
    f.ErrorSystDownStyle = 1;
    f.ErrorSystDownColor = clBlack;
}

void SetGraphParam3DDefaults(TGraphParam3D &r, const TGraphParam2D &defaults2D,
                             const QString &fontDefault)
{
    // The order matters: the fresh record clears the 3D members, the assignment through the base
    // reference then replaces just the 2D part, and the 3D values that differ come after it.
    // defaults2D must therefore be filled in already.
    r = TGraphParam3D();
    static_cast<TGraphParam2D &>(r) = defaults2D;
    // Both domains are set together so that the current one starts equal to the reference one. The
    // increments are not touched and keep the values copied from defaults2D.
    r.xmin = r.XMin = -1;
    r.xmax = r.XMax = 1;
    r.ymin = r.YMin = -1;
    r.ymax = r.YMax = 1;
    r.FunctionStyle.Color = clBlue;

    // The viewpoint angles are computed from this position a few lines below, so it has to be set
    // first. The point is about 12.8 from the origin, its direction about 62 degrees from the z
    // axis.
    r.CameraPosition = {8, 8, 6};
    r.CameraDirection = {1, 0, 0};
    // The viewpoint angles of the camera position: teta from the z axis, phi about it.
    ComputeTetaPhiFromPosition(r.CameraAnglesTeta, r.CameraAnglesPhi, r.CameraPosition[0],
                               r.CameraPosition[1], r.CameraPosition[2]);
    r.CameraAnglesPsi = 0;
    r.CameraScale = 1;
    r.LightSourceConstAttenuation = 1.1f;
    // Given as a bit pattern, so the stored float has exactly these bits and is not rounded from a
    // decimal number.
    r.LightSourcez = std::bit_cast<float>(uint32_t(0x54CB2191));
    r.LightSourcepz = -1;
    r.LightSourceShining = true;
    r.LightSourceDiffuseColor = clWhite;
    r.LightSourceLightStyle = 1;
    const TColor axisColors[3] = {clRed, clLime, clBlue};
    const char *axisNames[3] = {"X", "Y", "Z"};
    // The value -4 equals the Min of the graduated axes set in the loop; the third grid lies at 0
    // instead.
    const float gridPositions[3] = {-4, -4, 0};
    const TChar100 font = char100(fontDefault);
    for (size_t i = 0; i < 3; ++i) {
        // The values are positional: visible, colour, thickness. The grid entry at the end of this
        // loop takes visible, thickness, position, colour, so the two lists cannot be copied from
        // one another.
        r.Axes[i] = {true, axisColors[i], 1};
        TGraph3DGradAxis &g = r.GradAxes[i];
        g.Visible = true;
        g.Length = 15;
        g.Thick = 1;
        g.GradType = 0;
        g.Color = axisColors[i];
        g.Min = -4;
        g.Max = 4;
        // From -4 to 4 in steps of 0.4 makes 20 intervals.
        g.Step = 0.4f;
        TGraph3DAxisLabels &l = r.LabelsAxes[i];
        l.Visible = false;
        l.PolName = font;
        l.Size = 8;
        l.Color = axisColors[i];
        TGraph3DAxisText &t = r.TextAxes[i];
        t.Value = char100(QString::fromLatin1(axisNames[i]));
        t.Visible = true;
        t.PolName = font;
        t.Size = 16;
        t.DX = 10;
        t.Color = axisColors[i];
        r.Grids[i] = {false, 1, gridPositions[i], axisColors[i]};
    }

    TFunctionDefaults3D &f = r.FunctionStyle3D;
    f.PointsColor3D = clBlack;
    f.PointsSize3D = 1;
    f.ErrorsColor3D = clBlack;
    f.ErrorsWidth3D = 1;
    f.PointsFinesseX = 1;
    f.PointsFinesseY = 1;
    f.WireFrameColor = clBlack;
    f.WireFrameWidth = 1;
    f.Color1 = clBlue;
    f.Color2 = clLime;
    f.Color3 = clFuchsia;
    f.Color4 = clYellow;
    f.ShowMode = 1;
    f.WireFrameFinesseX = 1;
    f.WireFrameFinesseY = 1;
    f.TextureBTransparent = false;
    f.TextureTransparence = 0.5f;
    f.XMinRe = -4;
    f.XMaxRe = 4;
    // With the bounds -4 and 4 this gives a spacing of 8 / 40 = 0.2 in X, and the Y values below
    // do the same. ReadGraphParam3D tests these bounds and counts when a record is loaded, so keep
    // them consistent.
    f.NXStep = 40;
    f.YMinRe = -4;
    f.YMaxRe = 4;
    f.NYStep = 40;
    f.ZMin = -1;
    f.ZMax = 1;
    f.XScale = f.YScale = f.ZScale = 1;
    f.BkgBrushStyle = 0;
    f.BkgBrushStyleColor = clBlue;
    f.BkgBrushStyleWidth = 1;
    f.BkgBrushColor = clLime;
    f.TextureModeFComposite3D = tmfGrad;
    f.TextureMappingModeFComposite3D = mtmmUser;
    f.GradientStyle = tgsfGradXY;
    f.TextureIndice = -1;
    f.TextureName.clear();
    f.BitMapAlignment = tbafTopLeft;
    f.BitMap = QImage();
    f.TextureBitMapShine = true;
    f.TextureAdapteSize = true;
    f.BitMapXScale = f.BitMapYScale = 1;
    f.BitMapSizeLocked = true;
    f.TextureXScale = f.TextureYScale = 1;
    f.TextureSizeLocked = true;
}

// Assigning a null QImage gives up this record's share of the pixels; they are freed once no other
// copy refers to them. The styles, names and texture indices are kept.
void FreeGraphParamPictures(TGraphParam2D &r)
{
    r.TextStyle.BkgBrushBitMap = QImage();
    r.TextStyle.TextureBitMap = QImage();
    r.ShapeStyle.BkgBrushBitMap = QImage();
    r.ShapeStyle.TextureBitMap = QImage();
    r.FillZoneStyle.BkgBrushBitMap = QImage();
    r.FillZoneStyle.TextureBitMap = QImage();
}

// The default records must be complete before the copies below are taken, and GraphParamDefault
// before the 3D defaults that start from it. Calling it again overwrites the working records and
// the clones.
void GraphParamState::Initialize(const QString &fontDefault, TAddColorHook addColor)
{
    SetGraphBackgroundDefaults(GraphBackgroundDefault, addColor);
    SetGraphParam2DDefaults(GraphParamDefault, fontDefault, addColor);
    SetGraphParam3DDefaults(GraphParam3DDefault, GraphParamDefault, fontDefault);
    GraphParam3DExtDefault = TGraphParam3DExt();
    // Assigned from right to left: the working record takes the defaults, then the clone takes the
    // working record. After that they are separate records, and a change to one does not reach the
    // other.
    GraphBackgroundClone = GraphBackground = GraphBackgroundDefault;
    GraphParamClone = GraphParam = GraphParamDefault;
    GraphParam3DClone = GraphParam3D = GraphParam3DDefault;
    GraphParam3DExtClone = GraphParam3DExt = GraphParam3DExtDefault;
}

// Takes the pictures of the 2D style groups out of the four graph records; colours, texts and
// domains remain readable afterwards.
void GraphParamState::Finalize()
{
    FreeGraphParamPictures(GraphParam);
    FreeGraphParamPictures(GraphParamClone);
    FreeGraphParamPictures(GraphParam3D);
    FreeGraphParamPictures(GraphParam3DClone);
}

// The one shared state, created on the first call. Until Initialize has run it holds no defaults
// from this code, so that call must come before the records are used.
GraphParamState &graphParams()
{
    static GraphParamState state;
    return state;
}

} // namespace jorvane
