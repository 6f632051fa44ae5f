/*
 * Shows the program's own hint bubble and decides when it comes and goes. An event filter on the
 * application turns Qt's tool tip requests into a waiting widget; when the pause ends, the bubble
 * is measured, placed, masked to its shape and faded in, and leaving, clicking, typing or a timer
 * takes it away. Options are read again at each measuring, showing and painting, so a changed
 * colour or size needs no restart. A second bubble, with its own watcher, serves text fields that
 * refuse characters. InstallMyHint needs the application object to exist already.
 */
#include "catalogue/myhint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "common/canvas/colors.h"
#include "common/text/hinttext.h"
#include "platform/apphints.h"
#include "platform/qtcolor.h"
#include "settings/textoptions.h"

namespace jorvane {

namespace {

// Milliseconds since the first call, which starts the clock. Only the difference between two
// readings means anything: FadeStart_ is one, and TimerProc subtracts it from the next.
qint64 clockMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The triangle's corners before they are moved: left, top, right.
constexpr int PointerLeft = 18, PointerTop = 23, PointerRight = 33, PointerHeight = 20;

QString drawn(const QString &text)
{
    QString s = text;
    // The pair goes first: with the lone return replaced before it, one CR LF would end up as two
    // line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

} // namespace

// ---------------------------------------------------------------- TMyHint

TMyHint::TMyHint(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput),
      FadeTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("MyHint"));
    // A hint must not take the keyboard from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    TakeOptions();
    Blending_ = hintOptions().HINT_BLENDING;
    Alpha_ = StartAlpha;
    connect(FadeTimer_, &QTimer::timeout, this, [this] { TimerProc(); });
    hide();
}

TMyHint::~TMyHint() = default;

void TMyHint::TakeOptions()
{
    const HintOptions &h = hintOptions();
    BackColor_ = QColorOf(h.HINT_COLBKG);
    TextColor_ = QColorOf(h.HINT_COLTXT);
    HintFont_ = QToolTip::font();
    // QFont rejects a point size of zero or less, so a bad option still gives a usable font.
    HintFont_.setPointSize(std::max(1, h.HINT_SIZETXT));
}

bool TMyHint::FadeRunning() const
{
    return FadeTimer_->isActive();
}

QRect TMyHint::CalcHintRect(int, const QString &hint)
{
    // The font has to be current before it is measured, or the window would be sized for the
    // previous option.
    TakeOptions();
    const QFontMetrics fm(HintFont_);
    const TWrappedHint w = WrapHintText(fm, HintMaxWidth, hint);
    // The height of 0 is only a start: boundingRect extends it to what the wrapped text needs. A
    // text of 100 by 15 gives a window of 112 by 39.
    const QRect text = fm.boundingRect(QRect(0, 0, HintMaxWidth, 0),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, drawn(w.Text));
    // The plain hint's margins (6 wide, 2 tall), then room for the frame and the pointer.
    return QRect(0, 0, text.width() + 6 + 6, text.height() + 2 + 22);
}

void TMyHint::ActivateHintData(const QRect &rect, const QString &hint)
{
    TakeOptions();
    Blending_ = hintOptions().HINT_BLENDING;
    if (Blending_) {
        // A tenth of 250 ms is a tick every 25 ms. The opacity comes from the clock and not from
        // counting ticks, so late ticks make the fade coarser but not longer.
        FadeTimer_->setInterval(int(std::lround(FadeDuration * 0.1)));
        FadeStart_ = clockMs();
        // Sets the opacity to 1/255 before the window is shown; otherwise it would flash at the
        // opacity the previous hint left.
        FadeStep(0);
        FadeTimer_->start();
    } else {
        FadeTimer_->stop();
        // A fade cut short by this hint must not leave it faint.
        Alpha_ = 255;
        setWindowOpacity(1.0);
    }
    ActivateHint(rect, hint);
    // The mask is cut from the size ActivateHint has just set, so it comes after it. A paint
    // arriving while the flag is up cuts the mask itself.
    RegionPending_ = true;
    setMask(HintShape(size()));
    RegionPending_ = false;
    show();
    update();
}

// The left edge is tested last and so wins when the bounds are wider than the desktop. In a
// desktop 1920 wide, bounds at x = 1850 and 200 wide move to x = 1720.
QRect TMyHint::HeldInDesktop(const QRect &bounds, const QRect &desktop)
{
    QRect r = bounds;
    const int bottom = desktop.y() + desktop.height();
    const int right = desktop.x() + desktop.width();
    if (r.y() + r.height() > bottom)
        r.moveTop(bottom - r.height());
    if (r.x() + r.width() > right)
        r.moveLeft(right - r.width());
    if (r.x() < desktop.x())
        r.moveLeft(desktop.x());
    return r;
}

void TMyHint::ActivateHint(const QRect &rect, const QString &hint)
{
    Caption_ = hint;
    TakeOptions();
    QRect bounds(rect.topLeft(), QSize(rect.width(), rect.height() + 4));
    // screenAt gives null for a point that lies on no screen, for instance in a gap between
    // monitors of different heights.
    QScreen *screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans the joined monitors, so a bubble may lie across two of them and
    // is not pushed back into one.
    if (screen)
        bounds = HeldInDesktop(bounds, screen->virtualGeometry());
    setGeometry(bounds);
    raise();
    update();
}

void TMyHint::TimerProc()
{
    if (!Blending_)
        return;
    FadeStep(clockMs() - FadeStart_);
}

void TMyHint::FadeStep(qint64 elapsed)
{
    if (!Blending_)
        return;
    // At 125 ms the share is 0.5 and Alpha_ becomes 1 + 127 = 128. From 250 ms on, the minimum
    // holds it at 255, which also stops the timer.
    const double share = double(std::max<qint64>(0, elapsed)) / FadeDuration;
    Alpha_ = int(std::min<double>(255, StartAlpha + std::round(share * (255 - StartAlpha))));
    setWindowOpacity(Alpha_ / 255.0);
    if (Alpha_ == 255)
        FadeTimer_->stop();
}

QPolygon TMyHint::PointerTriangle(int clientWidth)
{
    QPoint left(PointerLeft, PointerHeight), top(PointerTop, 0), right(PointerRight, PointerHeight);
    const int limit = clientWidth - 4;
    // The three corners move together, so the pointer keeps its form. For a width of 30 the limit
    // is 26 and the shift 7: the corners come to x = 11, 16 and 26.
    if (right.x() >= limit) {
        const int shift = right.x() - limit;
        left.rx() -= shift;
        top.rx() -= shift;
        right.rx() -= shift;
    }
    // Below a width of 19 the left corner would leave the window and is held at 0. For a width of
    // 13 the tip would be at -1 as well, so it goes midway between 0 and 9, to 4.
    if (left.x() < 0) {
        left.setX(0);
        if (top.x() < 0)
            top.setX((left.x() + right.x()) / 2);
    }
    return QPolygon({left, top, right});
}

QRegion TMyHint::HintShape(QSize client)
{
    const QRegion body(QRect(0, PointerHeight, client.width(), client.height() - PointerHeight));
    return body.united(QRegion(PointerTriangle(client.width())));
}

QString TMyHint::DrawnText(bool *leftAligned) const
{
    // Same font and same HintMaxWidth as in CalcHintRect, so the lines break where they did when
    // the window was sized. HintFont_ must have been set by TakeOptions before.
    const TWrappedHint w = WrapHintText(QFontMetrics(HintFont_), HintMaxWidth, Caption_);
    if (leftAligned)
        *leftAligned = w.Wrapped;
    return drawn(w.Wrapped ? w.Text : Caption_);
}

void TMyHint::paintEvent(QPaintEvent *)
{
    TakeOptions();
    if (RegionPending_) {
        setMask(HintShape(size()));
        RegionPending_ = false;
    }
    const int w = width(), h = height();
    const QPolygon tri = PointerTriangle(w);
    QPainter painter(this);
    painter.setClipRegion(HintShape(size()));
    painter.fillRect(rect(), BackColor_);
    painter.setClipping(false);
    // The shape's outline: along the body's top, up the pointer and down again.
    const QPolygon outline({QPoint(0, PointerHeight), QPoint(tri[0].x(), PointerHeight), tri[1],
                            QPoint(tri[2].x(), PointerHeight), QPoint(w - 1, PointerHeight),
                            QPoint(w - 1, h - 1), QPoint(0, h - 1)});
    painter.setPen(QPen(QColorOf(clGray), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline);
    bool leftAligned = false;
    const QString text = DrawnText(&leftAligned);
    // The text starts at y = 23, three pixels below the top of the body, because the first 20 rows
    // belong to the pointer.
    const QRect textRect = rect().adjusted(5, 5 + 18, -5, -5);
    painter.setFont(HintFont_);
    painter.setPen(TextColor_);
    painter.drawText(textRect, (leftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop |
                                   Qt::TextWordWrap, text);
}

// ---------------------------------------------------------------- tool tips

namespace {
// A reference to the pointer, so that InstallMyHint can set it and the quit handler can clear it.
TMyHintManager *&manager()
{
    static TMyHintManager *m = nullptr;
    return m;
}
} // namespace

TMyHintManager::TMyHintManager() : PauseTimer_(new QTimer(this)), HideTimer_(new QTimer(this))
{
    PauseTimer_->setSingleShot(true);
    HideTimer_->setSingleShot(true);
    HideTimer_->setInterval(HintHidePause);
    connect(PauseTimer_, &QTimer::timeout, this, [this] { ShowPendingHint(); });
    connect(HideTimer_, &QTimer::timeout, this, [this] { HideHint(); });
}

TMyHintManager::~TMyHintManager()
{
    // The bubble was created without a parent, so nobody else deletes it. If it is gone already,
    // the guarded pointer is null and the delete does nothing.
    delete Hint_.data();
}

bool TMyHintManager::HideTimerRunning() const
{
    return HideTimer_->isActive();
}

void TMyHintManager::ShowPendingHint()
{
    PauseTimer_->stop();
    // The waiting widget may be destroyed or hidden during the pause. The guarded copy lets
    // Pending_ be cleared first and still tells whether the widget exists.
    QPointer<QWidget> w = Pending_;
    Pending_ = nullptr;
    if (w && w->isVisible())
        ShowHintFor(w, PendingCursor_);
}

void TMyHintManager::ShowHintFor(QWidget *widget, QPoint cursor)
{
    if (!widget)
        return;
    const QString text = widget->toolTip();
    if (text.isEmpty() || !ApplicationHintsShown())
        return;
    if (!Hint_)
        Hint_ = new TMyHint(nullptr);
    const QRect r = Hint_->CalcHintRect(HintMaxWidth, text);
    // Below the cursor's arrow, the pointer towards it.
    Hint_->ActivateHintData(r.translated(cursor + QPoint(0, 20)), text);
    Shown_ = widget;
    // Starting a running timer restarts it, so each new hint gets its full 20 seconds.
    HideTimer_->start();
}

void TMyHintManager::HideHint()
{
    PauseTimer_->stop();
    HideTimer_->stop();
    Pending_ = nullptr;
    Shown_ = nullptr;
    if (Hint_ && Hint_->isVisible())
        Hint_->hide();
}

// Sees the events of the whole application. It returns true only for tool tip requests it has
// dealt with; clicks, keys and the rest close the hint and still reach their receiver.
bool TMyHintManager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        // No text of its own: the widget (a list, a menu) or its parent shows what it has.
        if (w->toolTip().isEmpty() || !ApplicationHintsShown())
            return false;
        const QPoint cursor = static_cast<QHelpEvent *>(event)->globalPos();
        event->accept();
        // Only the same widget with the same text is left alone; if its text has changed
        // meanwhile, the code below shows the new one at once.
        if (Hint_ && Hint_->isVisible() && w == Shown_ && Hint_->Caption() == w->toolTip())
            return true; // the mouse rested again on the widget whose hint is up
        if (Hint_ && Hint_->isVisible()) {
            // From one hint to the next without a new pause.
            PauseTimer_->stop();
            Pending_ = nullptr;
            ShowHintFor(w, cursor);
            return true;
        }
        Pending_ = w;
        PendingCursor_ = cursor;
        // Qt has already waited its own wake-up delay before asking for the hint.
        const int waited = QApplication::style()
                               ? QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)
                               : 0;
        // With a style delay of 700 ms, 50 ms of the 750 remain; a longer delay than 750 gives 0,
        // not a negative interval.
        PauseTimer_->start(std::max(0, HintPause - waited));
        return true;
    }
    case QEvent::Leave:
        // Leaving a widget that neither waits nor shows must not close another widget's hint.
        if ((Pending_ && watched == Pending_) || (Shown_ && watched == Shown_))
            HideHint();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
        if (Pending_ || Shown_ || (Hint_ && Hint_->isVisible()))
            HideHint();
        return false;
    case QEvent::Hide:
        if ((Shown_ && watched == Shown_) || (Pending_ && watched == Pending_))
            HideHint();
        return false;
    default:
        return false;
    }
}

TMyHintManager *MyHintManager()
{
    return manager();
}

// ---------------------------------------------------------------- kept-out characters

namespace {

// The bubble of the last word and what ends it: its pause, the field hidden or left.
class TKeptOutWordWatch : public QObject {
public:
    TKeptOutWordWatch() : Timer(new QTimer(this))
    {
        Timer->setSingleShot(true);
        connect(Timer, &QTimer::timeout, this, [this] { End(); });
    }

    // Reached from the timer, from the field's events and before each new word, so it has to work
    // with nothing up: a vanished field or bubble is just a null pointer.
    void End()
    {
        Timer->stop();
        if (Field)
            Field->removeEventFilter(this);
        Field = nullptr;
        if (Hint)
            Hint->hide();
    }

    QPointer<TMyHint> Hint;
    QPointer<QWidget> Field;
    QTimer *Timer;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Opening a popup, such as the field's context menu, also takes the focus but does not end
        // the bubble.
        if (watched == Field.data()
            && (event->type() == QEvent::Hide
                || (event->type() == QEvent::FocusOut
                    && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)))
            End();
        return false;
    }
};

TKeptOutWordWatch *&keptOutWatch()
{
    static TKeptOutWordWatch *watch = nullptr;
    return watch;
}

} // namespace

void ShowKeptOutWordHint(QWidget *field, const QString &word)
{
    if (!field || word.isEmpty())
        return;
    TKeptOutWordWatch *&watch = keptOutWatch();
    if (!watch) {
        watch = new TKeptOutWordWatch;
        // Gone with the application, before its windows are.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, watch, [] {
            delete keptOutWatch();
            keptOutWatch() = nullptr;
        });
    }
    // Detaches the previous field and stops its timer first, so that neither can close the new
    // word early.
    watch->End();
    QWidget *window = field->window();
    // The bubble is a child of the field's window and dies with it. A word in another window
    // therefore needs a bubble of its own.
    if (!watch->Hint || watch->Hint->parentWidget() != window) {
        delete watch->Hint.data();
        watch->Hint = new TMyHint(window);
        watch->Hint->setObjectName(QStringLiteral("KeptOutWordHint"));
    }
    // The pointer at the caret's foot, inside the field.
    QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A widget that tells no cursor rectangle gets a one-pixel caret at its left edge, as tall as
    // the field.
    if (!caret.isValid())
        caret = QRect(0, 0, 1, field->height());
    // A caret scrolled out of view is pulled back to the field's border, so the bubble stays next
    // to its field.
    const QPoint at(std::clamp(caret.left(), 0, field->width()), std::clamp(caret.bottom(), 0, field->height()));
    const QRect bounds = watch->Hint->CalcHintRect(HintMaxWidth, word);
    watch->Hint->ActivateHintData(bounds.translated(field->mapToGlobal(at)), word);
    watch->Field = field;
    field->installEventFilter(watch);
    watch->Timer->start(KeptOutWordPause);
}

TMyHint *KeptOutWordHint()
{
    return keptOutWatch() ? keptOutWatch()->Hint.data() : nullptr;
}

void InstallMyHint()
{
    // A second call changes nothing, which keeps a single filter on the application.
    if (manager() || !qApp)
        return;
    // Not a child of the application: its window must go before the application does.
    manager() = new TMyHintManager;
    qApp->installEventFilter(manager());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        qApp->removeEventFilter(manager());
        delete manager();
        manager() = nullptr;
    });
    // The bubbles' colour and switch as the options hold them.
    ApplyHintDisplay();
}

} // namespace jorvane
