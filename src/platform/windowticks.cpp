#include "platform/windowticks.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace jorvane {

namespace {

struct TWindowTick {
    QPointer<QAction> Item;
    QString Window;
};

bool windowOfNameShown(const QString &name)
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return true;
    return false;
}

class TWindowTickFilter : public QObject {
public:
    std::vector<TWindowTick> Ticks;

    // The items of one window (or of all windows) set from whether it is shown.
    void refresh(const QString *name)
    {
        std::erase_if(Ticks, [](const TWindowTick &t) { return t.Item.isNull(); });
        for (TWindowTick &t : Ticks) {
            if (name && t.Window != *name)
                continue;
            const bool shown = windowOfNameShown(t.Window);
            if (t.Item->isChecked() != shown)
                t.Item->setChecked(shown);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide)
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            const QString name = watched->objectName();
            if (!name.isEmpty())
                refresh(&name);
        }
        return false;
    }
};

TWindowTickFilter *tickFilter()
{
    static QPointer<TWindowTickFilter> filter;
    if (!filter && qApp) {
        filter = new TWindowTickFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

} // namespace

void TickFollowsWindow(QAction *item, const QString &windowName)
{
    TWindowTickFilter *f = tickFilter();
    if (!f || !item)
        return;
    item->setCheckable(true);
    f->Ticks.push_back({item, windowName});
    f->refresh(&windowName);
    // A click toggles the tick before the item's command runs: once it has run, the tick says
    // again what the window is (the command may have failed, or been refused while busy).
    QObject::connect(item, &QAction::triggered, f, [f, windowName] { f->refresh(&windowName); });
}

} // namespace jorvane
