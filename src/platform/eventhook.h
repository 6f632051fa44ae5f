#pragma once
// Events of a watched object handed to a function (which returns true to consume the event),
// and the end of a window's hooks and connections before its own members go.
#include <QEvent>
#include <QObject>
#include <functional>

namespace jorvane {

// The hook lives as long as the watched object, or until EndLinksToWindow of the window that
// holds it.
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

// Called in the destructor of a window whose children run its code: their connections to the
// window and the event hooks set on them (or on the window) end here. The base classes then
// hide the window and destroy its widgets, which signal and get events as they go (focus
// leaving an edit, hide events, a palette destroyed); by then the window's own members are
// gone, and nothing of it may run.
void EndLinksToWindow(QObject *window);

} // namespace jorvane
