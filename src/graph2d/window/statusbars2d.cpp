/*
 * Builds the two rows of bars of a 2D graph window, one for the graph and one for the function
 * entry, and keeps them laid out. Texts go from Core.Graph into the graph bars; a bar that needs
 * another width reports it, the need is stored in StatusNeedWidth and the row is distributed
 * again. Computing widths is kept apart from placing, so a splitter can place the bars at the
 * widths they already have. The build methods must run before UpdateStatusBarGraphiques, which
 * uses the bars without testing them. The grid commands and tool windows are also brought in line
 * with the graph here.
 */
#include "graphwidgets/window/statusrows.h"
#include "graph2d/window/companions2d.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "common/text/numberformat.h"
#include "controls/entries/entryrichedit.h"
#include "graph2d/window/tfgraphiques.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "platform/eventhook.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// The two values, or four, of a bar: "%.4g" with two blanks between them.
QString joined(std::initializer_list<double> values)
{
    QStringList parts;
    for (double v : values)
        parts << FormatPattern(v, u"%.4g", 0, 0);
    return parts.join(QStringLiteral("  "));
}

// Bar 1's text in its two words: before the first blank, and after the blanks that follow.
std::pair<QString, QString> twoWords(const QString &text)
{
    // With "0.5  0.25" the first blank is at 3 and the loop stops at 5, which gives "0.5" and
    // "0.25". A text without a blank comes back whole, with an empty second word.
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {text, QString()};
    qsizetype next = space;
    while (next < text.size() && text[next] == u' ')
        ++next;
    return {text.left(space), text.mid(next)};
}

} // namespace


// ---------------------------------------------------------------- the window's rows

QWidget *TFGraphiques::buildGraphStatusRow(QWidget *parent)
{
    // The panels come first because the bars, splitters and tool bars below take
    // PanelSubStatusGraphique as their parent. The callback unticks the menu item itself, since
    // hiding a widget does not change the action that shows it.
    BuildGraphStatusFrame(parent, PanelStatusGraphique, PanelSubStatusGraphique, QStringLiteral("SpeedButton1"),
                          [this] {
                              PanelStatusGraphique->hide();
                              TBVisibilityToggleItemStatusBarGraphique->setChecked(false);
                          });

    const char *hints[4] = {"Echelle suivant X, échelle suivant Y",
                            "Incréments des abscisses et ordonnées",
                            "Min et max des abscisses et ordonnées du graphique",
                            "Min et max des abscisses et ordonnées du zoom"};
    const int designed[4] = {110, 90, 200, 200};
    for (int i = 0; i < 4; ++i) {
        auto *bar = NewStatusRowBar(QStringLiteral("StatusBarGraphique%1").arg(i), hints[i], designed[i],
                                    PanelSubStatusGraphique);
        // The painter reads the graph's state and the bar's text when it runs, so capturing the
        // window and the index is enough. It looks the bar up in StatusBarGraphique, which is
        // filled at the end of this loop turn.
        bar->OnDrawPanel = [this, i](QPainter &p, const QRect &r) {
            const QList<QPixmap> &icons = GraphStatusIcons();
            const TGraphState2D &g = Core.Graph;
            const QString text = StatusBarGraphique[size_t(i)]->PanelText;
            const QFontMetrics fm(p.font());
            const int top = r.bottom() - StatusIconHeight - 1;
            const QRect textRect(r.left() + StatusIconWidth + 5, r.top(), r.width(), r.height());
            QColor colour = Qt::black;
            if (i == 1) {
                const auto [first, second] = twoWords(text);
                // Grey tells that the steps in force are not the reference ones. The doubles are
                // compared exactly, so a difference too small to show in four digits still turns
                // the text grey.
                if (g.DX != g.RefDX || g.DY != g.RefDY)
                    colour = QColorOf(clGray);
                p.setPen(colour);
                p.drawPixmap(r.left() + 1, top, icons[4]);
                p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, first);
                // The second picture starts where the first word ends. With an icon 16 wide,
                // r.left() at 0 and a first word of 40 pixels, the word starts at 21, the second
                // picture at 61 and the second word at 77. MeasureText below must count the same
                // pieces.
                const int x2 = r.left() + StatusIconWidth + 5 + fm.horizontalAdvance(first);
                p.drawPixmap(x2, top, icons[5]);
                p.drawText(QRect(x2 + StatusIconWidth, r.top(), r.width(), r.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, second);
                return;
            }
            // Bars 0 and 2 have a fixed picture; bar 3 takes picture 0 once Core.DomainChanged is
            // set and picture 1 otherwise. Bar 1 has returned above with its own pair, 4 and 5.
            int icon = i == 0 ? 2 : i == 2 ? 3 : (Core.DomainChanged ? 0 : 1);
            if (i == 3 && (g.XMin != g.RefXMin || g.XMax != g.RefXMax || g.YMin != g.RefYMin ||
                           g.YMax != g.RefYMax))
                colour = QColorOf(clGray);
            p.drawPixmap(r.left() + 1, top, icons[icon]);
            p.setPen(colour);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        if (i == 1)
            // The steps: a picture before each of the two words.
            bar->MeasureText = [bar](const QString &text) {
                const QFontMetrics fm(bar->font());
                const auto [first, second] = twoWords(text);
                // The usual need is asked for the first word alone, then the second picture and
                // second word are added, because the measure of a one-picture bar would leave no
                // room for them.
                return GraphStatusBarNeed(bar->font(), first) + StatusIconWidth + fm.horizontalAdvance(second);
            };
        // The row refits as soon as a text asks for another width, whether or not it was drawn.
        bar->OnNeededWidth = [this, i](int needed) {
            // A need that has not changed stops here, so a text that is refreshed at the same
            // width does not move the row or undo widths set with a splitter.
            if (needed == StatusNeedWidth[size_t(i)])
                return;
            StatusNeedWidth[size_t(i)] = needed;
            AdjustStatusBarsGraphique(-1);
        };
        StatusBarGraphique[size_t(i)] = bar;
    }
    for (int i = 0; i < 3; ++i)
        SplitterSBG[size_t(i)] = StatusRowSplitter(QStringLiteral("SplitterSBG%1").arg(i), PanelSubStatusGraphique,
                                          StatusBarGraphique[size_t(i)], GraphStatusRow.Min[size_t(i)], [this] {
                                              // After a drag the bars are placed at the widths
                                              // they now have, without going through
                                              // DistributeStatusRow: a new distribution could take
                                              // back what the user has just set.
                                              placeGraphStatusRow({StatusBarGraphique[0]->width(),
                                                                   StatusBarGraphique[1]->width(),
                                                                   StatusBarGraphique[2]->width(),
                                                                   StatusBarGraphique[3]->width()});
                                          });

    TBToolbarSBG0 = new QToolBar(PanelSubStatusGraphique);
    TBToolbarSBG0->setObjectName(QStringLiteral("TBToolbarSBG0"));
    TBToolbarSBG0->setIconSize(QSize(StatusIconWidth, StatusIconHeight));
    TBToolbarSBG0->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *domainButton = new QToolButton(TBToolbarSBG0);
    domainButton->setText(QStringLiteral("domaine du graphique"));
    domainButton->setToolTip(QStringLiteral("domaine du graphique"));
    domainButton->setIcon(GraphStatusIcons()[3]);
    // The domain edits, filled with the values in force, ready for typing.
    connect(domainButton, &QToolButton::clicked, this, [this] {
        // The edits are refilled before the selection, so that selectAll covers the new text and
        // the first key typed replaces it.
        RefreshDomainEdits();
        if (QWidget *edits = DomainEdits[0]->parentWidget())
            edits->show();
        DomainEdits[0]->setFocus();
        DomainEdits[0]->selectAll();
    });
    TBToolbarSBG0->addWidget(domainButton);
    TBToolbarSBG0->addAction(TBItemFixerDomaine);
    TBToolbarSBG0->adjustSize();

    TBToolbarSBG1 = NewZoomStatusToolBar(PanelSubStatusGraphique, QSize(StatusIconWidth, StatusIconHeight), GraphStatusIcons()[0],
                                         TBSubmenuItemZoom, QString());
    TBItemGrilleStatusBarreGraphique = TBToolbarSBG1->addAction(QStringLiteral("Tracer la grille"));
    TBItemGrilleStatusBarreGraphique->setObjectName(QStringLiteral("TBItemGrilleStatusBarreGraphique"));
    TBItemGrilleStatusBarreGraphique->setIcon(GraphStatusIcons()[8]);
    TBItemGrilleStatusBarreGraphique->setCheckable(true);
    TBItemGrilleStatusBarreGraphique->setChecked(Core.Graph.BGrid);
    // Connected to triggered, which setChecked does not emit: ShowGridState can set the tick
    // without coming back into the click handler and flipping the grid again.
    connect(TBItemGrilleStatusBarreGraphique, &QAction::triggered, this,
            [this] { TBItemGrilleStatusBarreGraphiqueClick(); });
    TBToolbarSBG1->adjustSize();

    // InitStatusBars: the needs start at the designed widths.
    for (int i = 0; i < 4; ++i)
        StatusNeedWidth[size_t(i)] = StatusBarGraphique[size_t(i)]->width();
    // The callback is given the new width and the one before it; AdjustStatusBarsGraphique needs
    // both to share out the difference.
    OnStatusRowResized(PanelSubStatusGraphique, [this](int n, int before) { AdjustStatusBarsGraphique(n, before); });
    return PanelStatusGraphique;
}

QWidget *TFGraphiques::buildEntryStatusRow(QWidget *parent)
{
    // StatusNeedWidth serves both rows: indices 0 to 3 belong to the graph row and 4 to 6 to the
    // entry row, so entry bar 2 keeps its need at index 6.
    for (size_t i = 0; i < 3; ++i)
        StatusNeedWidth[4 + i] = EntryStatusDesignedWidths[i];
    // The state is passed as a function and not as a value, so the bars ask for ShownAnalysisState
    // as it is at that moment. That is the state showEntryStatus chose, which may differ from
    // AnalysisState.
    StatusBarRichEditFonction = BuildEntryStatusBars(
        parent, PanelSubStatusRichEdit, [this] { return ShownAnalysisState; },
        [this](int i, int needed) {
            if (needed == StatusNeedWidth[size_t(4 + i)])
                return;
            StatusNeedWidth[size_t(4 + i)] = needed;
            AdjustStatusBarsRichEdit(-1);
        });
    for (int i = 0; i < 2; ++i)
        SplitterRE[size_t(i)] = StatusRowSplitter(QStringLiteral("SplitterRE%1").arg(i), PanelSubStatusRichEdit,
                                         StatusBarRichEditFonction[size_t(i)], EditorStatusRow.Min[size_t(i)], [this] {
                                             placeEntryStatusRow({StatusBarRichEditFonction[0]->width(),
                                                                  StatusBarRichEditFonction[1]->width(),
                                                                  StatusBarRichEditFonction[2]->width()});
                                         });
    // The view of all entries comes with its window.
    PanelOpenRichEditView = new QToolButton(PanelSubStatusRichEdit);
    PanelOpenRichEditView->setObjectName(QStringLiteral("PanelOpenRichEditView"));
    PanelOpenRichEditView->setText(QStringLiteral("…"));
    PanelOpenRichEditView->setFixedSize(22, 18);
    PanelOpenRichEditView->setEnabled(false);
    OnStatusRowResized(PanelSubStatusRichEdit, [this](int n, int before) { AdjustStatusBarsRichEdit(n, before); });
    return PanelSubStatusRichEdit;
}

void TFGraphiques::UpdateStatusBarGraphiques()
{
    const TGraphState2D &g = Core.Graph;
    // The order follows the bars' hints: scales, steps, reference domain, then the domain in
    // force. Bar 2 keeps showing the reference limits while a zoom changes those of bar 3.
    const QString texts[4] = {
        FormatPattern(g.XScale, u"%5.2e", 0, 0) + QStringLiteral("  ") + FormatPattern(g.YScale, u"%5.2e", 0, 0),
        joined({g.DX, g.DY}), joined({g.RefXMin, g.RefXMax, g.RefYMin, g.RefYMax}),
        joined({g.XMin, g.XMax, g.YMin, g.YMax})};
    // Each bar refits the row when its text needs another width.
    for (int i = 0; i < 4; ++i)
        StatusBarGraphique[size_t(i)]->SetPanelText(texts[i]);
}

void TFGraphiques::AdjustStatusBarsGraphique(int newWidth, int previousWidth)
{
    // Nothing to lay out before the row is whole.
    if (!PanelSubStatusGraphique || !TBToolbarSBG1)
        return;
    // The room that cannot be shared among the bars: both tool bars and the three splitters keep
    // their width whatever the row's.
    const int fixed = TBToolbarSBG0->width() + TBToolbarSBG1->width() + SplitterSBG[0]->width() +
                      SplitterSBG[1]->width() + SplitterSBG[2]->width();
    std::array<int, 4> need{}, current{};
    for (size_t i = 0; i < 4; ++i) {
        need[i] = StatusNeedWidth[i];
        current[i] = StatusBarGraphique[i]->width();
    }
    // The current widths were laid out for the panel as it was before the resize, so that older
    // width goes with them. Going from 800 to 900, panelWidth is 800; a call with -1, made when a
    // text asks for room, takes the panel's present width.
    const int panelWidth = previousWidth < 0 || newWidth < 0 ? PanelSubStatusGraphique->width() : previousWidth;
    const std::array<int, 4> w = DistributeStatusRow(GraphStatusRow, newWidth, fixed, need, current, panelWidth);
    placeGraphStatusRow(w);
}

void TFGraphiques::placeGraphStatusRow(const std::array<int, 4> &w)
{
    const int h = PanelSubStatusGraphique->height();
    int x = 0;
    auto put = [&](QWidget *widget, int width) {
        // Widgets keep their height and are centred in the row: 18 high in a row of 24 gives a top
        // of 3. x then moves on by the width given, so the order of the calls below is the order
        // on the screen.
        widget->setGeometry(x, (h - widget->height()) / 2, width, widget->height());
        x += width;
    };
    put(StatusBarGraphique[0], w[0]);
    put(SplitterSBG[0], SplitterSBG[0]->width());
    put(StatusBarGraphique[1], w[1]);
    put(SplitterSBG[1], SplitterSBG[1]->width());
    put(StatusBarGraphique[2], w[2]);
    put(SplitterSBG[2], SplitterSBG[2]->width());
    put(TBToolbarSBG0, TBToolbarSBG0->width());
    put(StatusBarGraphique[3], w[3]);
    // The zoom tool bar is set from the right edge and not from x, so it stays there even when the
    // bars leave a gap before it.
    TBToolbarSBG1->move(PanelSubStatusGraphique->width() - TBToolbarSBG1->width(),
                        (h - TBToolbarSBG1->height()) / 2);
}

void TFGraphiques::AdjustStatusBarsRichEdit(int newWidth, int previousWidth)
{
    // PanelOpenRichEditView is the last control the entry row creates, so once it exists the bars
    // and splitters do too.
    if (!PanelSubStatusRichEdit || !PanelOpenRichEditView)
        return;
    const int fixed = SplitterRE[0]->width() + SplitterRE[1]->width() + PanelOpenRichEditView->width();
    // The distribution works on arrays of four. The entry row has three bars, so the fourth need
    // and width stay 0 and w[3] is left unused below.
    std::array<int, 4> need{}, current{};
    for (size_t i = 0; i < 3; ++i) {
        need[i] = StatusNeedWidth[4 + i];
        current[i] = StatusBarRichEditFonction[i]->width();
    }
    const int panelWidth = previousWidth < 0 || newWidth < 0 ? PanelSubStatusRichEdit->width() : previousWidth;
    const std::array<int, 4> w = DistributeStatusRow(EditorStatusRow, newWidth, fixed, need, current, panelWidth);
    placeEntryStatusRow({w[0], w[1], w[2]});
}

void TFGraphiques::placeEntryStatusRow(const std::array<int, 3> &w)
{
    PlaceEntryStatusBars(StatusBarRichEditFonction, SplitterRE, PanelSubStatusRichEdit->height(), w);
    PanelOpenRichEditView->move(PanelSubStatusRichEdit->width() - PanelOpenRichEditView->width(), 0);
}

void TFGraphiques::TBItemGrilleStatusBarreGraphiqueClick()
{
    TGraphState2D &g = Core.Graph;
    // The new value comes from the graph's own flag and not from the action's tick, so the graph
    // decides even if the two had come apart.
    g.SetBGrid(!g.BGrid);
    Core.RedrawFromCaches();
    OnPaint();
}

void TFGraphiques::ShowGridState(bool on)
{
    // The pointers are tested because the state can be shown before the menus that own these items
    // are built. Colour, style and width are disabled without a grid, as they would change nothing
    // visible.
    for (QAction *item : {TBItemGrilleStatusBarreGraphique, TBSubmenuItemGrilleToolsGraphique_2})
        if (item)
            item->setChecked(on);
    for (QMenu *m : {TBSubmenuItemGridColor, TBSubmenuItemStyle, TBSubmenuItemGrilleWidth})
        if (m)
            m->menuAction()->setEnabled(on);
}

void TFGraphiques::RefreshToolWindows()
{
    RefreshDomainEdits();
    RefreshColorsToolWindow();
    UpdateStatusBarGraphiques();
    // The tool windows' edits show the increments and the domain in force.
    for (const auto &tool : OptionToolWindows)
        if (tool)
            tool->RefreshEdit();
    // The objects drawn may have come or gone: "Ordre" says whether one can move.
    UpdateObjectOrderItem();
}

} // namespace jorvane
