#pragma once
// What the graph's context menus reach beyond the window: the editors of the axis ends, the
// axis titles and the graduation values (made by a factory that the program installs once
// they exist; without one, a right click there opens nothing), and the function that shows
// the context menu (tests put their own in its place).
#include <QPoint>

#include <functional>
#include <memory>

#include "language/engine/commondecl.h"

class QAction;
class QMenu;

namespace jorvane {

class TFGraphiques;

// An editor opened on an element of the graph's frame.
class IGraphAxisPopup {
public:
    virtual ~IGraphAxisPopup() = default;
    // Shows the editor at a screen point and returns when it is closed.
    virtual void Popup(QPoint screenPoint) = 0;
    // A redraw of the graph that was overtaken by a newer one asks the open editor to close.
    virtual void PostClose() {}
};

// The three editors: a bound of the domain at an axis end, an axis title, the graduation
// values of an axis.
enum class TGraphAxisPopupKind { AxisEnd, AxisTitle, AxisValues };

// The style of the editor: for an axis end a TPopupAxesGraphStyle (tagsXmin ..), otherwise a
// TPopupWindowStyle (pwsLabelAxeX or pwsLabelAxeY).
using TGraphAxisPopupFactory =
    std::function<std::unique_ptr<IGraphAxisPopup>(TFGraphiques &owner, TGraphAxisPopupKind kind, int style)>;

void SetGraphAxisPopupFactory(TGraphAxisPopupFactory factory);
const TGraphAxisPopupFactory &GraphAxisPopupFactory();

// Shows the context menu at a screen point and returns when it is closed, with the item the
// user chose (null: none). The chosen item is triggered later, once the pick that opened the
// menu has finished. The default runs the menu modally; an empty function restores it.
using TGraphContextMenuRunner = std::function<QAction *(QMenu &menu, QPoint screenPoint)>;

void SetGraphContextMenuRunner(TGraphContextMenuRunner runner);
const TGraphContextMenuRunner &GraphContextMenuRunner();

} // namespace jorvane
