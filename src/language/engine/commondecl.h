#pragma once
// The shared vocabulary of the program: the enumerations every subsystem names, the dynamic
// array types of the token columns, the French caption tables of the drawing vocabulary, the
// working file names and the built-in defaults of a few settings.
#include "common/canvas/drawingtypes.h"
#include "common/maths/planetypes.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace jorvane {

// Kind of a token of a compiled function.
enum TObjetType : std::uint8_t {
    ot_None,
    ot_Variable,
    ot_FormalVariable,
    ot_Constante,
    ot_ConstanteRef,
    ot_ConstanteComposite,
    ot_Tableau,
    ot_OpUnaire,
    ot_Command,
    ot_OpUnaireComposite,
    ot_CFcomposite,
    ot_OpBinaire,
    ot_Text,
    ot_SupData
};
inline constexpr int ObjetTypeCount = 14;

// Class of a result: none, number, table, acts on stored operators, draws on a graph.
enum TObjetRes : std::uint8_t { or_None, or_Cons, or_Tab, or_Op, or_Graph };

// Class of an argument.
enum TObjetArg : std::uint8_t { oa_None, oa_Cons, oa_Tab };

enum TFCompositeNature : std::uint8_t { fnContinuous, fnDiscret, fnParam2D, fnParam3D, fnDiscret3D };

enum TGraphObjectType : std::uint8_t {
    gotBitMapObject,
    gotArrowObject,
    gotTextObject,
    gotSelectObject,
    gotGroupObject
};

enum TBitMapObjectType : std::uint8_t {
    botNone, botSelect, botGroup, botFromClipBoard, botBitMap, botArc, botFreePolyLine,
    botFreeSPolyLine, botFreePolygon, botFreeSPolygon, botEllipse, botCircle, botAnneau,
    botCamembert, botRectTriangle, botEquiTriangle, botEquiTriangleH, botIsoTriangle,
    botIsoTriangleH, botRectangle, botSquare, botRoundRect, botCadre, botRoundCadre, botPlaque,
    botParall, botTrapeze, botLosange, botPentagone, botHexagoneH, botHexagone, botOctogone,
    botDecagone, botQuadraStar, botPentaStar, botHexaStar, botOctoStar, botHeart, botMoon,
    botCross, botParallelepipede, botCube, botEllipso, botSphere, botCone, botCylindre, botDisk,
    botGraphBackground
};
inline constexpr int BitMapObjectTypeCount = 48;

enum TMyCopyMode : std::uint8_t {
    cmmSrcCopy, cmmSrcAnd, cmmNotSrcCopy, cmmMergeCopy, cmmMergePaint, cmmNotSrcErase,
    cmmPatCopy, cmmPatInvert, cmmPatPaint, cmmSrcErase, cmmSrcInvert, cmmSrcPaint, cmmGrayScale,
    cmmGrayScaleTransparent, cmmGrayScaleInvert, cmmGrayScaleInvertTransparent
};
inline constexpr int MyCopyModeCount = 16;

enum TBkgStyle : std::uint8_t {
    bksClear, bksColor, bksGradient, bksBitMap, bksTexture, bksBitMapSource
};

enum TGradientStyle : std::uint8_t {
    gsVerticalTop, gsVerticalBottom, gsVerticalTBToC, gsVerticalCToTB, gsHorizontalLeft,
    gsHorizontalRight, gsHorizontalLRToC, gsHorizontalCToLR, gsDiagLTRBFromLT, gsDiagLTRBFromRB,
    gsDiagLTRBFromC, gsDiagLTRBFromLTRB, gsDiagLBRTFromLB, gsDiagLBRTFromRT, gsDiagLBRTFromC,
    gsDiagLBRTFROMLBRT, gsCornerFromLT, gsCornerFromRB, gsCornerFromLB, gsCornerFromRT,
    gsCenterToBorder, gsBorderToCenter
};
inline constexpr int GradientStyleCount = 22;

enum TGradientColorType : std::uint8_t { gctBiColor, gctTriColor, gctQuadriColor };

enum TTextureModeFComposite3D : std::uint8_t {
    tmfNone, tmfColor, tmfMotif, tmfBitMap, tmfTexture, tmfGrad
};

enum TGradStyleFComposite3D : std::uint8_t {
    tgsfNone, tgsfGradX, tgsfGradY, tgsfGradZ, tgsfGradXY, tgsfGradCenterEllipt, tgsfGradCenterRect
};

enum TMyTextureMappingMode : std::uint8_t {
    mtmmUser, mtmmObjectLinear, mtmmEyeLinear, mtmmSphere, mtmmCubeMapReflection,
    mtmmCubeMapNormal, mtmmCubeMapLight0, mtmmCubeMapCamera
};

enum TBitMapAlignmentFComposite3D : std::uint8_t {
    tbafTopLeft, tbafTopRight, tbafBottomLeft, tbafBottomRight
};

enum TInfoWindowshowMode : std::uint8_t { iwsmUP, iwsmDown };

enum TPopupAxesGraphStyle : std::uint8_t { tagsXmin, tagsXmax, tagsYmin, tagsYmax };

enum TPopupWindowStyle : std::uint8_t { pwsLabelAxeX, pwsLabelAxeY, pwsLabelAxeZ };

enum TLineStyle : std::uint8_t { lsLine, lsArrow };

// Dynamic arrays. The types whose elements belong to other modules (values, points of doubles,
// bitmaps, textures, flood-fill spans) are declared beside those elements.
using TStringArray = QStringList;
using TintegerArray = std::vector<std::int32_t>;
using TIntegerArrayArray = std::vector<TintegerArray>;
using TdoubleArray = std::vector<double>;
using TDynArrayDouble = std::vector<double>;
using TDoubleArrayArray = std::vector<TdoubleArray>;
using TSingleArray = std::vector<float>;
using TBoolArray = std::vector<bool>;
using TPointerArray = std::vector<void *>;
using TObjetTypeArray = std::vector<TObjetType>;
using TObjetResArray = std::vector<TObjetRes>;
using TDynObjetArgArray = std::vector<TObjetArg>;
using TPointArrayArrayArray = std::vector<TDynArrayArrayTPoint>;

// Caption tables (UTF-8), one entry per value of their enumeration where there is one.
extern const std::array<const char *, 11> PointSymbolNames;
extern const std::array<const char *, MyBrushStyleCount> BrushStyleNames;
extern const std::array<const char *, MyCopyModeCount> CopyModeNames;
extern const std::array<const char *, BitMapObjectTypeCount> ShapeNames;
extern const std::array<const char *, 2> NumberModeSuffixes; // complex, then real
extern const std::array<const char *, ObjetTypeCount> ObjetTypeNames;
extern const std::array<const char *, 3> SortMenuCaptions;
// Relative to the folder of the shipped data.
extern const std::array<const char *, 4> Hist3DExampleFiles;
extern const std::array<const char *, 6> IndexLetters;
extern const std::array<const char *, 7> PictureFileExtensions;

// Working file names and picture extensions.
inline constexpr const char *DocumentSaveFileName = "tempsd.jdf";
inline constexpr const char *DocumentBackupFileName = "tempod.jdf";
inline constexpr const char *OperatorFileSaveFileName = "tempsf.jop";
inline constexpr const char *OperatorFileBackupFileName = "tempof.jop";
inline constexpr const char *JpegExtension = "jpg";
inline constexpr const char *BitmapExtension = "bmp";

// Built-in values of the settings declared with the vocabulary.
inline constexpr const char *ComplexNumberStringDefault = "i";
inline constexpr const char *DefaultFontName = "Microsoft Sans Serif";

// Colours as 0x00BBGGRR values.
inline constexpr std::uint32_t RgbValue(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}
inline constexpr std::uint32_t EraseListHighlightColor = RgbValue(160, 0, 160);
inline constexpr std::uint32_t EntryFontColor = RgbValue(87, 132, 163);
inline constexpr std::uint32_t EntryBackgroundColor = RgbValue(239, 239, 239);

// Process-wide values set by the start-up of the shared declarations.
struct SharedDeclarations {
    QString PictureFileMask;          // "*.bmp;*.ico;..." built at start-up
    QString ComplexNumberStringReset = QString::fromUtf8(ComplexNumberStringDefault);
    bool BOPTIMISEDGRAPHFUNCTIONS = true;
    QPoint LastHintMousePosition{-1, -1};
    int StartupCount = 0;             // start-up runs once
    void reset() { *this = SharedDeclarations(); }
};
SharedDeclarations &sharedDeclarations();

// Runs the start-up of the shared declarations once: the picture mask and the copy of the help
// tables into their run-time lists. Fonts, palette, pens and clipboard formats are set up by the
// platform and drawing layers when they start.
void InitSharedDeclarations();

} // namespace jorvane
