#include "graph3d/window/graph3dlink.h"

#include "graph3d/window/tfgraphiques3d.h"

#include <QGuiApplication>
#include <QScreen>

namespace jorvane {

namespace {

class Graph3DWindowLinkImpl final : public IGraph3DLink {
public:
    bool Exists() const override { return FGraphiques3D() != nullptr; }
    bool Create() override { return CreateFGraphiques3D() != nullptr; }
    bool Visible() const override { return FGraphiques3D() && FGraphiques3D()->isVisible(); }
    bool Minimised() const override { return FGraphiques3D() && FGraphiques3D()->isMinimized(); }
    void Close() override
    {
        if (TFGraphiques3D *w = FGraphiques3D())
            w->close();
    }
    void Restore() override
    {
        if (TFGraphiques3D *w = FGraphiques3D())
            w->showNormal();
    }
    void ShowAtTopRight() override
    {
        TFGraphiques3D *w = FGraphiques3D();
        if (!w)
            return;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Shown first: the window's size is settled only once its layout has run.
        w->show();
        w->move(desktop.right() + 1 - w->frameGeometry().width(), desktop.top());
        w->raise();
    }
};

std::function<void()> &closedNotifier()
{
    static std::function<void()> notifier;
    return notifier;
}

} // namespace

void SetGraph3DClosedNotifier(std::function<void()> notifier) { closedNotifier() = std::move(notifier); }
const std::function<void()> &graph3DClosedNotifier() { return closedNotifier(); }

IGraph3DLink &Graph3DWindowLink()
{
    static Graph3DWindowLinkImpl link;
    return link;
}

} // namespace jorvane
