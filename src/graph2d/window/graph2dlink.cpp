/*
 * Routes calls from outside to the main 2D window or its clone through one shared object. A call
 * that names a window picks it by number, 0 for the main one and any other value for the clone,
 * while a change of menu or mode state goes to both. Either window may be absent, so methods that
 * touch one directly test its pointer first.
 */
#include "graph2d/window/graph2dlink.h"

#include <QAction>

#include "graph2d/tools/axesgraph2d.h"
#include "graph2d/window/tfgraphiques.h"

namespace jorvane {

namespace {

TFGraphiques *window2D(int which) { return which == 0 ? FGraphiques() : FGraphiquesClone(); }

class Graph2DWindowLinkImpl final : public IGraph2DLink {
public:
    IPanelOwner *Window2D(int which) const override { return window2D(which); }
    void Window2DPicture(int which, QImage &picture) override
    {
        if (TFGraphiques *w = window2D(which))
            w->ClearAndAssignBmp(picture);
    }
    void SetGraph3DItemsChecked(bool checked) override
    {
        for (TFGraphiques *w : {FGraphiques(), FGraphiquesClone()})
            if (w)
                for (QAction *a : {w->TBItemGraphique3D, w->OcmdFGraphiques3D})
                    a->setChecked(checked);
    }
    // The flag, tool item and menu item of a mode share one index, so mode must be valid in all
    // three arrays.
    void ReleasePad(int mode) override
    {
        for (TFGraphiques *g : {FGraphiques(), FGraphiquesClone()})
            if (g) {
                g->Modes[size_t(mode)] = false;
                g->ModeItems[size_t(mode)]->setChecked(false);
                g->ModeMenuItems[size_t(mode)]->setChecked(false);
            }
    }
    void ModifyConstantOfItem(const QAction *item) override { TFGraphiques::ModifyConstantOfItem(item); }
    void ModifyConstantAt(const QString &name, QPoint position) override
    {
        TFGraphiques::ModifyConstantAt(name, position);
    }
    void RefreshLabelsToolWindows() override { RefreshLabelsToolWindows2D(); }
};

} // namespace

IGraph2DLink *Graph2DWindowLink()
{
    // Built at the first call and kept until the program ends; callers must not delete it.
    static Graph2DWindowLinkImpl link;
    return &link;
}

} // namespace jorvane
