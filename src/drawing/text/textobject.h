#pragma once
// The text label of a graph: one or more lines in one font, anchored by the top-left corner
// of its unturned box in world units (y up), optionally over a background (colour or hatch,
// gradient, picture, texture) and inside a border, drawn opaque or through the graph, and
// turned by any angle about its centre. Its font follows the graph's zoom from the scale at
// which it was placed.
//
// Pictures are QImage values: a null picture is "none". Colours are TColor (0x00BBGGRR).
// The owner window reaches it through IDrawingHost; the pixel geometry is derived again from
// the graph picture at every update.
#include "drawing/objects/baseobject.h"
#include "drawing/objects/texturetable.h"
#include "drawing/objects/objectfont.h"

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace jorvane {

class IDrawingHost;
class TBitMapObject;
class BinaryReader;
class BinaryWriter;
struct TClipTextObjectVS1p1;
enum class TTextRecordForm;
struct TTextInkBounds;
struct TFillBox;

class TTextObject : public TBaseGraphObject {
public:
    // A label of the owner window drawing on graphBitmap; an empty text takes the default
    // text of the window's label style.
    TTextObject(IDrawingHost *owner, QImage *graphBitmap, const QString &text = QString());
    ~TTextObject() override;
    TTextObject(const TTextObject &) = delete;
    TTextObject &operator=(const TTextObject &) = delete;

    // ---- Fields
    bool FBkgClipped = false;
    bool FLastAntiAliasing = false;
    bool FLastNiceImageRotation = true;
    bool FNiceImageRotation = true;
    bool FDrawnSomething = false;
    double FHandleRadius = 3.0;
    double FWorldX = 0, FWorldY = 0;
    double FOldWorldX = 0, FOldWorldY = 0;
    double FDWorldX = 0, FDWorldY = 0;
    int32_t DXI = 0, DYI = 0; // pending move in pixels, x to the right, y upwards
    double FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0;
    TDRect FPixelBox;
    TDRect FOldPixelBox;
    int32_t Top = 0, Left = 0;
    int32_t TWidth = 0, THeight = 0;
    int32_t FInkWidth = 0, FInkHeight = 0;
    int32_t FLastWidth = 0, FLastHeight = 0;
    QImage *FBitmap = nullptr;       // the owner's graph picture, not owned
    IDrawingHost *FOwner = nullptr;
    TBitMapObject *FGroup = nullptr; // the group holding the label, or none
    TRect FPixelRect;
    TDRect FFrameBox;
    TDRect FOldFrameBox;
    bool BHandled = true;
    TAlignment TextAlignement = taLeftJustify;
    TMyCopyMode CopyMode = cmmSrcCopy;
    TColor BkgColor = clWhite;
    TMyBrushStyle MBkgStyle = mbsSolid;
    TColor BkgStyleColor = clSilver;
    int32_t BkgStyleWidth = 1;
    bool BBkgColor = false;
    TColor BorderColor = clBlack;
    int32_t BorderWidth = 1;
    bool BBorder = false;
    TBkgStyle BkgStyle = bksColor;
    bool BBkgBrushBitMapLocked = false;
    float TranslucideStrength = 0;
    bool FTranslucide = false;
    TGPenStyle BorderStyle = gpsSolid;
    TGDashCap BorderDashCap = gdCapSquare;
    TColor BkgGradStartColor = clFuchsia, BkgGradEndColor = clLime;
    TColor BkgGradSup1Color = clAqua, BkgGradSup2Color = clBlue;
    TGradientStyle BkgGradStyle = gsVerticalTop;
    TGradientColorType BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = true;
    QImage BkgBrushBitMap;
    int32_t TextureIndice = -1;
    QString TextureName;
    QImage TextureBitMap;
    QImage FBkgCache; // the fill rendered at scale 1; null when none
    bool FBkgHasChanged = true;
    double FScaleX = 0, FScaleY = 0;
    double FRefScaleX = 0, FRefScaleY = 0;
    double FMeasuredScaleX = 0, FMeasuredScaleY = 0;
    int32_t FStartLeft = 0, FStartTop = 0;
    bool StartDragging = false;
    bool RotateStartDragging = false;
    bool FRepainting = false;
    bool IsSelect = false;
    bool IsBeingModified = false;
    TDRect FDragFrame;
    TDRect FShownDragFrame;
    double FShownDragAngle = 1e100;
    bool FUseFocus = false;
    TDPoint FShownDragCenter;
    bool DontDrawSelect = false;
    bool FNeedsMeasure = true;
    double DTeta = 0;
    double Teta = 0;
    double FTetaStart = 0;
    bool FExporting = false;
    int32_t FGradientSteps = 100;
    int32_t FPixelX = 0, FPixelY = 0;
    QString Text;
    TObjectFont Font;
    int32_t FMarginX = 0, FMarginY = 0;
    std::vector<int32_t> FLineWidths, FLineHeights, FLineInkWidths, FLineInkHeights;
    TPoint FRotHandle;
    TDPoint FCenter;
    TDPoint FOldCenter;
    bool FChanged = false;
    IDrawingHost *FOwnerForm = nullptr;
    bool FKeepScale = false;
    // The colour ramp of the last gradient pass, one colour per band.
    std::vector<TColor> FGradientColors;

    // ---- Properties
    void SetFont(const TObjectFont *font);
    // Font.OnChange: call after changing Font in place.
    void FontChanged();
    void SetBkgColor(TColor value);
    void SetMBkgStyle(TMyBrushStyle value);
    void SetBkgStyleColor(TColor value);
    void SetBkgStyleWidth(int32_t value);
    void SetBBkgColor(bool value);
    void SetBorderColor(TColor value) { BorderColor = value; }
    void SetBBorder(bool value) { BBorder = value; }
    void SetBorderWidth(int32_t value);
    void SetBkgStyle(TBkgStyle value);
    void SetBkgGradStyle(TGradientStyle value);
    void SetBkgGradColorType(TGradientColorType value);
    void SetBBkgGradPropagateForm(bool value);
    void SetBkgGradStartColor(TColor value);
    void SetBkgGradEndColor(TColor value);
    void SetBkgGradSup1Color(TColor value);
    void SetBkgGradSup2Color(TColor value);
    void SetBkgBrushBitMap(const QImage &picture);
    void SetBBkgBrushBitMapLocked(bool value);
    bool GetTranslucide() const;
    void SetTranslucide(bool value);
    void SetTranslucideStrength(double value);
    bool GetNiceImageRotation() const { return FNiceImageRotation; }
    void SetNiceImageRotation(bool value);
    void SetBorderStyle(TGPenStyle value) { BorderStyle = value; }
    void SetBorderDashCap(TGDashCap value) { BorderDashCap = value; }
    void SetTextureBitMap(const QImage &picture);
    void SetTextureIndice(int32_t value);
    void SetCopyMode(TMyCopyMode value);
    void SetText(const QString &value);
    void SetStartDragging(bool value);
    void SetRotateStartDragging(bool value);
    void SetIsSelect(bool value);
    bool GetFUseFocus() const;
    bool GetBHasText() const;
    bool GetBDrawnSomething();
    TPoint GetCenter() const;

    // ---- Geometry
    void SetWorldWindow(double xMin, double xMax, double yMin, double yMax);
    void SetPosition(double x, double y);
    // The integer pixel box on picture (steps 1 to 5 of the mapping); an empty world window
    // changes nothing and gives FPixelRect as it is.
    TRect UpdatePixelRect(const QImage *picture);
    void SetDXI(int32_t value);
    void SetDYI(int32_t value);
    void SetPixelOffsets(int32_t dx, int32_t dy);
    void SetPixelOffsetsFloat(double dx, double dy);
    void SetTeta(double value);
    void SetDTeta(double value);
    // The ratio by which the graph's zoom enlarges the font since the label was placed.
    double FontZoomRatio() const;

    // ---- Copies and style
    void AssignProperties(const TTextObject &source);
    void Assign(const TTextObject &source);
    // The label's style becomes the window's default label style.
    void StoreAsDefaultStyle();
    // Sets Used on the entries of the table that are the label's texture (name and size).
    virtual void MarkUsedTextures(TArrayTTexture &textures) const;

    // ---- Measuring, outline, hit test, dragging (textobjectmeasure.cpp, textobjecthit.cpp)
    static void SplitLines(const QString &s, QStringList &lines);
    // Measures the lines in font (the label's font at the zoom of the drawing).
    void Measure(const QImage *picture, const QFont &font, bool keepCorner);
    void Remeasure();
    void KeepCornerOnResize(bool givenInObjectFrame, double dw, double dh);
    void GetFrameBox(TDRect &r) const;
    void GetFrameBoxNorm(TDRect &r);
    void GetFrameRect(TDRect &r);
    void GetLinePolygons(const TDRect &box, TDynArrayArrayTPoint &polys, double angle) const;
    void GetRotatedBounds(const TDRect &box, const TDPoint &centre, TRect &r, double angle) const;
    static void PointsBounds(const TDynArrayTPoint &points, TRect &r);
    void GetOutline(TDynArrayTDPoint &points);
    void GetMovedFrameOutline(TDynArrayTDPoint &points);
    void GetOutlineWithBorder(TDynArrayTDPoint &points);
    bool IsInRect(const TRect &r);
    bool HitTest(int x, int y, int &part, int &part2);
    void UpdateCursor(int part);
    void StoreOldGeometry();
    void ApplyPendingOffsets();
    void DrawHatchedFrame(QImage *picture);
    void DrawRotationHandle(QImage *picture, const TDRect &r);
    void DrawCornerMarksXor();
    void DrawDragOutline(QImage *image);
    // The editor panel: the owner window opens it (IDrawingHost::ShowTextPopup) and returns
    // once it is closed; then the owner is redrawn when the panel changed the label, the
    // pending moves are folded in and the style becomes the window's default.
    void ShowPopup(int x, int y);

    // ---- Fill (textobjectfill.cpp)
    void RenderFill(QImage *bitmap, TImageCanvas *canvas, const TDRect &rect, double angle,
                    double scale, const TDPoint &centre, TColor backColor);
    bool RectMirroredX(const TDRect &r) const { return r.Right < r.Left; }
    bool RectMirroredY(const TDRect &r) const { return r.Bottom < r.Top; }
    void PrepareGradientSteps(int n);
    TColor GradientColorAt(int i) const;

    // ---- Clipboard, stream and document forms (textobjectforms.cpp)
    void GetClipRecord(TClipTextObjectVS1p1 &record) const;
    // The record applied; the older forms leave the translucency, rotation quality and border
    // style fields as they are.
    void SetClipRecord(const TClipTextObjectVS1p1 &record, TTextRecordForm form);
    // The record, then the flagged brush and texture pictures.
    QByteArray ObjectBlock() const;
    // The block under the label format, with the picture and the plain text; false (with the
    // French message) when the clipboard cannot take it.
    bool CopyToClipboard();
    // Failed is left as it was when the clipboard holds no label.
    void PasteFromClipboard(bool &failed);
    void SaveToStream(BinaryWriter &stream) const;
    // Versions 0 and 2 read the current block, 1 the older one, others nothing; placement 0
    // places the label as a paste does. Read errors throw BinaryFieldError.
    void LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement);
    void SaveToFile(BinaryWriter &file, const QString &fileName) const;
    // An unknown header sets unknownHeader (a damaged record throws).
    void LoadFromFile(BinaryReader &file, const QString &fileName, bool &unknownHeader);
    // Moved `offset` pixels right and down, then kept inside the graph picture.
    void PastePlacement(int offset);

    // ---- Drawing (textobjectdraw.cpp)
    void Draw(double scale);
    void DrawToBitmap(QImage *bitmap, double scale);
    void RenderClipboardPicture(QImage *bitmap);
    // The drawing font at the given size factor (scale times zoom ratio).
    QFont DrawingFont(double factor) const;
    // The font escapement of the current angle, in tenths of a degree.
    int Escapement() const;

protected:
    void markStale() { FBkgHasChanged = true; }
    // Scales from the picture's size (FKeepScale leaves them alone unless forced).
    void updateScales(const QImage *picture, bool force = false);
    // FPixelX, FPixelY, Left and Top from the anchor with the pending moves.
    void updatePixelAnchor();
    // FPixelBox and FCenter from the anchor with the pending moves and the measured size.
    void updatePixelBox();
    void setPicture(QImage &target, const QImage &picture, TBkgStyle usedBy);
    // Measures again when the text changed or the scales moved since the last measuring.
    void measureForDrawing(const QImage *picture, double factor, bool keepCorner);
    // Where line i starts in a box whose left side is at left, by the alignment.
    int lineLeft(size_t i, int left) const;
    // The owner window shows itself again while the label marks the repaint as its own.
    void repaintOwner();
    // The lines written in font on picture, each moved by shift and turned about centre.
    void drawLines(QImage &picture, const QFont &font, TDPoint shift, TDPoint centre);
    // The border along box v turned about centre, in a pen of the given width.
    void drawBorder(QImage *bitmap, TImageCanvas &canvas, const TDRect &v, int width,
                    TDPoint centre);
    // A fill that could not get its work pictures: dropped for this drawing, said on the graph.
    void fillFailed(bool onGraph);
    // The line polygons or the turned frame (widened by the border when withBorder).
    void collectOutline(TDynArrayTDPoint &points, bool withBorder);
    // Forms: the block read (record and pictures) and the readers' common end.
    void readObjectBlock(const QByteArray &block, bool older);
    void finishRead(TBkgStyle style, bool filled);
};

} // namespace jorvane
