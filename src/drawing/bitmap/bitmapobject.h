#pragma once
// The shape and picture object: one of the 48 shape kinds or a picture, on a frame fixed in
// world units plus pending pixel margins, turned about its centre, filled (colour, pattern,
// gradient, picture, texture or its own picture) and bordered. It draws on its owner window's
// graph picture; the window keeps it in its tables and hands it every new world window.
//
// Pictures are QImage values: a null picture is "none". Colours are TColor (0x00BBGGRR).
#include "drawing/objects/baseobject.h"
#include "drawing/objects/objectfont.h"
#include "drawing/objects/texturetable.h"

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/canvas/imagecanvas.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFont;

namespace jorvane {

class IDrawingHost;
struct TGraphParam2D;
struct TClipBitMapObjectVS1p1;
class BinaryReader;
class BinaryWriter;

// Kind sets.
bool KindHasParam(TBitMapObjectType kind);
bool KindHasParamSup(TBitMapObjectType kind);
bool KindHasParamArray(TBitMapObjectType kind);
// The four copy modes drawn through the graph (Translucide reads True).
bool IsTransparentCopyMode(TMyCopyMode mode);
// The transparent partner of a copy mode (switching on) or the opaque one (switching off);
// a mode without partner is returned as it is.
TMyCopyMode TranslucidePartner(TMyCopyMode mode, bool on);
// Adds or subtracts 2pi by loops' worth at once: the angle brought into [0, 2pi].
double ReduceObjectAngle(double angle);

class TBitMapObject : public TBaseGraphObject {
public:
    // A shape of that kind for the owner window, drawing on its graph picture.
    TBitMapObject(IDrawingHost *owner, QImage *graphBitmap, TBitMapObjectType kind);
    // A picture object; a null or empty picture gives a rectangle.
    static std::unique_ptr<TBitMapObject> CreateFromBitmap(IDrawingHost *owner,
                                                           QImage *graphBitmap,
                                                           const QImage &picture);
    ~TBitMapObject() override;
    TBitMapObject(const TBitMapObject &) = delete;
    TBitMapObject &operator=(const TBitMapObject &) = delete;

    // ---- Render state and geometry
    bool FFillClipped = false;
    bool FAntiAliasUsed = false;
    bool FNiceRotationUsed = true;
    bool NiceImageRotation = true;
    TDRect FWorldRect, FOldWorldRect;
    TRect FPixelRect;
    TDRect FRealPixelRect, FOldRealPixelRect;
    TRect FOldPixelRect;
    TDRect FLastDrawRect;
    double FDXLeft = 0, FDXRight = 0, FDYBottom = 0, FDYTop = 0;
    double FWidthWorld = 0, FHeightWorld = 0;
    int32_t DXILeft = 0, DXIRight = 0, DYIBottom = 0, DYITop = 0;
    int32_t Width = 0, Height = 0;
    int32_t WidthSource = 0, HeightSource = 0;
    double FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0;
    double FPixPerUnitX = 0, FPixPerUnitY = 0;
    double FLastPixPerUnitX = 0, FLastPixPerUnitY = 0;
    double FInitPixPerUnitX = 0, FInitPixPerUnitY = 0;
    IDrawingHost *FOwner = nullptr;
    TBitMapObject *FGroup = nullptr; // the group holding the object, or none
    TColor FGraphBkgColor = clWhite;
    QImage *FGraphBitmap = nullptr; // not owned
    QImage BitMapSource;
    QImage FGrayBitMapSource;
    TRect FWorldPixelRect;
    TDRect FHandleRect, FOldHandleRect;
    bool BHandled = true;

    // ---- Interaction
    bool FSelfRepaint = false;
    bool StartDragging = false;
    bool TopLeftStartDragging = false, TopRightStartDragging = false;
    bool BottomLeftStartDragging = false, BottomRightStartDragging = false;
    bool LeftStartDragging = false, RightStartDragging = false;
    bool TopStartDragging = false, BottomStartDragging = false;
    bool RotateStartDragging = false;
    bool ParamStartDragging = false, ParamSupStartDragging = false;
    bool ParamArrayStartDragging = false;
    int32_t FDragPointIndex = 0;
    bool ParamSupArrayStartDragging = false;
    int32_t FDragSupPointIndex = 0;
    bool StartCreatingFreePolygon = false;
    bool FBSpline = false;
    bool IsSelect = false;
    bool IsBeingModified = false;
    TDRect FDragOutlineRect, FLastOutlineRect;
    double FLastOutlineTeta = 1e100;
    double FLastOutlineParam = 0, FLastOutlineParamSup = 0;
    TDynArrayTDPoint FLastOutlineParamArray, FLastOutlineParamSupArray;
    TDPoint FLastOutlineCenter;
    bool FUseFocus = true;
    TDRect FTextOutlineRect, FLastTextOutlineRect;
    double FLastTextOutlineTeta = 0;
    TDPoint FLastTextOutlineCenter;
    double FHandleRadius = 3.0;
    double FParamMarkRadiusX = 4.0, FParamMarkRadiusY = 4.0;
    bool BDrawnSomething = true;

    // ---- Style (write through the setters below)
    TColor BorderColor = clBlack;
    int32_t BorderWidth = 1;
    TGPenStyle BorderStyle = gpsSolid;
    TGDashCap BorderDashCap = gdCapSquare;
    bool BBorder = false;
    bool BBkgColor = false;
    TColor BkgBrushColor = clWhite;
    TMyBrushStyle BkgBrushStyle = mbsSolid;
    TColor BkgBrushStyleColor = clSilver;
    int32_t BkgBrushStyleWidth = 1;
    TColor BkgGradStartColor = clWhite, BkgGradEndColor = clWhite;
    TColor BkgGradSup1Color = clWhite, BkgGradSup2Color = clWhite;
    TGradientStyle BkgGradStyle = gsVerticalTop;
    TGradientColorType BkgGradColorType = gctBiColor;
    bool BBkgGradPropagateForm = false;
    int32_t FGradientSteps = 100;
    QImage BkgBrushBitMap;
    bool BBkgBrushBitMapLocked = false;
    float TranslucideStrength = 0;
    bool FTranslucide = false;
    QImage TextureBitMap;
    int32_t TextureIndice = -1;
    QString TextureName;
    // Cached renderings: the fill, and the whole picture of a picture object.
    QImage FFillBitmap;
    QImage FRenderBitmap;
    TColor FTransparentColor = clWhite;
    bool FBkgHasChanged = true;
    bool FHasChanged = true;
    TMyCopyMode CopyMode = cmmSrcCopy;
    // The colour ramp of the gradients, one colour per step (PrepareGradientSteps).
    std::vector<TColor> FGradientColors;

    // ---- Rotation and shape parameters
    double FOldTeta = 0;
    double Teta = 0;
    double DTeta = 0;
    TDPoint FCenter;
    TDPoint FShapeRadii, FShapeCenter;
    TDPoint FOldCenter, FOldShapeRadii, FOldShapeCenter;
    bool FFillRendering = false;
    double FDragStartX = 0, FDragStartY = 0;
    TPoint FOldParamHandle, FOldParamSupHandle;
    TPoint FRotHandlePoint;
    TBitMapObjectType BitMapObjectType = botNone;
    bool DontDrawSelect = false;
    double FOldParam = 0, Param = 0, FParamDelta = 0;
    TPoint FParamHandle;
    double FOldParamSup = 0, ParamSup = 0, FParamSupDelta = 0;
    TPoint FParamSupHandle;
    TDynArrayTDPoint FOldParamArray, ParamArray, FParamArrayDelta;
    TDynArrayTPoint FParamArrayPixels;
    TDynArrayTDPoint FOldParamSupArray, ParamSupArray, FParamSupArrayDelta;
    TDynArrayTPoint FParamSupArrayPixels;

    // ---- Text
    QString Text;
    TObjectFont TextFont;
    bool FTextChanged = true;
    int32_t FTextWidth = 0, FTextHeight = 0;
    int32_t FTextBlockWidth = 0, FTextBlockHeight = 0;
    int32_t FTextInkWidth = 0, FTextInkHeight = 0;
    TAlignment TextAlignement = taCenter;
    TDRect FTextRect;
    int32_t FShadeValueA = 0, FShadeValueB = 0;
    TBkgStyle BkgStyle = bksClear;
    TBkgStyle FSavedBkgStyle = bksClear;
    int32_t FCharWidth = 0;
    int32_t FLineGap = 0;
    std::vector<int32_t> FLineWidths, FLineHeights, FLineInkWidths, FLineInkHeights;
    IDrawingHost *FOwnerForm = nullptr;
    bool FPopupChanged = false;
    bool FLockScale = false;

    // ---- Property setters and getters
    void SetFBkgHasChanged(bool value);
    void SetBorderColor(TColor value);
    void SetBorderWidth(int32_t value);
    void SetBBorder(bool value);
    void SetBorderStyle(TGPenStyle value);
    void SetBorderDashCap(TGDashCap value);
    bool GetBBkgColor() const { return BBkgColor; }
    void SetBBkgColor(bool value);
    void SetBkgStyle(TBkgStyle value);
    void SetBkgBrushColor(TColor value);
    void SetBkgBrushStyle(TMyBrushStyle value);
    void SetBkgBrushStyleColor(TColor value);
    void SetBkgBrushStyleWidth(int32_t value);
    void SetBkgGradStyle(TGradientStyle value);
    void SetBkgGradColorType(TGradientColorType value);
    void SetBBkgGradPropagateForm(bool value);
    void SetBkgGradStartColor(TColor value);
    void SetBkgGradEndColor(TColor value);
    void SetBkgGradSup1Color(TColor value);
    void SetBkgGradSup2Color(TColor value);
    void SetBkgBrushBitMap(const QImage &picture);
    void SetBBkgBrushBitMapLocked(bool value);
    bool GetTranslucide() const { return IsTransparentCopyMode(CopyMode); }
    void SetTranslucide(bool value);
    bool GetNiceImageRotation() const { return NiceImageRotation; }
    void SetNiceImageRotation(bool value);
    void SetTranslucideStrength(double value);
    void SetTextureBitMap(const QImage &picture);
    void SetCopyMode(TMyCopyMode value);
    // A picture object takes a new picture (a copy) and fits it to the graph.
    void SetBitMapSource(const QImage &picture);
    void SetBitMapObjectType(TBitMapObjectType kind);
    virtual bool GetFUseFocus() const;
    bool GetBParam() const { return KindHasParam(BitMapObjectType); }
    bool GetBParamSup() const { return KindHasParamSup(BitMapObjectType); }
    bool GetBParamArray() const { return KindHasParamArray(BitMapObjectType); }
    bool GetBSpline();
    void SetBSpline(bool value);
    bool GetBHasText() const;
    void SetText(const QString &value);
    void SetTextFont(const TObjectFont *font);
    void TextFontChanged() { FTextChanged = true; }
    bool GetSizeOrPosStartDragging() const;
    bool GetIsOneParamStartDragging() const { return ParamStartDragging || ParamSupStartDragging; }

    // ---- Geometry
    virtual void SetWorldWindow(double xMin, double xMax, double yMin, double yMax);
    void SetWorldPosition(double x, double y);
    void SetWorldRect(double left, double top, double right, double bottom);
    virtual void SetDXILeft(int32_t value);
    virtual void SetDXIRight(int32_t value);
    virtual void SetDYIBottom(int32_t value);
    virtual void SetDYITop(int32_t value);
    virtual void SetPixelOffsets(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SetPixelOffsetsFloat(double left, double top, double right, double bottom);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    virtual void GetCenter(TPoint &centre) const;
    virtual void UpdatePixelRect();
    virtual void SetTeta(double value);
    virtual void SetDTeta(double value);
    virtual void GetOutline(TDynArrayTDPoint &points);
    virtual void GetOutlineWithBorder(TDynArrayTDPoint &points);
    virtual void GetMovedFrameOutline(TDPoint centre, TDynArrayTDPoint &points);
    virtual bool IsInRect(const TRect &r);
    void ComputeWorldPixelRect(TRect &r) const;
    void UpdateWorldPixelRect();
    // Commits what a drag left pending: margins into the world frame, parameter, point and
    // rotation steps.
    virtual void ApplyRotation();
    virtual void MirrorHorizontal();
    virtual void MirrorVertical();
    // Sets Width and Height of a picture object from its picture and the graph picture.
    void FitPictureToGraph();

    // ---- Hit test, handles, drags, marks and editor panels (bitmapobjecthit.cpp,
    // bitmapobjectparams.cpp, bitmapobjectmarks.cpp)
    // Which part lies under the pixel: -1 nothing, 0 the body, 1..8 the resize handles,
    // 9 the rotation handle, 10 Param, 11 ParamSup, 100 + i a point, 10000 + i a control
    // point, -2 the text; cursorKind as UpdateCursor takes it.
    virtual bool HitTest(int X, int Y, int &cursorKind, int &part);
    void UpdateCursor(int cursorKind);
    virtual void SetIsSelect(bool value);
    virtual void RepaintOwner();
    virtual void SetStartDragging(bool value);
    virtual void SetTopLeftStartDragging(bool value);
    virtual void SetTopRightStartDragging(bool value);
    virtual void SetBottomLeftStartDragging(bool value);
    virtual void SetBottomRightStartDragging(bool value);
    virtual void SetLeftStartDragging(bool value);
    virtual void SetRightStartDragging(bool value);
    virtual void SetTopStartDragging(bool value);
    virtual void SetBottomStartDragging(bool value);
    virtual void SetRotateStartDragging(bool value);
    virtual void StoreOldGeometry();
    // Resizes the frame by handle 1..8 from its drag-start geometry; (DX, DY) is the whole
    // pointer move since the drag started, in screen pixels or in the object's own axes.
    virtual void DragHandleTo(int handle, bool inObjectAxes, double DX, double DY);
    virtual void MoveFrameEdges(bool inObjectAxes, double dLeft, double dRight, double dTop,
                                double dBottom);
    void SetParamStartDragging(bool value);
    void SetParamSupStartDragging(bool value);
    void DragParamTo(bool inObjectAxes, double DX, double DY);
    void DragParamSupTo(bool inObjectAxes, double DX, double DY);
    void SetParamArrayStartDragging(bool value);
    void SetParamSupArrayStartDragging(bool value);
    void DragParamArrayPointTo(bool inObjectAxes, double DX, double DY);
    void DragParamSupArrayPointTo(bool inObjectAxes, double DX, double DY);
    void SetStartCreatingFreePolygon(bool value);
    void AddFreePolygonPoint();
    void RefreshFreeShapeFrame();
    virtual void DrawSelection(QImage *bitmap);
    virtual void DrawHatchedFrame(QImage *bitmap);
    virtual void DrawRotationHandle(QImage *bitmap, const TDRect &rect);
    virtual void DrawDragOutline(QImage *image);
    virtual void DrawCornerMarksXor();
    void DrawTextDragOutline(QImage *image);
    void DrawParamHandles(QImage *bitmap);
    void DrawParamSupHandle(QImage *bitmap);
    virtual void ShowPopup(int X, int Y);
    void ShowTextPopup(int X, int Y);

    // ---- Copies
    virtual void AssignProperties(const TBitMapObject &source);
    virtual void Assign(const TBitMapObject &source);

    // ---- Drawing (bitmapobjectfill.cpp, bitmapobjectdraw.cpp)
    virtual void Draw(double scale);
    virtual void DrawToBitmap(QImage *bitmap, double scale);
    void DrawShape(QImage *bitmap, TImageCanvas *canvas, const TDRect &pixelRect, double teta,
                   TDPoint centre, double param, double paramSup,
                   const TDynArrayTDPoint &paramArray, const TDynArrayTDPoint &paramSupArray,
                   double scale, bool fillPass, TColor backColor);
    void RenderFill(QImage *bitmap, TImageCanvas *canvas, const TDRect &pixelRect, double teta,
                    TDPoint centre, double param, double paramSup,
                    const TDynArrayTDPoint &paramArray, const TDynArrayTDPoint &paramSupArray,
                    double scale, bool fillPass, TColor backColor);
    void BuildOutline(const TDRect &pixelRect, TDPoint centre, TDynArrayTDPoint &points,
                      const TDynArrayTDPoint &paramSupArray, const TDynArrayTDPoint &paramArray,
                      double paramSup, double param, double teta) const;
    void ComputePixelRect(const QImage *bitmap, TDRect &rect);
    void RotatedFrameBounds(const TDRect &rect, TDPoint centre, TRect &bounds,
                            double teta) const;
    void PrepareGradientSteps(int n);
    TColor GradientColorAt(int i) const;

    // ---- Records, clipboard, stream and document forms (bitmapobjectforms.cpp,
    // bitmapobjectrender.cpp)
    void GetClipRecord(TClipBitMapObjectVS1p1 &record);
    void SetClipRecordVS1p1(const TClipBitMapObjectVS1p1 &record);
    // A record read in the older layout: the five fields it lacks keep their values.
    void SetClipRecordVS1p0(const TClipBitMapObjectVS1p1 &record);
    // The object block of the clipboard and stream forms: the record, then the source, brush
    // and texture pictures it flags. Throws BinaryFieldError when a picture cannot be made.
    QByteArray ObjectBlock();
    // False, with the message shown, when the object could not be put on the clipboard.
    virtual bool CopyToClipboard();
    virtual void PasteFromClipboard(bool &failed);
    virtual void PasteFromClipboardVS1P1(bool &failed);
    virtual void PasteFromClipboardVS1P0(bool &failed);
    // What the clipboard holds under one of the two formats (its Int64 size, then the object
    // block), read and placed as a paste.
    void PasteFromClipboardData(const QByteArray &data, bool older, bool &failed);
    virtual void SaveToStream(BinaryWriter &stream);
    virtual void LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement);
    virtual void LoadFromStreamVS1P1(BinaryReader &stream, uint8_t placement);
    virtual void LoadFromStreamVS1P0(BinaryReader &stream, uint8_t placement);
    // The object alone on white (32 bits per pixel); null when it drew nothing last time.
    virtual void RenderToBitmap(QImage &bitmap);
    virtual void SaveToFile(BinaryWriter &f, const QString &fileName);
    virtual void LoadFromFile(BinaryReader &f, const QString &fileName, bool &unknownHeader);
    virtual void LoadFromFileV2(BinaryReader &f, const QString &fileName);
    virtual void LoadFromFileV1(BinaryReader &f, const QString &fileName);
    // ---- Text inside the shape, mirrors, default style and textures
    // (bitmapobjecttext.cpp, bitmapobjectmirror.cpp)
    // The lines of a text: a CR opens a line, an LF is dropped, except a leading CR LF, which
    // stays in the first line.
    static void SplitTextLines(const QString &text, QStringList &lines);
    // The escapement of the turned text font, in tenths of a degree.
    static int32_t TextEscapement(double teta);
    // The pixel height of the text font at the factor k of the zoom and the drawing scale.
    int32_t TextFontPixelSize(double k) const;
    // The layout fields measured from Text in font.
    void MeasureTextLayout(const QFont &font);
    // The text block's frame in pixels of the graph picture (the layout first when stale).
    void TextFrameRect(TDRect &rect);
    // One closed turned polygon per line, about centre.
    void TextLineOutlines(const TDRect &pixelRect, TDynArrayArrayTPoint &outlines,
                          TDPoint centre, double teta) const;
    // The text written on bitmap, turned with the object; pixelRect is the unrounded frame.
    void DrawShapeText(const TDRect &pixelRect, QImage *bitmap, double scale);
    virtual void MirrorBoth();
    // The object's style (unless onlyShapeParams) and its kind's size and parameters become
    // the defaults of new objects of its window.
    virtual void StoreAsDefaultStyle(bool onlyShapeParams);
    // Sets Used on every entry of the table that is the object's texture (name and size).
    virtual void MarkUsedTextures(TArrayTTexture &textures) const;
    int32_t FTextEscapement = 0;   // of the last text font built
    int32_t FTextLayoutPixels = 0; // font height the layout was measured with

protected:
    struct TZeroed {};
    // A zeroed object: every field at its start value, no style read yet.
    TBitMapObject(IDrawingHost *owner, QImage *graphBitmap, TZeroed);

    // The pixel scales from the current graph picture size.
    void updateScales();
    // FRealPixelRect, FPixelRect, Width and Height from the world frame and world margins.
    void updatePixelFrame();
    void updateCenter();
    // Fields of the interaction and arrays reset at the end of both constructors.
    void commonEnd();
    void applyStyleBlock(const TGraphParam2D &record, bool withGradientKind);
    void applyVisibilityRule(TColor graphBackColor);
    void takeKindPoints(const TGraphParam2D &record, TBitMapObjectType kind);
    void markStale() { SetFBkgHasChanged(true); }
    // The owner's document gains its modified mark.
    void setFillPicture(QImage &target, const QImage &picture, TBkgStyle usedBy);
    void markModified();
    // Forms: applying a record, the end of every reader, and the placement of a copy.
    void applyShapeRecord(const TClipBitMapObjectVS1p1 &record, bool document);
    void readObjectBlock(const QByteArray &block, bool older, bool oldFormRule);
    // A stream's sized block read in the newer or older layout, then placed.
    void loadStreamBlock(BinaryReader &stream, bool older, uint8_t placement);
    void finishRead(TBkgStyle style, bool filled);
    void applyOldFormRule();
    void placeCopy(double offsetPixels, bool keepPixelSize);
    bool loadFromFileLayout(BinaryReader &f, const QString &fileName, bool older);
    // Pending margins (pixels, vertical ones upwards) from the drag-start frame, the centre
    // moved by half the shift.
    void applyFrameMove(double left, double right, double top, double bottom, TDPoint shift);
    // A turn that leaves the frame's first edge on one pixel row or column becomes a
    // multiple of a right angle.
    void snapNearlySquareAngle();
    // The parameter and point drags (bitmapobjectparams.cpp).
    void startParamHandles();
    void dragParam(bool second, bool inObjectAxes, double DX, double DY);
    void startPointDrag(bool &flag, bool value);
    void movePoints(bool control, int index, bool inObjectAxes, double DX, double DY);
};

} // namespace jorvane
