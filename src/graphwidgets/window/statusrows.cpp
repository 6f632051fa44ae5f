// The status rows of a graph window: how a row's width is shared among its bars, its splitters,
// the editor row's bars and the pictures of the graph row.
#include "graphwidgets/window/statusrows.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "controls/entries/entryrichedit.h"
#include "graphwidgets/entries/entrystatepanel.h"
#include "platform/eventhook.h"
#include "platform/qtcolor.h"

namespace jorvane {

const TStatusRowRule GraphStatusRow{4, {{10, 10, 10, 10}}, {{2, 0, 1, 3}}, {{3, 1, 0, 2}}, true};
const TStatusRowRule EditorStatusRow{3, {{20, 5, 20, 0}}, {{0, 1, 2, 0}}, {{1, 0, 2, 0}}, false};

std::array<int, 4> DistributeStatusRow(const TStatusRowRule &rule, int n, int fixed,
                                       const std::array<int, 4> &need,
                                       const std::array<int, 4> &current, int panelWidth)
{
    const int k = rule.Count;
    std::array<int, 4> w{};
    auto total = [&] {
        int s = fixed;
        for (int i = 0; i < k; ++i)
            s += w[size_t(i)];
        return s;
    };
    // Width left to bar j when the others keep theirs: a - sum of the others.
    auto rest = [&](int a, int j) { return a - (total() - fixed - w[size_t(j)]); };
    if (n < 0) {
        for (int i = 0; i < k; ++i)
            w[size_t(i)] = rule.Min[size_t(i)];
        const auto &o = rule.GrowOrder;
        for (int c = fixed; c <= panelWidth; ++c) {
            const int a = c - fixed;
            w[size_t(o[0])] = std::min(rest(a, o[0]), need[size_t(o[0])]);
            for (int step = 1; step < k; ++step) {
                const bool last = step == k - 1;
                if (!(c > total() || (last && rule.LastTakesRestAtEnd && c == panelWidth)))
                    break;
                const int j = o[size_t(step)];
                w[size_t(j)] = last && !rule.LastCapped ? rest(a, j) : std::min(rest(a, j), need[size_t(j)]);
            }
        }
    } else {
        w = current;
        const int a = n - fixed;
        bool narrower = false;
        for (int i = 0; i < k; ++i)
            narrower = narrower || w[size_t(i)] < need[size_t(i)];
        if (panelWidth < n && total() < n && narrower) {
            const auto &o = rule.GrowOrder;
            for (int step = 0; step < k; ++step) {
                if (step > 0 && !(total() < n))
                    break;
                const int j = o[size_t(step)];
                w[size_t(j)] = step == k - 1 && !rule.LastCapped ? rest(a, j) : std::min(rest(a, j), need[size_t(j)]);
            }
        } else if (panelWidth < n && total() < n && !rule.LastCapped) {
            // No text is cut: the room the row gains goes to its last bar, which gave up its
            // spare room first when the row narrowed.
            const int j = rule.GrowOrder[size_t(k - 1)];
            w[size_t(j)] = rest(a, j);
        } else if (n < panelWidth && n < total()) {
            // The bars first give up what they hold beyond their needs, in the shrink order; only
            // then, in the same order, do they cut their texts, down to their minimum. (Taken
            // from the first bar alone, the entry number and the caret were cut to a letter
            // while the state bar kept room to spare.)
            const auto &o = rule.ShrinkOrder;
            for (const bool cut : {false, true})
                for (int step = 0; step < k && n < total(); ++step) {
                    const int j = o[size_t(step)];
                    const int floor = cut ? rule.Min[size_t(j)]
                                          : std::min(w[size_t(j)], std::max(need[size_t(j)], rule.Min[size_t(j)]));
                    w[size_t(j)] = std::max(rest(a, j), floor);
                }
        }
    }
    for (int i = 0; i < k; ++i)
        w[size_t(i)] = std::max(w[size_t(i)], rule.Min[size_t(i)]);
    return w;
}

namespace {


// A magnifier with a lens of the colour; a plus for a zoom, an equals sign at 100 %.
QPixmap magnifier(const QColor &lens, bool plus)
{
    QPixmap p(StatusIconWidth, StatusIconHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::NoPen);
    g.setBrush(lens);
    g.drawEllipse(QRect(1, 0, 10, 10));
    g.setPen(QPen(QColor(60, 60, 60), 2));
    g.drawLine(9, 9, 14, 13);
    g.setPen(QPen(Qt::white, 1));
    g.drawLine(3, 5, 8, 5);
    if (plus)
        g.drawLine(5, 2, 5, 7);
    else
        g.drawLine(3, 3, 8, 3);
    return p;
}

QPixmap arrow(bool vertical)
{
    QPixmap p(StatusIconWidth, StatusIconHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(0, 100, 0), 1));
    if (vertical) {
        g.drawLine(7, 1, 7, 12);
        g.drawLine(4, 4, 7, 1);
        g.drawLine(10, 4, 7, 1);
        g.drawLine(4, 9, 7, 12);
        g.drawLine(10, 9, 7, 12);
    } else {
        g.drawLine(1, 7, 14, 7);
        g.drawLine(4, 4, 1, 7);
        g.drawLine(4, 10, 1, 7);
        g.drawLine(11, 4, 14, 7);
        g.drawLine(11, 10, 14, 7);
    }
    return p;
}

QPixmap framed(const QColor &color, const QString &mark)
{
    QPixmap p(StatusIconWidth, StatusIconHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(color);
    g.drawRect(1, 1, 13, 11);
    QFont f = g.font();
    f.setPixelSize(9);
    g.setFont(f);
    g.drawText(QRect(1, 1, 14, 12), Qt::AlignCenter, mark);
    return p;
}


// The domain frame with what the fixing item does to it: a pin driven in (the shown domain
// becomes the 100 % one) or an arrow back (the previous 100 % domain returns).
QPixmap fixing(bool restore)
{
    QPixmap p = framed(QColor(0, 0, 200), QString());
    QPainter g(&p);
    if (restore) {
        g.setPen(QPen(QColor(0, 120, 0), 1));
        g.drawLine(4, 6, 11, 6);
        g.drawLine(4, 6, 7, 3);
        g.drawLine(4, 6, 7, 9);
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(210, 40, 40));
        g.drawEllipse(QRect(5, 3, 5, 5));
        g.setPen(QPen(QColor(70, 70, 70), 1));
        g.drawLine(7, 8, 7, 11);
    }
    return p;
}

// A small grid.
QPixmap grid()
{
    QPixmap p(StatusIconWidth, StatusIconHeight);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(90, 90, 90), 1));
    for (int k = 1; k <= 13; k += 4) {
        g.drawLine(k, 1, k, 13);
        g.drawLine(1, k, 13, k);
    }
    return p;
}

} // namespace

// A row's new width and its width before go to adjust (-1, -1 at its first size).
void OnStatusRowResized(QWidget *row, std::function<void(int, int)> adjust)
{
    new TEventHook(row, [adjust = std::move(adjust)](QEvent *e) {
        if (e->type() == QEvent::Resize) {
            auto *r = static_cast<QResizeEvent *>(e);
            if (r->oldSize().width() < 0)
                adjust(-1, -1);
            else
                adjust(r->size().width(), r->oldSize().width());
        }
        return false;
    });
}

// A splitter of a row: dragging it gives the bar on its left a new width (at least its
// minimum), then place() lays the row out again.
QWidget *StatusRowSplitter(const QString &name, QWidget *parent, QWidget *bar, int minimum,
                  std::function<void()> place)
{
    auto *s = new QWidget(parent);
    s->setObjectName(name);
    s->setFixedWidth(3);
    s->setCursor(Qt::SplitHCursor);
    auto start = std::make_shared<std::pair<int, int>>(-1, 0); // mouse x on the screen, bar width
    new TEventHook(s, [bar, minimum, place = std::move(place), start](QEvent *e) {
        // The hook sees every event of the splitter: a mouse event only once its type says so.
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton)
                *start = {int(m->globalPosition().x()), bar->width()};
            return true;
        }
        case QEvent::MouseMove:
            if (start->first >= 0) {
                const auto *m = static_cast<QMouseEvent *>(e);
                bar->resize(std::max(minimum, start->second + int(m->globalPosition().x()) - start->first),
                            bar->height());
                place();
            }
            return true;
        case QEvent::MouseButtonRelease:
            start->first = -1;
            return true;
        default:
            return false;
        }
    });
    return s;
}

void BuildGraphStatusFrame(QWidget *parent, QWidget *&panel, QWidget *&sub, const QString &closeName,
                           std::function<void()> onClose)
{
    panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("PanelStatusGraphique"));
    auto *outer = new QHBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    sub = new QWidget(panel);
    sub->setObjectName(QStringLiteral("PanelSubStatusGraphique"));
    sub->setFixedHeight(22);
    sub->setMinimumWidth(10);
    outer->addWidget(sub, 1);
    auto *close = new QToolButton(panel);
    close->setObjectName(closeName);
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, panel, std::move(onClose));
    outer->addWidget(close);
}

void PlaceEntryStatusBars(const std::array<TEntryStatusBar *, 3> &bars, const std::array<QWidget *, 2> &splitters,
                          int height, const std::array<int, 3> &w)
{
    int x = 0;
    auto put = [&](QWidget *widget, int width) {
        widget->setGeometry(x, 0, width, height);
        x += width;
    };
    put(bars[0], w[0]);
    put(splitters[0], splitters[0]->width());
    put(bars[1], w[1]);
    put(splitters[1], splitters[1]->width());
    put(bars[2], w[2]);
}

QToolBar *NewZoomStatusToolBar(QWidget *row, const QSize &iconSize, const QPixmap &icon, QMenu *zoomMenu,
                               const QString &buttonName)
{
    auto *bar = new QToolBar(row);
    bar->setObjectName(QStringLiteral("TBToolbarSBG1"));
    bar->setIconSize(iconSize);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *zoomButton = new QToolButton(bar);
    if (!buttonName.isEmpty())
        zoomButton->setObjectName(buttonName);
    zoomButton->setText(QStringLiteral("Zoom"));
    zoomButton->setToolTip(QStringLiteral("Zoom"));
    zoomButton->setIcon(icon);
    zoomButton->setMenu(zoomMenu);
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(zoomButton);
    return bar;
}

std::array<TEntryStatusBar *, 3> BuildEntryStatusBars(QWidget *parent, QWidget *&row, std::function<int()> state,
                                                      std::function<void(int, int)> onNeed)
{
    row = new QWidget(parent);
    row->setObjectName(QStringLiteral("PanelSubStatusRichEdit"));
    row->setFixedHeight(20);
    row->setMinimumWidth(10);
    const char *hints[3] = {"n° entrée en cours", "Position du curseur", "Status de l'entrée en cours"};
    std::array<TEntryStatusBar *, 3> bars{};
    for (size_t i = 0; i < 3; ++i) {
        bars[i] = new TEntryStatusBar(QStringLiteral("StatusBarRichEditFonction%1").arg(i), QString::fromUtf8(hints[i]),
                                      row);
        bars[i]->resize(EntryStatusDesignedWidths[i], 18);
        bars[i]->OnNeededWidth = [onNeed, i](int needed) { onNeed(int(i), needed); };
    }
    TEntryStatusBar *stateBar = bars[2];
    stateBar->OnDrawPanel = [stateBar, state = std::move(state)](QPainter &p, const QRect &r) {
        DrawEntryStatePanel(p, r, state(), stateBar->PanelText);
    };
    stateBar->MeasureText = [stateBar](const QString &text) { return EntryStatePanelWidth(stateBar->font(), text); };
    // The status bar's hint follows its text.
    FollowEntryStatusHint(stateBar);
    return bars;
}

int GraphStatusBarNeed(const QFont &font, const QString &text)
{
    return 1 + StatusIconWidth + 5 + QFontMetrics(font).horizontalAdvance(text) + StatusTextMargin;
}

TEntryStatusBar *NewStatusRowBar(const QString &name, const char *hint, int designedWidth, QWidget *row)
{
    auto *bar = new TEntryStatusBar(name, QString::fromUtf8(hint), row);
    bar->setFixedHeight(20);
    bar->resize(designedWidth, 20);
    bar->MeasureText = [bar](const QString &text) { return GraphStatusBarNeed(bar->font(), text); };
    return bar;
}

const QList<QPixmap> &GraphStatusIcons()
{
    static const QList<QPixmap> icons{magnifier(QColor(220, 0, 0), true),
                                      magnifier(QColor(0, 160, 0), false),
                                      framed(QColor(90, 90, 90), QStringLiteral("e")),
                                      framed(QColor(0, 0, 200), QString()),
                                      arrow(false), arrow(true),
                                      fixing(false), fixing(true), grid()};
    return icons;
}

} // namespace jorvane
