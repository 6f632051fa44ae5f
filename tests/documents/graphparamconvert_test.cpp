#include <gtest/gtest.h>

#include <QImage>
#include <bit>
#include <cmath>

#include "documents/graphparamconvert.h"

using namespace jorvane;

namespace {

void putInt(QByteArray &b, int at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

void putSingle(QByteArray &b, int at, float v)
{
    putInt(b, at, std::bit_cast<int32_t>(v));
}

void putDouble(QByteArray &b, int at, double v)
{
    const uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b[at + i] = char((u >> (8 * i)) & 0xFF);
}

TGraphParam2D defaults2D()
{
    TGraphParam2D r;
    SetGraphParam2DDefaults(r, GraphFontDefault(true));
    return r;
}

} // namespace

TEST(ConvertGraphParamV10, FieldsLandAtTheirShiftedPlacesAndLaterFieldsKeepTheDestination)
{
    QByteArray old(GraphParamV10Size, char(0x7F)); // every byte set: the absent fields must not move
    putDouble(old, 784, -3.5);      // xmin, unshifted
    putInt(old, 1260 - 12, 42);     // TextureIndice of the text style: 1.0 1248 -> 1260
    putInt(old, 1408, 7);           // TextureIndice of the shape style: +20
    putDouble(old, 1672, 0.25);     // Param of botRoundRect: +24
    putInt(old, 488, 0x00AA00);     // LabelAxeXColor, also the source of LabelXColor
    putInt(old, 452, 0x0000AA);
    putInt(old, 628, 17);           // DYLabelY, also the source of DYLabelX
    QByteArray font("Courier New");
    font.append('\0');
    old.replace(304, font.size(), font); // POLNAME_GRAPH_AXEYLABEL
    putInt(old, 1908, 123);          // Width of botOctogone (1.0) -> Width of botOctoStar
    putInt(old, 2256, 77);           // Height of botIsoTriangleH (1.0) -> Height of botIsoTriangle
    putInt(old, 15244, 66);          // Width of botEllipso (1.0) -> its Height
    putInt(old, 15300, 200);         // Width of botParallelepipede
    old[15432] = 2;                  // arrow pen styles (old pen kinds)
    old[15476] = 1;
    old[15496] = 9;                  // outside the old range

    TGraphParam2D r = defaults2D();
    r.ShapeStyle.TextureBitMap = QImage(2, 2, QImage::Format_RGB32);
    ConvertGraphParamV10(old, r);

    EXPECT_EQ(r.xmin, -3.5);
    EXPECT_EQ(r.TextStyle.TextureIndice, 42);
    EXPECT_EQ(r.ShapeStyle.TextureIndice, 7);
    EXPECT_EQ(r.ShapeKinds[botRoundRect].Param, 0.25);
    EXPECT_EQ(r.LabelXColor, 0x00AA00);
    EXPECT_EQ(r.LabelAxeXColor, 0x00AA00);
    EXPECT_EQ(r.DYLabelX, 17);
    EXPECT_EQ(Char100ToStr(r.TextStyle.FontName), "Courier New");
    EXPECT_EQ(r.ShapeKinds[botOctoStar].Width, 123);
    EXPECT_EQ(r.ShapeKinds[botIsoTriangle].Height, 77);
    EXPECT_EQ(r.ShapeKinds[botEllipso].Height, 66);
    EXPECT_EQ(r.ShapeKinds[botParallelepipede].Width, 200);
    EXPECT_EQ(r.ShapeKinds[botParallelepipede].Param, 0.55); // a width is no Param
    EXPECT_EQ(r.ArrowStyle.LinePenStyle, gpsDot);
    EXPECT_EQ(r.ArrowStyle.StartArrowPenStyle, gpsDash);
    EXPECT_EQ(r.ArrowStyle.EndArrowPenStyle, gpsSolid);
    EXPECT_TRUE(r.ShapeStyle.TextureBitMap.isNull());

    // The fields the old layout lacks keep the defaults whatever the old bytes were.
    EXPECT_FALSE(r.TextStyle.Translucide);
    EXPECT_EQ(r.TextStyle.TranslucideStrength, 0.23f);
    EXPECT_TRUE(r.ShapeStyle.NiceImageRotation);
    EXPECT_EQ(r.FunctionStyle.LineStyle, gpsSolid);
    EXPECT_EQ(r.FunctionStyle.DashCap, gdCapSquare);
    // Counts read from the old bytes (0x7F7F7F7F) stay within their lists.
    EXPECT_EQ(r.FreePolyLinePoints.Count, TShapePointList::Capacity);
}

TEST(ConvertGraphParamV10, OffsetTable)
{
    struct Case {
        int current, old;
    } cases[] = {{0, 0},         {1213, 1213},   {1214, -1},   {1222, -1},   {1223, 1214},
                 {1224, 1215},   {1228, 1216},   {1363, 1351}, {1364, 1352}, {1416, 1404},
                 {1417, -1},     {1428, 1408},   {1688, 1668}, {1696, 1672}, {15735, 15711},
                 {15656, 15632}, {15660, 15636}};
    for (const Case &c : cases)
        EXPECT_EQ(GraphParamV10Offset(c.current), c.old) << c.current;
}

TEST(ConvertGraphParamV10, AParamInsideItsRangeIsTaken)
{
    QByteArray old = QByteArray(GraphParamV10Size, '\0');
    putInt(old, 15300, 1);
    TGraphParam2D r = defaults2D();
    ConvertGraphParamV10(old, r);
    EXPECT_EQ(r.ShapeKinds[botParallelepipede].Param, 1.0);
    EXPECT_THROW(ConvertGraphParamV10(old.left(100), r), std::exception);
}

namespace {

// The up vector of a camera at a position of teta e (from the z axis) and turn t, rolled by
// roll: R = roll + pi turns the vector (C cos e, S cos e, -sin e) perpendicular to the position
// towards (-S, C, 0).
void anglesToUp(double e, double t, double roll, double up[3])
{
    const double R = roll + M_PI, C = std::cos(t), S = std::sin(t);
    up[0] = std::cos(R) * C * std::cos(e) - std::sin(R) * S;
    up[1] = std::cos(R) * S * std::cos(e) + std::sin(R) * C;
    up[2] = -std::cos(R) * std::sin(e);
}

} // namespace

TEST(ConvertGraphParam3DV20, UpVectorBecomesAnglesAndRangesMove)
{
    struct Case {
        float px, py, pz;
        double roll;
        double skew; // part of the position vector added to the up vector
    } cases[] = {
        {8, 8, 6, 0.3, 0.0},
        {8, 8, 6, 0.3, 0.7}, // not perpendicular: the corrected vector gives the roll
        {-3, 5, 2, 2.0, -0.4},
        {4, -1, -2, 5.5, 1.5},
    };
    for (const Case &c : cases) {
        const double len = std::sqrt(double(c.px) * c.px + double(c.py) * c.py + double(c.pz) * c.pz);
        const double teta = std::acos(c.pz / len);
        double phi = std::atan2(c.py, c.px);
        if (phi < 0)
            phi += 2 * M_PI;
        double up[3];
        anglesToUp(teta, phi, c.roll, up);

        QByteArray old(GraphParam3DV20Size, '\0');
        putSingle(old, 15748, c.px);
        putSingle(old, 15752, c.py);
        putSingle(old, 15756, c.pz);
        putSingle(old, 15772, float(up[0] + c.skew * c.px / len));
        putSingle(old, 15776, float(up[1] + c.skew * c.py / len));
        putSingle(old, 15780, float(up[2] + c.skew * c.pz / len));
        putDouble(old, 17088, -7.5); // XMin of the surface defaults
        putInt(old, 17040, 0x123456); // WireFrameColor
        old[17064] = 2;               // show mode: one element
        putSingle(old, 15796, 2.5f);  // camera scale
        putInt(old, 17212, 0x00ABCDEF); // the surface brush's style colour
        putInt(old, 17220, 0x00123456); // and its colour

        TGraphParam3D r;
        r.FunctionStyle3D.PointsColor3D = 0x0A0B0C; // 17100: not in the old block
        ConvertGraphParam3DV20(old, r);
        EXPECT_NEAR(r.CameraAnglesTeta, teta, 1e-5);
        EXPECT_NEAR(std::remainder(r.CameraAnglesPhi - phi, 2 * M_PI), 0.0, 1e-5);
        // The roll comes back as an angle of (-2pi, 0]: compare modulo a turn.
        EXPECT_NEAR(std::remainder(r.CameraAnglesPsi - c.roll, 2 * M_PI), 0.0, 1e-4)
            << c.px << " " << c.skew;
        EXPECT_EQ(r.FunctionStyle3D.XMinRe, -7.5);
        EXPECT_EQ(r.FunctionStyle3D.WireFrameColor, 0x123456);
        EXPECT_EQ(r.FunctionStyle3D.ShowMode, 4);
        EXPECT_EQ(r.CameraScale, 2.5f);
        EXPECT_EQ(r.FunctionStyle3D.PointsColor3D, 0x0A0B0C);
        EXPECT_EQ(r.FunctionStyle3D.BkgBrushStyleColor, 0x00ABCDEF);
        EXPECT_EQ(r.FunctionStyle3D.BkgBrushColor, 0x00123456);
    }
}
