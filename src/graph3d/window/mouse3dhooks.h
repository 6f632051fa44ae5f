#pragma once
// What lies under a point of the 3D picture, and what the picture's mouse handlers and context
// menus ask of the drawing objects laid over it. The overlay store of the window installs its
// handlers in TOverlayMouse3D; until then the picture has no object: nothing is hit, nothing
// is inserted.
#include <QPoint>

#include <array>
#include <functional>
#include <vector>

class QMenu;

namespace jorvane {

// The 20 hit flags of a point: 0 background, 1-3 axis lines X Y Z, 4 a surface, 5 unused,
// 6-8 graduations X Y Z, 9-11 axis titles, 12-14 value labels, 15 a text, 16 a fill zone,
// 17 a line or arrow, 18 a shape or picture, 19 a group; the indexes of the objects hit in
// their arrays (-1: none) and, per drawn function, 1 when its surface is under the point.
struct TPopupHit3D {
    std::array<bool, 20> Flags{};
    int TextIndex = -1, FillZoneIndex = -1, ArrowIndex = -1, BitMapIndex = -1, GroupIndex = -1;
    std::vector<int> FunctionFlags;
    bool AnyObject() const { return Flags[15] || Flags[17] || Flags[18] || Flags[19]; }
    void Clear() { *this = TPopupHit3D(); }
};

// The object under a point, highest depth first: sets one of the flags 15, 17, 18, 19 of hit
// with its index; a fill zone containing the point sets flag 16 and FillZoneIndex.
struct TOverlayMouse3D {
    // The overlay's share of the mouse (the tools 1, 2 and 9 to 55, the object drags).
    std::function<void(int X, int Y)> InsertObject;
    std::function<void(bool &hit, int X, int Y)> ObjectMouseDown;
    std::function<void(bool &over, int X, int Y)> ObjectMouseMove;
    std::function<void(int X, int Y)> ObjectMouseUp;
    // The object just inserted, finished at the release (its pending offsets applied, selected).
    std::function<void()> FinishInsertedObject;
    // A free shape being built: one more point at a press, its end at a right press.
    std::function<void(int X, int Y)> AddFreeShapePoint;
    std::function<void()> EndFreeShape;
    // The selected objects not hit at (X, Y) are unselected: true when one was.
    std::function<bool(int X, int Y)> UnselectUnhit;
    // Whether the window holds any text, line, shape, group or selection frame.
    std::function<bool()> AnyObject;
    // Groups left empty are dropped (each move).
    std::function<void()> RemoveVoidGroups;
    // The hit of the objects and fill zones at (X, Y).
    std::function<void(int X, int Y, TPopupHit3D &hit)> ObjectsUnderPoint;
    // The editor panel of the object the hit names, opened at the screen point; the object
    // is dropped when it no longer draws anything once the panel is closed.
    std::function<void(const TPopupHit3D &hit, QPoint screen)> OpenObjectPanel;
};

// The pieces of the scene menu and its panels that other parts of the window fill: the
// window's Edit menu, the insert commands, the background colour list, the grids, the
// viewpoint and light dialogs, the axis pop-ups (0 X, 1 Y, 2 Z; titles or value labels), the
// highlight of the elements under the point, and the function items of the menu.
struct TScenePopupHooks {
    std::function<void(QMenu *menu)> FillEditMenu, FillInsertMenu, FillBackColorMenu, FillGridsMenu;
    std::function<void()> ViewPointDialog, LightDialog;
    std::function<void(int axis, QPoint screen)> AxisTitlePopup, AxisLabelsPopup;
    std::function<void(const TPopupHit3D &hit, bool on)> Highlight;
    // The highlight of one surface (the surface tools' press and release).
    std::function<void(int function, bool on)> SelectFunction;
    // One submenu per drawn function (its show modes, "modifier...", its order); the default
    // gives the show modes.
    std::function<void(QMenu *menu)> MakeFunctionItems;
    // Runs the menu at the screen point until it closes (tests look at it instead).
    std::function<void(QMenu *menu, QPoint screen)> Exec;
};

} // namespace jorvane
