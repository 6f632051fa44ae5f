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
    return w->Visible();
}

} // namespace jorvane
