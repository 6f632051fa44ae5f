#pragma once
// Events of a watched object handed to a function (which returns true to consume the event),
// the end of a window's hooks and connections before its own members go, and the item a key
// pressed belongs to.
#include <QEvent>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QKeyEvent;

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

// The item among Items (null ones skipped) whose shortcut is the key pressed, an enabled one
// only when EnabledOnly; nullptr when there is none. For the controls that take keys and must
// leave a window item's key to it.
QAction *ItemOfKey(const QKeyEvent &key, const QList<QAction *> &items, bool enabledOnly);

} // namespace jorvane
