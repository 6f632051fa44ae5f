#include "platform/eventhook.h"

namespace jorvane {

void EndLinksToWindow(QObject *window)
{
    QList<QObject *> held = window->findChildren<QObject *>();
    for (QObject *child : held)
        child->disconnect(window);
    for (QObject *child : held)
        if (dynamic_cast<TEventHook *>(child))
            delete child;
}

} // namespace jorvane
