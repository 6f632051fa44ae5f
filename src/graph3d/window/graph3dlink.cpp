/*
 * Lets other windows drive the main 3D window through an interface instead of a pointer to it. The
 * methods look the window up at the time of the call, so when it does not exist the queries answer
 * false or null and the commands do nothing. The link object holds no state; the closed notifier
 * is kept apart from it, in one shared function object.
 */
#include "graph3d/window/graph3dlink.h"

#include "graph3d/window/tfgraphiques3d.h"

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
    void ShowAtTopRight(int margin) override
    {
        if (TFGraphiques3D *w = FGraphiques3D())
            w->ShowAtTopRight(margin);
    }
    bool PlayVideo(const QString &fileName) override
    {
        TFGraphiques3D *w = FGraphiques3D();
        return w && w->PlayOpenedVideo(fileName);
    }
    IPanelOwner *Window3D(int which) const override { return window3D(which); }
    void Window3DPicture(int which, QImage &picture) override
    {
        if (TFGraphiques3D *w = window3D(which))
            w->ClearAndAssignBmp(picture);
    }

private:
    // 0 is the main window and every other value gives the clone; either may be null.
    static TFGraphiques3D *window3D(int which) { return which == 0 ? FGraphiques3D() : FGraphiques3DClone(); }
};

// The notifier is empty until it is set, and calling an empty std::function throws, so it must be
// tested before it is run.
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
