#pragma once
// The plotting core of a 2D graph window without its widgets: the graph state, the sample
// caches, the functions and the object tables, and the one redraw (bmpDrawing) that paints
// everything into GraphBitmap. The window gives it what only a window has through
// IRedrawWindow2D; tests and benchmarks use it as it is.
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include "graph2d/plot/axes2d.h"
#include "graph2d/plot/graphobjects2d.h"
#include "graph2d/plot/graphstate.h"
#include "graph2d/plot/plotstate.h"
#include "language/hosts/graphhost.h"

namespace jorvane {

// The erase commands that a redraw carries out (its Sender).
enum class TEraseKind { None, GraphAndText, GraphMenu, AllEntries };

// The three report labels of the function-news panel.
struct TExtremesReport {
    QString Fmin, Fmax, EnPlus;
    QString FminHint, FmaxHint; // full values, shown as hints when not empty
    TColor Color = clBlack;
};

// The sixteen hit flags of the graph image.
using TGraphHitFlags = std::array<bool, 16>;

// The hit result of the last click.
struct TGraphHit {
    TGraphHitFlags Flags{};
    int AxisEnd = 0;
    int TextIndex = -1, FillZoneIndex = -1, ArrowIndex = -1, ShapeIndex = -1, GroupIndex = -1;
};

// What the redraw asks of its window. Every member does nothing by default.
class IRedrawWindow2D {
public:
    virtual ~IRedrawWindow2D() = default;
    // A pending edit of the function entry is analysed before the picture is drawn.
    virtual void SynchroniseEntry() {}
    // The domain and labels tool windows and the status bars follow the domain, the window's
    // object items the objects about to be drawn.
    virtual void RefreshToolWindows() {}
    // A setter changed what the graduations tool window shows: it reads the window again.
    virtual void RefreshLabelsToolWindow() {}
    // A setter showed or hid an axis: the colours tool window reads the window again.
    virtual void RefreshColorsToolWindow() {}
    // The grid was set: its items are checked and its submenus enabled as it is.
    virtual void ShowGridState(bool on) { (void)on; }
    // The fixed-domain item: restore state (else fix state), enabled.
    virtual void SetFixedDomainItem(bool restoreState, bool enabled) { (void)restoreState; (void)enabled; }
    // The window's share of an erase command: entry emptied, colours window and menus rebuilt.
    virtual void EraseEntry(TEraseKind kind) { (void)kind; }
    virtual void HideReport() {}
    // The labels take the report; the panel shows when showPanel.
    virtual void ShowReport(const TExtremesReport &report, bool colourLabels, bool showPanel)
    {
        (void)report; (void)colourLabels; (void)showPanel;
    }
    // GraphBitmap to the screen.
    virtual void PaintNow() {}
    virtual bool PopupShowing() const { return false; }
    virtual void PostPopupClose() {}
    virtual void SetBusyCursor(bool busy) { (void)busy; }
    // After a redraw that ran to its end with the caches committed: value viewer and menus.
    virtual void AfterRedraw(bool hasFunctions) { (void)hasFunctions; }
    // At the end of the outermost redraw: the value-table commands offered exactly when there
    // is a function to list.
    virtual void EnableValueTableItems(bool hasFunctions) { (void)hasFunctions; }
    // Width of the printer page in pixels.
    virtual int PrinterPageWidth() const { return 0; }
    // The finished screen picture, before it is shown: the window may frame it.
    virtual void FramePicture(QImage &picture) { (void)picture; }
    // At the end of every screen redraw: whether the picture stops short of the last column
    // (PictureIncomplete of the plot state).
    virtual void PictureCompleteness(bool incomplete) { (void)incomplete; }
};

class TGraph2DCore : public IGraphStateWindow {
public:
    explicit TGraph2DCore(int plottingSlot = 0);
    ~TGraph2DCore() override;

    TGraphState2D Graph;
    TPlotState2D Plot;
    TGraphFunctionList Functions;
    TAxesLayout Axes; // of the last screen redraw
    IRedrawWindow2D *Window = nullptr;
    IGraphObjects2D &Objects() { return *objects_; }
    void SetObjects(std::unique_ptr<IGraphObjects2D> objects);

    // The size of the window's image (the picture takes it at every redraw).
    int ImageWidth = 640, ImageHeight = 480;

    bool Closing = false;
    bool KeepSampleCaches = false;
    bool DomainChanged = false;
    bool DraggingObjects = false;
    bool DrawingHighlights = false;
    bool ObjectsRedrawing = false;
    bool BPanelFunctionNewsShown = true;
    bool BPanelFunctionNewsPinned = false;
    TGraphHit ClickedElement;
    TExtremesReport Report;
    // The milliseconds after which a pass may show the wait window, and the projected
    // durations beyond which it does and beyond which the picture is repainted while it runs.
    int WaitAfterMs = 500, WaitProjectedMs = 1000, RepaintProjectedMs = 4000;
    // Redraws started (the entry redraws when its analysis did not).
    int64_t RedrawsStarted = 0;
    // Evaluations of the last full pass (tests and benchmarks).
    int64_t LastEvaluations = 0;
    // A full redraw could not scale the domain (bounds not ordered or not finite).
    bool LastScaleInvalid = false;

    // The redraw.
    void bmpDrawing(TEraseKind erase = TEraseKind::None);
    // Samples drawn again from the caches only.
    void RedrawFromCaches();

    // Removes every function and empties the caches.
    void ClearBmpDrawingMemFuncArrays();

    // ---- Highlights and hints
    // Inverts the pixels of the elements named (a second identical call restores them).
    void GraphSelectObject(const TGraphHit &hit, const std::vector<int> &functionFlags);
    // The hint of the image for that hit; empty for none. hintsOn: BHINT and BHINTGRAPH2D.
    QString ImageGraphiqueHint(bool forClick, bool hintsOn, const TGraphHit &hit,
                               const std::vector<int> &functionFlags) const;

    // ---- IGraphStateWindow
    void RefreshColorsToolWindow() override
    {
        if (Window)
            Window->RefreshColorsToolWindow();
    }
    void RefreshLabelsToolWindow() override
    {
        if (Window)
            Window->RefreshLabelsToolWindow();
    }
    void ShowGridState(bool on) override
    {
        if (Window)
            Window->ShowGridState(on);
    }

private:
    struct Scales;
    void drawFrame(QImage &picture, const Scales &sc, bool printing);
    void quickLayers(QImage &picture, const Scales &sc, bool printing);
    void reportExtremes(bool hasFunctions, double mn, double mx);
    TColor labelColour() const;

    std::unique_ptr<IGraphObjects2D> objects_;
};

} // namespace jorvane
