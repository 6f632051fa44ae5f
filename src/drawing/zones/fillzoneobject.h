#pragma once
// A fill zone: the region of a graph picture connected to a seed point (given in world units)
// through pixels of exactly the seed's colour, painted with a pattern, a flat colour, a
// gradient, a picture or a texture. It has no depth, no handles and no clipboard form; each
// graph window keeps its zones in a list of their own and paints them after its curves and
// lines, so that a fill stops at them.
//
// The region is kept as spans (one list per row) with its outline pixels, computed on the
// owner window's graph picture; gradients and pictures are rendered over the region's box and
// poured through the same flood fill.
#include "drawing/objects/texturetable.h"

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/canvas/floodfill.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace jorvane {

class IDrawingHost;
class BinaryReader;
class BinaryWriter;

// The fields of the zone's document record (272 bytes after its header).
struct TFillZoneRecord {
    double StartX = 0, StartY = 0;
    bool BHandled = true;
    uint8_t BrushStyle = mbsClear;
    TColor BrushColor = clWhite;
    TColor StyleColor = clSilver;
    int32_t StyleWidth = 1;
    uint8_t BkgStyle = bksClear;
    bool BBkgBrushBitMapLocked = false;
    TColor BkgGradStartColor = clFuchsia, BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua, BkgGradSup2Color = clBlue;
    uint8_t BkgGradStyle = gsVerticalTop;
    uint8_t BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = true;
    int32_t TextureIndice = -1;
    QString TextureName;
    bool HasBkgBrushBitMap = false;
    bool HasTextureBitMap = false;
};

inline constexpr int FillZoneRecordSize = 272;
QByteArray EncodeFillZoneRecord(const TFillZoneRecord &r);
// False (rec untouched) for a damaged record: fewer bytes, an enumeration out of range, a
// non-finite seed, a pattern size out of 0..1000, a name length out of 0..200.
bool DecodeFillZoneRecord(const QByteArray &bytes, TFillZoneRecord &rec);

class TFillZoneObject {
public:
    // A zone of the owner window drawing on its graph picture, in the window's default zone
    // style.
    TFillZoneObject(IDrawingHost *owner, QImage *ownerBitmap);
    TFillZoneObject(const TFillZoneObject &) = delete;
    TFillZoneObject &operator=(const TFillZoneObject &) = delete;

    // ---- Fields
    double FStartX = 0, FStartY = 0;
    double FOffsetX = 0, FOffsetY = 0;
    int32_t DXI = 0, DYI = 0; // pixel offsets of the seed, x to the right, y upwards
    double FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0;
    int32_t Top = 0, Left = 0; // seed pixel as last computed
    double FScaleX = 0, FScaleY = 0;
    QImage *FOwnerBitmap = nullptr; // not owned
    IDrawingHost *FOwner = nullptr;
    bool BHandled = true;
    TMyBrushStyle BrushStyle = mbsClear;
    TColor BrushColor = clWhite;
    TColor StyleColor = clSilver;
    int32_t StyleWidth = 1;
    bool FSeedMarkVisible = false;
    bool BDrawnSomething = false;
    TBkgStyle BkgStyle = bksClear;
    bool BBkgBrushBitMapLocked = false;
    TColor BkgGradStartColor = clFuchsia, BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua, BkgGradSup2Color = clBlue;
    TGradientStyle BkgGradStyle = gsVerticalTop;
    TGradientColorType BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = true;
    QImage BkgBrushBitMap; // null: none
    QImage TextureBitMap;  // null: none
    int32_t TextureIndice = -1;
    QString TextureName;
    QImage FRenderCache; // the last gradient or picture rendering at scale 1
    QSize FRenderTargetSize; // of the picture it was made for (only what it shows is rendered)
    bool FRenderDirty = true;
    TRect FZoneBox{31999, 31999, -31999, -31999};
    bool FRefillNeeded = true;
    QImage *FTargetBitmap = nullptr; // not owned
    TColor FSeedColor = clWhite;
    int32_t FGradientSteps = 100;
    bool FEditorChanged = false;
    int32_t FSeedPixelX = 0, FSeedPixelY = 0;
    int32_t FCommittedSeedX = 0, FCommittedSeedY = 0;
    int32_t FPendingMarkX = 0, FPendingMarkY = 0;
    int32_t FShownMarkX = -32000, FShownMarkY = -32000;
    TPFloodLineDynArray FOutline; // row y at index y + 1
    TPFloodLineDynArray FSpans;   // row y at index y

    // ---- Life
    // Copies the seed, world window, seed pixel, owner, offsets and style, the pictures and a
    // valid render cache; not the spans, scales or flags.
    void Assign(const TFillZoneObject &source);
    // The zone's style becomes the window's default zone style.
    void StoreAsDefaultStyle();

    // ---- Geometry
    // An empty world window (XMax = XMin or YMax = YMin) only stores it.
    void SetDomain(double xMin, double xMax, double yMin, double yMax);
    void SetStartPoint(double x, double y);
    void SetDXI(int32_t value);
    void SetDYI(int32_t value);
    TPoint GetSeedPixel() const { return {FSeedPixelX, FSeedPixelY}; }

    // ---- Style
    void SetBrushStyle(TMyBrushStyle value) { BrushStyle = value; }
    void SetBrushColor(TColor value) { BrushColor = value; }
    void SetStyleColor(TColor value) { StyleColor = value; }
    void SetStyleWidth(int32_t value) { StyleWidth = value; }
    void SetBkgStyle(TBkgStyle value);
    void SetBkgGradStyle(TGradientStyle value);
    void SetBkgGradColorType(TGradientColorType value);
    void SetBBkgGradPropagateForm(bool value);
    void SetBkgGradStartColor(TColor value);
    void SetBkgGradEndColor(TColor value);
    void SetBkgGradSup1Color(TColor value);
    void SetBkgGradSup2Color(TColor value);
    void SetBBkgBrushBitMapLocked(bool value);
    // A picture with a size is copied in; a null or empty one removes the zone's (and a fill
    // that needed it becomes a colour fill).
    void SetBkgBrushBitMap(const QImage &picture);
    void SetTextureBitMap(const QImage &picture);

    // ---- Drawing and tests
    // Fills the zone on target at scale (1 on the screen); the span mask is kept up to date
    // at scale 1 only.
    void Draw(QImage *target, double scale);
    void DrawOnOwner() { Draw(FOwnerBitmap, 1); }
    bool GetBDrawnSomething() const;
    // The region's spans and outline computed afresh on the owner's picture from the seed
    // pixel.
    void BuildSpanMask();
    // The outline's bounds widened by one pixel; (31999, 31999, -31999, -31999) when empty.
    void ComputeZoneBox();
    // The seed lies strictly inside a stored span (or on a one-pixel span).
    bool SeedInSpans(int x, int y) const;
    // Hit test of a pixel of the owner's picture; code is 0 on a hit, -1 on a miss within the
    // picture, untouched outside.
    bool PointInZone(int x, int y, int &code) const;
    // Blocks of (2 halfWidth + 1) x (2 halfHeight + 1) pixels in pen on the owner's picture,
    // on the outline pixels at least minDistance apart, then the seed mark (the windows use
    // an inverting pen: a second call erases it all).
    void DrawZoneOutline(int halfWidth, int halfHeight, double minDistance,
                         const TCanvasPen &pen);
    void DrawSeedMark(QImage *bitmap);
    void ToggleSeedMark();
    void DrawSeedMarker(QImage *image);
    void DrawPendingSeedMarker(QImage *image);
    // The editor panel at a screen point (the owner shows it); returns when it closes.
    void ShowPopup(int x, int y);
    void MarkUsedTextures(TArrayTTexture &textures) const;

    // ---- Rendering (fillzoneobjectrender.cpp)
    // The gradient or picture brush over the zone's box at scale; origin gets the brush
    // origin. A null picture when there is nothing to render or the rendering failed.
    QImage RenderFill(TPoint &origin, double scale);
    // The texture at scale (null without a usable texture).
    QImage TextureAtScale(double scale) const;
    // The frame the rendering covers: its top-left and size.
    TRect RenderBox(double scale) const;
    // Number of colour steps of the last gradient rendering (N).
    int FLastGradientSteps = 0;

    // ---- Document form (fillzoneobjectforms.cpp)
    void GetRecord(TFillZoneRecord &r) const;
    void SaveToFile(BinaryWriter &f, const QString &fileName) const;
    // An unknown header sets unknownHeader and reads nothing more; a damaged record throws
    // BinaryFieldError.
    void LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader);

private:
    void updateScales(const QImage *picture);
    int seedColumn(double x) const;
    int seedRow(double y) const;
    void renderFailed();
};

} // namespace jorvane
