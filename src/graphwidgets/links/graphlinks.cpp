/*
 * Keeps one installed pointer for each kind of graph window and routes requests from one kind to
 * the other through it. The setters only store the pointer and take no ownership, so an installed
 * object must outlive its use or be replaced by null. The lookups test the pointer on each call: a
 * null one gives an absent window and leaves the picture untouched.
 */
#include "graphwidgets/links/graphlinks.h"

#include <QString>

#include "common/program/dialogs.h"

namespace jorvane {

namespace {

IGraph2DLink *&graph2D()
{
    static IGraph2DLink *link = nullptr;
    return link;
}

IGraph3DLink *&graph3D()
{
    static IGraph3DLink *link = nullptr;
    return link;
}

} // namespace

void SetGraph2DLink(IGraph2DLink *link) { graph2D() = link; }
IGraph2DLink *graph2DLink() { return graph2D(); }
void SetGraph3DLink(IGraph3DLink *link) { graph3D() = link; }
IGraph3DLink *graph3DLink() { return graph3D(); }

IPanelOwner *OtherKindWindow(bool is3D, int which)
{
    if (is3D) {
        IGraph2DLink *link = graph2D();
        return link ? link->Window2D(which) : nullptr;
    }
    IGraph3DLink *link = graph3D();
    return link ? link->Window3D(which) : nullptr;
}

void OtherKindPicture(bool is3D, int which, QImage &picture)
{
    if (is3D) {
        if (IGraph2DLink *link = graph2D())
            link->Window2DPicture(which, picture);
    } else if (IGraph3DLink *link = graph3D()) {
        link->Window3DPicture(which, picture);
    }
}

bool ToggleGraph3DWindow(int margin)
{
    IGraph3DLink *w = graph3D();
    if (!w)
        return false;
    if (!w->Exists() && !w->Create()) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return false;
    }
    if (w->Visible()) {
        if (!w->Minimised())
            w->Close();
        else
            w->Restore();
    } else {
        w->ShowAtTopRight(margin);
    }
    // Read back after the action instead of assumed, so a Close that leaves the window visible
    // still gives true.
    return w->Visible();
}

} // namespace jorvane
