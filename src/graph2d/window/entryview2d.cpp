// The 2D window's view of all entries: its dock and splitter above the function editor and its
// show/hide toggle.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QPushButton>

#include "controls/entries/entryview.h"
#include "graphwidgets/entries/entryviewpanel.h"

namespace jorvane {

void TFGraphiques::BuildEntryViewPanels()
{
    BuildGraphEntryViewPanel(PanelBas, IsClone() ? evGraph2DClone : evGraph2D);
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            &TFGraphiques::SpeedButtonOpenRichEditViewClick);
    connect(TBItemOpenRichEditView, &QAction::triggered, this, &TFGraphiques::SpeedButtonOpenRichEditViewClick);
}

void TFGraphiques::SpeedButtonOpenRichEditViewClick()
{
    ToggleEntryView(IsClone() ? evGraph2DClone : evGraph2D, this);
}

} // namespace jorvane
