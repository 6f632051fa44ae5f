/*
 * Runs a nested event loop for an info window and holds back the input that closes it until the
 * loop is over; beside it stand stateless helpers for placing, fading and drawing such a window.
 * While the loop runs, eventFilter sees the application's events first and asks the handler, which
 * may call Quit and HandOn. Kept events gather in kept_ in order of arrival, and Run posts them
 * after taking its filter off, so the loop does not catch them a second time.
 */
#include "catalogue/infoloop.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace jorvane {

TInfoLoop::TInfoLoop(QWidget *window, Handler handler)
    : window_(window), handler_(std::move(handler))
{
}

TInfoLoop::~TInfoLoop()
{
    if (running_)
        qApp->removeEventFilter(this);
}

bool IsMouseButtonEvent(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

bool IsKeyEvent(QEvent::Type t)
{
    return t == QEvent::KeyPress || t == QEvent::KeyRelease;
}

void TInfoLoop::Run()
{
    running_ = true;
    qApp->installEventFilter(this);
    // Quitting an event loop that is not running yet has no effect, so a Quit that came before Run
    // has to be caught by the flag.
    if (!quit_)
        loop_.exec();
    qApp->removeEventFilter(this);
    running_ = false;
    // Posted, not sent: the receivers get them after the caller has resumed.
    for (Kept &k : kept_) {
        if (!k.Target)
            continue;
        if (k.ClickFocus && k.Target->isWidgetType())
            GiveClickFocus(static_cast<QWidget *>(k.Target.data()));
        // postEvent takes over the event and deletes it after delivery, hence release().
        QCoreApplication::postEvent(k.Target, k.Event.release());
    }
    kept_.clear();
}

void TInfoLoop::Quit()
{
    quit_ = true;
    loop_.quit();
}

void TInfoLoop::HandOn(QObject *target, const QEvent *event)
{
    if (!target || !event)
        return;
    // Cloned because the original belongs to Qt's dispatch and may be gone once the filter has
    // returned.
    kept_.push_back({target, std::unique_ptr<QEvent>(event->clone())});
}

void TInfoLoop::HandOnToWidgetUnder(const QMouseEvent *event)
{
    const QPointF global = event->globalPosition();
    QWidget *under = QApplication::widgetAt(global.toPoint());
    if (!under)
        return;
    auto *moved = new QMouseEvent(event->type(), under->mapFromGlobal(global),
                                  under->window()->mapFromGlobal(global), global, event->button(),
                                  event->buttons(), event->modifiers());
    moved->setTimestamp(event->timestamp());
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    kept_.push_back({under, std::unique_ptr<QEvent>(moved), press});
    // A right press opens the context menu of the control under the mouse, as the window system
    // asks for it on a press of its own (a press handed on as an event opens none): the menu of
    // an operator's name in an entry whose description was showing.
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::RightButton) {
        auto *menu = new QContextMenuEvent(QContextMenuEvent::Mouse, under->mapFromGlobal(global.toPoint()),
                                           global.toPoint(), event->modifiers());
        kept_.push_back({under, std::unique_ptr<QEvent>(menu), false});
    }
}

void GiveClickFocus(QWidget *w)
{
    // All bits of ClickFocus must be set: StrongFocus has them, TabFocus alone does not.
    const auto byClick = [](const QWidget *c) {
        return (c->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    };
    for (; w; w = w->parentWidget()) {
        QWidget *proxy = w;
        while (proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (w->isEnabled() && byClick(w) && byClick(proxy)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || proxy->hasFocus())
            return;
    }
}

bool TInfoLoop::eventFilter(QObject *watched, QEvent *event)
{
    if (PassingPopupLoops() || !window_)
        return false;
    const QEvent::Type type = event->type();
    // Kept for its own receiver, not re-aimed as the closing click is. With nothing kept there is
    // no order to protect, and the event goes its normal way.
    if (quit_) {
        // Between the close and the end of the loop: keys and buttons wait for the ones kept.
        if (!(IsKeyEvent(type) || IsMouseButtonEvent(type)) || kept_.empty())
            return false;
        HandOn(watched, event);
        event->accept();
        return true;
    }
    if (TLoopInputSight::IsInput(type) && !sight_.FirstSight(watched, event))
        return false;
    if (!handler_(watched, event))
        return false;
    event->accept();
    return true;
}

bool InfoCursorElsewhere(const QWidget *info, const QWidget *owner, QPoint global)
{
    QWidget *under = QApplication::widgetAt(global);
    if (!under)
        return true; // another program's window, or none
    if (owner && (under == owner || owner->isAncestorOf(under)) && under != info &&
        !(info && info->isAncestorOf(under)))
        return true;
    const QRect mine = info ? info->frameGeometry() : QRect();
    // Edges included.
    if (mine.adjusted(0, 0, 1, 1).contains(global))
        return false;
    const QRect underRect(under->mapToGlobal(QPoint(0, 0)), under->size());
    // Rectangles that only touch overlap.
    if (!underRect.adjusted(-1, -1, 1, 1).intersects(mine))
        return true;
    return !(under->isWindow() && under == QApplication::activeWindow());
}

// The bottom edge is tried on p first: for p (100, 10), a 50 by 30 window and tHeight 16, y is
// -20, so 46 is added and the window starts at 26, just under the item. The left edge is clamped
// last, so a window too wide for the screen runs off at the right.
QPoint InfoFitToScreen(QPoint p, QSize size, int tHeight, QSize screenSize)
{
    const int w = size.width(), h = size.height();
    int x = p.x(), y = p.y() - h;
    if (y < 0)
        y += h + tHeight;
    if (y + h > screenSize.height())
        y -= h;
    if (x + w > screenSize.width())
        x -= w;
    if (x < 0)
        x = 0;
    return QPoint(x, y);
}

QPoint KeyboardInfoPosition(QPoint p, QSize size, int tHeight, TInfoWindowshowMode mode,
                            QSize screenSize)
{
    // Under the line, or flipped above it: for p.y 590, tHeight 16, height 30 and a screen 600
    // high, y is 606 and does not fit, so 46 comes off and the bottom edge stands on 590.
    if (mode == iwsmDown) {
        const int w = size.width(), h = size.height();
        int x = p.x();
        int y = p.y() + tHeight;
        if (y + h > screenSize.height())
            y -= tHeight + h;
        if (x + w > screenSize.width())
            x -= w;
        return QPoint(std::max(0, x), std::max(0, y));
    }
    // Above the point: placed as the hover window is.
    return InfoFitToScreen(p, size, tHeight, screenSize);
}

int InfoFadeAlpha(int startAlpha, qint64 elapsed, int duration)
{
    if (duration <= 0)
        return 255;
    // Starting from 1 over 250 ms, 125 ms give 1 + 127 = 128. Late ticks are cut to exactly 255,
    // the value TimerProc waits for to end the fade.
    const double r = std::round(double(std::max<qint64>(0, elapsed)) / duration *
                                (255 - startAlpha));
    return int(std::min(255.0, startAlpha + r));
}

QString InfoDrawnText(const QString &text)
{
    QString s = text;
    // The pair has to go first; otherwise its two characters would end as two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

} // namespace jorvane
