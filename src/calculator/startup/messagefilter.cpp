#include "calculator/startup/messagefilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

#include "calculator/startup/progresswindows.h"
#include "common/program/dialogs.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace {

bool inside(QObject *target, QWidget *window)
{
    if (!window)
        return false;
    for (QObject *o = target; o; o = o->parent())
        if (o == window)
            return true;
    return false;
}

// The window that opened a window: its parent's window; for a pop-up that Qt keeps without a
// parent (a completion list), the window of the widget it stands for; else the window it was
// shown over. nullptr for a window of its own.
QWidget *openerWindow(const QWidget *window)
{
    if (QWidget *parent = window->parentWidget())
        return parent->window();
    if (QWidget *proxy = window->focusProxy())
        return proxy->window();
    if (const QWindow *handle = window->windowHandle(); handle && handle->transientParent()) {
        const QWindow *opener = handle->transientParent();
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->windowHandle() == opener)
                return w;
    }
    return nullptr;
}

// Whether the target lies in window, or in a window that window opened (its pop-ups: a
// completion list, a combo box's list, a menu; its own dialogs), however deep.
bool ownedBy(QObject *target, QWidget *window)
{
    if (!window || !target)
        return false;
    QObject *o = target;
    while (o && !o->isWidgetType())
        o = o->parent();
    if (!o)
        return false;
    // A chain of openers is short; the bound only guards against a window that opens itself.
    QWidget *w = static_cast<QWidget *>(o)->window();
    for (int depth = 0; w && depth < 32; ++depth, w = openerWindow(w))
        if (w == window)
            return true;
    return false;
}

} // namespace

TApplicationMessageFilter::TApplicationMessageFilter(QObject *parent) : QObject(parent) {}

TApplicationMessageFilter::~TApplicationMessageFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TApplicationMessageFilter::Install()
{
    qApp->installEventFilter(this);
}

void TApplicationMessageFilter::SetCloseQuery(QWidget *mainWindow, std::function<bool()> closeQuery)
{
    mainWindow_ = mainWindow;
    closeQuery_ = std::move(closeQuery);
}

void TApplicationMessageFilter::AddExemptCheck(std::function<bool(QObject *)> check)
{
    exemptChecks_.push_back(std::move(check));
}

void TApplicationMessageFilter::SetF1Handler(std::function<bool()> handler)
{
    f1Handler_ = std::move(handler);
}

void TApplicationMessageFilter::SetWaitCursorHook(std::function<void()> hook)
{
    waitCursorHook_ = std::move(hook);
}

bool TApplicationMessageFilter::IsSwallowedWhileBusy(int eventType)
{
    switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        // Releases, paints, timers and everything else pass, so drags end cleanly and
        // windows keep repainting.
        return false;
    }
}

bool TApplicationMessageFilter::isExempt(QObject *target) const
{
    if (inside(target, ProgressWindow()) || inside(target, WaitWindow()))
        return true;
    // A message, question or file dialog shown during the computation must be answerable, and
    // so must every window it opens: Qt sends all input to an open pop-up, so a dialog whose
    // completion list were refused input would stay frozen for good.
    if (ownedBy(target, QApplication::activeModalWidget()))
        return true;
    for (const auto &check : exemptChecks_)
        if (check && check(target))
            return true;
    return false;
}

bool TApplicationMessageFilter::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();

    // Every way of closing the program passes through the calculator's close query.
    if (type == QEvent::Close && mainWindow_ && watched == mainWindow_.data() && closeQuery_ &&
        !inCloseQuery_) {
        inCloseQuery_ = true;
        const bool canClose = closeQuery_();
        inCloseQuery_ = false;
        if (!canClose) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (type == QEvent::Quit && watched == qApp && mainWindow_ && mainWindow_->isVisible() &&
        closeQuery_) {
        // Closing the calculator window runs the query; the program ends when it closes.
        QMetaObject::invokeMethod(mainWindow_.data(), &QWidget::close, Qt::QueuedConnection);
        return true;
    }

    // Only events addressed to widgets are judged: the same input reaches its widget next.
    if (!watched->isWidgetType() && type != QEvent::Shortcut)
        return false;

    if (!busyState().NotBusy()) {
        if (IsSwallowedWhileBusy(type)) {
            QObject *target = watched;
            if (type == QEvent::Shortcut)
                target = QApplication::focusWidget();
            if (!target || !isExempt(target)) {
                if (waitCursorHook_)
                    waitCursorHook_();
                return true;
            }
        }
        return false;
    }

    if (type == QEvent::KeyPress && f1Handler_ &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && f1Handler_())
        return true;
    // The capture keys, in whatever window has the focus, while the switch is on and no
    // capture is shown.
    if (type == QEvent::KeyPress && CaptureKeysEnabled() && !captureState().Current) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsCaptureKey(key->key())) {
            CaptureScreenKey(key->key());
            return true;
        }
    }
    return false;
}

} // namespace jorvane
