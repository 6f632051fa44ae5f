#pragma once
// The drawing tools of a graph window, the same in the 2D and 3D windows: the "Mode souris"
// and "Dessiner/insérer" tool bars and the "dessiner/insérer" menu, each item carrying its tool
// code in its data; checking the item of a tool; the pixel <-> world rule of the objects; the
// selection of every object at once.
#include <QPointF>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace jorvane {

struct TGraphParam2D;
struct TGraphObjectTables;

struct TDrawingToolItems {
    QAction *NormalMode = nullptr;       // "Mode normal"
    QAction *GroupTool = nullptr;        // "Sélection d'un groupe d'objets"
    QAction *SelectTool = nullptr;       // "Sélection d'une zone"
    QAction *FillZoneMenuItem = nullptr; // "remplir une zone" of the menu
    QAction *FillZoneTool = nullptr;     // its tool-bar twin
    QMenu *PictureMenu = nullptr;        // the picture tool's sources
};

// Fills the two tool bars and the menu. onTool runs for a click on a tool item (the picture
// tool's button opens its menu instead), onFillZone for the fill item of the menu; decorate,
// when set, is given each tool-bar item with its code.
TDrawingToolItems BuildDrawingTools(QWidget *owner, QToolBar *mouseMode, QToolBar *inserer,
                                    QMenu *insertMenu, const TGraphParam2D &record,
                                    const std::function<void(QAction *)> &onTool,
                                    const std::function<void(QAction *)> &onFillZone,
                                    const std::function<void(QAction *, int)> &decorate = {});

// The code of an item of the tool bars or of the menu; 0 for anything else.
int DrawingToolCode(const QAction *item);
bool WidgetHoldsAction(const QWidget *owner, const QAction *item);

// The tool of an item chosen: every tool-bar item unchecked, the tool-bar item of its code
// (the item itself when it is one) checked and returned. code: the item's code, 0 for an item
// that is neither on the tool bars nor in menu.
QAction *CheckDrawingToolItem(QToolBar *inserer, QToolBar *mouseMode, QMenu *insertMenu,
                              QAction *item, QAction *normalMode, int &code);
// Every tool-bar item unchecked but "Mode normal".
void CheckNormalModeItem(QToolBar *inserer, QToolBar *mouseMode, QAction *normalMode);

// The world point of picture pixel (X, Y) of a picture w x h showing [xMin, xMax] x
// [yMin, yMax]: the left column is xMin, the right one xMax, the top row yMax, the bottom yMin.
QPointF ObjectPixelToWorld(double X, double Y, int w, int h, double xMin, double xMax,
                           double yMin, double yMax);

// Every object (and the selection frame) unselected straight in its field; true when one was
// selected.
bool UnselectAllObjects(TGraphObjectTables &tables);
// Every object selected but a graph background.
void SelectAllObjects(TGraphObjectTables &tables);

} // namespace jorvane
