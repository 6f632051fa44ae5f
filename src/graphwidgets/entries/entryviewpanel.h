#pragma once
// The view of all entries of a graph window docked above its entry panel: the frame that
// holds the view's dock and the splitter under it.
#include "controls/entryview.h"

class QWidget;

namespace jorvane {

// Puts the frame "PanelHautBasView" and the splitter "MySplitterView" (both hidden until the
// view shows) at the top of panelBas, whose layout is a vertical box.
void BuildGraphEntryViewPanel(QWidget *panelBas, TEntryViewOwner list);

} // namespace jorvane
