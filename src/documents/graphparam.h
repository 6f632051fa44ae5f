#pragma once
// The graph-parameter records of the graph windows: axes, graduations, labels, grid, domains and
// zoom state, and the default styles new objects and functions take on that window. Documents
// keep them byte for byte, so each record has a fixed file form (TGraphParam2D 15,736 bytes,
// TGraphParam3D 17,448, TGraphParam3DExt 2,000, TGraphBackgroundParam 152).
//
// In memory they are plain structs; one field list per record (VisitGraphParam2D ...) gives
// every field its offset in the file form, and the byte readers and writers walk that list.
// Bytes that no field covers are written as 0; the picture slots hold in-memory pictures
// beside the bytes: they are written as 0 and read back as none.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

#include "common/canvas/colors.h"
#include "common/maths/planetypes.h"
#include "common/text/textutils.h"
#include "language/compiled/cfcompositehost.h"
#include "language/engine/commondecl.h"

namespace jorvane {

class BinaryReader;
class BinaryWriter;

inline constexpr int GraphParam2DSize = 15736;
inline constexpr int GraphParam3DSize = 17448;
inline constexpr int GraphParam3DExtSize = 2000;
inline constexpr int GraphBackgroundParamSize = 152;

// The style a new text object takes (offsets 968 to 1363).
struct TTextStyleParam {
    TChar100 FontName{};
    int32_t FontSize = 10;
    TColor FontColor = clBlack;
    uint8_t FontStyle = 0;
    TChar100 Text{};
    TColor BkgColor = clWhite;
    uint8_t MBkgStyle = mbsSolid;
    TColor BkgStyleColor = clSilver;
    int32_t BkgStyleWidth = 1;
    bool BBkgColor = false;
    TColor BorderColor = clBlack;
    bool BBorder = false;
    int32_t BorderWidth = 1;
    uint8_t TextAlignement = 0; // left
    uint8_t CopyMode = cmmSrcCopy;
    bool Translucide = false;
    float TranslucideStrength = 0.23f;
    bool NiceImageRotation = true;
    uint8_t BorderStyle = gpsSolid;
    uint8_t BorderDashCap = gdCapSquare;
    uint8_t BkgStyle = bksColor;
    bool BBkgBrushBitMapLocked = false;
    QImage BkgBrushBitMap; // picture
    QImage TextureBitMap;  // picture
    uint8_t BkgGradStyle = gsVerticalTop;
    uint8_t BkgGradColorType = gctBiColor;
    TColor BkgGradStartColor = clFuchsia;
    TColor BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua;
    TColor BkgGradSup2Color = clBlue;
    bool BBkgGradPropagateForm = true;
    int32_t TextureIndice = -1;
    TChar100 TextureName{};
};

// The style a new shape or picture object takes (offsets 1364 to 1657).
struct TShapeStyleParam {
    bool BBkgColor = false;
    uint8_t BkgStyle = bksColor;
    TColor BkgBrushColor = clWhite;
    uint8_t BkgBrushStyle = mbsSolid;
    TColor BkgBrushStyleColor = clSilver;
    int32_t BkgBrushStyleWidth = 1;
    bool BBkgBrushBitMapLocked = false;
    QImage BkgBrushBitMap; // picture
    QImage TextureBitMap;  // picture
    uint8_t BkgGradStyle = gsVerticalTop;
    uint8_t BkgGradColorType = gctBiColor;
    TColor BkgGradStartColor = clFuchsia;
    TColor BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua;
    TColor BkgGradSup2Color = clBlue;
    bool BBkgGradPropagateForm = true;
    bool Translucide = false;
    float TranslucideStrength = 0.23f;
    bool NiceImageRotation = true;
    uint8_t BorderStyle = gpsSolid;
    uint8_t BorderDashCap = gdCapSquare;
    int32_t TextureIndice = -1;
    TChar100 TextureName{};
    TColor BorderColor = clBlack;
    bool BBorder = true;
    int32_t BorderWidth = 1;
    uint8_t CopyMode = cmmSrcCopy; // of picture objects
    TChar100 FontName{};
    int32_t FontSize = 10;
    TColor FontColor = clBlack;
    uint8_t FontStyle = 0;
    uint8_t TextAlignement = 2; // centre
};

// Size and parameters of a new shape of one kind; ShapeKindLayout tells which the record keeps.
struct TShapeKindParam {
    uint8_t CopyMode = cmmSrcCopy;
    int32_t Width = 0;
    int32_t Height = 0;
    double Param = 0.0;
    double ParamSup = 0.0;
};

// Offsets of one kind's entry in the record; -1 for a field the kind does not have.
struct TShapeKindOffsets {
    int CopyMode = -1, Width = -1, Height = -1, Param = -1, ParamSup = -1;
};
// Every kind of TBitMapObjectType; kinds without entry have all offsets -1.
const TShapeKindOffsets &ShapeKindLayout(TBitMapObjectType kind);

// The parameter points of a free-form shape, relative to its box (0 to 1).
struct TShapePointList {
    static constexpr int Capacity = 100;
    std::array<TDPoint, Capacity> Points{};
    int32_t Count = 0; // 0 .. Capacity once read from a file
};
struct TShapeControlList {
    static constexpr int Capacity = 202;
    std::array<TDPoint, Capacity> Points{};
    int32_t Count = 0;
};

// The style a new line or arrow takes (offsets 15448 to 15520).
struct TArrowStyleParam {
    TColor LineColor = clBlack;
    int32_t LineWidth = 1;
    uint8_t LinePenStyle = gpsSolid;
    uint8_t LineDashCap = gdCapRound;
    double LastDirX = -1.4142135623730951;
    double LastDirY = -1.4142135623730951;
    int32_t LastLength = 50;
    TColor StartArrowColor = clBlack;
    int32_t StartArrowWidth = 1;
    uint8_t StartArrowKind = 0;
    int32_t StartArrowSize = 1;
    uint8_t StartArrowPenStyle = gpsSolid;
    TColor EndArrowColor = clBlack;
    int32_t EndArrowWidth = 1;
    uint8_t EndArrowKind = 2;
    int32_t EndArrowSize = 1;
    uint8_t EndArrowPenStyle = gpsSolid;
};

// The style a new fill zone takes (offsets 15521 to 15687).
struct TFillZoneStyleParam {
    uint8_t BkgStyle = bksClear;
    int32_t TextureIndice = -1;
    TChar100 TextureName{};
    TColor BrushColor = clWhite;
    TColor StyleColor = clSilver;
    int32_t StyleWidth = 1;
    uint8_t BrushStyle = mbsClear;
    bool BBkgBrushBitMapLocked = false;
    QImage BkgBrushBitMap; // picture
    QImage TextureBitMap;  // picture
    uint8_t BkgGradStyle = gsVerticalTop;
    uint8_t BkgGradColorType = gctBiColor;
    TColor BkgGradStartColor = clFuchsia;
    TColor BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua;
    TColor BkgGradSup2Color = clBlue;
    bool BBkgGradPropagateForm = true;
};

// TGraphParam2D: the 2D graph settings and default styles of one window. Members hold the
// design defaults once constructed, except the font names and the texts, which
// SetGraphParam2DDefaults fills (they need the font default), and FunctionStyle.
struct TGraphParam2D {
    // Block 1: graph settings (0 to 967).
    bool BShowRepere = true;
    TChar100 POLNAME_GRAPH_AXEX{};
    uint8_t POLSTYLE_GRAPH_AXEX = 0;
    TChar100 POLNAME_GRAPH_AXEY{};
    uint8_t POLSTYLE_GRAPH_AXEY = 0;
    TChar100 POLNAME_GRAPH_AXEXLABEL{};
    uint8_t POLSTYLE_GRAPH_AXEXLABEL = 0;
    TChar100 POLNAME_GRAPH_AXEYLABEL{};
    uint8_t POLSTYLE_GRAPH_AXEYLABEL = 0;
    TColor GraphBackColor = clWhite;
    bool BAxeX = true;
    TColor GraphAxeXColor = clBlue;
    int32_t AxeXThickness = 1;
    bool BAxeY = true;
    TColor GraphAxeYColor = clBlue;
    int32_t AxeYThickness = 1;
    bool BLabelX = true;
    int32_t LabelXHeight = 6;
    TColor LabelXColor = clBlue;
    int32_t LabelXThickness = 1;
    bool BLabelXValues = true;
    int32_t DXLabelX = 1;
    int32_t DYLabelX = 5;
    int32_t LabelValXSize = 8;
    TColor LabelValXColor = clBlue;
    uint8_t LabelValXPolStyle = 0;
    int32_t LabelAxeXSize = 8;
    TColor LabelAxeXColor = clBlue;
    uint8_t LabelAxeXPolStyle = 0;
    int32_t LabelAxeXDX = 5;
    int32_t LabelAxeXDY = 5;
    TChar100 LabelAxeXValue{};
    bool BLabelY = true;
    int32_t LabelYWidth = 6;
    TColor LabelYColor = clBlue;
    int32_t LabelYThickness = 1;
    bool BLabelYValues = true;
    int32_t DXLabelY = 5;
    int32_t DYLabelY = 1;
    int32_t LabelValYSize = 8;
    TColor LabelValYColor = clBlue;
    uint8_t LabelValYPolStyle = 0;
    int32_t LabelAxeYSize = 8;
    TColor LabelAxeYColor = clBlue;
    uint8_t LabelAxeYPolStyle = 0;
    int32_t LabelAxeYDX = 5;
    int32_t LabelAxeYDY = 5;
    TChar100 LabelAxeYValue{};
    uint8_t GraduationsXType = 0;
    uint8_t GraduationsYType = 0;
    bool BGrid = false;
    uint8_t GridStyle = 2;
    int32_t GridWidth = 1;
    TColor GridColor = clBlack;
    int32_t ZoomIndex = 0;
    double xmin = -10, xmax = 10, ymin = -1, ymax = 1, xincrement = 2, yincrement = 0.2;
    double xscalestore = 1, yscalestore = 1;
    double XMin = -10, XMax = 10, YMin = -1, YMax = 1, DX = 2, DY = 0.2;
    bool BZoomed = false;
    bool BZoomDrawing = false;
    bool BZoomReset = false;
    bool BZoomFixed = false;
    double ZoomFactor = 1;
    double ZoomPersoFactor = 1;
    double PrevXMin = 0, PrevXMax = 0, PrevYMin = 0, PrevYMax = 0, PrevDX = 0, PrevDY = 0;

    // Blocks 2 to 7.
    TTextStyleParam TextStyle;
    TShapeStyleParam ShapeStyle;
    std::array<TShapeKindParam, BitMapObjectTypeCount> ShapeKinds{}; // by TBitMapObjectType
    TShapePointList FreePolyLinePoints;    // ParamArray of botFreePolyLine
    TShapePointList FreeSPolyLinePoints;   // ParamArray of botFreeSPolyLine
    TShapeControlList FreeSPolyLineControls; // ParamSupArray of botFreeSPolyLine
    TShapePointList FreePolygonPoints;     // ParamArray of botFreePolygon
    TShapePointList FreeSPolygonPoints;    // ParamArray of botFreeSPolygon
    TShapeControlList FreeSPolygonControls; // ParamSupArray of botFreeSPolygon
    TArrowStyleParam ArrowStyle;
    TFillZoneStyleParam FillZoneStyle;
    TFunctionDefaults2D FunctionStyle;

    // A previous reference domain exists (all zero means none).
    bool HasPreviousDomain() const { return PrevXMin != PrevXMax && PrevYMin != PrevYMax; }
};

// The 3D view parameters of one axis.
struct TGraph3DAxis {
    bool Visible = false;
    TColor Color = 0;
    int32_t Thick = 0;
};
struct TGraph3DGradAxis {
    bool Visible = false;
    int32_t Length = 0;
    int32_t Thick = 0;
    uint8_t GradType = 0;
    TColor Color = 0;
    float Min = 0, Max = 0, Step = 0;
    bool BothSide = false; // ticks on both sides of the axis
};
struct TGraph3DAxisLabels {
    bool Visible = false;
    TChar100 PolName{};
    uint8_t Style = 0;
    int32_t Size = 0, DX = 0, DY = 0;
    TColor Color = 0;
};
struct TGraph3DGradLabAngles {
    float GradTeta = 0, LabPhi = 0, LabPsi = 0;
};
struct TGraph3DAxisText {
    TChar100 Value{};
    bool Visible = false;
    TChar100 PolName{};
    uint8_t Style = 0;
    int32_t Size = 0, DX = 0, DY = 0;
    TColor Color = 0;
    float Phi = 0, Psi = 0;
};
struct TGraph3DGrid {
    bool Visible = false;
    int32_t Thick = 0;
    float PositionAlongPerpAxe = 0;
    TColor Color = 0;
};

// TGraphParam3D: a TGraphParam2D (the first 15,736 bytes), then the 3D view (15,736 to
// 17,099) and the defaults of a new surface (17,100 to 17,447). The 3D part is zero until
// SetGraphParam3DDefaults fills it. Axes are X, Y, Z in turn.
struct TGraphParam3D : TGraphParam2D {
    std::array<float, 3> TargetPosition{};
    std::array<float, 3> CameraPosition{};
    std::array<float, 3> CameraDirection{};
    float CameraAnglesTeta = 0, CameraAnglesPhi = 0, CameraAnglesPsi = 0;
    float CameraScale = 0;
    float LightSourceConstAttenuation = 0;
    float LightSourcex = 0, LightSourcey = 0, LightSourcez = 0;
    float LightSourcepx = 0, LightSourcepy = 0, LightSourcepz = 0;
    bool LightSourceShining = false;
    TColor LightSourceDiffuseColor = 0;
    uint8_t LightSourceLightStyle = 0;
    std::array<TGraph3DAxis, 3> Axes{};
    std::array<TGraph3DGradAxis, 3> GradAxes{};
    std::array<TGraph3DAxisLabels, 3> LabelsAxes{};
    std::array<TGraph3DGradLabAngles, 3> GradLabAngles{};
    std::array<TGraph3DAxisText, 3> TextAxes{};
    std::array<TGraph3DGrid, 3> Grids{};
    TFunctionDefaults3D FunctionStyle3D; // BitMap is the picture at 17416
};

// TGraphParam3DExt: byte 0 the camera projection mode, the rest reserved (written as 0).
struct TGraphParam3DExt {
    uint8_t ProjectionMode = 0;
};

// The style of the graph-background object of a 2D window (memory and settings only).
struct TGraphBackgroundParam {
    bool BKG_BKG = false;
    uint8_t BKGSTYLE_BKG = bksColor;
    TColor BKGBRUSHCOLOR_BKG = clWhite;
    uint8_t BKGBRUSHSTYLE_BKG = mbsSolid;
    TColor BKGBRUSHSTYLECOLOR_BKG = clSilver;
    int32_t BKGBRUSHSTYLEWIDTH_BKG = 1;
    QImage BrushBitMap;   // picture
    QImage TextureBitMap; // picture
    uint8_t BKGGRADSTYLE_BKG = gsVerticalTop;
    uint8_t BKGGRADCOLORTYPE_BKG = gctBiColor;
    TColor BKGGRADSTARTCOLOR_BKG = clFuchsia;
    TColor BKGGRADENDCOLOR_BKG = clLime;
    TColor BKGGRADSUP1COLOR_BKG = clAqua;
    TColor BKGGRADSUP2COLOR_BKG = clBlue;
    int32_t TEXTUREINDICE_BKG = -1;
    TChar100 TEXTURENAME_BKG{};
};

// One field list serves the readers, the writers and the conversions of older layouts: a
// visitor receives every field with its offset in the file form.
class TRecordFieldVisitor {
public:
    virtual ~TRecordFieldVisitor() = default;
    virtual void Bool(int at, bool &v) = 0;
    virtual void Byte(int at, uint8_t &v) = 0;
    virtual void Int(int at, int32_t &v) = 0; // integers and colours
    virtual void Single(int at, float &v) = 0;
    virtual void Double(int at, double &v) = 0;
    virtual void Text(int at, TChar100 &v) = 0;
    virtual void Text(int at, QString &v) = 0; // a 100-byte text kept as a string
    virtual void Picture(int at, QImage &v) = 0;
    // A field the record writes with a fixed value and never reads back.
    virtual void Fixed(int at, int32_t value) = 0;
};

// The fields in increasing offset order (the shape-kind table in the order of its kinds).
void VisitGraphParam2D(TGraphParam2D &r, TRecordFieldVisitor &v);
// The 2D part, then the 3D part.
void VisitGraphParam3D(TGraphParam3D &r, TRecordFieldVisitor &v);
// Only the 3D part (15,736 to 17,447).
void VisitGraphParam3DPart(TGraphParam3D &r, TRecordFieldVisitor &v);
void VisitGraphParam3DExt(TGraphParam3DExt &r, TRecordFieldVisitor &v);
void VisitGraphBackgroundParam(TGraphBackgroundParam &r, TRecordFieldVisitor &v);

// Reads the fields of a record from its file form; `at` is the field's offset in the current
// layout, the mapping gives the offset of the same field in `bytes`, or -1 when the bytes do
// not hold it (the field then keeps its value). Pictures read as none.
class TRecordBytesReader : public TRecordFieldVisitor {
public:
    explicit TRecordBytesReader(const QByteArray &bytes) : bytes_(bytes) {}
    void Bool(int at, bool &v) override;
    void Byte(int at, uint8_t &v) override;
    void Int(int at, int32_t &v) override;
    void Single(int at, float &v) override;
    void Double(int at, double &v) override;
    void Text(int at, TChar100 &v) override;
    void Text(int at, QString &v) override;
    void Picture(int at, QImage &v) override;
    void Fixed(int, int32_t) override {}

protected:
    // Offset in bytes of the `width` bytes of the field at `at`, or -1 to keep the field.
    virtual int Source(int at, int width) const;
    const QByteArray &bytes_;
};

// The file forms. Bytes that no field covers, reserved bytes and picture slots are 0.
QByteArray GraphParam2DToBytes(const TGraphParam2D &r);
QByteArray GraphParam3DToBytes(const TGraphParam3D &r);
QByteArray GraphParam3DExtToBytes(const TGraphParam3DExt &r);
QByteArray GraphBackgroundParamToBytes(const TGraphBackgroundParam &r);
// From a file form of at least the record's size. Pictures become none (the old copies are
// dropped); free-form point counts outside their lists are brought within them.
void GraphParam2DFromBytes(const QByteArray &bytes, TGraphParam2D &r);
void GraphParam3DFromBytes(const QByteArray &bytes, TGraphParam3D &r);
void GraphParam3DExtFromBytes(const QByteArray &bytes, TGraphParam3DExt &r);
void GraphBackgroundParamFromBytes(const QByteArray &bytes, TGraphBackgroundParam &r);

// Throws BinaryFieldError (BadValue) unless the record's domains are ones a window can show:
// the shown and the reference bounds finite, each minimum below its maximum with a finite span
// between them, the graduation steps finite and positive; for a 3D record also the camera's
// position, target, direction, angles and scale finite and the step counts of a new surface's
// domain ones the program could have stored (SoundStepCount). A damaged file gives others.
void CheckGraphDomains(const TGraphParam2D &r);
void CheckGraphDomains(const TGraphParam3D &r);

// Through the binary fields of a file; a read that fails (BinaryFieldError) changes nothing. The
// records read are checked (CheckGraphDomains).
void WriteGraphParam2D(BinaryWriter &f, const TGraphParam2D &r);
void ReadGraphParam2D(BinaryReader &f, TGraphParam2D &r);
void WriteGraphParam3D(BinaryWriter &f, const TGraphParam3D &r);
void ReadGraphParam3D(BinaryReader &f, TGraphParam3D &r);
void WriteGraphParam3DExt(BinaryWriter &f, const TGraphParam3DExt &r);
void ReadGraphParam3DExt(BinaryReader &f, TGraphParam3DExt &r);

// The font-name default: "Microsoft Sans Serif" when the installed fonts hold it, else
// "MS Sans Serif" (the caller asks the font list).
QString GraphFontDefault(bool microsoftSansSerifInstalled);

// Design defaults. `addColor` receives each silver pattern colour as it is set, for the shared
// palette (may be null).
using TAddColorHook = void (*)(TColor);
void SetGraphBackgroundDefaults(TGraphBackgroundParam &r, TAddColorHook addColor = nullptr);
void SetGraphParam2DDefaults(TGraphParam2D &r, const QString &fontDefault,
                             TAddColorHook addColor = nullptr);
// A copy of the 2D defaults with the 3D domain, colour and the 3D part.
void SetGraphParam3DDefaults(TGraphParam3D &r, const TGraphParam2D &defaults2D,
                             const QString &fontDefault);

// The records of every graph window and their design defaults: one object, graphParams();
// tests call reset().
struct GraphParamState {
    TGraphParam2D GraphParam, GraphParamClone, GraphParamDefault;
    TGraphParam3D GraphParam3D, GraphParam3DClone, GraphParam3DDefault;
    TGraphParam3DExt GraphParam3DExt, GraphParam3DExtClone, GraphParam3DExtDefault;
    TGraphBackgroundParam GraphBackground, GraphBackgroundClone, GraphBackgroundDefault;

    // Fills the defaults and copies them into the window records (start of the program).
    void Initialize(const QString &fontDefault, TAddColorHook addColor = nullptr);
    // Frees the picture copies of the four window records (end of the program).
    void Finalize();
    void reset() { *this = GraphParamState(); }
};
GraphParamState &graphParams();

// Brings the free-form point counts within their lists (after a read from a file).
void ClampShapePointCounts(TGraphParam2D &r);

// Drops the six picture copies of a record (they are private copies owned by the record).
void FreeGraphParamPictures(TGraphParam2D &r);

} // namespace jorvane
