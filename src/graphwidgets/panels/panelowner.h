#pragma once
// What the floating editor panels of the drawing objects reach of the graph window that owns
// the edited object: its colour, width, line-style and order lists, its colour dialog, its
// picture and redraws. The 2D and 3D windows implement it.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include "common/canvas/colors.h"

class QAction;
class QMenu;
class QWidget;

namespace jorvane {

class IDrawingHost;
class TColorPaletteMenu;
class TRecentFileList;
struct TFillChoice;

// Who takes the clicks of the owner's shared lists (colours, widths, line styles, dash caps)
// while a panel prepared them last. The window's own handlers run when none is set.
class IPanelListClient {
public:
    virtual ~IPanelListClient() = default;
    virtual void PanelColorItemClick(QAction *item) = 0;
    virtual void PanelOtherColorsClick() = 0;
    virtual void PanelWidthItemClick(QAction *item) = 0;
    virtual void PanelLineStyleItemClick(QAction *item) = 0;
    virtual void PanelDashCapItemClick(QAction *item) = 0;
};

class IPanelOwner {
public:
    virtual ~IPanelOwner() = default;

    // ---- The window itself
    // The window as a widget (the panels' parent).
    virtual QWidget *PanelOwnerWidget() = 0;
    // The window as its objects see it.
    virtual IDrawingHost *PanelDrawingHost() = 0;
    virtual bool PanelOwnerIs3D() const = 0;

    // ---- The shared lists: the window's templates the panels' submenus show in place
    // The colour grid (TBSubmenuItemCol) and the palette behind it.
    virtual QMenu *PanelColorMenu() = 0;
    virtual TColorPaletteMenu *PanelColorPalette() = 0;
    // The window's colour swatches (TBImageListColors, 12 x 12); a panel appends the swatch of
    // a colour that is not in the palette.
    virtual QList<QImage> &PanelColorImages() = 0;
    // The colour grid made again from the shared palette (MakeTToolBarColors).
    virtual void PanelMakeTToolBarColors() = 0;
    // The width list (TBSubmenuItemThickness): item k stands for k + 1 pixels.
    virtual QMenu *PanelThicknessMenu() = 0;
    virtual const QList<QImage> &PanelThicknessImages() const = 0;      // TBImageListEpaisseurs
    virtual const QList<QImage> &PanelThicknessFirstImages() const = 0; // TBImageListEpaisseursFirst
    // The pictures of the pen styles (TBImageListLineStyle, index = pen style) and of the
    // dash caps (TBImageListEndLineStyle), with their 12 x 12 item icons.
    virtual const QList<QImage> &PanelLineStyleImages() const = 0;
    virtual const QList<QImage> &PanelLineStyleFirstImages() const = 0;
    virtual const QList<QImage> &PanelEndLineStyleImages() const = 0;
    virtual const QList<QImage> &PanelEndLineStyleFirstImages() const = 0;
    // The object-order submenu (TBSubmenuItemObjectOrdre); Select enables its commands for the
    // objects at hand; Enabled: one of them at least is enabled.
    virtual QMenu *PanelOrderMenu() = 0;
    virtual void PanelOrderMenuSelect() = 0;
    virtual bool PanelOrderEnabled() const = 0;
    // The panel that takes the clicks of the shared lists (null: the window's own handlers).
    virtual void SetPanelListClient(IPanelListClient *client) = 0;
    virtual IPanelListClient *PanelListClient() const = 0;

    // ---- Dialogs
    // The window's colour dialog (FColorDialog) opened on color; true when confirmed (color
    // then holds the choice).
    virtual bool PanelColorDialog(TColor &color) = 0;
    // Recent colours: a colour joins the shared palette; every colour menu is rebuilt.
    virtual void AddColor(TColor color) = 0;
    virtual void UpdateAllToolBarColors() = 0;
    // The fill chooser run on choice with the program's textures and recent pictures (the
    // recent list follows the chooser's changes, confirmed or not; the texture table is taken
    // when the user changed it and confirmed). True when confirmed; false without a chooser
    // (the user is told).
    virtual bool PanelRunFillChooser(TFillChoice &choice) = 0;

    // ---- Picture sources of a picture object
    // The window's graph picture without its marks.
    virtual void PanelGraphPicture(QImage &picture) = 0;
    // The other graph window of the same kind (the clone of the main window, the main window
    // of the clone); null when it does not exist.
    virtual IPanelOwner *PanelOtherGraph() = 0;
    // A picture chosen with the window's picture-open dialog (a cancelled dialog leaves it
    // empty); failed: the chosen file could not be read (the user was told).
    virtual void PanelOpenPictureFile(QImage &picture, bool &failed) = 0;
    // A picture read from a file, which joins the recent pictures (or leaves them when it
    // cannot be read: failed, the user was told).
    virtual void PanelLoadPictureFile(const QString &path, QImage &picture, bool &failed) = 0;
    // The program's recent pictures, when the list exists.
    virtual TRecentFileList *PanelRecentPictures() = 0;

    // ---- Picture and redraws
    // The graph redrawn from the cached samples (fill zones filled anew when refill), shown.
    virtual void PanelRedrawFromCache(bool refill) = 0;
    // The picture of the graph image on the screen (ImageGraphique), where the outlines and
    // markers are inverted; null when none.
    virtual QImage *PanelScreenImage() = 0;
    // The graph image shows its picture again (after an outline was drawn on it).
    virtual void PanelRepaintScreen() = 0;
};

} // namespace jorvane
