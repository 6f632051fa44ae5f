#pragma once
// What one graph window asks of the other kind: each link is installed at start-up, and while
// none is installed the other kind's windows are seen as absent.

#include <QPoint>

class QAction;
class QImage;
class QString;

namespace jorvane {

class IPanelOwner;

// The 3D window as the 2D windows and the calculator reach it (absent until it exists).
class IGraph3DLink {
public:
    virtual ~IGraph3DLink() = default;
    virtual bool Exists() const = 0;
    virtual bool Create() = 0; // false when it could not be made
    virtual bool Visible() const = 0;
    virtual bool Minimised() const = 0;
    virtual void Close() = 0;
    virtual void Restore() = 0;
    // Shown at the top of the screen, its right edge `margin` pixels from the screen's.
    virtual void ShowAtTopRight(int margin) = 0;
    // A video opened from another window plays in the 3D window's player, the window's own
    // sequence ended first (its file closed and kept); false when it could not be played.
    virtual bool PlayVideo(const QString &fileName) = 0;
    // The main 3D window (0) or its clone (1) as a texture user; null while it does not exist.
    virtual IPanelOwner *Window3D(int which) const = 0;
    // Its picture without any selection mark (left as it is while it does not exist).
    virtual void Window3DPicture(int which, QImage &picture) = 0;
};

// The 2D windows as the 3D windows reach them (nothing while no 2D window exists).
class IGraph2DLink {
public:
    virtual ~IGraph2DLink() = default;
    // The main 2D window (0) or its clone (1) as a texture user; null while it does not exist.
    virtual IPanelOwner *Window2D(int which) const = 0;
    // Its picture without any selection mark nor graph frame (left as it is while it does not
    // exist).
    virtual void Window2DPicture(int which, QImage &picture) = 0;
    // The "Graphique 3D" items of both 2D windows.
    virtual void SetGraph3DItemsChecked(bool checked) = 0;
    // A pad taken by a 3D window leaves the 2D windows: their mode and its items unchecked.
    virtual void ReleasePad(int mode) = 0;
    // The constant dialog of the main 2D window, for the constant of a menu item or of that
    // name at a screen point.
    virtual void ModifyConstantOfItem(const QAction *item) = 0;
    virtual void ModifyConstantAt(const QString &name, QPoint position) = 0;
    // The labels windows of both 2D windows show the graph's values again.
    virtual void RefreshLabelsToolWindows() = 0;
};

// The main window (0) or the clone (1) of the other kind than a window of the kind `is3D`: a
// 2D window for a 3D one, a 3D window for a 2D one; null while it does not exist or while no
// link to that kind is installed. Its picture without selection marks goes into picture (left
// as it is while the window does not exist).
IPanelOwner *OtherKindWindow(bool is3D, int which);
void OtherKindPicture(bool is3D, int which, QImage &picture);

void SetGraph2DLink(IGraph2DLink *link);
IGraph2DLink *graph2DLink();
void SetGraph3DLink(IGraph3DLink *link);
IGraph3DLink *graph3DLink();
// The 3D window's command of the 2D and calculator windows: made when missing, then shown at
// the top right (`margin` pixels from the right edge), closed when shown, or restored when
// minimised. Whether it is shown after.
bool ToggleGraph3DWindow(int margin = 0);

} // namespace jorvane
