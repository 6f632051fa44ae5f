/*
 * Drives the zoom and the domain of a 2D graph window, from the menus and the domain edits down to
 * the graph state. The state holds two domains: the reference one (the Ref fields) and the shown
 * one (XMin to YMax, DX, DY), which differs from it while BZoomed is set. Fixed and custom zooms
 * compute their bounds from the reference domain, store them in the shown one, then pass through
 * zoomRedraw or zoomReset, which raise flags for the length of a Redraw. The free functions work
 * on the state alone, without a window; the TFGraphiques methods connect them to actions.
 * ZoomIndex ties it together: it is a position in the zoom table, in the menu array and in the
 * ladder.
 */
#include "graph2d/window/zoom2d.h"
#include "graphwidgets/window/statusrows.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/text/textutils.h"
#include "documents/graphparam.h"
#include "graph2d/plot/graphstate.h"
#include "graphwidgets/tools/zoomperso.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/plot/plotstate.h"
#include "graph2d/window/tfgraphiques.h"
#include "language/compiled/cfcomposite.h"
#include "language/compiled/cfcompositehost.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Both captions belong to one action, TBItemFixerDomaine; UpdateTBItemFixerDomaine switches
// between them as the action changes its role.
const char FixText[] = "Fixer le domaine du graphique avec les valeurs actuelles du zoom";
const char RestoreText[] = "Rétablir le domaine du graphique aux valeurs précédentes";

// The ladder of "Zoom avant" / "Zoom arrière", from the widest domain to the narrowest.
constexpr std::array<int, 9> ZoomLadder{{2, 3, 4, 5, 0, 6, 7, 8, 9}};

// The number-text parser ("," and "." both separators, the real part taken); a blank text is
// no number, so that it keeps its value.
bool parse(const QString &text, double &value)
{
    if (text.trimmed().isEmpty())
        return false;
    bool ok = false;
    value = StrToNumberVariant(text, evalState().ComplexNumberString, ok).Real;
    // An infinite result counts as no number, so callers never store a bound, step or scale that
    // is not finite.
    return ok && std::isfinite(value);
}

// Takes a scale only when it lies strictly between 0 and 1e16; anything else leaves the field as
// it was. The document is marked modified only when the value really differs, so accepting an
// unchanged text does not dirty it.
void setScale(double &field, const QString &text)
{
    double v = 0;
    if (!parse(text, v) || !(v > 0 && v < 1e16))
        return;
    if (v != field)
        cfcompositeHost().SetDocumentModified();
    field = v;
}

// A step that cuts the range into more than 100 parts becomes a hundredth of the range; so
// does a step that is not above 0 (it would cut it into no parts at all).
double coarserStep(double range, double step)
{
    // Written as !(step > 0) so that a NaN step is replaced too. With a range of 10, a step of 0.1
    // gives 100 parts and stays, while 0.05 gives 200 and becomes RoundToSignificant(0.1).
    if (!(step > 0) || std::floor(range / step) > 100)
        return RoundToSignificant(range / 100);
    return step;
}

} // namespace

// The position in this table is the zoom index kept in the state, used by ZoomLadder and
// IsFixedZoomItem, so inserting or moving a row means changing those as well. An empty name stands
// for a separator. For the fixed zooms the margin is (1 - factor) / 2: factor 8 gives -3.5, factor
// 0.25 gives 0.375.
const std::array<TZoomItem, ZoomItemCount> &ZoomItems()
{
    static const std::array<TZoomItem, ZoomItemCount> items{{
        {"TBItemZoom100", "100 % (1x1)", "rétablir le domaine du graphique", 0, 1},
        {"", "", "", 0, 0},
        {"TBItemZoom800", "12,5 % (8x8)", "", -3.5, 8},
        {"TBItemZoom400", "25 % (4x4)", "agrandir le domaine du graphique d'un facteur 16", -1.5, 4},
        {"TBItemZoom300", "33 % (3x3)", "agrandir le domaine du graphique d'un facteur 9", -1, 3},
        {"TBItemZoom200", "50 % (2x2)", "agrandir le domaine du graphique d'un facteur 4", -0.5, 2},
        {"TBItemZoom50", "200 % (1/2x1/2)", "réduire le domaine du graphique d'un facteur 4", 0.25, 0.5},
        {"TBItemZoom25", "400 % (1/4x1/4)", "réduire le domaine du graphique du facteur 16", 0.375, 0.25},
        {"TBItemZoom125", "800 % (1/8x1/8)", "", 0.4375, 0.125},
        {"TBItemZoom625", "1600 % (1/16x1/16)", "", 0.46875, 0.0625},
        {"", "", "", 0, 0},
        {"TBItemZoomPerso", "Personnalisé...", "", 0, 0},
        {"TBItemZoomAuto", "Automatique", "", 0, 0},
    }};
    return items;
}

// Positions 1 and 10 are separators, 11 and 12 the custom and automatic zooms, which have no fixed
// margin and go through handlers of their own.
bool IsFixedZoomItem(int position)
{
    return position == 0 || (position >= 2 && position <= 9);
}

// Cuts the share b of the reference width and height from each side; a negative b widens. A
// reference of 0 to 10 gives 2.5 to 7.5 for b = 0.25 and -5 to 15 for b = -0.5. As the reference
// is the base, successive zooms replace each other instead of multiplying.
std::array<double, 4> ZoomBounds(const TGraphState2D &g, double b)
{
    const double w = g.RefXMax - g.RefXMin, h = g.RefYMax - g.RefYMin;
    return {g.RefXMin + w * b, g.RefXMax - w * b, g.RefYMin + h * b, g.RefYMax - h * b};
}

// Widens the range of values by a hundredth of its span at each end: 0 to 100 becomes -1 to 101.
// Returns nothing when no usable range exists, and the caller then leaves the domain alone.
std::optional<std::array<double, 2>> AutoZoomRange(double smallest, double largest)
{
    // The order test also refuses the reversed pair that DrawnValueRange returns when it found no
    // values; both its ends are finite, so the other two tests let it through.
    if (!std::isfinite(smallest) || !std::isfinite(largest) || largest < smallest)
        return std::nullopt;
    // A hundredth of each end, so that a span of two huge values does not overflow.
    double m = largest * 0.01 - smallest * 0.01;
    // For a constant 5 the margin is 0.05, giving 4.95 to 5.05; for a constant 0 it is 0.01.
    if (m == 0) // a constant: a margin of its own size (at least 0.01)
        m = 0.01 * std::max(1.0, std::fabs(largest));
    const double lo = smallest - m, hi = largest + m;
    // Two finite ends can still lie too far apart for a double, as -1e308 and 1e308 do; the width
    // must be finite because later code subtracts the bounds.
    if (!std::isfinite(hi - lo) || !(hi > lo))
        return std::nullopt;
    return std::array<double, 2>{lo, hi};
}

// Joins the extremes stored for the first count plots, without evaluating anything. The start
// values are reversed on purpose: with no plots the result has lo above hi, which AutoZoomRange
// refuses.
std::array<double, 2> DrawnValueRange(const TPlotState2D &plot, int count)
{
    double lo = 1.7e308, hi = -1.7e308;
    // The function count and the number of stored plots may differ, so the smaller one limits the
    // loop.
    const int n = std::min<int>(count, int(plot.Mem.size()));
    for (int i = 0; i < n; ++i) {
        // The running value comes first in max and min, so a NaN extreme compares false and is
        // passed over.
        hi = std::max(hi, plot.Mem[size_t(i)].MaxValue);
        lo = std::min(lo, plot.Mem[size_t(i)].MinValue);
    }
    return {lo, hi};
}

// Gives the texts of the domain the user sees: the shown bounds while zoomed, the reference bounds
// otherwise. They are rounded to a few digits (1.23456 reads 1.235), so reading them all back
// would alter bounds nobody edited.
TDomainTexts DomainTexts(const TGraphState2D &g)
{
    auto fmt = [](double v) { return FormatPattern(v, u"%.4g", 0, 0); };
    const bool z = g.BZoomed;
    return {fmt(z ? g.XMin : g.RefXMin), fmt(z ? g.XMax : g.RefXMax),
            fmt(z ? g.YMin : g.RefYMin), fmt(z ? g.YMax : g.RefYMax),
            FormatPattern(g.XScale, u"%5.2e", 0, 0), FormatPattern(g.YScale, u"%5.2e", 0, 0)};
}

// Reads the texts into the domain that DomainTexts displays. A text that is no number keeps the
// present value, so a caller can change one field by leaving the others empty.
void ApplyDomainTexts(TGraphState2D &g, const TDomainTexts &t)
{
    const bool z = g.BZoomed;
    double x0 = z ? g.XMin : g.RefXMin, x1 = z ? g.XMax : g.RefXMax;
    double y0 = z ? g.YMin : g.RefYMin, y1 = z ? g.YMax : g.RefYMax;
    double v = 0;
    double nx0 = parse(t.XMin, v) ? v : x0, nx1 = parse(t.XMax, v) ? v : x1;
    double ny0 = parse(t.YMin, v) ? v : y0, ny1 = parse(t.YMax, v) ? v : y1;
    // Each axis is accepted or refused as a pair: with 0 to 10 present, a typed minimum of 12
    // would give 12 to 10, so 0 to 10 stays. The other axis is still applied.
    if (nx1 > nx0 && std::isfinite(nx1 - nx0)) {
        x0 = nx0;
        x1 = nx1;
    }
    if (ny1 > ny0 && std::isfinite(ny1 - ny0)) {
        y0 = ny0;
        y1 = ny1;
    }
    // While zoomed only the shown domain and its steps change; the reference survives, and a later
    // reset can return to it.
    if (z) {
        g.SetXMin(x0);
        g.SetXMax(x1);
        g.SetYMin(y0);
        g.SetYMax(y1);
        g.SetDX(coarserStep(x1 - x0, g.DX));
        g.SetDY(coarserStep(y1 - y0, g.DY));
    } else {
        SetReferenceDomain(g, x0, x1, y0, y1);
    }
    setScale(g.XScale, t.XScale);
    setScale(g.YScale, t.YScale);
}

// Sets the reference domain and makes the shown one equal to it. The bounds are taken as given;
// ApplyDomainTexts has already refused reversed or infinite pairs.
void SetReferenceDomain(TGraphState2D &g, double x0, double x1, double y0, double y1)
{
    g.RefXMin = x0;
    g.RefXMax = x1;
    g.RefYMin = y0;
    g.RefYMax = y1;
    // The reference steps are adjusted before they are copied to DX and DY below, so both domains
    // end with the same steps.
    g.RefDX = coarserStep(x1 - x0, g.RefDX);
    g.RefDY = coarserStep(y1 - y0, g.RefDY);
    g.SetXMin(x0);
    g.SetXMax(x1);
    g.SetYMin(y0);
    g.SetYMax(y1);
    g.SetDX(g.RefDX);
    g.SetDY(g.RefDY);
}

// Commits a typed graduation step for one axis. Text that is no number and negative values are
// ignored, but 0 goes on and becomes a hundredth of the range.
void ApplyStepText(TGraphState2D &g, bool yAxis, const QString &text)
{
    double step = 0;
    if (!parse(text, step) || step < 0)
        return;
    // The limit is measured on the reference range even while zoomed. For a range of 10, a typed
    // 0.05 is raised to RoundToSignificant(0.1).
    const double range = yAxis ? g.RefYMax - g.RefYMin : g.RefXMax - g.RefXMin;
    if (!(step > range / 100))
        step = RoundToSignificant(range / 100);
    if (g.BZoomed) {
        if (yAxis)
            g.SetDY(step);
        else
            g.SetDX(step);
    } else {
        // The reference step is written straight into its field, so the modified mark has to be
        // set here, and only for a real change.
        double &ref = yAxis ? g.RefDY : g.RefDX;
        if (ref != step)
            cfcompositeHost().SetDocumentModified();
        ref = step;
    }
}

// Reads back the same field that ApplyStepText writes, so an edit shows the step that was kept and
// not the one typed.
QString StepText(const TGraphState2D &g, bool yAxis)
{
    const double v = g.BZoomed ? (yAxis ? g.DY : g.DX) : (yAxis ? g.RefDY : g.RefDX);
    return FormatPattern(v, u"%.4g", 0, 0);
}

// Copies the state field by field into the parameter record, one way only. A field added to both
// structures must be added here too, or the record keeps its old value.
void UpdateGraphParam(const TGraphState2D &g, TGraphParam2D &r)
{
    r.BShowRepere = g.BShowRepere;
    StrToChar100(g.PolNameGraphAxeX, r.POLNAME_GRAPH_AXEX);
    r.POLSTYLE_GRAPH_AXEX = g.PolStyleGraphAxeX;
    StrToChar100(g.PolNameGraphAxeY, r.POLNAME_GRAPH_AXEY);
    r.POLSTYLE_GRAPH_AXEY = g.PolStyleGraphAxeY;
    StrToChar100(g.PolNameGraphAxeXLabel, r.POLNAME_GRAPH_AXEXLABEL);
    r.POLSTYLE_GRAPH_AXEXLABEL = g.PolStyleGraphAxeXLabel;
    StrToChar100(g.PolNameGraphAxeYLabel, r.POLNAME_GRAPH_AXEYLABEL);
    r.POLSTYLE_GRAPH_AXEYLABEL = g.PolStyleGraphAxeYLabel;
    r.GraphBackColor = g.GraphBackColor;
    r.BAxeX = g.BAxeX;
    r.GraphAxeXColor = g.GraphAxeXColor;
    r.AxeXThickness = g.AxeXThickness;
    r.BAxeY = g.BAxeY;
    r.GraphAxeYColor = g.GraphAxeYColor;
    r.AxeYThickness = g.AxeYThickness;
    r.BLabelX = g.BLabelX;
    r.LabelXHeight = g.LabelXHeight;
    r.LabelXColor = g.LabelXColor;
    r.LabelXThickness = g.LabelXThickness;
    r.BLabelXValues = g.BLabelXValues;
    r.DXLabelX = g.DXLabelX;
    r.DYLabelX = g.DYLabelX;
    r.LabelValXSize = g.LabelValXSize;
    r.LabelValXColor = g.LabelValXColor;
    r.LabelValXPolStyle = g.LabelValXPolStyle;
    r.LabelAxeXSize = g.LabelAxeXSize;
    r.LabelAxeXColor = g.LabelAxeXColor;
    r.LabelAxeXPolStyle = g.LabelAxeXPolStyle;
    r.LabelAxeXDX = g.LabelAxeXDX;
    r.LabelAxeXDY = g.LabelAxeXDY;
    StrToChar100(g.LabelAxeXValue, r.LabelAxeXValue);
    r.BLabelY = g.BLabelY;
    r.LabelYWidth = g.LabelYWidth;
    r.LabelYColor = g.LabelYColor;
    r.LabelYThickness = g.LabelYThickness;
    r.BLabelYValues = g.BLabelYValues;
    r.DXLabelY = g.DXLabelY;
    r.DYLabelY = g.DYLabelY;
    r.LabelValYSize = g.LabelValYSize;
    r.LabelValYColor = g.LabelValYColor;
    r.LabelValYPolStyle = g.LabelValYPolStyle;
    r.LabelAxeYSize = g.LabelAxeYSize;
    r.LabelAxeYColor = g.LabelAxeYColor;
    r.LabelAxeYPolStyle = g.LabelAxeYPolStyle;
    r.LabelAxeYDX = g.LabelAxeYDX;
    r.LabelAxeYDY = g.LabelAxeYDY;
    StrToChar100(g.LabelAxeYValue, r.LabelAxeYValue);
    r.GraduationsXType = g.GraduationsXType;
    r.GraduationsYType = g.GraduationsYType;
    r.BGrid = g.BGrid;
    r.GridStyle = g.GridStyle;
    r.GridWidth = g.GridWidth;
    r.GridColor = g.GridColor;
    r.ZoomIndex = g.ZoomIndex;
    // Names differing only in case hold different domains: xmin to ymax, xincrement and yincrement
    // take the reference domain, XMin to YMax, DX and DY the shown one. Mixing them up compiles
    // without complaint.
    r.xmin = g.RefXMin;
    r.xmax = g.RefXMax;
    r.ymin = g.RefYMin;
    r.ymax = g.RefYMax;
    r.xincrement = g.RefDX;
    r.yincrement = g.RefDY;
    r.xscalestore = g.XScale;
    r.yscalestore = g.YScale;
    r.XMin = g.XMin;
    r.XMax = g.XMax;
    r.YMin = g.YMin;
    r.YMax = g.YMax;
    r.DX = g.DX;
    r.DY = g.DY;
    r.BZoomed = g.BZoomed;
    r.BZoomDrawing = g.BZoomDrawing;
    r.BZoomReset = g.BZoomReset;
    r.BZoomFixed = g.BZoomFixed;
    r.ZoomFactor = g.ZoomFactor;
    r.ZoomPersoFactor = g.ZoomPersoFactor;
    // The domain replaced by the last fix goes along as well; equal ends, such as all zeros, mean
    // that there is none to restore.
    r.PrevXMin = g.PrevXMin;
    r.PrevXMax = g.PrevXMax;
    r.PrevYMin = g.PrevYMin;
    r.PrevYMax = g.PrevYMax;
    r.PrevDX = g.PrevDX;
    r.PrevDY = g.PrevDY;
}

// ---------------------------------------------------------------- the window's items

void TFGraphiques::buildZoomMenus(QMenu *view)
{
    TBSubmenuItemZoom = view->addMenu(QStringLiteral("Zoom"));
    TBSubmenuItemZoom->setObjectName(QStringLiteral("TBSubmenuItemZoom"));
    const auto &items = ZoomItems();
    for (int i = 0; i < ZoomItemCount; ++i) {
        const TZoomItem &it = items[size_t(i)];
        // Separators are stored in the array too, which keeps its positions equal to the zoom
        // indexes.
        if (!*it.Name) {
            ZoomMenuItems[size_t(i)] = TBSubmenuItemZoom->addSeparator();
            continue;
        }
        QAction *a = TBSubmenuItemZoom->addAction(QString::fromUtf8(it.Caption));
        a->setObjectName(QString::fromLatin1(it.Name));
        a->setToolTip(QString::fromUtf8(it.Hint));
        // Qt toggles a checkable action by itself when it is clicked, so the zoom handlers finish
        // with checkZoomItem to set the marks from the state again.
        a->setCheckable(true);
        ZoomMenuItems[size_t(i)] = a;
        if (IsFixedZoomItem(i))
            connect(a, &QAction::triggered, this, [this, a] { TBItemZoom100Click(a); });
    }
    connect(ZoomMenuItems[ZoomIndexPerso], &QAction::triggered, this, [this] { TBItemZoomPersoClick(); });
    QAction *autoItem = ZoomMenuItems[ZoomIndexAuto];
    connect(autoItem, &QAction::triggered, this, [this, autoItem] { TBItemZoomAutoClick(autoItem); });
    connect(TBSubmenuItemZoom, &QMenu::aboutToShow, this, [this] { TBSubmenuItemZoomPopup(); });
    // Comes after the loop because it walks the whole menu array.
    checkZoomItem();

    TBSubMenuItemGraph = menuBar()->addMenu(QStringLiteral("&Graphique"));
    TBSubMenuItemGraph->setObjectName(QStringLiteral("TBSubMenuItemGraph"));
    auto item = [this](const QString &name, const QString &caption) {
        QAction *a = TBSubMenuItemGraph->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    cmdRazMenu = item(QStringLiteral("cmdRazMenu"), QStringLiteral("&Effacer le graphique"));
    connect(cmdRazMenu, &QAction::triggered, this, [this] { cmd_Raz(cmdRazMenu); });
    TBItemZoomPlus = item(QStringLiteral("TBItemZoomPlus"), QStringLiteral("Zoom a&vant"));
    TBItemZoomMoins = item(QStringLiteral("TBItemZoomMoins"), QStringLiteral("Zoom a&rrière"));
    // One handler serves both directions and tells them apart by the action it receives.
    for (QAction *a : {TBItemZoomPlus, TBItemZoomMoins})
        connect(a, &QAction::triggered, this, [this, a] { TBItemZoomPlusMoinsClick(a); });
    TBItemRecomputeAllFunctions =
        item(QStringLiteral("TBItemRecomputeAllFunctions"), QStringLiteral("&Recalculer toutes les fonctions tracées"));
    connect(TBItemRecomputeAllFunctions, &QAction::triggered, this, [this] {
        for (const CFcompositePtr &f : Core.Functions.Functions)
            if (f) {
                // The cached samples are dropped and the function is flagged before the single
                // Redraw that follows the loop; null entries in the list are skipped.
                ClearSampleCacheKey(f->GetExpressionText());
                f->SetToRecompute(true);
            }
        Redraw();
    });
    TBSubmenuItemGrilleToolsGraphique_2 = item(QStringLiteral("TBSubmenuItemGrilleToolsGraphique_2"), QStringLiteral("Grille"));
    TBSubmenuItemGrilleToolsGraphique_2->setCheckable(true);
    TBSubmenuItemGrilleToolsGraphique_2->setChecked(Core.Graph.BGrid);
    connect(TBSubmenuItemGrilleToolsGraphique_2, &QAction::triggered, this,
            [this] { TBItemGrilleStatusBarreGraphiqueClick(); });
    connect(TBSubMenuItemGraph, &QMenu::aboutToShow, this, [this] { TBSubMenuItemGraphPopup(); });

    TBItemFixerDomaine = new QAction(QString::fromUtf8(FixText), this);
    TBItemFixerDomaine->setObjectName(QStringLiteral("TBItemFixerDomaine"));
    TBItemFixerDomaine->setToolTip(QString::fromUtf8(FixText));
    TBItemFixerDomaine->setIcon(GraphStatusIcons()[6]);
    // Starts disabled: UpdateTBItemFixerDomaine decides when there is a domain to fix or restore.
    TBItemFixerDomaine->setEnabled(false);
    connect(TBItemFixerDomaine, &QAction::triggered, this, [this] { FixerDomaineClick(); });

    // The domain edits take what is typed when Enter is pressed or they lose the focus.
    for (size_t i = 0; i < DomainEdits.size(); ++i) {
        QLineEdit *e = DomainEdits[i];
        e->setEnabled(true);
        connect(e, &QLineEdit::editingFinished, this, [this, i, e] {
            // Qt can emit editingFinished for Enter and again when the focus leaves. The modified
            // flag is cleared before the text is committed, so the second signal does not apply it
            // twice, and merely passing through an edit changes nothing.
            if (e->isModified()) {
                e->setModified(false);
                e->setText(DomainEditAccept(int(i), e->text()));
            }
        });
    }
}

// Makes ZoomIndex the only source of the check marks: exactly the action at that position is
// checked. Entries still null and separators are skipped.
void TFGraphiques::checkZoomItem()
{
    for (int i = 0; i < ZoomItemCount; ++i)
        if (QAction *a = ZoomMenuItems[size_t(i)]; a && !a->isSeparator())
            a->setChecked(i == Core.Graph.ZoomIndex);
}

// Expects the new shown bounds to be in the state already. BZoomDrawing and BZoomFixed are up only
// around Redraw, while BZoomed stays set until a reset.
void TFGraphiques::zoomRedraw(int index, double factor)
{
    TGraphState2D &g = Core.Graph;
    g.BZoomDrawing = true;
    g.BZoomReset = false;
    g.BZoomFixed = true;
    g.BZoomed = true;
    Redraw();
    g.BZoomFixed = false;
    g.BZoomDrawing = false;
    // Stored after the drawing, so ZoomFactor and ZoomIndex still describe the former zoom when
    // Redraw is called.
    g.ZoomFactor = factor;
    g.ZoomIndex = index;
}

// Asks for the unzoomed picture through BZoomReset and does not set bounds itself. BZoomed keeps
// its value until Redraw returns; clearing it earlier would hide from the drawing that a zoom was
// in force.
void TFGraphiques::zoomReset()
{
    TGraphState2D &g = Core.Graph;
    g.BZoomReset = true;
    g.BZoomDrawing = false;
    Redraw();
    g.BZoomed = false;
    g.BZoomReset = false;
    g.ZoomFactor = 1;
    g.ZoomIndex = 0;
}

void TFGraphiques::TBItemZoom100Click(QAction *sender)
{
    const auto at = std::find(ZoomMenuItems.begin(), ZoomMenuItems.end(), sender);
    // The position is checked before it indexes the table: a null sender, an action from
    // elsewhere, a separator and the custom and automatic items all end here.
    if (!sender || at == ZoomMenuItems.end() || !IsFixedZoomItem(int(at - ZoomMenuItems.begin())))
        return;
    const int index = int(at - ZoomMenuItems.begin());
    if (index == ZoomIndex100) {
        zoomReset();
    } else {
        TGraphState2D &g = Core.Graph;
        const TZoomItem &it = ZoomItems()[size_t(index)];
        // For the 50 % item the margin is -0.5, so a reference of -5 to 5 is shown as -10 to 10
        // and the factor 2 is recorded.
        const std::array<double, 4> b = ZoomBounds(g, it.Margin);
        g.SetXMin(b[0]);
        g.SetXMax(b[1]);
        g.SetYMin(b[2]);
        g.SetYMax(b[3]);
        zoomRedraw(index, it.Factor);
    }
    checkZoomItem();
}

void TFGraphiques::ZoomPerso(double factor)
{
    TGraphState2D &g = Core.Graph;
    if (factor == g.ZoomFactor) {
        if (factor == 1)
            zoomReset();
    } else if (factor == 1) {
        zoomReset();
    } else if (std::isfinite(factor) && factor > 0) {
        // Turns the factor into the margin ZoomBounds expects: 2 gives -0.5 and 0.5 gives 0.25, as
        // in the fixed table. Zero, negative and non-finite factors never get here.
        const std::array<double, 4> b = ZoomBounds(g, 0.5 - factor / 2);
        g.SetXMin(b[0]);
        g.SetXMax(b[1]);
        g.SetYMin(b[2]);
        g.SetYMax(b[3]);
        zoomRedraw(ZoomIndexPerso, factor);
    }
    checkZoomItem();
}

// Fits the Y bounds to the values already drawn and leaves the X bounds as shown. With no function
// there is nothing to fit, and the item, if one was passed, is disabled.
void TFGraphiques::TBItemZoomAutoClick(QAction *sender)
{
    if (Core.Functions.FunctionCount() <= 0) {
        if (sender)
            sender->setEnabled(false);
        return;
    }
    const std::array<double, 2> drawn = DrawnValueRange(Core.Plot, Core.Functions.FunctionCount());
    const std::optional<std::array<double, 2>> range = AutoZoomRange(drawn[0], drawn[1]);
    if (!range) {
        checkZoomItem();
        return;
    }
    TGraphState2D &g = Core.Graph;
    g.SetYMin((*range)[0]);
    g.SetYMax((*range)[1]);
    // Keeps the Y axis to about 50 steps: a height of 200 with DY = 1 exceeds 50, so DY becomes
    // RoundToSignificant(4). A step that is already coarse enough is kept.
    if (g.YMax - g.YMin > 50 * g.DY)
        g.SetDY(RoundToSignificant((g.YMax - g.YMin) / 50));
    // When the fitted domain is exactly the reference one, it is recorded as 100 % and not as a
    // zoom. Otherwise the factor 0 is stored, since a fit on one axis has no common factor.
    if (g.YMin == g.RefYMin && g.YMax == g.RefYMax && g.XMin == g.RefXMin && g.XMax == g.RefXMax)
        zoomReset();
    else
        zoomRedraw(ZoomIndexAuto, 0);
    checkZoomItem();
}

void TFGraphiques::TBSubmenuItemZoomPopup()
{
    checkZoomItem();
    QAction *autoItem = ZoomMenuItems[ZoomIndexAuto];
    const int n = Core.Functions.FunctionCount();
    if (n <= 0) {
        autoItem->setEnabled(false);
        return;
    }
    const std::array<double, 2> drawn = DrawnValueRange(Core.Plot, n);
    // The automatic zoom is offered only when values stick out of the shown domain: with 0 to 10
    // shown, values from 2 to 12 enable it, values from 2 to 8 do not. The reversed range of an
    // empty plot list disables it.
    autoItem->setEnabled(Core.Graph.YMin > drawn[0] || drawn[1] > Core.Graph.YMax);
}

// Moves one rung along ZoomLadder and runs the fixed zoom found there. Zooming in from index 5 (50
// %) goes to 0 (100 %), then to 6 (200 %); at either end nothing happens.
void TFGraphiques::TBItemZoomPlusMoinsClick(QAction *sender)
{
    const auto at = std::find(ZoomLadder.begin(), ZoomLadder.end(), Core.Graph.ZoomIndex);
    if (at == ZoomLadder.end())
        return; // after a custom or automatic zoom: not on the ladder
    const bool in = sender == TBItemZoomPlus;
    if (in ? at + 1 == ZoomLadder.end() : at == ZoomLadder.begin())
        return;
    TBItemZoom100Click(ZoomMenuItems[size_t(in ? *(at + 1) : *(at - 1))]);
}

// Sets the caption, icon and role of the action together. FixerDomaineImage is what
// FixerDomaineClick tests: 0 means the next click fixes the domain, 4 that it restores the
// previous one.
void TFGraphiques::UpdateTBItemFixerDomaine(bool restore, bool enabled)
{
    const TGraphState2D &g = Core.Graph;
    if (!restore) {
        FixerDomaineImage = 0;
        TBItemFixerDomaine->setIcon(GraphStatusIcons()[6]);
        TBItemFixerDomaine->setText(QString::fromUtf8(FixText));
        TBItemFixerDomaine->setToolTip(QString::fromUtf8(FixText));
    } else if (g.PrevXMin != g.PrevXMax && g.PrevYMin != g.PrevYMax) {
        // Reached only when the saved domain has some extent on both axes; otherwise the action
        // keeps its present role and only its enabled state changes.
        FixerDomaineImage = 4;
        TBItemFixerDomaine->setIcon(GraphStatusIcons()[7]);
        TBItemFixerDomaine->setText(QString::fromUtf8(RestoreText));
        TBItemFixerDomaine->setToolTip(QString::fromUtf8(RestoreText));
    }
    TBItemFixerDomaine->setEnabled(enabled);
}

void TFGraphiques::FixerDomaineClick()
{
    TGraphState2D &g = Core.Graph;
    if (FixerDomaineImage == 0) {
        // The old reference domain is saved before it is overwritten, and UpdateTBItemFixerDomaine
        // is called after that because it examines these saved bounds.
        g.PrevXMin = g.RefXMin;
        g.PrevXMax = g.RefXMax;
        g.PrevYMin = g.RefYMin;
        g.PrevYMax = g.RefYMax;
        g.PrevDX = g.RefDX;
        g.PrevDY = g.RefDY;
        g.RefXMin = g.XMin;
        g.RefXMax = g.XMax;
        g.RefYMin = g.YMin;
        g.RefYMax = g.YMax;
        g.RefDX = g.DX;
        g.RefDY = g.DY;
        UpdateTBItemFixerDomaine(true, true);
        // Only the reference moved; the shown domain is the same as before, so the picture can be
        // rebuilt from the caches.
        Core.RedrawFromCaches();
        OnPaint();
        g.ZoomIndex = 0;
    } else {
        g.RefXMin = g.PrevXMin;
        g.RefXMax = g.PrevXMax;
        g.RefYMin = g.PrevYMin;
        g.RefYMax = g.PrevYMax;
        g.RefDX = g.PrevDX;
        g.RefDY = g.PrevDY;
        // Equal ends mark the saved domain as used up, so the action cannot offer to restore it a
        // second time.
        g.PrevXMin = g.PrevXMax = g.PrevYMin = g.PrevYMax = 0;
        g.ShowReferenceDomain();
        g.ZoomFactor = 1;
        g.ZoomIndex = 0;
        UpdateTBItemFixerDomaine(false, false);
        // The shown domain may have changed here, so a full Redraw is done, unlike in the fixing
        // branch.
        Redraw();
    }
    checkZoomItem();
    RefreshToolWindows();
}

// Commits one domain edit and returns the text to display, read back from the state so that a
// refused entry reverts to the value in force. An index outside 0 to 7 changes no value and
// returns an empty text.
QString TFGraphiques::DomainEditAccept(int edit, const QString &text)
{
    // Edits: Xmin, Xmax, Ymin, Ymax, DX, DY, XScale, YScale.
    TGraphState2D &g = Core.Graph;
    QString shown;
    if (edit == 4 || edit == 5) {
        const bool yAxis = edit == 5;
        // Typing a step also switches on the graduations of that axis.
        if (yAxis)
            g.SetBLabelY(true);
        else
            g.SetBLabelX(true);
        // The graduations tool window (made hidden when it does not exist yet) commits the
        // step as its own increment edit does.
        if (TFLabelsGraph *labels = LabelsToolWindow(*this, true)) {
            QLineEdit *own = yAxis ? labels->EditYincrement : labels->EditXincrement;
            own->setText(text);
            labels->Edit_OnExit(own);
            shown = own->text();
        } else {
            // Without the tool window the step is applied directly; it affects no bounds, so the
            // cached picture is enough.
            ApplyStepText(g, yAxis, text);
            Core.RedrawFromCaches();
            OnPaint();
            shown = StepText(g, yAxis);
        }
    } else if (edit >= 0 && edit < 8) {
        // Only the edited value is read: the others keep their exact values (empty texts).
        TDomainTexts t;
        // Places 4 and 5 are null because the step edits were handled in the branch above; the two
        // arrays must keep the same order as the edits.
        QString *field[] = {&t.XMin, &t.XMax, &t.YMin, &t.YMax, nullptr, nullptr, &t.XScale, &t.YScale};
        *field[edit] = text;
        ApplyDomainTexts(g, t);
        Redraw();
        const TDomainTexts now = DomainTexts(g);
        const QString *after[] = {&now.XMin, &now.XMax, &now.YMin, &now.YMax, nullptr, nullptr, &now.XScale, &now.YScale};
        shown = *after[edit];
    }
    RefreshToolWindows();
    return shown;
}

void TFGraphiques::TBSubMenuItemGraphPopup()
{
    const bool functions = Core.Functions.FunctionCount() > 0;
    const bool objects = HasDrawingObjects(Core.Objects().Counts());
    cmdRazMenu->setEnabled(functions || objects);
    const int z = Core.Graph.ZoomIndex;
    // Index 9 is the narrowest rung, so zooming in stops there; 2 is the widest, so zooming out
    // stops there. The custom and automatic zooms, 11 and 12, disable both items, in line with the
    // ladder search that finds no place for them.
    TBItemZoomPlus->setEnabled(z <= 8);
    TBItemZoomMoins->setEnabled(z == 0 || (z >= 3 && z <= 10));
    TBItemRecomputeAllFunctions->setEnabled(functions);
}

void TFGraphiques::UpdateGraphParam()
{
    // The namespace is needed: inside the class the plain name would find this method, which takes
    // no arguments. The clone has a record of its own, so the two windows do not overwrite each
    // other.
    jorvane::UpdateGraphParam(Core.Graph, IsClone() ? graphParams().GraphParamClone : graphParams().GraphParam);
}

// "Zoom personnalisé": the percentage asked in its dialog.
void TFGraphiques::TBItemZoomPersoClick()
{
    TGraphState2D &g = Core.Graph;
    g.ZoomPersoFactor = g.ZoomFactor;
    std::unique_ptr<TFZoomPerso> dialog;
    try {
        dialog = std::make_unique<TFZoomPerso>(g.ZoomFactor, this);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        checkZoomItem();
        return;
    }
    const int result = dialog->ShowModal();
    // The value is read before the dialog is destroyed, and the dialog is gone before any redraw
    // starts. It is kept in the state even after a cancel, but only mrOk applies it.
    g.ZoomPersoFactor = dialog->CustomZoomValue;
    dialog.reset();
    if (result == mrOk && g.ZoomPersoFactor != g.ZoomFactor)
        ZoomPerso(g.ZoomPersoFactor);
    else
        checkZoomItem();
}

} // namespace jorvane
