// The 2D window's view of all entries: its dock and splitter above the function editor and its
// show/hide toggle.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QPushButton>
#include <QSplitter>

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
        if (e->type() == QEvent::LayoutRequest)
            KeepEditorPanelFloor();
        return false;
    });
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            &TFGraphiques::SpeedButtonOpenRichEditViewClick);
    connect(TBItemOpenRichEditView, &QAction::triggered, this, &TFGraphiques::SpeedButtonOpenRichEditViewClick);
}

int TFGraphiques::KeepEditorPanelFloor()
{
    const int floor = EditorPanelMinimumHeight(PanelBas);
    if (PanelBas->minimumHeight() != floor) {
        PanelBas->setMinimumHeight(floor);
        // The panes take their new sizes now, not at the splitter's next turn: what is measured
        // or dragged meanwhile sees them as they are shown.
        SplitterHautBas->refresh();
    }
    return floor;
}

void TFGraphiques::SpeedButtonOpenRichEditViewClick()
{
    ToggleEntryView(IsClone() ? evGraph2DClone : evGraph2D, this);
}

} // namespace jorvane
