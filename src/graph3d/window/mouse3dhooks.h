#pragma once
// What the picture's mouse handlers and context menus ask of the drawing objects laid over the
// 3D picture and of the window's other parts. Each hook, once set, calls the entry point of the
// same name (the overlay objects: InsertObject, ObjectMouseDown, ...; the dialogs and pop-ups
// of their own issues); unset, the picture has no object and the item does nothing.
#include "graph3d/overlay/overlay3d.h"

#include <QPoint>

#include <functional>
#include <vector>

class QMenu;

namespace jorvane {

// The analysis of a picture point: the hit flags and indexes, and per drawn function 1 when its
// surface lies under the point.
struct TPointAnalysis3D {
    TPopupHit3D Hit;
    std::vector<int> FunctionFlags;
    bool AnyObject() const
    {
        const auto &f = Hit.Flags;
        return f[TPopupHit3D::FlagText] || f[TPopupHit3D::FlagArrow] || f[TPopupHit3D::FlagShape]
               || f[TPopupHit3D::FlagGroup];
    }
};

struct TOverlayHooks3D {
    std::function<void(int X, int Y)> InsertObject;
    // The release after an insertion (the tool back to normal mode, the new object finished).
    std::function<void(int X, int Y)> EndInsertion;
    std::function<void(int X, int Y, bool first)> AddFreeShapePoint;
    std::function<void()> FinishFreeShape;
    std::function<void(bool &hit, int X, int Y)> ObjectMouseDown;
    std::function<void(int X, int Y, bool &over)> ObjectMouseMove;
    std::function<void()> ObjectMouseUp;
    // The selected objects not hit at (X, Y) unselected: true when one was.
    std::function<bool(int X, int Y)> UnselectUnhit;
    // Whether the window holds any text, line, shape, group or selection frame.
    std::function<bool()> AnyObject;
    // Groups left empty are dropped (each move).
    std::function<void()> RemoveVoidGroups;
    // The objects (front first: flags 15, 17, 18, 19 with their index) and the fill zones (flag
    // 16, the last zone containing the point) at (X, Y).
    std::function<void(int X, int Y, TPopupHit3D &hit)> ObjectsUnderPoint;
    // The editor panel of the object the hit names, at the screen point; an object that no
    // longer draws anything once the panel is closed is dropped.
    std::function<void(const TPopupHit3D &hit, QPoint screen)> OpenObjectPanel;
};

// The pieces of the scene menu and its panels that other parts of the window fill: the Edit
// menu, the insert commands, the background colours, the viewpoint and light dialogs, the
// axis pop-ups (0 X, 1 Y, 2 Z: the title's, the value labels'), the highlight of what lies
// under the point and of one surface, and the function items.
struct TScenePopupHooks {
    std::function<void(QMenu *menu)> FillEditMenu, FillInsertMenu, FillBackColorMenu;
    std::function<void()> ViewPointDialog, LightDialog;
    std::function<void(int axis, QPoint screen)> AxisTitlePopup, AxisLabelsPopup;
    std::function<void(const TPointAnalysis3D &hit, bool on)> Highlight;
    std::function<void(int function, bool on)> SelectFunction;
    // One submenu per drawn function; unset, the window's function submenus.
    std::function<void(QMenu *menu)> MakeFunctionItems;
    // Runs the menu at the screen point until it closes (tests and the driver list it instead).
    std::function<void(QMenu *menu, QPoint screen)> Exec;
};

} // namespace jorvane
