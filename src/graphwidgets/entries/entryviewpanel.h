#pragma once
// The view of all entries of a graph window docked above its entry panel: the frame that
// holds the view's dock and the splitter under it.
#include "controls/entries/entryview.h"

class QMainWindow;
class QPrinter;
class QWidget;

namespace jorvane {

// Puts the frame "PanelHautBasView" and the splitter "MySplitterView" (both hidden until the
// view shows) at the top of panelBas, whose layout is a vertical box.
void BuildGraphEntryViewPanel(QWidget *panelBas, TEntryViewOwner list);

// The smallest height of the editor's panel panelBas: what its controls need, and the editor's
// floor below the view of all entries and its splitter while they are shown there. The window's
// splitter then takes the room from the graph above, never from the entry row.
int EditorPanelMinimumHeight(const QWidget *panelBas);

// Prints the entries of the list through its view (made for owner when it does not exist),
// written without the recall highlight; false when the printer failed, failure then saying why.
bool PrintGraphEntries(QPrinter &printer, TEntryViewOwner list, QMainWindow *owner, QString *failure = nullptr);
// The print dialog, then the entries printed (a failure is said with its reason).
void PrintGraphEntriesCommand(TEntryViewOwner list, QMainWindow *owner);

} // namespace jorvane
