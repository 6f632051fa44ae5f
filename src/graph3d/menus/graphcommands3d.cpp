// The 3D window as the graph commands of the entry lines reach it: objects added to the overlay
// over the picture (anchored to the shown bounds, as the drawing tools add them), the picture
// size, the custom zoom, erasing and the switches of the frame, grids, axes, graduations and
// value labels.
#include "graph3d/window/tfgraphiques3d.h"

#include "graphwidgets/objects/commandobjects.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace jorvane {

namespace {

// The picture of a headless window has no screen to fit: it is held below this.
constexpr int Command3DLargestFixedPicture = 8192;

} // namespace

TGraphCommandDomain TFGraphiques3D::CommandVisibleDomain() const
{
    const TGraph3DState &p = Params;
    return {p.XMin, p.XMax, p.YMin, p.YMax};
}

TGraphCommandOutcome TFGraphiques3D::KeepCommandObject3D(TGraphCommandOutcome outcome)
{
    if (outcome == TGraphCommandOutcome::Kept) {
        // A scripted object is part of the work like one drawn with the mouse.
        SetModified();
        if (TBItemGroupObjectToolBar)
            TBItemGroupObjectToolBar->setEnabled(GroupableObjectCount() > 0);
    }
    UpdateTabBaseGraphObject();
    return outcome;
}

// ---------------------------------------------------------------- objects

TGraphCommandOutcome TFGraphiques3D::CommandAddLine(double x1, double y1, double x2, double y2, bool arrow)
{
    return KeepCommandObject3D(AddCommandLine(*this, CommandVisibleDomain(), [this] { CommandRedraw(); }, x1, y1,
                                              x2, y2, arrow));
}

TGraphCommandOutcome TFGraphiques3D::CommandAddShape(TBitMapObjectType kind, double x1, double y1, double x2,
                                                     double y2)
{
    return KeepCommandObject3D(AddCommandShape(*this, CommandVisibleDomain(), [this] { CommandRedraw(); }, kind,
                                               x1, y1, x2, y2));
}

TGraphCommandOutcome TFGraphiques3D::CommandAddText(double x, double y)
{
    return KeepCommandObject3D(AddCommandText(*this, CommandVisibleDomain(), [this] { CommandRedraw(); }, x, y));
}

// ---------------------------------------------------------------- redraws

void TFGraphiques3D::CommandRedraw()
{
    if (!isVisible())
        show();
    // The surfaces are drawn from their cached nodes: nothing is evaluated again.
    Surfaces.RedrawFromCache = true;
    bmpDrawing();
    Surfaces.RedrawFromCache = false;
    if (ImageGraphique)
        ImageGraphique->Picture = GraphBitmapImage.copy();
}

void TFGraphiques3D::CommandRedrawPaint() { RedrawFromCacheNow(); }

// ---------------------------------------------------------------- view

void TFGraphiques3D::CommandSetImageSize(int w, int h)
{
    const QSize before = PictureSize();
    const bool wasResizing = Resizing;
    Resizing = true;
    if (fixedImageSize_.isValid()) {
        // A picture held at its size (the headless driver) takes the new one.
        SetImageSize(std::min(w, Command3DLargestFixedPicture), std::min(h, Command3DLargestFixedPicture));
    } else {
        // The window grows or shrinks by what the picture needs, the screen's height allowing;
        // the panel of the picture takes the change of height.
        ResizeWindowForCommand(*this, w - before.width(), h - before.height());
        if (const int left = h - PictureSize().height(); left != 0 && PanelHaut) {
            MySplitterHautBasEndMoving(left);
            SettleCommandLayout(*this);
        }
        // The size change is this command's: the end of a resize must not scale it again.
        if (resizeEnd_)
            resizeEnd_->stop();
        if (ImageGraphique)
            ImageGraphique->Stretch = false;
        lastPictureSize_ = sizeAtResizeStart_ = PictureSize();
        Sizing.Settle(size());
    }
    const QSize now = PictureSize();
    if (now != before && before.width() > 0 && before.height() > 0) {
        // The overlay keeps its scale: the reference bounds follow the picture's size.
        RescaleReference(double(now.width()) / before.width(), double(now.height()) / before.height());
        Objects.Tables.FillZoneRefill = true;
        QuickBmpDrawing();
        Objects.Tables.FillZoneRefill = false;
        SetModified();
    }
    OnPaint();
    UpdateCaption();
    Resizing = wasResizing;
}

void TFGraphiques3D::CommandZoomFactor(double factor)
{
    Params.CustomZoomValue = factor;
    ZoomPerso(this, factor);
}

void TFGraphiques3D::CommandUnzoom()
{
    UpdateCaption();
    if (Params.ZoomFactor != 1.0) {
        ZoomPerso(nullptr, 1.0);
        RedrawFromCacheNow();
    } else {
        OnPaint();
    }
    CameraZoomed = ViewZoomed = false;
    Params.CameraZoomed = Params.BZoomDrawing = Params.BZoomReset = false;
    Params.ZoomFactor = 1;
    Params.ZoomItemIndex = 0;
    TickZoomItem();
}

void TFGraphiques3D::CommandErase() { cmd_Raz(TRedraw3DSender::CmdRazMenu); }

void TFGraphiques3D::CommandToggleFrame()
{
    TBItemShowRepereClick(Params.BShowRepere ? TBItemNotShowRepere : TBItemShowRepere);
}

void TFGraphiques3D::CommandToggleGrid()
{
    // XY, YZ, then ZX; each grid turns over.
    for (int axis : {2, 0, 1})
        TBItemGrilleStatusBarreGraphiqueClick(axis);
}

bool TFGraphiques3D::CommandToggle(TGraphCommandSwitch which)
{
    const int k = int(which);
    const int axis = k % 3;
    TGraph3DState &p = Params;
    switch (k / 3) {
    case 0: p.SetGradAxeVisible(axis, !p.GradAxes[std::size_t(axis)].Visible); return true;
    case 1: p.SetLabelsAxeVisible(axis, !p.LabelsAxes[std::size_t(axis)].Visible); return true;
    case 2: p.SetAxeVisible(axis, !p.Axes[std::size_t(axis)].Visible); return true;
    default: return false;
    }
}

} // namespace jorvane
