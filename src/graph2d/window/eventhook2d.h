#pragma once
// Events of a watched object handed to a function (which returns true to consume the event);
// the hook lives as long as the object.
#include <QEvent>
#include <QObject>
#include <functional>

namespace jorvane {

class TEventHook final : public QObject {
public:
    TEventHook(QObject *watched, std::function<bool(QEvent *)> run)
        : QObject(watched), run_(std::move(run))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override { return run_(event); }

private:
    std::function<bool(QEvent *)> run_;
};

} // namespace jorvane
