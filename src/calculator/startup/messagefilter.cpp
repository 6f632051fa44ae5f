#include "calculator/startup/messagefilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "calculator/startup/progresswindows.h"
#include "common/program/dialogs.h"
#include "common/program/progresshost.h"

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
    // A message or question shown during the computation must be answerable.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && inside(target, modal))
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
        if (!busyState().CanChangeWorkspace()) {
            // Windows still in use by the running computation: ask it to stop, close later.
            stopFlags().ProgressStopFlag = true;
            stopFlags().WaitStopFlag = true;
            event->ignore();
            return true;
        }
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
    return false;
}

} // namespace jorvane
