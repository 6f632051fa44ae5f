// The 2D window's view of all entries: its dock and splitter above the function editor and its
// show/hide toggle.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QPushButton>

#include "controls/entries/entryview.h"
#include "graphwidgets/entries/entryviewpanel.h"
#include "platform/eventhook.h"

namespace jorvane {

void TFGraphiques::BuildEntryViewPanels()
{
    BuildGraphEntryViewPanel(PanelBas, IsClone() ? evGraph2DClone : evGraph2D);
    // Whatever the screen leaves the window, the entry row keeps its room under the docked
    // view: the splitter takes it from the graph.
    new TEventHook(PanelBas, [this](QEvent *e) {
        if (e->type() == QEvent::LayoutRequest) {
            const int floor = EditorPanelMinimumHeight(PanelBas);
            if (PanelBas->minimumHeight() != floor)
                PanelBas->setMinimumHeight(floor);
        }
        return false;
    });
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            &TFGraphiques::SpeedButtonOpenRichEditViewClick);
    connect(TBItemOpenRichEditView, &QAction::triggered, this, &TFGraphiques::SpeedButtonOpenRichEditViewClick);
}

void TFGraphiques::SpeedButtonOpenRichEditViewClick()
{
    ToggleEntryView(IsClone() ? evGraph2DClone : evGraph2D, this);
}

} // namespace jorvane
