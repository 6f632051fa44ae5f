// The 2D window's view of all entries: its dock and splitter above the function editor and its
// show/hide toggle.
#include "graph2d/window/tfgraphiques.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/entryview.h"
#include "controls/mysplitter.h"

namespace jorvane {

void TFGraphiques::BuildEntryViewPanels()
{
    auto *layout = qobject_cast<QVBoxLayout *>(PanelBas->layout());
    if (!layout)
        return;
    auto *panel = new QFrame(PanelBas);
    panel->setObjectName(QStringLiteral("PanelHautBasView"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    NewEntryViewDock(panel);
    panel->hide();
    auto *splitter = new TMySplitter(PanelBas);
    splitter->setObjectName(QStringLiteral("MySplitterView"));
    splitter->setFrameStyle(QFrame::Panel | QFrame::Raised);
    splitter->hide();
    splitter->OnEndMoving = [this, splitter] {
        TFRichEditViewNew *view = EntryViewRef(IsClone() ? evGraph2DClone : evGraph2D);
        const int d = splitter->NewSplit();
        if (!view || !view->Docked() || !view->ToolWindowVisible() || d == 0)
            return;
        const int room = PanelBas->height() - view->ToolWindowHeight() - splitter->height();
        view->SetToolWindowHeight(
            ViewHeightAfterSplit(view->ToolWindowHeight(), d, EntryViewMinClientHeight, room));
    };
    layout->insertWidget(0, panel);
    layout->insertWidget(1, splitter);
    connect(SpeedButtonOpenRichEditView, &QPushButton::clicked, this,
            &TFGraphiques::SpeedButtonOpenRichEditViewClick);
    connect(TBItemOpenRichEditView, &QAction::triggered, this, &TFGraphiques::SpeedButtonOpenRichEditViewClick);
}

void TFGraphiques::SpeedButtonOpenRichEditViewClick()
{
    ToggleEntryView(IsClone() ? evGraph2DClone : evGraph2D, this);
}

} // namespace jorvane
