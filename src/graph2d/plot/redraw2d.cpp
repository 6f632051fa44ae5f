/*
 * Draws the picture of a 2D graph window, into the screen bitmap or the print bitmap. bmpDrawing
 * settles the domain, size and scales, paints the frame, then takes one of two paths: the quick
 * one draws the curves from the caches, the full one runs a sampling pass first. On the screen a
 * finished or stopped pass is committed to the caches and the picture is drawn again through the
 * quick layers; a print draws from the pass itself. Redraws can nest while a pass runs, so each
 * takes a number from Plot.RedrawCount, and an older one gives up when it sees a higher count.
 */
#include "graph2d/plot/redraw2d.h"

#include <QElapsedTimer>

#include <cmath>

#include "common/program/dialogs.h"
#include "common/canvas/gpdrawing.h"
#include "common/text/numberformat.h"
#include "common/program/options.h"
#include "common/program/progresshost.h"
#include "common/maths/rounding.h"
#include "graph2d/plot/plotcurves.h"
#include "graph2d/plot/plotsampling.h"
#include "language/compiled/cfcomposite.h"
#include "numerics/dftint.h"
#include "values/evalstate.h"

namespace jorvane {

// Geometry of one redraw, passed to its layers. It is separate from the screen fields of Plot,
// which a print must not overwrite.
struct TGraph2DCore::Scales {
    int W = 0, H = 0;
    double S = 1.0;
    double Kx = 1, Ky = 1;
    int64_t Ox = 0, Oy = 0;
    double Gx = 0, Gy = 0;
    bool AntiAlias = false;

    TAxesView axes() const { return TAxesView{W, H, S, Kx, Ky, Ox, Oy, Gx, Gy}; }
};

namespace {

bool finite(double v)
{
    return std::isfinite(v);
}

// Divides by both scales, so bmpDrawing refuses zero scales before it gets here. Printing is left
// at its default; quickLayers sets it.
TCurveView curveView(const TGraphState2D &g, int W, int H, double s, double kx, double ky,
                     int64_t oy, bool antiAlias)
{
    TCurveView v;
    v.W = W;
    v.H = H;
    v.S = s;
    v.Kx = kx;
    v.Ky = ky;
    v.Oy = oy;
    v.XMin = g.XMin;
    v.InvXScale = 1.0 / g.XScale;
    v.InvYScale = 1.0 / g.YScale;
    v.BackColor = g.GraphBackColor;
    v.ExpertMode = options().BDRAW2DEXPERTMODE;
    v.AntiAlias = antiAlias;
    return v;
}

// The wait window of one pass: shown for passes projected to last long, closed at the end.
class WaitWindow {
public:
    bool Shown = false;
    bool RepaintWhileRunning = false;
    int Level = -1;

    // Nothing closes the window on destruction, so each way out of the full path has to do it.
    // Calling this twice is harmless because Shown is lowered.
    void close()
    {
        if (!Shown)
            return;
        progressHost().CloseProgressWindow(true, -1);
        progressHost().CloseWaitWindow(Level);
        Shown = false;
    }
};

} // namespace

// LastNumberModeReal starts from the current mode; otherwise the first CheckSampleCaches could see
// a mode change and cancel a requested redraw from caches.
TGraph2DCore::TGraph2DCore(int plottingSlot) : Graph(this), objects_(new TEmptyGraphObjects)
{
    Plot.PlottingSlot = plottingSlot;
    Plot.LastNumberModeReal = evalState().BNumberModeReal;
}

TGraph2DCore::~TGraph2DCore() = default;

void TGraph2DCore::SetObjects(std::unique_ptr<IGraphObjects2D> objects)
{
    // Null is replaced by an empty set, so objects_ can be called without a test everywhere.
    objects_ = objects ? std::move(objects) : std::make_unique<TEmptyGraphObjects>();
}

void TGraph2DCore::ClearBmpDrawingMemFuncArrays()
{
    // The qualification is needed: inside the class the plain name finds this member, not the free
    // function.
    jorvane::ClearBmpDrawingMemFuncArrays(Plot, Functions);
}

void TGraph2DCore::RedrawFromCaches()
{
    // The request lasts for one redraw: a normal end lowers it, and CheckSampleCaches cancels it
    // if the number mode changed, which leads to the full path.
    Plot.UseCachedSamples = true;
    bmpDrawing();
}

TColor TGraph2DCore::labelColour() const
{
    // Inverts the three colour bytes: a background of 0xFFFFFF gives 0x000000. It is used when
    // there is no function, or when the last function has the background's colour and its text
    // would vanish.
    const TColor inverse = TColor(~uint32_t(Graph.GraphBackColor) & 0xFFFFFFu);
    if (Functions.Functions.empty())
        return inverse;
    const TColor c = TColor(Functions.Functions.back()->Color);
    return c == Graph.GraphBackColor ? inverse : c;
}

void TGraph2DCore::reportExtremes(bool hasFunctions, double mn, double mx)
{
    TExtremesReport r;
    if (!hasFunctions) {
        r.Fmax = QStringLiteral(" aucune fonction ");
        // The bounds start at 1e308 and -1e308, so values still at those limits mean that no
        // sample counted.
        r.Fmin = QStringLiteral(" tracée ");
    } else if (mn < 1e308 && mx > -1e308) {
        r.Fmin = QStringLiteral(" min  = ") + FormatPattern(mn, u"%.7g", 0, 0) + QStringLiteral(" ");
        r.Fmax = QStringLiteral(" max = ") + FormatPattern(mx, u"%.7g", 0, 0) + QStringLiteral(" ");
        r.FminHint = FormatGeneral(mn, 15);
        r.FmaxHint = FormatGeneral(mx, 15);
    } else {
        r.Fmax = QStringLiteral(" fonction infinie ou non-définie ");
        r.Fmin = QStringLiteral(" sur l'ensemble de ce ");
        r.EnPlus = QStringLiteral(" domaine des abscisses ! ");
    }
    r.Color = labelColour();
    Report = r;
}

void TGraph2DCore::drawFrame(QImage &picture, const Scales &sc, bool printing)
{
    TImageCanvas canvas(&picture);
    // Background.
    const bool backgroundObject = objects_->Counts().HasGraphBackground;
    // Painting order matters: the plain fill covers whatever the picture held, the background
    // object goes over it, and the grid and axes come on top.
    canvas.Pen = TCanvasPen();
    canvas.Pen.Color = backgroundObject ? clWhite : Graph.GraphBackColor;
    canvas.Brush = TCanvasBrush();
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.FillRect(TRect{0, 0, sc.W, sc.H});
    objects_->DrawGraphBackground(canvas, sc.S);
    // Grid, marks and axes.
    DrawGridMarksAndAxes(canvas, Graph, sc.axes(), printing ? nullptr : &Axes);
}

void TGraph2DCore::quickLayers(QImage &picture, const Scales &sc, bool printing)
{
    // The smooth layer draws with anti-aliasing exactly when the option is on.
    struct SmoothingScope {
        // The member initialiser runs before the constructor body, so saved holds the old global
        // setting, which the destructor puts back.
        bool saved = gpSettings().GPSmoothing;
        explicit SmoothingScope(bool on) { gpSettings().GPSmoothing = on; }
        ~SmoothingScope() { gpSettings().GPSmoothing = saved; }
    } smoothing(sc.AntiAlias);
    // The samples read with a document: their parametric polylines are made for this picture.
    if (RedrawAfterDocumentLoad() && !printing)
        MakeDynPointArrayCaseParamFComposite(Plot, Graph, Functions);
    TImageCanvas canvas(&picture);
    TCurveView view = curveView(Graph, sc.W, sc.H, sc.S, sc.Kx, sc.Ky, sc.Oy, sc.AntiAlias);
    // A print of quality 0 has no samples of its own: the view is stretched from the screen size
    // to the page.
    view.Printing = printing;
    if (printing && options().PRINT_QUALITY == 0)
        view = PrintStretchView(view, Plot.ScreenWidth, Plot.ScreenHeight, Graph.XMin, Graph.XMax,
                                Graph.YMin, Graph.YMax, sc.W, sc.H, sc.S);
    const bool fillZones = objects_->FillZoneCount() > 0;
    TCurveView fast = view;
    fast.AntiAlias = false;
    if (fillZones) {
        // One-pixel borders for the fill zones to find, taken away again when anti-aliased.
        canvas.Pen.Mode = sc.AntiAlias ? pmNot : pmCopy;
        DrawFunctionCurves(canvas, fast, Plot, Functions, true);
        canvas.Pen.Mode = pmCopy;
        objects_->DrawArrowsAndFillZones(canvas, sc.S, printing);
        if (sc.AntiAlias) {
            // Inverting the same pixels a second time restores them: 0x123456 becomes 0xEDCBA9 and
            // then 0x123456 again. Both calls must therefore use the same view, fast.
            canvas.Pen.Mode = pmNot;
            DrawFunctionCurves(canvas, fast, Plot, Functions, true);
            canvas.Pen.Mode = pmCopy;
        }
    }
    // Without anti-aliasing the borders drawn for the fill zones already are the curves, so they
    // are not drawn twice.
    if (sc.AntiAlias || !fillZones)
        DrawFunctionCurves(canvas, view, Plot, Functions, false);
    DrawAxisTitlesAndValues(picture, Graph, sc.axes());
    objects_->DrawObjectsByDepth(canvas, sc.S);
    if (!printing) {
        objects_->DrawSelectionMarks(canvas);
        DrawingHighlights = true;
        GraphSelectObject(ClickedElement, {});
        DrawingHighlights = false;
    }
}

void TGraph2DCore::bmpDrawing(TEraseKind erase)
{
    // 1. Guard.
    if (busyState().DocumentLoading)
        return;
    // A redraw is a computation, whatever starts it (a zoom, a resize, a picture completed when
    // its window shows again): the wait windows of its sums last as long as it does, instead of
    // one made per sum and none deleted while it pumps.
    const ComputationGuard computation(ComputationGuard::Nested);
    ++RedrawsStarted;
    Plot.DrawingState = 1;
    const bool antiAlias = options().AntiAliasingOn;
    bool normalEnd = false;
    bool busyCursor = false;
    // Runs on every return from here on. The two flags are references because they change later
    // and the destructor needs their final values. A restart leaves normalEnd false, so
    // UseCachedSamples keeps its state for the redraw that follows.
    struct Finish {
        TGraph2DCore &c;
        bool &normalEnd, &busyCursor;
        ~Finish()
        {
            c.KeepSampleCaches = false;
            if (busyCursor && c.Window)
                c.Window->SetBusyCursor(false);
            c.Plot.DrawingState = 0;
            if (normalEnd) {
                c.Plot.UseCachedSamples = false;
                ClearDFTIntCache();
            }
        }
    } finish{*this, normalEnd, busyCursor};

    // 2. A pending edit is analysed first.
    if (!Plot.UseCachedSamples && Window) {
        Window->SynchroniseEntry();
        // Raised again because a redraw started inside that call would have left the state at 0
        // through its own Finish.
        Plot.DrawingState = 1;
    }
    // 3.
    const int snapshot = ++Plot.RedrawCount;
    const bool printing = Plot.Printing;
    QImage &picture = printing ? Plot.PrintBitmap : Plot.GraphBitmap;
    TGraphState2D &g = Graph;

    // 4. Domain bookkeeping.
    if (!g.BZoomed && !printing) {
        // An unzoomed screen redraw makes the shown domain the reference one. A print leaves the
        // reference alone.
        g.RefXMin = g.XMin;
        g.RefXMax = g.XMax;
        g.RefYMin = g.YMin;
        g.RefYMax = g.YMax;
        g.SetDX(g.RefDX);
        g.SetDY(g.RefDY);
    }
    Scales sc;
    sc.Gx = g.BZoomed ? g.DX : g.RefDX;
    sc.Gy = g.BZoomed ? g.DY : g.RefDY;
    // Equal bounds stand for "no previous domain"; the tests below use this to choose the state of
    // the window's domain item.
    const bool hasPrevious = g.PrevXMin != g.PrevXMax && g.PrevYMin != g.PrevYMax;
    if (g.BZoomDrawing) {
        if (Window)
            Window->SetFixedDomainItem(false, true);
    } else if (g.BZoomReset) {
        g.ShowReferenceDomain();
        // ShowReferenceDomain changed the domain, so the grid steps read before it are out of
        // date.
        sc.Gx = g.DX;
        sc.Gy = g.DY;
        const bool differs = hasPrevious && (g.PrevXMin != g.XMin || g.PrevXMax != g.XMax ||
                                             g.PrevYMin != g.YMin || g.PrevYMax != g.YMax);
        if (Window)
            Window->SetFixedDomainItem(differs, differs);
    } else if (g.XMin == g.RefXMin && g.XMax == g.RefXMax && g.YMin == g.RefYMin &&
               g.YMax == g.RefYMax) {
        const bool empty = g.PrevXMin == g.PrevXMax && g.PrevYMin == g.PrevYMax;
        if (Window)
            Window->SetFixedDomainItem(!empty, !empty);
    }
    DomainChanged = g.XMin != g.RefXMin || g.XMax != g.RefXMax || g.YMin != g.RefYMin ||
                    g.YMax != g.RefYMax;

    // 5.
    if (Window)
        Window->RefreshToolWindows();

    // 6. Picture size.
    int W = std::max(1, ImageWidth), H = std::max(1, ImageHeight);
    double s = 1.0;
    if (printing) {
        Plot.PrintReduction = 2.0;
        const int page = Window ? Window->PrinterPageWidth() : 0;
        // With a page 4800 pixels wide, a reduction of 2 and a screen picture of 800, s is 2400 /
        // 800 = 3. Without a page or an earlier screen redraw s stays 1.
        if (page > 0 && Plot.ScreenWidth > 0)
            s = (page / Plot.PrintReduction) / Plot.ScreenWidth;
        W = std::max(1, RoundToInt32(W * s));
        H = std::max(1, RoundToInt32(H * s));
    } else {
        Plot.ScreenWidth = W;
        Plot.ScreenHeight = H;
    }
    // The bitmap is reused while size and format fit, so it still holds the old picture until the
    // background is painted.
    if (picture.width() != W || picture.height() != H || picture.format() != QImage::Format_RGB32)
        picture = QImage(W, H, QImage::Format_RGB32);
    Plot.PixelWidth = W;
    Plot.PixelHeight = H;
    sc.W = W;
    sc.H = H;
    sc.S = s;
    sc.AntiAlias = antiAlias;

    // 7. Scales. Bounds that are not ordered or not finite (a file or a script may give
    // them) give no scale: the picture gets its background only.
    const double kx = (W - 1) / (g.XMax - g.XMin), ky = (H - 1) / (g.YMax - g.YMin);
    // Equal bounds make the divisions above infinite or NaN, which is refused here. A picture one
    // pixel wide or high gives a scale of 0 and is refused too.
    const bool valid = g.XMax > g.XMin && g.YMax > g.YMin && finite(g.XMin) && finite(g.XMax) &&
                       finite(g.YMin) && finite(g.YMax) && finite(kx) && finite(ky) && kx > 0 &&
                       ky > 0 && finite(g.XScale) && finite(g.YScale) && g.XScale != 0 &&
                       g.YScale != 0;
    LastScaleInvalid = !valid;
    if (!valid) {
        TImageCanvas canvas(&picture);
        canvas.Brush.Color = g.GraphBackColor;
        canvas.FillRect(TRect{0, 0, W, H});
        if (!printing) {
            Plot.PictureIncomplete = false;
            if (Window) {
                Window->PaintNow();
                Window->PictureCompleteness(false);
            }
        }
        if (snapshot == 1)
            Plot.RedrawCount = 0;
        if (Plot.RedrawCount == 0 && Window)
            Window->EnableValueTableItems(Functions.FunctionCount() > 0);
        normalEnd = true;
        return;
    }
    sc.Kx = kx;
    sc.Ky = ky;
    // With W = 801 and x from -4 to 4, kx is 800 / 8 = 100 and the origin falls in column 400;
    // columns 0 and 800 carry the bounds.
    sc.Ox = RoundToInt64(-g.XMin * kx);
    sc.Oy = RoundToInt64(g.YMax * ky);
    if (!printing) {
        Plot.OriginPX = sc.Ox;
        Plot.OriginPY = sc.Oy;
        Plot.PixPerUnitX = kx;
        Plot.PixPerUnitY = ky;
        Plot.UnitPerPixX = 1 / kx;
        Plot.UnitPerPixY = 1 / ky;
    }
    // Unlike the screen fields above, these follow the picture being drawn, print included,
    // because cached samples are placed with them.
    Plot.DrawScaleX = kx;
    Plot.DrawScaleY = ky;
    Plot.DrawInvYScale = 1 / g.YScale;
    Plot.DrawInvXScale = 1 / g.XScale;
    Plot.DrawOriginPY = sc.Oy;
    objects_->UpdateTabBaseGraphObject(g.XMin, g.XMax, g.YMin, g.YMax);

    // 8, 9.
    drawFrame(picture, sc, printing);

    // 10. Erase commands.
    if (erase != TEraseKind::None) {
        if (Window)
            Window->EraseEntry(erase);
        // The list must be emptied before count is taken below, so that the rest of the redraw
        // sees no function. AllEntries keeps the graph objects.
        ClearBmpDrawingMemFuncArrays();
        if (erase != TEraseKind::AllEntries)
            objects_->ClearObjects();
    }

    // 11. Survey.
    const int count = Functions.FunctionCount();
    for (const CFcompositePtr &f : Functions.Functions)
        f->GetNature();
    // Must come before UseCachedSamples is tested, since it can lower that flag. The forced flag
    // for a print of quality 0 comes after it, because the page width would match no screen cache.
    TCacheCheck check = CheckSampleCaches(Plot, g, Functions, W);
    if (printing && options().PRINT_QUALITY == 0)
        Plot.UseCachedSamples = true;
    stopFlags().WaitStopFlag = false;
    stopFlags().ProgressStopFlag = false;

    bool fullScreenPass = false;
    if (Plot.UseCachedSamples) {
        // 12. Quick path.
        quickLayers(picture, sc, printing);
        if (!printing && BPanelFunctionNewsPinned && Window)
            Window->ShowReport(Report, true, BPanelFunctionNewsShown);
    } else {
        // 13. Full path.
        if (!DraggingObjects && Window) {
            Window->SetBusyCursor(true);
            busyCursor = true;
        }
        if (Window)
            Window->HideReport();
        LastEvaluations = 0;
        // Quality 1 computes every function for the page, whatever the caches offer.
        if (printing && options().PRINT_QUALITY == 1)
            for (int f = 0; f < count; ++f)
                check.NeedsCompute[size_t(f)] = true;

        TImageCanvas canvas(&picture);
        TCurveView fastView = curveView(g, W, H, s, kx, ky, sc.Oy, false);
        TProgressiveCurves progressive(canvas, fastView, Functions);
        WaitWindow wait;
        QElapsedTimer timer;
        timer.start();
        int i0 = 0; // columns taken from the caches
        if (count > 0) {
            i0 = W;
            for (int f = 0; f < count; ++f) {
                // Positions start at 0, so Computed = 301 means 300 finished columns, and 0
                // (unknown) counts as none. The smallest count rules: with 800 and 300 cached
                // columns i0 is 300, and the time projection below measures only the columns after
                // it.
                const int cached = check.NeedsCompute[size_t(f)]
                                       ? 0
                                       : std::max(0, Plot.Mem[size_t(check.CacheIndex[size_t(f)])].Computed - 1);
                i0 = std::min(i0, cached);
            }
        }
        bool restarted = false;
        int lastColumn = 0;
        TSamplingInput in;
        in.Picture = &picture;
        in.W = W;
        in.H = H;
        in.S = s;
        in.Kx = kx;
        in.Ky = ky;
        in.Oy = sc.Oy;
        // On the screen the finished picture is drawn again from the caches below: a pass that
        // evaluates nothing needs no preview. Printing draws its fill zones over the preview.
        if (printing || i0 < W)
            in.DrawColumn = [&](const TPlotColumn &c) { progressive(c); };
        // The pass calls this for each function of each column. Closing and the wait window are
        // handled once per new column, restart and stop on every call. It captures locals by
        // reference, so it must not be called after this redraw returns.
        in.Check = [&]() -> bool {
            const int i = Plot.PlotColumn;
            if (i != lastColumn) {
                lastColumn = i;
                if (Closing) {
                    if (printing && options().PRINT_QUALITY == 1)
                        Plot.PrintAborted = true;
                    return false;
                }
                if (!wait.Shown && i > i0) {
                    const double e = double(timer.elapsed());
                    if (e > WaitAfterMs) {
                        // Projects the whole time from the columns computed so far: W = 800, i0 =
                        // 300, i = 350 and 500 ms give 500 * 500 / 50 = 5000 ms, of which 450 /
                        // 500, or 4500 ms, remain. The window appears only if that remainder is
                        // long enough; i > i0 keeps the divisor positive.
                        const double total = double(W - i0) * e / double(i - i0);
                        if (double(W - i) * total / double(std::max(1, W - i0)) > WaitProjectedMs) {
                            wait.Level = progressHost().ShowWaitWindow(
                                printing ? QStringLiteral("Veuillez patienter, préparation de "
                                                          "l'impression en cours...")
                                         : QStringLiteral("Veuillez patienter..."),
                                true);
                            wait.Shown = true;
                            wait.RepaintWhileRunning = total > RepaintProjectedMs;
                        }
                    }
                }
                if (wait.Shown) {
                    const double x = i == 1 ? g.XMin : i * Plot.UnitPerPixX + g.XMin;
                    // Progress is in thousandths: column 200 of 800 gives 250.
                    progressHost().UpdateWaitWindow(QString(), false, int(1000.0 * i / W), false,
                                                    x * g.XScale, i < W);
                    if (wait.RepaintWhileRunning && !printing && Window)
                        Window->PaintNow();
                }
            }
            // Restart: a newer redraw ran meanwhile, or one is asked for.
            if (Plot.RedrawCount > snapshot || Plot.DrawingState == 2) {
                restarted = true;
                return false;
            }
            // A stop is not a restart: restarted stays false, so on the screen the columns reached
            // are kept and the picture is finished as incomplete.
            if (stopFlags().WaitStopFlag) {
                if (printing && options().PRINT_QUALITY == 1)
                    Plot.PrintAborted = true;
                stopFlags().ProgressStopFlag = true;
                return false;
            }
            return true;
        };

        std::unique_ptr<TSamplingPass> pass;
        double reportMin = 1e308, reportMax = -1e308;
        int drawable = 0;
        bool completed = true;
        if (count > 0) {
            pass = std::make_unique<TSamplingPass>(Plot, g, Functions, check, in);
            completed = pass->Run();
            LastEvaluations = pass->Evaluations;
            reportMin = pass->ReportMin;
            reportMax = pass->ReportMax;
            drawable = pass->DrawableColumns;
            if (restarted) {
                // State 2 means a restart was asked for, and the samples are kept so that it can
                // resume. If a newer redraw already ran, the caches are its own and this older
                // pass must not replace them.
                const bool asked = Plot.DrawingState == 2;
                if (asked && !printing)
                    CommitSampleCaches(Plot, g, Functions, *pass);
                if (wait.Shown) {
                    progressHost().CloseProgressWindow(true, -1);
                    progressHost().CloseWaitWindow(wait.Level);
                }
                if (Window && Window->PopupShowing() && snapshot <= 2 && !asked)
                    Window->PostPopupClose();
                if (snapshot == 1)
                    Plot.RedrawCount = 0;
                Plot.PlotFirstSample = Plot.PlotNextSample = false;
                // Done by hand because Finish clears this cache only on a normal end.
                ClearDFTIntCache();
                return; // the newer redraw owns the picture
            }
        }
        // 13.6
        if (wait.Shown) {
            stopFlags().ProgressStopFlag = true;
            wait.close();
            if (Window && Window->PopupShowing() && snapshot <= 2)
                Window->PostPopupClose();
        }
        // 13.7
        if (printing || count == 0) {
            // On the screen with functions the zones are left to quickLayers, which draws them
            // with the final picture.
            if (objects_->FillZoneCount() > 0) {
                ObjectsRedrawing = true;
                objects_->DrawArrowsAndFillZones(canvas, s, printing);
                ObjectsRedrawing = false;
                if (antiAlias && pass) {
                    canvas.Pen.Mode = pmNot;
                    DrawPassCurves(canvas, fastView, *pass, Functions, true);
                    canvas.Pen.Mode = pmCopy;
                }
            }
        }
        // 13.8
        if (!printing) {
            reportExtremes(count > 0, reportMin, reportMax);
            // The panel opens by itself when the last function has nothing to draw; otherwise only
            // when pinned.
            const bool panel = (count > 0 && drawable == 0) || BPanelFunctionNewsPinned;
            if (Window)
                Window->ShowReport(Report, panel, panel && BPanelFunctionNewsShown);
        }
        // 13.9
        if (!printing) {
            Plot.PictureIncomplete = !completed;
            // The commit must precede quickLayers, which reads the curves from Plot and not from
            // the pass.
            if (pass)
                CommitSampleCaches(Plot, g, Functions, *pass);
            fullScreenPass = true;
            if (count > 0) {
                ObjectsRedrawing = true;
                Plot.UseCachedSamples = true;
                // Paints the background again, which removes the progressive preview before the
                // final layers.
                drawFrame(picture, sc, printing);
                quickLayers(picture, sc, printing);
            } else {
                DrawAxisTitlesAndValues(picture, g, sc.axes());
                objects_->DrawObjectsByDepth(canvas, s);
                objects_->DrawSelectionMarks(canvas);
                DrawingHighlights = true;
                GraphSelectObject(ClickedElement, {});
                DrawingHighlights = false;
            }
        } else {
            // A print is never committed: its samples belong to the page width, and the window
            // keeps its screen caches.
            if (pass)
                DrawPassCurves(canvas, curveView(g, W, H, s, kx, ky, sc.Oy, antiAlias), *pass,
                               Functions, false);
            DrawAxisTitlesAndValues(picture, g, sc.axes());
            objects_->DrawObjectsByDepth(canvas, s);
        }
    }

    // 14. Finish.
    if (!printing && Window) {
        Window->FramePicture(picture);
        Window->PaintNow();
        Window->PictureCompleteness(Plot.PictureIncomplete);
    }
    // Has to stand before the reset of RedrawCount below, or the first redraw would compare 0 with
    // its snapshot 1. An overtaken redraw does not report to the window.
    if ((fullScreenPass || KeepSampleCaches) && Plot.RedrawCount == snapshot && Window)
        Window->AfterRedraw(count > 0);
    // Only the outermost redraw holds number 1: if it starts a nested one that takes 2, the count
    // goes back to 0 when the outer one ends, and only then are the table items updated.
    if (snapshot == 1)
        Plot.RedrawCount = 0;
    if (Plot.RedrawCount == 0 && Window)
        Window->EnableValueTableItems(count > 0);
    // Evaluation errors met while sampling sit in shared state and must not reach the next
    // computation.
    evalState().clearErrors();
    normalEnd = true;
}

} // namespace jorvane
