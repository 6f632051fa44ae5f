#include "controls/popups/popupwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

#include "common/program/progresshost.h"

namespace jorvane {

namespace {

int passingEvents = 0; // events sent past the loops just now

} // namespace

TPopupHooks &popupHooks()
{
    static TPopupHooks hooks;
    return hooks;
}

QSize PopupScreenSize()
{
    if (popupHooks().ScreenSize.isValid())
        return popupHooks().ScreenSize;
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(1024, 768);
}

qint64 PopupClockMs()
{
    if (popupHooks().Clock)
        return popupHooks().Clock();
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

void SendPastPopupLoops(QObject *target, QEvent *event)
{
    ++passingEvents;
    QCoreApplication::sendEvent(target, event);
    --passingEvents;
}

bool PassingPopupLoops()
{
    return passingEvents > 0;
}

TPopupMessage PopupMessageOf(QObject *watched, const QMouseEvent *event)
{
    TPopupMessage m;
    m.Target = watched;
    m.Type = event->type();
    m.Button = event->button();
    m.Buttons = event->buttons();
    m.Modifiers = event->modifiers();
    m.Pos = event->position().toPoint();
    m.GlobalPos = event->globalPosition().toPoint();
    return m;
}

void SendPopupMessage(const TPopupMessage &m)
{
    if (!m.Target)
        return;
    QMouseEvent sent(m.Type, QPointF(m.Pos), QPointF(m.Pos), QPointF(m.GlobalPos), m.Button,
                     m.Buttons, m.Modifiers);
    SendPastPopupLoops(m.Target, &sent);
}

bool TLoopInputSight::IsInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// Mouse events travel to the parents as copies: they are told apart by their time, place and
// button.
bool TLoopInputSight::FirstSight(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    const auto *input = static_cast<const QInputEvent *>(event);
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
    const bool mouse = event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
                       event->type() != QEvent::ShortcutOverride;
    if (mouse) {
        const auto *m = static_cast<const QMouseEvent *>(event);
        global = m->globalPosition();
        button = m->button();
    }
    const bool same = event->type() == lastType_ && input->timestamp() == lastTime_ &&
                      (mouse ? global == lastGlobal_ && button == lastButton_ : event == last_);
    if (same && w && lastWatched_ && w != lastWatched_ && w->isAncestorOf(lastWatched_)) {
        lastWatched_ = w;
        return false;
    }
    last_ = event;
    lastType_ = event->type();
    lastTime_ = input->timestamp();
    lastGlobal_ = global;
    lastButton_ = button;
    lastWatched_ = w;
    return true;
}

// The loop's eye on the whole application. It lives on the stack of the loop, so that it
// outlives a pop-up freed while its loop runs.
class TPopupLoopFilter : public QObject {
public:
    explicit TPopupLoopFilter(TPopupWindow *popup) : popup_(popup) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Once the loop has closed, every event goes its way: a key typed meanwhile was typed
        // for the window that has the focus now (the loop consumed the key that closed it).
        if (passingEvents > 0 || !popup_ || popup_->loopClosed_)
            return false;
        if (TLoopInputSight::IsInput(type) &&
            (popup_->InnerLoopAbove() || !sight_.FirstSight(watched, event)))
            return false;
        return popup_->LoopEvent(watched, event);
    }

private:
    QPointer<TPopupWindow> popup_;
    TLoopInputSight sight_;
};

TPopupWindow::TPopupWindow(QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                        Qt::NoDropShadowWindowHint),
      FOwnerControl(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The dialog frame of the panels; the lists draw none.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    hide();
    OnPopupMessage = &TPopupWindow::DefaultPopupMessage;
}

TPopupWindow::~TPopupWindow()
{
    // Freed while its loop runs (its owner went): the loop ends without touching it.
    if (loop_)
        loop_->quit();
}

void TPopupWindow::DefaultPopupMessage(QObject *sender, TPopupMessage &message, bool &handled,
                                       QObject *&target)
{
    handled = false;
    target = nullptr;
    if (popupHooks().FriendMessage)
        popupHooks().FriendMessage(sender, message, handled, target);
}

QList<QWidget *> TPopupWindow::TabList() const
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &w : FTabList)
        list.append(w.data());
    return list;
}

QPoint TPopupWindow::FitOnScreen(QPoint p)
{
    const QSize screen = PopupScreenSize();
    int x = p.x(), y = p.y();
    if (y + height() > screen.height())
        y = screen.height() - height();
    if (x + width() > screen.width())
        x = screen.width() - width();
    return QPoint(std::max(0, x), std::max(0, y));
}

void TPopupWindow::Popup(QPoint p)
{
    setCursor(Qt::ArrowCursor);
    move(FitOnScreen(p));
    show();
    raise();
    if (!FRunning)
        RunPopupLoop();
}

void TPopupWindow::HideWindow()
{
    hide();
}

void TPopupWindow::DoCloseUp(bool b)
{
    FRunning = false;
    if (OnCloseUp) {
        OnCloseUp(this, b);
        return;
    }
    HideWindow();
    // Freed once the loop has returned: the callers may still hold it meanwhile.
    freeAfterLoop_ = true;
}

void TPopupWindow::BuildTabOrderList(QWidget *c)
{
    if (!c)
        return;
    struct Entry {
        int order;
        QWidget *w;
    };
    std::vector<Entry> entries;
    int index = 0;
    for (QObject *o : c->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        const QVariant v = w->property("TabOrder");
        entries.push_back({v.isValid() ? v.toInt() : index, w});
        ++index;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.order < b.order; });
    for (const Entry &e : entries) {
        if (e.order < 0)
            continue;
        FTabList.append(e.w);
        // A container's controls follow it; a control's own parts (scroll bars, viewport) do not
        // take Tab.
        if (!(e.w->focusPolicy() & Qt::TabFocus))
            BuildTabOrderList(e.w);
    }
}

void TPopupWindow::FocusNextControl()
{
    const qsizetype n = FTabList.size();
    if (n == 0)
        return;
    qsizetype start = 0;
    if (FFocusedControl) {
        QWidget *focused = focusWidget();
        for (qsizetype i = n - 1; i >= 0; --i)
            if (focused && FTabList.at(i) == focused) {
                start = i + 1;
                break;
            }
    }
    for (qsizetype k = 0; k < n; ++k) {
        QWidget *c = FTabList.at((start + k) % n);
        if (c && (c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled()) {
            // The keys go to the pop-up's control from now on.
            if (!isActiveWindow())
                activateWindow();
            c->setFocus(Qt::TabFocusReason);
            FFocusedControl = c;
            return;
        }
    }
}

void TPopupWindow::SendPastLoop(QObject *target, QEvent *event)
{
    SendPastPopupLoops(target, event);
}

void TPopupWindow::RestoreActiveWindow(QWidget *w)
{
    if (w && w->window())
        w->window()->activateWindow();
}

bool TPopupWindow::IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

bool TPopupWindow::CaptureKeysOn() const
{
    return popupHooks().CaptureKeysEnabled && popupHooks().CaptureKeysEnabled();
}

bool TPopupWindow::IsOutside(QWidget *clicked, QPoint global) const
{
    if (!clicked)
        return true;
    QWidget *owner = FOwnerControl;
    if (owner && clicked == owner)
        return true;
    if (owner && clicked->parent() == owner && clicked != this)
        return true;
    const QRect mine = frameGeometry();
    if (mine.contains(global))
        return false;
    QWidget *w = clicked->window();
    if (w == this)
        return false;
    // Rectangles that only touch meet.
    if (!w->frameGeometry().adjusted(-1, -1, 1, 1).intersects(mine))
        return true;
    // A window of ours over the pop-up, such as a menu opened from its tool bar.
    const Qt::WindowType kind = w->windowType();
    return !(kind == Qt::Popup || kind == Qt::ToolTip ||
             (w->windowFlags() & Qt::WindowStaysOnTopHint));
}

// The input goes to the loop on top, as it did to the menu's or the dialog's own loop: a
// choice made there with the mouse, Esc or Tab act there, and a click outside a menu closes
// the menu alone.
bool TPopupWindow::InnerLoopAbove() const
{
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *modal = QApplication::activeModalWidget();
    return (popup && popup != popupAtStart_) || (modal && modal != modalAtStart_);
}

void TPopupWindow::RaiseMouseMove(QMouseEvent *event)
{
    if (!OnPopupMouseMove)
        return;
    const QPoint p = mapFromGlobal(event->globalPosition().toPoint());
    OnPopupMouseMove(this, Qt::NoModifier, p.x(), p.y());
}

bool TPopupWindow::LoopMouseButton(QObject *watched, QMouseEvent *event,
                                   const TPopupMessageHook &hook)
{
    // A click from the window system meets the loop first at its window (a QWindow, no
    // widget), then at the widget under the mouse: it is judged there, where it is known to
    // be inside the pop-up or not.
    if (!watched->isWidgetType())
        return false;
    const QPoint global = event->globalPosition().toPoint();
    TPopupMessage m = PopupMessageOf(watched, event);
    bool handled = false;
    QObject *target = nullptr;
    if (hook)
        hook(this, m, handled, target);
    if (handled && m.Target) {
        SendPopupMessage(m);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (event->button() == Qt::LeftButton && OnPopupMouseUp) {
            const QPoint p = mapFromGlobal(global);
            OnPopupMouseUp(this, Qt::LeftButton, Qt::NoModifier, p.x(), p.y());
        }
        return false;
    }
    if (!handled && IsOutside(qobject_cast<QWidget *>(watched), global)) {
        // A click outside only closes the pop-up and activates the window clicked.
        auto *w = qobject_cast<QWidget *>(watched);
        RestoreActiveWindow(w);
        CloseLoop();
        return true;
    }
    return false;
}

bool QuitsOrDeactivatesApplication(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        return watched == qApp;
    case QEvent::ApplicationStateChange:
        return watched == qApp &&
               static_cast<QApplicationStateChangeEvent *>(event)->applicationState() !=
                   Qt::ApplicationActive;
    default:
        return false;
    }
}

bool TPopupWindow::LoopCommonEvent(QObject *watched, QEvent *event)
{
    if (QuitsOrDeactivatesApplication(watched, event)) {
        CloseLoop();
        return false;
    }
    switch (event->type()) {
    case QEvent::Close:
        if (watched != this)
            return false;
        RestoreActiveWindow(FOwnerControl);
        CloseLoop();
        event->accept();
        return true;
    default:
        break;
    }
    if (event->type() == CloseInfoEventType) {
        if (popupHooks().CloseWaitAndProgressWindows)
            popupHooks().CloseWaitAndProgressWindows();
        else
            progressHost().CloseProgressWindow(true, -1);
    }
    return false;
}

bool TPopupWindow::LoopEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        RaiseMouseMove(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return LoopMouseButton(watched, static_cast<QMouseEvent *>(event), OnPopupMessage);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const int key = k->key();
        const bool capture = (key == Qt::Key_F7 || key == Qt::Key_F8 || key == Qt::Key_F9) &&
                             CaptureKeysOn() && !(k->modifiers() & Qt::AltModifier);
        const bool altKey = (k->modifiers() & Qt::AltModifier) && !IsModifierKey(key);
        const bool consumed = capture || altKey || key == Qt::Key_Tab ||
                              key == Qt::Key_Backtab || key == Qt::Key_Escape;
        if (event->type() == QEvent::ShortcutOverride) {
            // No shortcut takes a key the loop keeps for itself.
            if (consumed)
                event->accept();
            return consumed;
        }
        if (capture) {
            if (popupHooks().SendCaptureKeyToGraph)
                popupHooks().SendCaptureKeyToGraph(key);
        } else if (altKey || key == Qt::Key_Escape) {
            RestoreActiveWindow(FOwnerControl);
            CloseLoop();
        } else if (consumed) {
            FocusNextControl();
        }
        return consumed;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() != Qt::Key_Alt)
            return false;
        RestoreActiveWindow(FOwnerControl);
        CloseLoop();
        return true;
    }
    default:
        return LoopCommonEvent(watched, event);
    }
}

void TPopupWindow::LoopCloseUp()
{
    DoCloseUp(true);
}

void TPopupWindow::CloseLoop()
{
    if (loopClosed_)
        return;
    loopClosed_ = true;
    // The close-up may free the pop-up: nothing of it is touched afterwards.
    QEventLoop *loop = loop_;
    LoopCloseUp();
    if (loop)
        loop->quit();
}

void TPopupWindow::RunPopupLoop()
{
    FRunning = true;
    loopClosed_ = false;
    freeAfterLoop_ = false;
    FTabList.clear();
    BuildTabOrderList(this);
    popupAtStart_ = QApplication::activePopupWidget();
    modalAtStart_ = QApplication::activeModalWidget();
    QPointer<TPopupWindow> self(this);
    TPopupLoopFilter filter(this);
    QEventLoop loop;
    loop_ = &loop;
    qApp->installEventFilter(&filter);
    LoopStarted();
    if (self && !loopClosed_)
        loop.exec();
    if (self && !loopClosed_) {
        // The loop ended without a closing case (the program quits): close all the same.
        self->loop_ = nullptr;
        self->CloseLoop();
    }
    qApp->removeEventFilter(&filter);
    if (!self)
        return;
    loop_ = nullptr;
    if (freeAfterLoop_)
        deleteLater();
}

} // namespace jorvane
