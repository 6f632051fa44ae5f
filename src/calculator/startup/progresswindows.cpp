#include "calculator/startup/progresswindows.h"
#include "controls/popups/popupwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"

namespace jorvane {

namespace {

// A caption that a newer level replaced, with the gauge position of that moment.
struct CaptionLine {
    QString Caption;
    int Gauge;
};

struct WindowGlobals {
    QList<CaptionLine> ProgressCaptionStack;
    QList<CaptionLine> WaitCaptionStack;
    TFconvinteg *progress = nullptr;
    TFAttente *wait = nullptr;
    std::array<QPoint, 4> WaitWindowPositions{QPoint(-32000, -32000), QPoint(-32000, -32000),
                                              QPoint(-32000, -32000), QPoint(-32000, -32000)};
    WaitWindowOwnerLookup ownerLookup;
    ProgressClock clock;
    bool releaseAtCommandEnd = false; // a window is kept for the running command
    QElapsedTimer lastPump;
};

WindowGlobals &g()
{
    static WindowGlobals globals;
    return globals;
}

// The graph window of slot 0..3 as the lookup finds it now.
QWidget *ownerOfSlot(int slot)
{
    return g().ownerLookup ? g().ownerLookup(slot) : nullptr;
}

int slotOfOwner(const QWidget *owner)
{
    for (int i = 0; owner && i < 4; ++i)
        if (ownerOfSlot(i) == owner)
            return i;
    return -1;
}

qint64 now()
{
    if (g().clock)
        return g().clock();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// A window made anew forgets a stop asked of an earlier computation, but not one the user asked
// during the running command: an inner operator that closed the window the Stop button was
// pressed in, and opens the next one, must leave the stop for the outer ones to see.
void lowerForNewWindow(bool &flag)
{
    if (!busyState().StopReleased)
        flag = false;
}

// A routine reports its progress up to a thousand times per level, and a sum in a plot opens a
// level for each column: the events are pumped at a level's first report, then at most every
// PumpIntervalNs, which sees a Stop press as at once without a round trip to the display for
// every report.
constexpr qint64 PumpIntervalNs = 1'000'000;

void pumpEvents()
{
    QElapsedTimer &last = g().lastPump;
    if (last.isValid() && last.nsecsElapsed() < PumpIntervalNs)
        return;
    QCoreApplication::processEvents();
    last.start();
}

void centreOnScreen(QWidget &w)
{
    w.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        w.move(s.width() / 2 - w.width() / 2, s.height() / 2 - w.height() / 2);
    }
}

// A window made while the other one shows goes just below it, or above it when the screen has
// no room below, so that neither hides the other's texts or Stop button. (Each is made with room
// for every line it may show: neither grows afterwards.)
void keepApart(QWidget &w, const QWidget *other)
{
    if (!other || !other->isVisible())
        return;
    const QRect o = other->frameGeometry();
    // A window not shown yet has no frame: a window manager will give it the other's, title
    // bar and all, around the place asked for its inside.
    const bool framed = w.frameGeometry() != w.geometry();
    const QMargins frame = framed ? QMargins() : QMargins(other->geometry().left() - o.left(),
                                                          other->geometry().top() - o.top(),
                                                          o.right() - other->geometry().right(),
                                                          o.bottom() - other->geometry().bottom());
    QRect r = w.frameGeometry().marginsAdded(frame);
    if (!r.intersects(o))
        return;
    constexpr int Gap = 4;
    const QScreen *screen = other->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    r.moveTop(o.bottom() + 1 + Gap);
    if (area.isValid() && r.bottom() > area.bottom()) {
        r.moveBottom(o.top() - 1 - Gap);
        if (r.top() < area.top())
            r.moveTop(o.bottom() + 1 + Gap); // no room either way: below, as far as it shows
    }
    w.move(r.topLeft() + QPoint(frame.left(), frame.top()));
}

// Whether the innermost level's reports move the gauge: it shows the gauge's level, or no open
// level shows one.
bool reportsToGauge(const TLevelWindow &w, const QList<CaptionLine> &stack)
{
    return w.GaugeLevel < 0 || w.GaugeLevel == static_cast<int>(stack.size()) - 1;
}

// Pushes the current caption, starts a level with a new caption; returns the level. A level
// opened while another one shows its progress leaves the gauge and the times to that one: the
// gauge tells how far the outermost work that reports has gone, steadily, instead of jumping
// between the levels (a sum in each step of an integral reported its own progress). A level
// that follows another one closed in the same window (the next sum of an integrand) shows its
// gauge once it has run a second (PendingGaugeMs): sums that come and go faster leave it hidden
// rather than restarting it hundreds of times a second.
int openLevel(TLevelWindow &w, QList<CaptionLine> &stack, const QString &caption, bool showGauge)
{
    const bool painted = w.BeginChange();
    g().lastPump.invalidate();
    if (w.WindowStart < 0)
        w.WindowStart = now();
    stack.append(CaptionLine{w.windowTitle(), w.Gauge->value()});
    const int level = static_cast<int>(stack.size()) - 1;
    w.setWindowTitle(caption);
    if (w.GaugeLevel < 0) {
        w.LevelStart = now();
        w.Lestimation->clear();
        w.Lestimation->hide();
        w.Gauge->setValue(0);
        if (showGauge) {
            w.GaugeLevel = level;
            w.GaugePending = w.HadGaugeLevel;
            w.HadGaugeLevel = true;
            w.Gauge->setVisible(!w.GaugePending);
            if (!w.TimEstimation->isActive())
                w.TimEstimation->start();
        } else {
            w.Gauge->hide();
            w.LTotal->hide();
            w.TimEstimation->stop();
        }
    }
    if (painted)
        w.repaint();
    w.Levels.append(level);
    return level;
}

// Shows the caption a closed level had replaced; with gauge, also the gauge as it was then (the
// gauge's own level closed: the level back on top showed no gauge, nor times).
void restoreLine(TLevelWindow &w, const CaptionLine &line, bool gauge)
{
    const bool painted = w.BeginChange();
    w.setWindowTitle(line.Caption);
    if (gauge) {
        w.Gauge->setVisible(line.Gauge != 0);
        w.Gauge->setValue(line.Gauge);
        w.LTotal->hide();
        w.Lestimation->hide();
        w.TimEstimation->stop();
    }
    if (painted)
        w.repaint();
}

// Closes the innermost level (or every level with all, or the given level and those inside it).
// Returns true when the stack is empty afterwards. The last level leaves the window as it is:
// the window goes, or stays for the command's next level with its Stop button where it was.
bool closeLevel(TLevelWindow &w, QList<CaptionLine> &stack, bool all, int level)
{
    if (all)
        stack.clear();
    int index = static_cast<int>(stack.size()) - 1;
    if (!all && level >= 0) {
        if (level >= stack.size())
            return false; // a level that is not open: nothing to close
        index = level;
    }
    // The elapsed time goes on while the command keeps the window for its next level; the
    // remaining time was the closed level's.
    const bool gaugeCloses = w.GaugeLevel >= qMax(index, 0);
    if (gaugeCloses) {
        w.GaugeLevel = -1;
        w.GaugePending = false;
        w.Lestimation->hide();
    }
    if (stack.isEmpty()) {
        w.Levels.clear();
        return true;
    }
    if (index > 0)
        restoreLine(w, stack[index], gaugeCloses);
    stack.erase(stack.begin() + index, stack.end());
    while (!w.Levels.isEmpty() && w.Levels.last() >= index)
        w.Levels.removeLast();
    return stack.isEmpty();
}

void releaseProgress();
void releaseWait();

// While a command runs, a window whose last level closed stays as it is, shown, for the next
// level the command opens: a window made and deleted per level piles up (a deferred delete is
// not delivered inside the loops the command pumps) and takes the Stop button from under the
// mouse. Both go once the command has ended, unless a level opened outside it is still open.
bool keptForCommand()
{
    if (busyState().ComputationDepth == 0)
        return false;
    if (!g().releaseAtCommandEnd) {
        g().releaseAtCommandEnd = true;
        WhenComputationEnds([] {
            g().releaseAtCommandEnd = false;
            if (g().ProgressCaptionStack.isEmpty())
                releaseProgress();
            if (g().WaitCaptionStack.isEmpty())
                releaseWait();
        });
    }
    return true;
}

void releaseProgress()
{
    if (keptForCommand())
        return;
    if (TFconvinteg *w = g().progress) {
        g().progress = nullptr;
        w->hide();
        w->deleteLater();
    }
    g().ProgressCaptionStack.clear();
}

void releaseWait()
{
    if (keptForCommand())
        return;
    if (TFAttente *w = g().wait) {
        // The next wait window of the same graph opens where the user left this one.
        if (const int slot = slotOfOwner(w->Owner); slot >= 0)
            g().WaitWindowPositions[std::size_t(slot)] = w->pos();
        g().wait = nullptr;
        w->hide();
        w->deleteLater();
    }
    g().WaitCaptionStack.clear();
}

// The width of the gauge; every line of a window is as wide, so that the window keeps one width
// whichever lines a level shows: its texts whole and its Stop button where the user aims.
constexpr int LineWidth = 379;

// A line hidden keeps its room: the window keeps its size and its Stop button its place
// whichever lines a level shows (a line that came with the estimate moved the button down from
// under a user's press).
void keepRoomWhenHidden(QWidget &line)
{
    QSizePolicy policy = line.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    line.setSizePolicy(policy);
}

QLineEdit *makeReadOnlyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(LineWidth);
    e->setReadOnly(true);
    e->setFrame(false);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    e->setPalette(pal);
    keepRoomWhenHidden(*e);
    e->hide();
    return e;
}

class ProgressWindowsHost final : public IProgressHost {
public:
    int OpenProgressWindow(const QString &caption, bool showGauge) override
    {
        return jorvane::OpenProgressWindow(caption, showGauge);
    }
    void UpdateProgressWindow(const QString &caption, bool pumpOnly, int value) override
    {
        jorvane::UpdateProgressWindow(caption, pumpOnly, value);
    }
    void CloseProgressWindow(bool clearAll, int level) override
    {
        jorvane::CloseProgressWindow(clearAll, level);
    }
    void UpdateWaitWindow(const QString &title, bool pumpOnly, int value, bool, double x,
                          bool showX) override
    {
        jorvane::UpdateWaitWindow(title, pumpOnly, value, x, showX);
    }
    int ShowWaitWindow(const QString &caption, bool showGauge) override
    {
        return jorvane::ShowWaitWindow(caption, showGauge, ActiveWaitWindowOwner());
    }
    void CloseWaitWindow(int level) override
    {
        if (level >= 0)
            jorvane::CloseWaitWindow(false, level, false);
    }
};

} // namespace

// ---------------------------------------------------------------- windows

TLevelWindow::TLevelWindow(const QString &name)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 1000);
    Gauge->setFixedSize(LineWidth, 18);
    QFont bold = Gauge->font();
    bold.setBold(true);
    Gauge->setFont(bold);
    QPalette pal = Gauge->palette();
    pal.setColor(QPalette::Highlight, Qt::blue);
    Gauge->setPalette(pal);
    keepRoomWhenHidden(*Gauge);
    LTotal = makeReadOnlyEdit(this, QStringLiteral("LTotal"));
    Lestimation = makeReadOnlyEdit(this, QStringLiteral("Lestimation"));
    TimEstimation = new QTimer(this);
    TimEstimation->setObjectName(QStringLiteral("TimEstimation"));
    TimEstimation->setInterval(1000);
    connect(TimEstimation, &QTimer::timeout, this, &TLevelWindow::TimEstimationTimer);
}

QPushButton *TLevelWindow::makeStopButton(const QString &name)
{
    auto *b = new QPushButton(QStringLiteral("Arrêter"), this);
    b->setObjectName(name);
    b->setToolTip(QStringLiteral("Arrêter le calcul en cours"));
    // The press stops: on a busy machine the release may come many pumped events later, after
    // anything in between has taken the button's pressed state, and one click must stop.
    connect(b, &QPushButton::pressed, this, [this] { RaiseStop(); });
    return b;
}

void TLevelWindow::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system (Alt+F4) stops the computation as the Stop
    // button does, so that the window never disappears while the work goes on unseen.
    event->ignore();
    StopClick();
}

// A routine may report its progress thousands of times a second (a sum for each column of a
// plot, each opening a level), and each change painted is a round trip to the display: 70 s of
// painting for a plot of one second. The window takes every change at once but is painted, and
// brought to the front, at most every RefreshIntervalMs; the events are pumped far more often
// (pumpEvents), so that a Stop press is seen at once.
constexpr int RefreshIntervalMs = 20;

bool TLevelWindow::BeginChange()
{
    if (!lastPainted_.isValid() || lastPainted_.elapsed() >= RefreshIntervalMs) {
        lastPainted_.start();
        if (!updatesEnabled())
            setUpdatesEnabled(true);
        return true;
    }
    if (updatesEnabled())
        setUpdatesEnabled(false);
    if (!resumeQueued_) {
        resumeQueued_ = true;
        QTimer::singleShot(RefreshIntervalMs, this, [this] {
            resumeQueued_ = false;
            lastPainted_.start();
            setUpdatesEnabled(true);
            // Painted now: a paint request would wait for the next pump, after the next change
            // had held the painting back again.
            repaint();
        });
    }
    return false;
}

// How long a level that follows another one in the same window runs before the gauge shows it.
constexpr qint64 PendingGaugeMs = 1000;

void TLevelWindow::TimEstimationTimer()
{
    // The time waited since the window showed; the time left from the pace of the gauge's level.
    const qint64 t = now();
    LTotal->setText(QStringLiteral("Temps écoulé: ") + ClockText(t - WindowStart));
    LTotal->show();
    if (GaugeLevel < 0) {
        Lestimation->hide();
        return;
    }
    const qint64 e = t - LevelStart;
    if (GaugePending) {
        if (e < PendingGaugeMs) {
            Lestimation->hide();
            return;
        }
        GaugePending = false;
        Gauge->show();
    }
    const qint64 p = Gauge->value();
    const qint64 r = p != 0 ? e * (1000 - p) / p : 0;
    Lestimation->setVisible(r > 0);
    if (p > 1) {
        Lestimation->setText(QStringLiteral("Temps restant estimé: ") + ClockText(r + 1000));
        Lestimation->repaint();
    }
}

TFconvinteg::TFconvinteg() : TLevelWindow(QStringLiteral("TFconvinteg"))
{
    ButtonStop = makeStopButton(QStringLiteral("ButtonStop"));
    connect(ButtonStop, &QPushButton::clicked, this, &TFconvinteg::ButtonStopClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Gauge);
    layout->addWidget(LTotal);
    layout->addWidget(Lestimation);
    layout->addWidget(ButtonStop, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFconvinteg::StopClick()
{
    ButtonStopClick();
}

void TFconvinteg::RaiseStop()
{
    ReleaseBusyForStop();
    stopFlags().ProgressStopFlag = true;
}

void TFconvinteg::ButtonStopClick()
{
    RaiseStop();
    hide(); // kept until its level is closed
}

TFAttente::TFAttente() : TLevelWindow(QStringLiteral("TFAttente"))
{
    Button1 = makeStopButton(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TFAttente::AOLButton1Click);
    LValue = makeReadOnlyEdit(this, QStringLiteral("LValue"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LValue);
    layout->addWidget(Gauge);
    layout->addWidget(LTotal);
    layout->addWidget(Lestimation);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFAttente::StopClick()
{
    AOLButton1Click();
}

void TFAttente::RaiseStop()
{
    ReleaseBusyForStop();
    stopFlags().WaitStopFlag = true;
}

void TFAttente::AOLButton1Click()
{
    RaiseStop();
}

// ---------------------------------------------------------------- operations

void setProgressClock(ProgressClock clock)
{
    g().clock = std::move(clock);
}

QString ClockText(qint64 milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    const qint64 s = milliseconds / 1000;
    const qint64 h = s / 3600, m = (s / 60) % 60, sec = s % 60;
    auto two = [](qint64 n) {
        const QString t = FormatInteger(n);
        return n < 10 ? QStringLiteral("0") + t : t;
    };
    // Hours are not wrapped at a day: a long computation still shows its true duration.
    return two(h) + u':' + two(m) + u':' + two(sec);
}

TFconvinteg *ProgressWindow()
{
    return g().progress;
}

TFAttente *WaitWindow()
{
    return g().wait;
}

int OpenProgressWindow(const QString &caption, bool showGauge)
{
    if (!g().progress) {
        g().progress = new TFconvinteg;
        lowerForNewWindow(stopFlags().ProgressStopFlag);
        centreOnScreen(*g().progress);
        keepApart(*g().progress, g().wait);
        g().progress->show();
    }
    return openLevel(*g().progress, g().ProgressCaptionStack, caption, showGauge);
}

void UpdateProgressWindow(const QString &caption, bool pumpOnly, int position)
{
    TFconvinteg *w = g().progress;
    if (!w)
        return;
    if (!pumpOnly) {
        const bool painted = w->BeginChange();
        if (!caption.isEmpty())
            w->setWindowTitle(caption);
        if (painted && w->isVisible())
            w->raise();
        if (position >= 0 && position <= 1000 && reportsToGauge(*w, g().ProgressCaptionStack))
            w->Gauge->setValue(position);
    }
    pumpEvents();
}

void CloseProgressWindow(bool all, int level)
{
    TFconvinteg *w = g().progress;
    if (!w)
        return;
    if (closeLevel(*w, g().ProgressCaptionStack, all, all ? -1 : level))
        releaseProgress();
}

int ShowWaitWindow(const QString &caption, bool showGauge, QWidget *owner)
{
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!g().wait) {
        auto *w = new TFAttente;
        g().wait = w;
        lowerForNewWindow(stopFlags().WaitStopFlag);
        w->Owner = owner;
        w->adjustSize();
        const int slot = slotOfOwner(owner);
        if (slot >= 0 && g().WaitWindowPositions[slot] != QPoint(-32000, -32000)) {
            QPoint p = g().WaitWindowPositions[slot];
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect s = screen->geometry();
                p.setX(qMax(0, qMin(p.x(), s.width() - w->width())));
                p.setY(qMax(0, qMin(p.y(), s.height() - w->height())));
            }
            w->move(p);
        } else {
            centreOnScreen(*w);
        }
        keepApart(*w, g().progress);
        w->show();
    }
    g().wait->Owner = owner;
    if (g().wait->GaugeLevel < 0)
        g().wait->LValue->clear();
    const int level = openLevel(*g().wait, g().WaitCaptionStack, caption, showGauge);
    if (focused)
        focused->setFocus();
    return level;
}

void UpdateWaitWindow(const QString &caption, bool pumpOnly, int position, double x, bool showX)
{
    TFAttente *w = g().wait;
    if (!w)
        return;
    if (!pumpOnly) {
        w->BeginChange();
        if (!caption.isEmpty())
            w->setWindowTitle(caption);
        // The abscissa goes with the gauge: both tell the progress of the same level.
        const bool gauge = reportsToGauge(*w, g().WaitCaptionStack);
        if (showX && gauge) {
            w->LValue->setText(QStringLiteral(" x=") + FormatGeneral(x));
            w->LValue->show();
        }
        if (position >= 0 && position <= 1000 && gauge)
            w->Gauge->setValue(position);
    }
    pumpEvents();
}

void CloseWaitWindow(bool all, int level, bool keepOpen)
{
    TFAttente *w = g().wait;
    if (!w)
        return;
    const bool empty = closeLevel(*w, g().WaitCaptionStack, all, all ? -1 : level);
    if (empty && !(keepOpen && !all && level >= 0))
        releaseWait();
}

void SetWaitWindowOwnerLookup(WaitWindowOwnerLookup lookup)
{
    g().ownerLookup = std::move(lookup);
}

bool WaitWindowOwnerLookupSet()
{
    return bool(g().ownerLookup);
}

QWidget *ActiveWaitWindowOwner()
{
    QWidget *active = QApplication::activeWindow();
    return slotOfOwner(active) >= 0 ? active : nullptr;
}

void CloseAllProgressWindows()
{
    CloseProgressWindow(true, -1);
    CloseWaitWindow(true, -1, false);
}

static ProgressWindowsHost &progressWindowsHost()
{
    static ProgressWindowsHost host;
    return host;
}

bool ProgressWindowsInstalled()
{
    return &progressHost() == &progressWindowsHost();
}

void InstallProgressWindows()
{
    setProgressHost(&progressWindowsHost());
    // A pop-up told to close the information windows closes every wait and progress level.
    popupHooks().CloseWaitAndProgressWindows = CloseAllProgressWindows;
}

} // namespace jorvane
