// The 2D window as the graph commands of the entry lines reach it: objects added the way the
// drawing tools add them (on top, in the window's default style, kept only when they show),
// and the picture size, domain, scales, steps, zoom and switches set from a line.
#include "graph2d/window/tfgraphiques.h"

#include "common/program/dialogs.h"
#include "common/maths/numberutils.h"
#include "drawing/arrows/arrowobject.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/zones/fillzoneobject.h"
#include "drawing/objects/objecttables.h"
#include "drawing/text/textobject.h"
#include "graph2d/window/companions2d.h"
#include "graph2d/plot/graphstate.h"
#include "graphwidgets/objects/commandobjects.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <new>

namespace jorvane {

namespace {

// The picture of a headless window has no screen to fit: it is held below this.
constexpr int LargestFixedPicture = 8192;

template <class List>
void eraseObject(List &list, const void *o)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [o](const auto &p) { return p.get() == o; });
    if (it != list.end())
        list.erase(it);
}

} // namespace

int TFGraphiques::CommandPictureWidth() const { return Core.Plot.GraphBitmap.width(); }

int TFGraphiques::CommandPictureHeight() const { return Core.Plot.GraphBitmap.height(); }

TGraphCommandDomain TFGraphiques::CommandVisibleDomain() const
{
    const TGraphState2D &g = Core.Graph;
    return {g.XMin, g.XMax, g.YMin, g.YMax};
}

void TFGraphiques::showForCommand()
{
    if (!isVisible())
        show();
}

TGraphCommandOutcome TFGraphiques::keepCommandObject(TGraphCommandOutcome outcome)
{
    if (outcome != TGraphCommandOutcome::Kept)
        return outcome;
    // A scripted object is part of the work like one drawn with the mouse.
    SetModified();
    TBItemGroupObjectToolBar->setEnabled(HasDrawingObjects(Core.Objects().Counts()));
    return outcome;
}

// ---------------------------------------------------------------- objects

TGraphCommandOutcome TFGraphiques::CommandAddLine(double x1, double y1, double x2, double y2,
                                                  bool arrow)
{
    return keepCommandObject(AddCommandLine(*this, CommandVisibleDomain(), [this] {
        showForCommand();
        CommandRedraw();
    }, x1, y1, x2, y2, arrow));
}

TGraphCommandOutcome TFGraphiques::CommandAddShape(TBitMapObjectType kind, double x1, double y1,
                                                   double x2, double y2)
{
    return keepCommandObject(AddCommandShape(*this, CommandVisibleDomain(), [this] {
        showForCommand();
        CommandRedraw();
    }, kind, x1, y1, x2, y2));
}

TGraphCommandOutcome TFGraphiques::CommandAddFillZone(double x, double y)
{
    TGraphObjectTables &t = ObjectTables();
    const TGraphState2D &g = Core.Graph;
    TFillZoneObject *zone = nullptr;
    try {
        t.FillZoneObjects.push_back(std::make_unique<TFillZoneObject>(this, GraphBitmap()));
        zone = t.FillZoneObjects.back().get();
        zone->SetDomain(g.XMin, g.XMax, g.YMin, g.YMax);
        zone->SetStartPoint(x, y);
    } catch (const std::bad_alloc &) {
        if (zone)
            eraseObject(t.FillZoneObjects, zone);
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return TGraphCommandOutcome::Failed;
    }
    // A zone must show: no pattern becomes a cross pattern, and a fill of the colour already
    // under the seed becomes black (white on black).
    if (zone->BrushStyle == mbsClear)
        zone->SetBrushStyle(mbsCross);
    const QImage &picture = Core.Plot.GraphBitmap;
    const TPoint seed = zone->GetSeedPixel();
    if (seed.X >= 0 && seed.Y >= 0 && seed.X < picture.width() && seed.Y < picture.height()) {
        const QRgb p = picture.pixel(seed.X, seed.Y);
        const TColor under = RGBColor(qRed(p), qGreen(p), qBlue(p));
        if (under == ColorToRGBValue(zone->BrushColor))
            zone->SetBrushColor(under == clBlack ? clWhite : clBlack);
    }
    showForCommand();
    CommandRedraw();
    if (!zone->GetBDrawnSomething()) {
        eraseObject(t.FillZoneObjects, zone);
        return TGraphCommandOutcome::Dropped;
    }
    SetModified();
    return TGraphCommandOutcome::Kept;
}

TGraphCommandOutcome TFGraphiques::CommandAddText(double x, double y)
{
    return keepCommandObject(AddCommandText(*this, CommandVisibleDomain(), [this] {
        showForCommand();
        CommandRedraw();
    }, x, y));
}

// ---------------------------------------------------------------- redraws

void TFGraphiques::CommandRedraw()
{
    RedrawObjects(false, false);
    ImageGraphique->Picture = Core.Plot.GraphBitmap.copy();
}

void TFGraphiques::CommandRedrawPaint() { RedrawObjects(false, true); }

void TFGraphiques::refreshCommandToolWindows(int kind)
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()}) {
        if (!w)
            continue;
        if (const auto &tool = w->OptionToolWindows[size_t(kind)]) {
            if (kind == otkLabels)
                tool->UpdateAllComponent();
            else
                tool->RefreshEdit();
        }
    }
}

// ---------------------------------------------------------------- view

void TFGraphiques::CommandSetImageSize(int w, int h)
{
    BSuspendResizeRedraw = true;
    const QSize before = ImageGraphique->size();
    if (ImageGraphique->minimumSize() == ImageGraphique->maximumSize()) {
        // A picture held at its size (the headless driver) takes the new one.
        SetImageSize(std::min(w, LargestFixedPicture), std::min(h, LargestFixedPicture));
    } else {
        // The window grows or shrinks by what the picture needs, the screen's height allowing;
        // the top panel takes the change of height.
        const int dH = h - before.height();
        const int topHeight = PanelHaut ? PanelHaut->height() : 0;
        ResizeWindowForCommand(*this, w - before.width(), dH);
        // The panels are placed once the window has its new size.
        if (dH != 0 && PanelHaut) {
            SetPanelHautHeight(topHeight + dH);
            SettleCommandLayout(*this);
        }
        Core.ImageWidth = ImageGraphique->width();
        Core.ImageHeight = ImageGraphique->height();
    }
    if (ImageGraphique->size() != before) {
        // Every fill zone finds its region again at the new size.
        ObjectTables().FillZoneRefill = true;
        bmpDrawing();
        ObjectTables().FillZoneRefill = false;
        SetModified();
    }
    OnPaint();
    BSuspendResizeRedraw = false;
}

void TFGraphiques::CommandSetDomain(const TGraphCommandDomain &d)
{
    SetReferenceDomain(Core.Graph, d.XMin, d.XMax, d.YMin, d.YMax);
    showForCommand();
    Redraw();
    refreshCommandToolWindows(otkAxes);
}

void TFGraphiques::CommandSetScales(double ex, double ey)
{
    TGraphState2D &g = Core.Graph;
    // The unit factors are saved with the work: a change must not be lost on quitting.
    if (ex != g.XScale || ey != g.YScale)
        SetModified();
    g.XScale = ex;
    g.YScale = ey;
    showForCommand();
    Redraw();
    refreshCommandToolWindows(otkAxes);
}

void TFGraphiques::CommandSetSteps(double dx, double dy)
{
    TGraphState2D &g = Core.Graph;
    const double gx = (g.RefXMax - g.RefXMin) / 100, gy = (g.RefYMax - g.RefYMin) / 100;
    const double stepX = dx > gx ? dx : RoundToSignificant(gx);
    const double stepY = dy > gy ? dy : RoundToSignificant(gy);
    if (stepX != g.RefDX || stepY != g.RefDY)
        SetModified();
    g.RefDX = stepX;
    g.RefDY = stepY;
    g.SetDX(g.RefDX);
    g.SetDY(g.RefDY);
    showForCommand();
    const bool zoomed = g.XMin != g.RefXMin || g.XMax != g.RefXMax || g.YMin != g.RefYMin ||
                        g.YMax != g.RefYMax;
    if (zoomed)
        bmpDrawing();
    else
        Core.RedrawFromCaches();
    OnPaint();
    refreshCommandToolWindows(otkLabels);
}

void TFGraphiques::CommandZoomFactor(double factor) { ZoomPerso(factor); }

void TFGraphiques::CommandZoomPixels(int left, int top, int right, int bottom)
{
    // The rectangle becomes the shown domain, as a zoom box dragged with the mouse.
    TGraphState2D &g = Core.Graph;
    const int W = Core.Plot.GraphBitmap.width(), H = Core.Plot.GraphBitmap.height();
    if (W < 2 || H < 2)
        return;
    const double kx = (W - 1) / (g.XMax - g.XMin), ky = (H - 1) / (g.YMax - g.YMin);
    const double x0 = g.XMin + left / kx, x1 = g.XMin + right / kx;
    const double y0 = g.YMax - bottom / ky, y1 = g.YMax - top / ky;
    if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return;
    g.SetXMin(x0);
    g.SetXMax(x1);
    g.SetYMin(y0);
    g.SetYMax(y1);
    ObjectTables().FillZoneRefill = !ObjectTables().FillZoneObjects.empty();
    zoomRedraw(g.ZoomIndex, g.ZoomFactor);
    ObjectTables().FillZoneRefill = false;
    checkZoomItem();
}

void TFGraphiques::CommandUnzoom()
{
    TGraphState2D &g = Core.Graph;
    ResetPrompt();
    RefreshCaption();
    const bool differs = g.XMin != g.RefXMin || g.XMax != g.RefXMax || g.YMin != g.RefYMin ||
                         g.YMax != g.RefYMax;
    if (differs) {
        zoomReset();
    } else {
        OnPaint();
        g.BZoomed = g.BZoomReset = g.BZoomDrawing = false;
        g.ZoomFactor = 1;
        g.ZoomIndex = 0;
    }
    checkZoomItem();
}

void TFGraphiques::CommandErase() { cmd_Raz(cmdRazMenu); }

void TFGraphiques::CommandToggleFrame()
{
    TBItemShowRepereClick(Core.Graph.BShowRepere ? TBItemNotShowRepere : TBItemShowRepere);
}

void TFGraphiques::CommandToggleGrid() { TBItemGrilleStatusBarreGraphiqueClick(); }

bool TFGraphiques::CommandToggle(TGraphCommandSwitch which)
{
    TGraphState2D &g = Core.Graph;
    switch (which) {
    case TGraphCommandSwitch::GraduationsX: g.SetBLabelX(!g.BLabelX); return true;
    case TGraphCommandSwitch::GraduationsY: g.SetBLabelY(!g.BLabelY); return true;
    case TGraphCommandSwitch::LabelsX: g.SetBLabelXValues(!g.BLabelXValues); return true;
    case TGraphCommandSwitch::LabelsY: g.SetBLabelYValues(!g.BLabelYValues); return true;
    case TGraphCommandSwitch::AxisX: g.SetBAxeX(!g.BAxeX); return true;
    case TGraphCommandSwitch::AxisY: g.SetBAxeY(!g.BAxeY); return true;
    default: return false;
    }
}

} // namespace jorvane
