/*
 * Edits the bounds and scales of a 2D window's domain, either in a docked tool window holding all
 * of them or in a small pop-up for a single bound. Both work on the live graph state, on the
 * zoomed bounds while BZoomed is set and on the reference bounds otherwise. An edit first changes
 * the state and then starts a short timer; the timer compares the state with the values it last
 * recorded and redraws when they differ and no drawing is running. The pop-up hands its text to
 * the tool window when one exists, so that both show the same values. The makers at the end wrap
 * these editors, and the mark length pop-up, behind the interfaces the window uses.
 */
#include "graph2d/tools/axesgraph2d.h"

#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/text/numberformat.h"
#include "common/maths/numberutils.h"
#include "common/program/progresshost.h"
#include "controls/widgets/textfit.h"
#include "controls/widgets/updown.h"
#include "graph2d/plot/graphstate.h"
#include "graph2d/tools/labelsgraph2d.h"
#include "graph2d/tools/optiontools2d.h"
#include "graph2d/window/tfgraphiques.h"
#include "graph2d/window/zoom2d.h"
#include "language/compiled/cfcompositehost.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Four significant digits, for display: 1234.56 shows as 1235. The text must therefore not be read
// back as the value.
QString g4(double v) { return FormatPattern(v, u"%.4g", 0, 0); }
QString e52(double v) { return FormatPattern(v, u"%5.2e", 0, 0); }

void caretToEnd(QLineEdit *e)
{
    if (e)
        e->setCursorPosition(int(e->text().size()));
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The picture of the tool window: two axes with their arrows.
QPixmap axesPicture(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(Qt::black, 1));
    const int cx = w / 2, cy = h / 2;
    painter.drawLine(2, cy, w - 3, cy);
    painter.drawLine(cx, 2, cx, h - 3);
    painter.drawLine(w - 3, cy, w - 7, cy - 3);
    painter.drawLine(w - 3, cy, w - 7, cy + 3);
    painter.drawLine(cx, 2, cx - 3, 6);
    painter.drawLine(cx, 2, cx + 3, 6);
    return p;
}

// The label is sized to its caption at once because the layout in the constructor reads its width.
QLabel *label(QWidget *parent, const QString &caption, const QString &hint, int x, int y)
{
    auto *l = new QLabel(caption, parent);
    l->setToolTip(hint);
    l->adjustSize();
    l->move(x, y);
    return l;
}

TSpinButtons *spin(QWidget *parent, const char *name, Qt::Orientation o, QRect r)
{
    auto *s = new TSpinButtons(o, parent);
    s->setObjectName(QLatin1String(name));
    s->setGeometry(r);
    return s;
}

// Whether a bound style edits a minimum, and the x axis.
bool isMinimum(int style) { return style == tagsXmin || style == tagsYmin; }
bool isXAxis(int style) { return style == tagsXmin || style == tagsXmax; }

// The graduations tool window, when it exists, shows the increments a domain change made.
void showIncrementsInLabels(TFGraphiques &graph)
{
    if (TFLabelsGraph *labels = LabelsToolWindow(graph, false))
        labels->RefreshEdit();
}

// Any style other than the first three is written as the y maximum.
void setBoundBySetter(TGraphState2D &g, int style, double v)
{
    switch (style) {
    case tagsXmin: g.SetXMin(v); break;
    case tagsXmax: g.SetXMax(v); break;
    case tagsYmin: g.SetYMin(v); break;
    default: g.SetYMax(v); break;
    }
}

} // namespace

// ---------------------------------------------------------------- domain tool window

TFAxesGraph *AxesGraphOf(TFGraphiques *graph)
{
    if (!graph)
        return nullptr;
    // Gives null when the slot is empty or holds another kind of window, so callers test the
    // result.
    return dynamic_cast<TFAxesGraph *>(graph->OptionToolWindows[otkAxes].get());
}

// Builds the pane, places its controls, docks it and fills it from the graph. BEditReady stays
// false until the end, which keeps Edit_OnExit from applying half-filled edits to the graph.
TFAxesGraph::TFAxesGraph(TFGraphiques &graph)
{
    setObjectName(QStringLiteral("FAxesGraph"));
    BEditReady = false;
    Timer1 = new QTimer(this);
    // The timer is started by a commit and polls every 5 ms until the new values are drawn or turn
    // out unchanged.
    Timer1->setInterval(5);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Graph = &graph;

    PanelAxesGraph = new QWidget;
    PanelAxesGraph->setObjectName(QStringLiteral("PanelAxesGraph"));
    QWidget *p = PanelAxesGraph;
    auto *image = new QLabel(p);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(axesPicture(43, 35));
    auto *bevel = new QFrame(p);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    // The zero positions and empty rectangles passed here are provisional; the layout block below
    // sets the real ones once the font metrics are known.
    QLabel *ymax = label(p, QStringLiteral("Ymax"), QStringLiteral("Définit le maximum de l'axe des ordonnées"), 0, 0);
    EditYmax = BlackTextEdit(p, "EditYmax", QStringLiteral("Valeur maximum de l'axe des ordonnées"), {});
    UpDownYmax = spin(p, "UpDownYmax", Qt::Vertical, {});
    QLabel *xmin = label(p, QStringLiteral("Xmin"), QStringLiteral("Définit le minimum de l'axe des abscisses"), 0, 0);
    EditXmin = BlackTextEdit(p, "EditXmin", QStringLiteral("Valeur minimum de l'axe des abscisses"), {});
    UpDownXmin = spin(p, "UpDownXmin", Qt::Horizontal, {});
    QLabel *xmax = label(p, QStringLiteral("Xmax"), QStringLiteral("Définit le maximum de l'axe des abscisses"), 0, 0);
    EditXmax = BlackTextEdit(p, "EditXmax", QStringLiteral("Valeur maximum de l'axe des abscisses"), {});
    UpDownXmax = spin(p, "UpDownXmax", Qt::Horizontal, {});
    EditYmin = BlackTextEdit(p, "EditYmin", QStringLiteral("Valeur minimum de l'axe des ordonnées"), {});
    UpDownYmin = spin(p, "UpDownYmin", Qt::Vertical, {});
    QLabel *ymin = label(p, QStringLiteral("Ymin"), QStringLiteral("Définit le minimum de l'axe des ordonnées"), 0, 0);
    QLabel *xs = label(p, QStringLiteral("Xscale"), QString(), 0, 0);
    xs->setProperty("Hint", QStringLiteral("Définit l'échelle de l'axe des abscisses"));
    EditXScale = BlackTextEdit(p, "EditXScale", QStringLiteral("Echelle de l'axe des abscisses"), {});
    EditXScale->setText(QStringLiteral("0"));
    UpDownXScale = spin(p, "UpDownXScale", Qt::Horizontal, {});
    QLabel *ys = label(p, QStringLiteral("Yscale"), QString(), 0, 0);
    ys->setProperty("Hint", QStringLiteral("Définit l'échelle de l'axe des ordonnées"));
    EditYScale = BlackTextEdit(p, "EditYScale", QStringLiteral("Echelle de l'axe des ordonnées"), {});
    EditYScale->setText(QStringLiteral("0"));
    UpDownYScale = spin(p, "UpDownYScale", Qt::Horizontal, {});

    // The pane is laid out from the font's metrics: every edit shows the widest value of its
    // format whole ("%.4g" bounds, "%5.2e" scales) and every caption fits.
    {
        const QFontMetrics fm = EditXmin->fontMetrics();
        const int m = 4, lh = fm.height(), eh = std::max(21, lh + 8);
        const int bw = LineEditWidthFor(EditXmin, WidestDigitsText(fm, QStringLiteral("-0.000E-000")));
        int sw = LineEditWidthFor(EditXScale, WidestDigitsText(fm, QStringLiteral("-0.00E-000")));
        // A scale column must also hold its caption, a gap of 2 and the spin buttons of 20: a
        // caption 40 wide asks for at least 62.
        for (QLabel *l : {xs, ys})
            sw = std::max(sw, l->width() + 2 + 20);
        const int picW = 43, picH = 35;
        // The widest of three rows decides: the x edits around the picture, the two scale columns,
        // or the x captions. With bw = 70 and sw = 65 the first two ask for 8 + 140 + 43 + 4 = 195
        // and 8 + 130 + 11 = 149.
        const int w = std::max({2 * m + 2 * bw + picW + 4, 2 * m + 2 * sw + 11,
                                2 * m + xmin->width() + xmax->width() + picW});
        // The 13 is the width of the vertical spin buttons: w = 195 and bw = 70 give (195 - 70 -
        // 13) / 2 = 56.
        const int midX = (w - bw - 13) / 2; // the y edits with their spin buttons, centred
        int y = 2;
        ymax->move(midX + (bw - ymax->width()) / 2, y);
        y += lh;
        EditYmax->setGeometry(midX, y, bw, eh);
        UpDownYmax->setGeometry(midX + bw, y, 13, eh - 1);
        y += eh + 2;
        xmin->move(m, y);
        xmax->move(w - m - xmax->width(), y);
        y += lh;
        EditXmin->setGeometry(m, y, bw, eh);
        EditXmax->setGeometry(w - m - bw, y, bw, eh);
        image->setGeometry((w - picW) / 2, y + (eh - picH) / 2, picW, picH);
        y += eh + 1;
        // The x spin buttons share this row with the y minimum edit, which stands between them.
        UpDownXmin->setGeometry(m, y, 20, 13);
        UpDownXmax->setGeometry(w - m - 20, y, 20, 13);
        EditYmin->setGeometry(midX, y, bw, eh);
        UpDownYmin->setGeometry(midX + bw, y, 13, eh - 1);
        y += eh;
        ymin->move(midX + (bw - ymin->width()) / 2, y);
        y += lh + 4;
        bevel->setGeometry(16, y, w - 32, 2);
        y += 6;
        xs->move(m, y);
        UpDownXScale->setGeometry(m + sw - 20, y, 20, 13);
        ys->move(w - m - sw, y);
        UpDownYScale->setGeometry(w - m - 20, y, 20, 13);
        y += std::max(lh, 13) + 1;
        EditXScale->setGeometry(m, y, sw, eh);
        EditYScale->setGeometry(w - m - sw, y, sw, eh);
        PanelAxesGraph->setFixedSize(w, y + eh + 4);
    }

    // The increments are held, never shown.
    EditXincrement = BlackTextEdit(p, "EditXincrement", QStringLiteral("Incrément de l'axe des abscisses"), {0, 0, 41, 21});
    EditYincrement = BlackTextEdit(p, "EditYincrement", QStringLiteral("Incrément de l'axe des ordonnées"), {0, 0, 41, 21});
    EditXincrement->hide();
    EditYincrement->hide();

    // This order is shared by shown_, by the window's DomainEdits and by the pairs table of
    // EditKeyDown, which are all matched by index. editedValues differs from it: its places 4 and
    // 5 hold the scales, not the increments.
    edits_ = {EditXmin, EditXmax, EditYmin, EditYmax, EditXincrement, EditYincrement, EditXScale, EditYScale};
    for (QLineEdit *e : edits_)
        e->installEventFilter(this);
    for (TSpinButtons *s : {UpDownXmin, UpDownXmax, UpDownYmin, UpDownYmax, UpDownXScale, UpDownYScale})
        s->OnStep = [this, s](int sign) { UpDownXparameter_OnClick(s, sign); };

    const QString caption = graph.IsClone() ? QStringLiteral("Domaine du clône graphique 2D")
                                            : QStringLiteral("Domaine du graphique 2D");
    auto *dock = new QDockWidget(caption, &graph);
    dock->setObjectName(QStringLiteral("TBToolWindowAxesGraph"));
    dock->setWidget(PanelAxesGraph);
    TBToolWindowAxesGraph = dock;
    // The filter is how a click on the dock's close button reaches TBToolWindowAxesGraphClose.
    dock->installEventFilter(this);
    DockToolWindowLeft(graph, dock);
    connect(dock, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { TBToolWindowAxesGraphVisibleChanged(visible); });

    // The edits are filled and the timer's reference taken before BEditReady lets commits through.
    RefreshEdit();
    SetTimerValues();
    BEditReady = true;
}

TFAxesGraph::~TFAxesGraph()
{
    // The dock's own teardown still sends events to this filter: by then it is no longer the
    // tool window (a widget being destroyed is not a dock any more).
    if (QDockWidget *dock = TBToolWindowAxesGraph.data()) {
        TBToolWindowAxesGraph = nullptr;
        dock->removeEventFilter(this);
        delete dock;
    }
}

// The edits are refreshed on each showing, since the domain may have changed while the window was
// hidden.
void TFAxesGraph::ShowToolWindow()
{
    if (!TBToolWindowAxesGraph)
        return;
    TBToolWindowAxesGraph->show();
    RefreshEdit();
}

void TFAxesGraph::HideToolWindow()
{
    if (TBToolWindowAxesGraph)
        TBToolWindowAxesGraph->hide();
}

bool TFAxesGraph::ToolWindowVisible() const
{
    // Shown in its window (the window itself may be hidden or minimised).
    return TBToolWindowAxesGraph && !TBToolWindowAxesGraph->isHidden();
}

// Returns null for a style that is not one of the four bounds.
QLineEdit *TFAxesGraph::BoundEdit(int style) const
{
    switch (style) {
    case tagsXmin: return EditXmin;
    case tagsXmax: return EditXmax;
    case tagsYmin: return EditYmin;
    case tagsYmax: return EditYmax;
    default: return nullptr;
    }
}

// The text the window last wrote into this edit itself, or an empty string for an edit it does not
// know.
QString TFAxesGraph::shownText(const QLineEdit *e) const
{
    for (size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i] == e)
            return shown_[i];
    return {};
}

// Every text that comes from the state must be written through here and not with setText alone.
// The recorded copy lets Edit_OnExit recognise an untouched edit: a bound of 1.23456 shown as
// 1.235 keeps its full value, whereas an unrecorded text would be read back as 1.235.
void TFAxesGraph::showText(QLineEdit *e, const QString &text)
{
    for (size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i] == e)
            shown_[i] = text;
    e->setText(text);
}

// The bounds being edited, then the scales, which are the same fields with or without zoom.
// Timer1Timer compares these arrays to find out whether a redraw is due.
std::array<double, 6> TFAxesGraph::editedValues() const
{
    const TGraphState2D &g = Graph->Core.Graph;
    if (g.BZoomed)
        return {g.XMin, g.XMax, g.YMin, g.YMax, g.XScale, g.YScale};
    return {g.RefXMin, g.RefXMax, g.RefYMin, g.RefYMax, g.XScale, g.YScale};
}

void TFAxesGraph::copyToToolBarItems(bool withScales)
{
    // The scales are the last two edits, so stopping at 6 leaves their tool bar items alone; items
    // that do not exist are skipped.
    const size_t n = withScales ? 8 : 6;
    for (size_t i = 0; i < n; ++i)
        if (QLineEdit *item = Graph->DomainEdits[i])
            item->setText(edits_[i]->text());
}

// Rewrites the edits from the graph state, so a text typed but not yet committed is replaced. The
// tool bar items receive the bounds and increments but not the scales.
void TFAxesGraph::RefreshEdit()
{
    if (!Graph)
        return;
    const TGraphState2D &g = Graph->Core.Graph;
    const TDomainTexts t = DomainTexts(g);
    showText(EditXmin, t.XMin);
    showText(EditXmax, t.XMax);
    showText(EditYmin, t.YMin);
    showText(EditYmax, t.YMax);
    showText(EditXScale, t.XScale);
    showText(EditYScale, t.YScale);
    showText(EditXincrement, StepText(g, false));
    showText(EditYincrement, StepText(g, true));
    copyToToolBarItems(false);
}

void TFAxesGraph::CommitEdits()
{
    // The argument only fits the handler's signature: Edit_OnExit ignores it and applies all the
    // edits.
    Edit_OnExit(EditXmin);
}

// Applies every edit to the graph at once, whichever one was left, then rewrites them from the
// state. It does not draw: callers that want the new domain on screen start Timer1.
void TFAxesGraph::Edit_OnExit(QLineEdit *)
{
    if (!Graph || !BEditReady)
        return;
    // Closed while the edits are rewritten, so that a nested call returns at once.
    BEditReady = false;
    TGraphState2D &g = Graph->Core.Graph;
    // A text the window wrote itself keeps the exact value behind it (empty: kept).
    auto typed = [this](QLineEdit *e) {
        const QString s = e->text();
        return s == shownText(e) ? QString() : s;
    };
    TDomainTexts t;
    t.XMin = typed(EditXmin);
    t.XMax = typed(EditXmax);
    t.YMin = typed(EditYmin);
    t.YMax = typed(EditYmax);
    t.XScale = typed(EditXScale);
    t.YScale = typed(EditYScale);
    // The steps are noted before the texts are applied, to detect afterwards whether the new
    // bounds changed them.
    const double dx = g.BZoomed ? g.DX : g.RefDX, dy = g.BZoomed ? g.DY : g.RefDY;
    ApplyDomainTexts(g, t);
    const double ndx = g.BZoomed ? g.DX : g.RefDX, ndy = g.BZoomed ? g.DY : g.RefDY;

    // Read back from the state rather than from the texts, so the edits show what the graph holds
    // whatever was typed.
    const std::array<double, 6> v = editedValues();
    showText(EditXmax, RealToDisplayText(v[1]));
    showText(EditXmin, RealToDisplayText(v[0]));
    showText(EditYmax, RealToDisplayText(v[3]));
    showText(EditYmin, RealToDisplayText(v[2]));
    if (ndx != dx)
        showText(EditXincrement, RealToDisplayText(ndx));
    if (ndy != dy)
        showText(EditYincrement, RealToDisplayText(ndy));
    showText(EditXScale, e52(g.XScale));
    showText(EditYScale, e52(g.YScale));
    copyToToolBarItems(true);
    // The graduations window shows the increments, so it needs refreshing when one of them moved.
    if (ndx != dx || ndy != dy)
        showIncrementsInLabels(*Graph);
    BEditReady = true;
}

// Enter commits the edits and leaves the drawing to the timer. Returning true marks the key as
// used; other keys return false and go on to the edit.
bool TFAxesGraph::EditKeyPress(QLineEdit *sender, int key)
{
    if (!isEnter(key))
        return false;
    Edit_OnExit(sender);
    Timer1->start();
    return true;
}

// The up and down keys act as a click on the edit's spin buttons.
bool TFAxesGraph::EditKeyDown(QLineEdit *sender, int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // In the order of edits_; the two null places are the hidden increments, which have no spin
    // buttons.
    TSpinButtons *pairs[] = {UpDownXmin, UpDownXmax, UpDownYmin, UpDownYmax, nullptr, nullptr,
                             UpDownXScale, UpDownYScale};
    for (size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i] == sender && pairs[i]) {
            UpDownXparameter_OnClick(pairs[i], key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    return false;
}

void TFAxesGraph::EditYminmaxExit(QLineEdit *sender)
{
    Edit_OnExit(sender);
    Timer1->start();
}

// Moves one bound by a step, or one scale by a factor of ten, then confirms the matching edit as
// Enter would, which rewrites the texts and starts the timer.
void TFAxesGraph::UpDownXparameter_OnClick(TSpinButtons *sender, int sign)
{
    if (!Graph || !sender)
        return;
    TGraphState2D &g = Graph->Core.Graph;
    const bool z = g.BZoomed;
    const TSpinButtons *bounds[] = {UpDownXmin, UpDownXmax, UpDownYmin, UpDownYmax};
    QLineEdit *confirm = nullptr;
    // The loop index doubles as the bound style, so the button array, the field array and the tags
    // must share the order x minimum, x maximum, y minimum, y maximum.
    for (int style = 0; style < 4; ++style) {
        if (bounds[style] != sender)
            continue;
        const bool x = isXAxis(style);
        const double inc = x ? (z ? g.DX : g.RefDX) : (z ? g.DY : g.RefDY);
        double *fields[] = {z ? &g.XMin : &g.RefXMin, z ? &g.XMax : &g.RefXMax,
                            z ? &g.YMin : &g.RefYMin, z ? &g.YMax : &g.RefYMax};
        const double nv = RoundToSignificant(sign * inc + *fields[style]);
        // Flipping the lowest bit pairs each bound with its opposite: 0 with 1, and 2 with 3.
        const double other = *fields[style ^ 1];
        // A minimum must stay strictly below its maximum: from 9 with a step of 1 and a maximum of
        // 10, the move to 10 is refused and the bound keeps its value.
        const bool ok = std::isfinite(nv) && (isMinimum(style) ? nv < other : nv > other);
        if (ok) {
            if (z)
                setBoundBySetter(g, style, nv);
            else
                *fields[style] = nv;
        }
        // The edits are rewritten even after a refused step. Going through showText matters here,
        // because the confirmation below would otherwise take these shortened texts as typed
        // values.
        const std::array<double, 6> v = editedValues();
        showText(EditXmin, g4(v[0]));
        showText(EditXmax, g4(v[1]));
        showText(EditYmin, g4(v[2]));
        showText(EditYmax, g4(v[3]));
        showText(EditXincrement, StepText(g, false));
        showText(EditYincrement, StepText(g, true));
        confirm = BoundEdit(style);
    }
    if (sender == UpDownXScale || sender == UpDownYScale) {
        double &scale = sender == UpDownXScale ? g.XScale : g.YScale;
        const double ns = scale * (sign > 0 ? 10.0 : 0.1);
        // Keeps the scale positive and below 1e16: from 1e15 a step up gives 1e16 and is refused.
        // A scale of 0 stays 0, since its product is 0 too.
        if (ns > 0 && ns < 1e16 && ns != scale) {
            // The scales have no setter: the change is marked here, else it is lost on quitting.
            cfcompositeHost().SetDocumentModified();
            scale = ns;
        }
        showText(EditXScale, e52(g.XScale));
        showText(EditYScale, e52(g.YScale));
        confirm = sender == UpDownXScale ? EditXScale : EditYScale;
    }
    for (QLineEdit *e : {EditXmin, EditXmax, EditYmin, EditYmax, EditXScale, EditYScale})
        caretToEnd(e);
    // The confirming Enter also follows a refused step; the timer then finds equal values and
    // stops at its first tick.
    if (confirm)
        EditKeyPress(confirm, Qt::Key_Return);
}

// Records the current values as the reference against which Timer1Timer looks for changes.
void TFAxesGraph::SetTimerValues()
{
    if (Graph)
        TimerValues = editedValues();
}

// Redraws when the values differ from the reference. With a drawing running it asks for a restart
// and keeps ticking; with none running it draws by itself.
void TFAxesGraph::Timer1Timer()
{
    if (Graph) {
        if (editedValues() != TimerValues) {
            // State 0 means no drawing is running and 1 that one is. At 2 neither branch applies,
            // so the timer waits for the state to change.
            uint8_t &state = Graph->Core.Plot.DrawingState;
            if (state == 1)
                state = 2; // a running drawing starts again with the new values
            else if (state == 0) {
                // Stopped before the drawing so that no further tick can come in while it runs.
                Timer1->stop();
                stopFlags().WaitStopFlag = false;
                Graph->bmpDrawing();
                Graph->OnPaint();
            }
        } else {
            Timer1->stop();
        }
    } else {
        Timer1->stop();
    }
    // The reference moves only once the timer has stopped. Renewing it while a drawing is still
    // running would hide the pending change, and the redraw would never come.
    if (!Timer1->isActive())
        SetTimerValues();
}

void TFAxesGraph::TBToolWindowAxesGraphClose()
{
    if (!Graph || !Graph->TBSubmenuItemToolsAxesGraph_2)
        return;
    // As the tool item clicked while the window shows: both items unticked, the window hidden.
    Graph->TBSubmenuItemToolsAxesGraph_2->setChecked(true);
    Graph->TBSubmenuItemToolsAxesGraphClick(Graph->TBSubmenuItemToolsAxesGraph_2);
}

void TFAxesGraph::TBToolWindowAxesGraphVisibleChanged(bool visible)
{
    // Changes made before the window is shown are not pending edits, so the reference starts from
    // the present values.
    if (visible)
        SetTimerValues();
}

bool TFAxesGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TBToolWindowAxesGraph.data()) {
        if (event->type() == QEvent::Close) {
            // The dock must not close by itself: the window is hidden through the tool item's
            // handler, which keeps the item's tick in step with it.
            event->ignore();
            TBToolWindowAxesGraphClose();
            return true;
        }
        return false;
    }
    auto *e = qobject_cast<QLineEdit *>(watched);
    if (!e)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true keeps the key from the edit, so an arrow steps the value without also
        // being handled as a cursor key.
        if (EditKeyDown(e, key))
            return true;
        if (EditKeyPress(e, key))
            return true;
    } else if (event->type() == QEvent::FocusOut && (e == EditYmin || e == EditYmax)) {
        // Of the eight edits, the two y bounds are applied and drawn on losing the focus; the
        // others wait for a commit. The event still goes on to the edit, which needs it for its
        // own focus handling.
        EditYminmaxExit(e);
    }
    return false;
}

void TFGraphiques::CommitDomainEdits()
{
    // A domain typed in the tool window but not confirmed is taken before an entry is drawn.
    if (Core.Graph.BZoomed)
        return;
    // The slot is empty until the tool window has been made, and then there is nothing typed to
    // take.
    if (const auto &axes = OptionToolWindows[otkAxes])
        axes->CommitEdits();
}

// ---------------------------------------------------------------- bound pop-up

TPopupAxesGraph::TPopupAxesGraph(QWidget *owner) : TPopupWindow(owner)
{
    setObjectName(QStringLiteral("PopupAxesGraph"));
    // Null when the owner is not a 2D graph window; the methods called from outside test it before
    // touching the graph.
    Graph = qobject_cast<TFGraphiques *>(owner);
}

// PopupAxesGraphStyle must be set before this call, because the controls are laid out for the
// bound it names.
void TPopupAxesGraph::Popup(QPoint p)
{
    CreateControls();
    UpDateAllEdit();
    TPopupWindow::Popup(p);
}

void TPopupAxesGraph::CreateControls()
{
    // The controls are built once, so a style changed after the first showing would no longer
    // match the layout and the caption.
    if (BackPanel)
        return;
    struct Layout {
        QSize Size;
        const char *Caption, *Hint;
        QPoint Label;
        QRect Edit, UpDown;
        Qt::Orientation Orientation;
    };
    // The rows follow the order of the bound styles, which index this table directly.
    static const Layout layouts[4] = {
        {{55, 59}, "Xmin", "Définit le minimum de l'axe des abscisses", {4, 2}, {4, 16, 41, 21}, {4, 38, 20, 13}, Qt::Horizontal},
        {{55, 59}, "Xmax", "Définit le maximum de l'axe des abscisses", {18, 2}, {4, 16, 41, 21}, {25, 38, 20, 13}, Qt::Horizontal},
        {{65, 46}, "Ymin", "Définit le minimum de l'axe des ordonnées", {12, 26}, {4, 4, 41, 21}, {45, 4, 13, 20}, Qt::Vertical},
        {{65, 46}, "Ymax", "Définit le maximum de l'axe des ordonnées", {12, 2}, {4, 16, 41, 21}, {45, 16, 13, 20}, Qt::Vertical},
    };
    // A style past the last bound falls back on the first row instead of reading beyond the table.
    const Layout &l = layouts[PopupAxesGraphStyle <= tagsYmax ? PopupAxesGraphStyle : 0];
    setFixedSize(l.Size);
    BackPanel = new QWidget(this);
    BackPanel->setObjectName(QStringLiteral("BackPanel"));
    BackPanel->setGeometry(0, 0, l.Size.width(), l.Size.height());
    const QString hint = QString::fromUtf8(l.Hint);
    EditAxesGraph = BlackTextEdit(BackPanel, "EditAxesGraph", hint, l.Edit);
    EditAxesGraph->installEventFilter(this);
    LabelAxesGraph = label(BackPanel, QString::fromLatin1(l.Caption), hint, l.Label.x(), l.Label.y());
    LabelAxesGraph->setObjectName(QStringLiteral("LabelAxesGraph"));
    UpDownAxesGraph = spin(BackPanel, "UpDownAxesGraph", l.Orientation, l.UpDown);
    UpDownAxesGraph->OnStep = [this](int sign) {
        Step(sign);
        UpDownAxesGraph->update();
    };
    Timer = new QTimer(this);
    Timer->setInterval(5);
    connect(Timer, &QTimer::timeout, this, [this] { TimerOnTimer(); });
    // The reference is the bound before any edit, so that the first step already counts as a
    // change for the timer.
    if (Graph)
        TimerValue = EditedValue();
}

// Points into the live graph state, so Graph must be set. The choice between zoomed and reference
// field is made at each call: do not keep the pointer across a zoom change.
double *TPopupAxesGraph::editedField() const
{
    TGraphState2D &g = Graph->Core.Graph;
    const bool z = g.BZoomed;
    switch (PopupAxesGraphStyle) {
    case tagsXmin: return z ? &g.XMin : &g.RefXMin;
    case tagsXmax: return z ? &g.XMax : &g.RefXMax;
    case tagsYmin: return z ? &g.YMin : &g.RefYMin;
    default: return z ? &g.YMax : &g.RefYMax;
    }
}

// The opposite bound on the same axis, in the same zoomed or reference set as the edited one; Step
// uses it as the limit.
double TPopupAxesGraph::otherBound() const
{
    const TGraphState2D &g = Graph->Core.Graph;
    const bool z = g.BZoomed;
    switch (PopupAxesGraphStyle) {
    case tagsXmin: return z ? g.XMax : g.RefXMax;
    case tagsXmax: return z ? g.XMin : g.RefXMin;
    case tagsYmin: return z ? g.YMax : g.RefYMax;
    default: return z ? g.YMin : g.RefYMin;
    }
}

double TPopupAxesGraph::EditedValue() const
{
    return Graph ? *editedField() : 0.0;
}

// A reference bound is written straight to its field here; FGraphiquesParentUpdate passes it
// through the setter before drawing.
void TPopupAxesGraph::setBound(double value)
{
    TGraphState2D &g = Graph->Core.Graph;
    if (g.BZoomed)
        setBoundBySetter(g, PopupAxesGraphStyle, value);
    else
        *editedField() = value;
}

void TPopupAxesGraph::UpDateAllEdit()
{
    if (EditAxesGraph && Graph)
        EditAxesGraph->setText(g4(EditedValue()));
}

// Moves the bound by one increment of its axis and lets the timer draw, so several quick steps can
// end in a single redraw. A sum left at 5e-17 from a bound of 0.3 is under the limit of 3e-13 and
// is stored as 0.
void TPopupAxesGraph::Step(int sign)
{
    if (!Graph || !EditAxesGraph)
        return;
    const TGraphState2D &g = Graph->Core.Graph;
    const bool z = g.BZoomed, x = isXAxis(PopupAxesGraphStyle);
    const double inc = x ? (z ? g.DX : g.RefDX) : (z ? g.DY : g.RefDY);
    const double old = EditedValue();
    double nv = RoundToSignificant(sign * inc + old);
    const double other = otherBound();
    // A step that would reach or cross the opposite bound changes neither the state nor the text.
    if (!std::isfinite(nv) || !(isMinimum(PopupAxesGraphStyle) ? nv < other : nv > other))
        return;
    // Across zero the rounding residue of the sum becomes an exact 0.
    if (std::fabs(nv) < std::fabs(old) * 1e-12)
        nv = 0;
    setBound(nv);
    EditAxesGraph->setText(g4(nv));
    caretToEnd(EditAxesGraph);
    Timer->start();
    EditAxesGraph->update();
}

// Applies the typed text without the tool window. The texts of the other three bounds and of the
// scales stay empty, which leaves those values as they are.
void TPopupAxesGraph::ApplyEditTextFGraphiques()
{
    if (!Graph || !EditAxesGraph)
        return;
    TGraphState2D &g = Graph->Core.Graph;
    const double before = EditedValue();
    const double dx = g.BZoomed ? g.DX : g.RefDX, dy = g.BZoomed ? g.DY : g.RefDY;
    TDomainTexts t;
    // Indexed by the bound style, so the order must follow the tags.
    QString *texts[] = {&t.XMin, &t.XMax, &t.YMin, &t.YMax};
    *texts[PopupAxesGraphStyle] = EditAxesGraph->text();
    ApplyDomainTexts(g, t);
    const double after = EditedValue();
    const bool changed = after != before;
    // Shows the value now held by the graph, which replaces the typed text whether or not it was
    // taken.
    EditAxesGraph->setText(RealToDisplayText(after));
    const double ndx = g.BZoomed ? g.DX : g.RefDX, ndy = g.BZoomed ? g.DY : g.RefDY;
    if (ndx != dx || ndy != dy)
        showIncrementsInLabels(*Graph);
    if (QLineEdit *item = Graph->DomainEdits[PopupAxesGraphStyle])
        item->setText(EditAxesGraph->text());
    // Places 4 and 5 of the tool bar edits are the x and y increments, which may have followed the
    // new bound.
    if (QLineEdit *item = Graph->DomainEdits[4])
        item->setText(RealToDisplayText(ndx));
    if (QLineEdit *item = Graph->DomainEdits[5])
        item->setText(RealToDisplayText(ndy));
    if (changed)
        Timer->start();
    caretToEnd(EditAxesGraph);
}

// Enter goes through the tool window when there is one and is applied directly otherwise.
void TPopupAxesGraph::applyEnter()
{
    if (!Graph)
        return;
    if (TFAxesGraph *tool = AxesGraphOf(Graph)) {
        // The tool window applies all its edits, this bound with the typed text.
        QLineEdit *e = tool->BoundEdit(PopupAxesGraphStyle);
        // Plain setText is deliberate in its effect: the text is not recorded as the window's own,
        // so Edit_OnExit takes it as typed when it differs from the one last shown.
        e->setText(EditAxesGraph->text());
        tool->Edit_OnExit(e);
        // Started without testing for a change; if the value is the same, the first tick stops it.
        Timer->start();
        // The commit has rewritten the tool window's edit from the state, and the pop-up takes
        // over that text.
        EditAxesGraph->setText(e->text());
        caretToEnd(EditAxesGraph);
        return;
    }
    ApplyEditTextFGraphiques();
}

// Waits until no drawing is running, then draws the changed bound once. An unchanged bound, or a
// vanished window, ends the polling.
void TPopupAxesGraph::TimerOnTimer()
{
    if (!Graph) {
        Timer->stop();
        return;
    }
    const double v = EditedValue();
    if (v == TimerValue) {
        Timer->stop();
        return;
    }
    uint8_t &state = Graph->Core.Plot.DrawingState;
    // A running drawing is asked to start again; the timer goes on ticking until the state is back
    // to 0.
    if (state == 1)
        state = 2;
    if (state != 0)
        return;
    stopFlags().WaitStopFlag = false;
    // The timer is stopped and the reference renewed before the drawing, so the same change does
    // not trigger a second one.
    Timer->stop();
    TimerValue = v;
    FGraphiquesParentUpdate();
    if (EditAxesGraph)
        EditAxesGraph->update();
}

// Brings the rest of the program in line with the edited bound before drawing: first the state,
// then the tool bar item, then the tool windows.
void TPopupAxesGraph::FGraphiquesParentUpdate()
{
    if (!Graph)
        return;
    const double v = EditedValue();
    // Without zoom the value has so far reached only the reference field, so the setter is called
    // in both cases before the drawing.
    setBoundBySetter(Graph->Core.Graph, PopupAxesGraphStyle, v);
    if (QLineEdit *item = Graph->DomainEdits[PopupAxesGraphStyle])
        item->setText(g4(v));
    // The tool windows of the main window and of its clone are both refreshed, while the drawing
    // below concerns this pop-up's window alone.
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (TFAxesGraph *tool = AxesGraphOf(w))
            tool->RefreshEdit();
    Graph->bmpDrawing();
    Graph->OnPaint();
}

// Puts the focus in the edit so that the bound can be typed without clicking first.
void TPopupAxesGraph::LoopStarted()
{
    if (!EditAxesGraph)
        return;
    activateWindow();
    EditAxesGraph->setFocus();
    FFocusedControl = EditAxesGraph;
}

bool TPopupAxesGraph::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever is not a key press in the edit is left to the base class.
    if (watched != EditAxesGraph || event->type() != QEvent::KeyPress)
        return TPopupWindow::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const int key = k->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        Step(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (isEnter(key)) {
        applyEnter();
        return true;
    }
    const QString text = k->text();
    // Backspace and keys without a printable character must reach the edit, otherwise correcting
    // or moving in the text would not work.
    if (key == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return false;
    static const QString allowed = QStringLiteral("0123456789Ee+-,.");
    // Returning true swallows the character: a letter x is dropped, while digits, signs, E or e,
    // comma and point go through to the edit.
    return !allowed.contains(text.at(0));
}

// ---------------------------------------------------------------- makers

namespace {

// Opens the bound pop-up for the window. The guarded pointer turns null when the pop-up is
// destroyed, so a later PostClose does nothing.
class AxesBoundEditor final : public IGraphAxisPopup {
public:
    AxesBoundEditor(TFGraphiques &owner, int style) : owner_(owner), style_(style) {}
    void Popup(QPoint p) override
    {
        auto *popup = new TPopupAxesGraph(&owner_);
        // Set before Popup, which builds the controls for this style.
        popup->PopupAxesGraphStyle = TPopupAxesGraphStyle(style_);
        popup_ = popup;
        popup->Popup(p);
    }
    void PostClose() override
    {
        // The close is queued, so it runs from the event loop and not inside the caller. The call
        // carries its own guarded copy of the pointer and does not depend on this editor still
        // existing.
        if (popup_)
            QMetaObject::invokeMethod(
                popup_.data(), [p = popup_] { if (p) p->close(); }, Qt::QueuedConnection);
    }

private:
    TFGraphiques &owner_;
    int style_;
    QPointer<TPopupAxesGraph> popup_;
};

class MarkLengthEditor final : public IMarkLengthEditor {
public:
    MarkLengthEditor(TFGraphiques &owner, TPopupWindowStyle style) : owner_(owner), style_(style) {}
    void Popup(QPoint p) override
    {
        // A mark length needs no new samples; the labels windows show the new length.
        TFGraphiques *owner = &owner_;
        // The callbacks capture the window pointer and not this object, so they stay usable after
        // the editor is gone, but not after the window is.
        TMarkLengthTarget target;
        target.Value = [owner](TPopupWindowStyle s) {
            const TGraphState2D &g = owner->Core.Graph;
            // The y style reads the label width; any other style reads the height of the x labels,
            // and SetValue below makes the same split.
            return int(s == pwsLabelAxeY ? g.LabelYWidth : g.LabelXHeight);
        };
        target.SetValue = [owner](TPopupWindowStyle s, int v) {
            if (s == pwsLabelAxeY)
                owner->Core.Graph.SetLabelYWidth(v);
            else
                owner->Core.Graph.SetLabelXHeight(v);
        };
        target.Redraw = [owner] {
            owner->RedrawObjects();
            RefreshLabelsToolWindows2D();
        };
        auto *popup = new TPopupReperesXY(&owner_, style_, std::move(target), false);
        popup->Popup(p);
    }

private:
    TFGraphiques &owner_;
    TPopupWindowStyle style_;
};

} // namespace

std::unique_ptr<IOptionToolWindow2D> MakeAxesGraph(TFGraphiques &owner)
{
    return std::make_unique<TFAxesGraph>(owner);
}

// Returns null for a style outside the four bounds, so callers must test the result.
std::unique_ptr<IGraphAxisPopup> MakeAxesBoundPopup(TFGraphiques &owner, int style)
{
    if (style < tagsXmin || style > tagsYmax)
        return nullptr;
    return std::make_unique<AxesBoundEditor>(owner, style);
}

// Refreshes the main window and its clone, skipping whichever does not exist.
void RefreshLabelsToolWindows2D()
{
    for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
        if (w)
            w->RefreshLabelsToolWindow();
}

std::unique_ptr<IMarkLengthEditor> MakeMarkLengthPopup(TFGraphiques &owner, TPopupWindowStyle style)
{
    return std::make_unique<MarkLengthEditor>(owner, style);
}

} // namespace jorvane
