#pragma once
// The line and arrow object: a straight line between two world points of a graph, with an
// optional head at each end (open or filled triangle, open or filled disc, nine sizes). Its
// pixel ends always follow from the world points, the window's world rectangle and the size of
// the graph picture. It draws on its owner window's graph picture, is hit-tested and dragged by
// the window, and goes to and from the clipboard, streams (groups) and documents through one
// 128-byte record.
#include "drawing/objects/baseobject.h"

#include "common/canvas/colors.h"
#include "common/canvas/drawingtypes.h"
#include "common/maths/planetypes.h"
#include "language/engine/commondecl.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <vector>

namespace jorvane {

class IDrawingHost;
class BinaryReader;
class BinaryWriter;
class TImageCanvas;

// Head sizes run 1..9; a triangle head spans 7·T along the line and 6·T across, a disc head
// has radius 2·C.
inline constexpr std::array<double, 9> ArrowTriangleScale{1.5, 2.0, 2.5, 3.0, 3.5,
                                                          4.0, 4.5, 5.0, 5.5};
inline constexpr std::array<double, 9> ArrowCircleScale{1.5, 2.5, 3.5, 4.5, 5.5,
                                                        6.5, 7.5, 8.5, 9.5};
// Head modes.
enum TArrowHeadMode : uint8_t {
    ahmNone = 0,
    ahmOpenTriangle = 1,
    ahmFilledTriangle = 2,
    ahmOpenCircle = 3,
    ahmFilledCircle = 4
};

// The state record shared by the clipboard, stream and document forms (128 bytes on disk,
// little-endian; offset 4 holds the depth in documents only).
struct TClipArrowObjectVS1p0 {
    int32_t IZProf = 0;
    TColor LineColor = clBlack;
    int32_t LineWidth = 1;
    uint8_t LinePenStyle = gpsSolid;
    uint8_t LineCap = gdCapRound;
    double DirX = 0, DirY = 0;
    int32_t Length = 0;
    TColor StartArrowColor = clBlack;
    int32_t StartWidth = 1;
    uint8_t StartArrowMode = 0;
    int32_t StartArrowSize = 1;
    uint8_t StartPenStyle = gpsSolid;
    TColor EndArrowColor = clBlack;
    int32_t EndWidth = 1;
    uint8_t EndArrowMode = 0;
    int32_t EndArrowSize = 1;
    uint8_t EndPenStyle = gpsSolid;
    double XStart = 0, YStart = 0, XEnd = 0, YEnd = 0;
    bool BHandled = true;
};
inline constexpr int ClipArrowRecordSize = 128;
// The record as bytes (reserved and padding bytes 0).
QByteArray EncodeClipArrowRecord(const TClipArrowObjectVS1p0 &rec);
// The record from the first 128 bytes of a block; false (rec untouched) when the block is
// shorter or a value is out of its range (head size 1..9, head mode 0..4, pen style, cap,
// width, a coordinate that is not a number).
bool DecodeClipArrowRecord(const QByteArray &block, TClipArrowObjectVS1p0 &rec);

// Clipboard formats: written under the first, read from either.
inline constexpr char ArrowClipboardFormat[] = "CF_MYARROWOBJECTVS1P1";
inline constexpr char ArrowClipboardFormatV0[] = "CF_MYARROWOBJECTVS1P0";
// Document headers: written, and the older one also read.
inline constexpr char ArrowFileHeader[] = "ArrowObjectJorvane1.1";
inline constexpr char ArrowFileHeaderV0[] = "ArrowObjectJorvane1.0";

class TArrowObject : public TBaseGraphObject {
public:
    // A line for the owner window, drawing on its graph picture, in the window's default style.
    TArrowObject(IDrawingHost *owner, QImage *graphBitmap);

    // ---- World and pixel geometry
    double FXStart = 0, FYStart = 0, FXEnd = 0, FYEnd = 0;
    int32_t TopStart = 0, LeftStart = 0, TopEnd = 0, LeftEnd = 0;
    double FOldTopStart = 0, FOldLeftStart = 0, FOldTopEnd = 0, FOldLeftEnd = 0;
    double FDWorldXStart = 0, FDWorldYStart = 0, FDWorldXEnd = 0, FDWorldYEnd = 0;
    int32_t DXIStart = 0, DYIStart = 0, DXIEnd = 0, DYIEnd = 0;
    double FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0;
    double FScaleX = 0, FScaleY = 0;
    QImage *FBitmap = nullptr; // not owned
    IDrawingHost *FOwner = nullptr;
    TBaseGraphObject *FGroup = nullptr; // the group holding the line, or none
    TRect FPixelRect;
    bool BHandled = true;
    bool FRepainting = false;
    bool StartDragging = false;
    bool StartStartDragging = false;
    bool StartEndDragging = false;
    bool IsSelect = false;
    bool IsBeingModified = false;
    TRect FDragSegment;
    TRect FShownDragSegment; // none while its Left and Right are both 0

    // ---- Style
    TColor LineColor = clBlack;
    int32_t FLineWidth = 1;
    TGPenStyle FLinePenStyle = gpsSolid;
    TGDashCap FLineCap = gdCapRound;
    TRect FBodyRect;
    double FAngle = 0;
    TLineStyle LineStyle = lsLine;
    TColor StartArrowColor = clBlack;
    int32_t FStartWidth = 1;
    uint8_t FStartArrowMode = 0;
    int32_t FStartArrowSize = 1;
    TGPenStyle FStartPenStyle = gpsSolid;
    TDynArrayTPoint FStartHeadPoints;
    std::vector<double> FStartHeadCircle;
    double FStartHeadAngle = 0;
    TColor EndArrowColor = clBlack;
    int32_t FEndWidth = 1;
    uint8_t FEndArrowMode = 0;
    int32_t FEndArrowSize = 1;
    TGPenStyle FEndPenStyle = gpsSolid;
    TDynArrayTPoint FEndHeadPoints;
    std::vector<double> FEndHeadCircle;
    double FEndHeadAngle = 0;
    bool BIsArrow = false;
    bool BDrawnSomething = true;
    double FDirX = 0, FDirY = 0;
    int32_t FLength = 0;
    TPoint FStartAnchor, FEndAnchor, FOrigin;
    double FHandleRadius = 3.0;
    bool DontDrawSelect = false;
    bool FUseFocusValue = false;
    bool FChanged = false;
    bool FKeepScale = false;
    TDPoint FOldMidPoint, FOldMidPoint2;

    // ---- Geometry
    void SetWorldWindow(double xMin, double xMax, double yMin, double yMax);
    void SetStartPoint(double x, double y);
    void SetPoints(double x1, double y1, double x2, double y2);
    void SetDXIStart(int32_t value);
    void SetDYIStart(int32_t value);
    void SetDXIEnd(int32_t value);
    void SetDYIEnd(int32_t value);
    void SetPixelOffsets(int32_t dxStart, int32_t dyStart, int32_t dxEnd, int32_t dyEnd);
    void SetPixelOffsetsFloat(double dxStart, double dyStart, double dxEnd, double dyEnd);
    void ApplyPendingOffsets();
    void UpdateGeometry();
    void UpdatePixelGeometry(TRect &r);
    void StoreDirection();

    // ---- Queries
    // Hit 0: the line or a head; 1 the start handle, 2 the end handle (handles only while
    // selected; the end wins when both are near). Outside the graph picture: false, part kept.
    bool HitTest(int x, int y, int &part) const;
    virtual bool IsInRect(const TRect &r) const;
    void GetOutlinePoints(TDynArrayTDPoint &points) const;
    void GetOutline(TDynArrayTDPoint &points) const { GetOutlinePoints(points); }
    void GetMovedFrameOutline(TDynArrayTDPoint &points) const { GetOutlinePoints(points); }
    bool GetFUseFocus() const;

    // ---- Interaction
    void SetIsSelect(bool value);
    void SetStartDragging(bool value);
    void SetStartStartDragging(bool value);
    void SetStartEndDragging(bool value);
    void StoreOldGeometry();
    void UpdateCursor(int x1, int y1, int x2, int y2, int part);
    void SetLineStyle(TLineStyle value);
    void Assign(const TArrowObject &source);
    // The editor panel belongs to the window layer; the host opens it. The closing step
    // commits pending moves, makes the style the window's default and marks the document.
    void ShowPopup(int x, int y);
    void CommitEdit();

    // ---- Drawing (arrowobjectdraw.cpp)
    void Draw(bool smooth, double factor);
    void DrawToBitmap(QImage *bitmap, bool smooth, double factor);
    void DrawAntialiased(QImage *bitmap, bool smooth, double factor);
    void DrawGdi(QImage *bitmap, double factor);
    void DrawSelection(QImage *bitmap);
    // The inverted dashed segment on the window's screen picture; drawn again, it goes.
    void DrawDragOutline(QImage *image);
    void DrawEndHandles();
    // The line alone in a picture sized to it (the clipboard picture).
    void RenderToBitmap(QImage &picture);

    // ---- Record and transfer forms (arrowobjectforms.cpp)
    void GetClipRecord(TClipArrowObjectVS1p0 &rec) const;
    void SetClipRecord(const TClipArrowObjectVS1p0 &rec);
    // False (with the French message shown) when the clipboard cannot take it.
    bool CopyToClipboard();
    // Failed is left as it was when the clipboard holds no line.
    void PasteFromClipboard(bool &failed);
    // Int64 size, then the record. Read and write errors throw BinaryFieldError.
    void SaveToStream(BinaryWriter &stream) const;
    void LoadFromStream(BinaryReader &stream, uint8_t version, uint8_t placement);
    void SaveToFile(BinaryWriter &file) const;
    // Error set (nothing more read) for an unknown header; never cleared here.
    void LoadFromFile(BinaryReader &file, bool &error);
    // Moves the line d pixels right and down, then back into view when it left it.
    void PastePlacement(int d);

private:
    bool FFixedPixels = false; // drawing at the pixel ends as they are (clipboard picture)
    void updateScales();
    void pendingPixels();
    void rebuildBody(bool extendTriangleCap);
    void redrawOwner();
    void setDraggingFlag(bool &flag, bool value, bool midPoints);
    void applyRecordColours();
    // The steps both drawing paths start with; false when nothing is to be drawn.
    bool prelude(QImage *bitmap, bool gpAnchors, bool &hidden);
};

} // namespace jorvane
