#pragma once
// The drawing objects laid over the 3D picture: what a 3D window keeps while the mouse makes,
// drags and ends them, the tool codes of its insertion tools, the pixel <-> world rule that
// anchors the objects to the visible bounds, and what lies under a point of the picture.
// The window's entry points are members of TFGraphiques3D (block "Overlay objects").
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "common/maths/planetypes.h"
#include "drawing/objects/baseobject.h"

namespace jorvane {

struct TGraphObjectTables;

// The tools of the picture (MouseTool): 0 normal mode (a drag turns the view), 1 a selection
// frame, 2 a group frame, 3 to 5 move a surface along X, Y, Z, 6 turn a surface, 7 move the
// target, 9 place the waiting picture, 10 to 51 draw the shape of kind code - 5, 52 a text,
// 53 fill a zone, 54 a line, 55 an arrow.
namespace MouseTools3D {
constexpr int Normal = 0, SelectFrame = 1, GroupFrame = 2, MoveX = 3, MoveY = 4, MoveZ = 5,
              RotateFunction = 6, MoveTarget = 7, Picture = 9, FirstShape = 10, LastShape = 51,
              Text = 52, FillZone = 53, Line = 54, Arrow = 55;
}
// The tools that act on the scene rather than on the objects (3 to 7).
inline bool IsSceneTool3D(int tool) { return tool >= 3 && tool <= 7; }

// World point of picture pixel (px, py) of a picture w x h showing [xMin, xMax] x [yMin, yMax]:
// the left column is xMin and the right one xMax, the top row yMax and the bottom one yMin.
QPointF OverlayPixelToWorld(double px, double py, int w, int h, double xMin, double xMax,
                            double yMin, double yMax);

// What the last context menu found under its point: the twenty flags (0 background, 1-3 axis
// lines X Y Z, 4 a surface, 5 unused, 6-8 graduations, 9-11 axis titles, 12-14 value labels,
// 15 text, 16 fill zone, 17 line or arrow, 18 shape or picture, 19 group) and the indexes of
// the objects in their lists (-1: none).
struct TPopupHit3D {
    static constexpr int FlagText = 15, FlagFillZone = 16, FlagArrow = 17, FlagShape = 18,
                         FlagGroup = 19;
    std::array<bool, 20> Flags{};
    int TextIndex = -1, FillZoneIndex = -1, ArrowIndex = -1, BitMapIndex = -1, GroupIndex = -1;
};

// The objects of a window under a point: texts, lines, shapes and pictures, groups and the
// selection frame, the front first (depth order; the depth table's order within a depth).
// Each is given the world window before its hit test.
struct TOverlayHit {
    TBaseGraphObject *Object = nullptr;
    int Part = 0; // the part under the point (0 the body)
};
std::vector<TOverlayHit> OverlayObjectsAt(TGraphObjectTables &tables, int X, int Y, double xMin,
                                          double xMax, double yMin, double yMax);

// The state of the mouse over the objects of one 3D window (all clear at creation).
struct TOverlayMouse3D {
    bool MouseButtonDown = false;   // the left button went down and a drag may follow
    bool ViewRotating = false;      // the drag turns the view
    bool ObjectCreating = false;    // a new object is sized by the drag that made it
    bool CreatingFreeShape = false; // a free polyline or polygon is built point by point
    bool ObjectHit = false;         // the last press landed on an object
    bool ObjectDragging = false;    // an object is moved, resized, turned or reshaped
    bool ObjectInserted = false;    // the last press inserted an object; the release ends it
    TBaseGraphObject *InsertedObject = nullptr; // that object (not owning)
    TPoint BitMapDragStart, GroupDragStart, ArrowDragStart, TextDragStart;
    double BitMapRotateAngle0 = 0, GroupRotateAngle0 = 0, TextRotateAngle0 = 0;
    // The waiting material of the next insertion: the picture of tool 9, the text of tool 52.
    std::optional<QImage> InsertBitmap;
    QString InsertText;
    bool InsertMenuSelected = false;
    int PopupPointX = 0, PopupPointY = 0; // screen point of the last context menu
    bool PopupOpen = false;               // a context menu of the picture is open
};

// Sets a flag for a scope and puts its former value back on every way out.
class TFlagGuard {
public:
    TFlagGuard(bool &flag, bool value) : flag_(flag), kept_(flag) { flag_ = value; }
    ~TFlagGuard() { flag_ = kept_; }
    TFlagGuard(const TFlagGuard &) = delete;
    TFlagGuard &operator=(const TFlagGuard &) = delete;

private:
    bool &flag_;
    bool kept_;
};

} // namespace jorvane
