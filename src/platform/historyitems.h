#pragma once
// The history commands of every window ("Historique" of the calculator and of the graph
// windows): enabled and disabled together, whichever window says so. An item joining them takes
// the state in force, so that a window made later shows what the others show.
class QAction;

namespace jorvane {

// The item follows the state of the history commands; it is forgotten when it is destroyed.
void HistoryCommandFollows(QAction *item);
// Every history command enabled (true) or disabled; enabled until something says otherwise.
void SetHistoryCommandsEnabled(bool enabled);
bool HistoryCommandsEnabled();

} // namespace jorvane
