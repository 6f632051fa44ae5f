#pragma once
// Commands every window offers and that are enabled and disabled together, whichever window
// says so: the history commands ("Historique" of the calculator and of the graph windows) and
// the commands of the stored operators ("&Opérateurs mémorisés" and the save commands). An
// item joining a group takes the state in force, so that a window made later shows what the
// others show.
#include <QPointer>

#include <vector>

class QAction;

namespace jorvane {

// Enables or disables an item; a submenu's item through its menu, whose own state the menu
// gives its item again whenever its window is enabled (a window disabled and enabled again, as
// the first-run tour does, would otherwise offer every submenu).
void SetItemEnabled(QAction *item, bool enabled);

// One group of items that share their enabled state.
class TSharedItems {
public:
    explicit TSharedItems(bool enabled) : enabled_(enabled) {}
    // The item follows the group's state; it is forgotten when it is destroyed.
    void Follows(QAction *item);
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    bool enabled_;
    std::vector<QPointer<QAction>> items_;
};

// The history commands; enabled until something says otherwise.
void HistoryCommandFollows(QAction *item);
void SetHistoryCommandsEnabled(bool enabled);
bool HistoryCommandsEnabled();

// The commands that act on the stored operators as a whole (their menu, saving them to an
// operator file): enabled while at least one operator is stored, disabled until one is.
void StoredOperatorCommandFollows(QAction *item);
void SetStoredOperatorCommandsEnabled(bool enabled);
bool StoredOperatorCommandsEnabled();

} // namespace jorvane
